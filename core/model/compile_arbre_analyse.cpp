// Analyses of a compiled function: its kind, what it depends on, where its data begin, and the
// substitution of a quantity by its formula.
#include "model/compile_arbre.h"
#include "model/compile_document.h"

#include <vector>

namespace {

// Kind of value of a sub-tree: changes with the row, one value per page, one for the document.
enum TgenreValeur { vLigne = 0, vPage = 1, vDocument = 2 };

// The smaller value is the kind that varies most, so the order of TgenreValeur matters: a column
// times a page mean gives vLigne. vDocument is neutral, which is why missing operands and plain
// numbers return it.
TgenreValeur Combine(TgenreValeur a, TgenreValeur b)
{
    return a < b ? a : b;
}

TgenreValeur GenreDeGrandeur(const Tgrandeur* g)
{
    if (!g)
        return vDocument;
    switch (g->genreG) {
    case Variable:
        return vLigne;
    case indiceBoucle:
        // The row count is counted on each page; a loop index holds no page's value.
        return g->indexG == cNpoints ? vPage : vDocument;
    // Constants and fitted parameters hold one value on each page.
    case Constante:
    case ParamNormal:
    case ParamDiff1:
    case ParamDiff2:
        return vPage;
    default:
        return vDocument;
    }
}

// Tells GenreGlb whether an Equation, or a function handled by its default case, bears on a fitted
// parameter. Null counts as no.
bool EstParametreAjuste(const Tgrandeur* g)
{
    return g && (g->genreG == ParamNormal || g->genreG == ParamDiff1 || g->genreG == ParamDiff2);
}

// Walks a tree for its kind of value, looking for a recurrence on the way.
class AnalyseGenre {
public:
    // propre is the index of the quantity the function defines; TestRecurrence measures the other
    // references against it.
    AnalyseGenre(Tfonction& f, int propre) : fonction(f), own(propre) {}

    // Meaningful only after Genre has walked the whole tree from its root.
    bool recurrence = false;

    // More than a query: on the way it writes typeGlb into aggregate nodes, may raise
    // ContientCalculGlb on the function and updates recurrence.
    TgenreValeur Genre(Telement* p)
    {
        if (!p)
            return vDocument;
        switch (p->TypeElement) {
        // The recurrence test reads the indexed references in the order they are written: the
        // operands are walked left to right, whatever order the compiler evaluates arguments in.
        case Operateur: {
            const TgenreValeur gauche = Genre(p->OperG.get());
            return Combine(gauche, Genre(p->OperD.get()));
        }
        case Fonction:
            return Genre(p->Operand.get());
        case IfThenElse: {
            const TgenreValeur test = Genre(p->test.get());
            const TgenreValeur positif = Genre(p->positif.get());
            return Combine(test, Combine(positif, Genre(p->negatif.get())));
        }
        case PieceWise: {
            const TgenreValeur test = Genre(p->PWtest.get());
            const TgenreValeur alors = Genre(p->PWthen.get());
            return Combine(test, Combine(alors, Genre(p->PWtestElse.get())));
        }
        case Grandeur:
        case Incert:
            return GenreDeGrandeur(p->Pvar);
        case grandeurEuler:
            return GenreDeGrandeur(p->PvariabE);
        case GrandeurIndicee:
            // An indexed quantity that is not a column is one chosen value, the same wherever it
            // is read.
            if (!p->Pvariab || p->Pvariab->genreG != Variable)
                return vDocument;
            // Without an index tree the row is the fixed Numero, so the reference gives one value
            // on each page.
            if (!p->IndexLigne)
                return vPage;
            TestRecurrence(p);
            return vLigne;
        case FonctionGlb:
            return GenreGlb(p);
        default:
            return vDocument;
        }
    }

private:
    Tfonction& fonction;
    int own;
    // Falls to false at the first reference to a later row that waits for the function, and no
    // later reference can then declare a recurrence.
    bool possible = true;
    // Set once the function's own quantity has been met, or a plain [i] reference has shown a
    // recurrence.
    bool vu = false;

    // Gives the kind of a global function's result. The starting values, one per page and a global
    // calculation, hold unless a case changes them.
    TgenreValeur GenreGlb(Telement* p)
    {
        TgenreValeur genre = vPage;
        bool calculGlb = true;
        switch (p->CodeFglb) {
        case Minimum:
        case Moyenne:
        case MoyenneAll:
        case MoyenneFFT:
        case Somme:
        case SommeFFT:
        case EcartType:
        case Maximum: {
            // An aggregate removes one level of variation: the mean of a column is one value per
            // page, while the mean of a page constant runs over the pages and gives one value for
            // the document. The cast keeps the number, so the first three values of TgenreGrandeur
            // must follow the order of TgenreValeur.
            const TgenreValeur k = Genre(p->OperandGlb.get());
            p->typeGlb = static_cast<TgenreGrandeur>(k);
            genre = k == vLigne ? vPage : vDocument;
            calculGlb = false;
            break;
        }
        case FrequenceInstantanee:
        case cCnp:
        case cCreneau:
        case cTriangle:
        case cBitAlea:
        case Filtrage:
        case DefinitionFiltre:
        case Enveloppe:
        case Harmonique:
        case CodeCorrelation:
        case EquaDiff1:
        case EquaDiff2:
        case Derivee:
        case DeriveeSeconde:
        case LissageGlissant:
        case LissageCentre:
        case FonctionPage:
        case RetardCorr:
        case PhaseContinue:
        case Integrale:
        case cPoisson:
        case cGauss:
        case cBinomial:
        case cBessel:
        case cPeigne:
        case cPhaseModulo:
        case dGaussMean:
        case dGaussSigma:
            genre = vLigne;
            break;
        case PythonVar:
            genre = vLigne;
            calculGlb = false;
            break;
        case Equation:
            // Solving for a fitted parameter gives one value per page; solving for another
            // quantity gives a column.
            genre = EstParametreAjuste(p->vary) ? vPage : vLigne;
            break;
        case IntegraleDefinie:
        case PythonConst:
            genre = vPage;
            calculGlb = false;
            break;
        case IntegraleMuette:
            // The result varies as much as the most variable of the integrand and the two bounds.
            genre = Combine(Genre(p->OperandGlb.get()),
                            Combine(Genre(p->OperandDebut.get()), Genre(p->OperandFin.get())));
            calculGlb = false;
            break;
        default:
            // A function of a fitted parameter is taken over the pages and has one value for the
            // document.
            genre = EstParametreAjuste(p->varx) ? vDocument : vPage;
            break;
        }
        // Aggregates do not raise the flag themselves, but a Derivee inside their operand does,
        // since Genre walks it.
        if (calculGlb)
            fonction.ContientCalculGlb = true;
        return genre;
    }

    // An indexed reference y[i], y[i-1]... of a Variable: is the function defined by its own
    // earlier rows?
    void TestRecurrence(const Telement* p)
    {
        const Telement* index = p->IndexLigne.get();
        const int k = p->Pvariab->indexG;
        const Tfonction* f = p->Pvariab->fonct.get();
        // The bounds come first so that an index outside 0 to 255 never reaches test. The answer
        // relies on the other function's depend set being up to date.
        const bool dependDePropre = own >= 0 && own < 256 && f && f->depend.test(own);
        // Only the function itself, a quantity computed after it or one that rests on it can be
        // unknown at another row: an earlier column read at another row is a plain shift, whose
        // missing rows stay missing.
        const bool attendLaFonction = k >= own || dependDePropre;
        // Plain [i] reference. It is no longer examined once vu is set, so in y[i-1]+x[i] defining
        // y, the earlier column x cannot put recurrence back to false.
        if (possible && !vu && index->TypeElement == Grandeur && index->Pvar == tabGrandeurs[cIndiceLigne]) {
            recurrence = attendLaFonction || vu;
            vu = recurrence;
            possible = possible || recurrence;
        }
        // A later row of the function itself cannot be reached by stepping down the rows.
        if (possible && attendLaFonction && index->TypeElement == Operateur && index->CodeOp == u'+') {
            possible = false;
            recurrence = false;
        }
        // Only the top operator of the index is examined: y[i-1] in the formula of y makes it a
        // recurrence.
        if (!recurrence && possible && attendLaFonction && index->TypeElement == Operateur &&
            index->CodeOp == u'-')
            recurrence = true;
        vu = vu || k == own;
    }
};

// The bit is the index found again from the name, not the stored indexG.
void AjouteDepend(TsetGrandeur& depend, const Tgrandeur* g)
{
    if (g)
        depend.set(IndexNom(g->nom));
}

// Adds to the set without clearing it, so that the branches of a tree accumulate; SetDependF
// empties it beforehand.
void Depend(TsetGrandeur& depend, const Telement* p)
{
    if (!p)
        return;
    switch (p->TypeElement) {
    case Grandeur:
    case Incert:
        AjouteDepend(depend, p->Pvar);
        break;
    case GrandeurIndicee:
        // Only the indexed quantity counts; the index trees are not walked.
        AjouteDepend(depend, p->Pvariab);
        break;
    case grandeurEuler:
        AjouteDepend(depend, p->PvariabE);
        break;
    case Operateur:
        Depend(depend, p->OperG.get());
        Depend(depend, p->OperD.get());
        break;
    case Fonction:
        Depend(depend, p->Operand.get());
        break;
    case IfThenElse:
        Depend(depend, p->test.get());
        Depend(depend, p->positif.get());
        Depend(depend, p->negatif.get());
        break;
    case PieceWise:
        Depend(depend, p->PWtest.get());
        Depend(depend, p->PWthen.get());
        Depend(depend, p->PWtestElse.get());
        break;
    case FonctionGlb: {
        AjouteDepend(depend, p->varx);
        AjouteDepend(depend, p->vary);
        const TCodeFonctionGlb c = p->CodeFglb;
        const bool signal =
            c == cCnp || c == cCreneau || c == cTriangle || c == cBitAlea || c == cBessel || c == cPeigne;
        // Operands are walked for the listed codes only. Other global functions contribute just
        // varx and vary.
        if (signal || c == Filtrage || c == Equation || c == EquaDiff1 || c == EquaDiff2 || c == Integrale ||
            c == IntegraleDefinie || c == IntegraleMuette)
            Depend(depend, p->OperandGlb.get());
        if (signal || c == Equation)
            Depend(depend, p->OperandDebut.get());
        if (c == cCreneau || c == cTriangle || c == cBitAlea)
            Depend(depend, p->OperandFin.get());
        break;
    }
    default:
        break;
    }
}

// Finds the lowest index among the experimental columns the function rests on, directly or through
// other computed columns. If v uses u, and u uses the measured columns 3 and 5, the answer is 3.
// Each function on the way must have a current depend set.
TcodeGrandeur DebutDepend(const Tfonction& f, std::vector<const Tfonction*>& enCours)
{
    // A function met again on the way (a recurrence names itself) adds nothing new.
    for (const Tfonction* vu : enCours)
        if (vu == &f)
            return grandeurInconnue;
    enCours.push_back(&f);
    TcodeGrandeur resultat = grandeurInconnue;
    for (int i = 0; i < NbreGrandeurs; ++i) {
        const Tgrandeur* g = tabGrandeurs[i];
        if (!f.depend.test(i) || g->genreG != Variable)
            continue;
        const TcodeGrandeur debut = g->fonct->genreC != g_experimentale ? DebutDepend(*g->fonct, enCours)
                                                                        : static_cast<TcodeGrandeur>(i);
        // grandeurInconnue means nothing found and has to rank above the real indexes for this
        // comparison to hold.
        if (debut < resultat)
            resultat = debut;
    }
    // enCours holds only the current path. A function reached by two separate branches is
    // therefore examined in both, and only a true loop is cut.
    enCours.pop_back();
    return resultat;
}

// Takes the link by reference so that the reference node itself can be replaced. With x = a+1, 2*x
// becomes 2*(a+1).
void Substitue(Pelement& p, const Tgrandeur* x, const Telement* formule)
{
    if (!p)
        return;
    switch (p->TypeElement) {
    case Grandeur:
        // Each occurrence receives its own copy because a tree owns its nodes. The copy is not
        // searched in turn, so a formula that names x again does not loop.
        if (p->Pvar == x)
            p = CopieElement(formule);
        break;
    case Operateur:
        Substitue(p->OperG, x, formule);
        Substitue(p->OperD, x, formule);
        break;
    case Fonction:
        Substitue(p->Operand, x, formule);
        break;
    case IfThenElse:
        Substitue(p->test, x, formule);
        Substitue(p->positif, x, formule);
        Substitue(p->negatif, x, formule);
        break;
    case PieceWise:
        Substitue(p->PWtest, x, formule);
        Substitue(p->PWthen, x, formule);
        Substitue(p->PWtestElse, x, formule);
        break;
    case FonctionGlb:
        // Bounds, varx and vary keep their references to x, as do the uncertainty and indexed
        // nodes that fall to the default.
        Substitue(p->OperandGlb, x, formule);
        break;
    default:
        break;
    }
}

} // namespace

// Sets gf, genreC and ContientCalculGlb from the tree. The recurrence test reads the depend sets
// of other functions, so those must be filled beforehand.
void Tfonction::genreFonction(TgenreGrandeur& gf)
{
    ContientCalculGlb = false;
    Telement* racineArbre = calcul.get();
    // Without a formula, a g_forward function stays a column; others become a document constant of
    // kind g_fonction.
    if (!racineArbre) {
        if (genreC == g_forward)
            gf = Variable;
        else {
            gf = ConstanteGlb;
            genreC = g_fonction;
        }
        return;
    }
    const int own = addrY ? addrY->indexG : grandeurInconnue;
    AnalyseGenre analyse(*this, own);
    // With a global function at the root, its code fixes genreC. The codes named below skip the
    // analysis, so ContientCalculGlb stays false for them; the same function nested in a larger
    // expression goes through GenreGlb instead.
    if (racineArbre->TypeElement == FonctionGlb) {
        gf = Variable;
        genreC = g_fonction;
        switch (racineArbre->CodeFglb) {
        case FrequenceInstantanee:
            genreC = g_FreqInst;
            break;
        case RmsInstantanee:
            genreC = g_RmsInst;
            break;
        case Filtrage:
            genreC = g_filtrage;
            break;
        case DefinitionFiltre:
            genreC = g_definitionFiltre;
            break;
        case Enveloppe:
            genreC = g_enveloppe;
            break;
        case Harmonique:
            genreC = g_harmonique;
            break;
        case CodeCorrelation:
            genreC = g_correlation;
            break;
        case Equation: {
            genreC = g_equation;
            TsetGrandeur dep;
            // The derivative with respect to vary is prepared for OperandDer at this point; dep
            // serves this call only and is then dropped.
            DeriveePartielle(racineArbre->vary, racineArbre->OperandDer, dep);
            break;
        }
        case EquaDiff1:
            genreC = g_diff1;
            break;
        case EquaDiff2:
            genreC = g_diff2;
            break;
        case Derivee:
            genreC = g_derivee;
            break;
        case DeriveeSeconde:
            genreC = g_deriveeSeconde;
            break;
        case LissageGlissant:
            genreC = g_lissageGlissant;
            break;
        case LissageCentre:
            genreC = g_lissageCentre;
            break;
        case FonctionPage:
            genreC = g_experimentale;
            break;
        case RetardCorr:
            genreC = g_retardCorr;
            break;
        case PhaseContinue:
            genreC = g_phaseContinue;
            break;
        case Integrale:
            genreC = g_integrale;
            // With a starting bound the integral is a single value per page; without one it is a
            // running column.
            if (racineArbre->OperandDebut)
                gf = Constante;
            break;
        case PythonVar:
            genreC = g_PythonVar;
            break;
        case PythonConst:
            genreC = g_PythonConst;
            break;
        default:
            // Aggregates and the remaining codes keep genreC at g_fonction and take their kind
            // from the analysis.
            gf = static_cast<TgenreGrandeur>(analyse.Genre(racineArbre));
            break;
        }
        // This method raises isSysteme but never lowers it.
        isSysteme = isSysteme || genreC == g_diff1 || genreC == g_diff2;
        return;
    }
    gf = static_cast<TgenreGrandeur>(analyse.Genre(racineArbre));
    // A formula such as u[i-1]+a for u needs its earlier rows first, so it is marked to be
    // computed step by step.
    if (analyse.recurrence) {
        genreC = g_euler;
        isSysteme = true;
    } else
        genreC = g_fonction;
}

void Tfonction::SetDependF()
{
    // A function without a formula keeps the depend set it already has.
    if (!calcul)
        return;
    depend.reset();
    Depend(depend, calcul.get());
}

// Starts with an empty path and returns grandeurInconnue when no experimental column is reached.
TcodeGrandeur Tfonction::ChercheDebutDepend()
{
    std::vector<const Tfonction*> enCours;
    return DebutDepend(*this, enCours);
}

// Replaces x by its formula in this tree only. depend still describes the former formula until
// SetDependF runs, and the kind until genreFonction runs.
void Tfonction::ChangementVariable(Tgrandeur* x)
{
    // A quantity without a formula has nothing to put in place of its references.
    if (!x || !x->fonct->calcul)
        return;
    Substitue(calcul, x, x->fonct->calcul.get());
}
