#pragma once
// The sound window: a sound file (WAV, or MP3, AAC, MP4, M4A converted to WAV) or a recording is
// drawn whole and as a magnified excerpt, the excerpt is played, and "Processing" writes it into
// the document, as a new document or as a new page. A window of its own beside the main frame.
#include "acquisition/Grapheu.h"
#include "acquisition/WavMain_extrait.h"
#include "graph/typesgraphe.h"
#include "shell/tavmain.h"
#include "util/fft.h"

#include <QByteArray>
#include <QDateTime>
#include <QPixmap>
#include <QWidget>

#include <memory>

class QTimer;
class TFTavinexoMain;
namespace Ui {
class TWaveForm;
}
namespace plateforme {
class EntreeAudio;
class LecteurAudio;
} // namespace plateforme

class TWaveForm : public QWidget, public TfenetreAcquisition, public TparametresSon, public TfenetreGlobale {
    Q_OBJECT
public:
    // A window of its own, owned by `parent` (the main frame).
    explicit TWaveForm(QWidget* parent = nullptr);
    ~TWaveForm() override;
    // WaveForm names this window no more (the frame lets it go; closed by the user, it is only
    // hidden and found again).
    void QuitteGlobales() override;

    Ui::TWaveForm* ui;

    TvecteurSon vecteurSon;
    grapheu::TgrapheSon graphe;     // the whole sound on PaintBox
    grapheu::TgrapheSon grapheZoom; // the excerpt on PaintBoxZoom
    QString NomFichier;             // the sound shown; empty: none
    QString nomFichierWav;          // the working file: conversions, recordings, playback
    int debut = 0;                  // the excerpt, sample indexes
    int fin = 0;
    int debutPB = 0; // its ends in pixels of PaintBox
    int finPB = 0;
    int positionPB = 0; // the playback line
    TcurseurTemps curseurT = curNormal;
    int Xdeplace = 0;
    int pasTrace = 1;
    int pasTav = 1;
    // The input that records; null exactly while no recording device is open.
    std::unique_ptr<plateforme::EntreeAudio> enregistreur;
    QByteArray donneesEnregistrees;
    bool stopEnCours = false;
    int compteur = 0;
    int compteurMax = 0;
    QDateTime startRecord;
    bool cancelOp = false;
    int percentdone = 0;
    std::unique_ptr<plateforme::LecteurAudio> MediaPlayer;
    bool notification = false; // the player reports its end of play
    QTimer* Timer;             // 110 ms: the playback line and the end of a recording

    bool OuvreFichier(const QString& Nom) override;
    // The recording was saved into the working file: it is opened.
    void WMTavSonEnregistre();

    void OpenBtnClick();
    void PlayBtnClick();
    void StopBtnClick();
    void RecordBtnClick();
    void ModeBtnClick();
    void TavinexoBtnClick();
    void SaveBtnClick();
    void EnveloppeCBClick();
    // up: a wider excerpt; otherwise a narrower one.
    void ZoomUDClick(bool up);
    void TimerTimer();

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void closeEvent(QCloseEvent* evenement) override;
    void changeEvent(QEvent* evenement) override;
    void keyPressEvent(QKeyEvent* evenement) override;

private:
    bool ConvertitEnWav(const QString& Nom);
    void VideFenetre();
    void MajSelection();
    void ChoisitPasTav();
    void ArreteLecture();
    void FinLecture();
    void FermeLecteur();
    void OuvreLecteur();
    bool OuvreEnregistreur();
    void SauveEnregistrement();
    void FermeEnregistreur();
    bool SauveSon();
    void EcritReglages();

    void PaintBoxPaint();
    void PaintBoxZoomPaint();
    void TraceSelection(QPainter& p);
    void TracePosition(QPainter& p);
    void PaintBoxMouseDown(QMouseEvent* e);
    void PaintBoxMouseMove(QMouseEvent* e);
    void PaintBoxMouseUp(QMouseEvent* e);
    TcurseurTemps CurseurSous(int x) const;
    int PixelsVersEchantillon(int x) const;

    bool conversionEnCours_ = false;
    QString dossierOuverture_;  // where the open dialog starts
    qint64 debutLecture_ = 0;   // the excerpt for the player, milliseconds
    qint64 finLecture_ = 0;
    bool ligneVisible_ = false; // the playback line is drawn
    bool lectureEnCours_ = false;
    TparametresSon formatEnregistrement_; // the format of the recording under way
    QPixmap fondPaintBox_;                // the whole-sound plot, redrawn when stale
    bool fondAJour_ = false;
};

// The sound window; null until first made, and again once destroyed.
extern TWaveForm* WaveForm;

// Registers the sound window with the frame: its factory, made on File/New/Sound, on sound files
// and on a new page of a sound document.
void CableSon(TFTavinexoMain& cadre);
