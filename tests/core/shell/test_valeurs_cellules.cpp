/*
 * Checks both directions of a table of values: numbers turned into a display prefix or a proposed
 * next value, and typed or pasted text turned into fields and stored cells. The free functions are
 * run over tables of inputs with their expected results. The StockageGrille cases build a document
 * first, then read the page's arrays and the quantities' display fields after each call. Some
 * steps reuse a cell or a column left by the step before, so their order within a case matters.
 */
#include "shell/valeurs_cellules.h"

#include "../model/compile_outils_test.h"

#include "model/compile_document.h"
#include "model/compile_parseur.h"
#include "reglages/options_reglages.h"
#include "util/erreurs.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The power returned is added to that of the unit, and the sum must be a multiple of three. With
// 0.5 in a centi unit, -4 is returned: 0.5 × 10^4 = 5000 at 10^-6, the same quantity. Zero and NaN
// give no prefix.
TEST(ValeursGrille, PrefixeParPasDeTroisPuissancesCorrigeParLUnite)
{
    struct Cas {
        double maxi;
        int puissanceUnite;
        int attendu;
    };
    const Cas cas[] = {
        {0, 0, 0},     {0.5, 0, -3}, {999.5, 0, 3},  // 1.001 × 999.5 passes 1000
        {999, 0, 0},   {12e6, 0, 6}, {0.05, -3, -3}, // milli unit: -3 - 3 = -6
        {0.5, -2, -4},                               // centi unit: -4 - 2 = -6
        {2500, -3, 3}, {5, -3, 0},   {NAN, 0, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.maxi);
        const int p = PuissanceAffichage(c.maxi, static_cast<std::int8_t>(c.puissanceUnite));
        EXPECT_EQ(p, c.attendu);
        // A result of 0 leaves the unit as it is, whatever its own power, so the multiple of three
        // is required only when a prefix is applied.
        if (p != 0) {
            EXPECT_EQ((p + c.puissanceUnite) % 3, 0);
        }
    }
}

TEST(ValeursGrille, IncrementAutomatique)
{
    // The step is one unit of the last digit shown, with the sign, the decimal places and the
    // exponent kept and the other digits set to zero: "2.5E-3" gives "0.1E-3".
    const std::pair<const char*, const char*> pas[] = {
        {"0.30", "0.01"}, {"12", "01"}, {"2.5E-3", "0.1E-3"}, {"-4.75", "-0.01"}, {"", ""}};
    for (const auto& [texte, attendu] : pas)
        EXPECT_EQ(TexteIncrementAuto(QString::fromLatin1(texte)), QString::fromLatin1(attendu)) << texte;
    // The three numbers go from the oldest to the latest, and the result continues them: 0.30 +
    // 0.10 = 0.4.
    EXPECT_DOUBLE_EQ(IncrementAuto("0.30", 0.10, 0.20, 0.30), 0.4);
    EXPECT_DOUBLE_EQ(IncrementAuto("7", 1, 4, 7), 10);
    // The differences must agree within half a step of the last digit shown.
    EXPECT_TRUE(std::isnan(IncrementAuto("0.30", 0.10, 0.20, 0.31)));
    EXPECT_NEAR(IncrementAuto("0.304", 0.096, 0.20, 0.304), 0.408, 1e-12);
    EXPECT_TRUE(std::isnan(IncrementAuto("0.304", 0.10, 0.20, 0.304)));
    EXPECT_TRUE(std::isnan(IncrementAuto("0.30", NAN, 0.20, 0.30)));
}

TEST(ValeursGrille, ChampsDUneLigneCollee)
{
    // Blanks around a comma add no field, but two commas in a row or one at the end leave an empty
    // field. Quotes keep blanks inside a field, and a doubled quote stands for one. An empty line
    // has no field at all.
    const std::pair<const char*, QStringList> cas[] = {
        {"1,2,3", {"1", "2", "3"}},
        {"1 2\t3", {"1", "2", "3"}},
        {"  1 ,  2 ", {"1", "2"}},
        {"1,,3", {"1", "", "3"}},
        {"\"a b\",\"dit \"\"oui\"\"\"", {"a b", "dit \"oui\""}},
        {"1,", {"1", ""}},
        {"", {}},
    };
    for (const auto& [ligne, champs] : cas)
        EXPECT_EQ(ChampsVirgules(QString::fromUtf8(ligne)), champs) << ligne;
}

class StockageGrille : public DocumentVide {
protected:
    void TearDown() override
    {
        // Both variables are global, and the entry row case ends in simulation with avecDataModif
        // true; they are reset so that this state does not outlive it.
        modeAcquisition = acqClavier;
        avecDataModif = false;
        DocumentVide::TearDown();
    }
};

TEST_F(StockageGrille, LigneDEntreeSelonLOrigineDuDocument)
{
    const std::pair<TmodeAcquisition, bool> cas[] = {
        {acqClavier, true}, {acqFichier, true}, {acqPressePapier, true}, {acqExterne, false},
        {acqSon, false},    {acqVideo, false},  {acqSimulation, false}};
    for (const auto& [mode, attendu] : cas) {
        modeAcquisition = mode;
        // The previous turn left this true, which would hide the effect of the mode.
        avecDataModif = false;
        EXPECT_EQ(LigneEntreeAutorisee(), attendu) << int(mode);
        avecDataModif = true;
        EXPECT_TRUE(LigneEntreeAutorisee()) << int(mode);
    }
}

TEST_F(StockageGrille, TexteTapeStockeDansLaPage)
{
    Ajoute("t", Variable, g_experimentale, "s");
    Ajoute("nom", Variable, g_texte);
    Tgrandeur* y = Ajoute("y", Variable, g_fonction);
    CreePages(1, 3);
    Tpage& page = *tabPages[1];

    EXPECT_EQ(StockeCelluleVariab(page, 0, 1, false, "2.5"), TstockageCellule::valeur);
    EXPECT_DOUBLE_EQ(page.ValeurVar[0][1], 2.5);
    // The text is evaluated as an expression, so 1/4 is stored as 0.25, and the flag sends it to
    // the uncertainties instead of the values.
    EXPECT_EQ(StockeCelluleVariab(page, 0, 1, true, "1/4"), TstockageCellule::incertitude);
    EXPECT_DOUBLE_EQ(page.IncertVar[0][1], 0.25);
    // The entry row, just past the last row, takes values too.
    EXPECT_EQ(StockeCelluleVariab(page, 0, 3, false, "7"), TstockageCellule::valeur);
    EXPECT_DOUBLE_EQ(page.ValeurVar[0][3], 7);
    // Empty text is accepted and clears the cell: NaN is the missing value.
    EXPECT_EQ(StockeCelluleVariab(page, 0, 1, false, ""), TstockageCellule::valeur);
    EXPECT_TRUE(std::isnan(page.ValeurVar[0][1]));

    page.ValeurVar[0][2] = 4;
    // Unreadable text throws before anything is stored, so the 4 set above survives.
    EXPECT_ANY_THROW(StockeCelluleVariab(page, 0, 2, false, "abc"));
    EXPECT_DOUBLE_EQ(page.ValeurVar[0][2], 4);

    EXPECT_EQ(StockeCelluleVariab(page, 1, 0, false, "rouge"), TstockageCellule::texte);
    EXPECT_EQ(page.getTexteVar(1, 0), "rouge");
    // A calculated column refuses typing, until the next line makes it an equation.
    EXPECT_EQ(StockeCelluleVariab(page, 2, 0, false, "5"), TstockageCellule::rien);
    y->fonct->genreC = g_equation;
    y->CoeffAff = 1e-3; // shown in k...: 5 typed is 5000
    EXPECT_EQ(StockeCelluleVariab(page, 2, 0, false, "5"), TstockageCellule::valeur);
    EXPECT_DOUBLE_EQ(page.ValeurVar[2][0], 5000);
    // The row limit holds even for a column that takes values.
    EXPECT_EQ(StockeCelluleVariab(page, 0, NbreLignesMax, false, "1"), TstockageCellule::rien);
}

TEST_F(StockageGrille, PrefixeDesColonnesCalculees)
{
    Ajoute("t", Variable, g_experimentale, "s");
    Tgrandeur* i = Ajoute("i", Variable, g_fonction, "mA");
    Tgrandeur* d = Ajoute("d", Variable, g_fonction, "mA");
    CreePages(1, 2);
    i->UniteDonnee = false;
    i->FormatU = fFixed;
    d->FormatU = fDefaut;
    // Both columns get the same values, so d shows what the default format does to numbers that
    // give i a prefix.
    for (Tgrandeur* g : {i, d}) {
        tabPages[1]->ValeurVar[g->indexG][0] = 0.02;
        tabPages[1]->ValeurVar[g->indexG][1] = -0.05;
    }
    tabGrandeurs[0]->FormatU = fFixed;
    tabPages[1]->ValeurVar[0][0] = 5000;
    // The largest magnitude in i is 0.05 mA, shown as 50 µA: a power of -3 and a factor of 1000.
    PrepareColonnesVariab(tabPages[1].get());
    EXPECT_EQ(i->PuissAff, -3);
    EXPECT_DOUBLE_EQ(i->CoeffAff, 1e3);
    EXPECT_EQ(d->PuissAff, 0);               // default format: shown as it is
    EXPECT_EQ(tabGrandeurs[0]->PuissAff, 0); // typed data keep the unit they were typed in
    // Without a page the prefixes are cleared, so i loses the -3 it has just received.
    PrepareColonnesVariab(nullptr);
    EXPECT_EQ(i->PuissAff, 0);
}

} // namespace
