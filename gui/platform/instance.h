#pragma once
// One running copy of the program per user: the first one listens on a local server named for
// the user, and a later start hands it a text over a local socket instead of opening windows.
#include <QLocalServer>
#include <QObject>
#include <QString>

namespace plateforme {

// The server name of the current user.
QString NomServeurInstance();

// Connects to the instance listening on `nom`, hands it `texte` (possibly empty) and hangs up.
// False when no instance answers.
bool EnvoieAInstance(const QString& nom, const QString& texte);
// True when an instance listens on `nom`; it hears nothing of the question.
bool InstanceEnCours(const QString& nom);

// The listening side. Each connection brings one text, delivered once the other side hung up.
class ServeurInstance : public QObject {
    Q_OBJECT
public:
    explicit ServeurInstance(QObject* parent = nullptr);
    // Listens on `nom`, for the current user only; a socket left behind by a crashed run is
    // cleared first. False when listening failed.
    bool ecoute(const QString& nom);
    QString nom() const { return serveur_.serverName(); }

Q_SIGNALS:
    void texteRecu(const QString& texte);

private:
    void nouvelleConnexion();
    QLocalServer serveur_;
};

} // namespace plateforme
