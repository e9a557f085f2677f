/*
 * Checks the conversion between calendar dates and day numbers counted from 1899-12-30, with the
 * time of day as a fraction of a day. Dates and times are encoded separately, joined by
 * ComposeDateTime and split again by DecodeDateTime, so most cases are round trips compared field
 * by field. The rest pin the accepted ranges and the rounding to the millisecond, which can carry
 * into the next day.
 */
#include "fits/datetime.h"

#include "fits/format.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using namespace Lumevant;

TEST(FitsCalendrier, JoursDepuisLeTrenteDecembre1899)
{
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
    EXPECT_EQ(EncodeDate(1900, 1, 1), 2.0);
    EXPECT_EQ(EncodeDate(2020, 1, 2), 43832.0);
    EXPECT_EQ(EncodeDate(2000, 2, 29), 36585.0);
    EXPECT_EQ(EncodeTime(6, 0, 0, 0), 0.25);

    // Before day zero the fraction grows away from zero: 29 December is -1 and 6:00 is 0.25, which
    // compose to -1.25. A plain sum would give -0.75, which means 18:00 on 30 December.
    const TDateTimeParts p =
        DecodeDateTime(ComposeDateTime(EncodeDate(1899, 12, 29), EncodeTime(6, 0, 0, 0)));
    EXPECT_EQ(ComposeDateTime(EncodeDate(1899, 12, 29), EncodeTime(6, 0, 0, 0)), -1.25);
    EXPECT_EQ((std::array<int, 5>{p.Year, p.Month, p.Day, p.Hour, p.Min}),
              (std::array<int, 5>{1899, 12, 29, 6, 0}));

    // Day numbers from zero up can simply be added to the time. This is the last millisecond of
    // the range, and the first day of year 1 below is its other end.
    const TDateTimeParts q = DecodeDateTime(EncodeDate(9999, 12, 31) + EncodeTime(23, 59, 59, 999));
    EXPECT_EQ((std::array<int, 7>{q.Year, q.Month, q.Day, q.Hour, q.Min, q.Sec, q.MSec}),
              (std::array<int, 7>{9999, 12, 31, 23, 59, 59, 999}));
    const TDateTimeParts r = DecodeDateTime(EncodeDate(1, 1, 1));
    EXPECT_EQ((std::array<int, 3>{r.Year, r.Month, r.Day}), (std::array<int, 3>{1, 1, 1}));
}

TEST(FitsCalendrier, DatesQueLeCalendrierNAPas)
{
    EXPECT_THROW(EncodeDate(2021, 2, 29), EConversionError);
    EXPECT_THROW(EncodeDate(2020, 4, 31), EConversionError);
    EXPECT_THROW(EncodeDate(2020, 13, 1), EConversionError);
    EXPECT_THROW(EncodeDate(0, 1, 1), EConversionError);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConversionError);
    EXPECT_THROW(EncodeTime(0, 60, 0, 0), EConversionError);
    // 9999-12-31 is day 2958465, so 3e6 lies beyond the last year that decodes.
    EXPECT_THROW(DecodeDateTime(3e6), EConversionError);
    EXPECT_THROW(DecodeDateTime(std::nan("")), EConversionError);
}

// Before 1899-12-30 the day counts backwards while the time of day counts forwards: a time that
// rounds up to midnight gives the next day there too.
TEST(FitsCalendrier, ArrondiALaMillisecondeVersLeJourSuivant)
{
    struct Cas {
        int annee, mois, jour;
        double secondes; // of the time of day
        std::array<int, 7> attendu;
    };
    // 86399.9996 s is 86399999.6 ms, which rounds to a full day, while 86399.9994 s stays at
    // 23:59:59.999. For 1899-12-29 the composed value is just short of -2: rounding that number
    // itself would land on the 28th, where the 30th is expected.
    const Cas cas[] = {
        {1850, 6, 1, 86399.9996, {1850, 6, 2, 0, 0, 0, 0}},
        {1899, 12, 29, 86399.9996, {1899, 12, 30, 0, 0, 0, 0}},
        {1600, 2, 28, 86399.9999, {1600, 2, 29, 0, 0, 0, 0}},
        {1899, 12, 30, 86399.9996, {1899, 12, 31, 0, 0, 0, 0}},
        {1850, 6, 1, 86399.9994, {1850, 6, 1, 23, 59, 59, 999}},
        {1850, 6, 1, 43199.9996, {1850, 6, 1, 12, 0, 0, 0}},
        {2100, 12, 31, 86399.9996, {2101, 1, 1, 0, 0, 0, 0}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.annee << "-" << c.mois << "-" << c.jour << " + " << c.secondes);
        const TDateTimeParts p = DecodeDateTime(
            ComposeDateTime(EncodeDate(std::uint16_t(c.annee), std::uint16_t(c.mois), std::uint16_t(c.jour)),
                            c.secondes / 86400));
        EXPECT_EQ((std::array<int, 7>{p.Year, p.Month, p.Day, p.Hour, p.Min, p.Sec, p.MSec}), c.attendu);
    }
}
