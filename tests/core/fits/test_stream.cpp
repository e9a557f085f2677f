/*
 * Checks the memory stream's reads, writes, seeks and resizing through one stream whose position
 * carries over from step to step.
 */
#include "fits/stream.h"

#include <gtest/gtest.h>

using namespace Lumevant;

TEST(FitsFluxMemoire, LectureEcritureEtTaille)
{
    TMemoryStream flux({1, 2, 3, 4});
    std::uint8_t lu[8] = {};
    flux.SetPosition(2);
    EXPECT_EQ(flux.Read(lu, 8), 2);
    EXPECT_EQ(lu[0], 3);
    EXPECT_EQ(flux.Position(), 4);
    EXPECT_EQ(flux.Read(lu, 8), 0);

    // Writing past the end leaves zeros in the gap.
    const std::uint8_t ecrit[2] = {9, 8};
    EXPECT_EQ(flux.Seek(2, soEnd), 6);
    EXPECT_EQ(flux.Write(ecrit, 2), 2);
    EXPECT_EQ(flux.Bytes(), std::vector<std::uint8_t>({1, 2, 3, 4, 0, 0, 9, 8}));

    // Shrinking pulls the position back from 8 to 3. Growing again must give zeros, not the 4 that
    // was cut off.
    flux.SetSize(3);
    EXPECT_EQ(flux.Size(), 3);
    EXPECT_EQ(flux.Position(), 3);
    flux.SetSize(5);
    EXPECT_EQ(flux.Bytes(), std::vector<std::uint8_t>({1, 2, 3, 0, 0}));
}
