/*
 * Runs the commands offered on one named quantity: deletion, row sort, page sort and continuous
 * phase. ListeOperation filters the table of quantities through Listee to fill the chooser, and
 * ExecuteOperation turns the chosen name back into an index and hands it to the matching helper.
 * The helpers work on the global document tables, set modifDonnees when something changed and
 * announce it with EnvoieMessageMaj. Two results go back to the caller instead: the index for a
 * row sort, and the memo line for a new phase variable.
 */
#include "shell/supprdlg_operation.h"

#include "model/compile_document.h"
#include "model/compile_expression.h"
#include "model/compile_pages.h"
#include "model/compile_parseur.h"
#include "model/compile_recalcul.h"
#include "model/notification.h"
#include "reglages/options_reglages.h"
#include "reglages/tavmain_etat.h"
#include "util/tavutil_messages.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

bool Listee(Toperation operation, const Tgrandeur& g)
{
    const TgenreCalcul calcul = g.fonct->genreC;
    const bool experimentale = calcul == g_experimentale;
    switch (operation) {
    case oSuppression:
        // In a simulation the variables are withheld from deletion, while experimental or text
        // constants can still be deleted.
        return (experimentale || calcul == g_texte) && !(modeAcquisition == acqSimulation && g.genreG == Variable);
    case oTriVariable:
        return g.genreG == Variable && (experimentale || calcul == g_fonction || calcul == g_texte);
    case oTriPage:
        return g.genreG == Constante;
    case oPhase:
        // An experimental variable is offered whatever its unit, a calculated one only if it is an
        // angle.
        return g.genreG == Variable && (experimentale || (calcul != g_texte && g.isAngle()));
    }
    return false;
}

void Supprime(TcodeGrandeur index, const QString& nom)
{
    // Fitted parameters have codes from NbreGrandeurs up and are refused here, before the question
    // is asked.
    if (index >= NbreGrandeurs || !ConfirmeOuiNonFormat(QStringLiteral("Deletion of %1"), nom))
        return;
    // Clears the expressions that use the deleted quantity. This comes before SupprimeGrandeur,
    // while index still designates it in the depend sets. Only later slots are examined: with 5
    // quantities and index 2, slots 3 and 4.
    for (int i = index + 1; i < NbreGrandeurs; ++i) {
        Tfonction& f = *tabGrandeurs[i]->fonct;
        if (f.genreC != g_experimentale && f.genreC != g_texte && f.depend.test(index))
            f.expression.clear();
    }
    SupprimeGrandeur(index);
    modifDonnees = true;
    EnvoieMessageMaj(MajGrandeur);
}

void TriPages(TcodeGrandeur index)
{
    // The pages are saved in their order: a sort that moves one is a change Exit asks about.
    std::vector<const Tpage*> avant;
    for (int p = 1; p <= NbrePages; ++p)
        avant.push_back(tabPages[p].get());
    const auto marque = [&avant] {
        for (int p = 1; p <= NbrePages; ++p)
            if (tabPages[p].get() != avant[static_cast<std::size_t>(p - 1)])
                modifDonnees = true;
    };
    // A constant sorts the pages by its own value; any other index must convert to a fitted
    // parameter, otherwise nothing is sorted and no message is sent.
    const Tgrandeur* g = tabGrandeurs[index];
    if (index < NbreGrandeurs && g->genreG == Constante) {
        TriPagesConst(index);
    } else {
        const TCodeParam k = CodeParamDeGrandeur(ParamNormal, index);
        if (k == grandeurInconnue)
            return;
        TriPagesParam(k);
    }
    marque();
    EnvoieMessageMaj(MajTri);
}

void PhaseExperimentale(TcodeGrandeur index)
{
    bool change = false;
    for (int p = 1; p <= NbrePages; ++p) {
        if (!tabPages[p])
            continue;
        Tpage& page = *tabPages[p];
        TVecteur& x = page.ValeurVar[index];
        // Bounded by the column's size as well as the row count, so that neither the copy nor the
        // phase routine runs past the storage.
        const int n = std::min(page.nmes(), static_cast<int>(x.size()));
        const std::vector<double> avant(x.begin(), x.begin() + n);
        // Source and destination are the same column, hence the copy taken just before for the
        // comparison.
        PhaseContinueAngle(x.data(), x.data(), n);
        // Missing values stay missing: only a value that moved is a change.
        for (int i = 0; i < n && !change; ++i)
            change = x[static_cast<std::size_t>(i)] != avant[static_cast<std::size_t>(i)] &&
                     !(std::isnan(x[static_cast<std::size_t>(i)]) && std::isnan(avant[static_cast<std::size_t>(i)]));
    }
    if (!change)
        return;
    // Data changed as if typed again: the document is to be saved, what is calculated from them
    // follows, and the windows hear of it.
    modifDonnees = true;
    RecalculGeneral();
    EnvoieMessageMaj(MajValeur);
}

// Creates a calculated variable beside v and gives its memo line, or an empty string after showing
// an error. For a variable named phi, the line is phiC=PhaseC(phi).
QString PhaseCalculee(const Tgrandeur& v)
{
    const QString nom = v.nom + u'C';
    const QString expression = QStringLiteral("PhaseC(") + v.nom + u')';
    // A name already taken would give the document two quantities of that name.
    if (!VerifNom(nom, grandeurInconnue)) {
        AfficheErreur(texteErreurCompile, 0);
        return {};
    }
    auto g = std::make_unique<Tgrandeur>();
    g->init(nom, v.nomUnite(), expression, Variable);
    int pos = 0;
    int lon = 0;
    // Compiled before it is added, so an expression that fails leaves the table of quantities
    // untouched.
    if (!CompileG(*g, pos, lon, 0)) {
        AfficheErreur(texteErreurCompile, 0);
        return {};
    }
    if (AjouteGrandeur(g) == grandeurInconnue) {
        AfficheErreur(QStringLiteral("Too many quantities"), 0);
        return {};
    }
    RecalculGeneral();
    EnvoieMessageMaj(MajGrandeur);
    modifDonnees = true;
    return nom + u'=' + expression;
}

} // namespace

TlibellesOperation LibellesOperation(Toperation operation)
{
    switch (operation) {
    case oSuppression:
        return {QStringLiteral("Deletion of a variable"), QStringLiteral("the calculated variables are deleted"),
                QStringLiteral("by deleting the line from the expression memo"), false};
    case oTriVariable:
        return {QStringLiteral("Sort data by a variable"), QStringLiteral("Sort data"),
                QStringLiteral("by selected variable"), true};
    case oTriPage:
        return {QStringLiteral("Sort pages by a parameter"), QStringLiteral("Sort pages"),
                QStringLiteral("by selected parameter"), false};
    case oPhase:
        return {QStringLiteral("Continuous phase"), QStringLiteral("makes the selected variable continuous"),
                QStringLiteral("by performing a modulo 360° operation"), false};
    }
    return {};
}

QStringList ListeOperation(Toperation operation)
{
    QStringList noms;
    for (int i = 0; i < NbreGrandeurs; ++i)
        if (const Tgrandeur* g = tabGrandeurs[i]; g && Listee(operation, *g))
            noms << g->nom;
    // Parameters are numbered from 1, whereas the quantities above start at slot 0.
    if (operation == oTriPage)
        for (int k = 1; k <= NbreParametres[ParamNormal]; ++k)
            if (const Tgrandeur* p = tabParametres[ParamNormal][k])
                noms << p->nom;
    return noms;
}

TsuiteOperation ExecuteOperation(Toperation operation, const QString& nom)
{
    TsuiteOperation suite;
    if (nom.isEmpty())
        return suite;
    const TcodeGrandeur index = IndexNom(nom);
    const Tgrandeur* g = tabGrandeurs[index];
    if (index == grandeurInconnue || !g)
        return suite;
    // Set once the name is resolved, whatever follows: a deletion the user declines also returns
    // true.
    suite.fait = true;
    switch (operation) {
    case oSuppression:
        Supprime(index, nom);
        break;
    case oTriVariable:
        suite.trierVariable = index;
        break;
    case oTriPage:
        TriPages(index);
        break;
    case oPhase:
        if (index >= NbreGrandeurs || g->genreG != Variable)
            break;
        // Experimental values are rewritten in place; a calculated variable keeps its expression,
        // and the continuous version becomes a new quantity.
        if (g->fonct->genreC == g_experimentale)
            PhaseExperimentale(index);
        else
            suite.ligneMemo = PhaseCalculee(*g);
        break;
    }
    return suite;
}
