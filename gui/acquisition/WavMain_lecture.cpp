// Playing the excerpt, and keeping the played sound in a WAV file of the user's.
#include "acquisition/WavMain.h"

#include "platform/dialogue_fichier.h"
#include "ui_WavMain.h"

#include "acquisition/WavMain_extrait.h"
#include "platform/audio.h"
#include "shell/tavmain_formats.h"
#include "util/tavutil_messages.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>

namespace {

// Below this the excerpt plays too briefly for a moving line to be seen.
constexpr double dureeMiniLigne = 0.55;

} // namespace

void TWaveForm::FermeLecteur()
{
    if (MediaPlayer->ouvert())
        MediaPlayer->ferme();
}

void TWaveForm::OuvreLecteur()
{
    // A name that cannot be opened is replaced by an empty one, which PlayBtnClick() takes as
    // nothing to play.
    if (!MediaPlayer->ouvert() && !MediaPlayer->fichier().isEmpty() && !MediaPlayer->ouvre())
        MediaPlayer->fixeFichier(QString());
}

void TWaveForm::PlayBtnClick()
{
    if (NomFichier.isEmpty() || MediaPlayer->fichier().isEmpty())
        return;
    // The selection is refreshed before its bounds are used: fin and debut for the duration just
    // below, debutLecture_ and finLecture_ for the player at the end.
    MajSelection();
    OuvreLecteur();
    // Samples divided by the sampling rate give seconds. At 44100 Hz, 22050 samples last 0.5 s and
    // the timer stays off; 44100 samples last 1 s and it runs.
    if (double(fin - debut) / FreqEch > dureeMiniLigne)
        Timer->start();
    ui->PositionLabel->setVisible(true);
    positionPB = debutPB;
    ligneVisible_ = true;
    ui->PaintBox->update();
    ui->PlayBtn->setEnabled(false);
    ui->RecordBtn->setEnabled(false);
    ui->StopBtn->setEnabled(true);
    notification = true;
    lectureEnCours_ = true;
    // Playing starts last, once the buttons, notification and lectureEnCours_ describe a running
    // playback, so that FinLecture() and ArreteLecture() find them set.
    MediaPlayer->joue(debutLecture_, finLecture_);
}

void TWaveForm::FinLecture()
{
    // The box is read at each end of play, so unticking it lets the current pass finish before the
    // controls are restored. A new pass keeps the buttons, the timer and lectureEnCours_ as they
    // are.
    if (ui->BoucleCB->isChecked()) {
        MajSelection();
        notification = true;
        MediaPlayer->joue(debutLecture_, finLecture_);
        return;
    }
    lectureEnCours_ = false;
    ui->PlayBtn->setEnabled(true);
    ui->RecordBtn->setEnabled(true);
    ui->StopBtn->setEnabled(false);
    Timer->stop();
    ui->PositionLabel->setVisible(false);
    ligneVisible_ = false;
    ui->PaintBox->update();
}

void TWaveForm::ArreteLecture()
{
    // The Stop button is also used while recording, so its being enabled does not prove that a
    // sound is playing; lectureEnCours_ does.
    if (!ui->StopBtn->isEnabled() || MediaPlayer->fichier().isEmpty() || !lectureEnCours_)
        return;
    lectureEnCours_ = false;
    Timer->stop();
    // Cleared before the player is stopped at the end of this method, so the state already says
    // that no end of play is awaited.
    notification = false;
    ui->PositionLabel->setVisible(false);
    ui->StopBtn->setEnabled(false);
    ui->RecordBtn->setEnabled(true);
    // The excerpt can be played again at once.
    ui->PlayBtn->setEnabled(true);
    ligneVisible_ = false;
    ui->PaintBox->update();
    MediaPlayer->arrete();
}

void TWaveForm::StopBtnClick()
{
    // A named file means that Stop ends a playback. Without one it ends a recording, and needs a
    // recorder.
    if (!NomFichier.isEmpty()) {
        ArreteLecture();
        return;
    }
    if (!enregistreur)
        return;
    // The device goes on recording a little: the end of the sound reaches the file whole.
    ui->StopBtn->setEnabled(false);
    ui->RecordBtn->setEnabled(false);
    stopEnCours = true;
    // Half a second counted in timer ticks, rounded up. With an interval of 40 ms, 500 / 40 = 12.5
    // gives 13; TimerTimer() saves when the count exceeds 13, on the 14th tick, after about 560
    // ms.
    compteurMax = int(std::ceil(500.0 / Timer->interval()));
    compteur = 0;
    Timer->start();
    ui->AttenteLabel->setVisible(true);
}

void TWaveForm::TimerTimer()
{
    // The same timer serves the delay after a recording and the moving line of a playback. The
    // delay comes first and returns, so the player is not consulted during it.
    if (stopEnCours) {
        ++compteur;
        if (compteur > compteurMax) {
            // The flag and the timer are reset before saving, so a further tick cannot save the
            // recording a second time.
            stopEnCours = false;
            ui->StopBtn->setEnabled(false);
            ui->RecordBtn->setEnabled(true);
            Timer->stop();
            SauveEnregistrement();
        }
        return;
    }
    if (MediaPlayer->fichier().isEmpty())
        return;
    // The player's position is in milliseconds. At 1500 ms and 44100 Hz, x is 1.5 s and the line
    // is drawn at the screen abscissa of sample 66150.
    const double x = MediaPlayer->position() / 1000.0;
    positionPB = graphe.Xecran(float(x * FreqEch));
    ui->PositionLabel->setText(TexteSecondes(x, 1));
    ui->PaintBox->update();
}

bool TWaveForm::SauveSon()
{
    QFileDialog dialogue(this, QStringLiteral("Save as"), plateforme::DossierDialogue(repertoireSon));
    dialogue.setObjectName(QStringLiteral("SaveDialog"));
    dialogue.setOption(QFileDialog::DontUseNativeDialog);
    // Replacing a file is asked below, once, in the program's own words.
    dialogue.setOption(QFileDialog::DontConfirmOverwrite);
    dialogue.setAcceptMode(QFileDialog::AcceptSave);
    dialogue.setFileMode(QFileDialog::AnyFile);
    dialogue.setNameFilter(QStringLiteral("Sound file (*.wav)"));
    dialogue.setDefaultSuffix(QStringLiteral("wav"));
    const QStringList choix = plateforme::ExecuteDialogueFichier(dialogue);
    if (choix.isEmpty())
        return false;
    const QString nom = choix.constFirst();
    // Without a file in the player, the copy is made from nomFichierWav.
    const QString source = MediaPlayer->fichier().isEmpty() ? nomFichierWav : MediaPlayer->fichier();
    // Saving a file onto itself stops here: the removal below would delete the source before it
    // could be copied.
    if (QFileInfo(nom).absoluteFilePath() == QFileInfo(source).absoluteFilePath())
        return false;
    if (QFile::exists(nom)) {
        if (!ConfirmeRemplacement(nom))
            return false;
        // QFile::copy() does not overwrite, so an existing file has to go first.
        if (!QFile::remove(nom)) {
            AfficheErreur(QStringLiteral("Cannot write the file %1: check that its folder exists and can be "
                                         "written to, or choose another name.")
                              .arg(QDir::toNativeSeparators(nom)),
                          0);
            return false;
        }
    }
    if (!QFile::copy(source, nom)) {
        AfficheErreur(QStringLiteral("Cannot write the file %1: check that its folder exists and can be "
                                     "written to, or choose another name.")
                          .arg(QDir::toNativeSeparators(nom)),
                      0);
        return false;
    }
    // Reached after a successful copy; a cancelled or failed save returns earlier and leaves the
    // button as it was.
    ui->SaveBtn->setEnabled(false);
    return true;
}

void TWaveForm::SaveBtnClick()
{
    SauveSon();
}
