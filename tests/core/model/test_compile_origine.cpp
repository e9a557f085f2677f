/*
 * Checks two ways of moving the origin of a measured column: DecaleOrigine subtracts a value from
 * the column in place, while CopieOrigine leaves the column alone and computes a shifted copy from
 * a constant. The line built by LigneOrigine, t0=t-Δt for t, tells the second function which copy
 * and constant to create or reuse. The tests follow both pages to see that only the one given
 * changes, and require a refusal to leave the table of quantities as it was.
 */
#include "compile_outils_test.h"

#include "model/compile_origine.h"

namespace {

class Origine : public DocumentVide {
protected:
    void SetUp() override
    {
        DocumentVide::SetUp();
        t = Ajoute("t", Variable, g_experimentale, "s");
        CreePages(2, 5);
        // Page 1 holds 10 to 14 and page 2 holds 20 to 24, so a value tells which page and row it
        // came from.
        for (int p = 1; p <= 2; ++p)
            for (int i = 0; i < 5; ++i)
                Valeur(p, t->indexG, i) = 10.0 * p + i;
    }
    static double& Valeur(int p, TcodeGrandeur q, int i)
    {
        return tabPages[p]->ValeurVar[static_cast<std::size_t>(q)][static_cast<std::size_t>(i)];
    }
    Tgrandeur* t = nullptr;
};

TEST_F(Origine, TheLineOfTheCopyNamesTheConstantOfTheOrigin)
{
    EXPECT_EQ(LigneOrigine("t"), "t0=t-Δt");
}

TEST_F(Origine, AShiftChangesOnlyThePageGiven)
{
    DecaleOrigine(*tabPages[1], t->indexG, 2.5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(Valeur(1, t->indexG, i), 10 + i - 2.5);
        EXPECT_DOUBLE_EQ(Valeur(2, t->indexG, i), 20 + i);
    }
}

TEST_F(Origine, TheCopyAndItsConstantAreMadeOnceThenTakeTheNewOrigin)
{
    const TcopieOrigine premier = CopieOrigine(*tabPages[1], t->indexG, 11, LigneOrigine("t"));
    ASSERT_TRUE(premier.ok);
    EXPECT_TRUE(premier.grandeurCreee);
    // The user's constant comes before the step of simulations, of the same name.
    const TcodeGrandeur delta = IndexNom("Δt");
    const TcodeGrandeur copie = IndexNom("t0");
    ASSERT_LT(delta, NbreGrandeurs);
    ASSERT_LT(copie, NbreGrandeurs);
    EXPECT_EQ(tabGrandeurs[delta]->genreG, Constante);
    EXPECT_EQ(tabGrandeurs[delta]->nomUnite(), "s");
    EXPECT_EQ(tabGrandeurs[copie]->genreG, Variable);
    EXPECT_EQ(tabGrandeurs[copie]->fonct->genreC, g_fonction);
    // The three are t, the constant and the copy; the second call must find the last two by name
    // and add nothing.
    EXPECT_EQ(NbreGrandeurs, 3);

    const TcopieOrigine second = CopieOrigine(*tabPages[1], t->indexG, 12, LigneOrigine("t"));
    ASSERT_TRUE(second.ok);
    EXPECT_FALSE(second.grandeurCreee);
    EXPECT_EQ(NbreGrandeurs, 3);
    EXPECT_DOUBLE_EQ(tabPages[1]->ValeurConst[delta], 12);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // With the new origin 12, the copy on page 1 runs from -2 to 2.
        EXPECT_DOUBLE_EQ(Valeur(1, copie, i), 10 + i - 12);
        EXPECT_DOUBLE_EQ(Valeur(1, t->indexG, i), 10 + i);
        EXPECT_DOUBLE_EQ(Valeur(2, t->indexG, i), 20 + i);
    }
}

TEST_F(Origine, AFullTableOfQuantitiesChangesNothing)
{
    // One free slot: the constant would fit, the copy would not.
    while (NbreGrandeurs < NbreMaxGrandeurs - 1)
        Ajoute(QStringLiteral("c%1").arg(NbreGrandeurs), Constante);
    const int avant = NbreGrandeurs;
    const TcopieOrigine r = CopieOrigine(*tabPages[1], t->indexG, 11, LigneOrigine("t"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.erreur, "Too many quantities");
    EXPECT_EQ(NbreGrandeurs, avant);
    // An index at or beyond the count means that no user's quantity has this name, so the constant
    // was not left behind alone.
    EXPECT_GE(IndexGrandeur("Δt"), NbreGrandeurs);
    EXPECT_DOUBLE_EQ(Valeur(1, t->indexG, 0), 10);
}

} // namespace
