#include "platform/instance.h"

#include "util/tavutil_messages.h"

#include <QLocalSocket>
#include <QSharedPointer>

#include <unistd.h>

namespace plateforme {

namespace {

constexpr int attenteMs = 2000;
// A hand-over begins with this line; a connection that brings nothing else (a start that only
// looked whether we run) is ignored.
const QByteArray enTete = QByteArrayLiteral("OUVRE\n");

} // namespace

QString NomServeurInstance()
{
    // The user id keeps the name unique even when the user name is unknown or shared.
    return QStringLiteral("Tavinexo-%1").arg(static_cast<qulonglong>(::getuid()));
}

bool EnvoieAInstance(const QString& nom, const QString& texte)
{
    QLocalSocket socket;
    socket.connectToServer(nom);
    if (!socket.waitForConnected(attenteMs))
        return false;
    socket.write(enTete + texte.toUtf8());
    socket.flush();
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(attenteMs)) {
    }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(attenteMs);
    return true;
}

bool InstanceEnCours(const QString& nom)
{
    QLocalSocket socket;
    socket.connectToServer(nom);
    if (!socket.waitForConnected(attenteMs))
        return false;
    socket.abort();
    return true;
}

ServeurInstance::ServeurInstance(QObject* parent) : QObject(parent)
{
    serveur_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&serveur_, &QLocalServer::newConnection, this, &ServeurInstance::nouvelleConnexion);
}

bool ServeurInstance::ecoute(const QString& nom)
{
    QLocalServer::removeServer(nom);
    return serveur_.listen(nom);
}

void ServeurInstance::nouvelleConnexion()
{
    while (QLocalSocket* socket = serveur_.nextPendingConnection()) {
        auto recu = QSharedPointer<QByteArray>::create();
        auto fini = QSharedPointer<bool>::create(false);
        auto termine = [this, socket, recu, fini] {
            if (*fini)
                return;
            *fini = true;
            recu->append(socket->readAll());
            socket->deleteLater();
            if (recu->startsWith(enTete))
                Q_EMIT texteRecu(QString::fromUtf8(recu->mid(enTete.size())));
        };
        connect(socket, &QLocalSocket::readyRead, this, [socket, recu] { recu->append(socket->readAll()); });
        connect(socket, &QLocalSocket::disconnected, this, termine);
        // A text from a start that hung up before we looked is complete already.
        if (socket->state() != QLocalSocket::ConnectedState)
            termine();
    }
}

} // namespace plateforme
