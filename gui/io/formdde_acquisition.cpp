// The link to outside acquisition programs: the program is found running or started in its own
// folder, then a moment later it hears "Focus" on its own macro service, with one retry.
#include "io/formdde.h"

#include "platform/instance.h"
#include "reglages/tavmain_etat.h"
#include "util/tavutil_messages.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTimer>

namespace {

constexpr int delaiEnCoursMs = 1000;
constexpr int delaiDemarrageMs = 5000;

} // namespace

QString NomVerrouAcquisition(const QString& NomAcqCourt)
{
    const QString dossier = plateforme::DossierConversations();
    return dossier.isEmpty() ? QString() : QDir(dossier).filePath(NomAcqCourt);
}

bool AcquisitionEnCours(const QString& NomAcqCourt)
{
    const QString nom = NomVerrouAcquisition(NomAcqCourt);
    if (nom.isEmpty())
        return false;
    // A running acquisition program holds its lock; a lock left by one that ended is stale and
    // taken over at once.
    QLockFile verrou(nom);
    if (verrou.tryLock(0)) {
        verrou.unlock();
        return false;
    }
    return verrou.error() == QLockFile::LockFailedError;
}

void TFormDDE::FocusAcquisition()
{
    if (programmeAcquisition.isEmpty()) {
        AfficheMessage(
            QStringLiteral("No acquisition program is chosen: choose one in Options, Acquisition."));
        return;
    }
    if (!QFileInfo(programmeAcquisition).isFile()) {
        AfficheMessage(QStringLiteral("The file of the acquisition program %1 is missing: choose the program "
                                      "again in Options, Acquisition.")
                           .arg(QDir::toNativeSeparators(programmeAcquisition)));
        return;
    }
    if (!TimerOpenDDE) {
        TimerOpenDDE = new QTimer(this);
        TimerOpenDDE->setObjectName(QStringLiteral("TimerOpenDDE"));
        connect(TimerOpenDDE, &QTimer::timeout, this, &TFormDDE::TimerOpenDDETimer);
    }
    NomAcqCourt = QFileInfo(programmeAcquisition).completeBaseName().toUpper();
    PremierAppel = true;
    TimerOpenDDE->stop();
    if (AcquisitionEnCours(NomAcqCourt)) {
        TimerOpenDDE->setInterval(delaiEnCoursMs);
        TimerOpenDDE->start();
        return;
    }
    if (!sablier_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        sablier_ = true;
    }
    TimerOpenDDE->setInterval(delaiDemarrageMs);
    // Started in its own folder, where it finds its files; the program's own folder stays.
    const QFileInfo programme(programmeAcquisition);
    if (QProcess::startDetached(programme.absoluteFilePath(), {}, programme.absolutePath())) {
        TimerOpenDDE->start();
    } else if (sablier_) {
        QApplication::restoreOverrideCursor();
        sablier_ = false;
    }
}

void TFormDDE::TimerOpenDDETimer()
{
    if (sablier_) {
        QApplication::restoreOverrideCursor();
        sablier_ = false;
    }
    TimerOpenDDE->stop();
    const QString service = plateforme::NomServiceDDE(NomAcqCourt, QStringLiteral("ServeurDDE"));
    if (plateforme::ExecuteMacroDDE(service, QStringLiteral("Focus")))
        return;
    if (PremierAppel) {
        PremierAppel = false;
        TimerOpenDDE->start();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        sablier_ = true;
        return;
    }
    AfficheMessage(QStringLiteral("Unable to communicate (DDE) with ") + NomAcqCourt);
}
