#pragma once
// Derivatives, extrema and areas of sampled curves.
//
// Derivatives come from a least-squares polynomial of low degree (1 affine, 2 parabolic,
// 3 cubic) fitted to a window of rows around each row. Failures (too few rows, missing
// values, singular systems) give NaN results; nothing here throws.
#include "util/maths_vecteur.h"

// First derivative dy/dx of the whole column, rows 0..nbre-1, by a polynomial of degree
// degre sliding over nbrePoints rows. The window shrinks for short columns (never below 3
// rows); an even window is widened by one row. The first and last half-windows get a value
// only when deriveeAuxBords is set. A window holding a missing value gives NaN.
void DeriveeVecteur(const TVecteur& x, const TVecteur& y, int nbre, TVecteur& derivee, int degre,
                    int nbrePoints);
// Second derivative of the whole column: degree at least 2, window at least 5 rows and all NaN
// when the column is shorter; the edge rows always get the first and last polynomials' values.
void DeriveeSecondeVecteur(const TVecteur& x, const TVecteur& y, int nbre, TVecteur& d2, int degre,
                           int nbrePoints);

// First derivative at one row, from the nbrePoints + 1 rows around it (rows with a missing
// value are skipped). NaN when the row itself is missing or the fit fails.
double DeriveePoint(const TVecteur& x, const TVecteur& y, int index, int nbre, int degre, int nbrePoints);
// Second derivative at one row, with the same window and a degree of at least 2.
double DeriveeSecondePoint(const TVecteur& x, const TVecteur& y, int index, int nbre, int degre,
                           int nbrePoints);

// The parabola fitted to the rows index-h..index+h (h = nbrePoints div 2), sampled in 41
// points from x[index-h] (point 0) through x[index] (point 20) to x[index+h] (point 40):
// abscissae in xp, ordinates in yp, slopes in pente. The three vectors get 42 elements.
void ParaboleLocale(const TVecteur& x, const TVecteur& y, int nbrePoints, int index, TVecteur& xp,
                    TVecteur& yp, TVecteur& pente);
// Slope at xt of the parabola through rows index-1, index and index+1.
double PenteParabole(const TVecteur& x, const TVecteur& y, int index, double xt);

// Uncertainty of the slope of each row from the uncertainties ux and uy of the two
// neighbouring rows, divided by the square root of the derivative window n. Nothing happens
// below 3 rows.
void IncertitudeDerivee(const TVecteur& x, const TVecteur& y, const TVecteur& ux, const TVecteur& uy,
                        int nbre, TVecteur& u, int n);

// The maxima (or minima) of y against x: zeros of the derivative (default window and
// degree), located by linear interpolation. xe and ye get nbre elements, the first nbreExt
// of which are the extrema.
void ChercheExtremums(const TVecteur& x, const TVecteur& y, int nbre, bool maxima, int& nbreExt, TVecteur& xe,
                      TVecteur& ye);

// Signed area enclosed by a closed curve; when the curve goes round more than once only the
// first turn counts. Counter-clockwise travel in x-right, y-up axes gives a negative area.
double AireCourbeFermee(const TVecteur& x, const TVecteur& y, int nbre);

// Characteristic values of a curve, rows 0..last. A value that cannot be found is NaN.
struct TproprietesCourbe {
    double valeurMin = 0; // smallest and largest defined ordinate
    double valeurMax = 0;
    double valeurMoy = 0; // mean over one period; the mid-range when no period is found
    double valeurEff = 0; // root mean square over one period
    double periode = 0;   // in units of x
};
// The ordinates from the first defined one are scanned for the first crossing of the mid-range
// level and the next one in the same direction, each placed by linear interpolation between the
// two rows around it (wiggles within a twentieth of the range about the level are no crossings);
// the period is the distance between them, the RMS value and the mean are taken over the rows in
// between. Fewer than 16 rows, no second crossing in the same direction, or a missing value
// before it leave the period, the RMS value and the period mean undefined.
TproprietesCourbe CalculProprietes(const TVecteur& x, const TVecteur& y, int last);
