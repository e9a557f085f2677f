// The graph on the pages of a print job, in a PDF file.
#include "sortie_essai.h"

#include "graph/equivalence.h"
#include "platform/impression.h"

#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>

#include <algorithm>

namespace {

class ImpressionGraphe : public SortieEssai {
protected:
    void SetUp() override
    {
        SortieEssai::SetUp();
        pdf = chemin(QStringLiteral("graphe.pdf"));
        DirigeImpressionVersPdf(pdf);
        Imprimante().setColorMode(QPrinter::Color);
        echelle();
    }
    void TearDown() override
    {
        FinImpression();
        Imprimante().setColorMode(QPrinter::Color);
        DirigeImpressionVersPdf({});
        SortieEssai::TearDown();
    }
    int pages() const
    {
        const QString info = outil(QStringLiteral("pdfinfo"), {pdf});
        const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }
    // The first page rendered without smoothing, so that every pixel has a colour drawn.
    QImage page()
    {
        outil(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-aa"),
                                            QStringLiteral("no"), QStringLiteral("-aaVector"), QStringLiteral("no"),
                                            QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                            QStringLiteral("1"), QStringLiteral("-png"), pdf, chemin("page")});
        return QImage(chemin("page-1.png"));
    }

    QString pdf;
};

TEST_F(ImpressionGraphe, PortraitGraphsFollowEachOtherAndPassToANewPage)
{
    int y = 0;
    DebutImpression(poPortrait, y);
    const int m = margeImpression;
    const int h = static_cast<int>(std::nearbyint(hauteurPageImpression * 0.4));
    QPainter* const ecran = g.canvas;

    int bas = y;
    ASSERT_TRUE(g.VersImprimante(0.4, bas));
    EXPECT_EQ(g.LimiteFenetre, QRect(m, y + m / 2, largeurPageImpression - 2 * m, h));
    EXPECT_EQ(bas, y + m / 2 + h + m / 2);
    EXPECT_EQ(g.canvas, ecran);
    EXPECT_FALSE(impressionEnCours);

    const int second = bas;
    ASSERT_TRUE(g.VersImprimante(0.4, bas));
    EXPECT_EQ(g.LimiteFenetre.top(), second + m / 2);
    ASSERT_GT(bas + m / 2 + h, hauteurPageImpression) << "the third graph must not fit";
    ASSERT_TRUE(g.VersImprimante(0.4, bas));
    EXPECT_EQ(g.LimiteFenetre.top(), m);
    EXPECT_EQ(bas, m + h + m / 2);
    FinImpression();
    EXPECT_EQ(pages(), 2);
    EXPECT_TRUE(utilisateur.erreurs.empty());
}

TEST_F(ImpressionGraphe, InLandscapeEachGraphHasAPage)
{
    int y = 0;
    DebutImpression(poLandscape, y);
    const int m = margeImpression;
    int bas = y;
    ASSERT_TRUE(g.VersImprimante(0.4, bas));
    EXPECT_EQ(g.LimiteFenetre, QRect(m, y + m / 2, largeurPageImpression - 2 * m, hauteurPageImpression - y - m / 2 - m));
    EXPECT_EQ(bas, hauteurPageImpression);
    ASSERT_TRUE(g.VersImprimante(0.4, bas));
    EXPECT_EQ(g.LimiteFenetre.top(), m / 2 + m / 2);
    FinImpression();
    EXPECT_EQ(pages(), 2);
}

// Colours on paper: a printer set to grey levels prints the graph as the option of black and
// white printing does (the curve in black), even when that option is off.
TEST_F(ImpressionGraphe, APrinterSetToGreyLevelsPrintsInBlackAndWhite)
{
    // The pixels of the first page that are neither black nor white.
    auto couleurs = [this](QPrinter::ColorMode mode, bool mono) {
        Imprimante().setColorMode(mode);
        impressionMonochrome = mono;
        int y = 0;
        DebutImpression(poPortrait, y);
        EXPECT_TRUE(g.VersImprimante(0.6, y));
        FinImpression();
        EXPECT_FALSE(impressionMono);
        const QImage image = page();
        EXPECT_FALSE(image.isNull());
        int n = 0;
        for (int l = 0; l < image.height(); ++l)
            for (int k = 0; k < image.width(); ++k) {
                const QRgb p = image.pixel(k, l);
                n += p != qRgb(0, 0, 0) && p != qRgb(255, 255, 255) ? 1 : 0;
            }
        return n;
    };
    const int couleur = couleurs(QPrinter::Color, false);
    const int mono = couleurs(QPrinter::Color, true);
    const int gris = couleurs(QPrinter::GrayScale, false);
    EXPECT_GT(couleur, 5 * mono);
    EXPECT_EQ(gris, mono);
}

// The slope of a tangent on paper: as tall as the graph's other texts, and on the side of the
// middle of the plot, as on the screen.
TEST_F(ImpressionGraphe, TheSlopeOfATangentPrintsLikeTheOtherTexts)
{
    // Left of the middle of the plot, but right of half its right edge's column on the page.
    auto tangente = std::make_unique<Tequivalence>(2.4, 5.76, 2.4, 5.76, 2.4, 5.76, 4.8, &g);
    tangente->ligneRappel = lrTangente;
    tangente->mondepH = mondeY;
    g.Equivalences[1].Add(std::move(tangente));
    int y = 0;
    DebutImpression(poPortrait, y);
    ASSERT_TRUE(g.VersImprimante(0.6, y));
    const int milieu = (g.LimiteCourbe.left() + g.LimiteCourbe.right()) / 2;
    const int point = g.WindowX(2.4);
    const int moitieDroite = g.LimiteCourbe.right() / 2;
    const double largeurPage = largeurPageImpression;
    FinImpression();
    ASSERT_LT(point, milieu);
    ASSERT_GT(point, moitieDroite);
    // Every word of the page with its box, in points.
    struct Mot {
        QString texte;
        QRectF boite;
    };
    std::vector<Mot> mots;
    const QString boites =
        outil(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression mot(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto m = mot.globalMatch(boites); m.hasNext();) {
        const auto r = m.next();
        mots.push_back({r.captured(5), QRectF(QPointF(r.captured(1).toDouble(), r.captured(2).toDouble()),
                                              QPointF(r.captured(3).toDouble(), r.captured(4).toDouble()))});
    }
    const QString premier = g.UnitePente.FormatNomPenteUnite(4.8).split(u' ', Qt::SkipEmptyParts).value(0);
    const auto pente =
        std::find_if(mots.begin(), mots.end(), [&](const Mot& m) { return m.texte == premier; });
    ASSERT_NE(pente, mots.end()) << premier.toStdString() << "\n" << boites.toStdString();
    const auto graduation =
        std::find_if(mots.begin(), mots.end(), [](const Mot& m) { return m.texte == "2"; });
    ASSERT_NE(graduation, mots.end());
    EXPECT_NEAR(pente->boite.height(), graduation->boite.height(), 0.25 * graduation->boite.height());
    // The page is largeurPage dots wide; the word starts right of its point.
    const double pagePoints =
        QRegularExpression(QStringLiteral("<page width=\"([\\d.]+)\"")).match(boites).captured(1).toDouble();
    ASSERT_GT(pagePoints, 0);
    EXPECT_GE(pente->boite.left(), point * pagePoints / largeurPage - 1);
}

TEST_F(ImpressionGraphe, AnErrorIsShownWithItsReasonAndTheGraphStaysOnItsScreen)
{
    int bas = 100;
    EXPECT_FALSE(g.VersImprimante(0.5, bas));
    ASSERT_EQ(utilisateur.erreurs.size(), 1U);
    EXPECT_EQ(utilisateur.erreurs[0].texte, "The graph could not be printed: no print job is open");
    EXPECT_EQ(bas, 100);
    EXPECT_EQ(g.canvas, nullptr);
    EXPECT_EQ(g.PixelsPerInchX, 1);
    EXPECT_FALSE(impressionEnCours);
}

} // namespace
