// Sound files: the input is read as a WAV file. A file that cannot be read raises EWavError and
// leaves no samples; one that can gives as many samples as it says, within -1..1 when they are
// integers, and writes back to a file that reads again.
#include "fuzz_outils.h"
#include "util/fft.h"

#include <cmath>

namespace {

constexpr std::size_t tailleMax = 1 << 16;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > tailleMax)
        return 0;
    const bool periodique = fftPeriodique;
    const QString chemin = fuzz::Fichier(data, size, QStringLiteral("entree.wav"));
    TvecteurSon son;
    const bool lu = fuzz::Appelle<EWavError>("TvecteurSon::lit", [&] { son.lit(chemin); });
    fftPeriodique = periodique;
    if (!lu) {
        fuzz::Exige(son.FNbrePoints == 0 && son.valeur.empty() && son.valeurBis.empty(), "TvecteurSon::lit",
                    QStringLiteral("samples left after an error"));
        return 0;
    }
    const auto n = static_cast<std::size_t>(son.FNbrePoints);
    fuzz::Exige(son.valeur.size() == n && (son.stereo ? son.valeurBis.size() == n : son.valeurBis.empty()),
                "TvecteurSon::lit",
                QStringLiteral("%1 samples announced, %2 and %3 read")
                    .arg(n)
                    .arg(son.valeur.size())
                    .arg(son.valeurBis.size()));
    fuzz::Exige(n <= std::size_t(nbreMaxEchantillonsSon), "TvecteurSon::lit",
                QStringLiteral("too many samples"));
    // 8, 16 and 24-bit samples are integers; 32-bit ones may be floats of any value.
    if (son.formatWave != f32)
        for (const TarraySon* voie : {&son.valeur, &son.valeurBis})
            for (float v : *voie)
                fuzz::Exige(v >= -1 && v <= 1, "TvecteurSon::lit",
                            QStringLiteral("an integer sample at %1").arg(v));

    const QString copie = fuzz::Fichier(nullptr, 0, QStringLiteral("copie.wav"));
    fuzz::Exige(son.ecrit(copie), "TvecteurSon::ecrit", QStringLiteral("cannot write the copy"));
    TvecteurSon relu;
    fuzz::Appelle("TvecteurSon::lit of a written copy", [&] { relu.lit(copie); });
    fuzz::Exige(relu.FNbrePoints == son.FNbrePoints && relu.freqAudio == son.freqAudio, "TvecteurSon::ecrit",
                QStringLiteral("the copy reads back %1 samples at %2 Hz, not %3 at %4 Hz")
                    .arg(relu.FNbrePoints)
                    .arg(relu.freqAudio)
                    .arg(son.FNbrePoints)
                    .arg(son.freqAudio));
    fftPeriodique = periodique;
    return 0;
}
