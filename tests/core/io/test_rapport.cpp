// The shared parts of the reports: header, range and constants lines, active pages, the current
// page kept across page loops, and the LaTeX of the expressions and of the models.
#include "../model/compile_outils_test.h"
#include "io/latex.h"
#include "io/rapport.h"
#include "model/compile_expression.h"
#include "model/compile_modele.h"
#include "util/tavutil_nombres.h"

#include <QLocale>
#include <utility>

namespace {

// Tests the text and LaTeX pieces that reports are built from. Each test sets up quantities, pages
// or models in the global document, calls one of the report functions, and inspects the returned
// text or the lines added to the global listeLatex. That list accumulates, so it is cleared around
// each test and between calls inside a test. A test that puts its own model in a global slot parks
// the original in the fixture, and TearDown puts it back.
class Rapport : public DocumentVide {
protected:
    void SetUp() override
    {
        // The base class prepares the document first; the LaTeX state cleared afterwards is global
        // too, and leftover lines would upset the checks on the list's size.
        DocumentVide::SetUp();
        listeLatex.clear();
        modeLatex = false;
    }
    void TearDown() override
    {
        listeLatex.clear();
        modeLatex = false;
        // The document's own model objects come back, so that no later test meets these.
        if (modeleDocument)
            tabModeles[1] = std::move(modeleDocument);
        // The pointer is null unless the test swapped this slot, so other tests leave it alone.
        // The move also destroys the model the test had put there.
        if (modeleDefiniDocument)
            tabModelesDefinis[1] = std::move(modeleDefiniDocument);
        // Comes last, so that the base class finds the document's own models back in their slots.
        DocumentVide::TearDown();
    }
    // A quantity calculated from its expression.
    static Tgrandeur* Calculee(const char* nom, const char* expression)
    {
        // Quantities used in the expression must already exist: "3*t+1" needs t to have been
        // added. A failed compilation is reported, but the quantity is still returned.
        Tgrandeur* g = Ajoute(QString::fromLatin1(nom), Variable, g_fonction);
        g->fonct->expression = QString::fromLatin1(expression);
        int pos = 0, lon = 0;
        EXPECT_TRUE(CompileG(*g, pos, lon, 0)) << expression;
        return g;
    }
    static QString Liste() { return listeLatex.join(u'\n'); }

    // Hold the document's models while a test's models occupy slot 1 of each table; null means
    // that nothing was swapped.
    std::unique_ptr<Tmodele> modeleDocument, modeleDefiniDocument;
};

TEST_F(Rapport, HeaderLineHasTheDateAfterABlankAndIsEmptyWithNothingToPrint)
{
    const QDate jour(2026, 3, 4);
    // The expected date is formatted with the same default locale and short format, so the test
    // does not depend on the machine's regional settings.
    const QString date = QLocale().toString(jour, QLocale::ShortFormat);
    EXPECT_EQ(LigneEntete({}, true, jour), u' ' + date);
    EXPECT_EQ(LigneEntete({}, false, jour), QString());
    EXPECT_EQ(LigneEntete(QStringLiteral("Lab 3"), true, jour), QStringLiteral("Lab 3 ") + date);
    EXPECT_EQ(LigneEntete(QStringLiteral("Lab 3"), false, jour), QStringLiteral("Lab 3"));
}

TEST_F(Rapport, ActivePagesAndTheCurrentPageIsGivenBackEvenOnAnError)
{
    CreePages(4, 3);
    // With page 2 inactive, the list keeps the real page numbers 1, 3 and 4 and does not renumber
    // them.
    tabPages[2]->Active = false;
    EXPECT_EQ(PagesActives(), (std::vector<int>{1, 3, 4}));
    pageCourante = 3;
    try {
        // Declared inside the try block, so unwinding destroys the guard before the handler runs,
        // and the check below sees the page after that. The loop visits pages 1 and 3 and never
        // reaches page 4.
        TgardePageCourante garde;
        for (int p : PagesActives()) {
            pageCourante = p;
            if (p == 3)
                throw std::runtime_error("printer gone");
        }
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(pageCourante, 3);
}

TEST_F(Rapport, ReferenceLineNames)
{
    EXPECT_EQ(NomLigneRappel(lrTangente), QStringLiteral("Tangents"));
    EXPECT_EQ(NomLigneRappel(lrEquivalenceManuelle), QStringLiteral("Equivalences"));
    EXPECT_EQ(NomLigneRappel(lrXdeY), QStringLiteral("Model values"));
}

TEST_F(Rapport, SimulationRangeLineUsesTheFirstQuantityAndItsUnit)
{
    Ajoute(QStringLiteral("t"), Variable, g_experimentale, QStringLiteral("s"));
    CreePages(1, 10);
    tabPages[1]->miniSimulation = 0;
    tabPages[1]->maxiSimulation = 2.5;
    // The line is checked piece by piece, from "t=0" through ".." and "2.5" to the final unit,
    // which leaves the spacing between the pieces free.
    const QString ligne = LigneIntervalleSimulation(1);
    EXPECT_TRUE(ligne.startsWith(QStringLiteral("t=0"))) << ligne.toStdString();
    EXPECT_TRUE(ligne.contains(QStringLiteral(".."))) << ligne.toStdString();
    EXPECT_TRUE(ligne.contains(QStringLiteral("2.5"))) << ligne.toStdString();
    EXPECT_TRUE(ligne.endsWith(QStringLiteral("s"))) << ligne.toStdString();
}

TEST_F(Rapport, MemoLinesGiveEquationsValuesAndComments)
{
    // t, x and v are the only known names here; w is left undefined so that its line gives
    // nothing.
    Ajoute(QStringLiteral("t"));
    Calculee("x", "3*t+1");
    Calculee("v", "2*t");
    CreePages(1, 3);
    struct Cas {
        const char* ligne;
        const char* attendu; // a line of the output that must be there; null: nothing at all
    };
    // "v''=-4*v" is recognised as an equation of v, and the expected LaTeX starts with v without
    // the primes.
    const Cas cas[] = {
        {"x = 3*t+1", "\\[ x="},
        {"v''=-4*v", "\\[ v="},
        {"2*3", "6"},
        {"'Free fall of a ball", "Free fall of a ball"},
        {"w=2*t", nullptr},   // not a known quantity
        {" =2", nullptr},     // no name
        {"x=", nullptr},      // nothing after the sign
        {"2*+*", nullptr},    // does not compile
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.ligne);
        // The function adds to the list, so lines from the previous case could satisfy or spoil
        // this one.
        listeLatex.clear();
        AjouteExpressionsLatex({QString::fromUtf8(c.ligne)});
        // A null expectation demands an empty list; the continue keeps the null pointer out of the
        // text search below.
        if (c.attendu == nullptr) {
            EXPECT_TRUE(listeLatex.isEmpty()) << Liste().toStdString();
            continue;
        }
        EXPECT_TRUE(Liste().contains(QString::fromUtf8(c.attendu))) << Liste().toStdString();
    }
    // The lone expression gives its equation first, the expression alone, then its value.
    listeLatex.clear();
    AjouteExpressionsLatex({QStringLiteral("2*3")});
    ASSERT_EQ(listeLatex.size(), 2) << Liste().toStdString();
    EXPECT_EQ(listeLatex[0], QStringLiteral("\\[ 2\\cdot 3 \\]"));
    // Compared as a number, so that the way the value is written does not matter.
    EXPECT_EQ(listeLatex[1].trimmed().toDouble(), 6.0) << listeLatex[1].toStdString();
}

TEST_F(Rapport, DescribedExperimentalQuantitiesOneAsALineSeveralAsAList)
{
    Tgrandeur* t = Ajoute(QStringLiteral("t"));
    Tgrandeur* u = Ajoute(QStringLiteral("u"));
    Ajoute(QStringLiteral("w")); // no description: left out
    NbreVariab = 3;
    t->fonct->expression = QStringLiteral("time");
    AjouteExpressionsLatex({});
    // A single description gives three entries, the text between two empty lines, with no list
    // environment.
    EXPECT_EQ(listeLatex, (QStringList{QString(), QStringLiteral("t : time"), QString()}));

    listeLatex.clear();
    u->fonct->expression = QStringLiteral("voltage");
    AjouteExpressionsLatex({});
    // Two descriptions give four entries: the opening, one item each for t and u, and the closing.
    // w adds none.
    ASSERT_EQ(listeLatex.size(), 4) << Liste().toStdString();
    EXPECT_EQ(listeLatex.front(), QStringLiteral("\\begin{itemize}"));
    EXPECT_TRUE(listeLatex[1].contains(QStringLiteral("t : time")));
    EXPECT_TRUE(listeLatex[2].contains(QStringLiteral("u : voltage")));
    EXPECT_EQ(listeLatex.back(), QStringLiteral("\\end{itemize}"));
}

TEST_F(Rapport, ModelsAreColouredOnlyWhenThereAreSeveralAndCommentLinesComeFirst)
{
    Tgrandeur* x = Calculee("x", "2");
    Tgrandeur* y = Calculee("y", "3");
    auto modele = [](Tgrandeur* g, TColor couleur) {
        auto m = std::make_unique<Tmodele>();
        m->addrY = g;
        m->couleur = couleur;
        return m;
    };
    // std::exchange installs the test's model and hands the original to the fixture in one step,
    // for TearDown to restore.
    modeleDocument = std::exchange(tabModeles[1], modele(x, 0x0000FF));
    NbreModeles = 1;
    AjouteModelesLatex({QStringLiteral("'linear fit"), QStringLiteral("x=a*t")});
    // Two entries: the comment without its apostrophe, then the one model. The memo line "x=a*t"
    // adds no entry of its own.
    ASSERT_EQ(listeLatex.size(), 2) << Liste().toStdString();
    EXPECT_EQ(listeLatex[0].trimmed(), QStringLiteral("linear fit"));
    EXPECT_FALSE(listeLatex[1].contains(QStringLiteral("\\color"))) << Liste().toStdString();

    listeLatex.clear();
    // Each table now holds one model, so the colouring must depend on the total over both tables,
    // here 2, not on either count alone.
    modeleDefiniDocument = std::exchange(tabModelesDefinis[1], modele(y, 0x00FF00));
    NbreModelesDefinis = 1;
    // With no memo lines there are still two entries, so the equations come from the model tables.
    AjouteModelesLatex({});
    ASSERT_EQ(listeLatex.size(), 2) << Liste().toStdString();
    EXPECT_TRUE(listeLatex[0].contains(QStringLiteral("\\color"))) << Liste().toStdString();
    EXPECT_TRUE(listeLatex[1].contains(QStringLiteral("\\color"))) << Liste().toStdString();
}

} // namespace
