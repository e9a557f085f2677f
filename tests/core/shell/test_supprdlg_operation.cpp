/*
 * Checks the operations run on a quantity chosen by name: deletion, sorting of pages and making a
 * phase continuous, along with the list of names offered for each. ListeOperation gives the names
 * for a command and ExecuteOperation carries it out, returning whether it was done and, for a
 * calculated phase, the memo line of the new quantity. The tests answer the confirmation through
 * utilisateur and read the announcements in bus.lignes.
 */
#include "shell/supprdlg_operation.h"

#include "grandeurs_fixture.h"

namespace {

using Operation = DocumentGrandeurs;

TEST(PhaseContinue, TourEnleveEtDemiTourVersLePair)
{
    struct Cas {
        std::vector<double> angles;
        std::vector<double> attendu;
    };
    // Whole turns are taken off the difference from the last valid row, the number of turns being
    // rounded with halves to even. From 170 to -170 is -340, about -1 turn, so 360 is added and
    // gives 190. A jump of 180 is 0.5 turn, rounded to 0 and kept; 540 is 1.5 turns, rounded to 2,
    // which gives 540 - 720 = -180.
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    const Cas cas[] = {
        {{170, -170, 175}, {170, 190, 175}},
        {{0, 180}, {0, 180}},
        {{180, 360}, {180, 360}},
        {{0, 540}, {0, -180}},
        {{350, NaN, 10}, {350, NaN, 370}}, // a missing row is stepped over
    };
    angleEnDegre = true;
    for (const Cas& c : cas) {
        std::vector<double> x = c.angles;
        PhaseContinueAngle(x.data(), x.data(), static_cast<int>(x.size()));
        for (std::size_t i = 0; i < x.size(); ++i) {
            SCOPED_TRACE(testing::Message() << c.angles[0] << " row " << i);
            if (std::isnan(c.attendu[i]))
                EXPECT_TRUE(std::isnan(x[i]));
            else
                EXPECT_DOUBLE_EQ(x[i], c.attendu[i]);
        }
    }
    angleEnDegre = false;
}

TEST_F(Operation, ListesSelonLaCommande)
{
    Ajoute("t", Variable, g_experimentale, "s");
    Ajoute("a", Variable, g_experimentale, "°");
    Ajoute("c", Constante);
    Ajoute("nom", Variable, g_texte);
    Page(2);
    CompileLignes({"v=2*t", "phi=2*a"});
    NbreParametres[ParamNormal] = 1;
    tabParametres[ParamNormal][1]->nom = "k";

    // Calculated quantities are not offered for deletion, nor constants for sorting rows; pages
    // are sorted by what has one value a page, constants and parameters. The phase list takes the
    // numeric experimental variables whatever their unit, even t in seconds, but of the calculated
    // ones only phi, an angle, and not v.
    EXPECT_EQ(ListeOperation(oSuppression), QStringList({"t", "a", "c", "nom"}));
    EXPECT_EQ(ListeOperation(oTriVariable), QStringList({"t", "a", "nom", "v", "phi"}));
    EXPECT_EQ(ListeOperation(oTriPage), QStringList({"c", "k"}));
    EXPECT_EQ(ListeOperation(oPhase), QStringList({"t", "a", "phi"}));
    modeAcquisition = acqSimulation;
    EXPECT_EQ(ListeOperation(oSuppression), QStringList({"c"})) << "nor text variables";
    NbreParametres[ParamNormal] = 0;
}

TEST_F(Operation, SuppressionEnCascade)
{
    Ajoute("x", Variable, g_experimentale, "m");
    Ajoute("y", Variable, g_experimentale, "m");
    Page(2);
    CompileLignes({"v=2*x", "w=3*y"});
    utilisateur.reponses = {true};

    EXPECT_TRUE(ExecuteOperation(oSuppression, "x").fait);
    EXPECT_EQ(utilisateur.questions.back().texte, "Deletion of x");
    EXPECT_EQ(IndexGrandeur("x"), grandeurInconnue);
    // v depended on x: it loses its expression, while w, which uses only y, keeps its own.
    EXPECT_TRUE(tabGrandeurs[IndexGrandeur("v")]->fonct->expression.isEmpty());
    EXPECT_EQ(tabGrandeurs[IndexGrandeur("w")]->fonct->expression, "3*y");
    EXPECT_TRUE(modifDonnees);
    EXPECT_EQ(bus.lignes, QStringList({"1"}));

    utilisateur.reponses = {false};
    ExecuteOperation(oSuppression, "y");
    EXPECT_NE(IndexGrandeur("y"), grandeurInconnue);
    EXPECT_FALSE(ExecuteOperation(oSuppression, "").fait) << "an empty list selects nothing";
}

TEST_F(Operation, TriDesPagesParLeTroisiemeParametre)
{
    Ajoute("x", Variable, g_experimentale, "m");
    CreePages(3, 1);
    NbreParametres[ParamNormal] = 3;
    for (int k = 1; k <= 3; ++k)
        tabParametres[ParamNormal][k]->nom = QString(QChar(u'a' + k - 1));
    const double valeurs[] = {5, 1, 3};
    for (int p = 1; p <= 3; ++p) {
        // Parameter 1 holds the opposite values, so sorting by the wrong parameter would give 5,
        // 3, 1. The page number stored in x shows that the data travel with the parameters: old
        // page 2, whose c is 1, comes first.
        tabPages[p]->ValeurParam[ParamNormal][3] = valeurs[p - 1];
        tabPages[p]->ValeurParam[ParamNormal][1] = -valeurs[p - 1];
        tabPages[p]->ValeurVar[0][0] = p;
    }
    EXPECT_TRUE(ExecuteOperation(oTriPage, "c").fait);
    for (int p = 1; p <= 3; ++p)
        EXPECT_EQ(tabPages[p]->ValeurParam[ParamNormal][3], p == 1 ? 1 : p == 2 ? 3 : 5);
    EXPECT_EQ(tabPages[1]->ValeurVar[0][0], 2);
    EXPECT_EQ(bus.lignes, QStringList({"9"}));
    NbreParametres[ParamNormal] = 0;
}

TEST_F(Operation, PhaseContinueDesDonneesEtDUnCalcul)
{
    angleEnDegre = true;
    Ajoute("a", Variable, g_experimentale, "°");
    Page(3);
    Remplit("a", {170, -170, 175});
    CompileLignes({"b=a"});

    modifDonnees = false;
    EXPECT_TRUE(ExecuteOperation(oPhase, "a").fait);
    EXPECT_EQ(Colonne("a"), (std::vector<double>{170, 190, 175}));
    // Data made continuous are data changed: what is calculated from them follows, the windows
    // hear it once and the document is to be saved; data already continuous change nothing.
    EXPECT_EQ(Colonne("b"), (std::vector<double>{170, 190, 175}));
    EXPECT_EQ(bus.lignes, QStringList({"2"}));
    EXPECT_TRUE(modifDonnees);
    bus.lignes.clear();
    modifDonnees = false;
    EXPECT_TRUE(ExecuteOperation(oPhase, "a").fait);
    EXPECT_TRUE(bus.lignes.isEmpty());
    EXPECT_FALSE(modifDonnees);

    Remplit("a", {170, -170, 175});
    RecalculGeneral();
    // Values of a calculated quantity come from its expression, so b is not corrected in place as
    // a was: a new quantity bC is created from PhaseC(b), with the unit of b, and its line is
    // returned.
    const TsuiteOperation suite = ExecuteOperation(oPhase, "b");
    EXPECT_EQ(suite.ligneMemo, "bC=PhaseC(b)");
    ASSERT_NE(IndexGrandeur("bC"), grandeurInconnue);
    EXPECT_EQ(tabGrandeurs[IndexGrandeur("bC")]->nomUnite(), "°");
    EXPECT_EQ(Colonne("bC"), (std::vector<double>{170, 190, 175}));
    EXPECT_EQ(bus.lignes, QStringList({"1"}));
    EXPECT_TRUE(modifDonnees);

    const int avant = NbreGrandeurs;
    EXPECT_TRUE(ExecuteOperation(oPhase, "b").ligneMemo.isEmpty()) << "bC exists already";
    EXPECT_EQ(NbreGrandeurs, avant);
    EXPECT_EQ(utilisateur.textesErreurs(), QStringList({"Prohibited name (already exists)"}));
}

} // namespace
