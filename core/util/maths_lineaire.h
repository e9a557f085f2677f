#pragma once
// Small dense linear systems and complex numbers.
#include "util/maths_vecteur.h"

#include <limits>
#include <span>

// Augmented matrix of a system of at most five equations, indexed from 1: rows 1..n hold the
// equations, columns 1..n the coefficients and column n+1 the right-hand side.
using TligneSysteme = TtableauBorne<double, 1, 6>;
using TmatriceSysteme = TtableauBorne<TligneSysteme, 1, 5>;

// Solves the n unknowns (1..5) of m by Gauss elimination with row exchanges; unknown i
// (counted from 1) goes to solution[i - 1]. Raises EsystemeLineaireError "Linear system
// solution error" on a pivot of magnitude at most 1e-100, leaving solution untouched; also
// when n is out of range or solution has fewer than n elements.
void ResoudSysteme(TmatriceSysteme m, int n, std::span<double> solution);

struct Tcomplexe {
    double re;
    double im;
};

inline constexpr Tcomplexe complexeUn{1, 0};
inline constexpr Tcomplexe complexeJ{0, 1};
inline constexpr Tcomplexe complexeNaN{std::numeric_limits<double>::quiet_NaN(),
                                       std::numeric_limits<double>::quiet_NaN()};

// The result may be one of the operands.
void SommeComplexe(const Tcomplexe& a, const Tcomplexe& b, Tcomplexe& r);
void DifferenceComplexe(const Tcomplexe& a, const Tcomplexe& b, Tcomplexe& r);
void ProduitComplexe(const Tcomplexe& a, const Tcomplexe& b, Tcomplexe& r);
// A zero divisor gives non-finite parts.
void QuotientComplexe(const Tcomplexe& a, const Tcomplexe& b, Tcomplexe& r);
double ModuleComplexe(const Tcomplexe& z);
// Argument in radians in ]-pi, pi]; NaN for zero and for NaN parts.
double ArgumentComplexe(const Tcomplexe& z);
void ComplexePolaire(Tcomplexe& r, double module, double argument);
// Principal square root.
void RacineComplexe(const Tcomplexe& z, Tcomplexe& r);
// z to the power n, which must be an integer (within 1e-6): otherwise raises EComplexe
// "Non-integer power".
void PuissanceComplexe(const Tcomplexe& z, const Tcomplexe& n, Tcomplexe& r);
void ExpComplexe(const Tcomplexe& z, Tcomplexe& r);
