#include "model/notification.h"
#include "test_compile_recalcul_outils.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace {

// The quantities window as the bus sees it: it notes the codes it hears.
class FenetreEnregistreuse : public TrecepteurMaj {
public:
    void WMTavMaj(TWMTavMessage& message) override { codes.push_back(message.code()); }
    std::vector<int> codes;
};

// Rows 0..n-1 of a column.
std::vector<double> Lignes(const TVecteur& v, int n)
{
    return std::vector<double>(v.begin(), v.begin() + n);
}

bool MemesValeurs(const std::vector<double>& a, const std::vector<double>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i] || (std::isnan(a[i]) && std::isnan(b[i]))))
            return false;
    return true;
}

} // namespace

class Pages : public DocumentVide {
protected:
    void SetUp() override
    {
        DocumentVide::SetUp();
        FixeFenetreGrandeurs(&fenetre);
    }
    void TearDown() override
    {
        FixeFenetreGrandeurs(nullptr);
        modeAcquisition = acqClavier;
        DocumentVide::TearDown();
    }

    // Page p of the column of slot k holds debut, debut+1 ... for its rows, uncertainties a tenth.
    static void Remplit(int p, int k, double debut)
    {
        Tpage& page = *tabPages[p];
        for (int r = 0; r < page.nmes(); ++r) {
            page.ValeurVar[k][r] = debut + r;
            page.IncertVar[k][r] = (debut + r) / 10;
        }
    }

    // The Numero of each page, in the order of the table.
    static std::vector<int> Numeros()
    {
        std::vector<int> n;
        for (int p = 1; p <= NbrePages; ++p)
            n.push_back(tabPages[p]->Numero);
        return n;
    }

    FenetreEnregistreuse fenetre;
};

TEST_F(Pages, AjouterReutiliseLaDernierePageVideJusquATrenteDeux)
{
    ASSERT_TRUE(AjoutePage());
    EXPECT_EQ(NbrePages, 1);
    EXPECT_EQ(pageCourante, 1);

    // The empty page is taken again rather than followed by another.
    ASSERT_TRUE(AjoutePage());
    EXPECT_EQ(NbrePages, 1);

    tabPages[1]->Fnmes = 3;
    ASSERT_TRUE(AjoutePage());
    EXPECT_EQ(NbrePages, 2);
    EXPECT_EQ(pageCourante, 2);
    EXPECT_EQ(tabPages[2]->Numero, 2);

    // A new page is made even behind an empty one.
    ASSERT_TRUE(NouvellePage());
    EXPECT_EQ(NbrePages, 3);
    EXPECT_EQ(pageCourante, 3);

    while (NbrePages < NbreMaxPages)
        ASSERT_TRUE(NouvellePage());
    pageCourante = 1;
    EXPECT_FALSE(AjoutePage());
    EXPECT_FALSE(NouvellePage());
    EXPECT_EQ(NbrePages, NbreMaxPages);
    EXPECT_EQ(pageCourante, 1);
}

TEST_F(Pages, SupprimerUnePage)
{
    Tgrandeur* x = Ajoute("x");
    CreePages(1, 4);

    // The only page is emptied, without anything to undo.
    SupprimePage(1, true);
    EXPECT_EQ(NbrePages, 1);
    EXPECT_EQ(tabPages[1]->nmes(), 0);
    EXPECT_EQ(pileSauvegarde.Count(), 0);

    CreePages(4, 2);
    for (int p = 1; p <= 4; ++p)
        Remplit(p, 0, 10 * p);
    pageCourante = 4;
    tabPages[4]->AffecteVariableP(false);

    SupprimePage(0, true);
    SupprimePage(5, true);
    EXPECT_EQ(NbrePages, 4);

    SupprimePage(4, false);
    EXPECT_EQ(NbrePages, 3);
    EXPECT_EQ(pageCourante, 1);
    EXPECT_EQ(pileSauvegarde.Count(), 0);
    // The quantities no longer read the page that went.
    EXPECT_EQ(x->valeur, &tabPages[1]->ValeurVar[0]);

    SupprimePage(2, true);
    ASSERT_EQ(NbrePages, 2);
    EXPECT_EQ(tabPages[2]->ValeurVar[0][0], 30);
    ASSERT_EQ(pileSauvegarde.Count(), 1);
    ASSERT_TRUE(pileSauvegarde.Pop()->Restaure());
    ASSERT_EQ(NbrePages, 3);
    // The page comes back at its place, before the page that followed it.
    EXPECT_EQ(tabPages[2]->ValeurVar[0][1], 21);
    EXPECT_EQ(tabPages[3]->ValeurVar[0][1], 31);
}

TEST_F(Pages, SupprimerDesLignes)
{
    struct Cas {
        int debut, fin;
        std::vector<double> reste;
    };
    const Cas cas[] = {
        {2, 5, {0, 1, 6, 7, 8, 9}},
        {5, 2, {0, 1, 6, 7, 8, 9}},
        {3, 10000, {0, 1, 2}},
        {9, 9, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {-1, 3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {5, -1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {10, 12, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    Ajoute("x");
    Ajoute("nom", Variable, g_texte);
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.debut << ".." << c.fin);
        CreePages(1, 10);
        while (pileSauvegarde.Pop())
            ;
        Tpage& page = *tabPages[1];
        Remplit(1, 0, 0);
        for (int r = 0; r < 10; ++r)
            page.setTexteVar(1, r, QString("L%1").arg(r));

        SupprimeLignes(page, c.debut, c.fin);

        const int n = static_cast<int>(c.reste.size());
        ASSERT_EQ(page.nmes(), n);
        EXPECT_EQ(Lignes(page.ValeurVar[0], n), c.reste);
        for (int r = 0; r < n; ++r) {
            EXPECT_DOUBLE_EQ(page.IncertVar[0][r], c.reste[r] / 10);
            EXPECT_EQ(page.getTexteVar(1, r), QString("L%1").arg(c.reste[r]));
        }
        for (int r = n; r < 10; ++r) {
            EXPECT_TRUE(std::isnan(page.ValeurVar[0][r]));
            EXPECT_TRUE(std::isnan(page.IncertVar[0][r]));
            EXPECT_EQ(page.getTexteVar(1, r), QString());
        }
        if (n == 10) {
            EXPECT_EQ(pileSauvegarde.Count(), 0);
            continue;
        }
        // Undo puts the rows back in place.
        ASSERT_EQ(pileSauvegarde.Count(), 1);
        ASSERT_TRUE(pileSauvegarde.Pop()->Restaure());
        ASSERT_EQ(page.nmes(), 10);
        EXPECT_EQ(Lignes(page.ValeurVar[0], 10), (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
        EXPECT_EQ(page.getTexteVar(1, 3), "L3");
    }
}

// Undo gives the page back in the order it had, whatever its sort key holds: a missing key,
// equal keys, or rows the user keeps in the order typed.
TEST_F(Pages, LesLignesRemisesRetrouventLOrdreDeLaPage)
{
    struct Cas {
        const char* quoi;
        std::vector<double> cles;
        int debut, fin;
        bool sansTriPage;
    };
    const double manque = NaN;
    const Cas cas[] = {
        {"a row without key after the others", {1, 2, manque}, 0, 1, false},
        {"a row without key between", {1, manque, 3, 4}, 2, 3, false},
        {"equal keys", {1, 1, 1, 2}, 0, 0, false},
        {"rows kept as typed", {3, 1, 2, 0}, 0, 1, true},
    };
    Ajoute("x");
    Ajoute("y");
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        const int n = static_cast<int>(c.cles.size());
        CreePages(1, n);
        while (pileSauvegarde.Pop())
            ;
        sansTri = c.sansTriPage;
        Tpage& page = *tabPages[1];
        for (int r = 0; r < n; ++r) {
            page.ValeurVar[0][r] = c.cles[static_cast<std::size_t>(r)];
            page.ValeurVar[1][r] = 10 * r;
        }
        SupprimeLignes(page, c.debut, c.fin);
        ASSERT_EQ(pileSauvegarde.Count(), 1);
        ASSERT_TRUE(pileSauvegarde.Pop()->Restaure());
        ASSERT_EQ(page.nmes(), n);
        EXPECT_TRUE(MemesValeurs(Lignes(page.ValeurVar[0], n), c.cles));
        std::vector<double> y;
        for (int r = 0; r < n; ++r)
            y.push_back(10 * r);
        EXPECT_EQ(Lignes(page.ValeurVar[1], n), y);
    }
    sansTri = false;
}

TEST_F(Pages, UneSimulationGardeSonPasApresLaSuppression)
{
    Ajoute("t");
    CreePages(1, 20);
    Remplit(1, 0, 0);
    modeAcquisition = acqSimulation;
    Tpage& page = *tabPages[1];

    SupprimeLignes(page, 15, 19);
    EXPECT_EQ(page.miniSimulation, 0);
    EXPECT_EQ(page.maxiSimulation, 15);

    // One row left gives no step: the range stays as it was.
    SupprimeLignes(page, 1, 14);
    EXPECT_EQ(page.miniSimulation, 0);
    EXPECT_EQ(page.maxiSimulation, 15);
}

// Rows deleted inside a simulated page, then undone: the control variable comes back on the
// step it had, t = r exactly, not on the step of the rows left.
TEST_F(Pages, UneSimulationRetrouveSonPasALAnnulation)
{
    Ajoute("t");
    CreePages(1, 20);
    modeAcquisition = acqSimulation;
    Tpage& page = *tabPages[1];
    page.miniSimulation = 0;
    page.maxiSimulation = 20;
    RecalculP(page);
    ASSERT_EQ(page.ValeurVar[0][19], 19);

    SupprimeLignes(page, 3, 4);
    ASSERT_EQ(page.nmes(), 18);
    ASSERT_TRUE(pileSauvegarde.Pop()->Restaure());
    ASSERT_EQ(page.nmes(), 20);
    RecalculP(page);
    EXPECT_EQ(page.miniSimulation, 0);
    EXPECT_EQ(page.maxiSimulation, 20);
    for (int r = 0; r < 20; ++r)
        EXPECT_EQ(page.ValeurVar[0][r], r) << r;
}

TEST_F(Pages, EffacerLesPointsDUnRectangle)
{
    TutilisateurFactice utilisateur;
    Tgrandeur* x = Ajoute("x");
    Ajoute("y");
    Tgrandeur* c = Ajoute("m", Constante, g_experimentale, "g");
    CreePages(1, 6);
    Tpage& page = *tabPages[1];
    const double xs[] = {0, 2, 1, 3, 5, 4};
    const double ys[] = {0, 2, 1, NaN, 5, 3};
    for (int r = 0; r < 6; ++r) {
        page.ValeurVar[0][r] = xs[r];
        page.ValeurVar[1][r] = ys[r];
        page.IncertVar[0][r] = 10 + r;
    }
    page.ValeurConst[c->indexG] = 2;

    // The question names the page by its first constant; No leaves the page as it was.
    utilisateur.reponses = {false};
    EXPECT_FALSE(EffacePage(page, 4, 4, 0, 0, 0, 1));
    ASSERT_EQ(utilisateur.questions.size(), 1u);
    EXPECT_EQ(utilisateur.questions[0].texte, "Deletion of selected data: " + c->formatNomEtUnite(2, false));
    EXPECT_EQ(page.nmes(), 6);
    EXPECT_EQ(Lignes(page.ValeurVar[1], 3), (std::vector<double>{0, 2, 1}));

    // Yes: (2, 2) and (1, 1) lie inside and go; (0, 0) and (4, 3) on the border stay, and so
    // does the row whose y is missing, whose x is a measure.
    page.CommentaireP = "essai 3";
    utilisateur.reponses = {true};
    EXPECT_TRUE(EffacePage(page, 4, 4, 0, 0, x->indexG, 1));
    EXPECT_EQ(utilisateur.questions[1].texte, "Deletion of selected data: essai 3");
    ASSERT_EQ(page.nmes(), 4);
    EXPECT_TRUE(MemesValeurs(Lignes(page.ValeurVar[0], 6), {0, 3, 5, 4, NaN, NaN}));
    EXPECT_TRUE(MemesValeurs(Lignes(page.ValeurVar[1], 6), {0, NaN, 5, 3, NaN, NaN}));
    EXPECT_TRUE(MemesValeurs(Lignes(page.IncertVar[0], 6), {10, 13, 14, 15, NaN, NaN}));
    EXPECT_EQ(pileSauvegarde.Count(), 0);

    // Nothing inside: nothing deleted.
    utilisateur.reponses = {true};
    EXPECT_FALSE(EffacePage(page, 1, 1, 2, 2, 0, 1));
    EXPECT_EQ(page.nmes(), 4);
}

TEST_F(Pages, GrouperLesPagesActives)
{
    Ajoute("x");
    CreePages(4, 0);
    const int lignes[] = {3, 2, 4, 1};
    for (int p = 1; p <= 4; ++p) {
        tabPages[p]->EcritNmes(lignes[p - 1]);
        Remplit(p, 0, 10 * p);
    }
    tabPages[2]->Active = false;

    GroupePages();

    // Pages 3 and 4 went into page 1; the inactive page 2 stays, active again.
    ASSERT_EQ(NbrePages, 2);
    EXPECT_EQ(pageCourante, 1);
    EXPECT_EQ(Lignes(tabPages[1]->ValeurVar[0], 8), (std::vector<double>{10, 11, 12, 30, 31, 32, 33, 40}));
    EXPECT_EQ(Lignes(tabPages[1]->IncertVar[0], 8), (std::vector<double>{1, 1.1, 1.2, 3, 3.1, 3.2, 3.3, 4}));
    EXPECT_TRUE(tabPages[1]->TriAfaire);
    EXPECT_EQ(tabPages[2]->nmes(), 2);
    EXPECT_TRUE(tabPages[2]->Active);
    ASSERT_EQ(pileSauvegarde.Count(), 1);
    EXPECT_EQ(pileSauvegarde.Peek()->undo, Ugrouper);
    EXPECT_EQ(fenetre.codes, std::vector<int>{MajGroupePage});
}

TEST_F(Pages, DesPagesTropLonguesNeSontPasGroupees)
{
    Ajoute("x");
    CreePages(3, 0);
    for (int p = 1; p <= 3; ++p) {
        tabPages[p]->EcritNmes(600000);
        ASSERT_EQ(tabPages[p]->nmes(), 600000);
        tabPages[p]->ValeurVar[0][0] = p;
    }

    GroupePages();

    ASSERT_EQ(NbrePages, 3);
    for (int p = 1; p <= 3; ++p) {
        EXPECT_EQ(tabPages[p]->nmes(), 600000);
        EXPECT_EQ(tabPages[p]->ValeurVar[0][0], p);
    }
    EXPECT_EQ(pageCourante, 3);
}

TEST_F(Pages, LesPagesDeviennentDesColonnesDeLaPremiere)
{
    Ajoute("x", Variable, g_experimentale, "ms");
    Ajoute("y", Variable, g_fonction);
    CreePages(3, 0);
    const int lignes[] = {10, 6, 12};
    for (int p = 1; p <= 3; ++p) {
        tabPages[p]->EcritNmes(lignes[p - 1]);
        Remplit(p, 0, 100 * p);
    }
    pageCourante = 3;

    GroupeColonnes();

    ASSERT_EQ(NbrePages, 1);
    EXPECT_EQ(pageCourante, 1);
    EXPECT_EQ(NbreGrandeurs, 4);
    EXPECT_EQ(IndexGrandeur("y3"), grandeurInconnue);
    const TcodeGrandeur x2 = IndexGrandeur("x2");
    const TcodeGrandeur x3 = IndexGrandeur("x3");
    ASSERT_NE(x2, grandeurInconnue);
    ASSERT_NE(x3, grandeurInconnue);
    const Tpage& page = *tabPages[1];
    EXPECT_EQ(page.nmes(), 10);
    EXPECT_TRUE(
        MemesValeurs(Lignes(page.ValeurVar[x2], 10), {200, 201, 202, 203, 204, 205, NaN, NaN, NaN, NaN}));
    EXPECT_EQ(Lignes(page.ValeurVar[x3], 10),
              (std::vector<double>{300, 301, 302, 303, 304, 305, 306, 307, 308, 309}));
    // The uncertainties come with the values, the rows past page 2's without any.
    EXPECT_TRUE(MemesValeurs(Lignes(tabPages[1]->IncertVar[x2], 10),
                             {20, 20.1, 20.2, 20.3, 20.4, 20.5, NaN, NaN, NaN, NaN}));
    // Each column keeps the unit its values are in.
    for (const TcodeGrandeur k : {x2, x3}) {
        EXPECT_EQ(tabGrandeurs[k]->nomUnite(), QStringLiteral("ms"));
        EXPECT_EQ(tabGrandeurs[k]->puissance, -3);
    }
    EXPECT_EQ(tabGrandeurs[x2]->valeur, &page.ValeurVar[x2]);
    EXPECT_EQ(fenetre.codes, (std::vector<int>{MajPage, MajGrandeur}));
    EXPECT_EQ(pileSauvegarde.Peek()->undo, Ugrouper);
}

TEST_F(Pages, UneColonneSansPlaceEstLaissee)
{
    Ajoute("x");
    Ajoute("y");
    CreePages(3, 2);
    Remplit(2, 0, 20);
    Remplit(3, 0, 30);
    Remplit(3, 1, 300);
    while (NbreGrandeurs < NbreMaxGrandeurs - 2)
        Ajoute(QString("q%1a").arg(NbreGrandeurs), Constante);

    GroupeColonnes();

    // x3 and y3 take the last two places, x2 and y2 find none.
    ASSERT_EQ(NbrePages, 1);
    EXPECT_EQ(NbreGrandeurs, NbreMaxGrandeurs);
    const Tpage& page = *tabPages[1];
    EXPECT_EQ(page.ValeurVar[IndexGrandeur("x3")][1], 31);
    EXPECT_EQ(page.ValeurVar[IndexGrandeur("y3")][1], 301);
    EXPECT_EQ(IndexGrandeur("x2"), grandeurInconnue);
    EXPECT_EQ(IndexGrandeur("y2"), grandeurInconnue);
}

// A column or constant of pages to columns named like a quantity already there would overwrite
// that quantity's values, or be left out while its page goes: nothing is done, and the names
// are given.
TEST_F(Pages, DesNomsDejaPrisEmpechentLesPagesDeDevenirDesColonnes)
{
    struct Cas {
        const char* quoi;
        std::function<void()> document;
        int pages;
        QStringList refuses;
    };
    const Cas cas[] = {
        {"an experimental column", [] { Ajoute("x2"); }, 2, {"x2"}},
        {"a calculated column", [] { Ajoute("x3", Variable, g_fonction); }, 3, {"x3"}},
        {"a constant", [] { Ajoute("k2", Constante); }, 2, {"k2"}},
        {"a variable named like a constant's column", [] { Ajoute("k3"); }, 3, {"k3"}},
        {"two columns alike", [] { Ajoute("x1"); }, 12, {"x12"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        RazDocument();
        Ajoute("x");
        Ajoute("k", Constante);
        c.document();
        CreePages(c.pages, 0);
        for (int p = 1; p <= c.pages; ++p) {
            tabPages[p]->EcritNmes(3);
            for (int k = 0; k < NbreGrandeurs; ++k)
                if (tabGrandeurs[k]->genreG == Variable && tabGrandeurs[k]->fonct->genreC == g_experimentale)
                    Remplit(p, k, 10 * p + k);
            tabPages[p]->ValeurConst[1] = p;
        }
        const int grandeurs = NbreGrandeurs;
        fenetre.codes.clear();
        texteErreurCompile = QStringLiteral("before");

        EXPECT_EQ(NomsColonnesRefuses(), c.refuses);
        GroupeColonnes();

        EXPECT_EQ(texteErreurCompile, "before");
        ASSERT_EQ(NbrePages, c.pages);
        EXPECT_EQ(NbreGrandeurs, grandeurs);
        for (int p = 1; p <= c.pages; ++p) {
            for (int k = 0; k < NbreGrandeurs; ++k)
                if (tabGrandeurs[k]->genreG == Variable &&
                    tabGrandeurs[k]->fonct->genreC == g_experimentale) {
                    EXPECT_EQ(tabPages[p]->ValeurVar[k][2], 10 * p + k + 2) << p << " " << k;
                }
            EXPECT_EQ(tabPages[p]->ValeurConst[1], p);
        }
        EXPECT_TRUE(fenetre.codes.empty());
    }
    // Free names let it go on.
    RazDocument();
    Ajoute("x");
    CreePages(2, 3);
    EXPECT_TRUE(NomsColonnesRefuses().isEmpty());
}

TEST_F(Pages, TrierLesPages)
{
    struct Cas {
        std::vector<double> cles;
        std::vector<int> ordre;
    };
    const Cas cas[] = {
        {{3, 1, 2}, {2, 3, 1}},
        {{2, 1, 2, 1}, {2, 4, 1, 3}},
        // A page without value goes last, the others sorted whatever its place.
        {{3, 1, NaN, 0, 2}, {4, 2, 5, 1, 3}},
        {{NaN, 2, NaN, 1}, {4, 2, 1, 3}},
    };
    Tgrandeur* c = Ajoute("c", Constante);
    for (bool parametre : {false, true}) {
        for (const Cas& cs : cas) {
            SCOPED_TRACE(testing::Message() << (parametre ? "parameter " : "constant ") << cs.ordre.size());
            CreePages(static_cast<int>(cs.cles.size()), 1);
            for (int p = 1; p <= NbrePages; ++p) {
                tabPages[p]->ValeurConst[c->indexG] = parametre ? 0 : cs.cles[p - 1];
                tabPages[p]->ValeurParam[ParamNormal][2] = parametre ? cs.cles[p - 1] : 0;
            }
            if (parametre)
                TriPagesParam(2);
            else
                TriPagesConst(c->indexG);
            EXPECT_EQ(Numeros(), cs.ordre);
        }
    }
}

TEST_F(Pages, LesIntervallesDesModelesRestentDansLesLignes)
{
    Tgrandeur* x = Ajoute("x");
    Tgrandeur* y = Ajoute("y");
    CreePages(1, 8);
    Tpage& page = *tabPages[1];
    const double xs[] = {0, 1, NaN, 3, 4, 5, 6, 7};
    const double ys[] = {NaN, NaN, 2, 3, 4, 5, 6, NaN};
    for (int r = 0; r < 8; ++r) {
        page.ValeurVar[0][r] = xs[r];
        page.ValeurVar[1][r] = ys[r];
    }
    NbreModeles = 1;
    tabModeles[1]->indexX = x->indexG;
    tabModeles[1]->indexY = y->indexG;

    struct Cas {
        int ligne, debut, fin, debutAttendu, finAttendu;
    };
    const Cas cas[] = {
        {1, -5, 100, 3, 6}, {1, 5, 2, 3, 5},    {1, 4, 4, 3, 6},
        {1, 6, 6, 3, 6},    {2, -1, 100, 0, 7}, {2, 5, 5, 0, 7},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.ligne << ": " << c.debut << ".." << c.fin);
        page.Debut[c.ligne] = c.debut;
        page.Fin[c.ligne] = c.fin;
        VerifIntervalles(page);
        EXPECT_EQ(page.Debut[c.ligne], c.debutAttendu);
        EXPECT_EQ(page.Fin[c.ligne], c.finAttendu);
    }

    ResetDebutFin(page, 1);
    EXPECT_EQ(page.Debut[1], 3);
    EXPECT_EQ(page.Fin[1], 6);

    // With no usable row, or no row at all, the scans still end inside the page.
    for (int r = 0; r < 8; ++r)
        page.ValeurVar[1][r] = NaN;
    ResetDebutFin(page, 1);
    EXPECT_EQ(page.Debut[1], page.Fin[1]);
    EXPECT_LE(page.Fin[1], 7);
    VerifIntervalles(page);
    EXPECT_GE(page.Debut[1], 0);
    EXPECT_LE(page.Fin[1], 7);
    page.Fnmes = 0;
    VerifIntervalles(page);
    EXPECT_EQ(page.Debut[1], 0);
    EXPECT_EQ(page.Fin[1], -1);
}

class PagesCalculees : public Recalcul {};

// An undone deletion leaves the page with the values a computation of it gives, bit for bit,
// whatever happened in between; a page that holds again what it held takes back the values
// computed before the deletion, and only then.
TEST_F(PagesCalculees, UneSuppressionAnnuleeRendCeQuUnCalculDonnerait)
{
    Donnee("t");
    Donnee("x");
    Donnee("y");
    Pages(1, 600);
    Genere("t", [](int r) { return r / 48000.0; });
    Genere("x", [](int r) { return std::sin(0.05 * r) + 1e-4 * r * r; });
    Genere("y", [](int r) { return std::cos(0.01 * r); });
    Memo({"v=diff(x,t)", "z=sqrt(x^2+y^2)", "s=lisse(x)", "w=filter(x,1/(1+j*f/1000))", "m=MOY(x)"});
    Tpage& page = *tabPages[1];
    const TcodeGrandeur x = IndexGrandeur("x");
    const auto bits = [&page] {
        std::vector<std::uint64_t> b;
        for (int k = 0; k < NbreGrandeurs; ++k) {
            const auto slot = static_cast<std::size_t>(k);
            const auto ajoute = [&b](double v) { b.push_back(std::bit_cast<std::uint64_t>(v)); };
            if (tabGrandeurs[k]->genreG == Variable) {
                for (int r = 0; r < page.nmes(); ++r)
                    ajoute(page.ValeurVar[slot][static_cast<std::size_t>(r)]);
                b.push_back(page.IncertVar[slot].alloue());
            } else {
                ajoute(page.ValeurConst[slot]);
                ajoute(page.IncertConst[slot]);
            }
        }
        return b;
    };

    struct Cas {
        const char* entre;
        std::function<void()> action;
        bool intacts;
    };
    const Cas cas[] = {
        {"nothing", [] {}, true},
        {"a value typed, the page computed",
         [&] {
             page.ValeurVar[x][100] = 0.75;
             RecalculP(page);
         },
         false},
        {"a value typed, not computed yet", [&] { page.ValeurVar[x][100] = 0.5; }, true},
        {"the rows sorted the other way, computed",
         [&] {
             std::reverse(page.ValeurVar[IndexGrandeur("t")].begin(),
                          page.ValeurVar[IndexGrandeur("t")].begin() + page.nmes());
             RecalculP(page);
         },
         false},
    };
    // The rows put back land at the start, inside or at the end of the page.
    for (const int debut : {0, 250, 597}) {
        for (const Cas& c : cas) {
            SCOPED_TRACE(testing::Message() << c.entre << ", rows from " << debut);
            // As a table read from a file leaves it: in order, its sort not asked for yet.
            page.TriAfaire = true;
            SupprimeLignes(page, debut, debut + 2);
            ASSERT_EQ(page.nmes(), 597);
            c.action();
            std::unique_ptr<Tsauvegarde> record = pileSauvegarde.Pop();
            ASSERT_TRUE(record);
            EXPECT_EQ(record->CalculsIntacts(page), c.intacts);
            ASSERT_TRUE(record->Restaure());
            ASSERT_EQ(page.nmes(), 600);
            const std::vector<std::uint64_t> annulee = bits();
            RecalculP(page);
            EXPECT_TRUE(annulee == bits());
        }
    }
}

TEST_F(PagesCalculees, ApresUneSuppressionLesFonctionsDeColonneSontRecalculees)
{
    Donnee("x");
    Pages(1, 10);
    Genere("x", [](int r) { return r; });
    Memo({"m=MOY(x)", "y=x-m", "z=2*x"});
    ASSERT_EQ(ValeurPage("m"), 4.5);

    SupprimeLignes(*tabPages[1], 5, 9);

    EXPECT_EQ(ValeurPage("m"), 2);
    EXPECT_EQ(Colonne("y"), (std::vector<double>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(Colonne("z"), (std::vector<double>{0, 2, 4, 6, 8}));
}
