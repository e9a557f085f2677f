#pragma once
// Fourier unit: the radix-2 transform with its cached tables and windows, the spectra built on it
// (amplitude, phase, inverse, envelope, fundamental, sonogram), the peak list of a spectrum and the
// sound vector with its WAV reader and writer.
//
// The transform keeps state between calls (tables, window, amplitude corrections): a page's spectrum
// is computed before its inverse, envelope or fine amplitude spectrum. Everything runs on one thread.
#include "util/maths_vecteur.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

// ---------------------------------------------------------------------------------------------------
// Transform and windows

// Window choice: 0 natural (rectangle), 1 Hamming, 2 flat top, 3 Blackman, 4 corrected natural
// (rectangle, then each peak corrected for the leakage of the rectangle).
extern std::uint8_t typeFenetreFFT;
// Bring an interval that is not 2^n long to 2^n by zero padding (true) or by linear interpolation.
extern bool avecZeroPadding;

// Length and window for which the direct tables were last built; 0 forces a rebuild.
extern int tailleTables;
extern std::uint8_t fenetreTables;
extern TVecteurInt tableBitsInverses;
// cos and sin of -2πk/N for the direct transform, of +2πk/N for the inverse.
extern TVecteur tableCos;
extern TVecteur tableSin;
extern TVecteur tableFenetre;

// The last prepared signal was zero-padded.
extern bool signalCompleteZeros;
// N/n after a zero-padded spectrum of n real points on N, else 1.
extern double correctionAmplitudeFFT;
// Amplitude correction (inverse of the mean) of the last applied window.
extern double correctionFenetre;

// How CalculSpectreFFT brings the interval to a power of two.
enum TcalculFFT { c_spectre, c_correlation, c_enveloppe };

void PrepareTablesFFT(int N);
void PrepareTablesInverse(int N);
// In place, input already in bit-reversed order. Direct: index 0 gets the mean, index k the
// single-sided amplitude of frequency k. Inverse: values are halved.
void TransformeeFFT(int N, TVecteur& reel, TVecteur& imag, bool directe);
// reel[r] = signal[k] for k < N, r the bit reversal of k: the order TransformeeFFT takes. The tables
// must be built for N.
void PlaceBitsInverses(const TVecteur& signal, TVecteur& reel, int N);
// Windows `signal` in place, puts it in bit-reversed order into `reel`, clears `imag`, then applies
// the window's amplitude correction to both `reel` and `signal`.
void AppliqueFenetreFFT(TVecteur& signal, TVecteur& reel, TVecteur& imag, int N);
void PrepareSpectreInverse(TVecteur& reel, TVecteur& imag, int N);

// ---------------------------------------------------------------------------------------------------
// Spectra

// Spectrum of rows debut..fin of `signal` against `temps`. Gives NbreFFT (a power of two) and Periode
// (duration of the transformed signal); fills frequence and ampl (NbreFFT/2 + 1 values), reel and
// imag (NbreFFT values), lisse (the times used) and fenetre (the windowed signal). Vectors too short
// are grown. Nothing happens when the interval holds fewer than 3 rows.
void CalculSpectreFFT(int debut, int fin, int NmesMax, int& NbreFFT, double& Periode, const TVecteur& temps,
                      const TVecteur& signal, TVecteur& frequence, TVecteur& lisse, TVecteur& fenetre,
                      TVecteur& reel, TVecteur& imag, TVecteur& ampl, TcalculFFT calcul);
// Inverse transform of a full spectrum (NbreFFT values), resampled onto temps[0..Nmes-1] into sortie.
void CalculFFTinverse(int Nmes, int NbreFFT, int debut, double Periode, const TVecteur& temps,
                      TVecteur& sortie, const TVecteur& reel, const TVecteur& imag, TcalculFFT mode);
// Amplitude spectrum of `signal` (Nmes values) padded with zeros to NbreFFT points, natural window.
void CalculAmplitudeFFT(int Nmes, int NbreFFT, double Periode, const TVecteur& signal, TVecteur& frequence,
                        TVecteur& amplitude);
// phase[i] = angle of (reel[i], imag[i]) in the current angle unit for i = 1..n-1; phase[0] is kept.
void CalculPhaseSpectre(TVecteur& phase, const TVecteur& reel, const TVecteur& imag, int n);
void CalculEnveloppeFFT(int Nmes, int NbreFFT, double Periode, const TVecteur& temps, TVecteur& sortie,
                        const TVecteur& reel, const TVecteur& imag);
// Index of the fundamental in the amplitude spectrum of an N-point transform; 1 when none.
int ChercheFondamental(int N, const TVecteur& ampl);
double AmplitudePicPrincipal(int fin, const TVecteur& ampl);

// ---------------------------------------------------------------------------------------------------
// Sonogram

constexpr int tailleSonagramme = 1025;
using TligneSonagramme = std::array<float, tailleSonagramme>;
// tableSonagramme[tranche][bin], normalised to 1; allocated by the first sonogram and kept.
extern std::vector<TligneSonagramme> tableSonagramme;
extern double pasSonAff;         // duration of a time slice, s
extern int pasSonCalcul;         // slices covered by one analysis window
extern double freqSonMax;        // highest frequency shown, Hz
extern double pasFreqSonagramme; // frequency of one bin, Hz
extern int pasTranche;           // samples between two slices
extern int nbreTranches;
extern int decimationSon;

void CalculSonagramme(int Nmes, const TVecteur& signal, double frequenceEch);

// ---------------------------------------------------------------------------------------------------
// Peaks

// Fraction of the fundamental's height below which a maximum is not a peak.
extern double seuilPic;
// How many peaks are displayed and written.
extern int nbreHarmAff;
// The analysed signal is periodic (thins peaks less).
extern bool fftPeriodique;

class TlistePic {
public:
    std::vector<double> picsH; // heights
    std::vector<double> picsF; // frequencies, in step with picsH
    int index = 0;             // selected peak, kept for the spectrum window

    int nbre() const { return static_cast<int>(picsH.size()); }
    int nbreAff() const;

    void Add(double valF, double valH);
    void Clear();
    void Nettoie(double fMax);
    // Sorted by decreasing height, then cut to the 128 highest.
    void TriValeurDecroissante();
    void TriFrequenceCroissante();
    // Beyond 128 peaks, the 128 highest in increasing frequency: what sorting by height, cutting
    // and sorting by frequency gives.
    void GardeLesPlusHauts();
    int proche(double x, double xmax) const;
    void CherchePicEnv(const TVecteur& AA, const TVecteur& AF, double FreqMax);
    // False when the file cannot be written.
    bool ecritCSV(const QString& nomFichier);

private:
    void trie(int n, bool parFrequence);
    std::vector<int> plusHautsSansEgalite(bool distinctes) const;
    // The peaks of these indices (increasing), in that order, and no other.
    void garde(const std::vector<int>& indices);
};

// ---------------------------------------------------------------------------------------------------
// Sound vectors

enum TformatWave { f8, f16, f24, f32 };
using TarraySon = std::vector<float>;

// Most samples per channel read from a file.
constexpr int nbreMaxEchantillonsSon = 4194304;

class TvecteurSon {
public:
    int FNbrePoints = 0;
    bool stereo = false;
    TformatWave formatWave = f16;
    std::uint32_t freqAudio = 0;
    TarraySon valeur;            // left (or only) channel, nominally -1..1
    TarraySon valeurBis;         // right channel
    bool fichierTronque = false; // the file held more samples than the limit, which were dropped
    // The data chunk of the last file read ends before the size it declares (a recording
    // interrupted): the whole frames present were read. Counts are per channel.
    bool fichierCoupe = false;
    std::int64_t nbreEchantillonsDeclares = 0;
    std::int64_t nbreEchantillonsLus = 0;

    // Raises EWavError; the samples are empty after an error.
    void lit(const QString& NomFichier);
    // Mono 16-bit PCM from `valeur`; an existing file is replaced. False when it cannot be written.
    bool ecrit(const QString& NomFichier) const;
    // PCM in 8 bits (format f8) or 16 bits (any other), of one channel or, with `deuxVoies`, of
    // `valeur` and `valeurBis` interleaved: a recording kept in the format it was made in.
    bool ecrit(const QString& NomFichier, bool deuxVoies, TformatWave format) const;
};
