// VOTable ephemerides as a new document and merged as a page: dates, angles, units, the page
// comment and the graph set-up.
#include "io/votable.h"

#include "io/texte_graphe.h"
#include "texte_outils.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Each test writes a small table to a file, imports it with ImporteVOTable, then looks at the
// global document. The second argument of the import is true for a new document and false to add a
// page to the one present.
class VOTable : public DocumentTexte {
protected:
    // The default name is reused, and a second call replaces the first file. EXPECT_TRUE is used
    // because ASSERT_TRUE needs a function returning void. The file is closed when f goes out of
    // scope, before the caller can import it.
    QString Ecrit(const QByteArray& corps, const QString& nom = QStringLiteral("ephem.xml"))
    {
        QFile f(chemin(nom));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\"?>\n" + corps);
        return f.fileName();
    }
};

// The vot: prefix is declared nowhere in this text, so the import must accept prefixed names
// without a namespace declaration.
QByteArray Table(const QByteArray& params, const QByteArray& champs, const QByteArray& lignes)
{
    return "<vot:VOTABLE><vot:RESOURCE>" + params + "<vot:TABLE>" + champs +
           "<vot:DATA><vot:TABLEDATA>" + lignes + "</vot:TABLEDATA></vot:DATA></vot:TABLE></vot:RESOURCE>"
           "</vot:VOTABLE>";
}

// Cells go in as they are, without escaping, so they must hold no markup. Their order and number
// have to follow those of the fields.
QByteArray Ligne(std::initializer_list<const char*> cellules)
{
    QByteArray l = "<vot:TR>";
    for (const char* c : cellules)
        l += QByteArray("<vot:TD>") + c + "</vot:TD>";
    return l + "</vot:TR>";
}

// The target and the coordinates make up the page comment, "Mars - ecliptic"; the parameter named
// other must not appear in it.
const QByteArray params = "<vot:PARAM ID=\"targetname\" value=\"Mars\"/><vot:PARAM ID=\"other\" value=\"x\"/>"
                          "<vot:PARAM ID=\"coordinates\" value=\"ecliptic\"/>";
// One field for each treatment: a Julian date, an angle in degrees, an angle in hours, a distance
// and an integer. The double quotes around d:m:s and h:m:s are part of the attribute's value, and
// the import has to recognise the unit with them.
const QByteArray champs = "<vot:FIELD name=\"Date\" datatype=\"double\"/>"
                          "<vot:FIELD name=\"Longitude\" datatype=\"char\" unit='\"d:m:s\"'/>"
                          "<vot:FIELD name=\"RA\" datatype=\"char\" unit='\"h:m:s\"'/>"
                          "<vot:FIELD name=\"Distance\" datatype=\"double\" unit=\"au\"/>"
                          "<vot:FIELD name=\"Flag\" datatype=\"int\"/>";
// JD 2460374.5 is 2024-03-05 at midnight.
const QByteArray lignes = Ligne({"2460374.5", "12 30 36", "2 14 30.5", "1.5", "3"}) +
                          Ligne({"2460375.0", "-0 30 0", "2 30 00", "1.6", "4"});

TEST_F(VOTable, NouveauDocument)
{
    ASSERT_TRUE(ImporteVOTable(Ecrit(Table(params, champs, lignes)), true));
    // A date in the first column gives two quantities: t, the elapsed days, placed first, and
    // Date, a text placed last.
    EXPECT_EQ(Noms(), QStringList({"t", "Longitude", "RA", "Distance", "Flag", "Date"}));
    EXPECT_EQ(G("t").nomUnite(), "jour");
    EXPECT_EQ(G("Longitude").nomUnite(), "°");
    EXPECT_EQ(G("RA").nomUnite(), "°");
    EXPECT_EQ(G("Distance").nomUnite(), "ua");
    const Tpage& page = *tabPages[1];
    ASSERT_EQ(page.nmes(), 2);
    EXPECT_EQ(page.CommentaireP, "Mars - ecliptic");
    EXPECT_DOUBLE_EQ(V("t", 0), 0);
    // 2460375.0 - 2460374.5: t counts days from the first row.
    EXPECT_DOUBLE_EQ(V("t", 1), 0.5);
    // The expected text is made by QLocale too, so the abbreviated month follows Qt's own French
    // data.
    EXPECT_EQ(page.TexteVar(G("Date").indexG, 0),
              QLocale(QLocale::French, QLocale::France).toString(QDate(2024, 3, 5), "dd MMM yyyy"));
    // 12 + 30/60 + 36/3600 = 12.51.
    EXPECT_DOUBLE_EQ(V("Longitude", 0), 12.51);
    // The cell is "-0 30 0". Its sign stands on a zero, so it has to be taken from the text; the
    // number -0 would lose it and give +0.5.
    EXPECT_DOUBLE_EQ(V("Longitude", 1), -0.5);
    // 2 h 14 min 30.5 s: the half second is 7.5".
    EXPECT_DOUBLE_EQ(V("RA", 0), 33.625 + 7.5 / 3600);
    // 2 h 30 min is 2.5 hours, at 15 degrees an hour.
    EXPECT_DOUBLE_EQ(V("RA", 1), 37.5);
    EXPECT_DOUBLE_EQ(V("Distance", 1), 1.6);
    // The integer column keeps its quantity, but its values are missing.
    EXPECT_TRUE(std::isnan(V("Flag", 0)));
    const TreglagesGrapheTexte& graphe = vue.GrapheVariab();
    // The angle goes on x and the distance on y, which is what the polar option below needs; the
    // second curve has the date.
    EXPECT_EQ(graphe.coordonnee[1].nomX, "Longitude");
    EXPECT_EQ(graphe.coordonnee[1].nomY, "Distance");
    EXPECT_EQ(graphe.coordonnee[2].nomY, "Date");
    EXPECT_TRUE(graphe.OptionGraphe.contient(OgPolaire));
    EXPECT_TRUE(graphe.OptionGraphe.contient(OgOrthonorme));
    EXPECT_TRUE(graphe.configCharge);
    EXPECT_EQ(modeAcquisition, acqFichier);
}

// The current tables of the ephemeris service: the default namespace, no prefix, and the
// sexagesimal angles in the units "h min s" and "deg arcmin arcsec", written as characters.
TEST_F(VOTable, Version14SansPrefixe)
{
    const QByteArray table =
        "<VOTABLE version=\"1.4\" xmlns=\"http://www.ivoa.net/xml/VOTable/v1.3\"><RESOURCE><TABLE>"
        "<FIELD name=\"Date\" datatype=\"char\" arraysize=\"*\"><DESCRIPTION>Date (ISO format)</DESCRIPTION>"
        "</FIELD><FIELD name=\"RA\" unit=\"h min s\" datatype=\"char\" arraysize=\"13\"/>"
        "<FIELD name=\"DEC\" datatype=\"char\" arraysize=\"13\" unit=\"deg arcmin arcsec\"/>"
        "<FIELD name=\"Dobs\" datatype=\"double\" unit=\"au\"/><DATA><TABLEDATA>"
        "<TR><TD>2024-03-05T00:00:00.00</TD><TD> 23 46 59.1234</TD><TD>-02 53 52.512</TD><TD>2.10</TD></TR>"
        "<TR><TD>2024-03-06T00:00:00.00</TD><TD> 23 49 21.5</TD><TD>-02 38 28.01</TD><TD>2.11</TD></TR>"
        "</TABLEDATA></DATA></TABLE></RESOURCE></VOTABLE>";
    ASSERT_TRUE(ImporteVOTable(Ecrit(table), true));
    // Here too the date comes first, as ISO text this time, and it is split into t and a text Date
    // in the same way.
    EXPECT_EQ(Noms(), QStringList({"t", "RA", "DEC", "Dobs", "Date"}));
    ASSERT_EQ(tabPages[1]->nmes(), 2);
    EXPECT_EQ(G("RA").nomUnite(), "°");
    EXPECT_EQ(G("DEC").nomUnite(), "°");
    // About 356.746 degrees. The cell starts with a blank, which must not count as an empty first
    // part.
    EXPECT_NEAR(V("RA", 0), (23 + 46 / 60.0 + 59.1234 / 3600) * 15, 1E-9);
    // The minus sign applies to the minutes and seconds as well: about -2.898, not -2 + 0.898.
    EXPECT_NEAR(V("DEC", 0), -(2 + 53 / 60.0 + 52.512 / 3600), 1E-9);
    EXPECT_NEAR(V("RA", 1), (23 + 49 / 60.0 + 21.5 / 3600) * 15, 1E-9);
    EXPECT_DOUBLE_EQ(V("Dobs", 1), 2.11);
}

// The attributes of a field or a parameter in every order give the same columns: the order of
// XML attributes means nothing.
TEST_F(VOTable, AttributsDansTousLesOrdres)
{
    // Writes one field with its three attributes in the order given: 0 is the name, 1 the type, 2
    // the unit.
    const auto champ = [](std::array<int, 3> ordre, const char* nom, const char* type, const char* unite) {
        const QByteArray attributs[] = {QByteArray("name=\"") + nom + '"',
                                        QByteArray("datatype=\"") + type + '"',
                                        QByteArray("unit=\"") + unite + '"'};
        QByteArray f = "<vot:FIELD";
        for (const int k : ordre)
            f += ' ' + attributs[k];
        return f + "/>";
    };
    // The order must start sorted: next_permutation then goes through all six and returns false
    // once it is back at the first.
    std::array<int, 3> ordre{0, 1, 2};
    do {
        SCOPED_TRACE(testing::Message() << ordre[0] << ordre[1] << ordre[2]);
        RazDocument();
        // Two attributes have only two orders; comparing the first two indices gives each of them
        // in three of the six rounds.
        const QByteArray parametre = ordre[0] < ordre[1] ? "<vot:PARAM ID=\"targetname\" value=\"Mars\"/>"
                                                         : "<vot:PARAM value=\"Mars\" ID=\"targetname\"/>";
        const QByteArray champs = champ(ordre, "Distance", "double", "au") +
                                  champ(ordre, "RA", "char", "h:m:s") +
                                  champ(ordre, "Longitude", "double", "deg");
        ASSERT_TRUE(ImporteVOTable(Ecrit(Table(parametre, champs, Ligne({"1.5", "2 14 30", "12.5"}))), true));
        // Without a date column there is no t, and the quantities keep the order of the fields.
        EXPECT_EQ(Noms(), QStringList({"Distance", "RA", "Longitude"}));
        EXPECT_EQ(G("Distance").nomUnite(), "ua");
        EXPECT_EQ(G("RA").nomUnite(), "°");
        EXPECT_EQ(G("Longitude").nomUnite(), "°");
        EXPECT_DOUBLE_EQ(V("Distance", 0), 1.5);
        EXPECT_DOUBLE_EQ(V("RA", 0), 33.625);
        EXPECT_DOUBLE_EQ(V("Longitude", 0), 12.5);
        EXPECT_EQ(tabPages[1]->CommentaireP, "Mars");
    } while (std::next_permutation(ordre.begin(), ordre.end()));
}

TEST_F(VOTable, DateLoinDuDebutEtGrapheXY)
{
    const QByteArray xy = "<vot:FIELD name=\"X\" datatype=\"double\"/><vot:FIELD name=\"Y\" datatype=\"double\"/>"
                          "<vot:FIELD name=\"Date\" datatype=\"char\"><vot:DESCRIPTION>ISO date</vot:DESCRIPTION>"
                          "</vot:FIELD>";
    ASSERT_TRUE(ImporteVOTable(
        Ecrit(Table({}, xy,
                    Ligne({"1", "2", "2024-03-05T12:00:00.5"}) + Ligne({"3", "4", "2024-03-06"}) +
                        Ligne({"5", "6", "2024-03-06T06:00:00.250Z"}))),
        true));
    // With the date in the third column no t is made. Date stays in its place, and its values are
    // numbers of days instead of a text.
    EXPECT_EQ(Noms(), QStringList({"X", "Y", "Date"}));
    // The decimals of the seconds are kept (days from 1899-12-30, by hand).
    EXPECT_NEAR(V("Date", 0), 45356.500005787035, 1E-10);
    // An ISO date without a time is midnight, so the value is whole.
    EXPECT_DOUBLE_EQ(V("Date", 1), 45357);
    // Six hours is 0.25 day and 0.25 s adds about 0.0000028935. The Z at the end is accepted and
    // does not shift the time.
    EXPECT_NEAR(V("Date", 2), 45357.250002893516, 1E-10);
    EXPECT_EQ(vue.GrapheVariab().coordonnee[1].nomX, "X");
    EXPECT_EQ(vue.GrapheVariab().coordonnee[1].nomY, "Y");
    // No column is an angle here, so the first two are drawn as plain x and y.
    EXPECT_FALSE(vue.GrapheVariab().OptionGraphe.contient(OgPolaire));
}

TEST_F(VOTable, FusionDansLesGrandeursDuDocument)
{
    ASSERT_TRUE(ImporteVOTable(Ecrit(Table(params, champs, lignes)), true));
    // Kept to check that the merge adds a page but no quantity.
    const int grandeurs = NbreGrandeurs;
    // Only Date and Distance exist in the document. Inconnue stands between them, so passing it
    // over must not shift the values of Distance.
    const QByteArray autres = "<vot:FIELD name=\"Date\" datatype=\"double\"/>"
                              "<vot:FIELD name=\"Inconnue\" datatype=\"double\"/>"
                              "<vot:FIELD name=\"Distance\" datatype=\"double\"/>";
    ASSERT_TRUE(ImporteVOTable(Ecrit(Table({}, autres,
                                           Ligne({"2460380.5", "7", "2.5"}) + Ligne({"2460381.5", "8", "2.6"}) +
                                               Ligne({"2460382.0", "9", "2.7"})),
                                     "ajout.xml"),
                               false));
    EXPECT_EQ(NbreGrandeurs, grandeurs);
    ASSERT_EQ(NbrePages, 2);
    ASSERT_EQ(tabPages[2]->nmes(), 3);
    // On the added page t starts again from that page's own first date: 2460381.5 - 2460380.5 = 1,
    // then 1.5 for the last row.
    EXPECT_DOUBLE_EQ(V("t", 1, 2), 1);
    EXPECT_DOUBLE_EQ(V("t", 2, 2), 1.5);
    EXPECT_DOUBLE_EQ(V("Distance", 2, 2), 2.7);
    // 2460380.5 is six days after 2460374.5, which is 5 March.
    EXPECT_EQ(tabPages[2]->TexteVar(G("Date").indexG, 0),
              QLocale(QLocale::French, QLocale::France).toString(QDate(2024, 3, 11), "dd MMM yyyy"));
}

TEST_F(VOTable, FichiersRefuses)
{
    // Well-formed, but the root is not VOTABLE, and this gets its own message.
    EXPECT_FALSE(ImporteVOTable(Ecrit("<TABLE/>"), true));
    EXPECT_EQ(erreurFichier, "The file is not a VOTable");
    // A service's answer without a table: no page, and a message.
    EXPECT_FALSE(ImporteVOTable(Ecrit("<VOTABLE><RESOURCE><INFO name=\"QUERY_STATUS\" value=\"ERROR\"/>"
                                      "</RESOURCE></VOTABLE>"),
                                true));
    EXPECT_EQ(erreurFichier, "Incorrect data in file");
    EXPECT_EQ(NbreGrandeurs, 0);
    EXPECT_EQ(NbrePages, 0);

    const QByteArray date = "<vot:FIELD name=\"Date\" datatype=\"double\"/>";
    struct Cas {
        const char* nom;
        QByteArray corps;
    };
    // Taking off the last five characters cuts the closing tag of the root, so the error comes
    // after the rows have all gone by. In the second case the first date is good and the second is
    // not: one unreadable date fails the whole file instead of losing a row.
    const Cas cas[] = {{"mal formé", Table({}, champs, lignes).chopped(5)},
                       {"date illisible", Table({}, date, Ligne({"2460374.5"}) + Ligne({"hier"}))}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        RazDocument();
        // Cleared so that the message checked comes from this import and not from an earlier one.
        erreurFichier.clear();
        EXPECT_FALSE(ImporteVOTable(Ecrit(c.corps), true));
        EXPECT_EQ(erreurFichier, "File read error");
        EXPECT_EQ(NbrePages, 0);

        // A failed merge leaves the document as it was.
        RazDocument();
        ASSERT_TRUE(ImporteVOTable(Ecrit(Table(params, champs, lignes), "base.xml"), true));
        const QStringList noms = Noms();
        // The same broken file, now as a merge. The quantities, the page count, the current page
        // and the rows of page 1 must all be as before the attempt.
        EXPECT_FALSE(ImporteVOTable(Ecrit(c.corps), false));
        EXPECT_EQ(erreurFichier, "File read error");
        EXPECT_EQ(Noms(), noms);
        EXPECT_EQ(NbrePages, 1);
        EXPECT_EQ(pageCourante, 1);
        EXPECT_EQ(tabPages[1]->nmes(), 2);
    }
}

TEST_F(VOTable, ChampsAuDelaDe33LaissesAvecUnMessage)
{
    // Forty fields c0 to c39, each with its own number as its single value, so the value alone
    // tells which column it came from.
    QByteArray champs40, cellules = "<vot:TR>";
    for (int j = 0; j < 40; ++j) {
        champs40 += "<vot:FIELD name=\"c" + QByteArray::number(j) + "\" datatype=\"double\"/>";
        cellules += "<vot:TD>" + QByteArray::number(j) + "</vot:TD>";
    }
    ASSERT_TRUE(ImporteVOTable(Ecrit(Table({}, champs40, cellules + "</vot:TR>")), true));
    EXPECT_EQ(NbreGrandeurs, 33);
    // c32 is the thirty-third field, the last one kept.
    EXPECT_DOUBLE_EQ(V("c32", 0), 32);
    // One message for the seven fields left out, not one for each.
    EXPECT_EQ(utilisateur.messages.size(), 1);
}

} // namespace
