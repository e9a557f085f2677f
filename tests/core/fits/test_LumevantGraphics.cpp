/*
 * Checks FITS reading and writing through TFitsFileBitmap, TFitsBitmap and TFitsGraphic, on small
 * files and memory streams built byte by byte. A test joins a header from the card helpers to
 * big-endian samples, opens the result with CreateJoin, then compares the HDU core, the
 * wavelengths and the intensities with values worked out by hand. Refusals are compared by error
 * code, and descriptor counts show whether a file was released. Tests on disk share the fixture's
 * temporary directory, and the scopes around the objects matter: a file is closed when its object
 * is destroyed.
 */
#include "fits/LumevantGraphics.h"

#include "unite_essai.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

using namespace Lumevant;
// Inside the helpers' namespace: their names win over those of other test helpers.
namespace uniteessai {

namespace {

// Open descriptors of the process: a file left open shows here.
int DescripteursOuverts()
{
    // This relies on /proc, so it needs Linux. The process already holds other descriptors, so the
    // absolute count means nothing: callers take it before and after and compare the two.
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

class FitsFichier : public testing::Test {
protected:
    // Writes the bytes under the test's directory and returns the full path. The QFile is local,
    // so it is flushed and closed on return; a descriptor count taken afterwards does not include
    // it.
    QString Ecrit(const char* Nom, const TOctets& Octets)
    {
        const QString chemin = dossier.filePath(QLatin1String(Nom));
        QFile f(chemin);
        // EXPECT rather than ASSERT: the fatal form returns without a value, which a function
        // returning QString cannot do.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(Octets.data()), qint64(Octets.size()));
        return chemin;
    }
    QByteArray Contenu(const QString& Chemin)
    {
        QFile f(Chemin);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    // GoogleTest builds a fresh fixture for each test, so names cannot clash between tests, and
    // the directory is removed with its contents at the end.
    QTemporaryDir dossier;
};

} // namespace

// Follows one file from disk to spectrum. Sample i lies at CRVAL1 + i x CDELT1, so the fifth one
// is at 4000 + 4 x 2 = 4008. The quotes around the unit texts are dropped, and the u of erg/um
// comes back as the Greek mu.
TEST_F(FitsFichier, SpectreDUnFichier)
{
    const QString chemin =
        Ecrit("spectre.fits",
              Bourre(EntetePrimaire(-32, {5},
                                    {Valeur("CRVAL1", "4000"), Valeur("CDELT1", "2"),
                                     Valeur("CUNIT1", "'Angstrom'"), Valeur("YUNITS", "'erg/um'")}) +
                     GrosBout<float>({1.5f, -2.0f, 0.0f, 3.25f, 1e10f})));
    // Taken after Ecrit has closed its own handle, so the one extra descriptor seen below belongs
    // to the object.
    const int avant = DescripteursOuverts();
    {
        const auto fits = TFitsFileBitmap::CreateJoin(chemin, 64);
        EXPECT_EQ(DescripteursOuverts(), avant + 1);
        EXPECT_EQ(fits->StreamFileName(), chemin);
        EXPECT_NE(fits->Stream(), nullptr);
        EXPECT_EQ(fits->GraphicColor()->Fits(), fits.get());
        ASSERT_TRUE(fits->HduCore().isSpectre);
        TSpectre lambda, intensite;
        fits->SpectreRead(lambda, intensite);
        EXPECT_EQ(lambda, TSpectre({4000, 4002, 4004, 4006, 4008}));
        EXPECT_EQ(intensite, TSpectre({1.5, -2.0, 0.0, 3.25, 1e10}));
        EXPECT_EQ(fits->HduCore().uniteX, "Angstrom");
        EXPECT_EQ(fits->HduCore().uniteY, QStringLiteral("erg/\u03BCm"));
    }
    // Leaving the scope destroyed fits, which must have given its descriptor back.
    EXPECT_EQ(DescripteursOuverts(), avant);
}

TEST_F(FitsFichier, FichierAbsent)
{
    const QString chemin = dossier.filePath(QStringLiteral("x.fits"));
    const auto [code, message] = Echec([&] { TFitsFileBitmap::CreateJoin(chemin, 64); });
    EXPECT_EQ(code, 3400);
    EXPECT_EQ(message, Message("EFitsException", "File <" + chemin + "> not found", 3400));
}

// An exception thrown while the object is being built leaves the caller no object to destroy, so
// the creation itself has to release the file. The second case declares 100 x 50 samples of 2
// bytes, 10000 in all, and supplies 9999: a single missing byte is enough for the refusal.
TEST_F(FitsFichier, UnEchecDeConstructionFermeLeFichier)
{
    struct Cas {
        const char* nom;
        TOctets octets;
        int code;
    };
    const Cas cas[] = {
        // 36 blank cards and no END anywhere.
        {"sans END", TOctets(2880, ' '), 3003},
        {"donnees courtes", EntetePrimaire(16, {100, 50}) + TOctets(9999, 0), 3008},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const QString chemin = Ecrit(c.nom, c.octets);
        const int avant = DescripteursOuverts();
        EXPECT_EQ(Echec([&] { TFitsFileBitmap::CreateJoin(chemin, 64); }).first, c.code);
        EXPECT_EQ(DescripteursOuverts(), avant);
    }
}

// The row read is the middle one, Rows / 2 in integer division and counted from 0: 3 gives 1, 4
// gives 2, 1 gives 0. With four rows the image no longer counts as a spectrum, yet SpectreRead
// still delivers its row.
TEST_F(FitsFichier, LigneLueSelonLeNombreDeLignes)
{
    // Row y of a 64 x Rows image holds y in every sample.
    for (const auto& [lignes, attendue] : {std::pair{3, 1}, std::pair{4, 2}, std::pair{1, 0}}) {
        SCOPED_TRACE(lignes);
        std::vector<std::int16_t> valeurs;
        for (int y = 0; y < lignes; ++y) {
            valeurs.insert(valeurs.end(), 64, std::int16_t(y));
        }
        // CreateJoin receives the stream by address. Declared before fits, flux is destroyed after
        // it.
        TMemoryStream flux(EntetePrimaire(16, {64, lignes}) + GrosBout(valeurs));
        const auto fits = TFitsBitmap::CreateJoin(&flux);
        EXPECT_EQ(fits->HduCore().isSpectre, lignes < 4);
        TSpectre lambda, intensite;
        fits->SpectreRead(lambda, intensite);
        EXPECT_EQ(intensite, TSpectre(64, attendue));
        EXPECT_EQ(lambda.size(), 64u);
        // Without CRVAL1 and CDELT1 the wavelength is simply the sample index, from 0 to 63.
        EXPECT_EQ(lambda[63], 63.0);
    }
}

TEST_F(FitsFichier, ValeursPhysiquesDeChaqueTypeStocke)
{
    struct Cas {
        int bitpix;
        QStringList echelle;
        TOctets echantillon;
        double attendu;
    };
    // The physical value is BZERO + BSCALE x stored. 0xFFFE is -2, hence 2 x -2 + 1 = -3; 8-bit
    // samples are unsigned, hence 0 - 128. The 64-bit sample is 2^53 + 1, which a double cannot
    // hold, so it reads as 2^53. In the last case the float is widened before 1 is added: a sum in
    // single precision would be rounded.
    const Cas cas[] = {
        {16, {Valeur("BZERO", "32768")}, {0x80, 0x00}, 0.0},
        {16, {Valeur("BSCALE", "2"), Valeur("BZERO", "1")}, {0xFF, 0xFE}, -3.0},
        {8, {Valeur("BZERO", "-128")}, {0x00}, -128.0},
        {32, {Valeur("BZERO", "2147483648")}, {0x80, 0, 0, 1}, 1.0},
        {64, {}, {0x00, 0x20, 0, 0, 0, 0, 0, 1}, 9007199254740992.0},
        {-64, {Valeur("BSCALE", "0.5")}, {0x3F, 0xF0, 0, 0, 0, 0, 0, 0}, 0.5},
        {-32, {Valeur("BZERO", "1")}, {0x40, 0x49, 0x0F, 0xDB}, 4.1415927410125732},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.bitpix);
        // The sample is not padded to a full 2880-byte block: the declared data bytes are enough
        // for the reader.
        TMemoryStream flux(EntetePrimaire(c.bitpix, {1}, c.echelle) + c.echantillon);
        const auto fits = TFitsGraphic::CreateJoin(&flux);
        TSpectre intensite;
        fits->DataRead(intensite);
        EXPECT_EQ(intensite, TSpectre({c.attendu}));
    }
}

TEST_F(FitsFichier, ReelsDontLExposantEstEcritD)
{
    // The standard writes double-precision reals with the exponent letter D: such a header reads
    // as with E, and a text that is no number still refuses the file.
    struct Cas {
        const char* crval1;
        double lambda0;
        int code;
    };
    // Code 0 marks a text that must be accepted. The last two are refused for an exponent without
    // digits and for one with a fraction.
    const Cas cas[] = {
        {"4.0D3", 4000.0, 0}, {"-2.5d-1", -0.25, 0}, {".5D+2", 50.0, 0},
        {"7D0", 7.0, 0},      {"1.0D", 0.0, 2005},   {"1.0D3.5", 0.0, 2005},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.crval1);
        TMemoryStream flux(EntetePrimaire(16, {2},
                                          {Valeur("BSCALE", "1.0D-3"), Valeur("BZERO", "2.5D1"),
                                           Valeur("CRVAL1", c.crval1), Valeur("CDELT1", "5d-1")}) +
                           GrosBout<std::int16_t>({1000, -2}));
        // Declared outside the lambda so that the object outlives the call; after a refusal it
        // stays null, hence the continue before it is used.
        std::unique_ptr<TFitsBitmap> fits;
        const auto [code, message] = Echec([&] { fits = TFitsBitmap::CreateJoin(&flux); });
        EXPECT_EQ(code, c.code) << message.toStdString();
        if (code != 0) {
            continue;
        }
        TSpectre lambda, intensite;
        fits->SpectreRead(lambda, intensite);
        // 1000 x 0.001 + 25 and -2 x 0.001 + 25; lambda0, then one step of 0.5.
        EXPECT_EQ(intensite, TSpectre({26.0, 24.998}));
        EXPECT_EQ(lambda, TSpectre({c.lambda0, c.lambda0 + 0.5}));
    }
}

TEST_F(FitsFichier, EchantillonsEntiersIndefinisParBlank)
{
    // An integer sample equal to BLANK is undefined (NaN) whatever the scaling; BLANK means
    // nothing for floating-point samples, and a BLANK that is no integer marks nothing.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Cas {
        int bitpix;
        QStringList cartes;
        TOctets echantillons;
        std::vector<double> attendu;
    };
    // The comparison with BLANK is made on the stored sample, before scaling: otherwise -32768
    // with BZERO 32768 would read as an ordinary 0, and 255 with BSCALE 2 as 510. The second
    // sample of each case shows that its neighbours are still scaled.
    const Cas cas[] = {
        {16,
         {Valeur("BLANK", "-32768"), Valeur("BZERO", "32768")},
         GrosBout<std::int16_t>({-32768, 5}),
         {nan, 32773.0}},
        {8, {Valeur("BLANK", "255"), Valeur("BSCALE", "2")}, {255, 3}, {nan, 6.0}},
        {32, {Valeur("BLANK", "-1")}, GrosBout<std::int32_t>({-1, 7}), {nan, 7.0}},
        {64, {Valeur("BLANK", "9223372036854775807")}, GrosBout<std::int64_t>({INT64_MAX, 1}), {nan, 1.0}},
        {-32, {Valeur("BLANK", "0")}, GrosBout<float>({0.0f, 1.0f}), {0.0, 1.0}},
        {16, {Valeur("BLANK", "'none'")}, GrosBout<std::int16_t>({5, 6}), {5.0, 6.0}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.bitpix);
        TMemoryStream flux(EntetePrimaire(c.bitpix, {2}, c.cartes) + c.echantillons);
        const auto fits = TFitsGraphic::CreateJoin(&flux);
        TSpectre intensite;
        fits->DataRead(intensite);
        ASSERT_EQ(intensite.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            // NaN compares unequal to itself, so EXPECT_EQ cannot check it.
            if (std::isnan(c.attendu[i])) {
                EXPECT_TRUE(std::isnan(intensite[i])) << i << ": " << intensite[i];
            } else {
                EXPECT_EQ(intensite[i], c.attendu[i]) << i;
            }
        }
    }
}

TEST_F(FitsFichier, SpectreDUneExtensionImage)
{
    // A primary unit without data, or with a cube, then an image extension that holds the
    // spectrum: the spectrum is read from the extension. An extension of another type is none.
    const auto extension = [](const char* Type) {
        return Entete({"XTENSION= " + QString::fromLatin1(Type), Valeur("BITPIX", "-32"),
                       Valeur("NAXIS", "1"), Valeur("NAXIS1", "3"), Valeur("PCOUNT", "0"),
                       Valeur("GCOUNT", "1"), Valeur("CRVAL1", "500"), Valeur("CDELT1", "0.5")}) +
               Bourre(GrosBout<float>({9.5f, -8.0f, 7.25f}));
    };
    struct Cas {
        const char* nom;
        TOctets octets;
        bool spectre;
    };
    // An extension starts on a block boundary. The cube holds 4 x 3 x 2 samples of 2 bytes, 48 in
    // all, so Bourre has to fill the rest of the block before the extension is appended.
    const Cas cas[] = {
        {"sans donnees", EntetePrimaire(16, {}) + extension("'IMAGE   '"), true},
        {"cube", Bourre(EntetePrimaire(16, {4, 3, 2}) + TOctets(48, 1)) + extension("'IMAGE'"), true},
        {"table", EntetePrimaire(16, {}) + extension("'BINTABLE'"), false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const auto fits = TFitsFileBitmap::CreateJoin(Ecrit(c.nom, c.octets), 64);
        EXPECT_EQ(fits->HduCore().isSpectre, c.spectre);
        if (!c.spectre) {
            continue;
        }
        TSpectre lambda, intensite;
        fits->SpectreRead(lambda, intensite);
        EXPECT_EQ(intensite, TSpectre({9.5, -8.0, 7.25}));
        EXPECT_EQ(lambda, TSpectre({500.0, 500.5, 501.0}));
    }
}

// The step is (500 - 400) / 100 samples = 1, so the last sample is at 400 + 99 = 499: MAXWAVE is
// the end of the range and not the position of the last sample.
TEST_F(FitsFichier, LongueursDOndeDeMinwaveEtMaxwave)
{
    TMemoryStream flux(EntetePrimaire(8, {100}, {Valeur("MINWAVE", "400"), Valeur("MAXWAVE", "500")}) +
                       TOctets(100, 7));
    const auto fits = TFitsBitmap::CreateJoin(&flux);
    TSpectre lambda, intensite;
    fits->SpectreRead(lambda, intensite);
    ASSERT_EQ(lambda.size(), 100u);
    EXPECT_EQ(lambda[0], 400.0);
    EXPECT_EQ(lambda[99], 499.0);
}

// Opening such files succeeds with isSpectre false; the refusal comes only when SpectreRead is
// called, with a code that tells the two causes apart.
TEST_F(FitsFichier, UniteSansSpectreLisible)
{
    // A first unit without axes followed by a table extension: the walk ends on the extension,
    // whose core has no SIMPLE.
    const TOctets extension =
        Entete({Valeur("XTENSION", "'BINTABLE'"), Valeur("BITPIX", "8"), Valeur("NAXIS", "0")});
    const TOctets sansBitpix =
        Entete({Valeur("SIMPLE", "T"), Valeur("NAXIS", "1"), Valeur("NAXIS1", "4")}) + TOctets(2880, 0);
    struct Cas {
        const char* nom;
        TOctets octets;
        int code;
    };
    const Cas cas[] = {
        {"sans axes puis extension", EntetePrimaire(16, {}) + extension, 3007},
        {"sans BITPIX", sansBitpix, 3300},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const QString chemin = Ecrit(c.nom, c.octets);
        const auto fits = TFitsFileBitmap::CreateJoin(chemin, 64);
        EXPECT_FALSE(fits->HduCore().isSpectre);
        TSpectre lambda, intensite;
        EXPECT_EQ(Echec([&] { fits->SpectreRead(lambda, intensite); }).first, c.code);
    }
}

TEST_F(FitsFichier, NouveauFichier)
{
    // 16-bit samples with BZERO 32768 are how FITS stores unsigned 16-bit values, hence rep16u
    // below.
    THduCore core;
    core.Simple = true;
    core.BitPix = bi16c;
    core.NAxis = 2;
    core.NAxisn = {100, 50};
    core.BZero = 32768;

    // An existing longer file is cut to header and data, its old bytes gone.
    const QString chemin = Ecrit("nouveau.fits", TOctets(20000, 0xEE));
    {
        const auto fits = TFitsFileBitmap::CreateMade(chemin, core);
        EXPECT_EQ(fits->StreamFileName(), chemin);
        EXPECT_EQ(fits->DataRep(), rep16u);
        // Column 3 of row 25, the middle row of 50, which is the one DataRead returns below. 65535
        // is stored as 65535 - 32768 = 32767.
        fits->SetDataPixels(3, 25, 65535);
    }
    const QByteArray contenu = Contenu(chemin);
    // One header block of 2880 bytes, then 100 x 50 x 2 = 10000 data bytes rounded up to four
    // blocks: 2880 + 11520 = 14400.
    ASSERT_EQ(contenu.size(), 14400);
    EXPECT_EQ(contenu.count(char(0xEE)), 0);
    {
        const auto fits = TFitsFileBitmap::CreateJoin(chemin, 64);
        EXPECT_EQ(fits->HduCore().NAxisn, TA32u1({100, 50}));
        EXPECT_EQ(fits->HduCore().BZero, 32768.0);
        TSpectre intensite;
        fits->DataRead(intensite);
        EXPECT_EQ(intensite[3], 65535.0);
        // A pixel that was not set is stored as 0 and so reads as BZERO.
        EXPECT_EQ(intensite[4], 32768.0);
    }

    // A refused core leaves an existing file as it was and makes no new one.
    core.NAxis = 3;
    // The core has to be checked before the file is opened for writing, since opening it first
    // would already have cut or created it.
    core.NAxisn = {2, 2, 2};
    EXPECT_EQ(Echec([&] { TFitsFileBitmap::CreateMade(chemin, core); }).first, 3007);
    EXPECT_EQ(Contenu(chemin), contenu);
    const QString absent = dossier.filePath(QStringLiteral("absent.fits"));
    EXPECT_EQ(Echec([&] { TFitsFileBitmap::CreateMade(absent, core); }).first, 3007);
    EXPECT_FALSE(QFile::exists(absent));
}

} // namespace uniteessai
