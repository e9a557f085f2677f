/*
 * Checks the import of exports whose columns belong to several runs: a run that is kept becomes a
 * page, and matching columns of different runs become one quantity. Export builds such a text from
 * labels, titles and column lengths, Importe reads it, and the tests then look at names, pages,
 * comments and values. Labels with the word Run are recognised unaided; the tests with other
 * labels pass true as the third argument of Importe.
 */
#include "csv_outils.h"

namespace {

class ImportPasco : public ImportCSV {
protected:
    // Line 1 labels the runs of the columns, line 2 names them; column c has lignes[c] values.
    static QByteArray Export(const QStringList& essais, const QStringList& titres, const std::vector<int>& lignes)
    {
        QByteArray texte = essais.join(u';').toUtf8() + "\r\n" + titres.join(u';').toUtf8() + "\r\n";
        // The longest column sets the number of rows. lignes must not be empty and needs an entry
        // for each title, since it is read by column index below.
        const int n = *std::max_element(lignes.begin(), lignes.end());
        for (int i = 0; i < n; ++i) {
            QStringList champs;
            // Past its length a column still gives an empty field, so the columns after it keep
            // their place.
            for (int c = 0; c < titres.size(); ++c)
                champs << (i < lignes[static_cast<std::size_t>(c)] ? QString::number(Valeur(c, i)) : QString());
            texte += champs.join(u';').toUtf8() + "\r\n";
        }
        return texte;
    }
    // Columns start 10 apart and rise by 0.5 a row, so within 20 rows a value tells its column:
    // column 5, row 3 is 60 + 1.5 = 61.5.
    static double Valeur(int c, int i) { return (c + 1) * 10 + i * 0.5; }
};

const QString temps = QStringLiteral("Time (s)");
const QString position = QStringLiteral("Position (m)");
const QString vitesse = QStringLiteral("Velocity (m/s)");

TEST_F(ImportPasco, DeuxEssaisDeuxPagesEtSymbolesCourts)
{
    // Six times the run word in line 1: recognised without the caller saying so.
    ASSERT_TRUE(Importe(Export({"Run #1", "Run #1", "Run #1", "Run #1", "Run #2", "Run #2", "Run #2"},
                               {temps, position, vitesse, QStringLiteral("Force résultante (N)"), temps, position, vitesse},
                               {10, 10, 10, 10, 12, 12, 12})));
    // The force exists in run 1 alone and is kept here, unlike the lone force in the test with
    // four runs.
    EXPECT_EQ(Noms(), (QStringList{"t", "d", "v", "FR"}));
    // The symbol replaces the title, whose words live on in lower case as the expression, without
    // the unit.
    EXPECT_EQ(Grandeur("t").fonct->expression, "time");
    EXPECT_EQ(Grandeur("d").fonct->expression, "position");
    EXPECT_EQ(Grandeur("v").fonct->expression, "velocity");
    EXPECT_EQ(Grandeur("FR").fonct->expression, "force résultante");
    EXPECT_EQ(Grandeur("v").nomUnite(), "m/s");
    ASSERT_EQ(NbrePages, 2);
    EXPECT_EQ(tabPages[1]->CommentaireP, "Run #1");
    EXPECT_EQ(tabPages[2]->CommentaireP, "Run #2");
    EXPECT_EQ(tabPages[2]->nmes(), 12);
    // Run 1 takes columns 0 to 3, so the position of run 2 is column 5.
    EXPECT_EQ(Valeurs("d", 2)[3], Valeur(5, 3));
}

TEST_F(ImportPasco, UnEssaiCourtPartAvecSesGrandeursIsolees)
{
    // Run C has 5 rows against 10 and is dropped; the acceleration, found in C alone, goes with
    // it.
    ASSERT_TRUE(Importe(Export({"A", "A", "A", "B", "B", "B", "C", "C", "C", "C"},
                               {temps, position, vitesse, temps, position, vitesse, temps, position, vitesse,
                                QStringLiteral("Acceleration (m/s²)")},
                               {10, 10, 10, 10, 10, 10, 5, 5, 5, 5}),
                        true, true));
    EXPECT_EQ(Noms(), (QStringList{"t", "d", "v"}));
    ASSERT_EQ(NbrePages, 2);
    EXPECT_EQ(tabPages[2]->CommentaireP, "B");
}

TEST_F(ImportPasco, QuatreEssaisSansTempsPropreEtGrandeurDUneSeuleColonne)
{
    // Runs 2 to 4 have no time column: they take run 1's. F, in one column only, goes; t stays.
    const QString acceleration = QStringLiteral("Acceleration (m/s²)");
    // The labels cover 4 + 3 + 3 + 3 = 13 columns. The acceleration is missing from run 1 but
    // stays, as the three other runs have it.
    ASSERT_TRUE(Importe(Export({"1", "1", "1", "1", "2", "2", "2", "3", "3", "3", "4", "4", "4"},
                               {temps, position, vitesse, QStringLiteral("Force (N)"), position, vitesse, acceleration,
                                position, vitesse, acceleration, position, vitesse, acceleration},
                               std::vector<int>(13, 9)),
                        true, true));
    EXPECT_EQ(Noms(), (QStringList{"t", "d", "v", "a"}));
    ASSERT_EQ(NbrePages, 4);
    EXPECT_TRUE(MemesValeurs(Valeurs("t", 4), Valeurs("t", 1)));
}

TEST_F(ImportPasco, UneEtiquetteSurNeufColonnes)
{
    const QString label = QStringLiteral("Essai");
    // One label cannot separate the runs, so the return of the same three titles has to: nine
    // columns make three runs.
    ASSERT_TRUE(Importe(Export(QStringList(9, label),
                               {temps, position, vitesse, temps, position, vitesse, temps, position, vitesse},
                               std::vector<int>(9, 10)),
                        true, true));
    ASSERT_EQ(NbrePages, 3);
    EXPECT_EQ(tabPages[1]->CommentaireP, "Essai");
    // The label goes to the first page only; the next ones are told apart by a letter.
    EXPECT_EQ(tabPages[2]->CommentaireP, "C");
    EXPECT_EQ(tabPages[3]->CommentaireP, "D");
    // The velocity of the third run is the last column, 8, whose first value is 90.
    EXPECT_EQ(Valeurs("v", 3)[0], Valeur(8, 0));
}

TEST_F(ImportPasco, UnEssaiDeDeuxColonnesGardeLesLignesQuiLesRemplissent)
{
    ASSERT_TRUE(Importe(Export({"A", "A"}, {temps, position}, {10, 10}), true, true));
    EXPECT_EQ(tabPages[1]->nmes(), 10);

    // The commonest export: time and one sensor per run. A line where a run has one value of its
    // two is still no line of that run.
    RazDocument();
    ASSERT_TRUE(Importe("Run #1,Run #1,Run #2,Run #2,Run #3,Run #3\r\n"
                        "Time (s),Force (N),Time (s),Force (N),Time (s),Force (N)\r\n"
                        "0,1.5,0,2.5,0,3.5\r\n0.1,1.6,0.1,2.6,0.1,3.6\r\n0.2,1.7,0.2,2.7,0.2,3.7\r\n"
                        "0.3,1.8,0.3,2.8,0.3,3.8\r\n0.4,1.9,0.4,2.9,0.4,3.9\r\n0.5,2.0,0.5,3.0,0.5,4.0\r\n"
                        "0.6,2.1,0.6,3.1,0.6,4.1\r\n0.7,2.2,0.7,3.2,0.7,4.2\r\n0.8,,0.8,3.3,0.8,4.3\r\n"));
    EXPECT_EQ(Noms(), (QStringList{"t", "F"}));
    ASSERT_EQ(NbrePages, 3);
    // The row at 0.8 lacks the force of run 1, so page 1 has 8 rows, while the other runs keep
    // that row and have 9.
    EXPECT_EQ(tabPages[1]->nmes(), 8);
    EXPECT_EQ(tabPages[3]->nmes(), 9);
    EXPECT_TRUE(MemesValeurs(Valeurs("F", 2), {2.5, 2.6, 2.7, 2.8, 2.9, 3.0, 3.1, 3.2, 3.3}));
}

} // namespace

namespace {

TEST_F(ImportPasco, AjouteeAuDocumentSesEssaisDeviennentDesPagesDePlus)
{
    // B has 4 rows against the 10 of A and is left out of both imports, so each brings a single
    // page.
    const QByteArray texte = Export({"A", "A", "A", "B", "B", "B"}, {temps, position, vitesse, temps, position, vitesse},
                                    {10, 10, 10, 4, 4, 4});
    ASSERT_TRUE(Importe(texte, true, true));
    ASSERT_EQ(NbrePages, 1);
    ASSERT_TRUE(Importe(texte, false, true));
    EXPECT_EQ(Noms(), (QStringList{"t", "d", "v"}));
    ASSERT_EQ(NbrePages, 2);
    EXPECT_EQ(tabPages[2]->CommentaireP, "A");
    // The page just added becomes the current one.
    EXPECT_EQ(pageCourante, 2);

    // Added in other units, the values go into the quantities' units (column 1, 20 + 0.5 i, in
    // cm); a unit that does not convert leaves the document as it was, and the user is told.
    ASSERT_TRUE(Importe(Export({"C", "C", "C"}, {temps, QStringLiteral("Position (cm)"), vitesse}, {10, 10, 10}),
                        false, true));
    ASSERT_EQ(NbrePages, 3);
    EXPECT_TRUE(MemesValeurs(Valeurs("d", 3), {0.2, 0.205, 0.21, 0.215, 0.22, 0.225, 0.23, 0.235, 0.24, 0.245}));
    // Emptied so that the comparison below sees the message of the next import alone.
    utilisateur.erreurs.clear();
    // The time and velocity columns would fit, but one unit that does not convert refuses the
    // whole file, so no page is added.
    EXPECT_FALSE(Importe(Export({"D", "D", "D"}, {temps, QStringLiteral("Position (s)"), vitesse}, {10, 10, 10}),
                         false, true));
    EXPECT_EQ(NbrePages, 3);
    EXPECT_EQ(utilisateur.textesErreurs(),
              QStringList{"The added d is in s, which does not convert to the unit of d (m): nothing is added."});
}

} // namespace

namespace {

TEST_F(ImportPasco, AuDelaDeSeizeEssaisLesSuivantsSontLaissesEtLUtilisateurLeSait)
{
    QStringList essais, titres;
    for (int k = 1; k <= 17; ++k) {
        // The letter follows k: run 1 is aaa, run 16 is ppp and run 17 is qqq.
        essais << QString(3, QChar(u'a' + k - 1));
        titres << temps << position << vitesse;
    }
    QStringList ligne1;
    // Each label stands over the three columns of its run, which makes 17 * 3 = 51 columns, the
    // number of lengths passed below.
    for (const QString& e : essais)
        ligne1 << e << e << e;
    ASSERT_TRUE(Importe(Export(ligne1, titres, std::vector<int>(51, 10)), true, true));
    // Too many runs is no failure: the import succeeds with the first 16, and the user gets a
    // message rather than an error.
    EXPECT_EQ(NbrePages, 16);
    EXPECT_EQ(tabPages[16]->CommentaireP, "ppp");
    EXPECT_EQ(utilisateur.messages, QStringList{"Only the first 16 runs of the file are read"});
}

} // namespace
