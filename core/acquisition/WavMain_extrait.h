#pragma once
// The sound window's arithmetic on the excerpt of a sound: its zoom, the step by which its
// transfer into a page thins the samples, the transfer rate it gives, and the texts that show
// them; with the window's settings in the user settings file.
#include <QString>
#include <cstdint>

class TfichierIni;
class TvecteurSon;

// At most this many rows go from an excerpt into one page.
inline constexpr int nbreMaxLignesSon = 1048576;
// A sound of fewer samples per channel goes into the document without being shown.
inline constexpr int nbreMinEchantillonsAffiches = 44100;

// The step of a transfer: every pasTav-th sample becomes a row, at the rate `frequence`.
struct TpasTransfert {
    int pasTav = 1;
    int frequence = 0;
    // A rate programs that play or analyse sounds take as usual; "?!" follows the others.
    bool standard = true;
};

// The step for samples debut..fin at FreqEch: the smallest that keeps the rows within
// nbreMaxLignesSon, raised to the step of a usual rate for the usual families of FreqEch.
TpasTransfert ChoisitPasTav(int debut, int fin, std::uint32_t FreqEch);
// "FeTav= 22050 Hz", followed by " ?!" when the rate is not a usual one.
QString TexteFreqTav(const TpasTransfert& pas);
// The rate that a page's comment and its time column take: FreqEch / pasTav, rounded.
int FrequenceTransfert(std::uint32_t FreqEch, int pasTav);

// Widens the excerpt around its middle to the power of two above its length, within 0..N-1.
// False, nothing changed, when it already touches either end of the sound.
bool ElargitExtrait(int& debut, int& fin, int N);
// Narrows it around its middle to half the power of two below its length. False, nothing
// changed, at 512 samples or fewer.
bool RetrecitExtrait(int& debut, int& fin);

// "1,5 s": seconds in fixed notation with that many decimals and the user's decimal separator.
QString TexteSecondes(double secondes, int decimales);
// "Duration= 1,50 s".
QString TexteDuree(double secondes);
// What the user is told of a sound file whose data end before the size its header declares (a
// recording cut short); empty for a whole file.
QString TexteSonIncomplet(const TvecteurSon& son);
// Samples drawn per pixel of the whole-sound plot, a power of two.
int PasTrace(int N, int largeur);

// The sound window's settings: section "WAV" of the user settings file.
struct TparametresSon {
    std::uint32_t FreqEch = 11025; // rate of the last sound read, or the one chosen for recording
    std::uint8_t NBits = 16;       // bits of a recording, 8 or 16
    bool stereo = false;           // a recording takes two channels; never kept
    std::uint8_t IndexMode = 0;    // kept for the recording options, not used by the window
    std::uint16_t indexAudio = 0;  // the input chosen in the recording options
    std::uint16_t NbreAudio = 0;   // inputs counted before recording and before the options
    int filterIndex = 0;           // the filter of the open dialog

    void LitReglages(const TfichierIni& ini);
    void EcritReglages(TfichierIni& ini) const;
};
