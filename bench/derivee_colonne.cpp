// Derivative of a 2^20-row column: the cost per row must not grow with the window.
#include "util/maths_courbe.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

void BM_DeriveeVecteur(benchmark::State& etat)
{
    const int n = 1 << 20;
    const int degre = static_cast<int>(etat.range(0));
    const int fenetre = static_cast<int>(etat.range(1));
    TVecteur x(n), y(n), d;
    for (int i = 0; i < n; ++i) {
        x[i] = i * 1e-3;
        y[i] = std::sin(x[i]);
    }
    for (auto _ : etat) {
        DeriveeVecteur(x, y, n, d, degre, fenetre);
        benchmark::DoNotOptimize(d.data());
    }
    etat.SetItemsProcessed(etat.iterations() * n);
}

} // namespace

BENCHMARK(BM_DeriveeVecteur)->Args({2, 5})->Args({2, 15})->Args({3, 15})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
