#include "util/fft_mixte.h"

#include "util/pages_larges.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <numbers>
#include <vector>

// The loops are compiled for the baseline processor and for AVX2, the loader picking the version
// the processor runs (as the power-of-two transform does).
#if defined(__x86_64__) && defined(__has_attribute)
#if __has_attribute(target_clones)
#define FFTM_VERSIONS __attribute__((target_clones("avx2", "default")))
#define FFTM_AVX512
#endif
#endif
#ifndef FFTM_VERSIONS
#define FFTM_VERSIONS
#endif
#define FFTM_EN_LIGNE [[gnu::always_inline]] inline

namespace fftmixte {

// The transforms are taken four at a time, one per lane of four doubles, or eight at a time
// where the processor has AVX-512.
using v4 = double __attribute__((vector_size(32)));
using v8 = double __attribute__((vector_size(64)));
// Rows fetched this far ahead: the strides of the columns cross a page at each row, where no
// prefetcher of the processor follows them.
constexpr int avance = 8;

#define FFTM_DIFFUSE(x) (V{} + (x))

template <typename V> FFTM_EN_LIGNE void charge(V& v, const double* p)
{
    std::memcpy(&v, p, sizeof v);
}

template <typename V> FFTM_EN_LIGNE void range(double* p, const V& v)
{
    std::memcpy(p, &v, sizeof v);
}

// One pass of the self-sorting transform: sub-length n = p·m, stride s (the product of the
// radices before it). Twiddle of (q, j), j = 1..p−1: entry q·(p−1) + j − 1.
struct Tpasse {
    int p = 0, n = 0, s = 0;
    std::vector<double> c, si;
    // A prime radix above 13, whose butterfly takes p at run time: cos and sin of 2πm/p.
    std::vector<double> cosP, sinP;
};

struct TsousPlan {
    int L = 1;
    std::vector<Tpasse> passes;
};

struct TtableRacines {
    // W^e = bas[e mod 1024] · haut[e / 1024], W = e^(−2πi/N).
    std::vector<double> basC, basS, hautC, hautS;
};

} // namespace fftmixte

struct TplanMixte {
    int N = 0;
    bool bluestein = false;
    // Split into columns of N1 and rows of N2 points.
    int N1 = 1, N2 = 1;
    fftmixte::TsousPlan colonnes, lignes;
    fftmixte::TtableRacines racines;
    // Bluestein: the convolution's length M and plan, the chirp c[n] = e^(−iπn²/N), and the
    // transform of the convolution's kernel conj(c) divided by M.
    int M = 0;
    std::shared_ptr<const TplanMixte> planM;
    std::vector<double> chirpC, chirpS, noyauRe, noyauIm;
};

namespace fftmixte {

bool lisse(int n)
{
    if (n < 1)
        return false;
    for (const int p : {2, 3, 5, 7})
        while (n % p == 0)
            n /= p;
    return n == 1;
}

// The largest prime a pass of the split transform takes: a butterfly of p points costs about p
// multiplications a point, still far below the three transforms of twice the length that the
// chirp-z takes instead.
constexpr int premierMax = 61;

// A length whose prime factors all have a butterfly: 999,999 rows (3³·7·11·13·37) are one.
bool directe(int n)
{
    if (n < 1)
        return false;
    for (int p = 2; p <= premierMax && n > 1; p += (p == 2 ? 1 : 2))
        while (n % p == 0)
            n /= p;
    return n == 1;
}

TtableRacines construitRacines(int N)
{
    TtableRacines t;
    const int bas = std::min(N, 1024);
    const int haut = N / 1024 + 1;
    t.basC.resize(bas);
    t.basS.resize(bas);
    t.hautC.resize(haut);
    t.hautS.resize(haut);
    const double pas = -2 * std::numbers::pi / N;
    for (int e = 0; e < bas; ++e)
        ::sincos(pas * e, &t.basS[e], &t.basC[e]);
    for (int h = 0; h < haut; ++h) {
        const long long e = (1024LL * h) % N;
        ::sincos(pas * static_cast<double>(e), &t.hautS[h], &t.hautC[h]);
    }
    return t;
}

// W^e for 0 <= e < N.
FFTM_EN_LIGNE void racine(const TtableRacines& t, long long e, double& c, double& s)
{
    const auto b = static_cast<std::size_t>(e & 1023);
    const auto h = static_cast<std::size_t>(e >> 10);
    c = t.basC[b] * t.hautC[h] - t.basS[b] * t.hautS[h];
    s = t.basC[b] * t.hautS[h] + t.basS[b] * t.hautC[h];
}

TsousPlan construitSousPlan(int L)
{
    TsousPlan plan;
    plan.L = L;
    std::vector<int> radices;
    int reste = L;
    while (reste % 8 == 0) {
        radices.push_back(8);
        reste /= 8;
    }
    while (reste % 4 == 0) {
        radices.push_back(4);
        reste /= 4;
    }
    // The odd divisors met in turn are primes: their smaller factors are already out.
    for (int p = 2; p <= premierMax && reste > 1; p += (p == 2 ? 1 : 2))
        while (reste % p == 0) {
            radices.push_back(p);
            reste /= p;
        }
    int n = L, s = 1;
    for (const int p : radices) {
        Tpasse passe;
        passe.p = p;
        passe.n = n;
        passe.s = s;
        const int m = n / p;
        passe.c.resize(static_cast<std::size_t>(m) * (p - 1));
        passe.si.resize(passe.c.size());
        if (p > 13) {
            passe.cosP.resize(p);
            passe.sinP.resize(p);
            for (int e = 0; e < p; ++e)
                ::sincos(2 * std::numbers::pi * e / p, &passe.sinP[e], &passe.cosP[e]);
        }
        for (int q = 0; q < m; ++q)
            for (int j = 1; j < p; ++j) {
                const long long e = static_cast<long long>(j) * q % n;
                const std::size_t i = static_cast<std::size_t>(q) * (p - 1) + j - 1;
                ::sincos(-2 * std::numbers::pi * static_cast<double>(e) / n, &passe.si[i], &passe.c[i]);
            }
        plan.passes.push_back(std::move(passe));
        n = m;
        s *= p;
    }
    return plan;
}

// The cosines and sines of 2πjk/p for an odd radix p.
template <int p> struct Tconstantes {
    double c[p][p], s[p][p];
    Tconstantes()
    {
        for (int j = 0; j < p; ++j)
            for (int k = 0; k < p; ++k) {
                c[j][k] = std::cos(2 * std::numbers::pi * (j * k % p) / p);
                s[j][k] = std::sin(2 * std::numbers::pi * (j * k % p) / p);
            }
    }
};

template <int p> const Tconstantes<p>& constantes()
{
    static const Tconstantes<p> k;
    return k;
}

// A[j] = Σₖ a[k]·e^(−2πi·jk/p), p odd: the pairs k, p − k share a cosine and a sine.
template <typename V, int p>
FFTM_EN_LIGNE void dftImpair(const V* ar, const V* ai, V* Ar, V* Ai, const double (&c)[p][p],
                             const double (&s)[p][p])
{
    constexpr int h = (p - 1) / 2;
    V sr[h + 1], si[h + 1], dr[h + 1], di[h + 1];
    V r0 = ar[0], i0 = ai[0];
    for (int k = 1; k <= h; ++k) {
        sr[k] = ar[k] + ar[p - k];
        si[k] = ai[k] + ai[p - k];
        dr[k] = ar[k] - ar[p - k];
        di[k] = ai[k] - ai[p - k];
        r0 += sr[k];
        i0 += si[k];
    }
    Ar[0] = r0;
    Ai[0] = i0;
    for (int j = 1; j <= h; ++j) {
        V Rr = ar[0], Ri = ai[0], Ir = V{}, Ii = V{};
        for (int k = 1; k <= h; ++k) {
            const V cj = FFTM_DIFFUSE(c[j][k]);
            const V sj = FFTM_DIFFUSE(s[j][k]);
            Rr += sr[k] * cj;
            Ri += si[k] * cj;
            Ir += dr[k] * sj;
            Ii += di[k] * sj;
        }
        // A[j] = R − i·I, A[p − j] = R + i·I.
        Ar[j] = Rr + Ii;
        Ai[j] = Ri - Ir;
        Ar[p - j] = Rr - Ii;
        Ai[p - j] = Ri + Ir;
    }
}

// The same for an odd prime p known at run time (p <= premierMax), cosP[e] and sinP[e] those
// of 2πe/p. Its inputs are all written by the caller, for the p the compiler does not know.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
template <typename V>
FFTM_EN_LIGNE void dftImpairQuelconque(const V* ar, const V* ai, V* Ar, V* Ai, int p, const double* cosP,
                                       const double* sinP)
{
    const int h = (p - 1) / 2;
    V sr[premierMax / 2 + 1], si[premierMax / 2 + 1], dr[premierMax / 2 + 1], di[premierMax / 2 + 1];
    V r0 = ar[0], i0 = ai[0];
    for (int k = 1; k <= h; ++k) {
        sr[k] = ar[k] + ar[p - k];
        si[k] = ai[k] + ai[p - k];
        dr[k] = ar[k] - ar[p - k];
        di[k] = ai[k] - ai[p - k];
        r0 += sr[k];
        i0 += si[k];
    }
    Ar[0] = r0;
    Ai[0] = i0;
    for (int j = 1; j <= h; ++j) {
        V Rr = ar[0], Ri = ai[0], Ir = V{}, Ii = V{};
        int e = 0;
        for (int k = 1; k <= h; ++k) {
            e += j;
            if (e >= p)
                e -= p;
            const V cj = FFTM_DIFFUSE(cosP[e]);
            const V sj = FFTM_DIFFUSE(sinP[e]);
            Rr += sr[k] * cj;
            Ri += si[k] * cj;
            Ir += dr[k] * sj;
            Ii += di[k] * sj;
        }
        Ar[j] = Rr + Ii;
        Ai[j] = Ri - Ir;
        Ar[p - j] = Rr - Ii;
        Ai[p - j] = Ri + Ir;
    }
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// A[j] = Σₖ a[k]·e^(−2πi·jk/4), k and j taken at a[k·pas] and A[j·pas].
template <typename V> FFTM_EN_LIGNE void dft4(const V* ar, const V* ai, V* Ar, V* Ai, int pas)
{
    const V t0r = ar[0] + ar[2 * pas], t0i = ai[0] + ai[2 * pas];
    const V t1r = ar[0] - ar[2 * pas], t1i = ai[0] - ai[2 * pas];
    const V t2r = ar[pas] + ar[3 * pas], t2i = ai[pas] + ai[3 * pas];
    const V t3r = ar[pas] - ar[3 * pas], t3i = ai[pas] - ai[3 * pas];
    Ar[0] = t0r + t2r;
    Ai[0] = t0i + t2i;
    Ar[2 * pas] = t0r - t2r;
    Ai[2 * pas] = t0i - t2i;
    // t1 ∓ i·t3
    Ar[pas] = t1r + t3i;
    Ai[pas] = t1i - t3r;
    Ar[3 * pas] = t1r - t3i;
    Ai[3 * pas] = t1i + t3r;
}

// Eight points: the transforms of four of the even and of the odd ones, joined by the eighth
// roots of unity.
template <typename V> FFTM_EN_LIGNE void dft8(const V* ar, const V* ai, V* Ar, V* Ai)
{
    V Er[8], Ei[8];
    dft4(ar, ai, Er, Ei, 2);
    dft4(ar + 1, ai + 1, Er + 1, Ei + 1, 2);
    const V r = FFTM_DIFFUSE(0.70710678118654752440);
    // The odd ones' transform O[j] sits at Er[2j + 1]; W8^j·O[j].
    const V o0r = Er[1], o0i = Ei[1];
    const V o1r = r * (Er[3] + Ei[3]), o1i = r * (Ei[3] - Er[3]);
    const V o2r = Ei[5], o2i = -Er[5];
    const V o3r = r * (Ei[7] - Er[7]), o3i = -(r * (Er[7] + Ei[7]));
    Ar[0] = Er[0] + o0r;
    Ai[0] = Ei[0] + o0i;
    Ar[4] = Er[0] - o0r;
    Ai[4] = Ei[0] - o0i;
    Ar[1] = Er[2] + o1r;
    Ai[1] = Ei[2] + o1i;
    Ar[5] = Er[2] - o1r;
    Ai[5] = Ei[2] - o1i;
    Ar[2] = Er[4] + o2r;
    Ai[2] = Ei[4] + o2i;
    Ar[6] = Er[4] - o2r;
    Ai[6] = Ei[4] - o2i;
    Ar[3] = Er[6] + o3r;
    Ai[3] = Ei[6] + o3i;
    Ar[7] = Er[6] - o3r;
    Ai[7] = Ei[6] - o3i;
}

// The butterflies of one q of a pass; `tourne`: its outputs j > 0 are turned by their twiddles
// (those of q = 0 are all 1).
template <typename V, int p, bool tourne>
FFTM_EN_LIGNE void papillonsRadix(const Tpasse& P, int q, const V* xr, const V* xi, V* yr, V* yi,
                                  const double (&cc)[p][p], const double (&ss)[p][p])
{
    const int s = P.s, m = P.n / p;
    // Written for j = 1..p−1 when turned, read only then.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
    V wc[p], ws[p];
    if constexpr (tourne) {
        for (int j = 1; j < p; ++j) {
            wc[j] = FFTM_DIFFUSE(P.c[static_cast<std::size_t>(q) * (p - 1) + j - 1]);
            ws[j] = FFTM_DIFFUSE(P.si[static_cast<std::size_t>(q) * (p - 1) + j - 1]);
        }
    }
    for (int r = 0; r < s; ++r) {
        V ar[p], ai[p], Ar[p], Ai[p];
        for (int k = 0; k < p; ++k) {
            ar[k] = xr[r + s * (q + m * k)];
            ai[k] = xi[r + s * (q + m * k)];
        }
        if constexpr (p == 2) {
            Ar[0] = ar[0] + ar[1];
            Ai[0] = ai[0] + ai[1];
            Ar[1] = ar[0] - ar[1];
            Ai[1] = ai[0] - ai[1];
        } else if constexpr (p == 4) {
            dft4(ar, ai, Ar, Ai, 1);
        } else if constexpr (p == 8) {
            dft8(ar, ai, Ar, Ai);
        } else {
            dftImpair<V, p>(ar, ai, Ar, Ai, cc, ss);
        }
        const int base = r + s * p * q;
        yr[base] = Ar[0];
        yi[base] = Ai[0];
        for (int j = 1; j < p; ++j) {
            if constexpr (tourne) {
                yr[base + s * j] = Ar[j] * wc[j] - Ai[j] * ws[j];
                yi[base + s * j] = Ar[j] * ws[j] + Ai[j] * wc[j];
            } else {
                yr[base + s * j] = Ar[j];
                yi[base + s * j] = Ai[j];
            }
        }
    }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
}

// papillonsRadix for a prime radix above 13, taken at run time.
template <typename V, bool tourne>
FFTM_EN_LIGNE void papillonsQuelconques(const Tpasse& P, int q, const V* xr, const V* xi, V* yr, V* yi)
{
    const int p = P.p, s = P.s, m = P.n / p;
    V wc[premierMax], ws[premierMax];
    if constexpr (tourne) {
        const std::size_t t0 = static_cast<std::size_t>(q) * (p - 1);
        for (int j = 1; j < p; ++j) {
            wc[j] = FFTM_DIFFUSE(P.c[t0 + j - 1]);
            ws[j] = FFTM_DIFFUSE(P.si[t0 + j - 1]);
        }
    }
    for (int r = 0; r < s; ++r) {
        V ar[premierMax], ai[premierMax], Ar[premierMax], Ai[premierMax];
        for (int k = 0; k < p; ++k) {
            ar[k] = xr[r + s * (q + m * k)];
            ai[k] = xi[r + s * (q + m * k)];
        }
        dftImpairQuelconque(ar, ai, Ar, Ai, p, P.cosP.data(), P.sinP.data());
        const int base = r + s * p * q;
        yr[base] = Ar[0];
        yi[base] = Ai[0];
        for (int j = 1; j < p; ++j) {
            if constexpr (tourne) {
                yr[base + s * j] = Ar[j] * wc[j] - Ai[j] * ws[j];
                yi[base + s * j] = Ar[j] * ws[j] + Ai[j] * wc[j];
            } else {
                yr[base + s * j] = Ar[j];
                yi[base + s * j] = Ai[j];
            }
        }
    }
}

template <typename V>
FFTM_EN_LIGNE void passeQuelconque(const Tpasse& P, const V* xr, const V* xi, V* yr, V* yi)
{
    const int m = P.n / P.p;
    papillonsQuelconques<V, false>(P, 0, xr, xi, yr, yi);
    for (int q = 1; q < m; ++q)
        papillonsQuelconques<V, true>(P, q, xr, xi, yr, yi);
}

template <typename V, int p>
FFTM_EN_LIGNE void passeRadix(const Tpasse& P, const V* xr, const V* xi, V* yr, V* yi)
{
    const int m = P.n / p;
    double cc[p][p] = {}, ss[p][p] = {};
    if constexpr (p % 2 == 1) {
        const Tconstantes<p>& k = constantes<p>();
        std::memcpy(cc, k.c, sizeof cc);
        std::memcpy(ss, k.s, sizeof ss);
    }
    papillonsRadix<V, p, false>(P, 0, xr, xi, yr, yi, cc, ss);
    for (int q = 1; q < m; ++q)
        papillonsRadix<V, p, true>(P, q, xr, xi, yr, yi, cc, ss);
}

// The transform of L points in each lane of (ar, ai), with (br, bi) as room; gives the buffer
// that holds the result.
template <typename V> FFTM_EN_LIGNE bool sousTransformee(const TsousPlan& plan, V* ar, V* ai, V* br, V* bi)
{
    bool dansB = false;
    for (const Tpasse& P : plan.passes) {
        const V* xr = dansB ? br : ar;
        const V* xi = dansB ? bi : ai;
        V* yr = dansB ? ar : br;
        V* yi = dansB ? ai : bi;
        switch (P.p) {
        case 2:
            passeRadix<V, 2>(P, xr, xi, yr, yi);
            break;
        case 3:
            passeRadix<V, 3>(P, xr, xi, yr, yi);
            break;
        case 4:
            passeRadix<V, 4>(P, xr, xi, yr, yi);
            break;
        case 5:
            passeRadix<V, 5>(P, xr, xi, yr, yi);
            break;
        case 7:
            passeRadix<V, 7>(P, xr, xi, yr, yi);
            break;
        case 8:
            passeRadix<V, 8>(P, xr, xi, yr, yi);
            break;
        case 11:
            passeRadix<V, 11>(P, xr, xi, yr, yi);
            break;
        case 13:
            passeRadix<V, 13>(P, xr, xi, yr, yi);
            break;
        default:
            passeQuelconque<V>(P, xr, xi, yr, yi);
            break;
        }
        dansB = !dansB;
    }
    return dansB;
}

FFTM_EN_LIGNE void transpose4(const v4* a, v4* o)
{
    const v4 t0 = __builtin_shufflevector(a[0], a[1], 0, 4, 2, 6);
    const v4 t1 = __builtin_shufflevector(a[0], a[1], 1, 5, 3, 7);
    const v4 t2 = __builtin_shufflevector(a[2], a[3], 0, 4, 2, 6);
    const v4 t3 = __builtin_shufflevector(a[2], a[3], 1, 5, 3, 7);
    o[0] = __builtin_shufflevector(t0, t2, 0, 1, 4, 5);
    o[1] = __builtin_shufflevector(t1, t3, 0, 1, 4, 5);
    o[2] = __builtin_shufflevector(t0, t2, 2, 3, 6, 7);
    o[3] = __builtin_shufflevector(t1, t3, 2, 3, 6, 7);
}

// Room for the transforms of the columns and rows: four buffers of `L` vectors, kept from one
// transform to the next on each thread.
template <typename V> V* tampons(int L)
{
    thread_local std::vector<double> memoire;
    const std::size_t n = 4 * (sizeof(V) / sizeof(double)) * static_cast<std::size_t>(L) + 8;
    if (memoire.size() < n)
        memoire.resize(n);
    // On a cache line: no vector straddles two.
    double* p = memoire.data();
    p += -(reinterpret_cast<std::uintptr_t>(p) / sizeof(double)) & 7;
    return reinterpret_cast<V*>(p);
}

// Buffers of a long chirp-z transform: kept on a thread, they would hold tens of megabytes for a
// length that may never come back (each row deleted from a long recording makes a new one).
constexpr std::size_t grandTampon = std::size_t(1) << 20;

// Room for intermediate values, every one written before it is read: a longer length takes new
// room neither cleared nor filled with the old values. Cleared and copied, the room of a long
// transform cost a fresh program a pass over tens of megabytes on top of the kernel's own clearing.
class Tbrouillon {
public:
    double* donne(std::size_t n)
    {
        if (n > taille) {
            valeurs.reset();
            taille = 0;
            valeurs.reset(new double[n]);
            taille = n;
            // Mapped at once rather than page by page as the transform first writes it.
            PrepareEcritureLongue(valeurs.get(), n * sizeof(double));
        }
        return valeurs.get();
    }
    void rendSiGrand()
    {
        if (taille > grandTampon) {
            valeurs.reset();
            taille = 0;
        }
    }

private:
    std::unique_ptr<double[]> valeurs;
    std::size_t taille = 0;
};

Tbrouillon& memoireTravail()
{
    thread_local Tbrouillon memoire;
    return memoire;
}

double* travail(std::size_t n)
{
    return memoireTravail().donne(n);
}

// The columns: x[N2·n1 + c] for n1 = 0..N1−1 is column c; transformed, turned by W^(c·k1) and
// written to t at N2·k1 + c. `entrelace`: x holds 2N reals, value m being x[2m] + i·x[2m+1].
template <typename V>
FFTM_EN_LIGNE void etapeColonnes(const TplanMixte& P, const double* xr, const double* xi, bool entrelace,
                                 double* tr, double* ti)
{
    constexpr int B = sizeof(V) / sizeof(double);
    const int N = P.N, N1 = P.N1, N2 = P.N2;
    V* const ar = tampons<V>(std::max(N1, N2));
    const int L = std::max(N1, N2);
    V* const ai = ar + L;
    V* const br = ai + L;
    V* const bi = br + L;
    constexpr int T = 32;
    const int hauts = (N1 - 1) / T + 1;
    V Pr[T], Pi[T];
    thread_local std::vector<double> memoireQ;
    if (memoireQ.size() < 2 * B * static_cast<std::size_t>(hauts) + 8)
        memoireQ.resize(2 * B * static_cast<std::size_t>(hauts) + 8);
    double* q = memoireQ.data();
    q += -(reinterpret_cast<std::uintptr_t>(q) / sizeof(double)) & 7;
    V* const Qr = reinterpret_cast<V*>(q);
    V* const Qi = Qr + hauts;
    const std::size_t pasLoin = static_cast<std::size_t>(avance) * N2;
    for (int g = 0; g < N2; g += B) {
        const int nb = std::min(B, N2 - g);
        if (nb == B && entrelace) {
            const double* x = xr + 2 * static_cast<std::size_t>(g);
            const std::size_t pas = 2 * static_cast<std::size_t>(N2);
            for (int n1 = 0; n1 < N1; ++n1, x += pas) {
                if (n1 + avance < N1) {
                    __builtin_prefetch(x + 2 * pasLoin);
                    __builtin_prefetch(x + 2 * pasLoin + 7);
                }
                V v0, v1;
                charge(v0, x);
                charge(v1, x + B);
                if constexpr (B == 4) {
                    ar[n1] = __builtin_shufflevector(v0, v1, 0, 2, 4, 6);
                    ai[n1] = __builtin_shufflevector(v0, v1, 1, 3, 5, 7);
                } else {
                    ar[n1] = __builtin_shufflevector(v0, v1, 0, 2, 4, 6, 8, 10, 12, 14);
                    ai[n1] = __builtin_shufflevector(v0, v1, 1, 3, 5, 7, 9, 11, 13, 15);
                }
            }
        } else if (nb == B && xi != nullptr) {
            for (int n1 = 0; n1 < N1; ++n1) {
                const std::size_t idx = static_cast<std::size_t>(n1) * N2 + g;
                if (n1 + avance < N1) {
                    __builtin_prefetch(xr + idx + pasLoin);
                    __builtin_prefetch(xi + idx + pasLoin);
                }
                charge(ar[n1], xr + idx);
                charge(ai[n1], xi + idx);
            }
        } else {
            for (int n1 = 0; n1 < N1; ++n1) {
                const std::size_t idx = static_cast<std::size_t>(n1) * N2 + g;
                V r{}, i{};
                for (int b = 0; b < nb; ++b) {
                    if (entrelace) {
                        r[b] = xr[2 * (idx + b)];
                        i[b] = xr[2 * (idx + b) + 1];
                    } else {
                        r[b] = xr[idx + b];
                        i[b] = xi != nullptr ? xi[idx + b] : 0.0;
                    }
                }
                ar[n1] = r;
                ai[n1] = i;
            }
        }
        const bool dansB = sousTransformee(P.colonnes, ar, ai, br, bi);
        const V* rr = dansB ? br : ar;
        const V* ri = dansB ? bi : ai;
        // W^(c·k1) = W^(c·T·h) · W^(c·l) for k1 = T·h + l.
        for (int b = 0; b < B; ++b) {
            const long long c = g + b;
            for (int l = 0; l < T; ++l) {
                double wc, ws;
                racine(P.racines, c * l % N, wc, ws);
                Pr[l][b] = wc;
                Pi[l][b] = ws;
            }
            for (int h = 0; h < hauts; ++h) {
                double wc, ws;
                racine(P.racines, c * T * h % N, wc, ws);
                Qr[h][b] = wc;
                Qi[h][b] = ws;
            }
        }
        const auto tourne = [&](int k1, V& yr, V& yi) {
            const int h = k1 / T, l = k1 % T;
            const V wr = Qr[h] * Pr[l] - Qi[h] * Pi[l];
            const V wi = Qr[h] * Pi[l] + Qi[h] * Pr[l];
            yr = rr[k1] * wr - ri[k1] * wi;
            yi = rr[k1] * wi + ri[k1] * wr;
        };
        if (nb == B) {
            double* pr = tr + g;
            double* pi = ti + g;
            for (int k1 = 0; k1 < N1; ++k1, pr += N2, pi += N2) {
                if (k1 + avance < N1) {
                    __builtin_prefetch(pr + pasLoin, 1);
                    __builtin_prefetch(pi + pasLoin, 1);
                }
                V yr, yi;
                tourne(k1, yr, yi);
                range(pr, yr);
                range(pi, yi);
            }
        } else {
            for (int k1 = 0; k1 < N1; ++k1) {
                const std::size_t idx = static_cast<std::size_t>(k1) * N2 + g;
                V yr, yi;
                tourne(k1, yr, yi);
                for (int b = 0; b < nb; ++b) {
                    tr[idx + b] = yr[b];
                    ti[idx + b] = yi[b];
                }
            }
        }
    }
}

// The rows: t[N2·k1 + n2] for n2 = 0..N2−1 is row k1; transformed, its value k2 is output
// k1 + N1·k2.
template <typename V>
FFTM_EN_LIGNE void etapeLignes(const TplanMixte& P, const double* tr, const double* ti, double* re,
                               double* im, double facteur)
{
    constexpr int B = sizeof(V) / sizeof(double);
    const int N1 = P.N1, N2 = P.N2;
    const int L = std::max(N1, N2);
    V* const ar = tampons<V>(L);
    V* const ai = ar + L;
    V* const br = ai + L;
    V* const bi = br + L;
    const V f = FFTM_DIFFUSE(facteur);
    for (int g = 0; g < N1; g += B) {
        const int nb = std::min(B, N1 - g);
        const std::size_t ligne = static_cast<std::size_t>(g) * N2;
        int n2 = 0;
        if (nb == B) {
            // Four values of the rows, transposed four rows at a time.
            const auto transpose = [&](const double* t, V* sortie) {
                v4 a[4];
                for (int b = 0; b < 4; ++b)
                    std::memcpy(&a[b], t + ligne + static_cast<std::size_t>(b) * N2 + n2, sizeof(v4));
                if constexpr (B == 4) {
                    transpose4(a, sortie + n2);
                } else {
                    v4 o[4], a2[4], o2[4];
                    for (int b = 0; b < 4; ++b)
                        std::memcpy(&a2[b], t + ligne + static_cast<std::size_t>(b + 4) * N2 + n2,
                                    sizeof(v4));
                    transpose4(a, o);
                    transpose4(a2, o2);
                    for (int q = 0; q < 4; ++q)
                        sortie[n2 + q] = __builtin_shufflevector(o[q], o2[q], 0, 1, 2, 3, 4, 5, 6, 7);
                }
            };
            for (; n2 + 4 <= N2; n2 += 4) {
                transpose(tr, ar);
                transpose(ti, ai);
            }
        }
        for (; n2 < N2; ++n2) {
            V r{}, i{};
            for (int b = 0; b < nb; ++b) {
                r[b] = tr[ligne + static_cast<std::size_t>(b) * N2 + n2];
                i[b] = ti[ligne + static_cast<std::size_t>(b) * N2 + n2];
            }
            ar[n2] = r;
            ai[n2] = i;
        }
        const bool dansB = sousTransformee(P.lignes, ar, ai, br, bi);
        const V* rr = dansB ? br : ar;
        const V* ri = dansB ? bi : ai;
        if (nb == B) {
            double* pr = re + g;
            double* pi = im + g;
            const std::size_t pasLoin = static_cast<std::size_t>(avance) * N1;
            for (int k2 = 0; k2 < N2; ++k2, pr += N1, pi += N1) {
                if (k2 + avance < N2) {
                    __builtin_prefetch(pr + pasLoin, 1);
                    __builtin_prefetch(pi + pasLoin, 1);
                }
                range(pr, rr[k2] * f);
                range(pi, ri[k2] * f);
            }
        } else {
            for (int k2 = 0; k2 < N2; ++k2) {
                const std::size_t idx = static_cast<std::size_t>(k2) * N1 + g;
                const V yr = rr[k2] * f;
                const V yi = ri[k2] * f;
                for (int b = 0; b < nb; ++b) {
                    re[idx + b] = yr[b];
                    im[idx + b] = yi[b];
                }
            }
        }
    }
}

#define FFTM_ARGS_COLONNES                                                                                   \
    const TplanMixte &P, const double *xr, const double *xi, bool entrelace, double *tr, double *ti
#define FFTM_ARGS_LIGNES                                                                                     \
    const TplanMixte &P, const double *tr, const double *ti, double *re, double *im, double facteur

FFTM_VERSIONS void colonnes4(FFTM_ARGS_COLONNES)
{
    etapeColonnes<v4>(P, xr, xi, entrelace, tr, ti);
}

FFTM_VERSIONS void lignes4(FFTM_ARGS_LIGNES)
{
    etapeLignes<v4>(P, tr, ti, re, im, facteur);
}

#ifdef FFTM_AVX512
__attribute__((target("avx512f"))) void colonnes8(FFTM_ARGS_COLONNES)
{
    etapeColonnes<v8>(P, xr, xi, entrelace, tr, ti);
}

__attribute__((target("avx512f"))) void lignes8(FFTM_ARGS_LIGNES)
{
    etapeLignes<v8>(P, tr, ti, re, im, facteur);
}
#endif

// The columns' results go to tr and ti (N values each), apart from x, re and im.
void quatreEtapes(const TplanMixte& P, const double* xr, const double* xi, bool entrelace, double* re,
                  double* im, double facteur, double* tr, double* ti)
{
#ifdef FFTM_AVX512
    static const bool avx512 = __builtin_cpu_supports("avx512f");
    if (avx512) {
        colonnes8(P, xr, xi, entrelace, tr, ti);
        lignes8(P, tr, ti, re, im, facteur);
        return;
    }
#endif
    colonnes4(P, xr, xi, entrelace, tr, ti);
    lignes4(P, tr, ti, re, im, facteur);
}

void quatreEtapes(const TplanMixte& P, const double* xr, const double* xi, bool entrelace, double* re,
                  double* im, double facteur)
{
    double* const t = travail(2 * static_cast<std::size_t>(P.N));
    quatreEtapes(P, xr, xi, entrelace, re, im, facteur, t, t + P.N);
}

FFTM_VERSIONS void produitComplexe(double* ar, double* ai, const double* br, const double* bi, int n)
{
    for (int k = 0; k < n; ++k) {
        const double r = ar[k] * br[k] - ai[k] * bi[k];
        const double i = ar[k] * bi[k] + ai[k] * br[k];
        ar[k] = r;
        ai[k] = i;
    }
}

// Through the convolution: X[k] = c[k] · Σₙ (x[n]·c[n]) · conj c[k − n].
void bluestein(const TplanMixte& P, const double* xr, const double* xi, bool entrelace, double* re,
               double* im, double facteur)
{
    const int N = P.N, M = P.M;
    thread_local Tbrouillon memoire;
    double* const ar = memoire.donne(2 * static_cast<std::size_t>(M));
    double* const ai = ar + M;
    for (int n = 0; n < N; ++n) {
        double r, i;
        if (entrelace) {
            r = xr[2 * n];
            i = xr[2 * n + 1];
        } else {
            r = xr[n];
            i = xi != nullptr ? xi[n] : 0.0;
        }
        ar[n] = r * P.chirpC[n] - i * P.chirpS[n];
        ai[n] = r * P.chirpS[n] + i * P.chirpC[n];
    }
    std::fill(ar + N, ar + M, 0.0);
    std::fill(ai + N, ai + M, 0.0);
    const TplanMixte& Q = *P.planM;
    quatreEtapes(Q, ar, ai, false, ar, ai, 1);
    produitComplexe(ar, ai, P.noyauRe.data(), P.noyauIm.data(), M);
    // The inverse: the direct transform with the parts exchanged.
    quatreEtapes(Q, ai, ar, false, ai, ar, 1);
    for (int k = 0; k < N; ++k) {
        const double r = ar[k] * P.chirpC[k] - ai[k] * P.chirpS[k];
        const double i = ar[k] * P.chirpS[k] + ai[k] * P.chirpC[k];
        re[k] = r * facteur;
        im[k] = i * facteur;
    }
    memoire.rendSiGrand();
    memoireTravail().rendSiGrand();
}

void execute(const TplanMixte& P, const double* xr, const double* xi, bool entrelace, double* re, double* im,
             double facteur)
{
    if (P.bluestein)
        bluestein(P, xr, xi, entrelace, re, im, facteur);
    else
        quatreEtapes(P, xr, xi, entrelace, re, im, facteur);
}

// The smallest length of factors 2, 3, 5 and 7 at least n.
int longueurLisse(int n)
{
    for (int m = std::max(n, 1);; ++m)
        if (lisse(m))
            return m;
}

std::shared_ptr<const TplanMixte> construitPlan(int N)
{
    auto plan = std::make_shared<TplanMixte>();
    TplanMixte& P = *plan;
    P.N = N;
    if (directe(N)) {
        // Rows no longer than the columns: measured a little faster than the other way round.
        int N2 = 1;
        for (int d = 1; static_cast<long long>(d) * d <= N; ++d)
            if (N % d == 0)
                N2 = d;
        P.N1 = N / N2;
        P.N2 = N2;
        P.colonnes = construitSousPlan(P.N1);
        P.lignes = construitSousPlan(P.N2);
        P.racines = construitRacines(N);
        return plan;
    }
    P.bluestein = true;
    P.M = longueurLisse(2 * N - 1);
    P.planM = PlanMixte(P.M);
    P.chirpC.resize(N);
    P.chirpS.resize(N);
    const long long deuxN = 2LL * N;
    for (int n = 0; n < N; ++n) {
        const long long e = static_cast<long long>(n) * n % deuxN;
        ::sincos(-std::numbers::pi * static_cast<double>(e) / N, &P.chirpS[n], &P.chirpC[n]);
    }
    const int M = P.M;
    P.noyauRe.assign(M, 0.0);
    P.noyauIm.assign(M, 0.0);
    for (int n = 0; n < N; ++n) {
        P.noyauRe[n] = P.chirpC[n];
        P.noyauIm[n] = -P.chirpS[n];
        if (n > 0) {
            P.noyauRe[M - n] = P.chirpC[n];
            P.noyauIm[M - n] = -P.chirpS[n];
        }
    }
    quatreEtapes(*P.planM, P.noyauRe.data(), P.noyauIm.data(), false, P.noyauRe.data(), P.noyauIm.data(),
                 1.0 / M);
    return plan;
}

// The twiddles of the last step of a real transform of N points: W^k for k = 0..N/4.
struct TtableReelle {
    std::size_t taille = 0;
    std::unique_ptr<double[]> c, s;
};

std::shared_ptr<const TtableReelle> construitTableReelle(int N)
{
    auto t = std::make_shared<TtableReelle>();
    const int fin = N / 4 + 1;
    t->taille = static_cast<std::size_t>(fin);
    // Every value is written once: neither cleared first nor faulted in page by page, which cost a
    // million-point spectrum more than the sines themselves.
    t->c.reset(new double[t->taille]);
    t->s.reset(new double[t->taille]);
    PrepareEcriture(t->c.get(), t->taille * sizeof(double));
    PrepareEcriture(t->s.get(), t->taille * sizeof(double));
    for (int k = 0; k < fin; ++k)
        ::sincos(-2 * std::numbers::pi * k / N, &t->s[k], &t->c[k]);
    return t;
}

std::size_t octets(const TsousPlan& p)
{
    std::size_t n = 0;
    for (const Tpasse& passe : p.passes)
        n += (passe.c.size() + passe.si.size()) * sizeof(double);
    return n;
}

// The memory a plan holds of its own (a chirp-z plan's inner plan is counted where it is cached).
std::size_t octets(const TplanMixte& P)
{
    const TtableRacines& r = P.racines;
    return octets(P.colonnes) + octets(P.lignes) +
           (r.basC.size() + r.basS.size() + r.hautC.size() + r.hautS.size() + P.chirpC.size() + P.chirpS.size() +
            P.noyauRe.size() + P.noyauIm.size()) *
               sizeof(double);
}

std::size_t octets(const TtableReelle& t)
{
    return 2 * t.taille * sizeof(double);
}

// The last few values built, by length; building happens outside the lock. Beyond the newest,
// older entries are kept only within a budget: the plans of a few lengths near 10^6 points
// would otherwise hold hundreds of megabytes.
template <typename V> class Tcache {
public:
    template <typename F> std::shared_ptr<const V> donne(int N, F construit)
    {
        {
            std::lock_guard<std::mutex> garde(verrou);
            for (auto& e : entrees)
                if (e.first == N)
                    return e.second;
        }
        std::shared_ptr<const V> neuf = construit();
        std::lock_guard<std::mutex> garde(verrou);
        for (auto& e : entrees)
            if (e.first == N)
                return e.second;
        entrees.emplace_back(N, neuf);
        if (entrees.size() > 6)
            entrees.erase(entrees.begin());
        constexpr std::size_t budget = std::size_t(48) << 20;
        std::size_t total = 0;
        for (auto& e : entrees)
            total += octets(*e.second);
        while (entrees.size() > 1 && total > budget) {
            total -= octets(*entrees.front().second);
            entrees.erase(entrees.begin());
        }
        return neuf;
    }

private:
    std::mutex verrou;
    std::vector<std::pair<int, std::shared_ptr<const V>>> entrees;
};

Tcache<TplanMixte>& cachePlans()
{
    static Tcache<TplanMixte> c;
    return c;
}

Tcache<TtableReelle>& cacheReels()
{
    static Tcache<TtableReelle> c;
    return c;
}

// From Z, the transform of the h = N/2 values x[2m] + i·x[2m+1] in re[0..h) and im[0..h), the
// whole spectrum of the N real values: X[k] = E[k] + W^k·O[k], E and O the transforms of the
// even and odd values, E[k] = (Z[k] + conj Z[h−k])/2, O[k] = (Z[k] − conj Z[h−k])/2i.
FFTM_VERSIONS void etapeReelle(const TtableReelle& t, int N, double* re, double* im, double facteur)
{
    const int h = N / 2;
    const double z0r = re[0], z0i = im[0];
    // Pair k (with j = h − k): X[k], X[j] where Z[k], Z[j] were, and their conjugates at N − k
    // and N − j = h + k.
    const auto paire = [&](int k) {
        const int j = h - k;
        const double sr = (re[k] + re[j]) * 0.5;
        const double di = (im[k] - im[j]) * 0.5;
        const double dr = (re[k] - re[j]) * 0.5;
        const double si = (im[k] + im[j]) * 0.5;
        const double c = t.c[k], s = t.s[k];
        const double a = c * si + s * dr;
        const double b = s * si - c * dr;
        const double xkr = (sr + a) * facteur, xki = (di + b) * facteur;
        const double xjr = (sr - a) * facteur, xji = (b - di) * facteur;
        re[k] = xkr;
        im[k] = xki;
        re[N - k] = xkr;
        im[N - k] = -xki;
        if (j != k) {
            re[j] = xjr;
            im[j] = xji;
            re[N - j] = xjr;
            im[N - j] = -xji;
        }
    };
    const v4 demi{0.5, 0.5, 0.5, 0.5};
    const v4 f{facteur, facteur, facteur, facteur};
    const auto chargeV = [](v4& v, const double* p) { std::memcpy(&v, p, sizeof v); };
    const auto chargeRenverse = [&](v4& v, const double* p) {
        chargeV(v, p);
        v = __builtin_shufflevector(v, v, 3, 2, 1, 0);
    };
    const auto rangeV = [](double* p, const v4& v) { std::memcpy(p, &v, sizeof v); };
    const auto rangeRenverse = [&](double* p, const v4& v) {
        rangeV(p, __builtin_shufflevector(v, v, 3, 2, 1, 0));
    };
    int k = 1;
    // Four pairs at a time while the four k stay below their four j.
    for (; 2 * k + 6 < h; k += 4) {
        const int j0 = h - k - 3;
        v4 zkr, zki, zjr, zji, c, s;
        chargeV(zkr, re + k);
        chargeV(zki, im + k);
        chargeRenverse(zjr, re + j0);
        chargeRenverse(zji, im + j0);
        chargeV(c, t.c.get() + k);
        chargeV(s, t.s.get() + k);
        const v4 sr = (zkr + zjr) * demi;
        const v4 di = (zki - zji) * demi;
        const v4 dr = (zkr - zjr) * demi;
        const v4 si = (zki + zji) * demi;
        const v4 a = c * si + s * dr;
        const v4 b = s * si - c * dr;
        const v4 xkr = (sr + a) * f, xki = (di + b) * f;
        const v4 xjr = (sr - a) * f, xji = (b - di) * f;
        rangeV(re + k, xkr);
        rangeV(im + k, xki);
        rangeRenverse(re + j0, xjr);
        rangeRenverse(im + j0, xji);
        rangeRenverse(re + N - k - 3, xkr);
        rangeRenverse(im + N - k - 3, -xki);
        rangeV(re + h + k, xjr);
        rangeV(im + h + k, -xji);
    }
    for (; 2 * k <= h; ++k)
        paire(k);
    re[0] = (z0r + z0i) * facteur;
    im[0] = 0;
    re[h] = (z0r - z0i) * facteur;
    im[h] = 0;
}

} // namespace fftmixte

std::shared_ptr<const TplanMixte> PlanMixte(int N)
{
    if (N < 1)
        return nullptr;
    return fftmixte::cachePlans().donne(N, [N] { return fftmixte::construitPlan(N); });
}

void FFTmixteComplexe(const TplanMixte& plan, const double* xr, const double* xi, double* re, double* im,
                      double facteur)
{
    fftmixte::execute(plan, xr, xi, false, re, im, facteur);
}

void FFTmixteReel(int N, const double* x, double* re, double* im, double facteur)
{
    if (N < 1)
        return;
    if (N % 2 == 1 || N < 4) {
        fftmixte::execute(*PlanMixte(N), x, nullptr, false, re, im, facteur);
        return;
    }
    const std::shared_ptr<const TplanMixte> plan = PlanMixte(N / 2);
    const std::shared_ptr<const fftmixte::TtableReelle> table =
        fftmixte::cacheReels().donne(N, [N] { return fftmixte::construitTableReelle(N); });
    // The upper halves of re and im, written by the last step only, hold the columns' results:
    // a long recording's first spectrum then takes no room of its own, fresh from the system.
    if (plan->bluestein)
        fftmixte::execute(*plan, x, nullptr, true, re, im, 1);
    else
        fftmixte::quatreEtapes(*plan, x, nullptr, true, re, im, 1, re + N / 2, im + N / 2);
    fftmixte::etapeReelle(*table, N, re, im, facteur);
}

#undef FFTM_DIFFUSE
#undef FFTM_EN_LIGNE
#undef FFTM_VERSIONS
#undef FFTM_AVX512
#undef FFTM_ARGS_COLONNES
#undef FFTM_ARGS_LIGNES
