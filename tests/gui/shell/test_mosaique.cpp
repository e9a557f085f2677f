// The places of tiled windows: side by side or one under the other while each window has its
// least size, columns or rows of several windows when not, and the nearest arrangement when no
// arrangement gives every window its least size.
#include "shell/mosaique.h"

#include <gtest/gtest.h>

namespace {

std::vector<QSize> Minimums(int n, QSize m)
{
    return std::vector<QSize>(static_cast<std::size_t>(n), m);
}

TEST(Mosaique, StripsWhileTheyHoldTheWindowsThenColumnsOrRowsOfSeveral)
{
    const QRect zone(0, 0, 1100, 700);
    struct Cas {
        int disposition;
        int n;
        QSize minimum;
        std::vector<QRect> places;
    };
    const Cas cas[] = {
        // Three windows side by side, or one under the other.
        {2, 3, {300, 200}, {{0, 0, 366, 700}, {366, 0, 367, 700}, {733, 0, 367, 700}}},
        {3, 2, {300, 200}, {{0, 0, 1100, 350}, {0, 350, 1100, 350}}},
        // Five windows too narrow side by side: three columns, the first window alone in its own.
        {2,
         5,
         {350, 250},
         {{0, 0, 366, 700},
          {366, 0, 367, 350},
          {366, 350, 367, 350},
          {733, 0, 367, 350},
          {733, 350, 367, 350}}},
        // Four windows too low one under the other: two rows of two.
        {3, 4, {350, 250}, {{0, 0, 550, 350}, {550, 0, 550, 350}, {0, 350, 550, 350}, {550, 350, 550, 350}}},
        // No arrangement gives 600 × 600 to two windows: the nearest, side by side.
        {3, 2, {600, 600}, {{0, 0, 550, 700}, {550, 0, 550, 700}}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::to_string(c.disposition) + ": " + std::to_string(c.n));
        EXPECT_EQ(PlacesMosaique(c.disposition, zone, Minimums(c.n, c.minimum)), c.places);
    }
    EXPECT_TRUE(PlacesMosaique(2, zone, {}).empty());
}

} // namespace
