/*
 * Fits a two-parameter logarithmic curve to a window of rows by damped Gauss–Newton and,
 * separately, moves a point onto a cubic fitted to five rows. In a fit, Evalue turns the present
 * valeurParamE into a sum of squares, gradient and normal matrix, Pas solves these for a step, and
 * EffectueModeleNum applies the step, shortens it while the sum grows, then samples the curve
 * through Valeur and Pente. The caller must first set the window, quantity indexes, signe and
 * starting parameters, since the fit begins from whatever they hold. CubiqueLocale uses none of
 * that state and works on its arguments alone.
 */
#include "model/modeleequivalence.h"

#include "model/compile_document.h"
#include "model/compile_page.h"
#include "util/erreurs.h"
#include "util/maths_lineaire.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

// Each object keeps its parameters, window and curve between calls, so a new fit on one side
// overwrites the results of the preceding one.
tModeleEquivalence modeleAvant(pAvant);
tModeleEquivalence modeleApres(pApres);

namespace {

constexpr int nbreEchantillons = 42; // 41 samples and one spare value, as every curve here
constexpr int nbrePassesMax = 33;
// The shortest step tried is therefore 1/64 of the full one.
constexpr int nbreDivisionsMax = 6;

} // namespace

// The fit loop sets prevSS and SY2 and Evalue only reads them. When Evalue stops on an error, pire
// and converge keep their earlier values, so erreur has to be tested too.
struct tModeleEquivalence::Tevaluation {
    double SS = 0;
    double prevSS = 0;
    double SY2 = 0;
    std::array<double, 2> gradient{};
    std::array<std::array<double, 2>, 2> normale{}; // lower triangle
    bool erreur = false;
    bool pire = false;
    bool converge = false;
};

// The curves get their full size here because the sampling writes them by index without resizing.
tModeleEquivalence::tModeleEquivalence(tPositionEquivalence position)
    : Xl(nbreEchantillons), Yl(nbreEchantillons), Yder(nbreEchantillons), positionEquivalence(position)
{
}

// With signe = 1, p1 = 4 and p2 = 10 on the pAvant side, x = 9 gives 4 and x = 9.9 gives 5: the
// curve climbs as x nears p2.
double tModeleEquivalence::Valeur(double x) const
{
    const double p1 = valeurParamE[0];
    const double p2 = valeurParamE[1];
    return positionEquivalence == pAvant ? p1 - signe * std::log10(p2 - x) : p1 + signe * std::log10(x - p2);
}

// One expression serves both sides: for pAvant the minus before the logarithm cancels the minus
// from differentiating p2 − x.
double tModeleEquivalence::Pente(double x) const
{
    const double d = positionEquivalence == pAvant ? valeurParamE[1] - x : x - valeurParamE[1];
    return signe / (std::numbers::ln10 * d);
}

void tModeleEquivalence::Evalue(const TVecteur& x, const TVecteur& y, Tevaluation& e)
{
    e.erreur = false;
    e.SS = 0;
    e.gradient = {};
    e.normale = {};
    const int n = fin - debut + 1;
    std::array<double, 2> J{1, 0};
    // Model values first: a row where the logarithm has no value ends the evaluation.
    std::vector<double> derivee(static_cast<std::size_t>(n));
    for (int i = debut; i <= fin; ++i) {
        const double xi = x[static_cast<std::size_t>(i)];
        const double d = positionEquivalence == pAvant ? valeurParamE[1] - xi : xi - valeurParamE[1];
        // Written as a negated test so that a NaN distance is refused as well.
        if (!(d > 0) || !std::isfinite(d)) {
            e.erreur = true;
            return;
        }
        const auto k = static_cast<std::size_t>(i - debut);
        valeurYth[k] = positionEquivalence == pAvant ? valeurParamE[0] - signe * std::log10(d)
                                                     : valeurParamE[0] + signe * std::log10(d);
        // This is the derivative with respect to p2, not x, hence the sign opposite to Pente; the
        // derivative with respect to p1 is the constant 1 already in J[0].
        derivee[k] = -signe / (std::numbers::ln10 * d);
    }
    for (int i = debut; i <= fin; ++i) {
        const auto k = static_cast<std::size_t>(i - debut);
        const double r = valeurYth[k] - y[static_cast<std::size_t>(i)];
        J[1] = derivee[k];
        e.SS += r * r;
        for (int j = 0; j < NParam; ++j) {
            e.gradient[static_cast<std::size_t>(j)] += r * J[static_cast<std::size_t>(j)];
            for (int l = 0; l <= j; ++l) {
                e.normale[static_cast<std::size_t>(j)][static_cast<std::size_t>(l)] +=
                    J[static_cast<std::size_t>(j)] * J[static_cast<std::size_t>(l)];
            }
        }
    }
    if (!std::isfinite(e.SS)) {
        e.erreur = true;
        return;
    }
    // Residual relative to the size of the data: four rows near 10 give SY2 = 400, so sigma drops
    // below 0.001 once SS is under 0.0004.
    const double sigma = std::sqrt(e.SS / e.SY2);
    // The small margin keeps rounding noise near the minimum from counting as a worse fit.
    e.pire = e.SS - e.prevSS > 1e-7 * e.SS;
    e.converge = std::abs(e.SS - e.prevSS) < 0.001 * e.prevSS || sigma < 0.001;
}

namespace {

// The Gauss–Newton step −N⁻¹·g by the Cholesky factor of N; false when N is not positive
// definite or a component passes infiniReel.
bool Pas(const std::array<std::array<double, 2>, 2>& N, const std::array<double, 2>& g, int n,
         std::array<double, 2>& pas)
{
    // Only the lower triangle of N is read. For N = {4; 2, 5} the factor is {2; 1, 2}, and g = {8,
    // 4} then gives the step {−2, 0}.
    std::array<std::array<double, 2>, 2> L{};
    for (int a = 0; a < n; ++a) {
        double s = N[a][a];
        for (int k = 0; k < a; ++k) {
            s -= L[a][k] * L[a][k];
        }
        if (!(s > 0) || !std::isfinite(s)) {
            return false;
        }
        L[a][a] = std::sqrt(s);
        for (int r = a + 1; r < n; ++r) {
            double t = N[r][a];
            for (int k = 0; k < a; ++k) {
                t -= L[a][k] * L[r][k];
            }
            L[r][a] = t / L[a][a];
        }
    }
    // Each column of the inverse comes from a forward solve with L, then a backward solve with its
    // transpose, which is why the indexes of L are swapped there.
    std::array<std::array<double, 2>, 2> inverse{};
    for (int c = 0; c < n; ++c) {
        std::array<double, 2> z{};
        for (int r = 0; r < n; ++r) {
            double t = r == c ? 1 : 0;
            for (int k = 0; k < r; ++k) {
                t -= L[r][k] * z[k];
            }
            z[r] = t / L[r][r];
        }
        for (int r = n - 1; r >= 0; --r) {
            double t = z[r];
            for (int k = r + 1; k < n; ++k) {
                t -= L[k][r] * inverse[k][c];
            }
            inverse[r][c] = t / L[r][r];
        }
    }
    for (int i = 0; i < n; ++i) {
        double s = 0;
        for (int j = 0; j < n; ++j) {
            s += inverse[i][j] * g[j];
        }
        pas[i] = -s;
        // The negated comparison also rejects a NaN component.
        if (!(std::abs(pas[i]) <= infiniReel)) {
            return false;
        }
    }
    return true;
}

} // namespace

bool tModeleEquivalence::EffectueModeleNum()
{
    passes = 0;
    if (pageCourante < 1 || pageCourante > NbreMaxPages ||
        !tabPages[static_cast<std::size_t>(pageCourante)] || indexX < 0 || indexX >= 128 || indexY < 0 ||
        indexY >= 128) {
        return false;
    }
    const Tpage& page = *tabPages[static_cast<std::size_t>(pageCourante)];
    const TVecteur& x = page.ValeurVar[static_cast<std::size_t>(indexX)];
    const TVecteur& y = page.ValeurVar[static_cast<std::size_t>(indexY)];
    const int lignes = std::min({page.nmes(), static_cast<int>(x.size()), static_cast<int>(y.size())});
    if (debut < 0 || fin >= lignes || fin - debut + 1 < NParam) {
        return false;
    }
    // Evalue writes valeurYth by index, so it must be sized before the first evaluation.
    valeurYth.assign(static_cast<std::size_t>(fin - debut + 1), 0.0);
    NParam = 2;

    Tevaluation e;
    for (int i = debut; i <= fin; ++i) {
        e.SY2 += y[static_cast<std::size_t>(i)] * y[static_cast<std::size_t>(i)];
    }
    e.prevSS = 2 * e.SY2;
    Evalue(x, y, e);
    if (e.erreur) {
        return false;
    }
    for (passes = 1; passes <= nbrePassesMax; ++passes) {
        // The reference stays fixed during the halvings below, so each shortened step is compared
        // with the start of the pass.
        e.prevSS = e.SS;
        std::array<double, 2> pas{};
        if (!Pas(e.normale, e.gradient, NParam, pas)) {
            return false;
        }
        for (int j = 0; j < NParam; ++j) {
            valeurParamE[static_cast<std::size_t>(j)] += pas[static_cast<std::size_t>(j)];
        }
        Evalue(x, y, e);
        double f = 1;
        // The full step is already applied, so parts are taken back: subtracting 1/2, then 1/4,
        // leaves 1/2, then 1/4 of the step. A step that leaves the logarithm's domain is shortened
        // the same way.
        for (int division = 0; (e.pire || e.erreur) && division < nbreDivisionsMax; ++division) {
            f /= 2;
            for (int j = 0; j < NParam; ++j) {
                valeurParamE[static_cast<std::size_t>(j)] -= f * pas[static_cast<std::size_t>(j)];
            }
            Evalue(x, y, e);
        }
        // A step that no halving improves means the minimum is already reached.
        if (!e.erreur && e.pire && (e.converge || passes == 1)) {
            Evalue(x, y, e);
            e.pire = false;
            e.converge = true;
        }
        if (e.erreur || e.pire) {
            return false;
        }
        if (e.converge) {
            break;
        }
    }
    // The loop counter ends at 34 when the passes run out.
    passes = std::min(passes, nbrePassesMax);

    // Xl, Yl and Yder are written only from here on, so the early returns above leave the old
    // curve; running out of passes still samples it but returns false.
    const auto xd = x[static_cast<std::size_t>(debut)];
    const auto xm = x[static_cast<std::size_t>((debut + fin) / 2)];
    const auto xf = x[static_cast<std::size_t>(fin)];
    for (int d = 0; d <= 20; ++d) {
        // Index 20 joins the halves at the middle row, not at the middle abscissa. Samples lie
        // between fitted rows, where Evalue has found the logarithm defined.
        Xl[static_cast<std::size_t>(d)] = xd + d * (xm - xd) / 20;
        Xl[static_cast<std::size_t>(20 + d)] = xm + d * (xf - xm) / 20;
    }
    for (int k = 0; k <= 40; ++k) {
        Yl[static_cast<std::size_t>(k)] = Valeur(Xl[static_cast<std::size_t>(k)]);
        Yder[static_cast<std::size_t>(k)] = Pente(Xl[static_cast<std::size_t>(k)]);
    }
    return e.converge;
}

// tY and tX are cleared before y and x are read, so they must be different vectors from the
// inputs.
bool CubiqueLocale(const TVecteur& y, const TVecteur& x, int b, TVecteur& tY, TVecteur& tX, double& ve,
                   double& phe, double pente)
{
    tY.assign(nbreEchantillons, 0.0);
    tX.assign(nbreEchantillons, 0.0);
    const int n = static_cast<int>(std::min(x.size(), y.size()));
    if (b - 2 < 0 || b + 2 >= n || pente == 0 || !std::isfinite(pente) || !std::isfinite(ve) ||
        !std::isfinite(phe)) {
        return false;
    }
    for (int r = b - 2; r <= b + 2; ++r) {
        if (!std::isfinite(x[static_cast<std::size_t>(r)]) ||
            !std::isfinite(y[static_cast<std::size_t>(r)])) {
            return false;
        }
    }
    // Least-squares normal equations for four coefficients over five rows, indexed from 1, with
    // the right-hand side in column 5. Their sums need powers of the ordinate up to 6.
    TmatriceSysteme m{};
    for (int r = b - 2; r <= b + 2; ++r) {
        const double t = y[static_cast<std::size_t>(r)];
        const double v = x[static_cast<std::size_t>(r)];
        std::array<double, 7> puissance{1};
        for (int k = 1; k < 7; ++k) {
            puissance[static_cast<std::size_t>(k)] = puissance[static_cast<std::size_t>(k - 1)] * t;
        }
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) {
                m[i + 1][j + 1] += puissance[static_cast<std::size_t>(i + j)];
            }
            m[i + 1][5] += v * puissance[static_cast<std::size_t>(i)];
        }
    }
    std::array<double, 4> a{};
    try {
        ResoudSysteme(m, 4, a);
    } catch (const EsystemeLineaireError&) {
        // The search below cannot converge on these coefficients.
        a = {0, std::numeric_limits<double>::quiet_NaN(), 0, 0};
    }
    auto cubique = [&a](double t) { return a[0] + t * (a[1] + t * (a[2] + t * a[3])); };
    auto derivee = [&a](double t) { return a[1] + 2 * a[2] * t + 3 * a[3] * t * t; };

    const double y0 = y[static_cast<std::size_t>(b - 2)];
    const double yb = y[static_cast<std::size_t>(b)];
    const double y2 = y[static_cast<std::size_t>(b + 2)];
    for (int i = 0; i <= 20; ++i) {
        tY[static_cast<std::size_t>(i)] = y0 + (yb - y0) * i / 20;
        tY[static_cast<std::size_t>(20 + i)] = yb + (y2 - yb) * i / 20;
    }
    // After a failed solve the NaN coefficient makes every tX value NaN. Comparisons with NaN are
    // false, so the search runs on to iteration 12 and returns false.
    for (int k = 0; k <= 40; ++k) {
        tX[static_cast<std::size_t>(k)] = cubique(tY[static_cast<std::size_t>(k)]);
    }
    // A cubic that turns back over the rows would give two abscissas for one pH.
    const double d0 = derivee(tY[0]);
    for (int k = 1; k <= 40; ++k) {
        const double d = derivee(tY[static_cast<std::size_t>(k)]);
        // A slight reversal is tolerated: with d0 = 0.8, an opposite slope is accepted up to
        // 0.025.
        if (d * d0 < 0 && std::abs(d) > std::abs(d0) / 32) {
            return false;
        }
    }

    // Zero where the cubic meets the line through (ve, phe) of slope pente; the division is why a
    // zero slope is refused at the top.
    auto F = [&](double t) { return cubique(t) - ve - (t - phe) / pente; };
    auto Fp = [&](double t) { return a[1] - 1 / pente + 2 * a[2] * t + 3 * a[3] * t * t; };
    double t = phe;
    // Compared with the square of F: phe = 7 gives 7e-8, so an abscissa gap of about 2.6e-4 is
    // accepted.
    const double tolerance = std::max(std::abs(phe) * 1e-8, 1e-15);
    double s = F(t) / Fp(t);
    bool converge = false;
    for (int iteration = 1; iteration <= 12; ++iteration) {
        const double avant = F(t) * F(t);
        t -= s;
        if (F(t) * F(t) > avant) {
            // Taking back 1/3, 1/9 and so on leaves 2/3, then 5/9 of the step, never less than
            // half.
            double r = 1;
            for (int k = 0; k < 5 && F(t) * F(t) > avant; ++k) {
                r /= 3;
                t += r * s;
            }
        }
        const double f = F(t);
        s = f / Fp(t);
        converge = f * f <= tolerance;
        const bool pire = f * f > avant && !converge;
        // Iteration 12 fails even if it has just met the tolerance.
        if (pire || iteration == 12) {
            return false;
        }
        if (converge) {
            break;
        }
    }
    if (!converge) {
        return false;
    }
    // For phe = 8 the margin is 0.4: t = 8.3 is adopted, while t = 8.5 leaves phe at 8.
    if (std::abs(phe - t) < phe / 20) {
        phe = t;
    }
    // Computed from the final phe, so the point lies on the cubic whether or not phe moved.
    ve = cubique(phe);
    return true;
}
