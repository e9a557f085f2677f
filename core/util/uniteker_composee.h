#pragma once
// Units of results written with the texts of the units they come from: the integral of a
// voltage over seconds is in V⋅s, the derivative of a pH against millilitres in mL⁻¹.
#include <initializer_list>
#include <utility>

class Tunite;

// Gives resultat, whose exponents are those of the product of the factors each to its power
// (±1, ±2), the text written from the factors' own texts: "V⋅s", "mL⁻¹", "V/s²". A factor
// without a text and without a dimension adds nothing. False, and resultat unchanged, where
// the texts do not combine plainly (a quotient under a quotient, the same text above and below,
// a text that does not read back to the unit computed, values held in SI).
bool UniteDesTextes(Tunite& resultat, std::initializer_list<std::pair<const Tunite*, int>> facteurs);
