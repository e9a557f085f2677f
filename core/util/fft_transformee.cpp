#include "util/fft.h"
#include "util/fft_noyau.h"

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

// Twiddles by stage, laid end to end: entry m/2 + j holds the table value j·N/m of span m, for every
// span up to N. Each stage reads its own twiddles contiguously.
TVecteur cosEtages, sinEtages;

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
    cosEtages.assign(N, 0.0);
    sinEtages.assign(N, 0.0);
    for (int m = 2; m <= N; m *= 2) {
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

// The transform of N real values (in re, bit-reversed; im all zero) through one complex transform
// of half the length. The even and odd values, taken as the real and imaginary parts of N/2
// complex values, are already in the bit-reversed order of N/2: the first and second halves of
// re, transformed where they lie.
void transformeReelle(double* re, double* im, int N, double facteur)
{
    FFTnoyauComplexe(re, re + N / 2, N / 2, cosEtages.data(), sinEtages.data(), 1);
    FFTnoyauReelFinal(re, im, N, tableCos.data(), tableSin.data(), facteur);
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
    // Direct: 2/N of the sums, only the mean (index 0) halved once more. Inverse: halved.
    const double facteur = directe ? 2.0 / N : 0.5;
    // A real signal (every spectrum of a page) needs only a complex transform of half its length.
    if (N >= 8 && FFTnoyauToutNul(im, N))
        transformeReelle(re, im, N, facteur);
    else
        FFTnoyauComplexe(re, im, N, cosEtages.data(), sinEtages.data(), facteur);
    if (directe)
        re[0] /= 2;
}

void PlaceBitsInverses(const TVecteur& signal, TVecteur& reel, int N)
{
    if (!estPuissanceDeux(N) || tailleTrigo != N || static_cast<int>(signal.size()) < N ||
        static_cast<int>(reel.size()) < N)
        return;
    FFTnoyauBitsInverses(signal.data(), reel.data(), N, tableBitsInverses.data());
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
