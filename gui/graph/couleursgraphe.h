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

// The lighter companion of c (minor grid lines, histogram fills): a fixed one for the standard
// colours, else each component raised by 64 (255 from 191 up), a desktop colour resolved first.
TColor CouleurClaire(TColor c);

// False colour of x on the scale 0..1 (clamped; a missing x counts as 0): blue, cyan, green,
// yellow, red, with linear blends between.
TColor CouleurDegrade(double x);
