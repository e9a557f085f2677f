// Our FITS reader and writer checked against an independent general-purpose FITS library: files
// it writes must read here with the same keys and bit-identical values, and files written here
// must read there with the same keys and pixels.
#include "fits/LumevantClasses_builder.h"
#include "fits/LumevantGraphics.h"

#include "fits/datetime.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <fitsio.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

using namespace Lumevant;

namespace {

constexpr long cCols = 7;
constexpr long cRows = 5;
constexpr long cCount = cCols * cRows;

struct Cas {
    int bitpix;
    double bscale;
    double bzero;
};

const Cas cCas[] = {
    {8, 1, 0},       {8, 1, -128},  {8, 2, -3},       {16, 1, 0},
    {16, 1, 32768},  {16, 0.5, 10}, {32, 1, 0},       {32, 1, 2147483648.0},
    {32, 0.001, -5}, {64, 1, 0},    {64, 3, 7},       {-32, 1, 0},
    {-32, 2.5, 1},   {-64, 1, 0},   {-64, 1e-3, 1e5}, {64, 1, 9223372036854775808.0},
};

std::string Nom(const Cas& c)
{
    return "BITPIX " + std::to_string(c.bitpix) + " BSCALE " + std::to_string(c.bscale) + " BZERO " +
           std::to_string(c.bzero);
}

// Stored values of every width, the extremes of the type among them. Scaled 64-bit values keep
// an eighth of the range, so that BSCALE 3 leaves them inside the 64-bit integers.
template <typename T> std::vector<T> Echantillons(unsigned Graine, bool Reduits = false)
{
    std::mt19937_64 gen(Graine);
    std::vector<T> v(cCount);
    for (auto& x : v) {
        if constexpr (std::is_floating_point_v<T>) {
            x = T(std::uniform_real_distribution<double>(-1e6, 1e6)(gen));
        } else if constexpr (sizeof(T) == 8) {
            x = T(std::int64_t(gen()) >> 3);
        } else {
            x = T(gen());
        }
    }
    v[0] = Reduits ? T(std::numeric_limits<T>::lowest() / 8) : std::numeric_limits<T>::lowest();
    v[1] = Reduits ? T(std::numeric_limits<T>::max() / 8) : std::numeric_limits<T>::max();
    v[2] = T(0);
    return v;
}

int TypeDe(int BitPix)
{
    switch (BitPix) {
    case 8:
        return TBYTE;
    case 16:
        return TSHORT;
    case 32:
        return TINT;
    case 64:
        return TLONGLONG;
    case -32:
        return TFLOAT;
    default:
        return TDOUBLE;
    }
}

// The type of the independent reader that matches one of our representations.
int TypeDeRep(TRep Rep)
{
    switch (Rep) {
    case rep08u:
        return TBYTE;
    case rep08c:
        return TSBYTE;
    case rep16c:
        return TSHORT;
    case rep16u:
        return TUSHORT;
    case rep32c:
        return TINT;
    case rep32u:
        return TUINT;
    case rep64c:
        return TLONGLONG;
    case rep32f:
        return TFLOAT;
    default:
        return TDOUBLE;
    }
}

class FitsIndependant : public testing::Test {
protected:
    std::string Chemin(const char* Nom) const { return dossier.filePath(QLatin1String(Nom)).toStdString(); }

    // Writes stored values as they are, with BSCALE and BZERO cards for the reader to apply.
    void EcritAvecOracle(const std::string& Chemin, const Cas& c)
    {
        fitsfile* f = nullptr;
        int status = 0;
        long axes[2] = {cCols, cRows};
        fits_create_file(&f, ("!" + Chemin).c_str(), &status);
        fits_create_img(f, c.bitpix, 2, axes, &status);
        double bscale = c.bscale, bzero = c.bzero;
        fits_write_key(f, TDOUBLE, "BSCALE", &bscale, "", &status);
        if (bzero == 9223372036854775808.0) {
            // The unsigned 64-bit offset, written as its writers write it: the integer in full.
            fits_write_key_ulng(f, "BZERO", 9223372036854775808ULL, "", &status);
        } else {
            fits_write_key(f, TDOUBLE, "BZERO", &bzero, "", &status);
        }
        fits_set_bscale(f, 1.0, 0.0, &status);
        const auto ecrit = [&](auto valeurs) {
            fits_write_img(f, TypeDe(c.bitpix), 1, cCount, valeurs.data(), &status);
        };
        switch (c.bitpix) {
        case 8:
            ecrit(Echantillons<std::uint8_t>(1));
            break;
        case 16:
            ecrit(Echantillons<std::int16_t>(2));
            break;
        case 32:
            ecrit(Echantillons<std::int32_t>(3));
            break;
        case 64:
            ecrit(Echantillons<long long>(4, c.bscale != 1));
            break;
        case -32:
            ecrit(Echantillons<float>(5));
            break;
        default:
            ecrit(Echantillons<double>(6));
            break;
        }
        fits_close_file(f, &status);
        ASSERT_EQ(status, 0);
    }

    // The physical values as the independent reader gives them, in the type Type.
    template <typename T> std::vector<T> LitAvecOracle(const std::string& Chemin, int Type)
    {
        fitsfile* f = nullptr;
        int status = 0;
        int anynul = 0;
        std::vector<T> v(cCount);
        fits_open_file(&f, Chemin.c_str(), READONLY, &status);
        fits_read_img(f, Type, 1, cCount, nullptr, v.data(), &anynul, &status);
        fits_close_file(f, &status);
        EXPECT_EQ(status, 0);
        return v;
    }

    QTemporaryDir dossier;
};

template <typename T> std::vector<T> AplatitColonnes(const std::vector<std::vector<T>>& Colonnes)
{
    std::vector<T> v;
    for (long y = 0; y < cRows; ++y) {
        for (long x = 0; x < cCols; ++x) {
            v.push_back(Colonnes[std::size_t(x)][std::size_t(y)]);
        }
    }
    return v;
}

template <typename T> bool MemesBits(const std::vector<T>& A, const std::vector<T>& B)
{
    return A.size() == B.size() && std::memcmp(A.data(), B.data(), A.size() * sizeof(T)) == 0;
}

} // namespace

TEST_F(FitsIndependant, NotreLecteurLitLesFichiersDeLOracle)
{
    for (const auto& c : cCas) {
        SCOPED_TRACE(Nom(c));
        const std::string chemin = Chemin("oracle.fits");
        EcritAvecOracle(chemin, c);

        const auto fits = TFitsFileBitmap::CreateJoin(QString::fromStdString(chemin), 64);
        const THduCore& core = fits->HduCore();
        EXPECT_EQ(BitPixToInt(core.BitPix), c.bitpix);
        EXPECT_EQ(core.NAxisn, TA32u1({cCols, cRows}));
        EXPECT_EQ(core.BScale, c.bscale);
        EXPECT_EQ(core.BZero, c.bzero);

        // Physical values as doubles: the whole image, a single pixel and the middle row.
        const std::vector<double> attendu = LitAvecOracle<double>(chemin, TDOUBLE);
        const TRgn tout{0, 0, cCols, cRows};
        const TRep defaut = fits->DataRep();
        fits->ChangeDataRep(rep64f);
        TRepArray data;
        fits->DataPrepare(data, tout);
        fits->DataRead(data, tout);
        EXPECT_TRUE(MemesBits(AplatitColonnes(std::get<rep64f>(data)), attendu));
        EXPECT_EQ(fits->GetDataPixels(3, 4), attendu[4 * cCols + 3]);
        TSpectre intensite;
        fits->DataRead(intensite);
        EXPECT_TRUE(MemesBits(intensite,
                              std::vector<double>(attendu.begin() + 2 * cCols, attendu.begin() + 3 * cCols)));

        // The default representation against the reader's own type for it.
        fits->ChangeDataRep(defaut);
        TRepArray natif;
        fits->DataPrepare(natif, tout);
        fits->DataRead(natif, tout);
        std::visit(
            [&](const auto& colonnes) {
                using TCol = std::decay_t<decltype(colonnes)>;
                if constexpr (!std::is_same_v<TCol, std::monostate>) {
                    using T = typename TCol::value_type::value_type;
                    const auto lu = LitAvecOracle<T>(chemin, TypeDeRep(defaut));
                    EXPECT_TRUE(MemesBits(AplatitColonnes(colonnes), lu)) << "representation " << int(defaut);
                }
            },
            natif);
    }
}

TEST_F(FitsIndependant, LOracleLitNosFichiers)
{
    for (const auto& c : cCas) {
        SCOPED_TRACE(Nom(c));
        const std::string chemin = Chemin("notre.fits");
        THduCore core;
        core.Simple = true;
        core.BitPix = IntToBitPix(c.bitpix);
        core.NAxis = 2;
        core.NAxisn = {cCols, cRows};
        core.BScale = c.bscale;
        core.BZero = c.bzero;

        // Values written through the representation of doubles, read back here first: what the
        // independent reader gives must be the same.
        std::vector<double> ecrit;
        {
            const auto fits = TFitsFileBitmap::CreateMade(QString::fromStdString(chemin), core);
            fits->LineBuilder()->Add(MakeLineItem("OBJECT", true, "M31", false, ""), cCastString);
            TLineItem pose = MakeLineItem("EXPTIME", true, false, "");
            pose.Value.Ext = 30.5;
            fits->LineBuilder()->Add(pose, cCastFloat);

            fits->ChangeDataRep(rep64f);
            const TRgn tout{0, 0, cCols, cRows};
            TRepArray data;
            fits->DataPrepare(data, tout);
            auto& colonnes = std::get<rep64f>(data);
            std::mt19937 gen(7);
            for (auto& colonne : colonnes) {
                for (auto& v : colonne) {
                    v = c.bzero + c.bscale * double(std::uniform_int_distribution<int>(0, 100)(gen));
                }
            }
            fits->DataWrite(data, tout);
            fits->SetDataPixels(6, 4, c.bzero + 2 * c.bscale);
            fits->DataRead(data, tout);
            ecrit = AplatitColonnes(colonnes);
        }

        fitsfile* f = nullptr;
        int status = 0;
        int bitpix = 0, naxis = 0;
        long axes[2] = {};
        double bscale = 0, bzero = 0, exptime = 0;
        char objet[FLEN_VALUE] = {};
        fits_open_file(&f, chemin.c_str(), READONLY, &status);
        fits_get_img_param(f, 2, &bitpix, &naxis, axes, &status);
        fits_read_key(f, TDOUBLE, "BSCALE", &bscale, nullptr, &status);
        fits_read_key(f, TDOUBLE, "BZERO", &bzero, nullptr, &status);
        fits_read_key(f, TSTRING, "OBJECT", objet, nullptr, &status);
        fits_read_key(f, TDOUBLE, "EXPTIME", &exptime, nullptr, &status);
        fits_close_file(f, &status);
        ASSERT_EQ(status, 0);
        EXPECT_EQ(bitpix, c.bitpix);
        EXPECT_EQ(naxis, 2);
        EXPECT_EQ(axes[0], cCols);
        EXPECT_EQ(axes[1], cRows);
        EXPECT_EQ(bscale, c.bscale);
        EXPECT_EQ(bzero, c.bzero);
        EXPECT_STREQ(objet, "M31");
        EXPECT_EQ(exptime, 30.5);

        const auto lu = LitAvecOracle<double>(chemin, TDOUBLE);
        EXPECT_TRUE(MemesBits(lu, ecrit));
        EXPECT_EQ(lu.back(), c.bzero + 2 * c.bscale);
    }
}

// A text card at the longest a card holds is read whole by the independent reader; one longer
// is refused before it reaches the file, which stays readable.
TEST_F(FitsIndependant, TexteLePlusLongQuUneCarteTienne)
{
    const std::string chemin = Chemin("texte.fits");
    THduCore core;
    core.Simple = true;
    core.BitPix = bi16c;
    core.NAxis = 1;
    core.NAxisn = {cCols};
    const QString texte = QString(61, 'a') + "b'c'd";
    {
        const auto fits = TFitsFileBitmap::CreateMade(QString::fromStdString(chemin), core);
        TLineItem item = MakeLineItem("OBJECT", true, false, "");
        item.Value.Str = texte;
        fits->LineBuilder()->Add(item, cCastString);
        item.Value.Str = texte + "e";
        EXPECT_THROW(fits->LineBuilder()->Add(item, cCastString), EFitsLineBuilderException);
    }
    fitsfile* f = nullptr;
    int status = 0, cles = 0;
    char objet[FLEN_VALUE] = {};
    fits_open_file(&f, chemin.c_str(), READONLY, &status);
    fits_read_key(f, TSTRING, "OBJECT", objet, nullptr, &status);
    fits_get_hdrspace(f, &cles, nullptr, &status);
    fits_close_file(f, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(QString::fromLatin1(objet), texte);
    EXPECT_EQ(cles, 7); // SIMPLE, BITPIX, NAXIS, NAXIS1, BSCALE, BZERO, OBJECT
}

// Unsigned 64-bit images (BZERO 2^63) written by the independent library: every value below 2^53
// reads exactly, through the image, a single pixel and the spectrum row; values written here
// read there as the same unsigned integers.
TEST_F(FitsIndependant, EntiersNonSignesDe64Bits)
{
    const std::vector<unsigned long long> valeurs = {0,
                                                     1,
                                                     1000,
                                                     5000,
                                                     123456789,
                                                     1099511627777ULL,
                                                     9007199254740991ULL,
                                                     9007199254740993ULL,
                                                     9223372036854775808ULL,
                                                     18446744073709551615ULL};
    const long n = long(valeurs.size());
    const std::string oracle = Chemin("u64.fits");
    {
        fitsfile* f = nullptr;
        int status = 0;
        long axes[1] = {n};
        fits_create_file(&f, ("!" + oracle).c_str(), &status);
        fits_create_img(f, ULONGLONG_IMG, 1, axes, &status);
        std::vector<unsigned long long> v = valeurs;
        fits_write_img(f, TULONGLONG, 1, n, v.data(), &status);
        fits_close_file(f, &status);
        ASSERT_EQ(status, 0);
    }
    std::vector<double> exacts;
    for (const auto v : valeurs) {
        exacts.push_back(double(v)); // one rounding, none below 2^53
    }
    {
        const auto fits = TFitsFileBitmap::CreateJoin(QString::fromStdString(oracle), 64);
        ASSERT_EQ(fits->HduCore().BZero, 0x1p63);
        const TRgn tout{0, 0, std::int32_t(n), 1};
        fits->ChangeDataRep(rep64f);
        TRepArray data;
        fits->DataPrepare(data, tout);
        fits->DataRead(data, tout);
        TSpectre ligne;
        fits->DataRead(ligne);
        for (long i = 0; i < n; ++i) {
            SCOPED_TRACE(valeurs[std::size_t(i)]);
            EXPECT_EQ(std::get<rep64f>(data)[std::size_t(i)][0], exacts[std::size_t(i)]);
            EXPECT_EQ(fits->GetDataPixels(int(i), 0), exacts[std::size_t(i)]);
            EXPECT_EQ(ligne[std::size_t(i)], exacts[std::size_t(i)]);
        }
    }
    {
        // The independent reader gives the same doubles.
        fitsfile* f = nullptr;
        int status = 0, anynul = 0;
        std::vector<double> lu(std::size_t(n), 0.0);
        fits_open_file(&f, oracle.c_str(), READONLY, &status);
        fits_read_img(f, TDOUBLE, 1, n, nullptr, lu.data(), &anynul, &status);
        fits_close_file(f, &status);
        ASSERT_EQ(status, 0);
        EXPECT_EQ(lu, exacts);
    }

    // Written here: through the array of doubles and pixel by pixel.
    const std::string notre = Chemin("u64-notre.fits");
    {
        THduCore core;
        core.Simple = true;
        core.BitPix = bi64c;
        core.NAxis = 2;
        core.NAxisn = {std::uint16_t(n), 2};
        core.BZero = 0x1p63;
        const auto fits = TFitsFileBitmap::CreateMade(QString::fromStdString(notre), core);
        fits->ChangeDataRep(rep64f);
        const TRgn ligne{0, 0, std::int32_t(n), 1};
        TRepArray data;
        fits->DataPrepare(data, ligne);
        for (long i = 0; i < n; ++i) {
            std::get<rep64f>(data)[std::size_t(i)][0] = exacts[std::size_t(i)];
            fits->SetDataPixels(int(i), 1, exacts[std::size_t(i)]);
        }
        fits->DataWrite(data, ligne);
    }
    fitsfile* f = nullptr;
    int status = 0, anynul = 0;
    std::vector<unsigned long long> lu(std::size_t(2 * n));
    fits_open_file(&f, notre.c_str(), READONLY, &status);
    fits_read_img(f, TULONGLONG, 1, 2 * n, nullptr, lu.data(), &anynul, &status);
    fits_close_file(f, &status);
    ASSERT_EQ(status, 0);
    for (long i = 0; i < n; ++i) {
        // Below 2^53 the value itself; above, the double it was given as (2^64 is out of range).
        const unsigned long long attendu = valeurs[std::size_t(i)] < (1ULL << 53) ? valeurs[std::size_t(i)]
                                           : exacts[std::size_t(i)] < 0x1p64
                                               ? (unsigned long long)(exacts[std::size_t(i)])
                                               : 0;
        SCOPED_TRACE(valeurs[std::size_t(i)]);
        EXPECT_EQ(lu[std::size_t(i)], attendu);
        EXPECT_EQ(lu[std::size_t(n + i)], attendu);
    }
}

// Date cards written here from 1600 to 2100, read by the independent library: the time of day is
// rounded to the millisecond, and a time that rounds up to midnight gives the next day, before
// 1899-12-30 as after it.
TEST_F(FitsIndependant, CartesDeDatesAuxBordsDeLArrondi)
{
    struct Jour {
        int a, m, j;
    };
    const Jour jours[] = {{1600, 2, 28},  {1600, 2, 29},  {1700, 2, 28},  {1800, 12, 31}, {1850, 6, 1},
                          {1899, 12, 29}, {1899, 12, 30}, {1899, 12, 31}, {1900, 2, 28},  {1999, 12, 31},
                          {2000, 2, 29},  {2024, 7, 14},  {2100, 2, 28},  {2100, 12, 30}};
    // Times of day in tenths of a millisecond, kept away from the ties of the rounding.
    const std::int64_t dixiemes[] = {0,         4,         6,        9994, 9996, 432000000 - 4, 432000000 - 6,
                                     863999994, 863999996, 863999999};
    struct Carte {
        std::string cle;
        QDateTime attendu;
    };
    std::vector<Carte> cartes;
    const std::string chemin = Chemin("dates.fits");
    {
        THduCore core;
        core.Simple = true;
        core.BitPix = bi16c;
        core.NAxis = 1;
        core.NAxisn = {1};
        const auto fits = TFitsFileBitmap::CreateMade(QString::fromStdString(chemin), core);
        for (const Jour& d : jours) {
            for (const std::int64_t t : dixiemes) {
                const std::string cle = "D" + std::to_string(cartes.size());
                TLineItem item = MakeLineItem(QString::fromStdString(cle), true, false, "");
                item.Value.Dtm =
                    ComposeDateTime(EncodeDate(std::uint16_t(d.a), std::uint16_t(d.m), std::uint16_t(d.j)),
                                    double(t) / 864000000.0);
                fits->LineBuilder()->Add(item, cCastDateTime);
                // The expected instant, by the calendar of Qt: the tenths rounded to milliseconds.
                const QDateTime minuit(QDate(d.a, d.m, d.j), QTime(0, 0), Qt::UTC);
                cartes.push_back({cle, minuit.addMSecs((t + 5) / 10)});
            }
        }
    }
    fitsfile* f = nullptr;
    int status = 0;
    fits_open_file(&f, chemin.c_str(), READONLY, &status);
    ASSERT_EQ(status, 0);
    for (const Carte& c : cartes) {
        char texte[FLEN_VALUE] = {};
        int annee = 0, mois = 0, jour = 0, heure = 0, minute = 0;
        double seconde = 0;
        fits_read_key(f, TSTRING, c.cle.c_str(), texte, nullptr, &status);
        fits_str2time(texte, &annee, &mois, &jour, &heure, &minute, &seconde, &status);
        ASSERT_EQ(status, 0) << texte;
        const QDateTime lu(QDate(annee, mois, jour), QTime(heure, minute), Qt::UTC);
        EXPECT_EQ(lu.addMSecs(std::llround(seconde * 1000)).toString(Qt::ISODateWithMs),
                  c.attendu.toString(Qt::ISODateWithMs))
            << texte;
    }
    fits_close_file(f, &status);
}
