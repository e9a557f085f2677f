// The reader of the expression language: complex expressions rewritten as real trees.
//
// Inside ABS, RE, IM and ARG the imaginary unit j may appear; once the whole expression is
// read, each of those four functions is replaced by a real tree built from the real part, the
// imaginary part, the modulus or the argument of its operand.
#include "model/compile_parseur.h"

#include "model/compile_arbre.h"
#include "util/erreurs.h"

#include <cmath>
#include <numbers>

namespace {

// Turns an expression tree that uses the imaginary unit into one that holds only real nodes.
// ConversionReelle gives the root of the stack to Conv, which copies the tree down to a modulus,
// real part, imaginary part or argument call; from there Part and its helpers recurse over the
// operand and build the one component asked for. The source tree is only read, so an operand can
// be walked several times, once for each component a formula needs. A construct with no complex
// formula ends in an error through the lexer as soon as it is found to hold j.
const QString messageReel = QStringLiteral("The result must be real (Re;Im;Arg;Abs)");

// The node holds the imaginary unit anywhere below it.
bool ContientJ(const Telement* p)
{
    if (!p)
        return false;
    if (p->TypeElement == RacineMoinsUn)
        return true;
    // The list has to name every child link of a node: a link left out would hide a j below it,
    // and the subtree would then be treated as real.
    for (const Pelement* lien :
         {&p->OperG, &p->OperD, &p->Operand, &p->OperandGlb, &p->OperandDer, &p->OperandDebut, &p->OperandFin,
          &p->test, &p->positif, &p->negatif, &p->PWtest, &p->PWthen, &p->PWtestElse, &p->IndexLigne,
          &p->indexPage, &p->IndexLigneE, &p->Istart, &p->Iend})
        if (ContientJ(lien->get()))
            return true;
    return false;
}

// One instance serves one whole expression, because the call counter adds up over the complete
// conversion and is not reset between subtrees.
class Realisation {
public:
    explicit Realisation(const TlexeurExpression& lex) : lex_(lex) {}

    // The tree with ABS, RE, IM and ARG of complex operands made real.
    Pelement Conv(const Telement* p);

private:
    // The trailing underscores keep these values from hiding the function codes imaginaire and
    // argument, which the methods of the class also use.
    enum Partie { reel, imaginaire_, module, argument_ };

    // Picks the formula from the kind of node. Unlike Conv it needs a non-null node, since it
    // reads the type at once.
    Pelement Part(Partie partie, const Telement* p);
    Pelement PartOperateur(Partie partie, const Telement* p);
    Pelement PartFonction(Partie partie, const Telement* p);
    // A subtree without j: itself, 0, its absolute value, its argument.
    Pelement PartReelle(Partie partie, const Telement* p);

    Pelement Re(const Telement* p) { return Part(reel, p); }
    Pelement Im(const Telement* p) { return Part(imaginaire_, p); }
    Pelement Mod(const Telement* p) { return Part(module, p); }
    Pelement Arg(const Telement* p) { return Part(argument_, p); }

    static Pelement Op(char16_t c, Pelement a, Pelement b)
    {
        return OperateurSimplifie(c, std::move(a), std::move(b));
    }
    static Pelement Fn(TCodeFonction code, Pelement a) { return FonctionSimplifiee(code, std::move(a)); }
    static Pelement Nb(double x) { return NouveauNombre(x); }
    static Pelement Zero() { return Pelement(elementZero); }
    // Compares with the shared zero node, not with a value: a quantity that happens to be 0 when
    // evaluated is not recognised and goes through the general formulas.
    static bool EstZero(const Pelement& p) { return p.get() == elementZero; }
    // An angle in radians (the imaginary part of an exponent) in the program's angle unit, as
    // COS, SIN and ARG take and give angles.
    static Pelement Angle(Pelement a) { return EstZero(a) ? std::move(a) : Fn(angle, std::move(a)); }
    // An argument brought back into the half-open turn around 0, as ARG of a real or of j gives
    // it: a multiple or an opposite of an argument, or the imaginary part of an exponent, can
    // leave it. The node is built as it stands, so that no simplification takes the zero away.
    static Pelement Ramene(Pelement a)
    {
        return EstZero(a) ? std::move(a) : NouvelOperateur(u'@', std::move(a), Zero());
    }
    static Pelement SommeCarres(Pelement a, Pelement b)
    {
        return Op(u'+', Fn(Carre, std::move(a)), Fn(Carre, std::move(b)));
    }

    void Compte()
    {
        // Every level of products doubles the work; a bound keeps a long chain of complex
        // factors from exhausting the memory.
        if (++appels_ > appelsMax)
            lex_.Erreur(QStringLiteral("Expression too complicated"));
    }

    // Calls of Conv and Part are counted together; the 100000th still passes and the next one
    // fails.
    static constexpr int appelsMax = 100000;
    const TlexeurExpression& lex_;
    int appels_ = 0;
};

Pelement Realisation::Conv(const Telement* p)
{
    if (!p)
        return nullptr;
    Compte();
    switch (p->TypeElement) {
    case Operateur:
        // Outside the four functions the operators are rebuilt without simplification, so the real
        // part of the expression keeps its shape.
        return NouvelOperateur(p->CodeOp, Conv(p->OperG.get()), Conv(p->OperD.get()));
    case Fonction:
        switch (p->CodeF) {
        case absolue:
            return Mod(p->Operand.get());
        case reelle:
            return Re(p->Operand.get());
        case imaginaire:
            return Im(p->Operand.get());
        case argument:
            return Arg(p->Operand.get());
        default:
            // The operand must become real by itself: the sine of RE(j*x) converts, while the sine
            // of j*x goes down to the bare j and fails in the default case.
            return NouvelleFonction(p->CodeF, Conv(p->Operand.get()));
        }
    case Nombre:
    case Grandeur:
        return CopieElement(p);
    case IfThenElse:
        return NouveauSiAlorsSinon(Conv(p->test.get()), Conv(p->positif.get()), Conv(p->negatif.get()));
    case PieceWise:
        return NouveauPieceWise(Conv(p->PWtest.get()), Conv(p->PWthen.get()), Conv(p->PWtestElse.get()));
    // A j that none of the four functions encloses arrives here, as does every node kind not
    // listed above.
    default:
        lex_.Erreur(messageReel);
    }
}

Pelement Realisation::Part(Partie partie, const Telement* p)
{
    Compte();
    switch (p->TypeElement) {
    case Operateur:
        return PartOperateur(partie, p);
    case Fonction:
        return PartFonction(partie, p);
    case Nombre: {
        const double c = p->Valeur;
        switch (partie) {
        case reel:
            return CopieElement(p);
        case imaginaire_:
            return Zero();
        case module:
            return Nb(std::fabs(c));
        case argument_:
            // A negative constant lies half a turn away: -3 gives pi converted to the program's
            // angle unit, while 3 and 0 give 0.
            return c < 0 ? NouvelleFonction(angle, Pelement(elementPi)) : Zero();
        }
        break;
    }
    case Grandeur:
        switch (partie) {
        case reel:
            return CopieElement(p);
        case imaginaire_:
            return Zero();
        // The sign of a quantity is known only at evaluation, so the modulus and the argument stay
        // as function nodes over a copy of it.
        case module:
            return NouvelleFonction(absolue, CopieElement(p));
        case argument_:
            return NouvelleFonction(argument, CopieElement(p));
        }
        break;
    case RacineMoinsUn:
        switch (partie) {
        case reel:
            return Zero();
        case imaginaire_:
        case module:
            return Pelement(elementUn);
        case argument_:
            return NouvelleFonction(angle, Nb(std::numbers::pi / 2));
        }
        break;
    default:
        break;
    }
    // Other nodes are accepted only when they hold no j: they are then real. Counting them
    // as 0 would give a wrong value without a word.
    if (ContientJ(p))
        lex_.Erreur(messageReel);
    return PartReelle(partie, p);
}

Pelement Realisation::PartReelle(Partie partie, const Telement* p)
{
    switch (partie) {
    case reel:
        return Conv(p);
    case imaginaire_:
        return Zero();
    case module:
        return Fn(absolue, Conv(p));
    case argument_:
        return NouvelleFonction(argument, Conv(p));
    }
    return nullptr;
}

Pelement Realisation::PartOperateur(Partie partie, const Telement* p)
{
    const Telement* a = p->OperG.get();
    const Telement* b = p->OperD.get();
    const char16_t c = p->CodeOp;
    switch (c) {
    case u'+':
    case u'-':
        switch (partie) {
        case reel:
            return Op(c, Re(a), Re(b));
        case imaginaire_:
            return Op(c, Im(a), Im(b));
        case module: {
            Pelement ia = Im(a), ib = Im(b);
            // Two shortcuts avoid a root of squares: a sum with no imaginary part gives the
            // absolute value of its real part, and the next test does the same for a purely
            // imaginary sum. Otherwise 3+4j gives the root of 9+16, that is 5. Nothing is moved
            // out of ia and ib before the second test has decided.
            if (EstZero(ia) && EstZero(ib))
                return Fn(absolue, Op(c, Re(a), Re(b)));
            Pelement ra = Re(a), rb = Re(b);
            if (EstZero(ra) && EstZero(rb))
                return Fn(absolue, Op(c, std::move(ia), std::move(ib)));
            return Fn(racine,
                      SommeCarres(Op(c, std::move(ra), std::move(rb)), Op(c, std::move(ia), std::move(ib))));
        }
        case argument_:
            // The operator & takes the imaginary part first and the real part second. It is built
            // unsimplified because, even with a zero imaginary part, the sign of the real part
            // still decides between 0 and half a turn.
            return NouvelOperateur(u'&', Op(c, Im(a), Im(b)), Op(c, Re(a), Re(b)));
        }
        break;
    case u'*':
        switch (partie) {
        case reel:
            // For (2+3j)*(4+5j) this gives 8-15 = -7, and the imaginary case below gives 12+10 =
            // 22. Each component visits both operands twice, which is the doubling that Compte
            // bounds.
            return Op(u'-', Op(u'*', Re(a), Re(b)), Op(u'*', Im(a), Im(b)));
        case imaginaire_:
            return Op(u'+', Op(u'*', Im(a), Re(b)), Op(u'*', Im(b), Re(a)));
        case module:
            return Op(u'*', Mod(a), Mod(b));
        case argument_:
            return Op(u'@', Arg(a), Arg(b));
        }
        break;
    case u'/':
        switch (partie) {
        case reel: {
            Pelement rb = Re(b), ib = Im(b);
            // With a purely imaginary divisor the real part comes from the imaginary part of the
            // dividend: (1+2j)/(4j) has the real part 2/4.
            if (EstZero(rb))
                return Op(u'/', Im(a), std::move(ib));
            if (EstZero(ib))
                return Op(u'/', Re(a), std::move(rb));
            // Multiplies by the conjugate of the divisor: (1+2j)/(3+4j) gives (3+8)/25 = 0.44 here
            // and (6-4)/25 = 0.08 for the imaginary part. Re(b) and Im(b) are built again because
            // rb and ib have been moved into the numerator.
            return Op(u'/', Op(u'+', Op(u'*', Re(a), std::move(rb)), Op(u'*', Im(a), std::move(ib))),
                      SommeCarres(Re(b), Im(b)));
        }
        case imaginaire_: {
            Pelement rb = Re(b), ib = Im(b);
            if (EstZero(ib))
                return Op(u'/', Im(a), std::move(rb));
            if (EstZero(rb))
                return Fn(oppose, Op(u'/', Re(a), std::move(ib)));
            return Op(u'/', Op(u'-', Op(u'*', std::move(rb), Im(a)), Op(u'*', Re(a), std::move(ib))),
                      SommeCarres(Re(b), Im(b)));
        }
        case module:
            return Op(u'/', Mod(a), Mod(b));
        case argument_:
            return Op(u'#', Arg(a), Arg(b));
        }
        break;
    case u'^':
        // A constant exponent uses the polar form, for real bases too: with a = -2 and n = 3, the
        // modulus 8 times the cosine of three half turns gives -8.
        if (b->TypeElement == Nombre) {
            const double n = b->Valeur;
            switch (partie) {
            case reel:
                return Op(u'*', Op(u'^', Mod(a), Nb(n)), Fn(cosinus, Op(u'*', Arg(a), Nb(n))));
            case imaginaire_:
                return Op(u'*', Op(u'^', Mod(a), Nb(n)), Fn(sinus, Op(u'*', Arg(a), Nb(n))));
            case module:
                return Op(u'^', Mod(a), Nb(n));
            case argument_:
                return Ramene(Op(u'*', Nb(n), Arg(a)));
            }
        }
        // Tests the base and the exponent together; a power without j is simply copied as a real
        // subtree.
        if (ContientJ(p))
            lex_.Erreur(QStringLiteral("With complex numbers, the exponent must be an integer"));
        return PartReelle(partie, p);
    default:
        if (ContientJ(p))
            lex_.Erreur(QStringLiteral("Operator not allowed in complex numbers"));
        return PartReelle(partie, p);
    }
    return nullptr;
}

Pelement Realisation::PartFonction(Partie partie, const Telement* p)
{
    const Telement* x = p->Operand.get();
    switch (p->CodeF) {
    case oppose:
        switch (partie) {
        case reel:
            return Fn(oppose, Re(x));
        case imaginaire_:
            return Fn(oppose, Im(x));
        case module:
            return Mod(x);
        case argument_:
            // Both parts change sign before the angle is taken, so the result is in range without
            // adding half a turn and bringing it back.
            return NouvelOperateur(u'&', Fn(oppose, Im(x)), Fn(oppose, Re(x)));
        }
        break;
    case inverse:
        switch (partie) {
        case reel:
            // The inverse is the conjugate over the squared modulus: 3+4j gives 3/25 = 0.12, and
            // -4/25 = -0.16 for the imaginary part.
            return Op(u'/', Re(x), Fn(Carre, Mod(x)));
        case imaginaire_:
            return Op(u'/', Fn(oppose, Im(x)), Fn(Carre, Mod(x)));
        case module:
            return Fn(inverse, Mod(x));
        case argument_:
            // For x = -3 the argument is half a turn and its opposite falls on the excluded end of
            // the range, hence the correction.
            return Ramene(Fn(oppose, Arg(x)));
        }
        break;
    case Carre:
        switch (partie) {
        case reel:
            return Op(u'-', Fn(Carre, Re(x)), Fn(Carre, Im(x)));
        case imaginaire_:
            return Op(u'*', Nb(2), Op(u'*', Re(x), Im(x)));
        case module:
            // The squared modulus needs no root: (3+4j) squared has the modulus 9+16 = 25.
            return SommeCarres(Re(x), Im(x));
        case argument_:
            return Ramene(Op(u'*', Nb(2), Arg(x)));
        }
        break;
    case racine:
        switch (partie) {
        case reel:
            // Takes half the argument and the root of the modulus: for -4, the modulus 4 and half
            // a turn give 2 times the cosine of a quarter turn, so 0, and the imaginary part is 2.
            return Op(u'*', Fn(racine, Mod(x)), Fn(cosinus, Op(u'*', Arg(x), Nb(0.5))));
        case imaginaire_:
            return Op(u'*', Fn(racine, Mod(x)), Fn(sinus, Op(u'*', Arg(x), Nb(0.5))));
        case module:
            return Fn(racine, Fn(racine, SommeCarres(Re(x), Im(x))));
        case argument_:
            // Half of an argument already in range stays in range, so Ramene is not needed here.
            return Op(u'*', Nb(0.5), NouvelOperateur(u'&', Im(x), Re(x)));
        }
        break;
    case exponentielle:
        switch (partie) {
        case reel:
            // The imaginary part of the exponent is in radians, so it passes through Angle before
            // the cosine, which reads the program's unit.
            return Op(u'*', Fn(cosinus, Angle(Im(x))), Fn(exponentielle, Re(x)));
        case imaginaire_:
            return Op(u'*', Fn(exponentielle, Re(x)), Fn(sinus, Angle(Im(x))));
        case module:
            return Fn(exponentielle, Re(x));
        case argument_:
            return Ramene(Angle(Im(x)));
        }
        break;
    default:
        if (ContientJ(x))
            lex_.Erreur(QStringLiteral("Function not allowed in complex numbers"));
        return PartReelle(partie, p);
    }
    return nullptr;
}

} // namespace

void TanalyseurExpression::ConversionReelle()
{
    Realisation r(lex);
    // The stack keeps the original tree until the new one is complete and checked: if Conv fails,
    // Abandon still finds the old operand in place to free.
    Pelement reel = r.Conv(pile[0].get());
    if (ContientJ(reel.get()))
        Erreur(messageReel);
    pile[0] = std::move(reel);
}
