// Monte-Carlo uncertainties of the fitted parameters on a synthetic page whose ordinate has a
// known uncertainty, with a fixed seed.
#include "modelisation_factice.h"

#include "fit/montecarlo.h"
#include "model/compile_document.h"

#include <cmath>

namespace {

// The rows of the page of a column (the rest of its capacity is NaN).
std::vector<double> Lignes(const TVecteur& v)
{
    return {v.begin(), v.begin() + 20};
}

class MonteCarlo : public DocumentAjustement {
protected:
    void SetUp() override
    {
        DocumentAjustement::SetUp();
        AvecBruit = false;
        // y = 2x + 1 with a fixed scatter of ±0.1, uncertainty 0.1 on every row.
        std::vector<double> xs, ys;
        for (int i = 0; i < 20; ++i) {
            xs.push_back(i * 0.5);
            ys.push_back(2 * xs.back() + 1 + ((i % 3) - 1) * 0.1);
        }
        Page(xs, ys);
        page().IncertVar[y->indexG].assign(20, 0.1);
        fenetre.Compile("y=a*x+b");
        ASSERT_TRUE(fenetre.etatModele.contient(ModeleConstruit));
        Valeur("a") = 1;
        Valeur("b") = 0;
        fenetre.AjusteModeles(true);
        ASSERT_TRUE(page().ModeleCalcule);
    }
    void TearDown() override
    {
        nbreMonteCarlo = 1024;
        DocumentAjustement::TearDown();
    }
    QStringList Lance(int N, int* fits = nullptr)
    {
        return MonteCarloParametres(fenetre, N, 12345, [&] {
            EXPECT_TRUE(fenetre.MonteCarloActif);
            EXPECT_FALSE(visuAjustement);
            if (fits)
                ++*fits;
            fenetre.AjusteModeles(true);
        });
    }
};

TEST_F(MonteCarlo, MoyennesEtEcartsDesPremiersTiragesEtDonneesRestaurees)
{
    const std::vector<double> xAvant = Lignes(page().ValeurVar[x->indexG]);
    const std::vector<double> yAvant = Lignes(page().ValeurVar[y->indexG]);
    const double uA = Incert("a");
    visuAjustement = true;
    int fits = 0;
    // The abscissa, without uncertainty, never moves.
    const QStringList lignes = MonteCarloParametres(fenetre, 4096, 7, [&] {
        ++fits;
        EXPECT_EQ(Lignes(page().ValeurVar[x->indexG]), xAvant);
        fenetre.AjusteModeles(true);
    });
    EXPECT_EQ(fits, 4096);
    EXPECT_TRUE(visuAjustement);
    EXPECT_FALSE(fenetre.MonteCarloActif);
    EXPECT_EQ(Lignes(page().ValeurVar[x->indexG]), xAvant);
    EXPECT_EQ(Lignes(page().ValeurVar[y->indexG]), yAvant);
    ASSERT_GE(lignes.size(), 5);
    EXPECT_EQ(lignes[0], "Monte-Carlo method");
    EXPECT_EQ(lignes[1], "4096 iterations");
    EXPECT_EQ(lignes[2], "Value and standard uncertainty");
    EXPECT_TRUE(lignes[3].startsWith("a")) << lignes[3].toStdString();
    // The scatter of the slope over the draws is the fit's own uncertainty for u = 0.1.
    EXPECT_NEAR(Valeur("a"), 2, 0.01);
    EXPECT_NEAR(Valeur("b"), 1, 0.05);
    EXPECT_GT(Incert("a"), 0);
    EXPECT_LT(Incert("a"), 3 * uA + 0.05);
    EXPECT_EQ(tabParametres[ParamNormal][1]->valeurCourante, Valeur("a"));

    // Same seed, same numbers; only the first 2048 draws count, so 2048 draws agree with 4096.
    const double a4096 = Valeur("a");
    const double u4096 = Incert("a");
    MonteCarloParametres(fenetre, 2048, 7, [&] { fenetre.AjusteModeles(true); });
    EXPECT_EQ(Valeur("a"), a4096);
    EXPECT_EQ(Incert("a"), u4096);
}

TEST_F(MonteCarlo, SansChi2TroisLignesEtUneParParametre)
{
    avecChi2 = false;
    page().chi2Actif = false;
    EXPECT_EQ(Lance(16).size(), 3 + 2);
}

TEST_F(MonteCarlo, AvecChi2UneLigneParModele)
{
    // Fits weighed by the uncertainties.
    avecChi2 = true;
    const QStringList lignes = Lance(16);
    ASSERT_EQ(lignes.size(), 3 + 2 + 1);
    EXPECT_TRUE(lignes[5].startsWith("Chi2/(N-p)=")) << lignes[5].toStdString();
    EXPECT_GT(lignes[5].size(), QString("Chi2/(N-p)=").size());
    EXPECT_TRUE(std::isfinite(page().Chi2[1]));

    // A row without any uncertainty makes the chi-square infinite: nothing after the "=".
    page().IncertVar[y->indexG][4] = 0;
    EXPECT_EQ(Lance(4).last(), "Chi2/(N-p)=");
    avecChi2 = false;
}

TEST_F(MonteCarlo, SansIncertitudeRienNeChange)
{
    page().IncertVar[y->indexG].assign(20, std::nan(""));
    const double a = Valeur("a");
    const std::vector<double> yAvant = Lignes(page().ValeurVar[y->indexG]);
    int fits = 0;
    EXPECT_TRUE(Lance(8, &fits).isEmpty());
    EXPECT_EQ(fits, 0);
    EXPECT_EQ(utilisateur.textesErreurs(), QStringList{"Undefined uncertainties"});
    EXPECT_EQ(Valeur("a"), a);
    EXPECT_EQ(Lignes(page().ValeurVar[y->indexG]), yAvant);
}

TEST_F(MonteCarlo, ArretAuPlafondDIterationsSansMessageParTirage)
{
    // A model whose fit never settles stops at the iteration cap on every draw.
    fenetre.Compile("y=x*(a-0.49*int(a))");
    Valeur("a") = 0.3;
    fenetre.AjusteModeles(true);
    ASSERT_EQ(utilisateur.textesErreurs().filter("Modeling stopped").size(), 1);
    utilisateur.erreurs.clear();
    Lance(4);
    EXPECT_TRUE(utilisateur.textesErreurs().isEmpty()) << utilisateur.textesErreurs().join('|').toStdString();
}

} // namespace
