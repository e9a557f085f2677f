#pragma once
// Oscilloscope waveforms stored in HDF5 files (.h5): a group whose attributes give the number of
// points (NumPoints), the sampling interval (XInc) and the time origin (XDispOrigin, else XOrg),
// and one dataset per channel. They become the time t (s) and one voltage "V" + number per
// channel on one page, at most 65,535 samples a channel (every n-th sample of longer records).
#include <QString>

// Into the emptied document. True when a current page holds at least one row afterwards; a file
// that cannot be opened, or without a group giving NumPoints and a positive XInc, gives False.
bool ImporteFichierHDF5(const QString& NomFichier);
