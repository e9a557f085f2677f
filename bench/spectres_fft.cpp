// The rebuild of the spectrum window's spectra: two quantities over 32 superposed pages of 2^16
// rows, with their envelopes (zero-padded transforms of 2^20 points), as at the paint that
// follows a change of the document.
#include "analysis/graphfft_spectre.h"
#include "document_essai.h"
#include "model/compile.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

constexpr int nbrePages = 32;
constexpr int nbreLignes = 65536;

void PrepareDocument()
{
    essai::VariablesTemps({"t", "y", "z"});
    for (int p = 1; p <= nbrePages; ++p) {
        tabPages[p] = std::make_unique<Tpage>();
        Tpage& page = *tabPages[p];
        page.Numero = static_cast<TCodePage>(p);
        NbrePages = p;
        page.EcritNmes(nbreLignes);
        for (int i = 0; i < nbreLignes; ++i) {
            const double t = i / 44100.0;
            const auto r = static_cast<std::size_t>(i);
            page.ValeurVar[0][r] = t;
            page.ValeurVar[1][r] = 0.5 + std::sin(2 * 3.141592653589793 * 440 * p * t);
            page.ValeurVar[2][r] =
                std::sin(2 * 3.141592653589793 * 1000 * t) + 0.3 * std::cos(2 * 3.141592653589793 * 3000 * t);
        }
    }
    pageCourante = 3;
}

void BM_SpectresSuperposesAvecEnveloppes(benchmark::State& etat)
{
    PrepareDocument();
    TspectresFFT spectres;
    spectres.ListeY = {"y", "z"};
    spectres.superposePage = true;
    spectres.enveloppeSpectre = true;
    for (auto _ : etat) {
        spectres.PrepareSpectres({});
        spectres.GenereSpectres();
        benchmark::DoNotOptimize(spectres.courbesFrequence.data());
    }
    etat.counters["courbes"] = static_cast<double>(spectres.courbesFrequence.size());
    RazDocument();
}
BENCHMARK(BM_SpectresSuperposesAvecEnveloppes)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
