// Files written by instruments and services opened with File > Open, as a user opens them: the
// file dialog answered, the readers the program installs, the document it makes or the one box
// that says why the file was refused.
#include "../../fuzz/hdf5_hostiles.h"
#include "../acquisition/audio_factice.h"
#include "cadre_test.h"

#include "acquisition/OptiqueU.h"
#include "acquisition/Videoffmpeg.h"
#include "acquisition/WavMain.h"

#include "io/affectenomdlg.h"
#include "io/fits_spectre.h"
#include "io/formdde.h"
#include "io/fusiondlg.h"
#include "io/hdf5_oscillo.h"
#include "io/txml.h"
#include "model/compile_expression.h"
#include "model/compile_page.h"
#include "model/compile_pages.h"
#include "platform/messages.h"
#include "reglages/options.h"
#include "shell/valeurs.h"
#include "shell/varkeyb.h"
#include "util/nan.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

#include <hdf5.h>

#include <cmath>
#include <functional>

namespace {

class Imports : public Cadre {
protected:
    void SetUp() override
    {
        Cadre::SetUp();
        repertoireData = dossier.path();
        modifConfig = true; // the settings stay those of the test
        QDir().mkpath(repertoireTemp);
        Cree();
        CableEchange(*cadre);
        CableSon(*cadre);
        CableGrandeurs(*cadre);
        cadre->resize(1000, 700);
        cadre->show();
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

    // New > Keyboard, the dialog's first two rows filled (symbol, unit, meaning, minimum, maximum).
    void TapeDocument(const QStringList& ligne1, const QStringList& ligne2)
    {
        cadre->services.DialogueClavier = [this](QString& commentaire, bool& grapheMinMax) {
            return DialogueClavier(cadre.get(), commentaire, grapheMinMax) && NbreGrandeurs > 0;
        };
        cadre->UpdateMenuItems();
        cadre->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(cadre.get()));
        QuandModal<TNewClavierDlg>([ligne1, ligne2](TNewClavierDlg* d) {
            auto* variables = d->findChild<QTableWidget*>("GridVariab");
            const QStringList lignes[] = {ligne1, ligne2};
            for (int l = 0; l < 2; ++l)
                for (int c = 0; c < 5; ++c)
                    variables->item(l, c)->setText(lignes[l][c]);
            d->findChild<QAbstractButton*>("OKBtn")->click();
        });
        Commande("NewClavierItem")->trigger();
    }

    // File > Open, the user picks the filter and types the file's name.
    bool Ouvre(const QString& filtre, const QString& chemin)
    {
        ouvert = chemin;
        utilisateur.erreurs.clear();
        utilisateur.messages.clear();
        avant = Etat();
        QuandModal<QFileDialog>([=](QFileDialog* d) {
            d->selectNameFilter(filtre);
            NommeFichier(d, chemin);
            QMetaObject::invokeMethod(d, "accept");
        });
        Commande("FileOpenItem")->trigger();
        return NomFichierData == chemin;
    }

    // What the user sees of the document: its name, the caption set, the recent files, its
    // quantities, and each page's rows with their values.
    std::string Etat() const
    {
        QStringList etat{NomFichierData, cadre->Titre(), cadre->MruList.join(u'|'),
                         QString::number(NbrePages)};
        for (int g = 0; g < NbreGrandeurs; ++g)
            etat << tabGrandeurs[g]->nom + u' ' + tabGrandeurs[g]->nomUnite();
        for (int p = 1; p <= NbrePages; ++p) {
            const Tpage& page = *tabPages[p];
            etat << QStringLiteral("page %1: %2 rows").arg(p).arg(page.nmes());
            for (int g = 0; g < NbreGrandeurs; ++g) {
                if (tabGrandeurs[g]->genreG != Variable)
                    continue;
                QStringList valeurs;
                const auto& colonne = page.ValeurVar[g];
                for (int r = 0; r < page.nmes() && static_cast<std::size_t>(r) < colonne.size(); ++r)
                    valeurs << QString::number(colonne[static_cast<std::size_t>(r)], 'g', 15);
                etat << valeurs.join(u' ');
            }
        }
        return etat.join(u'\n').toStdString();
    }

    // The one box of a refused file, which names it; the document open before the command is
    // back as it was.
    void VerifieRefus(const char* message, bool modifie = false)
    {
        EXPECT_EQ(utilisateur.textesErreurs() + utilisateur.messages,
                  QStringList(TexteMessageFichier(ouvert, TactionFichier::ouverture,
                                                  QString::fromUtf8(message), true)));
        EXPECT_EQ(Etat(), avant);
        EXPECT_EQ(modifDonnees, modifie);
    }

    // File > Save as, the native filter, the file's bytes.
    QByteArray EnregistreSous(const QString& chemin)
    {
        QuandModal<QFileDialog>([=](QFileDialog* d) {
            d->selectNameFilter(QStringLiteral("Tavinexo (*.tw3)"));
            NommeFichier(d, chemin);
            QMetaObject::invokeMethod(d, "accept");
        });
        Commande("FileSaveAsItem")->trigger();
        return Contenu(chemin);
    }
    static QByteArray Contenu(const QString& chemin)
    {
        QFile f(chemin);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(chemin);
        return f.readAll();
    }

    // The document before the last open, and the file that open chose.
    std::string avant;
    QString ouvert;

    static double Valeur(const char* nom, int ligne, int page = 1)
    {
        const TcodeGrandeur g = IndexNom(QString::fromUtf8(nom));
        EXPECT_NE(g, grandeurInconnue) << nom;
        if (g == grandeurInconnue || page > NbrePages || ligne >= tabPages[page]->nmes())
            return NaN;
        return tabPages[page]->ValeurVar[g][static_cast<std::size_t>(ligne)];
    }
    static int Lignes(int page = 1) { return page <= NbrePages ? tabPages[page]->nmes() : -1; }

    // The program's own view: the expression lines a reader writes reach the quantities window.
    VueProgrammeEssai vue;
};

const QString filtreTableur = QStringLiteral("Text or CSV table (*.txt *.csv)");
const QString filtreAudio = QStringLiteral("Audio (*.wav *.mp3)");
const QString filtreFits = QStringLiteral("FITS spectrum (*.fit *.fits)");
const QString filtreLogger = QStringLiteral("Logger (*.?mbl)");
const QString filtreVOTable = QStringLiteral("VOTable IMCCE (*.xml)");
const QString filtreHDF = QStringLiteral("Keysight HDF (*.h5)");
const QString filtreVideo = QStringLiteral("Video (*.avi *.mpg *.mpeg *.mp4 *.mov *.m4v *.wmv *.asf)");

// An ephemeris service's listing: a text header and no table the readers know.
const QByteArray listingSansTable = "API VERSION: 1.2\nAPI SOURCE: NASA/JPL Horizons API\n\n"
                                    " Date__(UT)__HR:MN     R.A._(ICRF)_DEC\n$$SOE\n"
                                    " 2024-Mar-05 00:00     22 05 53.63 -12 46 46.1\n"
                                    "$$EOE\n";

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

    // The HDF5 library reads in a process of its own: when it dies on a damaged file, the file is
    // refused with the reason and the document stays as it was.
    const QString enFaute = Fichier("lecteur-en-faute", "#!/bin/sh\nkill -KILL $$\n");
    ASSERT_TRUE(QFile::setPermissions(enFaute, QFile::ReadOwner | QFile::ExeOwner));
    QFile::copy(onde, dossier.filePath("endommage.h5"));
    const QString lecteur = FixeLecteurHDF5(enFaute);
    EXPECT_FALSE(Ouvre(filtreHDF, dossier.filePath("endommage.h5")));
    FixeLecteurHDF5(lecteur);
    VerifieRefus("The file is damaged: the HDF5 library failed on it");
}

// A sound of three 24-bit channels: the first two make the document's left and right; a
// big-endian file is refused with what is wrong.
TEST_F(Imports, SonDeTroisVoies)
{
    SystemeFactice systeme;
    const auto mot = [](QByteArray& b, quint32 v, int octets) {
        for (int i = 0; i < octets; ++i)
            b.append(char((v >> (8 * i)) & 0xFF));
    };
    QByteArray wav = "RIFF";
    mot(wav, 36 + 100 * 9, 4);
    wav += "WAVEfmt ";
    for (const auto& [v, n] :
         {std::pair{16u, 4}, {1u, 2}, {3u, 2}, {8000u, 4}, {8000u * 9, 4}, {9u, 2}, {24u, 2}})
        mot(wav, v, n);
    wav += "data";
    mot(wav, 100 * 9, 4);
    for (int i = 0; i < 100; ++i)
        for (const qint32 x : {i * 1000, -i * 10, 4000000})
            mot(wav, quint32(x), 3);
    ASSERT_FALSE(Ouvre(filtreAudio, Fichier("trois.wav", wav)));
    EXPECT_TRUE(utilisateur.messages.isEmpty());
    ASSERT_EQ(Lignes(), 100);
    EXPECT_DOUBLE_EQ(Valeur("sG", 99), 99000 / 8388608.0);
    EXPECT_DOUBLE_EQ(Valeur("sD", 99), -990 / 8388608.0);

    wav.replace(0, 4, "RIFX");
    modifDonnees = false;
    EXPECT_FALSE(Ouvre(filtreAudio, Fichier("gros.wav", wav)));
    VerifieRefus("Big-endian .wav file (RIFX): not supported");
}

// 24-bit samples in 4-byte words, the value in the low three bytes and the high byte zero, as
// some recorders write them; a file whose words could be read from either end is refused.
TEST_F(Imports, Son24BitsDansDesMotsDe4Octets)
{
    SystemeFactice systeme;
    const auto mot = [](QByteArray& b, quint32 v, int octets) {
        for (int i = 0; i < octets; ++i)
            b.append(char((v >> (8 * i)) & 0xFF));
    };
    const auto wav = [&mot](const std::function<void(QByteArray&, int)>& trame) {
        QByteArray b = "RIFF";
        mot(b, 36 + 100 * 8, 4);
        b += "WAVEfmt ";
        for (const auto& [v, n] :
             {std::pair{16u, 4}, {1u, 2}, {2u, 2}, {44100u, 4}, {44100u * 8, 4}, {8u, 2}, {24u, 2}})
            mot(b, v, n);
        b += "data";
        mot(b, 100 * 8, 4);
        for (int i = 0; i < 100; ++i)
            trame(b, i);
        return b;
    };
    ASSERT_FALSE(Ouvre(filtreAudio, Fichier("mots.wav", wav([&mot](QByteArray& b, int i) {
                                                mot(b, quint32(i == 0 ? -96 : -i * 1000) & 0xFFFFFF, 4);
                                                mot(b, quint32(i == 0 ? 8388607 : i * 80000), 4);
                                            }))));
    EXPECT_TRUE(utilisateur.messages.isEmpty());
    ASSERT_EQ(Lignes(), 100);
    EXPECT_DOUBLE_EQ(Valeur("sG", 0), double(float(-96 / 8388608.0)));
    EXPECT_DOUBLE_EQ(Valeur("sD", 0), double(float(8388607 / 8388608.0)));
    EXPECT_DOUBLE_EQ(Valeur("sG", 99), double(float(-99000 / 8388608.0)));
    EXPECT_DOUBLE_EQ(Valeur("sD", 99), double(float(99 * 80000 / 8388608.0)));

    modifDonnees = false;
    EXPECT_FALSE(Ouvre(filtreAudio, Fichier("deux.wav", wav([&mot](QByteArray& b, int i) {
                                                mot(b, quint32(i * 256), 4);
                                                mot(b, quint32(-i * 512), 4);
                                            }))));
    // The reader's text names the file itself: it comes as it was written.
    EXPECT_EQ(
        utilisateur.textesErreurs() + utilisateur.messages,
        QStringList{"deux.wav: the 24-bit samples could sit at either end of their 4-byte words, which would "
                    "give values 256 times apart; the file is not read. Save the sound again as plain PCM "
                    "with a sound editor."});
    EXPECT_EQ(Etat(), avant);
    EXPECT_FALSE(modifDonnees);
}

// A names line over rows whose values are set apart by blanks, with a decimal comma: the names
// the file gives, the values it holds, no word.
TEST_F(Imports, TableSepareeParDesBlancsAVirguleDecimale)
{
    ASSERT_TRUE(Ouvre(filtreTableur, Fichier("mesures.csv", "x y\r\n15,887 24,651\r\n23,603 14,076\r\n")));
    EXPECT_TRUE(utilisateur.messages.isEmpty());
    EXPECT_TRUE(utilisateur.erreurs.empty());
    ASSERT_EQ(NbreGrandeurs, 2);
    EXPECT_EQ(tabGrandeurs[0]->nom + u' ' + tabGrandeurs[1]->nom, QStringLiteral("x y"));
    EXPECT_TRUE(tabGrandeurs[0]->nomUnite().isEmpty());
    EXPECT_TRUE(tabGrandeurs[1]->nomUnite().isEmpty());
    ASSERT_EQ(Lignes(), 2);
    EXPECT_DOUBLE_EQ(Valeur("x", 0), 15.887);
    EXPECT_DOUBLE_EQ(Valeur("y", 0), 24.651);
    EXPECT_DOUBLE_EQ(Valeur("x", 1), 23.603);
    EXPECT_DOUBLE_EQ(Valeur("y", 1), 14.076);
    EXPECT_FALSE(modifDonnees);
}

// Titles in Greek and with an accented capital: every column is there under its letters, with
// its unit and its values; a column without a title that holds values is named in the one message.
TEST_F(Imports, TitresGrecsEtAccentues)
{
    ASSERT_TRUE(
        Ouvre(filtreTableur,
              Fichier("spectre.csv", "t(s);\xCE\xBB(nm);\xC3\x89nergie (J);x;\xCF\x81;\xCF\x89;y;;\r\n"
                                     "0;400;1,5;1;2;3;4;;\r\n1;410;2,5;5;6;7;8;9;\r\n")));
    EXPECT_TRUE(utilisateur.erreurs.empty());
    EXPECT_EQ(utilisateur.messages,
              QStringList(TexteMessageFichier(
                  ouvert, TactionFichier::ouverture,
                  QStringLiteral("Column(s) that the header names no quantity for were left out with their "
                                 "values: column 8."),
                  false)));
    QStringList noms;
    for (int g = 0; g < NbreGrandeurs; ++g)
        noms << tabGrandeurs[g]->nom + u' ' + tabGrandeurs[g]->nomUnite();
    EXPECT_EQ(noms, QStringList({"t s", "\u03BB nm", "Energie J", "x ", "\u03C1 ", "\u03C9 ", "y "}));
    ASSERT_EQ(Lignes(), 2);
    EXPECT_DOUBLE_EQ(Valeur("\u03BB", 1), 410);
    EXPECT_DOUBLE_EQ(Valeur("Energie", 0), 1.5);
    EXPECT_DOUBLE_EQ(Valeur("\u03C9", 1), 7);
    EXPECT_FALSE(modifDonnees);
}

// Columns whose titles give no name of their own take another one, each named once to the user.
TEST_F(Imports, LesColonnesRenommeesSontNommees)
{
    ASSERT_TRUE(
        Ouvre(filtreTableur, Fichier("renommees.csv", "t (s);x (m);x (m);\xE2\x82\xAC\xE2\x82\xAC (V)\r\n"
                                                      "0;1;2;3\r\n1;2;3;4\r\n")));
    QStringList noms;
    for (int g = 0; g < NbreGrandeurs; ++g)
        noms << tabGrandeurs[g]->nom;
    EXPECT_EQ(noms, QStringList({"t", "x", "x2", "Var3"}));
    EXPECT_EQ(
        utilisateur.messages.join(u'|').toStdString(),
        TexteMessageFichier(ouvert, TactionFichier::ouverture,
                            QStringLiteral("Column(s) whose title gives no name of their own were named "
                                           "otherwise: column 3 \"x (m)\" is named x2, column 4 "
                                           "\"\u20AC\u20AC (V)\" is named Var3."),
                            false)
            .toStdString());
}

// Spectra whose axis is log-linear, or given by CD1_1 from a reference pixel; pixels without a
// dispersion; a cube, which is no spectrum.
TEST_F(Imports, SpectresFits)
{
    const auto fits = [this](const QString& nom, const QStringList& cartes, std::vector<int> axes) {
        QString texte;
        QStringList toutes{"SIMPLE  =                    T", "BITPIX  =                   16",
                           QStringLiteral("NAXIS   = %1").arg(axes.size(), 20)};
        for (std::size_t k = 0; k < axes.size(); ++k)
            toutes << QStringLiteral("NAXIS%1  = %2").arg(k + 1).arg(axes[k], 20);
        for (const QString& c : toutes + cartes + QStringList("END"))
            texte += c.leftJustified(80);
        QByteArray octets = texte.toLatin1();
        octets += QByteArray(2880 - octets.size() % 2880, ' ');
        int n = 1;
        for (int a : axes)
            n *= a;
        for (int i = 0; i < n; ++i)
            octets += QByteArray(1, char(0)) + char(i);
        octets += QByteArray(2880 - (2 * n) % 2880, '\0');
        return Fichier(nom, octets);
    };
    ASSERT_TRUE(Ouvre(filtreFits, fits("log.fits",
                                       {"CRVAL1  =               3.5812", "CDELT1  =               0.0001",
                                        "DC-FLAG =                    1", "BUNIT   = 'W/m2    '"},
                                       {50})));
    ASSERT_EQ(Lignes(), 50);
    // Angstrom, as spectra without CUNIT1 are.
    EXPECT_DOUBLE_EQ(Valeur("λ", 0), std::pow(10, 3.5812) / 10);
    EXPECT_DOUBLE_EQ(Valeur("λ", 49), std::pow(10, 3.5812 + 49 * 0.0001) / 10);
    ASSERT_NE(IndexNom("I"), grandeurInconnue);
    EXPECT_EQ(tabGrandeurs[IndexNom("I")]->nomUnite(), QStringLiteral("W/m²"));

    ASSERT_TRUE(Ouvre(filtreFits, fits("cd.fits",
                                       {"CRVAL1  =                6563.", "CD1_1   =                  0.5",
                                        "CRPIX1  =                   26", "CUNIT1  = 'Angstrom'"},
                                       {50})));
    EXPECT_DOUBLE_EQ(Valeur("λ", 25), 656.3);
    EXPECT_DOUBLE_EQ(Valeur("λ", 0), 655.05);

    ASSERT_TRUE(Ouvre(filtreFits, fits("pixels.fits", {}, {50})));
    EXPECT_TRUE(tabGrandeurs[0]->nomUnite().isEmpty());
    EXPECT_DOUBLE_EQ(Valeur("index", 49), 50);
    EXPECT_DOUBLE_EQ(Valeur("I", 49), 49);

    // CRVAL1 alone: a step of 1, here in Angstrom.
    ASSERT_TRUE(Ouvre(filtreFits, fits("crval.fits", {"CRVAL1  =                 4000"}, {50})));
    EXPECT_EQ(tabGrandeurs[0]->nom, QStringLiteral("λ"));
    EXPECT_EQ(tabGrandeurs[0]->nomUnite(), QStringLiteral("nm"));
    EXPECT_DOUBLE_EQ(Valeur("λ", 0), 400);
    EXPECT_DOUBLE_EQ(Valeur("λ", 1), 400.1);
    EXPECT_DOUBLE_EQ(Valeur("λ", 49), 404.9);

    // A multispec image: each aperture's wavelengths are in attribute cards, its CRVAL1 and
    // CDELT1 only number the pixels. The middle aperture, by pixel, without unit.
    ASSERT_TRUE(Ouvre(filtreFits,
                      fits("multispec.fits",
                           {"CTYPE1  = 'MULTISPE'", "CTYPE2  = 'MULTISPE'", "CRVAL1  =                   1.",
                            "CDELT1  =                   1.", "CD1_1   =                   1.",
                            "CRPIX1  =                   1.", "WAT0_001= 'system=multispec'",
                            "WAT1_001= 'wtype=multispec label=Wavelength units=angstroms'",
                            "WAT2_001= 'wtype=multispec spec1 = \"1 1 0 3800. 0.5 64 0. 1. 1.\" spe'",
                            "WAT2_002= 'c2 = \"2 2 0 3810. 0.5 64 0. 2. 2.\" spec3 = \"3 3 0 3820.'",
                            "WAT2_003= ' 0.5 64 0. 3. 3.\"'"},
                           {64, 3})));
    EXPECT_EQ(tabGrandeurs[0]->nom, QStringLiteral("index"));
    EXPECT_TRUE(tabGrandeurs[0]->nomUnite().isEmpty());
    ASSERT_EQ(Lignes(), 64);
    EXPECT_DOUBLE_EQ(Valeur("index", 0), 1);
    EXPECT_DOUBLE_EQ(Valeur("index", 63), 64);
    EXPECT_DOUBLE_EQ(Valeur("I", 0), 64);

    // A radio spectrum on a linear velocity axis, with alternate descriptions of the axis (a
    // frequency) standing before the main one: the velocity, from 524.885 down to -509.464 km/s.
    ASSERT_TRUE(Ouvre(filtreFits,
                      fits("radio.fits",
                           {"CTYPE1F = 'FREQ    '", "CRVAL1F =        1420405752.0",
                            "CDELT1F =     1195.3125", "CRPIX1F =               2049.0",
                            "CUNIT1F = 'Hz      '", "CTYPE1  = 'VRAD    '", "CRVAL1  =            7.5845751",
                            "CDELT1  =          -0.25258831", "CRPIX1  =               2049.0",
                            "CUNIT1  = 'km/s    '", "SPECSYS = 'LSRK    '", "BUNIT   = 'K       '"},
                           {4096})));
    EXPECT_EQ(tabGrandeurs[0]->nom, QStringLiteral("v"));
    EXPECT_EQ(tabGrandeurs[0]->nomUnite(), QStringLiteral("km/s"));
    ASSERT_EQ(Lignes(), 4096);
    EXPECT_NEAR(Valeur("v", 0), 524.88543398, 1E-9);
    EXPECT_NEAR(Valeur("v", 2048), 7.5845751, 1E-12);
    EXPECT_NEAR(Valeur("v", 4095), -509.46369547, 1E-9);
    EXPECT_EQ(tabGrandeurs[IndexNom("I")]->nomUnite(), QStringLiteral("K"));

    EXPECT_FALSE(Ouvre(filtreFits, fits("cube.fits", {}, {20, 10, 3})));
    VerifieRefus(texteSansSpectre.toUtf8().constData());

    // A square image is refused for what it is, with no advice to check the file.
    EXPECT_FALSE(Ouvre(filtreFits, fits("carre.fits", {}, {64, 64})));
    VerifieRefus(texteSansSpectre.toUtf8().constData());
    EXPECT_FALSE(utilisateur.messages.join(u'\n').contains(QStringLiteral("Check that the file is whole")));

    // A spectrum whose data were cut at their middle is said to be cut short.
    const QString coupe = fits("coupe.fits", {}, {1000});
    {
        QFile f(coupe);
        ASSERT_TRUE(f.resize(2880 + 1000));
    }
    EXPECT_FALSE(Ouvre(filtreFits, coupe));
    VerifieRefus(texteFitsTronque.toUtf8().constData());
    EXPECT_TRUE(utilisateur.textesErreurs().join(u'\n').contains(QStringLiteral("cut short")));
}

// A logger's file in French: the units stay those written, the names lose their accents, and
// the calculated columns that name "Time" and the accented columns are computed once open;
// a calculated column that also holds values is read as those values.
TEST_F(Imports, LoggerPro)
{
    const auto colonne = [](int id, const char* court, const char* nomLong, const char* unite,
                            const char* cellules) {
        QByteArray c = "<DataColumn><ID>" + QByteArray::number(id) + "</ID><DataObjectName>" + nomLong +
                       "</DataObjectName>";
        if (court)
            c += QByteArray("<DataObjectShortName>") + court + "</DataObjectShortName>";
        return c + "<ColumnUnits>" + unite + "</ColumnUnits><ColumnCells>\n" + cellules +
               "\n</ColumnCells></DataColumn>";
    };
    const QByteArray fichier =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Document><DataSet><DataSetName>Essai 1</DataSetName>" +
        colonne(1, "t", "Time", "s", "0\n0.5\n1\n1.5") +
        colonne(2, nullptr, "Temp\xc3\xa9rature", "\xc2\xb0\x43", "20\n22\n24\n26") +
        colonne(3, "v", "Vitesse de chauffe", "\xc2\xb0\x43/s", "") +
        "</"
        "DataSet><DataSourceServer><CalcColumnSource2><CalcEquation>derivative(\"Temp\xc3\xa9rature\","
        "\"Time\")"
        "</CalcEquation><CalcOutColumnID>3</CalcOutColumnID></CalcColumnSource2></DataSourceServer></"
        "Document>";
    ASSERT_TRUE(Ouvre(filtreLogger, Fichier("chauffe.cmbl", fichier)));
    EXPECT_TRUE(utilisateur.erreurs.empty()) << qPrintable(utilisateur.textesErreurs().join(u'/'));
    ASSERT_EQ(Lignes(), 4);
    ASSERT_NE(IndexNom("Temperature"), grandeurInconnue);
    EXPECT_EQ(tabGrandeurs[IndexNom("Temperature")]->nomUnite(), QStringLiteral("\u00b0C"));
    EXPECT_DOUBLE_EQ(Valeur("Temperature", 3), 26);
    ASSERT_NE(IndexNom("v"), grandeurInconnue);
    EXPECT_DOUBLE_EQ(Valeur("v", 2), 4);
    EXPECT_FALSE(modifDonnees);

    // A calculated column whose values the file also holds: one quantity, its values those of
    // the file, and no box that blames the file for a name the program made twice.
    const QByteArray avecValeurs =
        "<?xml version=\"1.0\"?>\n<Document><DataSet>" + colonne(1, "t", "Time", "s", "0 1 2 3") +
        colonne(2, "x", "Position", "m", "0 1 4 9") + colonne(3, "v", "Velocity", "m/s", "1 2 4 6") +
        "</DataSet><DataSourceServer><CalcColumnSource2><CalcEquation>derivative(\"Position\",\"Time\")"
        "</CalcEquation><CalcOutColumnID>3</CalcOutColumnID></CalcColumnSource2></DataSourceServer></"
        "Document>";
    ASSERT_TRUE(Ouvre(filtreLogger, Fichier("chute.cmbl", avecValeurs)));
    EXPECT_TRUE(utilisateur.erreurs.empty()) << qPrintable(utilisateur.textesErreurs().join(u'/'));
    EXPECT_EQ(NbreGrandeurs, 3);
    ASSERT_NE(IndexNom("v"), grandeurInconnue);
    EXPECT_EQ(tabGrandeurs[IndexNom("v")]->fonct->genreC, g_experimentale);
    EXPECT_DOUBLE_EQ(Valeur("v", 2), 4);
    EXPECT_DOUBLE_EQ(Valeur("v", 3), 6);
}

// An ephemeris service's current table, without namespace prefix, its angles in "h min s" and
// "deg arcmin arcsec", a distance whose unit stands before its type; then its answer to a
// request it could not serve.
TEST_F(Imports, EphemeridesVOTable14)
{
    const QByteArray table =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VOTABLE version=\"1.4\" "
        "xmlns=\"http://www.ivoa.net/xml/VOTable/v1.3\"><RESOURCE><TABLE>"
        "<FIELD name=\"Date\" datatype=\"char\" arraysize=\"*\"><DESCRIPTION>Date (ISO format)</DESCRIPTION>"
        "</FIELD><FIELD name=\"RA\" datatype=\"char\" unit=\"h min s\"/>"
        "<FIELD name=\"DEC\" datatype=\"char\" unit=\"deg arcmin arcsec\"/>"
        "<FIELD name=\"Dobs\" unit=\"au\" datatype=\"double\"/><DATA><TABLEDATA>"
        "<TR><TD>2024-03-05T00:00:00.00</TD><TD>02 14 30.5</TD><TD>+12 30 36.0</TD><TD>2.10</TD></TR>"
        "<TR><TD>2024-03-06T00:00:00.00</TD><TD>02 18 00.25</TD><TD>+12 45 00.5</TD><TD>2.11</TD></TR>"
        "</TABLEDATA></DATA></TABLE></RESOURCE></VOTABLE>";
    ASSERT_TRUE(Ouvre(filtreVOTable, Fichier("mars.xml", table)));
    ASSERT_EQ(Lignes(), 2);
    EXPECT_DOUBLE_EQ(Valeur("t", 1), 1);
    EXPECT_DOUBLE_EQ(Valeur("RA", 0), 33.625 + 7.5 / 3600);
    EXPECT_DOUBLE_EQ(Valeur("RA", 1), 34.5 + 3.75 / 3600);
    EXPECT_DOUBLE_EQ(Valeur("DEC", 0), 12.51);
    // The service writes the unit before the type.
    EXPECT_EQ(tabGrandeurs[IndexNom("Dobs")]->nomUnite(), QStringLiteral("ua"));
    EXPECT_DOUBLE_EQ(Valeur("Dobs", 1), 2.11);

    EXPECT_FALSE(Ouvre(filtreVOTable, Fichier("erreur.xml", "<?xml version=\"1.0\"?>\n<VOTABLE><RESOURCE>"
                                                            "<INFO name=\"QUERY_STATUS\" value=\"ERROR\"/>"
                                                            "</RESOURCE></VOTABLE>")));
    VerifieRefus("Incorrect data in file");
}

// A weather station's two header lines, the first leaving empty the field the second names
// alone: the names dialog shows the names made of both words. Then a service's listing with a
// text header and no table: refused.
TEST_F(Imports, StationMeteoEtListingSansTable)
{
    QStringList noms;
    QuandModal<TAffecteNomDlg>([&](TAffecteNomDlg* d) {
        auto* grille = d->findChild<QTableWidget*>("StringGrid");
        for (int r = 0; r < grille->rowCount(); ++r)
            noms << grille->item(r, 1)->text();
        d->findChild<QAbstractButton*>("OKBtn")->click();
    });
    ASSERT_TRUE(Ouvre(filtreTableur, Fichier("station.txt", "\tTEMPERATURE\tTEMPERATURE\r\n"
                                                            "Heure\tEXTERIEURE\tINTERIEURE\r\n"
                                                            "0.25\t12.5\t20.1\r\n0.5\t13\t20.2\r\n")));
    EXPECT_EQ(noms, QStringList({"Heure", "Text", "Tint"}));
    ASSERT_NE(IndexNom("Text"), grandeurInconnue);
    EXPECT_EQ(tabGrandeurs[IndexNom("Text")]->nomUnite(), QStringLiteral("\u00b0C"));
    EXPECT_DOUBLE_EQ(Valeur("Tint", 1), 20.2);

    EXPECT_FALSE(Ouvre(filtreTableur, Fichier("horizons.txt", listingSansTable)));
    VerifieRefus("Incorrect file format");
}

// A native document that is none: the box comes once the table open before is back on screen,
// and it names the file refused and what to do.
TEST_F(Imports, LeRefusSeDitDevantLeDocumentRendu)
{
    ASSERT_TRUE(Ouvre(filtreTableur, Fichier("mesures.txt", "t\ty\n0\t1\n1\t2\n2\t5\n")));
    const std::string document = Etat();
    class Temoin : public TutilisateurFactice {
    public:
        std::function<std::string()> etat;
        std::vector<std::string> etatsVus;
        void erreur(const QString& message, int aide) override
        {
            etatsVus.push_back(etat());
            TutilisateurFactice::erreur(message, aide);
        }
    } temoin;
    temoin.etat = [this] { return Etat(); };

    const QString faux = Fichier("faux.tw3", "1 2\n");
    EXPECT_FALSE(Ouvre(QStringLiteral("Tavinexo (*.tw3 *.txml)"), faux));
    EXPECT_EQ(temoin.etatsVus, std::vector<std::string>{document});
    EXPECT_EQ(
        temoin.textesErreurs(),
        QStringList{"Tavinexo cannot open \"" + faux +
                    "\".\nIncorrect file format\nChoose a file of a kind that Tavinexo reads (the Open "
                    "dialog lists them), or export the data as a text table from the program that made the "
                    "file."});
    EXPECT_EQ(Etat(), document);
}

// Save as names the document in the caption; saving again over the file asks first, Enter
// answering No and leaving the file as it was; a place where no file can be written gets a box
// that names the file and what to do.
TEST_F(Imports, EnregistrerSousDemandeAvantDeRemplacerEtNommeLeFichier)
{
    ASSERT_TRUE(Ouvre(filtreTableur, Fichier("mesures.txt", "t\ty\n0\t1\n1\t2\n2\t5\n")));
    const QString document = dossier.filePath("chute.tw3");
    const QByteArray ecrit = EnregistreSous(document);
    ASSERT_FALSE(ecrit.isEmpty());
    EXPECT_EQ(cadre->Titre(), "Tavinexo [chute.tw3]");

    tabPages[1]->ValeurVar[IndexNom(QStringLiteral("y"))][0] = 42;
    modifDonnees = true;
    plateforme::MessagesFenetres boites;
    TinterfaceUtilisateur* installee = FixeInterfaceUtilisateur(&boites);
    QString question;
    bool nonParDefaut = false;
    QuandBoite([&](QMessageBox* boite) {
        question = boite->text();
        nonParDefaut = boite->defaultButton() == boite->button(QMessageBox::No);
        QTest::keyClick(boite, Qt::Key_Return);
    });
    EnregistreSous(document);
    FixeInterfaceUtilisateur(installee);
    EXPECT_EQ(question, document + " already exists. Do you want to replace it?");
    EXPECT_TRUE(nonParDefaut);
    EXPECT_EQ(Contenu(document), ecrit);
    EXPECT_TRUE(modifDonnees);

    // A file where the folder should be: nothing can be written under it.
    const QString impossible = Fichier("bouchon", "x") + "/chute.tw3";
    utilisateur.erreurs.clear();
    QuandModal<QFileDialog>([=](QFileDialog* d) {
        d->selectNameFilter(QStringLiteral("Tavinexo (*.tw3)"));
        NommeFichier(d, impossible);
        QMetaObject::invokeMethod(d, "accept");
    });
    Commande("FileSaveAsItem")->trigger();
    ASSERT_EQ(utilisateur.erreurs.size(), 1u);
    const QString boite = utilisateur.erreurs[0].texte;
    EXPECT_TRUE(boite.startsWith("Tavinexo cannot save \"" + impossible + "\".\n")) << qPrintable(boite);
    EXPECT_TRUE(boite.endsWith("\nSave the document in a folder where you may write, or under another name."))
        << qPrintable(boite);
    EXPECT_EQ(cadre->Titre(), "Tavinexo [chute.tw3]");
    EXPECT_TRUE(modifDonnees);
}

// A document typed at the keyboard and never saved, then a file the readers refuse: the save
// question answered No, the one box, and the typed document back, still to be saved. Saved, then
// opened from disk, it comes back from a refused file under its name, and saves the bytes it saved
// before.
TEST_F(Imports, UnFichierRefuseRendLeDocumentOuvert)
{
    TapeDocument({"t", "s", "", "0", "10"}, {"y", "m", "", "-1", "1"});
    ASSERT_NE(FValeurs, nullptr);
    auto* grille = FValeurs->findChild<QTableView*>("gridVariab");
    cadre->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(cadre.get()));
    QTRY_COMPARE(QApplication::focusWidget(), grille);
    for (const char* valeur : {"0", "0.25", "1", "-0.5", "2", "0.75"}) {
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(valeur));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    ASSERT_EQ(Lignes(), 3);
    EXPECT_DOUBLE_EQ(Valeur("y", 1), -0.5);
    ASSERT_TRUE(modifDonnees);
    ASSERT_TRUE(NomFichierData.isEmpty());

    QString question;
    QuandBoite([&question](QMessageBox* boite) {
        question = boite->text();
        boite->button(QMessageBox::No)->click();
    });
    EXPECT_FALSE(Ouvre(filtreTableur, Fichier("horizons.txt", listingSansTable)));
    EXPECT_EQ(question, "Save the data?");
    VerifieRefus("Incorrect file format", true);
    EXPECT_DOUBLE_EQ(Valeur("y", 2), 0.75);

    const QString document = dossier.filePath("chute.tw3");
    const QByteArray enregistre = EnregistreSous(document);
    ASSERT_FALSE(enregistre.isEmpty());
    ASSERT_TRUE(Ouvre(QStringLiteral("Tavinexo (*.tw3 *.txml)"), document));
    ASSERT_FALSE(modifDonnees);
    // The document as the user has it, its windows set up.
    QCoreApplication::processEvents();
    Commande("FileSaveItem")->trigger();
    const QByteArray ouvert = Contenu(document);
    EXPECT_FALSE(Ouvre(filtreTableur, dossier.filePath("horizons.txt")));
    VerifieRefus("Incorrect file format");
    Commande("FileSaveItem")->trigger();
    EXPECT_EQ(Contenu(document), ouvert);
}

// A table open, the quantities window in front, then files the acquisition windows refuse: a
// sound, a picture, a video. One box each, and the table back as it was, unmodified, its window
// in front. A long sound they take waits for its excerpt, on an empty document, without a box.
// A blank between two factors of a unit typed for a new document separates them: "m s-1" is a
// velocity, not the inverse of a millisecond.
TEST_F(Imports, UneUniteTapeeAvecUnBlancEntreSesFacteurs)
{
    TapeDocument({"t", "s", "", "0", "10"}, {"v", "m s-1", "", "-1", "1"});
    const TcodeGrandeur v = IndexNom(QStringLiteral("v"));
    ASSERT_NE(v, grandeurInconnue);
    const Tgrandeur& g = *tabGrandeurs[v];
    EXPECT_TRUE(g.Correct);
    EXPECT_EQ(g.nomUnite(), QStringLiteral("m\u22C5s\u207B\u00B9"));
    EXPECT_EQ(g.puissance, 0);
    EXPECT_EQ(g.Dimension[0], 1);
    EXPECT_EQ(g.Dimension[2], -1);
}

TEST_F(Imports, UneFenetreDAcquisitionQuiRefuseRendLeDocument)
{
    SystemeFactice systeme;
    CableOptique(*cadre);
    CableVideo(*cadre);
    ASSERT_TRUE(Ouvre(filtreTableur, Fichier("mesures.txt", "t\ty\n0\t1\n1\t2\n2\t5\n")));
    ASSERT_EQ(Lignes(), 3);
    Commande("GrandeursItem")->trigger();
    ASSERT_NE(FValeurs, nullptr);
    const auto devant = [this] {
        const QMdiSubWindow* active = cadre->ZoneClient()->activeSubWindow();
        return active ? active->widget() : nullptr;
    };
    ASSERT_EQ(devant(), FValeurs);
    ASSERT_FALSE(modifDonnees);

    const auto wav = [](int echantillons) {
        QByteArray b = "RIFF";
        const auto mot = [&b](quint32 v, int octets) {
            for (int i = 0; i < octets; ++i)
                b.append(char((v >> (8 * i)) & 0xFF));
        };
        mot(36 + 2 * echantillons, 4);
        b += "WAVEfmt ";
        for (const auto& [v, n] :
             {std::pair{16u, 4}, {1u, 2}, {1u, 2}, {8000u, 4}, {16000u, 4}, {2u, 2}, {16u, 2}})
            mot(v, n);
        b += "data";
        mot(2 * echantillons, 4);
        for (int i = 0; i < echantillons; ++i)
            mot(quint32(i * 7), 2);
        return b;
    };
    QByteArray rifx = wav(100);
    rifx.replace(0, 4, "RIFX");
    const struct {
        const char* nom;
        QByteArray contenu;
        const QString& filtre;
        const char* message;
    } refuses[] = {
        {"gros.wav", rifx, filtreAudio, "Big-endian .wav file (RIFX): not supported"},
        {"coupe.wav", wav(100).left(14), filtreAudio, "The .wav file is cut short before its format chunk"},
        {"photo.png", QByteArray("\x89PNG\r\n\x1a\nrien", 12), filtreVideo, "photo.png: "},
        {"film.avi", "RIFF\x10\0\0\0AVI rien", filtreVideo, "The video "},
    };
    for (const auto& cas : refuses) {
        SCOPED_TRACE(cas.nom);
        const QString fichier = Fichier(cas.nom, cas.contenu);
        EXPECT_FALSE(Ouvre(cas.filtre, fichier));
        const QStringList boites = utilisateur.textesErreurs() + utilisateur.messages;
        ASSERT_EQ(boites.size(), 1) << qPrintable(boites.join(u'\n'));
        // The box names the file, the window's reason with it.
        EXPECT_TRUE(boites.first().contains(cas.nom)) << qPrintable(boites.first());
        if (cas.message) {
            EXPECT_TRUE(boites.first().contains(QString::fromUtf8(cas.message)))
                << qPrintable(boites.first());
        }
        EXPECT_EQ(Etat(), avant);
        EXPECT_FALSE(modifDonnees);
        EXPECT_EQ(devant(), FValeurs);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }

    EXPECT_FALSE(Ouvre(filtreAudio, Fichier("long.wav", wav(50000))));
    EXPECT_TRUE(utilisateur.textesErreurs().isEmpty());
    EXPECT_TRUE(utilisateur.messages.isEmpty());
    EXPECT_EQ(NbrePages, 0);
    ASSERT_NE(WaveForm, nullptr);
    EXPECT_TRUE(WaveForm->isVisible());
    EXPECT_TRUE(WaveForm->findChild<QAbstractButton*>("TavinexoBtn")->isEnabled());
}

// A table open and saved, then files File > Add refuses: a native document cut short, a text
// with no table, a CSV whose rows hold no number, a VOTable that holds an error, a FITS file
// that is no spectrum, an XML document. One box each; the pages, their values and the modified
// flag as they were.
TEST_F(Imports, UneFusionRefuseeLaisseLeDocument)
{
    ASSERT_TRUE(Ouvre(filtreTableur, Fichier("mesures.txt", "t\ty\n0\t1\n1\t2\n2\t5\n")));
    ASSERT_FALSE(modifDonnees);
    const QString document = dossier.filePath("mesures.tw3");
    const QByteArray enregistre = EnregistreSous(document);
    ASSERT_FALSE(enregistre.isEmpty());
    ASSERT_FALSE(modifDonnees);
    // A one-axis spectrum of 1000 values of two bytes whose data stop at their middle.
    QByteArray spectreCoupe;
    for (const char* carte : {"SIMPLE  =                    T", "BITPIX  =                   16",
                              "NAXIS   =                    1", "NAXIS1  =                 1000", "END"})
        spectreCoupe += QByteArray(carte).leftJustified(80);
    spectreCoupe = spectreCoupe.leftJustified(2880) + QByteArray(1000, '\1');
    // The same document as the program writes it in XML.
    const QString xml = dossier.filePath("ecrit.txml");
    EcritDocumentXML(xml);
    const struct {
        const char* nom;
        QByteArray contenu;
        QString raison; // what the box says of the file, when the case is about it
    } refuses[] = {
        {"coupe.tw3", enregistre.left(enregistre.size() / 3), {}},
        {"horizons.txt", listingSansTable, {}},
        {"texte.csv", "a;b\nx;y\nz;w\n", {}},
        {"erreur.xml",
         "<?xml version=\"1.0\"?>\n<VOTABLE><RESOURCE><INFO name=\"QUERY_STATUS\" "
         "value=\"ERROR\"/></RESOURCE></VOTABLE>",
         {}},
        {"rien.fits", QByteArray(2880, ' '), {}},
        {"coupe.fits", spectreCoupe, texteFitsTronque},
        {"onde.h5", "\x89HDF\r\n\x1a\n", texteFusionImpossible},
        {"mesures.txml", Contenu(xml), texteFusionXml},
    };
    for (const auto& cas : refuses) {
        SCOPED_TRACE(cas.nom);
        const QString chemin = Fichier(cas.nom, cas.contenu);
        utilisateur.erreurs.clear();
        utilisateur.messages.clear();
        avant = Etat();
        QuandModal<QFileDialog>([=](QFileDialog* d) {
            NommeFichier(d, chemin);
            QMetaObject::invokeMethod(d, "accept");
        });
        Commande("FileAddItem")->trigger();
        const QStringList boites = utilisateur.textesErreurs() + utilisateur.messages;
        EXPECT_EQ(boites.size(), 1) << qPrintable(boites.join(u'\n'));
        if (!cas.raison.isEmpty()) {
            EXPECT_EQ(boites.value(0).toStdString(),
                      TexteMessageFichier(chemin, TactionFichier::fusion, cas.raison, true).toStdString());
        }
        EXPECT_EQ(Etat(), avant);
        EXPECT_FALSE(modifDonnees);
    }
    Commande("FileSaveItem")->trigger();
    EXPECT_EQ(Contenu(document), enregistre);
}

// File > Add of a whole table whose column is in units that do not convert to the document's:
// the box gives the units as the reason, and never sends the user to check the file.
TEST_F(Imports, UneFusionRefuseePourSesUnitesLeDit)
{
    ASSERT_TRUE(Ouvre(filtreTableur, Fichier("mesures.csv", "t;V1;V2\r\ns;V;V\r\n0;1;2\r\n1;3;4\r\n")));
    const QString chemin = Fichier("spectre.csv", "t;V1;V2\r\ns;nm;V\r\n0;500;1\r\n");
    utilisateur.erreurs.clear();
    utilisateur.messages.clear();
    QuandModal<QFileDialog>([=](QFileDialog* d) {
        NommeFichier(d, chemin);
        QMetaObject::invokeMethod(d, "accept");
    });
    Commande("FileAddItem")->trigger();
    const QStringList boites = utilisateur.textesErreurs() + utilisateur.messages;
    ASSERT_EQ(boites.size(), 1) << qPrintable(boites.join(u'\n'));
    EXPECT_TRUE(boites[0].contains(QStringLiteral("in nm, which does not convert to the unit of V1 (V)")))
        << qPrintable(boites[0]);
    EXPECT_TRUE(boites[0].contains(QStringLiteral("The units differ"))) << qPrintable(boites[0]);
    EXPECT_FALSE(boites[0].contains(QStringLiteral("Check that the file is whole"))) << qPrintable(boites[0]);
    EXPECT_EQ(NbrePages, 1);
}

// A merge the user stops in the merge dialog (Cancel, or Escape) leaves the document and its
// file as they were, and no box blames the file.
TEST_F(Imports, UneFusionAnnuleeDansLeDialogueNeDitRien)
{
    ASSERT_TRUE(Ouvre(filtreTableur, Fichier("autre.txt", "t\tz\n0\t7\n1\t8\n")));
    const QString autre = dossier.filePath("autre.tw3");
    ASSERT_FALSE(EnregistreSous(autre).isEmpty());
    ASSERT_TRUE(Ouvre(filtreTableur, Fichier("mesures.txt", "t\ty\n0\t1\n1\t2\n2\t5\n")));
    const QString document = dossier.filePath("mesures.tw3");
    const QByteArray enregistre = EnregistreSous(document);
    ASSERT_FALSE(enregistre.isEmpty());
    for (const bool parEchap : {false, true}) {
        SCOPED_TRACE(parEchap ? "Escape" : "Cancel");
        utilisateur.erreurs.clear();
        utilisateur.messages.clear();
        avant = Etat();
        bool demande = false;
        RepondFichier(autre);
        QuandModal<TFusionDlg>([&demande, parEchap](TFusionDlg* d) {
            demande = true;
            if (parEchap)
                QTest::keyClick(d, Qt::Key_Escape);
            else
                QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("HelpBtn")), Qt::LeftButton);
        });
        Commande("FileAddItem")->trigger();
        EXPECT_TRUE(demande);
        EXPECT_EQ(utilisateur.textesErreurs() + utilisateur.messages, QStringList());
        EXPECT_EQ(Etat(), avant);
        EXPECT_FALSE(modifDonnees);
    }
    Commande("FileSaveItem")->trigger();
    EXPECT_EQ(Contenu(document), enregistre);
}

// A variable the merged file brings and the user creates is missing from the pages that were
// there, which never measured it; the merged page keeps its values.
TEST_F(Imports, UneVariableCreeeALaFusionManqueAuxPagesQuiEtaientLa)
{
    ASSERT_TRUE(Ouvre(filtreTableur, Fichier("autre.txt", "t\tz\n0\t7\n1\t8\n")));
    const QString autre = dossier.filePath("autre.tw3");
    ASSERT_FALSE(EnregistreSous(autre).isEmpty());
    ASSERT_TRUE(Ouvre(filtreTableur, Fichier("mesures.txt", "t\ty\n0\t1\n1\t2\n2\t5\n")));
    RepondFichier(autre);
    QuandModal<TFusionDlg>([](TFusionDlg* d) {
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    });
    Commande("FileAddItem")->trigger();
    ASSERT_EQ(NbrePages, 2);
    const int z = IndexNom(QStringLiteral("z")), y = IndexNom(QStringLiteral("y"));
    ASSERT_NE(z, grandeurInconnue);
    const Tpage& avant = *tabPages[1];
    ASSERT_EQ(avant.nmes(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(std::isnan(avant.ValeurVar[z][static_cast<std::size_t>(i)]));
        EXPECT_DOUBLE_EQ(avant.ValeurVar[y][static_cast<std::size_t>(i)], i == 2 ? 5 : i + 1);
    }
    const Tpage& fusionnee = *tabPages[2];
    ASSERT_EQ(fusionnee.nmes(), 2);
    EXPECT_DOUBLE_EQ(fusionnee.ValeurVar[z][0], 7);
    EXPECT_DOUBLE_EQ(fusionnee.ValeurVar[z][1], 8);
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
    ASSERT_TRUE(Ouvre(QStringLiteral("VOTable IMCCE (*.xml)"), Fichier(QStringLiteral("table.xml"), table)));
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
