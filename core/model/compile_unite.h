#pragma once
// The unit of an expression, computed over its tree.
//
// The unit of a node follows from the units of its operands: sums and comparisons demand one
// common unit, products and quotients combine units, powers and roots multiply or divide the
// exponents. An adaptable unit (a parameter whose unit is still open, a random value) takes the
// unit of the operand it is combined with. The first inconsistency raises EUniteError
// "Incorrect unit"; a quantity that takes the unit of its formula catches it and keeps its unit
// marked incorrect, from which the compiler reports the problem.
#include "util/uniteker.h"

class Tgrandeur;
struct Telement;

class TuniteCalc : public Tunite {
public:
    // Self := the unit of tree p; nothing for nil. Sub-trees are computed into fresh objects.
    void CalcUnite(const Telement* p);
    void CalcOperateur(const Telement& p);
    void CalcFonction(const Telement& p);
    void CalcFonctionGlb(const Telement& p);
    void CalcIf(const Telement& p);
    // Self := the unit of quantity g: its text read again, then its powers and flags.
    void CalcGrandeur(const Tgrandeur& g);

    // The quantity takes the unit of its formula: an initial value "x0" takes the unit of x, a
    // calculated quantity the unit computed over its tree. Never raises for a unit problem: the
    // unit is left with Correct false. Acts only on a quantity (a Tgrandeur, which derives from
    // this class); on any other unit it does nothing.
    void SetUnite();
};

// Pushes the known unit U of the value of tree p down the tree, fixing the units of the
// parameters it reaches. Raises EUniteError on an inconsistency.
void ImposeUnite(const Telement* p, const Tunite& U);
