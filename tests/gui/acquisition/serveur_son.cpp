/*
 * Gives the test process one fixed answer to where its sound devices come from: either a
 * PulseAudio daemon started here, or an address where nothing listens. Both choices reach the
 * client library through PULSE_SERVER in this process's environment, so one must be made before
 * anything connects. The choice is kept in a file-wide state that the two entry points check
 * first, and the daemon is held by a static pointer whose destruction at program exit stops it.
 */
#include "serveur_son.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <memory>
#include <sys/types.h>

namespace serveurSon {

namespace {

// Leaves `aucun` at most once: neither of the other two values is ever replaced. A failed start
// stays at `aucun`, so either choice remains open.
enum class Etat { aucun, avecServeur, sansServeur };
Etat etat = Etat::aucun;

class Serveur {
public:
    ~Serveur() { Arrete(); }

    bool Demarre(QString& raison)
    {
        if (!dossier_.isValid()) {
            raison = QStringLiteral("no private folder for the sound server");
            return false;
        }
        const QString programme = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        if (programme.isEmpty()) {
            raison = QStringLiteral("pulseaudio is not installed (scripts/setup-debian installs it)");
            return false;
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The daemon puts its `pulse` directory under this path, which is where the pid file and
        // the socket are looked for below.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dossier_.path());
        env.insert(QStringLiteral("HOME"), dossier_.path());
        env.remove(QStringLiteral("PULSE_SERVER"));
        QProcess pulse;
        pulse.setProcessEnvironment(env);
        pulse.setWorkingDirectory(dossier_.path());
        // With `-n` the default startup script is skipped, so only the modules listed here are
        // loaded; an idle time of -1 keeps the daemon up while no client is connected.
        pulse.start(programme, {QStringLiteral("--daemonize=yes"), QStringLiteral("--exit-idle-time=-1"),
                                QStringLiteral("-n"), QStringLiteral("--disable-shm=yes"),
                                QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1"),
                                QStringLiteral("--load=module-null-sink sink_name=nullsink"),
                                QStringLiteral("--load=module-null-source source_name=nullsrc")});
        // The daemon's parent returns once the server is up.
        if (!pulse.waitForFinished(60000) || pulse.exitCode() != 0) {
            raison = QStringLiteral("pulseaudio did not start: ") + QString::fromLocal8Bit(pulse.readAllStandardError());
            return false;
        }
        // The process started above has already exited, so its own id is of no use: the daemon's
        // must be read from its file.
        QFile fichierPid(dossier_.filePath(QStringLiteral("pulse/pid")));
        if (!fichierPid.open(QIODevice::ReadOnly)) {
            raison = QStringLiteral("pulseaudio left no process id");
            return false;
        }
        pid_ = fichierPid.readAll().trimmed().toLongLong();
        qputenv("PULSE_SERVER", "unix:" + QFile::encodeName(dossier_.filePath(QStringLiteral("pulse/native"))));
        return pid_ > 0;
    }

    void Arrete()
    {
        // `kill` with 0 or a negative id would signal a whole process group.
        if (pid_ <= 0)
            return;
        ::kill(pid_t(pid_), SIGTERM);
        // Waits for the daemon to be gone, so that its folder can be removed.
        QDeadlineTimer limite(10000);
        // Signal 0 delivers nothing and only tests that the process exists.
        while (::kill(pid_t(pid_), 0) == 0 && !limite.hasExpired())
            QThread::msleep(10);
        pid_ = 0;
    }

private:
    QTemporaryDir dossier_;
    qint64 pid_ = 0;
};

std::unique_ptr<Serveur> serveur;

} // namespace

bool Demarre(QString& raison)
{
    if (etat == Etat::sansServeur) {
        raison = QStringLiteral("this process already looked for devices without a server (run the test alone)");
        return false;
    }
    if (etat == Etat::avecServeur)
        return true;
    serveur = std::make_unique<Serveur>();
    if (!serveur->Demarre(raison)) {
        serveur.reset();
        return false;
    }
    etat = Etat::avecServeur;
    return true;
}

bool SansServeur()
{
    if (etat == Etat::avecServeur)
        return false;
    etat = Etat::sansServeur;
    // No server answers there, and none is started in its place.
    qputenv("PULSE_SERVER", "unix:/nonexistent/tavinexo/pulse/native");
    return true;
}

bool SuiteAuxPeripheriques(const char* suite)
{
    const QString nom = QString::fromLatin1(suite);
    return nom == QLatin1String("LectureReelle") || nom == QLatin1String("PeripheriquesReels");
}

} // namespace serveurSon
