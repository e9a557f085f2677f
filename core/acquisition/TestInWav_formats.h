#pragma once
// What the recording options compute without a device: the twelve recording formats with the
// capability bit of an input that admits each, the list an input offers, the format chosen from
// the kept index, and the input level of a buffer of samples with its peak hold.
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

// A recording format.
struct TmodeSon {
    bool stereo = false;
    int rate = 0; // samples per second
    int bits = 0; // 8 or 16
    bool operator==(const TmodeSon&) const = default;
};

// The formats in the order they are listed, with the bit that an input's capabilities set when it
// admits the format.
struct TformatCapacite {
    TmodeSon mode;
    unsigned bit;
};
extern const std::array<TformatCapacite, 12> formatsSon;

// "44100 Hz 16 bits stereo", without " stereo" for one channel.
QString TexteModeSon(const TmodeSon& mode);
// The formats whose bit is set in `capacites`, in the table's order.
std::vector<TmodeSon> ModesDisponibles(unsigned capacites);
// The item selected for the kept index among `nbre` listed formats: the last one for an index
// beyond it, the first one for a negative index, none (-1) when nothing is listed.
int IndexModeChoisi(int indexMode, int nbre);

// The bytes of one level buffer.
inline constexpr int tailleTamponNiveau = 4096;
// The peak of a buffer, 0..128: for 8-bit samples the largest excursion above the middle (128),
// for 16-bit samples the largest magnitude divided by 256.
int CreteTampon(const char* octets, int taille, bool is8bits);

// The peak shown on the level bar: the largest of the last buffers, about 1.5 s of sound.
class TmaintienCrete {
public:
    // The number of past buffers held for a format: 32 at 44100 Hz in 16 bits, halved for 8-bit
    // samples (which fill a buffer twice as fast) and for each halving of the rate.
    static int NbreTampons(int rate, int bits);
    void Initialise(int rate, int bits);
    // Takes the peak of a new buffer and gives the value the bar shows.
    int Ajoute(int a);
    int iMaxi() const { return iMaxi_; }

private:
    std::array<int, 33> oldMaxi_{};
    int iMaxi_ = 32;
};
