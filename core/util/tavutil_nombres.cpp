/*
 * Reads typed text as numbers, rewrites SI prefixes and superscripts, and filters the keys of
 * number fields. The reading paths for reals meet in LitReelLocale, which accepts one decimal
 * separator and no grouping; callers adapt the text first, by swapping the separator or turning a
 * prefix letter into an exponent. The separator comes from one shared locale state, changed
 * through setLocaleUtilisateur. Failures are reported in three ways, so callers must know which
 * they use: a false result, NaN, or an EConversionError from the strict readers.
 */
#include "util/tavutil_nombres.h"
#include "util/tavutil_nombres_interne.h"

#include <QLocale>
#include <QtCore/qnamespace.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

int precisionGlobale = 4;
bool modeLatex = false;

namespace {

// The separator is kept beside the locale so that reading a number does not query QLocale each
// time. The two must change together, as setLocaleUtilisateur does.
struct EtatLocale {
    QLocale locale;
    QChar separateur;
};

QChar SeparateurDe(const QLocale& locale)
{
    const QString point = locale.decimalPoint();
    return point.isEmpty() ? QChar(u'.') : point.at(0);
}

// Built on the first call, so it is ready even when another file's static initialisation asks for
// the locale.
EtatLocale& Etat()
{
    static EtatLocale etat{QLocale::system(), SeparateurDe(QLocale::system())};
    return etat;
}

using nombres_interne::EstChiffre;

// Decimal magnitude of a scanned number, to tell an overflow from an underflow.
long MagnitudeDecimale(const std::string& texte)
{
    // Counts the digits before the point from the first nonzero one, or minus the zeros that
    // follow the point: "123" gives 3, "0.5" gives 0, "0.005" gives -2. The exponent is added at
    // the end, so "1e400" gives 401. Signs before the number are ignored.
    long magnitude = 0;
    bool avantPoint = true;
    bool significatif = false;
    size_t i = 0;
    for (; i < texte.size() && texte[i] != 'e' && texte[i] != 'E'; ++i) {
        const char c = texte[i];
        if (c == '.') {
            avantPoint = false;
        } else if (c >= '0' && c <= '9') {
            if (avantPoint) {
                if (significatif || c != '0') {
                    significatif = true;
                    ++magnitude;
                }
            } else if (!significatif) {
                if (c != '0')
                    significatif = true;
                else
                    --magnitude;
            }
        }
    }
    long exposant = 0;
    bool negatif = false;
    // The increment steps over the "e"; without an exponent, i is already at the end and the loop
    // does not run. Digits stop counting once the exponent reaches a million, which keeps the sum
    // within a long.
    for (++i; i < texte.size(); ++i) {
        const char c = texte[i];
        if (c == '-')
            negatif = true;
        else if (c >= '0' && c <= '9' && exposant < 1'000'000)
            exposant = exposant * 10 + (c - '0');
    }
    return magnitude + (negatif ? -exposant : exposant);
}

// A number just past the range whose value does not exceed 1.79769313486232e308, the
// largest finite value rounded to 15 significant digits: its significant digits, without the
// trailing zeros, compared as text at the same decimal magnitude.
bool ArrondiDuPlusGrandReel(QStringView texte, QChar separateur)
{
    std::string ascii;
    for (const QChar c : texte)
        ascii += c == separateur ? '.' : static_cast<char>(c.unicode());
    std::string significatifs;
    for (const char c : ascii) {
        if (c == 'e' || c == 'E')
            break;
        if (c >= '0' && c <= '9' && (c != '0' || !significatifs.empty()))
            significatifs += c;
    }
    // Trailing zeros would make an equal value compare as greater, since a longer text sorts after
    // its own prefix.
    while (!significatifs.empty() && significatifs.back() == '0')
        significatifs.pop_back();
    // 1.79...e308 has one digit before the point plus 308, hence 309. At equal magnitude, with a
    // nonzero first digit on both sides, text order is numeric order.
    return MagnitudeDecimale(ascii) == 309 && significatifs <= "179769313486232";
}

} // namespace

namespace nombres_interne {

// x is written only on success. tropGrand, when given, tells a well-formed number that is too
// large from a text that is no number; both return false.
bool LitReelLocale(QStringView texte, QChar separateur, double& x, bool* tropGrand)
{
    if (tropGrand != nullptr)
        *tropGrand = false;
    const QStringView t = texte.trimmed();
    // The ASCII copy of the number, one byte for each character at most: on the stack for the
    // lengths a table's numbers have (an import reads millions of them), in a string past that.
    char pile[64];
    std::string tas;
    if (static_cast<std::size_t>(t.size()) > sizeof pile)
        tas.resize(static_cast<std::size_t>(t.size()));
    // tas is filled only past 64 characters, so its emptiness tells which buffer serves. Exactly
    // 64 still fit on the stack, because from_chars takes a range and needs no terminator.
    char* const ascii = tas.empty() ? pile : tas.data();
    std::size_t n = 0;
    const auto ajoute = [ascii, &n](char c) { ascii[n++] = c; };
    qsizetype i = 0;
    // The sign is kept apart because from_chars refuses a leading "+".
    bool negatif = false;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
        negatif = t[i] == u'-';
        ++i;
    }
    int chiffres = 0;
    for (; i < t.size() && EstChiffre(t[i]); ++i, ++chiffres)
        ajoute(static_cast<char>(t[i].unicode()));
    if (i < t.size() && t[i] == separateur) {
        ajoute('.');
        for (++i; i < t.size() && EstChiffre(t[i]); ++i, ++chiffres)
            ajoute(static_cast<char>(t[i].unicode()));
    }
    // Digits are counted on both sides of the separator, so with a point "5." and ".5" pass while
    // "." alone does not.
    if (chiffres == 0)
        return false;
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        ajoute('e');
        ++i;
        if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
            ajoute(static_cast<char>(t[i++].unicode()));
        int chiffresExposant = 0;
        for (; i < t.size() && EstChiffre(t[i]); ++i, ++chiffresExposant)
            ajoute(static_cast<char>(t[i].unicode()));
        if (chiffresExposant == 0)
            return false;
    }
    if (i != t.size())
        return false;
    double valeur = 0;
    const auto [fin, erreur] = std::from_chars(ascii, ascii + n, valeur);
    // from_chars reports the same error for both ends of the range and leaves the value unset. By
    // magnitude, "1e400" (401) is refused as too large and "1e-400" (-399) is read as zero.
    if (erreur == std::errc::result_out_of_range) {
        if (MagnitudeDecimale(std::string(ascii, n)) > 0) {
            if (tropGrand != nullptr)
                *tropGrand = true;
            return false;
        }
        valeur = 0;
    } else if (erreur != std::errc() || fin != ascii + n) {
        return false;
    }
    x = negatif ? -valeur : valeur;
    return true;
}

double ReelLocaleStrict(const QString& texte)
{
    double x = 0;
    if (!LitReelLocale(texte, separateurDecimal(), x))
        throw EConversionError(QStringLiteral("'%1' is not a valid floating point value").arg(texte));
    return x;
}

int EntierStrict(const QString& texte)
{
    const QString t = texte.trimmed();
    qsizetype i = 0;
    bool negatif = false;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
        negatif = t[i] == u'-';
        ++i;
    }
    long long valeur = 0;
    const qsizetype debut = i;
    // Stops once the value passes 2147483648, so a long row of digits cannot overflow; the digits
    // left over then make the end check below refuse the text.
    for (; i < t.size() && EstChiffre(t[i]) && valeur <= std::numeric_limits<int>::max() + 1LL; ++i)
        valeur = valeur * 10 + (t[i].unicode() - u'0');
    if (i == debut || i != t.size())
        throw EConversionError(QStringLiteral("'%1' is not a valid integer value").arg(texte));
    if (negatif)
        valeur = -valeur;
    // Checked after the sign is applied, so "-2147483648" passes and "2147483648" does not.
    if (valeur < std::numeric_limits<int>::min() || valeur > std::numeric_limits<int>::max())
        throw EConversionError(QStringLiteral("'%1' is not a valid integer value").arg(texte));
    return static_cast<int>(valeur);
}

} // namespace nombres_interne

const QLocale& localeUtilisateur()
{
    return Etat().locale;
}

void setLocaleUtilisateur(const QLocale& locale)
{
    Etat().locale = locale;
    Etat().separateur = SeparateurDe(locale);
}

QChar separateurDecimal()
{
    return Etat().separateur;
}

double TexteVersReel(const QString& s)
{
    const QChar separateur = separateurDecimal();
    QString t = s;
    // Only the first other separator is replaced. In a comma locale "1.5" becomes "1,5", while
    // "1.234,5" becomes "1,234,5", which is refused and gives NaN rather than a wrong number.
    const QChar autre = separateur == u'.' ? QChar(u',') : QChar(u'.');
    const qsizetype i = t.indexOf(autre);
    if (i >= 0)
        t[i] = separateur;
    double x = 0;
    bool tropGrand = false;
    if (!nombres_interne::LitReelLocale(t, separateur, x, &tropGrand)) {
        // The largest value rounded up to 15 digits, as documents of earlier versions hold it,
        // is read as the largest finite value rather than lost.
        if (tropGrand && ArrondiDuPlusGrandReel(t.trimmed(), separateur))
            return std::copysign(std::numeric_limits<double>::max(), t.trimmed().startsWith(u'-') ? -1.0 : 1.0);
        return std::numeric_limits<double>::quiet_NaN();
    }
    return x;
}

bool TexteNombreVersReel(QString s, double& x)
{
    return nombres_interne::LitNombrePrefixe(std::move(s), x, nullptr);
}

bool nombres_interne::LitNombrePrefixe(QString s, double& x, bool* tropGrand)
{
    // Cleared here because the early returns below leave before LitReelLocale could do it.
    if (tropGrand != nullptr)
        *tropGrand = false;
    x = std::numeric_limits<double>::quiet_NaN();
    // Blanks and control characters go wherever they stand, so "1 000" reads as 1000 and "3 k" as
    // "3k".
    s.removeIf([](QChar c) { return c.unicode() <= 32; });
    if (s.isEmpty())
        return false;
    // A text may start with its separator (",5" becomes "0,5" in a comma locale) or its exponent
    // ("E3" becomes "1E3"). Only a leading separator is adapted; further on, the locale's own is
    // required.
    const QChar premier = s.at(0);
    if (premier == u',' || premier == u'.') {
        s[0] = separateurDecimal();
        s.prepend(u'0');
    } else if (premier == u'E' || premier == u'e') {
        s.prepend(u'1');
    } else if (!(premier == u'+' || premier == u'-' || EstChiffre(premier))) {
        return false;
    }
    PrefixeSIVersExposant(s);
    double valeur = 0;
    if (!nombres_interne::LitReelLocale(s, separateurDecimal(), valeur, tropGrand))
        return false;
    x = valeur;
    return true;
}

void PrefixeSIVersExposant(QString& s)
{
    struct Prefixe {
        char16_t lettre;
        const char* exposant;
    };
    // Case matters: "m" is E-3 and "M" is E+6. Micro is listed under both of its characters, the
    // micro sign and the Greek mu. A final "E" counts as a prefix, so "3E" becomes "3E+18".
    static constexpr Prefixe prefixes[] = {
        {u'y', "E-24"}, {u'z', "E-21"},     {u'a', "E-18"},     {u'f', "E-15"}, {u'p', "E-12"},
        {u'n', "E-9"},  {u'\u00B5', "E-6"}, {u'\u03BC', "E-6"}, {u'm', "E-3"},  {u'c', "E-2"},
        {u'd', "E-1"},  {u'h', "E+2"},      {u'k', "E+3"},      {u'M', "E+6"},  {u'G', "E+9"},
        {u'T', "E+12"}, {u'P', "E+15"},     {u'E', "E+18"},     {u'Z', "E+21"}, {u'Y', "E+24"}};
    if (s.isEmpty())
        return;
    for (const Prefixe& p : prefixes) {
        if (s.back() == p.lettre) {
            s.chop(1);
            s += QLatin1String(p.exposant);
            return;
        }
    }
}

void PrefixeSIApresChiffre(QString& s)
{
    // The letter must directly follow the digit: "3k" is converted, "3 k" and "cm" are left alone.
    if (s.size() >= 2 && EstChiffre(s.at(s.size() - 2)))
        PrefixeSIVersExposant(s);
}

int ValeurChiffre(QChar c)
{
    if (EstChiffre(c))
        return c.unicode() - u'0';
    // Searched one by one because the superscript code points are not contiguous: 1, 2 and 3 lie
    // apart from the others.
    for (int i = 0; i < 10; ++i)
        if (tabExposants[i] == c)
            return i;
    return 0;
}

QString EntierEnExposant(int n)
{
    if (n == 0)
        return QString();
    QString s = QString::number(n);
    ChiffresEnExposant(s);
    return s;
}

void ChiffresEnExposant(QString& s)
{
    for (QChar& c : s) {
        if (c == u'-')
            c = QChar(nombres_interne::exposantMoins);
        else if (c == u'+')
            c = QChar(nombres_interne::exposantPlus);
        else if (EstChiffre(c))
            c = tabExposants[c.unicode() - u'0'];
    }
}

QString LibelleAngle(bool enDegre)
{
    return enDegre ? QStringLiteral("Angles in degrees") : QStringLiteral("Angles in radians");
}

QString LibelleBasculeAngle(bool enDegre)
{
    return enDegre ? QStringLiteral("Click: switch to radians") : QStringLiteral("Click: switch to degrees");
}

void FiltreToucheNombre(QChar& key)
{
    // Either key types the locale's separator, which is why neither is in the list below.
    if (key == u',' || key == u'.') {
        key = separateurDecimal();
        return;
    }
    static const QString admis = QStringLiteral("\b\t\r()*+-/0123456789EGIMPT^cefikmnp\u00B5");
    if (!admis.contains(key))
        key = QChar();
}

void FiltreToucheChiffre(QChar& key)
{
    // Unlike FiltreToucheNombre, this keeps the point as typed whatever the locale, and refuses
    // the comma.
    static const QString admis = QStringLiteral("\b\t\r%'.0123456789");
    if (!admis.contains(key))
        key = QChar();
}

bool IsToucheNavigation(int key)
{
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

double LitReelTexteIni(const QString& texte, double defaut)
{
    // Only a truly empty text gives the default; one made of blanks goes on and reads as NaN.
    if (texte.isEmpty())
        return defaut;
    return TexteVersReel(texte);
}
