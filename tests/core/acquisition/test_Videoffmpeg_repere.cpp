// The geometry of the video window's frame of reference and of what it draws: axes kept
// perpendicular, axis lines taken by a press, axis lengths, the scale's text never upside down,
// and the square magnifier cut at the picture's edges.
#include "acquisition/Videoffmpeg_repere.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;

TEST(RepereVideo, AxisLinesAreTakenFarFromTheOriginOnly)
{
    const QPointF o(300, 200);
    const struct {
        double distance;
        double angle;
        int signeY;
        int axe;
    } cas[] = {{150, 0.015, -1, 1},          {90, 0.0, -1, 0},    {150, 0.03, -1, 0},
               {150, -pi / 2 + 0.01, -1, 2}, {150, pi / 2, 1, 2}, {150, pi / 2, -1, 0}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.distance);
        SCOPED_TRACE(c.angle);
        const QPointF p = o + c.distance * QPointF(std::cos(c.angle), std::sin(c.angle));
        EXPECT_EQ(AxeSousPoint(o, p, 0, c.signeY), c.axe);
    }
}

TEST(RepereVideo, AxesStayPerpendicular)
{
    const QPointF o(200, 200);
    // The x end dragged 30° below the horizontal: the y end turns to 60° above, keeping its length.
    const QPointF x = o + 80 * QPointF(std::cos(pi / 6), std::sin(pi / 6));
    const QPointF y = AxeYSuitX(o, x, o + QPointF(0, -50), -1);
    EXPECT_NEAR(AngleVu(o, y), -pi / 3, 0.02);
    EXPECT_NEAR(std::hypot(y.x() - o.x(), y.y() - o.y()), 50, 0.8);
    // The y end dragged back up: the x end follows to the horizontal.
    EXPECT_EQ(AxeXSuitY(o, x, o + QPointF(0, -50), -1), o + QPointF(80, 0));
    EXPECT_EQ(AxeXSuitY(o, x, o + QPointF(0, 50), 1), o + QPointF(80, 0));
    // The origin moved: the ends follow at their distances along the axes.
    QPointF ax = QPointF(10, 10);
    QPointF ay = QPointF(40, 40);
    AxesSuiventOrigine(QPointF(10, 50), 0, -1, ax, ay);
    EXPECT_EQ(ax, QPointF(50, 50));
    EXPECT_EQ(ay, QPointF(10, 18));
}

TEST(RepereVideo, AxesEndShortOfThePicturesEdge)
{
    // From the middle of 400 × 300: 200 to the right, 150 up, then to the corners.
    EXPECT_EQ(LongueurAxe(QPointF(200, 150), 0, 400, 300), 200);
    EXPECT_EQ(LongueurAxe(QPointF(200, 150), -pi / 2, 400, 300), 150);
    EXPECT_EQ(LongueurAxe(QPointF(200, 150), pi, 400, 300), 200);
    EXPECT_EQ(LongueurAxe(QPointF(100, 100), pi / 4, 400, 300), 283);
    const TflecheAxe f = FlecheAxe(QPointF(200, 150), 0, 400, 300, 18);
    EXPECT_EQ(f.fin, QPoint(390, 150));
    EXPECT_EQ(f.a, QPoint(372, 156));
    EXPECT_EQ(f.b, QPoint(372, 144));
}

TEST(RepereVideo, ScaleTextIsNeverUpsideDown)
{
    const QPointF bas(100, 200);
    const QPointF haut = bas + 100 * QPointF(std::cos(pi / 6), -std::sin(pi / 6));
    EXPECT_EQ(AngleTexteEchelle(bas, haut), 30);
    EXPECT_EQ(AngleTexteEchelle(haut, bas), 30);
    EXPECT_EQ(AngleTexteEchelle(QPointF(0, 0), QPointF(100, 0)), 0);
    EXPECT_EQ(AngleTexteEchelle(QPointF(100, 0), QPointF(0, 0)), 0);
    EXPECT_EQ(AngleTexteEchelle(QPointF(0, 0), QPointF(0, 100)), 90);
    EXPECT_EQ(AngleTexteEchelle(QPointF(0, 0), QPointF(100, 100)), -45);
}

TEST(RepereVideo, MagnifierIsCutAtThePicturesEdges)
{
    // A panel 480 high at magnification 2: 15 picture pixels each side, 60 pixels across.
    TgeometrieLoupe g = GeometrieLoupe(100, 100, 480, 2, 320, 240);
    EXPECT_EQ(g.cote, 60);
    EXPECT_EQ(g.source, QRect(85, 85, 30, 30));
    EXPECT_EQ(g.destination, QRect(0, 0, 60, 60));
    // Near the left edge: the left part of the magnifier shows nothing of the picture.
    g = GeometrieLoupe(5, 100, 480, 2, 320, 240);
    EXPECT_EQ(g.source, QRect(0, 85, 20, 30));
    EXPECT_EQ(g.destination, QRect(20, 0, 40, 60));
    g = GeometrieLoupe(318, 238, 480, 3, 320, 240);
    EXPECT_EQ(g.cote, 60);
    EXPECT_EQ(g.source, QRect(308, 228, 12, 12));
    EXPECT_EQ(g.destination, QRect(0, 0, 36, 36));
}

} // namespace
