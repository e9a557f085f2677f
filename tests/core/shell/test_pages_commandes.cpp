/*
 * Tests of the page commands: moving between pages, adding blank or simulated ones, showing
 * constants and choosing the active pages. The commands work on shared globals, chiefly
 * pageCourante, NbrePages, tabPages and ListeParamAffiches, and the tests set these directly
 * before a call. The fixture's bus records the update codes sent and the page current at each one,
 * which lets the tests check the order of notifications as well as their absence.
 */
#include "pages_test.h"

#include "shell/pages_commandes.h"

namespace {

class CommandesPages : public DocumentPages {};

TEST_F(CommandesPages, DeplacementsEntrePages)
{
    Variables({"t"});
    for (int p = 0; p < 3; ++p)
        PageDe(2, [](int, int i) { return i; });
    struct Cas {
        const char* nom;
        bool (*commande)();
        int depart;
        int arrivee; // 0: nothing sent
    };
    // Next and previous wrap around, from 3 to 1 and from 1 to 3. First and last do not move when
    // already there: they return false and send nothing.
    const Cas cas[] = {
        {"next", PageSuivante, 1, 2},
        {"next from the last", PageSuivante, 3, 1},
        {"previous", PagePrecedente, 3, 2},
        {"previous from 1", PagePrecedente, 1, 3},
        {"first", PageDebut, 3, 1},
        {"first from 1", PageDebut, 1, 0},
        {"last", PageFin, 1, 3},
        {"last from the last", PageFin, 3, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        pageCourante = c.depart;
        bus.codes.clear();
        bus.pages.clear();
        EXPECT_EQ(c.commande(), c.arrivee != 0);
        if (c.arrivee == 0) {
            EXPECT_TRUE(bus.codes.empty());
            EXPECT_EQ(pageCourante, c.depart);
            continue;
        }
        // Before the change while the page left is current, then the new page.
        EXPECT_EQ(bus.codes, (std::vector<int>{MajAvantPage, MajPage}));
        EXPECT_EQ(bus.pages, (std::vector<int>{c.depart, c.arrivee}));
    }
}

TEST_F(CommandesPages, NouvellePageRecoitLesConstantesExperimentales)
{
    // The experimental constant sits in slot 0, before the Variable.
    Ajoute("m", Constante);
    Variables({"t"});
    // The slots are now m = 0, t = 1 and c = 2. Being calculated, c must not have its 9 carried
    // over to the new page, unlike the 2.5 of m.
    Ajoute("c", Constante, g_fonction);
    PageDe(4, [](int, int i) { return i; });
    tabPages[1]->ValeurConst[0] = 2.5;
    tabPages[1]->ValeurConst[2] = 9;
    ASSERT_TRUE(AjoutePageVierge());
    ASSERT_EQ(NbrePages, 2);
    EXPECT_EQ(pageCourante, 2);
    EXPECT_EQ(tabPages[2]->ValeurConst[0], 2.5);
    EXPECT_NE(tabPages[2]->ValeurConst[2], 9);
    // Over an empty last page, a new page too: the empty one keeps what was typed for it.
    tabPages[2]->ValeurConst[0] = 5;
    ASSERT_TRUE(AjoutePageVierge());
    ASSERT_EQ(NbrePages, 3);
    EXPECT_EQ(pageCourante, 3);
    EXPECT_EQ(tabPages[1]->ValeurConst[0], 2.5);
    EXPECT_EQ(tabPages[2]->ValeurConst[0], 5);
    // The value comes from page 2, the current one when the command ran, and not from page 1,
    // which still holds 2.5.
    EXPECT_EQ(tabPages[3]->ValeurConst[0], 5);
}

TEST_F(CommandesPages, NouvellePageSimulee)
{
    Variables({"x"});
    Tpage& premiere = PageDe(50, [](int, int i) { return 0.2 * i; });
    premiere.maxiSimulation = 10;
    premiere.miniSimulation = -1;
    ASSERT_TRUE(AjoutePageSimulee());
    ASSERT_EQ(NbrePages, 2);
    const Tpage& nouvelle = *tabPages[2];
    EXPECT_EQ(nouvelle.nmes(), 50);
    EXPECT_EQ(nouvelle.Numero, 2);
    EXPECT_EQ(nouvelle.maxiSimulation, 10);
    EXPECT_EQ(nouvelle.miniSimulation, -1);
    // The last value stays 0.2 * 49 = 9.8. Spreading the 50 points up to maxiSimulation would have
    // given 10.
    EXPECT_EQ(V(2, 0, 49), 0.2 * 49);
}

TEST_F(CommandesPages, LimiteDesPages)
{
    Variables({"t"});
    // Fills the document to its limit, where both ways of adding a page must return false and
    // leave the count alone.
    for (int p = 0; p < NbreMaxPages; ++p)
        PageDe(1, [](int, int) { return 0.0; });
    EXPECT_FALSE(AjoutePageVierge());
    EXPECT_FALSE(AjoutePageSimulee());
    EXPECT_EQ(NbrePages, NbreMaxPages);
}

TEST_F(CommandesPages, ConstantesAffichees)
{
    Variables({"t"});
    for (const char* nom : {"a", "b", "c", "d"})
        Ajoute(nom, Constante, g_experimentale, "m");
    PageDe(1, [](int, int) { return 0.0; });
    tabPages[1]->ValeurConst[IndexNom("b")] = 2;

    VerifieParamAffiches();
    // Only the first three of the four constants are chosen by default.
    EXPECT_EQ(ListeParamAffiches, (QStringList{"a", "b", "c"}));
    // Only constants; a name that stopped being one goes.
    ListeParamAffiches = QStringList{"t", "d", "gone"};
    VerifieParamAffiches();
    EXPECT_EQ(ListeParamAffiches, QStringList{"d"});
    ListeParamAffiches = QStringList{"t"};
    VerifieParamAffiches();
    EXPECT_EQ(ListeParamAffiches, (QStringList{"a", "b", "c"}));

    // The text of a single constant has a blank at each end. The page line drops the one before
    // its separators and at its end, and skips names that no longer exist.
    EXPECT_EQ(TexteParametre("b", *tabPages[1]), " b=2 m ");
    tabPages[1]->CommentaireP = "run";
    ListeParamAffiches = QStringList{"b", "gone"};
    EXPECT_EQ(LignePageActive(1), "1: b=2 m; run");
    // Nothing ends the line but what it shows.
    tabPages[1]->CommentaireP.clear();
    EXPECT_EQ(LignePageActive(1), "1: b=2 m");
    tabPages[1]->ValeurConst[IndexNom("a")] = 3;
    ListeParamAffiches = QStringList{"a", "b"};
    EXPECT_EQ(LignePageActive(1), "1: a=3 m; b=2 m");
    // LignePageActive uses the list as it is: when empty, it is not refilled with defaults, and
    // only the page comment follows the number.
    ListeParamAffiches.clear();
    tabPages[1]->CommentaireP = "run";
    EXPECT_EQ(LignePageActive(1), "1: run");

    // A text constant shows its text, not the 0 behind it.
    const Tgrandeur& lieu = *Ajoute("lieu", Constante, g_texte);
    MajListesGrandeurs();
    // Texts are stored per page under the quantity's own index, apart from ValeurConst.
    tabPages[1]->TexteConst[static_cast<std::size_t>(lieu.indexG)] = "labo";
    EXPECT_EQ(TexteParametre("lieu", *tabPages[1]), " lieu=labo ");
    ListeParamAffiches = QStringList{"lieu", "b"};
    EXPECT_EQ(LignePageActive(1), "1: lieu=labo; b=2 m; run");
}

TEST_F(CommandesPages, ChoixDesPagesActives)
{
    Variables({"t"});
    for (int p = 0; p < 4; ++p)
        PageDe(1, [](int, int) { return 0.0; });
    struct Cas {
        int courante;
        std::vector<bool> coches;
        int actives;
        int nouvelleCourante;
        std::vector<bool> etat;
    };
    // Element 0 of the ticks stands for page 1. With nothing ticked, the current page 3 stays
    // active, so the count is 1 and never 0. When the current page 1 is unticked, page 2, the
    // first ticked one, becomes current. When it is ticked, as page 4 is, it stays current.
    const Cas cas[] = {
        {3, {false, false, false, false}, 1, 3, {false, false, true, false}},
        {1, {false, true, false, true}, 2, 2, {false, true, false, true}},
        {4, {true, true, true, true}, 4, 4, {true, true, true, true}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.courante);
        pageCourante = c.courante;
        bus.codes.clear();
        EXPECT_EQ(ValideChoixPages(c.coches), c.actives);
        EXPECT_EQ(pageCourante, c.nouvelleCourante);
        for (int p = 1; p <= 4; ++p)
            EXPECT_EQ(tabPages[p]->Active, c.etat[p - 1]) << p;
        // Even the case that changes the current page sends no update from here.
        EXPECT_TRUE(bus.codes.empty());
    }
}

} // namespace
