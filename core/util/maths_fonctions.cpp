#include "util/maths_fonctions.h"

#include "util/maths_gamma.h"
#include "util/maths_vecteur.h"
#include "util/nan.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>

namespace {

const double tableT95[20] = {12.71, 4.3,   3.182, 2.776, 2.571, 2.447, 2.365, 2.306, 2.262, 2.228,
                             2.201, 2.179, 2.16,  2.145, 2.131, 2.12,  2.11,  2.101, 2.093, 2.086};
const double tableT99[20] = {63.65, 9.925, 5.841, 4.604, 4.032, 3.707, 3.499, 3.355, 3.25,  3.169,
                             3.106, 3.055, 3.012, 2.977, 2.947, 2.921, 2.898, 2.878, 2.861, 2.845};

// One generator for every random built-in of the expression language.
std::mt19937_64& Generateur()
{
    static std::mt19937_64 generateur{std::random_device{}()};
    return generateur;
}

// Uniform in [0, 1): the top 53 bits of a draw, so 1 is never reached.
double Aleatoire()
{
    return static_cast<double>(Generateur()() >> 11) * 0x1.0p-53;
}

struct EtatBitAleatoire {
    double valeur = 1;
    double cle = 0;
};
EtatBitAleatoire etatBitAleatoire;

// Binomial coefficient of the runs distribution: 0 when b > a, else as Combinaison.
double CombinaisonSuites(int a, int b)
{
    return b > a ? 0 : Combinaison(a, b);
}

double AngleLu(double x)
{
    AngleEnRadian(x);
    return x;
}

// Day count (days since 1899-12-30, the integer part) to a civil date; false outside years 1..9999.
bool DecodeDate(double jours, int& annee, int& mois, int& jour)
{
    constexpr double premierJour = -693593; // 0001-01-01
    constexpr double dernierJour = 2958465; // 9999-12-31
    const double j = std::trunc(jours);
    if (!(j >= premierJour && j <= dernierJour)) {
        return false;
    }
    // Days from 0000-03-01 in the proleptic Gregorian calendar, split into 400-year eras.
    const std::int64_t z = static_cast<std::int64_t>(j) - 25569 + 719468;
    const std::int64_t ere = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t jourEre = z - ere * 146097;
    const std::int64_t anEre = (jourEre - jourEre / 1460 + jourEre / 36524 - jourEre / 146096) / 365;
    const std::int64_t jourAn = jourEre - (365 * anEre + anEre / 4 - anEre / 100);
    const std::int64_t mp = (5 * jourAn + 2) / 153;
    jour = static_cast<int>(jourAn - (153 * mp + 2) / 5 + 1);
    mois = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    annee = static_cast<int>(anEre + ere * 400 + (mois <= 2 ? 1 : 0));
    return true;
}

} // namespace

double FoncAbsolue(double x)
{
    return std::abs(x);
}

double FoncSigne(double x)
{
    return x >= 0 ? 1 : -1;
}

double FoncEchelon(double x)
{
    return x >= 0 ? 1 : 0;
}

double FoncOppose(double x)
{
    return -x;
}

double FoncInverse(double x)
{
    return 1 / x;
}

double FoncArcTangente(double x)
{
    return RadianEnAngle(std::atan(x));
}

// The integer parts stay in double: a round trip through an integer type would be wrong
// beyond its range and undefined for NaN.
double FoncEntier(double x)
{
    return std::floor(x);
}

double FoncEntierInf(double x)
{
    return std::floor(x);
}

double FoncEntierSup(double x)
{
    return std::ceil(x);
}

double FoncFractionnaire(double x)
{
    double partie = x - std::trunc(x);
    if (x < 0 && partie != 0) {
        partie += 1;
    }
    return partie;
}

double FoncArrondi(double x)
{
    return std::nearbyint(x);
}

double FoncCarre(double x)
{
    return x * x;
}

double FoncRacine(double x)
{
    return std::sqrt(x);
}

double FoncExponentielle(double x)
{
    return std::exp(x);
}

double FoncLogNeperien(double x)
{
    return std::log(x);
}

double FoncLogDecimal(double x)
{
    return std::log10(x);
}

double SinusAngle(double x)
{
    return std::sin(AngleLu(x));
}

double CosinusAngle(double x)
{
    return std::cos(AngleLu(x));
}

double TangenteAngle(double x)
{
    return std::tan(AngleLu(x));
}

double SinusCardinalAngle(double x)
{
    const double u = AngleLu(x);
    return std::abs(u) <= 1e-6 ? 1 : std::sin(u) / u;
}

double FoncDeriveeSinusCardinal(double x)
{
    const double u = AngleLu(x);
    return std::abs(u) <= 1e-6 ? 0 : (u * std::cos(u) - std::sin(u)) / (u * u);
}

// J1(x)/x, ½ at 0
double FoncBesselCardinal(double x)
{
    const double u = AngleLu(x);
    return u == 0 ? 0.5 : BesselJ(1, u) / u;
}

// d/dx (J1(x)/x) = −J2(x)/x, 0 at 0
double FoncDeriveeBesselCardinal(double x)
{
    const double u = AngleLu(x);
    return u == 0 ? 0 : -BesselJ(2, u) / u;
}

// sinc'' = −sinc − 2·sinc'/u, from (u·sinc)'' = −u·sinc. Near 0 the quotient cancels, so the
// series −1/3 + u²/10 takes over (next term u⁴/168).
double FoncDerivee2SinusCard(double x)
{
    const double u = AngleLu(x);
    if (std::abs(u) < 1e-3)
        return -1.0 / 3 + u * u / 10;
    return -std::sin(u) / u - 2 * (u * std::cos(u) - std::sin(u)) / (u * u * u);
}

// (J1(x)/x)'' = −J1(x)/x + 3·J2(x)/x²; near 0 the series −1/8 + u²/32 (next term −u⁴/614.4),
// where J2 would underflow first.
double FoncDerivee2BesselCard(double x)
{
    const double u = AngleLu(x);
    if (std::abs(u) < 1e-3)
        return -1.0 / 8 + u * u / 32;
    return -BesselJ(1, u) / u + 3 * BesselJ(2, u) / (u * u);
}

double FoncErreur(double x)
{
    return FonctionErreur(x);
}

double FoncAleatoire(double x)
{
    return x * Aleatoire();
}

double FoncArcSinus(double x)
{
    return RadianEnAngle(std::asin(x));
}

double FoncArcCosinus(double x)
{
    return RadianEnAngle(std::acos(x));
}

double FoncGamma(double x)
{
    return FonctionGamma(x);
}

double FoncFactorielle(double x)
{
    return FonctionGamma(x + 1);
}

// Γ'(x) = Γ(x)·ψ(x); 0 where Γ itself has underflowed to 0.
double FoncDeriveeGamma(double x)
{
    const double g = FonctionGamma(x);
    return g == 0 ? 0 : g * FonctionDigamma(x);
}

double FoncBruit(double x)
{
    std::normal_distribution<double> normale(0, 1);
    return x * normale(Generateur());
}

double FoncCosHyper(double x)
{
    return std::cosh(x);
}

double FoncSinHyper(double x)
{
    return std::sinh(x);
}

double FoncTanHyper(double x)
{
    return std::tanh(x);
}

double FoncArgTanHyper(double x)
{
    return std::atanh(x);
}

double FoncArgCosHyper(double x)
{
    return std::acosh(x);
}

double FoncArgSinHyper(double x)
{
    return std::asinh(x);
}

// Logical NOT: 1 exactly when x rounds to 0 (NaN rounds to nothing and gives 0).
double FoncNon(double x)
{
    return std::nearbyint(x) == 0 ? 1 : 0;
}

double FoncReelle(double x)
{
    return x;
}

double FoncNaN(double)
{
    return NaN;
}

double FoncArgument(double x)
{
    if (!(x < 0)) {
        return 0;
    }
    return angleEnDegre ? 180 : std::numbers::pi;
}

double FoncSecondesEnJours(double x)
{
    return x / 86400;
}

double FoncMois(double x)
{
    int a, m, j;
    return DecodeDate(x, a, m, j) ? m : NaN;
}

double FoncJour(double x)
{
    int a, m, j;
    return DecodeDate(x, a, m, j) ? j : NaN;
}

double FoncAnnee(double x)
{
    int a, m, j;
    return DecodeDate(x, a, m, j) ? a : NaN;
}

double FoncHeure(double x)
{
    return x - std::trunc(x);
}

// d.mmss to decimal degrees.
double FoncSexaVersDecimal(double x)
{
    const double a = std::abs(x);
    const double degres = std::trunc(a);
    const double c = (a - degres) * 100;
    double minutes = std::trunc(c);
    if (minutes > 60) {
        return NaN;
    }
    double secondes = std::nearbyint((c - minutes) * 100);
    if (secondes > 98) {
        // (a - degres)·100 fell just below a whole number of minutes; 12.61 lands here
        // as 60 minutes and 100 seconds, and must still be refused.
        secondes = 0;
        minutes += 1;
        if (minutes > 60) {
            return NaN;
        }
    } else if (secondes > 60) {
        return NaN;
    }
    const double resultat = degres + minutes / 60 + secondes / 3600;
    return x < 0 ? -resultat : resultat;
}

double Combinaison(int n, int p)
{
    if (n < p) {
        std::swap(n, p);
    }
    double produit = 1;
    for (long long i = 1; i <= p && std::isfinite(produit); ++i) {
        produit *= static_cast<double>(n - i + 1) / static_cast<double>(i);
    }
    return produit;
}

double SignalCreneau(double t, double f, double rapport)
{
    const double tf = t * f;
    const double p = tf - std::floor(tf);
    return rapport > p ? 1 : -1;
}

double SignalTriangle(double t, double f, double rapport)
{
    const double tf = t * f;
    const double p = tf - std::floor(tf);
    return rapport > p ? 2 * p / rapport - 1 : 1 - 2 * (p - rapport) / (1 - rapport);
}

double SignalBitAleatoire(double t, double periode, int nbreBits)
{
    const double niveaux = std::ldexp(1.0, std::clamp(nbreBits, 1, 8));
    const double cle = std::nearbyint(t / periode) * niveaux;
    if (std::isnan(cle)) {
        return NaN;
    }
    if (cle != etatBitAleatoire.cle) {
        etatBitAleatoire.valeur = std::trunc(Aleatoire() * niveaux);
        etatBitAleatoire.cle = cle;
    }
    return etatBitAleatoire.valeur;
}

double LoiPoisson(double k, double moyenne)
{
    // Counts have no negative mean: no law to give.
    if (moyenne < 0) {
        return NaN;
    }
    const double n = std::nearbyint(k);
    // No count of events is below none.
    if (n < 0) {
        return 0;
    }
    if (n == 0) {
        return std::exp(-moyenne);
    }
    // f^n/n! as a running product, which stays in range where f^n alone would not;
    // once it reaches 0 or an infinity no later factor can change it.
    const double f = moyenne * std::exp(-moyenne / n);
    double produit = f;
    for (double i = 2; i <= n && std::isfinite(produit) && produit != 0; ++i) {
        produit *= f / i;
    }
    return produit;
}

double DensiteGauss(double x, double m, double s)
{
    const double u = (x - m) / s;
    return 0.3989422804 * std::exp(-u * u / 2) / s;
}

double DeriveeGaussMoyenne(double x, double m, double s)
{
    return DensiteGauss(x, m, s) * (x - m) / (s * s);
}

double DeriveeGaussSigma(double x, double m, double s)
{
    const double u = (x - m) / s;
    return DensiteGauss(x, m, s) * (u * u - 1) / s;
}

double LoiBinomiale(double moyenne, int n, int k)
{
    const double p = moyenne / n;
    // No law of n trials has a mean outside 0..n; one that exists never gives fewer than 0 or
    // more than n successes (the binomial coefficient would swap its arguments and count them).
    if (!(p >= 0 && p <= 1)) {
        return NaN;
    }
    if (k < 0 || k > n) {
        return 0;
    }
    if (k == 0) {
        return std::pow(1 - p, n);
    }
    return Combinaison(n, k) * std::pow(p, k) * std::pow(1 - p, static_cast<double>(n) - k);
}

double FonctionBesselJ(double x, double ordre)
{
    const double u = AngleLu(x);
    const double n = std::nearbyint(ordre);
    if (std::isnan(u) || !std::isfinite(n)) {
        return NaN;
    }
    // Beyond ten thousand, an order is computed only where the function is far below the
    // smallest double: |J_n(u)| < e^(-0.45·|n|) for |u| < |n|/2.
    constexpr double ordreCalcule = 10000;
    if (std::abs(n) > ordreCalcule) {
        return std::abs(u) < std::abs(n) / 2 ? 0 : NaN;
    }
    return BesselJ(static_cast<int>(n), u);
}

double TestPeigne(double periode, double x)
{
    const double k = std::nearbyint(x / periode);
    return std::abs(x - k * periode) < tolerancePeigne ? 1 : 0;
}

double RameneIntervalle(double x, double a, double b)
{
    return x - (b - a) * std::floor((x - a) / (b - a));
}

double StudentT95(int ddl)
{
    if (ddl < 1) {
        return 0;
    }
    if (ddl <= 20) {
        return tableT95[ddl - 1];
    }
    // The series once used here read 2.0802 at 21 degrees of freedom for the quantile's 2.0796,
    // widening every 95 % interval of a fit or a mean of more than 22 values a little.
    return QuantileStudent(ddl, 0.05);
}

double StudentT99(int ddl)
{
    if (ddl < 1) {
        return 0;
    }
    if (ddl <= 20) {
        return tableT99[ddl - 1];
    }
    // The series once used here overshot by 0.005 at 30 degrees of freedom and kept 2.576 as
    // its limit: the quantile itself.
    return QuantileStudent(ddl, 0.01);
}

double ProbaTestSuites(int nbreSuites, int nA, int nB)
{
    const double r = nbreSuites;
    const double a = nA;
    const double b = nB;
    const double mu = 2 * a * b / (a + b) + 1;
    if ((nA > 10 && nB > 10) || a + b > 20) {
        const double sigma = std::sqrt((mu - 1) * (mu - 2) / (a + b - 1));
        return ProbaNormale((r - mu) / sigma);
    }
    // Exact distribution of the number of runs; nA + nB ≤ 20 here.
    const double c = std::abs(r - mu);
    const int maxSuites = 2 * std::min(nA, nB) + 1;
    const auto borne = [maxSuites](double v) {
        return std::isnan(v) ? 0 : static_cast<int>(std::clamp(v, -1.0, maxSuites + 1.0));
    };
    const int bas = borne(std::floor(mu - c));
    const int haut = borne(std::ceil(mu + c));
    const double total = Combinaison(nA + nB, nA);
    const auto probabilite = [nA, nB, total](int k) {
        const int j = k / 2;
        if (k % 2 == 0) {
            return 2 * CombinaisonSuites(nA - 1, j - 1) * CombinaisonSuites(nB - 1, j - 1) / total;
        }
        return (CombinaisonSuites(nA - 1, j - 1) * CombinaisonSuites(nB - 1, j) +
                CombinaisonSuites(nA - 1, j) * CombinaisonSuites(nB - 1, j - 1)) /
               total;
    };
    double somme = 0;
    for (int k = 2; k <= bas; ++k) {
        somme += probabilite(k);
    }
    for (int k = std::max(haut, 2); k <= maxSuites; ++k) {
        somme += probabilite(k);
    }
    // When r is the mean itself both tails hold it: a probability is never above 1.
    return std::min(somme, 1.0);
}
