// Recalculating one expression of ten nodes, x*t+2*x-sqrt(t), over 10^6 rows of a page: the
// page's column computation (the tree compiled and run by blocks of rows, with the uncertainty
// column beside), and the walk of the tree row by row (row loaded, tree walked, value stored),
// against the same formula as a plain loop over the columns. The column computation should stay
// within three times the plain loop. The plain loop is also timed with the compiler's vectorizer
// off, which treats one row at a time as the walk does.
#include "model/compile.h"
#include "ratios.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

constexpr int nbreLignes = 1000000;

struct Document {
    Document()
    {
        InitialisationCompile();
        RazDocument();
        t = Ajoute("t", g_experimentale);
        x = Ajoute("x", g_experimentale);
        y = Ajoute("y", g_fonction);
        tabPages[1] = std::make_unique<Tpage>();
        NbrePages = 1;
        pageCourante = 1;
        page = tabPages[1].get();
        page->EcritNmes(nbreLignes);
        for (int k = 0; k < nbreLignes; ++k) {
            page->ValeurVar[t->indexG][k] = k * 1e-3;
            page->ValeurVar[x->indexG][k] = std::sin(k * 1e-3);
        }
        page->AffecteVariableP(false);
        y->fonct->expression = "x*t+2*x-sqrt(t)";
        for (int i = 0; i < NbreGrandeurs; ++i)
            y->fonct->depend.set(i);
        int pos = 0;
        int lon = 0;
        if (!AnalyseExpression(*y->fonct, pos, lon))
            std::abort();
        // Reading the expression leaves the kind of computation to the memo's compiler.
        y->fonct->genreC = g_fonction;
    }
    ~Document() { RazDocument(); }

    static Tgrandeur* Ajoute(const QString& nom, TgenreCalcul genre)
    {
        auto g = std::make_unique<Tgrandeur>();
        g->init(nom, QString(), QString(), Variable);
        g->fonct->genreC = genre;
        return tabGrandeurs[AjouteGrandeur(g)];
    }

    Tgrandeur* t = nullptr;
    Tgrandeur* x = nullptr;
    Tgrandeur* y = nullptr;
    Tpage* page = nullptr;
};

Document& Doc()
{
    static Document document;
    return document;
}

void BM_EvaluateurParLigne(benchmark::State& etat)
{
    Document& d = Doc();
    Telement* arbre = d.y->fonct->calcul.get();
    TVecteur& colonne = d.page->ValeurVar[d.y->indexG];
    for (auto _ : etat) {
        for (int k = 0; k < nbreLignes; ++k) {
            AffecteLigne(k);
            colonne[static_cast<std::size_t>(k)] = EvalueElement(arbre);
        }
        benchmark::DoNotOptimize(colonne.data());
        benchmark::ClobberMemory();
    }
    etat.SetItemsProcessed(etat.iterations() * nbreLignes);
}

void BM_EvaluateurColonne(benchmark::State& etat)
{
    Document& d = Doc();
    for (auto _ : etat) {
        CalculGrandeurRecalcul(*d.page, d.y->indexG);
        benchmark::DoNotOptimize(d.page->ValeurVar[d.y->indexG].data());
        benchmark::ClobberMemory();
    }
    etat.SetItemsProcessed(etat.iterations() * nbreLignes);
}

void BM_BouclePlaine(benchmark::State& etat)
{
    Document& d = Doc();
    const TVecteur& t = d.page->ValeurVar[d.t->indexG];
    const TVecteur& x = d.page->ValeurVar[d.x->indexG];
    TVecteur& colonne = d.page->ValeurVar[d.y->indexG];
    for (auto _ : etat) {
        for (std::size_t k = 0; k < nbreLignes; ++k)
            colonne[k] = x[k] * t[k] + 2 * x[k] - std::sqrt(t[k]);
        benchmark::DoNotOptimize(colonne.data());
        benchmark::ClobberMemory();
    }
    etat.SetItemsProcessed(etat.iterations() * nbreLignes);
}

// GCC turns the vectoriser off for a function, Clang for a loop.
#if defined(__clang__)
#define SANS_VECTORISATION_FONCTION
#define SANS_VECTORISATION_BOUCLE _Pragma("clang loop vectorize(disable) interleave(disable)")
#else
#define SANS_VECTORISATION_FONCTION [[gnu::optimize("no-tree-vectorize")]]
#define SANS_VECTORISATION_BOUCLE
#endif

SANS_VECTORISATION_FONCTION void BouclePlaineScalaire(const TVecteur& t, const TVecteur& x, TVecteur& colonne)
{
    SANS_VECTORISATION_BOUCLE
    for (std::size_t k = 0; k < nbreLignes; ++k)
        colonne[k] = x[k] * t[k] + 2 * x[k] - std::sqrt(t[k]);
}

void BM_BouclePlaineScalaire(benchmark::State& etat)
{
    Document& d = Doc();
    TVecteur& colonne = d.page->ValeurVar[d.y->indexG];
    for (auto _ : etat) {
        BouclePlaineScalaire(d.page->ValeurVar[d.t->indexG], d.page->ValeurVar[d.x->indexG], colonne);
        benchmark::DoNotOptimize(colonne.data());
        benchmark::ClobberMemory();
    }
    etat.SetItemsProcessed(etat.iterations() * nbreLignes);
}

} // namespace

BENCHMARK(BM_EvaluateurColonne)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EvaluateurParLigne)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BouclePlaine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BouclePlaineScalaire)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return ratios::Execute(
        argc, argv,
        {{"BM_EvaluateurColonne", "BM_BouclePlaine", "goal: at most 3"},
         {"BM_EvaluateurParLigne", "BM_BouclePlaine", "the walk of the tree, for comparison"}});
}
