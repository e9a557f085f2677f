/*
 * Covers both ways of binding a header list to a stream: CreateJoin finds and parses a unit that
 * is already there, and CreateMade writes a new one from a THduCore. The tests build header text
 * from cards, put the bytes in a memory stream and compare the resulting core, line counts and
 * offsets. Failures are compared by code, and in places by message, so those numbers are part of
 * what is tested. Two derived classes expose or narrow the core check, which decides whether a
 * unit is accepted, passed over or ends the walk. Sizes rest on cards of 80 bytes and blocks of
 * 2880, so 36 cards to a block.
 */
#include "fitsessai.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>

using namespace Lumevant;
using namespace fitsessai;

namespace {

// A header list whose core check can be called on its own.
class TFitsControle : public TFitsHeader {
public:
    explicit TFitsControle(const TCreateStub* Stub) : TFitsHeader(Stub) {}
    // Join is given this type so that the object handed back has Controle; TFitsHeader::CreateJoin
    // hands back a plain header list.
    static std::unique_ptr<TFitsControle> CreateJoin(TStream* AStream)
    {
        return Join<TFitsControle>(AStream);
    }

    // The check reports by throwing: a valid core just returns, and a refused one gives the code
    // 3006 that SpectreEtCoeurRefuse looks for.
    void Controle(const THduCore& Core) { TFitsHeader::CheckHduCore(Core); }
};

// Takes one-axis units only, as a data frame refuses some valid cores: any other unit lets the
// walk go on (3007).
class TFitsUnAxe : public TFitsHeader {
public:
    explicit TFitsUnAxe(const TCreateStub* Stub) : TFitsHeader(Stub) {}
    // Joining with this type brings the override below into the walk; a plain TFitsHeader would
    // stop at the first unit with a valid core.
    static std::unique_ptr<TFitsUnAxe> CreateJoin(TStream* AStream) { return Join<TFitsUnAxe>(AStream); }

protected:
    void CheckHduCore(const THduCore& AHduCore) override
    {
        // The base check comes first, so an invalid core fails with 3006, which ends the walk,
        // before the axis count can turn it into a 3007, which lets the walk go on.
        TFitsHeader::CheckHduCore(AHduCore);
        if (AHduCore.NAxis != 1) {
            throw EFitsHduCoreException(QStringLiteral("Invalid core: it should have two axes"), 3007);
        }
    }
};

// Axes are text so that a test can give a negative length, a quoted one or one beyond 32 bits.
// NAXIS is counted from the list, so both agree: {"100", "50"} gives NAXIS 2, NAXIS1 and NAXIS2. A
// core that contradicts itself is made by cutting the result with mid or by writing the cards out.
QStringList Coeur(const QString& BitPix, const QStringList& Axes)
{
    QStringList cartes = {Valeur("SIMPLE", "T"), Valeur("BITPIX", BitPix),
                          Valeur("NAXIS", QString::number(Axes.size()))};
    for (int k = 0; k < Axes.size(); ++k) {
        cartes << Valeur("NAXIS" + QString::number(k + 1), Axes[k]);
    }
    return cartes;
}

// NAxis has to be taken before the vector is moved from, as its size can't be relied on
// afterwards. BScale and BZero keep the defaults of THduCore, which NouvelleUnite sees written as
// 1 and 0.
THduCore CoeurFait(TBitPix BitPix, TA32u1 Axes)
{
    THduCore c;
    c.Simple = true;
    c.BitPix = BitPix;
    c.NAxis = std::uint16_t(Axes.size());
    c.NAxisn = std::move(Axes);
    return c;
}

} // namespace

TEST(LumevantClasses, FonctionsDesCartes)
{
    // A multiple stays as it is, other positive values go up to the next one (37 to 72), and a
    // negative value comes back unchanged.
    const std::pair<std::int64_t, std::int64_t> arrondis[] = {{0, 0}, {1, 36}, {36, 36}, {37, 72}, {-5, -5}};
    for (const auto& [valeur, attendu] : arrondis) {
        EXPECT_EQ(RoundUp(valeur, 36), attendu) << valeur;
    }
    // The index tells three cases apart: the number of a numbered axis, 0 for NAXIS with a suffix
    // that is no axis number (A or 0), and -1 for the other keywords, plain NAXIS among them.
    // Matching is case sensitive, so "simple" is ckOther.
    const std::tuple<const char*, int, TCoreKeyword> motsCles[] = {
        {"NAXIS", -1, ckNAxis},   {"NAXIS12", 12, ckNAxisN},  {"NAXISA", 0, ckOther},  {"NAXIS0", 0, ckOther},
        {"END", -1, ckEnd},       {"MAXWAVE", -1, ckMaxWave}, {"simple", -1, ckOther}, {"", -1, ckOther},
        {"CUNIT1", -1, ckCUnit1}, {"YUNITS", -1, ckYUnits}};
    for (const auto& [motCle, index, kind] : motsCles) {
        SCOPED_TRACE(motCle);
        EXPECT_EQ(NAxisIndex(motCle), index);
        EXPECT_EQ(KeywordKind(motCle), kind);
    }
    TA08u1 octets;
    // Taking the middle arguments as start and count, the two starts use different bases. Both
    // from zero would give "cde" and then "de", both from one "bcd" and then "bc"; only a mix
    // gives "cd".
    StrToBytes("abcdef", 2, 3, octets);
    QString texte;
    BytesToStr(octets, 1, 2, texte);
    EXPECT_EQ(texte, "cd");
}

// A null stub trips an assertion in the constructor, so the tests get their header lists from
// CreateJoin and CreateMade.
TEST(LumevantClasses, ConstructeurDirectRefuse)
{
    try {
        TFitsHeader direct(nullptr);
        FAIL();
    } catch (const EAssertion& e) {
        EXPECT_EQ(e.message(), "Calling the default constructor is denied");
    }
}

TEST(LumevantClasses, PremierBlocEtFinDEntete)
{
    const QString flux = QStringLiteral("Invalid format of the stream");
    struct Cas {
        const char* nom;
        std::vector<std::uint8_t> octets;
        int code;
        QString message;
    };
    // The code tells how far the join came: 3002 for less than one block (2879 of 2880 bytes),
    // 3003 when no header running from SIMPLE to END is found, 2003 and 2004 for core values that
    // do not convert, 3004 for a failing read. A card "END X" does not close a header.
    const Cas cas[] = {
        {"2879 octets", std::vector<std::uint8_t>(2879, ' '), 3002, Message("EFitsException", flux, 3002)},
        {"XTENSION d'abord", Octets(Entete({"XTENSION= 'IMAGE   '", Valeur("SIMPLE", "T")})), 3003,
         Message("EFitsException", flux, 3003)},
        {"sans END", Octets(Entete(Coeur("8", {})).replace(Carte("END"), Carte("COMMENT"))), 3003,
         Message("EFitsException", flux, 3003)},
        {"END decale", Octets(Entete(Coeur("8", {})).replace(Carte("END"), Carte("END X"))), 3003,
         Message("EFitsException", flux, 3003)},
        {"BITPIX 12", Octets(Entete(Coeur("12", {}))), 2003,
         Message("EFitsStringException", "Error converting string <12> to BitPix value", 2003)},
        {"NAXIS1 entre guillemets", Octets(Entete(Coeur("8", {"'100'"}))), 2004,
         Message("EFitsStringException", "Error converting string <'100'> to Integer value", 2004)},
        {"lecture courte", Octets(Entete(Coeur("8", {}))), 3004,
         Message("EFitsException", "Error accessing the stream", 3004)},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        TMemoryStream memoire(c.octets);
        // Both streams are built for each case, but only the 3004 case is joined through this one.
        TFluxCourt court(c.octets, 2880 + 100, 0);
        TStream* s = c.code == 3004 ? static_cast<TStream*>(&court) : &memoire;
        EXPECT_EQ(Echec([&] { TFitsHeader::CreateJoin(s); }), std::make_pair(c.code, c.message));
    }
    EXPECT_EQ(Echec([] { TFitsHeader::CreateJoin(nullptr); }),
              std::make_pair(3001, Message("EFitsException", "The stream is not assigned", 3001)));

    // Blank cards may stand before SIMPLE, and a whole blank first block too.
    TMemoryStream blancEnTete(Octets(Entete(QStringList{""} + Coeur("8", {}))));
    EXPECT_EQ(TFitsHeader::CreateJoin(&blancEnTete)->HduCore().BitPix, bi08u);
    TMemoryStream blocBlanc(Octets(QString(2880, ' ') + Entete(Coeur("8", {}))));
    // The blank block counts as lines of the header: 36 blank cards, then SIMPLE, BITPIX, NAXIS
    // and END make 40.
    EXPECT_EQ(TFitsHeader::CreateJoin(&blocBlanc)->LineCount(), 40);
}

TEST(LumevantClasses, EnteteDeTroisBlocs)
{
    // 80 cards and END make 81, which take three blocks: 3 * 36 = 108 places, 108 * 80 = 8640
    // bytes. The 10 samples of 2 bytes follow without padding, and StreamSizeData counts just
    // those 20 bytes.
    QStringList cartes = Coeur("16", {"10"});
    while (cartes.size() < 80) {
        cartes << "COMMENT filler";
    }
    TMemoryStream flux(Octets(Entete(cartes)) + Motif(20));
    auto fits = TFitsHeader::CreateJoin(&flux);
    EXPECT_EQ(fits->LineCapacity(), 108);
    EXPECT_EQ(fits->LineCount(), 81);
    EXPECT_EQ(fits->StreamSizeHead(), 8640);
    EXPECT_EQ(fits->DataOffset(), 8640);
    EXPECT_EQ(fits->StreamSizeData(), 20);
    EXPECT_EQ(fits->GetLinesKeyword(80), "END");
}

TEST(LumevantClasses, CoeurLuDansLEntete)
{
    struct Cas {
        const char* nom;
        QStringList cartes;
        double lambda0, deltaLambda, bScale;
        const char* uniteX;
        QString uniteY;
    };
    // One axis of 300 samples of 4 bytes: hence the 1200 data bytes below, and the divisor 300
    // when a step is worked out from a wavelength range.
    const QStringList c = Coeur("-32", {"300"});
    // The first BITPIX counts and a later one is not even converted, but of XUNITS and CUNIT1 the
    // last one wins. A MINWAVE other than 0 replaces CRVAL1, and with MAXWAVE the step becomes
    // (700 - 400) / 300 = 1 instead of CDELT1; the range -5 to -1 gives 4 / 300. MINWAVE 0 counts
    // as not given, so 10 and 3 stand. The um in YUNITS is rewritten with a Greek mu, the one in
    // XUNITS is kept. A comma in BZERO must not stop the read.
    const Cas cas[] = {
        {"deux BITPIX, le second jamais lu", c + QStringList{Valeur("BITPIX", "nonsense")}, 0, 1, 1, "", ""},
        {"CUNIT1 puis XUNITS",
         c + QStringList{Valeur("CUNIT1", "'nm'"), Valeur("XUNITS", "'Angstrom'"), Valeur("BSCALE", "2.5")},
         0, 1, 2.5, "Angstrom", ""},
        {"XUNITS puis CUNIT1", c + QStringList{Valeur("XUNITS", "'Angstrom'"), Valeur("CUNIT1", "'nm'")}, 0,
         1, 1, "nm", ""},
        {"micrometres", c + QStringList{Valeur("YUNITS", "'erg/cm2/s/um'"), Valeur("XUNITS", "'um'")}, 0, 1,
         1, "um", QStringLiteral("erg/cm2/s/\u03BCm")},
        {"MINWAVE et MAXWAVE l'emportent",
         c + QStringList{Valeur("CRVAL1", "10"), Valeur("CDELT1", "3"), Valeur("MINWAVE", "400"),
                         Valeur("MAXWAVE", "700")},
         400, 1, 1, "", ""},
        // A long string carried on over CONTINUE cards leaves the cards after it read.
        {"chaine sur CONTINUE",
         c + QStringList{Valeur("OBJECT", "'a night of long exposures on the nebula, with &'"),
                         QStringLiteral("CONTINUE  'clouds at the end&'"), QStringLiteral("CONTINUE  ''"),
                         Valeur("XUNITS", "'nm'")},
         0, 1, 1, "nm", ""},
        {"MINWAVE nul",
         c + QStringList{Valeur("CRVAL1", "10"), Valeur("CDELT1", "3"), Valeur("MINWAVE", "0")}, 10, 3, 1, "",
         ""},
        {"longueurs negatives",
         c + QStringList{Valeur("MINWAVE", "-5"), Valeur("MAXWAVE", "-1"), Valeur("BZERO", "1,5")}, -5,
         4.0 / 300, 1, "", ""},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(k.nom);
        TMemoryStream flux(Octets(Entete(k.cartes)) + Motif(1200));
        auto fits = TFitsHeader::CreateJoin(&flux);
        const THduCore& coeur = fits->HduCore();
        EXPECT_TRUE(coeur.Simple);
        EXPECT_EQ(coeur.BitPix, bi32f);
        EXPECT_EQ(coeur.NAxisn, TA32u1({300}));
        // This comparison leaves room for rounding, as 4.0 / 300 has no exact binary form; the
        // scales 1 and 2.5 have one and are compared exactly.
        EXPECT_DOUBLE_EQ(coeur.Lambda0, k.lambda0);
        EXPECT_DOUBLE_EQ(coeur.DeltaLambda, k.deltaLambda);
        EXPECT_EQ(coeur.BScale, k.bScale);
        EXPECT_EQ(coeur.uniteX, k.uniteX);
        EXPECT_EQ(coeur.uniteY, k.uniteY);
        EXPECT_TRUE(coeur.isSpectre);
    }

    TMemoryStream guillemets(
        Octets(Entete({Valeur("SIMPLE", "T"), Valeur("BITPIX", "8"), Valeur("NAXIS", "'2'"),
                       Valeur("NAXIS1", "3"), Valeur("NAXIS2", "4")})) +
        Motif(12));
    // A quoted NAXIS is read as its number, unlike the quoted NAXIS1 that PremierBlocEtFinDEntete
    // expects to be refused with 2004.
    EXPECT_EQ(TFitsHeader::CreateJoin(&guillemets)->HduCore().NAxisn, TA32u1({3, 4}));
}

// A refused core does not make CreateJoin throw: the header list stays bound to that unit, and the
// refusal shows when Controle runs the check by itself.
TEST(LumevantClasses, SpectreEtCoeurRefuse)
{
    struct Cas {
        const char* nom;
        QStringList cartes;
        bool valide;
        bool spectre;
    };
    // Cut to fewer bits, bad values would look valid: NAXIS 65537 would become 1 in 16 bits, and
    // 2^32 + 10 an axis of 10 in 32. The longest axis accepted is 2^27. With 1000 columns, 61 rows
    // still make a spectrum and 62 do not. mid(1) drops SIMPLE = T so that F can take its place,
    // and mid(0, 4) drops NAXIS2 while NAXIS still says 2.
    const Cas cas[] = {
        {"un axe", Coeur("16", {"1000"}), true, true},
        {"1000 x 61", Coeur("16", {"1000", "61"}), true, true},
        {"1000 x 62", Coeur("16", {"1000", "62"}), true, false},
        {"sans axe", Coeur("16", {}), true, false},
        {"SIMPLE = F", QStringList{Valeur("SIMPLE", "F")} + Coeur("16", {"10"}).mid(1), false, false},
        {"sans BITPIX", QStringList{Valeur("SIMPLE", "T"), Valeur("NAXIS", "0")}, false, false},
        {"NAXIS2 absent", Coeur("16", {"10", "5"}).mid(0, 4), false, false},
        {"axe nul", Coeur("16", {"0"}), false, false},
        // A spectrum of more than 65535 samples is held whole; lengths and counts the core
        // cannot hold are refused, not cut to fewer bits.
        {"NAXIS1 = 70000", Coeur("16", {"70000"}), true, true},
        {"NAXIS1 = 2^27", Coeur("16", {"134217728"}), true, true},
        {"NAXIS1 = 2^27 + 1", Coeur("16", {"134217729"}), false, false},
        {"NAXIS1 = 2^32 + 10", Coeur("16", {"4294967306"}), false, false},
        {"NAXIS1 negatif", Coeur("16", {"-3"}), false, false},
        {"NAXIS = 65537",
         QStringList{Valeur("SIMPLE", "T"), Valeur("BITPIX", "16"), Valeur("NAXIS", "65537"),
                     Valeur("NAXIS1", "10")},
         false, false},
        {"NAXIS = 1000", QStringList{Valeur("SIMPLE", "T"), Valeur("BITPIX", "16"), Valeur("NAXIS", "1000")},
         false, false},
        // 40 axes of 65535 samples of 8 bytes have no size in 64 bits.
        {"taille hors de 64 bits", Coeur("64", QStringList(40, "65535")), false, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // The stream holds the header alone. A header list can be joined without its data, whereas
        // TFitsFrame refuses a stream that is too short for them.
        TMemoryStream flux(Octets(Entete(c.cartes)));
        auto fits = TFitsControle::CreateJoin(&flux);
        EXPECT_EQ(fits->HduOffset(), 0);
        EXPECT_EQ(fits->HduCore().isSpectre, c.spectre);
        EXPECT_EQ(Code([&] { fits->Controle(fits->HduCore()); }), c.valide ? 0 : 3006);
        // 70000 cut to 16 bits would be 70000 - 65536 = 4464.
        EXPECT_NE(fits->HduCore().NAxisn, TA32u1({4464}));
    }
}

TEST(LumevantClasses, ParcoursDesUnites)
{
    // The first unit holds 100 x 50 samples of 16 bits (10000 bytes, 11520 with padding), and its
    // data begin with the text of a header: the next header is looked for after the data.
    const QString leurre = Entete(Coeur("8", {"5"}));
    // The lure is a whole header block followed by zeros, so a search that resumed right after the
    // first header would bind at 2880, to a unit with NAXIS1 = 5.
    std::vector<std::uint8_t> donnees = Octets(leurre);
    donnees.resize(11520, 0);
    const auto premiere = Octets(Entete(Coeur("16", {"100", "50"}))) + donnees;
    const auto seconde = Octets(Entete(Coeur("-64", {"4"}) + QStringList{Valeur("CRVAL1", "7")})) + Motif(32);
    const auto suite = Octets(Entete({"XTENSION= 'IMAGE   '"}));
    TMemoryStream flux(premiere + seconde + suite);

    // Two axes get 3007 from TFitsUnAxe, so the walk goes on by 2880 + 11520 = 14400 bytes.
    // Offsets of the second unit count from the start of the stream.
    auto fits = TFitsUnAxe::CreateJoin(&flux);
    EXPECT_EQ(fits->HduOffset(), 14400);
    EXPECT_EQ(fits->HduCore().BitPix, bi64f);
    EXPECT_EQ(fits->HduCore().Lambda0, 7);
    EXPECT_TRUE(fits->HduCore().isSpectre);
    EXPECT_EQ(fits->DataOffset(), 14400 + 2880);
    EXPECT_EQ(fits->GetLines(1), Carte(Valeur("BITPIX", "-64")));

    // Edits of the later unit stay inside it; what follows moves along.
    const int index =
        fits->LineBuilder()->Add(MakeLineItem("OBSERVER", true, "'Ana'", false, ""), cCastChars);
    // The unit had six cards with END at 5. The new card takes that place and END goes to 6, well
    // inside the 36 places, so the header does not grow.
    EXPECT_EQ(index, 5);
    const auto& octets = flux.Bytes();
    EXPECT_TRUE(std::equal(premiere.begin(), premiere.end(), octets.begin()));
    EXPECT_EQ(QString::fromLatin1(reinterpret_cast<const char*>(octets.data()) + 14400 + 5 * 80, 8),
              "OBSERVER");
    // Compared from the end of the stream, so the check does not depend on how long the edited
    // unit is.
    EXPECT_TRUE(std::equal(suite.begin(), suite.end(), octets.end() - suite.size()));

    // A unit that is refused ends the walk there, bound to it.
    TMemoryStream refus(Octets(Entete(QStringList{Valeur("SIMPLE", "F")} + Coeur("16", {"3"}).mid(1))) +
                        Motif(2880) + seconde);
    // SIMPLE = F fails with 3006, so the walk stays here although a unit it would accept stands
    // further on.
    auto arret = TFitsUnAxe::CreateJoin(&refus);
    EXPECT_EQ(arret->HduOffset(), 0);
    EXPECT_FALSE(arret->HduCore().Simple);
    EXPECT_FALSE(arret->HduCore().isSpectre);

    // Running off the end of the stream while looking for the next header fails.
    TMemoryStream seule(premiere);
    // The only unit is passed over with 3007, and the stream ends at 14400, just where the next
    // header would have to begin.
    EXPECT_EQ(Code([&] { TFitsUnAxe::CreateJoin(&seule); }), 3003);
}

TEST(LumevantClasses, NouvelleUnite)
{
    TMemoryStream flux;
    // The 8 cards are SIMPLE, BITPIX, NAXIS, two axis lengths, BSCALE, BZERO and END. The data
    // take 100 * 50 * 2 = 10000 bytes, padded to 11520: StreamSize counts the padding,
    // StreamSizeData does not.
    auto fits = TFitsHeader::CreateMade(&flux, CoeurFait(bi16c, {100, 50}));
    EXPECT_EQ(fits->LineCapacity(), 36);
    EXPECT_EQ(fits->LineCount(), 8);
    EXPECT_EQ(fits->StreamSizeHead(), 2880);
    EXPECT_EQ(fits->StreamSize(), 14400);
    EXPECT_EQ(fits->StreamSizeData(), 10000);
    EXPECT_EQ(fits->GetLines(0), Carte("SIMPLE  =                    T / Conforms to FITS standard"));
    EXPECT_EQ(fits->GetLines(1), Carte("BITPIX  =                   16 / Number of bits per data value"));
    EXPECT_EQ(fits->GetLines(2), Carte("NAXIS   =                    2 / Number of axes"));
    EXPECT_EQ(fits->GetLines(3), Carte("NAXIS1  =                  100"));
    EXPECT_EQ(fits->GetLines(5), Carte("BSCALE  =       1.000000000000 / Data scaling factor"));
    EXPECT_EQ(fits->GetLines(6), Carte("BZERO   =       0.000000000000 / Data offset"));
    EXPECT_EQ(fits->GetLines(7), Carte("END"));
    // The 36 - 8 = 28 places after END must hold spaces.
    const QString reste =
        QString::fromLatin1(reinterpret_cast<const char*>(flux.Bytes().data()) + 8 * 80, 28 * 80);
    EXPECT_EQ(reste, QString(28 * 80, ' '));

    TMemoryStream grand;
    // 3 cards, 31 axes, 2 scaling cards and END make 37, one more than a block holds.
    TA32u1 axes(31, 1);
    EXPECT_EQ(TFitsHeader::CreateMade(&grand, CoeurFait(bi08u, axes))->LineCapacity(), 72);

    // An invalid core is refused before the stream is touched.
    TMemoryStream intact(Motif(10));
    EXPECT_EQ(Code([&] { TFitsHeader::CreateMade(&intact, CoeurFait(bi16c, {100, 0})); }), 3006);
    EXPECT_EQ(intact.Bytes(), Motif(10));
    EXPECT_EQ(Code([&] { TFitsHeader::CreateMade(nullptr, CoeurFait(bi16c, {4})); }), 3001);
}

TEST(LumevantClasses, EchelleEtDecalageRelusExactement)
{
    // Values that 12 fixed decimals would spoil: 1e-13 and 1e-300 would be written as zero and 2/3
    // would lose digits. The comparison takes -0.0 and 0.0 as equal, so the sign of a zero is not
    // checked.
    const double valeurs[][2] = {
        {1e-13, 0}, {0.1, 32768}, {2.0 / 3.0, -128}, {1e300, -2147483648.0}, {-0.0, 1e-300}};
    for (const auto& v : valeurs) {
        SCOPED_TRACE(v[0]);
        THduCore coeur = CoeurFait(bi16c, {10});
        coeur.BScale = v[0];
        coeur.BZero = v[1];
        TMemoryStream flux;
        auto fait = TFitsHeader::CreateMade(&flux, coeur);
        auto relu = TFitsHeader::CreateJoin(&flux);
        EXPECT_EQ(relu->HduCore().BScale, v[0]);
        EXPECT_EQ(relu->HduCore().BZero, v[1]);
    }
    {
        TMemoryStream flux;
        THduCore coeur = CoeurFait(bi16c, {10});
        // 12 decimals hold 32768 exactly, so its card keeps the plain fixed form.
        coeur.BZero = 32768;
        TFitsHeader::CreateMade(&flux, coeur);
        EXPECT_EQ(TFitsHeader::CreateJoin(&flux)->GetLines(5),
                  Carte("BZERO   =   32768.000000000000 / Data offset"));
    }
    // A FITS number card has no form for NaN or infinity, so the core is refused. BScale goes back
    // to 1 before BZero is tried, so that BZero alone causes the second refusal; the size 0 shows
    // that nothing was written.
    for (const double nonFini :
         {std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity()}) {
        TMemoryStream flux;
        THduCore coeur = CoeurFait(bi16c, {10});
        coeur.BScale = nonFini;
        EXPECT_EQ(Code([&] { TFitsHeader::CreateMade(&flux, coeur); }), 3006);
        coeur.BScale = 1;
        coeur.BZero = nonFini;
        EXPECT_EQ(Code([&] { TFitsHeader::CreateMade(&flux, coeur); }), 3006);
        EXPECT_EQ(flux.Size(), 0);
    }
}

TEST(LumevantClasses, EcritureCourte)
{
    // The limit of 1000 is less than the 2880 bytes of a header block. The text is the same as for
    // a failed read; only the code, 3005 against 3004, tells them apart.
    TFluxCourt flux({}, 1 << 30, 1000);
    EXPECT_EQ(Echec([&] { TFitsHeader::CreateMade(&flux, CoeurFait(bi08u, {10})); }),
              std::make_pair(3005, Message("EFitsException", "Error accessing the stream", 3005)));
}
