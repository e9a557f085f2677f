/*
 * Turns a video, or a list of still pictures, into numbered BMP frames in a temporary folder and
 * shows them one at a time under a track bar, with scale and axis handles drawn on top. An opening
 * runs DebutOuverture, then the probe or the picture conversion, then FinOuverture; for a video,
 * ffmpeg writes the frames in the background while TimerInit waits for the first. Moves then go
 * through the track bar, whose change reaches AfficheImage unless tagTrackBar_ is set. BorneSelect
 * holds the mode on which cursor, hint, buttons and drawing depend; indexCourant at -1 forces the
 * frame to be read again.
 */
#include "acquisition/Videoffmpeg.h"

#include "acquisition/RollingShutterCalc.h"
#include "acquisition/RollingShutterU.h"
#include "acquisition/Videoffmpeg_images.h"
#include "acquisition/fenetre_image.h"
#include "model/compile_document.h"
#include "platform/curseurs.h"
#include "platform/dialogue_fichier.h"
#include "platform/images.h"
#include "shell/mosaique.h"
#include "ui_Videoffmpeg.h"
#include "util/inifile.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_nombres.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QImageReader>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <cmath>

using namespace grapheu;

TffmpegForm* ffmpegForm = nullptr;

namespace {

constexpr int aideVideo = 51;
const QString section = QStringLiteral("AVI");
const QString titre = QStringLiteral("Playing a video file with ffmpeg");
const QString filtreVideo =
    QStringLiteral("Video (*.avi *.mpg *.mpeg *.mp4 *.divx *.mov *.m4v *.webm *.wmv *.asf *.mkv)");
const QString filtreListe = QStringLiteral("List of images (*.bmp *.jpg *.jpeg *.png)");

// A static inside a function is built on first use, so the opener can be registered before any
// window exists, whatever the order of initialisation.
std::function<void()>& OuvreWebcam()
{
    static std::function<void()> ouvre;
    return ouvre;
}

// A frame written from a still picture: 24 bits per pixel, whatever the source; null when the
// picture cannot be read or its kind is not one of a picture list.
QImage ImageDeListe(const QString& nom)
{
    // Compared in upper case, so photo.jpg and photo.JPG are treated alike.
    const QString extension = QFileInfo(nom).suffix().toUpper();
    QString source = nom;
    if (extension == QLatin1String("GIF")) {
        try {
            GifVersBmp(nom, source);
        } catch (...) {
            // A failed conversion becomes the null picture that OuvreListeImages counts as
            // unreadable.
            return {};
        }
    } else if (extension != QLatin1String("PNG") && extension != QLatin1String("JPG") &&
               extension != QLatin1String("JPEG") && extension != QLatin1String("BMP")) {
        return {};
    }
    QImageReader lecteur(source);
    // A camera notes in its EXIF data how it was held: the frame is upright.
    lecteur.setAutoTransform(true);
    // Converting a null image gives a null image, so a failed read needs no test of its own.
    return lecteur.read().convertToFormat(QImage::Format_RGB888);
}

} // namespace

void FixeOuvreWebcam(std::function<void()> ouvre)
{
    // The window may already be open, so its button follows the new opener: an empty function
    // hides it, any other shows it.
    OuvreWebcam() = std::move(ouvre);
    if (ffmpegForm)
        ffmpegForm->ui->CaptureBtn->setVisible(static_cast<bool>(OuvreWebcam()));
}

// ---- Creation and closing

TffmpegForm::TffmpegForm(QWidget* parent)
    : QWidget(parent), ui(new Ui::TffmpegForm), TimerPlayImages(new QTimer(this)),
      TimerInit(new QTimer(this)), TimerMove(new QTimer(this)), TimerChrono(new QTimer(this)),
      ffmpeg_(new QProcess(this))
{
    ui->setupUi(this);
    // The settings beside the picture and the bar of buttons above it scroll where the window
    // leaves them too little room, and
    // the picture above its slider keeps room to be pointed at.
    PanneauDefilant(ui->PanelReglages);
    PanneauDefilant(ui->ToolBar);
    ui->PanelVideo->setMinimumSize(tailleTraceMinimale + QSize(0, ui->TrackBar->sizeHint().height()));
    ffmpegForm = this;
    setWindowTitle(titre);
    // One tick moves one frame, so at this interval a clip of 25 frames/s plays at 10 frames/s,
    // two and a half times slower than life.
    TimerPlayImages->setInterval(100);
    TimerInit->setInterval(100);
    TimerMove->setInterval(200);
    TimerChrono->setInterval(30);
    ui->CibleLabel->hide();
    ui->CibleLabel->setStyleSheet(QStringLiteral("color: red; background: #ffffe1;"));
    ui->LoupePB->hide();
    ui->LoupePB->resize(210, 210);
    ui->PanelVideo->installEventFilter(this);
    ui->GridSplitter->setStretchFactor(1, 1);
    ui->Grid->setColumnCount(3);
    ui->Grid->setRowCount(2);
    ui->Grid->horizontalHeader()->hide();
    ui->Grid->verticalHeader()->hide();
    ui->Grid->verticalHeader()->setDefaultSectionSize(hauteurLigneGrille);
    ui->Grid->setItem(0, 0, new QTableWidgetItem(QStringLiteral("t(s)")));
    // Set before LitReglages, because the spin box clamps the stored number to its range. Couleur
    // likewise has five entries, 1 to 5, beside entry 0.
    ui->NbreSE->setMaximum(5);
    ui->CaptureBtn->setVisible(static_cast<bool>(OuvreWebcam()));
    // Read before the signals are connected, so filling the controls starts none of the slots;
    // LitReglages therefore sets signeY and calls RollingShutterSEChange itself.
    LitReglages();
    ui->NimagesSE->setValue(1);

    connect(ui->OpenBtn, &QToolButton::clicked, this, &TffmpegForm::OpenFileBtnClick);
    connect(ui->CaptureBtn, &QToolButton::clicked, this, &TffmpegForm::CaptureBtnClick);
    connect(ui->ExitBtn, &QToolButton::clicked, this, &QWidget::close);
    connect(ui->RollingShutterBtn, &QToolButton::clicked, this, &TffmpegForm::RollingShutterBtnClick);
    connect(ui->RollingShutterSE, &QSpinBox::valueChanged, this, &TffmpegForm::RollingShutterSEChange);
    connect(ui->SuivantBtn, &QToolButton::clicked, this, &TffmpegForm::SuivantBtnClick);
    connect(ui->PrecedentBtn, &QToolButton::clicked, this, &TffmpegForm::PrecedentBtnClick);
    connect(ui->PlayBtn, &QToolButton::clicked, this, &TffmpegForm::PlayBtnClick);
    connect(ui->StopBtn, &QToolButton::clicked, this, &TffmpegForm::StopBtnClick);
    connect(ui->RewindBtn, &QToolButton::clicked, this, &TffmpegForm::RewindBtnClick);
    connect(ui->DebutBtn, &QToolButton::clicked, this, &TffmpegForm::DebutBtnClick);
    connect(ui->FinBtn, &QToolButton::clicked, this, &TffmpegForm::FinBtnClick);
    connect(ui->TrackBar, &QSlider::valueChanged, this, &TffmpegForm::TrackBarChange);
    // Screen y grows downwards: -1 makes the vertical axis point up, 1 makes it point down.
    connect(ui->altitudeCB, &QCheckBox::toggled, this, [this](bool coche) { signeY = coche ? -1 : 1; });
    connect(ui->CouleurAxeCB, &BoiteCouleur::couleurChoisie, this, &TffmpegForm::CouleurAxeCBChange);
    RelieMesures();
    connect(TimerPlayImages, &QTimer::timeout, this, [this] {
        if (ui->TrackBar->value() < ui->TrackBar->maximum())
            ui->TrackBar->setValue(ui->TrackBar->value() + 1);
        else
            TimerPlayImages->stop();
    });
    connect(TimerInit, &QTimer::timeout, this, &TffmpegForm::TimerInitTimer);
    // A program that fails to start emits no finished signal, so that case is reported here; a
    // crash also arrives through finished and is left to it, which avoids a second message.
    connect(ffmpeg_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError erreur) {
        if (erreur == QProcess::FailedToStart)
            EchecVideo(ffmpeg_->errorString());
    });
    connect(ffmpeg_, &QProcess::finished, this, [this](int code, QProcess::ExitStatus etat) {
        if (etat != QProcess::NormalExit || code != 0) {
            // What ffmpeg wrote on its error output is the reason shown; when it wrote nothing,
            // the exit code stands in for it.
            const QString raison = QString::fromLocal8Bit(ffmpeg_->readAllStandardError()).trimmed();
            EchecVideo(raison.isEmpty() ? QStringLiteral("ffmpeg: exit code %1").arg(code) : raison);
        } else if (TimerInit->isActive()) {
            // Every frame is written: frame 1 is there now, or there will be none.
            TimerInitTimer();
            // TimerInitTimer stops the timer once frame 1 is complete; a timer still active here
            // means that no usable first frame was written.
            if (TimerInit->isActive())
                EchecVideo(QStringLiteral("ffmpeg: no frame"));
        }
    });
    // The mode comes before MajBoutons, which reads BorneSelect to decide captions and states.
    ChangeBorne(bsNone);
    MajBoutons();
}

TffmpegForm::~TffmpegForm()
{
    // Done while the interface and the child process still exist: the timers and ffmpeg_ are
    // children, deleted later by the base class.
    QuitteGlobales();
    delete ui;
}

void TffmpegForm::QuitteGlobales()
{
    // Both the frame and the destructor may call this; lachee_ makes the second call do nothing.
    // It also tells closeEvent to let the window really close.
    if (lachee_)
        return;
    lachee_ = true;
    TimerInit->stop();
    TimerPlayImages->stop();
    TimerChrono->stop();
    // ffmpeg must have ended before the folder is emptied, or it would go on writing frames into
    // it.
    ArreteFfmpeg();
    VideImagesVideo(RepertoireImages());
    if (ffmpegForm == this)
        ffmpegForm = nullptr;
}

QString TffmpegForm::RepertoireImages()
{
    return repertoireTemp;
}

void TffmpegForm::LitReglages()
{
    const TfichierIni ini(fichierIni);
    repertoireVideo = ini.ReadString(section, QStringLiteral("Repertoire"), repertoireVideo);
    // 1 stands for the video filter, 2 for the list of images; any value other than 2 selects the
    // video filter in the open dialog.
    filtreOuverture = ini.ReadInteger(section, QStringLiteral("FilterIndex"), 1);
    ui->RollingShutterSE->setValue(ini.ReadInteger(section, QStringLiteral("RollingShutter"), 0));
    ui->NbreSE->setValue(ini.ReadInteger(section, QStringLiteral("NImages"), 1));
    ui->TraceEchCB->setChecked(ini.ReadBool(section, QStringLiteral("TraceEchelle"), true));
    ui->TracePointsCB->setChecked(ini.ReadBool(section, QStringLiteral("TracePoints"), true));
    ui->EtiquetteCB->setChecked(ini.ReadBool(section, QStringLiteral("Etiquette"), true));
    ui->CouleurAxeCB->setCouleur(ini.ReadInteger(section, QStringLiteral("CouleurEchelle"), 0));
    // Entry 0 is the axis colour, stored under CouleurEchelle; entries 1 to 5 have their own
    // numbered keys.
    Couleur[0] = ui->CouleurAxeCB->couleur();
    for (int k = 1; k <= 5; ++k)
        Couleur[k] = ini.ReadInteger(section, QStringLiteral("Couleur%1").arg(k), 0);
    ui->CouleurPointsCB->setCouleur(Couleur[1]);
    ui->altitudeCB->setChecked(ini.ReadBool(section, QStringLiteral("Altitude"), true));
    signeY = ui->altitudeCB->isChecked() ? -1 : 1;
    ui->IncertitudeSE->setValue(ini.ReadInteger(section, QStringLiteral("PixelIncert"), 0));
    ui->zoomUD->setValue(ini.ReadInteger(section, QStringLiteral("Loupe"), 1));
    // Called directly because the spin box is not connected yet when the constructor reads the
    // settings.
    RollingShutterSEChange();
}

void TffmpegForm::EcritReglages()
{
    TfichierIni ini(fichierIni);
    ini.WriteInteger(section, QStringLiteral("RollingShutter"), ui->RollingShutterSE->value());
    ini.WriteBool(section, QStringLiteral("Etiquette"), ui->EtiquetteCB->isChecked());
    ini.WriteInteger(section, QStringLiteral("FilterIndex"), filtreOuverture);
    ini.WriteInteger(section, QStringLiteral("NImages"), ui->NbreSE->value());
    ini.WriteBool(section, QStringLiteral("TraceEchelle"), ui->TraceEchCB->isChecked());
    ini.WriteBool(section, QStringLiteral("TracePoints"), ui->TracePointsCB->isChecked());
    ini.WriteInteger(section, QStringLiteral("CouleurEchelle"), ui->CouleurAxeCB->couleur());
    ini.WriteString(section, QStringLiteral("Repertoire"), repertoireVideo);
    for (int k = 1; k <= 5; ++k)
        ini.WriteInteger(section, QStringLiteral("Couleur%1").arg(k), Couleur[k]);
    ini.WriteBool(section, QStringLiteral("Altitude"), ui->altitudeCB->isChecked());
    ini.WriteInteger(section, QStringLiteral("PixelIncert"), ui->IncertitudeSE->value());
    ini.WriteInteger(section, QStringLiteral("Loupe"), ui->zoomUD->value());
    // A settings file that cannot be written loses the settings of this run only.
    ini.UpdateFile();
}

void TffmpegForm::closeEvent(QCloseEvent* evenement)
{
    // Settings are saved at each close, even when the window is only put aside, since the window
    // may then live on until the program ends.
    EcritReglages();
    TimerPlayImages->stop();
    TimerMove->stop();
    TimerChrono->stop();
    CacheLoupe();
    if (lachee_) {
        evenement->accept();
        return;
    }
    // The window keeps the video and its measures: closing only minimises it.
    evenement->ignore();
    // The window in front of the frame after it is the document's.
    MetDeCote(this);
}

// ---- Opening

void TffmpegForm::ArreteFfmpeg()
{
    // A process that has ended or was not started needs no wait, and its signals stay as they are.
    if (ffmpeg_->state() == QProcess::NotRunning)
        return;
    // Its frames are about to go: its end is not a failure to report.
    ffmpeg_->blockSignals(true);
    ffmpeg_->kill();
    // Waited for, up to five seconds: the same QProcess serves the next video, and it cannot be
    // started while the former run is still going.
    ffmpeg_->waitForFinished(5000);
    ffmpeg_->blockSignals(false);
}

void TffmpegForm::AfficheAttente()
{
    ui->CibleLabel->setText(QStringLiteral(" Initializing, please wait… "));
    ui->CibleLabel->adjustSize();
    ui->CibleLabel->move(ui->PanelVideo->width() / 3, 24);
    ui->CibleLabel->show();
    ui->CibleLabel->raise();
    // Painted at once instead of by the event loop, because OuvreFichier goes straight on to the
    // probe and the label would otherwise appear only afterwards.
    ui->CibleLabel->repaint();
}

// What every opening does first: the earlier frames and measures go, the new source is noted.
void TffmpegForm::DebutOuverture(const QString& premier)
{
    // The timers stop first: a tick during the opening could ask for a frame from the folder being
    // emptied.
    TimerInit->stop();
    TimerPlayImages->stop();
    TimerChrono->stop();
    ArreteFfmpeg();
    // Stays false until FinOuverture, so an opening that fails on the way leaves AfficheImage and
    // PlayBtnClick without effect.
    ouvert_ = false;
    // The measures of the clip before go, and their rows with them.
    Nmes = 0;
    nonRemises_ = false;
    VideLignes(1);
    indexCourant = -1;
    zoomBmp = 1.0F;
    // The default of 0.04 s is 25 frames/s. A list of images keeps it; OuvreFichier replaces it
    // with the rate found by the probe.
    DureeImage = 0.04;
    selectionDebut = selectionFin = 0;
    ui->TraceEchCB->show();
    nomOriginal = premier;
    CacheLoupe();
    QDir().mkpath(RepertoireImages());
    // Emptied at each opening, so that frame 1 of the former clip cannot be taken for the first
    // frame of the new one.
    VideImagesVideo(RepertoireImages());
    repertoireVideo = QFileInfo(premier).absolutePath();
    ChangeBorne(bsNone);
}

// What every opening does last, once the frames are known: the track bar over them, the handles
// at their default places.
void TffmpegForm::FinOuverture(int derniere)
{
    // Callers set Largeur, Hauteur and DureeImage before this. The index goes to -1 because
    // position 0 would otherwise look already loaded if the former clip stopped there.
    indexCourant = -1;
    ui->TempsLabel->clear();
    // Holds back TrackBarChange while the range and value change: the zoom for the new size is not
    // computed yet, and a video has no frame on disk.
    tagTrackBar_ = true;
    // Positions count from 0 and frame files from 1: three images give positions 0 to 2 and files
    // 1 to 3.
    ui->TrackBar->setRange(0, derniere);
    selectionDebut = 0;
    selectionFin = derniere;
    ui->TrackBar->setValue(0);
    tagTrackBar_ = false;
    angleX = 0;
    ui->RazAxes->setText(QStringLiteral("Axes"));
    FixeBulle(ui->RazAxes, QStringLiteral("Axis orientation"));
    // Makes the first frame shown choose an axis and point colour that contrasts with its mean
    // colour.
    premierAppel = true;
    ouvert_ = true;
    AjusteZoom(true);
    // Rounded for display only: 0.04 s gives 25, and 0.0334 s gives 29.94, shown as 30.
    ui->LabelFPS->setText(QStringLiteral("  %1 frames/s ").arg(std::lround(1 / DureeImage)));
    // Rows 0 and 1 keep their cells. takeItem gives up ownership of the cell, hence the delete,
    // which does nothing for an empty one.
    for (int r = 2; r < ui->Grid->rowCount(); ++r)
        for (int c = 0; c < ui->Grid->columnCount(); ++c)
            delete ui->Grid->takeItem(r, c);
    MajBoutons();
    if (CorrectionRS)
        CorrectionRS->Reset();
}

// True means that the probe succeeded and ffmpeg was found, not that a frame exists: a failure to
// start or to decode is reported later through EchecVideo.
bool TffmpegForm::OuvreFichier(const QString& Anom)
{
    AfficheAttente();
    DebutOuverture(Anom);
    // The video is read where it lies: a copy could meet a stale file of the same name.
    nomFichier = Anom;
    TsondeVideo sonde;
    QString erreur;
    // The probe comes before FinOuverture, which needs the size, the rate and the duration; on
    // failure the window stays closed to playing and measuring.
    if (!SondeVideo(nomFichier, sonde, erreur)) {
        EchecVideo(erreur);
        MajBoutons();
        return false;
    }
    Largeur = sonde.largeur;
    Hauteur = sonde.hauteur;
    DureeImage = 1 / sonde.imagesParSeconde;
    dureeSec = static_cast<float>(sonde.duree);
    setWindowTitle(titre + QStringLiteral(" [") + QFileInfo(nomFichier).fileName() + u']');
    // The last position is worked out from duration and rate, so the track bar covers the whole
    // clip before ffmpeg has written its frames.
    FinOuverture(DerniereImageVideo(sonde.duree, DureeImage));

    const QString programme = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (programme.isEmpty()) {
        // FinOuverture has already marked the video open; as no frame was shown, EchecVideo marks
        // it closed again.
        EchecVideo(QStringLiteral("ffmpeg is not installed"));
        return false;
    }
    ffmpeg_->setWorkingDirectory(RepertoireImages());
    ffmpeg_->start(programme, ArgumentsFfmpeg(nomFichier, RepertoireImages()));
    // A start that fails at once has already been reported through errorOccurred; polling for a
    // first frame would then be pointless.
    if (ffmpeg_->state() != QProcess::NotRunning)
        TimerInit->start();
    return true;
}

void TffmpegForm::TimerInitTimer()
{
    // Called by each tick and once more when ffmpeg ends. A file that exists but is still being
    // written does not count.
    if (!ImageVideoComplete(CheminImageVideo(RepertoireImages(), 1)))
        return;
    TimerInit->stop();
    ui->CibleLabel->hide();
    AfficheImage();
}

void TffmpegForm::EchecVideo(const QString& raison)
{
    // Noted before the timer stops and ouvert_ changes, since the decision to show the message
    // depends on the state before the failure. If a frame is already on show and nothing is
    // awaited, the failure stays silent.
    const bool attente = TimerInit->isActive() || !ouvert_;
    TimerInit->stop();
    ui->CibleLabel->hide();
    // Frames already shown stay usable; a video that gave none is not open.
    if (indexCourant < 0)
        ouvert_ = false;
    MajBoutons();
    if (attente || indexCourant < 0)
        AfficheErreur(QStringLiteral("The video %1 cannot be read:\n%2\nConvert it to another format (MP4 or "
                                     "AVI, for instance) or open another video.")
                          .arg(QDir::toNativeSeparators(nomOriginal), raison),
                      aideVideo);
}

bool TffmpegForm::OuvreListeImages(const QStringList& fichiers)
{
    // Refused before DebutOuverture, so the clip already open keeps its frames and measures.
    if (fichiers.size() < 3) {
        AfficheErreur(QStringLiteral("A video needs at least three images: choose three images or more."), 0);
        return false;
    }
    DebutOuverture(fichiers.first());
    nomFichier.clear();
    setWindowTitle(titre + QStringLiteral(" [") + QFileInfo(fichiers.first()).fileName() + u']');
    // Frames are numbered without gaps: a file that gives no picture is left out.
    int numero = 0;
    QStringList illisibles;
    for (const QString& nom : fichiers) {
        const QImage image = ImageDeListe(nom);
        // The number advances only after a successful save: if the second of three files is
        // unreadable, the first and third become frames 1 and 2.
        if (image.isNull() || !image.save(CheminImageVideo(RepertoireImages(), numero + 1), "BMP"))
            illisibles << QFileInfo(nom).fileName();
        else
            ++numero;
    }
    // The former frames are already gone, and ouvert_ is still false from DebutOuverture, so the
    // buttons are disabled.
    if (numero == 0) {
        AfficheErreur(QStringLiteral("None of these images can be read: choose BMP, JPEG or PNG images."), 0);
        MajBoutons();
        return false;
    }
    // The first frame alone gives the size used for the zoom; the others are scaled by the same
    // factor.
    const QImage premiere(CheminImageVideo(RepertoireImages(), 1));
    Largeur = premiere.width();
    Hauteur = premiere.height();
    FinOuverture(numero - 1);
    // No waiting here as for a video: the files are all written by now.
    AfficheImage();
    if (!illisibles.isEmpty())
        AfficheErreur(QStringLiteral("These images could not be read and were left out: %1")
                          .arg(illisibles.join(QStringLiteral(", "))),
                      0);
    return true;
}

void TffmpegForm::OpenFileBtnClick()
{
    // Another video drops the frames measured in this one: File > Open asks the same.
    const QString question = MesuresEnAttente();
    // An empty question means that nothing would be lost, so the dialog opens directly.
    if (!question.isEmpty() && !ConfirmeOuiNonNonParDefaut(question))
        return;
    QFileDialog dialogue(this, QString(), plateforme::DossierDialogue(repertoireVideo));
    dialogue.setFileMode(QFileDialog::ExistingFiles);
    dialogue.setDefaultSuffix(QStringLiteral("avi"));
    dialogue.setNameFilters({filtreVideo, filtreListe});
    dialogue.selectNameFilter(filtreOuverture == 2 ? filtreListe : filtreVideo);
    const QStringList choix = plateforme::ExecuteDialogueFichier(dialogue);
    if (choix.isEmpty())
        return;
    // The filter left selected in the dialog, not the file names, decides whether the choice is
    // one video or a list of images.
    OuvreChoix(choix, dialogue.selectedNameFilter() == filtreListe ? 2 : 1);
}

void TffmpegForm::OuvreChoix(const QStringList& fichiers, int filtre)
{
    if (fichiers.isEmpty())
        return;
    filtreOuverture = filtre;
    // The next Open starts where the user went, whether these files open or not.
    repertoireVideo = QFileInfo(fichiers.first()).absolutePath();
    // With the video filter only the first of several chosen files is opened.
    if (filtre == 2)
        OuvreListeImages(fichiers);
    else
        OuvreFichier(fichiers.first());
}

// ---- Showing a frame

void TffmpegForm::AfficheImage()
{
    if (!ouvert_)
        return;
    // Set for as long as the frame is being loaded and drawn; the early return below has to clear
    // it too.
    tagTrackBar_ = true;
    const int p = ui->TrackBar->value();
    // For the frame already loaded, reading and scaling are skipped and only the handles are drawn
    // again over bitmapC.
    if (p != indexCourant) {
        const QString chemin = CheminImageVideo(RepertoireImages(), p + 1);
        // A frame not written yet leaves the picture and the time as they were.
        QImage image;
        if (p < ui->TrackBar->minimum() || p > ui->TrackBar->maximum() || !ImageVideoComplete(chemin) ||
            !image.load(chemin)) {
            tagTrackBar_ = false;
            return;
        }
        // Done once per opening, so a colour chosen by the user afterwards holds for the rest of
        // the clip.
        if (premierAppel) {
            const TColor c = CouleurContrastee(CouleurMoyenneBitmap(image), true);
            ui->CouleurAxeCB->setCouleur(c);
            ui->CouleurPointsCB->setCouleur(c);
            Couleur[0] = c;
            premierAppel = false;
        }
        // At least one pixel each way, so that a tiny zoom cannot give an empty picture: 640
        // pixels at zoom 0.5 give 320, and 30 at 0.01 round to 0 and are raised to 1.
        const int l =
            std::max(1, static_cast<int>(std::lround(image.width() * static_cast<double>(zoomBmp))));
        const int h =
            std::max(1, static_cast<int>(std::lround(image.height() * static_cast<double>(zoomBmp))));
        // imageSource keeps the frame at its own size, bitmapC at the size shown.
        imageSource = image.convertToFormat(QImage::Format_RGB888);
        bitmapC = image.scaled(l, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                      .convertToFormat(QImage::Format_RGB888);
    }
    // The handles are drawn on a copy, so bitmapC stays bare and moving a handle leaves no trace
    // of its former place.
    QImage affiche = bitmapC;
    indexCourant = p;
    // Tracking shows the bare frame, and so does playing.
    if (BorneSelect != bsChrono && BorneSelect != bsChronoInit && BorneSelect != bsPlay)
        TraceRepere(affiche);
    ui->imgPreview->setPixmap(QPixmap::fromImage(affiche));
    ui->imgPreview->resize(affiche.size());
    // The time counts from the first frame: position 50 at 0.04 s per frame is 2 s. The total is
    // rounded up to a whole second.
    ui->TempsLabel->setText(TexteTempsVideo(p * DureeImage) + u'/' +
                            QString::number(std::ceil(static_cast<double>(dureeSec))) +
                            QStringLiteral(" s "));
    tagTrackBar_ = false;
    // While tracking, each frame shown is handed on to the search for the target, once the track
    // bar reacts to changes again.
    if (BorneSelect == bsChrono)
        SuitCible();
}

void TffmpegForm::AjusteZoom(bool reset)
{
    // No size is known before the first opening, and the divisions below need one.
    if (Largeur <= 0 || Hauteur <= 0)
        return;
    const float ancien = zoomBmp;
    // The 4 leaves 2 pixels on each side. With 640 by 380 pixels left for the picture, a 1280 by
    // 720 video has ratios 0.5 and 0.528; the smaller is kept and the frame shows at 640 by 360.
    const double l = (ui->PanelVideo->width() - 4) / static_cast<double>(Largeur);
    const double h = (ui->PanelVideo->height() - ui->TrackBar->height() - 4) / static_cast<double>(Hauteur);
    zoomBmp = static_cast<float>(std::max(0.01, std::min(l, h)));
    HauteurAff = static_cast<int>(std::lround(Hauteur * static_cast<double>(zoomBmp)));
    LargeurAff = static_cast<int>(std::lround(Largeur * static_cast<double>(zoomBmp)));
    ui->imgPreview->resize(LargeurAff, HauteurAff);
    // On a new clip the handles take default places. At 640 by 360 the origin is (320, 180), the
    // scale runs from (160, 270) to (480, 270), and the x handle stands at (410, 180), a quarter
    // of the height away.
    if (reset) {
        const double l = LargeurAff;
        const double h = HauteurAff;
        const QPointF origine(l / 2, h / 2);
        PointRepere[bsOrigine] = origine;
        PointRepere[bsEchelle1] = QPointF(l / 4, 3 * h / 4);
        PointRepere[bsEchelle2] = QPointF(3 * l / 4, 3 * h / 4);
        PointRepere[bsAxeX] = origine + QPointF(h / 4, 0);
        PointRepere[bsAxeY] = origine + QPointF(0, signeY * h / 4);
    } else if (zoomBmp != ancien) {
        // Handles are kept in shown pixels, so they must follow the zoom to stay on the same
        // detail: from 0.5 to 0.75 the factor is 1.5, and (320, 180) becomes (480, 270).
        const double facteur = static_cast<double>(zoomBmp) / static_cast<double>(ancien);
        for (QPointF& point : PointRepere)
            point *= facteur;
        // The frame is read again at its new size.
        indexCourant = -1;
    }
}

// ---- Moving in the video

void TffmpegForm::SuivantBtnClick()
{
    if (ui->TrackBar->value() >= selectionFin)
        return;
    // Both buttons are off while the frame loads; TrackBarChange turns them on again according to
    // the new position.
    ui->SuivantBtn->setEnabled(false);
    ui->PrecedentBtn->setEnabled(false);
    // The step depends on the mode: NimagesSE while measuring, NchronoSE while tracking, one frame
    // otherwise. The slider clamps the result, so 8 plus 5 on a bar ending at 10 gives 10.
    int pas = 1;
    if (BorneSelect == bsMesure)
        pas = ui->NimagesSE->value();
    else if (BorneSelect == bsChrono)
        pas = ui->NchronoSE->value();
    ui->TrackBar->setValue(ui->TrackBar->value() + pas);
}

void TffmpegForm::PrecedentBtnClick()
{
    if (ui->TrackBar->value() <= ui->TrackBar->minimum())
        return;
    ui->SuivantBtn->setEnabled(false);
    ui->PrecedentBtn->setEnabled(false);
    // Going back is by one frame in whatever mode, unlike SuivantBtnClick.
    ui->TrackBar->setValue(ui->TrackBar->value() - 1);
}

void TffmpegForm::TrackBarChange()
{
    // Changes made by FinOuverture, or while AfficheImage is at work, must not start another
    // display.
    if (tagTrackBar_)
        return;
    AfficheImage();
    const int p = ui->TrackBar->value();
    // The last position ends playing and tracking by timer, since no further frame can come.
    if (p == ui->TrackBar->maximum()) {
        if (BorneSelect == bsPlay)
            ChangeBorne(bsNone);
        TimerChrono->stop();
        TimerPlayImages->stop();
    }
    // Comes after AfficheImage, so the buttons reflect the position even when the frame was not on
    // disk yet.
    ui->PrecedentBtn->setEnabled(p > 0);
    ui->SuivantBtn->setEnabled(p < ui->TrackBar->maximum());
}

void TffmpegForm::PlayBtnClick()
{
    if (!ouvert_)
        return;
    ui->TrackBar->setValue(selectionDebut);
    TimerPlayImages->start();
    ui->StopBtn->setEnabled(true);
}

void TffmpegForm::StopBtnClick()
{
    // Playing is left before the move to frame 0, so that AfficheImage draws the handles on that
    // frame; in bsPlay it shows the bare picture.
    if (BorneSelect == bsPlay)
        ChangeBorne(bsNone);
    TimerPlayImages->stop();
    TimerChrono->stop();
    ui->TrackBar->setValue(0);
    for (QToolButton* bouton : {ui->StopBtn, ui->SuivantBtn, ui->PrecedentBtn, ui->RewindBtn})
        bouton->setEnabled(true);
    ChangeBorne(bsNone);
    ui->ToolBar->setEnabled(true);
    // Last, because it reads the mode and the open state and overrides the buttons enabled just
    // above: with no clip open they go off again.
    MajBoutons();
}

void TffmpegForm::RewindBtnClick()
{
    ui->TrackBar->setValue(selectionDebut);
    TimerPlayImages->stop();
    TimerChrono->stop();
}

void TffmpegForm::DebutBtnClick()
{
    selectionDebut = ui->TrackBar->value();
}

void TffmpegForm::FinBtnClick()
{
    selectionFin = ui->TrackBar->value();
}

// ---- Modes and buttons

void TffmpegForm::ChangeBorne(TstyleDrag mode)
{
    // Sets the mode, cursor and hint only; the buttons are left to MajBoutons, to be called after
    // it.
    BorneSelect = mode;
    switch (mode) {
    case bsNone:
    case bsChrono:
    case bsPlay:
        ui->imgPreview->setCursor(Qt::ArrowCursor);
        break;
    case bsMesure:
        // With the magnifier set above 1 the cursor is hidden, so that it does not cover the spot
        // being aimed at.
        ui->imgPreview->setCursor(ui->zoomUD->value() == 1 ? plateforme::CurseurEcran(plateforme::crCible)
                                                           : QCursor(Qt::BlankCursor));
        break;
    case bsChronoInit:
        ui->imgPreview->setCursor(Qt::BlankCursor);
        break;
    // The cursor is left as it stands in this mode.
    case bsSuppr:
        break;
    default:
        ui->imgPreview->setCursor(Qt::SizeAllCursor);
        break;
    }
    // Modes without a text of their own pass an empty hint, which replaces that of the former
    // mode.
    QString aide;
    switch (mode) {
    case bsNone:
        aide = QStringLiteral("Right-click to choose a cursor");
        break;
    case bsOrigine:
        aide = QStringLiteral("Move origin");
        break;
    case bsEchelle1:
        aide = QStringLiteral("Move the start of the scale");
        break;
    case bsEchelle2:
        aide = QStringLiteral("Move the end of the scale");
        break;
    case bsChrono:
        aide = QStringLiteral("Target|Click on target to follow");
        break;
    case bsAxeX:
        aide = QStringLiteral("Click and drag to change the orientation of the “horizontal” axis");
        break;
    case bsAxeY:
        aide = QStringLiteral("Click and drag to change the orientation of the “vertical” axis");
        break;
    case bsPlay:
        aide = QStringLiteral("Play the video and convert to BMP images");
        break;
    default:
        break;
    }
    FixeHint(aide, false);
}

// Derives captions, hints and states from ouvert_, BorneSelect, Nmes and the two checkable
// buttons. It must be called after any change to these, since nothing here watches them.
void TffmpegForm::MajBoutons()
{
    const bool ouvert = ouvert_;
    const bool mesure = BorneSelect == bsMesure;
    // At rest no measure or chronophotograph runs: their buttons are up (after an opening, Stop).
    if (BorneSelect == bsNone) {
        ui->MesureBtn->setChecked(false);
        ui->ChronoPhotoBtn->setChecked(false);
    }
    ui->EchelleEdit->setEnabled(ouvert);
    ui->RazAxes->setEnabled(ouvert);
    // Measuring and chronophotography exclude each other: while one button is down, the other is
    // disabled.
    ui->MesureBtn->setEnabled(ouvert && !ui->ChronoPhotoBtn->isChecked());
    ui->ChronoPhotoBtn->setEnabled(ouvert && !mesure && !ui->MesureBtn->isChecked());
    // At least four measured points are needed before they can be handed over.
    ui->TavinexoBtn->setEnabled(Nmes > 3);
    ui->NbreSE->setEnabled(ouvert && !mesure);
    ui->RazBtn->setEnabled(ouvert && !mesure && Nmes > 0);
    ui->UndoBtn->setEnabled(ouvert && !mesure && Nmes > 0);
    for (QToolButton* bouton : {ui->PlayBtn, ui->StopBtn, ui->RewindBtn, ui->PrecedentBtn, ui->SuivantBtn,
                                ui->DebutBtn, ui->FinBtn})
        bouton->setEnabled(ouvert);
    // The button keeps its caption: only its hint tells what a press does now.
    ui->RazAxes->setText(QStringLiteral("Axes"));
    FixeBulle(ui->RazAxes, angleX == 0 ? QStringLiteral("Axis orientation")
                                       : QStringLiteral("Axes parallel to the sides of the video"));
    const bool enMesure = BorneSelect == bsMesure || BorneSelect == bsChrono || BorneSelect == bsChronoInit;
    // Tests the enabled state just set above, so the order matters: the caption reads Stop only
    // when the button can be pressed to stop.
    if (enMesure && ui->MesureBtn->isEnabled()) {
        ui->MesureBtn->setText(QStringLiteral("Stop"));
        FixeBulle(ui->MesureBtn, QStringLiteral("|Stop measuring"));
    } else {
        ui->MesureBtn->setText(QStringLiteral("Measure"));
        FixeBulle(ui->MesureBtn, QStringLiteral("|Start measuring"));
    }
    if (ui->ChronoPhotoBtn->isChecked() && ui->ChronoPhotoBtn->isEnabled()) {
        ui->ChronoPhotoBtn->setText(QStringLiteral("Stop"));
        FixeBulle(ui->ChronoPhotoBtn, QStringLiteral("|Stop chronophotography"));
    } else {
        ui->ChronoPhotoBtn->setText(QStringLiteral("Chrono"));
        FixeBulle(ui->ChronoPhotoBtn,
                  QStringLiteral("Chronophotography|The subject must be high-contrast, and the successive "
                                 "positions must be spaced less than one-tenth of the video's size apart."));
    }
    ui->EchelleEdit->setFixedHeight(22);
    setCursor(Qt::ArrowCursor);
    // The other modes leave the magnifier as it is, hidden or shown.
    if (BorneSelect == bsNone || BorneSelect == bsChrono)
        CacheLoupe();
}

void TffmpegForm::FormActivate()
{
    CacheLoupe();
    if (FTavinexoMain)
        FTavinexoMain->VerifRepertoireTemporaire();
}

void TffmpegForm::CacheLoupe()
{
    ui->LoupePB->hide();
}

void TffmpegForm::CaptureBtnClick()
{
    // Calling an empty std::function throws, hence the test although the button is hidden without
    // an opener.
    if (OuvreWebcam())
        OuvreWebcam()();
}

void TffmpegForm::RollingShutterBtnClick()
{
    TRollingShutterForm dialogue(this);
    dialogue.exec();
}

void TffmpegForm::RollingShutterSEChange()
{
    // Red reminds the user that a correction other than zero is in force.
    QPalette palette = ui->RollingShutterLabel->palette();
    palette.setColor(QPalette::WindowText, ui->RollingShutterSE->value() != 0 ? Qt::red : Qt::black);
    ui->RollingShutterLabel->setPalette(palette);
}

// ---- Layout of the picture panel

QSize TffmpegForm::TailleMinimale() const
{
    // The width counts the splitter and the margins but not the bar of buttons, which scrolls when
    // it lacks room; the height counts the whole layout.
    const QMargins marges = layout()->contentsMargins();
    return {ui->GridSplitter->minimumSizeHint().width() + marges.left() + marges.right(),
            layout()->minimumSize().height()};
}

void TffmpegForm::PlaceControlesVideo()
{
    // Places the controls by hand along the bottom edge. With a panel 640 wide and buttons 24
    // wide, the track bar starts at 50 and is 590 wide; it is not made narrower than 10.
    QWidget* panneau = ui->PanelVideo;
    const int h = ui->TrackBar->sizeHint().height();
    const int bas = panneau->height() - h;
    const int b = ui->DebutBtn->sizeHint().width();
    ui->DebutBtn->setGeometry(0, bas, b, h);
    ui->FinBtn->setGeometry(b, bas, b, h);
    ui->TrackBar->setGeometry(2 * b + 2, bas, std::max(10, panneau->width() - 2 * b - 2), h);
    ui->imgPreview->move(2, 2);
    // Raised after the picture is placed, so that the magnifier and the waiting label stay above
    // it.
    ui->LoupePB->raise();
    ui->CibleLabel->raise();
}

bool TffmpegForm::eventFilter(QObject* objet, QEvent* evenement)
{
    // Measuring sees each event first; true means it used the event up, and nothing below runs.
    if (FiltreMesures(objet, evenement))
        return true;
    if (objet == ui->PanelVideo && evenement->type() == QEvent::Resize) {
        // Comes before AjusteZoom, which subtracts the track bar's height as set here.
        PlaceControlesVideo();
        if (ouvert_) {
            // False keeps the user's handles, rescaled with the picture, instead of putting them
            // back to their default places.
            AjusteZoom(false);
            AfficheImage();
        }
    }
    return QWidget::eventFilter(objet, evenement);
}

// ---- Registration

void CableVideo(TFTavinexoMain& cadre)
{
    EnregistreFabriqueFenetre(TfenetreCadre::video, [](TFTavinexoMain& c) -> QWidget* {
        auto* fenetre = new TffmpegForm;
        // The window is also the context of the connection, so the link ends when the window is
        // destroyed and the captured pointer is not used after that.
        QObject::connect(c.ZoneClient(), &QMdiArea::subWindowActivated, fenetre,
                         [fenetre](QMdiSubWindow* activee) {
                             // The signal carries null when no window of the area is active, and
                             // it comes for the other windows too.
                             if (activee != nullptr && activee->widget() == fenetre)
                                 fenetre->FormActivate();
                         });
        return fenetre;
    });
    FixeTransfertVideo([](const QStringList& texte) { TransfereImage(texte, pageCourante != 0, acqVideo); });
    cadre.UpdateMenuItems();
}
