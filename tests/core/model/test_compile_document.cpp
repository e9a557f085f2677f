/*
 * These tests pin the bookkeeping of the open document: one table of quantities reached by index,
 * the lists of indexes by kind, and the pages whose columns and constants use the same indexes.
 * Adding, removing or swapping a quantity must keep the table, the lists and the page data in
 * step, so most tests change one and read the others. Removal has two paths: retiring puts the
 * quantity in a ring, while deleting can also push an undo record. Parameters and internal
 * quantities have fixed places above the 100 ordinary ones. All of this is global state, which
 * RazDocument brings back to that of a new document.
 */
#include "compile_outils_test.h"

#include "util/erreurs.h"
#include "util/tavutil_messages.h"

#include <cmath>

using Document = DocumentVide;

TEST_F(Document, LesQuantitesInternesOccupentLeursPlaces)
{
    struct Cas {
        TcodeGrandeur slot;
        const char* nom;
        const char* unite;
        const char* description;
        TgenreGrandeur genre;
    };
    // Two internal quantities share the name i, at 122 and 123; a search by name must return the
    // row index at 123.
    const Cas cas[] = {{100, "Npoints", "", "Number of points", indiceBoucle},
                       {121, "f", "Hz", "Frequency", Variable},
                       {122, "i", "", "dummy variable", ConstanteGlb},
                       {123, "i", "", "Row index", Variable},
                       {124, "iPage", "", "Page index", Constante},
                       {125, "", "", "", ConstanteGlb},
                       {126, "Δt", "", "", Constante}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.slot);
        const Tgrandeur* g = tabGrandeurs[c.slot];
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->nom, QString(c.nom));
        EXPECT_EQ(g->nomUnite(), QString(c.unite));
        EXPECT_EQ(g->fonct->expression, QString(c.description));
        EXPECT_EQ(g->genreG, c.genre);
        EXPECT_EQ(g->indexG, c.slot);
    }
    EXPECT_EQ(grandeurAux, tabGrandeurs[cGrandeurAux]);
    const Tgrandeur* f = tabGrandeurs[cFrequence];
    ASSERT_NE(f->valeur, nullptr);
    // The column has 2^20 elements from the start, and the last one is read to show that the
    // storage is filled to its end.
    EXPECT_EQ(f->valeur->size(), 1048576u);
    EXPECT_EQ((*f->valeur)[1048575], 0);
    EXPECT_EQ(tabGrandeurs[cIndicePage]->valeur->size(), 33u);
    // The not-found index has an empty entry, so a failed search followed by a table read gives
    // null.
    EXPECT_EQ(tabGrandeurs[grandeurInconnue], nullptr);
    // Page 0 exists before any page is created; the pages of the document are numbered from 1.
    ASSERT_NE(tabPages[0], nullptr);
    EXPECT_EQ(tabPages[0]->Numero, 0);
}

TEST_F(Document, RechercheParNom)
{
    EXPECT_EQ(IndexGrandeur("i"), 123);
    EXPECT_EQ(IndexGrandeur("Npoints"), 100);
    EXPECT_EQ(IndexGrandeur("Δt"), 126);
    // The frequency sits in the table at 121, yet a search by name does not give it.
    EXPECT_EQ(IndexGrandeur("f"), grandeurInconnue);
    EXPECT_EQ(IndexGrandeur("inconnu"), grandeurInconnue);
    EXPECT_EQ(IndexGrandeur(""), grandeurInconnue);
    EXPECT_EQ(IndexNom(""), grandeurInconnue);

    Ajoute("t");
    Ajoute("i");
    EXPECT_EQ(IndexGrandeur("t"), 0);
    EXPECT_EQ(IndexGrandeur("T"), grandeurInconnue);
    // A quantity of the document hides the internal one of the same name: i is now at 1 instead of
    // 123. The comparison is case-sensitive, as T shows.
    EXPECT_EQ(IndexGrandeur("i"), 1);
}

TEST_F(Document, UnParametreNEstTrouveQueSIlEstUtilise)
{
    tabParametres[ParamNormal][1]->nom = "a";
    tabParametres[ParamNormal][2]->nom = "b";
    tabParametres[ParamGlb][1]->nom = "b";
    // Parameter b already has its name, but only the first NbreParametres places take part in the
    // search. Raising the count is what makes a parameter visible.
    NbreParametres[ParamNormal] = 1;
    EXPECT_EQ(IndexNom("a"), 111);
    // The table and the parameter array point to the same object, at 110 + k for fitted parameter
    // k.
    EXPECT_EQ(tabGrandeurs[111], tabParametres[ParamNormal][1]);
    EXPECT_EQ(IndexNom("b"), grandeurInconnue);
    NbreParametres[ParamNormal] = 2;
    EXPECT_EQ(IndexNom("b"), 112);
    NbreParametres[ParamGlb] = 1;
    // Both parameters named b are now in use, and the global one at 101 wins over the fitted one
    // at 112.
    EXPECT_EQ(IndexNom("b"), 101);
}

TEST_F(Document, LaCentUniemeQuantiteEstRefusee)
{
    // Positions 0 to 99 are now taken. The next one, 100, belongs to Npoints, which an unchecked
    // addition would overwrite.
    for (int i = 0; i < 100; ++i)
        Ajoute(QString("q%1").arg(i));
    auto g = std::make_unique<Tgrandeur>();
    g->init("trop", "", "", Variable);
    EXPECT_EQ(AjouteGrandeur(g), grandeurInconnue);
    EXPECT_EQ(NbreGrandeurs, 100);
    // AjouteGrandeur takes ownership only when it succeeds; after a refusal the caller still holds
    // the quantity, unchanged.
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->nom, "trop");
    EXPECT_EQ(AjouteGrandeurExp("autre", Constante), grandeurInconnue);
    EXPECT_EQ(NbreGrandeurs, 100);
    EXPECT_EQ(tabGrandeurs[cNpoints]->nom, "Npoints");
    EXPECT_EQ(IndexGrandeur("q99"), 99);
}

TEST_F(Document, AjoutExperimental)
{
    CreePages(2, 5);
    const TcodeGrandeur t = AjouteGrandeurExp("t", Variable);
    // The name and the kind together identify a quantity: the same pair returns the existing
    // index, while a constant named t is a second quantity.
    EXPECT_EQ(AjouteGrandeurExp("t", Variable), t);
    const TcodeGrandeur tc = AjouteGrandeurExp("t", Constante);
    EXPECT_NE(tc, t);
    EXPECT_EQ(NbreGrandeurs, 2);

    const Tgrandeur* g = tabGrandeurs[t];
    EXPECT_EQ(g->fonct->genreC, g_experimentale);
    EXPECT_TRUE(g->nomUnite().isEmpty());
    // Every page gives the new column NaN values; the current page is bound to it.
    for (int p = 1; p <= 2; ++p) {
        // The storage of a column is larger than the 5 rows of the page, so its size must not be
        // used as the row count.
        EXPECT_EQ(tabPages[p]->ValeurVar[t].size(), 2049u);
        EXPECT_TRUE(std::isnan(tabPages[p]->ValeurVar[t][0]));
        EXPECT_TRUE(std::isnan(tabPages[p]->ValeurConst[tc]));
    }
    // The quantity points at the column of the current page and holds no copy, so a write to the
    // page shows through the quantity at once.
    EXPECT_EQ(g->valeur, &tabPages[1]->ValeurVar[t]);
    EXPECT_EQ(g->ValIncert, &tabPages[1]->IncertVar[t]);
    EXPECT_TRUE(std::isnan(tabGrandeurs[tc]->valeurCourante));
}

TEST_F(Document, ListesParGenre)
{
    Ajoute("t");
    Ajoute("nom", Variable, g_texte);
    Ajoute("m", Constante);
    Ajoute("v", Variable, g_fonction);
    Ajoute("g", ConstanteGlb);
    Ajoute("etiquette", Constante, g_texte);
    Ajoute("py", Variable, g_PythonVar);
    Ajoute("filtre", Variable, g_definitionFiltre);
    Ajoute("k", Constante);
    Ajoute("pc", Constante, g_PythonConst);

    // The variables are at 0, 1, 3, 6 and 7, whatever their origin, so the fifth entry is 7. The
    // entry after the last holds the not-found index, which lets a loop stop without the count.
    EXPECT_EQ(NbreVariab, 5);
    EXPECT_EQ(indexVariab[4], 7);
    EXPECT_EQ(indexVariab[5], grandeurInconnue);
    EXPECT_EQ(NbreVariabExp, 1);
    EXPECT_EQ(NbreVariabTexte, 1);
    EXPECT_EQ(indexVariabTexte[0], 1);
    EXPECT_EQ(NbreVariabPython, 1);
    EXPECT_EQ(NbreVariabFiltre, 1);
    EXPECT_EQ(NbreConst, 4);
    EXPECT_EQ(NbreConstExp, 2);
    EXPECT_EQ(indexConstExp[0], 2);
    EXPECT_EQ(indexConstExp[1], 8);
    // Npoints, at 100, follows the experimental constants 2 and 8 in the list but is not included
    // in their count of 2. Code that stops at the count leaves it out, and code that runs to the
    // end marker meets it.
    EXPECT_EQ(indexConstExp[2], 100);
    EXPECT_EQ(indexConstExp[3], grandeurInconnue);
    EXPECT_EQ(NbreConstTexte, 1);
    EXPECT_EQ(NbreConstPython, 1);
    // A global constant has its own list and is not among the 4 constants counted above.
    EXPECT_EQ(NbreConstGlb, 1);
    EXPECT_EQ(indexConstGlb[0], 4);

    RazDocument();
    Ajoute("t");
    EXPECT_EQ(NbreConstExp, 0);
    // Even with no experimental constant the list starts with Npoints.
    EXPECT_EQ(indexConstExp[0], 100);
}

TEST_F(Document, RetirerPasseParLAnneauDesQuantitesRetirees)
{
    CreePages(1, 3);
    // Each turn adds one quantity at position 0 and retires it at once, so the quantities table
    // stays empty while the ring of 100 places fills and wraps.
    for (int n = 0; n < 101; ++n) {
        Ajoute(QString("r%1").arg(n));
        RetireGrandeur(0);
    }
    EXPECT_EQ(NbreGrandeurs, 0);
    // The 101st removal took position 0 back and freed the first quantity removed.
    EXPECT_EQ(grandeursRetirees[0]->nom, "r100");
    EXPECT_EQ(grandeursRetirees[1]->nom, "r1");
    EXPECT_EQ(grandeursRetirees[99]->nom, "r99");
    // The array has an entry beyond the 100 places of the ring, and the wrap must come before it
    // is used.
    EXPECT_EQ(grandeursRetirees[100], nullptr);
    EXPECT_EQ(posRetiree, 1);
    // Retiring alone leaves nothing to undo; only SupprimeGrandeur writes records.
    EXPECT_EQ(pileSauvegarde.Count(), 0);

    Ajoute("a");
    Ajoute("b", Constante);
    Ajoute("c");
    // Removal closes the gap: b and c move down one place, their indexG follows, and the variable
    // list now names c at 1.
    RetireGrandeur(0);
    EXPECT_EQ(tabGrandeurs[0]->nom, "b");
    EXPECT_EQ(tabGrandeurs[1]->nom, "c");
    EXPECT_EQ(tabGrandeurs[1]->indexG, 1);
    EXPECT_EQ(NbreVariab, 1);
    EXPECT_EQ(indexVariab[0], 1);
}

TEST_F(Document, UnePositionHorsDesQuantitesNeRetireRien)
{
    Ajoute("a");
    // Index 1 is the first free position, 99 the last ordinary one, and from 100 on come places
    // that are not ordinary quantities. Neither call may touch the table or write an undo record.
    for (int index : {1, 99, 100, 101, 126, 127}) {
        SCOPED_TRACE(index);
        RetireGrandeur(static_cast<TcodeGrandeur>(index));
        SupprimeGrandeur(static_cast<TcodeGrandeur>(index));
        EXPECT_EQ(NbreGrandeurs, 1);
        EXPECT_EQ(tabGrandeurs[cNpoints]->nom, "Npoints");
    }
    EXPECT_EQ(pileSauvegarde.Count(), 0);
}

TEST_F(Document, LaPythonRetireeGardeSesValeurs)
{
    CreePages(2, 3);
    Ajoute("py", Variable, g_PythonVar);
    Ajoute("pc", Constante, g_PythonConst);
    for (int p = 1; p <= 2; ++p) {
        tabPages[p]->ValeurVar[0][0] = 10 * p;
        tabPages[p]->ValeurConst[1] = p;
    }
    // Quantities are retired from the end of the table: page slots do not move.
    const int position = posRetiree;
    RetireGrandeur(1);
    RetireGrandeur(0);
    for (int p = 1; p <= 2; ++p) {
        EXPECT_EQ(tabPages[p]->OldValeurConst[position], p);
        EXPECT_EQ(tabPages[p]->OldValeurPython[(position + 1) % 100][0], 10 * p);
        // The column is emptied in the page, its values now being in OldValeurPython.
        EXPECT_TRUE(tabPages[p]->ValeurVar[0].empty());
    }
}

TEST_F(Document, SupprimerGardeDeQuoiAnnuler)
{
    CreePages(2, 3);
    Ajoute("t");
    Ajoute("v", Variable, g_fonction);
    Ajoute("m", Constante);
    Ajoute("nom", Variable, g_texte);
    Ajoute("y");
    for (int p = 1; p <= 2; ++p) {
        Tpage& page = *tabPages[p];
        for (int r = 0; r < 3; ++r) {
            // The values encode page, row and column, so a misplaced one can be recognised: 21 is
            // page 2, row 1 of t, and 201 is the same cell of y.
            page.ValeurVar[0][r] = 10 * p + r;
            page.IncertVar[0][r] = 0.1 * r;
            page.ValeurVar[4][r] = 100 * p + r;
        }
        page.ValeurConst[2] = p;
        page.IncertConst[2] = 0.5 * p;
        // Two texts are given for a page of three rows; the undo record must still hold an entry
        // for each row.
        page.FTexteVar[3] = QStringList{"a", "b"};
    }

    SupprimeGrandeur(0);
    ASSERT_EQ(pileSauvegarde.Count(), 1);
    Tsauvegarde* s = pileSauvegarde.Peek();
    EXPECT_EQ(s->undo, UsupprVariab);
    ASSERT_NE(s->GrandeurSauvee, nullptr);
    EXPECT_EQ(s->GrandeurSauvee->nom, "t");
    // The saved vectors are indexed by page number from 1 and are cut to the three rows in use,
    // not to the size of the column storage.
    EXPECT_EQ(s->ValeurVect[2], (TVecteur{20, 21, 22}));
    EXPECT_EQ(s->IncertVect[1], (TVecteur{0, 0.1, 0.2}));
    // The slots above moved down with their data.
    EXPECT_EQ(tabGrandeurs[3]->nom, "y");
    EXPECT_EQ(tabPages[2]->ValeurVar[3][1], 201);

    // After the first deletion everything moved down, so position 0 now holds v. Its values come
    // from a formula, which is why the stack does not grow.
    SupprimeGrandeur(0); // calculated: no record
    EXPECT_EQ(pileSauvegarde.Count(), 1);

    SupprimeGrandeur(0); // the constant m
    // The top of the stack changed, so the pointer must be fetched again; the earlier one refers
    // to the record of t.
    s = pileSauvegarde.Peek();
    EXPECT_EQ(s->undo, UsupprConst);
    EXPECT_EQ(s->ValeurUnique[2], 2);
    EXPECT_EQ(s->IncertUnique[2], 1);

    SupprimeGrandeur(0); // the text column
    s = pileSauvegarde.Peek();
    EXPECT_EQ(s->undo, UsupprVariabTexte);
    EXPECT_EQ(s->SauveTexte[1], (QStringList{"a", "b", ""}));
    EXPECT_EQ(NbreGrandeurs, 1);
    EXPECT_EQ(tabGrandeurs[0]->nom, "y");
    // Column y went from position 4 to 0 over four deletions and its data followed: 100 + 2 on
    // page 1, row 2.
    EXPECT_EQ(tabPages[1]->ValeurVar[0][2], 102);
    EXPECT_EQ(NbreVariab, 1);
}

TEST_F(Document, LaPileGardeLesNeufDernieresSuppressions)
{
    for (int n = 0; n < 10; ++n) {
        Ajoute(QString("d%1").arg(n));
        SupprimeGrandeur(0);
    }
    // The stack holds nine records. The tenth push drops the oldest, d0, so d9 is on top and d1 at
    // the bottom.
    EXPECT_EQ(pileSauvegarde.Count(), 9);
    EXPECT_EQ(pileSauvegarde.Peek()->GrandeurSauvee->nom, "d9");
    std::unique_ptr<Tsauvegarde> plusAncien;
    // Pop hands over ownership, and each assignment frees the record popped before, so the one
    // left at the end is the oldest.
    while (pileSauvegarde.Count() > 0)
        plusAncien = pileSauvegarde.Pop();
    EXPECT_EQ(plusAncien->GrandeurSauvee->nom, "d1");
    // Popping an empty stack gives null, not an error.
    EXPECT_EQ(pileSauvegarde.Pop(), nullptr);
}

TEST_F(Document, EchangerDeuxQuantites)
{
    CreePages(2, 2);
    Ajoute("a");
    Ajoute("b");
    Ajoute("g", ConstanteGlb);
    Ajoute("c", Constante);
    for (int p = 1; p <= 2; ++p) {
        tabPages[p]->ValeurVar[0][0] = p;
        tabPages[p]->ValeurVar[1][0] = -p;
        tabPages[p]->ValeurConst[2] = 7;
        tabPages[p]->ValeurConst[3] = 8;
    }
    // For two variables the page data travel with the quantities: on page 2, column 0 goes from 2
    // to -2. Each quantity also gets its new indexG.
    EchangeGrandeurs(0, 1);
    EXPECT_EQ(tabGrandeurs[0]->nom, "b");
    EXPECT_EQ(tabGrandeurs[0]->indexG, 0);
    EXPECT_EQ(tabPages[2]->ValeurVar[0][0], -2);
    EXPECT_EQ(tabPages[2]->ValeurVar[1][0], 2);

    // A global constant has no data in the pages: they stay where they are.
    EchangeGrandeurs(2, 3);
    EXPECT_EQ(tabGrandeurs[2]->nom, "c");
    EXPECT_EQ(tabPages[1]->ValeurConst[2], 7);
    // The lists are rebuilt after the swap, so the one constant is now listed at position 2.
    EXPECT_EQ(NbreConst, 1);
    EXPECT_EQ(indexConst[0], 2);

    // Position 100 is outside the ordinary quantities, and the whole swap is ignored.
    EchangeGrandeurs(0, 100);
    EXPECT_EQ(tabGrandeurs[0]->nom, "b");
}

TEST_F(Document, EchangerDeuxParametres)
{
    CreePages(2, 1);
    for (int p = 1; p <= 2; ++p) {
        Tpage& page = *tabPages[p];
        page.ValeurParam[ParamNormal][1] = p;
        page.ValeurParam[ParamNormal][3] = 10 * p;
        page.incertParam[1] = 0.1 * p;
        page.incertParam[3] = 0.5 * p;
        page.incert95Param[1] = 0.2 * p;
        page.nomParam[1] = QStringLiteral("a");
        page.nomParam[3] = QStringLiteral("c");
        // The matrix has a different value in each cell that is set, so that a swap of rows alone
        // would differ from one of rows and columns.
        page.CovarianceParam[1][1] = 1;
        page.CovarianceParam[1][2] = 12;
        page.CovarianceParam[3][3] = 3;
    }
    EchangeParametres(ParamNormal, 1, 3);
    const Tpage& page = *tabPages[2];
    EXPECT_EQ(page.ValeurParam[ParamNormal][1], 20);
    EXPECT_EQ(page.ValeurParam[ParamNormal][3], 2);
    // The results of the page's fit go with the values: each parameter keeps its own.
    EXPECT_EQ(page.incertParam[3], 0.2);
    EXPECT_EQ(page.incert95Param[3], 0.4);
    EXPECT_EQ(page.incertParam[1], 1);
    EXPECT_EQ(page.nomParam[1], "c");
    EXPECT_EQ(page.nomParam[3], "a");
    // The covariances are permuted in both directions: [1][1] and [3][3] trade places, and the 12
    // of [1][2] is found at [3][2] because parameter 2 did not move.
    EXPECT_EQ(page.CovarianceParam[3][3], 1);
    EXPECT_EQ(page.CovarianceParam[1][1], 3);
    EXPECT_EQ(page.CovarianceParam[3][2], 12);
    // Swapping global parameters leaves the values of the fitted ones on the pages as they are.
    EchangeParametres(ParamGlb, 1, 3);
    EXPECT_EQ(tabPages[2]->ValeurParam[ParamNormal][1], 20);
    EXPECT_TRUE(std::isnan(tabPages[1]->ValeurParam[ParamDiff1][1]));
}

TEST_F(Document, DeriveeDUneQuantite)
{
    CreePages(2, 4);
    Tgrandeur* t = Ajoute("t", Variable, g_experimentale, "s");
    Tgrandeur* x = Ajoute("x", Variable, g_experimentale, "m");
    // With the last argument false the call only searches, and creates nothing when no derivative
    // exists.
    EXPECT_EQ(IndexDerivee(x, t, false, false), grandeurInconnue);

    // A declared x' becomes the derivative instead of a second quantity.
    Tgrandeur* declaree = Ajoute("x'", Variable, g_forward);
    EXPECT_EQ(IndexDerivee(x, t, false, true), declaree->indexG);
    EXPECT_EQ(NbreGrandeurs, 3);
    EXPECT_EQ(declaree->fonct->genreC, g_derivee);
    EXPECT_EQ(declaree->fonct->expression, "d(x)/d(t)");
    ASSERT_NE(declaree->fonct->calcul, nullptr);
    EXPECT_EQ(declaree->fonct->calcul->CodeFglb, Derivee);
    EXPECT_EQ(declaree->fonct->calcul->vary, x);
    EXPECT_EQ(declaree->fonct->calcul->varx, t);
    // Metres over seconds: exponent 1 for the length and -1 for the time, worked out from the
    // units of x and t.
    EXPECT_EQ(declaree->Dimension[0], 1);
    EXPECT_EQ(declaree->Dimension[2], -1);
    // Asking again returns the same quantity, so repeated calls do not fill the table.
    EXPECT_EQ(IndexDerivee(x, t, false, true), declaree->indexG);

    // The derivative of the derivative is created, and the pages are to be recalculated.
    const TcodeGrandeur a = IndexDerivee(declaree, t, false, true);
    ASSERT_EQ(a, 3);
    EXPECT_EQ(tabGrandeurs[a]->nom, "x''");
    EXPECT_EQ(tabGrandeurs[a]->fonct->expression, "d(x')/d(t)");
    EXPECT_TRUE(tabPages[2]->ModifiedP);
    EXPECT_EQ(tabGrandeurs[a]->valeur, &tabPages[1]->ValeurVar[a]);
}

// With SI units active a derivative holds coherent units: 0.5 pH per millilitre is 5·10⁵ pH per
// cubic metre, which reads 500 dm⁻³, as the derivative compiled from "d=diff(pH,V)" reads.
TEST_F(Document, DeriveeEnUnitesSI)
{
    // The flag is global and an ASSERT leaves the test early, so a destructor resets it on every
    // way out.
    struct Remet {
        ~Remet() { uniteSIActive = false; }
    } remet;
    uniteSIActive = true;
    CreePages(1, 3);
    Tgrandeur* v = Ajoute("V", Variable, g_experimentale, "mL");
    Tgrandeur* ph = Ajoute("pH", Variable, g_experimentale, "");
    // These assignments replace the whole column storage with three values.
    tabPages[1]->ValeurVar[v->indexG] = {1, 2, 3};
    tabPages[1]->ValeurVar[ph->indexG] = {1, 1.5, 2};
    const TcodeGrandeur k = IndexDerivee(ph, v, true, true);
    ASSERT_NE(k, grandeurInconnue);
    Tgrandeur* d = tabGrandeurs[k];
    // At the middle row the slope is (2 - 1)/(3 - 1) = 0.5 per millilitre. The value is read with
    // no recalculation in between, so the call itself has filled the column.
    EXPECT_DOUBLE_EQ(tabPages[1]->ValeurVar[k][1], 5e5);
    EXPECT_EQ(d->nomUnite(), QStringLiteral("m\u207B\u00B3"));
    EXPECT_EQ(d->formatNomEtUnite(5e5, false), QStringLiteral("pH'=500 dm\u207B\u00B3"));
}

TEST_F(Document, DeriveeEcriteEnDifferencesFinies)
{
    Tgrandeur* t = Ajoute("t");
    Tgrandeur* x = Ajoute("x");
    Tgrandeur* v = Ajoute("v", Variable, g_fonction);
    // A centred difference typed as a formula counts as the derivative of x by t, so v is returned
    // although it was never declared as one.
    v->fonct->expression = "(x[i+1]-x[i-1])/(t[i+1]-t[i-1])";
    EXPECT_EQ(IndexDerivee(x, t, false, false), v->indexG);
    // The formula must match as a whole: a one-sided numerator and an extra factor t[i] make it
    // something else, even though it contains the same pieces.
    v->fonct->expression = "(x[i+1]-x[i])/(t[i+1]-t[i-1])*t[i]";
    EXPECT_EQ(IndexDerivee(x, t, false, false), grandeurInconnue);
}

TEST_F(Document, VitesseEtAcceleration)
{
    Tgrandeur* t = Ajoute("t");
    Tgrandeur* x = Ajoute("x");
    EXPECT_EQ(IndexVitesse("x"), grandeurInconnue);
    EXPECT_EQ(IndexVitesse("inconnu"), grandeurInconnue);
    // Without a declared speed, the first and second derivatives by t serve as speed and
    // acceleration.
    const TcodeGrandeur v = IndexDerivee(x, t, false, true);
    const TcodeGrandeur a = IndexDerivee(tabGrandeurs[v], t, false, true);
    EXPECT_EQ(IndexVitesse("x"), v);
    EXPECT_EQ(IndexAcceleration("x"), a);

    Tgrandeur* vx = Ajoute("vx", Variable, g_fonction);
    // A quantity marked as the speed or acceleration of x takes precedence over the derivatives x'
    // and x'', which come before it in the table.
    vx->GenreMecanique = gm_vitesse;
    vx->nomVarPosition = "x";
    Tgrandeur* ax = Ajoute("ax", Variable, g_fonction);
    ax->GenreMecanique = gm_acceleration;
    ax->nomVarPosition = "x";
    EXPECT_EQ(IndexVitesse("x"), vx->indexG);
    EXPECT_EQ(IndexAcceleration("x"), ax->indexG);
}

TEST_F(Document, ValeurInitiale)
{
    Ajoute("t", Variable, g_experimentale, "s");
    Tgrandeur* x = Ajoute("x", Variable, g_fonction, "m");
    Tgrandeur* x1 = Ajoute("x[0]", Constante);
    // A constant named after the quantity with [0] is recognised as its initial value.
    // ChercheValeurInitiale returns the same index and also gives the quantity itself through g0.
    EXPECT_EQ(IndexValeurInitiale(x), x1->indexG);
    Tgrandeur* g0 = nullptr;
    EXPECT_EQ(x->ChercheValeurInitiale(g0, false), x1->indexG);
    EXPECT_EQ(g0, x1);

    Tgrandeur* designee = Ajoute("depart", Constante);
    // The explicit mark wins over the name, so depart replaces x[0] although both exist.
    designee->GenreMecanique = gm_initial;
    designee->nomVarPosition = "x";
    EXPECT_EQ(x->ChercheValeurInitiale(g0, false), designee->indexG);

    // Missing: created as an experimental constant in the unit of the quantity...
    Tgrandeur* y = Ajoute("y", Variable, g_fonction, "V");
    const TcodeGrandeur y0 = y->ChercheValeurInitiale(g0, false);
    ASSERT_NE(y0, grandeurInconnue);
    EXPECT_EQ(g0->nom, "y0");
    EXPECT_EQ(g0->genreG, Constante);
    EXPECT_EQ(g0->nomUnite(), "V");
    // The unit was copied from y and does not count as one given by the user.
    EXPECT_FALSE(g0->UniteDonnee);
    EXPECT_EQ(IndexValeurInitiale(y), y0);

    // ...or as the next fitted parameter.
    Tgrandeur* z = Ajoute("z", Variable, g_fonction, "m");
    // With true as second argument the initial value becomes a parameter to fit: the count goes
    // from 0 to 1, and parameter 1 has index 110 + 1.
    EXPECT_EQ(z->ChercheValeurInitiale(g0, true), 111);
    EXPECT_EQ(NbreParametres[ParamNormal], 1);
    EXPECT_EQ(g0, tabParametres[ParamNormal][1]);
    EXPECT_EQ(g0->nom, "z0");
    EXPECT_EQ(g0->nomUnite(), "m");
}

TEST_F(Document, PasDOnziemeParametre)
{
    Tgrandeur* z = Ajoute("z", Variable, g_fonction);
    // All ten places, indexes 111 to 120, are declared in use; an eleventh would fall on 121, the
    // frequency.
    NbreParametres[ParamNormal] = 10;
    Tgrandeur* g0 = nullptr;
    try {
        z->ChercheValeurInitiale(g0, true);
        FAIL() << "an eleventh parameter was taken";
    } catch (const ECompile& e) {
        EXPECT_EQ(e.message(), "Too many parameters");
    }
    // The refusal comes before any change: the count is still 10 and the caller's pointer is still
    // null.
    EXPECT_EQ(NbreParametres[ParamNormal], 10);
    EXPECT_EQ(g0, nullptr);
}

TEST_F(Document, ValeurInitialeDansUneTablePleine)
{
    // The final x keeps any name from being another one followed by 0, as q50 would be for q5.
    // Such a name could pass for an existing initial value, and the full table would not be
    // tested.
    for (int i = 0; i < 100; ++i)
        Ajoute(QString("q%1x").arg(i), Variable, g_fonction);
    // The pointer starts non-null so that the test can see it being cleared on failure.
    Tgrandeur* g0 = tabGrandeurs[0];
    EXPECT_EQ(tabGrandeurs[5]->ChercheValeurInitiale(g0, false), grandeurInconnue);
    EXPECT_EQ(g0, nullptr);
    EXPECT_EQ(IndexDerivee(tabGrandeurs[1], tabGrandeurs[0], false, true), grandeurInconnue);
    EXPECT_EQ(NbreGrandeurs, 100);
}

TEST_F(Document, PlacesDesParametres)
{
    struct Cas {
        TgenreGrandeur genre;
        int slot;
        int k;
    };
    // Fitted parameters are at index minus 110 and global ones at index minus 100, each from 1 to
    // 10; an index outside the range of its kind gives 127. For ParamDiff1 the number is returned
    // as it is.
    const Cas cas[] = {{ParamNormal, 111, 1},   {ParamNormal, 120, 10}, {ParamNormal, 110, 127},
                       {ParamNormal, 121, 127}, {ParamGlb, 101, 1},     {ParamGlb, 111, 127},
                       {ParamDiff1, 3, 3}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(CodeParamDeGrandeur(c.genre, static_cast<TcodeGrandeur>(c.slot)), c.k);
    }
    EXPECT_EQ(CodeGrandeurDeParam(ParamGlb, 4), 104);
    EXPECT_EQ(tabGrandeurs[104], tabParametres[ParamGlb][4]);
    EXPECT_EQ(tabParametres[ParamGlb][4]->indexG, 104);
    EXPECT_EQ(tabParametres[ParamDiff2][4]->indexG, 4);
    Ajoute("a");
    // For this kind the result is the parameter number, not a place in the table of quantities:
    // index 1 there is unrelated, and a at 0 is left alone.
    EXPECT_EQ(CodeGrandeurDeParam(ParamDiff1, 1), 1);
    EXPECT_EQ(tabGrandeurs[0]->nom, "a");
    EXPECT_EQ(tabModelesGlbDefinis[4]->GenreParam, ParamGlb);
    EXPECT_EQ(tabModeles[4]->GenreParam, ParamNormal);
}

TEST_F(Document, LaRemiseAZeroVideLeDocument)
{
    CreePages(3, 10);
    pageCourante = 2;
    Ajoute("t");
    Ajoute("x");
    Ajoute("m", Constante);
    SupprimeGrandeur(2);
    RetireGrandeur(1);
    NbreParametres[ParamNormal] = 3;
    NbreParametres[ParamGlb] = 2;
    tabParametres[ParamNormal][2]->nom = "b";
    tabParametres[ParamNormal][2]->AffecteNomUnite("m/s");
    tabParametres[ParamGlb][1]->AffecteNomUnite("kg");
    tabGrandeurs[cFrequence]->nom = "ν";
    NbreModeles = NbreModelesDefinis = NbreModelesGlb = NbreModelesGlbDefinis = 2;
    nomTri = "t";
    indexTri = 1;
    ListeParamAffiches << "m";
    texteModelisation << "y=a*t+b";
    // The address is kept to show that page 0 is the same object after the reset, while the
    // numbered pages are destroyed.
    Tpage* page0 = tabPages[0].get();

    RazDocument();
    EXPECT_EQ(NbrePages, 0);
    EXPECT_EQ(pageCourante, 0);
    EXPECT_EQ(tabPages[1], nullptr);
    EXPECT_EQ(tabPages[0].get(), page0);
    EXPECT_EQ(NbreGrandeurs, 0);
    for (int n : {NbreVariab, NbreVariabExp, NbreVariabTexte, NbreVariabPython, NbreVariabFiltre, NbreConst,
                  NbreConstExp, NbreConstTexte, NbreConstPython, NbreConstGlb})
        EXPECT_EQ(n, 0);
    EXPECT_EQ(indexVariab[0], grandeurInconnue);
    EXPECT_EQ(NbreParametres[ParamNormal], 0);
    EXPECT_EQ(NbreParametres[ParamGlb], 0);
    EXPECT_TRUE(tabParametres[ParamNormal][2]->nom.isEmpty());
    EXPECT_TRUE(tabParametres[ParamNormal][2]->nomUnite().isEmpty());
    EXPECT_FALSE(tabParametres[ParamNormal][2]->UniteDonnee);
    EXPECT_TRUE(tabParametres[ParamGlb][1]->nomUnite().isEmpty());
    EXPECT_EQ(pileSauvegarde.Count(), 0);
    EXPECT_EQ(grandeursRetirees[0], nullptr);
    EXPECT_EQ(tabGrandeurs[cFrequence]->nom, "f");
    EXPECT_EQ(NbreModeles, 0);
    EXPECT_EQ(NbreModelesDefinis, 0);
    EXPECT_EQ(NbreModelesGlbDefinis, 0);
    // The reset leaves this count alone, unlike the three before it, so the test puts it back to 0
    // at its end for the tests that follow.
    EXPECT_EQ(NbreModelesGlb, 2);
    EXPECT_TRUE(nomTri.isEmpty());
    EXPECT_EQ(indexTri, 0);
    EXPECT_TRUE(ListeParamAffiches.isEmpty());
    EXPECT_TRUE(texteModelisation.isEmpty());
    EXPECT_EQ(tabGrandeurs[cNpoints]->nom, "Npoints");
    NbreModelesGlb = 0;
}

TEST_F(Document, LaFrequenceSuitLaVariableDeTri)
{
    tabGrandeurs[cFrequence]->AffecteNomUnite("Hz");
    // With no variable in the document there is nothing to derive a unit from, and the frequency
    // keeps the one it had.
    AffecteVariableTri();
    EXPECT_EQ(tabGrandeurs[cFrequence]->nomUnite(), "Hz");

    Ajoute("x", Variable, g_experimentale, "m");
    Ajoute("t", Variable, g_experimentale, "s");
    nomTri = "t";
    AffecteVariableTri();
    EXPECT_EQ(indexTri, 1);
    const Tgrandeur* f = tabGrandeurs[cFrequence];
    // The sort variable is in seconds, so the frequency takes the inverse dimension: -1 for time
    // and 0 for length.
    EXPECT_EQ(f->Dimension[2], -1);
    EXPECT_EQ(f->Dimension[0], 0);
    EXPECT_FALSE(f->UniteDonnee);
    EXPECT_FALSE(f->UniteImposee);

    // A name that matches no variable is cleared and the sort falls back to position 0. That is x,
    // in metres, so the frequency is now in inverse metres.
    nomTri = "disparu";
    AffecteVariableTri();
    EXPECT_EQ(indexTri, 0);
    EXPECT_TRUE(nomTri.isEmpty());
    EXPECT_EQ(tabGrandeurs[cFrequence]->Dimension[0], -1);
}

TEST_F(Document, UnNouveauDocumentRendLeursNomsAuxQuantitesInternes)
{
    // A document whose abscissa is x, in m: the step becomes Δx and the frequency is in m⁻¹.
    CreePages(1, 3);
    Ajoute("x", Variable, g_experimentale, "m");
    DebutCompilation();
    AffecteVariableTri();
    // These pointers are used again after the reset, which restores the internal quantities in
    // place and does not create new ones.
    Tgrandeur* pas = tabGrandeurs[cDeltaT];
    Tgrandeur* f = tabGrandeurs[cFrequence];
    ASSERT_EQ(pas->nom, "Δx");
    ASSERT_EQ(pas->nomUnite(), "m");
    ASSERT_NE(f->nomUnite(), "Hz");
    // Three removals move the ring position away from 0, so that its return to 0 after the reset
    // means something.
    for (int n = 0; n < 3; ++n) {
        Ajoute(QString("r%1").arg(n));
        RetireGrandeur(1);
    }

    RazDocument();
    EXPECT_EQ(pas->nom, "Δt");
    EXPECT_TRUE(pas->nomUnite().isEmpty());
    EXPECT_TRUE(pas->fonct->expression.isEmpty());
    EXPECT_EQ(IndexGrandeur("Δt"), cDeltaT);
    EXPECT_EQ(f->nom, "f");
    EXPECT_EQ(f->nomUnite(), "Hz");
    EXPECT_EQ(f->Dimension[2], -1);
    EXPECT_EQ(f->fonct->expression, "Frequency");
    EXPECT_EQ(posRetiree, 0);
    EXPECT_EQ(posRetireeDebut, 0);

    // In a logarithmic simulation the step is a ratio.
    simulationLog = true;
    Ajoute("x");
    DebutCompilation();
    // The flag is global and is cleared before the ASSERT below, which could otherwise leave the
    // test with it still set.
    simulationLog = false;
    ASSERT_EQ(pas->nom, "Coeff");
    RazDocument();
    EXPECT_EQ(pas->nom, "Δt");
    EXPECT_TRUE(pas->fonct->expression.isEmpty());
}

// Runs without the fixture because it makes the start and stop calls itself. After the stop the
// table entry and the shared zero node are null, so a pointer kept from the first run would be
// stale.
TEST(DemarrageDocument, UnSecondDemarrageRepartDeZero)
{
    InitialisationCompile();
    FinalisationCompile();
    EXPECT_EQ(tabGrandeurs[cNpoints], nullptr);
    EXPECT_EQ(elementZero, nullptr);
    InitialisationCompile();
    EXPECT_EQ(tabGrandeurs[cNpoints]->nom, "Npoints");
    // A zero constant is the shared node itself, which the second start must have created anew.
    EXPECT_EQ(NouveauNombre(0).get(), elementZero);
    EXPECT_EQ(NbreGrandeurs, 0);
}

TEST(TableFonctions, ChaqueCodeAppelleSaFonction)
{
    // There is no fixture here to set the unit, so the test sets it and puts it back at the end.
    angleEnDegre = false;
    struct Cas {
        TCodeFonction code;
        double x, attendu;
    };
    // The code is used directly as an index in the table, so a shifted entry would call another
    // function. The values include edges: the step is 1 at 0, the argument of a negative real is
    // π, and heure keeps the fractional part, 0.25 of 2.25.
    const Cas cas[] = {
        {absolue, -2, 2},      {signe, -3, -1},     {echelon, 0, 1}, {oppose, 4, -4},
        {inverse, 4, 0.25},    {entierSup, 1.2, 2}, {Carre, 3, 9},   {racine, 16, 4},
        {exponentielle, 0, 1}, {logdec, 1000, 3},   {cosinus, 0, 1}, {CodeFact, 4, 24},
        {CosHyper, 0, 1},      {NotFunction, 0, 1}, {reelle, 5, 5},  {argument, -1, 3.141592653589793},
        {DateTime, 86400, 1},  {heure, 2.25, 0.25}, {angle, 1, 1},   {UtilisateurToRadian, 2, 2}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(static_cast<int>(c.code));
        EXPECT_DOUBLE_EQ(tabFonctionsMath[c.code](c.x), c.attendu);
    }
    EXPECT_TRUE(std::isnan(tabFonctionsMath[imaginaire](1)));
    // The unknown code has an entry that can be called and gives NaN, so a call through it does
    // not need a null test.
    EXPECT_TRUE(std::isnan(tabFonctionsMath[FonctInconnue](1)));
    angleEnDegre = true;
    // The same entry returned its argument unchanged in radians; it reads the flag at each call,
    // and in degrees 1 becomes 180/π.
    EXPECT_NEAR(tabFonctionsMath[UtilisateurToRadian](1), 57.29577951308232, 1e-12);
    angleEnDegre = false;
}
