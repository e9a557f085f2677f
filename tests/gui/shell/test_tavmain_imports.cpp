// Files written by instruments and services opened with File > Open, as a user opens them: the
// file dialog answered, the readers the program installs, the document it makes or the one box
// that says why the file was refused.
#include "../../fuzz/hdf5_hostiles.h"
#include "cadre_test.h"

#include "io/formdde.h"
#include "model/compile_expression.h"
#include "model/compile_page.h"
#include "model/compile_pages.h"
#include "reglages/options.h"
#include "util/nan.h"

#include <QFileDialog>
#include <QLineEdit>

#include <hdf5.h>

namespace {

class Imports : public Cadre {
protected:
    void SetUp() override
    {
        Cadre::SetUp();
        repertoireData = dossier.path();
        modifConfig = true; // the settings stay those of the test
        Cree();
        CableEchange(*cadre);
    }
    void TearDown() override
    {
        Cadre::TearDown();
        modifConfig = false;
        modifDonnees = false;
        NomFichierData.clear();
    }

    QString Fichier(const QString& nom, const QByteArray& contenu)
    {
        QFile f(dossier.filePath(nom));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenu);
        return f.fileName();
    }

    // File > Open, the user picks the filter and types the file's name.
    bool Ouvre(const QString& filtre, const QString& chemin)
    {
        utilisateur.erreurs.clear();
        utilisateur.messages.clear();
        QuandModal<QFileDialog>([=](QFileDialog* d) {
            d->selectNameFilter(filtre);
            NommeFichier(d, chemin);
            QMetaObject::invokeMethod(d, "accept");
        });
        Commande("FileOpenItem")->trigger();
        return NomFichierData == chemin;
    }

    // The one box of a refused file, an empty document, nothing to save.
    void VerifieRefus(const char* message)
    {
        EXPECT_EQ(utilisateur.textesErreurs() + utilisateur.messages,
                  QStringList(QString::fromUtf8(message)));
        EXPECT_EQ(NbrePages, 0);
        EXPECT_EQ(NbreGrandeurs, 0);
        EXPECT_FALSE(modifDonnees);
        EXPECT_TRUE(NomFichierData.isEmpty());
    }

    static double Valeur(const char* nom, int ligne, int page = 1)
    {
        const TcodeGrandeur g = IndexNom(QString::fromUtf8(nom));
        EXPECT_NE(g, grandeurInconnue) << nom;
        if (g == grandeurInconnue || page > NbrePages || ligne >= tabPages[page]->nmes())
            return NaN;
        return tabPages[page]->ValeurVar[g][static_cast<std::size_t>(ligne)];
    }
    static int Lignes(int page = 1) { return page <= NbrePages ? tabPages[page]->nmes() : -1; }
};

const QString filtreTableur = QStringLiteral("Tableur txt ou csv (*.txt *.csv)");
const QString filtreHDF = QStringLiteral("Keysight HDF (*.h5)");

// An oscilloscope's record export in seconds and volts, from -25 ms to +25 ms.
TEST_F(Imports, OscilloscopeEnregistrementEnSecondes)
{
    QByteArray texte = "Record Length,2.000000e+02,,-0.025000000000,0.00000,\r\n"
                       "Sample Interval,2.500000e-04,,-0.024750000000,0.00400,\r\n";
    const char* entetes[] = {
        "Vertical Units,V,",        "Vertical Scale,2.000000e-01,",   "Vertical Offset,-4.300000e-02,",
        "Horizontal Units,s,",      "Horizontal Scale,5.000000e-03,", "Yzero,0.000000e+00,",
        "Probe Atten,1.000000e+01,"};
    for (int i = 2; i < 200; ++i)
        texte += QByteArray(i < 9 ? entetes[i - 2] : ",,") + "," +
                 QByteArray::number(-0.025 + i * 2.5e-4, 'f', 12) + "," +
                 QByteArray::number(0.004 * (i % 10), 'f', 5) + ",\r\n";
    ASSERT_TRUE(Ouvre(filtreTableur, Fichier("F0001CH1.CSV", texte)));
    EXPECT_TRUE(utilisateur.erreurs.empty());
    ASSERT_EQ(Lignes(), 200);
    EXPECT_DOUBLE_EQ(Valeur("t", 0), -0.025);
    EXPECT_DOUBLE_EQ(Valeur("t", 199), 0.02475);
    EXPECT_DOUBLE_EQ(Valeur("V", 1), 0.004);
    EXPECT_DOUBLE_EQ(Valeur("V", 197), 0.028);
    EXPECT_FALSE(modifDonnees);
}

// An HDF5 waveform group with one more array and one string attribute than the reader uses,
// then files it refuses, each with its own message.
TEST_F(Imports, OndeHDF5)
{
    const QString onde = dossier.filePath("onde.h5");
    {
        const hid_t f =
            H5Fcreate(QFile::encodeName(onde).constData(), H5F_ACC_TRUNC, H5P_DEFAULT, H5P_DEFAULT);
        const hid_t g = H5Gcreate2(f, "Waveforms", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
        const hsize_t deux = 2, cent = 100;
        const int points = 100;
        const double pas = 1E-6, origine = -5E-5, gains[2] = {1, 2};
        auto attribut = [g](const char* nom, hid_t type, hid_t espace, const void* valeur) {
            const hid_t a = H5Acreate2(g, nom, type, espace, H5P_DEFAULT, H5P_DEFAULT);
            H5Awrite(a, type, valeur);
            H5Aclose(a);
        };
        const hid_t scalaire = H5Screate(H5S_SCALAR), vecteur = H5Screate_simple(1, &deux, nullptr);
        const hid_t texte = H5Tcopy(H5T_C_S1);
        H5Tset_size(texte, 4);
        attribut("Gain", H5T_NATIVE_DOUBLE, vecteur, gains);
        attribut("Model", texte, scalaire, "DSOX");
        attribut("NumPoints", H5T_NATIVE_INT, scalaire, &points);
        attribut("XInc", H5T_NATIVE_DOUBLE, scalaire, &pas);
        attribut("XOrg", H5T_NATIVE_DOUBLE, scalaire, &origine);
        std::vector<float> valeurs(100);
        for (int i = 0; i < 100; ++i)
            valeurs[static_cast<std::size_t>(i)] = static_cast<float>(i) / 64;
        const hid_t espace = H5Screate_simple(1, &cent, nullptr);
        const hid_t d =
            H5Dcreate2(g, "Channel 1", H5T_NATIVE_FLOAT, espace, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
        H5Dwrite(d, H5T_NATIVE_FLOAT, H5S_ALL, H5S_ALL, H5P_DEFAULT, valeurs.data());
        for (hid_t h : {d})
            H5Dclose(h);
        for (hid_t h : {espace, scalaire, vecteur})
            H5Sclose(h);
        H5Tclose(texte);
        H5Gclose(g);
        H5Fclose(f);
    }
    ASSERT_TRUE(Ouvre(filtreHDF, onde));
    ASSERT_EQ(Lignes(), 100);
    EXPECT_DOUBLE_EQ(Valeur("t", 0), -5E-5);
    EXPECT_DOUBLE_EQ(Valeur("V1", 99), 99 / 64.0);

    EXPECT_FALSE(Ouvre(filtreHDF, Fichier("notes.h5", "t;V\n0;1\n")));
    VerifieRefus("not an oscilloscope waveform file");

    QFile::copy(onde, dossier.filePath("coupe.h5"));
    QFile coupe(dossier.filePath("coupe.h5"));
    ASSERT_TRUE(coupe.resize(coupe.size() / 2));
    EXPECT_FALSE(Ouvre(filtreHDF, coupe.fileName()));
    VerifieRefus("File read error");
}

// Files a hostile source could hand over open as documents: a group linked into itself, links
// in cycles and to other files, a later negative count, a channel declaring 2^31 samples.
TEST_F(Imports, OndesHDF5Hostiles)
{
    hdf5_hostiles::Ecrit(QFile::encodeName(dossier.path()).toStdString());
    const std::pair<const char*, int> cas[] = {{"groupe-dans-lui-meme.h5", 8},
                                               {"cycles-durs-et-souples.h5", 8},
                                               {"lien-externe.h5", 8},
                                               {"compte-negatif.h5", 8},
                                               {"etendue-immense.h5", 65535}};
    for (const auto& [nom, lignes] : cas) {
        SCOPED_TRACE(nom);
        ASSERT_TRUE(Ouvre(filtreHDF, dossier.filePath(QString::fromLatin1(nom))));
        EXPECT_TRUE(utilisateur.erreurs.empty());
        EXPECT_EQ(Lignes(), lignes);
        EXPECT_FALSE(modifDonnees);
    }
}

// Fields the name check refuses, or two of one name, make quantities whose names expressions can
// use, each with its own values.
TEST_F(Imports, LesChampsVOTableDonnentDesNomsValides)
{
    const QByteArray table =
        "<?xml version=\"1.0\"?>\n<vot:VOTABLE><vot:RESOURCE><vot:TABLE>"
        "<vot:FIELD name=\"RA (deg)\" datatype=\"double\"/><vot:FIELD name=\"int\" datatype=\"double\"/>"
        "<vot:FIELD name=\"x\" datatype=\"double\"/><vot:FIELD name=\"x\" datatype=\"double\"/>"
        "<vot:DATA><vot:TABLEDATA><vot:TR><vot:TD>1</vot:TD><vot:TD>2</vot:TD><vot:TD>3</vot:TD>"
        "<vot:TD>4</vot:TD></vot:TR></vot:TABLEDATA></vot:DATA></vot:TABLE></vot:RESOURCE></vot:VOTABLE>";
    ASSERT_TRUE(Ouvre(QStringLiteral("Votable IMCE (*.xml)"), Fichier(QStringLiteral("table.xml"), table)));
    QStringList noms;
    for (int i = 0; i < NbreGrandeurs; ++i) {
        noms << tabGrandeurs[i]->nom;
        EXPECT_TRUE(VerifNom(tabGrandeurs[i]->nom, static_cast<TcodeGrandeur>(i)))
            << texteErreurCompile.toStdString();
    }
    EXPECT_EQ(noms, QStringList({"RAdeg", "int1", "x", "x1"}));
    EXPECT_EQ(tabGrandeurs[IndexNom(QStringLiteral("RAdeg"))]->fonct->expression, "RA (deg)");
    EXPECT_DOUBLE_EQ(Valeur("x", 0), 3);
    EXPECT_DOUBLE_EQ(Valeur("x1", 0), 4);
}

} // namespace
