#pragma once
// Integration of the differential-equation models y' = F and y'' = F along quantity 0 by the
// classical fixed-step fourth-order Runge-Kutta method.
//
// The fit integrators work on the current page, at the rows of the interval of model premier:
// models premier..dernier are integrated together, their values going to ValeurTheorique (and,
// second order, y' to the smoothed column of the y' quantity). With sensitivities they also
// integrate, for each fitted parameter k, dy/dp_k from the sensitivity trees of derf into the
// columns of derivees. The caller has loaded the page's constants and parameters, bound its
// variables (raw values), sized and zeroed the columns of derivees.
//
// The simulation integrators draw the curve of the models of page p (whose constants and
// parameters the caller has loaded and whose variables it has bound) on an even grid of NmesMax
// points across mini..maxi, forward then backward from the abscissa of row ligne.
//
// A right-hand side that cannot be evaluated gives NaN, which the following steps carry without
// an error. Any exception met while integrating leaves NaN where nothing was computed and is
// raised again as EMathError with its message.
#include "fit/modelisation.h"

#include <array>

// The experimental inputs of the models integrated last: the Variables their right-hand sides
// refer to, in table order.
inline constexpr int NbreMaxEntreesEquaDiff = NbreMaxGrandeurs;
extern std::array<TcodeGrandeur, NbreMaxEntreesEquaDiff> entreesEquaDiff;
extern int NbreEntreesEquaDiff;

// Rebuilds the list of inputs from the models premier..dernier.
void ListeEntreesEquaDiff(TCodeIntervalle premier, TCodeIntervalle dernier);
// Quantity 0 takes the abscissa x; each other listed input takes its stored value on the page at
// the row whose abscissa is nearest to x, as if the abscissas were evenly spaced (one division,
// no search; halves go to the even row).
void AffecteEntreesEquaDiff(double x, TCodePage page);
// The sub-steps per row interval of the second-order fit integrators (1 to 10, so that the N
// fine steps never exceed NmesMax). Raises EMathError for an interval of a single row.
void NbrePasEquaDiff(int Debut, int Fin, int NmesMax, int& N, int& nsub);

// First order, one step per row interval, cut in halves where two half steps disagree with it
// (an interval too long for the model's rate).
void IntegreEquaDiff1(TCodeIntervalle premier, TCodeIntervalle dernier);
void IntegreEquaDiff1Sensibilite(const TMatriceFonction& derf, TmatriceDerivees& derivees,
                                 TCodeIntervalle premier, TCodeIntervalle dernier);
// Second order, nsub steps per row interval; raises EMathError for an interval of a single row.
void IntegreEquaDiff2(TCodeIntervalle premier, TCodeIntervalle dernier);
void IntegreEquaDiff2Sensibilite(const TMatriceFonction& derf, TmatriceDerivees& derivees,
                                 TCodeIntervalle premier, TCodeIntervalle dernier);

// X, Y[m] (and Yp[m]) are set to NmesMax + 1 values; points 0..NmesMax-1 are the curve. Raises
// EMathError, the vectors holding NaN, when the initial abscissa is not a number or lies above
// maxi, or when maxi is not above mini.
void IntegreEquaDiff1Simulation(TCodePage p, int ligne, double mini, double maxi, TVecteur& X,
                                TvecteurExtrapole& Y, TCodeIntervalle premier, TCodeIntervalle dernier);
void IntegreEquaDiff2Simulation(TCodePage p, int ligne, double mini, double maxi, TVecteur& X,
                                TvecteurExtrapole& Y, TvecteurExtrapole& Yp, TCodeIntervalle premier,
                                TCodeIntervalle dernier);
