#include "util/tavutil_nombres.h"
#include "util/uniteker.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// A unit as the unit inference leaves it: exponents and a power, no text of its own.
Tunite calculee(std::array<int8_t, 7> dim, int8_t puissance, std::array<int8_t, 7> part = {})
{
    Tunite u;
    u.Dimension = dim;
    u.DimensionPart = part;
    u.puissance = puissance;
    u.coeffSI = std::pow(10.0, puissance);
    return u;
}

Tunite lueNommee(const char16_t* texte, const char* nom = "x")
{
    Tunite u;
    u.AffecteNomUnite(QString::fromUtf16(texte));
    u.nom = QString::fromUtf8(nom);
    return u;
}

class UnitesAffichage : public ::testing::Test {
protected:
    void SetUp() override
    {
        ancienne_ = localeUtilisateur();
        setLocaleUtilisateur(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override
    {
        setLocaleUtilisateur(ancienne_);
        modeLatex = false;
        avecUnitePar = false;
        precisionGlobale = 4;
    }

private:
    QLocale ancienne_;
};

const std::array<int8_t, 7> newton{1, 1, -2, 0, 0, 0, 0};

} // namespace

TEST_F(UnitesAffichage, UnitesCalculeesEcritesAvecPrefixesEtNomsSI)
{
    struct Cas {
        std::array<int8_t, 7> dim;
        int8_t puissance;
        const char16_t* attendu;
    };
    const Cas cas[] = {
        {newton, 3, u"kN"},
        {newton, 1, u"10 N"},
        {newton, 4, u"10\u2074 N"},
        {{2, 0, 0, 0, 0, 0, 0}, 6, u"km\u00B2"},
        {{2, 0, 0, 0, 0, 0, 0}, 3, u"10\u00B3 m\u00B2"},
        {{-1, 1, 0, 0, 0, 0, 0}, 0, u"kg\u22C5m\u207B\u00B9"},
        {{3, 1, 0, 0, 0, 0, 0}, 0, u"m\u00B3\u22C5kg"},
        {{1, 1, -3, 0, 0, 0, 0}, 0, u"N/s"},
        {{0, 1, -3, 0, 0, 0, 0}, 0, u"N/m s\u207B\u00B9"},
        {{0, 0, -2, 0, 0, 0, 0}, 0, u"1/s\u00B2"},
        {{0, 0, -1, 0, 0, 0, 0}, 0, u"Hz"},
        {{0, 1, 0, 0, 0, 0, 0}, 0, u"kg"},
        // a table symbol that only looks prefixed keeps its letters
        {{0, 0, 0, 0, 0, 0, 1}, 3, u"kcd"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(QString::fromUtf16(c.attendu).toStdString());
        Tunite u = calculee(c.dim, c.puissance);
        EXPECT_EQ(u.NomAff(0), QString::fromUtf16(c.attendu));
    }

    Tunite celsius = calculee({0, 0, 0, 0, 1, 0, 0}, 0);
    celsius.isCelsius = true;
    EXPECT_EQ(celsius.NomAff(0), QStringLiteral("\u00B0C"));
    // Thousands of degrees Celsius are no kilokelvins: the offset forbids the kelvin's prefix.
    EXPECT_EQ(celsius.NomAff(3), QStringLiteral("10\u00B3 \u00B0C"));
    EXPECT_EQ(lueNommee(u"\u00B0C").UniteAxe(1000, 0), QStringLiteral("/10\u00B3 \u00B0C"));
    // A fitted temperature of 0.52 °C is not 520 mK (that would be -272.63 °C).
    EXPECT_EQ(lueNommee(u"\u00B0C", "T").formatNomPrecisionUnite(0.52, 0.03),
              QStringLiteral("T=(520 \u00B130)10\u207B\u00B3 \u00B0C"));
}

TEST_F(UnitesAffichage, UnitesPartiellesEtUnitesDonnees)
{
    Tunite kmh = lueNommee(u"km/h");
    EXPECT_EQ(kmh.NomAff(0), QStringLiteral("km/h"));
    EXPECT_EQ(kmh.NomAff(3), QStringLiteral("Mm/h"));
    EXPECT_TRUE(kmh.UnitePart);
    EXPECT_EQ(kmh.nomUnite(), QStringLiteral("km/h"));

    Tunite parHeureMinute = calculee({1, 0, -2, 0, 0, 0, 0}, 0, {0, -1, -1, 0, 0, 0, 0});
    EXPECT_EQ(parHeureMinute.NomAff(0), QStringLiteral("m\u22C5h\u207B\u00B9\u22C5min\u207B\u00B9"));
    EXPECT_EQ(parHeureMinute.nomUnite(), QStringLiteral("m\u22C5h\u207B\u00B9\u22C5min\u207B\u00B9"));

    // Time or length that the part units leave over is written in seconds or metres, or under
    // the name of the SI unit it makes; the text reads back as the same unit.
    struct Cas {
        std::array<int8_t, 7> dim;
        int8_t puissance;
        std::array<int8_t, 7> part;
        const char16_t* attendu;
    };
    const Cas cas[] = {
        {{2, 1, -2, 0, 0, 0, 0}, 3, {0, 1, 0, 0, 0, 0, 0}, u"kW\u22C5h"},
        {{1, 0, -2, 0, 0, 0, 0}, 3, {0, -1, 0, 0, 0, 0, 0}, u"km\u22C5h\u207B\u00B9\u22C5s\u207B\u00B9"},
        {{1, 0, 0, 0, 0, 0, 0}, 0, {0, -1, 0, 0, 0, 0, 0}, u"m\u22C5s/h"},
        {{1, 1, -3, 0, 0, 0, 0}, 0, {0, -1, 0, 0, 0, 0, 0}, u"N/h"},
        {{2, 0, 0, 0, 0, 0, 0}, 0, {0, 0, 0, 0, 0, 1, 0}, u"ua\u22C5m"},
    };
    for (const Cas& c : cas) {
        Tunite u = calculee(c.dim, c.puissance, c.part);
        const QString texte = u.NomAff(0);
        SCOPED_TRACE(texte.toStdString());
        EXPECT_EQ(texte, QString::fromUtf16(c.attendu));
        EXPECT_TRUE(u.Correct);
        const Tunite relue = lueNommee(c.attendu);
        EXPECT_TRUE(relue.Correct);
        EXPECT_EQ(relue.Dimension, c.dim);
        EXPECT_EQ(relue.DimensionPart, c.part);
        EXPECT_EQ(relue.puissance, c.puissance);
    }
}

TEST_F(UnitesAffichage, ValeurEtUnite)
{
    struct Cas {
        const char16_t* unite;
        double valeur;
        const char16_t* attendu;
        const char16_t* chiffres; // with the digits of whole values, for read-outs
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Cas cas[] = {
        {u"m", 1500, u"1.500 km", u"1.500 km"},
        {u"s", 0.00235, u"2.350 ms", u"2.350 ms"},
        {u"m", -1500, u"-1.500 km", u"-1.500 km"},
        {u"m", 2, u"2 m", u"2.000 m"},
        {u"s", -7, u"-7 s", u"-7.000 s"},
        {u"m", 120, u"120 m", u"120.0 m"},
        {u"m", 1e30, u"1\u00B710\u00B3\u2070 m", u"1\u00B710\u00B3\u2070 m"},
        {u"m", 0, u"0 m", u"0.000 m"},
        {u"m", nan, u"", u""},
        // A number without unit takes no power of ten in front of a unit it has not.
        {u"", 1500, u"1500", u"1500"},
        {u"", 0.1, u"0.1", u"0.1"},
        {u"", 2.5e-7, u"2.5\u00B710\u207B\u2077", u"2.5\u00B710\u207B\u2077"},
        {u"\u00B0C", 21.5, u"21.5000 \u00B0C", u"21.5000 \u00B0C"},
        {u"km/h", 90, u"90 km/h", u"90.00 km/h"},
        // Units that take no prefix keep the value as it is.
        {u"mol/L", 0.1, u"0.1 mol/L", u"0.1 mol/L"},
        {u"mol/L", 0.0125, u"0.0125 mol/L", u"0.0125 mol/L"},
        {u"%", 0.5, u"0.5 %", u"0.5 %"},
        {u"mol/L", 2.5e-9, u"2.5\u00B710\u207B\u2079 mol/L", u"2.5\u00B710\u207B\u2079 mol/L"},
        {u"mol/L", 1.5, u"1.500 mol/L", u"1.500 mol/L"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(QString::fromUtf16(c.attendu).toStdString());
        Tunite u = lueNommee(c.unite);
        EXPECT_EQ(u.formatValeurEtUnite(c.valeur), QString::fromUtf16(c.attendu));
        EXPECT_EQ(u.formatValeurEtUnite(c.valeur, true), QString::fromUtf16(c.chiffres));
    }

    Tunite force = calculee(newton, 0);
    EXPECT_EQ(force.formatValeurEtUnite(2500), QStringLiteral("2.500 kN"));
    Tunite x = lueNommee(u"m");
    EXPECT_EQ(x.formatNomEtUnite(2.5, true), QStringLiteral("\u03B4x=2.500 m"));

    // The exponent format may ask for fewer digits than a whole part of three: the value is
    // rounded to them and written whole, never as "9.7E2 mm" nor "5E0 m".
    const struct {
        int chiffres;
        double valeur;
        const char16_t* attendu;
    } courts[] = {
        {2, 0.97, u"970 mm"}, {2, 96, u"96 m"},    {2, 1234, u"1.2 km"}, {1, 0.97, u"1 m"},
        {1, 96, u"100 m"},    {0, 9.7, u"10 m"},   {0, 5, u"5 m"},       {0, 1234, u"1 km"},
    };
    for (const auto& c : courts) {
        SCOPED_TRACE(QString::fromUtf16(c.attendu).toStdString());
        x.FormatU = fExponent;
        x.PrecisionU = c.chiffres;
        EXPECT_EQ(x.formatValeurEtUnite(c.valeur), QString::fromUtf16(c.attendu));
    }
}

TEST_F(UnitesAffichage, Incertitudes)
{
    struct Cas {
        double u;
        const char16_t* attendu;
    };
    const Cas cas[] = {
        {0, u"0"},
        {0.0449, u"0.045"},
        {0.01234, u"0.012"},
        {1.234, u"1.2"},
        {12.34, u"12"},
        {150, u"1.5\u00B710\u00B2"},
        {0.00001234, u"1.2\u00B710\u207B\u2075"},
        {0.00002374, u"2.4\u00B710\u207B\u2075"},
        {0.0000996, u"1.0\u00B710\u207B\u2074"},
        {std::numeric_limits<double>::quiet_NaN(), u""},
    };
    const Tunite unite = lueNommee(u"m");
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.u);
        EXPECT_EQ(unite.formatIncert(c.u), QString::fromUtf16(c.attendu));
    }

    Tunite x = lueNommee(u"m");
    EXPECT_EQ(x.formatNomPrecisionUnite(1234.6, 12), QStringLiteral("x=(1.235 \u00B10.012)km"));
    EXPECT_EQ(x.formatNomPrecisionUnite(1234.6, 40), QStringLiteral("x=(1.23 \u00B10.04)km"));
    EXPECT_EQ(x.formatNomPrecisionUnite(0, 0.012), QStringLiteral("x=(0 \u00B112)mm"));
    // A value smaller than its uncertainty takes the uncertainty's scale, with no sign once zero.
    EXPECT_EQ(x.formatNomPrecisionUnite(4.29e-17, 5.12e-3), QStringLiteral("x=(0 \u00B15)mm"));
    EXPECT_EQ(x.formatNomPrecisionUnite(-4.29e-17, 5.12e-3), QStringLiteral("x=(0 \u00B15)mm"));
    EXPECT_EQ(x.formatNomPrecisionUnite(0.9, 1.2), QStringLiteral("x=(0.9 \u00B11.2)m"));
    EXPECT_EQ(x.formatNomPrecisionUnite(1234.6, 0), QStringLiteral("x=(1234.600000 ?\?)m"));
    // Seven digits for the value at most; the uncertainty keeps its own.
    EXPECT_EQ(x.formatNomPrecisionUnite(1234.6, 2e-6), QStringLiteral("x=(1.234600 \u00B10.0000000020)km"));
    EXPECT_EQ(x.formatNomPrecisionUnite(1234.6, 5e-4), QStringLiteral("x=(1.234600 \u00B10.0000005)km"));
    EXPECT_EQ(x.nomIncertitude(), QStringLiteral("u(x)"));

    // A number without unit is written as it is, as the values are, while that takes no more
    // than three zeros; then a power of ten alone, with no product sign after it in LaTeX.
    struct CasNombre {
        double valeur, u95;
        const char16_t* ecran;
        const char* latex;
    };
    const CasNombre nombres[] = {
        {0.933, 0.122, u"b=(0.93 \u00B10.12)", "$b=\\SI{0.93+-0.12}{}$"},
        {2.009, 0.019, u"b=(2.009 \u00B10.019)", "$b=\\SI{2.009+-0.019}{}$"},
        {1234.6, 12, u"b=(1235 \u00B112)", "$b=\\SI{1235+-12}{}$"},
        {1.2e-6, 3e-8, u"b=(1.20 \u00B10.03)10\u207B\u2076 ", "$b=\\SI{1.20+-0.03}{10^{-6}}$"},
    };
    Tunite b = calculee({}, 0);
    b.nom = QStringLiteral("b");
    for (const CasNombre& c : nombres) {
        SCOPED_TRACE(c.latex);
        EXPECT_EQ(b.formatNomPrecisionUnite(c.valeur, c.u95), QString::fromUtf16(c.ecran));
        modeLatex = true;
        EXPECT_EQ(b.formatNomPrecisionUnite(c.valeur, c.u95).toStdString(), c.latex);
        modeLatex = false;
    }
}

TEST_F(UnitesAffichage, NombresParFormat)
{
    struct Cas {
        double x;
        TnombreFormat format;
        int precision;
        const char16_t* attendu;
    };
    const Cas cas[] = {
        {3725, fLongueDuree, 4, u"01:02:05"},
        {93725, fLongueDuree, 4, u"1d 02:02"},
        {255, fHexa, 2, u"FF"},
        {-1, fHexa, 4, u"FFFF"},
        {5, fBinary, 4, u"0101"},
        {12.5041667, fDegreMinute, 4, u"12\u00B030'15\""},
        {12.9999999, fDegreMinute, 4, u"13\u00B00'"},
        {-0.5, fDegreMinute, 4, u"-0\u00B030'"},
        {1234.5, fExponent, 3, u"1.23\u00B710\u00B3"},
        {1.5, fExponent, 3, u"1.50"},
        {1.5, fFixed, 3, u"1.500"},
        {2, fFixed, 2, u"2.00"},
        // A value that rounds to zero has no sign to show; one that does not keeps it.
        {-0.004, fFixed, 2, u"0.00"},
        {-0.0, fFixed, 1, u"0.0"},
        {-0.005001, fFixed, 2, u"-0.01"},
        {1.5, fDefaut, 4, u"1.500"},
        {std::numeric_limits<double>::quiet_NaN(), fFixed, 2, u""},
        {std::numeric_limits<double>::quiet_NaN(), fHexa, 2, u""},
        {std::numeric_limits<double>::infinity(), fLongueDuree, 2, u""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(QString::fromUtf16(c.attendu).toStdString());
        EXPECT_EQ(FormatNombreU(c.x, c.format, c.precision), QString::fromUtf16(c.attendu));
    }
    // The same with the unit, as the table, a report and a graph's label write it.
    Tunite x = lueNommee(u"m", "x");
    x.FormatU = fFixed;
    x.PrecisionU = 2;
    EXPECT_EQ(x.formatValeurEtUnite(-0.004), QStringLiteral("0.00 m"));
    Tunite celsius = lueNommee(u"\u00B0C", "T");
    celsius.PrecisionU = 1;
    EXPECT_EQ(celsius.formatValeurEtUnite(-0.04), QStringLiteral("0.0 \u00B0C"));
}

TEST_F(UnitesAffichage, TitresDAxesEtPentes)
{
    EXPECT_EQ(lueNommee(u"m/s").UniteAxe(1, 0), QStringLiteral("(m/s)"));
    EXPECT_EQ(lueNommee(u"m").UniteAxe(1, 0), QStringLiteral("/m"));
    EXPECT_EQ(lueNommee(u"m").UniteAxe(1000, 0), QStringLiteral("/km"));
    EXPECT_EQ(lueNommee(u"").UniteAxe(1, 0), QString());
    Tunite duree = lueNommee(u"s");
    duree.FormatU = fLongueDuree;
    EXPECT_EQ(duree.UniteAxe(1, 3600), QStringLiteral("/hour"));
    avecUnitePar = true;
    EXPECT_EQ(lueNommee(u"m").UniteAxe(1, 0), QStringLiteral("(m)"));

    Tunite pente = lueNommee(u"m/s", "v");
    EXPECT_EQ(pente.FormatValeurPente(1234), QStringLiteral("1.23 km/s"));
    EXPECT_EQ(pente.FormatNomPenteUnite(0.0123), QStringLiteral("v=12.3 mm/s"));
    EXPECT_EQ(pente.FormatValeurPente(0), QString());
    EXPECT_EQ(pente.FormatNomPente(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("v=?"));
    // A report writes the slope with the screen's prefix and digits.
    modeLatex = true;
    EXPECT_EQ(pente.FormatNomPenteUnite(0.0123).toStdString(), "$v=\\SI{12.3}{mm/s}$");
    EXPECT_EQ(pente.FormatNomPenteUnite(1.5e-5).toStdString(), "$v=\\SI{15.0}{\\micro m/s}$");
    modeLatex = false;
}

TEST_F(UnitesAffichage, TextesLatex)
{
    modeLatex = true;
    EXPECT_EQ(TexteExposant(2), QStringLiteral("^2"));
    EXPECT_EQ(TexteExposant(-1), QStringLiteral("^{-1}"));
    EXPECT_EQ(PrefixePuissance10(QStringLiteral("m"), 3), QStringLiteral("10^3\\cdot m"));
    EXPECT_EQ(PrefixePuissance10(QStringLiteral("m"), 12), QStringLiteral("10^{12}\\cdot m"));

    Tunite x = lueNommee(u"m");
    EXPECT_EQ(x.formatValeurEtUnite(1500), QStringLiteral("\\SI{1.500}{\\kilo m}"));
    EXPECT_EQ(x.formatNomEtUnite(2.5, true), QStringLiteral("$\\delta x=\\SI{2.500}{\\meter}$"));
    EXPECT_EQ(lueNommee(u"N").formatValeurEtUnite(2), QStringLiteral("\\SI{2}{\\newton}"));
    EXPECT_EQ(x.formatNomPrecisionUnite(1234.6, 12), QStringLiteral("$x=\\SI{1.235+-0.012}{\\kilo m}$"));
    EXPECT_EQ(x.UniteAxe(1, 0), QStringLiteral("/\\si{\\meter}"));
    Tunite lineique = calculee({-1, 1, 0, 0, 0, 0, 0}, 0);
    // A unit written from the SI base units takes its power of ten as the screen writes it, not a
    // prefix on the kilogram's ("\mega g"); a value in it is then written unscaled, as on the screen.
    EXPECT_EQ(lineique.NomAff(3), QStringLiteral("10^3\\cdot kg.m^{-1}"));
    EXPECT_EQ(lineique.formatValeurEtUnite(1500), QStringLiteral("\\SI{1500}{kg.m^{-1}}"));
    modeLatex = false;
    EXPECT_EQ(lineique.NomAff(3), QStringLiteral("10\u00B3 kg\u22C5m\u207B\u00B9"));
    EXPECT_EQ(lineique.formatValeurEtUnite(1500), QStringLiteral("1500 kg\u22C5m\u207B\u00B9"));
    modeLatex = true;

    // A unit computed from a prefixed one keeps that text (P = m·9.81 with m in kg): its prefix
    // is counted once, as on the screen.
    struct Cas {
        std::array<int8_t, 7> dim;
        int8_t puissanceUnite;
        const char16_t* texte;
        int8_t puissance;
        const char16_t* ecran;
        const char* latex;
    };
    const std::array<int8_t, 7> masse{0, 1, 0, 0, 0, 0, 0}, temps{0, 0, 1, 0, 0, 0, 0},
        longueur{1, 0, 0, 0, 0, 0, 0}, acceleration{1, 0, -2, 0, 0, 0, 0};
    const Cas cas[] = {
        {masse, 0, u"kg", 0, u"kg", "\\kilo g"},
        {masse, -3, u"g", 0, u"g", "g"},
        {temps, -3, u"ms", 0, u"ms", "\\milli s"},
        {temps, -3, u"ms", -3, u"\u00B5s", "\\micro s"},
        {longueur, -2, u"cm", 0, u"cm", "\\centi m"},
        {acceleration, -3, u"mm/s\u00B2", 0, u"mm/s\u00B2", "\\milli m/s^2"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(QString::fromUtf16(c.texte).toStdString());
        Tunite copie = calculee(c.dim, c.puissanceUnite);
        copie.FnomUnite = QString::fromUtf16(c.texte);
        modeLatex = false;
        EXPECT_EQ(copie.NomAff(c.puissance).toStdString(), QString::fromUtf16(c.ecran).toStdString());
        modeLatex = true;
        EXPECT_EQ(copie.NomAff(c.puissance).toStdString(), c.latex);
    }
}

// Every character of a unit text takes its siunitx form, given or computed, at any power.
TEST_F(UnitesAffichage, LesCaracteresDesUnitesEnLatex)
{
    modeLatex = true;
    struct Cas {
        const char16_t* texte;
        int8_t puissance;
        const char* attendu;
    };
    const Cas cas[] = {
        {u"k\u03A9", 0, "k\\ohm "},      {u"m\u03A9", 0, "m\\ohm "},
        {u"\u03BCm", 0, "\\micro m"},    {u"\u00B5m", 0, "\\micro m"},
        {u"N\u22C5m", 0, "N.m"},         {u"m\u22C5h^-1\u22C5min^-1", 0, "m.h^{-1}.min^{-1}"},
        {u"\u00B0C", 0, "\\celsius"},    {u"\u00C5", 0, "\\angstrom"},
        {u"\u03A9", 3, "\\kilo \\ohm "}, {u"N\u22C5m", -3, "10^{-3}\\cdot N.m"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(QString::fromUtf16(c.texte).toStdString());
        EXPECT_EQ(lueNommee(c.texte).NomAff(c.puissance), QString::fromUtf8(c.attendu));
    }
    // Computed units: "m⋅s" of a product, a prefix on a unit of the table.
    EXPECT_EQ(calculee({1, 0, 1, 0, 0, 0, 0}, 0).NomAff(0), QStringLiteral("m.s"));
    EXPECT_EQ(calculee({2, 1, -3, -2, 0, 0, 0}, 0).NomAff(-3), QStringLiteral("\\milli \\ohm "));
    // The texts that are not given: a pure length, a value in degrees Celsius, free forms.
    EXPECT_EQ(calculee({2, 0, 0, 0, 0, 0, 0}, 0).NomAff(-12), QStringLiteral("\\micro m^2"));
    Tunite celsius = lueNommee(u"\u00B0C", "T");
    EXPECT_EQ(celsius.formatValeurEtUnite(21.5), QStringLiteral("\\SI{21.5000}{\\celsius}"));
}
