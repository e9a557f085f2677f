#pragma once
// Host byte order and the byte reversals between big-endian FITS samples and host values.
#include <bit>
#include <cstdint>

namespace Lumevant {

// True when the host does not store 16-bit words big-endian (every little-endian host).
bool HostOrderReversed();

// Each reversal turns the first byte of its value into the last.
inline std::uint16_t SwapWord(std::uint16_t Value)
{
    return __builtin_bswap16(Value);
}

inline std::int32_t SwapInt32(std::int32_t Value)
{
    return std::int32_t(__builtin_bswap32(std::uint32_t(Value)));
}

// Value is a raw 32-bit word as read from the stream.
inline float SwapInt32AsSingle(std::int32_t Value)
{
    return std::bit_cast<float>(__builtin_bswap32(std::uint32_t(Value)));
}

inline float SwapSingle(float Value)
{
    return std::bit_cast<float>(__builtin_bswap32(std::bit_cast<std::uint32_t>(Value)));
}

inline std::int64_t SwapInt64(std::int64_t Value)
{
    return std::int64_t(__builtin_bswap64(std::uint64_t(Value)));
}

// Value is a raw 64-bit word as read from the stream.
inline double SwapInt64AsDouble(std::int64_t Value)
{
    return std::bit_cast<double>(__builtin_bswap64(std::uint64_t(Value)));
}

inline double SwapDouble(double Value)
{
    return std::bit_cast<double>(__builtin_bswap64(std::bit_cast<std::uint64_t>(Value)));
}

} // namespace Lumevant
