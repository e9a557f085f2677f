#include "util/maths_gamma.h"
#include "util/nan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
}

TEST(MathsSpecial, ValeursDeReference)
{
    struct Cas {
        const char* nom;
        double obtenu, attendu;
    };
    const Cas cas[] = {
        {"Gamma(4.5)", FonctionGamma(4.5), 11.6317283965674},
        {"Gamma(5)", FonctionGamma(5), 24},
        {"LnGamma(-2.5)", LnGamma(-2.5), -0.056243716497674},
        {"P(2, 3)", GammaIncomplete(2, 3), 0.800851726528544},
        {"Q(2, 3)", GammaIncompleteComplement(2, 3), 1 - 0.800851726528544},
        {"I_0.4(2, 3)", BetaIncomplete(2, 3, 0.4), 0.5248},
        {"erf(0.5)", FonctionErreur(0.5), 0.520499877813047},
        {"erfc(3)", FonctionErreurComplement(3), 2.20904969985854e-5},
        {"normale 1.96", ProbaNormale(-1.96), 0.0499957902964409},
        {"Student 10, 2.228", ProbaStudent(10, 2.228), 0.0500117718171114},
        {"Student 5, 0", ProbaStudent(5, 0), 1},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_NEAR(c.obtenu, c.attendu, 1e-12 * std::max(1.0, std::abs(c.attendu)));
    }
}

// Failures give NaN or infinities with a code, never an exception.
TEST(MathsSpecial, ErreursSansException)
{
    erreurFonctionSpeciale = esAucune;
    EXPECT_TRUE(std::isnan(FonctionGamma(-2)));
    EXPECT_EQ(erreurFonctionSpeciale, esDomaine);

    erreurFonctionSpeciale = esAucune;
    EXPECT_TRUE(std::isinf(FonctionGamma(200)));
    EXPECT_EQ(erreurFonctionSpeciale, esDebordement);

    erreurFonctionSpeciale = esAucune;
    EXPECT_TRUE(std::isnan(BetaIncomplete(2, 3, 1.5)));
    EXPECT_EQ(erreurFonctionSpeciale, esDomaine);

    erreurFonctionSpeciale = esAucune;
    EXPECT_EQ(ProbaStudent(0, 1), 0);
    EXPECT_EQ(erreurFonctionSpeciale, esDomaine);

    // A missing value stays missing without being reported as an error.
    erreurFonctionSpeciale = esAucune;
    EXPECT_TRUE(std::isnan(FonctionErreur(NaN)));
    EXPECT_TRUE(std::isnan(ProbaStudent(3, NaN)));
    EXPECT_EQ(erreurFonctionSpeciale, esAucune);
    EXPECT_EQ(FonctionErreurComplement(40), 0);
    EXPECT_EQ(erreurFonctionSpeciale, esAucune);
}

// Far below zero, where the reflection of negative arguments leaves the int range: 0 between
// the poles, NaN on them (every double that large is whole), and a finite logarithm.
TEST(MathsSpecial, GammaTresNegatif)
{
    erreurFonctionSpeciale = esAucune;
    EXPECT_EQ(FonctionGamma(-7777777777770.5), 0);
    EXPECT_EQ(erreurFonctionSpeciale, esAucune);
    EXPECT_TRUE(std::isnan(FonctionGamma(-1e20)));
    EXPECT_EQ(erreurFonctionSpeciale, esDomaine);
    const double ln = LnGamma(-7777777777770.5);
    EXPECT_TRUE(std::isfinite(ln));
    EXPECT_LT(ln, -1e13);
}
