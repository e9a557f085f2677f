// FITS streams: the input is a FITS stream in memory. Its first unit is bound as a header (any
// number of axes) and as a spectrum (one or two axes); every card is read in every value kind,
// the data array in every representation, sample by sample and as a spectrum. Only the library's
// own exceptions, and the calendar's for dates that do not exist, may leave it.
#include "fits/LumevantClasses.h"
#include "fits/LumevantGraphics.h"
#include "fuzz_outils.h"

#include <algorithm>

using namespace Lumevant;

namespace {

// Inputs over 65536 bytes are skipped; the limit leaves room for 22 whole FITS blocks of 2880
// bytes.
constexpr std::size_t tailleMax = 1 << 16;

// HduText, LineRead, GetLinesKeyword and LineIndexOf run outside fuzz::Appelle, so an exception
// from one of them is not tolerated, not even an EFitsException.
void LitCartes(TFitsHeader& entete)
{
    entete.HduText();
    TLineBuilder* builder = entete.LineBuilder();
    for (int i = 0; i < entete.LineCount(); ++i) {
        QString ligne;
        entete.LineRead(i, 1, ligne);
        entete.GetLinesKeyword(i);
        // The cast codes are walked as plain integers, so a new kind is covered only if its value
        // lies between cCastChars and cCastTime.
        for (int cast = cCastChars; cast <= cCastTime; ++cast) {
            // Both parsing routes share one call: when GetItems raises for a cast, Parse is
            // skipped for that cast and the loop goes on to the next.
            fuzz::Appelle<EFitsException, EConversionError>("TLineBuilder::GetItems", [&] {
                builder->GetItems(i, cast);
                builder->Parse(ligne, cast);
            });
        }
        fuzz::Appelle<EFitsException, EConversionError>("TLineBuilder values", [&] {
            TSliceDateTime tranche = 0;
            builder->ValuesDateTimeAny(i, tranche);
        });
        fuzz::Appelle<EFitsException>("GetValuesBoolean", [&] { builder->GetValuesBoolean(i); });
        fuzz::Appelle<EFitsException>("GetValuesInteger", [&] { builder->GetValuesInteger(i); });
        fuzz::Appelle<EFitsException>("GetValuesFloat", [&] { builder->GetValuesFloat(i); });
        fuzz::Appelle<EFitsException>("GetValuesCoord", [&] {
            builder->GetValuesCoord(i, cCastRa);
            builder->GetValuesCoord(i, cCastDe);
        });
        fuzz::Appelle<EFitsException>("GetNotes", [&] { builder->GetNotes(i); });
    }
    entete.LineIndexOf(QStringLiteral("NAXIS1"), 0);
}

void LitDonnees(TFitsBitmap& image)
{
    const THduCore& coeur = image.HduCore();
    const int colonnes = coeur.NAxisn.empty() ? 0 : coeur.NAxisn[0];
    // A single axis counts as one row, so a spectrum of 500 samples is read as a 500 by 1 region.
    const int lignes = coeur.NAxis >= 2 ? coeur.NAxisn[1] : 1;
    for (int rep = rep80f; rep <= rep64c; ++rep) {
        fuzz::Appelle<EFitsException>("TFitsFrame::DataRead", [&] {
            // A representation that raises ends only its own pass; the next one starts with new
            // arrays.
            image.SetDataRep(TRep(rep));
            TRepArray tout;
            image.DataPrepare(tout, TRgn{0, 0, colonnes, lignes});
            image.DataRead(tout, TRgn{0, 0, colonnes, lignes});
            TRepArray coin;
            // The inner region starts at the middle and spans a third, at least one sample: 10
            // columns by 1 row give {5, 0, 3, 1}, still inside the image.
            const TRgn rgn{colonnes / 2, lignes / 2, std::max(1, colonnes / 3), std::max(1, lignes / 3)};
            image.DataPrepare(coin, rgn);
            image.DataRead(coin, rgn);
        });
    }
    fuzz::Appelle<EFitsException>("TFitsFrame::GetDataPixels", [&] {
        image.GetDataPixels(0, 0);
        image.GetDataPixels(colonnes - 1, lignes - 1);
    });
    // Columns count from 0, so this index is one past the last; raising EFitsException is accepted
    // here, and so is returning.
    fuzz::Appelle<EFitsException>("GetDataPixels outside", [&] { image.GetDataPixels(colonnes, 0); });

    TSpectre lambda, intensite;
    // The sizes are compared only after a read that raised nothing; even with two axes, one
    // intensity per column is expected.
    if (fuzz::Appelle<EFitsException>("TFitsBitmap::SpectreRead",
                                      [&] { image.SpectreRead(lambda, intensite); }))
        fuzz::Exige(lambda.size() == intensite.size() && int(intensite.size()) == colonnes,
                    "TFitsBitmap::SpectreRead",
                    QStringLiteral("%1 wavelengths and %2 intensities for %3 columns")
                        .arg(lambda.size())
                        .arg(intensite.size())
                        .arg(colonnes));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > tailleMax)
        return 0;
    const std::vector<std::uint8_t> octets(data, data + size);
    {
        TMemoryStream flux(octets);
        std::unique_ptr<TFitsHeader> entete;
        if (fuzz::Appelle<EFitsException>("TFitsHeader::CreateJoin",
                                          [&] { entete = TFitsHeader::CreateJoin(&flux); }))
            LitCartes(*entete);
    }
    // A second stream over the same bytes keeps this bind independent of the first. It is declared
    // before the image, hence destroyed after it, so the pointer handed to CreateJoin outlives its
    // user.
    TMemoryStream flux(octets);
    std::unique_ptr<TFitsBitmap> image;
    if (fuzz::Appelle<EFitsException>("TFitsBitmap::CreateJoin",
                                      [&] { image = TFitsBitmap::CreateJoin(&flux); }))
        LitDonnees(*image);
    return 0;
}
