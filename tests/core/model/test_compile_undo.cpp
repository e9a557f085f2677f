/*
 * Deletes quantities, rows and pages of a small document and checks that their undo records bring
 * them back. SupprimeGrandeur leaves its record on pileSauvegarde, from which the tests pop the
 * latest deletion first and call Restaure on it. The document lives in global tables
 * (tabGrandeurs, tabPages and their counters), so each test fills them before deleting. Other
 * tests cover the limits: how many records the stack keeps, and a restore refused because the
 * table or the document is full.
 */
#include "compile_outils_test.h"
#include "util/nan.h"

#include <cmath>
#include <limits>

namespace {

} // namespace

// The two helpers differ in who holds the record: SupprimeLignes hands it to the caller and leaves
// the stack alone, while SupprimePage pushes it on pileSauvegarde.
class Annulation : public DocumentVide {
protected:
    // Deletes rows debut..fin of page p as the row commands do, keeping them in a record.
    static std::unique_ptr<Tsauvegarde> SupprimeLignes(int p, int debut, int fin)
    {
        auto s = std::make_unique<Tsauvegarde>();
        // The rows must be saved before the shift below overwrites them.
        s->SauveLignes(static_cast<TCodePage>(p), debut, fin);
        Tpage& page = *tabPages[p];
        const int n = s->nbre();
        // Rows left after the deletion. Deleting 2..4 out of 10 gives n = 3 and reste = 7: row 2
        // takes row 5, and so on up to row 6, which takes row 9.
        const int reste = page.nmes() - n;
        for (int j = 0; j < NbreVariab; ++j) {
            const int k = indexVariab[j];
            // The rows go upwards so that row r + n is read before it is itself overwritten; going
            // downwards would copy some rows twice and lose others.
            for (int r = debut; r < reste; ++r) {
                page.ValeurVar[k][r] = page.ValeurVar[k][r + n];
                page.IncertVar[k][r] = page.IncertVar[k][r + n];
                if (tabGrandeurs[k]->fonct->genreC == g_texte)
                    page.setTexteVar(k, r, page.getTexteVar(k, r + n));
            }
            // The freed tail is blanked, so numbers found there after a restore cannot be
            // leftovers of the shift.
            for (int r = reste; r < reste + n; ++r) {
                page.ValeurVar[k][r] = NaN;
                page.IncertVar[k][r] = NaN;
            }
        }
        // The count drops last, since the shift reads rows up to the old one.
        page.EcritNmes(reste);
        return s;
    }

    // Deletes page p with undo, as the page commands do.
    static void SupprimePage(int p)
    {
        auto s = std::make_unique<Tsauvegarde>();
        s->undo = UsupprPage;
        s->NumeroPage = static_cast<TCodePage>(p);
        // The page itself moves into the record, without a copy, and the following pages then
        // close the gap: with three pages, deleting page 2 brings page 3 to slot 2.
        s->PageSauvee = std::move(tabPages[p]);
        for (int k = p; k < NbrePages; ++k)
            tabPages[k] = std::move(tabPages[k + 1]);
        --NbrePages;
        // Page 1 becomes current, so a test can see that restoring another page also shows it.
        pageCourante = 1;
        pileSauvegarde.Push(std::move(s));
    }
};

// Ten deletions are made but the stack keeps nine records, so the oldest, that of d0, is lost.
TEST_F(Annulation, DixAnnulationsRendentLesNeufDernieresSuppressions)
{
    CreePages(1, 2);
    for (int n = 0; n < 10; ++n) {
        Ajoute(QString("d%1").arg(n));
        // Each round starts with an empty table, so the new quantity is at index 0. Its number n
        // in row 1 identifies it after the restore.
        tabPages[1]->ValeurVar[0][1] = n;
        SupprimeGrandeur(0);
    }
    for (int n = 9; n >= 1; --n) {
        std::unique_ptr<Tsauvegarde> s = pileSauvegarde.Pop();
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->Restaure());
        const TcodeGrandeur index = IndexGrandeur(QString("d%1").arg(n));
        ASSERT_NE(index, grandeurInconnue);
        EXPECT_EQ(tabPages[1]->ValeurVar[index][1], n);
    }
    EXPECT_EQ(pileSauvegarde.Pop(), nullptr);
    EXPECT_EQ(NbreGrandeurs, 9);
    EXPECT_EQ(IndexGrandeur("d0"), grandeurInconnue);
}

TEST_F(Annulation, ChaqueGenreDeQuantiteRevient)
{
    CreePages(3, 2);
    Ajoute("x");
    Ajoute("c", Constante);
    Ajoute("nom", Variable, g_texte);
    Ajoute("lieu", Constante, g_texte);
    for (int p = 1; p <= 3; ++p) {
        Tpage& page = *tabPages[p];
        page.ValeurVar[0][0] = p;
        page.ValeurVar[0][1] = 10 * p;
        page.IncertVar[0][1] = 0.5 * p;
        page.ValeurConst[1] = 100 * p;
        page.IncertConst[1] = p;
        page.FTexteVar[2] = QStringList{QString("a%1").arg(p), QString("b%1").arg(p)};
        page.TexteConst[3] = QString("ici%1").arg(p);
    }
    // The remaining quantities move down after each deletion, so index 0 designates x, c, nom and
    // lieu in turn.
    for (int n = 0; n < 4; ++n)
        SupprimeGrandeur(0);
    ASSERT_EQ(NbreGrandeurs, 0);

    for (const char* nom : {"lieu", "nom", "c", "x"}) {
        SCOPED_TRACE(nom);
        ASSERT_TRUE(pileSauvegarde.Pop()->Restaure());
        EXPECT_NE(IndexGrandeur(nom), grandeurInconnue);
    }
    // The indexes are looked up again because the quantities return in the reverse order and need
    // not regain their old places.
    const int x = IndexGrandeur("x"), c = IndexGrandeur("c");
    const int texte = IndexGrandeur("nom"), lieu = IndexGrandeur("lieu");
    for (int p = 1; p <= 3; ++p) {
        SCOPED_TRACE(p);
        const Tpage& page = *tabPages[p];
        EXPECT_EQ(page.ValeurVar[x][0], p);
        EXPECT_EQ(page.ValeurVar[x][1], 10 * p);
        EXPECT_EQ(page.IncertVar[x][1], 0.5 * p);
        EXPECT_EQ(page.ValeurConst[c], 100 * p);
        EXPECT_EQ(page.IncertConst[c], p);
        EXPECT_EQ(page.getTexteVar(texte, 1), QString("b%1").arg(p));
        EXPECT_EQ(page.TexteConst[lieu], QString("ici%1").arg(p));
    }
    // The restored constant holds the current page's value.
    EXPECT_EQ(tabGrandeurs[c]->valeurCourante, 100);
    EXPECT_EQ(tabGrandeurs[c]->IncertCourante, 1);
}

// x is deleted first and the table then filled to NbreMaxGrandeurs, which leaves no place for its
// return.
TEST_F(Annulation, UneQuantiteNeRevientPasDansUneTablePleine)
{
    CreePages(1, 1);
    Ajoute("x");
    SupprimeGrandeur(0);
    for (int n = 0; n < NbreMaxGrandeurs; ++n)
        Ajoute(QString("q%1").arg(n));
    std::unique_ptr<Tsauvegarde> s = pileSauvegarde.Pop();
    EXPECT_FALSE(s->Restaure());
    EXPECT_EQ(NbreGrandeurs, NbreMaxGrandeurs);
    EXPECT_EQ(IndexGrandeur("x"), grandeurInconnue);
    // A refused restore leaves the quantity in its record, so it is not lost.
    EXPECT_NE(s->GrandeurSauvee, nullptr);
}

TEST_F(Annulation, LesLignesSupprimeesReviennentAleurPlace)
{
    Ajoute("t");
    Ajoute("nom", Variable, g_texte);
    // More columns than the first few: every one of them must come back.
    for (int n = 0; n < 40; ++n)
        Ajoute(QString("v%1").arg(n));
    CreePages(1, 10);
    Tpage& page = *tabPages[1];
    for (int r = 0; r < 10; ++r) {
        page.ValeurVar[0][r] = r;
        page.IncertVar[0][r] = 0.1 * r;
        page.setTexteVar(1, r, QString("L%1").arg(r));
        // Index 41 is the last of the 42 columns: t, nom and the forty v.
        page.ValeurVar[41][r] = 1000 + r;
    }

    std::unique_ptr<Tsauvegarde> s = SupprimeLignes(1, 2, 4);
    ASSERT_EQ(s->nbre(), 3);
    EXPECT_EQ(s->NbreGrandeursSauvees, 42);
    ASSERT_EQ(page.nmes(), 7);
    EXPECT_EQ(page.ValeurVar[0][2], 5);

    ASSERT_TRUE(s->Restaure());
    ASSERT_EQ(page.nmes(), 10);
    for (int r = 0; r < 10; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(page.ValeurVar[0][r], r);
        EXPECT_DOUBLE_EQ(page.IncertVar[0][r], 0.1 * r);
        EXPECT_EQ(page.getTexteVar(1, r), QString("L%1").arg(r));
        EXPECT_EQ(page.ValeurVar[41][r], 1000 + r);
    }
}

TEST_F(Annulation, UneQuantiteDisparueEstSauteeAuRetourDesLignes)
{
    Ajoute("t");
    Ajoute("y");
    CreePages(1, 5);
    Tpage& page = *tabPages[1];
    for (int r = 0; r < 5; ++r) {
        page.ValeurVar[0][r] = r;
        page.ValeurVar[1][r] = 10 * r;
    }
    std::unique_ptr<Tsauvegarde> s = SupprimeLignes(1, 3, 3);
    // y goes after the row was saved, so the record holds a value for a column that no longer
    // exists. Restaure must skip it and still give t its row 3, moving the value 4 back to row 4.
    SupprimeGrandeur(1);
    ASSERT_TRUE(s->Restaure());
    EXPECT_EQ(page.nmes(), 5);
    EXPECT_EQ(page.ValeurVar[0][3], 3);
    EXPECT_EQ(page.ValeurVar[0][4], 4);
}

// A count of 3000 brings the capacity to 4096, the next power of two. A count above the maximum is
// ignored and the former one stays.
TEST_F(Annulation, LesLignesNeDepassentPasLeMaximum)
{
    Tsauvegarde s;
    s.EcritNbre(3000);
    EXPECT_EQ(s.nbre(), 3000);
    EXPECT_EQ(s.NbreMax, 4096);
    s.EcritNbre(2'000'000);
    EXPECT_EQ(s.nbre(), 3000);
}

TEST_F(Annulation, LaPageSupprimeeRevientASaPlace)
{
    Ajoute("x");
    Ajoute("y");
    Ajoute("z");
    CreePages(3, 1);
    for (int p = 1; p <= 3; ++p) {
        tabPages[p]->ValeurVar[0][0] = p;
        tabPages[p]->ValeurVar[1][0] = 10 * p;
        tabPages[p]->ValeurVar[2][0] = 100 * p;
    }
    SupprimePage(2);
    ASSERT_EQ(NbrePages, 2);

    ASSERT_TRUE(pileSauvegarde.Pop()->Restaure());
    EXPECT_EQ(NbrePages, 3);
    // Back at its place, shown.
    EXPECT_EQ(pageCourante, 2);
    for (int p = 1; p <= 3; ++p)
        EXPECT_EQ(tabPages[p]->ValeurVar[0][0], p);

    // Deleted again, then a quantity goes: the page's columns follow their quantities.
    SupprimePage(3);
    SupprimeGrandeur(1);
    // The record of y lies above that of the page. It is popped and held without being restored,
    // to reach the page while y is still absent.
    std::unique_ptr<Tsauvegarde> quantite = pileSauvegarde.Pop();
    ASSERT_TRUE(pileSauvegarde.Pop()->Restaure());
    const Tpage& revenue = *tabPages[3];
    EXPECT_EQ(revenue.ValeurVar[IndexGrandeur("x")][0], 3);
    EXPECT_EQ(revenue.ValeurVar[IndexGrandeur("z")][0], 300);
    // The page was saved with three columns. Without y, z moves from column 2 to column 1, and
    // column 2 must be left empty.
    EXPECT_EQ(revenue.ValeurVar[2].size(), 0u);
}

TEST_F(Annulation, UnDocumentPleinNeReprendPasDePage)
{
    CreePages(2, 1);
    SupprimePage(2);
    // The document is filled again while the deleted page waits in its record; the refused restore
    // must change neither the page count nor that record.
    CreePages(NbreMaxPages, 1);
    std::unique_ptr<Tsauvegarde> s = pileSauvegarde.Pop();
    EXPECT_FALSE(s->Restaure());
    EXPECT_EQ(NbrePages, NbreMaxPages);
    EXPECT_NE(s->PageSauvee, nullptr);
}
