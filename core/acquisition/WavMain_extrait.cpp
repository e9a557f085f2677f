/*
 * Chooses how a sound excerpt is thinned and zoomed, builds the texts shown with it, and loads and
 * stores the recording settings. ChoisitPasTav's result feeds TexteFreqTav, which reads only the
 * rate and its standard flag. The zoom functions change the bounds in place and return false with
 * them untouched when they refuse.
 */
#include "acquisition/WavMain_extrait.h"

#include "util/fft.h"
#include "util/inifile.h"
#include "util/maths_vecteur.h"
#include "util/tavutil_nombres.h"

#include <algorithm>
#include <cmath>

namespace {

const QString sectionWav = QStringLiteral("WAV");

bool Parmi(std::uint32_t f, std::initializer_list<std::uint32_t> liste)
{
    return std::find(liste.begin(), liste.end(), f) != liste.end();
}

} // namespace

TpasTransfert ChoisitPasTav(int debut, int fin, std::uint32_t FreqEch)
{
    TpasTransfert pas;
    // Keeps (fin - debut) / pasTav + 1 within nbreMaxLignesSon: a span of 1048575 keeps step 1 and
    // fills 1048576 rows, a span of 1048576 already needs step 2.
    pas.pasTav = std::max(fin - debut, 0) / nbreMaxLignesSon + 1;
    std::uint32_t r = FreqEch / std::uint32_t(pas.pasTav);
    if (Parmi(FreqEch, {44100, 22050, 11025})) {
        pas.standard = Parmi(r, {44100, 22050, 11025});
        // Raises the step until the rate is a usual one: at 44100 Hz a span of 3000000 gives step
        // 3 and 14700 Hz, which becomes step 4 and 11025 Hz. A rate already below 11025 stays as
        // it is, since a smaller step would exceed the row limit.
        if (!pas.standard && r > 11025) {
            r = 11025;
            pas.pasTav = int(FreqEch / 11025);
            pas.standard = true;
        }
    } else if (Parmi(FreqEch, {8000, 12000, 16000, 24000, 32000, 48000})) {
        pas.standard = FreqEch == 48000 || Parmi(r, {8000, 12000, 16000, 24000, 32000});
        if (!pas.standard && r > 8000) {
            r = 8000;
            pas.pasTav = int(FreqEch / 8000);
            pas.standard = true;
        }
    }
    pas.frequence = int(r);
    return pas;
}

QString TexteFreqTav(const TpasTransfert& pas)
{
    QString texte = QStringLiteral("Transfer rate: %1 Hz").arg(pas.frequence);
    if (!pas.standard)
        texte += QStringLiteral(" (not standard)");
    return texte;
}

int FrequenceTransfert(std::uint32_t FreqEch, int pasTav)
{
    // Rounds where ChoisitPasTav truncates: 32000 Hz at step 3 gives 10667 here and 10666 there.
    return int(std::nearbyint(double(FreqEch) / std::max(pasTav, 1)));
}

bool ElargitExtrait(int& debut, int& fin, int N)
{
    if (debut <= 0 || fin >= N - 1)
        return false;
    const int c = (debut + fin) / 2;
    // h is laid on each side of the middle, then each bound is clipped separately, so near an end
    // of the sound the excerpt is no longer centred on c.
    const int h = PuissanceDeuxSup(fin - debut);
    debut = std::max(0, c - h);
    fin = std::min(N - 1, c + h);
    return true;
}

bool RetrecitExtrait(int& debut, int& fin)
{
    const int w = fin - debut;
    if (w <= 512)
        return false;
    const int c = (debut + fin) / 2;
    // A quarter on each side leaves half the power: a width of 1000 gives 512, h = 128 and a new
    // width of 256.
    const int h = PuissanceDeuxInf(w) / 4;
    debut = c - h;
    fin = c + h;
    return true;
}

QString TexteSecondes(double secondes, int decimales)
{
    QString valeur = ReelFixeVersTextePoint(secondes, 5, decimales);
    valeur.replace(QLatin1Char('.'), separateurDecimal());
    return valeur + QStringLiteral(" s");
}

QString TexteDuree(double secondes)
{
    return QStringLiteral("Duration: ") + TexteSecondes(secondes, 2);
}

QString TexteSonIncomplet(const TvecteurSon& son)
{
    if (!son.fichierCoupe)
        return {};
    return QStringLiteral("The file is incomplete: %1 samples were declared, %2 were read.")
        .arg(son.nbreEchantillonsDeclares)
        .arg(son.nbreEchantillonsLus);
}

int PasTrace(int N, int largeur)
{
    return PuissanceDeuxSup(largeur > 0 ? N / largeur : N);
}

void TparametresSon::LitReglages(const TfichierIni& ini)
{
    const int freq = ini.ReadInteger(sectionWav, QStringLiteral("freq"), 11025);
    // A rate or a size that no recording can take falls back to its default.
    FreqEch = freq > 0 ? std::uint32_t(freq) : 11025;
    filterIndex = ini.ReadInteger(sectionWav, QStringLiteral("filterIndex"), 0);
    // Clamped before the cast, because 70000 would otherwise wrap to 4464 in 16 bits.
    indexAudio = std::uint16_t(std::clamp(ini.ReadInteger(sectionWav, QStringLiteral("IndexAudio"), 0), 0, 0xFFFF));
    const int bits = ini.ReadInteger(sectionWav, QStringLiteral("bits"), 16);
    NBits = bits == 8 ? 8 : 16;
    IndexMode = std::uint8_t(std::clamp(ini.ReadInteger(sectionWav, QStringLiteral("Mode"), 0), 0, 255));
}

void TparametresSon::EcritReglages(TfichierIni& ini) const
{
    ini.WriteInteger(sectionWav, QStringLiteral("bits"), NBits);
    ini.WriteInteger(sectionWav, QStringLiteral("freq"), int(FreqEch));
    ini.WriteInteger(sectionWav, QStringLiteral("Mode"), IndexMode);
    ini.WriteInteger(sectionWav, QStringLiteral("filterIndex"), filterIndex);
    ini.WriteInteger(sectionWav, QStringLiteral("IndexAudio"), indexAudio);
}
