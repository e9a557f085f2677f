#include "fits/LumevantClasses_frame.h"

#include "fits/LumevantDataRead.h"
#include "fits/LumevantDataWrite.h"
#include "fits/LumevantOrderByte.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <variant>

namespace Lumevant {

namespace {

const QString cAccessErrorTrame = QStringLiteral("Error accessing the stream");

// The fractional part as the choice of a representation sees it: values too large to hold a
// fraction, infinities and NaN count as whole.
double PartieFractionnaire(double Valeur)
{
    if (!std::isfinite(Valeur) || std::fabs(Valeur) >= 0x1p52) {
        return 0.0;
    }
    return Valeur - std::trunc(Valeur);
}

// A sample in host order from its big-endian bytes, as a double.
double EchantillonVersDouble(TBitPix BitPix, const std::uint8_t* Octets, bool Inverse)
{
    switch (BitPix) {
    case bi64f: {
        double s;
        std::memcpy(&s, Octets, 8);
        return Inverse ? SwapDouble(s) : s;
    }
    case bi32f: {
        float s;
        std::memcpy(&s, Octets, 4);
        return double(Inverse ? SwapSingle(s) : s);
    }
    case bi08u:
        return double(Octets[0]);
    case bi16c: {
        std::uint16_t s;
        std::memcpy(&s, Octets, 2);
        return double(std::int16_t(Inverse ? SwapWord(s) : s));
    }
    case bi32c: {
        std::int32_t s;
        std::memcpy(&s, Octets, 4);
        return double(Inverse ? SwapInt32(s) : s);
    }
    case bi64c: {
        std::int64_t s;
        std::memcpy(&s, Octets, 8);
        return double(Inverse ? SwapInt64(s) : s);
    }
    default:
        return 0.0;
    }
}

// The stored sample of r, big-endian: floats rounded to the stored precision, integers rounded to
// even and wrapped at the stored width (NaN and out-of-range values through the most negative
// 64-bit integer, never a plain cast).
void DoubleVersEchantillon(TBitPix BitPix, double r, std::uint8_t* Octets, bool Inverse)
{
    switch (BitPix) {
    case bi64f: {
        const double s = Inverse ? SwapDouble(r) : r;
        std::memcpy(Octets, &s, 8);
        break;
    }
    case bi32f: {
        const float f = static_cast<float>(r);
        const float s = Inverse ? SwapSingle(f) : f;
        std::memcpy(Octets, &s, 4);
        break;
    }
    case bi08u:
        Octets[0] = static_cast<std::uint8_t>(ArrondiEntier64(r));
        break;
    case bi16c: {
        const auto v = static_cast<std::uint16_t>(ArrondiEntier64(r));
        const std::uint16_t s = Inverse ? SwapWord(v) : v;
        std::memcpy(Octets, &s, 2);
        break;
    }
    case bi32c: {
        const auto v = static_cast<std::int32_t>(ArrondiEntier64(r));
        const std::int32_t s = Inverse ? SwapInt32(v) : v;
        std::memcpy(Octets, &s, 4);
        break;
    }
    case bi64c: {
        const std::int64_t v = ArrondiEntier64(r);
        const std::int64_t s = Inverse ? SwapInt64(v) : v;
        std::memcpy(Octets, &s, 8);
        break;
    }
    default:
        break;
    }
}

// A band of rows of a wide region as read. Like the conversion buffer, shared by every object: it
// grows to the largest request and stays.
TA08u1 gOctetsBande;

// Bytes of one element of a user representation.
std::int64_t TailleElement(TRep Rep)
{
    switch (Rep) {
    case rep80f:
        return sizeof(Extended);
    case rep64f:
    case rep64c:
        return 8;
    case rep32f:
    case rep32c:
    case rep32u:
        return 4;
    case rep16c:
    case rep16u:
        return 2;
    default:
        return 1;
    }
}

} // namespace

TFitsFrame::TFitsFrame(const TCreateStub* Stub) : TFitsHeader(Stub) {}

TFitsFrame::~TFitsFrame() = default;

void TFitsFrame::Init()
{
    TFitsHeader::Init();
    FDataRep = repUnknown;
    FProcRead = nullptr;
    FProcWrite = nullptr;
    FProcReadBande = nullptr;
}

void TFitsFrame::CheckHduCore(const THduCore& AHduCore)
{
    TFitsHeader::CheckHduCore(AHduCore);
    if (AHduCore.NAxis != 1 && AHduCore.NAxis != 2) {
        throw EFitsHduCoreException(QStringLiteral("Invalid core: it should have two axes"), 3007);
    }
}

void TFitsFrame::CheckStreamSize()
{
    // The data may end in the last byte of the stream, padded to a whole block or not.
    std::int64_t fin = 0;
    if (__builtin_add_overflow(FDataOffset, StreamSizeData(), &fin) || StreamSize() < fin) {
        throw EFitsFrameException(QStringLiteral("Invalid size of the stream"), 3008);
    }
}

void TFitsFrame::JoinSetUp(TStream* AStream)
{
    TFitsHeader::JoinSetUp(AStream);
    CheckStreamSize();
    SetDefaultDataRep();
}

void TFitsFrame::MadeSetUp(TStream* AStream, const THduCore& AHduCore)
{
    TFitsHeader::MadeSetUp(AStream, AHduCore);
    // A stream that held something before (an existing file written anew) would otherwise keep
    // its old bytes as data.
    StreamFill(FDataOffset, StreamSize() - FDataOffset, QChar(0));
    SetDefaultDataRep();
}

// ---------------------------------------------------------------------------------------------
// Representation

void TFitsFrame::SetDefaultDataRep()
{
    const double echelle = FHduCore.BScale;
    const double zero = FHduCore.BZero;
    const bool neutre = echelle == 1.0 && zero == 0.0;
    const bool entier = PartieFractionnaire(echelle) == 0.0 && PartieFractionnaire(zero) == 0.0;
    TRep rep = repUnknown;
    switch (FHduCore.BitPix) {
    case bi64f:
        rep = rep64f;
        break;
    case bi32f:
        rep = rep32f;
        break;
    case bi08u:
        rep = neutre ? rep08u : (echelle == 1.0 && zero == -128.0) ? rep08c : entier ? rep64c : rep32f;
        break;
    case bi16c:
        rep = neutre ? rep16c : (echelle == 1.0 && zero == 32768.0) ? rep16u : entier ? rep64c : rep32f;
        break;
    case bi32c:
        rep = neutre ? rep32c : (echelle == 1.0 && zero == 2147483648.0) ? rep32u : entier ? rep64c : rep64f;
        break;
    case bi64c:
        // Unsigned 64-bit samples (BZERO 2^63) reach 2^64 - 1, past every signed integer: they
        // are held as doubles, exact below 2^53 and rounded once to 53 significant bits above.
        rep = (echelle == 1.0 && zero == 9223372036854775808.0) ? rep64f : neutre || entier ? rep64c : rep64f;
        break;
    default:
        break;
    }
    ChangeDataRep(rep);
}

void TFitsFrame::ChangeDataRep(TRep Value)
{
    if (Value == FDataRep) {
        return;
    }
    FDataRep = Value;
    SelectProcRead(FHduCore.BitPix, FHduCore.BScale, FHduCore.BZero, Value, FProcRead);
    SelectProcWrite(FHduCore.BitPix, FHduCore.BScale, FHduCore.BZero, Value, FProcWrite);
    SelectProcReadBande(FHduCore.BitPix, FHduCore.BScale, FHduCore.BZero, Value, FProcReadBande);
}

// ---------------------------------------------------------------------------------------------
// Checks

std::int64_t TFitsFrame::NAxis1() const
{
    return FHduCore.NAxis >= 1 && !FHduCore.NAxisn.empty() ? FHduCore.NAxisn[0] : 0;
}

std::int64_t TFitsFrame::NAxis2() const
{
    if (FHduCore.NAxis == 1) {
        return 1;
    }
    return FHduCore.NAxis == 2 && FHduCore.NAxisn.size() >= 2 ? FHduCore.NAxisn[1] : 0;
}

void TFitsFrame::CheckDataState()
{
    if (FHduCore.BitPix == biUnknown) {
        throw EFitsFrameException(QStringLiteral("Data access: unknown BitPix"), 3300);
    }
    if (FDataRep == repUnknown) {
        throw EFitsFrameException(QStringLiteral("Data access: unknown user representation of data"), 3301);
    }
    if (FProcRead == nullptr || FProcWrite == nullptr) {
        throw EFitsFrameException(
            QStringLiteral("Data access: BitPix = %.2d not supported in the current version of the library"),
            {BitPixToInt(FHduCore.BitPix)}, 3302);
    }
}

void TFitsFrame::CheckRegion(const TRgn& Rgn) const
{
    // Counted in 64 bits, so that no sum of large coordinates wraps into the data array.
    const std::int64_t x1 = Rgn.X1;
    const std::int64_t y1 = Rgn.Y1;
    const bool dedans = x1 >= 0 && y1 >= 0 && Rgn.ColsCount >= 0 && Rgn.RowsCount >= 0 &&
                        x1 + Rgn.ColsCount <= NAxis1() && y1 + Rgn.RowsCount <= NAxis2();
    if (!dedans) {
        throw EFitsFrameException(
            QStringLiteral("Data access: region (%d, %d, %d, %d) outside the data array %d x %d"),
            {Rgn.X1, Rgn.Y1, Rgn.ColsCount, Rgn.RowsCount, NAxis1(), NAxis2()}, 3303);
    }
}

void TFitsFrame::CheckDataAccess(const TRepArray& Data, const TRgn& Rgn)
{
    CheckDataState();
    CheckRegion(Rgn);
    if (Data.index() == 0) {
        throw EFitsFrameException(QStringLiteral("Data access: the data buffer is nil"), 3305);
    }
    if (Data.index() != FDataRep) {
        throw EFitsFrameException(QStringLiteral("Data access: unknown user representation of data"), 3301);
    }
    std::visit(
        [&](const auto& tableau) {
            if constexpr (!std::is_same_v<std::decay_t<decltype(tableau)>, std::monostate>) {
                if (std::int64_t(tableau.size()) < Rgn.ColsCount) {
                    throw EFitsFrameException(
                        QStringLiteral("Data access: the data buffer holds fewer columns "
                                       "(%d) than the region (%d)"),
                        {tableau.size(), Rgn.ColsCount}, 3306);
                }
                // Every column is measured: a short one further on would be overrun.
                for (std::int32_t x = 0; x < Rgn.ColsCount; ++x) {
                    const auto lignes = tableau[std::size_t(x)].size();
                    if (std::int64_t(lignes) < Rgn.RowsCount) {
                        throw EFitsFrameException(
                            QStringLiteral("Data access: the data buffer holds fewer rows "
                                           "(%d) than the region (%d)"),
                            {lignes, Rgn.RowsCount}, 3307);
                    }
                }
            }
        },
        Data);
}

TDataHandle TFitsFrame::MakeDataHandle(const TRgn& Rgn) const
{
    TDataHandle handle;
    handle.ReqRgn = Rgn;
    handle.Buffer.Allocate = &TFits::BufferAllocate;
    handle.Buffer.Release = &TFits::BufferRelease;
    handle.Stream = FStream;
    handle.StreamOffset = FDataOffset;
    handle.BitPix = FHduCore.BitPix;
    handle.NAxis1 = std::uint32_t(NAxis1());
    handle.NAxis2 = std::uint32_t(NAxis2());
    handle.BScale = FHduCore.BScale;
    handle.BZero = FHduCore.BZero;
    return handle;
}

// ---------------------------------------------------------------------------------------------
// Regions

void TFitsFrame::DataPrepare(TRepArray& Data, const TRgn& Rgn)
{
    if (FDataRep == repUnknown) {
        throw EFitsFrameException(QStringLiteral("Data access: unknown user representation of data"), 3301);
    }
    CheckRegion(Rgn);
    AllocateRepArray(Rgn, FDataRep, Data);
}

void TFitsFrame::DataRead(TRepArray& Data, const TRgn& Rgn)
{
    CheckDataAccess(Data, Rgn);
    const std::int32_t lignesBande = FProcReadBande != nullptr ? LignesBande(Rgn) : 0;
    if (lignesBande == 0) {
        FProcRead(Data, MakeDataHandle(Rgn));
        return;
    }
    // Rows of the stream go to columns of the array: converted row by row, every row would cost
    // the stream a seek and a read. A band of rows is read at once and converted in one pass
    // straight into the columns. An array far larger than the caches is written past them.
    static constexpr std::int64_t cOctetsSansCache = 16 * 1024 * 1024;
    const bool sansCache =
        std::int64_t(Rgn.ColsCount) * Rgn.RowsCount * TailleElement(FDataRep) >= cOctetsSansCache;
    const std::int64_t taille = BitPixSize(FHduCore.BitPix);
    const std::int64_t pas = NAxis1() * taille;
    for (std::int32_t y = 0; y < Rgn.RowsCount; y += lignesBande) {
        const std::int32_t lignes = std::min(lignesBande, Rgn.RowsCount - y);
        const std::int64_t debut = FDataOffset + (NAxis1() * (Rgn.Y1 + y) + Rgn.X1) * taille;
        const std::int64_t longueur = (lignes - 1) * pas + Rgn.ColsCount * taille;
        StreamRead(debut, longueur, gOctetsBande);
        FProcReadBande(Data, gOctetsBande.data(), pas, Rgn.ColsCount, lignes, y, FHduCore.BScale,
                       FHduCore.BZero, sansCache);
    }
}

std::int32_t TFitsFrame::LignesBande(const TRgn& Rgn) const
{
    // A band of a few megabytes, an even number of rows so that the runs of the columns keep
    // their alignment from band to band.
    static constexpr std::int64_t cOctetsBande = 4 * 1024 * 1024;
    // A narrow region would read the gaps between its rows for nothing.
    if (Rgn.RowsCount < 2 || Rgn.ColsCount < 64 || 2 * std::int64_t(Rgn.ColsCount) < NAxis1()) {
        return 0;
    }
    const std::int64_t pas = NAxis1() * BitPixSize(FHduCore.BitPix);
    const std::int64_t lignes = std::max<std::int64_t>(cOctetsBande / pas / 2 * 2, 2);
    return std::int32_t(std::min<std::int64_t>(lignes, Rgn.RowsCount));
}

void TFitsFrame::DataWrite(TRepArray& Data, const TRgn& Rgn)
{
    CheckDataAccess(Data, Rgn);
    FProcWrite(Data, MakeDataHandle(Rgn));
}

void TFitsFrame::DataPrepare(TRepArray&) {}

void TFitsFrame::DataRead(TRepArray&) {}

void TFitsFrame::DataWrite(TRepArray&) {}

// ---------------------------------------------------------------------------------------------
// Single samples

std::int64_t TFitsFrame::PixelPosition(int X, int Y) const
{
    if (X < 0 || Y < 0 || X >= NAxis1() || Y >= NAxis2()) {
        throw EFitsFrameException(
            QStringLiteral("Data access: pixel (%d, %d) outside the data array %d x %d"),
            {X, Y, NAxis1(), NAxis2()}, 3304);
    }
    return FDataOffset + (NAxis1() * Y + X) * BitPixSize(FHduCore.BitPix);
}

Extended TFitsFrame::GetDataPixels(int X, int Y)
{
    CheckDataState();
    const std::int64_t position = PixelPosition(X, Y);
    const int taille = BitPixSize(FHduCore.BitPix);
    std::uint8_t octets[8] = {};
    FStream->Seek(position, soBeginning);
    if (FStream->Read(octets, taille) != taille) {
        throw EFitsException(cAccessErrorTrame, 3004);
    }
    if (FHduCore.BitPix == bi64c && VarianteConversion(bi64c, FHduCore.BScale, FHduCore.BZero) == varOffset) {
        std::int64_t s;
        std::memcpy(&s, octets, 8);
        return double(NonSigne64(HostOrderReversed() ? SwapInt64(s) : s));
    }
    const double v = EchantillonVersDouble(FHduCore.BitPix, octets, HostOrderReversed());
    const double produit = v * FHduCore.BScale;
    return produit + FHduCore.BZero;
}

void TFitsFrame::SetDataPixels(int X, int Y, const Extended& Value)
{
    CheckDataState();
    const std::int64_t position = PixelPosition(X, Y);
    const int taille = BitPixSize(FHduCore.BitPix);
    std::uint8_t octets[8] = {};
    if (FHduCore.BitPix == bi64c && VarianteConversion(bi64c, FHduCore.BScale, FHduCore.BZero) == varOffset) {
        const std::int64_t s = StockeNonSigne64(Value);
        const std::int64_t o = HostOrderReversed() ? SwapInt64(s) : s;
        std::memcpy(octets, &o, 8);
    } else {
        DoubleVersEchantillon(FHduCore.BitPix, (Value - FHduCore.BZero) / FHduCore.BScale, octets,
                              HostOrderReversed());
    }
    FStream->Seek(position, soBeginning);
    if (FStream->Write(octets, taille) != taille) {
        throw EFitsException(cAccessErrorTrame, 3005);
    }
}

} // namespace Lumevant
