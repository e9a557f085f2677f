#include "fits/LumevantDataRead.h"

#include "fits/LumevantDataRead_cadre.h"
#include "fits/LumevantOrderByte.h"

namespace Lumevant {

namespace {

using namespace Cadre;

// One stored sample s into one user element. Scaled: s x BSCALE + BZERO in double arithmetic,
// the product rounded before the sum. Plain and offset integer samples stay exact integers (the
// offset added in 64-bit arithmetic) until they reach the element, where they wrap at its width
// or round once to single precision.
template <TBitPix B, TVariante V, TRep R>
inline TElement<R> Convertit(typename TStocke<B>::Type s, double Echelle, double Zero)
{
    using E = TElement<R>;
    using S = typename TStocke<B>::Type;
    if constexpr (V == varScaled) {
        return DepuisDouble<E>(double(s) * Echelle + Zero);
    } else if constexpr (cFlottant<S>) {
        if constexpr (cFlottant<E>) {
            return static_cast<E>(s);
        } else {
            return static_cast<E>(ArrondiEntier64(double(s)));
        }
    } else {
        std::int64_t p = s;
        if constexpr (V == varOffset) {
            p += TStocke<B>::Decalage;
        }
        return static_cast<E>(p);
    }
}

struct TLecture {
    // Per region row: one seek, one read of the row into the shared buffer, then the conversion
    // of its samples into the row's elements of the user array.
    template <TBitPix B, TVariante V, TRep R, bool Swapping>
    static void Proc(TRepArray& Data, const TDataHandle& Handle)
    {
        using S = typename TStocke<B>::Type;
        constexpr std::int32_t taille = sizeof(S);
        const TPlan plan = PlanDeRegion(Handle, taille);
        auto& tableau = TableauUtilisateur<R>(Data, plan.Colonnes, plan.Lignes);
        const double echelle = Handle.BScale;
        const double zero = Handle.BZero;
        TGardeTampon tampon(Handle.Buffer, plan.OctetsLigne);
        std::int64_t position = plan.Position;
        for (std::int32_t y = 0; y < plan.Lignes; ++y) {
            Handle.Stream->Seek(position, soBeginning);
            position += plan.Pas;
            std::uint8_t* octets = tampon.Octets();
            // A short read would leave stale bytes of an earlier transfer in the buffer.
            if (Handle.Stream->Read(octets, plan.OctetsLigne) != plan.OctetsLigne) {
                throw EFitsException(QStringLiteral("Error accessing to stream"), 3004);
            }
            for (std::int32_t x = 0; x < plan.Colonnes; ++x) {
                tableau[std::size_t(x)][std::size_t(y)] =
                    Convertit<B, V, R>(Charge<S, Swapping>(octets + std::size_t(x) * taille), echelle, zero);
            }
        }
    }
};

constexpr auto cTableLecture = FaitTable<TLecture>();

} // namespace

TVariante VarianteConversion(TBitPix BitPix, double BScale, double BZero)
{
    if (BScale == 1.0) {
        if ((BitPix == bi08u && BZero == -128.0) || (BitPix == bi16c && BZero == 32768.0) ||
            (BitPix == bi32c && BZero == 2147483648.0)) {
            return varOffset;
        }
        if (BZero == 0.0) {
            return varPlain;
        }
    }
    return varScaled;
}

TProcDataAccess ProcReadDeCle(TBitPix BitPix, TVariante Variante, TRep Rep, bool Swapping)
{
    return Cherche(cTableLecture, BitPix, Variante, Rep, Swapping);
}

void SelectProcRead(TBitPix BitPix, double BScale, double BZero, TRep Rep, TProcDataAccess& Proc)
{
    Proc = nullptr;
    const bool swapping = HostOrderReversed();
    Proc = ProcReadDeCle(BitPix, VarianteConversion(BitPix, BScale, BZero), Rep, swapping);
}

} // namespace Lumevant
