// The tables of known units and the reading of a unit text.
#include "util/maths_vecteur.h"
#include "util/tavutil_nombres.h"
#include "util/uniteker.h"
#include "util/uniteker_interne.h"

using namespace uniteker_interne;

// Holds the tables of known units and turns a unit text into exponents, a power of ten and marks
// such as the angle kind. The tables are filled once, while the program's static objects are being
// set up. Reading looks the whole text up in them first; only when that fails does it go factor by
// factor, building each factor from a table entry in a temporary unit and multiplying it into the
// result. A reading error travels as an exception inside this process and ends as Correct set to
// false, so setting a text does not throw for an unreadable one.
bool uniteSIActive = false;
bool avecUnitePar = false;

namespace uniteker_interne {

// The mass entry is kg although the table below lists g: a unit with mass exponent 1 and power 0
// is the kilogram, and g is the same exponent with power -3.
const QString nomsBase[7] = {QStringLiteral("m"), QStringLiteral("kg"), QStringLiteral("s"),
                             QStringLiteral("A"), QStringLiteral("K"),  QStringLiteral("mol"),
                             QStringLiteral("cd")};
const QString nomsPart[7] = {QStringLiteral("j"),  QStringLiteral("h"),      QStringLiteral("min"),
                             QStringLiteral("tr"), QStringLiteral("\u00B0"), QStringLiteral("ua"),
                             QStringLiteral("an")};
const QString nomsSansDim[7] = {QString(),
                                QStringLiteral("\u00B0"),
                                QStringLiteral("rad"),
                                QStringLiteral("dB"),
                                QStringLiteral("tr"),
                                QStringLiteral("%"),
                                QStringLiteral("ppm")};

namespace {

struct Prefixe {
    char16_t lettre;
    int puissance;
};

// One character per prefix, so a prefix of two letters cannot be listed here. Both micro
// characters are present because texts may carry either. No entry may have power 0, since
// puissancePrefixe returns 0 for "not a prefix".
constexpr Prefixe prefixes[] = {{u'E', 18},  {u'G', 9},   {u'M', 6},   {u'P', 15},       {u'T', 12},
                                {u'Y', 24},  {u'Z', 21},  {u'a', -18}, {u'c', -2},       {u'd', -1},
                                {u'f', -15}, {u'h', 2},   {u'k', 3},   {u'm', -3},       {u'n', -9},
                                {u'p', -12}, {u'y', -24}, {u'z', -21}, {microLatin, -6}, {microGrec, -6}};

} // namespace

int puissancePrefixe(QChar c)
{
    for (const Prefixe& p : prefixes)
        if (p.lettre == c.unicode())
            return p.puissance;
    return 0;
}

// Relies on no listed prefix having the power 0.
bool estPrefixe(QChar c)
{
    return puissancePrefixe(c) != 0;
}

// The letters left out matter as much as those listed: i and o are absent, so the m of "min" and
// "mol" stays part of the name, whereas in "ms" the s is listed and the m is read as milli. Adding
// a unit whose first letter is missing here means it cannot take a prefix.
bool estInitiale(QChar c)
{
    return QStringView(u"ACFHJKLNPSTVWbcdghlmrst\u00B0\u00C5\u03A9").contains(c);
}

int valeurExposant(QChar c)
{
    for (int i = 0; i < 10; ++i)
        if (c == tabExposants[i])
            return i;
    return -1;
}

// The index is not checked: chiffre must be 0 to 9. The callers here pass c - '0' after testing
// that c is a digit.
QChar chiffreEnExposant(int chiffre)
{
    return tabExposants[chiffre];
}

double coeffPuissance(int p)
{
    return Puissance10(p);
}

} // namespace uniteker_interne

// ---- The tables

namespace {

std::array<Tunite, 37> stockageSI;
std::array<Tunite, 17> stockageSpeciales;
Tunite stockageVide;

// Fills both arrays row by row, then sets by row number the marks that a row cannot express.
// Inserting or moving a row therefore means changing the indices below, and those of uniteDegre,
// uniteRadian, uniteCelsius and uniteKelvin.
void remplitTables()
{
    // p is the power of ten to SI and d holds the exponents in the order of nomsBase. For mol/L, p
    // = 3 with length -3 and amount 1 says that 1 mol/L is 10³ mol/m³. Symbols are typed with
    // ASCII signs and digits, which setUniteComplet turns into superscripts.
    struct Entree {
        const char16_t* symbole;
        const char* nomComplet;
        const char* latex;
        int8_t p;
        int8_t d[7];
    };
    // The LaTeX form of "1" is left empty: its plain text "1" is what a document should show.
    static const Entree tableSI[37] = {
        {u"m", "meter", "\\meter", 0, {1, 0, 0, 0, 0, 0, 0}},
        {u"A", "ampere", "\\ampere", 0, {0, 0, 0, 1, 0, 0, 0}},
        {u"g", "gramme", "\\gram", -3, {0, 1, 0, 0, 0, 0, 0}},
        {u"K", "kelvin", "\\kelvin", 0, {0, 0, 0, 0, 1, 0, 0}},
        {u"mol", "mole", "\\mol", 0, {0, 0, 0, 0, 0, 1, 0}},
        {u"cd", "candela", "\\candela", 0, {0, 0, 0, 0, 0, 0, 1}},
        {u"H", "henry", "\\henry", 0, {2, 1, -2, -2, 0, 0, 0}},
        {u"mol/L", "", "\\mol\\per\\liter", 3, {-3, 0, 0, 0, 0, 1, 0}},
        {u"F", "farad", "\\farad", 0, {-2, -1, 4, 2, 0, 0, 0}},
        {u"N", "newton", "\\newton", 0, {1, 1, -2, 0, 0, 0, 0}},
        {u"\u03A9", "ohm", "\\ohm", 0, {2, 1, -3, -2, 0, 0, 0}},
        {u"S", "siemens", "\\siemens", 0, {-2, -1, 3, 2, 0, 0, 0}},
        {u"T", "tesla", "\\tesla", 0, {0, 1, -2, -1, 0, 0, 0}},
        {u"V", "volt", "\\volt", 0, {2, 1, -3, -1, 0, 0, 0}},
        {u"Hz", "hertz", "\\hertz", 0, {0, 0, -1, 0, 0, 0, 0}},
        {u"s", "second", "\\second", 0, {0, 0, 1, 0, 0, 0, 0}},
        {u"Pa", "pascal", "\\pascal", 0, {-1, 1, -2, 0, 0, 0, 0}},
        {u"J", "joule", "\\joule", 0, {2, 1, -2, 0, 0, 0, 0}},
        {u"W", "watt", "\\watt", 0, {2, 1, -3, 0, 0, 0, 0}},
        {u"C", "coulomb", "\\coulomb", 0, {0, 0, 1, 1, 0, 0, 0}},
        {u"Wb", "weber", "\\weber", 0, {2, 1, -2, -1, 0, 0, 0}},
        {u"lm", "lumen", "\\lumen", 0, {0, 0, 0, 0, 0, 0, 1}},
        {u"N/m", "", "\\newton\\per\\meter", 0, {0, 1, -2, 0, 0, 0, 0}},
        {u"J/K", "", "\\joule\\per\\kelvin", 0, {2, 1, -2, 0, -1, 0, 0}},
        {u"J.kg-1.K-1", "", "\\joule\\per\\kilo\\gram\\per\\kelvin", 0, {2, 0, -2, 0, -1, 0, 0}},
        {u"V/m", "", "\\volt\\per\\meter", 0, {1, 1, -3, -1, 0, 0, 0}},
        {u"S/m", "", "\\siemens\\per\\meter", 0, {-3, -1, 3, 2, 0, 0, 0}},
        {u"W.m-1.K-1", "", "\\watt\\per\\meter\\per\\kelvin", 0, {1, 1, -3, 0, -1, 0, 0}},
        {u"C.m", "", "\\coulomb\\meter", 0, {1, 0, 1, 1, 0, 0, 0}},
        {u"\u03A9m", "", "\\ohm\\meter", 0, {3, 1, -3, -2, 0, 0, 0}},
        {u"N.m", "", "\\newton\\meter", 0, {2, 1, -2, 0, 0, 0, 0}},
        {u"A/m", "", "\\ampere\\per\\meter", 0, {-1, 0, 0, 1, 0, 0, 0}},
        {u"1", "", "", 0, {0, 0, 0, 0, 0, 0, 0}},
        {u"Bq", "becquerel", "\\becquerel", 0, {0, 0, -1, 0, 0, 0, 0}},
        {u"Pl", "poiseuille", "", 0, {-1, 1, -1, 0, 0, 0, 0}},
        {u"S.m2.mol-1", "", "\\siemens\\meter\\squared\\per\\mol", 0, {0, -1, 3, 2, 0, -1, 0}},
        {u"lux", "lux", "\\lux", 0, {-2, 0, 0, 0, 0, 0, 1}},
    };
    // Units whose factor is not a power of ten (h, min, j, an, ua) have p = 0 here; what sets them
    // apart from s and m is the DimensionPart exponent given further down. The litre is a plain
    // case: 10⁻³ with length 3.
    static const Entree tableSpeciale[17] = {
        {u"L", "litre", "\\liter", -3, {3, 0, 0, 0, 0, 0, 0}},
        {u"rad", "radian", "\\radian", 0, {0, 0, 0, 0, 0, 0, 0}},
        {u"\u00B0C", "celsius", "\\celsius", 0, {0, 0, 0, 0, 1, 0, 0}},
        {u"bar", "bar", "\\bar", 5, {-1, 1, -2, 0, 0, 0, 0}},
        {u"dB", "decibel", "\\decibel", 0, {0, 0, 0, 0, 0, 0, 0}},
        {u"\u00B0", "degr\u00E9", "\\degree", 0, {0, 0, 0, 0, 0, 0, 0}},
        {u"h", "heure", "\\hour", 0, {0, 0, 1, 0, 0, 0, 0}},
        {u"t", "tonne", "\\tonne", 3, {0, 1, 0, 0, 0, 0, 0}},
        {u"tr", "tour", "", 0, {0, 0, 0, 0, 0, 0, 0}},
        {u"%", "", "\\percent", -2, {0, 0, 0, 0, 0, 0, 0}},
        {u"\u03B4", "dioptrie", "\\per\\meter", 0, {-1, 0, 0, 0, 0, 0, 0}},
        {u"ua", "", "\\astronomicalunit", 0, {1, 0, 0, 0, 0, 0, 0}},
        {u"j", "jour", "\\day", 0, {0, 0, 1, 0, 0, 0, 0}},
        {u"min", "minute", "\\minute", 0, {0, 0, 1, 0, 0, 0, 0}},
        {u"\u00C5", "angstr\u00F6m", "\\angstrom", -10, {1, 0, 0, 0, 0, 0, 0}},
        {u"ppm", "", "", -6, {0, 0, 0, 0, 0, 0, 0}},
        {u"an", "", "\\year", 0, {0, 0, 1, 0, 0, 0, 0}},
    };
    // The full names are decoded as UTF-8 because "degré" and "angström" have accents; the LaTeX
    // forms are plain ASCII.
    auto remplit = [](Tunite& u, const Entree& e) {
        u.setUniteComplet(QString::fromUtf16(e.symbole), QString::fromUtf8(e.nomComplet),
                          QString::fromLatin1(e.latex), e.p, e.d[0], e.d[1], e.d[2], e.d[3], e.d[4], e.d[5],
                          e.d[6]);
    };
    for (std::size_t i = 0; i < stockageSI.size(); ++i)
        remplit(stockageSI[i], tableSI[i]);
    for (std::size_t i = 0; i < stockageSpeciales.size(); ++i)
        remplit(stockageSpeciales[i], tableSpeciale[i]);

    // Row 7, counting from 0, is mol/L.
    stockageSI[7].UniteImposee = true;

    // Here sp[n] is row n of tableSpeciale, and the index of DimensionPart follows nomsPart: 0 j,
    // 1 h, 2 min, 3 tr, 5 ua, 6 an.
    auto& sp = stockageSpeciales;
    sp[0].UniteImposee = true;
    // The exponents of rad, dB, °, tr, % and ppm are all zero, so sansDim is what tells these
    // kinds from one another and from a pure number.
    sp[1].sansDim = tuRadian;
    // °C has the same exponents and power as K; this mark keeps the two apart.
    sp[2].isCelsius = true;
    sp[4].UniteImposee = true;
    sp[4].sansDim = tuDecibel;
    sp[5].sansDim = tuDegre;
    sp[6].DimensionPart[1] = 1;
    sp[6].UniteImposee = true;
    sp[6].UnitePart = true;
    sp[7].UniteImposee = true;
    sp[8].DimensionPart[3] = 1;
    sp[8].sansDim = tuTour;
    sp[9].sansDim = tuPourCent;
    sp[9].UniteImposee = true;
    sp[11].DimensionPart[5] = 1;
    sp[11].UnitePart = true;
    sp[12].DimensionPart[0] = 1;
    sp[12].UnitePart = true;
    sp[13].DimensionPart[2] = 1;
    sp[13].UnitePart = true;
    sp[14].UnitePart = true;
    sp[14].UniteImposee = true;
    sp[15].sansDim = tuppm;
    sp[15].UniteImposee = true;
    sp[16].DimensionPart[6] = 1;
    sp[16].UnitePart = true;

    stockageVide.FnomComplet = QStringLiteral(" ");
}

// Initialising this constant is what runs remplitTables. It must stay below the arrays: within one
// file static objects are built in the order they are written, and filling units before their
// constructors ran would be undefined.
[[maybe_unused]] const bool tablesRemplies = (remplitTables(), true);

} // namespace

const std::array<Tunite, 37>& tabUnitesSI = stockageSI;
const std::array<Tunite, 17>& tabUnitesSpeciales = stockageSpeciales;
const Tunite& uniteVide = stockageVide;
// These references name rows by position: ° is row 5, rad row 1 and °C row 2 of the special table,
// K row 3 of the SI table. Static initialisers in other files must not read them, as the order
// between files is not fixed and the tables may still be empty.
const Tunite& uniteDegre = stockageSpeciales[5];
const Tunite& uniteRadian = stockageSpeciales[1];
const Tunite& uniteCelsius = stockageSpeciales[2];
const Tunite& uniteKelvin = stockageSI[3];

// The comparison is exact and case sensitive, as S and s are different units. Stored symbols
// already have superscript exponents, so s must too. The pointer leads into the static tables and
// is not to be deleted.
const Tunite* uniteker_interne::chercheSymbole(QStringView s)
{
    for (const Tunite& u : tabUnitesSI)
        if (u.FnomUnite == s)
            return &u;
    for (const Tunite& u : tabUnitesSpeciales)
        if (u.FnomUnite == s)
            return &u;
    return nullptr;
}

// ---- Units and their texts

Tunite::Tunite()
{
    Init();
    // Init leaves these two alone, so calling it again on a unit in use keeps its UniteGraphe.
    UniteGrapheImposee = false;
    UniteGraphe.clear();
}

void Tunite::Init()
{
    FnomUnite.clear();
    FnomComplet.clear();
    // A LaTeX form left over from an earlier unit would be written for this empty one.
    FUniteLatex.clear();
    puissance = 0;
    PuissAff = 0;
    CoeffAff = 1;
    coeffSI = 1;
    sansDim = tuVide;
    Dimension.fill(0);
    DimensionPart.fill(0);
    Correct = true;
    Adaptable = false;
    UniteDonnee = false;
    UniteImposee = false;
    UnitePart = false;
    isCelsius = false;
    FormatU = fDefaut;
    PrecisionU = precisionGlobale;
    nom.clear();
}

// Fills a unit from a table row, rewriting ASCII signs and digits as superscripts: "J.kg-1.K-1"
// becomes "J.kg⁻¹.K⁻¹". The first character is exempt from the digit rule so that the unit "1"
// keeps its plain digit. sansDim, DimensionPart and isCelsius are not touched: the unit should be
// freshly initialised and its marks set afterwards.
void Tunite::setUniteComplet(const QString& nu, const QString& nc, const QString& nl, int8_t p, int8_t d1,
                             int8_t d2, int8_t d3, int8_t d4, int8_t d5, int8_t d6, int8_t d7)
{
    QString s = nu;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c == '-')
            s[i] = QChar(exposantMoins);
        else if (c == '+')
            s[i] = QChar(exposantPlus);
        else if (c >= '0' && c <= '9' && i > 0)
            s[i] = chiffreEnExposant(c - '0');
    }
    FnomUnite = s;
    FUniteLatex = nl;
    FnomComplet = nc;
    puissance = p;
    Dimension = {d1, d2, d3, d4, d5, d6, d7};
    UniteDonnee = true;
    coeffSI = coeffPuissance(p);
}

// Copies the text, the exponents, the scale and most marks. FnomComplet, UnitePart, nom, and the
// display fields PuissAff, CoeffAff, FormatU and PrecisionU keep the values of the target.
void Tunite::RecopieUnite(const Tunite& U)
{
    if (&U == this)
        return;
    FnomUnite = U.FnomUnite;
    FUniteLatex = U.FUniteLatex;
    puissance = U.puissance;
    sansDim = U.sansDim;
    coeffSI = U.coeffSI;
    Dimension = U.Dimension;
    DimensionPart = U.DimensionPart;
    Correct = U.Correct;
    Adaptable = U.Adaptable;
    UniteDonnee = U.UniteDonnee;
    UniteImposee = U.UniteImposee;
    isCelsius = U.isCelsius;
}

// Does what RecopieUnite does and takes nom as well.
void Tunite::Assign(const Tunite& U)
{
    RecopieUnite(U);
    nom = U.nom;
}

// An explicit LaTeX form wins; without one, as for "1", "tr" or a text read factor by factor, the
// form is derived from the plain text.
QString Tunite::LitUniteLatex() const
{
    return FUniteLatex.isEmpty() ? ExposantsVersLatex(FnomUnite) : FUniteLatex;
}

// Never returns. litFacteurs counts on this: after each failed bounds or lookup test it goes on to
// use the index or pointer just tested.
void Tunite::setErreurUnite()
{
    Correct = false;
    throw EUniteError(QStringLiteral("Incorrect unit"));
}

// The table units have an empty nom and Assign copies it, so a nom that must survive has to be set
// after this call.
void Tunite::assignAngle()
{
    Assign(angleEnDegre ? uniteDegre : uniteRadian);
}

// Accepts more than degrees and radians: with all seven base exponents at zero, a pure number, a
// percentage, a turn or an empty unit passes too. DimensionPart is not looked at.
bool Tunite::isAngle() const
{
    if (sansDim == tuDegre || sansDim == tuRadian)
        return true;
    for (int8_t d : Dimension)
        if (d != 0)
            return false;
    return true;
}

// Brings the text into line with the current angle setting by replacing its first "rad" or "°":
// with degrees active, "rad/s" becomes "°/s".
void Tunite::setRadianDegre()
{
    const QString rad = QStringLiteral("rad");
    const QString deg = QStringLiteral("\u00B0");
    if (angleEnDegre) {
        const qsizetype i = FnomUnite.indexOf(rad);
        if (i >= 0)
            FnomUnite.replace(i, rad.size(), deg);
    } else {
        const qsizetype i = FnomUnite.indexOf(deg);
        if (i >= 0)
            FnomUnite.replace(i, deg.size(), rad);
    }
    // From here on only a unit neither given nor imposed changes its kind.
    if (UniteDonnee || UniteImposee)
        return;
    if (angleEnDegre && sansDim == tuRadian)
        sansDim = tuDegre;
    else if (!angleEnDegre && sansDim == tuDegre)
        sansDim = tuRadian;
}

// Tests the text first, then the part exponents. Indices 3 and 4, turn and degree, are left out
// because they bring no factor to the second or the metre: "tr" alone gives false, while "tr/min"
// gives true through the minute.
bool Tunite::PbUnite() const
{
    static const QString textes[] = {
        QStringLiteral("h"), QStringLiteral("heure"), QStringLiteral("min"), QStringLiteral("minute"),
        QStringLiteral("j"), QStringLiteral("jour"),  QStringLiteral("ua")};
    for (const QString& t : textes)
        if (FnomUnite == t)
            return true;
    // So is any unit built on a day, an hour, a minute, an astronomical unit or a year ("km/h",
    // "an", "tr/min"): its power of ten leaves out their factors to the second and the metre.
    for (const int k : {0, 1, 2, 5, 6})
        if (DimensionPart[static_cast<std::size_t>(k)] != 0)
            return true;
    return false;
}

// ---- Reading a unit text

namespace {

// A character after which a factor may end, and one with which the next may begin: neither a
// separator, a division, a caret nor a sign; and no exponent digit begins a factor.
bool finDeFacteur(QChar c)
{
    const char16_t u = c.unicode();
    return !estSeparateur(c) && u != '/' && u != '^' && u != '+' && u != '-' && u != exposantPlus &&
           u != exposantMoins;
}

bool debutDeFacteur(QChar c)
{
    return finDeFacteur(c) && !(c.unicode() >= '0' && c.unicode() <= '9') && valeurExposant(c) < 0;
}

// "1E3", the power of ten that may open a unit text: no factor.
bool puissanceSeule(const QString& debut)
{
    // The size test rejects a bare "1E". "1E3" passes and "1E3m" does not. Signs are accepted at
    // any place, since litFacteurs does the real check when it converts the number.
    if (!debut.startsWith(QLatin1String("1E")) || debut.size() < 3)
        return false;
    for (qsizetype i = 2; i < debut.size(); ++i)
        if (!(debut[i].unicode() >= '0' && debut[i].unicode() <= '9') && debut[i] != u'+' && debut[i] != u'-')
            return false;
    return true;
}

// A run of blanks between two factors separates them, written "⋅" ("m s-1" is m⋅s⁻¹); any
// other blank is dropped ("m / s", "s -1", "m ^2").
QString blancsEnSeparateurs(const QString& texte)
{
    // Looks at the last character kept and the next one after the run of blanks. In "1E3 m s" the
    // first blank is dropped, as only the power precedes it, and the second becomes a separator,
    // giving "1E3m⋅s". Blanks at either end vanish.
    QString r;
    r.reserve(texte.size());
    for (qsizetype i = 0; i < texte.size(); ++i) {
        if (texte[i] != u' ') {
            r += texte[i];
            continue;
        }
        qsizetype j = i;
        while (j < texte.size() && texte[j] == u' ')
            ++j;
        if (!r.isEmpty() && j < texte.size() && finDeFacteur(r.back()) && debutDeFacteur(texte[j]) &&
            !puissanceSeule(r))
            r += QChar(pointMultiplie);
        // Back by one because the loop then adds one.
        i = j - 1;
    }
    return r;
}

} // namespace

// Replaces the text and all that was derived from it, then tries the tables, then litFacteurs. An
// empty text leaves a correct unit that is not marked as given. An unreadable text is kept, with
// Correct false.
void Tunite::AffecteNomUnite(const QString& valeur)
{
    FnomUnite = valeur == QLatin1String("d:m:s") ? QStringLiteral("\u00B0") : valeur;
    UniteImposee = false;
    coeffSI = 1;
    // A unit of the tables written with blanks ("° C", "mol / L") is that unit; elsewhere a blank
    // may separate two factors.
    const QString separe = blancsEnSeparateurs(FnomUnite);
    // "° C" is thus found in the table as "°C", while "m s" finds nothing as "ms" and is read from
    // separe as m⋅s.
    FnomUnite.remove(QLatin1Char(' '));
    puissance = 0;
    Correct = true;
    Dimension.fill(0);
    DimensionPart.fill(0);
    sansDim = tuVide;
    // What came with the previous text (its LaTeX form, the Celsius mark) no longer holds.
    FUniteLatex.clear();
    isCelsius = false;
    UniteDonnee = !FnomUnite.isEmpty();
    if (FnomUnite.isEmpty())
        return;
    try {
        // Full names match in any case, so "Volt" finds V, and RecopieUnite then replaces the text
        // by the symbol. Symbols are compared as typed.
        const QString texteMinuscule = FnomUnite.toLower();
        for (const Tunite& u : tabUnitesSI)
            if (u.FnomUnite == FnomUnite || (!u.FnomComplet.isEmpty() && u.FnomComplet == texteMinuscule)) {
                RecopieUnite(u);
                return;
            }
        for (const Tunite& u : tabUnitesSpeciales)
            if (u.FnomUnite == FnomUnite) {
                RecopieUnite(u);
                return;
            }
        FnomUnite = separe;
        litFacteurs();
    } catch (const EUniteError&) {
        // Drops a scale read before the failure, such as the 10³ of "1E3" followed by an unknown
        // name; exponents already gathered are not reset.
        Correct = false;
        puissance = 0;
        coeffSI = 1;
    }
}

// Reads the text factor by factor: [1E<power>] then, for each factor, an optional "/" (division
// for the rest of the text), an optional prefix, a unit name, an optional exponent of one digit
// ("^", a sign, an ASCII or superscript digit) and a separator. ASCII signs and digits of the
// exponents are rewritten as superscripts in the text itself, without the "^".
void Tunite::litFacteurs()
{
    // A reference: the rewriting below changes the unit's own text while it is being read, so n
    // must follow any removal.
    QString& s = FnomUnite;
    qsizetype n = s.size();
    qsizetype i = 0;

    if (s.startsWith(QLatin1String("1E"))) {
        qsizetype j = 2;
        // Stopping before the last character leaves something for a factor: "1E3m" gives 3, while
        // "1E3" alone leaves no digits to convert and is refused. The test below 128 keeps out the
        // non-ASCII digits that isDigit accepts.
        while (j < n - 1 && (s[j].isDigit() || s[j] == u'+' || s[j] == u'-') && s[j].unicode() < 128)
            ++j;
        // A run that is no integer, or a power out of range, makes the unit incorrect rather than
        // wrapping around or escaping as a conversion error.
        bool ok = false;
        const int p = s.mid(2, j - 2).toInt(&ok);
        if (!ok || !dansPlage(p))
            setErreurUnite();
        puissance = static_cast<int8_t>(p);
        coeffSI = coeffPuissance(p);
        i = j;
    }

    // Not cleared once set, so "J/kg.K" and "J/kg/K" are read alike, both as J⋅kg⁻¹⋅K⁻¹.
    bool division = false;
    while (i < n) {
        Tunite facteur;
        if (s[i] == u'/') {
            ++i;
            division = true;
        }
        // In "mm" the first m is milli. A lone m has no follower and is the metre, and in "m/s"
        // the slash is no initial, so the m is again the metre.
        if (i + 1 < n && estPrefixe(s[i]) && estInitiale(s[i + 1])) {
            facteur.puissance = static_cast<int8_t>(puissancePrefixe(s[i]));
            facteur.coeffSI = coeffPuissance(facteur.puissance);
            ++i;
        }
        // Reached by a text that ends in a slash, such as "m/".
        if (i >= n)
            setErreurUnite();

        // The first character is taken whatever it is, since Ω, °, Å and % are not letters for
        // estLettre; ASCII letters then extend the name.
        qsizetype finNom = i + 1;
        while (finNom < n && estLettre(s[finNom]))
            ++finNom;
        const Tunite* entree = chercheSymbole(QStringView(s).mid(i, finNom - i));
        // When the full run is no symbol, shorter beginnings are tried, shortest first. "VA" is
        // not in the tables, so V is taken, finNom moves back to 1, and A is read as the next
        // factor without a separator.
        if (!entree) {
            for (qsizetype fin = i + 1; fin < finNom && !entree; ++fin) {
                entree = chercheSymbole(QStringView(s).mid(i, fin - i));
                if (entree)
                    finNom = fin;
            }
        }
        if (!entree)
            setErreurUnite();
        // For "kg" the prefix brings the power 3 and the table's g brings -3.
        facteur.PlusUnite(*entree);
        i = finNom;

        if (i >= n) {
            if (division)
                facteur.InverseUnite();
        } else {
            if (s[i] == u'^') {
                if (i == n - 1)
                    setErreurUnite();
                // "^2" is the power written ², which the text keeps alone: a caret left before
                // a superscript would be a second exponent in LaTeX.
                const char16_t apres = s[i + 1].unicode();
                if (apres == '+' || apres == '-' || (apres >= '0' && apres <= '9') || apres == exposantPlus ||
                    apres == exposantMoins || valeurExposant(s[i + 1]) >= 0) {
                    s.remove(i, 1);
                    // Keeps n equal to the length of the shortened text; the character after the
                    // caret is now at i.
                    --n;
                } else {
                    ++i;
                }
            }
            bool negatif = false;
            const char16_t c = s[i].unicode();
            if (c == '+' || c == '-' || c == exposantPlus || c == exposantMoins) {
                // A sign needs something after it: "s-" is an error.
                if (i == n - 1)
                    setErreurUnite();
                negatif = c == '-' || c == exposantMoins;
                s[i] = QChar(negatif ? exposantMoins : exposantPlus);
                ++i;
            }
            int exposant = 1;
            if (i < n && s[i].unicode() >= '0' && s[i].unicode() <= '9')
                s[i] = chiffreEnExposant(s[i].unicode() - '0');
            if (i < n && valeurExposant(s[i]) >= 0) {
                exposant = valeurExposant(s[i]);
                ++i;
            }
            if (negatif)
                exposant = -exposant;
            // The signs combine: in "m/s-1" the exponent goes from 1 to -1, then back to 1 because
            // of the division.
            if (division)
                exposant = -exposant;
            // The prefix is already in facteur at this point, so the exponent applies to it as
            // well.
            facteur.MulUnite('*', facteur, static_cast<int8_t>(exposant));
        }
        PlusUnite(facteur);
        if (!Correct) // a power or an exponent out of range
            setErreurUnite();

        // A separator is skipped only when something follows. Left at the end, as in "m.", it is
        // looked up as a unit name, not found, and makes the text incorrect.
        if (i + 1 < n && estSeparateur(s[i]))
            ++i;
    }

    // Looks for a table unit equal to the one read and marks the result as imposed when its text
    // is not that unit's symbol: V⋅s has the exponents of Wb, for instance. "kg" is exempt, being
    // a base unit without a row of its own. With no equal row the mark stays false.
    for (const Tunite& u : tabUnitesSI)
        if (UniteEgale(u)) {
            UniteImposee = FnomUnite != u.FnomUnite && FnomUnite != QLatin1String("kg");
            return;
        }
    for (const Tunite& u : tabUnitesSpeciales)
        if (UniteEgale(u)) {
            UniteImposee = FnomUnite != u.FnomUnite;
            return;
        }
}
