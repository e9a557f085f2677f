#pragma once
// Where the fit engine has its differential-equation models integrated.
#include "fit/modelisation.h"

// Integrates the differential models premier..dernier of the current page (of the second order
// when secondOrdre) together, on the interval of model premier: their values go to
// ValeurTheorique and, when derf and derivees are given, the derivatives of those values with
// respect to each fitted parameter go to the columns of derivees, which the caller has sized to
// NmesMax + 1 values and filled with zeros. The caller has loaded the page's constants and
// parameters and bound its variables. Raises EMathError when the models cannot be integrated.
void IntegreModelesDifferentiels(bool secondOrdre, const TMatriceFonction* derf, TmatriceDerivees* derivees,
                                 int premier, int dernier);
