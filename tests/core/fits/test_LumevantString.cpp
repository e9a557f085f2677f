/*
 * Checks the text layer of the FITS code: padding and quoting, cutting an 80-column card into an
 * item and composing it again, and conversions between text and logicals, integers, reals, dates
 * and coordinates. Most tests run a table of cases through one function, with the text as the
 * trace. Refusals go through Echec, which turns an exception into its code and message, so that
 * the exact wording can be compared with what Message builds. Conversions build on one another, so
 * a bad digit inside a date or an angle surfaces with the integer or real code.
 */
#include "fits/LumevantString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace Lumevant;

namespace {

// A card of 80 columns: Texte from column 1, then the characters of Colonnes at their columns.
QString Carte(const QString& Texte, std::initializer_list<std::pair<int, char>> Colonnes = {})
{
    // The negative width aligns left and cuts or pads to exactly 80, so columns 1 to 80 can be set
    // below; they count from 1, the string from 0.
    QString c = FitStr(Texte, -80);
    for (const auto& [colonne, car] : Colonnes) {
        c[colonne - 1] = QLatin1Char(car);
    }
    return c;
}

// The code and message of the EFitsException raised by Appel, or 0 and an empty text.
std::pair<int, QString> Echec(const std::function<void()>& Appel)
{
    try {
        // Only EFitsException is caught. An exception of an unrelated type passes through and
        // fails the test, so a wrong type is not mistaken for a refusal.
        Appel();
    } catch (const EFitsException& e) {
        return {e.Code(), e.message()};
    }
    return {0, QString()};
}

int CodeDEchec(const std::function<void()>& Appel)
{
    return Echec(Appel).first;
}

QString Message(const char* Classe, const QString& Texte, int Code)
{
    // The first arg call fills %1 and %2 together and the second fills the lowest marker left.
    // Texte must therefore hold no marker such as %1 of its own, or the code would land there.
    return QStringLiteral("Lumevant.%1\r%2\rCode %3").arg(QLatin1String(Classe), Texte).arg(Code);
}

} // namespace

// A positive width aligns right and a negative one left; AlignStr only pads, while FitStr also
// cuts. PosChar counts from 1 and returns 0 when nothing is found or the start lies outside the
// text. Trim removes control characters as well as blanks.
TEST(LumevantString, AlignementEtGuillemets)
{
    EXPECT_EQ(BlankStr(3), "   ");
    EXPECT_EQ(BlankStr(-2), "");
    EXPECT_EQ(AlignStr("ab", 5), "   ab");
    EXPECT_EQ(AlignStr("ab", -5), "ab   ");
    EXPECT_EQ(AlignStr("abcdef", 3), "abcdef");
    EXPECT_EQ(FitStr("abcdef", -3), "abc");
    EXPECT_EQ(FitStr("ab", 4), "  ab");
    EXPECT_EQ(PosChar('b', "abcb", 3), 4);
    EXPECT_EQ(PosChar('b', "abcb", 0), 0);
    EXPECT_EQ(PosChar('b', "abcb", 5), 0);
    EXPECT_EQ(PosChar('z', "abcb", 1), 0);
    EXPECT_EQ(Trim(QStringLiteral("\t a b \x01")), "a b");
    EXPECT_EQ(TrimLeft(QStringLiteral("  a ")), "a ");

    // The width applies to the text between the quotes: ab is padded to 8, and a longer text is
    // kept whole. Inner quotes are doubled.
    EXPECT_EQ(QuoteStr("ab", -8), "'ab      '");
    EXPECT_EQ(QuoteStr("It's", 0), "'It''s'");
    EXPECT_EQ(QuoteStr("abcdefghij", -8), "'abcdefghij'");
    EXPECT_EQ(UnquoteStr("  '  a''b  ' "), "a'b");
    EXPECT_EQ(UnquoteStr("'"), "'");
    EXPECT_EQ(UnquoteStr("''"), "");
    // Without enclosing quotes the text is only trimmed, and its doubled quote stays double.
    EXPECT_EQ(UnquoteStr(" a''b "), "a''b");
}

// With an equals sign in column 9 the value field runs from column 11 to 80. Leading blanks go;
// trailing ones stay for an unquoted value, as in "T ", but not after a closing quote. A slash
// separates the note only outside quotes.
TEST(LumevantString, DecoupageDesCartes)
{
    struct Cas {
        const char* nom;
        QString ligne;
        const char* motCle;
        bool valeurIndiquee;
        QString valeur;
        bool noteIndiquee;
        const char* note;
    };
    const QString quatreVingts = Carte("STR     = 'abc", {{79, '\''}, {80, '\''}});
    // The 12 sits in columns 12 and 13, which leaves 66 blanks up to column 79 before the slash.
    // That slash in column 80 opens an empty note after a plain value, but none after a quoted
    // one. HISTORY keeps columns 9 to 80, 72 characters, whereas COMMENT, blank in columns 9 and
    // 10, gives columns 11 to 31. An 81st column is ignored.
    const Cas cas[] = {
        {"logique", Carte("SIMPLE  =                    T / file conforms"), "SIMPLE", true, "T ", true,
         "file conforms"},
        {"chaine", Carte("OBJECT  = 'It''s'  / x"), "OBJECT", true, "'It''s'", true, "x"},
        {"commentaire", Carte("HISTORY written"), "HISTORY", false, "written" + BlankStr(65), false, ""},
        {"champ vide", Carte("KEYWORD ="), "KEYWORD", true, " ", false, ""},
        {"note seule", Carte("KEYWORD = / only a comment"), "KEYWORD", true, "", true, "only a comment"},
        {"barre en 80 sans guillemets", Carte("N       =  12", {{80, '/'}}), "N", true, "12" + BlankStr(66),
         true, ""},
        {"barre en 80 apres chaine", Carte("S       = 'ab'", {{80, '/'}}), "S", true, "'ab'", false, ""},
        {"paire de guillemets en 79-80", quatreVingts, "STR", true, quatreVingts.mid(10), false, ""},
        {"guillemet fermant en 80", Carte("STR     = 'abc", {{80, '\''}}), "STR", true,
         Carte("STR     = 'abc", {{80, '\''}}).mid(10), false, ""},
        {"commentaire avec barre en 32", Carte("COMMENT", {{12, 'x'}, {32, '/'}, {34, 'n'}}), "COMMENT",
         false, " x" + BlankStr(19), true, "n"},
        {"81 colonnes", Carte("A       = 1") + "Z", "A", true, "1" + BlankStr(69), false, ""},
        {"seul la colonne 80", Carte("B       =", {{80, '7'}}), "B", true, "7", false, ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const TLineItem item = LineToItemStr(c.ligne);
        EXPECT_EQ(item.Keyword, c.motCle);
        EXPECT_EQ(item.ValueIndicate, c.valeurIndiquee);
        EXPECT_EQ(item.Value.Str, c.valeur);
        EXPECT_EQ(item.NoteIndicate, c.noteIndiquee);
        EXPECT_EQ(item.Note, c.note);
        // Splitting fills only the text of the value; turning it into a logical or a number is
        // left to the StrTo functions.
        EXPECT_FALSE(item.Value.Bol);
        EXPECT_EQ(item.Value.Int, 0);
    }

    // One column short of a card is refused, although one column too many was accepted above.
    const QString courte = FitStr("SIMPLE  =                    T", -79);
    EXPECT_EQ(Echec([&] { LineToItemStr(courte); }),
              std::make_pair(2001, Message("EFitsStringException",
                                           "LineToItemStr - Invalid string length <" + courte + ">", 2001)));
}

TEST(LumevantString, CompositionDesCartes)
{
    // The keyword is trimmed and put in capitals. The value, 20 wide, fills columns 11 to 30, so
    // the number ends in column 30, as the fixed format of FITS wants.
    TLineItem item = MakeLineItem(" naxis1 ", true, AlignStr("100", 20), true, "length");
    const QString carte = ItemToLineStr(item);
    EXPECT_EQ(carte, FitStr("NAXIS1  =                  100 / length", -80));
    const TLineItem relu = LineToItemStr(carte);
    EXPECT_EQ(relu.Keyword, "NAXIS1");
    EXPECT_EQ(Trim(relu.Value.Str), "100");
    EXPECT_EQ(relu.Note, "length");

    // The keyword is cut to 8 characters, two blanks stand where the equals sign would be, and the
    // note is cut so that the card stays at 80.
    item = MakeLineItem("LONGKEYWORD", false, "text", true, QString(100, 'n'));
    const QString longue = ItemToLineStr(item);
    EXPECT_EQ(longue.size(), 80);
    EXPECT_TRUE(longue.startsWith("LONGKEYW  text / nnn"));
    EXPECT_EQ(ItemToLineStr(MakeLineItem("end", false, false, "")), FitStr("END", -80));
}

// Texts are trimmed before conversion, and the message quotes the trimmed text. Only the capitals
// T and F are logicals.
TEST(LumevantString, LogiquesBitPixEtEntiers)
{
    EXPECT_TRUE(StrToBoolean(" T "));
    EXPECT_FALSE(StrToBoolean("F"));
    EXPECT_EQ(BooleanToStr(true), "T");
    EXPECT_EQ(Echec([] { StrToBoolean(" t "); }),
              std::make_pair(2002, Message("EFitsStringException",
                                           "Error converting string <t> to Boolean value", 2002)));
    for (const char* t : {"TRUE", "", "FF"}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(CodeDEchec([&] { StrToBoolean(t); }), 2002);
    }

    EXPECT_EQ(StrToBitPix(" -64 "), bi64f);
    EXPECT_EQ(StrToBitPix("+16"), bi16c);
    EXPECT_EQ(StrToBitPix("$20"), bi32c);
    EXPECT_EQ(BitPixToStr(bi32f), "-32");
    EXPECT_EQ(BitPixToStr(biUnknown), "0");
    EXPECT_EQ(Echec([] { StrToBitPix("24"); }).second,
              Message("EFitsStringException", "Error converting string <24> to BitPix value", 2003));
    // 4294967304 is 2^32 + 8: cut to 32 bits it would pass for a valid 8.
    for (const char* t : {"8.0", "x", "4294967304", ""}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(CodeDEchec([&] { StrToBitPix(t); }), 2003);
    }

    struct Cas {
        const char* texte;
        std::int64_t valeur;
    };
    // Hexadecimal is accepted after $ or 0x, also behind a sign. Both ends of the 64-bit range are
    // read, and 9223372036854775808, one past the upper end, is refused below.
    const Cas entiers[] = {{" 42 ", 42},
                           {"-7", -7},
                           {"+0", 0},
                           {"$ff", 255},
                           {"0x10", 16},
                           {"-$1", -1},
                           {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
                           {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()}};
    for (const auto& c : entiers) {
        SCOPED_TRACE(c.texte);
        EXPECT_EQ(StrToInteger(c.texte), c.valeur);
    }
    for (const char* t : {"", "9223372036854775808", "1 000", "12a", "1.0", "-", "$", "0x"}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(CodeDEchec([&] { StrToInteger(t); }), 2004);
    }
    EXPECT_EQ(IntegerToStr(-12), "-12");
    // The last argument is the least number of digits, the sign not counted; the flag asks for a
    // plus sign, which zero gets too.
    EXPECT_EQ(IntegerToStrPrec(-5, false, 2), "-05");
    EXPECT_EQ(IntegerToStrPrec(5, true, 3), "+005");
    EXPECT_EQ(IntegerToStrFmt(0, true, "%d"), "+0");
    EXPECT_EQ(IntegerToStrFmt(30, false, "%8d"), "30");
}

TEST(LumevantString, LectureDesReels)
{
    struct Cas {
        const char* texte;
        double valeur;
    };
    // A comma is taken as the decimal point. A value too small for a double becomes 0, whereas one
    // too large, 1e400, is refused.
    const Cas cas[] = {{"1,5", 1.5},         {" -2.5E3 ", -2500.0}, {"+.5", 0.5}, {"5.", 5.0},
                       {"1.5e-10", 1.5e-10}, {"1e-400", 0.0},       {"007", 7.0}, {"0.1", 0.1}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        EXPECT_EQ(StrToFloat(c.texte), c.valeur);
    }
    for (const char* t :
         {"1.0D3", "1,5,0", "1,234.5", "", "1 5", ".", "e5", "1e", "1e400", "inf", "nan", "0x10", "--1"}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(CodeDEchec([&] { StrToFloat(t); }), 2005);
    }
    // Only the first comma is replaced, so the message shows 1.5,0; for the same reason a comma
    // cannot group thousands.
    EXPECT_EQ(Echec([] { StrToFloat(" 1,5,0 "); }).second,
              Message("EFitsStringException", "Error converting string <1.5,0> to Float value", 2005));
}

TEST(LumevantString, EcritureDesReels)
{
    // The exponent gets a capital E, at least three digits and no plus sign, whatever the C
    // library prints. Padding asked for by the format is removed, and NaN takes no sign.
    EXPECT_EQ(FloatToStrFmt(1.5e-10, false, "%g"), "1.5E-010");
    EXPECT_EQ(FloatToStrFmt(1e20, true, "%g"), "+1E020");
    EXPECT_EQ(FloatToStrFmt(-3.25, true, "%g"), "-3.25");
    EXPECT_EQ(FloatToStrFmt(std::nan(""), true, "%g"), "NAN");
    EXPECT_EQ(FloatToStrFmt(1.0, false, "%.12f"), "1.000000000000");
    EXPECT_EQ(FloatToStrFmt(2.0, false, "%20g"), "2");

    struct Cas {
        double valeur;
        bool signe;
        int entiers, decimales;
        const char* texte;
    };
    // The digit count before the point is a minimum: 5.25 is filled up to 005, while 123.456 keeps
    // its three digits with 1 asked. Rounding may carry, 59.999 to 60.00, and a negative value
    // that rounds to zero keeps its minus.
    const Cas cas[] = {{5.25, false, 3, 4, "005.2500"}, {-0.5, true, 2, 4, "-00.5000"},
                       {59.999, false, 2, 2, "60.00"},  {12.7, false, 2, 0, "13"},
                       {0.0, true, 1, 1, "+0.0"},       {-0.001, false, 2, 2, "-00.00"},
                       {123.456, false, 1, 1, "123.5"}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        EXPECT_EQ(FloatToStrFixed(c.valeur, c.signe, c.entiers, c.decimales), c.texte);
    }
}

TEST(LumevantString, DecoupageEnParties)
{
    QStringList parts;
    // Leading delimiters are skipped and a run of them counts as one. The list gets one entry more
    // than the last argument, 4 for 3 and 2 for 1, with unused entries empty; the return value
    // tells how many were found. A new call replaces the old contents.
    EXPECT_EQ(StrToParts("::12::30 45:", " :", parts, 3), 3);
    EXPECT_EQ(parts, QStringList({"12", "30", "45", ""}));
    EXPECT_EQ(StrToParts("", ":", parts, 1), 0);
    EXPECT_EQ(parts, QStringList({"", ""}));
    EXPECT_EQ(
        Echec([&] { StrToParts("1:2:3:4", ":", parts, 2); }),
        std::make_pair(2006,
                       Message("EFitsStringException",
                               "Parse string to parts in error\rExceeded number of various values\r<1:2:3:4>",
                               2006)));
}

TEST(LumevantString, DatesEtHeures)
{
    EXPECT_EQ(StrToSliceDateTime("2020-01-02"), cCastDate);
    EXPECT_EQ(StrToSliceDateTime("12:00:00"), cCastTime);
    EXPECT_EQ(StrToSliceDateTime("2020-01-02T12:00"), cCastDateTime);

    struct Cas {
        const char* texte;
        TSliceDateTime tranche;
        TFmtShortDate court;
        const char* lu;
    };
    // A four-digit year fixes the order by itself; otherwise the short format decides, so 05/06/07
    // is 2005-06-07 or 2007-06-05. 31/12/99 is read day first even under yymmdd, as 99 cannot be a
    // day. Fractions round to milliseconds, .1235 to .124, and may carry into the next day. 75
    // seconds become 1 minute 15.
    const Cas cas[] = {
        {"2020-01-02", cCastDate, yymmdd, "2020-01-02T00:00:00.000"},
        {"02/01/2020", cCastDate, yymmdd, "2020-01-02T00:00:00.000"},
        {"2/1/2020", cCastDate, yymmdd, "2020-01-02T00:00:00.000"},
        {"99-12-31", cCastDate, yymmdd, "1999-12-31T00:00:00.000"},
        {"05/06/07", cCastDate, yymmdd, "2005-06-07T00:00:00.000"},
        {"05/06/07", cCastDate, ddmmyy, "2007-06-05T00:00:00.000"},
        {"31/12/99", cCastDate, yymmdd, "1999-12-31T00:00:00.000"},
        {"2020-01-02T03:04:05", cCastDateTime, yymmdd, "2020-01-02T03:04:05.000"},
        {"2020-01-02 03:04:05,678", cCastDateTime, yymmdd, "2020-01-02T03:04:05.678"},
        {"2020-01-02T03:04:05.1235", cCastDateTime, yymmdd, "2020-01-02T03:04:05.124"},
        {"2020-01-02T23:59:59.9995", cCastDateTime, yymmdd, "2020-01-03T00:00:00.000"},
        {"12:30:45.5", cCastTime, yymmdd, "1899-12-30T12:30:45.500"},
        {"12:30:45.05", cCastTime, yymmdd, "1899-12-30T12:30:45.050"},
        {"12:30:75", cCastTime, yymmdd, "1899-12-30T12:31:15.000"},
        // Before 1899-12-30 the carried seconds move forwards too.
        {"1850-06-01T23:59:59.9996", cCastDateTime, yymmdd, "1850-06-02T00:00:00.000"},
        {"1899-12-29T23:59:60", cCastDateTime, yymmdd, "1899-12-30T00:00:00.000"},
        {"1899-12-28T12:00:75", cCastDateTime, yymmdd, "1899-12-28T12:01:15.000"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        EXPECT_EQ(DateTimeToStr(StrToDateTime(c.texte, c.tranche, c.court), cCastDateTime), c.lu);
    }
    // A time alone is a fraction of a day, and day 0 is 1899-12-30, which is why the times above
    // show that date.
    EXPECT_LT(StrToDateTime("12:00:00", cCastTime, yymmdd), 1.0);

    EXPECT_EQ(
        Echec([] { StrToDateTime("2020-01-02", cCastDateTime, yymmdd); }).second,
        Message("EFitsStringException", "Error converting string <2020-01-02> to DateTime value", 2007));
    // Too few or too many parts for the requested slice give 2007, unless the splitting itself
    // overflows with 2006.
    EXPECT_EQ(CodeDEchec([] { StrToDateTime("12:30", cCastTime, yymmdd); }), 2007);
    EXPECT_EQ(CodeDEchec([] { StrToDateTime("2020-01-02T03", cCastDate, yymmdd); }), 2007);
    EXPECT_EQ(CodeDEchec([] { StrToDateTime("1-2-3-4-5-6-7-8", cCastDateTime, yymmdd); }), 2006);
    EXPECT_EQ(CodeDEchec([] { StrToDateTime("2020-0a-02", cCastDate, yymmdd); }), 2004);
    EXPECT_EQ(CodeDEchec([] { StrToDateTime("12:30:45.5x", cCastTime, yymmdd); }), 2005);
    EXPECT_EQ(CodeDEchec([] { StrToDateTime("12:30:45.123x", cCastTime, yymmdd); }), 2004);
    // A well-formed text with an impossible month or hour raises EConversionError instead, so the
    // type is checked here and not a code.
    EXPECT_THROW(StrToDateTime("2020-13-01", cCastDate, yymmdd), EConversionError);
    EXPECT_THROW(StrToDateTime("24:00:00", cCastTime, yymmdd), EConversionError);

    const TDateTime t = EncodeDate(2020, 1, 2) + EncodeTime(3, 4, 5, 678);
    EXPECT_EQ(DateTimeToStr(t, cCastDateTime), "2020-01-02T03:04:05.678");
    EXPECT_EQ(DateTimeToStr(t, cCastDate), "2020-01-02");
    EXPECT_EQ(DateTimeToStr(t, cCastTime), "03:04:05.678");
    EXPECT_EQ(DateTimeToStr(0, cCastDateTime), "1899-12-30T00:00:00.000");
}

TEST(LumevantString, Sexagesimal)
{
    // A single number is decimal; several numbers with separators, the backslash included, are
    // sexagesimal.
    EXPECT_EQ(CoordNotateOf(" 12.5 "), cmDecimal);
    EXPECT_EQ(CoordNotateOf("12 30 00"), cmSexagesimal);
    EXPECT_EQ(CoordNotateOf("12\\30\\00"), cmSexagesimal);

    // The sign has its own field because 0 degrees cannot carry it.
    const TSexagesimal s = StrToSexagesimal(" -00:30:15.5 ");
    EXPECT_TRUE(s.Negative);
    EXPECT_EQ(s.Deg, 0);
    EXPECT_EQ(s.Min, 30);
    EXPECT_EQ(s.Sec, 15.5);
    // 60 minutes and 60 seconds are still accepted: 10 + 60/60 + 60/3600 = 11 + 1/60. Anything
    // above, 61 minutes or 60.5 seconds, is refused below.
    EXPECT_DOUBLE_EQ(SexagesimalToFloat(StrToSexagesimal("10/60/60")), 11.0 + 1.0 / 60);

    EXPECT_EQ(Echec([] { StrToSexagesimal("10:61:00"); }).second,
              Message("EFitsStringException",
                      "Error converting string <10:61:00> to II Equatorial coordinate system value", 2008));
    EXPECT_EQ(CodeDEchec([] { StrToSexagesimal("10:30"); }), 2008);
    EXPECT_EQ(CodeDEchec([] { StrToSexagesimal("10:30:60.5"); }), 2008);
    EXPECT_EQ(CodeDEchec([] { StrToSexagesimal("10:30:00:00"); }), 2006);
    EXPECT_EQ(CodeDEchec([] { StrToSexagesimal("10:3a:00"); }), 2004);

    // One second of arc is 1/3600 degree, so this is -12:30:01. The seconds come out of divisions,
    // hence the tolerance.
    const TSexagesimal f = FloatToSexagesimal(-12.5 - 1.0 / 3600);
    EXPECT_TRUE(f.Negative);
    EXPECT_EQ(f.Deg, 12);
    EXPECT_EQ(f.Min, 30);
    EXPECT_NEAR(f.Sec, 1.0, 1e-9);
    EXPECT_EQ(SexagesimalToStr(FloatToSexagesimal(12.5), false, 2, 2), "12:30:00.00");
    EXPECT_EQ(SexagesimalToStr(FloatToSexagesimal(-0.5), true, 2, 0), "-00:30:00");
    EXPECT_EQ(SexagesimalToStr(FloatToSexagesimal(5.0), true, 3, 1), "+005:00:00.0");
}

TEST(LumevantString, AscensionDroiteEtDeclinaison)
{
    struct Lecture {
        const char* texte;
        TCoordMeasur mesure;
        double degres;
    };
    // 24 h is the full circle.
    const Lecture ra[] = {{"12:30:00", cmHour, 187.5},    {"12.5", cmHour, 187.5},
                          {"187.5", cmHour, 187.5},       {"12.5", cmDegree, 12.5},
                          {"12 30 00", cmDegree, 12.5},   {"360", cmDegree, 360.0},
                          {"24:00:00.00", cmHour, 360.0}, {"24.00000", cmHour, 360.0}};
    for (const auto& c : ra) {
        SCOPED_TRACE(c.texte);
        EXPECT_EQ(StrToRa(c.texte, c.mesure), c.degres);
    }
    EXPECT_EQ(StrToDe("-00:30:00"), -0.5);
    EXPECT_EQ(StrToDe("+45.25"), 45.25);

    EXPECT_EQ(Echec([] { StrToRa("400", cmDegree); }).second,
              Message("EFitsStringException", "Incorrect value <400> as Right Ascension", 2009));
    EXPECT_EQ(CodeDEchec([] { StrToRa("-1", cmHour); }), 2009);
    EXPECT_EQ(Echec([] { StrToDe("-91"); }).second,
              Message("EFitsStringException", "Incorrect value <-91> as Declination", 2010));
    EXPECT_EQ(CodeDEchec([] { StrToDe("1.0D3"); }), 2005);
    EXPECT_EQ(CodeDEchec([] { RaToStr(360.5, 4, cmDecimal, cmDegree); }), 2009);
    EXPECT_EQ(CodeDEchec([] { DeToStr(90.5, 4, cmDecimal); }), 2010);
    // A NaN is no coordinate: it must not reach a card as one.
    EXPECT_EQ(CodeDEchec([] { CheckRa(std::nan("")); }), 2009);
    EXPECT_EQ(CodeDEchec([] { CheckDe(std::nan("")); }), 2010);

    struct Ecriture {
        double valeur;
        TCoordNotate notation;
        TCoordMeasur mesure;
        const char* texte;
    };
    // Seconds and minutes that round up carry; 24 h is 0 h.
    const Ecriture ecr[] = {{187.5, cmDecimal, cmHour, "12.50000"},
                            {187.5, cmDecimal, cmDegree, "187.5000"},
                            {187.5, cmSexagesimal, cmHour, "12:30:00.00"},
                            {187.5, cmSexagesimal, cmDegree, "187:30:00.0"},
                            {360.0, cmDecimal, cmDegree, "360.0000"},
                            {0.0, cmSexagesimal, cmHour, "00:00:00.00"},
                            {187.4999999, cmSexagesimal, cmHour, "12:30:00.00"},
                            {359.99999, cmSexagesimal, cmHour, "00:00:00.00"},
                            {359.9999999, cmDecimal, cmHour, "00.00000"},
                            {360.0, cmSexagesimal, cmHour, "00:00:00.00"},
                            {359.99999999, cmSexagesimal, cmDegree, "360:00:00.0"}};
    for (const auto& c : ecr) {
        SCOPED_TRACE(c.texte);
        EXPECT_EQ(RaToStr(c.valeur, 4, c.notation, c.mesure), c.texte);
    }
    // Precision 0 leaves out the extra digit for hours as well, and the exact tie 12.5 gives 12,
    // not 13.
    EXPECT_EQ(RaToStr(187.5, 0, cmDecimal, cmHour), "12");
    // Declinations carry a sign even when positive and at least two digits of degrees. Rounding
    // works on the magnitude: -89.99999999 carries through seconds and minutes to -90:00:00.0.
    EXPECT_EQ(DeToStr(12.25, 4, cmDecimal), "+12.2500");
    EXPECT_EQ(DeToStr(12.25, 4, cmSexagesimal), "+12:15:00.0");
    EXPECT_EQ(DeToStr(-0.5, 4, cmDecimal), "-00.5000");
    EXPECT_EQ(DeToStr(-0.5, 4, cmSexagesimal), "-00:30:00.0");
    EXPECT_EQ(DeToStr(-89.99999999, 4, cmSexagesimal), "-90:00:00.0");
    EXPECT_EQ(DeToStr(12.99999999, 4, cmSexagesimal), "+13:00:00.0");
}
