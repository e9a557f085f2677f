#include "util/erreurs.h"

#include <gtest/gtest.h>

// Messages hold accented French texts: what() must give them back as UTF-8, whole.
TEST(Erreurs, MessageAccentueIntactDansWhat)
{
    try {
        throw ECompile(QStringLiteral("Two operators in a row: *-"));
    } catch (const EErreur& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Two operators in a row: *-"));
        EXPECT_STREQ(e.what(), "Two operators in a row: *-");
    }
}
