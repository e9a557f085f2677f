#pragma once
// One running copy of the program per user: the running copy listens on a local socket in a
// folder of the user's alone, and a later start hands it a text over that socket instead of
// opening windows. The two ends greet and acknowledge each other, so that a start never hands
// its file to, nor gives way to, something that does not speak the program's own protocol.
#include <QLocalServer>
#include <QObject>
#include <QString>

class QLocalSocket;

namespace plateforme {

// The socket of the current user's running copy: in the user's runtime folder, else in a folder
// of the program's own inside the temporary folder, made for the user alone. Empty when neither
// is private: every start then runs on its own.
QString NomServeurInstance();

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
    explicit ServeurInstance(QObject* parent = nullptr);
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

    QLocalServer serveur_;
    QString nom_;
    QLocalSocket* veille_ = nullptr;
    bool relaisPrevu_ = false;
};

} // namespace plateforme
