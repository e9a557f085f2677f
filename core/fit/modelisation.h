#pragma once
// The modelling of the variables graph window as the computations see it: the state of its
// model text, the derivative trees of the fitted models, the check and set-up of the model text,
// and the fit engine that adjusts the parameters of the current page.
//
// The window derives from Tmodelisation and supplies what only it knows: its model text, the
// curves of its graphs, its model options, its menu item of the chi-square option and its
// display of the progress of a fit. Tests derive fakes.
#include "model/compile_types.h"
#include "util/maths_vecteur.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class Tpage;
struct TresultatModele; // fit/modelisation_resultat.h

// ---- State of the model text

enum TetatModele : std::uint8_t {
    ModeleConstruit,     // derivative trees built, model results of every page cleared
    ModeleLineaire,      // the last explicit model is a straight line
    ModeleDefini,        // the text was checked without error and holds a fitted model
    SimulationDefinie,   // the text holds a model defined by ":="
    AjustementGraphique, // the parameters come from the graphical models
    UniteParamDefinie,   // the units of the fitted parameters are set
    PasDeModele          // the text was checked without error and holds no fitted model
};

// A set of TetatModele in one byte: member k is bit k (ModeleConstruit 1, ModeleLineaire 2 ...).
class TsetEtatModele {
public:
    constexpr TsetEtatModele() = default;
    constexpr TsetEtatModele(std::initializer_list<TetatModele> membres)
    {
        for (TetatModele m : membres)
            ajoute(m);
    }
    constexpr bool contient(TetatModele m) const { return (bits_ >> m) & 1U; }
    constexpr void ajoute(TetatModele m) { bits_ = static_cast<std::uint8_t>(bits_ | (1U << m)); }
    constexpr void retire(TetatModele m) { bits_ = static_cast<std::uint8_t>(bits_ & ~(1U << m)); }
    constexpr void fixe(TetatModele m, bool present) { present ? ajoute(m) : retire(m); }
    constexpr void vide() { bits_ = 0; }
    constexpr bool estVide() const { return bits_ == 0; }
    constexpr std::uint8_t bits() const { return bits_; }
    constexpr bool operator==(const TsetEtatModele&) const = default;

private:
    std::uint8_t bits_ = 0;
};

// For each fitted model 1..4 and fitted parameter 1..10: the derivative of the model with respect
// to the parameter (for a differential model the sensitivity equation).
using TMatriceFonction = TtableauBorne<TtableauBorne<Pelement, 1, NbreMaxParam>, 1, NbreMaxModeles>;
// For each fitted model and fitted parameter: the derivative of the model values, row by row.
using TmatriceDerivees = TtableauBorne<TtableauBorne<TVecteur, 1, NbreMaxParam>, 1, NbreMaxModeles>;

// Two fitted models use a common fitted parameter: they are fitted together.
extern bool modelesLies;

// With a model per page, page p is not the one shown and holds its own model text: its results
// are those of that text, whatever the model text shown becomes.
bool PageGardeSonModele(int p);

// Takes the rows without the y of model n off the ends of its fit interval on the page, as
// compiling the model does.
void RetireBordsSansY(Tpage& page, int n, TcodeGrandeur indexY);

// ---- What the modelling reads of the graphs of the window

// One curve: the names of its abscissa and ordinate quantities.
struct TcourbeModele {
    QString nomX;
    QString nomY;
    bool operator==(const TcourbeModele&) const = default;
};

// One graph of the window: whether it is shown, and its curves in order (at most 6).
struct TgrapheModele {
    bool visible = false;
    std::vector<TcourbeModele> courbes;
};

inline constexpr int NbreGraphesModele = 3; // main graph, second graph, residual graph

// ---- The modelling

class Tmodelisation {
public:
    Tmodelisation();
    virtual ~Tmodelisation();
    Tmodelisation(const Tmodelisation&) = delete;
    Tmodelisation& operator=(const Tmodelisation&) = delete;

    // Checks and compiles every line of the model text into tabModeles (fitted "=" lines) and
    // tabModelesDefinis (":=" lines). The counts of models and fitted parameters start from
    // what the caller left (0 before a new check). posErreur must be 0 on entry; on an error,
    // after the error box, it is the 1-based position of the faulty text in the model text
    // (each line end counted as 2 characters) and longErreur its length.
    void VerifSyntaxeModele(int& posErreur, int& longErreur);
    // After a successful check: the derivative trees, the straight lines, the graph check, the
    // parameter units, and every page the model text gives results to without them.
    void PrepareModele();

    // Fits all models of the current page together (ajuste), or only computes the model values
    // with the present parameters.
    void AjusteModeles(bool ajuste);
    // Fits model k alone, with the parameters it uses.
    void AjusteModele(int k);

    // Writes the results of the current page into resultat and into the page's
    // TexteResultatModele, the residual graph being shown when residusAffiches; recalculates the
    // page when calculated quantities use the fitted parameters. False, and nothing written,
    // while a Monte-Carlo estimate runs.
    bool AfficheResultatModele(TresultatModele& resultat, bool residusAffiches);
    // Rewrites TexteResultatModele of page p in LaTeX form (modeLatex set by the caller).
    void MajResultatLatex(TCodePage p);

    // A fit works on that page now. A fit lets pending events run after each iteration: the
    // requests they bring for a page being fitted are refused.
    static bool AjustementEnCours(const Tpage* page);

    TsetEtatModele etatModele;
    TMatriceFonction derf;
    bool IsModeleSysteme = true;      // the fitted models are computed together as one system
    bool verifGraphe = true;          // the set-up checks that the graph shows the model
    bool erreurCalcul = false;        // the last evaluation or step failed
    bool erreurParam = false;         // the sums of the last evaluation could not be formed
    TvecteurExtrapole ValeurDeriveeX; // dy/dx of each model at each row (x uncertainty weight)
    std::uint32_t graineRecuit;       // seed of the draws of the next random restarts
    bool MonteCarloActif = false;     // fits are repeated on perturbed data: no results shown
    bool InitiationAfaire = true;     // the warning about a very large deviation is still due
    // Why the last fit that asked for the weighting by uncertainties (chi-square) ran without
    // it; empty when it did not have to. The results text shows it.
    QString raisonSansChi2;

protected:
    // ---- What the window supplies

    // The lines of the model text.
    virtual QStringList LignesModele() const = 0;
    // Graph i (1..NbreGraphesModele) as it is now.
    virtual TgrapheModele GrapheModele(int i) const = 0;
    // The user accepted to adapt the graph: graph i shows these curves from now on.
    virtual void ChangeCourbes(int i, const std::vector<TcourbeModele>& courbes) = 0;
    // The model curves of every graph must be built again.
    virtual void ModeleModifie() = 0;
    // The quantity of the main graph's abscissa scale; grandeurInconnue when none.
    virtual TcodeGrandeur AbscisseGraphe() const = 0;
    // Model values are also computed outside the fit interval.
    virtual bool ExtrapoleModele() const = 0;
    // The units of the fitted parameters from the models (adds UniteParamDefinie).
    virtual void DefinitUnitesParam() = 0;
    // The offer of the quantities window to switch the angles to radians.
    virtual void PassageEnRadian(bool force) = 0;
    // The chi-square option was switched off: its menu item loses its check.
    virtual void DecocheChi2() = 0;
    // One iteration of a fit is done (count of iterations so far). The engine lets pending
    // events run right after.
    virtual void ProgresAjustement(int iteration) = 0;

    // The crossings of successive models of the current page, after a fit of all models.
    void CalculIntersections();

private:
    friend class Tajustement;

    void AjouteModeleAjuste(const QString& ligne, int numeroLigne, int& posErreur, int& longErreur);
    void AjouteModeleDefini(const QString& ligne, int& posErreur, int& longErreur);
    void PrepareFonction(int k);
    void PrepareImplicite(int k);
    void PrepareEquaDiff(int k);
    void VerifGrapheModele();
    void LibereDerivees();
};
