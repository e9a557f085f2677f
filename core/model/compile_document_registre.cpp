// The registry of quantities: look-ups, additions, swaps, removals and deletions.
#include "model/compile_arbre.h"
#include "model/compile_document.h"
#include "model/compile_page.h"
#include "model/compile_undo.h"
#include "util/erreurs.h"

#include <limits>
#include <utility>

namespace {

// Pages are numbered from 1, and a slot inside the count may be empty. The range is tested first,
// so the table is read at p only once p lies in 1..NbrePages.
bool ValidePage(int p)
{
    return p >= 1 && p <= NbrePages && tabPages[p];
}

// Index of a user quantity that the removal routines may touch.
bool IndexUtilisateur(int index)
{
    // The bound is the live count, not the capacity, so an empty slot past the last quantity is
    // refused as well.
    return index >= 0 && index < NbreGrandeurs;
}

// The count doubles as the next free position, so a list must be passed with its own counter.
void Ajoute(TtableauIndex& liste, int& nbre, int index)
{
    liste[nbre] = static_cast<TcodeGrandeur>(index);
    ++nbre;
}

// The tree d(y)/d(x) of a derivative quantity, with its text and unit.
void DevientDerivee(Tgrandeur* d, Tgrandeur* y, Tgrandeur* x)
{
    // This kind and the Derivee node set below are what EstDeriveeDe tests, so that a later
    // IndexDerivee finds this quantity again instead of adding another.
    d->fonct->genreC = g_derivee;
    try {
        d->AdUnite('-', *y, *x);
        if (uniteSIActive && d->Correct) {
            // With SI units active the column holds coherent units, as a derivative compiled
            // from the expressions does: so does its unit, or every value read through it would
            // carry the powers of ten of the units typed a second time.
            const bool adaptable = d->Adaptable;
            d->puissance = 0;
            d->coeffSI = 1;
            d->UniteImposee = false;
            d->UniteDonnee = false;
            d->AffecteNomUnite(d->NomAff(0));
            d->Adaptable = adaptable;
            // Set again after AffecteNomUnite, so that whatever naming the unit left in these two
            // fields, the column ends with power 0 and factor 1.
            d->puissance = 0;
            d->coeffSI = 1;
        }
    } catch (const EUniteError&) {
        // Units that do not combine mark the unit as incorrect and nothing more: the text and the
        // tree below are still set, so the derivative can be computed.
        d->Correct = false;
    }
    // With y named x and x named t the text is "d(x)/d(t)".
    d->fonct->expression = "d(" + y->nom + ")/d(" + x->nom + ")";
    d->fonct->calcul = NouvelleFonctionGlb(Derivee, nullptr, nullptr, nullptr, x, y);
}

// Compares the addresses of the two quantities, not their names, so the match holds whatever the
// derivative itself is called.
bool EstDeriveeDe(const Tgrandeur* g, const Tgrandeur* y, const Tgrandeur* x)
{
    const Telement* p = g->fonct->calcul.get();
    return g->fonct->genreC == g_derivee && p && p->TypeElement == FonctionGlb && p->CodeFglb == Derivee &&
           p->vary == y && p->varx == x;
}

// A finite-difference formula typed by the user: of x[i+1], x[i], x[i-1], exactly two first
// appear after the first "/", and of y[i+1], y[i], y[i-1], exactly two before it.
bool EstDifferenceFinie(const QString& expression, const QString& nomY, const QString& nomX)
{
    // For y = x and x = t, "(x[i+1]-x[i-1])/(t[i+1]-t[i-1])" has its slash at 15; x terms are
    // found at 1 and 8, t terms at 17 and 24, which gives 2 and 2 and a match.
    const qsizetype barre = expression.indexOf('/');
    if (barre < 0)
        return false;
    int apres = 0, avant = 0;
    for (const char* suffixe : {"[i+1]", "[i]", "[i-1]"}) {
        const qsizetype px = expression.indexOf(nomX + suffixe);
        if (px > barre)
            ++apres;
        const qsizetype py = expression.indexOf(nomY + suffixe);
        // indexOf gives -1 for an absent term, which would pass as "before the slash" without the
        // first test. The test on px needs no such guard, since barre is at least 0 there.
        if (py >= 0 && py < barre)
            ++avant;
    }
    return apres == 2 && avant == 2;
}

} // namespace

// Linear search in which the first match wins. User quantities come before the reserved slots, so
// one that bears a reserved name hides it. Parameters are not searched here; IndexNom adds them.
TcodeGrandeur IndexGrandeur(const QString& nom)
{
    // Without this test an empty name would match a quantity whose own name is still blank.
    if (nom.isEmpty())
        return grandeurInconnue;
    for (int i = 0; i < NbreGrandeurs; ++i)
        if (tabGrandeurs[i]->nom == nom)
            return static_cast<TcodeGrandeur>(i);
    for (TcodeGrandeur slot : {cNpoints, cDeltaT, cIndiceLigne}) {
        const Tgrandeur* g = tabGrandeurs[slot];
        if (g && g->nom == nom)
            return slot;
    }
    return grandeurInconnue;
}

// Quantities win over parameters, and global parameters over normal ones. A parameter is returned
// as a code made by CodeGrandeurDeParam, so the result need not be below NbreGrandeurs.
TcodeGrandeur IndexNom(const QString& nom)
{
    const TcodeGrandeur index = IndexGrandeur(nom);
    if (index != grandeurInconnue || nom.isEmpty())
        return index;
    // Parameters are numbered from 1, and the walk stops at the count in use: the slots beyond it
    // stay allocated but must not be found.
    for (TgenreGrandeur genre : {ParamGlb, ParamNormal})
        for (int k = 1; k <= NbreParametres[genre]; ++k)
            if (tabParametres[genre][k]->nom == nom)
                return CodeGrandeurDeParam(genre, static_cast<TCodeParam>(k));
    return grandeurInconnue;
}

// Takes ownership on success alone: with a null pointer or a full table nothing is moved and the
// caller still holds g. After a success the caller must go through the returned index or a raw
// pointer taken beforehand.
TcodeGrandeur AjouteGrandeur(std::unique_ptr<Tgrandeur>& g)
{
    if (!g || NbreGrandeurs >= NbreMaxGrandeurs)
        return grandeurInconnue;
    const int index = NbreGrandeurs;
    Tgrandeur* vue = g.get();
    tabGrandeurs.place(index, std::move(g));
    // Pages hold data for variables and constants. Their place must exist on the pages before the
    // current page is bound just below.
    if (vue->genreG == Variable || vue->genreG == Constante)
        for (int p = 1; p <= NbrePages; ++p)
            if (ValidePage(p))
                tabPages[p]->AjouteGrandeurP(index);
    // A variable points into the page's column and sees later changes to it, whereas a constant
    // receives a copy of its value and uncertainty.
    if (ValidePage(pageCourante)) {
        Tpage& page = *tabPages[pageCourante];
        if (vue->genreG == Variable) {
            vue->valeur = &page.ValeurVar[index];
            vue->ValIncert = &page.IncertVar[index];
        } else if (vue->genreG == Constante) {
            vue->valeurCourante = page.ValeurConst[index];
            vue->IncertCourante = page.IncertConst[index];
        }
    }
    // Raised before the lists are rebuilt, because MajListesGrandeurs walks up to this count and
    // would miss the new quantity.
    ++NbreGrandeurs;
    MajListesGrandeurs();
    return static_cast<TcodeGrandeur>(index);
}

// Can be repeated without adding a duplicate: a quantity of the same name and genre is returned as
// it is, however it gets its values. The same name under another genre does not count as a match,
// and a full table gives grandeurInconnue.
TcodeGrandeur AjouteGrandeurExp(const QString& nom, TgenreGrandeur genre)
{
    for (int i = 0; i < NbreGrandeurs; ++i)
        if (tabGrandeurs[i]->nom == nom && tabGrandeurs[i]->genreG == genre)
            return static_cast<TcodeGrandeur>(i);
    auto g = std::make_unique<Tgrandeur>();
    g->init(nom, QString(), QString(), genre);
    g->fonct->genreC = g_experimentale;
    return AjouteGrandeur(g);
}

// Takes a quantity out of the table but keeps it in a ring, without an undo record, unlike
// SupprimeGrandeur. The values saved on the pages and the quantity itself share the slot
// posRetiree, so that position may advance only after both are stored.
void RetireGrandeur(TcodeGrandeur index)
{
    if (!IndexUtilisateur(index))
        return;
    const Tgrandeur* g = tabGrandeurs[index];
    const TgenreCalcul genreC = g->fonct->genreC;
    if (g->genreG == Variable) {
        for (int p = 1; p <= NbrePages; ++p) {
            if (!ValidePage(p))
                continue;
            // Must come before LibereGrandeurP, which gives up the column being saved.
            if (genreC == g_PythonVar)
                tabPages[p]->SauveVarP(index, posRetiree);
            tabPages[p]->LibereGrandeurP(index);
        }
    } else if (g->genreG == Constante && genreC == g_PythonConst) {
        for (int p = 1; p <= NbrePages; ++p)
            if (ValidePage(p))
                tabPages[p]->OldValeurConst[posRetiree] = tabPages[p]->ValeurConst[index];
    }
    grandeursRetirees[posRetiree] = tabGrandeurs.retire(index);
    // The ring wraps round, so the newest removal replaces the oldest: with a size of 4 the
    // positions would run 0, 1, 2, 3, 0.
    posRetiree = (posRetiree + 1) % tailleRingRetirees;
    // Closes the gap while NbreGrandeurs still has its old value. Removing index 2 out of 5 covers
    // 2..4: the former 3 becomes 2 and the former 4 becomes 3, so an index kept from before is
    // stale above the removed one.
    tabGrandeurs.decale(index, NbreGrandeurs - 1);
    --NbreGrandeurs;
    MajListesGrandeurs();
}

void SupprimeGrandeur(TcodeGrandeur index)
{
    if (!IndexUtilisateur(index))
        return;
    const Tgrandeur* g = tabGrandeurs[index];
    const bool variabOuConst = g->genreG == Variable || g->genreG == Constante;
    // Stays null for a calculated quantity, which is then deleted without an entry on the undo
    // stack. Measured and text quantities get a record whose code also tells a variable from a
    // constant.
    std::unique_ptr<Tsauvegarde> record;
    if (variabOuConst && g->fonct->genreC == g_experimentale) {
        record = std::make_unique<Tsauvegarde>();
        record->undo = g->genreG == Variable ? UsupprVariab : UsupprConst;
    } else if (variabOuConst && g->fonct->genreC == g_texte) {
        record = std::make_unique<Tsauvegarde>();
        record->undo = g->genreG == Variable ? UsupprVariabTexte : UsupprConstTexte;
    }
    // The pages go first, while the quantity is still in the table, and each receives the same
    // record, or null when there is none.
    for (int p = 1; p <= NbrePages; ++p)
        if (ValidePage(p))
            tabPages[p]->SupprimeGrandeurP(index, record.get());
    std::unique_ptr<Tgrandeur> supprimee = tabGrandeurs.retire(index);
    if (record) {
        // The record becomes the owner of the quantity. Without a record it is destroyed when this
        // function returns, and pointers to it dangle from then on.
        record->GrandeurSauvee = std::move(supprimee);
        pileSauvegarde.Push(std::move(record));
    }
    tabGrandeurs.decale(index, NbreGrandeurs - 1);
    --NbreGrandeurs;
    MajListesGrandeurs();
}

// Equal or out-of-range indexes leave everything as it is. Models and the sort index are not
// adjusted here: a caller that needs them to follow does so itself, as PlaceAvantCalculees does.
void EchangeGrandeurs(TcodeGrandeur indexOrig, TcodeGrandeur IndexDest)
{
    if (indexOrig == IndexDest || !IndexUtilisateur(indexOrig) || !IndexUtilisateur(IndexDest))
        return;
    const bool globale = tabGrandeurs[indexOrig]->genreG == ConstanteGlb;
    tabGrandeurs.echange(indexOrig, IndexDest);
    if (!globale)
        for (int p = 1; p <= NbrePages; ++p)
            if (ValidePage(p))
                tabPages[p]->TransfereVariabP(indexOrig, IndexDest);
    // The lists hold indexes by kind, and the two places may now hold quantities of different
    // kinds.
    MajListesGrandeurs();
}

// Decides on how the quantity gets its values, not on its genre: a measured constant and a text
// variable both pass.
bool GardeeParCompilation(const Tgrandeur& g)
{
    const TgenreCalcul genreC = g.fonct->genreC;
    return genreC == g_experimentale || genreC == g_texte;
}

// Moves a kept quantity down past those it should precede and returns its new index. With t, x and
// a calculated v at 0, 1, 2 and a measured m added at 3, the walk stops at x and m ends at 2, v at
// 3.
TcodeGrandeur PlaceAvantCalculees(TcodeGrandeur index)
{
    if (!IndexUtilisateur(index) || !GardeeParCompilation(*tabGrandeurs[index]))
        return index;
    // A read makes the variables first, then the numeric constants, then the text ones; the
    // compilation then makes the calculated quantities after those that outlive it.
    const Tgrandeur& g = *tabGrandeurs[index];
    const bool variable = g.genreG == Variable;
    const bool nombre = g.genreG == Constante && g.fonct->genreC != g_texte;
    // True when avant must stay ahead of the moved quantity. A variable stays behind variables
    // alone, a numeric constant may also pass text constants, and anything else stays behind all
    // kept quantities.
    const auto suivie = [variable, nombre](const Tgrandeur& avant) {
        if (!GardeeParCompilation(avant))
            return false;
        if (variable)
            return avant.genreG == Variable;
        return !nombre || avant.genreG != Constante || avant.fonct->genreC != g_texte;
    };
    int place = index;
    // Stops at the nearest quantity to stay behind; if there is none, place reaches 0.
    for (; place > 0; --place)
        if (suivie(*tabGrandeurs[place - 1]))
            break;
    if (place == index)
        return index;
    // Neighbour swaps from the top down keep the relative order of the quantities passed. One
    // direct swap of the two ends would throw the one at place to the far end.
    for (int i = index; i > place; --i)
        EchangeGrandeurs(static_cast<TcodeGrandeur>(i - 1), static_cast<TcodeGrandeur>(i));
    // The models and the sort name their quantities by index: those passed moved one place on.
    const auto suit = [place, index](TcodeGrandeur& code) {
        if (code == index)
            code = static_cast<TcodeGrandeur>(place);
        else if (code >= place && code < index)
            code = static_cast<TcodeGrandeur>(code + 1);
    };
    // Walks the full capacity of the four tables and skips the empty slots, so a model stored
    // beyond the count in use is renumbered too.
    for (TtabModeles* table : {&tabModeles, &tabModelesDefinis, &tabModelesGlb, &tabModelesGlbDefinis})
        for (int k = 1; k <= NbreMaxModeles; ++k)
            if (Tmodele* m = (*table)[k].get()) {
                suit(m->indexX);
                suit(m->indexY);
                suit(m->indexYp);
            }
    suit(indexTri);
    // The columns were swapped under the quantities that read the current page.
    if (ValidePage(pageCourante))
        tabPages[pageCourante]->AffecteVariableP(false);
    return static_cast<TcodeGrandeur>(place);
}

TcodeGrandeur AjouteGrandeurExpPlacee(const QString& nom, TgenreGrandeur genre)
{
    const int avant = NbreGrandeurs;
    const TcodeGrandeur index = AjouteGrandeurExp(nom, genre);
    // A larger count shows that the quantity is new. One that already existed keeps its place,
    // since moving it would renumber others for nothing.
    return index != grandeurInconnue && NbreGrandeurs > avant ? PlaceAvantCalculees(index) : index;
}

// Swaps what the pages store for two parameters. The entries of tabParametres are not touched, so
// their names and units are the caller's concern.
void EchangeParametres(TgenreGrandeur genre, TCodeParam a, TCodeParam b)
{
    if (genre == ParamGlb || a == b || genre < ParamNormal || genre > ParamDiff2 || a < 1 ||
        a > NbreMaxParam || b < 1 || b > NbreMaxParam)
        return;
    for (int p = 1; p <= NbrePages; ++p) {
        if (!ValidePage(p))
            continue;
        Tpage& page = *tabPages[p];
        std::swap(page.ValeurParam[genre][a], page.ValeurParam[genre][b]);
        if (genre != ParamNormal)
            continue;
        // What a fit left each parameter goes with its value: a page not shown keeps the results
        // of its own fit under the names they belong to.
        std::swap(page.incertParam[a], page.incertParam[b]);
        std::swap(page.incert95Param[a], page.incert95Param[b]);
        std::swap(page.nomParam[a], page.nomParam[b]);
        // The rows are swapped first, then the columns, so that both indexes follow the
        // parameters. With a = 1 and b = 2, the variance at [1][1] goes to [2][1] and then to
        // [2][2].
        std::swap(page.CovarianceParam[a], page.CovarianceParam[b]);
        for (int i = 1; i <= NbreMaxParam; ++i)
            std::swap(page.CovarianceParam[i][a], page.CovarianceParam[i][b]);
    }
}

// Rebuilds the lists from nothing, in increasing index order. It has to run after a change to the
// table, to the count or to a kind that has its own list, or the row loaders would walk stale
// indexes.
void MajListesGrandeurs()
{
    // Positions past a list's count read as grandeurInconnue rather than as a leftover index.
    for (TtableauIndex* liste :
         {&indexVariab, &indexVariabExp, &indexVariabTexte, &indexVariabPython, &indexVariabFiltre,
          &indexConst, &indexConstExp, &indexConstTexte, &indexConstPython, &indexConstGlb})
        liste->fill(grandeurInconnue);
    NbreVariab = NbreVariabExp = NbreVariabTexte = NbreVariabPython = NbreVariabFiltre = 0;
    NbreConst = NbreConstExp = NbreConstTexte = NbreConstPython = NbreConstGlb = 0;
    for (int i = 0; i < NbreGrandeurs; ++i) {
        const Tgrandeur* g = tabGrandeurs[i];
        const TgenreCalcul genreC = g->fonct->genreC;
        switch (g->genreG) {
        case Variable:
            // A variable goes into the general list and into at most one list by kind; a
            // derivative, for example, is in the general list alone.
            Ajoute(indexVariab, NbreVariab, i);
            if (genreC == g_experimentale)
                Ajoute(indexVariabExp, NbreVariabExp, i);
            else if (genreC == g_texte)
                Ajoute(indexVariabTexte, NbreVariabTexte, i);
            else if (genreC == g_PythonVar)
                Ajoute(indexVariabPython, NbreVariabPython, i);
            else if (genreC == g_definitionFiltre)
                Ajoute(indexVariabFiltre, NbreVariabFiltre, i);
            break;
        case Constante:
            Ajoute(indexConst, NbreConst, i);
            if (genreC == g_experimentale)
                Ajoute(indexConstExp, NbreConstExp, i);
            else if (genreC == g_texte)
                Ajoute(indexConstTexte, NbreConstTexte, i);
            else if (genreC == g_PythonConst)
                Ajoute(indexConstPython, NbreConstPython, i);
            break;
        case ConstanteGlb:
            Ajoute(indexConstGlb, NbreConstGlb, i);
            break;
        default:
            break;
        }
    }
    // Placed just after the last measured constant and not counted: a loop up to NbreConstExp does
    // not meet it, one that goes a step further does. It must follow the loop above, which fixes
    // the position.
    indexConstExp[NbreConstExp] = cNpoints;
}

// Empties the parameters without freeing them, so pointers to them stay valid. The whole capacity
// is cleared, not just the slots in use.
void RazParametres()
{
    for (TgenreGrandeur genre : {ParamGlb, ParamNormal}) {
        NbreParametres[genre] = 0;
        for (int k = 1; k <= NbreMaxParam; ++k)
            if (Tgrandeur* p = tabParametres[genre][k]) {
                // The units came from the document's models: the next document's give their own.
                p->nom.clear();
                p->AffecteNomUnite(QString());
                // So does the value: a global parameter of the next document would otherwise
                // start its fit from this one's.
                p->valeurCourante = std::numeric_limits<double>::quiet_NaN();
            }
    }
}

// Looks for an existing derivative in order of certainty: the exact tree, then a finite-difference
// formula typed by the user, then the name y'. A new one is added only when all three fail and
// cree is set.
TcodeGrandeur IndexDerivee(Tgrandeur* y, Tgrandeur* x, bool calcule, bool cree)
{
    if (!y || !x)
        return grandeurInconnue;
    for (int i = 0; i < NbreGrandeurs; ++i)
        if (EstDeriveeDe(tabGrandeurs[i], y, x))
            return static_cast<TcodeGrandeur>(i);
    for (int i = 0; i < NbreGrandeurs; ++i) {
        const Tfonction& f = *tabGrandeurs[i]->fonct;
        if (f.genreC == g_fonction && EstDifferenceFinie(f.expression, y->nom, x->nom))
            return static_cast<TcodeGrandeur>(i);
    }
    const QString nomDerivee = y->nom + "'";
    const TcodeGrandeur declaree = IndexGrandeur(nomDerivee);
    if (declaree != grandeurInconnue) {
        Tgrandeur* d = tabGrandeurs[declaree];
        // A variable merely declared in advance becomes the derivative here; any other quantity of
        // that name is returned unchanged. Neither kind involved has a list of its own, so the
        // lists need no rebuild.
        if (d->genreG == Variable && d->fonct->genreC == g_forward)
            DevientDerivee(d, y, x);
        return declaree;
    }
    if (!cree)
        return grandeurInconnue;
    auto nouvelle = std::make_unique<Tgrandeur>();
    nouvelle->init(nomDerivee, QString(), QString(), Variable);
    // Set before the addition, because AjouteGrandeur sorts the quantity into the lists by its
    // kind.
    nouvelle->fonct->genreC = g_derivee;
    // Taken now because AjouteGrandeur empties the owning pointer.
    Tgrandeur* d = nouvelle.get();
    const TcodeGrandeur index = AjouteGrandeur(nouvelle);
    if (index == grandeurInconnue)
        return grandeurInconnue;
    DevientDerivee(d, y, x);
    for (int p = 1; p <= NbrePages; ++p) {
        if (!ValidePage(p))
            continue;
        // Without calcule the column is left for later and the page is marked as modified instead.
        if (calcule)
            tabPages[p]->calcColonneP(index, false);
        else
            tabPages[p]->ModifiedP = true;
    }
    if (ValidePage(pageCourante))
        tabPages[pageCourante]->AffecteVariableP(false);
    return index;
}

// A quantity marked as the speed of this position wins; otherwise the derivative with respect to
// quantity 0 is looked up. With cree false nothing is added to the table, though a variable
// declared in advance may still be turned into that derivative.
TcodeGrandeur IndexVitesse(const QString& nomPosition)
{
    for (int i = 1; i < NbreGrandeurs; ++i) {
        const Tgrandeur* g = tabGrandeurs[i];
        if (g->GenreMecanique == gm_vitesse && g->nomVarPosition == nomPosition)
            return static_cast<TcodeGrandeur>(i);
    }
    return IndexDerivee(tabGrandeurs[IndexGrandeur(nomPosition)], tabGrandeurs[0], false, false);
}

TcodeGrandeur IndexAcceleration(const QString& nomPosition)
{
    for (int i = 1; i < NbreGrandeurs; ++i) {
        const Tgrandeur* g = tabGrandeurs[i];
        if (g->GenreMecanique == gm_acceleration && g->nomVarPosition == nomPosition)
            return static_cast<TcodeGrandeur>(i);
    }
    // The acceleration is sought as the derivative of the speed, so it is found this way only if
    // the speed exists. From x, the names tried are x' and then x''.
    const TcodeGrandeur vitesse =
        IndexDerivee(tabGrandeurs[IndexGrandeur(nomPosition)], tabGrandeurs[0], false, false);
    if (vitesse == grandeurInconnue)
        return grandeurInconnue;
    return IndexDerivee(tabGrandeurs[vitesse], tabGrandeurs[0], false, false);
}

// For x, "x[0]" is tried before "x0". The search goes through IndexNom, so a parameter can serve
// as the initial value.
TcodeGrandeur IndexValeurInitiale(const Tgrandeur* g)
{
    const TcodeGrandeur index = IndexNom(g->nom + "[0]");
    if (index != grandeurInconnue)
        return index;
    return IndexNom(g->nom + "0");
}

// Finds the initial value of this quantity or creates it, as a normal parameter or as a measured
// constant. A quantity marked as initial wins over one found by name. g0 stays null when the
// result is grandeurInconnue.
TcodeGrandeur Tgrandeur::ChercheValeurInitiale(Tgrandeur*& g0, bool isParam)
{
    g0 = nullptr;
    for (int i = 1; i < NbreGrandeurs; ++i) {
        Tgrandeur* g = tabGrandeurs[i];
        if (g->GenreMecanique == gm_initial && g->nomVarPosition == nom) {
            g0 = g;
            return static_cast<TcodeGrandeur>(i);
        }
    }
    TcodeGrandeur index = IndexValeurInitiale(this);
    if (index == grandeurInconnue) {
        const QString nomInitial = nom + "0";
        if (isParam) {
            // Tested before the count is raised, so the exception leaves the parameters as they
            // were.
            if (NbreParametres[ParamNormal] >= NbreMaxParam)
                throw ECompile("Too many parameters");
            // The count is raised first, since parameters are numbered from 1: the new count is
            // the number of the new one.
            const int k = ++NbreParametres[ParamNormal];
            index = CodeGrandeurDeParam(ParamNormal, static_cast<TCodeParam>(k));
            tabParametres[ParamNormal][k]->nom = nomInitial;
        } else {
            index = AjouteGrandeurExp(nomInitial, Constante);
            if (index == grandeurInconnue)
                return grandeurInconnue;
        }
        // The index may be a parameter code here, so it must not be checked against NbreGrandeurs.
        Tgrandeur* cree = tabGrandeurs[index];
        cree->RecopieUnite(*this);
        cree->UniteDonnee = false;
    }
    g0 = tabGrandeurs[index];
    return index;
}
