#include "io/hdf5_oscillo.h"
#include "io/textes_lecture.h"

#include "model/compile_document.h"
#include "model/compile_pages.h"
#include "model/compile_parseur.h"
#include "reglages/tavmain_etat.h"

#include <hdf5.h>

#include <QFile>

#include <algorithm>
#include <cmath>
#include <new>
#include <set>
#include <utility>
#include <vector>

namespace {

const QString texteFormeNonOscillo = QStringLiteral("not an oscilloscope waveform file");

// Groups nested deeper than this are no oscilloscope's: the walk stops there.
constexpr int profondeurMaxHDF5 = 32;

struct Tlecture {
    int NumPoints = 0;
    int pas = 1;
    double XInc = 0;
    double XOrg = 0;
    // The step of the page made, which later groups do not change.
    int pasPage = 1;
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
                lecture.pas = valeur / 65536 + 1;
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

// The time column and the page, made by the first group that gives NumPoints and XInc.
void CreeTemps(Tlecture& l)
{
    const TcodeGrandeur t = AjouteGrandeurExp(QStringLiteral("t"), Variable);
    if (t == grandeurInconnue)
        return;
    tabGrandeurs[t]->fonct->expression = QStringLiteral("time");
    tabGrandeurs[t]->AffecteNomUnite(QStringLiteral("s"));
    MajListesGrandeurs();
    if (!AjoutePage())
        return;
    Tpage& page = *tabPages[pageCourante];
    l.pasPage = l.pas;
    const int n = l.NumPoints / l.pas;
    page.EcritNmes(n);
    if (page.nmes() != n)
        throw std::bad_alloc();
    TVecteur& v = page.ValeurVar[t];
    for (int i = 0; i < n; ++i)
        v[static_cast<std::size_t>(i)] = l.XOrg + i * l.XInc * l.pas;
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

// A channel: every pas-th value of the dataset on the page, as many as the dataset holds up to
// the page's rows (a dataset shorter or longer than NumPoints is read as far as it goes).
void LitVoie(hid_t fichier, const std::string& chemin, const Tlecture& l)
{
    if (pageCourante < 1 || pageCourante > NbrePages)
        return;
    const hid_t jeu = H5Dopen2(fichier, chemin.c_str(), H5P_DEFAULT);
    if (jeu < 0)
        return;
    std::vector<float> valeurs;
    const bool lu = LitEchantillons(jeu, static_cast<std::size_t>(l.pasPage),
                                    static_cast<std::size_t>(tabPages[pageCourante]->nmes()), valeurs);
    H5Dclose(jeu);
    if (!lu)
        return;
    const TcodeGrandeur v = AjouteGrandeurExp(QStringLiteral("V%1").arg(NbreVariab), Variable);
    if (v == grandeurInconnue)
        return;
    tabGrandeurs[v]->fonct->expression = QStringLiteral("tension");
    tabGrandeurs[v]->AffecteNomUnite(QStringLiteral("V"));
    MajListesGrandeurs();
    Tpage& page = *tabPages[pageCourante];
    TVecteur& colonne = page.ValeurVar[v];
    const std::size_t n = std::min({static_cast<std::size_t>(page.nmes()), valeurs.size(), colonne.size()});
    for (std::size_t i = 0; i < n; ++i)
        colonne[i] = static_cast<double>(valeurs[i]);
}

} // namespace

namespace {

bool LitFichierHDF5(const QString& NomFichier)
{
    modeAcquisition = acqFichier;
    // The library prints its own traces of failed calls: each failure is handled here.
    H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);
    const QByteArray nom = QFile::encodeName(NomFichier);
    // A file of another kind is no waveform; an HDF5 file the library cannot read is damaged.
    if (H5Fis_hdf5(nom.constData()) == 0) {
        erreurFichier = texteFormeNonOscillo;
        return false;
    }
    const hid_t fichier = H5Fopen(nom.constData(), H5F_ACC_RDONLY, H5P_DEFAULT);
    if (fichier < 0) {
        erreurFichier = texteErreurLecture;
        return false;
    }
    struct Fermeture {
        hid_t f;
        ~Fermeture() { H5Fclose(f); }
    } fermeture{fichier};

    Tlecture l;
    H5O_info_t racine;
    Tparcours parcours{&l, std::string(), 0};
    if (H5Oget_info(fichier, &racine) < 0 || !l.vus.insert({racine.fileno, racine.addr}).second ||
        H5Literate(fichier, H5_INDEX_NAME, H5_ITER_NATIVE, nullptr, VisiteLien, &parcours) < 0) {
        erreurFichier = texteErreurLecture;
        return false;
    }
    for (const std::string& chemin : l.groupes) {
        const hid_t groupe = H5Gopen2(fichier, chemin.c_str(), H5P_DEFAULT);
        if (groupe < 0)
            continue;
        const herr_t etat = H5Aiterate2(groupe, H5_INDEX_NAME, H5_ITER_INC, nullptr, VisiteAttribut, &l);
        H5Gclose(groupe);
        if (etat >= 0 && l.NumPoints > 0 && NbreVariab == 0 && l.XInc > 0)
            CreeTemps(l);
    }
    if (NbreVariab > 0)
        for (const std::string& chemin : l.donnees)
            LitVoie(fichier, chemin, l);
    const bool lu = pageCourante >= 1 && pageCourante <= NbrePages && tabPages[pageCourante]->nmes() > 0;
    if (!lu)
        erreurFichier = texteFormeNonOscillo;
    return lu;
}

} // namespace

bool ImporteFichierHDF5(const QString& NomFichier)
{
    try {
        return LitFichierHDF5(NomFichier);
    } catch (const std::bad_alloc&) {
        // The file closes on the way out; what was made of it goes with the failed open.
        erreurFichier = QStringLiteral("Out of memory");
        return false;
    }
}
