// Compressed sound: the input is a file of a kind the sound window converts (".mp3"; the decoder
// goes by the content), decoded into the working WAV file that the window's reader then reads.
// The conversion raises nothing, whatever the frames' channels and rates do from one frame to the
// next; it leaves no WAV file when it fails, and one the reader takes when it succeeds.
#include "acquisition/WavMain_conversion.h"
#include "fuzz_document.h"
#include "fuzz_outils.h"
#include "util/fft.h"

#include <QFile>

namespace {

constexpr std::size_t tailleMax = 1 << 15;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::InitialiseDocument();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > tailleMax)
        return 0;
    const QString source = fuzz::Fichier(data, size, QStringLiteral("son.mp3"));
    static const QString wav = fuzz::Fichier(nullptr, 0, QStringLiteral("son.wav"));
    QFile::remove(wav);
    bool converti = false;
    fuzz::Appelle("ConvertitEnWav", [&] { converti = ConvertitEnWav(source, wav, {}); });
    fuzz::Exige(converti || !QFile::exists(wav), "ConvertitEnWav",
                QStringLiteral("a failure left a WAV file"));
    if (converti) {
        TvecteurSon son;
        bool lu = false;
        fuzz::Appelle("TvecteurSon::lit", [&] {
            son.lit(wav);
            lu = true;
        });
        fuzz::Exige(lu && son.FNbrePoints >= 0, "TvecteurSon::lit",
                    QStringLiteral("the converted file is refused"));
    }
    return 0;
}
