#pragma once
// Strict conversions shared by the readers of numbers, durations, dates and angles.
#include <QString>
#include <QStringView>

namespace nombres_interne {

// The locale's text-to-number conversion: surrounding blanks, an optional sign, digits with at
// most one `separateur`, an optional signed exponent; nothing else. False when the text is not
// a number or too large for a double (a value too small becomes zero); tropGrand, when given,
// tells the second case from the first.
bool LitReelLocale(QStringView texte, QChar separateur, double& x, bool* tropGrand = nullptr);

// TexteNombreVersReel, telling a number too large for a double (tropGrand) from a misspelled one.
bool LitNombrePrefixe(QString s, double& x, bool* tropGrand);

// The same, raising EConversionError.
double ReelLocaleStrict(const QString& texte);

// An integer: surrounding blanks, an optional sign and decimal digits within the 32-bit range;
// raises EConversionError otherwise.
int EntierStrict(const QString& texte);

inline bool EstChiffre(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Superscript signs ⁺ and ⁻.
inline constexpr char16_t exposantPlus = u'\u207A';
inline constexpr char16_t exposantMoins = u'\u207B';

} // namespace nombres_interne
