/*
 * Builds the sound window, loads a sound into it and empties it again. Everything goes through
 * OuvreFichier: a file that is not WAV is first converted into the working file, the samples are
 * read into vecteurSon, the whole sound becomes the excerpt, and the player receives the working
 * file. An empty NomFichier means that no sound is shown, and the painting, mouse and zoom code
 * tests it before touching the samples. Conversion and questions can outlast the window, so a
 * QPointer is checked after them before members are used again. Closing only hides the window, so
 * closeEvent must bring it back to its empty state.
 */
#include "acquisition/WavMain.h"

#include "platform/dialogue_fichier.h"
#include "ui_WavMain.h"

#include "acquisition/TestInWav.h"
#include "acquisition/WavMain_conversion.h"
#include "platform/audio.h"
#include "util/erreurs.h"
#include "util/inifile.h"
#include "util/tavutil_messages.h"
#include "util/aides.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QPointer>
#include <QShortcut>
#include <QStyle>
#include <QTimer>

TWaveForm* WaveForm = nullptr;

namespace {

constexpr int intervalleTimer = 110;
const QString titreVide = QStringLiteral("Tavinexo: audio file");

} // namespace

TWaveForm::TWaveForm(QWidget* parent) : QWidget(parent, Qt::Window), ui(new Ui::TWaveForm)
{
    ui->setupUi(this);
    WaveForm = this;
    setWindowTitle(QStringLiteral("Reading an audio file"));
    Timer = new QTimer(this);
    Timer->setInterval(intervalleTimer);
    connect(Timer, &QTimer::timeout, this, &TWaveForm::TimerTimer);

    // Both plots point at the one vecteurSon member, so a new sound read into it reaches them
    // without being assigned again.
    graphe.vecteurSon = &vecteurSon;
    grapheZoom.vecteurSon = &vecteurSon;
    nomFichierWav = repertoireTemp + QStringLiteral("tavinexo.wav");
    NomFichier.clear();
    // Settings that cannot be read do not stop the window from opening; it goes on with the values
    // its parameters hold at that point.
    try {
        LitReglages(TfichierIni(fichierIni));
    } catch (...) {
    }
    // Set after the settings are read, so the window starts in mono whatever they hold.
    stereo = false;
    MediaPlayer = plateforme::systemeAudio().creeLecteur();
    // The connection lasts as long as the player; clearing notification is enough to keep an end
    // of play from reaching FinLecture.
    connect(MediaPlayer.get(), &plateforme::LecteurAudio::finLecture, this, [this] {
        if (notification)
            FinLecture();
    });

    // ExitBtn has no action here because close() returns bool and does not fit the member pointer
    // type; it is connected after the loop.
    const std::tuple<QToolButton*, QStyle::StandardPixmap, void (TWaveForm::*)()> commandes[] = {
        {ui->OpenBtn, QStyle::SP_DialogOpenButton, &TWaveForm::OpenBtnClick},
        {ui->PlayBtn, QStyle::SP_MediaPlay, &TWaveForm::PlayBtnClick},
        {ui->StopBtn, QStyle::SP_MediaStop, &TWaveForm::StopBtnClick},
        {ui->RecordBtn, QStyle::SP_DialogYesButton, &TWaveForm::RecordBtnClick},
        {ui->ModeBtn, QStyle::SP_FileDialogDetailedView, &TWaveForm::ModeBtnClick},
        {ui->TavinexoBtn, QStyle::SP_ArrowRight, &TWaveForm::TavinexoBtnClick},
        {ui->SaveBtn, QStyle::SP_DialogSaveButton, &TWaveForm::SaveBtnClick},
        {ui->ExitBtn, QStyle::SP_DialogCloseButton, nullptr}};
    const int icone = tailleIcone > 0 ? tailleIcone : 20;
    for (const auto& [bouton, image, action] : commandes) {
        bouton->setIcon(style()->standardIcon(image));
        bouton->setIconSize(QSize(icone, icone));
        bouton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        if (bouton->toolTip().isEmpty())
            bouton->setToolTip(bouton->statusTip());
        if (action)
            connect(bouton, &QToolButton::clicked, this, action);
    }
    // The recording button shows a red disc.
    QPixmap disque(icone, icone);
    // A new pixmap has undefined content, so it is cleared before the disc is drawn. With 20-pixel
    // icons the disc fills a 16 by 16 square, 2 pixels from each side.
    disque.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is made into an icon.
        QPainter p(&disque);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(Qt::red);
        p.setPen(Qt::darkRed);
        p.drawEllipse(QRectF(2, 2, icone - 4, icone - 4));
    }
    ui->RecordBtn->setIcon(QIcon(disque));
    connect(ui->ExitBtn, &QToolButton::clicked, this, &QWidget::close);
    connect(ui->EnveloppeCB, &QCheckBox::clicked, this, &TWaveForm::EnveloppeCBClick);
    connect(ui->ZoomPlusBtn, &QToolButton::clicked, this, [this] { ZoomUDClick(true); });
    connect(ui->ZoomMoinsBtn, &QToolButton::clicked, this, [this] { ZoomUDClick(false); });
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, [] { AfficheAide(aideSon); });
    ui->Splitter1->setStretchFactor(0, 1);
    ui->Splitter1->setStretchFactor(1, 2);
    // The two boxes are plain widgets: their painting, and the mouse handling of PaintBox, are
    // done in eventFilter.
    ui->PaintBox->installEventFilter(this);
    ui->PaintBoxZoom->installEventFilter(this);
    // Qt no longer erases the background, so PaintBoxPaint has to cover the whole box, with a
    // plain fill or with the cached plot.
    ui->PaintBox->setAttribute(Qt::WA_OpaquePaintEvent);
    ui->PlayBtn->setEnabled(false);
    ui->TavinexoBtn->setEnabled(false);
    // Without keyboard focus the window would not receive the keys that keyPressEvent handles.
    setFocusPolicy(Qt::StrongFocus);
}

void TWaveForm::QuitteGlobales()
{
    // Each constructor overwrites WaveForm, so a window clears it only if it is still the one
    // named.
    if (WaveForm == this)
        WaveForm = nullptr;
}

TWaveForm::~TWaveForm()
{
    // The timer, the input and the player can call back into this window, so they go while its
    // widgets' ui structure still exists; ui is deleted last.
    Timer->stop();
    FermeEnregistreur();
    MediaPlayer.reset();
    EcritReglages();
    if (WaveForm == this)
        WaveForm = nullptr;
    delete ui;
}

void TWaveForm::EcritReglages()
{
    TfichierIni ini(fichierIni);
    // The qualified name is needed because this class's own EcritReglages hides the inherited one.
    TparametresSon::EcritReglages(ini);
    // A settings file that cannot be written loses the settings of this run only.
    ini.UpdateFile();
}

// ---- Opening a sound

bool TWaveForm::ConvertitEnWav(const QString& Nom)
{
    NomFichier = nomFichierWav;
    // Removed first, so that a refused or failed conversion does not leave the previous sound to
    // be read in its place.
    QFile::remove(nomFichierWav);
    if (!ExtensionConvertible(Nom))
        return false;
    // closeEvent leaves cancelOp set; without this reset the next conversion would be refused at
    // its first progress report.
    cancelOp = false;
    percentdone = 0;
    setWindowTitle(QStringLiteral("Conversion .") + QFileInfo(Nom).suffix().toUpper() + QStringLiteral(" -> .WAV ..."));
    QPointer<TWaveForm> garde(this);
    // The progress callback returns false once the window is destroyed or closeEvent has set
    // cancelOp. It captures the guard rather than this, since it may run after the window has
    // gone.
    const bool ok = ::ConvertitEnWav(Nom, nomFichierWav, [garde](int pourcent) {
        if (!garde)
            return false;
        garde->percentdone = pourcent;
        garde->setWindowTitle(QStringLiteral("Conversion: %1%").arg(pourcent));
        return !garde->cancelOp;
    });
    if (garde)
        setWindowTitle(titreVide + QStringLiteral(" [") + QFileInfo(NomFichier).fileName() + QLatin1Char(']'));
    return ok;
}

bool TWaveForm::OuvreFichier(const QString& Nom)
{
    // A file asked for while another one converts waits for the user to ask again.
    if (conversionEnCours_)
        return true;
    // A file opened while recording ends the recording unsaved.
    if (enregistreur) {
        Timer->stop();
        stopEnCours = false;
        FermeEnregistreur();
        ui->AttenteLabel->setVisible(false);
        ui->StopBtn->setEnabled(false);
        ui->RecordBtn->setEnabled(true);
    }
    // Disabled until the new sound is complete, so that nothing half loaded can be played or
    // transferred during a conversion or a question.
    ui->TavinexoBtn->setEnabled(false);
    ui->PlayBtn->setEnabled(false);
    QPointer<TWaveForm> garde(this);
    try {
        if (ExtensionWav(Nom)) {
            NomFichier = Nom;
        } else {
            // Set only around the conversion, during which a second request returns at once. The
            // catch block clears it too, otherwise an exception would make every later opening be
            // ignored.
            conversionEnCours_ = true;
            ConvertitEnWav(Nom);
            // If the window was destroyed meanwhile, no member may be touched, not even the flag
            // below.
            if (!garde)
                return true;
            conversionEnCours_ = false;
            NomFichier = nomFichierWav;
        }
        vecteurSon.lit(NomFichier);
        // Samples that look damaged are kept as the file holds them unless the user asks.
        if (vecteurSon.signeInverseSuspect) {
            const bool retablit = ConfirmeOuiNonNonParDefaut(
                QStringLiteral("From sample 1500 on, %1 looks like the recordings of some fast recorders, "
                               "which store those samples with their sign bit flipped: the sound jumps by "
                               "nearly the whole scale there and nowhere else.\n\nFlip the sign bit of "
                               "those samples back? No keeps the samples as the file holds them.")
                    .arg(QFileInfo(NomFichier).fileName()));
            if (!garde)
                return true;
            if (retablit)
                vecteurSon.RetablitSigne();
        }
        const int N = vecteurSon.FNbrePoints;
        // A rate of 0 would give no time to the samples.
        if (N <= 0 || vecteurSon.freqAudio == 0)
            throw EWavError(QStringLiteral("Problem reading the .wav file"));
        FreqEch = vecteurSon.freqAudio;
        QString titre = titreVide + QStringLiteral(" [") + QFileInfo(NomFichier).fileName() + QLatin1Char(']');
        if (vecteurSon.fichierTronque)
            titre += QStringLiteral(" (too long, truncated)");
        setWindowTitle(titre);
        // The excerpt starts as the whole sound, with both ends included: 44100 samples give 0 to
        // 44099.
        debut = 0;
        fin = N - 1;
        pasTrace = PasTrace(N, ui->PaintBox->width());
        ui->DureeTot->setText(TexteDuree(double(N) / FreqEch));
        ui->DureeLabel->setText(ui->DureeTot->text());
        // Playback of the previous sound ends before a WAV file is copied over the working file
        // below.
        ArreteLecture();
        FermeLecteur();
        const QString incomplet = TexteSonIncomplet(vecteurSon);
        if (!incomplet.isEmpty())
            AfficheMessage(incomplet);
        if (N < nbreMinEchantillonsAffiches) {
            // Too short to choose an excerpt: the whole sound goes into the document.
            TavinexoBtnClick();
            return true;
        }
        try {
            if (NomFichier != nomFichierWav && !vecteurSon.ecrit(nomFichierWav))
                throw EWavError(QString());
            // A player that cannot open the working file is left with an empty name, which keeps
            // PlayBtn disabled while the sound is still drawn and can be transferred.
            MediaPlayer->fixeFichier(nomFichierWav);
            if (!MediaPlayer->ouvre())
                MediaPlayer->fixeFichier(QString());
        } catch (const EErreur&) {
            MediaPlayer->fixeFichier(QString());
        }
        ui->PlayBtn->setEnabled(!MediaPlayer->fichier().isEmpty());
        MajSelection();
        // The cached plot still shows the previous sound and must be redrawn.
        fondAJour_ = false;
        ui->PaintBox->update();
        ChoisitPasTav();
        ui->TavinexoBtn->setEnabled(true);
        ui->FreqLabel->setText(QStringLiteral("Sampling rate: %1 Hz").arg(FreqEch));
    } catch (const std::exception& e) {
        if (!garde)
            return false;
        conversionEnCours_ = false;
        // EErreur carries its text as a QString; other exceptions only give what(), read in the
        // local 8-bit encoding.
        const auto* erreur = dynamic_cast<const EErreur*>(&e);
        AfficheMessage(erreur ? erreur->message() : QString::fromLocal8Bit(e.what()));
        VideFenetre();
        return false;
    }
    return true;
}

void TWaveForm::VideFenetre()
{
    setWindowTitle(titreVide);
    NomFichier.clear();
    // Cleared before the player is closed, so that its stopping is not taken for a normal end of
    // play.
    notification = false;
    FermeLecteur();
    // With no file name, changeEvent does not reopen the player when the window becomes active.
    MediaPlayer->fixeFichier(QString());
    ui->PlayBtn->setEnabled(false);
    ui->TavinexoBtn->setEnabled(false);
    // No sound, no duration nor rate: the labels read as before the first one.
    ui->DureeTot->setText(QStringLiteral(" duration"));
    ui->DureeLabel->setText(QStringLiteral("excerpt length"));
    ui->FreqLabel->setText(QStringLiteral("frequency"));
    ui->FreqTavLabel->clear();
    fondAJour_ = false;
    ui->PaintBox->update();
    ui->PaintBoxZoom->update();
}

void TWaveForm::WMTavSonEnregistre()
{
    // Reached through a queued call, after SauveEnregistrement has closed the input, so
    // OuvreFichier does not take this for a file opened during a recording.
    OuvreFichier(nomFichierWav);
}

// ---- Commands

void TWaveForm::OpenBtnClick()
{
    if (dossierOuverture_.isEmpty())
        dossierOuverture_ = repertoireSon;
    QFileDialog dialogue(this, QStringLiteral("Open"), plateforme::DossierDialogue(dossierOuverture_));
    dialogue.setObjectName(QStringLiteral("OpenDialog"));
    dialogue.setOption(QFileDialog::DontUseNativeDialog);
    dialogue.setAcceptMode(QFileDialog::AcceptOpen);
    dialogue.setFileMode(QFileDialog::ExistingFile);
    dialogue.setDefaultSuffix(QStringLiteral("wav"));
    // FFmpeg decodes every compressed kind, so the filter always offers them all.
    const QStringList filtres = {QStringLiteral("WAV files (*.wav)"), QStringLiteral("MP3 files (*.mp3)"),
                                 QStringLiteral("AAC files (*.aac)"),
                                 QStringLiteral("MP4 files (*.mp4 *.m4a)"),
                                 QStringLiteral("All sound files (*.mp3 *.wav *.aac *.mp4 *.m4a)")};
    dialogue.setNameFilters(filtres);
    // filterIndex counts from 1: 3 selects the AAC filter, while 0 or a value past the list falls
    // back to the first.
    dialogue.selectNameFilter(filtres.value(std::max(filterIndex, 1) - 1, filtres.front()));
    const QStringList choix = plateforme::ExecuteDialogueFichier(dialogue);
    if (choix.isEmpty())
        return;
    filterIndex = int(filtres.indexOf(dialogue.selectedNameFilter())) + 1;
    const QString nom = choix.constFirst();
    dossierOuverture_ = QFileInfo(nom).absolutePath();
    QPointer<TWaveForm> garde(this);
    OuvreFichier(nom);
    // A sound that came from a file needs no saving. Recordings are opened without passing here,
    // so SaveBtn stays enabled for them.
    if (garde)
        ui->SaveBtn->setEnabled(false);
}

void TWaveForm::ModeBtnClick()
{
    // Clamped before the cast, which would otherwise wrap: 70000 would become 4464 instead of
    // 65535.
    NbreAudio = std::uint16_t(std::clamp(plateforme::systemeAudio().nombreEntrees(), 0, 0xFFFF));
    if (NbreAudio == 0) {
        AfficheMessage(
            QStringLiteral("No sound input: plug in a microphone or enable a sound input, then try again"));
        return;
    }
    TTestWavDlg dialogue(*this, this);
    dialogue.exec();
}

void TWaveForm::EnveloppeCBClick()
{
    graphe.Enveloppe = ui->EnveloppeCB->isChecked();
    grapheZoom.Enveloppe = ui->EnveloppeCB->isChecked();
    // The whole-sound plot is cached and must be marked stale; the magnified one is drawn afresh
    // at each paint.
    fondAJour_ = false;
    ui->PaintBox->update();
    ui->PaintBoxZoom->update();
}

void TWaveForm::ZoomUDClick(bool up)
{
    if (NomFichier.isEmpty())
        return;
    const bool change = up ? ElargitExtrait(debut, fin, vecteurSon.FNbrePoints) : RetrecitExtrait(debut, fin);
    if (!change)
        return;
    // update() only schedules the paint, so MajSelection has finished before the band is drawn.
    ui->PaintBox->update();
    MajSelection();
}

void TWaveForm::MajSelection()
{
    // Brings everything derived from debut and fin up to date, so it must follow each change of
    // the excerpt. Sample 11025 at 44100 Hz gives 250 ms. The lower bound of 1 avoids dividing by
    // a zero rate.
    debutLecture_ = std::llround(double(debut) * 1000 / std::max<std::uint32_t>(FreqEch, 1));
    finLecture_ = std::llround(double(fin) * 1000 / std::max<std::uint32_t>(FreqEch, 1));
    ui->DureeLabel->setText(TexteDuree(double(fin - debut) / std::max<std::uint32_t>(FreqEch, 1)));
    ChoisitPasTav();
    // Back to normal, the next paint computes the band from the samples again.
    curseurT = curNormal;
    ui->PaintBoxZoom->update();
}

void TWaveForm::ChoisitPasTav()
{
    const TpasTransfert pas = ::ChoisitPasTav(debut, fin, FreqEch);
    pasTav = pas.pasTav;
    ui->FreqTavLabel->setText(TexteFreqTav(pas));
}

// ---- The window's life

void TWaveForm::closeEvent(QCloseEvent* evenement)
{
    // Makes the progress callback of a running conversion return false.
    cancelOp = true;
    Timer->stop();
    stopEnCours = false;
    FermeEnregistreur();
    // Tested before VideFenetre, which empties NomFichier.
    if (!NomFichier.isEmpty())
        ArreteLecture();
    // Shown again (a new page of a sound document), the window is empty: a sound kept in memory
    // but no longer drawn must not be played or transferred unseen.
    VideFenetre();
    // A recording cut by the closing is dropped: the input is free again.
    ui->StopBtn->setEnabled(false);
    ui->RecordBtn->setEnabled(true);
    ui->AttenteLabel->setVisible(false);
    EcritReglages();
    evenement->accept();
}

void TWaveForm::changeEvent(QEvent* evenement)
{
    QWidget::changeEvent(evenement);
    if (evenement->type() != QEvent::ActivationChange)
        return;
    // The player holds the sound device only while the window is the active one.
    if (isActiveWindow()) {
        // Reopened only if there is a sound, playing it is allowed and the player has a file it
        // does not already hold open.
        if (!NomFichier.isEmpty() && ui->PlayBtn->isEnabled() && !MediaPlayer->ouvert() &&
            !MediaPlayer->fichier().isEmpty())
            MediaPlayer->ouvre();
    } else if (MediaPlayer->ouvert()) {
        ArreteLecture();
        FermeLecteur();
    }
}

void CableSon(TFTavinexoMain& cadre)
{
    EnregistreFabriqueFenetre(TfenetreCadre::son, [](TFTavinexoMain& c) -> QWidget* {
        // The constructor sets WaveForm itself and the frame owns the window as its parent, so the
        // result of new is not kept. A window that was closed is found again here.
        if (WaveForm == nullptr)
            new TWaveForm(&c);
        return WaveForm;
    });
    // File/New/Sound is offered from now on.
    cadre.UpdateMenuItems();
}
