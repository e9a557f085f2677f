#include "shell/mathml_Presentation.h"

#include "model/compile_arbre.h"
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_parseur.h"
#include "util/tavutil_fichier.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_nombres.h"

#include <QDir>

#include <cmath>

QStringList pageMathML;

namespace {

// The page of this program that describes how the formulas are shown.
const QString pageDescriptionMathML = QStringLiteral("https://www.tavinexo.org/mathml.html");

const QString ouvreParenthese = QStringLiteral("<m:mo>(</m:mo>)");
const QString fermeParenthese = QStringLiteral("<m:mo>)</m:mo>)");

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

QString OperateurMathML(const Telement* p)
{
    const char16_t op = p->CodeOp;
    QString L = ElementMathML(p->OperG.get());
    QString R = ElementMathML(p->OperD.get());
    // A sum or difference under a product, a power or an angle keeps its parentheses.
    if (EstSommeOuDifference(p->OperG.get()) &&
        (op == u'#' || op == u'&' || op == u'*' || op == u'@' || op == u'^'))
        L = QStringLiteral("<m:mo>(</m:mo>") + L + QStringLiteral("<m:mo>)</m:mo>");
    if (EstSommeOuDifference(p->OperD.get()) && (op == u'#' || op == u'&' || op == u'*' || op == u'@'))
        R = QStringLiteral("<m:mfenced>") + R + QStringLiteral("</m:mfenced>");
    switch (op) {
    case u'+':
    case u'-':
    case u'=':
        return QStringLiteral("<m:mrow>") + L + QStringLiteral("<m:mo>") + QChar(op) +
               QStringLiteral("</m:mo>") + R + QStringLiteral("</m:mrow>");
    case u'*':
        return QStringLiteral("<m:mrow>") + L + QStringLiteral("<m:mo>&#x00B7;</m:mo>") + R +
               QStringLiteral("</m:mrow>");
    case u'<':
        return QStringLiteral("<m:mrow>") + L + QStringLiteral("<m:mo>&lt;</m:mo>") + R +
               QStringLiteral("</m:mrow>");
    case u'>':
        return QStringLiteral("<m:mrow>") + L + QStringLiteral("<m:mo>&gt;</m:mo>") + R +
               QStringLiteral("</m:mrow>");
    case u'/':
        return QStringLiteral("<m:mfrac>") + L + R + QStringLiteral("</m:mfrac>");
    case u'^':
        return QStringLiteral("<m:msup>") + L + R + QStringLiteral("</m:msup>");
    case u'@':
        return QStringLiteral("arg(") + L + QStringLiteral("<m:mo>+</m:mo><m:mi>&ImaginaryI;</m:mi>") + R +
               u')';
    case u'#':
        return QStringLiteral("arg(") + L + QStringLiteral("<m:mo>-</m:mo><m:mi>&ImaginaryI;</m:mi>") + R +
               u')';
    case u'&':
        return QStringLiteral("<m:mi type='function'>arg</m:mi>(") + L +
               QStringLiteral("+<m:mi>&ImaginaryI;</m:mi>") + R + u')';
    default:
        return QString();
    }
}

QString FonctionMathML(const Telement* p)
{
    const QString T = ElementMathML(p->Operand.get());
    switch (p->CodeF) {
    case absolue:
        return QStringLiteral("<m:mo>|</m:mo>") + T + QStringLiteral("<m:mo>|</m:mo>");
    case echelon:
        return QStringLiteral("<m:mo>&#910;</m:mo>") + ouvreParenthese + T + fermeParenthese;
    case oppose:
        return QStringLiteral("<m:mrow><m:mo>-</m:mo>") + T + QStringLiteral("</m:mrow>");
    case inverse:
        return QStringLiteral("<m:mfrac><m:mn>1</m:mn>") + T + QStringLiteral("</m:mfrac>");
    case Carre:
        return QStringLiteral("<m:msup>") + T + QStringLiteral("<m:mn>2</m:mn></m:msup>");
    case racine:
        return QStringLiteral("<m:msqrt><m:mrow>") + T + QStringLiteral("</m:mrow></m:msqrt>");
    case CodeGamma:
        return QStringLiteral("<m:mo>&#915;</m:mo>") + ouvreParenthese + T + fermeParenthese;
    default:
        return QStringLiteral("<m:mi type='function'>") + NomFonction(p->CodeF).toLower() +
               QStringLiteral("</m:mi>") + ouvreParenthese + T + fermeParenthese;
    }
}

QString NombreMathML(const Telement* p)
{
    if (p == elementPi)
        return QStringLiteral("<m:mi>&#960;</m:mi>");
    return QStringLiteral("<m:mn>") + ReelVersTextePoint(p->Valeur) + QStringLiteral("</m:mn>");
}

QString IndiceeMathML(const Telement* p)
{
    // Written from the number the reference was read with; a missing one stays as the number
    // writer gives it rather than turned into an integer.
    return IdentDe(p->Pvariab) + QStringLiteral("<m:mfenced><m:mn>") +
           ReelVersTextePoint(std::nearbyint(p->Numero)) + QStringLiteral("</m:mn></m:mfenced>");
}

} // namespace

// ---- Names

QString CaractereMathML(QChar c)
{
    switch (c.unicode()) {
    case u'#':
        return QStringLiteral("&#");
    case u'%':
        return QStringLiteral("&%");
    case u'&':
        return QStringLiteral("&&");
    case 176:
        return QStringLiteral("\\degres");
    case 177:
        return QStringLiteral("\\pm");
    case 224:
        return QStringLiteral("\\agrave");
    case 226:
        return QStringLiteral("\\acirc");
    case 232:
        return QStringLiteral("\\egrave");
    case 233:
        return QStringLiteral("\\eacute");
    case 234:
        return QStringLiteral("\\ecirc");
    case 235:
        return QStringLiteral("\\euml");
    case 239:
        return QStringLiteral("\\iuml");
    case 244:
        return QStringLiteral("\\ocirc");
    case 249:
        return QStringLiteral("\\ugrave");
    case 251:
        return QStringLiteral("\\ucirc");
    case 252:
        return QStringLiteral("\\uuml");
    case 915:
    case 916:
    case 920:
    case 923:
    case 926:
    case 928:
    case 931:
    case 934:
    case 936:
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
    // These letters are written with the code of another form of the letter.
    case 933: // Υ
        return QStringLiteral("&#910;");
    case 937: // Ω
        return QStringLiteral("&#911;");
    case 954: // κ
        return QStringLiteral("&#1008;");
    case 961: // ρ
        return QStringLiteral("&#1009;");
    case 966: // φ
        return QStringLiteral("&#981;");
    case 0x207A:
        return QStringLiteral("+");
    case 0x207B:
        return QStringLiteral("-");
    case 0x2264:
        return QStringLiteral("\\leq");
    case 0x2265:
        return QStringLiteral("\\geq");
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
        return QString(QChar(u'4' + (c.unicode() - 0x2074)));
    default:
        return QString(c);
    }
}

QString IdentMathML(const QString& nom)
{
    QString texte = nom.size() < 2 ? QStringLiteral("<m:mi>") : QStringLiteral("<m:mi mathvariant='italic'>");
    for (const QChar c : nom)
        texte += CaractereMathML(c);
    return texte + QStringLiteral("</m:mi>");
}

// ---- Trees

QString ElementMathML(const Telement* p)
{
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
        return QStringLiteral("<m:mi>&ImaginaryI;</m:mi>");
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
    return QStringLiteral("<m:mtext mathvariant='bold'> &ThickSpace; if &ThickSpace; </m:mtext>") +
           ElementMathML(p->test.get()) +
           QStringLiteral("<m:mtext mathvariant='bold'>,&ThickSpace; then &ThickSpace; </m:mtext>") +
           ElementMathML(p->positif.get()) +
           QStringLiteral("<m:mtext mathvariant='bold'>,&ThickSpace; else &ThickSpace;</m:mtext>") +
           ElementMathML(p->negatif.get());
}

QString PieceWiseMathML(const Telement* p)
{
    QString texte = QStringLiteral("<m:mo>{</m:mo><m:mrow><m:mtable>");
    const Telement* lien = p;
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
    return QStringLiteral("<m:msubsup><m:mo>&int;</m:mo>") + ElementMathML(p->OperandDebut.get()) +
           ElementMathML(p->OperandFin.get()) + QStringLiteral("</m:msubsup>") +
           ElementMathML(p->OperandGlb.get()) + QStringLiteral("<m:mrow><m:mo>d</m:mo>") +
           IdentDe(tabGrandeurs[cMuette]) + QStringLiteral("</m:mrow>");
}

QString FonctionGlbMathML(const Telement* p)
{
    const QString X = IdentDe(p->varx);
    const QString Y = IdentDe(p->vary);
    const auto G = [p] { return ElementMathML(p->OperandGlb.get()); };
    const auto D = [p] { return ElementMathML(p->OperandDebut.get()); };
    const QString nom = NomFonctionGlb(p->CodeFglb, false).toLower();
    switch (p->CodeFglb) {
    case Minimum:
    case Position:
    case Moyenne:
    case MoyenneAll:
    case Somme:
    case Efficace:
    case Initial:
    case Frequence:
    case Phase:
    case EcartType:
    case Surface:
    case Maximum:
        return nom + ouvreParenthese + X + fermeParenthese;
    case Pente:
    case Origine:
        return nom + ouvreParenthese + X + u',' + Y + fermeParenthese;
    case Derivee:
        return QStringLiteral("<m:mfrac><m:mrow><m:mo>d</m:mo>") + Y + QStringLiteral("</m:mrow> ") +
               QStringLiteral("<m:mrow><m:mo>d</m:mo>") + X + QStringLiteral("</m:mrow></m:mfrac>");
    case DeriveeSeconde:
        return QStringLiteral("<m:mfrac><m:mrow><m:msup><m:mo>d</m:mo><m:mn>2</m:mn></m:msup>") + Y +
               QStringLiteral("</m:mrow> <m:mrow><m:mo>d</m:mo><m:msup>") + X +
               QStringLiteral("<m:mn>2</m:mn></m:msup></m:mrow></m:mfrac>");
    case cCnp:
        return QStringLiteral("C <m:msup>") + G() + QStringLiteral("</m:msup><m:minf>") + D() +
               QStringLiteral("</m:minf>");
    case cCreneau:
        return QStringLiteral("Creneau") + ouvreParenthese + G() + u',' + D() + fermeParenthese;
    case cTriangle:
        return QStringLiteral("Triangle") + ouvreParenthese + G() + u',' + D() + fermeParenthese;
    case Equation:
        return G();
    case FonctionPage:
        return QStringLiteral("Page");
    case IntegraleDefinie:
    case IntegraleMuette:
        return IntegraleMathML(p);
    case cPoisson:
        return QStringLiteral("Poisson") + ouvreParenthese + X + u',' + G() + fermeParenthese;
    case cGauss:
        return QStringLiteral("Gauss") + ouvreParenthese + G() + u',' + D() + fermeParenthese;
    case cBessel:
        return QStringLiteral("BesselJ") + ouvreParenthese + D() + u',' + G() + fermeParenthese;
    case cPeigne:
        return QStringLiteral("Peigne") + ouvreParenthese + D() + u',' + G() + fermeParenthese;
    case cPhaseModulo:
        return QStringLiteral("PhaseModulo") + ouvreParenthese + X + G() + u',' + D() + fermeParenthese;
    default:
        return QString();
    }
}

// ---- The page

void DebutPageMathML(const QString& titre)
{
    pageMathML.clear();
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
    const QString S = QStringLiteral("<m:math display='block'><m:semantics>") + IdentMathML(g->nom);
    const QString E = QStringLiteral("</m:semantics></m:math>");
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
        const bool glb = racine != nullptr && racine->TypeElement == FonctionGlb;
        pageMathML << S + egal + QStringLiteral("<m:mo>&int;</m:mo>") +
                          ElementMathML(glb ? racine->OperandGlb.get() : racine) +
                          QStringLiteral("<m:mrow><m:mo>d</m:mo>") + IdentDe(glb ? racine->varx : nullptr) +
                          QStringLiteral("</m:mrow>") + E;
        break;
    }
    default:
        if (!f.expression.isEmpty())
            pageMathML << S + egal + QStringLiteral("<m:mtext>") + ElementMathML(racine) +
                              QStringLiteral("</m:mtext>") + E;
        break;
    }
    pageMathML << QStringLiteral("<br/>");
}

void ModeleMathML(const Tmodele& modele)
{
    const Tgrandeur* y = modele.addrY;
    if (y == nullptr)
        y = tabGrandeurs[modele.indexY];
    pageMathML << QStringLiteral("<m:math display='block'> <m:semantics>") + IdentDe(y) +
                      QStringLiteral("<m:mo>=</m:mo>") + ElementMathML(modele.calcul.get()) +
                      QStringLiteral("</m:semantics></m:math>");
}

void FinPageMathML()
{
    pageMathML << QStringLiteral("</body>");
}

void SauvePageMathML(const QString& nomFichier)
{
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

QString FichierPageMathML()
{
    return QDir(repertoireDocuments).filePath(QStringLiteral("essai.html"));
}
