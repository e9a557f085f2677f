// Evaluation of expression trees: the recursive walk, the operators, indexed and recurrence
// references, and the row loaders.
#include "model/compile_eval.h"

#include "model/compile_arbre.h"
#include "model/compile_document.h"
#include "model/compile_eval_interne.h"
#include "model/compile_glb.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "reglages/options_reglages.h"
#include "util/erreurs.h"
#include "util/maths_vecteur.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <type_traits>

using evaluation::NaN;

namespace evaluation {

bool ArrondiEntier(double x, int& n)
{
    // The comparison fails for NaN as well.
    if (!(std::fabs(x) <= 2147483647.0)) {
        n = 0;
        return false;
    }
    n = static_cast<int>(std::nearbyint(x));
    return true;
}

std::int64_t Arrondi64(double x)
{
    // 2^63 is exact as a double, while the largest 64-bit integer, 2^63 - 1, is not. Hence the
    // lower bound is included and the upper one excluded.
    constexpr double limite = 9223372036854775808.0; // 2^63
    const double r = std::nearbyint(x);
    // Written as a negation so that NaN is caught too. Casting such a value would be undefined
    // behaviour.
    if (!(r >= -limite && r < limite))
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(r);
}

// Reads back the row that AffecteLigne stored as a double. It gives -1 when the slot is empty or
// holds no usable number.
int LigneCourante()
{
    const Tgrandeur* i = tabGrandeurs[cIndiceLigne];
    int n = 0;
    if (i == nullptr || !ArrondiEntier(i->valeurCourante, n))
        return -1;
    return n;
}

// Always throws. EvalueElement turns the exception into NaN, whereas a direct call to
// ValeurElement lets it through.
void ErreurArbre()
{
    throw EMathError(QStringLiteral("Function not initialized"));
}

// Rethrowing is how the type behind an exception_ptr is reached, so e must not be null. The
// handlers are tried in order, which is why EErreur stands before the general ones.
QString MessageException(const std::exception_ptr& e)
{
    try {
        std::rethrow_exception(e);
    } catch (const EErreur& erreur) {
        return erreur.message();
    } catch (const std::exception& erreur) {
        return QString::fromUtf8(erreur.what());
    } catch (...) {
        return QString();
    }
}

// Puts the quantities back on row 0 when the scope ends, including when an exception leaves it.
RetourLigneZero::~RetourLigneZero()
{
    AffecteLigne(0);
}

} // namespace evaluation

namespace {

using evaluation::ArrondiEntier;
using evaluation::ErreurArbre;

double LitColonne(const TVecteur* colonne, int n)
{
    // The sign is tested before the cast, which would turn a negative row into a huge position.
    if (colonne == nullptr || n < 0 || static_cast<std::size_t>(n) >= colonne->size())
        return NaN;
    return (*colonne)[static_cast<std::size_t>(n)];
}

double LitColonne(const TcolonneDifferee* colonne, int n)
{
    return colonne == nullptr ? NaN : colonne->Lit(n);
}

// The power of the expression language: exact by repeated squaring for integral exponents,
// NaN for a negative base raised to a fractional power.
double Puissance(double x, double y)
{
    // Comes first, so that 0^0 is 1.
    if (y == 0)
        return 1;
    if (x == 0 && y > 0)
        return 0;
    // The bound keeps the exponent within int for the cast. This branch is also the one that gives
    // a negative base a real power, as in (-2)^3 = -8.
    if (y == std::trunc(y) && std::fabs(y) <= 2147483647.0)
        return PuissanceEntiere(x, static_cast<int>(y));
    if (x < 0)
        return NaN;
    return std::exp(y * std::log(x));
}

// The low 32 bits of the rounded value, as a signed integer.
std::int32_t Bits32(double x)
{
    // Going through the unsigned type keeps the value modulo 2^32: 4294967297 gives 1 and
    // 4294967295 gives -1. NaN and values beyond 64 bits arrive as -2^63, whose low bits are 0.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(evaluation::Arrondi64(x)));
}

// An operator over two valid operands.
[[gnu::noinline]] double Operation(char16_t op, double L, double R)
{
    // The four arithmetic operators also appear in ValeurOperateur, which handles them without
    // this call. OperationReelle comes straight here, so both places must agree.
    switch (op) {
    case u'+':
        return L + R;
    case u'-':
        return L - R;
    case u'*':
        return L * R;
    case u'/':
        return L / R;
    case u'^':
        return Puissance(L, R);
    case u'=':
        // False is -1 here but 0 for the order comparisons. Both fail the "> 0" test of the
        // conditional nodes, yet they differ when used as numbers.
        return L == R ? 1 : -1;
    case u'#':
        return RameneAngle(L - R);
    case u'@':
        // In degrees, 170 @ 20 is 190, which is brought back to -170.
        return RameneAngle(L + R);
    case u'&':
        return ArcTan2Angle(L, R);
    case u'<':
        return L < R ? 1 : 0;
    case u'>':
        return L > R ? 1 : 0;
    case u'\u2264':
        return L <= R ? 1 : 0;
    case u'\u2265':
        return L >= R ? 1 : 0;
    case u'A':
        return Bits32(L) & Bits32(R);
    case u'O':
        return Bits32(L) | Bits32(R);
    case u'X':
        return Bits32(L) ^ Bits32(R);
    case u'N':
        return ~(Bits32(L) & Bits32(R));
    case u'M': {
        // The remainder of the whole numbers nearest to the operands, with the sign of the
        // dividend. fmod is exact on doubles, so no operand is cut to a machine integer (a time
        // in milliseconds passes 2^32) and no quotient can overflow; + 0 turns -0 into 0.
        const double diviseur = std::nearbyint(R);
        // The test is on the rounded divisor, so 0.4 is refused just like 0. Otherwise 7.6 M 3 is
        // 8 modulo 3, that is 2, and -7 M 3 is -1.
        if (diviseur == 0)
            throw EMathError(QStringLiteral("Division by zero"));
        return std::fmod(std::nearbyint(L), diviseur) + 0.0;
    }
    default:
        return 0;
    }
}

[[gnu::noinline]] double ValeurPieceWise(Telement* p)
{
    // Follows the chain of else branches in a loop, so a long list of cases does not deepen the
    // recursion. The first test above 0 wins; a NaN test counts as false and passes to the next
    // case.
    while (p != nullptr && p->TypeElement == PieceWise) {
        // A node without a test is the final "otherwise" case.
        if (!p->PWtest)
            return ValeurElement(p->PWtestElse.get());
        if (ValeurElement(p->PWtest.get()) > 0)
            return ValeurElement(p->PWthen.get());
        p = p->PWtestElse.get();
    }
    // The chain ended on an ordinary expression, which is the default value. If it ended on null,
    // ValeurElement throws.
    return ValeurElement(p);
}

bool PageExiste(int e)
{
    return e >= 1 && e <= NbrePages && e <= NbreMaxPages && tabPages[static_cast<std::size_t>(e)];
}

// A row of a Variable, on the bound page or on another one.
double ValeurVariableIndicee(Telement* p, const Tgrandeur& q, int n)
{
    if (p->TypeElement == IncertIndicee)
        return LitColonne(q.ValIncert, n);
    // Without a page index the reference stays on the current page, which is read through the
    // columns bound to the quantity.
    int e = pageCourante;
    if (p->indexPage && !ArrondiEntier(ValeurElement(p->indexPage.get()), e))
        return NaN;
    if (e == pageCourante)
        return LitColonne(q.valeur, n);
    if (!PageExiste(e) || q.indexG >= NbreMaxGrandeurs)
        return NaN;
    const Tpage& page = *tabPages[static_cast<std::size_t>(e)];
    // The caller compared n with the row count of the current page; another page may have fewer
    // rows, so its own count is checked here.
    if (n >= page.nmes())
        return NaN;
    return LitColonne(&page.ValeurVar[q.indexG], n);
}

[[gnu::noinline]] double ValeurIndicee(Telement* p)
{
    const Tgrandeur* q = p->Pvariab;
    if (q == nullptr)
        ErreurArbre();
    // The computed index is written into the node, so evaluation modifies the tree. Without an
    // index expression the stored Numero is used as it is.
    if (p->IndexLigne)
        p->Numero = ValeurElement(p->IndexLigne.get());
    int n = 0;
    const bool indexValide = ArrondiEntier(p->Numero, n);
    double resultat = NaN;
    switch (q->genreG) {
    case Variable:
        // A row outside the page, such as x[i-1] on row 0, gives 0 or NaN according to
        // valeurNonDefNulle. The setting is not consulted for constants and parameters.
        if (!indexValide || n < 0 || n >= NbrePointsCourant)
            return valeurNonDefNulle ? 0 : NaN;
        resultat = ValeurVariableIndicee(p, *q, n);
        break;
    case Constante:
        // For a constant, as for a parameter below, the index is a page number and not a row: g[2]
        // is the value of g on page 2.
        if (indexValide && PageExiste(n) && q->indexG < TtabGrandeurs::taille) {
            const Tpage& page = *tabPages[static_cast<std::size_t>(n)];
            resultat =
                p->TypeElement == IncertIndicee ? page.IncertConst[q->indexG] : page.ValeurConst[q->indexG];
        }
        break;
    case ParamNormal:
    case ParamDiff1:
    case ParamDiff2: {
        const int k = CodeParamDeGrandeur(q->genreG, q->indexG);
        if (indexValide && PageExiste(n) && k >= 1 && k <= NbreMaxParam) {
            const Tpage& page = *tabPages[static_cast<std::size_t>(n)];
            resultat = p->TypeElement == IncertIndicee ? page.incertParam[k] : page.ValeurParam[q->genreG][k];
        }
        break;
    }
    default:
        break;
    }
    // Measured values are stored in their own unit and need the factor. A calculated quantity
    // already comes out in coherent units, so scaling it would count the factor twice.
    if (!std::isnan(resultat) && uniteSIActive && q->fonct && q->fonct->genreC == g_experimentale)
        resultat *= q->coeffSI;
    return resultat;
}

[[gnu::noinline]] double ValeurEuler(Telement* p)
{
    const Tgrandeur* q = p->PvariabE;
    if (q == nullptr)
        ErreurArbre();
    if (!p->IndexLigneE)
        return q->valeurCourante;
    // The model that computes q is searched once and remembered in the node: 0 means not searched
    // yet, -1 not found, and a positive value is the model number.
    if (p->indexMod == 0) {
        p->indexMod = -1;
        for (int m = 1; m <= std::min(NbreModeles, NbreMaxModeles); ++m)
            if (tabModeles[m] && tabModeles[m]->addrY == q)
                p->indexMod = m;
    }
    if (p->indexMod < 1 || p->indexMod > NbreMaxModeles || !tabModeles[p->indexMod])
        return NaN;
    int r = 0;
    if (!ArrondiEntier(ValeurElement(p->IndexLigneE.get()), r))
        return NaN;
    return LitColonne(&tabModeles[p->indexMod]->valeurYEuler, r);
}

// The leaves (numbers and quantities) are most of a tree's nodes: they are read here without a
// call.
inline double ValeurRapide(Telement* p)
{
    if (p != nullptr) {
        if (p->TypeElement == Grandeur && p->Pvar != nullptr)
            return p->Pvar->valeurCourante;
        if (p->TypeElement == Nombre)
            return p->Valeur;
    }
    // Handles the other node types, and null or an unbound quantity, for which ValeurElement
    // throws.
    return ValeurElement(p);
}

inline double ValeurOperateur(const Telement* p, double L, double R)
{
    // An infinite or NaN operand makes the result NaN, even for a comparison. So 1/0 gives
    // infinity by itself, but (1/0)+1 gives NaN.
    if (!std::isfinite(L) || !std::isfinite(R))
        return NaN;
    switch (p->CodeOp) {
    case u'+':
        return L + R;
    case u'-':
        return L - R;
    case u'*':
        return L * R;
    case u'/':
        return L / R;
    default:
        return Operation(p->CodeOp, L, R);
    }
}

inline double ValeurFonction(const Telement* p, double v)
{
    // Tested before the function pointer, so a node without a function raises its error only when
    // the operand is a finite number.
    if (!std::isfinite(v))
        return NaN;
    if (p->AdresseF == nullptr)
        ErreurArbre();
    return p->AdresseF(v);
}

// The operand of an operator or a function: the arithmetic nodes are walked one level further
// without a call, which halves the calls of the usual trees.
[[gnu::always_inline]] inline double ValeurOperande(Telement* p)
{
    if (p != nullptr) {
        switch (p->TypeElement) {
        case Nombre:
            return p->Valeur;
        case Grandeur:
            // An unbound quantity leaves the switch and reaches ValeurElement, which reports the
            // error.
            if (p->Pvar != nullptr)
                return p->Pvar->valeurCourante;
            break;
        case Operateur: {
            // Both sides are evaluated even when the left one is already invalid, so that a
            // column function on the right still computes its page-wide value on row 0.
            const double L = ValeurRapide(p->OperG.get());
            return ValeurOperateur(p, L, ValeurRapide(p->OperD.get()));
        }
        case Fonction:
            return ValeurFonction(p, ValeurRapide(p->Operand.get()));
        default:
            break;
        }
    }
    return ValeurElement(p);
}

} // namespace

// The entry point for callers that want a number and no exception: a failure inside the tree
// becomes NaN. Only a null root throws, because it is tested outside the try block.
double EvalueElement(Telement* p)
{
    if (p == nullptr)
        throw EMathError(QStringLiteral("Function not initialized"));
    try {
        return ValeurElement(p);
    } catch (...) {
        return NaN;
    }
}

// The recursive walk. Quantities are read from their current values, so AffecteLigne or
// AffecteLigneFFT must have loaded the wanted row first. Errors leave as exceptions.
double ValeurElement(Telement* p)
{
    if (p == nullptr)
        ErreurArbre();
    switch (p->TypeElement) {
    case Nombre:
        return p->Valeur;
    case Grandeur:
        if (p->Pvar == nullptr)
            ErreurArbre();
        return p->Pvar->valeurCourante;
    case Incert:
        if (p->Pvar == nullptr)
            ErreurArbre();
        return p->Pvar->IncertCourante;
    case RacineMoinsUn:
        return 0;
    case Operateur: {
        // The left value is stored first to fix the order: C++ does not specify the order in which
        // arguments are evaluated, and some nodes change state when read.
        const double L = ValeurOperande(p->OperG.get());
        return ValeurOperateur(p, L, ValeurOperande(p->OperD.get()));
    }
    case Fonction:
        return ValeurFonction(p, ValeurOperande(p->Operand.get()));
    case IfThenElse:
        // Only the chosen branch is evaluated, so an error in the other one does not show. A NaN
        // test takes the negative branch.
        return ValeurElement(ValeurElement(p->test.get()) > 0 ? p->positif.get() : p->negatif.get());
    case PieceWise:
        return ValeurPieceWise(p);
    case FonctionGlb:
        return ValeurFonctionGlb(p);
    case GrandeurIndicee:
    case IncertIndicee:
        return ValeurIndicee(p);
    case grandeurEuler:
        return ValeurEuler(p);
    case BoucleFor:
    case Texte:
        return NaN;
    }
    return NaN;
}

// The operators for callers that hold two values instead of a node, with the same rule as
// ValeurOperateur: an operand that is not finite gives NaN.
double evaluation::OperationReelle(char16_t op, double L, double R)
{
    if (!std::isfinite(L) || !std::isfinite(R))
        return NaN;
    return Operation(op, L, R);
}

// Loads one row into the current value and uncertainty of the variables, from which the walk then
// reads. It relies on indexVariab and NbreVariab being up to date.
void AffecteLigne(int index)
{
    // A negative row becomes a huge one, beyond every column.
    const auto ligne = static_cast<std::size_t>(static_cast<std::make_unsigned_t<int>>(index));
    const bool si = uniteSIActive;
    const int nbre = NbreVariab;
    for (int j = 0; j < nbre; ++j) {
        Tgrandeur* g = tabGrandeurs[indexVariab[static_cast<std::size_t>(j)]];
        if (g == nullptr)
            continue;
        const TVecteur* v = g->valeur;
        const TcolonneDifferee* u = g->ValIncert;
        // Columns may differ in length or be absent: a missing cell gives NaN, never the value
        // left by the previous row.
        double valeur = v != nullptr && ligne < v->size() ? (*v)[ligne] : NaN;
        double incertitude = u != nullptr && ligne < u->size() ? (*u)[ligne] : NaN;
        // The factor is applied on reading and the column is left unchanged, so loading the same
        // row twice does not scale it twice.
        if (si && g->puissance != 0) {
            valeur *= g->coeffSI;
            incertitude *= g->coeffSI;
        }
        g->valeurCourante = valeur;
        g->IncertCourante = incertitude;
    }
    if (Tgrandeur* i = tabGrandeurs[cIndiceLigne]) {
        // Holds the row as given, even a negative one, for LigneCourante to read back. A double
        // represents any int exactly.
        i->valeurCourante = index;
        i->IncertCourante = 0;
    }
}

// The factor that AffecteLigne applies to a variable, under the same conditions, for code that
// reads a column directly; 1 when nothing is to be scaled.
double evaluation::FacteurSI(const Tgrandeur* g)
{
    return uniteSIActive && g != nullptr && g->puissance != 0 ? g->coeffSI : 1.0;
}

// The counterpart of AffecteLigne for spectra. It sets the values but leaves the uncertainties as
// the last row loaded left them.
void AffecteLigneFFT(int index)
{
    for (int j = 0; j < NbreVariab; ++j) {
        Tgrandeur* g = tabGrandeurs[indexVariab[j]];
        if (g == nullptr)
            continue;
        // A variable without a computed valeurA falls back to its ordinary column.
        const bool spectre = g->valeurA != nullptr && !g->valeurA->empty();
        g->valeurCourante = LitColonne(spectre ? g->valeurA : g->valeur, index);
        if (uniteSIActive && g->puissance != 0)
            g->valeurCourante *= g->coeffSI;
    }
    if (Tgrandeur* i = tabGrandeurs[cIndiceLigne])
        i->valeurCourante = index;
    if (Tgrandeur* f = tabGrandeurs[cFrequence])
        f->valeurCourante = LitColonne(f->valeur, index);
}

double RameneAngle(double x)
{
    // Into the half-open turn (-π, π]: a half turn either way is π, as the argument of a negative
    // real is; rounding the half turns to even would give -π for some of them.
    const double tour = angleEnDegre ? 360.0 : 2 * std::numbers::pi;
    // In degrees, 180 gives ceil(0) = 0 turns and stays 180; -180 gives ceil(-1) = -1 and becomes
    // 180; 190 gives one turn and becomes -170.
    return x - tour * std::ceil(x / tour - 0.5);
}

void ParametresDerivee(Telement* p, int& degre, int& nbrePoints)
{
    // The general settings are the defaults, and each is replaced only by a usable argument. An
    // argument that fails to evaluate comes back as NaN, is refused by ArrondiEntier and leaves
    // the default.
    degre = degreDerivee;
    nbrePoints = nbrePointsDerivee;
    int n = 0;
    if (p->OperandGlb && ArrondiEntier(EvalueElement(p->OperandGlb), n) && n >= 1 && n <= 3)
        degre = n;
    if (p->OperandDebut && ArrondiEntier(EvalueElement(p->OperandDebut), n)) {
        // An even count is raised to the next odd one, so that the window has a middle point: 4
        // becomes 5. The range is checked afterwards, so 16 becomes 17 and is refused, while 2
        // becomes 3 and is accepted.
        if (n % 2 == 0)
            ++n;
        if (n >= 3 && n <= 15)
            nbrePoints = n;
    }
}
