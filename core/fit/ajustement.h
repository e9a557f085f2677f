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
#include <cmath>
#include <cstddef>
#include <functional>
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
    // lignesSeules is cleared unless every derivative column computed here was computed by blocks
    // from programs that read nothing but the rows (LitLignesSeules).
    void CalculFonctions(int debutModele, int finModele, bool derivees, bool& lignesSeules);
    bool CalculFonctionsParBlocs(int k, bool derivees, const std::function<void(int)>& ligne,
                                 bool& lignesSeules);
    void CalculEquaDiff(int debutModele, int finModele, bool derivees);
    void AccumuleEcarts(bool derivees);
    // The sums of one model over its rows: the residual sums and, with the derivatives, the
    // normal equations, begun from those the models before it left.
    struct TsommesModele;
    TsommesModele DebutSommes(int k, bool derivees, const Vecteur& b, const Matrice& a,
                              const Matrice& am) const;
    // Adds rows debut..fin in order; g[a] holds the derivative of active parameter a at row r in
    // g[a][r - decalage]. With lignesSures every row is known usable and sound, and is not asked.
    template <bool avecMatrices>
    void AjouteLignes(TsommesModele& t, int debut, int fin, const std::array<const double*, NbreMaxParam>& g,
                      std::size_t decalage, bool lignesSures = false) const;
    // The same with nFixe parameters (0: nbreActifs).
    template <bool avecMatrices, int nFixe>
    void AjouteLignesN(TsommesModele& t, int debut, int fin, const std::array<const double*, NbreMaxParam>& g,
                       std::size_t decalage, bool lignesSures) const;
    // Whether every model of the run is evaluated by blocks, without weights read from the rows:
    // the derivatives then go into the sums block by block and need no column.
    bool DeriveesEnFlux() const;
    // The derivative of parameter i of model k at row r, where the evaluation writes it.
    double& Derivee(int k, int i, std::size_t r);
    void ValeursHorsIntervalle();
    // Whether a row may be used by a model: a row of the page, active, with its x and y. Asked of
    // every row at each evaluation and each sum, so inline, with what it reads found once per
    // model. Valid while the page keeps its rows and columns.
    struct TlignesUtilisables {
        const Tpage* page = nullptr;
        const double* x = nullptr;
        const double* y = nullptr;
        std::size_t nx = 0;
        std::size_t ny = 0;
        int nmes = 0;
        bool activite = true;

        bool operator()(int j) const
        {
            if (j < 0 || j >= nmes || (activite && !page->getPointActif(j)))
                return false;
            const auto r = static_cast<std::size_t>(j);
            return r < nx && r < ny && !std::isnan(x[r]) && !std::isnan(y[r]);
        }
        // Rows debut..debut+nombre-1, each as the call for it alone tells; a block inside both
        // columns of a page whose rows are all active is told without a branch per row. True
        // when every row of the block may be used.
        bool Bloc(int debut, int nombre, bool* utilisable) const
        {
            const auto fin = static_cast<std::size_t>(debut) + static_cast<std::size_t>(nombre);
            int toutes = 1;
            if (activite || debut < 0 || debut + nombre > nmes || fin > nx || fin > ny) {
                for (int l = 0; l < nombre; ++l) {
                    utilisable[l] = (*this)(debut + l);
                    toutes &= static_cast<int>(utilisable[l]);
                }
                return toutes != 0;
            }
            const double* xb = x + debut;
            const double* yb = y + debut;
            for (int l = 0; l < nombre; ++l) {
                const int u = static_cast<int>(!std::isnan(xb[l])) & static_cast<int>(!std::isnan(yb[l]));
                utilisable[l] = u != 0;
                toutes &= u;
            }
            return toutes != 0;
        }
    };
    TlignesUtilisables LignesUtilisables(const Tmodele& m) const;
    void PrepareColonnes(bool derivees);

    // ---- Normal equations and uncertainties (ajustement_normales.cpp)

    void ResoutNormales();
    void FactoriseCholesky();
    void ColonneInverse(int i);
    // p := p + f·delta, through 1/p for the parameters fitted through their inverse.
    void AppliquePas(double f);
    // The normal equations of the final values, undamped, for the uncertainties.
    void ResolutionFinale();
    void Progres(int compteur);
    void ErreurDomaine(int aide);
    // A failure of the sums: the values before the fit come back; false.
    bool Abandon(int aide);

    // ---- Step rules (ajustement_pas.cpp)

    // How a run of the step rule ended.
    enum class Fin { EnCours, Converge, Plafond, Borne, Bloque, Abandon };

    // The sums and normal equations of the values accepted last, kept while a step is tried.
    struct EtatAccepte {
        Matrice A{};
        std::array<Matrice, NbreMaxModeles + 1> Am{};
        Vecteur B{};
        TableauReal S{}, chi2{};
        double objectif = 0;
    };

    double Objectif() const;
    bool RegleDePas();
    // Gauss-Newton steps, halved up to six times; when no halving lowers the sum, the trust
    // region takes over.
    Fin GaussNewton();
    // The Levenberg-Marquardt trust region from the values accepted last, until the run ends.
    Fin RegionDeConfiance();
    // The step of (A + mu·diag(echelle²))·pas = -B over the fitted parameters, in the units of
    // the derivatives; false when a component is not finite.
    bool ResoutPas(double mu, Vecteur& pas) const;
    // The Levenberg-Marquardt parameter whose step fills the region of the given radius.
    double ParametreLevenberg(double rayon, double mu, Vecteur& pas) const;
    // The step, from the units of the derivatives to the page's, into delta.
    void PasVersPage(const Vecteur& pas);
    // The parameter values in the units of the derivatives (1/p for an inverse, SI units).
    Vecteur ValeursInternes() const;
    double NormeEchelle(const Vecteur& v) const;
    // Every component of the step is negligible beside its parameter.
    bool PasNegligeable(const Vecteur& pas) const;
    // The residuals are orthogonal to every derivative column, to the cosine given.
    bool GradientNul(double tolerance) const;
    // The factor from a step in the units of the derivatives to one in the page's units.
    double FacteurPage(int i) const;
    // A derivative column of the present values vanished beside the largest seen.
    bool Sature() const;
    // No parameter moves the model, and it does not fit.
    bool Plat() const;
    void MajEchelle();
    void Garde();
    void Restaure();
    // One more trial of a step, the last of its iteration with finIteration; an iteration that
    // ends without lowering the sum counts toward the limit. The run ends at its limits.
    Fin Compte(bool baisse, bool finIteration = true);
    // The end of a run: the message, the values and the result of the rule.
    bool Termine(Fin fin);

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

    // base: the values when the driver started; repli: the values accepted last; depart: the
    // values at the start of the run of the step rule.
    TableauParam base{}, repli{}, depart{};
    TableauReal S{}, poids{};
    // The models whose usable values are exactly as many as their parameters.
    std::array<bool, NbreMaxModeles + 1> sansLiberte{};
    bool converge = false;
    double lambda = 0; // damping of the uncertainties' normal matrix (always 0 at the end)
    // The run of the step rule: every trial, the trials that did not lower the sum, and
    // whether any step lowered it.
    int iterations = 0;
    int echecs = 0;
    bool abaisse = false;
    // The run ended at one of its iteration limits after that many iterations (0: it did not).
    int arretIterations = 0;
    Vecteur echelle{}; // largest norm of each derivative column seen in the run
    EtatAccepte accepte;
    Matrice A{}, U{}, C{};
    // Each model's own normal matrix, unweighted (lower triangle), while the models are fitted
    // together without the uncertainties as weights: the covariance takes each model's scatter
    // from it.
    std::array<Matrice, NbreMaxModeles + 1> Am{};
    Vecteur B{}, delta{};
    TmatriceDerivees D;
    // The derivatives are summed as each block of rows is evaluated (DeriveesEnFlux): D stays
    // empty, a block walked row by row keeps them in blocD from row debutBlocD, and the sums of
    // the models evaluated so far wait in fluxB, fluxA, fluxAm, fluxS and fluxChi2 until every
    // model has been evaluated without a failure.
    bool enFlux = false;
    std::array<std::array<double, 256>, NbreMaxParam + 1> blocD{};
    int debutBlocD = 0;
    Vecteur fluxB{};
    Matrice fluxA{};
    std::array<Matrice, NbreMaxModeles + 1> fluxAm{};
    TableauReal fluxS{}, fluxChi2{};
    // A model linear in its parameters: the derivative columns in D read nothing but the rows, so
    // no parameter value changes them. They were computed once in the run; the later evaluations
    // compute the model values only.
    bool deriveesFixes = false;
    // With them and weights that no value changes, the normal matrices of the run (A and Am, the
    // same sums of the same terms at every parameter value), kept after the first evaluation.
    bool normalesFixes = false;
    // The evaluation summed by blocks leaves the normal matrices out, those kept standing for it.
    bool matricesOmises = false;
    Matrice Afixe{};
    std::array<Matrice, NbreMaxModeles + 1> Amfixe{};
    // A and B hold the normal equations of the present parameter values.
    bool normalesAJour = false;
};
