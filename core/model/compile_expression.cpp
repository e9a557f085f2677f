// Compiling one expression, one calculated quantity, the uncertainty expressions of a quantity,
// and checking a proposed name.
#include "model/compile_expression.h"

#include "model/compile_arbre.h"
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_parseur.h"
#include "util/erreurs.h"
#include "util/tavutil_texte.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Not owned. While it is null, ValeurInitialeAjustee answers false, so a fitted equation starts
// from the data of y.
TinterfaceGrapheVariab* interfaceGraphe = nullptr;

bool ValeurInitialeAjustee()
{
    return interfaceGraphe && interfaceGraphe->AjusteOrigine();
}

// The quantity a differential equation of y starts from, whose slot joins the function's
// dependencies. A fitted equation whose initial value is not fitted starts from the data of y
// itself.
Tgrandeur* ValeurInitiale(Tfonction& f, Tgrandeur* y, bool Ajuste)
{
    if (!y)
        return nullptr;
    if (Ajuste && !ValeurInitialeAjustee()) {
        // y is returned even when it has no slot; only the dependency is skipped.
        if (y->indexG != grandeurInconnue)
            f.depend.set(y->indexG);
        return y;
    }
    Tgrandeur* g0 = nullptr;
    // compileF calls this inside its try, so the throw below ends as an ordinary compile failure.
    const TcodeGrandeur index = y->ChercheValeurInitiale(g0, Ajuste);
    // An equation without its initial value could not be solved: a full table is an error.
    if (index == grandeurInconnue || !g0)
        throw ECompile(QStringLiteral("Too many quantities"));
    f.depend.set(index);
    return g0;
}

// The derivative of y with respect to quantity 0, created when missing.
Tgrandeur* DeriveeCreee(Tgrandeur* y, bool Ajuste)
{
    if (!y)
        return nullptr;
    return tabGrandeurs[IndexDerivee(y, tabGrandeurs[0], Ajuste, true)];
}

// The unit written after the first "_" of an expression; a "'" or a ";" after it starts a
// comment.
QString TexteUnite(const QString& expression)
{
    // For "a*t_m/s'speed;x" this keeps "m/s'speed;x", and the cut at the apostrophe leaves "m/s".
    // Without any "_" the whole text would come back, which is why AffecteUnite tests for one
    // first.
    QString texte = expression.mid(expression.indexOf(u'_') + 1);
    const qsizetype apostrophe = texte.indexOf(u'\'');
    if (apostrophe >= 0)
        texte.truncate(apostrophe);
    const qsizetype pointVirgule = texte.indexOf(u';');
    if (pointVirgule >= 0)
        texte.truncate(pointVirgule);
    return texte;
}

// Gives g the unit written in its expression. For a differential equation the unit is passed on to
// the derivatives that exist already; none is created here, and a missing one ends the chain.
// Without a written unit the derivatives are left alone.
void AffecteUnite(Tgrandeur& g)
{
    const Tfonction& f = *g.fonct;
    if (!f.expression.contains(u'_')) {
        g.UniteDonnee = false;
        return;
    }
    g.AffecteNomUnite(TexteUnite(f.expression));
    if (f.genreC != g_diff1 && f.genreC != g_diff2)
        return;
    Tgrandeur* temps = tabGrandeurs[0];
    Tgrandeur* vitesse = tabGrandeurs[IndexDerivee(&g, temps, false, false)];
    if (!vitesse)
        return;
    // The first derivative must have its unit before the second, whose unit is built from it.
    vitesse->AdUnite('-', g, *temps);
    if (f.genreC != g_diff2)
        return;
    if (Tgrandeur* acceleration = tabGrandeurs[IndexDerivee(vitesse, temps, false, false)])
        acceleration->AdUnite('-', *vitesse, *temps);
}

// A quantity of the same name removed since the memo compilation began gives back the
// settings the user gave it.
void RecupereReglages(Tgrandeur& g)
{
    // A nameless quantity would otherwise match any nameless one in the ring.
    if (g.nom.isEmpty())
        return;
    // Walks the ring from its first entry up to, but not including, posRetiree; after position
    // tailleRingRetirees - 1 comes 0. Equal bounds mean nothing was removed, and the first entry
    // with the same name wins.
    for (int pos = posRetireeDebut; pos != posRetiree; pos = (pos + 1) % tailleRingRetirees) {
        const Tgrandeur* r = grandeursRetirees[pos].get();
        if (!r || r->nom != g.nom)
            continue;
        g.IncertCalcA->expression = r->IncertCalcA->expression;
        g.IncertCalcB->expression = r->IncertCalcB->expression;
        // A typed uncertainty is carried over only when no expression exists to compute it.
        if (r->IncertCalcA->expression.isEmpty())
            g.IncertCourante = r->IncertCourante;
        g.GenreMecanique = r->GenreMecanique;
        g.isCurseur = r->isCurseur;
        g.optionCurseur = r->optionCurseur;
        g.optionCurseurF = r->optionCurseurF;
        g.nomVarPosition = r->nomVarPosition;
        g.UniteGrapheImposee = r->UniteGrapheImposee;
        g.UniteGraphe = r->UniteGraphe;
        g.FormatU = r->FormatU;
        g.PrecisionU = r->PrecisionU;
        // A unit written in the new text wins over the old one, so AffecteUnite must have run
        // before this test.
        if (!g.UniteDonnee && g.fonct->genreC == g_experimentale)
            g.RecopieUnite(*r);
        // Holds a position in the ring, not a slot of tabGrandeurs.
        g.indexOld = static_cast<TcodeGrandeur>(pos);
        return;
    }
}

// Stores the reason and returns false, so a check can refuse a name in a single return statement.
bool Refuse(const char* message)
{
    texteErreurCompile = QString::fromUtf8(message);
    return false;
}

bool EstNomReserve(const QString& nom)
{
    // The comparison is case sensitive: "pi" and "Pi" are caught here, "PI" is not.
    return nom == u"j" || nom == u"\u03C0" || nom == u"\u03A0" || nom == u"pi" || nom == u"Pi";
}

bool EstNomFonction(const QString& nom)
{
    // The codes found are discarded; only whether the name is known matters.
    TCodeFonction code;
    TCodeFonctionGlb codeGlb;
    return ChercheFonction(nom, code) || ChercheFonctionGlb(nom, codeGlb, true);
}

bool NomDe(TcodeGrandeur slot, const QString& nom)
{
    const Tgrandeur* g = tabGrandeurs[slot];
    return g && g->nom == nom;
}

} // namespace

TinterfaceGrapheVariab* FixeInterfaceGrapheVariab(TinterfaceGrapheVariab* interface)
{
    TinterfaceGrapheVariab* avant = interfaceGraphe;
    interfaceGraphe = interface;
    return avant;
}

TinterfaceGrapheVariab* InterfaceGrapheVariab()
{
    return interfaceGraphe;
}

// An empty expression succeeds as a forward declaration with no tree. Any other text goes through
// the analyser, and a differential equation's tree is then wrapped in a node holding its initial
// values. The tree is stored in f.calcul only once the whole text has been read; a failure frees
// whatever tree f had.
bool compileF(Tfonction& f, int& posErreur, int& LongErreur, bool Ajuste, TgenreGrandeur GenreParam,
              int ordreEqua)
{
    f.bruitPresent = false;
    const bool equaDiff = ordreEqua == 1 || ordreEqua == 2;
    if (f.expression.isEmpty()) {
        // Declared but not defined yet: the derivatives an equation needs exist already.
        posErreur = 0;
        LongErreur = 1;
        LibereElement(f.calcul);
        f.depend.reset();
        f.genreC = g_forward;
        if (equaDiff) {
            // The second derivative is made from addrYp, so the first has to be set before it.
            f.addrYp = DeriveeCreee(f.addrY, Ajuste);
            if (ordreEqua == 2)
                f.addrYp2 = DeriveeCreee(f.addrYp, Ajuste);
            f.isSysteme = true;
        }
        texteErreurCompile.clear();
        return true;
    }
    TanalyseurExpression analyseur(f, Ajuste, GenreParam, ordreEqua);
    try {
        analyseur.Debut();
        Tgrandeur* initialY = nullptr;
        Tgrandeur* initialYp = nullptr;
        if (equaDiff) {
            // The initial values are looked up before the text is read, so their slots are already
            // in f.depend by then. An order 2 equation needs two: that of y and that of its first
            // derivative.
            initialY = ValeurInitiale(f, f.addrY, Ajuste);
            if (ordreEqua == 2)
                initialYp = ValeurInitiale(f, f.addrYp, Ajuste);
        }
        analyseur.LitExpression();
        Pelement arbre = analyseur.Resultat();
        if (ordreEqua == 1)
            arbre = NouvelleFonctionGlb(EquaDiff1, std::move(arbre), nullptr, nullptr, initialY, nullptr);
        else if (ordreEqua == 2)
            arbre = NouvelleFonctionGlb(EquaDiff2, std::move(arbre), nullptr, nullptr, initialY, initialYp);
        f.calcul = std::move(arbre);
        posErreur = analyseur.posErreur();
        LongErreur = analyseur.longErreur();
    } catch (const ECompile& e) {
        analyseur.Abandon(e);
        // A tree left from an earlier text must not stay behind an expression that no longer
        // compiles.
        LibereElement(f.calcul);
        posErreur = analyseur.posErreur();
        LongErreur = analyseur.longErreur();
        return false;
    }
    // Parameters may have been created or renamed: their slots name them again.
    for (int k = 1; k <= NbreMaxParam; ++k) {
        CodeGrandeurDeParam(ParamGlb, static_cast<TCodeParam>(k));
        CodeGrandeurDeParam(ParamNormal, static_cast<TCodeParam>(k));
    }
    return true;
}

// Compiles first and finishes g only on success: a failure returns before its kind, unit or
// recovered settings are touched, with g.Correct false.
bool CompileG(Tgrandeur& g, int& posErreur, int& LongErreur, int ordreEqua)
{
    Tfonction& f = *g.fonct;
    // A calculated quantity may use any quantity of the document, also one defined further down
    // the memo.
    f.depend.reset();
    for (int i = 0; i < NbreGrandeurs; ++i)
        f.depend.set(i);
    f.depend.set(cIndicePage);
    // Cleared on each compilation; RecupereReglages sets it again when it finds g among the
    // removed quantities.
    g.indexOld = 0;
    f.addrY = &g;
    g.Correct = compileF(f, posErreur, LongErreur, false, ParamNormal, ordreEqua);
    if (!g.Correct)
        return false;
    f.genreFonction(g.genreG);
    // The evaluator raises the tree error on such a node when varx is null. An empty expression
    // has no tree, hence the test on f.calcul.
    if ((f.genreC == g_PythonVar || f.genreC == g_PythonConst) && f.calcul)
        f.calcul->varx = &g;
    if (f.genreC == g_euler) {
        // For a quantity u, the starting term is the quantity named "u[0]"; when its slot is
        // filled it becomes a dependency too.
        const TcodeGrandeur initial = IndexNom(g.nom + "[0]");
        g.varInit = tabGrandeurs[initial];
        if (g.varInit)
            f.depend.set(initial);
    }
    // The unit comes before the settings, because recovery copies an old unit only when none was
    // given here.
    AffecteUnite(g);
    RecupereReglages(g);
    return true;
}

bool CompileIncertitude(Tgrandeur& g)
{
    TsetGrandeur permis;
    // An uncertainty may name the quantities up to one slot past its own, plus the constants
    // wherever they sit. For g in slot 4, slots 0 to 5 are allowed.
    const int propre = IndexGrandeur(g.nom);
    for (int i = 0; i <= propre + 1; ++i)
        permis.set(static_cast<std::size_t>(i));
    for (int k = 0; k < NbreConst; ++k)
        permis.set(indexConst[k]);
    // An empty expression counts as success and leaves no tree. With permise false, a non-empty
    // one is not compiled: its tree is freed and the result is false.
    auto compile = [&](Tfonction& f, bool permise) {
        f.addrY = &g;
        if (f.expression.isEmpty() || !permise) {
            // A tree left from an earlier text could name quantities that are gone.
            LibereElement(f.calcul);
            return f.expression.isEmpty();
        }
        // Each expression starts from its own copy, since compiling one changes f.depend.
        f.depend = permis;
        int posErreur = 0;
        int LongErreur = 0;
        return compileF(f, posErreur, LongErreur, false, ParamNormal, 0);
    };
    const bool okA = compile(*g.IncertCalcA, true);
    // The second expression waits for the first to compile, so the message of a failed first one
    // stays in texteErreurCompile.
    const bool okB = compile(*g.IncertCalcB, okA);
    return okA && okB;
}

// Runs the checks in order and stops at the first refusal, so texteErreurCompile holds a single
// reason. A name that passes leaves the earlier text there untouched.
bool VerifNom(const QString& nom, TcodeGrandeur indexExclu)
{
    // The index of an initial value does not count as part of the name: "u[0]" has length 1 here,
    // so its brackets escape both the length limit and the character check at the end.
    qsizetype longueur = nom.size();
    if (longueur > 3 && (nom.endsWith(u"[0]") || nom.endsWith(u"[1]") || nom.endsWith(u"[2]")))
        longueur -= 3;
    if (longueur > longueurMaxNom)
        return Refuse("Identifier too long");
    // Has to precede the test of the first letter, which reads position 0.
    if (nom.isEmpty())
        return Refuse("Empty name");
    if (!IsLettre(nom.at(0)))
        return Refuse("A name must begin with a letter");
    if (EstNomReserve(nom))
        return Refuse("Prohibited name (j^2=-1 pi=3.1416)");
    if (EstNomFonction(nom))
        return Refuse("Prohibited name (function name: Im Re Arg Min Max...)");
    const TcodeGrandeur index = IndexNom(nom);
    // A name that is only declared (g_forward) is still free, so that the memo can define it
    // later. The slot indexExclu is skipped, which lets a quantity keep its own name.
    const bool existe = index < NbreMaxGrandeurs && index != indexExclu && tabGrandeurs[index] &&
                        tabGrandeurs[index]->fonct->genreC != g_forward;
    // The name in slot cDeltaT is taken only in simulation mode, the one in cIndicePage in every
    // mode.
    if (existe || (modeAcquisition == acqSimulation && NomDe(cDeltaT, nom)) || NomDe(cIndicePage, nom))
        return Refuse("Prohibited name (already exists)");
    // Starts at 1 because the first character has already passed the stricter letter test.
    for (qsizetype i = 1; i < longueur; ++i)
        if (!IsCaractereNom(nom.at(i)))
            return Refuse("Invalid character in a name");
    return true;
}

// Averages the absolute values of the first quantity in table order that shares the unit of g and
// has a finite value: -2, 4 and infinity give (2+4)/2 = 3. Variables are read on the current page
// alone, constants on every page.
double OrdreDeGrandeur(const Tgrandeur& g)
{
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    // A magnitude is read from the values that are numbers: a row divided by zero (v = y/t where
    // t starts at 0) would make it infinite, and a fit started from it fails at once.
    double somme = 0;
    int n = 0;
    const auto ajoute = [&](double x) {
        if (std::isfinite(x)) {
            somme += std::fabs(x);
            ++n;
        }
    };
    for (int i = 0; i < NbreGrandeurs; ++i) {
        const Tgrandeur* q = tabGrandeurs[i];
        if (!q->UniteEgale(g))
            continue;
        // Restarted for each candidate, so values of two quantities never mix.
        somme = 0;
        n = 0;
        switch (q->genreG) {
        case Variable:
            if (pageCourante >= 1 && pageCourante <= NbrePages && tabPages[pageCourante]) {
                const Tpage& page = *tabPages[pageCourante];
                const TVecteur& colonne = page.ValeurVar[i];
                // The column may hold fewer values than the page has rows, so the shorter length
                // bounds the loop.
                const int lignes = std::min(page.nmes(), static_cast<int>(colonne.size()));
                for (int r = 0; r < lignes; ++r)
                    ajoute(colonne[r]);
            }
            break;
        case Constante:
            for (int p = 1; p <= NbrePages; ++p)
                if (tabPages[p])
                    ajoute(tabPages[p]->ValeurConst[i]);
            break;
        case ConstanteGlb:
            ajoute(q->valeurCourante);
            break;
        default:
            break;
        }
        // NaN marks a candidate without a usable value, and the search moves on to the next
        // quantity.
        const double valeur = n > 0 ? somme / n : NaN;
        if (!std::isnan(valeur))
            return valeur;
    }
    return 1;
}
