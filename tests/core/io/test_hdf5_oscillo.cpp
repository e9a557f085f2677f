// Oscilloscope waveforms in HDF5 files, written here with the HDF5 C library: a group of
// attributes and one dataset per channel.
#include "io/hdf5_oscillo.h"

#include "../../fuzz/hdf5_hostiles.h"
#include "texte_outils.h"

#include <hdf5.h>

#include <optional>
#include <vector>

namespace {

struct Tonde {
    std::optional<int> points;
    std::optional<double> xInc, xOrg, xDispOrigin;
    std::vector<int> voies;       // the length of each channel's dataset
    bool autresAttributs = false; // a 1-D number and a string whose names sort first
};

class OndeHDF5 : public DocumentTexte {
protected:
    // Channel k holds k + i / 1000 at sample i.
    QString Ecrit(const Tonde& o, const QString& nom = QStringLiteral("onde.h5"))
    {
        const QString c = chemin(nom);
        const hid_t f = H5Fcreate(QFile::encodeName(c).constData(), H5F_ACC_TRUNC, H5P_DEFAULT, H5P_DEFAULT);
        EXPECT_GE(f, 0);
        const hid_t g = H5Gcreate2(f, "Waveforms", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
        auto attribut = [g](const char* n, hid_t type, const void* valeur) {
            const hid_t espace = H5Screate(H5S_SCALAR);
            const hid_t a = H5Acreate2(g, n, type, espace, H5P_DEFAULT, H5P_DEFAULT);
            H5Awrite(a, type, valeur);
            H5Aclose(a);
            H5Sclose(espace);
        };
        if (o.points)
            attribut("NumPoints", H5T_STD_I32LE, &*o.points);
        if (o.xInc)
            attribut("XInc", H5T_IEEE_F64LE, &*o.xInc);
        if (o.xOrg)
            attribut("XOrg", H5T_IEEE_F64LE, &*o.xOrg);
        if (o.xDispOrigin)
            attribut("XDispOrigin", H5T_IEEE_F64LE, &*o.xDispOrigin);
        if (o.autresAttributs) {
            const hsize_t trois = 3;
            const double gains[3] = {1, 2, 5};
            const hid_t espace = H5Screate_simple(1, &trois, nullptr);
            const hid_t a = H5Acreate2(g, "Gains", H5T_IEEE_F64LE, espace, H5P_DEFAULT, H5P_DEFAULT);
            H5Awrite(a, H5T_NATIVE_DOUBLE, gains);
            H5Aclose(a);
            H5Sclose(espace);
            const hid_t texte = H5Tcopy(H5T_C_S1);
            H5Tset_size(texte, 8);
            attribut("Model", texte, "DSO-X 12");
            H5Tclose(texte);
        }
        for (std::size_t k = 0; k < o.voies.size(); ++k) {
            std::vector<float> valeurs(static_cast<std::size_t>(o.voies[k]));
            for (std::size_t i = 0; i < valeurs.size(); ++i)
                valeurs[i] = static_cast<float>(k + 1) + static_cast<float>(i) / 1000.0f;
            const hsize_t dim = valeurs.size();
            const hid_t espace = H5Screate_simple(1, &dim, nullptr);
            const QByteArray n = "Channel " + QByteArray::number(static_cast<int>(k + 1));
            const hid_t d =
                H5Dcreate2(g, n.constData(), H5T_IEEE_F32LE, espace, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
            H5Dwrite(d, H5T_NATIVE_FLOAT, H5S_ALL, H5S_ALL, H5P_DEFAULT, valeurs.data());
            H5Dclose(d);
            H5Sclose(espace);
        }
        H5Gclose(g);
        H5Fclose(f);
        return c;
    }
};

TEST_F(OndeHDF5, DeuxVoiesDeDixMillePoints)
{
    ASSERT_TRUE(ImporteFichierHDF5(Ecrit({10000, 1E-6, -0.005, {}, {10000, 10000}})));
    EXPECT_EQ(Noms(), QStringList({"t", "V1", "V2"}));
    EXPECT_EQ(G("t").nomUnite(), "s");
    EXPECT_EQ(G("V2").nomUnite(), "V");
    EXPECT_EQ(G("V1").fonct->expression, "tension");
    ASSERT_EQ(tabPages[1]->nmes(), 10000);
    EXPECT_DOUBLE_EQ(V("t", 0), -0.005);
    EXPECT_NEAR(V("t", 9999), -0.005 + 9999E-6, 1E-15);
    EXPECT_FLOAT_EQ(V("V2", 9999), 2 + 9.999f);
    EXPECT_EQ(modeAcquisition, acqFichier);
}

TEST_F(OndeHDF5, UnEchantillonSurNAuDelaDe65535)
{
    struct Cas {
        int points;
        int longueur; // of the dataset
        int lignes;
        int pas;
    };
    // The last: a dataset longer than NumPoints is read whole, and only NumPoints of it used.
    const Cas cas[] = {{65535, 65535, 65535, 1},
                       {65536, 65536, 32768, 2},
                       {100000, 100000, 50000, 2},
                       {1000, 70000, 1000, 1}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.points);
        RazDocument();
        ASSERT_TRUE(ImporteFichierHDF5(Ecrit({c.points, 1E-3, {}, {}, {c.longueur}})));
        ASSERT_EQ(tabPages[1]->nmes(), c.lignes);
        const int dernier = c.lignes - 1;
        EXPECT_NEAR(V("t", dernier), dernier * c.pas * 1E-3, 1E-9);
        EXPECT_FLOAT_EQ(V("V1", dernier), 1 + static_cast<float>(dernier * c.pas) / 1000.0f);
    }
}

TEST_F(OndeHDF5, OrigineDesTempsEtGroupeSansPas)
{
    ASSERT_TRUE(ImporteFichierHDF5(Ecrit({100, 1E-6, -0.002, 0.0, {100}})));
    EXPECT_DOUBLE_EQ(V("t", 0), -0.002);
    RazDocument();
    ASSERT_TRUE(ImporteFichierHDF5(Ecrit({100, 1E-6, -0.002, -0.001, {100}})));
    EXPECT_DOUBLE_EQ(V("t", 0), -0.001);

    for (const std::optional<double> pas : {std::optional<double>(), std::optional<double>(0.0)}) {
        RazDocument();
        EXPECT_FALSE(ImporteFichierHDF5(Ecrit({100, pas, -0.002, {}, {100}})));
        EXPECT_EQ(NbreGrandeurs, 0);
        EXPECT_EQ(NbrePages, 0);
    }
    EXPECT_FALSE(ImporteFichierHDF5(chemin("absent.h5")));
    EXPECT_EQ(NbrePages, 0);
}

// Other attributes beside the table's are passed over, not taken for the end of the group.
TEST_F(OndeHDF5, AttributsEnPlus)
{
    Tonde onde{200, 1E-6, {}, {}, {200}};
    onde.autresAttributs = true;
    ASSERT_TRUE(ImporteFichierHDF5(Ecrit(onde)));
    ASSERT_EQ(tabPages[1]->nmes(), 200);
    EXPECT_FLOAT_EQ(V("V1", 199), 1.199f);
}

// Each refusal says why: a file of another kind, an HDF5 file of another layout, a damaged one.
TEST_F(OndeHDF5, FichiersRefusesAvecLeurMessage)
{
    const QString texte = chemin("texte.h5");
    {
        QFile f(texte);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("t;V\n0;1\n");
    }
    // Datasets without the group's attributes: an HDF5 file, but no waveform.
    const QString autre = Ecrit({{}, {}, {}, {}, {50}}, QStringLiteral("autre.h5"));
    // The same waveform cut short.
    const QString coupe = Ecrit({200, 1E-6, {}, {}, {200}}, QStringLiteral("coupe.h5"));
    {
        QFile f(coupe);
        ASSERT_TRUE(f.resize(f.size() / 2));
    }
    const std::pair<QString, const char*> cas[] = {{texte, "not an oscilloscope waveform file"},
                                                   {autre, "not an oscilloscope waveform file"},
                                                   {coupe, "File read error"}};
    for (const auto& [fichier, message] : cas) {
        SCOPED_TRACE(message);
        RazDocument();
        erreurFichier.clear();
        EXPECT_FALSE(ImporteFichierHDF5(fichier));
        EXPECT_EQ(erreurFichier, message);
    }
}

// Files a hostile source could hand over: each object is read once whatever links lead to it
// again, links to other files are not followed, a negative count in a later group is passed
// over, and only the samples a page keeps are read from a dataset declaring billions.
TEST_F(OndeHDF5, LiensEnBoucleComptesNegatifsEtEtenduesImmenses)
{
    const std::string dossier = QFile::encodeName(chemin(QString())).toStdString();
    hdf5_hostiles::Ecrit(dossier);
    // The file an external link names, which must not be read.
    Ecrit({8, 1E-3, {}, {}, {8, 8}}, QStringLiteral("deux-voies.h5"));
    struct Cas {
        const char* fichier;
        QStringList noms;
        int lignes;
        double pas;
    };
    const Cas cas[] = {{"groupe-dans-lui-meme.h5", {"t", "V1"}, 8, 1E-3},
                       {"cycles-durs-et-souples.h5", {"t", "V1"}, 8, 1E-3},
                       {"lien-externe.h5", {"t", "V1"}, 8, 1E-3},
                       {"compte-negatif.h5", {"t", "V1"}, 8, 1E-3},
                       {"etendue-immense.h5", {"t", "V1", "V2"}, 65535, 32768E-9}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.fichier);
        RazDocument();
        ASSERT_TRUE(ImporteFichierHDF5(chemin(QString::fromLatin1(c.fichier))));
        EXPECT_EQ(Noms(), c.noms);
        ASSERT_EQ(tabPages[1]->nmes(), c.lignes);
        EXPECT_NEAR(V("t", c.lignes - 1) - V("t", 0), (c.lignes - 1) * c.pas, 1E-12);
        if (c.lignes == 8) {
            EXPECT_FLOAT_EQ(V("V1", 7), 7.0f / 8);
        }
    }
}

// The HDF5 library reads in a process of its own: when that process dies on a damaged file, ends
// in failure or hands over a cut output, the file is refused with the reason and the document
// keeps nothing of it; a reading program that cannot start is named.
TEST_F(OndeHDF5, LecteurEnEchecLaisseLeDocument)
{
    const QString onde = Ecrit({100, 1E-6, {}, {}, {100}});
    const QString absent = chemin("absent/tavinexo-hdf5");
    const struct {
        const char* nom;
        const char* script; // the reading program put in place, a shell script
        QString message;
    } cas[] = {
        {"tue", "kill -KILL $$", QStringLiteral("The file is damaged: the HDF5 library failed on it")},
        {"en-echec", "printf 'TAVHDF51'; exit 1",
         QStringLiteral("The file is damaged: the HDF5 library failed on it")},
        {"coupe", "printf 'TAVHDF51\\000\\000\\000\\000\\001\\000'",
         QStringLiteral("The file is damaged: the HDF5 library failed on it")},
        {"absent", nullptr, QStringLiteral("The reader of HDF5 files %1 cannot be started").arg(absent)},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        QString programme = absent;
        if (c.script) {
            programme = chemin(QString::fromLatin1(c.nom));
            QFile f(programme);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("#!/bin/sh\n") + c.script + "\n");
            f.close();
            ASSERT_TRUE(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        RazDocument();
        erreurFichier.clear();
        const QString avant = FixeLecteurHDF5(programme);
        const bool lu = ImporteFichierHDF5(onde);
        FixeLecteurHDF5(avant);
        EXPECT_FALSE(lu);
        EXPECT_EQ(erreurFichier.toStdString(), c.message.toStdString());
        EXPECT_EQ(NbreGrandeurs, 0);
        EXPECT_EQ(NbrePages, 0);
    }
    // The program's own reader reads the same file.
    RazDocument();
    ASSERT_TRUE(ImporteFichierHDF5(onde));
    EXPECT_EQ(tabPages[1]->nmes(), 100);
}

} // namespace
