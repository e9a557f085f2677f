#include "util/maths_lineaire.h"

#include "util/erreurs.h"
#include "util/nan.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace {

[[noreturn]] void erreurSysteme()
{
    throw EsystemeLineaireError(QStringLiteral("Linear system solution error"));
}

} // namespace

void ResoudSysteme(TmatriceSysteme m, int n, std::span<double> solution)
{
    if (n < 1 || n > TmatriceSysteme::dernier || solution.size() < static_cast<std::size_t>(n)) {
        erreurSysteme();
    }
    const int droite = n + 1;
    for (int k = 1; k <= n; ++k) {
        // The pivot is the largest entry of the column: a row that merely beats row k's own
        // entry can still be tiny beside another, and dividing by it ruins the solution.
        int p = k;
        for (int b = k + 1; b <= n; ++b) {
            if (std::fabs(m[b][k]) > std::fabs(m[p][k])) {
                p = b;
            }
        }
        if (std::fabs(m[p][k]) <= 1e-100) {
            erreurSysteme();
        }
        if (p != k) {
            for (int j = k; j <= droite; ++j) {
                std::swap(m[p][j], m[k][j]);
            }
        }
        for (int i = k + 1; i <= n; ++i) {
            const double f = m[i][k] / m[k][k];
            for (int j = k + 1; j <= droite; ++j) {
                m[i][j] -= f * m[k][j];
            }
            m[i][k] = 0;
        }
    }
    for (int i = n; i >= 1; --i) {
        double somme = m[i][droite];
        for (int j = i + 1; j <= n; ++j) {
            somme -= m[i][j] * solution[static_cast<std::size_t>(j - 1)];
        }
        solution[static_cast<std::size_t>(i - 1)] = somme / m[i][i];
    }
}

void SommeComplexe(const Tcomplexe& a, const Tcomplexe& b, Tcomplexe& r)
{
    r = {a.re + b.re, a.im + b.im};
}

void DifferenceComplexe(const Tcomplexe& a, const Tcomplexe& b, Tcomplexe& r)
{
    r = {a.re - b.re, a.im - b.im};
}

void ProduitComplexe(const Tcomplexe& a, const Tcomplexe& b, Tcomplexe& r)
{
    r = {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

void QuotientComplexe(const Tcomplexe& a, const Tcomplexe& b, Tcomplexe& r)
{
    const double d = b.re * b.re + b.im * b.im;
    if (std::isnormal(d)) {
        const Tcomplexe z{(a.re * b.re + a.im * b.im) / d, (b.re * a.im - b.im * a.re) / d};
        if (std::isfinite(z.re) && std::isfinite(z.im)) {
            r = z;
            return;
        }
    }
    if (b.re == 0 && b.im == 0) {
        r = complexeNaN;
        return;
    }
    // |b|² overflows past 1e154 and underflows below 1e-154, and the products of the parts past
    // 1e308, where the quotient itself is an ordinary number: scaled by the larger part of b.
    if (std::abs(b.re) >= std::abs(b.im)) {
        const double q = b.im / b.re;
        const double e = b.re + b.im * q;
        r = {(a.re + a.im * q) / e, (a.im - a.re * q) / e};
    } else {
        const double q = b.re / b.im;
        const double e = b.re * q + b.im;
        r = {(a.re * q + a.im) / e, (a.im * q - a.re) / e};
    }
}

double ModuleComplexe(const Tcomplexe& z)
{
    return std::hypot(z.re, z.im);
}

double ArgumentComplexe(const Tcomplexe& z)
{
    if (std::isnan(z.re) || std::isnan(z.im)) {
        return NaN;
    }
    if (z.re == 0) {
        if (z.im == 0) {
            return NaN;
        }
        return z.im < 0 ? -std::numbers::pi / 2 : std::numbers::pi / 2;
    }
    double c = std::atan(z.im / z.re);
    if (z.re < 0) {
        c += z.im < 0 ? -std::numbers::pi : std::numbers::pi;
    }
    return c;
}

void ComplexePolaire(Tcomplexe& r, double module, double argument)
{
    r = {module * std::cos(argument), module * std::sin(argument)};
}

void RacineComplexe(const Tcomplexe& z, Tcomplexe& r)
{
    // Zero has no argument but has a root.
    if (z.re == 0 && z.im == 0) {
        r = {0, 0};
        return;
    }
    ComplexePolaire(r, std::sqrt(ModuleComplexe(z)), ArgumentComplexe(z) / 2);
}

void PuissanceComplexe(const Tcomplexe& z, const Tcomplexe& n, Tcomplexe& r)
{
    int k = 0;
    if (n.im != 0 || !NombreEntier(n.re, k)) {
        throw EComplexe(QStringLiteral("Non-integer power"));
    }
    // Zero has no argument: its powers lie on the real axis (0, 1 or infinite).
    const double argument = (z.re == 0 && z.im == 0) ? 0.0 : k * ArgumentComplexe(z);
    ComplexePolaire(r, PuissanceEntiere(ModuleComplexe(z), k), argument);
}

void ExpComplexe(const Tcomplexe& z, Tcomplexe& r)
{
    const double e = std::exp(z.re);
    r = {e * std::cos(z.im), e * std::sin(z.im)};
}
