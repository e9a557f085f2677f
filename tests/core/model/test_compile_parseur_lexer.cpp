/*
 * Drives the lexer on its own, checking how a text is cut into tokens, where each one lies, when
 * the reading counts as finished and which code an operator gets. In each test LitCaractere is
 * called once to load the first character before any LitToken, and an empty token marks the end.
 */
#include "model/compile_lexer.h"

#include "util/erreurs.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Every token of the text as "token@position:length", up to the end or the unit.
QStringList Tokens(const QString& texte)
{
    TlexeurExpression lex(texte);
    // Comparisons and quoted texts are accepted only with these two flags, which are set by hand
    // here.
    lex.enTest = true;
    lex.texteAutorise = true;
    lex.LitCaractere();
    QStringList tokens;
    // The bound stops the test if the empty token is never returned; the longest case needs eight.
    for (int n = 0; n < 20; ++n) {
        lex.LitToken();
        tokens << QString("%1@%2:%3").arg(lex.token).arg(lex.posErreur).arg(lex.longErreur);
        if (lex.token.isEmpty())
            break;
    }
    return tokens;
}

} // namespace

TEST(LexeurExpression, DecoupeLesTokens)
{
    struct Cas {
        const char* texte;
        QStringList tokens;
    };
    // A multiplier letter sticks to its number (2k, 5µ) but not after an exponent, where k is a
    // separate token. Lengths are those of the source: $abs$ gives ABS with length 5. An
    // underscore or a tab ends the expression.
    const Cas cas[] = {
        {"x<=2", {"x@1:1", "≤@2:2", "2@4:1", "@5:0"}},
        {"  2.5e-3k", {"2.5e-3@3:6", "k@9:1", "@10:0"}},
        {"5µs*2k", {"5µ@1:2", "s@3:1", "*@4:1", "2k@5:2", "@7:0"}},
        {"$abs$(x)", {"ABS@1:5", "(@6:1", "x@7:1", ")@8:1", "@9:0"}},
        {"$ab", {"AB@1:3", "@4:0"}},
        {"y''+a%", {"y''@1:3", "+@4:1", "a%@5:2", "@7:0"}},
        {"v_m/s", {"v@1:1", "@2:0"}},
        {"a\tb", {"a@1:1", "@2:0"}},
        {"IF(s=\"oui\";1", {"IF@1:2", "(@3:1", "s@4:1", "=@5:1", "\"oui\"@6:5", ";@11:1", "1@12:1", "@13:0"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        EXPECT_EQ(Tokens(QString::fromUtf8(c.texte)), c.tokens);
    }
}

TEST(LexeurExpression, ToutEstLuJusquALUnite)
{
    for (const char* texte : {"x", "x _m", "x\t' commentaire"}) {
        SCOPED_TRACE(texte);
        TlexeurExpression lex(texte);
        lex.LitCaractere();
        lex.LitToken();
        lex.LitToken();
        EXPECT_TRUE(lex.FinLue());
    }
    TlexeurExpression lex("x y");
    // The second token is y, so text remains that is neither a unit nor a comment.
    lex.LitCaractere();
    lex.LitToken();
    lex.LitToken();
    EXPECT_FALSE(lex.FinLue());
}

TEST(LexeurExpression, CodesDesOperateurs)
{
    struct Cas {
        const char* texte;
        char16_t code;
    };
    // ANDY checks that an operator must be a whole word. A code of 0 means the token is no
    // operator.
    const Cas cas[] = {{"+", u'+'},  {"·", u'*'},   {"⋅", u'*'},      {"∙", u'*'},    {"and", u'A'},
                       {"Or", u'O'}, {"XOR", u'X'}, {"mod", u'M'},    {"NAND", u'N'}, {"ANDY", 0},
                       {"x", 0},     {"2", 0},      {">=", u'\u2265'}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        TlexeurExpression lex(QString::fromUtf8(c.texte));
        lex.enTest = true;
        lex.LitCaractere();
        lex.LitToken();
        EXPECT_EQ(lex.CodeOperateur(), c.code);
    }
    // Here enTest is not set: the token is read without complaint, and it is CodeOperateur that
    // throws.
    TlexeurExpression lex("<");
    lex.LitCaractere();
    lex.LitToken();
    try {
        lex.CodeOperateur();
        FAIL() << "a comparison outside a test is refused";
    } catch (const ECompile& e) {
        EXPECT_EQ(e.message(), "Operator prohibited outside IF()");
    }
}
