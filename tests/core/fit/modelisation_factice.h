#pragma once
// A variables graph window reduced to what the modelling asks of it, for the tests of the fit:
// its model text, its graphs and options are set by the test, and what the modelling tells it
// is recorded.
#include "../model/compile_outils_test.h"
#include "../support/utilisateur_factice.h"
#include "fit/modelisation.h"
#include "reglages/options_reglages.h"

#include <array>
#include <functional>
#include <random>
#include <vector>

class TmodelisationFactice : public Tmodelisation {
public:
    using Tmodelisation::CalculIntersections;

    QStringList lignes;
    std::array<TgrapheModele, NbreGraphesModele + 1> graphes; // 1..3
    std::vector<std::pair<int, std::vector<TcourbeModele>>> changements;
    int modelesModifies = 0;
    TcodeGrandeur abscisse = 0;
    bool extrapole = false;
    std::vector<bool> passagesRadian;
    int chi2Decoches = 0;
    std::vector<int> progres;
    // The parameter values of the page at each progress report.
    std::vector<TableauParam> valeursProgres;
    // Runs at each progress report, as the events the engine lets run.
    std::function<void()> pendantProgres;

    // What the window does before a fit: the text checked from empty counts, then set up.
    // Gives the error position and length of the check.
    std::pair<int, int> Compile(const QString& texte)
    {
        lignes = texte.split(u'\n');
        etatModele.vide();
        NbreModeles = 0;
        NbreModelesDefinis = 0;
        NbreParametres[ParamNormal] = 0;
        int pos = 0;
        int lon = 0;
        VerifSyntaxeModele(pos, lon);
        if (etatModele.contient(ModeleDefini))
            PrepareModele();
        return {pos, lon};
    }

protected:
    QStringList LignesModele() const override { return lignes; }
    TgrapheModele GrapheModele(int i) const override { return graphes[static_cast<std::size_t>(i)]; }
    void ChangeCourbes(int i, const std::vector<TcourbeModele>& courbes) override
    {
        changements.emplace_back(i, courbes);
        graphes[static_cast<std::size_t>(i)].courbes = courbes;
    }
    void ModeleModifie() override { ++modelesModifies; }
    TcodeGrandeur AbscisseGraphe() const override { return abscisse; }
    bool ExtrapoleModele() const override { return extrapole; }
    void DefinitUnitesParam() override { etatModele.ajoute(UniteParamDefinie); }
    void PassageEnRadian(bool force) override { passagesRadian.push_back(force); }
    void DecocheChi2() override { ++chi2Decoches; }
    void ProgresAjustement(int iteration) override
    {
        progres.push_back(iteration);
        if (pageCourante >= 1 && tabPages[pageCourante])
            valeursProgres.push_back(tabPages[pageCourante]->ValeurParam[ParamNormal]);
        if (pendantProgres)
            pendantProgres();
    }
};

// A document of one page whose first quantity is x and second y, with the fit options at their
// defaults, a scripted user and the fake window.
class DocumentAjustement : public DocumentVide {
protected:
    void SetUp() override
    {
        DocumentVide::SetUp();
        avecChi2 = false;
        avecLevenberg = false;
        avecRecuit = false;
        uniteSIActive = false;
        angleEnDegre = false;
        // The graphs give the models their colours; none is drawn here, so every model is black
        // whatever colour an earlier fit gave its slot.
        for (TtabModeles* table : {&tabModeles, &tabModelesDefinis, &tabModelesGlb, &tabModelesGlbDefinis})
            for (auto& m : *table)
                if (m)
                    m->couleur = clBlack;
        x = Ajoute("x");
        y = Ajoute("y");
    }
    void TearDown() override
    {
        avecChi2 = false;
        avecLevenberg = false;
        avecRecuit = false;
        uniteSIActive = false;
        angleEnDegre = false;
        DocumentVide::TearDown();
    }

    // One page of the rows given; the model intervals cover them.
    void Page(const std::vector<double>& xs, const std::vector<double>& ys)
    {
        CreePages(1, static_cast<int>(xs.size()));
        Tpage& p = page();
        for (std::size_t i = 0; i < xs.size(); ++i) {
            p.ValeurVar[x->indexG][i] = xs[i];
            p.ValeurVar[y->indexG][i] = ys[i];
        }
        for (int k = 1; k <= NbreMaxModeles; ++k) {
            p.Debut[k] = 0;
            p.Fin[k] = p.nmes() - 1;
        }
    }
    static Tpage& page() { return *tabPages[pageCourante]; }
    // The number of the fitted parameter of that name.
    static int Param(const QString& nom)
    {
        for (int k = 1; k <= NbreParametres[ParamNormal]; ++k)
            if (tabParametres[ParamNormal][k]->nom == nom)
                return k;
        ADD_FAILURE() << "no parameter " << nom.toStdString();
        return 1;
    }
    static double& Valeur(const QString& nom) { return page().ValeurParam[ParamNormal][Param(nom)]; }
    static double Incert(const QString& nom) { return page().incertParam[Param(nom)]; }

    Tgrandeur* x = nullptr;
    Tgrandeur* y = nullptr;
    TutilisateurFactice utilisateur;
    TmodelisationFactice fenetre;
};

// A variables graph whose option fits the initial values of differential equations.
class OrigineAjustee : public TinterfaceGrapheVariab {
public:
    bool AjusteOrigine() const override { return true; }
};
