#include "util/fft_noyau.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

// On x86-64 the loops below are compiled twice, for the baseline processor and for AVX2, and the
// loader picks the version the processor runs; the stages of the complex transform are compiled
// once more with eight values a vector, taken where the processor has AVX-512. Each lane does the
// same operations in the same order and the build forbids contracting multiply-adds, so every
// version gives the same bits.
#if defined(__x86_64__) && defined(__has_attribute)
#if __has_attribute(target_clones)
#define FFT_VERSIONS __attribute__((target_clones("avx2", "default")))
#define FFT_AVX512
#endif
#endif
#ifndef FFT_VERSIONS
#define FFT_VERSIONS
#endif

#define FFT_EN_LIGNE [[gnu::always_inline]] inline

namespace {

// Four doubles: one AVX register, two SSE2 registers on the baseline.
using v4d = double __attribute__((vector_size(32)));
using v4masque = decltype(v4d{} != v4d{});
// Eight doubles: one AVX-512 register.
using v8d = double __attribute__((vector_size(64)));

// Doubles in a vector of type V.
template <typename V> constexpr int largeur = sizeof(V) / sizeof(double);

template <typename V> FFT_EN_LIGNE void diffuse(V& v, double x)
{
    for (int l = 0; l < largeur<V>; ++l)
        v[l] = x;
}

// Blocks of values this long (32 KiB of real and imaginary parts) go through all the stages that
// stay inside them while they sit in the first-level cache.
constexpr int blocCache = 2048;
// Values of each part (real, imaginary) in the columns the later stages take together: 256 KiB,
// within the second-level cache with the other part.
constexpr int valeursColonnes = 32768;
// Rows of the columns at most: longer transforms take longer blocks, so that the columns stay
// at least eight values wide.
constexpr int lignesColonneMax = 512;

template <typename V> FFT_EN_LIGNE void charge(V& v, const double* p)
{
    std::memcpy(&v, p, sizeof v);
}

template <typename V> FFT_EN_LIGNE void range(double* p, const V& v)
{
    std::memcpy(p, &v, sizeof v);
}

FFT_EN_LIGNE void chargeRenverse(v4d& v, const double* p)
{
    v4d w;
    charge(w, p);
    v = __builtin_shufflevector(w, w, 3, 2, 1, 0);
}

FFT_EN_LIGNE void rangeRenverse(double* p, const v4d& v)
{
    range(p, __builtin_shufflevector(v, v, 3, 2, 1, 0));
}

// The transpose of the 4 x 4 values a[0..3] (rows) into o[0..3].
FFT_EN_LIGNE void transpose4(const v4d* a, v4d* o)
{
    const v4d t0 = __builtin_shufflevector(a[0], a[1], 0, 4, 2, 6);
    const v4d t1 = __builtin_shufflevector(a[0], a[1], 1, 5, 3, 7);
    const v4d t2 = __builtin_shufflevector(a[2], a[3], 0, 4, 2, 6);
    const v4d t3 = __builtin_shufflevector(a[2], a[3], 1, 5, 3, 7);
    o[0] = __builtin_shufflevector(t0, t2, 0, 1, 4, 5);
    o[1] = __builtin_shufflevector(t1, t3, 0, 1, 4, 5);
    o[2] = __builtin_shufflevector(t0, t2, 2, 3, 6, 7);
    o[3] = __builtin_shufflevector(t1, t3, 2, 3, 6, 7);
}

// The butterfly of a decimation-in-time stage: b is turned by the twiddle (c, s), then added to
// and taken from a.
template <typename V> FFT_EN_LIGNE void papillon(V& ar, V& ai, V& br, V& bi, const V& c, const V& s)
{
    const V u = br * c - bi * s;
    const V v = br * s + bi * c;
    br = ar - u;
    bi = ai - v;
    ar = ar + u;
    ai = ai + v;
}

// The stages of spans 2 and 4 over groups of four neighbours, one group per vector; their
// twiddles are 1 and (0, s4), s4 = ∓1, whose products need no multiplication.
FFT_EN_LIGNE void passeDeuxQuatre(const double* sre, const double* sim, double* re, double* im, int n,
                                  double s4)
{
    const v4d signe2{1, -1, 1, -1};
    const v4d signe4{1, 1, -1, -1};
    const v4d s{s4, s4, s4, s4};
    for (int a = 0; a < n; a += 4) {
        v4d r, i;
        charge(r, sre + a);
        charge(i, sim + a);
        r = __builtin_shufflevector(r, r, 0, 0, 2, 2) + __builtin_shufflevector(r, r, 1, 1, 3, 3) * signe2;
        i = __builtin_shufflevector(i, i, 0, 0, 2, 2) + __builtin_shufflevector(i, i, 1, 1, 3, 3) * signe2;
        // (x, y) turned by (0, s4) is (-s4·y, s4·x).
        const v4d br = __builtin_shufflevector(r, -(i * s), 2, 7, 2, 7);
        const v4d bi = __builtin_shufflevector(i, r * s, 2, 7, 2, 7);
        r = __builtin_shufflevector(r, r, 0, 1, 0, 1) + br * signe4;
        i = __builtin_shufflevector(i, i, 0, 1, 0, 1) + bi * signe4;
        range(re + a, r);
        range(im + a, i);
    }
}

// Values laid out as rows of L lanes (L a multiple of 4, row after row), row t lane l standing for
// the value j0 + l + pas·t of the transform. One stage pairs rows q apart in groups of 2q rows;
// the twiddle of row offset u, lane l, is tc[pas·u + l], tc already pointing at j0 in the stage's
// table.
template <int L, typename V>
FFT_EN_LIGNE void etageLignes(double* re, double* im, int lignes, int q, const double* tc, const double* ts,
                              int pas)
{
    for (int t0 = 0; t0 < lignes; t0 += 2 * q) {
        for (int u = 0; u < q; ++u) {
            double* ra = re + (t0 + u) * L;
            double* ia = im + (t0 + u) * L;
            double* rb = ra + q * L;
            double* ib = ia + q * L;
            for (int l = 0; l < L; l += largeur<V>) {
                V c, s, ar, ai, br, bi;
                charge(c, tc + pas * u + l);
                charge(s, ts + pas * u + l);
                charge(ar, ra + l);
                charge(ai, ia + l);
                charge(br, rb + l);
                charge(bi, ib + l);
                papillon(ar, ai, br, bi, c, s);
                range(ra + l, ar);
                range(ia + l, ai);
                range(rb + l, br);
                range(ib + l, bi);
            }
        }
    }
}

// Two stages (half spans q and 2q rows) in one pass: each group of four rows u, u + q, u + 2q,
// u + 3q goes through its two butterflies of the first stage, then its two of the second. Every
// butterfly sees the values it would see stage by stage.
template <int L, typename V>
FFT_EN_LIGNE void deuxEtagesLignes(double* re, double* im, int lignes, int q, const double* tc1,
                                   const double* ts1, const double* tc2, const double* ts2, int pas)
{
    for (int t0 = 0; t0 < lignes; t0 += 4 * q) {
        for (int u = 0; u < q; ++u) {
            double* r0 = re + (t0 + u) * L;
            double* i0 = im + (t0 + u) * L;
            for (int l = 0; l < L; l += largeur<V>) {
                V c1, s1, c2, s2, c3, s3;
                charge(c1, tc1 + pas * u + l);
                charge(s1, ts1 + pas * u + l);
                charge(c2, tc2 + pas * u + l);
                charge(s2, ts2 + pas * u + l);
                charge(c3, tc2 + pas * (u + q) + l);
                charge(s3, ts2 + pas * (u + q) + l);
                V ra, ia, rb, ib, rc, ic, rd, id;
                charge(ra, r0 + l);
                charge(ia, i0 + l);
                charge(rb, r0 + q * L + l);
                charge(ib, i0 + q * L + l);
                charge(rc, r0 + 2 * q * L + l);
                charge(ic, i0 + 2 * q * L + l);
                charge(rd, r0 + 3 * q * L + l);
                charge(id, i0 + 3 * q * L + l);
                papillon(ra, ia, rb, ib, c1, s1);
                papillon(rc, ic, rd, id, c1, s1);
                papillon(ra, ia, rc, ic, c2, s2);
                papillon(rb, ib, rd, id, c3, s3);
                range(r0 + l, ra);
                range(i0 + l, ia);
                range(r0 + q * L + l, rb);
                range(i0 + q * L + l, ib);
                range(r0 + 2 * q * L + l, rc);
                range(i0 + 2 * q * L + l, ic);
                range(r0 + 3 * q * L + l, rd);
                range(i0 + 3 * q * L + l, id);
            }
        }
    }
}

// Every stage of a set of rows (their count a power of two): the stage pairing rows q apart has
// span m = 2·pas·q, whose twiddles start at entry m/2 of the stage tables.
template <int L, typename V>
FFT_EN_LIGNE void etagesLignes(double* re, double* im, int lignes, int pas, int j0, const double* cosEtages,
                               const double* sinEtages)
{
    int q = 1;
    int etages = 0;
    while ((1 << etages) < lignes)
        ++etages;
    if (etages % 2 == 1) {
        etageLignes<L, V>(re, im, lignes, 1, cosEtages + pas + j0, sinEtages + pas + j0, pas);
        q = 2;
    }
    for (; q < lignes; q *= 4) {
        const int d1 = pas * q + j0;
        const int d2 = 2 * pas * q + j0;
        deuxEtagesLignes<L, V>(re, im, lignes, q, cosEtages + d1, sinEtages + d1, cosEtages + d2,
                               sinEtages + d2, pas);
    }
}

// y = facteur·x, n a multiple of 4.
FFT_EN_LIGNE void copieMultiplie(const double* x, double* y, int n, double facteur)
{
    const v4d f{facteur, facteur, facteur, facteur};
    for (int k = 0; k < n; k += 4) {
        v4d v;
        charge(v, x + k);
        range(y + k, v * f);
    }
}

// The first cache-line boundary at or after p.
FFT_EN_LIGNE double* aligne(double* p)
{
    return p + (-(reinterpret_cast<std::uintptr_t>(p) / sizeof(double)) & 7);
}

// The stages beyond the blocks, L neighbouring columns at a time, through a buffer of L·n/bloc
// values of each part.
template <int L, typename V>
FFT_EN_LIGNE void colonnes(double* re, double* im, int n, int bloc, const double* cosEtages,
                           const double* sinEtages, double facteur, double* tampon)
{
    const int lignes = n / bloc;
    double* tr = tampon;
    double* ti = tampon + L * lignes;
    V f;
    diffuse(f, facteur);
    for (int j = 0; j < bloc; j += L) {
        for (int t = 0; t < lignes; ++t) {
            std::memcpy(tr + L * t, re + j + bloc * t, L * sizeof(double));
            std::memcpy(ti + L * t, im + j + bloc * t, L * sizeof(double));
        }
        etagesLignes<L, V>(tr, ti, lignes, bloc, j, cosEtages, sinEtages);
        for (int t = 0; t < lignes; ++t) {
            for (int l = 0; l < L; l += largeur<V>) {
                V vr, vi;
                charge(vr, tr + L * t + l);
                charge(vi, ti + L * t + l);
                range(re + j + bloc * t + l, vr * f);
                range(im + j + bloc * t + l, vi * f);
            }
        }
    }
}

// The stages whose span fits a block of `bloc` values, on a block in cache: from sre, sim into
// r, i (which may be the same).
template <typename V>
FFT_EN_LIGNE void etagesBloc(const double* sre, const double* sim, double* r, double* i, int bloc,
                             const double* cosEtages, const double* sinEtages)
{
    passeDeuxQuatre(sre, sim, r, i, bloc, sinEtages[3]);
    if constexpr (largeur<V> == 4) {
        etagesLignes<4, V>(r, i, bloc / 4, 4, 0, cosEtages, sinEtages);
    } else if (bloc >= 8) {
        // Rows of eight from span 16 on.
        etageLignes<4, v4d>(r, i, bloc / 4, 1, cosEtages + 4, sinEtages + 4, 4);
        etagesLignes<8, V>(r, i, bloc / 8, 8, 0, cosEtages, sinEtages);
    }
}

// The length of the blocks of a transform of n values.
int tailleBloc(int n)
{
    int bloc = std::min(n, blocCache);
    while (n / bloc > lignesColonneMax)
        bloc *= 2;
    return bloc;
}

// k reversed on `bits` bits.
FFT_EN_LIGNE int inverseBits(int k, int bits)
{
    int r = 0;
    for (int b = 0; b < bits; ++b, k >>= 1)
        r = (r << 1) | (k & 1);
    return r;
}

// The blocks' stages taken straight from values in natural order, whose real and imaginary parts
// are interleaved in z: no pass over the whole vector puts them in bit-reversed order first. The
// block at bloc·b holds the values c + lignes·m (c the reversal of b among the lignes = n/bloc
// blocks) in the bit-reversed order of m. The values of four neighbouring c lie side by side in
// one cache line of z: their four blocks are gathered together, a line at a time, then go through
// their stages one after the other while they sit in cache. lignes >= 4.
template <typename V>
FFT_EN_LIGNE void blocsEntrelaces(const double* z, double* re, double* im, int n, int bloc,
                                  const double* cosEtages, const double* sinEtages)
{
    constexpr int G = 4;
    const int lignes = n / bloc;
    const int quart = bloc / 4;
    int bitsLignes = 0;
    while ((1 << bitsLignes) < lignes)
        ++bitsLignes;
    int bitsQuart = 0;
    while ((1 << bitsQuart) < quart)
        ++bitsQuart;
    thread_local std::vector<int> inverseQuart;
    inverseQuart.resize(quart);
    for (int k = 0; k < quart; ++k)
        inverseQuart[k] = inverseBits(k, bitsQuart);
    thread_local std::vector<double> memoire;
    if (memoire.size() < 2 * G * std::size_t(bloc) + 8)
        memoire.resize(2 * G * std::size_t(bloc) + 8);
    double* const t = aligne(memoire.data());
    // Position 4a + l of a block holds row m0 + rangee[l]·quart, m0 the reversal of a.
    constexpr int rangee[4] = {0, 2, 1, 3};
    // Rows fetched this many steps ahead: no prefetcher of the processor guesses their order.
    constexpr int avance = 16;
    const std::ptrdiff_t pasLigne = 2 * std::ptrdiff_t(lignes);
    const std::ptrdiff_t pasQuart = pasLigne * quart;
    for (int c0 = 0; c0 < lignes; c0 += G) {
        // In the order of the blocks, which then fill in order.
        for (int q = 0; q < quart; ++q) {
            const int a = 4 * q;
            const double* ligne = z + 2 * c0 + pasLigne * inverseQuart[q];
            if (q + avance < quart) {
                const double* loin = z + 2 * c0 + pasLigne * inverseQuart[q + avance];
                for (int l = 0; l < 4; ++l)
                    for (int o = 0; o < 2 * G; o += 8)
                        __builtin_prefetch(loin + rangee[l] * pasQuart + o);
            }
            for (int h = 0; h < G / 2; ++h) {
                v4d g[4], o[4];
                for (int l = 0; l < 4; ++l)
                    charge(g[l], ligne + rangee[l] * pasQuart + 4 * h);
                transpose4(g, o);
                double* const u = t + 4 * h * bloc + a;
                range(u, o[0]);
                range(u + bloc, o[1]);
                range(u + 2 * bloc, o[2]);
                range(u + 3 * bloc, o[3]);
            }
        }
        for (int k = 0; k < G; ++k) {
            double* r = t + 2 * k * bloc;
            double* i = r + bloc;
            etagesBloc<V>(r, i, r, i, bloc, cosEtages, sinEtages);
            const std::ptrdiff_t debut = std::ptrdiff_t(inverseBits(c0 + k, bitsLignes)) * bloc;
            std::memcpy(re + debut, r, bloc * sizeof(double));
            std::memcpy(im + debut, i, bloc * sizeof(double));
        }
    }
}

// The buffer of the later stages: 2·valeursColonnes values, aligned on a cache line so that no row
// of the buffer straddles two. Kept from one transform to the next: spectra and sonograms
// transform again and again.
double* tamponColonnes()
{
    thread_local std::vector<double> memoire;
    if (memoire.size() < 2 * valeursColonnes + 8)
        memoire.resize(2 * valeursColonnes + 8);
    return aligne(memoire.data());
}

// Stages whose span fits a block run block by block while the block is in cache. The later
// stages combine, for each position j in a block, the values j + bloc·t (t = 0.. n/bloc - 1): a
// column of the values seen as rows of `bloc`. Neighbouring columns are copied together into a
// small buffer, go through all those stages there and are copied back: each value crosses memory
// twice in all instead of once per stage or two. n >= 4. With `entrelace`, the input is not in
// re and im but interleaved there in natural order (see blocsEntrelaces).
template <typename V>
FFT_EN_LIGNE void complexe(double* re, double* im, int n, const double* cosEtages, const double* sinEtages,
                           double facteur, const double* entrelace)
{
    const int bloc = tailleBloc(n);
    if (entrelace != nullptr)
        blocsEntrelaces<V>(entrelace, re, im, n, bloc, cosEtages, sinEtages);
    // Values not aligned on a cache line (the usual case for large vectors) would make each
    // load of eight straddle two lines: the block then goes through a buffer that is aligned.
    const bool enPlace =
        (reinterpret_cast<std::uintptr_t>(re) | reinterpret_cast<std::uintptr_t>(im)) % 64 == 0;
    thread_local std::vector<double> memoireBloc;
    double* r = nullptr;
    double* i = nullptr;
    if (!enPlace) {
        if (memoireBloc.size() < 2 * std::size_t(bloc) + 8)
            memoireBloc.resize(2 * std::size_t(bloc) + 8);
        r = aligne(memoireBloc.data());
        i = r + bloc;
    }
    for (int debut = 0; entrelace == nullptr && debut < n; debut += bloc) {
        if (enPlace) {
            r = re + debut;
            i = im + debut;
        }
        etagesBloc<V>(re + debut, im + debut, r, i, bloc, cosEtages, sinEtages);
        const double f = bloc == n ? facteur : 1;
        if (!enPlace) {
            copieMultiplie(r, re + debut, bloc, f);
            copieMultiplie(i, im + debut, bloc, f);
        } else if (f != 1) {
            copieMultiplie(r, r, bloc, f);
            copieMultiplie(i, i, bloc, f);
        }
    }
    if (bloc == n)
        return;
    const int lignes = n / bloc;
    double* const tampon = tamponColonnes();
    if (lignes * 128 <= valeursColonnes)
        colonnes<128, V>(re, im, n, bloc, cosEtages, sinEtages, facteur, tampon);
    else if (lignes * 64 <= valeursColonnes)
        colonnes<64, V>(re, im, n, bloc, cosEtages, sinEtages, facteur, tampon);
    else if (lignes * 32 <= valeursColonnes)
        colonnes<32, V>(re, im, n, bloc, cosEtages, sinEtages, facteur, tampon);
    else if (lignes * 16 <= valeursColonnes)
        colonnes<16, V>(re, im, n, bloc, cosEtages, sinEtages, facteur, tampon);
    else
        colonnes<8, V>(re, im, n, bloc, cosEtages, sinEtages, facteur, tampon);
}

FFT_VERSIONS void complexe4(double* re, double* im, int n, const double* cosEtages, const double* sinEtages,
                            double facteur, const double* entrelace)
{
    complexe<v4d>(re, im, n, cosEtages, sinEtages, facteur, entrelace);
}

#ifdef FFT_AVX512
// Eight values per vector where the processor has AVX-512.
__attribute__((target("avx512f"))) void complexe8(double* re, double* im, int n, const double* cosEtages,
                                                  const double* sinEtages, double facteur,
                                                  const double* entrelace)
{
    complexe<v8d>(re, im, n, cosEtages, sinEtages, facteur, entrelace);
}
#endif

} // namespace

void FFTnoyauComplexe(double* re, double* im, int n, const double* cosEtages, const double* sinEtages,
                      double facteur)
{
    if (n < 4) {
        if (n == 2) {
            const double r = re[1];
            const double i = im[1];
            re[1] = re[0] - r;
            im[1] = im[0] - i;
            re[0] += r;
            im[0] += i;
        }
        for (int k = 0; k < n; ++k) {
            re[k] *= facteur;
            im[k] *= facteur;
        }
        return;
    }
#ifdef FFT_AVX512
    static const bool avx512 = __builtin_cpu_supports("avx512f");
    if (avx512) {
        complexe8(re, im, n, cosEtages, sinEtages, facteur, nullptr);
        return;
    }
#endif
    complexe4(re, im, n, cosEtages, sinEtages, facteur, nullptr);
}

namespace {

// Z[k] and Z[h - k] (h = N/2) give the transforms of the even and odd values,
//   E[k] = (Z[k] + conj Z[h-k]) / 2,   O[k] = (Z[k] - conj Z[h-k]) / 2i,
// and X[k] = E[k] + W^k O[k], X[k + h] = E[k] - W^k O[k]. k and h - k are taken together: each
// pair's outputs in re overwrite only that pair's inputs, and im is free. Four pairs at a time,
// the values of h - k read and written in reverse.
FFT_VERSIONS void noyauReelFinal(double* re, double* im, int N, const double* tc, const double* ts,
                                 double facteur)
{
    const int h = N / 2;
    double* zi = re + h;
    const v4d demi{0.5, 0.5, 0.5, 0.5};
    const v4d f{facteur, facteur, facteur, facteur};
    int k = 1;
    for (; k + 3 < h / 2; k += 4) {
        const int j0 = h - k - 3;
        v4d zrk, zik, zrj, zij, ck, sk;
        charge(zrk, re + k);
        charge(zik, zi + k);
        chargeRenverse(zrj, re + j0);
        chargeRenverse(zij, zi + j0);
        charge(ck, tc + k);
        charge(sk, ts + k);
        const v4d sr = (zrk + zrj) * demi;
        const v4d di = (zik - zij) * demi;
        const v4d si = (zik + zij) * demi;
        const v4d dr = (zrk - zrj) * demi;
        // The twiddle of h - k is that of k reflected: (-cos, sin). So O[h-k] turned by it is
        // (-tr, ti) when O[k] turned by that of k is (tr, ti).
        const v4d tr = ck * si - sk * -dr;
        const v4d ti = ck * -dr + sk * si;
        range(re + k, (sr + tr) * f);
        range(im + k, (di + ti) * f);
        range(re + k + h, (sr - tr) * f);
        range(im + k + h, (di - ti) * f);
        rangeRenverse(re + j0, (sr - tr) * f);
        rangeRenverse(im + j0, (-di + ti) * f);
        rangeRenverse(re + j0 + h, (sr + tr) * f);
        rangeRenverse(im + j0 + h, (-di - ti) * f);
    }
    for (; k <= h / 2; ++k) {
        const int j = h - k;
        const double zrk = re[k];
        const double zik = zi[k];
        const double zrj = re[j];
        const double zij = zi[j];
        const auto sortie = [&](int i, double er, double ei, double orr, double oi) {
            const double tr = tc[i] * orr - ts[i] * oi;
            const double ti = tc[i] * oi + ts[i] * orr;
            re[i] = (er + tr) * facteur;
            im[i] = (ei + ti) * facteur;
            re[i + h] = (er - tr) * facteur;
            im[i + h] = (ei - ti) * facteur;
        };
        const double sr = (zrk + zrj) * 0.5;
        const double di = (zik - zij) * 0.5;
        const double si = (zik + zij) * 0.5;
        const double dr = (zrk - zrj) * 0.5;
        sortie(k, sr, di, si, -dr);
        if (j != k)
            sortie(j, sr, -di, si, dr);
    }
    const double z0r = re[0];
    const double z0i = zi[0];
    re[0] = (z0r + z0i) * facteur;
    im[0] = 0;
    re[h] = (z0r - z0i) * facteur;
    im[h] = 0;
}

FFT_VERSIONS bool noyauToutNul(const double* x, int n)
{
    constexpr int morceau = 64;
    int k = 0;
    for (; k + morceau <= n; k += morceau) {
        v4masque nonNul{};
        for (int l = 0; l < morceau; l += 4) {
            v4d v;
            charge(v, x + k + l);
            nonNul |= v != v4d{};
        }
        if (nonNul[0] | nonNul[1] | nonNul[2] | nonNul[3])
            return false;
    }
    for (; k < n; ++k)
        if (x[k] != 0)
            return false;
    return true;
}

// Past the last-level cache, the transposition goes by tiles of 128 x 128 values: an index is
// split into its 7 high bits a, its middle bits m and its 7 low bits c, and its reversal is
// rev(c) rev(m) rev(a). For each m, the 128 runs of 128 values (one per a) are read and written
// as the 128 runs of their reversal (one per c), 4 x 4 values at a time through registers. Long
// runs and few pages per tile are what a vector of megabytes needs, where each line read or
// written alone costs a trip to memory.
FFT_EN_LIGNE void bitsInversesParGrandesTuiles(const double* x, double* y, int bits, const int* r)
{
    constexpr int b = 7;
    constexpr int T = 1 << b;
    const int haut = bits - b;
    int rb[T];
    for (int a = 0; a < T; ++a)
        rb[a] = r[a] >> haut;
    const int milieux = 1 << (bits - 2 * b);
    for (int m = 0; m < milieux; ++m) {
        const double* source = x + (std::ptrdiff_t(m) << b);
        double* cible = y + r[m << b];
        for (int ab = 0; ab < T; ab += 4) {
            const double* lignes[4];
            for (int i = 0; i < 4; ++i)
                lignes[i] = source + (std::ptrdiff_t(rb[ab + i]) << haut);
            for (int cb = 0; cb < T; cb += 4) {
                v4d g[4], o[4];
                for (int i = 0; i < 4; ++i)
                    charge(g[i], lignes[i] + cb);
                transpose4(g, o);
                for (int q = 0; q < 4; ++q)
                    range(cible + (std::ptrdiff_t(rb[cb + q]) << haut) + ab, o[q]);
            }
        }
    }
}

// An index is split into its 3 high bits h, its middle bits and its 3 low bits l; its reversal is
// rev(l) rev(middle) rev(h). For each middle, the 8 runs of 8 values (one per h, one cache line
// each) are read, the 8 x 8 tile transposed in registers, and written as 8 runs (one per l). The
// rows are taken in the order rev(h), so that each written run comes out in order. The middle of
// the output is the reversal of the middle of the input (r of the middle shifted by 3).
FFT_VERSIONS void noyauBitsInverses(const double* x, double* y, int n, const int* r)
{
    int bits = 0;
    while ((1 << bits) < n)
        ++bits;
    if (bits < 8) {
        for (int k = 0; k < n; ++k)
            y[r[k]] = x[k];
        return;
    }
    if (bits >= 20) {
        bitsInversesParGrandesTuiles(x, y, bits, r);
        return;
    }
    const int haut = bits - 3;
    int ligne[8];
    for (int i = 0; i < 8; ++i)
        ligne[i] = r[i] >> haut;
    int bas[8];
    for (int l = 0; l < 8; ++l)
        bas[l] = r[l];
    // Up to the size of the caches, the tiles are taken in the order of the output, which then
    // fills in order; beyond, in the order of the input (measured faster on 8 MiB signals).
    const bool ordreSortie = n <= (1 << 17);
    for (int milieu = 0; milieu < n >> 6; ++milieu) {
        const int source = ordreSortie ? r[milieu << 3] : milieu << 3;
        double* cible = y + (ordreSortie ? milieu << 3 : r[milieu << 3]);
        v4d g[8], d[8], o[4];
        for (int p = 0; p < 8; ++p) {
            const double* s = x + (ligne[p] << haut) + source;
            charge(g[p], s);
            charge(d[p], s + 4);
        }
        transpose4(g, o);
        for (int l = 0; l < 4; ++l)
            range(cible + bas[l], o[l]);
        transpose4(g + 4, o);
        for (int l = 0; l < 4; ++l)
            range(cible + bas[l] + 4, o[l]);
        transpose4(d, o);
        for (int l = 0; l < 4; ++l)
            range(cible + bas[l + 4], o[l]);
        transpose4(d + 4, o);
        for (int l = 0; l < 4; ++l)
            range(cible + bas[l + 4] + 4, o[l]);
    }
}

} // namespace

// The versions for each processor are chosen inside this file only: the public routines are plain
// functions, so that their callers see an ordinary symbol whichever compiler built them.
void FFTnoyauReel(const double* x, double* re, double* im, int N, const int* r, const double* cosEtages,
                  const double* sinEtages, double facteur)
{
    const int n = N / 2;
    const int lignes = n / tailleBloc(n);
    // Gathering the blocks from the signal saves the pass that puts it in bit-reversed order
    // while the signal stays within the last-level cache; past that, the rows of the signal it
    // reads, far apart, cost more than the pass by tiles.
    if (lignes >= 4 && lignes <= 64) {
#ifdef FFT_AVX512
        static const bool avx512 = __builtin_cpu_supports("avx512f");
        if (avx512)
            complexe8(re, re + n, n, cosEtages, sinEtages, 1, x);
        else
#endif
            complexe4(re, re + n, n, cosEtages, sinEtages, 1, x);
    } else {
        noyauBitsInverses(x, re, N, r);
        FFTnoyauComplexe(re, re + n, n, cosEtages, sinEtages, 1);
    }
    noyauReelFinal(re, im, N, cosEtages + n, sinEtages + n, facteur);
}

void FFTnoyauReelFinal(double* re, double* im, int N, const double* tc, const double* ts, double facteur)
{
    noyauReelFinal(re, im, N, tc, ts, facteur);
}

bool FFTnoyauToutNul(const double* x, int n)
{
    return noyauToutNul(x, n);
}

void FFTnoyauBitsInverses(const double* x, double* y, int n, const int* r)
{
    noyauBitsInverses(x, y, n, r);
}
