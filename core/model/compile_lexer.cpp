// Characters and tokens of the expression language.
#include "model/compile_lexer.h"

#include "util/erreurs.h"
#include "util/tavutil_texte.h"

namespace {

// Cuts an expression into tokens with one character of lookahead. LitCaractere feeds carCourant,
// and LitToken picks a reader from the first character that is not blank, each reader leaving
// carCourant just past its token. Positions count from 1, and a null carCourant stands for the
// end. Errors are thrown as ECompile, with posErreur and longErreur marking the span to show.
// PourChaqueNom drives the same lexer over a whole text and resumes after errors.
constexpr char16_t inferieurEgal = u'\u2264';
constexpr char16_t superieurEgal = u'\u2265';

bool EstBlanc(QChar c)
{
    // The null character must not count as blank: at the end LitCaractere keeps returning it, and
    // the skipping loop of LitToken would never stop.
    return !c.isNull() && (c.unicode() <= u' ' || c == u'\u00A0');
}

// The SI prefix letters that may end a number; "E" starts an exponent instead.
bool EstPrefixeSI(QChar c)
{
    switch (c.unicode()) {
    case u'G':
    case u'M':
    case u'P':
    case u'T':
    case u'Y':
    case u'Z':
    case u'a':
    case u'f':
    case u'k':
    case u'm':
    case u'n':
    case u'p':
    case u'y':
    case u'z':
    // The micro sign and the Greek mu look alike but are distinct characters, so both are
    // accepted.
    case u'\u00B5':
    case u'\u03BC':
        return true;
    default:
        return false;
    }
}

} // namespace

TlexeurExpression::TlexeurExpression(const QString& texte)
{
    Initialise(texte);
}

// Reads no character: LitCaractere must be called once before the first LitToken, which would
// otherwise see the null character and give an empty token. It also resets enTest and
// texteAutorise, so set them afterwards.
void TlexeurExpression::Initialise(const QString& t)
{
    texte = t;
    longueur = static_cast<int>(t.size());
    position = 1;
    posCarCourant = 1;
    carCourant = QChar();
    token.clear();
    prefixeSI = false;
    posErreur = 0;
    longErreur = 0;
    enTest = false;
    texteAutorise = false;
    parenthesesOuvertes = 0;
}

bool TlexeurExpression::EstCaractereOperateur(QChar c)
{
    switch (c.unicode()) {
    case u'(':
    case u')':
    case u'*':
    case u'+':
    case u',':
    case u'-':
    case u'.':
    case u'/':
    case u';':
    case u'<':
    case u'=':
    case u'>':
    case u'[':
    case u']':
    case u'^':
    case inferieurEgal:
    case superieurEgal:
    case u'\u22C5':
    case u'\u00B7':
    case u'\u2219':
        return true;
    default:
        return false;
    }
}

void TlexeurExpression::LitCaractere()
{
    posCarCourant = position;
    if (position > longueur) {
        carCourant = QChar();
        return;
    }
    const QChar c = texte.at(position - 1);
    // An underscore or a tab ends the expression. position does not advance, so further calls stay
    // on it and FinLue can find it there.
    if (c == u'_' || c == u'\t') {
        carCourant = QChar();
        return;
    }
    carCourant = c;
    ++position;
}

void TlexeurExpression::LitToken()
{
    while (EstBlanc(carCourant))
        LitCaractere();
    const int debut = posCarCourant;
    posErreur = debut;
    longErreur = 0;
    token.clear();
    prefixeSI = false;
    const QChar c = carCourant;
    // The order of the tests matters: "." is an operator character, so ".5" gives "." and then
    // "5", while the point of "0.5" is taken by LitNombre.
    if (c.isNull()) {
        // end of the text: the empty token
    } else if (EstCaractereOperateur(c)) {
        token = c;
        LitCaractere();
        if (c == u'(')
            ++parenthesesOuvertes;
        else if (c == u')' && parenthesesOuvertes > 0)
            --parenthesesOuvertes;
        if (c == u'<' && carCourant == u'=') {
            token = QChar(inferieurEgal);
            LitCaractere();
        } else if (c == u'>' && carCourant == u'=') {
            token = QChar(superieurEgal);
            LitCaractere();
        }
    } else if (IsLettre(c)) {
        LitNom(debut);
    } else if (EstChiffre(c)) {
        LitNombre();
    } else if (c == u'"') {
        LitTexteLitteral(debut);
    } else if (c == u'$') {
        LitEntreDollars();
    } else {
        longErreur = 1;
        Erreur(QStringLiteral("Invalid character"));
    }
    // Reached only without an error; a reader that throws sets its own length first. The length
    // counts source characters: "<=" gives 2 although its token is one character.
    longErreur = posCarCourant - debut;
}

void TlexeurExpression::LitNom(int debut)
{
    while (IsCaractereNom(carCourant)) {
        if (token.size() == longueurMaxNom) {
            // Show the whole name, not only the character that overflows.
            int fin = posCarCourant;
            while (fin <= longueur && IsCaractereNom(texte.at(fin - 1)))
                ++fin;
            // fin is one past the name, found without moving the lexer, so carCourant is still the
            // first character in excess.
            longErreur = fin - debut;
            Erreur(QStringLiteral("Identifier too long"));
        }
        token += carCourant;
        LitCaractere();
    }
}

void TlexeurExpression::LitNombre()
{
    auto chiffres = [this] {
        while (EstChiffre(carCourant)) {
            token += carCourant;
            LitCaractere();
        }
    };
    chiffres();
    if (carCourant == u'.') {
        token += carCourant;
        LitCaractere();
        chiffres();
    }
    if (carCourant == u'E' || carCourant == u'e') {
        token += carCourant;
        LitCaractere();
        if (carCourant == u'+' || carCourant == u'-') {
            token += carCourant;
            LitCaractere();
        }
        chiffres();
    } else if (EstPrefixeSI(carCourant)) {
        token += carCourant;
        prefixeSI = true;
        LitCaractere();
    }
}

void TlexeurExpression::LitTexteLitteral(int debut)
{
    token += carCourant;
    LitCaractere();
    while (!carCourant.isNull() && carCourant != u'"') {
        token += carCourant;
        LitCaractere();
    }
    if (carCourant == u'"') {
        token += carCourant;
        LitCaractere();
    }
    // Tested once the literal has been consumed, so the error span covers it whole, quotes
    // included.
    if (!texteAutorise) {
        longErreur = posCarCourant - debut;
        Erreur(QStringLiteral("Text outside IF()"));
    }
}

void TlexeurExpression::LitEntreDollars()
{
    // An unclosed "$" ends with the text rather than waiting for a closing one.
    LitCaractere();
    while (!carCourant.isNull() && carCourant != u'$') {
        token += carCourant;
        LitCaractere();
    }
    if (carCourant == u'$')
        LitCaractere();
    token = token.toUpper();
}

// Returns 0 when the token is not an operator. Word operators get a capital letter, which no
// operator character uses, and the three multiplication dots become "*". Comparisons other than
// "=" throw unless enTest is set.
char16_t TlexeurExpression::CodeOperateur() const
{
    char16_t code = 0;
    if (token.size() == 1 && EstCaractereOperateur(token.at(0))) {
        code = token.at(0).unicode();
        if (code == u'\u22C5' || code == u'\u00B7' || code == u'\u2219')
            code = u'*';
    } else if (token.compare(QLatin1String("XOR"), Qt::CaseInsensitive) == 0) {
        code = u'X';
    } else if (token.compare(QLatin1String("AND"), Qt::CaseInsensitive) == 0) {
        code = u'A';
    } else if (token.compare(QLatin1String("OR"), Qt::CaseInsensitive) == 0) {
        code = u'O';
    } else if (token.compare(QLatin1String("MOD"), Qt::CaseInsensitive) == 0) {
        code = u'M';
    } else if (token.compare(QLatin1String("NAND"), Qt::CaseInsensitive) == 0) {
        code = u'N';
    }
    if (!enTest && (code == u'<' || code == u'>' || code == inferieurEgal || code == superieurEgal))
        Erreur(QStringLiteral("Operator prohibited outside IF()"));
    return code;
}

bool TlexeurExpression::FinLue() const
{
    if (!FinTexte())
        return false;
    if (posCarCourant > longueur)
        return true;
    const QChar c = texte.at(posCarCourant - 1);
    return c == u'_' || c == u'\t';
}

QChar TlexeurExpression::PremiereFermetureOuVirgule() const
{
    // Starts after carCourant and moves nothing. With carCourant on "a" in "f(a,b)", position is 4
    // and the result is the comma.
    for (int i = position; i <= longueur; ++i) {
        const QChar c = texte.at(i - 1);
        if (c == u')' || c == u',')
            return c;
    }
    return QChar();
}

void TlexeurExpression::Erreur(const QString& message) const
{
    throw ECompile(message);
}

void PourChaqueNom(const QString& texte, const std::function<void(QStringView nom, qsizetype debut)>& f)
{
    TlexeurExpression lexeur(texte);
    lexeur.enTest = true;
    lexeur.texteAutorise = true;
    lexeur.LitCaractere();
    for (;;) {
        try {
            lexeur.LitToken();
        } catch (const ECompile&) {
            // An invalid character leaves the token empty and is not consumed; without this step
            // the same error would repeat forever.
            if (lexeur.token.isEmpty())
                lexeur.LitCaractere();
            // Skips the rest of a name that is too long, which would otherwise be reported as a
            // name of its own.
            while (!lexeur.token.isEmpty() && IsCaractereNom(lexeur.carCourant))
                lexeur.LitCaractere();
            continue;
        }
        if (lexeur.FinTexte())
            break;
        // Converts to an index from 0 in texte.
        const qsizetype debut = lexeur.posErreur - 1;
        QStringView nom = lexeur.token;
        if (nom.isEmpty() || !IsLettre(nom.front()) || texte.at(debut) == u'$')
            continue;
        while (nom.size() > 1 && (nom.back() == u'\'' || nom.back() == u'"'))
            nom.chop(1);
        // nom views the lexer's token, which the next LitToken overwrites, so f must copy it to
        // keep it.
        f(nom, debut);
    }
}
