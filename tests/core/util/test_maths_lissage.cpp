#include "util/maths_lissage.h"
#include "util/nan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

namespace {

using std::numbers::pi;

TVecteur rampe(int n, double x0 = 0, double pas = 1)
{
    TVecteur x(n);
    for (int i = 0; i < n; ++i)
        x[i] = x0 + i * pas;
    return x;
}

TEST(MathsLissage, LissageExponentielBorneSonOrdre)
{
    const TVecteur echelon = {0, 1, 1, 1};
    struct Cas {
        int ordre;
        double constante;
    };
    const Cas cas[] = {{0, 1}, {1, 1}, {4, 4}, {32, 32}, {100, 32}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.ordre);
        TVecteur ys;
        LissageExponentiel(echelon, ys, c.ordre, 4);
        const double alpha = std::exp(-1 / c.constante);
        ASSERT_EQ(ys.size(), 4u);
        EXPECT_DOUBLE_EQ(ys[0], 0);
        EXPECT_DOUBLE_EQ(ys[1], 1 - alpha);
        EXPECT_DOUBLE_EQ(ys[2], (1 - alpha) + alpha * (1 - alpha));
    }
}

TEST(MathsLissage, MoyenneGlissanteCentree)
{
    TVecteur ys;
    MoyenneGlissanteCentree({1, 2, 3, 4, 5}, ys, 1, 5);
    const TVecteur attendu = {1.5, 2, 3, 4, 4.5};
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(ys[i], attendu[i]) << "row " << i;

    // A half-width of 0 is taken as 1; only the rows whose window holds the missing value
    // are missing, and a huge value leaves no trace once out of the window.
    const TVecteur y = {1e20, 1, 1, 1, 1, NaN, 1, 1, 1, 1};
    MoyenneGlissanteCentree(y, ys, 0, 10);
    for (int i : {2, 3, 7, 8, 9})
        EXPECT_DOUBLE_EQ(ys[i], 1) << "row " << i;
    for (int i : {4, 5, 6})
        EXPECT_TRUE(std::isnan(ys[i])) << "row " << i;

    // Only the nbre rows in use are written; ys keeps the length of y.
    TVecteur partiel(2, 9.0);
    MoyenneGlissanteCentree({1, 3, 5, 7}, partiel, 1, 2);
    EXPECT_EQ(partiel.size(), 4u);
    EXPECT_DOUBLE_EQ(partiel[0], 2);
    EXPECT_DOUBLE_EQ(partiel[1], 2);
}

// A long column is shared out among threads: each row is still its own window summed in order,
// the rows about a missing or huge value wherever the slices begin and end.
TEST(MathsLissage, MoyenneGlissanteLongueCommeLigneAPar)
{
    const int n = 200003;
    TVecteur y(n);
    for (int i = 0; i < n; ++i)
        y[i] = std::sin(0.37 * i) * (1 + i % 7) + 1e-3 * i;
    for (int i : {0, 50000, 50001, 100001, 150002, n - 1})
        y[i] = i % 2 == 0 ? 1e20 : NaN;
    for (int r : {1, 2, 32}) {
        SCOPED_TRACE(r);
        TVecteur ys;
        MoyenneGlissanteCentree(y, ys, r, n);
        int differents = 0;
        for (int i = 0; i < n; ++i) {
            const int bas = std::max(i - r, 0), haut = std::min(i + r, n - 1);
            double somme = 0;
            for (int k = bas; k <= haut; ++k)
                somme += y[k];
            const double attendu = somme / (haut - bas + 1);
            differents += std::memcmp(&ys[i], &attendu, sizeof attendu) != 0;
        }
        EXPECT_EQ(differents, 0);
    }
}

TEST(MathsLissage, SurechantillonnageSinc)
{
    {
        const TVecteur x = rampe(14), y = rampe(14, 5);
        TVecteur xs, ys;
        int nbre = 14;
        SurechantillonneSinc(x, y, 4, nbre, xs, ys);
        EXPECT_EQ(nbre, 14);
        EXPECT_EQ(xs, x);
        EXPECT_EQ(ys, y);
    }
    // 15 x 300 would exceed 4096 points: the factor drops to 13.
    const TVecteur x = rampe(300, 0, 0.1);
    TVecteur y(300);
    for (int i = 0; i < 300; ++i)
        y[i] = std::sin(2 * pi * x[i] / 4.0);
    TVecteur xs, ys;
    int nbre = 300;
    SurechantillonneSinc(x, y, 15, nbre, xs, ys);
    ASSERT_EQ(nbre, 3900);
    ASSERT_GE(xs.size(), 3901u);
    EXPECT_NEAR(xs[13 * 100], x[100], 1e-12);
    EXPECT_NEAR(ys[13 * 100], y[100], 1e-12);
    double pire = 0;
    for (int i = 13 * 20; i < 13 * 280; ++i)
        pire = std::max(pire, std::fabs(ys[i] - std::sin(2 * pi * xs[i] / 4.0)));
    EXPECT_LT(pire, 1e-2);
}

TEST(MathsLissage, ReechantillonnageLineaire)
{
    const TVecteur x = {0, 0.5, 2, 3, 3.5, 5};
    TVecteur y(x.size());
    for (std::size_t i = 0; i < x.size(); ++i)
        y[i] = 2 * x[i] + 1;
    TVecteur xr, yr;
    const double fin = ReechantillonneLineaire(x, y, 1, 5, 10, xr, yr);
    ASSERT_EQ(xr.size(), 11u);
    EXPECT_DOUBLE_EQ(fin, 5.5);
    for (int j = 0; j <= 10; ++j) {
        SCOPED_TRACE(j);
        EXPECT_NEAR(xr[j], 0.5 + j * 0.5, 1e-12);
        EXPECT_NEAR(yr[j], 2 * xr[j] + 1, 1e-12);
    }

    TVecteur xr2, yr2;
    EXPECT_DOUBLE_EQ(ReechantillonneLineaire(x, y, 0, 2, 2, xr2, yr2), 4);
    EXPECT_EQ(xr2, (TVecteur{0, 2, 4}));
    EXPECT_EQ(yr2, (TVecteur{1, 5, 9}));

    EXPECT_TRUE(std::isnan(ReechantillonneLineaire(x, y, 0, 2, 1, xr2, yr2)));
}

TEST(MathsLissage, CourbeBSpline)
{
    // Quadratic B-spline of four control points: knots 0 0 0 1 2 2 2, so at mid-course the
    // point is the middle of the two inner control points.
    const TVecteur px = {0, 1, 2, 3}, py = {0, 1, 1, 0};
    TVecteur xs, ys;
    int nbre = 4;
    CourbeBSpline(px, py, 3, nbre, xs, ys);
    ASSERT_EQ(nbre, 1025);
    ASSERT_EQ(xs.size(), 1025u);
    EXPECT_DOUBLE_EQ(xs[0], 0);
    EXPECT_DOUBLE_EQ(ys[1024], 0);
    EXPECT_DOUBLE_EQ(xs[1024], 3);
    EXPECT_NEAR(xs[512], 1.5, 1e-12);
    EXPECT_NEAR(ys[512], 1, 1e-12);

    // Control points on a line give a curve on that line, whatever the order.
    const TVecteur lx = rampe(511), ly = rampe(511, 1, 2);
    for (int ordre : {5, 10}) {
        SCOPED_TRACE(ordre);
        nbre = 511;
        CourbeBSpline(lx, ly, ordre, nbre, xs, ys);
        ASSERT_EQ(nbre, 1025);
        for (int s = 0; s < 1025; s += 31)
            EXPECT_NEAR(ys[s], 2 * xs[s] + 1, 1e-9);
    }
    TVecteur x7, y7, x10, y10;
    nbre = 20;
    CourbeBSpline(rampe(20), rampe(20, 0, 0.5), 7, nbre, x7, y7);
    nbre = 20;
    CourbeBSpline(rampe(20), rampe(20, 0, 0.5), 10, nbre, x10, y10);
    EXPECT_EQ(x7, x10);

    // Too many control points, or no more than the order: the points are kept as they are.
    struct Cas {
        int points;
        int ordre;
    };
    for (const Cas c : {Cas{512, 3}, Cas{3, 3}, Cas{7, 9}}) {
        SCOPED_TRACE(c.points);
        const TVecteur x = rampe(c.points);
        nbre = c.points;
        CourbeBSpline(x, x, c.ordre, nbre, xs, ys);
        EXPECT_EQ(nbre, c.points);
        EXPECT_EQ(xs, x);
    }
}

TEST(MathsLissage, InterpolationAkima)
{
    // Knots on a parabola: the Akima derivatives are exact, so is the spline.
    TVecteur xn = rampe(9), yn(9);
    for (int i = 0; i < 9; ++i)
        yn[i] = xn[i] * xn[i];
    // Abscissae sparser than the knots still land in their own interval.
    const TVecteur x = {1.5, 2, 2.5, 5.5, 5.99, 6, 7};
    TVecteur y;
    InterpoleAkima(x, 7, xn, yn, 9, y);
    ASSERT_EQ(y.size(), 7u);
    EXPECT_TRUE(std::isnan(y[0]));
    for (int i : {1, 2, 3, 4})
        EXPECT_NEAR(y[i], x[i] * x[i], 1e-9) << "abscissa " << x[i];
    EXPECT_TRUE(std::isnan(y[5]));
    EXPECT_TRUE(std::isnan(y[6]));

    // Five knots give values from xn[2] up to, not including, xn[3].
    const TVecteur x5 = {1.9, 2, 2.7, 3, 3.5};
    InterpoleAkima(x5, 5, xn, yn, 5, y);
    EXPECT_TRUE(std::isnan(y[0]));
    EXPECT_NEAR(y[1], 4, 1e-9);
    EXPECT_NEAR(y[2], 2.7 * 2.7, 1e-9);
    EXPECT_TRUE(std::isnan(y[3]));
    EXPECT_TRUE(std::isnan(y[4]));

    // Four knots or fewer leave nothing to interpolate.
    for (int noeuds : {4, 3}) {
        SCOPED_TRACE(noeuds);
        TVecteur intact = {7, 7, 7};
        InterpoleAkima({2, 2.5, 3}, 3, xn, yn, noeuds, intact);
        EXPECT_EQ(intact, (TVecteur{7, 7, 7}));
    }
}

TEST(MathsLissage, PenteDeLaParaboleParTroisPoints)
{
    // y = x^2 - 3x through three uneven points: slope 2t - 3.
    auto f = [](double x) { return x * x - 3 * x; };
    for (double t : {-1.0, 0.5, 4.0})
        EXPECT_NEAR(PenteParaboleTroisPoints(t, 0.5, 1.25, 3, f(0.5), f(1.25), f(3)), 2 * t - 3, 1e-12);
}

TEST(MathsLissage, PeriodeDUnSinus)
{
    TVecteur y(200);
    for (int i = 0; i < 200; ++i)
        y[i] = std::sin(2 * pi * (i + 0.3) / 50);
    int debut = -1, fin = -1;
    CherchePeriode(y, 200, debut, fin);
    // The first crossing of the mid level is half a period in.
    EXPECT_EQ(debut, 25);
    EXPECT_EQ(fin - debut + 1, 50);

    CherchePeriode(y, 9, debut, fin);
    EXPECT_EQ(debut, 0);
    EXPECT_EQ(fin, 8);
}

} // namespace
