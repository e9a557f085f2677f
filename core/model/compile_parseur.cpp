// The reader of the expression language: start, operand stack and grammar.
#include "model/compile_parseur.h"

#include "model/compile_arbre.h"
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "util/erreurs.h"
#include "util/tavutil_nombres.h"
#include "util/tavutil_texte.h"

#include <cmath>
#include <utility>

// Turns the text of a Tfonction into a tree of elements by recursive descent. AnalyseExpression
// runs the steps in a fixed order: Debut prepares the lexer and the permitted quantities,
// LitExpression reads the whole text, and Resultat hands over the tree, while Abandon undoes the
// attempt after an ECompile. The rules share the lexer's current token and an operand stack: each
// rule starts on a token already read, leaves the token after its own text current and pushes its
// result. Precedence comes from the nesting of the rules, from Expression (loosest) through Terme
// and Puissance to Facteur.
TmodeAcquisition modeAcquisition = acqClavier;
// While this is true, Debut lets an expression use the row index cIndiceLigne.
bool BoucleEnCours = false;
bool ParamModeleUtilise = false;

namespace {

// Deeper nesting cannot come from a sensible expression; refusing it keeps the recursion of
// the reader within the thread's stack.
constexpr int imbricationMax = 2 * tailleMaxPile;

const QString messageFacteur = QStringLiteral("Empty expression");
const QString messageFermante = QStringLiteral(") is missing");

class Imbrication {
public:
    // Counts one level for as long as the object lives. If the constructor throws, its own
    // destructor does not run and the count stays one too high; Debut sets it back to zero.
    Imbrication(int& n, const TlexeurExpression& lex) : n_(n)
    {
        if (++n_ > imbricationMax)
            lex.Erreur(QStringLiteral("Expression too complicated"));
    }
    ~Imbrication() { --n_; }
    Imbrication(const Imbrication&) = delete;
    Imbrication& operator=(const Imbrication&) = delete;

private:
    int& n_;
};

// Saves a flag and puts it back when the rule ends, also on an error.
class Garde {
public:
    Garde(bool& b, bool valeur) : b_(b), ancien_(b) { b_ = valeur; }
    ~Garde() { b_ = ancien_; }
    Garde(const Garde&) = delete;
    Garde& operator=(const Garde&) = delete;

private:
    bool& b_;
    bool ancien_;
};

bool EstComparaison(char16_t c)
{
    return c == u'<' || c == u'=' || c == u'>' || c == u'\u2264' || c == u'\u2265';
}

// All these operators share one precedence level, the loosest inside Expression, and still bind
// tighter than a comparison, which only Test reads.
bool EstAdditif(char16_t c)
{
    return c == u'+' || c == u'-' || c == u'A' || c == u'O' || c == u'X' || c == u'N' || c == u'M';
}

bool EstNomPi(const QString& t)
{
    return t == u"\u03C0" || t == u"\u03A0" || t == u"pi" || t == u"Pi";
}

} // namespace

// ---- Start and end

TanalyseurExpression::TanalyseurExpression(Tfonction& fonction, bool ajuste, TgenreGrandeur genre, int ordre)
    : f(fonction), Ajuste(ajuste), GenreParam(genre), ordreEqua(ordre)
{
}

TanalyseurExpression::~TanalyseurExpression() = default;

// Finds the slot by pointer identity, not by name. Null is turned away first because it would
// match an empty slot.
int TanalyseurExpression::SlotDe(const Tgrandeur* g)
{
    if (!g)
        return grandeurInconnue;
    for (int i = 0; i < TtabGrandeurs::taille; ++i)
        if (tabGrandeurs[i] == g)
            return i;
    return grandeurInconnue;
}

void TanalyseurExpression::Debut()
{
    texteErreurCompile.clear();
    lex.Initialise(f.expression);
    complexeAutorise = false;
    complexe = false;
    for (Pelement& p : pile)
        p.reset();
    profondeur = 0;
    imbrication = 0;
    // Both counts must be noted before the first possible error below, the empty expression, since
    // Abandon writes them back whatever the step that failed.
    nbreParamGlbDebut = NbreParametres[ParamGlb];
    nbreParamNormalDebut = NbreParametres[ParamNormal];
    LibereElement(f.calcul);
    if (f.expression.isEmpty())
        Erreur(messageFacteur);
    // The lexer keeps one character of lookahead: this loads it, then the first token is read.
    // Afterwards carCourant is the character that follows the token, which is how FacteurNom
    // recognises a call.
    lex.LitCaractere();
    lex.LitToken();
    // On entry depend holds the quantities the expression may use. It is copied to permis before
    // being cleared; in the other order every permission from the caller would be lost.
    permis = f.depend;
    f.depend.reset();
    f.genreC = g_forward;
    // For a differential equation the unknown itself and its derivatives may appear in the text.
    // Order 2 takes the derivative of the derivative, so addrYp must be set before addrYp2.
    if (ordreEqua == 1 || ordreEqua == 2) {
        const int slotY = SlotDe(f.addrY);
        if (slotY != grandeurInconnue)
            permis.set(slotY);
        // The derivative must exist for the equation to be solved: a full table is an error,
        // not a missing column read later.
        auto derivee = [this](Tgrandeur* y) {
            const TcodeGrandeur d = IndexDerivee(y, tabGrandeurs[0], Ajuste, true);
            if (d == grandeurInconnue)
                Erreur(QStringLiteral("Too many quantities"));
            permis.set(d);
            return tabGrandeurs[d];
        };
        if (f.addrY) {
            f.addrYp = derivee(f.addrY);
            if (ordreEqua == 2)
                f.addrYp2 = derivee(f.addrYp);
        }
    }
    // The second argument can also clear the bit: a row index permitted by the caller is withdrawn
    // when no loop is running and the name "i" does not designate it.
    permis.set(cIndiceLigne, BoucleEnCours || IndexNom(QStringLiteral("i")) == cIndiceLigne);
    permis.set(cNpoints);
    permis.set(cIndicePage);
    if (modeAcquisition == acqSimulation)
        permis.set(cDeltaT);
}

void TanalyseurExpression::LitExpression()
{
    Expression();
    // Everything up to the unit must have been read: a token left over would silently drop
    // part of what the user typed.
    if (!lex.FinLue())
        Erreur(QStringLiteral("syntax error"));
    // A complete reading leaves exactly one operand, the root of the tree. ConversionReelle comes
    // after this check, so it has that operand to work on.
    if (profondeur != 1)
        Erreur(QStringLiteral("Internal error"));
    if (complexe)
        ConversionReelle();
}

// Moves the root out of the bottom slot and empties the stack, so a second call returns null.
Pelement TanalyseurExpression::Resultat()
{
    if (profondeur < 1)
        return nullptr;
    Pelement p = std::move(pile[0]);
    for (int i = 1; i < profondeur; ++i)
        pile[i].reset();
    profondeur = 0;
    return p;
}

// Leaves the stack empty, keeps the message in texteErreurCompile and puts the parameter counts
// back to their values before the reading.
void TanalyseurExpression::Abandon(const ECompile& e)
{
    for (Pelement& p : pile)
        p.reset();
    profondeur = 0;
    texteErreurCompile = e.message();
    NbreParametres[ParamGlb] = nbreParamGlbDebut;
    NbreParametres[ParamNormal] = nbreParamNormalDebut;
}

// On failure the function has no tree left, not even its previous one, which Debut has already
// freed. The error position and length are filled in both outcomes; bruitPresent is cleared here
// because the rules only ever set it.
bool AnalyseExpression(Tfonction& fonction, int& posErreur, int& LongErreur, bool Ajuste,
                       TgenreGrandeur GenreParam, int ordreEqua)
{
    fonction.bruitPresent = false;
    TanalyseurExpression analyseur(fonction, Ajuste, GenreParam, ordreEqua);
    try {
        analyseur.Debut();
        analyseur.LitExpression();
        fonction.calcul = analyseur.Resultat();
        posErreur = analyseur.posErreur();
        LongErreur = analyseur.longErreur();
        return true;
    } catch (const ECompile& e) {
        analyseur.Abandon(e);
        LibereElement(fonction.calcul);
        posErreur = analyseur.posErreur();
        LongErreur = analyseur.longErreur();
        return false;
    }
}

// ---- Operand stack

void TanalyseurExpression::Empile(Pelement p)
{
    if (profondeur >= tailleMaxPile)
        Erreur(QStringLiteral("Expression too complicated"));
    pile[profondeur++] = std::move(p);
}

// plancher is the stack depth noted when the calling rule began. With plancher 1, an operand can
// be taken at depth 2, but depth 1 is an error.
Pelement TanalyseurExpression::Depile(int plancher)
{
    // A rule takes only what it pushed itself: an operand missing there is an error, not one
    // borrowed from the enclosing rule.
    if (profondeur <= plancher || profondeur <= 0)
        Erreur(QStringLiteral("Internal error"));
    return std::move(pile[--profondeur]);
}

Pelement TanalyseurExpression::Negation(Pelement p)
{
    // The global qualifier is needed because the method Nombre hides the enumerator here. A
    // literal is negated at once, so the exponent of 2^-3 is the number -3 and not a function
    // applied to 3.
    if (p->TypeElement == ::Nombre)
        return NouveauNombre(-p->Valeur);
    return NouvelleFonction(oppose, std::move(p));
}

// ---- Grammar

void TanalyseurExpression::Expression()
{
    Imbrication garde(imbrication, lex);
    const int base = profondeur;
    bool negatif = false;
    const char16_t signe = lex.CodeOperateur();
    if (signe == u'+') {
        lex.LitToken();
    } else if (signe == u'-' || signe == u'N') {
        negatif = true;
        lex.LitToken();
    }
    // Tells the first Facteur that it may meet a leading "*" or "/", which Terme then reports.
    // After a sign the flag is false and the same token is a plain syntax error.
    debutExpression = signe != u'+' && !negatif;
    Terme();
    if (negatif)
        Empile(Negation(Depile(base)));
    // Each turn combines the result so far with the next term, so the operators group from the
    // left: 8-3-2 is (8-3)-2 = 3. The right operand was pushed last and is popped first.
    for (char16_t op = lex.CodeOperateur(); EstAdditif(op); op = lex.CodeOperateur()) {
        lex.LitToken();
        Terme();
        Pelement droite = Depile(base);
        Pelement gauche = Depile(base);
        Empile(NouvelOperateur(op, std::move(gauche), std::move(droite)));
    }
}

void TanalyseurExpression::Terme()
{
    const int base = profondeur;
    Puissance();
    for (char16_t op = lex.CodeOperateur(); op == u'*' || op == u'/'; op = lex.CodeOperateur()) {
        lex.LitToken();
        // Looks at the token after the operator before reading a factor, so that both characters
        // can be named in the message. A signed factor therefore needs parentheses: 2*-3 is
        // refused, 2*(-3) is read.
        const char16_t suivant = lex.CodeOperateur();
        switch (suivant) {
        case u'*':
        case u'+':
        case u',':
        case u'-':
        case u'/':
        case u'<':
        case u'=':
        case u'>':
            Erreur(QStringLiteral("Two operators in a row: ") + QChar(op) + QChar(suivant));
        default:
            break;
        }
        Puissance();
        // For "*3" the first Facteur pushed nothing, so only the 3 lies above base: the depth
        // difference is 1 and the leading operator is reported here.
        if (profondeur - base < 2)
            Erreur(QStringLiteral("You cannot start an expression with *,/, ..."));
        Pelement droite = Depile(base);
        Pelement gauche = Depile(base);
        Empile(NouvelOperateur(op, std::move(gauche), std::move(droite)));
    }
}

// Powers group from the left: 2^3^2 is (2^3)^2 = 64, not 2^9. One sign is accepted directly after
// "^" and applies to the exponent alone.
void TanalyseurExpression::Puissance()
{
    const int base = profondeur;
    Facteur();
    while (lex.CodeOperateur() == u'^') {
        lex.LitToken();
        bool negatif = false;
        if (lex.TokenEst(u'+')) {
            lex.LitToken();
        } else if (lex.TokenEst(u'-')) {
            negatif = true;
            lex.LitToken();
        }
        Facteur();
        Pelement exposant = Depile(base);
        if (negatif)
            exposant = Negation(std::move(exposant));
        Pelement baseP = Depile(base);
        // Compares node identity, not value: only an exponent that is the shared node elementDeux
        // becomes a square.
        if (exposant.get() == elementDeux)
            Empile(NouvelleFonction(Carre, std::move(baseP)));
        else
            Empile(NouvelOperateur(u'^', std::move(baseP), std::move(exposant)));
    }
}

void TanalyseurExpression::Facteur()
{
    // Reads the flag and clears it in one step, so it serves the first factor only and does not
    // leak into factors nested inside it.
    const bool debut = std::exchange(debutExpression, false);
    // An empty token means the text has ended. It must be caught before at(0), which requires a
    // character.
    if (lex.token.isEmpty())
        Erreur(lex.parenthesesOuvertes > 0 ? messageFermante : messageFacteur);
    const QChar c = lex.token.at(0);
    if (IsLettre(c))
        FacteurNom();
    else if (c == u'+' || c == u'-' || c == u'.' || TlexeurExpression::EstChiffre(c))
        Nombre();
    else if (lex.TokenEst(u'('))
        FacteurParenthese();
    else if (!(debut && (lex.TokenEst(u'*') || lex.TokenEst(u'/'))))
        // No operand can begin here ("0.1+)", "2 +* 3"): the token where one was expected is
        // the fault. A leading "*" or "/" gets its own message from the term that reads it.
        Erreur(QStringLiteral("syntax error"));
}

// Expects "(" as the current token. Within a condition the parentheses may hold a comparison;
// elsewhere Expression stops at "<" and the closing parenthesis is reported missing.
void TanalyseurExpression::FacteurParenthese()
{
    lex.LitToken();
    if (lex.enTest)
        Test();
    else
        Expression();
    if (!lex.TokenEst(u')'))
        Erreur(messageFermante);
    lex.LitToken();
}

// The comparison is optional: without one the expression itself is the condition. Only one is read
// per level, so a<b<c stops at the second "<" and joined comparisons need their own parentheses.
void TanalyseurExpression::Test()
{
    Garde texte(lex.texteAutorise, true);
    Garde test(lex.enTest, true);
    const int base = profondeur;
    Expression();
    const char16_t op = lex.CodeOperateur();
    if (EstComparaison(op)) {
        lex.LitToken();
        Expression();
        Pelement droite = Depile(base);
        Pelement gauche = Depile(base);
        Empile(NouvelOperateur(op, std::move(gauche), std::move(droite)));
    }
}

void TanalyseurExpression::Nombre()
{
    const QString& t = lex.token;
    // A sign or a point alone is no number: "2+-3" and ".5" are refused rather than read as
    // a missing value.
    double x = std::nan("");
    // Anything not starting with a digit leaves x as NaN and ends in the error below. With an SI
    // prefix the text is first rewritten with an exponent, on a copy, since t refers to the
    // lexer's own token.
    if (TlexeurExpression::EstChiffre(t.at(0))) {
        QString s = t;
        if (lex.prefixeSI)
            PrefixeSIVersExposant(s);
        x = TexteVersReel(s);
    }
    const QString message = QStringLiteral("Misspelled number");
    if (std::isnan(x))
        Erreur(message);
    Empile(NouveauNombre(x));
    // The number is already pushed; a failure to read what follows it is reported as a misspelled
    // number.
    try {
        lex.LitToken();
    } catch (const ECompile&) {
        Erreur(message);
    }
}

// The order of the tests decides what a name means: pi and j come first, then calls, column
// functions and conditionals, and a quantity or other reference last. The name is copied because
// reading the next token replaces lex.token.
void TanalyseurExpression::FacteurNom()
{
    const QString t = lex.token;
    if (EstNomPi(t)) {
        Empile(Pelement(elementPi));
        lex.LitToken();
        return;
    }
    if (t == u"j") {
        if (!complexeAutorise)
            Erreur(QStringLiteral("The result must be real (Re;Im;Arg;Abs)"));
        Empile(Pelement(elementJ));
        // Setting complexe makes LitExpression finish with ConversionReelle; this is not done here
        // when cFrequence is permitted.
        if (!permis.test(cFrequence))
            complexe = true;
        lex.LitToken();
        return;
    }
    const bool parenthese = lex.carCourant == u'(';
    if (parenthese) {
        if (t == u"u") {
            IncertitudeType();
            return;
        }
        TCodeFonction code;
        if (ChercheFonction(t, code)) {
            lex.LitToken();
            const int base = profondeur;
            {
                const bool complexeArgument =
                    code == absolue || code == reelle || code == imaginaire || code == argument;
                // Permission already granted is kept, so a real function nested inside Abs or Re
                // still accepts j. The guard withdraws it once the argument has been read.
                Garde autorise(complexeAutorise, complexeAutorise || complexeArgument);
                // These three request the final conversion even without j in their argument. The
                // absolute value does not, and relies on a j inside it to do so.
                if (code == reelle || code == imaginaire || code == argument)
                    complexe = true;
                if (code == aleatoire || code == CodeBruit)
                    f.bruitPresent = true;
                FacteurParenthese();
            }
            Empile(NouvelleFonction(code, Depile(base)));
            return;
        }
    }
    // A name that ends the text is a column function without arguments, unless the document
    // has a quantity of that name (the English names may name quantities).
    if (parenthese || (lex.carCourant.isNull() && IndexGrandeur(t) == grandeurInconnue)) {
        TCodeFonctionGlb code;
        if (ChercheFonctionGlb(t, code)) {
            FonctionGlbRegle(code);
            return;
        }
        if (parenthese && t == u"d") {
            DeriveeForme();
            return;
        }
    }
    if (t.compare(QLatin1String("IF"), Qt::CaseInsensitive) == 0 ||
        t.compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0) {
        SiAlorsSinon();
        return;
    }
    if (t.compare(QLatin1String("PIECEWISE"), Qt::CaseInsensitive) == 0) {
        PieceWiseRegle();
        return;
    }
    Reference();
}

void TanalyseurExpression::IncertitudeType()
{
    lex.LitToken();
    if (!lex.TokenEst(u'('))
        Erreur(QStringLiteral("( is missing"));
    lex.LitToken();
    const int base = profondeur;
    Expression();
    if (!lex.TokenEst(u')'))
        Erreur(messageFermante);
    Pelement g = Depile(base);
    // Parentheses add no node, so u((X)) passes, while u(2*X) leaves an operator at the root and
    // is refused.
    if (g->TypeElement != Grandeur)
        Erreur(QStringLiteral("Syntax of a standard uncertainty: u(X)"));
    Empile(NouvelleIncert(g->Pvar));
    lex.LitToken();
}

void TanalyseurExpression::SiAlorsSinon()
{
    lex.LitToken();
    if (!lex.TokenEst(u'('))
        Erreur(QStringLiteral("( is missing"));
    lex.LitToken();
    const int base = profondeur;
    Test();
    ExigeSeparateur();
    {
        // The two values are not conditions: even when this IF stands inside another condition,
        // parentheses in them do not accept a comparison.
        Garde horsTest(lex.enTest, false);
        Expression();
        ExigeSeparateur();
        Expression();
    }
    if (!lex.TokenEst(u')'))
        Erreur(messageFermante);
    // Operands come off in reverse order of reading. An error raised here would say little to the
    // user, so it is replaced by the expected syntax.
    try {
        Pelement negatif = Depile(base);
        Pelement positif = Depile(base);
        Pelement test = Depile(base);
        Empile(NouveauSiAlorsSinon(std::move(test), std::move(positif), std::move(negatif)));
    } catch (const ECompile&) {
        Erreur(QStringLiteral("An argument is missing from IF(condition,if true,if false)"));
    }
    lex.LitToken();
}

void TanalyseurExpression::PieceWiseRegle()
{
    lex.LitToken();
    if (!lex.TokenEst(u'('))
        Erreur(QStringLiteral("( is missing"));
    lex.LitToken();
    const int base = profondeur;
    int paires = 0;
    Garde horsTest(lex.enTest, false);
    for (;;) {
        Test();
        ExigeSeparateur();
        Expression();
        ExigeSeparateur();
        ++paires;
        // The else value comes when the token just read is the last before ")"; otherwise the
        // raw text tells whether a "," (another pair) or the ")" comes first.
        if (lex.carCourant == u')')
            break;
        // For an else value x+1 the current token is x and the next character "+", so the raw text
        // is searched; ")" comes before any "," and the loop ends.
        if (lex.carCourant != u',' && lex.PremiereFermetureOuVirgule() == u')')
            break;
    }
    Expression();
    if (!lex.TokenEst(u')'))
        Erreur(messageFermante);
    try {
        // The chain is built from its end, starting with a link that has no test and holds the
        // else value. For t1,a1,t2,a2,e the loop wraps e in (t2,a2), then that in (t1,a1), so the
        // first pair ends up outermost.
        Pelement chaine = NouveauPieceWise(nullptr, nullptr, Depile(base));
        for (int i = 0; i < paires; ++i) {
            Pelement alors = Depile(base);
            Pelement test = Depile(base);
            chaine = NouveauPieceWise(std::move(test), std::move(alors), std::move(chaine));
        }
        Empile(std::move(chaine));
    } catch (const ECompile&) {
        Erreur(QStringLiteral("Syntax: PieceWise([test,then],else)"));
    }
    lex.LitToken();
}

// ---- Small pieces shared by the rules

void TanalyseurExpression::ExigeToken(char16_t c, const char* message)
{
    if (!lex.TokenEst(c))
        Erreur(QString::fromUtf8(message));
    lex.LitToken();
}

// With virguleSeule only a comma passes; otherwise any token the lexer counts as a separator does.
// The token after it is then current.
void TanalyseurExpression::ExigeSeparateur(bool virguleSeule)
{
    if (!(virguleSeule ? lex.TokenEst(u',') : lex.TokenSeparateur()))
        Erreur(QStringLiteral(", is missing"));
    lex.LitToken();
}

void TanalyseurExpression::ExigeParentheseFermante()
{
    ExigeToken(u')', ") is missing");
}
