#pragma once
// What the reading program of HDF5 waveforms (tavinexo-hdf5, hdf5_lecteur.cpp) hands the
// program on its standard output. The HDF5 library reads a damaged file's structures as they
// come, and may then read freed or out-of-bounds memory: it runs in that process of its own, so
// that such a fault ends the reading, never the program or its document.
//
// The output, in the host's byte order: the mark cMarque, the state (Tetat); for a file read,
// whether a group gave the times (0 or 1) and, when it did, NumPoints, the step, XInc and XOrg of
// that group (int32, int32, double, double); the count of channels, then for each its count of
// samples and the samples (int32, then that many float); and cFin.
#include <cstdint>

namespace lecteurhdf5 {

inline constexpr char cMarque[8] = {'T', 'A', 'V', 'H', 'D', 'F', '5', '1'};
inline constexpr char cFin[4] = {'F', 'I', 'N', '.'};

enum Tetat : std::int32_t {
    etatLu = 0,
    etatPasHDF5 = 1,   // a file of another kind
    etatIllisible = 2, // an HDF5 file the library cannot open or walk
    etatMemoire = 3,   // the reading ran out of memory
};

// A channel keeps at most this many samples (every n-th of a longer record); the document
// holds at most 100 quantities, so no more channels than this are handed over.
inline constexpr std::int32_t cLignesMax = 65535;
inline constexpr std::int32_t cVoiesMax = 128;

} // namespace lecteurhdf5
