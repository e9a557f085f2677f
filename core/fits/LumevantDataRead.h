#pragma once
// Reading regions of a data array into user arrays: one routine for every key (stored type,
// user representation, variant, byte order) and the selector that hands out the routine of a key.
#include "fits/LumevantCommon.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace Lumevant {

// How BSCALE and BZERO are applied. Plain: BSCALE 1 and BZERO 0. Offset: BSCALE 1 and BZERO the
// stored type's integer offset (-128 for bi08u, 32768 for bi16c, 2147483648 for bi32c, 2^63 for
// bi64c), added in integer arithmetic. Scaled: every other pair, NaN included.
enum TVariante : std::uint8_t { varPlain, varOffset, varScaled };

// The variant of a stored type for a BSCALE and BZERO pair, compared exactly (a NaN equals nothing).
TVariante VarianteConversion(TBitPix BitPix, double BScale, double BZero);

// x rounded to the nearest signed 64-bit integer, ties to even. NaN, infinities and values outside
// the signed 64-bit range give the most negative 64-bit integer; no plain cast ever sees them.
inline std::int64_t ArrondiEntier64(double x)
{
    if (x >= -0x1p63 && x < 0x1p63) {
        // Every double of magnitude 2^52 or more is already whole, so the rounded value stays in
        // range and the cast is exact.
        return static_cast<std::int64_t>(std::nearbyint(x));
    }
    return std::numeric_limits<std::int64_t>::min();
}

// A stored 64-bit sample under BZERO 2^63 and BSCALE 1 is the unsigned value with the sign bit
// flipped: the offset added modulo 2^64, exact for every value.
constexpr std::uint64_t cDecalage64 = std::uint64_t(1) << 63;

inline std::uint64_t NonSigne64(std::int64_t Stocke)
{
    return std::uint64_t(Stocke) ^ cDecalage64;
}

// The stored sample of x under that offset: x rounded to the nearest integer, ties to even. NaN,
// infinities and values outside 0 .. 2^64 give the most negative sample (the value 0), as a
// scaled key gives for values it cannot store.
inline std::int64_t StockeNonSigne64(double x)
{
    const double r = std::nearbyint(x);
    if (r >= 0 && r < 0x1p64) {
        return std::int64_t(static_cast<std::uint64_t>(r) ^ cDecalage64);
    }
    return std::numeric_limits<std::int64_t>::min();
}

// Proc := the read routine of the key, or nil when the key has none. Swapping (byte-reversing)
// routines are chosen when HostOrderReversed answers True.
void SelectProcRead(TBitPix BitPix, double BScale, double BZero, TRep Rep, TProcDataAccess& Proc);

// The read routine of an explicit key; bi08u has one routine for both byte orders. Nil for a key
// without a routine (biUnknown, repUnknown, an ordinal out of range, an offset variant of bi64f
// or bi32f).
TProcDataAccess ProcReadDeCle(TBitPix BitPix, TVariante Variante, TRep Rep, bool Swapping);

// Proc := the band routine of the key, or nil when the key has none, chosen as SelectProcRead
// chooses.
void SelectProcReadBande(TBitPix BitPix, double BScale, double BZero, TRep Rep, TProcBandeRead& Proc);
// The band routine of an explicit key, as ProcReadDeCle.
TProcBandeRead ProcReadBandeDeCle(TBitPix BitPix, TVariante Variante, TRep Rep, bool Swapping);

} // namespace Lumevant
