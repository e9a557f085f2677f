#include "platform/instance.h"

#include "util/tavutil_messages.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QLocalSocket>
#include <QLockFile>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>

#include <unistd.h>

namespace plateforme {

namespace {

constexpr int attenteMs = 2000;
// A copy that lost sight of the running one looks again after this pause: a listener that hangs
// up at once then costs a glance now and then, never a busy loop.
constexpr int pauseRelaisMs = 100;
// Longer than any file name; a longer line or text is no hand-over of ours.
constexpr qsizetype longueurMax = 64 * 1024;

// A request: the protocol's word, the byte count of the text and a line end, then the text in
// UTF-8.
// The running copy has the whole text: the start may end.
const QByteArray accuse = QByteArrayLiteral("RECU\n");

// The file of socket `nom`: the local server puts a bare name in the temporary folder.
QString CheminSocket(const QString& nom)
{
    return QDir::isAbsolutePath(nom) ? nom : QDir(QDir::tempPath()).filePath(nom);
}

// One whole line from `socket`, its end included; empty on time-out, hang-up or an endless line.
// Events keep running meanwhile, so that a copy of this same process can answer.
QByteArray AttendsLigne(QLocalSocket& socket)
{
    const QDeadlineTimer fin(attenteMs);
    while (!socket.canReadLine()) {
        if (socket.state() != QLocalSocket::ConnectedState || fin.hasExpired() ||
            socket.bytesAvailable() > longueurMax)
            return {};
        QEventLoop boucle;
        QObject::connect(&socket, &QLocalSocket::readyRead, &boucle, &QEventLoop::quit);
        QObject::connect(&socket, &QLocalSocket::disconnected, &boucle, &QEventLoop::quit);
        QTimer::singleShot(std::max<qint64>(fin.remainingTime(), 1), &boucle, &QEventLoop::quit);
        boucle.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return socket.readLine(longueurMax);
}

// Connects to `nom` and reads the greeting: true when a listener of that protocol answered.
bool Rejoint(QLocalSocket& socket, const QString& nom, const Tprotocole& protocole)
{
    if (nom.isEmpty())
        return false;
    socket.connectToServer(nom);
    return socket.waitForConnected(attenteMs) && AttendsLigne(socket) == protocole.salut;
}

bool Envoie(const QString& nom, const QString& texte, const Tprotocole& protocole)
{
    QLocalSocket socket;
    if (!Rejoint(socket, nom, protocole))
        return false;
    const QByteArray octets = texte.toUtf8();
    socket.write(protocole.demande + QByteArray::number(octets.size()) + '\n' + octets);
    socket.flush();
    const bool recu = AttendsLigne(socket) == accuse;
    socket.abort();
    return recu;
}

} // namespace

const Tprotocole& ProtocoleInstance()
{
    // The running copy speaks first; a start checks this greeting before it says anything.
    static const Tprotocole protocole{QByteArrayLiteral("TAVINEXO 1\n"), QByteArrayLiteral("OUVRE ")};
    return protocole;
}

const Tprotocole& ProtocoleDDE()
{
    static const Tprotocole protocole{QByteArrayLiteral("MACROS 1\n"), QByteArrayLiteral("EXECUTE ")};
    return protocole;
}

QString DossierConversations()
{
    // Whoever may enter the folder may talk to the copy, or pose as it: the user alone.
    const QString execution = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(execution) && EstDossierPrive(execution))
        return QDir::cleanPath(execution);
    const QString propre =
        QDir(QDir::tempPath())
            .filePath(QStringLiteral("Tavinexo-%1-run").arg(static_cast<qulonglong>(::geteuid())));
    if (PrepareDossierPrive(propre))
        return propre;
    return {};
}

QString NomServeurInstance()
{
    const QString dossier = DossierConversations();
    return dossier.isEmpty() ? QString() : QDir(dossier).filePath(QStringLiteral("Tavinexo-instance"));
}

QString NomServiceDDE(const QString& service, const QString& sujet)
{
    const QString dossier = DossierConversations();
    if (dossier.isEmpty() || service.isEmpty())
        return {};
    return QDir(dossier).filePath(service + u'.' + sujet);
}

bool ExecuteMacroDDE(const QString& nom, const QString& macro)
{
    return Envoie(nom, macro, ProtocoleDDE());
}

bool EnvoieAInstance(const QString& nom, const QString& texte)
{
    return Envoie(nom, texte, ProtocoleInstance());
}

bool InstanceEnCours(const QString& nom)
{
    QLocalSocket socket;
    const bool notre = Rejoint(socket, nom, ProtocoleInstance());
    socket.abort();
    return notre;
}

ServeurInstance::ServeurInstance(const Tprotocole& protocole, QObject* parent)
    : QObject(parent), protocole_(protocole)
{
    serveur_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&serveur_, &QLocalServer::newConnection, this, &ServeurInstance::nouvelleConnexion);
}

bool ServeurInstance::ecoute(const QString& nom)
{
    nom_ = nom;
    switch (prendNom()) {
    case Tprise::prise:
        return true;
    case Tprise::occupee:
        veille();
        return false;
    case Tprise::impossible:
        break;
    }
    return false;
}

ServeurInstance::Tprise ServeurInstance::prendNom()
{
    if (nom_.isEmpty())
        return Tprise::impossible;
    if (serveur_.isListening())
        return Tprise::prise;
    // The local server would put its socket over one already there: look first, one copy at a
    // time, so that two copies finding the same socket left behind do not clear each other's.
    const QString chemin = CheminSocket(nom_);
    QLockFile verrou(chemin + QStringLiteral(".lock"));
    if (!verrou.tryLock(attenteMs))
        return Tprise::occupee;
    QLocalSocket essai;
    essai.connectToServer(nom_);
    if (essai.waitForConnected(attenteMs)) {
        essai.abort();
        return Tprise::occupee;
    }
    switch (essai.error()) {
    case QLocalSocket::ServerNotFoundError:
        break;
    case QLocalSocket::ConnectionRefusedError:
        // Nobody listens any more: the socket of a run that ended without closing it.
        QLocalServer::removeServer(nom_);
        break;
    default:
        // Someone is there but slow to answer: never take the name from under a live copy.
        return Tprise::occupee;
    }
    return serveur_.listen(nom_) ? Tprise::prise : Tprise::impossible;
}

void ServeurInstance::veille()
{
    if (!veille_) {
        veille_ = new QLocalSocket(this);
        connect(veille_, &QLocalSocket::disconnected, this, &ServeurInstance::relaie);
        connect(veille_, &QLocalSocket::errorOccurred, this, &ServeurInstance::relaie);
        // The greeting is all the running copy says on this line.
        connect(veille_, &QLocalSocket::readyRead, veille_, [this] { veille_->readAll(); });
    }
    {
        // Dropping the old line is no sign that the running copy went away.
        const QSignalBlocker silence(veille_);
        veille_->abort();
    }
    veille_->connectToServer(nom_);
}

void ServeurInstance::relaie()
{
    if (relaisPrevu_ || serveur_.isListening())
        return;
    relaisPrevu_ = true;
    QTimer::singleShot(pauseRelaisMs, this, [this] {
        relaisPrevu_ = false;
        if (prendNom() == Tprise::occupee)
            veille();
    });
}

void ServeurInstance::nouvelleConnexion()
{
    while (QLocalSocket* socket = serveur_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            QByteArray recu = socket->peek(socket->bytesAvailable());
            const qsizetype finLigne = recu.indexOf('\n');
            const QByteArray& demande = protocole_.demande;
            if (!demande.startsWith(recu.left(demande.size())) || (finLigne < 0 && recu.size() > 32)) {
                socket->abort();
                return;
            }
            if (finLigne < 0)
                return;
            bool nombre = false;
            const qsizetype taille = recu.mid(demande.size(), finLigne - demande.size()).toLongLong(&nombre);
            if (!recu.startsWith(demande) || !nombre || taille < 0 || taille > longueurMax) {
                socket->abort();
                return;
            }
            if (recu.size() < finLigne + 1 + taille)
                return;
            const QString texte = QString::fromUtf8(recu.mid(finLigne + 1, taille));
            socket->readAll();
            // Acknowledged before anyone acts on it: opening the file may ask questions.
            socket->write(accuse);
            socket->flush();
            socket->disconnectFromServer();
            Q_EMIT texteRecu(texte);
        });
        socket->write(protocole_.salut);
        socket->flush();
    }
}

} // namespace plateforme
