/*
 * Extracts a spectrum from an image unit as doubles, with an abscissa for each pixel. SpectreRead
 * first calls DataRead, which borrows the shared buffer, reads the raw bytes of one row, converts
 * them with BSCALE and BZERO, then goes over the same raw bytes again to turn BLANK samples into
 * NaN. The size of that result sets the size of the abscissa array, computed from header values
 * alone. The file-bound class adds ownership of the stream: its two factories bind an object to an
 * opened file and hand the file over only once the binding has succeeded.
 */
#include "fits/LumevantGraphics.h"

#include "fits/LumevantDataRead.h"
#include "fits/LumevantOrderByte.h"

#include <QFile>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

namespace Lumevant {

namespace {

// The unsigned integer as wide as a sample. Bytes are reversed in this form and only then
// reinterpreted as the sample type, so a float still in file order is never handled as a float.
template <std::size_t N> struct TMotBrut;
template <> struct TMotBrut<1> {
    using Type = std::uint8_t;
    static Type Inverse(Type v) { return v; }
};
template <> struct TMotBrut<2> {
    using Type = std::uint16_t;
    static Type Inverse(Type v) { return SwapWord(v); }
};
template <> struct TMotBrut<4> {
    using Type = std::uint32_t;
    static Type Inverse(Type v) { return std::uint32_t(SwapInt32(std::int32_t(v))); }
};
template <> struct TMotBrut<8> {
    using Type = std::uint64_t;
    static Type Inverse(Type v) { return std::uint64_t(SwapInt64(std::int64_t(v))); }
};

// Sample i of a big-endian row, times BSCALE plus BZERO: the product rounded to double before
// the sum.
template <typename S, bool Inverse>
void ConvertitLigne(const std::uint8_t* Octets, std::size_t n, double Echelle, double Zero, double* Sortie)
{
    using M = TMotBrut<sizeof(S)>;
    for (std::size_t i = 0; i < n; ++i) {
        typename M::Type mot;
        std::memcpy(&mot, Octets + i * sizeof(S), sizeof mot);
        if constexpr (Inverse) {
            mot = M::Inverse(mot);
        }
        // With BSCALE 0.5 and BZERO 10, the 16-bit bytes 01 00 load as 0x0001 on a little-endian
        // host, are reversed to 0x0100 = 256, and give 128 + 10 = 138.
        const double produit = double(std::bit_cast<S>(mot)) * Echelle;
        Sortie[i] = produit + Zero;
    }
}

// Unsigned 64-bit samples (BZERO 2^63, BSCALE 1): the offset goes in integer arithmetic first,
// so that every value below 2^53 is exact and those above are rounded once.
template <bool Inverse>
void ConvertitLigneNonSigne64(const std::uint8_t* Octets, std::size_t n, double* Sortie)
{
    for (std::size_t i = 0; i < n; ++i) {
        std::uint64_t mot;
        std::memcpy(&mot, Octets + i * sizeof mot, sizeof mot);
        if constexpr (Inverse) {
            mot = TMotBrut<8>::Inverse(mot);
        }
        // The stored value -(2^63 - 1) becomes exactly 1 here. Converted to double first it would
        // round to -2^63, and adding BZERO would give 0.
        Sortie[i] = double(NonSigne64(std::int64_t(mot)));
    }
}

// Turns the run-time byte order into a template argument, so the loop over the row carries no test
// for it.
template <typename S>
void ConvertitLigne(const std::uint8_t* Octets, std::size_t n, bool Inverse, double Echelle, double Zero,
                    double* Sortie)
{
    // Only 64-bit samples need the integer path: narrower ones, and their sums with their own
    // integer offsets, fit exactly in the 53 bits of a double.
    if constexpr (std::is_same_v<S, std::int64_t>) {
        if (VarianteConversion(bi64c, Echelle, Zero) == varOffset) {
            if (Inverse) {
                ConvertitLigneNonSigne64<true>(Octets, n, Sortie);
            } else {
                ConvertitLigneNonSigne64<false>(Octets, n, Sortie);
            }
            return;
        }
    }
    if (Inverse) {
        ConvertitLigne<S, true>(Octets, n, Echelle, Zero, Sortie);
    } else {
        ConvertitLigne<S, false>(Octets, n, Echelle, Zero, Sortie);
    }
}

// The samples of a big-endian integer row that hold the header's BLANK value are undefined:
// NaN, whatever BSCALE and BZERO. Floating-point samples mark theirs with NaN already.
template <typename S>
void MarqueIndefinis(const std::uint8_t* Octets, std::size_t n, std::int64_t Blank, double* Sortie)
{
    for (std::size_t i = 0; i < n; ++i) {
        std::uint64_t mot = 0;
        for (std::size_t k = 0; k < sizeof(S); ++k) {
            // Building the word from the most significant byte down gives the same value on any
            // host, so no byte-order flag is needed.
            mot = (mot << 8) | Octets[i * sizeof(S) + k];
        }
        // Narrowing to S first restores the sign: the 16-bit bytes FF FF build 65535, which
        // becomes -1 and can match a BLANK of -1. A BLANK outside the range of S matches nothing.
        const auto valeur = static_cast<std::int64_t>(static_cast<S>(mot));
        if (valeur == Blank) {
            Sortie[i] = std::numeric_limits<double>::quiet_NaN();
        }
    }
}

void MarqueIndefinis(const std::uint8_t* Octets, std::size_t n, TBitPix BitPix, std::int64_t Blank,
                     double* Sortie)
{
    switch (BitPix) {
    case bi08u:
        MarqueIndefinis<std::uint8_t>(Octets, n, Blank, Sortie);
        break;
    case bi16c:
        MarqueIndefinis<std::int16_t>(Octets, n, Blank, Sortie);
        break;
    case bi32c:
        MarqueIndefinis<std::int32_t>(Octets, n, Blank, Sortie);
        break;
    case bi64c:
        MarqueIndefinis<std::int64_t>(Octets, n, Blank, Sortie);
        break;
    // Floating-point rows end here unchanged, even if the header carries a BLANK.
    default:
        break;
    }
}

// Lends the shared conversion buffer for the span of one read, also when it fails.
class TEmpruntTampon {
public:
    using TPrete = void (*)(TA08u1*&, std::int32_t);
    using TRend = void (*)(TA08u1*&);
    TEmpruntTampon(TPrete Prete, TRend Rend, std::int32_t Taille) : FRend(Rend) { Prete(FTampon, Taille); }
    ~TEmpruntTampon() { FRend(FTampon); }
    // A copy would release the same buffer a second time.
    TEmpruntTampon(const TEmpruntTampon&) = delete;
    TEmpruntTampon& operator=(const TEmpruntTampon&) = delete;
    TA08u1& operator*() { return *FTampon; }

private:
    TRend FRend;
    TA08u1* FTampon = nullptr;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// TFitsGraphic

TFitsGraphic::TFitsGraphic(const TCreateStub* Stub) : TFitsFrame(Stub) {}

TFitsGraphic::~TFitsGraphic()
{
    FGraphicColor.reset();
}

void TFitsGraphic::Init()
{
    TFitsFrame::Init();
    FGraphicColor = std::make_unique<TGraphicColor>(this);
}

void TFitsGraphic::DataRead(TSpectre& Intensite)
{
    // The walk may stop on a header whose core was refused: such a unit has no row to read.
    if (FHduCore.BitPix == biUnknown) {
        throw EFitsFrameException(QStringLiteral("Data access: unknown BitPix"), 3300);
    }
    if ((FHduCore.NAxis != 1 && FHduCore.NAxis != 2) || FHduCore.NAxisn.size() < FHduCore.NAxis) {
        throw EFitsHduCoreException(QStringLiteral("Invalid core: it should have two axes"), 3007);
    }
    const std::int64_t n = NAxis1();
    const std::int64_t taille = BitPixSize(FHduCore.BitPix);
    // Rows count from 0 and the division drops the remainder: 5 rows give row 2, 4 rows also give
    // row 2, and a single row gives row 0.
    const std::int64_t ligne = FHduCore.NAxis == 2 ? NAxis2() / 2 : 0;

    // Room for one sample more than is read, so that a row of no pixels still asks for a non-zero
    // size.
    TEmpruntTampon tampon(&TFits::BufferAllocate, &TFits::BufferRelease, std::int32_t((n + 1) * taille));
    // For 100 pixels of 2 bytes and row 2, this skips 400 bytes of data and reads 200.
    StreamRead(FDataOffset + n * ligne * taille, n * taille, *tampon);

    // Resized only after the read, so an exception thrown before this point leaves the caller's
    // array as it was.
    Intensite.resize(std::size_t(n));
    const std::uint8_t* octets = (*tampon).data();
    const bool inverse = HostOrderReversed();
    const double echelle = FHduCore.BScale;
    const double zero = FHduCore.BZero;
    double* sortie = Intensite.data();
    const auto compte = std::size_t(n);
    switch (FHduCore.BitPix) {
    case bi64f:
        ConvertitLigne<double>(octets, compte, inverse, echelle, zero, sortie);
        break;
    case bi32f:
        ConvertitLigne<float>(octets, compte, inverse, echelle, zero, sortie);
        break;
    case bi08u:
        ConvertitLigne<std::uint8_t>(octets, compte, inverse, echelle, zero, sortie);
        break;
    case bi16c:
        ConvertitLigne<std::int16_t>(octets, compte, inverse, echelle, zero, sortie);
        break;
    case bi32c:
        ConvertitLigne<std::int32_t>(octets, compte, inverse, echelle, zero, sortie);
        break;
    case bi64c:
        ConvertitLigne<std::int64_t>(octets, compte, inverse, echelle, zero, sortie);
        break;
    default:
        break;
    }
    // Must follow the conversion, which would otherwise overwrite the NaN marks. The buffer still
    // holds the raw bytes, since the conversion writes only to the output.
    if (FHduCore.AvecBlank) {
        MarqueIndefinis(octets, compte, FHduCore.BitPix, FHduCore.Blank, sortie);
    }
}

// ---------------------------------------------------------------------------------------------
// TFitsBitmap

TFitsBitmap::TFitsBitmap(const TCreateStub* Stub) : TFitsGraphic(Stub) {}

void TFitsBitmap::SpectreRead(TSpectre& lambda, TSpectre& intensite)
{
    DataRead(intensite);
    lambda.resize(intensite.size());
    const double origine = FHduCore.Lambda0;
    const double pas = FHduCore.DeltaLambda;
    // Pixel i + 1 against the reference pixel; 1 for a header without CRPIX1.
    const double decalage = 1.0 - FHduCore.PixelReference;
    for (std::size_t i = 0; i < lambda.size(); ++i) {
        const double produit = (double(i) + decalage) * pas;
        // With origin 4000, step 2 and reference pixel 5, the offset is -4, so index 4 falls on
        // 4000 and index 5 on 4002. In the logarithmic case the sum is a base-ten exponent: origin
        // 3 gives 1000 at the reference pixel.
        lambda[i] = FHduCore.LogLineaire ? std::pow(10.0, origine + produit) : origine + produit;
    }
}

// ---------------------------------------------------------------------------------------------
// TFitsFileBitmap

TFitsFileBitmap::TFitsFileBitmap(const TCreateStub* Stub) : TFitsBitmap(Stub) {}

TFitsFileBitmap::~TFitsFileBitmap()
{
    // Cleared before the file object is destroyed, so that later stages of destruction do not find
    // a pointer to a stream that is gone.
    FStream = nullptr;
    FFichier.reset();
}

std::unique_ptr<TFitsFileBitmap> TFitsFileBitmap::CreateJoin(const QString& AFileName,
                                                             std::uint16_t AFileMode)
{
    if (!FichierExiste(AFileName)) {
        throw EFitsException(QStringLiteral("File <%s> not found"), {AFileName}, 3400);
    }
    // Should the binding fail, the stream goes with this owner and the file is closed.
    auto fichier = std::make_unique<TFileStream>(AFileName, AFileMode);
    auto objet = Join<TFitsFileBitmap>(fichier.get());
    // Moving the owner leaves the stream object at its address, so the pointer given to Join stays
    // valid.
    objet->FFichier = std::move(fichier);
    objet->FFileName = AFileName;
    return objet;
}

std::unique_ptr<TFitsFileBitmap> TFitsFileBitmap::CreateMade(const QString& AFileName,
                                                             const THduCore& AHduCore)
{
    // Noted before the file is created, because afterwards a new file and an existing one look
    // alike; the handler below relies on it to delete only a file made here.
    const bool nouveau = !FichierExiste(AFileName);
    if (nouveau) {
        // The temporary stream closes at the end of this block, before the file is reopened for
        // reading and writing.
        const TFileStream vide(AFileName, cCreeFichier);
    }
    try {
        auto fichier =
            std::make_unique<TFileStream>(AFileName, std::uint16_t(cOuvreLectureEcriture | cPartageTous));
        auto objet = Made<TFitsFileBitmap>(fichier.get(), AHduCore);
        objet->FFichier = std::move(fichier);
        objet->FFileName = AFileName;
        return objet;
    } catch (...) {
        // Unwinding has already destroyed the local stream, so the file is closed by the time it
        // is removed; Windows may refuse to delete an open one.
        if (nouveau) {
            QFile::remove(AFileName);
        }
        throw;
    }
}

} // namespace Lumevant
