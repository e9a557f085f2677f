#pragma once
// The program's message boxes, help pages, documents and folder chooser: what core reaches the
// user through once the window system is up.
#include "util/tavutil_messages.h"

#include <QPoint>

namespace plateforme {

// Boxes centred on the screen. Help opens the box's help topic and leaves the box up; the error
// box shows Help only for a topic other than 0, the Yes/No box always.
class MessagesFenetres : public TinterfaceUtilisateur {
public:
    void erreur(const QString& message, int aide) override;
    bool question(const QString& texte, int aide, bool curseurNormal) override;
    bool questionNonParDefaut(const QString& texte, int aide) override;
    void message(const QString& texte) override;
    // A modal dialog is up.
    bool dialogueEnCours() const override;
    // A local file or a web address, with the desktop's viewer.
    bool ouvreDocument(const QString& chemin) override;
    bool choisitRepertoire(QString& dossier) override;
};

// The plain box with OK, its top-left corner at the screen point `coin` (kept on the screen), for a
// box that must leave the window's work in sight. Another installed interface gets it as any message.
void MessageEn(const QString& texte, QPoint coin);

// At start, once the application object exists: the boxes above become the way core reaches the
// user, long loops let pending events run, and the picture windows take the screen's scale.
void InstalleMessages();

} // namespace plateforme
