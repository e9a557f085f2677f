// Opening a video: the input is a video file probed through FFmpeg's libraries as the video
// window opens one. Nothing is raised; a refused file always leaves its reason; a file taken has a
// size, a frame rate and a duration that are positive numbers, and the frame track bar it gives
// ends within the frames the duration holds.
#include "acquisition/Videoffmpeg_images.h"
#include "fuzz_outils.h"

#include <cmath>

extern "C" {
#include <libavutil/log.h>
}

namespace {

constexpr std::size_t tailleMax = 1 << 16;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The libraries' own words on what they cannot read are not the program's.
    av_log_set_level(AV_LOG_QUIET);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > tailleMax)
        return 0;
    const QString chemin = fuzz::Fichier(data, size, QStringLiteral("video.mp4"));
    TsondeVideo sonde;
    QString erreur;
    bool lu = false;
    fuzz::Appelle("SondeVideo", [&] { lu = SondeVideo(chemin, sonde, erreur); });
    if (!lu) {
        fuzz::Exige(!erreur.trimmed().isEmpty(), "SondeVideo", QStringLiteral("a refusal without a reason"));
        return 0;
    }
    fuzz::Exige(sonde.largeur > 0 && sonde.hauteur > 0, "SondeVideo",
                QStringLiteral("a video without a size"));
    fuzz::Exige(std::isfinite(sonde.imagesParSeconde) && sonde.imagesParSeconde > 0, "SondeVideo",
                QStringLiteral("a frame rate that is no positive number"));
    fuzz::Exige(std::isfinite(sonde.duree) && sonde.duree > 0, "SondeVideo",
                QStringLiteral("a duration that is no positive number"));
    const double dureeImage = 1 / sonde.imagesParSeconde;
    const int derniere = DerniereImageVideo(sonde.duree, dureeImage);
    fuzz::Exige(derniere >= 0 && derniere <= sonde.duree / dureeImage, "DerniereImageVideo",
                QStringLiteral("a last frame beyond the duration"));
    return 0;
}
