/*
 * Checks the sections of a page, both as they are written and as they are read. Round trips fill
 * pages, call Ecrit, then RelitPages, which replaces the pages while the quantities declared
 * before keep their indexes. Other tests hand LitPageDe the bytes from the page's comment onwards
 * and look at the page and at ligneCourante, which shows where the reader stopped. Quantities must
 * be declared first, because they decide how many fields a row has and how many lines a section of
 * texts or constants is read for.
 */
#include "tw3_outils.h"

#include "model/compile_page_colonnes.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <random>

namespace {

class PageTw3 : public DocumentTw3 {
protected:
    // Two experimental variables, x and y, at positions 0 and 1, as the reader puts them.
    void DeuxVariables()
    {
        Ajoute("x");
        Ajoute("y");
    }

    // Pages count from 1, slots and rows from 0.
    static double Valeur(int page, int slot, int ligne) { return tabPages[page]->ValeurVar[slot][ligne]; }
};

} // namespace

// The page has five rows, but the last value is in row 2, so three are written. Row 1 is empty
// too, yet it must be written as missing values, or row 2 would move up on reading.
TEST_F(PageTw3, LesLignesVidesDeLaFinNeSontPasEcritesEtLesTextesVontParVariable)
{
    DeuxVariables();
    const int a = Ajoute("a", Variable, g_texte).indexG;
    const int b = Ajoute("b", Variable, g_texte).indexG;
    Tpage& page = Page(5);
    page.ValeurVar[0][0] = 1;
    page.ValeurVar[1][0] = 10;
    page.ValeurVar[0][2] = 3; // row 1 has no value at all, row 2 one of two
    for (int i = 0; i < 3; ++i) {
        page.setTexteVar(a, i, QStringLiteral("a%1").arg(i));
        page.setTexteVar(b, i, QStringLiteral("b%1").arg(i));
    }
    const QByteArray octets = Ecrit();
    EXPECT_EQ(Section(octets, "VALEUR VAR"),
              (QList<QByteArray>{"&3 VALEUR VAR", " 1.00000000000000E+0000  1.00000000000000E+0001 ",
                                 "                    Nan                     Nan ",
                                 " 3.00000000000000E+0000                     Nan "}));
    EXPECT_EQ(Section(octets, "TEXTE VAR"), (QList<QByteArray>{"&3 TEXTE VAR", "a0", "a1", "a2"}))
        << "the count is the rows, not the lines";
    // Section stops after the three lines announced, whereas two text variables need six. The
    // whole list of lines is searched to see b's texts follow a's, up to the next head.
    const QList<QByteArray> lignes = Lignes(octets);
    const qsizetype texte = lignes.indexOf("&3 TEXTE VAR");
    EXPECT_EQ(lignes.mid(texte + 1, 7),
              (QList<QByteArray>{"a0", "a1", "a2", "b0", "b1", "b2", "&2 OPTIONS"}));
    EXPECT_EQ(page.nmes(), 3);

    // Read back, the row with one value stays; each text variable gets its three texts.
    RelitPages(chemin());
    ASSERT_EQ(NbrePages, 1);
    EXPECT_EQ(tabPages[1]->nmes(), 3);
    EXPECT_TRUE(std::isnan(Valeur(1, 1, 2)));
    EXPECT_EQ(tabPages[1]->getTexteVar(b, 2), "b2");
    EXPECT_TRUE(tabPages[1]->Experimentale);
}

// Fills nearly every part of a page, on three pages of different shapes: a full one, an inactive
// one without rows, and one with a single row. The values are checked after the read, and then the
// second write must give the same bytes, which also covers what is not checked one by one.
TEST_F(PageTw3, UnDocumentRelutEtReecritDonneLesMemesValeursEtLesMemesOctets)
{
    DeuxVariables();
    const int py = Ajoute("p", Variable, g_PythonVar).indexG;
    const int note = Ajoute("note", Variable, g_texte).indexG;
    const int c = Ajoute("c", Constante).indexG;
    const int cpy = Ajoute("k", Constante, g_PythonConst).indexG;
    const int ct = Ajoute("lieu", Constante, g_texte).indexG;
    NbreParametres[ParamNormal] = 2;
    tabParametres[ParamNormal][1]->nom = "a";
    tabParametres[ParamNormal][2]->nom = "b";
    NbreModeles = 2;
    ModelePagesIndependantes = true;

    Tpage& p1 = Page(4, "première «série»");
    for (int i = 0; i < 4; ++i) {
        p1.ValeurVar[0][i] = 0.125 * i;
        p1.ValeurVar[1][i] = i == 2 ? NaN : -1e-300 * i;
        p1.ValeurVar[py][i] = 1e300 * i;
        p1.IncertVar[0][i] = 0.01;
        p1.IncertVar[1][i] = 0.02 * i;
        // Row 1 has no text. As texts are lines matched to rows by their order, it must still take
        // up a line, or the following texts would move up.
        p1.setTexteVar(note, i, i == 1 ? QString() : QStringLiteral("n°%1 μs").arg(i));
    }
    p1.ValeurConst[c] = 6.02214076e23;
    p1.IncertConst[c] = NaN;
    p1.ValeurConst[cpy] = -2.5;
    p1.TexteConst[ct] = "labo β";
    p1.ValeurConst[ct] = 0;
    p1.Stat.FixeNbre(3);
    // Three values counted, in a column with room for four; the last place is missing and must not
    // be counted after the read.
    p1.Stat.Donnees = {1, 2, 4, NaN};
    p1.Stat.StatOK = true;
    // Statistics the document holds, as a file read or a choice of the user makes them.
    statistiquesDuDocument = true;
    p1.Stat.ClasseStat = csNombreImpose;
    p1.Stat.EcartDist = 0.5;
    p1.Stat.DebutDist = -1;
    p1.Stat.Cible = NaN;
    p1.Stat.NbreClasse = 7;
    // Two fits, each on its own interval.
    p1.TexteModeleP = QStringList{"y=a*x+b", "y=b*x*x", "' commentaire"};
    p1.debutFFT = 1;
    p1.finFFT = 3;
    p1.ValeurParam[ParamNormal][1] = 1.5;
    p1.ValeurParam[ParamNormal][2] = NaN;
    p1.incertParam[1] = 0.25;
    p1.incert95Param[1] = 0.5;
    p1.Debut[1] = 0;
    p1.Fin[1] = 3;
    p1.Debut[2] = 1;
    p1.Fin[2] = 2;
    p1.setNomFichierBitMap("photo.jpg");
    p1.indicateurP = vue.entree(2);
    // A tab separates a mark's value from its text, so a text that holds a tab checks that only
    // the first one separates. The second mark has no value but must keep its text.
    p1.AjouteRepere(2.5, "pic\tA");
    p1.AjouteRepere(NaN, "sans valeur");
    // Kept by page number. The first of the eleven numbers is the slope; it is missing in the
    // second point, which must nevertheless come back.
    vue.equivalences[1] = {{1.5, 12.5, 7, 10, 4, 15, 10, 100, 200, 150, 250},
                           {NaN, 1, 2, 3, 4, 5, 6, -1, -2, -3, -4}};

    Tpage& p2 = Page(0, "vide");
    p2.Active = false;
    p2.ValeurConst[c] = 1;
    p2.ValeurConst[cpy] = 2;

    Tpage& p3 = Page(1, "une ligne");
    p3.ValeurVar[0][0] = 42;
    p3.Experimentale = false;
    p3.ValeurConst[c] = 3;
    pageCourante = 1;

    const QByteArray premiere = Ecrit();
    // Copied now because reading the document destroys p1. The equivalences live outside the
    // pages, so they are copied and then emptied: whatever is there afterwards came from the file.
    const QStringList textes = p1.FTexteVar[note];
    const QStringList modele = p1.TexteModeleP;
    const auto equivalences = vue.equivalences;
    vue.equivalences.clear();
    RelitPages(chemin());

    // The pages written are gone: only what was read is left.
    ASSERT_EQ(NbrePages, 3);
    EXPECT_EQ(pageCourante, 3);
    const Tpage& l1 = *tabPages[1];
    EXPECT_EQ(l1.CommentaireP, "première «série»");
    EXPECT_EQ(l1.nmes(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(l1.ValeurVar[0][i], 0.125 * i);
        if (i == 2) {
            EXPECT_TRUE(std::isnan(l1.ValeurVar[1][i]));
        } else {
            // Compared within a few units in the last place, since a product such as -1e-300 * 3
            // may need more digits than the file holds. Multiples of 0.125 are exact and are
            // compared exactly.
            EXPECT_DOUBLE_EQ(l1.ValeurVar[1][i], -1e-300 * i);
        }
        EXPECT_DOUBLE_EQ(l1.ValeurVar[py][i], 1e300 * i);
        EXPECT_DOUBLE_EQ(l1.IncertVar[1][i], 0.02 * i);
        EXPECT_EQ(l1.getTexteVar(note, i), textes.value(i));
    }
    EXPECT_EQ(l1.ValeurConst[c], 6.02214076e23);
    EXPECT_TRUE(std::isnan(l1.IncertConst[c]));
    EXPECT_EQ(l1.ValeurConst[cpy], -2.5);
    EXPECT_EQ(l1.TexteConst[ct], "labo β");
    EXPECT_TRUE(l1.Stat.StatOK);
    EXPECT_EQ(l1.Stat.Nbre(), 3);
    EXPECT_EQ(l1.Stat.Donnees[2], 4);
    EXPECT_EQ(l1.Stat.ClasseStat, csNombreImpose);
    EXPECT_EQ(l1.Stat.NbreClasse, 7);
    EXPECT_EQ(l1.Stat.DebutDist, -1);
    EXPECT_EQ(l1.TexteModeleP, modele);
    EXPECT_EQ(l1.debutFFT, 1);
    EXPECT_EQ(l1.finFFT, 3);
    EXPECT_EQ(l1.ValeurParam[ParamNormal][1], 1.5);
    EXPECT_TRUE(std::isnan(l1.ValeurParam[ParamNormal][2]));
    EXPECT_EQ(l1.incert95Param[1], 0.5);
    EXPECT_EQ(l1.Debut[2], 1);
    EXPECT_EQ(l1.Fin[2], 2);
    EXPECT_EQ(l1.FNomFichierBitMap, "photo.jpg");
    EXPECT_EQ(l1.indicateurP, vue.entree(2));
    ASSERT_EQ(l1.ListeRepere.Count(), 2);
    EXPECT_EQ(l1.ListeRepere.Get(0).Valeur, 2.5);
    EXPECT_EQ(l1.ListeRepere.Get(0).Texte, "pic\tA");
    EXPECT_TRUE(std::isnan(l1.ListeRepere.Get(1).Valeur));
    EXPECT_EQ(vue.equivalences[1].size(), 2U) << "a slope that is not a number is kept";
    EXPECT_EQ(vue.equivalences[1][0], equivalences.at(1)[0]);

    const Tpage& l2 = *tabPages[2];
    EXPECT_EQ(l2.nmes(), 0);
    EXPECT_FALSE(l2.Active);
    EXPECT_EQ(l2.ValeurConst[c], 1);
    EXPECT_EQ(l2.ValeurConst[cpy], 2);
    EXPECT_EQ(tabPages[3]->ValeurVar[0][0], 42);
    EXPECT_FALSE(tabPages[3]->Experimentale);
    EXPECT_EQ(tabPages[3]->ValeurConst[c], 3);

    // The models come back when the variables graph window compiles the model text.
    NbreModeles = 2;
    pageCourante = 1;
    EXPECT_EQ(Ecrit(), premiere);
}

// With no rows to tell the pages apart, the comment and the constant, both derived from the page
// number, show that none was merged or dropped.
TEST_F(PageTw3, LesPagesSansLignesRestentDesPages)
{
    const int c = Ajoute("c", Constante).indexG;
    for (int p = 1; p <= 3; ++p)
        Page(0, QStringLiteral("page %1").arg(p)).ValeurConst[c] = p;
    Ecrit();
    RelitPages(chemin());
    ASSERT_EQ(NbrePages, 3);
    for (int p = 1; p <= 3; ++p) {
        EXPECT_EQ(tabPages[p]->CommentaireP, QStringLiteral("page %1").arg(p));
        EXPECT_EQ(tabPages[p]->ValeurConst[c], p);
    }
}

// Row "5" has one field for two variables, so the page keeps the five rows before it and drops "6
// 60" and "7 70" although they are complete. These lines are still consumed, which lets OPTIONS be
// read. A field too many, as in "3 30 extra", does no harm. The read ends on the next "£" head,
// left in ligneCourante.
TEST_F(PageTw3, UneLigneIncompleteArreteLesLignesEtLaLectureReprendALaSectionSuivante)
{
    DeuxVariables();
    LitPageDe("essai\r\n"
              "&8 VALEUR VAR\r\n"
              "0 0\r\n1 10\r\n2 20\r\n3 30 extra\r\n4 40\r\n5\r\n6 60\r\n7 70\r\n"
              "&2 OPTIONS\r\n1\r\n\r\n"
              "\xA3"
              "1 PAGE COMMENT\r\n");
    const Tpage& page = *tabPages[pageCourante];
    EXPECT_EQ(page.CommentaireP, "essai");
    EXPECT_EQ(page.nmes(), 5);
    EXPECT_EQ(Valeur(1, 1, 4), 40);
    EXPECT_EQ(Valeur(1, 1, 3), 30);
    EXPECT_TRUE(page.Active);
    EXPECT_FALSE(page.Experimentale) << "an empty line reads as false";
    EXPECT_EQ(ligneCourante, "£1 PAGE COMMENT");
}

TEST_F(PageTw3, LesLignesSArretentALaFinDuFichierMemeSansVariableExperimentale)
{
    // A page whose document holds no experimental variable, and a count the file does not back.
    Ajoute("c", Constante);
    LitPageDe("page\r\n&1048576 VALEUR VAR\r\n1 2\r\n");
    EXPECT_LT(tabPages[pageCourante]->NmesMax, 4096) << "room made for rows the file does not hold";
    // With no experimental variable a row needs no field, so no row can be too short; only the end
    // of the file can stop the loop before the 1048576 announced.
    EXPECT_LE(lecturesApresFin, 2);
}

// Feeds sections whose counts or contents do not quite match the quantities. The count decides
// what belongs to a section: "&9 PAS UNE SECTION" is one of the two lines of VALEUR GLB and must
// not be taken for a head, and the two extra lines of VALEUR CONST are passed over.
TEST_F(PageTw3, LesSectionsSontReconnuesParLesMotsQuEllesContiennent)
{
    DeuxVariables();
    const int t1 = Ajoute("t1", Variable, g_texte).indexG;
    const int t2 = Ajoute("t2", Variable, g_texte).indexG;
    const int c = Ajoute("c", Constante).indexG;
    const int k = Ajoute("k", Constante, g_PythonConst).indexG;
    LitPageDe("page\r\n"
              "&2 VALEUR VAR\r\n1,5 \"2\"\r\nabc 1E-26\r\n"
              // The count is the rows; each text variable has that many lines.
              "&2 TEXTE VAR\r\nun\r\ndeux\r\ntrois\r\nquatre\r\n"
              "&3 VALEUR CONST\r\n1E-26\r\nextra\r\nplus\r\n"
              "&1 VALEUR PYCONST\r\n7\r\n"
              "&2 VALEUR GLB\r\n&9 PAS UNE SECTION\r\n3\r\n"
              "&1 ORIGINE TEMPS\r\n0\r\n"
              "&3 INCONNUE\r\na\r\nb\r\nc\r\n"
              "&2 REPERE\r\n1.5\tpic\t\tdouble\r\nsans tabulation\r\n"
              "&1 MODELEPAGE\r\ny=a*x\r\n"
              "&1 INDICATEUR\r\n7\r\n"
              "&2 EQUIVALENCE\r\n0 1 2 3 4 5 6 1 2 3 4\r\nNan 1 2 3 4 5 6 1 2 3 4\r\n"
              "&2 BORNES FFT\r\n3\r\n9\r\n"
              "&1 BORNES FFT\r\n5\r\n");
    const Tpage& page = *tabPages[pageCourante];
    EXPECT_EQ(page.nmes(), 2);
    EXPECT_EQ(Valeur(1, 0, 0), 1.5) << "a comma is a decimal separator in rows";
    EXPECT_EQ(Valeur(1, 1, 0), 2);
    EXPECT_TRUE(std::isnan(Valeur(1, 0, 1)));
    EXPECT_EQ(Valeur(1, 1, 1), 1e-26) << "only lines of one number hold the old missing mark";
    EXPECT_EQ(page.getTexteVar(t1, 1), "deux");
    EXPECT_EQ(page.getTexteVar(t2, 0), "trois");
    // 1E-26 alone on its line stands for a missing value, whereas the same number inside a row was
    // kept above.
    EXPECT_TRUE(std::isnan(page.ValeurConst[c]));
    EXPECT_EQ(page.ValeurConst[k], 7);
    ASSERT_EQ(page.ListeRepere.Count(), 2);
    EXPECT_EQ(page.ListeRepere.Get(0).Texte, "pic\t\tdouble");
    EXPECT_TRUE(std::isnan(page.ListeRepere.Get(1).Valeur));
    EXPECT_EQ(page.ListeRepere.Get(1).Texte, "sans tabulation");
    EXPECT_EQ(page.TexteModeleP, QStringList{"y=a*x"});
    EXPECT_TRUE(ModelePagesIndependantes);
    EXPECT_EQ(page.indicateurP, nullptr) << "no seventh indicator";
    EXPECT_EQ(vue.equivalences[1].size(), 1U) << "a point of slope 0 was never placed";
    // The second BORNES FFT section has one line instead of two and leaves the bounds of the first
    // as they were.
    EXPECT_EQ(page.debutFFT, 3);
    EXPECT_EQ(page.finFFT, 9);
    EXPECT_TRUE(ligneCourante.isEmpty());
}

// Unlike a real number, which becomes missing when it cannot be read, an integer that is no
// integer stops the read. Other cases are a statistics class kind out of range, an equivalence of
// ten numbers instead of eleven, and one whose fields are not all numbers.
TEST_F(PageTw3, UnEntierIllisibleFaitEchouerLaLecture)
{
    DeuxVariables();
    const char* sections[] = {
        "&1 DEBUT\r\n1.5\r\n",
        "&1 FIN\r\nfin\r\n",
        "&2 BORNES FFT\r\n1\r\nx\r\n",
        "&1 INDICATEUR\r\n\r\n",
        "&5 OPTSTAT\r\n1\r\n0.5\r\n0\r\n0\r\ndix\r\n",
        "&5 OPTSTAT\r\n9\r\n0\r\n0\r\n0\r\n1\r\n",
        "&1 EQUIVALENCE\r\n1 2 3 4 5 6 7 8 9 10\r\n",
        "&1 EQUIVALENCE\r\n1 2 3 4 5 6 7 8 9 10 x\r\n",
        "&1 EQUIVALENCE\r\n1 2 deux 4 5 6 7 8 9 10 11\r\n",
    };
    for (const char* section : sections) {
        SCOPED_TRACE(section);
        EXPECT_THROW(LitPageDe(QByteArray("page\r\n") + section), EInOutError);
        // The exception left the file open, so it is closed before the next case opens it.
        fichierTexte.Ferme();
    }
}

// 1048576 lines is the most a section may announce; one more is refused, even for a section the
// reader does not know. The refusal must come before room is made, hence the check of NmesMax.
TEST_F(PageTw3, UnComptePlusGrandQuUnePageEstRefuse)
{
    DeuxVariables();
    const char* sections[] = {"&1048577 VALEUR VAR\r\n", "&1048577 VALEUR STAT\r\n", "&1048577 INCONNUE\r\n"};
    for (const char* section : sections) {
        SCOPED_TRACE(section);
        EXPECT_THROW(LitPageDe(QByteArray("page\r\n") + section), EFichierIncorrect);
        fichierTexte.Ferme();
        EXPECT_LT(tabPages[pageCourante]->NmesMax, 4096);
    }
    // A count too large to be read is a read error of the file.
    EXPECT_THROW(LitPageDe("page\r\n&99999999999 VALEUR VAR\r\n"), EInOutError);
}

TEST_F(PageTw3, LesInfinisEtLesColonnesCourtesSeRelisentTelsQuels)
{
    DeuxVariables();
    const int c = Ajoute("c", Constante).indexG;
    Tpage& page = Page(3);
    const double inf = std::numeric_limits<double>::infinity();
    page.ValeurVar[0] = {1, inf, -inf};
    // Shorter than the page's three rows. The writer must not read past its end and writes rows 1
    // and 2 as missing.
    page.ValeurVar[1] = {10}; // a column that could not grow with its page
    page.ValeurConst[c] = -inf;
    const QByteArray premiere = Ecrit();
    EXPECT_EQ(Section(premiere, "VALEUR VAR"),
              (QList<QByteArray>{"&3 VALEUR VAR", " 1.00000000000000E+0000  1.00000000000000E+0001 ",
                                 "                   +Inf                     Nan ",
                                 "                   -Inf                     Nan "}));
    RelitPages(chemin());
    ASSERT_EQ(tabPages[1]->nmes(), 3);
    EXPECT_EQ(Valeur(1, 0, 1), inf);
    EXPECT_EQ(Valeur(1, 0, 2), -inf);
    EXPECT_EQ(Valeur(1, 1, 0), 10);
    EXPECT_TRUE(std::isnan(Valeur(1, 1, 2)));
    EXPECT_EQ(tabPages[1]->ValeurConst[c], -inf);
    EXPECT_EQ(Ecrit(), premiere);
}

// Rows of plain numbers are read without cutting them into fields first; a field that is no
// plain number is read as the fields of other rows are.
TEST_F(PageTw3, LesChampsDesRangeesSontLusCommeLesAutres)
{
    DeuxVariables();
    // Each row tries another spelling: an exponent padded with zeros, a tab or a comma, a plus
    // sign, a field that is no number, a third field, quotes, and more digits than a double holds.
    LitPageDe("page\r\n"
              "&7 VALEUR VAR\r\n"
              " 1.5E-0040\t-2.5 \r\n"
              "+1e5 1,5e-300\r\n"
              "1.5x 7 8\r\n"
              "-0 0.1000000000000000055511151231257827\r\n"
              "00012.50 \"3\"\r\n"
              "9007199254740993 4.9e-324\r\n"
              "-Inf 1e-0022\r\n");
    // 9007199254740993 is 2^53 + 1, halfway between two doubles, and rounds to the even one,
    // 9007199254740992. 4.9e-324 gives the smallest positive double.
    const double attendu[][2] = {{1.5e-40, -2.5},
                                 {1e5, 1.5e-300},
                                 {NaN, 7},
                                 {-0.0, 0.1},
                                 {12.5, 3},
                                 {9007199254740992, 4.9e-324},
                                 {-std::numeric_limits<double>::infinity(), 1e-22}};
    ASSERT_EQ(tabPages[pageCourante]->nmes(), 7);
    for (int r = 0; r < 7; ++r)
        for (int j = 0; j < 2; ++j) {
            SCOPED_TRACE(testing::Message() << "row " << r << ", column " << j);
            const double x = Valeur(1, j, r);
            // Bits are compared because -0.0 equals 0.0 and the lost sign would go unnoticed. NaN
            // has many bit patterns, so two missing values count as equal whatever their bits.
            EXPECT_TRUE(std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(attendu[r][j]) ||
                        (std::isnan(x) && std::isnan(attendu[r][j])))
                << x;
        }
}

TEST_F(PageTw3, UneConstanteCoupeeParLaFinDuFichierManque)
{
    Ajoute("a", Constante);
    Ajoute("b", Constante);
    LitPageDe("page\r\n&2 VALEUR CONST\r\n 2.5\r\n");
    EXPECT_EQ(tabPages[pageCourante]->ValeurConst[indexConstExp[0]], 2.5);
    EXPECT_TRUE(std::isnan(tabPages[pageCourante]->ValeurConst[indexConstExp[1]]));
}

// The page has rows 0 to 2. Fit 1 asks for 1 to 2147483647 and gets 1 to 2; fit 2 asks for -5 to 2
// and gets 0 to 2. In fit 3 the end, -1, precedes the rows, so the interval is set to 0 and -1
// instead of being cut.
TEST_F(PageTw3, LesBornesDAjustementLuesRestentDansLesLignesDeLaPage)
{
    DeuxVariables();
    LitPageDe("page\r\n&3 VALEUR VAR\r\n0 0\r\n1 1\r\n2 2\r\n"
              "&3 DEBUT\r\n1\r\n-5\r\n2147483647\r\n&3 FIN\r\n2147483647\r\n2\r\n-1\r\n");
    const Tpage& page = *tabPages[pageCourante];
    EXPECT_EQ(page.Debut[1], 1);
    EXPECT_EQ(page.Fin[1], 2);
    EXPECT_EQ(page.Debut[2], 0);
    EXPECT_EQ(page.Fin[2], 2);
    EXPECT_EQ(page.Debut[3], 0) << "an end before the rows: the interval of a new page";
    EXPECT_EQ(page.Fin[3], -1);
}

// Only the first and last rows set the bounds, in either order. From 10 down to 0 over 11 rows the
// step is 1: the first row becomes 0, the last 10, and the maximum is one step further, 11. With 2
// at both ends the interval is widened to 2..3, so the step is 0.1 and the maximum 3.1. Rows
// between them keep their values.
TEST_F(PageTw3, UneSimulationPrendSesBornesDesLignesExtremes)
{
    DeuxVariables();
    modeAcquisition = acqSimulation;
    const struct {
        std::vector<double> x;
        double mini, maxi, premiere, derniere;
    } cas[] = {
        {{10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, 0, 11, 0, 10},
        {{2, 5, 5, 5, 5, 5, 5, 5, 5, 5, 2}, 2, 3.1, 2, 3},
        {{4}, 4, 5, 4, 4},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.x.size());
        QByteArray octets = "page\r\n&" + QByteArray::number(c.x.size()) + " VALEUR VAR\r\n";
        for (double x : c.x)
            octets += QByteArray::number(x) + " 0\r\n";
        LitPageDe(octets);
        fichierTexte.Ferme();
        const Tpage& page = *tabPages[pageCourante];
        EXPECT_DOUBLE_EQ(page.miniSimulation, c.mini);
        EXPECT_DOUBLE_EQ(page.maxiSimulation, c.maxi);
        EXPECT_EQ(page.ValeurVar[0][0], c.premiere);
        EXPECT_EQ(page.ValeurVar[0][c.x.size() - 1], c.derniere);
        if (c.x.size() > 2) {
            // The second row still holds what was read, 9 in the first case, although the rows at
            // both ends were rewritten.
            EXPECT_EQ(page.ValeurVar[0][1], c.x[1]);
        }
    }
}

// The table is full, so the page's comment is consumed but no section is read. Its OPTIONS would
// switch a page off; page 32 staying active shows they were not applied to the last page.
TEST_F(PageTw3, AuDelaDeTrenteDeuxPagesLaPageNEstPasLue)
{
    DeuxVariables();
    for (int p = 1; p <= NbreMaxPages; ++p)
        Page(0);
    LitPageDe("en trop\r\n&2 OPTIONS\r\n0\r\n0\r\n");
    EXPECT_EQ(NbrePages, NbreMaxPages);
    EXPECT_EQ(ligneCourante, "&2 OPTIONS");
    EXPECT_TRUE(tabPages[NbreMaxPages]->Active);
}

// A long page: its rows come back as the text written holds them, bit for bit, in a page that took
// room for them at once; written again, the document gives the same bytes.
TEST_F(PageTw3, UneLonguePageRelueValeurPourValeur)
{
    DeuxVariables();
    Ajoute("z");
    constexpr int lignes = 30000;
    Tpage& page = Page(lignes, "longue");
    // A fixed seed gives the same draws at each run, so a failure can be repeated.
    std::mt19937_64 hasard(62);
    const double speciaux[] = {NaN, std::numeric_limits<double>::infinity(), -0.0, 5e-324, 1e308};
    for (int i = 0; i < lignes; ++i)
        for (int k = 0; k < 3; ++k) {
            // About one draw in fifty takes a special value; the others use the 64 bits directly
            // as a double, which covers the whole range of exponents and can also give NaN or
            // infinity. Column 1 instead gets thousandths between -1000 and 1000.
            const std::uint64_t tirage = hasard();
            double v = tirage % 50 == 0 ? speciaux[tirage / 50 % std::size(speciaux)]
                                        : std::bit_cast<double>(tirage);
            if (k == 1)
                v = static_cast<double>(tirage % 2000001) / 1000 - 1000; // decimal-looking values
            page.ValeurVar[k][i] = v;
            page.IncertVar[k][i] = std::isnan(v) ? 0.5 : std::abs(v) / 100;
        }
    // The page goes with the document read back: its columns are kept here.
    const std::vector<TVecteur> valeurs(page.ValeurVar.begin(), page.ValeurVar.begin() + 3);
    const std::vector<TVecteur> incertitudes(page.IncertVar.begin(), page.IncertVar.begin() + 3);
    const QByteArray octets = Ecrit();
    RelitPages(chemin());
    ASSERT_EQ(NbrePages, 1);
    const Tpage& relue = *tabPages[1];
    ASSERT_EQ(relue.nmes(), lignes);
    // The columns are exactly one place longer than the rows. Growing step by step would have left
    // a different size.
    EXPECT_EQ(TailleColonnes(relue), static_cast<std::size_t>(lignes) + 1) << "room taken once";
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < lignes; ++i)
            for (const bool incert : {false, true}) {
                const double ecrite = (incert ? incertitudes : valeurs)[k][i];
                const double lue = (incert ? relue.IncertVar : relue.ValeurVar)[k][i];
                // The file holds fewer digits than a double, so the value read is compared with
                // the value of the written text, not with the original. The extra zero byte ends
                // the string for strtod.
                char texte[largeurReelFichier + 1] = {};
                FormatReelFichier(ecrite, texte);
                const double attendue = std::strtod(texte, nullptr);
                ASSERT_TRUE(std::bit_cast<std::uint64_t>(lue) == std::bit_cast<std::uint64_t>(attendue) ||
                            (std::isnan(lue) && std::isnan(attendue)))
                    << "column " << k << (incert ? " uncertainty" : "") << " row " << i << ": " << lue;
            }
    EXPECT_EQ(Ecrit(), octets);
}

// Values without uncertainties: writing the document and reading it back give no uncertainty
// column any memory, and each still reads as missing; the values come back.
TEST_F(PageTw3, SansIncertitudesLesColonnesDIncertitudeRestentSansMemoire)
{
    DeuxVariables();
    Tpage& page = Page(3);
    for (int i = 0; i < 3; ++i) {
        page.ValeurVar[0][i] = i;
        page.ValeurVar[1][i] = 10 * i;
    }
    const QByteArray octets = Ecrit();
    EXPECT_TRUE(Section(octets, "INCERT VAR").isEmpty());
    EXPECT_FALSE(page.IncertVar[0].alloue() || page.IncertVar[1].alloue()) << "the writer only reads";
    RelitPages(chemin());
    ASSERT_EQ(NbrePages, 1);
    const Tpage& relue = *tabPages[1];
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FALSE(relue.IncertVar[k].alloue());
        // The column reports the page's size although it holds no memory, so code that indexes it
        // by row still gets NaN, as the next check shows.
        EXPECT_EQ(relue.IncertVar[k].size(), TailleColonnes(relue));
        EXPECT_TRUE(std::isnan(relue.IncertVar[k][2]));
        EXPECT_EQ(relue.ValeurVar[k][2], k == 0 ? 2 : 20);
    }
    EXPECT_FALSE(relue.incertNulle.alloue());
}
