/*
 * Builds text from numbers and strings without consulting the locale. Format scans the pattern
 * once from left to right, takes one argument for each placeholder and passes floating-point
 * values to a routine for fixed, scientific or general notation. The last two start from the same
 * rounded digits and decimal exponent, and differ in how they lay them out. Widths are applied
 * last, to the finished text. No state is kept between calls.
 */
#include "fits/format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace Lumevant {

namespace {

// Format relies on this never returning: otherwise an argument of the wrong kind would go on to be
// formatted from a field that was never filled.
[[noreturn]] void FormatInvalide(const QString& Fmt)
{
    throw EConversionError(QStringLiteral("Invalid format or argument in <%1>").arg(Fmt));
}

// Significant digits of |Value| rounded to Digits digits, and the decimal exponent of the first.
struct TChiffres {
    std::string Mantisse; // Digits characters, no point
    int Exposant = 0;
};

// Digits must be at least 1, and the sign is left to the caller. The exponent is that of the
// rounded value: 9.996 to 3 digits prints as 1.00e+01, giving Mantisse "100" and Exposant 1.
TChiffres ChiffresSignificatifs(double Value, int Digits)
{
    char tampon[64];
    auto r = std::to_chars(tampon, tampon + sizeof tampon, std::fabs(Value), std::chars_format::scientific,
                           Digits - 1);
    std::string texte(tampon, r.ptr);
    const auto posE = texte.find('e');
    TChiffres c;
    for (std::size_t i = 0; i < posE; ++i) {
        if (texte[i] != '.') {
            c.Mantisse += texte[i];
        }
    }
    c.Exposant = std::atoi(texte.c_str() + posE + 1);
    return c;
}

QString TexteNonFini(double Value)
{
    // NaN has to be tested first, as it is not less than 0 and would otherwise come out as "INF".
    if (std::isnan(Value)) {
        return QStringLiteral("NAN");
    }
    return Value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

QString Exposant(int Exposant, bool AvecPlus)
{
    // The magnitude is padded before the sign is added, so -5 gives "-005" rather than zeros in
    // front of the minus.
    QString e = QString::number(std::abs(Exposant)).rightJustified(3, QLatin1Char('0'));
    if (Exposant < 0) {
        return QLatin1Char('-') + e;
    }
    return AvecPlus ? QLatin1Char('+') + e : e;
}

QString FormatScientific(double Value, int Digits)
{
    if (!std::isfinite(Value)) {
        return TexteNonFini(Value);
    }
    if (Digits < 1) {
        Digits = 1;
    }
    const TChiffres c = ChiffresSignificatifs(Value, Digits);
    // Negative zero has its sign bit set, hence the second test, which writes it without a minus.
    QString texte = std::signbit(Value) && Value != 0 ? QStringLiteral("-") : QString();
    texte += QLatin1Char(c.Mantisse[0]);
    if (c.Mantisse.size() > 1) {
        texte += QLatin1Char('.') + QString::fromLatin1(c.Mantisse.data() + 1, int(c.Mantisse.size() - 1));
    }
    return texte + QLatin1Char('E') + Exposant(Value == 0 ? 0 : c.Exposant, true);
}

QString Entier(std::int64_t Value, int Precision)
{
    const bool negatif = Value < 0;
    // The magnitude in unsigned arithmetic, so that the most negative value has one too.
    const std::uint64_t module =
        negatif ? 0 - static_cast<std::uint64_t>(Value) : static_cast<std::uint64_t>(Value);
    QString chiffres = QString::number(module);
    // Precision counts digits only, not the sign: -5 with precision 3 gives "-005".
    if (chiffres.size() < Precision) {
        chiffres = QString(Precision - chiffres.size(), QLatin1Char('0')) + chiffres;
    }
    return negatif ? QLatin1Char('-') + chiffres : chiffres;
}

} // namespace

QString FormatGeneral(double Value, int Digits)
{
    if (!std::isfinite(Value)) {
        return TexteNonFini(Value);
    }
    if (Value == 0) {
        return QStringLiteral("0");
    }
    if (Digits < 1) {
        Digits = 1;
    }
    const TChiffres c = ChiffresSignificatifs(Value, Digits);
    std::string m = c.Mantisse;
    // At least one digit is kept, because the layouts below need a first digit.
    while (m.size() > 1 && m.back() == '0') {
        m.pop_back();
    }
    QString texte = Value < 0 ? QStringLiteral("-") : QString();
    const int e = c.Exposant;
    // The exponent after rounding decides: 999.6 to 3 digits has become 1.00 with exponent 3,
    // which is not below Digits, so the result is "1E003".
    if (e >= -4 && e < Digits) {
        const int nbChiffres = int(m.size());
        // For 0.00123, m is "123" and e is -3, so two zeros go between the point and the digits.
        if (e < 0) {
            texte +=
                QStringLiteral("0.") + QString(-e - 1, QLatin1Char('0')) + QString::fromLatin1(m.c_str());
        } else if (e + 1 >= nbChiffres) {
            // The zeros stripped above are put back where they hold a place: 1500 has m "15" and e
            // 3, so two are appended.
            texte += QString::fromLatin1(m.c_str()) + QString(e + 1 - nbChiffres, QLatin1Char('0'));
        } else {
            // The point falls after e + 1 digits: 12.5 has m "125" and e 1, giving "12", "." and
            // "5".
            texte += QString::fromLatin1(m.data(), e + 1) + QLatin1Char('.') +
                     QString::fromLatin1(m.data() + e + 1, nbChiffres - e - 1);
        }
        return texte;
    }
    texte += QLatin1Char(m[0]);
    if (m.size() > 1) {
        texte += QLatin1Char('.') + QString::fromLatin1(m.data() + 1, int(m.size() - 1));
    }
    return texte + QLatin1Char('E') + Exposant(e, false);
}

QString FormatFixed(double Value, int Decimals)
{
    if (!std::isfinite(Value)) {
        return TexteNonFini(Value);
    }
    if (Decimals < 0) {
        Decimals = 0;
    }
    // 309 integer digits at most, plus the decimals asked for.
    std::string tampon(330 + std::size_t(Decimals), '\0');
    auto r = std::to_chars(tampon.data(), tampon.data() + tampon.size(), std::fabs(Value),
                           std::chars_format::fixed, Decimals);
    tampon.resize(std::size_t(r.ptr - tampon.data()));
    // Looks at the rounded digits, not at Value: -0.001 with 2 decimals prints as "0.00" and must
    // lose its minus.
    const bool zero = tampon.find_first_not_of("0.") == std::string::npos;
    const QString texte = QString::fromLatin1(tampon.c_str());
    return Value < 0 && !zero ? QLatin1Char('-') + texte : texte;
}

// The parts of a placeholder are accepted in one fixed order: minus, width, point and precision,
// type. Arguments left over at the end are ignored.
QString Format(const QString& Fmt, std::initializer_list<TFmtArg> Args)
{
    QString resultat;
    auto arg = Args.begin();
    const int n = int(Fmt.size());
    int i = 0;
    while (i < n) {
        const QChar c = Fmt[i];
        if (c != QLatin1Char('%')) {
            resultat += c;
            ++i;
            continue;
        }
        ++i;
        // Recognised only directly after the first "%", and it consumes no argument.
        if (i < n && Fmt[i] == QLatin1Char('%')) {
            resultat += QLatin1Char('%');
            ++i;
            continue;
        }
        bool gauche = false;
        if (i < n && Fmt[i] == QLatin1Char('-')) {
            gauche = true;
            ++i;
        }
        int largeur = 0;
        // isDigit also accepts digits of other scripts, for which subtracting '0' would give a
        // wrong value, so only ASCII ones count.
        while (i < n && Fmt[i].isDigit() && Fmt[i].unicode() < 128) {
            // The cap on each step keeps a long run of digits from overflowing the int.
            largeur = std::min(largeur * 10 + (Fmt[i].unicode() - '0'), 100000);
            ++i;
        }
        // -1 stands for no precision, which differs from 0: "%f" writes 2 decimals, while "%.f"
        // writes none.
        int precision = -1;
        if (i < n && Fmt[i] == QLatin1Char('.')) {
            ++i;
            precision = 0;
            while (i < n && Fmt[i].isDigit() && Fmt[i].unicode() < 128) {
                precision = std::min(precision * 10 + (Fmt[i].unicode() - '0'), 100000);
                ++i;
            }
        }
        // Both the type letter and the argument are read next, so both must exist; a lone "%" at
        // the end of Fmt fails here.
        if (i >= n || arg == Args.end()) {
            FormatInvalide(Fmt);
        }
        // Lower-casing makes "%D" and "%d" equivalent.
        const char type = char(Fmt[i].toLower().unicode());
        ++i;
        const TFmtArg& a = *arg++;
        QString texte;
        switch (type) {
        case 'd':
            if (a.Kind != TFmtArg::fkInteger) {
                FormatInvalide(Fmt);
            }
            texte = Entier(a.Int, precision);
            break;
        case 'u':
            if (a.Kind != TFmtArg::fkInteger) {
                FormatInvalide(Fmt);
            }
            // Negative integers show their two's complement bits: -1 gives 18446744073709551615
            // here, and sixteen F digits under "x".
            texte = QString::number(static_cast<std::uint64_t>(a.Int));
            if (texte.size() < precision) {
                texte = QString(precision - texte.size(), QLatin1Char('0')) + texte;
            }
            break;
        case 'x':
            if (a.Kind != TFmtArg::fkInteger) {
                FormatInvalide(Fmt);
            }
            texte = QString::number(static_cast<std::uint64_t>(a.Int), 16).toUpper();
            if (texte.size() < precision) {
                texte = QString(precision - texte.size(), QLatin1Char('0')) + texte;
            }
            break;
        case 's':
            if (a.Kind != TFmtArg::fkString) {
                FormatInvalide(Fmt);
            }
            texte = precision >= 0 ? a.Str.left(precision) : a.Str;
            break;
        case 'f':
            // Kinds are not converted: an integer argument fails under "f", so pass 3.0 rather
            // than 3.
            if (a.Kind != TFmtArg::fkFloat) {
                FormatInvalide(Fmt);
            }
            texte = FormatFixed(a.Flt, precision < 0 ? 2 : precision);
            break;
        case 'e':
            if (a.Kind != TFmtArg::fkFloat) {
                FormatInvalide(Fmt);
            }
            texte = FormatScientific(a.Flt, precision < 0 ? 15 : precision);
            break;
        case 'g':
            if (a.Kind != TFmtArg::fkFloat) {
                FormatInvalide(Fmt);
            }
            texte = FormatGeneral(a.Flt, precision < 0 ? 15 : precision);
            break;
        default:
            FormatInvalide(Fmt);
        }
        // The width is a minimum and never cuts. It counts the sign and the padding zeros: "%6.3d"
        // with -5 gives two blanks, then "-005".
        if (texte.size() < largeur) {
            const QString blancs(largeur - texte.size(), QLatin1Char(' '));
            texte = gauche ? texte + blancs : blancs + texte;
        }
        resultat += texte;
    }
    return resultat;
}

} // namespace Lumevant
