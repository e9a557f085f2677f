// Data files and marks of the pgfplots pictures of graphs.
#include "io/latex_pgfplots.h"
#include "util/erreurs.h"
#include "util/tavutil_nombres.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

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
    const TdonneesPgf courte = EcritDonneesPgf(Nom("c.txt"), courbe, {0, 250});
    EXPECT_EQ(courte.echantillons, 200);
    EXPECT_FALSE(courte.amincie);
    const auto lignes = Lignes(Nom("c.txt"));
    ASSERT_EQ(lignes.size(), 201U);
    EXPECT_EQ(lignes.front(), QStringList({"20", "20"}));
    EXPECT_EQ(lignes.back(), QStringList({"220", "220"}));

    // Uncertainties beside the points; a row without ordinate is left out.
    const TcourbePgf incertaine{&x, &y, &ux, &uy, 5, 12, 1000, 2};
    EXPECT_EQ(EcritDonneesPgf(Nom("u.txt"), incertaine, {0, 250}).echantillons, 7);
    const auto avecIncert = Lignes(Nom("u.txt"));
    ASSERT_EQ(avecIncert.size(), 7U);
    EXPECT_EQ(avecIncert[0], QStringList({"5", "5", "0.0005", "1"}));
    EXPECT_EQ(avecIncert[5][0], "11");
}

// A long curve is thinned as the screen draws it: groups of rows, each written as its lowest
// and highest points in their order, so that every peak keeps its height and its place.
TEST_F(Pgfplots, ALongCurveIsThinnedToTheExtremesOfItsGroups)
{
    const int n = 1000;
    TVecteur x(n), y(n);
    for (int i = 0; i < n; ++i) {
        x[i] = i;
        // Narrow peaks that a smoothed or sparser line would flatten or move.
        y[i] = std::sin(i * 0.05) + (i % 97 == 13 ? 10 + i / 100.0 : 0) - (i == 611 ? 20 : 0);
    }
    y[500] = NAN;
    const TcourbePgf courbe{&x, &y, nullptr, nullptr, 0, n - 1, 1, 1};
    const TdonneesPgf donnees = EcritDonneesPgf(Nom("l.txt"), courbe, {0, n - 1.0});
    EXPECT_EQ(donnees.echantillons, 256);
    EXPECT_TRUE(donnees.amincie);
    const auto lignes = Lignes(Nom("l.txt"));
    // 1000 rows in groups of 4: 250 groups of two points, one fewer where a row is missing.
    EXPECT_GE(lignes.size(), 490U);
    EXPECT_LE(lignes.size(), 500U);
    std::vector<int> ecrites;
    for (const QStringList& l : lignes) {
        ASSERT_EQ(l.size(), 2);
        const int i = l[0].toInt();
        ASSERT_TRUE(ecrites.empty() || i > ecrites.back()) << "the line turns back at " << i;
        ecrites.push_back(i);
        EXPECT_DOUBLE_EQ(l[1].toDouble(),
                         std::stod(ReelVersTexteLatex(y[static_cast<std::size_t>(i)]).toStdString()));
    }
    // Every peak and the trough stand at their own rows.
    for (int i = 0; i < n; ++i)
        if (i % 97 == 13 || i == 611) {
            EXPECT_NE(std::find(ecrites.begin(), ecrites.end(), i), ecrites.end()) << i;
        }
    EXPECT_EQ(std::find(ecrites.begin(), ecrites.end(), 500), ecrites.end());

    // Zoomed on rows 400..700, the groups cover those rows only, with one row on either side.
    const TdonneesPgf zoom = EcritDonneesPgf(Nom("z.txt"), courbe, {400, 700});
    EXPECT_TRUE(zoom.amincie);
    const auto lignesZoom = Lignes(Nom("z.txt"));
    ASSERT_FALSE(lignesZoom.empty());
    EXPECT_GE(lignesZoom.front()[0].toInt(), 399);
    EXPECT_LE(lignesZoom.back()[0].toInt(), 701);
    EXPECT_GT(lignesZoom.size(), 290U);
}

// A thinned line starts and ends where the curve does, whatever rows are the extremes of its
// first and last groups; a missing end row gives way to the nearest row with a value.
TEST_F(Pgfplots, AThinnedLineKeepsTheFirstAndLastRowsOfTheCurve)
{
    struct Cas {
        int n;
        int premierManquant; // rows 0..premierManquant-1 left without a value
        int premiere, derniere;
    };
    const Cas cas[] = {{3000, 0, 0, 2999}, {1001, 0, 0, 1000}, {4097, 0, 0, 4096}, {3000, 2, 2, 2999}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::to_string(c.n) + " rows");
        TVecteur x(static_cast<std::size_t>(c.n)), y(static_cast<std::size_t>(c.n));
        for (int i = 0; i < c.n; ++i) {
            x[i] = 0.01 * i;
            // An oscillation of a few rows: the extremes of each group lie inside it.
            y[i] = i < c.premierManquant ? NAN : std::sin(2 * std::numbers::pi * i / 5.3) + 0.001 * i;
        }
        const TcourbePgf courbe{&x, &y, nullptr, nullptr, 0, c.n - 1, 1, 1};
        const TdonneesPgf donnees = EcritDonneesPgf(Nom("f.txt"), courbe, {x.front(), x.back()});
        EXPECT_TRUE(donnees.amincie);
        const auto lignes = Lignes(Nom("f.txt"));
        ASSERT_GE(lignes.size(), 2U);
        EXPECT_DOUBLE_EQ(lignes.front()[0].toDouble(), x[static_cast<std::size_t>(c.premiere)]);
        EXPECT_DOUBLE_EQ(lignes.back()[0].toDouble(), x[static_cast<std::size_t>(c.derniere)]);
        for (std::size_t i = 1; i < lignes.size(); ++i)
            ASSERT_LT(lignes[i - 1][0].toDouble(), lignes[i][0].toDouble()) << "row " << i;
    }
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
