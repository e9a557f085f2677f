#pragma once
// Flags set around a drawing of a graph on another output than its window (printer, image
// file), which the drawing reads to adapt its fonts, pens and colours; the size of the images
// of graphs; the last sound made from a curve.
#include <QString>

extern bool impressionEnCours; // a graph is being drawn on the printer
extern bool impressionMono;    // it is drawn in black and white
extern bool imageEnCours;      // it is drawn into an image
extern int facteurDecalage;    // multiplier of the curves' pixel offsets

// An image of a graph, in a file or on the clipboard, 24 bits per pixel.
inline constexpr int largeurImageGraphe = 800;
inline constexpr int hauteurImageGraphe = 450;

extern QString nomFichierSon; // full name of the last sound file made from a curve
extern int frequenceSon;      // its sample rate
