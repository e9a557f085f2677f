#pragma once
// TLineBuilder: reads and writes the cards of a header's card list as typed values, in one of the
// value kinds cCastChars … cCastTime, laid out by its TFormatLine.
#include "fits/LumevantCommon.h"

#include <QString>
#include <cstdint>

namespace Lumevant {

class TFitsHeader;

class TLineBuilder {
public:
    // The header owns its builder; the builder only refers to it.
    explicit TLineBuilder(TFitsHeader* AFits);
    ~TLineBuilder();
    TLineBuilder(const TLineBuilder&) = delete;
    TLineBuilder& operator=(const TLineBuilder&) = delete;

    TFitsHeader* Fits() const { return FFits; }
    // The layout of later Compose and Parse calls, changed through this pointer.
    PFormatLine Fmt() { return &FFmt; }
    // Cards of the list, END included.
    int Count() const;

    // The card (several for a long text) of Item in the value kind Cast (3101 for an unknown one).
    QString Compose(const TLineItem& Item, int Cast) const;
    // The item of the cards of Line in the value kind Cast (3102 for an unknown one).
    TLineItem Parse(const QString& Line, int Cast) const;

    int IndexOf(const QString& Keyword, int StartIndex) const;
    void Insert(int Index, const TLineItem& Item, int Cast);
    // Deletes card Index, and with Long the run of cards of the same keyword that follows it.
    void Delete(int Index, bool Long);
    // Adds the cards of Item before END; returns the index of the first.
    int Add(const TLineItem& Item, int Cast);
    void Read(int Index, TLineItem& Item, int Cast);
    // Overwrites card Index with Item; a long text replaces the whole run of cards it had.
    void Write(int Index, const TLineItem& Item, int Cast);
    void Exchange(int Index1, int Index2);
    void Move(int CurIndex, int NewIndex);
    void Clear();
    // A quoted date, time or date and time, whichever the text holds (Slice tells which).
    TDateTime ValuesDateTimeAny(int Index, TSliceDateTime& Slice);

    TLineItem GetItems(int Index, int Cast);
    void SetItems(int Index, int Cast, const TLineItem& Value);
    QString GetKeywords(int Index) const;
    void SetKeywords(int Index, const QString& Value);
    QString GetNotes(int Index);
    // Replaces the comment of a card, a core card too; an empty Value removes it.
    void SetNotes(int Index, const QString& Value);
    QString GetValuesStr(int Index, int Cast);
    void SetValuesStr(int Index, int Cast, const QString& Value);
    bool GetValuesBoolean(int Index);
    void SetValuesBoolean(int Index, bool Value);
    std::int64_t GetValuesInteger(int Index);
    void SetValuesInteger(int Index, std::int64_t Value);
    Extended GetValuesFloat(int Index);
    void SetValuesFloat(int Index, Extended Value);
    Extended GetValuesCoord(int Index, int Cast);
    void SetValuesCoord(int Index, int Cast, Extended Value);
    TDateTime GetValuesDateTime(int Index, int Cast);
    void SetValuesDateTime(int Index, int Cast, TDateTime Value);

private:
    // Card Index and, for a run, the following cards before END with the same keyword.
    int RunLength(int Index, bool Run) const;

    TFitsHeader* FFits;
    TFormatLine FFmt;
};

} // namespace Lumevant
