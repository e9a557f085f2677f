/*
 * Turns the fields of the new-quantity dialog into either a quantity added to the document or the
 * lines that define one. CreeNouvelleGrandeur checks the lists, the symbol and the unit in that
 * order, then hands over to one function per kind. Those functions report a failure through the
 * shared texteErreurCompile, which is cleared on entry and tested after the switch. Calculated
 * kinds leave only their lines in the result; the others go into the table, and GenereParametre
 * then fills a generated parameter page by page.
 */
#include "shell/newvar_creation.h"

#include "model/compile_document.h"
#include "model/compile_eval.h"
#include "model/compile_expression.h"
#include "model/compile_pages.h"
#include "model/compile_parseur.h"
#include "model/compile_recalcul.h"
#include "reglages/options_reglages.h"
#include "reglages/tavmain_etat.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_texte.h"
#include "util/aides.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using Tchamp = TchampNouvelleGrandeur;

// An empty unit gives an empty suffix, so that no definition line ends with a bare "_"; "m" gives
// "_m".
QString SuffixeUnite(const QString& unite)
{
    return unite.isEmpty() ? QString() : u'_' + unite;
}

// Compiles `expression` as a trial Variable named `symbole` that may use every quantity of the
// document. On failure the message is in texteErreurCompile and the faulty text, 0-based, in
// debut and longueur.
bool CompileEssai(const QString& symbole, const QString& expression, int& debut, int& longueur)
{
    // The trial quantity is local and is never added to the table, so a failed check leaves
    // nothing to undo.
    Tgrandeur essai;
    essai.init(symbole, QString(), expression, Variable);
    int posErreur = 0;
    int longErreur = 0;
    const bool ok = CompileG(essai, posErreur, longErreur, 0);
    // The compiler's position counts from 1: 3 becomes 2, and 0 stays 0 instead of going negative.
    debut = std::max(0, posErreur - 1);
    longueur = std::max(0, longErreur);
    return ok;
}

// The faulty text of a call, brought back into the field that holds the text `decalage`
// characters into the call.
void ErreurDansChamp(TresultatNouvelleGrandeur& r, int debut, int longueur, int decalage, int taille)
{
    // With decalage 5, debut 7, longueur 4 and a field of 3 characters, the start is 2 and the
    // length is cut to 1. The start is clamped first, which keeps the upper bound of the length
    // from going below 0.
    r.debutErreur = std::clamp(debut - decalage, 0, taille);
    r.longueurErreur = std::clamp(longueur, 0, taille - r.debutErreur);
}

// Fills g itself, unlike the calculated kinds. After an error it still runs to its end, but the
// caller then returns before g is added.
void GenreExperimental(Tgrandeur& g, TsaisieNouvelleGrandeur& s, TresultatNouvelleGrandeur& r)
{
    const bool parametre = s.genre == nvParametre;
    g.init(s.symbole, s.unite, QString(), parametre ? Constante : Variable);
    if (parametre && s.generation) {
        g.fonct->expression = s.expressionGeneration;
        int pos = 0;
        int lon = 0;
        // An empty expression that compiles is still made an error, so that the question below is
        // asked.
        if (CompileG(g, pos, lon, 0) && s.expressionGeneration.isEmpty())
            texteErreurCompile = QStringLiteral("Empty expression");
        // The test compares the message text, so both literals must stay identical. Agreeing
        // clears the error and unticks the generation, and the parameter ends as g_experimentale
        // below.
        if (texteErreurCompile == QLatin1String("Empty expression") &&
            ConfirmeOuiNonTexte(QStringLiteral("No expression. Disable auto-generation?"))) {
            texteErreurCompile.clear();
            s.generation = false;
        }
    }
    // In these three acquisition modes a Variable is refused unless avecDataModif is set; a
    // parameter is not concerned.
    if (s.genre == nvVariable &&
        (modeAcquisition == acqExterne || modeAcquisition == acqRS232 || modeAcquisition == acqSimulation) &&
        !avecDataModif)
        texteErreurCompile = texteDonneesNonModifiables;
    if (!texteErreurCompile.isEmpty())
        AfficheErreur(texteErreurCompile, 0);
    if (parametre && s.generation) {
        g.fonct->genreC = g_fonction;
        r.LigneCompile = s.symbole + u'=' + s.expressionGeneration + SuffixeUnite(s.unite);
    } else {
        g.fonct->genreC = g_experimentale;
    }
}

// An Euler quantity v of unit m starting at 0 gives LigneInit "v[0]=0_m" and a LigneCompile that
// starts with "v[i]=" and ends with "_m".
void GenreCalcul(TsaisieNouvelleGrandeur& s, TresultatNouvelleGrandeur& r)
{
    if (s.euler) {
        r.LigneCompile = s.symbole + QStringLiteral("[i]=") + s.fonction;
        r.LigneInit = s.symbole + QStringLiteral("[0]=") + s.valeurInitiale;
    } else {
        r.LigneCompile = s.symbole + u'=' + s.fonction;
    }
    r.LigneCompile += SuffixeUnite(s.unite);
    if (s.euler)
        r.LigneInit += SuffixeUnite(s.unite);
    // Only a plain expression is tried here. It is compiled exactly as typed, hence the offset 0
    // when the error is placed in the field.
    if (!s.euler) {
        int debut = 0;
        int longueur = 0;
        if (CompileEssai(s.symbole, s.fonction, debut, longueur) && s.fonction.isEmpty())
            texteErreurCompile = QStringLiteral("Empty expression");
        ErreurDansChamp(r, debut, longueur, 0, static_cast<int>(s.fonction.size()));
    }
    if (!texteErreurCompile.isEmpty()) {
        AfficheErreur(texteErreurCompile, 0);
        r.focus = Tchamp::fonction;
    }
}

// Kinds 3 to 5: the column-function call is checked, then becomes the definition.
void GenreFonctionGlb(TsaisieNouvelleGrandeur& s, TresultatNouvelleGrandeur& r)
{
    QString appel;
    int decalage = 0;
    switch (s.genre) {
    case nvDerivee:
        // The smoothing item counts from 0 and the call wants a degree: item 1 with 5 points ends
        // the call with ",2,5)". Without the options both arguments are left out.
        appel = NomFonctionGlb(Derivee, false) + u'(' + s.deriveeY + u',' + s.deriveeX;
        if (s.optionsDerivee)
            appel += u',' + QString::number(s.lissageDerivee + 1) + u',' + QString::number(s.pointsDerivee);
        appel += u')';
        break;
    case nvIntegrale:
        appel = NomFonctionGlb(Integrale, false) + u'(';
        // Length of the function name and its parenthesis, kept to bring an error position back
        // into the integral field.
        decalage = static_cast<int>(appel.size());
        appel += s.integrale + u',' + s.variableIntegration + u')';
        break;
    default:
        appel = NomFonctionGlb(LissageCentre, false) + u'(' + s.aLisser + u',' + QString::number(s.ordreLissage) + u')';
        break;
    }
    int debut = 0;
    int longueur = 0;
    // texteErreurCompile stays set, which makes the caller refuse. Only the integral has a typed
    // expression in which to select the faulty text.
    if (!CompileEssai(s.symbole, appel, debut, longueur)) {
        AfficheErreur(texteErreurCompile, 0);
        if (s.genre == nvIntegrale) {
            r.focus = Tchamp::integrale;
            ErreurDansChamp(r, debut, longueur, decalage, static_cast<int>(s.integrale.size()));
        }
        return;
    }
    r.LigneCompile = s.symbole + u'=' + appel + (s.genre == nvLissage ? QString() : SuffixeUnite(s.unite));
}

// Declining the question sets texteErreurCompile without displaying it: its only effect is to stop
// the caller before the quantity is added. The unit field is not used for this kind.
void GenreTexte(Tgrandeur& g, const TsaisieNouvelleGrandeur& s)
{
    g.init(s.symbole, QString(), QString(), Variable);
    g.fonct->genreC = g_texte;
    if (!ConfirmeOuiNonTexte(QStringLiteral("Use of a non-numeric value")))
        texteErreurCompile = QStringLiteral("Non-numeric variable");
}

// The column-function kinds need a quantity in each of their lists.
bool ListesRemplies(const TsaisieNouvelleGrandeur& s)
{
    switch (s.genre) {
    case nvDerivee:
        return !s.deriveeY.isEmpty() && !s.deriveeX.isEmpty();
    case nvIntegrale:
        return !s.variableIntegration.isEmpty();
    case nvLissage:
        return !s.aLisser.isEmpty();
    default:
        return true;
    }
}

} // namespace

// When slot 0 is empty the time name is empty too, and "v" gives "v[i-1]+( )*([i]-[i-1])".
QString FonctionEuler(const QString& symbole, bool blanc)
{
    const Tgrandeur* t = tabGrandeurs[0];
    const QString temps = t ? t->nom : QString();
    return symbole + (blanc ? QStringLiteral("[i-1]+( )*(") : QStringLiteral("[i-1]+()*(")) + temps +
           QStringLiteral("[i") + QStringLiteral("]-") + temps + QStringLiteral("[i") + QStringLiteral("-1])");
}

TresultatNouvelleGrandeur CreeNouvelleGrandeur(TsaisieNouvelleGrandeur& s)
{
    TresultatNouvelleGrandeur r;
    // A message left by an earlier compilation would be taken for a failure of this creation.
    texteErreurCompile.clear();
    // This refusal shows no message and moves no focus.
    if (!ListesRemplies(s))
        return r;
    // Done before the symbol is used, so that the comment line, the name check and the definition
    // all carry the same text.
    SupprimeEspaces(s.symbole);
    if (!s.commentaire.isEmpty())
        r.LigneSignif = u'\'' + s.symbole + u'=' + s.commentaire;
    if (!VerifNom(s.symbole, grandeurInconnue)) {
        AfficheErreur(texteErreurCompile, 0);
        r.focus = Tchamp::symbole;
        return r;
    }
    auto g = std::make_unique<Tgrandeur>();
    g->AffecteNomUnite(s.unite);
    if (!g->Correct && !ConfirmeOuiNon(QStringLiteral("Unit not recognized: keep it?"), aideUniteInconnue)) {
        r.focus = Tchamp::unite;
        return r;
    }
    switch (s.genre) {
    case nvVariable:
    case nvParametre:
        GenreExperimental(*g, s, r);
        break;
    case nvCalcul:
        GenreCalcul(s, r);
        break;
    case nvDerivee:
    case nvIntegrale:
    case nvLissage:
        GenreFonctionGlb(s, r);
        break;
    default:
        GenreTexte(*g, s);
        break;
    }
    // Must follow the switch, since GenreCalcul reads the tick, and precede the return below, so
    // that the dialog is brought up to date even on a refusal.
    if (s.genre != nvCalcul)
        s.euler = false;
    if (!texteErreurCompile.isEmpty())
        return r;
    // Relies on the enum order: nvCalcul to nvLissage must stay contiguous, with no kind between
    // them that is created directly.
    if (s.genre >= nvCalcul && s.genre <= nvLissage) {
        r.Arecompiler = true;
    } else {
        TcodeGrandeur k = AjouteGrandeur(g);
        if (k == grandeurInconnue) {
            // A full table: nothing is written past it, and the dialog stays open.
            AfficheErreur(QStringLiteral("Too many quantities"), 0);
            r.focus = Tchamp::symbole;
            return r;
        }
        // Where a read of the document saved puts it, or its column would move on reopening.
        k = PlaceAvantCalculees(k);
        // Needs the slot returned by the move, as GenereParametre finds the parameter by its
        // number alone.
        if (s.genre == nvParametre && s.generation)
            GenereParametre(k, s.nbrePagesGeneration);
    }
    modifDonnees = true;
    r.accepte = true;
    return r;
}

// Pages are only added, never removed: asking for 3 in a document of 5 evaluates all 5. Page 1
// must exist, as it is the model for the new ones.
void GenereParametre(int k, int nbrePages)
{
    Tgrandeur* g = tabGrandeurs[k];
    if (!g || k >= NbreGrandeurs || NbrePages < 1 || !tabPages[1])
        return;
    g->fonct->genreC = g_fonction;
    const int courante = pageCourante;
    while (NbrePages < nbrePages) {
        // The loop also stops when the count has not moved, otherwise it could run forever.
        const int avant = NbrePages;
        if (!NouvellePage() || NbrePages == avant)
            break;
        Tpage& nouvelle = *tabPages[NbrePages];
        const Tpage& premiere = *tabPages[1];
        nouvelle.EcritNmes(premiere.nmes());
        // The column is copied only if the new page took the row count; the smallest of both sizes
        // and that count then bounds the copy.
        if (NbreGrandeurs > 0 && nouvelle.nmes() == premiere.nmes()) {
            const TVecteur& source = premiere.ValeurVar[0];
            TVecteur& cible = nouvelle.ValeurVar[0];
            const auto n = std::min({source.size(), cible.size(), static_cast<std::size_t>(premiere.nmes())});
            std::copy_n(source.begin(), n, cible.begin());
        }
    }
    Tgrandeur* iPage = tabGrandeurs[cIndicePage];
    for (int p = 1; p <= NbrePages; ++p) {
        if (!tabPages[p])
            continue;
        Tpage& page = *tabPages[p];
        page.Numero = static_cast<TCodePage>(p);
        // Binds the page's own constants before the evaluation. The page number is put in iPage
        // afterwards, so that nothing assigned by this call can replace it.
        AffecteConstParam(page, false);
        if (iPage)
            iPage->valeurCourante = p;
        if (!g->fonct->calcul)
            continue;
        // An expression 2*iPage stores 2, 4 and 6 on pages 1 to 3. A NaN result leaves the page's
        // stored value as it was.
        const double valeur = EvalueElement(g->fonct->calcul);
        if (!std::isnan(valeur))
            page.ValeurConst[static_cast<std::size_t>(k)] = valeur;
    }
    // Appending pages made the last one current: the user stays on the page he was on.
    pageCourante = courante;
    // The loop ended with the last page's constants bound; those of the current page must be put
    // back.
    if (pageCourante >= 1 && pageCourante <= NbrePages && tabPages[pageCourante])
        AffecteConstParam(*tabPages[pageCourante], false);
}
