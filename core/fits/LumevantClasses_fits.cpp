/*
 * Reads and writes the header of a FITS unit in a stream, and derives from it the core values that
 * describe the data. JoinSetUp attaches to an existing stream: ParseHeader fills the keyword list
 * and FHduCore, then CheckHduCore judges the core. MadeSetUp takes a core from its caller and lets
 * WriteHeader size the stream and write the cards. Card positions in ParseHeader count cards,
 * whereas the stream helpers at the end take bytes. StreamFill and StreamMove work through one
 * buffer shared by the whole library, so two borrowers must not use it at the same time.
 */
#include "fits/LumevantClasses_fits.h"

#include "fits/LumevantString.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace Lumevant {

// The constructor compares addresses, so what counts is the identity of this one object and not
// its content.
const TFits::TCreateStub TFits::cCreateStub{};

namespace {

// Shared by every object of the library: transfers and moves borrow it instead of allocating.
TA08u1 gConversionBuffer;

// All eight keyword columns are compared, so that a longer keyword such as ENDTIME is not taken
// for the end of the header.
const char cEndPattern[] = "END     ";
const QString cInvalidStream = QStringLiteral("Invalid format of the stream");
const QString cAccessError = QStringLiteral("Error accessing the stream");
const QString cInvalidCore = QStringLiteral("Invalid core");

// The buffer grows but does not shrink, and keeps the bytes of its last use: a borrower must go by
// the Size it asked for, and expect no initial value. A second loan returns the same buffer and
// may move its memory by growing it, so no data pointer may be kept across loans.
void PreteTampon(TA08u1*& Buffer, std::int32_t Size)
{
    if (std::int64_t(gConversionBuffer.size()) < Size) {
        gConversionBuffer.resize(std::size_t(Size), 0);
    }
    Buffer = &gConversionBuffer;
}

// Lends the conversion buffer for the span of a stream helper, also when it fails.
class TEmprunt {
public:
    explicit TEmprunt(std::int32_t Taille) { PreteTampon(FBuffer, Taille); }
    // Drops the pointer alone; the memory stays with the global buffer for the next loan.
    ~TEmprunt() { FBuffer = nullptr; }
    TEmprunt(const TEmprunt&) = delete;
    TEmprunt& operator=(const TEmprunt&) = delete;
    TA08u1& operator*() { return *FBuffer; }

private:
    TA08u1* FBuffer = nullptr;
};

// Control characters and zero bytes count as blank too, so CheckStream also skips a card filled
// with zeros.
bool EstBlanc(std::uint8_t Octet)
{
    return Octet <= 32;
}

// NAXIS1 × … × NAXISn × sample size; false when it does not fit in 64 bits.
bool TailleDonnees(const THduCore& Core, std::int64_t& Taille)
{
    Taille = 0;
    // Without axes there is no data. The product below would start from the sample size and
    // wrongly give one sample.
    if (Core.NAxis == 0) {
        return true;
    }
    std::int64_t t = BitPixSize(Core.BitPix);
    for (std::size_t i = 0; i < Core.NAxis; ++i) {
        const std::int64_t n = i < Core.NAxisn.size() ? Core.NAxisn[i] : 0;
        // The product is tested at every step, and Taille is still 0 when it overflows. Two-byte
        // samples on 1024 × 512 give 2 × 1024 × 512 = 1048576 bytes.
        if (__builtin_mul_overflow(t, n, &t)) {
            return false;
        }
    }
    Taille = t;
    return true;
}

// Whether a whole block starting at card Carte lies inside a stream of Taille bytes.
bool BlocDansFlux(std::int64_t Carte, std::int64_t Taille)
{
    // Dividing the size avoids multiplying Carte, which could overflow. With 5760 bytes the limit
    // is (5760 - 2880) / 80 = 36, so card 36 may start a block and card 37 may not. The first test
    // is needed because 2850 bytes would give -30 / 80 = 0 and admit card 0.
    return Taille >= cFitsBlock && Carte <= (Taille - cFitsBlock) / cFitsCard;
}

// A BSCALE or BZERO text that reads back to the same double: the fixed form with 12 decimals when
// it does so within the 20 columns of a fixed-format value, else the shortest general form.
QString TexteReelExact(double Valeur)
{
    // The value 32768 becomes 32768.000000000000, 18 columns, and is kept. The value 1e-15 becomes
    // 0.000000000000, which reads back as 0, so the loop below writes it with 15 significant
    // digits instead.
    QString texte = FloatToStrFmt(Valeur, false, QStringLiteral("%.12f"));
    if (texte.size() <= 20 && StrToFloat(texte) == Valeur) {
        return texte;
    }
    // Seventeen significant digits identify any double, so the last pass is enough when 15 and 16
    // are not.
    for (int chiffres = 15; chiffres <= 17; ++chiffres) {
        texte =
            FloatToStrFmt(Valeur, false, QStringLiteral("%.") + QString::number(chiffres) + QLatin1Char('g'));
        if (StrToFloat(texte) == Valeur) {
            break;
        }
    }
    return texte;
}

// The first axis grows by a constant step: no type written, or a type without a non-linear
// algorithm code, whatever quantity it names (wavelength, frequency, velocity...). The codes of
// the standard's non-linear spectral algorithms ("WAVE-LOG", "FREQ-F2W", "VRAD-TAB"...) and of
// the sky projections ("RA---TAN") are not; a frame suffix of older writers ("VELO-LSR") is. The
// multispec format gives each aperture its own dispersion in other cards: its CRVAL1 and CDELT1
// only number the pixels.
bool AxeLineaire(const QString& Type)
{
    const QString t = Trim(Type).toUpper();
    if (t.startsWith(QLatin1String("MULTISPE"))) {
        return false;
    }
    // A type with an algorithm code has a dash in its fifth column and the code behind it. "WAVE"
    // is too short and counts as linear; "RA---TAN" goes on with "TAN", and "VELO-LSR" with "LSR",
    // which is not in the list.
    if (t.size() <= 5 || t[4] != QLatin1Char('-')) {
        return true;
    }
    QString code = t.mid(5);
    // A type with one dash more, such as "RA----TAN", leaves "-TAN" here, which would not match
    // the list.
    while (code.startsWith(QLatin1Char('-'))) {
        code.remove(0, 1);
    }
    // The spectral algorithms, then the sky projections.
    static const QStringList nonLineaires = {
        "LOG", "TAB", "GRI", "GRA", "F2W", "F2V", "F2A", "W2F", "W2V", "W2A", "V2F", "V2W",
        "V2A", "A2F", "A2W", "A2V", "AZP", "SZP", "TAN", "STG", "SIN", "ARC", "ZPN", "ZEA",
        "AIR", "CYP", "CEA", "CAR", "MER", "COP", "COE", "COD", "COO", "SFL", "GLS", "PAR",
        "MOL", "AIT", "BON", "PCO", "TSC", "CSC", "QSC", "HPX", "XPH", "NCP"};
    return !nonLineaires.contains(code);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Free functions

TCoreKeyword KeywordKind(const QString& Keyword)
{
    // The order of the table is that of TCoreKeyword shifted by one: END at place 0 is kind 1. A
    // keyword added to one must be added at the matching place of the other. The nullptr holds the
    // place of ckNAxisN, which is recognised by its number.
    static const char* const cMotsCles[] = {
        "END",    "SIMPLE", "BITPIX",  "NAXIS",   nullptr,  "BSCALE", "BZERO",   "CRVAL1", "CDELT1", "CUNIT1",
        "XUNITS", "YUNITS", "MINWAVE", "MAXWAVE", "CRPIX1", "CD1_1",  "DC-FLAG", "BUNIT",  "BLANK"};
    for (int k = 0; k < int(std::size(cMotsCles)); ++k) {
        const auto kind = TCoreKeyword(k + 1);
        // This branch also keeps the nullptr away from the comparison below, where it would equal
        // a blank keyword.
        if (kind == ckNAxisN) {
            // NAxisIndex gives 0 for "NAXIS0" and for "NAXISX", and neither names an axis.
            if (NAxisIndex(Keyword) >= 1) {
                return ckNAxisN;
            }
        } else if (Keyword == QLatin1String(cMotsCles[k])) {
            return kind;
        }
    }
    return ckOther;
}

int NAxisIndex(const QString& Keyword)
{
    if (Keyword.size() <= 5 || !Keyword.startsWith(QLatin1String("NAXIS"))) {
        return -1;
    }
    const QString reste = Trim(Keyword.mid(5));
    int valeur = 0;
    // Reads digits up to the first other character: "NAXIS12" gives 12, and a suffix that does not
    // start with a digit gives 0.
    for (const QChar c : reste) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            break;
        }
        // The cap applies at each digit, so the next step reaches 1000000009 at most and stays
        // within an int however long the suffix is.
        valeur = std::min(valeur * 10 + (c.unicode() - '0'), 100000000);
    }
    return valeur;
}

std::int64_t RoundUp(std::int64_t Value, int Step)
{
    if (Value <= 0 || Step <= 0) {
        return Value;
    }
    // Dividing first avoids adding Step - 1 to a value near the top of the range. In steps of 36,
    // 8 becomes 36, 36 stays and 37 becomes 72. The product itself can still overflow for a value
    // less than one step below the maximum, which CheckHduCore excludes before it rounds.
    return (Value / Step + (Value % Step != 0 ? 1 : 0)) * Step;
}

void StrToBytes(const QString& S, int Start, int Count, TA08u1& Bytes)
{
    if (Count <= 0) {
        return;
    }
    if (std::int64_t(Bytes.size()) < Count) {
        Bytes.resize(std::size_t(Count));
    }
    // Start counts from 1, unlike the Offset of BytesToStr. Latin-1 makes one byte of each
    // character it can hold, which keeps the columns of a card in place.
    const QByteArray texte = S.mid(std::max(0, Start - 1), Count).toLatin1();
    std::memcpy(Bytes.data(), texte.constData(), std::size_t(texte.size()));
    // The blanks replace what a reused buffer still holds from the card before.
    std::fill(Bytes.begin() + texte.size(), Bytes.begin() + Count, std::uint8_t(' '));
}

void BytesToStr(const TA08u1& Bytes, int Offset, int Count, QString& S)
{
    // No bounds are tested: the caller must make sure that Offset + Count lies within Bytes.
    S = QString::fromLatin1(reinterpret_cast<const char*>(Bytes.data()) + Offset, Count);
}

// ---------------------------------------------------------------------------------------------
// Construction

TFits::TFits(const TCreateStub* Stub)
{
    // Any other pointer, null included, is refused.
    if (Stub != &cCreateStub) {
        throw EAssertion(QStringLiteral("Calling the default constructor is denied"));
    }
}

TFits::~TFits() = default;

void TFits::Init()
{
    // Lets go of the stream without closing or freeing it.
    FStream = nullptr;
    FHduKeywords.clear();
    InitHduCore(FHduCore);
    FHduOffset = 0;
}

void TFits::CheckStream(TStream* AStream)
{
    if (AStream == nullptr) {
        throw EFitsException(QStringLiteral("The stream is not assigned"), 3001);
    }
    if (AStream->Size() < cFitsBlock) {
        throw EFitsException(cInvalidStream, 3002);
    }
    TA08u1 bloc(cFitsBlock, 0);
    AStream->SetPosition(0);
    AStream->Read(bloc.data(), cFitsBlock);
    // Blank cards may stand before SIMPLE, but the first card that is not blank must begin with
    // it. The test covers the first block and nothing after it.
    for (int j = 0; j < cFitsCardsPerBlock; ++j) {
        const std::uint8_t* carte = bloc.data() + j * cFitsCard;
        if (std::memcmp(carte, "SIMPLE", 6) == 0) {
            return;
        }
        if (!std::all_of(carte, carte + cFitsCard, EstBlanc)) {
            throw EFitsException(cInvalidStream, 3003);
        }
    }
}

void TFits::CheckHduCore(const THduCore& AHduCore)
{
    // The tests match the marks left by ParseHeader: a count out of range comes without lengths,
    // and a missing or refused NAXISn leaves a 0.
    bool valide = AHduCore.Simple && AHduCore.BitPix != biUnknown && AHduCore.NAxis <= 999 &&
                  AHduCore.NAxisn.size() == AHduCore.NAxis &&
                  std::all_of(AHduCore.NAxisn.begin(), AHduCore.NAxisn.end(), [](auto n) { return n > 0; }) &&
                  std::isfinite(AHduCore.BScale) && std::isfinite(AHduCore.BZero);
    if (valide) {
        // Header and data, rounded to whole blocks, must stay addressable.
        std::int64_t donnees = 0;
        std::int64_t total = 0;
        // The order counts: the data size is rounded only once it is known to lie a block below
        // the maximum. The 6 stands for SIMPLE, BITPIX, NAXIS, BSCALE, BZERO and END, as
        // WriteHeader writes them; with two axes, 8 cards round up to 36, or 2880 bytes.
        valide = TailleDonnees(AHduCore, donnees) &&
                 donnees <= std::numeric_limits<std::int64_t>::max() - cFitsBlock &&
                 !__builtin_add_overflow(RoundUp(donnees, cFitsBlock),
                                         RoundUp(AHduCore.NAxis + 6, cFitsCardsPerBlock) * cFitsCard, &total);
    }
    if (!valide) {
        throw EFitsHduCoreException(cInvalidCore, 3006);
    }
}

void TFits::JoinSetUp(TStream* AStream)
{
    FStream = AStream;
    std::int64_t offset = 0;
    for (;;) {
        // ParseHeader moves offset past the header it reads, so the start is kept first. Both
        // count cards, while FHduOffset is in bytes.
        const std::int64_t debut = offset;
        ParseHeader(offset);
        FHduOffset = debut * cFitsCard;
        // A later unit is an extension: one of image type lays out its header core and data as
        // a primary unit does, without the SIMPLE card, so a spectrum stored there is read too.
        if (debut > 0 && !FHduKeywords.empty() && FHduKeywords.front() == QLatin1String("XTENSION")) {
            TA08u1 carte(cFitsCard, 0);
            StreamRead(debut * cFitsCard, cFitsCard, carte);
            QString texte;
            BytesToStr(carte, 0, cFitsCard, texte);
            if (UnquoteStr(LineToItemStr(texte).Value.Str) == QLatin1String("IMAGE")) {
                FHduCore.Simple = true;
            }
        }
        try {
            CheckHduCore(FHduCore);
            const auto& n = FHduCore.NAxisn;
            // The core has passed its check here, so the lengths exist and are above 0. The
            // division is between integers: 2048 × 100 is a spectrum because 100 < 128, 2048 × 128
            // is not, and a first axis under 16 gives 0 and rules out any two-axis spectrum.
            FHduCore.isSpectre = FHduCore.NAxis == 1 || (FHduCore.NAxis == 2 && n[1] < n[0] / 16);
            return;
        } catch (const EFitsException& e) {
            if (e.Code() == 3006) {
                return;
            }
        }
        // The next header follows this unit's data, padded to whole blocks.
        std::int64_t donnees = 0;
        if (!TailleDonnees(FHduCore, donnees)) {
            return;
        }
        offset += RoundUp(donnees, cFitsBlock) / cFitsCard;
    }
}

void TFits::MadeSetUp(TStream* AStream, const THduCore& AHduCore)
{
    if (AStream == nullptr) {
        throw EFitsException(QStringLiteral("The stream is not assigned"), 3001);
    }
    FStream = AStream;
    FHduOffset = 0;
    // Takes over the six fields that define the data layout; the axis and unit fields of FHduCore
    // keep the values they had.
    FHduCore.Simple = AHduCore.Simple;
    FHduCore.BitPix = AHduCore.BitPix;
    FHduCore.NAxis = AHduCore.NAxis;
    FHduCore.NAxisn = AHduCore.NAxisn;
    FHduCore.BScale = AHduCore.BScale;
    FHduCore.BZero = AHduCore.BZero;
    // Needs the stream and the core set above. NAxisn must hold one length for each axis, since
    // WriteHeader indexes it without a test.
    WriteHeader();
}

// ---------------------------------------------------------------------------------------------
// Sizes

std::int64_t TFits::StreamSize() const
{
    // With -1 for no stream, BlocDansFlux answers false and ParseHeader ends with its
    // invalid-stream error.
    return FStream != nullptr ? FStream->Size() : -1;
}

std::int64_t TFits::StreamSizeData() const
{
    // Gives the bare data size, without the padding to whole blocks.
    std::int64_t taille = 0;
    if (!TailleDonnees(FHduCore, taille)) {
        throw EFitsHduCoreException(cInvalidCore, 3006);
    }
    return taille;
}

// ---------------------------------------------------------------------------------------------
// Header reading and writing

void TFits::ParseHeader(std::int64_t& Offset)
{
    // Goes over the header in passes: find the block with END, collect the keywords, read the core
    // values, and last the axis lengths, which need NAXIS to be known.
    InitHduCore(FHduCore);
    TA08u1 bloc(cFitsBlock, 0);

    std::int64_t n = 0;
    bool trouve = false;
    while (!trouve && BlocDansFlux(Offset + n, StreamSize())) {
        StreamRead((Offset + n) * cFitsCard, cFitsBlock, bloc);
        for (int j = cFitsCardsPerBlock - 1; j >= 0 && !trouve; --j) {
            trouve = std::memcmp(bloc.data() + j * cFitsCard, cEndPattern, 8) == 0;
        }
        // Whole blocks are counted, wherever END stands in the last one, so n is a multiple of 36.
        n += cFitsCardsPerBlock;
    }
    if (!trouve) {
        throw EFitsException(cInvalidStream, 3003);
    }

    // There is one entry for each card, blank ones and those after END included, so an index in
    // the list is also the card's number in the header. The list is built aside, and a failed read
    // leaves the former one in place.
    THduKeywords motsCles(static_cast<std::size_t>(n));
    for (std::int64_t k = 0; k < n / cFitsCardsPerBlock; ++k) {
        StreamRead((Offset + k * cFitsCardsPerBlock) * cFitsCard, cFitsBlock, bloc);
        for (int j = 0; j < cFitsCardsPerBlock; ++j) {
            QString motCle;
            BytesToStr(bloc, j * cFitsCard, 8, motCle);
            motsCles[std::size_t(k * cFitsCardsPerBlock + j)] = Trim(motCle);
        }
    }
    FHduKeywords = std::move(motsCles);

    TA08u1 carte(cFitsCard, 0);
    // The keyword pass kept eight columns of each card, so a card whose value is needed is read
    // again.
    auto lit = [&](std::int64_t i) {
        StreamRead((Offset + i) * cFitsCard, cFitsCard, carte);
        QString texte;
        BytesToStr(carte, 0, cFitsCard, texte);
        return LineToItemStr(texte);
    };

    // Only the first card of each kind counts.
    bool pris[ckBlank + 1] = {};
    double minWave = 0.0;
    double maxWave = 0.0;
    double pasCD = 0.0;
    bool typePris = false;
    QString typeAxe1;
    for (std::int64_t i = 0; i < n; ++i) {
        const TCoreKeyword kind = KeywordKind(FHduKeywords[std::size_t(i)]);
        if (kind == ckEnd) {
            break;
        }
        // CTYPE1 is no core kind and is recognised by name; the first one counts here too.
        if (kind == ckOther && !typePris && FHduKeywords[std::size_t(i)] == QLatin1String("CTYPE1")) {
            typePris = true;
            typeAxe1 = UnquoteStr(lit(i).Value.Str);
            continue;
        }
        // The axis lengths wait for the second loop, so that they are read correctly even when a
        // NAXISn card comes before NAXIS.
        if (kind == ckOther || kind == ckNAxisN || pris[kind]) {
            continue;
        }
        pris[kind] = true;
        // Quotes are removed for every kind, so a number written between quotes is read like a
        // bare one.
        const QString t = UnquoteStr(lit(i).Value.Str);
        switch (kind) {
        case ckSimple:
            FHduCore.Simple = StrToBoolean(t);
            break;
        case ckBitPix:
            FHduCore.BitPix = StrToBitPix(t);
            break;
        case ckNAxis: {
            // A count the core cannot hold is kept as one that the core check refuses, without
            // axes, rather than cut to 16 bits.
            const std::int64_t v = StrToInteger(t);
            if (v >= 0 && v <= 999) {
                // Each length starts at 0, which the core check refuses, so an axis without its
                // NAXISn card makes the core invalid.
                FHduCore.NAxis = std::uint16_t(v);
                FHduCore.NAxisn.assign(FHduCore.NAxis, 0);
            } else {
                // A count of -1 becomes 1000 and one of 70000 becomes 65535: both fit 16 bits and
                // stay above the limit of 999.
                FHduCore.NAxis = std::uint16_t(std::clamp<std::int64_t>(v, 1000, 65535));
                FHduCore.NAxisn.clear();
            }
            break;
        }
        case ckBScale:
            FHduCore.BScale = StrToFloatCarte(t);
            break;
        case ckBZero:
            FHduCore.BZero = StrToFloatCarte(t);
            break;
        case ckCrVal1:
            FHduCore.Lambda0 = StrToFloatCarte(t);
            break;
        case ckCDelt1:
            FHduCore.DeltaLambda = StrToFloatCarte(t);
            break;
        case ckCUnit1:
        // Each of the two keywords has its own entry in pris, so when both are present the later
        // card in the header sets the unit.
        case ckXUnits:
            FHduCore.uniteX = t;
            break;
        case ckYUnits: {
            QString unite = t;
            const auto p = unite.indexOf(QLatin1String("um"));
            if (p >= 0) {
                // Replaces the u alone and keeps the m: "erg/s/um" becomes "erg/s/μm".
                unite[p] = QChar(0x03BC);
            }
            FHduCore.uniteY = unite;
            break;
        }
        case ckMinWave:
            minWave = StrToFloatCarte(t);
            break;
        case ckMaxWave:
            maxWave = StrToFloatCarte(t);
            break;
        case ckCrPix1:
            FHduCore.PixelReference = StrToFloatCarte(t);
            break;
        case ckCD1_1:
            pasCD = StrToFloatCarte(t);
            break;
        case ckDcFlag:
            FHduCore.LogLineaire = StrToFloatCarte(t) == 1;
            break;
        case ckBUnit:
            FHduCore.uniteBUnit = t.trimmed();
            break;
        case ckBlank:
            // Only integer samples can be undefined this way; a text that is no integer marks
            // none rather than refuse a file whose data read well.
            try {
                FHduCore.Blank = StrToInteger(t);
                // Set after the conversion, so a text that fails to convert leaves the flag as it
                // was.
                FHduCore.AvecBlank = true;
            } catch (const EFitsStringException&) {
            }
            break;
        default:
            break;
        }
    }

    // A count refused above has no list of lengths to fill, so the loop is skipped. A NAXISn whose
    // number exceeds NAXIS is ignored.
    if (pris[ckNAxis] && FHduCore.NAxisn.size() == FHduCore.NAxis) {
        int compte = 0;
        for (std::int64_t i = 0; i < n && compte < FHduCore.NAxis; ++i) {
            const QString& motCle = FHduKeywords[std::size_t(i)];
            const TCoreKeyword kind = KeywordKind(motCle);
            if (kind == ckEnd) {
                break;
            }
            if (kind != ckNAxisN) {
                continue;
            }
            const int k = NAxisIndex(motCle);
            if (k >= 1 && k <= FHduCore.NAxis) {
                // A length whose row of samples would not fit the 32-bit byte counts of a
                // region is left at 0, which the core check refuses, rather than cut to fewer bits.
                const std::int64_t v = StrToInteger(lit(i).Value.Str);
                FHduCore.NAxisn[std::size_t(k - 1)] = v >= 1 && v <= cNAxisMax ? std::uint32_t(v) : 0;
                ++compte;
            }
        }
    }

    // The step: CDELT1, else the matrix's CD1_1, which some writers give alone; with CRVAL1 alone
    // the step is 1, the standard's default. A non-linear axis has no value to give.
    FHduCore.Dispersion = (pris[ckCrVal1] || pris[ckCDelt1] || pris[ckCD1_1]) && AxeLineaire(typeAxe1);
    FHduCore.TypeAxe1 = Trim(typeAxe1);
    if (!pris[ckCDelt1] && pris[ckCD1_1]) {
        FHduCore.DeltaLambda = pasCD;
    }
    if (!std::isfinite(FHduCore.PixelReference)) {
        FHduCore.PixelReference = 1.0;
    }
    // An absent card leaves its limit at 0 and the product at 0, so both are needed, with the same
    // sign. From 4000 to 8000 on 2000 pixels, the step is 4000 / 2000 = 2. These limits override
    // CRVAL1, CDELT1, CRPIX1 and DC-FLAG, and the axis type is emptied because the axis now counts
    // as linear.
    if (maxWave * minWave > 0 && FHduCore.NAxis > 0 && !FHduCore.NAxisn.empty() && FHduCore.NAxisn[0] > 0) {
        FHduCore.Lambda0 = minWave;
        FHduCore.DeltaLambda = (maxWave - minWave) / FHduCore.NAxisn[0];
        FHduCore.PixelReference = 1.0;
        FHduCore.LogLineaire = false;
        FHduCore.Dispersion = true;
        FHduCore.TypeAxe1.clear();
    }

    // Moved at the very end, to the first card after the header; a throw further up leaves the
    // caller's offset unchanged.
    Offset += n;
}

void TFits::WriteHeader()
{
    const std::int64_t cartes = RoundUp(FHduCore.NAxis + 6, cFitsCardsPerBlock);
    FHduKeywords.assign(std::size_t(cartes), QString());
    std::int64_t donnees = 0;
    if (FHduCore.NAxis != 0) {
        TailleDonnees(FHduCore, donnees);
        donnees = RoundUp(donnees, cFitsBlock);
    }
    // The stream gets its full size before any card is written. With two-byte samples on 100 × 10,
    // the 2000 bytes of data take 2880, and the stream 5760 with its header.
    FStream->SetSize(cartes * cFitsCard + donnees);

    TA08u1 octets(cFitsCard, 0);
    std::int64_t index = 0;
    // Stores the keyword in the list and the card in the stream under the same index, which keeps
    // the two in step.
    auto ecrit = [&](const QString& motCle, const QString& valeur, const QString& note, bool valeurIndiquee,
                     bool noteIndiquee) {
        FHduKeywords[std::size_t(index)] = motCle;
        const TLineItem item =
            MakeLineItem(AlignStr(motCle, -8), valeurIndiquee, AlignStr(valeur, 20), noteIndiquee, note);
        StrToBytes(ItemToLineStr(item), 1, cFitsCard, octets);
        StreamWrite(index * cFitsCard, cFitsCard, octets);
        ++index;
    };

    // The order of the calls is the order of the cards, and the FITS standard asks for SIMPLE,
    // BITPIX, NAXIS and the axis lengths first, in this order.
    ecrit(QStringLiteral("SIMPLE"), BooleanToStr(FHduCore.Simple),
          QStringLiteral("Conforms to FITS standard"), true, true);
    ecrit(QStringLiteral("BITPIX"), BitPixToStr(FHduCore.BitPix),
          QStringLiteral("Number of bits per data value"), true, true);
    ecrit(QStringLiteral("NAXIS"), IntegerToStr(FHduCore.NAxis), QStringLiteral("Number of axes"), true,
          true);
    for (int k = 1; k <= FHduCore.NAxis; ++k) {
        ecrit(QStringLiteral("NAXIS") + IntegerToStr(k), IntegerToStr(FHduCore.NAxisn[std::size_t(k - 1)]),
              QString(), true, false);
    }
    ecrit(QStringLiteral("BSCALE"), TexteReelExact(FHduCore.BScale), QStringLiteral("Data scaling factor"),
          true, true);
    ecrit(QStringLiteral("BZERO"), TexteReelExact(FHduCore.BZero), QStringLiteral("Data offset"), true, true);
    ecrit(QStringLiteral("END"), QString(), QString(), false, false);
    // Blank cards fill the last block: with two axes END is the eighth card and 28 blank ones
    // follow.
    while (index < cartes) {
        ecrit(QString(), QString(), QString(), false, false);
    }
}

// ---------------------------------------------------------------------------------------------
// Stream helpers

void TFits::StreamRead(std::int64_t Offset, std::int64_t Count, TA08u1& Buffer)
{
    FStream->SetPosition(Offset);
    if (Count == 0) {
        return;
    }
    // The stream takes 32-bit counts, so a longer transfer has to be cut into pieces by the
    // caller, as StreamMove does.
    if (Count < 0 || Count > std::numeric_limits<std::int32_t>::max()) {
        throw EFitsException(cAccessError, 3004);
    }
    // The buffer may stay larger than Count; the bytes beyond it are left from earlier use.
    if (std::int64_t(Buffer.size()) < Count) {
        Buffer.resize(std::size_t(Count));
    }
    if (FStream->Read(Buffer.data(), std::int32_t(Count)) != Count) {
        throw EFitsException(cAccessError, 3004);
    }
}

void TFits::StreamWrite(std::int64_t Offset, std::int64_t Count, const TA08u1& Buffer)
{
    FStream->SetPosition(Offset);
    if (Count == 0) {
        return;
    }
    // The conditions are evaluated from left to right, so nothing is written unless Count is
    // within the buffer and 32 bits. A short write throws as well, and part of the bytes may then
    // be in the stream.
    if (Count < 0 || Count > std::int64_t(Buffer.size()) ||
        Count > std::numeric_limits<std::int32_t>::max() ||
        FStream->Write(Buffer.data(), std::int32_t(Count)) != Count) {
        throw EFitsException(cAccessError, 3005);
    }
}

void TFits::StreamFill(std::int64_t Offset, std::int64_t Count, QChar Fill)
{
    if (Count <= 0) {
        return;
    }
    const auto pas = std::int32_t(std::min<std::int64_t>(65536, Count));
    TEmprunt tampon(pas);
    // The low byte of Fill is what gets written. The buffer is filled once and serves for every
    // piece.
    std::fill_n((*tampon).begin(), pas, std::uint8_t(Fill.unicode() & 0xFF));
    for (std::int64_t reste = Count; reste > 0;) {
        const std::int64_t n = std::min<std::int64_t>(pas, reste);
        // Works from the end to the front: 150000 bytes are written as the last 65536, the 65536
        // before them, then the first 18928.
        StreamWrite(Offset + reste - n, n, *tampon);
        reste -= n;
    }
}

void TFits::StreamMove(std::int64_t Offset, std::int64_t Count, std::int64_t Shift)
{
    if (Count <= 0) {
        return;
    }
    const auto pas = std::int32_t(std::min<std::int64_t>(65536, Count));
    TEmprunt tampon(pas);
    if (Shift > 0) {
        // Back to front, so that an overlapping stretch is read before it is overwritten.
        for (std::int64_t reste = Count; reste != 0;) {
            const std::int64_t n = std::min<std::int64_t>(pas, reste);
            // For 100000 bytes at offset 0 shifted by 80, the first pass reads from 34464 and
            // writes to 34544; the bytes still to be read all lie below that.
            StreamRead(Offset + reste - n, n, *tampon);
            StreamWrite(Offset + Shift + reste - n, n, *tampon);
            reste -= n;
        }
    } else {
        // Moving towards the start, the order is front to back: each write lands below the bytes
        // still to be read.
        std::int64_t position = Offset;
        for (std::int64_t reste = Count; reste != 0;) {
            const std::int64_t n = std::min<std::int64_t>(pas, reste);
            StreamRead(position, n, *tampon);
            StreamWrite(position + Shift, n, *tampon);
            position += n;
            reste -= n;
        }
    }
}

void TFits::BufferAllocate(TA08u1*& Buffer, std::int32_t Size)
{
    // Lends the shared buffer instead of new memory. While the caller holds data in it, StreamFill
    // and StreamMove must not be called, since they borrow the same buffer and would overwrite it.
    PreteTampon(Buffer, Size);
}

void TFits::BufferRelease(TA08u1*& Buffer)
{
    // Frees nothing: the caller loses its pointer and the memory stays for the next loan.
    Buffer = nullptr;
}

} // namespace Lumevant
