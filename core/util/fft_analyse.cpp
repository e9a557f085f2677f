#include "util/fft.h"
#include "util/fft_reechantillonnage.h"
#include "util/maths_lissage.h"
#include "util/travail_long.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>
#include <utility>

std::vector<TligneSonagramme> tableSonagramme;
double pasSonAff = 0.03;
int pasSonCalcul = 1;
double freqSonMax = 11000;
double secondesParUniteSon = 1;
double pasFreqSonagramme = 100;
int pasTranche = 0;
int nbreTranches = 0;
int decimationSon = 1;

namespace {

double sinc(double x)
{
    return std::fabs(x) <= 1e-6 ? 1.0 : std::sin(x) / x;
}

// trunc(x) when it is a usable index count, else false (NaN, infinities, far out of range).
bool tronque(double x, long long& g)
{
    if (!std::isfinite(x) || std::fabs(x) > 4.0e18)
        return false;
    g = static_cast<long long>(std::trunc(x));
    return true;
}

// Periodic linear interpolation of v (period N samples of width e) at the time offset dt.
double interpolePeriodique(const TVecteur& v, int N, double dt, double e)
{
    long long g;
    if (!tronque(dt / e, g))
        return std::nan("");
    long long q = g % N;
    if (q < 0)
        q += N;
    const long long q1 = (q + 1) % N;
    return v[q] + (v[q1] - v[q]) * (dt - g * e) / e;
}

// Correction of the leakage of the rectangular window: each peak between two bins becomes one line
// of its true height at its interpolated frequency; the residue of its lobe stays around it. The
// period stays the duration of the rows transformed: the frequency resolution shown, the duration
// of the analysed interval read back from it, the fine spectrum and the inverse transform all
// take it as that duration.
void corrigePics(int N, TVecteur& frequence, TVecteur& reel, TVecteur& imag, TVecteur& ampl)
{
    const int L = N / 2 - 2;
    if (L < 3)
        return;
    const double df = frequence[1];
    int i = 1;
    while (i < L && !(ampl[i] > ampl[i - 1]))
        ++i;
    const double seuil = *std::max_element(ampl.begin() + i, ampl.begin() + L + 1) / 50;
    int k = i;
    for (;;) {
        while (k < L && !(ampl[k] > ampl[k + 1] && ampl[k] > seuil))
            ++k;
        if (k >= L)
            break;
        const int k2 = ampl[k - 1] > ampl[k + 1] ? k - 1 : k + 1;
        const double delta = 1 - ampl[k] / (ampl[k2] + ampl[k]);
        const double c = std::numbers::pi * delta;
        const double E = ampl[k] / sinc(c);
        double phi;
        if (reel[k] == 0)
            phi = imag[k] < 0 ? -std::numbers::pi / 2 : std::numbers::pi / 2;
        else
            phi = std::atan2(imag[k], reel[k]);
        double p, g;
        if (k2 < k) {
            p = k - delta;
            g = phi + c;
        } else {
            p = k + delta;
            g = phi - c;
        }
        int j = k - 1;
        while (j > 2 && ampl[j - 1] < ampl[j])
            --j;
        int r = k + 1;
        while (r < L && ampl[r + 1] < ampl[r])
            ++r;
        for (int m = j; m <= r; ++m) {
            const double h = (p - m) * std::numbers::pi;
            reel[m] -= E * sinc(h) * std::cos(h + g);
            imag[m] -= E * sinc(h) * std::sin(h + g);
            ampl[m] = std::sqrt(reel[m] * reel[m] + imag[m] * imag[m]);
            frequence[m] = (p + m - k) * df;
        }
        ampl[k] = E;
        reel[k] = E * std::cos(g);
        imag[k] = E * std::sin(g);
        frequence[k] = p * df;
        k = r;
    }
}

// Amplitude at index i, 0 past either end of the spectrum.
double amplitudeBornee(const TVecteur& ampl, long long i)
{
    return i >= 0 && i < static_cast<long long>(ampl.size()) ? ampl[i] : 0.0;
}

int maximumLocalProche(const TVecteur& ampl, int q)
{
    if (q <= 3)
        return q;
    int meilleur = q - 3;
    for (int i = q - 2; i <= q + 3; ++i)
        if (amplitudeBornee(ampl, i) > amplitudeBornee(ampl, meilleur))
            meilleur = i;
    return meilleur;
}

} // namespace

namespace {

// How a transform brings rows debut..fin to its N points.
enum class Tpreparation { zeros, lignes, rangs, periode };

// The rows' times are evenly spaced, to a millionth of their step: the rows are the samples.
bool lignesRegulieres(const TVecteur& temps, int debut, int fin)
{
    const double pas = (temps[fin] - temps[debut]) / (fin - debut);
    if (!std::isfinite(pas) || !(pas > 0))
        return false;
    const double tolerance = 1e-6 * pas;
    for (int i = debut + 1; i < fin; ++i)
        if (!(std::fabs(temps[i] - (temps[debut] + (i - debut) * pas)) <= tolerance))
            return false;
    return true;
}

double periodeSpectre(int debut, int fin, const TVecteur& temps, TcalculFFT calcul,
                      const TreglagesFFT& reglages, int& N, Tpreparation& preparation)
{
    const int n = fin - debut + 1;
    N = PuissanceDeuxSup(n);
    const double periode = (temps[fin - 1] - temps[debut]) / (fin - 1 - debut) * n;
    if (calcul == c_correlation || (calcul == c_spectre && reglages.zeroPadding)) {
        // The product of two spectra is the correlation of the signals repeated with the period
        // of the transform: with n zeros or more after the signal, no lag below n reaches a
        // repetition, and the circular correlation is the linear one.
        if (calcul == c_correlation)
            N *= 2;
        preparation = Tpreparation::zeros;
        return N * (periode / n);
    }
    // Otherwise the transform is of the rows' own count, whatever it is, and repeats the record
    // with the period of its rows: its lines are at k / (n·step), none above half the sampling
    // rate. Rows of a power of two are taken at N times spread from the first row to the last:
    // evenly spaced, the rows themselves. Other counts of evenly spaced rows are taken as they
    // are; unevenly spaced ones are interpolated onto as many evenly spaced times. (Interpolated
    // onto the next power of two, a record would lose the attenuation of the interpolation from
    // its lines and gain lines it does not hold.)
    if (n == N) {
        preparation = Tpreparation::lignes;
        return periode;
    }
    N = n;
    if (lignesRegulieres(temps, debut, fin)) {
        preparation = Tpreparation::rangs;
        return periode;
    }
    preparation = Tpreparation::periode;
    return PeriodeReechantillonnage(temps, debut, fin);
}

} // namespace

double PeriodeSpectreFFT(int debut, int fin, const TVecteur& temps, TcalculFFT calcul,
                         const TreglagesFFT& reglages, int& N)
{
    N = 0;
    if (debut < 0 || fin >= static_cast<int>(temps.size()) || fin - debut < 2)
        return 0;
    Tpreparation preparation;
    return periodeSpectre(debut, fin, temps, calcul, reglages, N, preparation);
}

void CalculSpectreFFT(int debut, int fin, int& NbreFFT, double& Periode, const TVecteur& temps,
                      const TVecteur& signal, TVecteur& frequence, TVecteur& lisse, TVecteur& fenetre,
                      TVecteur& reel, TVecteur& imag, TVecteur& ampl, TcalculFFT calcul,
                      const TreglagesFFT& reglages, TetatFFT& etat)
{
    const int dernier = static_cast<int>(std::min(temps.size(), signal.size())) - 1;
    if (debut < 0 || fin > dernier || fin - debut < 2)
        return;
    const int n = fin - debut + 1;
    int N;
    Tpreparation preparation;
    Periode = periodeSpectre(debut, fin, temps, calcul, reglages, N, preparation);
    etat.lignesReechantillonnees = 0;
    etat.periodeReechantillonnee = 0;
    switch (preparation) {
    case Tpreparation::zeros: {
        const double pas = Periode / N;
        AgranditVecteur(fenetre, N + 1);
        AgranditVecteur(lisse, N + 1);
        for (int i = 0; i < n; ++i) {
            fenetre[i] = signal[debut + i];
            lisse[i] = temps[debut + i];
        }
        for (int i = n; i < N; ++i) {
            fenetre[i] = 0;
            lisse[i] = lisse[0] + i * pas;
        }
        etat.completeZeros = true;
        break;
    }
    case Tpreparation::lignes:
        AgranditVecteur(fenetre, N + 1);
        AgranditVecteur(lisse, N + 1);
        ReechantillonneLineaire(temps, signal, debut, fin, N, lisse, fenetre);
        etat.completeZeros = false;
        etat.correctionAmplitude = 1;
        break;
    case Tpreparation::rangs:
        AgranditVecteur(fenetre, N + 1);
        AgranditVecteur(lisse, N + 1);
        std::copy_n(signal.begin() + debut, n, fenetre.begin());
        std::copy_n(temps.begin() + debut, n, lisse.begin());
        // Index N: the start of the next period.
        fenetre[N] = signal[debut];
        lisse[N] = temps[debut] + Periode;
        etat.completeZeros = false;
        etat.correctionAmplitude = 1;
        break;
    case Tpreparation::periode:
        ReechantillonnePeriodique(temps, signal, debut, fin, N, Periode, lisse, fenetre);
        etat.completeZeros = false;
        etat.correctionAmplitude = 1;
        etat.lignesReechantillonnees = n;
        etat.periodeReechantillonnee = Periode;
        break;
    }
    etat.spectreComplete = etat.completeZeros;
    NbreFFT = N;
    AgranditVecteur(reel, N);
    AgranditVecteur(imag, N);
    AgranditVecteur(frequence, N / 2 + 1);
    AgranditVecteur(ampl, N / 2 + 1);
    // The columns of the spectrum have their length: a window may be drawn meanwhile.
    PermetEvenements();
    PrepareTransformeeFFT(N, reglages.fenetre);
    PermetEvenements();
    etat.correctionFenetre = SpectreReelFFT(N, reglages.fenetre, fenetre, reel, imag);
    if (etat.completeZeros) {
        etat.correctionAmplitude = double(N) / n;
        for (int k = 0; k <= N / 2; ++k) {
            reel[k] *= etat.correctionAmplitude;
            imag[k] *= etat.correctionAmplitude;
        }
    }
    for (int k = 0; k <= N / 2; ++k) {
        frequence[k] = k / Periode;
        ampl[k] = std::sqrt(reel[k] * reel[k] + imag[k] * imag[k]);
    }
    if (reglages.fenetre == 4)
        corrigePics(N, frequence, reel, imag, ampl);
}

namespace {

// The spectrum `etat` tells of interpolated these rows debut.. onto the N times of this period.
bool reechantillonneSurLignes(const TetatFFT& etat, int Nmes, int N, int debut, double Periode,
                              const TVecteur& temps)
{
    const int n = etat.lignesReechantillonnees;
    return n >= 3 && n <= N && Periode == etat.periodeReechantillonnee && debut >= 0 &&
           debut + n <= std::min(Nmes, static_cast<int>(temps.size())) &&
           PeriodeReechantillonnage(temps, debut, debut + n - 1) == Periode;
}

bool inversePossible(int Nmes, int N, int debut, const TVecteur& temps)
{
    return N >= 2 && Nmes >= 1 && debut >= 0 && debut < static_cast<int>(temps.size());
}

// The inverse transform of the whole spectrum in re and im (N values each, changed), resampled
// onto the rows.
void inverseVersLignes(int Nmes, int N, int debut, double Periode, const TVecteur& temps, TVecteur& sortie,
                       TVecteur& re, TVecteur& im, TcalculFFT mode, const TreglagesFFT& reglages,
                       TetatFFT& etat)
{
    Nmes = std::min(Nmes, static_cast<int>(temps.size()));
    PermetEvenements();
    SpectreInverseFFT(N, re, im);
    PermetEvenements();
    switch (mode) {
    case c_spectre:
        etat.completeZeros = etat.spectreComplete;
        break;
    case c_correlation:
        etat.completeZeros = true;
        break;
    case c_enveloppe:
        etat.completeZeros = false;
        break;
    }
    if (etat.completeZeros) {
        etat.correctionAmplitude = double(Nmes) / N;
        for (int i = 0; i < N; ++i)
            re[i] *= etat.correctionAmplitude;
    } else {
        etat.correctionAmplitude = 1;
    }
    if (reglages.fenetre >= 1 && reglages.fenetre <= 3) {
        const std::shared_ptr<const TVecteur> fenetre = FenetreFFT(N, reglages.fenetre);
        for (int i = 0; i < N; ++i)
            re[i] = re[i] / (*fenetre)[i] / etat.correctionFenetre;
    }
    AgranditVecteur(sortie, Nmes);
    const double e = Periode / N;
    const double t0 = temps[debut];
    // The rows the spectrum interpolated get back the values whose interpolation the transform
    // gives back; the rows about them, the spectrum's periodic repetition.
    int de = 0, a = 0;
    if (mode != c_correlation && reechantillonneSurLignes(etat, Nmes, N, debut, Periode, temps)) {
        // The imaginary part of the inverse of a real signal's spectrum is room to work in.
        TVecteur* grilles[] = {&re};
        TVecteur* sorties[] = {&sortie};
        if (ProjetteSurLignes(temps, debut, debut + etat.lignesReechantillonnees - 1, N, Periode, grilles,
                              sorties, im)) {
            de = debut;
            a = debut + etat.lignesReechantillonnees;
        }
    }
    const auto interpole = [&](int premier, int dernier) {
        ParTours(dernier - premier, 1 << 19, [&](int p, int d) {
            for (int i = premier + p; i < premier + d; ++i)
                sortie[i] = interpolePeriodique(re, N, temps[i] - t0, e);
        });
    };
    interpole(0, de);
    interpole(a, Nmes);
}

} // namespace

void CalculFFTinverse(int Nmes, int NbreFFT, int debut, double Periode, const TVecteur& temps,
                      TVecteur& sortie, const TVecteur& reel, const TVecteur& imag, TcalculFFT mode,
                      const TreglagesFFT& reglages, TetatFFT& etat)
{
    const int N = NbreFFT;
    if (!inversePossible(Nmes, N, debut, temps))
        return;
    // The spectrum's own values, zero past its end: the caller's spectrum stays as it is.
    TVecteur re(static_cast<std::size_t>(N)), im(static_cast<std::size_t>(N));
    std::copy_n(reel.begin(), std::min<std::size_t>(N, reel.size()), re.begin());
    std::copy_n(imag.begin(), std::min<std::size_t>(N, imag.size()), im.begin());
    inverseVersLignes(Nmes, N, debut, Periode, temps, sortie, re, im, mode, reglages, etat);
}

void CalculFFTinverse(int Nmes, int NbreFFT, int debut, double Periode, const TVecteur& temps,
                      TVecteur& sortie, TVecteur&& reel, TVecteur&& imag, TcalculFFT mode,
                      const TreglagesFFT& reglages, TetatFFT& etat)
{
    TVecteur re = std::move(reel), im = std::move(imag);
    const int N = NbreFFT;
    if (!inversePossible(Nmes, N, debut, temps) || static_cast<int>(re.size()) < N ||
        static_cast<int>(im.size()) < N)
        return;
    inverseVersLignes(Nmes, N, debut, Periode, temps, sortie, re, im, mode, reglages, etat);
}

void CalculAmplitudeFFT(int Nmes, int NbreFFT, double Periode, const TVecteur& signal, TVecteur& frequence,
                        TVecteur& amplitude, TetatFFT& etat)
{
    if (NbreFFT < 1 || Nmes < 1)
        return;
    // Kept from one call to the next on each thread: fresh memory of this size costs more than
    // the transform. Every value of re and im is written before it is read.
    thread_local TVecteur x, re, im;
    x.resize(NbreFFT);
    re.resize(NbreFFT);
    im.resize(NbreFFT);
    const std::size_t copies =
        std::min<std::size_t>({std::size_t(Nmes), std::size_t(NbreFFT), signal.size()});
    std::copy_n(signal.begin(), copies, x.begin());
    std::fill(x.begin() + static_cast<std::ptrdiff_t>(copies), x.end(), 0.0);
    etat.correctionFenetre = SpectreReelFFT(NbreFFT, 0, x, re, im);
    etat.completeZeros = true;
    AgranditVecteur(frequence, NbreFFT / 2 + 1);
    AgranditVecteur(amplitude, NbreFFT / 2 + 1);
    const double facteur = double(NbreFFT) / Nmes * etat.correctionAmplitude;
    for (int k = 0; k <= NbreFFT / 2; ++k) {
        frequence[k] = k * double(Nmes) / (double(NbreFFT) * Periode);
        amplitude[k] = std::sqrt(re[k] * re[k] + im[k] * im[k]) * facteur;
    }
}

void CalculPhaseSpectre(TVecteur& phase, const TVecteur& reel, const TVecteur& imag, int n)
{
    n = std::min({n, static_cast<int>(reel.size()), static_cast<int>(imag.size())});
    AgranditVecteur(phase, n);
    for (int i = 1; i < n; ++i)
        phase[i] = ArcTan2Angle(imag[i], reel[i]);
}

void CalculEnveloppeFFT(int Nmes, int NbreFFT, double Periode, const TVecteur& temps, TVecteur& sortie,
                        const TVecteur& reel, const TVecteur& imag, TetatFFT& etat)
{
    const int N = NbreFFT;
    if (N < 2 || Nmes < 1 || temps.empty())
        return;
    Nmes = std::min(Nmes, static_cast<int>(temps.size()));
    TVecteur re(N), im(N);
    std::copy_n(reel.begin(), std::min<std::size_t>(N, reel.size()), re.begin());
    std::copy_n(imag.begin(), std::min<std::size_t>(N, imag.size()), im.begin());
    const double b = re[0];
    // Keeping the positive frequencies of the whole band, doubled, and the Nyquist bin (of an
    // even length) as it is, makes the analytic signal of the oscillation about the mean; its
    // modulus is the envelope. Dropping the upper bins instead would lose any carrier above them.
    for (int i = 1; 2 * i < N; ++i) {
        re[i] *= 2;
        im[i] *= 2;
    }
    for (int i = N / 2 + 1; i < N; ++i) {
        re[i] = 0;
        im[i] = 0;
    }
    re[0] = 0;
    im[0] = 0;
    SpectreInverseFFT(N, re, im);
    if (etat.completeZeros) {
        etat.correctionAmplitude = double(Nmes) / N;
        for (int i = 0; i < N / 2; ++i) {
            re[i] *= etat.correctionAmplitude;
            im[i] *= etat.correctionAmplitude;
        }
    } else {
        etat.correctionAmplitude = 1;
    }
    AgranditVecteur(sortie, Nmes);
    const double e = Periode / N;
    int premier = 0;
    if (reechantillonneSurLignes(etat, Nmes, N, 0, Periode, temps)) {
        // Both parts of the analytic signal at the rows the spectrum interpolated, as its inverse
        // gives them back.
        const int n = etat.lignesReechantillonnees;
        TVecteur c(static_cast<std::size_t>(n)), travail(static_cast<std::size_t>(n));
        TVecteur* grilles[] = {&re, &im};
        TVecteur* sorties[] = {&sortie, &c};
        if (ProjetteSurLignes(temps, 0, n - 1, N, Periode, grilles, sorties, travail)) {
            for (int i = 0; i < n; ++i)
                sortie[i] = std::sqrt(sortie[i] * sortie[i] + c[i] * c[i]) + b;
            premier = n;
        }
    }
    for (int i = premier; i < Nmes; ++i) {
        const double dt = temps[i] - temps[0];
        const double a = interpolePeriodique(re, N, dt, e);
        const double c = interpolePeriodique(im, N, dt, e);
        sortie[i] = std::sqrt(a * a + c * c) + b;
    }
}

// ---- The same on the settings and state of the globals.

namespace {

// The last spectrum prepared by CalculSpectreFFT was zero-padded: its inverse must undo the N/n
// amplification, which an interpolated spectrum never had.
bool dernierSpectreComplete = false;

// The rows and period the last spectrum interpolated (see TetatFFT).
int dernieresLignesReechantillonnees = 0;
double dernierePeriodeReechantillonnee = 0;

TetatFFT etatGlobal()
{
    return {signalCompleteZeros,    correctionAmplitudeFFT,           correctionFenetre,
            dernierSpectreComplete, dernieresLignesReechantillonnees, dernierePeriodeReechantillonnee};
}

void rangeEtatGlobal(const TetatFFT& etat)
{
    signalCompleteZeros = etat.completeZeros;
    correctionAmplitudeFFT = etat.correctionAmplitude;
    correctionFenetre = etat.correctionFenetre;
    dernierSpectreComplete = etat.spectreComplete;
    dernieresLignesReechantillonnees = etat.lignesReechantillonnees;
    dernierePeriodeReechantillonnee = etat.periodeReechantillonnee;
}

} // namespace

void CalculSpectreFFT(int debut, int fin, int& NbreFFT, double& Periode, const TVecteur& temps,
                      const TVecteur& signal, TVecteur& frequence, TVecteur& lisse, TVecteur& fenetre,
                      TVecteur& reel, TVecteur& imag, TVecteur& ampl, TcalculFFT calcul)
{
    TetatFFT etat = etatGlobal();
    CalculSpectreFFT(debut, fin, NbreFFT, Periode, temps, signal, frequence, lisse, fenetre, reel,
                     imag, ampl, calcul, ReglagesFFT(), etat);
    rangeEtatGlobal(etat);
}

void CalculFFTinverse(int Nmes, int NbreFFT, int debut, double Periode, const TVecteur& temps,
                      TVecteur& sortie, const TVecteur& reel, const TVecteur& imag, TcalculFFT mode)
{
    TetatFFT etat = etatGlobal();
    CalculFFTinverse(Nmes, NbreFFT, debut, Periode, temps, sortie, reel, imag, mode, ReglagesFFT(), etat);
    rangeEtatGlobal(etat);
}

void CalculFFTinverse(int Nmes, int NbreFFT, int debut, double Periode, const TVecteur& temps,
                      TVecteur& sortie, TVecteur&& reel, TVecteur&& imag, TcalculFFT mode)
{
    TetatFFT etat = etatGlobal();
    CalculFFTinverse(Nmes, NbreFFT, debut, Periode, temps, sortie, std::move(reel), std::move(imag), mode,
                     ReglagesFFT(), etat);
    rangeEtatGlobal(etat);
}

TetatFFT EtatFFT()
{
    return etatGlobal();
}

void FixeEtatFFT(const TetatFFT& etat)
{
    rangeEtatGlobal(etat);
}

void CalculAmplitudeFFT(int Nmes, int NbreFFT, double Periode, const TVecteur& signal, TVecteur& frequence,
                        TVecteur& amplitude)
{
    TetatFFT etat = etatGlobal();
    CalculAmplitudeFFT(Nmes, NbreFFT, Periode, signal, frequence, amplitude, etat);
    rangeEtatGlobal(etat);
}

void CalculEnveloppeFFT(int Nmes, int NbreFFT, double Periode, const TVecteur& temps, TVecteur& sortie,
                        const TVecteur& reel, const TVecteur& imag)
{
    TetatFFT etat = etatGlobal();
    CalculEnveloppeFFT(Nmes, NbreFFT, Periode, temps, sortie, reel, imag, etat);
    rangeEtatGlobal(etat);
}

int ChercheFondamental(int N, const TVecteur& ampl)
{
    auto A = [&](long long i) { return amplitudeBornee(ampl, i); };
    int c = 1;
    double d = 0;
    for (int i = N / 64; i <= N / 4; ++i) {
        if (A(i) > d) {
            c = i;
            d = A(i);
        }
    }
    if (c >= 2 && A(c / 2) + A(3LL * c / 2) + A(5LL * c / 2) > d / 2)
        c = maximumLocalProche(ampl, c / 2);
    if (c >= 3 && A(c / 3) + A(2LL * c / 3) + A(4LL * c / 3) > d / 2)
        c = maximumLocalProche(ampl, c / 3);
    if (c >= 4 && A(c / 4) + A(2LL * c / 4) + A(3LL * c / 4) > d / 2)
        c = maximumLocalProche(ampl, c / 4);
    return c < N / 4 ? c : 1;
}

double AmplitudePicPrincipal(int fin, const TVecteur& ampl)
{
    fin = std::min(fin, static_cast<int>(ampl.size()));
    if (fin < 2)
        return fin == 1 ? ampl[0] : 0.0;
    auto A = [&](long long i) { return amplitudeBornee(ampl, i); };
    int j = 1;
    while (j < fin - 1 && !(ampl[j] > ampl[j - 1]))
        ++j;
    const double a = *std::max_element(ampl.begin() + j, ampl.begin() + fin);
    const int tiers = fin / 3;
    ++j;
    while (j < tiers && !(A(j) > a / 2))
        ++j;
    // No line of the first third reaches half the highest: the highest is the main peak (the
    // first line after DC on a spectrum that only falls).
    if (!(A(j) > a / 2))
        return std::max(A(1), a);
    int b = j;
    int nonMontants = 0;
    while (nonMontants < 2 && j <= tiers) {
        ++j;
        if (A(j) > A(j - 1)) {
            nonMontants = 0;
            if (A(j) > A(b))
                b = j;
        } else {
            ++nonMontants;
        }
    }
    // Past the first third the top reached stays the main peak: between lines that fall on bins
    // the round-off rises and falls at every bin, so two non-rising steps may never come.
    return A(b);
}

namespace {

void calculeSonagramme(int Nmes, const TVecteur& signal, double frequenceEch)
{
    Nmes = std::min(Nmes, static_cast<int>(signal.size()));
    if (Nmes < 2 || !std::isfinite(frequenceEch) || frequenceEch <= 0)
        return;
    const double pasEch = pasSonAff / secondesParUniteSon * frequenceEch;
    if (!std::isfinite(pasEch) || pasEch <= 0 || pasEch > 1e8)
        return;
    if (tableSonagramme.empty())
        tableSonagramme.resize(tailleSonagramme);
    constexpr int N = 1024;
    const std::shared_ptr<const TtablesFFT> tables = TablesFFT(N, true);
    if (FreqSonMaxPage() > frequenceEch / 2)
        freqSonMax = frequenceEch / 2 / secondesParUniteSon;
    pasTranche = std::max(32, static_cast<int>(std::nearbyint(pasEch)));
    decimationSon = std::clamp(N / pasTranche, 1, 8);
    const long long L = static_cast<long long>(std::max(1, pasSonCalcul)) * pasTranche;
    const long long q = L / N + 1;
    const int largeur = static_cast<int>(L / q);
    TVecteur fenetre(largeur);
    for (int i = 0; i < largeur; ++i)
        fenetre[i] = 0.54 - 0.46 * std::cos(2 * std::numbers::pi * i / largeur);
    nbreTranches = std::min((Nmes - 1) / pasTranche, N);
    TVecteur re(N), im(N);
    double maximum = 0;
    for (int s = 0; s < nbreTranches; ++s) {
        std::fill(re.begin(), re.end(), 0.0);
        std::fill(im.begin(), im.end(), 0.0);
        const long long debut = static_cast<long long>(s) * pasTranche;
        for (int i = 0; i < largeur; ++i) {
            const long long echantillon = debut + i * q;
            if (echantillon >= Nmes)
                break;
            re[tables->bitsInverses[i]] = signal[echantillon] * fenetre[i];
        }
        TransformeeFFT(*tables, re, im, false);
        TligneSonagramme& ligne = tableSonagramme[s];
        for (int k = 0; k < N / 2; ++k) {
            const double a = std::sqrt(re[k] * re[k] + im[k] * im[k]);
            ligne[k] = static_cast<float>(a);
            if (k >= 1 && a > maximum)
                maximum = a;
        }
    }
    // A slice takes every q-th sample: its transform's bins are the sampling rate / (N q) apart.
    // The slice step, rounded to whole samples, is no measure of that rate.
    pasFreqSonagramme = frequenceEch / (double(N) * double(q));
    if (maximum > 0) {
        for (int s = 0; s < nbreTranches; ++s)
            for (int k = 1; k < N / 2; ++k)
                tableSonagramme[s][k] = static_cast<float>(tableSonagramme[s][k] / maximum);
    }
}

} // namespace

double FrequenceMaxSonagramme()
{
    // Each slice's transform of tailleSonagramme - 1 points gives the bins below half of them.
    return (tailleSonagramme / 2 - 1) * pasFreqSonagramme;
}

void CalculSonagramme(int Nmes, const TVecteur& signal, double frequenceEch)
{
    // A sonogram that cannot be computed leaves the former one: the window only draws it.
    try {
        calculeSonagramme(Nmes, signal, frequenceEch);
    } catch (const std::bad_alloc&) {
    }
}
