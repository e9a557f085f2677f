// The integration of differential-equation models for the fit engine.
#include "fit/ajustement_differentiel.h"

#include "fit/equadiff.h"

void IntegreModelesDifferentiels(bool secondOrdre, const TMatriceFonction* derf, TmatriceDerivees* derivees,
                                 int premier, int dernier)
{
    // Both pointers must be given: if either is null, the call silently falls back to integrating
    // values alone, in either order.
    const bool sensibilites = derf != nullptr && derivees != nullptr;
    if (secondOrdre) {
        if (sensibilites)
            IntegreEquaDiff2Sensibilite(*derf, *derivees, premier, dernier);
        else
            IntegreEquaDiff2(premier, dernier);
    } else if (sensibilites) {
        // Dereferencing is sound here because sensibilites implies both pointers are non-null.
        IntegreEquaDiff1Sensibilite(*derf, *derivees, premier, dernier);
    } else {
        // A derivees given without derf isn't passed on.
        IntegreEquaDiff1(premier, dernier);
    }
}
