/*
 * Turns compiled expression trees into MathML and gathers them, with headings, in an HTML page
 * held as lines. ElementMathML chooses a writer by kind of node, and the writers call it back for
 * their operands, so a formula is put together from its leaves upward. The page functions share
 * the list of lines: DebutPageMathML empties it, the heading and formula functions append to it,
 * and SauvePageMathML writes what it holds at that moment. ConstruitPageMathML runs these steps
 * for the whole document but leaves the saving to its caller.
 */
#include "shell/mathml_Presentation.h"

#include "model/compile_arbre.h"
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_parseur.h"
#include "util/tavutil_fichier.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_nombres.h"

#include <QDir>
#include <QTemporaryDir>

#include <cmath>

QStringList pageMathML;

namespace {

// The page of this program that describes how the formulas are shown.
const QString pageDescriptionMathML = QStringLiteral("https://www.tavinexo.org/mathml.html");

// Every piece of formula is one MathML element, so that a fraction, a power or a root always
// finds the two terms it expects; entities are written as character codes, which any XML reader
// takes without a declaration.
const QString imaginaireMathML = QStringLiteral("<m:mi>&#x2148;</m:mi>");
// Character references are used because MathML trims ordinary blanks at both ends of a text
// element; these two spaces, U+205F and U+200A, stay and hold the words of a condition away from
// its terms.
const QString espace = QStringLiteral("&#x205F;&#x200A;");

// Groups several pieces into one child. A fraction or a power takes exactly two children, so a +
// b, which is three elements, must be wrapped before it can be a numerator or an exponent.
QString Ligne(const QString& contenu)
{
    return QStringLiteral("<m:mrow>") + contenu + QStringLiteral("</m:mrow>");
}

QString Mo(const QString& op)
{
    return QStringLiteral("<m:mo>") + op + QStringLiteral("</m:mo>");
}

// Parentheses around a piece, as one element.
QString Parentheses(const QString& T)
{
    return Ligne(Mo(QStringLiteral("(")) + T + Mo(QStringLiteral(")")));
}

// A function's name followed by its operands in parentheses, separated by commas.
QString Appel(const QString& nom, const QStringList& operandes)
{
    QString liste;
    for (const QString& o : operandes) {
        // The test looks at the text built so far, not at a position: after an empty first operand
        // the second gets no comma, while an empty operand further on still leaves its comma.
        if (!liste.isEmpty())
            liste += Mo(QStringLiteral(","));
        liste += o;
    }
    return Ligne(nom + Parentheses(liste));
}

QString NomFonctionMathML(const QString& nom)
{
    return QStringLiteral("<m:mi type='function'>") + nom + QStringLiteral("</m:mi>");
}

// A null quantity gives an empty name, so IdentDe still returns an element, with nothing in it,
// which keeps its place as a child of a fraction or a row.
QString NomDe(const Tgrandeur* g)
{
    return g ? g->nom : QString();
}

QString IdentDe(const Tgrandeur* g)
{
    return IdentMathML(NomDe(g));
}

bool EstSommeOuDifference(const Telement* p)
{
    return p && p->TypeElement == Operateur && (p->CodeOp == u'+' || p->CodeOp == u'-');
}

bool EstOppose(const Telement* p)
{
    return p && p->TypeElement == Fonction && p->CodeF == oppose;
}

// The word operators (AND, OR, XOR, NAND, MOD) bind as loosely as a sum in the language, which a
// reader of the formula does not know.
bool EstMotOperateur(const Telement* p)
{
    return p && p->TypeElement == Operateur &&
           (p->CodeOp == u'A' || p->CodeOp == u'O' || p->CodeOp == u'X' || p->CodeOp == u'N' ||
            p->CodeOp == u'M');
}

bool EstOperandeAdditif(const Telement* p)
{
    return EstSommeOuDifference(p) || EstMotOperateur(p);
}

// A condition reads "if ..., then ..., else ..." with nothing to close it: whatever follows it
// would be taken for the end of its last branch.
bool EstCondition(const Telement* p)
{
    return p && p->TypeElement == IfThenElse;
}

// A term that a power or a square would bind to its last part only: an operation, an opposite,
// an inverse or a negative number.
bool DemandeParenthesesPuissance(const Telement* p)
{
    if (p == nullptr)
        return false;
    switch (p->TypeElement) {
    case Operateur:
    case IfThenElse:
        return true;
    case Fonction:
        return p->CodeF == oppose || p->CodeF == inverse || p->CodeF == Carre;
    case Nombre:
        // -2 raised to a power is written with -2 in parentheses, or the sign would seem to apply
        // to the result. The pi node is recognised by its address, before its value is read.
        return p != elementPi && p->Valeur < 0;
    default:
        return false;
    }
}

// Whether operand o of the operation p keeps its parentheses (droite: the right operand). A sum
// or difference under a product or an angle keeps them, so does one subtracted, an opposite
// multiplied and an operation raised to a power; a word operator keeps them under any operation
// but its own chain, and a condition under any operation but a fraction.
bool DemandeParentheses(const Telement* p, const Telement* o, bool droite)
{
    const char16_t op = p->CodeOp;
    // The fraction bar already separates the terms, so (a+b)/(c-d) is shown without parentheses. A
    // null operand has no text and must not yield an empty pair.
    if (o == nullptr || op == u'/')
        return false;
    // This comes before the test on conditions: an exponent is set apart by its raised position,
    // whatever it contains, while the base is judged by DemandeParenthesesPuissance, which covers
    // conditions too. So a^(b+c) loses its parentheses and (a+b)^c keeps them.
    if (op == u'^')
        return !droite && DemandeParenthesesPuissance(o);
    if (EstCondition(o))
        return true;
    // Subtraction is concerned on its right only: a-(b+c) keeps its parentheses, since a-b+c is
    // another value, while (a-b)-c is shown as a-b-c. Under a product both sides count, so a*(-b)
    // keeps them.
    if (op == u'#' || op == u'&' || op == u'*' || op == u'@' || (op == u'-' && droite))
        return EstOperandeAdditif(o) || EstOppose(o);
    // Chains are read from the left: (a AND b) AND c is shown without parentheses, but a AND (b
    // AND c) keeps them. So do (a OR b) AND c and (a+b) AND c, because the operand's code differs
    // from that of the operation.
    if (EstMotOperateur(p))
        return EstOperandeAdditif(o) && (droite || o->CodeOp != op);
    if (op == u'+' || op == u'-')
        return EstMotOperateur(o);
    return false;
}

QString OperateurMathML(const Telement* p)
{
    const char16_t op = p->CodeOp;
    QString L = ElementMathML(p->OperG.get());
    QString R = ElementMathML(p->OperD.get());
    if (DemandeParentheses(p, p->OperG.get(), false))
        L = Parentheses(L);
    if (DemandeParentheses(p, p->OperD.get(), true))
        R = Parentheses(R);
    switch (op) {
    case u'+':
    case u'-':
    case u'=':
        return Ligne(L + Mo(QString(QChar(op))) + R);
    case u'*':
        return Ligne(L + Mo(QStringLiteral("&#x00B7;")) + R);
    case u'<':
        return Ligne(L + Mo(QStringLiteral("&lt;")) + R);
    case u'>':
        return Ligne(L + Mo(QStringLiteral("&gt;")) + R);
    case u'\u2264':
        return Ligne(L + Mo(QStringLiteral("&#x2264;")) + R);
    case u'\u2265':
        return Ligne(L + Mo(QStringLiteral("&#x2265;")) + R);
    case u'A':
    case u'O':
    case u'X':
    case u'N':
    case u'M': {
        // The word operators are written as the language spells them.
        const char* mot = op == u'A'   ? " AND "
                          : op == u'O' ? " OR "
                          : op == u'X' ? " XOR "
                          : op == u'N' ? " NAND "
                                       : " MOD ";
        return Ligne(L + QStringLiteral("<m:mtext>") + QString::fromLatin1(mot) +
                     QStringLiteral("</m:mtext>") + R);
    }
    case u'/':
        return QStringLiteral("<m:mfrac>") + L + R + QStringLiteral("</m:mfrac>");
    case u'^':
        return QStringLiteral("<m:msup>") + L + R + QStringLiteral("</m:msup>");
    // This code and & draw the same thing, the argument of L + iR, and # that of L - iR. The
    // imaginary unit stands directly before R, so a sum there must come in parentheses, i(b+c) and
    // not ib+c; DemandeParentheses sees to it by treating the three codes like a product.
    case u'@':
        return Ligne(NomFonctionMathML(QStringLiteral("arg")) +
                     Parentheses(L + Mo(QStringLiteral("+")) + imaginaireMathML + R));
    case u'#':
        return Ligne(NomFonctionMathML(QStringLiteral("arg")) +
                     Parentheses(L + Mo(QStringLiteral("-")) + imaginaireMathML + R));
    case u'&':
        return Ligne(NomFonctionMathML(QStringLiteral("arg")) +
                     Parentheses(L + Mo(QStringLiteral("+")) + imaginaireMathML + R));
    default:
        return QString();
    }
}

QString FonctionMathML(const Telement* p)
{
    const QString T = ElementMathML(p->Operand.get());
    switch (p->CodeF) {
    case absolue:
        return Ligne(Mo(QStringLiteral("|")) + T + Mo(QStringLiteral("|")));
    case echelon:
        // The unit step, written Υ (the capital upsilon, without accent).
        return Ligne(Mo(QStringLiteral("&#933;")) + Parentheses(T));
    // A product stays bare, as -a*b has the value of -(a*b), but in -(a+b) the sign would
    // otherwise reach the first term only.
    case oppose:
        return Ligne(
            Mo(QStringLiteral("-")) +
            (EstOperandeAdditif(p->Operand.get()) || EstCondition(p->Operand.get()) ? Parentheses(T) : T));
    case inverse:
        return QStringLiteral("<m:mfrac><m:mn>1</m:mn>") + T + QStringLiteral("</m:mfrac>");
    case Carre:
        return QStringLiteral("<m:msup>") +
               (DemandeParenthesesPuissance(p->Operand.get()) ? Parentheses(T) : T) +
               QStringLiteral("<m:mn>2</m:mn></m:msup>");
    case racine:
        return QStringLiteral("<m:msqrt><m:mrow>") + T + QStringLiteral("</m:mrow></m:msqrt>");
    case CodeGamma:
        return Ligne(Mo(QStringLiteral("&#915;")) + Parentheses(T));
    default:
        return Appel(NomFonctionMathML(NomFonction(p->CodeF).toLower()), {T});
    }
}

QString NombreMathML(const Telement* p)
{
    // The comparison is between addresses: the node elementPi is shown as the letter, while
    // another node holding 3.1416 is shown in digits.
    if (p == elementPi)
        return QStringLiteral("<m:mi>&#960;</m:mi>");
    return QStringLiteral("<m:mn>") + ReelVersTextePoint(p->Valeur) + QStringLiteral("</m:mn>");
}

QString IndiceeMathML(const Telement* p)
{
    // Written from the number the reference was read with; a missing one stays as the number
    // writer gives it rather than turned into an integer.
    return Ligne(IdentDe(p->Pvariab) +
                 Parentheses(QStringLiteral("<m:mn>") + ReelVersTextePoint(std::nearbyint(p->Numero)) +
                             QStringLiteral("</m:mn>")));
}

} // namespace

// ---- Names

QString CaractereMathML(QChar c)
{
    switch (c.unicode()) {
    // The characters that XML reserves; accented letters, signs and the others stand as they
    // are in the UTF-8 page.
    case u'&':
        return QStringLiteral("&amp;");
    case u'<':
        return QStringLiteral("&lt;");
    case u'>':
        return QStringLiteral("&gt;");
    case 915:
    case 916:
    case 920:
    case 923:
    case 926:
    case 928:
    case 931:
    case 934:
    case 933:
    case 936:
    case 937:
    case 945:
    case 946:
    case 947:
    case 948:
    case 949:
    case 950:
    case 951:
    case 952:
    case 955:
    case 956:
    case 957:
    case 958:
    case 960:
    case 963:
    case 964:
    case 967:
    case 968:
    case 969:
        return QStringLiteral("&#%1;").arg(c.unicode());
    // These letters are written with the code of the form mathematics gives them.
    case 954: // κ
        return QStringLiteral("&#1008;");
    case 961: // ρ
        return QStringLiteral("&#1009;");
    case 966: // φ
        return QStringLiteral("&#981;");
    // Superscript signs and digits become ordinary ones, so a name ending in a superscript minus
    // and 1 shows -1 at normal height. Superscripts 1, 2 and 3 have codes apart from the others,
    // hence their own cases.
    case 0x207A:
        return QStringLiteral("+");
    case 0x207B:
        return QStringLiteral("-");
    case 0x2070:
        return QStringLiteral("0");
    case 0x00B9:
        return QStringLiteral("1");
    case 0x00B2:
        return QStringLiteral("2");
    case 0x00B3:
        return QStringLiteral("3");
    case 0x2074:
    case 0x2075:
    case 0x2076:
    case 0x2077:
    case 0x2078:
    case 0x2079:
        // Superscripts 4 to 9 have consecutive codes from 0x2074, so the distance gives the digit:
        // 0x2077 is 3 further on and yields 7.
        return QString(QChar(u'4' + (c.unicode() - 0x2074)));
    default:
        return QString(c);
    }
}

QString IdentMathML(const QString& nom)
{
    // MathML shows an identifier of one character in italics and a longer one upright unless told
    // otherwise, so the attribute matters from two characters on. An empty name gives an element
    // without content.
    QString texte = nom.size() < 2 ? QStringLiteral("<m:mi>") : QStringLiteral("<m:mi mathvariant='italic'>");
    for (const QChar c : nom)
        texte += CaractereMathML(c);
    return texte + QStringLiteral("</m:mi>");
}

// ---- Trees

QString ElementMathML(const Telement* p)
{
    // Null is an ordinary input, so the writers pass their children on untested; the answer is
    // empty text, not an empty element.
    if (p == nullptr)
        return QString();
    switch (p->TypeElement) {
    case Operateur:
        return OperateurMathML(p);
    case Fonction:
        return FonctionMathML(p);
    case Nombre:
        return NombreMathML(p);
    case Grandeur:
        return IdentDe(p->Pvar);
    case IfThenElse:
        return IfThenElseMathML(p);
    case PieceWise:
        return PieceWiseMathML(p);
    case RacineMoinsUn:
        return imaginaireMathML;
    case FonctionGlb:
        return FonctionGlbMathML(p);
    case GrandeurIndicee:
    case IncertIndicee:
        return IndiceeMathML(p);
    default:
        return QString();
    }
}

QString IfThenElseMathML(const Telement* p)
{
    const auto mot = [](const QString& texte) {
        return QStringLiteral("<m:mtext mathvariant='bold'>") + texte + QStringLiteral("</m:mtext>");
    };
    return Ligne(mot(QLatin1Char(' ') + espace + QStringLiteral(" if ") + espace + QLatin1Char(' ')) +
                 ElementMathML(p->test.get()) +
                 mot(QLatin1Char(',') + espace + QStringLiteral(" then ") + espace + QLatin1Char(' ')) +
                 ElementMathML(p->positif.get()) +
                 mot(QLatin1Char(',') + espace + QStringLiteral(" else ") + espace) +
                 ElementMathML(p->negatif.get()));
}

QString PieceWiseMathML(const Telement* p)
{
    QString texte = QStringLiteral("<m:mrow><m:mo>{</m:mo><m:mtable>");
    const Telement* lien = p;
    // The cases form a chain through PWtestElse. Following it in a loop puts them in one table
    // under one brace, where recursion would open a new brace at each else. Two tests and a final
    // value give three rows, the last one beginning with "else".
    while (lien != nullptr) {
        texte += QStringLiteral("<m:mtr><m:mtd>") + ElementMathML(lien->PWtest.get()) +
                 QStringLiteral("</m:mtd><m:mtd>") + ElementMathML(lien->PWthen.get()) +
                 QStringLiteral("</m:mtd></m:mtr>");
        const Telement* suite = lien->PWtestElse.get();
        if (suite != nullptr && suite->TypeElement == PieceWise) {
            lien = suite;
            continue;
        }
        texte += QStringLiteral("<m:mtr><m:mtd><m:mtext>else</m:mtext></m:mtd><m:mtd>") +
                 ElementMathML(suite) + QStringLiteral("</m:mtd></m:mtr>");
        lien = nullptr;
    }
    return texte + QStringLiteral("</m:mtable></m:mrow>");
}

QString IntegraleMathML(const Telement* p)
{
    // The sign, the lower bound and the upper bound are the three children, and their order
    // decides their places. The variable after d is the quantity at cMuette in the table, not one
    // taken from the node.
    return Ligne(QStringLiteral("<m:msubsup><m:mo>&#x222B;</m:mo>") + ElementMathML(p->OperandDebut.get()) +
                 ElementMathML(p->OperandFin.get()) + QStringLiteral("</m:msubsup>") +
                 ElementMathML(p->OperandGlb.get()) +
                 Ligne(Mo(QStringLiteral("d")) + IdentDe(tabGrandeurs[cMuette])));
}

QString FonctionGlbMathML(const Telement* p)
{
    const QString X = IdentDe(p->varx);
    const QString Y = IdentDe(p->vary);
    const auto G = [p] { return ElementMathML(p->OperandGlb.get()); };
    const auto D = [p] { return ElementMathML(p->OperandDebut.get()); };
    // The names the language reads, as the expressions on the screen are typed.
    const QString nom = NomFonctionMathML(NomFonctionGlb(p->CodeFglb, true).toLower());
    switch (p->CodeFglb) {
    case Integrale:
        return Appel(nom, {G(), X});
    case Derivee:
        return QStringLiteral("<m:mfrac>") + Ligne(Mo(QStringLiteral("d")) + Y) +
               Ligne(Mo(QStringLiteral("d")) + X) + QStringLiteral("</m:mfrac>");
    case DeriveeSeconde:
        return QStringLiteral("<m:mfrac><m:mrow><m:msup><m:mo>d</m:mo><m:mn>2</m:mn></m:msup>") + Y +
               QStringLiteral("</m:mrow><m:mrow><m:mo>d</m:mo><m:msup>") + X +
               QStringLiteral("<m:mn>2</m:mn></m:msup></m:mrow></m:mfrac>");
    case cCnp:
        // C with the second operand below and the first above.
        return QStringLiteral("<m:msubsup><m:mi>C</m:mi>") + D() + G() + QStringLiteral("</m:msubsup>");
    case Equation:
        return G();
    case FonctionPage:
        return QStringLiteral("<m:mi>Page</m:mi>");
    case IntegraleDefinie:
    case IntegraleMuette:
        return IntegraleMathML(p);
    default:
        break;
    }
    // The other column functions as they are typed: every operand in its place.
    QStringList operandes;
    const std::vector<TargumentGlb> arguments = ArgumentsFonctionGlb(p);
    for (const TargumentGlb& a : arguments)
        operandes << (a.grandeur ? IdentDe(a.grandeur) : ElementMathML(a.expression));
    // Without a list of arguments the operands are read from the node itself: y before x, then the
    // expressions that are set. With vary T, varx t and one expression 5 the call shows (T, t, 5).
    if (arguments.empty()) {
        if (p->vary)
            operandes << Y;
        if (p->varx)
            operandes << X;
        for (const Pelement* e : {&p->OperandGlb, &p->OperandDebut, &p->OperandFin})
            if (*e)
                operandes << ElementMathML(e->get());
    }
    // The name is asked for again because nom is never empty, its tags being there even around
    // nothing. A function without a name or without operands gives no text, where Appel would draw
    // an incomplete call.
    if (NomFonctionGlb(p->CodeFglb, true).isEmpty() || operandes.isEmpty())
        return QString();
    return Appel(nom, operandes);
}

// ---- The page

void DebutPageMathML(const QString& titre)
{
    // Lines added before this call are lost. The title is inserted as markup, as is the text of
    // TitreMathML, so both must be valid HTML text already.
    pageMathML.clear();
    // Several names must agree: the prefix m is bound to the MathML namespace here, the import
    // line hands that prefix to the object whose id is MathPlayer, and the formulas write their
    // elements under m.
    pageMathML << QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD W3 HTML//EN\">")
               << QStringLiteral("<html lang=\"en\" xmlns:m=\"http://www.w3.org/1998/Math/MathML\">")
               << QStringLiteral("<head>")
               << QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />")
               << QStringLiteral("<title>") + titre + QStringLiteral("</title>")
               << QStringLiteral(
                      "<object id=\"MathPlayer\" classid=\"clsid:32F66A20-7614-11D4-BD11-00104BD3F987\" "
                      "title=\"MathPlayer\"><img alt=\"\" src=\"\" longdesc=\"") +
                      pageDescriptionMathML + QStringLiteral("\" /></object>")
               << QStringLiteral("<?import namespace=\"m\" implementation=\"#MathPlayer\" ?>")
               << QStringLiteral("<script language=\"javascript\">") << QStringLiteral("<!--")
               << QStringLiteral("function IsMPInstalled()") << QStringLiteral("{")
               << QStringLiteral("  try {")
               << QStringLiteral("    var oMP = new ActiveXObject(\"MathPlayer.Factory.1\");")
               << QStringLiteral("    return true;") << QStringLiteral("  }")
               << QStringLiteral("  catch(e) {") << QStringLiteral("    return false;")
               << QStringLiteral("  }") << QStringLiteral("}") << QStringLiteral("-->")
               << QStringLiteral("</script>") << QStringLiteral("</head>") << QStringLiteral("<body>");
}

void TitreMathML(const QString& texte)
{
    pageMathML << QStringLiteral("<p><b>") + texte + QStringLiteral("</b></p>");
}

void GrandeurMathML(int index)
{
    const Tgrandeur* g = tabGrandeurs[index];
    if (g == nullptr || !g->fonct)
        return;
    const Tfonction& f = *g->fonct;
    // The whole line is one row: the semantics element takes its first child as the formula.
    const QString S = QStringLiteral("<m:math display='block'><m:semantics><m:mrow>") + IdentMathML(g->nom);
    const QString E = QStringLiteral("</m:mrow></m:semantics></m:math>");
    const Telement* racine = f.calcul.get();
    const QString egal = QStringLiteral("<m:mo>=</m:mo>");
    switch (f.genreC) {
    case g_fonction:
    case g_derivee:
    case g_equation:
    case g_filtrage:
    case g_definitionFiltre:
        pageMathML << S + egal + ElementMathML(racine) + E;
        break;
    case g_diff1:
        pageMathML << S + QStringLiteral("<m:mi>\u2032</m:mi>") + egal + ElementMathML(racine) + E;
        break;
    case g_diff2:
        pageMathML << S + QStringLiteral("<m:mi>\u2033</m:mi>") + egal + ElementMathML(racine) + E;
        break;
    case g_integrale: {
        // When the root is a column function, its inner expression is the integrand and its varx
        // the variable. Otherwise the whole tree is the integrand and an empty name follows the d,
        // since IdentDe accepts null.
        const bool glb = racine != nullptr && racine->TypeElement == FonctionGlb;
        pageMathML << S + egal + QStringLiteral("<m:mo>&#x222B;</m:mo>") +
                          ElementMathML(glb ? racine->OperandGlb.get() : racine) +
                          Ligne(Mo(QStringLiteral("d")) + IdentDe(glb ? racine->varx : nullptr)) + E;
        break;
    }
    // g_deriveeSeconde, which ConstruitPageMathML lets through, has no case above and is drawn
    // here. An empty expression text leaves no formula, but the line break after the switch is
    // added all the same.
    default:
        if (!f.expression.isEmpty())
            pageMathML << S + egal + ElementMathML(racine) + E;
        break;
    }
    pageMathML << QStringLiteral("<br/>");
}

void ModeleMathML(const Tmodele& modele)
{
    // The quantity the model points to comes first; the table is read at indexY only when that
    // pointer is null.
    const Tgrandeur* y = modele.addrY;
    if (y == nullptr)
        y = tabGrandeurs[modele.indexY];
    pageMathML << QStringLiteral("<m:math display='block'> <m:semantics><m:mrow>") + IdentDe(y) +
                      QStringLiteral("<m:mo>=</m:mo>") + ElementMathML(modele.calcul.get()) +
                      QStringLiteral("</m:mrow></m:semantics></m:math>");
}

void FinPageMathML()
{
    pageMathML << QStringLiteral("</body>");
}

void SauvePageMathML(const QString& nomFichier)
{
    // These three bytes are the UTF-8 signature. CaractereMathML leaves accented letters as they
    // are, so a reader that assumed another encoding would show them wrongly.
    QByteArray octets = QByteArrayLiteral("\xEF\xBB\xBF");
    for (const QString& ligne : std::as_const(pageMathML))
        octets += ligne.toUtf8() + '\n';
    EcritFichierEntier(nomFichier, octets);
}

void ConstruitPageMathML()
{
    DebutPageMathML(QStringLiteral("Tavinexo"));
    TitreMathML(QStringLiteral("Phys. quantities"));
    for (int i = 0; i < NbreGrandeurs; ++i) {
        const Tgrandeur* g = tabGrandeurs[i];
        if (g == nullptr || !g->fonct)
            continue;
        // The kind is filtered here because the default branch of GrandeurMathML draws whatever
        // has an expression text, and AccepteModif stores the user's comment in that field.
        switch (g->fonct->genreC) {
        case g_fonction:
        case g_derivee:
        case g_deriveeSeconde:
        case g_equation:
        case g_diff1:
        case g_diff2:
        case g_filtrage:
        case g_definitionFiltre:
        case g_integrale:
            GrandeurMathML(i);
            break;
        default:
            break;
        }
    }
    // The heading appears only when at least one model is counted. The models are numbered from 1,
    // unlike the quantities, so the upper bounds are included.
    if (NbreModeles + NbreModelesDefinis > 0) {
        TitreMathML(QStringLiteral("Fit"));
        for (int m = 1; m <= NbreModeles; ++m)
            if (tabModeles[m])
                ModeleMathML(*tabModeles[m]);
        for (int m = 1; m <= NbreModelesDefinis; ++m)
            if (tabModelesDefinis[m])
                ModeleMathML(*tabModelesDefinis[m]);
    }
    FinPageMathML();
}

// The folder is made on the first call and kept by the static object, so later calls give the same
// path. If it could not be made then, later calls return an empty name as well, and the caller
// must test for that before saving.
QString FichierPageMathML()
{
    // Never the user's folder, where a file of that name may be the user's own.
    static QTemporaryDir prive(QDir(QDir::tempPath()).filePath(QStringLiteral("tavinexo-mathml-XXXXXX")));
    return prive.isValid() ? prive.filePath(QStringLiteral("essai.html")) : QString();
}
