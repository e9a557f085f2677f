#include "util/erreurs.h"

#include <gtest/gtest.h>

// Messages hold accented French texts: what() must give them back as UTF-8, whole.
TEST(Erreurs, MessageAccentueIntactDansWhat)
{
    try {
        throw ECompile(QStringLiteral("Two opérators à la suite : *-"));
    } catch (const EErreur& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Two opérators à la suite : *-"));
        EXPECT_STREQ(e.what(), "Two op\xc3\xa9rators \xc3\xa0 la suite : *-");
    }
}
