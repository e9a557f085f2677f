#pragma once
// Oscilloscope waveforms stored in HDF5 files (.h5): a group whose attributes give the number of
// points (NumPoints), the sampling interval (XInc) and the time origin (XDispOrigin, else XOrg),
// and one dataset per channel. They become the time t (s) and one voltage "V" + number per
// channel on one page, at most 65,535 samples a channel (every n-th sample of longer records).
#include <QString>

// Into the emptied document. True when a current page holds at least one row afterwards; a file
// that cannot be opened, or without a group giving a positive NumPoints and a positive, finite
// XInc, gives False; so does a file whose reading runs out of memory, with "Out of memory" in
// erreurFichier. Each object of the file is read once, however many links lead to it; links to
// other files are not followed. The HDF5 library reads the file in a process of its own (the
// program tavinexo-hdf5, beside this program or where it was built): when it fails on a damaged
// file, or does not finish within 30 s, the file is refused with the reason and the document is
// left as it was.
bool ImporteFichierHDF5(const QString& NomFichier);

// The reading program started in place of tavinexo-hdf5 (empty: that one); returns the one before.
QString FixeLecteurHDF5(const QString& Programme);
