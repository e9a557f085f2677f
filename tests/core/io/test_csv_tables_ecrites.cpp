// Delimited tables as spreadsheets and acquisition programs write them: runs of unequal
// lengths side by side, comments and words between the rows, quoted fields over several lines,
// grouped thousands, more columns than a document holds. No row is lost without the user being
// told, in one message.
#include "csv_outils.h"

namespace {

TEST_F(ImportCSV, LesEssaisPlusCourtsLaissentLeursCellulesManquantes)
{
    // Three runs side by side, of 3, 5 and 4 rows; the spreadsheet ends with a line of separators.
    ASSERT_TRUE(Importe("Time Run 1 (s),Position Run 1 (m),Time Run 2 (s),Position Run 2 (m),"
                        "Time Run 3 (s),Position Run 3 (m)\r\n"
                        "0,1,0,10,0,100\r\n"
                        "1,2,1,11,1,101\r\n"
                        "2,3,2,12,2,102\r\n"
                        ",,3,13,3,103\r\n"
                        ",,4,14,,\r\n"
                        ",,,,,\r\n"));
    EXPECT_EQ(Noms(), (QStringList{"TimeRun1", "PositionRun1", "TimeRun2", "PositionRun2", "TimeRun3",
                                   "PositionRun3"}));
    EXPECT_TRUE(MemesValeurs(Valeurs("PositionRun1"), {1, 2, 3, manqueCSV, manqueCSV}));
    EXPECT_TRUE(MemesValeurs(Valeurs("PositionRun2"), {10, 11, 12, 13, 14}));
    EXPECT_TRUE(MemesValeurs(Valeurs("PositionRun3"), {100, 101, 102, 103, manqueCSV}));
    // Nothing was lost: the empty cells are the runs' ends.
    EXPECT_TRUE(utilisateur.messages.isEmpty()) << utilisateur.messages.join(u'|').toStdString();

    // A gap in the middle of a table keeps its row too, with its values.
    RazDocument();
    ASSERT_TRUE(Importe("t;a;b;c\r\n0;1;2;3\r\n1;;;4\r\n2;5;6;7\r\n"));
    EXPECT_TRUE(MemesValeurs(Valeurs("t"), {0, 1, 2}));
    EXPECT_TRUE(MemesValeurs(Valeurs("c"), {3, 4, 7}));
}

TEST_F(ImportCSV, CommentairesEtMotsDansLaTableSontSautesEtComptes)
{
    ASSERT_TRUE(Importe("t,x,y\n0,1,10\n# pause\n1,2,20\n#4,5,6\n2,3,30\nabc,42,42\n3,4,40\n"));
    EXPECT_TRUE(MemesValeurs(Valeurs("t"), {0, 1, 2, 3}));
    EXPECT_TRUE(MemesValeurs(Valeurs("y"), {10, 20, 30, 40}));
    EXPECT_EQ(
        utilisateur.messages,
        QStringList{"3 line(s) inside the table were skipped: comments, words, or rows missing most of their "
                    "values."});

    // A comment between the names and the units is neither units nor meanings.
    RazDocument();
    utilisateur.messages.clear();
    ASSERT_TRUE(Importe("t;x\r\n# capteur 2\r\ns;m\r\n0;1\r\n1;2\r\n"));
    EXPECT_EQ(Grandeur("t").nomUnite(), "s");
    EXPECT_EQ(Grandeur("x").nomUnite(), "m");
    EXPECT_TRUE(MemesValeurs(Valeurs("x"), {1, 2}));

    // Without names the table still ends at its first line of words.
    RazDocument();
    ASSERT_TRUE(Importe("0;1\r\n1;2\r\nFin;3\r\n2;3\r\n"));
    EXPECT_TRUE(MemesValeurs(Valeurs("t"), {0, 1}));
}

TEST_F(ImportCSV, UnChampEntreGuillemetsPeutTenirSurPlusieursLignes)
{
    ASSERT_TRUE(Importe("\"Temp\xC3\xA9rature\n(\xC2\xB0\x43)\",x,note\r\n"
                        "0,1,\"first line\r\nsecond line\"\r\n"
                        "1,2,\"ok\"\r\n"
                        "2,3,\"a \"\"quoted\"\"\r\nword\"\r\n"));
    EXPECT_EQ(Noms(), (QStringList{"Temperature", "x"}));
    EXPECT_EQ(Grandeur("Temperature").nomUnite(), QStringLiteral("\u00B0"
                                                                 "C"));
    EXPECT_TRUE(MemesValeurs(Valeurs("Temperature"), {0, 1, 2}));
    EXPECT_TRUE(MemesValeurs(Valeurs("x"), {1, 2, 3}));

    // A quote that nothing closes is read on its line alone, as before.
    RazDocument();
    ASSERT_TRUE(Importe("t,x\r\n0,\"1\r\n1,2\r\n2,3\r\n"));
    EXPECT_TRUE(MemesValeurs(Valeurs("t"), {0, 1, 2}));
    EXPECT_TRUE(MemesValeurs(Valeurs("x"), {1, 2, 3}));

    // A quote inside a title or a note opens no field: the title stays the page's comment.
    RazDocument();
    ASSERT_TRUE(Importe("Sample 5\" long\r\nt;x\r\n0;1\r\nnote: 3\" more\r\n1;2\r\n"));
    EXPECT_TRUE(MemesValeurs(Valeurs("x"), {1, 2}));
    EXPECT_EQ(tabPages[1]->CommentaireP, "Sample 5\" long");
}

TEST_F(ImportCSV, LesMilliersGroupesNeSontPasDesAngles)
{
    // Plain blanks, no-break spaces and narrow no-break spaces group the thousands; an angle's
    // minutes and seconds are below 60; anything else is unreadable, and counted.
    ASSERT_TRUE(Importe("n;x;angle\r\n"
                        "1;1 234,5;12 30\r\n"
                        "2;1\xC2\xA0"
                        "234,5;-12 30 36\r\n"
                        "3;-1\xE2\x80\xAF"
                        "234 567,25;10\xC2\xB0"
                        "30'\r\n"
                        "4;12 3456;12 75\r\n"
                        "5;2 500;1 2 3 4\r\n"
                        "6;3;48 51 24,5\r\n"));
    EXPECT_TRUE(MemesValeurs(Valeurs("x"), {1234.5, 1234.5, -1234567.25, manqueCSV, 2500, 3}));
    // The seconds keep their decimals.
    EXPECT_TRUE(MemesValeurs(Valeurs("angle"), {12.5, -12.51, 10.5, manqueCSV, manqueCSV, 48 + 51 / 60.0 + 24.5 / 3600}));
    EXPECT_EQ(utilisateur.messages,
              QStringList{"3 value(s) could not be read as numbers: they are left missing."});

    // In 8-bit text the no-break space is one byte.
    RazDocument();
    ASSERT_TRUE(Importe("n;x\r\n1;1\xA0"
                        "234,5\r\n2;2\r\n"));
    EXPECT_TRUE(MemesValeurs(Valeurs("x"), {1234.5, 2}));
}

TEST_F(ImportCSV, LesColonnesAuDelaDeLaCentiemeSontDites)
{
    QByteArray noms, ligne;
    for (int j = 0; j < 103; ++j) {
        noms += (j ? "," : "") + QByteArray("c") + QByteArray::number(j);
        ligne += (j ? "," : "") + QByteArray::number(j);
    }
    ASSERT_TRUE(Importe(noms + "\r\n" + ligne + "\r\n" + ligne + ",\r\n"));
    EXPECT_EQ(NbreGrandeurs, 100);
    EXPECT_TRUE(MemesValeurs(Valeurs("c99"), {99, 99}));
    EXPECT_EQ(utilisateur.messages,
              QStringList{"3 column(s) of the file were left out: a document holds at most 100 quantities."});

    // A table of exactly 100 columns, ending on a separator, loses none.
    RazDocument();
    utilisateur.messages.clear();
    noms = noms.left(noms.indexOf(",c100"));
    ligne = ligne.left(ligne.indexOf(",100"));
    ASSERT_TRUE(Importe(noms + ",\r\n" + ligne + ",\r\n"));
    EXPECT_EQ(NbreGrandeurs, 100);
    EXPECT_TRUE(utilisateur.messages.isEmpty()) << utilisateur.messages.join(u'|').toStdString();
}

TEST_F(ImportCSV, UnSeulMessageDitTousLesComptes)
{
    ASSERT_TRUE(Importe("t;x;y\r\n0;1;2\r\n# pause\r\n1;abc;3\r\n2;4\r\n3;;\r\n"));
    EXPECT_TRUE(MemesValeurs(Valeurs("t"), {0, 1, 2, 3}));
    EXPECT_TRUE(MemesValeurs(Valeurs("x"), {1, manqueCSV, 4, manqueCSV}));
    EXPECT_EQ(
        utilisateur.messages,
        QStringList{"1 line(s) inside the table were skipped: comments, words, or rows missing most of their "
                    "values.\n1 value(s) could not be read as numbers: they are left missing."});
}

} // namespace
