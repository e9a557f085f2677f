#include "util/fft.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

std::uint8_t typeFenetreFFT = 0;
bool avecZeroPadding = false;

int tailleTables = 0;
std::uint8_t fenetreTables = 0;
TVecteurInt tableBitsInverses(2048);
TVecteur tableCos(2048);
TVecteur tableSin(2048);
TVecteur tableFenetre(2048);

bool signalCompleteZeros = false;
double correctionAmplitudeFFT = 1;
double correctionFenetre = 1;

namespace {

// Length and sign for which the trigonometric and bit-reversal tables hold, whatever tailleTables
// says: the inverse tables reset tailleTables but are still valid for the transform.
int tailleTrigo = 0;
double signeTrigo = -1;

// Stages up to this span run block by block while the block stays in cache.
constexpr int tailleBloc = 4096;
// Twiddles of those stages laid end to end: entry m/2 + j holds the table value j·N/m of span m.
TVecteur cosEtages, sinEtages;

using v2d = double __attribute__((vector_size(16)));

v2d charge(const double* p)
{
    v2d v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void range(double* p, v2d v)
{
    std::memcpy(p, &v, sizeof v);
}

bool estPuissanceDeux(int N)
{
    return N > 0 && (N & (N - 1)) == 0;
}

void agrandit(TVecteur& v, int n)
{
    if (static_cast<int>(v.size()) < n)
        v.resize(n);
}

void construitTrigo(int N, double signe)
{
    agrandit(tableCos, N);
    agrandit(tableSin, N);
    agrandit(tableFenetre, N);
    if (static_cast<int>(tableBitsInverses.size()) < N)
        tableBitsInverses.resize(N);
    const double pas = signe * 2 * std::numbers::pi / N;
    for (int k = 0; k < N; ++k) {
        tableCos[k] = std::cos(pas * k);
        tableSin[k] = std::sin(pas * k);
    }
    const int bits = static_cast<int>(std::lround(std::log(double(N)) / std::log(2.0)));
    for (int k = 0; k < N; ++k) {
        int r = 0;
        int v = k;
        for (int b = 0; b < bits; ++b) {
            r = (r << 1) | (v & 1);
            v >>= 1;
        }
        tableBitsInverses[k] = r;
    }
    const int bloc = std::min(N, tailleBloc);
    cosEtages.assign(bloc, 0.0);
    sinEtages.assign(bloc, 0.0);
    for (int m = 2; m <= bloc; m *= 2) {
        for (int j = 0; j < m / 2; ++j) {
            cosEtages[m / 2 + j] = tableCos[j * (N / m)];
            sinEtages[m / 2 + j] = tableSin[j * (N / m)];
        }
    }
    tailleTrigo = N;
    signeTrigo = signe;
}

double valeurFenetre(int type, double x)
{
    switch (type) {
    case 1:
        return 0.54 - 0.46 * std::cos(x);
    case 2:
        return 0.2156 - 0.416 * std::cos(x) + 0.2781 * std::cos(2 * x) - 0.0836 * std::cos(3 * x) +
               0.0069 * std::cos(4 * x);
    case 3:
        return 0.42 - 0.5 * std::cos(x) + 0.08 * std::cos(2 * x);
    default:
        return 1;
    }
}

double correctionDeFenetre(int type)
{
    switch (type) {
    case 1:
        return 1.852;
    case 2:
        return 4.638;
    case 3:
        return 2.381;
    default:
        return 1;
    }
}

// One stage of span m over n values; the twiddle of index j is tc[j·s], ts[j·s]. Two butterflies
// at a time, each lane computing exactly what the scalar butterfly does.
void etage(double* re, double* im, int n, int m, const double* tc, const double* ts, int s)
{
    const int demi = m / 2;
    if (demi == 1) {
        const double c = tc[0];
        const double sn = ts[0];
        for (int a = 0; a < n; a += 2) {
            const double u = re[a + 1] * c - im[a + 1] * sn;
            const double v = re[a + 1] * sn + im[a + 1] * c;
            re[a + 1] = re[a] - u;
            im[a + 1] = im[a] - v;
            re[a] += u;
            im[a] += v;
        }
        return;
    }
    for (int debut = 0; debut < n; debut += m) {
        double* ra = re + debut;
        double* ia = im + debut;
        double* rb = ra + demi;
        double* ib = ia + demi;
        for (int j = 0; j < demi; j += 2) {
            v2d c, sn;
            if (s == 1) {
                c = charge(tc + j);
                sn = charge(ts + j);
            } else {
                c = v2d{tc[j * s], tc[(j + 1) * s]};
                sn = v2d{ts[j * s], ts[(j + 1) * s]};
            }
            const v2d xr = charge(rb + j);
            const v2d xi = charge(ib + j);
            const v2d u = xr * c - xi * sn;
            const v2d v = xr * sn + xi * c;
            const v2d ar = charge(ra + j);
            const v2d ai = charge(ia + j);
            range(rb + j, ar - u);
            range(ib + j, ai - v);
            range(ra + j, ar + u);
            range(ia + j, ai + v);
        }
    }
}

// Stages m and 2m together, in one pass over memory: each group of four values p, p + m/2, p + m,
// p + 3m/2 goes through its two butterflies of stage m, then its two of stage 2m. Every butterfly
// sees the values it sees stage by stage, so the results are identical. s = tailleTrigo / m.
void deuxEtages(double* re, double* im, int n, int m, const double* tc, const double* ts, int s)
{
    const int h = m / 2;
    const auto papillon = [](v2d& ar, v2d& ai, v2d& br, v2d& bi, v2d c, v2d sn) {
        const v2d u = br * c - bi * sn;
        const v2d v = br * sn + bi * c;
        br = ar - u;
        bi = ai - v;
        ar = ar + u;
        ai = ai + v;
    };
    for (int debut = 0; debut < n; debut += 2 * m) {
        double* r = re + debut;
        double* i = im + debut;
        for (int j = 0; j < h; j += 2) {
            const v2d c1{tc[j * s], tc[(j + 1) * s]};
            const v2d s1{ts[j * s], ts[(j + 1) * s]};
            const int s2 = s / 2;
            const v2d c2{tc[j * s2], tc[(j + 1) * s2]};
            const v2d s2v{ts[j * s2], ts[(j + 1) * s2]};
            const v2d c3{tc[(j + h) * s2], tc[(j + 1 + h) * s2]};
            const v2d s3{ts[(j + h) * s2], ts[(j + 1 + h) * s2]};
            v2d r0 = charge(r + j), i0 = charge(i + j);
            v2d r1 = charge(r + j + h), i1 = charge(i + j + h);
            v2d r2 = charge(r + j + m), i2 = charge(i + j + m);
            v2d r3 = charge(r + j + m + h), i3 = charge(i + j + m + h);
            papillon(r0, i0, r1, i1, c1, s1);
            papillon(r2, i2, r3, i3, c1, s1);
            papillon(r0, i0, r2, i2, c2, s2v);
            papillon(r1, i1, r3, i3, c3, s3);
            range(r + j, r0);
            range(i + j, i0);
            range(r + j + h, r1);
            range(i + j + h, i1);
            range(r + j + m, r2);
            range(i + j + m, i2);
            range(r + j + m + h, r3);
            range(i + j + m + h, i3);
        }
    }
}

// The complex transform of n values in place, input in bit-reversed order, with the twiddles of
// the tables (valid for any n up to their length). The stages up to the block length run block
// by block while the block is in cache; each butterfly sees the same values as in the
// stage-by-stage order, so the results are identical.
void transformeComplexe(double* re, double* im, int n)
{
    const int bloc = std::min(n, tailleBloc);
    for (int debut = 0; debut < n; debut += bloc)
        for (int m = 2; m <= bloc; m *= 2)
            etage(re + debut, im + debut, bloc, m, cosEtages.data() + m / 2, sinEtages.data() + m / 2, 1);
    // Beyond the cache, two stages share each pass over the values.
    int m = 2 * bloc;
    for (; 2 * m <= n; m *= 4)
        deuxEtages(re, im, n, m, tableCos.data(), tableSin.data(), tailleTrigo / m);
    if (m <= n)
        etage(re, im, n, m, tableCos.data(), tableSin.data(), tailleTrigo / m);
}

// The transform of N real values (in re, bit-reversed; im all zero) through one complex transform
// of half the length. The even and odd values, taken as the real and imaginary parts of N/2
// complex values, are already in the bit-reversed order of N/2: the first and second halves of
// re. Their transform Z gives the transforms E and O of the even and odd values,
//   E[k] = (Z[k] + conj Z[N/2-k]) / 2,   O[k] = (Z[k] - conj Z[N/2-k]) / 2i,
// and X[k] = E[k] + W^k O[k], X[k + N/2] = E[k] - W^k O[k].
void transformeReelle(double* re, double* im, int N)
{
    const int h = N / 2;
    std::copy(re + h, re + N, im);
    transformeComplexe(re, im, h);
    const double* tc = tableCos.data();
    const double* ts = tableSin.data();
    // k and h - k are taken together: each pair's outputs overwrite only that pair's inputs in
    // the lower half, and the upper half is free.
    for (int k = 1; k <= h / 2; ++k) {
        const int j = h - k;
        const double zrk = re[k];
        const double zik = im[k];
        const double zrj = re[j];
        const double zij = im[j];
        const auto sortie = [&](int i, double er, double ei, double orr, double oi) {
            const double tr = tc[i] * orr - ts[i] * oi;
            const double ti = tc[i] * oi + ts[i] * orr;
            re[i] = er + tr;
            im[i] = ei + ti;
            re[i + h] = er - tr;
            im[i + h] = ei - ti;
        };
        const double sr = (zrk + zrj) / 2;
        const double di = (zik - zij) / 2;
        const double si = (zik + zij) / 2;
        const double dr = (zrk - zrj) / 2;
        sortie(k, sr, di, si, -dr);
        if (j != k)
            sortie(j, sr, -di, si, dr);
    }
    const double z0r = re[0];
    const double z0i = im[0];
    re[0] = z0r + z0i;
    im[0] = 0;
    re[h] = z0r - z0i;
    im[h] = 0;
}

} // namespace

void PrepareTablesFFT(int N)
{
    if (!estPuissanceDeux(N))
        return;
    if (N == tailleTables && typeFenetreFFT == fenetreTables)
        return;
    if (tailleTrigo != N || signeTrigo != -1)
        construitTrigo(N, -1);
    const double pas = 2 * std::numbers::pi / N;
    for (int k = 0; k < N; ++k)
        tableFenetre[k] = valeurFenetre(typeFenetreFFT, pas * k);
    tailleTables = N;
    fenetreTables = typeFenetreFFT;
}

void PrepareTablesInverse(int N)
{
    if (!estPuissanceDeux(N))
        return;
    if (tailleTrigo != N || signeTrigo != 1)
        construitTrigo(N, 1);
    tailleTables = 0;
}

void TransformeeFFT(int N, TVecteur& reel, TVecteur& imag, bool directe)
{
    if (!estPuissanceDeux(N) || static_cast<int>(reel.size()) < N || static_cast<int>(imag.size()) < N)
        return;
    if (tailleTrigo != N) {
        construitTrigo(N, signeTrigo);
        tailleTables = 0;
    }
    double* re = reel.data();
    double* im = imag.data();
    // A real signal (every spectrum of a page) needs only a complex transform of half its length.
    if (N >= 8 && std::all_of(im, im + N, [](double x) { return x == 0; }))
        transformeReelle(re, im, N);
    else
        transformeComplexe(re, im, N);
    if (directe) {
        re[0] /= 2;
        const double facteur = 2.0 / N;
        for (int k = 0; k < N; ++k) {
            re[k] *= facteur;
            im[k] *= facteur;
        }
    } else {
        for (int k = 0; k < N; ++k) {
            re[k] *= 0.5;
            im[k] *= 0.5;
        }
    }
}

void PlaceBitsInverses(const TVecteur& signal, TVecteur& reel, int N)
{
    if (!estPuissanceDeux(N) || tailleTrigo != N || static_cast<int>(signal.size()) < N ||
        static_cast<int>(reel.size()) < N)
        return;
    const double* x = signal.data();
    double* y = reel.data();
    const int* r = tableBitsInverses.data();
    // An index is split into high, middle and low bits, t of each at the ends; its reversal
    // is rev(low) rev(middle) rev(high). For each middle, a tile of 2^t x 2^t values is read
    // as 2^t runs (one per high) and written as 2^t runs (one per low): both sides of a large
    // permutation move in runs instead of one cache line per value.
    constexpr int t = 5;
    constexpr int c = 1 << t;
    int bits = 0;
    while ((1 << bits) < N)
        ++bits;
    if (bits < 2 * t + 2) {
        for (int k = 0; k < N; ++k)
            y[r[k]] = x[k];
        return;
    }
    const int haut = bits - t;
    int revHaut[c];
    for (int i = 0; i < c; ++i)
        revHaut[i] = r[i << haut];
    double tuile[c][c];
    for (int milieu = 0; milieu < N >> (2 * t); ++milieu) {
        const int source = milieu << t;
        const int cible = r[source];
        for (int i = 0; i < c; ++i)
            std::copy_n(x + (i << haut) + source, c, tuile[i]);
        for (int bas = 0; bas < c; ++bas) {
            double* d = y + r[bas] + cible;
            for (int i = 0; i < c; ++i)
                d[revHaut[i]] = tuile[i][bas];
        }
    }
}

void AppliqueFenetreFFT(TVecteur& signal, TVecteur& reel, TVecteur& imag, int N)
{
    if (!estPuissanceDeux(N) || tailleTrigo != N)
        return;
    agrandit(signal, N);
    agrandit(reel, N);
    agrandit(imag, N);
    for (int k = 0; k < N; ++k)
        signal[k] *= tableFenetre[k];
    PlaceBitsInverses(signal, reel, N);
    std::fill_n(imag.begin(), N, 0.0);
    correctionFenetre = correctionDeFenetre(typeFenetreFFT);
    if (correctionFenetre != 1) {
        for (int k = 0; k < N; ++k) {
            reel[k] *= correctionFenetre;
            signal[k] *= correctionFenetre;
        }
    }
}

void PrepareSpectreInverse(TVecteur& reel, TVecteur& imag, int N)
{
    if (!estPuissanceDeux(N) || tailleTrigo != N || static_cast<int>(reel.size()) < N ||
        static_cast<int>(imag.size()) < N)
        return;
    reel[0] *= 2;
    imag[0] *= 2;
    for (int k = 1; k < N; ++k) {
        const int r = tableBitsInverses[k];
        if (r > k) {
            std::swap(reel[k], reel[r]);
            std::swap(imag[k], imag[r]);
        }
    }
}
