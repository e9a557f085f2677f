// Unit inference over expression trees, and the reverse walk that gives units to parameters.
#include "model/compile_unite.h"

#include "model/compile_arbre.h"
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "util/maths_vecteur.h"
#include "util/uniteker_composee.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

const Tunite& UniteAngle()
{
    return angleEnDegre ? uniteDegre : uniteRadian;
}

bool EstParametre(const Tgrandeur* g)
{
    return g && (g->genreG == ParamGlb || g->genreG == ParamNormal || g->genreG == ParamDiff1 ||
                 g->genreG == ParamDiff2);
}

// The quantity a reference node names; nil for every other node.
Tgrandeur* GrandeurDe(const Telement& p)
{
    switch (p.TypeElement) {
    case Grandeur:
    case Incert:
        return p.Pvar;
    case GrandeurIndicee:
        return p.Pvariab;
    case grandeurEuler:
        return p.PvariabE;
    default:
        return nullptr;
    }
}

// A number exponent close to an integer that fits the 8-bit exponents of a unit.
bool ExposantEntier(double x, int8_t& n)
{
    int entier = 0;
    if (!NombreEntier(x, entier) || entier < std::numeric_limits<int8_t>::min() ||
        entier > std::numeric_limits<int8_t>::max())
        return false;
    n = static_cast<int8_t>(entier);
    return true;
}

bool SansDimension(const Tunite& u)
{
    auto nul = [](int8_t e) { return e == 0; };
    return std::all_of(u.Dimension.begin(), u.Dimension.end(), nul) &&
           std::all_of(u.DimensionPart.begin(), u.DimensionPart.end(), nul) &&
           (u.puissance == 0 || uniteSIActive);
}

TuniteCalc UniteDe(const Telement* p)
{
    TuniteCalc u;
    u.CalcUnite(p);
    return u;
}

TuniteCalc UniteDe(const Tgrandeur* g)
{
    TuniteCalc u;
    if (g)
        u.CalcGrandeur(*g);
    return u;
}

// The n-th root of u in place. The root of a unit still open (m/k with k to be found) is open
// too: its unit is found from the other side, not from exponents that need not divide yet.
void RacineOuverte(Tunite& u, int8_t n)
{
    if (!u.Adaptable) {
        u.PuissUnite('/', n);
        return;
    }
    Tunite racine;
    racine.RecopieUnite(u);
    try {
        racine.PuissUnite('/', n);
        u.RecopieUnite(racine);
    } catch (const EUniteError&) {
        u.RecopieUnite(uniteVide);
    }
    u.Correct = true;
    u.Adaptable = true;
}

// A parameter reached by a known unit takes it for good.
void FixeParametre(Tgrandeur& g, const Tunite& U)
{
    g.RecopieUnite(U);
    g.UniteImposee = false;
    g.UniteDonnee = false;
    g.Adaptable = false;
}

// p, a product or a quotient, has π among the factors above its bars (2·π·f·t, t/T·π).
bool FacteurPi(const Telement* p)
{
    if (p == nullptr)
        return false;
    if (p == elementPi)
        return true;
    if (p->TypeElement != Operateur)
        return false;
    if (p->CodeOp == u'*')
        return FacteurPi(p->OperG.get()) || FacteurPi(p->OperD.get());
    if (p->CodeOp == u'/')
        return FacteurPi(p->OperG.get());
    return false;
}

// An angle in radians asked of a product that holds π: the angle is the number of turns times
// 2·π, and π carries the radian.
bool AngleDuFacteurPi(const Telement& p, const Tunite& U)
{
    const auto nul = [](int8_t e) { return e == 0; };
    return U.sansDim == tuRadian && std::all_of(U.Dimension.begin(), U.Dimension.end(), nul) &&
           std::all_of(U.DimensionPart.begin(), U.DimensionPart.end(), nul) && FacteurPi(&p);
}

} // namespace

void TuniteCalc::CalcUnite(const Telement* p)
{
    if (!p)
        return;
    switch (p->TypeElement) {
    case Operateur:
        CalcOperateur(*p);
        break;
    case Fonction:
        CalcFonction(*p);
        break;
    case Nombre:
        RecopieUnite(uniteVide);
        break;
    case Grandeur:
    case GrandeurIndicee:
    case grandeurEuler:
    case Incert:
        if (const Tgrandeur* g = GrandeurDe(*p))
            CalcGrandeur(*g);
        break;
    case IfThenElse:
    case PieceWise:
        CalcIf(*p);
        break;
    case FonctionGlb:
        CalcFonctionGlb(*p);
        break;
    case RacineMoinsUn:
    case IncertIndicee:
    case BoucleFor:
    case Texte:
        break;
    }
}

void TuniteCalc::CalcGrandeur(const Tgrandeur& g)
{
    // Reading the text again gives the kind of a dimensionless unit and the text's own forms;
    // the numbers are the quantity's, which may have been computed rather than read.
    AffecteNomUnite(g.FnomUnite);
    puissance = g.puissance;
    coeffSI = g.coeffSI;
    Dimension = g.Dimension;
    DimensionPart = g.DimensionPart;
    Correct = g.Correct;
    Adaptable = g.Adaptable;
    UniteImposee = g.UniteImposee;
    UniteDonnee = g.UniteDonnee;
}

void TuniteCalc::CalcIf(const Telement& p)
{
    const Telement* alors = p.TypeElement == IfThenElse ? p.positif.get() : p.PWthen.get();
    const Telement* sinon = p.TypeElement == IfThenElse ? p.negatif.get() : p.PWtestElse.get();
    TuniteCalc Usinon = UniteDe(sinon);
    // The last link of a chain of conditions holds only the final value: there is nothing to
    // agree with.
    if (!alors) {
        RecopieUnite(Usinon);
        return;
    }
    TuniteCalc Ualors = UniteDe(alors);
    VerifUniteEgale(Ualors, Usinon);
}

void TuniteCalc::CalcOperateur(const Telement& p)
{
    TuniteCalc UL = UniteDe(p.OperG.get());
    TuniteCalc UR = UniteDe(p.OperD.get());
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
    case u'M': {
        VerifUniteEgale(UL, UR);
        // A parameter added to a length becomes a length.
        auto fixe = [](const Telement* operande, const Tunite& U) {
            if (operande && operande->TypeElement == Grandeur && EstParametre(operande->Pvar))
                FixeParametre(*operande->Pvar, U);
        };
        fixe(p.OperG.get(), UL);
        fixe(p.OperD.get(), UR);
        break;
    }
    case u'&':
        VerifUniteEgale(UL, UR);
        if (Correct)
            RecopieUnite(UniteAngle());
        break;
    case u'*':
        AdUnite('+', UL, UR);
        break;
    case u'/':
        AdUnite('-', UL, UR);
        break;
    case u'^': {
        const Telement* exposant = p.OperD.get();
        int8_t n = 0;
        if (exposant && exposant->TypeElement == Nombre) {
            const double v = exposant->Valeur;
            if (ExposantEntier(v, n)) {
                MulUnite('*', UL, n);
                UniteDonnee = false;
                break;
            }
            if (v != 0 && ExposantEntier(1 / v, n) && n != 0) {
                if (UL.Adaptable) {
                    RecopieUnite(UL);
                    RacineOuverte(*this, n);
                    FnomUnite.clear();
                    UniteImposee = false;
                } else {
                    MulUnite('/', UL, n);
                }
                UniteDonnee = false;
                break;
            }
        }
        // A dimensionless base takes any dimensionless exponent: 10^(-pH), 2^0.3.
        if (UL.Correct && UR.Correct && SansDimension(UL) && SansDimension(UR)) {
            RecopieUnite(uniteVide);
            break;
        }
        setErreurUnite();
    }
    default:
        break;
    }
}

void TuniteCalc::CalcFonction(const Telement& p)
{
    CalcUnite(p.Operand.get());
    switch (p.CodeF) {
    case absolue:
    case oppose:
    case entier:
    case fractionnaire:
    case reelle:
    case imaginaire:
        break;
    // A changed unit is no longer the text the user gave for the operand.
    case inverse:
        InverseUnite();
        UniteDonnee = false;
        break;
    case Carre:
        PuissUnite('*', 2);
        UniteDonnee = false;
        break;
    case racine:
        RacineOuverte(*this, 2);
        UniteDonnee = false;
        break;
    case ArcTangente:
    case ArcSinus:
    case arcCosinus:
    case argument:
        RecopieUnite(UniteAngle());
        break;
    case aleatoire:
    case CodeBruit:
        // A random value adapts to the unit it is combined with.
        Adaptable = Correct;
        break;
    default:
        // The operand's unit is dropped, even an inconsistent one.
        RecopieUnite(uniteVide);
        break;
    }
    UniteImposee = false;
}

void TuniteCalc::CalcFonctionGlb(const Telement& p)
{
    const Tgrandeur* t = tabGrandeurs[0];
    // A unit made by a product or a quotient is not a text the user gave.
    auto calculee = [this] {
        UniteDonnee = false;
        UniteImposee = false;
    };
    switch (p.CodeFglb) {
    case Minimum:
    case Moyenne:
    case MoyenneAll:
    case MoyenneFFT:
    case Somme:
    case SommeFFT:
    case EcartType:
    case Maximum:
    case IntegraleMuette:
        CalcUnite(p.OperandGlb.get());
        break;
    case Position:
        // Over the pages, POS gives the abscissa of the pages, their first constant.
        if (p.varx && p.varx->genreG != Variable && NbreConst > 0 && tabGrandeurs[indexConst[0]]) {
            RecopieUnite(UniteDe(tabGrandeurs[indexConst[0]]));
            break;
        }
        RecopieUnite(UniteDe(p.varx));
        break;
    case Efficace:
    case EfficaceAll:
    case RmsInstantanee:
    case Initial:
    case Filtrage:
    case Enveloppe:
    case Harmonique:
    case LissageGlissant:
    case LissageCentre:
    case RetardCorr:
    case PhaseContinue:
        RecopieUnite(UniteDe(p.varx));
        break;
    case Origine:
        RecopieUnite(UniteDe(p.vary));
        break;
    case Frequence:
    case FrequenceInstantanee:
        RecopieUnite(UniteDe(t));
        InverseUnite();
        calculee();
        break;
    case Phase:
        RecopieUnite(UniteAngle());
        break;
    case Pente:
    case Derivee: {
        TuniteCalc ux = UniteDe(p.varx);
        TuniteCalc uy = UniteDe(p.vary);
        Tunite pente;
        pente.UniteDerivee(ux, uy, gLin, gLin);
        RecopieUnite(pente);
        UniteDonnee = false;
        break;
    }
    case DeriveeSeconde: {
        const TuniteCalc ux = UniteDe(p.varx);
        AdUnite('-', UniteDe(p.vary), ux);
        MoinsUnite(ux);
        calculee();
        break;
    }
    case Surface: {
        const TuniteCalc ux = UniteDe(p.varx);
        const TuniteCalc uy = UniteDe(p.vary);
        AdUnite('+', ux, uy);
        calculee();
        UniteDesTextes(*this, {{&uy, 1}, {&ux, 1}});
        break;
    }
    case EquaDiff1:
    case EquaDiff2: {
        const TuniteCalc uf = UniteDe(p.OperandGlb.get());
        // A right side that holds the unknowns themselves ("y'=-y") says nothing of their unit:
        // the unknown takes the unit its initial value was given, else none.
        if (uf.Adaptable) {
            RecopieUnite(p.varx && p.varx->UniteDonnee ? UniteDe(p.varx) : TuniteCalc());
            Adaptable = false;
            calculee();
            break;
        }
        const TuniteCalc ut = UniteDe(t);
        AdUnite('+', uf, ut);
        if (p.CodeFglb == EquaDiff2)
            PlusUnite(ut);
        calculee();
        break;
    }
    case Integrale:
    case IntegraleDefinie: {
        // The integral of volts over seconds is in V⋅s, as the user's units write it.
        const TuniteCalc uf = UniteDe(p.OperandGlb.get());
        const TuniteCalc ux = UniteDe(p.varx);
        AdUnite('+', uf, ux);
        calculee();
        UniteDesTextes(*this, {{&uf, 1}, {&ux, 1}});
        break;
    }
    case CodeCorrelation:
    case DefinitionFiltre:
        RecopieUnite(uniteVide);
        break;
    case FonctionPage:
    case PythonVar:
    case PythonConst:
        break;
    default: {
        Tunite vide = uniteVide;
        Tunite soi = *this;
        VerifUniteEgale(vide, soi);
        break;
    }
    }
}

void TuniteCalc::SetUnite()
{
    auto* g = dynamic_cast<Tgrandeur*>(this);
    if (!g)
        return;
    Tfonction& f = *g->fonct;
    switch (f.genreC) {
    case g_experimentale: {
        // An initial value "x0" has the unit of x.
        if (g->nom.size() >= 2 && g->nom.endsWith(u'0')) {
            const Tgrandeur* origine = tabGrandeurs[IndexNom(g->nom.chopped(1))];
            if (origine && origine != g)
                RecopieUnite(*origine);
        }
        return;
    }
    case g_forward:
    case g_texte:
        return;
    default:
        break;
    }
    if (f.genreC == g_diff2 && f.addrYp)
        f.addrYp->Adaptable = true;
    // The unknowns of the differential equations are open while the unit of one of them is
    // computed: an equation that holds them gives none of their units.
    std::vector<Tgrandeur*> inconnues;
    struct Referme {
        std::vector<Tgrandeur*>& liste;
        ~Referme()
        {
            for (Tgrandeur* q : liste)
                q->Adaptable = false;
        }
    } referme{inconnues};
    TsetGrandeur ouvertes;
    if (f.genreC == g_diff1 || f.genreC == g_diff2)
        for (int k = 0; k < NbreGrandeurs; ++k) {
            Tgrandeur* q = tabGrandeurs[k];
            if (q && q->fonct && (q->fonct->genreC == g_diff1 || q->fonct->genreC == g_diff2) &&
                !q->Adaptable) {
                q->Adaptable = true;
                inconnues.push_back(q);
                ouvertes.set(static_cast<std::size_t>(k));
            }
        }
    // A line computed from the unknowns stands for its formula: open, like them, when its formula
    // says nothing more of the unit than they do ("w=u" read by "v'=w-v"), so that the system
    // through that line gets the units it would get with the formula written in the equation.
    for (bool ajout = !inconnues.empty(); ajout;) {
        ajout = false;
        for (int k = 0; k < NbreGrandeurs; ++k) {
            Tgrandeur* q = tabGrandeurs[k];
            if (!q || q == g || q->Adaptable || q->UniteDonnee || q->genreG != Variable || !q->fonct ||
                q->fonct->genreC != g_fonction || !q->fonct->calcul || (q->fonct->depend & ouvertes).none())
                continue;
            TuniteCalc formule;
            try {
                formule.CalcUnite(q->fonct->calcul.get());
            } catch (const EUniteError&) {
                continue;
            }
            if (formule.Adaptable) {
                q->Adaptable = true;
                inconnues.push_back(q);
                ouvertes.set(static_cast<std::size_t>(k));
                ajout = true;
            }
        }
    }
    TuniteCalc U;
    try {
        U.CalcUnite(f.calcul.get());
    } catch (const EUniteError&) {
        Correct = false;
        return;
    }
    puissance = U.puissance;
    coeffSI = U.coeffSI;
    Dimension = U.Dimension;
    DimensionPart = U.DimensionPart;
    Correct = U.Correct;
    Adaptable = U.Adaptable;
    sansDim = U.sansDim;
    // Writing the text must not stop the end of a compilation: a unit that cannot be written
    // stays marked incorrect on its quantity.
    try {
        if (uniteSIActive) {
            puissance = 0;
            coeffSI = 1;
            UniteImposee = false;
            UniteDonnee = false;
            // The SI text is read back, which must not turn an inconsistent unit into a correct one.
            const bool correct = Correct;
            const bool adaptable = Adaptable;
            AffecteNomUnite(NomAff(0));
            Correct = Correct && correct;
            Adaptable = adaptable;
            puissance = 0;
            coeffSI = 1;
        } else {
            UniteImposee = U.UniteImposee;
            UniteDonnee = false;
            // The LaTeX form goes with the text: an earlier one would be written for this unit.
            if (U.UniteImposee) {
                imposeNomUnite(U.FnomUnite);
                FUniteLatex = U.FUniteLatex;
            } else {
                FUniteLatex.clear();
                imposeNomUnite(U.NomAff(0));
            }
            Adaptable = false;
        }
    } catch (const EUniteError&) {
        Correct = false;
    }
    UniteDonnee = false;
}

void ImposeUnite(const Telement* p, const Tunite& U)
{
    if (!p)
        return;
    switch (p->TypeElement) {
    case Operateur:
        switch (p->CodeOp) {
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
            ImposeUnite(p->OperG.get(), U);
            ImposeUnite(p->OperD.get(), U);
            break;
        case u'*':
        case u'/': {
            // 2·π·f·t in radians: the radian is 2·π's, so f is in hertz, not in rad/s.
            const Tunite& Uproduit = AngleDuFacteurPi(*p, U) ? uniteVide : U;
            const TuniteCalc UR = UniteDe(p->OperD.get());
            TuniteCalc UL = UniteDe(p->OperG.get());
            if (!UL.Correct || !UR.Correct)
                UL.setErreurUnite();
            // Only one open side can be solved for. Two fixed sides still lead to the parameters
            // inside them: tau in exp(-t/tau)*cos(w*t) is reached through the exponential.
            if (UL.Adaptable && UR.Adaptable)
                break;
            const bool produit = p->CodeOp == u'*';
            if (UL.Adaptable) {
                Tunite gauche = Uproduit;
                gauche.UniteDonnee = false;
                if (produit)
                    gauche.MoinsUnite(UR);
                else
                    gauche.PlusUnite(UR);
                ImposeUnite(p->OperG.get(), gauche);
            } else {
                ImposeUnite(p->OperG.get(), UL);
            }
            if (UR.Adaptable) {
                Tunite droite = Uproduit;
                droite.UniteDonnee = false;
                if (produit)
                    droite.MoinsUnite(UL);
                else
                    droite.AdUnite('-', UL, Uproduit); // x / b = U gives b = x / U
                ImposeUnite(p->OperD.get(), droite);
            } else {
                ImposeUnite(p->OperD.get(), UR);
            }
            break;
        }
        case u'^': {
            const Telement* exposant = p->OperD.get();
            int8_t n = 0;
            if (exposant && exposant->TypeElement == Nombre && ExposantEntier(exposant->Valeur, n)) {
                // x^0 says nothing of x.
                if (n == 0)
                    break;
                Tunite base = U;
                base.PuissUnite('/', n);
                ImposeUnite(p->OperG.get(), base);
            } else if (exposant && exposant->TypeElement == Nombre && exposant->Valeur != 0 &&
                       ExposantEntier(1 / exposant->Valeur, n) && n != 0) {
                // x^0.5 = U gives x = U².
                Tunite base = U;
                base.PuissUnite('*', n);
                ImposeUnite(p->OperG.get(), base);
            } else {
                ImposeUnite(exposant, uniteVide);
                ImposeUnite(p->OperG.get(), U);
            }
            break;
        }
        default:
            break;
        }
        break;
    case Fonction: {
        Tunite u = U;
        switch (p->CodeF) {
        case absolue:
        case oppose:
        case entier:
        case fractionnaire:
        case reelle:
        case imaginaire:
            break;
        case inverse:
            u.InverseUnite();
            break;
        case Carre:
            u.PuissUnite('/', 2);
            break;
        case racine:
            u.PuissUnite('*', 2);
            break;
        case sinus:
        case cosinus:
        case tangente:
            u = UniteAngle();
            break;
        default:
            u.Init();
            break;
        }
        ImposeUnite(p->Operand.get(), u);
        break;
    }
    case Grandeur:
    case GrandeurIndicee:
    case grandeurEuler: {
        Tgrandeur* g = GrandeurDe(*p);
        if (!EstParametre(g))
            break;
        FixeParametre(*g, U);
        if (uniteSIActive) {
            g->puissance = 0;
            g->coeffSI = 1;
        }
        break;
    }
    case IfThenElse:
        ImposeUnite(p->positif.get(), U);
        ImposeUnite(p->negatif.get(), U);
        break;
    case PieceWise:
        ImposeUnite(p->PWthen.get(), U);
        ImposeUnite(p->PWtestElse.get(), U);
        break;
    case FonctionGlb:
        if (p->CodeFglb == EquaDiff1 || p->CodeFglb == EquaDiff2)
            ImposeUnite(p->OperandGlb.get(), U);
        break;
    default:
        break;
    }
}
