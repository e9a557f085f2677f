// The reader of the expression language: column functions and the derivative form d(y)/d(x).
#include "model/compile_parseur.h"

#include "model/compile_arbre.h"
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "util/erreurs.h"
#include "util/tavutil_texte.h"

namespace {

// Reads the call of a column function, or the form d(y)/d(x), and leaves one node for it on the
// operand stack. FonctionGlbRegle starts on the name, reads the arguments its code calls for into
// up to three expressions, two quantities and a number, then checks the closing parenthesis and
// builds the node. The argument readers run the general grammar and take their operand back above
// the stack depth noted on entry. Some arguments see a changed set of allowed names; the filter
// and dummy-variable helpers undo this in destructors, so that an error thrown midway restores it
// too.
const QString messageIndividuelle =
    QStringLiteral("The Intg, Diff, Harm, and Filter functions ... must be used individually");

// These functions cannot be operands of a larger expression; FonctionGlbRegle tests this before
// the arguments and again after the closing parenthesis, where the integrals are let off.
bool EstIndividuelle(TCodeFonctionGlb code)
{
    switch (code) {
    case Filtrage:
    case Harmonique:
    case CodeCorrelation:
    case Equation:
    case Surface:
    case LissageGlissant:
    case LissageCentre:
    case Integrale:
        return true;
    default:
        return false;
    }
}

bool Egal(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// Why a name cannot be the dummy variable of an integral; empty when it can.
QString RefusNomMuette(const QString& nom)
{
    qsizetype longueur = nom.size();
    // An index suffix counts neither for the length limit nor for the character check at the end:
    // "u[1]" is measured as one character, so its brackets are not refused.
    if (longueur > 3 && (nom.endsWith(QLatin1String("[0]")) || nom.endsWith(QLatin1String("[1]")) ||
                         nom.endsWith(QLatin1String("[2]"))))
        longueur -= 3;
    if (longueur > longueurMaxNom)
        return QStringLiteral("Identifier too long");
    // Must come before the first character is read, which an empty name does not have.
    if (nom.isEmpty())
        return QStringLiteral("Empty name");
    if (!IsLettre(nom.at(0)))
        return QStringLiteral("A name must begin with a letter");
    if (nom == u"j" || nom == u"\u03C0" || nom == u"\u03A0" || nom == u"pi" || nom == u"Pi")
        return QStringLiteral("Prohibited name (j^2=-1 pi=3.1416)");
    TCodeFonction code;
    TCodeFonctionGlb codeGlb;
    // Only the French names of the column functions are reserved; an English one passes this test.
    if (ChercheFonction(nom, code) || ChercheFonctionGlb(nom, codeGlb, true))
        return QStringLiteral("Prohibited name (function name: Im Re Arg Min Max...)");
    const TcodeGrandeur index = IndexNom(nom);
    const bool existe = index < NbreMaxGrandeurs && tabGrandeurs[index]->fonct->genreC != g_forward;
    // The name of the step is reserved only in a simulation; with any other source of data it
    // stays available.
    const bool pas =
        modeAcquisition == acqSimulation && tabGrandeurs[cDeltaT] && nom == tabGrandeurs[cDeltaT]->nom;
    const bool page = tabGrandeurs[cIndicePage] && nom == tabGrandeurs[cIndicePage]->nom;
    if (existe || pas || page)
        return QStringLiteral("Prohibited name (already exists)");
    // Starts at the second character, as the first has already been checked as a letter, and stops
    // before an index suffix.
    for (qsizetype i = 1; i < longueur; ++i)
        if (!IsCaractereNom(nom.at(i)))
            return QStringLiteral("Invalid character in a name");
    return QString();
}

// Gives the scratch slot of integrals a name while the integral is read.
class NomMuette {
public:
    // The slot and the allowed set are borrowed and must outlive this object. The old name is
    // saved before the constructor body replaces it.
    NomMuette(Tgrandeur* g, TsetGrandeur& permis, const QString& nom)
        : g_(g), permis_(permis), ancien_(g->nom)
    {
        g_->nom = nom;
        permis_.set(cMuette);
    }
    ~NomMuette()
    {
        // Runs also when an error is thrown while the bounds or the integrand are read, so the
        // scratch slot never keeps a name typed by the user.
        g_->nom = ancien_;
        permis_.reset(cMuette);
    }
    // A copy would put the old name back a second time, possibly in the middle of another
    // integral.
    NomMuette(const NomMuette&) = delete;
    NomMuette& operator=(const NomMuette&) = delete;

private:
    Tgrandeur* g_;
    TsetGrandeur& permis_;
    QString ancien_;
};

} // namespace

Pelement TanalyseurExpression::LitExpressionArgument()
{
    // The depth on entry is the floor for Depile, so an argument cannot take an operand that
    // belongs to the enclosing expression.
    const int base = profondeur;
    Expression();
    return Depile(base);
}

Pelement TanalyseurExpression::LitEquation()
{
    const int base = profondeur;
    Expression();
    // An equation becomes the difference of its sides, to be compared with zero: x^2=4 is stored
    // as x^2-4. Without an equals sign the expression is kept as it is.
    if (lex.TokenEst(u'=')) {
        lex.LitToken();
        Expression();
        // The right side was pushed last and comes off first; swapping the two would reverse the
        // sign of the difference.
        Pelement droite = Depile(base);
        Pelement gauche = Depile(base);
        return NouvelOperateur(u'-', std::move(gauche), std::move(droite));
    }
    return Depile(base);
}

Tgrandeur* TanalyseurExpression::LitVariable(bool exigeVariable)
{
    // Reference moves past the name, so the place of the token is kept here for the errors that
    // can only be decided once the name is resolved.
    const int pos = lex.posErreur;
    const int lon = lex.longErreur;
    auto erreurNom = [&](const QString& message) {
        lex.posErreur = pos;
        lex.longErreur = lon;
        Erreur(message);
    };
    const QString attendue = QStringLiteral("Expected variable");
    if (lex.token.isEmpty() || !IsLettre(lex.token.at(0)))
        Erreur(attendue);
    const int base = profondeur;
    Reference();
    // Takes the node off the stack at once: only the quantity it points to is wanted, and the node
    // itself is freed on return.
    Pelement p = Depile(base);
    if (p->TypeElement != Grandeur)
        erreurNom(attendue);
    Tgrandeur* g = p->Pvar;
    if (g->fonct->genreC == g_texte)
        erreurNom(QStringLiteral("No calculation with a text quantity"));
    // Without exigeVariable, a constant or a parameter is accepted as well, as for the first
    // argument of Position, Enveloppe and cGauss.
    if (exigeVariable && g->genreG != Variable)
        erreurNom(attendue);
    return g;
}

Pelement TanalyseurExpression::LitFiltre()
{
    // The transfer function sees the constants, the filter definitions and the frequency, and
    // keeps its complex values: the flags are cleared afterwards so that the rest is not made
    // real.
    struct Restaure {
        TanalyseurExpression& a;
        TsetGrandeur sauve;
        ~Restaure()
        {
            a.permis = sauve;
            a.complexeAutorise = false;
            a.complexe = false;
        }
    } restaure{*this, permis};
    TsetGrandeur h;
    for (int s = 0; s < TtabGrandeurs::taille; ++s) {
        // Slots from NbreGrandeurs up to NbreMaxGrandeurs are passed over; the scan resumes with
        // those beyond that limit.
        if (s >= NbreGrandeurs && s < NbreMaxGrandeurs)
            continue;
        const Tgrandeur* g = tabGrandeurs[s];
        // A Variable enters the set only if it is itself a filter definition, so a transfer
        // function cannot read an ordinary column.
        if (g && (g->genreG != Variable || g->fonct->genreC == g_definitionFiltre))
            h.set(s);
    }
    h.set(cFrequence);
    // Replaces the allowed set instead of adding to it; the destructor of restaure puts the
    // previous one back after the argument has been read.
    permis = h;
    complexeAutorise = true;
    return LitExpressionArgument();
}

void TanalyseurExpression::FonctionGlbRegle(TCodeFonctionGlb code)
{
    lex.LitToken();
    const bool individuelle = EstIndividuelle(code);
    // An operand already waiting means that the call is not the first thing in the expression: in
    // 1+f(...) the 1 is on the stack.
    if (individuelle && profondeur > 0)
        Erreur(messageIndividuelle);
    // These two take no argument list, so they return before the parenthesis is required.
    if (code == PythonVar || code == PythonConst) {
        Empile(NouvelleFonctionGlb(code, nullptr, nullptr, nullptr, nullptr, nullptr));
        return;
    }
    if (code == FonctionPage && !modeCalculPage)
        Erreur(QStringLiteral("Function page[n] not allowed"));
    ExigeToken(u'(', "( is missing");

    // The meaning of these slots depends on the code: debut is a lower bound for an integral, but
    // the second argument of cBessel.
    Pelement glb, debut, fin;
    Tgrandeur* x = nullptr;
    Tgrandeur* y = nullptr;
    double valeur = 0;
    switch (code) {
    case MoyenneFFT:
    case SommeFFT:
        // The frequency must be allowed before the argument is read, since names are resolved
        // during the reading.
        permis.set(cFrequence);
        [[fallthrough]];
    case Minimum:
    case Moyenne:
    case MoyenneAll:
    case Somme:
    case EcartType:
    case Maximum:
        glb = LitExpressionArgument();
        break;
    case Position:
        x = LitVariable(false);
        ExigeSeparateur();
        glb = LitEquation();
        if (lex.TokenSeparateur()) {
            lex.LitToken();
            // This is a reference to the lexer's token, so every comparison has to be done before
            // the next LitToken replaces the word. With no third argument, valeur stays 0.
            const QString& mot = lex.token;
            if (Egal(mot, "UP"))
                valeur = 1;
            else if (Egal(mot, "DOWN"))
                valeur = 2;
            else if (Egal(mot, "MINI") || Egal(mot, "MIN"))
                valeur = 3;
            else if (Egal(mot, "MAXI") || Egal(mot, "MAX"))
                valeur = 4;
            else
                Erreur(QStringLiteral("pos(variable;equation;[up|down|min|max])"));
            lex.LitToken();
        }
        break;
    case Efficace:
    case EfficaceAll:
    case Initial:
    case RetardCorr:
    case PhaseContinue:
        x = LitVariable(true);
        break;
    case Frequence:
    case FrequenceInstantanee:
    case RmsInstantanee:
        x = LitVariable(true);
        if (lex.TokenSeparateur()) {
            lex.LitToken();
            fin = LitExpressionArgument();
        }
        break;
    case Phase:
        // The ordinate is typed before the abscissa, here and in the slope and derivative
        // functions; exchanging the two reads would silently swap their roles.
        y = LitVariable(true);
        ExigeSeparateur();
        x = LitVariable(true);
        if (lex.TokenEst(u',')) {
            lex.LitToken();
            fin = LitExpressionArgument();
        }
        break;
    case Pente:
    case Origine:
    case CodeCorrelation:
    case DeriveeSeconde:
    case Surface:
        y = LitVariable(true);
        ExigeSeparateur();
        x = LitVariable(true);
        break;
    case Derivee:
        y = LitVariable(true);
        ExigeSeparateur();
        x = LitVariable(true);
        // The two optional arguments go together: once a comma announces the third, the fourth is
        // required.
        if (lex.TokenEst(u',')) {
            lex.LitToken();
            glb = LitExpressionArgument();
            ExigeSeparateur();
            debut = LitExpressionArgument();
        }
        break;
    case cCnp:
    case cBessel:
    case cPeigne:
        glb = LitExpressionArgument();
        ExigeSeparateur();
        debut = LitExpressionArgument();
        if (code == cPeigne && modeAcquisition != acqSimulation)
            Erreur(QStringLiteral("Comb available only in simulation mode"));
        break;
    case cCreneau:
    case cTriangle:
    case cBitAlea:
        glb = LitExpressionArgument();
        ExigeSeparateur();
        debut = LitExpressionArgument();
        if (lex.TokenSeparateur()) {
            lex.LitToken();
            fin = LitExpressionArgument();
        }
        break;
    case Filtrage:
        // The character after the current token decides the form: "u," means a quantity to be
        // filtered, followed by the transfer function; anything else is a filter definition, read
        // whole as a transfer function.
        if (lex.carCourant == u',') {
            x = LitVariable(true);
            ExigeSeparateur(true);
        } else {
            code = DefinitionFiltre;
        }
        glb = LitFiltre();
        break;
    case Enveloppe:
        x = LitVariable(false);
        if (lex.TokenSeparateur()) {
            lex.LitToken();
            const QString& mot = lex.token;
            // A word followed by a parenthesis is a function call, so max(...) is read as an
            // equation and not as the keyword. The results are 0 for the maximum or no word, 1 for
            // the minimum, 2 for an equation and 3 for FFT.
            const bool motSeul = lex.carCourant != u'(';
            if (motSeul && (Egal(mot, "MAXI") || Egal(mot, "MAX"))) {
                lex.LitToken();
            } else if (motSeul && (Egal(mot, "MINI") || Egal(mot, "MIN"))) {
                valeur = 1;
                lex.LitToken();
            } else if (motSeul && Egal(mot, "FFT")) {
                valeur = 3;
                lex.LitToken();
            } else {
                glb = LitEquation();
                valeur = 2;
            }
        }
        break;
    case Harmonique:
    case cBinomial:
    case cPhaseModulo:
    case cGauss:
        x = LitVariable(code != cGauss);
        ExigeSeparateur();
        glb = LitExpressionArgument();
        ExigeSeparateur();
        debut = LitExpressionArgument();
        break;
    case cPoisson:
        x = LitVariable(true);
        ExigeSeparateur();
        glb = LitExpressionArgument();
        break;
    case Equation: {
        const int slot = SlotDe(f.addrY);
        // The unknown is the quantity being defined, so it is let into the allowed set before its
        // own equation is read.
        if (slot != grandeurInconnue)
            permis.set(slot);
        y = f.addrY;
        glb = LitEquation();
        if (lex.TokenEst(u',')) {
            lex.LitToken();
            debut = LitExpressionArgument();
            if (!lex.TokenEst(u','))
                Erreur(QStringLiteral("Missing parameter: solve(equation,min,max)"));
            lex.LitToken();
            fin = LitExpressionArgument();
        }
        break;
    }
    case LissageGlissant:
    case LissageCentre:
        x = LitVariable(true);
        if (lex.TokenSeparateur()) {
            lex.LitToken();
            debut = LitExpressionArgument();
        }
        break;
    case FonctionPage:
        glb = LitNumeroPage();
        break;
    case Integrale:
        glb = LitExpressionArgument();
        ExigeSeparateur();
        x = LitVariable(true);
        // A third argument turns the running integral into a definite one, and the upper bound
        // then becomes compulsory.
        if (lex.TokenSeparateur()) {
            code = IntegraleDefinie;
            lex.LitToken();
            debut = LitExpressionArgument();
            ExigeSeparateur();
            fin = LitExpressionArgument();
        }
        break;
    case IntegraleMuette: {
        // A copy, not a reference, because the token changes while the name is still needed.
        const QString nom = lex.token;
        // Refuses every name that IndexNom resolves, including the g_forward ones that
        // RefusNomMuette would let through.
        if (IndexNom(nom) != grandeurInconnue)
            Erreur(QStringLiteral("Prohibited name for a dummy variable (already exists)"));
        const QString refus = RefusNomMuette(nom);
        if (!refus.isEmpty())
            Erreur(refus);
        // Lives until the end of this case, so both bounds and the integrand are read under the
        // new name. The node keeps the slot and not the name, which is why the name can be taken
        // back afterwards.
        NomMuette muette(tabGrandeurs[cMuette], permis, nom);
        lex.LitToken();
        ExigeSeparateur();
        debut = LitExpressionArgument();
        ExigeSeparateur();
        fin = LitExpressionArgument();
        ExigeSeparateur();
        glb = LitExpressionArgument();
        x = tabGrandeurs[cMuette];
        break;
    }
    default:
        Erreur(QStringLiteral("Internal error"));
    }
    if (!lex.TokenEst(u')'))
        Erreur(QStringLiteral(") is missing"));
    Empile(
        NouvelleFonctionGlbComplete(code, std::move(glb), std::move(debut), std::move(fin), x, y, valeur, 0));
    lex.LitToken();
    // An integral may be followed by more text, as in an integral plus 1; the other individual
    // functions, the filter definition included, must end the expression.
    if (individuelle && code != Integrale && code != IntegraleDefinie && !lex.FinTexte())
        Erreur(messageIndividuelle);
}

void TanalyseurExpression::DeriveeForme()
{
    lex.LitToken();
    ExigeToken(u'(', "( is missing");
    Tgrandeur* y = LitVariable(true);
    ExigeParentheseFermante();
    if (!lex.TokenEst(u'/'))
        Erreur(QStringLiteral(", is missing"));
    lex.LitToken();
    if (lex.token != u"d")
        Erreur(QStringLiteral(", is missing"));
    lex.LitToken();
    ExigeToken(u'(', "( is missing");
    Tgrandeur* x = LitVariable(true);
    if (!lex.TokenEst(u')'))
        Erreur(QStringLiteral(") is missing"));
    // Builds the same kind of node as the derivative function called with two arguments, so both
    // spellings are evaluated alike.
    Empile(NouvelleFonctionGlb(Derivee, nullptr, nullptr, nullptr, x, y));
    lex.LitToken();
}
