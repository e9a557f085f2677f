#pragma once
// One running copy of the program per user: the running copy listens on a local socket in a
// folder of the user's alone, and a later start hands it a text over that socket instead of
// opening windows. The two ends greet and acknowledge each other, so that a start never hands
// its file to, nor gives way to, something that does not speak the program's own protocol.
#include <QByteArray>
#include <QLocalServer>
#include <QObject>
#include <QString>

class QLocalSocket;

namespace plateforme {

// What the two ends of a conversation say: the listening side's greeting line, then the word
// that opens a request. The copies' hand-over and the macro conversation each have their own,
// so that a client of the one is never answered by the other.
struct Tprotocole {
    QByteArray salut;
    QByteArray demande;
};
// The hand-over of command lines to the running copy.
const Tprotocole& ProtocoleInstance();
// The macro conversation: a service answers under its name and a topic, and each request
// carries the lines of one execute request.
const Tprotocole& ProtocoleDDE();

// The folder of the user's alone where the sockets and locks live: the runtime folder, else a
// folder of the program's own inside the temporary folder. Empty when neither is private.
QString DossierConversations();
// The socket of the current user's running copy: in the user's runtime folder, else in a folder
// of the program's own inside the temporary folder, made for the user alone. Empty when neither
// is private: every start then runs on its own.
QString NomServeurInstance();
// The socket of `service` (an upper-cased program name) for `sujet`, in the same folder; empty
// when the folder is not private.
QString NomServiceDDE(const QString& service, const QString& sujet);
// Sends the lines of one execute request to the service listening on `nom`. True only when a
// macro service greeted and acknowledged it.
bool ExecuteMacroDDE(const QString& nom, const QString& macro);

// Connects to the copy listening on `nom`, hands it `texte` (possibly empty) and hangs up. True
// only when the copy greeted and acknowledged as ours does.
bool EnvoieAInstance(const QString& nom, const QString& texte);
// True when a copy of ours listens on `nom`; it hears nothing of the question.
bool InstanceEnCours(const QString& nom);

// The listening side. Each connection brings one text, delivered once it is whole and
// acknowledged.
class ServeurInstance : public QObject {
    Q_OBJECT
public:
    explicit ServeurInstance(QObject* parent = nullptr) : ServeurInstance(ProtocoleInstance(), parent) {}
    ServeurInstance(const Tprotocole& protocole, QObject* parent);
    // Listens on `nom`, for the current user only. A socket left behind by a run that ended
    // without closing it (one that refuses connections) is cleared first; one that still answers
    // is left alone, and this copy keeps watch on it to take the name as soon as it is free, so
    // that the next starts hand over to this copy. False when not listening now.
    bool ecoute(const QString& nom);
    bool enEcoute() const { return serveur_.isListening(); }
    QString nom() const { return nom_; }

Q_SIGNALS:
    void texteRecu(const QString& texte);

private:
    enum class Tprise { prise, occupee, impossible };
    Tprise prendNom();
    void veille();
    void relaie();
    void nouvelleConnexion();

    Tprotocole protocole_;
    QLocalServer serveur_;
    QString nom_;
    QLocalSocket* veille_ = nullptr;
    bool relaisPrevu_ = false;
};

} // namespace plateforme
