#include "util/colonne_differee.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

// A column never written reads its fill value on every row and holds no storage; any access
// that may write gives it storage filled with that value first.
TEST(ColonneDifferee, LueSansStockageEtStockeeAuPremierAccesEnEcriture)
{
    TcolonnesDifferees incert(std::nan(""));
    TcolonneDifferee& u = incert[3];
    u.Differe(1000);
    const TcolonneDifferee& lue = u;
    EXPECT_EQ(lue.size(), 1000u);
    EXPECT_TRUE(std::isnan(lue[999]));
    EXPECT_TRUE(std::isnan(lue.Lit(-1)));
    EXPECT_TRUE(std::isnan(lue.Lit(1000)));
    EXPECT_EQ(lue.Copie().size(), 1000u);
    EXPECT_EQ(lue.Stockage(), nullptr);
    // Writing the fill value keeps the column without storage, whatever NaN it is.
    u.Ecrit(5, -std::nan(""));
    u.Remplit(0, 1000, std::nan(""));
    EXPECT_FALSE(u.alloue());
    EXPECT_EQ(u.capacity(), 0u);

    u.Ecrit(7, 0.25);
    ASSERT_TRUE(u.alloue());
    EXPECT_EQ(u.size(), 1000u);
    EXPECT_EQ(lue[7], 0.25);
    EXPECT_TRUE(std::isnan(lue[6]));

    // Through a plain vector, as code that handles columns so sees it.
    TVecteur& v = incert[4];
    EXPECT_TRUE(v.empty()) << "a slot never given a size stays empty";
    incert[5].Differe(3);
    const TcolonnesDifferees::Tableau& tableau = std::as_const(incert);
    EXPECT_EQ(tableau[5].size(), 3u);
    EXPECT_TRUE(std::isnan(tableau[5][2]));
}

// The zero column of a page reads 0; growing it without storage only changes its size; moving,
// swapping and giving up the storage keep what each column reads.
TEST(ColonneDifferee, CroissanceEchangeEtDeplacement)
{
    TcolonneDifferee zeros(0.0);
    zeros.Differe(4);
    EXPECT_EQ(std::as_const(zeros)[3], 0);
    zeros.Ecrit(1, 0.0);
    zeros.Ecrit(1, -0.0);
    EXPECT_TRUE(zeros.alloue()) << "-0 is not the fill value 0";
    EXPECT_TRUE(std::signbit(std::as_const(zeros)[1]));

    TcolonnesDifferees incert(std::nan(""));
    incert[0].assign(3, 1.5);
    incert[1].Differe(3);
    incert[0].swap(incert[1]);
    EXPECT_FALSE(incert[0].alloue());
    EXPECT_EQ(std::as_const(incert[1])[2], 1.5);
    incert[2] = std::move(incert[1]);
    EXPECT_EQ(std::as_const(incert[2])[0], 1.5);
    EXPECT_TRUE(incert[1].empty());
    incert[2].Differe(2);
    EXPECT_EQ(incert[2].capacity(), 0u);
    EXPECT_TRUE(std::isnan(std::as_const(incert[2])[1]));
}
