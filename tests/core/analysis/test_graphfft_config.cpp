/*
 * Checks that the settings of the Fourier graph survive being written and read in two forms, a
 * text block made of counted sections and an XML element. The text tests go through one file in a
 * temporary directory, written and read with the global fichierTexte, whose current line must
 * already hold the first section header when LitBlocFourier starts. The XML tests work on strings.
 * Besides the round trips, both groups feed short, unknown or out-of-range input to fix what the
 * readers keep, skip or replace.
 */
#include "analysis/graphfft_config.h"
#include "util/tavutil_fichier.h"

#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

class BlocFourier : public ::testing::Test {
protected:
    QString Chemin() const { return dossier.filePath("bloc.txt"); }
    // Writes raw lines, so a test can build blocks that EcritBlocFourier itself would not produce.
    void Ecrit(const QStringList& lignes)
    {
        fichierTexte.OuvreEcriture(Chemin());
        for (const QString& l : lignes)
            EcritLigne(l);
        fichierTexte.Ferme();
    }
    void Lit(TreglagesBlocFourier& r, const std::function<void(int)>& litDessin = {})
    {
        ASSERT_TRUE(fichierTexte.OuvreLecture(Chemin()));
        // LitBlocFourier starts from the current line, not from the next one, so the first header
        // has to be loaded before the call.
        LitLigne();
        LitBlocFourier(r, litDessin);
        fichierTexte.Ferme();
    }
    QStringList Lignes() const
    {
        QFile f(Chemin());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        // The file is decoded as Latin-1 with CR LF line ends. Empty parts are dropped, so the end
        // of the last line does not count as an extra line.
        return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    QTemporaryDir dossier;
};

TreglagesBlocFourier Reglages()
{
    // The window placement and typeFenetre keep their defaults here; a test that needs them sets
    // them itself. Without a placement no FENETRE section is written.
    TreglagesBlocFourier r;
    r.ListeY = {"u", "i"};
    r.nomFrequence = "f";
    r.superposePage = true;
    r.graduation = 3;
    r.MinidB = 1e-4;
    r.precisionFFT = 0.02;
    r.enveloppeSpectre = true;
    r.sonagramme = true;
    r.nbreHarmOpt = false;
    r.ordonnee = 2;
    r.ContinuInclus = true;
    r.temps = false;
    r.hauteurTemps = 140;
    r.decadeDB = 4;
    r.nbreHarmAff = 5;
    r.pasSonagrammeAff = 0.02;
    r.pasSonCalcul = 3;
    r.freqMaxSonagramme = 2500;
    return r;
}

TEST_F(BlocFourier, RoundTripKeepsEverySettingAndTheAnnotations)
{
    TreglagesBlocFourier r = Reglages();
    r.fenetre = std::array<int, 5>{2, 10, 20, 600, 400};
    fichierTexte.OuvreEcriture(Chemin());
    // The callback writes the drawing section inside the block. Its header announces 2 lines, and
    // exactly 2 must follow, since a reader relies on that count.
    EcritBlocFourier(r, [] {
        EcritEnTete(MarqueurSection, 2, QStringLiteral("DESSIN"));
        EcritLigne("a");
        EcritLigne("b");
    });
    EcritLigne("£0 FIN");
    fichierTexte.Ferme();
    const QStringList ecrit = Lignes();
    EXPECT_EQ(ecrit.first(), "&2 Y");
    // Index 5 because the names take three lines, the header and u, i, and the frequency name
    // takes two, its header and f.
    EXPECT_EQ(ecrit.indexOf("&18 OPTIONS"), 5);
    EXPECT_EQ(ecrit[5 + 6], "20"); // precision in thousandths

    TreglagesBlocFourier lu;
    int dessins = 0;
    // The reader hands over the announced line count and leaves the lines to the callback. It has
    // to read exactly that many, or the next header would be missed.
    Lit(lu, [&dessins](int n) {
        EXPECT_EQ(n, 2);
        LitLigne();
        LitLigne();
        ++dessins;
    });
    EXPECT_EQ(dessins, 1);
    EXPECT_EQ(lu.ListeY, r.ListeY);
    EXPECT_EQ(lu.nomFrequence, "f");
    EXPECT_TRUE(lu.superposePage && lu.enveloppeSpectre && lu.sonagramme && lu.ContinuInclus);
    EXPECT_FALSE(lu.nbreHarmOpt || lu.temps);
    EXPECT_EQ(lu.graduation, 3);
    EXPECT_DOUBLE_EQ(lu.MinidB, 1e-4);
    EXPECT_DOUBLE_EQ(lu.precisionFFT, 0.02);
    EXPECT_EQ(lu.ordonnee, 2);
    EXPECT_EQ(lu.hauteurTemps, 140);
    EXPECT_EQ(lu.decadeDB, 4);
    EXPECT_EQ(lu.nbreHarmAff, 5);
    EXPECT_DOUBLE_EQ(lu.pasSonagrammeAff, 0.02);
    EXPECT_EQ(lu.pasSonCalcul, 3);
    EXPECT_DOUBLE_EQ(lu.freqMaxSonagramme, 2500);
    EXPECT_EQ(lu.fenetre, r.fenetre);
    // Reading stops on the first line that does not belong to the block and leaves it current for
    // whoever reads on.
    EXPECT_EQ(ligneCourante, "£0 FIN");

    // Written again, the same lines.
    fichierTexte.OuvreEcriture(Chemin());
    EcritBlocFourier(lu, [] {
        EcritEnTete(MarqueurSection, 2, QStringLiteral("DESSIN"));
        EcritLigne("a");
        EcritLigne("b");
    });
    EcritLigne("£0 FIN");
    fichierTexte.Ferme();
    EXPECT_EQ(Lignes(), ecrit);
}

TEST_F(BlocFourier, EmptyListWritesNothingAndNoWindowSectionWithoutPlacement)
{
    TreglagesBlocFourier r;
    fichierTexte.OuvreEcriture(Chemin());
    EcritBlocFourier(r);
    fichierTexte.Ferme();
    EXPECT_TRUE(Lignes().isEmpty());

    r = Reglages();
    fichierTexte.OuvreEcriture(Chemin());
    EcritBlocFourier(r);
    fichierTexte.Ferme();
    EXPECT_FALSE(Lignes().join('\n').contains("FENETRE"));
}

TEST_F(BlocFourier, OlderAndShorterBlocks)
{
    // Seven names keep six; a twelve-line OPTIONS leaves the lines it lacks; a precision below 3
    // thousandths becomes 10; MEMO and unknown sections are skipped by their count.
    Ecrit({"&7 Y", "a", "b", "c", "d", "e", "f", "g", "&2 MEMO", "x", "y", "&12 OPTIONS", "1", "1", "0",
           "1E-3", "512", "2", "1", "0", "0", "1", "1", "0", "&1 F", "nu", "&3 AUTRE", "1", "2", "3", "£0 FIN"});
    // These four fields belong to the OPTIONS lines that a twelve-line section lacks. Values set
    // before reading must come out unchanged, which shows that the reader does not reset them.
    TreglagesBlocFourier r;
    r.decadeDB = 5;
    r.nbreHarmAff = 7;
    r.pasSonCalcul = 2;
    r.freqMaxSonagramme = 999;
    Lit(r);
    EXPECT_EQ(r.ListeY, QStringList({"a", "b", "c", "d", "e", "f"}));
    EXPECT_TRUE(r.superposePage);
    EXPECT_EQ(r.graduation, 1);
    // The sixth OPTIONS line holds 2 thousandths, below the minimum of 3, so 10 thousandths = 0.01
    // is used instead.
    EXPECT_DOUBLE_EQ(r.precisionFFT, 0.01);
    EXPECT_TRUE(r.enveloppeSpectre);
    EXPECT_FALSE(r.sonagramme);
    EXPECT_EQ(r.ordonnee, 1);
    EXPECT_TRUE(r.ContinuInclus);
    EXPECT_FALSE(r.temps);
    EXPECT_EQ(r.decadeDB, 5);
    EXPECT_EQ(r.nbreHarmAff, 7);
    EXPECT_EQ(r.pasSonCalcul, 2);
    EXPECT_DOUBLE_EQ(r.freqMaxSonagramme, 999);
    EXPECT_EQ(r.nomFrequence, "nu");
    EXPECT_EQ(ligneCourante, "£0 FIN");
}

TEST_F(BlocFourier, StoredPrecisionAndSonogramStepAreMadeSafe)
{
    struct Cas {
        QString precision, pas;
        double attendue;
        int pasAttendu;
    };
    // Precision is read in thousandths: 50 gives 0.05, 5000 would give 5 and is capped at 1, while
    // 2 and the unreadable text fall back to 0.01. The sonogram step is held between 1 and 3: 0
    // and -1 give 1, 7 gives 3.
    for (const Cas& c : {Cas{"2", "0", 0.01, 1}, Cas{"5000", "7", 1.0, 3}, Cas{"abc", "2", 0.01, 2},
                         Cas{"50", "-1", 0.05, 1}}) {
        QStringList l = {"&18 OPTIONS", "0", "0", "0", "1E-6", "10", c.precision};
        // Ten zeros complete the six values above; with the step and the last value that makes the
        // 18 lines the header announces.
        for (int k = 7; k <= 16; ++k)
            l << "0";
        l << c.pas << "100"
          << "£0 FIN";
        Ecrit(l);
        TreglagesBlocFourier r;
        Lit(r);
        EXPECT_DOUBLE_EQ(r.precisionFFT, c.attendue) << c.precision.toStdString();
        EXPECT_EQ(r.pasSonCalcul, c.pasAttendu) << c.pas.toStdString();
    }
}

QString EcritXML(const TreglagesBlocFourier& r)
{
    QString texte;
    QXmlStreamWriter w(&texte);
    w.writeStartElement("FOURIER");
    EcritElementFourier(w, r);
    w.writeEndElement();
    return texte;
}

TreglagesBlocFourier LitXML(const QString& texte)
{
    // The reader has to stand on the FOURIER start tag before the settings are read, so the first
    // element is entered here.
    QXmlStreamReader x(texte);
    x.readNextStartElement();
    TreglagesBlocFourier r;
    LitElementFourier(x, r);
    // The settings reader must consume the element up to its end tag, or a caller reading a larger
    // document would go on from the wrong place.
    EXPECT_TRUE(x.isEndElement());
    return r;
}

TEST(ElementFourier, RoundTripAndPrecisionElements)
{
    TreglagesBlocFourier r = Reglages();
    // A name containing spaces shows that the list is not cut at blanks when read back.
    r.ListeY = {"u", "tension de sortie"};
    r.typeFenetre = 3;
    const QString texte = EcritXML(r);
    const TreglagesBlocFourier lu = LitXML(texte);
    EXPECT_EQ(lu.ListeY, r.ListeY);
    EXPECT_EQ(lu.typeFenetre, 3);
    EXPECT_EQ(lu.ordonnee, 2);
    EXPECT_DOUBLE_EQ(lu.precisionFFT, 0.02);
    EXPECT_EQ(EcritXML(lu), texte);

    // When the precision appears twice the later element wins: 50 is replaced by 0.05.
    EXPECT_DOUBLE_EQ(
        LitXML("<FOURIER><PrecisionFFT>50</PrecisionFFT><PrecisionFFT>0.05</PrecisionFFT></FOURIER>").precisionFFT,
        0.05);
    // The integer-only element of an older writer is a precision above 1: kept within the array.
    EXPECT_DOUBLE_EQ(LitXML("<FOURIER><PrecisionFFT>50</PrecisionFFT><Autre><a/></Autre></FOURIER>").precisionFFT, 1.0);
    EXPECT_EQ(LitXML("<FOURIER><TypeOrdonnee>2</TypeOrdonnee></FOURIER>").ordonnee, 2);
    // Text that is not a number gives the smallest step, 1, rather than 0.
    EXPECT_EQ(LitXML("<FOURIER><PasSonCalcul>x</PasSonCalcul></FOURIER>").pasSonCalcul, 1);
}

} // namespace
