// What the fit commands of the graph window do to the document.
#include "modelisation_factice.h"

#include "fit/commandesajustement.h"
#include "model/compile_document.h"
#include "model/compile_expression.h"
#include "model/compile_modele.h"

#include <cmath>

namespace {

// Fixture that swaps the graph window's interface for the length of a test. Tests fill a page,
// compile a model through Compile, set the bounds Debut[1] and Fin[1], then call a command and
// look at what it changed.
class CommandesAjustement : public DocumentAjustement {
protected:
    void SetUp() override
    {
        DocumentAjustement::SetUp();
        // Installing an interface returns the one it replaces, kept here so that TearDown can put
        // it back.
        avant = FixeInterfaceGrapheVariab(nullptr);
    }
    void TearDown() override
    {
        FixeInterfaceGrapheVariab(avant);
        indexTri = 0;
        DocumentAjustement::TearDown();
    }
    // n rows with x = row and y = 10·row.
    void PageLineaire(int n)
    {
        std::vector<double> xs, ys;
        for (int i = 0; i < n; ++i) {
            xs.push_back(i);
            ys.push_back(10.0 * i);
        }
        Page(xs, ys);
    }
    // The interface is installed before compiling because it decides whether the initial value is
    // fitted: y'=-k*y has k as its only parameter without it, and y0 as well with it.
    void Compile(const QString& texte, bool origine)
    {
        FixeInterfaceGrapheVariab(origine ? &origineAjustee : nullptr);
        fenetre.Compile(texte);
        ASSERT_TRUE(fenetre.etatModele.contient(ModeleDefini)) << texteErreurCompile.toStdString();
    }

    // Installed by address, so it must outlive its use; TearDown restores the former interface
    // before this member is destroyed.
    OrigineAjustee origineAjustee;
    TinterfaceGrapheVariab* avant = nullptr;
};

TEST_F(CommandesAjustement, ValeursInitialesDuSecondOrdreDepuisLesDonnees)
{
    PageLineaire(20);
    Compile("y''=-k*y", true);
    const TcodeGrandeur yp = tabModeles[1]->indexYp;
    ASSERT_LT(yp, NbreMaxGrandeurs);
    // Squares make each row's derivative different, so the mean reveals exactly which rows went
    // into it.
    for (int r = 0; r < 20; ++r)
        page().ValeurVar[yp][r] = r * r;
    struct Cas {
        int debut;
        double y0, pente;
    };
    // The slope is the mean over the first row of the interval and two rows on either side, cut at
    // the page's ends: a start at 5 takes rows 3 to 7, a start at 1 takes rows 0 to 3. y0 is the
    // value of y at the start itself, 10 times the row.
    const Cas cas[] = {
        {1, 10, (0 + 1 + 4 + 9) / 4.0},
        {5, 50, (9 + 16 + 25 + 36 + 49) / 5.0},
        // Near the page's end only the rows that exist count.
        {18, 180, (256 + 289 + 324 + 361) / 4.0},
        {19, 190, (289 + 324 + 361) / 3.0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.debut);
        page().Debut[1] = c.debut;
        EXPECT_EQ(ValeursInitialesEquaDiff(page()), std::vector<int>{Param("y'0")});
        EXPECT_EQ(Valeur("y0"), c.y0);
        EXPECT_DOUBLE_EQ(Valeur("y'0"), c.pente);
    }
    // Rows without a derivative are left out of the mean.
    page().Debut[1] = 1;
    // Row 2 lies in the window 0 to 3; both its value and its place in the divisor go, leaving
    // 10/3.
    page().ValeurVar[yp][2] = std::nan("");
    ValeursInitialesEquaDiff(page());
    EXPECT_DOUBLE_EQ(Valeur("y'0"), (0 + 1 + 9) / 3.0);
}

TEST_F(CommandesAjustement, ValeurInitialeDuPremierOrdreSeulementQuandElleEstAjustee)
{
    PageLineaire(20);
    // Row 3 holds y = 30, the value y0 must take once it is fitted.
    page().Debut[1] = 3;
    Compile("y'=-k*y", false);
    Valeur("k") = 0.5;
    EXPECT_TRUE(ValeursInitialesEquaDiff(page()).empty());
    EXPECT_EQ(NbreParametres[ParamNormal], 1) << "y starts from its data";
    EXPECT_EQ(Valeur("k"), 0.5);

    Compile("y'=-k*y", true);
    EXPECT_TRUE(ValeursInitialesEquaDiff(page()).empty());
    EXPECT_EQ(Valeur("y0"), 30);

    Compile("y=a*x+b", true);
    Valeur("a") = 7;
    ValeursInitialesEquaDiff(page());
    EXPECT_EQ(Valeur("a"), 7) << "an explicit model has no initial value";
}

TEST_F(CommandesAjustement, AbscisseNonTrieeDansUnIntervalle)
{
    // The check applies up to 512 rows; one row more and the same disorder goes unreported.
    for (int n : {512, 513}) {
        SCOPED_TRACE(n);
        PageLineaire(n);
        // Row 5 breaks the order of x inside the interval 2 to 8: 100 is followed by 6.
        page().ValeurVar[x->indexG][5] = 100;
        Compile("y=a*x+b", false);
        indexTri = y->indexG;
        page().Debut[1] = 2;
        page().Fin[1] = 8;
        EXPECT_EQ(AbscisseNonTriee(page()), n <= 512 ? x->indexG : grandeurInconnue);
    }
    PageLineaire(20);
    page().ValeurVar[x->indexG][5] = 100;
    Compile("y=a*x+b", false);
    struct Cas {
        int debut, fin;
        TcodeGrandeur tri;
        bool signale;
    };
    // The last case starts after the misplaced row, and from 6 to 12 x increases steadily.
    const Cas cas[] = {
        {2, 8, y->indexG, true},
        {2, 8, x->indexG, false},  // the rows follow x already
        {0, 19, y->indexG, false}, // the whole page
        {6, 12, y->indexG, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.debut << ".." << c.fin);
        page().Debut[1] = c.debut;
        page().Fin[1] = c.fin;
        indexTri = c.tri;
        EXPECT_EQ(AbscisseNonTriee(page()), c.signale ? x->indexG : grandeurInconnue);
    }
    indexTri = y->indexG;
    page().Debut[1] = 2;
    page().Fin[1] = 8;
    page().ValeurVar[x->indexG][5] = std::nan("");
    EXPECT_EQ(AbscisseNonTriee(page()), grandeurInconnue) << "a missing value never counts";
}

TEST_F(CommandesAjustement, LesBornesSuiventLeursValeursAuTri)
{
    // x = 1 occurs twice, so that finding a bound again by its value is ambiguous.
    Page({3, 1, 4, 1, 5, 9, 2, 6}, {0, 1, 2, 3, 4, 5, 6, 7});
    Compile("y=a*x+b", false);
    page().Debut[1] = 1; // x = 1
    page().Fin[1] = 5;   // x = 9
    // The bounds' abscissas, 1 and 9, must be noted before the rows move, since afterwards the old
    // indices point at other values.
    const TbornesAbscisse bornes = BornesAbscisse(page(), x->indexG);
    const std::vector<double> trie{1, 1, 2, 3, 4, 5, 6, 9};
    for (int r = 0; r < 8; ++r)
        page().ValeurVar[x->indexG][r] = trie[r];
    RetrouveBornes(page(), bornes);
    EXPECT_EQ(page().Debut[1], 1) << "the last row of the value";
    EXPECT_EQ(page().Fin[1], 7);
}

TEST_F(CommandesAjustement, MonteCarloAvecIncertitudeOuBruitSurChaqueModele)
{
    Tgrandeur* z = Ajoute("z");
    PageLineaire(10);
    for (int r = 0; r < 10; ++r)
        page().ValeurVar[z->indexG][r] = r;
    Compile("y=a*x+b\nz=c*x", false);
    page().ModeleCalcule = true;
    EXPECT_FALSE(MonteCarloPermis(page()));
    // Noise on y serves the first model only; z=c*x still has none, and one model without is
    // enough to refuse.
    y->fonct->bruitPresent = true;
    EXPECT_FALSE(MonteCarloPermis(page())) << "z has neither";
    x->fonct->bruitPresent = true;
    EXPECT_TRUE(MonteCarloPermis(page())) << "x carries the noise of both";
    // The noise is still there, so this refusal comes from the model not being computed.
    page().ModeleCalcule = false;
    EXPECT_FALSE(MonteCarloPermis(page()));
    x->fonct->bruitPresent = false;
    y->fonct->bruitPresent = false;
}

TEST_F(CommandesAjustement, RemiseAZeroDesParametresDeChaquePage)
{
    PageLineaire(10);
    Compile("y=a*x+b", false);
    CreePages(2, 10);
    for (int p = 1; p <= 2; ++p) {
        tabPages[p]->ModeleCalcule = true;
        tabPages[p]->ModeleErrone = true;
        tabPages[p]->TexteResultatModele = QStringList{"a=2"};
        // 42 is an arbitrary mark: the reset must replace it on both pages with the parameter's
        // order of magnitude, not with zero.
        tabPages[p]->ValeurParam[ParamNormal][1] = 42;
    }
    RazParametresPages();
    for (int p = 1; p <= 2; ++p) {
        SCOPED_TRACE(p);
        EXPECT_FALSE(tabPages[p]->ModeleCalcule || tabPages[p]->ModeleErrone);
        EXPECT_TRUE(tabPages[p]->TexteResultatModele.isEmpty());
        EXPECT_EQ(tabPages[p]->ValeurParam[ParamNormal][1], OrdreDeGrandeur(*tabParametres[ParamNormal][1]));
    }
}

} // namespace
