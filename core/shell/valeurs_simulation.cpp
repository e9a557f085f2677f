/*
 * Turns the texts of the simulation box into bounds and row counts on pages, and reads bounds back
 * from the first column, ValeurVar[0]. The upper bound is exclusive: n rows advance by (maxi -
 * mini) / n, so the last row stays one step below maxi and MaxiDepuisColonne has to extrapolate
 * that step. ValideSimulationPage writes one edit straight to a page, while LitReglageSimulation
 * only fills a TreglageSimulation that AppliqueReglageSimulation then copies to pages.
 */
#include "shell/valeurs_simulation.h"

#include "model/compile_document.h"
#include "model/compile_page.h"
#include "util/erreurs.h"
#include "util/tavutil_nombres.h"

#include <algorithm>
#include <cmath>

namespace {

// The count typed in the edit, without its sign; false when it is no integer.
bool LitNmes(const QString& texte, int& n)
{
    bool ok = false;
    const qlonglong lu = texte.trimmed().toLongLong(&ok);
    if (!ok)
        return false;
    // Limited while still 64-bit, so 5000000000 becomes NbreLignesMax instead of being cut by the
    // cast.
    n = static_cast<int>(std::min<qlonglong>(std::llabs(lu), NbreLignesMax));
    return true;
}

bool LitReel(const QString& texte, double& x)
{
    try {
        x = GetFloatExpression(texte);
    } catch (const EGetFloatError&) {
        return false;
    }
    // An infinite or NaN result is refused like unreadable text, but x has already been
    // overwritten by then.
    return std::isfinite(x);
}

// Null when there is no row to write; the bounds then change alone.
TVecteur* ColonneControle(Tpage& page)
{
    if (NbreGrandeurs == 0 || page.ValeurVar[0].empty())
        return nullptr;
    return &page.ValeurVar[0];
}

} // namespace

bool ValideSimulationPage(Tpage& page, TchampSimulation champ, const TeditsSimulation& edits, bool majNmes)
{
    double valeur = 0;
    if (champ == TchampSimulation::maxi || champ == TchampSimulation::mini) {
        if (!LitReel(champ == TchampSimulation::maxi ? edits.maxi : edits.mini, valeur))
            return false;
        (champ == TchampSimulation::maxi ? page.maxiSimulation : page.miniSimulation) = valeur;
    }
    if (champ == TchampSimulation::nmes || majNmes) {
        // A bound stored above stays on the page even when the count is refused here.
        int n = 0;
        if (!LitNmes(edits.nmes, n))
            return false;
        page.EcritNmes(std::max(n, nmesSimulationMin));
    }
    TVecteur* x = ColonneControle(page);
    // Read after EcritNmes, so the last row is placed with the new count.
    const int n = page.nmes();
    double& mini = page.miniSimulation;
    double& maxi = page.maxiSimulation;
    switch (champ) {
    case TchampSimulation::mini:
        if (x)
            (*x)[0] = mini;
        if (mini >= maxi) {
            maxi = 2 * mini;
            // Doubling leaves 0 at 0; maxi = 1 avoids an empty interval.
            if (maxi == mini)
                maxi = 1;
        }
        break;
    case TchampSimulation::maxi:
        if (mini >= maxi) {
            mini = maxi / 2;
            if (maxi == mini)
                mini = -1;
        }
        // For 0 .. 1 on 256 rows, the last row gets 255/256.
        if (x && n >= 1 && static_cast<std::size_t>(n) <= x->size())
            (*x)[static_cast<std::size_t>(n - 1)] = maxi - (maxi - mini) / n;
        break;
    case TchampSimulation::delta: {
        double d = 0;
        if (!LitReel(edits.delta, d) || d == 0)
            return false;
        d = std::fabs(d);
        const double points = std::nearbyint((maxi - mini) / d);
        // Clamped as a double before the cast; a quotient that overflows to infinity falls back to
        // the minimum count.
        const int m = std::isfinite(points) ? static_cast<int>(std::clamp<double>(points, nmesSimulationMin, NbreLignesMax))
                                            : nmesSimulationMin;
        page.EcritNmes(m);
        // The typed step wins over the old maximum: 0 .. 1 with step 0.3 gives 3 points, raised to
        // 16, so maxi becomes 4.8.
        maxi = mini + d * m;
        break;
    }
    case TchampSimulation::nmes:
        break;
    }
    return true;
}

int NmesSpin(int affiche, bool moins)
{
    // Comparing with half the capacity first keeps the doubling from overflowing.
    const int n = moins ? affiche / 2 : (affiche > NbreLignesMax / 2 ? NbreLignesMax : affiche * 2);
    return std::clamp(n, nmesSpinMin, NbreLignesMax);
}

double MaxiDepuisColonne(const Tpage& page, double mini)
{
    const int m = page.nmes();
    const TVecteur& x = page.ValeurVar[0];
    if (m <= 1 || NbreGrandeurs == 0 || x.size() < static_cast<std::size_t>(m))
        return mini + 1;
    // Rows 1, 2, 4 continue to 8 with exponential filling, but to 4 + 3 / 2 = 5.5 with linear
    // filling.
    const double dernier = x[static_cast<std::size_t>(m - 1)];
    // An exponential filling goes on by the ratio of its rows, not by their difference.
    if (simulationLog && mini > 0 && dernier > 0)
        return dernier * std::pow(dernier / mini, 1.0 / (m - 1));
    return dernier + (dernier - mini) / (m - 1);
}

void InitSimulationPage(Tpage& page)
{
    const TVecteur* x = NbreGrandeurs > 0 && !page.ValeurVar[0].empty() ? &page.ValeurVar[0] : nullptr;
    // A NaN in the first row counts as a column not yet filled.
    if (page.nmes() == 0 || x == nullptr || std::isnan((*x)[0])) {
        page.miniSimulation = 0;
        page.maxiSimulation = 1;
        simulationLog = false;
        page.EcritNmes(256);
        return;
    }
    page.miniSimulation = (*x)[0];
    page.maxiSimulation = MaxiDepuisColonne(page, page.miniSimulation);
}

int PrecisionBornesSimulation(double maxi, double delta)
{
    // A maximum of 100 with step 0.01 gives log10(10000) + 1 = 5 digits. A zero maximum or step
    // makes p non-finite and falls back to 4.
    const double p = std::nearbyint(std::log10(std::fabs(maxi / delta))) + 1;
    if (!std::isfinite(p) || p < 4)
        return 4;
    return static_cast<int>(std::min(p, 15.0));
}

bool LitReglageSimulation(const TeditsSimulation& edits, const Tpage& courante, TreglageSimulation& reglage,
                          QString& erreur)
{
    bool ok = false;
    // The sign is kept, unlike in LitNmes: -50 ends as 16, not 50.
    const qlonglong n = edits.nmes.trimmed().toLongLong(&ok);
    if (!ok) {
        erreur = QStringLiteral("'%1' is not a valid integer value").arg(edits.nmes);
        return false;
    }
    // A page of one row or fewer has no step to continue: such a count is refused as validation
    // refuses it.
    reglage.nmes = n <= 1 ? nmesSimulationMin : static_cast<int>(std::min<qlonglong>(n, NbreLignesMax));
    const TVecteur& x = courante.ValeurVar[0];
    if (!LitReel(edits.mini, reglage.mini))
        reglage.mini = NbreGrandeurs > 0 && !x.empty() ? x[0] : 0;
    // The extrapolation starts from the minimum just settled, which may be typed and differ from
    // the first row.
    if (!LitReel(edits.maxi, reglage.maxi))
        reglage.maxi = MaxiDepuisColonne(courante, reglage.mini);
    return true;
}

void AppliqueReglageSimulation(const TreglageSimulation& reglage, bool independantes)
{
    const auto applique = [&reglage](int p) {
        // Pages are numbered from 1; a missing one is skipped silently.
        if (p < 1 || p > NbrePages || !tabPages[p])
            return;
        Tpage& page = *tabPages[p];
        page.Numero = static_cast<TCodePage>(p);
        page.EcritNmes(reglage.nmes);
        page.miniSimulation = reglage.mini;
        page.maxiSimulation = reglage.maxi;
    };
    if (independantes) {
        applique(pageCourante);
        return;
    }
    for (int p = 1; p <= NbrePages; ++p)
        applique(p);
}
