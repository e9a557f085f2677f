/*
 * Builds the text pieces of the reports from the global tables of quantities, pages and models.
 * The functions that return a string or a list leave the output to their caller, while the Ajoute
 * functions send their pieces straight to the LaTeX helpers, so the order of calls is the order of
 * the report. Expressions without "=" are compiled and evaluated through the shared grandeurAux;
 * definitions are looked up by name among the existing quantities.
 */
#include "io/rapport.h"

#include "io/latex.h"
#include "model/compile_document.h"
#include "model/compile_eval.h"
#include "model/compile_expression.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "util/tavutil_nombres.h"
#include "util/tavutil_texte.h"

#include <QLocale>

QString NomLigneRappel(TligneRappel ligne)
{
    switch (ligne) {
    case lrEquivalence:
    case lrEquivalenceManuelle:
        return QStringLiteral("Equivalences");
    case lrTangente:
        return QStringLiteral("Tangents");
    case lrXdeY:
        return QStringLiteral("Model values");
    case lrReticule:
        return QStringLiteral("Crosshairs");
    case lrX:
        return QStringLiteral("Delta X");
    case lrY:
        return QStringLiteral("Delta Y");
    case lrPente:
        return QStringLiteral("Pente");
    }
    // Reached by the kinds that have no case above, which therefore have no title.
    return {};
}

QString LigneEntete(const QString& entete, bool avecDate, const QDate& date)
{
    QString ligne = entete;
    // The blank is added even after an empty text, so the line is empty only when entete is empty
    // and avecDate is false.
    if (avecDate)
        ligne += u' ' + QLocale().toString(date, QLocale::ShortFormat);
    return ligne;
}

QString LigneIntervalleSimulation(int p)
{
    // The quantity at index 0 supplies the name and the unit of the range; without it, or without
    // page p, the line is empty.
    Tgrandeur* g = NbreGrandeurs > 0 ? tabGrandeurs[0] : nullptr;
    if (g == nullptr || p < 1 || p > NbrePages || !tabPages[p])
        return {};
    const Tpage& page = *tabPages[p];
    const QString ligne = g->nom + u'=' + g->formatValeurEtUnite(page.miniSimulation) + QStringLiteral("..") +
                          g->formatValeurEtUnite(page.maxiSimulation);
    return modeLatex ? u'$' + ChaineVersLatexMath(ligne) + u'$' : ligne;
}

QString ConstanteAffichee(TcodeGrandeur index, const Tpage& page)
{
    // An index at or past NbreGrandeurs, or an empty slot, gives an empty string; past this test,
    // the same index serves for the quantity and for the page's constant tables.
    Tgrandeur* g = index < NbreGrandeurs ? tabGrandeurs[index] : nullptr;
    if (g == nullptr)
        return {};
    // A text constant holds no number: its value would show as 0.
    if (g->fonct && g->fonct->genreC == g_texte)
        return g->nom + u'=' + page.TexteConst[static_cast<std::size_t>(index)];
    return g->formatNomEtUnite(page.ValeurConst[static_cast<std::size_t>(index)], false);
}

QString LigneParametresAffiches()
{
    QString ligne;
    // Pages are numbered from 1, so a pageCourante of 0 gives an empty line here instead of
    // reading a page.
    if (pageCourante < 1 || pageCourante > NbrePages || !tabPages[pageCourante])
        return ligne;
    const Tpage& page = *tabPages[pageCourante];
    for (const QString& nom : ListeParamAffiches) {
        const TcodeGrandeur index = IndexNom(nom);
        // A listed name that matches no quantity is passed over without a trace in the line.
        if (index == grandeurInconnue || tabGrandeurs[index] == nullptr)
            continue;
        ligne += ConstanteAffichee(index, page);
    }
    return ligne;
}

std::vector<int> PagesActives()
{
    std::vector<int> pages;
    for (int p = 1; p <= NbrePages; ++p)
        if (tabPages[p] && tabPages[p]->Active)
            pages.push_back(p);
    return pages;
}

TgardePageCourante::TgardePageCourante() : page_(pageCourante) {}

TgardePageCourante::~TgardePageCourante()
{
    // Runs on an early return or an exception too. The guard must be created before the loop first
    // changes pageCourante, since the constructor keeps the value it finds then.
    pageCourante = page_;
}

namespace {

// A line without "=": the expression alone as an equation, then its value.
void AjouteExpressionSeule(const QString& ligne)
{
    // grandeurAux is a shared scratch quantity: its former expression is overwritten here and not
    // put back, so it and its fonct must exist and nothing may count on their content across this
    // call.
    Tgrandeur& aux = *grandeurAux;
    aux.fonct->expression = ligne;
    int posErreur = 0;
    int longErreur = 0;
    // The expression tree is needed both for the equation and for the value, so a line that does
    // not compile adds nothing to the report.
    if (!CompileG(aux, posErreur, longErreur, 0) || !aux.fonct->calcul)
        return;
    AjouteLigneLatex(QStringLiteral("\\[ ") + ElementVersLatex(aux.fonct->calcul.get()) + QStringLiteral(" \\]"));
    // A unit already given is kept; otherwise it is set before the value is formatted.
    if (!aux.UniteDonnee)
        aux.SetUnite();
    aux.valeurCourante = EvalueElement(aux.fonct->calcul);
    AjouteTexteLatex(aux.formatNombre(aux.valeurCourante));
}

// A definition: the display equation of the quantity it defines, primes of a derivative left
// out of the name.
void AjouteDefinition(const QString& ligne)
{
    // The first "=" ends the name; the caller sends only lines that contain one, so egal is never
    // -1.
    const qsizetype egal = ligne.indexOf(u'=');
    QString nom = ligne.left(egal);
    SupprimeEspaces(nom);
    // At most two primes go: "x''=-k*x" looks up "x", while a third prime would stay in the name.
    for (int i = 0; i < 2 && nom.endsWith(u'\''); ++i)
        nom.chop(1);
    // A definition with nothing on one side, such as "a=", is skipped.
    if (nom.isEmpty() || ligne.mid(egal + 1).trimmed().isEmpty())
        return;
    const TcodeGrandeur index = IndexNom(nom);
    if (index != grandeurInconnue)
        AjouteEquationLatex(index);
}

void AjouteDescriptionsLatex()
{
    QStringList descriptions;
    // The test on NbreGrandeurs keeps the index within the quantities in use even if NbreVariab is
    // larger.
    for (int i = 0; i < NbreVariab && i < NbreGrandeurs; ++i) {
        const Tgrandeur* g = tabGrandeurs[i];
        if (g != nullptr && g->fonct && g->fonct->genreC == g_experimentale && !g->fonct->expression.isEmpty())
            descriptions << g->nom + QStringLiteral(" : ") + g->fonct->expression;
    }
    // A single description stands as a paragraph between two empty texts; several, or none at all,
    // go to the list helper.
    if (descriptions.size() == 1) {
        AjouteTexteLatex(QString());
        AjouteTexteLatex(descriptions.front());
        AjouteTexteLatex(QString());
    } else {
        AjouteListeLatex(descriptions, false);
    }
}

} // namespace

void AjouteExpressionsLatex(const QStringList& memo)
{
    for (const QString& ligne : memo) {
        // Comments are tested first because they may contain "=" and would otherwise be taken for
        // definitions; mid(1) drops their leading mark.
        if (IsLigneCommentaire(ligne))
            AjouteTexteLatex(ligne.mid(1));
        else if (!ligne.contains(u'='))
            AjouteExpressionSeule(ligne);
        else
            AjouteDefinition(ligne);
    }
    AjouteDescriptionsLatex();
}

void AjouteModelesLatex(const QStringList& modelisation)
{
    for (const QString& ligne : modelisation)
        if (IsLigneCommentaire(ligne))
            AjouteTexteLatex(ligne.mid(1));
    // Both kinds of model count together, so one fitted and one drawn model (1 + 1 > 1) are
    // already coloured. Both tables are read from index 1, and empty slots count here although the
    // loops skip them.
    const bool couleur = NbreModeles + NbreModelesDefinis > 1;
    for (int m = 1; m <= NbreModeles; ++m)
        if (tabModeles[m])
            AjouteModeleLatex(*tabModeles[m], couleur);
    for (int m = 1; m <= NbreModelesDefinis; ++m)
        if (tabModelesDefinis[m])
            AjouteModeleLatex(*tabModelesDefinis[m], couleur);
}
