#include "pages_test.h"

#include "shell/pages_calcul.h"

namespace {

class PageCalculee : public DocumentPages {
protected:
    void SetUp() override
    {
        DocumentPages::SetUp();
        Variables({"t", "u"});
    }
    TresultatCalculPage Calcule(TcalculPage calcul, const QString& expression = {})
    {
        pos = lon = 0;
        return CalculePage(calcul, expression, pos, lon);
    }
    int pos = 0, lon = 0;
};

// Page 1: t = 0..10 step 1, u = t. Page 2: t = 2..12 step 2, u = t².
void DeuxPages(std::function<Tpage&(int, const std::function<double(int, int)>&)> page)
{
    page(11, [](int, int i) { return i; });
    page(6, [](int k, int i) {
        const double t = 2.0 + 2 * i;
        return k == 0 ? t : t * t;
    });
}

TEST_F(PageCalculee, RecouvrementEtInterpolation)
{
    DeuxPages(PageDe);
    struct Cas {
        TcalculPage calcul;
        double enX3; // at t = 3: u1 = 3, u2 = 10 (between 4 and 16)
        const char* commentaire;
    };
    const Cas cas[] = {
        {TcalculPage::somme, 13, "&Sum(1..2)"},
        {TcalculPage::moyenne, 6.5, "&Mean(1..2)"},
        {TcalculPage::maximum, 10, "Ma&ximum(1..2)"},
        {TcalculPage::minimum, 3, "Mi&nimum(1..2)"},
        {TcalculPage::ecartType, std::sqrt(24.5), "&Standard deviation(1..2)"},
    };
    int attendues = 2;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.commentaire);
        ASSERT_EQ(Calcule(c.calcul), TresultatCalculPage::fait);
        ++attendues;
        ASSERT_EQ(NbrePages, attendues);
        const Tpage& nouvelle = *tabPages[NbrePages];
        // The rows of page 1 over 2..10: a calculated page is not used by the next ones.
        ASSERT_EQ(nouvelle.nmes(), 9);
        EXPECT_EQ(V(NbrePages, 0, 0), 2);
        EXPECT_EQ(V(NbrePages, 0, 8), 10);
        EXPECT_NEAR(V(NbrePages, 1, 1), c.enX3, 1e-12);
        EXPECT_FALSE(nouvelle.Experimentale);
        EXPECT_EQ(nouvelle.CommentaireP, c.commentaire);
        EXPECT_EQ(pageCourante, NbrePages);
    }
    EXPECT_EQ(bus.codes, std::vector<int>(5, MajAjoutPage));
    EXPECT_TRUE(modifDonnees);
    EXPECT_FALSE(modeCalculPage);
}

// Close or equal values across the pages: references from numpy's std with ddof = 1.
TEST_F(PageCalculee, EcartTypeDeValeursProches)
{
    struct Cas {
        std::vector<double> valeurs; // u on each page, every row
        double attendu;
    };
    const Cas cas[] = {
        {{0.1, 0.1, 0.1}, 0},
        {{1e8 + 0.1, 1e8 + 0.2}, 0.07071068444068282},
        {{2, 4, 4, 4, 5, 5, 7, 9}, 2.138089935299395},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.attendu);
        RazDocument();
        Variables({"t", "u"});
        for (double u : c.valeurs)
            PageDe(4, [u](int k, int i) { return k == 0 ? i : u; });
        ASSERT_EQ(Calcule(TcalculPage::ecartType), TresultatCalculPage::fait);
        for (int ligne = 0; ligne < 4; ++ligne)
            EXPECT_NEAR(V(NbrePages, 1, ligne), c.attendu, 1e-9) << ligne;
    }
}

TEST_F(PageCalculee, ExpressionDePagesNommees)
{
    DeuxPages(PageDe);
    // A third page with a narrow range would cut the range if it were used.
    PageDe(2, [](int k, int i) { return k == 0 ? 5.0 + i : 0.0; });
    ASSERT_EQ(Calcule(TcalculPage::autre, "Page(2) - Page(1)"), TresultatCalculPage::fait);
    const Tpage& nouvelle = *tabPages[4];
    EXPECT_EQ(nouvelle.CommentaireP, "page(2)-page(1)");
    ASSERT_EQ(nouvelle.nmes(), 9);
    EXPECT_NEAR(V(4, 1, 1), 10 - 3, 1e-12);
    EXPECT_NEAR(V(4, 1, 2), 16 - 4, 1e-12);
}

TEST_F(PageCalculee, PagesUtiliseesDansLaLegende)
{
    for (int p = 1; p <= 4; ++p)
        PageDe(5, [](int, int i) { return i; });
    tabPages[1]->Experimentale = false;
    tabPages[3]->Experimentale = false;
    ASSERT_EQ(Calcule(TcalculPage::somme), TresultatCalculPage::fait);
    EXPECT_EQ(tabPages[5]->CommentaireP, "&Sum(1..4)");
    EXPECT_EQ(V(5, 1, 3), 6);
}

TEST_F(PageCalculee, RefusSansRienAjouter)
{
    PageDe(3, [](int, int i) { return i; });
    PageDe(3, [](int, int i) { return 10.0 + i; });
    EXPECT_EQ(Calcule(TcalculPage::somme), TresultatCalculPage::sansRecouvrement);
    EXPECT_EQ(utilisateur.textesErreurs(), QStringList{"No overlapping areas between the different pages"});
    EXPECT_EQ(NbrePages, 2);

    // An expression that does not compile: the position of the faulty text, page mode kept on
    // while the dialog stays open.
    EXPECT_EQ(Calcule(TcalculPage::autre, "page(1)*zz"), TresultatCalculPage::erreurCompile);
    EXPECT_EQ(pos, 9);
    EXPECT_GT(lon, 0);
    EXPECT_TRUE(modeCalculPage);
    EXPECT_EQ(NbrePages, 2);

    // A full document.
    RazDocument();
    Variables({"t", "u"});
    for (int p = 0; p < NbreMaxPages; ++p)
        PageDe(3, [](int, int i) { return i; });
    EXPECT_EQ(Calcule(TcalculPage::moyenne), TresultatCalculPage::documentPlein);
    EXPECT_EQ(NbrePages, NbreMaxPages);
    EXPECT_TRUE(bus.codes.empty());
}

} // namespace
