// Symbolic derivatives of compiled expressions and the sensitivity trees of models.
#include "model/compile_derivee.h"

#include "model/compile_arbre.h"
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "util/maths_vecteur.h"

#include <cmath>
#include <numbers>

namespace {

// 180/π rounded to single precision.
constexpr double degresParRadian = 57.295780181884766;

// An operand appears both in the source expression and in its derivative, so the derivative takes
// a copy and the source tree stays intact behind its const pointer.
Pelement Copie(const Telement* p)
{
    return CopieElement(p);
}

Pelement Op(char16_t op, Pelement a, Pelement b)
{
    return OperateurSimplifie(op, std::move(a), std::move(b));
}

Pelement Fn(TCodeFonction code, Pelement u)
{
    return NouvelleFonction(code, std::move(u));
}

Pelement Nb(double v)
{
    return NouveauNombre(v);
}

Pelement Carre2(const Telement* u)
{
    return Fn(Carre, Copie(u));
}

// The node worth 180/π in degree mode and 1 in radian mode: derivatives of functions of angles
// carry it.
Pelement FacteurAngle()
{
    return Fn(UtilisateurToRadian, Nb(1));
}

// The comparison is by address and accepts only a bare reference to x: an expression such as 2·x
// does not match, nor does a null operand.
bool EstGrandeurDe(const Telement* p, const Tgrandeur* x)
{
    return p && p->TypeElement == Grandeur && p->Pvar == x;
}

Pelement DeriveeOperateur(const Telement& p, Tgrandeur* x)
{
    const Telement* u = p.OperG.get();
    const Telement* v = p.OperD.get();
    switch (p.CodeOp) {
    case u'+':
    case u'-':
    case u'#':
    case u'@':
    case u'<':
    case u'=':
    case u'>':
    case u'\u2264':
    case u'\u2265':
    case u'A':
    case u'O':
    case u'X':
    case u'N':
    case u'M':
        return Op(p.CodeOp, DeriveeElement(u, x), DeriveeElement(v, x));
    // Product rule u'·v + u·v'. For x·x at x = 3 it gives 1·3 + 3·1 = 6.
    case u'*':
        return Op(u'+', Op(u'*', DeriveeElement(u, x), Copie(v)), Op(u'*', Copie(u), DeriveeElement(v, x)));
    // Quotient rule (u'·v − u·v') / v². For 1/x at x = 2 it gives (0·2 − 1·1) / 4 = −0.25.
    case u'/': {
        Pelement numerateur =
            Op(u'-', Op(u'*', DeriveeElement(u, x), Copie(v)), Op(u'*', Copie(u), DeriveeElement(v, x)));
        return Op(u'/', std::move(numerateur), FonctionSimplifiee(Carre, Copie(v)));
    }
    // With an exponent that does not depend on x, v' is 0 and the term holding ln(u) drops out,
    // which keeps the derivative usable for a negative base: x^3 at x = −2 gives 1·3·(−2)^2 = 12.
    case u'^': {
        // v'·(ln(u)·u^v) + u'·v·u^(v−1)
        Pelement terme1 =
            Op(u'*', DeriveeElement(v, x), Op(u'*', Fn(lognep, Copie(u)), Op(u'^', Copie(u), Copie(v))));
        Pelement terme2 =
            Op(u'*', Op(u'*', DeriveeElement(u, x), Copie(v)), Op(u'^', Copie(u), Op(u'-', Copie(v), Nb(1))));
        return Op(u'+', std::move(terme1), std::move(terme2));
    }
    case u'&': {
        // The angle of the point (v, u): (v·u' − u·v') / (u² + v²), in the angle unit.
        Pelement k = Op(u'/', Nb(1), Op(u'+', Carre2(u), Carre2(v)));
        // The quotient above is a rate in radians. With v = 1, u = 0, u' = 1 and v' = 0 it is 1,
        // which becomes about 57.2958 in degrees. The mode is read while the tree is built, so a
        // tree built in one mode does not follow a later change.
        if (angleEnDegre)
            k = Op(u'*', std::move(k), Nb(degresParRadian));
        Pelement difference =
            Op(u'-', Op(u'*', Copie(v), DeriveeElement(u, x)), Op(u'*', Copie(u), DeriveeElement(v, x)));
        return Op(u'*', std::move(difference), std::move(k));
    }
    default:
        return Nb(0);
    }
}

Pelement DeriveeFonction(const Telement& p, Tgrandeur* x)
{
    const Telement* u = p.Operand.get();
    Pelement du = DeriveeElement(u, x);
    // Negation is linear, so it is applied straight to u' without going through a factor of −1.
    // This must come before the zero test, because du is consumed here.
    if (p.CodeF == oppose)
        return FonctionSimplifiee(oppose, std::move(du));
    // Leaving here avoids building g(u) when the operand does not depend on x. The test is by
    // address, so a derivative that is zero only once evaluated still goes through the product
    // below.
    if (!du || du.get() == elementZero)
        return Nb(0);
    Pelement g = DeriveeFonctionMath(p.CodeF, u);
    // A built-in without a derivative is treated as a constant, not reported as an error.
    if (!g)
        return Nb(0);
    return Op(u'*', std::move(du), std::move(g));
}

Pelement DeriveeFonctionGlb(const Telement& p, Tgrandeur* x)
{
    switch (p.CodeFglb) {
    // Only the right-hand side F is differentiated and the equation wrapper is dropped;
    // SensibiliteEquaDiff1 and SensibiliteEquaDiff2 put a new wrapper around the completed sum.
    case Equation:
    case EquaDiff1:
    case EquaDiff2:
        return DeriveeElement(p.OperandGlb.get(), x);
    case Integrale:
        return Copie(p.OperandGlb.get());
    // Here λ is the operand and k is the quantity varx. With k = 3 and λ = 2 the factor is 3/2 − 1
    // = 0.5, so the derivative is half the probability.
    case cPoisson:
        // d/dλ (λ^k·e^−λ / k!) = P·(k/λ − 1)
        if (EstGrandeurDe(p.OperandGlb.get(), x))
            return Op(u'*', Copie(&p),
                      Op(u'-', Op(u'/', NouvelleGrandeur(p.varx), NouvelleGrandeur(x)), Nb(1)));
        return Nb(0);
    case cGauss: {
        const Telement* m = p.OperandGlb.get();
        const Telement* s = p.OperandDebut.get();
        TCodeFonctionGlb code;
        const Telement* variable;
        if (EstGrandeurDe(m, x)) {
            code = dGaussMean;
            variable = m;
        } else if (EstGrandeurDe(s, x)) {
            code = dGaussSigma;
            variable = s;
        } else {
            return Nb(0);
        }
        // The chosen variable is x itself, so its derivative is 1 and the product reduces to the
        // dGaussMean or dGaussSigma node, which keeps the operands and varx of the original.
        return Op(u'*', DeriveeElement(variable, x),
                  NouvelleFonctionGlb(code, Copie(m), Copie(s), nullptr, p.varx, nullptr));
    }
    default:
        return Nb(0);
    }
}

// The slots of the quantities a derivative tree names.
void Dependances(const Telement* p, TsetGrandeur& dep)
{
    // Slots are only added, so the results of the subtrees accumulate in one set; the caller must
    // clear it before the first call.
    if (!p)
        return;
    auto ajoute = [&dep](const Tgrandeur* g) {
        if (g)
            dep.set(IndexNom(g->nom));
    };
    switch (p->TypeElement) {
    case Grandeur:
    case Incert:
        ajoute(p->Pvar);
        break;
    case GrandeurIndicee:
        ajoute(p->Pvariab);
        break;
    case grandeurEuler:
        ajoute(p->PvariabE);
        break;
    case Operateur:
        Dependances(p->OperG.get(), dep);
        Dependances(p->OperD.get(), dep);
        break;
    case Fonction:
        Dependances(p->Operand.get(), dep);
        break;
    case IfThenElse:
        Dependances(p->test.get(), dep);
        Dependances(p->positif.get(), dep);
        Dependances(p->negatif.get(), dep);
        break;
    case PieceWise:
        Dependances(p->PWtest.get(), dep);
        Dependances(p->PWthen.get(), dep);
        Dependances(p->PWtestElse.get(), dep);
        break;
    case FonctionGlb:
        Dependances(p->OperandGlb.get(), dep);
        break;
    default:
        break;
    }
}

} // namespace

Pelement DeriveeFonctionMath(TCodeFonction code, const Telement* u)
{
    // Cases that return at once do not depend on the angle unit. Those that break leave their
    // result in g, to be scaled at the end, so a new function of angles must break too.
    Pelement g;
    switch (code) {
    case absolue:
        return Fn(signe, Copie(u));
    case oppose:
        return Nb(-1);
    case inverse:
        return Fn(oppose, Op(u'/', Nb(1), Carre2(u)));
    case ArcTangente:
        g = Op(u'/', Nb(1), Op(u'+', Nb(1), Carre2(u)));
        break;
    case entier:
    case fractionnaire:
    case SexaToDeci:
        return Nb(1);
    case Carre:
        return Op(u'*', Nb(2), Copie(u));
    case racine:
        return Op(u'/', Nb(1), Op(u'*', Nb(2), Fn(racine, Copie(u))));
    case exponentielle:
        return Fn(exponentielle, Copie(u));
    case lognep:
        return Op(u'/', Nb(1), Copie(u));
    case logdec:
        return Op(u'/', Nb(1 / std::numbers::ln10), Copie(u));
    case sinus:
        g = Fn(cosinus, Copie(u));
        break;
    case cosinus:
        g = Fn(oppose, Fn(sinus, Copie(u)));
        break;
    case tangente:
        g = Op(u'+', Nb(1), Fn(Carre, Fn(tangente, Copie(u))));
        break;
    case sinusCardinal:
        g = Fn(derSinCardinal, Copie(u));
        break;
    case BesselCardinal:
        g = Fn(derBesselCardinal, Copie(u));
        break;
    case derSinCardinal:
        g = Fn(der2SinCardinal, Copie(u));
        break;
    case derBesselCardinal:
        g = Fn(der2BesselCardinal, Copie(u));
        break;
    case CodeGamma:
        return Fn(derGamma, Copie(u));
    // The factorial is extended as u! = Γ(u + 1), hence the shifted operand.
    case CodeFact:
        return Fn(derGamma, Op(u'+', Copie(u), Nb(1)));
    case reelle:
        return Nb(1);
    case DateTime:
        return Nb(1.0 / 86400);
    case errorFunction:
        return Op(u'*', Nb(2 / std::sqrt(std::numbers::pi)), Fn(exponentielle, Fn(oppose, Carre2(u))));
    // At u = 0.6 this is 1/√(1 − 0.36) = 1.25 before the angle factor.
    case ArcSinus:
        g = Op(u'/', Nb(1), FonctionSimplifiee(racine, Op(u'-', Nb(1), Carre2(u))));
        break;
    case arcCosinus:
        g = Op(u'/', Nb(-1), FonctionSimplifiee(racine, Op(u'-', Nb(1), Carre2(u))));
        break;
    case CosHyper:
        return Fn(sinHyper, Copie(u));
    case sinHyper:
        return Fn(CosHyper, Copie(u));
    case tanHyper:
        return Op(u'/', Nb(1), Fn(Carre, Fn(CosHyper, Copie(u))));
    case ArgTanHyper:
        return Op(u'/', Nb(1), Op(u'-', Nb(1), Carre2(u)));
    case ArgCosHyper:
        return Op(u'/', Nb(1), Fn(racine, Op(u'-', Carre2(u), Nb(1))));
    case ArgSinHyper:
        return Op(u'/', Nb(1), Fn(racine, Op(u'+', Nb(1), Carre2(u))));
    default:
        return nullptr;
    }
    // Functions of angles read their operand in the angle unit, inverse functions give one.
    if (angleEnDegre) {
        // Direct functions divide by 180/π and inverse ones multiply by it. The slope of the sine
        // at 60° is 0.5 / 57.2958, about 0.00873 per degree; that of the arcsine at 0.6 is 1.25 ·
        // 57.2958, about 71.6 degrees.
        const bool direct = code == sinus || code == cosinus || code == tangente || code == sinusCardinal ||
                            code == BesselCardinal || code == derSinCardinal || code == derBesselCardinal;
        g = Op(direct ? u'/' : u'*', std::move(g), FacteurAngle());
    }
    return g;
}

Pelement DeriveeElement(const Telement* p, Tgrandeur* x)
{
    if (!p)
        return nullptr;
    switch (p->TypeElement) {
    case Operateur:
        return DeriveeOperateur(*p, x);
    case Fonction:
        return DeriveeFonction(*p, x);
    case Grandeur:
        // This is a partial derivative: any other quantity counts as a constant, even one whose
        // own formula uses x.
        return Nb(p->Pvar == x ? 1 : 0);
    case GrandeurIndicee:
        return Nb(p->Pvariab == x && p->IndexLigne ? 1 : 0);
    case FonctionGlb:
        return DeriveeFonctionGlb(*p, x);
    case IfThenElse:
        // The condition is copied, not differentiated, so the derivative switches branch at the
        // same rows as the function. For x² when x > 0 and 3·x otherwise, it is 2·x or 3 under the
        // same test.
        return NouveauSiAlorsSinon(Copie(p->test.get()), DeriveeElement(p->positif.get(), x),
                                   DeriveeElement(p->negatif.get(), x));
    case PieceWise:
        return NouveauPieceWise(Copie(p->PWtest.get()),
                                p->PWthen ? DeriveeElement(p->PWthen.get(), x) : nullptr,
                                DeriveeElement(p->PWtestElse.get(), x));
    case Nombre:
    case RacineMoinsUn:
    case Incert:
    case IncertIndicee:
    case grandeurEuler:
    case BoucleFor:
    case Texte:
        break;
    }
    return Nb(0);
}

void Tfonction::DeriveePartielle(Tgrandeur* x, Pelement& d, TsetGrandeur& dep)
{
    // The old tree and set are discarded before the check on calcul, so a quantity without an
    // expression never keeps a stale derivative.
    dep.reset();
    LibereElement(d);
    if (!calcul)
        return;
    d = DeriveeElement(calcul.get(), x);
    // The set describes the derivative, not the source expression: for a·x + b differentiated by
    // a, it holds x but neither a nor b.
    Dependances(d.get(), dep);
}

namespace {

// The quantity of a pool that holds a sensitivity, or 0 when the pool has no such parameter.
Pelement Sensibilite(TgenreGrandeur pool, TCodeParam k)
{
    Tgrandeur* g = tabParametres[pool][k];
    return g ? NouvelleGrandeur(g) : Nb(0);
}

} // namespace

void SensibiliteEquaDiff1(const Telement* dFdy, Pelement& p, TCodeParam k)
{
    // Differentiating y' = F by the parameter gives S' = dF/dy·S + dF/dk, with p holding dF/dk on
    // entry. For y' = −a·y and parameter a, dFdy is −a and p is −y, so the new right-hand side is
    // −a·S − y. If the pool lacks parameter k, S is 0 and only p remains.
    Pelement S = Sensibilite(ParamDiff1, k);
    Pelement somme = Op(u'+', Op(u'*', Copie(dFdy), std::move(S)), std::move(p));
    p = NouvelleFonctionGlb(EquaDiff1, std::move(somme), nullptr, nullptr, nullptr, nullptr);
}

void SensibiliteEquaDiff2(const Telement* dFdy, const Telement* dFdyp, Pelement& p, TCodeParam k)
{
    // S and S' must come from the same k. For y'' = −w·y − c·y' and parameter c, the sum is −w·S −
    // c·S' − y'.
    Pelement S = Sensibilite(ParamDiff1, k);
    Pelement Sp = Sensibilite(ParamDiff2, k);
    Pelement somme = Op(u'+', Op(u'*', Copie(dFdy), std::move(S)), Op(u'*', Copie(dFdyp), std::move(Sp)));
    somme = Op(u'+', std::move(somme), std::move(p));
    p = NouvelleFonctionGlb(EquaDiff2, std::move(somme), nullptr, nullptr, nullptr, nullptr);
}

void SensibiliteImplicite(const Telement* dFdy, Pelement& p)
{
    // F stays 0 as the parameter moves, so dF/dy·dy/dk + dF/dk = 0. For F = a·y − x with a = 2 and
    // x = 6, y is 3 and the derivative by a is −3/2 = −1.5.
    p = FonctionSimplifiee(oppose, Op(u'/', std::move(p), Copie(dFdy)));
}
