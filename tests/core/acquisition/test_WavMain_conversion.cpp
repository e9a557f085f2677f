/*
 * Checks the conversion of compressed sound to a 16-bit PCM WAV file, and the writing of recorded
 * bytes as WAV. Sources are sines made by the ffmpeg program; the result is checked twice, byte by
 * byte in its 44-byte header and then through the program's own WAV reader. The conversion writes
 * chunk by chunk and calls a progress function after each one, whose answer decides whether it
 * goes on. The tests of the fixture need ffmpeg, the last two do not.
 */
#include "../support/utilisateur_factice.h"

#include "acquisition/WavMain_conversion.h"
#include "util/erreurs.h"
#include "util/fft.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Reads four little-endian bytes, as WAV headers store them, whatever the byte order of the
// machine. The bytes are taken as unsigned, since a negative char would spread its sign over the
// higher bytes. The caller must make sure that i + 3 is inside the array.
quint32 Mot32(const QByteArray& b, int i)
{
    const auto* o = reinterpret_cast<const unsigned char*>(b.constData() + i);
    return quint32(o[0]) | quint32(o[1]) << 8 | quint32(o[2]) << 16 | quint32(o[3]) << 24;
}

quint16 Mot16(const QByteArray& b, int i)
{
    const auto* o = reinterpret_cast<const unsigned char*>(b.constData() + i);
    return quint16(o[0] | o[1] << 8);
}

class Conversion : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dossier.isValid());
        if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
            GTEST_SKIP() << "the ffmpeg program makes the compressed test files; install it (scripts/setup-debian)";
    }

    // A sine of 440 Hz, 2 s at 44100 Hz, in `voies` channels, compressed by ffmpeg.
    QString Compresse(const QString& nom, int voies)
    {
        const QString chemin = dossier.filePath(nom);
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-f", "lavfi", "-i", "sine=f=440:r=44100:d=2",
                                                "-ac", QString::number(voies), chemin});
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
        // returning a QString does not allow.
        EXPECT_TRUE(ffmpeg.waitForFinished(60000));
        EXPECT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
        return chemin;
    }

    static QByteArray Contenu(const QString& chemin)
    {
        QFile f(chemin);
        // A file that cannot be opened reads as empty, so callers check the size before they read
        // header fields.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dossier;
    TutilisateurFactice utilisateur;
};

TEST_F(Conversion, Mp3StereoEnWav16Bits)
{
    const QString mp3 = Compresse(QStringLiteral("x.mp3"), 2);
    const QString wav = dossier.filePath(QStringLiteral("tavinexo.wav"));
    std::vector<int> pourcents;
    ASSERT_TRUE(ConvertitEnWav(mp3, wav, [&](int p) {
        pourcents.push_back(p);
        return true;
    }));
    const QByteArray b = Contenu(wav);
    ASSERT_GT(b.size(), 44);
    EXPECT_EQ(b.left(4), "RIFF");
    // The RIFF size leaves out the 8 bytes of "RIFF" and of the size itself; the data size further
    // down leaves out the whole 44-byte header.
    EXPECT_EQ(Mot32(b, 4), quint32(b.size() - 8));
    EXPECT_EQ(b.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(Mot32(b, 16), 16u);
    EXPECT_EQ(Mot16(b, 20), 1);
    EXPECT_EQ(Mot16(b, 22), 2);
    EXPECT_EQ(Mot32(b, 24), 44100u);
    // Bytes per second: 44100 frames × 2 channels × 2 bytes = 176400, with 4 bytes to a frame.
    EXPECT_EQ(Mot32(b, 28), 176400u);
    EXPECT_EQ(Mot16(b, 32), 4);
    EXPECT_EQ(Mot16(b, 34), 16);
    EXPECT_EQ(b.mid(36, 4), "data");
    EXPECT_EQ(Mot32(b, 40), quint32(b.size() - 44));
    // Written in chunks, each followed by a turn of the event pump and the progress.
    EXPECT_GT(pourcents.size(), 10u);
    // One turn of the pump for each progress call keeps the window alive during a long conversion.
    EXPECT_EQ(utilisateur.pompes, int(pourcents.size()));
    EXPECT_TRUE(std::is_sorted(pourcents.begin(), pourcents.end()));

    TvecteurSon son;
    son.lit(wav);
    EXPECT_TRUE(son.stereo);
    // 2 s at 44100 Hz are 88200 points per channel; the margin leaves room for the samples an
    // encoder adds at the ends.
    EXPECT_NEAR(son.FNbrePoints, 88200, 3000);
    const float crete = *std::max_element(son.valeur.begin(), son.valeur.end());
    EXPECT_GT(crete, 0.05f);
}

TEST_F(Conversion, MonoResteMonoEtSixVoiesDeviennentDeux)
{
    struct Cas {
        const char* nom;
        int voies;
        bool stereo;
    };
    const Cas cas[] = {{"mono.mp3", 1, false}, {"six.m4a", 6, true}, {"quatre.mp4", 4, true}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const QString source = Compresse(QString::fromLatin1(c.nom), c.voies);
        const QString wav = dossier.filePath(QStringLiteral("tavinexo.wav"));
        // An empty progress function is accepted: the conversion then runs to its end.
        ASSERT_TRUE(ConvertitEnWav(source, wav, {}));
        const QByteArray b = Contenu(wav);
        const int voies = c.stereo ? 2 : 1;
        EXPECT_EQ(Mot16(b, 22), voies);
        EXPECT_EQ(Mot16(b, 32), 2 * voies);
        EXPECT_EQ(Mot32(b, 28), 44100u * 2 * voies);
        // The data must end on a whole frame, otherwise a reader would take the last samples for
        // the wrong channel.
        EXPECT_EQ((b.size() - 44) % (2 * voies), 0);
        TvecteurSon son;
        son.lit(wav);
        EXPECT_EQ(son.stereo, c.stereo);
        EXPECT_NEAR(son.FNbrePoints, 88200, 3000);
        // The channels beyond two are mixed in, not dropped: the sine (1/8 of full scale, in
        // the centre channel of the six) is still there, lowered by the mix.
        EXPECT_GT(*std::max_element(son.valeur.begin(), son.valeur.end()), 0.02f);
    }
}

TEST_F(Conversion, LesTramesQuiChangentDeVoiesOuDeFrequenceSontSuivies)
{
    // 0.5 s of stereo frames at 8 kHz, then 0.5 s of mono frames at 8 or 16 kHz, one file after
    // the other as a stream cut and joined would hold them.
    const auto morceau = [&](const QString& nom, int voies, int taux) {
        const QString chemin = dossier.filePath(nom);
        QProcess ffmpeg;
        // No Xing frame and no ID3 tag: the pieces then hold only sound frames, and can be joined
        // end to end like one stream.
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     {"-v", "error", "-y", "-f", "lavfi", "-i",
                      QStringLiteral("sine=f=440:r=%1:d=0.5").arg(taux), "-ac", QString::number(voies),
                      "-c:a", "libmp3lame", "-write_xing", "0", "-id3v2_version", "0", "-f", "mp3", chemin});
        EXPECT_TRUE(ffmpeg.waitForFinished(60000));
        EXPECT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
        return Contenu(chemin);
    };
    const QByteArray stereo = morceau(QStringLiteral("stereo.mp3"), 2, 8000);
    for (const int taux : {8000, 16000}) {
        SCOPED_TRACE(taux);
        const QString source = dossier.filePath(QStringLiteral("change.mp3"));
        {
            // The braces close the file, and so flush it, before the conversion opens it.
            QFile f(source);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(stereo + morceau(QStringLiteral("mono.mp3"), 1, taux));
        }
        const QString wav = dossier.filePath(QStringLiteral("tavinexo.wav"));
        ASSERT_TRUE(ConvertitEnWav(source, wav, {}));
        const QByteArray b = Contenu(wav);
        // One form for the whole file: the mono frames come out on both channels, at the rate
        // of the header (the decoder's, 8 or 16 kHz), for 1 s and the encoder's padding.
        EXPECT_EQ(Mot16(b, 22), 2);
        const auto tauxLu = static_cast<int>(Mot32(b, 24));
        EXPECT_TRUE(tauxLu == 8000 || tauxLu == 16000) << tauxLu;
        TvecteurSon son;
        son.lit(wav);
        // Two halves of 0.5 s make at least one second of points at the rate read; the upper bound
        // of 1.5 s would catch a second half written at the wrong speed.
        EXPECT_GT(son.FNbrePoints, tauxLu);
        EXPECT_LT(son.FNbrePoints, tauxLu * 3 / 2);
        // The window is the 1000 samples that end 500 before the last one: late enough to lie in
        // the mono half, early enough to miss the silent padding. Both channels must carry the
        // sine there.
        const auto fin = son.valeur.end() - 500;
        EXPECT_GT(*std::max_element(fin - 1000, fin), 0.05f);
        EXPECT_GT(*std::max_element(son.valeurBis.end() - 1500, son.valeurBis.end() - 500), 0.05f);
    }
}

TEST_F(Conversion, FluxIlliblePasDeFichier)
{
    const QString faux = dossier.filePath(QStringLiteral("faux.mp3"));
    {
        QFile f(faux);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a sound at all");
    }
    const QString wav = dossier.filePath(QStringLiteral("tavinexo.wav"));
    EXPECT_FALSE(ConvertitEnWav(faux, wav, {}));
    EXPECT_FALSE(ConvertitEnWav(dossier.filePath(QStringLiteral("absent.mp3")), wav, {}));
    // A failed conversion leaves no file behind, not even a bare header.
    EXPECT_FALSE(QFile::exists(wav));
    // Then the reader's message for a missing file is what the user reads.
    TvecteurSon son;
    try {
        son.lit(wav);
        ADD_FAILURE() << "read a missing file";
    } catch (const EWavError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("The file does not exist."));
    }
}

TEST_F(Conversion, ArreteeGardeUnFichierLisible)
{
    const QString mp3 = Compresse(QStringLiteral("x.mp3"), 1);
    const QString wav = dossier.filePath(QStringLiteral("tavinexo.wav"));
    int appels = 0;
    // The function answers true, true, then false on its third call. The chunk is written before
    // the call, so three chunks of 9600 bytes are kept and the file holds 44 + 28800 = 28844
    // bytes. Stopping is no failure: the result is true and the header gives the shortened size.
    ASSERT_TRUE(ConvertitEnWav(mp3, wav, [&](int) { return ++appels < 3; }));
    const QByteArray b = Contenu(wav);
    EXPECT_EQ(b.size(), 44 + 3 * 9600);
    EXPECT_EQ(Mot32(b, 40), quint32(b.size() - 44));
}

TEST(Extensions, SansTenirCompteDeLaCasse)
{
    EXPECT_TRUE(ExtensionWav(QStringLiteral("/a/la.WaV")));
    // The whole extension counts, not its first letters.
    EXPECT_FALSE(ExtensionWav(QStringLiteral("/a/la.wave")));
    for (const char* nom : {"x.mp3", "x.AAC", "x.Mp4", "x.m4a"})
        EXPECT_TRUE(ExtensionConvertible(QString::fromLatin1(nom))) << nom;
    for (const char* nom : {"x.wav", "x.ogg", "x"})
        EXPECT_FALSE(ExtensionConvertible(QString::fromLatin1(nom))) << nom;
}

TEST(Enregistrement, OctetsEnregistresEnWav)
{
    QTemporaryDir dossier;
    const QString nom = dossier.filePath(QStringLiteral("r.wav"));
    // The length is given because the text holds zero bytes, which would otherwise end it. Left
    // and right alternate: 0x4000 is 16384 / 32768 = 0.5, 0xC000 is -0.5, 0x7FFF falls just short
    // of 1 and 0x8000 is -1.
    const QByteArray pcm("\x00\x40\x00\xc0\xff\x7f\x00\x80", 8);
    ASSERT_TRUE(EcritEnregistrement(pcm, 22050, 16, true, nom));
    TvecteurSon son;
    son.lit(nom);
    EXPECT_TRUE(son.stereo);
    EXPECT_EQ(son.freqAudio, 22050u);
    EXPECT_EQ(son.valeur, (TarraySon{0.5f, 32767 / 32768.0f}));
    EXPECT_EQ(son.valeurBis, (TarraySon{-0.5f, -1.0f}));
    QFile f(nom);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().mid(44), pcm);

    // 8-bit samples are unsigned around 128: 0x80 gives 0, 0xC0 gives (192 - 128) / 128 = 0.5 and
    // 0x40 gives -0.5.
    ASSERT_TRUE(EcritEnregistrement(QByteArray("\x80\xc0\x40", 3), 11025, 8, false, nom));
    son.lit(nom);
    EXPECT_EQ(son.formatWave, f8);
    EXPECT_EQ(son.valeur, (TarraySon{0.0f, 0.5f, -0.5f}));
    // The folder is not created: a path through a missing one is refused.
    EXPECT_FALSE(EcritEnregistrement(pcm, 22050, 16, true, dossier.filePath(QStringLiteral("absent/r.wav"))));
}

} // namespace
