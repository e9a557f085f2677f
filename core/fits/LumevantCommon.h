#pragma once
// What every unit of the FITS library shares: stored sample types and user representations, the
// header core, card records, data access records and the exception family.
#include "fits/datetime.h"
#include "fits/format.h"
#include "fits/stream.h"
#include "util/erreurs.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <variant>
#include <vector>

namespace Lumevant {

// The element of rep80f: an 8-byte IEEE double here, the same as double.
using Extended = double;

// ---------------------------------------------------------------------------------------------
// Stored sample types and user representations

// Sample type named by BITPIX. Samples are big-endian in the stream.
enum TBitPix : std::uint8_t {
    biUnknown, // no BITPIX
    bi64f,     // -64, IEEE double
    bi32f,     // -32, IEEE single
    bi08u,     // 8, unsigned byte
    bi16c,     // 16, signed 16-bit
    bi32c,     // 32, signed 32-bit
    bi64c      // 64, signed 64-bit
};

// Element type in which a caller holds data.
enum TRep : std::uint8_t {
    repUnknown,
    rep80f, // Extended
    rep64f, // double
    rep32f, // float
    rep08c, // int8_t
    rep08u, // uint8_t
    rep16c, // int16_t
    rep16u, // uint16_t
    rep32c, // int32_t
    rep32u, // uint32_t
    rep64c  // int64_t
};

using TA08u1 = std::vector<std::uint8_t>;
using TA32u1 = std::vector<std::uint32_t>;
using TA16c1 = std::vector<std::int16_t>;
using TA32f1 = std::vector<float>;
using TA32c1 = std::vector<std::int32_t>;
using TA64f1 = std::vector<double>;
using TA64c1 = std::vector<std::int64_t>;

// Region arrays, indexed [column][row]: element [x][y] is column x of row y of the region.
using TA80f2 = std::vector<std::vector<Extended>>;
using TA64f2 = std::vector<std::vector<double>>;
using TA32f2 = std::vector<std::vector<float>>;
using TA08c2 = std::vector<std::vector<std::int8_t>>;
using TA08u2 = std::vector<std::vector<std::uint8_t>>;
using TA16c2 = std::vector<std::vector<std::int16_t>>;
using TA16u2 = std::vector<std::vector<std::uint16_t>>;
using TA32c2 = std::vector<std::vector<std::int32_t>>;
using TA32u2 = std::vector<std::vector<std::uint32_t>>;
using TA64c2 = std::vector<std::vector<std::int64_t>>;

// A caller's region array in any representation. The alternative's index is the TRep ordinal
// (std::get<rep16c>(Data) is a TA16c2); index 0, repUnknown, stands for no array at all.
using TRepArray = std::variant<std::monostate, TA80f2, TA64f2, TA32f2, TA08c2, TA08u2, TA16c2, TA16u2, TA32c2,
                               TA32u2, TA64c2>;

// Wavelengths or intensities of a spectrum.
using TSpectre = std::vector<double>;

// ---------------------------------------------------------------------------------------------
// Header core: the header keywords the library interprets itself, with their defaults.

// The longest axis a header may give: a row of 8-byte samples, and one more, stays within the
// 32-bit byte counts of a region and of a read buffer.
inline constexpr std::int64_t cNAxisMax = std::int64_t(1) << 27;

struct THduCore {
    bool Simple = false;
    bool isSpectre = false;
    TBitPix BitPix = biUnknown;
    std::uint16_t NAxis = 0;
    // NAXIS1 ... NAXISn, element 0 is NAXIS1: a spectrum can hold far more than 65535 samples,
    // up to cNAxisMax.
    TA32u1 NAxisn;
    double BScale = 1.0;
    double BZero = 0.0;
    double Lambda0 = 0.0;
    double DeltaLambda = 1.0;
    // The first axis: its value at pixel p (from 1) is Lambda0 + (p - PixelReference) ×
    // DeltaLambda, or 10 to that power for a log-linear axis; without any dispersion keyword, or
    // for an axis of a non-linear type, the pixels have no value. TypeAxe1 is CTYPE1 as written,
    // empty without one or where MINWAVE and MAXWAVE give wavelengths: a wavelength, or another
    // quantity such as a frequency or a velocity.
    double PixelReference = 1.0;
    bool LogLineaire = false;
    bool Dispersion = false;
    QString TypeAxe1;
    QString uniteX;
    QString uniteY;
    QString uniteBUnit; // the unit of the values, as written
    // BLANK: the stored integer that marks an undefined sample, read as NaN.
    bool AvecBlank = false;
    std::int64_t Blank = 0;
};

// ---------------------------------------------------------------------------------------------
// Cards and their value texts

// Which end of an ambiguous short date holds the year.
enum TFmtShortDate : std::uint8_t { yymmdd, ddmmyy };
// Notation of a coordinate.
enum TCoordNotate : std::uint8_t { cmDecimal, cmSexagesimal };
// Unit in which a right ascension is written or read.
enum TCoordMeasur : std::uint8_t { cmDegree, cmHour };

// Value kinds of the card builder.
constexpr int cCastChars = 1;     // value text unchanged, no quotes
constexpr int cCastCharsLong = 2; // unquoted text continued over cards of the same keyword
constexpr int cCastString = 3;    // quoted character string
constexpr int cCastBoolean = 4;
constexpr int cCastInteger = 5;
constexpr int cCastFloat = 6;
constexpr int cCastRa = 7; // right ascension, quoted, value in degrees
constexpr int cCastDe = 8; // declination, quoted, value in degrees
constexpr int cCastDateTime = 9;
constexpr int cCastDate = 10;
constexpr int cCastTime = 11;

// What a date-time text holds: cCastDateTime, cCastDate or cCastTime.
using TSliceDateTime = int;

struct TLineValue {
    QString Str; // the value as card text
    bool Bol = false;
    std::int64_t Int = 0;
    Extended Ext = 0.0;
    TDateTime Dtm = 0.0;
};

struct TLineItem {
    QString Keyword;
    bool ValueIndicate = false; // "=" in column 9
    TLineValue Value;
    bool NoteIndicate = false; // the card has a comment
    QString Note;
};

// Layout of value texts. Widths work as in AlignStr: positive right-aligns, negative
// left-aligns, a longer text is never cut. r fields serve parsing, w fields composing.
struct TFormatLine {
    struct {
        std::int8_t wWidth = -20;
        std::int8_t wWidthQuoteInside = -8;
    } vaStr;
    struct {
        std::int8_t wWidth = 20;
    } vaBol;
    struct {
        std::int8_t wWidth = 20;
        bool wSign = false;
        QString wFmt = QStringLiteral("%d");
    } vaInt;
    struct {
        std::int8_t wWidth = 20;
        bool wSign = false;
        QString wFmt = QStringLiteral("%g");
    } vaFloat;
    struct {
        TFmtShortDate rFmtShortDate = yymmdd;
        std::int8_t wWidth = -20;
        std::int8_t wWidthQuoteInside = -8;
    } vaDateTime;
    struct {
        TCoordMeasur rFmtMeasurRa = cmHour;
        std::int8_t wWidth = -20;
        std::int8_t wWidthQuoteInside = -8;
        std::uint16_t wPrecRa = 4;
        std::uint16_t wPrecDe = 4;
        TCoordMeasur wFmtMeasurRa = cmHour;
        TCoordNotate wFmtNotate = cmSexagesimal;
    } vaCoord;
};
using PFormatLine = TFormatLine*;

// ---------------------------------------------------------------------------------------------
// Data access

// A rectangular region of the data array; Width and Height are second names for ColsCount and
// RowsCount.
struct TRgn {
    std::int32_t X1 = 0; // first column, 0-based
    std::int32_t Y1 = 0; // first row, 0-based
    std::int32_t ColsCount = 0;
    std::int32_t RowsCount = 0;

    std::int32_t& Width() { return ColsCount; }
    std::int32_t Width() const { return ColsCount; }
    std::int32_t& Height() { return RowsCount; }
    std::int32_t Height() const { return RowsCount; }
};

// Supplier of the row buffer of a conversion routine. Allocate makes Buffer refer to a byte
// array of at least Size bytes (contents unspecified); Release makes it refer to nothing.
struct TManagerDataBuffer {
    std::function<void(TA08u1*& Buffer, std::int32_t Size)> Allocate;
    std::function<void(TA08u1*& Buffer)> Release;
};

// Everything a conversion routine needs for one transfer.
struct TDataHandle {
    TRgn ReqRgn;
    TManagerDataBuffer Buffer;
    TStream* Stream = nullptr;
    std::int64_t StreamOffset = 0; // first byte of the HDU's data array
    TBitPix BitPix = biUnknown;
    std::uint32_t NAxis1 = 0; // samples per data row
    std::uint32_t NAxis2 = 0; // rows of the data
    double BScale = 1.0;
    double BZero = 0.0;
};

// A sample conversion routine: moves the region of Handle between the stream and Data, which
// holds the array type of the routine's own representation.
using TProcDataAccess = void (*)(TRepArray& Data, const TDataHandle& Handle);
// A band of whole region rows in memory, converted straight into the user array: Lignes rows of
// Colonnes samples, row r starting at Octets + r x Pas, into columns 0 .. Colonnes - 1 at rows
// Y .. Y + Lignes - 1. The caller has checked the array against the region. Each element is the
// one the read routine of the same key gives. SansCache: the elements are written past the
// caches, for arrays much larger than they are.
using TProcBandeRead = void (*)(TRepArray& Data, const std::uint8_t* Octets, std::int64_t Pas,
                                std::int32_t Colonnes, std::int32_t Lignes, std::int32_t Y, double BScale,
                                double BZero, bool SansCache);

// ---------------------------------------------------------------------------------------------
// Exceptions. The message has three lines separated by single carriage returns:
// "Lumevant." + class name, the text, and "Code" with at least four digits.

class EFitsException : public EErreur {
public:
    EFitsException(const QString& Msg, int ACode);
    // Msg holds placeholders filled with Args (see Format) once the layout is made.
    EFitsException(const QString& Msg, std::initializer_list<TFmtArg> Args, int ACode);

    int Code() const noexcept { return FCode; }

protected:
    struct TNomClasse {
        const char* Nom;
    };
    EFitsException(TNomClasse Classe, const QString& Msg, int ACode);
    EFitsException(TNomClasse Classe, const QString& Msg, std::initializer_list<TFmtArg> Args, int ACode);

private:
    int FCode;
};

#define LUMEVANT_EXCEPTION(Nom)                                                                              \
    class Nom : public EFitsException {                                                                      \
    public:                                                                                                  \
        Nom(const QString& Msg, int ACode) : EFitsException(TNomClasse{#Nom}, Msg, ACode) {}                 \
        Nom(const QString& Msg, std::initializer_list<TFmtArg> Args, int ACode)                              \
            : EFitsException(TNomClasse{#Nom}, Msg, Args, ACode)                                             \
        {                                                                                                    \
        }                                                                                                    \
    };

// Value text conversions (2001 to 2010).
LUMEVANT_EXCEPTION(EFitsStringException)
// Invalid header core, or an edit that would touch a core card.
LUMEVANT_EXCEPTION(EFitsHduCoreException)
// Card list editing.
LUMEVANT_EXCEPTION(EFitsHeaderException)
// Card builder.
LUMEVANT_EXCEPTION(EFitsLineBuilderException)
// Data frame.
LUMEVANT_EXCEPTION(EFitsFrameException)

#undef LUMEVANT_EXCEPTION

// ---------------------------------------------------------------------------------------------
// Helpers

// BITPIX number of a stored type; 0 for biUnknown and for any ordinal outside the enumeration.
int BitPixToInt(TBitPix Value);
// 8, 16, 32, 64, -32 and -64 give their stored type, every other number biUnknown.
TBitPix IntToBitPix(int Value);
// Sample size in bytes; 0 for biUnknown.
std::uint8_t BitPixSize(TBitPix Value);

// Puts every field of Core to its default.
void InitHduCore(THduCore& Core);

// A card item with empty typed values, the current local date and time in Value.Dtm.
TLineItem MakeLineItem(const QString& Keyword, bool ValueIndicate, bool NoteIndicate, const QString& Note);
TLineItem MakeLineItem(const QString& Keyword, bool ValueIndicate, const QString& ValueStr, bool NoteIndicate,
                       const QString& Note);

// Sizes Data as the array type of Rep with Rgn.ColsCount columns of Rgn.RowsCount elements,
// keeping the elements that already existed (new ones are zero). repUnknown, or an ordinal above
// rep64c, leaves no array. An array of another representation is replaced by a new one.
void AllocateRepArray(const TRgn& Rgn, TRep Rep, TRepArray& Data);

} // namespace Lumevant
