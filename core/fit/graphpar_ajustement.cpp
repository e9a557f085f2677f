/*
 * Fits up to four models at once across the pages: each page gives one point per model, whose
 * abscissa and ordinate are values attached to that page, and the models share one pool of global
 * parameters. CompileTexteModele turns the text into the tables of models, ConstruitModeles builds
 * their partial derivatives, and a TajustementGlb made for a single run uses both in Gauss-Newton
 * iterations with step halving. These stages need that order, and EffectueAjustement reads the
 * flags of etatModele to run the ones still to be done. Expressions are evaluated against the page
 * loaded last, so a run loads the pages in turn and AjusteModeles then brings back the current
 * one.
 */
#include "fit/graphpar_ajustement.h"

#include "model/compile_arbre.h"
#include "model/compile_derivee.h"
#include "model/compile_document.h"
#include "model/compile_eval.h"
#include "model/compile_grandeur.h"
#include "model/compile_modele.h"
#include "model/compile_page.h"
#include "model/compile_recalcul.h"
#include "model/notification.h"
#include "reglages/options_reglages.h"
#include "util/maths_fonctions.h"
#include "util/maths_vecteur.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_texte.h"
#include "util/uniteker.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

// Written when a run reaches its end: true for a fit that converged, false for a mere evaluation
// or a fit stopped by the iteration limit.
bool modeleGlbAjuste = false;

namespace {

constexpr double NaNGlb = std::numeric_limits<double>::quiet_NaN();
// messageIterations quotes this number in its text, so the two must change together.
constexpr int iterationsMax = 32;
// Six halvings bring a rejected step down to 1/64 of its length before the run gives up on it.
constexpr int demiPasMax = 6;
// A longer step for one parameter is treated as a calculation error rather than added to the
// values.
constexpr double pasMax = 1e36;

const QString messageTropDeParametres = QStringLiteral("Too many parameters");
const QString messageDomaine = QStringLiteral("Function outside its domain of definition");
const QString messageDivergence = QStringLiteral("The fit diverges");
const QString messageIterations = QStringLiteral("Modeling stopped after 32 iterations");

Tgrandeur* ParametreGlb(int k)
{
    return tabParametres[ParamGlb][k];
}

bool EstNomParametreGlb(const QString& nom)
{
    // The whole table is searched, not the first NbreParametres entries, hence the tests for a
    // null entry and an empty name.
    for (int k = 1; k <= NbreMaxParam; ++k)
        if (const Tgrandeur* p = ParametreGlb(k); p && !p->nom.isEmpty() && p->nom == nom)
            return true;
    return false;
}

// Every model finds its abscissa and its ordinate on the page.
bool ValeursDefinies(const Tpage& page)
{
    // A page lacking a value for one model is refused for all of them, so the models are fitted on
    // the same pages. The test is for NaN alone: an infinite ordinate passes here and is caught by
    // the residual test of CalculCriteres.
    for (int m = 1; m <= NbreModelesGlb; ++m) {
        const Tmodele& mod = *tabModelesGlb[m];
        if (std::isnan(ValeurParametre(page, mod.indexY)) || std::isnan(ValeurParametre(page, mod.indexX)))
            return false;
    }
    return true;
}

// One run of the engine. Every array is sized for the ten parameters and four models, indices
// from 1, so that the loops allocate nothing.
class TajustementGlb {
public:
    explicit TajustementGlb(TmodelisationGlb& fen) : fen(fen) {}
    void Lance(bool ajuster);

private:
    using Vecteur = std::array<double, NbreMaxParam + 1>;
    using Matrice = std::array<Vecteur, NbreMaxParam + 1>;
    using ParModele = std::array<double, NbreMaxModeles + 1>;

    bool PrepareAjustement();
    void CalculCriteres(bool avecDerivees);
    void CalculPas();
    void Erreur(const QString& message) const { AfficheErreur(message, 0); }
    // This and the overload below are a pair: Lance keeps the last accepted values with the one
    // and puts them back with the other when a step fails.
    void Parametres(const Vecteur& v)
    {
        for (int k = 1; k <= n; ++k)
            ParametreGlb(k)->valeurCourante = v[k];
    }
    Vecteur Parametres() const
    {
        Vecteur v{};
        for (int k = 1; k <= n; ++k)
            v[k] = ParametreGlb(k)->valeurCourante;
        return v;
    }
    void NormaliseSinusoides();

    // The pages the run takes: active, and every value defined (a page without them is left
    // out of an evaluation that did not make it inactive).
    bool Retenue(int p) const { return retenues[static_cast<std::size_t>(p)] != 0; }
    // One flag per page, index 0 unused. Lance fills it once, before the pages are counted, so
    // that the degrees of freedom and the sums rest on the same pages for the whole run.
    std::vector<char> retenues;

    TmodelisationGlb& fen;
    int n = NbreParametres[ParamGlb];
    int nm = NbreModelesGlb;
    // S is the plain sum of squared residuals of each model and X2 the sum weighted by the
    // uncertainties; Sp and X2p hold the same sums at the last accepted point, against which
    // progress is judged.
    ParModele S{}, X2{}, Sp{}, X2p{}, w{};
    // g is half the gradient of the weighted sum of squares, d the step to add to the parameters.
    Vecteur g{}, d{};
    // A is the weighted normal matrix, filled in its lower triangle; U is its upper Cholesky
    // factor (A = UᵀU) and C its inverse.
    Matrice A{}, U{}, C{};
    // Each model's own normal matrix, unweighted (lower triangle): the parameters' covariance
    // takes each model's scatter from it.
    std::array<Matrice, NbreMaxModeles + 1> Am{};
    // Not the opposite of diverge: a rise within the tolerance sets both. With one model and Sp =
    // 100, S = 100.05 is a rise, yet smaller than the 0.1 allowed.
    bool converge = false;
    bool diverge = false;
};

// Checks that the pages suffice and sets what the sums depend on: SI factors, degrees of freedom,
// choice of criterion and model weights. It must come before the first CalculCriteres.
bool TajustementGlb::PrepareAjustement()
{
    int actives = 0;
    for (int p = 1; p <= NbrePages; ++p)
        if (Retenue(p))
            ++actives;
    for (int m = 1; m <= nm; ++m) {
        Tmodele& mod = *tabModelesGlb[m];
        // A model's scatter counts the parameters it holds, not those of the other models.
        int propres = 0;
        for (int k = 1; k <= n; ++k)
            if (mod.depend.test(CodeGrandeurDeParam(ParamGlb, static_cast<TCodeParam>(k))))
                ++propres;
        // At least one degree of freedom must remain, as the scatter is divided by it: a model
        // with three parameters is refused on three pages and accepted on four.
        if (actives <= propres) {
            Erreur(messageTropDeParametres);
            return false;
        }
        mod.CoeffSI = 1;
        mod.NbrePointsModele = actives - propres;
        mod.SommeCarreY = 0;
        for (int p = 1; p <= NbrePages; ++p) {
            if (!Retenue(p))
                continue;
            const double y = ValeurParametre(*tabPages[p], mod.indexY);
            mod.SommeCarreY += y * y;
        }
        mod.sigmaY = NaNGlb;
        const Tgrandeur* y = tabGrandeurs[mod.indexY];
        if (uniteSIActive && y && y->fonct && y->fonct->genreC == g_experimentale) {
            mod.CoeffSI = y->coeffSI;
            // Squared, because the factor applies to each ordinate inside a sum of squares.
            mod.SommeCarreY *= mod.CoeffSI * mod.CoeffSI;
        }
        // These starting references give the first evaluation something to compare with; Lance
        // replaces them before the first step. The factor 2 cancels out in the weights below.
        Sp[m] = 2 * mod.SommeCarreY;
        X2p[m] = 100.0 * mod.NbrePointsModele;
    }
    fen.Chi2ActifGlb = avecChi2;
    // The criterion is common to the run: one model that does not permit chi2 takes it away from
    // all of them.
    for (int m = 1; m <= nm; ++m)
        if (!chi2Permis(*tabModelesGlb[m]))
            fen.Chi2ActifGlb = false;
    for (int m = 1; m <= nm; ++m) {
        // Each model weighs as much as the first whatever the size of its ordinates; an
        // ordinate that is zero on every page keeps the plain weight.
        const double r = Sp[1] / Sp[m];
        // With sums of squared ordinates of 100 and 4, the weights are 1 and 25. If the first
        // model's ordinates are all zero, the ratio is 0 or NaN and every weight falls back to 1.
        w[m] = fen.Chi2ActifGlb || !std::isfinite(r) || r <= 0 ? 1.0 : r;
    }
    return true;
}

// Evaluates the models on the pages with the current parameters, then sets converge and diverge by
// comparing the sums with Sp and X2p. With avecDerivees it also rebuilds g, A and Am; without,
// these keep the values of the last call that did, which makes the trials of a halved step
// cheaper.
void TajustementGlb::CalculCriteres(bool avecDerivees)
{
    fen.erreurCalcul = false;
    S.fill(0);
    X2.fill(0);
    if (avecDerivees) {
        g.fill(0);
        for (Vecteur& ligne : A)
            ligne.fill(0);
        for (Matrice& M : Am)
            for (Vecteur& ligne : M)
                ligne.fill(0);
    }
    Vecteur dk{};
    for (int p = 1; p <= NbrePages && !fen.erreurCalcul; ++p) {
        Tpage& page = *tabPages[p];
        // Must precede the evaluations below, which read the constants and parameters of the page
        // loaded last.
        AffecteConstParam(page, true);
        for (int m = 1; m <= nm; ++m) {
            Tmodele& mod = *tabModelesGlb[m];
            const double v = EvalueElement(mod.calcul);
            // Stored before the test on the page, so that a page left out of the sums still
            // receives its theoretical value.
            page.ValeurTheoriqueGlb[m] = v;
            if (!Retenue(p))
                continue;
            const double y = ValeurParametre(page, mod.indexY);
            // The ordinate is brought to SI units because the residual compares it directly with
            // the value of the expression.
            const double r = v - y * mod.CoeffSI;
            // The evaluation never raises: a value that is not a number is the model leaving
            // its domain, and must stop the run rather than poison the sums.
            if (!std::isfinite(r)) {
                fen.erreurCalcul = true;
                break;
            }
            S[m] += r * r;
            double W = w[m];
            if (fen.Chi2ActifGlb) {
                double uy = PrecisionParametre(page, mod.indexY) * mod.CoeffSI;
                // An uncertainty that is not a number counts as none.
                if (!std::isfinite(uy))
                    uy = 0;
                double ux = 0;
                if (mod.fchi2) {
                    // The uncertainty on the abscissa is carried to the ordinate through fchi2,
                    // the model's derivative with respect to its abscissa.
                    ux = PrecisionParametre(page, mod.indexX) * EvalueElement(mod.fchi2);
                    if (uniteSIActive)
                        if (const Tgrandeur* x = tabGrandeurs[mod.indexX])
                            ux *= x->coeffSI;
                    if (!std::isfinite(ux))
                        ux = 0;
                }
                // The two uncertainties add as squares: uy = 0.3 and ux = 0.4 give a variance of
                // 0.25 and a weight of 4.
                W = 1 / (uy * uy + ux * ux);
                // With no uncertainty at all the division gives infinity; the point is then
                // weighted as if its ordinate were known to one part in a thousand, since
                // 1/(0.001·y)² = 1e6/y².
                if (!std::isfinite(W))
                    W = 1e6 / (y * y);
                // Reached when the ordinate is zero as well.
                if (!std::isfinite(W))
                    W = 1;
                X2[m] += W * r * r;
            }
            if (!avecDerivees)
                continue;
            // All the derivatives are computed before any is added, so that one outside its domain
            // stops the page without leaving a partial row in the sums. A null tree counts as a
            // zero derivative.
            for (int k = 1; k <= n; ++k) {
                dk[k] = fen.DerF[m][k] ? EvalueElement(fen.DerF[m][k]) : 0.0;
                if (!std::isfinite(dk[k])) {
                    fen.erreurCalcul = true;
                    break;
                }
            }
            if (fen.erreurCalcul)
                break;
            for (int k = 1; k <= n; ++k) {
                g[k] += W * r * dk[k];
                // j stops at k, so the lower triangle alone is filled; CalculPas reads A and Am in
                // that half.
                for (int j = 1; j <= k; ++j) {
                    A[k][j] += W * dk[j] * dk[k];
                    Am[m][k][j] += dk[j] * dk[k];
                }
            }
        }
    }
    // The tests start from success: every model must settle for converge to stay true, while a
    // single model whose sum rises is enough to set diverge.
    converge = true;
    diverge = false;
    if (fen.erreurCalcul) {
        // A point outside the domain is worse than any point inside it: the halving takes the
        // step back towards the last accepted values.
        converge = false;
        diverge = true;
        return;
    }
    for (int m = 1; m <= nm; ++m) {
        Tmodele& mod = *tabModelesGlb[m];
        const double N = mod.NbrePointsModele;
        double delta;
        if (fen.Chi2ActifGlb) {
            mod.chi2Relatif = X2[m] / N;
            delta = X2[m] - X2p[m];
            // Settled when chi2 moved by less than 1 % of the degrees of freedom, or is already
            // far below them: for N = 10, a change under 0.1 or a chi2 under 1.
            converge = converge && (std::fabs(delta) < 0.01 * N || X2[m] < 0.1 * N);
        } else {
            // Size of the residuals relative to that of the ordinates, a number without unit that
            // can be held against fixed limits.
            const double rho = std::sqrt(S[m] / mod.SommeCarreY);
            // Residuals at the rounding noise of the ordinates are an exact fit: the
            // parameters then have no uncertainty to give.
            mod.sigmaY = rho <= 1e-12 ? 0.0 : std::sqrt(S[m] / N);
            delta = S[m] - Sp[m];
            // The comparison includes equality, so that an exact fit, where both sums are zero,
            // counts as settled.
            converge = converge && (std::fabs(delta) <= 0.001 * Sp[m] || rho <= 1e-6);
        }
        diverge = diverge || delta > 0;
    }
}

// Factors A by Cholesky's method, inverts it into C, and from C derives the uncertainties and the
// step d = -C·g. The parameters themselves are left alone: Lance adds the step, or ignores it when
// it calls this for the uncertainties.
void TajustementGlb::CalculPas()
{
    for (Vecteur& ligne : U)
        ligne.fill(0);
    // The parameters whose direction the normal matrix does not determine (a zero pivot) take
    // no step and have no uncertainty.
    std::array<bool, NbreMaxParam + 1> libre{};
    for (int i = 1; i <= n; ++i) {
        double pivot = A[i][i];
        for (int k = 1; k < i; ++k)
            pivot -= U[k][i] * U[k][i];
        // Must come before the test of the sign: a NaN pivot is not <= 0 and would go on to the
        // square root.
        if (!std::isfinite(pivot)) {
            fen.erreurCalcul = true;
            return;
        }
        // Two parameters that occur only as a sum a + b give a block such as 4 4 / 4 4: the first
        // pivot is 4, the second 4 - 2·2 = 0, so b is held while a takes the step. Clearing its
        // row and column keeps it out of the later pivots and solutions.
        if (pivot <= 0) {
            libre[i] = true;
            for (int j = 1; j <= n; ++j) {
                A[i][j] = A[j][i] = 0;
                U[i][j] = U[j][i] = 0;
            }
            continue;
        }
        U[i][i] = std::sqrt(pivot);
        for (int j = i + 1; j <= n; ++j) {
            double s = A[j][i];
            for (int k = 1; k < i; ++k)
                s -= U[k][i] * U[k][j];
            U[i][j] = s / U[i][i];
        }
    }
    fen.erreurCalcul = false;
    Vecteur yb{};
    // Row b of C, equal to its column since C is symmetric, is the solution for column b of the
    // identity: first Uᵀ·yb = e, from the top down, then U·C[b] = yb.
    for (int b = 1; b <= n; ++b) {
        for (int i = 1; i <= n; ++i) {
            if (libre[i]) {
                yb[i] = 0;
                continue;
            }
            double s = i == b ? 1.0 : 0.0;
            for (int k = 1; k < i; ++k)
                s -= U[k][i] * yb[k];
            yb[i] = s / U[i][i];
        }
        // From the last index back, because each value needs those of higher index in the same
        // row.
        for (int i = n; i >= 1; --i) {
            if (libre[i]) {
                C[b][i] = 0;
                continue;
            }
            double s = yb[i];
            for (int j = i + 1; j <= n; ++j)
                s -= U[i][j] * C[b][j];
            C[b][i] = s / U[i][i];
        }
    }
    // Without the pages' uncertainties, the weights only even out the models' magnitudes and carry
    // their ordinates' units: the covariance is C·B·C, with B the models' normal matrices each
    // times its own (w·σ)². It reduces to σ²·C for one model and stays the same whatever units
    // the user gives the ordinates. With the uncertainties as weights it is C itself.
    Matrice B{};
    if (!fen.Chi2ActifGlb)
        for (int m = 1; m <= nm; ++m) {
            const double sw = tabModelesGlb[m]->sigmaY * w[m];
            for (int i = 1; i <= n; ++i)
                for (int j = 1; j <= i; ++j) {
                    B[i][j] += sw * sw * Am[m][i][j];
                    B[j][i] = B[i][j];
                }
        }
    for (int k = 1; k <= n; ++k) {
        const TcodeGrandeur code = CodeGrandeurDeParam(ParamGlb, static_cast<TCodeParam>(k));
        // The degrees of freedom of all the models holding the parameter are added: one shared by
        // models with 5 and 3 has 8.
        double N = 0;
        for (int m = 1; m <= nm; ++m)
            if (tabModelesGlb[m]->depend.test(code))
                N += tabModelesGlb[m]->NbrePointsModele;
        double variance = C[k][k];
        if (!fen.Chi2ActifGlb) {
            variance = 0;
            for (int i = 1; i <= n; ++i)
                for (int j = 1; j <= n; ++j)
                    variance += C[k][i] * B[i][j] * C[j][k];
        }
        const double u = std::sqrt(variance);
        incertParamGlb[k] = u;
        const int ddl = static_cast<int>(N);
        // Student's coefficient widens the standard uncertainty to a 95 % interval. It has no
        // meaning without a degree of freedom, which is the case of a parameter that no model
        // holds.
        incert95ParamGlb[k] = ddl > 0 ? u * StudentT95(ddl) : NaNGlb;
        Tgrandeur* param = ParametreGlb(k);
        double pas = 0;
        for (int j = 1; j <= n; ++j)
            pas -= C[j][k] * g[j];
        // Such a parameter keeps its value for this iteration, and its step does not go through
        // the size test below.
        if (!std::isfinite(u) || u <= 0 || libre[k]) {
            param->IncertCourante = NaNGlb;
            d[k] = 0;
            continue;
        }
        // The uncertainty cut, not rounded, to two significant digits; the small margin keeps
        // a quotient such as 0.12 / 0.01 from falling just under 12.
        const double q = std::pow(10.0, std::floor(std::log10(u)) - 1);
        // For u = 0.01234, q is 0.001, the quotient 12.34 is cut to 12, and the uncertainty kept
        // is 0.012.
        param->IncertCourante = q * std::floor(u / q * (1 + 1e-12));
        d[k] = pas;
        if (!fen.erreurCalcul)
            fen.erreurCalcul = !std::isfinite(pas) || std::fabs(pas) > pasMax;
    }
}

// Replaces the fitted values by equivalent ones with a positive amplitude, a positive period or
// frequency and a phase within one turn, as a fit can settle on any of the equivalent sets. The
// curves do not change.
void TajustementGlb::NormaliseSinusoides()
{
    for (int m = 1; m <= nm; ++m) {
        const Tmodele& mod = *tabModelesGlb[m];
        if (!mod.IsSinusoide)
            continue;
        Tgrandeur* amplitude = ParametreGlb(mod.Amplitude);
        Tgrandeur* phase = ParametreGlb(mod.Phase);
        Tgrandeur* periode =
            mod.PeriodeOuFrequence != grandeurInconnue ? ParametreGlb(mod.PeriodeOuFrequence) : nullptr;
        if (!amplitude || !phase)
            continue;
        if (amplitude->valeurCourante < 0) {
            amplitude->valeurCourante = -amplitude->valeurCourante;
            // Half a turn makes up for the change of sign, since -sin(x) = sin(x + π), and
            // likewise for the cosine.
            phase->valeurCourante += RadianEnAngle(std::numbers::pi);
        }
        // Turning the sign of the time term uses cos(-a + φ) = cos(a - φ) and sin(-a + φ) = sin(a
        // + π - φ), hence the two corrections of the phase.
        if (periode && periode->valeurCourante < 0) {
            if (mod.IsCosinus)
                phase->valeurCourante = -phase->valeurCourante;
            else
                phase->valeurCourante = RadianEnAngle(std::numbers::pi) - phase->valeurCourante;
        }
        // Going through the sine and cosine removes whole turns, whichever angle unit is in use.
        phase->valeurCourante =
            ArcTan2Angle(SinusAngle(phase->valeurCourante), CosinusAngle(phase->valeurCourante));
    }
    // Done in a second pass because models may share the period: each must still see its negative
    // sign above in order to correct its own phase.
    for (int m = 1; m <= nm; ++m) {
        const Tmodele& mod = *tabModelesGlb[m];
        if (mod.IsSinusoide && mod.PeriodeOuFrequence != grandeurInconnue)
            if (Tgrandeur* periode = ParametreGlb(mod.PeriodeOuFrequence))
                periode->valeurCourante = std::fabs(periode->valeurCourante);
    }
}

// One run: evaluates the models and, if ajuster, repeats step and test until the sums settle. P
// holds the last accepted values throughout.
void TajustementGlb::Lance(bool ajuster)
{
    retenues.assign(static_cast<std::size_t>(std::max(NbrePages, 0)) + 1, 0);
    for (int p = 1; p <= NbrePages; ++p)
        retenues[static_cast<std::size_t>(p)] = tabPages[p]->Active && ValeursDefinies(*tabPages[p]);
    if (!PrepareAjustement())
        return;
    CalculCriteres(ajuster);
    // The starting values themselves leave the domain of a model: there is no accepted point to
    // step back to.
    if (fen.erreurCalcul) {
        Erreur(messageDomaine);
        return;
    }
    Vecteur P = Parametres();
    int compteur = 0;
    if (ajuster) {
        do {
            ++compteur;
            // The sums at the accepted point become the reference that the next CalculCriteres
            // compares with, so they must be saved before the parameters move.
            Sp = S;
            X2p = X2;
            CalculPas();
            if (fen.erreurCalcul) {
                Erreur(messageDomaine);
                Parametres(P);
                return;
            }
            for (int k = 1; k <= n; ++k)
                ParametreGlb(k)->valeurCourante += d[k];
            // The derivatives are computed at once because a full step is often accepted, and the
            // next iteration then needs them at this point.
            CalculCriteres(true);
            double h = 1;
            int demiPas = 0;
            while (diverge && demiPas < demiPasMax) {
                h /= 2;
                // Subtracting d/2, then d/4, and so on leaves the parameters at 1/2, then 1/4 of
                // the step from the accepted point, down to 1/64.
                for (int k = 1; k <= n; ++k)
                    ParametreGlb(k)->valeurCourante -= d[k] * h;
                CalculCriteres(false);
                ++demiPas;
            }
            // The halving evaluated the sums alone, so g and A still belong to the full step;
            // another iteration needs them at the point kept.
            if (demiPas > 0 && !converge)
                CalculCriteres(true);
            if (fen.erreurCalcul) {
                Erreur(messageDomaine);
                Parametres(P);
                return;
            }
            if (diverge && (converge || compteur == 1)) {
                diverge = false;
                Parametres(P);
                CalculCriteres(!converge);
            }
            if (diverge) {
                Erreur(messageDivergence);
                return;
            }
            P = Parametres();
        } while (compteur < iterationsMax && !converge);
        // This last call is for the uncertainties at the end of the fit; the step it computes is
        // not added.
        if (converge)
            CalculPas();
        else
            Erreur(messageIterations);
        if (fen.Chi2ActifGlb && X2[1] == 0)
            CalculCriteres(true);
    }
    modeleGlbAjuste = ajuster && converge;
    fen.ModeleCalcule = true;
    if (ajuster)
        NormaliseSinusoides();
}

} // namespace

// ---- Compilation of the model text

void NettoieTexteModele(QStringList& lignes)
{
    // Leading blank lines all go, but one trailing blank line may stay: a model followed by three
    // blank lines keeps one. A text made of blank lines ends up empty.
    while (!lignes.isEmpty() && lignes.first().trimmed().isEmpty())
        lignes.removeFirst();
    while (lignes.size() >= 3 && lignes.at(lignes.size() - 1).trimmed().isEmpty() &&
           lignes.at(lignes.size() - 2).trimmed().isEmpty())
        lignes.removeLast();
}

namespace {

const QString messageFonctionSeulement = QStringLiteral("Modeling by function only in parameter space");
const QString messageMemeGenre = QStringLiteral(
    "The models must be of the same type: either a function or a differential equation of order 1 or 2");
const QString messageDifferentiel = QStringLiteral("A differential equation cannot be fitted across pages");

// The 1-based position in ligne of the character at 1-based position pos of ligne without its
// blanks: the faulty part is selected in the text as the user typed it.
int PositionAvecBlancs(const QString& ligne, int pos)
{
    // In "a = b", position 3 without blanks is the b, at position 5 of the line. A position past
    // the last character gives the length plus one.
    int nonBlancs = 0;
    for (int i = 0; i < ligne.size(); ++i) {
        if (ligne.at(i).isSpace())
            continue;
        if (++nonBlancs == pos)
            return i + 1;
    }
    return static_cast<int>(ligne.size()) + 1;
}

} // namespace

// Compiles line by line and stops at the first error, with its message in texteErreurCompile.
// Lines with := go to the table of definitions, lines with = to the fitted models. posErreur is
// 1-based in the whole text.
bool CompileTexteModele(const QStringList& lignes, int& posErreur, int& longErreur)
{
    NbreModelesGlb = 0;
    NbreModelesGlbDefinis = 0;
    NbreParametres[ParamGlb] = 0;
    texteErreurCompile.clear();
    posErreur = 0;
    longErreur = 0;
    int debutLigne = 0;
    for (const QString& ligne : lignes) {
        int pos = 1; // in the line, 1-based
        int lon = 0;
        // Compiles a copy without blanks, then converts the position and length of an error back
        // to the line as typed. On success both are reset, so that an error found afterwards by
        // the caller points to the start of the line.
        const auto compile = [&](Tmodele& m) {
            QString sansBlancs = ligne;
            SupprimeEspaces(sansBlancs);
            m.GenreParam = ParamGlb;
            if (compileM(m, sansBlancs, pos, lon)) {
                pos = 1;
                lon = 0;
                return true;
            }
            // The compiler refuses every kind but a function in this pool: the text says why
            // the line cannot be a global model.
            if (texteErreurCompile == messageFonctionSeulement) {
                if (!m.Ajuste)
                    texteErreurCompile = messageMemeGenre;
                else if (m.genreC == g_diff1 || m.genreC == g_diff2)
                    texteErreurCompile = messageDifferentiel;
            }
            // The faulty part keeps the blanks it holds.
            const int debut = std::max(pos, 1);
            // The two ends are converted separately: in "y = a * zz", a fault at 3 of length 4
            // ("a*zz") becomes position 5 and length 6.
            const int fin = debut + std::max(lon, 1) - 1;
            pos = PositionAvecBlancs(ligne, debut);
            if (lon > 0)
                lon = std::min(PositionAvecBlancs(ligne, fin), static_cast<int>(ligne.size())) - pos + 1;
            return false;
        };
        if (IsLigneCommentaire(ligne)) {
            // nothing to compile
        } else if (ligne.contains(QStringLiteral(":="))) {
            if (NbreModelesGlbDefinis >= NbreMaxModeles) {
                texteErreurCompile = QStringLiteral("At most 4 fits");
            } else {
                Tmodele& m = *tabModelesGlbDefinis[++NbreModelesGlbDefinis];
                // The index of the line, obtained from its address; it holds because the loop
                // walks the list by reference.
                m.LigneMemo = static_cast<int>(&ligne - lignes.constData());
                if (compile(m) && m.genreC != g_fonction)
                    texteErreurCompile = messageMemeGenre;
            }
        } else if (!ligne.contains(u'=')) {
            texteErreurCompile = QStringLiteral("Function syntax: name=expression");
        } else {
            QString nom = ligne.left(ligne.indexOf(u'='));
            SupprimeEspaces(nom);
            // A line whose left side names a global parameter is not a model and is passed over.
            if (!EstNomParametreGlb(nom)) {
                if (NbreModelesGlb >= NbreMaxModeles) {
                    texteErreurCompile = QStringLiteral("At most 4 fits");
                } else {
                    Tmodele& m = *tabModelesGlb[++NbreModelesGlb];
                    m.LigneMemo = static_cast<int>(&ligne - lignes.constData());
                    if (compile(m) && (m.genreC == g_diff1 || m.genreC == g_diff2))
                        texteErreurCompile = messageDifferentiel;
                }
            }
        }
        if (!texteErreurCompile.isEmpty()) {
            posErreur = debutLigne + pos;
            longErreur = lon;
            return false;
        }
        // The extra one stands for the line break: after a line of 5 characters the next starts at
        // offset 6, and its first character is position 7.
        debutLigne += static_cast<int>(ligne.size()) + 1;
    }
    return true;
}

// ---- The window's side

TmodelisationGlb::~TmodelisationGlb() = default;

void TmodelisationGlb::LibereDerivees()
{
    // Goes up to the maximum rather than the current counts, as an earlier text may have had more
    // models or parameters.
    for (int m = 1; m <= NbreMaxModeles; ++m)
        for (int k = 1; k <= NbreMaxParam; ++k)
            LibereElement(DerF[m][k]);
}

void TmodelisationGlb::DefinitUnitesParam()
{
    if (uniteParamAuto)
        CalculUnitesParamGlb();
    etatModele.ajoute(UniteParamDefinie);
}

// Prepares the compiled models for a run: abscissa, agreement with the graph, units and derivative
// trees. ModeleConstruit is added last, so that an early return leaves the stage marked as still
// to do.
void TmodelisationGlb::ConstruitModeles()
{
    if (NbreModelesGlb < 1)
        return;
    const TaxesGlb axes = PremiereOrdonnee();
    Tmodele& premier = *tabModelesGlb[1];
    // A first model that names no abscissa takes that of the graph.
    if (premier.indexX == 0 || premier.indexX == grandeurInconnue) {
        const TcodeGrandeur x = IndexNom(axes.nomX);
        if (x != grandeurInconnue)
            premier.indexX = x;
    }
    const Tgrandeur* x = tabGrandeurs[premier.indexX];
    const Tgrandeur* y = tabGrandeurs[premier.indexY];
    if (x && y && (x->nom != axes.nomX || y->nom != axes.nomY) && verifGraphe &&
        ConfirmeOuiNon(QStringLiteral("Modify the graph according to the model?"), 0))
        ChangeGraphe({x->nom, y->nom});
    // Set again after each build, so a caller that clears verifGraphe skips the question once.
    verifGraphe = true;
    DefinitUnitesParam();
    // Assumed linear until a partial derivative is found to depend on a parameter: a*x + b gives x
    // and 1 and stays linear, a*exp(b*x) does not.
    etatModele.ajoute(ModeleLineaire);
    const int n = NbreParametres[ParamGlb];
    LibereDerivees();
    for (int m = 1; m <= NbreModelesGlb; ++m) {
        Tmodele& mod = *tabModelesGlb[m];
        TsetGrandeur dependances;
        for (int k = 1; k <= n; ++k) {
            mod.DeriveePartielle(ParametreGlb(k), DerF[m][k], dependances);
            for (int j = 1; j <= n; ++j)
                if (dependances.test(CodeGrandeurDeParam(ParamGlb, static_cast<TCodeParam>(j))))
                    etatModele.retire(ModeleLineaire);
        }
        if (avecChi2 && tabGrandeurs[mod.indexX])
            mod.DeriveePartielle(tabGrandeurs[mod.indexX], mod.fchi2, dependances);
        else
            LibereElement(mod.fchi2);
    }
    for (int k = 1; k <= n; ++k)
        ParametreGlb(k)->Adaptable = true;
    CalculUnitesParamGlb();
    ModeleCalcule = false;
    // Values of the former models would otherwise stay on the pages until the next run; all slots
    // are cleared, not just those in use.
    for (int p = 1; p <= NbrePages; ++p)
        for (int m = 1; m <= NbreMaxModeles; ++m)
            tabPages[p]->ValeurTheoriqueGlb[m] = NaNGlb;
    etatModele.ajoute(ModeleConstruit);
}

void TmodelisationGlb::AjusteModeles(bool ajuster)
{
    TajustementGlb(*this).Lance(ajuster);
    // The run loaded every page in turn: the current page's values come back.
    if (pageCourante >= 1 && pageCourante <= NbrePages)
        AffecteConstParam(*tabPages[pageCourante], false);
}

// Takes the models through whatever stages remain, then runs them and tells the rest of the
// program. After compiling and after building it checks the flag again, since either may fail.
void TmodelisationGlb::EffectueAjustement(bool ajuster)
{
    if (!ajuster && !EvaluationAutomatique())
        return;
    modeleEnCours = true;
    MasqueErreur();
    // The destructor clears modeleEnCours on every way out, including the early returns below.
    struct Fin {
        TmodelisationGlb& f;
        ~Fin() { f.modeleEnCours = false; }
    } fin{*this};
    if (!etatModele.contient(ModeleDefini))
        CompileModeles();
    if (!etatModele.contient(ModeleDefini))
        return;
    if (!etatModele.contient(ModeleConstruit))
        ConstruitModeles();
    if (!etatModele.contient(ModeleConstruit))
        return;
    // A parameter without a value would make the models that use it NaN, and the run would stop at
    // its first evaluation; 1 serves as a starting value.
    for (int k = 1; k <= NbreParametres[ParamGlb]; ++k)
        if (std::isnan(ParametreGlb(k)->valeurCourante))
            ParametreGlb(k)->valeurCourante = 1;
    // A fit the user asks for makes such a page inactive, as he sees it on the graph. A mere
    // evaluation (the panel shown, a document read) leaves the page as the document has it and
    // only leaves it out: looking at the graph changes no document.
    for (int p = 1; p <= NbrePages; ++p)
        if (!ValeursDefinies(*tabPages[p])) {
            if (ajuster)
                tabPages[p]->Active = false;
            PageInactivee(p, QStringLiteral("Value not defined in page %1").arg(p));
        }
    if (!etatModele.contient(UniteParamDefinie))
        DefinitUnitesParam();
    AjusteModeles(ajuster);
    // Sent whatever the outcome, because Lance reports its own errors and returns no status.
    EnvoieMessageMaj(MajParamGlb, 0);
    FinAjustement();
}
