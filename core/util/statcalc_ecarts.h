#pragma once
// The residual statistics of a fit whose rows lie whole in their columns, the residuals taken as
// the first sums read them: a long fit then reads its rows once for both.
#include "util/statcalc.h"

// stat.Calcul(abscisses) with stat.Residus[j] := y[j] - modele[j] for j < stat.Nbre() first; with
// y null, the residuals stat holds.
void CalculStatistiqueEcarts(TcalculStatistiqueResidu& stat, const double* y, const double* modele,
                             const double* abscisses);
