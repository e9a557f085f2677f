#pragma once
// A small document whose expressions are read by the parser and evaluated on its pages.
#include "compile_outils_test.h"
#include "reglages/options_reglages.h"
#include "util/nan.h"

#include <cmath>
#include <limits>
#include <vector>

inline constexpr double Inf = std::numeric_limits<double>::infinity();

inline bool MemeValeur(double a, double b, double tolerance = 0)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    if (std::isinf(a) || std::isinf(b))
        return a == b;
    return std::fabs(a - b) <= tolerance;
}

class Evaluation : public DocumentVide {
protected:
    void SetUp() override
    {
        DocumentVide::SetUp();
        RemetOptions();
    }
    void TearDown() override
    {
        RemetOptions();
        DocumentVide::TearDown();
    }
    static void RemetOptions()
    {
        angleEnDegre = false;
        uniteSIActive = false;
        valeurNonDefNulle = false;
        modeCalculPage = false;
    }

    // The tree of texte read as the expression of defini (nil: a passing expression), every
    // quantity and "iPage" being allowed, with its kinds set as the compiler sets them.
    static Pelement Compile(const QString& texte, Tgrandeur* defini = nullptr)
    {
        Tfonction f;
        f.expression = texte;
        f.addrY = defini;
        for (int i = 0; i < NbreGrandeurs; ++i)
            f.depend.set(i);
        f.depend.set(cIndicePage);
        int pos = 0;
        int lon = 0;
        EXPECT_TRUE(AnalyseExpression(f, pos, lon))
            << texte.toStdString() << ": " << texteErreurCompile.toStdString();
        TgenreGrandeur genre = Variable;
        f.genreFonction(genre);
        return std::move(f.calcul);
    }

    // Document pages of nmes rows; page 1 is bound with its constants.
    static void Pages(int nombre, int nmes)
    {
        CreePages(nombre, nmes);
        Lie(1);
    }
    static void Lie(int page)
    {
        pageCourante = page;
        tabPages[page]->AffecteVariableP(false);
        for (int j = 0; j < NbreConst; ++j)
            tabGrandeurs[indexConst[j]]->valeurCourante = tabPages[page]->ValeurConst[indexConst[j]];
        AffecteLigne(0);
    }
    static void Remplit(const Tgrandeur* g, const std::vector<double>& valeurs, int page = 1)
    {
        TVecteur& colonne = tabPages[page]->ValeurVar[g->indexG];
        for (std::size_t k = 0; k < valeurs.size(); ++k)
            colonne[k] = valeurs[k];
    }

    // The value of texte at a row of the bound page.
    static double Valeur(const QString& texte, int ligne = 0, Tgrandeur* defini = nullptr)
    {
        Pelement p = Compile(texte, defini);
        AffecteLigne(ligne);
        return EvalueElement(p);
    }
};
