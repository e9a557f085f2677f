/*
 * Checks the routines that convert a user array to FITS samples and write them to a stream, by
 * comparing the bytes that reach a recording stream with expected ones. A routine is reached in
 * two ways: ProcWriteDeCle names it by key (sample type, variant, representation, swapping), and
 * SelectProcWrite derives it from BSCALE and BZERO. The exhaustive sweeps compute their expected
 * bytes with a separate integer model, while the case tables spell them out in big-endian order.
 * Later tests compare routines with each other, then check seeks, buffer loans, errors and the
 * selection itself.
 */
#include "fits/LumevantDataWrite.h"

#include "banc_echantillons.h"
#include "util/nan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

using namespace Lumevant;
using namespace BancEchantillons;

namespace {

constexpr double cInf = std::numeric_limits<double>::infinity();
// The representations for which a routine must exist. ChoixDesRoutines checks that the values
// outside this list, repUnknown and 11, get none.
constexpr TRep cToutesRep[] = {rep80f, rep64f, rep32f, rep08c, rep08u,
                               rep16c, rep16u, rep32c, rep32u, rep64c};

// Writes Data, a region of NAxis1 columns and Lignes rows, through Proc into a fresh stream.
std::vector<std::uint8_t> EcritTout(TProcDataAccess Proc, TRepArray& Data, TBitPix BitPix,
                                    std::uint16_t NAxis1, std::int32_t Lignes, double BScale, double BZero)
{
    TFluxTemoin flux;
    TPreteur preteur;
    // The region starts at column 0 and is as wide as the image, so its rows follow one another
    // without a gap and sample i of the result starts at byte i times the sample size.
    Proc(Data, Poignee(flux, preteur, BitPix, NAxis1, {0, 0, NAxis1, Lignes}, BScale, BZero));
    return flux.Bytes();
}

// User values that reach every case of a conversion: every value of the narrow integers; for
// the wide ones and the floating-point ones, every (half) integer near zero, a coarser sweep past
// the 16-bit wrap, the edges and the special doubles.
template <typename E> std::vector<E> ValeursUtilisateur()
{
    std::vector<E> v;
    if constexpr (std::is_floating_point_v<E>) {
        for (int k = -4000; k <= 4000; ++k) {
            // Odd k give the ties from -1999.5 to 1999.5, so rounding to even is tried with an
            // even and an odd neighbour below, on both sides of zero.
            v.push_back(E(k / 2.0));
            // Reaches 122000 in both directions, past 65536, and odd k again fall on ties.
            v.push_back(E(k * 30.5));
        }
        const double speciaux[] = {NaN, cInf, -cInf, 1e300, -1e300, 0x1p63, -0x1p63, 1e19, -0.0, 1e-300};
        // Ties at the wrap of each width, and doubles just below a tie.
        const double bords[] = {127.5,   255.5,   32767.5, -32768.5,    65535.5,
                                65536.0, 65536.5, 98303.5, 4294967295.5};
        // In double these two must round down to 1 and 129. In single they become the ties 1.5 and
        // 129.5 themselves, which go to the even 2 and 130.
        v.push_back(E(std::nextafter(1.5, 0.0)));
        v.push_back(E(std::nextafter(129.5, 0.0)));
        for (double x : speciaux) {
            v.push_back(E(x));
        }
        for (double x : bords) {
            v.push_back(E(x));
        }
    } else if constexpr (sizeof(E) <= 2) {
        // The counter is wider than E so that it can pass the maximum and end the loop; a counter
        // of type E would wrap round and never stop.
        for (std::int64_t k = std::numeric_limits<E>::min(); k <= std::numeric_limits<E>::max(); ++k) {
            v.push_back(E(k));
        }
    } else {
        for (std::int64_t k = -4000; k <= 4000; ++k) {
            v.push_back(E(k));
            // Reaches 244000, several 16-bit wraps away. For an unsigned E the negative k land at
            // the top of its range.
            v.push_back(E(k * 61));
        }
        // 2^53 + 1 is the first integer a double cannot hold, so a 64-bit value that takes a
        // detour through double shows up. In a 32-bit E these are cut to their low bits: 2^32
        // becomes 0 and 2^53 + 1 becomes 1.
        for (std::int64_t k : {std::int64_t(1) << 31, std::int64_t(1) << 32, (std::int64_t(1) << 53) + 1,
                               std::int64_t(0x123456789ABCDEF)}) {
            v.push_back(E(k));
            v.push_back(E(-k));
        }
        v.push_back(std::numeric_limits<E>::min());
        v.push_back(std::numeric_limits<E>::max());
    }
    return v;
}

// The integer a user value must become before it is cut to the stored width.
template <typename E>
__int128 AttenduEntier(E v, TVariante Variante, double BScale, double BZero, std::int64_t Offset)
{
    if (Variante == varScaled) {
        // Integers are scaled in double too, so a 64-bit value may lose low bits here, as it must
        // in the routine. A zero or NaN BSCALE gives an infinity or a NaN, which ArrondiTemoin has
        // to turn into an integer.
        return ArrondiTemoin((double(v) - BZero) / BScale);
    }
    if constexpr (std::is_floating_point_v<E>) {
        double d = double(v);
        if (Variante == varOffset) {
            // The offset comes off before rounding, and the order shows. The double just below
            // 1.5, less -128, is rounded by the subtraction to the tie 129.5 and then to 130;
            // rounding first would give 1 + 128 = 129.
            d = d - double(Offset);
        }
        return ArrondiTemoin(d);
    } else {
        // 128 bits keep the difference exact: the smallest 64-bit integer less 32768 no longer
        // fits in 64 bits.
        return __int128(v) - (Variante == varOffset ? Offset : 0);
    }
}

// Runs one key over the whole sweep: lays the values out as an image, writes it with the routine
// of that key, then compares the bytes of each sample with those of the model. S is the stored
// type and R the index of the user array in the variant, so R must name an alternative that holds
// columns.
template <typename S, TRep R>
void EcritureExhaustiveRep(TBitPix BitPix, std::int64_t Offset, TVariante Variante, double BScale,
                           double BZero, bool Swapping)
{
    using E = typename std::variant_alternative_t<R, TRepArray>::value_type::value_type;
    SCOPED_TRACE(testing::Message() << "swapping " << Swapping << ", variant " << int(Variante) << " ("
                                    << BScale << ", " << BZero << "), rep " << int(R));
    std::vector<E> valeurs = ValeursUtilisateur<E>();
    const std::uint16_t naxis1 = 1000;
    // Rounds up to whole rows, and the resize below fills the last one with zeros that are checked
    // like the rest. The 256 values of a byte make one row with 744 zeros; 65536 values make 66
    // rows.
    const auto lignes = std::int32_t((valeurs.size() + naxis1 - 1) / naxis1);
    valeurs.resize(std::size_t(lignes) * naxis1, E(0));
    std::variant_alternative_t<R, TRepArray> tableau(naxis1, std::vector<E>(std::size_t(lignes)));
    for (std::size_t i = 0; i < valeurs.size(); ++i) {
        // The user array is indexed by column, then row, while the stream holds row after row:
        // value 1234 goes to column 234 of row 1.
        tableau[i % naxis1][i / naxis1] = valeurs[i];
    }
    TRepArray data(std::in_place_index<R>, std::move(tableau));
    // Taking the routine by key rather than through the selector lets both byte orders run on any
    // host.
    const TProcDataAccess proc = ProcWriteDeCle(BitPix, Variante, R, Swapping);
    ASSERT_NE(proc, nullptr);
    const std::vector<std::uint8_t> octets = EcritTout(proc, data, BitPix, naxis1, lignes, BScale, BZero);
    ASSERT_EQ(octets.size(), valeurs.size() * sizeof(S));
    int fautes = 0;
    // Stops after three wrong samples, since a broken routine would otherwise report thousands for
    // each key.
    for (std::size_t i = 0; i < valeurs.size() && fautes < 3; ++i) {
        const auto n = AttenduEntier<E>(valeurs[i], Variante, BScale, BZero, Offset);
        // Only the low bits of the model's integer are stored: 300 in a byte leaves 300 - 256 =
        // 44.
        const S s = S(Tronque<S>(n));
        std::array<std::uint8_t, sizeof(S)> voulu;
        std::memcpy(voulu.data(), &s, sizeof(S));
        // The model's bytes are in host order, which is what a direct routine writes; a swapping
        // one writes them reversed. The comparison therefore holds on little-endian and big-endian
        // hosts alike.
        if (Swapping) {
            std::reverse(voulu.begin(), voulu.end());
        }
        if (!std::equal(voulu.begin(), voulu.end(), octets.begin() + std::ptrdiff_t(i * sizeof(S)))) {
            ++fautes;
            // The unary plus promotes the one-byte types to int, so they print as numbers and not
            // as characters.
            ADD_FAILURE() << "value " << +valeurs[i] << " expected " << std::int64_t(Tronque<S>(n));
        }
    }
}

template <typename S> void EcritureExhaustive(TBitPix BitPix, std::int64_t Offset)
{
    struct TCle {
        TVariante v;
        double bscale, bzero;
    };
    // The scaled keys include fractional and negative scales, and zero and NaN factors that leave
    // no finite quotient. With 0.5 and -128, the value 1 gives (1 + 128) / 0.5 = 258, stored in a
    // byte as 2. The key with 1 and 32768 forces the division where an offset would also do.
    const TCle cles[] = {
        {varPlain, 1, 0},      {varOffset, 1, double(Offset)}, {varScaled, 2, 0}, {varScaled, 0.5, -128},
        {varScaled, 1, 32768}, {varScaled, -3, 0.25},          {varScaled, 0, 0}, {varScaled, NaN, 0},
        {varScaled, 1, NaN}};
    // A byte has no byte order: its one set of routines is the direct one.
    const std::vector<bool> ordres =
        sizeof(S) == 1 ? std::vector<bool>{false} : std::vector<bool>{true, false};
    for (bool swapping : ordres) {
        for (const auto& c : cles) {
            // The representation is a template argument, so the loop over it is a fold over a
            // pack. I + 1 runs from 1 to 10 and leaves out index 0 of the variant.
            [&]<std::size_t... I>(std::index_sequence<I...>)
            {
                (EcritureExhaustiveRep<S, TRep(I + 1)>(BitPix, Offset, c.v, c.bscale, c.bzero, swapping),
                 ...);
            }
            (std::make_index_sequence<10>{});
        }
    }
}

// The bytes one user value becomes through the routine the selector picks on this host.
std::vector<std::uint8_t> EcritUn(TBitPix BitPix, double BScale, double BZero, TRep Rep, long double Valeur)
{
    TRepArray data;
    AllocateRepArray({0, 0, 1, 1}, Rep, data);
    std::visit(
        [&](auto& tableau) {
            // The visitor is compiled for each alternative, and the empty one has no element to
            // assign.
            if constexpr (!std::is_same_v<std::decay_t<decltype(tableau)>, std::monostate>) {
                using E = std::decay_t<decltype(tableau[0][0])>;
                tableau[0][0] = static_cast<E>(Valeur);
            }
        },
        data);
    TProcDataAccess proc = nullptr;
    SelectProcWrite(BitPix, BScale, BZero, Rep, proc);
    if (proc == nullptr) {
        // An ASSERT macro cannot be used in a function that returns a value, so the failure is
        // recorded by hand and the null pointer is not called.
        ADD_FAILURE() << "no routine";
        return {};
    }
    return EcritTout(proc, data, BitPix, 1, 1, BScale, BZero);
}

struct TCasEcriture {
    const char* nom;
    TBitPix bitpix;
    double bscale, bzero;
    TRep rep;
    // Wide enough, where long double has a 64-bit mantissa, to carry a 64-bit integer such as 2^53
    // + 1 exactly; a double would already have rounded it to 2^53.
    long double valeur;
    std::vector<std::uint8_t> octets; // as they stand in the file
};

using O = std::vector<std::uint8_t>;
// The smallest 64-bit integer, -2^63. The tables expect it for NaN, the infinities and doubles
// outside the 64-bit range; its low half is zero, which agrees with the cZero32 expected for the
// same inputs in 32 bits.
const O cOctetsMin64{0x80, 0, 0, 0, 0, 0, 0, 0};
const O cZero32{0, 0, 0, 0};

void VerifieCas(const TCasEcriture& c)
{
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(EcritUn(c.bitpix, c.bscale, c.bzero, c.rep, c.valeur), c.octets);
    if (c.rep == rep64f) {
        // An Extended holds the same double and writes the same bytes.
        EXPECT_EQ(EcritUn(c.bitpix, c.bscale, c.bzero, rep80f, c.valeur), c.octets);
    }
}

} // namespace

TEST(LumevantDataWrite, OctetsExhaustifs)
{
    // The offset maps signed user bytes onto unsigned stored ones: -128 is stored as 0 and 127 as
    // 255.
    EcritureExhaustive<std::uint8_t>(bi08u, -128);
}

TEST(LumevantDataWrite, EntiersDe16BitsExhaustifs)
{
    // The offset maps unsigned user values onto signed stored ones: 0 is stored as -32768 and
    // 65535 as 32767.
    EcritureExhaustive<std::int16_t>(bi16c, 32768);
}

TEST(LumevantDataWrite, EchantillonsFlottants)
{
    // Several cases catch a wrong path by their last bit. 3 / 10 ends in 0x33, whereas 3 times 0.1
    // would end in 0x34. Singles near 2^60 are 2^37 apart, so 2^60 + 2^36 + 1 lies just above a
    // tie and rounds up; a detour through double would drop the 1 and let the tie fall to the even
    // 2^60. Over a zero scale, (2 - 1) / 0 gives infinity and (0 - 1) / 0 gives -infinity.
    const TCasEcriture cas[] = {
        {"1.0", bi64f, 1, 0, rep64f, 1.0, {0x3F, 0xF0, 0, 0, 0, 0, 0, 0}},
        {"scaled (30 - 10) / 2", bi64f, 2, 10, rep64f, 30, {0x40, 0x24, 0, 0, 0, 0, 0, 0}},
        {"scaled 3 / 10, a true division",
         bi64f,
         10,
         0,
         rep64f,
         3,
         {0x3F, 0xD3, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33}},
        {"single 1.5 widened", bi64f, 1, 0, rep32f, 1.5, {0x3F, 0xF8, 0, 0, 0, 0, 0, 0}},
        {"2^53 + 1 to double", bi64f, 1, 0, rep64c, 9007199254740993.0L, {0x43, 0x40, 0, 0, 0, 0, 0, 0}},
        {"0.1 to single", bi32f, 1, 0, rep64f, 0.1, {0x3D, 0xCC, 0xCC, 0xCD}},
        {"2^24 + 1 to single", bi32f, 1, 0, rep32c, 16777217, {0x4B, 0x80, 0, 0}},
        {"2^60 + 2^36 + 1 straight to single",
         bi32f,
         1,
         0,
         rep64c,
         0x1p60L + 0x1p36L + 1,
         {0x5D, 0x80, 0, 1}},
        {"1e39 beyond single", bi32f, 1, 0, rep64f, 1e39, {0x7F, 0x80, 0, 0}},
        {"unsigned 32-bit to single", bi32f, 1, 0, rep32u, 4294967295.0L, {0x4F, 0x80, 0, 0}},
        {"scaled single", bi32f, 4, 1, rep16c, -7, {0xC0, 0, 0, 0}},
        {"zero scale above zero", bi64f, 0, 1, rep64f, 2, {0x7F, 0xF0, 0, 0, 0, 0, 0, 0}},
        {"zero scale below zero", bi32f, 0, 1, rep08u, 0, {0xFF, 0x80, 0, 0}},
    };
    for (const auto& c : cas) {
        VerifieCas(c);
    }
    // A value equal to BZERO over a zero BSCALE stores a NaN.
    const O nan = EcritUn(bi64f, 0, 1, rep64f, 1);
    ASSERT_EQ(nan.size(), 8u);
    // The sign of a computed NaN is not fixed, so it is masked out. The two checks together ask
    // for a full exponent and the quiet bit.
    EXPECT_EQ(nan[0] & 0x7F, 0x7F);
    EXPECT_GE(nan[1], 0xF8);
}

TEST(LumevantDataWrite, EntiersDe32Et64Bits)
{
    // From here on doubles are 2 apart. A plain 64-bit write keeps p53 + 1, but with BZERO 1 the
    // value passes through double, becomes 2^53 and is stored as 2^53 - 1.
    const long double p53 = 9007199254740992.0L;
    // In 32 bits a double is offset first, then rounded to even, then cut to its low bits.
    // 4294967295.5 less 2^31 is 2147483647.5, which rounds to 2^31 and wraps to 0x80000000. Just
    // below 1.5, the subtraction itself rounds to the tie -2147483646.5, hence 0x80000002 and not
    // 0x80000001.
    const TCasEcriture cas[] = {
        {"2.5 to even", bi32c, 1, 0, rep64f, 2.5, {0, 0, 0, 2}},
        {"3.5 to even", bi32c, 1, 0, rep64f, 3.5, {0, 0, 0, 4}},
        {"-2.5 to even", bi32c, 1, 0, rep64f, -2.5, {0xFF, 0xFF, 0xFF, 0xFE}},
        {"-0.5 to zero", bi32c, 1, 0, rep64f, -0.5, cZero32},
        {"2^31 wraps", bi32c, 1, 0, rep64f, 2147483648.0, {0x80, 0, 0, 0}},
        {"3e9 wraps", bi32c, 1, 0, rep64f, 3e9, {0xB2, 0xD0, 0x5E, 0}},
        {"2^32 wraps", bi32c, 1, 0, rep64f, 4294967296.0, cZero32},
        {"NaN", bi32c, 1, 0, rep64f, NaN, cZero32},
        {"infinity", bi32c, 1, 0, rep64f, cInf, cZero32},
        {"-infinity", bi32c, 1, 0, rep32f, -cInf, cZero32},
        {"1e19", bi32c, 1, 0, rep64f, 1e19, cZero32},
        {"unsigned 2^32 - 1", bi32c, 1, 0, rep32u, 4294967295.0L, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"low 32 bits of 2^32 + 1", bi32c, 1, 0, rep64c, 4294967297.0L, {0, 0, 0, 1}},
        {"offset unsigned 0", bi32c, 1, 2147483648.0, rep32u, 0, {0x80, 0, 0, 0}},
        {"offset unsigned 2^31", bi32c, 1, 2147483648.0, rep32u, 2147483648.0L, cZero32},
        {"offset unsigned 2^32 - 1", bi32c, 1, 2147483648.0, rep32u, 4294967295.0L, {0x7F, 0xFF, 0xFF, 0xFF}},
        {"offset signed byte -1", bi32c, 1, 2147483648.0, rep08c, -1, {0x7F, 0xFF, 0xFF, 0xFF}},
        {"offset 2^32 - 0.5", bi32c, 1, 2147483648.0, rep64f, 4294967295.5, {0x80, 0, 0, 0}},
        {"offset just below 1.5", bi32c, 1, 2147483648.0, rep64f, std::nextafter(1.5, 0.0), {0x80, 0, 0, 2}},
        {"offset 0.5", bi32c, 1, 2147483648.0, rep64f, 0.5, {0x80, 0, 0, 0}},
        {"offset 64-bit low bits", bi32c, 1, 2147483648.0, rep64c, 4294967296.0L + 5, {0x80, 0, 0, 5}},
        {"scaled (11.25 - 10) / 0.5", bi32c, 0.5, 10, rep64f, 11.25, {0, 0, 0, 2}},
        {"zero scale", bi32c, 0, 0, rep16c, 3, cZero32},
        {"64-bit 3e9", bi64c, 1, 0, rep64f, 3e9, {0, 0, 0, 0, 0xB2, 0xD0, 0x5E, 0}},
        {"64-bit NaN", bi64c, 1, 0, rep64f, NaN, cOctetsMin64},
        {"64-bit infinity", bi64c, 1, 0, rep32f, cInf, cOctetsMin64},
        {"64-bit -infinity", bi64c, 1, 0, rep64f, -cInf, cOctetsMin64},
        {"64-bit 1e19", bi64c, 1, 0, rep64f, 1e19, cOctetsMin64},
        {"64-bit 2^63", bi64c, 1, 0, rep64f, 0x1p63, cOctetsMin64},
        {"64-bit -2^63", bi64c, 1, 0, rep64f, -0x1p63, cOctetsMin64},
        {"2^53 + 1 exact", bi64c, 1, 0, rep64c, p53 + 1, {0, 0x20, 0, 0, 0, 0, 0, 1}},
        {"2^53 + 1 through double",
         bi64c,
         1,
         1,
         rep64c,
         p53 + 1,
         {0, 0x1F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        // The unsigned offset goes in integer arithmetic: every value keeps its low bits.
        {"unsigned 64-bit 0", bi64c, 1, 0x1p63, rep64c, 0, cOctetsMin64},
        {"unsigned 64-bit 1", bi64c, 1, 0x1p63, rep64c, 1, {0x80, 0, 0, 0, 0, 0, 0, 1}},
        {"unsigned 64-bit 2^63 - 1",
         bi64c,
         1,
         0x1p63,
         rep64c,
         9223372036854775807.0L,
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"unsigned 64-bit 1 from double", bi64c, 1, 0x1p63, rep64f, 1, {0x80, 0, 0, 0, 0, 0, 0, 1}},
        {"unsigned 64-bit 2^53 - 1 from double",
         bi64c,
         1,
         0x1p63,
         rep64f,
         9007199254740991.0L,
         {0x80, 0x1F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"unsigned 64-bit 2.5 from double", bi64c, 1, 0x1p63, rep64f, 2.5, {0x80, 0, 0, 0, 0, 0, 0, 2}},
        {"unsigned 64-bit -1 from double", bi64c, 1, 0x1p63, rep64f, -1, cOctetsMin64},
        {"unsigned 64-bit 2^64 from double", bi64c, 1, 0x1p63, rep64f, 0x1p64, cOctetsMin64},
        {"unsigned 64-bit NaN", bi64c, 1, 0x1p63, rep32f, NaN, cOctetsMin64},
        {"unsigned 32-bit widened", bi64c, 1, 0, rep32u, 4294967295.0L, {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"signed byte widened", bi64c, 1, 0, rep08c, -1, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"64-bit zero scale", bi64c, 0, 0, rep64f, 3, cOctetsMin64},
        {"64-bit NaN zero", bi64c, 1, NaN, rep08u, 3, cOctetsMin64},
        {"byte 2.5", bi08u, 1, 0, rep64f, 2.5, {0x02}},
        {"byte 300", bi08u, 1, 0, rep64f, 300, {0x2C}},
        {"16-bit offset 1.5", bi16c, 1, 32768, rep64f, 1.5, {0x80, 0x02}},
        {"16-bit plain byte 255", bi16c, 1, 0, rep08u, 255, {0x00, 0xFF}},
        {"16-bit plain signed byte -1", bi16c, 1, 0, rep08c, -1, {0xFF, 0xFF}},
    };
    for (const auto& c : cas) {
        VerifieCas(c);
    }
}

// Read back through the routine of the same key, every value comes back: checked for every key
// with values that the stored type holds exactly.
TEST(LumevantDataWrite, AllerRetourParLaMemeCle)
{
    struct TCle {
        TVariante v;
        double bscale, bzero;
    };
    for (TBitPix b : {bi64f, bi32f, bi08u, bi16c, bi32c, bi64c}) {
        // The last value also falls to the floating-point samples, which have no offset routine
        // and leave the loop before it is used.
        const double offset = b == bi08u ? -128 : b == bi16c ? 32768 : b == bi64c ? 0x1p63 : 2147483648.0;
        const TCle cles[] = {
            {varPlain, 1, 0}, {varOffset, 1, offset}, {varScaled, 2, 10}, {varScaled, 0.5, -3}};
        for (const auto& c : cles) {
            // Only floating-point arrays are used, because a BSCALE of 0.5 gives physical values
            // that are not integers.
            for (TRep rep : {rep80f, rep64f, rep32f}) {
                const TProcDataAccess ecrit = ProcWriteDeCle(b, c.v, rep, HostOrderReversed());
                const TProcDataAccess lit = ProcReadDeCle(b, c.v, rep, HostOrderReversed());
                if (c.v == varOffset && (b == bi64f || b == bi32f)) {
                    EXPECT_EQ(ecrit, nullptr);
                    // There is no routine to call for this key, so the round trip must be skipped.
                    continue;
                }
                SCOPED_TRACE(testing::Message() << "bitpix " << BitPixToInt(b) << ", variant " << int(c.v)
                                                << ", rep " << int(rep));
                // Stored values 0 to 99, physical values s x BSCALE + BZERO.
                TRepArray data;
                AllocateRepArray({0, 0, 10, 10}, rep, data);
                std::visit(
                    [&](auto& t) {
                        if constexpr (!std::is_same_v<std::decay_t<decltype(t)>, std::monostate>) {
                            for (int i = 0; i < 100; ++i) {
                                // With a large offset the index is lost in the rounding: 2^63 + 99
                                // is 2^63 in double, and the stored sample is 0 instead of 99. The
                                // round trip still holds, as the array already contains the
                                // rounded value.
                                t[i % 10][i / 10] = decltype(t[0][0] + 0)(i * c.bscale + c.bzero);
                            }
                        }
                    },
                    data);
                TFluxTemoin flux;
                TPreteur preteur;
                // One handle serves both calls, so the read covers the same region of the same
                // stream, with the same scaling, as the write.
                const TDataHandle h = Poignee(flux, preteur, b, 10, {0, 0, 10, 10}, c.bscale, c.bzero);
                ecrit(data, h);
                TRepArray relu;
                AllocateRepArray({0, 0, 10, 10}, rep, relu);
                lit(relu, h);
                EXPECT_EQ(relu, data);
            }
        }
    }
}

// A swapping routine writes the bytes of its direct twin reversed sample by sample: checked for
// every key.
TEST(LumevantDataWrite, RoutinesInversantesEtDirectesConcordent)
{
    // 300 overflows a byte, 40000 a signed 16-bit integer, 3e9 a signed 32-bit one and 1e19 a
    // signed 64-bit one; the halves test rounding, and -1e-300 vanishes in single.
    const double valeurs[] = {0.0, 1.0, -1.0, 2.5, -3.5, 300.0, 40000.0, -70000.25, 3e9, 1e19, NaN, -1e-300};
    for (TBitPix b : {bi64f, bi32f, bi08u, bi16c, bi32c, bi64c}) {
        const std::size_t taille = BitPixSize(b);
        for (TVariante v : {varPlain, varOffset, varScaled}) {
            for (TRep rep : cToutesRep) {
                const TProcDataAccess inverse = ProcWriteDeCle(b, v, rep, true);
                const TProcDataAccess direct = ProcWriteDeCle(b, v, rep, false);
                if (v == varOffset && (b == bi64f || b == bi32f)) {
                    EXPECT_EQ(inverse, nullptr);
                    EXPECT_EQ(direct, nullptr);
                    continue;
                }
                SCOPED_TRACE(testing::Message() << "bitpix " << BitPixToInt(b) << ", variant " << int(v)
                                                << ", rep " << int(rep));
                ASSERT_NE(inverse, nullptr);
                ASSERT_NE(direct, nullptr);
                const auto n = std::uint16_t(std::size(valeurs));
                TRepArray data;
                AllocateRepArray({0, 0, n, 1}, rep, data);
                std::visit(
                    [&](auto& t) {
                        if constexpr (!std::is_same_v<std::decay_t<decltype(t)>, std::monostate>) {
                            using E = std::decay_t<decltype(t[0][0])>;
                            for (std::size_t i = 0; i < n; ++i) {
                                if constexpr (std::is_floating_point_v<E>) {
                                    t[i][0] = E(valeurs[i]);
                                } else {
                                    // Converting NaN or an out-of-range double straight to an
                                    // integer type is undefined in C++. Rounding to a wide integer
                                    // first makes the cast a plain cut to the low bits.
                                    t[i][0] = E(ArrondiTemoin(valeurs[i]));
                                }
                            }
                        }
                    },
                    data);
                const O a = EcritTout(inverse, data, b, n, 1, 0.25, -7.0);
                O d = EcritTout(direct, data, b, n, 1, 0.25, -7.0);
                ASSERT_EQ(a.size(), n * taille);
                for (std::size_t i = 0; i < n; ++i) {
                    // Turns the bytes round within each sample but leaves the samples in place.
                    // One-byte samples do not change, so there the two outputs must already be
                    // equal.
                    std::reverse(d.begin() + std::ptrdiff_t(i * taille),
                                 d.begin() + std::ptrdiff_t((i + 1) * taille));
                }
                // Comparing bytes rather than numbers lets NaN samples count as equal.
                EXPECT_EQ(a, d);
            }
        }
    }
}

TEST(LumevantDataWrite, UneRechercheEtUneEcritureParLigneDeRegion)
{
    // A region of 3 x 2 singles at column 10, row 5 of rows of 100, after a 2880-byte header.
    TFluxTemoin flux(std::vector<std::uint8_t>(2880 + 100 * 10 * 4, 0xAB));
    TPreteur preteur;
    // Each inner list is a column, so the rows to be written are 1 2 3 and 4 5 6.
    TRepArray data(std::in_place_index<rep64f>, TA64f2{{1.0, 4.0}, {2.0, 5.0}, {3.0, 6.0}});
    TProcDataAccess proc = nullptr;
    SelectProcWrite(bi32f, 1, 0, rep64f, proc);
    proc(data, Poignee(flux, preteur, bi32f, 100, {10, 5, 3, 2}, 1, 0, 2880));

    ASSERT_EQ(flux.Appels.size(), 4u);
    EXPECT_EQ(flux.Appels[0].Op, 'S');
    // Row 5, column 10 is sample 5 x 100 + 10 = 510, at 4 bytes each. The next row starts 400
    // bytes further on, and a row of three singles is 12 bytes.
    EXPECT_EQ(flux.Appels[0].Position, 2880 + 2040);
    EXPECT_EQ(flux.Appels[1].Op, 'W');
    EXPECT_EQ(flux.Appels[1].Nombre, 12);
    EXPECT_EQ(flux.Appels[2].Position, 2880 + 2440);
    EXPECT_EQ(flux.Appels[3].Op, 'W');
    // One buffer is borrowed for the whole region, not one for each row.
    EXPECT_EQ(preteur.Prets, 1);
    EXPECT_EQ(preteur.Retours, 1);

    std::vector<std::uint8_t> voulu(2880 + 4000, 0xAB);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            const auto be = GrosBoutiste(float(1 + x + 3 * y));
            std::copy(be.begin(), be.end(), voulu.begin() + 2880 + (100 * (5 + y) + 10 + x) * 4);
        }
    }
    EXPECT_EQ(flux.Bytes(), voulu);
}

TEST(LumevantDataWrite, RegionsVidesEtLointaines)
{
    TPreteur preteur;
    {
        TFluxSansFin flux;
        TRepArray data(std::in_place_index<rep64f>, TA64f2(2, {1.0}));
        ProcWriteDeCle(bi64f, varPlain, rep64f,
                       true)(data, Poignee(flux, preteur, bi64f, 65535, {0, 40000, 2, 1}, 1, 0, 2880));
        ASSERT_EQ(flux.Positions.size(), 1u);
        // The position is near 21 thousand million, and even the sample count 65535 x 40000
        // exceeds a signed 32-bit integer, so the routine must compute it in 64 bits.
        EXPECT_EQ(flux.Positions[0], 2880 + std::int64_t(65535) * 40000 * 8);
    }
    {
        TFluxTemoin flux(std::vector<std::uint8_t>(16, 0xAB));
        TRepArray data = TA16c2(2, {1, 2});
        preteur = TPreteur();
        // With no rows the stream is left alone, yet a buffer is still borrowed and returned.
        ProcWriteDeCle(bi16c, varPlain, rep16c, true)(data, Poignee(flux, preteur, bi16c, 4, {0, 0, 2, 0}));
        EXPECT_TRUE(flux.Appels.empty());
        EXPECT_EQ(preteur.Prets, 1);
        EXPECT_EQ(preteur.Retours, 1);
        // With no columns but two rows, each row still makes its seek and a write of zero bytes,
        // hence four calls.
        ProcWriteDeCle(bi16c, varPlain, rep16c, true)(data, Poignee(flux, preteur, bi16c, 4, {1, 1, 0, 2}));
        ASSERT_EQ(flux.Appels.size(), 4u);
        EXPECT_EQ(flux.Appels[1].Op, 'W');
        EXPECT_EQ(flux.Appels[1].Nombre, 0);
        EXPECT_EQ(flux.Bytes(), std::vector<std::uint8_t>(16, 0xAB));
    }
}

TEST(LumevantDataWrite, EcritureCourteSignaleeEtTamponRendu)
{
    TFluxTemoin flux(std::vector<std::uint8_t>(8, 0));
    flux.Manque = 1;
    TPreteur preteur;
    TRepArray data = TA16c2(2, {1, 2});
    try {
        ProcWriteDeCle(bi16c, varPlain, rep16c, true)(data, Poignee(flux, preteur, bi16c, 2, {0, 0, 2, 2}));
        FAIL() << "short write accepted";
    } catch (const EFitsException& e) {
        EXPECT_EQ(e.Code(), 3005);
        EXPECT_EQ(e.message(),
                  QStringLiteral("Lumevant.EFitsException\rError accessing the stream\rCode 3005"));
    }
    // The two calls are the seek and the failing write of row 0; row 1 must not be tried.
    EXPECT_EQ(flux.Appels.size(), 2u) << "no row after the failing one";
    // The buffer has to go back even when an exception leaves the routine.
    EXPECT_EQ(preteur.Retours, 1);

    // The user array is checked before the stream is touched.
    TFluxTemoin intact(std::vector<std::uint8_t>(8, 0));
    // The second column holds one row where the region needs two, which must raise 3307 before the
    // first seek.
    data = TA16c2{{1, 2}, {3}};
    try {
        ProcWriteDeCle(bi16c, varPlain, rep16c, true)(data, Poignee(intact, preteur, bi16c, 2, {0, 0, 2, 2}));
        FAIL() << "short column accepted";
    } catch (const EFitsFrameException& e) {
        EXPECT_EQ(e.Code(), 3307);
    }
    EXPECT_TRUE(intact.Appels.empty());
}

TEST(LumevantDataWrite, ChoixDesRoutines)
{
    struct Cas {
        TBitPix b;
        double bscale, bzero;
    };
    // Pairs that differ by one detail, such as a BSCALE of 1 or 2 over -128, or a BZERO of 32768
    // or 32767.5, must fall on different sides of the choice between offset and scaled.
    const Cas cas[] = {{bi08u, 1, -128},   {bi08u, 2, -128},    {bi08u, 1, 0},
                       {bi16c, 1, 32768},  {bi16c, 1, 32767.5}, {bi32c, 1, 2147483648.0},
                       {bi64c, 1, 0x1p63}, {bi64f, NaN, 0},     {bi32f, 1, 0}};
    for (const auto& c : cas) {
        for (TRep rep : cToutesRep) {
            TProcDataAccess proc = nullptr;
            SelectProcWrite(c.b, c.bscale, c.bzero, rep, proc);
            EXPECT_EQ(proc, ProcWriteDeCle(c.b, VarianteConversion(c.b, c.bscale, c.bzero), rep,
                                           HostOrderReversed()));
            // Two null pointers would pass the comparison above, so the routine must also exist.
            EXPECT_NE(proc, nullptr);
        }
        for (TRep rep : {repUnknown, static_cast<TRep>(11)}) {
            // Starts from a non-null value that is never called, so the test sees whether the
            // selector really stores null or just leaves the argument as it was.
            TProcDataAccess proc = reinterpret_cast<TProcDataAccess>(1);
            SelectProcWrite(c.b, c.bscale, c.bzero, rep, proc);
            EXPECT_EQ(proc, nullptr);
        }
    }
    TProcDataAccess proc = reinterpret_cast<TProcDataAccess>(1);
    SelectProcWrite(biUnknown, 1, 0, rep64f, proc);
    EXPECT_EQ(proc, nullptr);
    // 1 under BZERO 32768 is offset by an exact integer, under 32767.5 it is scaled: -32766.5
    // rounds to the even -32766.
    EXPECT_EQ(EcritUn(bi16c, 1, 32768, rep64f, 1), (O{0x80, 0x01}));
    EXPECT_EQ(EcritUn(bi16c, 1, 32767.5, rep64f, 1), (O{0x80, 0x02}));
    // If the two variants shared a routine, the comparisons above could not tell a wrong choice of
    // variant from a right one.
    EXPECT_NE(ProcWriteDeCle(bi16c, varOffset, rep64f, true), ProcWriteDeCle(bi16c, varScaled, rep64f, true));
    EXPECT_EQ(ProcWriteDeCle(bi08u, varOffset, rep64f, true),
              ProcWriteDeCle(bi08u, varOffset, rep64f, false));
}
