#pragma once
// Colours the graph kernel derives from the settings.
#include "util/tavutil_couleurs.h"

// Number of page entries in the curve tables: page p uses entry p mod 13.
inline constexpr int nbreCouleursPage = 13;
// Entry of the curve tables for page a.
int IndexCouleurPage(int a);

// The default colour of the curves of page a: black while printing in black and white. A table
// entry left at the window-background colour would vanish on the graph: it becomes, in the table
// itself, the active-caption colour.
TColor CouleurPageDefaut(int a);
