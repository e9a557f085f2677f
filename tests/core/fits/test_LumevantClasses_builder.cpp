/*
 * Checks the builder that turns typed values into 80-column header cards, reads them back, and
 * adds, changes or deletes cards. The fixture writes a small header into a memory stream, joins a
 * header object to it and takes its line builder; a test that needs other cards first calls Lie
 * again. Cards are numbered from 0, with the four core cards at 0 to 3 and END counted as the last
 * one, so further cards start at 4. Results are read as typed values through the builder and as
 * raw text through the header, and refusals are compared by their code.
 */
#include "fitsessai.h"

#include "fits/datetime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Lumevant;
using namespace fitsessai;

namespace {

class Constructeur : public ::testing::Test {
protected:
    // Replaces the stream and the header, so b is taken again: the builder comes from the header,
    // and a pointer kept from the old one must not be used.
    void Lie(const QStringList& Lignes)
    {
        flux = std::make_unique<TMemoryStream>(Octets(Entete(Lignes)));
        fits = TFitsHeader::CreateJoin(flux.get());
        b = fits->LineBuilder();
    }
    void SetUp() override { Lie(cCoeur); }

    const QStringList cCoeur = {Valeur("SIMPLE", "T"), Valeur("BITPIX", "8"), Valeur("NAXIS", "0"),
                                Valeur("BSCALE", "1")};
    // Declared before fits and so destroyed after it: the header is joined to this stream, which
    // the fixture owns.
    std::unique_ptr<TMemoryStream> flux;
    std::unique_ptr<TFitsHeader> fits;
    TLineBuilder* b = nullptr;
};

TLineItem Item(const char* MotCle, bool ValueIndicate = true, const char* Note = "")
{
    return MakeLineItem(MotCle, ValueIndicate, *Note != 0, Note);
}

} // namespace

TEST_F(Constructeur, CartesTypeesEtRelecture)
{
    struct Cas {
        const char* nom;
        int cast;
        TLineItem item;
        QString carte;
    };
    TLineItem entier = Item("NAXIS1", true, "length");
    entier.Value.Int = 100;
    TLineItem chaine = Item("OBJECT");
    chaine.Value.Str = "M31";
    TLineItem ra = Item("RA");
    // The angle is in degrees but the card holds hours: 187.5 / 15 = 12.5, that is 12:30:00.00.
    ra.Value.Ext = 187.5;
    TLineItem de = Item("DEC");
    de.Value.Ext = -0.5;
    TLineItem date = Item("DATE-OBS");
    date.Value.Dtm = ComposeDateTime(EncodeDate(2020, 1, 2), EncodeTime(3, 4, 5, 678));
    TLineItem jour = Item("DATE");
    jour.Value.Dtm = EncodeDate(2020, 1, 2);
    TLineItem heure = Item("TIME");
    heure.Value.Dtm = EncodeTime(12, 30, 0, 0);
    TLineItem logique = Item("BLANKED", true, "flag");
    logique.Value.Bol = true;
    TLineItem reel = Item("EXPOSURE");
    reel.Value.Ext = 1.5e-10;
    TLineItem brut = Item("FILTER");
    // The quotes are part of this text, because cCastChars writes it as it stands, whereas
    // cCastString adds the quotes itself and pads M31 to eight characters.
    brut.Value.Str = "'V'";
    const Cas cas[] = {
        {"entier", cCastInteger, entier, Carte("NAXIS1  =                  100 / length")},
        {"chaine", cCastString, chaine, Carte("OBJECT  = 'M31     '")},
        {"ascension droite", cCastRa, ra, Carte("RA      = '12:30:00.00'")},
        {"declinaison", cCastDe, de, Carte("DEC     = '-00:30:00.0'")},
        {"date et heure", cCastDateTime, date, Carte("DATE-OBS= '2020-01-02T03:04:05.678'")},
        {"date", cCastDate, jour, Carte("DATE    = '2020-01-02'")},
        {"heure", cCastTime, heure, Carte("TIME    = '12:30:00.000'")},
        {"logique", cCastBoolean, logique, Carte("BLANKED =                    T / flag")},
        {"reel", cCastFloat, reel, Carte("EXPOSURE=             1.5E-010")},
        {"texte brut", cCastChars, brut, Carte("FILTER  = 'V'")},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(b->Compose(c.item, c.cast), c.carte);
        const TLineItem relu = b->Parse(c.carte, c.cast);
        EXPECT_EQ(relu.Keyword, c.item.Keyword);
        EXPECT_EQ(relu.Note, c.item.Note);
        // Compared for each cast, not just for the integer one: a field that the cast does not
        // fill must keep the default that the item also has.
        EXPECT_EQ(relu.Value.Int, c.item.Value.Int);
        EXPECT_EQ(relu.Value.Bol, c.item.Value.Bol);
        if (c.cast == cCastRa || c.cast == cCastDe || c.cast == cCastFloat) {
            EXPECT_DOUBLE_EQ(relu.Value.Ext, c.item.Value.Ext);
        }
        // Relies on the order of the cast constants: those from cCastDateTime up are dates and
        // times, and below, those up to cCastString are read as text.
        if (c.cast >= cCastDateTime) {
            EXPECT_NEAR(relu.Value.Dtm, c.item.Value.Dtm, 1e-9);
        }
        EXPECT_EQ(relu.Value.Str, c.cast <= cCastString ? c.item.Value.Str : "");
    }

    EXPECT_EQ(Echec([&] { b->Compose(entier, 12); }),
              std::make_pair(3101, Message("EFitsLineBuilderException",
                                           "Unknown identifier string parsing (12)", 3101)));
    EXPECT_EQ(Code([&] { b->Parse(Carte("A       = 1"), 0); }), 3102);
    EXPECT_EQ(Code([&] { b->Parse("A       = 1", cCastChars); }), 2001);
}

TEST_F(Constructeur, AjoutAvantEnd)
{
    TLineItem item = Item("EXPTIME");
    item.Value.Int = 30;
    EXPECT_EQ(b->Count(), 5);
    // The new card goes in before END, so it takes index 4 and END moves to 5.
    EXPECT_EQ(b->Add(item, cCastInteger), 4);
    EXPECT_EQ(b->Count(), 6);
    EXPECT_EQ(fits->GetLines(4), Carte("EXPTIME = " + QString(18, ' ') + "30"));
    EXPECT_EQ(b->GetKeywords(5), "END");
    EXPECT_EQ(b->GetValuesInteger(4), 30);

    b->Insert(4, Item("COMMENT", false), cCastChars);
    EXPECT_EQ(b->IndexOf("exptime", 0), 5);
}

TEST_F(Constructeur, TexteLongSurPlusieursCartes)
{
    QString texte;
    while (texte.size() < 150) {
        texte += QStringLiteral("abcdefghi ");
    }
    // Without a value indicator a card has 72 columns after the keyword, so the 150 characters
    // take three cards. The note is dropped, as the empty GetNotes below shows.
    TLineItem item = Item("NOTES", false, "lost");
    item.Value.Str = texte;
    const int index = b->Add(item, cCastCharsLong);
    // A card with another keyword ends the run, and shows that changing or deleting the run leaves
    // what follows in place.
    b->Add(Item("OBSERVER", false), cCastChars);
    EXPECT_EQ(b->Count(), 5 + 3 + 1);
    EXPECT_EQ(b->GetValuesStr(index, cCastCharsLong), texte.trimmed());
    EXPECT_EQ(b->GetNotes(index), "");

    item.Value.Str = QString(70, 'x');
    EXPECT_EQ(b->Compose(item, cCastCharsLong).size(), 80);

    // A new long text takes the place of the whole run, shorter or longer.
    b->SetValuesStr(index, cCastCharsLong, "short");
    EXPECT_EQ(b->Count(), 5 + 1 + 1);
    EXPECT_EQ(b->GetValuesStr(index, cCastCharsLong), "short");
    EXPECT_EQ(b->GetKeywords(index + 1), "OBSERVER");

    const QString long200 = QString(200, 'y');
    b->SetValuesStr(index, cCastCharsLong, long200);
    EXPECT_EQ(b->Count(), 5 + 3 + 1);
    EXPECT_EQ(b->GetValuesStr(index, cCastCharsLong), long200);
    EXPECT_EQ(b->GetKeywords(index + 3), "OBSERVER");

    b->Delete(index, true);
    EXPECT_EQ(b->Count(), 5 + 1);
    EXPECT_EQ(b->GetKeywords(index), "OBSERVER");
}

TEST_F(Constructeur, SuitesDeCartesDuMemeMotCle)
{
    Lie(cCoeur + QStringList{"COMMENT one", "COMMENT two", "HISTORY three", "HISTORY four", "HISTORY five"});
    // The first card gives its full 72 columns, blanks included, so the second text starts at
    // offset 72, which is 3 + 69.
    EXPECT_EQ(b->GetValuesStr(4, cCastCharsLong), "one" + QString(69, ' ') + "two");
    EXPECT_EQ(b->GetValuesStr(6, cCastChars), "three" + QString(67, ' '));
    // With false one card goes and the second COMMENT moves up to 4. With true the three HISTORY
    // cards from 5 go together, so ten cards become nine, then six.
    b->Delete(4, false);
    EXPECT_EQ(b->GetKeywords(4), "COMMENT");
    EXPECT_EQ(b->GetKeywords(5), "HISTORY");
    b->Delete(5, true);
    EXPECT_EQ(b->Count(), 6);
    EXPECT_EQ(b->GetKeywords(5), "END");
}

TEST_F(Constructeur, ValeursTypeesGardentMotCleEtCommentaire)
{
    Lie(cCoeur + QStringList{"BLANKED =                    T / flag", Valeur("GAIN", "1,5"),
                             Valeur("RATIO", "1.0D3"), Valeur("DATE-OBS", "'2020-01-02T03:04:05'"),
                             Valeur("TIME-OBS", "'12:30:00'"), Valeur("DATE", "'2020-01-02'")});
    b->SetValuesBoolean(4, false);
    EXPECT_EQ(fits->GetLines(4), Carte("BLANKED =                    F / flag"));
    EXPECT_FALSE(b->GetValuesBoolean(4));

    EXPECT_EQ(b->GetValuesFloat(5), 1.5);
    // The standard's double-precision exponent letter reads as E.
    EXPECT_EQ(b->GetValuesFloat(6), 1000.0);
    b->SetValuesFloat(6, 2.25);
    EXPECT_EQ(fits->GetLines(6), Carte(Valeur("RATIO", "2.25")));

    // Each pair is a card index and the slice that the shape of its text must give: 9 for a date
    // with a time, 11 for a time alone, 10 for a date alone.
    const std::pair<int, TSliceDateTime> tranches[] = {{7, 9}, {8, 11}, {9, 10}};
    for (const auto& [index, tranche] : tranches) {
        SCOPED_TRACE(index);
        TSliceDateTime slice = 0;
        const TDateTime valeur = b->ValuesDateTimeAny(index, slice);
        EXPECT_EQ(slice, tranche);
        EXPECT_NEAR(valeur, b->GetValuesDateTime(index, tranche), 1e-9);
    }

    // Core cards refuse typed values while auditing is on.
    EXPECT_EQ(Code([&] { b->SetValuesFloat(3, 2.0); }), 3217);
    EXPECT_EQ(Code([&] { b->SetValuesBoolean(0, false); }), 3218);
}

// A value that does not fit in its card, a quoted text's closing quote included, and a float
// that is no finite number are refused before anything is written; 68 characters of text fit.
TEST_F(Constructeur, ValeursQuiNeTiennentPasDansLaCarte)
{
    TLineItem texte = Item("OBJECT");
    texte.Value.Str = QString(68, 'a');
    // Ten columns of keyword and indicator, 68 of text and two quotes fill the 80 exactly.
    EXPECT_EQ(b->Compose(texte, cCastString), Carte("OBJECT  = '" + QString(68, 'a') + "'"));
    EXPECT_EQ(b->Parse(b->Compose(texte, cCastString), cCastString).Value.Str, QString(68, 'a'));
    const int index = b->Add(texte, cCastString);

    const QStringList avant = [&] {
        QStringList lignes;
        for (int i = 0; i < b->Count(); ++i)
            lignes << fits->GetLines(i);
        return lignes;
    }();
    const auto inchange = [&] {
        for (int i = 0; i < b->Count(); ++i)
            if (fits->GetLines(i) != avant.value(i))
                return false;
        return b->Count() == avant.size();
    };
    texte.Value.Str = QString(69, 'a');
    EXPECT_EQ(Code([&] { b->Add(texte, cCastString); }), 3103);
    // A quote inside the text is written twice, so 67 letters and one quote need 69 columns, one
    // too many. Unquoted text has 70 columns after the indicator, so 71 letters fail below.
    EXPECT_EQ(Code([&] { b->SetValuesStr(index, cCastString, QString(67, 'a') + "'"); }), 3103);
    EXPECT_EQ(Code([&] { b->SetValuesStr(index, cCastChars, QString(71, 'b')); }), 3103);
    EXPECT_TRUE(inchange());

    TLineItem echelle = Item("BSCALE");
    for (const double v : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        echelle.Value.Ext = v;
        EXPECT_EQ(Code([&] { b->Compose(echelle, cCastFloat); }), 3104);
    }
    // Not even with the core unguarded: the header would no longer open.
    fits->SetHduCoreAuditing(false);
    EXPECT_EQ(Code([&] { b->SetValuesFloat(3, std::nan("")); }), 3104);
    fits->SetHduCoreAuditing(true);
    EXPECT_TRUE(inchange());
    EXPECT_EQ(b->GetValuesFloat(3), 1.0);
}

TEST_F(Constructeur, Commentaires)
{
    Lie(cCoeur + QStringList{Valeur("OBJECT", "'M31'") + " / galaxy", Valeur("GAIN", "2") + " / e-/ADU"});
    b->SetNotes(4, "");
    EXPECT_EQ(fits->GetLines(4), Carte("OBJECT  = 'M31'"));
    b->SetNotes(5, " per count ");
    EXPECT_EQ(fits->GetLines(5), Carte(Valeur("GAIN", "2") + " / per count"));

    // A core card accepts a note while its value is guarded, and auditing must still be on
    // afterwards.
    b->SetNotes(0, "standard");
    EXPECT_EQ(fits->GetLines(0), Carte(Valeur("SIMPLE", "T") + " / standard"));
    EXPECT_EQ(b->GetNotes(0), "standard");
    EXPECT_TRUE(fits->HduCoreAuditing());
    // Card 6 is END, which takes no note; this refusal must leave auditing on too.
    EXPECT_EQ(Code([&] { b->SetNotes(6, "x"); }), 3215);
    EXPECT_TRUE(fits->HduCoreAuditing());
}

// Rounded to fifteen digits, the largest doubles would be written beyond the range a reader takes
// back; they are written with the digits they need, and every other number keeps its format.
TEST_F(Constructeur, LesPlusGrandsNombresSeRelisent)
{
    const double plusGrand = std::numeric_limits<double>::max();
    // The double just below the largest differs from it only in the seventeenth digit, 5 against
    // 7, so it shows whether enough digits are written.
    const double sousLeMax = std::nextafter(plusGrand, 0.0);
    const std::pair<double, QString> cas[] = {
        {plusGrand, "1.7976931348623157E308"},
        {-plusGrand, "-1.7976931348623157E308"},
        {sousLeMax, "1.7976931348623155E308"},
        {1e308, "1E308"},
        {1.5e307, "1.5E307"},
    };
    for (const auto& [valeur, texte] : cas) {
        SCOPED_TRACE(texte.toStdString());
        TLineItem item = Item("DATAMAX");
        item.Value.Ext = valeur;
        const QString carte = b->Compose(item, cCastFloat);
        // The text of the largest double has 22 characters, more than the 20 of the fixed value
        // field, so it gets no padding and runs past column 30.
        EXPECT_EQ(carte, Carte("DATAMAX = " + QString(20 - texte.size(), ' ') + texte));
        // Equality is exact here because a comparison with a tolerance would accept the
        // neighbouring double.
        EXPECT_EQ(b->Parse(carte, cCastFloat).Value.Ext, valeur);
    }
}
