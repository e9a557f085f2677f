#pragma once
// The frame of reference the user sets on the frames of a video (an origin, two perpendicular
// axes, a scale segment) and the geometry of what is drawn over them: where the axes end, their
// arrowheads, the turn of the scale's text, and the square magnifier. All in shown pixels, y
// downwards; angles in radians measured like the screen's y (clockwise on the screen).
#include <QPointF>
#include <QRect>

// The angle of p seen from o, on the whole circle.
double AngleVu(QPointF o, QPointF p);

// Which axis line a press at p lies on (at least 100 pixels from the origin o, within 0.02 rad of
// the axis): 1 the x axis, 2 the y axis, 0 none. The y axis lies at angleX + signeY π/2.
int AxeSousPoint(QPointF o, QPointF p, double angleX, int signeY);

// The axes kept perpendicular after one end or the origin moved, each end keeping its (rounded)
// distance to the origin.
QPointF AxeYSuitX(QPointF o, QPointF axeX, QPointF axeY, int signeY);
QPointF AxeXSuitY(QPointF o, QPointF axeX, QPointF axeY, int signeY);
void AxesSuiventOrigine(QPointF o, double angleX, int signeY, QPointF& axeX, QPointF& axeY);
// Both axis ends at distance d from the origin, the x axis at angleX.
void PlaceAxes(QPointF o, double angleX, int signeY, double d, QPointF& axeX, QPointF& axeY);

// The distance from o along direction a to the edge of a largeur × hauteur picture, rounded;
// a crossing at infinity or beyond the picture's side counts as the smaller side.
int LongueurAxe(QPointF o, double a, int largeur, int hauteur);

// An axis drawn from o in direction a: its end at 0.95 of the way to the picture's edge, and the
// two other corners of its arrowhead (h: the arrowhead's length).
struct TflecheAxe {
    QPoint fin;
    QPoint a;
    QPoint b;
};
TflecheAxe FlecheAxe(QPointF o, double a, int largeur, int hauteur, int h);

// The turn of the scale's text, in degrees counter-clockwise, never upside down (−90 to 90).
int AngleTexteEchelle(QPointF e1, QPointF e2);

// The square magnifier at magnification z centred on (x, y) of a picture largeur × hauteur shown in
// a panel `hauteurPanneau` high: its side, the part of the picture it shows (cut at the picture's
// edges) and where that part goes in it (z pixels per picture pixel).
struct TgeometrieLoupe {
    int cote = 0;
    QRect source;
    QRect destination;
};
TgeometrieLoupe GeometrieLoupe(int x, int y, int hauteurPanneau, int z, int largeur, int hauteur);
