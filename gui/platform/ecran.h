#pragma once
// The screen as the drawing code sees it.

class QWidget;

namespace plateforme {

// Logical dots per inch of the primary screen, the resolution that sizes margins, markers and pen
// widths even while a graph is drawn for the printer; 96 when there is no screen.
int PixelsParPouceEcran();

// The dialog belongs to the window of `fenetre`: it shows above that window and goes with it.
void RattacheDialogue(QWidget& dialogue, QWidget* fenetre);
// Places a dialog about to show, at its final size, centred over the window of `fenetre` (the
// screen's centre without one) and wholly on that screen, title bar included.
void PlaceSurFenetre(QWidget& dialogue, const QWidget* fenetre);

} // namespace plateforme
