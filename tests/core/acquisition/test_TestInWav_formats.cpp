/*
 * Checks the pure functions behind sound recording: which formats a bit mask of capabilities
 * offers, which list index is kept, and what level an input buffer shows. Each test calls them
 * with hand-made values, so no sound device is needed. The peak hold is the one object with state:
 * it is initialised for a format, then fed one level per buffer.
 */
#include "acquisition/TestInWav_formats.h"

#include <QByteArray>
#include <gtest/gtest.h>

namespace {

TEST(FormatsEnregistrement, ListeSelonLesCapacites)
{
    EXPECT_EQ(ModesDisponibles(0).size(), 0u);
    const std::vector<TmodeSon> seul = ModesDisponibles(0x800);
    ASSERT_EQ(seul.size(), 1u);
    // 0x800 is bit 11, the last of the twelve, so a lone high bit still gives a list of one.
    EXPECT_EQ(TexteModeSon(seul[0]), QStringLiteral("44100 Hz 16 bits stereo"));

    // Every bit of the table: the twelve formats, mono first.
    const std::vector<TmodeSon> tous = ModesDisponibles(0xFFF);
    ASSERT_EQ(tous.size(), 12u);
    EXPECT_EQ(TexteModeSon(tous[0]), QStringLiteral("11025 Hz 8 bits"));
    EXPECT_EQ(TexteModeSon(tous[5]), QStringLiteral("44100 Hz 16 bits"));
    EXPECT_EQ(TexteModeSon(tous[6]), QStringLiteral("11025 Hz 8 bits stereo"));
    EXPECT_EQ(ModesDisponibles(0x4 | 0x8), (std::vector<TmodeSon>{{false, 11025, 16}, {true, 11025, 16}}));
}

TEST(FormatsEnregistrement, IndexGardeDansLaListe)
{
    // A stored index can outlast its list: 11 of 6 falls to the last entry, a negative one to the
    // first, and an empty list gives -1.
    EXPECT_EQ(IndexModeChoisi(11, 6), 5);
    EXPECT_EQ(IndexModeChoisi(3, 6), 3);
    EXPECT_EQ(IndexModeChoisi(-2, 6), 0);
    EXPECT_EQ(IndexModeChoisi(0, 0), -1);
}

TEST(NiveauEntree, CreteDUnTampon)
{
    // 8-bit samples below the middle count as no level.
    const QByteArray bas(4096, char(20));
    EXPECT_EQ(CreteTampon(bas.constData(), bas.size(), true), 0);
    QByteArray huit(4096, char(128));
    huit[7] = char(200);
    huit[9] = char(0);
    // 200 - 128 = 72; the 0 at index 9 lies further from the middle, but below it.
    EXPECT_EQ(CreteTampon(huit.constData(), huit.size(), true), 72);

    QByteArray seize(4096, '\0');
    seize[10] = char(0x00); // -32768
    seize[11] = char(0x80);
    EXPECT_EQ(CreteTampon(seize.constData(), seize.size(), false), 128);
    seize[11] = char(0xF0); // -4096
    seize[21] = char(0x05); // 0x0500 = 1280
    // Levels are in 1/256 of the sample: 4096 / 256 = 16 beats 1280 / 256 = 5.
    EXPECT_EQ(CreteTampon(seize.constData(), seize.size(), false), 16);
}

TEST(NiveauEntree, MaintienDeLaCrete)
{
    EXPECT_EQ(TmaintienCrete::NbreTampons(44100, 16), 32);
    EXPECT_EQ(TmaintienCrete::NbreTampons(22050, 16), 16);
    EXPECT_EQ(TmaintienCrete::NbreTampons(11025, 16), 8);
    EXPECT_EQ(TmaintienCrete::NbreTampons(44100, 8), 16);
    EXPECT_EQ(TmaintienCrete::NbreTampons(11025, 8), 4);

    TmaintienCrete crete;
    crete.Initialise(11025, 8);
    EXPECT_EQ(crete.Ajoute(100), 100);
    // The peak stays shown for the four buffers held, then the level falls back.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(crete.Ajoute(10), 100) << i;
    EXPECT_EQ(crete.Ajoute(10), 10);
    EXPECT_EQ(crete.Ajoute(50), 50);
}

} // namespace
