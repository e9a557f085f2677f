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

    const TDateTimeParts p =
        DecodeDateTime(ComposeDateTime(EncodeDate(1899, 12, 29), EncodeTime(6, 0, 0, 0)));
    EXPECT_EQ(ComposeDateTime(EncodeDate(1899, 12, 29), EncodeTime(6, 0, 0, 0)), -1.25);
    EXPECT_EQ((std::array<int, 5>{p.Year, p.Month, p.Day, p.Hour, p.Min}),
              (std::array<int, 5>{1899, 12, 29, 6, 0}));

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
    EXPECT_THROW(DecodeDateTime(3e6), EConversionError);
    EXPECT_THROW(DecodeDateTime(std::nan("")), EConversionError);
}
