// Speed of a full read of a 4096 x 4096 FITS image into doubles: BITPIX 16 with BZERO 32768, and
// BITPIX -32; beside an independent general-purpose FITS library reading the same files in the
// same run. Ours should be at least as fast for BITPIX 16 and 1.2 times as fast for BITPIX -32.
#include "fits/LumevantGraphics.h"
#include "ratios.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#ifdef TAV_AVEC_CFITSIO
#include <fitsio.h>
#endif

using namespace Lumevant;

namespace {

constexpr int cCote = 4096;

// The two test files, written once per run in the temporary folder and removed at the end.
class TFichiers {
public:
    TFichiers()
    {
        Ecrit(FEntiers, bi16c, 32768.0);
        Ecrit(FReels, bi32f, 0.0);
    }
    ~TFichiers()
    {
        QFile::remove(FEntiers);
        QFile::remove(FReels);
    }
    const QString& Fichier(int BitPix) const { return BitPix == 16 ? FEntiers : FReels; }

private:
    static void Ecrit(const QString& Chemin, TBitPix BitPix, double BZero)
    {
        THduCore core;
        core.Simple = true;
        core.BitPix = BitPix;
        core.NAxis = 2;
        core.NAxisn = {cCote, cCote};
        core.BZero = BZero;
        const auto fits = TFitsFileBitmap::CreateMade(Chemin, core);
        fits->ChangeDataRep(rep64f);
        TRepArray data;
        const TRgn ligne{0, 0, cCote, 1};
        fits->DataPrepare(data, ligne);
        auto& colonnes = std::get<rep64f>(data);
        for (int y = 0; y < cCote; ++y) {
            for (int x = 0; x < cCote; ++x) {
                colonnes[std::size_t(x)][0] = double((x * 7 + y * 13) % 65536);
            }
            fits->DataWrite(data, TRgn{0, y, cCote, 1});
        }
    }

    QString FEntiers = QDir::temp().filePath(QStringLiteral("tav_bench_16.fits"));
    QString FReels = QDir::temp().filePath(QStringLiteral("tav_bench_m32.fits"));
};

const TFichiers& Fichiers()
{
    static const TFichiers fichiers;
    return fichiers;
}

void BM_LectureImage(benchmark::State& state)
{
    const QString chemin = Fichiers().Fichier(int(state.range(0)));
    const TRgn tout{0, 0, cCote, cCote};
    // The caller's array is made once, as the reference's is.
    TRepArray data;
    AllocateRepArray(tout, rep64f, data);
    for (auto _ : state) {
        const auto fits = TFitsFileBitmap::CreateJoin(chemin, 64);
        fits->ChangeDataRep(rep64f);
        fits->DataRead(data, tout);
        benchmark::DoNotOptimize(std::get<rep64f>(data)[cCote - 1].data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(cCote) * cCote);
}
BENCHMARK(BM_LectureImage)->ArgName("bitpix")->Arg(16)->Arg(-32)->Unit(benchmark::kMillisecond);

#ifdef TAV_AVEC_CFITSIO
void BM_LectureImageReference(benchmark::State& state)
{
    const std::string chemin = Fichiers().Fichier(int(state.range(0))).toStdString();
    std::vector<double> data(std::size_t(cCote) * cCote);
    for (auto _ : state) {
        fitsfile* f = nullptr;
        int status = 0;
        int anynul = 0;
        fits_open_file(&f, chemin.c_str(), READONLY, &status);
        fits_read_img(f, TDOUBLE, 1, LONGLONG(data.size()), nullptr, data.data(), &anynul, &status);
        fits_close_file(f, &status);
        if (status != 0) {
            state.SkipWithError("the reference reader failed");
            break;
        }
        benchmark::DoNotOptimize(data.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(cCote) * cCote);
}
BENCHMARK(BM_LectureImageReference)->ArgName("bitpix")->Arg(16)->Arg(-32)->Unit(benchmark::kMillisecond);
#endif

} // namespace

int main(int argc, char** argv)
{
    return ratios::Execute(
        argc, argv,
        {{"BM_LectureImageReference/bitpix:16", "BM_LectureImage/bitpix:16", "goal: at least 1"},
         {"BM_LectureImageReference/bitpix:-32", "BM_LectureImage/bitpix:-32", "goal: at least 1.2"}});
}
