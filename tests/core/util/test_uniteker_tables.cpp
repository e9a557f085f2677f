/*
 * Checks how a text becomes a unit: AffecteNomUnite splits it into factors, rewrites it, and fills
 * the exponents, the power of ten and the flags that the tests then read. Unreadable texts must
 * end in a neutral, incorrect unit without an exception. The remaining tests cover a unit that is
 * read twice, the tables of known units, and angles, whose unit depends on the global angleEnDegre
 * that the fixture resets.
 */
#include "util/maths_vecteur.h"
#include "util/uniteker.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Dim = std::array<int, 7>;

// Same order of exponents as the expected rows: metre, kilogram, second, ampere, kelvin, mole,
// candela.
Dim dimsDe(const TexposantsUnite& d)
{
    Dim r{};
    for (int k = 0; k < 7; ++k)
        r[k] = d[k];
    return r;
}

Tunite lue(const QString& texte)
{
    Tunite u;
    u.AffecteNomUnite(texte);
    return u;
}

class UnitesLecture : public ::testing::Test {
protected:
    // Restores radians even after a failed assertion; otherwise later tests in the same process
    // would see angles in degrees.
    void TearDown() override { angleEnDegre = false; }
};

} // namespace

TEST_F(UnitesLecture, TextesLusFacteurParFacteur)
{
    struct Cas {
        const char16_t* texte;
        const char16_t* texteFinal; // the text as rewritten by the reading
        // Power of ten relative to the SI base units. As the kilogram is the base, "g" has -3 and
        // "kg" has 0; "mol/L" has 3 because the litre, 10⁻³ m³, stands in the denominator.
        int puissance;
        Dim dim;
        bool imposee;
    };
    // A slash applies to all the factors after it, so "J/kg.K" has the same exponents as
    // "J.kg-1.K-1". Known symbols win over a prefix: "cd" is the candela. A digit right after a
    // symbol is its exponent, so "m2s" reads as m²⋅s.
    const Cas cas[] = {
        {u"", u"", 0, {0, 0, 0, 0, 0, 0, 0}, false},
        {u"1", u"1", 0, {0, 0, 0, 0, 0, 0, 0}, false},
        {u"kg", u"kg", 0, {0, 1, 0, 0, 0, 0, 0}, false},
        {u"g", u"g", -3, {0, 1, 0, 0, 0, 0, 0}, false},
        {u"kg.m/s2", u"kg.m/s\u00B2", 0, {1, 1, -2, 0, 0, 0, 0}, true},
        {u"Newton", u"N", 0, {1, 1, -2, 0, 0, 0, 0}, false},
        {u"newton", u"N", 0, {1, 1, -2, 0, 0, 0, 0}, false},
        {u"\u00B5m", u"\u00B5m", -6, {1, 0, 0, 0, 0, 0, 0}, true},
        {u"\u03BCm", u"\u03BCm", -6, {1, 0, 0, 0, 0, 0, 0}, true},
        {u"Zm", u"Zm", 21, {1, 0, 0, 0, 0, 0, 0}, true},
        {u"ym", u"ym", -24, {1, 0, 0, 0, 0, 0, 0}, true},
        {u"m.\u00C5", u"m.\u00C5", -10, {2, 0, 0, 0, 0, 0, 0}, false},
        {u"N\u22C5m", u"N\u22C5m", 0, {2, 1, -2, 0, 0, 0, 0}, true},
        {u"1E3m", u"1E3m", 3, {1, 0, 0, 0, 0, 0, 0}, true},
        {u"1E-3 m", u"1E-3m", -3, {1, 0, 0, 0, 0, 0, 0}, true},
        {u"m2s", u"m\u00B2s", 0, {2, 0, 1, 0, 0, 0, 0}, false},
        {u"m^-2", u"m\u207B\u00B2", 0, {-2, 0, 0, 0, 0, 0, 0}, false},
        {u"m^2", u"m\u00B2", 0, {2, 0, 0, 0, 0, 0, 0}, false},
        {u"kg.m^\u00B2/s^3", u"kg.m\u00B2/s\u00B3", 0, {2, 1, -3, 0, 0, 0, 0}, true},
        {u"J/kg.K", u"J/kg.K", 0, {2, 0, -2, 0, -1, 0, 0}, true},
        {u"J.kg-1.K-1", u"J.kg\u207B\u00B9.K\u207B\u00B9", 0, {2, 0, -2, 0, -1, 0, 0}, false},
        {u"m/s/s", u"m/s/s", 0, {1, 0, -2, 0, 0, 0, 0}, false},
        {u"mmol", u"mmol", -3, {0, 0, 0, 0, 0, 1, 0}, true},
        {u"pH", u"pH", -12, {2, 1, -2, -2, 0, 0, 0}, true},
        {u"cd", u"cd", 0, {0, 0, 0, 0, 0, 0, 1}, false},
        {u"mol/L", u"mol/L", 3, {-3, 0, 0, 0, 0, 1, 0}, true},
        {u"Nm", u"Nm", 0, {2, 1, -2, 0, 0, 0, 0}, true},
        // A blank between two factors separates them; elsewhere it is dropped.
        {u"m s-1", u"m\u22C5s\u207B\u00B9", 0, {1, 0, -1, 0, 0, 0, 0}, false},
        {u" kg  m / s 2 ", u"kg\u22C5m/s\u00B2", 0, {1, 1, -2, 0, 0, 0, 0}, true},
        {u"m s ^-1", u"m\u22C5s\u207B\u00B9", 0, {1, 0, -1, 0, 0, 0, 0}, false},
        {u"mol / L", u"mol/L", 3, {-3, 0, 0, 0, 0, 1, 0}, true},
        {u"\u00B0 C", u"\u00B0C", 0, {0, 0, 0, 0, 1, 0, 0}, false},
    };
    for (const Cas& c : cas) {
        const QString texte = QString::fromUtf16(c.texte);
        SCOPED_TRACE(texte.toStdString());
        const Tunite u = lue(texte);
        EXPECT_TRUE(u.Correct);
        EXPECT_EQ(u.nomUnite(), QString::fromUtf16(c.texteFinal));
        EXPECT_EQ(u.puissance, c.puissance);
        // The coefficient holds nothing but the power of ten, so the two fields must change
        // together.
        EXPECT_DOUBLE_EQ(u.coeffSI, Puissance10(c.puissance));
        EXPECT_EQ(dimsDe(u.Dimension), c.dim);
        EXPECT_EQ(u.UniteImposee, c.imposee);
        // An empty text is a valid unit that nobody gave: Correct stays true while UniteDonnee is
        // false.
        EXPECT_EQ(u.UniteDonnee, !texte.isEmpty());
    }
}

// Hours, minutes and days keep their factor out of coeffSI: it is carried by the part exponents.
TEST_F(UnitesLecture, UnitesPartiellesEtSansDimension)
{
    const Tunite kmh = lue(QStringLiteral("km/h"));
    EXPECT_EQ(kmh.puissance, 3);
    // The full factor of km/h would be 1000 / 3600, about 0.278; the coefficient keeps just the
    // kilo, and the -1 in DimensionPart records the hour.
    EXPECT_DOUBLE_EQ(kmh.coeffSI, 1000);
    EXPECT_EQ(dimsDe(kmh.Dimension), (Dim{1, 0, -1, 0, 0, 0, 0}));
    EXPECT_EQ(dimsDe(kmh.DimensionPart), (Dim{0, -1, 0, 0, 0, 0, 0}));

    const Tunite minute = lue(QStringLiteral("min"));
    EXPECT_EQ(dimsDe(minute.DimensionPart), (Dim{0, 0, 1, 0, 0, 0, 0}));
    // PbUnite warns that coeffSI alone does not bring a value to SI units.
    EXPECT_TRUE(minute.PbUnite());
    // Every unit built on them lacks its factor too; the turn and the degree are angles.
    for (const char* texte : {"km/h", "an", "tr/min", "m/j", "mA.h"})
        EXPECT_TRUE(lue(QString::fromUtf8(texte)).PbUnite()) << texte;
    for (const char* texte : {"km", "s", "tr", "\u00B0/s", "mol/L"})
        EXPECT_FALSE(lue(QString::fromUtf8(texte)).PbUnite()) << texte;

    EXPECT_EQ(lue(QStringLiteral("dB")).sansDim, tuDecibel);
    EXPECT_EQ(lue(QStringLiteral("rad/s")).sansDim, tuRadian);
    // The sexagesimal notation is read as plain degrees, and its text is replaced by the degree
    // sign.
    const Tunite dms = lue(QStringLiteral("d:m:s"));
    EXPECT_EQ(dms.nomUnite(), QStringLiteral("\u00B0"));
    EXPECT_EQ(dms.sansDim, tuDegre);
    EXPECT_TRUE(lue(QStringLiteral("\u00B0C")).isCelsius);
}

TEST_F(UnitesLecture, TexteIlliblePasseEnUniteIncorrecteSansErreur)
{
    // An exponent takes a single digit, hence "m22" is refused; a separator, sign or caret needs
    // something after it, and brackets are not read.
    const char16_t* textes[] = {
        u"m22",
        u".",
        u"m.",
        u"J/(kg.K)",
        u"cd/m2",
        u"m^",
        u"m-",
        u"m/",
        u"xyz",
        // powers of ten out of the 8-bit range, or no integer after "1E"
        u"1E200m",
        u"1E127km",
        u"1Em",
        u"1E",
        u"Ym6",
    };
    for (const char16_t* t : textes) {
        const QString texte = QString::fromUtf16(t);
        SCOPED_TRACE(texte.toStdString());
        Tunite u;
        EXPECT_NO_THROW(u.AffecteNomUnite(texte));
        EXPECT_FALSE(u.Correct);
        // Whatever was read before the error is dropped, so the unit is left with power 0 and
        // coefficient 1 instead of a partial result.
        EXPECT_EQ(u.puissance, 0);
        EXPECT_EQ(u.coeffSI, 1);
        // The text counts as given even though it could not be read; this separates a bad unit
        // from an absent one.
        EXPECT_TRUE(u.UniteDonnee);
    }
}

// A unit read again takes nothing from the text it had before.
TEST_F(UnitesLecture, NouvelleLectureOublieLaFormeLatexEtLeCelsius)
{
    Tunite u;
    u.AffecteNomUnite(QStringLiteral("N"));
    EXPECT_EQ(u.UniteLatex(), QStringLiteral("\\newton"));
    u.AffecteNomUnite(QStringLiteral("kg.m/s2"));
    // Both texts describe the same dimension, so a LaTeX form kept from the first reading would
    // look plausible. The second must be built from its own text.
    EXPECT_EQ(u.UniteLatex(), QStringLiteral("kg.m/s^{2}"));

    u.AffecteNomUnite(QStringLiteral("\u00B0C"));
    u.AffecteNomUnite(QStringLiteral("m"));
    // A flag left over from the first text would give the metre the behaviour of a temperature
    // with an offset.
    EXPECT_FALSE(u.isCelsius);

    u.AffecteNomUnite(QStringLiteral("N"));
    u.Init();
    EXPECT_EQ(u.UniteLatex(), QString());
}

TEST_F(UnitesLecture, TablesDesUnitesConnues)
{
    // The entries are reached by fixed position: inserting or moving one ahead of them shifts the
    // rows and breaks these expectations.
    EXPECT_EQ(tabUnitesSI[24].nomUnite(), QStringLiteral("J.kg\u207B\u00B9.K\u207B\u00B9"));
    EXPECT_EQ(tabUnitesSI[35].nomUnite(), QStringLiteral("S.m\u00B2.mol\u207B\u00B9"));
    EXPECT_EQ(tabUnitesSI[32].nomUnite(), QStringLiteral("1"));
    EXPECT_EQ(tabUnitesSI[9].FnomComplet, QStringLiteral("newton"));
    EXPECT_EQ(uniteKelvin.nomUnite(), QStringLiteral("K"));
    EXPECT_EQ(uniteCelsius.nomUnite(), QStringLiteral("\u00B0C"));
    EXPECT_EQ(uniteVide.nomUnite(), QString());
    EXPECT_EQ(tabUnitesSpeciales[14].puissance, -10);
    // This entry gives siunitx macros, whereas ExposantsVersLatex below only rewrites the
    // characters of a text: the dot operator becomes a full stop and the superscripts become
    // ^{-1}.
    EXPECT_EQ(tabUnitesSI[35].UniteLatex(), QStringLiteral("\\siemens\\meter\\squared\\per\\mol"));
    EXPECT_EQ(ExposantsVersLatex(QStringLiteral("kg\u22C5m\u207B\u00B9")), QStringLiteral("kg.m^{-1}"));
}

TEST_F(UnitesLecture, AnglesSuiventLeModeDesAngles)
{
    angleEnDegre = true;
    Tunite u = lue(QStringLiteral("rad/s"));
    // Reading alone keeps the radian as typed; this call applies the angle mode, and it replaces
    // the radian inside a compound unit as well.
    u.setRadianDegre();
    EXPECT_EQ(u.nomUnite(), QStringLiteral("\u00B0/s"));

    Tunite a;
    a.nom = QStringLiteral("theta");
    a.assignAngle();
    EXPECT_EQ(a.nomUnite(), QStringLiteral("\u00B0"));
    EXPECT_EQ(a.sansDim, tuDegre);
    // assignAngle resets the whole unit, name included, so a name has to be set after it.
    EXPECT_EQ(a.nom, QString());
    EXPECT_TRUE(a.isAngle());

    angleEnDegre = false;
    // The mode is looked at during the call: changing angleEnDegre does not touch existing units,
    // which need a new call to go from degrees to radians.
    a.assignAngle();
    EXPECT_EQ(a.nomUnite(), QStringLiteral("rad"));
    EXPECT_FALSE(lue(QStringLiteral("m")).isAngle());
}
