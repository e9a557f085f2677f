// Tracking coloured targets through frames drawn here: a red disc on grey, found again from frame
// to frame by its change and its colour, refined to the middle of its changed pixels and copied
// onto the chronophotograph.
#include "acquisition/RollingShutterCalc.h"
#include "acquisition/Videoffmpeg_suivi.h"

#include "../support/video_essai.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <vector>

namespace {

constexpr int L = 200;
constexpr int H = 150;

// A grey frame with red discs of radius 3 at the given centres.
TimageBGR Frame(const std::vector<QPoint>& centres, std::uint8_t rouge = 230)
{
    TimageBGR image(L, H);
    for (auto& o : image.octets)
        o = 128;
    for (const QPoint c : centres)
        for (int y = c.y() - 3; y <= c.y() + 3; ++y)
            for (int x = c.x() - 3; x <= c.x() + 3; ++x)
                if (image.contient(x, y) && (x - c.x()) * (x - c.x()) + (y - c.y()) * (y - c.y()) <= 9)
                    image.fixe(x, y, rouge, 20, 20);
    return image;
}

struct Suivi {
    std::array<TcouleurCible, 6> couleurs{};
    std::array<TCorrectionRS::TtableauImages, 6> XY{};
    TimageBGR init;
    TimageBGR fin;
    int nmes = 0;

    explicit Suivi(const TimageBGR& premiere, const std::vector<QPointF>& clics)
        : init(premiere), fin(premiere)
    {
        for (std::size_t k = 0; k < clics.size(); ++k) {
            couleurs[k + 1] = CouleurCible(init, clics[k]);
            XY[k + 1][0] = clics[k];
        }
        nmes = 1;
    }
    int Etape(const TimageBGR& image, int dernier)
    {
        const int trouves = SuitCibles(image, init, fin, couleurs, XY, 1, dernier, nmes);
        ++nmes;
        return trouves;
    }
};

TEST(SuiviVideo, RedDiscIsFollowedToTheMiddleOfItsChangedPixels)
{
    Suivi s(Frame({{40, 75}}), {{41, 76}});
    EXPECT_EQ(s.couleurs[1].rouge, 230);
    EXPECT_EQ(s.couleurs[1].vert, 20);
    for (int i = 1; i < 12; ++i) {
        const QPoint c(40 + 12 * i, 75 + i);
        ASSERT_EQ(s.Etape(Frame({c}), 1), 1) << i;
        EXPECT_EQ(s.XY[1][i], QPointF(c)) << i;
        // The disc of that frame is on the chronophotograph.
        EXPECT_EQ(s.fin.ligne(c.y())[3 * c.x() + 2], 230) << i;
    }
    // Where it started, the chronophotograph keeps the first frame.
    EXPECT_EQ(s.fin.ligne(75)[3 * 40 + 2], 230);
    EXPECT_EQ(s.fin.ligne(10)[3 * 10 + 2], 128);
}

TEST(SuiviVideo, StillTargetIsFoundByColourAlone)
{
    Suivi s(Frame({{100, 80}}), {{100, 80}});
    // Nothing changed from the first frame: the target is found by its colour, and measured at
    // its centre.
    ASSERT_EQ(s.Etape(Frame({{100, 80}}), 1), 1);
    EXPECT_EQ(s.XY[1][1], QPointF(100, 80));
}

// A disc drawn to the fraction of a pixel on its path, compressed as a camera does (its colours at
// half the resolution blur its edge, frames stored out of order) and decoded by the ffmpeg
// program: it is measured within half a pixel of its path on every frame, the first ones too,
// where it still covers its place in the first frame.
TEST(SuiviVideo, ADiscOfACompressedClipIsMeasuredWithinHalfAPixelOnEveryFrame)
{
    QTemporaryDir dossier;
    QString erreur;
    const QString clip = FabriqueVideoDisque(QDir(dossier.path()), "disque.mp4", &erreur);
    ASSERT_FALSE(clip.isEmpty()) << erreur.toStdString();
    const QString brut = dossier.filePath("disque.bgr");
    ASSERT_TRUE(LanceFfmpeg(
        {"-nostdin", "-loglevel", "error", "-i", clip, "-f", "rawvideo", "-pix_fmt", "bgr24", brut}, &erreur))
        << erreur.toStdString();
    QFile fichier(brut);
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    const QByteArray octets = fichier.readAll();
    constexpr int l = 320;
    constexpr int h = 240;
    constexpr qsizetype taille = l * h * 3;
    ASSERT_EQ(octets.size(), 100 * taille);
    const auto image = [&](int i) {
        TimageBGR b(l, h);
        std::copy_n(octets.constData() + i * taille, taille, b.octets.begin());
        return b;
    };
    Suivi s(image(0), {DisqueClip(0)});
    for (int i = 1; i < 100; ++i) {
        ASSERT_EQ(s.Etape(image(i), 1), 1) << i;
        const QPointF vrai = DisqueClip(i / 25.0);
        EXPECT_NEAR(s.XY[1][i].x(), vrai.x(), 0.5) << i;
        EXPECT_NEAR(s.XY[1][i].y(), vrai.y(), 0.5) << i;
    }
}

TEST(SuiviVideo, PredictionFollowsAFastTargetThatLeavesTheBoxOfItsLastPosition)
{
    // The boxes reach a tenth of the frame: 20 pixels across, 15 down.
    Suivi s(Frame({{30, 75}}), {{30, 75}});
    ASSERT_EQ(s.Etape(Frame({{48, 75}}), 1), 1);
    // 30 pixels in one step, but only 12 from where its motion leads.
    ASSERT_EQ(s.Etape(Frame({{78, 75}}), 1), 1);
    EXPECT_EQ(s.XY[1][2], QPointF(78, 75));

    Suivi t(Frame({{30, 75}}), {{30, 75}});
    EXPECT_EQ(t.Etape(Frame({{56, 75}}), 1), 0);
    EXPECT_TRUE(std::isnan(t.XY[1][1].x()));
    // Lost in one frame, it is looked for where it was last seen.
    ASSERT_EQ(t.Etape(Frame({{35, 78}}), 1), 1);
    EXPECT_EQ(t.XY[1][2], QPointF(35, 78));
}

TEST(SuiviVideo, TwoTargetsAndOneOfThemLost)
{
    Suivi s(Frame({{40, 40}, {150, 110}}), {{40, 40}, {150, 110}});
    ASSERT_EQ(s.Etape(Frame({{46, 42}, {144, 108}}), 2), 2);
    EXPECT_EQ(s.XY[1][1], QPointF(46, 42));
    EXPECT_EQ(s.XY[2][1], QPointF(144, 108));
    // The second leaves its boxes: the frame still counts for the first.
    ASSERT_EQ(s.Etape(Frame({{52, 44}, {100, 60}}), 2), 1);
    EXPECT_EQ(s.XY[1][2], QPointF(52, 44));
    EXPECT_TRUE(std::isnan(s.XY[2][2].y()));
}

TEST(SuiviVideo, BestPixelInRowOrColumnZeroCountsAsNotFound)
{
    TimageBGR init(L, H);
    for (auto& o : init.octets)
        o = 128;
    TimageBGR image = init;
    image.fixe(0, 20, 230, 20, 20);
    image.fixe(3, 0, 230, 20, 20);
    TrechercheCible r;
    ASSERT_TRUE(PrepareRecherche(QPointF(3, 20), QPointF(qQNaN(), qQNaN()), L, H, r));
    const TcouleurCible rouge{20, 20, 230};
    EXPECT_FALSE(ChercheCible(image, init, rouge, r).trouve());
    image.fixe(0, 20, 220, 20, 20);
    image.fixe(3, 0, 220, 20, 20);
    image.fixe(1, 20, 230, 20, 20);
    const TpixelCible p = ChercheCible(image, init, rouge, r);
    EXPECT_TRUE(p.trouve());
    EXPECT_EQ(p.x, 1);
    EXPECT_FALSE(PrepareRecherche(QPointF(qQNaN(), 3), QPointF(), L, H, r));
}

TEST(SuiviVideo, TargetColourIsTheMeanOfNinePixelsKeptInsideTheFrame)
{
    TimageBGR image(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            image.fixe(x, y, std::uint8_t(10 * x), std::uint8_t(10 * y), 7);
    // A click on the corner takes the 3 × 3 around (1, 1).
    const TcouleurCible c = CouleurCible(image, QPointF(-5, 0.2));
    EXPECT_EQ(c.rouge, 10);
    EXPECT_EQ(c.vert, 10);
    EXPECT_EQ(c.bleu, 7);
}

} // namespace
