// HDF5 waveforms: the input is a ".h5" file opened into an emptied document. Nothing leaves the
// reader, not even a lack of memory; a failure leaves its message, and a page made holds at most
// 65,535 rows. The seeds in graines/hdf5 were written with the HDF5 C library: two channels with
// all three time attributes, nested groups whose attributes have other stored types and a string,
// a group without XInc, a truncated file, and the hostile files of graines_hdf5.cpp (link cycles,
// links to other files, a negative count, extents of billions of samples). The HDF5 library
// reads each input in the reading program tavinexo-hdf5, so that no fault of the library on a
// damaged file reaches the program: the inputs in reproducteurs/hdf5 made it read freed or
// out-of-bounds memory inside the program when the program read the files itself.
#include "fuzz_document.h"
#include "fuzz_outils.h"
#include "io/hdf5_oscillo.h"
#include "reglages/tavmain_etat.h"

#include <new>

namespace {

constexpr std::size_t tailleMax = 1 << 16;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::InitialiseDocument();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > tailleMax)
        return 0;
    const QString chemin = fuzz::Fichier(data, size, QStringLiteral("onde.h5"));
    RazDocument();
    bool lu = false;
    erreurFichier.clear();
    fuzz::Appelle("ImporteFichierHDF5", [&] { lu = ImporteFichierHDF5(chemin); });
    fuzz::Exige(lu || !erreurFichier.isEmpty(), "ImporteFichierHDF5",
                QStringLiteral("a failure without a message"));
    fuzz::Exige(
        !lu || (pageCourante >= 1 && pageCourante <= NbrePages && tabPages[pageCourante]->nmes() <= 65535),
        "ImporteFichierHDF5", QStringLiteral("a page of more rows than a channel keeps"));
    return 0;
}
