#pragma once
// One run of the fit engine on the current page: the active rows, the evaluations of the models
// with their derivative columns and residual sums, the normal equations, the two step rules
// (Levenberg-Marquardt and Gauss-Newton with step halving), the random restarts, and the
// results stored in the page.
//
// A run fits either all models of the page together or one model alone with the parameters it
// uses; the two share every step, with the differences the rules of each give. The number of
// parameters (10) and of models (4) is fixed: the normal matrix and its factors are fixed arrays,
// and the derivative columns are allocated once per run.
#include "fit/modelisation.h"
#include "model/compile_page.h"

#include <array>
#include <random>

class Tajustement {
public:
    // modeleSeul: 0 to fit every model of the page together, k to fit model k alone.
    Tajustement(Tmodelisation& modelisation, Tpage& page, int modeleSeul);

    // All models together; without ajuste only the model values of the present parameters.
    void AjusteModeles(bool ajuste);
    // Model modeleSeul alone, always iterating.
    void AjusteModele();

private:
    using Vecteur = std::array<double, NbreMaxParam + 1>; // indices 1..10
    using Matrice = std::array<Vecteur, NbreMaxParam + 1>;

    // ---- Evaluation (ajustement_calcul.cpp)

    bool VerifPointsActifs();
    void CalculModele(bool derivees);
    void CalculFonctions(int debutModele, int finModele, bool derivees);
    void CalculEquaDiff(int debutModele, int finModele, bool derivees);
    void AccumuleEcarts(bool derivees);
    void ValeursHorsIntervalle();
    // The row may be used by model k: a row of the page, active, with its x and y.
    bool PointUtilisable(const Tmodele& m, int j) const;
    void PrepareColonnes(bool derivees);

    // ---- Normal equations and step rules (ajustement_normales.cpp)

    void ResoutNormales();
    void FactoriseCholesky();
    void ColonneInverse(int i);
    // p := p + f·delta, through 1/p for the parameters fitted through their inverse.
    void AppliquePas(double f);
    bool PasLevenberg();
    bool PasGaussNewton();
    bool RegleDePas();
    // The normal equations of the final values, undamped, for the uncertainties.
    void ResolutionFinale();
    void Progres(int compteur);
    void ErreurDomaine(int aide);
    // A failure of the sums: the values before the fit come back; false.
    bool Abandon(int aide);
    // The start of an iteration: the sums kept for comparison, the step solved.
    void NouvelleIteration(int& compteur);

    // ---- Driver (ajustement.cpp)

    void Lance();
    void Recuit();
    void Perturbe(std::mt19937& alea);
    void NormaliseSinusoides();
    void ResultatsFinaux();
    TableauParam ValeursPage() const;
    void FixeValeursPage(const TableauParam& valeurs);
    bool ParametreDuModele(const Tmodele& m, int i) const;

    Tmodelisation& fen;
    Tpage& page;
    const int seul;
    int premier = 1; // models first..dernier take part in the run
    int dernier = 0;
    int np = 0;
    // The parameters fitted, in increasing order.
    std::array<int, NbreMaxParam> actifs{};
    int nbreActifs = 0;
    bool ajuste = true;

    TableauParam base{}, repli{};
    TableauReal S{}, Sold{}, chi2old{}, poids{};
    bool pire = false;
    bool converge = false;
    double lambda = 0;
    Matrice A{}, U{}, C{};
    Vecteur B{}, delta{};
    TmatriceDerivees D;
    // A and B hold the normal equations of the present parameter values.
    bool normalesAJour = false;
};
