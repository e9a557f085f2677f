// The LaTeX output list: the document, texts, tables, equations and expression trees.
#include "../model/compile_outils_test.h"
#include "io/latex.h"
#include "model/compile_arbre.h"
#include "util/erreurs.h"
#include "util/grilletextes.h"
#include "util/tavutil_messages.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Feeds literal rows to AjouteTableauLatex through the TgrilleTextes interface. The first row
// fixes the column count, so each later row needs at least as many cells.
class Grille : public TgrilleTextes {
public:
    Grille(std::vector<QStringList> lignes) : lignes_(std::move(lignes)) {}
    // The empty case is tested first because lignes_[0] does not exist in a table without rows;
    // such a table reports 0 columns.
    int NbreColonnes() const override { return lignes_.empty() ? 0 : static_cast<int>(lignes_[0].size()); }
    int NbreLignes() const override { return static_cast<int>(lignes_.size()); }
    // The call gives the column first but the storage is by row: with {"t", "a"} as row 0,
    // Texte(1, 0) reads lignes_[0][1], which is "a". Both indexes must lie within the two counts
    // above.
    QString Texte(int c, int l) const override { return lignes_[static_cast<std::size_t>(l)][c]; }

private:
    std::vector<QStringList> lignes_;
};

// listeLatex and paramInverse are shared state that outlives a test, so the set-up resets them
// before the quantities t, a, b and c are added.
class SortieLatex : public DocumentVide {
protected:
    void SetUp() override
    {
        DocumentVide::SetUp();
        listeLatex.clear();
        // Parameters are numbered from 1 to NbreMaxParam inclusive. A flag left true, as
        // TreesBecomeMathematics leaves the one of tau, would turn a product by that parameter
        // into a fraction in a later test.
        for (int k = 1; k <= NbreMaxParam; ++k)
            paramInverse[k] = false;
        for (const char* nom : {"t", "a", "b", "c"})
            Ajoute(nom);
    }
    void TearDown() override
    {
        listeLatex.clear();
        DocumentVide::TearDown();
    }

    // The tree of an expression of the quantities t, a, b and c; unknown names are parameters.
    Pelement Arbre(const QString& texte)
    {
        Tfonction f;
        f.expression = texte;
        // The loop marks the quantities that exist at the time of the call, so a test must add its
        // own before parsing. "-d/tau" is parsed after d is added for this reason; otherwise d
        // would be taken for a parameter.
        for (int i = 0; i < NbreGrandeurs; ++i)
            f.depend.set(i);
        int pos = 0, lon = 0;
        // A non-fatal check is needed here, since the ASSERT macros only compile in functions that
        // return void. After a failed parse the caller still receives whatever calcul holds.
        EXPECT_TRUE(AnalyseExpression(f, pos, lon, true)) << texte.toStdString();
        // The tree is a member of f, not a local variable, so it is not moved implicitly on
        // return; the explicit move hands it over before f is destroyed.
        return std::move(f.calcul);
    }
    // The result of IndexNom is used as an index without a test, so the name must belong to a
    // quantity already added.
    static Tgrandeur* G(const char* nom) { return tabGrandeurs[IndexNom(QString::fromLatin1(nom))]; }
};

TEST_F(SortieLatex, ThePreambleStartsTheListAgainAndTheDocumentEnds)
{
    nomUtilisateur = QStringLiteral("Ada");
    // This line and the preamble titled "first" must both vanish when the next preamble starts the
    // list again. If either stayed, the list would hold more than 22 lines: 21 of preamble and the
    // closing one.
    AjouteLigneLatex(QStringLiteral("left over"));
    DebutDocumentLatex(QStringLiteral("first"));
    DebutDocumentLatex(QStringLiteral("Titration"));
    FinDocumentLatex();
    // Fatal on failure, because the checks below index the list up to 21.
    ASSERT_EQ(listeLatex.size(), 22);
    EXPECT_EQ(listeLatex[0], "%!TEX encoding = UTF-8 Unicode");
    EXPECT_EQ(listeLatex[1], "\\documentclass[english]{article}");
    EXPECT_EQ(listeLatex[13], "\\usepackage{pgfplots}");
    // The title typed heads the page.
    EXPECT_EQ(listeLatex[15], "\\title{Titration}");
    EXPECT_EQ(listeLatex[16], "\\author{Ada}");
    EXPECT_TRUE(listeLatex[17].startsWith("\\date{"));
    EXPECT_EQ(listeLatex[18], "\\pgfplotsset{compat=1.18}");
    EXPECT_EQ(listeLatex[19], "\\begin{document}");
    EXPECT_EQ(listeLatex[20], "\\maketitle");
    EXPECT_EQ(listeLatex[21], "\\end{document}");
    EXPECT_FALSE(listeLatex.join('\n').contains("first"));
    // Without a title the title block is left commented out, ready to be filled in.
    DebutDocumentLatex(QStringLiteral(" "));
    // A title of one space counts as no title, yet it is kept inside the commented line. The lines
    // keep their places, so indexes 15, 16 and 20 are the same as with a title.
    EXPECT_EQ(listeLatex[15], "%\\title{ }");
    EXPECT_EQ(listeLatex[16], "%\\author{Ada}");
    EXPECT_EQ(listeLatex[20], "%\\maketitle");
}

TEST_F(SortieLatex, TextsItemsListsParagraphsAndTables)
{
    // The two raised characters of "⁻²" must share one exponent, $^{-2}$, rather than give two
    // exponents in a row.
    AjouteTexteLatex(QStringLiteral("g = 9.8 m·s⁻²"));
    AjouteParagrapheLatex(QStringLiteral("Résumé & #1"));
    AjouteItemLatex(QStringLiteral("a(m/s^2)"));
    // A list of texts, a list of LaTeX lines, and no list at all without lines.
    AjouteListeLatex({QStringLiteral("share & 50% a_b")}, false);
    // The latex kind passes the backslashes, braces and dollars through untouched, where plain
    // text would have them escaped. The flag set to true is what gives [label=].
    AjouteListeLatex({QStringLiteral("$a=\\SI{2}{m}$")}, true, TtexteLatex::latex);
    // An itemize without any \item is an error in LaTeX, so an empty list must not even write its
    // begin and end lines.
    AjouteListeLatex({}, true);
    // The expected list has two empty entries in a row: this one, then the one that the table puts
    // before its tabular.
    AjouteLigneLatex(QString());
    AjouteTableauLatex(Grille({{"t", "a", "b"}, {"1", "-2", "3"}}));
    const QStringList attendu = {
        QStringLiteral("g = 9.8 m$\\cdot$s$^{-2}$"),
        QStringLiteral("\\paragraph{Résumé \\& \\#1}"),
        QStringLiteral("\\item a(m/s\\textasciicircum{}2)"),
        QStringLiteral("\\begin{itemize}"),
        QStringLiteral("\\item share \\& 50\\% a\\_b"),
        QStringLiteral("\\end{itemize}"),
        QStringLiteral("\\begin{itemize}[label=]"),
        QStringLiteral("\\item $a=\\SI{2}{m}$"),
        QStringLiteral("\\end{itemize}"),
        QString(),
        QString(),
        QStringLiteral("\\begin{tabular}{|c|c|c|}"),
        QStringLiteral("t & a & b\\\\"),
        QStringLiteral("1 & $-$2 & 3\\\\"),
        QStringLiteral("\\end{tabular}"),
    };
    EXPECT_EQ(listeLatex, attendu);
}

// A table taller than a page is cut into tabulars, each headed by the table's head; the texts of
// the cells are converted, the quantities window's LaTeX head goes as it is.
TEST_F(SortieLatex, ALongTableIsCutIntoTabularsThatEachRepeatItsHead)
{
    // Two head rows and 58 body rows. Each body row carries its own number, so a row lost,
    // repeated or moved at a cut shows up.
    std::vector<QStringList> lignes{{"f", "y"}, {"kHz", "V"}};
    for (int i = 0; i < 58; ++i)
        lignes.push_back({QString::number(i), QStringLiteral("%1·10⁻³").arg(i)});
    // The 2 is the number of head rows to repeat at the top of each tabular.
    AjouteTableauLatex(Grille(lignes), 2);
    QList<qsizetype> debuts;
    for (qsizetype k = 0; k < listeLatex.size(); ++k)
        if (listeLatex[k] == "\\begin{tabular}{|c|c|}")
            debuts << k;
    ASSERT_EQ(debuts.size(), 3) << listeLatex.join('\n').toStdString();
    QStringList corps;
    for (const qsizetype d : debuts) {
        SCOPED_TRACE(d);
        EXPECT_EQ(listeLatex[d - 1], "");
        EXPECT_EQ(listeLatex[d + 1], "f & y\\\\");
        EXPECT_EQ(listeLatex[d + 2], "kHz & V\\\\");
        qsizetype k = d + 3;
        // The bound on the size stops the search if a closing line is absent. On exit k is at
        // \end{tabular}, so k - d - 1 counts the rows in between, heads included: a begin at 1 and
        // an end at 25 make 23 rows.
        for (; k < listeLatex.size() && listeLatex[k] != "\\end{tabular}"; ++k)
            corps << listeLatex[k];
        EXPECT_LE(k - d - 1, lignesTabularLatex);
    }
    // The bodies joined together must give back the 58 rows, in order and without the repeated
    // heads.
    ASSERT_EQ(corps.size(), 58);
    for (int i = 0; i < 58; ++i)
        EXPECT_EQ(corps[i], QStringLiteral("%1 & %1$\\cdot$10$^{-3}$\\\\").arg(i));

    listeLatex.clear();
    // The latex kind applies to the one head row only: \si{\second} stays as typed while "5 %" in
    // the body becomes 5 \%.
    AjouteTableauLatex(Grille({{"$t$", "\\si{\\second}"}, {"1·10⁻³", "5 %"}}), 1, TtexteLatex::latex);
    EXPECT_EQ(listeLatex, (QStringList{"", "\\begin{tabular}{|c|c|}", "$t$ & \\si{\\second}\\\\",
                                       "1$\\cdot$10$^{-3}$ & 5 \\%\\\\", "\\end{tabular}"}));
}

TEST_F(SortieLatex, TreesBecomeMathematics)
{
    struct Cas {
        const char* expression;
        const char* latex;
    };
    // Brackets follow the structure of the tree, not the typed text: b+c loses them under a
    // fraction bar, which already groups it, and keeps them in a product. An argument holding a
    // fraction gets the stretching \left( and \right).
    const Cas cas[] = {
        {"a/(b+c)", "\\frac{a}{b+c}"},
        {"(a+b)*c", "(a+b)\\cdot c"},
        {"a*(b-c)", "a\\cdot (b-c)"},
        {"sin(a/b)", "\\sin \\left(\\frac{a}{b}\\right)"},
        {"sqrt(a+b)", "\\sqrt{a+b}"},
        {"exp(-t/tau)", "\\exp (-\\frac{t}{tau})"},
        {"cos(a)^b", "\\cos (a)^{b}"},
        {"ch(a)+abs(b)", "\\cosh (a)+\\| b \\|"},
        {"pi*a", "\\pi\\cdot a"},
        // A difference takes away the whole sum, a power raises the whole product.
        {"a-(b+c)", "a-(b+c)"},
        {"(a*b)^c", "(a\\cdot b)^{c}"},
        {"(a/b)^c", "\\left(\\frac{a}{b}\\right)^{c}"},
        {"-(a+b)", "-(a+b)"},
        {"ath(a)", "\\operatorname{atanh} (a)"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.expression);
        const Pelement p = Arbre(QString::fromLatin1(c.expression));
        EXPECT_EQ(ElementVersLatex(p.get()), QString::fromLatin1(c.latex));
    }

    // (a+b)^2 with the power operator, which the reader turns into a square.
    const Pelement puissance = NouvelOperateur(u'^', Arbre("a+b"), NouveauNombre(2));
    EXPECT_EQ(ElementVersLatex(puissance.get()), "(a+b)^{2}");
    const Pelement carre = Arbre("(a+b)^2");
    // The square node writes a bare ^2, while the power operator above puts its exponent in
    // braces.
    EXPECT_EQ(ElementVersLatex(carre.get()), "(a+b)^2");
    EXPECT_EQ(ElementVersLatex(nullptr), "");

    // A parameter fitted through its inverse divides.
    const Pelement inverse = Arbre("t*tau");
    // The flag is set after the tree is built, so the tree is still a product and the fraction
    // comes from ElementVersLatex reading the flag as it writes.
    paramInverse[CodeParamDeGrandeur(ParamNormal, IndexNom("tau"))] = true;
    EXPECT_EQ(ElementVersLatex(inverse.get()), "\\frac{t}{tau}");
}

TEST_F(SortieLatex, ColumnFunctionsAndIndexedValues)
{
    // The three trees come before the two quantities in the call. Here t is passed before a, yet a
    // is written first.
    const Pelement pente = NouvelleFonctionGlb(Pente, nullptr, nullptr, nullptr, G("t"), G("a"));
    // As they are typed, with the names the language reads: the ordinate first for a slope.
    EXPECT_EQ(ElementVersLatex(pente.get()), "slope(a,t)");
    const Pelement derivee = NouvelleFonctionGlb(Derivee, nullptr, nullptr, nullptr, G("t"), G("a"));
    EXPECT_EQ(ElementVersLatex(derivee.get()), "\\frac{ \\mathrm{d} a}{ \\mathrm{d} t}");
    // The quantity t is passed after the trees a and b but written ahead of them.
    const Pelement modulo = NouvelleFonctionGlb(cPhaseModulo, Arbre("a"), Arbre("b"), nullptr, G("t"), nullptr);
    EXPECT_EQ(ElementVersLatex(modulo.get()), "modul(t,a,b)");
    const Pelement gauss = NouvelleFonctionGlb(cGauss, Arbre("a"), Arbre("b"), nullptr, G("t"), nullptr);
    EXPECT_EQ(ElementVersLatex(gauss.get()), "gauss(t,a,b)");
    // Here t is passed as a tree like a and b, with no quantity at all, and the order written is
    // that of the call.
    const Pelement creneau =
        NouvelleFonctionGlb(cCreneau, Arbre("t"), Arbre("a"), Arbre("b"), nullptr, nullptr);
    EXPECT_EQ(ElementVersLatex(creneau.get()), "creneau(t,a,b)");
    // The index is given as the number 2.5, without trees, and only its whole part 2 appears
    // between the brackets.
    const Pelement indicee = NouvelleGrandeurIndicee(G("b"), nullptr, nullptr, 2.5);
    EXPECT_EQ(ElementVersLatex(indicee.get()), "b[2]");
    const Pelement choix = NouveauSiAlorsSinon(NouvelOperateur(u'>', Arbre("a"), Arbre("b")), Arbre("a"), Arbre("b"));
    EXPECT_EQ(ElementVersLatex(choix.get()),
              " \\textrm{if } a>b \\newline \\textrm{ then } a \\newline \\textrm{ else } b");
}

TEST_F(SortieLatex, EquationsByKindOfCalculation)
{
    Tgrandeur* v = Ajoute("v", Variable, g_fonction);
    v->fonct->expression = "a/(b+c)";
    v->fonct->calcul = Arbre("a/(b+c)");
    Tgrandeur* w = Ajoute("w", Variable, g_deriveeSeconde);
    w->fonct->calcul = NouvelleFonctionGlb(DeriveeSeconde, nullptr, nullptr, nullptr, G("t"), G("a"));
    Tgrandeur* m = Ajoute("m", Variable, g_experimentale);
    m->fonct->expression = QStringLiteral("mass in g");
    // e has no expression and gives no line. Neither does r, whose kind is g_a_affecter, even
    // though it has an expression; hence six calls and four lines.
    Tgrandeur* e = Ajoute("e", Variable, g_experimentale);
    Tgrandeur* r = Ajoute("r", Variable, g_a_affecter);
    r->fonct->expression = "r=2";
    Tgrandeur* d = Ajoute("d", Variable, g_diff1);
    // The tree holds only the right-hand side; the derivative on the left is written from the
    // quantity and its kind.
    d->fonct->calcul = NouvelleFonctionGlb(EquaDiff1, Arbre("-d/tau"), nullptr, nullptr, nullptr, nullptr);

    for (const Tgrandeur* g : {v, w, m, e, r, d})
        AjouteEquationLatex(g->indexG);
    const QStringList attendu = {
        QStringLiteral("\\[ v=\\frac{a}{b+c} \\]"),
        QStringLiteral("\\[ w=\\frac{ \\mathrm{d} ^2a}{ \\mathrm{d} t^2} \\]"),
        QStringLiteral("\\[ m=\\text{mass in g} \\]"),
        QStringLiteral("\\[ \\frac{ \\mathrm{d} d}{ \\mathrm{d} t}=-\\frac{d}{tau} \\]"),
    };
    // Joined into standard strings, so that a failure prints both texts in readable form.
    EXPECT_EQ(listeLatex.join(u'\n').toStdString(), attendu.join(u'\n').toStdString());
}

TEST_F(SortieLatex, ModelInItsColour)
{
    Tmodele modele;
    modele.addrY = G("a");
    modele.calcul = Arbre("b*t+c");
    modele.couleur = clRed;
    // The same model is written twice, so the flag alone makes the difference. The braces around
    // \color keep the colour from spreading past the equation.
    AjouteModeleLatex(modele, true);
    AjouteModeleLatex(modele, false);
    EXPECT_EQ(listeLatex, QStringList({"\\[ {\\color{red}a=b\\cdot t+c} \\]", "\\[ a=b\\cdot t+c \\]"}));
}

TEST_F(SortieLatex, TheFileIsWrittenInUtf8AndItsErrorsReachTheCaller)
{
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString nom = dossier.filePath("rapport.tex");
    {
        // The old file is longer than the new text, so any of its 1000 bytes left behind would
        // show in the comparison. The block closes it before the writer opens the same name.
        QFile ancien(nom);
        ASSERT_TRUE(ancien.open(QIODevice::WriteOnly));
        ancien.write(QByteArray(1000, 'x'));
    }
    listeLatex = {QStringLiteral("Été"), QString(), QStringLiteral("\\end{document}")};
    EcritFichierLatex(nom);
    QFile fichier(nom);
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    // The bytes are compared raw: C3 89 is É and C3 A9 is é in UTF-8. Each entry ends with a
    // newline, the last one too, and the empty entry leaves a blank line.
    EXPECT_EQ(fichier.readAll(), QByteArray("\xC3\x89t\xC3\xA9\n\n\\end{document}\n"));
    EXPECT_THROW(EcritFichierLatex(dossier.filePath("missing/rapport.tex")), EInOutError);
}

} // namespace
