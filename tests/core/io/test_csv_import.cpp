#include "csv_outils.h"

#include "util/enumerations.h"
#include "util/erreurs.h"

#include <QDate>
#include <QDateTime>

#include <bit>
#include <cstdint>
#include <iterator>
#include <random>

namespace {

double Jours(int annee, int mois, int jour, int h = 0, int m = 0, int s = 0)
{
    return QDate(1899, 12, 30).daysTo(QDate(annee, mois, jour)) + (h * 3600.0 + m * 60 + s) / 86400;
}

TEST_F(ImportCSV, NomsUnitesEtSensDesLignesDEnteteOuEntreParentheses)
{
    ASSERT_TRUE(Importe("t;x;y\r\ns;m;m\r\ntemps;position;hauteur\r\n0;1,5;2\r\n1;2,5;3\r\n"));
    EXPECT_EQ(Noms(), (QStringList{"t", "x", "y"}));
    EXPECT_EQ(Grandeur("x").nomUnite(), "m");
    EXPECT_EQ(Grandeur("t").nomUnite(), "s");
    EXPECT_EQ(Grandeur("y").fonct->expression, "hauteur");
    EXPECT_TRUE(MemesValeurs(Valeurs("x"), {1.5, 2.5}));
    EXPECT_EQ(NbrePages, 1);

    RazDocument();
    // Units in the names: the next line is already data, not a units line.
    ASSERT_TRUE(Importe("t (s);U en V;E (\u00C2\u00B0C)\r\n0;1;20\r\n1;2;21\r\n"));
    EXPECT_EQ(Noms(), (QStringList{"t", "U", "E"}));
    EXPECT_EQ(Grandeur("U").nomUnite(), "V");
    EXPECT_EQ(Grandeur("t").fonct->expression, "t (s)");
    EXPECT_EQ(Grandeur("E").nomUnite(), QStringLiteral("\u00B0C"));
    EXPECT_TRUE(MemesValeurs(Valeurs("t"), {0, 1}));

    RazDocument();
    // A unit word longer than four letters, and the minute in parentheses.
    ASSERT_TRUE(Importe("temps en Second;T (min);U en mV mesuree\r\n0;1;20\r\n1;2;21\r\n"));
    EXPECT_EQ(Noms(), (QStringList{"temps", "T", "U"}));
    EXPECT_EQ(Grandeur("temps").nomUnite(), "s");
    EXPECT_EQ(Grandeur("T").nomUnite(), "min");
    EXPECT_EQ(Grandeur("U").nomUnite(), "mV");
    EXPECT_TRUE(MemesValeurs(Valeurs("T"), {1, 2}));

    RazDocument();
    // The unit in brackets, not taken into the name.
    ASSERT_TRUE(Importe("x [m];v [m/s]\r\n1;2\r\n3;4\r\n"));
    EXPECT_EQ(Noms(), (QStringList{"x", "v"}));
    EXPECT_EQ(Grandeur("v").nomUnite(), "m/s");
    EXPECT_EQ(Grandeur("x").fonct->expression, "x [m]");
    EXPECT_TRUE(MemesValeurs(Valeurs("v"), {2, 4}));
}

// Every way a table may be laid out: separators, decimal separators, line breaks, encodings.
TEST_F(ImportCSV, SeparateursFinsDeLigneEtCodages)
{
    struct Cas {
        const char* quoi;
        QByteArray contenu;
        QStringList noms;
        std::vector<double> derniere;
    };
    const Cas cas[] = {
        {"semicolon, decimal commas", "a;b\r\n1,5;2\r\n3;4,25\r\n", {"a", "b"}, {2, 4.25}},
        {"comma, points", "a,b\r\n1.5,2\r\n3,4.25\r\n", {"a", "b"}, {2, 4.25}},
        {"tabs", "a\tb\r\n1.5\t2\r\n3\t4.25\r\n", {"a", "b"}, {2, 4.25}},
        {"tabs, decimal commas, no names", "1,5\t2\r\n3\t4,25\r\n", {"t", "V2"}, {2, 4.25}},
        {"tabs, decimal commas", "a\tb, c\r\n1,5\t2\r\n3\t4,25\r\n", {"a", "bc"}, {2, 4.25}},
        {"LF only", "a;b\n1;2\n3;4,25\n", {"a", "b"}, {2, 4.25}},
        {"CR only", "a;b\r1;2\r3;4,25\r", {"a", "b"}, {2, 4.25}},
        {"quoted numbers", "\"a\",\"b\"\r\n\"1,5\",\"2\"\r\n\"3\",\"4,25\"\r\n", {"a", "b"}, {2, 4.25}},
        {"UTF-8 with a signature",
         "\xEF\xBB\xBFTemps;Vitesse\r\n1;2\r\n3;4,25\r\n",
         {"Temps", "Vitesse"},
         {2, 4.25}},
        {"8-bit accents", "Dur\xE9\x65;b\r\n1;2\r\n3;4,25\r\n", {"Duree", "b"}, {2, 4.25}},
        {"UTF-8 accents",
         "Dur\xC3\xA9\x65;\xC3\xA9tat (m\xC2\xB2)\r\n1;2\r\n3;4,25\r\n",
         {"Duree", "etat"},
         {2, 4.25}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        RazDocument();
        ASSERT_TRUE(Importe(c.contenu));
        EXPECT_EQ(Noms(), c.noms);
        EXPECT_TRUE(MemesValeurs(Valeurs(c.noms[1]), c.derniere));
    }
    // The last case: "m²" without a stray character.
    EXPECT_EQ(Grandeur("etat").nomUnite(), QStringLiteral("m\u00B2"));
}

TEST_F(ImportCSV, CellulesManquantesEtMotsSousLaTable)
{
    // A missing middle field and a stray word leave a missing value; a word in the first field
    // of a narrow table is no row of it: the line is skipped and the rows after it are read.
    // Column 0 stays.
    ASSERT_TRUE(Importe("t;x;y\r\n0;1;2\r\n1;;3\r\n2;n/a;4\r\nFin;5;6\r\n7;8;9\r\n"));
    EXPECT_EQ(Noms(), (QStringList{"t", "x", "y"}));
    EXPECT_TRUE(MemesValeurs(Valeurs("t"), {0, 1, 2, 7}));
    EXPECT_TRUE(MemesValeurs(Valeurs("x"), {1, manqueCSV, manqueCSV, 8}));

    RazDocument();
    // In a wide table such a line is a row without its first value.
    ASSERT_TRUE(Importe("a;b;c;d;e\r\n1;2;3;4;5\r\nmoyenne;3;4;5;6\r\n"));
    EXPECT_EQ(Noms(), (QStringList{"a", "b", "c", "d", "e"}));
    EXPECT_TRUE(MemesValeurs(Valeurs("a"), {1, manqueCSV}));
    EXPECT_TRUE(MemesValeurs(Valeurs("e"), {5, 6}));

    RazDocument();
    // A text column is skipped, not counted as missing: the row with one unreadable number stays.
    ASSERT_TRUE(Importe("n;T;h;p;note\r\n1;20;5;20,1;\"ok\"\r\n3;20;n/a;20,6;\"C \"\"quoted\"\"\"\r\n"));
    EXPECT_TRUE(MemesValeurs(Valeurs("n"), {1, 3}));
    EXPECT_TRUE(MemesValeurs(Valeurs("h"), {5, manqueCSV}));
    EXPECT_TRUE(MemesValeurs(Valeurs("p"), {20.1, 20.6}));

}

// Numbers as spreadsheets and copied texts write them: the typographic minus (UTF-8), the
// thousands grouped by the separator that is not the decimal one. A column of values written
// with their unit has no number: it goes, and the user is told which.
TEST_F(ImportCSV, NombresEcritsParLesTableurs)
{
    struct Cas {
        QByteArray contenu;
        std::vector<double> x;
        QStringList messages;
    };
    const Cas cas[] = {
        {"t;x;U (V)\r\n1;\xE2\x88\x92" "2,5;1.5 V\r\n2;\xE2\x88\x92" "1e-3;2 V\r\n", {-2.5, -1E-3},
         {"Column(s) of which no value could be read as a number were left out: column 3 \"U (V)\"."}},
        {"t;x\r\n1;1.234,5\r\n2;-12.345.678,25\r\n3;1.23,5\r\n", {1234.5, -12345678.25, manqueCSV},
         {"1 value(s) could not be read as numbers: they are left missing."}},
        {"t,x\r\n1,\"1,234.5\"\r\n2,\"+12,345,678.25\"\r\n3,\"1,2345.5\"\r\n", {1234.5, 12345678.25, manqueCSV},
         {"1 value(s) could not be read as numbers: they are left missing."}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.contenu.toStdString());
        RazDocument();
        const qsizetype messages = utilisateur.messages.size();
        ASSERT_TRUE(Importe(c.contenu));
        EXPECT_EQ(Noms(), (QStringList{"t", "x"}));
        EXPECT_TRUE(MemesValeurs(Valeurs("x"), c.x));
        EXPECT_EQ(utilisateur.messages.mid(messages), c.messages);
    }
}

TEST_F(ImportCSV, LignesSauteesEtColonnesVides)
{
    // A row missing two values is dropped; the short line after it does not inherit its last
    // value. A column empty throughout goes; one whose values start late stays.
    ASSERT_TRUE(Importe("a;b;c;d;e\r\n1;;;;\r\n2;;;4;\r\n5;6;7\r\n8;9;10;;\r\n9;9;9;;12\r\n"));
    EXPECT_EQ(Noms(), (QStringList{"a", "b", "c", "e"}));
    EXPECT_TRUE(MemesValeurs(Valeurs("a"), {5, 8, 9}));
    EXPECT_TRUE(MemesValeurs(Valeurs("e"), {manqueCSV, manqueCSV, 12}));
}

TEST_F(ImportCSV, NomsParDefautEtNomsRepetes)
{
    ASSERT_TRUE(Importe("0;1;2\r\n1;2;3\r\n"));
    EXPECT_EQ(Noms(), (QStringList{"t", "V2", "V3"}));
    EXPECT_EQ(Grandeur("t").nomUnite(), "s");
    EXPECT_EQ(Grandeur("V3").nomUnite(), "V");
    EXPECT_TRUE(MemesValeurs(Valeurs("t"), {0, 1}));

    RazDocument();
    ASSERT_TRUE(Importe("x;x;2a;xaxis\r\n1;2;3;4\r\n"));
    EXPECT_EQ(Noms(), (QStringList{"x", "x1", "V2a", "t"}));
    EXPECT_TRUE(MemesValeurs(Valeurs("x1"), {2}));
}

// Titles in any letter a quantity name may hold: every column is kept, under a name that keeps
// its letters (accents folded), with its unit and its values.
TEST_F(ImportCSV, TitresGrecsAccentuesEtSymboles)
{
    struct Cas {
        const char* entete;
        std::vector<const char*> noms;
        std::vector<const char*> unites;
        const char* message; // the columns named otherwise than their titles
    };
    const Cas cas[] = {
        {"t(s);\u03BB(nm);x", {"t", "\u03BB", "x"}, {"s", "nm", ""}, ""},
        {"t;x;y;\u03BB;\u03C1;\u03C9;\u0394",
         {"t", "x", "y", "\u03BB", "\u03C1", "\u03C9", "\u0394"},
         {"", "", "", "", "", "", ""},
         ""},
        {"\u00C9nergie (J);\u00C7a;\u00DCber;\u00EEle",
         {"Energie", "Ca", "Uber", "ile"},
         {"J", "", "", ""},
         ""},
        {"\u0394x (m);v\u00B2 (m\u00B2/s\u00B2);\u03AC;\u00B5A;\u03A9",
         {"\u0394x", "v2", "\u03B1", "\u03BCA", "\u03A9"},
         {"m", "m\u00B2/s\u00B2", "", "", ""},
         ""},
        {"%;x;\u2116;x",
         {"Var0", "x", "Var2", "x3"},
         {"", "", "", ""},
         "Column(s) whose title gives no name of their own were named otherwise: column 1 \"%\" is named "
         "Var0, "
         "column 3 \"\u2116\" is named Var2, column 4 \"x\" is named x3."},
        {"t (s);\u20AC\u20AC (V);U (V)",
         {"t", "Var1", "U"},
         {"s", "V", "V"},
         "Column(s) whose title gives no name of their own were named otherwise: column 2 \"\u20AC\u20AC "
         "(V)\" is "
         "named Var1."},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.entete);
        const auto n = static_cast<int>(c.noms.size());
        QByteArray contenu = QByteArray(c.entete) + "\r\n";
        for (const int debut : {1, 11}) {
            QStringList ligne;
            for (int j = 0; j < n; ++j)
                ligne << QString::number(debut + j);
            contenu += ligne.join(u';').toUtf8() + "\r\n";
        }
        RazDocument();
        utilisateur.messages.clear();
        ASSERT_TRUE(Importe(contenu));
        QStringList noms;
        for (const char* nom : c.noms)
            noms << QString::fromUtf8(nom);
        EXPECT_EQ(Noms(), noms);
        for (int j = 0; j < n && j < NbreGrandeurs; ++j) {
            SCOPED_TRACE(j);
            EXPECT_EQ(tabGrandeurs[j]->nomUnite(), QString::fromUtf8(c.unites[static_cast<std::size_t>(j)]));
            EXPECT_TRUE(MemesValeurs(Valeurs(tabGrandeurs[j]->nom), {1.0 + j, 11.0 + j}));
        }
        EXPECT_EQ(utilisateur.messages.join(u'|').toStdString(), c.message);
    }

    // A column left without a title past the seventh, or one whose title is a run marker, takes
    // no quantity: the user hears which, and what the file held there.
    RazDocument();
    utilisateur.messages.clear();
    ASSERT_TRUE(Importe("a;b;c;d;e;f;g;;Serie #2 (V)\r\n1;2;3;4;5;6;7;8;9\r\n2;3;4;5;6;7;8;;\r\n"));
    EXPECT_EQ(Noms(), (QStringList{"a", "b", "c", "d", "e", "f", "g"}));
    EXPECT_EQ(utilisateur.messages.join(u'|').toStdString(),
              "Column(s) that the header names no quantity for were left out with their values: "
              "column 8, column 9 \"Serie #2 (V)\".");
}

TEST_F(ImportCSV, VirgulesDecimalesQuiSontAussiLeSeparateur)
{
    ASSERT_TRUE(Importe("x,y\r\n0,5,1,25\r\n2,0,3,5\r\n"));
    EXPECT_TRUE(MemesValeurs(Valeurs("x"), {0.5, 2}));
    EXPECT_TRUE(MemesValeurs(Valeurs("y"), {1.25, 3.5}));
    EXPECT_TRUE(utilisateur.messages.isEmpty());

    RazDocument();
    // Added as a page, such a table is read in pairs too, then into the document's units.
    ASSERT_TRUE(Importe("x (m),y (s)\r\n0,5,1,25\r\n"));
    ASSERT_TRUE(Importe("y (ms),x (cm)\r\n1500,5,20,25\r\n-2,0,3,5\r\n", false));
    EXPECT_EQ(NbrePages, 2);
    EXPECT_TRUE(MemesValeurs(Valeurs("x", 2), {0.2025, 0.035}));
    EXPECT_TRUE(MemesValeurs(Valeurs("y", 2), {1.5005, -0.002}));
    EXPECT_TRUE(utilisateur.messages.isEmpty());

    RazDocument();
    // A line with fewer fields keeps its row, the cell it cannot fill missing, and the user hears
    // of it: no row is cut off silently.
    ASSERT_TRUE(Importe("t,x\r\n0,0,0,5\r\n0,1,1,25\r\n0,2,2\r\n0,3,3,5\r\n"));
    EXPECT_TRUE(MemesValeurs(Valeurs("t"), {0, 0.1, 0.2, 0.3}));
    EXPECT_TRUE(MemesValeurs(Valeurs("x"), {0.5, 1.25, manqueCSV, 3.5}));
    EXPECT_EQ(utilisateur.messages, QStringList{"1 line(s) of the file hold fewer fields than its header: "
                                                "their missing values are left empty."});

    RazDocument();
    // A title that folds to nothing still names its column, and the table is no table of pairs.
    ASSERT_TRUE(Importe("x,%\r\n1.5,2\r\n2.5,3\r\n"));
    EXPECT_EQ(Noms(), (QStringList{"x", "Var1"}));
    EXPECT_EQ(Grandeur("Var1").fonct->expression, "%");
    EXPECT_TRUE(MemesValeurs(Valeurs("x"), {1.5, 2.5}));
    EXPECT_TRUE(MemesValeurs(Valeurs("Var1"), {2, 3}));
}

TEST_F(ImportCSV, DatesEtHeures)
{
    // The decimals of the seconds are kept, and a time in universal time ("Z") or with its
    // offset is read as written; the days are compared in seconds, the days' own tolerance being
    // seconds wide.
    ASSERT_TRUE(Importe("instant;T\r\n2024-03-05T10:20:30.75;1\r\n2024-03-05T10:20:31.25Z;2\r\n"
                        "2024-03-05T10:20:31.5+01:00;3\r\n2024-03-05T10:20:32;4\r\n2024-03-05T10:20:32.;5\r\n"));
    EXPECT_EQ(Grandeur("instant").FormatU, fDateTime);
    const std::vector<double> instants = Valeurs("instant");
    const double secondes[] = {30.75, 31.25, 31.5, 32, 32};
    ASSERT_EQ(instants.size(), std::size(secondes));
    for (std::size_t i = 0; i < instants.size(); ++i)
        EXPECT_NEAR((instants[i] - Jours(2024, 3, 5, 10, 20, 0)) * 86400, secondes[i], 1E-5) << "row " << i;

    // Day first unless said otherwise; a time column and a date column make t from both.
    RazDocument();
    vue.memo.clear();
    ASSERT_TRUE(Importe("jour;heure;T\r\n05/03/2024;10:00:00;1\r\n06/03/2024;10:00:30;2\r\n"));
    EXPECT_TRUE(MemesValeurs(Valeurs("jour"), {Jours(2024, 3, 5), Jours(2024, 3, 6)}));
    EXPECT_TRUE(MemesValeurs(Valeurs("heure"), {10 / 24.0, (36000 + 30) / 86400.0}));
    EXPECT_EQ(vue.memo, (QStringList{"t=jour+heure", "'t=date and time"}));

    RazDocument();
    TformatsDate moisDabord;
    moisDabord.ordre = TformatsDate::moisJourAnnee;
    ASSERT_TRUE(Importe("jour;T\r\n03/05/2024;1\r\n03/06/2024;2\r\n", true, false, moisDabord));
    EXPECT_TRUE(MemesValeurs(Valeurs("jour"), {Jours(2024, 3, 5), Jours(2024, 3, 6)}));
}

TEST_F(ImportCSV, PremiereColonneDateEtCommentaires)
{
    ASSERT_TRUE(Importe("# Station \r\n#nord\r\nDate;T\r\n05/03/2024;1\r\n07/03/2024;2\r\n"));
    EXPECT_EQ(Noms(), (QStringList{"t", "T", "Date"}));
    EXPECT_EQ(Grandeur("t").nomUnite(), "jour");
    EXPECT_EQ(Grandeur("t").FormatU, fDefaut);
    EXPECT_TRUE(MemesValeurs(Valeurs("t"), {0, 2}));
    const Tpage& page = *tabPages[1];
    EXPECT_EQ(Grandeur("Date").fonct->genreC, g_texte);
    EXPECT_EQ(page.TexteVar(IndexGrandeur("Date"), 1), "07 Mar 2024");
    EXPECT_EQ(page.CommentaireP, " Station nord");
}

TEST_F(ImportCSV, UneColonneSansSeparateur)
{
    ASSERT_TRUE(Importe("x\r\n1.5\r\n2\r\n3\r\n"));
    EXPECT_EQ(Noms(), QStringList{"x"});
    EXPECT_TRUE(MemesValeurs(Valeurs("x"), {1.5, 2, 3}));
}

TEST_F(ImportCSV, LesLignesAuDelaDe2048NontQueLeursValeurs)
{
    QByteArray contenu = "a;b;c\r\n";
    for (int i = 0; i < 3000; ++i)
        contenu +=
            QByteArray::number(i) + (i < 10 ? ';' + QByteArray::number(2 * i) + ";1" : QByteArray()) + "\r\n";
    ASSERT_TRUE(Importe(contenu));
    const std::vector<double> b = Valeurs("b");
    ASSERT_EQ(b.size(), 3000u);
    EXPECT_EQ(b[9], 18);
    EXPECT_TRUE(std::isnan(b[2500])) << b[2500];
    EXPECT_EQ(Valeurs("a")[2999], 2999);
}

TEST_F(ImportCSV, AjoutDePage)
{
    ASSERT_TRUE(Importe("x;y;z\r\n1;2;3\r\n"));
    // Too many columns: refused at once, nothing added.
    EXPECT_FALSE(Importe("x;y;z;w\r\n1;2;3;4\r\n", false));
    EXPECT_EQ(utilisateur.textesErreurs(),
              QStringList{"The file has more columns than the document has experimental variables"});
    EXPECT_EQ(NbrePages, 1);
    EXPECT_EQ(NbreGrandeurs, 3);

    // A file without z: z stays, with its values on the page already there.
    ASSERT_TRUE(Importe("y;x\r\nm;s\r\n20;10\r\n21;11\r\n", false));
    EXPECT_EQ(Noms(), (QStringList{"x", "y", "z"}));
    EXPECT_EQ(NbrePages, 2);
    EXPECT_TRUE(MemesValeurs(Valeurs("x", 2), {10, 11}));
    EXPECT_TRUE(MemesValeurs(Valeurs("z", 2), {manqueCSV, manqueCSV}));
    EXPECT_TRUE(MemesValeurs(Valeurs("z", 1), {3}));
    EXPECT_TRUE(Grandeur("x").nomUnite().isEmpty()) << "an added page does not change the units";

    // A failed page leaves the document as it was.
    EXPECT_FALSE(Importe("x;y\r\n", false));
    EXPECT_EQ(NbrePages, 2);
}

// A table added to a document goes into its quantities in their units: converted where the units
// convert, refused with the quantity and both units named where they do not.
TEST_F(ImportCSV, AjoutConvertiOuRefuseSelonLesUnites)
{
    ASSERT_TRUE(Importe("t;V1;V2\r\ns;V;V\r\n0;1;2\r\n1;3;4\r\n"));

    EXPECT_FALSE(Importe("t;\xCE\xBB;x\r\ns;nm;m\r\n0;500;1\r\n", false));
    EXPECT_EQ(
        utilisateur.textesErreurs(),
        QStringList{QString::fromUtf8("The added λ is in nm, which does not convert to the unit of V1 (V): "
                                      "nothing is added.")});
    utilisateur.erreurs.clear();
    EXPECT_EQ(NbrePages, 1);
    EXPECT_EQ(Noms(), (QStringList{"t", "V1", "V2"}));

    struct Cas {
        const char* quoi;
        QByteArray contenu;
        std::vector<double> t, v1, v2;
    };
    const Cas cas[] = {
        {"units in the names", "t (ms);V1 (mV);V2 en kV\r\n500;1500;2\r\n", {0.5}, {1.5}, {2000}},
        {"a units line", "t;V1;V2\r\nmin;V;\r\n2;1;7\r\n", {120}, {1}, {7}},
        {"the same units", "t;V1;V2\r\ns;V;V\r\n2;1;7\r\n", {2}, {1}, {7}},
    };
    int pages = 1;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        ASSERT_TRUE(Importe(c.contenu, false));
        ASSERT_EQ(NbrePages, ++pages);
        EXPECT_TRUE(MemesValeurs(Valeurs("t", pages), c.t));
        EXPECT_TRUE(MemesValeurs(Valeurs("V1", pages), c.v1));
        EXPECT_TRUE(MemesValeurs(Valeurs("V2", pages), c.v2));
        EXPECT_EQ(Grandeur("t").nomUnite(), "s");
        EXPECT_EQ(Grandeur("V1").nomUnite(), "V");
    }
    EXPECT_TRUE(utilisateur.erreurs.empty());
}

TEST_F(ImportCSV, DonneesIncorrectes)
{
    EXPECT_FALSE(Importe(""));
    EXPECT_EQ(erreurFichier, "Incorrect data in file");
    EXPECT_FALSE(Importe("t;x\r\ns;m\r\n"));
    EXPECT_EQ(erreurFichier, "Incorrect data in file");
    EXPECT_THROW(ImporteFichierCSV(dossier.filePath("absent.csv"), true, false), EInOutError);
}

} // namespace

// Rows of plain numbers are read in place from the file's bytes; the same rows with a blank
// before each field take the general road. Both give the same rows, bit for bit: decimal points
// and commas, signs, exponents, overflows and underflows, unreadable and missing cells (a row
// missing two is dropped), a final separator.
// A names line without separator over rows whose values are set apart by blanks: the blanks
// separate the names and the values alike, a comma in a value being its decimal mark. A title
// above a comma-separated table of numbers with grouped thousands stays a title.
TEST_F(ImportCSV, NomsEtValeursSeparesParDesBlancs)
{
    struct Cas {
        const char* quoi;
        QByteArray contenu;
        QStringList noms;
        std::vector<double> premiere, derniere;
        const char* commentaire = "";
    };
    const Cas cas[] = {
        {"decimal commas",
         "x y\r\n15,887 24,651\r\n23,603 14,076\r\n1 -2,5e-3\r\n",
         {"x", "y"},
         {15.887, 23.603, 1},
         {24.651, 14.076, -2.5e-3}},
        {"runs of blanks, points",
         "  x   y  \n 1.5   2 \n3  4.25\n5 6\n",
         {"x", "y"},
         {1.5, 3, 5},
         {2, 4.25, 6}},
        {"under a title",
         "Mesures du 3 mars\r\nx y z\r\n1,5 2 3\r\n",
         {"x", "y", "z"},
         {1.5},
         {3},
         "Mesures du 3 mars"},
        {"grouped thousands",
         "Population by year\r\n1990,1 234 567\r\n1991,1 240 002\r\n",
         {"t", "V2"},
         {1990, 1991},
         {1234567, 1240002},
         "Population by year"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        RazDocument();
        ASSERT_TRUE(Importe(c.contenu));
        EXPECT_EQ(Noms(), c.noms);
        for (const QString& nom : c.noms) {
            if (nom != QLatin1String("t") && nom != QLatin1String("V2")) {
                EXPECT_TRUE(Grandeur(nom).nomUnite().isEmpty()) << qPrintable(nom);
            }
        }
        EXPECT_TRUE(MemesValeurs(Valeurs(c.noms.first()), c.premiere));
        EXPECT_TRUE(MemesValeurs(Valeurs(c.noms.last()), c.derniere));
        EXPECT_EQ(tabPages[pageCourante]->CommentaireP, QString::fromUtf8(c.commentaire));
    }

    // Added as a page of a document that has those quantities.
    RazDocument();
    ASSERT_TRUE(Importe("x y\r\n1,5 2\r\n"));
    ASSERT_TRUE(Importe("x y\r\n3,25 4\r\n7 8,5\r\n", false));
    ASSERT_EQ(NbrePages, 2);
    EXPECT_TRUE(MemesValeurs(Valeurs("x", 2), {3.25, 7}));
    EXPECT_TRUE(MemesValeurs(Valeurs("y", 2), {4, 8.5}));
}

TEST_F(ImportCSV, LignesDeNombresLuesEnPlaceCommeParLaRouteGenerale)
{
    const char* champs[] = {"1",
                            "-2,5",
                            "+.5",
                            ",5",
                            "5,",
                            "1e5",
                            "1E-5",
                            "-1,25e+3",
                            "1.5",
                            "1.2.3",
                            "1,2.5",
                            "1.234,5",
                            "12,345.75",
                            "e5",
                            "-",
                            "",
                            "1e",
                            "1e+",
                            "1e400",
                            "-1e400",
                            "1e-400",
                            "-0",
                            "00012",
                            "123456789012345678901234567890",
                            "9007199254740993",
                            "0,1",
                            "2,5E-3",
                            "--1",
                            "+-1",
                            "1-",
                            "4.9e-324",
                            "2.4e-324",
                            "1234567890123456789012345678901234567890123456789012345678901234567890,5"};
    // A comma table splits its fields at every comma: its numbers have points only.
    for (const char separateur : {';', ','}) {
        SCOPED_TRACE(separateur);
        const QByteArray sep(1, separateur);
        std::mt19937 hasard(62);
        QByteArray enPlace = "a" + sep + "b" + sep + "c" + sep + "d\r\n0" + sep + "0" + sep + "0" + sep + "0\r\n";
        QByteArray generale = enPlace;
        for (int i = 0; i < 5000; ++i) {
            const int n = 3 + static_cast<int>(hasard() % 3);
            for (int j = 0; j < n; ++j) {
                QByteArray champ = champs[hasard() % std::size(champs)];
                if (separateur == ',')
                    champ.replace(',', '.');
                enPlace += (j ? sep : "") + champ;
                generale += (j ? sep + " " : " ") + champ;
            }
            enPlace += "\r\n";
            generale += "\r\n";
        }
        RazDocument();
        ASSERT_TRUE(Importe(enPlace));
        const QStringList noms = Noms();
        std::vector<std::vector<double>> colonnes;
        for (const QString& nom : noms)
            colonnes.push_back(Valeurs(nom));
        ASSERT_GT(colonnes[0].size(), 1000u);

        RazDocument();
        ASSERT_TRUE(Importe(generale));
        ASSERT_EQ(Noms(), noms);
        for (int k = 0; k < noms.size(); ++k) {
            SCOPED_TRACE(noms[k].toStdString());
            const std::vector<double> v = Valeurs(noms[k]);
            ASSERT_EQ(v.size(), colonnes[k].size());
            for (std::size_t r = 0; r < v.size(); ++r)
                ASSERT_TRUE(std::bit_cast<std::uint64_t>(v[r]) == std::bit_cast<std::uint64_t>(colonnes[k][r]) ||
                            (std::isnan(v[r]) && std::isnan(colonnes[k][r])))
                    << "row " << r << ": " << v[r] << " instead of " << colonnes[k][r];
        }
    }
}

// A row of plain numbers ends, and the next begins, where the general road has them, whatever
// breaks a file mixes.
TEST_F(ImportCSV, LignesDeNombresAuxFinsDeLigneMelees)
{
    const std::vector<std::vector<const char*>> fichiers = {{"\r\n", "\n", "\r\n", "\r", "\r\n", ""},
                                                            {"\n\r", "\n\r", "\r", "\n", "\n\r", "\n\r"},
                                                            {"\n", "\r\n", "\n", "\n\r", "\n", "\n"},
                                                            {"\r\n", "\r\n", "\r\r\n", "\r\n", "\r\n", ""}};
    for (const std::vector<const char*>& fins : fichiers) {
        QByteArray enPlace = QByteArray("a;b") + fins[0];
        QByteArray generale = enPlace;
        for (std::size_t r = 1; r < fins.size(); ++r) {
            enPlace += QByteArray::number(r) + ";-" + QByteArray::number(r) + ",5" + fins[r];
            generale += " " + QByteArray::number(r) + "; -" + QByteArray::number(r) + ",5" + fins[r];
        }
        SCOPED_TRACE(enPlace.toStdString());
        RazDocument();
        ASSERT_TRUE(Importe(enPlace));
        const std::vector<double> a = Valeurs("a");
        const std::vector<double> b = Valeurs("b");
        ASSERT_FALSE(a.empty());
        RazDocument();
        ASSERT_TRUE(Importe(generale));
        EXPECT_EQ(Valeurs("a"), a);
        EXPECT_EQ(Valeurs("b"), b);
    }
}

// A table of values alone gives its quantities no uncertainty storage; each reads as missing.
TEST_F(ImportCSV, UneTableSansIncertitudesNeLeurDonnePasDeMemoire)
{
    ASSERT_TRUE(Importe("t;x\r\n0;1\r\n1;2\r\n2;4\r\n"));
    EXPECT_TRUE(MemesValeurs(Valeurs("x"), {1, 2, 4}));
    const Tpage& page = *tabPages[1];
    for (const char* nom : {"t", "x"}) {
        SCOPED_TRACE(nom);
        const TcolonneDifferee& u = page.IncertVar[Grandeur(nom).indexG];
        EXPECT_FALSE(u.alloue());
        EXPECT_GE(u.size(), 3u);
        EXPECT_TRUE(std::isnan(u[2]));
    }
}
