#pragma once
// Fourier unit: the radix-2 transform with its cached tables and windows, the spectra built on it
// (amplitude, phase, inverse, envelope, fundamental, sonogram), the peak list of a spectrum and the
// sound vector with its WAV reader and writer.
//
// Each transform runs on the tables of its length and direction (TablesFFT), built once and shared
// by every thread, and on the settings and state passed to it (TreglagesFFT, TetatFFT): a worker
// thread computes a spectrum with the settings read on the GUI thread and its own state. The
// routines without these parameters are the program's older road: they read the settings from
// the globals below and keep the state there, one thread at a time.
#include "util/maths_vecteur.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// ---------------------------------------------------------------------------------------------------
// Transform and windows

// Window choice: 0 natural (rectangle), 1 Hamming, 2 flat top, 3 Blackman, 4 corrected natural
// (rectangle, then each peak corrected for the leakage of the rectangle).
extern std::uint8_t typeFenetreFFT;
// Bring an interval that is not 2^n long to 2^n by zero padding (true), or transform its rows as
// they are, whatever their count (false).
extern bool avecZeroPadding;

// What a spectrum takes from the user's settings.
struct TreglagesFFT {
    std::uint8_t fenetre = 0; // as typeFenetreFFT
    bool zeroPadding = false; // as avecZeroPadding
};
// The current settings (typeFenetreFFT, avecZeroPadding): to be read on the GUI thread.
TreglagesFFT ReglagesFFT();

// What a spectrum leaves for the inverse, envelope or fine amplitude spectrum computed after it on
// the same data.
struct TetatFFT {
    bool completeZeros = false;     // the last prepared signal was zero-padded
    double correctionAmplitude = 1; // N/n after a zero-padded spectrum of n real points on N, else 1
    double correctionFenetre = 1;   // amplitude correction (inverse of the mean) of the last window
    bool spectreComplete = false;   // the last spectrum was zero-padded (its inverse undoes N/n)
    // The last spectrum interpolated its n unevenly spaced rows onto the N = n evenly spaced times
    // of its period (0 when the rows were the times themselves, or when it was zero-padded), and
    // that period: its inverse and envelope go back to the rows by the inverse of that
    // interpolation.
    int lignesReechantillonnees = 0;
    double periodeReechantillonnee = 0;
};

// Tables of the transform of N points (a power of two) in one direction. Built once per length and
// direction, never changed after: any number of threads may use them at once.
struct TtablesFFT {
    int N = 0;
    bool directe = true;
    // r[k]: the bit reversal of k on log2(N) bits.
    TVecteurInt bitsInverses;
    // Twiddles by stage, laid end to end: entry m/2 + j holds cos and sin of ∓2πj/m (- direct,
    // + inverse) for every span m = 2, 4, ... N; entries N/2 + k are those of ∓2πk/N.
    TVecteur cosEtages, sinEtages;
};
// The tables of N points, from a cache that keeps the last few lengths used; null when N is not a
// power of two. Safe from any thread.
std::shared_ptr<const TtablesFFT> TablesFFT(int N, bool directe);
// The values of window `type` over N points, cached like the tables; null for the natural windows
// (0 and 4), whose values are all 1. Safe from any thread.
std::shared_ptr<const TVecteur> FenetreFFT(int N, int type);
// Amplitude correction (inverse of the mean) of window `type`.
double CorrectionFenetreFFT(int type);

// In place, input already in bit-reversed order, on tables of N = tables.N points; the sign of
// the exponent is the tables' direction. Direct: index 0 gets the mean, index k the single-sided
// amplitude of frequency k. Inverse: values are halved. `reel` and `imag` hold at least N values.
void TransformeeFFT(const TtablesFFT& tables, TVecteur& reel, TVecteur& imag, bool directe);
// reel[r] = signal[k] for k < N, r the bit reversal of k: the order TransformeeFFT takes.
void PlaceBitsInverses(const TtablesFFT& tables, const TVecteur& signal, TVecteur& reel);
// Windows `signal` (N = tables.N values) in place with window `type`, puts it in bit-reversed order
// into `reel`, clears `imag`, then applies the window's amplitude correction to both `reel` and
// `signal`. Gives that correction.
double AppliqueFenetreFFT(const TtablesFFT& tables, int type, TVecteur& signal, TVecteur& reel,
                          TVecteur& imag);
// AppliqueFenetreFFT then the direct TransformeeFFT of the real signal it gives, without the passes
// that clear and check imag. Gives the window's correction.
double SpectreReelFFT(const TtablesFFT& tables, int type, TVecteur& signal, TVecteur& reel, TVecteur& imag);
// A full spectrum (tables.N values) made ready for the inverse transform: index 0 doubled, then
// put in bit-reversed order.
void PrepareSpectreInverse(const TtablesFFT& tables, TVecteur& reel, TVecteur& imag);
// The inverse TransformeeFFT on the direct tables of N = directes.N points, with the very bits the
// inverse tables give: their cosines are the direct ones and their sines the opposites, so the
// direct transform of the values with their real and imaginary parts exchanged makes, operation
// for operation, the inverse transform's values exchanged. A spectrum with no imaginary part takes
// the shorter road of a real signal, on the inverse tables themselves.
void TransformeeInverseFFT(const TtablesFFT& directes, TVecteur& reel, TVecteur& imag);

// Transforms of any length N >= 1. A power of two takes the routines above, bit for bit; any
// other length the mixed-radix transform of util/fft_mixte.h, to the same scale.
// SpectreReelFFT of N values: `signal` windowed and corrected in place, its spectrum (N values,
// index 0 the mean) into reel and imag, grown to N. Gives the window's correction.
double SpectreReelFFT(int N, int type, TVecteur& signal, TVecteur& reel, TVecteur& imag);
// The inverse of a full spectrum of N values in natural order, in place: index 0 doubled and the
// values halved, as PrepareSpectreInverse then TransformeeInverseFFT give them.
void SpectreInverseFFT(int N, TVecteur& reel, TVecteur& imag);
// Builds ahead what a spectrum of N points with window `type` takes: the later one finds it ready.
void PrepareTransformeeFFT(int N, int type);

// The older road: tables of the last length prepared, held for one thread.
// Length and window for which the direct tables were last built; 0 forces a rebuild.
extern int tailleTables;
// Bit reversal of the length last prepared.
extern TVecteurInt tableBitsInverses;

// The state the older road keeps between calls (see TetatFFT).
extern bool signalCompleteZeros;
extern double correctionAmplitudeFFT;
extern double correctionFenetre;

// What CalculSpectreFFT prepares the interval for.
enum TcalculFFT { c_spectre, c_correlation, c_enveloppe };

void PrepareTablesFFT(int N);
void PrepareTablesInverse(int N);
void TransformeeFFT(int N, TVecteur& reel, TVecteur& imag, bool directe);
// The tables must be prepared for N.
void PlaceBitsInverses(const TVecteur& signal, TVecteur& reel, int N);
void AppliqueFenetreFFT(TVecteur& signal, TVecteur& reel, TVecteur& imag, int N);
void PrepareSpectreInverse(TVecteur& reel, TVecteur& imag, int N);

// ---------------------------------------------------------------------------------------------------
// Spectra

// The length N and the duration of the transform CalculSpectreFFT makes of the n rows
// debut..fin of `temps` for `calcul` with `reglages`: with zero padding (a correlation's always)
// N the power of two at least n (twice that for a correlation) and N × the mean step of the rows
// debut..fin−1; without, N = n and the rows' own period, n × their mean step (over debut..fin−1
// when the rows are evenly spaced or n is a power of two). 0 when the interval holds fewer than 3
// rows.
double PeriodeSpectreFFT(int debut, int fin, const TVecteur& temps, TcalculFFT calcul,
                         const TreglagesFFT& reglages, int& N);
// Spectrum of rows debut..fin of `signal` against `temps` with the settings `reglages`. Gives
// NbreFFT and Periode (duration of the transformed signal), as PeriodeSpectreFFT; fills frequence
// and ampl (NbreFFT/2 + 1 values, frequencies k / Periode), reel and imag (NbreFFT values),
// lisse (the times used) and fenetre (the windowed signal), and sets `etat` for the computations
// that follow. Vectors too short are grown. Nothing happens when the interval holds fewer than 3
// rows.
void CalculSpectreFFT(int debut, int fin, int& NbreFFT, double& Periode, const TVecteur& temps,
                      const TVecteur& signal, TVecteur& frequence, TVecteur& lisse, TVecteur& fenetre,
                      TVecteur& reel, TVecteur& imag, TVecteur& ampl, TcalculFFT calcul,
                      const TreglagesFFT& reglages, TetatFFT& etat);
// Inverse transform of a full spectrum (NbreFFT values), resampled onto temps[0..Nmes-1] into sortie.
// The rows the spectrum interpolated (`etat`) get the values whose interpolation the inverse
// gives, so that a spectrum brought back unchanged gives them back; other rows, and the rows of a
// zero-padded spectrum, are read from the inverse by periodic linear interpolation.
void CalculFFTinverse(int Nmes, int NbreFFT, int debut, double Periode, const TVecteur& temps,
                      TVecteur& sortie, const TVecteur& reel, const TVecteur& imag, TcalculFFT mode,
                      const TreglagesFFT& reglages, TetatFFT& etat);
// The same on a spectrum computed for it, whose vectors (NbreFFT values at least) the transform
// takes as its room: no copy of them is made, and they are freed.
void CalculFFTinverse(int Nmes, int NbreFFT, int debut, double Periode, const TVecteur& temps,
                      TVecteur& sortie, TVecteur&& reel, TVecteur&& imag, TcalculFFT mode,
                      const TreglagesFFT& reglages, TetatFFT& etat);
// Amplitude spectrum of `signal` (Nmes values) padded with zeros to NbreFFT points, natural window,
// scaled by the amplitude correction the spectrum before it left in `etat`.
void CalculAmplitudeFFT(int Nmes, int NbreFFT, double Periode, const TVecteur& signal, TVecteur& frequence,
                        TVecteur& amplitude, TetatFFT& etat);
// Envelope of the signal whose spectrum is given: the modulus of its analytic signal, both parts
// taken back to the rows as the inverse takes them, plus the mean.
void CalculEnveloppeFFT(int Nmes, int NbreFFT, double Periode, const TVecteur& temps, TVecteur& sortie,
                        const TVecteur& reel, const TVecteur& imag, TetatFFT& etat);
// The same with the settings and state of the globals.
void CalculSpectreFFT(int debut, int fin, int& NbreFFT, double& Periode, const TVecteur& temps,
                      const TVecteur& signal, TVecteur& frequence, TVecteur& lisse, TVecteur& fenetre,
                      TVecteur& reel, TVecteur& imag, TVecteur& ampl, TcalculFFT calcul);
void CalculFFTinverse(int Nmes, int NbreFFT, int debut, double Periode, const TVecteur& temps,
                      TVecteur& sortie, const TVecteur& reel, const TVecteur& imag, TcalculFFT mode);
void CalculFFTinverse(int Nmes, int NbreFFT, int debut, double Periode, const TVecteur& temps,
                      TVecteur& sortie, TVecteur&& reel, TVecteur&& imag, TcalculFFT mode);
void CalculAmplitudeFFT(int Nmes, int NbreFFT, double Periode, const TVecteur& signal, TVecteur& frequence,
                        TVecteur& amplitude);
// The state these leave, whole: read after a computation, put back where the same computation is
// found done already.
TetatFFT EtatFFT();
void FixeEtatFFT(const TetatFFT& etat);
void CalculEnveloppeFFT(int Nmes, int NbreFFT, double Periode, const TVecteur& temps, TVecteur& sortie,
                        const TVecteur& reel, const TVecteur& imag);
// phase[i] = angle of (reel[i], imag[i]) in the current angle unit for i = 1..n-1; phase[0] is kept.
void CalculPhaseSpectre(TVecteur& phase, const TVecteur& reel, const TVecteur& imag, int n);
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
// Seconds in one unit of the sort variable when it is a time (0.001 for ms), else 1. The step
// and the highest frequency are in s and Hz; the sonogram's times and frequencies are in the
// page's units (a page in ms has its frequencies in kHz).
extern double secondesParUniteSon;
// freqSonMax in the page's frequency unit.
inline double FreqSonMaxPage()
{
    return freqSonMax * secondesParUniteSon;
}
extern double pasFreqSonagramme; // frequency of one bin, Hz
extern int pasTranche;           // samples between two slices
extern int nbreTranches;
extern int decimationSon;

void CalculSonagramme(int Nmes, const TVecteur& signal, double frequenceEch);
// The highest frequency a sonogram computes with its bins of pasFreqSonagramme, Hz.
double FrequenceMaxSonagramme();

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
    // The displayed peaks in increasing frequency, under the units their frequencies and heights
    // are in (the frequency's is the inverse of the abscissa's: kHz for a time in ms). False when
    // the file cannot be written.
    bool ecritCSV(const QString& nomFichier, const QString& uniteF = QStringLiteral("Hz"),
                  const QString& uniteH = QString());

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
    // The samples of the last file read look, from the 1500th on, as some fast recorders store
    // them: their sign bit flipped (a mono 16-bit file above 96 kHz that jumps by about the whole
    // scale right there, and nowhere else). They were read as written.
    bool signeInverseSuspect = false;

    // Raises EWavError; the samples are empty after an error. The samples are the file's own.
    void lit(const QString& NomFichier);
    // Flips back the sign bit of the samples from the 1500th on: what the user chooses for a file
    // whose signeInverseSuspect is set.
    void RetablitSigne();
    // Mono 16-bit PCM from `valeur`; an existing file is replaced. False when it cannot be written.
    bool ecrit(const QString& NomFichier) const;
    // PCM in 8 bits (format f8) or 16 bits (any other), of one channel or, with `deuxVoies`, of
    // `valeur` and `valeurBis` interleaved: a recording kept in the format it was made in.
    bool ecrit(const QString& NomFichier, bool deuxVoies, TformatWave format) const;
};
