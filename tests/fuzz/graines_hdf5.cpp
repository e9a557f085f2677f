// Writes the hostile seeds of the HDF5 target into graines/hdf5/ (the other seeds of the folder
// were written by hand). Build and run it from this folder:
//   g++ -std=c++20 -I/usr/include/hdf5/serial graines_hdf5.cpp -lhdf5_serial -o /tmp/graines_hdf5
//   /tmp/graines_hdf5 graines/hdf5
#include "hdf5_hostiles.h"

int main(int argc, char** argv)
{
    hdf5_hostiles::Ecrit(argc > 1 ? argv[1] : ".");
    return 0;
}
