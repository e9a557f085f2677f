/*
 * Runs ImporteLoggerPro on small XML documents and checks what it leaves in the shared document:
 * pages, quantities, units, expression lines and error messages. The helpers build fragments as
 * bytes; ImportLogger::Importe wraps them in a root element, writes them to a file and imports it.
 * A test prepares quantities, a page or vue.memo before that call. A second import in the same
 * test meets the document left by the first and is merged into it, so the order of the calls
 * matters.
 */
#include "io/loggerpro.h"

#include "txml_outils.h"

#include "shell/valeurs_memo.h"

namespace {

// A column as the files describe it; a null name or unit leaves its element out.
QByteArray Col(int id, const char* court, const char* cellules, const char* unite = nullptr,
                   const char* nomLong = nullptr)
{
    // The texts go in as they are, without XML escaping, so callers must pass UTF-8 that is valid
    // inside an element.
    QByteArray c = "<DataColumn><ID>" + QByteArray::number(id) + "</ID>";
    if (nomLong)
        c += QByteArray("<DataObjectName>") + nomLong + "</DataObjectName>";
    if (court)
        c += QByteArray("<DataObjectShortName>") + court + "</DataObjectShortName>";
    if (unite)
        c += QByteArray("<ColumnUnits>") + unite + "</ColumnUnits>";
    // The cells element is written even for an empty text; that is how the tests describe a column
    // that has no values of its own.
    return c + "<ColumnCells>\n" + cellules + "\n</ColumnCells></DataColumn>";
}

QByteArray Jeu(const QByteArrayList& colonnes, const char* nom = "Run 1")
{
    // The fragments are joined with nothing between them and are not checked, which lets a test
    // slip a faulty column among good ones.
    return QByteArray("<DataSet><DataSetName>") + nom + "</DataSetName>" + colonnes.join() + "</DataSet>";
}

QByteArray Cte(const char* nom, const char* valeur, const char* unite, bool editable = true)
{
    // The four elements are siblings with no parent around them and the name comes last, so the
    // value, unit and editable flag of a constant precede its name in the file.
    return QByteArray("<MathConstantValue>") + valeur + "</MathConstantValue><MathConstantUnits>" + unite +
           "</MathConstantUnits><MathConstantEditable>" + (editable ? "1" : "0") +
           "</MathConstantEditable><MathConstantName>" + nom + "</MathConstantName>";
}

QByteArray Calcul(int sortie, const char* formule)
{
    // The formula is tied to its column by number alone: sortie must equal the id given to Col for
    // the column it computes.
    return QByteArray("<CalcColumnSource2><CalcEquation>") + formule + "</CalcEquation><CalcOutColumnID>" +
           QByteArray::number(sortie) + "</CalcOutColumnID></CalcColumnSource2>";
}

class ImportLogger : public DocumentXML {
protected:
    // Returns the importer's own answer, so a test can expect a refusal as well as a success.
    // Calls that use the default name overwrite the same file.
    bool Importe(const QByteArray& contenu, const QString& nom = QStringLiteral("mesures.cmbl"))
    {
        QFile f(chemin(nom));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Document>" + contenu + "</Document>");
        // Closing flushes the buffered text; without it the importer could read a file cut short.
        f.close();
        return ImporteLoggerPro(f.fileName());
    }
};

TEST_F(ImportLogger, UnJeuDeDonneesDevientUnePageEtSesColonnesDesVariables)
{
    // The input mixes the forms to be accepted: a name with spaces around it, a decimal comma in
    // "1,5", units spelled out, a column with no short name and one whose name is a quotient.
    ASSERT_TRUE(Importe(Jeu({Col(1, " t ", "0 0.1 0.2 0.3", "second", "Time"),
                             Col(2, "U", "1,5 2 2.5", "Volts", "Tension"),
                             Col(3, nullptr, "10 20 30 40", "m\xc2\xb2", "Aire. totale (m)"),
                             Col(4, "1/t", "1 2 3 4", "Hertz")})));
    EXPECT_EQ(erreurFichier, "Incorrect data in file"); // left as the reader found it, unused
    ASSERT_EQ(NbrePages, 1);
    EXPECT_EQ(tabPages[1]->CommentaireP, "Run 1");
    // The page has four rows although U has only three values; the row U lacks is filled with NaN.
    EXPECT_EQ(tabPages[1]->nmes(), 4);
    ASSERT_EQ(NbreGrandeurs, 4);
    // Units spelled out become symbols: "second" gives s, "Volts" V and "Hertz" Hz.
    EXPECT_EQ(Nomme("t")->nomUnite(), "s");
    EXPECT_EQ(Nomme("t")->fonct->expression, "Time");
    EXPECT_EQ(Nomme("U")->nomUnite(), "V");
    // Without a short name, the long one cleaned of what no name holds, its first point removed.
    ASSERT_NE(Nomme("Airetotalem"), nullptr);
    // The long name normally becomes the expression, as "Time" does for t. Here it already served
    // to make the name, so the expression stays empty.
    EXPECT_EQ(Nomme("Airetotalem")->fonct->expression, "");
    // A unit the program knows keeps its characters beyond ASCII.
    EXPECT_EQ(Nomme("Airetotalem")->nomUnite(), "m²");
    // A slash cannot stand in a name, so "1/t" becomes invt.
    EXPECT_EQ(Nomme("invt")->nomUnite(), "Hz");
    EXPECT_TRUE(MemesValeursXML(Colonne(1, "t"), {0, 0.1, 0.2, 0.3}));
    // A shorter column is missing past its own values.
    EXPECT_TRUE(MemesValeursXML(Colonne(1, "U"), {1.5, 2, 2.5, NaN}));
    EXPECT_EQ(modeAcquisition, acqFichier);
}

TEST_F(ImportLogger, LesColonnesSansNombresNeCreentRien)
{
    // With no number in either column the import fails before it creates a quantity or a page.
    EXPECT_FALSE(Importe(Jeu({Col(1, "t", ""), Col(2, "x", "")})));
    EXPECT_EQ(erreurFichier, "Incorrect data in file");
    EXPECT_EQ(NbreGrandeurs, 0);
    EXPECT_EQ(NbrePages, 0);
    // A "Z" among the first 16 characters marks a column without values.
    ASSERT_TRUE(Importe(Jeu({Col(1, "t", "1 2 3"), Col(2, "x", "Z Z Z 4 5 6")})));
    // x is dropped whole, although numbers follow its three Z; only t remains.
    EXPECT_EQ(NbreGrandeurs, 1);
}

// Calculated columns without values become expression lines; one whose values the file holds
// is read once, as those values.
TEST_F(ImportLogger, LesColonnesCalculeesDeviennentDesLignesDExpression)
{
    // A line already in the memo shows that the import adds its own lines after the existing ones.
    vue.memo = {"'mesures"};
    // Column 9 does not exist, and column 7 has values, so neither formula may give a line. In the
    // others, derivative becomes diff, the Latest: prefix and the quotes go, and the long name
    // "Position du mobile" is replaced by x.
    const QByteArray serveur = "<DataSourceServer>" +
                               Calcul(3, "derivative(\"x\", \"t\") + derivative(Latest:\"x\",\"t\")") +
                               Calcul(4, "\"Position du mobile\" * 2") + Calcul(9, "x") +
                               // A whole formula between quotes, as some files write it.
                               Calcul(5, "\"derivative(\"Position du mobile\",\"t\")\"") +
                               Calcul(6, "\"\"x\"*\"t\"\"") + Calcul(7, "\"x\"*3") + "</DataSourceServer>";
    ASSERT_TRUE(Importe(
        Jeu({Col(1, "t", "0 1 2"), Col(2, "x", "0 1 4", nullptr, "Position du mobile"), Col(3, "v", ""),
             Col(4, "y", ""), Col(5, "w", ""), Col(6, "z", ""), Col(7, "u", "0 3 12")}) +
        serveur));
    EXPECT_EQ(vue.memo, QStringList({"'mesures", "v=diff(x,t)+diff(x,t)", "y=x*2", "w=diff(x,t)", "z=x*t"}));
    // The values equal x*3, so they alone do not show where u came from; the absence of a u line
    // in the memo does.
    EXPECT_TRUE(MemesValeursXML(Colonne(1, "u"), {0, 3, 12}));
}

// Units and names as a French logger writes them, and calculated columns that name the columns
// by their long names: the expression lines the import writes compile.
TEST_F(ImportLogger, UnitesNomsAccentuesEtFormulesQuiCompilent)
{
    vue.memo.clear();
    const QByteArray serveur = "<DataSourceServer>" + Calcul(3, "derivative(\"Position\",\"Time\")") +
                               Calcul(6, "\"Temp\xc3\xa9rature\" + 273.15") +
                               Calcul(7, "\"R\xc3\xa9sistance\" * \"Conductivit\xc3\xa9\"") +
                               "</DataSourceServer>";
    // The C of °C is written \x43 because a hexadecimal escape takes in all the hexadecimal digits
    // that follow: a plain C after \xb0 would be read as part of it.
    ASSERT_TRUE(Importe(Jeu({Col(1, "t", "0 0.1 0.2 0.3", "s", "Time"),
                             Col(2, "x", "0 1 4 9", "m", "Position"), Col(3, "v", "", "m/s", "Velocity"),
                             Col(4, nullptr, "20 21 22 23", "\xc2\xb0\x43", "Temp\xc3\xa9rature"),
                             Col(5, nullptr, "1 2 3 4", "\xce\xa9", "R\xc3\xa9sistance"),
                             Col(6, "TK", "", "K", "Kelvin"), Col(7, "G", "", nullptr, "Produit"),
                             Col(8, "sigma", "5 5 5 5", "\xc2\xb5S/cm", "Conductivit\xc3\xa9")}) +
                        serveur));
    // Without a short name, the long one loses its accents to make the quantity's name. The check
    // is fatal because the pointers are used just below.
    for (const char* nom : {"Temperature", "Resistance", "sigma"})
        ASSERT_NE(Nomme(nom), nullptr) << nom;
    EXPECT_EQ(Nomme("Temperature")->nomUnite(), "\u00b0C");
    EXPECT_EQ(Nomme("Resistance")->nomUnite(), "\u03a9");
    EXPECT_EQ(Nomme("sigma")->nomUnite(), "\u00b5S/cm");
    EXPECT_EQ(Nomme("sigma")->fonct->expression, "Conductivit\u00e9");
    // Each long name in a formula gives way to the name of the quantity made from that column:
    // "Conductivité" becomes sigma, its short name, and "Résistance" becomes Resistance, its long
    // name without the accents.
    EXPECT_EQ(vue.memo, QStringList({"v=diff(x,t)", "TK=Temperature+273.15", "G=Resistance*sigma"}));
    QStringList lignes = vue.memo;
    const TresultatCompileMemo compile = CompileLignesMemo(lignes);
    EXPECT_TRUE(compile.ok) << qPrintable(compile.message);
    ASSERT_NE(Nomme("TK"), nullptr);
    // Row 2 is 22 + 273.15 = 295.15, and row 3 of G is 4 * 5 = 20, which shows that the names in
    // the lines reach the right columns.
    EXPECT_DOUBLE_EQ(Colonne(1, "TK")[2], 295.15);
    EXPECT_DOUBLE_EQ(Colonne(1, "G")[3], 20);

    // The same file merged: its accented columns find the quantities made from them.
    ASSERT_TRUE(Importe(Jeu({Col(1, "t", "0 1 2"), Col(2, "x", "0 1 2", "m", "Position"),
                             Col(4, nullptr, "30 31 32", "\xc2\xb0\x43", "Temp\xc3\xa9rature"),
                             Col(5, nullptr, "1 1 1", "\xce\xa9", "R\xc3\xa9sistance"),
                             Col(8, "sigma", "5 5 5", "\xc2\xb5S/cm", "Conductivit\xc3\xa9")})));
    // The five columns match the five measured quantities; v, TK and G are calculated and do not
    // count against the file.
    ASSERT_EQ(NbrePages, 2);
    EXPECT_TRUE(MemesValeursXML(Colonne(2, "Temperature"), {30, 31, 32}));
}

TEST_F(ImportLogger, SeulesTroisConstantesModifiablesSontPrises)
{
    // Six constants are offered. pi is refused and fixe is not editable, and neither uses up one
    // of the three places, which go to g, k and L; q comes too late.
    ASSERT_TRUE(Importe(Cte("pi", "3.14", "") + Cte("g", "9,81", "m/s2") +
                        Cte("fixe", "1", "", false) + Cte("k", "2", "N/m") + Cte("L", "0.5", "m") +
                        Cte("q", "7", "") + Jeu({Col(1, "t", "0 1 2")})));
    EXPECT_EQ(Nomme("pi"), nullptr);
    EXPECT_EQ(Nomme("fixe"), nullptr);
    EXPECT_EQ(Nomme("q"), nullptr);
    ASSERT_NE(Nomme("g"), nullptr);
    EXPECT_EQ(Nomme("g")->genreG, Constante);
    EXPECT_EQ(Nomme("g")->nomUnite(), "m/s²");
    // The decimal comma of "9,81" is read as a point. The value is held by the page, at the index
    // of the quantity.
    EXPECT_EQ(tabPages[1]->ValeurConst[Nomme("g")->indexG], 9.81);
    EXPECT_EQ(tabPages[1]->ValeurConst[Nomme("L")->indexG], 0.5);
}

TEST_F(ImportLogger, LesJeuxSemblablesDonnentUnePageChacun)
{
    // The first set fixes three columns. Run 3 has only two and gives no page, and Run 4 is
    // refused because its t has two rows, though its other columns have three.
    ASSERT_TRUE(Importe(Jeu({Col(1, "t", "0 1 2"), Col(2, "x", "5 6 7"), Col(3, "y", "1 1 1")}) +
                        Jeu({Col(1, "t", "0 1 2 3"), Col(2, "x", "8 9 10 11"), Col(3, "y", "2 2 2 2")},
                            "Run 2") +
                        Jeu({Col(1, "t", "0 1 2"), Col(2, "x", "0 0 0")}, "Run 3") +
                        // A page of two rows goes, and the rest of its data set with it.
                        Jeu({Col(1, "t", "0 1"), Col(2, "x", "1 2 3"), Col(3, "y", "3 3 3")},
                            "Run 4")));
    ASSERT_EQ(NbrePages, 2);
    EXPECT_EQ(tabPages[2]->CommentaireP, "Run 2");
    EXPECT_TRUE(MemesValeursXML(Colonne(2, "x"), {8, 9, 10, 11}));
    EXPECT_EQ(NbreGrandeurs, 3);
}

TEST_F(ImportLogger, UneFusionAssocieLesColonnesParLeurNom)
{
    // x is added before t while the file gives t first, so matching by position would swap the two
    // columns.
    Ajoute("x");
    Ajoute("t");
    Ajoute("v", Variable, g_fonction);
    Page(3);
    vue.memo = {"v=diff(x,t)"};
    ASSERT_TRUE(Importe(Jeu({Col(1, "t", "0 1 2 3"), Col(2, "x", "4 5 6 7")}) + "<DataSourceServer>" +
                        Calcul(2, "t*2") + "</DataSourceServer>"));
    ASSERT_EQ(NbrePages, 2);
    // v is calculated, so the file's two columns are compared with t and x only, and no quantity
    // is added.
    EXPECT_EQ(NbreGrandeurs, 3);
    EXPECT_TRUE(MemesValeursXML(Colonne(2, "x"), {4, 5, 6, 7}));
    EXPECT_TRUE(MemesValeursXML(Colonne(2, "t"), {0, 1, 2, 3}));
    // Column 2 has its own values, so its formula adds no line.
    EXPECT_EQ(vue.memo, QStringList({"v=diff(x,t)"}));
    // Another count of columns is no page of this document.
    EXPECT_FALSE(Importe(Jeu({Col(1, "t", "0 1 2 3")})));
    EXPECT_EQ(NbrePages, 2);
}

// Merged columns go into the document's quantities in their units; a unit that does not convert
// leaves the document as it was, and the user is told.
TEST_F(ImportLogger, UneFusionConvertitLesUnitesOuLaisseLeDocument)
{
    Ajoute("t").AffecteNomUnite(QStringLiteral("s"));
    Ajoute("x").AffecteNomUnite(QStringLiteral("m"));
    Page(3);
    // The values are scaled into the units of the document: 500 ms is stored as 0.5 s and 7 cm as
    // 0.07 m.
    ASSERT_TRUE(Importe(Jeu({Col(1, "t", "0 500 1000 1500", "ms"), Col(2, "x", "7 8 9 10", "cm")})));
    ASSERT_EQ(NbrePages, 2);
    EXPECT_TRUE(MemesValeursXML(Colonne(2, "t"), {0, 0.5, 1, 1.5}));
    EXPECT_TRUE(MemesValeursXML(Colonne(2, "x"), {0.07, 0.08, 0.09, 0.1}));

    // t would fit, but x in volts cannot become metres. One such column refuses the whole page, so
    // the count stays at 2.
    EXPECT_FALSE(Importe(Jeu({Col(1, "t", "0 1 2 3", "s"), Col(2, "x", "7 8 9 10", "V")})));
    EXPECT_EQ(NbrePages, 2);
    EXPECT_EQ(NbreGrandeurs, 2);
    EXPECT_EQ(utilisateur.textesErreurs(),
              QStringList{"The added x is in V, which does not convert to the unit of x (m): nothing is added."});
    // The user has already been told through utilisateur, so erreurFichier is left empty, unlike
    // the import without numbers, which sets it.
    EXPECT_EQ(erreurFichier, "");
}

TEST_F(ImportLogger, UnFichierIlliblePrevientEtLaisseLeDocument)
{
    Ajoute("t");
    Ajoute("x");
    Page(3);
    vue.memo = {"a=1"};
    // Both files begin with a good data set, so the fault is met after usable data has been read:
    // first a data set that is not closed, then a column whose ID is not a number, behind a
    // constant as well. Nothing read before the fault may remain.
    const QByteArray illisibles[] = {
        Jeu({Col(1, "t", "0 1 2 3"), Col(2, "x", "4 5 6 7")}) + "<DataSet>",
        Jeu({Col(1, "t", "0 1 2 3"), Col(2, "x", "4 5 6 7")}) + Cte("k", "2", "") +
            Jeu({Col(1, "t", "0 1 2 3"), "<DataColumn><ID>deux</ID></DataColumn>"}),
    };
    for (const QByteArray& contenu : illisibles) {
        // Cleared on each pass, so that exactly one message is expected from each file.
        utilisateur.erreurs.clear();
        EXPECT_FALSE(Importe(contenu));
        EXPECT_EQ(utilisateur.textesErreurs(), QStringList({"File read error"}));
        EXPECT_EQ(erreurFichier, "");
        EXPECT_EQ(NbrePages, 1);
        EXPECT_EQ(NbreGrandeurs, 2);
        // Still the three rows of the page made before the import, not the four of the file.
        EXPECT_EQ(tabPages[1]->nmes(), 3);
        EXPECT_EQ(vue.memo, QStringList({"a=1"}));
    }
}

TEST_F(ImportLogger, UnJeuDeTropDeColonnesGardeLesPremieres)
{
    QByteArrayList colonnes;
    // The name passed by constData() belongs to a temporary that lasts until the end of the
    // statement, which is enough because Col copies the text into its result.
    for (int i = 0; i < 105; ++i)
        colonnes << Col(i, QByteArray("c" + QByteArray::number(i)).constData(), "1 2 3");
    ASSERT_TRUE(Importe(Jeu(colonnes)));
    // The 105 columns exceed the limit. The surplus is dropped without failing the import, and
    // c99, the hundredth column, is still kept with its values.
    EXPECT_EQ(NbreGrandeurs, NbreMaxGrandeurs);
    EXPECT_TRUE(MemesValeursXML(Colonne(1, "c99"), {1, 2, 3}));
}

} // namespace
