#pragma once
// What the read and write routines share: the host types of samples and user elements, the loads
// and stores of big-endian samples, the guards of the user array and of the row buffer, and the
// tables that map a key to its routine. Included by the two units' sources only.
#include "fits/LumevantDataRead.h"
#include "fits/LumevantOrderByte.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>
#include <variant>

namespace Lumevant::Cadre {

// ---------------------------------------------------------------------------------------------
// Host types

template <TBitPix B> struct TStocke;
template <> struct TStocke<bi64f> {
    using Type = double;
};
template <> struct TStocke<bi32f> {
    using Type = float;
};
template <> struct TStocke<bi08u> {
    using Type = std::uint8_t;
    static constexpr std::int64_t Decalage = -128; // BZERO of signed bytes
};
template <> struct TStocke<bi16c> {
    using Type = std::int16_t;
    static constexpr std::int64_t Decalage = 32768; // BZERO of unsigned 16-bit integers
};
template <> struct TStocke<bi32c> {
    using Type = std::int32_t;
    static constexpr std::int64_t Decalage = 2147483648; // BZERO of unsigned 32-bit integers
};
template <> struct TStocke<bi64c> {
    using Type = std::int64_t;
    static constexpr std::uint64_t Decalage = cDecalage64; // BZERO of unsigned 64-bit integers
};

// The user array and its element for a representation (the TRepArray alternative of its ordinal).
template <TRep R> using TTableau = std::variant_alternative_t<R, TRepArray>;
template <TRep R> using TElement = typename TTableau<R>::value_type::value_type;

template <typename T> constexpr bool cFlottant = std::is_floating_point_v<T>;

// ---------------------------------------------------------------------------------------------
// Samples in the row buffer. A swapping routine reverses the bytes of each sample; a direct one
// takes it in host order. memcpy keeps the loads free of alignment and aliasing assumptions.

template <std::size_t N> struct TMot;
template <> struct TMot<1> {
    using Type = std::uint8_t;
    static Type Inverse(Type v) { return v; }
};
template <> struct TMot<2> {
    using Type = std::uint16_t;
    static Type Inverse(Type v) { return SwapWord(v); }
};
template <> struct TMot<4> {
    using Type = std::uint32_t;
    static Type Inverse(Type v) { return std::uint32_t(SwapInt32(std::int32_t(v))); }
};
template <> struct TMot<8> {
    using Type = std::uint64_t;
    static Type Inverse(Type v) { return std::uint64_t(SwapInt64(std::int64_t(v))); }
};

template <typename S, bool Swapping> inline S Charge(const std::uint8_t* Octets)
{
    using M = TMot<sizeof(S)>;
    typename M::Type mot;
    std::memcpy(&mot, Octets, sizeof mot);
    if constexpr (Swapping) {
        mot = M::Inverse(mot);
    }
    return std::bit_cast<S>(mot);
}

template <typename S, bool Swapping> inline void Range(std::uint8_t* Octets, S Valeur)
{
    using M = TMot<sizeof(S)>;
    auto mot = std::bit_cast<typename M::Type>(Valeur);
    if constexpr (Swapping) {
        mot = M::Inverse(mot);
    }
    std::memcpy(Octets, &mot, sizeof mot);
}

// A double into a user element or a stored sample: floating-point targets round to nearest, ties
// to even (infinities beyond their range); integer targets take the low bits of ArrondiEntier64.
template <typename T> inline T DepuisDouble(double x)
{
    if constexpr (cFlottant<T>) {
        return static_cast<T>(x);
    } else {
        return static_cast<T>(ArrondiEntier64(x));
    }
}

// ---------------------------------------------------------------------------------------------
// Guards

// The user array of a routine, checked so that the routine never steps outside it: it must hold
// the routine's representation, at least Colonnes columns, and each of them at least Lignes
// elements (the data frame measures only the first column).
template <TRep R> TTableau<R>& TableauUtilisateur(TRepArray& Data, std::int32_t Colonnes, std::int32_t Lignes)
{
    auto* tableau = std::get_if<R>(&Data);
    if (tableau == nullptr) {
        if (Data.index() == 0) {
            throw EFitsFrameException(QStringLiteral("Data access: the data buffer is nil"), 3305);
        }
        throw EFitsFrameException(QStringLiteral("Data access: unknown user representation of data"), 3301);
    }
    if (std::int64_t(tableau->size()) < Colonnes) {
        throw EFitsFrameException(
            QStringLiteral("Data access: the data buffer holds fewer columns (%d) than the region (%d)"),
            {tableau->size(), Colonnes}, 3306);
    }
    for (std::int32_t x = 0; x < Colonnes; ++x) {
        const auto& colonne = (*tableau)[std::size_t(x)];
        if (std::int64_t(colonne.size()) < Lignes) {
            throw EFitsFrameException(
                QStringLiteral("Data access: the data buffer holds fewer rows (%d) than the region (%d)"),
                {colonne.size(), Lignes}, 3307);
        }
    }
    return *tableau;
}

// Borrows the shared row buffer and gives it back whatever happens, also when Allocate fails.
class TGardeTampon {
public:
    TGardeTampon(const TManagerDataBuffer& Gestion, std::int32_t Taille) : FGestion(Gestion)
    {
        try {
            FGestion.Allocate(FTampon, Taille);
        } catch (...) {
            Rend();
            throw;
        }
    }
    ~TGardeTampon() { Rend(); }
    TGardeTampon(const TGardeTampon&) = delete;
    TGardeTampon& operator=(const TGardeTampon&) = delete;

    std::uint8_t* Octets() { return FTampon->data(); }

private:
    void Rend()
    {
        if (FGestion.Release) {
            FGestion.Release(FTampon);
        }
    }

    const TManagerDataBuffer& FGestion;
    TA08u1* FTampon = nullptr;
};

// Where a region starts in the stream and how its rows are laid out, in 64-bit arithmetic so
// that positions past 2^31 bytes do not wrap. Negative counts are taken as empty.
struct TPlan {
    std::int64_t Position;
    std::int64_t Pas;         // length of a whole data row
    std::int32_t OctetsLigne; // length of one region row
    std::int32_t Colonnes;
    std::int32_t Lignes;
};

inline TPlan PlanDeRegion(const TDataHandle& Handle, std::int32_t TailleEchantillon)
{
    const TRgn& rgn = Handle.ReqRgn;
    TPlan plan;
    plan.Colonnes = rgn.ColsCount > 0 ? rgn.ColsCount : 0;
    plan.Lignes = rgn.RowsCount > 0 ? rgn.RowsCount : 0;
    plan.Position = Handle.StreamOffset +
                    (std::int64_t(Handle.NAxis1) * rgn.Y1 + std::int64_t(rgn.X1)) * TailleEchantillon;
    plan.Pas = std::int64_t(Handle.NAxis1) * TailleEchantillon;
    plan.OctetsLigne = plan.Colonnes * TailleEchantillon;
    return plan;
}

// ---------------------------------------------------------------------------------------------
// Tables of routines, indexed by stored type, variant, representation and byte order.

constexpr std::size_t cNbBitPix = bi64c + 1;
constexpr std::size_t cNbVariantes = varScaled + 1;
constexpr std::size_t cNbRep = rep64c + 1;
constexpr std::size_t cTailleTable = cNbBitPix * cNbVariantes * cNbRep * 2;

constexpr bool CleValide(TBitPix B, TVariante V, TRep R)
{
    if (B == biUnknown || R == repUnknown) {
        return false;
    }
    return V != varOffset || B == bi08u || B == bi16c || B == bi32c || B == bi64c;
}

// Famille::Proc<B, V, R, Swapping> is the routine of a key; TProc the type of the routines.
template <typename Famille, typename TProc, std::size_t I> constexpr TProc Entree()
{
    constexpr auto B = TBitPix(I / (2 * cNbRep * cNbVariantes));
    constexpr auto V = TVariante(I / (2 * cNbRep) % cNbVariantes);
    constexpr auto R = TRep(I / 2 % cNbRep);
    constexpr bool swapping = I % 2 == 1;
    if constexpr (!CleValide(B, V, R)) {
        return nullptr;
    } else if constexpr (B == bi08u) {
        // A one-byte sample has no byte order: one routine serves both.
        return &Famille::template Proc<B, V, R, false>;
    } else {
        return &Famille::template Proc<B, V, R, swapping>;
    }
}

template <typename Famille, typename TProc, std::size_t... I>
constexpr std::array<TProc, sizeof...(I)> FaitTable(std::index_sequence<I...>)
{
    return {Entree<Famille, TProc, I>()...};
}

template <typename Famille, typename TProc = TProcDataAccess> constexpr auto FaitTable()
{
    return FaitTable<Famille, TProc>(std::make_index_sequence<cTailleTable>{});
}

template <typename TProc>
inline TProc Cherche(const std::array<TProc, cTailleTable>& Table, TBitPix BitPix, TVariante Variante,
                     TRep Rep, bool Swapping)
{
    if (BitPix >= cNbBitPix || Variante >= cNbVariantes || Rep >= cNbRep) {
        return nullptr;
    }
    return Table[((std::size_t(BitPix) * cNbVariantes + Variante) * cNbRep + Rep) * 2 + (Swapping ? 1 : 0)];
}

} // namespace Lumevant::Cadre
