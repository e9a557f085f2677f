/*
 * Checks the arithmetic of one axis: finding a range from data, converting it between scale and
 * physical values, and mapping values to pixels. In a log, inverse or decibel world, mini and maxi
 * are generally scale values while minDefaut and maxDefaut are physical ones, so most tables list
 * both pairs. A range is normally forgotten with raz, widened by Trouve, then given a minimal
 * width by setDefaut; here each step is tested on its own. The second group of tests covers the
 * scale of vectors, which holds the largest component and a round legend value.
 */
#include "graph/monde.h"

#include "model/compile_grandeur.h"
#include "reglages/options_reglages.h"
#include "util/nan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

const char* nomGraduation(Tgraduation g)
{
    // Indexed by the enumeration's value, so the order of the names must follow that of
    // Tgraduation.
    static const char* const noms[] = {"gLin", "gLog", "gInv", "gdB", "gBits"};
    return noms[g];
}

class Monde : public ::testing::Test {
protected:
    void SetUp() override
    {
        ReglagesParDefaut();
        // Trouve raises this flag outside the world it works on, so it is cleared before and after
        // each test to keep one failure from showing up in the next.
        erreurEchelleLog = false;
    }
    void TearDown() override
    {
        ReglagesParDefaut();
        erreurEchelleLog = false;
    }

    // A world of the given scale, its range forgotten as the scaling does before a search.
    static Tmonde monde(Tgraduation g, bool zeroInclus = true)
    {
        Tmonde m;
        m.Graduation = g;
        m.zeroInclus = zeroInclus;
        // Must come after Graduation and zeroInclus are set, because raz looks at them: a log
        // world loses zeroInclus here even when true was passed.
        m.raz(false);
        return m;
    }
};

TEST_F(Monde, PixelOfAScaleValueAndTheCodesOfPositionsNotDrawn)
{
    Tmonde m;
    m.a = 2;
    m.b = 10;
    m.miniInt = 0;
    m.maxiInt = 100;
    struct Cas {
        double r;
        int pixel;
    };
    // With pixel = 2 * r + 10, the limits 0 and 100 are still drawn: 45 gives 100, while 45.5
    // gives 101 and so a code. Halves go to the even pixel: 0.25 gives 10.5, hence 10, and 0.75
    // gives 11.5, hence 12. The huge 1e300 gets the code for beyond the end instead of overflowing
    // an integer.
    const Cas cas[] = {
        {NaN, pixelInvalide},
        {inf, pixelInvalide},
        {-inf, pixelInvalide},
        {45, 100},
        {45.5, pixelAuDela},
        {-5, 0},
        {-5.5, pixelEnDeca},
        {1e300, pixelAuDela},
        {0.25, 10},
        {0.75, 12},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.r);
        EXPECT_EQ(m.affecteEntier(c.r), c.pixel);
    }
}

TEST_F(Monde, ANewWorldStartsFromZeroUnlessItsScaleOrItsAxisForbidsIt)
{
    Tmonde lin;
    EXPECT_FALSE(lin.defini);
    EXPECT_TRUE(lin.zeroInclus);
    EXPECT_EQ(lin.mini, 0);
    EXPECT_EQ(lin.maxi, 0);
    EXPECT_EQ(lin.minDefaut, 0);
    EXPECT_EQ(lin.maxDefaut, 1);

    const Tmonde log = monde(gLog);
    EXPECT_FALSE(log.zeroInclus);
    // Reversed infinities mark an empty range, which the first values can only narrow into a real
    // one. A world that includes zero starts from 0..0 instead.
    EXPECT_EQ(log.mini, infiniReel);
    EXPECT_EQ(log.maxi, -infiniReel);

    Tgrandeur date;
    // A date axis would be squeezed into one end if it had to show zero, so the axis format alone
    // switches zeroInclus off.
    date.FormatU = fDate;
    Tmonde temps;
    temps.Axe = &date;
    temps.raz(false);
    EXPECT_FALSE(temps.zeroInclus);
    EXPECT_EQ(temps.mini, infiniReel);

    Tmonde polaire;
    polaire.zeroInclus = false;
    polaire.axeInverse = true;
    // The polar argument overrides both earlier settings: the radius starts from zero again and
    // the axis is no longer reversed.
    polaire.raz(true);
    EXPECT_TRUE(polaire.Polaire);
    EXPECT_TRUE(polaire.zeroInclus);
    EXPECT_FALSE(polaire.axeInverse);
}

TEST_F(Monde, TrouveWidensTheRangeByScale)
{
    struct Cas {
        const char* quoi;
        Tgraduation graduation;
        bool zeroInclus;
        TVecteur donnees;
        double mini;
        double maxi;
    };
    // Linear margins are a 25th of the span: for 2..10, 8 / 25 = 0.32 on each side, but a margin
    // never crosses zero. In log, 800 gives 2.903, close enough to 3 to end at 3.05, and 10.5
    // gives 1.021, which starts at 0.95. In decibels, 1000 gives 60 and 1e-5 gives -100, cut to 60
    // - 120 = -60.
    const Cas cas[] = {
        // 0..10, then a 25th above; below, the margin would cross zero.
        {"linear from zero", gLin, true, {2, 10, 5}, 0, 10.4},
        {"linear, margins both sides", gLin, false, {4, 2, 10}, 1.68, 10.32},
        {"linear, negative data stop at zero", gLin, false, {-10, -0.1}, -10.396, 0},
        {"missing and infinite values skipped", gLin, false, {NaN, 2, inf, 10, -inf}, 1.68, 10.32},
        {"log, limits near a decade go to it", gLog, false, {3, 800}, std::log10(3.0), 3.05},
        {"log, limit just above a decade", gLog, false, {10.5, 50}, 0.95, std::log10(50.0)},
        {"inverse kept in physical values", gInv, false, {4, 0.5}, 0.5, 4},
        {"dB at most 120 below the top", gdB, false, {1e-5, 1000}, -60, 60},
        {"dB below the smallest value", gdB, false, {1e-9, 1e-8}, -120, -80},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        Tmonde m = monde(c.graduation, c.zeroInclus);
        // Makes sure raz kept the setting the case asks for; otherwise the expected limits would
        // rest on another starting range.
        ASSERT_EQ(m.zeroInclus, c.zeroInclus);
        EXPECT_TRUE(m.Trouve(c.donnees, 0, static_cast<int>(c.donnees.size()) - 1));
        EXPECT_NEAR(m.mini, c.mini, 1e-9);
        EXPECT_NEAR(m.maxi, c.maxi, 1e-9);
        EXPECT_EQ(m.Graduation, c.graduation);
        EXPECT_FALSE(erreurEchelleLog);
    }
}

TEST_F(Monde, TrouveReadsOnlyTheRowsAskedAndThatExist)
{
    Tmonde m;
    const TVecteur v{100, 2, 10};
    // Row 0 with its 100 is left out and the end 50 is brought back to the last row, so only 2 and
    // 10 count: 10 + 10 / 25 = 10.4.
    m.Trouve(v, 1, 50);
    EXPECT_NEAR(m.maxi, 10.4, 1e-12);
    // An end before the start reads nothing, and the margin is not added a second time.
    m.Trouve(v, 2, 1);
    EXPECT_NEAR(m.maxi, 10.4, 1e-12);

    Tmonde vide;
    // With no finite value to take, or no rows at all, the range keeps its starting 0..0.
    vide.Trouve({NaN, inf}, 0, 1);
    vide.Trouve({}, 0, 5);
    EXPECT_EQ(vide.mini, 0);
    EXPECT_EQ(vide.maxi, 0);
}

TEST_F(Monde, UncertaintiesWidenALinearRangeEvenWhenTheDataChangeNothing)
{
    Tmonde m;
    m.mini = 0;
    m.maxi = 10;
    m.Trouve({2, 5}, 0, 1);
    EXPECT_EQ(m.maxi, 10);
    // 2 and 5 already fit in 0..10, so the first call adds no margin. With the ellipses on, the
    // same data add 10 / 25 = 0.4 at the top to leave room for them.
    avecEllipse = true;
    m.Trouve({2, 5}, 0, 1);
    EXPECT_NEAR(m.maxi, 10.4, 1e-12);
    EXPECT_EQ(m.mini, 0);
}

TEST_F(Monde, ALogWorldWithValuesAtOrBelowZeroFallsBackToLinear)
{
    Tmonde m = monde(gLog);
    // Zero has no logarithm, so the world itself changes to gLin, raises the flag and computes its
    // range as linear data from zero.
    m.Trouve({0, 5, 10}, 0, 2);
    EXPECT_EQ(m.Graduation, gLin);
    EXPECT_TRUE(erreurEchelleLog);
    EXPECT_EQ(m.mini, 0);
    EXPECT_NEAR(m.maxi, 10.4, 1e-12);
}

TEST_F(Monde, AffecteMinMaxTakesANewMaximumOrElseANewMinimum)
{
    Tmonde m = monde(gLog);
    // A value that raises the maximum is not also tried as a minimum. After 5 alone, mini is
    // therefore still infinite; it takes a later value that is no new maximum, here 3, to set it.
    m.affecteMinMax(5);
    EXPECT_EQ(m.maxi, 5);
    EXPECT_EQ(m.mini, infiniReel);
    m.affecteMinMax(3);
    EXPECT_EQ(m.mini, 3);
    EXPECT_EQ(m.maxi, 5);
}

TEST_F(Monde, SetDefautGivesAMinimalRange)
{
    struct Cas {
        Tgraduation graduation;
        double mini, maxi;
        double miniAttendu, maxiAttendu;
    };
    // A range never found becomes 1..2. One that is too narrow keeps its lower end and gets a
    // width suited to the scale: one decade in log, 20 in decibels, 8 for bits. The last row is
    // wide enough and stays as it is.
    const Cas cas[] = {
        {gLin, infiniReel, -infiniReel, 1, 2},
        {gLin, 5, 5, 5, 5.001},
        {gInv, 5, 5, 5, 5.001},
        {gLog, 2, 2.05, 2, 3},
        {gdB, -10, -10, -10, 10},
        {gBits, 0, 0.5, 0, 8},
        {gLin, 0, 10, 0, 10},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(nomGraduation(c.graduation));
        Tmonde m;
        m.Graduation = c.graduation;
        m.mini = c.mini;
        m.maxi = c.maxi;
        m.setDefaut();
        EXPECT_DOUBLE_EQ(m.mini, c.miniAttendu);
        EXPECT_DOUBLE_EQ(m.maxi, c.maxiAttendu);
    }
}

TEST_F(Monde, ManualRangeByScaleAndTheFixedRangesOfFailedConversions)
{
    struct Cas {
        Tgraduation graduation;
        double min, max;
        bool defini, zeroInclus;
        double minDefaut, maxDefaut, mini, maxi;
    };
    // Limits are given in physical values and put in order: 1000 and 10 in log give 10..1000, or
    // 1..3 on the scale. Limits that cannot be converted, such as zero in log or inverse, replace
    // both pairs with a fixed range. For bits, -3..2000 is kept as the default while the scale
    // falls back to 0..255. The first row shows that 0..1, a new world's own default, does not
    // mark it as defined.
    const Cas cas[] = {
        {gLin, 0, 1, false, true, 0, 1, 0, 1},           {gLin, 5, 2, true, false, 2, 5, 2, 5},
        {gLin, -1, 3, true, true, -1, 3, -1, 3},         {gLog, 1000, 10, true, false, 10, 1000, 1, 3},
        {gLog, 0, 100, true, false, 1, 100, 0, 2},       {gLog, -5, NaN, true, false, 1, 100, 0, 2},
        {gdB, 1, 100, true, false, 1, 100, 0, 40},       {gdB, -1, 10, true, false, 1, 100, 0, 40},
        {gInv, 2, 5, true, false, 2, 5, 0.2, 0.5},       {gInv, 0, 10, true, false, 0.1, 10, 0.1, 10},
        {gBits, -3, 2000, true, true, -3, 2000, 0, 255}, {gBits, 1, 7, true, true, 1, 7, 1, 7},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << nomGraduation(c.graduation) << " " << c.min << ".." << c.max);
        Tmonde m;
        m.Graduation = c.graduation;
        m.SetMinMaxDefaut(c.min, c.max);
        EXPECT_EQ(m.defini, c.defini);
        EXPECT_EQ(m.zeroInclus, c.zeroInclus);
        EXPECT_DOUBLE_EQ(m.minDefaut, c.minDefaut);
        EXPECT_DOUBLE_EQ(m.maxDefaut, c.maxDefaut);
        EXPECT_DOUBLE_EQ(m.mini, c.mini);
        EXPECT_DOUBLE_EQ(m.maxi, c.maxi);
    }
}

TEST_F(Monde, PhysicalRangeFromTheScaleRange)
{
    struct Cas {
        Tgraduation graduation;
        double mini, maxi;
        double minDefaut, maxDefaut, miniApres, maxiApres;
    };
    // The reverse conversion: 40 dB gives 10^(40 / 20) = 100, and the inverse of 0.2..0.5 comes
    // out swapped as 2..5. A log limit of 400 and a decibel limit of 8000 both mean 10^400, beyond
    // what a double holds, so both pairs are replaced by the fixed range, as is an inverse scale
    // that reaches 0.
    const Cas cas[] = {
        {gLin, -2, 3, -2, 3, -2, 3},      {gLog, 1, 3, 10, 1000, 1, 3}, {gdB, 0, 40, 1, 100, 0, 40},
        {gInv, 0.2, 0.5, 2, 5, 0.2, 0.5}, {gLog, 1, 400, 1, 100, 0, 2}, {gInv, 0, 0.5, 0.1, 10, 0.1, 10},
        {gdB, -20, 8000, 1, 100, 0, 40},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << nomGraduation(c.graduation) << " " << c.mini << ".." << c.maxi);
        Tmonde m;
        m.Graduation = c.graduation;
        m.mini = c.mini;
        m.maxi = c.maxi;
        m.GetMinMaxDefaut();
        EXPECT_DOUBLE_EQ(m.minDefaut, c.minDefaut);
        EXPECT_DOUBLE_EQ(m.maxDefaut, c.maxDefaut);
        EXPECT_DOUBLE_EQ(m.mini, c.miniApres);
        EXPECT_DOUBLE_EQ(m.maxi, c.maxiApres);
    }
}

TEST_F(Monde, ZoomedCopyOfTheMap)
{
    Tmonde m;
    m.a = 2;
    m.b = 10;
    m.SetZoom(50, 3);
    EXPECT_EQ(m.az, 6);
    // The offset keeps pixel 50 in place: the value 20 maps to 2 * 20 + 10 = 50 before, and to 6 *
    // 20 - 70 = 50 after.
    EXPECT_EQ(m.bz, 30 + 50 * (1 - 3));
}

TEST(MondeVecteur, TheScaleHoldsTheLargestValidComponentAndARoundLegend)
{
    struct Cas {
        const char* quoi;
        TVecteur vx, vy;
        int nbre;
        bool defini;
        double maxi, echelle;
    };
    // Components count by absolute value, and a missing one discards its whole row, so the 100
    // beside NaN is ignored and -37 gives 37. The legend is the largest of 1, 2 or 5 times a power
    // of ten that does not exceed the maximum: 20 for 37, 5 for 9.99. With fewer than three rows
    // or nothing but zeros, the scale stays undefined.
    const Cas cas[] = {
        {"row with a missing component skipped", {1, -37, NaN}, {2, 3, 100}, 3, true, 37, 20},
        {"infinite component skipped", {0.3, 0.7, inf}, {0.2, -0.1, 1}, 3, true, 0.7, 0.5},
        {"a power of ten", {1000, 1, 1}, {0, 0, 0}, 3, true, 1000, 1000},
        {"just below ten", {9.99, 1, 1}, {0, 0, 0}, 3, true, 9.99, 5},
        {"too few rows", {5, 5}, {5, 5}, 2, false, 0, 0},
        {"rows beyond the vectors ignored", {1, 2, 3}, {1, 2, 3}, 50, true, 3, 2},
        {"no vector", {}, {1, 2, 3}, 3, false, 0, 0},
        {"only zeros", {0, 0, 0}, {0, 0, 0}, 3, false, 0, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        TmondeVecteur v;
        v.Trouve(c.vx, c.vy, c.nbre);
        EXPECT_EQ(v.defini, c.defini);
        EXPECT_DOUBLE_EQ(v.maxi, c.maxi);
        EXPECT_DOUBLE_EQ(v.echelle, c.echelle);
    }
}

TEST(MondeVecteur, PixelLengthsAndPolarComponents)
{
    TmondeVecteur v;
    v.ax = 2;
    v.ay = -3;
    int xi = 0, yi = 0;
    // These are lengths, so there is no offset: 1.25 * 2 = 2.5 goes to the even 2, and 2 * -3 =
    // -6.
    v.GetEntier(1.25, 2, xi, yi);
    EXPECT_EQ(xi, 2);
    EXPECT_EQ(yi, -6);
    // Unlike a position, a length too large for a pixel gets the same code as a missing value.
    v.GetEntier(NaN, 1e300, xi, yi);
    EXPECT_EQ(xi, pixelInvalide);
    EXPECT_EQ(yi, pixelInvalide);

    // r = 2 turning at 3 rad/s while moving out at 1 m/s: 1 radially, 6 tangentially.
    double x = 0, y = 0;
    v.GetPolaire(2, 0, 1, 3, 4, 5, x, y);
    EXPECT_DOUBLE_EQ(x, 1);
    EXPECT_DOUBLE_EQ(y, 6);
    // A quarter turn further, the radial direction is +y and the tangential one -x, so the same
    // components 1 and 6 come out as (-6, 1).
    v.GetPolaire(2, std::numbers::pi / 2, 1, 3, 4, 5, x, y);
    EXPECT_NEAR(x, -6, 1e-12);
    EXPECT_NEAR(y, 1, 1e-12);
    TmondeVecteur acceleration;
    // This flag alone selects the formula; the arguments stay the same, and the second derivatives
    // 4 and 5, unused for a velocity, now count.
    acceleration.vitesse = false;
    acceleration.GetPolaire(2, 0, 1, 3, 4, 5, x, y);
    // Radially, the outward 4 less the centripetal 2 * 3² = 18 gives -14; tangentially, the
    // Coriolis term 6 plus 2 * 5 gives 16.
    EXPECT_DOUBLE_EQ(x, 4 - 2 * 9);
    EXPECT_DOUBLE_EQ(y, 2 * 1 * 3 + 2 * 5);
}

} // namespace
