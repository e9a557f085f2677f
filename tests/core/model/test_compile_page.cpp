/*
 * Exercises a page of measurements: the room of its columns, the sorting of its rows, which points
 * are active, its uncertainties and the media file attached to it. Quantities are declared first,
 * then CreePages gives each page its columns, which the tests write directly before calling the
 * operation under test. Many checks read cells beyond the row count, because row count, capacity
 * and column length are three different things. The sorting tests mark each row with values
 * derived from its original number, so that a column left behind by a move would show.
 */
#include "compile_outils_test.h"
#include "model/compile_page_colonnes.h"
#include "model/notification.h"

#include "reglages/options_reglages.h"
#include "util/nan.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// NaN differs from itself under ==, so two missing values need this separate test to count as
// equal.
bool Identique(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

// Stands for the quantities window: counts the sort notifications it receives.
struct FenetreTri : TrecepteurMaj {
    int annoncesTri = 0;
    void WMTavMaj(TWMTavMessage& message) override
    {
        if (message.code() == MajTri)
            ++annoncesTri;
    }
};

} // namespace

class Page : public DocumentVide {
protected:
    void TearDown() override
    {
        // The windows registered by the tests are local variables, already destroyed at this
        // point; the pointer to them is dropped before the rest of the tear-down runs.
        FixeFenetreGrandeurs(nullptr);
        // Both this flag and the document's file name are global and would otherwise carry over
        // into the next test.
        sansTri = false;
        NomFichierData.clear();
        DocumentVide::TearDown();
    }
};

TEST_F(Page, LaCroissanceDoubleLaCapaciteEtGardeLesColonnes)
{
    Tgrandeur* x = Ajoute("x");
    CreePages(1, 0);
    Tpage& page = *tabPages[1];
    // The page has no row, yet its columns can already be written up to index 2048. The values put
    // there must survive the growth.
    for (int r = 0; r <= 2048; ++r) {
        page.ValeurVar[0][r] = r;
        page.IncertVar[0][r] = 0.5 * r;
    }
    page.ValeurLisse[0].assign(2049, -1.0); // a smoothed copy, dropped by the growth
    // Binds x to the columns of this page. Growth can move their storage, so the binding is
    // checked again afterwards.
    page.AffecteVariableP(true);

    // One row more than 2048 doubles the capacity to 4096. Columns have one cell more than that,
    // 4097, and the new cells are missing values except in the zero column.
    page.EcritNmes(2049);
    EXPECT_EQ(page.nmes(), 2049);
    EXPECT_EQ(page.NmesMax, 4096);
    EXPECT_TRUE(page.changeAdresse);
    ASSERT_EQ(page.ValeurVar[0].size(), 4097u);
    EXPECT_EQ(page.ValeurVar[0][2048], 2048);
    EXPECT_EQ(page.IncertVar[0][1000], 500);
    EXPECT_TRUE(std::isnan(page.ValeurVar[0][3000]));
    EXPECT_EQ(page.incertNulle.size(), 4097u);
    EXPECT_EQ(page.incertNulle[4000], 0);
    EXPECT_EQ(page.ValeurTheorique[4].size(), 4097u);
    // The quantity bound to the page reads the grown value column.
    EXPECT_TRUE(page.ValeurLisse[0].empty());
    EXPECT_EQ(x->valeur, &page.ValeurVar[0]);

    // Fewer rows means only a smaller count: capacity stays, and row 2000 still holds its value.
    page.EcritNmes(10);
    EXPECT_EQ(page.nmes(), 10);
    EXPECT_EQ(page.NmesMax, 4096);
    EXPECT_EQ(page.ValeurVar[0][2000], 2000);

    // The request is cut to the largest page, 1048576 rows, and not refused; what was stored
    // remains.
    page.EcritNmes(3'000'000);
    EXPECT_EQ(page.nmes(), 1'048'576);
    EXPECT_EQ(page.NmesMax, 1'048'576);
    EXPECT_EQ(page.ValeurVar[0][5], 5);
}

// A page set to its row count at once holds room for those rows, not for the power of two above
// them; row by row its room doubles. A column never written reads as a missing value, its
// uncertainty as missing too, and the zero column as zeros; model columns that hold nothing are
// not carried along a long page, those that hold values are.
TEST_F(Page, LesColonnesOntLaPlaceDesLignesDemandees)
{
    Ajoute("x");
    Ajoute("c", Constante);
    Ajoute("y");
    CreePages(2, 0);
    Tpage& page = *tabPages[1];
    // Both cells are written before the growth: the first must be kept by it, and the second makes
    // model column 2 one that holds something, unlike column 1.
    page.ValeurVar[0][7] = 7;
    page.ValeurTheorique[2][3] = 1.5;

    page.EcritNmes(100000);
    EXPECT_EQ(page.nmes(), 100000);
    // The capacity is still announced as the next power of two, 131072, although the columns are
    // given only 100001 cells.
    EXPECT_EQ(page.NmesMax, 131072);
    EXPECT_EQ(TailleColonnes(page), 100001u);
    // Quantities 0 and 2 are variables; quantity 1 is a constant and is checked separately.
    for (const int k : {0, 2}) {
        SCOPED_TRACE(k);
        ASSERT_EQ(page.ValeurVar[k].size(), 100001u);
        ASSERT_EQ(page.IncertVar[k].size(), 100001u);
        // Row 7 was written by hand, so the search for missing values starts at row 8.
        EXPECT_TRUE(std::all_of(page.ValeurVar[k].begin() + 8, page.ValeurVar[k].end(),
                                [](double v) { return std::isnan(v); }));
        EXPECT_TRUE(std::all_of(page.IncertVar[k].begin(), page.IncertVar[k].end(),
                                [](double v) { return std::isnan(v); }));
    }
    EXPECT_EQ(page.ValeurVar[0][7], 7);
    EXPECT_TRUE(page.ValeurVar[1].empty()) << "a constant has no column";
    ASSERT_EQ(page.incertNulle.size(), 100001u);
    EXPECT_EQ(page.incertNulle[100000], 0);
    EXPECT_TRUE(page.ValeurTheorique[1].empty());
    ASSERT_EQ(page.ValeurTheorique[2].size(), 100001u);
    EXPECT_EQ(page.ValeurTheorique[2][3], 1.5);
    EXPECT_TRUE(std::isnan(page.ValeurTheorique[2][100000]));

    // A quantity added later gets the same room; past it the page doubles again, up to the
    // capacity.
    Ajoute("z");
    EXPECT_EQ(page.ValeurVar[3].size(), 100001u);
    // A single row beyond the room obtained makes the columns grow to the full capacity, 131073
    // cells. NmesMax does not move, since it already stood at 131072.
    page.EcritNmes(100001);
    EXPECT_EQ(page.NmesMax, 131072);
    EXPECT_EQ(page.ValeurVar[3].size(), 131073u);
    EXPECT_EQ(page.ValeurVar[0][7], 7);

    Tpage& ligneAligne = *tabPages[2];
    // Growing one row at a time, the page passes 2048 and then 4096, and so ends with a capacity
    // of 8192 for 5000 rows.
    for (int r = 0; r < 5000; ++r)
        ligneAligne.EcritNmes(r + 1);
    EXPECT_EQ(ligneAligne.NmesMax, 8192);
    EXPECT_EQ(TailleColonnes(ligneAligne), 8193u);
    EXPECT_EQ(ligneAligne.ValeurTheorique[1].size(), 8193u) << "a short page keeps its model columns";
}

TEST_F(Page, LaRemiseAZeroGardeConstantesEtColonnes)
{
    Ajoute("x");
    Ajoute("c", Constante);
    CreePages(1, 0);
    Tpage& page = *tabPages[1];
    EXPECT_TRUE(std::isnan(page.ValeurConst[1]));
    // An end at -1 lies before the first row, so the range of the model is empty.
    EXPECT_EQ(page.Fin[1], -1);
    page.EcritNmes(5000);
    page.ValeurVar[0][3] = 7;
    page.ValeurConst[1] = 3;
    page.CommentaireP = "essai";
    page.AjouteRepere(1.5, "pic");
    page.ValeurParam[ParamNormal][2] = 4;
    page.Active = false;
    page.Fin[2] = 30;

    // The reset clears what describes the page (row count, comment, markers, parameters, model
    // bounds, inactive state) but not the cells of the columns, their capacity or the constants.
    // The 7 in row 3 is therefore still there although the page now counts no row.
    page.razPage();
    EXPECT_EQ(page.nmes(), 0);
    EXPECT_EQ(page.NmesMax, 8192);
    EXPECT_EQ(page.ValeurVar[0][3], 7);
    EXPECT_EQ(page.ValeurConst[1], 3);
    EXPECT_TRUE(page.CommentaireP.isEmpty());
    EXPECT_EQ(page.ListeRepere.Count(), 0);
    EXPECT_TRUE(std::isnan(page.ValeurParam[ParamNormal][2]));
    EXPECT_TRUE(page.Active);
    EXPECT_EQ(page.Fin[2], -1);
}

TEST_F(Page, ActiviteDesLignes)
{
    CreePages(2, 10);
    Tpage& page = *tabPages[1];
    page.setPointActif(3, false);
    // Row 5000 does not exist in a page of 10 rows: the request is ignored, and a row out of range
    // reads as active.
    page.setPointActif(5000, false);
    EXPECT_FALSE(page.PointActif(3));
    EXPECT_TRUE(page.PointActif(4));
    EXPECT_TRUE(page.PointActif(5000));

    // Growing from 10 to 3000 rows does not carry the inactive marks along, so row 3 is active
    // again.
    page.EcritNmes(3000);
    EXPECT_TRUE(page.PointActif(3));
    page.EcritNmes(10);
    page.ResetPointActif();
    EXPECT_TRUE(page.PointActif(3));

    // Row i of page 0 is document page i+1.
    tabPages[2]->Active = false;
    // Page 0 stands for the list of pages, where activity comes from the pages themselves. Row 2
    // would be page 3, which does not exist, and reads as active like any row out of range.
    const Tpage& pages = *tabPages[0];
    EXPECT_TRUE(pages.PointActif(0));
    EXPECT_FALSE(pages.PointActif(1));
    EXPECT_TRUE(pages.PointActif(2));
}

TEST_F(Page, ColonnesDeTexte)
{
    Ajoute("nom", Variable, g_texte);
    CreePages(1, 3);
    Tpage& page = *tabPages[1];
    // Writing row 2 leaves rows 0 and 1 as empty texts. Reading past the end, in a missing column
    // or at a negative index gives an empty text as well.
    page.setTexteVar(0, 2, "c");
    EXPECT_EQ(page.getTexteVar(0, 2), "c");
    EXPECT_EQ(page.getTexteVar(0, 0), "");
    EXPECT_EQ(page.getTexteVar(0, 7), "");
    EXPECT_EQ(page.getTexteVar(1, 0), "");
    EXPECT_EQ(page.getTexteVar(-1, 0), "");
    EXPECT_EQ(page.FTexteVar[0].size(), 3);
}

TEST_F(Page, TitreDePage)
{
    CreePages(1, 0);
    tabPages[1]->CommentaireP = "essai";
    EXPECT_EQ(tabPages[1]->TitrePage(), "essai");
    // The number is put in front only when there are several pages, since it would tell nothing in
    // a document of one page.
    CreePages(2, 0);
    tabPages[2]->CommentaireP = "essai";
    EXPECT_EQ(tabPages[2]->TitrePage(), "N°2 essai");
}

TEST_F(Page, TriNumeriqueEtCleNaN)
{
    struct Cas {
        const char* nom;
        std::vector<double> cles;
        std::vector<double> attendu;
    };
    // No row crosses a missing key; each side is put in order by itself. In {3, 1, NaN, 0, 2} the
    // first two are swapped while 0 and 2 stay after the NaN, although they are smaller than 3. A
    // NaN in the first row likewise stays there, and 2 and 1 are sorted behind it.
    const Cas cas[] = {
        {"ordre", {3, 1, 4, 0, 2}, {0, 1, 2, 3, 4}},
        {"un NaN arrete les lignes", {3, 1, NaN, 0, 2}, {1, 3, NaN, 0, 2}},
        {"un NaN ne bouge pas", {NaN, 2, 1}, {NaN, 1, 2}},
        {"pas de 4",
         {9, 3, 12, 1, 7, 0, 13, 5, 11, 2, 8, 10, 4, 6},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
    };
    Ajoute("x");
    Ajoute("y");
    Ajoute("nom", Variable, g_texte);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const int n = static_cast<int>(c.cles.size());
        CreePages(1, n);
        Tpage& page = *tabPages[1];
        for (int r = 0; r < n; ++r) {
            page.ValeurVar[0][r] = c.cles[r];
            // The second column records the original row as 100 + r and its uncertainty as 200 +
            // r, so the origin of a sorted row can be read back from its own values.
            page.ValeurVar[1][r] = 100 + r;
            page.IncertVar[1][r] = 200 + r;
            page.ValeurVar[2][r] = r;
            page.setTexteVar(2, r, QString("L%1").arg(r));
        }
        page.TriAfaire = true;
        page.Tri();
        EXPECT_FALSE(page.TriAfaire);
        for (int r = 0; r < n; ++r) {
            SCOPED_TRACE(r);
            EXPECT_TRUE(Identique(page.ValeurVar[0][r], c.attendu[r]));
            // Every column follows its row; the text column moves its lines, not its numbers.
            const int origine = static_cast<int>(page.ValeurVar[1][r]) - 100;
            EXPECT_TRUE(Identique(c.cles[origine], c.attendu[r]));
            EXPECT_EQ(page.IncertVar[1][r], 200 + origine);
            EXPECT_EQ(page.getTexteVar(2, r), QString("L%1").arg(origine));
            EXPECT_EQ(page.ValeurVar[2][r], r);
        }
    }
}

// Rows put back at the end of a page by an undone deletion end where the sort would put them,
// every column with them, whether they go straight to their place (keys all distinct and in
// order) or the page is sorted whole (a key missing, equal to another, or rows out of order).
TEST_F(Page, LesLignesRemisesFinissentOuLeTriLesMet)
{
    struct Cas {
        const char* nom;
        std::vector<double> cles; // the page, the rows put back last
        int remises;
    };
    // Keys are listed as the page stands just after the rows were put back, with those rows last.
    // In the first case 2 and 3 belong between 1 and 4. The first three cases have distinct keys
    // in order within each part; the other five each break one of these conditions.
    const Cas cas[] = {
        {"au milieu", {0, 1, 4, 5, 6, 2, 3}, 2},
        {"au debut", {2, 3, 4, 0, 1}, 2},
        {"deja en place", {0, 1, 2, 3}, 1},
        {"cle egale a une autre", {0, 1, 2, 3, 4, 1}, 1},
        {"cles egales entre elles", {0, 3, 4, 1, 1}, 2},
        {"cle manquante", {0, 2, 3, NaN, 1}, 2},
        {"lignes d'avant en desordre", {5, 1, 2, 3, 0}, 1},
        {"lignes remises en desordre", {0, 3, 4, 2, 1}, 2},
    };
    Ajoute("x");
    Ajoute("y");
    Ajoute("nom", Variable, g_texte);
    Ajoute("u");
    FenetreTri fenetre;
    // The address is kept globally, so the window is declared outside the loop and outlives every
    // sort made in it.
    FixeFenetreGrandeurs(&fenetre);
    struct Etat {
        std::vector<double> x, y, dy, u;
        QStringList textes;
        int annonces = 0;
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const int n = static_cast<int>(c.cles.size());
        // Rebuilds the same page from scratch and sorts it in one of the two ways. The whole sort
        // then serves as the reference, so no expected order has to be written by hand, not even
        // for equal or missing keys.
        const auto trie = [&](bool remises) {
            CreePages(1, n);
            // A sort is announced only when it touches the current page, so page 1 is made current
            // to compare the announcements too.
            pageCourante = 1;
            Tpage& page = *tabPages[1];
            for (int r = 0; r < n; ++r) {
                page.ValeurVar[0][r] = c.cles[r];
                page.ValeurVar[1][r] = 100 + r;
                page.IncertVar[1][r] = 200 + r;
                page.setTexteVar(2, r, QString("L%1").arg(r));
            }
            page.ValeurVar[3] = TVecteur(2, 7.0); // a column shorter than the page stays
            fenetre.annoncesTri = 0;
            page.TriAfaire = true;
            if (remises)
                page.TriLignesRemises(n - c.remises, c.remises);
            else
                page.Tri();
            EXPECT_FALSE(page.TriAfaire);
            // The results are copied, because the second call creates the pages again and the
            // first page would no longer be there to compare with.
            Etat e;
            for (int r = 0; r < n; ++r) {
                e.x.push_back(page.ValeurVar[0][r]);
                e.y.push_back(page.ValeurVar[1][r]);
                e.dy.push_back(page.IncertVar[1][r]);
            }
            e.u = page.ValeurVar[3];
            e.textes = page.FTexteVar[2];
            e.annonces = fenetre.annoncesTri;
            return e;
        };
        const Etat tri = trie(false);
        const Etat remises = trie(true);
        for (int r = 0; r < n; ++r) {
            SCOPED_TRACE(r);
            EXPECT_TRUE(Identique(remises.x[r], tri.x[r]));
            // This column identifies the row, so with two equal keys it also checks that they end
            // in the same order both ways.
            EXPECT_EQ(remises.y[r], tri.y[r]);
            EXPECT_EQ(remises.dy[r], tri.dy[r]);
        }
        EXPECT_EQ(remises.u, tri.u);
        EXPECT_EQ(remises.textes, tri.textes);
        // A move made directly must warn the window just as often as the sort would, including not
        // at all when the rows were already in place.
        EXPECT_EQ(remises.annonces, tri.annonces);
    }
}

TEST_F(Page, TriDesTextes)
{
    Ajoute("nom", Variable, g_texte);
    Ajoute("x");
    CreePages(1, 3);
    Tpage& page = *tabPages[1];
    page.FTexteVar[0] = QStringList{"b", "a", "B"};
    for (int r = 0; r < 3; ++r)
        page.ValeurVar[1][r] = r;
    page.TriAfaire = true;
    page.Tri();
    // The comparison tells capitals from small letters and puts capitals first: B, then a, then b.
    // The numbers of the second column follow their rows and end as 2, 1, 0.
    EXPECT_EQ(page.FTexteVar[0], (QStringList{"B", "a", "b"}));
    EXPECT_EQ(page.ValeurVar[1][0], 2);
    EXPECT_EQ(page.ValeurVar[1][1], 1);
    EXPECT_EQ(page.ValeurVar[1][2], 0);
}

TEST_F(Page, UnTriQuiBougeLaPageCouranteEstAnnonce)
{
    Ajoute("x");
    CreePages(2, 3);
    FenetreTri fenetre;
    FixeFenetreGrandeurs(&fenetre);
    int& annoncesTri = fenetre.annoncesTri;
    for (int p = 1; p <= 2; ++p) {
        tabPages[p]->ValeurVar[0][0] = 2;
        tabPages[p]->ValeurVar[0][1] = 1;
        tabPages[p]->ValeurVar[0][2] = 3;
    }
    // Page 2 is not the current page, so its rows move without any announcement.
    tabPages[2]->TriAfaire = true;
    tabPages[2]->Tri();
    EXPECT_EQ(annoncesTri, 0);
    tabPages[1]->Tri(); // not asked for: nothing happens
    EXPECT_EQ(tabPages[1]->ValeurVar[0][0], 2);
    tabPages[1]->TriAfaire = true;
    sansTri = true; // rows keep the order they were entered in
    tabPages[1]->Tri();
    EXPECT_EQ(tabPages[1]->ValeurVar[0][0], 2);
    // The request survives a sort that was held back, so lowering sansTri and calling Tri again is
    // enough to carry it out.
    EXPECT_TRUE(tabPages[1]->TriAfaire);
    sansTri = false;
    tabPages[1]->Tri();
    EXPECT_EQ(annoncesTri, 1);
    // The rows are in order after the previous sort: the request is honoured, but nothing moves,
    // and the count stays at 1.
    tabPages[1]->TriAfaire = true;
    tabPages[1]->Tri(); // already in order
    EXPECT_EQ(annoncesTri, 1);
}

TEST_F(Page, LaColonneRecupereePrendLaCapaciteDeLaPage)
{
    Ajoute("py", Variable, g_PythonVar);
    CreePages(1, 4);
    Tpage& page = *tabPages[1];
    page.ValeurVar[0][1] = 42;
    // The column is set aside in slot 5 before the page grows and brought back afterwards. It must
    // return with the length the page has reached, 4097 cells, or later writes would run past its
    // end.
    page.SauveVarP(0, 5);
    page.EcritNmes(3000);
    page.RecupereVarP(5, 0);
    EXPECT_EQ(page.ValeurVar[0].size(), 4097u);
    EXPECT_EQ(page.ValeurVar[0][1], 42);
}

TEST_F(Page, IncertitudesDesVariablesExperimentales)
{
    Tgrandeur* x = Ajoute("x");
    CreePages(1, 200);
    Tpage& page = *tabPages[1];
    for (int r = 0; r < 200; ++r)
        page.IncertVar[0][r] = 0.1;
    page.IncertVar[0][150] = NaN; // beyond the rows looked at
    EXPECT_TRUE(page.incertDefinie());
    // Row 100 is within the rows examined, unlike row 150, so this one missing value is enough to
    // change the answer.
    page.IncertVar[0][100] = NaN;
    EXPECT_FALSE(page.incertDefinie());
    EXPECT_FALSE(page.IncertCalculee());
    // With an expression the uncertainty can be computed, so the missing value still in the column
    // no longer counts.
    x->IncertCalcB->expression = "0.1";
    EXPECT_TRUE(page.incertDefinie());
    EXPECT_TRUE(page.IncertCalculee());
}

TEST_F(Page, PointActifDUnModele)
{
    Ajoute("x");
    Ajoute("y");
    CreePages(1, 4);
    Tpage& page = *tabPages[1];
    for (int r = 0; r < 4; ++r) {
        page.ValeurVar[0][r] = r;
        page.ValeurVar[1][r] = r;
    }
    // Row 2 lacks its modelled value and row 3 is switched off; either reason is enough to leave
    // the point out of the model.
    page.ValeurVar[1][2] = NaN;
    page.setPointActif(3, false);
    Tmodele modele;
    modele.indexX = 0;
    modele.indexY = 1;
    EXPECT_TRUE(PointActifModele(modele, 0));
    EXPECT_FALSE(PointActifModele(modele, 2));
    EXPECT_FALSE(PointActifModele(modele, 3));
}

// Places a document called manip.tw3 in a temporary folder, so that attached files are looked for
// next to it. The folder and its contents are deleted along with the fixture, and the base
// tear-down clears the document's name.
class FichierAttache : public Page {
protected:
    void SetUp() override
    {
        Page::SetUp();
        ASSERT_TRUE(racine.isValid());
        // A dot in a folder name must not be taken for the start of an extension.
        dossier = racine.path() + "/mes.donnees/";
        ASSERT_TRUE(QDir().mkpath(dossier));
        NomFichierData = dossier + "manip.tw3";
        CreePages(2, 0);
    }

    // The function returns nothing because ASSERT_TRUE can only be used in such a function. The
    // file is closed on leaving it, so the contents are on disk before the test reads them.
    static void Cree(const QString& chemin, const QByteArray& contenu = "image")
    {
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenu);
    }

    QTemporaryDir racine;
    QString dossier;
};

TEST_F(FichierAttache, RetrouveAcoteDuDocument)
{
    struct Cas {
        const char* nomStocke;
        const char* fichierPresent; // in the document's folder
        int page;
        const char* trouve;
    };
    // The stored folder does not exist, so only the document's folder can supply the file. It is
    // found under its own name, under the name of the document, or under that name with the page
    // number: manip2.avi suits page 2, but manip1.avi does not. A backslash path is split like the
    // others. A text file is not accepted, even when it is present under the right name.
    const Cas cas[] = {
        {"/ailleurs/film.avi", "film.avi", 1, "film.avi"},
        {"/ailleurs/film.avi", "manip.avi", 1, "manip.avi"},
        {"/ailleurs/film.avi", "manip2.avi", 2, "manip2.avi"},
        {"C:\\mesures\\son.wav", "son.wav", 1, "son.wav"},
        {"/ailleurs/film.avi", "manip1.avi", 2, ""},
        {"/ailleurs/notes.txt", "notes.txt", 1, ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.fichierPresent);
        Cree(dossier + c.fichierPresent);
        Tpage& page = *tabPages[c.page];
        page.setNomFichierBitMap(c.nomStocke);
        const QString attendu = *c.trouve ? dossier + c.trouve : QString();
        EXPECT_EQ(page.NomFichierBitMap(), attendu);
        if (*c.trouve) {
            // A successful search also replaces the stored path by the bare name found, so the
            // page no longer refers to the old folder.
            EXPECT_EQ(page.FNomFichierBitMap, c.trouve);
        }
        // Each case must see its own file only: a film.avi left over from the first case would be
        // found before manip.avi in the second.
        QFile::remove(dossier + c.fichierPresent);
    }
    // Neither file exists; the extension alone decides.
    tabPages[1]->setNomFichierBitMap(dossier + "x.avi");
    EXPECT_TRUE(tabPages[1]->AcquisitionAVI());
    tabPages[1]->setNomFichierBitMap(dossier + "x.wav");
    EXPECT_FALSE(tabPages[1]->AcquisitionAVI());
}

TEST_F(FichierAttache, CopieAvecLeDocumentRenomme)
{
    const QString autreDossier = racine.path() + "/copie.v2/";
    ASSERT_TRUE(QDir().mkpath(autreDossier));
    Cree(dossier + "film.avi", "original");
    Tpage& page = *tabPages[1];
    page.setNomFichierBitMap("film.avi");

    // The copy takes the name of the new document, the page number and the old extension: nouveau,
    // 1 and .avi. The dot in the folder name copie.v2 must not disturb this.
    page.VerifNomBitmap(autreDossier + "nouveau.tw3");
    EXPECT_EQ(page.FNomFichierBitMap, "nouveau1.avi");
    QFile copie(autreDossier + "nouveau1.avi");
    ASSERT_TRUE(copie.open(QIODevice::ReadOnly));
    EXPECT_EQ(copie.readAll(), "original");

    // An existing file is not overwritten.
    Cree(autreDossier + "nouveau2.avi", "autre");
    Tpage& page2 = *tabPages[2];
    page2.setNomFichierBitMap(dossier + "film.avi");
    page2.VerifNomBitmap(autreDossier + "nouveau.tw3");
    QFile existant(autreDossier + "nouveau2.avi");
    ASSERT_TRUE(existant.open(QIODevice::ReadOnly));
    EXPECT_EQ(existant.readAll(), "autre");
}

// An uncertainty never given reads as missing on every row and the zero column as zeros, and
// neither holds memory while nothing writes them: growing the page and removing rows leave them
// so. The first uncertainty written gives that column alone its storage.
TEST_F(Page, UneIncertitudeJamaisDonneeSeLitManquanteSansMemoire)
{
    Ajoute("x");
    Ajoute("y");
    CreePages(1, 0);
    Tpage& page = *tabPages[1];
    // Readings go through a const reference so that they cannot count as writes: it is writing
    // through page, further down, that gives a column its storage.
    const Tpage& lue = page;
    page.EcritNmes(100000);
    for (int r = 0; r < 100000; ++r)
        page.ValeurVar[0][static_cast<std::size_t>(r)] = r;
    // Rows 10 to 19 are removed, both included, which leaves 99990 rows. The value 20 moves up to
    // row 10.
    SupprimeLignes(page, 10, 19);
    page.EcritNmes(300000);
    ASSERT_EQ(page.nmes(), 300000);
    for (const int k : {0, 1}) {
        SCOPED_TRACE(k);
        const TcolonneDifferee& u = lue.IncertVar[static_cast<std::size_t>(k)];
        EXPECT_EQ(u.size(), TailleColonnes(page));
        // The rows read are the first one, the last one left by the removal, and the last one
        // after the growth.
        for (const std::size_t r : {0u, 99989u, 299999u})
            EXPECT_TRUE(std::isnan(u[r]));
        EXPECT_FALSE(u.alloue());
        EXPECT_EQ(u.capacity(), 0u);
        EXPECT_TRUE(lue.FFTreel[static_cast<std::size_t>(k)].empty()) << "no spectrum was computed";
        EXPECT_TRUE(lue.ValeurLisse[static_cast<std::size_t>(k)].empty());
    }
    EXPECT_EQ(lue.ValeurVar[0][10], 20);
    EXPECT_EQ(lue.incertNulle.size(), TailleColonnes(page));
    EXPECT_EQ(lue.incertNulle[299999], 0);
    EXPECT_FALSE(lue.incertNulle.alloue());
    EXPECT_FALSE(lue.incertDefinie());

    // A single write allocates the whole column at its full length. The cells around it must then
    // be filled with missing values and not zeros, while the column of the other quantity stays
    // without storage.
    page.IncertVar[1][5] = 0.5;
    EXPECT_TRUE(lue.IncertVar[1].alloue());
    EXPECT_EQ(lue.IncertVar[1].size(), TailleColonnes(page));
    EXPECT_EQ(lue.IncertVar[1][5], 0.5);
    EXPECT_TRUE(std::isnan(lue.IncertVar[1][4]));
    EXPECT_FALSE(lue.IncertVar[0].alloue());
}
