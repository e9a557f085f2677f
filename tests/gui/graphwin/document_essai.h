#pragma once
// A document built by the test: quantities of a kind and unit, pages whose rows hold the row
// number (times a factor per quantity), and fitted models.
#include "model/compile.h"
#include "model/compile_document.h"
#include "reglages/options_reglages.h"
#include "reglages/tavmain_etat.h"

#include <gtest/gtest.h>

#include <memory>

class DocumentEssai : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitialisationCompile();
        RazDocument();
        ReglagesParDefaut();
        NouveauxModeles();
    }
    void TearDown() override
    {
        RazDocument();
        NouveauxModeles();
        ReglagesParDefaut();
        NbreParametres[ParamNormal] = 0;
        dispositionDocument = false;
    }
    static void NouveauxModeles()
    {
        for (int k = 1; k <= NbreMaxModeles; ++k) {
            tabModeles[k] = std::make_unique<Tmodele>();
            tabModelesDefinis[k] = std::make_unique<Tmodele>();
        }
        NbreModeles = 0;
        NbreModelesDefinis = 0;
    }

    static Tgrandeur* Grandeur(const QString& nom, const QString& unite = QString(),
                               TgenreGrandeur genre = Variable, TgenreCalcul genreC = g_experimentale)
    {
        auto q = std::make_unique<Tgrandeur>();
        q->init(nom, unite, QString(), genre);
        q->fonct->genreC = genreC;
        const TcodeGrandeur index = AjouteGrandeur(q);
        EXPECT_NE(index, grandeurInconnue);
        MajListesGrandeurs();
        return tabGrandeurs[index];
    }
    // n pages of `lignes` rows, made after the quantities; row i of Variable k holds (k+1)·i.
    static void Pages(int n, int lignes)
    {
        for (int p = 1; p <= n; ++p) {
            tabPages[p] = std::make_unique<Tpage>();
            Tpage& page = *tabPages[p];
            page.Numero = static_cast<TCodePage>(p);
            page.EcritNmes(lignes);
            for (int k = 0; k < NbreGrandeurs; ++k) {
                if (tabGrandeurs[k]->genreG != Variable)
                    continue;
                for (int i = 0; i < lignes; ++i)
                    page.ValeurVar[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)] = (k + 1.0) * i;
            }
        }
        NbrePages = n;
        pageCourante = 1;
        tabPages[1]->AffecteVariableP(false);
    }
    // Fitted model k of y against x.
    static Tmodele& Modele(int k, const Tgrandeur* x, const Tgrandeur* y)
    {
        Tmodele& m = *tabModeles[k];
        m.indexX = x->indexG;
        m.indexY = y->indexG;
        m.genreC = g_fonction;
        NbreModeles = std::max(NbreModeles, k);
        return m;
    }
};
