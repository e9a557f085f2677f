#include "util/fft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <random>
#include <thread>

namespace {

class TransformeeFFT_ : public ::testing::Test {
protected:
    void SetUp() override
    {
        typeFenetreFFT = 0;
        tailleTables = 0;
    }
};

// Input placed in bit-reversed order, as every caller does.
void placeEnOrdreInverse(const TVecteur& x, const TVecteur& y, TVecteur& reel, TVecteur& imag, int N)
{
    reel.assign(N, 0);
    imag.assign(N, 0);
    for (int k = 0; k < N; ++k) {
        reel[tableBitsInverses[k]] = x[k];
        imag[tableBitsInverses[k]] = y[k];
    }
}

using complexeLong = std::complex<long double>;

// A plain radix-2 transform, unscaled.
template <typename R>
std::vector<std::complex<R>> transformeeReference(std::vector<std::complex<R>> x, bool directe)
{
    const int N = static_cast<int>(x.size());
    for (int i = 1, j = 0; i < N; ++i) {
        int bit = N >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(x[i], x[j]);
    }
    for (int m = 2; m <= N; m *= 2) {
        for (int k = 0; k < m / 2; ++k) {
            const long double angle = (directe ? -2 : 2) * std::numbers::pi_v<long double> * k / m;
            const std::complex<R> w(std::cos(angle), std::sin(angle));
            for (int debut = 0; debut < N; debut += m) {
                const std::complex<R> u = x[debut + k];
                const std::complex<R> v = x[debut + k + m / 2] * w;
                x[debut + k] = u + v;
                x[debut + k + m / 2] = u - v;
            }
        }
    }
    return x;
}

// The transform of any length, unscaled: the plain radix-2 one for a power of two; otherwise the
// sums themselves for a short one, and for a long one Bluestein's convolution, through plain
// radix-2 transforms of a power of two at least 2N − 1.
template <typename R>
std::vector<std::complex<R>> transformeeQuelconque(const std::vector<std::complex<R>>& x, bool directe)
{
    const long long N = static_cast<long long>(x.size());
    if ((N & (N - 1)) == 0)
        return transformeeReference(x, directe);
    const long double signe = directe ? -1 : 1;
    const auto racine = [&](long long e, long long n) {
        const long double angle = signe * std::numbers::pi_v<long double> * e / n;
        return std::complex<R>(std::cos(angle), std::sin(angle));
    };
    std::vector<std::complex<R>> X(N);
    if (N <= 4096) {
        for (long long k = 0; k < N; ++k)
            for (long long n = 0; n < N; ++n)
                X[k] += x[n] * racine(2 * (n * k % N), N);
        return X;
    }
    long long M = 1;
    while (M < 2 * N - 1)
        M *= 2;
    // c[n] = e^(∓iπn²/N); X[k] = c[k] Σ x[n] c[n] conj c[k − n].
    std::vector<std::complex<R>> c(N), a(M), b(M);
    for (long long n = 0; n < N; ++n) {
        c[n] = racine(n * n % (2 * N), N);
        a[n] = x[n] * c[n];
        b[n] = std::conj(c[n]);
        if (n > 0)
            b[M - n] = std::conj(c[n]);
    }
    const std::vector<std::complex<R>> A = transformeeReference(a, true);
    const std::vector<std::complex<R>> Bt = transformeeReference(b, true);
    std::vector<std::complex<R>> P(M);
    for (long long k = 0; k < M; ++k)
        P[k] = A[k] * Bt[k];
    const std::vector<std::complex<R>> p = transformeeReference(P, false);
    for (long long k = 0; k < N; ++k)
        X[k] = c[k] * p[k] / static_cast<R>(M);
    return X;
}

} // namespace

// Against a plain DFT: index k holds 2/N of the sum; lengths past the initial 2048-entry tables
// included.
TEST_F(TransformeeFFT_, DirecteDonneMoyenneEtAmplitudesSimples)
{
    for (int N : {2, 64, 4096}) {
        SCOPED_TRACE(N);
        TVecteur x(N), y(N);
        for (int k = 0; k < N; ++k) {
            x[k] = std::sin(0.37 * k) + 0.01 * k;
            y[k] = std::cos(1.3 * k * k / N);
        }
        PrepareTablesFFT(N);
        TVecteur reel, imag;
        placeEnOrdreInverse(x, y, reel, imag, N);
        TransformeeFFT(N, reel, imag, true);
        for (int k : {0, 1, N / 2 - 1, N - 1}) {
            std::complex<double> somme;
            for (int n = 0; n < N; ++n)
                somme +=
                    std::complex<double>(x[n], y[n]) * std::polar(1.0, -2 * std::numbers::pi * k * n / N);
            // Only the real part of index 0 is halved: for a real signal it is the mean.
            const std::complex<double> attendu = somme * (2.0 / N);
            EXPECT_NEAR(reel[k], k == 0 ? attendu.real() / 2 : attendu.real(), 1e-9 * N) << "k=" << k;
            EXPECT_NEAR(imag[k], attendu.imag(), 1e-9 * N) << "k=" << k;
        }
    }
}

// A real signal goes through a complex transform of half its length: by linearity, the transforms
// of two real signals x and y must add up to the full-length transform of x + iy, in both
// directions; lengths up to where the placement in bit-reversed order works by tiles.
TEST_F(TransformeeFFT_, SignalReelCommeSignalComplexe)
{
    for (const bool directe : {true, false}) {
        for (int N : {8, 16, 64, 4096, 16384}) {
            SCOPED_TRACE(testing::Message() << N << (directe ? " direct" : " inverse"));
            TVecteur x(N), y(N), zero(N, 0.0);
            for (int k = 0; k < N; ++k) {
                x[k] = std::sin(0.37 * k) + 0.01 * k + (k % 7 == 0 ? 3 : 0);
                y[k] = std::cos(1.3 * k * k / N) - 0.5;
            }
            if (directe)
                PrepareTablesFFT(N);
            else
                PrepareTablesInverse(N);
            TVecteur reX, imX, reY, imY, re, im;
            placeEnOrdreInverse(x, zero, reX, imX, N);
            placeEnOrdreInverse(y, zero, reY, imY, N);
            placeEnOrdreInverse(x, y, re, im, N);
            TransformeeFFT(N, reX, imX, directe);
            TransformeeFFT(N, reY, imY, directe);
            TransformeeFFT(N, re, im, directe);
            double echelle = 0;
            for (int k = 0; k < N; ++k)
                echelle = std::max(echelle, std::hypot(re[k], im[k]));
            int fautes = 0;
            for (int k = 0; k < N && fautes < 3; ++k) {
                // Index 0 of the direct transform halves only the real part of the sum.
                const double yRe = k == 0 && directe ? 2 * reY[k] : reY[k];
                const double attenduRe = reX[k] - imY[k];
                const double attenduIm = imX[k] + yRe;
                if (std::hypot(re[k] - attenduRe, im[k] - attenduIm) > 1e-13 * echelle) {
                    ++fautes;
                    ADD_FAILURE() << "k=" << k << ": " << re[k] << "," << im[k] << " against " << attenduRe
                                  << "," << attenduIm;
                }
            }
        }
    }
}

TEST_F(TransformeeFFT_, PlacementEnOrdreInverseParTuiles)
{
    for (int N : {16, 4096, 32768, 1 << 20}) {
        SCOPED_TRACE(N);
        PrepareTablesFFT(N);
        TVecteur x(N), attendu(N), zero(N, 0.0), imag;
        for (int k = 0; k < N; ++k)
            x[k] = k;
        placeEnOrdreInverse(x, zero, attendu, imag, N);
        TVecteur reel(N, -1.0);
        PlaceBitsInverses(x, reel, N);
        EXPECT_EQ(reel, attendu);
        // A spectrum made ready for the inverse: index 0 doubled, each value at its reversed place.
        TVecteur re(N), im(N), reAttendu(N), imAttendu(N);
        for (int k = 0; k < N; ++k) {
            re[k] = k + 1;
            im[k] = -0.5 * k - 3;
            reAttendu[tableBitsInverses[k]] = k == 0 ? 2 * re[k] : re[k];
            imAttendu[tableBitsInverses[k]] = k == 0 ? 2 * im[k] : im[k];
        }
        PrepareSpectreInverse(re, im, N);
        EXPECT_EQ(re, reAttendu);
        EXPECT_EQ(im, imAttendu);
    }
}

TEST_F(TransformeeFFT_, InverseRendLeSignal)
{
    const int N = 512;
    TVecteur x(N), zero(N, 0.0);
    for (int k = 0; k < N; ++k)
        x[k] = 1.5 + std::cos(2 * std::numbers::pi * 5 * k / N) - 0.3 * std::sin(0.9 * k);
    PrepareTablesFFT(N);
    TVecteur reel, imag;
    placeEnOrdreInverse(x, zero, reel, imag, N);
    TransformeeFFT(N, reel, imag, true);
    PrepareTablesInverse(N);
    EXPECT_EQ(tailleTables, 0);
    PrepareSpectreInverse(reel, imag, N);
    TransformeeFFT(N, reel, imag, false);
    for (int k = 0; k < N; ++k) {
        ASSERT_NEAR(reel[k], x[k], 1e-12) << k;
        ASSERT_NEAR(imag[k], 0, 1e-12) << k;
    }
}

// The window is applied to the signal, which comes back corrected to keep amplitudes, and a change
// of window rebuilds the window table for the same length.
TEST_F(TransformeeFFT_, FenetreAppliqueeEtCorrigee)
{
    const int N = 256;
    struct Cas {
        int fenetre;
        double w0, correction;
    };
    const Cas cas[] = {{0, 1, 1}, {1, 0.08, 1 / 0.54}, {2, 0.001, 1 / 0.2156}, {3, 0, 1 / 0.42}, {4, 1, 1}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.fenetre);
        typeFenetreFFT = c.fenetre;
        PrepareTablesFFT(N);
        TVecteur signal(N, 2.0), reel, imag(N, 7.0);
        AppliqueFenetreFFT(signal, reel, imag, N);
        EXPECT_EQ(correctionFenetre, c.correction);
        EXPECT_NEAR(signal[0], 2 * c.w0 * c.correction, 1e-12);
        EXPECT_NEAR(signal[N / 2], reel[1], 1e-15);
        EXPECT_EQ(imag[5], 0);
    }
}

// Against a plain radix-2 transform in long double on random signals, at every index: the lengths
// cross the small-length code, the in-cache blocks and the later stages taken column by column
// (one row and several, odd and even stage counts), for complex and real signals in both
// directions.
TEST_F(TransformeeFFT_, ExacteAuxArrondisPres)
{
    using complexe = complexeLong;
    std::mt19937_64 alea(62);
    std::uniform_real_distribution<double> tirage(-1, 1);
    for (const bool directe : {true, false}) {
        for (const bool reel : {false, true}) {
            for (int N : {1, 2, 4, 8, 16, 32, 2048, 4096, 8192, 16384, 1 << 15}) {
                if (reel && N < 8)
                    continue;
                SCOPED_TRACE(testing::Message()
                             << N << (directe ? " direct" : " inverse") << (reel ? " real" : " complex"));
                TVecteur x(N), y(N, 0.0);
                std::vector<complexe> z(N);
                for (int k = 0; k < N; ++k) {
                    x[k] = tirage(alea);
                    if (!reel)
                        y[k] = tirage(alea);
                    z[k] = complexe(x[k], y[k]);
                }
                if (directe)
                    PrepareTablesFFT(N);
                else
                    PrepareTablesInverse(N);
                TVecteur re(N), im(N);
                PlaceBitsInverses(x, re, N);
                PlaceBitsInverses(y, im, N);
                TransformeeFFT(N, re, im, directe);
                const std::vector<complexe> attendu = transformeeReference(z, directe);
                const long double echelle = directe ? 2.0L / N : 0.5L;
                long double ecart = 0, norme = 0;
                for (int k = 0; k < N; ++k) {
                    complexe a = attendu[k] * echelle;
                    // The direct transform halves only the real part of index 0: the mean.
                    if (k == 0 && directe)
                        a = complexe(a.real() / 2, a.imag());
                    ecart = std::max(ecart, std::abs(complexe(re[k], im[k]) - a));
                    norme = std::max(norme, std::abs(a));
                }
                EXPECT_LE(ecart, 1e-14L * norme)
                    << "largest error " << double(ecart) << " for " << double(norme);
            }
        }
    }
}

// A page's spectrum against the plain transform of the windowed signal it hands back, whatever
// the length, window and zero padding: the transform of the real signal takes a different road
// by length (bit-reversed placement then stages, or blocks gathered from the signal itself).
TEST_F(TransformeeFFT_, SpectreExactAuxArrondisPres)
{
    struct Cas {
        int lignes;
        std::uint8_t fenetre;
        bool zeroPadding;
    };
    const Cas cas[] = {{3, 0, false},     {8, 1, true},       {100, 3, false},    {4097, 2, true},
                       {16384, 0, false}, {16384, 3, true},   {40000, 1, true},   {40000, 2, false},
                       {131072, 0, true}, {150000, 3, false}, {262144, 2, false}, {1125, 2, false},
                       {44100, 0, false}, {99991, 1, false}};
    std::mt19937_64 alea(7);
    std::uniform_real_distribution<double> bruit(-1, 1);
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message()
                     << c.lignes << " window " << int(c.fenetre) << (c.zeroPadding ? " padded" : ""));
        TVecteur t(c.lignes), y(c.lignes);
        for (int i = 0; i < c.lignes; ++i) {
            t[i] = i / 48000.0;
            y[i] = 0.4 + std::sin(2 * std::numbers::pi * 440 * t[i]) + 0.3 * bruit(alea);
        }
        int N = 0;
        double periode = 0;
        TVecteur freq, lisse, fenetre, reel, imag, ampl;
        TetatFFT etat;
        CalculSpectreFFT(0, c.lignes - 1, N, periode, t, y, freq, lisse, fenetre, reel, imag, ampl, c_spectre,
                         {c.fenetre, c.zeroPadding}, etat);
        ASSERT_GE(N, c.lignes);
        // In double: its own rounding stays far below the tolerance.
        std::vector<std::complex<double>> z(N);
        for (int k = 0; k < N; ++k)
            z[k] = fenetre[k];
        const std::vector<std::complex<double>> somme = transformeeQuelconque(z, true);
        const double echelle = 2.0 / N * etat.correctionAmplitude;
        double ecart = 0, norme = 0;
        for (int k = 0; k <= N / 2; ++k) {
            std::complex<double> a = somme[k] * echelle;
            if (k == 0)
                a = {a.real() / 2, a.imag()};
            ecart = std::max(ecart, std::abs(std::complex<double>(reel[k], imag[k]) - a));
            ecart = std::max(ecart, std::abs(ampl[k] - std::abs(a)));
            norme = std::max(norme, std::abs(a));
        }
        EXPECT_LE(ecart, 1e-13 * norme) << "largest error " << ecart << " for " << norme;
    }
}

namespace {

// One spectrum as a worker computes it: its own settings and state, the shared tables; then the
// fine amplitude spectrum of its windowed signal on a longer transform, as the envelope does.
struct SpectreIsole {
    int lignes;
    TreglagesFFT reglages;
    int N = 0;
    double periode = 0;
    TVecteur freq{}, lisse{}, fenetre{}, reel{}, imag{}, ampl{}, freqFine{}, amplFine{};
    TetatFFT etat{};

    void calcule()
    {
        TVecteur t(lignes), y(lignes);
        for (int i = 0; i < lignes; ++i) {
            t[i] = i / 48000.0;
            y[i] = std::sin(2 * std::numbers::pi * 440 * t[i]) + 0.3 * std::cos(0.91 * i * i / lignes);
        }
        etat = {};
        CalculSpectreFFT(0, lignes - 1, N, periode, t, y, freq, lisse, fenetre, reel, imag, ampl, c_spectre,
                         reglages, etat);
        CalculAmplitudeFFT(N, 2 * N, periode, fenetre, freqFine, amplFine, etat);
    }

    bool operator==(const SpectreIsole& autre) const
    {
        return N == autre.N && periode == autre.periode && freq == autre.freq && lisse == autre.lisse &&
               fenetre == autre.fenetre && reel == autre.reel && imag == autre.imag && ampl == autre.ampl &&
               freqFine == autre.freqFine && amplFine == autre.amplFine;
    }
};

} // namespace

// Two threads computing spectra of different lengths and settings at once, while this thread
// changes the settings and transforms other lengths by the global road, get what each gets alone,
// and what the global road gives with the same settings.
TEST_F(TransformeeFFT_, DeuxFilsDeLongueursDifferentesDonnentLesResultatsSeuls)
{
    SpectreIsole modeles[] = {{3000, {1, false}}, {40000, {0, true}}};
    for (SpectreIsole& m : modeles)
        m.calcule();
    ASSERT_EQ(modeles[0].N, 3000);
    ASSERT_EQ(modeles[1].N, 65536);

    // The global road on the same data, with the same settings.
    for (const SpectreIsole& m : modeles) {
        SpectreIsole global = m;
        global.etat = {};
        typeFenetreFFT = m.reglages.fenetre;
        avecZeroPadding = m.reglages.zeroPadding;
        TVecteur t(m.lignes), y(m.lignes);
        for (int i = 0; i < m.lignes; ++i) {
            t[i] = i / 48000.0;
            y[i] = std::sin(2 * std::numbers::pi * 440 * t[i]) + 0.3 * std::cos(0.91 * i * i / m.lignes);
        }
        correctionAmplitudeFFT = 1;
        CalculSpectreFFT(0, m.lignes - 1, global.N, global.periode, t, y, global.freq, global.lisse,
                         global.fenetre, global.reel, global.imag, global.ampl, c_spectre);
        CalculAmplitudeFFT(global.N, 2 * global.N, global.periode, global.fenetre, global.freqFine,
                           global.amplFine);
        EXPECT_TRUE(global == m) << m.lignes;
    }

    constexpr int tours = 6;
    int differents[2] = {0, 0};
    std::vector<std::thread> fils;
    for (int f = 0; f < 2; ++f) {
        fils.emplace_back([&, f] {
            for (int tour = 0; tour < tours; ++tour) {
                SpectreIsole s{modeles[f].lignes, modeles[f].reglages};
                s.calcule();
                if (!(s == modeles[f]))
                    ++differents[f];
            }
        });
    }
    for (int tour = 0; tour < tours; ++tour) {
        for (int N : {1024, 8192, 1 << 17}) {
            typeFenetreFFT = static_cast<std::uint8_t>(tour % 5);
            avecZeroPadding = tour % 2 == 0;
            PrepareTablesFFT(N);
            TVecteur x(N, 1.0), re(N), im(N, 0.0);
            AppliqueFenetreFFT(x, re, im, N);
            TransformeeFFT(N, re, im, true);
            PrepareTablesInverse(N);
            TransformeeFFT(N, re, im, false);
        }
    }
    for (std::thread& f : fils)
        f.join();
    EXPECT_EQ(differents[0], 0);
    EXPECT_EQ(differents[1], 0);
}

// The inverse transform on the direct tables gives the bits of the inverse tables' transform, for
// every length: random spectra, spectra whose sums cancel exactly (small integers, where a zero's
// sign could tell the roads apart) and a real spectrum (the real signal's road).
TEST(TransformeeInverseFFT, LesTablesDirectesDonnentLesOctetsDesTablesInverses)
{
    std::mt19937_64 alea(7);
    std::uniform_real_distribution<double> reel(-1, 1);
    std::uniform_int_distribution<int> entier(-2, 2);
    for (int N = 2; N <= (1 << 20); N *= 2) {
        for (int genre = 0; genre < 3; ++genre) {
            SCOPED_TRACE(testing::Message() << N << " kind " << genre);
            TVecteur re(N), im(N);
            for (int k = 0; k < N; ++k) {
                re[k] = genre == 0 ? reel(alea) : entier(alea);
                im[k] = genre == 0 ? reel(alea) : genre == 1 ? entier(alea) : 0.0;
            }
            TVecteur reAttendu = re, imAttendu = im;
            TransformeeFFT(*TablesFFT(N, false), reAttendu, imAttendu, false);
            TransformeeInverseFFT(*TablesFFT(N, true), re, im);
            ASSERT_EQ(std::memcmp(re.data(), reAttendu.data(), sizeof(double) * N), 0);
            ASSERT_EQ(std::memcmp(im.data(), imAttendu.data(), sizeof(double) * N), 0);
        }
    }
}

// The tables of a long transform, built by several threads, hold each entry a single thread would
// compute: the angles of the last span evaluated, every other span's entries copied from them.
TEST(TablesFFT, ChaqueEntreeEstCelleDUnSeulFil)
{
    for (const int N : {1, 2, 1 << 5, 1 << 17, 1 << 18}) {
        for (const bool directe : {true, false}) {
            SCOPED_TRACE(testing::Message() << N << (directe ? " direct" : " inverse"));
            const std::shared_ptr<const TtablesFFT> t = TablesFFT(N, directe);
            ASSERT_NE(t, nullptr);
            const double pas = (directe ? -1.0 : 1.0) * 2 * std::numbers::pi / N;
            int differents = 0;
            for (int k = 0; k < N / 2; ++k) {
                const double c = std::cos(pas * k);
                const double s = std::sin(pas * k);
                differents += std::memcmp(&t->cosEtages[N / 2 + k], &c, sizeof c) != 0 ||
                              std::memcmp(&t->sinEtages[N / 2 + k], &s, sizeof s) != 0;
            }
            for (int m = 2; m < N; m *= 2)
                for (int j = 0; j < m / 2; ++j)
                    differents += t->cosEtages[m / 2 + j] != t->cosEtages[N / 2 + j * (N / m)] ||
                                  t->sinEtages[m / 2 + j] != t->sinEtages[N / 2 + j * (N / m)];
            for (int k = 0; k < N; ++k) {
                int inverse = 0;
                for (int b = 1, r = N / 2; b < N; b *= 2, r /= 2)
                    inverse |= (k & b) ? r : 0;
                differents += t->bitsInverses[k] != inverse;
            }
            EXPECT_EQ(differents, 0);
        }
    }
}
