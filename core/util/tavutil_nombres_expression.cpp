// The small expression reader of number fields: signs, + - * / ^, parentheses, pi, SI prefix
// letters and superscript exponents.
#include "util/tavutil_nombres.h"
#include "util/tavutil_nombres_interne.h"

#include <array>
#include <cmath>
#include <limits>

namespace {

constexpr double valeurPi = 3.141592653589793;
constexpr int tailleMaxNom = 32;
// Values waiting at once: a longer chain of pending sums is refused.
constexpr int taillePile = 10;
// Nested parentheses are read recursively: a bound keeps a pathological text from exhausting
// the call stack.
constexpr int profondeurMax = 200;

using nombres_interne::EstChiffre;

// A name is the whole run of these letters, so Nom gets "pipi" in one piece and refuses it instead
// of reading pi twice.
bool EstLettreNom(QChar c)
{
    return c == u'p' || c == u'i' || c == u'P' || c == u'I' || c == u'\u03C0' || c == u'\u03A0';
}

bool EstLettreSI(QChar c)
{
    // Both micro signs: the one of the keyboards and the Greek letter, as the unit fields read them.
    static const QString lettres = QStringLiteral("EGMPTYZacdfhkmnpyz\u00B5\u03BC");
    return lettres.contains(c);
}

[[noreturn]] void Erreur(const char* message)
{
    throw EGetFloatError(QString::fromLatin1(message));
}

// Superscript exponents become "^" and ordinary characters: 10⁻³ → 10^-3, 2³+4² → 2^3+4^2.
QString ExposantsEnPuissances(const QString& s)
{
    QString resultat;
    resultat.reserve(s.size() * 2);
    bool dansSuite = false;
    for (const QChar c : s) {
        // A superscript sign starts a new power each time, and the digits after it join it without
        // a second caret: ⁻ gives "^-", then ³ adds "3".
        if (c == QChar(nombres_interne::exposantMoins) || c == QChar(nombres_interne::exposantPlus)) {
            resultat += u'^';
            resultat += c == QChar(nombres_interne::exposantMoins) ? u'-' : u'+';
            dansSuite = true;
            continue;
        }
        // The digit is the index of the character in tabExposants. When none matches, -1 marks an
        // ordinary character, which ends the run so that the next superscript writes its own
        // caret.
        int chiffre = -1;
        for (int i = 0; i < 10; ++i)
            if (tabExposants[i] == c)
                chiffre = i;
        if (chiffre >= 0) {
            if (!dansSuite)
                resultat += u'^';
            resultat += QChar(u'0' + chiffre);
            dansSuite = true;
        } else {
            resultat += c;
            dansSuite = false;
        }
    }
    return resultat;
}

class Evaluateur {
public:
    Evaluateur(QString texte, QChar separateur) : texte_(std::move(texte)), separateur_(separateur) {}

    // To be called once per object, since pos_ and the pile are not reset. Text left after a
    // complete expression is an error, as the parenthesis of "2)". An infinite result, such as
    // that of 1/0, is given as NaN.
    double Evalue()
    {
        Expression();
        if (pos_ < texte_.size())
            Erreur("Misspelled number");
        if (taille_ == 0)
            Erreur("Internal error");
        const double resultat = pile_[0];
        return std::isinf(resultat) ? std::numeric_limits<double>::quiet_NaN() : resultat;
    }

private:
    // Past the end it gives a null character, which is no operator: the loops of Expression, Terme
    // and Puissance stop there without testing pos_. The middle dot becomes a star here, so Terme
    // knows a single multiplication sign.
    QChar Courant() const
    {
        if (pos_ >= texte_.size())
            return QChar();
        const QChar c = texte_.at(pos_);
        return c == u'\u00B7' ? QChar(u'*') : c;
    }

    // Left operands wait here while the right ones are read: in "1+(2+(3" the 1 and the 2 are
    // still on the pile when 3 arrives. An eleventh waiting value raises the error.
    void Empile(double v)
    {
        if (taille_ == taillePile)
            Erreur("Expression too complicated");
        pile_[taille_++] = v;
    }

    double Depile()
    {
        if (taille_ == 0)
            Erreur("Internal error");
        return pile_[--taille_];
    }

    // Leaves exactly one more value on the pile than it found. The leading sign applies to the
    // whole first term: "-2^2" computes 4, then negates it to -4.
    void Expression()
    {
        // The outermost expression is level 1, so 199 nested parentheses still pass.
        if (++profondeur_ > profondeurMax)
            Erreur("Expression too complicated");
        const QChar signe = Courant();
        const bool negatif = signe == u'-';
        if (signe == u'+' || signe == u'-')
            ++pos_;
        Terme();
        if (negatif)
            Empile(-Depile());
        for (QChar op = Courant(); op == u'+' || op == u'-'; op = Courant()) {
            ++pos_;
            Terme();
            // The right operand was pushed last and comes off first. The result goes back before
            // the next sign is read, so 10-4-3 is 6-3 = 3.
            const double b = Depile();
            const double a = Depile();
            Empile(op == u'+' ? a + b : a - b);
        }
        --profondeur_;
    }

    void Terme()
    {
        Puissance();
        for (QChar op = Courant(); op == u'*' || op == u'/'; op = Courant()) {
            ++pos_;
            Puissance();
            const double b = Depile();
            const double a = Depile();
            Empile(op == u'*' ? a * b : a / b);
        }
    }

    // Powers group from the left: "2^3^2" is 8^2 = 64. The exponent is a factor whose number may
    // carry its own sign, so "10^-3" needs no parentheses.
    void Puissance()
    {
        Facteur();
        while (Courant() == u'^') {
            ++pos_;
            Facteur();
            const double b = Depile();
            const double a = Depile();
            Empile(std::pow(a, b));
        }
    }

    void Facteur()
    {
        const QChar c = Courant();
        if (c == u'p' || c == u'P' || c == u'\u03C0' || c == u'\u03A0') {
            Nom();
        } else if (EstChiffre(c) || c == u'+' || c == u'-' || c == u'.' || c == separateur_) {
            Nombre();
        } else if (c == u'(') {
            ++pos_;
            Expression();
            // The closing parenthesis may be left out at the very end of the text: "2*(3+4" gives
            // 14. Anywhere else its absence is an error.
            if (pos_ < texte_.size()) {
                if (Courant() != u')')
                    Erreur(") is missing");
                ++pos_;
            }
        } else if (c.isNull() && profondeur_ > 1) {
            // The text ends inside a parenthesis where its content was expected ("2*(").
            Erreur(") is missing");
        } else {
            Erreur("( is missing");
        }
    }

    void Nom()
    {
        const qsizetype debut = pos_;
        while (pos_ < texte_.size() && EstLettreNom(texte_.at(pos_)))
            ++pos_;
        if (pos_ - debut > tailleMaxNom)
            Erreur("Identifier too long");
        const QString nom = texte_.mid(debut, pos_ - debut).toUpper();
        if (nom != QLatin1String("PI") && nom != QStringLiteral("\u03A0"))
            Erreur("Pi?");
        Empile(valeurPi);
    }

    // Only finds where the number ends; LitNombrePrefixe converts the piece, prefix letter
    // included. The sign accepted here is the one that follows an operator, as in "2*-3".
    void Nombre()
    {
        const qsizetype debut = pos_;
        auto passeChiffres = [this] {
            while (pos_ < texte_.size() && EstChiffre(texte_.at(pos_)))
                ++pos_;
        };
        if (Courant() == u'+' || Courant() == u'-')
            ++pos_;
        passeChiffres();
        if (Courant() == separateur_) {
            ++pos_;
            passeChiffres();
        }
        const QChar c = Courant();
        // Tested before the prefix letters, which also contain E: after digits, E starts an
        // exponent. Its sign is consumed here, so "1E-3+2" is cut after "1E-3".
        if (c == u'E' || c == u'e') {
            ++pos_;
            if (Courant() == u'+' || Courant() == u'-')
                ++pos_;
            passeChiffres();
        } else if (!c.isNull() && EstLettreSI(c)) {
            // One prefix letter at most. "2pi" therefore takes "2p" and is refused as misspelled;
            // the product has to be written "2*pi".
            ++pos_;
        }
        double x = 0;
        bool tropGrand = false;
        if (!nombres_interne::LitNombrePrefixe(texte_.mid(debut, pos_ - debut), x, &tropGrand))
            Erreur(tropGrand ? "Number out of range" : "Misspelled number");
        Empile(x);
    }

    QString texte_;
    QChar separateur_;
    qsizetype pos_ = 0;
    std::array<double, taillePile> pile_{};
    int taille_ = 0;
    int profondeur_ = 0;
};

} // namespace

double GetFloatExpression(const QString& s)
{
    QString texte = s;
    // Blanks go first, so a text of blanks alone counts as empty and "1 000" is read as 1000.
    texte.removeIf([](QChar c) { return c.unicode() <= 32; });
    if (texte.isEmpty())
        Erreur("Empty expression");
    texte = ExposantsEnPuissances(texte);
    const QChar separateur = separateurDecimal();
    // Both the point and the comma are accepted as decimal separator, never as thousands
    // separator: with a point, "1,234.5" becomes "1.234.5" and the second point is refused.
    texte.replace(separateur == u'.' ? QChar(u',') : QChar(u'.'), separateur);
    return Evaluateur(std::move(texte), separateur).Evalue();
}
