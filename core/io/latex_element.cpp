// Expression trees as LaTeX mathematics.
#include "io/latex.h"

#include "model/compile_arbre.h"
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_parseur.h"
#include "util/tavutil_nombres.h"
#include "util/tavutil_texte.h"

#include <QStringList>

#include <cmath>
#include <vector>

namespace {

// A null quantity gives an empty name, which lets the callers below pass Pvar, varx or vary
// without testing them.
QString NomGrandeurLatex(const Tgrandeur* g)
{
    return g != nullptr ? ChaineVersLatexMath(g->nom) : QString();
}

// False for null and for any node that is not an operator: CodeOp is compared only once
// TypeElement has been checked.
bool EstOperateur(const Telement* p, std::initializer_list<char16_t> codes)
{
    if (p == nullptr || p->TypeElement != Operateur)
        return false;
    for (const char16_t c : codes)
        if (p->CodeOp == c)
            return true;
    return false;
}

// Only u'+' and u'-' count, since these bind more loosely than what may surround them: (a+b)*c
// needs its brackets, a*b*c does not.
bool EstSomme(const Telement* p)
{
    return EstOperateur(p, {u'+', u'-'});
}

// A value whose sign a power written after it would seem to take.
bool EstNegatif(const Telement* p)
{
    if (p == nullptr)
        return false;
    // Two shapes carry a leading minus: a negative number and an oppose node. Without brackets, -2
    // to the power 2 would print as -2^{2}, which reads as -4 instead of 4.
    return (p->TypeElement == Nombre && p->Valeur < 0) || (p->TypeElement == Fonction && p->CodeF == oppose);
}

// Tells LatexOperation that a product by this parameter is to be written as a quotient. Only
// quantities of genre ParamNormal qualify.
bool EstParametreInverse(const Telement* p)
{
    if (p == nullptr || p->TypeElement != Grandeur || p->Pvar == nullptr || p->Pvar->genreG != ParamNormal)
        return false;
    const TCodeParam k = CodeParamDeGrandeur(ParamNormal, p->Pvar->indexG);
    // The range test must stay before the table access: paramInverse is read only for codes 1 to
    // NbreMaxParam.
    return k >= 1 && k <= NbreMaxParam && paramInverse[k];
}

QString Parentheses(const QString& s)
{
    return u'(' + s + u')';
}

// The row number of an indexed quantity, as it is written after its name.
QString Numero(double v)
{
    // The row number is held as a double, so 2.9999999 is rounded to "3". Format 'f' without
    // decimals keeps large numbers out of exponent notation, and NaN or infinity gives an empty
    // text.
    const double n = std::nearbyint(v);
    return std::isfinite(n) ? QString::number(n, 'f', 0) : QString();
}

// Converts both operands first, then restores the brackets that the shape of the tree implies but
// a flat text would lose, and last joins the two around the operator. The node must be an
// Operateur; a missing operand becomes an empty text.
QString LatexOperation(const Telement* p)
{
    const char16_t op = p->CodeOp;
    const Telement* gauche = p->OperG.get();
    const Telement* droite = p->OperD.get();
    QString L = ElementVersLatex(gauche);
    QString R = ElementVersLatex(droite);
    // A sum keeps its brackets under a product or a power, and as what a difference takes away;
    // the base of a power keeps them around any operation and around a negative value.
    const bool produitOuAngle = op == u'#' || op == u'&' || op == u'*' || op == u'@';
    // For (a+b)^2 the left operand is a sum under u'^', so L becomes "(a+b)" and the result
    // "(a+b)^{2}". A quotient as base takes \left( and \right) instead, because plain parentheses
    // do not grow to the height of a fraction.
    if ((EstSomme(gauche) && (produitOuAngle || op == u'^')) ||
        (op == u'^' && (gauche != nullptr && (gauche->TypeElement == Operateur || EstNegatif(gauche)))))
        L = gauche != nullptr && gauche->TypeElement == Operateur && gauche->CodeOp == u'/'
                ? QStringLiteral("\\left(") + L + QStringLiteral("\\right)")
                : Parentheses(L);
    // Without this, a-(b-c) would print as a-b-c, which has another value. After u'+' the brackets
    // can go, and an exponent or a denominator is already grouped by its braces.
    if (EstSomme(droite) && (produitOuAngle || op == u'-'))
        R = Parentheses(R);
    switch (op) {
    case u'+':
    case u'-':
    case u'<':
    case u'=':
    case u'>':
        return L + QChar(op) + R;
    case u'@':
        return L + u'+' + R;
    case u'#':
        return L + u'-' + R;
    case u'*':
        // With an inverse parameter T on the right, x*T is written \frac{x}{T}. Only the right
        // operand is examined, so the same parameter as left factor gives an ordinary product.
        if (EstParametreInverse(droite))
            return QStringLiteral("\\frac{") + L + QStringLiteral("}{") + R + u'}';
        return L + QStringLiteral("\\cdot ") + R;
    case u'/':
        return QStringLiteral("\\frac{") + L + QStringLiteral("}{") + R + u'}';
    case u'^':
        return L + QStringLiteral("^{") + R + u'}';
    // Written as the argument of left + j right. A sum on the right was bracketed above, so \jmath
    // applies to all of it.
    case u'&':
        return QStringLiteral("\\arg(") + L + QStringLiteral("+\\jmath") + R + u')';
    // An unknown operator gives an empty text, and both operands disappear from the formula with
    // it.
    default:
        return QString();
    }
}

// The functions whose argument is bracketed after their name.
bool ArgumentEntreParentheses(TCodeFonction code)
{
    // This list must agree with LatexFonction: the codes here get their brackets before its
    // switch, while those written by appel or by its default case add their own. A code present on
    // both sides would print two pairs.
    switch (code) {
    case ArcTangente:
    case Carre:
    case exponentielle:
    case lognep:
    case logdec:
    case sinus:
    case cosinus:
    case tangente:
    case sinusCardinal:
    case reelle:
    case imaginaire:
    case argument:
        return true;
    default:
        return false;
    }
}

QString LatexFonction(const Telement* p)
{
    QString A = ElementVersLatex(p->Operand.get());
    // The test is on the converted text: for sin(a/b), A starts with \frac and takes growing
    // brackets, giving \sin \left(\frac{a}{b}\right). A sum that begins with a fraction takes them
    // too.
    if (ArgumentEntreParentheses(p->CodeF))
        A = A.startsWith(QStringLiteral("\\frac")) ? QStringLiteral("\\left(") + A + QStringLiteral("\\right)")
                                                   : Parentheses(A);
    // The name passed in already ends with its opening bracket; appel adds the argument and the
    // closing one.
    auto appel = [&A](const char* nom) { return QString::fromLatin1(nom) + A + u')'; };
    switch (p->CodeF) {
    case absolue:
        return QStringLiteral("\\| ") + A + QStringLiteral(" \\|");
    case echelon:
        return appel("\\Upsilon (");
    case oppose:
        // The opposite of a sum is that of the whole sum.
        return u'-' + (EstSomme(p->Operand.get()) ? Parentheses(A) : A);
    case inverse:
        return QStringLiteral("\\frac{1}{") + A + u'}';
    case ArcTangente:
        return QStringLiteral("\\arctan ") + A;
    case entier:
    case entierInf:
        return QStringLiteral("\\lfloor {") + A + QStringLiteral("} \\rfloor");
    case entierSup:
        return QStringLiteral("\\lceil {") + A + QStringLiteral("} \\rceil");
    // A was bracketed above, so the square covers the whole argument: "(a+b)^2".
    case Carre:
        return A + QStringLiteral("^2");
    case racine:
        return QStringLiteral("\\sqrt{") + A + u'}';
    case exponentielle:
        return QStringLiteral("\\exp ") + A;
    case lognep:
        return QStringLiteral("\\ln ") + A;
    case logdec:
        return QStringLiteral("\\log ") + A;
    case sinus:
        return QStringLiteral("\\sin ") + A;
    case cosinus:
        return QStringLiteral("\\cos ") + A;
    case tangente:
        return QStringLiteral("\\tan ") + A;
    case sinusCardinal:
        return QStringLiteral("\\rm{sinc} ") + A;
    case errorFunction:
        return appel("\\rm{erf}(");
    case ArcSinus:
        return appel("\\arcsin (");
    case arcCosinus:
        return appel("\\arccos (");
    case CodeGamma:
        return appel("\\Gamma (");
    case CodeFact:
        return A + u'!';
    case CosHyper:
        return appel("\\cosh (");
    case sinHyper:
        return appel("\\sinh (");
    case tanHyper:
        return appel("\\tanh (");
    // LaTeX has no commands for the inverse hyperbolic functions.
    case ArgTanHyper:
        return appel("\\operatorname{atanh} (");
    case ArgCosHyper:
        return appel("\\operatorname{acosh} (");
    case ArgSinHyper:
        return appel("\\operatorname{asinh} (");
    case reelle:
        return QStringLiteral("\\Re ") + A;
    case imaginaire:
        return QStringLiteral("\\Im ") + A;
    case argument:
        return QStringLiteral("\\arg ") + A;
    // An unresolved function shows as a question mark, and its argument is dropped.
    case NotFunction:
    case FonctInconnue:
        return QStringLiteral("?");
    default:
        return NomFonction(p->CodeF).toLower() + u'(' + A + u')';
    }
}

// The cases of the switch have a notation of their own and return at once; the remaining functions
// leave it and are written as a call, name(argument,argument). Operands that are null give empty
// texts.
QString LatexFonctionGlb(const Telement* p)
{
    const QString x = NomGrandeurLatex(p->varx);
    const QString y = NomGrandeurLatex(p->vary);
    const QString G = ElementVersLatex(p->OperandGlb.get());
    const QString D = ElementVersLatex(p->OperandDebut.get());
    switch (p->CodeFglb) {
    case cCnp:
        return QStringLiteral("C_{") + G + QStringLiteral("}{") + D + u'}';
    case Equation:
        return G;
    // Only the names of the two quantities are used, vary over varx; the operands play no part.
    case Derivee:
        return QStringLiteral("\\frac{ \\mathrm{d} ") + y + QStringLiteral("}{ \\mathrm{d} ") + x + u'}';
    case FonctionPage:
        return QStringLiteral("Page");
    // Both kinds of integral share one form. The variable after the d is the quantity at cMuette,
    // not varx.
    case IntegraleDefinie:
    case IntegraleMuette:
        return QStringLiteral("\\int_{") + ElementVersLatex(p->OperandDebut.get()) + QStringLiteral("}^{") +
               ElementVersLatex(p->OperandFin.get()) + u'}' + G + QStringLiteral("\\, \\mathrm{d} ") +
               NomGrandeurLatex(tabGrandeurs[cMuette]);
    default:
        break;
    }
    // The others as they are typed, with the names the language reads.
    const std::vector<TargumentGlb> arguments = ArgumentsFonctionGlb(p);
    const QString nom = NomFonctionGlb(p->CodeFglb, true).toLower();
    // Without arguments or a name there is no call to write, so the result is empty rather than a
    // bare pair of brackets.
    if (arguments.empty() || nom.isEmpty())
        return QString();
    QStringList textes;
    // Each argument is either a quantity or an expression; a null grandeur means the expression is
    // the one to convert.
    for (const TargumentGlb& a : arguments)
        textes << (a.grandeur ? NomGrandeurLatex(a.grandeur) : ElementVersLatex(a.expression));
    return nom + u'(' + textes.join(u',') + u')';
}

// Follows the chain of PWtestElse links in a loop, so that an "else" that is itself a PieceWise
// continues the same dcases environment instead of nesting another. Two chained tests with a final
// value give test 1, test 2 and one else entry.
QString ChaineConditions(const Telement* p)
{
    QString texte = QStringLiteral("\\begin{dcases} ");
    const Telement* maillon = p;
    while (maillon != nullptr && maillon->TypeElement == PieceWise) {
        texte += ElementVersLatex(maillon->PWtest.get()) + QStringLiteral("& ") +
                 ElementVersLatex(maillon->PWthen.get()) + QStringLiteral("\\newline");
        const Telement* suivant = maillon->PWtestElse.get();
        // A final value that is not a PieceWise is the else entry; the loop then ends, as its
        // condition fails on that node. A null link ends the chain with no else entry.
        if (suivant != nullptr && suivant->TypeElement != PieceWise)
            texte += QStringLiteral("\\text{else} & ") + ElementVersLatex(suivant) + QStringLiteral("\\newline");
        maillon = suivant;
    }
    return texte + QStringLiteral("\\end{dcases}");
}

} // namespace

// Picks the converter by node type; the converters call back here for their operands, so the
// recursion goes as deep as the tree. Since null gives an empty text, they may pass operands
// without testing them.
QString ElementVersLatex(const Telement* p)
{
    if (p == nullptr)
        return QString();
    switch (p->TypeElement) {
    case Operateur:
        return LatexOperation(p);
    case Fonction:
        return LatexFonction(p);
    case Nombre:
        // Pi is recognised by the address of the shared node elementPi, not by value: a number
        // typed as 3.14159 keeps its digits.
        return p == elementPi ? QStringLiteral("\\pi") : ReelVersTextePoint(p->Valeur);
    case Grandeur:
        return NomGrandeurLatex(p->Pvar);
    case IfThenElse:
        return QStringLiteral(" \\textrm{if } ") + ElementVersLatex(p->test.get()) + QStringLiteral(" \\newline") +
               QStringLiteral(" \\textrm{ then } ") + ElementVersLatex(p->positif.get()) +
               QStringLiteral(" \\newline") + QStringLiteral(" \\textrm{ else } ") +
               ElementVersLatex(p->negatif.get());
    case PieceWise:
        return ChaineConditions(p);
    case RacineMoinsUn:
        return QStringLiteral("\\jmath");
    case FonctionGlb:
        return LatexFonctionGlb(p);
    case GrandeurIndicee:
    case IncertIndicee:
        return NomGrandeurLatex(p->Pvariab) + u'[' + Numero(p->Numero) + u']';
    default:
        return QString();
    }
}
