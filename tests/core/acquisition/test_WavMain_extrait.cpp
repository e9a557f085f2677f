/*
 * Checks the arithmetic behind choosing an excerpt of a sound: the step between transferred
 * samples, zooming in and out, the texts shown, and the settings kept in the ini file. The step
 * keeps the excerpt within the rows a page takes, and prefers one that lands on a usual frequency.
 * Zooming changes the two bounds in place and answers whether it could.
 */
#include "acquisition/WavMain_extrait.h"

#include "util/inifile.h"
#include "util/tavutil_nombres.h"

#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(ExtraitSon, PasDeTransfertEtFrequencesUsuelles)
{
    struct Cas {
        std::uint32_t freq;
        int echantillons;
        int pasTav;
        const char* texte;
    };
    // The step divides the frequency: 48000 Hz with step 5 gives 9600 Hz and 4194304 / 5 + 1 =
    // 838861 rows. When no usual rate is near, as for 22050 / 3 = 7350, the step is kept and the
    // text says so.
    const Cas cas[] = {
        {44100, 1000, 1, "Transfer rate: 44100 Hz"},
        {44100, 1500000, 2, "Transfer rate: 22050 Hz"},
        // 14700 Hz is no usual rate: the next usual one below.
        {44100, 2500000, 4, "Transfer rate: 11025 Hz"},
        {22050, 2200000, 3, "Transfer rate: 7350 Hz (not standard)"},
        {32000, 2200000, 4, "Transfer rate: 8000 Hz"},
        {16000, 2200000, 3, "Transfer rate: 5333 Hz (not standard)"},
        {48000, 2200000, 3, "Transfer rate: 16000 Hz"},
        {48000, 4194304, 5, "Transfer rate: 9600 Hz"},
        {96000, 3000000, 3, "Transfer rate: 32000 Hz"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.freq << " " << c.echantillons);
        const TpasTransfert pas = ChoisitPasTav(0, c.echantillons, c.freq);
        EXPECT_EQ(pas.pasTav, c.pasTav);
        EXPECT_EQ(TexteFreqTav(pas), QString::fromUtf8(c.texte));
        // Never more rows than a page takes.
        EXPECT_LE(c.echantillons / pas.pasTav + 1, nbreMaxLignesSon);
    }
    EXPECT_EQ(FrequenceTransfert(22050, 3), 7350);
    EXPECT_EQ(FrequenceTransfert(44100, 4), 11025);
    // The division drops the fraction: 16000 / 3 = 5333.3 gives 5333.
    EXPECT_EQ(FrequenceTransfert(16000, 3), 5333);
}

TEST(ExtraitSon, ZoomAutourDuMilieu)
{
    const int N = 100000;
    int debut = 0, fin = 5000;
    EXPECT_FALSE(ElargitExtrait(debut, fin, N)) << "touches the start";
    debut = 90000;
    fin = N - 1;
    EXPECT_FALSE(ElargitExtrait(debut, fin, N)) << "touches the end";
    EXPECT_EQ(debut, 90000);

    debut = 10000;
    fin = 13000;
    ASSERT_TRUE(ElargitExtrait(debut, fin, N));
    // The length 3000 goes up to the power of two 4096, which becomes the reach on each side of
    // the middle, 11500.
    EXPECT_EQ(debut, 11500 - 4096);
    EXPECT_EQ(fin, 11500 + 4096);
    debut = 100;
    fin = 2100;
    ASSERT_TRUE(ElargitExtrait(debut, fin, N));
    // 1100 - 2048 is negative, so the start stops at 0; the end is not moved to make up for it.
    EXPECT_EQ(debut, 0);
    EXPECT_EQ(fin, 1100 + 2048);

    debut = 10000;
    fin = 13000;
    ASSERT_TRUE(RetrecitExtrait(debut, fin));
    // Narrowing 3000 leaves 1024 samples around the same middle, then 512, the smallest width it
    // makes.
    EXPECT_EQ(debut, 11500 - 512);
    EXPECT_EQ(fin, 11500 + 512);
    ASSERT_TRUE(RetrecitExtrait(debut, fin));
    EXPECT_EQ(fin - debut, 512);
    EXPECT_FALSE(RetrecitExtrait(debut, fin)) << "512 samples or fewer";
    EXPECT_EQ(fin - debut, 512);
}

TEST(ExtraitSon, TextesDesDurees)
{
    const QLocale avant = localeUtilisateur();
    // The user's locale is shared by the whole program, so it is put back below for the tests that
    // follow.
    setLocaleUtilisateur(QLocale(QLocale::French, QLocale::France));
    EXPECT_EQ(TexteDuree(1.5), QStringLiteral("Duration: 1,50 s"));
    EXPECT_EQ(TexteSecondes(0.26, 1), QStringLiteral("0,3 s"));
    setLocaleUtilisateur(QLocale::c());
    EXPECT_EQ(TexteDuree(100000 / 44100.0), QStringLiteral("Duration: 2.27 s"));
    setLocaleUtilisateur(avant);
    // 441000 / 1000 = 441 samples per point goes up to the power of two 512; fewer samples than
    // points give a step of 1, never 0.
    EXPECT_EQ(PasTrace(441000, 1000), 512);
    EXPECT_EQ(PasTrace(500, 1000), 1);
}

TEST(ExtraitSon, ReglagesDeLaSectionWav)
{
    QTemporaryDir dossier;
    const QString nom = dossier.filePath(QStringLiteral("Tavinexo.ini"));
    TparametresSon p;
    {
        TfichierIni vide(nom);
        p.LitReglages(vide);
    }
    EXPECT_EQ(p.FreqEch, 11025u);
    EXPECT_EQ(p.NBits, 16);
    EXPECT_EQ(p.indexAudio, 0);

    p.FreqEch = 48000;
    p.NBits = 8;
    p.IndexMode = 3;
    p.indexAudio = 1;
    p.filterIndex = 2;
    TfichierIni ini(nom);
    p.EcritReglages(ini);
    // The new reader below opens the file by name, so the values must be on disk first.
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(ini.ReadSection(QStringLiteral("WAV")),
              QStringList({"bits", "freq", "Mode", "filterIndex", "IndexAudio"}));
    TparametresSon relu;
    relu.LitReglages(TfichierIni(nom));
    EXPECT_EQ(relu.FreqEch, 48000u);
    EXPECT_EQ(relu.NBits, 8);
    EXPECT_EQ(relu.IndexMode, 3);
    EXPECT_EQ(relu.indexAudio, 1);
    EXPECT_EQ(relu.filterIndex, 2);
    // The section has no key for stereo, so reading it back leaves the default.
    EXPECT_FALSE(relu.stereo);

    // Values no recording can take fall back to the defaults.
    ini.WriteString(QStringLiteral("WAV"), QStringLiteral("freq"), QStringLiteral("-5"));
    ini.WriteString(QStringLiteral("WAV"), QStringLiteral("bits"), QStringLiteral("12"));
    // relu still holds 48000 and 8 here, which shows that a bad value brings back the default and
    // not the previous setting.
    relu.LitReglages(ini);
    EXPECT_EQ(relu.FreqEch, 11025u);
    EXPECT_EQ(relu.NBits, 16);
}

} // namespace
