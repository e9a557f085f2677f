/*
 * Checks a small linear-system solver and complex arithmetic against cases with known answers. The
 * solver tests write their equations as literal rows, which a helper turns into an augmented
 * matrix, and read the solution from a caller-owned span. The complex operations deliver their
 * result through a last argument, which may also be an operand. Unsolvable systems and non-integer
 * powers must raise typed exceptions, while a division by zero must only yield a non-finite
 * number.
 */
#include "util/maths_lineaire.h"

#include "util/erreurs.h"
#include "util/nan.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <numbers>

namespace {

using std::numbers::pi;

// Builds an augmented matrix from rows written from column 1 on.
TmatriceSysteme matrice(std::initializer_list<std::initializer_list<double>> lignes)
{
    TmatriceSysteme m;
    // Rows count from 1 as well: {{2, 1, 3}, {1, 3, 5}} puts 2 in m[1][1] and the right-hand side
    // 3 in m[1][3]. The literal must fit the dimensions of the matrix type.
    int i = 1;
    for (const auto& ligne : lignes) {
        int j = 1;
        for (double x : ligne) {
            m[i][j++] = x;
        }
        ++i;
    }
    return m;
}

// The tolerance is absolute, which suits parts of order one; results as large as 1e200 need a
// relative one.
void attendComplexe(const Tcomplexe& z, double re, double im)
{
    EXPECT_NEAR(z.re, re, 1e-12);
    EXPECT_NEAR(z.im, im, 1e-12);
}

} // namespace

TEST(ResoudSysteme, DeuxEquations)
{
    std::array<double, 2> x{};
    // The system is 2x + y = 3 and x + 3y = 5, so x = 0.8 and y = 1.4.
    ResoudSysteme(matrice({{2, 1, 3}, {1, 3, 5}}), 2, x);
    EXPECT_NEAR(x[0], 0.8, 1e-15);
    EXPECT_NEAR(x[1], 1.4, 1e-15);
}

TEST(ResoudSysteme, EchangeDeLignesEtLignesAuDelaDeN)
{
    // Row 3 is outside a two-unknown system: its NaN must not reach the solution.
    std::array<double, 2> x{};
    ResoudSysteme(matrice({{1, 1, 2}, {3, 1, 4}, {NaN, 1, 3}}), 2, x);
    EXPECT_NEAR(x[0], 1, 1e-15);
    EXPECT_NEAR(x[1], 1, 1e-15);

    // Zero on the diagonal: the rows must be exchanged. Solution (1, 2, 3).
    std::array<double, 3> y{};
    ResoudSysteme(matrice({{0, 1, 1, 5}, {3, 0, 1, 6}, {2, 1, 0, 4}}), 3, y);
    EXPECT_NEAR(y[0], 1, 1e-14);
    EXPECT_NEAR(y[1], 2, 1e-14);
    EXPECT_NEAR(y[2], 3, 1e-14);

    // Rows 2 and 3 both beat row 1's tiny entry; the pivot must be row 2's 1, not row 3's
    // 1e-16, or x comes out 0. Solution (2.5, 0.5, 1.5).
    std::array<double, 3> z{};
    ResoudSysteme(matrice({{1e-20, 1, 1, 2}, {1, 1, 0, 3}, {1e-16, 1, 3, 5}}), 3, z);
    EXPECT_NEAR(z[0], 2.5, 1e-14);
    EXPECT_NEAR(z[1], 0.5, 1e-14);
    EXPECT_NEAR(z[2], 1.5, 1e-14);
}

TEST(ResoudSysteme, SystemeSingulierOuMalPose)
{
    struct Cas {
        const char* nom;
        TmatriceSysteme m;
        int n;
        std::size_t taille;
    };
    // The second row of the dependent system is twice the first, so elimination leaves 4 - 2 * 2 =
    // 0 as pivot. The last three cases are refused for their sizes, not their coefficients.
    const Cas cas[] = {
        {"first column zero", matrice({{0, 1, 1}, {0, 2, 3}}), 2, 2},
        {"dependent rows", matrice({{1, 2, 3}, {2, 4, 6}}), 2, 2},
        {"no unknown", matrice({{1, 1}}), 0, 2},
        {"six unknowns", matrice({{1, 1}}), 6, 6},
        {"solution too short", matrice({{2, 1, 3}, {1, 3, 5}}), 2, 1},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        std::array<double, 6> x;
        // The 7s are a marker: a refused system must leave the caller's array untouched.
        x.fill(7);
        try {
            ResoudSysteme(c.m, c.n, std::span<double>(x.data(), c.taille));
            ADD_FAILURE() << "no error raised";
        } catch (const EsystemeLineaireError& e) {
            EXPECT_EQ(e.message(), "Linear system solution error");
        }
        for (double v : x) {
            EXPECT_EQ(v, 7);
        }
    }
}

TEST(Complexes, Operations)
{
    Tcomplexe r{};
    QuotientComplexe({1, 0}, {0, 1}, r);
    attendComplexe(r, 0, -1);

    Tcomplexe z{1, 2};
    // All three arguments are z. Storing the real part -3 before computing the imaginary part
    // would give -12 instead of 4.
    ProduitComplexe(z, z, z);
    attendComplexe(z, -3, 4);

    SommeComplexe({1, 2}, {3, -5}, r);
    attendComplexe(r, 4, -3);
    DifferenceComplexe({1, 2}, {3, -5}, r);
    attendComplexe(r, -2, 7);

    // An exception here would fail the test: dividing by zero has to return normally.
    QuotientComplexe({1, 0}, {0, 0}, r);
    EXPECT_FALSE(std::isfinite(r.re));

    ExpComplexe({0, pi}, r);
    attendComplexe(r, -1, 0);
    EXPECT_DOUBLE_EQ(ModuleComplexe({3, 4}), 5);
}

// Quotients whose divisor's squared modulus leaves the doubles (beyond 1e154 or below 1e-154)
// while the quotient is an ordinary number; references from Python's complex division.
TEST(Complexes, QuotientLoinDeUn)
{
    struct Cas {
        Tcomplexe a, b, attendu;
    };
    const Cas cas[] = {
        {{1e200, 1e200}, {1e200, 2e200}, {0.6000000000000001, -0.2}},
        {{3e300, -4e300}, {1e300, 2e300}, {-1.0, -2.0}},
        {{1, 1}, {1e-200, 1e-200}, {1e200, 0}},
        {{2, -1}, {3e-170, -4e-170}, {4e169, 2e169}},
        {{1, 2}, {3, 4}, {0.44, 0.08}},
        {{1e-300, 5e-301}, {2e-300, 0}, {0.5, 0.25}},
        {{1e300, 1e300}, {1e10, 1e10}, {1e290, 0}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.a.re << "+j" << c.a.im << " / " << c.b.re << "+j" << c.b.im);
        Tcomplexe r{};
        QuotientComplexe(c.a, c.b, r);
        // The tolerance scales with the expected part, so where 0 is expected the result must be
        // exactly 0.
        EXPECT_NEAR(r.re, c.attendu.re, 1e-15 * std::abs(c.attendu.re));
        EXPECT_NEAR(r.im, c.attendu.im, 1e-15 * std::abs(c.attendu.im));
        // The result may be the dividend or the divisor.
        Tcomplexe a = c.a, b = c.b;
        QuotientComplexe(a, c.b, a);
        QuotientComplexe(c.a, b, b);
        EXPECT_EQ(a.re, r.re);
        EXPECT_EQ(b.im, r.im);
    }
}

TEST(Complexes, Argument)
{
    struct Cas {
        double re, im, argument;
    };
    // A negative zero imaginary part still gives pi, where std::atan2 would give -pi, and the
    // origin has no argument, so NaN rather than 0.
    const Cas cas[] = {{-1, 0, pi},
                       {-1, -0.0, pi},
                       {0, -2, -pi / 2},
                       {0, 3, pi / 2},
                       {1, 1, pi / 4},
                       {-1, -1, -3 * pi / 4},
                       {0, 0, NaN},
                       {NaN, 0, NaN},
                       {0, NaN, NaN}};
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::Message() << c.re << ", " << c.im);
        const double a = ArgumentComplexe({c.re, c.im});
        if (std::isnan(c.argument)) {
            EXPECT_TRUE(std::isnan(a));
        } else {
            EXPECT_DOUBLE_EQ(a, c.argument);
        }
    }
}

TEST(Complexes, RacineEtPuissance)
{
    Tcomplexe r{};
    // Of the two roots of -4, 2j and -2j, the one with the positive imaginary part is expected.
    RacineComplexe({-4, 0}, r);
    attendComplexe(r, 0, 2);
    RacineComplexe({3, 4}, r);
    attendComplexe(r, 2, 1);
    RacineComplexe({0, 0}, r);
    attendComplexe(r, 0, 0);

    PuissanceComplexe({0, 1}, {2, 0}, r);
    attendComplexe(r, -1, 0);
    // The exponent is taken as exactly -1: the true power would differ from 0.5 by about 3e-8, far
    // beyond the 1e-12 tolerance.
    PuissanceComplexe({2, 0}, {-1.0000001, 0}, r);
    attendComplexe(r, 0.5, 0);
    PuissanceComplexe({0, 0}, {2, 0}, r);
    attendComplexe(r, 0, 0);
    PuissanceComplexe({0, 0}, {0, 0}, r);
    attendComplexe(r, 1, 0);
}

TEST(Complexes, PuissanceNonEntiere)
{
    // Refused in turn: a fraction, an exponent with an imaginary part, a missing value, and a
    // whole number too large for an int.
    const Tcomplexe exposants[] = {{0.5, 0}, {2, 1}, {NaN, 0}, {1e12, 0}};
    for (const auto& n : exposants) {
        SCOPED_TRACE(testing::Message() << n.re << ", " << n.im);
        Tcomplexe r{};
        try {
            PuissanceComplexe({0, 1}, n, r);
            ADD_FAILURE() << "no error raised";
        } catch (const EComplexe& e) {
            EXPECT_EQ(e.message(), "Non-integer power");
        }
    }
}
