#pragma once
// Flags set around a drawing of a graph on another output than its window (printer, image
// file), which the drawing reads to adapt its fonts, pens and colours.

extern bool impressionEnCours; // a graph is being drawn on the printer
extern bool impressionMono;    // it is drawn in black and white
extern bool imageEnCours;      // it is drawn into an image
extern int facteurDecalage;    // multiplier of the curves' pixel offsets
