#pragma once
// Evaluation of expression trees for the row and page loaded into the quantities.
//
// The caller binds a page (Tpage::AffecteVariableP), loads its constants and a row, then
// evaluates. Evaluation reads the current values of the quantities and, for indexed
// references, the columns and per-page values of the pages; it writes nothing in the document
// besides the page-wide values the column functions keep in their nodes. A page is recalculated
// row by row through here, so the walk allocates nothing.
#include "model/compile_types.h"
#include "util/maths_lineaire.h"

// The value of a tree at the current row. Never raises for a bad value: any failure inside the
// tree gives NaN. A nil tree raises EMathError "Function not initialized".
double EvalueElement(Telement* p);
inline double EvalueElement(const Pelement& p)
{
    return EvalueElement(p.get());
}

// The recursive evaluation behind EvalueElement; exceptions pass through, so that a failure in
// one row of a column function's operand makes the whole enclosing evaluation NaN.
double ValeurElement(Telement* p);

// The complex value of a tree (the transfer functions of the frequency filters, evaluated bin by
// bin). Exceptions pass through.
void ValeurElementComplexe(Telement* p, Tcomplexe& z);

// Loads row index of the bound page into the current values of the Variables and of the row
// index "i". The row must lie in 0 .. NbrePointsCourant - 1.
void AffecteLigne(int index);
// Loads spectrum row index: amplitudes for the Variables that have a spectrum, with the
// frequency "f" and the row index "i".
void AffecteLigneFFT(int index);

// x brought into the half-open turn around 0 (360 in degrees, 2π in radians).
double RameneAngle(double x);

// Degree and window of the derivative column functions: the node's optional operands when they
// are usable, else the program's settings.
void ParametresDerivee(Telement* p, int& degre, int& nbrePoints);

// Recomputes one row of a page: the calculated Variables evaluated in slot order, with their
// uncertainties, and the uncertainties of the experimental ones; the page is then marked as
// modified. The page's constants are loaded and the page bound (raw columns) first.
void calculLigne(Tpage& page, int numeroLigne);
