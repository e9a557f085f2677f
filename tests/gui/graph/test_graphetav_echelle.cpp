/*
 * Checks how a graph turns its curves into axis ranges, a plot rectangle and the maps from values
 * to pixels. ChercheMonde does the whole of it: it searches the range of each world or keeps a
 * given one, leaves room for the labels and fits the maps, with grapheOK telling whether the graph
 * can be drawn. Options such as stacked bands, equal units or a common zero change the ranges or
 * the maps on the way. World mondeX is the abscissa that the curves share; the other worlds are
 * ordinates. Some warnings come back in global flags, which the fixture resets around each test.
 */
#include "graph/bordsrect.h"
#include "graph/graphetav.h"

#include "../../core/model/compile_outils_test.h"
#include "model/compile_grandeur.h"
#include "reglages/options_reglages.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A graph of 800 × 600 pixels with the character sizes a paint would give it.
class Echelle : public ::testing::Test {
protected:
    // The expected layouts below are worked out from these sizes: a line of text and a margin take
    // 16 + 4 = 20 rows, and each label character takes 8 columns.
    void SetUp() override
    {
        remet();
        g.LimiteFenetre = RectBords(0, 0, 800, 600);
        g.OptionGraphe = {};
        g.LargCarac = 8;
        g.HautCarac = 16;
        g.Marge = 4;
        x.init("x", "m", QString(), Variable);
        y.init("y", "m", QString(), Variable);
        t.init("t", "s", QString(), Variable);
    }
    void TearDown() override { remet(); }
    // These settings and flags are global, so a warning raised in one test would still be set in
    // the next. Run before each test and again after it, for the sake of other fixtures.
    static void remet()
    {
        ReglagesParDefaut();
        optionGrapheDefaut = {};
        verifOrthonorme = false;
        erreurEchelleLog = false;
    }

    TCourbe* courbe(TVecteur vx, TVecteur vy, TindiceMonde m = mondeY, Tgrandeur* gy = nullptr)
    {
        // Counted before the vectors are moved from: inside the call the order in which arguments
        // are evaluated is not fixed, and the size could be read from an emptied vector.
        const int n = static_cast<int>(vx.size());
        return g.AjouteCourbe(VecteurPropre(std::move(vx)), VecteurPropre(std::move(vy)), m, n, &x,
                              gy != nullptr ? gy : &y, 1);
    }
    // Fixes the range of world m and keeps every range at the next scaling.
    void fixe(TindiceMonde m, double mini, double maxi)
    {
        g.monde[static_cast<std::size_t>(m)].SetMinMaxDefaut(mini, maxi);
        g.useDefaut = true;
        g.useDefautX = true;
    }
    // Pixel of scale value v in world m: a row for an ordinate, but a column when m is mondeX.
    int ligne(TindiceMonde m, double v) const
    {
        return g.monde[static_cast<std::size_t>(m)].affecteEntier(v);
    }

    // The curves are given the addresses of these quantities. Members are destroyed in reverse
    // order, so g, declared last, goes before them.
    Tgrandeur x, y, t;
    TgrapheTav g;
};

TEST_F(Echelle, DataGiveTheRangesAndTheMapsFillThePlotRectangle)
{
    courbe({0, 5, 10}, {1, 3, 5});
    g.ChercheMonde();
    ASSERT_TRUE(g.grapheOK);
    EXPECT_TRUE(g.avecAxeX);
    EXPECT_TRUE(g.avecAxeY);
    EXPECT_TRUE(g.grandAxeX); // 800 > 40 characters
    EXPECT_TRUE(g.grandAxeY); // 600 div 5 = 120 > 10·16 div 4
    // Left: margin and the labels of world 1's graduation, already at the first scaling; top: a
    // line of text; bottom: two lines and a margin for the abscissa labels.
    const int chiffres = g.monde[mondeY].NbreChiffres;
    // The number of digits is read from the graph, not fixed here; zero would mean that the layout
    // was done before the axis was graduated.
    ASSERT_GT(chiffres, 0);
    const int gauche = 4 + (chiffres + 1) * 8;
    EXPECT_EQ(g.LimiteCourbe, RectBords(gauche, 20, 796, 560));
    const Tmonde& mx = g.monde[mondeX];
    EXPECT_DOUBLE_EQ(mx.mini, 0);
    // The data end at 10; the maximum gains 4 % of the range while the minimum stays on 0.
    EXPECT_DOUBLE_EQ(mx.maxi, 10.4);
    EXPECT_EQ(ligne(mondeX, mx.mini), gauche);
    EXPECT_EQ(ligne(mondeX, mx.maxi), 796);
    // Rows grow downwards, so the smallest ordinate stands at the bottom.
    EXPECT_EQ(ligne(mondeY, g.monde[mondeY].mini), 560);
    EXPECT_EQ(ligne(mondeY, g.monde[mondeY].maxi), 20);
    EXPECT_GT(g.monde[mondeX].deltaAxe, 0); // graduated
    // The pixel bounds of the axis pass the plot rectangle by the margin of 4 on each side: 796 +
    // 4 = 800.
    EXPECT_EQ(g.monde[mondeX].maxiInt, 800);
    EXPECT_EQ(g.monde[mondeX].miniInt, gauche - 4);

    // The next paint keeps the layout and the ranges.
    g.ChercheMonde();
    EXPECT_EQ(Gauche(g.LimiteCourbe), gauche);
    // The margin must not be added a second time, or the axis would creep outwards at each paint.
    EXPECT_DOUBLE_EQ(g.monde[mondeX].maxi, 10.4);
}

// Curves that share their abscissa column take the abscissa range from it as curves with a
// column each would, whatever rows each of them draws.
TEST_F(Echelle, SharedAbscissaGivesTheRangeOfTheRowsEachCurveDraws)
{
    struct Cas {
        const char* nom;
        int debut2, fin2;
    };
    // The first curve draws rows 0 to 2, abscissas 0 to 10. Rows 0 to 3 add -20, rows 3 to 4 add
    // -20 and 40, and 3 to 2 is an empty span that adds nothing. Skipping the second curve because
    // its column was already searched would lose these values.
    const Cas cas[] = {{"same rows", 0, 2}, {"more rows", 0, 3}, {"other rows", 3, 4}, {"no row", 3, 2}};
    const TVecteur abscisses = {5, 0, 10, -20, 40};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const auto echelle = [&](bool partage) {
            g.courbes.Clear();
            // Makes the abscissa range be searched again instead of kept from the previous run.
            g.monde[mondeX].defini = false;
            TCourbe* a = courbe(abscisses, {1, 2, 3, 4, 5});
            TCourbe* b = courbe(abscisses, {6, 7, 8, 9, 10});
            if (partage)
                b->valX = a->valX;
            a->DebutC = 0;
            a->finC = 2;
            b->DebutC = c.debut2;
            b->finC = c.fin2;
            g.ChercheMonde();
            return std::pair{g.monde[mondeX].mini, g.monde[mondeX].maxi};
        };
        const auto seules = echelle(false);
        EXPECT_EQ(echelle(true), seules);
    }
}

TEST_F(Echelle, GraphCannotBeDrawnWithoutDataOrRoom)
{
    g.ChercheMonde();
    EXPECT_FALSE(g.grapheOK); // no curve

    // Model curves count only when the user asks to scale on them.
    courbe({0, 1}, {0, 1})->IndexModele = 1;
    g.ChercheMonde();
    EXPECT_FALSE(g.grapheOK);
    // A model curve that is left out must not define the abscissa either.
    EXPECT_FALSE(g.monde[mondeX].defini);
    g.OptionModele.fixe(OmEchelle, true);
    g.ChercheMonde();
    EXPECT_TRUE(g.grapheOK);

    // More than 20 pixels per band and one more.
    struct Cas {
        int hauteur;
        bool analyseur;
        bool ok;
    };
    // One band needs more than 2 · 20 = 40 pixels. The analyser has a band for each of worlds 1
    // and 2, hence more than 3 · 20 = 60; without it both worlds share one band. The model curve
    // of world 1 counts because OmEchelle is still set.
    const Cas cas[] = {{40, false, false}, {41, false, true}, {60, true, false}, {61, true, true}};
    courbe({0, 1}, {0, 1}, 2);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.hauteur);
        g.LimiteFenetre = RectBords(0, 0, 800, c.hauteur);
        g.OptionGraphe.fixe(OgAnalyseurLogique, c.analyseur);
        g.ChercheMonde();
        EXPECT_EQ(g.grapheOK, c.ok);
    }
}

// The worlds are added as 5, 2, 3 to show that the stacking follows their numbers, not the order
// of the curves. World 4 and the others without a curve get no band.
TEST_F(Echelle, LogicAnalyserStacksTheWorldsInEqualBands)
{
    g.OptionGraphe = {OgAnalyseurLogique};
    g.LimiteFenetre = RectBords(0, 0, 800, 400);
    courbe({0, 1}, {0, 1}, 5);
    courbe({0, 1}, {0, 2}, 2);
    courbe({0, 1}, {0, 3}, 3);
    g.ChercheMonde();
    ASSERT_TRUE(g.grapheOK);
    EXPECT_EQ(g.mondeDebut, 2);
    const Tmonde& a = g.monde[2];
    const Tmonde& b = g.monde[3];
    const Tmonde& c = g.monde[5];
    // Top to bottom in world order, same height, same gaps (a line of title and a margin).
    EXPECT_LT(a.courbeBottom, b.courbeTop);
    EXPECT_LT(b.courbeBottom, c.courbeTop);
    EXPECT_EQ(a.courbeBottom - a.courbeTop, b.courbeBottom - b.courbeTop);
    EXPECT_EQ(b.courbeBottom - b.courbeTop, c.courbeBottom - c.courbeTop);
    EXPECT_EQ(a.courbeTop - Haut(g.LimiteCourbe), 20);
    EXPECT_EQ(b.courbeTop - a.courbeBottom, 20);
    EXPECT_EQ(c.courbeTop - b.courbeBottom, 20);
    EXPECT_LE(c.courbeBottom, Bas(g.LimiteCourbe));
    // Three bands above 90 rows and three gaps of 20 fill more than 330 of the 400 rows.
    EXPECT_GT(a.courbeBottom - a.courbeTop, 90);
    EXPECT_EQ(ligne(5, c.mini), c.courbeBottom);
    EXPECT_EQ(ligne(5, c.maxi), c.courbeTop);
}

TEST_F(Echelle, OrthonormalNeedsOneUnitOnBothAxes)
{
    g.OptionGraphe = {OgOrthonorme};
    courbe({0, 10}, {0, 5}, mondeY, &t);
    g.ChercheMonde();
    // Seconds against metres cannot share a unit length, so the option itself is removed, without
    // a warning.
    EXPECT_FALSE(g.OptionGraphe.contient(OgOrthonorme));
    EXPECT_FALSE(g.monde[mondeX].Orthonorme);
    EXPECT_FALSE(verifOrthonorme);

    // Metres on both: one metre takes as many pixels across as up; the abscissa, whose unit
    // was longer, is squeezed about its middle.
    TgrapheTav h;
    h.LimiteFenetre = g.LimiteFenetre;
    h.OptionGraphe = {OgOrthonorme};
    h.AjouteCourbe(VecteurPropre({0, 10}), VecteurPropre({0, 10}), mondeY, 2, &x, &y, 1);
    h.ChercheMonde();
    ASSERT_TRUE(h.OptionGraphe.contient(OgOrthonorme));
    const Tmonde& mx = h.monde[mondeX];
    // Opposite signs, since columns grow to the right and rows downwards.
    EXPECT_NEAR(mx.a, -h.monde[mondeY].a, 1e-9);
    EXPECT_TRUE(mx.Orthonorme);
    EXPECT_NEAR(mx.a * (mx.mini + mx.maxi) / 2 + mx.b,
                (Gauche(h.LimiteCourbe) + Droite(h.LimiteCourbe)) / 2.0, 1e-6);
    // The squeezed map leaves room on both sides, so the visible range runs past the data range at
    // each end.
    EXPECT_LT(mx.miniOrtho, mx.mini);
    EXPECT_GT(mx.maxiOrtho, mx.maxi);
    EXPECT_FALSE(verifOrthonorme);

    // Units more than a hundredfold apart on screen: the owner is to warn.
    TgrapheTav k;
    k.LimiteFenetre = g.LimiteFenetre;
    k.OptionGraphe = {OgOrthonorme};
    // One unit across spans most of the width while 1000 units share the height, a ratio far above
    // a hundred. This graph comes last because the flag is global and would spoil the checks made
    // before it.
    k.AjouteCourbe(VecteurPropre({0, 1}), VecteurPropre({0, 1000}), mondeY, 2, &x, &y, 1);
    k.ChercheMonde();
    EXPECT_TRUE(verifOrthonorme);
}

// Ranges may grow but not lose values. With its zero a quarter of the way up and its top at 10,
// world 2 has to go down to about -3.33, since 10 covers the upper three quarters.
TEST_F(Echelle, CommonZeroTakesTheZeroRowNearestTheMiddle)
{
    g.OptionGraphe = {OgMemeZero};
    courbe({0, 1}, {0, 1}, 1);
    courbe({0, 1}, {0, 1}, 2);
    fixe(mondeX, 0, 2);
    fixe(1, -1, 3);
    fixe(2, 0, 10);
    g.ChercheMonde();
    ASSERT_TRUE(g.grapheOK);
    const Tmonde& m1 = g.monde[1];
    const Tmonde& m2 = g.monde[2];
    // World 1's zero lies a quarter up its band, nearer the middle than world 2's (the bottom).
    const int zero = m1.courbeBottom - (m1.courbeBottom - m1.courbeTop) / 4;
    EXPECT_EQ(ligne(1, 0), zero);
    EXPECT_EQ(ligne(2, 0), zero);
    EXPECT_LE(m1.mini, -1);
    EXPECT_GE(m1.maxi, 3 - 1e-9);
    EXPECT_LE(m2.mini, 0);
    EXPECT_GE(m2.maxi, 10 - 1e-9);
    EXPECT_EQ(ligne(2, m2.maxi), m2.courbeTop);
    EXPECT_EQ(ligne(2, m2.mini), m2.courbeBottom);
}

TEST_F(Echelle, AxisThroughZeroWhenTheRangeReachesIt)
{
    struct Cas {
        double mini;
        bool parZero;
        double miniFinal;
    };
    // A minimum of 0.5 against 100 is close enough to be pulled down to 0, while 2 is not. A range
    // from -3 already holds zero and stays as it is.
    const Cas cas[] = {{0.5, true, 0}, {2, false, 2}, {-3, true, -3}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.mini);
        // A new graph per case, so that no range or flag is left over from the one before.
        TgrapheTav h;
        h.LimiteFenetre = g.LimiteFenetre;
        h.OptionGraphe = {OgZeroGradue};
        h.AjouteCourbe(VecteurPropre({1, 50}), VecteurPropre({1, 2}), mondeY, 2, &x, &y, 1);
        h.monde[mondeX].SetMinMaxDefaut(c.mini, 100);
        h.useDefautX = true;
        h.ChercheMonde();
        EXPECT_EQ(h.GraduationZeroX, c.parZero);
        EXPECT_DOUBLE_EQ(h.monde[mondeX].mini, c.miniFinal);
        EXPECT_DOUBLE_EQ(h.monde[mondeX].maxi, 100);
    }
}

TEST_F(Echelle, InverseScaleInvertsItsSearchedRangeOnly)
{
    courbe({2, 5}, {1, 2});
    g.monde[mondeX].Graduation = gInv;
    g.ChercheMonde();
    // Inverting swaps the bounds: 1 / 5 = 0.2 becomes the minimum and 1 / 2 = 0.5 the maximum.
    EXPECT_DOUBLE_EQ(g.monde[mondeX].mini, 0.2);
    EXPECT_DOUBLE_EQ(g.monde[mondeX].maxi, 0.5);
    EXPECT_FALSE(g.verifierInv);

    // A zero has no inverse: 1..10 and a warning.
    courbe({0, 5}, {1, 2});
    g.ChercheMonde();
    EXPECT_TRUE(g.verifierInv);
    EXPECT_DOUBLE_EQ(g.monde[mondeX].mini, 1);
    EXPECT_DOUBLE_EQ(g.monde[mondeX].maxi, 10);

    // A kept range is already in scale space.
    g.verifierInv = false;
    courbe({2, 5}, {1, 2});
    // The bounds 2 and 5 come out inverted once; a second inversion would give 2 and 5 back. The
    // curve with the zero is still in the graph but raises no warning, as a kept range is not
    // searched.
    fixe(mondeX, 2, 5);
    g.monde[mondeX].defini = false;
    g.ChercheMonde();
    EXPECT_DOUBLE_EQ(g.monde[mondeX].mini, 0.2);
    EXPECT_DOUBLE_EQ(g.monde[mondeX].maxi, 0.5);
    EXPECT_FALSE(g.verifierInv);
}

// Each ordinate is first stretched to its data, then gains 1/64 of the new span at both ends.
// World 1 becomes -5..-1, a span of 4, so even the end that the data did not pass moves. World 2
// becomes 0..10, but its minimum stays at 0 because a margin there would cross zero.
TEST_F(Echelle, AjusteMondeWidensWithoutCrossingZero)
{
    courbe({0, 1}, {-4, -1}, 1);
    courbe({0, 2}, {3, 10}, 2);
    g.monde[mondeX].mini = 0;
    g.monde[mondeX].maxi = 2;
    g.monde[1].mini = -5;
    g.monde[1].maxi = -1.5;
    g.monde[2].mini = 0;
    g.monde[2].maxi = 8;
    EXPECT_TRUE(g.AjusteMonde());
    EXPECT_DOUBLE_EQ(g.monde[1].maxi, -1 + 4.0 / 64);
    EXPECT_DOUBLE_EQ(g.monde[1].mini, -5 - 4.0 / 64);
    EXPECT_DOUBLE_EQ(g.monde[2].mini, 0);
    EXPECT_DOUBLE_EQ(g.monde[2].maxi, 10 + 10.0 / 64);
    EXPECT_DOUBLE_EQ(g.monde[mondeX].maxi, 2); // the abscissa takes no margin
    EXPECT_FALSE(g.AjusteMonde());             // nothing new
    EXPECT_LT(g.monde[1].maxi, 0);
}

TEST_F(Echelle, SetMondeLaysOutExplicitRangesWithoutGraduation)
{
    // The arguments after the world are minimum x, minimum y, maximum x, maximum y. Without
    // graduation no room is kept for labels on the left, so the plot starts at the margin, column
    // 4.
    g.SetMonde(1, 0, -1, 10, 1);
    EXPECT_EQ(g.LimiteCourbe, RectBords(4, 20, 796, 564));
    EXPECT_EQ(ligne(mondeX, 0), 4);
    EXPECT_EQ(ligne(mondeX, 10), 796);
    EXPECT_EQ(ligne(1, -1), 564);
    EXPECT_EQ(ligne(1, 1), 20);
    EXPECT_EQ(g.monde[mondeX].deltaAxe, 0);
    EXPECT_EQ(g.monde[1].deltaAxe, 0);

    // Only the bounds that the point passes move, and they move exactly onto it, without a margin.
    g.AjoutePoint(1, 12, -3);
    EXPECT_DOUBLE_EQ(g.monde[mondeX].maxi, 12);
    EXPECT_DOUBLE_EQ(g.monde[1].mini, -3);
}

class EchelleVecteurs : public DocumentVide {};

TEST_F(EchelleVecteurs, VelocitiesScaleTheVectorsOrDropTheirPlotMode)
{
    Ajoute("t", Variable, g_experimentale, "s");
    Tgrandeur* x = Ajoute("x", Variable, g_experimentale, "m");
    Tgrandeur* y = Ajoute("y", Variable, g_experimentale, "m");
    Tgrandeur* z = Ajoute("z", Variable, g_experimentale, "m");
    Tgrandeur* vx = Ajoute("vx", Variable, g_experimentale, "m/s");
    Tgrandeur* vy = Ajoute("vy", Variable, g_experimentale, "m/s");
    // A speed is tied to its position by the name in nomVarPosition. None names z, so the curve of
    // z against x lacks its second component.
    vx->GenreMecanique = gm_vitesse;
    vx->nomVarPosition = "x";
    vy->GenreMecanique = gm_vitesse;
    vy->nomVarPosition = "y";
    CreePages(1, 4);
    Tpage& p = *tabPages[1];
    p.ValeurVar[x->indexG] = {0, 1, 2, 3};
    p.ValeurVar[y->indexG] = {0, 1, 4, 9};
    p.ValeurVar[z->indexG] = {1, 1, 1, 1};
    p.ValeurVar[vx->indexG] = {1, 1, 1, 1};
    p.ValeurVar[vy->indexG] = {0, 2, -4, 6};

    TgrapheTav g;
    g.LimiteFenetre = RectBords(0, 0, 800, 600);
    g.OptionGraphe = {};
    // The curves borrow the columns of the page instead of owning them. g is local to the test and
    // is destroyed before the fixture is torn down, while the page still exists.
    TCourbe* c = g.AjouteCourbe(VecteurEmprunte(p.ValeurVar[x->indexG]),
                                VecteurEmprunte(p.ValeurVar[y->indexG]), mondeY, 4, x, y, 1);
    c->trace.fixe(trVitesse, true);
    TCourbe* sansVitesse = g.AjouteCourbe(VecteurEmprunte(p.ValeurVar[x->indexG]),
                                          VecteurEmprunte(p.ValeurVar[z->indexG]), 2, 4, x, z, 1);
    sansVitesse->trace.fixe(trVitesse, true);
    g.ChercheMonde();
    ASSERT_TRUE(g.grapheOK);

    const TmondeVecteur& v = g.mondeVecteur[1];
    ASSERT_TRUE(v.defini);
    // The largest single component, vy = 6 in the last row, not the length of that vector, which
    // is about 6.08.
    EXPECT_DOUBLE_EQ(v.maxi, 6);
    EXPECT_DOUBLE_EQ(v.echelle, 5);
    EXPECT_EQ(v.MondeOrd, mondeY);
    EXPECT_EQ(c->varDer[1], vx);
    EXPECT_EQ(c->valYder, p.ValeurVar[vy->indexG]);
    // The longest vector measures 6 % of the plot's height plus width along the axis whose
    // unit is the shorter on screen.
    EXPECT_EQ(v.Dimension, g.LimiteCourbe.width() + g.LimiteCourbe.height());
    const double plusLong = std::min(std::fabs(v.ax), std::fabs(v.ay)) * v.maxi;
    EXPECT_NEAR(plusLong, echelleVecteur * v.Dimension, 1e-9);
    // Pixel lengths keep the proportions of the axes.
    EXPECT_NEAR(v.ay / v.ax, g.monde[mondeY].a / g.monde[mondeX].a, 1e-12);

    EXPECT_TRUE(c->trace.contient(trVitesse));
    // With no speed for z there is nothing to draw, so the mode is taken off this curve alone.
    EXPECT_FALSE(sansVitesse->trace.contient(trVitesse));
}

} // namespace
