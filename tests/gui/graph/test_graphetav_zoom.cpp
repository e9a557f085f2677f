/*
 * Checks how the visible ranges of a graph change when the user zooms by rectangle, zooms out,
 * pinches or drags the end of an axis. Each range lives in a world with a linear map, pixel = a *
 * value + b, and a gesture must leave both the limits and that map consistent. The tests therefore
 * note the value under a pixel before the gesture and look for it again afterwards. They also
 * follow the flags useZoom, useDefaut and useDefautX, which the gestures set differently. A last
 * test turns scale limits into the physical range used for models.
 */
#include "graph/bordsrect.h"
#include "graph/graphetav.h"

#include "reglages/options_reglages.h"
#include "util/maths_vecteur.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using std::numbers::pi;

// A graph laid out over 800 × 600 pixels: plot rectangle 4..796 × 20..564 (W 792, H 544),
// worlds 0 and m over 0..10 unless told otherwise.
class Zoom : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings are reset before the graph is prepared and again in TearDown, because some
        // tests change angleEnDegre, which is not part of the graph.
        remet();
        prepare(g);
    }
    // Static, so that tests can lay out further graphs of their own exactly like g and start each
    // case from an untouched one.
    static void prepare(TgrapheTav& h)
    {
        h.OptionGraphe = {};
        h.LimiteFenetre = RectBords(0, 0, 800, 600);
        h.LargCarac = 8;
        h.HautCarac = 16;
        h.Marge = 4;
    }
    void TearDown() override { remet(); }
    static void remet()
    {
        ReglagesParDefaut();
        angleEnDegre = false;
    }
    void place(TindiceMonde m = mondeY, double maxX = 10, double maxY = 10)
    {
        // Over 0..10 the abscissa gets 79.2 pixels per unit (792 / 10) and the ordinate 54.4 (544
        // / 10), with rows decreasing as values grow.
        g.SetMonde(m, 0, 0, maxX, maxY);
    }
    // Scale value under a column of world 0 and a row of world m.
    double valeurX(int xi) const { return (xi - g.monde[mondeX].b) / g.monde[mondeX].a; }
    // Inverse of the map, kept unrounded. It must be called before a gesture to get the old value,
    // since it reads the current a and b.
    double valeurY(int yi, TindiceMonde m = mondeY) const
    {
        return (yi - g.monde[static_cast<std::size_t>(m)].b) / g.monde[static_cast<std::size_t>(m)].a;
    }

    TgrapheTav g;
};

TEST_F(Zoom, RectangleOnlyNarrowsTheRanges)
{
    place();
    ASSERT_EQ(g.LimiteCourbe, RectBords(4, 20, 796, 564));
    // In values the rectangle runs from (83 - 4) / 79.2 = 0.997 to 5 across, and from (564 - 510)
    // / 54.4 = 0.993 to 5 upwards.
    const QRect rect = RectBords(83, 292, 400, 510);
    const double x1 = valeurX(83);
    const double x2 = valeurX(400);
    const double yHaut = valeurY(292);
    const double yBas = valeurY(510);

    // Abscissa only: the ordinates and the zoom flag stay.
    g.AffecteZoomAvant(rect, false);
    EXPECT_DOUBLE_EQ(g.monde[mondeX].mini, x1);
    EXPECT_DOUBLE_EQ(g.monde[mondeX].maxi, x2);
    EXPECT_DOUBLE_EQ(g.monde[mondeY].mini, 0);
    EXPECT_DOUBLE_EQ(g.monde[mondeY].maxi, 10);
    EXPECT_TRUE(g.useDefautX);
    EXPECT_FALSE(g.useZoom);

    // A rectangle beyond the plot changes nothing.
    g.AffecteZoomAvant(RectBords(-100, -100, 1000, 1000), true);
    // The limits are still those of the first zoom, not 0..10: a larger rectangle cannot widen a
    // range.
    EXPECT_DOUBLE_EQ(g.monde[mondeX].mini, x1);
    EXPECT_DOUBLE_EQ(g.monde[mondeX].maxi, x2);
    EXPECT_DOUBLE_EQ(g.monde[mondeY].mini, 0);
    EXPECT_DOUBLE_EQ(g.monde[mondeY].maxi, 10);

    // With the ordinates, only the first defined ordinate world, its values put in order.
    TgrapheTav h;
    prepare(h);
    // World 3 gets the same range over the same plot as the ordinate of g, so the values read from
    // g serve as its expected limits.
    h.SetMonde(3, 0, 0, 10, 10);
    h.monde[5].defini = true;
    h.monde[5].mini = 0;
    h.monde[5].maxi = 1;
    h.AffecteZoomAvant(rect, true);
    // The lower row, 510, holds the smaller value; taking the rectangle's top first would give a
    // reversed range.
    EXPECT_DOUBLE_EQ(h.monde[3].mini, yBas);
    EXPECT_DOUBLE_EQ(h.monde[3].maxi, yHaut);
    EXPECT_DOUBLE_EQ(h.monde[5].maxi, 1);
    EXPECT_TRUE(h.useZoom);
}

TEST_F(Zoom, ZoomOutDoublesTheRangesAboutTheirMiddle)
{
    place();
    g.monde[2].defini = true;
    g.monde[2].courbeTop = 20;
    g.monde[2].courbeBottom = 564;
    g.monde[2].mini = 1;
    g.monde[2].maxi = 3;
    // Map written by hand for 1..3 over 544 pixels: 544 / 2 = 272 per unit, so 1 falls on row 564
    // and 3 on row 20.
    g.monde[2].a = -272;
    g.monde[2].b = 564 + 272;
    g.useDefaut = true;
    g.useDefautX = true;
    g.AffecteZoomArriere();
    EXPECT_FALSE(g.useDefaut);
    EXPECT_FALSE(g.useDefautX);
    EXPECT_TRUE(g.useZoom);
    // The middle 5 stays and the half-width goes from 5 to 10, giving -5..15; for world 2, the
    // middle 2 and a half-width of 2 give 0..4.
    EXPECT_NEAR(g.monde[mondeX].mini, -5, 1e-9);
    EXPECT_NEAR(g.monde[mondeX].maxi, 15, 1e-9);
    EXPECT_NEAR(g.monde[mondeY].mini, -5, 1e-9);
    EXPECT_NEAR(g.monde[mondeY].maxi, 15, 1e-9);
    EXPECT_NEAR(g.monde[2].mini, 0, 1e-9);
    EXPECT_NEAR(g.monde[2].maxi, 4, 1e-9);
    // The middle keeps its pixel.
    EXPECT_EQ(g.monde[mondeX].affecteEntier(5), 400);

    // Ordinates sharing one scale keep it.
    TgrapheTav h;
    prepare(h);
    // The option holds the ordinates at 0..10 while the abscissa is still doubled.
    h.OptionGraphe = {OgMemeEchelle};
    h.SetMonde(1, 0, 0, 10, 10);
    h.AffecteZoomArriere();
    EXPECT_NEAR(h.monde[mondeX].maxi, 15, 1e-9);
    EXPECT_DOUBLE_EQ(h.monde[mondeY].mini, 0);
    EXPECT_DOUBLE_EQ(h.monde[mondeY].maxi, 10);
}

TEST_F(Zoom, ZoomOutKeepsTheAngleGraduationWhileItSuits)
{
    struct Cas {
        bool degres;
        double maxi;
        bool garde;
    };
    const Cas cas[] = {
        {true, 360, true},     // -180..540
        {true, 500, false},    // -250..750
        {false, 2 * pi, true}, // -π..3π
        {false, 10, false},    // -5..15
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.maxi);
        angleEnDegre = c.degres;
        TgrapheTav h;
        prepare(h);
        // With the ordinates held, only the new abscissa range can decide whether the graduation
        // stays.
        h.OptionGraphe = {OgMemeEchelle};
        h.SetMonde(1, 0, 0, c.maxi, 1);
        h.monde[mondeX].graduationPiActive = true;
        h.AffecteZoomArriere();
        EXPECT_EQ(h.monde[mondeX].graduationPiActive, c.garde);
    }
}

TEST_F(Zoom, PinchGestureWithinItsLimitsRescalesAboutItsCentre)
{
    struct Cas {
        int distance;
        bool applique;
    };
    // Ignored below 12 pixels and beyond a quarter of W + H = 334.
    const Cas cas[] = {{11, false}, {-11, false}, {12, true},   {-12, true},
                       {334, true}, {335, false}, {-335, false}};
    const QPoint lieu(300, 200);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.distance);
        TgrapheTav h;
        prepare(h);
        h.SetMonde(1, 0, 0, 10, 10);
        h.useDefaut = true;
        h.useDefautX = true;
        // The centre lies half the distance to the left of the given place: for 12 pixels, 300 - 6
        // = 294. The sign moves it to the other side, to 306 for -12.
        const float cx = static_cast<float>(lieu.x() - c.distance / 2.0);
        const double sousCentre = (cx - h.monde[mondeX].b) / h.monde[mondeX].a;
        // The result tells whether the gesture was applied; when refused, the range and the
        // default flags are left as they were.
        EXPECT_EQ(h.affecteZoom(lieu, c.distance, true), c.applique);
        const Tmonde& mx = h.monde[mondeX];
        if (!c.applique) {
            EXPECT_DOUBLE_EQ(mx.mini, 0);
            EXPECT_DOUBLE_EQ(mx.maxi, 10);
            EXPECT_TRUE(h.useDefautX);
            continue;
        }
        // Spreading the fingers (a positive distance) widens the range.
        EXPECT_EQ(mx.maxi - mx.mini > 10, c.distance > 0);
        EXPECT_EQ(h.monde[mondeY].maxi - h.monde[mondeY].mini > 10, c.distance > 0);
        // The value under the centre of the gesture keeps its pixel, which is what makes the zoom
        // feel anchored between the fingers.
        EXPECT_NEAR((cx - mx.b) / mx.a, sousCentre, 1e-9);
        EXPECT_LT(mx.mini, mx.maxi);
        EXPECT_NEAR(mx.affecteEntier(mx.mini), 4, 1);
        EXPECT_TRUE(h.useZoom);
        EXPECT_FALSE(h.useDefaut);
        EXPECT_FALSE(h.useDefautX);
    }
}

TEST_F(Zoom, DraggingAnAbscissaEndKeepsTheOtherEnd)
{
    struct Cas {
        const char* quoi;
        int xnew;
        int xold;
        bool ismaxi;
        bool applique;
    };
    // The plot's edges are at 4 and 796, so an end must stay at least 16 pixels from the opposite
    // edge: 20 - 4 = 16 passes and 19 - 4 = 15 does not.
    const Cas cas[] = {
        {"right end to 15 px from the left edge", 19, 796, true, false},
        {"right end to 16 px", 20, 796, true, true},
        {"right end outwards", 900, 700, true, true},
        {"left end to 15 px from the right edge", 781, 4, false, false},
        {"left end to 16 px", 780, 4, false, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        TgrapheTav h;
        prepare(h);
        h.SetMonde(1, 0, 0, 10, 10);
        // Read before the drag. The point grabbed need not be the axis end: at column 700 it is
        // (700 - 4) / 79.2 = 8.79.
        const double sousXold = (c.xold - h.monde[mondeX].b) / h.monde[mondeX].a;
        h.changeEchelleX(c.xnew, c.xold, c.ismaxi);
        const Tmonde& mx = h.monde[mondeX];
        EXPECT_EQ(h.useDefautX, c.applique);
        if (!c.applique) {
            EXPECT_DOUBLE_EQ(mx.maxi, 10);
            EXPECT_DOUBLE_EQ(mx.mini, 0);
            continue;
        }
        // The value grabbed follows the pointer; the plot's edges show the new limits.
        EXPECT_NEAR((c.xnew - mx.b) / mx.a, sousXold, 1e-9);
        EXPECT_EQ(mx.affecteEntier(mx.mini), 4);
        EXPECT_EQ(mx.affecteEntier(mx.maxi), 796);
        EXPECT_DOUBLE_EQ(c.ismaxi ? mx.mini : mx.maxi, c.ismaxi ? 0 : 10);
        // The new limits also become the defaults, in keeping with useDefautX being set and
        // useZoom cleared.
        EXPECT_DOUBLE_EQ(mx.minDefaut, mx.mini);
        EXPECT_DOUBLE_EQ(mx.maxDefaut, mx.maxi);
        EXPECT_FALSE(h.useZoom);
    }
}

TEST_F(Zoom, DraggingAnOrdinateEndKeepsTheOtherEnd)
{
    place();
    g.useZoom = true;
    // Refused, because 564 - 549 = 15 pixels is under the minimum of 16; the range and useDefaut
    // stay unchanged.
    g.changeEchelleY(549, 20, true); // 15 px above the bottom
    EXPECT_DOUBLE_EQ(g.monde[mondeY].maxi, 10);
    EXPECT_FALSE(g.useDefaut);

    g.changeEchelleY(292, 20, true); // the top value, 10, comes down to the middle row
    // A reference, not a copy: the checks after the second drag below read the updated world
    // through it.
    const Tmonde& m = g.monde[mondeY];
    EXPECT_DOUBLE_EQ(m.mini, 0);
    // Ten units now fill the 272 pixels from row 564 to row 292, so the 544 pixels of the plot
    // show 20.
    EXPECT_NEAR(m.maxi, 20, 1e-9);
    EXPECT_EQ(m.affecteEntier(m.mini), 564);
    EXPECT_EQ(m.affecteEntier(m.maxi), 20);
    EXPECT_TRUE(g.useDefaut);
    EXPECT_FALSE(g.useZoom);

    g.changeEchelleY(292, 564, false); // the bottom value, 0, goes up to the middle row
    EXPECT_NEAR(m.maxi, 20, 1e-9);
    // The range is now 0..20. With 0 on row 292 and 20 still on row 20, 272 pixels hold 20 units
    // and the whole height 40, hence -20..20.
    EXPECT_NEAR(m.mini, -20, 1e-9);
    EXPECT_EQ(m.affecteEntier(0), 292);
    EXPECT_EQ(m.affecteEntier(m.mini), 564);
    EXPECT_EQ(m.affecteEntier(m.maxi), 20);
    EXPECT_NEAR(m.minDefaut, -20, 1e-9);
}

TEST_F(Zoom, ModelAbscissaRangeInPhysicalValues)
{
    struct Cas {
        const char* quoi;
        bool polaire;
        bool degres;
        Tgraduation graduation;
        double mini;
        double maxi;
        double miniMod;
        double maxiMod;
    };
    // A polar graph ignores the scale limits and takes a full turn in the current angle unit. A
    // log scale gives 10^-1 = 0.1 and 10^2 = 100. Inverting 0.1..0.5 swaps the ends: 1 / 0.5 = 2
    // becomes the minimum and 1 / 0.1 = 10 the maximum.
    const Cas cas[] = {
        {"polar, degrees", true, true, gLin, -1, 1, 0, 360},
        {"polar, radians", true, false, gLin, -1, 1, 0, 2 * pi},
        {"linear", false, false, gLin, -1, 3, -1, 3},
        {"log", false, false, gLog, -1, 2, 0.1, 100},
        {"inverse", false, false, gInv, 0.1, 0.5, 2, 10},
        {"decibels stay decibels", false, false, gdB, -40, 0, -40, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        angleEnDegre = c.degres;
        // The same graph serves all cases, so the option, the graduation and both limits are
        // written each time.
        g.OptionGraphe.fixe(OgPolaire, c.polaire);
        g.monde[mondeX].Graduation = c.graduation;
        g.monde[mondeX].mini = c.mini;
        g.monde[mondeX].maxi = c.maxi;
        g.chercheMinMax();
        EXPECT_NEAR(g.miniMod, c.miniMod, 1e-12);
        EXPECT_NEAR(g.maxiMod, c.maxiMod, 1e-12);
    }
}

} // namespace
