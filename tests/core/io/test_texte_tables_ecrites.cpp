// Text tables as people write them: commas between whole numbers, a column of words beside the
// numbers, header names with characters the name rules refuse. Every column gets its quantity
// (a column of words none), every row its values, and a table that read no number is refused.
#include "io/texte_echange.h"
#include "texte_outils.h"

#include <QFile>

#include <cmath>

namespace {

TEST(TexteLignes, DesVirgulesEnNombreEgalSurLesNomsEtLesLignesLesSeparent)
{
    VerifieSeparateurs({
        {{"t,x,y", "0,1,10", "1,2,20"}, sComma, u','},
        {{"t,x", "1,2"}, sComma, u','},
        {{"essai 3", "t,x", "s,m", "0,1", "1,2"}, sComma, u','},
        {{"t,x,note", "0,1,ok", "1,2,bad"}, sComma, u','},
        // Decimal commas between blanks, a comment with a comma: blank-separated still.
        {{"t, x", "0,5 1,5", "1,5 2,5"}, sBlanc, u' '},
        {{"Mesures du 3 mars, salle 2", "t x", "0,5 1,5", "1 2"}, sBlanc, u' '},
        {{"t,x", "0,1,2", "1,2,3"}, sBlanc, u' '},
    });
}

TEST(TexteLignes, UnCaractereRefuseNeCoupePasUnNomEnDeux)
{
    TtableTexte table;
    table.avecTab = sBlanc;
    QStringList noms, unites;
    table.DecoupeNoms(QStringLiteral("time heat_flux Temp\u00E9rature(K) x/m"), noms, unites, false);
    EXPECT_EQ(noms, QStringList({"time", "heat_flux", "Temp\u00E9rature", "x"}));
    EXPECT_EQ(unites, QStringList({"", "", "K", "m"}));
}

class TexteEcrit : public DocumentTexte {
protected:
    QString Ecrit(const QByteArray& octets, const QString& nom = QStringLiteral("table.txt"))
    {
        const QString chemin = this->chemin(nom);
        QFile f(chemin);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(octets);
        return chemin;
    }
};

TEST_F(TexteEcrit, UnFichierDEntiersSeparesParDesVirgulesSeLit)
{
    for (const char* nom : {"mesures.txt", "mesures.dat"}) {
        SCOPED_TRACE(nom);
        RazDocument();
        ASSERT_TRUE(echange.ImporteFichierTableur(Ecrit("t,x,y\r\n0,1,10\r\n1,2,20\r\n2,3,30\r\n", nom)));
        EXPECT_EQ(Noms(), QStringList({"t", "x", "y"}));
        ASSERT_EQ(tabPages[1]->nmes(), 3);
        EXPECT_EQ(V("y", 2), 30);
    }
}

TEST_F(TexteEcrit, UneTableSansAucunNombreEstRefusee)
{
    // Lines of words under the names, and no row: no table.
    for (const QByteArray& texte : {QByteArray("t\tx\r\ns\tm\r\n"), QByteArray("t;x\r\na;b\r\nc;d\r\n")}) {
        SCOPED_TRACE(texte.toStdString());
        RazDocument();
        erreurFichier.clear();
        EXPECT_FALSE(echange.ImporteFichierTableur(Ecrit(texte)));
        EXPECT_EQ(erreurFichier, "Incorrect file format");
    }
}

TEST_F(TexteEcrit, UneLigneDeDonneesNEstNiUnitesNiSignifications)
{
    // A row with one word right after the names is a row: its word is one value that could not be
    // read, and the user hears of it.
    ASSERT_TRUE(echange.ImporteFichierTableur(Ecrit("t\tx\ty\r\n0\t1\tn/a\r\n1\t2\t3\r\n2\t3\t4\r\n")));
    EXPECT_EQ(Noms(), QStringList({"t", "x", "y"}));
    EXPECT_TRUE(G("x").nomUnite().isEmpty());
    EXPECT_TRUE(G("y").fonct->expression.isEmpty());
    ASSERT_EQ(tabPages[1]->nmes(), 3);
    EXPECT_TRUE(std::isnan(V("y", 0)));
    EXPECT_EQ(V("y", 1), 3);
    EXPECT_EQ(utilisateur.messages,
              QStringList{"1 value(s) could not be read as numbers: they are left missing."});

    // The units line still is one when the rows follow it.
    RazDocument();
    utilisateur.messages.clear();
    ASSERT_TRUE(echange.ImporteFichierTableur(Ecrit("t\tx\r\ns\tm\r\ntemps\tposition\r\n0\t1\r\n")));
    EXPECT_EQ(G("x").nomUnite(), "m");
    EXPECT_EQ(G("x").fonct->expression, "position");
    EXPECT_TRUE(utilisateur.messages.isEmpty());
}

TEST_F(TexteEcrit, UneColonneDeMotsNeDonneAucuneGrandeur)
{
    // A copied table: the sample names and the comments are words; the masses are read.
    Texte({"Sample\tm\tnote", "\tg\t", "A\t1,25\tgood", "B\t2.5\tbad", "C\t3\t"});
    ASSERT_TRUE(echange.LitDonneesNouveau());
    EXPECT_EQ(Noms(), QStringList({"m"}));
    EXPECT_EQ(G("m").nomUnite(), "g");
    ASSERT_EQ(tabPages[1]->nmes(), 3);
    EXPECT_EQ(V("m", 0), 1.25);
    EXPECT_EQ(V("m", 2), 3);
}

TEST_F(TexteEcrit, LesNomsDEnTeteDonnentUneGrandeurParColonne)
{
    ASSERT_TRUE(echange.ImporteFichierTableur(
        Ecrit("time heat_flux Temp\xC3\xA9rature\r\n0 1.5 20\r\n1 2.5 21\r\n2 3.5 22\r\n")));
    EXPECT_EQ(Noms(), QStringList({"time", "heatflux", "Temperature"}));
    EXPECT_EQ(G("heatflux").fonct->expression, "heat_flux");
    EXPECT_EQ(V("heatflux", 1), 2.5);
    EXPECT_EQ(V("Temperature", 2), 22);
}

// A pointing table saved without its title line: its units are separated as its names are, by
// semicolons, whatever its rows' decimal marks, as a new document and as a page added to it.
TEST_F(TexteEcrit, UneTableDePointagesSansTitreLitSesUnitesAuxPointsVirgules)
{
    for (const char* unites : {"ms;cm;cm;", "ms;cm;cm"})
        for (const char* rangee : {"0;1,5;2", "0;1.5;2", "0;1;2"}) {
            SCOPED_TRACE(std::string(unites) + " " + rangee);
            const QByteArray texte =
                QByteArray("t;x;y;\r\n") + unites + "\r\n" + rangee + "\r\n" + rangee + "\r\n";
            const double x = QByteArray(rangee).contains("1;") ? 1 : 1.5;
            RazDocument();
            ASSERT_TRUE(echange.ImporteFichierTableur(Ecrit(texte)));
            EXPECT_EQ(Noms(), QStringList({"t", "x", "y"}));
            EXPECT_EQ(QStringList({G("t").nomUnite(), G("x").nomUnite(), G("y").nomUnite()})
                          .join(u'|')
                          .toStdString(),
                      "ms|cm|cm");
            ASSERT_EQ(tabPages[1]->nmes(), 2);
            EXPECT_EQ(V("x", 1), x);
            EXPECT_EQ(V("y", 1), 2);

            echange.donnees = QString::fromLatin1(texte).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
            echange.reponses = {resultatAjoutPage};
            ASSERT_EQ(echange.LitDonneesAjout(), resultatAjoutPage);
            ASSERT_EQ(NbrePages, 2);
            EXPECT_EQ(Noms(), QStringList({"t", "x", "y"}));
            EXPECT_EQ(G("t").nomUnite().toStdString(), "ms");
            EXPECT_EQ(V("x", 1, 2), x);
        }
}

// Columns added to the page from the clipboard: a column of words makes no quantity.
TEST_F(TexteEcrit, LesColonnesAjouteesLaissentLaColonneDeMots)
{
    Ajoute(QStringLiteral("t"));
    Page(2);
    Texte({"y\tnote", "m\t", "2,5\tok", "3.5\tbad"});
    echange.AjouteColonnesDonnees();
    EXPECT_EQ(Noms(), QStringList({"t", "y"}));
    EXPECT_EQ(G("y").nomUnite(), "m");
    EXPECT_EQ(V("y", 0), 2.5);
    EXPECT_EQ(V("y", 1), 3.5);
}

} // namespace
