/*
 * Repeats the fit of the current page on randomly varied values and turns the spread of the fitted
 * parameters into their uncertainties. Each turn starts from the values kept before the first
 * draw, recalculates the page, runs the caller's fit and records the parameters. The user's values
 * are put back before the statistics, even when a turn throws. The means then go into the page and
 * the parameter table, and the models are evaluated again with them before the chi-square is
 * computed. All of this works on global tables, so two runs must not overlap.
 */
#include "fit/montecarlo.h"

#include "fit/modelisation.h"
#include "model/compile_document.h"
#include "model/compile_eval.h"
#include "model/compile_grandeur.h"
#include "model/compile_incertitude.h"
#include "model/compile_modele.h"
#include "model/compile_page.h"
#include "model/compile_recalcul.h"
#include "reglages/options_reglages.h"
#include "util/erreurs.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_nombres.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

namespace {

// An index outside the table counts as having neither, so a model whose indexX is out of range
// depends on its ordinate alone.
bool IncertOuBruit(TcodeGrandeur q)
{
    if (q >= NbreMaxGrandeurs)
        return false;
    const Tgrandeur* g = tabGrandeurs[q];
    return g != nullptr && (IncertDefinie(*g) || (g->fonct && g->fonct->bruitPresent));
}

// Restores the switches of the run whatever happens inside it.
class TgardeMonteCarlo {
public:
    explicit TgardeMonteCarlo(Tmodelisation& fen) : fen_(fen), visu_(visuAjustement)
    {
        // On exit visuAjustement gets its previous value back, but MonteCarloActif simply becomes
        // false, so these guards must not be nested.
        visuAjustement = false;
        fen_.MonteCarloActif = true;
    }
    ~TgardeMonteCarlo()
    {
        fen_.MonteCarloActif = false;
        visuAjustement = visu_;
    }
    // A copy would reset the switches a first time while the run is still going.
    TgardeMonteCarlo(const TgardeMonteCarlo&) = delete;
    TgardeMonteCarlo& operator=(const TgardeMonteCarlo&) = delete;

private:
    Tmodelisation& fen_;
    bool visu_;
};

// A row outside the vector reads as NaN, so a column shorter than the page is handled like one
// with missing values.
double Lu(const TVecteur& v, int j)
{
    return j >= 0 && static_cast<std::size_t>(j) < v.size() ? v[static_cast<std::size_t>(j)] : std::nan("");
}

// The chi-square of model k with the page's present parameters.
double Chi2Modele(Tpage& page, int k)
{
    Tmodele& m = *tabModeles[k];
    double chi2 = 0;
    // Without a compiled expression the result is NaN, since 0 would pass for a perfect fit.
    if (!m.calcul)
        return std::nan("");
    const double coeffY = uniteSIActive ? m.CoeffSI : 1.0;
    const auto coeffGrandeur = [](TcodeGrandeur q) {
        const Tgrandeur* g = q < NbreMaxGrandeurs ? tabGrandeurs[q] : nullptr;
        return uniteSIActive && g ? g->coeffSI : 1.0;
    };
    for (int r = page.Debut[k]; r <= page.Fin[k]; ++r) {
        if (r == m.PosErreurModele || !page.getPointActif(r))
            continue;
        const double y = Lu(page.ValeurVar[m.indexY], r);
        const double x = m.indexX < NbreMaxGrandeurs ? Lu(page.ValeurVar[m.indexX], r) : 0.0;
        if (std::isnan(x) || std::isnan(y))
            continue;
        double valeur = 0;
        try {
            // The row must be loaded before the expression is evaluated, and the slope in fchi2
            // below is evaluated on this same row.
            AffecteLigne(r);
            valeur = EvalueElement(m.calcul);
        } catch (const std::exception&) {
            continue;
        }
        const double e = valeur - y * coeffY;
        double uy = page.IncertVar[m.indexY].Lit(r);
        uy = std::isnan(uy) ? 0 : uy * coeffGrandeur(m.indexY);
        double ux = m.indexX < NbreMaxGrandeurs ? page.IncertVar[m.indexX].Lit(r) : std::nan("");
        if (std::isnan(ux)) {
            ux = 0;
        } else {
            double pente = 0;
            bool echec = !m.fchi2;
            if (!echec) {
                try {
                    pente = EvalueElement(m.fchi2);
                } catch (const std::exception&) {
                    echec = true;
                }
            }
            // The slope carries the abscissa uncertainty over to the ordinate. With coefficients
            // of 1, ux = 0.1 and a slope of 3 count as 0.3; with uy = 0.4 the squared residual is
            // divided by 0.16 + 0.09 = 0.25. A slope that is absent, fails or is NaN drops the
            // abscissa term.
            ux = echec || std::isnan(pente) ? 0 : ux * pente;
            if (!echec)
                ux *= coeffGrandeur(m.indexX);
        }
        chi2 += e * e / (uy * uy + ux * ux);
    }
    return chi2;
}

} // namespace

bool IncertitudesMonteCarloDefinies()
{
    // One uncertain axis per model is enough, but a single model with none refuses the whole run.
    // With no model the answer is true, so the caller has to test NbreModeles itself.
    for (int k = 1; k <= NbreModeles; ++k) {
        const Tmodele& m = *tabModeles[k];
        if (!IncertOuBruit(m.indexY) && !IncertOuBruit(m.indexX))
            return false;
    }
    return true;
}

QStringList MonteCarloParametres(Tmodelisation& fen, int N, std::uint32_t graine,
                                 const std::function<void()>& ajuste)
{
    Tpage* pagePtr = pageCourante >= 1 && pageCourante <= NbrePages ? tabPages[pageCourante].get() : nullptr;
    if (pagePtr == nullptr || NbreModeles < 1 || N < 1)
        return {};
    if (!IncertitudesMonteCarloDefinies()) {
        AfficheErreur(QStringLiteral("Undefined uncertainties"), 0);
        return {};
    }
    Tpage& page = *pagePtr;
    const int np = NbreParametres[ParamNormal];
    const int n = page.nmes();
    std::vector<std::vector<double>> tirages(static_cast<std::size_t>(np + 1));
    for (auto& t : tirages)
        t.reserve(static_cast<std::size_t>(std::min(N, NbreMaxTiragesStatistique)));
    {
        // The inner block ends the guard before the final evaluation, which runs with the switches
        // restored.
        TgardeMonteCarlo garde(fen);
        page.AffecteVariableP(false);
        // The measured values and their uncertainties before the first draw.
        struct Tcolonne {
            TcodeGrandeur q;
            TVecteur valeurs;
            TVecteur incert;
            bool tiree;
        };
        std::vector<Tcolonne> colonnes;
        for (int j = 0; j < NbreVariabExp; ++j) {
            const TcodeGrandeur q = static_cast<TcodeGrandeur>(indexVariabExp[j]);
            const Tgrandeur* g = tabGrandeurs[q];
            if (g == nullptr)
                continue;
            colonnes.push_back({q, page.ValeurVar[q], page.IncertVar[q].Copie(), IncertDefinie(*g)});
        }
        const auto restaure = [&] {
            for (const Tcolonne& c : colonnes)
                page.ValeurVar[c.q] = c.valeurs;
            page.AffecteVariableP(false);
            // An EErreur stops here: the values are already back, and on the failure path it would
            // replace the exception being passed on.
            try {
                RecalculP(page);
            } catch (const EErreur&) {
            }
        };
        std::mt19937 alea(graine);
        try {
            for (int i = 0; i < N; ++i) {
                // With AvecBruit nothing is drawn here, but the recalculation and the fit still
                // run each turn.
                if (!AvecBruit) {
                    for (const Tcolonne& c : colonnes) {
                        if (!c.tiree)
                            continue;
                        TVecteur& v = page.ValeurVar[c.q];
                        for (int r = 0; r < n && static_cast<std::size_t>(r) < v.size(); ++r) {
                            // The draw is centred on the saved value and not on the previous draw,
                            // otherwise the data would drift from turn to turn. An uncertainty
                            // that is zero, negative or not finite gives the saved value back,
                            // because a normal distribution needs a positive deviation.
                            const double moyenne = Lu(c.valeurs, r);
                            const double u = Lu(c.incert, r);
                            if (std::isfinite(moyenne) && std::isfinite(u) && u > 0) {
                                std::normal_distribution<double> gauss(moyenne, u);
                                v[static_cast<std::size_t>(r)] = gauss(alea);
                            } else {
                                v[static_cast<std::size_t>(r)] = moyenne;
                            }
                        }
                    }
                }
                // Quantities calculated from the drawn columns have to be refreshed before the fit
                // uses them.
                RecalculP(page);
                ajuste();
                // All N fits run, but with N = 5000 only draws 0 to 2047 enter the statistics.
                if (i < NbreMaxTiragesStatistique)
                    for (int k = 1; k <= np; ++k)
                        tirages[static_cast<std::size_t>(k)].push_back(tabParametres[ParamNormal][k]->valeurCourante);
            }
        } catch (...) {
            restaure();
            throw;
        }
        restaure();
    }

    QStringList lignes{QStringLiteral("Monte-Carlo method"), QStringLiteral("%1 iterations").arg(N),
                       QStringLiteral("Value and standard uncertainty")};
    std::vector<double> ecarts(static_cast<std::size_t>(np + 1), std::nan(""));
    for (int k = 1; k <= np; ++k) {
        const std::vector<double>& t = tirages[static_cast<std::size_t>(k)];
        const double m = t.size() >= 1 ? std::accumulate(t.begin(), t.end(), 0.0) / static_cast<double>(t.size())
                                       : std::nan("");
        double s2 = 0;
        for (double v : t)
            s2 += (v - m) * (v - m);
        // The sum is divided by the number of draws less one: 2, 4 and 6 give a mean of 4, a sum
        // of 8 and a deviation of 2. A single draw gives its own value as the mean and NaN as the
        // deviation.
        ecarts[static_cast<std::size_t>(k)] =
            t.size() >= 2 ? std::sqrt(s2 / static_cast<double>(t.size() - 1)) : std::nan("");
        page.ValeurParam[ParamNormal][k] = m;
        tabParametres[ParamNormal][k]->valeurCourante = m;
    }
    // The model values, the residuals and their statistics are those of the last draw: they are
    // computed again, without fitting, on the user's data with the values found.
    const bool ajustes = page.ParamAjustes;
    fen.AjusteModeles(false);
    page.ParamAjustes = ajustes;
    for (int k = 1; k <= np; ++k) {
        // Written after the evaluation above, so that nothing it stores there can replace the
        // deviations.
        page.incertParam[k] = ecarts[static_cast<std::size_t>(k)];
        lignes << ParamEtPrec(page, static_cast<TcodeGrandeur>(k), true);
    }
    if (page.chi2Actif) {
        AffecteConstParam(page, true);
        page.AffecteVariableP(false);
        for (int k = 1; k <= NbreModeles; ++k) {
            page.Chi2[k] = Chi2Modele(page, k);
            Tmodele& m = *tabModeles[k];
            m.chi2Relatif = page.Chi2[k] / std::max(m.NbrePointsModele, 1);
            lignes << QStringLiteral("Chi2/(N-p)=") + FormatReelSignificatif(m.chi2Relatif, 3);
        }
    }
    return lignes;
}
