#pragma once
// The screen as the drawing code sees it.

namespace plateforme {

// Logical dots per inch of the primary screen, the resolution that sizes margins, markers and pen
// widths even while a graph is drawn for the printer; 96 when there is no screen.
int PixelsParPouceEcran();

} // namespace plateforme
