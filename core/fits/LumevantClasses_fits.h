#pragma once
// TFits: one header-and-data unit (HDU) of a FITS stream. It checks the stream, reads a header up
// to END into its keyword list and header core, walks over the units until one has a valid core,
// and makes new units with a minimal header. It also holds the stream helpers of every subclass.
#include "fits/LumevantCommon.h"
#include "fits/stream.h"
#include "util/erreurs.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace Lumevant {

// FITS layout: headers fill whole blocks of 36 cards of 80 bytes.
constexpr int cFitsBlock = 2880;
constexpr int cFitsCard = 80;
constexpr int cFitsCardsPerBlock = 36;

// One entry per card place of a header: the card's columns 1 to 8, trimmed.
using THduKeywords = std::vector<QString>;

// The kind of a trimmed keyword. Every kind but ckOther names a core card.
enum TCoreKeyword : std::uint8_t {
    ckOther,
    ckEnd,
    ckSimple,
    ckBitPix,
    ckNAxis,
    ckNAxisN, // NAXIS followed by an index of 1 or more
    ckBScale,
    ckBZero,
    ckCrVal1,
    ckCDelt1,
    ckCUnit1,
    ckXUnits,
    ckYUnits,
    ckMinWave,
    ckMaxWave,
    ckCrPix1,
    ckCD1_1,
    ckDcFlag,
    ckBUnit,
    ckBlank
};

// Raised when an object is constructed other than through CreateJoin or CreateMade.
class EAssertion : public EErreur {
public:
    using EErreur::EErreur;
};

// Exact, case-sensitive kind of a trimmed keyword.
TCoreKeyword KeywordKind(const QString& Keyword);
// -1 unless Keyword begins with "NAXIS" and is longer; else the leading digits of the trimmed
// rest (0 when it has none).
int NAxisIndex(const QString& Keyword);
// Value when Value <= 0; Step for 0 < Value <= Step; else the next multiple of Step.
std::int64_t RoundUp(std::int64_t Value, int Step);
// Count bytes of the 8-bit text of S from its 1-based character Start into Bytes[0 …], Bytes
// grown to Count when shorter. Characters missing at the end of S give blanks.
void StrToBytes(const QString& S, int Start, int Count, TA08u1& Bytes);
// Count characters from Bytes[Offset …], one byte a character.
void BytesToStr(const TA08u1& Bytes, int Offset, int Count, QString& S);

class TFits {
protected:
    // Only the address of the library's own token lets a constructor through.
    struct TCreateStub {};

public:
    // Binds the first unit of AStream whose header core is valid (the walk stops quietly on a
    // header whose core is refused; the object then holds that header).
    static std::unique_ptr<TFits> CreateJoin(TStream* AStream) { return Join<TFits>(AStream); }
    // Writes a new minimal header for AHduCore at the start of AStream and sizes the stream for
    // header and data.
    static std::unique_ptr<TFits> CreateMade(TStream* AStream, const THduCore& AHduCore)
    {
        return Made<TFits>(AStream, AHduCore);
    }

    // Refused with EAssertion unless Stub is the library's token.
    explicit TFits(const TCreateStub* Stub);
    virtual ~TFits();
    TFits(const TFits&) = delete;
    TFits& operator=(const TFits&) = delete;

    // The stream is borrowed, never freed here.
    TStream* Stream() const { return FStream; }
    // The size of the stream, -1 without one.
    std::int64_t StreamSize() const;
    // The bytes of the header's blocks.
    std::int64_t StreamSizeHead() const { return std::int64_t(FHduKeywords.size()) * cFitsCard; }
    // NAXIS1 × … × NAXISn × sample size, not rounded to blocks; 0 without axes. A size beyond 64
    // bits raises 3006.
    std::int64_t StreamSizeData() const;
    // Stream position of the bound unit's first card: 0 for the first unit, later when the walk
    // passed over earlier units.
    std::int64_t HduOffset() const { return FHduOffset; }

protected:
    virtual void Init();
    // First-block check: 3001 without a stream, 3002 for a stream shorter than one block, 3003 for
    // a card before the first SIMPLE card that is not blank.
    virtual void CheckStream(TStream* AStream);
    // 3006 unless SIMPLE is T, BITPIX names a stored type, NAXIS is at most 999 with as many axes
    // listed, each axis is above 0, BSCALE and BZERO are finite and header plus data fit in 64
    // bits.
    virtual void CheckHduCore(const THduCore& AHduCore);

    // What CreateJoin and CreateMade do after Init. Each subclass runs its parent's step first,
    // then its own set-up.
    virtual void JoinSetUp(TStream* AStream);
    virtual void MadeSetUp(TStream* AStream, const THduCore& AHduCore);

    // The constructions of class T: its own checks on the still empty object, Init once, then the
    // set-up steps along the chain.
    template <class T> static std::unique_ptr<T> Join(TStream* AStream)
    {
        std::unique_ptr<T> objet(new T(&cCreateStub));
        TFits& fits = *objet;
        fits.CheckStream(AStream);
        fits.Init();
        fits.JoinSetUp(AStream);
        return objet;
    }
    template <class T> static std::unique_ptr<T> Made(TStream* AStream, const THduCore& AHduCore)
    {
        std::unique_ptr<T> objet(new T(&cCreateStub));
        TFits& fits = *objet;
        fits.CheckHduCore(AHduCore);
        fits.Init();
        fits.MadeSetUp(AStream, AHduCore);
        return objet;
    }

    // Reads the header that starts at card index Offset (counted from the start of the stream, a
    // multiple of 36) up to its END card, fills FHduKeywords and FHduCore, and moves Offset past
    // the header's blocks. 3003 when no END card comes before the end of the stream.
    void ParseHeader(std::int64_t& Offset);
    // Writes the minimal header of FHduCore at the start of the stream and sizes the stream.
    void WriteHeader();

    // Positioned transfers of Count bytes between the stream and Buffer[0 …]; a short transfer
    // raises 3004 (read) or 3005 (write).
    void StreamRead(std::int64_t Offset, std::int64_t Count, TA08u1& Buffer);
    void StreamWrite(std::int64_t Offset, std::int64_t Count, const TA08u1& Buffer);
    // Count bytes of the low byte of Fill from Offset on.
    void StreamFill(std::int64_t Offset, std::int64_t Count, QChar Fill);
    // Copies the Count bytes at Offset to Offset + Shift; the stretches may overlap.
    void StreamMove(std::int64_t Offset, std::int64_t Count, std::int64_t Shift);

    // The one conversion buffer shared by every object, grown to at least Size bytes (new bytes
    // zero) and lent through Buffer. It only grows.
    static void BufferAllocate(TA08u1*& Buffer, std::int32_t Size);
    static void BufferRelease(TA08u1*& Buffer);

    TStream* FStream = nullptr;
    THduKeywords FHduKeywords;
    THduCore FHduCore;
    std::int64_t FHduOffset = 0;

private:
    static const TCreateStub cCreateStub;
};

} // namespace Lumevant
