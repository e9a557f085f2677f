// Tables as spreadsheets and acquisition programs write them, opened as the user opens them:
// File > Open, the name typed in the dialog. Every row reaches the document, every number is read
// as written, and what could not be read is told in one message.
#include "cadre_echange.h"

#include "reglages/options.h"

#include <QFileDialog>

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double manque = std::numeric_limits<double>::quiet_NaN();

class TablesOuvertes : public CadreEchange {
protected:
    void SetUp() override
    {
        CadreEchange::SetUp();
        modifConfig = true; // the settings stay those of the test
        // The commands that the exchange form serves, as the program's start leaves them.
        cadre->UpdateMenuItems();
    }
    void TearDown() override
    {
        CadreEchange::TearDown();
        modifConfig = false;
        NomFichierData.clear();
    }

    // Writes the file, then File > Open with its name typed in the dialog; true when it became
    // the document.
    bool Ouvre(const QString& nom, const QByteArray& contenu,
               const char* filtre = "Text or CSV table (*.txt *.csv)")
    {
        const QString chemin = dossier.filePath(nom);
        QFile f(chemin);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenu);
        f.close();
        const QString choix = QString::fromUtf8(filtre);
        QuandModal<QFileDialog>([chemin, choix](QFileDialog* d) {
            d->selectNameFilter(choix);
            NommeFichier(d, chemin);
            QMetaObject::invokeMethod(d, "accept");
        });
        Commande("FileOpenItem")->trigger();
        return NomFichierData == chemin;
    }
    // The boxes of an open of the file `nom`, which each name it.
    QStringList Boites(const QString& nom, const QStringList& textes, bool refus = false) const
    {
        QStringList boites;
        for (const QString& t : textes)
            boites << TexteMessageFichier(dossier.filePath(nom), TactionFichier::ouverture, t, refus);
        return boites;
    }

    // The values of a quantity on a page, missing ones NaN.
    static std::vector<double> Valeurs(const char* nom, int page = 1)
    {
        const int g = IndexNom(QString::fromUtf8(nom));
        EXPECT_NE(g, grandeurInconnue) << nom;
        if (g == grandeurInconnue || page > NbrePages)
            return {};
        const Tpage& p = *tabPages[page];
        return std::vector<double>(p.ValeurVar[g].begin(), p.ValeurVar[g].begin() + p.nmes());
    }
    static ::testing::AssertionResult Memes(const std::vector<double>& obtenues, const std::vector<double>& attendues)
    {
        if (obtenues.size() != attendues.size())
            return ::testing::AssertionFailure() << obtenues.size() << " values instead of " << attendues.size();
        for (std::size_t i = 0; i < obtenues.size(); ++i)
            if (std::isnan(attendues[i]) ? !std::isnan(obtenues[i]) : std::fabs(obtenues[i] - attendues[i]) > 1E-9)
                return ::testing::AssertionFailure() << "row " << i << ": " << obtenues[i] << " instead of "
                                                     << attendues[i];
        return ::testing::AssertionSuccess();
    }
};

TEST_F(TablesOuvertes, LesTablesDelimiteesGardentChaqueLigneEtDisentCeQuiEstLaisse)
{
    struct Cas {
        const char* quoi;
        QByteArray contenu;
        const char* grandeur;
        std::vector<double> valeurs;
        QStringList messages;
    };
    const QString laissees = QStringLiteral("%1 line(s) inside the table were skipped: comments, words, or rows "
                                            "missing most of their values.");
    QByteArray cent3, ligne103;
    for (int j = 0; j < 103; ++j) {
        cent3 += (j ? ";" : "") + QByteArray("c") + QByteArray::number(j);
        ligne103 += (j ? ";" : "") + QByteArray::number(j);
    }
    const Cas cas[] = {
        {"runs of unequal lengths",
         "Time Run 1 (s),Force Run 1 (N),Time Run 2 (s),Force Run 2 (N)\r\n0,1,0,10\r\n1,2,1,11\r\n,,2,12\r\n,,3,13\r\n",
         "ForceRun2",
         {10, 11, 12, 13},
         {}},
        {"comments and words between rows", "t,x\n0,1\n# pause\n1,2\n#4,5,6\n2,3\nabc,42,42\n3,4\n", "x", {1, 2, 3, 4},
         {laissees.arg(3)}},
        {"a quoted field over two lines", "t,x,note\r\n0,1,\"first\r\nsecond\"\r\n1,2,\"ok\"\r\n", "x", {1, 2},
         {"Column(s) of which no value could be read as a number were left out: column 3 \"note\"."}},
        {"grouped thousands", "n;x\r\n1;1 234,5\r\n2;1\xC2\xA0" "234,5\r\n3;1\xE2\x80\xAF" "234,5\r\n4;12 3456\r\n", "x",
         {1234.5, 1234.5, 1234.5, manque},
         {"1 value(s) could not be read as numbers: they are left missing."}},
        {"103 columns", cent3 + "\r\n" + ligne103 + "\r\n", "c99", {99},
         {"3 column(s) of the file were left out: a document holds at most 100 quantities."}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        utilisateur.messages.clear();
        ASSERT_TRUE(Ouvre(QStringLiteral("table.csv"), c.contenu)) << utilisateur.textesErreurs().join(u'|').toStdString();
        EXPECT_TRUE(Memes(Valeurs(c.grandeur), c.valeurs));
        EXPECT_EQ(utilisateur.messages, Boites("table.csv", c.messages));
    }
}

TEST_F(TablesOuvertes, UnExportDeDeuxColonnesParEssaiDonneUnePageParEssai)
{
    ASSERT_TRUE(Ouvre(QStringLiteral("capteur.csv"),
                      "Run #1,Run #1,Run #2,Run #2,Run #3,Run #3\r\n"
                      "Time (s),Force (N),Time (s),Force (N),Time (s),Force (N)\r\n"
                      "0,1.5,0,2.5,0,3.5\r\n0.1,1.6,0.1,2.6,0.1,3.6\r\n0.2,1.7,0.2,2.7,0.2,3.7\r\n"
                      "0.3,1.8,0.3,2.8,0.3,3.8\r\n0.4,1.9,0.4,2.9,0.4,3.9\r\n0.5,2.0,0.5,3.0,0.5,4.0\r\n"
                      "0.6,2.1,0.6,3.1,0.6,4.1\r\n0.7,2.2,0.7,3.2,0.7,4.2\r\n",
                      "Pasco Capstone (*.csv *.txt)"))
        << utilisateur.textesErreurs().join(u'|').toStdString();
    ASSERT_EQ(NbrePages, 3);
    EXPECT_TRUE(Memes(Valeurs("F", 3), {3.5, 3.6, 3.7, 3.8, 3.9, 4.0, 4.1, 4.2}));
    EXPECT_EQ(tabPages[2]->CommentaireP, "Run #2");
}

TEST_F(TablesOuvertes, UnZeroMesureDUnExportParEssaiEstUneValeur)
{
    // A cart at rest at the origin for six rows of ten, in both runs; in the second the velocity
    // is 0 as well while it rests. Every quantity and both runs are kept, the zeros as values.
    QByteArray contenu = "Run #1,Run #1,Run #1,Run #2,Run #2,Run #2\r\n"
                         "Time (s),Position (m),Velocity (m/s),Time (s),Position (m),Velocity (m/s)\r\n";
    std::vector<double> t, d, v1, v2;
    for (int i = 0; i < 10; ++i) {
        t.push_back(0.1 * i);
        d.push_back(i < 6 ? 0 : i);
        v1.push_back(0.5 + i);
        v2.push_back(i < 6 ? 0 : 10);
        contenu += QStringLiteral("%1,%2,%3,%1,%2,%4\r\n")
                       .arg(t.back())
                       .arg(d.back())
                       .arg(v1.back())
                       .arg(v2.back())
                       .toUtf8();
    }
    ASSERT_TRUE(Ouvre(QStringLiteral("chariot.csv"), contenu, "Pasco Capstone (*.csv *.txt)"))
        << utilisateur.textesErreurs().join(u'|').toStdString();
    EXPECT_EQ(NbreGrandeurs, 3);
    ASSERT_EQ(NbrePages, 2);
    for (int page = 1; page <= 2; ++page) {
        SCOPED_TRACE(page);
        EXPECT_TRUE(Memes(Valeurs("t", page), t));
        EXPECT_TRUE(Memes(Valeurs("d", page), d));
        EXPECT_TRUE(Memes(Valeurs("v", page), page == 1 ? v1 : v2));
    }
}

TEST_F(TablesOuvertes, LesTablesDeTexteDonnentUneGrandeurParColonneEtToutesLeursLignes)
{
    // Whole numbers between commas, in a ".txt" and a ".dat".
    for (const char* nom : {"mesures.txt", "mesures.dat"}) {
        SCOPED_TRACE(nom);
        ASSERT_TRUE(Ouvre(QString::fromUtf8(nom), "t,x,y\r\n0,1,10\r\n1,2,20\r\n2,3,30\r\n"))
            << utilisateur.textesErreurs().join(u'|').toStdString();
        EXPECT_TRUE(Memes(Valeurs("y"), {10, 20, 30}));
    }

    // A row with a word right after the names is a row.
    utilisateur.messages.clear();
    ASSERT_TRUE(Ouvre(QStringLiteral("releve.txt"), "t\tx\ty\r\n0\t1\tn/a\r\n1\t2\t3\r\n"));
    EXPECT_TRUE(Memes(Valeurs("x"), {1, 2}));
    EXPECT_TRUE(tabGrandeurs[IndexNom(QStringLiteral("x"))]->nomUnite().isEmpty());
    EXPECT_EQ(utilisateur.messages,
              Boites("releve.txt", {"1 value(s) could not be read as numbers: they are left missing."}));

    // One quantity a column, its name made from what the header says.
    ASSERT_TRUE(Ouvre(QStringLiteral("flux.txt"), "time heat_flux\r\n0 1.5\r\n1 2.5\r\n2 3.5\r\n"));
    EXPECT_EQ(NbreGrandeurs, 2);
    EXPECT_TRUE(Memes(Valeurs("heatflux"), {1.5, 2.5, 3.5}));

    // Units after a slash: every column keeps its quantity, its unit and its values.
    ASSERT_TRUE(Ouvre(QStringLiteral("chute.dat"), "t/s x/m v/(m/s)\r\n0 1.5 0\r\n1 2.5 -9.8\r\n2 3.5 -19.6\r\n"));
    ASSERT_EQ(NbreGrandeurs, 3);
    EXPECT_EQ(tabGrandeurs[IndexNom(QStringLiteral("x"))]->nomUnite(), QStringLiteral("m"));
    EXPECT_EQ(tabGrandeurs[IndexNom(QStringLiteral("v"))]->nomUnite(), QStringLiteral("m/s"));
    EXPECT_TRUE(Memes(Valeurs("t"), {0, 1, 2}));
    EXPECT_TRUE(Memes(Valeurs("x"), {1.5, 2.5, 3.5}));
    EXPECT_TRUE(Memes(Valeurs("v"), {0, -9.8, -19.6}));
    ASSERT_TRUE(Ouvre(QStringLiteral("flux.txt"), "time heat_flux\r\n0 1.5\r\n1 2.5\r\n2 3.5\r\n"));

    // Names and no row: no table, refused with one message, and the document open stays.
    utilisateur.erreurs.clear();
    EXPECT_FALSE(Ouvre(QStringLiteral("entete.txt"), "t\tx\r\ns\tm\r\n"));
    EXPECT_EQ(utilisateur.textesErreurs(), Boites("entete.txt", {"Incorrect file format"}, true));
    EXPECT_EQ(NbrePages, 1);
    EXPECT_TRUE(Memes(Valeurs("heatflux"), {1.5, 2.5, 3.5}));
    EXPECT_EQ(QFileInfo(NomFichierData).fileName(), QStringLiteral("flux.txt"));
}

TEST_F(TablesOuvertes, UnTableauCopieAvecUneColonneDeMotsDonneSesLignes)
{
    QApplication::clipboard()->setText(
        QStringLiteral("Sample\tm\tnote\n\tg\t\nA\t1,25\tgood\nB\t2.5\tbad\n"));
    Commande("FileNewClipItem")->trigger();
    ASSERT_EQ(NbrePages, 1);
    EXPECT_EQ(NbreGrandeurs, 1);
    EXPECT_TRUE(Memes(Valeurs("m"), {1.25, 2.5}));
    EXPECT_EQ(tabGrandeurs[0]->nomUnite(), "g");
}

} // namespace
