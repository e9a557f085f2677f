#pragma once
// Characters and tokens of the expression language.
//
// The reader keeps one character and one token of look-ahead. "_" and a tab end the
// expression: what follows "_" is the unit of the quantity, read elsewhere. Positions are
// 1-based, as the user counts the characters of the line.
#include <QChar>
#include <QString>
#include <QStringView>

#include <functional>

// Longest name of a quantity or parameter.
inline constexpr int longueurMaxNom = 32;

class TlexeurExpression {
public:
    explicit TlexeurExpression(const QString& texte = QString());

    // Starts over on a new text, before its first character.
    void Initialise(const QString& texte);

    // Reads the next character into carCourant; at the end of the text, or on "_" or a tab,
    // carCourant becomes the null character and the position stays where it is.
    void LitCaractere();
    // Skips blanks and reads the next token; posErreur and longErreur then locate it.
    // Raises ECompile on a character that starts no token, a name over 32 characters and a
    // text literal outside a test.
    void LitToken();
    // The operator code of the current token: its character for a one-character operator
    // ("⋅", "·" and "∙" read as "*"), "X", "A", "O", "M", "N" for XOR, AND, OR, MOD, NAND, and
    // 0 otherwise. Raises ECompile for a comparison outside a test.
    char16_t CodeOperateur() const;

    // Nothing but the unit or blanks is left after the current token.
    bool FinLue() const;
    // The current token is the empty token of the end of the text.
    bool FinTexte() const { return token.isEmpty() && carCourant.isNull(); }
    // The token is exactly this operator character.
    bool TokenEst(char16_t c) const { return token.size() == 1 && token.at(0) == c; }
    bool TokenSeparateur() const { return TokenEst(u',') || TokenEst(u';'); }
    // The first of ")" and "," that comes in the text after the current character.
    QChar PremiereFermetureOuVirgule() const;

    // Raises ECompile with the message, at the current token.
    [[noreturn]] void Erreur(const QString& message) const;

    static bool EstCaractereOperateur(QChar c);
    static bool EstChiffre(QChar c) { return c >= u'0' && c <= u'9'; }

    QString texte;
    int longueur = 0;
    int position = 1;       // next character to read
    QChar carCourant;       // the character read last; null at the end
    int posCarCourant = 1;  // where carCourant stands in the text
    QString token;          // the token read last; empty at the end
    bool prefixeSI = false; // the number token ends with an SI prefix letter
    int posErreur = 0;
    int longErreur = 0;
    bool enTest = false;        // comparisons are allowed
    bool texteAutorise = false; // text literals are allowed
    // The "(" read so far that no ")" has closed: an operand missing at the end of the text
    // inside them is a parenthesis left open, not an empty expression.
    int parenthesesOuvertes = 0;

private:
    void LitNom(int debut);
    void LitNombre();
    void LitTexteLitteral(int debut);
    void LitEntreDollars();
};

// Each name the expression language reads in `texte`, in order, with the place (0-based) of its
// first character: a derivative's primes are no part of it and a name between dollars is none;
// a character no token starts with, and a name too long, are passed over.
void PourChaqueNom(const QString& texte, const std::function<void(QStringView nom, qsizetype debut)>& f);
