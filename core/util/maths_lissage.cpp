/*
 * Smooths, resamples and fits curves to sampled columns, and finds one period of a signal. Row
 * counts from the caller are first cut to what the input vectors hold, and NaN stands for a
 * missing value. The smoothing, linear resampling and Akima functions write straight into the
 * caller's vectors, which grow but never shrink; the oversampling and B-spline functions build
 * local columns and move them out at the end. For Akima, knot slopes are computed first, then
 * turned into one cubic per interval, then evaluated in a single forward sweep.
 */
#include "util/maths_lissage.h"
#include "util/nan.h"
#include "util/travail_long.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// A negative count becomes 0. The comparison is made in 64 bits so that a large vector size is not
// truncated before the clamp.
int lignesLisibles(int nbre, std::size_t taille)
{
    return static_cast<int>(std::clamp<long long>(nbre, 0, static_cast<long long>(taille)));
}

// Rows already present keep their old values, even those the caller will not fill.
void agranditA(TVecteur& v, std::size_t taille)
{
    if (v.size() < taille)
        v.resize(taille, NaN);
}

// sinc(u).sinc(u/6) sampled every 1/facteur of an input step, for offsets 0..208.
std::array<double, 209> noyauSinc(int facteur)
{
    std::array<double, 209> w{};
    // The formula below would give 0/0 at the centre; 1 is its limit.
    w[0] = 1;
    for (std::size_t k = 1; k < w.size(); ++k) {
        const double u = static_cast<double>(k) * std::numbers::pi / facteur;
        // At non-zero multiples of facteur the first sine vanishes (up to rounding), so an output
        // point falling on an input point takes practically nothing from the neighbouring ones.
        w[k] = std::sin(u) * std::sin(u / 6) * 6 / (u * u);
    }
    return w;
}

// Values of the B-spline basis functions of order k that are not zero at u, for the knot
// span q (knots[q] <= u < knots[q+1]): N[s] belongs to control point q - k + 1 + s.
void baseBSpline(const std::vector<double>& noeuds, int q, int k, double u, double* N)
{
    // Indices 1..k-1 are used, so k must not exceed 8; N needs room for k values.
    double gauche[8];
    double droite[8];
    N[0] = 1;
    for (int r = 1; r < k; ++r) {
        gauche[r] = u - noeuds[q + 1 - r];
        droite[r] = noeuds[q + r] - u;
        double reste = 0;
        for (int s = 0; s < r; ++s) {
            // Length of the knot interval shared by the two functions being blended; where
            // repeated knots make it zero, the term counts as 0.
            const double ecart = droite[s + 1] + gauche[r - s];
            const double terme = ecart != 0 ? N[s] / ecart : 0;
            N[s] = reste + droite[s + 1] * terme;
            reste = gauche[r - s] * terme;
        }
        N[r] = reste;
    }
}

// The cubic of one interval of a Hermite spline, in powers of X - xn[i].
struct Cubique {
    double c0, c1, c2, c3;
    double valeur(double t) const { return c0 + t * (c1 + t * (c2 + t * c3)); }
};

// Hermite cubics through the knots with the given derivatives there.
std::vector<Cubique> BuildHermiteSpline(const TVecteur& xn, const TVecteur& yn, const std::vector<double>& D,
                                        int n)
{
    std::vector<Cubique> cubiques(std::max(n - 1, 0));
    for (int i = 0; i + 1 < n; ++i) {
        const double h = xn[i + 1] - xn[i];
        const double dy = yn[i + 1] - yn[i];
        // c2 and c3 are chosen so that value and slope also match at the right-hand knot. With h =
        // 1, dy = 1 and both slopes 0 they are 3 and -2, and 3t² - 2t³ reaches 1 with slope 0 at t
        // = 1.
        cubiques[i] = {yn[i], D[i], (3 * dy - 2 * D[i] * h - D[i + 1] * h) / (h * h),
                       (-2 * dy + D[i] * h + D[i + 1] * h) / (h * h * h)};
    }
    return cubiques;
}

// Knot derivatives after Akima (weighted by the change of the neighbouring slopes), the
// two knots of each end taking the slopes of the parabola through the three end knots.
std::vector<Cubique> BuildAkimaSpline(const TVecteur& xn, const TVecteur& yn, int n)
{
    std::vector<double> s(n - 1);
    for (int i = 0; i + 1 < n; ++i)
        s[i] = (yn[i + 1] - yn[i]) / (xn[i + 1] - xn[i]);
    std::vector<double> w(n - 1, 0.0);
    for (int i = 1; i + 1 < n; ++i)
        w[i] = std::fabs(s[i] - s[i - 1]);
    std::vector<double> D(n);
    for (int j = 2; j <= n - 3; ++j) {
        // Each side's slope is weighted by the change of slope on the opposite side, so the
        // straighter side wins: slopes 0, 0, 1, 3 around knot 2 give weights 2 and 0, hence a
        // derivative of 0. When both changes are zero, the interval lengths serve as weights
        // instead.
        const double poids = w[j + 1] + w[j - 1];
        if (poids != 0)
            D[j] = (w[j + 1] * s[j - 1] + w[j - 1] * s[j]) / poids;
        else
            D[j] = ((xn[j + 1] - xn[j]) * s[j - 1] + (xn[j] - xn[j - 1]) * s[j]) / (xn[j + 1] - xn[j - 1]);
    }
    for (int j : {0, 1})
        D[j] = PenteParaboleTroisPoints(xn[j], xn[0], xn[1], xn[2], yn[0], yn[1], yn[2]);
    for (int j : {n - 2, n - 1})
        D[j] =
            PenteParaboleTroisPoints(xn[j], xn[n - 3], xn[n - 2], xn[n - 1], yn[n - 3], yn[n - 2], yn[n - 1]);
    return BuildHermiteSpline(xn, yn, D, n);
}

} // namespace

void LissageExponentiel(const TVecteur& y, TVecteur& ys, int ordre, int nbre)
{
    nbre = lignesLisibles(nbre, y.size());
    agranditA(ys, y.size());
    if (nbre == 0)
        return;
    // Share of the previous result kept at each row: about 0.37 for ordre 1 and 0.90 for ordre 10.
    const double alpha = std::exp(-1.0 / std::clamp(ordre, 1, 32));
    ys[0] = y[0];
    for (int i = 1; i < nbre; ++i)
        ys[i] = (1 - alpha) * y[i] + alpha * ys[i - 1];
}

void MoyenneGlissanteCentree(const TVecteur& y, TVecteur& ys, int demiLargeur, int nbre)
{
    // A window reads rows before i, which would already be averaged if source and result were one
    // vector; hence the copy.
    if (&ys == &y) {
        const TVecteur source = y;
        MoyenneGlissanteCentree(source, ys, demiLargeur, nbre);
        return;
    }
    nbre = lignesLisibles(nbre, y.size());
    agranditA(ys, y.size());
    const int r = std::clamp(demiLargeur, 1, 32);
    // Each window is summed afresh (65 rows at most): a running sum would carry a missing
    // value, or the rounding of one huge value, to every later row of the column. The rows owe
    // nothing to one another: a long column is shared out among a few threads.
    const double* const entree = y.data();
    double* const sortie = ys.data();
    ParTranches(nbre, [entree, sortie, r, nbre](int premier, int apres) {
        for (int i = premier; i < apres; ++i) {
            // The divisor below follows the cut window: with r = 2, row 0 averages rows 0..2 and
            // divides by 3.
            const int bas = std::max(i - r, 0);
            const int haut = std::min(i + r, nbre - 1);
            double somme = 0;
            for (int k = bas; k <= haut; ++k)
                somme += entree[k];
            sortie[i] = somme / (haut - bas + 1);
        }
    });
}

void SurechantillonneSinc(const TVecteur& x, const TVecteur& y, int facteur, int& nbre, TVecteur& xs,
                          TVecteur& ys)
{
    if (nbre < 15 || nbre > lignesLisibles(nbre, std::min(x.size(), y.size()))) {
        xs = x;
        ys = y;
        return;
    }
    constexpr int maxPoints = 4096;
    int a = std::clamp(facteur, 2, 15);
    // With 500 points and a factor of 15, the factor falls to 8, giving 4000 points. Above 2048
    // points even a factor of 2 is too much and the copies are returned.
    while (static_cast<long long>(a) * nbre > maxPoints && a > 2)
        --a;
    if (static_cast<long long>(a) * nbre > maxPoints) {
        xs = x;
        ys = y;
        return;
    }
    const std::array<double, 209> w = noyauSinc(a);
    const int total = a * nbre;
    TVecteur sx(x);
    TVecteur sy(y);
    sx.resize(total + 1, NaN);
    sy.resize(total + 1, NaN);
    // Output a * k falls on input k, so the last a - 1 points lie beyond the last input abscissa.
    const double pas = (x[nbre - 1] - x[0]) / ((nbre - 1.0) * a);
    for (int i = 0; i < total; ++i) {
        sx[i] = x[0] + i * pas;
        // Thirteen input points centred on the nearest one, shifted inwards near the ends. The
        // largest offset is then 13a - 1, or 194 for a = 15, which stays within the 209 weights.
        int f = static_cast<int>(std::nearbyint(static_cast<double>(i) / a)) - 6;
        f = std::max(f, 0);
        if (f + 12 >= nbre)
            f = std::max(nbre - 13, 0);
        const int dernier = std::min(f + 12, nbre - 1);
        double somme = 0;
        double poids = 0;
        for (int k = f; k <= dernier; ++k) {
            const double wk = w[std::abs(a * k - i)];
            somme += y[k] * wk;
            poids += wk;
        }
        // Dividing by the sum of the weights keeps a constant column constant.
        sy[i] = somme / poids;
    }
    xs = std::move(sx);
    ys = std::move(sy);
    nbre = total;
}

// xr and yr must be distinct from x and y, which are still read after the first rows are written.
double ReechantillonneLineaire(const TVecteur& x, const TVecteur& y, int debut, int fin, int nbre,
                               TVecteur& xr, TVecteur& yr)
{
    const int lignes = lignesLisibles(std::numeric_limits<int>::max(), std::min(x.size(), y.size()));
    if (nbre < 2 || debut < 0 || fin <= debut || fin >= lignes)
        return NaN;
    agranditA(xr, nbre + 1);
    agranditA(yr, nbre + 1);
    const double pas = (x[fin] - x[debut]) / (nbre - 1);
    xr[0] = x[debut];
    yr[0] = y[debut];
    int i = debut;
    for (int j = 1; j <= nbre - 2; ++j) {
        const double xj = x[debut] + j * pas;
        // i only moves forward, which relies on x increasing, and stops at fin - 1 so that i + 1
        // remains a row of the range.
        while (i + 1 < fin && xj > x[i + 1])
            ++i;
        xr[j] = xj;
        yr[j] = y[i] + (xj - x[i]) * (y[i + 1] - y[i]) / (x[i + 1] - x[i]);
    }
    xr[nbre - 1] = x[fin];
    yr[nbre - 1] = y[fin];
    xr[nbre] = x[fin] + pas;
    // Prolongs the last input segment: for x = 0, 1, 2, y = 0, 1, 4 and nbre = 5, the step is 0.5
    // and the extra point is (2.5, 5.5).
    yr[nbre] = y[fin] + pas * (y[fin - 1] - y[fin]) / (x[fin - 1] - x[fin]);
    return x[fin] + pas;
}

void CourbeBSpline(const TVecteur& x, const TVecteur& y, int ordre, int& nbre, TVecteur& xs, TVecteur& ys)
{
    const int k = std::clamp(ordre, 3, 7);
    constexpr int maxPointsControle = 512;
    if (!(k < nbre && nbre < maxPointsControle) ||
        nbre > lignesLisibles(nbre, std::min(x.size(), y.size()))) {
        xs = x;
        ys = y;
        return;
    }
    constexpr int dernierPoint = 1024;
    // Uniform clamped knots: k zeros, then 1, 2, ..., then k times the last span's end.
    const int fin = nbre - k + 1;
    // Five points at order 3 give the knots 0 0 0 1 2 3 3 3.
    std::vector<double> noeuds(nbre + k);
    for (int q = 0; q < nbre + k; ++q)
        noeuds[q] = std::clamp(q + 1 - k, 0, fin);
    TVecteur sx(dernierPoint + 1);
    TVecteur sy(dernierPoint + 1);
    sx[0] = x[0];
    sy[0] = y[0];
    // The last point is copied because u = fin lies outside every half-open knot span.
    sx[dernierPoint] = x[nbre - 1];
    sy[dernierPoint] = y[nbre - 1];
    int q = k - 1;
    double N[8];
    for (int s = 1; s < dernierPoint; ++s) {
        const double u = static_cast<double>(s) * fin / dernierPoint;
        while (q < nbre - 1 && u >= noeuds[q + 1])
            ++q;
        baseBSpline(noeuds, q, k, u, N);
        double px = 0;
        double py = 0;
        for (int t = 0; t < k; ++t) {
            px += N[t] * x[q - k + 1 + t];
            py += N[t] * y[q - k + 1 + t];
        }
        sx[s] = px;
        sy[s] = py;
    }
    xs = std::move(sx);
    ys = std::move(sy);
    nbre = dernierPoint + 1;
}

// The three abscissae must differ, since their differences are divisors. Through (0, 0), (1, 1)
// and (3, 9), A = 1 and B = 0, so the slope at 3 is 6.
double PenteParaboleTroisPoints(double t, double x0, double x1, double x2, double y0, double y1, double y2)
{
    const double X1 = x1 - x0;
    const double X2 = x2 - x0;
    const double A = (y2 - y0 - (X2 / X1) * (y1 - y0)) / (X2 * X2 - X1 * X2);
    const double B = (y1 - y0 - A * X1 * X1) / X1;
    return 2 * A * (t - x0) + B;
}

void InterpoleAkima(const TVecteur& x, int nbre, const TVecteur& xn, const TVecteur& yn, int nbreNoeuds,
                    TVecteur& y)
{
    const int n = lignesLisibles(nbreNoeuds, std::min(xn.size(), yn.size()));
    // The two outer intervals of each end are left out of the evaluation, so fewer than five
    // knots leave nothing to interpolate.
    if (n < 5)
        return;
    nbre = lignesLisibles(nbre, x.size());
    agranditA(y, nbre);
    const std::vector<Cubique> cubiques = BuildAkimaSpline(xn, yn, n);
    int i = 0;
    for (; i < nbre && x[i] < xn[2]; ++i)
        y[i] = NaN;
    int j = 2;
    for (; i < nbre; ++i) {
        while (x[i] >= xn[j + 1]) {
            // Interval n - 4 is the last one evaluated, or interval 2 with five knots. As x
            // increases, every later row is outside too.
            if (j >= n - 4) {
                std::fill(y.begin() + i, y.begin() + nbre, NaN);
                return;
            }
            ++j;
        }
        y[i] = cubiques[j].valeur(x[i] - xn[j]);
    }
}

void CherchePeriode(std::span<const double> y, int nbre, int& debut, int& fin)
{
    nbre = lignesLisibles(nbre, y.size());
    if (nbre < 10) {
        debut = 0;
        fin = nbre - 1;
        return;
    }
    double ymin = 0;
    double ymax = 0;
    MinMaxTableau(y, nbre, ymin, ymax);
    const double m = (ymin + ymax) / 2;
    int r = 1;
    // Stops at the first row strictly across the mid level from row 0, or at nbre / 2 if there is
    // none.
    while (r < nbre / 2 && !((y[r] - m) * (y[0] - m) < 0))
        ++r;
    // Positive when row s is strictly on the side of row r, zero on the mid level.
    auto cote = [&](int s) { return (y[s] - m) * (y[r] - m); };
    // Two more crossings bring the signal back to the side of row r. Five rows are skipped after
    // each crossing, so that a wobble within them is not taken for the next one.
    int s = std::min(r + 5, nbre - 1);
    while (s < nbre - 1 && cote(s) >= 0)
        ++s;
    s = std::min(s + 5, nbre - 1);
    while (s < nbre - 1 && !(cote(s) > 0))
        ++s;
    // A twentieth of the range: for values 0 to 20 the tolerance is 1, and a candidate's five
    // squared differences must total less than 5.
    double tolerance = (ymax - ymin) / 20;
    double meilleur = 5 * tolerance * tolerance;
    // Rows near the mid level are compared, five at a time, with those starting at r. The bound
    // keeps j + 4 inside the signal; without a match, s stays at the crossing found above.
    for (int j = s; j <= nbre - 6; ++j) {
        if (!(std::fabs(y[j] - m) < tolerance))
            continue;
        double ecart = 0;
        for (int k = 0; k < 5; ++k)
            ecart += (y[j + k] - y[r + k]) * (y[j + k] - y[r + k]);
        if (ecart < meilleur) {
            s = j;
            meilleur = ecart;
            tolerance = std::sqrt(ecart / 5);
        }
    }
    debut = r;
    // Row s starts the following period, so the chosen one ends just before it.
    fin = s - 1;
}
