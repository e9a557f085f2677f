#pragma once
// Helpers shared by the files that draw the special plot modes of curves.
#include "graph/graphetav.h"

class Tpage;

// Text alignment of the labels written at points: centred on the point, standing on its baseline.
inline constexpr int alignCentreLigneBase = 6 + 24;

// The values a curve reads; an empty vector for none.
const TVecteur& ValeursCourbe(const TVecteurPartage& v);
// The last point, within finC, that has values on both axes; below DebutC when none.
int DernierPointCourbe(const TCourbe& c);
// The document page the curve belongs to; none for a curve of no page.
Tpage* PageCourbe(const TCourbe& c);
// Pixel of scale value s on world w, held inside the world's pixel band; pixelInvalide when s is
// not a number.
int PixelDansBande(const Tmonde& w, double s);
// Pixel of a physical point on world m, each coordinate held inside its world's band.
void PixelBorne(const TgrapheTav& g, double x, double y, TindiceMonde m, int& xi, int& yi);
// Level 0..1 of a sonogram cell of that amplitude: the amplitude itself, or over the last
// nbreDecadesDB decades in decibel mode; 0 for anything below.
double NiveauSonagramme(double amplitude);
