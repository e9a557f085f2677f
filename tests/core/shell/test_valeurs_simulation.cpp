/*
 * Checks how the row count and bounds of a simulation page are read from text edits, corrected and
 * stored. The fixture supplies one four-row page, which the tests hand to the functions that
 * validate an edit, read a whole setting or derive one from the column. The upper bound is not
 * itself a row: n rows advance by (maxi - mini) / n, so the last one stays a step short of maxi.
 * Applying a setting is checked over several pages, and the spin and precision functions on plain
 * numbers.
 */
#include "../model/compile_outils_test.h"

#include "shell/valeurs_simulation.h"

#include <cmath>

namespace {

// A simulation of one page whose control variable t holds 0, 1, 2, 3.
class Simulation : public DocumentVide {
protected:
    void SetUp() override
    {
        DocumentVide::SetUp();
        Ajoute("t", Variable, g_experimentale, "s");
        CreePages(1, 4);
        for (int r = 0; r < 4; ++r)
            Page().ValeurVar[0][r] = r;
        // These bounds differ from what the column gives: 0, 1, 2, 3 continues to 4, so a maximum
        // of 4 in a test comes from the rows and not from here.
        Page().miniSimulation = 0;
        Page().maxiSimulation = 1;
    }
    static Tpage& Page() { return *tabPages[1]; }
};

} // namespace

TEST_F(Simulation, ValidationDUnChamp)
{
    struct Cas {
        const char* nom;
        TchampSimulation champ;
        TeditsSimulation edits;
        double mini, maxi; // bounds before
        int nmes;          // rows after
        double miniApres, maxiApres;
    };
    // Edits stand in the order minimum, maximum, count, step. A step of 0.1 over 0 to 1 asks for
    // 10 rows, which are raised to 16; the maximum then moves to 0 + 16 × 0.1 = 1.6 to keep the
    // step. A count of 40 stays 40, so 16 is a floor and not a rounding to powers of two.
    const Cas cas[] = {
        {"10 points become 16", TchampSimulation::nmes, {"0", "1", "10", ""}, 0, 1, 16, 0, 1},
        {"the sign of a count is dropped", TchampSimulation::nmes, {"0", "1", "-40", ""}, 0, 1, 40, 0, 1},
        {"a count is held within a page", TchampSimulation::nmes, {"0", "1", "9999999", ""}, 0, 1, NbreLignesMax, 0, 1},
        {"mini above maxi doubles into maxi", TchampSimulation::mini, {"5", "3", "4", ""}, 0, 3, 4, 5, 10},
        {"0 and 0 give a maxi of 1", TchampSimulation::mini, {"0", "0", "4", ""}, 0, 0, 4, 0, 1},
        {"maxi below mini halves into mini", TchampSimulation::maxi, {"2", "1", "4", ""}, 2, 1, 4, 0.5, 1},
        {"a delta sets the count and the maxi", TchampSimulation::delta, {"0", "1", "4", "0.1"}, 0, 1, 16, 0, 1.6},
        {"a negative delta counts as positive", TchampSimulation::delta, {"0", "100", "4", "-1"}, 0, 100, 100, 0, 100},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // All cases share one page and each validation changes it, so the count and both bounds
        // are set again before each call.
        Page().EcritNmes(4);
        Page().miniSimulation = c.mini;
        Page().maxiSimulation = c.maxi;
        ASSERT_TRUE(ValideSimulationPage(Page(), c.champ, c.edits, false));
        EXPECT_EQ(Page().nmes(), c.nmes);
        EXPECT_DOUBLE_EQ(Page().miniSimulation, c.miniApres);
        EXPECT_DOUBLE_EQ(Page().maxiSimulation, c.maxiApres);
    }
}

TEST_F(Simulation, ValidationDeBornesIlisibles)
{
    // A refused edit must leave the page as it was; the loop relies on this, since nothing is
    // reset between cases. A step of 0 is refused like unreadable text, as it gives no row count.
    for (const auto& [champ, edits] :
         {std::pair{TchampSimulation::mini, TeditsSimulation{"abc", "1", "4", ""}},
          std::pair{TchampSimulation::maxi, TeditsSimulation{"0", "", "4", ""}},
          std::pair{TchampSimulation::delta, TeditsSimulation{"0", "1", "4", "0"}},
          std::pair{TchampSimulation::nmes, TeditsSimulation{"0", "1", "douze", ""}}}) {
        EXPECT_FALSE(ValideSimulationPage(Page(), champ, edits, false));
        EXPECT_EQ(Page().nmes(), 4);
        EXPECT_EQ(Page().miniSimulation, 0);
        EXPECT_EQ(Page().maxiSimulation, 1);
    }
}

TEST_F(Simulation, ValidationMetLesBornesDansLaColonne)
{
    ASSERT_TRUE(ValideSimulationPage(Page(), TchampSimulation::mini, {"-2", "1", "4", ""}, false));
    EXPECT_EQ(Page().ValeurVar[0][0], -2);
    ASSERT_TRUE(ValideSimulationPage(Page(), TchampSimulation::maxi, {"-2", "2", "4", ""}, false));
    // The range -2 to 2 over 4 rows has a step of 1, so the last row holds 1 and not the maximum.
    EXPECT_EQ(Page().ValeurVar[0][3], 2 - 4.0 / 4);
}

TEST(SpinSimulation, DoubleEtMoitieDansLaCapacite)
{
    struct Cas {
        int affiche;
        bool moins;
        int resultat;
    };
    // Halving stops at 8 and doubling at NbreLignesMax. From 0, doubling alone would never leave
    // 0; the floor gives 8.
    const Cas cas[] = {{16, true, 8}, {8, true, 8}, {16, false, 32}, {NbreLignesMax, false, NbreLignesMax},
                       {600000, false, NbreLignesMax}, {0, false, 8}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.affiche);
        EXPECT_EQ(NmesSpin(c.affiche, c.moins), c.resultat);
    }
}

TEST_F(Simulation, ReglageLuPourLaMiseAJour)
{
    struct Cas {
        TeditsSimulation edits;
        int nmes;
        double mini, maxi;
    };
    // Unlike the validation of the count field, this reading keeps a count of 10. Counts of 1 and
    // -3 are replaced by 16 here, where validation turns -40 into 40.
    const Cas cas[] = {
        // A count typed and left with Tab is taken as it is.
        {{"0", "2", "10", ""}, 10, 0, 2},
        {{"0", "2", "1", ""}, 16, 0, 2},
        {{"0", "2", "-3", ""}, 16, 0, 2},
        {{"0", "2", "5000000", ""}, NbreLignesMax, 0, 2},
        // Unreadable bounds continue the page's column: 0, 1, 2, 3 goes on to 4.
        {{"?", "?", "10", ""}, 10, 0, 4},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.edits.nmes.toStdString());
        TreglageSimulation reglage;
        QString erreur;
        ASSERT_TRUE(LitReglageSimulation(c.edits, Page(), reglage, erreur));
        EXPECT_EQ(reglage.nmes, c.nmes);
        EXPECT_DOUBLE_EQ(reglage.mini, c.mini);
        EXPECT_DOUBLE_EQ(reglage.maxi, c.maxi);
    }
    TreglageSimulation reglage;
    QString erreur;
    // A count with trailing letters is refused with a message, whereas unreadable bounds are
    // replaced without failing.
    EXPECT_FALSE(LitReglageSimulation({"0", "1", "12a", ""}, Page(), reglage, erreur));
    EXPECT_FALSE(erreur.isEmpty());
}

TEST_F(Simulation, PageDUneLigneSansDivisionParZero)
{
    // A single row has no neighbour to take a step from, so the bounds cannot be continued from
    // the column and 0 to 1 is expected.
    Page().EcritNmes(1);
    TreglageSimulation reglage;
    QString erreur;
    ASSERT_TRUE(LitReglageSimulation({"", "", "16", ""}, Page(), reglage, erreur));
    EXPECT_DOUBLE_EQ(reglage.mini, 0);
    EXPECT_DOUBLE_EQ(reglage.maxi, 1);
    InitSimulationPage(Page());
    EXPECT_TRUE(std::isfinite(Page().maxiSimulation));
    EXPECT_GT(Page().maxiSimulation, Page().miniSimulation);
}

TEST_F(Simulation, InitialisationDepuisLaPage)
{
    InitSimulationPage(Page());
    EXPECT_EQ(Page().miniSimulation, 0);
    EXPECT_EQ(Page().maxiSimulation, 4);
    EXPECT_EQ(Page().nmes(), 4);

    // An exponential filling of 1 to 1000 in 16 rows keeps its maximum: row k holds 1000^(k/16).
    simulationLog = true;
    Page().EcritNmes(16);
    for (int k = 0; k < 16; ++k)
        Page().ValeurVar[0][k] = std::pow(1000.0, k / 16.0);
    // The ratio between rows is 1000^(1/16); the last row, 1000^(15/16), times that ratio gives
    // back 1000. A linear continuation would miss it.
    InitSimulationPage(Page());
    EXPECT_DOUBLE_EQ(Page().miniSimulation, 1);
    EXPECT_NEAR(Page().maxiSimulation, 1000, 1e-9);

    // A first row that is not a number leaves nothing to derive: bounds return to 0 and 1, the
    // count to 256, and the logarithmic mode ends up off.
    Page().ValeurVar[0][0] = std::nan("");
    InitSimulationPage(Page());
    EXPECT_EQ(Page().miniSimulation, 0);
    EXPECT_EQ(Page().maxiSimulation, 1);
    EXPECT_EQ(Page().nmes(), 256);
    EXPECT_FALSE(simulationLog);
}

TEST_F(Simulation, ReglageDonneAUneOuAToutesLesPages)
{
    CreePages(3, 4);
    pageCourante = 2;
    // The setting lists count, minimum, maximum. True limits it to pageCourante; false reaches
    // every page, and each must keep its own Numero.
    AppliqueReglageSimulation({20, -1, 1}, true);
    EXPECT_EQ(tabPages[2]->nmes(), 20);
    EXPECT_EQ(tabPages[1]->nmes(), 4);
    AppliqueReglageSimulation({30, 0, 5}, false);
    for (int p = 1; p <= 3; ++p) {
        EXPECT_EQ(tabPages[p]->nmes(), 30);
        EXPECT_EQ(tabPages[p]->maxiSimulation, 5);
        EXPECT_EQ(tabPages[p]->Numero, p);
    }
}

TEST(PrecisionSimulation, ChiffresDesBornes)
{
    // Writing 1e6 to the nearest 0.1 takes 7 digits and 1 decimal, hence 8. For 1 to 0.01, 3 would
    // do, but the result does not go below 4; a step of 0 gives 4 too.
    EXPECT_EQ(PrecisionBornesSimulation(1, 0.01), 4);
    EXPECT_EQ(PrecisionBornesSimulation(1e6, 0.1), 8);
    EXPECT_EQ(PrecisionBornesSimulation(1, 0), 4);
}
