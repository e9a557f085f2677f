// Ephemeris listings among the text table files: the text listing ("$$SOE") and the
// comma-separated listing ("# Nb rows"), read through the text-table reader.
#include "io/texte_echange.h"
#include "io/texte_graphe.h"
#include "texte_outils.h"

#include <cmath>

namespace {

class Ephemerides : public DocumentTexte {
protected:
    // The bytes are written as given, so a test controls the encoding. The file is closed when f
    // goes out of scope, before the path is used.
    QString Fichier(const QString& nom, const QByteArray& contenu)
    {
        const QString c = chemin(nom);
        QFile f(c);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenu);
        return c;
    }
    // Goes through the ordinary table import, so that recognising a listing is tested along with
    // decoding it.
    bool Importe(const QByteArray& contenu, const QString& nom = QStringLiteral("mars.txt"))
    {
        return echange.ImporteFichierTableur(Fichier(nom, contenu));
    }
};

// A text listing of Mars: four columns, rows from 2024-03-05 12:30:45.
QByteArray Listing(const QByteArray& lignes, const QByteArray& entete = {})
{
    // entete goes between the title of the columns and their list, and the rows follow $$SOE
    // directly. No end mark is added: a test that wants $$EOE appends it to its rows.
    return "Éphémérides du Corps du système solaire\n"
           "Corps : Mars\n"
           "Système de coordonnées : héliocentrique, Sphériques, Astrométrique\n"
           "Époque J2000\n"
           "Colonnes :\n" +
           entete +
           "1 : Date\n"
           "2 : λ (deg)\n"
           "3 : β (deg)\n"
           "4 : Distance (au)\n"
           "$$SOE\n" +
           lignes;
}

// Each row spells its longitude in another way: degrees, minutes and seconds with signs, a quoted
// triple separated by blanks, and a plain decimal number.
const QByteArray lignesMars = "2024-03-05T12:30:45.500 12°30'36\" 1.25 1.5\n"
                              "2024-03-06T00:30:45.000 \"-0 30 0\" 1.5 1.6\n"
                              "2024-03-07T12:30:45.000 123.456 1.75 1.7\n";

TEST_F(Ephemerides, ListingTexteDonneUnePageDeLongitudesEnGraphePolaire)
{
    ASSERT_TRUE(Importe(Listing(lignesMars + "$$EOE\n")));
    // The time t is built from the dates and comes first, while the date itself is kept as a text
    // quantity at the end.
    EXPECT_EQ(Noms(), QStringList({"t", "λ", "β", "r", "Date"}));
    EXPECT_EQ(G("t").nomUnite(), "jour");
    EXPECT_EQ(G("λ").nomUnite(), "°");
    EXPECT_EQ(G("β").nomUnite(), "°");
    EXPECT_EQ(G("r").nomUnite(), "ua");
    EXPECT_EQ(G("r").fonct->expression, "Distance to the Sun in astronomical units");
    EXPECT_EQ(G("Date").fonct->genreC, g_texte);
    const Tpage& page = *tabPages[1];
    ASSERT_EQ(page.nmes(), 3);
    EXPECT_EQ(page.CommentaireP,
              "Mars : Système de coordonnées : héliocentrique, Sphériques, Astrométrique");
    // The first time has half a second more than the others: 43199.5 s, then 172799.5 s later.
    EXPECT_DOUBLE_EQ(V("t", 0), 0);
    // t is in days, so it is multiplied by 86400 to compare seconds. The tolerance absorbs the
    // rounding of a fraction of a day.
    EXPECT_NEAR(V("t", 1) * 86400, 43199.5, 1E-5);
    EXPECT_NEAR(V("t", 2) * 86400, 172799.5, 1E-5);
    // 12°30'36" is 12 + 30/60 + 36/3600 = 12.51.
    EXPECT_DOUBLE_EQ(V("λ", 0), 12.51);
    // The sign of "-0 30 0" has to come from the text, because a whole part of zero cannot carry
    // it: the result is -0.5, not 0.5.
    EXPECT_DOUBLE_EQ(V("λ", 1), -0.5);
    EXPECT_DOUBLE_EQ(V("λ", 2), 123.456);
    EXPECT_DOUBLE_EQ(V("r", 2), 1.7);
    // The text of the date follows the French locale whatever the machine uses, and leaves out the
    // time of day.
    EXPECT_EQ(page.TexteVar(G("Date").indexG, 0),
              QLocale(QLocale::French, QLocale::France).toString(QDate(2024, 3, 5), "dd MMM yyyy"));
    EXPECT_TRUE(
        vue.memo.contains("'Data of the Institute of Celestial Mechanics and Ephemeris Calculation (IMCCE)"));
    const TreglagesGrapheTexte& graphe = vue.GrapheVariab();
    EXPECT_EQ(graphe.coordonnee[1].nomX, "λ");
    EXPECT_EQ(graphe.coordonnee[1].nomY, "r");
    EXPECT_EQ(graphe.coordonnee[2].nomY, "Date");
    // Longitude as abscissa and distance as ordinate make a polar plot, with equal scales on both
    // axes.
    EXPECT_EQ(graphe.OptionGraphe, (TsetOptionGraphe{OgPolaire, OgOrthonorme}));
    EXPECT_TRUE(graphe.configCharge);
    EXPECT_EQ(modeAcquisition, acqFichier);
}

TEST_F(Ephemerides, EnteteLuOctetParOctetEtLigneCourteQuiFinitLesLignes)
{
    // Every "é" of the header written as the two characters of its UTF-8 bytes.
    QByteArray listing = Listing(lignesMars);
    ASSERT_TRUE(Importe(listing.replace("é", "Ã©"))) << erreurFichier.toStdString();
    EXPECT_TRUE(tabPages[1]->CommentaireP.contains("Système de coordonnées"));
    // A line of 16 characters or fewer ends the rows: one row is too few for a page.
    RazDocument();
    // The first row is kept with its line end, then "court" stops the reading, so the three good
    // rows behind it are never reached.
    EXPECT_FALSE(Importe(Listing(lignesMars.left(lignesMars.indexOf('\n') + 1) + "court\n" + lignesMars)));
    EXPECT_EQ(NbrePages, 0);
}

TEST_F(Ephemerides, ListingMiriadeEtColonnesLaisseesDeCote)
{
    // The target, TT - UTC and XP columns give no quantity. The quoted fields contain blanks, and
    // the extension is passed in capitals below.
    const QByteArray miriade = "# Miriade ephemeris, Planetary_Theory INPOP, Time_Scale UTC\n"
                               "# Coordinates, targetType: asteroid, targetName: Ceres, frameCentre: geocentre, Coordinate: equatorial\n"
                               "# Nb rows 3\n"
                               "target,Date,RA (h:m:s),DEC (deg),Dobs (au),TT - UTC (s),XP (au),UTC\n"
                               "c,2024-03-05T00:00:00.000,\"2 30 00\",10.5,2.5,69.2,0.1,\"12 30 45.25\"\n"
                               "c,2024-03-06T00:00:00.000,\"2 31 00\",\"-0 30 0\",2.6,69.2,0.1,\"0 0 0.5\"\n"
                               "c,2024-03-07T00:00:00.000,\"2 32 00\",10.7,2.7,69.2,0.1,\"23 59 59.75\"\n";
    ASSERT_TRUE(Importe(miriade, "ceres.TXT")) << erreurFichier.toStdString();
    EXPECT_EQ(Noms(), QStringList({"t", "α", "δ", "d", "UTC", "Date"}));
    // Universal time as a fraction of a day, the decimals of its seconds kept.
    EXPECT_EQ(G("UTC").nomUnite(), "jour");
    // 12 h 30 min 45.25 s is 45045.25 s, divided by 86400. The next two rows are 0.5 s and
    // 86399.75 s, which would be wrong if decimals were cut.
    EXPECT_DOUBLE_EQ(V("UTC", 0), 0.5213570601851852);
    EXPECT_DOUBLE_EQ(V("UTC", 1), 5.787037037037037e-06);
    EXPECT_DOUBLE_EQ(V("UTC", 2), 0.9999971064814814);
    // Right ascension is given in hours and stored in degrees: 2 h 30 min is 2.5 × 15 = 37.5.
    EXPECT_DOUBLE_EQ(V("α", 0), 37.5);
    EXPECT_DOUBLE_EQ(V("δ", 1), -0.5);
    EXPECT_DOUBLE_EQ(V("d", 2), 2.7);
    EXPECT_DOUBLE_EQ(V("t", 2), 2);
    // The frame centre of the header ends up in the page comment.
    EXPECT_TRUE(tabPages[1]->CommentaireP.contains("; geocentric"));
    EXPECT_EQ(vue.GrapheVariab().coordonnee[1].nomX, "α");
    EXPECT_EQ(vue.GrapheVariab().coordonnee[1].nomY, "d");
}

TEST_F(Ephemerides, EntreesRefusees)
{
    struct Cas {
        const char* nom;
        QByteArray contenu;
        const char* message;
    };
    QByteArray sansDebut = Listing(lignesMars);
    sansDebut.replace("$$SOE\n", "");
    // A null message means that only the refusal is checked. For two rows, the search for a line
    // end starts before the final one, so the third row is cut off. In the last case a single row
    // mixing decimal degrees with minutes rejects the listing, although three good rows precede
    // it.
    const Cas cas[] = {
        {"sans $$SOE", sansDebut,
         "The ephemeris listing cannot be decoded: download it again from the IMCCE server, without changing "
         "it."},
        {"deux lignes", Listing(lignesMars.left(lignesMars.lastIndexOf('\n', lignesMars.size() - 2) + 1)),
         nullptr},
        {"degrés non entiers", Listing(lignesMars + "2024-03-08T00:00:00.000 1.5°30' 1 1\n"), nullptr},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        RazDocument();
        // Messages pile up from one case to the next, so they are cleared before each import.
        utilisateur.messages.clear();
        EXPECT_FALSE(Importe(c.contenu));
        EXPECT_EQ(NbrePages, 0);
        if (c.message) {
            EXPECT_EQ(utilisateur.messages,
                      QStringList(QString::fromUtf8(c.message).arg(chemin("mars.txt"))));
        }
    }
}

// Another service's listing: a text header, then rows of dates and sexagesimal angles that no
// reader knows. No quantity is named from its words: the file is no table.
TEST_F(Ephemerides, UnListingInconnuNEstPasUneTable)
{
    // The $$SOE and $$EOE marks are there as well, so these marks alone must not make a listing
    // acceptable.
    const QByteArray listing = "API VERSION: 1.2\nAPI SOURCE: NASA/JPL Horizons API\n\n"
                               "*******************************************************************\n"
                               " Revised: July 31, 2013             Mars                          499\n"
                               "Target body name: Mars (499)      {source: mar097}\n"
                               " Date__(UT)__HR:MN     R.A._(ICRF)_DEC\n$$SOE\n"
                               " 2024-Mar-05 00:00     22 05 53.63 -12 46 46.1\n"
                               " 2024-Mar-06 00:00     22 09 29.78 -12 28 19.2\n$$EOE\n";
    erreurFichier.clear();
    EXPECT_FALSE(Importe(listing, QStringLiteral("horizons.txt")));
    EXPECT_EQ(erreurFichier, "Incorrect file format");
}

TEST_F(Ephemerides, ColonnesEtLignesAuDelaDesTablesLaisseesAvecUnMessage)
{
    // 30 columns and 10,005 rows: the first 25 columns and 10,001 rows are read.
    QByteArray contenu = "# Miriade, Planetary_Theory, Time_Scale, Coordinates, targetType\n# Nb rows\nx,Date";
    // Counting from Date, the column written at j = 24 is the 25th, the last one read. It alone
    // has a name that yields a quantity, so finding Vmag shows that the limit does not cut one
    // column too soon.
    for (int j = 1; j < 30; ++j)
        contenu += j == 24 ? QByteArray(",Vmag") : ",c" + QByteArray::number(j);
    contenu += '\n';
    for (int r = 0; r < 10005; ++r)
        contenu += "c,2024-01-01T00:00:00" + QByteArray(",1.5").repeated(29) + '\n';
    ASSERT_TRUE(Importe(contenu, "long.txt")) << erreurFichier.toStdString();
    EXPECT_EQ(Noms(), QStringList({"t", "Vmag", "Date"}));
    EXPECT_EQ(tabPages[1]->nmes(), 10001);
    // One message for the columns left out and one for the rows, not one per row.
    EXPECT_EQ(utilisateur.messages.size(), 2);
}

} // namespace
