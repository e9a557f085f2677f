/*
 * Links the fit commands to the shared tables of models, parameters and pages, which the functions
 * here read and change in place. Cell reads go through one bounds-checked helper that answers NaN,
 * so the callers rely on how NaN behaves in tests and comparisons. Re-sorting a page takes a fixed
 * order of calls: find the unsorted abscissa, remember the values at the interval ends, sort, then
 * turn those values back into row numbers. Row numbers alone would not survive the sort, since the
 * rows move under them.
 */
#include "fit/commandesajustement.h"

#include "model/compile_arbre.h"
#include "model/compile_document.h"
#include "model/compile_expression.h"
#include "model/compile_grandeur.h"
#include "model/compile_modele.h"
#include "model/compile_page.h"

#include <algorithm>
#include <cmath>

namespace {

// The number of the fitted parameter g is; 0 when it is none.
int NumeroParametreAjuste(const Tgrandeur* g)
{
    // A null g would otherwise match a null entry of the table and pass for a fitted parameter.
    if (g == nullptr)
        return 0;
    for (int i = 1; i <= NbreParametres[ParamNormal]; ++i)
        if (tabParametres[ParamNormal][i] == g)
            return i;
    return 0;
}

double ValeurColonne(const Tpage& p, TcodeGrandeur q, int ligne)
{
    if (q >= NbreMaxGrandeurs || ligne < 0 || ligne >= p.nmes())
        return std::nan("");
    const TVecteur& v = p.ValeurVar[q];
    return static_cast<std::size_t>(ligne) < v.size() ? v[ligne] : std::nan("");
}

bool IncertitudeOuBruit(TcodeGrandeur q)
{
    const Tgrandeur* g = tabGrandeurs[q];
    return g != nullptr && (IncertDefinie(*g) || g->fonct->bruitPresent);
}

} // namespace

void RazParametresPages()
{
    for (int p = 1; p <= NbrePages; ++p) {
        if (!tabPages[p])
            continue;
        Tpage& page = *tabPages[p];
        page.ModeleCalcule = false;
        page.ModeleErrone = false;
        page.TexteResultatModele.clear();
        // Runs over the whole table, not just the parameters in use, and skips null entries.
        for (int k = 1; k <= NbreMaxParam; ++k)
            if (const Tgrandeur* g = tabParametres[ParamNormal][k])
                page.ValeurParam[ParamNormal][k] = OrdreDeGrandeur(*g);
    }
}

bool MonteCarloPermis(const Tpage& p)
{
    if (!p.ModeleCalcule || NbreModeles < 1)
        return false;
    for (int k = 1; k <= NbreModeles; ++k) {
        const Tmodele& m = *tabModeles[k];
        if (!IncertitudeOuBruit(m.indexY) && !IncertitudeOuBruit(m.indexX))
            return false;
    }
    return true;
}

std::vector<int> ValeursInitialesEquaDiff(Tpage& p)
{
    std::vector<int> pentes;
    // Model 1 alone decides whether the page is treated as differential, and its order decides
    // below whether slopes are estimated.
    if (NbreModeles < 1 || (tabModeles[1]->genreC != g_diff1 && tabModeles[1]->genreC != g_diff2))
        return pentes;
    for (int k = 1; k <= NbreModeles; ++k) {
        const Tmodele& m = *tabModeles[k];
        if (!m.calcul)
            continue;
        if (const int i = NumeroParametreAjuste(m.calcul->varx))
            p.ValeurParam[ParamNormal][i] = ValeurColonne(p, m.indexY, p.Debut[k]);
    }
    if (tabModeles[1]->genreC != g_diff2)
        return pentes;
    for (int k = 1; k <= NbreModeles; ++k) {
        const Tmodele& m = *tabModeles[k];
        const int i = m.calcul ? NumeroParametreAjuste(m.calcul->vary) : 0;
        if (i == 0)
            continue;
        // Near either end of the page the window keeps to the rows that exist.
        const int debut = std::max(p.Debut[k] - 2, 0);
        // With a first row of 1 on a page of ten rows, the window is rows 0 to 3, so the mean is
        // over four values at most.
        const int fin = std::min(p.Debut[k] + 2, p.nmes() - 1);
        double somme = 0;
        int n = 0;
        for (int r = debut; r <= fin; ++r) {
            const double v = ValeurColonne(p, m.indexYp, r);
            if (std::isfinite(v)) {
                somme += v;
                ++n;
            }
        }
        // Without a finite value the parameter keeps what it had, and its number is not reported
        // as changed.
        if (n > 0) {
            p.ValeurParam[ParamNormal][i] = somme / n;
            pentes.push_back(i);
        }
    }
    return pentes;
}

TcodeGrandeur AbscisseNonTriee(const Tpage& p)
{
    const int n = p.nmes();
    if (n > NbreLignesMaxTri)
        return grandeurInconnue;
    for (int k = 1; k <= NbreModeles; ++k) {
        const Tmodele& m = *tabModeles[k];
        if (m.indexX == indexTri || m.indexX >= NbreMaxGrandeurs)
            continue;
        const int debut = p.Debut[k];
        const int fin = p.Fin[k];
        // An interval over the whole page holds the same rows in whatever order they stand.
        if (debut <= 0 && fin >= n - 1)
            continue;
        double lo = ValeurColonne(p, m.indexX, debut);
        double hi = ValeurColonne(p, m.indexX, fin);
        // A decreasing abscissa is accepted too: only the range between the ends matters.
        if (lo > hi)
            std::swap(lo, hi);
        for (int r = std::max(debut, 0); r <= std::min(fin, n - 1); ++r) {
            const double x = ValeurColonne(p, m.indexX, r);
            // Ends 2 and 5 with a 7 between them are reported, while 2, 4, 3, 5 passes. A NaN
            // fails both comparisons, so an empty cell reports nothing.
            if (x < lo || x > hi)
                return m.indexX;
        }
    }
    return grandeurInconnue;
}

TbornesAbscisse BornesAbscisse(const Tpage& p, TcodeGrandeur x)
{
    TbornesAbscisse b;
    b.x = x;
    for (int k = 1; k <= NbreModeles; ++k)
        if (tabModeles[k]->indexX == x) {
            b.debut[k] = ValeurColonne(p, x, p.Debut[k]);
            b.fin[k] = ValeurColonne(p, x, p.Fin[k]);
        }
    return b;
}

void RetrouveBornes(Tpage& p, const TbornesAbscisse& b)
{
    for (int k = 1; k <= NbreModeles; ++k) {
        if (tabModeles[k]->indexX != b.x)
            continue;
        for (int r = 0; r < p.nmes(); ++r) {
            const double x = ValeurColonne(p, b.x, r);
            // Exact equality suits values that the sort only moves; a NaN bound equals nothing, so
            // its row number stays.
            if (x == b.debut[k])
                p.Debut[k] = r;
            if (x == b.fin[k])
                p.Fin[k] = r;
        }
    }
}

void TriePageSelon(Tpage& p, TcodeGrandeur x)
{
    const Tgrandeur* g = tabGrandeurs[x];
    if (g == nullptr)
        return;
    // Name and index of the key change together, before the sort; a null quantity has already
    // returned, leaving the old key in place.
    nomTri = g->nom;
    indexTri = x;
    // The key is shared by all pages, so the other pages are flagged as well, though only p is
    // sorted here.
    for (int k = 1; k <= NbrePages; ++k)
        if (tabPages[k])
            tabPages[k]->TriAfaire = true;
    p.Tri();
}
