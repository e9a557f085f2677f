// The reader of the expression language: names of quantities and parameters.
#include "model/compile_parseur.h"

#include "model/compile_arbre.h"
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "util/erreurs.h"

#include <cmath>
#include <limits>

namespace {

// Accepts a null element and answers false, so callers can pass what they have just popped without
// a test of their own.
bool EstNombre(const Pelement& p)
{
    return p && p->TypeElement == Nombre;
}

// The pages that exist are 1..NbrePages; another page number reads nothing, so it becomes a
// missing value instead of an index past the pages.
Pelement NumeroPageValide(Pelement n)
{
    // An expression that is not a literal has no value yet while the text is read, so it goes
    // through unchanged and its page number is not checked here.
    if (!EstNombre(n))
        return n;
    // The range is tested on the rounded number but the node keeps its own value: 2.4 is tested as
    // page 2 and returned as 2.4. A literal 0.4 rounds to 0, which is no page, and becomes NaN.
    // Infinite values and NaN fail the first test.
    const double k = std::nearbyint(n->Valeur);
    if (std::isfinite(k) && k >= 1 && k <= NbrePages)
        return n;
    return NouveauNombre(std::numeric_limits<double>::quiet_NaN());
}

} // namespace

// Resolves the name in the current token, and the first match wins: allowed special quantities,
// quantities of the document, global parameters, then normal ones. What is left may become a new
// parameter, recall an old one or raise an error. On success one node has been pushed and the
// lexer stands past the reference.
void TanalyseurExpression::Reference()
{
    const QString t = lex.token;
    // A special quantity that is not allowed here is not an error yet: the name goes on to the
    // searches below. These matches are not recorded in f.depend.
    for (int s = cFrequence; s <= cDeltaT; ++s) {
        Tgrandeur* g = tabGrandeurs[s];
        if (g && permis.test(s) && g->nom == t) {
            Empile(NouvelleGrandeur(g));
            lex.LitToken();
            return;
        }
    }

    const TcodeGrandeur index = IndexGrandeur(t);
    if (index != grandeurInconnue) {
        Tgrandeur* g = tabGrandeurs[index];
        // Taken before LitToken moves the lexer on, since it is the character that follows the
        // name. It decides both the exception for addrY and whether a page is asked for.
        const QChar apres = lex.carCourant;
        if (!permis.test(index) && !(g == f.addrY && (apres == u'[' || apres == u')')))
            Erreur(QStringLiteral("Forbidden variable"));
        lex.LitToken();
        f.depend.set(index);
        Empile(NouvelleGrandeur(g));
        if (lex.TokenEst(u'['))
            IndiceGrandeur(g);
        else if (apres == u'(')
            PageGrandeur(g);
        return;
    }

    // Global parameters are searched first, so they hide a normal parameter of the same name. Both
    // tables are numbered from 1 and read up to their count.
    for (TgenreGrandeur genre : {ParamGlb, ParamNormal}) {
        for (int k = 1; k <= NbreParametres[genre]; ++k) {
            if (tabParametres[genre][k]->nom == t) {
                UtiliseParametre(genre, k);
                return;
            }
        }
    }

    // During a fit every name not found so far becomes a parameter, so the recall and the error
    // messages below are reached only when Ajuste is off.
    if (Ajuste) {
        NouveauParametre();
        return;
    }

    // Looks past the count, where NouveauParametre leaves the names of parameters no longer in
    // use. The parameter is used at its place k and the count does not change.
    if (RecupereParam && GenreParam == ParamNormal) {
        for (int k = NbreParametres[ParamNormal] + 1; k <= NbreMaxParam; ++k) {
            if (tabParametres[ParamNormal][k]->nom == t) {
                UtiliseParametre(ParamNormal, k);
                return;
            }
        }
    }

    if (t.compare(QLatin1String("POSMIN"), Qt::CaseInsensitive) == 0 ||
        t.compare(QLatin1String("POSMAX"), Qt::CaseInsensitive) == 0)
        Erreur(QStringLiteral("Posmin and posmax are written pos(variable;equation;[up|down|min|max])"));
    Erreur(QStringLiteral("Unknown variable: ") + t);
}

void TanalyseurExpression::UtiliseParametre(TgenreGrandeur genre, int k)
{
    // The slot must be tested before it is allowed two lines below: ParamModeleUtilise is raised
    // only by a parameter that was not yet permitted, and a second use of the same one would no
    // longer show it.
    const TcodeGrandeur slot = CodeGrandeurDeParam(genre, static_cast<TCodeParam>(k));
    if (!permis.test(slot))
        ParamModeleUtilise = true;
    permis.set(slot);
    f.depend.set(slot);
    Tgrandeur* g = tabGrandeurs[slot];
    Empile(NouvelleGrandeur(g));
    lex.LitToken();
    if (!lex.TokenEst(u'['))
        return;
    if (genre == ParamGlb)
        Erreur(QStringLiteral("Forbidden outside variables"));
    IndiceParametre(g);
}

void TanalyseurExpression::NouveauParametre()
{
    const QString t = lex.token;
    // A reference, so that the increment below changes the count of the table itself. The limit is
    // tested first because the new count serves at once as an index.
    int& nbre = NbreParametres[GenreParam];
    if (nbre >= NbreMaxParam)
        Erreur(QStringLiteral("Too many parameters"));
    const int n = ++nbre;
    TpoolParametres& pool = tabParametres[GenreParam];
    if (pool[n]->nom != t) {
        // Parameters past the count keep their names and their values on every page, so that
        // a name that comes back finds its values again: a parameter moved out of the way
        // carries its name along.
        int j = 0;
        for (int k = n + 1; k <= NbreMaxParam && j == 0; ++k)
            if (pool[k]->nom == t)
                j = k;
        if (j == 0 && !pool[n]->nom.isEmpty())
            for (int k = n + 1; k <= NbreMaxParam && j == 0; ++k)
                if (pool[k]->nom.isEmpty())
                    j = k;
        // Say the new parameter is number 3, place 3 holds "b" and place 5 holds "a". Reading "a"
        // gives j = 5: the places are exchanged, 5 takes the name "b" and 3 becomes "a". With no
        // match and no free place j stays 0, and the old name is overwritten.
        if (j != 0) {
            EchangeParametres(GenreParam, static_cast<TCodeParam>(j), static_cast<TCodeParam>(n));
            pool[j]->nom = pool[n]->nom;
            // Its unit too: a parameter another model gave one keeps it out of the way.
            const Tunite unite = *pool[j];
            pool[j]->RecopieUnite(*pool[n]);
            pool[n]->RecopieUnite(unite);
        }
        pool[n]->nom = t;
    }
    UtiliseParametre(GenreParam, n);
}

void TanalyseurExpression::IndiceParametre(Tgrandeur* g)
{
    const int base = profondeur;
    permis.set(cIndiceLigne);
    lex.LitToken();
    Expression();
    if (!lex.TokenEst(u']'))
        Erreur(QStringLiteral("] expected"));
    // The first Depile takes the index just read, the second the plain node that UtiliseParametre
    // pushed before the bracket. The indexed node then takes its place, so the stack ends at the
    // depth it had on entry.
    Pelement indice = Depile(base);
    Depile(base - 1);
    if (EstNombre(indice))
        Empile(NouvelleGrandeurIndicee(g, nullptr, nullptr, indice->Valeur));
    else
        Empile(NouvelleGrandeurIndicee(g, std::move(indice), nullptr, 0));
    lex.LitToken();
}

void TanalyseurExpression::IndiceGrandeur(Tgrandeur* g)
{
    if (g->genreG == ConstanteGlb)
        Erreur(QStringLiteral("Forbidden outside variables"));
    const int base = profondeur;
    permis.set(cIndiceLigne);
    lex.LitToken();
    Expression();
    if (lex.TokenEst(u']')) {
        Pelement indice = Depile(base);
        Depile(base - 1);
        // For this order the index stays an expression even when it is a literal, so the test
        // comes before the one on numbers.
        if (ordreEqua == -1) {
            Empile(NouvelleGrandeurEuler(g, std::move(indice)));
        } else if (EstNombre(indice)) {
            const double k = std::nearbyint(indice->Valeur);
            // x[0] names the initial-value constant when the document has one.
            const TcodeGrandeur nomme = std::isfinite(k)
                                            ? IndexNom(g->nom + u'[' + QString::number(k, 'f', 0) + u']')
                                            : grandeurInconnue;
            if (nomme != grandeurInconnue) {
                f.depend.set(nomme);
                Empile(NouvelleGrandeur(tabGrandeurs[nomme]));
            } else {
                Empile(NouvelleGrandeurIndicee(g, nullptr, nullptr, k));
            }
        } else {
            Empile(NouvelleGrandeurIndicee(g, std::move(indice), nullptr, 0));
        }
        lex.LitToken();
        return;
    }
    if (!lex.TokenEst(u','))
        Erreur(QStringLiteral("] expected"));
    lex.LitToken();
    Expression();
    if (!lex.TokenEst(u']'))
        Erreur(QStringLiteral("] expected"));
    // The operands come off in reverse order: the page was read last and is popped first, then the
    // index, then the plain node pushed by Reference.
    Pelement page = Depile(base);
    Pelement indice = Depile(base);
    Depile(base - 1);
    if (EstNombre(indice))
        Empile(NouvelleGrandeurIndicee(g, nullptr, std::move(page), indice->Valeur));
    else
        Empile(NouvelleGrandeurIndicee(g, std::move(indice), std::move(page), 0));
    lex.LitToken();
}

void TanalyseurExpression::PageGrandeur(Tgrandeur* g)
{
    if (!modeCalculPage)
        Erreur(QStringLiteral("page(number)"));
    if (g->genreG == ConstanteGlb)
        Erreur(QStringLiteral("Forbidden outside variables"));
    const int base = profondeur;
    lex.LitToken();
    Expression();
    if (!lex.TokenEst(u')'))
        Erreur(QStringLiteral(") is missing"));
    // A literal outside 1..NbrePages becomes NaN here, whereas a computed page number is kept as
    // an expression in the node.
    Pelement page = NumeroPageValide(Depile(base));
    Depile(base - 1);
    Empile(NouvelleFonctionGlb(grandeurPage, std::move(page), nullptr, nullptr, g, nullptr));
    lex.LitToken();
}

// Unlike PageGrandeur, refuses a page number that is not a literal. The node is returned to the
// caller instead of being pushed back.
Pelement TanalyseurExpression::LitNumeroPage()
{
    const int base = profondeur;
    Expression();
    Pelement n = Depile(base);
    if (!EstNombre(n))
        Erreur(QStringLiteral("page(number)"));
    return NumeroPageValide(std::move(n));
}
