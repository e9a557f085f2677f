/*
 * Checks reading and writing of .wav sounds through TvecteurSon, against files built byte by byte.
 * Most tests fill an Entete, turn it into file bytes with fichierWav, save them in a temporary
 * folder and have son.lit read them, then compare samples, format and flags; the writing tests go
 * the other way and look at the bytes son.ecrit leaves. Refused files go through erreurDeLecture,
 * which turns the exception into its message. One son serves the successive cases of a test, so
 * each read must also replace what the previous one left. The last test takes its files and
 * expected values from a Python script.
 */
#include "util/erreurs.h"
#include "util/fft.h"

#include "../acquisition/python_numpy.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <initializer_list>

namespace {

// Low byte first, the order of every number in a RIFF file: 0x4000 gives 00 40. Shifting with v >>
// 8 rather than copying memory keeps the result the same on any host byte order.
void mot16(QByteArray& b, quint16 v)
{
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}

void mot32(QByteArray& b, quint32 v)
{
    // The low half goes first, so that the four bytes are little-endian as a whole: 8000 (0x1F40)
    // gives 40 1F 00 00.
    mot16(b, quint16(v & 0xFFFF));
    mot16(b, quint16(v >> 16));
}

// Describes the header to build. The defaults give a plain mono 16-bit PCM file at 8000 Hz with a
// 44-byte header, so a test sets only the fields it is about.
struct Entete {
    quint16 format = 1;
    quint16 voies = 1;
    quint32 frequence = 8000;
    quint16 bits = 16;
    // Must be at least 16, since fichierWav writes 16 bytes of format fields whatever the value
    // and pads with the rest.
    quint32 tailleFmt = 16;
    QByteArray suiteFmt{};     // the format chunk beyond its first 16 bytes (zeros when empty)
    // Copied as is: the bytes must hold whole chunks, with their own identifier, size and, after
    // an odd size, pad byte.
    QByteArray avantDonnees{}; // chunks between the format and the data
    quint16 bloc = 0;          // the block align, when not that of packed samples
};

// Assembles the file in order: RIFF header, format chunk, optional chunks, data chunk. With the
// default Entete, the RIFF size is at offset 4, the "data" identifier at 36, its size at 40 and
// the samples at 44; the tests that cut or patch the result count on these offsets.
QByteArray fichierWav(const Entete& e, const QByteArray& echantillons)
{
    QByteArray b("RIFF");
    // The RIFF size leaves out the 8 bytes of "RIFF" and of the size itself. It adds 4 for "WAVE",
    // 8 for each of the format and data chunk headers, and the contents: 20 bytes of samples after
    // a 16-byte format chunk give 4 + 8 + 16 + 8 + 20 = 56, for a 64-byte file.
    mot32(b, quint32(4 + 8 + e.tailleFmt + e.avantDonnees.size() + 8 + echantillons.size()));
    b.append("WAVEfmt ");
    mot32(b, e.tailleFmt);
    mot16(b, e.format);
    mot16(b, e.voies);
    mot32(b, e.frequence);
    mot32(b, e.frequence * e.voies * e.bits / 8);
    // Zero stands for packed samples, 2 voices of 16 bits giving 4. Another value goes into this
    // field alone, so the caller must supply samples laid out to match, or a mismatch on purpose.
    mot16(b, e.bloc ? e.bloc : quint16(e.voies * e.bits / 8));
    mot16(b, e.bits);
    // A non-empty suiteFmt is not checked against tailleFmt: it must hold exactly tailleFmt - 16
    // bytes, 24 for a 40-byte chunk, or the chunks after it are no longer where the sizes say.
    b.append(e.suiteFmt.isEmpty() ? QByteArray(int(e.tailleFmt) - 16, '\0') : e.suiteFmt);
    b.append(e.avantDonnees);
    b.append("data");
    mot32(b, quint32(echantillons.size()));
    b.append(echantillons);
    return b;
}

class Wav : public ::testing::Test {
protected:
    // fftPeriodique is a global that outlives the fixture. Setting it before each test gives a
    // known value, which the sign test later expects to find unchanged after reading.
    void SetUp() override { fftPeriodique = true; }

    // Returns the full path, ready for son.lit. Opening in WriteOnly empties an existing file, so
    // cases can reuse the default name without leftovers from a longer one. The QFile closes on
    // return, which puts the bytes on disk before the reader opens them.
    QString ecritFichier(const QByteArray& contenu, const QString& nom = QStringLiteral("son.wav"))
    {
        const QString chemin = dossier.filePath(nom);
        QFile f(chemin);
        // EXPECT and not ASSERT, because the fatal form can only be used in a function that
        // returns void.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenu);
        return chemin;
    }

    static QByteArray contenu(const QString& chemin)
    {
        QFile f(chemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Reads into the fixture's son, so the caller can look at its state after a refusal. An empty
    // string means the read raised nothing; an exception of another type is not caught and fails
    // the test.
    QString erreurDeLecture(const QString& chemin)
    {
        try {
            son.lit(chemin);
        } catch (const EWavError& e) {
            return e.message();
        }
        return {};
    }

    // The folder and its files go away with the fixture, and GoogleTest builds a new fixture for
    // each test, so no file passes from one test to another.
    QTemporaryDir dossier;
    TvecteurSon son;
};

} // namespace

TEST_F(Wav, EcritUnFichierMono16BitsQuiSeRelit)
{
    son.freqAudio = 8000;
    son.valeur = {0.5f, 1.0f, -1.0f};
    son.FNbrePoints = 3;
    const QString chemin = dossier.filePath(QStringLiteral("trois.wav"));
    // A longer file is already there under the same name. If ecrit did not empty it first, the
    // size would stay at 4000 instead of 50, that is 44 bytes of header and 3 samples of 2 bytes.
    ecritFichier(QByteArray(4000, 'x'), QStringLiteral("trois.wav"));
    ASSERT_TRUE(son.ecrit(chemin));

    const QByteArray b = contenu(chemin);
    ASSERT_EQ(b.size(), 50);
    // 0x2a is 42, the 50 bytes of the file less the first 8.
    EXPECT_EQ(b.mid(4, 4), QByteArray("\x2a\0\0\0", 4));
    EXPECT_EQ(b.mid(40, 4), QByteArray("\x06\0\0\0", 4));
    // Full scale +1 is held at the largest sample rather than wrapping to -1.
    EXPECT_EQ(b.mid(44), QByteArray("\x00\x40\xff\x7f\x00\x80", 6));

    TvecteurSon relu;
    relu.lit(chemin);
    EXPECT_EQ(relu.FNbrePoints, 3);
    EXPECT_EQ(relu.freqAudio, 8000u);
    EXPECT_EQ(relu.formatWave, f16);
    EXPECT_FALSE(relu.stereo);
    // The middle sample comes back as 32767 / 32768 and not 1, since it was held at the largest
    // 16-bit value when written. The other two are exact in 16 bits.
    EXPECT_EQ(relu.valeur, (TarraySon{0.5f, 32767 / 32768.0f, -1.0f}));

    // A folder that does not exist makes ecrit return false; it neither creates the folder nor
    // throws.
    EXPECT_FALSE(son.ecrit(dossier.filePath(QStringLiteral("absent/son.wav"))));
}

TEST_F(Wav, EcritUnEnregistrementStereoOu8BitsDansSonFormat)
{
    son.freqAudio = 11025;
    son.valeur = {0.5f, -1.0f};
    son.valeurBis = {1.0f, 0.0f};
    son.FNbrePoints = 2;
    struct Cas {
        bool stereo;
        TformatWave format;
        // The 14 bytes from offset 22. For 16-bit stereo at 11025 Hz: 2 channels, 0x2b11 = 11025,
        // 0xac44 = 44100 bytes per second, 4 bytes per frame, 16 bits.
        QByteArray entete; // channels, rate, byte rate, block, bits
        QByteArray donnees;
    };
    // Stereo data alternate left and right. 8-bit samples are unsigned around 128: 0.5 gives 128 +
    // 64 = 0xc0, +1 is held at 0xff, -1 gives 0 and silence 0x80. The mono case writes valeur
    // alone, although valeurBis is filled.
    const Cas cas[] = {
        {true, f16, QByteArray("\x02\0\x11\x2b\0\0\x44\xac\0\0\x04\0\x10\0", 14),
         QByteArray("\x00\x40\xff\x7f\x00\x80\x00\x00", 8)},
        {true, f8, QByteArray("\x02\0\x11\x2b\0\0\x22\x56\0\0\x02\0\x08\0", 14),
         QByteArray("\xc0\xff\x00\x80", 4)},
        {false, f8, QByteArray("\x01\0\x11\x2b\0\0\x11\x2b\0\0\x01\0\x08\0", 14), QByteArray("\xc0\x00", 2)},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.stereo << " " << int(c.format));
        const QString chemin = dossier.filePath(QStringLiteral("enregistrement.wav"));
        ASSERT_TRUE(son.ecrit(chemin, c.stereo, c.format));
        const QByteArray b = contenu(chemin);
        EXPECT_EQ(b.mid(22, 14), c.entete);
        // The data sizes here are 8, 4 and 2, so one byte followed by three zeros is enough for
        // the 32-bit field.
        EXPECT_EQ(b.mid(40, 4), QByteArray(1, char(c.donnees.size())) + QByteArray(3, 0));
        EXPECT_EQ(b.mid(44), c.donnees);

        TvecteurSon relu;
        relu.lit(chemin);
        EXPECT_EQ(relu.stereo, c.stereo);
        EXPECT_EQ(relu.formatWave, c.format);
        EXPECT_EQ(relu.FNbrePoints, 2);
        EXPECT_FLOAT_EQ(relu.valeur[0], 0.5f);
        if (c.stereo) {
            // Full scale was held at the largest sample: in 8 bits it reads back as 127 / 128,
            // which is 1 / 128 off and inside the tolerance.
            EXPECT_NEAR(relu.valeurBis[0], 1.0f, 1.0 / 64);
        }
    }
}

TEST_F(Wav, LitChaqueTailleDEchantillon)
{
    struct Cas {
        const char* nom;
        quint16 format, bits;
        QByteArray octets;
        TformatWave attendu;
        TarraySon valeurs;
    };
    // Integers are divided by half their range: byte 0xff gives (255 - 128) / 128, and 0x40000000
    // in 32 bits gives 2^30 / 2^31 = 0.5. Format code 3 marks floats, taken as they are. Both
    // 32-bit kinds are reported as f32, so formatWave does not tell them apart.
    const Cas cas[] = {
        {"8 bits", 1, 8, QByteArray("\x00\xff\x80", 3), f8, {-1.0f, 127 / 128.0f, 0.0f}},
        {"16 bits", 1, 16, QByteArray("\x00\x80\xff\x7f", 4), f16, {-1.0f, 32767 / 32768.0f}},
        {"24 bits",
         1,
         24,
         QByteArray("\xff\xff\xff\xff\xff\x7f", 6),
         f24,
         {-1 / 8388608.0f, 8388607 / 8388608.0f}},
        {"32 bits flottants", 3, 32, QByteArray("\x00\x00\x40\xbf", 4), f32, {-0.75f}},
        {"32 bits entiers", 1, 32, QByteArray("\x00\x00\x00\x40", 4), f32, {0.5f}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Entete e;
        e.format = c.format;
        e.bits = c.bits;
        son.lit(ecritFichier(fichierWav(e, c.octets)));
        EXPECT_EQ(son.formatWave, c.attendu);
        EXPECT_EQ(son.FNbrePoints, int(c.valeurs.size()));
        // Exact equality is possible because each expected value fits in the 24 significant bits
        // of a float.
        EXPECT_EQ(son.valeur, c.valeurs);
        EXPECT_FALSE(son.fichierTronque);
    }
}

TEST_F(Wav, StereoEtChunkIntercaleAvantLesDonnees)
{
    Entete e;
    e.voies = 2;
    e.frequence = 44100;
    // The size, 6, covers "abcdef" only, so the reader has to skip 8 + 6 = 14 bytes to reach the
    // data chunk. The size is even and needs no pad byte.
    e.avantDonnees = QByteArray("LIST\x06\0\0\0abcdef", 14);
    QByteArray donnees;
    // Two frames, left then right in each: (0.5, -0.5) and (0.25, 0).
    for (qint16 v : {qint16(16384), qint16(-16384), qint16(8192), qint16(0)})
        mot16(donnees, quint16(v));
    son.lit(ecritFichier(fichierWav(e, donnees)));
    EXPECT_TRUE(son.stereo);
    EXPECT_EQ(son.freqAudio, 44100u);
    EXPECT_EQ(son.FNbrePoints, 2);
    EXPECT_EQ(son.valeur, (TarraySon{0.5f, 0.25f}));
    EXPECT_EQ(son.valeurBis, (TarraySon{-0.5f, 0.0f}));
}

TEST_F(Wav, FichiersRefusesLaissentLesEchantillonsVides)
{
    const Entete pcm;
    const Entete fmt18{.format = 2, .tailleFmt = 18};
    // suiteFmt is left empty, so the sub-format is filled with zeros and names no audio format,
    // although the chunk has the right length.
    const Entete extensible{.format = 0xFFFE, .tailleFmt = 40};
    // Ordinary 16-bit PCM in every other respect: the chunk length alone, neither 16, 18 nor 40,
    // causes the refusal.
    const Entete fmt20{.tailleFmt = 20};
    const Entete douzeBits{.bits = 12};
    const QByteArray valide = fichierWav(pcm, QByteArray(20, '\0'));
    QByteArray sansDonnees = valide;
    // Offset 36 holds the "data" identifier. Renaming it leaves a well-formed chunk the reader
    // passes over, and then no data to find.
    sansDonnees.replace(36, 4, "junk");
    QByteArray tailleRiffAberrante = sansDonnees;
    // The RIFF size now claims nearly 4 GiB. The search for the data chunk must still end at the
    // real end of the file, with the same message as above.
    tailleRiffAberrante.replace(4, 4, "\xff\xff\xff\xff");

    // The cuts fall at chosen places in the 64-byte valid file: 16 is just after the "fmt "
    // identifier, 30 inside the format fields, 42 in the middle of the data size. The inserted
    // LIST chunk claims 64 bytes from offset 20, up to 84 in a file of 72, so the format chunk is
    // never reached.
    const struct {
        const char* nom;
        QByteArray octets;
        const char* message;
    } cas[] = {
        {"format compresse de 18 octets", fichierWav(fmt18, QByteArray(4, '\0')),
         "Expected file format: PCM"},
        {"extensible sans sous-format audio", fichierWav(extensible, QByteArray(4, '\0')),
         "Expected file format: PCM"},
        {"format de 20 octets", fichierWav(fmt20, QByteArray(4, '\0')), "Expected file format: PCM"},
        {"12 bits", fichierWav(douzeBits, QByteArray(4, '\0')), "Expected file format: PCM 8/16/24/32 bits"},
        {"sans chunk de donnees", sansDonnees, "Problem reading the .wav file"},
        {"taille RIFF aberrante", tailleRiffAberrante, "Problem reading the .wav file"},
        {"entete coupee", valide.left(30), "Problem reading the .wav file"},
        {"coupe avant le format", valide.left(16), "The .wav file is cut short before its format chunk"},
        {"coupe dans un chunk avant le format",
         QByteArray(valide).insert(12, QByteArray("LIST\x40\0\0\0", 8)),
         "The .wav file is cut short before its format chunk"},
        {"gros-boutiste", QByteArray(valide).replace(0, 4, "RIFX"),
         "Big-endian .wav file (RIFX): not supported"},
        {"alignement des blocs", fichierWav(Entete{.voies = 2, .bloc = 3}, QByteArray(6, '\0')),
         "Block align 3 does not match 2 channel(s) of 16 bits"},
        {"taille des donnees coupee", valide.left(42), "Problem reading the .wav file"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // Samples are put in before each read, so that finding none afterwards shows that the
        // refused read cleared them.
        son.valeur = {1, 2};
        son.FNbrePoints = 2;
        EXPECT_EQ(erreurDeLecture(ecritFichier(c.octets)), QString::fromUtf8(c.message));
        EXPECT_TRUE(son.valeur.empty());
        EXPECT_EQ(son.FNbrePoints, 0);
    }
    EXPECT_EQ(erreurDeLecture(dossier.filePath(QStringLiteral("absent.wav"))),
              QStringLiteral("The file does not exist."));
}

// Frames as the block align gives them: channels past the second passed over, 24-bit samples in
// 4-byte containers read from their most significant bytes.
TEST_F(Wav, TramesSelonLAlignementDesBlocs)
{
    // Appends x as a 24-bit sample, low byte first. In a 4-byte container a zero byte comes first,
    // which places the sample in the upper three bytes: 0.5 is 0x400000 and gives 00 00 00 40.
    const auto echantillon24 = [](QByteArray& b, double x, bool conteneur4) {
        const qint32 s = qint32(std::lround(x * 8388608));
        if (conteneur4)
            b.append('\0');
        b.append(char(s & 0xFF));
        b.append(char((s >> 8) & 0xFF));
        b.append(char((s >> 16) & 0xFF));
    };
    // Four frames growing by quarters up to the full values, so a wrong frame step would land on a
    // different value. The third voice, -0.25, is there to be skipped; it would show up in left or
    // right if frames were taken as two voices.
    QByteArray troisVoies, conteneurs;
    for (int i = 0; i < 4; ++i) {
        for (const double x : {0.5, 0.00275, -0.25})
            echantillon24(troisVoies, x * (i + 1) / 4, false);
        for (const double x : {0.5, 0.00275})
            echantillon24(conteneurs, x * (i + 1) / 4, true);
    }
    // Three packed voices of 24 bits make frames of 9 bytes; two voices in containers make frames
    // of 8, stated through bloc since packed samples would give 6.
    const struct {
        const char* nom;
        Entete entete;
        QByteArray echantillons;
    } cas[] = {{"trois voies de 24 bits", {.voies = 3, .bits = 24}, troisVoies},
               {"24 bits dans 4 octets", {.voies = 2, .bits = 24, .bloc = 8}, conteneurs}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        son.lit(ecritFichier(fichierWav(c.entete, c.echantillons)));
        ASSERT_TRUE(son.stereo);
        ASSERT_EQ(son.FNbrePoints, 4);
        // The count is in frames and not in samples of all voices: 36 / 9 and 32 / 8 both give 4.
        EXPECT_EQ(son.nbreEchantillonsDeclares, 4);
        EXPECT_NEAR(son.valeur[3], 0.5, 1E-6);
        EXPECT_NEAR(son.valeurBis[0], 0.00275 / 4, 1E-6);
        EXPECT_NEAR(son.valeurBis[3], 0.00275, 1E-6);
    }
}

// 24-bit samples in 4-byte words, at either end of the word: the unused byte tells which end
// (zero at the low end, or zero or the sign carried up at the high end). A file that could be
// read both ways, or whose words use every byte, is refused with the reason.
TEST_F(Wav, Echantillons24BitsDansDesMotsDe4Octets)
{
    enum Tcadrage { gauche, droiteZero, droiteSigne };
    const auto mots = [](std::initializer_list<qint32> valeurs, Tcadrage cadrage) {
        QByteArray b;
        for (const qint32 s : valeurs) {
            const quint32 u = quint32(s) & 0xFFFFFF;
            // For -96, u is 0xFFFFA0: gauche gives 0xFFFFA000, droiteZero 0x00FFFFA0 and
            // droiteSigne 0xFFFFFFA0.
            const quint32 mot = cadrage == gauche ? u << 8 : cadrage == droiteZero ? u : quint32(s);
            mot32(b, mot);
        }
        return b;
    };
    // Left and right samples, in turn.
    const std::initializer_list<qint32> stereo = {-96, 3, 8388607, -8388608, 0, -1, 12345, 4194304};
    const TarraySon gaucheAttendu{-96 / 8388608.0f, 8388607 / 8388608.0f, 0.0f, 12345 / 8388608.0f};
    const TarraySon droiteAttendu{3 / 8388608.0f, -1.0f, -1 / 8388608.0f, 0.5f};
    const Entete e{.voies = 2, .bits = 24, .bloc = 8};
    for (const Tcadrage cadrage : {gauche, droiteZero, droiteSigne}) {
        SCOPED_TRACE(int(cadrage));
        son.lit(ecritFichier(fichierWav(e, mots(stereo, cadrage))));
        EXPECT_EQ(son.formatWave, f24);
        EXPECT_EQ(son.valeur, gaucheAttendu);
        EXPECT_EQ(son.valeurBis, droiteAttendu);
    }
    // Silence reads as silence whichever end holds it.
    son.lit(ecritFichier(fichierWav(e, QByteArray(32, '\0'))));
    // All-zero words fit both positions, but both give the same samples, so there is nothing to
    // refuse: 32 bytes make 4 silent frames.
    EXPECT_EQ(son.valeur, TarraySon(4, 0.0f));

    const struct {
        const char* nom;
        QByteArray octets;
        const char* message;
    } refus[] = {
        // Low bytes zero and high bytes the sign: 256 times apart from one reading to the other.
        {"deux lectures", mots({256, -512, 1024, 0}, droiteSigne),
         "24.wav: the 24-bit samples could sit at either end of their 4-byte words, which would give "
         "values 256 times apart; the file is not read. Save the sound again as plain PCM with a sound "
         "editor."},
        {"aucun octet libre", QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08", 8),
         "24.wav: no byte of the 4-byte words is left unused, so they do not hold 24-bit samples as the "
         "header says; the file is not read. Save the sound again as plain PCM with a sound editor."},
    };
    for (const auto& c : refus) {
        SCOPED_TRACE(c.nom);
        // The messages begin with the file's name, so the file is saved as 24.wav and not under
        // the default name.
        EXPECT_EQ(erreurDeLecture(ecritFichier(fichierWav(e, c.octets), QStringLiteral("24.wav"))),
                  QString::fromLatin1(c.message));
        EXPECT_TRUE(son.valeur.empty());
        EXPECT_EQ(son.FNbrePoints, 0);
    }
}

// A recording interrupted: the whole frames present are read and the cut is reported with the
// declared and read counts, also when the header declares far more than the file holds.
TEST_F(Wav, DonneesCoupeesDonnentLesEchantillonsPresents)
{
    // The header still announces 200 bytes, or 100 samples. The 21 bytes left make 10 samples, and
    // the odd last byte is dropped.
    QByteArray coupe = fichierWav(Entete{}, QByteArray(200, '\0')).left(44 + 21);
    QByteArray enorme = fichierWav(Entete{}, QByteArray(1600, '\x01'));
    enorme.replace(40, 4, QByteArray("\x80\x96\x98\x00", 4)); // 10,000,000 bytes declared
    Entete stereo;
    stereo.voies = 2;
    // Counted in frames of 4 bytes: 400 / 4 = 100 declared, and 30 bytes present hold 7 whole
    // frames.
    QByteArray coupeStereo = fichierWav(stereo, QByteArray(400, '\0')).left(44 + 30);
    const struct {
        const char* nom;
        QByteArray octets;
        qint64 declares;
        int lus;
    } cas[] = {
        {"21 octets sur 200", coupe, 100, 10},
        {"1 644 octets pour 10 000 000 annonces", enorme, 5000000, 800},
        {"stereo", coupeStereo, 100, 7},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        son.lit(ecritFichier(c.octets));
        EXPECT_EQ(son.FNbrePoints, c.lus);
        EXPECT_EQ(int(son.valeur.size()), c.lus);
        EXPECT_TRUE(son.fichierCoupe);
        EXPECT_EQ(son.nbreEchantillonsDeclares, c.declares);
        EXPECT_EQ(son.nbreEchantillonsLus, c.lus);
        // fichierTronque stays false even when 5,000,000 samples are declared, more than the
        // reader's limit: it depends on what is really read, here 800.
        EXPECT_FALSE(son.fichierTronque);
    }
    // The stereo case ran last, after a file whose samples were all 257, so a zero here is its own
    // data and not a leftover.
    EXPECT_EQ(son.valeur.back(), 0.0f);

    son.lit(ecritFichier(enorme.left(44) + QByteArray(1600, '\x01')));
    EXPECT_EQ(son.valeur.back(), 257 / 32768.0f);
    // A complete file read after cut ones: the flag and both counts must be set afresh.
    son.lit(ecritFichier(fichierWav(Entete{}, QByteArray(20, '\0'))));
    EXPECT_FALSE(son.fichierCoupe);
    EXPECT_EQ(son.nbreEchantillonsDeclares, 10);
    EXPECT_EQ(son.nbreEchantillonsLus, 10);
}

// Format chunks of 18 bytes (empty extension) and of the 40-byte extensible form hold samples
// the reader knows.
TEST_F(Wav, FormatsDe18EtDe40Octets)
{
    // The end shared by both sub-format identifiers. The two bytes placed before it carry the
    // format code, 1 for integers and 3 for floats; with the 10 bytes in front, the extension
    // makes the 24 bytes that a 40-byte chunk needs after the first 16.
    const QByteArray guid("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    const Entete flottant18{.format = 3, .bits = 32, .tailleFmt = 18};
    const Entete entier18{.tailleFmt = 18};
    const Entete extensible24{.format = 0xFFFE,
                              .voies = 2,
                              .bits = 24,
                              .tailleFmt = 40,
                              .suiteFmt = QByteArray("\x16\x00\x18\x00\x03\x00\x00\x00\x01\x00", 10) + guid};
    const Entete extensibleFlottant{.format = 0xFFFE,
                                    .bits = 32,
                                    .tailleFmt = 40,
                                    .suiteFmt =
                                        QByteArray("\x16\x00\x20\x00\x04\x00\x00\x00\x03\x00", 10) + guid};
    const struct {
        const char* nom;
        Entete entete;
        QByteArray octets;
        TformatWave attendu;
        TarraySon gauche, droite;
    } cas[] = {
        {"flottant 18",
         flottant18,
         QByteArray("\x00\x00\x40\xbf\x00\x00\x00\x3f", 8),
         f32,
         {-0.75f, 0.5f},
         {}},
        {"entier 18", entier18, QByteArray("\x00\x40", 2), f16, {0.5f}, {}},
        {"extensible 24 bits",
         extensible24,
         QByteArray("\xff\xff\x7f\x00\x00\x80\x00\x00\x40\xff\xff\xff", 12),
         f24,
         {8388607 / 8388608.0f, 0.5f},
         {-1.0f, -1 / 8388608.0f}},
        {"extensible flottant", extensibleFlottant, QByteArray("\x00\x00\x40\xbf", 4), f32, {-0.75f}, {}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        son.lit(ecritFichier(fichierWav(c.entete, c.octets)));
        EXPECT_EQ(son.formatWave, c.attendu);
        EXPECT_EQ(son.stereo, !c.droite.empty());
        EXPECT_EQ(son.freqAudio, 8000u);
        EXPECT_EQ(son.valeur, c.gauche);
        // Mono cases expect an empty right channel. The last one follows a stereo file, so the
        // read must also clear valeurBis.
        EXPECT_EQ(son.valeurBis, c.droite);
    }
}

// A comment chunk holding the text "data" (odd size, so followed by a pad byte) before the real
// data chunk.
TEST_F(Wav, CommentaireContenantDataAvantLesDonnees)
{
    Entete e;
    // The size 13 counts "INFO", "data", four bytes that look like a chunk size of 2, and 0x11. A
    // reader searching for the text "data" would stop here and take the wrong samples; one going
    // from chunk to chunk skips 13 bytes and the pad.
    e.avantDonnees = QByteArray("LIST\x0d\0\0\0INFOdata\x02\0\0\0\x11", 21) + QByteArray(1, '\0');
    QByteArray donnees;
    for (qint16 v : {qint16(16384), qint16(-8192)})
        mot16(donnees, quint16(v));
    son.lit(ecritFichier(fichierWav(e, donnees)));
    EXPECT_EQ(son.FNbrePoints, 2);
    EXPECT_EQ(son.valeur, (TarraySon{0.5f, -0.25f}));
    EXPECT_FALSE(son.fichierCoupe);
}

TEST_F(Wav, FichierTropLongLuJusquALaLimite)
{
    // 10,000,000 bytes are 5,000,000 samples, above the limit of 4,194,304. The file is whole, so
    // it is fichierTronque that is set and not fichierCoupe.
    son.lit(ecritFichier(fichierWav(Entete{}, QByteArray(10000000, '\x01'))));
    EXPECT_EQ(son.FNbrePoints, nbreMaxEchantillonsSon);
    EXPECT_EQ(int(son.valeur.size()), 4194304);
    EXPECT_TRUE(son.fichierTronque);
    EXPECT_FALSE(son.fichierCoupe);
    EXPECT_EQ(son.valeur.back(), 257 / 32768.0f);
}

// Some fast recorders flip the sign bit of every sample from the 1500th on. A file read keeps its
// samples as written; above 96 kHz, a mono 16-bit file that jumps there by what flipping the bit
// back undoes, and nowhere else by as much, is only marked suspect, for the user to choose, and
// flipping back then restores the samples. Nothing is written beside the file and the spectrum
// settings stay as they were.
TEST_F(Wav, SigneInverseSeulementSignaleLesEchantillonsLusTelsQuels)
{
    struct Cas {
        const char* nom;
        quint32 frequence;
        qint16 debut, suite; // raw samples before and from the 1500th on
        bool suspect;
        bool conteneurs = false; // each sample in the high half of a 4-byte container
    };
    // Flipping the sign bit moves a sample by 32768: 100 becomes -32668 and -3 becomes 32765. The
    // jump of 20000 in montee.wav is too small, and lent.wav is at 96 kHz, not above. deja-cor.WAV
    // has the same samples and rate as inverse.wav: its name alone makes the difference.
    const Cas cas[] = {
        {"constant.wav", 192000, 1, 1, false},
        {"montee.wav", 192000, 0, 20000, false},
        {"inverse.wav", 192000, 100, qint16(100 ^ 0x8000), true},
        {"inverseBas.wav", 192000, -3, qint16(quint16(-3) ^ 0x8000), true},
        {"lent.wav", 96000, 100, qint16(100 ^ 0x8000), false},
        {"deja-cor.WAV", 192000, 100, qint16(100 ^ 0x8000), false},
        {"inverse4.wav", 192000, 100, qint16(100 ^ 0x8000), true, true},
        {"plancher4.wav", 192000, -32768, -32768, false, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        QByteArray donnees;
        for (int i = 0; i < 2000; ++i) {
            if (c.conteneurs)
                mot16(donnees, 0);
            mot16(donnees, quint16(i < 1500 ? c.debut : c.suite));
        }
        Entete e;
        e.frequence = c.frequence;
        e.bloc = c.conteneurs ? 4 : 0;
        son.lit(ecritFichier(fichierWav(e, donnees), QString::fromLatin1(c.nom)));
        ASSERT_EQ(son.FNbrePoints, 2000);
        // Indices start at 0: 1499 is the last sample before the change and 1500 the first after
        // it.
        EXPECT_EQ(son.valeur[1499], c.debut / 32768.0f);
        EXPECT_EQ(son.valeur[1500], c.suite / 32768.0f);
        EXPECT_EQ(son.valeur[1999], c.suite / 32768.0f);
        EXPECT_EQ(son.signeInverseSuspect, c.suspect);
        EXPECT_TRUE(fftPeriodique);
        if (c.suspect) {
            // Only the samples from 1500 on may change: -32668 goes back to 100, and the sample at
            // 1499 keeps its value.
            son.RetablitSigne();
            EXPECT_EQ(son.valeur[1499], c.debut / 32768.0f);
            EXPECT_EQ(son.valeur[1500], c.debut / 32768.0f);
            EXPECT_EQ(son.valeur[1999], c.debut / 32768.0f);
        }
    }
    // Each case has its own file name, so the folder must hold exactly one file per case; a
    // corrected copy written by the reader would add one.
    EXPECT_EQ(QDir(dossier.path()).entryList(QDir::Files).size(), qsizetype(std::size(cas)));
}

// Sounds that really jump by about the whole scale at every 1500th sample (square waves whose
// transitions fall there, as a 64 Hz wave at 192 kHz) are no damage: read as written, not suspect.
// A single such jump right at sample 1500 is.
TEST_F(Wav, VraisSautsAChaqueBlocLusTelsQuEcrits)
{
    struct Cas {
        const char* nom;
        quint32 frequence;
        int echantillons;
        qint16 bas, haut;
        bool debutBas;
        int demiPeriode; // samples between transitions; 0: only one, at 1500
        bool suspect;
    };
    // With levels of ±16384 each transition is 32768, exactly what a flipped sign bit gives, so
    // size alone cannot decide. troisQuarts.wav jumps by 24576, and rapide.wav, just above 96 kHz,
    // also changes level at 750. sautUnique.wav has the same levels as carre64Hz.wav but a single
    // transition.
    const Cas cas[] = {
        {"carre64Hz.wav", 192000, 19200, -16384, 16384, true, 1500, false},
        {"carreHaut.wav", 192000, 19200, -16384, 16384, false, 1500, false},
        {"pleineEchelle.wav", 192000, 12000, -32768, 32767, true, 1500, false},
        {"troisQuarts.wav", 176400, 9000, -12288, 12288, true, 1500, false},
        {"rapide.wav", 96001, 6000, -16384, 16384, true, 750, false},
        {"sautUnique.wav", 192000, 19200, -16384, 16384, true, 0, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        std::vector<qint16> ecrits(static_cast<std::size_t>(c.echantillons));
        QByteArray donnees;
        for (int i = 0; i < c.echantillons; ++i) {
            // Number of the level reached, even ones taking the starting level. With a half period
            // of 1500, samples 0 to 1499 are on level 0 and 1500 to 2999 on level 1.
            const int palier = c.demiPeriode > 0 ? i / c.demiPeriode : (i >= 1500 ? 1 : 0);
            const qint16 v = (palier % 2 == 0) == c.debutBas ? c.bas : c.haut;
            ecrits[static_cast<std::size_t>(i)] = v;
            mot16(donnees, quint16(v));
        }
        Entete e;
        e.frequence = c.frequence;
        son.lit(ecritFichier(fichierWav(e, donnees), QString::fromLatin1(c.nom)));
        ASSERT_EQ(son.FNbrePoints, c.echantillons);
        EXPECT_EQ(son.signeInverseSuspect, c.suspect);
        // Differences are counted and checked once, so a bad read gives one failure and not
        // thousands.
        int differents = 0;
        for (int i = 0; i < c.echantillons; ++i)
            differents +=
                son.valeur[static_cast<std::size_t>(i)] != ecrits[static_cast<std::size_t>(i)] / 32768.0f;
        EXPECT_EQ(differents, 0);
    }
}

// Samples in words of 1 to 4 bytes, of 8 to 32 valid bits at either end of their words, in the
// extensible and the plain formats, written and worked out with numpy (wav_reference.py): each
// file reads as numpy's values, or is refused with the file's name and the reason.
TEST_F(Wav, ChaqueMiseEnMotsCommeNumpy)
{
    const QString python = PythonAvecNumpy();
    // Without numpy the test is reported as skipped, not failed.
    if (python.isEmpty())
        GTEST_SKIP() << "no python3 with numpy";
    QProcess script;
    script.start(python, {QStringLiteral(TAV_FIXTURES_DIR "/../core/util/wav_reference.py"), dossier.path()});
    ASSERT_TRUE(script.waitForFinished(60000));
    ASSERT_EQ(script.exitCode(), 0) << script.readAllStandardError().constData();
    // One line per file, fields separated by tabs: the file name, then either "refus" and the
    // expected message, or a word followed by the left and the right values, separated by spaces.
    QFile manifeste(dossier.filePath(QStringLiteral("manifeste.txt")));
    ASSERT_TRUE(manifeste.open(QIODevice::ReadOnly | QIODevice::Text));
    const auto nombres = [](const QString& texte) {
        std::vector<double> v;
        for (const QString& x : texte.split(u' ', Qt::SkipEmptyParts))
            v.push_back(x.toDouble());
        return v;
    };
    const QStringList lignes = QString::fromUtf8(manifeste.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // An empty manifest would let the loop below pass without checking anything.
    ASSERT_FALSE(lignes.isEmpty());
    for (const QString& ligne : lignes) {
        const QStringList champs = ligne.split(u'\t');
        ASSERT_GE(champs.size(), 3);
        SCOPED_TRACE(champs[0].toStdString());
        const QString message = erreurDeLecture(dossier.filePath(champs[0]));
        if (champs[1] == QLatin1String("refus")) {
            EXPECT_EQ(message.toStdString(), champs[2].toStdString());
            EXPECT_TRUE(son.valeur.empty());
            continue;
        }
        ASSERT_EQ(message.toStdString(), "");
        ASSERT_EQ(champs.size(), 4);
        const std::vector<double> gauche = nombres(champs[2]), droite = nombres(champs[3]);
        ASSERT_TRUE(son.stereo);
        ASSERT_EQ(son.valeur.size(), gauche.size());
        ASSERT_EQ(son.valeurBis.size(), droite.size());
        for (std::size_t i = 0; i < gauche.size(); ++i) {
            // The tolerance is far below one 24-bit step, about 1.2E-7, so a sample off by a
            // single step fails.
            EXPECT_NEAR(son.valeur[i], gauche[i], 1E-12) << "left " << i;
            EXPECT_NEAR(son.valeurBis[i], droite[i], 1E-12) << "right " << i;
        }
    }
}
