#pragma once
// Conversions between two units of the same kind of quantity.
class Tunite;

// The factor and offset that take a value written in unit de to the unit cible (value in
// cible = facteur × value + decalage): prefixes, hours, minutes, days, years, astronomical units,
// angles and degrees Celsius. False when the two units do not measure the same kind of quantity;
// a text that cannot be read converts only to the same text.
bool ConversionUnite(const Tunite& de, const Tunite& cible, double& facteur, double& decalage);
