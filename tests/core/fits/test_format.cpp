/*
 * Pins the text that Format produces for numbers and strings, and its refusal of arguments that do
 * not fit. The first test covers the choice between plain and exponent notation under %g, the
 * second the other conversions with their widths and precisions, the last the errors.
 */
#include "fits/format.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Lumevant;

TEST(FitsFormat, GeneralQuinzeChiffresEtExposantATroisChiffres)
{
    struct Cas {
        double valeur;
        const char* texte;
    };
    // Values are rounded to 15 significant digits before the notation is chosen: 999999999999999.9
    // becomes 1E015, and 0.1 + 0.2 loses its trailing error. Plain notation runs from 0.0001 to
    // below 1e15.
    const Cas cas[] = {
        {1.5e-10, "1.5E-010"},
        {1e20, "1E020"},
        {-2.5e-300, "-2.5E-300"},
        {0.0, "0"},
        {-0.0, "0"},
        {100.0, "100"},
        {-2.5, "-2.5"},
        {0.0001, "0.0001"},
        {0.00009999, "9.999E-005"},
        {1.0 / 3.0, "0.333333333333333"},
        {123456789012345.0, "123456789012345"},
        {999999999999999.9, "1E015"},
        {1e15, "1E015"},
        {0.1 + 0.2, "0.3"},
        {std::numeric_limits<double>::quiet_NaN(), "NAN"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        EXPECT_EQ(Format("%g", {c.valeur}), c.texte);
    }
}

TEST(FitsFormat, EntiersTextesEtFixes)
{
    EXPECT_EQ(Format("Code %.4d", {42}), "Code 0042");
    // The precision counts digits only, so the sign comes on top of the two.
    EXPECT_EQ(Format("%.2d", {-5}), "-05");
    EXPECT_EQ(Format("%d", {std::numeric_limits<std::int64_t>::min()}), "-9223372036854775808");
    EXPECT_EQ(Format("Incorrect indexes (%d, %d)", {3, -1}), "Incorrect indexes (3, -1)");
    EXPECT_EQ(Format("<%s> to %s value", {"t", "Boolean"}), "<t> to Boolean value");
    EXPECT_EQ(Format("%.12f", {1.0}), "1.000000000000");
    // A negative value that rounds to zero loses its sign.
    EXPECT_EQ(Format("%.2f", {-0.001}), "0.00");
    EXPECT_EQ(Format("%.0f", {-12.7}), "-13");
    EXPECT_EQ(Format("[%5d|%-5s|%x]", {42, "ab", 255}), "[   42|ab   |FF]");
    EXPECT_EQ(Format("%e", {1.0}), "1.00000000000000E+000");
    EXPECT_EQ(Format("100%%", {}), "100%");
}

TEST(FitsFormat, ArgumentsQuiNeConviennentPas)
{
    EXPECT_THROW(Format("%d", {1.5}), EConversionError);
    // Integers are not converted to floating point: %g needs a double, just as %d refuses 1.5.
    EXPECT_THROW(Format("%g", {3}), EConversionError);
    EXPECT_THROW(Format("%s", {3}), EConversionError);
    EXPECT_THROW(Format("%d %d", {3}), EConversionError);
    EXPECT_THROW(Format("%q", {3}), EConversionError);
}
