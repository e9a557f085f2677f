/*
 * Copies the results of a fit into ordinary quantities of the document, or writes them as text
 * lines. Saving a parameter first derives the name of its constant, then finds or creates that
 * constant and fills it page by page; the parameter lines use the same naming, so both agree.
 * Saving modelled values finds or creates one experimental variable, then writes the models of the
 * same axes into it in increasing order, each over the end of the one before. The tables are
 * global, and adding such a variable can shift quantity indexes.
 */
#include "fit/sauveajustement.h"

#include "model/compile_document.h"
#include "model/compile_expression.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "util/tavutil_messages.h"
#include "util/nan.h"

#include <cmath>
#include <limits>
#include <memory>

namespace {

const QString texteTropDeGrandeurs = QStringLiteral("Too many quantities");

bool PageValide(int p)
{
    return p >= 1 && p <= NbrePages && tabPages[p] != nullptr;
}

Tgrandeur* ParametreSauve(int k)
{
    return tabParametres[ParamNormal][k];
}

// The number of the parameter named nom among the page's own parameters; 0 when absent.
int NumeroParamPage(const Tpage& page, const QString& nom)
{
    // The search stops at the first empty name, so a page's parameter names must fill the slots
    // from 1 without a gap.
    for (int b = 1; b <= NbreMaxParam && !page.nomParam[b].isEmpty(); ++b)
        if (page.nomParam[b] == nom)
            return b;
    return 0;
}

// A name a fitted parameter carries: in the models compiled, or on a page of its own.
bool EstNomParametre(const QString& nom)
{
    // A name that IndexNom knows but IndexGrandeur does not is that of a parameter of the compiled
    // models, not of a quantity.
    if (IndexGrandeur(nom) == grandeurInconnue && IndexNom(nom) != grandeurInconnue)
        return true;
    for (int p = 1; p <= NbrePages; ++p)
        if (PageValide(p))
            for (int b = 1; b <= NbreMaxParam; ++b)
                if (tabPages[p]->nomParam[b] == nom)
                    return true;
    return false;
}

// The constant that keeps the parameter named nom, else a new page constant of that name (then
// creee is set).
TcodeGrandeur ConstanteCible(const QString& nom, bool* creee = nullptr)
{
    const QString cible = NomConstanteSauvee(nom);
    if (cible.isEmpty())
        return grandeurInconnue;
    TcodeGrandeur index = IndexGrandeur(cible);
    if (index == grandeurInconnue) {
        index = AjouteGrandeurExpPlacee(cible, Constante);
        // Set before the result of the creation is known; SauveParametre returns on an unknown
        // index without passing it on.
        if (creee != nullptr)
            *creee = true;
    }
    return index < NbreMaxGrandeurs ? index : grandeurInconnue;
}

// Sets a value kept in the document; change is set when it held another one (NaN equals NaN).
void AffecteSiAutre(double& cible, double valeur, bool& change)
{
    // NaN differs from itself, so without the second test each new save of a page lacking the
    // parameter would count as a change.
    if (!(cible == valeur || (std::isnan(cible) && std::isnan(valeur))))
        change = true;
    cible = valeur;
}

void CopieUniteEtExpression(Tgrandeur& cible, const Tgrandeur* parametre)
{
    if (parametre == nullptr)
        return;
    cible.AffecteNomUnite(parametre->nomUnite());
    cible.fonct->expression = parametre->fonct->expression;
}

bool EstVariableExperimentale(const Tgrandeur* g)
{
    return g != nullptr && g->genreG == Variable && g->fonct->genreC == g_experimentale;
}

} // namespace

QString NomConstanteSauvee(const QString& nom)
{
    if (!EstNomParametre(nom))
        return nom;
    // For a fitted parameter a, the name a1 is tried first. It is taken if it is free and valid,
    // or if it is already a constant, so that saving again reuses the same one. If a1 is a
    // variable or another parameter, a2 is tried, and so on.
    for (int n = 1; n <= NbreMaxGrandeurs; ++n) {
        const QString candidat = nom + QString::number(n);
        if (EstNomParametre(candidat))
            continue;
        const TcodeGrandeur index = IndexGrandeur(candidat);
        if (index == grandeurInconnue ? VerifNom(candidat, grandeurInconnue)
                                      : tabGrandeurs[index]->genreG == Constante)
            return candidat;
    }
    return QString();
}

QStringList ParametresASauver()
{
    QStringList noms;
    for (int k = 1; k <= NbreParametres[ParamNormal]; ++k)
        if (const Tgrandeur* g = ParametreSauve(k))
            noms << g->nom;
    if (RecupereParam)
        for (int p = 1; p <= NbrePages; ++p) {
            if (!PageValide(p))
                continue;
            // Pages can share parameter names, hence the search in the list before adding; the
            // first page that holds a name fixes its place.
            for (int b = 1; b <= NbreMaxParam; ++b) {
                const QString& nom = tabPages[p]->nomParam[b];
                if (!nom.isEmpty() && !noms.contains(nom))
                    noms << nom;
            }
        }
    return noms;
}

bool SauveParametre(const QString& nom, int position, bool* change)
{
    bool autre = false;
    const TcodeGrandeur index = ConstanteCible(nom, &autre);
    if (index == grandeurInconnue)
        return false;
    Tgrandeur& cible = *tabGrandeurs[index];
    // Kept before the loop, since each page that has the parameter rewrites the unit and the
    // expression; only the final state is compared with them.
    const QString unite = cible.nomUnite();
    const QString expression = cible.fonct->expression;
    for (int p = 1; p <= NbrePages; ++p) {
        if (!PageValide(p))
            continue;
        Tpage& page = *tabPages[p];
        // With RecupereParam the number is looked up by name on each page, as it can differ
        // between pages, and 0 means absent. Otherwise the 0-based position gives it directly:
        // position 0 is parameter 1.
        const int b = RecupereParam ? NumeroParamPage(page, nom) : position + 1;
        if (b >= 1 && b <= NbreMaxParam) {
            AffecteSiAutre(page.ValeurConst[index], page.ValeurParam[ParamNormal][b], autre);
            AffecteSiAutre(page.IncertConst[index], page.incertParam[b], autre);
            CopieUniteEtExpression(cible, ParametreSauve(b));
        } else {
            AffecteSiAutre(page.ValeurConst[index], NaN, autre);
            AffecteSiAutre(page.IncertConst[index], NaN, autre);
        }
    }
    if (cible.nomUnite() != unite || cible.fonct->expression != expression)
        autre = true;
    // The flag is raised but never lowered, so one variable can gather the changes of several
    // calls.
    if (change != nullptr && autre)
        *change = true;
    return true;
}

QString RemplaceNomModele(const QString& texte, const QString& ancien, const QString& nouveau)
{
    // An empty name would be found at every position without moving forward, and the loop would
    // not end.
    if (ancien.isEmpty())
        return texte;
    static const QString suivantsPermis = QStringLiteral(")*+-/");
    QString resultat = texte;
    qsizetype debut = 0;
    while ((debut = resultat.indexOf(ancien, debut)) >= 0) {
        const qsizetype apres = debut + ancien.size();
        // Replacing y by z in "y*2+yo" gives "z*2+yo": the second y is followed by a letter and
        // stays.
        if (apres == resultat.size() || suivantsPermis.contains(resultat.at(apres))) {
            resultat.replace(debut, ancien.size(), nouveau);
            // The search resumes after the inserted name, so a new name that contains the old one,
            // such as y1 for y, is not replaced again.
            debut += nouveau.size();
        } else {
            debut = apres;
        }
    }
    return resultat;
}

QString LigneModeleSauvee(const Tmodele& modele, const QString& nom)
{
    const Tgrandeur* y = tabGrandeurs[modele.indexY];
    const QString nomY = y != nullptr ? y->nom : QString();
    switch (modele.genreC) {
    case g_fonction:
        return nom + u'=' + modele.expression;
    case g_diff1:
        return nom + QStringLiteral("'=") + RemplaceNomModele(modele.expression, nomY, nom);
    case g_diff2: {
        // The derivative needs its own pass, because an apostrophe is not among the characters
        // allowed after a replaced name. With y renamed z, "-4*y-0.1*y'" first becomes
        // "-4*y-0.1*z'", then "-4*z-0.1*z'".
        const QString texte = RemplaceNomModele(modele.expression, nomY + u'\'', nom + u'\'');
        // The double quote marks the second derivative.
        return nom + QStringLiteral("\"=") + RemplaceNomModele(texte, nomY, nom);
    }
    default:
        return QString();
    }
}

// A parameter a worth 2.5 with the unit m gives a line such as "a1=2.5_m".
QString LigneParametreGlobal(int k)
{
    const Tgrandeur* g = ParametreSauve(k);
    if (g == nullptr)
        return QString();
    // A line the expressions compile: the point whatever the user's separator.
    QString ligne = NomConstanteSauvee(g->nom) + u'=' + g->formatNombrePoint(g->valeurCourante);
    if (!g->nomUnite().isEmpty())
        ligne += u'_' + g->nomUnite();
    return ligne;
}

bool SauveParametresPages()
{
    for (int i = 1; i <= NbreParametres[ParamNormal]; ++i) {
        const Tgrandeur* parametre = ParametreSauve(i);
        if (parametre == nullptr)
            continue;
        const TcodeGrandeur index = ConstanteCible(parametre->nom);
        // Parameters handled before this failure keep the constants already written.
        if (index == grandeurInconnue)
            return false;
        // The values go without their uncertainties: one that an earlier save left would not be
        // the new value's.
        for (int p = 1; p <= NbrePages; ++p)
            if (PageValide(p)) {
                tabPages[p]->ValeurConst[index] = tabPages[p]->ValeurParam[ParamNormal][i];
                tabPages[p]->IncertConst[index] = NaN;
            }
        CopieUniteEtExpression(*tabGrandeurs[index], parametre);
    }
    return true;
}

void CopieValeursModele(Tpage& p, int k, TcodeGrandeur cible)
{
    if (k < 1 || k > NbreMaxModeles || cible >= NbreMaxGrandeurs)
        return;
    const Tmodele& modele = *tabModeles[k];
    const int n = p.nmes();
    int r = 0;
    // The first model is copied from row 0, even if its interval starts later. A later one starts
    // at its own first row or further back: with Debut = 10, the previous Fin = 5, x equal to the
    // row number and a crossing at 7.5, r goes down to 7, the last row not beyond the crossing. It
    // does not go below the previous Fin.
    if (k > 1) {
        r = p.Debut[k];
        if (!std::isnan(p.X_inter[k]) && modele.indexX < NbreMaxGrandeurs) {
            const TVecteur& x = p.ValeurVar[modele.indexX];
            // A model that starts after its crossing with the previous one takes the rows back to
            // that crossing.
            while (r > 0 && r > p.Fin[k - 1] && static_cast<std::size_t>(r) < x.size() && x[r] > p.X_inter[k])
                --r;
        }
    }
    const TVecteur& valeurs = p.ValeurTheorique[k];
    TVecteur& colonne = p.ValeurVar[cible];
    // Copying runs to the end of the page and not to Fin[k], so a later model replaces the tail
    // left by the earlier one. Rows without a modelled value become NaN.
    for (int i = std::max(r, 0); i < n; ++i) {
        if (static_cast<std::size_t>(i) >= colonne.size())
            break;
        colonne[i] = static_cast<std::size_t>(i) < valeurs.size() ? valeurs[i] : NaN;
    }
}

bool SauveValeurModele(int a, const QString& nom, TmodelesSauves& faits)
{
    const Tmodele& modele = *tabModeles[a];
    // The marks are set before the name is checked, so they remain when the name is refused or the
    // overwrite declined.
    faits[a] = true;
    for (int k = a + 1; k <= NbreModeles; ++k)
        if (tabModeles[k]->indexX == modele.indexX && tabModeles[k]->indexY == modele.indexY)
            faits[k] = true;

    TcodeGrandeur cible = grandeurInconnue;
    if (VerifNom(nom, grandeurInconnue)) {
        const Tgrandeur* y = tabGrandeurs[modele.indexY];
        auto g = std::make_unique<Tgrandeur>();
        g->init(nom, y != nullptr ? y->nomUnite() : QString(), QString(), Variable);
        g->fonct->genreC = g_experimentale;
        cible = AjouteGrandeur(g);
        if (cible == grandeurInconnue) {
            AfficheErreur(texteTropDeGrandeurs, 0);
            return false;
        }
        // Kept as data: among the experimental quantities, where a read of the document saved
        // puts it; the models' quantity indexes follow.
        cible = PlaceAvantCalculees(cible);
    } else {
        const TcodeGrandeur existante = IndexGrandeur(nom);
        // The reason for the refusal is read from the message VerifNom leaves, so this text must
        // stay identical to the one it writes. Only an existing experimental variable can be
        // overwritten; any other refusal is shown to the user.
        const bool existe = texteErreurCompile == QStringLiteral("Prohibited name (already exists)");
        if (!existe || !EstVariableExperimentale(tabGrandeurs[existante])) {
            AfficheErreur(texteErreurCompile, 0);
            return false;
        }
        if (!ConfirmeOuiNon(QStringLiteral("Overwrite the old variable %1").arg(nom), 0))
            return false;
        cible = existante;
    }

    for (int p = 1; p <= NbrePages; ++p) {
        if (!PageValide(p))
            continue;
        // The axes are compared again because faits may also hold models marked by earlier calls
        // for other axes. The increasing order of k matters, as each copy overwrites the end of
        // the previous one.
        for (int k = a; k <= NbreModeles; ++k)
            if (faits[k] && (k == a || (tabModeles[k]->indexX == modele.indexX &&
                                        tabModeles[k]->indexY == modele.indexY)))
                CopieValeursModele(*tabPages[p], k, cible);
    }
    return true;
}
