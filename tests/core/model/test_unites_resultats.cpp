// The units of results computed by the memo: they follow from the units of the quantities they
// come from, written with the user's units where these combine.
#include "test_compile_recalcul_outils.h"

#include <numbers>
#include <string>

namespace {

class UnitesResultats : public Recalcul {};

TEST_F(UnitesResultats, ChaqueResultatPrendLUniteDeSesDonnees)
{
    Donnee("t", "s");
    Donnee("u", "V");
    Donnee("V", "mL");
    Donnee("pH");
    Donnee("g", "m/s2", Constante);
    Pages(1, 20);
    Genere("t", [](int i) { return 0.01 * i; });
    Genere("u", [](int i) { return std::sin(0.3 * i); });
    Genere("V", [](int i) { return 0.5 * i; });
    Genere("pH", [](int i) { return 3 + 0.1 * i; });
    Memo({"r=RMSINST(u)", "i=INTG(u,t)", "a=AREA(u,t)", "dp=DIFF(pH,V)", "ya'=-ya", "yb''=-yb", "z''=-g"});
    struct Cas {
        const char* nom;
        const char* unite;
    };
    const Cas cas[] = {
        {"r", "V"},
        {"i", "V⋅s"},
        {"a", "V⋅s"},
        {"dp", "mL⁻¹"},
        // An equation that holds its unknown says nothing of its unit.
        {"ya", ""},
        {"ya'", "s⁻¹"},
        {"yb", ""},
        {"yb'", "s⁻¹"},
        {"yb''", "s⁻²"},
        // One that does not gives it.
        {"z", "m"},
        {"z'", "m/s"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const int g = IndexNom(QString::fromUtf8(c.nom));
        ASSERT_NE(g, grandeurInconnue);
        EXPECT_TRUE(tabGrandeurs[g]->Correct);
        EXPECT_EQ(tabGrandeurs[g]->nomUnite().toStdString(), c.unite);
    }
}

} // namespace

namespace {

// With the option that calculates in SI units, a result read straight from the columns of
// prefixed data is put in SI like the rows the formulas load: a frequency over a time in ms is in
// Hz, a value of a column in mm is in m, a slope of km over ms is in m/s.
TEST_F(UnitesResultats, LesResultatsDesColonnesPrefixeesSontEnSI)
{
    uniteSIActive = true;
    Donnee("t", "ms");
    Donnee("y", "mV");
    Donnee("x", "mm");
    Donnee("h", "km");
    Donnee("z", "mV");
    Pages(1, 111);
    // t = 0 .. 1.1 s; y of period 0.2 s between 0 and 2 mV; x = 2 + 3·t² mm; h = 3·t² km; z of
    // period 0.2 s between 500 and 1500 mV.
    Genere("t", [](int i) { return 10.0 * i; });
    Genere("y", [](int i) { return 1 + std::sin(2 * std::numbers::pi * i / 20); });
    Genere("x", [](int i) { return 2 + 3 * 0.0001 * i * i; });
    Genere("h", [](int i) { return 3 * 0.0001 * i * i; });
    Genere("z", [](int i) { return 1000 + 500 * std::sin(2 * std::numbers::pi * i / 20); });
    Memo({"f=FREQ(y)", "fz=FREQ(z,1)", "ea=RMSALL(y)", "xi=INIT(x)", "v=2*DIFF(h,t)", "a=2*DIFF2(h,t)"});
    struct Cas {
        const char* nom;
        const char* unite;
        double attendu;
        double tolerance;
    };
    const Cas cas[] = {
        {"f", "Hz", 5, 1e-9},
        // z, between 0.5 and 1.5 V, crosses the level of 1 V at each period.
        {"fz", "Hz", 5, 1e-9},
        // numpy: sqrt(mean(y²)) of the 111 rows, in V.
        {"ea", "V", 0.0012685648521255028, 1e-15},
        {"xi", "m", 0.002, 1e-15},
        // At t = 0.5 s: 2·6t km/s and 2·6 km/s².
        {"v", "m/s", 6000, 1e-6},
        {"a", "m/s²", 12000, 1e-6},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const int g = IndexNom(QString::fromUtf8(c.nom));
        ASSERT_NE(g, grandeurInconnue);
        EXPECT_EQ(tabGrandeurs[g]->nomUnite().toStdString(), c.unite);
        // The summaries are constants of the page, the derivatives columns (read at t = 0.5 s).
        const double v = tabGrandeurs[g]->genreG == Constante ? ValeurPage(c.nom) : Valeur(c.nom, 50);
        EXPECT_NEAR(v, c.attendu, c.tolerance);
    }
}

} // namespace

namespace {

// POS over the pages gives the abscissa of the pages, their first constant, where a per-page
// quantity is highest: in that constant's unit, in SI only under the SI option.
TEST_F(UnitesResultats, LaPositionSurLesPagesEstDansLUniteDeLAbscisse)
{
    for (const bool si : {false, true}) {
        SCOPED_TRACE(si);
        RazDocument();
        uniteSIActive = si;
        Donnee("t", "s");
        Donnee("e", "ms", Constante);
        Donnee("c", "mV", Constante);
        Pages(3, 2);
        const double ordonnees[] = {0, 5, 9, 1};
        for (int p = 1; p <= 3; ++p) {
            tabPages[p]->ValeurConst[IndexGrandeur("e")] = 10.0 * p;
            tabPages[p]->ValeurConst[IndexGrandeur("c")] = ordonnees[p];
        }
        Memo({"p=POS(c,c,MAXI)", "q=POS(c,c,MINI)"});
        // The highest c is on page 2, at e = 20 ms; the lowest on page 3, at 30 ms.
        for (const auto& [nom, ms] : {std::pair{"p", 20.0}, std::pair{"q", 30.0}}) {
            SCOPED_TRACE(nom);
            const int g = IndexNom(QString::fromLatin1(nom));
            ASSERT_NE(g, grandeurInconnue);
            EXPECT_EQ(tabGrandeurs[g]->nomUnite().toStdString(), si ? "s" : "ms");
            EXPECT_NEAR(ValeurPage(nom), si ? ms / 1000 : ms, 1e-12);
        }
    }
}

} // namespace
