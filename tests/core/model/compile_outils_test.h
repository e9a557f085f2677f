#pragma once
// A fresh document for the tests of the document model.
#include "model/compile.h"

#include <gtest/gtest.h>

class DocumentVide : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitialisationCompile();
        RazDocument();
    }
    void TearDown() override { RazDocument(); }

    // Appends a quantity of the given kinds and gives it.
    static Tgrandeur* Ajoute(const QString& nom, TgenreGrandeur genre = Variable,
                             TgenreCalcul genreC = g_experimentale, const QString& unite = {})
    {
        auto g = std::make_unique<Tgrandeur>();
        g->init(nom, unite, QString(), genre);
        g->fonct->genreC = genreC;
        const TcodeGrandeur index = AjouteGrandeur(g);
        EXPECT_NE(index, grandeurInconnue);
        return tabGrandeurs[index];
    }

    // Document pages 1..n of nmes rows each; page 1 is the current one.
    static void CreePages(int n, int nmes)
    {
        for (int p = 1; p <= n; ++p) {
            tabPages[p] = std::make_unique<Tpage>();
            tabPages[p]->Numero = static_cast<TCodePage>(p);
            tabPages[p]->Fnmes = nmes;
        }
        NbrePages = n;
        pageCourante = 1;
    }
};
