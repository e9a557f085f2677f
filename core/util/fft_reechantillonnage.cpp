#include "util/fft_reechantillonnage.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace {

// Calls f(j, i, a) for each time j of the grid, which lies at the fraction a of the interval from
// row debut + i to the next row (to the first row of the next period after the last one). The
// times must increase.
template <typename F> void parcourtGrille(const TVecteur& temps, int debut, int fin, int N, double P, F f)
{
    const double t0 = temps[debut];
    const double pas = P / N;
    int i = debut;
    double gauche = t0;
    double droite = temps[debut + 1];
    double inverse = 1 / (droite - gauche);
    for (int j = 0; j < N; ++j) {
        const double tau = t0 + j * pas;
        while (tau >= droite && i < fin) {
            ++i;
            gauche = droite;
            droite = i < fin ? temps[i + 1] : t0 + P;
            inverse = 1 / (droite - gauche);
        }
        f(j, i - debut, (tau - gauche) * inverse);
    }
}

bool tempsCroissants(const TVecteur& temps, int debut, int fin)
{
    for (int i = debut; i < fin; ++i)
        if (!(temps[i + 1] > temps[i]))
            return false;
    return std::isfinite(temps[debut]) && std::isfinite(temps[fin]);
}

// The normal equations of the least-squares inverse of the interpolation: a symmetric positive
// definite matrix, tridiagonal but for one more pair of entries between the last row and the
// first (the interval that closes the period). In the room of the caller: diag[i] = Σ w² at row
// i, hors[i] = Σ w·w' between rows i and i + 1, hors[n − 1] the closing entry.
//
// The first n − 1 rows make a tridiagonal matrix A₁ = L D Lᵀ; the last row is the border
// (a, d), a holding the closing entry at the first row and hors[n − 2] at the last but one. With
// w = L⁻¹a, the last unknown is (b_n − Σ wᵢ yᵢ / dᵢ) / (d − Σ wᵢ² / dᵢ) for y = L⁻¹b, and the
// others follow back from y − x_n w. w falls away geometrically from its first row: it is kept
// only until it no longer counts, and beside its last row.
class TsystemeCyclique {
public:
    TsystemeCyclique(double* diag, double* hors, int n) : diag_(diag), hors_(hors), n_(n) {}

    // False when the matrix is not safely positive definite (a row that no time reaches).
    bool factorise()
    {
        const int m = n_ - 1; // rows of A₁
        // diag becomes the inverse pivots, hors[i] the factor of row i + 1.
        double pivot = diag_[0];
        for (int i = 0;; ++i) {
            if (!(pivot > 1e-14 * diag_[i]) || !std::isfinite(pivot))
                return false;
            diag_[i] = 1 / pivot;
            if (i + 1 == m)
                break;
            const double l = hors_[i] * diag_[i];
            pivot = diag_[i + 1] - l * hors_[i];
            hors_[i] = l;
        }
        const double c = hors_[n_ - 1];
        const double dernier = hors_[m - 1];
        // w = L⁻¹a: from the closing entry at row 0, falling by the factors of the rows after it.
        tete_.clear();
        double wi = c;
        for (int i = 0; i < m - 1 && wi != 0; ++i) {
            if (i > 0) {
                wi = -hors_[i - 1] * wi;
                if (std::fabs(wi) < 1e-30 * std::fabs(c))
                    break;
            }
            tete_.push_back(wi);
        }
        const int t = static_cast<int>(tete_.size());
        // Its last row: hors[m − 1] plus what is left of the fall, nothing once it was cut.
        wDernier_ =
            dernier - (t == m - 1 && m >= 2 ? hors_[m - 2] * tete_[static_cast<std::size_t>(t - 1)] : 0);
        if (m == 1)
            wDernier_ = c + dernier;
        double s = wDernier_ * wDernier_ * diag_[m - 1];
        for (int i = 0; i < std::min(t, m - 1); ++i)
            s += tete_[static_cast<std::size_t>(i)] * tete_[static_cast<std::size_t>(i)] * diag_[i];
        pivotBord_ = diag_[m] - s;
        return pivotBord_ > 1e-14 * diag_[m] && std::isfinite(pivotBord_);
    }

    // y holds the right-hand side and is work room; x gets the solution. x may be the room of
    // the factors (hors): each is read before its place is written, and is lost.
    void resout(double* y, double* x) const
    {
        const int m = n_ - 1;
        const int t = std::min(static_cast<int>(tete_.size()), m - 1);
        for (int i = 1; i < m; ++i)
            y[i] -= hors_[i - 1] * y[i - 1];
        double s = wDernier_ * y[m - 1] * diag_[m - 1];
        for (int i = 0; i < t; ++i)
            s += tete_[static_cast<std::size_t>(i)] * y[i] * diag_[i];
        const double xn = (y[m] - s) / pivotBord_;
        x[m] = xn;
        x[m - 1] = (y[m - 1] - xn * wDernier_) * diag_[m - 1];
        for (int i = m - 1; i-- > 0;) {
            const double yi = i < t ? y[i] - xn * tete_[static_cast<std::size_t>(i)] : y[i];
            const double l = hors_[i];
            x[i] = yi * diag_[i] - l * x[i + 1];
        }
    }

private:
    double* diag_;
    double* hors_;
    int n_;
    std::vector<double> tete_;
    double wDernier_ = 0, pivotBord_ = 1;
};

} // namespace

double PeriodeReechantillonnage(const TVecteur& temps, int debut, int fin)
{
    return (temps[fin] - temps[debut]) / (fin - debut) * (fin - debut + 1);
}

void ReechantillonnePeriodique(const TVecteur& temps, const TVecteur& signal, int debut, int fin, int N,
                               double P, TVecteur& lisse, TVecteur& fenetre)
{
    AgranditVecteur(lisse, N + 1);
    AgranditVecteur(fenetre, N + 1);
    parcourtGrille(temps, debut, fin, N, P, [&](int j, int i, double a) {
        const int gauche = debut + i;
        const double y0 = signal[gauche];
        const double y1 = gauche < fin ? signal[gauche + 1] : signal[debut];
        lisse[j] = temps[debut] + j * (P / N);
        fenetre[j] = y0 + a * (y1 - y0);
    });
    lisse[N] = temps[debut] + P;
    fenetre[N] = signal[debut];
}

namespace {

// Rᵀy into y[0..n−1]: b[i] = Σ of the grid's values weighted by their share of row i. Each b[i]
// is complete once the grid has passed row i's intervals, and goes into the grid's room when the
// grid values there are read; rows packed more tightly than the grid at the start (uneven times)
// put theirs aside until then.
void secondMembre(const TVecteur& temps, int debut, int fin, int N, double P, double* y)
{
    const int n = fin - debut + 1;
    std::vector<double> aPart;
    int premierAPart = n;
    int lu = 0; // the grid values below this index are read
    const auto range = [&](int ligne, double valeur) {
        if (ligne < lu && ligne < premierAPart) {
            y[ligne] = valeur;
            return;
        }
        if (aPart.empty()) {
            aPart.assign(static_cast<std::size_t>(n), 0.0);
            premierAPart = ligne;
        }
        aPart[static_cast<std::size_t>(ligne)] = valeur;
    };
    int courante = 0;
    double bCourante = 0, bSuivante = 0, bRetour = 0;
    parcourtGrille(temps, debut, fin, N, P, [&](int j, int i, double a) {
        if (i != courante) {
            lu = j;
            range(courante, bCourante);
            for (int k = courante + 1; k < i; ++k) {
                range(k, bSuivante);
                bSuivante = 0;
            }
            bCourante = courante + 1 == i ? bSuivante : 0;
            bSuivante = 0;
            courante = i;
        }
        const double v = y[j];
        bCourante += (1 - a) * v;
        if (i + 1 < n)
            bSuivante += a * v;
        else
            bRetour += a * v;
    });
    lu = N;
    range(courante, bCourante);
    for (int k = courante + 1; k < n; ++k) {
        range(k, bSuivante);
        bSuivante = 0;
    }
    if (!aPart.empty())
        std::copy(aPart.begin() + premierAPart, aPart.end(), y + premierAPart);
    y[0] += bRetour;
}

} // namespace

bool ProjetteSurLignes(const TVecteur& temps, int debut, int fin, int N, double P,
                       std::span<TVecteur* const> grilles, std::span<TVecteur* const> sorties,
                       TVecteur& travail)
{
    const int n = fin - debut + 1;
    if (n < 3 || N < n || grilles.empty() || grilles.size() > 2 || grilles.size() != sorties.size() ||
        static_cast<int>(travail.size()) < n || !std::isfinite(P) || !tempsCroissants(temps, debut, fin) ||
        !(temps[debut] + P > temps[fin]))
        return false;
    for (std::size_t k = 0; k < grilles.size(); ++k)
        if (static_cast<int>(grilles[k]->size()) < N || static_cast<int>(sorties[k]->size()) < debut + n)
            return false;
    // The matrix in the room of `travail` and of the first output, the grids kept until it is
    // found solvable.
    double* const diag = travail.data();
    double* const hors = sorties[0]->data() + debut;
    std::fill_n(diag, n, 0.0);
    std::fill_n(hors, n, 0.0);
    parcourtGrille(temps, debut, fin, N, P, [&](int, int i, double a) {
        const int r = i + 1 < n ? i + 1 : 0;
        const double w0 = 1 - a;
        diag[i] += w0 * w0;
        diag[r] += a * a;
        hors[i] += w0 * a;
    });
    TsystemeCyclique systeme(diag, hors, n);
    if (!systeme.factorise())
        return false;
    // The first output holds the factors: its grid is solved last.
    for (std::size_t k = grilles.size(); k-- > 0;) {
        double* y = grilles[k]->data();
        secondMembre(temps, debut, fin, N, P, y);
        systeme.resout(y, sorties[k]->data() + debut);
    }
    return true;
}
