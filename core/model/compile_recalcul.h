#pragma once
// Page recalculation: loading a page's constants and parameters into the quantities, computing
// every calculated quantity of a page in order, the abscissa of simulated pages, the
// recalculation of every page and the values of a page's parameters.
//
// A recalculation leaves the page it worked on bound to the quantities; callers that work on
// another page bind that one again afterwards. No bad expression interrupts a recalculation: a
// failure gives NaN where it happened and its message stays in texteErreurCalcul.
#include "model/compile_types.h"

class Tpage;

// Loads the page's constants and fitted parameters into the quantities (isModele: fitted
// parameters fitted through their inverse are loaded as that inverse), with "iPage", "Npoints"
// and, in a simulation, "Δt"; empties texteErreurCalcul.
void AffecteConstParam(Tpage& page, bool isModele);

// Recomputes every calculated quantity of the page in table order, the recurrences and the
// differential equations, then the uncertainties of every quantity.
void RecalculP(Tpage& page);

// The page RecalculP is working on, null outside it: a summary over the pages loads each page in
// turn and then this one again, not the page shown.
extern Tpage* pageRecalculee;

// Computes quantity index on the page; with lisse, into its own smoothed column and from the
// smoothed columns of the others.
void calcColonneP(Tpage& page, TcodeGrandeur index, bool lisse);

// One quantity in the order of a recalculation: data and undefined quantities are left alone, a
// text Variable numbers its rows, a quantity solved by a system is left to the system.
void CalculGrandeurRecalcul(Tpage& page, TcodeGrandeur index);

// Step of the simulated abscissa; 1 outside a simulation. In a simulation it also brings the row
// count to 8..2^20 and fixes the ends of a logarithmic or too narrow range.
double LitDeltaSimulation(Tpage& page);
inline double DeltaSimulation(Tpage& page)
{
    return LitDeltaSimulation(page);
}

// Copies the per-page values of the constants and fitted parameters into the quantities,
// recalculates every page and binds the current page.
void RecalculGeneral();
// Recomputes the Fourier-based columns of every page.
void RecalculFourier();

// Quantity i as a parameter of the page: a user quantity's page value, a fitted parameter's page
// value (slots 111..120), a global parameter's current value (101..110); NaN otherwise.
double ValeurParametre(const Tpage& page, TcodeGrandeur i);
// Its uncertainty.
double PrecisionParametre(const Tpage& page, TcodeGrandeur i);
