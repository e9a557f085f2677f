#include "util/maths_fonctions.h"
#include "util/maths_vecteur.h"
#include "util/nan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

struct Cas {
    const char* nom;
    double obtenu, attendu;
    double tolerance = 1e-12;
};

void Verifie(const Cas& c)
{
    SCOPED_TRACE(c.nom);
    if (std::isnan(c.attendu)) {
        EXPECT_TRUE(std::isnan(c.obtenu)) << c.obtenu;
    } else {
        EXPECT_NEAR(c.obtenu, c.attendu, c.tolerance);
    }
}

// Trigonometric built-ins follow the angle mode; each test leaves it in radians.
class MathsFonctionsAngle : public ::testing::Test {
protected:
    void TearDown() override { angleEnDegre = false; }
};

} // namespace

TEST(MathsFonctions, FonctionsScalaires)
{
    const Cas cas[] = {
        {"SIGN(NaN)", FoncSigne(NaN), -1},
        {"SIGN(0)", FoncSigne(0), 1},
        {"STEP(NaN)", FoncEchelon(NaN), 0},
        {"FRAC(-2.25)", FoncFractionnaire(-2.25), 0.75},
        {"FRAC(-2)", FoncFractionnaire(-2), 0},
        {"FRAC(3.5)", FoncFractionnaire(3.5), 0.5},
        {"ROUND(2.5)", FoncArrondi(2.5), 2},
        {"ROUND(3.5)", FoncArrondi(3.5), 4},
        {"ROUND(-0.5)", FoncArrondi(-0.5), 0},
        {"SQRT(-1)", FoncRacine(-1), NaN},
        {"sinc(0)", SinusCardinalAngle(0), 1},
        {"sinc(pi/2)", SinusCardinalAngle(std::numbers::pi / 2), 2 / std::numbers::pi},
        {"sinc'(0)", FoncDeriveeSinusCardinal(0), 0},
        {"sinc'(1)", FoncDeriveeSinusCardinal(1), std::cos(1.0) - std::sin(1.0)},
        {"J1(x)/x at 0", FoncBesselCardinal(0), 0.5, 1e-3},
        {"J1(2)/2", FoncBesselCardinal(2), 0.2883624038784367, 1e-3},
        {"J1(x)/x beyond 15", FoncBesselCardinal(16), 0},
        {"-J2(2)/2", FoncDeriveeBesselCardinal(2), -0.17641701430781886, 1e-4},
        {"GAMMA(5)", FoncGamma(5), 24},
        {"FACT(5)", FoncFactorielle(5), 120},
        {"erf(0.5)", FoncErreur(0.5), 0.520499877813047},
        {"ARG(-1)", FoncArgument(-1), std::numbers::pi},
        {"ARG(NaN)", FoncArgument(NaN), 0},
        {"DATE(86400 s)", FoncSecondesEnJours(86400), 1},
        {"HOUR(45000.75)", FoncHeure(45000.75), 0.75},
        {"RE(3)", FoncReelle(3), 3},
        {"IM(3)", FoncNaN(3), NaN},
    };
    for (const auto& c : cas) {
        Verifie(c);
    }
}

// Integer parts, rounding and NOT stay exact far beyond the range of 16- and 32-bit integers.
TEST(MathsFonctions, PartiesEntieresEtNonSansDebordement)
{
    const double grand = 5e9 + 0.5;
    const Cas cas[] = {
        {"INT(5e9 + 0.5)", FoncEntier(grand), 5e9},
        {"FLOOR(-5e9 - 0.5)", FoncEntierInf(-grand), -5e9 - 1},
        {"CEIL(5e9 + 0.5)", FoncEntierSup(grand), 5e9 + 1},
        {"INT(-2.5)", FoncEntier(-2.5), -3},
        {"CEIL(-2.5)", FoncEntierSup(-2.5), -2},
        {"INT(NaN)", FoncEntier(NaN), NaN},
        {"NOT 0", FoncNon(0), 1},
        {"NOT 0.4", FoncNon(0.4), 1},
        {"NOT 0.5 (ties to even)", FoncNon(0.5), 1},
        {"NOT 1", FoncNon(1), 0},
        {"NOT 65536", FoncNon(65536), 0},
        {"NOT 2^40", FoncNon(std::ldexp(1.0, 40)), 0},
        {"NOT NaN", FoncNon(NaN), 0},
    };
    for (const auto& c : cas) {
        Verifie(c);
    }
}

TEST_F(MathsFonctionsAngle, TrigonometrieSuitLeModeAngle)
{
    angleEnDegre = true;
    const Cas cas[] = {
        {"sin 30°", SinusAngle(30), 0.5},    {"cos 60°", CosinusAngle(60), 0.5},
        {"tan 45°", TangenteAngle(45), 1},   {"atan 1", FoncArcTangente(1), 45},
        {"asin 0.5", FoncArcSinus(0.5), 30}, {"acos 0.5", FoncArcCosinus(0.5), 60},
        {"ARG(-1)", FoncArgument(-1), 180},  {"sinc 90°", SinusCardinalAngle(90), 2 / std::numbers::pi},
    };
    for (const auto& c : cas) {
        Verifie(c);
    }
}

TEST(MathsFonctions, DatesDUnNombreDeJours)
{
    struct CasDate {
        double jours;
        double annee, mois, jour;
    };
    const CasDate cas[] = {
        {0, 1899, 12, 30}, {2, 1900, 1, 1},  {45000.75, 2023, 3, 15}, {-1.5, 1899, 12, 29},
        {60, 1900, 2, 28}, {61, 1900, 3, 1}, {36585, 2000, 2, 29},    {-693593, 1, 1, 1},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.jours);
        EXPECT_EQ(FoncAnnee(c.jours), c.annee);
        EXPECT_EQ(FoncMois(c.jours), c.mois);
        EXPECT_EQ(FoncJour(c.jours), c.jour);
    }
    EXPECT_TRUE(std::isnan(FoncAnnee(NaN)));
    EXPECT_TRUE(std::isnan(FoncMois(1e300)));
}

TEST(MathsFonctions, SexagesimalVersDecimal)
{
    const Cas cas[] = {
        {"12.3", FoncSexaVersDecimal(12.3), 12.5},
        {"12.3015", FoncSexaVersDecimal(12.3015), 12 + 30 / 60.0 + 15 / 3600.0},
        {"-12.3", FoncSexaVersDecimal(-12.3), -12.5},
        {"12.2959999999 (rounding noise)", FoncSexaVersDecimal(12.2959999999), 12.5},
        {"12.61", FoncSexaVersDecimal(12.61), NaN},
        {"12.3061", FoncSexaVersDecimal(12.3061), NaN},
    };
    for (const auto& c : cas) {
        Verifie(c);
    }
}

TEST(MathsFonctions, FonctionsAPlusieursArguments)
{
    const Cas cas[] = {
        {"Cnp(5, 2)", Combinaison(5, 2), 10},
        {"Cnp(2, 5)", Combinaison(2, 5), 10},
        {"Cnp(5, 0)", Combinaison(5, 0), 1},
        {"CRENEAU(0.3, 1, 0.5)", SignalCreneau(0.3, 1, 0.5), 1},
        {"CRENEAU(0.7, 1, 0.5)", SignalCreneau(0.7, 1, 0.5), -1},
        {"CRENEAU(-0.3, 1, 0.5)", SignalCreneau(-0.3, 1, 0.5), -1},
        {"TRIANGLE(0.25, 1, 0.5)", SignalTriangle(0.25, 1, 0.5), 0},
        {"TRIANGLE(0.75, 1, 0.5)", SignalTriangle(0.75, 1, 0.5), 0},
        {"TRIANGLE(0.5, 1, 0.5)", SignalTriangle(0.5, 1, 0.5), 1},
        {"POISSON(2, 3)", LoiPoisson(2, 3), 4.5 * std::exp(-3.0)},
        {"POISSON(-1, 3)", LoiPoisson(-1, 3), std::exp(-3.0)},
        {"POISSON(1000, 1000)", LoiPoisson(1000, 1000), 0.012614611348721, 1e-12},
        {"POISSON(1e12, 3)", LoiPoisson(1e12, 3), 0},
        {"GAUSS(1, 1, 2)", DensiteGauss(1, 1, 2), 0.3989422804 / 2},
        {"dGauss/dm", DeriveeGaussMoyenne(2, 1, 2), 0.3989422804 / 2 * std::exp(-0.125) / 4},
        {"dGauss/ds at u = 1", DeriveeGaussSigma(3, 1, 2), 0},
        {"dGauss/ds at u = 0", DeriveeGaussSigma(1, 1, 2), -0.3989422804 / 4},
        {"BINOMIAL(2, 4, 0)", LoiBinomiale(2, 4, 0), 0.0625},
        {"BINOMIAL(2, 4, 2)", LoiBinomiale(2, 4, 2), 0.375},
        {"PHASE(370, 0, 360)", RameneIntervalle(370, 0, 360), 10},
        {"PHASE(-10, 0, 360)", RameneIntervalle(-10, 0, 360), 350},
    };
    for (const auto& c : cas) {
        Verifie(c);
    }
}

TEST(MathsFonctions, BesselJ)
{
    const Cas cas[] = {
        {"J1(2)", FonctionBesselJ(2, 1), 0.5767248077568734, 1e-4},
        {"J2(5)", FonctionBesselJ(5, 2), 0.046565116277752214, 1e-5},
        {"J3(10)", FonctionBesselJ(10, 3), 0.058379379305186815, 1e-5},
        {"J-1(2) = -J1(2)", FonctionBesselJ(2, -1), -FonctionBesselJ(2, 1)},
        {"J-2(5) = J2(5)", FonctionBesselJ(5, -2), FonctionBesselJ(5, 2)},
        {"J1.4 is J1", FonctionBesselJ(2, 1.4), FonctionBesselJ(2, 1)},
        {"J10 beyond 10", FonctionBesselJ(10.5, 10), 0},
        {"J20(1)", FonctionBesselJ(1, 20), 0},
        {"J1(NaN)", FonctionBesselJ(NaN, 1), NaN},
    };
    for (const auto& c : cas) {
        Verifie(c);
    }
}

TEST(MathsFonctions, PeigneSelonLaTolerance)
{
    const double tolerance = tolerancePeigne;
    tolerancePeigne = 0.1;
    EXPECT_EQ(TestPeigne(2, 6.05), 1);
    EXPECT_EQ(TestPeigne(2, -5.95), 1);
    EXPECT_EQ(TestPeigne(2, 6.2), 0);
    // Far beyond 32-bit multiples of the period.
    EXPECT_EQ(TestPeigne(1, 1e10 + 0.05), 1);
    tolerancePeigne = tolerance;
}

TEST(MathsFonctions, TiragesAleatoires)
{
    for (int i = 0; i < 200; ++i) {
        const double u = FoncAleatoire(10);
        ASSERT_GE(u, 0);
        ASSERT_LT(u, 10);
    }
    EXPECT_EQ(FoncBruit(0), 0);

    // A value is drawn once per step of the period and held within it.
    const double premier = SignalBitAleatoire(10.1, 1, 3);
    EXPECT_EQ(SignalBitAleatoire(9.9, 1, 3), premier);
    for (int pas = 11; pas < 60; ++pas) {
        const double v = SignalBitAleatoire(pas, 1, 3);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 7);
        ASSERT_EQ(v, std::trunc(v));
    }
    EXPECT_TRUE(std::isnan(SignalBitAleatoire(NaN, 1, 3)));
}

TEST(MathsFonctions, QuantilesDeStudent)
{
    const Cas cas[] = {
        {"T95(0)", StudentT95(0), 0},
        {"T95(1)", StudentT95(1), 12.71},
        {"T95(3)", StudentT95(3), 3.182},
        {"T95(20)", StudentT95(20), 2.086},
        {"T95(30)", StudentT95(30), 2.043, 5e-4},
        {"T99(-1)", StudentT99(-1), 0},
        {"T99(20)", StudentT99(20), 2.845},
        {"T99(30)", StudentT99(30), 2.7500, 5e-3},
    };
    for (const auto& c : cas) {
        Verifie(c);
    }
}

TEST(MathsFonctions, TestDesSuites)
{
    const Cas cas[] = {
        // 10 + 10 items: exact distribution of the runs.
        {"6 runs, 10 and 10", ProbaTestSuites(6, 10, 10), 0.037043451904133017},
        {"15 runs, 10 and 10", ProbaTestSuites(15, 10, 10), 0.1025135854857217},
        {"4 runs, 5 and 7", ProbaTestSuites(4, 5, 7), 0.12121212121212122},
        // 11 + 10 items: normal approximation.
        {"6 runs, 11 and 10", ProbaTestSuites(6, 11, 10), 0.01397284091913634},
        // The expected number of runs itself: probability 1, not more.
        {"11 runs, 10 and 10", ProbaTestSuites(11, 10, 10), 1},
        {"6 runs, 5 and 5", ProbaTestSuites(6, 5, 5), 1},
    };
    for (const auto& c : cas) {
        Verifie(c);
    }
}
