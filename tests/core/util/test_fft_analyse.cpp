#include "util/fft.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using std::numbers::pi;

class Spectres : public ::testing::Test {
protected:
    void SetUp() override
    {
        typeFenetreFFT = 0;
        avecZeroPadding = false;
        tailleTables = 0;
        correctionAmplitudeFFT = 1;
        angleEnDegre = false;
    }

    // The spectrum of all rows.
    void spectre(const TVecteur& t, const TVecteur& y, TcalculFFT calcul = c_spectre)
    {
        const int n = static_cast<int>(t.size());
        CalculSpectreFFT(0, n - 1, N, periode, t, y, freq, lisse, fenetre, reel, imag, ampl, calcul);
    }

    int N = 0;
    double periode = 0;
    TVecteur freq, lisse, fenetre, reel, imag, ampl;
};

TVecteur temps(int n, double pas = 0.001)
{
    TVecteur t(n);
    for (int i = 0; i < n; ++i)
        t[i] = i * pas;
    return t;
}

// 1.5 + a·cos(2π·periodes·i/n + phase)
TVecteur sinusoide(int n, double periodes, double a = 3, double phase = 0, double moyenne = 1.5)
{
    TVecteur y(n);
    for (int i = 0; i < n; ++i)
        y[i] = moyenne + a * std::cos(2 * pi * periodes * i / n + phase);
    return y;
}

} // namespace

TEST_F(Spectres, FenetresDonnentLAmplitudeDuSinus)
{
    struct Cas {
        int fenetre;
        double pic, tolerance;
    };
    const Cas cas[] = {
        {0, 3, 1e-12}, {1, 3, 1e-12}, {2, 3, 1e-12}, {3, 3, 1e-12}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.fenetre);
        typeFenetreFFT = c.fenetre;
        spectre(temps(256), sinusoide(256, 8));
        ASSERT_EQ(N, 256);
        EXPECT_NEAR(ampl[8], c.pic, c.tolerance);
        EXPECT_NEAR(freq[8], 8 / 0.256, 1e-9);
        EXPECT_NEAR(periode, 0.256, 1e-12);
        EXPECT_NEAR(ampl[0], 1.5, 1e-12);
    }
}

TEST_F(Spectres, CompletionParZerosOuInterpolation)
{
    const TVecteur t = temps(1000);
    const TVecteur y(1000, 2.0);

    avecZeroPadding = true;
    spectre(t, y);
    EXPECT_EQ(N, 1024);
    EXPECT_NEAR(periode, 1.024, 1e-12);
    EXPECT_NEAR(correctionAmplitudeFFT, 1.024, 1e-15);
    EXPECT_TRUE(signalCompleteZeros);
    EXPECT_NEAR(ampl[0], 2, 1e-12);
    EXPECT_EQ(fenetre[1000], 0);
    EXPECT_NEAR(lisse[1023], 1.023, 1e-12);

    // Without zero padding: the 1000 rows themselves, over their period of 1000 steps of 1 ms.
    avecZeroPadding = false;
    spectre(t, y);
    EXPECT_EQ(N, 1000);
    EXPECT_NEAR(periode, 1.0, 1e-12);
    EXPECT_FALSE(signalCompleteZeros);
    EXPECT_EQ(correctionAmplitudeFFT, 1);
    EXPECT_EQ(lisse[500], 0.5);
    EXPECT_EQ(lisse[999], 0.999);
    EXPECT_NEAR(freq[10], 10, 1e-9);
    EXPECT_NEAR(ampl[0], 2, 1e-12);
}

// sin(2π·50t) + 0.5 sin(2π·120t + 0.7) sampled at 1 kHz, at lengths that are no power of two:
// the spectrum of the rows themselves against numpy's rfft·2/N at three bins (those nearest
// 50, 120 and 300 Hz), to 1e-9 of the largest line; its frequencies k/(N·Δt), none above 500 Hz.
// Where both tones fall on bins, they are the only lines, of heights 1 and 0.5.
TEST_F(Spectres, SpectreDesLignesATouteLongueur)
{
    struct Raie {
        int k;
        double re, im;
    };
    struct Cas {
        int lignes;
        bool surDesRaies;
        Raie raies[3];
    };
    const Cas cas[] = {
        {255,
         false,
         {{13, -0.6174308642375499, -0.6380610949371368},
          {31, -0.19709480942824875, -0.3348055867786151},
          {76, 0.00480300719936985, -0.005945538607316727}}},
        {1000,
         true,
         {{50, 4.212648097019456e-15, -0.9999999999999993},
          {120, 0.32210884361883646, -0.38242109364225224},
          {300, 2.3458988874170306e-16, 1.0929433430036516e-16}}},
        {1023,
         false,
         {{51, 0.4379829443357936, -0.8562488633101725},
          {123, -0.025155149568849188, -0.4512179311438889},
          {307, -0.000245215748883139, -1.5264673023709915e-05}}},
        {4097,
         false,
         {{205, -0.43653606746720003, -0.8584179531475135},
          {492, -0.16680360797041704, -0.36415799715732183},
          {1229, 0.0003125902167444691, -0.0003329512809962344}}},
        {44100,
         true,
         {{2205, 1.8779201090469664e-13, -1.0},
          {5292, 0.32210884361842873, -0.3824210936425953},
          {13230, -6.342553707763524e-16, -5.155865656309117e-17}}},
        {1000000,
         true,
         {{50000, 4.254691122926211e-12, -0.9999999999999948},
          {120000, 0.32210884360211994, -0.38242109365635535},
          {300000, -1.278420083785913e-15, -5.82076609134674e-16}}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.lignes);
        const TVecteur t = temps(c.lignes);
        TVecteur y(c.lignes);
        for (int i = 0; i < c.lignes; ++i)
            y[i] = std::sin(2 * pi * 50 * t[i]) + 0.5 * std::sin(2 * pi * 120 * t[i] + 0.7);
        spectre(t, y);
        ASSERT_EQ(N, c.lignes);
        EXPECT_LE(freq[N / 2], 500.0 + 1e-9);
        EXPECT_GT(freq[N / 2], 500.0 * (N - 1) / N - 1e-9);
        for (const Raie& r : c.raies) {
            EXPECT_NEAR(freq[r.k], r.k / (c.lignes * 0.001), 1e-9 * r.k) << r.k;
            EXPECT_NEAR(reel[r.k], r.re, 1e-9) << r.k;
            EXPECT_NEAR(imag[r.k], r.im, 1e-9) << r.k;
        }
        if (c.surDesRaies) {
            const int k50 = c.lignes / 20, k120 = 3 * c.lignes / 25;
            EXPECT_NEAR(ampl[k50], 1, 1e-9);
            EXPECT_NEAR(ampl[k120], 0.5, 1e-9);
            TVecteur phase;
            CalculPhaseSpectre(phase, reel, imag, N / 2 + 1);
            EXPECT_NEAR(phase[k50], -pi / 2, 1e-9);
            EXPECT_NEAR(phase[k120], 0.7 - pi / 2, 1e-9);
            for (int k = 0; k <= N / 2; ++k) {
                if (k != k50 && k != k120) {
                    ASSERT_LE(ampl[k], 1e-9) << k;
                }
            }
        }
    }
}

// A correlation pads its signal with at least as many zeros as it has rows, whatever room the
// page has: no lag reaches the signal's repetition.
TEST_F(Spectres, CorrelationCompleteParAutantDeZerosQueDeLignes)
{
    for (const int n : {600, 512, 3}) {
        SCOPED_TRACE(n);
        spectre(temps(n), sinusoide(n, 1), c_correlation);
        EXPECT_GE(N, 2 * n);
        EXPECT_EQ(fenetre[n], 0);
        EXPECT_EQ(fenetre[N - 1], 0);
        EXPECT_TRUE(signalCompleteZeros);
    }
}

// A spectrum brought back unchanged gives the signal back on every row, completed with zeros or
// interpolated, whatever the count of rows; interpolated, on rows unevenly spaced too (zero
// padding takes the rows as evenly spaced).
TEST_F(Spectres, InverseRendLeSignalATouteLongueur)
{
    struct Cas {
        int lignes;
        bool irreguliers;
    };
    const Cas cas[] = {{255, false},  {256, false},  {300, false},  {600, false},     {1000, false},
                       {1023, false}, {1025, false}, {4097, false}, {1048575, false}, {300, true}};
    for (const Cas& c : cas) {
        TVecteur t(c.lignes), y(c.lignes);
        double echelle = 0;
        for (int i = 0; i < c.lignes; ++i) {
            t[i] = 0.01 * i + (c.irreguliers ? 0.003 * std::sin(1.7 * i) : 0);
            y[i] = 0.5 + 2 * std::cos(2 * pi * 5 * t[i]) + 0.3 * std::sin(2 * pi * 13 * t[i]) + 0.1 * t[i];
            echelle = std::max(echelle, std::fabs(y[i]));
        }
        for (bool zeros : {true, false}) {
            if (zeros && c.irreguliers)
                continue;
            SCOPED_TRACE(testing::Message() << c.lignes << (c.irreguliers ? " uneven" : "")
                                            << (zeros ? " zeros" : " interpolated"));
            avecZeroPadding = zeros;
            spectre(t, y);
            for (int j = N / 2 + 1; j < N; ++j) {
                reel[j] = reel[N - j];
                imag[j] = -imag[N - j];
            }
            TVecteur sortie;
            CalculFFTinverse(c.lignes, N, 0, periode, t, sortie, reel, imag, c_spectre);
            ASSERT_EQ(sortie.size(), std::size_t(c.lignes));
            for (int i = 0; i < c.lignes; ++i)
                ASSERT_NEAR(sortie[i], y[i], 1e-9 * echelle) << i;
        }
    }
}

// A sine between two bins over a record of any length: the corrected natural window puts its
// line at its frequency (5.3 Hz, rows 10 ms apart).
TEST_F(Spectres, RaieASaFrequenceATouteLongueur)
{
    typeFenetreFFT = 4;
    for (const int n : {300, 600, 1000, 4097}) {
        SCOPED_TRACE(n);
        TVecteur t = temps(n, 0.01), y(n);
        for (int i = 0; i < n; ++i)
            y[i] = 0.5 + 2 * std::cos(2 * pi * 5.3 * t[i]) + 0.3 * std::sin(2 * pi * 13 * t[i]);
        spectre(t, y);
        int k = 1;
        for (int i = 1; i < N / 2; ++i)
            if (ampl[i] > ampl[k])
                k = i;
        EXPECT_NEAR(freq[k], 5.3, 1 / periode / 200);
    }
}

TEST_F(Spectres, NaturelCorrigeRamenePicEntreDeuxRaies)
{
    typeFenetreFFT = 4;
    const int n = 1024;
    spectre(temps(n), sinusoide(n, 40.3, 2, 0.4, 0));
    EXPECT_NEAR(ampl[40], 2, 0.01);
    EXPECT_NEAR(freq[40], 40.3 / 1.024, 0.01);
    EXPECT_LT(ampl[41], 0.05);
    EXPECT_LT(ampl[39], 0.05);
    // The period stays the duration of the rows transformed.
    EXPECT_NEAR(periode, 1.024, 1e-12);
}

// The fine spectrum of the zero-padded page signal keeps the page's amplitude correction, and is
// always taken through the natural window.
TEST_F(Spectres, AmplitudeFineSuitLaCorrectionDuSpectre)
{
    avecZeroPadding = true;
    spectre(temps(1000), sinusoide(1000, 10, 3, 0, 0));
    ASSERT_EQ(N, 1024);
    const TVecteur signal(fenetre.begin(), fenetre.begin() + N);
    typeFenetreFFT = 3;
    TVecteur f, a;
    CalculAmplitudeFFT(N, 16 * N, periode, signal, f, a);
    EXPECT_EQ(typeFenetreFFT, 3);
    EXPECT_TRUE(signalCompleteZeros);
    ASSERT_EQ(a.size(), std::size_t(8 * N + 1));
    int k = 1;
    for (int i = 1; i < 8 * N; ++i)
        if (a[i] > a[k])
            k = i;
    EXPECT_NEAR(f[k], 10.0, 0.05);
    EXPECT_NEAR(a[k], 3, 0.01);
}

TEST_F(Spectres, PhaseDesRaies)
{
    spectre(temps(256), sinusoide(256, 8, 3, 0.5));
    TVecteur phase{42};
    CalculPhaseSpectre(phase, reel, imag, 129);
    ASSERT_EQ(phase.size(), std::size_t(129));
    EXPECT_EQ(phase[0], 42);
    EXPECT_NEAR(phase[8], 0.5, 1e-9);

    TVecteur axe;
    CalculPhaseSpectre(axe, {0, 0, 0}, {0, -1, 0}, 3);
    EXPECT_EQ(axe[1], -pi / 2);
    EXPECT_EQ(axe[2], pi / 2);

    angleEnDegre = true;
    CalculPhaseSpectre(phase, reel, imag, 129);
    angleEnDegre = false;
    EXPECT_NEAR(phase[8], 0.5 * 180 / pi, 1e-7);
}

TEST_F(Spectres, EnveloppeDUnSignalModule)
{
    const int n = 1024;
    const TVecteur t = temps(n);
    TVecteur y(n), enveloppe(n);
    for (int i = 0; i < n; ++i) {
        enveloppe[i] = 1 + 0.5 * std::cos(2 * pi * 2 * i / n);
        y[i] = enveloppe[i] * std::cos(2 * pi * 40 * i / n);
    }
    spectre(t, y, c_enveloppe);
    TVecteur sortie;
    CalculEnveloppeFFT(n, N, periode, t, sortie, reel, imag);
    ASSERT_EQ(sortie.size(), std::size_t(n));
    for (int i = 0; i < n - 1; ++i)
        ASSERT_NEAR(sortie[i], enveloppe[i], 0.02) << i;
}

TEST_F(Spectres, Fondamental)
{
    const int N = 1024;
    struct Cas {
        const char* nom;
        std::vector<std::pair<int, double>> raies;
        int attendu;
    };
    const Cas cas[] = {
        {"raie seule", {{40, 1}}, 40},
        {"sous-harmonique", {{50, 0.4}, {100, 1}, {150, 0.3}}, 50},
        {"tiers", {{30, 0.3}, {60, 0.3}, {90, 1}}, 30},
        {"au quart du spectre", {{256, 1}}, 1},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        TVecteur a(N / 2 + 1, 0.0);
        for (auto [i, h] : c.raies)
            a[i] = h;
        EXPECT_EQ(ChercheFondamental(N, a), c.attendu);
    }
}

// The sub-harmonic test reaches 5/8 of the transform length; what lies past the spectrum counts 0.
TEST_F(Spectres, FondamentalNeLitPasAuDelaDuSpectre)
{
    const int N = 1024;
    TVecteur a(2 * N, 10.0);
    a.resize(N / 2 + 1);
    std::fill(a.begin(), a.end(), 0.0);
    a[250] = 1;
    a[125] = 0.3;
    a[375] = 0.15;
    EXPECT_EQ(ChercheFondamental(N, a), 250);
}

TEST_F(Spectres, PicPrincipal)
{
    TVecteur a(128, 0.0);
    for (int i = 0; i < 5; ++i)
        a[i] = 8 - i;
    a[19] = 2;
    a[20] = 3;
    a[21] = 2;
    a[34] = 4;
    a[35] = 5;
    a[36] = 4;
    EXPECT_EQ(AmplitudePicPrincipal(128, a), 3);

    // The only line lies past the first third: it is the main peak, not the first bin.
    TVecteur loin(128, 0.0);
    loin[1] = 0.5;
    loin[100] = 6;
    EXPECT_EQ(AmplitudePicPrincipal(128, loin), 6);

    // Round-off between lines on bins rises and falls at every bin, up to the first third and
    // past it: the line found stays the main peak.
    TVecteur alterne(128, 0.0);
    for (std::size_t i = 0; i < alterne.size(); ++i)
        alterne[i] = i % 2 == 0 ? 2e-18 : 1e-18;
    alterne[0] = 1;
    alterne[20] = 2;
    alterne[30] = 0.5;
    EXPECT_EQ(AmplitudePicPrincipal(128, alterne), 2);

    // A spectrum that only falls: the first line after DC.
    TVecteur descente(128, 0.0);
    for (std::size_t i = 0; i < descente.size(); ++i)
        descente[i] = 100.0 / static_cast<double>(i + 1);
    EXPECT_EQ(AmplitudePicPrincipal(128, descente), 50);
}

TEST_F(Spectres, Sonagramme)
{
    const int n = 44100;
    TVecteur y(n);
    for (int i = 0; i < n; ++i)
        y[i] = std::sin(2 * pi * 1000.0 * i / 44100);
    freqSonMax = 11000;
    pasSonAff = 0.03;
    pasSonCalcul = 1;
    CalculSonagramme(n, y, 44100);
    EXPECT_EQ(pasTranche, 1323);
    EXPECT_EQ(nbreTranches, 33);
    EXPECT_EQ(decimationSon, 1);
    EXPECT_EQ(freqSonMax, 11000);
    EXPECT_EQ(tailleTables, 0);
    const double pasFreq = 44100.0 / 1024 / 2;
    EXPECT_NEAR(pasFreqSonagramme, pasFreq, 1e-12);
    ASSERT_EQ(tableSonagramme.size(), std::size_t(1025));
    float plusHaut = 0;
    for (int s = 0; s < nbreTranches; ++s) {
        int k = 1;
        for (int i = 1; i < 512; ++i)
            if (tableSonagramme[s][i] > tableSonagramme[s][k])
                k = i;
        EXPECT_EQ(k, std::lround(1000 / pasFreq)) << s;
        plusHaut = std::max(plusHaut, tableSonagramme[s][k]);
    }
    EXPECT_FLOAT_EQ(plusHaut, 1);

    CalculSonagramme(8000, y, 8000);
    EXPECT_EQ(freqSonMax, 4000);
    EXPECT_EQ(pasTranche, 240);
    EXPECT_EQ(decimationSon, 4);
}

// The bins of a sonogram are the sampling rate over the 1024 points of a slice's transform and
// its decimation q apart, whatever the slice step rounds to: 44100 Hz in slices of 25 ms
// (1102.5 samples, 1102 taken) gives 44100/2048 Hz.
TEST_F(Spectres, PasDeFrequenceDuSonagrammeSelonLEchantillonnage)
{
    struct Cas {
        double pasAffichage;
        double frequenceEch;
        double pasFrequence; // Hz
    };
    const Cas cas[] = {
        {0.025, 8000, 7.8125},        {0.025, 11025, 10.7666015625}, {0.025, 22050, 21.533203125},
        {0.025, 44100, 21.533203125}, {0.025, 48000, 23.4375},       {0.025, 88200, 28.7109375},
        {0.025, 96000, 31.25},        {0.025, 176400, 34.453125},    {0.025, 192000, 37.5},
        {0.03, 11025, 10.7666015625}, {0.03, 22050, 21.533203125},   {0.03, 44100, 21.533203125},
        {0.03, 176400, 28.7109375},   {0.03, 192000, 31.25},
    };
    pasSonCalcul = 1;
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.pasAffichage << " s at " << c.frequenceEch << " Hz");
        pasSonAff = c.pasAffichage;
        freqSonMax = 11000;
        const int n = static_cast<int>(c.frequenceEch / 2);
        const TVecteur y = sinusoide(n, 100);
        CalculSonagramme(n, y, c.frequenceEch);
        EXPECT_DOUBLE_EQ(pasFreqSonagramme, c.pasFrequence);
    }
    pasSonAff = 0.03;
}
