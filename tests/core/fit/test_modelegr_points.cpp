// The handle points of the predefined models on a graph of fixed worlds.
#include "graphe_modelegr_factice.h"

#include "fit/modelegr.h"
#include "reglages/options_reglages.h"

#include <cmath>
#include <numbers>

namespace {

using std::numbers::pi;

class PointsModeleGr : public DocumentModeleGr {
protected:
    void Init(TgenreModeleGr genre)
    {
        m.Init(genre, &graphe, 1, 1);
        m.couleur = clRed;
    }
    // Point i placed at physical (x, y) as the last drawing would have left it.
    void Place(int i, double x, double y)
    {
        m.Xs[i] = x;
        m.Ys[i] = y;
        graphe.WindowRT(x, y, m.mondeGr, m.Xi[i], m.Yi[i]);
    }
};

TEST_F(PointsModeleGr, LaSourisAttrapeUnPointAMoinsDeCinqPixels)
{
    Init(mgParabolique);
    Place(1, 1, 1);
    Place(2, 3, 1);
    Place(3, 5, 1);
    struct Cas {
        int x, y, point;
    };
    const Cas cas[] = {
        {300, -100, 2}, {302, -98, 2},  {304, -100, 2}, {300, -96, 2}, // city-block distance 0 and 4
        {303, -98, 0},  {305, -100, 0}, {300, -105, 0},                // distance 5
        {100, -100, 1}, {500, -100, 3},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(m.GetIndex(c.x, c.y), c.point);
    }
    // Two points within reach: the first one wins.
    Place(3, 1.03, 1);
    EXPECT_EQ(m.GetIndex(102, -100), 1);
}

TEST_F(PointsModeleGr, LeQuatriemePointEstDessineMaisJamaisAttrape)
{
    Init(mgAffineDouble);
    m.parametreGr = {{1, 0, -1, 10, 0}};
    m.Xs = {{1, 2, 4, 5}};
    m.AffecteTout();
    m.dessineTout();
    using C = TgrapheModeleGrFixe::Carre;
    EXPECT_EQ(
        graphe.carres,
        (std::vector<C>{{100, -100, clRed}, {200, -200, clRed}, {400, -600, clRed}, {500, -500, clRed}}));
    EXPECT_EQ(m.GetIndex(400, -600), 3);
    EXPECT_EQ(m.GetIndex(500, -500), 0);

    // A kind with fewer points does not answer for the places its predecessor left.
    Init(mgLineaire);
    EXPECT_EQ(m.GetIndex(200, -200), 0);
}

TEST_F(PointsModeleGr, UnPointTireResteDansLaLargeurDuTrace)
{
    Init(mgAffine);
    graphe.gauche = 50;
    graphe.droite = 900;
    Place(1, 1, 1);
    Place(2, 2, 2);
    m.AffecteUnPoint(2, 1200, -300);
    EXPECT_EQ(m.Xi[2], 900);
    EXPECT_EQ(m.Yi[2], -300);
    EXPECT_DOUBLE_EQ(m.Xs[2], 9);
    EXPECT_DOUBLE_EQ(m.parametreGr[1], 0.25);

    // Above the plot (and below it) the point goes where the mouse is.
    m.AffecteUnPoint(2, 10, 250);
    EXPECT_EQ(m.Xi[2], 50);
    EXPECT_EQ(m.Yi[2], 250);
    EXPECT_DOUBLE_EQ(m.Ys[2], -2.5);
    EXPECT_TRUE(m.modeleOK);
}

TEST_F(PointsModeleGr, DroiteParDeuxPoints)
{
    Init(mgAffine);
    Place(1, 5, 5);
    Place(2, 1, 3);
    m.AffecteUnPoint(1, 0, -100);
    EXPECT_DOUBLE_EQ(m.parametreGr[1], 2);
    EXPECT_DOUBLE_EQ(m.parametreGr[2], 1);
    m.AffecteTout();
    EXPECT_DOUBLE_EQ(m.Xs[1], 0);
    EXPECT_DOUBLE_EQ(m.Ys[1], 1);
    EXPECT_DOUBLE_EQ(m.Xs[2], 1);
    EXPECT_DOUBLE_EQ(m.Ys[2], 3);
}

TEST_F(PointsModeleGr, LesDeuxPointsDUnFiltreDuSecondOrdrePartagentLeurAbscisse)
{
    avecQualite = false;
    avecDecibel = true;
    Init(mgPasseBas2);
    Place(1, 1, 0);
    Place(2, 1, 6);
    m.AffecteUnPoint(2, 300, -602);
    EXPECT_DOUBLE_EQ(m.Xs[1], 3);
    EXPECT_DOUBLE_EQ(m.Xs[2], 3);
    EXPECT_DOUBLE_EQ(m.parametreGr[2], 3);
    EXPECT_DOUBLE_EQ(m.parametreGr[1], 0);
    // The damping from the gain at the characteristic frequency: half of 10^(-6.02/20).
    EXPECT_NEAR(m.parametreGr[3], 0.25, 1e-3);
    EXPECT_DOUBLE_EQ(m.parametreGr[3], 0.5 * std::pow(10, -6.02 / 20));

    m.AffecteUnPoint(1, 200, 0);
    EXPECT_DOUBLE_EQ(m.Xs[2], 2);
    EXPECT_DOUBLE_EQ(m.parametreGr[2], 2);
}

// The band-pass's second point marks where its asymptotes cross, G0/Q, in the form the model
// holds: the damping m = 1/(2Q) instead of Q, gains in dB. Dragging it gives the parameter of
// that form, never a quality factor written into m.
TEST_F(PointsModeleGr, LePointDesAsymptotesDuPasseBandeSuitLaFormeChoisie)
{
    struct Cas {
        ReglagesModeleGr reglages;
        double g0, p3; // the maximal gain and Q or m
        double y2;     // where the asymptotes cross
        double y2Tire; // point 2 dragged to this ordinate...
        double p3Tire; // ...gives this parameter
    };
    const Cas cas[] = {
        {{}, 2, 4, 0.5, 1, 2},
        {{.qualite = false}, 2, 0.125, 0.5, 1, 0.25},
        {{.decibel = true}, 6, 10, -14, -4, 10 * std::pow(10, -0.5)},
        {{.qualite = false, .decibel = true}, 6, 0.05, -14, 6 - 20 * std::log10(2), 0.25},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << "Q " << c.reglages.qualite << " dB " << c.reglages.decibel);
        c.reglages.applique();
        Init(mgPasseBande);
        m.parametreGr = {{c.g0, 50, c.p3, 0, 0}};
        m.AffecteTout();
        EXPECT_NEAR(m.Ys[1], c.g0, 1e-12);
        EXPECT_NEAR(m.Ys[2], c.y2, 1e-12);
        Place(1, 50, c.g0);
        Place(2, 50, c.y2Tire);
        m.AffecteUnPoint(2, m.Xi[2], m.Yi[2]);
        EXPECT_NEAR(m.parametreGr[1], c.g0, 1e-4);
        EXPECT_NEAR(m.parametreGr[3], c.p3Tire, 1e-4); // to the pixel
    }
}

// Points placed from the parameters give the same parameters back when the user takes any of
// them without moving it.
TEST_F(PointsModeleGr, LesPointsPlacesRendentLeursParametres)
{
    graphe.ax = 1e5;
    graphe.ay = -1e5;
    graphe.gauche = -1000000000;
    graphe.droite = 1000000000;
    struct Cas {
        TgenreModeleGr genre;
        ReglagesModeleGr reglages;
        TmatriceLigne p;
        TtableauBorne<double, 1, 4> xs; // abscissas of the points the kind leaves where they are
    };
    const Cas cas[] = {
        {mgAffine, {}, {{2, -1, 0, 0, 0}}, {{1, 3, 0, 0}}},
        {mgParabolique, {}, {{1, -2, 0.5, 0, 0}}, {{-1, 1, 2, 0}}},
        {mgSinus, {}, {{1, 2, 4, -1, 0}}, {}},
        {mgSinus, {.cosinus = false}, {{1, 2, 4, -1, 0}}, {}},
        {mgSinus, {.degre = true}, {{1, 2, 4, -60, 0}}, {}},
        {mgSinus, {.cosinus = false, .degre = true}, {{1, 2, 4, 30, 0}}, {}},
        {mgSinusAmorti, {}, {{0.5, 2, 4, -1, 3}}, {}},
        {mgSinusDiverge, {.cosinus = false}, {{0.5, 2, 4, -1, 3}}, {}},
        {mgQualite, {}, {{0.5, 2, 3, 0.1, -1}}, {}},
        {mgQualite, {.cosinus = false}, {{0.5, 2, 3, 0.1, -1}}, {}},
        {mgEchelon, {}, {{5, 2, 0, 0, 0}}, {}},
        {mgRadio, {}, {{5, 2, 0, 0, 0}}, {}},
        {mgPuissance, {}, {{3, 1.5, 0, 0, 0}}, {{1, 4, 0, 0}}},
        {mgPasseBas1, {}, {{2, 100, 0, 0, 0}}, {}},
        {mgPasseHaut1, {.decibel = true}, {{-3, 100, 0, 0, 0}}, {}},
        {mgPasseBande, {}, {{2, 50, 4, 0, 0}}, {}},
        {mgPasseBas2, {}, {{2, 50, 3, 0, 0}}, {}},
        {mgPasseBas2, {.decibel = true}, {{-1, 50, 3, 0, 0}}, {}},
        {mgPasseHaut2, {.qualite = false}, {{2, 50, 0.2, 0, 0}}, {}},
        {mgPasseHaut2, {.qualite = false, .decibel = true}, {{1, 50, 0.2, 0, 0}}, {}},
        {mgHyperbolique, {}, {{4, 2, 0, 0, 0}}, {{1, 5, 0, 0}}},
        {mgLineaire, {}, {{1.5, 0, 0, 0, 0}}, {{2, 0, 0, 0}}},
        {mgSigmoide, {}, {{1, 9, 5, 3, 0}}, {}},
        {mgGauss, {}, {{3, 2, 0.5, 0, 0}}, {}},
        {mgLorentz, {}, {{3, 2, 0.5, 0, 0}}, {}},
        {mgAffineDouble, {}, {{1, 0, -1, 10, 0}}, {{1, 2, 4, 5}}},
        {mgLogistique, {}, {{6, 2, 0.5, 0, 0}}, {}},
        {mgDoubleExponentielle, {}, {{2, 0.5, 3, 0, 0}}, {}},
    };
    for (const Cas& c : cas) {
        c.reglages.applique();
        Init(c.genre);
        for (int point = 1; point <= NbrePointsGr[c.genre]; ++point) {
            SCOPED_TRACE(testing::Message() << "kind " << int{c.genre} << " cos " << c.reglages.cosinus
                                            << " deg " << c.reglages.degre << " point " << point);
            m.parametreGr = c.p;
            m.Xs = c.xs;
            m.AffecteTout();
            m.dessineTout();
            m.AffecteUnPoint(point, m.Xi[point], m.Yi[point]);
            EXPECT_TRUE(m.modeleOK);
            for (int k = 1; k <= NbreParamGr[c.genre]; ++k)
                EXPECT_NEAR(m.parametreGr[k], c.p[k], 1e-3 * (1 + std::abs(c.p[k]))) << "P" << k;
        }
    }
}

TEST_F(PointsModeleGr, LeMaximumTireDonneLaPhaseQuiLePlaceLa)
{
    // The cosine wave u = cos(2π·t/4 + φ) with its maximum dragged to t = 1: φ = -π/2.
    Init(mgSinus);
    Place(1, 4, 0);
    Place(2, 0, 1);
    m.AffecteUnPoint(2, 100, -100);
    EXPECT_NEAR(m.parametreGr[4], -pi / 2, 1e-12);
    // The sine form peaks a quarter period after its phase origin: φ = 0.
    avecCosinus = false;
    m.AffecteUnPoint(2, 100, -100);
    EXPECT_NEAR(m.parametreGr[4], 0, 1e-12);
    // In degrees, a maximum at t = 3 of the cosine: φ = -270°.
    angleEnDegre = true;
    avecCosinus = true;
    m.AffecteUnPoint(2, 300, -100);
    EXPECT_NEAR(m.parametreGr[4], -270, 1e-9);
}

TEST_F(PointsModeleGr, UnPlacementImpossibleNeLevePasDErreur)
{
    // A parabola through two points of one abscissa has no solution: the move fails and the
    // point stays where it was taken.
    Init(mgParabolique);
    m.parametreGr = {{1, 2, 3, 0, 0}};
    Place(1, 1, 1);
    Place(2, 2, 2);
    Place(3, 3, 3);
    m.AffecteUnPoint(3, 200, -500);
    EXPECT_FALSE(m.modeleOK);
    EXPECT_EQ(m.parametreGr[1], 1);
    EXPECT_DOUBLE_EQ(m.Xs[3], 2);
    EXPECT_DOUBLE_EQ(m.Ys[3], 5);
    m.AffecteUnPoint(3, 300, -500);
    EXPECT_TRUE(m.modeleOK);

    // A line through two points of one abscissa: infinite or undefined values, no error, and
    // points that cannot be placed are not drawn.
    Init(mgAffine);
    Place(1, 1, 1);
    Place(2, 2, 2);
    m.AffecteUnPoint(2, 100, -300);
    EXPECT_TRUE(m.modeleOK);
    EXPECT_FALSE(std::isfinite(m.parametreGr[1]));
    m.AffecteTout();
    graphe.carres.clear();
    m.dessineTout();
    EXPECT_TRUE(graphe.carres.empty());

    // Nothing moves for a point the kind does not have, or without a graph.
    Init(mgLineaire);
    m.parametreGr[1] = 2;
    m.AffecteUnPoint(2, 100, -100);
    m.AffecteUnPoint(0, 100, -100);
    EXPECT_EQ(m.parametreGr[1], 2);
    TmodeleGr seul;
    seul.AffecteUnPoint(1, 10, 10);
    seul.dessineTout();
    EXPECT_FALSE(seul.modeleOK);
}

TEST_F(PointsModeleGr, BullesDAideDesPoints)
{
    struct Cas {
        TgenreModeleGr genre;
        int point;
        const char* texte;
    };
    const Cas cas[] = {
        {mgAffine, 2, "|Move reference point"},
        {mgAffineDouble, 4, "|Move reference point"},
        {mgSinus, 1, "|x-coordinate = period; y-coordinate = zero offset"},
        {mgQualite, 2, "|Maximum of the sine: position and value"},
        {mgSinusAmorti, 3, "|x-coordinate = time constant"},
        {mgSinus, 4, ""},
        {mgEchelon, 1, "|x-coordinate = time constant; y-coordinate = asymptote"},
        {mgRadio, 1, "|x-coordinate = time constant; y-coordinate = initial value"},
        {mgPasseHaut1, 1, "x-coordinate: characteristic frequency; y-coordinate: maximum gain"},
        {mgPasseBande, 1, "x-coordinate: characteristic frequency; y-coordinate: maximum gain"},
        {mgPasseBande, 2, "Intersection of the asymptotes"},
        {mgPasseBas2, 1, "x-coordinate: characteristic frequency; y-coordinate: DC gain"},
        {mgPasseHaut2, 1, "x-coordinate: characteristic frequency; y-coordinate: high-frequency gain"},
        {mgPasseHaut2, 2,
         "x-coordinate: characteristic frequency; y-coordinate: gain at the cutoff frequency"},
        {mgSigmoide, 2, "y-coordinate = upper plateau; difference between the two points = slope"},
        {mgGauss, 1, "x-coordinate = mean; y-coordinate = maximum"},
        {mgGauss, 2, "x-coordinate = mean + standard deviation"},
        {mgLogistique, 2, "x-coordinate = mean + half width"},
        {mgLorentz, 3, ""},
        {mgManuel, 1, ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        Init(c.genre);
        EXPECT_EQ(m.GetHint(c.point), QString::fromUtf8(c.texte));
    }
}

} // namespace
