/*
 * Checks how a page's row count is changed, by thinning, by keeping one row out of N or by sinc
 * resampling, and how pages are copied with an expression for each axis. A test declares its
 * variables, builds pages from a lambda of column and row, then reads cells with V(page, column,
 * row), where pages count from 1, columns and rows from 0. The calls on the current page and the
 * copies must also announce the change and set modifDonnees.
 */
#include "pages_test.h"

#include "shell/pages_echantillon.h"

#include <numbers>

namespace {

class Echantillon : public DocumentPages {};

// Column 1 holds the old row number, so that the rows kept can be read back.
TEST_F(Echantillon, ReductionsGardentLesLignesAttendues)
{
    struct Cas {
        int n;
        int nouveau;
        int unSurN; // 0: thinning
        std::vector<int> debut;
        int dernieres; // the last old row kept
        int lignes;
    };
    // The step is the old count over the requested one, rounded up: 1000 / 300 gives 4, hence 250
    // rows from 0 to 996, plus old row 999 so that the end is kept. One out of N keeps n / N rows
    // in integer division and adds no last row: 100 / 3 gives 33, and old row 99 is dropped.
    const Cas cas[] = {
        {1000, 300, 0, {0, 4, 8, 12}, 999, 251}, // step 4: ..., 996, 999
        {20, 16, 0, {0, 2, 4}, 19, 11},          // step 2
        {100, 0, 3, {0, 3, 6}, 96, 33},          // one out of 3
        {1, 0, 2, {}, 0, 0},                     // one out of 2 on one row: empty
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.n);
        RazDocument();
        Variables({"t", "i"});
        // Abscissas are half the row number, so column 0 shows that both columns kept the same old
        // rows.
        Tpage& page = PageDe(c.n, [](int k, int i) { return k == 0 ? i * 0.5 : i; });
        if (c.unSurN)
            UnSurNPage(page, c.unSurN);
        else
            DecimePage(page, c.nouveau);
        ASSERT_EQ(page.nmes(), c.lignes);
        for (std::size_t j = 0; j < c.debut.size(); ++j)
            EXPECT_EQ(V(1, 1, static_cast<int>(j)), c.debut[j]);
        if (c.lignes > 0) {
            EXPECT_EQ(V(1, 1, c.lignes - 1), c.dernieres);
            EXPECT_EQ(V(1, 0, c.lignes - 1), c.dernieres * 0.5);
        }
    }
    // 1000 to 300: the row before the last is old row 996.
    RazDocument();
    Variables({"t", "i"});
    Tpage& page = PageDe(1000, [](int, int i) { return i; });
    DecimePage(page, 300);
    EXPECT_EQ(V(1, 1, 249), 996);
}

TEST_F(Echantillon, SurechantillonnageAbscissesEtLignes)
{
    struct Cas {
        int n;
        int nouveau;
        int lignes;
        double premierPas; // x1 - x0 for a step of 1
    };
    // With c new rows for each old one, the count is n * c + 1: 500 * 2 + 1 and 1000 * 1 + 1 both
    // give 1001. For 1024, row 1 stands at 0.9765625 but row 1000 at 999.9765625, so the new
    // abscissas are not evenly spaced over the page.
    const Cas cas[] = {
        {500, 1000, 1001, 0.5},        // midpoint and end of every interval
        {1000, 1024, 1001, 1 / 1.024}, // r = 1.024, c = 1: not the old abscissas
        {100, 100, 101, 1},            // r = 1: one row one step further
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nouveau);
        RazDocument();
        Variables({"t", "u"});
        Tpage& page = PageDe(c.n, [](int k, int i) { return k == 0 ? i : std::sin(i * 0.1); });
        ASSERT_TRUE(SurechantillonnePage(page, c.nouveau));
        ASSERT_EQ(page.nmes(), c.lignes);
        EXPECT_DOUBLE_EQ(V(1, 0, 0), 0);
        EXPECT_NEAR(V(1, 0, 1), c.premierPas, 1e-12);
        // Beyond the last row: c more abscissas of the last interval's new step.
        EXPECT_NEAR(V(1, 0, c.lignes - 1), c.n - 1 + (c.lignes - 1) / c.n * c.premierPas, 1e-9);
    }
}

// Every new row holds the signal where its abscissa stands: the truncated sinc sum read at the
// row's place among the old rows (references from numpy's sinc).
TEST_F(Echantillon, SurechantillonnageValeursALeurAbscisse)
{
    struct Cas {
        int n;
        int nouveau;
        std::vector<std::pair<int, double>> lignes;
    };
    // Row 1000 of the first case stands at t = 500, a whole row past the last, where every sinc
    // term is zero: hence 0 and not sin(50). Row 500 falls on old row 250 and gives back sin(25).
    // In the second case row 1000 is just short of a whole row, so a small value remains.
    const Cas cas[] = {
        {500, 1000, {{1, 0.0309743314679283}, {301, 0.6261638195103632}, {500, -0.13235175009777303},
                     {777, 0.9044514590936057}, {1000, 0}}},
        {1000, 1024, {{1, 0.09773867502743495}, {500, -0.26327036297747114}, {999, -0.599660153436596},
                      {1000, -0.008899234425836497}}},
        // An equal number: the old rows keep their values, and one row is added beyond them.
        {100, 100, {{37, std::sin(3.7)}, {99, std::sin(9.9)}, {100, 0}}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nouveau);
        RazDocument();
        Variables({"t", "u"});
        Tpage& page = PageDe(c.n, [](int k, int i) { return k == 0 ? i : std::sin(i * 0.1); });
        ASSERT_TRUE(SurechantillonnePage(page, c.nouveau));
        EXPECT_DOUBLE_EQ(V(1, 1, 0), 0);
        for (const auto& [ligne, attendu] : c.lignes)
            EXPECT_NEAR(V(1, 1, ligne), attendu, 1e-12) << ligne << " at t = " << V(1, 0, ligne);
    }
}

TEST_F(Echantillon, SurechantillonnageSixColonnesAuPlus)
{
    Variables({"t", "a", "b", "c", "d", "e", "f", "g"});
    Tpage& page = PageDe(50, [](int k, int i) { return k == 0 ? i : std::sin(0.2 * i); });
    ASSERT_TRUE(SurechantillonnePage(page, 100));
    ASSERT_EQ(page.nmes(), 101);
    // The first six are interpolated alike; the seventh holds no value out of place.
    for (int ligne : {0, 1, 37, 100}) {
        SCOPED_TRACE(ligne);
        ASSERT_FALSE(std::isnan(V(1, 1, ligne)));
        for (int k = 2; k <= 6; ++k)
            EXPECT_EQ(V(1, k, ligne), V(1, 1, ligne)) << k;
        EXPECT_TRUE(std::isnan(V(1, 7, ligne)));
    }
}

TEST_F(Echantillon, PagesVidesEtNombreNulNeChangentRien)
{
    Variables({"t", "u"});
    Tpage& vide = PageDe(0, [](int, int) { return 0.0; });
    EXPECT_FALSE(SurechantillonnePage(vide, 1000));
    EXPECT_EQ(vide.nmes(), 0);
    // This is page 2; the empty page stays page 1, the one made current for the dialog call below.
    Tpage& page = PageDe(20, [](int, int i) { return i; });
    DecimePage(page, 0);
    EXPECT_EQ(page.nmes(), 20);
    // The resampling dialog on an empty page sends nothing.
    pageCourante = 1;
    EchantillonnePageCourante(100, false, 2);
    EXPECT_TRUE(bus.codes.empty());
    EXPECT_FALSE(modifDonnees);
}

TEST_F(Echantillon, BoutonsDuNombre)
{
    std::vector<int> bas;
    // Each result is fed back in: the count goes to the next power of two strictly below, 1000 to
    // 512 then 256, and stays at 16 once there.
    for (int v = 1000, i = 0; i < 8; ++i)
        bas.push_back(v = NmesSpinBas(v));
    EXPECT_EQ(bas, (std::vector<int>{512, 256, 128, 64, 32, 16, 16, 16}));
    EXPECT_EQ(NmesSpinHaut(1000), 1024);
    EXPECT_EQ(NmesSpinHaut(1024), 2048);
    EXPECT_EQ(NmesSpinBas(10), 16);
    EXPECT_EQ(NmesSpinHaut(NmesMaxEchantillon), NmesMaxEchantillon);
}

TEST_F(Echantillon, ReechantillonnerLaPageCouranteAnnonceEtMarque)
{
    Variables({"t", "u"});
    PageDe(100, [](int k, int i) { return k == 0 ? i : 2.0 * i; });
    // An equal count goes through the resampling, not the thinning, hence 100 + 1 rows.
    EchantillonnePageCourante(100, false, 2);
    EXPECT_EQ(tabPages[1]->nmes(), 101);
    EXPECT_EQ(bus.codes, std::vector<int>{MajAjoutPage});
    EXPECT_TRUE(modifDonnees);
    // With the flag set the count, here 0, plays no part and the third argument is N: 101 / 3
    // gives 33.
    EchantillonnePageCourante(0, true, 3);
    EXPECT_EQ(tabPages[1]->nmes(), 33);
}

class Copie : public DocumentPages {
protected:
    std::unique_ptr<Tgrandeur> gx, gy;
    // ASSERT_TRUE needs a function returning void, so the compiled quantities are handed over in
    // members, which own them.
    void Essais(const QString& x, const QString& y)
    {
        int pos = 0, lon = 0;
        gx = GrandeurEssai(x, pos, lon);
        gy = GrandeurEssai(y, pos, lon);
        ASSERT_TRUE(gx && gy);
    }
};

TEST_F(Copie, CopieAvecExpressionsEtConstantes)
{
    Variables({"t", "u", "w"});
    Ajoute("k", Constante);
    PageDe(10, [](int k, int i) { return k == 0 ? i : k == 1 ? i * 3.0 : -i; });
    tabPages[1]->ValeurConst[3] = 7;
    PageDe(5, [](int, int i) { return i; });
    Essais("t", "2*u");
    TreglageCopie reglage;
    reglage.pageCopiee = 1;
    reglage.nbreCopies = 2;
    reglage.newNmes = 10;
    reglage.labelX = "t=";
    reglage.labelY = "u=";
    // Each copy is computed from page 1, not from the copy before it: u is 12 in row 4 and both
    // pages hold 24, where a copy of the copy would hold 48. A newNmes equal to the source's count
    // leaves the 10 rows alone, without the extra row of a resampling.
    EXPECT_EQ(CopiePages(*gx, *gy, reglage), 2);
    ASSERT_EQ(NbrePages, 4);
    EXPECT_EQ(pageCourante, 4);
    for (int p : {3, 4}) {
        SCOPED_TRACE(p);
        const Tpage& copie = *tabPages[p];
        EXPECT_EQ(copie.nmes(), 10);
        EXPECT_EQ(copie.CommentaireP, "Copy of page 1: t=t u=2*u");
        EXPECT_EQ(V(p, 1, 4), 24);
        EXPECT_EQ(V(p, 2, 4), -4);
        EXPECT_EQ(copie.ValeurConst[3], 7);
    }
    EXPECT_EQ(bus.codes, std::vector<int>{MajAjoutPage});
    EXPECT_TRUE(modifDonnees);
}

TEST_F(Copie, NouveauNombreReduitOuAgranditLaCopie)
{
    Variables({"t", "u"});
    PageDe(1000, [](int, int i) { return i; });
    PageDe(500, [](int, int i) { return i; });
    Essais("t", "u");
    TreglageCopie reglage;
    reglage.pageCopiee = 2;
    reglage.newNmes = 1000; // as read from page 1
    CopiePages(*gx, *gy, reglage);
    EXPECT_EQ(tabPages[3]->nmes(), 1001);
    reglage.pageCopiee = 1;
    reglage.newNmes = 300;
    CopiePages(*gx, *gy, reglage);
    EXPECT_EQ(tabPages[4]->nmes(), 251);
    // One out of 3 of 1000 rows gives 333, while thinning to 333 would take a step of 4 and leave
    // 251: the result shows that facteur was used.
    reglage.unSurN = true;
    reglage.facteur = 3;
    reglage.newNmes = 333;
    CopiePages(*gx, *gy, reglage);
    EXPECT_EQ(tabPages[5]->nmes(), 333);
}

TEST_F(Copie, LaLimiteDesPagesGardeEtAnnonceLesCopiesFaites)
{
    Variables({"t", "u"});
    for (int p = 0; p < NbreMaxPages - 1; ++p)
        PageDe(4, [](int, int i) { return i; });
    Essais("t", "u");
    TreglageCopie reglage;
    reglage.nbreCopies = 3;
    reglage.newNmes = 4;
    EXPECT_EQ(CopiePages(*gx, *gy, reglage), 1);
    EXPECT_EQ(NbrePages, NbreMaxPages);
    EXPECT_EQ(bus.codes, std::vector<int>{MajAjoutPage});
    EXPECT_TRUE(modifDonnees);
    // Full: no page, no message.
    bus.codes.clear();
    modifDonnees = false;
    EXPECT_EQ(CopiePages(*gx, *gy, reglage), 0);
    EXPECT_TRUE(bus.codes.empty());
    EXPECT_FALSE(modifDonnees);
}

TEST_F(Copie, ExpressionFautive)
{
    Variables({"t", "u"});
    int pos = 0, lon = 0;
    EXPECT_EQ(GrandeurEssai("2*u+zz", pos, lon), nullptr);
    EXPECT_FALSE(texteErreurCompile.isEmpty());
    // The position counts from 1: zz starts at the fifth character.
    EXPECT_EQ(pos, 5);
    EXPECT_EQ(lon, 2);
}

} // namespace
