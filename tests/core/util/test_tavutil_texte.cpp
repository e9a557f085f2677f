/*
 * Checks the helpers that turn text into LaTeX, sort characters and lines into classes, edit
 * strings, join and split delimited lists, and write and read XML values. Most tests walk a table
 * of cases and name the current one with SCOPED_TRACE, so that a failure shows its input. The list
 * and XML tests also go both ways: what one helper writes must come back through its counterpart
 * with the same value. The date test changes the user's locale, which outlives the test, and so
 * has to put it back.
 */
#include "util/tavutil_texte.h"

#include "util/erreurs.h"
#include "util/tavutil_nombres.h"

#include <QLocale>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

TEST(Latex, FormesMath)
{
    struct Cas {
        const char* source;
        const char* math;
    };
    // The blank after "\Delta" keeps the command from running into the next letter: "Δt" gives
    // "\Delta t", since "\Deltat" would be another command. The source's own blank stays as well,
    // hence the two after "\alpha". Superscripts come down to the line: "10⁻³⁴" gives "10-34".
    const Cas cas[] = {
        {"Δt", "\\Delta t"},
        {"x²", "x2"},
        {"α (%)", "\\alpha  (\\%)"},
        {"10⁻³⁴", "10-34"},
        {"m·s⁻²", "m\\cdot s-2"},
        {"a⋅b", "a\\cdot b"},
        {"§a‰b", "\\S a\\text{\\textperthousand}b"},
        {"±≤≥#&", "\\pm \\leq \\geq \\#\\&"},
        {"εφΩϵϕ", "\\varepsilon \\varphi \\Omega \\epsilon \\phi "},
        {"x⁺¹⁰y", "x+10y"},
        // Accented letters are text; a Greek capital without a command of its own is its Latin
        // look-alike; what LaTeX cannot set is "?", a control character nothing.
        {"é°µ", "\\text{é}^{\\circ}\\mu "},
        {"ΑΡι", "\\mathrm{A}\\mathrm{P}\\iota "},
        {"a\u2603b\x01", "a?b"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(ChaineVersLatexMath(QString::fromUtf8(c.source)), QString::fromUtf8(c.math));
    }
}

// Any text prints as it reads: every character LaTeX takes for a command is written so that it
// prints, symbols are inline math, a hyphen that starts a number is a minus sign.
TEST(Latex, Texte)
{
    struct Cas {
        const char* source;
        const char* latex;
    };
    // Here the command of a text symbol ends with {} instead of a blank: "§a" gives "\S{}a". A run
    // of superscripts makes one group, so "⁺¹⁰" gives "$^{+10}$". The neighbours of a hyphen do
    // not settle its role: "run-1" and "1.5E-3" both have a letter before it and a digit after,
    // yet only the exponent gets a minus sign.
    const Cas cas[] = {
        {"σ(moy)", "$\\sigma$(moy)"},
        {"m·s⁻²", "m$\\cdot$s$^{-2}$"},
        {"10⁻³⁴ x⁺¹⁰", "10$^{-34}$ x$^{+10}$"},
        {"CV 60 % & #1", "CV 60 \\% \\& \\#1"},
        {"a_b", "a\\_b"},
        {"{$x$}", "\\{\\$x\\$\\}"},
        {"~^\\", "\\textasciitilde{}\\textasciicircum{}\\textbackslash{}"},
        {"'q' `r`", "\\textquotesingle{}q\\textquotesingle{} \\textasciigrave{}r\\textasciigrave{}"},
        {"\u2212"
         "2\u00A0V\u202Fs",
         "$-$2~V\\,s"},
        {"x²_1", "x$^{2}$\\_1"},
        {"§a‰b±", "\\S{}a\\textperthousand{}b$\\pm$"},
        // Minus signs start numbers; hyphens join words and the parts of a date.
        {"-164·10⁻³", "$-$164$\\cdot$10$^{-3}$"},
        {"x=-5 (-2) 1.5E-3", "x=$-$5 ($-$2) 1.5E$-$3"},
        {"run-1 2024-03-01 -x", "run-1 2024-03-01 -x"},
        // Pairs that the fonts would join into one character are kept apart.
        {"a--b <<c>> ,,d", "a-{}-b <{}<c>{}> ,{},d"},
        // Latin-1 and the letters of the text fonts as they are; a tab is a blank; control
        // characters go; a character LaTeX cannot set is "?".
        {"àÿ×ŁŒ€–", "àÿ×ŁŒ€–"},
        {"a\tb\x01\u0085c\u2603", "a bc?"},
        {"ΑΡι", "AP$\\iota$"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(TexteBrutVersLatex(QString::fromUtf8(c.source)), QString::fromUtf8(c.latex));
    }
}

// In this table a letter is also accepted in names and units, but the reverse fails: "2" is no
// letter, and "µ" is accepted in units alone. Names are not a subset of units either, as the
// double quote belongs to names only.
TEST(Caracteres, ClassesDesNomsEtDesUnites)
{
    struct Cas {
        char16_t c;
        bool lettre, nom, unite;
    };
    // A unit field takes every character of a unit text: "min", "m^4", "furlong", "kg⋅m²", "Å".
    const Cas cas[] = {
        {u'a', true, true, true},   {u'Z', true, true, true},    {u'x', true, true, true},
        {u'D', true, true, true},   {u'ω', true, true, true},    {u'Ω', true, true, true},
        {u'é', false, false, true}, {u'µ', false, false, true},  {u'2', false, true, true},
        {u'7', false, true, true},  {u'%', false, true, true},   {u'\'', false, true, true},
        {u'"', false, true, false}, {u'_', false, false, false}, {u'°', false, false, true},
        {u'/', false, false, true}, {u'u', true, true, true},    {u'.', false, false, true},
        {u'^', false, false, true}, {u'⁴', false, false, true},  {u'⋅', false, false, true},
        {u'Å', false, false, true}, {u'$', false, false, false}, {u'(', false, false, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(QString(QChar(c.c)).toStdString());
        EXPECT_EQ(IsLettre(c.c), c.lettre);
        EXPECT_EQ(IsCaractereNom(c.c), c.nom);
        EXPECT_EQ(IsCaractereUnite(c.c), c.unite);
    }
}

TEST(Caracteres, LignesDeNombresEtCommentaires)
{
    struct Cas {
        const char* ligne;
        bool nombres, commentaire;
    };
    // The semicolon plays two parts: between numbers it separates ("1.5;2e3 3k"), at the start it
    // makes the line a comment (";x"). A suffix counts only when it touches its number, so "3k"
    // passes and "3 k" fails. An empty or blank line is a comment and not a line of numbers.
    const Cas cas[] = {
        {"1.5;2e3 3k", true, false}, {"1.5 abc", false, false},     {"", false, true},
        {"k5", false, false},        {"3 k", false, false},         {"12:30:15\t5µ", true, false},
        {" ; \t", false, true},      {"   ' comment", false, true}, {";x", false, true},
        {"x=1", false, false},       {"\t\r", false, true},         {"-1,5E-3", true, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.ligne);
        const QString ligne = QString::fromUtf8(c.ligne);
        EXPECT_EQ(IsLigneNombres(ligne), c.nombres);
        EXPECT_EQ(IsLigneCommentaire(ligne), c.commentaire);
    }
}

TEST(Textes, BlancsLargeursEtOccurrences)
{
    QString s = QStringLiteral(" a b\tc\n");
    SupprimeEspaces(s);
    EXPECT_EQ(s, "abc");
    // The blank, "{", "|" and "~" are dropped although they are ASCII; "é" goes because it is not.
    s = QStringLiteral("a{b é~z|1");
    GardeAsciiImprimable(s);
    EXPECT_EQ(s, "abz1");

    // Occurrences do not overlap: "aa" is counted in "aaaa" at 0 and 2 but not at 1, which would
    // make 3. An empty pattern counts 0 times.
    EXPECT_EQ(CompteOccurrences("aaaa", "aa"), 2);
    EXPECT_EQ(CompteOccurrences("abcab", "ab"), 2);
    EXPECT_EQ(CompteOccurrences("abc", ""), 0);

    EXPECT_EQ(CompleteCaracteres("abc", 5, u'-'), "abc--");
    // A text longer than the asked width is cut to it, and a negative width gives an empty text.
    EXPECT_EQ(CompleteCaracteres("abc", 2, u'-'), "ab");
    EXPECT_EQ(CompleteCaracteres("abc", -1, u'-'), "");
    EXPECT_EQ(CompleteEspaces("ab", 4), "ab  ");
}

TEST(Textes, ListeDeNomsSansPrefixeCte)
{
    EXPECT_EQ(SansPrefixeCte("Cte:t"), "t");
    EXPECT_EQ(SansPrefixeCte("t"), "t");

    // The prefix of a stored item is ignored in the search, so the plain name finds it.
    EXPECT_EQ(TstrListe({"Cte:t", "u"}).MyIndexOf("t"), 0);
    const TstrListe liste{"x", "y", separateurListe, "Cte:a", "Cte:b"};
    // The separator takes a place in the count: "Cte:a" is at 3 and "Cte:b" at 4.
    EXPECT_EQ(liste.MyIndexOf("b"), 4);
    EXPECT_EQ(liste.MyIndexOf(separateurListe), 1);
    EXPECT_EQ(liste.MyIndexOf("z"), -1);
    EXPECT_EQ(TstrListe({"x"}).MyIndexOf(separateurListe), -1);
}

TEST(Textes, TexteDelimiteAllerRetour)
{
    const QChar cr(u'\r');
    struct Cas {
        QStringList items;
        QString texte;
    };
    // An item is quoted when it is empty or holds a blank, a quote or the delimiter, and its inner
    // quotes are doubled. Quoting the empty item keeps a list of one empty item ("") apart from an
    // empty list, whose text has no characters.
    const Cas cas[] = {
        {{"a", "b"}, "a\rb"},
        {{"x = 2", "say \"hi\""}, "\"x = 2\"\r\"say \"\"hi\"\"\""},
        {{"a\rb"}, "\"a\rb\""},
        {{""}, "\"\""},
        {{"a", "", "", "b", ""}, "a\r\"\"\r\"\"\rb\r\"\""},
        {{}, ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte.toStdString());
        EXPECT_EQ(TexteDelimite(c.items, cr), c.texte);
        EXPECT_EQ(DecoupeTexteDelimite(c.texte, cr), c.items);
    }
    // A parser that turned the delimiter into a line feed, blanks around items, a comma list
    // with an empty item before the last and one at the end.
    EXPECT_EQ(DecoupeTexteDelimite("a\n\"b c\"", cr), QStringList({"a", "b c"}));
    // Two carriage returns in a row leave no empty item, whereas two commas do. In a list
    // delimited by carriage returns, an empty item therefore survives only as a pair of quotes.
    EXPECT_EQ(DecoupeTexteDelimite("  a \r\r b  ", cr), QStringList({"a", "b"}));
    EXPECT_EQ(DecoupeTexteDelimite("a,,b,", u','), QStringList({"a", "", "b", ""}));
    // An unclosed quote ends with the text.
    EXPECT_EQ(DecoupeTexteDelimite("\"ab", cr), QStringList({"ab"}));
}

TEST(Xml, ElementsEcritsPuisRelus)
{
    QString xml;
    QXmlStreamWriter w(&xml);
    w.writeStartElement("Graphe");
    AjouteNoeudEntier(w, "LIGNE", 12, {{"Index", "1"}, {"Page", "2"}});
    AjouteNoeudReel(w, "Valeur", 0.1);
    AjouteNoeudBooleen(w, "ZERO", false);
    AjouteNoeudBooleen(w, "Grille", true);
    // Red is in the low byte, so 0x0000FF is written clRed. A colour written without a name, such
    // as 0x030201, becomes "$" and eight hexadecimal digits.
    AjouteNoeudCouleur(w, "Couleur", 0x0000FF);
    AjouteNoeudCouleur(w, "Fond", 0x030201);
    AjouteNoeudCouleur(w, "Texte", static_cast<TColor>(0xFF00000F));
    AjouteNoeudTexte(w, "Titre", "a<b & c");
    w.writeEndElement();

    // QXmlStreamWriter adds no line breaks or indentation unless auto-formatting is turned on, so
    // the output can be compared as one string.
    EXPECT_EQ(xml, "<Graphe><LIGNE Index=\"1\" Page=\"2\">12</LIGNE><Valeur>0.1</Valeur><ZERO>0</ZERO>"
                   "<Grille>1</Grille><Couleur>clRed</Couleur><Fond>$00030201</Fond>"
                   "<Texte>clBtnFace</Texte><Titre>a&lt;b &amp; c</Titre></Graphe>");

    QXmlStreamReader r(xml);
    ASSERT_TRUE(r.readNextStartElement());
    QStringList lus;
    // readNextStartElement returns false at an end tag. Each reader helper must therefore consume
    // its element up to its own end tag; one that stopped earlier would end this loop too soon,
    // and the list of names checked below would be short.
    while (r.readNextStartElement()) {
        const auto nom = r.name();
        if (nom == u"LIGNE") {
            // Attributes belong to the start tag, so they are read before LitNoeudEntier moves the
            // stream past it.
            EXPECT_EQ(r.attributes().value("Page"), u"2");
            EXPECT_EQ(LitNoeudEntier(r), 12);
        } else if (nom == u"Valeur") {
            EXPECT_EQ(LitNoeudReel(r), 0.1);
        } else if (nom == u"ZERO") {
            EXPECT_FALSE(LitNoeudBooleen(r));
        } else if (nom == u"Grille") {
            EXPECT_TRUE(LitNoeudBooleen(r));
        } else if (nom == u"Couleur") {
            EXPECT_EQ(LitNoeudCouleur(r), 0x0000FF);
        } else if (nom == u"Fond") {
            EXPECT_EQ(LitNoeudCouleur(r), 0x030201);
        } else if (nom == u"Texte") {
            EXPECT_EQ(LitNoeudCouleur(r), static_cast<TColor>(0xFF00000F));
        } else {
            // "Titre" is not read as a value here, but its content still has to be passed for the
            // loop to reach the end of "Graphe".
            r.skipCurrentElement();
        }
        lus << nom.toString();
    }
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    EXPECT_EQ(lus, QStringList({"LIGNE", "Valeur", "ZERO", "Grille", "Couleur", "Fond", "Texte", "Titre"}));
}

namespace {

// Reads the text of <e> with a reader helper, then checks that the stream goes on to <f>.
template <typename F> auto litElement(const QString& contenu, F lecture)
{
    QXmlStreamReader r("<r><e>" + contenu + "</e><f/></r>");
    // The first call enters <r>, the second stops on <e>, where the reader helpers expect the
    // stream to be.
    r.readNextStartElement();
    r.readNextStartElement();
    const auto valeur = lecture(r);
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile in
    // a function that returns one.
    EXPECT_TRUE(r.readNextStartElement());
    EXPECT_EQ(r.name(), u"f");
    return valeur;
}

} // namespace

// The outcome of an unreadable text depends on the type: 0 for an integer, NaN for a real, true
// for a boolean, an EErreur for a colour. "12.5" read as an integer is unreadable and gives 0, not
// 12.
TEST(Xml, TextesIllisibles)
{
    EXPECT_EQ(litElement("12.5", LitNoeudEntier), 0);
    EXPECT_EQ(litElement(" 42 ", LitNoeudEntier), 42);
    EXPECT_EQ(litElement("", LitNoeudEntier), 0);
    EXPECT_EQ(litElement("1,5", LitNoeudReel), 1.5);
    EXPECT_TRUE(std::isnan(litElement("abc", LitNoeudReel)));
    EXPECT_TRUE(litElement("", LitNoeudBooleen));
    EXPECT_TRUE(litElement("yes", LitNoeudBooleen));
    EXPECT_EQ(litElement("CLRED", LitNoeudCouleur), 0x0000FF);
    EXPECT_EQ(litElement("255", LitNoeudCouleur), 255);
    // The text of child elements is joined to that around them: "12", "3" and "4" are read as 124.
    EXPECT_EQ(litElement("12<g>3</g>4", LitNoeudEntier), 124);
    EXPECT_THROW(litElement("rouge", LitNoeudCouleur), EErreur);
}

TEST(Xml, DatesAuFormatDeLUtilisateur)
{
    const QLocale avant = localeUtilisateur();
    setLocaleUtilisateur(QLocale(QLocale::French, QLocale::France));
    QString xml;
    QXmlStreamWriter w(&xml);
    // Dates count days from 30 December 1899, so 45000 is 15 March 2023. A whole number of days is
    // written without a time.
    AjouteNoeudDate(w, "Jour", 45000);
    // Half a day is noon and 1/86400 of a day one second, hence 12:00:01.
    AjouteNoeudDate(w, "Instant", 45000.5 + 1.0 / 86400);
    // NaN stands for no date and leaves the element empty.
    AjouteNoeudDate(w, "Rien", std::nan(""));
    setLocaleUtilisateur(avant);
    EXPECT_EQ(xml, "<Jour>15/03/2023</Jour><Instant>15/03/2023 12:00:01</Instant><Rien></Rien>");
}
