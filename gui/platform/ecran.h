#pragma once
// The screen as the drawing code sees it.

class QRect;
class QWidget;

namespace plateforme {

// Logical dots per inch of the primary screen, the resolution that sizes margins, markers and pen
// widths even while a graph is drawn for the printer; 96 when there is no screen.
int PixelsParPouceEcran();

// The dialog belongs to the window of `fenetre`: it shows above that window and goes with it.
void RattacheDialogue(QWidget& dialogue, QWidget* fenetre);
// Gives a window the place a document kept for it (left, top, width, height): each brought within
// what a window can have, a size of at least one pixel, so that a damaged file can ask for
// nothing the window's geometry cannot hold.
void FixePlaceDocument(QWidget& fenetre, int gauche, int haut, int largeur, int hauteur);
// Places a dialog about to show, at its final size, centred over the window of `fenetre` (the
// screen's centre without one) and wholly on that screen, title bar included.
void PlaceSurFenetre(QWidget& dialogue, const QWidget* fenetre);
// Widens a window, a box sized by its text included, to hold its caption whole beside the title
// bar's icon and buttons.
void ElargitPourTitre(QWidget& fenetre);
// A message box gives itself its size again whenever its layout asks (a button polished once the
// box is up, for one), which undoes ElargitPourTitre. Called once the box has handled that request:
// widens it again and, should its size differ all the same, keeps the box around the middle of
// the frame it had before, `avant` (at its top-left corner with `gardeCoin`).
void GardeLargeurTitre(QWidget& boite, const QRect& avant, bool gardeCoin);

} // namespace plateforme
