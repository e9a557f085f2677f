#include "io/macrodde.h"

#include <gtest/gtest.h>

namespace {

TEST(MacroDDE, DecoupeCommandeArgumentEtExtension)
{
    struct Cas {
        const char* ligne;
        const char* commande;
        const char* argument;
        const char* ext;
    };
    const Cas cas[] = {
        // A table's extension becomes the native document's; the text tables keep theirs.
        {"FILE|LOAD(/data/essai.csv)", "FILE|LOAD", "/data/essai.TW3", ".CSV"},
        {"file|load(/data/essai.txt)", "file|load", "/data/essai.txt", ".TXT"},
        {"FILE|ADD(/data/suite.ttt)", "FILE|ADD", "/data/suite.ttt", ".TTT"},
        // Ending with ")": the argument runs to the last one.
        {"FILE|LOAD(/a(1)/essai.tw3)", "FILE|LOAD", "/a(1)/essai.TW3", ".TW3"},
        // A blank after it: the first ")" ends the argument.
        {"FILE|LOAD(/a(1)/essai.tw3) ", "FILE|LOAD", "/a(1.TW3", ""},
        // A dot in a folder name is no extension.
        {"FILE|LOAD(/v1.2/essai)", "FILE|LOAD", "/v1.2/essai.TW3", ""},
        {"FOCUS", "FOCUS", ".TW3", ""},
        {"FILE|LOAD(x", "FILE|LOAD(x", ".TW3", ""},
        {"FILE|LOAD (x)", "FILE|LOAD ", "x.TW3", ""},
        {"A)B(C", "A)B(C", ".TW3", ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.ligne);
        const TligneMacro macro = DecoupeMacro(QString::fromUtf8(c.ligne));
        EXPECT_EQ(macro.commande, QString::fromUtf8(c.commande));
        EXPECT_EQ(macro.argument, QString::fromUtf8(c.argument));
        EXPECT_EQ(macro.ext, QString::fromUtf8(c.ext));
    }
}

TEST(MacroDDE, CommandesSansCasseNiBlancs)
{
    EXPECT_EQ(CommandeMacro(QStringLiteral("clip|AddCol")), TcommandeMacro::clipAddCol);
    EXPECT_EQ(CommandeMacro(QStringLiteral("Get|Grid")), TcommandeMacro::getGrid);
    EXPECT_EQ(CommandeMacro(QStringLiteral("FILE|LOAD ")), TcommandeMacro::inconnue);
    EXPECT_EQ(CommandeMacro(QStringLiteral(" FOCUS")), TcommandeMacro::inconnue);
    EXPECT_EQ(CommandeMacro(QString()), TcommandeMacro::inconnue);
}

} // namespace
