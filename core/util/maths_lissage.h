#pragma once
// Smoothing, resampling, splines and period detection of sampled columns.
#include "util/maths_vecteur.h"

#include <span>

// First-order recursive smoothing of rows 0..nbre-1 with a time constant of ordre rows
// (1..32). ys is given at least the length of y. A missing value stays missing onwards.
void LissageExponentiel(const TVecteur& y, TVecteur& ys, int ordre, int nbre);
// Centred moving average over 2.demiLargeur + 1 rows (demiLargeur 1..32), the window being
// cut at both ends of the column. ys is given at least the length of y. A row whose window
// holds a missing value is missing.
void MoyenneGlissanteCentree(const TVecteur& y, TVecteur& ys, int demiLargeur, int nbre);

// Band-limited oversampling of evenly spaced points by an integer factor (2..15, lowered so
// that the result keeps at most 4096 points). xs and ys start as copies of x and y; with
// fewer than 15 points they stay so. nbre becomes the number of points of the result.
void SurechantillonneSinc(const TVecteur& x, const TVecteur& y, int facteur, int& nbre, TVecteur& xs,
                          TVecteur& ys);
// nbre points evenly spaced from x[debut] to x[fin] (x increasing), linearly interpolated,
// plus one point extrapolated one step beyond x[fin]; xr and yr grow to nbre + 1 elements
// when shorter. The result is the abscissa of that last point; NaN when nothing can be done
// (fewer than two points asked, or debut..fin not a range of rows of x and y).
double ReechantillonneLineaire(const TVecteur& x, const TVecteur& y, int debut, int fin, int nbre,
                               TVecteur& xr, TVecteur& yr);

// The B-spline curve of order ordre (3..7) whose control points are the nbre points (x, y),
// uniform and clamped, drawn in 1025 points from the first control point to the last. xs and
// ys start as copies of x and y, which they stay unless ordre < nbre < 512; nbre becomes 1025
// when the curve is drawn.
void CourbeBSpline(const TVecteur& x, const TVecteur& y, int ordre, int& nbre, TVecteur& xs, TVecteur& ys);

// Akima spline through the knots (xn, yn), evaluated at the increasing abscissae x[0..nbre-1]
// into y. Values are given only from xn[2] up to, not including, xn[nbreNoeuds-3] (xn[3]
// with five knots); other abscissae get NaN. With fewer than five knots y is left unchanged.
void InterpoleAkima(const TVecteur& x, int nbre, const TVecteur& xn, const TVecteur& yn, int nbreNoeuds,
                    TVecteur& y);
// Slope at t of the parabola through (x0, y0), (x1, y1) and (x2, y2).
double PenteParaboleTroisPoints(double t, double x0, double x1, double x2, double y0, double y1, double y2);

// First and last row of one whole period of a periodic signal, starting at its first crossing
// of the mid level. Below 10 rows the whole signal is taken.
void CherchePeriode(std::span<const double> y, int nbre, int& debut, int& fin);
