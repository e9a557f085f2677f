/*
 * Checks the numeric helpers for vectors, integer powers, rounding and angles, mostly at their
 * edges: missing or infinite values, empty ranges, int limits and signed zeros. The extreme
 * searches are compared with hand-picked values and with a plain row-by-row search run over the
 * same ranges. The copy and growth tests follow one vector through successive calls, so their
 * order matters. The angle functions depend on the global angleEnDegre, which is why their test
 * runs in a fixture that puts it back to radians.
 */
#include "util/maths_vecteur.h"
#include "util/nan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double infini = std::numeric_limits<double>::infinity();

// Restores the angle mode that a test switches.
class ModeAngle : public ::testing::Test {
protected:
    // GoogleTest calls this even when an assertion ends the test body early, so later tests in the
    // same process still start in radians.
    void TearDown() override { angleEnDegre = false; }
};

} // namespace

TEST(MinMaxVecteur, IgnoreLesValeursManquantesEtInfinies)
{
    double max = 0, min = 0;
    MinMaxVecteur({NaN, 3, 1, infini, 2}, max, min, 0, 4);
    EXPECT_EQ(max, 3);
    EXPECT_EQ(min, 1);

    // Both bounds are inclusive: rows 1 to 4 hold 3, 1, -infinity and 2, which leaves out the 5
    // and the 9 at the ends.
    MinMaxVecteur({5, 3, 1, -infini, 2, 9}, max, min, 1, 4);
    EXPECT_EQ(max, 3);
    EXPECT_EQ(min, 1);
}

TEST(MinMaxVecteur, LesExtremesDeLaRechercheLigneParLigneAuBitPres)
{
    // Row by row: the first valid value, then every value strictly beyond the extremes so far.
    const auto ligneParLigne = [](const TVecteur& v, int debut, int fin, double& max, double& min) {
        // The loop stops at fin without testing that row, so a range with no finite value starts
        // from its last one and keeps it as both extremes.
        int i = debut;
        while (i < fin && !std::isfinite(v[static_cast<std::size_t>(i)]))
            ++i;
        max = min = v[static_cast<std::size_t>(i)];
        for (int j = i + 1; j <= fin; ++j) {
            const double x = v[static_cast<std::size_t>(j)];
            // Strict comparisons keep the first of equal values. Since 0.0 and -0.0 compare equal,
            // the sign of the zero returned is that of the first one met.
            if (std::isfinite(x) && x > max)
                max = x;
            else if (std::isfinite(x) && x < min)
                min = x;
        }
    };
    // The sign test is needed because 0.0 == -0.0 is true; NaNs are matched apart because they
    // equal nothing.
    const auto memeBits = [](double a, double b) {
        return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
    };
    const TVecteur colonnes[] = {
        {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, -2, 8},
        {0.0, -0.0, 2, 3, 1, 0.0, 4, 5, 6, -0.0},
        {-0.0, 0.0, -1, -2, 0.0, -3, -4, -5, -0.0, -1},
        {-0.0, 1, 2, 3, 4, 5, 0.0, 7, 8, 9, -0.0},
        {1, 2, 3, NaN, 5, 6, 7, 8, 9, 10, -1},
        {2, infini, -1, 3, 0.0, -0.0, 4, 5, 6, -infini, 7},
    };
    for (const TVecteur& v : colonnes) {
        const int n = static_cast<int>(v.size());
        // Every inclusive range is tried, single rows included, so a zero, NaN or infinity falls
        // at the start, middle and end of ranges of many lengths.
        for (int debut = 0; debut < n; ++debut)
            for (int fin = debut; fin < n; ++fin) {
                double max = 0, min = 0, maxAttendu = 0, minAttendu = 0;
                MinMaxVecteur(v, max, min, debut, fin);
                ligneParLigne(v, debut, fin, maxAttendu, minAttendu);
                EXPECT_TRUE(memeBits(max, maxAttendu)) << debut << ".." << fin << ": " << max;
                EXPECT_TRUE(memeBits(min, minAttendu)) << debut << ".." << fin << ": " << min;
            }
    }
}

TEST(MinMaxVecteur, SansValeurValideDonneLaDerniere)
{
    double max = 0, min = 0;
    MinMaxVecteur({NaN, NaN}, max, min, 0, 1);
    EXPECT_TRUE(std::isnan(max));
    EXPECT_TRUE(std::isnan(min));

    MinMaxVecteur({NaN, infini}, max, min, 0, 1);
    EXPECT_EQ(max, infini);
    EXPECT_EQ(min, infini);
}

TEST(MinMaxVecteur, BornesHorsDuVecteur)
{
    double max = 0, min = 0;
    // Bounds outside the vector are brought back to its rows, here 0 and 1.
    MinMaxVecteur({4, 7}, max, min, -3, 10);
    EXPECT_EQ(max, 7);
    EXPECT_EQ(min, 4);

    MinMaxVecteur({}, max, min, 0, 0);
    EXPECT_TRUE(std::isnan(max));
    EXPECT_TRUE(std::isnan(min));
}

TEST(MinMaxTableau, NeSauteQueNaN)
{
    double min = 1, max = 1;
    const double tousNaN[] = {NaN, NaN, NaN};
    // The minimum comes before the maximum here, the reverse of MinMaxVecteur. Both start at 1 so
    // that the expected 0 proves they were written.
    MinMaxTableau(tousNaN, 3, min, max);
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 0);

    const double valeurs[] = {NaN, 2, -infini, 5, 100};
    // The count of 4 leaves out the 100, and -infinity is a valid minimum in this function.
    MinMaxTableau(valeurs, 4, min, max);
    EXPECT_EQ(min, -infini);
    EXPECT_EQ(max, 5);
}

TEST(Vecteurs, CopieRecopieEtAgrandissement)
{
    TVecteur dest{9, 9, 9};
    // The shorter source replaces only the head, and the old tail 9 stays. A destination that is
    // too short grows instead.
    RecopieVecteur(dest, {1, 2});
    EXPECT_EQ(dest, (TVecteur{1, 2, 9}));

    TVecteur court{9};
    RecopieVecteur(court, {1, 2});
    EXPECT_EQ(court, (TVecteur{1, 2}));

    TVecteur source{1, 2};
    TVecteur copie{7, 7, 7};
    CopieVecteur(copie, source);
    // Changing the source after the copy shows that the two vectors share no storage.
    source[0] = 5;
    EXPECT_EQ(copie, (TVecteur{1, 2}));

    // A request below the current size changes nothing, so the vector is never cut; growth fills
    // with 0 by default.
    AgranditVecteur(copie, 1);
    EXPECT_EQ(copie.size(), 2u);
    AgranditVecteur(copie, 4);
    EXPECT_EQ(copie, (TVecteur{1, 2, 0, 0}));
}

// Long vectors take their fresh room made ready before it is written: their values, sizes and
// fillings are those of short ones.
TEST(Vecteurs, LongVectorsKeepTheirValuesAsTheirRoomGrows)
{
    // Past the length from which the room is laid on huge pages.
    const std::size_t n = (std::size_t{1} << 19) + 3;
    TVecteur source(n);
    // Multiples of 0.5 are exact and all different, so a misplaced value breaks the equality.
    for (std::size_t i = 0; i < n; ++i)
        source[i] = static_cast<double>(i) * 0.5;

    TVecteur copie{7, 7, 7};
    CopieVecteur(copie, source);
    EXPECT_EQ(copie, source);

    TVecteur v = source;
    ReserveVecteur(v, 3 * n);
    EXPECT_EQ(v, source);
    EXPECT_GE(v.capacity(), 3 * n);

    // Grown a few values at a time past its room, then filled with a value.
    for (int k = 1; k <= 3; ++k)
        AgranditVecteur(copie, static_cast<int>(n) + k, -1.0);
    // The vector holds n + 3 values here, the last three being -1, so 4 may fill only the rows
    // from n + 3 on.
    DimensionneVecteur(copie, 2 * n, 4.0);
    ASSERT_EQ(copie.size(), 2 * n);
    EXPECT_TRUE(std::equal(source.begin(), source.end(), copie.begin()));
    EXPECT_TRUE(std::all_of(copie.begin() + n, copie.begin() + n + 3, [](double x) { return x == -1; }));
    EXPECT_TRUE(std::all_of(copie.begin() + n + 3, copie.end(), [](double x) { return x == 4; }));

    TVecteur nans;
    DimensionneVecteur(nans, n, NaN);
    EXPECT_EQ(nans.size(), n);
    EXPECT_TRUE(std::all_of(nans.begin(), nans.end(), [](double x) { return std::isnan(x); }));
}

TEST(Vecteurs, OrdonneReelsLaisseLesValeursInvalides)
{
    double a = NaN, b = 1;
    OrdonneReels(a, b);
    EXPECT_TRUE(std::isnan(a));
    EXPECT_EQ(b, 1);

    a = 2;
    b = 1;
    OrdonneReels(a, b);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
}

TEST(Puissances, Entieres)
{
    EXPECT_EQ(PuissanceEntiere(2, 10), 1024);
    EXPECT_EQ(PuissanceEntiere(2, -2), 0.25);
    EXPECT_EQ(PuissanceEntiere(0, 0), 1);
    EXPECT_EQ(PuissanceEntiere(-3, 3), -27);
    // Exact equality fits a single division 1 / 1000; multiplying 0.1 three times would give
    // 0.0010000000000000002.
    EXPECT_EQ(Puissance10(-3), 0.001);
    EXPECT_EQ(Puissance10(6), 1e6);
    // The most negative exponent has no opposite in an int.
    EXPECT_EQ(PuissanceEntiere(1, INT_MIN), 1);
    EXPECT_EQ(PuissanceEntiere(2, INT_MIN), 0);
}

TEST(Puissances, DeDeux)
{
    struct Cas {
        int n, infini, sup;
    };
    // A power of two is its own bound on both sides. Below 1 there is no lower power, so the lower
    // bound is 0 while the upper one stays 1.
    const Cas cas[] = {{1000, 512, 1024}, {1024, 1024, 1024}, {1, 1, 1}, {0, 0, 1}, {3, 2, 4}, {-5, 0, 1}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(PuissanceDeuxInf(c.n), c.infini);
        EXPECT_EQ(PuissanceDeuxSup(c.n), c.sup);
    }
    EXPECT_EQ(PuissanceDeuxInf(INT_MAX), 1 << 30);
    // The next power, 2^31, does not fit an int, so the upper bound stops at 2^30, below its
    // argument.
    EXPECT_EQ(PuissanceDeuxSup(INT_MAX), 1 << 30);
}

TEST(NombreEntier, ArrondiAuPairEtTolerance)
{
    struct Cas {
        double x;
        bool entier;
        int n;
    };
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The rounded value is delivered
    // even when the answer is false, and is 0 for NaN, infinity or a number beyond int.
    const Cas cas[] = {{2.0000004, true, 2}, {2.5, false, 2},       {3.5, false, 4},    {-2.5, false, -2},
                       {-7, true, -7},       {NaN, false, 0}, {infini, false, 0}, {1e20, false, 0}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.x);
        int n = 99;
        EXPECT_EQ(NombreEntier(c.x, n), c.entier);
        EXPECT_EQ(n, c.n);
    }
}

TEST_F(ModeAngle, ArcTan2SurLAxeVertical)
{
    // The ordinate comes first. The origin counts as lying on the upward axis, giving pi / 2 where
    // std::atan2 gives 0.
    EXPECT_DOUBLE_EQ(ArcTan2Angle(0, 0), std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(ArcTan2Angle(-1, 0), -std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(ArcTan2Angle(1, -1), 3 * std::numbers::pi / 4);
    EXPECT_TRUE(std::isnan(ArcTan2Angle(NaN, 0)));

    angleEnDegre = true;
    EXPECT_DOUBLE_EQ(ArcTan2Angle(0, 0), 90);
    EXPECT_DOUBLE_EQ(ArcTan2Angle(1, 1), 45);
    double x = 180;
    // This conversion works in place, whereas RadianEnAngle returns its result; in radian mode the
    // value must come through unchanged.
    AngleEnRadian(x);
    EXPECT_DOUBLE_EQ(x, std::numbers::pi);
    EXPECT_DOUBLE_EQ(RadianEnAngle(std::numbers::pi), 180);

    angleEnDegre = false;
    x = 1.5;
    AngleEnRadian(x);
    EXPECT_EQ(x, 1.5);
}
