#pragma once
// Expressions written back as text: a fitted model shown with the values of its parameters in
// place of their names, as the graph's annotation reads it, and the same model as a pgfmath
// expression of x for the TikZ/pgfplots export.
#include "model/compile_types.h"

#include <QString>

// The current value of g with as many significant digits as its current uncertainty justifies
// (7 when the uncertainty tells nothing), in engineering notation. isLatex: point as decimal
// separator and "*10^(e)"; otherwise the user's separator and "·10" with a superscript exponent.
QString ValeurNum(const Tgrandeur& g, bool isLatex);

// Plain text of a tree; fitted parameters are written as their values.
QString TexteElement(const Telement* p);
// Plain text of a column-function node; empty for the functions that have no plain form.
QString TexteFonctionGlb(const Telement* p);

// The modelled quantity's name, "=" and the text of the model.
QString expressionNumerique(const Tmodele& modele);
// The model as a pgfmath expression of x, exposantX appended to every x; empty when the model
// uses anything pgfmath cannot be given (another quantity, a column function...).
QString expressionLatex(const Tmodele& modele, const QString& exposantX);
