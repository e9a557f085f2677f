// Automatic tracing of one curve drawn across the whole width of a 4000 x 3000 picture: the trace
// of a curve must stay well under half a second.
#include "acquisition/CourbesU_mesure.h"
#include "acquisition/CourbesU_trace.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

void BM_TraceCartesien(benchmark::State& etat)
{
    const int L = 4000, H = 3000;
    TimageBGR image(L, H);
    // A sine three pixels thick over a light grey background.
    for (auto& o : image.octets)
        o = 230;
    for (int c = 0; c < L; ++c) {
        const int r = static_cast<int>(std::lround(H / 2 + 0.4 * H * std::sin(c * 6.0 / L)));
        for (int e = -1; e <= 1; ++e)
            image.fixe(c, r + e, 0, 0, 200);
    }
    TmesureCourbes m;
    m.NouvelleImage(L, H);
    m.CalculEchelle();
    for (auto _ : etat) {
        TraceCartesien(m, image, {200, 0, 0});
        benchmark::DoNotOptimize(m.NbrePoints());
    }
    etat.counters["points"] = m.NbrePoints();
}

} // namespace

BENCHMARK(BM_TraceCartesien)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
