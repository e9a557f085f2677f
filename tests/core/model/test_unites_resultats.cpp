// The units of results computed by the memo: they follow from the units of the quantities they
// come from, written with the user's units where these combine.
#include "test_compile_recalcul_outils.h"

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
