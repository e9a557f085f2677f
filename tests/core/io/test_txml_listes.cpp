#include "io/txml_listes.h"

#include "util/tavutil_nombres.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

QString Forme(double x)
{
    char texte[largeurReelPoint];
    return QString::fromLatin1(texte, FormeReelPoint(x, texte));
}

TEST(ListesXML, LesNombresSontEcritsCommeReelVersTextePoint)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double cas[] = {0.0, -0.0, 1.0, -1.0, 0.1, 1.5, 100, 123456789012345.0, 1234567890123456.0, 1e15,
                          1e-5, 1.2345e-5, 9.99999e-6, 1e-6, -2.5e-300, 1.7976931348623157e308, 4.9e-324,
                          3.14159265358979323846, 2.0 / 3.0, 1e21, 99999999999999.9, 0.30000000000000004,
                          // either side of 10^42, where the digits come from the general formatter
                          9.99999999999999e41, 1e42, -1.2345678901234567e45, 2.5e-310, std::nan(""), inf,
                          -inf};
    for (const double x : cas) {
        SCOPED_TRACE(x);
        EXPECT_EQ(Forme(x), ReelVersTextePoint(x));
    }
    // Full binary mantissas below 2^23: their exact decimal forms run far past 15 digits, so that
    // none falls exactly half-way between two texts, where the two writers may differ.
    std::mt19937_64 hasard(7);
    std::uniform_int_distribution<std::int64_t> mantisse(-(std::int64_t(1) << 53), std::int64_t(1) << 53);
    std::uniform_int_distribution<int> exposant(-200, -30);
    for (int i = 0; i < 2000; ++i) {
        const double x = std::ldexp(static_cast<double>(mantisse(hasard)), exposant(hasard));
        ASSERT_EQ(Forme(x), ReelVersTextePoint(x)) << x;
    }
    // The largest values are written rounded toward zero, so that they read back as numbers.
    for (const double x : {1.7976931348623157e308, 1.797693134862315e308, -1.7976931348623157e308}) {
        SCOPED_TRACE(x);
        const QString texte = Forme(x);
        EXPECT_EQ(texte, x > 0 ? "1.79769313486231E308" : "-1.79769313486231E308");
        std::vector<double> relu;
        LitListeNombres(texte, relu);
        ASSERT_EQ(relu.size(), 1u);
        EXPECT_EQ(relu[0], std::copysign(1.79769313486231e308, x));
    }
    // Exactly half-way, the last digit kept is even.
    EXPECT_EQ(Forme(-4582968481181.625), "-4582968481181.62");
    EXPECT_EQ(Forme(4582968481181.375), "4582968481181.38");
}

TEST(ListesXML, UneListeDeNombresSeLitCommeTexteVersReel)
{
    const char* cas[] = {"1.5", "1,5", "-2E-3", "+3", ".5", "5.", "1e400", "1e-400", "1.5.3", "abc", "NAN", "-", "2k",
                         "0x10", "inf", "1E+05"};
    for (const char* item : cas) {
        SCOPED_TRACE(item);
        const double attendu = TexteVersReel(QString::fromLatin1(item));
        std::vector<double> depuisOctets, depuisTexte;
        LitListeNombres(QByteArrayView(item), depuisOctets);
        LitListeNombres(QString::fromLatin1(item), depuisTexte);
        ASSERT_EQ(depuisOctets.size(), 1u);
        ASSERT_EQ(depuisTexte.size(), 1u);
        for (const double x : {depuisOctets[0], depuisTexte[0]}) {
            if (std::isnan(attendu))
                EXPECT_TRUE(std::isnan(x));
            else
                EXPECT_EQ(x, attendu);
        }
    }
    // In one list, each item is read as it is read alone, whatever form the one before had; an
    // item past 64 characters too.
    QList<QByteArray> items{QByteArray("0.") + QByteArray(70, '1')};
    for (const char* item : cas)
        items << item << "2.5";
    QByteArray liste;
    std::vector<double> seuls;
    for (const QByteArray& item : items) {
        liste += item + ' ';
        std::vector<double> seul;
        LitListeNombres(QByteArrayView(item), seul);
        seuls.push_back(seul.at(0));
    }
    std::vector<double> ensemble;
    LitListeNombres(QByteArrayView(liste), ensemble);
    ASSERT_EQ(ensemble.size(), seuls.size());
    for (std::size_t i = 0; i < seuls.size(); ++i)
        EXPECT_TRUE(ensemble[i] == seuls[i] || (std::isnan(ensemble[i]) && std::isnan(seuls[i]))) << i;
    // Blanks, tabs and line ends alike separate the items; the writer's infinities come back.
    std::vector<double> valeurs;
    LitListeNombres(QByteArrayView("  1 \t2\r\n\n-INF INF  "), valeurs);
    ASSERT_EQ(valeurs.size(), 4u);
    EXPECT_EQ(valeurs[1], 2);
    EXPECT_EQ(valeurs[2], -std::numeric_limits<double>::infinity());
    EXPECT_EQ(valeurs[3], std::numeric_limits<double>::infinity());
    // The largest value rounded up to 15 digits, as earlier versions wrote it, is read finite.
    valeurs.clear();
    LitListeNombres(QByteArrayView("1.79769313486232E308 -1.79769313486232E308 1.79769313486233E308"), valeurs);
    ASSERT_EQ(valeurs.size(), 3u);
    EXPECT_EQ(valeurs[0], std::numeric_limits<double>::max());
    EXPECT_EQ(valeurs[1], -std::numeric_limits<double>::max());
    EXPECT_TRUE(std::isnan(valeurs[2]));
}

TEST(ListesXML, UneListeEcriteSeRelitALIdentique)
{
    const std::vector<double> valeurs = {0.5, -1e-7, std::nan(""), 12345.678, 6.02214076e23};
    QByteArray texte;
    AjouteListeNombres(texte, valeurs.data(), static_cast<int>(valeurs.size()));
    EXPECT_EQ(texte, "0.5 -1E-7 NAN 12345.678 6.02214076E23");
    // A list goes after what the text already holds, the longest forms whole.
    const double longues[] = {-1.23456789012345e-300, -1.23456789012345e-5, 1.0 / 3};
    QByteArray suite("<Valeur Page=\"1\">");
    AjouteListeNombres(suite, longues, 3);
    EXPECT_EQ(suite, "<Valeur Page=\"1\">-1.23456789012345E-300 -0.0000123456789012345 0.333333333333333");
    std::vector<double> relues;
    LitListeNombres(QByteArrayView(texte), relues);
    ASSERT_EQ(relues.size(), valeurs.size());
    EXPECT_TRUE(std::isnan(relues[2]));
    EXPECT_EQ(relues[4], valeurs[4]);
}

TEST(ListesXML, LesLignesSontEntreGuillemetsQuandIlLeFaut)
{
    struct Cas {
        QStringList lignes;
        QString texte;
        QStringList relues;
    };
    const Cas cas[] = {
        {{"x = 1", "y=2"}, "\"x = 1\"\ry=2", {"x = 1", "y=2"}},
        {{"z=\"a\""}, "\"z=\"\"a\"\"\"", {"z=\"a\""}},
        {{"a\tb"}, "\"a\tb\"", {"a\tb"}},
        {{""}, "\"\"", {""}},
        {{}, "", {}},
        // A blank line between two others keeps its place.
        {{"a", "", "b"}, "a\r\"\"\rb", {"a", "", "b"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.lignes.join('|').toStdString());
        EXPECT_EQ(TexteListe(c.lignes), c.texte);
        EXPECT_EQ(LignesListe(c.texte), c.relues);
    }
    // The reader takes line feeds, tabs and blanks between lines as it takes carriage returns;
    // the bare blank lines of older files are passed over.
    EXPECT_EQ(LignesListe("  a\n b\t\"c d\"  "), QStringList({"a", "b", "c d"}));
    EXPECT_EQ(LignesListe("a\r\rb"), QStringList({"a", "b"}));
}

TEST(ListesXML, LesCellulesVidesGardentLeurRang)
{
    const QStringList cellules = {"lundi", "", "13 mai", ""};
    EXPECT_EQ(LignesListe(TexteListeCellules(cellules)), cellules);
}

} // namespace
