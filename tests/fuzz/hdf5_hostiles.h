#pragma once
// HDF5 files that a hostile or damaged source could hand the waveform reader, written with the
// HDF5 C library: link cycles (a group hard-linked into itself, a soft link to its parent, groups
// linked into each other), links to other files, a later group with a negative NumPoints, and
// datasets whose declared extents are huge while the file stays small (chunks never written).
// The HDF5 target's seeds (graines_hdf5.cpp) and the reader's tests write them.
#include <hdf5.h>

#include <cstdint>
#include <string>

namespace hdf5_hostiles {

inline void Attribut(hid_t g, const char* nom, hid_t type, const void* valeur)
{
    const hid_t espace = H5Screate(H5S_SCALAR);
    const hid_t a = H5Acreate2(g, nom, type, espace, H5P_DEFAULT, H5P_DEFAULT);
    H5Awrite(a, type, valeur);
    H5Aclose(a);
    H5Sclose(espace);
}

// A group of oscilloscope attributes: NumPoints, XInc and XOrg.
inline hid_t Groupe(hid_t parent, const char* nom, int points, double pas = 1E-3)
{
    const hid_t g = H5Gcreate2(parent, nom, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
    const double origine = -0.01;
    Attribut(g, "NumPoints", H5T_STD_I32LE, &points);
    Attribut(g, "XInc", H5T_IEEE_F64LE, &pas);
    Attribut(g, "XOrg", H5T_IEEE_F64LE, &origine);
    return g;
}

// A channel of n written samples.
inline void Voie(hid_t g, const char* nom, hsize_t n)
{
    const hid_t espace = H5Screate_simple(1, &n, nullptr);
    const hid_t d = H5Dcreate2(g, nom, H5T_IEEE_F32LE, espace, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
    float valeurs[64];
    for (hsize_t i = 0; i < n && i < 64; ++i)
        valeurs[i] = static_cast<float>(i) / 8;
    H5Dwrite(d, H5T_NATIVE_FLOAT, H5S_ALL, H5S_ALL, H5P_DEFAULT, valeurs);
    H5Dclose(d);
    H5Sclose(espace);
}

// A channel that declares n samples (in one or two dimensions) but stores none: its chunks are
// allocated only when written, so the file stays small.
inline void VoieImmense(hid_t g, const char* nom, int rang, const hsize_t* dims)
{
    const hid_t espace = H5Screate_simple(rang, dims, nullptr);
    const hid_t proprietes = H5Pcreate(H5P_DATASET_CREATE);
    const hsize_t morceau[2] = {1024, 1};
    H5Pset_chunk(proprietes, rang, morceau);
    H5Pset_fill_time(proprietes, H5D_FILL_TIME_NEVER);
    const hid_t d = H5Dcreate2(g, nom, H5T_IEEE_F32LE, espace, H5P_DEFAULT, proprietes, H5P_DEFAULT);
    H5Dclose(d);
    H5Pclose(proprietes);
    H5Sclose(espace);
}

inline hid_t Fichier(const std::string& dossier, const char* nom)
{
    return H5Fcreate((dossier + '/' + nom).c_str(), H5F_ACC_TRUNC, H5P_DEFAULT, H5P_DEFAULT);
}

// The files, by name, into the folder.
inline void Ecrit(const std::string& dossier)
{
    {
        // "/a" hard-linked into "/a".
        const hid_t f = Fichier(dossier, "groupe-dans-lui-meme.h5");
        const hid_t a = Groupe(f, "a", 8);
        Voie(a, "Channel 1", 8);
        H5Lcreate_hard(f, "/a", a, "a", H5P_DEFAULT, H5P_DEFAULT);
        H5Gclose(a);
        H5Fclose(f);
    }
    {
        // Two groups linked into each other, a soft link back to the root, one to itself and one
        // to nothing.
        const hid_t f = Fichier(dossier, "cycles-durs-et-souples.h5");
        const hid_t a = Groupe(f, "a", 8);
        const hid_t b = H5Gcreate2(a, "b", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
        Voie(b, "Channel 1", 8);
        H5Lcreate_hard(f, "/a", b, "retour", H5P_DEFAULT, H5P_DEFAULT);
        H5Lcreate_soft("/", b, "racine", H5P_DEFAULT, H5P_DEFAULT);
        H5Lcreate_soft("/a/b/boucle", b, "boucle", H5P_DEFAULT, H5P_DEFAULT);
        H5Lcreate_soft("/nulle/part", b, "perdu", H5P_DEFAULT, H5P_DEFAULT);
        H5Gclose(b);
        H5Gclose(a);
        H5Fclose(f);
    }
    {
        // A link to a file that the reader must not open, and one to a missing file.
        const hid_t f = Fichier(dossier, "lien-externe.h5");
        const hid_t a = Groupe(f, "a", 8);
        Voie(a, "Channel 1", 8);
        H5Lcreate_external("deux-voies.h5", "/", a, "ailleurs", H5P_DEFAULT, H5P_DEFAULT);
        H5Lcreate_external("/nulle/part.h5", "/x", a, "absent", H5P_DEFAULT, H5P_DEFAULT);
        H5Gclose(a);
        H5Fclose(f);
    }
    {
        // A later group whose NumPoints is negative: the step of the first stays.
        const hid_t f = Fichier(dossier, "compte-negatif.h5");
        const hid_t a = Groupe(f, "a", 8);
        Voie(a, "Channel 1", 8);
        const hid_t b = Groupe(f, "b", -70000, -1);
        H5Gclose(b);
        H5Gclose(a);
        H5Fclose(f);
    }
    {
        // 2^31 samples declared and 65,535 rows kept; then 2^40 samples in two dimensions.
        const hid_t f = Fichier(dossier, "etendue-immense.h5");
        const hid_t a = Groupe(f, "a", 2147483647, 1E-9);
        const hsize_t n = hsize_t(1) << 31;
        VoieImmense(a, "Channel 1", 1, &n);
        const hsize_t deux[2] = {hsize_t(1) << 39, 2};
        VoieImmense(a, "Channel 2", 2, deux);
        H5Gclose(a);
        H5Fclose(f);
    }
}

} // namespace hdf5_hostiles
