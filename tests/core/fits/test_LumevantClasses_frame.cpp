/*
 * Checks TFitsFrame, which gives access to the data of a unit as a grid of samples in a chosen
 * representation. A frame is joined to bytes built by the helpers or made from a core. DataPrepare
 * sizes a buffer for a region, DataRead and DataWrite move that region, and GetDataPixels and
 * SetDataPixels handle one sample as a physical value. The frame keeps a current representation,
 * and a buffer of another kind is refused. After refusals the tests also compare the stream, which
 * has to be unchanged.
 */
#include "fits/LumevantClasses_frame.h"

#include "unite_essai.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Lumevant;
// Inside the helpers' namespace: their names win over those of other test helpers.
namespace uniteessai {

namespace {

// Scale 1 and offset 0 are the case where stored and physical values agree. NAxis is read from
// Axes before the move, which may leave the vector empty.
THduCore Noyau(TBitPix BitPix, TA32u1 Axes, double BScale = 1.0, double BZero = 0.0)
{
    THduCore core;
    core.Simple = true;
    core.BitPix = BitPix;
    core.NAxis = std::uint16_t(Axes.size());
    core.NAxisn = std::move(Axes);
    core.BScale = BScale;
    core.BZero = BZero;
    return core;
}

// A unit of Cols x Rows samples of BITPIX 16 whose sample (x, y) holds 100 y + x.
TOctets Image16(int Cols, int Rows, const QStringList& Autres = {})
{
    // x runs fastest, as FITS stores the first axis contiguously. Up to 100 columns a value names
    // its sample, 612 being (12, 6). The largest image used, 700 x 150, ends at 100 * 149 + 699 =
    // 15599, which still fits 16 bits.
    std::vector<std::int16_t> valeurs;
    for (int y = 0; y < Rows; ++y) {
        for (int x = 0; x < Cols; ++x) {
            valeurs.push_back(std::int16_t(100 * y + x));
        }
    }
    return EntetePrimaire(16, {Cols, Rows}, Autres) + GrosBout(valeurs);
}

} // namespace

TEST(FitsFrame, LeFluxDoitTenirToutesLesDonnees)
{
    // 2880 bytes of header and 100 x 50 samples of 2 bytes, unpadded.
    TOctets octets = Image16(100, 50);
    ASSERT_EQ(octets.size(), 12880u);
    TMemoryStream complet(octets);
    EXPECT_NO_THROW(TFitsFrame::CreateJoin(&complet));

    // Padding is not asked for, but the last sample has to be whole: 12879 bytes are one too few.
    octets.pop_back();
    TMemoryStream court(octets);
    const auto [code, message] = Echec([&] { TFitsFrame::CreateJoin(&court); });
    EXPECT_EQ(code, 3008);
    EXPECT_EQ(message, Message("EFitsFrameException", "Invalid size of the stream", 3008));
}

TEST(FitsFrame, RepresentationParDefaut)
{
    struct Cas {
        TBitPix bitpix;
        double bscale, bzero;
        TRep attendu;
    };
    // The default depends on the values the scaled samples can take. 16 bits plus 32768 gives 0 to
    // 65535, hence rep16u; 2 * 32767 + 10 = 65544 is whole but too large for 16 bits, hence
    // rep64c. A fraction in scale or offset gives a float: rep32f for samples of 8 and 16 bits,
    // rep64f for 32 and 64, since a 32 bit float carries only 24 significant bits. 64 bit samples
    // offset by 2^63 go to rep64f too. Float samples keep their own width.
    const Cas cas[] = {
        {bi16c, 1, 0, rep16c},
        {bi16c, 1, 32768, rep16u},
        {bi16c, 0.5, 0, rep32f},
        {bi16c, 2, 10, rep64c},
        {bi08u, 1, 0, rep08u},
        {bi08u, 1, -128, rep08c},
        {bi08u, 1, 0.5, rep32f},
        {bi32c, 1, 2147483648.0, rep32u},
        {bi32c, 0.1, 0, rep64f},
        {bi32c, 1, 0, rep32c},
        {bi64c, 1, 0, rep64c},
        {bi64c, 1, 0.25, rep64f},
        {bi64c, 1, 9223372036854775808.0, rep64f},
        {bi32f, 2, 0, rep32f},
        {bi64f, 1, 0, rep64f},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::Message() << BitPixToInt(c.bitpix) << " " << c.bscale << " " << c.bzero);
        TMemoryStream flux;
        const auto frame = TFitsFrame::CreateMade(&flux, Noyau(c.bitpix, {4, 2}, c.bscale, c.bzero));
        EXPECT_EQ(frame->DataRep(), c.attendu);
    }
}

TEST(FitsFrame, CreateMadeRefuseAutreChoseQueUnOuDeuxAxesSansToucherAuFlux)
{
    // The axis count is checked before the first write, so the 3000 bytes, which are no FITS unit
    // at all, must come out as they went in.
    for (const auto& axes : {TA32u1{}, TA32u1{2, 2, 2}}) {
        SCOPED_TRACE(axes.size());
        const TOctets avant(3000, 0xAB);
        TMemoryStream flux(avant);
        const auto [code, message] = Echec([&] { TFitsFrame::CreateMade(&flux, Noyau(bi16c, axes)); });
        EXPECT_EQ(code, 3007);
        EXPECT_EQ(message, Message("EFitsHduCoreException", "Invalid core: it should have two axes", 3007));
        EXPECT_EQ(flux.Bytes(), avant);
    }
}

TEST(FitsFrame, CreateMadeMetDesZerosDansLesDonnees)
{
    // A stream that held something before: the new data must not show its old bytes.
    TMemoryStream flux(TOctets(20000, 0xFF));
    const auto frame = TFitsFrame::CreateMade(&flux, Noyau(bi16c, {100, 50}));
    ASSERT_EQ(flux.Size(), 14400);
    // The loop goes past the 10000 bytes of samples into the 1520 bytes of padding, which must be
    // zero too.
    for (std::size_t i = 2880; i < 14400; ++i) {
        ASSERT_EQ(flux.Bytes()[i], 0) << i;
    }
    EXPECT_EQ(frame->GetDataPixels(99, 49), 0.0);
}

TEST(FitsFrame, RegionsLuesEtEcritesParLaRepresentation)
{
    TMemoryStream flux(Image16(100, 50, {Valeur("BZERO", "32768")}));
    auto frame = TFitsFrame::CreateJoin(&flux);
    ASSERT_EQ(frame->DataRep(), rep16u);

    TRepArray data;
    // A region is first column, first row, number of columns, number of rows, and buffers are
    // indexed by column, then row. So lu[2][1] is sample (12, 6), stored as 100 * 6 + 12 = 612 and
    // read with 32768 added.
    const TRgn rgn{10, 5, 3, 2};
    // DataPrepare has to come first: DataRead does not size an empty buffer but refuses it with
    // 3305.
    frame->DataPrepare(data, rgn);
    frame->DataRead(data, rgn);
    const auto& lu = std::get<rep16u>(data);
    EXPECT_EQ(lu[0][0], 32768 + 510);
    EXPECT_EQ(lu[2][1], 32768 + 612);

    // A write changes only the region: the samples beside it keep their values.
    std::get<rep16u>(data) = {{1, 2}, {3, 4}, {65535, 0}};
    frame->DataWrite(data, rgn);
    EXPECT_EQ(frame->GetDataPixels(10, 5), 1.0);
    EXPECT_EQ(frame->GetDataPixels(12, 5), 65535.0);
    EXPECT_EQ(frame->GetDataPixels(12, 6), 0.0);
    EXPECT_EQ(frame->GetDataPixels(9, 5), 32768.0 + 509);
    EXPECT_EQ(frame->GetDataPixels(13, 6), 32768.0 + 613);

    // The representation sets the type that buffers hold, not the stored samples, so the column
    // written above reads back as the same numbers in doubles.
    frame->ChangeDataRep(rep64f);
    TRepArray doubles;
    frame->DataPrepare(doubles, TRgn{12, 5, 1, 2});
    frame->DataRead(doubles, TRgn{12, 5, 1, 2});
    EXPECT_EQ(std::get<rep64f>(doubles), TA64f2({{65535.0, 0.0}}));
}

TEST(FitsFrame, GrandeRegionLueCommeSesPixels)
{
    // Wide enough to be read in bands and tiles, with partial ones at the right and at the bottom.
    TMemoryStream flux(Image16(700, 150, {Valeur("BSCALE", "0.5")}));
    auto frame = TFitsFrame::CreateJoin(&flux);
    // GetDataPixels returns doubles, so with rep64f both ways of reading can be compared exactly,
    // one sample at a time.
    frame->ChangeDataRep(rep64f);
    // The region starts off the edges and ends at (694, 142), inside the 700 x 150 image.
    const TRgn rgn{5, 3, 690, 140};
    TRepArray data;
    frame->DataPrepare(data, rgn);
    frame->DataRead(data, rgn);
    const auto& lu = std::get<rep64f>(data);
    for (int x = 0; x < rgn.ColsCount; ++x) {
        for (int y = 0; y < rgn.RowsCount; ++y) {
            ASSERT_EQ(lu[std::size_t(x)][std::size_t(y)], frame->GetDataPixels(rgn.X1 + x, rgn.Y1 + y))
                << x << "," << y;
        }
    }
}

TEST(FitsFrame, AccesRefusesSansToucherAuFlux)
{
    TMemoryStream flux(Image16(10, 4));
    auto frame = TFitsFrame::CreateJoin(&flux);
    const TOctets avant = flux.Bytes();

    TRepArray data;
    frame->DataPrepare(data, TRgn{0, 0, 4, 2});
    // The outer vector holds the columns: four of them, each with two rows set to zero.
    EXPECT_EQ(std::get<rep16c>(data), TA16c2(4, std::vector<std::int16_t>(2, 0)));

    struct Cas {
        const char* nom;
        TRgn rgn;
        TRepArray data;
        int code;
        const char* texte;
    };
    // The frame is 10 x 4 in rep16c, and each row breaks one rule while the rest fits, so the code
    // points to that rule. The short column stands last, where a look at the first column alone
    // would miss it. {8, 0, 3, 1} would reach column 10, and the last one is 9.
    const Cas cas[] = {
        {"nil", {0, 0, 1, 1}, TRepArray(), 3305, "Data access: the data buffer is nil"},
        {"colonnes",
         {0, 0, 4, 2},
         TA16c2(3, std::vector<std::int16_t>(2)),
         3306,
         "Data access: the data buffer holds fewer columns (3) than the region (4)"},
        {"colonne courte",
         {0, 0, 3, 2},
         TA16c2{{1, 2}, {1, 2}, {1}},
         3307,
         "Data access: the data buffer holds fewer rows (1) than the region (2)"},
        {"autre representation",
         {0, 0, 1, 1},
         TA32f2{{1.0f}},
         3301,
         "Data access: unknown user representation of data"},
        {"depasse a droite",
         {8, 0, 3, 1},
         TA16c2(3, std::vector<std::int16_t>(1)),
         3303,
         "Data access: region (8, 0, 3, 1) outside the data array 10 x 4"},
        {"depasse en bas",
         {0, 3, 1, 2},
         TA16c2(1, std::vector<std::int16_t>(2)),
         3303,
         "Data access: region (0, 3, 1, 2) outside the data array 10 x 4"},
        {"origine negative",
         {0, -1, 1, 1},
         TA16c2(1, std::vector<std::int16_t>(1)),
         3303,
         "Data access: region (0, -1, 1, 1) outside the data array 10 x 4"},
        {"nombre negatif",
         {0, 0, 1, -1},
         TA16c2(1, std::vector<std::int16_t>(1)),
         3303,
         "Data access: region (0, 0, 1, -1) outside the data array 10 x 4"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        for (const bool ecrit : {false, true}) {
            // A new copy for each pass lets the last comparison show that a refused read left the
            // buffer alone. Reading and writing have to give the same code and text.
            TRepArray d = c.data;
            const auto [code, message] =
                Echec([&] { ecrit ? frame->DataWrite(d, c.rgn) : frame->DataRead(d, c.rgn); });
            EXPECT_EQ(code, c.code);
            EXPECT_EQ(message, Message("EFitsFrameException", c.texte, c.code));
            EXPECT_EQ(d, c.data);
        }
    }

    // 10 and 4 are the first column and row outside the frame.
    for (const auto& point : {std::pair{10, 0}, std::pair{0, 4}, std::pair{-1, 0}}) {
        const int x = point.first;
        const int y = point.second;
        SCOPED_TRACE(testing::Message() << x << "," << y);
        EXPECT_EQ(Echec([&] { frame->GetDataPixels(x, y); }).first, 3304);
        EXPECT_EQ(Echec([&] { frame->SetDataPixels(x, y, 1.0); }).first, 3304);
    }
    // DataPrepare keeps to the same bounds as reading, so a buffer cannot be sized for a region
    // that does not fit.
    EXPECT_EQ(Echec([&] { frame->DataPrepare(data, TRgn{0, 0, 11, 1}); }).first, 3303);
    EXPECT_EQ(flux.Bytes(), avant);

    // Without a representation, or with one that has no routines.
    frame->ChangeDataRep(repUnknown);
    EXPECT_EQ(Echec([&] { frame->DataRead(data, TRgn{0, 0, 1, 1}); }).first, 3301);
    EXPECT_EQ(Echec([&] { frame->DataPrepare(data, TRgn{0, 0, 1, 1}); }).first, 3301);
    // A representation without routines gets 3302 instead of 3301, and the message names the
    // BitPix of the unit rather than the representation.
    frame->ChangeDataRep(TRep(11));
    EXPECT_EQ(Echec([&] { frame->GetDataPixels(0, 0); }).second,
              Message("EFitsFrameException",
                      "Data access: BitPix = 16 not supported in the current version of the library", 3302));
}

TEST(FitsFrame, UnSeulAxeAUneLigne)
{
    // With one axis the data count as a single row, so y can only be 0 and row 1 is refused like a
    // row below an image.
    TMemoryStream flux(EntetePrimaire(-32, {5}) + GrosBout<float>({1, 2, 3, 4, 5}));
    auto frame = TFitsFrame::CreateJoin(&flux);
    TRepArray data;
    frame->DataPrepare(data, TRgn{0, 0, 5, 1});
    frame->DataRead(data, TRgn{0, 0, 5, 1});
    EXPECT_EQ(std::get<rep32f>(data)[4][0], 5.0f);
    EXPECT_EQ(frame->GetDataPixels(4, 0), 5.0);
    EXPECT_EQ(Echec([&] { frame->DataRead(data, TRgn{0, 1, 5, 1}); }).first, 3303);
}

TEST(FitsFrame, PixelsEnValeursPhysiques)
{
    // BITPIX 16 samples FF FE read with BSCALE 2 and BZERO 1.
    TMemoryStream flux(EntetePrimaire(16, {2}, {Valeur("BSCALE", "2"), Valeur("BZERO", "1")}) +
                       TOctets{0xFF, 0xFE, 0x00, 0x01});
    // FF FE is -2 with the high byte first, so 2 * -2 + 1 = -3; 00 01 gives 2 * 1 + 1 = 3.
    auto frame = TFitsFrame::CreateJoin(&flux);
    EXPECT_EQ(frame->GetDataPixels(0, 0), -3.0);
    EXPECT_EQ(frame->GetDataPixels(1, 0), 3.0);

    // Stored values are rounded to even and wrap at the stored width; a zero BSCALE gives an
    // infinite or NaN quotient.
    const double inf = std::numeric_limits<double>::infinity();
    struct Cas {
        TBitPix bitpix;
        double bscale, valeur;
        TOctets octets;
    };
    // 300 wraps to 300 - 256 = 44 and -1 to 255; the ties 2.5 and 3.5 go to 2 and 4. 5 / 0 is
    // infinite and leaves the smallest 64 bit integer in bi64c, whose low bytes are zero, in line
    // with the zeros of the narrower types. 1e39 is above the largest 32 bit float and is stored
    // as infinity.
    const Cas cas[] = {
        {bi08u, 1, 300, {44}},
        {bi08u, 1, -1, {255}},
        {bi08u, 1, 2.5, {2}},
        {bi08u, 1, 3.5, {4}},
        {bi08u, 0, 5, {0}},
        {bi16c, 0, 5, {0, 0}},
        {bi32c, 0, 0, {0, 0, 0, 0}},
        {bi64c, 0, 5, {0x80, 0, 0, 0, 0, 0, 0, 0}},
        {bi16c, 1, -2, {0xFF, 0xFE}},
        {bi32f, 1, 1e39, {0x7F, 0x80, 0, 0}},
        {bi64f, 1, -inf, {0xFF, 0xF0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::Message() << BitPixToInt(c.bitpix) << " " << c.bscale << " " << c.valeur);
        TMemoryStream f;
        auto fr = TFitsFrame::CreateMade(&f, Noyau(c.bitpix, {3}, c.bscale));
        fr->SetDataPixels(1, 0, c.valeur);
        const std::size_t taille = BitPixSize(c.bitpix);
        // The middle one of three samples was written, so its bytes begin one sample after the
        // 2880 bytes of header; a wrong offset would leave zeros here.
        const TOctets ecrit(f.Bytes().begin() + 2880 + taille, f.Bytes().begin() + 2880 + 2 * taille);
        EXPECT_EQ(ecrit, c.octets);
    }
}

} // namespace uniteessai
