// Speed of the transform of a real signal of 2^16 and 2^20 points, as every spectrum transforms it
// (window, then the real transform from the signal in its own order), and of a complex signal,
// each beside FFTW's plan of the same kind in the same run: the real transform against FFTW's
// real-to-complex plan, the complex one against its complex plan (both planned with FFTW_MEASURE).
// The real signal also at lengths that are no power of two, as a record of any count of rows is
// transformed: 10^6 = 2^6·5^6 (mixed radix), 999999 = 3³·7·11·13·37 (a row deleted from a record of
// 10^6: odd primes up to 61 have their own butterflies) and the prime 999983 (chirp-z). Ours should take at
// most 1.5 times FFTW's time. The ratios are those of the medians of repeated, interleaved runs.
#include "util/fft.h"
#include "ratios.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#ifdef TAV_AVEC_FFTW
#include <fftw3.h>
#endif

namespace {

TVecteur signalDeTest(int N)
{
    TVecteur x(N);
    for (int k = 0; k < N; ++k)
        x[k] = std::sin(0.013 * k) + 0.25 * std::cos(0.77 * k) + 0.001 * (k % 17);
    return x;
}

// The natural window and the real transform: what every spectrum does.
void transformeeTavinexo(int N, TVecteur& x, TVecteur& reel, TVecteur& imag)
{
    SpectreReelFFT(N, 0, x, reel, imag);
}

// Lengths of the real signal: powers of two, then a record of 10^6 rows, one row fewer, and a
// prime length.
void LongueursReelles(benchmark::internal::Benchmark* b)
{
    for (const int N : {1 << 16, 1 << 20, 1000000, 999999, 999983})
        b->Arg(N);
}

void BM_TransformeeFFT(benchmark::State& state)
{
    const int N = static_cast<int>(state.range(0));
    PrepareTransformeeFFT(N, 0);
    TVecteur x = signalDeTest(N);
    TVecteur reel(N), imag(N);
    for (auto _ : state) {
        transformeeTavinexo(N, x, reel, imag);
        benchmark::DoNotOptimize(reel.data());
        benchmark::DoNotOptimize(imag.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_TransformeeFFT)->Apply(LongueursReelles)->Unit(benchmark::kMillisecond);

// A complex signal, as the inverse transforms of the filters and envelopes take: the full-length
// transform.
void BM_TransformeeFFTComplexe(benchmark::State& state)
{
    const int N = static_cast<int>(state.range(0));
    typeFenetreFFT = 0;
    PrepareTablesFFT(N);
    const TVecteur x = signalDeTest(N);
    TVecteur reel(N), imag(N), partieImaginaire(N);
    for (int k = 0; k < N; ++k)
        partieImaginaire[k] = x[N - 1 - k];
    for (auto _ : state) {
        PlaceBitsInverses(x, reel, N);
        PlaceBitsInverses(partieImaginaire, imag, N);
        TransformeeFFT(N, reel, imag, true);
        benchmark::DoNotOptimize(reel.data());
        benchmark::DoNotOptimize(imag.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_TransformeeFFTComplexe)->Arg(1 << 16)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

#ifdef TAV_AVEC_FFTW
// Ours is scaled to single-sided amplitudes: 2/N times FFTW's unscaled sum, index 0 aside.
bool SpectresEgaux(const TVecteur& reel, const TVecteur& imag, const double* re, const double* im, int n,
                   int N)
{
    double ecart = 0, echelle = 0;
    for (int k = 1; k < n; ++k) {
        ecart = std::max(ecart, std::hypot(reel[k] - 2.0 / N * re[k], imag[k] - 2.0 / N * im[k]));
        echelle = std::max(echelle, std::hypot(reel[k], imag[k]));
    }
    return ecart <= 1e-9 * echelle;
}

// FFTW's complex plan, on the complex signal BM_TransformeeFFTComplexe transforms.
void BM_FFTW(benchmark::State& state)
{
    const int N = static_cast<int>(state.range(0));
    double* ri = fftw_alloc_real(N);
    double* ii = fftw_alloc_real(N);
    double* ro = fftw_alloc_real(N);
    double* io = fftw_alloc_real(N);
    fftw_iodim dim{N, 1, 1};
    fftw_plan plan = fftw_plan_guru_split_dft(1, &dim, 0, nullptr, ri, ii, ro, io, FFTW_MEASURE);
    const TVecteur x = signalDeTest(N);
    for (int k = 0; k < N; ++k) {
        ri[k] = x[k];
        ii[k] = x[N - 1 - k];
    }

    fftw_execute_split_dft(plan, ri, ii, ro, io);
    typeFenetreFFT = 0;
    PrepareTablesFFT(N);
    TVecteur reel(N), imag(N), partieImaginaire(N);
    for (int k = 0; k < N; ++k)
        partieImaginaire[k] = x[N - 1 - k];
    PlaceBitsInverses(x, reel, N);
    PlaceBitsInverses(partieImaginaire, imag, N);
    TransformeeFFT(N, reel, imag, true);
    if (!SpectresEgaux(reel, imag, ro, io, N, N))
        state.SkipWithError("the two transforms disagree");

    for (auto _ : state) {
        fftw_execute_split_dft(plan, ri, ii, ro, io);
        benchmark::DoNotOptimize(ro);
        benchmark::DoNotOptimize(io);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * N);
    fftw_destroy_plan(plan);
    fftw_free(ri);
    fftw_free(ii);
    fftw_free(ro);
    fftw_free(io);
}
BENCHMARK(BM_FFTW)->Arg(1 << 16)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// FFTW's real-to-complex plan, on the real signal BM_TransformeeFFT transforms: N/2+1 outputs.
void BM_FFTW_R2C(benchmark::State& state)
{
    const int N = static_cast<int>(state.range(0));
    double* entree = fftw_alloc_real(N);
    fftw_complex* sortie = fftw_alloc_complex(N / 2 + 1);
    fftw_plan plan = fftw_plan_dft_r2c_1d(N, entree, sortie, FFTW_MEASURE);
    TVecteur x = signalDeTest(N);
    std::copy(x.begin(), x.end(), entree);

    fftw_execute(plan);
    TVecteur reel(N), imag(N);
    transformeeTavinexo(N, x, reel, imag);
    std::vector<double> re(N / 2 + 1), im(N / 2 + 1);
    for (int k = 0; k <= N / 2; ++k) {
        re[k] = sortie[k][0];
        im[k] = sortie[k][1];
    }
    if (!SpectresEgaux(reel, imag, re.data(), im.data(), N / 2 + 1, N))
        state.SkipWithError("the two transforms disagree");

    for (auto _ : state) {
        fftw_execute(plan);
        benchmark::DoNotOptimize(sortie);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * N);
    fftw_destroy_plan(plan);
    fftw_free(entree);
    fftw_free(sortie);
}
BENCHMARK(BM_FFTW_R2C)->Apply(LongueursReelles)->Unit(benchmark::kMillisecond);
#endif

} // namespace

int main(int argc, char** argv)
{
    // Ours and FFTW's runs alternate, repeated.
    return ratios::ExecuteAlterne(
        argc, argv, 9,
        {{"BM_TransformeeFFT/65536", "BM_FFTW_R2C/65536", "real signal, goal: at most 1.5"},
         {"BM_TransformeeFFT/1048576", "BM_FFTW_R2C/1048576", "real signal, goal: at most 1.5"},
         {"BM_TransformeeFFT/1000000", "BM_FFTW_R2C/1000000", "real signal, 2^6·5^6, goal: at most 1.5"},
         {"BM_TransformeeFFT/999999", "BM_FFTW_R2C/999999", "real signal, 3³·7·11·13·37, goal: at most 1.5"},
         {"BM_TransformeeFFT/999983", "BM_FFTW_R2C/999983", "real signal, prime, goal: at most 1.5"},
         {"BM_TransformeeFFTComplexe/65536", "BM_FFTW/65536", "complex signal, goal: at most 1.5"},
         {"BM_TransformeeFFTComplexe/1048576", "BM_FFTW/1048576", "complex signal, goal: at most 1.5"}});
}
