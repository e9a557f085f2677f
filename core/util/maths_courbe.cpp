#include "util/maths_courbe.h"
#include "util/nan.h"
#include "util/travail_long.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <type_traits>

namespace {

constexpr int degreMax = 3;

int lignesLisibles(int nbre, const TVecteur& a, const TVecteur& b)
{
    const auto taille = static_cast<long long>(std::min(a.size(), b.size()));
    return static_cast<int>(std::clamp<long long>(nbre, 0, taille));
}

// A polynomial of degree 1 to 3 in abscissae counted from an origin; a failed fit leaves
// every coefficient, and so every derivative, at NaN.
struct Polynome {
    int degre = 2;
    double origine = 0;
    double a[degreMax + 1] = {NaN, NaN, NaN, NaN};

    double derivee(double x) const
    {
        const double u = x - origine;
        switch (degre) {
        case 1:
            return a[1];
        case 2:
            return a[1] + 2 * a[2] * u;
        default:
            return a[1] + u * (2 * a[2] + 3 * a[3] * u);
        }
    }
    double deriveeSeconde(double x) const
    {
        switch (degre) {
        case 1:
            return 0;
        case 2:
            return 2 * a[2];
        default:
            return 2 * a[2] + 6 * a[3] * (x - origine);
        }
    }
    double valeur(double x) const
    {
        const double u = x - origine;
        double v = a[degre];
        for (int k = degre - 1; k >= 0; --k)
            v = v * u + a[k];
        return v;
    }
};

// Power sums of the rows of a window, S_k = sum of u^k and T_k = sum of y.u^k, in abscissae
// u counted from an origin near the window. Raw abscissae would make the normal equations
// hopeless as soon as x is large against the spacing of the rows (a 2^20-row recording).
// Rows with a missing value are counted apart, so that a window holding one can be told.
// The degree is a constant of the type: the sliding derivative solves a system per row, and
// loops of known length unroll into straight code doing the very same operations in the same
// order, so the values keep every bit.
template <int D> class SommesFenetre {
public:
    explicit SommesFenetre(double origine) : origine_(origine) {}

    void ajoute(double x, double y) { cumule(x, y, 1); }
    void retire(double x, double y) { cumule(x, y, -1); }
    int lignes() const { return static_cast<int>(S_[0]); }

    // Solves the normal equations sum_j S_(i+j).a_j = T_i by Gauss elimination, the pivot
    // of column k being the last row whose entry beats row k's own. Failure leaves the
    // polynomial at NaN. The coefficients below `premier` are left at NaN: a derivative
    // needs none of them, and the back substitution finds the others first.
    [[gnu::always_inline]] Polynome resout(int premier = 0) const
    {
        Polynome p;
        p.degre = D;
        p.origine = origine_;
        if (invalides_ != 0 || lignes() <= D)
            return p;
        constexpr int n = D + 1;
        double m[n][n + 1];
#pragma GCC unroll 4
        for (int i = 0; i < n; ++i) {
#pragma GCC unroll 4
            for (int j = 0; j < n; ++j)
                m[i][j] = S_[i + j];
            m[i][n] = T_[i];
        }
#pragma GCC unroll 4
        for (int k = 0; k < n; ++k) {
            int pivot = k;
#pragma GCC unroll 4
            for (int b = k + 1; b < n; ++b)
                if (std::fabs(m[b][k]) > std::fabs(m[k][k]))
                    pivot = b;
            if (!(std::fabs(m[pivot][k]) > 1e-100))
                return p;
            if (pivot != k)
#pragma GCC unroll 5
                for (int j = k; j <= n; ++j)
                    std::swap(m[pivot][j], m[k][j]);
#pragma GCC unroll 4
            for (int i = k + 1; i < n; ++i) {
                const double f = m[i][k] / m[k][k];
#pragma GCC unroll 4
                for (int j = k + 1; j <= n; ++j)
                    m[i][j] -= f * m[k][j];
                m[i][k] = 0;
            }
        }
#pragma GCC unroll 4
        for (int i = n - 1; i >= premier; --i) {
            double s = m[i][n];
#pragma GCC unroll 4
            for (int j = i + 1; j < n; ++j)
                s -= m[i][j] * p.a[j];
            p.a[i] = s / m[i][i];
        }
        return p;
    }

private:
    [[gnu::always_inline]] void cumule(double x, double y, int signe)
    {
        if (!NombreValide(x) || !NombreValide(y)) {
            invalides_ += signe;
            return;
        }
        const double u = x - origine_;
        double puissance = signe;
#pragma GCC unroll 7
        for (int k = 0; k <= 2 * D; ++k) {
            S_[k] += puissance;
            if (k <= D)
                T_[k] += puissance * y;
            puissance *= u;
        }
    }

    double origine_;
    int invalides_ = 0;
    double S_[2 * D + 1] = {};
    double T_[D + 1] = {};
};

// Calls faire with the degree (1 to 3) as a constant.
template <typename Faire> auto AvecDegreFenetre(int degre, Faire faire)
{
    switch (degre) {
    case 1:
        return faire(std::integral_constant<int, 1>{});
    case 2:
        return faire(std::integral_constant<int, 2>{});
    default:
        return faire(std::integral_constant<int, degreMax>{});
    }
}

// The polynomial of degree D fitted to rows debut..fin, in abscissae counted from `origine`.
template <int D>
Polynome ajusteLignes(const TVecteur& x, const TVecteur& y, int debut, int fin, double origine)
{
    SommesFenetre<D> sommes(origine);
    for (int r = debut; r <= fin; ++r)
        sommes.ajoute(x[r], y[r]);
    return sommes.resout();
}

// Fits every row c of the column to the rows c-h..c+h (w = 2h+1), keeping running sums as the
// window slides. The origin of the abscissae moves to the row being fitted every h+1 rows,
// rebuilding the sums of the window: the cost per row stays constant whatever the window and
// no rounding accumulates along the column. Those rebuilds cut the column into stretches that
// owe nothing to one another: a long column is shared out among a few threads by whole
// stretches, each row computed as it would be in one pass, and the events of long work run
// between rounds of stretches.
template <int D>
void deriveeGlissante(const TVecteur& x, const TVecteur& y, int nbre, TVecteur& resultat, int w, bool bords,
                      bool seconde)
{
    const int h = w / 2;
    // The coefficients a derivative reads.
    const int premier = seconde ? 2 : 1;
    auto evalue = [&](const Polynome& p, int ligne) {
        return seconde ? p.deriveeSeconde(x[ligne]) : p.derivee(x[ligne]);
    };
    auto fenetre = [&](int c) {
        SommesFenetre<D> s(x[c]);
        for (int r = c - h; r <= c + h; ++r)
            s.ajoute(x[r], y[r]);
        return s;
    };
    // Stretch k: the rows from h + k(h+1), the first fitted to a window built afresh.
    const int fin = nbre - h;
    const int troncons = fin > h ? (fin - h + h) / (h + 1) : 0; // ceil((fin - h) / (h + 1))
    Polynome dernier;
    const auto calculeTroncons = [&](int premierTroncon, int apres) {
        for (int k = premierTroncon; k < apres; ++k) {
            const int debut = h + k * (h + 1);
            const int bout = std::min(debut + h + 1, fin);
            SommesFenetre<D> sommes = fenetre(debut);
            Polynome p = sommes.resout(premier);
            resultat[debut] = evalue(p, debut);
            for (int c = debut + 1; c < bout; ++c) {
                sommes.ajoute(x[c + h], y[c + h]);
                sommes.retire(x[c - h - 1], y[c - h - 1]);
                p = sommes.resout(premier);
                resultat[c] = evalue(p, c);
            }
            if (k == troncons - 1)
                dernier = p;
        }
    };
    // A round of a million rows takes a few hundredths of a second of one thread, shared among
    // the threads: the events still run often enough, and a long column waits on its slowest
    // thread a few times rather than at every quarter of a million rows.
    constexpr int lignesParTour = 1 << 20;
    ParTours(troncons, std::max(lignesParTour / (h + 1), 1), calculeTroncons);
    if (!bords)
        return;
    const Polynome premiere = fenetre(h).resout(premier);
    for (int r = 0; r < h; ++r)
        resultat[r] = evalue(premiere, r);
    // The rows after the last window take its polynomial.
    for (int r = std::max(nbre - h, h + 1); r < nbre; ++r)
        resultat[r] = evalue(dernier, r);
}

void deriveeGlissante(const TVecteur& x, const TVecteur& y, int nbre, TVecteur& resultat, int degre, int w,
                      bool bords, bool seconde)
{
    AvecDegreFenetre(degre, [&](auto D) { deriveeGlissante<D()>(x, y, nbre, resultat, w, bords, seconde); });
}

void preparesResultat(TVecteur& resultat, int nbre)
{
    if (static_cast<int>(resultat.size()) < nbre)
        resultat.resize(nbre);
    std::fill_n(resultat.begin(), nbre, NaN);
}

// The sliding fit assumes the row in the middle of its window.
int fenetreImpaire(int nbrePoints)
{
    return nbrePoints % 2 == 0 ? nbrePoints + 1 : nbrePoints;
}

// The window b..e (nbrePoints + 1 rows) used at one row; false when the column is too short.
bool fenetrePoint(int index, int nbre, int nbrePoints, int& b, int& e)
{
    int w = nbrePoints;
    while (w >= 4 && w >= nbre)
        w -= 2;
    if (w >= nbre || w < 0)
        return false;
    b = std::max(index - w / 2, 0);
    e = b + w;
    if (e >= nbre) {
        e = nbre - 1;
        b = e - w;
    }
    return true;
}

Polynome polynomePoint(const TVecteur& x, const TVecteur& y, int index, int nbre, int degre, int nbrePoints,
                       bool& possible)
{
    nbre = lignesLisibles(nbre, x, y);
    possible = false;
    int b = 0;
    int e = 0;
    if (index < 0 || index >= nbre || !NombreValide(x[index]) || !NombreValide(y[index]) ||
        !fenetrePoint(index, nbre, nbrePoints, b, e))
        return {};
    possible = true;
    // Rows with a missing value are skipped here, and adding them would only count them apart.
    return AvecDegreFenetre(degre, [&](auto D) {
        SommesFenetre<D()> sommes(x[index]);
        for (int r = b; r <= e; ++r)
            if (NombreValide(x[r]) && NombreValide(y[r]))
                sommes.ajoute(x[r], y[r]);
        return sommes.resout();
    });
}

} // namespace

void DeriveeVecteur(const TVecteur& x, const TVecteur& y, int nbre, TVecteur& derivee, int degre,
                    int nbrePoints)
{
    nbre = lignesLisibles(nbre, x, y);
    preparesResultat(derivee, nbre);
    int w = fenetreImpaire(nbrePoints);
    if (nbre < w) {
        w -= 2;
        while (w > nbre && w > 3)
            w -= 2;
    }
    w = std::max(w, 3);
    if (nbre < w)
        return;
    int d = std::clamp(degre, 1, degreMax);
    if (d == 3 && w < 5)
        d = 2;
    deriveeGlissante(x, y, nbre, derivee, d, w, deriveeAuxBords, false);
}

void DeriveeSecondeVecteur(const TVecteur& x, const TVecteur& y, int nbre, TVecteur& d2, int degre,
                           int nbrePoints)
{
    nbre = lignesLisibles(nbre, x, y);
    preparesResultat(d2, nbre);
    const int w = std::max(fenetreImpaire(nbrePoints), 5);
    if (nbre < w)
        return;
    deriveeGlissante(x, y, nbre, d2, std::clamp(degre, 2, degreMax), w, true, true);
}

double DeriveePoint(const TVecteur& x, const TVecteur& y, int index, int nbre, int degre, int nbrePoints)
{
    bool possible = false;
    const Polynome p = polynomePoint(x, y, index, nbre, std::clamp(degre, 1, degreMax), nbrePoints, possible);
    return possible ? p.derivee(x[index]) : NaN;
}

double DeriveeSecondePoint(const TVecteur& x, const TVecteur& y, int index, int nbre, int degre,
                           int nbrePoints)
{
    bool possible = false;
    const Polynome p = polynomePoint(x, y, index, nbre, std::clamp(degre, 2, degreMax), nbrePoints, possible);
    return possible ? p.deriveeSeconde(x[index]) : NaN;
}

void ParaboleLocale(const TVecteur& x, const TVecteur& y, int nbrePoints, int index, TVecteur& xp,
                    TVecteur& yp, TVecteur& pente)
{
    constexpr int nbreEchantillons = 42;
    xp.assign(nbreEchantillons, NaN);
    yp.assign(nbreEchantillons, NaN);
    pente.assign(nbreEchantillons, NaN);
    const int h = nbrePoints / 2;
    const int nbre = lignesLisibles(std::numeric_limits<int>::max(), x, y);
    if (h < 0 || index - h < 0 || index + h >= nbre)
        return;
    const Polynome p = ajusteLignes<2>(x, y, index - h, index + h, x[index]);
    for (int i = 0; i <= 20; ++i) {
        xp[20 + i] = x[index] + i * (x[index + h] - x[index]) / 20;
        xp[20 - i] = x[index] + i * (x[index - h] - x[index]) / 20;
    }
    for (int i = 0; i <= 40; ++i) {
        yp[i] = p.valeur(xp[i]);
        pente[i] = p.derivee(xp[i]);
    }
}

double PenteParabole(const TVecteur& x, const TVecteur& y, int index, double xt)
{
    const int nbre = lignesLisibles(std::numeric_limits<int>::max(), x, y);
    if (index < 1 || index + 1 >= nbre)
        return NaN;
    return ajusteLignes<2>(x, y, index - 1, index + 1, x[index]).derivee(xt);
}

void IncertitudeDerivee(const TVecteur& x, const TVecteur& y, const TVecteur& ux, const TVecteur& uy,
                        int nbre, TVecteur& u, int n)
{
    nbre = std::min(lignesLisibles(nbre, x, y), lignesLisibles(nbre, ux, uy));
    if (nbre < 3)
        return;
    if (static_cast<int>(u.size()) < nbre)
        u.resize(nbre);
    for (int i = 1; i < nbre - 1; ++i) {
        const double dx = std::fabs(x[i - 1] - x[i + 1]);
        const double dy = std::fabs(y[i - 1] - y[i + 1]);
        const double uy2 = uy[i - 1] * uy[i - 1] + uy[i + 1] * uy[i + 1];
        const double ux2 = ux[i - 1] * ux[i - 1] + ux[i + 1] * ux[i + 1];
        u[i] = std::sqrt(dx * dx * uy2 + dy * dy * ux2) / (dx * dx);
    }
    u[0] = u[1];
    u[nbre - 1] = u[nbre - 2];
    const double racine = std::sqrt(static_cast<double>(std::max(n, 1)));
    for (int i = 0; i < nbre; ++i)
        if (!std::isnan(u[i]))
            u[i] /= racine;
}

void ChercheExtremums(const TVecteur& x, const TVecteur& y, int nbre, bool maxima, int& nbreExt, TVecteur& xe,
                      TVecteur& ye)
{
    nbre = lignesLisibles(nbre, x, y);
    nbreExt = 0;
    xe.resize(nbre);
    ye.resize(nbre);
    TVecteur D;
    DeriveeVecteur(x, y, nbre, D, degreDerivee, nbrePointsDerivee);
    for (int i = 0; i + 1 < nbre; ++i) {
        const bool trouve = maxima ? D[i] >= 0 && D[i + 1] < 0 : D[i] <= 0 && D[i + 1] > 0;
        if (!trouve)
            continue;
        const double xz = x[i] - D[i] * (x[i + 1] - x[i]) / (D[i + 1] - D[i]);
        xe[nbreExt] = xz;
        ye[nbreExt] = y[i] + (xz - x[i]) * (y[i + 1] - y[i]) / (x[i + 1] - x[i]);
        ++nbreExt;
    }
}

double AireCourbeFermee(const TVecteur& x, const TVecteur& y, int nbre)
{
    nbre = lignesLisibles(nbre, x, y);
    if (nbre < 2)
        return 0;
    int f = nbre - 1;
    if (nbre > 15) {
        double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
        MinMaxTableau(std::span<const double>(x.data(), nbre), nbre, xmin, xmax);
        MinMaxTableau(std::span<const double>(y.data(), nbre), nbre, ymin, ymax);
        const double Rx = xmax - xmin;
        const double Ry = ymax - ymin;
        // Distance from the starting point, in fractions of the curve's extent.
        auto delta = [&](int i) { return std::fabs(y[i] - y[0]) / Ry + std::fabs(x[i] - x[0]) / Rx; };
        // Between the first two points: the curve is back on its first step.
        auto entrePremiers = [&](int i) {
            return (x[i] - x[0]) * (x[i] - x[1]) < 0 && (y[i] - y[0]) * (y[i] - y[1]) < 0;
        };
        const int derniere = nbre - 1;
        int i = 2;
        while (!(delta(i) > 0.25) && i < derniere)
            ++i;
        if (i < derniere) {
            while (!(delta(i) < 0.0625) && !entrePremiers(i) && i < derniere)
                ++i;
            if (i < derniere) {
                f = i;
                double meilleur = 0.0625;
                for (;;) {
                    if (delta(i) < meilleur) {
                        f = i;
                        meilleur = delta(i);
                    }
                    if (delta(i) > 0.25 || i == derniere)
                        break;
                    ++i;
                }
                if (entrePremiers(f))
                    --f;
            }
        }
    }
    double aire = 0;
    for (int i = 1; i <= f; ++i)
        aire += (x[i] - x[i - 1]) * (y[i] + y[i - 1]) / 2;
    // The side from the last point of the turn back to the first one closes the polygon;
    // it adds nothing when the curve already ends on its starting point.
    aire += (x[0] - x[f]) * (y[0] + y[f]) / 2;
    return aire;
}

TproprietesCourbe CalculProprietes(const TVecteur& x, const TVecteur& y, int last)
{
    TproprietesCourbe r;
    r.valeurEff = NaN;
    r.periode = NaN;
    last = std::min(last, lignesLisibles(last + 1, x, y) - 1);
    if (last < 0) {
        r.valeurMin = r.valeurMax = r.valeurMoy = NaN;
        return r;
    }
    const auto Y = [&y](int i) { return y[static_cast<std::size_t>(i)]; };
    const auto X = [&x](int i) { return x[static_cast<std::size_t>(i)]; };

    int pos = 0;
    while (pos < last && std::isnan(Y(pos)))
        ++pos;
    r.valeurMin = r.valeurMax = Y(pos);
    for (int i = pos + 1; i <= last; ++i) {
        if (Y(i) > r.valeurMax)
            r.valeurMax = Y(i);
        else if (Y(i) < r.valeurMin)
            r.valeurMin = Y(i);
    }
    const double c = (r.valeurMax + r.valeurMin) / 2;
    r.valeurMoy = c;
    if (last - pos + 1 <= 15)
        return r;

    // The crossings of the level, placed between the two neighbouring rows that straddle it, from
    // the first to the next one in the same direction. A crossing counts once the curve has gone
    // past a band around the level on the other side, so that wiggles about the level are not
    // taken for half periods; a missing value before the period is complete leaves it undefined.
    // A record that starts inside the band has been on the side of its start, or on the level
    // itself: leaving the band on the other side, it crossed there.
    const double bande = (r.valeurMax - r.valeurMin) / 20;
    const double depart = Y(pos) - c;
    const bool departDansBande = std::abs(depart) <= bande;
    int cote = 0;
    double xCroisement = depart == 0 ? X(pos) : NaN;
    int ligneCroisement = depart == 0 ? pos : -1;
    double croisements[3] = {NaN, NaN, NaN};
    int lignes[3] = {-1, -1, -1};
    int trouves = 0;
    for (int k = pos; k <= last && trouves < 3; ++k) {
        if (std::isnan(Y(k)))
            return r;
        if (k > pos) {
            const double avant = Y(k - 1) - c;
            const double apres = Y(k) - c;
            if ((avant <= 0) != (apres <= 0)) {
                xCroisement = X(k - 1) + (X(k) - X(k - 1)) * avant / (avant - apres);
                ligneCroisement = k;
            }
        }
        const double ecart = Y(k) - c;
        const int cet = ecart > bande ? 1 : ecart < -bande ? -1 : 0;
        if (cet == 0 || cet == cote)
            continue;
        const bool premierCroisement =
            departDansBande && ligneCroisement >= 0 && (depart == 0 || (depart > 0) != (cet > 0));
        if (cote != 0 || premierCroisement) {
            croisements[trouves] = xCroisement;
            lignes[trouves] = ligneCroisement;
            ++trouves;
        }
        cote = cet;
    }
    if (trouves < 3 || !std::isfinite(croisements[0]) || !std::isfinite(croisements[2]))
        return r;
    r.periode = croisements[2] - croisements[0];
    const int i = lignes[0];
    const int j = lignes[2];

    // Mean and RMS value over exactly one period, from one crossing to the next in the same
    // direction: the rows' values, and their squares, joined by straight lines are integrated
    // between the two crossings, so that a record of a whole number of rows a period gives the
    // average of those rows. Averaging the rows from one crossing row to the next counted a row
    // twice and gave the RMS value of a sine 4 % low at ten rows a period.
    const auto integrale = [&](auto f) {
        // The value at x on the segment of rows k-1..k, or the row's own when there is none.
        const auto surSegment = [&](int k, double xv) {
            if (k <= 0 || !(X(k) > X(k - 1)))
                return f(k);
            return f(k - 1) + (f(k) - f(k - 1)) * (xv - X(k - 1)) / (X(k) - X(k - 1));
        };
        const double x0 = croisements[0];
        const double x2 = croisements[2];
        // A crossing on a row itself adds no piece (the row before may hold no value).
        double somme = X(i) > x0 ? (X(i) - x0) * (surSegment(i, x0) + f(i)) / 2 : 0;
        for (int k = i; k + 1 < j; ++k)
            somme += (X(k + 1) - X(k)) * (f(k) + f(k + 1)) / 2;
        if (x2 > X(j - 1))
            somme += (x2 - X(j - 1)) * (f(j - 1) + surSegment(j, x2)) / 2;
        return somme;
    };
    if (!(r.periode > 0) || j <= i)
        return r;
    r.valeurMoy = integrale([&](int k) { return Y(k); }) / r.periode;
    r.valeurEff = std::sqrt(integrale([&](int k) { return Y(k) * Y(k); }) / r.periode);
    return r;
}
