#pragma once
// The variables graph window reduced to what a fit needs: its model text and nothing to show.
#include "fit/modelisation.h"
#include "model/compile.h"

#include <memory>

class FenetreBench : public Tmodelisation {
protected:
    QStringList LignesModele() const override { return lignes; }
    TgrapheModele GrapheModele(int) const override { return {}; }
    void ChangeCourbes(int, const std::vector<TcourbeModele>&) override {}
    void ModeleModifie() override {}
    TcodeGrandeur AbscisseGraphe() const override { return 0; }
    bool ExtrapoleModele() const override { return false; }
    void DefinitUnitesParam() override { etatModele.ajoute(UniteParamDefinie); }
    void PassageEnRadian(bool) override {}
    void DecocheChi2() override {}
    void ProgresAjustement(int iteration) override { iterations = iteration; }

public:
    QStringList lignes;
    int iterations = 0;
};

// A new document of two experimental variables named x and y and one page of n rows, the
// current one.
inline Tpage& PageModelisation(const char* x, const char* y, int n)
{
    InitialisationCompile();
    RazDocument();
    for (const char* nom : {x, y}) {
        auto g = std::make_unique<Tgrandeur>();
        g->init(nom, QString(), QString(), Variable);
        g->fonct->genreC = g_experimentale;
        AjouteGrandeur(g);
    }
    tabPages[1] = std::make_unique<Tpage>();
    NbrePages = 1;
    pageCourante = 1;
    Tpage& p = *tabPages[1];
    p.EcritNmes(n);
    return p;
}
