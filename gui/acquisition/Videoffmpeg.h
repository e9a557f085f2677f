#pragma once
// The video pointing window: a video file, or a list of still pictures, becomes a numbered series
// of bitmap frames in the program's temporary folder (the ffmpeg program writes them in the
// background while the window already runs), shown one at a time at the size of the window.
// The positions pointed or tracked on them go to the tracked-point store. A maximised child of
// the main frame; closing it only minimises it.
#include "acquisition/Grapheu.h"
#include "model/notification.h"
#include "shell/tavmain.h"
#include "util/tavutil_couleurs.h"

#include <QImage>
#include <QWidget>

#include <functional>

class QProcess;
class QTimer;
namespace Ui {
class TffmpegForm;
}

class TffmpegForm : public QWidget, public TfenetreAcquisition, public TrecepteurMaj {
    Q_OBJECT
public:
    explicit TffmpegForm(QWidget* parent = nullptr);
    ~TffmpegForm() override;

    Ui::TffmpegForm* ui;

    grapheu::TstyleDrag BorneSelect = grapheu::bsNone;
    double LongueurEchelle = 1.0; // metres
    double DureeImage = 0.04;     // seconds
    int signeY = -1;
    int Nmes = 0;
    int Largeur = 0; // a frame of the source, pixels
    int Hauteur = 0;
    int LargeurAff = 0; // a frame as shown
    int HauteurAff = 0;
    grapheu::TarrayPoint PointRepere{}; // the handles, in shown pixels
    int PointCourant = 0;
    TColor Couleur[6] = {clRed, clRed, clBlue, clGreen, clFuchsia, clNavy}; // axes and scale, points 1 to 5
    QString nomFichier;                                                     // the video read
    QString nomOriginal; // the file, or first picture, the user chose
    QString nomFichierChrono;
    float zoomBmp = 1.0F;
    float dureeSec = 0;
    double angleX = 0;
    int indexCourant = -1; // the track-bar position of the frame in bitmapC
    bool premierAppel = false;
    QImage bitmapC;          // the frame shown, scaled, 24 bits per pixel
    int filtreOuverture = 1; // the open dialog's filter: 1 videos, 2 picture lists
    // The track bar's selection: the bounds of playing and of the chronophotography.
    int selectionDebut = 0;
    int selectionFin = 0;
    QTimer* TimerPlayImages;
    QTimer* TimerInit;
    QTimer* TimerMove;
    QTimer* TimerChrono;

    // A video has been opened and probed, or a picture list loaded.
    bool Ouvert() const { return ouvert_; }
    // The folder of the frame files.
    static QString RepertoireImages();

    void OuvreFichier(const QString& Anom) override;
    // Three pictures or more; false (the user told, nothing opened) for fewer.
    bool OuvreListeImages(const QStringList& fichiers);
    void AfficheImage();
    void AjusteZoom(bool reset);
    void ChangeBorne(grapheu::TstyleDrag mode);
    void MajBoutons();
    void CacheLoupe();

    void OpenFileBtnClick();
    // What the open dialog gave: the files and the filter chosen (1 videos, 2 picture lists).
    void OuvreChoix(const QStringList& fichiers, int filtre);
    void SuivantBtnClick();
    void PrecedentBtnClick();
    void TrackBarChange();
    void PlayBtnClick();
    void StopBtnClick();
    void RewindBtnClick();
    void DebutBtnClick();
    void FinBtnClick();
    void CaptureBtnClick();
    void RollingShutterBtnClick();
    void RollingShutterSEChange();

    // The notifications of the bus concern the document; the window has none of its own.
    void WMTavMaj(TWMTavMessage&) override {}

    // Hooks for the pointing, tracking and overlay of the window: the overlay draws the axes,
    // scale and points over the frame shown; a tracking step looks for the targets in it.
    std::function<void(TffmpegForm&, QImage&)> DessineRepere;
    std::function<void(TffmpegForm&, QImage&)> EtapeChrono;

protected:
    void closeEvent(QCloseEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void LitReglages();
    void EcritReglages();
    void ArreteFfmpeg();
    void TimerInitTimer();
    void EchecVideo(const QString& raison);
    void PlaceControlesVideo();
    void AfficheAttente();
    void DebutOuverture(const QString& premier);
    void FinOuverture(int derniere);

    QProcess* ffmpeg_;
    bool ouvert_ = false;
    bool tagTrackBar_ = false; // the track bar's change is ours: AfficheImage is not re-entered
};

// The video window; null until first made.
extern TffmpegForm* ffmpegForm;

// The webcam recording window, when the program has one: made when missing and shown. Without it
// the window's Webcam button stays hidden.
void FixeOuvreWebcam(std::function<void()> ouvre);

// Registers the video window with the frame (File/New/Video, opening a video file) and the
// hand-over of the tracked points to the document.
void CableVideo(TFTavinexoMain& cadre);
