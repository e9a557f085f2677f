// Starting values of the predefined models, read from the data by direct means: straight-line
// least squares on transformed data, level crossings, extrema, half heights, local derivatives
// and, for a growing oscillation with few rows per period, a Fourier spectrum. The iterative
// fit converges only from such reasonable values; an estimator that finds the data cannot be
// described by its kind leaves modeleOK False.
#include "fit/modelegr.h"

#include "model/compile_document.h"
#include "model/compile_fourier.h"
#include "reglages/options_reglages.h"
#include "util/fft.h"
#include "util/maths_courbe.h"
#include "util/maths_lineaire.h"
#include "util/statcalc.h"

#include <cmath>
#include <exception>
#include <numbers>

namespace {

using std::numbers::pi;
using std::numbers::e;

// An estimate that would read a row outside its interval, or meets data it cannot use: the
// data do not fit the kind.
class EEstimationImpossible : public std::exception {
public:
    const char* what() const noexcept override { return "estimate impossible"; }
};

[[noreturn]] void Impossible()
{
    throw EEstimationImpossible();
}

// The fractional part, with the sign of x.
double Frac(double x)
{
    return x - std::trunc(x);
}

// x / y between whole numbers, refused when y is 0.
int DivEntiere(int x, int y)
{
    if (y == 0)
        Impossible();
    return x / y;
}

// The private copies of the model's abscissa and ordinate, and the interval of rows the
// estimate may read: every read is checked, so that no scan leaves the interval whatever the
// data.
class Tdonnees {
public:
    TVecteur vx, vy;
    int debut = 0;
    int fin = -1;

    double X(int i) const
    {
        verifie(i);
        return vx[static_cast<std::size_t>(i)];
    }
    double Y(int i) const
    {
        verifie(i);
        return vy[static_cast<std::size_t>(i)];
    }
    // A crossing of level L at row i: its two neighbours lie on either side of L (or on it).
    bool Croisement(int i, double L) const { return (Y(i - 1) - L) * (Y(i + 1) - L) <= 0; }
    // Where the data cross L at such a row, between the two neighbouring rows on either side:
    // with few rows per period, the crossing rows alone are a row or two off.
    double XCroisement(int i, double L) const
    {
        const int a = (Y(i - 1) - L) * (Y(i) - L) <= 0 ? i - 1 : i;
        const double ya = Y(a) - L;
        const double yb = Y(a + 1) - L;
        return ya == yb ? X(a) : X(a) + (X(a + 1) - X(a)) * ya / (ya - yb);
    }
    // The slope changes sign (or vanishes) at row i.
    bool Extremum(int i) const { return (Y(i) - Y(i - 1)) * (Y(i + 1) - Y(i)) <= 0; }
    double Moyenne(int a, int b) const
    {
        double s = 0;
        for (int i = a; i <= b; ++i)
            s += Y(i);
        return s / (b - a + 1);
    }

private:
    void verifie(int i) const
    {
        if (i < debut || i > fin)
            Impossible();
    }
};

// The least-squares line v = c0 + c1·u over rows a..b, from its 2-by-2 normal equations. A
// row whose transformed values cannot be computed (a missing value, the inverse of 0, the
// logarithm of a value not positive) is left out rather than spoiling the sums; too few rows
// left make the system singular, and the solver raises its error.
struct Tdroite {
    double c0 = 0; // intercept
    double c1 = 0; // slope
};

template <class U, class V> Tdroite DroiteMoindresCarres(const Tdonnees& d, int a, int b, U u, V v)
{
    double su = 0, su2 = 0, sv = 0, suv = 0;
    int lignes = 0;
    for (int i = a; i <= b; ++i) {
        const double ui = u(d.X(i));
        const double vi = v(d.Y(i));
        if (!std::isfinite(ui) || !std::isfinite(vi))
            continue;
        ++lignes;
        su += ui;
        su2 += ui * ui;
        sv += vi;
        suv += ui * vi;
    }
    TmatriceSysteme m{};
    m[1][1] = lignes;
    m[1][2] = su;
    m[1][3] = sv;
    m[2][1] = su;
    m[2][2] = su2;
    m[2][3] = suv;
    double solution[2];
    ResoudSysteme(m, 2, solution);
    return {solution[0], solution[1]};
}

double Identite(double z)
{
    return z;
}
double Inverse(double z)
{
    return 1 / z;
}
double Logarithme(double z)
{
    return std::log(z);
}
double LogarithmeOppose(double z)
{
    return std::log(-z);
}

} // namespace

void TmodeleGr::InitialiseParametre(int& debut, int& fin)
{
    const Tgrandeur* gx = tabGrandeurs[IndexNom(nX)];
    const Tgrandeur* gy = tabGrandeurs[IndexNom(nY)];
    if (gx == nullptr || gy == nullptr || gx->valeur == nullptr || gy->valeur == nullptr) {
        tOrigine = 0;
        modeleOK = false;
        for (int i = 1; i <= NbreMaxPointsGr; ++i) {
            Xs[i] = 0;
            Ys[i] = 0;
        }
        return;
    }
    InitialiseParametre(*gx->valeur, *gy->valeur, debut, fin);
}

void TmodeleGr::InitialiseParametre(const TVecteur& x, const TVecteur& y, int& debut, int& fin)
{
    tOrigine = 0;
    Tdonnees d;
    modeleOK = false;
    for (int i = 1; i <= NbreMaxPointsGr; ++i) {
        Xs[i] = 0;
        Ys[i] = 0;
    }
    CopieVecteur(d.vx, x);
    CopieVecteur(d.vy, y);
    const int derniere = static_cast<int>(std::min(d.vx.size(), d.vy.size())) - 1;
    if (debut < 0 || fin > derniere)
        return;

    // A model interval often starts or ends on rows not measured yet.
    while (debut <= fin && (std::isnan(d.vy[debut]) || std::isnan(d.vx[debut])))
        ++debut;
    while (fin >= debut && (std::isnan(d.vy[fin]) || std::isnan(d.vx[fin])))
        --fin;
    if (debut > fin)
        return;
    d.debut = debut;
    d.fin = fin;

    double xmax = d.X(debut), xmin = xmax;
    double ymax = d.Y(debut), ymin = ymax;
    int imax = debut, imin = debut;
    for (int i = debut + 1; i <= fin; ++i) {
        const double y = d.Y(i);
        if (y > ymax) {
            ymax = y;
            imax = i;
        } else if (y < ymin) {
            ymin = y;
            imin = i;
        }
        const double x = d.X(i);
        if (x > xmax)
            xmax = x;
        else if (x < xmin)
            xmin = x;
    }
    const int n = fin - debut + 1;
    const int imilieu = debut + n / 2;
    modeleOK = true;

    TmatriceLigne& P = parametreGr;
    auto regleDixieme = [&](double x0, double x1) {
        Xs[1] = x0 + (x1 - x0) / 10;
        Xs[2] = x1 - (x1 - x0) / 10;
    };

    // The sine wave; m is its mean level. False when the data hold no usable half period.
    auto estimeSinus = [&](double m) {
        const double A = (ymax - ymin) / 2;
        int i = debut + 1;
        while (i <= imilieu && !d.Croisement(i, m))
            ++i;
        modeleOK = i <= imilieu;
        if (!modeleOK)
            return;
        const int i1 = i;
        const double pente = d.Y(i1 + 1) - d.Y(i1 - 1);
        // Past the neighbourhood of the first crossing, then on to the next one.
        int j = i1 + 1;
        while (j <= fin - 4 && std::abs(d.Y(j) - m) <= A / 3)
            ++j;
        do
            ++j;
        while (j < fin - 1 && !d.Croisement(j, m));
        modeleOK = (d.Y(j - 1) - m) * (d.Y(j + 1) - m) < 0;
        if (!modeleOK)
            return;
        const int i2 = j;
        const double T = 2 * (d.X(i2) - d.X(i1));
        double l = Frac(d.X(i1) / T);
        if (pente < 0)
            l += 0.5;
        if (avecCosinus)
            l += 0.25;
        const double phi = l < 0.5 ? -2 * pi * l : 2 * pi * (1 - l);
        P[1] = m;
        P[2] = A;
        P[3] = T;
        P[4] = RadianEnAngle(phi);
    };

    // The row where a first-order response crosses level, from the low or the high end.
    auto coupure = [&](bool passeBas, double niveau) {
        if (passeBas) {
            int i = debut + 1;
            while (i < fin && !(d.Y(i) < niveau))
                ++i;
            return i;
        }
        int i = fin - 1;
        while (i > debut && !(d.Y(i) < niveau))
            --i;
        return i;
    };

    try {
        switch (Genre) {
        case mgAffine: {
            const Tdroite droite = DroiteMoindresCarres(d, debut, fin, Identite, Identite);
            P[1] = droite.c0;
            P[2] = droite.c1;
            EchangeReels(P[1], P[2]);
            // Models 1 to 4 of one graph keep their points apart.
            Xs[1] = xmin + (xmax - xmin) / 10 / numeroModele;
            Xs[2] = xmax - (xmax - xmin) / 10 / numeroModele;
            break;
        }
        case mgLineaire: {
            double somme = 0;
            int nbre = 0;
            for (int i = debut; i <= fin; ++i) {
                const double x = d.X(i);
                if (x != 0) {
                    somme += d.Y(i) / x;
                    ++nbre;
                }
            }
            P[1] = nbre > 0 ? somme / nbre : std::nan("");
            Xs[1] = xmin + 2 * (xmax - xmin) / 3;
            Ys[1] = P[1] * Xs[1];
            if (Ys[1] > ymax || Ys[1] < ymin) {
                Ys[1] = ymin + 2 * (ymax - ymin) / 3;
                Xs[1] = Ys[1] / P[1];
            }
            break;
        }
        case mgHyperbolique: {
            const Tdroite droite = DroiteMoindresCarres(d, debut, fin, Inverse, Inverse);
            P[1] = 1 / droite.c0;
            P[2] = droite.c1 / droite.c0;
            regleDixieme(xmin, xmax);
            break;
        }
        case mgPuissance: {
            // y = a·x^b keeps the sign of a: the line is that of ln |y|, over the rows of the
            // sign most rows have.
            int positifs = 0, negatifs = 0;
            for (int i = debut; i <= fin; ++i) {
                if (!(d.X(i) > 0))
                    continue;
                positifs += d.Y(i) > 0 ? 1 : 0;
                negatifs += d.Y(i) < 0 ? 1 : 0;
            }
            const bool negatif = negatifs > positifs;
            const Tdroite droite =
                DroiteMoindresCarres(d, debut, fin, Logarithme, negatif ? LogarithmeOppose : Logarithme);
            P[1] = negatif ? -std::exp(droite.c0) : std::exp(droite.c0);
            P[2] = droite.c1;
            regleDixieme(xmin, xmax);
            break;
        }
        case mgParabolique: {
            std::array<double, 5> sx{};
            std::array<double, 3> sy{};
            for (int i = debut; i <= fin; ++i) {
                const double x = d.X(i);
                const double y = d.Y(i);
                double p = 1;
                for (int k = 0; k <= 4; ++k) {
                    sx[k] += p;
                    if (k <= 2)
                        sy[k] += p * y;
                    p *= x;
                }
            }
            TmatriceSysteme m{};
            for (int r = 1; r <= 3; ++r) {
                for (int c = 1; c <= 3; ++c)
                    m[r][c] = sx[r + c - 2];
                m[r][4] = sy[r - 1];
            }
            double solution[3];
            ResoudSysteme(m, 3, solution);
            P[1] = solution[0];
            P[2] = solution[1];
            P[3] = solution[2];
            regleDixieme(xmin, xmax);
            Xs[3] = (xmax + xmin) / 2;
            break;
        }
        case mgSinus:
            estimeSinus((ymax + ymin) / 2);
            break;
        case mgSinusAmorti:
        case mgQualite: {
            estimeSinus(d.Moyenne(debut, fin));
            if (!modeleOK)
                break;
            // Two successive extrema, half a period apart, give the decay.
            int k = debut + 1;
            while (k < fin - 3 && !d.Extremum(k))
                ++k;
            const int k1 = k;
            k = k1 + 1;
            while (k < fin - 2 && d.X(k) <= d.X(k1) + P[3] / 2)
                ++k;
            do
                ++k;
            while (k < fin - 1 && !d.Extremum(k));
            const int k2 = k;
            P[5] = (d.X(k2) - d.X(k1)) / std::log(std::abs((d.Y(k1) - P[1]) / (d.Y(k2) - P[1])));
            const double h = angleEnDegre ? 180 : pi;
            P[2] = P[2] * std::exp(P[3] * (0.25 - P[4] / 2 / h) / P[5]);
            if (Genre == mgQualite) {
                const double phase = P[4];
                P[3] = RadianEnAngle(2 * pi / P[3]);
                P[4] = 1 / (P[3] * P[5]);
                P[5] = phase;
            }
            break;
        }
        case mgSinusDiverge: {
            // The oscillation is read from the end, where it is largest.
            const double m = d.Moyenne(debut, fin);
            const double A = (ymax - ymin) / 2;
            int i = fin - 1;
            while (i > imilieu && !d.Croisement(i, m))
                --i;
            modeleOK = i > imilieu;
            if (!modeleOK)
                break;
            const int i1 = i;
            const double x1 = d.XCroisement(i1, m);
            while (i > debut + 3 && std::abs(d.Y(i) - m) < A / 2)
                --i;
            modeleOK = i > debut + 3;
            if (!modeleOK)
                break;
            // The row before a crossing can flag the same crossing: the next one lies elsewhere.
            do
                --i;
            while (i > debut && !(d.Croisement(i, m) && d.XCroisement(i, m) != x1));
            modeleOK = i > debut;
            if (!modeleOK)
                break;
            const double T = 2 * std::abs(x1 - d.XCroisement(i, m));
            int j = fin - 1;
            while (j > debut + 2 && !((m - d.Y(j - 1)) * (m - d.Y(j + 1)) < 0 && d.Y(j + 1) - d.Y(j - 1) > 0))
                --j;
            modeleOK = j > debut + 2;
            if (!modeleOK)
                break;
            P[1] = m;
            P[2] = A;
            P[3] = T;
            // j is a rising crossing of the mean: there the sine starts, the cosine a quarter
            // period later.
            P[4] = RadianEnAngle(-2 * pi * Frac(d.X(j) / T + (avecCosinus ? 0.25 : 0)));

            const double nbrePeriodes = std::nearbyint((d.X(fin) - d.X(debut)) / T);
            if (!(std::abs(nbrePeriodes) < 1e9))
                Impossible();
            const int periodes = static_cast<int>(nbrePeriodes);
            const int parPeriode = DivEntiere(n, periodes);
            if (parPeriode < 16) {
                // Too few rows per period for the crossings: the spectrum gives the period.
                const int N = PuissanceDeuxSup(fin);
                TVecteur frequence(N + 1), lisse(N + 1), fenetre(N + 1), reel(N + 1), imag(N + 1),
                    ampl(N + 1), phase;
                int NbreFFT = 0;
                double Periode = 0;
                const std::lock_guard verrou(VerrouFourier());
                CalculSpectreFFT(debut, fin, NbreFFT, Periode, d.vx, d.vy, frequence, lisse, fenetre, reel,
                                 imag, ampl, c_spectre);
                if (NbreFFT < 2)
                    Impossible();
                CalculPhaseSpectre(phase, reel, imag, NbreFFT / 2 + 1);
                const int k = ChercheFondamental(NbreFFT, ampl);
                // The broad spectrum of a growing oscillation can pass for a sub-harmonic: the
                // spectrum only refines a period close to that of the crossings.
                const double periodeSpectre = 1 / frequence[k];
                if (std::abs(periodeSpectre - T) <= 0.3 * T) {
                    P[3] = periodeSpectre;
                    P[4] = phase[k];
                }
            }

            // The growth from the largest deviations in an early and a late window of rows.
            int a0, a1, b0, b1;
            if (periodes > 12) {
                const int s = n / 6;
                a0 = debut + s;
                a1 = debut + 2 * s;
                b0 = debut + 4 * s;
                b1 = debut + 5 * s;
            } else {
                const int h = parPeriode / 2;
                a0 = debut + h;
                a1 = imilieu - h;
                b0 = imilieu + h;
                b1 = fin - h;
            }
            auto ecartMax = [&](int a, int b, double& ecart, double& x) {
                if (a > b)
                    Impossible();
                ecart = std::abs(d.Y(a) - P[1]);
                x = d.X(a);
                for (int r = a + 1; r <= b; ++r) {
                    const double ecartR = std::abs(d.Y(r) - P[1]);
                    if (ecartR > ecart) {
                        ecart = ecartR;
                        x = d.X(r);
                    }
                }
            };
            double devA, xA, devB, xB;
            ecartMax(a0, a1, devA, xA);
            ecartMax(b0, b1, devB, xB);
            // The deviation grows as exp(x/τ): τ is the distance of the windows over the
            // logarithm of the ratio of their deviations.
            P[5] = (xA - xB) / std::log(devA / devB);
            P[2] = devB * std::exp(-xB / P[5]);
            break;
        }
        case mgEchelon: {
            if (imin < imax) {
                P[1] = ymax;
                P[2] = ymin - ymax;
            } else {
                P[1] = ymin;
                P[2] = ymax - ymin;
            }
            const double L = P[1] + P[2] / e;
            const double y0 = d.Y(debut);
            int i = debut + 1;
            while (i < fin && !((d.Y(i) - L) * (y0 - L) < 0))
                ++i;
            P[3] = d.X(i) - d.X(debut);
            // The form is chosen on the kind's fresh text, whose lines are the two model lines,
            // the asymptote and the tangents at the origin of the first and of the offset form.
            // A later estimate keeps the form the text already has.
            const bool choix = Expression.size() == 5;
            if (choix)
                echelonDecale = !(std::abs(P[1] + P[2]) < (std::abs(P[1]) + std::abs(P[2])) / 64);
            if (!echelonDecale) {
                // The curve starts at zero: y = a(1 - exp(-x/τ)).
                if (choix) {
                    nomParam[2] = nomParam[5];
                    Expression.removeAt(1);
                    Expression.removeAt(3);
                }
                P[2] = P[3];
            } else if (choix) {
                // y = a + b·exp(-x/τ)
                nomParam[3] = nomParam[5];
                Expression.removeAt(0);
                Expression.removeAt(2);
            }
            break;
        }
        case mgRadio: {
            P[1] = std::abs(ymin) > std::abs(ymax) ? ymin : ymax;
            int i = debut + 1;
            while (i < fin && !(std::abs(d.Y(i)) < std::abs(P[1] / e)))
                ++i;
            P[2] = d.X(i) - d.X(debut);
            if (std::abs(d.Y(fin)) > std::abs(d.Y(debut)))
                modeleOK = false;
            break;
        }
        case mgGauss: {
            P[1] = ymax;
            P[2] = d.X(imax);
            int i = imax + 1;
            while (i < fin && !(d.Y(i) < ymax * std::exp(-0.5)))
                ++i;
            P[3] = d.X(i) - P[2];
            break;
        }
        case mgLorentz: {
            P[2] = d.X(imax);
            int i = imax + 1;
            while (i < fin && !(d.Y(i) < ymax / 2))
                ++i;
            P[3] = 2 * (d.X(i) - P[2]);
            P[1] = ymax * P[3] * P[3] / 4;
            break;
        }
        case mgPasseBas1:
        case mgPasseHaut1:
            P[1] = ymax;
            P[2] = d.X(coupure(Genre == mgPasseBas1, avecDecibel ? ymax - 3 : ymax / std::sqrt(2.0)));
            break;
        case mgPasseBas2:
        case mgPasseHaut2: {
            const bool passeBas = Genre == mgPasseBas2;
            const int s = (fin - debut) / 20;
            const double G0 = passeBas ? d.Moyenne(debut, debut + s) : d.Moyenne(fin - s, fin);
            P[1] = G0;
            int i;
            double r;
            // The first rows of a falling curve are its maximum: only a maximum past the plateau
            // and clearly above it is a resonance.
            const bool horsPlateau = passeBas ? imax > debut + s : imax < fin - s;
            const bool auDessus = avecDecibel ? ymax > G0 + 20 * std::log10(1.05) : ymax > 1.05 * G0;
            if (horsPlateau && auDessus) {
                // A resonance peak: its height over the plateau is the quality factor.
                i = imax;
                r = G0;
            } else {
                r = avecDecibel ? G0 - 3 : G0 / std::sqrt(2.0);
                i = coupure(passeBas, r);
            }
            P[2] = d.X(i);
            // Gains in decibels compare by their difference.
            P[3] = avecDecibel ? std::pow(10.0, (ymax - r) / 20) : ymax / r;
            if (!avecQualite)
                P[3] = 0.5 / P[3];
            break;
        }
        case mgPasseBande: {
            // The peak and its width at -3 dB. The gain G0/|1 + jQ(u - 1/u)|, u = x/x0, falls by
            // a ratio r where Q·|u - 1/u| = √(r² - 1): at r = √2 on either side of the peak, at
            // x1 and x2 with x1·x2 = x0² and Q = x0/(x2 - x1). A side whose rows stop above that
            // level gives Q by the same relation from its last row. Gains in decibels are read
            // as the ratios they stand for.
            if (!avecDecibel && !(ymax > 0))
                Impossible();
            P[1] = ymax;
            const double niveau = avecDecibel ? ymax - 3 : ymax / std::sqrt(2.0);
            auto rapport = [&](double y) { return avecDecibel ? std::pow(10.0, (ymax - y) / 20) : ymax / y; };
            struct Tflanc {
                bool trouve = false;
                bool croise = false; // the level is crossed, not only approached
                double x = 0;
                double r = 0; // G0/G at x
            };
            // From the peak outward, sens -1 to the low side, +1 to the high side.
            auto flanc = [&](int sens) {
                Tflanc f;
                int i = imax;
                while (i + sens >= debut && i + sens <= fin && !(d.Y(i + sens) < niveau))
                    i += sens;
                const int j = i + sens;
                if (j >= debut && j <= fin) {
                    const double yi = d.Y(i);
                    const double yj = d.Y(j);
                    f = {true, true, d.X(i) + (d.X(j) - d.X(i)) * (yi - niveau) / (yi - yj), rapport(niveau)};
                } else if (i != imax) {
                    f = {true, false, d.X(i), rapport(d.Y(i))};
                }
                return f;
            };
            const Tflanc flancs[] = {flanc(-1), flanc(1)};
            const bool deuxCroisements = flancs[0].croise && flancs[1].croise;
            P[2] = deuxCroisements ? std::sqrt(flancs[0].x * flancs[1].x) : d.X(imax);
            double logQ = 0;
            int cotes = 0;
            for (const Tflanc& f : flancs) {
                const double u = f.x / P[2];
                const double q = std::sqrt(f.r * f.r - 1) / std::abs(u - 1 / u);
                if (f.trouve && std::isfinite(q) && q > 0) {
                    logQ += std::log(q);
                    ++cotes;
                }
            }
            if (cotes == 0)
                Impossible();
            P[3] = std::exp(logQ / cotes);
            if (!avecQualite)
                P[3] = 0.5 / P[3];
            modeleOK = std::isfinite(P[1]) && P[2] > 0 && std::isfinite(P[2]) && std::isfinite(P[3]);
            break;
        }
        case mgSigmoide: {
            const double y0 = d.Y(debut);
            const double y1 = d.Y(fin);
            const double M = y0 + (y1 - y0) / 2;
            int i = debut;
            while (i < fin && (d.Y(i) - M) * (y1 - y0) < 0)
                ++i;
            P[1] = y0;
            P[2] = y1;
            P[3] = d.X(i);
            Ys[1] = P[1];
            Ys[2] = P[2];
            Ys[3] = (P[1] + P[2]) / 2;
            const double c = DroiteMoindresCarres(d, debut + n / 3, fin - n / 3, Identite, Identite).c1;
            P[4] = 4 * c * P[3] / (P[1] - P[2]);
            Xs[1] = P[3] + 2 * c * (Ys[1] - Ys[3]);
            Xs[2] = P[3] + 2 * c * (Ys[2] - Ys[3]);
            break;
        }
        case mgLogistique: {
            const double a = d.Y(debut);
            const double b = d.Y(fin);
            const double delta = b - a;
            int i = debut;
            while (i < fin && (d.Y(i) - (a + b) / 2) * delta < 0)
                ++i;
            // The curve runs between 0 and its level y0: the end away from zero. The share
            // y/y0 grows with x when δ > 0 and falls when δ < 0.
            P[1] = std::abs(b) >= std::abs(a) ? b : a;
            P[2] = d.X(i);
            const double sens = delta * P[1] > 0 ? 1 : -1;
            const double q = sens > 0 ? 0.731 : 0.269;
            const double qPrime = sens > 0 ? 0.269 : 0.731;
            while (i < fin && (d.Y(i) / P[1] - q) * sens < 0)
                ++i;
            int j = i;
            while (j > debut && (d.Y(j) / P[1] - qPrime) * sens > 0)
                --j;
            P[3] = sens * (d.X(i) - d.X(j)) / 2;
            Ys[1] = P[1] / 2;
            Xs[1] = P[2];
            Xs[2] = P[2] + P[3];
            Ys[2] = 0.731 * P[1];
            break;
        }
        case mgDoubleExponentielle: {
            TVecteur x(d.vx.size()), y(d.vx.size()), d2;
            for (int r = 0; r < n; ++r) {
                x[r] = d.X(debut + r);
                y[r] = d.Y(debut + r);
            }
            DeriveeSecondeVecteur(x, y, n, d2, 2, 5);
            const double delta = y[n - 1] - y[0];
            // The curve leaves 0 with a zero slope for its final level y0, of either sign: the
            // end of the data away from zero.
            P[1] = std::abs(y[n - 1]) >= std::abs(y[0]) ? y[n - 1] : y[0];
            // The inflection: where the curvature changes its sign.
            int j = 0;
            while (j < n && d2[j] * delta > 0)
                ++j;
            if (j >= n)
                Impossible();
            const double pente = DeriveePoint(x, y, j, n, 2, 5);
            P[2] = y[j] / pente;
            P[3] = (P[1] - y[j]) / pente;
            Ys[1] = P[1];
            Xs[1] = P[2];
            Xs[2] = P[3];
            Ys[2] = P[1];
            break;
        }
        case mgAffineDouble: {
            modeleOK = n > 11;
            if (!modeleOK)
                break;
            TStatistiqueDeuxVar stat;
            // The early segment grows while it stays straight.
            int k = debut + 1;
            do {
                k += 2;
                stat.Init(d.vx, d.vy, debut, k);
            } while (!(k > imilieu || std::abs(stat.Correlation()) < 0.95));
            Tdroite droite = DroiteMoindresCarres(d, debut, k, Identite, Identite);
            P[1] = droite.c1;
            P[2] = droite.c0;
            double x0 = d.X(debut), x1 = x0;
            for (int r = debut + 1; r <= k; ++r) {
                x0 = std::min(x0, d.X(r));
                x1 = std::max(x1, d.X(r));
            }
            regleDixieme(x0, x1);
            // The late segment shrinks the same way from the end.
            k = fin - 1;
            do {
                k -= 2;
                stat.Init(d.vx, d.vy, k, fin);
            } while (!(k < imilieu || std::abs(stat.Correlation()) < 0.95));
            droite = DroiteMoindresCarres(d, k, fin, Identite, Identite);
            P[3] = droite.c1;
            P[4] = droite.c0;
            x0 = d.X(k);
            x1 = x0;
            for (int r = k + 1; r <= fin; ++r) {
                x0 = std::min(x0, d.X(r));
                x1 = std::max(x1, d.X(r));
            }
            Xs[3] = x0 + (x1 - x0) / 10;
            Xs[4] = x1 - (x1 - x0) / 10;
            break;
        }
        case mgManuel:
            break;
        }
        if (modeleOK)
            AffecteTout();
    } catch (const std::exception&) {
        modeleOK = false;
    }
}
