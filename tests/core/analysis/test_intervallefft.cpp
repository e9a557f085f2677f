#include "analysis/intervallefft.h"

#include "util/fft.h"

#include <gtest/gtest.h>

namespace {

// t = i × 0.01 over n rows.
TVecteur Temps(int n, double pas = 0.01)
{
    TVecteur t(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        t[static_cast<std::size_t>(i)] = i * pas;
    return t;
}

TEST(IntervalleFFT, ReleaseTakesTheRowsWithinTheDraggedTimes)
{
    const TVecteur t = Temps(1000);
    // A start left of the first row takes row 0; the duration is that of the rows taken.
    TintervalleFFT r = IntervalleRelache(t, 1000, -3.0, 2.0);
    EXPECT_EQ(r.debut, 0);
    EXPECT_FALSE(r.debutCorrige || r.finCorrigee);
    EXPECT_DOUBLE_EQ(r.periode, (r.fin - r.debut + 1) * 0.01);
    // From the first row at or after t1, to the last before t[debut] + (t2 - t1).
    r = IntervalleRelache(t, 1000, 1.005, 3.0);
    EXPECT_EQ(r.debut, 101);
    EXPECT_NEAR(t[static_cast<std::size_t>(r.fin)], 1.01 + 1.995 - 0.005, 0.006);
    EXPECT_NEAR(r.periode, (r.fin - r.debut + 1) * 0.01, 1e-12);
}

TEST(IntervalleFFT, TooFewRowsAreWidenedToThirtyTwoSteps)
{
    const TVecteur t = Temps(1000);
    // First half: the end moves on.
    TintervalleFFT r = IntervalleRelache(t, 1000, 0.995, 1.045);
    EXPECT_EQ(r.debut, 100);
    EXPECT_EQ(r.fin, 100 + pasMiniFFT);
    EXPECT_TRUE(r.finCorrigee);
    EXPECT_FALSE(r.debutCorrige);
    // Second half: the start moves back from the end.
    r = IntervalleRelache(t, 1000, 7.995, 8.045);
    EXPECT_EQ(r.fin, 804);
    EXPECT_EQ(r.debut, 804 - pasMiniFFT);
    EXPECT_TRUE(r.debutCorrige);
    // At the very end, the rows stay on the page.
    r = IntervalleRelache(t, 1000, 9.985, 20.0);
    EXPECT_EQ(r.fin, 999);
    EXPECT_EQ(r.debut, 999 - pasMiniFFT);
}

TEST(IntervalleFFT, SmallPagesKeepTheirRows)
{
    // 16 to 63 rows: the widened interval is clamped to the page.
    for (int n : {16, 40, 63}) {
        const TVecteur t = Temps(n);
        for (double t1 : {0.0, 0.05, (n - 3) * 0.01}) {
            const TintervalleFFT r = IntervalleRelache(t, n, t1, t1 + 0.02);
            EXPECT_GE(r.debut, 0) << n;
            EXPECT_LE(r.fin, n - 1) << n;
            EXPECT_LE(r.debut, r.fin) << n;
        }
    }
}

TEST(IntervalleFFT, TypedDuration)
{
    const TVecteur t = Temps(1000);
    TintervalleFFT r;
    r.debut = 100;
    r.fin = 900;
    // The sort variable's unit and what follows are left out; a comma is a decimal separator.
    ASSERT_TRUE(IntervalleSaisi(QStringLiteral("0,5 s"), QStringLiteral("s"), t, 1000, r));
    EXPECT_DOUBLE_EQ(r.periode, 0.5);
    EXPECT_EQ(r.debut, 100);
    EXPECT_EQ(r.fin, 149);
    // A duration past the last row starts from row 0.
    r.debut = 900;
    ASSERT_TRUE(IntervalleSaisi(QStringLiteral("2"), QStringLiteral("s"), t, 1000, r));
    EXPECT_EQ(r.debut, 0);
    EXPECT_EQ(r.fin, 199);
    // Unreadable, zero or negative durations change nothing.
    const TintervalleFFT avant = r;
    for (const char* texte : {"abc", "0", "-1", "", "0 s"}) {
        EXPECT_FALSE(IntervalleSaisi(QString::fromLatin1(texte), QStringLiteral("s"), t, 1000, r)) << texte;
        EXPECT_EQ(r.debut, avant.debut);
        EXPECT_EQ(r.fin, avant.fin);
    }
    // A tiny duration keeps the minimum of row steps.
    r.debut = 100;
    ASSERT_TRUE(IntervalleSaisi(QStringLiteral("0.001"), QStringLiteral("s"), t, 1000, r));
    EXPECT_EQ(r.fin - r.debut, pasMiniFFT);
    EXPECT_DOUBLE_EQ(r.periode, (pasMiniFFT + 1) * 0.01);
}

TEST(IntervalleFFT, TypedWholeStepsTakeAsManyRows)
{
    // On rows 0.01 apart, a typed duration of k steps takes k rows from wherever it starts,
    // whatever rounding the times and the sum carry; one that reaches the last row exactly
    // stays where it starts.
    const TVecteur t = Temps(1000);
    const struct {
        const char* texte;
        int lignes;
    } cas[] = {{"0.5", 50}, {"0.33", 33}, {"0.64", 64}, {"1", 100}};
    for (const auto& c : cas) {
        for (int debut = 0; debut + c.lignes <= 1000; debut += 7) {
            SCOPED_TRACE(testing::Message() << c.texte << " from row " << debut);
            TintervalleFFT r;
            r.debut = debut;
            r.fin = 999;
            ASSERT_TRUE(IntervalleSaisi(QString::fromLatin1(c.texte), QString(), t, 1000, r));
            EXPECT_EQ(r.debut, debut);
            EXPECT_EQ(r.fin - r.debut + 1, c.lignes);
        }
    }
    TintervalleFFT r;
    r.debut = 870;
    ASSERT_TRUE(IntervalleSaisi(QStringLiteral("1.3"), QString(), t, 1000, r));
    EXPECT_EQ(r.debut, 870);
    EXPECT_EQ(r.fin, 999);
}

TEST(IntervalleFFT, SpinsKeepTheMinimum)
{
    int debut = 0;
    EXPECT_FALSE(DebutMoins(debut));
    debut = 10;
    EXPECT_TRUE(DebutMoins(debut));
    EXPECT_EQ(debut, 9);
    EXPECT_FALSE(DebutPlus(debut, 9 + pasMiniFFT));
    EXPECT_TRUE(DebutPlus(debut, 10 + pasMiniFFT));
    EXPECT_EQ(debut, 10);
    int fin = 99;
    EXPECT_FALSE(FinPlus(fin, 100));
    EXPECT_TRUE(FinMoins(fin, 0));
    EXPECT_EQ(fin, 98);
    EXPECT_TRUE(FinPlus(fin, 100));
    fin = pasMiniFFT;
    EXPECT_FALSE(FinMoins(fin, 0));
}

TEST(IntervalleFFT, ReadOuts)
{
    EXPECT_DOUBLE_EQ(HauteurEtiquetteRaie(2, true, 64), 2.06);
    EXPECT_DOUBLE_EQ(HauteurEtiquetteRaie(2, false, 64), 4);
    // The pan stops at 0.
    EXPECT_DOUBLE_EQ(DecalagePan(5, 2), 2);
    EXPECT_DOUBLE_EQ(DecalagePan(-5, 2), -5);
}

TEST(IntervalleFFT, CrosshairSnapsToTheHighestNearbyPoint)
{
    TVecteur X(100);
    TVecteur Y(100, 0.0);
    for (int i = 0; i < 100; ++i)
        X[static_cast<std::size_t>(i)] = i;
    Y[42] = 5;
    Y[45] = 3;
    EXPECT_EQ(PicProche(X, Y, 0, 99, 44, 3, 0, 99, 1000), 42);
    // Nothing within reach, or the middle beyond the page's rows.
    EXPECT_EQ(PicProche(X, Y, 0, 99, 200, 3, 0, 300, 1000), -1);
    EXPECT_EQ(PicProche(X, Y, 0, 99, 44, 3, 0, 99, 40), -1);
    // The axis limits bound the search.
    EXPECT_EQ(PicProche(X, Y, 0, 99, 44, 3, 43, 99, 1000), 45);
}

TEST(IntervalleFFT, SonogramRowsNeverPassTheColumn)
{
    TVecteur f(20, 7.0);
    AxeFrequencesSonagramme(f, 100, 1000);
    EXPECT_DOUBLE_EQ(f[10], 1000);
    EXPECT_DOUBLE_EQ(f[11], 0);
    // Any maximum, however large, stops at the last row of the column and of the cells.
    AxeFrequencesSonagramme(f, 100, 1e12);
    EXPECT_DOUBLE_EQ(f[19], 1900);
    TVecteur grand(5000, 0.0);
    AxeFrequencesSonagramme(grand, 10, 1e9);
    EXPECT_DOUBLE_EQ(grand[tailleSonagramme / 2 - 1], (tailleSonagramme / 2 - 1) * 10.0);
    EXPECT_DOUBLE_EQ(grand[tailleSonagramme / 2], 0);
    AxeFrequencesSonagramme(f, 0, 1000);
    EXPECT_DOUBLE_EQ(f[1], 0);
}

} // namespace
