/*
 * Checks the routines that read big-endian or host-order samples from a stream into a typed column
 * array, over stored type, conversion variant, element type and byte order. Narrow integers are
 * read exhaustively against a separate calculation, wider types through tables of single samples,
 * and the band routines against the row routines. Further tests record the seeks, reads and buffer
 * loans and provoke short reads and arrays of the wrong shape. Routines come either from
 * SelectProcRead, which works out variant and byte order itself, or from ProcReadDeCle, which
 * takes them as given and so reaches both byte orders on one host.
 */
#include "fits/LumevantDataRead.h"

#include "banc_echantillons.h"
#include "util/nan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <utility>

using namespace Lumevant;
using namespace BancEchantillons;

namespace {

// The element types the read routines support. repUnknown is left out on purpose: it has no
// routine and is tested apart, so loops over this table may require a non-null pointer.
constexpr TRep cToutes[] = {rep80f, rep64f, rep32f, rep08c, rep08u, rep16c, rep16u, rep32c, rep32u, rep64c};

// Reads a stream of Lignes rows of NAxis1 samples whole through Proc into a new array of Rep.
TRepArray LitTout(TProcDataAccess Proc, const std::vector<std::uint8_t>& Octets, TBitPix BitPix,
                  std::uint16_t NAxis1, std::int32_t Lignes, TRep Rep, double BScale, double BZero)
{
    TFluxTemoin flux(Octets);
    TPreteur preteur;
    const TRgn rgn{0, 0, NAxis1, Lignes};
    TRepArray data;
    // The array needs its representation and shape before the call: the routines do not size it,
    // they refuse one that is too small or of another type.
    AllocateRepArray(rgn, Rep, data);
    Proc(data, Poignee(flux, preteur, BitPix, NAxis1, rgn, BScale, BZero));
    return data;
}

// What a sample s must become, worked out from the definition of each variant.
template <typename E>
E Attendu(std::int64_t s, TVariante Variante, double BScale, double BZero, std::int64_t Offset)
{
    if (Variante == varScaled) {
        const double y = double(s) * BScale + BZero;
        // Floating elements take the scaled value unrounded, so 5 x 0.5 stays 2.5, while the
        // integer branch rounds first and reduces to the element's width afterwards. Reducing
        // first would lose the fraction that decides the rounding.
        if constexpr (std::is_floating_point_v<E>) {
            return static_cast<E>(y);
        } else {
            return static_cast<E>(Tronque<E>(ArrondiTemoin(y)));
        }
    }
    // The sum is made in 64 bits, so the offset cannot overflow for the 8- and 16-bit samples used
    // here: 32767 + 32768 gives 65535 before it is cut to the element's width.
    const std::int64_t p = s + (Variante == varOffset ? Offset : 0);
    if constexpr (std::is_floating_point_v<E>) {
        return static_cast<E>(p);
    } else {
        return static_cast<E>(Tronque<E>(p));
    }
}

struct TPaire {
    double BScale, BZero;
};

// Every value of a narrow integer stored type through every routine of the type.
template <typename T> void LectureExhaustive(TBitPix BitPix, std::int64_t Offset)
{
    const std::uint16_t naxis1 = 256;
    // One sample for each value of T, laid out in rows of 256: a byte type gives 256 / 256 = 1
    // row, a 16-bit type 65536 / 256 = 256 rows.
    const std::int32_t lignes = std::int32_t(
        (std::int64_t(std::numeric_limits<T>::max()) - std::numeric_limits<T>::min() + 1) / naxis1);
    // The pairs go from ordinary fractions to the limits: 1e6 pushes 16-bit samples past 32 bits,
    // 1e38 takes large samples past single precision, NaN spoils every result, and 9.3e18 lies
    // just above 2^63, about 9.22e18, so no sum fits a signed 64-bit integer.
    const TPaire echelles[] = {{0.5, 0.0},  {2.0, -128.0}, {1.0, 32767.5}, {1e6, 0.0},
                               {1e38, 0.0}, {-0.1, 3.0},   {NaN, 0.0},     {1.0, 9.3e18}};
    // A byte has no byte order: its one set of routines is the direct one.
    const std::vector<bool> ordres =
        sizeof(T) == 1 ? std::vector<bool>{false} : std::vector<bool>{true, false};
    for (bool swapping : ordres) {
        std::vector<std::uint8_t> octets;
        // The counter is wider than T because a counter of type T could never exceed T's maximum,
        // and the loop would not end.
        for (std::int64_t s = std::numeric_limits<T>::min(); s <= std::numeric_limits<T>::max(); ++s) {
            AjouteOctets(octets, T(s), swapping);
        }
        struct TCle {
            TVariante v;
            TPaire p;
        };
        // The plain and offset routines run with the scale and zero that belong to them; the
        // scaled one runs once for each pair above.
        std::vector<TCle> cles = {{varPlain, {1.0, 0.0}}, {varOffset, {1.0, double(Offset)}}};
        for (const auto& p : echelles) {
            cles.push_back({varScaled, p});
        }
        for (const auto& cle : cles) {
            for (TRep rep : cToutes) {
                SCOPED_TRACE(testing::Message()
                             << "swapping " << swapping << ", variant " << int(cle.v) << " (" << cle.p.BScale
                             << ", " << cle.p.BZero << "), rep " << int(rep));
                // Fetching the routine by its full key lets the loop test both byte orders
                // whatever the host, since the bytes were laid out to suit the swapping flag.
                const TProcDataAccess proc = ProcReadDeCle(BitPix, cle.v, rep, swapping);
                ASSERT_NE(proc, nullptr);
                const TRepArray data =
                    LitTout(proc, octets, BitPix, naxis1, lignes, rep, cle.p.BScale, cle.p.BZero);
                std::visit(
                    [&](const auto& tableau) {
                        // The empty alternative cannot be indexed, so its branch must be discarded
                        // at compile time for the visitor to build.
                        if constexpr (!std::is_same_v<std::decay_t<decltype(tableau)>, std::monostate>) {
                            using E = std::decay_t<decltype(tableau[0][0])>;
                            // Stops after three mismatches for a key, because one broken routine
                            // would otherwise report up to 65536 failures.
                            int fautes = 0;
                            for (std::int64_t i = 0; i < std::int64_t(naxis1) * lignes && fautes < 3; ++i) {
                                // Undoes the layout: for a 16-bit type, i = 300 is the stored
                                // value -32768 + 300 = -32468, found at column 300 % 256 = 44 of
                                // row 300 / 256 = 1.
                                const std::int64_t s = std::numeric_limits<T>::min() + i;
                                const E lu = tableau[std::size_t(i % naxis1)][std::size_t(i / naxis1)];
                                const E voulu = Attendu<E>(s, cle.v, cle.p.BScale, cle.p.BZero, Offset);
                                // The NaN scale makes NaN the expected float, and NaN == NaN is
                                // false, so the comparison goes through Meme instead of a plain
                                // ==.
                                if (!Meme(lu, voulu)) {
                                    ++fautes;
                                    // The unary plus promotes 8-bit elements to int, so they print
                                    // as numbers and not as characters.
                                    ADD_FAILURE()
                                        << "stored " << s << ": read " << +lu << ", expected " << +voulu;
                                }
                            }
                        }
                    },
                    data);
            }
        }
    }
}

// One sample of a table case, read through the routine the selector picks on this host.
long double LitUn(TBitPix BitPix, std::uint64_t Bits, double BScale, double BZero, TRep Rep)
{
    std::vector<std::uint8_t> octets;
    switch (BitPixSize(BitPix)) {
    case 4:
        // The cast keeps the low 32 bits, where the tables put a 32-bit sample, including a float
        // pattern from BitsDe.
        octets = GrosBoutiste(std::uint32_t(Bits));
        break;
    case 8:
        octets = GrosBoutiste(Bits);
        break;
    default:
        ADD_FAILURE() << "table cases hold 32- and 64-bit samples";
        return 0;
    }
    TProcDataAccess proc = nullptr;
    SelectProcRead(BitPix, BScale, BZero, Rep, proc);
    // A plain check, since ASSERT_NE can only be used in functions returning void. The reported
    // failure already marks the test, so the 0 returned is only a filler.
    if (proc == nullptr) {
        ADD_FAILURE() << "no routine";
        return 0;
    }
    const TRepArray data = LitTout(proc, octets, BitPix, 1, 1, Rep, BScale, BZero);
    return std::visit(
        [](const auto& tableau) -> long double {
            if constexpr (std::is_same_v<std::decay_t<decltype(tableau)>, std::monostate>) {
                // All branches of a visitor must return the same type, so the empty alternative
                // yields a long double too.
                return 0;
            } else {
                return static_cast<long double>(tableau[0][0]);
            }
        },
        data);
}

std::uint64_t BitsDe(double x)
{
    return std::bit_cast<std::uint64_t>(x);
}
std::uint64_t BitsDe(float x)
{
    // The 32-bit pattern is widened without sign extension into the low half of the result; LitUn
    // cuts it back to 32 bits.
    return std::bit_cast<std::uint32_t>(x);
}
long double Simple(std::uint32_t Bits)
{
    return std::bit_cast<float>(Bits);
}

// This is -2^63, a power of two, so long double holds it exactly and the tables can compare it
// with ==.
constexpr long double cMin64 = -9223372036854775807.0L - 1;
// Serves as a marker in the tables: VerifieCas recognises it with isnan and then asks for a NaN,
// whatever its payload.
constexpr long double cNaNl = std::numeric_limits<long double>::quiet_NaN();

struct TAttendu {
    TRep rep;
    long double valeur;
};

// One stored sample with its scale and zero, and the results wanted from it. Only the
// representations listed in attendus are read and checked; the others are passed over for that
// case.
struct TCasLecture {
    const char* nom;
    TBitPix bitpix;
    std::uint64_t bits; // the sample's value; the stream holds it big-endian
    double bscale, bzero;
    std::vector<TAttendu> attendus;
};

// Gives every representation of cToutes the common value, then overwrites those named in Autres.
// For the sample 2.5, the common value 2 serves the integers and the three exceptions put 2.5 back
// for the floats.
std::vector<TAttendu> PartoutSauf(long double Valeur, std::vector<TAttendu> Autres)
{
    std::vector<TAttendu> a;
    for (TRep rep : cToutes) {
        a.push_back({rep, Valeur});
    }
    for (const auto& autre : Autres) {
        for (auto& x : a) {
            if (x.rep == autre.rep) {
                x.valeur = autre.valeur;
            }
        }
    }
    return a;
}

// NaN, infinities and out-of-range values: NaN in the float elements, 0 in the narrow integers,
// the most negative 64-bit integer in rep64c.
std::vector<TAttendu> Invalide(long double Flottant = cNaNl)
{
    // Flottant replaces NaN where the float elements keep the value: minus infinity stays infinite
    // in them while the integers still get the invalid results.
    return PartoutSauf(0, {{rep80f, Flottant}, {rep64f, Flottant}, {rep32f, Flottant}, {rep64c, cMin64}});
}

void VerifieCas(const TCasLecture& c)
{
    for (const auto& a : c.attendus) {
        SCOPED_TRACE(testing::Message() << c.nom << ", rep " << int(a.rep));
        // The sample is read afresh from its own one-sample stream for each representation, so a
        // failure concerns a single routine, named by the trace.
        const long double lu = LitUn(c.bitpix, c.bits, c.bscale, c.bzero, a.rep);
        if (std::isnan(a.valeur)) {
            EXPECT_TRUE(std::isnan(lu)) << double(lu);
        } else {
            EXPECT_EQ(lu, a.valeur);
        }
    }
}

} // namespace

TEST(LumevantDataRead, OctetsEtEntiersCourtsExhaustifs)
{
    // An offset of -128 shifts the stored 0..255 to -128..127, the way FITS holds signed bytes.
    LectureExhaustive<std::uint8_t>(bi08u, -128);
}

TEST(LumevantDataRead, EntiersDe16BitsExhaustifs)
{
    // An offset of 32768 shifts the stored -32768..32767 to 0..65535, the way FITS holds unsigned
    // 16-bit samples.
    LectureExhaustive<std::int16_t>(bi16c, 32768);
}

TEST(LumevantDataRead, EchantillonsFlottants)
{
    // The bit pattern of the double 1.0.
    const std::uint64_t un = 0x3FF0000000000000u;
    // Halves round to even (2.5 gives 2, 3.5 gives 4), then integers narrower than 64 bits keep
    // the low bits: 300 - 256 = 44, and -2.5 rounds to -2, which reads as 254 in an unsigned byte.
    // 1e19 does not fit 64 bits and gives -2^63; the low bits of that number are all zero, which
    // agrees with the 0 expected in narrower integers.
    const TCasLecture cas[] = {
        {"1.0 everywhere", bi64f, un, 1, 0, PartoutSauf(1, {})},
        {"pi into single", bi64f, BitsDe(3.141592653589793), 1, 0, {{rep32f, Simple(0x40490FDB)}}},
        {"single pi widened",
         bi32f,
         0x40490FDB,
         1,
         0,
         {{rep64f, 3.1415927410125732}, {rep80f, 3.1415927410125732}}},
        {"1e300 beyond single", bi64f, BitsDe(1e300), 1, 0, {{rep32f, HUGE_VALL}}},
        {"2.5 to even", bi64f, BitsDe(2.5), 1, 0,
         PartoutSauf(2, {{rep64f, 2.5}, {rep80f, 2.5}, {rep32f, 2.5}})},
        {"3.5 to even", bi64f, BitsDe(3.5), 1, 0, {{rep08u, 4}, {rep32c, 4}, {rep64c, 4}}},
        {"-2.5 to even",
         bi64f,
         BitsDe(-2.5),
         1,
         0,
         {{rep08c, -2}, {rep08u, 254}, {rep16u, 65534}, {rep32u, 4294967294}, {rep64c, -2}}},
        {"0.5 to zero", bi32f, BitsDe(0.5f), 1, 0, {{rep08u, 0}, {rep64c, 0}}},
        {"-0.5 to zero", bi64f, BitsDe(-0.5), 1, 0, {{rep08c, 0}, {rep16u, 0}, {rep64c, 0}}},
        {"300 wraps", bi64f, BitsDe(300.0), 1, 0, {{rep08u, 44}, {rep08c, 44}, {rep16c, 300}}},
        {"200 wraps", bi64f, BitsDe(200.0), 1, 0, {{rep08c, -56}, {rep08u, 200}}},
        {"-1 wraps",
         bi32f,
         BitsDe(-1.0f),
         1,
         0,
         {{rep08u, 255}, {rep16u, 65535}, {rep32u, 4294967295}, {rep64c, -1}}},
        {"2^32 + 5 wraps", bi64f, BitsDe(4294967301.0), 1, 0, {{rep32c, 5}, {rep32u, 5}}},
        {"3e9 wraps", bi64f, BitsDe(3e9), 1, 0, {{rep32c, 3e9L - 4294967296.0L}, {rep32u, 3e9L}}},
        {"NaN", bi64f, BitsDe(NaN), 1, 0, Invalide()},
        {"single NaN", bi32f, BitsDe(std::numeric_limits<float>::quiet_NaN()), 1, 0, Invalide()},
        {"1e19 out of range", bi64f, BitsDe(1e19), 1, 0, {{rep64c, cMin64}, {rep32c, 0}, {rep08u, 0}}},
        {"-infinity", bi64f, BitsDe(-HUGE_VAL), 1, 0, Invalide(-HUGE_VALL)},
        {"scaled 1.5 x 2 + 10", bi64f, BitsDe(1.5), 2, 10, PartoutSauf(13, {})},
        {"scaled single 1.5 x 2 + 10", bi32f, BitsDe(1.5f), 2, 10, PartoutSauf(13, {})},
        {"NaN scale", bi64f, un, NaN, 0, Invalide()},
        {"NaN scale on single", bi32f, BitsDe(1.0f), NaN, 0, Invalide()},
    };
    for (const auto& c : cas) {
        VerifieCas(c);
    }
}

TEST(LumevantDataRead, FlottantsGardentChaqueBit)
{
    // NaN payloads pass untouched into an element of the stored width.
    const std::uint64_t nan64 = 0x7FF4000000000123u;
    // The samples are big-endian, so HostOrderReversed() tells whether this host needs the
    // swapping routine.
    TRepArray d = LitTout(ProcReadDeCle(bi64f, varPlain, rep64f, HostOrderReversed()), GrosBoutiste(nan64),
                          bi64f, 1, 1, rep64f, 1, 0);
    // The patterns are compared because NaN equals nothing. The quiet bit of nan64 is clear, so a
    // pass through a floating-point conversion would normally set it and change the pattern.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(std::get<rep64f>(d)[0][0]), nan64);
    const std::uint32_t nan32 = 0x7FC00123u;
    d = LitTout(ProcReadDeCle(bi32f, varPlain, rep32f, HostOrderReversed()), GrosBoutiste(nan32), bi32f, 1, 1,
                rep32f, 1, 0);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(std::get<rep32f>(d)[0][0]), nan32);
}

TEST(LumevantDataRead, EntiersDe32Et64Bits)
{
    // 2^63 is exact in a double. As BZERO it turns signed storage into unsigned values: stored 0
    // means 2^63, which wraps to -2^63 in rep64c, and the largest stored value means 2^64 - 1,
    // which wraps to -1.
    const double p63 = 9223372036854775808.0;
    // From here on a double no longer holds every integer: 2^53 + 1 reads as 2^53 in rep64f but
    // stays exact in rep64c. With BZERO 0.5 the scaled routine works in double, so even rep64c
    // gets 2^53.
    const std::uint64_t p53 = std::uint64_t(1) << 53;
    // Narrow integers keep the low bits: 70000 - 65536 = 4464, and 40000 - 65536 = -25536 when
    // signed. The case 2^60 + 2^36 + 1 catches double rounding: singles near 2^60 are 2^37 apart,
    // so the value lies just above a midpoint and must round up. Going through a double would
    // first drop the 1, leave an exact tie and round down to 2^60.
    const TCasLecture cas[] = {
        {"70000", bi32c, 70000, 1, 0, {{rep16u, 4464}, {rep16c, 4464}}},
        {"40000", bi32c, 40000, 1, 0, {{rep16u, 40000}, {rep16c, -25536}}},
        {"-1",
         bi32c,
         0xFFFFFFFF,
         1,
         0,
         {{rep08u, 255}, {rep08c, -1}, {rep16u, 65535}, {rep32u, 4294967295}, {rep64c, -1}, {rep64f, -1}}},
        {"offset -2^31", bi32c, 0x80000000, 1, 2147483648.0, PartoutSauf(0, {})},
        {"offset 0",
         bi32c,
         0,
         1,
         2147483648.0,
         {{rep32u, 2147483648}, {rep64c, 2147483648}, {rep32c, -2147483648.0L}, {rep64f, 2147483648}}},
        {"offset 2^31 - 1",
         bi32c,
         0x7FFFFFFF,
         1,
         2147483648.0,
         {{rep32u, 4294967295}, {rep64f, 4294967295}, {rep32c, -1}, {rep16u, 65535}, {rep08c, -1}}},
        {"plain low bits", bi32c, 0x12345678, 1, 0, {{rep08u, 0x78}, {rep16u, 0x5678}}},
        {"offset low bits", bi32c, 0x12345678, 1, 2147483648.0, {{rep08u, 0x78}, {rep16u, 0x5678}}},
        {"2^24 + 1 to single", bi32c, (1u << 24) + 1, 1, 0, {{rep32f, 16777216}}},
        {"2^24 + 3 to single", bi32c, (1u << 24) + 3, 1, 0, {{rep32f, 16777220}}},
        {"scaled 5 x 0.5", bi32c, 5, 0.5, 0, {{rep32c, 2}, {rep64f, 2.5}}},
        {"scaled 7 x 0.5", bi32c, 7, 0.5, 0, {{rep32c, 4}}},
        {"scaled -5 x 0.5", bi32c, std::uint32_t(-5), 0.5, 0, {{rep32c, -2}, {rep32u, 4294967294}}},
        {"scaled 300 + 0.5", bi32c, 300, 1, 0.5, {{rep08u, 44}, {rep64f, 300.5}}},
        {"scaled 301 + 0.5", bi32c, 301, 1, 0.5, {{rep08u, 46}}},
        {"NaN scale", bi32c, 7, NaN, 0, Invalide()},
        {"FF FF FF FE", bi32c, 0xFFFFFFFE, 1, 0, {{rep32c, -2}, {rep32u, 4294967294}}},
        {"2^53 + 1",
         bi64c,
         p53 + 1,
         1,
         0,
         {{rep64f, 9007199254740992.0L}, {rep80f, 9007199254740992.0L}, {rep64c, 9007199254740993.0L}}},
        {"2^32 + 1", bi64c, (std::uint64_t(1) << 32) + 1, 1, 0, {{rep32u, 1}, {rep32c, 1}, {rep08u, 1}}},
        {"2^60 + 2^36 + 1 to single",
         bi64c,
         (std::uint64_t(1) << 60) + (std::uint64_t(1) << 36) + 1,
         1,
         0,
         {{rep32f, 0x1p60L + 0x1p37L}}},
        {"-1", bi64c, ~std::uint64_t(0), 1, 0, {{rep16u, 65535}, {rep32u, 4294967295}, {rep64c, -1}}},
        {"scaled 2^53 + 1 + 0.5", bi64c, p53 + 1, 1, 0.5, {{rep64c, 9007199254740992.0L}}},
        {"unsigned 64-bit zero", bi64c, 0, 1, p63, {{rep64f, 0x1p63L}, {rep64c, cMin64}}},
        {"unsigned 64-bit -2^63", bi64c, std::uint64_t(1) << 63, 1, p63, {{rep64c, 0}, {rep64f, 0}}},
        // The offset goes in integer arithmetic: exact below 2^53, rounded once above.
        {"unsigned 64-bit 1",
         bi64c,
         (std::uint64_t(1) << 63) + 1,
         1,
         p63,
         {{rep64f, 1}, {rep32f, 1}, {rep08u, 1}}},
        {"unsigned 64-bit 2^53 - 1",
         bi64c,
         (std::uint64_t(1) << 63) + p53 - 1,
         1,
         p63,
         {{rep64f, 9007199254740991.0L}, {rep64c, 9007199254740991.0L}, {rep32f, 0x1p53L}}},
        {"unsigned 64-bit 2^53 + 1", bi64c, (std::uint64_t(1) << 63) + p53 + 1, 1, p63, {{rep64f, 0x1p53L}}},
        {"unsigned 64-bit 2^64 - 1", bi64c, 0x7FFFFFFFFFFFFFFF, 1, p63, {{rep64f, 0x1p64L}, {rep64c, -1}}},
        {"NaN scale", bi64c, 7, NaN, 0, Invalide()},
    };
    for (const auto& c : cas) {
        VerifieCas(c);
    }
}

// A swapping routine fed the host bytes reversed reads what its direct twin reads from the host
// bytes: checked for every key on samples of every stored type.
TEST(LumevantDataRead, RoutinesInversantesEtDirectesConcordent)
{
    const double valeurs[] = {0.0,     1.0,       -1.0, 2.5,  -3.5,  300.0,
                              40000.0, -70000.25, 3e9,  1e19, 1e300, -1e-300};
    for (TBitPix b : {bi64f, bi32f, bi08u, bi16c, bi32c, bi64c}) {
        std::vector<std::uint8_t> inverses, directs;
        for (double x : valeurs) {
            // Appends the same sample to both buffers, byte-reversed in one and in host order in
            // the other, so that index i means the same value in both.
            auto ajoute = [&](auto s) {
                AjouteOctets(inverses, s, true);
                AjouteOctets(directs, s, false);
            };
            switch (b) {
            case bi64f:
                ajoute(x);
                break;
            case bi32f:
                ajoute(float(x));
                break;
            case bi08u:
                // The conversion to the stored type keeps the low bits, so 300 becomes the byte
                // 44. Any sample will do, as long as both buffers receive the same one.
                ajoute(std::uint8_t(ArrondiTemoin(x)));
                break;
            case bi16c:
                ajoute(std::int16_t(ArrondiTemoin(x)));
                break;
            case bi32c:
                ajoute(std::int32_t(ArrondiTemoin(x)));
                break;
            default:
                ajoute(std::int64_t(ArrondiTemoin(x)));
                break;
            }
        }
        for (TVariante v : {varPlain, varOffset, varScaled}) {
            for (TRep rep : cToutes) {
                const TProcDataAccess inverse = ProcReadDeCle(b, v, rep, true);
                const TProcDataAccess direct = ProcReadDeCle(b, v, rep, false);
                // Floating-point samples have no offset variant. Both byte orders must say so with
                // a null pointer, and there is nothing to run.
                if (v == varOffset && (b == bi64f || b == bi32f)) {
                    EXPECT_EQ(inverse, nullptr);
                    EXPECT_EQ(direct, nullptr);
                    continue;
                }
                SCOPED_TRACE(testing::Message() << "bitpix " << BitPixToInt(b) << ", variant " << int(v)
                                                << ", rep " << int(rep));
                ASSERT_NE(inverse, nullptr);
                ASSERT_NE(direct, nullptr);
                const std::uint16_t n = std::uint16_t(std::size(valeurs));
                // Both calls get the same scale and zero whatever the variant, because the results
                // are compared with each other and not with an expected value.
                const TRepArray a = LitTout(inverse, inverses, b, n, 1, rep, 0.25, -7.0);
                const TRepArray d = LitTout(direct, directs, b, n, 1, rep, 0.25, -7.0);
                EXPECT_TRUE(MemesTableaux(a, d));
            }
        }
    }
}

// The band routine of every key gives each element the row routine of the key gives, over random
// samples (NaN, infinities and subnormals among the floating-point ones), for a region off the
// corner of the data, read in two bands, the second starting at an odd row, with and without
// writing past the caches.
TEST(LumevantDataRead, BandesLuesCommeLigneParLigne)
{
    constexpr std::uint16_t naxis1 = 45;
    constexpr std::int32_t naxis2 = 300;
    // Columns 3 to 39 of 45 and rows 2 to 298 of 300, so data outside the region lies on every
    // side and a wrong start or row step picks up other samples.
    const TRgn rgn{3, 2, 37, 297};
    // The first band covers region rows 0 to 262, the second the remaining 297 - 263 = 34 rows
    // from row 263.
    constexpr std::int32_t premiereBande = 263;
    // A fixed seed gives the same bytes on every run, so a failure can be reproduced.
    std::mt19937 generateur(7);
    // Sized for the widest sample, 8 bytes; narrower types read only the beginning of the same
    // buffer.
    std::vector<std::uint8_t> octets(std::size_t(naxis1) * naxis2 * 8);
    for (auto& o : octets) {
        o = std::uint8_t(generateur());
    }
    struct Variante {
        TVariante v;
        double BScale, BZero;
    };
    for (TBitPix b : {bi64f, bi32f, bi08u, bi16c, bi32c, bi64c}) {
        const double decalage = b == bi08u ? -128.0 : b == bi16c ? 32768.0 : 2147483648.0;
        for (const Variante var :
             {Variante{varPlain, 1, 0}, Variante{varOffset, 1, decalage}, Variante{varScaled, 0.25, -7}}) {
            for (TRep rep : cToutes) {
                for (bool swapping : {true, false}) {
                    const TProcDataAccess ligne = ProcReadDeCle(b, var.v, rep, swapping);
                    const TProcBandeRead bande = ProcReadBandeDeCle(b, var.v, rep, swapping);
                    // A key must have both a row and a band routine or neither. A mismatch is
                    // reported here, and the key is then skipped since nothing can be compared.
                    EXPECT_EQ(ligne == nullptr, bande == nullptr);
                    if (ligne == nullptr || bande == nullptr) {
                        continue;
                    }
                    SCOPED_TRACE(testing::Message()
                                 << "bitpix " << BitPixToInt(b) << ", variant " << int(var.v) << ", rep "
                                 << int(rep) << ", swapping " << swapping);
                    TRepArray attendu;
                    AllocateRepArray(rgn, rep, attendu);
                    TFluxTemoin flux(octets);
                    TPreteur preteur;
                    ligne(attendu, Poignee(flux, preteur, b, naxis1, rgn, var.BScale, var.BZero));
                    const std::int64_t taille = BitPixSize(b);
                    // The step is a whole row of the data, not of the region: for doubles 45 x 8 =
                    // 360 bytes, although only 37 samples of each row are wanted.
                    const std::int64_t pas = naxis1 * taille;
                    for (bool sansCache : {false, true}) {
                        // A new zeroed array for each mode, so an element the second mode fails to
                        // write cannot pass thanks to the first.
                        TRepArray lu;
                        AllocateRepArray(rgn, rep, lu);
                        for (const auto& [y, lignes] :
                             {std::pair{0, premiereBande},
                              std::pair{premiereBande, rgn.RowsCount - premiereBande}}) {
                            // Skips whole data rows, then the columns left of the region. For
                            // 16-bit samples the second band starts at (2 + 263) x 90 + 3 x 2 =
                            // 23856 bytes.
                            const std::uint8_t* debut = octets.data() + (rgn.Y1 + y) * pas + rgn.X1 * taille;
                            // The array row y goes along with the address, so the second band
                            // lands below the first instead of over it.
                            bande(lu, debut, pas, rgn.ColsCount, lignes, y, var.BScale, var.BZero, sansCache);
                        }
                        EXPECT_TRUE(MemesTableaux(lu, attendu)) << "past the caches " << sansCache;
                    }
                }
            }
        }
    }
}

TEST(LumevantDataRead, UneRechercheEtUneLectureParLigneDeRegion)
{
    // 100 x 10 single samples, each holding its own index, after a 2880-byte header.
    std::vector<std::uint8_t> octets(2880, 0x20);
    for (int i = 0; i < 1000; ++i) {
        const auto be = GrosBoutiste(float(i));
        octets.insert(octets.end(), be.begin(), be.end());
    }
    TFluxTemoin flux(octets);
    TPreteur preteur;
    // Larger than the 3 x 2 region and filled with -1, so the test also sees that cells outside
    // the region are left alone.
    TA32f2 tableau(5, std::vector<float>(4, -1.0f));
    TRepArray data(std::in_place_index<rep32f>, std::move(tableau));
    TProcDataAccess proc = nullptr;
    SelectProcRead(bi32f, 1, 0, rep32f, proc);
    proc(data, Poignee(flux, preteur, bi32f, 100, {10, 5, 3, 2}, 1, 0, 2880));

    // Two region rows, each one seek followed by one read.
    ASSERT_EQ(flux.Appels.size(), 4u);
    EXPECT_EQ(flux.Appels[0].Op, 'S');
    // Row 5, column 10 is sample 5 x 100 + 10 = 510, at 510 x 4 = 2040 bytes into the data. The
    // next row starts 100 samples later, at 2440.
    EXPECT_EQ(flux.Appels[0].Position, 2880 + 2040);
    EXPECT_EQ(flux.Appels[1].Op, 'R');
    // Only the region's 3 samples of 4 bytes are read, not the whole row.
    EXPECT_EQ(flux.Appels[1].Nombre, 12);
    EXPECT_EQ(flux.Appels[2].Position, 2880 + 2440);
    EXPECT_EQ(flux.Appels[3].Nombre, 12);
    // One loan serves all the rows and is given back at the end.
    EXPECT_EQ(preteur.Prets, 1);
    EXPECT_EQ(preteur.Retours, 1);
    const auto& lu = std::get<rep32f>(data);
    for (int x = 0; x < 5; ++x) {
        for (int y = 0; y < 4; ++y) {
            // Array indices count from the region's corner: lu[1][1] is the sample of row 6,
            // column 11, which holds 611.
            const float voulu = x < 3 && y < 2 ? float(100 * (5 + y) + 10 + x) : -1.0f;
            EXPECT_EQ(lu[x][y], voulu) << x << ", " << y;
        }
    }
}

TEST(LumevantDataRead, RegionsVidesEtLointaines)
{
    TPreteur preteur;
    {
        // Row 40000 of 65535 doubles lies past 2^31 bytes.
        TFluxSansFin flux;
        TRepArray data;
        AllocateRepArray({0, 0, 2, 2}, rep64f, data);
        ProcReadDeCle(bi64f, varPlain, rep64f,
                      true)(data, Poignee(flux, preteur, bi64f, 65535, {0, 40000, 2, 2}, 1, 0, 2880));
        ASSERT_EQ(flux.Positions.size(), 2u);
        // The widening cast comes first because 65535 x 40000 = 2621400000 already exceeds a
        // signed 32-bit integer, before the factor of 8 bytes.
        EXPECT_EQ(flux.Positions[0], 2880 + std::int64_t(65535) * 40000 * 8);
        EXPECT_EQ(flux.Positions[1], 2880 + std::int64_t(65535) * 40001 * 8);
    }
    {
        // No rows: the buffer is still borrowed and given back once, the stream is not touched.
        TFluxTemoin flux(std::vector<std::uint8_t>(64, 0xFF));
        TRepArray data = TA16c2(2, std::vector<std::int16_t>(2, 7));
        // Clears the loan counters left by the previous read, so the counts below belong to this
        // call alone.
        preteur = TPreteur();
        ProcReadDeCle(bi16c, varPlain, rep16c, true)(data, Poignee(flux, preteur, bi16c, 4, {0, 0, 2, 0}));
        EXPECT_TRUE(flux.Appels.empty());
        EXPECT_EQ(preteur.Prets, 1);
        EXPECT_EQ(preteur.Retours, 1);
        EXPECT_EQ(std::get<rep16c>(data), TA16c2(2, std::vector<std::int16_t>(2, 7)));
        // No columns: one seek and one empty read per row.
        ProcReadDeCle(bi16c, varPlain, rep16c, true)(data, Poignee(flux, preteur, bi16c, 4, {1, 1, 0, 2}));
        ASSERT_EQ(flux.Appels.size(), 4u);
        EXPECT_EQ(flux.Appels[1].Nombre, 0);
        EXPECT_EQ(std::get<rep16c>(data), TA16c2(2, std::vector<std::int16_t>(2, 7)));
    }
}

TEST(LumevantDataRead, LectureCourteSignaleeEtTamponRendu)
{
    // Two rows asked, the stream holds one and a half: the first row is read, then 3004.
    TFluxTemoin flux(GrosBoutiste(std::uint64_t(0x0001000200030004u)));
    TPreteur preteur;
    TRepArray data = TA16c2(2, std::vector<std::int16_t>(2, 9));
    try {
        ProcReadDeCle(bi16c, varPlain, rep16c,
                      HostOrderReversed())(data, Poignee(flux, preteur, bi16c, 3, {0, 0, 2, 2}));
        // Reached only if the short read raised nothing; the wanted exception leaves the block
        // before this line.
        FAIL() << "short read accepted";
    } catch (const EFitsException& e) {
        EXPECT_EQ(e.Code(), 3004);
        EXPECT_EQ(e.message(),
                  QStringLiteral("Lumevant.EFitsException\rError accessing the stream\rCode 3004"));
    }
    EXPECT_EQ(preteur.Retours, 1);
    // Rows are 3 samples long, so the second starts at byte 6 and finds 2 of its 4 bytes. The
    // sample 4 that did arrive is not stored: both second-row cells keep their 9.
    EXPECT_EQ(std::get<rep16c>(data), (TA16c2{{1, 9}, {2, 9}}));

    // A stream that withholds one byte of every transfer fails on the first row already.
    TFluxTemoin avare(std::vector<std::uint8_t>(16, 0));
    // The stream holds enough bytes for the region, so the failure can come only from the count it
    // delivers.
    avare.Manque = 1;
    // The assignment inside the argument list gives data a byte array before the routine runs.
    // With the 16-bit array still there, the representation check would throw another
    // EFitsException and the short read would go untested.
    EXPECT_THROW(ProcReadDeCle(bi08u, varPlain, rep08u, false)(
                     data = TA08u2(2, {0, 0}), Poignee(avare, preteur, bi08u, 2, {0, 0, 2, 1})),
                 EFitsException);

    // A buffer that cannot be had is given back all the same.
    preteur = TPreteur();
    // data still holds the byte array of the right shape, so the call gets past the shape checks
    // and fails at the loan.
    preteur.Refuse = true;
    EXPECT_THROW(
        ProcReadDeCle(bi08u, varPlain, rep08u, false)(data, Poignee(flux, preteur, bi08u, 2, {0, 0, 2, 1})),
        std::bad_alloc);
    EXPECT_EQ(preteur.Retours, 1);
}

TEST(LumevantDataRead, TableauTropPetitRefuseSansToucherAuFlux)
{
    struct Cas {
        const char* nom;
        TRepArray data;
        int code;
        const char* texte;
    };
    // Each array fails one check for the 3 x 2 region. In the last case the first two columns are
    // long enough and only the third is short, so looking at the first column alone would miss it.
    const Cas cas[] = {
        {"no array", TRepArray(), 3305, "Data access: the data buffer is nil"},
        {"other representation", TA08u2(3, {0, 0}), 3301, "Data access: unknown user representation of data"},
        {"too few columns", TA16u2(2, {0, 0}), 3306,
         "Data access: the data buffer holds fewer columns (2) than the region (3)"},
        {"a short later column", TA16u2{{0, 0}, {0, 0}, {0}}, 3307,
         "Data access: the data buffer holds fewer rows (1) than the region (2)"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        TFluxTemoin flux(std::vector<std::uint8_t>(64, 0));
        TPreteur preteur;
        // A copy, since the case table is const.
        TRepArray data = c.data;
        try {
            ProcReadDeCle(bi16c, varOffset, rep16u, true)(data,
                                                          Poignee(flux, preteur, bi16c, 8, {0, 0, 3, 2}));
            ADD_FAILURE() << "accepted";
        } catch (const EFitsFrameException& e) {
            EXPECT_EQ(e.Code(), c.code);
            // Only part of the message is compared, because the class name and the code line
            // surround it.
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.texte))) << e.what();
        }
        // The refusal must come before any seek or read, so the caller's stream position is
        // unchanged.
        EXPECT_TRUE(flux.Appels.empty());
    }
}

TEST(LumevantDataRead, ChoixDeLaVariante)
{
    struct Cas {
        TBitPix b;
        double bscale, bzero;
        TVariante v;
    };
    // The offset variant needs a scale of exactly 1 and the zero that belongs to the stored type:
    // -128, 32768, 2^31 or 2^63. The same zero on another type, or a NaN, leads to the scaled
    // variant, and floating-point types have only plain and scaled.
    const Cas cas[] = {
        {bi08u, 1, -128, varOffset},
        {bi08u, 2, -128, varScaled},
        {bi08u, 1, 0, varPlain},
        {bi08u, 1, 32768, varScaled},
        {bi16c, 1, 32768, varOffset},
        {bi16c, 1, 32767.5, varScaled},
        {bi16c, 1, -128, varScaled},
        {bi32c, 1, 2147483648.0, varOffset},
        {bi32c, 1, 32768, varScaled},
        {bi64c, 1, 9223372036854775808.0, varOffset},
        {bi64c, 2, 9223372036854775808.0, varScaled},
        {bi64c, 1, 2147483648.0, varScaled},
        {bi64f, 1, 0, varPlain},
        {bi64f, NaN, 0, varScaled},
        {bi16c, 1, NaN, varScaled},
        {bi32f, 1, -128, varScaled},
        {bi32f, -1, 0, varScaled},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::Message() << BitPixToInt(c.b) << " " << c.bscale << " " << c.bzero);
        EXPECT_EQ(VarianteConversion(c.b, c.bscale, c.bzero), c.v);
        for (TRep rep : cToutes) {
            // A non-null dummy that is never called: it shows that the selector really writes its
            // result.
            TProcDataAccess proc = reinterpret_cast<TProcDataAccess>(1);
            SelectProcRead(c.b, c.bscale, c.bzero, rep, proc);
            EXPECT_EQ(proc, ProcReadDeCle(c.b, c.v, rep, HostOrderReversed()));
            EXPECT_NE(proc, nullptr);
        }
    }

    // The offset routine reads 7F FF as 65535, the scaled one with BZERO 32767.5 as 65534.5.
    TProcDataAccess proc = nullptr;
    SelectProcRead(bi16c, 1, 32768, rep64f, proc);
    // The bytes 7F FF are 32767 in big-endian order, and 32767 + 32768 = 65535 is exact in a
    // double.
    EXPECT_EQ(std::get<rep64f>(LitTout(proc, {0x7F, 0xFF}, bi16c, 1, 1, rep64f, 1, 32768))[0][0], 65535.0);
    SelectProcRead(bi16c, 1, 32767.5, rep64f, proc);
    EXPECT_EQ(std::get<rep64f>(LitTout(proc, {0x7F, 0xFF}, bi16c, 1, 1, rep64f, 1, 32767.5))[0][0], 65534.5);
}

TEST(LumevantDataRead, ClesSansRoutine)
{
    for (TBitPix b : {bi64f, bi32f, bi08u, bi16c, bi32c, bi64c}) {
        for (TRep rep : {repUnknown, static_cast<TRep>(11), static_cast<TRep>(200)}) {
            TProcDataAccess proc = reinterpret_cast<TProcDataAccess>(1);
            SelectProcRead(b, 1, 0, rep, proc);
            // The selector must overwrite the dummy with null; leaving it untouched would hand the
            // caller a pointer that cannot be called.
            EXPECT_EQ(proc, nullptr);
        }
    }
    for (TBitPix b : {biUnknown, static_cast<TBitPix>(7)}) {
        for (TRep rep : cToutes) {
            TProcDataAccess proc = reinterpret_cast<TProcDataAccess>(1);
            SelectProcRead(b, 1, 0, rep, proc);
            EXPECT_EQ(proc, nullptr);
        }
    }
    // The variant is part of the key too: a value beyond the three named ones finds no routine
    // even when type and representation are valid.
    EXPECT_EQ(ProcReadDeCle(bi16c, static_cast<TVariante>(3), rep16c, true), nullptr);
    // A byte has no byte order; a 16-bit sample has.
    EXPECT_EQ(ProcReadDeCle(bi08u, varPlain, rep32f, true), ProcReadDeCle(bi08u, varPlain, rep32f, false));
    // Different pointers show that the swapping flag really selects another routine for samples of
    // more than one byte.
    EXPECT_NE(ProcReadDeCle(bi16c, varPlain, rep32f, true), ProcReadDeCle(bi16c, varPlain, rep32f, false));
}
