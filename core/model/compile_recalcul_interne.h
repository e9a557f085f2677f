#pragma once
// Small helpers shared by the page recalculation routines: evaluation that keeps the message of
// a failure, safe rounding of operand values, the columns of the bound page.
#include "model/compile_types.h"
#include "util/maths_vecteur.h"
#include "util/nan.h"

#include <QString>
#include <exception>
#include <limits>

class Tgrandeur;
class Tpage;

namespace recalcul {

using ::NaN;

// The message of the exception being handled.
QString MessageException(std::exception_ptr e);

// The value of a tree at the current row; a failure gives NaN and leaves its message in
// texteErreurCalcul.
double Evalue(Telement* p);
// The same, telling the caller whether the evaluation raised.
double Evalue(Telement* p, bool& echec);

// x rounded to the nearest integer (ties to even); false for NaN, infinities and values beyond
// the range of int.
bool Arrondi(double x, int& n);
// The rounded value of an optional operand; false when it is absent or unusable.
bool ArrondiOperande(Telement* p, int& n);

// The column of slot 0 (the abscissa of the document) of the bound page; nil when there is none.
TVecteur* ColonneAbscisse();

// Loads the constants and parameters of the page into the quantities as AffecteConstParam does,
// with the step last computed, keeping texteErreurCalcul.
void ChargeConstParamPage(Tpage& page);

// g is bound to its own smoothed copy on the page rather than to its values.
bool ColonneLissee(const Tpage& page, const Tgrandeur& g);

// Fills rows debut..fin-1 of v, cut to its length.
void Remplit(TVecteur& v, int debut, int fin, double valeur);

} // namespace recalcul
