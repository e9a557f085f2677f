/*
 * Applies what the user entered for one quantity to the quantity itself and to the texts, units
 * and values that depend on it. AccepteModif leads: it checks a new symbol, then applies the
 * uncertainties and the unit, each of which can stop it and name the field to return to; what was
 * applied before the stop remains. Only then come the column calculation, the conversion to
 * experimental, the renaming and the display settings. Renaming works on the places of names as
 * the compiler reads them, so blanks and the rest of the line are kept. Quantities are numbered
 * from 0, pages from 1.
 */
#include "shell/modif_grandeur.h"

#include "model/compile_arbre.h"
#include "model/compile_document.h"
#include "model/compile_eval.h"
#include "model/compile_expression.h"
#include "model/compile_incertitude.h"
#include "model/compile_lexer.h"
#include "model/compile_parseur.h"
#include "model/compile_recalcul.h"
#include "model/notification.h"
#include "shell/valeurs_memo.h"
#include "util/erreurs.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_nombres.h"
#include "util/tavutil_texte.h"
#include "util/nan.h"
#include "util/aides.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

// The range starts just above NbreMaxGrandeurs and includes 120; the index NbreMaxGrandeurs itself
// is not in it.
bool EstParametre(int index)
{
    return index > NbreMaxGrandeurs && index <= 120;
}

// The places (start, end in the line) of the references to `nom` in an expression line: the names
// the expression language reads there, in the text the compiler reads (without its blanks), a
// derivative's primes after them. Neither a text between quotes, nor a unit after "_", nor an
// SI prefix after a number is a name.
std::vector<std::pair<qsizetype, qsizetype>> ReferencesNom(const QString& ligne, const QString& nom)
{
    std::vector<std::pair<qsizetype, qsizetype>> references;
    std::vector<int> origines;
    // origines gives, for a character of the shortened text, its place in the original line. The
    // end is the place of the last character plus one, so blanks after the name stay outside. In
    // "y = ab + 1", read as "y=ab+1", the name ab starts at 2 and maps to the range 4 to 6.
    const QString lue = LigneCompilable(ligne, &origines);
    PourChaqueNom(lue, [&](QStringView lu, qsizetype debut) {
        if (lu == nom)
            references.emplace_back(origines[static_cast<std::size_t>(debut)],
                                    origines[static_cast<std::size_t>(debut + lu.size() - 1)] + 1);
    });
    return references;
}

// The comment that gives a quantity its meaning, "'x=meaning": the place of its name.
std::pair<qsizetype, qsizetype> NomCommentaire(const QString& ligne)
{
    const qsizetype apostrophe = ligne.indexOf(u'\'');
    const qsizetype egal = ligne.indexOf(u'=');
    // The second test also catches a missing "=", whose place is -1. The empty range returned then
    // matches no name, because RenommeTexte has already turned away an empty one. For "' x =speed"
    // the loops below narrow the range to 2 to 3.
    if (apostrophe < 0 || egal < apostrophe)
        return {0, 0};
    qsizetype debut = apostrophe + 1;
    qsizetype fin = egal;
    while (debut < fin && ligne.at(debut).unicode() <= u' ')
        ++debut;
    while (fin > debut && ligne.at(fin - 1).unicode() <= u' ')
        --fin;
    return {debut, fin};
}

void RenommeFonction(Tfonction* f, const QString& ancien, const QString& nouveau)
{
    if (f)
        f->expression = RenommeTexte(f->expression, ancien, nouveau);
}

bool AppliqueIncertitudes(Tgrandeur& g, int index, const TsaisieModif& saisie)
{
    if (index >= NbreMaxGrandeurs)
        return true;
    // Unchanged texts end here as a success, which spares a compilation and a recalculation on all
    // pages when the user only edited another field.
    if (saisie.incertA == g.IncertCalcA->expression && saisie.incertB == g.IncertCalcB->expression)
        return true;
    g.IncertCalcA->expression = TexteIncertitude(saisie.incertA);
    g.IncertCalcB->expression = TexteIncertitude(saisie.incertB);
    if (!CompileIncertitude(g)) {
        AfficheErreur(texteErreurCompile + QStringLiteral(" in uncertainties"), 0);
        return false;
    }
    // A global constant has a single uncertainty, kept in the quantity, so no page is visited; the
    // other kinds are recalculated page by page.
    if (g.genreG == ConstanteGlb) {
        CalculIncertitudeExp(g, g.IncertCourante);
        return true;
    }
    RecalculeIncertitudes(index);
    EnvoieMessageMaj(MajIncertitude);
    return true;
}

bool AppliqueUnite(Tgrandeur& g, int index, const QString& texte, bool& modification)
{
    if (texte == g.nomUnite())
        return true;
    // The text is tried on a separate unit, so that a refusal leaves the quantity's own unit
    // untouched and sends the user back to the field.
    Tunite essai;
    essai.AffecteNomUnite(texte);
    if (!essai.Correct && !ConfirmeOuiNon(QStringLiteral("Unit not recognized: keep it?"), aideUniteInconnue))
        return false;
    modification = true;
    // The old unit must be read before the new one is set, because initiale compares with it. If x
    // and x0 are both in m and x goes to cm, x0 still has m, is recognised by that and has its
    // unit set again.
    const QString ancienne = g.nomUnite();
    g.AffecteNomUnite(texte);
    // An initial value "x0" that had the unit of x keeps following it, back as well.
    const auto initiale = [&g, &ancienne](const Tgrandeur& autre) {
        return autre.fonct && autre.fonct->genreC == g_experimentale && autre.nom == g.nom + u'0' &&
               autre.nomUnite() == ancienne;
    };
    if (index != cFrequence)
        for (int i = 0; i < NbreGrandeurs; ++i) {
            Tgrandeur* autre = tabGrandeurs[i];
            if (autre && (autre->nomUnite().isEmpty() || !autre->UniteDonnee || initiale(*autre)))
                autre->SetUnite();
        }
    EnvoieMessageMaj(index <= NbreMaxGrandeurs ? MajUnite : MajUniteParam);
    return true;
}

// Fills the quantity's column of the current page from the expression, row by row.
void CalculAutomatique(int index, const QString& expression)
{
    if (expression.isEmpty() || !ConfirmeOuiNon(QStringLiteral("Calculate an experimental quantity?!"), 0))
        return;
    if (index >= NbreMaxGrandeurs || pageCourante < 1 || pageCourante > NbrePages || !tabPages[pageCourante])
        return;
    // The expression is compiled in the auxiliary quantity, so the quantity being filled keeps its
    // experimental kind and its own text; only the numbers reach its column.
    grandeurAux->fonct->expression = expression;
    int posErreur = 0;
    int longErreur = 0;
    if (!CompileG(*grandeurAux, posErreur, longErreur, 0) || !grandeurAux->fonct->calcul) {
        AfficheErreur(QStringLiteral("Error in expression"), 0);
        return;
    }
    Tpage& page = *tabPages[pageCourante];
    // The page's constants, parameters and variables are loaded before the loop, and AffecteLigne
    // selects row i before each evaluation, since EvalueElement receives nothing but the tree.
    AffecteConstParam(page, false);
    page.AffecteVariableP(false);
    TVecteur& colonne = page.ValeurVar[static_cast<std::size_t>(index)];
    const int n = std::min(page.nmes(), static_cast<int>(colonne.size()));
    for (int i = 0; i < n; ++i) {
        AffecteLigne(i);
        colonne[static_cast<std::size_t>(i)] = EvalueElement(grandeurAux->fonct->calcul);
    }
    LibereElement(grandeurAux->fonct->calcul);
}

void Verrouille(Tgrandeur& g, QStringList& memo)
{
    if (!ConfirmeOuiNon(QStringLiteral("Convert the calculated quantity to an experimental quantity?"), 0))
        return;
    // The values already in the columns are not touched here. The definition line leaves the memo
    // too, or it would still define as calculated a quantity that is now experimental.
    LibereElement(g.fonct->calcul);
    g.fonct->genreC = g_experimentale;
    SupprimeLigneDefinition(memo, g.nom);
}

} // namespace

void RecalculeIncertitudes(int index)
{
    for (int p = 1; p <= NbrePages; ++p) {
        if (!tabPages[p])
            continue;
        Tpage& page = *tabPages[p];
        page.AffecteVariableP(false);
        AffecteConstParam(page, false);
        for (int i = index; i < NbreGrandeurs; ++i)
            CalculIncertG(page, static_cast<TcodeGrandeur>(i));
    }
    // The loop above leaves the last page's values loaded, so those of the current page are put
    // back: with three pages and page 1 shown, page 3 would otherwise remain.
    if (pageCourante >= 1 && pageCourante <= NbrePages && tabPages[pageCourante]) {
        tabPages[pageCourante]->AffecteVariableP(false);
        AffecteConstParam(*tabPages[pageCourante], false);
    }
}

QStringList LibellesFormats()
{
    return {QStringLiteral("Default"),       QStringLiteral("Exponential"),         QStringLiteral("Fixed"),
            QStringLiteral("s -> hh:mm:ss"), QStringLiteral("Date and time"),       QStringLiteral("Date"),
            QStringLiteral("Time"),         QStringLiteral("Degrees and minutes"), QStringLiteral("Binary"),
            QStringLiteral("Hexa")};
}

TchiffresFormat ChiffresFormat(TnombreFormat format)
{
    const QString nombre = QStringLiteral("Number of ");
    switch (format) {
    // The fixed format counts the decimals after the separator; the exponential one the
    // significant digits of its mantissa (three: 1.23·10⁴).
    case fDefaut:
        return {true, nombre + QStringLiteral("digits"), 2, 12};
    case fFixed:
        return {true, nombre + QStringLiteral("decimals"), 2, 12};
    case fExponent:
        return {true, nombre + QStringLiteral("significant digits"), 0, 12};
    case fBinary:
        return {true, nombre + QStringLiteral("bits"), 1, 8};
    case fHexa:
        return {true, nombre + QStringLiteral("symbols"), 1, 4};
    default:
        return {};
    }
}

TpresentationModif PresentationModif(const Tgrandeur& g, int index)
{
    TpresentationModif p;
    const TgenreCalcul calcul = g.fonct->genreC;
    const bool experimentale = calcul == g_experimentale;
    p.symboleActif = experimentale;
    p.uniteVisible = calcul != g_texte;
    p.calculAutoVisible = g.genreG == Variable && experimentale;
    if (modeAcquisition == acqSimulation && index == 0) {
        p.calculAutoVisible = false;
        p.genre = texteVariableControle;
    } else if (EstParametre(index)) {
        p.genre = LibelleGenreGrandeur(g.genreG) + QStringLiteral(" of fit");
    } else {
        p.genre = LibelleGenreGrandeur(g.genreG) + u'/' + LibelleGenreCalcul(calcul);
    }
    p.verrouVisible = g.genreG == Variable && calcul == g_fonction;
    p.incertVisible =
        (index < NbreMaxGrandeurs && experimentale) || (g.genreG == ConstanteGlb && g.fonct->depend.none());
    return p;
}

QString RenommeTexte(const QString& texte, const QString& ancien, const QString& nouveau)
{
    if (ancien.isEmpty())
        return texte;
    QString resultat = texte;
    if (IsLigneCommentaire(texte)) {
        // Only the name a meaning is given to: the rest is the user's prose.
        const auto [debut, fin] = NomCommentaire(texte);
        if (QStringView(texte).sliced(debut, fin - debut) == ancien)
            resultat.replace(debut, fin - debut, nouveau);
        return resultat;
    }
    const auto references = ReferencesNom(texte, ancien);
    // Replacing from the last place to the first keeps the earlier places valid when the lengths
    // differ. Renaming a to bc in "y=a+a" treats place 4, then place 2, and gives "y=bc+bc"; in
    // the other order the second place would have moved by one.
    for (auto r = references.rbegin(); r != references.rend(); ++r)
        resultat.replace(r->first, r->second - r->first, nouveau);
    return resultat;
}

void RenommeExpressions(QStringList& memo, const QString& ancien, const QString& nouveau)
{
    for (QString& ligne : memo)
        ligne = RenommeTexte(ligne, ancien, nouveau);
    for (int i = 0; i < NbreGrandeurs; ++i)
        if (Tgrandeur* g = tabGrandeurs[i]) {
            RenommeFonction(g->IncertCalcA.get(), ancien, nouveau);
            RenommeFonction(g->IncertCalcB.get(), ancien, nouveau);
        }
}

bool SupprimeLigneDefinition(QStringList& memo, const QString& nom)
{
    for (qsizetype i = 0; i < memo.size(); ++i) {
        if (IsLigneCommentaire(memo.at(i)))
            continue;
        // The name as the compiler reads it: blanks around it do not count.
        const QString lue = LigneCompilable(memo.at(i));
        // Both tests together mean that the text before "=" is exactly the name. For ab, "ab=2"
        // has its sign at 2 and is removed, while "abc=2" has it at 3 and stays. A line without
        // "=" gives -1, which is no length.
        if (lue.indexOf(u'=') == nom.size() && lue.startsWith(nom)) {
            memo.removeAt(i);
            return true;
        }
    }
    return false;
}

QString TexteIncertitude(QString texte)
{
    SupprimeEspaces(texte);
    PrefixeSIApresChiffre(texte);
    return texte;
}

void RazIncertitude(int index)
{
    if (index < 0 || index >= NbreGrandeurs)
        return;
    Tgrandeur& g = *tabGrandeurs[index];
    g.IncertCalcA->expression.clear();
    g.IncertCalcB->expression.clear();
    LibereElement(g.IncertCalcA->calcul);
    LibereElement(g.IncertCalcB->calcul);
    const auto slot = static_cast<std::size_t>(index);
    // The texts and trees are gone, but values calculated earlier remain where the kind keeps
    // them: a column per page, one number per page or one for the document. NaN replaces them.
    switch (g.genreG) {
    case Variable:
        for (int p = 1; p <= NbrePages; ++p)
            if (tabPages[p])
                tabPages[p]->IncertVar[slot].Remplit(0, tabPages[p]->IncertVar[slot].size(), NaN);
        break;
    case Constante:
        for (int p = 1; p <= NbrePages; ++p)
            if (tabPages[p])
                tabPages[p]->IncertConst[slot] = NaN;
        break;
    case ConstanteGlb:
        g.IncertCourante = NaN;
        break;
    default:
        break;
    }
}

TresultatModif AccepteModif(Tgrandeur& g, int index, TnombreFormat& oldFormatU, const TsaisieModif& saisie,
                            QStringList& memo)
{
    TresultatModif r;
    // A new symbol must be a name free for this quantity, as for a new quantity: two columns of
    // one name, or a column without any, could no longer be told apart.
    if (saisie.symboleActif && saisie.symbole != g.nom &&
        !VerifNom(saisie.symbole, index < NbreMaxGrandeurs ? static_cast<TcodeGrandeur>(index) : grandeurInconnue)) {
        AfficheErreur(texteErreurCompile, 0);
        r.focus = TchampModif::symbole;
        return r;
    }
    // A refusal here or at the unit returns before the memo, the symbol and the format are
    // touched, and accepte keeps its initial value; it is set to true only at the end.
    if (!AppliqueIncertitudes(g, index, saisie)) {
        r.focus = TchampModif::incertitude;
        return r;
    }
    if (!AppliqueUnite(g, index, saisie.unite, r.modification)) {
        r.focus = TchampModif::unite;
        return r;
    }
    CalculAutomatique(index, saisie.calculAuto);
    if (saisie.verrou)
        Verrouille(g, memo);
    g.FormatU = saisie.format;
    if (saisie.symboleActif && saisie.symbole != g.nom) {
        // The old name is still needed to find the references, so g.nom changes after this call.
        // Setting oldFormatU below keeps the format test further down from sending a second
        // MajRenomme.
        RenommeExpressions(memo, g.nom, saisie.symbole);
        r.modification = true;
        g.nom = saisie.symbole;
        if (index < NbreMaxGrandeurs) {
            EnvoieMessageMaj(MajRenomme, index);
            oldFormatU = g.FormatU;
        }
    }
    // This assignment does not depend on symboleActif, so the input must carry the present symbol
    // even when that field cannot be edited, or the name would be lost.
    g.nom = saisie.symbole;
    g.fonct->expression = saisie.commentaire;
    g.PrecisionU = saisie.precision;
    g.AffSignif = saisie.affSignif;
    if (g.FormatU != oldFormatU)
        EnvoieMajDirect(FenetreGrapheVariab(), MajRenomme, 0);
    g.UniteGrapheImposee = saisie.uniteGrapheImposee;
    if (saisie.uniteGrapheImposee) {
        QString unite = saisie.uniteGraphe;
        ChiffresEnExposant(unite);
        g.UniteGraphe = unite;
    } else {
        g.UniteGraphe.clear();
    }
    r.accepte = true;
    return r;
}
