#include "util/fft.h"
#include "util/fft_mixte.h"
#include "util/fft_noyau.h"
#include "util/pages_larges.h"
#include "util/travail_long.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <numbers>
#include <vector>

std::uint8_t typeFenetreFFT = 0;
bool avecZeroPadding = false;

int tailleTables = 0;
TVecteurInt tableBitsInverses(2048);

bool signalCompleteZeros = false;
double correctionAmplitudeFFT = 1;
double correctionFenetre = 1;

namespace {

bool estPuissanceDeux(int N)
{
    return N > 0 && (N & (N - 1)) == 0;
}

void agrandit(TVecteur& v, int n)
{
    if (static_cast<int>(v.size()) < n)
        v.resize(n);
}

// The 32 bits of x in reverse order.
std::uint32_t inverseBits32(std::uint32_t x)
{
    x = ((x >> 1) & 0x55555555u) | ((x & 0x55555555u) << 1);
    x = ((x >> 2) & 0x33333333u) | ((x & 0x33333333u) << 2);
    x = ((x >> 4) & 0x0f0f0f0fu) | ((x & 0x0f0f0f0fu) << 4);
    return __builtin_bswap32(x);
}

// A program's first spectrum of a long recording builds tables of a million entries: the sines and
// cosines are shared out among threads.
std::shared_ptr<const TtablesFFT> construitTables(int N, bool directe)
{
    auto t = std::make_shared<TtablesFFT>();
    t->N = N;
    t->directe = directe;
    const double signe = directe ? -1 : 1;
    const double pas = signe * 2 * std::numbers::pi / N;
    // Fresh room of this size is mapped by a few threads at once (ReserveVecteur): faulted in one
    // page at a time by the clearing below, the two tables cost more than all their sines.
    ReserveVecteur(t->cosEtages, N);
    ReserveVecteur(t->sinEtages, N);
    t->cosEtages.assign(N, 0.0);
    t->sinEtages.assign(N, 0.0);
    double* const c = t->cosEtages.data();
    double* const s = t->sinEtages.data();
    // One reduction of the angle for both values: the C library's sincos gives the very bits of
    // its sin and cos.
    ParTranches(N / 2, [c, s, pas, N](int debut, int fin) {
        for (int k = debut; k < fin; ++k)
            ::sincos(pas * k, &s[N / 2 + k], &c[N / 2 + k]);
    });
    // The span N holds every angle the others take: entry m/2 + j of span m is a copy of its
    // entry N/2 + j·N/m.
    ParTranches(N / 2, [c, s, N](int debut, int fin) {
        for (int i = std::max(debut, 1); i < fin; ++i) {
            const int demiSpan = static_cast<int>(std::bit_floor(static_cast<unsigned>(i)));
            const int source = N / 2 + (i - demiSpan) * (N / (2 * demiSpan));
            c[i] = c[source];
            s[i] = s[source];
        }
    });
    const int bits = std::countr_zero(static_cast<unsigned>(N));
    t->bitsInverses.reserve(N);
    if (N * sizeof(int) >= octetsPagesLarges)
        PrepareEcritureLongue(t->bitsInverses.data(), N * sizeof(int));
    t->bitsInverses.resize(N);
    // Each index reversed whole, byte by byte, so that slices need nothing of one another.
    int* const r = t->bitsInverses.data();
    ParTranches(N, [r, bits](int debut, int fin) {
        for (int k = debut; k < fin; ++k)
            r[k] =
                bits == 0 ? 0 : static_cast<int>(inverseBits32(static_cast<std::uint32_t>(k)) >> (32 - bits));
    });
    return t;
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

std::shared_ptr<const TVecteur> construitFenetre(int N, int type)
{
    auto w = std::make_shared<TVecteur>(N);
    const double pas = 2 * std::numbers::pi / N;
    for (int k = 0; k < N; ++k)
        (*w)[k] = valeurFenetre(type, pas * k);
    return w;
}

// The last values built for a few keys, the most recently used last. Building happens outside the
// lock, so that a thread building the tables of one length never holds up another using its own;
// when two threads build the same, the first one stored is kept.
template <typename Cle, typename Valeur> class Cache {
public:
    Cache(std::size_t entrees, std::size_t octets) : entreesMax(entrees), octetsMax(octets) {}

    template <typename Construit>
    std::shared_ptr<const Valeur> donne(const Cle& cle, std::size_t octets, Construit construit)
    {
        {
            std::lock_guard<std::mutex> garde(verrou);
            if (auto v = trouve(cle))
                return v;
        }
        std::shared_ptr<const Valeur> neuf = construit();
        std::lock_guard<std::mutex> garde(verrou);
        if (auto v = trouve(cle))
            return v;
        entrees.push_back({cle, neuf, octets});
        std::size_t total = 0;
        for (const Entree& e : entrees)
            total += e.octets;
        // Those in use elsewhere stay alive through their holders.
        while (entrees.size() > 1 && (entrees.size() > entreesMax || total > octetsMax)) {
            total -= entrees.front().octets;
            entrees.erase(entrees.begin());
        }
        return neuf;
    }

private:
    struct Entree {
        Cle cle;
        std::shared_ptr<const Valeur> valeur;
        std::size_t octets;
    };

    std::shared_ptr<const Valeur> trouve(const Cle& cle)
    {
        const auto it =
            std::find_if(entrees.begin(), entrees.end(), [&](const Entree& e) { return e.cle == cle; });
        if (it == entrees.end())
            return nullptr;
        std::rotate(it, it + 1, entrees.end());
        return entrees.back().valeur;
    }

    std::mutex verrou;
    std::vector<Entree> entrees;
    const std::size_t entreesMax;
    const std::size_t octetsMax;
};

// Enough for a spectrum, its envelope's longer transform, their inverses and a sonogram.
Cache<std::pair<int, bool>, TtablesFFT> cacheTables(6, std::size_t(160) << 20);
Cache<std::pair<int, int>, TVecteur> cacheFenetres(4, std::size_t(64) << 20);

// The transform of N real values (in re, bit-reversed; im all zero) through one complex transform
// of half the length. The even and odd values, taken as the real and imaginary parts of N/2
// complex values, are already in the bit-reversed order of N/2: the first and second halves of
// re, transformed where they lie. The stage tables of N hold those of N/2 (the same twiddles per
// span), and their last half the twiddles of the final step.
void transformeReelle(const TtablesFFT& t, double* re, double* im, double facteur)
{
    const int N = t.N;
    FFTnoyauComplexe(re, re + N / 2, N / 2, t.cosEtages.data(), t.sinEtages.data(), 1);
    FFTnoyauReelFinal(re, im, N, t.cosEtages.data() + N / 2, t.sinEtages.data() + N / 2, facteur);
}

void appliqueFenetre(const TtablesFFT& t, const TVecteur* fenetre, double correction, TVecteur& signal,
                     TVecteur& reel, TVecteur& imag)
{
    const int N = t.N;
    agrandit(signal, N);
    agrandit(reel, N);
    agrandit(imag, N);
    // The natural windows multiply by 1: nothing to do.
    if (fenetre != nullptr)
        for (int k = 0; k < N; ++k)
            signal[k] *= (*fenetre)[k];
    FFTnoyauBitsInverses(signal.data(), reel.data(), N, t.bitsInverses.data());
    std::fill_n(imag.begin(), N, 0.0);
    if (correction != 1) {
        for (int k = 0; k < N; ++k) {
            reel[k] *= correction;
            signal[k] *= correction;
        }
    }
}

// Swapping each value with its bit-reversed place in index order reads and writes at random
// through the whole spectrum: on a long record each swap misses the caches twice. Index k is
// taken as h·2^(bits-b) + m·2^b + l (h and l on b bits): its reversed place is that of the
// reversed l, m and h, so the values of a middle m go to those of its reversed m, and a tile of
// 2^b runs of 2^b values each (a cache line each) trades places with another tile as a whole.
// Every value still lands where the plain swaps put it.
constexpr int bitsTuile = 3;

void echangeBitsInversesParTuiles(double* re, double* im, int bits, const int* r)
{
    constexpr int cote = 1 << bitsTuile;
    const int haut = bits - bitsTuile;
    int inverse[cote];
    for (int l = 0; l < cote; ++l)
        inverse[l] = r[l] >> haut;
    // The tiles of middle m and those of its reversed middle hold no value of any other pair of
    // middles: a long spectrum's middles are shared out among a few threads.
    const int milieux = 1 << (bits - 2 * bitsTuile);
    const auto echange = [&](int premier, int apres) {
        for (int m = premier; m < apres; ++m) {
            const int mr = r[m << bitsTuile] >> bitsTuile;
            if (mr < m)
                continue;
            for (int h = 0; h < cote; ++h) {
                const int k0 = (h << haut) | (m << bitsTuile);
                for (int l = 0; l < cote; ++l) {
                    const int k = k0 | l;
                    const int kr = (inverse[l] << haut) | (mr << bitsTuile) | inverse[h];
                    if (mr == m && kr <= k)
                        continue;
                    std::swap(re[k], re[kr]);
                    std::swap(im[k], im[kr]);
                }
            }
        }
    };
    // 2^10 middles are a spectrum of 2^16 values.
    ParTranches(milieux, echange, 1 << 10);
}

} // namespace

TreglagesFFT ReglagesFFT()
{
    return {typeFenetreFFT, avecZeroPadding};
}

std::shared_ptr<const TtablesFFT> TablesFFT(int N, bool directe)
{
    if (!estPuissanceDeux(N))
        return nullptr;
    const std::size_t octets = std::size_t(N) * (2 * sizeof(double) + sizeof(int));
    return cacheTables.donne({N, directe}, octets, [&] { return construitTables(N, directe); });
}

std::shared_ptr<const TVecteur> FenetreFFT(int N, int type)
{
    if (N < 1 || type < 1 || type > 3)
        return nullptr;
    return cacheFenetres.donne({N, type}, std::size_t(N) * sizeof(double),
                               [&] { return construitFenetre(N, type); });
}

double CorrectionFenetreFFT(int type)
{
    // The inverse of the window's mean, its constant term: a sine centred on a line then reads its
    // own amplitude. Rounded to four digits, it read 0.008 % high through the Hamming window.
    switch (type) {
    case 1:
        return 1 / 0.54;
    case 2:
        return 1 / 0.2156;
    case 3:
        return 1 / 0.42;
    default:
        return 1;
    }
}

void TransformeeFFT(const TtablesFFT& tables, TVecteur& reel, TVecteur& imag, bool directe)
{
    const int N = tables.N;
    if (N < 1 || static_cast<int>(reel.size()) < N || static_cast<int>(imag.size()) < N)
        return;
    double* re = reel.data();
    double* im = imag.data();
    // Direct: 2/N of the sums, only the mean (index 0) halved once more. Inverse: halved.
    const double facteur = directe ? 2.0 / N : 0.5;
    // A real signal (every spectrum of a page) needs only a complex transform of half its length.
    if (N >= 8 && FFTnoyauToutNul(im, N))
        transformeReelle(tables, re, im, facteur);
    else
        FFTnoyauComplexe(re, im, N, tables.cosEtages.data(), tables.sinEtages.data(), facteur);
    if (directe)
        re[0] /= 2;
}

void TransformeeInverseFFT(const TtablesFFT& directes, TVecteur& reel, TVecteur& imag)
{
    const int N = directes.N;
    if (N < 1 || static_cast<int>(reel.size()) < N || static_cast<int>(imag.size()) < N)
        return;
    if (N >= 8 && FFTnoyauToutNul(imag.data(), N)) {
        TransformeeFFT(*TablesFFT(N, false), reel, imag, false);
        return;
    }
    FFTnoyauComplexe(imag.data(), reel.data(), N, directes.cosEtages.data(), directes.sinEtages.data(), 0.5);
}

void PlaceBitsInverses(const TtablesFFT& tables, const TVecteur& signal, TVecteur& reel)
{
    const int N = tables.N;
    if (N < 1 || static_cast<int>(signal.size()) < N || static_cast<int>(reel.size()) < N)
        return;
    FFTnoyauBitsInverses(signal.data(), reel.data(), N, tables.bitsInverses.data());
}

double AppliqueFenetreFFT(const TtablesFFT& tables, int type, TVecteur& signal, TVecteur& reel,
                          TVecteur& imag)
{
    const double correction = CorrectionFenetreFFT(type);
    const std::shared_ptr<const TVecteur> fenetre = FenetreFFT(tables.N, type);
    appliqueFenetre(tables, fenetre.get(), correction, signal, reel, imag);
    return correction;
}

namespace {

// Room for N values in the three vectors, then the window and its correction in one pass, with the
// roundings of the two passes they were. Gives the correction.
double FenetreEtCorrection(int N, int type, TVecteur& signal, TVecteur& reel, TVecteur& imag)
{
    agrandit(signal, N);
    agrandit(reel, N);
    agrandit(imag, N);
    const double correction = CorrectionFenetreFFT(type);
    if (const std::shared_ptr<const TVecteur> fenetre = FenetreFFT(N, type)) {
        const double* w = fenetre->data();
        for (int k = 0; k < N; ++k)
            signal[k] = (signal[k] * w[k]) * correction;
    } else if (correction != 1) {
        for (int k = 0; k < N; ++k)
            signal[k] *= correction;
    }
    return correction;
}

} // namespace

double SpectreReelFFT(const TtablesFFT& tables, int type, TVecteur& signal, TVecteur& reel, TVecteur& imag)
{
    const int N = tables.N;
    if (N < 8) {
        const double correction = AppliqueFenetreFFT(tables, type, signal, reel, imag);
        TransformeeFFT(tables, reel, imag, true);
        return correction;
    }
    const double correction = FenetreEtCorrection(N, type, signal, reel, imag);
    // The signal is read in its own order: no pass puts it in bit-reversed order first. The final
    // step writes every value of imag: it needs no clearing.
    FFTnoyauReel(signal.data(), reel.data(), imag.data(), N, tables.bitsInverses.data(),
                 tables.cosEtages.data(), tables.sinEtages.data(), 2.0 / N);
    reel[0] /= 2;
    return correction;
}

double SpectreReelFFT(int N, int type, TVecteur& signal, TVecteur& reel, TVecteur& imag)
{
    if (N < 1)
        return 1;
    if (estPuissanceDeux(N))
        return SpectreReelFFT(*TablesFFT(N, true), type, signal, reel, imag);
    const double correction = FenetreEtCorrection(N, type, signal, reel, imag);
    FFTmixteReel(N, signal.data(), reel.data(), imag.data(), 2.0 / N);
    reel[0] /= 2;
    return correction;
}

void SpectreInverseFFT(int N, TVecteur& reel, TVecteur& imag)
{
    if (N < 1 || static_cast<int>(reel.size()) < N || static_cast<int>(imag.size()) < N)
        return;
    if (estPuissanceDeux(N)) {
        const std::shared_ptr<const TtablesFFT> tables = TablesFFT(N, true);
        PrepareSpectreInverse(*tables, reel, imag);
        TransformeeInverseFFT(*tables, reel, imag);
        return;
    }
    reel[0] *= 2;
    imag[0] *= 2;
    // The direct transform of the values with their parts exchanged gives the inverse's exchanged.
    FFTmixteComplexe(*PlanMixte(N), imag.data(), reel.data(), imag.data(), reel.data(), 0.5);
}

void PrepareTransformeeFFT(int N, int type)
{
    if (N < 1)
        return;
    if (estPuissanceDeux(N))
        TablesFFT(N, true);
    else if (N % 2 == 0)
        PlanMixte(N / 2);
    else
        PlanMixte(N);
    if (type >= 1 && type <= 3)
        FenetreFFT(N, type);
}

void PrepareSpectreInverse(const TtablesFFT& tables, TVecteur& reel, TVecteur& imag)
{
    const int N = tables.N;
    if (N < 1 || static_cast<int>(reel.size()) < N || static_cast<int>(imag.size()) < N)
        return;
    reel[0] *= 2;
    imag[0] *= 2;
    int bits = 0;
    while ((1 << bits) < N)
        ++bits;
    if (bits < 2 * bitsTuile) {
        for (int k = 1; k < N; ++k) {
            const int r = tables.bitsInverses[k];
            if (r > k) {
                std::swap(reel[k], reel[r]);
                std::swap(imag[k], imag[r]);
            }
        }
        return;
    }
    echangeBitsInversesParTuiles(reel.data(), imag.data(), bits, tables.bitsInverses.data());
}

// ---- The older road: the tables last prepared, for one thread.

namespace {

std::shared_ptr<const TtablesFFT> tablesCourantes;
// Window type of the last direct preparation, with tailleTables.
std::uint8_t fenetreTables = 0;

void prendTables(std::shared_ptr<const TtablesFFT> t)
{
    tablesCourantes = std::move(t);
    const int N = tablesCourantes->N;
    if (static_cast<int>(tableBitsInverses.size()) < N)
        tableBitsInverses.resize(N);
    std::copy_n(tablesCourantes->bitsInverses.begin(), N, tableBitsInverses.begin());
}

bool tablesPretes(int N)
{
    return estPuissanceDeux(N) && tablesCourantes && tablesCourantes->N == N;
}

} // namespace

void PrepareTablesFFT(int N)
{
    if (!estPuissanceDeux(N))
        return;
    if (N == tailleTables && typeFenetreFFT == fenetreTables)
        return;
    if (!tablesPretes(N) || !tablesCourantes->directe)
        prendTables(TablesFFT(N, true));
    tailleTables = N;
    fenetreTables = typeFenetreFFT;
}

void PrepareTablesInverse(int N)
{
    if (!estPuissanceDeux(N))
        return;
    if (!tablesPretes(N) || tablesCourantes->directe)
        prendTables(TablesFFT(N, false));
    tailleTables = 0;
}

void TransformeeFFT(int N, TVecteur& reel, TVecteur& imag, bool directe)
{
    if (!estPuissanceDeux(N) || static_cast<int>(reel.size()) < N || static_cast<int>(imag.size()) < N)
        return;
    if (!tablesPretes(N)) {
        prendTables(TablesFFT(N, tablesCourantes ? tablesCourantes->directe : true));
        tailleTables = 0;
    }
    TransformeeFFT(*tablesCourantes, reel, imag, directe);
}

void PlaceBitsInverses(const TVecteur& signal, TVecteur& reel, int N)
{
    if (tablesPretes(N))
        PlaceBitsInverses(*tablesCourantes, signal, reel);
}

void AppliqueFenetreFFT(TVecteur& signal, TVecteur& reel, TVecteur& imag, int N)
{
    if (!tablesPretes(N))
        return;
    const std::shared_ptr<const TVecteur> fenetre = FenetreFFT(N, fenetreTables);
    correctionFenetre = CorrectionFenetreFFT(typeFenetreFFT);
    appliqueFenetre(*tablesCourantes, fenetre.get(), correctionFenetre, signal, reel, imag);
}

void PrepareSpectreInverse(TVecteur& reel, TVecteur& imag, int N)
{
    if (tablesPretes(N))
        PrepareSpectreInverse(*tablesCourantes, reel, imag);
}
