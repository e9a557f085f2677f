// Expressions written back as text and as pgfmath.
#include "model/compile_impression.h"

#include "model/compile_arbre.h"
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_parseur.h"
#include "util/maths_vecteur.h"
#include "util/tavutil_nombres.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const QChar pointMedian(0x00B7);

// Binding strength of the arithmetic operators; 0 for every other node.
int Priorite(const Telement* p)
{
    if (!p || p->TypeElement != Operateur)
        return 0;
    switch (p->CodeOp) {
    case u'+':
    case u'-':
        return 1;
    case u'*':
    case u'/':
        return 2;
    case u'^':
        return 3;
    default:
        return 0;
    }
}

// The model being written: the genre of its fitted parameters and its abscissa. In a model of
// the parameter graph the parameters of the variables graph are its variables: they stand by
// their names, and its abscissa is one of them.
struct TcontexteImpression {
    TgenreGrandeur genreParam = ParamNormal;
    const Tgrandeur* abscisse = nullptr;
};
TcontexteImpression contexteImpression;

// Sets the context for the writing of one model, and the default back at its end.
class TimpressionModele {
public:
    explicit TimpressionModele(const Tmodele& modele)
    {
        contexteImpression.genreParam = modele.GenreParam;
        contexteImpression.abscisse = tabGrandeurs[modele.indexX];
    }
    ~TimpressionModele() { contexteImpression = TcontexteImpression(); }
    TimpressionModele(const TimpressionModele&) = delete;
    TimpressionModele& operator=(const TimpressionModele&) = delete;
};

// A parameter written as its value: one of the model's fitted parameters, or a parameter of the
// parameter graph, whose value is the same for every page.
bool EstParametreAjuste(const Tgrandeur* g)
{
    if (!g || g == contexteImpression.abscisse)
        return false;
    return g->genreG == contexteImpression.genreParam || g->genreG == ParamGlb;
}

// A fitted parameter fitted through its inverse stands as the right operand of a product whose
// printed form is a quotient.
bool EstParametreInverse(const Telement* p)
{
    if (!p || p->TypeElement != Grandeur || contexteImpression.genreParam != ParamNormal || !p->Pvar ||
        p->Pvar->genreG != ParamNormal || p->Pvar == contexteImpression.abscisse)
        return false;
    const TCodeParam k = CodeParamDeGrandeur(ParamNormal, p->Pvar->indexG);
    return k >= 1 && k <= NbreMaxParam && paramInverse[k];
}

// The value a parameter is written with: that of the screen. A parameter fitted through its
// inverse holds the inverse while the model is computed; it is written as the divisor the user
// typed, with the value shown for it.
double ValeurParametreEcrite(const Telement* p)
{
    const double v = p->Pvar->valeurCourante;
    return EstParametreInverse(p) ? 1 / v : v;
}

// Decimal exponent, a multiple of 3, of the engineering form of v; 0 for 0 and for values that
// are not finite.
int ExposantIngenieur(double v)
{
    if (!std::isfinite(v) || v == 0)
        return 0;
    return 3 * static_cast<int>(std::floor(std::log10(std::fabs(v)) / 3));
}

QString TexteValeurNum(double v, double u, bool isLatex)
{
    const double absV = std::fabs(v);
    int chiffres = 7;
    if (!std::isnan(u) && absV > u && absV < u * 1e9) {
        // Down to the decade of the uncertainty's first digit: one digit fewer rounded the value
        // to ten uncertainties, so that 123.456 ± 0.01 read 123.5.
        const double d = std::floor(std::log10(absV)) - std::floor(std::log10(u)) + 1;
        if (std::isfinite(d))
            chiffres = static_cast<int>(std::clamp(d, 3.0, 15.0));
    }
    const int exposant = ExposantIngenieur(v);
    // Below 1e-308 the power of ten that scales the value back would overflow: it is applied in
    // two halves.
    const int moitie = -exposant / 2;
    const double mantisse = v * std::pow(10.0, moitie) * std::pow(10.0, -exposant - moitie);
    // Digits before the point eat into the decimals, whatever the sign.
    int decimales = chiffres - 1;
    if (std::fabs(mantisse) >= 10)
        --decimales;
    if (std::fabs(mantisse) >= 100)
        --decimales;
    QString texte = ReelFixeVersTextePoint(mantisse, chiffres, decimales);
    if (isLatex) {
        if (exposant != 0)
            texte += QStringLiteral("*10^(") + QString::number(exposant) + u')';
        return texte;
    }
    texte.replace(u'.', separateurDecimal());
    if (exposant != 0)
        texte += pointMedian + QStringLiteral("10") + EntierEnExposant(exposant);
    return texte;
}

QString ValeurNumElement(const Telement* p)
{
    return TexteValeurNum(ValeurParametreEcrite(p), p->Pvar->IncertCourante, false);
}

// The significant digits of the numbers of a picture's curve: the curve must give the model's
// values, not those of the digits its uncertainty justifies.
constexpr int chiffresPgf = 10;

// v in fixed notation with `chiffres` significant digits, without the trailing zeros.
QString FixePgf(double v, int chiffres)
{
    if (v == 0)
        return QStringLiteral("0");
    const int ordre = static_cast<int>(std::floor(std::log10(std::fabs(v))));
    QString texte = QString::number(v, 'f', std::clamp(chiffres - 1 - ordre, 0, 340));
    if (texte.contains(u'.')) {
        while (texte.endsWith(u'0'))
            texte.chop(1);
        if (texte.endsWith(u'.'))
            texte.chop(1);
    }
    return texte;
}

// A parameter's value in a picture: the engineering form of the screen, mantissa*10^(e), with
// the digits of a curve.
QString ParametrePgf(const Telement* p)
{
    const double v = ValeurParametreEcrite(p);
    if (!std::isfinite(v))
        return QString();
    const int exposant = ExposantIngenieur(v);
    const int moitie = -exposant / 2;
    const double mantisse = v * std::pow(10.0, moitie) * std::pow(10.0, -exposant - moitie);
    QString texte = FixePgf(mantisse, chiffresPgf);
    if (exposant != 0)
        texte += QStringLiteral("*10^(") + QString::number(exposant) + u')';
    return texte;
}

// A fitted value written in engineering form is a product, mantissa·10^e.
bool ValeurEnProduit(const Telement* p)
{
    return p && p->TypeElement == Grandeur && EstParametreAjuste(p->Pvar) &&
           ExposantIngenieur(ValeurParametreEcrite(p)) != 0;
}

// A value that starts with a sign, or an opposite, would give its sign to the power.
bool Negatif(const Telement* p)
{
    if (!p)
        return false;
    switch (p->TypeElement) {
    case Nombre:
        return p->Valeur < 0;
    case Grandeur:
        return EstParametreAjuste(p->Pvar) && p->Pvar->valeurCourante < 0;
    case Fonction:
        return p->CodeF == oppose;
    default:
        return false;
    }
}

// The left operand must be bracketed to keep its meaning under the operator op: a sum under a
// product, a quotient or a power, any arithmetic operator under a power, and a printed product
// or a negative value as the base of a power.
bool ParentheseGauche(char16_t op, const Telement* gauche)
{
    const int pg = Priorite(gauche);
    switch (op) {
    case u'*':
    case u'/':
        return pg == 1;
    case u'^':
        return pg != 0 || ValeurEnProduit(gauche) || Negatif(gauche);
    default:
        return false;
    }
}

// The same for the right operand: a sum under a product, a difference or a quotient, a product
// or a quotient under a quotient, and a printed product as a divisor (also that of a parameter
// fitted through its inverse). Exponents are grouped by the caller.
bool ParentheseDroite(char16_t op, const Telement* droite)
{
    const int pd = Priorite(droite);
    switch (op) {
    case u'*':
        return pd == 1 || (EstParametreInverse(droite) && ValeurEnProduit(droite));
    case u'-':
        return pd == 1;
    case u'/':
        return (pd != 0 && pd <= 2) || ValeurEnProduit(droite);
    default:
        return false;
    }
}

QString EntreParentheses(const QString& s)
{
    return u'(' + s + u')';
}

QString NomDe(const Tgrandeur* g)
{
    return g ? g->nom : QString();
}

QString TexteOperateur(const Telement* p)
{
    const char16_t op = p->CodeOp;
    QString L = TexteElement(p->OperG.get());
    if (ParentheseGauche(op, p->OperG.get()))
        L = EntreParentheses(L);
    QString R = TexteElement(p->OperD.get());
    if (ParentheseDroite(op, p->OperD.get()))
        R = EntreParentheses(R);
    switch (op) {
    case u'*':
        return L + (EstParametreInverse(p->OperD.get()) ? QChar(u'/') : pointMedian) + R;
    case u'/':
        return L + u'/' + R;
    case u'+':
        return R.startsWith(u'-') ? L + u' ' + R : L + QStringLiteral(" + ") + R;
    case u'-':
        return R.startsWith(u'-') ? L + QStringLiteral(" + ") + R.mid(1) : L + QStringLiteral(" - ") + R;
    case u'<':
    case u'=':
    case u'>':
        return L + u' ' + QChar(op) + u' ' + R;
    case u'^':
        if (R.size() == 1) {
            const QChar c = R.at(0);
            if (c >= u'0' && c <= u'9')
                return L + tabExposants[c.unicode() - u'0'];
            return L + u'^' + R;
        }
        return L + QStringLiteral("^{") + R + u'}';
    default:
        return QString();
    }
}

QString TexteFonction(const Telement* p)
{
    const QString P = EntreParentheses(TexteElement(p->Operand.get()));
    switch (p->CodeF) {
    case oppose:
        return u'-' + P;
    case inverse:
        return QStringLiteral("1/") + P;
    case Carre:
        return P + QChar(0x00B2);
    default:
        return NomFonction(p->CodeF).toLower() + P;
    }
}

// ---- pgfmath

QString NomPgf(TCodeFonction code)
{
    switch (code) {
    case absolue:
        return QStringLiteral("abs");
    case signe:
        return QStringLiteral("sign");
    case ArcTangente:
        return QStringLiteral("atan");
    case entier:
        return QStringLiteral("int");
    case entierSup:
        return QStringLiteral("ceil");
    case entierInf:
        return QStringLiteral("floor");
    case fractionnaire:
        return QStringLiteral("frac");
    case arrondi:
        return QStringLiteral("round");
    case racine:
        return QStringLiteral("sqrt");
    case exponentielle:
        return QStringLiteral("exp");
    case lognep:
        return QStringLiteral("ln");
    case logdec:
        return QStringLiteral("log10");
    case sinus:
        return QStringLiteral("sin");
    case cosinus:
        return QStringLiteral("cos");
    case tangente:
        return QStringLiteral("tan");
    case ArcSinus:
        return QStringLiteral("asin");
    case arcCosinus:
        return QStringLiteral("acos");
    case CosHyper:
        return QStringLiteral("cosh");
    case sinHyper:
        return QStringLiteral("sinh");
    case tanHyper:
        return QStringLiteral("tanh");
    default:
        return QString();
    }
}

class TecrivainPgf {
public:
    TecrivainPgf(const Tmodele& modele, const QString& exposantX)
        : abscisse(tabGrandeurs[modele.indexX]), exposantX(exposantX)
    {
    }

    QString Texte(const Telement* p) const
    {
        if (!p)
            return QString();
        switch (p->TypeElement) {
        case Operateur:
            return Operation(p);
        case Fonction:
            return Fonct(p);
        case Nombre:
            if (p == elementPi)
                return QStringLiteral("pi");
            return std::isfinite(p->Valeur) ? FixePgf(p->Valeur, chiffresPgf) : QString();
        case Grandeur:
            // The abscissa shown apart from its power of ten stands whole, as a divisor or as
            // the base of a power too.
            if (abscisse && p->Pvar == abscisse)
                return exposantX.isEmpty() ? QStringLiteral("x") : QStringLiteral("(x") + exposantX + u')';
            if (EstParametreAjuste(p->Pvar))
                return ParametrePgf(p);
            return QString();
        case RacineMoinsUn:
            return QStringLiteral("j");
        default:
            return QString();
        }
    }

private:
    QString Operation(const Telement* p) const
    {
        const char16_t op = p->CodeOp;
        if (op != u'*' && op != u'+' && op != u'-' && op != u'/' && op != u'^')
            return QString();
        QString L = Texte(p->OperG.get());
        QString R = Texte(p->OperD.get());
        if (L.isEmpty() || R.isEmpty())
            return QString();
        if (ParentheseGauche(op, p->OperG.get()))
            L = EntreParentheses(L);
        if (op == u'^' || R.startsWith(u'-') || ParentheseDroite(op, p->OperD.get()))
            R = EntreParentheses(R);
        const QChar signe = op == u'*' && EstParametreInverse(p->OperD.get()) ? QChar(u'/') : QChar(op);
        return L + signe + R;
    }

    QString Fonct(const Telement* p) const
    {
        const QString argument = Texte(p->Operand.get());
        if (argument.isEmpty())
            return QString();
        // A quantity's text that holds parentheses already is a whole.
        const bool entier = p->Operand->TypeElement == Grandeur && argument.startsWith(u'(');
        const QString P = entier ? argument : EntreParentheses(argument);
        switch (p->CodeF) {
        case oppose:
            return u'-' + P;
        case inverse:
            return QStringLiteral("1/") + P;
        case Carre:
            return P + QStringLiteral("^2");
        default:
            break;
        }
        const QString nom = NomPgf(p->CodeF);
        if (nom.isEmpty())
            return QString();
        // pgfmath takes its angles in degrees.
        const bool trigo = p->CodeF == sinus || p->CodeF == cosinus || p->CodeF == tangente;
        if (trigo && !angleEnDegre)
            return nom + QStringLiteral("(deg") + P + u')';
        return nom + P;
    }

    const Tgrandeur* abscisse;
    QString exposantX;
};

} // namespace

QString ValeurNum(const Tgrandeur& g, bool isLatex)
{
    return TexteValeurNum(g.valeurCourante, g.IncertCourante, isLatex);
}

QString TexteElement(const Telement* p)
{
    if (!p)
        return QString();
    switch (p->TypeElement) {
    case Operateur:
        return TexteOperateur(p);
    case Fonction:
        return TexteFonction(p);
    case Nombre:
        return p == elementPi ? QStringLiteral("π") : ReelVersTextePoint(p->Valeur);
    case Grandeur:
        if (EstParametreAjuste(p->Pvar))
            return ValeurNumElement(p);
        return NomDe(p->Pvar);
    case RacineMoinsUn:
        return QStringLiteral("j");
    case FonctionGlb:
        return TexteFonctionGlb(p);
    case GrandeurIndicee:
        return NomDe(p->Pvariab) + QStringLiteral("[i]");
    case grandeurEuler:
        return NomDe(p->PvariabE) + QStringLiteral("[i]");
    case Incert:
        if (EstParametreAjuste(p->Pvar))
            return QString();
        return QStringLiteral("u(") + NomDe(p->Pvar) + u')';
    default:
        return QString();
    }
}

QString TexteFonctionGlb(const Telement* p)
{
    if (!p)
        return QString();
    switch (p->CodeFglb) {
    case Equation:
        return TexteElement(p->OperandGlb.get());
    case Derivee:
        return QStringLiteral("d(") + NomDe(p->vary) + QStringLiteral(")/d(") + NomDe(p->varx) + u')';
    default:
        break;
    }
    // Any other as a call that can be typed again: its name as the language reads it, then
    // every operand in its place.
    const std::vector<TargumentGlb> arguments = ArgumentsFonctionGlb(p);
    const QString nom = NomFonctionGlb(p->CodeFglb, true).toLower();
    if (arguments.empty() || nom.isEmpty())
        return QString();
    QStringList textes;
    for (const TargumentGlb& a : arguments)
        textes << (a.grandeur ? NomDe(a.grandeur) : TexteElement(a.expression));
    return nom + u'(' + textes.join(u',') + u')';
}

QString expressionNumerique(const Tmodele& modele)
{
    const TimpressionModele impression(modele);
    const QString nom = NomDe(tabGrandeurs[modele.indexY]);
    const Telement* racine = modele.calcul.get();
    // A differential model is its equation: the root only marks the order, its operand is the
    // derivative.
    if ((modele.genreC == g_diff1 || modele.genreC == g_diff2) && racine != nullptr &&
        racine->TypeElement == FonctionGlb)
        return nom + (modele.genreC == g_diff1 ? QStringLiteral("'=") : QStringLiteral("''=")) +
               TexteElement(racine->OperandGlb.get());
    return nom + u'=' + TexteElement(racine);
}

QString expressionLatex(const Tmodele& modele, const QString& exposantX)
{
    const TimpressionModele impression(modele);
    return TecrivainPgf(modele, exposantX).Texte(modele.calcul.get());
}
