/*
 * Pins down the state of quantities and models when built, after init and at destruction, and the
 * title a quantity displays. Each test builds its objects on the stack, so their destructors run
 * at the closing brace. The alias gives the shared fixture a suite name of its own.
 */
#include "compile_outils_test.h"

#include "util/statcalc.h"
#include "util/tavutil_nombres.h"

#include <cmath>

using Quantite = DocumentVide;

TEST_F(Quantite, UneNouvelleQuantiteEstUneVariableExperimentaleSansValeur)
{
    Tgrandeur g;
    EXPECT_TRUE(g.nomUnite().isEmpty());
    EXPECT_TRUE(g.nom.isEmpty());
    // NaN compares unequal even to itself, so EXPECT_EQ could not check this.
    EXPECT_TRUE(std::isnan(g.valeurCourante));
    EXPECT_EQ(g.IncertCourante, 0);
    EXPECT_EQ(g.genreG, Variable);
    EXPECT_EQ(g.fonct->genreC, g_experimentale);
    EXPECT_TRUE(g.fonct->expression.isEmpty());
    EXPECT_EQ(g.fonct->calcul, nullptr);
    EXPECT_EQ(g.IncertCalcA->genreC, g_fonction);
    EXPECT_EQ(g.GenreMecanique, gm_position);
    EXPECT_EQ(g.varInit, nullptr);
}

TEST_F(Quantite, InitDonneNomUniteEtGenre)
{
    Tgrandeur g;
    g.init("U", "", "tension", Constante);
    EXPECT_EQ(g.nom, "U");
    EXPECT_TRUE(g.nomUnite().isEmpty());
    EXPECT_EQ(g.fonct->expression, "tension");
    EXPECT_EQ(g.fonct->addrY, &g);
    EXPECT_EQ(g.genreG, Constante);

    // A second init on the same object must replace the name, unit and kind left by the first.
    g.init("f", "Hz", "", Variable);
    EXPECT_EQ(g.nomUnite(), "Hz");
    EXPECT_TRUE(g.Correct);
    // Hz is s⁻¹, hence the exponent -1.
    EXPECT_EQ(g.Dimension[2], -1);
}

TEST_F(Quantite, UnNouveauModeleNAAucuneGrandeur)
{
    Tmodele m;
    EXPECT_EQ(m.indexX, grandeurInconnue);
    EXPECT_EQ(m.indexY, grandeurInconnue);
    EXPECT_EQ(m.indexYp, grandeurInconnue);
    EXPECT_EQ(m.CoeffSI, 1);
    EXPECT_EQ(m.GenreParam, ParamNormal);
    EXPECT_FALSE(m.Implicite);
    EXPECT_NE(m.ResiduStat, nullptr);
    EXPECT_EQ(m.fchi2, nullptr);
    EXPECT_EQ(m.genreC, g_fonction);
}

TEST_F(Quantite, DetruireNeLibereQueCeQuiLuiAppartient)
{
    TVecteur colonne(10, 1.5);
    {
        Tmodele m;
        m.calcul = NouvelOperateur(u'+', NouveauNombre(3), NouveauNombre(0));
        m.fchi2 = NouvelleFonction(Carre, NouveauNombre(4));
        Tgrandeur g;
        // g only borrows this stack vector; deleting it with g would be undefined behaviour.
        g.valeur = &colonne;
        g.fonct->calcul = NouvelleFonction(sinus, NouveauNombre(7));
        g.IncertCalcA->calcul = NouveauNombre(0.1);
    }
    EXPECT_EQ(colonne.size(), 10u);
    EXPECT_EQ(colonne[9], 1.5);
    // Must still read 0 once the trees, one holding a zero operand, are destroyed.
    EXPECT_EQ(elementZero->Valeur, 0);
}

TEST_F(Quantite, TitreAffiche)
{
    Tgrandeur g;
    g.init("v", "m/s", "vitesse", Variable);
    EXPECT_EQ(g.TitreAff(), "v");
    g.AffSignif = true;
    EXPECT_EQ(g.TitreAff(), "vitesse");
    // With AffSignif still set, an empty expression falls back to the name.
    g.fonct->expression.clear();
    EXPECT_EQ(g.TitreAff(), "v");

    g.nom = "θ";
    modeLatex = true;
    EXPECT_EQ(g.TitreAff(), "$\\theta $");
    // The flag lives outside g, so it is put back; a failed EXPECT_EQ does not skip this.
    modeLatex = false;
}
