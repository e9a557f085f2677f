#include "fits/LumevantDataWrite.h"

#include "fits/LumevantDataRead_cadre.h"
#include "fits/LumevantOrderByte.h"

namespace Lumevant {

namespace {

using namespace Cadre;

// One user value v into one stored sample, the inverse of reading. Scaled: (v - BZERO) / BSCALE
// in double arithmetic, a true division. Floating-point samples take the nearest value of their
// type (an integer goes to single precision in one rounding). Integer samples keep the low bits
// of an integer: the user integer itself for plain and offset keys (the offset subtracted with
// wrap-around, so a 64-bit value beyond 2^53 keeps its exact low bits), else the rounded double;
// under the unsigned 64-bit offset a floating-point value is rounded before the offset goes.
template <TBitPix B, TVariante V, TRep R>
inline typename TStocke<B>::Type VersStocke(TElement<R> v, double Echelle, double Zero)
{
    using E = TElement<R>;
    using S = typename TStocke<B>::Type;
    if constexpr (V == varScaled) {
        return DepuisDouble<S>((double(v) - Zero) / Echelle);
    } else if constexpr (V == varOffset && sizeof(S) == 8) {
        if constexpr (cFlottant<E>) {
            return StockeNonSigne64(double(v));
        } else {
            return static_cast<S>(static_cast<std::uint64_t>(v) ^ cDecalage64);
        }
    } else if constexpr (cFlottant<S>) {
        return static_cast<S>(v);
    } else if constexpr (cFlottant<E>) {
        double d = double(v);
        if constexpr (V == varOffset) {
            d = d - double(TStocke<B>::Decalage);
        }
        return static_cast<S>(ArrondiEntier64(d));
    } else {
        auto u = static_cast<std::uint64_t>(v);
        if constexpr (V == varOffset) {
            u -= static_cast<std::uint64_t>(TStocke<B>::Decalage);
        }
        return static_cast<S>(u);
    }
}

struct TEcriture {
    // Per region row: one seek, the conversion of the row's elements into the shared buffer, then
    // one write. Nothing is read, so the samples of the data row outside the region keep their bytes.
    template <TBitPix B, TVariante V, TRep R, bool Swapping>
    static void Proc(TRepArray& Data, const TDataHandle& Handle)
    {
        using S = typename TStocke<B>::Type;
        constexpr std::int32_t taille = sizeof(S);
        const TPlan plan = PlanDeRegion(Handle, taille);
        const auto& tableau = TableauUtilisateur<R>(Data, plan.Colonnes, plan.Lignes);
        const double echelle = Handle.BScale;
        const double zero = Handle.BZero;
        TGardeTampon tampon(Handle.Buffer, plan.OctetsLigne);
        std::int64_t position = plan.Position;
        for (std::int32_t y = 0; y < plan.Lignes; ++y) {
            Handle.Stream->Seek(position, soBeginning);
            position += plan.Pas;
            std::uint8_t* octets = tampon.Octets();
            for (std::int32_t x = 0; x < plan.Colonnes; ++x) {
                Range<S, Swapping>(
                    octets + std::size_t(x) * taille,
                    VersStocke<B, V, R>(tableau[std::size_t(x)][std::size_t(y)], echelle, zero));
            }
            // A short write would leave the row half written while the caller believes it stored.
            if (Handle.Stream->Write(octets, plan.OctetsLigne) != plan.OctetsLigne) {
                throw EFitsException(QStringLiteral("Error accessing the stream"), 3005);
            }
        }
    }
};

constexpr auto cTableEcriture = FaitTable<TEcriture>();

} // namespace

TProcDataAccess ProcWriteDeCle(TBitPix BitPix, TVariante Variante, TRep Rep, bool Swapping)
{
    return Cherche(cTableEcriture, BitPix, Variante, Rep, Swapping);
}

void SelectProcWrite(TBitPix BitPix, double BScale, double BZero, TRep Rep, TProcDataAccess& Proc)
{
    Proc = nullptr;
    const bool swapping = HostOrderReversed();
    Proc = ProcWriteDeCle(BitPix, VarianteConversion(BitPix, BScale, BZero), Rep, swapping);
}

} // namespace Lumevant
