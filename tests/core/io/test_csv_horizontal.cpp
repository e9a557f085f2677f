/*
 * Tests the import of tables laid on their side, where each line holds a quantity's name followed
 * by its values. Each test writes a small table, imports it into the emptied document and compares
 * the names, units and values found there. RazDocument separates imports within a test, so that
 * the second starts without the quantities of the first.
 */
#include "csv_outils.h"

namespace {

class ImportHorizontal : public ImportCSV {
protected:
    // Calls the horizontal importer directly, without the comparison by pieces that Importe makes
    // for ordinary tables.
    bool ImporteLignes(const QByteArray& contenu)
    {
        const QString chemin = Ecrit(contenu);
        return ImporteCSVhorizontal(chemin);
    }
};

TEST_F(ImportHorizontal, UneVariableParLigne)
{
    // The title line has no values and gives no quantity. A name starting with a digit gets a V in
    // front, and the second x takes its index, 3, as a suffix.
    ASSERT_TRUE(ImporteLignes("Mesures du jour\r\nx (m);1;2;3\r\ny (s);4,5;5\r\n2b;7;;9\r\nx;0;0;0\r\n"));
    EXPECT_EQ(Noms(), (QStringList{"x", "y", "V2b", "x3"}));
    EXPECT_EQ(Grandeur("x").nomUnite(), "m");
    EXPECT_EQ(Grandeur("y").nomUnite(), "s");
    EXPECT_EQ(Grandeur("y").fonct->expression, "y (s)");
    EXPECT_EQ(tabPages[pageCourante]->nmes(), 3);
    EXPECT_TRUE(MemesValeurs(Valeurs("y"), {4.5, 5, manqueCSV}));
    EXPECT_TRUE(MemesValeurs(Valeurs("V2b"), {7, manqueCSV, 9}));

    // Values quoted because their decimal comma is the separator.
    RazDocument();
    ASSERT_TRUE(ImporteLignes("x (m),\"1,5\",\"-2,25\",3\r\ny,\"4\",5,\"6,5\"\r\n"));
    EXPECT_EQ(Noms(), (QStringList{"x", "y"}));
    EXPECT_TRUE(MemesValeurs(Valeurs("x"), {1.5, -2.25, 3}));
    EXPECT_TRUE(MemesValeurs(Valeurs("y"), {4, 5, 6.5}));
}

TEST_F(ImportHorizontal, TabulationsEtLignesDeCentCinquanteChamps)
{
    QByteArray ligne = "a";
    for (int i = 1; i < 150; ++i)
        ligne += '\t' + QByteArray::number(i);
    ASSERT_TRUE(ImporteLignes(ligne + "\r\nb\t1\t2\r\n"));
    // The line holds 149 values after its name, but only the first 99 are kept.
    EXPECT_EQ(tabPages[pageCourante]->nmes(), 99);
    EXPECT_EQ(Valeurs("a").back(), 99);
    const std::vector<double> b = Valeurs("b");
    EXPECT_TRUE(MemesValeurs({b[0], b[1], b[2]}, {1, 2, manqueCSV}));

    // Tabs with decimal commas, as a spreadsheet copies them: the commas are in the numbers.
    RazDocument();
    ASSERT_TRUE(ImporteLignes("U (V)\t1,5\t-2,25\t3\r\nI (mA)\t0,125\t4\r\n"));
    EXPECT_EQ(Noms(), (QStringList{"U", "I"}));
    EXPECT_EQ(Grandeur("I").nomUnite(), "mA");
    EXPECT_TRUE(MemesValeurs(Valeurs("U"), {1.5, -2.25, 3}));
    EXPECT_TRUE(MemesValeurs(Valeurs("I"), {0.125, 4, manqueCSV}));
}

TEST_F(ImportHorizontal, SansValeurRienNEstLu)
{
    EXPECT_FALSE(ImporteLignes("x;\r\n"));
    // The fixture clears erreurFichier before each test, so this text comes from the import above.
    EXPECT_EQ(erreurFichier, "Incorrect data in file");
}

} // namespace
