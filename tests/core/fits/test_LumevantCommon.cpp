/*
 * Checks the shared FITS helpers: the mapping between BITPIX numbers and stored types, the reset
 * of an HDU core, the text and codes of the exception classes, the building of a header card and
 * the sizing of sample arrays. The tests call the helpers directly, without a stream, and compare
 * with literal values. They share no state, so they can run in any order.
 */
#include "fits/LumevantCommon.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace Lumevant;

namespace {

QString Lignes(std::initializer_list<const char*> lignes)
{
    // QChar(13) is a carriage return. It goes only between the parts, so three parts give two
    // separators and no trailing one, as the exact message comparisons need.
    QStringList l;
    for (const char* t : lignes) {
        l << QString::fromUtf8(t);
    }
    return l.join(QChar(13));
}

} // namespace

TEST(LumevantCommon, BitPixNombresTaillesEtInconnus)
{
    struct Cas {
        int nombre;
        TBitPix type;
        int taille;
    };
    const Cas cas[] = {{8, bi08u, 1},  {16, bi16c, 2},  {32, bi32c, 4},
                       {64, bi64c, 8}, {-32, bi32f, 4}, {-64, bi64f, 8}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(IntToBitPix(c.nombre), c.type);
        EXPECT_EQ(BitPixToInt(c.type), c.nombre);
        EXPECT_EQ(BitPixSize(c.type), c.taille);
    }
    // -8 and -16 are supported sizes with the wrong sign: of the negative numbers only -32 and -64
    // map to a type.
    for (int n : {0, 1, 24, -8, -16, 128}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(IntToBitPix(n), biUnknown);
    }
    EXPECT_EQ(BitPixToInt(biUnknown), 0);
    EXPECT_EQ(BitPixSize(biUnknown), 0);
    // The casts 7 and 200 must be answered like biUnknown.
    EXPECT_EQ(BitPixToInt(static_cast<TBitPix>(7)), 0);
    EXPECT_EQ(BitPixSize(static_cast<TBitPix>(200)), 0);
}

TEST(LumevantCommon, InitHduCoreRemetLesDefauts)
{
    THduCore core;
    // Every field checked below first gets a value other than its default, so a field the reset
    // forgot would show.
    core.Simple = true;
    core.isSpectre = true;
    core.BitPix = bi16c;
    core.NAxis = 2;
    core.NAxisn = {100, 200};
    core.BScale = 2;
    core.BZero = 5;
    core.Lambda0 = 400;
    core.DeltaLambda = 3;
    core.uniteX = "nm";
    core.uniteY = "Jy";
    InitHduCore(core);
    EXPECT_FALSE(core.Simple);
    EXPECT_FALSE(core.isSpectre);
    EXPECT_EQ(core.BitPix, biUnknown);
    EXPECT_EQ(core.NAxis, 0);
    EXPECT_TRUE(core.NAxisn.empty());
    EXPECT_EQ(core.BScale, 1.0);
    EXPECT_EQ(core.BZero, 0.0);
    EXPECT_EQ(core.Lambda0, 0.0);
    EXPECT_EQ(core.DeltaLambda, 1.0);
    EXPECT_TRUE(core.uniteX.isEmpty());
    EXPECT_TRUE(core.uniteY.isEmpty());
}

TEST(LumevantCommon, MessageDesExceptionsSurTroisLignes)
{
    const EFitsException simple("The stream is not assigned", 3001);
    EXPECT_EQ(simple.message(), "Lumevant.EFitsException\rThe stream is not assigned\rCode 3001");
    EXPECT_STREQ(simple.what(), "Lumevant.EFitsException\rThe stream is not assigned\rCode 3001");
    EXPECT_EQ(simple.Code(), 3001);

    const EFitsException fichier("File <%s> not found", {"a.fits"}, 3400);
    EXPECT_EQ(fichier.message(), Lignes({"Lumevant.EFitsException", "File <a.fits> not found", "Code 3400"}));
    const EFitsFrameException cadre("File <%s> not found", {"a.fits"}, 3400);
    EXPECT_EQ(cadre.message(),
              Lignes({"Lumevant.EFitsFrameException", "File <a.fits> not found", "Code 3400"}));
    EXPECT_EQ(cadre.Code(), 3400);

    // The code is padded to four digits, so 42 prints as 0042.
    EXPECT_EQ(EFitsHduCoreException("Invalid core", 42).message(),
              Lignes({"Lumevant.EFitsHduCoreException", "Invalid core", "Code 0042"}));
    EXPECT_EQ(
        EFitsFrameException("Data access: BitPix = %.2d not supported", {8}, 3302).message(),
        Lignes({"Lumevant.EFitsFrameException", "Data access: BitPix = 08 not supported", "Code 3302"}));
    // A percent sign in an argument is text, not a placeholder.
    EXPECT_EQ(EFitsHeaderException("Invalid keyword <%s>", {"A%dB"}, 3201).message(),
              Lignes({"Lumevant.EFitsHeaderException", "Invalid keyword <A%dB>", "Code 3201"}));
}

TEST(LumevantCommon, ToutesLesExceptionsSeRattrapentParLaBase)
{
    // Returns the code of the exception caught through the base class, or 0 if nothing is thrown.
    // No tested code is 0, so a missing throw fails the comparison.
    auto code = [](auto&& lancer) {
        try {
            lancer();
        } catch (const EFitsException& e) {
            return e.Code();
        }
        return 0;
    };
    EXPECT_EQ(code([] { throw EFitsStringException("x", 2001); }), 2001);
    EXPECT_EQ(code([] { throw EFitsHduCoreException("x", 3006); }), 3006);
    EXPECT_EQ(code([] { throw EFitsHeaderException("x", 3200); }), 3200);
    EXPECT_EQ(code([] { throw EFitsLineBuilderException("x", 3101); }), 3101);
    EXPECT_EQ(code([] { throw EFitsFrameException("x", 3008); }), 3008);
    EXPECT_THROW(throw EFitsFrameException("x", 3008), EErreur);
}

TEST(LumevantCommon, MakeLineItemRemplitLaCarte)
{
    // The card takes its time from the clock during the call, so the test can only bracket it
    // between two readings.
    const TDateTime avant = Now();
    const TLineItem item = MakeLineItem("EXPTIME", true, "30", true, "seconds");
    const TDateTime apres = Now();
    EXPECT_EQ(item.Keyword, "EXPTIME");
    EXPECT_TRUE(item.ValueIndicate);
    EXPECT_EQ(item.Value.Str, "30");
    EXPECT_FALSE(item.Value.Bol);
    EXPECT_EQ(item.Value.Int, 0);
    EXPECT_EQ(item.Value.Ext, 0.0);
    EXPECT_GE(item.Value.Dtm, avant);
    EXPECT_LE(item.Value.Dtm, apres);
    EXPECT_TRUE(item.NoteIndicate);
    EXPECT_EQ(item.Note, "seconds");
    EXPECT_TRUE(MakeLineItem("END", false, false, "").Value.Str.isEmpty());
}

TEST(LumevantCommon, AllocateRepArrayDimensionneEtGardeLesValeurs)
{
    TRepArray data;
    AllocateRepArray(TRgn{0, 0, 3, 2}, rep16c, data);
    // The variant's index must equal the TRep number, which is what lets std::get<rep16c> reach
    // the array.
    ASSERT_EQ(data.index(), std::size_t(rep16c));
    const TA16c2& a = std::get<rep16c>(data);
    // The outer vector holds columns and the inner ones rows: a region 3 wide and 2 high gives
    // three vectors of two, addressed as [x][y].
    ASSERT_EQ(a.size(), 3u);
    for (const auto& colonne : a) {
        EXPECT_EQ(colonne, std::vector<std::int16_t>({0, 0}));
    }

    // Growing from 3 x 2 to 4 x 3 in the same representation keeps cell [1][1]; the added cells
    // are zero.
    std::get<rep16c>(data)[1][1] = 7;
    AllocateRepArray(TRgn{0, 0, 4, 3}, rep16c, data);
    const TA16c2& b = std::get<rep16c>(data);
    ASSERT_EQ(b.size(), 4u);
    EXPECT_EQ(b[1], std::vector<std::int16_t>({0, 7, 0}));
    EXPECT_EQ(b[3], std::vector<std::int16_t>({0, 0, 0}));

    AllocateRepArray(TRgn{0, 0, 2, 1}, rep80f, data);
    EXPECT_EQ(data.index(), std::size_t(rep80f));
    EXPECT_EQ(std::get<rep80f>(data), TA80f2({{0.0}, {0.0}}));

    // Without a known representation the variant falls back to index 0 and drops the array it
    // held.
    AllocateRepArray(TRgn{0, 0, 3, 2}, repUnknown, data);
    EXPECT_EQ(data.index(), 0u);
    AllocateRepArray(TRgn{0, 0, 3, 2}, static_cast<TRep>(11), data);
    EXPECT_EQ(data.index(), 0u);
}
