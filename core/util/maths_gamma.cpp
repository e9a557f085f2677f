#include "util/maths_gamma.h"
#include "util/nan.h"

#include <boost/math/policies/policy.hpp>
#include <boost/math/special_functions/bessel.hpp>
#include <boost/math/special_functions/digamma.hpp>
#include <boost/math/special_functions/beta.hpp>
#include <boost/math/special_functions/erf.hpp>
#include <boost/math/special_functions/gamma.hpp>

#include <cmath>
#include <limits>

TerreurSpeciale erreurFonctionSpeciale = esAucune;

namespace {

namespace bp = boost::math::policies;

// Boost's default throws; the program wants NaN and infinities instead, and reads the kind
// of failure from the result itself (errno is unreliable: libm sets it on harmless underflows).
using Politique = bp::policy<bp::domain_error<bp::ignore_error>, bp::pole_error<bp::ignore_error>,
                             bp::overflow_error<bp::ignore_error>, bp::underflow_error<bp::ignore_error>,
                             bp::evaluation_error<bp::ignore_error>, bp::rounding_error<bp::ignore_error>>;

bool argumentsLisibles(std::initializer_list<double> args)
{
    for (double a : args) {
        if (std::isnan(a)) {
            return false;
        }
    }
    return true;
}

bool argumentsFinis(std::initializer_list<double> args)
{
    for (double a : args) {
        if (!std::isfinite(a)) {
            return false;
        }
    }
    return true;
}

// A NaN from readable arguments is a domain error; an infinity from finite ones an overflow.
double Verifie(double resultat, std::initializer_list<double> args)
{
    if (std::isnan(resultat)) {
        if (argumentsLisibles(args)) {
            erreurFonctionSpeciale = esDomaine;
        }
    } else if (std::isinf(resultat) && argumentsFinis(args)) {
        erreurFonctionSpeciale = esDebordement;
    }
    return resultat;
}

// Boost reflects a negative argument through an int holding its whole part: below the int range
// that conversion is undefined, so the C library's own functions answer there (0 between the
// poles, NaN on them, and the matching logarithms).
bool HorsPorteeReflexion(double x)
{
    return x < double(std::numeric_limits<int>::min());
}

} // namespace

double FonctionGamma(double x)
{
    return Verifie(HorsPorteeReflexion(x) ? std::tgamma(x) : boost::math::tgamma(x, Politique()), {x});
}

double FonctionDigamma(double x)
{
    return Verifie(HorsPorteeReflexion(x) ? NaN : boost::math::digamma(x, Politique()), {x});
}

double LnGamma(double x)
{
    return Verifie(HorsPorteeReflexion(x) ? std::lgamma(x) : boost::math::lgamma(x, Politique()), {x});
}

double GammaIncomplete(double a, double x)
{
    return Verifie(boost::math::gamma_p(a, x, Politique()), {a, x});
}

double GammaIncompleteComplement(double a, double x)
{
    return Verifie(boost::math::gamma_q(a, x, Politique()), {a, x});
}

double BetaIncomplete(double a, double b, double x)
{
    return Verifie(boost::math::ibeta(a, b, x, Politique()), {a, b, x});
}

double FonctionErreur(double x)
{
    return Verifie(boost::math::erf(x, Politique()), {x});
}

double FonctionErreurComplement(double x)
{
    return Verifie(boost::math::erfc(x, Politique()), {x});
}

double ProbaNormale(double z)
{
    return FonctionErreurComplement(std::abs(z) / std::sqrt(2.0));
}

double ProbaStudent(int nu, double t)
{
    if (nu < 1) {
        erreurFonctionSpeciale = esDomaine;
        return 0;
    }
    if (std::isnan(t)) {
        return NaN;
    }
    const double n = nu;
    return BetaIncomplete(n / 2, 0.5, n / (n + t * t));
}

double QuantileStudent(int nu, double p)
{
    if (nu < 1 || !(p > 0 && p < 1))
        return NaN;
    // P(|T| > t) = I_x(nu/2, 1/2) with x = nu/(nu + t²): x from the inverse of the beta function.
    const double n = nu;
    const double x = Verifie(boost::math::ibeta_inv(n / 2, 0.5, p, Politique()), {n, p});
    return std::sqrt(n * (1 - x) / x);
}

double BesselJ(int n, double x)
{
    if (std::isnan(x)) {
        return NaN;
    }
    // Boost answers for a non-negative argument; the parity of the order gives the other signs.
    const bool impair = n % 2 != 0;
    const double j = boost::math::cyl_bessel_j(std::abs(static_cast<double>(n)), std::abs(x), Politique());
    return impair && (n < 0) != (x < 0) ? -j : j;
}
