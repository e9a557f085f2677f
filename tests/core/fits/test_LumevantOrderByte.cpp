/*
 * Checks the routines that reverse the bytes of integers and floating-point values, as needed to
 * read big-endian samples on a little-endian host. Integer results are compared as constants,
 * while floating-point ones start from bytes in stream order, copied into a host value and then
 * reversed. The last test reverses twice and compares bit patterns.
 */
#include "fits/LumevantOrderByte.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace Lumevant;

namespace {

// The host value whose memory holds these bytes in this order, as a stream read leaves it.
template <typename T, std::size_t N> T DepuisOctets(const std::uint8_t (&octets)[N])
{
    static_assert(sizeof(T) == N);
    T v;
    std::memcpy(&v, octets, N);
    return v;
}

} // namespace

TEST(LumevantOrderByte, OrdreDeLHote)
{
    EXPECT_EQ(HostOrderReversed(), std::endian::native == std::endian::little);
}

TEST(LumevantOrderByte, InversionsDesOctets)
{
    EXPECT_EQ(SwapWord(0x1234), 0x3412);
    EXPECT_EQ(SwapInt32(0x11223344), 0x44332211);
    EXPECT_EQ(SwapInt64(0x0102030405060708), 0x0807060504030201);
    // A negative input: right shifts that extend the sign would spread ones into the other bytes.
    EXPECT_EQ(SwapInt32(std::int32_t(0xFF000080u)), std::int32_t(0x800000FFu));
}

TEST(LumevantOrderByte, EchantillonsFlottantsDuFlux)
{
    if (!HostOrderReversed()) {
        GTEST_SKIP() << "big-endian host: stream samples need no reversal";
    }
    // Big-endian 1.0: sign 0, exponent field 0x3FF, fraction 0.
    const std::uint8_t un64[8] = {0x3F, 0xF0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(SwapInt64AsDouble(DepuisOctets<std::int64_t>(un64)), 1.0);
    EXPECT_EQ(SwapDouble(DepuisOctets<double>(un64)), 1.0);
    const std::uint8_t un32[4] = {0x3F, 0x80, 0, 0};
    EXPECT_EQ(SwapInt32AsSingle(DepuisOctets<std::int32_t>(un32)), 1.0f);
    EXPECT_EQ(SwapSingle(DepuisOctets<float>(un32)), 1.0f);
    const std::uint8_t pi32[4] = {0x40, 0x49, 0x0F, 0xDB};
    EXPECT_EQ(double(SwapInt32AsSingle(DepuisOctets<std::int32_t>(pi32))), 3.1415927410125732);
}

TEST(LumevantOrderByte, AllerRetourGardeChaqueBit)
{
    // A NaN with a payload survives two reversals unchanged.
    const std::uint64_t nan = 0x7FF4000000000123u;
    const double d = std::bit_cast<double>(nan);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(SwapDouble(SwapDouble(d))), nan);
    const std::uint32_t nanf = 0x7FA00123u;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(SwapSingle(SwapSingle(std::bit_cast<float>(nanf)))), nanf);
}
