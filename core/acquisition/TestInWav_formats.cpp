/*
 * Lists the recording formats an input admits, bounds a kept index to that list, and measures the
 * sound level. ModesDisponibles filters formatsSon, and IndexModeChoisi works on the number of
 * formats left. Separately, CreteTampon reduces a buffer to one peak, for TmaintienCrete to hold
 * over the following buffers.
 */
#include "acquisition/TestInWav_formats.h"

#include <algorithm>
#include <cstdlib>

const std::array<TformatCapacite, 12> formatsSon = {{
    {{false, 11025, 8}, 0x1},
    {{false, 11025, 16}, 0x4},
    {{false, 22050, 8}, 0x10},
    {{false, 22050, 16}, 0x40},
    {{false, 44100, 8}, 0x100},
    {{false, 44100, 16}, 0x400},
    {{true, 11025, 8}, 0x2},
    {{true, 11025, 16}, 0x8},
    {{true, 22050, 8}, 0x20},
    {{true, 22050, 16}, 0x80},
    {{true, 44100, 8}, 0x200},
    {{true, 44100, 16}, 0x800},
}};

QString TexteModeSon(const TmodeSon& mode)
{
    QString texte = QStringLiteral("%1 Hz %2 bits").arg(mode.rate).arg(mode.bits);
    if (mode.stereo)
        texte += QStringLiteral(" stereo");
    return texte;
}

std::vector<TmodeSon> ModesDisponibles(unsigned capacites)
{
    std::vector<TmodeSon> modes;
    for (const TformatCapacite& f : formatsSon)
        if (capacites & f.bit)
            modes.push_back(f.mode);
    return modes;
}

int IndexModeChoisi(int indexMode, int nbre)
{
    if (nbre <= 0)
        return -1;
    return std::clamp(indexMode, 0, nbre - 1);
}

int CreteTampon(const char* octets, int taille, bool is8bits)
{
    const auto* o = reinterpret_cast<const unsigned char*>(octets);
    int a = 0;
    if (is8bits) {
        for (int i = 0; i < taille; ++i)
            a = std::max(a, int(o[i]) - 128);
        return a;
    }
    for (int i = 0; i + 1 < taille; i += 2) {
        // Samples are read low byte first. The widening to int lets −32768 give 32768, hence the
        // top level of 128.
        const int s = std::int16_t(std::uint16_t(o[i] | o[i + 1] << 8));
        a = std::max(a, std::abs(s));
    }
    return a / 256;
}

// For 22050 Hz in 8 bits: 32 / 2 = 16, then 16 / 2 = 8 buffers.
int TmaintienCrete::NbreTampons(int rate, int bits)
{
    int n = 32;
    if (bits == 8)
        n /= 2;
    // Rates above 44100 hold as many buffers as 44100 itself.
    return std::max(1, n / std::max(1, 44100 / std::max(rate, 1)));
}

void TmaintienCrete::Initialise(int rate, int bits)
{
    iMaxi_ = std::clamp(NbreTampons(rate, bits), 1, int(oldMaxi_.size()) - 1);
    oldMaxi_.fill(0);
}

// Shifts the past peaks down one slot, dropping the oldest, and puts the new one at iMaxi_. With
// iMaxi_ at 4, a peak still counts in the four calls after its own.
int TmaintienCrete::Ajoute(int a)
{
    int affiche = a;
    for (int i = 0; i < iMaxi_; ++i) {
        oldMaxi_[std::size_t(i)] = oldMaxi_[std::size_t(i) + 1];
        affiche = std::max(affiche, oldMaxi_[std::size_t(i)]);
    }
    oldMaxi_[std::size_t(iMaxi_)] = a;
    return affiche;
}
