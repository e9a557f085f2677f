// The crossings of successive models: the rows searched, straight lines from the fit or from
// least-squares lines, and the cases that compute nothing.
#include "modelisation_factice.h"

#include "util/statcalc.h"

#include <cmath>

namespace {

class Intersections : public DocumentAjustement {
protected:
    // Rows x = 0..n-1.
    void PageEntiere(int n, const std::function<double(double)>& f)
    {
        std::vector<double> xs, ys;
        for (int i = 0; i < n; ++i) {
            xs.push_back(i);
            ys.push_back(f(i));
        }
        Page(xs, ys);
    }
    void Intervalles(int debutA, int finA, int debutB, int finB)
    {
        page().Debut[1] = debutA;
        page().Fin[1] = finA;
        page().Debut[2] = debutB;
        page().Fin[2] = finB;
    }
    void Marque()
    {
        page().X_inter[2] = 123;
        page().Y_inter[2] = 456;
    }
};

TEST_F(Intersections, ModelesCherchesEntreLeursIntervalles)
{
    // y = a·x and y = x² + c cross at r and at -5 only; the crossing at r is found when the
    // rows searched reach it.
    struct Cas {
        int debutA, finA, debutB, finB;
        double r;
        bool trouve;
        int lignes = 20; // x = 0 .. lignes - 1
    };
    const Cas cas[] = {
        // Adjacent intervals: rows 8..11 widened to 7..12.
        {0, 9, 10, 19, 6.5, false},
        {0, 9, 10, 19, 7.5, true},
        {0, 9, 10, 19, 11.5, true},
        {0, 9, 10, 19, 12.5, false},
        // The same, B before A.
        {10, 19, 0, 9, 7.5, true},
        {10, 19, 0, 9, 12.5, false},
        // Overlapping: from the later start - 1 to the earlier end + 1.
        {0, 12, 8, 19, 6.5, false},
        {0, 12, 8, 19, 7.5, true},
        {0, 12, 8, 19, 12.5, true},
        {0, 12, 8, 19, 13.5, false},
        // Clamped to the page.
        {0, 1, 0, 2, 0.5, true},
        {0, 1, 0, 2, 3.5, false},
        {15, 19, 17, 19, 18.5, true},
        {15, 19, 17, 19, 14.5, false},
        // At the rows that end the search.
        {0, 9, 10, 19, 7, true},
        {0, 9, 10, 19, 12, true},
        {0, 1, 0, 2, 0, true},
        {15, 19, 17, 19, 19, true},
        // Over the whole page of 1001 rows, as closely as over a few.
        {0, 1000, 0, 1000, 123.4567, true, 1001},
        {0, 1000, 0, 1000, 1000, true, 1001},
    };
    for (const Cas& c : cas) {
        if (NbrePages == 0 || page().nmes() != c.lignes) {
            PageEntiere(c.lignes, [](double) { return 0.0; });
            fenetre.Compile("y=a*x\ny=b*x^2+c");
            ASSERT_EQ(NbreModeles, 2);
            ASSERT_FALSE(tabModeles[1]->Lineaire);
        }
        SCOPED_TRACE(testing::Message()
                     << c.debutA << ".." << c.finA << " " << c.debutB << ".." << c.finB << " " << c.r);
        Intervalles(c.debutA, c.finA, c.debutB, c.finB);
        Valeur("a") = c.r - 5;
        Valeur("b") = 1;
        Valeur("c") = -5 * c.r;
        Marque();
        fenetre.CalculIntersections();
        if (c.trouve) {
            const double y = c.r * (c.r - 5);
            EXPECT_NEAR(page().X_inter[2], c.r, 1e-9 * (1 + c.r));
            EXPECT_NEAR(page().Y_inter[2], y, 1e-9 * (1 + std::abs(y)));
        } else {
            EXPECT_TRUE(std::isnan(page().X_inter[2]));
            EXPECT_TRUE(std::isnan(page().Y_inter[2]));
        }
        EXPECT_EQ(page().sigmaX_inter[2], 0);
    }
}

// With the calculation in SI units, the crossing of x in ms and y in mV is found and given in the
// units of the columns: y = (r - 5) x and y = x² - 5 r meet at x = r ms, y = r (r - 5) mV.
TEST_F(Intersections, CroisementDansLesUnitesDesColonnes)
{
    x->AffecteNomUnite("ms");
    y->AffecteNomUnite("mV");
    uniteSIActive = true;
    PageEntiere(20, [](double) { return 0.0; });
    fenetre.Compile("y=a*x\ny=b*x^2+c");
    ASSERT_EQ(NbreModeles, 2);
    const double r = 7.5;
    // The same curves in SI: y = (r - 5) V/s · x, y = 1000 V/s² · x² - 0.005 r V.
    const struct {
        const char* nom;
        double si;
    } parametres[] = {{"a", r - 5}, {"b", 1000}, {"c", -0.005 * r}};
    for (const auto& p : parametres)
        Valeur(p.nom) = p.si / tabParametres[ParamNormal][Param(p.nom)]->coeffSI;
    fenetre.CalculIntersections();
    EXPECT_NEAR(page().X_inter[2], r, 1e-9);
    EXPECT_NEAR(page().Y_inter[2], r * (r - 5), 1e-9);
}

TEST_F(Intersections, DroitesDuChi2OuDesMoindresCarres)
{
    // y = 2x + 1 up to row 9, y = 31 - x from row 10: they meet at (10, 21).
    PageEntiere(20, [](double x) { return x < 10 ? 2 * x + 1 : 31 - x; });
    for (int i = 0; i < 20; ++i)
        page().ValeurVar[y->indexG][static_cast<std::size_t>(i)] += 0.3 * (((i * 37) % 7) - 3) / 3;
    TVecteur& u = page().IncertVar[y->indexG];
    for (int i = 0; i < 20; ++i)
        u[static_cast<std::size_t>(i)] = 0.1 + 0.05 * (i % 4);
    fenetre.Compile("y=a*x+b\ny=c*x+d");
    ASSERT_TRUE(tabModeles[1]->Lineaire && tabModeles[2]->Lineaire);
    Intervalles(0, 9, 10, 19);
    Valeur("a") = 1;
    Valeur("b") = 0;
    Valeur("c") = -1;
    Valeur("d") = 30;

    // Weighted by the uncertainties: the fitted parameters and their covariance.
    avecChi2 = true;
    fenetre.AjusteModeles(true);
    ASSERT_TRUE(page().chi2Actif);
    auto croisement = [](double a1, double b1, double a2, double b2) { return (b2 - b1) / (a1 - a2); };
    const double xChi2 = croisement(Valeur("c"), Valeur("d"), Valeur("a"), Valeur("b"));
    EXPECT_NEAR(page().X_inter[2], xChi2, 1e-9);
    EXPECT_NEAR(page().Y_inter[2], Valeur("a") * xChi2 + Valeur("b"), 1e-9);
    EXPECT_NEAR(page().X_inter[2], 10, page().sigmaX_inter[2]);
    EXPECT_NEAR(page().Y_inter[2], 21, page().sigmaY_inter[2]);
    EXPECT_GT(page().sigmaX_inter[2], 0);
    EXPECT_GT(page().sigmaY_inter[2], 0);

    // Without: the least-squares lines of the rows of each model.
    avecChi2 = false;
    fenetre.AjusteModeles(true);
    ASSERT_FALSE(page().chi2Actif);
    TStatistiqueDeuxVar L1, L2;
    L1.Init(page().ValeurVar[x->indexG], page().ValeurVar[y->indexG], 10, 19);
    L2.Init(page().ValeurVar[x->indexG], page().ValeurVar[y->indexG], 0, 9);
    const double xMC = croisement(L1.pente, L1.Y0, L2.pente, L2.Y0);
    EXPECT_NE(xMC, xChi2);
    EXPECT_NEAR(page().X_inter[2], xMC, 1e-9);
    EXPECT_NEAR(page().X_inter[2], 10, page().sigmaX_inter[2]);
    EXPECT_GT(page().sigmaY_inter[2], 0);
}

TEST_F(Intersections, DroitesParallelesSansCroisementNiMessage)
{
    PageEntiere(20, [](double x) { return x < 10 ? x : x + 5; });
    fenetre.Compile("y=a*x+b\ny=c*x+d");
    Intervalles(0, 9, 10, 19);
    for (bool chi2 : {false, true}) {
        page().chi2Actif = chi2;
        Valeur("a") = Valeur("c") = 1;
        Valeur("b") = 0;
        Valeur("d") = 5;
        Marque();
        fenetre.CalculIntersections();
        EXPECT_TRUE(std::isnan(page().X_inter[2]));
        EXPECT_TRUE(std::isnan(page().Y_inter[2]));
    }
    EXPECT_TRUE(utilisateur.erreurs.empty());
}

TEST_F(Intersections, RienQuandLesModelesNeSeSuiventPas)
{
    Ajoute("z");
    PageEntiere(20, [](double x) { return x; });
    struct Cas {
        const char* modeles;
        bool systeme;
        bool inchange;
    };
    const Cas cas[] = {
        {"y=a*x+b", true, true},
        {"y=a*x+b\ny=c*x+d", false, true},
        {"y'=-a*y\ny'=-b*y", true, true},
        {"y=a*x+b\nz=c*x+d", true, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.modeles);
        fenetre.Compile(c.modeles);
        fenetre.IsModeleSysteme = c.systeme;
        Intervalles(0, 9, 10, 19);
        Marque();
        fenetre.CalculIntersections();
        if (c.inchange) {
            EXPECT_EQ(page().X_inter[2], 123);
            EXPECT_EQ(page().Y_inter[2], 456);
        } else {
            EXPECT_TRUE(std::isnan(page().X_inter[2]));
        }
    }
}

} // namespace
