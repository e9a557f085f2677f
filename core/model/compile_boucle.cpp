// FOR ... END loops of the calculation memo: their own small reader, their bounds and the list
// of loops.
#include "model/compile_boucle.h"

#include "model/compile_arbre.h"
#include "model/compile_document.h"
#include "model/compile_expression.h"
#include "model/compile_grandeur.h"
#include "model/compile_lexer.h"
#include "model/compile_parseur.h"
#include "util/erreurs.h"
#include "util/tavutil_texte.h"

#include <array>

// Parses FOR lines by recursive descent and keeps the resulting nodes in one global list.
// CompileBoucle moves a single lexer along the line and shares it with the bound reader, which
// builds each bound on a small operand stack and stops on the first token it cannot use, where
// CompileBoucle then expects TO or DO. Errors travel as ECompile exceptions up to CompileBoucle,
// which undoes the partial loop and reports the lexer's last position. FinBoucle completes the
// last node of the list, so it has to run after the quantities of the body are defined.
TlisteBoucle listeBoucle;

namespace {

const QString messageSyntaxe = QStringLiteral("Loop syntax: for i:=exp to exp do");
const QString messageFermanteBorne = QStringLiteral(") is missing");
const QString messageIndiceLigne = QStringLiteral("Loops run on the row index i only: for i:=exp to exp do");

// Accepts more signs than a bound can use, so that these become tokens and are refused by the
// parser instead of as invalid characters. With "." among them, "1.5" is read as 1, "." and 5, and
// the line fails with the loop syntax message.
bool EstOperateur(QChar c)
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
    case u'<':
    case u'=':
    case u'>':
    case u'[':
    case u']':
    case u'^':
    case u'\u2264':
    case u'\u2265':
    case u'\u22C5':
    case u'\u00B7':
    case u'\u2219':
        return true;
    default:
        return false;
    }
}

bool EstChiffre(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Tokens of a FOR line. Unlike an expression, the line goes on past "_"; a tab ends it.
class TlecteurBoucle {
public:
    explicit TlecteurBoucle(const QString& ligne) : texte(ligne)
    {
        // The 0-based index of the tab is also the number of characters before it, hence the last
        // 1-based position to read.
        const qsizetype tab = texte.indexOf(u'\t');
        longueur = static_cast<int>(tab >= 0 ? tab : texte.size());
    }

    // Loads the next token and its place in the line. At the end of the line the token is empty,
    // posErreur is longueur + 1 and longErreur is 0; the parser relies on that empty token to
    // detect the end.
    void LitToken()
    {
        while (position <= longueur && Car(position).unicode() <= u' ')
            ++position;
        posErreur = position;
        longErreur = 0;
        token.clear();
        estEntier = false;
        if (position > longueur)
            return;
        const QChar c = Car(position);
        if (c == u':') {
            if (position + 1 > longueur || Car(position + 1) != u'=') {
                longErreur = 1;
                Erreur(messageSyntaxe);
            }
            // ":=" and a plain "=" give the same token, so "for i=0 to 5 do" is accepted too.
            token = QStringLiteral("=");
            position += 2;
        } else if (EstOperateur(c)) {
            token = c;
            ++position;
        } else if (IsLettre(c)) {
            while (position <= longueur && IsCaractereNom(Car(position))) {
                if (token.size() == longueurMaxNom) {
                    // The scan goes on to the end of the word so that the reported length covers
                    // the whole identifier, not just the part that fits.
                    int fin = position;
                    while (fin <= longueur && IsCaractereNom(Car(fin)))
                        ++fin;
                    longErreur = fin - posErreur;
                    Erreur(QStringLiteral("Identifier too long"));
                }
                token += Car(position++);
            }
        } else if (EstChiffre(c)) {
            while (position <= longueur && EstChiffre(Car(position)))
                token += Car(position++);
            estEntier = true;
        } else {
            longErreur = 1;
            Erreur(QStringLiteral("Invalid character"));
        }
        longErreur = position - posErreur;
    }

    bool TokenEst(const char* mot) const
    {
        return token.compare(QLatin1String(mot), Qt::CaseInsensitive) == 0;
    }

    [[noreturn]] void Erreur(const QString& message) const { throw ECompile(message); }

    QString token;
    bool estEntier = false;
    int posErreur = 0;
    int longErreur = 0;

private:
    // Positions are 1-based, as in the error reports, while QString counts from 0.
    QChar Car(int pos) const { return texte.at(pos - 1); }

    QString texte;
    int longueur = 0;
    int position = 1;
};

// Reads a bound: an optional sign, then factors joined by "+" and "-"; a factor is "Npoints",
// an integer or a bound between parentheses.
class TlecteurBorne {
public:
    explicit TlecteurBorne(TlecteurBoucle& l) : lex(l) {}

    // The lexer must already be on the first token of the bound; on return it is on the first
    // token after it.
    Pelement Borne()
    {
        Somme();
        return Depile();
    }

    // Frees the operands left by a bound that failed midway, such as the 1 of "1+*".
    void Abandon()
    {
        for (Pelement& p : pile)
            p.reset();
        profondeur = 0;
    }

private:
    // Leaves exactly one more operand on the stack. A leading sign applies to the first factor
    // only: "-2+5" is (-2)+5, so 3.
    void Somme()
    {
        bool negatif = false;
        if (lex.token == u"+") {
            lex.LitToken();
        } else if (lex.token == u"-") {
            negatif = true;
            lex.LitToken();
        }
        Facteur();
        if (negatif) {
            Pelement p = Depile();
            // A literal is negated at once and stays a plain number; another operand, such as
            // Npoints, is wrapped in an opposite node.
            Empile(p->TypeElement == Nombre ? NouveauNombre(-p->Valeur)
                                            : NouvelleFonction(oppose, std::move(p)));
        }
        // Combining at each turn makes the operators left-associative: "10-3-2" becomes (10-3)-2,
        // so 5.
        while (lex.token == u"+" || lex.token == u"-") {
            const char16_t op = lex.token.at(0).unicode();
            lex.LitToken();
            Facteur();
            // The right operand was pushed last and so comes off first; swapping the two pops
            // would turn 10-3 into 3-10.
            Pelement droite = Depile();
            Pelement gauche = Depile();
            Empile(NouvelOperateur(op, std::move(gauche), std::move(droite)));
        }
    }

    void Facteur()
    {
        // The end of the line where a factor was expected: inside a parenthesis, it is the ")"
        // that is missing.
        if (lex.token.isEmpty())
            lex.Erreur(ouvertes > 0 ? messageFermanteBorne : QStringLiteral("Empty expression"));
        const Tgrandeur* npoints = tabGrandeurs[cNpoints];
        // This comparison is case-sensitive, unlike TO, DO and BEGIN, which go through TokenEst.
        if (npoints && lex.token == npoints->nom) {
            Empile(NouvelleGrandeur(tabGrandeurs[cNpoints]));
            lex.LitToken();
        } else if (lex.estEntier) {
            const QString message = QStringLiteral("Misspelled number");
            bool ok = false;
            const double valeur = lex.token.toDouble(&ok);
            if (!ok)
                lex.Erreur(message);
            Empile(NouveauNombre(valeur));
            // A lexer error just after the digits is blamed on the number: "5:" gives "Misspelled
            // number", with the position still on the ":".
            try {
                lex.LitToken();
            } catch (const ECompile&) {
                lex.Erreur(message);
            }
        } else if (lex.token == u"(") {
            ++ouvertes;
            lex.LitToken();
            Somme();
            if (lex.token != u")")
                lex.Erreur(messageFermanteBorne);
            --ouvertes;
            lex.LitToken();
        } else {
            // No operand can begin with this token.
            lex.Erreur(messageSyntaxe);
        }
    }

    void Empile(Pelement p)
    {
        // Only pending operands take up room: "1+2+3" never needs more than two entries, but each
        // level of "1+(1+(1+" keeps one waiting, and a ninth entry is refused.
        if (profondeur >= static_cast<int>(pile.size()))
            lex.Erreur(QStringLiteral("Expression too complicated"));
        pile[profondeur++] = std::move(p);
    }

    Pelement Depile()
    {
        if (profondeur <= 0)
            lex.Erreur(QStringLiteral("Internal error"));
        return std::move(pile[--profondeur]);
    }

    TlecteurBoucle& lex;
    std::array<Pelement, 8> pile;
    int profondeur = 0;
    int ouvertes = 0; // the parentheses of the bound not yet closed
};

} // namespace

// ---- The list of loops

int TlisteBoucle::Add(Pelement Item)
{
    elements.push_back(std::move(Item));
    return Count() - 1;
}

Telement* TlisteBoucle::Get(int Index) const
{
    if (Index < 0 || Index >= Count())
        return nullptr;
    return elements[static_cast<std::size_t>(Index)].get();
}

void TlisteBoucle::Put(int Index, Pelement Item)
{
    if (Index < 0 || Index >= Count())
        return;
    Pelement& p = elements[static_cast<std::size_t>(Index)];
    LibereElement(p);
    p = std::move(Item);
}

// Later loops move down one index: after deleting 1, the node that was at 2 is at 1. BoucleEnCours
// is left as it is.
void TlisteBoucle::Delete(int Index)
{
    if (Index < 0 || Index >= Count())
        return;
    LibereElement(elements[static_cast<std::size_t>(Index)]);
    elements.erase(elements.begin() + Index);
}

void TlisteBoucle::Clear()
{
    for (Pelement& p : elements)
        LibereElement(p);
    elements.clear();
    BoucleEnCours = false;
}

// ---- FOR and END lines

bool CompileBoucle(const QString& ligne, int& posErreur, int& LongErreur)
{
    texteErreurCompile.clear();
    Pelement noeud(new Telement(BoucleFor));
    // Both limits start at the current count, so the body is empty until FinBoucle moves VarEnd.
    // With a count of 7 here and 9 at the END line, they finish as 7 and 9.
    noeud->VarStart = static_cast<TcodeGrandeur>(NbreGrandeurs);
    noeud->VarEnd = static_cast<TcodeGrandeur>(NbreGrandeurs);
    TlecteurBoucle lex(ligne);
    TlecteurBorne bornes(lex);
    int place = -1;
    try {
        // The first token, the FOR word, is skipped without being checked; the second read loads
        // the index name.
        lex.LitToken();
        lex.LitToken();
        if (!VerifNom(lex.token, grandeurInconnue))
            lex.Erreur(texteErreurCompile);
        // The recalculation runs a loop over the rows only: the body of a loop on another index
        // would be computed for no value of it.
        if (lex.token != u"i")
            lex.Erreur(messageIndiceLigne);
        // From here the list owns the node and noeud is empty, so the bounds are filled in through
        // boucle. A place of -1 tells the handler that nothing was added.
        place = listeBoucle.Add(std::move(noeud));
        Telement* boucle = listeBoucle.Get(place);
        boucle->PvariabI = tabGrandeurs[cIndiceLigne];
        lex.LitToken();
        if (lex.token != u"=")
            lex.Erreur(messageSyntaxe);
        lex.LitToken();
        boucle->Istart = bornes.Borne();
        if (!lex.TokenEst("TO"))
            lex.Erreur(messageSyntaxe);
        lex.LitToken();
        boucle->Iend = bornes.Borne();
        if (!lex.TokenEst("DO"))
            lex.Erreur(messageSyntaxe);
        lex.LitToken();
        // BEGIN is optional, but whatever follows it, or follows DO without it, must be the end of
        // the line.
        if (lex.TokenEst("BEGIN"))
            lex.LitToken();
        if (!lex.token.isEmpty())
            lex.Erreur(messageSyntaxe);
    } catch (const ECompile& e) {
        bornes.Abandon();
        if (place >= 0)
            listeBoucle.Delete(place);
        texteErreurCompile = e.message();
        posErreur = lex.posErreur;
        LongErreur = lex.longErreur;
        return false;
    }
    // On success these give the end of the line, with a length of 0.
    posErreur = lex.posErreur;
    LongErreur = lex.longErreur;
    // Set only once the whole line is accepted; a refused line leaves the flag unchanged.
    BoucleEnCours = true;
    return true;
}

bool FinBoucle()
{
    // With no loop in the list the index is -1, Get returns null and only the flag is cleared.
    if (Telement* boucle = listeBoucle.Get(listeBoucle.Count() - 1))
        boucle->VarEnd = static_cast<TcodeGrandeur>(NbreGrandeurs);
    BoucleEnCours = false;
    return true;
}
