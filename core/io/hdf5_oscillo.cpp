#include "io/hdf5_oscillo.h"
#include "io/textes_lecture.h"

#include "model/compile_document.h"
#include "model/compile_pages.h"
#include "model/compile_parseur.h"
#include "reglages/tavmain_etat.h"

#include <hdf5.h>

#include <QFile>

#include <algorithm>
#include <new>
#include <vector>

namespace {

const QString texteFormeNonOscillo = QStringLiteral("not an oscilloscope waveform file");

struct Tlecture {
    int NumPoints = 0;
    int pas = 1;
    double XInc = 0;
    double XOrg = 0;
    std::vector<std::string> groupes;
    std::vector<std::string> donnees;
};

struct Tparcours {
    Tlecture* lecture;
    std::string chemin; // of the group walked, without the final "/"
};

herr_t VisiteLien(hid_t groupe, const char* nom, const H5L_info_t*, void* donnee)
{
    auto& parcours = *static_cast<Tparcours*>(donnee);
    H5O_info_t info;
    if (H5Oget_info_by_name(groupe, nom, &info, H5P_DEFAULT) < 0)
        return -1;
    const std::string chemin = parcours.chemin + '/' + nom;
    switch (info.type) {
    case H5O_TYPE_GROUP: {
        parcours.lecture->groupes.push_back(chemin);
        Tparcours sous{parcours.lecture, chemin};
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
            if (etat >= 0) {
                lecture.NumPoints = valeur;
                lecture.pas = valeur / 65536 + 1;
            }
        } else if (rang == 0 && classe == H5T_FLOAT && (n == "XInc" || n == "XDispOrigin" || n == "XOrg")) {
            double valeur = 0;
            etat = H5Aread(attribut, H5T_NATIVE_DOUBLE, &valeur);
            if (etat >= 0) {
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
void CreeTemps(const Tlecture& l)
{
    const TcodeGrandeur t = AjouteGrandeurExp(QStringLiteral("t"), Variable);
    if (t == grandeurInconnue)
        return;
    tabGrandeurs[t]->fonct->expression = QStringLiteral("temps");
    tabGrandeurs[t]->AffecteNomUnite(QStringLiteral("s"));
    MajListesGrandeurs();
    if (!AjoutePage())
        return;
    Tpage& page = *tabPages[pageCourante];
    const int n = l.NumPoints / l.pas;
    page.EcritNmes(n);
    if (page.nmes() != n)
        throw std::bad_alloc();
    TVecteur& v = page.ValeurVar[t];
    for (int i = 0; i < n; ++i)
        v[static_cast<std::size_t>(i)] = l.XOrg + i * l.XInc * l.pas;
}

// A channel: the dataset's values, as many as it holds (a dataset shorter or longer than
// NumPoints is read whole into a buffer of its own size), every pas-th one on the page.
void LitVoie(hid_t fichier, const std::string& chemin, const Tlecture& l)
{
    const hid_t jeu = H5Dopen2(fichier, chemin.c_str(), H5P_DEFAULT);
    if (jeu < 0)
        return;
    const hid_t espace = H5Dget_space(jeu);
    const hssize_t total = espace >= 0 ? H5Sget_simple_extent_npoints(espace) : -1;
    if (espace >= 0)
        H5Sclose(espace);
    std::vector<float> valeurs;
    bool lu = false;
    if (total > 0) {
        valeurs.resize(static_cast<std::size_t>(total));
        lu = H5Dread(jeu, H5T_NATIVE_FLOAT, H5S_ALL, H5S_ALL, H5P_DEFAULT, valeurs.data()) >= 0;
    }
    H5Dclose(jeu);
    if (!lu || pageCourante < 1 || pageCourante > NbrePages)
        return;
    const TcodeGrandeur v = AjouteGrandeurExp(QStringLiteral("V%1").arg(NbreVariab), Variable);
    if (v == grandeurInconnue)
        return;
    tabGrandeurs[v]->fonct->expression = QStringLiteral("tension");
    tabGrandeurs[v]->AffecteNomUnite(QStringLiteral("V"));
    MajListesGrandeurs();
    Tpage& page = *tabPages[pageCourante];
    TVecteur& colonne = page.ValeurVar[v];
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(page.nmes()),
                                                (valeurs.size() + l.pas - 1) / static_cast<std::size_t>(l.pas));
    for (std::size_t i = 0; i < n; ++i)
        colonne[i] = static_cast<double>(valeurs[i * static_cast<std::size_t>(l.pas)]);
}

} // namespace

bool ImporteFichierHDF5(const QString& NomFichier)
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
    Tparcours parcours{&l, std::string()};
    if (H5Oget_info(fichier, &racine) < 0 ||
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
