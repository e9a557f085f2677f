/*
 * Checks the graph object's state and arithmetic directly, mostly without painting. The tests
 * cover the starting values, how an added curve takes its look and data, who frees curves,
 * annotations and markers, and the conversions between physical values, scale values and pixels.
 * The settings they change are globals, so the fixture restores them and the destruction counter
 * around each test. Defaults have to be set before a graph or curve is built, because construction
 * reads them. The conversion tests first set by hand the scale coefficients they rely on.
 */
#include "graph/graphetav.h"

#include "graph/couleursgraphe.h"
#include "graph/dessin.h"
#include "graph/equivalence.h"
#include "graph/sortiegraphe.h"
#include "model/compile_grandeur.h"
#include "reglages/options_reglages.h"
#include "util/maths_vecteur.h"
#include "util/nan.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

namespace {

// An annotation or a marker that counts its destructions, to see which list frees what.
int liberes = 0;
class DessinCompte : public Tdessin {
public:
    using Tdessin::Tdessin;
    ~DessinCompte() override { ++liberes; }
};
class EquivalenceCompte : public Tequivalence {
public:
    // The geometry is all zeros because these markers are never drawn; only their destruction
    // matters.
    explicit EquivalenceCompte(TgrapheTav* g) : Tequivalence(0, 0, 0, 0, 0, 0, 0, g) {}
    ~EquivalenceCompte() override { ++liberes; }
};

class Graphe : public ::testing::Test {
protected:
    // Resetting both before and after keeps a test from inheriting global settings and from
    // passing its own on to whatever runs next in the same program.
    void SetUp() override { remet(); }
    void TearDown() override { remet(); }
    static void remet()
    {
        ReglagesParDefaut();
        impressionMono = false;
        angleEnDegre = false;
        liberes = 0;
    }
};

TEST_F(Graphe, ANewGraphScalesAutomaticallyAtItsFirstPaint)
{
    // Set before the graph exists: the constructor copies these globals, so a later change would
    // not reach g.
    optionGrapheDefaut = {OgQuadrillage, OgMemeZero};
    couleurOrdonnee[3] = clTeal;
    motifOrdonnee[3] = mLosange;
    TgrapheTav g;
    EXPECT_FALSE(g.useDefaut);
    EXPECT_FALSE(g.useDefautX);
    EXPECT_FALSE(g.useZoom);
    EXPECT_FALSE(g.monde[mondeX].defini);
    EXPECT_FALSE(g.grapheOK);
    EXPECT_TRUE(g.monde[mondeX].horizontal);
    EXPECT_FALSE(g.monde[mondeY].horizontal);
    EXPECT_TRUE(g.mondeVecteur[1].vitesse);
    EXPECT_FALSE(g.mondeVecteur[2].vitesse);
    EXPECT_EQ(g.modif, TsetModifGraphe{gmXY});
    EXPECT_EQ(g.OptionGraphe, optionGrapheDefaut);
    EXPECT_EQ(g.OptionModele, TsetOptionModele{OmExtrapole});
    EXPECT_EQ(g.optionCurseur, (TsetOptionCurseur{coX, coY, coDeltaX, coDeltaY}));
    EXPECT_TRUE(g.avecAxeX && g.avecAxeY && g.AutoTick && g.borneVisible && g.UnAxeX);
    EXPECT_EQ(g.CurseurActif, curSelect);
    EXPECT_EQ(g.PasPoint, 1);
    EXPECT_EQ(g.mondeDerivee, 1);
    EXPECT_EQ(g.PixelsPerInchX, 1);
    EXPECT_EQ(g.coordonnee[3].couleur, clTeal);
    EXPECT_EQ(g.coordonnee[3].Motif, mLosange);
    EXPECT_EQ(g.coordonnee[3].iMondeC, 1);
    EXPECT_EQ(g.coordonnee[3].codeCouleur, tSigne);
    EXPECT_TRUE(g.coordonnee[3].regionTitre.isNull());
    // The data cursors are not placed yet: the first paint puts them on their curve.
    const int ic[] = {20, 30, 40, -1, -1};
    // Cursors are numbered from 1 while the table starts at 0, so the table needs at least
    // maxCurseur entries.
    for (int i = 1; i <= maxCurseur; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(g.CurseurOsc[i].ic, ic[i - 1]);
        EXPECT_EQ(g.CurseurOsc[i].monde, 1);
        EXPECT_EQ(g.CurseurOsc[i].courbe, 0);
        EXPECT_EQ(g.CurseurOsc[i].grandeur, nullptr);
    }
    ASSERT_NE(g.EquivalenceTampon, nullptr);
    EXPECT_EQ(g.EquivalenceTampon->Fgraphe, &g);
    EXPECT_EQ(g.EquivalenceTampon->ve, 0);
    EXPECT_EQ(g.EquivalenceTampon->x2, 0);
    EXPECT_EQ(g.courbes.Count(), 0);
}

TEST_F(Graphe, ACurveTakesTheLookOfItsPageAndMarksItsWorldsForScaling)
{
    // Entry 2 serves page 15 as well as page 2, thirteen pages apart; entry 0 serves page 0.
    couleurCourbe[2] = clGreen;
    styleCourbe[2] = psDot;
    motifCourbe[2] = mLosange;
    couleurCourbe[0] = clMaroon;
    TgrapheTav g;
    // Three scales are marked as computed so that the effect shows: adding a curve on world 3 must
    // invalidate world 3 and the shared abscissa, and leave world 2 alone.
    g.monde[mondeX].defini = true;
    g.monde[3].defini = true;
    g.monde[2].defini = true;
    Tgrandeur temps, tension;
    TVecteur x{0, 1, 2, 3}, y{5, 6, 7, 8};

    // Four points on world 3, page 15: the index range is inclusive, so it runs from 0 to 4 - 1 =
    // 3.
    TCourbe* c = g.AjouteCourbe(VecteurEmprunte(x), VecteurEmprunte(y), 3, 4, &temps, &tension, 15);
    EXPECT_EQ(g.courbes.Count(), 1);
    EXPECT_EQ(g.courbes[0], c);
    EXPECT_EQ(c->Couleur, clGreen);
    EXPECT_EQ(c->StyleT, psDot);
    EXPECT_EQ(c->Motif, mLosange);
    EXPECT_EQ(c->Page, 15);
    EXPECT_EQ(c->iMondeC, 3);
    EXPECT_EQ(c->DebutC, 0);
    EXPECT_EQ(c->finC, 3);
    EXPECT_EQ(c->varX, &temps);
    EXPECT_EQ(c->varY, &tension);
    EXPECT_FALSE(g.monde[mondeX].defini);
    EXPECT_FALSE(g.monde[3].defini);
    EXPECT_TRUE(g.monde[2].defini);
    EXPECT_EQ(g.monde[mondeX].Axe, &temps);
    EXPECT_EQ(g.monde[3].Axe, &tension);
    // The curve reads the columns themselves.
    EXPECT_EQ(c->valX.get(), &x);
    // Changing the column after the curve was added must show through valY, which proves the
    // ordinates were not copied.
    y[2] = 70;
    EXPECT_EQ((*c->valY)[2], 70);

    EXPECT_EQ(g.AjouteCourbe(VecteurEmprunte(x), VecteurEmprunte(y), 1, 4, &temps, &tension, 0)->Couleur,
              clMaroon);
}

TEST_F(Graphe, TheDefaultPlotModesOfANewCurve)
{
    struct Cas {
        std::uint8_t traceDefaut;
        TsetTrace trace;
    };
    const Cas cas[] = {{0, {trLigne}}, {1, {trPoint}}, {2, {trLigne, trPoint}}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(int(c.traceDefaut));
        traceDefaut = c.traceDefaut;
        const TCourbe courbe(VecteurPropre(), VecteurPropre(), 0, -1, nullptr, nullptr);
        EXPECT_EQ(courbe.trace, c.trace);
        // A curve built directly, without a page, takes entry 1 of the colour table.
        EXPECT_EQ(courbe.Couleur, couleurCourbe[1]);
    }
}

TEST_F(Graphe, AVectorMadeForACurveLivesAsLongAsTheCurve)
{
    TgrapheTav g;
    TVecteur colonne{1, 2, 3};
    TVecteurPartage propre = VecteurPropre({4, 5, 6});
    // The weak pointer watches the vector without keeping it alive. Once propre is moved into the
    // call, the curve is the sole owner.
    const std::weak_ptr<TVecteur> suivi = propre;
    TCourbe* c = g.AjouteCourbe(VecteurEmprunte(colonne), std::move(propre), 1, 3, nullptr, nullptr, 1);
    // Setting this flag frees nothing by itself; the vector goes only when the curve leaves the
    // list.
    c->Adetruire = true;
    EXPECT_FALSE(suivi.expired());
    TCourbe* autre =
        g.AjouteCourbe(VecteurEmprunte(colonne), VecteurEmprunte(colonne), 1, 3, nullptr, nullptr, 1);

    // Remove returns the index the curve had and destroys it. From here c dangles: it may be
    // looked up again, which gives -1, but not dereferenced.
    EXPECT_EQ(g.courbes.Remove(c), 0);
    EXPECT_TRUE(suivi.expired());
    EXPECT_EQ(g.courbes.Remove(c), -1);
    EXPECT_EQ(g.courbes.Count(), 1);
    EXPECT_EQ(g.courbes[0], autre);
    // A lent column is never freed by the curve.
    g.raz();
    EXPECT_EQ(g.courbes.Count(), 0);
    EXPECT_EQ(colonne, (TVecteur{1, 2, 3}));
}

TEST_F(Graphe, ListsFreeWhatTheyRemoveOrClearAndTheGraphFreesItsSpareMarker)
{
    auto g = std::make_unique<TgrapheTav>();
    // The list takes ownership and Add returns the index, so the raw pointer is fetched back
    // through Get and is valid only while the item stays in the list.
    Tdessin* premier = g->Dessins.Get(g->Dessins.Add(std::make_unique<DessinCompte>(g.get())));
    Tdessin* second = g->Dessins.Get(g->Dessins.Add(std::make_unique<DessinCompte>(g.get())));
    EXPECT_EQ(g->Dessins.Remove(second), 1);
    EXPECT_EQ(liberes, 1);
    EXPECT_EQ(g->Dessins.Count(), 1);
    EXPECT_EQ(g->Dessins[0], premier);

    for (int i = 0; i < 3; ++i)
        g->Equivalences[4].Add(std::make_unique<EquivalenceCompte>(g.get()));
    g->Equivalences[32].Add(std::make_unique<EquivalenceCompte>(g.get()));
    // Removing the middle marker of three brings the count from 1 to 2; clearing the remaining two
    // brings it to 4.
    EXPECT_EQ(g->Equivalences[4].Remove(g->Equivalences[4][1]), 1);
    EXPECT_EQ(liberes, 2);
    g->Equivalences[4].Clear();
    EXPECT_EQ(liberes, 4);
    EXPECT_EQ(g->Equivalences[4].Count(), 0);

    // raz forgets the curves only.
    g->raz();
    EXPECT_EQ(g->Dessins.Count(), 1);
    EXPECT_EQ(g->Equivalences[32].Count(), 1);
    // Frees the marker of page 32, from 4 to 5, but leaves the annotation, which is counted only
    // when the graph goes.
    g->ResetEquivalence();
    EXPECT_EQ(liberes, 5);

    g->Equivalences[0].Add(std::make_unique<EquivalenceCompte>(g.get()));
    // The spare marker made by the constructor is not a counting one, so replacing it adds
    // nothing; its successor is counted when the graph is destroyed.
    g->EquivalenceTampon = std::make_unique<EquivalenceCompte>(g.get());
    g.reset();
    // The remaining annotation, the marker of page 0 and the spare marker.
    EXPECT_EQ(liberes, 8);
}

// World 0: pixel = 10·s + 5; world m: pixel = −10·s + 500.
void fixeMondes(TgrapheTav& g, TindiceMonde m, Tgraduation gx, Tgraduation gy)
{
    // The index m must differ from mondeX, otherwise the ordinate coefficients would overwrite
    // those of the abscissa.
    g.monde[mondeX].Graduation = gx;
    g.monde[mondeX].a = 10;
    g.monde[mondeX].b = 5;
    g.monde[m].Graduation = gy;
    g.monde[m].a = -10;
    g.monde[m].b = 500;
    // The bounds go on every world and are wide enough for the valid pixels expected below, such
    // as 1700 and -5.
    for (Tmonde& w : g.monde) {
        w.miniInt = -10000;
        w.maxiInt = 10000;
    }
}

TEST_F(Graphe, FromPhysicalValuesToPixelsByScale)
{
    struct Cas {
        const char* quoi;
        Tgraduation gx, gy;
        double x, y;
        int xi, yi;
    };
    // Each value is first put on its scale, s, then made a pixel. Inverse of 0.5: s = 2, pixel -20
    // + 500 = 480. Decibels of 10: s = 20·log10(10) = 20, pixel 300. Zero in decibels is held at s
    // = -120, hence 1200 + 500 = 1700 instead of an invalid pixel.
    const Cas cas[] = {
        {"linear", gLin, gLin, 2, 3, 25, 470},
        {"log abscissa", gLog, gLin, 100, 3, 25, 470},
        {"inverse ordinate", gLin, gInv, 2, 0.5, 25, 480},
        {"dB ordinate", gLin, gdB, 2, 10, 25, 300},
        {"dB ordinate below its smallest value", gLin, gdB, 2, 0, 25, 1700},
        {"log of zero is not drawn", gLog, gLin, 0, 3, pixelInvalide, 470},
        {"inverse of zero is not drawn", gInv, gInv, 0, 0, pixelInvalide, pixelInvalide},
        {"missing ordinate", gLin, gLin, 2, NaN, 25, pixelInvalide},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        TgrapheTav g;
        fixeMondes(g, 2, c.gx, c.gy);
        int xi = 0, yi = 0;
        g.WindowRT(c.x, c.y, 2, xi, yi);
        EXPECT_EQ(xi, c.xi);
        EXPECT_EQ(yi, c.yi);
        EXPECT_EQ(g.WindowX(c.x), c.xi);
        // An invalid pixel has no way back. Decibels are left out because a zero held at -120 dB
        // would not return as 0; the next test covers the return from 20 dB.
        if (c.xi != pixelInvalide && c.yi != pixelInvalide && c.gy != gdB) {
            double x = 0, y = 0;
            g.MondeRT(xi, yi, 2, x, y);
            EXPECT_NEAR(x, c.x, 1e-9);
            EXPECT_NEAR(y, c.y, 1e-9);
        }
    }
}

TEST_F(Graphe, PointsAlreadyInScaleSpaceAndPixelsBackToScaleValues)
{
    TgrapheTav g;
    fixeMondes(g, 1, gLog, gdB);
    int xi = 0, yi = 0;
    // WindowXY and MondeXY apply only the linear step, even on log and dB worlds: 2 gives 25 and
    // 20 gives 300. MondeRT also undoes the scale, so the same pixels give 100 and 10.
    g.WindowXY(2, 20, 1, xi, yi);
    EXPECT_EQ(xi, 25);
    EXPECT_EQ(yi, 300);
    double x = 0, y = 0;
    g.MondeXY(25, 300, 1, x, y);
    EXPECT_DOUBLE_EQ(x, 2);
    EXPECT_DOUBLE_EQ(y, 20);
    g.MondeRT(25, 300, 1, x, y);
    EXPECT_NEAR(x, 100, 1e-9);
    EXPECT_NEAR(y, 10, 1e-9);
}

TEST_F(Graphe, PolarPointsAndAMissingRadiusAtTheCentre)
{
    TgrapheTav g;
    fixeMondes(g, 1, gLin, gLin);
    g.OptionGraphe.fixe(OgPolaire, true);
    // The centre stands for radius 1, so radius 3 is drawn 2 units out. At 90 degrees that is
    // pixel (5, -20 + 500 = 480); at 180 degrees, radius 2 is 1 unit to the left, at -10 + 5 = -5.
    g.zeroPolaire = 1;
    angleEnDegre = true;
    int xi = 0, yi = 0;
    g.WindowRT(90, 3, 1, xi, yi);
    EXPECT_EQ(xi, 5);
    EXPECT_EQ(yi, 480);
    g.WindowRT(180, 2, 1, xi, yi);
    EXPECT_EQ(xi, -5);
    EXPECT_EQ(yi, 500);
    // In polar mode a missing radius lands on the centre, unlike a missing Cartesian ordinate,
    // which gives pixelInvalide.
    g.WindowRT(45, NaN, 1, xi, yi);
    EXPECT_EQ(xi, 5);
    EXPECT_EQ(yi, 500);

    double teta = 0, r = 0;
    g.MondeRT(5, 480, 1, teta, r);
    EXPECT_NEAR(teta, 90, 1e-9);
    EXPECT_NEAR(r, 3, 1e-9);
    angleEnDegre = false;
    // Pixel 520 lies 2 units below the centre: the angle comes back negative, in radians now, and
    // the radius is 2 + 1 = 3.
    g.MondeRT(5, 520, 1, teta, r);
    EXPECT_NEAR(teta, -std::numbers::pi / 2, 1e-9);
    EXPECT_NEAR(r, 3, 1e-9);
}

TEST_F(Graphe, ResolutionOfTheOutputDevice)
{
    TgrapheTav g;
    QImage image(10, 10, QImage::Format_RGB32);
    // 11811 × 0.0254 is 299.9994, so the expected 300 depends on rounding to the nearest integer.
    image.setDotsPerMeterX(11811); // 300 dots per inch
    image.setDotsPerMeterY(5906);  // 150
    QPainter peintre(&image);
    g.setEchelle(&peintre);
    EXPECT_EQ(g.PixelsPerInchX, 300);
    EXPECT_EQ(g.PixelsPerInchY, 150);
    g.resetEchelle();
    EXPECT_EQ(g.PixelsPerInchX, 1);
    EXPECT_EQ(g.PixelsPerInchY, 1);
}

TEST_F(Graphe, PageColours)
{
    couleurCourbe[2] = clGreen;
    couleurCourbe[3] = clWindow;
    EXPECT_EQ(CouleurPageDefaut(15), clGreen);
    EXPECT_EQ(CouleurPageDefaut(2), clGreen);
    // The window-background colour would be invisible: the table keeps the caption colour.
    EXPECT_EQ(CouleurPageDefaut(16), clActiveCaption);
    // The lookup for page 16 changes the global table itself, so later readers of entry 3 get the
    // replacement too.
    EXPECT_EQ(couleurCourbe[3], clActiveCaption);
    // Monochrome printing takes precedence over the table: entry 2 is still green, yet page 15
    // comes out black.
    impressionMono = true;
    EXPECT_EQ(CouleurPageDefaut(15), clBlack);
}

} // namespace
