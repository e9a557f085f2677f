#include "util/erreurs.h"
#include "util/fft.h"
#include "util/tavutil_messages.h"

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

quint16 litMot16(const char* p)
{
    const auto* o = reinterpret_cast<const unsigned char*>(p);
    return quint16(o[0] | o[1] << 8);
}

// Where the content of a chunk starts in the file, and the size it declares.
struct Chunk {
    qint64 position = -1;
    quint32 taille = 0;
};

// How the samples sit in their words (the container of each channel in a frame, 1 to 4 bytes):
// `bits` valid bits, at the high end (left-justified, the unused low bits zero) or at the low end
// (right-justified, the unused high bits zero or the sign carried up). Samples of one-byte words
// are unsigned, the others signed.
struct Tmots {
    int octets = 2;
    int bits = 16;
    bool gauche = true;

    quint32 mot(const unsigned char* p) const
    {
        quint32 w = 0;
        for (int k = 0; k < octets; ++k)
            w |= quint32(p[k]) << (8 * k);
        return w;
    }
    int libres() const { return 8 * octets - bits; }
    // The sample as a signed integer of `bits` bits.
    qint32 entier(const unsigned char* p) const
    {
        const quint32 w = mot(p);
        const quint32 u = gauche ? w >> libres() : w & masque();
        if (octets == 1)
            return qint32(u) - (qint32(1) << (bits - 1));
        return EtendSigne(u);
    }
    // The low `bits` bits of u as a signed integer.
    qint32 EtendSigne(quint32 u) const
    {
        const quint32 signe = quint32(1) << (bits - 1);
        return qint32(((u & masque()) ^ signe) - signe);
    }
    quint32 masque() const { return bits == 32 ? 0xFFFFFFFFu : (quint32(1) << bits) - 1; }
};

// Which end of their words the samples sit in, found from the words themselves: the low bits are
// zero in every word for left-justified samples; the high bits are zero, or the sign of the
// sample carried up, for right-justified ones. A file where both hold and some sample is not zero
// could be read either way: it is refused rather than read wrong. Where neither holds, the format
// chunk decides: the extensible form defines its valid bits as the high ones (the low ones may then
// hold anything); any other form, whose words should keep their unused bytes empty, is refused.
bool CadrageAGauche(const unsigned char* p, qint64 taille, const Tmots& m, bool gaucheParDefinition,
                    const QString& NomFichier)
{
    const int libres = m.libres();
    const quint32 bas = (quint32(1) << libres) - 1;
    const quint32 haut = ~m.masque() & (m.octets == 4 ? 0xFFFFFFFFu : (quint32(1) << (8 * m.octets)) - 1);
    const quint32 signe = quint32(1) << (m.bits - 1);
    bool gauche = true, droiteZero = true, droiteSigne = m.octets > 1, nonNul = false;
    const qint64 mots = taille / m.octets;
    for (qint64 k = 0; k < mots && (gauche || droiteZero || droiteSigne); ++k, p += m.octets) {
        const quint32 w = m.mot(p);
        gauche = gauche && (w & bas) == 0;
        droiteZero = droiteZero && (w & haut) == 0;
        droiteSigne = droiteSigne && (w & haut) == ((w & signe) ? haut : 0);
        nonNul = nonNul || w != 0;
    }
    const bool droite = droiteZero || droiteSigne;
    if (!nonNul || (gauche && !droite))
        return true;
    if (droite && !gauche)
        return false;
    const QString nom = QFileInfo(NomFichier).fileName();
    if (gauche)
        throw EWavError(
            QStringLiteral("%1: the %2-bit samples could sit at either end of their %3-byte words, "
                           "which would give values %4 times apart; the file is not read. Save the "
                           "sound again as plain PCM with a sound editor.")
                .arg(nom)
                .arg(m.bits)
                .arg(m.octets)
                .arg(qulonglong(1) << libres));
    if (gaucheParDefinition)
        return true;
    throw EWavError(QStringLiteral("%1: no byte of the %2-byte words is left unused, so they do not hold "
                                   "%3-bit samples as the header says; the file is not read. Save the sound "
                                   "again as plain PCM with a sound editor.")
                        .arg(nom)
                        .arg(m.octets)
                        .arg(m.bits));
}

// Walks the chunks from offset 12 by their sizes (a pad byte follows an odd size) up to the end
// of the RIFF or of the file, and takes the first "fmt " and "data" chunks. Searching the bytes
// for the tags would find them inside a comment chunk. True when the walk stops because the file
// ends inside a chunk header or inside a chunk: a file cut short.
bool parcourtChunks(QFile& fichier, quint32 tailleRiff, Chunk& format, Chunk& donnees)
{
    const qint64 fin = std::min(fichier.size(), qint64(tailleRiff) + 8);
    qint64 position = 12;
    while (format.position < 0 || donnees.position < 0) {
        if (position + 8 > fin)
            return position < fin || position > fichier.size();
        if (!fichier.seek(position))
            return false;
        const QByteArray entete = fichier.read(8);
        if (entete.size() < 8)
            return true;
        const quint32 taille = litMot32(entete.constData() + 4);
        const qint64 contenu = position + 8;
        if (entete.startsWith("fmt ") && format.position < 0)
            format = {contenu, taille};
        else if (entete.startsWith("data") && donnees.position < 0)
            donnees = {contenu, taille};
        position = contenu + qint64(taille) + (taille & 1);
    }
    return false;
}

// The subformat of the extensible header: the format code followed by the fixed tail of the
// audio subformat identifiers.
bool subformatAudio(const char* guid)
{
    static const char queue[] = "\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71";
    return std::memcmp(guid + 2, queue, 14) == 0;
}

} // namespace

void TvecteurSon::lit(const QString& NomFichier)
{
    FNbrePoints = 0;
    valeur.clear();
    valeurBis.clear();
    fichierTronque = false;
    fichierCoupe = false;
    nbreEchantillonsDeclares = 0;
    nbreEchantillonsLus = 0;
    signeInverseSuspect = false;
    if (!QFileInfo::exists(NomFichier))
        throw EWavError(texteFichierAbsent);
    QFile fichier(NomFichier);
    if (!fichier.open(QIODevice::ReadOnly))
        throw EWavError(QStringLiteral("Problem opening the .wav file"));

    const QByteArray riff = fichier.read(12);
    if (riff.size() < 12)
        throw EWavError(texteLecture);
    // The big-endian form stores every size and sample the other way round.
    if (riff.startsWith("RIFX"))
        throw EWavError(QStringLiteral("Big-endian .wav file (RIFX): not supported"));
    Chunk chunkFormat, chunkDonnees;
    const bool coupe = parcourtChunks(fichier, litMot32(riff.constData() + 4), chunkFormat, chunkDonnees);
    if (chunkFormat.position < 0 && coupe)
        throw EWavError(QStringLiteral("The .wav file is cut short before its format chunk"));

    // The 16-byte format, its 18-byte form with an empty extension, and the 40-byte extensible
    // form whose subformat stands for the format.
    if (chunkFormat.position < 0 ||
        (chunkFormat.taille != 16 && chunkFormat.taille != 18 && chunkFormat.taille != 40))
        throw EWavError(texteFormatPCM);
    if (!fichier.seek(chunkFormat.position))
        throw EWavError(texteLecture);
    const QByteArray entete = fichier.read(chunkFormat.taille);
    if (entete.size() < qsizetype(chunkFormat.taille))
        throw EWavError(texteLecture);
    const auto octet = [&](int i) { return static_cast<unsigned char>(entete[i]); };
    quint16 codeFormat = litMot16(entete.constData());
    const bool extensible = codeFormat == 0xFFFE;
    if (extensible) {
        if (chunkFormat.taille != 40 || !subformatAudio(entete.constData() + 24))
            throw EWavError(texteFormatPCM);
        codeFormat = litMot16(entete.constData() + 24);
    }
    if (codeFormat != 1 && codeFormat != 3)
        throw EWavError(texteFormatPCM);
    const bool flottant = codeFormat == 3;
    freqAudio = litMot32(entete.constData() + 4);
    const int bitsEchantillon = octet(14);
    if (bitsEchantillon != 8 && bitsEchantillon != 16 && bitsEchantillon != 24 && bitsEchantillon != 32)
        throw EWavError(texteFormatPCM + QStringLiteral(" 8/16/24/32 bits"));
    // The extensible form tells how many bits of each sample hold the sound (0: all of them).
    int bitsValides = bitsEchantillon;
    if (extensible && litMot16(entete.constData() + 18) != 0)
        bitsValides = litMot16(entete.constData() + 18);
    const QString nomCourt = QFileInfo(NomFichier).fileName();
    if (bitsValides > bitsEchantillon)
        throw EWavError(
            QStringLiteral("%1: the header gives %2 valid bits to samples of %3 bits; the file is "
                           "not read.")
                .arg(nomCourt)
                .arg(bitsValides)
                .arg(bitsEchantillon));
    if (flottant && (bitsValides != 32 || bitsEchantillon != 32))
        throw EWavError(QStringLiteral("%1: floating-point samples of %2 valid bits in %3 bits; only 32-bit "
                                       "floating-point samples are read.")
                            .arg(nomCourt)
                            .arg(bitsValides)
                            .arg(bitsEchantillon));
    static constexpr TformatWave formats[] = {f8, f16, f24, f32};
    formatWave = formats[(bitsValides + 7) / 8 - 1];
    // Of more channels than two, the first two are read: left and right.
    const int voiesFichier = litMot16(entete.constData() + 2);
    if (voiesFichier == 0)
        throw EWavError(QStringLiteral("The .wav file declares no channel"));
    stereo = voiesFichier >= 2;

    if (chunkDonnees.position < 0 || !fichier.seek(chunkDonnees.position))
        throw EWavError(texteLecture);
    const int octetsParEchantillon = bitsEchantillon / 8;
    // A frame holds every channel's sample in a word as wide as the block align gives it
    // (24-bit samples in 4-byte words), the sample at the end of it that the words show.
    const int blocDeclare = litMot16(entete.constData() + 12);
    const qint64 tailleTrame = blocDeclare == 0 ? qint64(octetsParEchantillon) * voiesFichier : blocDeclare;
    const qint64 conteneur = tailleTrame / voiesFichier;
    if (tailleTrame % voiesFichier != 0 || conteneur < octetsParEchantillon || conteneur > 4 ||
        (bitsEchantillon == 8 && conteneur != 1))
        throw EWavError(QStringLiteral("Block align %1 does not match %2 channel(s) of %3 bits")
                            .arg(blocDeclare)
                            .arg(voiesFichier)
                            .arg(bitsEchantillon));
    Tmots mots{int(conteneur), bitsValides, true};
    const qint64 tailleMax = qint64(nbreMaxEchantillonsSon) * tailleTrame;
    // Only the bytes the file holds are asked for: a header may declare far more.
    const qint64 declares = chunkDonnees.taille;
    const qint64 presents = std::clamp<qint64>(fichier.size() - chunkDonnees.position, 0, declares);
    fichierCoupe = presents < declares;
    fichierTronque = presents > tailleMax;
    nbreEchantillonsDeclares = declares / tailleTrame;

    // A recording cut short keeps the whole frames that reached the disk.
    const QByteArray brut = fichier.read(std::min(presents, tailleMax));
    fichier.close();
    const int n = static_cast<int>(brut.size() / tailleTrame);
    nbreEchantillonsLus = n;
    const auto* trame = reinterpret_cast<const unsigned char*>(brut.constData());
    if (mots.libres() > 0)
        mots.gauche = CadrageAGauche(trame, n * tailleTrame, mots, extensible, NomFichier);

    // Some fast recorders store the samples from the 1500th on with their sign bit flipped. Their
    // files show it as a jump of about the whole scale right there, which flipping the bit back
    // undoes, and as no other jump of that size: a sound that really jumps (a square wave whose
    // transitions fall every 1500 samples) jumps elsewhere too. The samples are kept as written
    // either way; a suspect file is only told, for the user to choose.
    if (!stereo && bitsValides == 16 && !flottant && freqAudio > 96000 && n > 1500 &&
        !NomFichier.endsWith(QStringLiteral("-cor.wav"), Qt::CaseInsensitive)) {
        const quint32 bitSigne = quint32(1) << (bitsValides - 1);
        const auto echantillonBrut = [&](int i) { return mots.entier(trame + tailleTrame * i); };
        const qint32 avant = echantillonBrut(1499);
        const qint32 apres = echantillonBrut(1500);
        const qint32 retabli = mots.EtendSigne(quint32(apres) ^ bitSigne);
        if (std::abs(retabli - avant) <= 8192) {
            // Every jump of three quarters of the scale or more, the one at 1500 aside.
            constexpr qint32 sautPleineEchelle = 3 * 65536 / 8;
            bool autreSaut = false;
            qint32 precedent = echantillonBrut(0);
            for (int i = 1; i < n && !autreSaut; ++i) {
                const qint32 e = echantillonBrut(i);
                autreSaut = i != 1500 && std::abs(e - precedent) >= sautPleineEchelle;
                precedent = e;
            }
            signeInverseSuspect = !autreSaut;
        }
    }

    valeur.resize(n);
    if (stereo)
        valeurBis.resize(n);
    const double pleineEchelle = double(quint32(1) << (bitsValides - 1));
    auto echantillon = [&](const unsigned char* p) -> float {
        if (flottant) {
            float v;
            std::memcpy(&v, p, 4);
            return v;
        }
        return float(mots.entier(p) / pleineEchelle);
    };
    for (int i = 0; i < n; ++i) {
        valeur[i] = echantillon(trame);
        if (stereo)
            valeurBis[i] = echantillon(trame + conteneur);
        trame += tailleTrame;
    }
    FNbrePoints = n;
}

void TvecteurSon::RetablitSigne()
{
    // The top bit of a 16-bit sample weighs the whole scale: flipping it moves the value by 1,
    // down from the upper half and up from the lower one, exactly in single precision.
    const int n = std::min(FNbrePoints, static_cast<int>(valeur.size()));
    for (int i = 1500; i < n; ++i)
        valeur[i] = valeur[i] >= 0 ? valeur[i] - 1 : valeur[i] + 1;
    signeInverseSuspect = false;
}

bool TvecteurSon::ecrit(const QString& NomFichier) const
{
    return ecrit(NomFichier, false, f16);
}

bool TvecteurSon::ecrit(const QString& NomFichier, bool deuxVoies, TformatWave format) const
{
    qint64 nbre = std::clamp<qint64>(FNbrePoints, 0, qint64(valeur.size()));
    if (deuxVoies)
        nbre = std::min(nbre, qint64(valeurBis.size()));
    const quint32 n = quint32(nbre);
    const quint16 voies = deuxVoies ? 2 : 1;
    const quint16 octets = format == f8 ? 1 : 2;
    const quint16 bloc = voies * octets;
    const quint32 tailleDonnees = n * bloc;
    QByteArray b;
    b.reserve(44 + qsizetype(tailleDonnees));
    b.append("RIFF");
    ecritMot32(b, tailleDonnees + 36);
    b.append("WAVEfmt ");
    ecritMot32(b, 16);
    ecritMot16(b, 1);
    ecritMot16(b, voies);
    ecritMot32(b, freqAudio);
    ecritMot32(b, freqAudio * bloc);
    ecritMot16(b, bloc);
    ecritMot16(b, 8 * octets);
    b.append("data");
    ecritMot32(b, tailleDonnees);
    auto ecritEchantillon = [&](float x) {
        if (octets == 1) {
            const double v = std::nearbyint(double(x) * 128.0) + 128.0;
            b.append(char(std::isnan(v) ? 128 : int(std::clamp(v, 0.0, 255.0))));
            return;
        }
        // Full scale +1 would wrap to -32768: it is held at the largest sample instead.
        const double v = std::nearbyint(double(x) * 32768.0);
        const qint16 s = std::isnan(v) ? 0 : qint16(std::clamp(v, -32768.0, 32767.0));
        ecritMot16(b, quint16(s));
    };
    for (quint32 i = 0; i < n; ++i) {
        ecritEchantillon(valeur[i]);
        if (deuxVoies)
            ecritEchantillon(valeurBis[i]);
    }
    QFile fichier(NomFichier);
    if (!fichier.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool complet = fichier.write(b) == b.size();
    fichier.close();
    return complet && fichier.error() == QFileDevice::NoError;
}
