// Page recalculation: constants and parameters of a page, the order of the computation, one
// quantity on one page, the simulated abscissa and the recalculation of every page.
#include "model/compile_recalcul.h"

#include "model/compile_arbre.h"
#include "model/compile_colonne.h"
#include "model/compile_differentielle.h"
#include "model/compile_document.h"
#include "model/compile_eval.h"
#include "model/compile_eval_bloc.h"
#include "model/compile_fourier.h"
#include "model/compile_grandeur.h"
#include "model/compile_incertitude.h"
#include "model/compile_page.h"
#include "model/compile_parseur.h"
#include "model/compile_recalcul_interne.h"
#include "util/erreurs.h"
#include "util/tavutil_messages.h"
#include "util/travail_long.h"

#include <algorithm>
#include <cmath>
#include <new>

using recalcul::NaN;

namespace recalcul {

// Throws the stored exception again to sort it by type. The order of the handlers matters:
// std::bad_alloc derives from std::exception and would get its generic text if it came second. The
// pointer must hold an exception, as rethrowing a null one is undefined.
QString MessageException(std::exception_ptr e)
{
    try {
        std::rethrow_exception(e);
    } catch (const EErreur& erreur) {
        return erreur.message();
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Out of memory");
    } catch (const std::exception& erreur) {
        return QString::fromUtf8(erreur.what());
    } catch (...) {
        return QStringLiteral("Error");
    }
}

// Turns any exception into NaN plus a text in texteErreurCalcul. The flag tells a failure from an
// expression whose result really is NaN. A null tree is thrown as an error so that it takes the
// same path.
double Evalue(Telement* p, bool& echec)
{
    echec = false;
    try {
        if (p == nullptr)
            throw EMathError("Function not initialized");
        return ValeurElement(p);
    } catch (...) {
        texteErreurCalcul = MessageException(std::current_exception());
        echec = true;
        return NaN;
    }
}

double Evalue(Telement* p)
{
    bool echec;
    return Evalue(p, echec);
}

// The range is checked on the double before the conversion, because converting a value outside int
// is undefined. NaN and infinities return false and leave n untouched. In the default rounding
// mode halves go to the even number: 2.5 gives 2 and 3.5 gives 4.
bool Arrondi(double x, int& n)
{
    const double r = std::nearbyint(x);
    if (!std::isfinite(r) || r < -2147483648.0 || r > 2147483647.0)
        return false;
    n = static_cast<int>(r);
    return true;
}

bool ArrondiOperande(Telement* p, int& n)
{
    return p != nullptr && Arrondi(EvalueElement(p), n);
}

// The abscissa is quantity 0, provided it is a variable. Otherwise the result is null, which
// callers must expect.
TVecteur* ColonneAbscisse()
{
    if (NbreGrandeurs == 0)
        return nullptr;
    Tgrandeur* t = tabGrandeurs[0];
    return t != nullptr && t->genreG == Variable ? t->valeur : nullptr;
}

// Recognises the smoothed state by address: the quantity is smoothed when its values pointer is
// this page's smoothed column. The index is compared first because it then serves to reach into
// ValeurLisse.
bool ColonneLissee(const Tpage& page, const Tgrandeur& g)
{
    return g.indexG < NbreMaxGrandeurs && !page.ValeurLisse[g.indexG].empty() &&
           g.valeur == &page.ValeurLisse[g.indexG];
}

// Fills from debut up to but not including fin, both cut to the vector. With three elements, debut
// = -2 and fin = 5 write rows 0 to 2, and an empty or reversed range writes nothing.
void Remplit(TVecteur& v, int debut, int fin, double valeur)
{
    fin = std::min(fin, static_cast<int>(v.size()));
    for (int i = std::max(debut, 0); i < fin; ++i)
        v[static_cast<std::size_t>(i)] = valeur;
}

} // namespace recalcul

namespace {

// Pages are numbered from 1 and a number within the count may still have no page. The bounds come
// first so that tabPages is not read outside them.
bool PageDocument(int p)
{
    return p >= 1 && p <= NbrePages && tabPages[p] != nullptr;
}

// Rows of the page that a computed column may fill: the row count, cut to the column.
int Lignes(const Tpage& page, const TVecteur* colonne)
{
    if (colonne == nullptr)
        return 0;
    return std::min(page.nmes(), static_cast<int>(colonne->size()));
}

// The value of the expression at each row, with its propagated uncertainty. A column computed
// into its smoothed copy (from the models' values) leaves the uncertainties of the data alone.
// The trees that allow it run by blocks of rows; the others, and row 0 when a column function
// computes its page-wide value there, are walked row by row.
void CalculLigneParLigne(Tpage& page, Tgrandeur& g)
{
    if (g.valeur == nullptr || g.ValIncert == nullptr)
        return;
    TVecteur& valeurs = *g.valeur;
    TcolonneDifferee& colonneIncert = *g.ValIncert;
    const bool avecIncert = !recalcul::ColonneLissee(page, g);
    // The shortest of the page, the value column and the uncertainty column sets the row count, so
    // that one index serves all three.
    const int n = std::min(Lignes(page, &valeurs), static_cast<int>(colonneIncert.size()));
    Telement* arbre = g.fonct->calcul.get();
    const bool versUniteImposee = uniteSIActive && g.UniteImposee;
    // One row by the tree: load the quantities of the row, evaluate, then propagate the
    // uncertainty. The loading must come first because both evaluations read the current values. A
    // failed row gets NaN and skips the propagation.
    auto ligneParArbre = [&](int i) {
        const auto r = static_cast<std::size_t>(i);
        AffecteLigne(i);
        bool echec;
        double v = recalcul::Evalue(arbre, echec);
        if (echec) {
            valeurs[r] = NaN;
            if (avecIncert)
                colonneIncert.Ecrit(r, NaN);
            return;
        }
        if (avecIncert) {
            double u = NaN;
            CalculIncertitudeFonct(g, u);
            colonneIncert.Ecrit(r, u);
        }
        // Brings the result back to the imposed unit: with coeffSI = 0.001, a result of 0.25 is
        // stored as 250. The block path does the same through diviseur.
        if (versUniteImposee)
            v /= g.coeffSI;
        valeurs[r] = v;
    };

    Telement* arbreIncert = avecIncert && g.IncertCalcA ? g.IncertCalcA->calcul.get() : nullptr;
    TevaluationBloc programme(arbre);
    TevaluationBloc programmeIncert(arbreIncert);
    // Both trees must be able to run by blocks, otherwise the whole column is walked. A missing
    // uncertainty tree does not prevent the blocks. When n is 0 the loop does nothing and the
    // function ends here.
    if (n <= 0 || !programme.Possible() || (arbreIncert != nullptr && !programmeIncert.Possible())) {
        for (int i = 0; i < n; ++i)
            ligneParArbre(i);
        return;
    }
    int debut = 0;
    // If either tree needs it, row 0 is walked for both, value and uncertainty together. The
    // blocks then start at row 1, so the row is not computed twice.
    if (programme.LigneZeroParArbre() || programmeIncert.LigneZeroParArbre()) {
        ligneParArbre(0);
        debut = 1;
    }
    programme.Lie();
    if (arbreIncert != nullptr)
        programmeIncert.Lie();
    const double* diviseur = versUniteImposee ? &g.coeffSI : nullptr;
    TdernierEchec dernierEchec;
    for (int b = debut; b < n; b += TevaluationBloc::tailleBloc) {
        // True for the first block, then each time a block starts at a multiple of 65536 rows from
        // debut, which keeps the calls few on long columns.
        if (((b - debut) & 0xffff) == 0)
            PermetEvenements();
        const int nombre = std::min(TevaluationBloc::tailleBloc, n - b);
        const double* v = programme.Evalue(b, nombre);
        RangeBloc(valeurs.data() + b, programme, v, b, nombre, diviseur, dernierEchec);
        if (!avecIncert)
            continue;
        // The uncertainty of a row whose value failed is not evaluated by the walk. A column that
        // holds none keeps none while every uncertainty propagated is missing.
        if (arbreIncert == nullptr) {
            // Without a tree for the uncertainty there is nothing to propagate, so the rows of the
            // block are marked as missing.
            colonneIncert.Remplit(static_cast<std::size_t>(b), static_cast<std::size_t>(b + nombre), NaN);
            continue;
        }
        // The failures of the value program are passed along so that rows without a value are
        // treated as in the walk. The same dernierEchec serves values and uncertainties, and is
        // published once after the last block.
        RangeBlocIncertitudes(colonneIncert, programmeIncert, programmeIncert.Evalue(b, nombre), b, nombre,
                              diviseur, dernierEchec, programme.Echecs());
    }
    dernierEchec.Publie();
    // The quantities are left loaded with the last row, as the walk leaves them.
    AffecteLigne(n - 1);
}

// The value of a constant, in SI when its unit is imposed and the SI option is on.
double ValeurConstante(Tgrandeur& g)
{
    // A constant belongs to no row, so an expression that reads the row index finds 0 instead of
    // what the previous computation left there.
    if (Tgrandeur* i = tabGrandeurs[cIndiceLigne])
        i->valeurCourante = 0;
    double v = recalcul::Evalue(g.fonct->calcul.get());
    if (uniteSIActive && g.UniteImposee)
        v *= g.coeffSI;
    return v;
}

void CalculVariable(Tpage& page, Tgrandeur& g)
{
    const Tfonction& f = *g.fonct;
    switch (f.genreC) {
    // Nothing to do here for these kinds: they are data or texts, or they are left to the equation
    // solvers that RecalculP calls.
    case g_experimentale:
    case g_diff1:
    case g_diff2:
    case g_forward:
    case g_texte:
    case g_euler:
        break;
    case g_derivee:
    case g_deriveeSeconde:
        // A derivative that belongs to a system of equations is left alone here, so that the
        // column is not computed a second time by another method.
        if (!f.isSysteme)
            CalculColonne(page, g);
        break;
    case g_lissageCentre:
    case g_lissageGlissant:
    case g_FreqInst:
    case g_RmsInst:
    case g_phaseContinue:
    case g_integrale:
        CalculColonne(page, g);
        break;
    case g_filtrage:
    case g_definitionFiltre:
    case g_retardCorr:
    case g_enveloppe:
    case g_harmonique:
    case g_correlation:
        CalculColonneFourier(page, g.indexG);
        break;
    default:
        if (!f.isSysteme)
            CalculLigneParLigne(page, g);
        break;
    }
}

// The abscissa of a simulated page, from its ends and its step.
void GenereAbscisseSimulation(Tpage& page)
{
    // Called before the bounds and the row count are read, since it may change all of them.
    const double pas = LitDeltaSimulation(page);
    Tgrandeur* t = NbreGrandeurs > 0 ? tabGrandeurs[0] : nullptr;
    if (t == nullptr || t->genreG != Variable)
        return;
    TVecteur& x = page.ValeurVar[0];
    // Row n is written too, one past the page's rows when the column has room for it. From 0 to 10
    // with 100 rows the step is 0.1, and x[100] receives the upper bound 10.
    const int n = std::min(page.nmes(), static_cast<int>(x.size()) - 1);
    if (n < 0)
        return;
    x[0] = page.miniSimulation;
    for (int i = 1; i <= n; ++i) {
        const auto r = static_cast<std::size_t>(i);
        // On a linear scale each value comes from its index, so rounding errors do not add up
        // along the column. On a logarithmic scale the step is a ratio applied to the previous
        // value.
        x[r] = simulationLog ? x[r - 1] * pas : page.miniSimulation + i * pas;
    }
    AffecteNbreFFT(page);
    page.PeriodeFFT = page.maxiSimulation - page.miniSimulation;
    page.ModifiedP = true;
    if (Tgrandeur* dt = tabGrandeurs[cDeltaT])
        dt->valeurCourante = pas;
    tolerancePeigne = pas / 2;
}

// Loads the constants and parameters of the page without touching texteErreurCalcul; pasSimulation
// is the step "Δt" takes in a simulation.
void ChargeConstParam(Tpage& page, bool isModele, double pasSimulation)
{
    for (int j = 0; j < NbreConst; ++j) {
        const int k = indexConst[static_cast<std::size_t>(j)];
        Tgrandeur* g = tabGrandeurs[k];
        if (g == nullptr)
            continue;
        g->valeurCourante = page.ValeurConst[static_cast<std::size_t>(k)];
        g->IncertCourante = page.IncertConst[static_cast<std::size_t>(k)];
        // Only measured constants are converted at loading. ValeurConstante has already applied
        // the coefficient to computed ones that need it, and a second conversion here would apply
        // it twice.
        if (uniteSIActive && g->fonct->genreC == g_experimentale) {
            g->valeurCourante *= g->coeffSI;
            g->IncertCourante *= g->coeffSI;
        }
    }
    for (int k = 1; k <= NbreParametres[ParamNormal]; ++k) {
        Tgrandeur* p = tabParametres[ParamNormal][k];
        if (p == nullptr)
            continue;
        const double v = page.ValeurParam[ParamNormal][k];
        const double coeff = uniteSIActive ? p->coeffSI : 1.0;
        // For a model, a parameter marked as inverted is loaded as the reciprocal of its converted
        // value: 4 with a coefficient of 1 becomes 0.25. The value stored in the page does not
        // change.
        if (isModele && paramInverse[k])
            p->valeurCourante = 1 / (v * coeff);
        else
            p->valeurCourante = v * coeff;
        const double u = page.incertParam[k] * coeff;
        // A missing uncertainty on a parameter counts as zero, so it does not turn every
        // propagated uncertainty that uses it into NaN.
        p->IncertCourante = std::isnan(u) ? 0.0 : u;
    }
    if (Tgrandeur* iPage = tabGrandeurs[cIndicePage])
        iPage->valeurCourante = page.Numero;
    if (Tgrandeur* npoints = tabGrandeurs[cNpoints])
        npoints->valeurCourante = page.nmes();
    if (modeAcquisition == acqSimulation)
        if (Tgrandeur* dt = tabGrandeurs[cDeltaT])
            dt->valeurCourante = pasSimulation;
    page.ValeurConst[cNpoints] = page.nmes();
}

} // namespace

// Uses the step already stored in the page, so unlike AffecteConstParam it neither resizes a
// simulated page nor clears the error text.
void recalcul::ChargeConstParamPage(Tpage& page)
{
    ChargeConstParam(page, false, page.FdeltaSimulation);
}

void AffecteConstParam(Tpage& page, bool isModele)
{
    // The step may change the row count of a simulated page: it is read first.
    const double pas = modeAcquisition == acqSimulation ? LitDeltaSimulation(page) : page.FdeltaSimulation;
    ChargeConstParam(page, isModele, pas);
    texteErreurCalcul.clear();
}

// Returns the step and also repairs the page: the row count, the order of the bounds and the
// bounds themselves may change. Outside a simulation the step is 1.
double LitDeltaSimulation(Tpage& page)
{
    if (modeAcquisition != acqSimulation) {
        page.FdeltaSimulation = 1;
        return 1;
    }
    // Fewer than 8 rows become 8, and a count above NbreLignesMax falls back to 4096. The count
    // used for the step is read after this, so it matches the resized page.
    if (page.nmes() < 8)
        page.EcritNmes(8);
    else if (page.nmes() > NbreLignesMax)
        page.EcritNmes(4096);
    const double n = page.nmes();
    double pas;
    if (simulationLog) {
        page.miniSimulation = std::fabs(page.miniSimulation);
        page.maxiSimulation = std::fabs(page.maxiSimulation);
        OrdonneReels(page.miniSimulation, page.maxiSimulation);
        // The ratio that leads from one bound to the other in n multiplications. From 1 to 1000
        // with 100 rows it is 10 to the power 0.03, about 1.0715.
        pas = std::pow(10.0, std::log10(page.maxiSimulation / page.miniSimulation) / n);
        // The negated comparisons also catch NaN, which a plain "less than or equal" would let
        // through. A lower bound of 0 lands here too, and with an upper bound of 50 it is replaced
        // by 0.05.
        if (!(page.miniSimulation > 0) || !std::isfinite(pas) || !(pas > 0)) {
            // From a thousandth of the end to the end over the rows: the step is a ratio.
            pas = std::pow(1000.0, 1 / n);
            page.miniSimulation = page.maxiSimulation / 1000;
            AfficheErreur(QStringLiteral("Exponential filling needs values above 0"), 0);
        } else if (pas == 1) {
            // Equal bounds give a ratio of 1, which would repeat the same abscissa on every row.
            // The range is widened by one percent a row and the upper bound follows.
            pas = 1.01;
            page.maxiSimulation = page.miniSimulation * std::pow(1.01, n);
        }
    } else {
        OrdonneReels(page.miniSimulation, page.maxiSimulation);
        pas = (page.maxiSimulation - page.miniSimulation) / n;
        // Only a step lost against the size of the bounds is no step: a window of picoseconds
        // keeps its own step, an empty range gets one unit per row.
        const double grandeur = std::max(std::fabs(page.miniSimulation), std::fabs(page.maxiSimulation));
        // Bounds of 5 and 5 with 100 rows give a step of 0, replaced by 1 with an upper bound of
        // 105. A window from 0 to 1e-12 has a step of 1e-14, far above its threshold of 1e-24, and
        // is kept.
        if (!std::isfinite(pas) || !(pas > 1e-12 * grandeur)) {
            pas = 1;
            page.maxiSimulation = page.miniSimulation + n;
        }
    }
    page.FdeltaSimulation = pas;
    return pas;
}

// Computes one quantity for one page, into the smoothed columns when lisse is set. Errors do not
// leave the function: they end up in texteErreurCalcul, and a column may then be partly filled.
void calcColonneP(Tpage& page, TcodeGrandeur index, bool lisse)
{
    if (index >= NbreGrandeurs)
        return;
    Tgrandeur* g = tabGrandeurs[index];
    // A page without rows has nothing to compute, except for a global constant, which does not
    // depend on the rows.
    if (g == nullptr || (page.nmes() == 0 && g->genreG != ConstanteGlb))
        return;
    // Data, texts and undefined quantities have nothing to compute: their values stay.
    const TgenreCalcul genre = g->fonct->genreC;
    if (g->genreG != Variable && (genre == g_experimentale || genre == g_texte || genre == g_forward))
        return;
    if (ReprendColonneFourier(page, index, lisse))
        return;
    page.LibereFourierP(index);
    if (lisse && !GenereLisseP(page, index))
        return;
    // Must come before the computation: CalculVariable writes through the values pointer of the
    // quantity, and ColonneLissee compares that pointer with the page's smoothed column.
    page.AffecteVariableP(lisse);
    try {
        switch (g->genreG) {
        case Constante:
            g->valeurCourante = ValeurConstante(*g);
            // The result is kept in the page as well, since the current value is overwritten when
            // another page is loaded. A global constant has no such copy.
            page.ValeurConst[index] = g->valeurCourante;
            break;
        case ConstanteGlb:
            g->valeurCourante = ValeurConstante(*g);
            CalculIncertConstGlb(index);
            break;
        case Variable:
            CalculVariable(page, *g);
            break;
        default:
            break;
        }
    } catch (...) {
        texteErreurCalcul = recalcul::MessageException(std::current_exception());
    }
}

void CalculGrandeurRecalcul(Tpage& page, TcodeGrandeur index)
{
    if (index >= NbreGrandeurs)
        return;
    Tgrandeur* g = tabGrandeurs[index];
    if (g == nullptr)
        return;
    const Tfonction& f = *g->fonct;
    switch (f.genreC) {
    case g_experimentale:
    case g_forward:
        return;
    case g_texte:
        // A text column has no numbers of its own, so its values are the row numbers 0, 1, 2 and
        // so on.
        if (g->genreG == Variable && g->valeur != nullptr) {
            TVecteur& v = *g->valeur;
            const int n = Lignes(page, &v);
            for (int i = 0; i < n; ++i)
                v[static_cast<std::size_t>(i)] = i;
        }
        return;
    default:
        // Members of a system are skipped because the solvers called by RecalculP fill them.
        if (!f.isSysteme)
            calcColonneP(page, index, false);
    }
}

// The page being recalculated, null outside any recalculation. RecalculP sets it and puts the
// former value back.
Tpage* pageRecalculee = nullptr;

void RecalculP(Tpage& page)
{
    if (NbreGrandeurs == 0)
        return;
    // Restores the former page on every way out, exceptions included, and also when one
    // recalculation runs inside another.
    struct Garde {
        Tpage* avant;
        ~Garde() { pageRecalculee = avant; }
    } garde{pageRecalculee};
    pageRecalculee = &page;
    AffecteConstParam(page, false);
    page.AffecteVariableP(false);
    if (modeAcquisition == acqSimulation)
        GenereAbscisseSimulation(page);
    // Finds the first equation that needs a solver. Quantities before it are computed first, so
    // their columns are ready for the equations. If a g_forward quantity comes earlier the solvers
    // are skipped, premier stays at NbreGrandeurs and the first loop covers everything.
    int premier = NbreGrandeurs;
    bool systemesSautes = false;
    for (int i = 0; i < NbreGrandeurs; ++i) {
        const TgenreCalcul genre = tabGrandeurs[i]->fonct->genreC;
        if (genre == g_diff1 || genre == g_diff2 || genre == g_euler) {
            premier = i;
            break;
        }
        if (genre == g_forward) {
            systemesSautes = true;
            break;
        }
    }
    // Between two columns the page holds together: events may run there during long work.
    for (int i = 0; i < premier; ++i) {
        PermetEvenements();
        CalculGrandeurRecalcul(page, static_cast<TcodeGrandeur>(i));
    }
    if (!systemesSautes) {
        premier = NbreGrandeurs;
        ResoutRecurrences(page, premier);
        ResoutEquationsDifferentielles(page, premier);
    }
    // Starts just past the value premier has once the solvers are done. When it equals
    // NbreGrandeurs there is nothing left and the loop does not run.
    for (int i = premier + 1; i < NbreGrandeurs; ++i) {
        PermetEvenements();
        CalculGrandeurRecalcul(page, static_cast<TcodeGrandeur>(i));
    }
    // A separate last pass, once the values are computed, because a propagated uncertainty may use
    // the values of other quantities.
    for (int i = 0; i < NbreGrandeurs; ++i) {
        PermetEvenements();
        CalculIncertG(page, static_cast<TcodeGrandeur>(i));
    }
    page.ModifiedP = false;
}

void RecalculGeneral()
{
    // Copies what the pages store into the page tables of each constant, then does the same for
    // the parameters, before the pages are recalculated. Numbers without a page are skipped and
    // keep their former entries.
    for (int j = 0; j < NbreConst; ++j) {
        Tgrandeur* g = tabGrandeurs[indexConst[static_cast<std::size_t>(j)]];
        if (g == nullptr)
            continue;
        const auto k = static_cast<std::size_t>(g->indexG);
        const bool experimentale = g->fonct->genreC == g_experimentale;
        for (int p = 1; p <= NbrePages; ++p) {
            if (!PageDocument(p))
                continue;
            double v = tabPages[p]->ValeurConst[k];
            double u = tabPages[p]->IncertConst[k];
            if (experimentale) {
                v *= g->coeffSI;
                if (!std::isnan(u))
                    u *= g->coeffSI;
            }
            g->valeurPage[static_cast<std::size_t>(p)] = v;
            g->IncertPage[static_cast<std::size_t>(p)] = u;
        }
    }
    for (int k = 1; k <= NbreParametres[ParamNormal]; ++k) {
        Tgrandeur* param = tabParametres[ParamNormal][k];
        for (int p = 1; p <= NbrePages; ++p) {
            if (param == nullptr || !PageDocument(p))
                continue;
            param->valeurPage[static_cast<std::size_t>(p)] = tabPages[p]->ValeurParam[ParamNormal][k];
            param->IncertPage[static_cast<std::size_t>(p)] = tabPages[p]->incertParam[k];
        }
    }
    for (int p = 1; p <= NbrePages; ++p)
        if (PageDocument(p))
            RecalculP(*tabPages[p]);
    // Each page loaded its own constants: the shown page's are the ones read from here on.
    if (PageDocument(pageCourante)) {
        // The loader that leaves texteErreurCalcul alone is used here, so a message from the
        // recalculation can still be read afterwards.
        recalcul::ChargeConstParamPage(*tabPages[pageCourante]);
        tabPages[pageCourante]->AffecteVariableP(false);
    }
}

void RecalculFourier()
{
    for (int p = 1; p <= NbrePages; ++p)
        if (PageDocument(p))
            RecalculFourierP(*tabPages[p]);
}

// The index may designate a quantity, a normal parameter or a global one, tried in that order. The
// first two are read from the page as stored. A global parameter has one value for the whole
// document, taken from the parameter itself, and an index that fits none gives NaN.
double ValeurParametre(const Tpage& page, TcodeGrandeur i)
{
    if (i < NbreGrandeurs)
        return page.ValeurConst[i];
    if (const TCodeParam k = CodeParamDeGrandeur(ParamNormal, i); k != grandeurInconnue)
        return page.ValeurParam[ParamNormal][k];
    if (const TCodeParam k = CodeParamDeGrandeur(ParamGlb, i); k != grandeurInconnue)
        if (const Tgrandeur* g = tabParametres[ParamGlb][k])
            return g->valeurCourante;
    return NaN;
}

// Follows the same order as ValeurParametre, so that a value and its uncertainty come from the
// same place for a given index. A missing uncertainty stays NaN here, whereas ChargeConstParam
// turns that of a normal parameter into 0.
double PrecisionParametre(const Tpage& page, TcodeGrandeur i)
{
    if (i < NbreGrandeurs)
        return page.IncertConst[i];
    if (const TCodeParam k = CodeParamDeGrandeur(ParamNormal, i); k != grandeurInconnue)
        return page.incertParam[k];
    if (const TCodeParam k = CodeParamDeGrandeur(ParamGlb, i); k != grandeurInconnue)
        if (const Tgrandeur* g = tabParametres[ParamGlb][k])
            return g->IncertCourante;
    return NaN;
}
