/*
 * Exercises the arithmetic of units: units are read from short texts by lue, combined by products,
 * quotients, powers, slopes or conversions, and the result is checked through its exponents, its
 * power of ten, its text or the error it raises. A result can fail in two ways, by an EUniteError
 * or just by Correct turned false, and the tests tell the two apart. The global uniteSIActive
 * changes rounding and comparison, so the fixture puts it back to false after each test.
 */
#include "util/uniteker.h"
#include "util/uniteker_conversion.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Dim = std::array<int, 7>;

// Widens the exponents to int so that they compare with a Dim literal. The order is metre,
// kilogram, second, ampere, kelvin, mole, candela: a speed is {1, 0, -1, 0, 0, 0, 0}.
Dim dims(const TexposantsUnite& d)
{
    Dim r{};
    for (int k = 0; k < 7; ++k)
        r[k] = d[k];
    return r;
}

// An unreadable text raises nothing here: the unit comes back with Correct false, and a caller
// that relies on a readable one has to check it.
Tunite lue(const char16_t* texte)
{
    Tunite u;
    u.AffecteNomUnite(QString::fromUtf16(texte));
    return u;
}

class UnitesAlgebre : public ::testing::Test {
protected:
    // Runs even when an assertion has stopped the test early, so a uniteSIActive left true cannot
    // reach the next test.
    void TearDown() override { uniteSIActive = false; }
};

} // namespace

TEST_F(UnitesAlgebre, ProduitsQuotientsEtPuissances)
{
    Tunite vitesse;
    // The sign acts on the exponents: '-' subtracts those of the second operand (a quotient), '+'
    // adds them (a product).
    vitesse.AdUnite('-', lue(u"m"), lue(u"s"));
    EXPECT_EQ(dims(vitesse.Dimension), (Dim{1, 0, -1, 0, 0, 0, 0}));

    Tunite surface;
    surface.AdUnite('+', lue(u"km"), lue(u"km"));
    // The prefixes add up as well: 3 + 3 = 6, and coeffSI follows as 10 to the 6th.
    EXPECT_EQ(surface.puissance, 6);
    EXPECT_DOUBLE_EQ(surface.coeffSI, 1e6);
    EXPECT_EQ(dims(surface.Dimension), (Dim{2, 0, 0, 0, 0, 0, 0}));

    Tunite racine;
    // '/' with 2 takes a square root by halving the exponents: 2 / 2 = 1 gives the metre. MulUnite
    // writes the result of its operand into the receiver, whereas PuissUnite below changes the
    // receiver itself.
    racine.MulUnite('/', lue(u"m2"), 2);
    EXPECT_TRUE(racine.Correct);
    EXPECT_EQ(racine.NomAff(0), QStringLiteral("m"));

    Tunite carre = lue(u"km");
    carre.PuissUnite('*', 2);
    EXPECT_EQ(carre.puissance, 6);
    EXPECT_EQ(dims(carre.Dimension), (Dim{2, 0, 0, 0, 0, 0, 0}));

    Tunite inverse = lue(u"km/h");
    inverse.InverseUnite();
    EXPECT_EQ(inverse.puissance, -3);
    // The hour is counted apart from the power of ten: its part exponent goes from -1 to 1 while
    // the kilo goes from 3 to -3.
    EXPECT_EQ(dims(inverse.DimensionPart), (Dim{0, 1, 0, 0, 0, 0, 0}));
}

TEST_F(UnitesAlgebre, RacineImpossibleLeveIncorrectUnit)
{
    Tunite u = lue(u"m3");
    try {
        // 3 is odd, so the root would need an exponent of 1.5. The call throws, and also leaves
        // the unit marked incorrect for code that reads it after the catch.
        u.PuissUnite('/', 2);
        FAIL() << "no error";
    } catch (const EUniteError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Incorrect unit"));
    }
    EXPECT_FALSE(u.Correct);

    Tunite racineKm;
    EXPECT_THROW(racineKm.MulUnite('/', lue(u"km"), 2), EUniteError);
    Tunite heureParMinute = lue(u"h/min");
    // The time exponents cancel in h/min (1 - 1 = 0), so only the part exponents, 1 for the hour
    // and -1 for the minute, show that no square root exists.
    EXPECT_THROW(heureParMinute.PuissUnite('/', 2), EUniteError);
    Tunite racineZero;
    // A root of order zero is refused with the same error instead of reaching a division by zero.
    EXPECT_THROW(racineZero.MulUnite('/', lue(u"m"), 0), EUniteError);
}

// Results beyond the 8-bit exponents are incorrect units, never wrapped-around ones.
TEST_F(UnitesAlgebre, ExposantsHorsPlageRendentLUniteIncorrecte)
{
    Tunite u = lue(u"km");
    // The length exponent 100 fits in 8 bits but the power of ten, 3 × 100 = 300, does not.
    // Nothing is thrown here, unlike for an impossible root: Correct is the sole signal.
    u.PuissUnite('*', 100);
    EXPECT_FALSE(u.Correct);

    Tunite produit;
    Tunite grand = lue(u"Em");
    grand.PuissUnite('*', 7);
    // 18 × 7 = 126 still fits under 127, so the failure below comes from the product, 126 + 126 =
    // 252, and not from this operand.
    ASSERT_TRUE(grand.Correct);
    produit.AdUnite('+', grand, grand);
    EXPECT_FALSE(produit.Correct);
}

TEST_F(UnitesAlgebre, GenresSansDimensionDansLesProduits)
{
    const Tunite parSeconde = lue(u"s-1");
    Tunite u = lue(u"rad");
    u.PlusUnite(parSeconde);
    EXPECT_EQ(u.sansDim, tuRadian);

    u = lue(u"rad");
    u.PlusUnite(lue(u"rad"));
    EXPECT_EQ(u.sansDim, tuVide);

    u = lue(u"%");
    u.PlusUnite(lue(u"m"));
    // PlusUnite keeps the receiver's percent when it is multiplied by a metre, while AdUnite below
    // drops it for the same pair; the radian survives in both.
    EXPECT_EQ(u.sansDim, tuPourCent);

    Tunite produit;
    produit.AdUnite('+', lue(u"%"), lue(u"m"));
    EXPECT_EQ(produit.sansDim, tuVide);
    produit.AdUnite('-', lue(u"rad"), lue(u"s"));
    EXPECT_EQ(produit.sansDim, tuRadian);

    // Both have zero exponents, so equality has to look at the kind of angle too.
    EXPECT_FALSE(lue(u"\u00B0").UniteEgale(lue(u"rad")));
}

TEST_F(UnitesAlgebre, UnitesSIActivesArrondissentLaPuissanceAuMultipleDe3)
{
    uniteSIActive = true;
    Tunite u;
    u.AdUnite('+', lue(u"cm"), lue(u"m"));
    // The nearest multiple of 3 is taken: cm⋅m gives -2, hence -3; hm⋅hm gives 4, hence 3; hm⋅km
    // gives 5, hence 6. coeffSI must follow the rounded power, not the exact one.
    EXPECT_EQ(u.puissance, -3);
    EXPECT_DOUBLE_EQ(u.coeffSI, 1e-3);
    u.AdUnite('+', lue(u"hm"), lue(u"hm"));
    EXPECT_EQ(u.puissance, 3);
    u.AdUnite('+', lue(u"hm"), lue(u"km"));
    EXPECT_EQ(u.puissance, 6);
}

TEST_F(UnitesAlgebre, OperandesQuiDoiventConcorder)
{
    Tunite m = lue(u"m");
    Tunite parametre;
    parametre.Adaptable = true;
    Tunite somme;
    // An operand marked Adaptable takes the unit of the other one, so this check modifies its
    // argument as well as the receiver.
    somme.VerifUniteEgale(m, parametre);
    EXPECT_EQ(somme.nomUnite(), QStringLiteral("m"));
    EXPECT_EQ(parametre.nomUnite(), QStringLiteral("m"));
    EXPECT_EQ(dims(parametre.Dimension), (Dim{1, 0, 0, 0, 0, 0, 0}));

    Tunite s = lue(u"s");
    try {
        somme.VerifUniteEgale(m, s);
        FAIL() << "no error";
    } catch (const EUniteError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Incorrect unit"));
    }

    Tunite km = lue(u"km");
    // The dimensions agree but the powers of ten, 3 and 0, do not. That is an error unless
    // uniteSIActive is set, as the same call shows next.
    EXPECT_THROW(somme.VerifUniteEgale(km, m), EUniteError);
    uniteSIActive = true;
    EXPECT_NO_THROW(somme.VerifUniteEgale(km, m));
    EXPECT_TRUE(somme.Correct);
}

TEST_F(UnitesAlgebre, TauxEtPentes)
{
    // A velocity of a position typed in km against a time typed in h.
    Tunite x = lue(u"km");
    const Tunite t = lue(u"h");
    Tunite v;
    v.AdUnite('-', x, t);
    // Called once the quotient is made, with the same operands in the same order, so that the text
    // is built from their own units, km and h.
    v.VerifTaux(x, t);
    EXPECT_EQ(v.nomUnite(), QStringLiteral("km/h"));

    Tunite ux = lue(u"s");
    Tunite uy = lue(u"V");
    ux.nom = QStringLiteral("t");
    uy.nom = QStringLiteral("U");
    Tunite pente;
    // The abscissa comes first, for the units as for the scales, yet the slope is the second unit
    // over the first: V/s.
    pente.UniteDerivee(ux, uy, gLin, gLin);
    EXPECT_EQ(pente.nomUnite(), QStringLiteral("V/s"));
    EXPECT_TRUE(pente.UniteImposee);
    EXPECT_EQ(pente.nom, QStringLiteral("dU/dt"));

    Tunite f = lue(u"Hz");
    Tunite gain = lue(u"dB");
    f.nom = QStringLiteral("f");
    gain.nom = QStringLiteral("G");
    // The same object is used again, so the unit and the name of the previous slope must both be
    // replaced.
    pente.UniteDerivee(f, gain, gLog, gdB);
    EXPECT_EQ(pente.nomUnite(), QStringLiteral("dB/decade"));
    EXPECT_EQ(pente.nom, QStringLiteral("d(G)/dlog(f)"));
}

// A slope on any scale is written with the axes' own units where they combine; its value keeps
// the engineering prefix a reader expects, or none where the unit takes none.
TEST_F(UnitesAlgebre, LaPenteSurChaqueEchelleGardeLesUnitesDesAxes)
{
    struct Cas {
        const char16_t *x, *y;
        Tgraduation gx, gy;
        double valeur;
        const char16_t* texte;
    };
    const Cas cas[] = {
        {u"s", u"V", gLin, gLin, 2.5, u"dU/dt=2.50 V/s"},
        {u"s", u"V", gLin, gLin, 0.0025, u"dU/dt=2.50 mV/s"},
        {u"s", u"V", gLin, gLog, 2.5, u"dlog(U)/dt=2.50 s\u207B\u00B9"},
        {u"s", u"V", gInv, gLin, 2.5, u"dU/d(1/t)=2.50 V\u22C5s"},
        // Two values of one unit, or two logarithms, make a number: no "m/m", even on one
        // object that gave the slope of other axes before.
        {u"m", u"m", gLin, gLin, 360, u"dU/dt=360"},
        {u"m", u"m", gLog, gLog, 2, u"dlog(U)/dlog(t)=2.00"},
        {u"s", u"V", gLog, gLog, 2.5, u"dlog(U)/dlog(t)=2.50"},
        {u"mL", u"", gLin, gLin, 0.25, u"dU/dt=0.250 mL\u207B\u00B9"},
        {u"s", u"m/s", gLin, gLin, 9.81, u"dU/dt=9.81 m/s\u00B2"},
        {u"h", u"km", gLin, gLin, 90, u"dU/dt=90.0 km/h"},
    };
    Tunite pente;
    for (const Cas& c : cas) {
        SCOPED_TRACE(QString::fromUtf16(c.texte).toStdString());
        Tunite ux = lue(c.x);
        Tunite uy = lue(c.y);
        ux.nom = QStringLiteral("t");
        uy.nom = QStringLiteral("U");
        // A logarithmic ordinate loses its unit, which leaves 1/s, and an inverse abscissa turns
        // the division by 1/s into V⋅s.
        pente.UniteDerivee(ux, uy, c.gx, c.gy);
        EXPECT_EQ(pente.FormatNomPenteUnite(c.valeur).toStdString(),
                  QString::fromUtf16(c.texte).toStdString());
    }
}

// The conversions a merge applies between the unit a file writes and the unit of the quantity
// that receives it (exact factors: 1 h = 3600 s, 1 ua = 149 597 870 700 m, 0 °C = 273.15 K).
TEST_F(UnitesAlgebre, ConversionsEntreUnitesDeMemeGrandeur)
{
    constexpr double pi = 3.14159265358979323846;
    // Factors are positive, so -1 cannot be mistaken for one, and it is compared exactly.
    constexpr double non = -1; // no conversion
    struct Cas {
        const char16_t* de;
        const char16_t* vers;
        // The value is multiplied by facteur and then shifted by decalage: 25 °C gives 25 × 1 +
        // 273.15 = 298.15 K.
        double facteur, decalage;
    };
    // Equal exponents are not enough: a percent becomes a plain number with 0.01, but a degree or
    // a decibel does not. An unreadable unit converts to the same text with factor 1, and to
    // nothing in metres.
    const Cas cas[] = {
        {u"km/h", u"m/s", 1 / 3.6, 0},  {u"min", u"s", 60, 0},
        {u"h", u"min", 60, 0},          {u"ms", u"min", 1 / 60000.0, 0},
        {u"\u00C5", u"nm", 0.1, 0},     {u"\u00B5m", u"nm", 1000, 0},
        {u"mL", u"L", 1e-3, 0},         {u"cm3", u"mL", 1, 0},
        {u"ua", u"km", 149597870.7, 0}, {u"\u00B0", u"rad", pi / 180, 0},
        {u"tr", u"\u00B0", 360, 0},     {u"\u00B0C", u"K", 1, 273.15},
        {u"K", u"\u00B0C", 1, -273.15}, {u"%", u"", 0.01, 0},
        {u"GHz", u"Hz", 1e9, 0},        {u"V", u"nm", non, 0},
        {u"km/s", u"nm", non, 0},       {u"\u00B0", u"", non, 0},
        {u"dB", u"", non, 0},           {u"s", u"Hz", non, 0},
        {u"zorglub", u"m", non, 0},     {u"zorglub", u"zorglub", 1, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(QString::fromUtf16(c.de).toStdString() + " -> " +
                     QString::fromUtf16(c.vers).toStdString());
        double facteur = 0;
        double decalage = 0;
        const bool possible = ConversionUnite(lue(c.de), lue(c.vers), facteur, decalage);
        EXPECT_EQ(possible, c.facteur != non);
        if (!possible)
            continue;
        // The tolerance is relative because the factors run from about 1e-5 to 1e9; a fixed one
        // would be too loose for the small ones or too strict for the large ones.
        EXPECT_NEAR(facteur, c.facteur, 1e-12 * c.facteur);
        EXPECT_NEAR(decalage, c.decalage, 1e-12);
    }
}
