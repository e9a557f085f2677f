#include "util/maths_vecteur.h"
#include "util/nan.h"
#include "util/pages_larges.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <limits>
#include <numbers>
#include <utility>

bool angleEnDegre = false;
int nbrePointsDerivee = 5;
int degreDerivee = 2;
bool deriveeAuxBords = true;
int ordreLissage = 2;
double tolerancePeigne = 1.0;

namespace {

// Room for `capacite` values in v, its values kept; when the room is fresh and long, laid on huge
// pages and, up to n values, mapped in one call rather than one fault at a time.
void ReserveEtPrepare(TVecteur& v, std::size_t capacite, std::size_t n)
{
    if (capacite <= v.capacity())
        return;
    v.reserve(capacite);
    if (n * sizeof(double) < octetsPagesLarges || n <= v.size())
        return;
    // Only the room past the values kept is still untouched.
    auto* const debut = reinterpret_cast<char*>(v.data() + v.size());
    ConseillePagesLarges(debut, (v.capacity() - v.size()) * sizeof(double));
    PrepareEcritureLongue(debut, (n - v.size()) * sizeof(double));
}

double puissanceNaturelle(double x, unsigned long long n)
{
    if (n == 0) {
        return 1.0;
    }
    double y = puissanceNaturelle(x, n / 2);
    y *= y;
    if (n % 2 != 0) {
        y *= x;
    }
    return y;
}

// Extremes of p[debut..fin] when every value there is valid (else false, nothing done): a noisy
// column missed the branch of the row-by-row search at every new extreme. Four lanes, each
// waiting only on itself, find the same values; only a zero may differ in its sign, and row by
// row the first zero met stands, no later one being strictly beyond it.
bool MinMaxToutesValides(const double* p, int debut, int fin, double& max, double& min)
{
    // A value times zero is zero unless it is infinite or not a number: the sums of those tell
    // whether every value was valid, in the same pass.
    double z0 = 0, z1 = 0, z2 = 0, z3 = 0;
    double h0 = p[debut], h1 = h0, h2 = h0, h3 = h0;
    double b0 = h0, b1 = h0, b2 = h0, b3 = h0;
    int j = debut;
    for (; j + 4 <= fin + 1; j += 4) {
        const double x0 = p[j], x1 = p[j + 1], x2 = p[j + 2], x3 = p[j + 3];
        z0 += x0 * 0.0;
        z1 += x1 * 0.0;
        z2 += x2 * 0.0;
        z3 += x3 * 0.0;
        h0 = x0 > h0 ? x0 : h0;
        h1 = x1 > h1 ? x1 : h1;
        h2 = x2 > h2 ? x2 : h2;
        h3 = x3 > h3 ? x3 : h3;
        b0 = x0 < b0 ? x0 : b0;
        b1 = x1 < b1 ? x1 : b1;
        b2 = x2 < b2 ? x2 : b2;
        b3 = x3 < b3 ? x3 : b3;
    }
    for (; j <= fin; ++j) {
        z0 += p[j] * 0.0;
        h0 = p[j] > h0 ? p[j] : h0;
        b0 = p[j] < b0 ? p[j] : b0;
    }
    if (!((z0 + z1) + (z2 + z3) == 0))
        return false;
    h0 = h1 > h0 ? h1 : h0;
    h2 = h3 > h2 ? h3 : h2;
    b0 = b1 < b0 ? b1 : b0;
    b2 = b3 < b2 ? b3 : b2;
    max = h2 > h0 ? h2 : h0;
    min = b2 < b0 ? b2 : b0;
    if (max == 0 || min == 0) {
        int z = debut;
        while (p[z] != 0)
            ++z;
        if (max == 0)
            max = p[z];
        if (min == 0)
            min = p[z];
    }
    return true;
}

} // namespace

void MinMaxVecteur(const TVecteur& v, double& max, double& min, int debut, int fin)
{
    const int taille = static_cast<int>(std::min<std::size_t>(v.size(), INT_MAX));
    debut = std::max(debut, 0);
    fin = std::min(fin, taille - 1);
    if (debut > fin) {
        max = NaN;
        min = NaN;
        return;
    }
    int i = debut;
    while (i < fin && NombreInvalide(v[i])) {
        ++i;
    }
    if (MinMaxToutesValides(v.data(), i, fin, max, min))
        return;
    max = v[i];
    min = v[i];
    for (int j = i + 1; j <= fin; ++j) {
        const double x = v[j];
        if (NombreInvalide(x)) {
            continue;
        }
        if (x > max) {
            max = x;
        } else if (x < min) {
            min = x;
        }
    }
}

void MinMaxTableau(std::span<const double> valeurs, int nbre, double& min, double& max)
{
    min = 0;
    max = 0;
    const std::size_t n = std::min<std::size_t>(valeurs.size(), static_cast<std::size_t>(std::max(nbre, 0)));
    bool trouve = false;
    for (std::size_t i = 0; i < n; ++i) {
        const double x = valeurs[i];
        if (std::isnan(x)) {
            continue;
        }
        if (!trouve) {
            min = x;
            max = x;
            trouve = true;
        } else if (x > max) {
            max = x;
        } else if (x < min) {
            min = x;
        }
    }
}

void CopieVecteur(TVecteur& dest, const TVecteur& source)
{
    if (source.size() > dest.capacity() && source.size() * sizeof(double) >= octetsPagesLarges) {
        TVecteur copie;
        ReserveVecteur(copie, source.size());
        copie.assign(source.begin(), source.end());
        dest.swap(copie);
        return;
    }
    dest = source;
}

void RecopieVecteur(TVecteur& dest, const TVecteur& source)
{
    if (dest.size() < source.size()) {
        dest.resize(source.size());
    }
    std::copy(source.begin(), source.end(), dest.begin());
}

void AgranditVecteur(TVecteur& v, int n)
{
    AgranditVecteur(v, n, 0.0);
}

void AgranditVecteur(TVecteur& v, int n, double valeur)
{
    if (n > 0 && v.size() < static_cast<std::size_t>(n)) {
        // Grown again and again, a vector keeps a share of room ahead.
        const auto taille = static_cast<std::size_t>(n);
        if (taille > v.capacity())
            ReserveEtPrepare(v, std::max(taille, v.capacity() + v.capacity() / 2), taille);
        v.resize(static_cast<std::size_t>(n), valeur);
    }
}

void DimensionneVecteur(TVecteur& v, std::size_t n, double valeur)
{
    if (v.size() >= n)
        return;
    ReserveVecteur(v, n);
    v.resize(n, valeur);
}

void ReserveVecteur(TVecteur& v, std::size_t n)
{
    ReserveEtPrepare(v, n, n);
}

void EchangeVecteurs(TVecteur& a, TVecteur& b)
{
    a.swap(b);
}

void EchangeReels(double& a, double& b)
{
    std::swap(a, b);
}

void EchangeEntiers(int& a, int& b)
{
    std::swap(a, b);
}

void OrdonneEntiers(int& a, int& b)
{
    if (b < a) {
        std::swap(a, b);
    }
}

void OrdonneReels(double& a, double& b)
{
    if (NombreValide(a) && NombreValide(b) && a > b) {
        std::swap(a, b);
    }
}

double PuissanceEntiere(double x, int n)
{
    // The magnitude is taken in 64 bits so that the most negative int has an opposite.
    const long long m = n;
    if (m < 0) {
        return 1.0 / puissanceNaturelle(x, static_cast<unsigned long long>(-m));
    }
    return puissanceNaturelle(x, static_cast<unsigned long long>(m));
}

double Puissance10(int n)
{
    return PuissanceEntiere(10.0, n);
}

int PuissanceDeuxInf(int n)
{
    if (n < 1) {
        return 0;
    }
    return static_cast<int>(std::bit_floor(static_cast<unsigned>(n)));
}

int PuissanceDeuxSup(int n)
{
    constexpr int plusGrande = 1 << 30;
    if (n <= 1) {
        return 1;
    }
    if (n >= plusGrande) {
        return plusGrande;
    }
    return static_cast<int>(std::bit_ceil(static_cast<unsigned>(n)));
}

bool NombreEntier(double x, int& n)
{
    const double arrondi = std::nearbyint(x);
    if (!(arrondi >= static_cast<double>(INT_MIN) && arrondi <= static_cast<double>(INT_MAX))) {
        n = 0;
        return false;
    }
    n = static_cast<int>(arrondi);
    return std::fabs(x - arrondi) < 1e-6;
}

void AngleEnRadian(double& x)
{
    if (angleEnDegre) {
        x *= 0.017453292519943295;
    }
}

double RadianEnAngle(double x)
{
    return angleEnDegre ? x * 57.29577951308232 : x;
}

double ArcTan2Angle(double y, double x)
{
    // A missing ordinate stays missing rather than reading as a point above the origin.
    if (std::isnan(y)) {
        return NaN;
    }
    if (x == 0) {
        return RadianEnAngle(y < 0 ? -std::numbers::pi / 2 : std::numbers::pi / 2);
    }
    return RadianEnAngle(std::atan2(y, x));
}

void PhaseContinueAngle(const double* x, double* phase, int n)
{
    const double tour = angleEnDegre ? 360.0 : 2 * std::numbers::pi;
    double precedent = NaN;
    for (int i = 0; i < n; ++i) {
        double v = x[i];
        if (std::isfinite(v) && std::isfinite(precedent)) {
            const double k = std::nearbyint((v - precedent) / tour);
            if (std::isfinite(k))
                v -= tour * k;
        }
        phase[i] = v;
        if (std::isfinite(v))
            precedent = v;
    }
}
