#pragma once
// The variables graph window reduced to what a fit needs: its model text and nothing to show.
#include "fit/modelisation.h"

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
