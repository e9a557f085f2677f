#pragma once
// TFitsHeader: the header of the bound unit as a list of 80-character cards edited in place in
// the stream. The header always ends with END, grows and shrinks by whole blocks (the bytes after
// it move along), keeps the places after END blank, and while auditing is on protects the cards
// of the header core.
#include "fits/LumevantClasses_fits.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

namespace Lumevant {

class TLineBuilder;

class TFitsHeader : public TFits {
public:
    static std::unique_ptr<TFitsHeader> CreateJoin(TStream* AStream) { return Join<TFitsHeader>(AStream); }
    static std::unique_ptr<TFitsHeader> CreateMade(TStream* AStream, const THduCore& AHduCore)
    {
        return Made<TFitsHeader>(AStream, AHduCore);
    }

    explicit TFitsHeader(const TCreateStub* Stub);
    ~TFitsHeader() override;

    // Indices are card positions from 0 (the first card of the header); a Line holds Count cards
    // one after the other.

    // The first card from StartIndex whose keyword is Keyword (trimmed, upper-cased); -1 when none.
    int LineIndexOf(const QString& Keyword, int StartIndex) const;
    // Inserts Count cards before card Index (3200 to 3204).
    void LineInsert(int Index, int Count, const QString& Line);
    // Inserts Count cards before END and returns the index of the first.
    int LineAdd(int Count, const QString& Line);
    // Deletes Count cards from Index; END stays (3205 to 3207).
    void LineDelete(int Index, int Count);
    // Count cards from Index, END included (3212, 3213).
    void LineRead(int Index, int Count, QString& Line);
    // Overwrites Count cards from Index; END stays (3214 to 3219).
    void LineWrite(int Index, int Count, const QString& Line);
    // Exchanges two cards other than END (3208, 3209).
    void LineExchange(int Index1, int Index2);
    // Moves one card other than END to NewIndex; the cards between shift by one (3210, 3211).
    void LineMove(int CurIndex, int NewIndex);
    // Keeps only SIMPLE, BITPIX, NAXIS, NAXISn, BSCALE, BZERO and END, in their order.
    void LineClear();

    QString GetLines(int Index);
    void SetLines(int Index, const QString& Value);
    // The recorded keyword of a card (3220).
    QString GetLinesKeyword(int Index) const;
    // Replaces columns 1 to 8 of a card other than END (3221 to 3223).
    void SetLinesKeyword(int Index, const QString& Value);
    // The whole header up to END.
    QString HduText();

    int LineCount() const { return FLineCount; }
    int LineCapacity() const { return FLineCapacity; }
    std::int64_t DataOffset() const { return FDataOffset; }
    const THduCore& HduCore() const { return FHduCore; }
    TLineBuilder* LineBuilder() const { return FLineBuilder.get(); }
    bool HduCoreAuditing() const { return FHduCoreAuditing; }
    void SetHduCoreAuditing(bool Value) { FHduCoreAuditing = Value; }

protected:
    void Init() override;
    void JoinSetUp(TStream* AStream) override;
    void MadeSetUp(TStream* AStream, const THduCore& AHduCore) override;

    // Cards up to and including END.
    int FLineCount = 0;
    // Card places of the header, whole blocks.
    int FLineCapacity = 0;
    // Stream position of the data: the first byte after the header's blocks; -1 before set-up.
    std::int64_t FDataOffset = -1;
    bool FHduCoreAuditing = true;
    std::unique_ptr<TLineBuilder> FLineBuilder;

private:
    void SetUp();
    std::int64_t CardPosition(std::int64_t Index) const { return FHduOffset + Index * cFitsCard; }
    // The cards of Line as keywords, after the test of their columns 1 to 8 (ErrorCode when one is
    // not upper case).
    QStringList NewKeywords(const QString& Line, int Count, int ErrorCode) const;
    void WriteCards(int Index, const QString& Line);
    void FillBlank(int From, int To);
};

} // namespace Lumevant
