#pragma once
// Symbolic derivatives of expression trees, and the sensitivities of differential-equation and
// implicit models to their parameters.
//
// A derivative is a new tree built with the simplifying builders, so that the factors 0 and 1
// vanish and the derivative of a·x + b with respect to a is the reference to x alone. The
// derivative tree may divide by zero or take roots of negative numbers at some rows; its
// evaluation then gives NaN or an infinity.
#include "model/compile_types.h"

// The derivative of tree p with respect to quantity x; nil for nil. A node without a derivative
// (INT, most column functions) gives 0.
Pelement DeriveeElement(const Telement* p, Tgrandeur* x);

// g(u), the derivative of the built-in `code` with respect to its operand u, for the chain rule
// u'·g(u); in degree mode it carries the factor of the angle unit. Nil for a built-in without a
// derivative. `oppose` gives -1; `entier`, `fractionnaire` and `SexaToDeci` give 1.
Pelement DeriveeFonctionMath(TCodeFonction code, const Telement* u);

// For a first-order model y' = F: p := EquaDiff1(dFdy·S(k) + p), S(k) being parameter k of the
// pool ParamDiff1. dFdy is copied; p becomes part of the new tree.
void SensibiliteEquaDiff1(const Telement* dFdy, Pelement& p, TCodeParam k);
// For a second-order model y'' = F: p := EquaDiff2(dFdy·S(k) + dFdyp·S'(k) + p), S'(k) being
// parameter k of the pool ParamDiff2.
void SensibiliteEquaDiff2(const Telement* dFdy, const Telement* dFdyp, Pelement& p, TCodeParam k);
// For an implicit model F(x, y) = 0: p := -(p / dFdy), p holding dF/dparameter on entry.
void SensibiliteImplicite(const Telement* dFdy, Pelement& p);
