#include "fits/LumevantDataRead.h"

#include "fits/LumevantDataRead_cadre.h"
#include "fits/LumevantOrderByte.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace Lumevant {

namespace {

using namespace Cadre;

// One stored sample s into one user element. Scaled: s x BSCALE + BZERO in double arithmetic,
// the product rounded before the sum. Plain and offset integer samples stay exact integers (the
// offset added in an integer wide enough for every sum, 32 bits for 8 and 16-bit samples so that
// the loops over a row vectorise; the unsigned 64-bit value by flipping the sign bit) until they
// reach the element, where they wrap at its width or round once to single or double precision.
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
    } else if constexpr (V == varOffset && sizeof(S) == 8) {
        return static_cast<E>(NonSigne64(s));
    } else {
        std::conditional_t<(sizeof(S) < 4), std::int32_t, std::int64_t> p = s;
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
                throw EFitsException(QStringLiteral("Error accessing the stream"), 3004);
            }
            for (std::int32_t x = 0; x < plan.Colonnes; ++x) {
                tableau[std::size_t(x)][std::size_t(y)] =
                    Convertit<B, V, R>(Charge<S, Swapping>(octets + std::size_t(x) * taille), echelle, zero);
            }
        }
    }
};

constexpr auto cTableLecture = FaitTable<TLecture>();

// N samples of a band row into host order. Whole vectors of words are reversed with shifts, which
// the compiler keeps in vector registers.
template <typename S, bool Swapping>
void ChargeLigne(const std::uint8_t* Octets, S* Echantillons, std::int32_t N)
{
    using M = typename TMot<sizeof(S)>::Type;
    using V [[gnu::vector_size(16)]] = M;
    constexpr std::int32_t parVecteur = sizeof(V) / sizeof(M);
    std::int32_t k = 0;
    if constexpr (Swapping) {
        for (; k + parVecteur <= N; k += parVecteur) {
            V v;
            std::memcpy(&v, Octets + std::size_t(k) * sizeof(M), sizeof v);
            if constexpr (sizeof(M) == 2) {
                v = (v >> 8) | (v << 8);
            } else if constexpr (sizeof(M) == 4) {
                v = (v >> 24) | ((v >> 8) & 0xff00) | ((v << 8) & 0xff0000) | (v << 24);
            } else {
                v = (v >> 56) | ((v >> 40) & 0xff00) | ((v >> 24) & 0xff0000) | ((v >> 8) & 0xff000000) |
                    ((v << 8) & 0xff00000000) | ((v << 24) & 0xff0000000000) |
                    ((v << 40) & 0xff000000000000) | (v << 56);
            }
            std::memcpy(Echantillons + k, &v, sizeof v);
        }
    }
    for (; k < N; ++k) {
        Echantillons[k] = Charge<S, Swapping>(Octets + std::size_t(k) * sizeof(M));
    }
}

struct TLectureBande {
    // Rows of the band go to columns of the array. A tile of the band is converted, row by row,
    // into a small array that stays in the first-level cache; then each column of the tile goes
    // to its column of the array in one run. Written straight across, each sample would land in
    // another column, and the memory would see many short scattered writes instead of a few long
    // runs.
    static constexpr std::int32_t cColonnesTuile = 16;
    static constexpr std::int32_t cLignesTuile = 256;

    template <typename E> using TTuile = E[cLignesTuile][cColonnesTuile];

    template <TBitPix B, TVariante V, TRep R, bool Swapping>
    static void Proc(TRepArray& Data, const std::uint8_t* Octets, std::int64_t Pas, std::int32_t Colonnes,
                     std::int32_t Lignes, std::int32_t Y, double Echelle, double Zero, bool SansCache)
    {
        using S = typename TStocke<B>::Type;
        using E = TElement<R>;
        constexpr std::size_t taille = sizeof(S);
        constexpr std::int32_t w0 = cColonnesTuile;
        auto& tableau = std::get<R>(Data);
        alignas(64) TTuile<E> tuile;
        alignas(16) S echantillons[cColonnesTuile];
        for (std::int32_t y0 = 0; y0 < Lignes; y0 += cLignesTuile) {
            const std::int32_t h = std::min(cLignesTuile, Lignes - y0);
            for (std::int32_t x0 = 0; x0 < Colonnes; x0 += w0) {
                const std::int32_t w = std::min(w0, Colonnes - x0);
                const std::uint8_t* ligne =
                    Octets + std::size_t(y0) * std::size_t(Pas) + std::size_t(x0) * taille;
                for (std::int32_t y = 0; y < h; ++y, ligne += Pas) {
                    // A whole tile row in loops of known length, which the compiler vectorises.
                    if (w == w0) {
                        ChargeLigne<S, Swapping>(ligne, echantillons, w0);
                        for (std::int32_t i = 0; i < w0; ++i) {
                            tuile[y][i] = Convertit<B, V, R>(echantillons[i], Echelle, Zero);
                        }
                    } else {
                        ChargeLigne<S, Swapping>(ligne, echantillons, w);
                        for (std::int32_t i = 0; i < w; ++i) {
                            tuile[y][i] = Convertit<B, V, R>(echantillons[i], Echelle, Zero);
                        }
                    }
                }
                std::int32_t i = 0;
                if constexpr (std::is_same_v<E, double>) {
                    if (SansCache) {
                        for (; i + 2 <= w; i += 2) {
                            RangeDeuxColonnes(tuile, i, h, tableau[std::size_t(x0 + i)].data() + Y + y0,
                                              tableau[std::size_t(x0 + i + 1)].data() + Y + y0);
                        }
                    }
                }
                for (; i < w; ++i) {
                    E* __restrict colonne = tableau[std::size_t(x0 + i)].data() + Y + y0;
                    for (std::int32_t y = 0; y < h; ++y) {
                        colonne[y] = tuile[y][i];
                    }
                }
            }
        }
#ifdef __SSE2__
        if (SansCache) {
            _mm_sfence();
        }
#endif
    }

    // Columns i and i + 1 of a tile of doubles into their runs, past the caches when the host
    // can: two rows at a time, the two rows' pairs of elements swapped across into one pair per
    // column.
    static void RangeDeuxColonnes(const TTuile<double>& Tuile, std::int32_t i, std::int32_t h,
                                  double* __restrict A, double* __restrict B)
    {
        std::int32_t y = 0;
#ifdef __SSE2__
        // The columns are allocated on 16-byte boundaries: both runs start on one or neither.
        if (h > 0 && reinterpret_cast<std::uintptr_t>(A) % 16 != 0) {
            A[0] = Tuile[0][i];
            B[0] = Tuile[0][i + 1];
            y = 1;
        }
        if (reinterpret_cast<std::uintptr_t>(A + y) % 16 == 0 &&
            reinterpret_cast<std::uintptr_t>(B + y) % 16 == 0) {
            for (; y + 2 <= h; y += 2) {
                const __m128d u = _mm_load_pd(&Tuile[y][i]);
                const __m128d v = _mm_load_pd(&Tuile[y + 1][i]);
                _mm_stream_pd(A + y, _mm_unpacklo_pd(u, v));
                _mm_stream_pd(B + y, _mm_unpackhi_pd(u, v));
            }
        }
#endif
        for (; y < h; ++y) {
            A[y] = Tuile[y][i];
            B[y] = Tuile[y][i + 1];
        }
    }
};

constexpr auto cTableBande = FaitTable<TLectureBande, TProcBandeRead>();

} // namespace

TVariante VarianteConversion(TBitPix BitPix, double BScale, double BZero)
{
    if (BScale == 1.0) {
        if ((BitPix == bi08u && BZero == -128.0) || (BitPix == bi16c && BZero == 32768.0) ||
            (BitPix == bi32c && BZero == 2147483648.0) || (BitPix == bi64c && BZero == 0x1p63)) {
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

TProcBandeRead ProcReadBandeDeCle(TBitPix BitPix, TVariante Variante, TRep Rep, bool Swapping)
{
    return Cherche(cTableBande, BitPix, Variante, Rep, Swapping);
}

void SelectProcReadBande(TBitPix BitPix, double BScale, double BZero, TRep Rep, TProcBandeRead& Proc)
{
    Proc = ProcReadBandeDeCle(BitPix, VarianteConversion(BitPix, BScale, BZero), Rep, HostOrderReversed());
}

} // namespace Lumevant
