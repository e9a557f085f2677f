#include "util/erreurs.h"
#include "util/fft.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

const QString texteFormatPCM = QStringLiteral("Expected file format: PCM");
const QString texteLecture = QStringLiteral("Problem reading the .wav file");

quint32 litMot32(const char* p)
{
    const auto* o = reinterpret_cast<const unsigned char*>(p);
    return quint32(o[0]) | quint32(o[1]) << 8 | quint32(o[2]) << 16 | quint32(o[3]) << 24;
}

void ecritMot32(QByteArray& b, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

void ecritMot16(QByteArray& b, quint16 v)
{
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}

// Offset of the "data" tag, searched from offset 36 within the RIFF size; -1 when absent.
qint64 chercheDonnees(QFile& fichier, quint32 tailleRiff)
{
    const qint64 dernier = std::max<qint64>(36, qint64(tailleRiff) - 4);
    constexpr qint64 bloc = 65536;
    qint64 position = 36;
    while (position <= dernier) {
        if (!fichier.seek(position))
            return -1;
        const QByteArray morceau = fichier.read(std::min(bloc, dernier + 4 - position));
        if (morceau.size() < 4)
            return -1;
        const qsizetype trouve = morceau.indexOf("data");
        if (trouve >= 0)
            return position + trouve <= dernier ? position + trouve : -1;
        position += morceau.size() - 3;
    }
    return -1;
}

} // namespace

void TvecteurSon::lit(const QString& NomFichier)
{
    FNbrePoints = 0;
    valeur.clear();
    valeurBis.clear();
    fichierTronque = false;
    if (!QFileInfo::exists(NomFichier))
        throw EWavError(QStringLiteral("File not exists"));
    QFile fichier(NomFichier);
    if (!fichier.open(QIODevice::ReadOnly))
        throw EWavError(QStringLiteral("Problem opening the .wav file"));

    const QByteArray entete = fichier.read(36);
    if (entete.size() < 36)
        throw EWavError(texteLecture);
    const auto octet = [&](int i) { return static_cast<unsigned char>(entete[i]); };
    if (octet(16) != 16 || (octet(20) != 1 && octet(20) != 3))
        throw EWavError(texteFormatPCM);
    const bool flottant = octet(20) == 3;
    const quint32 tailleRiff = litMot32(entete.constData() + 4);
    freqAudio = litMot32(entete.constData() + 24);
    switch (octet(34)) {
    case 8:
        formatWave = f8;
        break;
    case 16:
        formatWave = f16;
        break;
    case 24:
        formatWave = f24;
        break;
    case 32:
        formatWave = f32;
        break;
    default:
        throw EWavError(texteFormatPCM + QStringLiteral(" 8/16/24/32 bits"));
    }
    stereo = octet(22) == 2;

    const qint64 donnees = chercheDonnees(fichier, tailleRiff);
    if (donnees < 0 || !fichier.seek(donnees + 4))
        throw EWavError(texteLecture);
    const QByteArray mot = fichier.read(4);
    if (mot.size() < 4)
        throw EWavError(texteLecture);
    qint64 tailleDonnees = litMot32(mot.constData());

    const int octetsParEchantillon = int(formatWave) + 1;
    const int voies = stereo ? 2 : 1;
    const qint64 tailleTrame = qint64(octetsParEchantillon) * voies;
    const qint64 tailleMax = qint64(nbreMaxEchantillonsSon) * tailleTrame;
    fichierTronque = tailleDonnees > tailleMax;
    if (fichierTronque)
        tailleDonnees = tailleMax;

    // A recording cut short keeps the whole frames that reached the disk; room is taken only for
    // the bytes the file holds, whatever size its header claims.
    tailleDonnees = std::min(tailleDonnees, std::max<qint64>(0, fichier.size() - fichier.pos()));
    const QByteArray brut = fichier.read(tailleDonnees);
    fichier.close();
    const int n = static_cast<int>(brut.size() / tailleTrame);

    const bool mono16Rapide = !stereo && formatWave == f16 && freqAudio > 96000;
    if (mono16Rapide)
        fftPeriodique = false;
    // Some fast recorders store the samples after the first 1500 with their sign bit flipped.
    const bool corrigeSigne = mono16Rapide && !NomFichier.contains(QStringLiteral("-cor.wav"));

    valeur.resize(n);
    if (stereo)
        valeurBis.resize(n);
    const auto* p = reinterpret_cast<const unsigned char*>(brut.constData());
    auto echantillon = [&](long long indice) -> float {
        switch (formatWave) {
        case f8:
            return (int(p[0]) - 128) / 128.0f;
        case f16: {
            quint16 u = quint16(p[0] | p[1] << 8);
            if (corrigeSigne && indice >= 1500)
                u ^= 0x8000;
            return float(qint16(u) / 32768.0);
        }
        case f24: {
            qint32 s = qint32(quint32(p[0]) << 8 | quint32(p[1]) << 16 | quint32(p[2]) << 24) >> 8;
            return float(s / 8388608.0);
        }
        case f32:
            if (flottant) {
                float v;
                std::memcpy(&v, p, 4);
                return v;
            }
            return float(qint32(litMot32(reinterpret_cast<const char*>(p))) / 2147483648.0);
        }
        return 0;
    };
    for (int i = 0; i < n; ++i) {
        valeur[i] = echantillon(i);
        p += octetsParEchantillon;
        if (stereo) {
            valeurBis[i] = echantillon(i);
            p += octetsParEchantillon;
        }
    }
    FNbrePoints = n;

    if (corrigeSigne)
        ecrit(NomFichier.left(NomFichier.size() - 4) + QStringLiteral("-cor") + NomFichier.right(4));
}

bool TvecteurSon::ecrit(const QString& NomFichier) const
{
    const quint32 n = quint32(std::clamp<qint64>(FNbrePoints, 0, qint64(valeur.size())));
    QByteArray b;
    b.reserve(44 + 2 * n);
    b.append("RIFF");
    ecritMot32(b, 2 * n + 36);
    b.append("WAVEfmt ");
    ecritMot32(b, 16);
    ecritMot16(b, 1);
    ecritMot16(b, 1);
    ecritMot32(b, freqAudio);
    ecritMot32(b, 2 * freqAudio);
    ecritMot16(b, 2);
    ecritMot16(b, 16);
    b.append("data");
    ecritMot32(b, 2 * n);
    for (quint32 i = 0; i < n; ++i) {
        // Full scale +1 would wrap to -32768: it is held at the largest sample instead.
        const double v = std::nearbyint(double(valeur[i]) * 32768.0);
        const qint16 s = std::isnan(v) ? 0 : qint16(std::clamp(v, -32768.0, 32767.0));
        ecritMot16(b, quint16(s));
    }
    QFile fichier(NomFichier);
    if (!fichier.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool complet = fichier.write(b) == b.size();
    fichier.close();
    return complet && fichier.error() == QFileDevice::NoError;
}
