/*
 * Checks how the lines of a memo are classified, rewritten, tidied and compiled, and what the user
 * is shown for them. The LigneMemo cases call the text functions alone, with no document. The
 * MemoFenetre cases compile whole memos against one page where t is 0, 1, 2, then look up the
 * quantities created or the error returned. A compile also tidies the list it is given, so error
 * positions refer to the list as it stands afterwards.
 */
#include "../model/test_compile_expression_outils.h"

#include "shell/valeurs_memo.h"

#include <cmath>

namespace {

// One page of three rows with the time t in s, measured, as the window compiles its memo.
class MemoFenetre : public Memo {
protected:
    void SetUp() override
    {
        Memo::SetUp();
        Ajoute("t", Variable, g_experimentale, "s");
        CreePages(1, 3);
        // With t equal to its row number, expected values can be read off directly: 2*t is 4 in
        // row 2.
        for (int r = 0; r < 3; ++r)
            tabPages[1]->ValeurVar[0][r] = r;
        tabPages[1]->AffecteVariableP(false);
    }

    // The list is taken by reference because compiling rewrites it; callers must keep using the
    // same list to locate an error.
    TresultatCompileMemo CompileTexte(QStringList& lignes) { return CompileLignesMemo(lignes); }
    // The text an error selects in the memo.
    static QString Selection(const QStringList& lignes, const TresultatCompileMemo& r)
    {
        // The start is an offset in the whole memo, not in the faulty line, with one line feed
        // between lines.
        return lignes.join(u'\n').mid(r.debut, r.longueur);
    }
};

} // namespace

TEST(LigneMemo, GenreDesLignes)
{
    struct Cas {
        const char* ligne;
        TgenreLigneMemo genre;
    };
    // A loop needs its "do begin"; a For without it is classed as a definition because of its
    // equals sign. "end" counts only as a whole word, so endx=3 defines a quantity. With nothing
    // to the left of the equals sign, the line is an expression.
    const Cas cas[] = {
        {"", TgenreLigneMemo::commentaire},
        {"   ", TgenreLigneMemo::commentaire},
        {"  ' y=2", TgenreLigneMemo::commentaire},
        {";note", TgenreLigneMemo::commentaire},
        {"for k:=1 to 3 do begin", TgenreLigneMemo::debutBoucle},
        {"For k:=1 to 3", TgenreLigneMemo::definition},
        {"end", TgenreLigneMemo::finBoucle},
        {"end;", TgenreLigneMemo::finBoucle},
        {"endfor", TgenreLigneMemo::finBoucle},
        {"endx=3", TgenreLigneMemo::definition},
        {"2*3", TgenreLigneMemo::expression},
        {"  = 4", TgenreLigneMemo::expression},
        {"y = 2*t", TgenreLigneMemo::definition},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.ligne);
        EXPECT_EQ(GenreLigneMemo(QString::fromUtf8(c.ligne)), c.genre);
    }
}

TEST(LigneMemo, OperateursMotsProtegesPartoutSurLaLigne)
{
    struct Cas {
        const char* ligne;
        const char* compilable;
    };
    // Each word operator is put between $ signs before the blanks go, otherwise a AND b would
    // become the single name aANDb. Its letter case is kept. The last line shows that a tab before
    // the word is not taken for a space: no $ is added.
    const Cas cas[] = {
        {"c = a AND b", "c=a$AND$b"},
        {"c = a and b", "c=a$and$b"},
        {"c = a AND b AND d", "c=a$AND$b$AND$d"},
        {"c = a or b Xor d", "c=a$or$b$Xor$d"},
        {"c = a NAND b", "c=a$NAND$b"},
        {"r = n mod 3 + m MOD 2", "r=n$mod$3+m$MOD$2"},
        // Words that merely contain an operator keep their letters.
        {"sand = band", "sand=band"},
        {"x = a\tAND b", "x=a\tANDb"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.ligne);
        QString attendu = QString::fromUtf8(c.compilable);
        // The expected text goes through the same blank removal as the line, so the tab in the
        // last case is treated alike on both sides.
        SupprimeEspaces(attendu);
        EXPECT_EQ(LigneCompilable(QString::fromUtf8(c.ligne)), attendu);
    }
}

TEST(LigneMemo, RangementDesLignesVides)
{
    struct Cas {
        QStringList avant;
        QStringList apres;
    };
    // Empty lines at the start go, and a run of them at the end shrinks to one. A line holding a
    // space is not empty and stays. A memo made of empty lines alone becomes an empty list.
    const Cas cas[] = {
        {{"", "", "a=1", "", "", ""}, {"a=1", ""}},
        {{"a=1", "", ""}, {"a=1", ""}},
        {{"a=1", ""}, {"a=1", ""}},
        {{" ", "a=1", "", ""}, {" ", "a=1", ""}},
        {{"", ""}, {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.avant.join('|').toStdString());
        QStringList lignes = c.avant;
        RangeMemo(lignes);
        EXPECT_EQ(lignes, c.apres);
    }
}

TEST_F(MemoFenetre, OperateursMotsCompilentLeMemeArbre)
{
    // With a = 1 and b = 0, AND and OR must give different results, so the comparison with f rules
    // out operators that are ignored or confused.
    QStringList lignes{"a = 1", "b = 0", "c = a AND b", "d = a and b", "e = a AND b AND a", "f = a OR b"};
    const TresultatCompileMemo r = CompileTexte(lignes);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(Nom("c")->valeurCourante, Nom("d")->valeurCourante);
    EXPECT_EQ(Nom("c")->valeurCourante, Nom("e")->valeurCourante);
    EXPECT_NE(Nom("c")->valeurCourante, Nom("f")->valeurCourante);
}

TEST_F(MemoFenetre, RangeLeMemoAvantDeLeCompiler)
{
    QStringList lignes{"", "", "y = 2*t", "", "", ""};
    ASSERT_TRUE(CompileTexte(lignes).ok);
    // The caller's own list has changed: the two leading lines are gone and one of the three
    // trailing ones remains.
    EXPECT_EQ(lignes, (QStringList{"y = 2*t", ""}));
}

TEST_F(MemoFenetre, DeuxPrimesOuGuillemetDonnentLaMemeEquation)
{
    for (const char* ligne : {"x'' = -x", "x\" = -x"}) {
        SCOPED_TRACE(ligne);
        QStringList lignes{QString::fromUtf8(ligne)};
        const TresultatCompileMemo r = CompileTexte(lignes);
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        ASSERT_NE(Nom("x"), nullptr);
        // Both spellings of the second derivative must lead to the same kind of equation.
        EXPECT_EQ(Nom("x")->fonct->genreC, g_diff2);
    }
}

TEST_F(MemoFenetre, ErreursSelectionnentLeTexteFautif)
{
    // The line number starts at 0 and counts in the tidied memo. The last field is the help number
    // returned with the error, 0 when there is none.
    struct Cas {
        QStringList lignes;
        int ligne;
        const char* selection;
        const char* message; // nullptr: the compiler's own
        int aide;
    };
    const Cas cas[] = {
        // Line breaks count as one character; the comment line counts as a line.
        {{"a = 1", "'note", "c=zz+1"}, 2, "zz", nullptr, 0},
        {{"y = 2*t", "x[i+1] = y"}, 1, "x[i+1]", "Syntax: x[i]=, not x[i+1]=", 22},
        {{"end"}, 0, "e", "end is allowed only at the end of a loop", 0},
        {{"2t = 3"}, 0, "2t", nullptr, 0},
        // Blanks of the memo count where the faulty text is.
        {{"y = 2*t", "", "z = 3 * zz + 1"}, 2, "zz", nullptr, 0},
        {{"  y [i+1] = t"}, 0, "y [i+1]", nullptr, 22},
        // A failure at the end of the line still shows a character.
        {{"a = (2"}, 0, "2", nullptr, 0},
        // A syntax error shows the token where no operand can begin.
        {{"a = 2 +* 3"}, 0, "*", "syntax error", 0},
        // Two numbers are not one: the blanks between them are the fault.
        {{"y = 2*t", "q = 2 3"}, 1, " ", "syntax error: a blank between two numbers", 0},
        {{"q = 1.5  .5*t"}, 0, "  ", "syntax error: a blank between two numbers", 0},
        {{"q = t*x2 3"}, 0, " ", "syntax error: a blank between two numbers", 0},
        // A loop on an index other than the row index would compute its body for no value.
        {{"for k:=0 to 3 do begin", "s=k*t", "end", "w=s+1"},
         0,
         "k",
         "Loops run on the row index i only: for i:=exp to exp do",
         0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.lignes.join('|').toStdString());
        QStringList lignes = c.lignes;
        const TresultatCompileMemo r = CompileTexte(lignes);
        // Fatal on purpose: the positions read below have a meaning only after a failed compile.
        ASSERT_FALSE(r.ok);
        EXPECT_EQ(r.ligne, c.ligne);
        // In the first case "a = 1" and "'note" take five characters each plus a line feed, so the
        // third line starts at 12 and zz is found at 14, with a length of 2.
        EXPECT_EQ(Selection(lignes, r), QString::fromUtf8(c.selection));
        if (c.message) {
            EXPECT_EQ(r.message, QString::fromUtf8(c.message));
        }
        EXPECT_FALSE(r.message.isEmpty());
        EXPECT_EQ(r.aide, c.aide);
    }
}

// Blanks beside an operator, a word operator or inside a text are no fault.
TEST_F(MemoFenetre, BlancsEntreNombresEtOperateurs)
{
    // The counterpart of the blank errors above: the numbers here are separated by an operator or
    // a comma as well, so even the double blank before the 2 is accepted.
    QStringList lignes{"a = 2 * 3", "b = 7 MOD 2", "c = 1 +  2", "d = IF(t > 1 , 1 , 0)"};
    const TresultatCompileMemo r = CompileTexte(lignes);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(Nom("a")->valeurCourante, 6);
    EXPECT_EQ(Nom("b")->valeurCourante, 1);
    EXPECT_EQ(Nom("c")->valeurCourante, 3);
}

TEST_F(MemoFenetre, LesLignesAvantLErreurRestentDefinies)
{
    // Compilation stops at the faulty second line: y stays, z is not created and w, though
    // correct, is never reached.
    QStringList lignes{"y = 2*t", "z = nimporte", "w = 1"};
    ASSERT_FALSE(CompileTexte(lignes).ok);
    EXPECT_NE(Nom("y"), nullptr);
    EXPECT_EQ(Nom("z"), nullptr);
    EXPECT_EQ(Nom("w"), nullptr);
}

TEST_F(MemoFenetre, IndiceCourantDuNomEstRetire)
{
    QStringList lignes{"y[i] = t[i]*2"};
    ASSERT_TRUE(CompileTexte(lignes).ok);
    ASSERT_NE(Nom("y"), nullptr);
    // The quantity is found under y, not y[i], and is computed for each row: t is 2 in row 2,
    // which gives 4.
    EXPECT_EQ((*Nom("y")->valeur)[2], 4);
}

TEST_F(MemoFenetre, ExpressionNueMontreSaValeurSansCreerDeGrandeur)
{
    QStringList lignes{"2*3"};
    const int avant = NbreGrandeurs;
    ASSERT_TRUE(CompileTexte(lignes).ok);
    EXPECT_EQ(NbreGrandeurs, avant);
    QString texte;
    // The line is asked for with blanks that the compiled memo does not have, and still gives its
    // value.
    ASSERT_TRUE(TexteValeurLigne(QStringLiteral("2 * 3"), texte));
    EXPECT_TRUE(texte.startsWith(QStringLiteral("6"))) << texte.toStdString();
    // False means there is no value to show: a comment, a line with a syntax error, then a
    // definition that varies from row to row.
    EXPECT_FALSE(TexteValeurLigne(QStringLiteral("' 2*3"), texte));
    EXPECT_FALSE(TexteValeurLigne(QStringLiteral("2 3"), texte));
    EXPECT_FALSE(TexteValeurLigne(QStringLiteral("y = 2*t"), texte));
}

TEST_F(MemoFenetre, ConstanteGlobaleMontreNomEtValeur)
{
    QStringList lignes{"g = 9.8"};
    ASSERT_TRUE(CompileTexte(lignes).ok);
    QString texte;
    ASSERT_TRUE(TexteValeurLigne(lignes.first(), texte));
    EXPECT_TRUE(texte.startsWith(QStringLiteral("g"))) << texte.toStdString();
    // The name and a digit are enough here, so the number format can change without breaking the
    // case.
    EXPECT_TRUE(texte.contains(QStringLiteral("9"))) << texte.toStdString();
}

TEST_F(MemoFenetre, GrandeurPredefinieIndefinieSeulementEnSimulation)
{
    QStringList lignes{"x[0] = 1"};
    ASSERT_TRUE(CompileTexte(lignes).ok);
    ASSERT_NE(Nom("x"), nullptr);
    // An initial value alone creates x as a forward declaration, a name still waiting for its
    // definition.
    EXPECT_EQ(Nom("x")->fonct->genreC, g_forward);
    EXPECT_FALSE(GrandeurPredefinieIndefinie());
    // Same document, other mode: only the simulation reports the name left without a definition.
    modeAcquisition = acqSimulation;
    EXPECT_TRUE(GrandeurPredefinieIndefinie());

    // The recurrence on the second line supplies the definition, so nothing is reported even in
    // simulation.
    QStringList definie{"x[0] = 1", "x = x[i-1] + 1"};
    ASSERT_TRUE(CompileTexte(definie).ok);
    EXPECT_FALSE(GrandeurPredefinieIndefinie());
}

TEST_F(MemoFenetre, TableauPleinFaitEchouerLaLigne)
{
    // Fills the table to its limit. Each name carries the current count, so no two are alike and
    // the loop ends.
    while (NbreGrandeurs < NbreMaxGrandeurs)
        Ajoute(QStringLiteral("q%1").arg(NbreGrandeurs));
    QStringList lignes{"y = 2*t"};
    const TresultatCompileMemo r = CompileTexte(lignes);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, QStringLiteral("Too many quantities"));
    // The refused line must not have added a quantity past the limit.
    EXPECT_EQ(NbreGrandeurs, NbreMaxGrandeurs);
}

TEST_F(MemoFenetre, ParametreExperimentalSansValeur)
{
    Tgrandeur* k = Ajoute("k", Constante);
    const int indexK = IndexGrandeur("k");
    // NaN marks the parameter as having no value on this page.
    tabPages[1]->ValeurConst[indexK] = std::nan("");
    struct Cas {
        const char* ligne;
        const char* message;
    };
    // The message depends on how k is used: a plain calculation lacks its value, a differential
    // equation asks for an initial one, and a memo that does not use k gets an empty message.
    const Cas cas[] = {
        {"y = k*t", "The value of the experimental parameter k is missing"},
        {"x' = -k*x", "Enter an initial value of k in the Parameters tab"},
        {"y = 2*t", ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.ligne);
        QStringList lignes{QString::fromUtf8(c.ligne)};
        // A missing parameter is no compile error; it is found by the separate call that follows.
        ASSERT_TRUE(CompileTexte(lignes).ok);
        EXPECT_EQ(ParametreExpManquant(), QString::fromUtf8(c.message));
    }
    // Once k has a value, the line that gave the first message no longer gives one.
    tabPages[1]->ValeurConst[indexK] = 2;
    QStringList lignes{"y = k*t"};
    ASSERT_TRUE(CompileTexte(lignes).ok);
    EXPECT_TRUE(ParametreExpManquant().isEmpty());
    EXPECT_NE(k, nullptr);
}
