#pragma once
// Test bench of the sample conversion routines: a stream that records its calls, a row buffer
// provider that counts its loans, and independent formulas for rounding, wrapping and byte order.
#include "fits/LumevantCommon.h"
#include "fits/LumevantOrderByte.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <variant>
#include <vector>

namespace BancEchantillons {

using namespace Lumevant;

// A memory stream that records every absolute seek, read and write, and can withhold the last
// bytes of each transfer to stand for a stream that delivers less than asked.
class TFluxTemoin : public TMemoryStream {
public:
    struct TAppel {
        char Op; // 'S' seek, 'R' read, 'W' write
        std::int64_t Position;
        std::int32_t Nombre;
    };

    using TMemoryStream::TMemoryStream;

    std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override
    {
        if (Origin == soBeginning) {
            Appels.push_back({'S', Offset, 0});
        }
        return TMemoryStream::Seek(Offset, Origin);
    }
    std::int32_t Read(void* Buffer, std::int32_t Count) override
    {
        Appels.push_back({'R', TMemoryStream::Seek(0, soCurrent), Count});
        return TMemoryStream::Read(Buffer, Count > Manque ? Count - Manque : 0);
    }
    std::int32_t Write(const void* Buffer, std::int32_t Count) override
    {
        Appels.push_back({'W', TMemoryStream::Seek(0, soCurrent), Count});
        return TMemoryStream::Write(Buffer, Count > Manque ? Count - Manque : 0);
    }

    std::vector<TAppel> Appels;
    std::int32_t Manque = 0;
};

// A stream of any size that holds zeros and accepts every write, for positions far past 2^31.
class TFluxSansFin : public TStream {
public:
    std::int32_t Read(void* Buffer, std::int32_t Count) override
    {
        std::memset(Buffer, 0, std::size_t(Count));
        return Count;
    }
    std::int32_t Write(const void*, std::int32_t Count) override { return Count; }
    std::int64_t Seek(std::int64_t Offset, TSeekOrigin) override
    {
        Positions.push_back(Offset);
        return Offset;
    }
    std::int64_t Size() override { return INT64_MAX; }
    void SetSize(std::int64_t) override {}

    std::vector<std::int64_t> Positions;
};

// Lends one row buffer, as the library's shared conversion buffer does, and counts the loans.
struct TPreteur {
    TA08u1 Tampon;
    int Prets = 0;
    int Retours = 0;
    bool Refuse = false;

    TManagerDataBuffer Gestion()
    {
        TManagerDataBuffer g;
        g.Allocate = [this](TA08u1*& b, std::int32_t n) {
            ++Prets;
            if (Refuse) {
                throw std::bad_alloc();
            }
            if (std::int64_t(Tampon.size()) < n) {
                Tampon.resize(std::size_t(n));
            }
            b = &Tampon;
        };
        g.Release = [this](TA08u1*& b) {
            ++Retours;
            b = nullptr;
        };
        return g;
    }
};

inline TDataHandle Poignee(TStream& Flux, TPreteur& Preteur, TBitPix BitPix, std::uint16_t NAxis1, TRgn Rgn,
                           double BScale = 1.0, double BZero = 0.0, std::int64_t Decalage = 0)
{
    TDataHandle h;
    h.ReqRgn = Rgn;
    h.Buffer = Preteur.Gestion();
    h.Stream = &Flux;
    h.StreamOffset = Decalage;
    h.BitPix = BitPix;
    h.NAxis1 = NAxis1;
    h.BScale = BScale;
    h.BZero = BZero;
    return h;
}

// Rounding to the nearest integer with ties to even, worked out from floor, independent of the
// library's rounding; NaN, infinities and values beyond the signed 64-bit range give INT64_MIN.
inline std::int64_t ArrondiTemoin(double x)
{
    if (std::isnan(x) || x < -0x1p63 || x >= 0x1p63) {
        return INT64_MIN;
    }
    const double bas = std::floor(x);
    const double reste = x - bas;
    double r = bas;
    if (reste > 0.5 || (reste == 0.5 && std::fmod(bas, 2.0) != 0.0)) {
        r = bas + 1.0;
    }
    if (r >= 0x1p63) {
        return INT64_MIN;
    }
    return static_cast<std::int64_t>(r);
}

// n modulo 2^Bits, read as signed or unsigned.
inline __int128 Tronque(__int128 n, int Bits, bool Signe)
{
    const __int128 module = __int128(1) << Bits;
    __int128 r = n % module;
    if (r < 0) {
        r += module;
    }
    if (Signe && r >= module / 2) {
        r -= module;
    }
    return r;
}

template <typename T> __int128 Tronque(__int128 n)
{
    return Tronque(n, int(sizeof(T) * 8), std::is_signed_v<T>);
}

// The bytes of Value as the stream holds them for a routine: a swapping routine expects the host
// bytes reversed, a direct one the host bytes themselves.
template <typename T> void AjouteOctets(std::vector<std::uint8_t>& Octets, T Valeur, bool Swapping)
{
    std::uint8_t b[sizeof(T)];
    std::memcpy(b, &Valeur, sizeof(T));
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        Octets.push_back(Swapping ? b[sizeof(T) - 1 - i] : b[i]);
    }
}

// The big-endian bytes of a sample as a FITS file holds them.
template <typename T> std::vector<std::uint8_t> GrosBoutiste(T Valeur)
{
    std::vector<std::uint8_t> o;
    AjouteOctets(o, Valeur, std::endian::native == std::endian::little);
    return o;
}

// Floating-point values compare bit for bit, every NaN matching every NaN.
template <typename T> bool Meme(T a, T b)
{
    if constexpr (std::is_floating_point_v<T>) {
        if (std::isnan(a) || std::isnan(b)) {
            return std::isnan(a) && std::isnan(b);
        }
        return a == b && std::signbit(a) == std::signbit(b);
    } else {
        return a == b;
    }
}

template <std::size_t I> bool MemeAlternative(const TRepArray& a, const TRepArray& b)
{
    if constexpr (I == 0) {
        return true;
    } else {
        const auto& x = std::get<I>(a);
        const auto& y = std::get<I>(b);
        if (x.size() != y.size()) {
            return false;
        }
        for (std::size_t c = 0; c < x.size(); ++c) {
            if (x[c].size() != y[c].size()) {
                return false;
            }
            for (std::size_t l = 0; l < x[c].size(); ++l) {
                if (!Meme(x[c][l], y[c][l])) {
                    return false;
                }
            }
        }
        return true;
    }
}

template <std::size_t... I>
bool MemesTableaux(const TRepArray& a, const TRepArray& b, std::index_sequence<I...>)
{
    bool meme = a.index() == b.index();
    ((meme && a.index() == I ? (meme = MemeAlternative<I>(a, b)) : false), ...);
    return meme;
}

// Two user arrays of one representation holding the same elements (NaN matching NaN).
inline bool MemesTableaux(const TRepArray& a, const TRepArray& b)
{
    return MemesTableaux(a, b, std::make_index_sequence<std::variant_size_v<TRepArray>>{});
}

} // namespace BancEchantillons
