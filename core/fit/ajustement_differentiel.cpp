// The integration of differential-equation models for the fit engine.
#include "fit/ajustement_differentiel.h"

#include "util/erreurs.h"

void IntegreModelesDifferentiels(bool, const TMatriceFonction*, TmatriceDerivees*, int, int)
{
    // No integrator of differential equations is available to the fit yet.
    throw EMathError(QStringLiteral("Differential equations cannot be fitted yet"));
}
