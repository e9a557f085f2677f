// Recomputing one row of a page, after a value of that row was typed.
#include "model/compile_eval.h"

#include "model/compile_document.h"
#include "model/compile_eval_interne.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"

#include <cmath>

using evaluation::NaN;

namespace {

// The value of an uncertainty tree; NaN, with the message kept, when it fails.
double ValeurIncertitude(Telement* arbre)
{
    try {
        return ValeurElement(arbre);
    } catch (...) {
        texteErreurCalcul = evaluation::MessageException(std::current_exception());
        return NaN;
    }
}

// The uncertainty of an experimental quantity from its type-A and type-B expressions; u is left
// alone when it has neither.
void CalculIncertitudeExp(const Tgrandeur& g, double& u)
{
    Telement* a = g.IncertCalcA ? g.IncertCalcA->calcul.get() : nullptr;
    Telement* b = g.IncertCalcB ? g.IncertCalcB->calcul.get() : nullptr;
    if (a == nullptr && b == nullptr)
        return;
    const double ua = a ? ValeurIncertitude(a) : 0;
    const double ub = b ? ValeurIncertitude(b) : 0;
    u = std::sqrt(ua * ua + ub * ub);
}

// The propagated uncertainty of a calculated quantity, in its stored unit.
double CalculIncertitudeFonct(const Tgrandeur& g)
{
    Telement* arbre = g.IncertCalcA ? g.IncertCalcA->calcul.get() : nullptr;
    if (arbre == nullptr)
        return NaN;
    double u = ValeurIncertitude(arbre);
    if (uniteSIActive && g.UniteImposee)
        u /= g.coeffSI;
    return u;
}

void Ecrit(TVecteur& colonne, std::size_t ligne, double v)
{
    if (ligne < colonne.size())
        colonne[ligne] = v;
}

} // namespace

void calculLigne(Tpage& page, int numeroLigne)
{
    page.AffecteVariableP(false);
    evaluation::ChargeConstParam(page);
    if (numeroLigne < 0 || numeroLigne >= page.nmes())
        return;
    AffecteLigne(numeroLigne);
    const auto ligne = static_cast<std::size_t>(numeroLigne);
    for (int i = 0; i < NbreGrandeurs; ++i) {
        Tgrandeur* g = tabGrandeurs[i];
        if (g == nullptr || g->genreG != Variable)
            continue;
        TVecteur& incertitudes = page.IncertVar[static_cast<std::size_t>(i)];
        const TgenreCalcul genre = g->fonct ? g->fonct->genreC : g_experimentale;
        switch (genre) {
        case g_experimentale:
            // The quantities after it see the new uncertainty, as they see the new values.
            if (ligne < incertitudes.size()) {
                CalculIncertitudeExp(*g, incertitudes[ligne]);
                g->IncertCourante = incertitudes[ligne];
            }
            break;
        case g_fonction:
        case g_equation: {
            Telement* arbre = g->fonct->calcul.get();
            const double v = arbre ? EvalueElement(arbre) : NaN;
            g->valeurCourante = v;
            const bool uniteStockee = uniteSIActive && g->UniteImposee;
            Ecrit(page.ValeurVar[static_cast<std::size_t>(i)], ligne, uniteStockee ? v / g->coeffSI : v);
            const double u = arbre ? CalculIncertitudeFonct(*g) : NaN;
            Ecrit(incertitudes, ligne, u);
            g->IncertCourante = u;
            break;
        }
        default:
            Ecrit(incertitudes, ligne, NaN);
        }
    }
    page.ModifiedP = true;
}
