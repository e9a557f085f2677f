/*
 * Checks the scalar functions of the numeric library, from rounding, dates and angles to
 * probability laws, Bessel functions and random draws, against known values. Most tests fill a
 * table of named rows, in which the function is called while the table is built, and then pass the
 * rows to one shared comparison. Any global setting must therefore be in place before the table.
 * The angle mode and the comb tolerance are such globals, and the tests that change them put them
 * back. Random draws have no expected value, so only their range and their repetition are checked.
 */
#include "util/maths_fonctions.h"
#include "util/maths_vecteur.h"
#include "util/nan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// One row: a label for the failure message, the value already computed, the value expected, and an
// absolute tolerance that a row may widen or tighten.
struct Cas {
    const char* nom;
    double obtenu, attendu;
    double tolerance = 1e-12;
};

// NaN needs its own branch because it compares unequal to everything, itself included, so a
// nearness check would fail even when NaN is the right answer.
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
    // Runs after a failed assertion too, so degrees cannot leak into the tests that follow.
    void TearDown() override { angleEnDegre = false; }
};

} // namespace

TEST(MathsFonctions, FonctionsScalaires)
{
    // FRAC is the distance above the next lower integer: -2.25 lies 0.75 above -3. ROUND sends
    // ties to the even neighbour, hence 2.5 to 2 but 3.5 to 4. NaN does not always propagate: SIGN
    // gives -1, while STEP and ARG give 0. HOUR returns the fraction of the day, 0.75 for 18 h,
    // not a count of hours.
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
        {"J1(x)/x at 0", FoncBesselCardinal(0), 0.5},
        {"-J2(x)/x at 0", FoncDeriveeBesselCardinal(0), 0},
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
    // Above 2^32, about 4.29e9, yet small enough for a double to hold the half exactly.
    const double grand = 5e9 + 0.5;
    // INT goes down and not toward zero, so -2.5 gives -3. NOT rounds its operand first, then
    // tests it against zero. The low 16 bits of 65536 and the low 32 bits of 2^40 are all zero, so
    // a narrowing conversion would take them for 0 and answer 1. NaN counts as true.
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
    // Must precede the table, whose initialisers already call the functions.
    angleEnDegre = true;
    // The mode applies to arguments of the direct functions and to results of the inverse ones.
    // The cardinal sine divides by the angle in radians: at 90° it is 1 / (pi/2) = 2/pi.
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
    // Day 0 is 30 December 1899. 1900 is not a leap year, so day 60 is 28 February and day 61 is 1
    // March, whereas 2000 has its 29 February. The time of day is cut toward zero: -1.5 becomes
    // day -1, 29 December, where rounding down would give the 28th.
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
    // A day number far outside the calendar must give NaN; converting such a double to an integer
    // type is undefined in C++.
    EXPECT_TRUE(std::isnan(FoncMois(1e300)));
}

TEST(MathsFonctions, SexagesimalVersDecimal)
{
    // The decimals are read as two digits of minutes, then two of seconds: 12.3015 is 12 + 30/60 +
    // 15/3600. The sign covers the whole value. Read literally, 12.2959999999 is 29 minutes and
    // 59.999999 seconds, about 3e-10 short of 12.5 and outside the tolerance, so the noise has to
    // be rounded away. Sixty-one minutes or seconds give NaN.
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
    // The arguments of Cnp may come in either order. The signals take time, period and duty ratio,
    // and time -0.3 falls at 0.7 of the period. In POISSON(1000, 1000) both 1000^1000 and 1000!
    // overflow a double, so the law cannot be formed from them directly. BINOMIAL takes the mean,
    // the trials and the successes: mean 2 over 4 trials is a probability of 1/2, giving 1/16 for
    // no success and 6/16 for two.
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
        // A count rounds to the nearest whole number; none is ever below 0.
        {"POISSON(-0.4, 3)", LoiPoisson(-0.4, 3), std::exp(-3.0)},
        {"POISSON(-1, 3)", LoiPoisson(-1, 3), 0},
        {"POISSON(1000, 1000)", LoiPoisson(1000, 1000), 0.012614611348721, 1e-12},
        {"POISSON(1e12, 3)", LoiPoisson(1e12, 3), 0},
        {"POISSON(0, -5)", LoiPoisson(0, -5), NAN},
        {"POISSON(2, -5)", LoiPoisson(2, -5), NAN},
        {"POISSON(0, 0)", LoiPoisson(0, 0), 1},
        {"GAUSS(1, 1, 2)", DensiteGauss(1, 1, 2), 0.3989422804 / 2},
        {"dGauss/dm", DeriveeGaussMoyenne(2, 1, 2), 0.3989422804 / 2 * std::exp(-0.125) / 4},
        {"dGauss/ds at u = 1", DeriveeGaussSigma(3, 1, 2), 0},
        {"dGauss/ds at u = 0", DeriveeGaussSigma(1, 1, 2), -0.3989422804 / 4},
        {"BINOMIAL(2, 4, 0)", LoiBinomiale(2, 4, 0), 0.0625},
        {"BINOMIAL(2, 4, 2)", LoiBinomiale(2, 4, 2), 0.375},
        // No more successes than trials, none fewer than zero, and no law past a mean of n.
        {"BINOMIAL(2, 4, 5)", LoiBinomiale(2, 4, 5), 0},
        {"BINOMIAL(2, 4, -1)", LoiBinomiale(2, 4, -1), 0},
        {"BINOMIAL(6, 4, 1)", LoiBinomiale(6, 4, 1), NAN},
        {"BINOMIAL(-1, 4, 1)", LoiBinomiale(-1, 4, 1), NAN},
        {"PHASE(370, 0, 360)", RameneIntervalle(370, 0, 360), 10},
        {"PHASE(-10, 0, 360)", RameneIntervalle(-10, 0, 360), 350},
    };
    for (const auto& c : cas) {
        Verifie(c);
    }
}

// J_n(x) by its power series summed in exact decimal arithmetic (enough digits to outlast the
// cancellation of its terms): J_n(x) = Σ (−1)^k (x/2)^(2k+n) / (k!(k+n)!). Every order and
// argument agrees to 1e-12 relative or 1e-15 absolute, near the zeros, far along the axis and
// for negative orders and arguments (J_-n = (−1)^n J_n, J_n(−x) = (−1)^n J_n(x)).
TEST(MathsFonctions, BesselJSurTouteLaDroite)
{
    constexpr std::size_t nx = 11;
    // The columns of the table below follow this order. An argument added here needs a value in
    // every row, because C++ fills missing trailing elements with zero. The fourth is the first
    // zero of J0, and the last checks the parity rule.
    const double xs[nx] = {0, 1e-3, 0.5, 2.404825557695773, 12, 14.9, 29.5, 45, 100, 1234.5, -6.3};
    const struct {
        int ordre;
        double J[nx];
    } lignes[] = {
        {0, {1, 0.99999975000001562, 0.93846980724081286, -6.1087652597367303e-17, 0.047689310796833535,
             0.0063915448908529069, -0.1331478582983982, 0.11581867067325632, 0.019985850304223122,
             -0.013550379618035721, 0.22381200613219102}},
        {1, {0, 0.00049999993750000265, 0.2422684576748739, 0.51914749728946674, -0.2234471044906276,
             0.20687617180992504, -0.0643043780991924, 0.028348854376424527, -0.077145352014112156,
             0.0182175083373925, 0.2080869402072423}},
        {2, {0, 1.2499998958333365e-07, 0.030604023458682642, 0.43175480701968039, -0.084930494878604809,
             0.021377068774908844, 0.12878823944421569, -0.11455872158985968, -0.021528757344505364,
             0.01357989360481157, -0.28987135222972826}},
        {3, {0, 2.0833332031250035e-11, 0.002563729994587244, 0.19899990535769083, 0.19513693953109268,
             -0.20113736140055355, 0.081767190227221648, -0.03853185185107872, 0.076284201720331943,
             -0.018173507062042765, -0.024041637204240227}},
        {5, {0, 2.6041665581597246e-19, 8.0536272413574736e-06, 0.016389243204805851, -0.073470963101658585,
             0.14617254024296739, -0.11218281720559367, 0.05798449920095413, -0.074195736964513925,
             0.018084932113758091, -0.37312426700795015}},
        {10, {0, 2.6911443943049994e-40, 2.6131773608228033e-13, 1.5253656039281561e-06, 0.30047603527126931,
              -0.073783437791857157, -0.082447613348183818, -0.026971402475010786, -0.054732176935472013,
              0.014277374899769534, 0.010358759088779909}},
        {25, {0, 1.92134088945227e-108, 5.7122935104690845e-41, 6.1167243481247909e-24, 4.418417879229772e-07,
              4.4174533639728381e-05, 0.13227099070933271, 0.11536395585679111, 0.07850427335599329,
              0.014249945168276632, -1.2594565169740261e-13}},
        {-1, {0, -0.00049999993750000265, -0.2422684576748739, -0.51914749728946674, 0.2234471044906276,
              -0.20687617180992504, 0.0643043780991924, -0.028348854376424527, 0.077145352014112156,
              -0.0182175083373925, -0.2080869402072423}},
        {-2, {0, 1.2499998958333365e-07, 0.030604023458682642, 0.43175480701968039, -0.084930494878604809,
              0.021377068774908844, 0.12878823944421569, -0.11455872158985968, -0.021528757344505364,
              0.01357989360481157, -0.28987135222972826}},
        {-3, {0, -2.0833332031250035e-11, -0.002563729994587244, -0.19899990535769083, -0.19513693953109268,
              0.20113736140055355, -0.081767190227221648, 0.03853185185107872, -0.076284201720331943,
              0.018173507062042765, 0.024041637204240227}},
    };
    for (const auto& l : lignes)
        for (std::size_t i = 0; i < nx; ++i) {
            SCOPED_TRACE(testing::Message() << "J" << l.ordre << "(" << xs[i] << ")");
            // The argument comes first and the order second, unlike in the trace. For J0(12) =
            // 0.0477 the relative term allows about 4.8e-14; at the zero of J0 it would allow only
            // 6e-29, so the floor of 1e-15 takes over.
            EXPECT_NEAR(FonctionBesselJ(xs[i], l.ordre), l.J[i], std::max(1e-15, 1e-12 * std::abs(l.J[i])));
        }

    // J1(x)/x and its derivative −J2(x)/x, by the same series.
    const struct {
        // The first quantity is even in x and its derivative odd, which the row at -7.5 checks.
        double x, cardinal, derivee;
    } cardinaux[] = {{2, 0.2883624038784367, -0.17641701430781886},
                     {14.9, 0.013884306832880876, -0.0014347026023428754},
                     {16, 0.0056498234788315118, -0.011637420058830762},
                     {40, 0.003150957950939625, 2.6624367058950991e-05},
                     {-7.5, 0.018033123677294066, -0.030703121403438702}};
    for (const auto& c : cardinaux) {
        SCOPED_TRACE(c.x);
        EXPECT_NEAR(FoncBesselCardinal(c.x), c.cardinal, std::max(1e-15, 1e-12 * std::abs(c.cardinal)));
        EXPECT_NEAR(FoncDeriveeBesselCardinal(c.x), c.derivee, std::max(1e-15, 1e-12 * std::abs(c.derivee)));
    }

    // The order is rounded to the nearest integer. J20(1) needs its own tolerance, since the
    // default of 1e-12 would accept 0. For orders beyond ten thousand, the result is 0 where the
    // function is negligible, with x far below the order, and NaN near x = order, where 0 would be
    // wrong.
    const Cas cas[] = {
        {"J1.4 is J1", FonctionBesselJ(2, 1.4), FonctionBesselJ(2, 1)},
        {"J20(1)", FonctionBesselJ(1, 20), 3.8735030085246507e-25, 1e-36},
        {"J1(NaN)", FonctionBesselJ(NaN, 1), NaN},
        {"J1 of an infinite order", FonctionBesselJ(2, std::numeric_limits<double>::infinity()), NaN},
        {"an order beyond ten thousand, far below its turning point", FonctionBesselJ(30000, 1e6), 0},
        {"an order beyond ten thousand near its turning point", FonctionBesselJ(1e6, 1e6), NaN},
    };
    for (const auto& c : cas) {
        Verifie(c);
    }
}

TEST(MathsFonctions, PeigneSelonLaTolerance)
{
    // Saved for the last line of the test. The checks between are EXPECT and not ASSERT, so a
    // failure still reaches the line that restores it.
    const double tolerance = tolerancePeigne;
    tolerancePeigne = 0.1;
    // 6.05 and -5.95 lie 0.05 from a multiple of 2 and are accepted; 6.2 lies 0.2 away and is
    // refused.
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
        // The upper bound is excluded, the lower one included.
        const double u = FoncAleatoire(10);
        ASSERT_GE(u, 0);
        ASSERT_LT(u, 10);
    }
    EXPECT_EQ(FoncBruit(0), 0);

    // A value is drawn once per step of the period and held within it.
    const double premier = SignalBitAleatoire(10.1, 1, 3);
    // 9.9 and 10.1 share a step, so steps are centred on multiples of the period; rounding down
    // would put them in steps 9 and 10.
    EXPECT_EQ(SignalBitAleatoire(9.9, 1, 3), premier);
    // Each pass enters a new step. Three bits give whole numbers from 0 to 7.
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
    // Up to 20 degrees of freedom the rows expect rounded table values within the strict default
    // tolerance. From 21 on the quantile is computed, so the tolerance is wider: 5e-4 is half a
    // unit of the third decimal of the reference. Zero or negative degrees of freedom give 0.
    const Cas cas[] = {
        {"T95(0)", StudentT95(0), 0},
        {"T95(1)", StudentT95(1), 12.71},
        {"T95(3)", StudentT95(3), 3.182},
        {"T95(20)", StudentT95(20), 2.086},
        {"T95(30)", StudentT95(30), 2.042, 5e-4},
        // Beyond the table, the two-sided 95 % quantile t(0.975) of Student's law.
        {"T95(21)", StudentT95(21), 2.07961, 2e-5},
        {"T95(100)", StudentT95(100), 1.98397, 2e-5},
        {"T99(-1)", StudentT99(-1), 0},
        {"T99(20)", StudentT99(20), 2.845},
        // Beyond the table, the quantile t(0.995) of a handbook table of Student's law.
        {"T99(21)", StudentT99(21), 2.831, 5e-4},
        {"T99(30)", StudentT99(30), 2.750, 5e-4},
        {"T99(60)", StudentT99(60), 2.660, 5e-4},
        {"T99(120)", StudentT99(120), 2.617, 5e-4},
        {"T99(10^6)", StudentT99(1000000), 2.576, 5e-4},
    };
    for (const auto& c : cas) {
        Verifie(c);
    }
}

// The probability is two-sided: it sums the run counts at least as far from the expected number as
// the one observed. For 5 and 7 items, 6.83 runs are expected, so 4 runs count with 2, 3, 10 and
// 11. That makes 96 of the 792 arrangements, or 0.1212.
TEST(MathsFonctions, TestDesSuites)
{
    // For 11 and 10 items the mean is 11.476 and the standard deviation 2.228. Six runs lie 2.458
    // deviations below, which gives 0.01397 two-sided. No continuity correction is applied; one
    // would give about 0.026 and fail the row.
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
