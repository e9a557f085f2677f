#pragma once
// Colours of the settings and documents (TColor: red in the low byte) on the screen. A colour
// whose high byte is 0xFF names a role of the desktop (window background, highlight, tooltip
// background...) by its index; it takes the colour the application palette gives that role.
#include "util/tavutil_couleurs.h"

class QColor;

namespace plateforme {

// The RGB value of a colour: a desktop role resolved, any other colour unchanged but for its
// high byte.
TColor CouleurRGB(TColor c);
QColor VersQColor(TColor c);

} // namespace plateforme
