#pragma once
// Helpers shared by the evaluator and the column functions; not for other units.
#include "model/compile_types.h"
#include "util/nan.h"

#include <QString>
#include <cstdint>
#include <exception>
#include <limits>

namespace evaluation {

using ::NaN;

// n := x rounded to the nearest integer, ties to even; false when x is NaN, infinite or outside
// the range of int.
bool ArrondiEntier(double x, int& n);

// x rounded to the nearest 64-bit integer, ties to even; a value beyond that range (NaN
// included) gives the most negative 64-bit integer, as the processor's conversion does.
std::int64_t Arrondi64(double x);

// The row index "i" rounded, or -1 when it is not a usable row number.
int LigneCourante();

// The factor the row loader applies to the column of g: its SI coefficient while the SI option
// is on and its unit has a power of ten, else 1. A value read straight from a column is put in
// the units the loaded rows have by this factor.
double FacteurSI(const Tgrandeur* g);

// An operator of two real operands, NaN when either is NaN or infinite.
double OperationReelle(char16_t op, double L, double R);

// Raises the error of a tree that lacks a node the evaluation needs.
[[noreturn]] void ErreurArbre();

// The message of the exception being handled, for texteErreurCalcul.
QString MessageException(const std::exception_ptr& e);

// Loads row 0 again when it goes out of scope, whether the computation ended or raised.
class RetourLigneZero {
public:
    RetourLigneZero() = default;
    ~RetourLigneZero();
    RetourLigneZero(const RetourLigneZero&) = delete;
    RetourLigneZero& operator=(const RetourLigneZero&) = delete;
};

// ---- Pieces of the column functions

// The search mode of a POS node (none 0, UP 1, DOWN 2, MINI 3, MAXI 4). The compiler leaves it
// in valeurGlb, which the result then takes over: it is kept in valeurInitDer, which POS uses
// for nothing else, as the mode plus one.
int ModePosition(Telement* p);
// Page-wide values over the rows of a Variable: POS, RMS, RMSALL, FREQ, PHASE, AREA.
void SignalSurLignes(Telement* p);
// The same functions over the pages, for a quantity with one value per page.
void SignalSurPages(Telement* p);
// SOLVE at the current row.
double ResoudEquation(Telement* p);
// INTG between two bounds, and INTGD.
double ValeurIntegraleDefinie(Telement* p);
double ValeurIntegraleMuette(Telement* p);

} // namespace evaluation
