// The spectrum window's build on a long recording: a page of 2^20 rows (sines in noise), one and
// two spectra with their peak lists, lines and harmonics table as the window builds them, and the
// envelope of a page of 2^16 rows (a zero-padded transform of 2^20 points), each beside the bare
// transform of 2^20 points timed in the same run; then the first build on a page just read, as the
// rebuild computes it and as the window computes it on a thread of its own for long pages. Each
// printed ratio is the build's time over the bare transform's.
#include "analysis/graphfft_spectre.h"
#include "document_essai.h"
#include "model/compile.h"
#include "ratios.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <thread>

namespace {

constexpr int lignesLongues = 1 << 20;
constexpr double pi = 3.141592653589793;

// Reproducible noise in [-1, 1).
double BruitLong(std::uint32_t i, std::uint32_t graine)
{
    std::uint32_t x = i * 2654435761u ^ graine;
    x ^= x >> 13;
    x *= 0x5bd1e995u;
    x ^= x >> 15;
    return (x & 0xffffff) / double(1 << 23) - 1;
}

// One page of `lignes` rows sampled at 48 kHz: t, y (440 Hz in noise), z (1 kHz and 3 kHz in
// noise). The noise is strong enough that most of its maxima pass the peak threshold: hundreds of
// thousands of peaks to clean.
void DocumentBruite(int lignes)
{
    essai::VariablesTemps({"t", "y", "z"});
    precisionFFT = 0.005;
    tabPages[1] = std::make_unique<Tpage>();
    Tpage& page = *tabPages[1];
    page.Numero = 1;
    NbrePages = 1;
    page.EcritNmes(lignes);
    for (int i = 0; i < lignes; ++i) {
        const double t = i / 48000.0;
        const auto r = static_cast<std::size_t>(i);
        page.ValeurVar[0][r] = t;
        page.ValeurVar[1][r] = 0.2 * std::sin(2 * pi * 440 * t) + BruitLong(r, 7);
        page.ValeurVar[2][r] =
            0.2 * std::sin(2 * pi * 1000 * t) + 0.1 * std::cos(2 * pi * 3000 * t) + BruitLong(r, 19);
    }
    pageCourante = 1;
}

void BM_TransformeeNue(benchmark::State& etat)
{
    const int N = lignesLongues;
    typeFenetreFFT = 0;
    PrepareTablesFFT(N);
    TVecteur x(N), reel(N), imag(N);
    for (int k = 0; k < N; ++k)
        x[k] = 0.2 * std::sin(2 * pi * 440 * k / 48000.0) + BruitLong(k, 7);
    for (auto _ : etat) {
        PlaceBitsInverses(x, reel, N);
        std::fill_n(imag.begin(), N, 0.0);
        TransformeeFFT(N, reel, imag, true);
        benchmark::DoNotOptimize(reel.data());
        benchmark::DoNotOptimize(imag.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TransformeeNue)->Unit(benchmark::kMillisecond);

void ConstruitUneFois(TspectresFFT& spectres)
{
    spectres.PrepareSpectres({});
    spectres.GenereSpectres();
    spectres.EtendJusquaFmax();
    benchmark::DoNotOptimize(spectres.courbesFrequence.data());
}

// The build as the window runs it at each change, and the peaks kept for the main quantity. The
// first build on the page, which also makes the page's Fourier columns, is left out of the timing:
// it weighed on a share of the runs that depended on how many ran (BM_PremierSpectre times it).
void Construit(benchmark::State& etat, TspectresFFT& spectres)
{
    ConstruitUneFois(spectres);
    for (auto _ : etat)
        ConstruitUneFois(spectres);
    etat.counters["pics"] = spectres.listePic[1].nbre();
    RazDocument();
}

// Argument: the spectra shown (y, then z).
QStringList Spectres(benchmark::State& etat)
{
    return etat.range(0) == 1 ? QStringList{"y"} : QStringList{"y", "z"};
}

void BM_FenetreSpectre(benchmark::State& etat)
{
    DocumentBruite(lignesLongues);
    TspectresFFT spectres;
    spectres.ListeY = Spectres(etat);
    Construit(etat, spectres);
}
BENCHMARK(BM_FenetreSpectre)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Each run on a page just read, timing `construit`: the first build on it.
template <typename F> void SurPageNeuve(benchmark::State& etat, F construit)
{
    for (auto _ : etat) {
        etat.PauseTiming();
        DocumentBruite(lignesLongues);
        TspectresFFT spectres;
        spectres.ListeY = Spectres(etat);
        etat.ResumeTiming();
        construit(spectres);
        etat.PauseTiming();
        RazDocument();
        etat.ResumeTiming();
    }
}

// The window opened on a page just read: the first build, the page's Fourier columns made then.
void BM_PremierSpectre(benchmark::State& etat)
{
    SurPageNeuve(etat, ConstruitUneFois);
}
BENCHMARK(BM_PremierSpectre)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The same on the road of the window for long pages: the transforms prepared on the page, computed
// on a thread of their own, then installed by the rebuild.
void BM_PremierSpectreSepare(benchmark::State& etat)
{
    SurPageNeuve(etat, [&etat](TspectresFFT& spectres) {
        spectres.PrepareSpectres({});
        std::unique_ptr<TcalculSpectres> calcul = spectres.PrepareCalcul(lignesCalculSepare);
        const std::atomic<bool> arret{false};
        std::thread([&] { calcul->Calcule(arret); }).join();
        if (!spectres.InstalleCalcul(std::move(calcul)))
            etat.SkipWithError("the calculation was not installed");
        ConstruitUneFois(spectres);
    });
}
BENCHMARK(BM_PremierSpectreSepare)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The envelope of a page of 2^16 rows: its own transform, then one of 2^20 points zero-padded.
void BM_FenetreEnveloppe(benchmark::State& etat)
{
    DocumentBruite(1 << 16);
    TspectresFFT spectres;
    spectres.ListeY = {"y"};
    spectres.enveloppeSpectre = true;
    Construit(etat, spectres);
}
BENCHMARK(BM_FenetreEnveloppe)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return ratios::ExecuteAlterne(
        argc, argv, 5,
        {{"BM_FenetreSpectre/1", "BM_TransformeeNue", "one spectrum, goal: at most 3"},
         {"BM_FenetreSpectre/2", "BM_TransformeeNue", "two spectra, goal: at most 6"},
         {"BM_FenetreEnveloppe", "BM_TransformeeNue", "envelope, goal: at most 3"},
         {"BM_PremierSpectre/1", "BM_TransformeeNue", "first build, one spectrum"},
         {"BM_PremierSpectre/2", "BM_TransformeeNue", "first build, two spectra"},
         {"BM_PremierSpectreSepare/1/real_time", "BM_TransformeeNue",
          "first build on its own thread, one spectrum"},
         {"BM_PremierSpectreSepare/2/real_time", "BM_TransformeeNue",
          "first build on its own thread, two spectra"}});
}
