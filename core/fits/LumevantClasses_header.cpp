/*
 * Edits the cards of a FITS header in place in its stream while keeping the card bytes, the
 * keyword list, the two card counts and the data offset in step. Set-up derives the counts and the
 * offset from the keyword list that the inherited step fills, so no edit may come before it. Each
 * edit makes its index and keyword checks before it changes anything, then moves or writes cards
 * and updates the list. Inserting and deleting also shift the data after the header, by whole
 * 2880-byte blocks. While auditing is on, edits that would disturb core cards are refused; END is
 * protected in either state.
 */
#include "fits/LumevantClasses_header.h"

#include "fits/LumevantClasses_builder.h"
#include "fits/LumevantString.h"

#include <algorithm>

namespace Lumevant {

namespace {

const QString cIndexOfBound = QStringLiteral("Index %d out of bounds");
const QString cInvalidKeyword = QStringLiteral("Invalid keyword <%s>");
const QString cCoreInputKeyword = QStringLiteral("Access error to the core: input keyword <%s>");
const QString cCoreBreakKeywords = QStringLiteral("Access error to the core: break keywords");
const QString cCoreAccess = QStringLiteral("Access error to the core");
const QString cInvalidParameters = QStringLiteral("Invalid input parameters");
const QString cIncorrectIndexes = QStringLiteral("Incorrect indexes (%d, %d)");

// Folds a to z and nothing else, so accented letters, digits and blanks pass unchanged whatever
// the locale.
QString MajusculesAscii(const QString& S)
{
    QString r = S;
    for (QChar& c : r) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) {
            c = QChar(c.unicode() - 'a' + 'A');
        }
    }
    return r;
}

bool EstCoeur(const QString& MotCle)
{
    // END counts as core here too, since ckOther is the one kind left out.
    return KeywordKind(MotCle) != ckOther;
}

// SIMPLE, BITPIX, NAXIS and NAXISn: the cards that open every header, in this order.
bool EstObligatoire(const QString& MotCle)
{
    const TCoreKeyword kind = KeywordKind(MotCle);
    // Depends on the order of TCoreKeyword: ckEnd stands just before the range and ckBScale just
    // after it, so a kind added in between would become mandatory.
    return kind >= ckSimple && kind <= ckNAxisN;
}

// The cards that LineClear keeps: the mandatory ones, BSCALE and BZERO.
bool EstGarde(const QString& MotCle)
{
    const TCoreKeyword kind = KeywordKind(MotCle);
    // The same range carried on to ckBZero; spectrum kinds from ckCrVal1 on fall outside it.
    return kind >= ckSimple && kind <= ckBZero;
}

bool EstFin(const QString& MotCle)
{
    return KeywordKind(MotCle) == ckEnd;
}

// Line cut or blank-padded to Count cards.
QString Cartes(const QString& Line, int Count)
{
    QString texte;
    texte.reserve(qsizetype(Count) * cFitsCard);
    for (qsizetype j = 0; j < Count; ++j) {
        // Past the end of Line, mid gives an empty piece, which becomes a blank card. With Count
        // 2, a Line of 100 characters gives its first 80, then 20 and 60 blanks; text beyond Count
        // cards is dropped.
        texte += FitStr(Line.mid(j * cFitsCard, cFitsCard), -cFitsCard);
    }
    return texte;
}

// Restores the auditing of a header when the operation that switched it off ends.
class TAuditRestore {
public:
    // Takes the setting as it is now, so the guard must be built before auditing is switched off.
    // The destructor also runs when an exception leaves the scope.
    explicit TAuditRestore(TFitsHeader& Header) : FHeader(Header), FValeur(Header.HduCoreAuditing()) {}
    ~TAuditRestore() { FHeader.SetHduCoreAuditing(FValeur); }
    TAuditRestore(const TAuditRestore&) = delete;
    TAuditRestore& operator=(const TAuditRestore&) = delete;

private:
    TFitsHeader& FHeader;
    bool FValeur;
};

} // namespace

TFitsHeader::TFitsHeader(const TCreateStub* Stub) : TFits(Stub) {}

TFitsHeader::~TFitsHeader() = default;

// Leaves an empty header: no cards, and a data offset of -1 until SetUp computes the real one.
void TFitsHeader::Init()
{
    TFits::Init();
    FLineCount = 0;
    FLineCapacity = 0;
    FDataOffset = -1;
    FHduCoreAuditing = true;
    FLineBuilder.reset();
}

void TFitsHeader::JoinSetUp(TStream* AStream)
{
    TFits::JoinSetUp(AStream);
    SetUp();
}

void TFitsHeader::MadeSetUp(TStream* AStream, const THduCore& AHduCore)
{
    TFits::MadeSetUp(AStream, AHduCore);
    SetUp();
}

void TFitsHeader::SetUp()
{
    const auto fin = std::find(FHduKeywords.begin(), FHduKeywords.end(), QStringLiteral("END"));
    // The count includes END, so END sits at FLineCount - 1 and the last editable card at
    // FLineCount - 2. With END at index 7 in a single block, the count is 8, the capacity 36 and
    // the data start 2880 bytes after the unit's first card.
    FLineCount = int(fin - FHduKeywords.begin()) + 1;
    FLineCapacity = int(FHduKeywords.size());
    FDataOffset = FHduOffset + std::int64_t(FLineCapacity) * cFitsCard;
    FLineBuilder = std::make_unique<TLineBuilder>(this);
}

// ---------------------------------------------------------------------------------------------
// Private helpers

QStringList TFitsHeader::NewKeywords(const QString& Line, int Count, int ErrorCode) const
{
    QStringList motsCles;
    motsCles.reserve(Count);
    for (int j = 0; j < Count; ++j) {
        const QString colonnes = Line.mid(qsizetype(j) * cFitsCard, 8);
        // Lower case is refused with the caller's code, not folded: columns reading "Object" raise
        // it, whereas SetLinesKeyword would turn them into "OBJECT".
        if (colonnes != MajusculesAscii(colonnes)) {
            throw EFitsHeaderException(cInvalidKeyword, {colonnes}, ErrorCode);
        }
        motsCles.append(Trim(colonnes));
    }
    return motsCles;
}

// Changes the stream only; the caller must bring FHduKeywords into line itself.
void TFitsHeader::WriteCards(int Index, const QString& Line)
{
    TA08u1 octets;
    StrToBytes(Line, 1, int(Line.size()), octets);
    StreamWrite(CardPosition(Index), Line.size(), octets);
}

// Blanks the places From to To - 1 in the stream and leaves the keyword list alone; an empty or
// reversed range does nothing.
void TFitsHeader::FillBlank(int From, int To)
{
    if (To > From) {
        StreamFill(CardPosition(From), std::int64_t(To - From) * cFitsCard, QLatin1Char(' '));
    }
}

// ---------------------------------------------------------------------------------------------
// Card list

int TFitsHeader::LineIndexOf(const QString& Keyword, int StartIndex) const
{
    if (StartIndex < 0) {
        return -1;
    }
    const QString cherche = MajusculesAscii(Trim(Keyword));
    // Stops after END, so the places behind it are not searched. To find the next card of a
    // repeated keyword, start again one past the index returned.
    for (int i = StartIndex; i < FLineCount; ++i) {
        if (FHduKeywords[std::size_t(i)] == cherche) {
            return i;
        }
    }
    return -1;
}

void TFitsHeader::LineInsert(int Index, int Count, const QString& Line)
{
    if (Count <= 0) {
        return;
    }
    // The highest index allowed is that of END, so new cards land before it and END stays last.
    if (Index < 0 || Index > FLineCount - 1) {
        throw EFitsHeaderException(cIndexOfBound, {Index}, 3200);
    }
    const QString cartes = Cartes(Line, Count);
    const QStringList motsCles = NewKeywords(cartes, Count, 3201);
    if (FHduCoreAuditing) {
        if (Index == 0) {
            throw EFitsHduCoreException(cCoreAccess, 3204);
        }
        // Only a place with mandatory cards on both sides is refused: between NAXIS and NAXIS1
        // raises 3203, right after the last NAXISn is allowed.
        if (EstObligatoire(FHduKeywords[std::size_t(Index - 1)]) &&
            EstObligatoire(FHduKeywords[std::size_t(Index)])) {
            throw EFitsHduCoreException(cCoreBreakKeywords, 3203);
        }
    }
    // A second END would cut the header short, so it is refused whatever the auditing.
    for (const QString& motCle : motsCles) {
        if (FHduCoreAuditing ? EstCoeur(motCle) : EstFin(motCle)) {
            throw EFitsHduCoreException(cCoreInputKeyword, {motCle}, 3202);
        }
    }

    const std::int64_t besoin = std::int64_t(Count) * cFitsCard;
    const std::int64_t libre = std::int64_t(FLineCapacity - FLineCount) * cFitsCard;
    const bool agrandi = besoin > libre;
    if (agrandi) {
        // With 35 of 36 places used, 3 cards need 240 bytes and 80 are free; the missing 160 round
        // up to one block of 2880, and the capacity becomes 72.
        const std::int64_t ajout = RoundUp(besoin - libre, cFitsBlock);
        const std::int64_t taille = StreamSize();
        // The stream grows first to give the shifted data room, and the data moves before the
        // cards do, or the cards would run over its first bytes.
        FStream->SetSize(taille + ajout);
        StreamMove(FDataOffset, std::max<std::int64_t>(0, taille - FDataOffset), ajout);
        FLineCapacity += int(ajout / cFitsCard);
        FDataOffset += ajout;
        FHduKeywords.resize(std::size_t(FLineCapacity));
    }

    // Runs from the end down so that each entry is read before it is overwritten. The entries
    // pushed off the end belong to places after END.
    for (int i = FLineCapacity - 1; i >= Index + Count; --i) {
        FHduKeywords[std::size_t(i)] = FHduKeywords[std::size_t(i - Count)];
    }
    for (int j = 0; j < Count; ++j) {
        FHduKeywords[std::size_t(Index + j)] = motsCles[j];
    }
    // FLineCount still holds the old count here, so the stretch moved runs from Index through END.
    StreamMove(CardPosition(Index), std::int64_t(FLineCount - Index) * cFitsCard, besoin);
    FLineCount += Count;
    WriteCards(Index, cartes);
    if (agrandi) {
        // The new block held data bytes: the places after END must read blank.
        FillBlank(FLineCount, FLineCapacity);
    }
}

// Returns the index of the first new card, which is where END stood: with END at 7, two cards go
// to 7 and 8 and END moves to 9.
int TFitsHeader::LineAdd(int Count, const QString& Line)
{
    const int index = FLineCount - 1;
    LineInsert(index, Count, Line);
    return index;
}

void TFitsHeader::LineDelete(int Index, int Count)
{
    if (Index < 0 || Index > FLineCount - 1) {
        throw EFitsHeaderException(cIndexOfBound, {Index}, 3205);
    }
    // The sum must stay below the count, which keeps END from being deleted even with auditing
    // off. It is taken in 64 bits so that a huge Count cannot wrap.
    if (Count < 1 || std::int64_t(Index) + Count >= FLineCount) {
        throw EFitsHeaderException(cInvalidParameters, 3206);
    }
    if (FHduCoreAuditing) {
        for (int i = Index; i < Index + Count; ++i) {
            if (EstCoeur(FHduKeywords[std::size_t(i)])) {
                throw EFitsHduCoreException(cCoreAccess, 3207);
            }
        }
    }

    StreamMove(CardPosition(Index + Count), std::int64_t(FLineCount - Index - Count) * cFitsCard,
               -std::int64_t(Count) * cFitsCard);
    // The move leaves old copies of the last cards, END among them, in the vacated places.
    FillBlank(FLineCount - Count, FLineCount);
    for (int i = Index; i < FLineCount - Count; ++i) {
        FHduKeywords[std::size_t(i)] = FHduKeywords[std::size_t(i + Count)];
    }
    for (int i = FLineCount - Count; i < FLineCount; ++i) {
        FHduKeywords[std::size_t(i)].clear();
    }
    FLineCount -= Count;

    // Whole free blocks go, and the bytes after the header move up with them.
    const std::int64_t exces =
        (FLineCapacity - RoundUp(FLineCount, cFitsCardsPerBlock)) * std::int64_t(cFitsCard);
    // The capacity is a multiple of 36, so the excess is zero or whole blocks: 36 cards left in 72
    // places free 2880 bytes, 37 cards free none.
    if (exces >= cFitsBlock) {
        const std::int64_t taille = StreamSize();
        // The data moves before the stream is cut, the reverse of the order in LineInsert; cutting
        // first would lose its last bytes.
        StreamMove(FDataOffset, std::max<std::int64_t>(0, taille - FDataOffset), -exces);
        FStream->SetSize(taille - exces);
        FLineCapacity -= int(exces / cFitsCard);
        FDataOffset -= exces;
        FHduKeywords.resize(std::size_t(FLineCapacity));
    }
}

void TFitsHeader::LineRead(int Index, int Count, QString& Line)
{
    Line.clear();
    if (Index < 0 || Index > FLineCount - 1) {
        throw EFitsHeaderException(cIndexOfBound, {Index}, 3212);
    }
    // Unlike in LineWrite, the range may take in END.
    if (Count < 1 || std::int64_t(Index) + Count > FLineCount) {
        throw EFitsHeaderException(cInvalidParameters, 3213);
    }
    const std::int64_t taille = std::int64_t(Count) * cFitsCard;
    TA08u1 octets(std::size_t(taille), 0);
    StreamRead(CardPosition(Index), taille, octets);
    BytesToStr(octets, 0, int(taille), Line);
}

void TFitsHeader::LineWrite(int Index, int Count, const QString& Line)
{
    if (Index < 0 || Index > FLineCount - 1) {
        throw EFitsHeaderException(cIndexOfBound, {Index}, 3214);
    }
    if (Count < 1 || std::int64_t(Index) + Count >= FLineCount) {
        throw EFitsHeaderException(cInvalidParameters, 3215);
    }
    const QString cartes = Cartes(Line, Count);
    const QStringList motsCles = NewKeywords(cartes, Count, 3216);
    if (FHduCoreAuditing) {
        if (Index == 0) {
            throw EFitsHduCoreException(cCoreAccess, 3218);
        }
        // Index + 1 is a valid place because the range check above keeps the written cards short
        // of END.
        if (EstObligatoire(FHduKeywords[std::size_t(Index)]) &&
            EstObligatoire(FHduKeywords[std::size_t(Index + 1)])) {
            throw EFitsHduCoreException(cCoreBreakKeywords, 3219);
        }
        for (int j = 0; j < Count; ++j) {
            const QString& ancien = FHduKeywords[std::size_t(Index + j)];
            if (EstCoeur(motsCles[j])) {
                throw EFitsHduCoreException(cCoreInputKeyword, {motsCles[j]}, 3217);
            }
            // The old card counts as well as the new one, so a core card cannot be overwritten by
            // an ordinary one.
            if (EstCoeur(ancien)) {
                throw EFitsHduCoreException(cCoreInputKeyword, {ancien}, 3217);
            }
        }
    } else {
        for (const QString& motCle : motsCles) {
            if (EstFin(motCle)) {
                throw EFitsHduCoreException(cCoreInputKeyword, {motCle}, 3217);
            }
        }
    }

    WriteCards(Index, cartes);
    for (int j = 0; j < Count; ++j) {
        FHduKeywords[std::size_t(Index + j)] = motsCles[j];
    }
}

void TFitsHeader::LineExchange(int Index1, int Index2)
{
    if (Index1 == Index2) {
        return;
    }
    // The limit of FLineCount - 2 leaves END out, whatever the auditing.
    if (Index1 < 0 || Index1 > FLineCount - 2 || Index2 < 0 || Index2 > FLineCount - 2) {
        throw EFitsHeaderException(cIncorrectIndexes, {Index1, Index2}, 3208);
    }
    // Only mandatory cards are held in place; other core cards such as BZERO may change position.
    if (FHduCoreAuditing && (EstObligatoire(FHduKeywords[std::size_t(Index1)]) ||
                             EstObligatoire(FHduKeywords[std::size_t(Index2)]))) {
        throw EFitsHduCoreException(cCoreAccess, 3209);
    }
    TA08u1 carte1(cFitsCard, 0);
    TA08u1 carte2(cFitsCard, 0);
    StreamRead(CardPosition(Index1), cFitsCard, carte1);
    StreamRead(CardPosition(Index2), cFitsCard, carte2);
    StreamWrite(CardPosition(Index1), cFitsCard, carte2);
    StreamWrite(CardPosition(Index2), cFitsCard, carte1);
    std::swap(FHduKeywords[std::size_t(Index1)], FHduKeywords[std::size_t(Index2)]);
}

void TFitsHeader::LineMove(int CurIndex, int NewIndex)
{
    if (CurIndex == NewIndex) {
        return;
    }
    if (CurIndex < 0 || CurIndex > FLineCount - 2 || NewIndex < 0 || NewIndex > FLineCount - 2) {
        throw EFitsHeaderException(cIncorrectIndexes, {CurIndex, NewIndex}, 3210);
    }
    // Looking at the two ends is enough while the mandatory cards stand together at the front: a
    // move that crossed one would have to start or end on one.
    if (FHduCoreAuditing && (EstObligatoire(FHduKeywords[std::size_t(CurIndex)]) ||
                             EstObligatoire(FHduKeywords[std::size_t(NewIndex)]))) {
        throw EFitsHduCoreException(cCoreAccess, 3211);
    }
    TA08u1 carte(cFitsCard, 0);
    StreamRead(CardPosition(CurIndex), cFitsCard, carte);
    const QString motCle = FHduKeywords[std::size_t(CurIndex)];
    if (CurIndex < NewIndex) {
        // From 5 to 8, cards 6 to 8 go down one place and the saved card is written at 8. From 8
        // to 5, the other branch moves cards 5 to 7 up one.
        StreamMove(CardPosition(CurIndex + 1), std::int64_t(NewIndex - CurIndex) * cFitsCard, -cFitsCard);
        for (int i = CurIndex; i < NewIndex; ++i) {
            FHduKeywords[std::size_t(i)] = FHduKeywords[std::size_t(i + 1)];
        }
    } else {
        StreamMove(CardPosition(NewIndex), std::int64_t(CurIndex - NewIndex) * cFitsCard, cFitsCard);
        for (int i = CurIndex; i > NewIndex; --i) {
            FHduKeywords[std::size_t(i)] = FHduKeywords[std::size_t(i - 1)];
        }
    }
    StreamWrite(CardPosition(NewIndex), cFitsCard, carte);
    FHduKeywords[std::size_t(NewIndex)] = motCle;
}

void TFitsHeader::LineClear()
{
    // A core card that is not kept (a spectrum keyword) cannot be deleted while auditing is on:
    // that is known before anything moves, so a refused clear leaves the header as it was.
    if (FHduCoreAuditing) {
        for (int i = 0; i < FLineCount - 1; ++i) {
            const QString& motCle = FHduKeywords[std::size_t(i)];
            if (EstCoeur(motCle) && !EstGarde(motCle)) {
                throw EFitsHduCoreException(cCoreAccess, 3207);
            }
        }
    }
    int garde = 0;
    {
        TAuditRestore restaure(*this);
        // LineExchange would refuse to move a mandatory card with auditing on.
        FHduCoreAuditing = false;
        for (int i = 0; i < FLineCount - 1; ++i) {
            if (EstGarde(FHduKeywords[std::size_t(i)])) {
                // The places from garde to i - 1 hold only cards to be dropped, so each swap
                // brings a kept card forward without changing the order of the kept ones.
                LineExchange(i, garde);
                ++garde;
            }
        }
    }
    // With 10 cards, END included, and 6 kept, the 3 cards from index 6 go; LineDelete would raise
    // 3206 for a count of zero.
    if (FLineCount - garde - 1 > 0) {
        LineDelete(garde, FLineCount - garde - 1);
    }
    FillBlank(FLineCount, FLineCapacity);
}

QString TFitsHeader::GetLines(int Index)
{
    QString ligne;
    LineRead(Index, 1, ligne);
    return ligne;
}

void TFitsHeader::SetLines(int Index, const QString& Value)
{
    LineWrite(Index, 1, Value);
}

QString TFitsHeader::GetLinesKeyword(int Index) const
{
    if (Index < 0 || Index > FLineCount - 1) {
        throw EFitsHeaderException(cIndexOfBound, {Index}, 3220);
    }
    return FHduKeywords[std::size_t(Index)];
}

void TFitsHeader::SetLinesKeyword(int Index, const QString& Value)
{
    if (Index < 0 || Index > FLineCount - 2) {
        throw EFitsHeaderException(cIndexOfBound, {Index}, 3221);
    }
    // Cut or padded to exactly 8 characters, so the write covers the keyword columns and the rest
    // of the card stays as it was.
    const QString colonnes = FitStr(MajusculesAscii(Value), -8);
    const QString nouveau = Trim(colonnes);
    const QString& ancien = FHduKeywords[std::size_t(Index)];
    if (FHduCoreAuditing) {
        if (Index == 0) {
            throw EFitsHduCoreException(cCoreAccess, 3223);
        }
        if (EstCoeur(nouveau)) {
            throw EFitsHduCoreException(cCoreInputKeyword, {nouveau}, 3222);
        }
        if (EstCoeur(ancien)) {
            throw EFitsHduCoreException(cCoreInputKeyword, {ancien}, 3222);
        }
    } else if (EstFin(nouveau)) {
        throw EFitsHduCoreException(cCoreInputKeyword, {nouveau}, 3222);
    }
    TA08u1 octets;
    StrToBytes(colonnes, 1, 8, octets);
    // The stream is written before the list, so a failed write leaves the old keyword listed.
    StreamWrite(CardPosition(Index), 8, octets);
    FHduKeywords[std::size_t(Index)] = nouveau;
}

QString TFitsHeader::HduText()
{
    QString texte;
    // Takes END but not the blank places after it, as 80 characters a card with no separators.
    LineRead(0, FLineCount, texte);
    return texte;
}

} // namespace Lumevant
