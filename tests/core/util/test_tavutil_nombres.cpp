/*
 * Checks how numbers, angles, durations and dates go from text to value and back. The plain number
 * readers answer bad text with NaN or false, while the expression, angle and duration readers
 * throw. Results depend on three globals: the user locale, precisionGlobale and angleEnDegre. The
 * fixture saves them, starts in a point locale and restores them, so a test may go over to the
 * comma midway. Tables of cases drive the tests, and the last one feeds random texts to several
 * readers.
 */
#include "util/maths_vecteur.h"
#include "util/nan.h"
#include "util/tavutil_nombres.h"
#include "util/uniteker.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <utility>

// Texts in failure messages as the user would read them.
static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

const double Inf = std::numeric_limits<double>::infinity();

// Every test starts in a point locale and leaves the locale, the precision and the angle mode
// as it found them.
class Nombres : public ::testing::Test {
protected:
    // Only the locale is forced to a known value. The precision and the angle mode are saved but
    // not set, so a test that depends on one sets it itself.
    void SetUp() override
    {
        ancienne_ = localeUtilisateur();
        anciennePrecision_ = precisionGlobale;
        ancienAngle_ = angleEnDegre;
        setLocaleUtilisateur(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override
    {
        setLocaleUtilisateur(ancienne_);
        precisionGlobale = anciennePrecision_;
        angleEnDegre = ancienAngle_;
    }
    static void Virgule() { setLocaleUtilisateur(QLocale(QLocale::French, QLocale::France)); }

private:
    QLocale ancienne_;
    int anciennePrecision_ = 4;
    bool ancienAngle_ = false;
};

// Turns an error into its text so that a table can compare messages. A call that throws nothing
// gives "(no error)", which no row expects; an exception outside EErreur passes through and fails
// the test.
QString Message(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EErreur& e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}

} // namespace

TEST_F(Nombres, TexteVersReelAccepteLesDeuxSeparateurs)
{
    struct Cas {
        const char* texte;
        double point, virgule;
    };
    // Both columns agree in each row: point and comma are read alike in either locale. Two
    // separators spoil the text, even in 1,000.5, as no thousands are grouped. Too small a number
    // becomes 0, too large a one NaN.
    const Cas cas[] = {
        {"1.5", 1.5, 1.5},   {"1,5", 1.5, 1.5},     {"1.5.2", NaN, NaN}, {" -2.5E3 ", -2500, -2500},
        {".5", 0.5, 0.5},    {"1e-400", 0, 0},      {"1E400", NaN, NaN}, {"", NaN, NaN},
        {"12abc", NaN, NaN}, {"1,000.5", NaN, NaN}, {"+7", 7, 7},        {"E3", NaN, NaN},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        // The previous turn ended in the comma locale, so the point is set again each time.
        setLocaleUtilisateur(QLocale(QLocale::English, QLocale::UnitedStates));
        const double p = TexteVersReel(QString::fromUtf8(c.texte));
        Virgule();
        const double v = TexteVersReel(QString::fromUtf8(c.texte));
        if (std::isnan(c.point))
            EXPECT_TRUE(std::isnan(p)) << p;
        else
            EXPECT_DOUBLE_EQ(p, c.point);
        if (std::isnan(c.virgule))
            EXPECT_TRUE(std::isnan(v)) << v;
        else
            EXPECT_DOUBLE_EQ(v, c.virgule);
    }
    // Numbers past the short copy a number is read through: each digit still counts.
    const std::pair<std::string, double> longs[] = {
        {std::string(63, '0') + "7", 7},
        {std::string(64, '0') + "7", 7},
        {"0." + std::string(70, '0') + "5e71", 5},
        {"1" + std::string(80, '0') + "e-80", 1},
        {"-0.1000000000000000055511151231257827021181583404541015625000000000001", -0.1},
        {"1" + std::string(400, '0'), NaN},
        {"0." + std::string(400, '0') + "1", 0},
    };
    setLocaleUtilisateur(QLocale(QLocale::English, QLocale::UnitedStates));
    // In the row with 5e71 the 5 is the 71st decimal, 5·10⁻⁷¹, and the exponent brings it back to
    // 5; a text cut short would lose both. EXPECT_EQ asks for the exact value, without the small
    // tolerance of EXPECT_DOUBLE_EQ.
    for (const auto& [texte, valeur] : longs) {
        SCOPED_TRACE(texte);
        const double x = TexteVersReel(QString::fromStdString(texte));
        if (std::isnan(valeur))
            EXPECT_TRUE(std::isnan(x)) << x;
        else
            EXPECT_EQ(x, valeur);
    }
}

TEST_F(Nombres, TexteNombreVersReelLitUnPrefixeSI)
{
    struct Cas {
        const char* texte;
        bool lu;
        double valeur;
    };
    // Only the point separates decimals here, so 1,5 fails. A space may stand before the prefix,
    // and the micro sign and the Greek mu both mean 1E-6. A lone E3 is read as 1E3, although
    // TexteVersReel gives NaN for it.
    const Cas cas[] = {{"3k", true, 3000}, {".5", true, 0.5},    {"E3", true, 1000}, {"2 µ", true, 2e-6},
                       {"2μ", true, 2e-6}, {"-4m", true, -4e-3}, {"5c", true, 0.05}, {"k", false, NaN},
                       {"", false, NaN},   {"1,5", false, NaN},  {"2x", false, NaN}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        // 99 is the value of no row, so a failed reading that left x untouched would show up.
        double x = 99;
        EXPECT_EQ(TexteNombreVersReel(QString::fromUtf8(c.texte), x), c.lu);
        if (c.lu)
            EXPECT_DOUBLE_EQ(x, c.valeur);
        else
            EXPECT_TRUE(std::isnan(x));
    }
}

TEST_F(Nombres, PrefixesSI)
{
    struct Cas {
        const char *texte, *tous, *apresChiffre;
    };
    // Only the last character is converted. In km the first routine turns m into E-3 and gives
    // kE-3; the second wants a digit before the prefix and leaves km whole. A final space blocks
    // both.
    const Cas cas[] = {{"3k", "3E+3", "3E+3"}, {"2µ", "2E-6", "2E-6"}, {"1E", "1E+18", "1E+18"},
                       {"5h", "5E+2", "5E+2"}, {"km", "kE-3", "km"},   {"m", "E-3", "m"},
                       {"3x", "3x", "3x"},     {"3 ", "3 ", "3 "},     {"", "", ""}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        QString a = QString::fromUtf8(c.texte), b = a;
        PrefixeSIVersExposant(a);
        PrefixeSIApresChiffre(b);
        EXPECT_EQ(a, QString::fromUtf8(c.tous));
        EXPECT_EQ(b, QString::fromUtf8(c.apresChiffre));
    }
}

TEST_F(Nombres, GetFloatExpressionCalcule)
{
    struct Cas {
        const char* texte;
        double valeur;
    };
    // A power binds tighter than the sign, so -2^2 is -(2^2) = -4, and powers go from left to
    // right: 2^3^2 is 8^2 = 64, not 2^9 = 512. Superscripts are powers too: 2³+4² is 8 + 16 = 24.
    // A final E is a prefix, so 2E is 2e18. The last parenthesis may stay open, as in (1+2.
    const Cas cas[] = {
        {"2·3", 6},         {"-2^2", -4}, {"2^-1", 0.5},     {"10⁻³", 0.001}, {"2³+4²", 24},
        {"10¹²", 1e12},     {"3k", 3000}, {"5c", 0.05},      {"2E", 2e18},    {"pi/2", M_PI / 2},
        {"π/2", M_PI / 2},  {"PI", M_PI}, {"(1+2", 3},       {"2^3^2", 64},   {"1,5*2", 3},
        {" 1 + 2 * 3 ", 7}, {"8/4/2", 1}, {"-(2+3)*2", -10}, {"2*-3", -6},    {"1.5e3", 1500},
        {"((((7))))", 7},   {"+4", 4},    {"3d", 0.3},       {"1-2-3", -4},
        {"3µ*2", 6e-6},     {"3μ*2", 6e-6},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        EXPECT_DOUBLE_EQ(GetFloatExpression(QString::fromUtf8(c.texte)), c.valeur);
    }
    EXPECT_TRUE(std::isnan(GetFloatExpression("1/0")));
    EXPECT_TRUE(std::isnan(GetFloatExpression("(-8)^0.5")));
}

TEST_F(Nombres, GetFloatExpressionSignaleSesErreurs)
{
    struct Cas {
        const char *texte, *message;
    };
    // The place of the trouble decides the message. Where a value is due and none starts, as in 2*
    // or *2, the reader asks for an opening parenthesis; inside an open one, as in (1x, for the
    // closing one. 2E- and 2e are refused although 2E is valid: a sign needs digits, and small e
    // is no prefix.
    const Cas cas[] = {
        {"", "Empty expression"},
        {" \t", "Empty expression"},
        {"2*p", "Pi?"},
        {"pix", "Misspelled number"},
        {"1+2)", "Misspelled number"},
        {"2e", "Misspelled number"},
        {"2E-", "Misspelled number"},
        {"1.2.3", "Misspelled number"},
        // Well written, but beyond what a number can hold.
        {"1e400", "Number out of range"},
        {"2*-1.5E309", "Number out of range"},
        {"-1E+400", "Number out of range"},
        {"3pi", "Misspelled number"},
        {"2*", "( is missing"},
        {"*2", "( is missing"},
        {"(1x", ") is missing"},
        {"2*(", ") is missing"},
        {"(1+(", ") is missing"},
        {"ppppppppppppppppppppppppppppppppp", "Identifier too long"},
        {"1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+1))))))))))", "Expression too complicated"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        EXPECT_EQ(Message([&] { GetFloatExpression(QString::fromUtf8(c.texte)); }),
                  QString::fromUtf8(c.message));
    }
    // Ten values waiting at once are still read; any depth around a single value is too.
    EXPECT_DOUBLE_EQ(GetFloatExpression("1+(1+(1+(1+(1+(1+(1+(1+(1+1))))))))"), 10);
    EXPECT_DOUBLE_EQ(GetFloatExpression(QString(150, u'(') + "2" + QString(150, u')')), 2);
    // Depth has its limit too: 5000 levels must end in the reader's own error, not in an exhausted
    // stack.
    EXPECT_THROW(GetFloatExpression(QString(5000, u'(') + "1"), EGetFloatError);
}

TEST_F(Nombres, GetFloatExpressionAvecLaVirgule)
{
    Virgule();
    EXPECT_DOUBLE_EQ(GetFloatExpression("1,5*2"), 3);
    EXPECT_DOUBLE_EQ(GetFloatExpression("1.5*2"), 3);
    EXPECT_DOUBLE_EQ(GetFloatExpression(".5"), 0.5);
    EXPECT_DOUBLE_EQ(GetFloatExpression("2,5k"), 2500);
}

TEST_F(Nombres, AnglesEnDegresMinutesSecondes)
{
    struct Cas {
        const char* texte;
        double valeur;
    };
    const double a = 12 + 30 / 60.0 + 15 / 3600.0;
    // A part without a mark takes the unit below the one before it: 30 in 12°30 is minutes, 15 in
    // 30'15 seconds. The last part may have decimals. The sign covers the whole angle and is kept
    // apart from the degrees: in -0°30' the number -0 alone would lose it and give +0.5.
    const Cas cas[] = {
        {"12°30'15\"", a},
        {"12°30'15''", a},
        {"12 30 15", a},
        {" 12° 30' 15.7\" ", a + 0.7 / 3600},
        {"12°30'15,7''", a + 0.7 / 3600},
        {"15.7\"", 15.7 / 3600},
        {"12°30.5", 12 + 30.5 / 60},
        {"12.5°", 12.5},
        {"-12.75°", -12.75},
        {"-12°30'", -12.5},
        {"-0°30'", -0.5},
        {"12°30", 12.5},
        {"30'15", 30 / 60.0 + 15 / 3600.0},
        {"12°", 12},
        {"12.5", 12.5},
        {"-12 30 15", -a},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        EXPECT_NEAR(DMSTexteVersDegre(QString::fromUtf8(c.texte)), c.valeur, 1e-12);
    }
    // Decimals are refused in a part that another one follows, as in 12.5°30', and a letter spoils
    // any part.
    for (const char* faux : {"12.5°30'", "12°30.5'15\"", "12°3x'", "a°b'", "12°30'15.x\""}) {
        SCOPED_TRACE(faux);
        EXPECT_THROW(DMSTexteVersDegre(QString::fromUtf8(faux)), EConversionError);
    }
    EXPECT_NEAR(DMSVersDegre("-12", "30", "15"), -a, 1e-12);
    EXPECT_NEAR(DMSVersDegre("12", "30", "15,5"), a + 0.5 / 3600, 1e-12);
    EXPECT_THROW(DMSVersDegre("12", "x", "0"), EConversionError);
}

TEST_F(Nombres, DureesLongues)
{
    // Days, hours, minutes and seconds: 2 · 86400 + 3 · 3600 + 4 · 60 + 5 = 183845.
    EXPECT_DOUBLE_EQ(DureeVersSecondes("2j3:04:05"), 183845);
    EXPECT_DOUBLE_EQ(DureeVersSecondes("4:05"), 245);
    EXPECT_DOUBLE_EQ(DureeVersSecondes("1:00:00"), 3600);
    EXPECT_DOUBLE_EQ(DureeVersSecondes("2j"), 172800);
    EXPECT_DOUBLE_EQ(DureeVersSecondes("90.5"), 90.5);
    // An unreadable day count is taken as 0, whereas the unreadable 2x below is an error.
    EXPECT_DOUBLE_EQ(DureeVersSecondes("xj90"), 90);
    EXPECT_EQ(Message([] { DureeVersSecondes("1:2x"); }),
              QStringLiteral("'2x' is not a valid integer value"));
    EXPECT_THROW(DureeVersSecondes("1:2:3:4"), EConversionError);
    EXPECT_THROW(DureeVersSecondes("abc"), EConversionError);
    EXPECT_THROW(DureeVersSecondes(""), EConversionError);

    // A sign applies to the whole duration; days are marked "d" or "j".
    const std::pair<const char*, double> signes[] = {
        {"-1:30", -90},         {"-00:01:30", -90},      {"-01:01:40", -3700}, {"-2d 03:00", -183600},
        {"-2j 03:00", -183600}, {"+1d 00:00:01", 86401}, {" - 4:05 ", -245},   {"-90.5", -90.5},
        {"1d 02:05", 93900},    {"3d", 259200},
    };
    // After a day count two parts mean hours and minutes: 1d 02:05 is 86400 + 7500 = 93900.
    // Without days they are minutes and seconds, so -1:30 is -90. The minus covers the days as
    // well: -2d 03:00 is -(172800 + 10800) = -183600.
    for (const auto& [texte, secondes] : signes) {
        SCOPED_TRACE(texte);
        EXPECT_DOUBLE_EQ(DureeVersSecondes(QString::fromUtf8(texte)), secondes);
    }

    // With a comma as decimal separator a point is read as one too, as in the number fields:
    // a duration groups no thousands.
    Virgule();
    const std::pair<const char*, double> virgule[] = {
        {"90.5", 90.5}, {"90,5", 90.5}, {"-0.25", -0.25}, {"1.5e3", 1500}, {"2j 00:01", 172860},
    };
    for (const auto& [texte, secondes] : virgule) {
        SCOPED_TRACE(texte);
        EXPECT_DOUBLE_EQ(DureeVersSecondes(QString::fromUtf8(texte)), secondes);
        EXPECT_DOUBLE_EQ(TexteVersValeur(QString::fromUtf8(texte), fLongueDuree), secondes);
    }
    for (const char* faux : {"1.5.2", "1,5.2", "1.5,2", "90.5x"}) {
        SCOPED_TRACE(faux);
        EXPECT_THROW(DureeVersSecondes(QString::fromUtf8(faux)), EConversionError);
    }
}

// Every duration a cell shows reads back to the value it shows: to the second below one day, to
// the minute beyond, whatever its sign.
TEST_F(Nombres, LesDureesAfficheesSeRelisent)
{
    // Below a day the value is rounded to the second, 3599.6 to 3600. From a day on the seconds
    // are cut, not rounded: 1000000007 is 16666666 minutes and 47 s, which leaves 999999960. The
    // cut goes towards zero, so -183845 gives -183840.
    const std::pair<double, double> cas[] = {
        {0, 0},
        {59.4, 59},
        {-90, -90},
        {-3700, -3700},
        {3599.6, 3600},
        {-86399, -86399},
        {86400, 86400},
        {-86400, -86400},
        {93725, 93720},
        {-183600, -183600},
        {-183845, -183840},
        {1e9 + 7, 999999960},
        {-0.4, 0},
        {-1e14 - 0.3, -99999999999960},
    };
    for (const auto& [x, montre] : cas) {
        const QString texte = FormatNombreU(x, fLongueDuree, 4);
        SCOPED_TRACE(texte.toStdString());
        const double relu = TexteVersValeur(texte, fLongueDuree);
        EXPECT_DOUBLE_EQ(relu, montre);
        // Showing the value read gives the same text, so repeated reading and showing drifts no
        // further.
        EXPECT_EQ(FormatNombreU(relu, fLongueDuree, 4), texte);
    }
    // The time axes say the same.
    const std::pair<double, const char*> axes[] = {
        {-3700, "-1h1"}, {-90000, "-1d1h"}, {-30, "0"}, {-120, "-2"}};
    for (const auto& [x, texte] : axes)
        EXPECT_EQ(FormatDureeAxe(x), QString::fromUtf8(texte));
}

TEST_F(Nombres, TexteVersValeurSelonLeFormat)
{
    const double a = 12 + 30 / 60.0 + 15 / 3600.0;
    // For fDefaut colons separate sixtieths, giving about 12.504; for fTime below, 12:30 is a
    // fraction of a day.
    EXPECT_NEAR(TexteVersValeur("12:30:15", fDefaut), a, 1e-12);
    EXPECT_NEAR(TexteVersValeur("12:30:15.9", fDefaut), a + 0.9 / 3600, 1e-12);
    EXPECT_NEAR(TexteVersValeur("12°30'15''", fDegreMinute), a, 1e-12);
    EXPECT_DOUBLE_EQ(TexteVersValeur("2k", fDefaut), 2000);
    EXPECT_DOUBLE_EQ(TexteVersValeur("2j3:04:05", fLongueDuree), 183845);
    EXPECT_NEAR(TexteVersValeur("12:30", fTime), 12.5 / 24, 1e-12);
    EXPECT_NEAR(TexteVersValeur("1:30 PM", fTime), 13.5 / 24, 1e-12);
    // Dates count whole days from 30/12/1899, which is day 0 further down. The locale decides
    // whether month or day comes first; a date that starts with the year is read too, and a year
    // of 24 means 2024.
    EXPECT_NEAR(TexteVersValeur("12/25/2024", fDate), 45651, 0);
    EXPECT_NEAR(TexteVersValeur("12/25/24 6:00", fDateTime), 45651.25, 1e-9);
    EXPECT_NEAR(TexteVersValeur("2024-12-25", fDate), 45651, 0);
    Virgule();
    EXPECT_NEAR(TexteVersValeur("25/12/2024", fDate), 45651, 0);
    EXPECT_NEAR(TexteVersValeur("25/12/2024 18:00:30,5", fDateTime), 45651.75 + 30.5 / 86400, 1e-9);
    EXPECT_NEAR(TexteVersValeur("30/12/1899", fDate), 0, 0);
    for (const char* faux : {"31/04/2024", "25/13/2024", "24:00", "12:60", "abc", "", "1/2/3/4"}) {
        SCOPED_TRACE(faux);
        EXPECT_THROW(TexteVersValeur(faux, faux[0] == '2' || faux[0] == '1' ? fTime : fDate),
                     EConversionError);
        EXPECT_THROW(TexteVersValeur(faux, fDateTime), EConversionError);
    }
}

TEST_F(Nombres, FormatReelSignificatif)
{
    struct Cas {
        double x;
        int chiffres;
        const char* texte;
    };
    // The exponent appears when the whole part needs more digits than asked for: at four digits
    // 1234.5 gives 1235, but 12345 gives 1.235·10⁴. The tie 0.125 goes up to 0.13. Rounding 9.999
    // carries into a new digit, and one decimal is dropped to keep three digits: 10.0. NaN and
    // infinity give an empty text.
    const Cas cas[] = {
        {1.5, 4, "1.500"},    {123456, 3, "1.23·10⁵"},
        {-1.5, 4, "-1.500"},  {0.15, 3, "0.150"},
        {-0.15, 3, "-0.150"}, {0.015, 3, "0.0150"},
        {100, 4, "100.0"},    {-100, 4, "-100.0"},
        {1234.5, 4, "1235"},  {12345, 4, "1.235·10⁴"},
        {0, 3, "0.00"},       {1e-7, 2, "1.0·10⁻⁷"},
        {0.125, 2, "0.13"},   {9.999, 3, "10.0"},
        {2e-5, 1, "0.00002"}, {-2.5e-300, 2, "-2.5·10⁻³⁰⁰"},
        {NaN, 4, ""},         {Inf, 4, ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        EXPECT_EQ(FormatReelSignificatif(c.x, c.chiffres), QString::fromUtf8(c.texte));
    }
    // FormatReelPrecision has no digit argument and takes the 3 set here, hence 2.00.
    precisionGlobale = 3;
    EXPECT_EQ(FormatReelPrecision(2), QStringLiteral("2.00"));
    EXPECT_EQ(FormatReel3(1234), QString::fromUtf8("1.23·10³"));
    EXPECT_EQ(FormatReelComplete(NaN, 3), QString());
    Virgule();
    EXPECT_EQ(FormatReelSignificatif(1.5, 4), QStringLiteral("1,500"));
    EXPECT_EQ(FormatReelSignificatif(-0.015, 2), QStringLiteral("-0,015"));
}

TEST_F(Nombres, TextesAvecLePoint)
{
    Virgule();
    struct Cas {
        double x;
        const char *point, *latex;
    };
    // The first column keeps up to 15 significant digits, the second four, with at least two
    // digits in the exponent. Both write a point although the locale has a comma.
    const Cas cas[] = {
        {2.5, "2.5", "2.5"},
        {0.1, "0.1", "0.1"},
        {1e20, "1E20", "1E20"},
        {1.5e-7, "1.5E-7", "1.5E-07"},
        {123456789012345678.0, "1.23456789012346E17", "1.235E17"},
        {-1234567, "-1234567", "-1.235E06"},
        {0.000123456, "0.000123456", "0.0001235"},
        {0, "0", "0"},
        {NaN, "NAN", ""},
        {Inf, "INF", ""},
        {-Inf, "-INF", ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.point);
        EXPECT_EQ(ReelVersTextePoint(c.x), QString::fromUtf8(c.point));
        EXPECT_EQ(ReelVersTexteLatex(c.x), QString::fromUtf8(c.latex));
    }
    // After the value come the significant digits, then the decimals. The significant digits are
    // applied first: 1.23456789 becomes 1.235, then 1.235000. A value rounded to zero loses its
    // minus, so -0.001 gives 0.00.
    EXPECT_EQ(ReelFixeVersTextePoint(3.14159, 4, 2), QStringLiteral("3.14"));
    EXPECT_EQ(ReelFixeVersTextePoint(1.23456789, 4, 6), QStringLiteral("1.235000"));
    EXPECT_EQ(ReelFixeVersTextePoint(-0.001, 4, 2), QStringLiteral("0.00"));
    EXPECT_EQ(ReelFixeVersTextePoint(2, 4, 0), QStringLiteral("2"));
    EXPECT_EQ(ReelFixeVersTextePoint(123456, 3, 1), QStringLiteral("1.23E5"));
}

TEST_F(Nombres, PourcentagesExposantsEtLibellesDAngle)
{
    EXPECT_EQ(FormatPourCentage(0.0005), QStringLiteral(" <0.1%"));
    EXPECT_EQ(FormatPourCentage(2), QStringLiteral(" ???"));
    EXPECT_EQ(FormatPourCentage(Inf), QStringLiteral(" ???"));
    EXPECT_EQ(FormatPourCentage(NaN), QStringLiteral(" ???"));
    EXPECT_EQ(FormatPourCentage(0.05), QStringLiteral(" 5 %"));
    EXPECT_EQ(FormatPourCentage(0.005), QStringLiteral(" 0.5 %"));
    EXPECT_EQ(FormatPourCentage(0.34), QStringLiteral(" 30 %"));
    EXPECT_EQ(FormatPourCentage(0.97), QStringLiteral(" 100 %"));
    Virgule();
    EXPECT_EQ(FormatPourCentage(0.0005), QStringLiteral(" <0,1%"));
    EXPECT_EQ(FormatPourCentage(0.005), QStringLiteral(" 0,5 %"));

    EXPECT_EQ(EntierEnExposant(-12), QString::fromUtf8("⁻¹²"));
    EXPECT_EQ(EntierEnExposant(305), QString::fromUtf8("³⁰⁵"));
    EXPECT_EQ(EntierEnExposant(0), QString());
    QString unite = QStringLiteral("m+2s-10");
    ChiffresEnExposant(unite);
    EXPECT_EQ(unite, QString::fromUtf8("m⁺²s⁻¹⁰"));
    EXPECT_EQ(ValeurChiffre(u'7'), 7);
    // The superscripts ³ and ⁰ lie in separate Unicode ranges, so one offset cannot serve both. A
    // character that is no digit gives 0, which a caller cannot tell from a true zero.
    EXPECT_EQ(ValeurChiffre(QChar(0x00B3)), 3);
    EXPECT_EQ(ValeurChiffre(QChar(0x2070)), 0);
    EXPECT_EQ(ValeurChiffre(u'x'), 0);

    EXPECT_EQ(LibelleAngle(true), QStringLiteral("Angles in degrees"));
    EXPECT_EQ(LibelleAngle(false), QStringLiteral("Angles in radians"));
    EXPECT_EQ(LibelleBasculeAngle(true), QStringLiteral("Click: switch to radians"));
    EXPECT_EQ(LibelleBasculeAngle(false), QStringLiteral("Click: switch to degrees"));
}

TEST_F(Nombres, LibellesDesAxes)
{
    struct Angle {
        double x;
        bool enDegre;
        const char* texte;
    };
    // Fractions of π are reduced, and a factor or divisor of 1 is left out. Small values such as
    // 0.1 radian or 10 degrees are labelled 0, NaN nothing.
    const Angle angles[] = {
        {M_PI / 2, false, "π/2"}, {-2 * M_PI / 3, false, "-2π/3"},
        {0.1, false, "0"},        {5 * M_PI / 12, false, "5π/12"},
        {M_PI, false, "π"},       {2 * M_PI, false, "2π"},
        {M_PI / 4, false, "π/4"}, {90, true, "90"},
        {-135, true, "-135"},     {10, true, "0"},
        {NaN, false, ""},
    };
    for (const auto& c : angles) {
        SCOPED_TRACE(c.texte);
        angleEnDegre = c.enDegre;
        EXPECT_EQ(FormatAnglePi(c.x), QString::fromUtf8(c.texte));
    }

    EXPECT_EQ(FormatDureeAxe(3700), QStringLiteral("1h1"));
    EXPECT_EQ(FormatDureeAxe(90000), QStringLiteral("1d1h"));
    EXPECT_EQ(FormatDureeAxe(59), QStringLiteral("0"));
    EXPECT_EQ(FormatDureeAxe(172800), QStringLiteral("2d"));
    EXPECT_EQ(FormatDureeAxe(NaN), QString());
}

TEST_F(Nombres, FiltresDeTouches)
{
    // The filter changes the key in place and makes a refused one null; the lambda returns its
    // changed copy for comparison.
    auto nombre = [](QChar c) {
        FiltreToucheNombre(c);
        return c;
    };
    auto chiffre = [](QChar c) {
        FiltreToucheChiffre(c);
        return c;
    };
    for (const QChar c : QStringLiteral("\b\t\r()*+-/09EGIMPT^cefikmnp\u00B5"))
        EXPECT_EQ(nombre(c), c) << int(c.unicode());
    for (const QChar c : QStringLiteral("axdh\u00B7 %"))
        EXPECT_TRUE(nombre(c).isNull()) << int(c.unicode());
    // The other decimal separator is not refused but replaced by the locale's: comma to point
    // here, point to comma after Virgule.
    EXPECT_EQ(nombre(u','), QChar(u'.'));
    for (const QChar c : QStringLiteral("\b\t\r%'.05"))
        EXPECT_EQ(chiffre(c), c) << int(c.unicode());
    for (const QChar c : QStringLiteral(",-Ea"))
        EXPECT_TRUE(chiffre(c).isNull()) << int(c.unicode());
    Virgule();
    EXPECT_EQ(nombre(u'.'), QChar(u','));

    EXPECT_TRUE(IsToucheNavigation(Qt::Key_Tab));
    EXPECT_TRUE(IsToucheNavigation(Qt::Key_Return));
    EXPECT_TRUE(IsToucheNavigation(Qt::Key_Down));
    EXPECT_FALSE(IsToucheNavigation(Qt::Key_A));
    EXPECT_FALSE(IsToucheNavigation(Qt::Key_Escape));
}

namespace {
// LitReelIni needs only ReadString from the object it is given. Unknown sections and keys hand
// back the caller's default, as for an absent entry.
struct IniFictif {
    QString ReadString(const QString& section, const QString& cle, const QString& defaut) const
    {
        if (section != QLatin1String("Calcul"))
            return defaut;
        if (cle == QLatin1String("pka"))
            return QStringLiteral("4,75");
        if (cle == QLatin1String("vide"))
            return QString();
        if (cle == QLatin1String("texte"))
            return QStringLiteral("abc");
        return defaut;
    }
};
} // namespace

TEST_F(Nombres, LitReelIni)
{
    const IniFictif ini;
    EXPECT_DOUBLE_EQ(LitReelIni(ini, "Calcul", "pka", 7), 4.75);
    // An empty or absent entry gives the default 7. A text that is no number gives NaN instead, so
    // the two cases stay distinct.
    EXPECT_DOUBLE_EQ(LitReelIni(ini, "Calcul", "vide", 7), 7);
    EXPECT_DOUBLE_EQ(LitReelIni(ini, "Calcul", "absente", 7), 7);
    EXPECT_TRUE(std::isnan(LitReelIni(ini, "Calcul", "texte", 7)));
}

// Whatever is typed, the readers answer with a value, NaN or their own error: never a crash.
TEST_F(Nombres, TexteQuelconqueNeFaitPasTomber)
{
    const QString alphabet = QString::fromUtf8("0123456789+-*/^().,eEkmµpPπiIj:°'\" ·⁻³²x/");
    // The fixed seed, with the generator's numbers used directly, gives the same texts at each
    // run, so a failure can be repeated.
    std::mt19937 alea(20240611);
    for (int essai = 0; essai < 3000; ++essai) {
        QString texte;
        const int longueur = static_cast<int>(alea() % 14);
        for (int k = 0; k < longueur; ++k)
            texte += alphabet.at(static_cast<qsizetype>(alea() % alphabet.size()));
        SCOPED_TRACE(texte.toStdString());
        double x = 0;
        // These two report bad text by NaN or false. They stand outside any try, so an exception
        // from them fails the test.
        TexteVersReel(texte);
        TexteNombreVersReel(texte, x);
        for (const auto format : {fDefaut, fLongueDuree, fDateTime, fDate, fTime}) {
            // The try is inside the loop, so an error for one format does not skip the others. The
            // two kinds caught are accepted answers; another exception would escape and fail the
            // test.
            try {
                TexteVersValeur(texte, format);
            } catch (const EGetFloatError&) {
            } catch (const EConversionError&) {
            }
        }
        try {
            DMSTexteVersDegre(texte);
        } catch (const EGetFloatError&) {
        } catch (const EConversionError&) {
        }
    }
}
