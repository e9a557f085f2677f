/*
 * Checks that a document written as XML reads back with the values it had, and that odd, partial
 * or broken XML leaves the tables in a known state. The tests work on global tables: quantities,
 * pages, parameters, options and the memo. Round trips fill these tables, write the file, disturb
 * some of the values and read it again. The other tests hand XML to LitElements, as elements
 * without the root, or to LitTexte, as a whole text. Pages, parameters and fit intervals count
 * from 1, rows from 0.
 */
#include "txml_outils.h"

#include "io/txml_listes.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

using LectureXML = DocumentXML;

TEST_F(LectureXML, UnDocumentEcritSeRelitALIdentique)
{
    // These references are used after further Ajoute calls, so adding a quantity must not move
    // those already in the table.
    Tgrandeur& t = Ajoute("t", Variable, g_experimentale, "s", "temps");
    Tgrandeur& x = Ajoute("x", Variable, g_experimentale, "m");
    // v gets no values here. It is the quantity defined by the memo line v=diff(x,t), which is why
    // four quantities and not five are expected after reading.
    Ajoute("v", Variable, g_fonction);
    Tgrandeur& m = Ajoute("m", Constante, g_experimentale, "kg", "masse");
    Tgrandeur& date = Ajoute("Date", Variable, g_texte);
    t.IncertCalcB->expression = "0.01";
    // Pages of 300 and 600 rows, so that a mix-up between pages shows in the lengths as well as in
    // the values.
    for (int p = 1; p <= 2; ++p) {
        Tpage& page = Page(300 * p);
        for (int i = 0; i < page.nmes(); ++i) {
            page.ValeurVar[t.indexG][i] = i * 0.01;
            page.ValeurVar[x.indexG][i] = p * std::sin(i * 0.1) * 1e-3;
            page.IncertVar[x.indexG][i] = 1e-5;
            // Rows 0, 3, 6 and so on hold no text, the others "j 1", "j 2", "j 4". An empty cell
            // dropped by the writer or the reader would shift those after it.
            page.setTexteVar(date.indexG, i, i % 3 == 0 ? QString() : QStringLiteral("j %1").arg(i));
        }
        // A missing value inside a column has to keep its row, or the values after it would move
        // up by one.
        page.ValeurVar[x.indexG][7] = NaN;
        page.ValeurConst[m.indexG] = 0.1 * p;
        page.IncertConst[m.indexG] = 0.001;
        page.ValeurParam[ParamNormal][1] = 2.0 * p;
        page.incertParam[1] = 0.5;
        // Only page 1 has the uncertainty at 95 %; on page 2 it has to come back missing.
        page.incert95Param[1] = p == 1 ? 1.25 : NaN;
        // Quotes, characters beyond ASCII and a blank at the end are what escaping, encoding or
        // trimming could alter. Page 2 covers the empty comment.
        page.CommentaireP = p == 1 ? QStringLiteral("\"α\" © ¸ ") : QString();
        page.Debut[1] = p;
        // 250 lies within the rows of both pages, so the bound must come back as it is, not
        // brought back onto the last row.
        page.Fin[1] = 250;
    }
    NbreParametres[ParamNormal] = 1;
    tabParametres[ParamNormal][1]->nom = "k";
    NbreParametres[ParamGlb] = 1;
    tabParametres[ParamGlb][1]->nom = "g";
    tabParametres[ParamGlb][1]->valeurCourante = 9.81;
    tabParametres[ParamGlb][1]->IncertCourante = 0.02;
    NbreModeles = 1;
    texteModelisation = QStringList{"x = k*t", "y=2"};
    vue.memo = {"v=diff(x,t)", "'calcul de la vitesse"};
    angleEnDegre = true;
    nbrePointsDerivee = 9;
    modeAcquisition = acqExterne;
    // Copies taken before the reading replaces the pages, under keys such as "1t" and "2x".
    std::map<QString, std::vector<double>> colonnes;
    for (int p = 1; p <= 2; ++p)
        for (const char* nom : {"t", "x"})
            colonnes[QString::number(p) + nom] = Colonne(p, nom);
    const QStringList textes = tabPages[2]->FTexteVar[date.indexG];
    const std::vector<double> incertitudes = Colonne(2, "x", true);

    EcritXML();
    // Values other than those written, so that the checks below can pass only if the file restores
    // them.
    vue.memo.clear();
    angleEnDegre = false;
    nbrePointsDerivee = 5;
    ASSERT_TRUE(RelitXML(cheminXML())) << qPrintable(erreurFichier);

    ASSERT_EQ(NbrePages, 2);
    ASSERT_EQ(NbreGrandeurs, 4); // the calculated quantity comes back from the memo
    EXPECT_EQ(Nomme("t")->nomUnite(), "s");
    EXPECT_EQ(Nomme("t")->fonct->expression, "temps");
    EXPECT_EQ(Nomme("t")->IncertCalcB->expression, "0.01");
    EXPECT_EQ(Nomme("m")->genreG, Constante);
    EXPECT_EQ(Nomme("Date")->fonct->genreC, g_texte);
    for (int p = 1; p <= 2; ++p) {
        SCOPED_TRACE(p);
        for (const char* nom : {"t", "x"})
            EXPECT_TRUE(MemesValeursXML(Colonne(p, nom), colonnes[QString::number(p) + nom])) << nom;
        EXPECT_DOUBLE_EQ(tabPages[p]->ValeurConst[Nomme("m")->indexG], 0.1 * p);
        EXPECT_EQ(tabPages[p]->IncertConst[Nomme("m")->indexG], 0.001);
        EXPECT_EQ(tabPages[p]->ValeurParam[ParamNormal][1], 2.0 * p);
        EXPECT_EQ(tabPages[p]->incertParam[1], 0.5);
        EXPECT_EQ(tabPages[p]->Debut[1], p);
        EXPECT_EQ(tabPages[p]->CommentaireP, p == 1 ? QStringLiteral("\"α\" © ¸ ") : QString());
        EXPECT_EQ(tabPages[p]->Fin[1], 250);
    }
    EXPECT_EQ(tabPages[1]->incert95Param[1], 1.25);
    // NaN compares unequal even to itself, so a missing value needs isnan and not EXPECT_EQ.
    EXPECT_TRUE(std::isnan(tabPages[2]->incert95Param[1]));
    EXPECT_TRUE(MemesValeursXML(Colonne(2, "x", true), incertitudes));
    EXPECT_EQ(tabPages[2]->FTexteVar[Nomme("Date")->indexG].mid(0, 300), textes.mid(0, 300));
    EXPECT_EQ(NbreParametres[ParamNormal], 1);
    EXPECT_EQ(tabParametres[ParamNormal][1]->nom, "k");
    EXPECT_EQ(tabParametres[ParamGlb][1]->nom, "g");
    EXPECT_EQ(tabParametres[ParamGlb][1]->valeurCourante, 9.81);
    EXPECT_EQ(tabParametres[ParamGlb][1]->IncertCourante, 0.02);
    EXPECT_EQ(texteModelisation, QStringList({"x = k*t", "y=2"}));
    EXPECT_EQ(vue.memo, QStringList({"v=diff(x,t)", "'calcul de la vitesse"}));
    EXPECT_TRUE(angleEnDegre);
    EXPECT_EQ(nbrePointsDerivee, 9);
    EXPECT_EQ(modeAcquisition, acqExterne);
    // The last page read is the current one.
    EXPECT_EQ(pageCourante, 2);
}

// A native document saved as XML, opened and saved as a native document again gives back the same
// values, uncertainties and comments, its fitted parameters' included.
TEST_F(LectureXML, UnDocumentNatifPasseParXMLGardeSesValeursEtSesIncertitudes)
{
    Tgrandeur& t = Ajoute("t", Variable, g_experimentale, "s");
    Tgrandeur& m = Ajoute("m", Constante, g_experimentale, "kg");
    // Three kinds of page: the first has uncertainties typed in, the second has fitted parameters
    // only, the third has no rows at all.
    for (int p = 1; p <= 3; ++p) {
        // Page 2 fitted without typed uncertainties, page 3 empty.
        Tpage& page = Page(p == 3 ? 0 : 4, p == 3 ? QString() : QStringLiteral("p%1 ©").arg(p));
        for (int i = 0; i < page.nmes(); ++i) {
            page.ValeurVar[t.indexG][i] = 0.1 * i + p;
            if (p == 1)
                page.IncertVar[t.indexG][i] = 0.01 * (i + 1);
        }
        page.ValeurConst[m.indexG] = p;
        if (p == 1)
            page.IncertConst[m.indexG] = 0.5;
        page.ValeurParam[ParamNormal][1] = p == 2 ? 3.25 : NaN;
        // Fifteen significant digits, the precision the number lists are written with, so the text
        // can give back the same value.
        page.incertParam[1] = p == 2 ? 5.70626648268287E-0003 : NaN;
        page.incert95Param[1] = p == 2 ? 1.58434622710413E-0002 : NaN;
    }
    NbreParametres[ParamNormal] = 1;
    tabParametres[ParamNormal][1]->nom = "a";
    // The native file is read again before the XML is written, so the XML comes from what the
    // native reader built and not from the tables filled above.
    const QByteArray natif = Ecrit();
    ASSERT_TRUE(Relit(chemin()));

    const ElementLu racine = EcritArbre();
    // Only what the reader needs: no uncertainty list on the empty page, no missing uncertainty.
    for (const char* nom : {"VARIABLE", "CONSTANTE"})
        for (const ElementLu* e : racine.premier(nom)->tous("ValIncert")) {
            // Page 1 alone was given uncertainties, so a list for another page would be one made
            // up of missing values.
            EXPECT_EQ(e->attribut("Page"), "1") << nom;
            EXPECT_NE(e->texte, "NAN") << nom;
        }
    ASSERT_TRUE(RelitXML(cheminXML())) << qPrintable(erreurFichier);
    // Written from what the XML reader built. Comparing the two native texts section by section
    // covers the values, the uncertainties and their formatting at once.
    const QByteArray repris = Ecrit();
    for (const char* section : {"VALEUR VAR", "INCERT VAR", "VALEUR CONST", "INCERT CONST", "VALEUR PARAM",
                                "INCERT PARAM", "STDEV PARAM", "OPTIONS"})
        for (int page = 0; page < 3; ++page)
            EXPECT_EQ(Section(repris, section, page, '&'), Section(natif, section, page, '&'))
                << section << " " << page + 1;
    // Section counts its occurrences from 0 and pages count from 1, hence p - 1.
    for (int p = 1; p <= 3; ++p)
        EXPECT_EQ(Section(repris, "PAGE COMMENT", p - 1), Section(natif, "PAGE COMMENT", p - 1));
}

// Whatever a document came from, a sound or a video included, it reads back as it was written:
// a sound document saved as XML stays a sound document, as in its native file.
TEST_F(LectureXML, LaSourceEcriteEstRelue)
{
    Ajoute("t", Variable, g_experimentale, "s");
    Page(3);
    // The index in the table of names is also the value of the enumeration, so the two must keep
    // the same order.
    for (std::size_t m = 0; m < nomsAcquisition.size(); ++m) {
        SCOPED_TRACE(nomsAcquisition[m].toStdString());
        modeAcquisition = static_cast<TmodeAcquisition>(m);
        EcritXML();
        // A mode different from the one written: acqVideo when m is acqSon, acqSon otherwise.
        // Without it, a reader that ignored the element would pass.
        modeAcquisition = m == acqSon ? acqVideo : acqSon;
        ASSERT_TRUE(RelitXML(cheminXML())) << qPrintable(erreurFichier);
        EXPECT_EQ(int(modeAcquisition), int(m));
    }
    // A name the program does not write leaves the document one read from a file.
    for (const char* nom : {"simulation", "MICROPHONE", ""}) {
        SCOPED_TRACE(nom);
        // Starting from acqSon shows that an unknown or empty name really sets acqFichier and does
        // not just keep the mode in place.
        modeAcquisition = acqSon;
        ASSERT_TRUE(LitElements(QByteArray("<SOURCE><Acquisition>") + nom + "</Acquisition></SOURCE>"));
        EXPECT_EQ(int(modeAcquisition), int(acqFichier));
    }
}

TEST_F(LectureXML, LaFenetreDeDeriveeLueEstImpaireDe3A15)
{
    // 3 and 15 are the limits and are accepted. 1 and 17 are odd but out of range, 8 is in range
    // but even, and "sept" is no number; these all end at 5.
    const std::pair<const char*, int> cas[] = {{"3", 3}, {"15", 15}, {"9", 9}, {"1", 5}, {"17", 5},
                                               {"8", 5}, {"-7", 5}, {"sept", 5}};
    for (const auto& [texte, points] : cas) {
        SCOPED_TRACE(texte);
        // Set again for each case, or a width accepted earlier, such as 9, would still be there
        // when the next one is refused.
        nbrePointsDerivee = 5;
        ASSERT_TRUE(LitElements(QByteArray("<OPTIONS><NbreDerivee>") + texte + "</NbreDerivee></OPTIONS>"));
        EXPECT_EQ(nbrePointsDerivee, points);
    }
}

TEST_F(LectureXML, LesElementsHorsDesTablesSontPasses)
{
    // One fragment and what it must leave: the number of pages, the number of quantities and,
    // where given, a column.
    struct Cas {
        const char* nom;
        const char* elements;
        int pages;
        int grandeurs;
        const char* colonne; // the values of x on page 1, as a list; empty: not looked at
    };
    // The page number decides which pages exist. Page 3 alone creates pages 1 to 3, while 0, -3
    // and 33 create none, although the variable itself is kept. A second x adds its page to the
    // first one instead of making a second quantity, and the y inside EULER is not counted.
    const Cas cas[] = {
        {"sans page: page 1", "<VARIABLE Name=\"x\"><Valeur>1 2</Valeur></VARIABLE>", 1, 1, "1 2"},
        {"page 0 ignoree", "<VARIABLE Name=\"x\"><Valeur Page=\"0\">1 2</Valeur></VARIABLE>", 0, 1, ""},
        {"page negative", "<VARIABLE Name=\"x\"><Valeur Page=\"-3\">1 2</Valeur></VARIABLE>", 0, 1, ""},
        {"page 33", "<VARIABLE Name=\"x\"><Valeur Page=\"33\">1 2</Valeur></VARIABLE>", 0, 1, ""},
        {"pages jusqu'a celle nommee", "<VARIABLE Name=\"x\"><Valeur Page=\"3\">1 2</Valeur></VARIABLE>", 3, 1, ""},
        {"page vide non reprise",
         "<VARIABLE Name=\"x\"><Valeur Page=\"1\"/><Valeur Page=\"2\">5</Valeur></VARIABLE>", 2, 1, ""},
        {"deuxieme variable du meme nom",
         "<VARIABLE Name=\"x\"><Valeur>1 2</Valeur></VARIABLE><VARIABLE Name=\"x\"><Valeur Page=\"2\">3</Valeur>"
         "</VARIABLE>",
         2, 1, "1 2"},
        {"EULER passe", "<EULER><VARIABLE Name=\"y\"><Valeur>9</Valeur></VARIABLE></EULER>"
                        "<VARIABLE Name=\"x\"><Valeur>4</Valeur></VARIABLE>",
         1, 1, "4"},
        {"nombre illisible", "<VARIABLE Name=\"x\"><Valeur>1 deux 3,5</Valeur></VARIABLE>", 1, 1, "1 NAN 3.5"},
        {"colonne plus courte", "<VARIABLE Name=\"x\"><Valeur>1 2 3</Valeur></VARIABLE>"
                                "<VARIABLE Name=\"y\"><Valeur>4</Valeur></VARIABLE>",
         1, 2, "1 2 3"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        ASSERT_TRUE(LitElements(c.elements));
        EXPECT_EQ(NbrePages, c.pages);
        EXPECT_EQ(NbreGrandeurs, c.grandeurs);
        std::vector<double> attendu;
        // The expected column goes through the list reader too, so "1 NAN 3.5" gives a missing
        // value in the second row.
        LitListeNombres(QByteArrayView(c.colonne), attendu);
        // The cases that end with no page have an empty column here, since there would be no page
        // 1 to look at.
        if (QByteArray(c.colonne).size() > 0) {
            EXPECT_TRUE(MemesValeursXML(Colonne(1, "x"), attendu));
        }
    }
    // A shorter column leaves the page its rows and is missing past its own values.
    ASSERT_TRUE(LitElements("<VARIABLE Name=\"x\"><Valeur>1 2 3</Valeur></VARIABLE>"
                            "<VARIABLE Name=\"y\"><Valeur>4</Valeur></VARIABLE>"));
    EXPECT_TRUE(MemesValeursXML(Colonne(1, "y"), {4, NaN, NaN}));
}

TEST_F(LectureXML, LesParametresEtLesIntervallesHorsLimitesSontPasses)
{
    // Page 1 has three rows, 0 to 2. What follows mixes entries that fit with others that do not:
    // a parameter index of 11, an interval index of 5, a start for a page 2 that has no values,
    // and two texts that are not numbers.
    ASSERT_TRUE(LitElements("<VARIABLE Name=\"x\"><Valeur>1 2 3</Valeur></VARIABLE>"
                            "<PARAMETRE Index=\"11\" Name=\"z\"><Valeur Page=\"1\">7</Valeur></PARAMETRE>"
                            "<PARAMETRE Index=\"2\" Name=\"b\"><Unit>m</Unit><Valeur Page=\"1\">7</Valeur>"
                            "<ValIncert Page=\"1\">x</ValIncert></PARAMETRE>"
                            "<MODELE><DEBUT Index=\"1\" Page=\"1\">7</DEBUT><DEBUT Index=\"5\" Page=\"1\">1</DEBUT><DEBUT Index=\"1\" Page=\"2\">1</DEBUT>"
                            "<FIN Index=\"1\" Page=\"1\">deux</FIN></MODELE>"));
    // Index 2 alone brings the count to 2, although no parameter 1 was read; index 11 does not
    // raise it.
    EXPECT_EQ(NbreParametres[ParamNormal], 2);
    EXPECT_EQ(tabParametres[ParamNormal][2]->nom, "b");
    // The unit written, as the native document keeps it: the model compiled gives its own
    // parameters theirs, and those of other pages' models keep the one read.
    EXPECT_EQ(tabParametres[ParamNormal][2]->nomUnite(), "m");
    EXPECT_EQ(tabPages[1]->ValeurParam[ParamNormal][2], 7);
    // The uncertainty was the text "x". What cannot be read becomes missing, and the value 7
    // beside it is kept.
    EXPECT_TRUE(std::isnan(tabPages[1]->incertParam[2]));
    // A document without the uncertainty at 95 % leaves it missing, not zero.
    EXPECT_TRUE(std::isnan(tabPages[1]->incert95Param[2]));
    // A start naming page 2 does not create that page, whereas a column of values naming one does.
    EXPECT_EQ(NbrePages, 1);
    // A start past the three rows is brought back onto the last.
    EXPECT_EQ(tabPages[1]->Debut[1], 2);
    // "deux" is not a number, and the end stays at 0.
    EXPECT_EQ(tabPages[1]->Fin[1], 0);
}

TEST_F(LectureXML, LesBornesDAjustementRestentDansLesLignes)
{
    struct Cas {
        const char* debut;
        const char* fin;
        int debutLu, finLu;
    };
    // Bounds the way the native reader brings them within the page's rows.
    const Cas cas[] = {{"0", "2147483647", 0, 2},
                       {"-2147483647", "1", 0, 1},
                       {"1", "2", 1, 2},
                       {"5", "-3", 0, -1},
                       {"2147483647", "2147483647", 2, 2}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.debut) + ".." + c.fin);
        ASSERT_TRUE(LitElements(QByteArray("<VARIABLE Name=\"x\"><Valeur>1 2 3</Valeur></VARIABLE>"
                                           "<MODELE><DEBUT Index=\"1\" Page=\"1\">") +
                                c.debut + "</DEBUT><FIN Index=\"1\" Page=\"1\">" + c.fin +
                                "</FIN></MODELE>"));
        EXPECT_EQ(tabPages[1]->Debut[1], c.debutLu);
        EXPECT_EQ(tabPages[1]->Fin[1], c.finLu);
    }
}

TEST_F(LectureXML, LesQuantitesAuDelaDeLaTableSontPassees)
{
    QByteArray elements;
    // Names x0 to x101, each with its own number as its single value, so that a column stored
    // under the wrong quantity would show.
    for (int i = 0; i < 102; ++i)
        elements += "<VARIABLE Name=\"x" + QByteArray::number(i) + "\"><Unite>m</Unite><Valeur>" +
                    QByteArray::number(i) + "</Valeur></VARIABLE>";
    ASSERT_TRUE(LitElements(elements));
    EXPECT_EQ(NbreGrandeurs, NbreMaxGrandeurs);
    // x99 is the hundredth variable. It still has its own value, so those passed over at the end
    // did not overwrite it.
    EXPECT_TRUE(MemesValeursXML(Colonne(1, "x99"), {99}));
}

TEST_F(LectureXML, UnMauvaisFichierNeLaissePasDeDocument)
{
    // Well-formed XML with another root gets a message of its own, distinct from the one for a
    // file that cannot be read.
    EXPECT_FALSE(LitTexte("<?xml version=\"1.0\"?><Document><VARIABLE Name=\"x\"/></Document>"));
    EXPECT_EQ(erreurFichier, "The file is not a Tavinexo XML document");
    EXPECT_EQ(NbreGrandeurs, 0);
    // In turn: a last tag that opens a second root instead of closing the first, a second element
    // after the root, a control character that XML 1.0 forbids, and an empty text. The first three
    // hold a complete start or column before the error, so part of the document may have been read
    // by then.
    const QByteArray mauvais[] = {
        "<Tavinexo><Memo>a</Memo><VARIABLE Name=\"x\"><Valeur>1 2</Valeur></VARIABLE><Tavinexo>",
        "<Tavinexo><VARIABLE Name=\"x\"><Valeur>1 2</Valeur></VARIABLE></Tavinexo><autre/>",
        "<Tavinexo><VARIABLE Name=\"x\"><Valeur>1 \x01 2</Valeur></VARIABLE></Tavinexo>",
        "",
    };
    for (const QByteArray& texte : mauvais) {
        SCOPED_TRACE(texte.toStdString());
        // An earlier memo, which a failed reading must clear along with the quantities and the
        // pages.
        vue.memo = {"ancien"};
        EXPECT_FALSE(LitTexte(texte));
        EXPECT_EQ(erreurFichier, "File read error");
        EXPECT_EQ(NbreGrandeurs, 0);
        EXPECT_EQ(NbrePages, 0);
        EXPECT_TRUE(vue.memo.isEmpty());
    }
    // A file that does not exist gives the same message as one that is malformed.
    EXPECT_FALSE(RelitXML(chemin("absent.txml")));
    EXPECT_EQ(erreurFichier, "File read error");
}

TEST_F(LectureXML, LesColonnesSeLisentPartoutOuLeXMLLesMet)
{
    // Comments, CDATA sections, references and characters beyond ASCII around and inside the
    // columns: each reads as the XML says.
    ASSERT_TRUE(LitTexte("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<!-- <Tavinexo><VARIABLE Name=\"x\"><Valeur>9 9</Valeur></VARIABLE></Tavinexo> -->\n"
                         "<Tavinexo><VARIABLE Name=\"x\">"
                         "<Description><![CDATA[<Valeur>5</Valeur>]]></Description>"
                         "<Valeur Page=\"1\">1 <!-- 2 --> 3</Valeur>"
                         "<Valeur Page=\"2\"><![CDATA[4 5]]></Valeur>"
                         "<Valeur Page=\"3\">6&#32;7</Valeur>"
                         "<Valeur Page=\"4\" Note='a>b'>8 9</Valeur>"
                         "</VARIABLE><VARIABLE Name=\"D\"><GenreCalcul>19</GenreCalcul>"
                         "<Valeur Page=\"1\">\"l\xc3\xa0\" b \"\"</Valeur></VARIABLE></Tavinexo>"));
    // Markup inside a CDATA section is plain text, so this Valeur belongs to the description and
    // must not be taken for a column of x.
    EXPECT_EQ(Nomme("x")->fonct->expression, "<Valeur>5</Valeur>");
    // The text column gives page 1 its third row.
    EXPECT_TRUE(MemesValeursXML(Colonne(1, "x"), {1, 3, NaN}));
    EXPECT_TRUE(MemesValeursXML(Colonne(2, "x"), {4, 5}));
    // The reference &#32; is a blank, and it separates 6 and 7 as a typed one would.
    EXPECT_TRUE(MemesValeursXML(Colonne(3, "x"), {6, 7}));
    // The > inside the quoted attribute does not end the tag; a search for the first > would take
    // b'> for part of the column.
    EXPECT_TRUE(MemesValeursXML(Colonne(4, "x"), {8, 9}));
    // Three items: the quotes keep the last one as an empty cell, and the two bytes of the
    // accented letter are decoded as UTF-8.
    EXPECT_EQ(tabPages[1]->FTexteVar[Nomme("D")->indexG], QStringList({"là", "b", ""}));
    // A document type may declare entities: the file is read as the XML reader reads it.
    if (LitTexte("<!DOCTYPE Tavinexo [<!ENTITY e \"2\">]><Tavinexo><VARIABLE Name=\"x\">"
                 "<Valeur>1 &e;</Valeur></VARIABLE></Tavinexo>")) {
        // With e declared as "2", the column is 1 and 2. A refusal of such a document is accepted
        // as well, so the values are checked only if the reading succeeds.
        EXPECT_TRUE(MemesValeursXML(Colonne(1, "x"), {1, 2}));
    }
}

TEST_F(LectureXML, LesFenetresLisentLeurElement)
{
    QStringList lus;
    // Builds a reader that notes its name and the text it was given. nom is captured by copy
    // because the reader is called after this lambda has returned; lus is captured by reference
    // and has to outlive those calls.
    const auto element = [&lus](const QString& nom) {
        return TelementFenetreXML{{}, {}, [&lus, nom](QXmlStreamReader& xml) {
                                      // readElementText moves on to the end tag of the element,
                                      // which is where the file's reader needs to resume.
                                      lus << nom + ":" + xml.readElementText(QXmlStreamReader::SkipChildElements);
                                  }};
    };
    EnregistreElementFenetre(elementGraphe, element("G"));
    EnregistreElementFenetre(elementGrapheP, element("P"));
    ASSERT_TRUE(LitElements("<Graphe>1</Graphe><FOURIER><x>2</x></FOURIER><GrapheP>3</GrapheP>"
                            "<VARIABLE Name=\"x\"><Valeur>1</Valeur></VARIABLE>"));
    // Both registered elements were read, in file order. FOURIER has no reader registered here and
    // is passed over with its child, and the variable after them is still read.
    EXPECT_EQ(lus, QStringList({"G:1", "P:3"}));
    EXPECT_EQ(NbreGrandeurs, 1);
    // A window that leaves its element unread spoils the file's reading.
    EnregistreElementFenetre(elementGraphe, {{}, {}, [](QXmlStreamReader&) {}});
    EXPECT_FALSE(LitElements("<Graphe><x/></Graphe>"));
    EXPECT_EQ(erreurFichier, "File read error");
}

} // namespace
