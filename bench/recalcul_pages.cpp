// Recalculating every page of a large document: 32 pages of 10^5 rows, five calculated
// quantities (a derivative, a smoothing and three formulas, with their propagated uncertainties).
// The peak memory of the process is reported beside the time, and beside the bytes of the value
// and uncertainty columns the pages hold (as allocated, and at the rows in use; an uncertainty
// never written holds none), with the ratio of the peak to the latter.
#include "model/compile.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cmath>
#include <memory>

namespace {

constexpr int nbrePages = 32;
constexpr int nbreLignes = 100000;

void PrepareDocument()
{
    InitialisationCompile();
    RazDocument();
    for (const char* nom : {"t", "y"}) {
        auto g = std::make_unique<Tgrandeur>();
        g->init(nom, nom == QStringLiteral("t") ? "s" : "V", QString(), Variable);
        AjouteGrandeur(g);
    }
    for (int p = 1; p <= nbrePages; ++p) {
        tabPages[p] = std::make_unique<Tpage>();
        Tpage& page = *tabPages[p];
        page.Numero = static_cast<TCodePage>(p);
        NbrePages = p;
        page.EcritNmes(nbreLignes);
        for (int i = 0; i < nbreLignes; ++i) {
            const double t = i * 1e-4;
            page.ValeurVar[0][static_cast<std::size_t>(i)] = t;
            page.ValeurVar[1][static_cast<std::size_t>(i)] =
                std::sin(2 * 3.141592653589793 * p * t) + 0.01 * (i % 7);
            page.IncertVar[1][static_cast<std::size_t>(i)] = 0.01;
        }
    }
    pageCourante = 1;
    DebutCompilation();
    for (QString ligne : {"d=DIFF(y,t)", "l=LISSEC(y,3)", "a=2*y+1", "b=a*t", "c=sin(y)+b/2"}) {
        int pos = 0;
        int lon = 0;
        CompileLigneMemo(ligne, pos, lon);
    }
    FinCompilation();
    for (int i = 0; i < NbreGrandeurs; ++i) {
        Tgrandeur* g = tabGrandeurs[i];
        if (g->fonct->genreC == g_fonction)
            PropageIncertitude(*g->fonct, g->IncertCalcA->calcul);
    }
}

void BM_RecalculGeneral(benchmark::State& etat)
{
    PrepareDocument();
    for (auto _ : etat) {
        RecalculGeneral();
        benchmark::DoNotOptimize(tabPages[nbrePages]->ValeurVar[NbreGrandeurs - 1].data());
    }
    etat.SetItemsProcessed(etat.iterations() * nbrePages * nbreLignes);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    etat.counters["pic_memoire_Mio"] = static_cast<double>(usage.ru_maxrss) / 1024;
    double alloue = 0;
    double utile = 0;
    for (int p = 1; p <= nbrePages; ++p)
        for (int i = 0; i < NbreGrandeurs; ++i) {
            const Tpage& page = *tabPages[p];
            alloue += static_cast<double>(page.ValeurVar[i].capacity() + page.IncertVar[i].capacity());
            // An uncertainty column never written holds no memory.
            utile += (page.IncertVar[i].alloue() ? 2.0 : 1.0) * page.nmes();
        }
    etat.counters["colonnes_Mio"] = alloue * sizeof(double) / (1 << 20);
    etat.counters["colonnes_utiles_Mio"] = utile * sizeof(double) / (1 << 20);
    // The goal: at most 1.25.
    etat.counters["pic_sur_colonnes"] = static_cast<double>(usage.ru_maxrss) * 1024 / (utile * sizeof(double));
    RazDocument();
}

} // namespace

BENCHMARK(BM_RecalculGeneral)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
