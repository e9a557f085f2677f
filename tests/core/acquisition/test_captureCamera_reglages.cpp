// The camera windows' rules without a screen: ticks, values sent, format texts and the camera
// chosen from the stored name.
#include "acquisition/captureCamera_reglages.h"

#include <gtest/gtest.h>

#include <climits>

TEST(ReglagesCamera, GraduationsEtValeursEnvoyees)
{
    struct Cas {
        int mini, maxi, pas, frequence;
    };
    // Each expected value is the number of steps divided by 25, truncated and raised to at least
    // 1: 255 / 25 gives 10 and 26 / 25 gives 1. A zero or negative step also gives 1. The full int
    // range spans 4294967295, too wide for an int, and yields 171798691.
    const Cas cas[] = {{0, 255, 1, 10}, {-10, 10, 1, 1}, {0, 100, 5, 1}, {0, 255, 0, 1},
                       {0, 255, -3, 1}, {0, 26, 1, 1},   {0, 25, 1, 1},  {INT_MIN, INT_MAX, 1, 171798691}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.mini << ".." << c.maxi << " step " << c.pas);
        EXPECT_EQ(FrequenceGraduation(c.mini, c.maxi, c.pas), c.frequence);
    }
    struct Envoi {
        int position, pas, mini, maxi, valeur;
    };
    // A range whose start is not a multiple of its step takes start + k·step only, never a value
    // outside it.
    const Envoi envois[] = {{7, 2, 0, 255, 6},     {-7, 2, -10, 10, -6}, {128, 1, 0, 255, 128},
                            {99, 10, 0, 100, 90},  {7, 0, 0, 255, 7},    {-7, -2, -10, 10, -7},
                            {1, 2, 1, 255, 1},     {8, 2, 1, 255, 7},    {255, 2, 1, 255, 255},
                            {-7, 2, -7, 7, -7},    {-4, 2, -7, 7, -3},   {-1, 2, -8, -1, -2},
                            {4, 4, 3, 5, 3},       {INT_MAX, 3, INT_MIN, INT_MAX, INT_MAX}};
    // The graduation next to the position on the side of zero is expected: from -7 by 2, position
    // -4 lies between -5 and -3 and gives -3. If that one passes the maximum, the one below is
    // taken: from -8 by 2, position -1 would give 0, so -2 is sent. A step of zero or less returns
    // the position.
    for (const Envoi& e : envois) {
        SCOPED_TRACE(testing::Message() << e.position << " step " << e.pas << " in " << e.mini << ".." << e.maxi);
        EXPECT_EQ(ValeurGraduee(e.position, e.pas, e.mini, e.maxi), e.valeur);
    }
}

TEST(ReglagesCamera, TexteDesFormats)
{
    // The rate is 10000000 divided by the interval, truncated: 333667 gives 29.97, shown as 29Hz,
    // and 20000000 gives 0.5, shown as 0Hz. An interval of zero or less leaves the rate out.
    EXPECT_EQ(TexteFormatCamera(640, 480, 333333), QStringLiteral("640x480 30Hz"));
    EXPECT_EQ(TexteFormatCamera(640, 480, 333667), QStringLiteral("640x480 29Hz"));
    EXPECT_EQ(TexteFormatCamera(640, 480, 0), QStringLiteral("640x480"));
    EXPECT_EQ(TexteFormatCamera(1920, 1080, -5), QStringLiteral("1920x1080"));
    EXPECT_EQ(TexteFormatCamera(320, 240, 20000000), QStringLiteral("320x240 0Hz"));
}

TEST(ReglagesCamera, CameraMemorisee)
{
    const QStringList deux{QStringLiteral("USB"), QStringLiteral("Intégrée"), QStringLiteral("USB")};
    // Among identical names the last one wins. The match is case-sensitive, an unknown or empty
    // name falls back to index 0, and an empty list gives -1.
    EXPECT_EQ(IndexCameraMemorisee(deux, QStringLiteral("USB")), 2);
    EXPECT_EQ(IndexCameraMemorisee(deux, QStringLiteral("Intégrée")), 1);
    EXPECT_EQ(IndexCameraMemorisee(deux, QStringLiteral("usb")), 0);
    EXPECT_EQ(IndexCameraMemorisee(deux, QString()), 0);
    EXPECT_EQ(IndexCameraMemorisee({}, QStringLiteral("USB")), -1);
}
