/*
 * Turns typed card items into 80-column card text and back, and applies the result to a header's
 * card list. A write goes through Compose, which lays out the value for its cast as one card or,
 * for a long text, several, and hands the cards to the header's Line methods. A read takes the way
 * back: the header gives the card text and Parse converts the value in it. The typed getters and
 * setters sit on Read and Write, so the layout in FFmt and the checks of Compose hold for them
 * too. The builder keeps no card text of its own.
 */
#include "fits/LumevantClasses_builder.h"

#include "fits/LumevantClasses_header.h"
#include "fits/LumevantString.h"

#include <cmath>

namespace Lumevant {

namespace {

// Value text of one card, and of each card of a long text: the card is 8 + 2 + 70 columns.
constexpr int cLongPiece = 70;

// Compose and Parse share this text but raise it with different codes, so the code tells in which
// direction the unknown cast was met.
const QString cUnknownCast = QStringLiteral("Unknown identifier string parsing (%d)");

// The length of a value text without the blanks that pad it on the right.
qsizetype LongueurUtile(const QString& Texte)
{
    qsizetype n = Texte.size();
    // A text of blanks alone ends at 0, so the fit test in Compose lets it through however wide
    // its padding is.
    while (n > 0 && Texte[n - 1] == QLatin1Char(' ')) {
        --n;
    }
    return n;
}

// The text of a real value. Rounded to the digits of its format, a number at the top of the range
// can lie beyond the largest double, a card no reader takes back: such a number is written with
// every digit it needs.
QString NombreCarte(Extended Valeur, bool Signe, const QString& Fmt)
{
    const QString texte = FloatToStrFmt(Valeur, Signe, Fmt);
    // Below 1e308 no rounding reaches the largest double, about 1.798e308, so the trial reading is
    // spared. Above it, "%.2e" would turn 1.7976931348623157e308 into 1.80e+308, which is out of
    // range; the fallback then writes 17 significant digits, enough to identify any double.
    if (std::fabs(Valeur) < 1e308) {
        return texte;
    }
    try {
        StrToFloat(texte);
        return texte;
    } catch (const EFitsStringException&) {
        return FloatToStrFmt(Valeur, Signe, QStringLiteral("%.17g"));
    }
}

} // namespace

TLineBuilder::TLineBuilder(TFitsHeader* AFits) : FFits(AFits) {}

TLineBuilder::~TLineBuilder()
{
    FFits = nullptr;
}

int TLineBuilder::Count() const
{
    return FFits->LineCount();
}

// ---------------------------------------------------------------------------------------------
// Composing and parsing

QString TLineBuilder::Compose(const TLineItem& Item, int Cast) const
{
    // Works in three steps: the cast picks the field of the value and turns it into text, a text
    // wider than 70 columns is split or refused, and ItemToLineStr joins the text with the keyword
    // and the comment.
    const TLineValue& v = Item.Value;
    QString texte;
    switch (Cast) {
    case cCastChars:
    case cCastCharsLong:
        // Both raw kinds store the text without quotes. They differ further down, where a text
        // over 70 columns is split for the long kind and refused for the other.
        texte = AlignStr(v.Str, FFmt.vaStr.wWidth);
        break;
    case cCastString:
        // The inner width applies to the text between the quotes, the outer one to the finished
        // literal, so the order of the two calls matters: padding added by the second falls
        // outside the quotes.
        texte = AlignStr(QuoteStr(v.Str, FFmt.vaStr.wWidthQuoteInside), FFmt.vaStr.wWidth);
        break;
    case cCastBoolean:
        texte = AlignStr(BooleanToStr(v.Bol), FFmt.vaBol.wWidth);
        break;
    case cCastInteger:
        texte = AlignStr(IntegerToStrFmt(v.Int, FFmt.vaInt.wSign, FFmt.vaInt.wFmt), FFmt.vaInt.wWidth);
        break;
    case cCastFloat:
        // A card holds no NaN nor infinity that a reader could take back as a number.
        if (!std::isfinite(v.Ext)) {
            throw EFitsLineBuilderException(QStringLiteral("Card <%s>: <%g> is not a finite number"),
                                            {Trim(Item.Keyword), v.Ext}, 3104);
        }
        texte = AlignStr(NombreCarte(v.Ext, FFmt.vaFloat.wSign, FFmt.vaFloat.wFmt), FFmt.vaFloat.wWidth);
        break;
    case cCastRa:
        // A coordinate is stored as a quoted text, not as a number, hence the same pair of widths
        // as for a string.
        texte = AlignStr(
            QuoteStr(RaToStr(v.Ext, FFmt.vaCoord.wPrecRa, FFmt.vaCoord.wFmtNotate, FFmt.vaCoord.wFmtMeasurRa),
                     FFmt.vaCoord.wWidthQuoteInside),
            FFmt.vaCoord.wWidth);
        break;
    case cCastDe:
        texte = AlignStr(QuoteStr(DeToStr(v.Ext, FFmt.vaCoord.wPrecDe, FFmt.vaCoord.wFmtNotate),
                                  FFmt.vaCoord.wWidthQuoteInside),
                         FFmt.vaCoord.wWidth);
        break;
    case cCastDateTime:
    case cCastDate:
    case cCastTime:
        // The three kinds share this branch; Cast itself tells DateTimeToStr what to write.
        texte = AlignStr(QuoteStr(DateTimeToStr(v.Dtm, Cast), FFmt.vaDateTime.wWidthQuoteInside),
                         FFmt.vaDateTime.wWidth);
        break;
    default:
        throw EFitsLineBuilderException(cUnknownCast, {Cast}, 3101);
    }

    // ItemToLineStr takes the value from Str whatever the kind, so the finished text goes into a
    // copy and the caller's item stays as it was.
    TLineItem copie = Item;
    if (Cast == cCastCharsLong && texte.size() > cLongPiece) {
        // One card for every 70 characters; a comment has no room left and is dropped.
        const auto longueur = int(RoundUp(texte.size(), cLongPiece));
        // Bringing the text to a multiple of 70 gives pieces of equal length. For 150 characters
        // longueur is 210, and the loop writes three cards from positions 0, 70 and 140.
        texte = FitStr(texte, -longueur);
        QString cartes;
        for (int debut = 0; debut < longueur; debut += cLongPiece) {
            copie.Value.Str = texte.mid(debut, cLongPiece);
            cartes += ItemToLineStr(copie);
        }
        return cartes;
    }
    // Cut at column 80, a value would lose its end, and a quoted text its closing quote.
    if (LongueurUtile(texte) > cLongPiece) {
        throw EFitsLineBuilderException(QStringLiteral("Card <%s>: the value does not fit in the card <%s>"),
                                        {Trim(Item.Keyword), texte}, 3103);
    }
    copie.Value.Str = texte;
    return ItemToLineStr(copie);
}

TLineItem TLineBuilder::Parse(const QString& Line, int Cast) const
{
    // Every kind starts from the value text that LineToItemStr leaves in Str. The kinds that
    // convert it to another field empty Str afterwards, so the value is held in one place.
    TLineItem item = LineToItemStr(Line);
    TLineValue& v = item.Value;
    switch (Cast) {
    case cCastChars:
        break;
    case cCastCharsLong:
        // The first card is already in v.Str, so the loop starts at the second and takes whole
        // cards: 240 characters add the cards at 80 and 160, while a tail shorter than 80 is left
        // out.
        for (qsizetype debut = 80; debut + 80 <= Line.size(); debut += 80) {
            v.Str += LineToItemStr(Line.mid(debut, 80)).Value.Str;
        }
        v.Str = Trim(v.Str);
        break;
    case cCastString:
        v.Str = UnquoteStr(v.Str);
        break;
    case cCastBoolean:
        v.Bol = StrToBoolean(v.Str);
        v.Str.clear();
        break;
    case cCastInteger:
        v.Int = StrToInteger(v.Str);
        v.Str.clear();
        break;
    case cCastFloat:
        v.Ext = StrToFloatCarte(v.Str);
        v.Str.clear();
        break;
    case cCastRa:
        // Reading has its own setting, rFmtMeasurRa, apart from the wFmtMeasurRa used by Compose.
        // Changing one does not change the other, so both must agree for a value to survive a
        // write and a read.
        v.Ext = StrToRa(UnquoteStr(v.Str), FFmt.vaCoord.rFmtMeasurRa);
        v.Str.clear();
        break;
    case cCastDe:
        v.Ext = StrToDe(UnquoteStr(v.Str));
        v.Str.clear();
        break;
    case cCastDateTime:
    case cCastDate:
    case cCastTime:
        v.Dtm = StrToDateTime(UnquoteStr(v.Str), Cast, FFmt.vaDateTime.rFmtShortDate);
        v.Str.clear();
        break;
    default:
        throw EFitsLineBuilderException(cUnknownCast, {Cast}, 3102);
    }
    return item;
}

// ---------------------------------------------------------------------------------------------
// Card list operations

int TLineBuilder::RunLength(int Index, bool Run) const
{
    int compte = 1;
    if (!Run || Index < 0 || Index >= FFits->LineCount()) {
        return compte;
    }
    // A run is known by its keyword alone: two long texts stored one after the other under the
    // same keyword count as one. An index out of range has already returned 1 above, which leaves
    // the bad index to the header call that follows.
    const QString motCle = FFits->GetLinesKeyword(Index);
    // The bound stops before the last card, so END is not counted. With 10 cards and the same
    // keyword at 6, 7 and 8, the run from 6 is 3, since 6 + 3 is no longer below 9.
    while (Index + compte < FFits->LineCount() - 1 && FFits->GetLinesKeyword(Index + compte) == motCle) {
        ++compte;
    }
    return compte;
}

int TLineBuilder::IndexOf(const QString& Keyword, int StartIndex) const
{
    return FFits->LineIndexOf(Keyword, StartIndex);
}

void TLineBuilder::Insert(int Index, const TLineItem& Item, int Cast)
{
    // Composing comes first, so a value that is refused leaves the card list untouched. The
    // division by 80 relies on Compose returning whole cards.
    const QString cartes = Compose(Item, Cast);
    FFits->LineInsert(Index, int(cartes.size() / 80), cartes);
}

void TLineBuilder::Delete(int Index, bool Long)
{
    FFits->LineDelete(Index, RunLength(Index, Long));
}

int TLineBuilder::Add(const TLineItem& Item, int Cast)
{
    const QString cartes = Compose(Item, Cast);
    return FFits->LineAdd(int(cartes.size() / 80), cartes);
}

void TLineBuilder::Read(int Index, TLineItem& Item, int Cast)
{
    QString cartes;
    FFits->LineRead(Index, RunLength(Index, Cast == cCastCharsLong), cartes);
    // Item is assigned last: when the reading or the parsing throws, the caller's item keeps its
    // former content.
    Item = Parse(cartes, Cast);
}

void TLineBuilder::Write(int Index, const TLineItem& Item, int Cast)
{
    const QString cartes = Compose(Item, Cast);
    const int nouveau = int(cartes.size() / 80);
    const int ancien = RunLength(Index, Cast == cCastCharsLong);
    // A long text takes the place of its former run of cards, whatever the two lengths: the
    // overwrite makes every test of the edit, so the delete or insert that follows cannot be
    // refused once the first cards are written.
    if (nouveau <= ancien) {
        // Going from 5 cards to 3 overwrites Index to Index + 2 and deletes the two left at Index
        // + 3. Every kind but the long text is one card against one and ends here without a
        // delete.
        FFits->LineWrite(Index, nouveau, cartes);
        if (nouveau < ancien) {
            FFits->LineDelete(Index + nouveau, ancien - nouveau);
        }
    } else {
        // Going from 2 cards to 5, the first 160 characters overwrite the old pair and the other
        // 240 are inserted behind it as three cards.
        FFits->LineWrite(Index, ancien, cartes.left(qsizetype(ancien) * 80));
        FFits->LineInsert(Index + ancien, nouveau - ancien, cartes.mid(qsizetype(ancien) * 80));
    }
}

void TLineBuilder::Exchange(int Index1, int Index2)
{
    FFits->LineExchange(Index1, Index2);
}

void TLineBuilder::Move(int CurIndex, int NewIndex)
{
    FFits->LineMove(CurIndex, NewIndex);
}

void TLineBuilder::Clear()
{
    FFits->LineClear();
}

TDateTime TLineBuilder::ValuesDateTimeAny(int Index, TSliceDateTime& Slice)
{
    // The kind is not known beforehand, so the card is read as a plain quoted text. The slice
    // found in that text then takes the place of the cast in the conversion.
    TLineItem item;
    Read(Index, item, cCastString);
    Slice = StrToSliceDateTime(item.Value.Str);
    return StrToDateTime(item.Value.Str, Slice, FFmt.vaDateTime.rFmtShortDate);
}

// ---------------------------------------------------------------------------------------------
// Property accessors

TLineItem TLineBuilder::GetItems(int Index, int Cast)
{
    TLineItem item;
    Read(Index, item, Cast);
    return item;
}

void TLineBuilder::SetItems(int Index, int Cast, const TLineItem& Value)
{
    Write(Index, Value, Cast);
}

QString TLineBuilder::GetKeywords(int Index) const
{
    return FFits->GetLinesKeyword(Index);
}

void TLineBuilder::SetKeywords(int Index, const QString& Value)
{
    FFits->SetLinesKeyword(Index, Value);
}

QString TLineBuilder::GetNotes(int Index)
{
    QString ligne;
    FFits->LineRead(Index, 1, ligne);
    return LineToItemStr(ligne).Note;
}

void TLineBuilder::SetNotes(int Index, const QString& Value)
{
    QString ligne;
    FFits->LineRead(Index, 1, ligne);
    // The value is handled as raw text and not through a cast, so a change of comment does not
    // convert it and cannot alter its digits.
    TLineItem item = LineToItemStr(ligne);
    const QString valeur = Trim(item.Value.Str);
    const bool chaine =
        valeur.size() >= 2 && valeur.front() == QLatin1Char('\'') && valeur.back() == QLatin1Char('\'');
    // The old padding is trimmed before the value is aligned again, quoted texts to one side of
    // the 20 columns and other values to the opposite side.
    item.Value.Str = AlignStr(valeur, chaine ? -20 : 20);
    item.Note = Trim(Value);
    item.NoteIndicate = !item.Note.isEmpty();

    // A comment is no part of the core, so the core cards take one as well.
    const bool audit = FFits->HduCoreAuditing();
    // The former state is put back on both ways out, and not simply set to true, because the
    // caller may have switched the auditing off already.
    FFits->SetHduCoreAuditing(false);
    try {
        FFits->LineWrite(Index, 1, ItemToLineStr(item));
    } catch (...) {
        FFits->SetHduCoreAuditing(audit);
        throw;
    }
    FFits->SetHduCoreAuditing(audit);
}

QString TLineBuilder::GetValuesStr(int Index, int Cast)
{
    // The text kinds alone leave something in Str; for a number, logical, coordinate or date cast
    // Parse has emptied it and the result is empty.
    return GetItems(Index, Cast).Value.Str;
}

void TLineBuilder::SetValuesStr(int Index, int Cast, const QString& Value)
{
    TLineItem item = GetItems(Index, Cast);
    item.Value.Str = Value;
    Write(Index, item, Cast);
}

bool TLineBuilder::GetValuesBoolean(int Index)
{
    return GetItems(Index, cCastBoolean).Value.Bol;
}

void TLineBuilder::SetValuesBoolean(int Index, bool Value)
{
    // Reads the card as raw characters, because the old value may be of another kind and parsing
    // it as a logical could fail before it is replaced. The keyword and the comment carry over.
    // The number, coordinate and date setters below do the same.
    TLineItem item = GetItems(Index, cCastChars);
    item.Value.Bol = Value;
    Write(Index, item, cCastBoolean);
}

std::int64_t TLineBuilder::GetValuesInteger(int Index)
{
    return GetItems(Index, cCastInteger).Value.Int;
}

void TLineBuilder::SetValuesInteger(int Index, std::int64_t Value)
{
    TLineItem item = GetItems(Index, cCastChars);
    item.Value.Int = Value;
    Write(Index, item, cCastInteger);
}

Extended TLineBuilder::GetValuesFloat(int Index)
{
    return GetItems(Index, cCastFloat).Value.Ext;
}

void TLineBuilder::SetValuesFloat(int Index, Extended Value)
{
    TLineItem item = GetItems(Index, cCastChars);
    item.Value.Ext = Value;
    Write(Index, item, cCastFloat);
}

Extended TLineBuilder::GetValuesCoord(int Index, int Cast)
{
    return GetItems(Index, Cast).Value.Ext;
}

void TLineBuilder::SetValuesCoord(int Index, int Cast, Extended Value)
{
    TLineItem item = GetItems(Index, cCastChars);
    item.Value.Ext = Value;
    // Cast decides the form on the card: cCastRa and cCastDe write a quoted coordinate, whereas
    // cCastFloat would take the same Ext and write a bare number.
    Write(Index, item, Cast);
}

TDateTime TLineBuilder::GetValuesDateTime(int Index, int Cast)
{
    // Parse fills Dtm for the date and time kinds alone, so Cast has to be one of those three.
    return GetItems(Index, Cast).Value.Dtm;
}

void TLineBuilder::SetValuesDateTime(int Index, int Cast, TDateTime Value)
{
    TLineItem item = GetItems(Index, cCastChars);
    item.Value.Dtm = Value;
    Write(Index, item, Cast);
}

} // namespace Lumevant
