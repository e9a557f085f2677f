// Converting a 1024 x 1024 FITS data array: the cost per sample must stay that of one load, one
// conversion and one store, whatever the key.
#include "fits/LumevantDataRead.h"
#include "fits/LumevantDataWrite.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Lumevant;

constexpr std::uint16_t cCote = 1024;

// Not to be copied or moved: the Allocate callback captures this and Handle.Stream points at Flux,
// so a copy would go on using the first object's members.
struct TBanc {
    TMemoryStream Flux;
    TA08u1 Tampon;
    TDataHandle Handle;
    TRepArray Data;

    // The stream is sized for exactly one full image. Its equal bytes read the same in either byte
    // order and give ordinary numbers: 0x3F3F is 16191, and four such bytes as a float are about
    // 0.747.
    TBanc(TBitPix BitPix, TRep Rep, double BScale, double BZero)
        : Flux(std::vector<std::uint8_t>(std::size_t(cCote) * cCote * BitPixSize(BitPix), 0x3F))
    {
        Handle.ReqRgn = {0, 0, cCote, cCote};
        // The buffer only grows, so after the first pass a repeated request of the same size costs
        // no allocation in the timed loop.
        Handle.Buffer.Allocate = [this](TA08u1*& b, std::int32_t n) {
            if (std::int64_t(Tampon.size()) < n) {
                Tampon.resize(std::size_t(n));
            }
            b = &Tampon;
        };
        // Release drops the pointer but keeps the memory in Tampon for the next pass.
        Handle.Buffer.Release = [](TA08u1*& b) { b = nullptr; };
        Handle.Stream = &Flux;
        Handle.BitPix = BitPix;
        Handle.NAxis1 = cCote;
        Handle.NAxis2 = cCote;
        Handle.BScale = BScale;
        Handle.BZero = BZero;
        AllocateRepArray(Handle.ReqRgn, Rep, Data);
    }
};

void Lecture(benchmark::State& etat, TBitPix BitPix, TRep Rep, double BScale, double BZero)
{
    TBanc banc(BitPix, Rep, BScale, BZero);
    TProcDataAccess proc = nullptr;
    // Chosen once, outside the loop, so the timing covers the conversion and not the selection.
    SelectProcRead(BitPix, BScale, BZero, Rep, proc);
    for (auto _ : etat) {
        proc(banc.Data, banc.Handle);
        benchmark::ClobberMemory();
    }
    etat.SetItemsProcessed(etat.iterations() * cCote * cCote);
}

void Ecriture(benchmark::State& etat, TBitPix BitPix, TRep Rep, double BScale, double BZero)
{
    TBanc banc(BitPix, Rep, BScale, BZero);
    TProcDataAccess proc = nullptr;
    SelectProcWrite(BitPix, BScale, BZero, Rep, proc);
    for (auto _ : etat) {
        proc(banc.Data, banc.Handle);
        benchmark::ClobberMemory();
    }
    etat.SetItemsProcessed(etat.iterations() * cCote * cCote);
}

} // namespace

BENCHMARK_CAPTURE(Lecture, bi16c_rep16c_plain, bi16c, rep16c, 1.0, 0.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Lecture, bi16c_rep64f_scaled, bi16c, rep64f, 0.5, 3.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Lecture, bi32f_rep16u_scaled, bi32f, rep16u, 0.5, 3.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Lecture, bi64f_rep64f_plain, bi64f, rep64f, 1.0, 0.0)->Unit(benchmark::kMillisecond);
// With this offset an unsigned 40000 is stored as the signed 7232.
BENCHMARK_CAPTURE(Ecriture, bi16c_rep16u_offset, bi16c, rep16u, 1.0, 32768.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ecriture, bi08u_rep64f_plain, bi08u, rep64f, 1.0, 0.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ecriture, bi32c_rep64f_scaled, bi32c, rep64f, 0.5, 3.0)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
