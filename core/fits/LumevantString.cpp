/*
 * Converts between the text of 80-column FITS header cards and typed values: logicals, integers,
 * stored types, floating-point numbers, dates and sky coordinates. LineToItemStr cuts a card into
 * keyword, value text and note, and ItemToLineStr builds a card from them. Number text ends in two
 * strict parsers, LitEntier and LitReel, which report failure as a bool that their callers turn
 * into an EFitsStringException with a numeric code. Dates and sexagesimal coordinates are first
 * split by StrToParts, and their parts go through the same parsers. The functions share nothing
 * but constants, so no order of calls is needed.
 */
#include "fits/LumevantString.h"

#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <string>

namespace Lumevant {

namespace {

constexpr int cLineLength = 80;
const QChar cValueIndicate = QLatin1Char('=');
const QChar cNoteSeparator = QLatin1Char('/');
const QChar cBlank = QLatin1Char(' ');
const QChar cQuote = QLatin1Char('\'');
const QChar cDateSeparator = QLatin1Char('-');
const QChar cDateTimeSeparator = QLatin1Char('T');
const QChar cTimeSeparator = QLatin1Char(':');

// The first place takes the offending text, the second the name of the target type.
const QString cConvertMessage = QStringLiteral("Error converting string <%s> to %s value");
const QString cCoordSystem = QStringLiteral("II Equatorial coordinate system");

// Because this does not return, callers such as StrToBoolean may end on it without a return value.
[[noreturn]] void ConversionRatee(const QString& Texte, const char* Type, int Code)
{
    throw EFitsStringException(cConvertMessage, {Texte, Type}, Code);
}

// Tabs, line ends and NUL count as blanks too; a no-break space (160) does not.
bool EstBlanc(QChar C)
{
    return C.unicode() <= 32;
}

// Columns First to Last (1-based, both included) of a card.
QString Colonnes(const QString& Ligne, int Premiere, int Derniere)
{
    return Derniere < Premiere ? QString() : Ligne.mid(Premiere - 1, Derniere - Premiere + 1);
}

// Only a to z change, so the result does not depend on the locale and keeps its length.
QString MajusculesAscii(const QString& S)
{
    QString r = S;
    for (QChar& c : r) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) {
            c = QChar(c.unicode() - 'a' + 'A');
        }
    }
    return r;
}

// The start value 99 lies above both bases in use, so a character that is no digit falls through
// to -1, as does "a" in base 10.
int ValeurChiffre(QChar C, int Base)
{
    const char16_t u = C.unicode();
    int v = 99;
    if (u >= '0' && u <= '9') {
        v = u - '0';
    } else if (u >= 'a' && u <= 'f') {
        v = u - 'a' + 10;
    } else if (u >= 'A' && u <= 'F') {
        v = u - 'A' + 10;
    }
    return v < Base ? v : -1;
}

// A signed 64-bit integer filling the whole of T: optional sign, then decimal digits, or
// hexadecimal digits after "$", "0x" or "0X" (taken as the 64-bit pattern).
bool LitEntier(const QString& T, std::int64_t& Valeur)
{
    // Valeur is written only on success; callers keep their own value otherwise.
    const int n = int(T.size());
    int i = 0;
    bool negatif = false;
    if (i < n && (T[i] == QLatin1Char('+') || T[i] == QLatin1Char('-'))) {
        negatif = T[i] == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i < n && T[i] == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && T[i] == QLatin1Char('0') &&
               (T[i + 1] == QLatin1Char('x') || T[i + 1] == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    // A sign or a prefix alone, such as "-" or "0x", is not a number.
    if (i >= n) {
        return false;
    }
    std::uint64_t module = 0;
    for (; i < n; ++i) {
        const int chiffre = ValeurChiffre(T[i], base);
        if (chiffre < 0) {
            return false;
        }
        // Tested before the multiplication, which would wrap silently. With 1844674407370955161
        // read so far in base 10, a digit 5 still fits (it gives UINT64_MAX) and a digit 6 fails.
        if (module > (UINT64_MAX - std::uint64_t(chiffre)) / std::uint64_t(base)) {
            return false;
        }
        module = module * std::uint64_t(base) + std::uint64_t(chiffre);
    }
    // Only decimal text is held to the signed range, whose negative side reaches one further:
    // -9223372036854775808 passes, +9223372036854775808 fails. Hexadecimal text may use all 64
    // bits, so "$FFFFFFFFFFFFFFFF" is -1.
    if (base == 10) {
        const std::uint64_t limite = negatif ? std::uint64_t(INT64_MAX) + 1 : std::uint64_t(INT64_MAX);
        if (module > limite) {
            return false;
        }
    }
    // Negating in unsigned arithmetic avoids the signed overflow that the smallest value would
    // cause.
    Valeur = std::int64_t(negatif ? 0 - module : module);
    return true;
}

// A decimal number filling the whole of T: [sign] digits [. digits] [(E|e) [sign] digits], with
// at least one digit before the exponent. An underflow gives zero, an overflow fails.
bool LitReel(const QString& T, double& Valeur)
{
    // The text is checked by hand against the grammar first, because from_chars alone would also
    // take "inf" and "nan" and would stop quietly before trailing characters.
    std::string s;
    s.reserve(std::size_t(T.size()));
    const int n = int(T.size());
    int i = 0;
    bool negatif = false;
    if (i < n && (T[i] == QLatin1Char('+') || T[i] == QLatin1Char('-'))) {
        negatif = T[i] == QLatin1Char('-');
        ++i;
    }
    std::string entiers, decimales;
    while (i < n && T[i] >= QLatin1Char('0') && T[i] <= QLatin1Char('9')) {
        entiers += char(T[i++].unicode());
    }
    bool point = false;
    if (i < n && T[i] == QLatin1Char('.')) {
        point = true;
        ++i;
        while (i < n && T[i] >= QLatin1Char('0') && T[i] <= QLatin1Char('9')) {
            decimales += char(T[i++].unicode());
        }
    }
    if (entiers.empty() && decimales.empty()) {
        return false;
    }
    std::string exposant;
    if (i < n && (T[i] == QLatin1Char('E') || T[i] == QLatin1Char('e'))) {
        ++i;
        if (i < n && (T[i] == QLatin1Char('+') || T[i] == QLatin1Char('-'))) {
            exposant += char(T[i++].unicode());
        }
        const std::size_t debut = exposant.size();
        while (i < n && T[i] >= QLatin1Char('0') && T[i] <= QLatin1Char('9')) {
            exposant += char(T[i++].unicode());
        }
        // An exponent letter needs digits after it: "1E" and "1E+" fail.
        if (exposant.size() == debut) {
            return false;
        }
    }
    if (i != n) {
        return false;
    }

    // The number is rebuilt in a form from_chars accepts. It takes no leading plus, so only a
    // minus is passed on; ".5" becomes "0.5" and "5." becomes "5".
    if (negatif) {
        s += '-';
    }
    s += entiers.empty() ? std::string("0") : entiers;
    if (point && !decimales.empty()) {
        s += '.' + decimales;
    }
    if (!exposant.empty()) {
        s += 'e' + exposant;
    }
    double v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars reports the same error for too large and too small, and leaves v unchanged.
    if (r.ec == std::errc::result_out_of_range) {
        // Decimal order of the first significant digit tells an underflow from an overflow.
        long long exp10 = 0;
        const std::size_t debutExp = exposant.find_first_of("0123456789");
        // The cap keeps exp10 from overflowing on an endless exponent. Without an exponent
        // debutExp is npos and the loop does not run.
        for (std::size_t k = debutExp; k < exposant.size() && exp10 < 100000; ++k) {
            exp10 = exp10 * 10 + (exposant[k] - '0');
        }
        if (!exposant.empty() && exposant[0] == '-') {
            exp10 = -exp10;
        }
        // "12E400" has order 400 + 2 - 1 = 401 and fails as an overflow; "0.001E-400" has order
        // -400 - 2 - 1 = -403 and becomes zero. Digits that are all zero do not reach this point,
        // since zero is in range.
        const std::size_t premier = entiers.find_first_not_of('0');
        long long ordre;
        if (premier != std::string::npos) {
            ordre = exp10 + (long long)(entiers.size() - premier) - 1;
        } else {
            ordre = exp10 - (long long)decimales.find_first_not_of('0') - 1;
        }
        if (ordre >= 0) {
            return false;
        }
        // The sign survives the underflow as a negative zero.
        v = negatif ? -0.0 : 0.0;
    } else if (r.ec != std::errc() || r.ptr != s.data() + s.size()) {
        return false;
    }
    Valeur = v;
    return true;
}

// Low 16 bits of the integer part of X; 0 when X has none in 64 bits.
std::uint16_t Mot16(double X)
{
    // The negated comparison also catches NaN. The limit lies just under 2^63, beyond which the
    // cast to a 64-bit integer would be undefined. 65537.5 gives 1.
    const double t = std::trunc(X);
    if (!(std::fabs(t) < 9.2e18)) {
        return 0;
    }
    return std::uint16_t(static_cast<std::int64_t>(t));
}

// Milliseconds of the fraction text F of a time of day.
std::uint16_t Millisecondes(const QString& F)
{
    if (F.isEmpty()) {
        return 0;
    }
    // The first three digits are read as a fraction, so "5" is 500 ms; rounding removes the binary
    // error of the product before the cast truncates. The fourth digit rounds and later ones are
    // ignored: "1236" gives 124. "9996" gives 1000, which StrToDateTime carries into the seconds.
    const double ms = std::nearbyint(StrToFloat(QStringLiteral("0.") + F.left(3)) * 1000.0);
    std::uint16_t resultat = std::uint16_t(ms);
    if (F.size() > 3 && StrToInteger(F.mid(3, 1)) >= 5) {
        ++resultat;
    }
    return resultat;
}

// A two-digit year: 00 to 34 are 2000 to 2034, 35 to 99 are 1935 to 1999.
std::uint16_t AnneeEtendue(std::uint16_t Y)
{
    return std::uint16_t(Y < 35 ? Y + 2000 : Y + 1900);
}

const char* NomTranche(TSliceDateTime Slice)
{
    switch (Slice) {
    case cCastDate:
        return "Date";
    case cCastTime:
        return "Time";
    default:
        return "DateTime";
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Text helpers

QString Trim(const QString& S)
{
    // The second loop stops at debut, so a text of blanks gives an empty string.
    int debut = 0;
    int fin = int(S.size());
    while (debut < fin && EstBlanc(S[debut])) {
        ++debut;
    }
    while (fin > debut && EstBlanc(S[fin - 1])) {
        --fin;
    }
    return S.mid(debut, fin - debut);
}

QString TrimLeft(const QString& S)
{
    int debut = 0;
    while (debut < S.size() && EstBlanc(S[debut])) {
        ++debut;
    }
    return S.mid(debut);
}

QString BlankStr(int Count)
{
    return Count > 0 ? QString(Count, cBlank) : QString();
}

// A positive Width pads on the left and a negative one on the right: "ab" becomes "  ab" for 4 and
// "ab  " for -4. Longer text is returned whole; FitStr is the variant that cuts.
QString AlignStr(const QString& S, int Width)
{
    const long long n = std::llabs((long long)Width) - S.size();
    if (n <= 0) {
        return S;
    }
    return Width > 0 ? BlankStr(int(n)) + S : S + BlankStr(int(n));
}

// The result has exactly |Width| characters. The sign of Width only chooses the side of the
// padding; text that is too long loses its end either way.
QString FitStr(const QString& S, int Width)
{
    const long long largeur = std::llabs((long long)Width);
    if (largeur < S.size()) {
        return S.left(int(largeur));
    }
    return AlignStr(S, Width);
}

// Positions count from 1, and 0 means not found: indexOf then gives -1, which the final + 1 turns
// into 0. An Offset outside S also gives 0.
int PosChar(QChar C, const QString& S, int Offset)
{
    if (Offset < 1 || Offset > S.size()) {
        return 0;
    }
    return int(S.indexOf(C, Offset - 1)) + 1;
}

// Width applies to the text between the quotes after doubling: "it's" with -8 becomes five
// characters, "it''s", followed by three blanks.
QString QuoteStr(const QString& S, int Width)
{
    QString dedans = S;
    dedans.replace(cQuote, QStringLiteral("''"));
    return cQuote + AlignStr(dedans, Width) + cQuote;
}

// Text without a quote at both ends is only trimmed. The length test keeps a lone quote from
// counting as both ends. Blanks inside the quotes are trimmed as well, which removes the padding
// of QuoteStr.
QString UnquoteStr(const QString& S)
{
    const QString t = Trim(S);
    if (t.size() >= 2 && t.front() == cQuote && t.back() == cQuote) {
        QString dedans = Trim(t.mid(1, t.size() - 2));
        dedans.replace(QStringLiteral("''"), QString(cQuote));
        return dedans;
    }
    return t;
}

// ---------------------------------------------------------------------------------------------
// Cards

TLineItem LineToItemStr(const QString& Line)
{
    // Longer text is cut at column 80, shorter text is refused. Every col() below relies on all 80
    // columns being there.
    if (Line.size() < cLineLength) {
        throw EFitsStringException(QStringLiteral("LineToItemStr - Invalid string length <%s>"), {Line},
                                   2001);
    }
    const QString ligne = Line.left(cLineLength);
    auto col = [&ligne](int i) { return ligne[i - 1]; };

    TLineItem item;
    item.Keyword = Trim(Colonnes(ligne, 1, 8));
    item.ValueIndicate = col(9) == cValueIndicate;
    // Dtm does not come from the card: it holds the time of parsing, while Str takes the card's
    // value text.
    item.Value.Dtm = Now();

    if (!item.ValueIndicate) {
        // Commentary card: the text may start as early as column 9.
        item.NoteIndicate = col(32) == cNoteSeparator && (col(31) == cBlank || col(33) == cBlank);
        // At most two leading blanks are dropped; any further indentation stays part of the text.
        const int debut = !EstBlanc(col(9)) ? 9 : !EstBlanc(col(10)) ? 10 : 11;
        // A slash separates a note here only in column 32 with a blank beside it, so slashes
        // elsewhere in free text remain text.
        if (item.NoteIndicate) {
            item.Value.Str = Colonnes(ligne, debut, 31);
            item.Note = Trim(Colonnes(ligne, 33, cLineLength));
        } else {
            item.Value.Str = Colonnes(ligne, debut, cLineLength);
        }
        return item;
    }

    // Finds the first column with content, but stops at column 80 without testing it.
    int p = 10;
    while (p < cLineLength && EstBlanc(col(p))) {
        ++p;
    }
    // Columns 10 to 79 are blank, so the value is the single character of column 80, blank or not,
    // and there is no note.
    if (p == cLineLength) {
        item.Value.Str = QString(col(cLineLength));
        return item;
    }
    // A slash before any value means an empty value with a note.
    if (col(p) == cNoteSeparator) {
        item.NoteIndicate = true;
        item.Note = Trim(Colonnes(ligne, p + 1, cLineLength));
        return item;
    }
    if (col(p) == cQuote) {
        // Doubled quotes belong to the string; the scan for the closing quote stops at column 79.
        int q = 0;
        int i = p + 1;
        while (i <= cLineLength - 1) {
            if (col(i) == cQuote) {
                // The look at the next column stays on the card because i is at most 79 here.
                // Skipping both quotes at once keeps the second of a pair from being taken for the
                // closing one.
                if (col(i + 1) == cQuote) {
                    i += 2;
                    continue;
                }
                q = i;
                break;
            }
            ++i;
        }
        // No closing quote up to column 79: the rest of the card, slashes included, becomes the
        // value. A closing quote in column 80 also ends here and is kept in the value.
        if (q == 0) {
            item.Value.Str = Colonnes(ligne, p, cLineLength);
            return item;
        }
        // The value keeps its quotes, still doubled inside; UnquoteStr removes them. The search
        // for the note starts after the closing quote, so a slash within the string does not cut
        // it.
        item.Value.Str = Colonnes(ligne, p, q);
        const int m = PosChar(cNoteSeparator, ligne, q + 1);
        item.NoteIndicate = m > 0 && m < cLineLength;
        if (m > 0) {
            item.Note = Trim(Colonnes(ligne, m + 1, cLineLength));
        }
        return item;
    }
    // The value text keeps the blanks in front of the slash; StrToBoolean, StrToInteger and
    // StrToFloat trim them.
    const int m = PosChar(cNoteSeparator, ligne, p + 1);
    if (m > 0) {
        item.Value.Str = Colonnes(ligne, p, m - 1);
        item.NoteIndicate = true;
        item.Note = Trim(Colonnes(ligne, m + 1, cLineLength));
    } else {
        item.Value.Str = Colonnes(ligne, p, cLineLength);
    }
    return item;
}

QString ItemToLineStr(const TLineItem& Item)
{
    // The keyword fills columns 1 to 8, cut or padded, the indicator sits in column 9 and the
    // value starts in column 11. Str is written as it stands, so a string value must already be
    // quoted.
    QString ligne = FitStr(MajusculesAscii(Trim(Item.Keyword)), -8);
    ligne += Item.ValueIndicate ? cValueIndicate : cBlank;
    ligne += cBlank;
    ligne += Item.Value.Str;
    if (Item.NoteIndicate) {
        ligne += QStringLiteral(" / ") + Item.Note;
    }
    // Whatever passes column 80 is dropped: the end of the note first, and the end of a long value
    // as well.
    return FitStr(ligne, -cLineLength);
}

// ---------------------------------------------------------------------------------------------
// Logical values, stored type and integers

bool StrToBoolean(const QString& S)
{
    // Only the capitals T and F are accepted, blanks around them aside.
    const QString t = Trim(S);
    if (t == QLatin1String("T")) {
        return true;
    }
    if (t == QLatin1String("F")) {
        return false;
    }
    ConversionRatee(t, "Boolean", 2002);
}

QString BooleanToStr(bool Value)
{
    return Value ? QStringLiteral("T") : QStringLiteral("F");
}

TBitPix StrToBitPix(const QString& S)
{
    const QString t = Trim(S);
    std::int64_t v = 0;
    // The range tests must come before the cast to int: 4294967304 would otherwise be narrowed to
    // 8 and pass for that type.
    if (!LitEntier(t, v) || v < INT32_MIN || v > INT32_MAX || IntToBitPix(int(v)) == biUnknown) {
        ConversionRatee(t, "BitPix", 2003);
    }
    return IntToBitPix(int(v));
}

QString BitPixToStr(TBitPix Value)
{
    return QString::number(BitPixToInt(Value));
}

std::int64_t StrToInteger(const QString& S)
{
    // Takes what LitEntier takes, so "$10" and "0x10" both give 16.
    const QString t = Trim(S);
    std::int64_t v = 0;
    if (!LitEntier(t, v)) {
        ConversionRatee(t, "Integer", 2004);
    }
    return v;
}

QString IntegerToStr(std::int64_t Value)
{
    return QString::number(Value);
}

QString IntegerToStrFmt(std::int64_t Value, bool Sign, const QString& Fmt)
{
    // Trimming comes before the sign is added, so that padding from a width in Fmt cannot separate
    // the plus from the digits. Zero gets a plus too.
    const QString t = Trim(Format(Fmt, {Value}));
    return Sign && Value >= 0 ? QLatin1Char('+') + t : t;
}

QString IntegerToStrPrec(std::int64_t Value, bool Sign, std::uint16_t Digits)
{
    // Digits of 3 builds the format "%.3d".
    return IntegerToStrFmt(Value, Sign, QStringLiteral("%.") + QString::number(Digits) + QLatin1Char('d'));
}

// ---------------------------------------------------------------------------------------------
// Floating-point numbers

Extended StrToFloat(const QString& S)
{
    QString t = Trim(S);
    // Only the first comma becomes a point, so "3,5" is 3.5 while "1,234.5" turns into "1.234.5"
    // and fails with 2005.
    const auto virgule = t.indexOf(QLatin1Char(','));
    if (virgule >= 0) {
        t[virgule] = QLatin1Char('.');
    }
    double v = 0;
    if (!LitReel(t, v)) {
        ConversionRatee(t, "Float", 2005);
    }
    return v;
}

Extended StrToFloatCarte(const QString& S)
{
    QString t = Trim(S);
    // Only a whole number with a D exponent is changed: any other text keeps its own failure.
    static const QRegularExpression exposantD(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)[Dd][+-]?\\d+$"));
    // The end of group 1 is the index of the exponent letter: in "1.5D+03" it is 3, the text
    // becomes "1.5E+03" and the result 1500. StrToFloat by itself refuses a D.
    const QRegularExpressionMatch m = exposantD.match(t);
    if (m.hasMatch()) {
        t[m.capturedEnd(1)] = QLatin1Char('E');
    }
    return StrToFloat(t);
}

QString FloatToStrFmt(Extended Value, bool Sign, const QString& Fmt)
{
    // As in IntegerToStrFmt, the sign is added after trimming; a NaN gets none because the
    // comparison fails.
    const QString t = Trim(Format(Fmt, {Value}));
    return Sign && Value >= 0 ? QLatin1Char('+') + t : t;
}

QString FloatToStrFixed(Extended Value, bool Sign, std::uint16_t IntDigits, std::uint16_t FracDigits)
{
    // The sign is kept apart from the digits so that the zeros go between them: -5.25 with 3 and 2
    // digits is "-005.25". A NaN fails both comparisons and stays unsigned.
    const QString signe = Value < 0            ? QStringLiteral("-")
                          : Sign && Value >= 0 ? QStringLiteral("+")
                                               : QString();
    if (!std::isfinite(Value)) {
        return signe + (std::isnan(Value) ? QStringLiteral("NAN") : QStringLiteral("INF"));
    }
    const QString fixe = FormatFixed(std::fabs(Value), FracDigits);
    const auto point = fixe.indexOf(QLatin1Char('.'));
    QString entier = point < 0 ? fixe : fixe.left(point);
    // IntDigits is a minimum: a longer integer part is left whole.
    if (entier.size() < IntDigits) {
        entier = QString(IntDigits - entier.size(), QLatin1Char('0')) + entier;
    }
    return signe + entier + (point < 0 ? QString() : fixe.mid(point));
}

// ---------------------------------------------------------------------------------------------
// Splitting into parts

int StrToParts(const QString& S, const QString& Delimiters, QStringList& Parts, int MaxIndex)
{
    // Parts gets MaxIndex + 1 entries whatever S holds, so a caller may read an absent part as an
    // empty string, as StrToDateTime does with the fraction.
    Parts.clear();
    for (int k = 0; k <= MaxIndex; ++k) {
        Parts.append(QString());
    }
    int nombre = 0;
    bool dansPartie = false;
    for (const QChar c : S) {
        // A run of delimiters counts as one, and delimiters at either end make no empty part: " 12
        // 30 " has two parts.
        if (Delimiters.contains(c)) {
            dansPartie = false;
            continue;
        }
        if (!dansPartie) {
            // A part too many is an error rather than being dropped.
            if (nombre + 1 > MaxIndex + 1) {
                throw EFitsStringException(QStringLiteral("Parse string to parts in error") + QChar(13) +
                                               QStringLiteral("Exceeded number of various values") +
                                               QChar(13) + QStringLiteral("<%s>"),
                                           {S}, 2006);
            }
            ++nombre;
            dansPartie = true;
        }
        Parts[nombre - 1] += c;
    }
    return nombre;
}

// ---------------------------------------------------------------------------------------------
// Dates and times

TSliceDateTime StrToSliceDateTime(const QString& S)
{
    // Length decides first: "2024-01-31" (10) is a date, "12:30:45.123" (12) a time by its colon,
    // "2024-01-31T12:30:45" (19) both. Blanks around the text count towards the length.
    if (S.size() > 13) {
        return cCastDateTime;
    }
    return S.contains(cTimeSeparator) ? cCastTime : cCastDate;
}

TDateTime StrToDateTime(const QString& S, TSliceDateTime Slice, TFmtShortDate FmtShortDate)
{
    // The defaults are 1899-12-30, day zero of TDateTime, so a time alone gives a pure fraction of
    // a day.
    std::uint16_t annee = 1899, mois = 12, jour = 30, heure = 0, minute = 0, seconde = 0, ms = 0;
    std::int64_t debordement = 0; // whole seconds carried past the time of day

    QStringList parts;
    const QString delimiteurs = QString(cBlank) + cDateSeparator + QStringLiteral("/\\") +
                                cDateTimeSeparator + cTimeSeparator + QStringLiteral(".,");
    // Date, time and fraction are split in one pass: "2024-01-31T12:30:45.678" fills all seven
    // parts. The minus is a delimiter, so no part can be negative.
    const int n = StrToParts(S, delimiteurs, parts, 6);
    auto nombre = [&parts](int i) { return std::uint16_t(StrToInteger(parts[i])); };

    const bool avecDate = Slice != cCastTime;
    const bool avecHeure = Slice != cCastDate;
    if (Slice == cCastDate) {
        if (n != 3) {
            ConversionRatee(S, NomTranche(Slice), 2007);
        }
        // The month is taken from the middle in every date order; only year and day may change
        // places.
        mois = nombre(1);
    } else if (Slice == cCastTime) {
        // The fourth part, the fraction of a second, is optional.
        if (n < 3 || n > 4) {
            ConversionRatee(S, NomTranche(Slice), 2007);
        }
        heure = nombre(0);
        minute = nombre(1);
        seconde = nombre(2);
        ms = Millisecondes(parts[3]);
    } else {
        if (n < 6) {
            ConversionRatee(S, NomTranche(Slice), 2007);
        }
        mois = nombre(1);
        heure = nombre(3);
        minute = nombre(4);
        seconde = nombre(5);
        ms = Millisecondes(parts[6]);
    }

    if (avecDate) {
        const QString a = TrimLeft(parts[0]);
        const QString c = TrimLeft(parts[2]);
        const std::uint16_t va = std::uint16_t(StrToInteger(a));
        const std::uint16_t vc = std::uint16_t(StrToInteger(c));
        // The difference in length between the outer parts tells which is the year. "2024-01-31"
        // gives 2: year first, taken as written. "31/01/2024" gives -2: year last. "1/2/24" gives
        // -1: year last, extended to 2024.
        const auto ecart = a.size() - c.size();
        bool anneeEnTete; // the year is the first part
        bool etendre = true;
        if (ecart == 0) {
            // With equal lengths, a part that is 0 or above 31 cannot be a day and must be the
            // year: in "31/01/99" it is the last one, 1999.
            if (va > 31 || va == 0) {
                anneeEnTete = true;
            } else if (vc > 31 || vc == 0) {
                anneeEnTete = false;
            } else {
                // Both parts could be days, as in "05/06/07", so the caller's format decides.
                anneeEnTete = FmtShortDate == yymmdd;
            }
        } else if (ecart == 1) {
            anneeEnTete = true;
        } else if (ecart == -1) {
            anneeEnTete = false;
        } else if (ecart == -2 || ecart == -3) {
            anneeEnTete = false;
            etendre = false;
        } else {
            anneeEnTete = true;
            etendre = false;
        }
        annee = anneeEnTete ? va : vc;
        jour = anneeEnTete ? vc : va;
        if (etendre) {
            annee = AnneeEtendue(annee);
        }
    }

    if (avecHeure) {
        // Overflow is taken out before encoding and added back afterwards, so that EncodeTime gets
        // a second below 60 and at most 999 ms. A leap second such as 23:59:60 is encoded as
        // 23:59:00 with 60 s carried.
        if (ms > 999) {
            debordement += ms / 1000;
            ms %= 1000;
        }
        if (seconde >= 60) {
            debordement += (seconde / 60) * 60;
            seconde %= 60;
        }
    }

    const TDateTime date = EncodeDate(annee, mois, jour);
    const TDateTime heureDuJour = EncodeTime(heure, minute, seconde, ms);
    if (debordement > 0 && date < 0) {
        // Before 1899-12-30 the day counts backwards while the time of day still counts
        // forwards: the carried seconds move along the time line, which may cross into the next
        // day, and the day and time are composed again.
        constexpr std::int64_t msParJour = 86400000;
        // Rounding restores the whole milliseconds that a fraction of a day holds only
        // approximately.
        const std::int64_t msHeure = std::int64_t(std::nearbyint(heureDuJour * double(msParJour)));
        const std::int64_t total = std::int64_t(date) * msParJour + msHeure + debordement * 1000;
        // This division rounds down, so the time left is not negative: a total of -1 ms is day -1
        // with 86399999 ms, where plain division would give day 0. For 1899-12-29 23:59:60 the
        // total is -86400000 + 86340000 + 60000 = 0, that is 1899-12-30 at midnight.
        const std::int64_t jours = total >= 0 ? total / msParJour : -((-total + msParJour - 1) / msParJour);
        return ComposeDateTime(double(jours), double(total - jours * msParJour) / double(msParJour));
    }
    TDateTime resultat = ComposeDateTime(date, heureDuJour);
    // From day zero on, date and time count in the same direction, so the carry can simply be
    // added.
    if (debordement > 0) {
        resultat += double(debordement) / 86400.0;
    }
    return resultat;
}

QString DateTimeToStr(TDateTime Value, TSliceDateTime Slice)
{
    const TDateTimeParts p = DecodeDateTime(Value);
    // With a four-digit year the three forms have 10, 12 and 23 characters, which
    // StrToSliceDateTime tells apart again.
    const QString date = Format("%.4d-%.2d-%.2d", {p.Year, p.Month, p.Day});
    const QString heure = Format("%.2d:%.2d:%.2d.%.3d", {p.Hour, p.Min, p.Sec, p.MSec});
    switch (Slice) {
    case cCastDate:
        return date;
    case cCastTime:
        return heure;
    default:
        return date + cDateTimeSeparator + heure;
    }
}

// ---------------------------------------------------------------------------------------------
// Coordinates

TCoordNotate CoordNotateOf(const QString& S)
{
    const QString t = Trim(S);
    // After trimming, a blank or separator can only lie between parts, so "12 30 45" is
    // sexagesimal and "12.5125" decimal.
    for (const QChar c : t) {
        if (c == cBlank || c == QLatin1Char(':') || c == QLatin1Char('/') || c == QLatin1Char('\\')) {
            return cmSexagesimal;
        }
    }
    return cmDecimal;
}

TSexagesimal StrToSexagesimal(const QString& S)
{
    const QString t = Trim(S);
    QStringList parts;
    if (StrToParts(t, QStringLiteral(" :/\\"), parts, 2) < 3) {
        throw EFitsStringException(cConvertMessage, {t, cCoordSystem}, 2008);
    }
    TSexagesimal r;
    // The sign is read from the text because an integer zero loses it: "-00:30:00" must become
    // -0.5, not 0.5.
    r.Negative = parts[0].startsWith(QLatin1Char('-'));
    const std::int64_t deg = StrToInteger(parts[0]);
    r.Deg = std::uint16_t(deg < 0 ? 0 - std::uint64_t(deg) : std::uint64_t(deg));
    const std::int64_t min = StrToInteger(parts[1]);
    // 60 itself is accepted for minutes and seconds; the sum in SexagesimalToFloat takes it as a
    // full carry.
    if (min < 0 || min > 60) {
        throw EFitsStringException(cConvertMessage, {t, cCoordSystem}, 2008);
    }
    r.Min = std::uint16_t(min);
    const double sec = StrToFloat(parts[2]);
    if (!(sec >= 0 && sec <= 60)) {
        throw EFitsStringException(cConvertMessage, {t, cCoordSystem}, 2008);
    }
    r.Sec = sec;
    return r;
}

Extended SexagesimalToFloat(const TSexagesimal& Value)
{
    // Summing in seconds leaves a single division: 12:30:00 is 45000 / 3600 = 12.5.
    const double v = (double(Value.Deg) * 3600.0 + double(Value.Min) * 60.0 + Value.Sec) / 3600.0;
    return Value.Negative ? -v : v;
}

TSexagesimal FloatToSexagesimal(Extended Value)
{
    TSexagesimal r;
    r.Negative = Value < 0;
    const double a = std::fabs(Value);
    // An infinity or NaN is passed on in Sec, where SexagesimalToStr writes it as INF or NAN.
    if (!std::isfinite(a)) {
        r.Sec = a;
        return r;
    }
    // 12.5125 gives 12, then 0.5125 × 60 = 30.75 gives 30 minutes, and 0.75 × 60 gives 45 seconds.
    const double degres = std::trunc(a);
    r.Deg = Mot16(degres);
    const double reste = (a - degres) * 60.0;
    const double minutes = std::trunc(reste);
    r.Min = Mot16(minutes);
    // Written to 15 significant digits and read back, so that 29.999999999999996 becomes 30.
    r.Sec = StrToFloat(FormatGeneral((reste - minutes) * 60.0));
    return r;
}

QString SexagesimalToStr(const TSexagesimal& Value, bool Sign, std::uint16_t DegDigits, std::uint16_t SecPrec)
{
    // Seconds that round up to 60 carry into the minutes, and 60 minutes into the degrees:
    // 23:59:59.999 to two decimals is 24:00:00.00, never 23:59:60.00.
    std::uint32_t degres = Value.Deg;
    std::uint32_t minutes = Value.Min;
    QString secondes = FloatToStrFixed(Value.Sec, false, 2, SecPrec);
    // The rounded text is tested, not Value.Sec, since the carry depends on SecPrec: 59.996 is
    // "60.00" with two decimals but "59.996" with three.
    if (std::isfinite(Value.Sec) && StrToFloat(secondes) >= 60) {
        secondes = FloatToStrFixed(0.0, false, 2, SecPrec);
        ++minutes;
    }
    // This also carries a Min of 60 that StrToSexagesimal let through.
    degres += minutes / 60;
    minutes %= 60;
    QString texte = Value.Negative ? QStringLiteral("-") : Sign ? QStringLiteral("+") : QString();
    texte += IntegerToStrPrec(degres, false, DegDigits);
    texte += cTimeSeparator + Format("%.2d", {minutes}) + cTimeSeparator;
    return texte + secondes;
}

void CheckRa(Extended Value)
{
    // A NaN is no position in the sky either.
    if (!(Value >= 0 && Value <= 360)) {
        throw EFitsStringException(QStringLiteral("Incorrect value <%g> as %s"), {Value, "Right Ascension"},
                                   2009);
    }
}

void CheckDe(Extended Value)
{
    // Written as a negated range so that a NaN fails here too.
    if (!(Value >= -90 && Value <= 90)) {
        throw EFitsStringException(QStringLiteral("Incorrect value <%g> as %s"), {Value, "Declination"},
                                   2010);
    }
}

namespace {

Extended StrToCoord(const QString& S)
{
    // The result is in the unit of the text, hours or degrees; StrToRa does the conversion.
    return CoordNotateOf(S) == cmDecimal ? StrToFloat(S) : SexagesimalToFloat(StrToSexagesimal(S));
}

QString CoordToStr(Extended Value, bool Sign, int IntDigits, int Prec, TCoordNotate Notate)
{
    if (Notate == cmDecimal) {
        return FloatToStrFixed(Value, Sign, std::uint16_t(IntDigits), std::uint16_t(Prec));
    }
    // Prec counts decimals of the decimal notation. A second is 1/3600 of the unit, so it needs
    // three decimals fewer: 5 gives two, and 3 or less gives whole seconds.
    const int secPrec = Prec > 3 ? Prec - 3 : 0;
    return SexagesimalToStr(FloatToSexagesimal(Value), Sign, std::uint16_t(IntDigits),
                            std::uint16_t(secPrec));
}

} // namespace

Extended StrToRa(const QString& S, TCoordMeasur Measur)
{
    Extended v = StrToCoord(S);
    // 24 h is the full circle, 360 degrees.
    if (Measur == cmHour && v <= 24) {
        // "12:30:00" becomes 187.5 degrees. A number above 24 cannot be hours and is kept as
        // degrees.
        v *= 15;
    }
    // The check follows the conversion because its limits are in degrees.
    CheckRa(v);
    return v;
}

QString RaToStr(Extended Value, std::uint16_t Prec, TCoordNotate Notate, TCoordMeasur Measur)
{
    CheckRa(Value);
    // An hour spans 15 degrees, so one more decimal keeps the resolution: Prec 4 becomes 5, which
    // is two decimals of a second.
    if (Measur == cmHour) {
        // A value that rounds to 24 h is written as 0 h, where the circle starts again.
        const int prec = Prec > 0 ? Prec + 1 : 0;
        // The text is tested after rounding, so a value just under 360 degrees that rounds up is
        // caught as well as 360 itself.
        const QString texte = CoordToStr(Value / 15, false, 2, prec, Notate);
        return texte.startsWith(QLatin1String("24")) ? CoordToStr(0.0, false, 2, prec, Notate) : texte;
    }
    return CoordToStr(Value, false, 3, Prec, Notate);
}

Extended StrToDe(const QString& S)
{
    const Extended v = StrToCoord(S);
    CheckDe(v);
    return v;
}

QString DeToStr(Extended Value, std::uint16_t Prec, TCoordNotate Notate)
{
    CheckDe(Value);
    // A plus is written for positive declinations: 5.5 with Prec 5 is "+05:30:00.00" in
    // sexagesimal.
    return CoordToStr(Value, true, 2, Prec, Notate);
}

} // namespace Lumevant
