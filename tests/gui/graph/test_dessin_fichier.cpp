/*
 * Checks that a graph annotation survives saving and loading, as a section of the line-based text
 * document and as an XML element, and what loading makes of old, damaged or out-of-range input. A
 * test fills a Tdessin, writes it through the fixture, reads the result into a fresh Tdessin on
 * the same graph and compares the fields. The text path runs through the global fichierTexte,
 * which has to be closed again even after a load that threw; the XML path stays in memory.
 */
#include "dessin_essai.h"

#include "util/erreurs.h"
#include "util/tavutil_fichier.h"

#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

class FichierDessin : public DessinEssai {
protected:
    void TearDown() override
    {
        // A load that threw leaves fichierTexte open, so it is closed first, while the directory
        // still exists. The end-of-file flag and the current line are globals too and would carry
        // over into the next test.
        ferme();
        finFichier = false;
        ligneCourante.clear();
        DessinEssai::TearDown();
    }
    // Drops an EInOutError from Ferme, so that cleaning up after a failed load cannot fail the
    // test itself.
    static void ferme()
    {
        try {
            fichierTexte.Ferme();
        } catch (const EInOutError&) {
        }
    }
    QString chemin() const { return dossier.filePath(QStringLiteral("essai.tw3")); }

    // The lines written for d, with their section head.
    QStringList ecrit(const Tdessin& d)
    {
        // The count from NbreData goes into the section head before Store writes the data, so the
        // two must agree: Load relies on it to know how many text lines follow.
        fichierTexte.OuvreEcriture(chemin());
        EcritEnTete(MarqueurSection, d.NbreData(), QStringLiteral("DESSIN"));
        d.Store();
        fichierTexte.Ferme();
        QFile f(chemin());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        // The section head lands at index 0, so index n is data line n.
        return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    }
    // A new annotation of the graph read from these lines, the first being the section head.
    std::unique_ptr<Tdessin> lit(const QStringList& lignes)
    {
        QFile f(chemin());
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(lignes.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
        f.close();
        EXPECT_TRUE(fichierTexte.OuvreLecture(chemin()));
        // Load starts with the section head as the current line, hence this one read before it. If
        // Load throws, the Ferme below is skipped and the test has to call ferme().
        LitLigne();
        auto d = std::make_unique<Tdessin>(&g);
        d->Load();
        fichierTexte.Ferme();
        return d;
    }
    static QByteArray xml(const Tdessin& d)
    {
        QByteArray octets;
        QXmlStreamWriter w(&octets);
        // StoreXML writes into an element that the caller opens and closes.
        w.writeStartElement(QStringLiteral("TEXTE"));
        d.StoreXML(w);
        w.writeEndElement();
        return octets;
    }
    std::unique_ptr<Tdessin> litXml(const QByteArray& octets)
    {
        QXmlStreamReader r(octets);
        EXPECT_TRUE(r.readNextStartElement());
        auto d = std::make_unique<Tdessin>(&g);
        d->LoadXML(r);
        EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
        return d;
    }

    // An annotation whose every stored field differs from a new one's.
    static void remplit(Tdessin& d)
    {
        // compare uses exact equality on doubles, so these values must come back from their text
        // form without any rounding.
        d.x1 = 1.5;
        d.y1 = -2e-7;
        d.x2 = 3e12;
        d.y2 = 4;
        d.hauteur = 7;
        d.NumPage = 2;
        d.iMonde = 3;
        d.Identification = identAnimation;
        d.TexteLigne = tlEquation;
        d.NumPoint = 5;
        d.couleurFond = clYellow;
        d.NumCoord = 2;
        d.pen = {clRed, psDashDot, 3};
        d.isTitre = true;
        d.isOpaque = true;
        d.souligne = true;
        d.vertical = true;
        d.avecCadre = true;
        d.centre = false;
        d.isTexte = false;
        d.avecLigneRappel = true;
        d.MotifTexte = mtDoubleFleche;
        // Stored as typed, including the empty line, the quotes and the placeholder, which is not
        // replaced on saving.
        d.Texte = {"first line", "x = \"2\"", "", "%M1"};
    }
    // With pointLabelFields false, NumPoint and NumCoord are left out, as the XML holds them for
    // point labels only. Texte is not compared here.
    static void compare(const Tdessin& a, const Tdessin& b, bool pointLabelFields = true)
    {
        EXPECT_EQ(a.x1, b.x1);
        EXPECT_EQ(a.y1, b.y1);
        EXPECT_EQ(a.x2, b.x2);
        EXPECT_EQ(a.y2, b.y2);
        EXPECT_EQ(a.hauteur, b.hauteur);
        EXPECT_EQ(a.NumPage, b.NumPage);
        EXPECT_EQ(a.iMonde, b.iMonde);
        EXPECT_EQ(a.Identification, b.Identification);
        EXPECT_EQ(a.TexteLigne, b.TexteLigne);
        if (pointLabelFields) {
            EXPECT_EQ(a.NumPoint, b.NumPoint);
            EXPECT_EQ(a.NumCoord, b.NumCoord);
        }
        EXPECT_EQ(a.couleurFond, b.couleurFond);
        EXPECT_EQ(a.pen.couleur, b.pen.couleur);
        EXPECT_EQ(a.pen.style, b.pen.style);
        EXPECT_EQ(a.pen.largeur, b.pen.largeur);
        EXPECT_EQ(a.isTitre, b.isTitre);
        EXPECT_EQ(a.isOpaque, b.isOpaque);
        EXPECT_EQ(a.souligne, b.souligne);
        EXPECT_EQ(a.vertical, b.vertical);
        EXPECT_EQ(a.avecCadre, b.avecCadre);
        EXPECT_EQ(a.centre, b.centre);
        EXPECT_EQ(a.isTexte, b.isTexte);
        EXPECT_EQ(a.avecLigneRappel, b.avecLigneRappel);
        EXPECT_EQ(a.MotifTexte, b.MotifTexte);
    }

    // Deleted with the fixture, after TearDown has closed the file inside it.
    QTemporaryDir dossier;
};

TEST_F(FichierDessin, TextDocumentRoundTrip)
{
    Tdessin d(&g);
    remplit(d);
    // 14 fixed lines plus the 4 of Texte give 18; the head makes 19.
    EXPECT_EQ(d.NbreData(), 18);
    const QStringList lignes = ecrit(d);
    ASSERT_GE(lignes.size(), 19);
    EXPECT_EQ(lignes[0], "&18 DESSIN");
    // In order: page 2, iMonde 3, identAnimation as 1, tlEquation as 2, NumPoint 5, the
    // background, NumCoord 2. Red is the low byte of a colour, so yellow is 255 + 255 * 256 =
    // 65535.
    EXPECT_EQ(lignes[6], "2 3 1 2 5 65535 2");
    EXPECT_EQ(lignes[7], "255 3 3 1 1");
    EXPECT_EQ(lignes[14], "6");
    EXPECT_EQ(lignes[18], "%M1");

    const auto lu = lit(lignes);
    compare(d, *lu);
    EXPECT_EQ(lu->Texte, d.Texte);
}

TEST_F(FichierDessin, OldAndDamagedTextDocuments)
{
    // Line 6 of an old document holds only the page, line 7 only the colour.
    const QStringList ancien = {"&15 DESSIN", "1", "2", "3", "4", "5", "2", "16711680", "0", "0", "1", "1", "1", "0", "3", "label"};
    const auto d = lit(ancien);
    const Tdessin neuf(&g);
    EXPECT_EQ(d->NumPage, 2);
    EXPECT_EQ(d->iMonde, 1);
    EXPECT_EQ(d->Identification, identNone);
    EXPECT_EQ(d->TexteLigne, tlNone);
    EXPECT_EQ(d->couleurFond, neuf.couleurFond);
    // 16711680 is 255 * 65536, blue being the high byte.
    EXPECT_EQ(d->pen.couleur, clBlue);
    EXPECT_EQ(d->pen.style, psSolid);
    EXPECT_EQ(d->pen.largeur, 1);
    EXPECT_TRUE(d->avecCadre && d->centre && d->isTexte);
    EXPECT_EQ(d->MotifTexte, mtVert);
    EXPECT_EQ(d->Texte, QStringList{"label"});

    // Values out of their range fall back; a line that holds no number is an input error.
    QStringList horsBornes = ancien;
    // The line still holds numbers, so it loads; 99, 42 and -1 are each replaced on their own.
    horsBornes[6] = "0 99 42 -1";
    horsBornes[14] = "12";
    const auto h = lit(horsBornes);
    EXPECT_EQ(h->iMonde, 1);
    EXPECT_EQ(h->Identification, identNone);
    EXPECT_EQ(h->TexteLigne, tlNone);
    EXPECT_EQ(h->MotifTexte, mtNone);
    for (int ligne : {5, 6, 7, 14}) {
        SCOPED_TRACE(ligne);
        QStringList abime = ancien;
        abime[ligne] = "two";
        EXPECT_THROW(lit(abime), EInOutError);
        ferme();
    }

    // A line count that the file does not back stops at its end with the read error, at once
    // and without taking memory for the count.
    for (const char* compte : {"&10000000 DESSIN", "&2147483647 DESSIN", "&17 DESSIN"}) {
        // The last count is the near miss: 17 - 14 announces 3 text lines where the file has 1.
        SCOPED_TRACE(compte);
        QStringList coupe = ancien;
        coupe[0] = compte;
        EXPECT_ANY_THROW(lit(coupe));
        ferme();
    }
}

TEST_F(FichierDessin, APointLabelTakesTheColourOfItsCurveSetting)
{
    // Setting 2 plots u in lime. NumCoord holds the index of a quantity, so loading finds the
    // setting through u->indexG and lets its colour replace the red that was stored.
    g.coordonnee[2].nomY = QStringLiteral("u");
    g.coordonnee[2].codeY = u->indexG;
    g.coordonnee[2].couleur = clLime;
    Tdessin d(&g);
    d.Identification = identCoord;
    d.NumCoord = u->indexG;
    d.pen.couleur = clRed;
    EXPECT_EQ(lit(ecrit(d))->pen.couleur, clLime);
    // A quantity no setting plots keeps the colour stored.
    d.NumCoord = y->indexG;
    EXPECT_EQ(lit(ecrit(d))->pen.couleur, clRed);
}

TEST_F(FichierDessin, XmlRoundTrip)
{
    Tdessin d(&g);
    remplit(d);
    const QByteArray octets = xml(d);
    // The point-label fields are written for point labels only.
    EXPECT_FALSE(octets.contains("NumCoord"));
    const auto lu = litXml(octets);
    compare(d, *lu, false);
    EXPECT_EQ(lu->Texte, d.Texte);

    // As a point label the annotation has its two extra fields in the XML, so this comparison
    // includes them.
    d.Identification = identCoord;
    d.Texte = {"one"};
    const auto label = litXml(xml(d));
    compare(d, *label);
    EXPECT_EQ(label->Texte, d.Texte);
}

TEST_F(FichierDessin, UnreadableXmlFallsBack)
{
    // Element names are case-sensitive: <X1> does not overwrite the NaN left by the unreadable
    // <x1>. A decimal comma is accepted, "2,5" giving 2.5, and a colour can be given by name.
    const QByteArray octets = "<TEXTE><x1>abc</x1><H>z</H><withCadre>no</withCadre><isOpaque>0</isOpaque>"
                              "<Couleur>nonsense</Couleur><CouleurFond>clLime</CouleurFond><MONDE>99</MONDE>"
                              "<Motif>42</Motif><Extra><x2>5</x2></Extra><X1>7</X1><y2>2,5</y2></TEXTE>";
    const auto d = litXml(octets);
    EXPECT_TRUE(std::isnan(d->x1));
    EXPECT_EQ(d->hauteur, 0);
    EXPECT_TRUE(d->avecCadre);
    EXPECT_FALSE(d->isOpaque);
    EXPECT_EQ(d->pen.couleur, clBlue);
    EXPECT_EQ(d->couleurFond, clLime);
    EXPECT_EQ(d->iMonde, 1);
    EXPECT_EQ(d->MotifTexte, mtNone);
    EXPECT_EQ(d->x2, 0); // inside an unknown element
    EXPECT_EQ(d->y2, 2.5);

    // An element without children leaves the values of a new annotation.
    const auto vide = litXml("<TEXTE/>");
    compare(Tdessin(&g), *vide);
}

} // namespace
