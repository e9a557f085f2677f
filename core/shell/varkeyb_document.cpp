#include "shell/varkeyb_document.h"

#include "model/compile_document.h"
#include "model/compile_expression.h"
#include "model/compile_parseur.h"
#include "reglages/options_reglages.h"
#include "util/erreurs.h"
#include "util/maths_vecteur.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_nombres.h"
#include "util/tavutil_texte.h"
#include "util/uniteker.h"
#include "util/aides.h"

#include <algorithm>
#include <optional>

namespace {

std::optional<double> LitBorne(const QString& texte)
{
    try {
        return GetFloatExpression(texte);
    } catch (const EErreur&) {
        return std::nullopt;
    }
}

// A unit typed with an angle unit in it chooses the angle mode; a degree of temperature (°C)
// is no angle.
bool UniteDegre(const QString& unite)
{
    if (!unite.contains(u'°'))
        return false;
    Tunite lue;
    lue.AffecteNomUnite(unite);
    return lue.sansDim == tuDegre;
}

bool UniteRadian(const QString& unite)
{
    return unite.contains(QLatin1String("rad"));
}

// The symbol and unit checks of a row; False when the row is refused (the document is then
// emptied).
bool VerifieLigne(TligneClavier& ligne, bool parametres, int numero, TresultatClavier& r)
{
    SupprimeEspaces(ligne.symbole);
    if (!VerifNom(ligne.symbole, grandeurInconnue)) {
        RazDocument();
        AfficheErreur(texteErreurCompile, 0);
        r.refus = {parametres, numero, 0};
        return false;
    }
    if (UniteDegre(ligne.unite))
        angleEnDegre = true;
    if (UniteRadian(ligne.unite))
        angleEnDegre = false;
    Tunite essai;
    essai.AffecteNomUnite(ligne.unite);
    if (!essai.Correct &&
        !ConfirmeOuiNon(QStringLiteral("Unit not recognized: keep it?"), aideUniteInconnue)) {
        r.refus = {parametres, numero, 1};
        RazDocument();
        return false;
    }
    return true;
}

void FixeUnite(TcodeGrandeur index, const QString& unite)
{
    tabGrandeurs[index]->AffecteNomUnite(unite);
    if (unite == QStringLiteral("°"))
        angleEnDegre = true;
    else if (unite == QLatin1String("rad"))
        angleEnDegre = false;
}

} // namespace

TresultatClavier ConstruitDocumentClavier(const std::array<TligneClavier, nbreLignesVariables>& variables,
                                          const std::array<TligneClavier, nbreLignesParametres>& parametres,
                                          const QStringList& commentaire, bool triCoche)
{
    TresultatClavier r;
    TgrapheClavier& graphe = r.graphe;
    sansTri = !triCoche;
    NomFichierData.clear();
    modeAcquisition = acqClavier;
    // The axis of each variable row, to be shared by a later row of the same unit text.
    std::array<int, nbreLignesVariables + 1> axeDeLigne{};
    for (int numero = 1; numero <= nbreLignesVariables; ++numero) {
        TligneClavier ligne = variables[numero - 1];
        if (ligne.symbole.isEmpty())
            continue;
        if (!VerifieLigne(ligne, false, numero, r))
            return r;
        int axe = -1;
        if (numero >= 3)
            for (int avant = 2; avant < numero; ++avant)
                if (!variables[avant - 1].symbole.isEmpty() && variables[avant - 1].unite == ligne.unite)
                    axe = axeDeLigne[avant];
        if (axe < 0) {
            axe = static_cast<int>(graphe.axes.size());
            graphe.axes.emplace_back();
        }
        axeDeLigne[numero] = axe;
        TaxeClavier& a = graphe.axes[axe];
        const std::optional<double> minimum = LitBorne(ligne.minimum);
        const std::optional<double> maximum = LitBorne(ligne.maximum);
        if (minimum && maximum) {
            a.avecBornes = true;
            a.minimum = *minimum;
            a.maximum = *maximum;
        } else if (numero <= 2) {
            graphe.grapheMinMax = false;
        }
        const TcodeGrandeur index = AjouteGrandeurExp(ligne.symbole, Variable);
        if (index == grandeurInconnue)
            return r;
        tabGrandeurs[index]->fonct->expression = ligne.signification;
        a.grandeur = index;
        if (numero == 1) {
            graphe.nomX = ligne.symbole;
            graphe.codeX = index;
        } else {
            graphe.courbes.push_back({ligne.symbole, index, axe});
        }
        FixeUnite(index, ligne.unite);
    }
    for (int numero = 1; numero <= nbreLignesParametres; ++numero) {
        TligneClavier ligne = parametres[numero - 1];
        if (ligne.symbole.isEmpty())
            continue;
        if (!VerifieLigne(ligne, true, numero, r))
            return r;
        const TcodeGrandeur index = AjouteGrandeurExp(ligne.symbole, Constante);
        if (index == grandeurInconnue)
            return r;
        tabGrandeurs[index]->fonct->expression = ligne.signification;
        FixeUnite(index, ligne.unite);
    }
    // The graph keeps its ranges only where each axis has one: a kept range is all the ordinate
    // axes' at once, and an axis left without one would stay on an empty default and hide its
    // points.
    if (std::any_of(graphe.axes.begin(), graphe.axes.end(), [](const TaxeClavier& a) { return !a.avecBornes; }))
        graphe.grapheMinMax = false;
    for (const QString& texte : commentaire)
        if (!texte.isEmpty())
            r.lignesMemo << u'\'' + texte;
    // The mode the rows chose is the user's: the compilation of the new document keeps it.
    const auto angulaire = [](const TligneClavier& l) {
        return !l.symbole.isEmpty() && (UniteDegre(l.unite) || UniteRadian(l.unite));
    };
    if (std::any_of(variables.begin(), variables.end(), angulaire) ||
        std::any_of(parametres.begin(), parametres.end(), angulaire))
        NoteChoixAngle();
    r.accepte = true;
    return r;
}
