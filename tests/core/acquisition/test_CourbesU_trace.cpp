#include "acquisition/CourbesU_mesure.h"
#include "acquisition/CourbesU_trace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

// A white picture with a black horizontal band of rows r0..r1 across columns c0..c1.
TimageBGR Bande(int l, int h, int c0, int c1, int r0, int r1)
{
    TimageBGR im(l, h);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            im.fixe(c, r, 0, 0, 0);
    return im;
}

TmesureCourbes Lecture(int l, int h)
{
    TmesureCourbes m;
    m.NouvelleImage(l, h);
    m.CalculEchelle();
    return m;
}

} // namespace

TEST(CourbesTrace, CartesianTraceFollowsALine)
{
    const TimageBGR im = Bande(640, 320, 37, 600, 100, 102);
    TmesureCourbes m = Lecture(640, 320);
    int dernier = 0;
    EXPECT_TRUE(TraceCartesien(m, im, {}, [&](int p) { dernier = p; }));
    const int pas = (640 + 320) / 64;
    ASSERT_GT(m.NbrePoints(), 10);
    EXPECT_EQ(m.points().front(), (TpointCourbe{37, 100}));
    for (int i = 1; i < m.NbrePoints(); ++i) {
        const TpointCourbe a = m.points()[i - 1], b = m.points()[i];
        EXPECT_EQ(std::abs(b.x - a.x) + std::abs(b.y - a.y), pas + 1);
        EXPECT_EQ(b.y, 100);
    }
    EXPECT_EQ(dernier, 640 + 0); // the last column, empty, reports row 0
}

TEST(CourbesTrace, OnlyColoursNearerThan32Count)
{
    // One row of grey at distance 31 from black in the left half, 32 in the right half.
    TimageBGR im(200, 100);
    for (int c = 0; c < 200; ++c) {
        const int d = c < 100 ? 31 : 32; // distance of the band from black
        im.fixe(c, 50, d / 3 + d % 3, d / 3, d / 3);
    }
    TmesureCourbes m = Lecture(200, 100);
    TraceCartesien(m, im, {});
    ASSERT_FALSE(m.points().empty());
    for (const TpointCourbe& p : m.points())
        EXPECT_LT(p.x, 100);
}

TEST(CourbesTrace, AnEmptyColumnKeepsTheCurrentRow)
{
    // Two pieces of line at rows 20 and 22 with a gap of 60 columns where nothing is near black.
    TimageBGR im = Bande(300, 200, 0, 99, 20, 20);
    for (int c = 160; c < 300; ++c)
        im.fixe(c, 22, 0, 0, 0);
    TmesureCourbes m = Lecture(300, 200);
    TraceCartesien(m, im, {});
    for (const TpointCourbe& p : m.points())
        EXPECT_TRUE(p.x < 100 || p.x >= 160) << p.x;
    EXPECT_EQ(m.points().back().y, 22);
}

TEST(CourbesTrace, ShortPicturesEndTheirSearch)
{
    const TimageBGR im = Bande(80, 12, 0, 79, 9, 9);
    TmesureCourbes m = Lecture(80, 12);
    EXPECT_TRUE(TraceCartesien(m, im, {}));
    ASSERT_FALSE(m.points().empty());
    EXPECT_EQ(m.points().front().y, 9);
    TmesureCourbes vide = Lecture(80, 12);
    EXPECT_TRUE(TraceCartesien(vide, TimageBGR(80, 12), {}));
    EXPECT_EQ(vide.NbrePoints(), 0);
}

TEST(CourbesTrace, NoisyPictureStopsAtAFullList)
{
    // Black 60 rows lower in every other column: a point in every column, more than the list holds.
    TimageBGR im(1100, 1100);
    for (int c = 0; c < 1100; ++c)
        im.fixe(c, (c % 2) ? 560 : 500, 0, 0, 0);
    TmesureCourbes m = Lecture(1100, 1100);
    EXPECT_FALSE(TraceCartesien(m, im, {}));
    EXPECT_EQ(m.NbrePoints(), TmesureCourbes::maxPoints);
}

TEST(CourbesTrace, PolarTraceFollowsACircle)
{
    TimageBGR im(400, 400);
    TmesureCourbes m;
    m.NouvelleImage(400, 400);
    m.FixeRepere(TrepereCourbe::origine, QPointF(200, 200));
    m.FixeRepere(TrepereCourbe::echelleX, QPointF(380, 200));
    m.FixeRepere(TrepereCourbe::echelleY, QPointF(200, 20));
    m.echelle.polaire = true;
    m.CalculEchelle();
    for (int k = 0; k < 4000; ++k) {
        const double a = k * 2 * M_PI / 4000;
        im.fixe(int(std::lround(200 + 100 * std::cos(a))), int(std::lround(200 + 100 * std::sin(a))), 0, 0, 0);
    }
    EXPECT_TRUE(TracePolaire(m, im, {}));
    EXPECT_EQ(m.NbrePoints(), 128);
    for (int i = 0; i < m.NbrePoints(); ++i)
        EXPECT_NEAR(m.ValeurBruteY(i) * 180 / m.echelle.maxiY, 100, 1.5);
    // The first ray points just below the left half of the x axis (counter-clockwise on screen).
    EXPECT_LT(m.points().front().x, 200);
    EXPECT_GT(m.points().front().y, 200);

    m.FixeRepere(TrepereCourbe::echelleX, QPointF(150, 200)); // x-axis end left of the origin
    EXPECT_TRUE(TracePolaire(m, im, {}));
    EXPECT_EQ(m.NbrePoints(), 0);
}

TEST(CourbesTrace, PolarThresholdAndTiesNearThePreviousRadius)
{
    TmesureCourbes m;
    m.NouvelleImage(300, 300);
    m.FixeRepere(TrepereCourbe::origine, QPointF(150, 150));
    m.FixeRepere(TrepereCourbe::echelleX, QPointF(290, 150));
    // Everything grey 17 (distance 51 from black) except, on every ray, a ring at radius 40 of
    // distance 48 and a ring at 100 of distance 46: 46 and 48 tie, the previous radius settles it.
    TimageBGR im(300, 300);
    for (int r = 0; r < 300; ++r)
        for (int c = 0; c < 300; ++c) {
            const double d = std::hypot(c - 150.0, r - 150.0);
            const int g = std::abs(d - 40) < 1.5 ? 16 : std::abs(d - 100) < 1.5 ? 15 : 17;
            im.fixe(c, r, g, g + (g == 15 ? 1 : 0), g);
        }
    EXPECT_TRUE(TracePolaire(m, im, {}));
    ASSERT_EQ(m.NbrePoints(), 128);
    // First ray: lastR is 0, so the tie goes to the ring at 40; every later ray keeps it.
    for (const TpointCourbe& p : m.points())
        EXPECT_NEAR(std::hypot(p.x - 150.0, p.y - 150.0), 40, 1.5);

    TimageBGR gris(300, 300);
    for (auto& o : gris.octets)
        o = 17; // 51 from black everywhere: nothing under the threshold of 50
    EXPECT_TRUE(TracePolaire(m, gris, {}));
    EXPECT_EQ(m.NbrePoints(), 0);
}
