#pragma once
// Character classes, names and helpers shared by the reading, the algebra and the display of units.
#include "util/uniteker.h"

#include <QChar>
#include <QString>
#include <QStringView>

namespace uniteker_interne {

// Characters above 255 belong to a class only when they are named.
inline constexpr char16_t microLatin = u'\u00B5';
inline constexpr char16_t microGrec = u'\u03BC';
inline constexpr char16_t omega = u'\u03A9';
inline constexpr char16_t degre = u'\u00B0';
inline constexpr char16_t angstrom = u'\u00C5';
inline constexpr char16_t pointMultiplie = u'\u22C5';
inline constexpr char16_t exposantPlus = u'\u207A';
inline constexpr char16_t exposantMoins = u'\u207B';

// SI prefix letters that may stand before a unit name; false when c is none.
bool estPrefixe(QChar c);
// Power of ten of a prefix letter (0 for any other character).
int puissancePrefixe(QChar c);
// First letters of the unit names: a prefix letter counts only when one of these follows.
bool estInitiale(QChar c);
// "A".."Z" and "a".."z" only.
inline bool estLettre(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}
inline bool estSeparateur(QChar c)
{
    const char16_t u = c.unicode();
    return u == '.' || u == '*' || u == ' ' || u == pointMultiplie;
}
// Value of a superscript digit, -1 for any other character.
int valeurExposant(QChar c);
QChar chiffreEnExposant(int chiffre);

// 10^p, the factor to SI of a power of ten.
double coeffPuissance(int p);
// The exponents and powers of a unit are signed 8-bit numbers.
inline bool dansPlage(int v)
{
    return v >= -128 && v <= 127;
}

// Names of the SI base units in dimension order, of the part units in part order, and of the
// dimensionless kinds in TuniteSansDim order.
extern const QString nomsBase[7];
extern const QString nomsPart[7];
extern const QString nomsSansDim[7];

// Kinds that survive products: degree, radian, decibel and turn.
inline bool estPorte(TuniteSansDim k)
{
    return k == tuDegre || k == tuRadian || k == tuDecibel || k == tuTour;
}

// The first table unit whose symbol is s: table 1, then table 2; null when none.
const Tunite* chercheSymbole(QStringView s);

} // namespace uniteker_interne
