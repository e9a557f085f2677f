// Recording from a sound input into the working file.
#include "acquisition/WavMain.h"

#include "ui_WavMain.h"

#include "acquisition/WavMain_conversion.h"
#include "platform/audio.h"
#include "util/tavutil_messages.h"

#include <QFile>
#include <QTimer>

bool TWaveForm::OuvreEnregistreur()
{
    // The stored index may name an input that is no longer there; the first one is used instead.
    if (indexAudio >= NbreAudio)
        indexAudio = 0;
    // Keeps a copy of the parameters at the start, since FreqEch can change before the recording
    // is written.
    formatEnregistrement_ = *this;
    const plateforme::FormatAudio format{int(FreqEch), NBits, stereo};
    plateforme::SystemeAudio& systeme = plateforme::systemeAudio();
    enregistreur = systeme.ouvreEntree(indexAudio, format);
    // If the chosen input does not open, the first is tried, and indexAudio keeps that choice.
    if (!enregistreur && indexAudio != 0) {
        indexAudio = 0;
        enregistreur = systeme.ouvreEntree(indexAudio, format);
    }
    if (!enregistreur)
        return false;
    donneesEnregistrees.clear();
    connect(enregistreur.get(), &plateforme::EntreeAudio::donneesPretes, this,
            [this] { donneesEnregistrees += enregistreur->lit(); });
    return true;
}

void TWaveForm::FermeEnregistreur()
{
    // Disconnected first, so that the input cannot deliver data to the window while it is
    // destroyed. Calling this with no input open does nothing.
    if (enregistreur)
        enregistreur->disconnect(this);
    enregistreur.reset();
}

void TWaveForm::RecordBtnClick()
{
    NbreAudio = std::uint16_t(std::clamp(plateforme::systemeAudio().nombreEntrees(), 0, 0xFFFF));
    if (NbreAudio == 0) {
        AfficheMessage(
            QStringLiteral("No sound input: plug in a microphone or enable a sound input, then try again"));
        return;
    }
    notification = false;
    // The player lets go of the working file before it is removed.
    if (!MediaPlayer->fichier().isEmpty()) {
        FermeLecteur();
        MediaPlayer->fixeFichier(QString());
    }
    // Empties both plots: the previous sound is no longer the one shown.
    NomFichier.clear();
    QFile::remove(nomFichierWav);
    fondAJour_ = false;
    ui->PaintBox->update();
    ui->PaintBoxZoom->update();
    if (!OuvreEnregistreur()) {
        AfficheMessage(QStringLiteral("Sound device problem"));
        ui->PlayBtn->setEnabled(false);
        ui->StopBtn->setEnabled(false);
        ui->RecordBtn->setEnabled(false);
        return;
    }
    startRecord = QDateTime::currentDateTime();
    ui->PlayBtn->setEnabled(false);
    ui->RecordBtn->setEnabled(false);
    ui->StopBtn->setEnabled(true);
}

void TWaveForm::SauveEnregistrement()
{
    if (enregistreur) {
        QFile::remove(nomFichierWav);
        // Collects what the input still holds since its last signal.
        donneesEnregistrees += enregistreur->lit();
        const TparametresSon& f = formatEnregistrement_;
        if (EcritEnregistrement(donneesEnregistrees, int(f.FreqEch), f.NBits, f.stereo, nomFichierWav)) {
            // The recording exists only in the working file, so saving it elsewhere is offered.
            ui->SaveBtn->setEnabled(true);
            // Queued, because a direct call would find the input still open and OuvreFichier would
            // treat the recording as one to abandon.
            QMetaObject::invokeMethod(this, &TWaveForm::WMTavSonEnregistre, Qt::QueuedConnection);
        } else {
            ui->SaveBtn->setEnabled(false);
            NomFichier.clear();
        }
    }
    donneesEnregistrees.clear();
    FermeEnregistreur();
    ui->AttenteLabel->setVisible(false);
}
