// tavinexo-hdf5 FILE: reads an oscilloscope waveform file with the HDF5 library and writes what
// it found on its standard output (hdf5_lecteur.h). The program starts it for each file and
// builds the document from that output: a fault of the library on a damaged file ends this
// process alone.
#include "io/hdf5_lecteur.h"

#include <hdf5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace {

using namespace lecteurhdf5;

// Groups nested deeper than this are no oscilloscope's: the walk stops there.
constexpr int profondeurMaxHDF5 = 32;

struct Tlecture {
    int NumPoints = 0;
    int pas = 1;
    double XInc = 0;
    double XOrg = 0;
    std::vector<std::string> groupes;
    std::vector<std::string> donnees;
    // The objects met, by their place in the file: each is visited once, whatever links lead to
    // it again (a group linked into itself, two names of one dataset).
    std::set<std::pair<unsigned long, haddr_t>> vus;
};

struct Tparcours {
    Tlecture* lecture;
    std::string chemin; // of the group walked, without the final "/"
    int profondeur;
};

herr_t VisiteLien(hid_t groupe, const char* nom, const H5L_info_t* lien, void* donnee)
{
    auto& parcours = *static_cast<Tparcours*>(donnee);
    // A link to another file would read what the file does not hold.
    if (lien && lien->type != H5L_TYPE_HARD && lien->type != H5L_TYPE_SOFT)
        return 0;
    H5O_info_t info;
    // A soft link to a path the file does not hold names nothing.
    if (H5Oget_info_by_name(groupe, nom, &info, H5P_DEFAULT) < 0)
        return lien && lien->type == H5L_TYPE_SOFT ? 0 : -1;
    if (!parcours.lecture->vus.insert({info.fileno, info.addr}).second)
        return 0;
    const std::string chemin = parcours.chemin + '/' + nom;
    switch (info.type) {
    case H5O_TYPE_GROUP: {
        parcours.lecture->groupes.push_back(chemin);
        if (parcours.profondeur >= profondeurMaxHDF5)
            return 0;
        Tparcours sous{parcours.lecture, chemin, parcours.profondeur + 1};
        if (H5Literate_by_name(groupe, nom, H5_INDEX_NAME, H5_ITER_NATIVE, nullptr, VisiteLien, &sous,
                               H5P_DEFAULT) < 0)
            return -1;
        return 0;
    }
    case H5O_TYPE_DATASET:
        parcours.lecture->donnees.push_back(chemin);
        return 0;
    case H5O_TYPE_NAMED_DATATYPE:
    case H5O_TYPE_UNKNOWN:
        return 0;
    default:
        return -1;
    }
}

// One attribute of a group: the scalar numbers of the table are read, converted by the library
// to the program's integer or double; the others are passed over.
herr_t VisiteAttribut(hid_t groupe, const char* nom, const H5A_info_t*, void* donnee)
{
    auto& lecture = *static_cast<Tlecture*>(donnee);
    const hid_t attribut = H5Aopen(groupe, nom, H5P_DEFAULT);
    if (attribut < 0)
        return -1;
    const hid_t type = H5Aget_type(attribut);
    const hid_t espace = H5Aget_space(attribut);
    herr_t etat = -1;
    if (type >= 0 && espace >= 0) {
        const int rang = H5Sget_simple_extent_ndims(espace);
        const H5T_class_t classe = H5Tget_class(type);
        // Every attribute the table does not use counts as read: any other value than 0 would
        // end the visit before NumPoints or XInc.
        etat = rang < 0 ? -1 : 0;
        const std::string n(nom);
        if (rang == 0 && classe == H5T_INTEGER && n == "NumPoints") {
            int valeur = 0;
            etat = H5Aread(attribut, H5T_NATIVE_INT, &valeur);
            // A count that is not positive counts nothing: the one read before stays.
            if (etat >= 0 && valeur > 0) {
                lecture.NumPoints = valeur;
                lecture.pas = valeur / (cLignesMax + 1) + 1;
            }
        } else if (rang == 0 && classe == H5T_FLOAT && (n == "XInc" || n == "XDispOrigin" || n == "XOrg")) {
            double valeur = 0;
            etat = H5Aread(attribut, H5T_NATIVE_DOUBLE, &valeur);
            // A step or origin out of the numbers gives no times: the one read before stays.
            if (etat >= 0 && std::isfinite(valeur)) {
                if (n == "XInc")
                    lecture.XInc = valeur;
                else if (n == "XDispOrigin" || lecture.XOrg == 0)
                    lecture.XOrg = valeur;
            }
        }
    }
    if (espace >= 0)
        H5Sclose(espace);
    if (type >= 0)
        H5Tclose(type);
    H5Aclose(attribut);
    return etat;
}

// The values of the dataset that the page keeps: every pas-th one in the order of its elements,
// at most n. Only those are read, whatever extent the dataset declares.
bool LitEchantillons(hid_t jeu, std::size_t pas, std::size_t n, std::vector<float>& valeurs)
{
    const hid_t espace = H5Dget_space(jeu);
    if (espace < 0)
        return false;
    struct FermeEspace {
        hid_t e;
        ~FermeEspace() { H5Sclose(e); }
    } fermeEspace{espace};
    const int rang = H5Sget_simple_extent_ndims(espace);
    const hssize_t total = H5Sget_simple_extent_npoints(espace);
    if (rang < 1 || rang > H5S_MAX_RANK || total <= 0 || n == 0)
        return false;
    std::vector<hsize_t> dimensions(static_cast<std::size_t>(rang));
    if (H5Sget_simple_extent_dims(espace, dimensions.data(), nullptr) < 0)
        return false;
    n = std::min(n, (static_cast<std::size_t>(total) - 1) / pas + 1);
    // The elements kept, by their coordinates: element k of the row-major order is unravelled.
    std::vector<hsize_t> coordonnees(n * static_cast<std::size_t>(rang));
    for (std::size_t i = 0; i < n; ++i) {
        hsize_t k = static_cast<hsize_t>(i * pas);
        for (int d = rang - 1; d >= 0; --d) {
            const hsize_t taille = dimensions[static_cast<std::size_t>(d)];
            coordonnees[i * static_cast<std::size_t>(rang) + static_cast<std::size_t>(d)] = k % taille;
            k /= taille;
        }
    }
    if (H5Sselect_elements(espace, H5S_SELECT_SET, n, coordonnees.data()) < 0)
        return false;
    const hsize_t taille = n;
    const hid_t memoire = H5Screate_simple(1, &taille, nullptr);
    if (memoire < 0)
        return false;
    valeurs.resize(n);
    const bool lu = H5Dread(jeu, H5T_NATIVE_FLOAT, memoire, espace, H5P_DEFAULT, valeurs.data()) >= 0;
    H5Sclose(memoire);
    return lu;
}

template <typename T> void Ajoute(std::vector<char>& sortie, const T& valeur)
{
    const auto* octets = reinterpret_cast<const char*>(&valeur);
    sortie.insert(sortie.end(), octets, octets + sizeof(T));
}

void AjouteEtat(std::vector<char>& sortie, Tetat etat)
{
    sortie.assign(std::begin(cMarque), std::end(cMarque));
    Ajoute(sortie, std::int32_t(etat));
}

// The groups' attributes give the times; the first group with a positive NumPoints and a
// positive XInc makes them, and its step then holds for every channel.
void Lit(const char* nom, std::vector<char>& sortie)
{
    // A file of another kind is no waveform; an HDF5 file the library cannot read is damaged.
    if (H5Fis_hdf5(nom) == 0) {
        AjouteEtat(sortie, etatPasHDF5);
        return;
    }
    const hid_t fichier = H5Fopen(nom, H5F_ACC_RDONLY, H5P_DEFAULT);
    if (fichier < 0) {
        AjouteEtat(sortie, etatIllisible);
        return;
    }
    Tlecture l;
    H5O_info_t racine;
    Tparcours parcours{&l, std::string(), 0};
    if (H5Oget_info(fichier, &racine) < 0 || !l.vus.insert({racine.fileno, racine.addr}).second ||
        H5Literate(fichier, H5_INDEX_NAME, H5_ITER_NATIVE, nullptr, VisiteLien, &parcours) < 0) {
        AjouteEtat(sortie, etatIllisible);
        return;
    }
    bool temps = false;
    std::int32_t points = 0, pas = 1;
    double xInc = 0, xOrg = 0;
    for (const std::string& chemin : l.groupes) {
        const hid_t groupe = H5Gopen2(fichier, chemin.c_str(), H5P_DEFAULT);
        if (groupe < 0)
            continue;
        const herr_t etat = H5Aiterate2(groupe, H5_INDEX_NAME, H5_ITER_INC, nullptr, VisiteAttribut, &l);
        H5Gclose(groupe);
        if (etat >= 0 && l.NumPoints > 0 && !temps && l.XInc > 0) {
            temps = true;
            points = l.NumPoints;
            pas = l.pas;
            xInc = l.XInc;
            xOrg = l.XOrg;
        }
    }
    AjouteEtat(sortie, etatLu);
    Ajoute(sortie, std::int32_t(temps));
    if (temps) {
        Ajoute(sortie, points);
        Ajoute(sortie, pas);
        Ajoute(sortie, xInc);
        Ajoute(sortie, xOrg);
    }
    // A channel: every pas-th value of the dataset, as many as the dataset holds up to the rows
    // of the times (a dataset shorter or longer than NumPoints is read as far as it goes).
    std::vector<std::vector<float>> voies;
    if (temps) {
        for (const std::string& chemin : l.donnees) {
            if (voies.size() >= std::size_t(cVoiesMax))
                break;
            const hid_t jeu = H5Dopen2(fichier, chemin.c_str(), H5P_DEFAULT);
            if (jeu < 0)
                continue;
            std::vector<float> valeurs;
            if (LitEchantillons(jeu, std::size_t(pas), std::size_t(points / pas), valeurs))
                voies.push_back(std::move(valeurs));
            H5Dclose(jeu);
        }
    }
    Ajoute(sortie, std::int32_t(voies.size()));
    for (const std::vector<float>& v : voies) {
        Ajoute(sortie, std::int32_t(v.size()));
        const auto* octets = reinterpret_cast<const char*>(v.data());
        sortie.insert(sortie.end(), octets, octets + v.size() * sizeof(float));
    }
    sortie.insert(sortie.end(), std::begin(cFin), std::end(cFin));
    // The file is left to the end of the process: closing a damaged file walks its structures
    // once more.
}

bool EcritTout(const std::vector<char>& sortie)
{
    std::size_t ecrits = 0;
    while (ecrits < sortie.size()) {
        const ssize_t n = write(STDOUT_FILENO, sortie.data() + ecrits, sortie.size() - ecrits);
        if (n < 0)
            return false;
        ecrits += std::size_t(n);
    }
    return true;
}

constexpr bool SousSanitiseurDAdresses()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    // Nothing of the program that started this process is left open to the library.
    close_range(STDERR_FILENO + 1, ~0U, 0);
    // A damaged file may declare structures of any size: past a gigabyte the library is refused
    // the memory, as a smaller machine would refuse it. (Under the address sanitizer, whose
    // shadow memory needs far more address space, its own ceiling on each block holds instead.)
    if (!SousSanitiseurDAdresses()) {
        const rlimit limite{rlim_t(1) << 30, rlim_t(1) << 30};
        setrlimit(RLIMIT_AS, &limite);
    }
    // The library prints its own traces of failed calls: each failure is handled here. Nor may a
    // file make it load filter plugins.
    H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);
    H5PLset_loading_state(0);
    std::vector<char> sortie;
    try {
        Lit(argv[1], sortie);
    } catch (const std::bad_alloc&) {
        AjouteEtat(sortie, etatMemoire);
    }
    const bool ecrit = EcritTout(sortie);
    // Without the library's own end: its structures of a damaged file are not walked again.
    _exit(ecrit ? 0 : 1);
}
