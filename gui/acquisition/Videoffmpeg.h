#pragma once
// The video pointing window: a video file, or a list of still pictures, becomes a numbered series
// of bitmap frames in the program's temporary folder (the ffmpeg program writes them in the
// background while the window already runs), shown one at a time at the size of the window.
// The positions pointed or tracked on them go to the tracked-point store. A maximised child of
// the main frame; closing it only minimises it, until the frame lets it go with its document.
#include "acquisition/CourbesU_trace.h"
#include "acquisition/Grapheu.h"
#include "model/notification.h"
#include "shell/tavmain.h"
#include "util/tavutil_couleurs.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <functional>

class QKeyEvent;
class QMenu;
class QPainter;
class QProcess;
class QTimer;
namespace Ui {
class TffmpegForm;
}

class TffmpegForm : public QWidget,
                    public TfenetreAcquisition,
                    public TrecepteurMaj,
                    public TfenetreGlobale,
                    public TfenetreTaillee {
    Q_OBJECT
public:
    explicit TffmpegForm(QWidget* parent = nullptr);
    ~TffmpegForm() override;

    // The picture keeps tailleTraceMinimale; the settings and the table of points give way.
    QSize TailleMinimale() const override;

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

    bool OuvreFichier(const QString& Anom) override;
    QString MesuresEnAttente() const override;
    // The frame lets the window go: ffmpeg stops and the frames leave the temporary folder now
    // (a window made meanwhile writes its own there), and the next close frees the window.
    void QuitteGlobales() override;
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

    // ---- Pointing: the frame of reference, the points clicked frame after frame, the hand-over.
    // Positions in the store are in pixels of the source frame; the handles in shown pixels.
    QString Hint;       // what the window tells the user to do next
    QImage imageSource; // the frame shown, at the size of the source
    QMenu* EchelleMenu;

    // The handle under a shown point (with `prendre`, an axis pressed on its line takes its end there).
    grapheu::TstyleDrag ChercheBorne(double x, double y, bool prendre);
    void ContraintAxes();
    // The scale's length read; false (the user told, the length kept) when it is not a number.
    bool MajEchelle();
    void EnregistrePoint();
    void RemplitGrille();
    void SauveResultats();
    void PaintBoxMouseDown(QPointF position, Qt::MouseButton bouton);
    void PaintBoxMouseMove(QPointF position, Qt::MouseButtons boutons);
    void PaintBoxMouseUp(QPointF position, Qt::MouseButton bouton);
    // Arrows move the pointer, Enter and Space click at it while measuring; true when taken.
    bool FormKeyDown(QKeyEvent* touche);
    void MesureBtnClick();
    void UndoBtnClick();
    void RazBtnClick();
    void EchelleEditExit();
    void RazAxesClick();
    // The orientation menu: 0 up and right, 1 down and right, 2 up and left, 3 down and left.
    void AxesClick(int item);
    void altitudeCBClick();
    void OrigineItemClick();
    void CouleurPointsCBChange();
    void CouleurAxeCBChange();
    void zoomUDChange();
    void TavinexoBtnClick();
    // The caption: the long part of the hint when there is one, else the title and the file.
    void FormShowHint(const QString& hint);
    // The window became the active one: no magnifier left over, the temporary folder checked.
    void FormActivate();

    // ---- Overlay and magnifier
    // Axes, scale and points over the shown copy of the frame.
    void TraceRepere(QImage& image);
    // The magnifier at (x, y) of the picture, at the magnification of the zoom box.
    void DessineLoupe(double x, double y);
    QImage bitmapLoupePB; // what the magnifier shows
    int demiHauteurLoupe = 0;

    // ---- Tracking and chronophotography
    std::array<TcouleurCible, 6> couleursCibles{}; // the colour of each target: 0 the moving origin
    TimageBGR bitmapInit;                          // the first tracked frame, at the size of the source
    TimageBGR bitmapFin;                           // the chronophotograph being built
    void DebutChrono();
    void ChoisitCible();
    void SuitCible();
    void FinChrono();
    void ChronoPhotoBtnClick();
    // The file a chronophotograph goes to, from the save dialog; empty when cancelled.
    std::function<QString()> ChoisitFichierChrono;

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
    void RelieMesures();
    // What the store needs of the window's settings before measuring, tracking or handing over.
    void ReglagesMesure();
    bool FiltreMesures(QObject* objet, QEvent* evenement);
    // The hint of the window, the picture and the status bar; with `legende`, the caption too.
    void FixeHint(const QString& hint, bool legende = true);
    // A control's hint: its short part pops up, its long part goes to the status bar.
    static void FixeBulle(QWidget* controle, const QString& hint);
    void EnTetesGrille(int colonnes);
    void VideLignes(int premiere);
    void PromptPremierPoint(int image);
    void FinMesure();
    // Nothing measured waits to be processed, or the user agrees to drop it for new measures.
    bool AccepteNouvellesMesures();
    void BoutonMesure(bool enCours);
    void MontreCible(const QString& texte);
    void DessineAxesFixes(QPainter& p);
    void DessineEchelle(QPainter& p);
    void DessineOrigineMobile(QPainter& p, QPointF centre);
    void DessinePoints(QPainter& p);
    QPointF Source(QPointF affiche) const;
    QPointF Affiche(QPointF source) const;

    QProcess* ffmpeg_;
    bool ouvert_ = false;
    bool nonRemises_ = false;  // frames measured since the last hand-over
    bool lachee_ = false;      // the frame let it go
    bool tagTrackBar_ = false; // the track bar's change is ours: AfficheImage is not re-entered
    QPointF repereAvant_;      // where the dragged handle stood before the drag
    int indexSuivi_ = -1;      // the position of the frame last tracked
    bool origineMesures_ = false; // the frames measured hold a moving origin
};

// The label of point k (1 to n) of measured frame i (from 0): the frame's number, preceded by the
// point's number and "-" when a frame has several points.
QString EtiquettePoint(int k, int i, int n);

// The magnifier's picture at magnification z around (x, y) of `image`, in a panel `hauteurPanneau`
// high, on a screen of `ppp` pixels per inch; `fleches` shows the axes of a moving origin.
QImage ImageLoupe(const QImage& image, int x, int y, int hauteurPanneau, int z, int ppp, bool fleches);

// The video window; null until first made.
extern TffmpegForm* ffmpegForm;

// The webcam recording window, when the program has one: made when missing and shown. Without it
// the window's Webcam button stays hidden.
void FixeOuvreWebcam(std::function<void()> ouvre);

// Registers the video window with the frame (File/New/Video, opening a video file) and the
// hand-over of the tracked points to the document.
void CableVideo(TFTavinexoMain& cadre);
