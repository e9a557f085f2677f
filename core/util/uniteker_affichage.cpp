// Display texts of units, values and uncertainties, plain or for siunitx (modeLatex).
#include "util/tavutil_nombres.h"
#include "util/tavutil_texte.h"
#include "util/uniteker.h"
#include "util/uniteker_interne.h"

#include <QDate>
#include <QLocale>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <vector>

using namespace uniteker_interne;

namespace {

const QChar pointMedian(u'\u00B7');

QString texteExposant(int n, bool latex)
{
    if (n == 0)
        return QString();
    const QString t = QString::number(n);
    if (latex)
        return t.size() == 1 ? u'^' + t : QStringLiteral("^{") + t + u'}';
    QString r;
    for (const QChar c : t) {
        if (c == u'-')
            r += QChar(exposantMoins);
        else if (c == u'+')
            r += QChar(exposantPlus);
        else
            r += chiffreEnExposant(c.unicode() - '0');
    }
    return r;
}

QString prefixePuissance10(const QString& unite, int p, bool latex)
{
    if (p == 0)
        return unite;
    if (p == 1)
        return QStringLiteral("10 ") + unite;
    if (latex) {
        const QString t = QString::number(p);
        const QString puissance =
            t.size() == 1 ? QStringLiteral("10^") + t : QStringLiteral("10^{") + t + u'}';
        // A power of ten alone takes no product sign, which would be printed dangling.
        return unite.isEmpty() ? puissance : puissance + QStringLiteral("\\cdot ") + unite;
    }
    return QStringLiteral("10") + texteExposant(p, false) + u' ' + unite;
}

bool PuissancePrefixable(int p)
{
    return p >= -18 && p <= 18 && (p % 3 == 0 || p == 2 || p == -1 || p == -2);
}

// A leading prefix letter of s is taken into the power: "km" at 3 is "m" at 6. A table symbol
// that only looks prefixed ("cd", "Pl") keeps its first letter.
void separePrefixe(QString& s, int& p)
{
    if (s.size() >= 2 && estPrefixe(s[0]) && estInitiale(s[1]) && !chercheSymbole(s)) {
        p += puissancePrefixe(s[0]);
        s.remove(0, 1);
    }
}

struct PrefixeAffiche {
    int puissance;
    const char16_t* lettre;
    const char* macro;
};

// Prefixes written in front of a unit; zetta, yotta and zepto only in LaTeX.
constexpr PrefixeAffiche prefixesAffiches[] = {
    {2, u"h", "\\hecto "},       {3, u"k", "\\kilo "},      {6, u"M", "\\mega "},   {9, u"G", "\\giga "},
    {12, u"T", "\\tera "},       {15, u"P", "\\peta "},     {18, u"E", "\\exa "},   {21, nullptr, "\\zetta "},
    {24, nullptr, "\\yotta "},   {-1, u"d", "\\deci "},     {-2, u"c", "\\centi "}, {-3, u"m", "\\milli "},
    {-6, u"\u00B5", "\\micro "}, {-9, u"n", "\\nano "},     {-12, u"p", "\\pico "}, {-15, u"f", "\\femto "},
    {-18, u"a", "\\atto "},      {-21, nullptr, "\\zepto "}};

// The power p written in front of the unit text s: a prefix letter (or, with macros, a siunitx
// prefix macro followed by the text in its siunitx form) when one exists, else a power of ten.
QString nomAvecPrefixe(QString s, int p, bool macros)
{
    auto forme = [macros](const QString& t) { return macros ? ExposantsVersLatex(t) : t; };
    if (s.isEmpty())
        return prefixePuissance10(QString(), p, modeLatex);
    if (s.size() > 2 && s.startsWith(QLatin1String("1/")))
        return prefixePuissance10(forme(s.mid(1)), p, modeLatex);
    separePrefixe(s, p);
    if (p == 0)
        return forme(s);
    if (p == 1)
        return QStringLiteral("10 ") + forme(s);
    for (const PrefixeAffiche& prefixe : prefixesAffiches) {
        if (prefixe.puissance != p)
            continue;
        if (macros)
            return QLatin1String(prefixe.macro) + forme(s);
        if (prefixe.lettre)
            return QString::fromUtf16(prefixe.lettre) + s;
    }
    return prefixePuissance10(forme(s), p, modeLatex);
}

QString NomAvecPrefixe(const QString& s, int p)
{
    return nomAvecPrefixe(s, p, false);
}

// The plain unit text s with the power p in front, in siunitx form.
QString NomAvecPrefixeLatex(const QString& s, int p)
{
    return nomAvecPrefixe(s, p, true);
}

// A plain unit text with the power p in front, plain or, with latex, in siunitx form.
QString nomAvecPrefixeEnMode(const QString& s, int p, bool latex)
{
    return latex ? NomAvecPrefixeLatex(s, p) : NomAvecPrefixe(s, p);
}

// The siunitx form of a character of a plain unit text other than a superscript; `suivant` is
// the next character, which the form may take along (its count in `pris`).
QString symboleSiunitx(QChar c, QChar suivant, int& pris)
{
    pris = 0;
    switch (c.unicode()) {
    case pointMultiplie:
    case u'\u00B7':
        return QStringLiteral(".");
    case omega:
    case u'\u2126':
        return QStringLiteral("\\ohm ");
    case microLatin:
    case microGrec:
        return QStringLiteral("\\micro ");
    case degre:
        if (suivant == u'C') {
            pris = 1;
            return QStringLiteral("\\degreeCelsius ");
        }
        return QStringLiteral("\\degree ");
    case angstrom:
    case u'\u212B':
        return QStringLiteral("\\angstrom ");
    case u'%':
        return QStringLiteral("\\percent ");
    case u'\u2032':
        return QStringLiteral("\\arcminute ");
    case u'\u2033':
        return QStringLiteral("\\arcsecond ");
    default:
        break;
    }
    // Letters, digits, blanks, products, quotients and brackets stand as they are; the other
    // ASCII characters are text, and the rest take their form in formulas.
    if (c.unicode() < 0x80) {
        if (c.isLetterOrNumber() || QStringView(u" ./-+()[]*^:;,=<>!?|@").contains(c))
            return QString(c);
        return QStringLiteral("\\text{") + TexteBrutVersLatex(QString(c)) + u'}';
    }
    return ChaineVersLatexMath(QString(c));
}

// Decimal digits of |x| rounded to `chiffres` significant digits (trailing zeros dropped), with
// the decimal exponent of the first digit.
struct Decimal {
    QString chiffres;
    int exposant = 0;
};

Decimal arrondiSignificatif(double x, int chiffres)
{
    const QString e = QString::number(std::fabs(x), 'e', std::clamp(chiffres, 1, 17) - 1);
    const qsizetype posE = e.indexOf(u'e');
    Decimal d;
    d.exposant = e.mid(posE + 1).toInt();
    d.chiffres = e.left(posE);
    d.chiffres.remove(u'.');
    while (d.chiffres.size() > 1 && d.chiffres.endsWith(u'0'))
        d.chiffres.chop(1);
    return d;
}

// General notation with `chiffres` significant digits: fixed while the integer part has at most
// that many digits and the value is at least 1E-5, else "1.5E30" / "1.5E-7". Trailing zeros are
// dropped.
QString FormatGeneral(double x, int chiffres)
{
    if (x == 0)
        return QStringLiteral("0");
    const QChar sep = separateurDecimal();
    const Decimal d = arrondiSignificatif(x, chiffres);
    QString s;
    if (d.exposant < -5 || d.exposant >= chiffres) {
        s = d.chiffres.left(1);
        if (d.chiffres.size() > 1)
            s += sep + d.chiffres.mid(1);
        s += u'E' + QString::number(d.exposant);
    } else if (d.exposant < 0) {
        s = u'0' + QString(sep) + QString(-d.exposant - 1, u'0') + d.chiffres;
    } else if (d.chiffres.size() <= d.exposant + 1) {
        s = d.chiffres + QString(d.exposant + 1 - d.chiffres.size(), u'0');
    } else {
        s = d.chiffres.left(d.exposant + 1) + sep + d.chiffres.mid(d.exposant + 1);
    }
    return x < 0 ? u'-' + s : s;
}

// Fixed notation with `decimales` decimals and the user's decimal separator. A value that rounds
// to zero has no sign to show: -0.004 with two decimals is "0.00".
QString FormatFixe(double x, int decimales)
{
    QString s = QString::number(x, 'f', std::max(decimales, 0));
    if (s.startsWith(u'-') &&
        std::none_of(s.cbegin(), s.cend(), [](QChar c) { return c >= u'1' && c <= u'9'; }))
        s.remove(0, 1);
    s.replace(u'.', separateurDecimal());
    return s;
}

// Mantissa with `chiffres` significant digits and its decimal exponent.
void FormatScientifique(double x, int chiffres, QString& mantisse, int& exposant)
{
    const QString e = QString::number(x, 'e', std::clamp(chiffres, 1, 17) - 1);
    const qsizetype posE = e.indexOf(u'e');
    exposant = e.mid(posE + 1).toInt();
    mantisse = e.left(posE);
    mantisse.replace(u'.', separateurDecimal());
}

QString FormatFixeSignificatif(double x, int decimales)
{
    // At most 10 significant digits; beyond 10 digits before the point, scientific notation.
    if (std::fabs(x) >= 1e10) {
        QString mantisse;
        int exposant = 0;
        FormatScientifique(x, 10, mantisse, exposant);
        return mantisse + pointMedian + QStringLiteral("10") + texteExposant(exposant, false);
    }
    int decimalesExactes = decimales;
    if (x != 0) {
        const int premier = static_cast<int>(std::floor(std::log10(std::fabs(x))));
        decimalesExactes = std::clamp(9 - premier, 0, decimales);
    }
    QString s = FormatFixe(x, decimalesExactes);
    if (decimales > decimalesExactes) {
        if (decimalesExactes == 0)
            s += separateurDecimal();
        s += QString(decimales - decimalesExactes, u'0');
    }
    return s;
}

// A long duration as the cells show it, "-2d 03:04" or "01:02:05": days marked "d" as on the
// time axes, the seconds only below one day, the sign before the whole duration, so that the
// text reads back (DureeVersSecondes) to the value it shows.
QString FormatDuree(double x)
{
    const double total = std::nearbyint(std::fabs(x));
    const double jours = std::floor(total / 86400);
    const double reste = total - jours * 86400;
    const int heures = static_cast<int>(reste / 3600);
    const int minutes = static_cast<int>((reste - heures * 3600.0) / 60);
    const int secondes = static_cast<int>(reste - heures * 3600.0 - minutes * 60.0);
    auto deuxChiffres = [](int v) { return QString::number(v).rightJustified(2, u'0'); };
    QString s = x < 0 && total > 0 ? QStringLiteral("-") : QString();
    if (jours > 0)
        s += QString::number(jours, 'f', 0) + QStringLiteral("d ");
    s += deuxChiffres(heures) + u':' + deuxChiffres(minutes);
    if (jours == 0)
        s += u':' + deuxChiffres(secondes);
    return s;
}

// A day count from 30 December 1899 as a date and a time of day; the time is the fraction of
// the day whatever the sign of the count.
QString FormatDateHeure(double x, TnombreFormat format)
{
    if (std::fabs(x) > 1e8)
        return QString();
    double jours = std::trunc(x);
    double secondes = std::nearbyint(std::fabs(x - jours) * 86400);
    if (secondes >= 86400) {
        secondes = 0;
        jours += x < 0 ? -1 : 1;
    }
    const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(jours));
    const QTime heure = QTime(0, 0).addSecs(static_cast<int>(secondes));
    const QString texteHeure = heure.toString(QStringLiteral("HH:mm:ss"));
    if (format == fTime)
        return texteHeure;
    const QString texteDate = localeUtilisateur().toString(date, QLocale::ShortFormat);
    if (format == fDate || secondes == 0)
        return texteDate;
    return texteDate + u' ' + texteHeure;
}

QString FormatDegreMinute(double x)
{
    const double ax = std::fabs(x);
    double d = std::trunc(ax);
    const double r = ax - d;
    int m = static_cast<int>(std::trunc(60 * r));
    int s = static_cast<int>(std::nearbyint((r - m / 60.0) * 3600));
    // Rounding the seconds may reach a full minute, and the minutes a full degree.
    if (s >= 60) {
        s -= 60;
        ++m;
    }
    if (m >= 60) {
        m -= 60;
        d += 1;
    }
    QString t = x < 0 ? QStringLiteral("-") : QString();
    t += QString::number(d, 'f', 0) + QChar(degre);
    if (r > 0) {
        t += QString::number(m) + u'\'';
        if (s > 0)
            t += QString::number(s) + u'"';
    }
    return t;
}

// x rounded to an integer and taken as a 16-bit value.
unsigned valeur16Bits(double x)
{
    double v = std::fmod(std::nearbyint(x), 65536.0);
    if (v < 0)
        v += 65536;
    return static_cast<unsigned>(v);
}

bool egal(double a, double b)
{
    return std::fabs(a - b) <= 1e-9 * std::fabs(b);
}

// Decimal exponent e, multiple of 3, of the power of 1000 at or below |x| as the values show
// them (from 0.999 of a power on, the value takes that power: 0.99999 m, not 999.99 mm); false
// when |x| has no logarithm or the power is out of the range of a unit.
bool puissanceIngenieur(double x, int& e)
{
    if (!std::isfinite(x) || x == 0)
        return false;
    const int premier = arrondiSignificatif(x / 0.999, 15).exposant;
    e = 3 * (premier >= 0 ? premier / 3 : -((-premier + 2) / 3));
    return e >= -120 && e <= 120;
}

} // namespace

QString TexteExposant(int n)
{
    return texteExposant(n, modeLatex);
}

QString PrefixePuissance10(const QString& unite, int8_t p)
{
    return prefixePuissance10(unite, p, modeLatex);
}

QString ExposantsVersLatex(const QString& s)
{
    QString r;
    bool groupe = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        const int chiffre = valeurExposant(c);
        if (chiffre >= 0) {
            if (!groupe)
                r += QStringLiteral("^{");
            groupe = true;
            r += QChar(u'0' + chiffre);
        } else if (c == QChar(exposantPlus)) {
            if (groupe)
                r += u'}';
            r += QStringLiteral("^{");
            groupe = true;
        } else if (c == QChar(exposantMoins)) {
            if (groupe)
                r += u'}';
            r += QStringLiteral("^{-");
            groupe = true;
        } else {
            if (groupe)
                r += u'}';
            groupe = false;
            int pris = 0;
            r += symboleSiunitx(c, i + 1 < s.size() ? s[i + 1] : QChar(), pris);
            i += pris;
        }
    }
    if (groupe)
        r += u'}';
    return r;
}

QString FormatNombreU(double x, TnombreFormat format, int precision)
{
    if (!std::isfinite(x))
        return QString();
    switch (format) {
    case fDefaut:
        return FormatReelPrecision(x);
    case fExponent: {
        QString mantisse;
        int exposant = 0;
        FormatScientifique(x, precision, mantisse, exposant);
        if (exposant != 0)
            mantisse += pointMedian + QStringLiteral("10") + TexteExposant(exposant);
        return mantisse;
    }
    case fFixed:
        return FormatFixeSignificatif(x, precision);
    case fLongueDuree:
        return std::fabs(x) < 1e15 ? FormatDuree(x) : QString();
    case fDateTime:
    case fDate:
    case fTime:
        return FormatDateHeure(x, format);
    case fDegreMinute:
        return std::fabs(x) < 1e15 ? FormatDegreMinute(x) : QString();
    case fBinary: {
        const unsigned v = valeur16Bits(x);
        QString s;
        for (int bit = precision - 1; bit >= 0; --bit)
            s += bit < 16 && (v >> bit) & 1u ? u'1' : u'0';
        return s;
    }
    case fHexa: {
        const unsigned v = valeur16Bits(x);
        const int chiffres = std::min(precision, 4);
        QString s;
        for (int i = chiffres - 1; i >= 0; --i)
            s += QChar(u"0123456789ABCDEF"[(v >> (4 * i)) & 0xFu]);
        return s;
    }
    }
    return QString();
}

// ---- Texts of a unit

// Text built from the part units, with the SI units they do not stand for: "m/h",
// "m⋅h⁻¹⋅min⁻¹". The length and time that the part units leave over are written in metres and
// seconds ("km⋅h⁻¹⋅s⁻¹"), and a leftover that is a named SI unit goes first under its name so
// that a prefix lands on it ("kW⋅h"). Always plain; never raises.
QString Tunite::NomPartiel()
{
    struct Facteur {
        QString nom;
        int exposant;
    };
    QString numerateur;
    std::vector<Facteur> denominateur;
    auto ajoute = [&](const QString& nomFacteur, int e) {
        if (e > 0) {
            if (!numerateur.isEmpty())
                numerateur += QChar(pointMultiplie);
            numerateur += nomFacteur;
            if (e > 1)
                numerateur += texteExposant(e, false);
        } else if (e < 0) {
            denominateur.push_back({nomFacteur, e});
        }
    };
    TexposantsUnite reste = Dimension;
    reste[0] = static_cast<int8_t>(reste[0] - DimensionPart[5]);
    reste[2] = static_cast<int8_t>(
        reste[2] - (DimensionPart[0] + DimensionPart[1] + DimensionPart[2] + DimensionPart[6]));
    const Tunite* nomme = nullptr;
    if (std::count_if(reste.begin(), reste.end(), [](int8_t e) { return e != 0; }) > 1) {
        for (const Tunite& E : tabUnitesSI) {
            if (E.Dimension == reste && E.puissance == 0 && E.sansDim == tuVide &&
                !E.FnomUnite.contains(u'/') && !E.FnomUnite.contains(u'.')) {
                nomme = &E;
                break;
            }
        }
    }
    if (nomme)
        ajoute(nomme->FnomUnite, 1);
    for (int k = 0; k < 7; ++k)
        ajoute(nomsPart[k], DimensionPart[k]);
    if (!nomme)
        for (int k = 0; k < 7; ++k)
            ajoute(nomsBase[k], reste[k]);
    if (denominateur.empty())
        return numerateur;
    if (denominateur.size() == 1) {
        const Facteur& f = denominateur.front();
        const QString d = f.nom + (f.exposant < -1 ? texteExposant(-f.exposant, false) : QString());
        return (numerateur.isEmpty() ? QStringLiteral("1") : numerateur) + u'/' + d;
    }
    // Several factors below the line are written with negative exponents.
    QString d;
    for (const Facteur& f : denominateur) {
        if (!d.isEmpty())
            d += QChar(pointMultiplie);
        d += f.nom + texteExposant(f.exposant, false);
    }
    return numerateur.isEmpty() ? d : numerateur + QChar(pointMultiplie) + d;
}

QString Tunite::NomAff(int8_t puissValeur)
{
    UnitePart = false;
    const bool latex = modeLatex;
    const int p = puissValeur;
    // A plain text as it is written in this mode: siunitx forms for LaTeX.
    auto enMode = [latex](const QString& t) { return latex ? ExposantsVersLatex(t) : t; };

    if (FnomUnite == QLatin1String("1"))
        return prefixePuissance10(QString(), p, latex);
    if (UniteDonnee && p == 0)
        return latex ? UniteLatex() : FnomUnite;
    if (UniteImposee) {
        if (FnomUnite.size() >= 2 && p != 0) {
            // A leading prefix of an imposed text is taken into the power only where the text after
            // it is the unit it multiplies: "ms" at 10⁻³ is "µs", but "ppm" is no pico of "pm",
            // "min" no milli of "in", "ms⁻¹" no milli of "s⁻¹".
            const int prefixe = puissancePrefixe(FnomUnite[0]);
            if (prefixe != 0) {
                Tunite reste;
                reste.AffecteNomUnite(FnomUnite.mid(1));
                if (reste.Correct && reste.sansDim == sansDim && reste.Dimension == Dimension &&
                    reste.puissance + prefixe == puissance)
                    return nomAvecPrefixeEnMode(FnomUnite.mid(1), p + prefixe, latex);
            }
        }
        return prefixePuissance10(enMode(FnomUnite), p, latex);
    }
    if (!Correct)
        return prefixePuissance10(UniteDonnee ? enMode(FnomUnite) : QString(), p, latex);

    for (int8_t e : DimensionPart) {
        if (e != 0) {
            const QString texte = NomPartiel();
            if (!UniteDonnee)
                FnomUnite = texte;
            UnitePart = true;
            return nomAvecPrefixeEnMode(texte, p + puissance, latex);
        }
    }

    const bool sansDimension =
        std::all_of(Dimension.begin(), Dimension.end(), [](int8_t e) { return e == 0; });
    if (sansDimension) {
        if (UniteDonnee)
            return nomAvecPrefixeEnMode(FnomUnite, p, latex);
        FnomUnite = nomsSansDim[sansDim];
        return nomAvecPrefixeEnMode(FnomUnite, p + puissance, latex);
    }

    const int q = p + puissance; // power of the value in coherent SI

    const int L = Dimension[0];
    if (L != 0 && L != 1 &&
        std::all_of(Dimension.begin() + 1, Dimension.end(), [](int8_t e) { return e == 0; }) && q % L == 0 &&
        PuissancePrefixable(q / L))
        return nomAvecPrefixeEnMode(QStringLiteral("m"), q / L, latex) + texteExposant(L, latex);

    if (sansDim == tuVide) {
        for (const Tunite& E : tabUnitesSI) {
            if (E.Dimension != Dimension)
                continue;
            // Degrees Celsius take no prefix of the kelvin: 2 kK is not 2000 °C.
            if (isCelsius)
                return prefixePuissance10(enMode(uniteCelsius.FnomUnite), q - E.puissance, latex);
            // The power q - E.puissance goes in front of the table's symbol, in both modes: the
            // unit's own text may carry a prefix of its own ("ms", "kg"), which that power
            // already counts.
            return nomAvecPrefixeEnMode(E.FnomUnite, q - E.puissance, latex);
        }
        // A table unit divided by seconds: "N/s", "1/s²", "N/m s⁻¹".
        for (std::size_t k = 0; k < 36; ++k) {
            const Tunite& E = tabUnitesSI[k];
            if (E.FnomUnite == QLatin1String("Hz"))
                continue;
            const int ecart = E.Dimension[2] - Dimension[2];
            if (ecart != 1 && ecart != 2)
                continue;
            bool autresEgales = true;
            for (int j = 0; j < 7; ++j)
                if (j != 2 && E.Dimension[j] != Dimension[j])
                    autresEgales = false;
            if (!autresEgales)
                continue;
            const Tunite& ref = isCelsius && &E == &uniteKelvin ? uniteCelsius : E;
            const QString r = nomAvecPrefixeEnMode(ref.FnomUnite, q - ref.puissance, latex);
            if (r.contains(u'/'))
                return r + QStringLiteral(" s") + texteExposant(-ecart, latex);
            return r + QStringLiteral("/s") + (ecart == 2 ? texteExposant(2, latex) : QString());
        }
    }

    if (UniteDonnee)
        return prefixePuissance10(enMode(FnomUnite), p, latex);

    // Text from the SI base units: positive exponents first, then the negative ones.
    QString positifs = nomsSansDim[sansDim];
    QString negatifs;
    for (int k = 0; k < 7; ++k) {
        const int e = Dimension[k];
        QString& liste = e > 0 ? positifs : negatifs;
        if (e == 0)
            continue;
        if (!liste.isEmpty())
            liste += QChar(pointMultiplie);
        liste += nomsBase[k];
        if (e > 1 || e < 0)
            liste += texteExposant(e, false);
    }
    FnomUnite = positifs.isEmpty() || negatifs.isEmpty() ? positifs + negatifs
                                                         : positifs + QChar(pointMultiplie) + negatifs;
    // A power of ten in front, in both modes: a prefix would land on the kilogram's own ("Mg")
    // or on whichever base unit comes first, where the screen writes "10³ kg⋅m⁻¹".
    return prefixePuissance10(enMode(FnomUnite), q, latex);
}

QString Tunite::UniteAxe(double exposant, double Arrondi)
{
    QString texte;
    switch (FormatU) {
    case fLongueDuree:
        if (egal(Arrondi, 86400))
            texte = QStringLiteral("day");
        else if (egal(Arrondi, 3600))
            texte = QStringLiteral("hour");
        else if (egal(Arrondi, 60))
            texte = QStringLiteral("min");
        else if (egal(Arrondi, 1))
            texte = QStringLiteral("s");
        break;
    case fDateTime:
    case fDate:
    case fTime:
        if (egal(Arrondi, 1.0 / 24))
            texte = QStringLiteral("hour");
        else if (egal(Arrondi, 1.0 / 1440))
            texte = QStringLiteral("min");
        else if (egal(Arrondi, 1.0 / 86400))
            texte = QStringLiteral("s");
        else if (egal(Arrondi, 1))
            texte = QStringLiteral("day");
        break;
    default: {
        const double l = std::log10(exposant);
        const int p = std::isfinite(l) ? static_cast<int>(std::clamp(std::nearbyint(l), -128.0, 127.0)) : 0;
        try {
            texte = NomAff(static_cast<int8_t>(p));
        } catch (const EUniteError&) {
            texte = NomAff(static_cast<int8_t>(p)); // now incorrect: shown without its exponents
        }
        break;
    }
    }
    if (texte.isEmpty())
        return texte;
    if (modeLatex)
        texte = QStringLiteral("\\si{") + texte + u'}';
    if (avecUnitePar || texte.contains(u'/'))
        return u'(' + texte + u')';
    return u'/' + texte;
}

QString Tunite::formatNombre(double Anombre) const
{
    return FormatNombreU(Anombre, FormatU, PrecisionU);
}

QString Tunite::formatNombrePoint(double Anombre) const
{
    switch (FormatU) {
    case fDefaut:
    case fExponent:
    case fFixed:
        return NombreAfficheVersPoint(formatNombre(Anombre));
    default:
        return std::isfinite(Anombre) ? ReelVersTextePoint(Anombre) : QString();
    }
}

QString Tunite::formatValeurEtUnite(double Anombre, bool chiffresEntiers)
{
    if (!std::isfinite(Anombre))
        return QString();
    const bool latex = modeLatex;
    QString unite;
    try {
        unite = NomAff(0);
    } catch (const EUniteError&) {
        unite = NomAff(0);
    }
    const QString u = unite.isEmpty() ? QString() : u' ' + unite;
    // For LaTeX a unit stands only inside \SI.
    auto siunitx = [](const QString& valeur, const QString& texteUnite) {
        return QStringLiteral("\\SI{") + valeur + QStringLiteral("}{") + texteUnite + u'}';
    };
    if (FormatU == fFixed)
        return latex ? siunitx(FormatNombreU(Anombre, fFixed, PrecisionU), unite)
                     : FormatNombreU(Anombre, fFixed, PrecisionU) + u;
    if (FormatU >= fLongueDuree)
        return FormatNombreU(Anombre, FormatU, PrecisionU);
    if (FnomUnite == QStringLiteral("\u00B0C"))
        return latex ? siunitx(FormatFixe(Anombre, PrecisionU), unite)
                     : FormatFixe(Anombre, PrecisionU) + QStringLiteral(" \u00B0C");

    const int n = FormatU == fDefaut ? precisionGlobale : PrecisionU;
    const double ax = std::fabs(Anombre);
    if (ax <= 1e-27 || ax >= 1e27) {
        QString valeur = FormatGeneral(Anombre, n);
        // A zero among values of n digits reads as they do.
        if (chiffresEntiers && Anombre == 0 && n > 1)
            valeur = u'0' + QString(separateurDecimal()) + QString(n - 1, u'0');
        if (latex)
            return siunitx(valeur, unite);
        const qsizetype posE = valeur.indexOf(u'E');
        if (posE >= 0)
            valeur = valeur.left(posE) + pointMedian + QStringLiteral("10") +
                     texteExposant(valeur.mid(posE + 1).toInt(), false);
        return valeur + u;
    }

    // Engineering notation: the value between 1 and 999 and a prefix of 1000^k on the unit.
    double a = ax;
    int i = 9;
    while (a >= 999 && i < 18) {
        a /= 1000;
        ++i;
    }
    while (a < 0.999 && i > 0) {
        a *= 1000;
        --i;
    }
    // One or two significant digits (the exponent format counts from none) fall short of a
    // whole part of three: the value is then written whole, rounded to them, as the rest of this
    // notation reads (970 mm, not 9.7E2 mm), and one that rounds up to 1000 takes the next prefix.
    const int chiffres = std::max(n, 1);
    Decimal arrondi = arrondiSignificatif(a, chiffres);
    if (arrondi.exposant >= 3 && i < 18) {
        a /= 1000;
        ++i;
        arrondi = arrondiSignificatif(a, chiffres);
    }
    QString valeur = arrondi.exposant >= chiffres
                         ? arrondi.chiffres + QString(arrondi.exposant + 1 - arrondi.chiffres.size(), u'0')
                         : FormatGeneral(a, chiffres);
    if (chiffresEntiers && !valeur.contains(separateurDecimal()) && !valeur.contains(u'E') &&
        valeur.size() < n)
        valeur += separateurDecimal();
    if (valeur.contains(separateurDecimal()) && !valeur.contains(u'E'))
        while (valeur.size() < n + 1)
            valeur += u'0';
    if (Anombre < 0)
        valeur.prepend(u'-');
    QString uniteValeur;
    try {
        uniteValeur = NomAff(static_cast<int8_t>(3 * (i - 9)));
    } catch (const EUniteError&) {
        uniteValeur = NomAff(static_cast<int8_t>(3 * (i - 9)));
    }
    // A unit that takes no prefix ("mol/L", "%"), and a number without unit, keep the value as
    // it is rather than a power of ten in front of it: 0.1 mol/L and 0.1, not 100·10⁻³ mol/L
    // and 100·10⁻³.
    if (uniteValeur.startsWith(u'1')) {
        valeur = FormatGeneral(Anombre, chiffres);
        if (latex)
            return siunitx(valeur, unite);
        const qsizetype posE = valeur.indexOf(u'E');
        if (posE >= 0)
            valeur = valeur.left(posE) + pointMedian + QStringLiteral("10") +
                     texteExposant(valeur.mid(posE + 1).toInt(), false);
        return valeur + u;
    }
    if (latex)
        return siunitx(valeur, uniteValeur);
    if (uniteValeur.startsWith(u'1'))
        return valeur + pointMedian + uniteValeur;
    return uniteValeur.isEmpty() ? valeur : valeur + u' ' + uniteValeur;
}

QString Tunite::formatNomEtUnite(double Anombre, bool ecart)
{
    const QString valeur = formatValeurEtUnite(Anombre);
    if (modeLatex) {
        // A duration, a date or an angle in degrees and minutes is a text ("1d 02:05"), whose
        // blanks and colons a formula would not keep.
        const QString formule = FormatU >= fLongueDuree && !valeur.isEmpty()
                                    ? ChaineVersLatexMath(nom + u'=') + QStringLiteral("\\text{") +
                                          TexteBrutVersLatex(valeur) + u'}'
                                    : ChaineVersLatexMath(nom + u'=' + valeur);
        return u'$' + (ecart ? QStringLiteral("\\delta ") : QString()) + formule + u'$';
    }
    const QString texte = nom + u'=' + valeur;
    return ecart ? QStringLiteral("\u03B4") + texte : texte;
}

QString Tunite::formatIncert(double Anombre) const
{
    if (std::isnan(Anombre))
        return QString();
    if (Anombre < 1e-15)
        return QStringLiteral("0");
    QString mantisse;
    int exposant = 0;
    if (Anombre < 1e-4) {
        // Rounded to its two digits, as larger uncertainties are, not cut after them.
        FormatScientifique(Anombre, 2, mantisse, exposant);
    } else {
        const Decimal d = arrondiSignificatif(Anombre, 2);
        const double arrondi =
            (d.chiffres + QStringLiteral("e") + QString::number(d.exposant - d.chiffres.size() + 1))
                .toDouble();
        if (d.exposant >= 2)
            FormatScientifique(arrondi, 2, mantisse, exposant);
        else
            mantisse = FormatFixe(arrondi, 1 - d.exposant);
    }
    // Two significant digits: the first non-zero digit, the next character, and one more when
    // that one is the decimal separator.
    const QChar sep = separateurDecimal();
    for (qsizetype i = 0; i < mantisse.size(); ++i) {
        if (mantisse[i] >= u'1' && mantisse[i] <= u'9') {
            qsizetype fin = i + 2;
            if (i + 1 < mantisse.size() && mantisse[i + 1] == sep)
                ++fin;
            mantisse.truncate(fin);
            break;
        }
    }
    if (exposant != 0)
        mantisse += pointMedian + QStringLiteral("10") + TexteExposant(exposant);
    return mantisse;
}

QString Tunite::formatNomPrecisionUnite(double Anombre, double U95)
{
    if (std::isnan(Anombre))
        return QString();
    const bool latex = modeLatex;
    auto uniteAffichee = [this](int e) {
        try {
            return NomAff(static_cast<int8_t>(e));
        } catch (const EUniteError&) {
            return NomAff(static_cast<int8_t>(e));
        }
    };
    auto termine = [&](const QString& valeurs, int e) {
        QString texte;
        if (latex) {
            texte = QStringLiteral("\\SI{") + valeurs + QStringLiteral("}{");
            if (Correct)
                texte += uniteAffichee(e);
            else
                texte += (e != 0 ? QStringLiteral("10^{") + QString::number(e) + u'}' : QString()) +
                         QStringLiteral("S.I.");
            texte += u'}';
            return u'$' + ChaineVersLatexMath(nom + u'=' + texte) + u'$';
        }
        texte = u'(' + valeurs + u')';
        if (Correct) {
            texte += uniteAffichee(e);
        } else {
            if (e != 0)
                texte += pointMedian + QStringLiteral("10") + texteExposant(e, false);
            texte += QStringLiteral(" S.I.");
        }
        return nom + u'=' + texte;
    };

    // The digits follow from the uncertainty: with no usable uncertainty the value is written
    // unscaled and marked as unknown; a zero value takes its scale from the uncertainty.
    if (!std::isfinite(Anombre))
        return QString();
    // A value smaller than its uncertainty is written on the uncertainty's scale: on its own
    // scale the uncertainty took as many digits as the two powers apart, (43 ±5122146998354600)10^-18
    // for a parameter found zero.
    int e = 0;
    const bool surIncertitude = Anombre == 0 || std::abs(Anombre) < U95;
    if (!std::isfinite(U95) || U95 <= 0 || !puissanceIngenieur(surIncertitude ? U95 : Anombre, e))
        return termine(FormatFixe(Anombre, 6) + QStringLiteral(" ??"), 0);
    // A number without unit is written as it is, as the values and constants are, where that
    // takes no more than three zeros: (0.93 ±0.12), not (933 ±122)10⁻³.
    if (e != 0 && std::abs(e) <= 3 && Correct && uniteAffichee(0).isEmpty())
        e = 0;
    const Decimal incertitude = arrondiSignificatif(U95, 15);
    const int pu = incertitude.exposant;
    const int px = Anombre != 0 ? arrondiSignificatif(Anombre, 15).exposant : pu;
    int n = px - pu;
    if (incertitude.chiffres[0] < u'3')
        ++n;
    // The value keeps at most seven significant digits; the uncertainty keeps its own digits
    // even then, or a tiny one read "±0.000000".
    const int kIncertitude = std::max(0, n + e - px);
    n = std::min(n, 6);
    const int k = std::max(0, n + e - px);
    const double echelle = coeffPuissance(e);
    const QString valeur = FormatFixe(Anombre / echelle, k);
    const QString valeurs = valeur +
                            (latex ? QStringLiteral("+-") : QStringLiteral(" \u00B1")) +
                            FormatFixe(U95 / echelle, kIncertitude);
    return termine(valeurs, e);
}

QString Tunite::nomIncertitude() const
{
    const QString texte = QStringLiteral("u(") + nom + u')';
    if (modeLatex)
        return u'$' + ChaineVersLatexMath(texte) + u'$';
    return texte;
}

QString Tunite::FormatNomPente(double x) const
{
    return nom + u'=' + (std::isnan(x) ? QStringLiteral("?") : FormatReelSignificatif(x * CoeffAff, 3));
}

namespace {

// The engineering power of a slope's value and the plain unit written for it; a unit that
// takes no prefix keeps the value as it is.
bool PuissancePenteEcran(Tunite& u, double x, int& e, QString& unite)
{
    if (!puissanceIngenieur(x, e))
        return false;
    const QString texte = u.NomAff(0);
    // A number is written as it is, without a power of ten for a unit.
    if (texte.isEmpty()) {
        e = 0;
        unite.clear();
        return true;
    }
    unite = u.NomAff(static_cast<int8_t>(e));
    if (e == 0 || !unite.startsWith(u'1') || texte.isEmpty())
        return true;
    // A text written from the axes' units ("V/s", "V⋅s") takes the prefix on its first unit
    // when that one is a plain unit of the tables.
    qsizetype n = 0;
    while (n < texte.size() && estLettre(texte[n]))
        ++n;
    const bool premierSeul = n > 0 && chercheSymbole(QStringView(texte).left(n)) &&
                             (n == texte.size() || texte[n] == u'/' || texte[n] == QChar(pointMultiplie));
    if (premierSeul && PuissancePrefixable(e)) {
        const QString prefixee = NomAvecPrefixe(texte, e);
        if (!prefixee.startsWith(u'1')) {
            unite = prefixee;
            return true;
        }
    }
    e = 0;
    unite = texte;
    return true;
}

// The power and the unit of a slope as the screen shows them; a report writes the same unit in
// its siunitx form, so that both give the same digits.
bool PuissancePente(Tunite& u, double x, int& e, QString& unite)
{
    const bool latex = modeLatex;
    modeLatex = false;
    struct Retablit {
        bool latex;
        ~Retablit() { modeLatex = latex; }
    } retablit{latex};
    if (!PuissancePenteEcran(u, x, e, unite))
        return false;
    if (latex)
        unite = ExposantsVersLatex(unite);
    return true;
}

} // namespace

QString Tunite::FormatValeurPente(double x)
{
    int e = 0;
    try {
        QString unite;
        if (!PuissancePente(*this, x, e, unite))
            return QString();
        const QString valeur = FormatReelSignificatif(x / coeffPuissance(e), 3);
        return unite.isEmpty() ? valeur : valeur + u' ' + unite;
    } catch (const std::exception&) {
        return QString();
    }
}

QString Tunite::FormatNomPenteUnite(double x)
{
    int e = 0;
    try {
        QString unite;
        if (!PuissancePente(*this, x, e, unite))
            return QString();
        const QString valeur = FormatReelSignificatif(x / coeffPuissance(e), 3);
        if (modeLatex)
            return u'$' +
                   ChaineVersLatexMath(nom + u'=' + QStringLiteral("\\SI{") + valeur + QStringLiteral("}{") +
                                       unite + u'}') +
                   u'$';
        return nom + u'=' + valeur + (unite.isEmpty() ? QString() : u' ' + unite);
    } catch (const std::exception&) {
        return QString();
    }
}
