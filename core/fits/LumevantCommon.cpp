/*
 * Turns BITPIX numbers into stored sample types and back, builds the layout of exception messages,
 * makes card records and sizes the caller's region arrays. The functions keep no state between
 * calls. The public exception constructors pass through the protected ones, which take the class
 * name, so a derived class differs only in the name it hands over. Array sizing goes from a
 * run-time representation to a template instance chosen by the same ordinal.
 */
#include "fits/LumevantCommon.h"

#include <algorithm>

namespace Lumevant {

namespace {

QString Disposition(const char* Classe, const QString& Msg, int Code)
{
    // Code 42 ends the text with "Code 0042"; a longer number keeps its digits.
    const QChar cr(13);
    return QStringLiteral("Lumevant.") + QLatin1String(Classe) + cr + Msg + cr + Format("Code %.4d", {Code});
}

template <std::size_t I> void Dimensionne(TRepArray& Data, std::int32_t Colonnes, std::int32_t Lignes)
{
    // Replaced only when the type differs, since emplace would discard elements the caller expects
    // to keep.
    if (Data.index() != I) {
        Data.template emplace<I>();
    }
    auto& tableau = std::get<I>(Data);
    // A negative count becomes 0 first; cast straight to size_t it would ask for a huge array.
    tableau.resize(std::size_t(std::max(0, Colonnes)));
    // Columns that already existed are resized too: going from 3 x 2 to 4 x 5 lengthens the old
    // three as well as the new one.
    for (auto& colonne : tableau) {
        colonne.resize(std::size_t(std::max(0, Lignes)));
    }
}

} // namespace

EFitsException::EFitsException(const QString& Msg, int ACode)
    : EFitsException(TNomClasse{"EFitsException"}, Msg, ACode)
{
}

EFitsException::EFitsException(const QString& Msg, std::initializer_list<TFmtArg> Args, int ACode)
    : EFitsException(TNomClasse{"EFitsException"}, Msg, Args, ACode)
{
}

EFitsException::EFitsException(TNomClasse Classe, const QString& Msg, int ACode)
    : EErreur(Disposition(Classe.Nom, Msg, ACode)), FCode(ACode)
{
}

EFitsException::EFitsException(TNomClasse Classe, const QString& Msg, std::initializer_list<TFmtArg> Args,
                               int ACode)
    : EErreur(Format(Disposition(Classe.Nom, Msg, ACode), Args)), FCode(ACode)
{
}

int BitPixToInt(TBitPix Value)
{
    switch (Value) {
    case bi64f:
        return -64;
    case bi32f:
        return -32;
    case bi08u:
        return 8;
    case bi16c:
        return 16;
    case bi32c:
        return 32;
    case bi64c:
        return 64;
    default:
        return 0;
    }
}

TBitPix IntToBitPix(int Value)
{
    switch (Value) {
    case -64:
        return bi64f;
    case -32:
        return bi32f;
    case 8:
        return bi08u;
    case 16:
        return bi16c;
    case 32:
        return bi32c;
    case 64:
        return bi64c;
    default:
        return biUnknown;
    }
}

std::uint8_t BitPixSize(TBitPix Value)
{
    const int bits = BitPixToInt(Value);
    // The sign only marks floating point, so -32 gives 32 / 8 = 4 bytes.
    return std::uint8_t((bits < 0 ? -bits : bits) / 8);
}

void InitHduCore(THduCore& Core)
{
    Core = THduCore();
}

TLineItem MakeLineItem(const QString& Keyword, bool ValueIndicate, bool NoteIndicate, const QString& Note)
{
    TLineItem item;
    item.Keyword = Keyword;
    item.ValueIndicate = ValueIndicate;
    item.Value.Dtm = Now();
    item.NoteIndicate = NoteIndicate;
    item.Note = Note;
    return item;
}

TLineItem MakeLineItem(const QString& Keyword, bool ValueIndicate, const QString& ValueStr, bool NoteIndicate,
                       const QString& Note)
{
    TLineItem item = MakeLineItem(Keyword, ValueIndicate, NoteIndicate, Note);
    item.Value.Str = ValueStr;
    return item;
}

void AllocateRepArray(const TRgn& Rgn, TRep Rep, TRepArray& Data)
{
    const std::int32_t c = Rgn.ColsCount;
    const std::int32_t r = Rgn.RowsCount;
    switch (Rep) {
    case rep80f:
        Dimensionne<rep80f>(Data, c, r);
        break;
    case rep64f:
        Dimensionne<rep64f>(Data, c, r);
        break;
    case rep32f:
        Dimensionne<rep32f>(Data, c, r);
        break;
    case rep08c:
        Dimensionne<rep08c>(Data, c, r);
        break;
    case rep08u:
        Dimensionne<rep08u>(Data, c, r);
        break;
    case rep16c:
        Dimensionne<rep16c>(Data, c, r);
        break;
    case rep16u:
        Dimensionne<rep16u>(Data, c, r);
        break;
    case rep32c:
        Dimensionne<rep32c>(Data, c, r);
        break;
    case rep32u:
        Dimensionne<rep32u>(Data, c, r);
        break;
    case rep64c:
        Dimensionne<rep64c>(Data, c, r);
        break;
    default:
        // Dropping to the empty alternative also frees whatever array Data held.
        Data = std::monostate();
        break;
    }
}

} // namespace Lumevant
