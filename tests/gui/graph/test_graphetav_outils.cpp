/*
 * Checks the drawing calls of a TgrapheTav and three colour functions, by painting into a small
 * picture in memory and then reading its pixels or the painter's state. SetUp opens a painter on
 * the picture and lends its address to the graph, so what a call on g did can be read from that
 * same painter. The helpers that measure ink scan the whole picture, so a test that draws several
 * times wipes it in between. Two printing flags live outside the fixture and are put back around
 * each test. The colour tests at the end need no picture and run from tables.
 */
#include "graph/graphetav.h"

#include "graph/couleursgraphe.h"
#include "graph/sortiegraphe.h"
#include "platform/canevas.h"
#include "reglages/options_reglages.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// A graph drawing into a white image of 200 × 120 at 96 dots per inch.
class Outils : public ::testing::Test {
protected:
    Outils() : image(200, 120, QImage::Format_RGB32)
    {
        // 3780 dots per metre × 0.0254 = 96.01 dots per inch.
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        image.fill(Qt::white);
    }
    void SetUp() override
    {
        remet();
        peintre.emplace(&image);
        QFont fonte(QStringLiteral("DejaVu Sans"));
        fonte.setPixelSize(16);
        peintre->setFont(fonte);
        // The graph gets a bare pointer into the optional, so the painter has to exist before this
        // line and stay open for as long as g draws.
        g.canvas = &*peintre;
        g.penWidth = 1;
    }
    void TearDown() override
    {
        peintre.reset();
        remet();
    }
    // The flags outlive a test, so one that failed half-way could otherwise leave the next one
    // printing in black and white.
    static void remet()
    {
        impressionEnCours = false;
        impressionMono = false;
    }
    void efface() { peintre->fillRect(image.rect(), Qt::white); }

    // The box of the pixels that are not white; empty when none is.
    QRect encre() const
    {
        // A default QRect is null, and uniting it with a one-pixel box gives that box, so the
        // first pixel found needs no case of its own.
        QRect boite;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                    boite |= QRect(x, y, 1, 1);
                }
            }
        }
        return boite;
    }
    // Counts exact matches only: the blended pixels at the edge of smoothed letters are left out,
    // which is why the text tests ask for a minimum and not for an exact number.
    int compte(QRgb couleur) const
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                n += image.pixel(x, y) == couleur ? 1 : 0;
            }
        }
        return n;
    }

    // Declared before the painter, hence destroyed after it: a QPainter must not outlive the
    // device it paints on.
    QImage image;
    std::optional<QPainter> peintre;
    TgrapheTav g;
};

TEST_F(Outils, PenWidthFollowsTheResolutionInWholeMultiplesOf96)
{
    // The quotient is cut, not rounded: 191 / 96 gives 1 and 300 / 96 = 3.125 gives 3. A
    // resolution of 0 still yields 1, so a pen never gets the width 0.
    for (const auto& [dpi, largeur] : {std::pair{96, 1}, {120, 1}, {191, 1}, {192, 2}, {300, 3}, {0, 1}}) {
        SCOPED_TRACE(dpi);
        EXPECT_EQ(TgrapheTav::PenWidthResolution(dpi), largeur);
    }
}

TEST_F(Outils, WidePatternedPensKeepTheirPatternWithSquareEnds)
{
    g.penWidth = 2; // 192 dpi
    // The width asked for is multiplied by penWidth: 1 × 2 = 2 pixels. Being both patterned and
    // wider than one pixel, this pen takes the geometric path and is also kept in oldPen.
    g.CreatePen(psDot, 1, clRed);
    ASSERT_NE(g.oldPen, nullptr);
    const QPen geometrique = peintre->pen();
    EXPECT_EQ(geometrique.width(), 2);
    EXPECT_EQ(geometrique.style(), Qt::DotLine);
    EXPECT_EQ(geometrique.capStyle(), Qt::SquareCap);
    EXPECT_EQ(geometrique.joinStyle(), Qt::MiterJoin);
    EXPECT_EQ(geometrique.color(), QColor(Qt::red));
    EXPECT_EQ(*g.oldPen, geometrique);

    // Solid and one-pixel pens are ordinary ones; the geometric pen stays with the graph.
    g.CreatePen(psSolid, 3, clBlue);
    EXPECT_EQ(peintre->pen().width(), 6);
    EXPECT_EQ(peintre->pen().style(), Qt::SolidLine);
    EXPECT_EQ(peintre->pen().color(), QColor(Qt::blue));
    EXPECT_EQ(*g.oldPen, geometrique);
    // Back to a factor of 1, a dashed pen of width 1 stays one pixel wide and is an ordinary pen
    // despite its pattern.
    g.penWidth = 1;
    g.CreatePen(psDash, 1, clGreen);
    EXPECT_EQ(peintre->pen().width(), 1);
    EXPECT_EQ(peintre->pen().style(), Qt::DashLine);
    g.CreatePenFin(psDashDot, clLime);
    EXPECT_EQ(peintre->pen().width(), 1);
    EXPECT_EQ(peintre->pen().style(), Qt::DashDotLine);
    EXPECT_EQ(peintre->pen().color(), QColor(Qt::green));
}

TEST_F(Outils, BlackAndWhitePrintingDrawsEveryPenBlack)
{
    impressionEnCours = true;
    impressionMono = true;
    g.penWidth = 3;
    g.CreatePen(psDashDot, 2, clRed);
    g.Segment(10, 60, 190, 60);
    EXPECT_EQ(peintre->pen().width(), 6);
    // The line starts at x = 10 and is 2 × 3 = 6 pixels wide, so x = 12 lies inside the first
    // dash; a pixel further along could fall into a gap of the pattern.
    EXPECT_EQ(image.pixel(12, 60), qRgb(0, 0, 0));
    EXPECT_EQ(compte(qRgb(255, 0, 0)), 0);
    // The fine pen is made by another method, which has to apply the black rule as well.
    g.CreatePenFin(psSolid, clBlue);
    EXPECT_EQ(peintre->pen().color(), QColor(Qt::black));
    g.CreatePen(psSolid, 1, clBlue);
    EXPECT_EQ(peintre->pen().color(), QColor(Qt::black));

    // On screen the colour is kept.
    impressionMono = false;
    efface();
    g.CreatePen(psSolid, 1, clRed);
    g.Segment(10, 60, 190, 60);
    EXPECT_EQ(image.pixel(100, 60), qRgb(255, 0, 0));
}

TEST_F(Outils, BrushesSolidAndHatched)
{
    g.CreateSolidBrush(clYellow);
    EXPECT_EQ(peintre->brush().style(), Qt::SolidPattern);
    EXPECT_EQ(peintre->brush().color(), QColor(Qt::yellow));
    g.createHatchBrush(bsFDiagonal, clNavy);
    EXPECT_EQ(peintre->brush().style(), Qt::FDiagPattern);
    EXPECT_EQ(peintre->brush().color(), QColor(0, 0, 128));
    // A clear hatch must switch filling off; keeping the navy pattern set just before would fill
    // the next figure.
    g.createHatchBrush(bsClear, clNavy);
    EXPECT_EQ(peintre->brush().style(), Qt::NoBrush);
}

TEST_F(Outils, PenModesMergeOrInvert)
{
    peintre->fillRect(QRect(0, 0, 10, 10), QColor(0, 0, 255));
    // Merging is a bitwise OR of each channel: blue (0, 0, 255) with red (255, 0, 0) gives (255,
    // 0, 255), and white already has all its bits set.
    g.SetPenMode(pmMerge);
    peintre->fillRect(QRect(0, 0, 20, 10), QColor(255, 0, 0));
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 0, 255));
    EXPECT_EQ(image.pixel(15, 5), qRgb(255, 255, 255)); // white stays white

    // A black figure drawn twice in not-xor leaves the picture as it was.
    efface();
    peintre->fillRect(QRect(0, 0, 10, 10), QColor(0, 128, 0));
    // A deep copy is needed, because the painter goes on writing into the pixels of image.
    const QImage avant = image.copy();
    g.SetPenMode(pmNotXor);
    for (int fois = 1; fois <= 2; ++fois) {
        // Not-xor with black (0) inverts what lies beneath. The square spans x = 5 to 14, half on
        // green and half on white, so both are inverted by the first pass and restored by the
        // second.
        peintre->fillRect(QRect(5, 0, 10, 10), Qt::black);
        EXPECT_EQ(image == avant, fois == 2);
    }
    EXPECT_EQ(image.pixel(12, 5), qRgb(255, 255, 255));
    g.SetPenMode(pmCopy);
    EXPECT_EQ(peintre->compositionMode(), QPainter::CompositionMode_SourceOver);
}

TEST_F(Outils, EllipseAndRectangleLeaveOutTheirSecondCorner)
{
    g.CreatePen(psSolid, 1, clBlack);
    // From 10 up to but not including 20 is 10 columns, and from 10 to 15 is 5 rows; the expected
    // box has just that size.
    g.Rectangle(10, 10, 20, 15);
    EXPECT_EQ(encre(), QRect(10, 10, 10, 5));
    efface();
    g.Ellipse(20, 30, 10, 50); // corners in either order
    EXPECT_EQ(encre(), QRect(10, 30, 10, 20));
}

// The codes add up: 2 is right, 6 centre, 8 bottom, so 10 is right and bottom, and 24 contains the
// 8. An orientation of 900 is a quarter turn, in tenths of a degree; w and h then change places
// and the text runs towards smaller y. Right-aligned upward text therefore starts at y + w and
// ends at y.
TEST_F(Outils, TextIsPlacedByTheAlignmentCode)
{
    const QString texte = QStringLiteral("HH");
    const int w = g.LargeurTexte(texte);
    const int h = g.HauteurTexte();
    ASSERT_GT(w, 10);
    ASSERT_GT(h, 10);
    struct Cas {
        const char* quoi;
        int alignement;
        int orientation;
        QRect zone; // where the ink must lie
    };
    const int x = 100;
    const int y = 60;
    const Cas cas[] = {
        {"left top", 0, 0, QRect(x, y, w, h)},
        {"right", 2, 0, QRect(x - w, y, w, h)},
        {"centre", 6, 0, QRect(x - w / 2, y, w, h)},
        {"right bottom", 10, 0, QRect(x - w, y - h, w, h)},
        {"baseline counts as bottom", 24, 0, QRect(x, y - h, w, h)},
        {"upwards, left top", 0, 900, QRect(x, y - w, h, w)},
        {"upwards, right: ends at the point", 2, 900, QRect(x, y, h, w)},
        {"upwards, centred", 6, 900, QRect(x, y - w / 2, h, w)},
        {"upwards, bottom", 8, 900, QRect(x - h, y - w, h, w)},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        efface();
        g.SetTextAlign(c.alignement);
        g.orientationFonte = c.orientation;
        g.MyTextOut(x, y, texte);
        const QRect e = encre();
        ASSERT_FALSE(e.isEmpty());
        // One pixel of slack on each side allows for smoothed edges.
        EXPECT_TRUE(c.zone.adjusted(-1, -1, 1, 1).contains(e))
            << e.x() << "," << e.y() << " " << e.width() << "x" << e.height();
        // Most of the box is inked: the text is not placed elsewhere within it.
        EXPECT_GT(c.orientation == 0 ? e.width() : e.height(), w * 3 / 4);
    }
}

TEST_F(Outils, TextTakesTheFontColourAndLeavesThePen)
{
    // Letters are drawn with the painter's pen, so the font colour has to replace red for the text
    // and red must be back afterwards.
    g.CreatePen(psSolid, 1, clRed);
    g.couleurFonte = clBlue;
    g.MyTextOut(20, 20, QStringLiteral("HH"));
    EXPECT_GT(compte(qRgb(0, 0, 255)), 20);
    EXPECT_EQ(compte(qRgb(255, 0, 0)), 0);
    EXPECT_EQ(peintre->pen().color(), QColor(Qt::red));
}

TEST_F(Outils, TextOnABackgroundUnlessPrintedInBlackAndWhite)
{
    const QRgb jaune = qRgb(255, 255, 0);
    // Starting from a yellow brush makes the check for white below meaningful: the call itself
    // must have changed it.
    g.CreateSolidBrush(clYellow);
    g.MyTextOutFond(20, 20, QStringLiteral("HH"), clYellow);
    EXPECT_GT(compte(jaune), 50);
    EXPECT_EQ(peintre->backgroundMode(), Qt::TransparentMode);
    // The brush is left in the window colour.
    EXPECT_EQ(peintre->brush().color(), QColor(Qt::white));

    efface();
    impressionEnCours = true;
    impressionMono = true;
    g.MyTextOutFond(20, 20, QStringLiteral("HH"), clYellow);
    EXPECT_EQ(compte(jaune), 0);
    EXPECT_GT(compte(qRgb(0, 0, 0)), 20);

    // Black and white on the screen is no printing: the background stays.
    efface();
    impressionEnCours = false;
    g.MyTextOutFond(20, 20, QStringLiteral("HH"), clYellow);
    EXPECT_GT(compte(jaune), 50);
}

TEST(CouleursGraphe, FalseColourScale)
{
    struct Cas {
        double x;
        TColor couleur;
    };
    // Four equal stretches lead from blue through aqua, lime and yellow to red. At 0.125, half-way
    // along the first, green is 127.5, rounded to 128. Values outside 0 to 1 take the colour of
    // the nearer end, and NaN, which fails every ordered comparison, has to come out blue.
    const Cas cas[] = {
        {-1, clBlue},   {0, clBlue},   {0.125, RGBVersCouleur(0, 128, 255)},
        {0.25, clAqua}, {0.5, clLime}, {0.75, clYellow},
        {1, clRed},     {2, clRed},    {std::numeric_limits<double>::quiet_NaN(), clBlue},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(CouleurDegrade(c.x), c.couleur);
    }
}

TEST(CouleursGraphe, WavelengthColours)
{
    struct Cas {
        double lambda;
        TColor couleur;
    };
    // 0.55 is taken as 550 nanometres. Red fades towards the long end, from 255 at 700 to 97 at
    // 780 and 48 at 800, and one step further, at 801, the result is black.
    const Cas cas[] = {
        {0.55, RGBVersCouleur(163, 255, 0)}, // micrometres
        {379, clBlack},
        {801, clBlack},
        {700, RGBVersCouleur(255, 0, 0)},
        {400, RGBVersCouleur(131, 0, 181)},
        {780, RGBVersCouleur(97, 0, 0)},
        {800, RGBVersCouleur(48, 0, 0)},
        {std::numeric_limits<double>::quiet_NaN(), clBlack},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.lambda);
        EXPECT_EQ(CouleurLambda(c.lambda), c.couleur);
    }
}

TEST(CouleursGraphe, LighterCompanions)
{
    struct Cas {
        TColor couleur;
        TColor claire;
    };
    // Some colours have a fixed partner: navy goes to pure blue, where adding 64 to each channel
    // would give (64, 64, 192). The last two rows show the general rule of adding 64; 191 + 64 =
    // 255 is the largest sum that still fits a channel.
    const Cas cas[] = {
        {clBlack, clGray},
        {clNavy, clBlue},
        {clYellow, clCream},
        {clGray, clMedGray},
        {clWhite, clWhite},
        {clSilver, clWhite},
        {RGBVersCouleur(64, 64, 64), RGBVersCouleur(128, 128, 128)},
        {RGBVersCouleur(190, 191, 10), RGBVersCouleur(254, 255, 74)},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.couleur);
        EXPECT_EQ(CouleurClaire(c.couleur), c.claire);
    }
}

} // namespace
