#pragma once
// The program's own mouse cursors, registered once by the main frame and chosen by number in the
// graph windows.
#include <QCursor>
#include <QString>

namespace plateforme {

// Numbers of the cursors.
enum : int {
    crLettre = 1,
    crGomme,
    crPencil,
    crZoom,
    crCible,
    crCibleMove,
    crOrigine,
    crRectangle,
    crOrigineTemps,
    nbreCurseurs = crOrigineTemps
};

// Draws the nine cursors into the table.
void EnregistreCurseurs();
// Cursor `numero` (1..9); the arrow for any other number or before EnregistreCurseurs.
QCursor CurseurEcran(int numero);
// The name of cursor `numero` ("LETTRE", "GOMME"...); empty for any other number.
QString NomCurseur(int numero);

} // namespace plateforme
