#pragma once
// The global models of the parameter graph as the computations see them: the state of the model
// text, the derivatives of the models by the global parameters, and the engine that fits up to
// four models at once to the one point per page that each active page gives, with up to ten
// global parameters shared by the models.
//
// The engine is a Gauss-Newton iteration on the normal equations (Cholesky factorisation and
// full inversion of a fixed 10 x 10 matrix), with step halving, an iteration limit, optional
// weighting by the uncertainties of the pages' values, the uncertainties of the parameters with
// the Student factor, and the normalisation of sinusoids. Called without optimisation it only
// evaluates the models with the parameters as they stand.
//
// The window derives from TmodelisationGlb and supplies what only it knows: its model text, its
// first ordinate, its error label. Tests derive fakes.
#include "fit/modelisation.h"

#include <QString>
#include <QStringList>

// The last run optimised and converged.
extern bool modeleGlbAjuste;

// The two names of a curve of the parameter graph: abscissa and ordinate.
struct TaxesGlb {
    QString nomX;
    QString nomY;
};

// Compiles the lines of a global model text, blanks removed from each line: a ":=" line into
// tabModelesGlbDefinis (a function only), a line "name = expression" into tabModelesGlb (not a
// differential equation) unless name is a global parameter, comments skipped; at most four of
// each kind. The counts of models start from 0, the global parameters are found or created by
// name. False with texteErreurCompile at the first faulty line: its faulty part starts at
// posErreur - 1 in the lines joined by one newline and spans longErreur characters.
bool CompileTexteModele(const QStringList& lignes, int& posErreur, int& longErreur);
// Empty lines at the top removed, and at most one empty line kept at the end.
void NettoieTexteModele(QStringList& lignes);

class TmodelisationGlb {
public:
    TmodelisationGlb() = default;
    virtual ~TmodelisationGlb();
    TmodelisationGlb(const TmodelisationGlb&) = delete;
    TmodelisationGlb& operator=(const TmodelisationGlb&) = delete;

    // After a successful compilation: the abscissa of the first model, the graph check, the
    // parameter units, the derivatives, and every page without model values.
    void ConstruitModeles();
    // The entry of the buttons and messages: compiles and builds as needed, sets the NaN
    // parameters to 1, then fits (ajuster) or evaluates, and announces MajParamGlb. The pages
    // whose x or y is undefined are left out; a fit also makes them inactive. Without ajuster
    // nothing happens while the window does not plot its models automatically.
    void EffectueAjustement(bool ajuster);
    // The engine; without ajuster only the model values of every page and the residuals.
    void AjusteModeles(bool ajuster);
    // The units of the global parameters from the models when the option asks for it.
    void DefinitUnitesParam();
    // Frees every derivative tree.
    void LibereDerivees();

    TsetEtatModele etatModele;
    bool ModeleCalcule = false; // the model values of the pages are valid
    TMatriceFonction DerF;      // derivative of model m by global parameter k
    bool erreurCalcul = false;  // the last evaluation or step failed
    bool Chi2ActifGlb = false;  // the last fit was weighted by the uncertainties
    bool verifGraphe = true;    // the next build may offer to re-point the axes
    bool modeleEnCours = false; // a fit runs: the parameter buttons do nothing

protected:
    // ---- What the window supplies

    // Compiles the model text (ModeleDefini, SimulationDefinie or PasDeModele join etatModele);
    // its errors reach the user.
    virtual void CompileModeles() = 0;
    // The models are evaluated without a fit: automatic plotting on and the model panel open.
    virtual bool EvaluationAutomatique() const = 0;
    // The names of the graph's first ordinate.
    virtual TaxesGlb PremiereOrdonnee() const = 0;
    // The user accepted to show the model: the first ordinate gets these names, the others go.
    virtual void ChangeGraphe(const TaxesGlb& axes) = 0;
    // Page p (from 1) had an undefined x or y and was left out of the run (made inactive by a
    // fit): the error label shows texte.
    virtual void PageInactivee(int p, const QString& texte) = 0;
    // The error label is hidden.
    virtual void MasqueErreur() = 0;
    // A fit or an evaluation ended: the update button is disabled.
    virtual void FinAjustement() {}
};
