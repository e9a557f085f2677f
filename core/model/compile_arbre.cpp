// Expression trees: shared nodes, builders, copy and freeing.
#include "model/compile_arbre.h"

#include "model/compile_document.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

// Builds, simplifies, copies and frees the trees of Telement nodes that hold compiled expressions.
// CreeElementsPartages has to run first, because NouveauNombre hands out the shared nodes as they
// stand and would return empty links before then. The builders take ownership of the sub-trees
// passed to them, and the simplifying ones recognise 0 and 1 by address, which works because
// NouveauNombre never makes a second node for those values. CopieElement goes back through the
// same builders, so a copy keeps these rules. LibereElementsPartages comes last, once no link to a
// shared node remains.
Telement* elementZero = nullptr;
Telement* elementUn = nullptr;
Telement* elementDeux = nullptr;
Telement* elementPi = nullptr;
Telement* elementJ = nullptr;

namespace {

// Owners of the shared nodes; the globals above are views on them.
std::unique_ptr<Telement> proprioZero, proprioUn, proprioDeux, proprioPi, proprioJ;

// Makes the node directly: NouveauNombre would return the global that is still being filled in,
// hence an empty link.
Telement* NombrePartage(std::unique_ptr<Telement>& proprio, double v)
{
    proprio = std::make_unique<Telement>(Nombre);
    proprio->Valeur = v;
    return proprio.get();
}

Pelement Noeud(TCodeElement type)
{
    return Pelement(new Telement(type));
}

// The power of the evaluator: exact for integral exponents, NaN for a negative base raised to
// a fractional power.
double Puissance(double x, double y)
{
    // Infinite and NaN operands are refused before the exponent is looked at, so infinity^0 gives
    // NaN here, where std::pow gives 1.
    if (!std::isfinite(x) || !std::isfinite(y))
        return std::numeric_limits<double>::quiet_NaN();
    if (y == 0)
        return 1;
    if (x == 0 && y > 0)
        return 0;
    // The bound keeps the cast to an integer defined and limits the loop to 31 turns. Squaring and
    // multiplying, 3^5 (binary 101) takes 3, skips 9, then multiplies by 81 to give 243. A
    // negative base keeps its sign: (-2)^3 is -8.
    if (y == std::trunc(y) && std::fabs(y) <= std::numeric_limits<std::int32_t>::max()) {
        auto n = static_cast<std::int64_t>(std::fabs(y));
        double base = x;
        double resultat = 1;
        while (n > 0) {
            if (n & 1)
                resultat *= base;
            base *= base;
            n >>= 1;
        }
        // The power is computed on the absolute exponent and then inverted: 2^-3 gives 8, then
        // 0.125.
        return y < 0 ? 1 / resultat : resultat;
    }
    if (x < 0)
        return std::numeric_limits<double>::quiet_NaN();
    // Only a base that is zero or positive gets here. A zero base comes with a negative exponent,
    // and the logarithm then leads to infinity.
    return std::exp(y * std::log(x));
}

bool EstFonction(const Pelement& p, TCodeFonction code)
{
    return p && p->TypeElement == Fonction && p->CodeF == code;
}

} // namespace

// Deleter behind the Pelement links: it lets a tree hold a shared node through an ordinary owning
// link. Deleting a node destroys its own links, so the whole sub-tree follows.
void LibereNoeud::operator()(Telement* p) const noexcept
{
    if (!EstElementPartage(p))
        delete p;
}

// Compares addresses, not values. Null is excluded first because the globals are themselves null
// before creation and after freeing, and would match it.
bool EstElementPartage(const Telement* p)
{
    return p != nullptr &&
           (p == elementZero || p == elementUn || p == elementDeux || p == elementPi || p == elementJ);
}

void CreeElementsPartages()
{
    // elementZero stands for all five. Making the nodes again would free the ones that existing
    // trees still point to.
    if (elementZero)
        return;
    proprioJ = std::make_unique<Telement>(RacineMoinsUn);
    elementJ = proprioJ.get();
    elementZero = NombrePartage(proprioZero, 0);
    elementUn = NombrePartage(proprioUn, 1);
    elementDeux = NombrePartage(proprioDeux, 2);
    // This node is reached only through elementPi: NouveauNombre given the same value makes an
    // ordinary node.
    elementPi = NombrePartage(proprioPi, 3.141592653589793);
}

void LibereElementsPartages()
{
    // The owners use the default deleter, so they free the nodes without asking EstElementPartage.
    // With the globals back to null, CreeElementsPartages can build a new set.
    elementZero = elementUn = elementDeux = elementPi = elementJ = nullptr;
    proprioZero.reset();
    proprioUn.reset();
    proprioDeux.reset();
    proprioPi.reset();
    proprioJ.reset();
}

Pelement NouveauNombre(double x)
{
    // Negative zero also compares equal and becomes the shared 0, losing its sign. NaN fails all
    // three tests and gets its own node.
    if (x == 0)
        return Pelement(elementZero);
    if (x == 1)
        return Pelement(elementUn);
    if (x == 2)
        return Pelement(elementDeux);
    Pelement p = Noeud(Nombre);
    p->Valeur = x;
    return p;
}

Pelement NouvelleFonction(TCodeFonction code, Pelement operand)
{
    Pelement p = Noeud(Fonction);
    p->CodeF = code;
    // CodeF and AdresseF must change together; FonctionSimplifiee does so when it rewrites a node
    // in place.
    p->AdresseF = tabFonctionsMath[code];
    p->Operand = std::move(operand);
    return p;
}

Pelement NouvelleGrandeur(Tgrandeur* g)
{
    Pelement p = Noeud(Grandeur);
    p->Pvar = g;
    return p;
}

Pelement NouvelleIncert(Tgrandeur* g)
{
    Pelement p = Noeud(Incert);
    p->Pvar = g;
    return p;
}

Pelement NouvelleGrandeurIndicee(Tgrandeur* g, Pelement IndexLigne, Pelement indexPage, double Numero)
{
    Pelement p = Noeud(GrandeurIndicee);
    p->Pvariab = g;
    p->IndexLigne = std::move(IndexLigne);
    p->indexPage = std::move(indexPage);
    p->Numero = Numero;
    return p;
}

Pelement NouvelleGrandeurEuler(Tgrandeur* g, Pelement IndexLigneE)
{
    Pelement p = Noeud(grandeurEuler);
    p->PvariabE = g;
    p->IndexLigneE = std::move(IndexLigneE);
    // A copy made through this builder searches for its model again instead of inheriting the
    // cached index.
    p->indexMod = 0;
    return p;
}

Pelement NouvelleFonctionGlb(TCodeFonctionGlb code, Pelement OperandGlb, Pelement OperandDebut,
                             Pelement OperandFin, Tgrandeur* varx, Tgrandeur* vary)
{
    return NouvelleFonctionGlbComplete(code, std::move(OperandGlb), std::move(OperandDebut),
                                       std::move(OperandFin), varx, vary, 0, 0);
}

Pelement NouvelleFonctionGlbComplete(TCodeFonctionGlb code, Pelement OperandGlb, Pelement OperandDebut,
                                     Pelement OperandFin, Tgrandeur* varx, Tgrandeur* vary, double valeurGlb,
                                     double valeurInitDer)
{
    Pelement p = Noeud(FonctionGlb);
    p->CodeFglb = code;
    p->OperandGlb = std::move(OperandGlb);
    p->OperandDebut = std::move(OperandDebut);
    p->OperandFin = std::move(OperandFin);
    p->varx = varx;
    p->vary = vary;
    // Provisional kind: the analysis in genreFonction sets it for aggregates such as Moyenne, and
    // CopieElement carries it over afterwards.
    p->typeGlb = Variable;
    p->valeurGlb = valeurGlb;
    p->valeurInitDer = valeurInitDer;
    return p;
}

// Folding climbs as the tree is built: in 1+(2*(3+4)), 3+4 becomes 7 when it is attached to the
// product, and 2*7 becomes 14 when attached to the sum. The outermost operator is kept, so 1+14
// stays a node.
Pelement NouvelOperateur(char16_t op, Pelement gauche, Pelement droite)
{
    // Only the right operand is folded: that is where the parser leaves a constant exponent
    // or factor such as the 1/2 of x^(1/2).
    if (droite && droite->TypeElement == Operateur && droite->OperG && droite->OperD &&
        droite->OperG->TypeElement == Nombre && droite->OperD->TypeElement == Nombre) {
        const double a = droite->OperG->Valeur;
        const double b = droite->OperD->Valeur;
        bool plie = true;
        double v = 0;
        switch (droite->CodeOp) {
        case u'*':
            v = a * b;
            break;
        case u'+':
            v = a + b;
            break;
        case u'-':
            v = a - b;
            break;
        case u'/':
            v = a / b;
            break;
        case u'^':
            v = Puissance(a, b);
            break;
        // Comparisons, logical operators and the angle operators are left for evaluation.
        default:
            plie = false;
        }
        if (plie) {
            // 0.5 is exact in binary, so 1/2 and 2/4 both match. A literal 0.5 is a plain number,
            // not an operator, and stays an ordinary power.
            if (v == 0.5 && op == u'^')
                return NouvelleFonction(racine, std::move(gauche));
            // Replacing the link frees the old operator and its two numbers, whose values were
            // already read into a and b.
            droite = NouveauNombre(v);
        }
    }
    Pelement p = Noeud(Operateur);
    p->CodeOp = op;
    p->OperG = std::move(gauche);
    p->OperD = std::move(droite);
    return p;
}

Pelement NouveauSiAlorsSinon(Pelement test, Pelement positif, Pelement negatif)
{
    Pelement p = Noeud(IfThenElse);
    p->test = std::move(test);
    p->positif = std::move(positif);
    p->negatif = std::move(negatif);
    return p;
}

Pelement NouveauPieceWise(Pelement test, Pelement alors, Pelement sinon)
{
    Pelement p = Noeud(PieceWise);
    p->PWtest = std::move(test);
    p->PWthen = std::move(alors);
    p->PWtestElse = std::move(sinon);
    return p;
}

// Looks at the operands as they arrive, before NouvelOperateur folds the right one: x*(3-2)
// therefore becomes x*1 and is not reduced to x.
Pelement OperateurSimplifie(char16_t op, Pelement a, Pelement b)
{
    // An operand dropped here is freed when its link goes out of scope.
    const bool a0 = a.get() == elementZero, a1 = a.get() == elementUn;
    const bool b0 = b.get() == elementZero, b1 = b.get() == elementUn;
    switch (op) {
    case u'-':
    case u'#':
        // Tested before the single zero, which would otherwise build oppose over 0.
        if (a0 && b0)
            return Pelement(elementZero);
        if (a0)
            return NouvelleFonction(oppose, std::move(b));
        if (b0)
            return a;
        break;
    case u'*':
        // The other operand is dropped with everything it names, so the quantities in it no longer
        // appear in the tree.
        if (a0 || b0)
            return Pelement(elementZero);
        if (a1)
            return b;
        if (b1)
            return a;
        break;
    case u'+':
    case u'@':
        if (a0)
            return b;
        if (b0)
            return a;
        break;
    case u'/':
        if (b1)
            return a;
        if (a0)
            return Pelement(elementZero);
        break;
    case u'^':
        // A zero exponent is tested before a zero base, so 0^0 gives 1, as in Puissance.
        if (b0)
            return Pelement(elementUn);
        if (b1)
            return a;
        if (a0)
            return Pelement(elementZero);
        if (a1)
            return Pelement(elementUn);
        break;
    default:
        break;
    }
    return NouvelOperateur(op, std::move(a), std::move(b));
}

Pelement FonctionSimplifiee(TCodeFonction code, Pelement u)
{
    // The operand is moved out of the root node, which is then freed without it when u goes out of
    // scope.
    if (code == Carre && EstFonction(u, racine))
        return std::move(u->Operand);
    // The existing square node is turned into an absolute value, keeping its operand: the root of
    // (-3)^2 is 3, not -3.
    if (code == racine && EstFonction(u, Carre)) {
        u->CodeF = absolue;
        u->AdresseF = tabFonctionsMath[absolue];
        return u;
    }
    if (u.get() == elementZero) {
        switch (code) {
        case absolue:
        case oppose:
        case Carre:
        case racine:
        case sinus:
            return Pelement(elementZero);
        case exponentielle:
        case cosinus:
            return Pelement(elementUn);
        default:
            break;
        }
    }
    if (u.get() == elementUn) {
        switch (code) {
        case absolue:
        case inverse:
        case Carre:
        case racine:
            return Pelement(elementUn);
        default:
            break;
        }
    }
    return NouvelleFonction(code, std::move(u));
}

// Operators are rebuilt through NouvelOperateur, so a copy can be simpler than its source: when a
// substitution has left y^(1/2) unfolded, its copy is racine(y).
Pelement CopieElement(const Telement* p)
{
    if (!p)
        return nullptr;
    if (EstElementPartage(p))
        return Pelement(const_cast<Telement*>(p));
    switch (p->TypeElement) {
    case Operateur:
        return NouvelOperateur(p->CodeOp, CopieElement(p->OperG.get()), CopieElement(p->OperD.get()));
    case Fonction:
        return NouvelleFonction(p->CodeF, CopieElement(p->Operand.get()));
    case Nombre:
        return NouveauNombre(p->Valeur);
    case Grandeur:
        return NouvelleGrandeur(p->Pvar);
    case Incert:
        return NouvelleIncert(p->Pvar);
    case IfThenElse:
        return NouveauSiAlorsSinon(CopieElement(p->test.get()), CopieElement(p->positif.get()),
                                   CopieElement(p->negatif.get()));
    case PieceWise:
        return NouveauPieceWise(CopieElement(p->PWtest.get()), CopieElement(p->PWthen.get()),
                                CopieElement(p->PWtestElse.get()));
    case FonctionGlb: {
        // OperandDer is not copied; genreFonction has the derivative made again for an Equation.
        // typeGlb needs its own assignment since the builder resets it.
        Pelement c = NouvelleFonctionGlbComplete(
            p->CodeFglb, CopieElement(p->OperandGlb.get()), CopieElement(p->OperandDebut.get()),
            CopieElement(p->OperandFin.get()), p->varx, p->vary, p->valeurGlb, p->valeurInitDer);
        c->typeGlb = p->typeGlb;
        return c;
    }
    case GrandeurIndicee:
        return NouvelleGrandeurIndicee(p->Pvariab, CopieElement(p->IndexLigne.get()),
                                       CopieElement(p->indexPage.get()), p->Numero);
    case grandeurEuler:
        return NouvelleGrandeurEuler(p->PvariabE, CopieElement(p->IndexLigneE.get()));
    case RacineMoinsUn:
        return Pelement(elementJ);
    case IncertIndicee: {
        Pelement c = Noeud(IncertIndicee);
        c->Pvariab = p->Pvariab;
        c->IndexLigne = CopieElement(p->IndexLigne.get());
        c->indexPage = CopieElement(p->indexPage.get());
        c->Numero = p->Numero;
        return c;
    }
    case BoucleFor: {
        Pelement c = Noeud(BoucleFor);
        c->PvariabI = p->PvariabI;
        c->Istart = CopieElement(p->Istart.get());
        c->Iend = CopieElement(p->Iend.get());
        c->VarStart = p->VarStart;
        c->VarEnd = p->VarEnd;
        return c;
    }
    case Texte:
        return Noeud(Texte);
    }
    return nullptr;
}

void LibereElement(Pelement& p)
{
    p.reset();
}

bool ContientRacineMoinsUn(const Telement* p)
{
    if (!p)
        return false;
    switch (p->TypeElement) {
    case Operateur:
        return ContientRacineMoinsUn(p->OperG.get()) || ContientRacineMoinsUn(p->OperD.get());
    case Fonction:
        return ContientRacineMoinsUn(p->Operand.get());
    // Conditions, global functions and index trees are not searched, so an imaginary unit inside
    // them is not reported.
    default:
        return p->TypeElement == RacineMoinsUn;
    }
}
