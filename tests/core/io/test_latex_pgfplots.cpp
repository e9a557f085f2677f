// Data files and marks of the pgfplots pictures of graphs.
#include "io/latex_pgfplots.h"
#include "util/erreurs.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cmath>

namespace {

class Pgfplots : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dossier.isValid()); }

    // The rows of a written file, each split at its tabs.
    std::vector<QStringList> Lignes(const QString& nom) const
    {
        QFile f(nom);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nom.toStdString();
        std::vector<QStringList> lignes;
        for (const QByteArray& l : f.readAll().split('\n'))
            if (!l.isEmpty())
                lignes.push_back(QString::fromLatin1(l).split(u'\t'));
        return lignes;
    }
    QString Nom(const char* n) const { return dossier.filePath(QString::fromLatin1(n)); }

    QTemporaryDir dossier;
};

TEST_F(Pgfplots, DataFilesAreNamedAfterTheLatexFile)
{
    EXPECT_EQ(BaseFichiersPgf(Nom("Mon graphe.tex"), u'2'), Nom("Mongraphe2"));
    EXPECT_EQ(BaseFichiersPgf(QStringLiteral("/tmp/été{1}.report.tex"), u'1'), "/tmp/t1.report1");
}

TEST_F(Pgfplots, AShortCurveIsWrittenWholeAndItsModelSampledAtEachInterval)
{
    TVecteur x(250), y(250), ux(250, 0.5), uy(250, 2);
    for (int i = 0; i < 250; ++i) {
        x[i] = i * 1000.0;
        y[i] = 2 * i;
    }
    y[10] = NAN;
    const TcourbePgf courbe{&x, &y, nullptr, nullptr, 20, 220, 1000, 2};
    EXPECT_EQ(EcritDonneesPgf(Nom("c.txt"), courbe, {0, 250}), 200);
    const auto lignes = Lignes(Nom("c.txt"));
    ASSERT_EQ(lignes.size(), 201U);
    EXPECT_EQ(lignes.front(), QStringList({"20", "20"}));
    EXPECT_EQ(lignes.back(), QStringList({"220", "220"}));

    // Uncertainties beside the points; a row without ordinate is left out.
    const TcourbePgf incertaine{&x, &y, &ux, &uy, 5, 12, 1000, 2};
    EXPECT_EQ(EcritDonneesPgf(Nom("u.txt"), incertaine, {0, 250}), 7);
    const auto avecIncert = Lignes(Nom("u.txt"));
    ASSERT_EQ(avecIncert.size(), 7U);
    EXPECT_EQ(avecIncert[0], QStringList({"5", "5", "0.0005", "1"}));
    EXPECT_EQ(avecIncert[5][0], "11");
}

TEST_F(Pgfplots, ALongCurveIsThinnedToItsChunksAndTheirExtremes)
{
    const int n = 5000;
    TVecteur x(n), y(n);
    for (int i = 0; i < n; ++i) {
        x[i] = i;
        y[i] = std::sin(i * 0.05) + (i == 2345 ? 10 : 0);
    }
    const TcourbePgf courbe{&x, &y, nullptr, nullptr, 0, n - 1, 1, 1};
    EXPECT_EQ(EcritDonneesPgf(Nom("l.txt"), courbe, {0, n - 1.0}), 256);
    const auto lignes = Lignes(Nom("l.txt"));
    EXPECT_GT(lignes.size(), 200U);
    EXPECT_LT(lignes.size(), 520U);
    double xAvant = -1;
    bool pic = false;
    for (const QStringList& l : lignes) {
        ASSERT_EQ(l.size(), 2);
        const double xl = l[0].toDouble();
        EXPECT_GE(xl, xAvant) << "the line turns back";
        xAvant = xl;
        pic = pic || l[1].toDouble() > 9;
    }
    EXPECT_TRUE(pic) << "a spike between the ends of a chunk is kept";
    EXPECT_EQ(lignes.front()[0], "0");
    EXPECT_EQ(lignes.back()[0], "4999");
}

TEST_F(Pgfplots, VectorFilesHoldEveryStepAndLeaveOutMissingValues)
{
    TVecteur x{0, 1, 2, 3, 4, 5}, y{0, 1, 4, 9, 16, 25}, u{1, 1, 1, 1, 1, 1}, v{0, 2, 4, NAN, 8, 10};
    const TcourbePgf courbe{&x, &y, nullptr, nullptr, 0, 5, 1, 1};
    EcritVecteursPgf(Nom("V.txt"), courbe, u, v, 1, 0.5);
    const auto lignes = Lignes(Nom("V.txt"));
    ASSERT_EQ(lignes.size(), 6U);
    EXPECT_EQ(lignes[0], QStringList({"x", "y", "u", "v"}));
    EXPECT_EQ(lignes[2], QStringList({"1", "1", "0.5", "1"}));
    EXPECT_EQ(lignes[4][0], "4");
    EcritVecteursPgf(Nom("A.txt"), courbe, u, v, 2, 1);
    EXPECT_EQ(Lignes(Nom("A.txt")).size(), 4U);
    EXPECT_THROW(EcritVecteursPgf(Nom("missing/V.txt"), courbe, u, v, 1, 1), EInOutError);
    EXPECT_THROW(EcritDonneesPgf(Nom("missing/0.txt"), courbe, {}), EInOutError);
}

TEST_F(Pgfplots, MarksOfThePointMarkers)
{
    struct Cas {
        Tmotif motif;
        const char* options;
    };
    const Cas cas[] = {
        {mCroix, ",mark=+"},
        {mCercle, ",mark=o"},
        {mCarrePlein, ",mark=square*,mark options={fill=red}"},
        {mCerclePlein, ",mark=*,mark options={fill=red}"},
        {mIncert, ",error bars/.cd,y dir=both, y explicit,x dir=both, x explicit,error mark=none"},
        {mEchantillon, ",ycomb,mark=*"},
        {mHisto, ",ybar,bar width=5pt,ybar interval=0"},
        {mSpectre, ",ycomb"},
        {mReticule, ",mark=*"},
        {mLigneEuler, ",mark=*"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.options);
        EXPECT_EQ(OptionsMarquePgf(c.motif, QStringLiteral("red")), QString::fromLatin1(c.options));
    }
    EXPECT_EQ(MarquePgf(mLosange), "diamond");
    EXPECT_EQ(MarquePgf(mPixel), "");
}

} // namespace
