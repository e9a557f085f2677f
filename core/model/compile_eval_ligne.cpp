// Recomputing one row of a page, after a value of that row was typed.
#include "model/compile_eval.h"

#include "model/compile_document.h"
#include "model/compile_eval_interne.h"
#include "model/compile_grandeur.h"
#include "model/compile_incertitude.h"
#include "model/compile_page.h"
#include "model/compile_recalcul.h"

#include <cmath>

using evaluation::NaN;

namespace {

void Ecrit(TVecteur& colonne, std::size_t ligne, double v)
{
    if (ligne < colonne.size())
        colonne[ligne] = v;
}

} // namespace

void calculLigne(Tpage& page, int numeroLigne)
{
    // The constants first: in a simulation, reading the step may resize the page's columns.
    AffecteConstParam(page, false);
    page.AffecteVariableP(false);
    if (numeroLigne < 0 || numeroLigne >= page.nmes())
        return;
    AffecteLigne(numeroLigne);
    const auto ligne = static_cast<std::size_t>(numeroLigne);
    for (int i = 0; i < NbreGrandeurs; ++i) {
        Tgrandeur* g = tabGrandeurs[i];
        if (g == nullptr || g->genreG != Variable)
            continue;
        TcolonneDifferee& incertitudes = page.IncertVar[static_cast<std::size_t>(i)];
        const TgenreCalcul genre = g->fonct ? g->fonct->genreC : g_experimentale;
        switch (genre) {
        case g_experimentale:
            // The quantities after it see the new uncertainty, as they see the new values. The
            // column holds it in the quantity's own unit, as the page's recalculation computes
            // it, from the value as stored; the formulas read it as the row loader gives it.
            if (ligne < incertitudes.size()) {
                double u = incertitudes[ligne];
                const double chargee = g->valeurCourante;
                const TVecteur& valeurs = page.ValeurVar[static_cast<std::size_t>(i)];
                if (ligne < valeurs.size())
                    g->valeurCourante = valeurs[ligne];
                CalculIncertitudeExp(*g, u);
                g->valeurCourante = chargee;
                incertitudes.Ecrit(ligne, u);
                g->IncertCourante = u * evaluation::FacteurSI(g);
            }
            break;
        case g_fonction:
        case g_equation: {
            Telement* arbre = g->fonct->calcul.get();
            const double v = arbre ? EvalueElement(arbre) : NaN;
            g->valeurCourante = v;
            const bool uniteStockee = uniteSIActive && g->UniteImposee;
            Ecrit(page.ValeurVar[static_cast<std::size_t>(i)], ligne, uniteStockee ? v / g->coeffSI : v);
            double u = NaN;
            if (arbre != nullptr)
                CalculIncertitudeFonct(*g, u);
            incertitudes.Ecrit(ligne, u);
            g->IncertCourante = u;
            break;
        }
        default:
            incertitudes.Ecrit(ligne, NaN);
        }
    }
    page.ModifiedP = true;
}
