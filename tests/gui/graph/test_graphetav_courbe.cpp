/*
 * Checks what the graph draws for a curve: the line, its batches and clipping, the markers, the
 * uncertainty marks, the colours, and the data that painting leaves behind. A test sets up curves
 * on the fixture's graph g, sometimes with fixed scales, and paints into a recorder that keeps
 * each figure, or into an image when the pixels themselves matter. Recorded figures are filtered
 * by kind and colour, then compared with positions from pixel() or the scale coefficients. Those
 * positions are taken after painting, while curves, scales and global options are set before it.
 * The last test instead calls the marker routine directly, with a painter of its own.
 */
#include "graphe_essai.h"

#include "graph/bordsrect.h"
#include "model/compile_document.h"
#include "platform/couleurs.h"
#include "util/tavutil_couleurs.h"

#include <QColor>
#include <QPen>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Filters recorded figures by the curve's red, so axes, titles and curves in another colour do not
// disturb the counts. A curve whose drawing is to be counted must therefore be red, and any
// companion curve must not be.
class Courbe : public GrapheEssai {
protected:
    // The figures drawn in the curve's red.
    static std::vector<Tenregistrement> rouges(const EnregistreurPeinture& e, Tenregistrement::Tgenre genre)
    {
        // The figures keep the order in which they were painted; tests that index the first or
        // second stroke depend on it.
        std::vector<Tenregistrement> f;
        for (const Tenregistrement& r : e.figures) {
            if (r.genre == genre && r.couleur == rouge) {
                f.push_back(r);
            }
        }
        return f;
    }
    // Gives one polygon per recorded polyline, so the number of polygons is the number of separate
    // batches or broken pieces of the line.
    static std::vector<QPolygon> lignes(const EnregistreurPeinture& e)
    {
        std::vector<QPolygon> p;
        for (const Tenregistrement& r : rouges(e, Tenregistrement::polyligne)) {
            p.push_back(r.points);
        }
        return p;
    }
};

TEST_F(Courbe, EndBeforeStartDrawsNothingNotEvenTheTitle)
{
    // A drawable blue curve keeps the graph valid as a whole, while its colour keeps it out of the
    // red counts below.
    courbe({0, 1, 2}, {0, 1, 2}, {trLigne, trPoint}, mondeY, x, y)->Couleur = clBlue;
    TCourbe* vide = courbe({0, 1, 2}, {2, 1, 0}, {trLigne, trPoint}, mondeY, x, u);
    // Both bounds are inclusive rows, so 2..1 holds no point although the vectors have three
    // values.
    vide->DebutC = 2;
    vide->finC = 1;
    EnregistreurPeinture e(600, 400);
    peint(e, QRect(0, 0, 600, 400));
    ASSERT_TRUE(g.grapheOK);
    EXPECT_TRUE(rouges(e, Tenregistrement::polyligne).empty());
    EXPECT_TRUE(rouges(e, Tenregistrement::ligne).empty());
    // Both curves use the same ordinate scale; the title of u would stand in this list too if the
    // empty curve were counted.
    EXPECT_EQ(g.monde[mondeY].TitreAxe, QStringList{"y"});
}

// Two points for each of 500 columns make 1,000 groups of 10 rows. That gives 1,000 crosses, hence
// 2,000 strokes, and at most 2 × 1,000 vertices for the line.
TEST_F(Courbe, SortedAbscissaIsDecimatedToTwoPointsPerColumn)
{
    // 10,000 points against the sort quantity on 500 pixels: the markers are every 10th point;
    // the line stands each group of 10 rows for its lowest and highest row, so that it still
    // reaches the extremes of the data (a narrow spike among them included).
    TVecteur vx(10000);
    TVecteur vy(10000);
    for (int i = 0; i < 10000; ++i) {
        vx[static_cast<std::size_t>(i)] = i;
        vy[static_cast<std::size_t>(i)] = std::sin(i / 300.0);
    }
    // Neither spike falls on a multiple of 10, so taking every tenth row would miss both. Row 4003
    // stands at 0.98 where the sine is about 0.70, and row 7507 at -0.95 where it is about -0.11.
    vy[4003] = 0.98;
    vy[7507] = -0.95;
    courbe(vx, vy, {trLigne, trPoint});
    EnregistreurPeinture e(500, 400);
    peint(e, QRect(0, 0, 500, 400));
    // A cross of two strokes per point.
    EXPECT_EQ(rouges(e, Tenregistrement::ligne).size(), 2000U);
    // The pixel of every row, indexed by row number, so that vertices can be looked up among the
    // real data and the spikes found by their row.
    std::vector<QPoint> donnees;
    for (int i = 0; i < 10000; ++i) {
        donnees.push_back(pixel(vx[static_cast<std::size_t>(i)], vy[static_cast<std::size_t>(i)]));
    }
    // Up to two rows per group: two batches, joined end to end.
    const std::vector<QPolygon> p = lignes(e);
    ASSERT_EQ(p.size(), 2U);
    EXPECT_EQ(p[1].first(), p[0].last());
    // The second batch repeats the last vertex of the first, so mid(1) drops that duplicate before
    // the total is counted.
    const QPolygon trait = p[0] + p[1].mid(1);
    EXPECT_LE(trait.size(), 2000);
    EXPECT_EQ(trait.first(), donnees.front());
    EXPECT_EQ(trait.last(), donnees.back());
    for (const QPoint& s : trait) {
        // Each vertex must be the pixel of an actual row: the reduction selects points and does
        // not average them.
        ASSERT_NE(std::find(donnees.begin(), donnees.end(), s), donnees.end()) << s.x() << "," << s.y();
    }
    EXPECT_TRUE(trait.contains(donnees[4003]));
    EXPECT_TRUE(trait.contains(donnees[7507]));
}

TEST_F(Courbe, UnsortedPointsGoInBatchesJoinedEndToEnd)
{
    // 3,000 points against a quantity that is not the sort quantity: every one is drawn.
    TVecteur vx(3000);
    TVecteur vy(3000);
    for (int i = 0; i < 3000; ++i) {
        // The sine makes the abscissa go back and forth, so rows sharing a column are not
        // neighbours in the data as they would be in sorted data.
        vx[static_cast<std::size_t>(i)] = std::sin(i * 0.37) * 100;
        vy[static_cast<std::size_t>(i)] = std::cos(i * 0.11) * 50;
    }
    courbe(vx, vy, {trLigne}, mondeY, u, y);
    EnregistreurPeinture e(500, 400);
    peint(e, QRect(0, 0, 500, 400));
    const std::vector<QPolygon> p = lignes(e);
    // A batch holds at most 1,024 points and starts on the last point of the one before, or the
    // line would show a gap. The sizes are 1024, 1024 and 954, which is 3,000 plus the two shared
    // points.
    ASSERT_EQ(p.size(), 3U); // points 0..1023, 1023..2046, 2046..2999
    EXPECT_EQ(p[0].first(), pixel(vx[0], vy[0]));
    EXPECT_EQ(p[0].last(), pixel(vx[1023], vy[1023]));
    EXPECT_EQ(p[1].first(), p[0].last());
    EXPECT_EQ(p[1].last(), pixel(vx[2046], vy[2046]));
    EXPECT_EQ(p[2].first(), p[1].last());
    EXPECT_EQ(p[2].last(), pixel(vx[2999], vy[2999]));
    for (const QPolygon& l : p) {
        EXPECT_LE(l.size(), 1024);
    }
}

TEST_F(Courbe, RunsInOnePixelColumnKeepTheirEndsTopAndBottom)
{
    // Five rows share abscissa 10 and are reduced to four vertices: 5, 9, 1, 4. The 3 is dropped
    // because it is neither an end nor an extreme, and the top comes before the bottom even though
    // the data meet 1 before 9.
    courbe({10, 10, 10, 10, 10, 50}, {5, 1, 9, 3, 4, 5}, {trLigne}, mondeY, u, y);
    fixe(mondeX, 0, 100);
    fixe(mondeY, 0, 10);
    EnregistreurPeinture e(500, 400);
    peint(e, QRect(0, 0, 500, 400));
    const std::vector<QPolygon> p = lignes(e);
    ASSERT_EQ(p.size(), 1U);
    // The first point, the top (9), the bottom (1), the last of the column, then the next column.
    const QPolygon attendu({pixel(10, 5), pixel(10, 9), pixel(10, 1), pixel(10, 4), pixel(50, 5)});
    EXPECT_EQ(p[0], attendu);
}

TEST_F(Courbe, LineCrossingAnEdgeIsDrawnUpToTheEdge)
{
    // Each polyline as its vertices: a data point, or where the segment between two points
    // crosses the top ('h') or the bottom ('b') edge of the plot.
    struct Sommet {
        // With bord at 0 the vertex is point i itself and j is not read. Otherwise it lies on the
        // segment from i to j, at the row of the named edge.
        int i;
        int j = -1;
        char bord = 0;
    };
    struct Cas {
        const char* quoi;
        TVecteur x, y;
        std::array<double, 4> echelles; // x then y, minimum and maximum
        std::vector<std::vector<Sommet>> lignes;
    };
    // A point outside the scale is not a vertex itself; it ends one polyline and starts the next
    // at the crossings. In the second case the segment from -100 to 100 has both ends outside and
    // still gives a polyline of its own, from (1.5, 0) to (1.55, 10).
    const Cas cas[] = {
        {"out above and back",
         {0, 1, 2, 3, 4},
         {5, 6, 100, 7, 5},
         {0, 4, 0, 10},
         {{{0}, {1}, {1, 2, 'h'}}, {{2, 3, 'h'}, {3}, {4}}}},
        {"from below straight to above",
         {0, 1, 2, 3},
         {5, -100, 100, 5},
         {0, 3, 0, 10},
         {{{0}, {0, 1, 'b'}}, {{1, 2, 'b'}, {1, 2, 'h'}}, {{2, 3, 'h'}, {3}}}},
        {"into a zoomed plot through its top",
         {0.8, 0.85, 0.9, 0.95},
         {1.4, 1.536, 1.30, 1.2},
         {0.5, 1.5, 0.5, 1.5},
         {{{0}, {0, 1, 'h'}}, {{1, 2, 'h'}, {2}, {3}}}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        // The cases share one graph, so it is reset first; the curve and the scales of the case
        // come after.
        g.raz();
        courbe(c.x, c.y, {trLigne});
        fixe(mondeX, c.echelles[0], c.echelles[1]);
        fixe(mondeY, c.echelles[2], c.echelles[3]);
        EnregistreurPeinture e(500, 400);
        peint(e, QRect(0, 0, 500, 400));
        const Tmonde& mx = g.monde[mondeX];
        const Tmonde& my = g.monde[mondeY];
        // The position before rounding, from the scale's linear coefficients. Interpolating
        // between rounded pixels would add an error of its own to the expected crossing.
        const auto brut = [&](int i) {
            return QPointF(mx.a * c.x[static_cast<std::size_t>(i)] + mx.b,
                           my.a * c.y[static_cast<std::size_t>(i)] + my.b);
        };
        const std::vector<QPolygon> p = lignes(e);
        ASSERT_EQ(p.size(), c.lignes.size());
        for (std::size_t l = 0; l < p.size(); ++l) {
            ASSERT_EQ(p[l].size(), static_cast<int>(c.lignes[l].size())) << l;
            for (int k = 0; k < p[l].size(); ++k) {
                const Sommet& s = c.lignes[l][static_cast<std::size_t>(k)];
                QPointF attendu = brut(s.i);
                if (s.bord != 0) {
                    const QPointF b = brut(s.j);
                    // Pixel rows grow downwards, so the smallest row of the ordinate scale is the
                    // top edge and the largest is the bottom.
                    const double rangee = s.bord == 'h' ? my.miniInt : my.maxiInt;
                    // Linear interpolation along the segment at the edge's row. In the first case,
                    // going from 6 to 100 across the limit 10 gives the fraction 4/94, so the
                    // crossing stands near abscissa 1.043.
                    attendu = QPointF(attendu.x() + (b.x() - attendu.x()) * (rangee - attendu.y()) /
                                                        (b.y() - attendu.y()),
                                      rangee);
                }
                // Rounding can move each coordinate by half a pixel, so the summed distance needs
                // more than 1 of tolerance.
                EXPECT_LE((QPointF(p[l][k]) - attendu).manhattanLength(), 1.5) << l << "," << k;
            }
        }
    }
}

TEST_F(Courbe, AfterAZoomTheLineStopsAtTheEdgesOfThePlot)
{
    // From below the scale straight to above it, between t = 1 and t = 2.
    courbe({0, 1, 2, 3, 4}, {5, -100, 100, 5, 5}, {trLigne, trPoint});
    fixe(mondeX, 0, 4);
    fixe(mondeY, 0, 10);
    // The recorder keeps figures as they are issued; only a real image shows which pixels are left
    // after clipping.
    QImage image = ImageEssai(500, 400);
    peint(image, image.rect());
    const QRect& plot = g.LimiteCourbe;
    // Only the abscissa matters here: the ordinate 5 is any value within the scale. The two
    // columns bound the strip where the line passes from below the plot to above it.
    const int x1 = pixel(1, 5).x();
    const int x2 = pixel(2, 5).x();
    EXPECT_GT(ComptePixels(image, rouge, QRect(QPoint(x1, Haut(plot)), QPoint(x2, Bas(plot)))), 0);
    // The strip includes the columns of the two points outside the scale, so their markers must
    // leave no red above or below the plot either.
    EXPECT_EQ(ComptePixels(image, rouge, QRect(QPoint(x1, 0), QPoint(x2, Haut(plot) - 1))), 0);
    EXPECT_EQ(ComptePixels(image, rouge, QRect(QPoint(x1, Bas(plot) + 1), QPoint(x2, image.height() - 1))),
              0);
}

TEST_F(Courbe, MissingValuesBreakTheLineAndHaveNoMarker)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Infinity counts as missing just like NaN. Unlike a finite value outside the scale, it gives
    // no crossing at the edge: the line stops at the last good point. Rows 2 and 5 thus split the
    // eight rows into 0..1, 3..4 and 6..7.
    courbe({0, 1, 2, 3, 4, 5, 6, 7}, {1, 2, NaN, 3, 4, inf, 5, 6}, {trLigne, trPoint});
    fixe(mondeX, 0, 7);
    fixe(mondeY, 0, 10);
    EnregistreurPeinture e(500, 400);
    peint(e, QRect(0, 0, 500, 400));
    const std::vector<QPolygon> p = lignes(e);
    ASSERT_EQ(p.size(), 3U);
    EXPECT_EQ(p[0], QPolygon({pixel(0, 1), pixel(1, 2)}));
    EXPECT_EQ(p[1], QPolygon({pixel(3, 3), pixel(4, 4)}));
    EXPECT_EQ(p[2], QPolygon({pixel(6, 5), pixel(7, 6)}));
    EXPECT_EQ(rouges(e, Tenregistrement::ligne).size(), 12U); // six crosses
}

TEST_F(Courbe, MarkersOfBarsAndPages)
{
    struct Cas {
        const char* quoi;
        Tmotif motif;
        Tgraduation graduation;
        bool superpose;
        int page;
        Tenregistrement::Tgenre forme;
        // Counts figures, not points: three points give three rectangles or ellipses, but six
        // lines when drawn as crosses.
        int nombre;
    };
    const Cas cas[] = {
        {"histogram on a linear ordinate", mHisto, gLin, false, 1, Tenregistrement::rectangle, 3},
        {"histogram on a log ordinate becomes crosses", mHisto, gLog, false, 1, Tenregistrement::ligne, 6},
        {"page 14 takes the marker of page 1", mCroix, gLin, true, 14, Tenregistrement::ellipse, 3},
        {"a histogram keeps its bars on page 14", mHisto, gLin, true, 14, Tenregistrement::rectangle, 3},
    };
    reperePage = 1;
    // The third case expects this circle in place of the cross set on its curve.
    motifCourbe[1] = mCercle;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        g.raz();
        g.superposePage = c.superpose;
        g.monde[mondeY].Graduation = c.graduation;
        TCourbe* k = courbe({1, 2, 3}, {1, 2, 3}, {trPoint}, mondeY, x, y, c.page);
        k->Motif = c.motif;
        k->Couleur = clRed;
        EnregistreurPeinture e(500, 400);
        peint(e, QRect(0, 0, 500, 400));
        // Pages told apart by their marker keep the curve's colour.
        EXPECT_EQ(rouges(e, c.forme).size(), static_cast<std::size_t>(c.nombre));
        // The replacement marker serves the drawing only; the curve's own setting must come
        // through unchanged, or a later paint would start from the wrong marker.
        EXPECT_EQ(k->Motif, c.motif);
    }
}

TEST_F(Courbe, MarkersStandingOnABaseline)
{
    struct Cas {
        const char* quoi;
        Tmotif motif;
        QPoint pied; // where the first stroke starts, relative to the point (2, 5)
        int traits;
        int cercles;
    };
    // Ordinates 0..10: the baseline of samples and bars is the row of 0.
    const Cas cas[] = {
        {"sample", mEchantillon, {0, 0}, 1, 1},     {"bar to the right", mBarreD, {-2, 0}, 1, 0},
        {"bar to the left", mBarreG, {2, 0}, 1, 0}, {"guides to the minima", mReticule, {0, 0}, 2, 1},
        {"horizontal dash", mLigneH, {0, 0}, 1, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        g.raz();
        courbe({2}, {5}, {trPoint})->Motif = c.motif;
        fixe(mondeX, 0, 4);
        fixe(mondeY, 0, 10);
        EnregistreurPeinture e(500, 400);
        peint(e, QRect(0, 0, 500, 400));
        const std::vector<Tenregistrement> traits = rouges(e, Tenregistrement::ligne);
        ASSERT_EQ(traits.size(), static_cast<std::size_t>(c.traits));
        EXPECT_EQ(rouges(e, Tenregistrement::ellipse).size(), static_cast<std::size_t>(c.cercles));
        const QPoint p = pixel(2, 5);
        // Ordinate 0 is the bottom of the fixed scale, and its row is where the standing markers
        // start.
        const int base = pixel(0, 0).y();
        switch (c.motif) {
        case mLigneH:
            // The dash is centred on the point and reaches dimPoint pixels to each side, without
            // touching the baseline.
            EXPECT_EQ(traits[0].points, QPolygon({p - QPoint(g.dimPoint, 0), p + QPoint(g.dimPoint, 0)}));
            break;
        case mReticule:
            // The first guide runs from the left end of the abscissa to the point, the second from
            // the baseline up to it; the order of the two strokes is part of the check.
            EXPECT_EQ(traits[0].points, QPolygon({QPoint(pixel(0, 0).x(), p.y()), p}));
            EXPECT_EQ(traits[1].points, QPolygon({QPoint(p.x(), base), p}));
            break;
        default:
            // The sideways shift applies to both ends, so the stroke stays vertical. For the bar
            // with pied {-2, 0} it goes from (p.x - 2, base) to (p.x - 2, p.y).
            EXPECT_EQ(traits[0].points, QPolygon({QPoint(p.x() + c.pied.x(), base), p + c.pied}));
            break;
        }
    }
}

TEST_F(Courbe, OffsetLineIsShiftedUpAndRight)
{
    TCourbe* k = courbe({0, 1, 2}, {1, 2, 3}, {trLigne});
    k->decalage = 3;
    facteurDecalage = 2;
    fixe(mondeX, 0, 4);
    fixe(mondeY, 0, 10);
    EnregistreurPeinture e(500, 400);
    peint(e, QRect(0, 0, 500, 400));
    const std::vector<QPolygon> p = lignes(e);
    ASSERT_EQ(p.size(), 1U);
    // The shift is decalage times facteurDecalage, 3 × 2 = 6 pixels on each axis; it is negative
    // vertically because rows grow downwards.
    const QPoint o(6, -6);
    EXPECT_EQ(p[0], QPolygon({pixel(0, 1) + o, pixel(1, 2) + o, pixel(2, 3) + o}));
}

TEST_F(Courbe, BarOfASinglePointIsAPlainSegment)
{
    TCourbe* k = courbe({1}, {2}, {trPoint});
    k->Motif = mHisto;
    fixe(mondeX, 0, 2);
    fixe(mondeY, 0, 4);
    EnregistreurPeinture e(500, 400);
    peint(e, QRect(0, 0, 500, 400));
    // With three points the same marker gives rectangles; a lone point has no neighbour, and its
    // bar is a single line from the bottom of the plot to the point.
    EXPECT_TRUE(rouges(e, Tenregistrement::rectangle).empty());
    const std::vector<Tenregistrement> l = rouges(e, Tenregistrement::ligne);
    ASSERT_EQ(l.size(), 1U);
    const QPoint p = pixel(1, 2);
    EXPECT_EQ(l[0].points[0], QPoint(p.x(), g.monde[mondeY].courbeBottom));
    EXPECT_EQ(l[0].points[1], p);
}

TEST_F(Courbe, UncertaintyMarks)
{
    avecEllipse = true;
    y->IncertCalcA = std::make_unique<Tfonction>();
    // This 0.1 appears in none of the expected sizes: the marks are measured from the curve's
    // incertX and incertY, set for each case below.
    y->IncertCalcA->expression = "0.1";
    struct Cas {
        const char* quoi;
        // Goes into avecIncertRect: 0 draws an ellipse or circle, 1 a cross or error bars, 2 a
        // square.
        int forme;
        double u;
        Tenregistrement::Tgenre figure;
        int nombre;
    };
    const Cas cas[] = {
        {"no uncertainty: the circle", 0, 0, Tenregistrement::ellipse, 1},
        {"no uncertainty: the small cross", 1, 0, Tenregistrement::ligne, 2},
        {"no uncertainty: the square", 2, 0, Tenregistrement::rectangle, 1},
        {"ellipse with its axes", 0, 0.5, Tenregistrement::ellipse, 1},
        {"error bars", 1, 0.5, Tenregistrement::ligne, 2},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        g.raz();
        avecIncertRect = static_cast<std::uint8_t>(c.forme);
        TCourbe* k = courbe({2}, {5}, {trPoint});
        k->incertX = VecteurPropre({c.u});
        k->incertY = VecteurPropre({c.u});
        fixe(mondeX, 0, 4);
        fixe(mondeY, 0, 10);
        EnregistreurPeinture e(500, 400);
        peint(e, QRect(0, 0, 500, 400));
        const std::vector<Tenregistrement> f = rouges(e, c.figure);
        ASSERT_EQ(f.size(), static_cast<std::size_t>(c.nombre));
        const QPoint p = pixel(2, 5);
        // a is the upper left corner of the uncertainty box and b the lower right. With u = 0.5
        // around (2, 5) they stand at (1.5, 5.5) and (2.5, 4.5); with u = 0 both fall on the
        // point.
        const QPoint a = pixel(2 - c.u, 5 + c.u);
        const QPoint b = pixel(2 + c.u, 5 - c.u);
        if (c.u == 0 && c.forme == 1) {
            EXPECT_EQ(f[0].points, QPolygon({p - QPoint(1, 0), p + QPoint(1, 0)})); // the pen's width
        }
        if (c.u > 0 && c.forme == 1) {
            // The horizontal bar is recorded first, then the vertical one, each passing through
            // the point and spanning the whole box.
            EXPECT_EQ(f[0].points, QPolygon({QPoint(a.x(), p.y()), QPoint(b.x(), p.y())}));
            EXPECT_EQ(f[1].points, QPolygon({QPoint(p.x(), a.y()), QPoint(p.x(), b.y())}));
        }
        if (c.u > 0 && c.forme == 0) {
            // The painter's rectangle ends one pixel short of the corner it is drawn to.
            EXPECT_EQ(f[0].points[0], a);
            EXPECT_EQ(f[0].points[1], b - QPoint(1, 1));
        }
    }
}

TEST_F(Courbe, UncertaintyBarsReachingPastThePlotAreDrawnToItsEdge)
{
    // A bar longer than the room left by the scale, or going below zero on a logarithmic scale,
    // still shows how far the uncertainty reaches: it runs to the edge of the plot, where the
    // clip cuts it, and its other end stays on the value ± k·u.
    avecEllipse = true;
    avecIncertRect = 1;
    y->IncertCalcA = std::make_unique<Tfonction>();
    y->IncertCalcA->expression = "0.1";
    struct Cas {
        const char* quoi;
        Tgraduation graduation;
        double vx, vy, ux, uy;
        bool verticale;
        // One uncertainty away from the value, on the side that stays in the plot: 9 - 3 = 6, 2 +
        // 3 = 5 and 3.8 - 1 = 2.8. The opposite ends would be 12, -1 and 4.8.
        double finDedans; // the value where the bar ends inside the plot
        bool versLeHautOuLaGauche; // the side where it leaves the plot
    };
    const Cas cas[] = {
        {"above a linear ordinate", gLin, 2, 9, 0, 3, true, 6, true},
        {"below zero on a logarithmic ordinate", gLog, 2, 2, 0, 3, true, 5, false},
        // Past zero, 1/y runs off beyond the smallest values, at the top.
        {"past zero on an inverse ordinate", gInv, 2, 2, 0, 3, true, 5, true},
        {"right of the abscissa", gLin, 3.8, 5, 1, 0, false, 2.8, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        g.raz();
        g.monde[mondeY].Graduation = c.graduation;
        // On the logarithmic and inverse scales two more points of no uncertainty set a range 1..100.
        TCourbe* k = courbe({c.vx, 1, 3}, {c.vy, 1, 100}, {trPoint});
        // Only the first point has an uncertainty, so the two others cannot produce a long bar
        // that would be mistaken for the one checked.
        k->incertX = VecteurPropre({c.ux, 0, 0});
        k->incertY = VecteurPropre({c.uy, 0, 0});
        if (c.graduation == gLin) {
            // On the linear scale the range is fixed by hand, so only row 0 is kept and the two
            // points that set a range are left out.
            k->finC = 0;
            fixe(mondeX, 0, 4);
            fixe(mondeY, 0, 10);
        }
        EnregistreurPeinture e(500, 400);
        peint(e, QRect(0, 0, 500, 400));
        ASSERT_TRUE(g.grapheOK);
        const QPoint p = pixel(c.vx, c.vy);
        const Tmonde& w = g.monde[c.verticale ? mondeY : mondeX];
        bool trouve = false;
        for (const Tenregistrement& r : rouges(e, Tenregistrement::ligne)) {
            ASSERT_EQ(r.points.size(), 2);
            const QPoint a = r.points[0];
            const QPoint b = r.points[1];
            // Selects the bar through the point along the tested axis. The length condition
            // discards the short strokes that a zero uncertainty leaves at the same place.
            if (c.verticale && a.x() == p.x() && b.x() == p.x() && std::abs(a.y() - b.y()) > 4) {
                trouve = true;
                const int dedans = pixel(c.vx, c.finDedans).y();
                const int haut = std::min(a.y(), b.y());
                const int bas = std::max(a.y(), b.y());
                if (c.versLeHautOuLaGauche) {
                    EXPECT_EQ(bas, dedans);
                    // The end may lie on the edge or beyond it, since clipping hides the rest;
                    // only the inner end has an exact position.
                    EXPECT_LE(haut, w.miniInt);
                } else {
                    EXPECT_EQ(haut, dedans);
                    EXPECT_GE(bas, w.maxiInt);
                }
            }
            if (!c.verticale && a.y() == p.y() && b.y() == p.y() && std::abs(a.x() - b.x()) > 4) {
                trouve = true;
                EXPECT_EQ(std::min(a.x(), b.x()), pixel(c.finDedans, c.vy).x());
                EXPECT_GE(std::max(a.x(), b.x()), w.maxiInt);
            }
        }
        // Without this check a missing bar would let the case pass, as the comparisons above run
        // only on a matching stroke.
        EXPECT_TRUE(trouve);
    }
}

TEST_F(Courbe, PointColoursFromAnExpressionAndTheLineTakesTheLast)
{
    const TVecteur vx{0, 1, 2, 3};
    const TVecteur vy{1, 0.5, -0.5, -1};
    // The expression reads y by row, so the values must be in a page as well as in the curve's
    // vectors.
    page(vx, vy, x, y);
    struct Cas {
        const char* expression;
        // For "y" the last row holds -1, so the whole line takes the colour computed for -1.
        QRgb couleurLigne;
    };
    const Cas cas[] = {
        {"y", plateforme::VersQColor(CouleurBleuRouge(-1)).rgb()},
        {"y+*", rouge}, // does not compile: the curve's own colour
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.expression);
        g.raz();
        TCourbe* k = courbe(vx, vy, {trLigne, trPoint});
        k->setStylePoint(c.expression, tSigne);
        EnregistreurPeinture e(500, 400);
        peint(e, QRect(0, 0, 500, 400));
        // Collected without the red filter, since the colour is what is being tested.
        std::vector<QRgb> lignesCouleur;
        for (const Tenregistrement& f : e.figures) {
            if (f.genre == Tenregistrement::polyligne) {
                lignesCouleur.push_back(f.couleur);
            }
        }
        ASSERT_EQ(lignesCouleur.size(), 1U);
        EXPECT_EQ(lignesCouleur[0], c.couleurLigne);
    }
}

TEST_F(Courbe, InactiveRowsAreGreyAndRinged)
{
    Tpage* p = page({0, 1, 2}, {0, 1, 2}, x, y);
    // Row 1 should give two grey strokes and a ring, while rows 0 and 2 keep their four red
    // strokes.
    p->setPointActif(1, false);
    courbe({0, 1, 2}, {0, 1, 2}, {trPoint})->Motif = mCroix;
    EnregistreurPeinture e(500, 400);
    peint(e, QRect(0, 0, 500, 400));
    const QRgb gris = qRgb(0xC0, 0xC0, 0xC0);
    int grises = 0;
    std::vector<Tenregistrement> cercles;
    for (const Tenregistrement& f : e.figures) {
        grises += f.genre == Tenregistrement::ligne && f.couleur == gris ? 1 : 0;
        if (f.genre == Tenregistrement::ellipse) {
            cercles.push_back(f);
        }
    }
    EXPECT_EQ(grises, 2);
    EXPECT_EQ(rouges(e, Tenregistrement::ligne).size(), 4U);
    ASSERT_EQ(cercles.size(), 1U);
    const QPoint centre = pixel(1, 1);
    // The ring's radius is twice the marker's half-size, so it surrounds the cross; the recorded
    // first point is the upper left corner of its box.
    const int d = 2 * g.dimPoint;
    EXPECT_EQ(cercles[0].points[0], centre - QPoint(d, d));
}

TEST_F(Courbe, CursorToolsGetThePathOfTheLine)
{
    courbe({0, 4}, {0, 1}, {trLigne});
    fixe(mondeX, 0, 4);
    fixe(mondeY, 0, 10);
    g.CurseurActif = curReticule;
    EnregistreurPeinture e(500, 400);
    peint(e, QRect(0, 0, 500, 400));
    const TCourbe& k = *g.courbes[0];
    const QPoint a = pixel(0, 0);
    const QPoint b = pixel(4, 1);
    ASSERT_GT(b.x() - a.x(), 256); // the path outgrows its first allocation
    // The path has one entry per pixel column, from the first point's column up to, but not
    // including, the last point's. That is why the last entry stands at b.x() - 1.
    EXPECT_EQ(k.finE, b.x() - a.x());
    // The arrays grow in blocks of 256 and may be longer than the path: finE, not the array
    // length, tells how many entries are valid.
    EXPECT_EQ(k.lenvalXe % 256, 0);
    EXPECT_GE(k.lenvalXe, k.finE);
    EXPECT_EQ(k.valXe[0], a.x());
    EXPECT_EQ(k.valYe[0], a.y());
    const auto dernier = static_cast<std::size_t>(k.finE - 1);
    EXPECT_EQ(k.valXe[dernier], b.x() - 1);
    EXPECT_NEAR(k.valYe[dernier], b.y(), 1);
    for (int i = 1; i < k.finE; ++i) {
        EXPECT_EQ(k.valXe[static_cast<std::size_t>(i)], a.x() + i);
    }

    // Other tools record nothing.
    g.CurseurActif = curSelect;
    peint(e, QRect(0, 0, 500, 400));
    // Painting with another tool must also bring the count back to 0, or the path of the earlier
    // paint would pass for a current one.
    EXPECT_EQ(g.courbes[0]->finE, 0);
}

TEST_F(Courbe, SplineSmoothingDrawsTheSmoothCurveAndItsSlopes)
{
    TVecteur vx(20);
    TVecteur vy(20);
    for (std::size_t i = 0; i < vx.size(); ++i) {
        vx[i] = static_cast<double>(i);
        // The square has the known slope 2x, which gives the expected values further down.
        vy[i] = vx[i] * vx[i];
    }
    page(vx, vy, x, y);
    // The curve borrows the page's own columns instead of holding vectors of its own, so the
    // smoothing must not replace or alter them to draw.
    TCourbe* k = g.AjouteCourbe(VecteurEmprunte(tabPages[1]->ValeurVar[static_cast<std::size_t>(x->indexG)]),
                                VecteurEmprunte(tabPages[1]->ValeurVar[static_cast<std::size_t>(y->indexG)]),
                                mondeY, 20, x, y, 1);
    k->trace = {trLigne};
    k->Couleur = clRed;
    k->OptionLigne = LiSpline;
    const TVecteur* colonneX = k->valX.get();
    EnregistreurPeinture e(800, 500);
    peint(e, QRect(0, 0, 800, 500));
    const std::vector<QPolygon> p = lignes(e);
    // The 1025 points of the smooth curve, in two batches.
    ASSERT_EQ(p.size(), 2U);
    // The 1,025 points are one more than a batch of 1,024 holds, so a second polyline starts on
    // the shared vertex.
    EXPECT_EQ(p[1].first(), p[0].last());
    EXPECT_GT(p[0].size() + p[1].size(), 100);
    EXPECT_EQ(k->valX.get(), colonneX);
    // The slopes of the smoothed curve went into the page's column of y', which became the
    // curve's derivative vector as well (the markers read it there).
    const TcodeGrandeur derivee = IndexGrandeur("y'");
    ASSERT_NE(derivee, grandeurInconnue);
    const TVecteur& pente = tabPages[1]->ValeurVar[static_cast<std::size_t>(derivee)];
    ASSERT_GE(k->valYder.size(), 17U);
    // The three rows at each end are not checked; the tolerance of 0.5 is for the smoothing, while
    // the curve's copy must equal the column exactly.
    for (int i = 3; i <= 16; ++i) {
        EXPECT_NEAR(pente[static_cast<std::size_t>(i)], 2 * i, 0.5) << i;
        EXPECT_EQ(k->valYder[static_cast<std::size_t>(i)], pente[static_cast<std::size_t>(i)]) << i;
    }

    // A derivative vector already on the curve gets the slopes too.
    std::fill(k->valYder.begin(), k->valYder.end(), 0.0);
    peint(e, QRect(0, 0, 800, 500));
    EXPECT_NEAR(k->valYder[10], 20, 0.5);
}

// With SI units active the document's derivative holds coherent units: y = V² metres against V
// in millilitres has the slope 2V m/mL, that is 2V·10⁶ m/m³, and the smoothed slopes written into
// its column are in those units too, as are the rows the smoothing leaves alone.
TEST_F(Courbe, SmoothedSlopesKeepTheUnitsOfTheDerivativeWithSIUnits)
{
    // The flag is global and a failed ASSERT leaves the test at once, so a destructor turns it off
    // on every way out.
    struct Remet {
        ~Remet() { uniteSIActive = false; }
    } remet;
    uniteSIActive = true;
    Tgrandeur* v = ajoute("V", "mL");
    TVecteur vx(20);
    TVecteur vy(20);
    for (std::size_t i = 0; i < vx.size(); ++i) {
        vx[i] = static_cast<double>(i);
        vy[i] = vx[i] * vx[i];
    }
    page(vx, vy, v, y);
    // The smoothed slopes are written only for a curve against the sort quantity, so V has to take
    // that role before painting.
    indexTri = v->indexG;
    const TcodeGrandeur derivee = IndexDerivee(y, v, true, true);
    ASSERT_NE(derivee, grandeurInconnue);
    TCourbe* k = g.AjouteCourbe(VecteurEmprunte(tabPages[1]->ValeurVar[static_cast<std::size_t>(v->indexG)]),
                                VecteurEmprunte(tabPages[1]->ValeurVar[static_cast<std::size_t>(y->indexG)]),
                                mondeY, 20, v, y, 1);
    k->trace = {trLigne};
    k->OptionLigne = LiSpline;
    EnregistreurPeinture e(800, 500);
    peint(e, QRect(0, 0, 800, 500));
    const TVecteur& pente = tabPages[1]->ValeurVar[static_cast<std::size_t>(derivee)];
    for (int i = 3; i <= 16; ++i) {
        // One millilitre is 10⁻⁶ m³: at V = 10 the slope of 20 m/mL becomes 2·10⁷ m/m³. The
        // tolerance of 0.5 is scaled by the same factor.
        EXPECT_NEAR(pente[static_cast<std::size_t>(i)], 2e6 * i, 0.5e6) << i;
        EXPECT_EQ(k->valYder[static_cast<std::size_t>(i)], pente[static_cast<std::size_t>(i)]) << i;
    }
}

TEST_F(Courbe, OnlyTheSortQuantityGivesTheSmoothedSlopes)
{
    TVecteur vx(20);
    TVecteur vy(20);
    for (std::size_t i = 0; i < vx.size(); ++i) {
        vx[i] = static_cast<double>(i);
        vy[i] = vx[i] * vx[i];
    }
    page(vx, vy, x, y);
    // The same rows against the frequency "f": it increases, but is no quantity of the page.
    ASSERT_NE(tabGrandeurs[cFrequence], nullptr);
    // The curve owns copies of values that increase just like the page's column, so only the
    // abscissa quantity differs from the case where slopes are written.
    TCourbe* k = g.AjouteCourbe(VecteurPropre(TVecteur(vx)), VecteurPropre(TVecteur(vy)), mondeY, 20,
                                tabGrandeurs[cFrequence], y, 1);
    k->trace = {trLigne};
    k->OptionLigne = LiSpline;
    EnregistreurPeinture e(800, 500);
    peint(e, QRect(0, 0, 800, 500));
    EXPECT_TRUE(k->valYder.empty());
    // Painting must not have added a derivative of y against the frequency to the document either.
    EXPECT_EQ(IndexDerivee(y, tabGrandeurs[cFrequence], false, false), grandeurInconnue);
}

TEST_F(Courbe, TraceMotifDrawsOneMarkerAndRestoresThePen)
{
    QImage image = ImageEssai(100, 100);
    QPainter peintre(&image);
    g.canvas = &peintre;
    // No graph is painted here, so the test itself sets the canvas, the pen width and the marker
    // size that the marker routine uses.
    g.penWidth = 1;
    g.dimPoint = 3;
    // Colour, width and style all differ from a plain one-pixel pen, so a pen left changed by the
    // marker shows up in the comparison.
    const QPen tiret(QColor(Qt::blue), 3, Qt::DashLine);
    for (const Tmotif m :
         {mCroix, mCroixDiag, mCercle, mCerclePlein, mCarre, mCarrePlein, mLosange, mIncert, mHisto}) {
        SCOPED_TRACE(static_cast<int>(m));
        image.fill(Qt::white);
        peintre.setPen(tiret);
        g.TraceMotif(50, 50, m);
        EXPECT_EQ(peintre.pen(), tiret);
        const int encre = CompteEncre(image);
        // Relies on the order of the Tmotif values: mIncert and those after it draw nothing
        // through this call, as they need more than a position.
        if (m >= mIncert) {
            EXPECT_EQ(encre, 0);
        } else {
            EXPECT_GT(encre, 0);
            // The square covers 46..54, that is 4 pixels on each side of the centre: the size of 3
            // plus one.
            EXPECT_EQ(CompteEncre(image, QRect(46, 46, 9, 9)), encre); // within d of the centre
            EXPECT_EQ(ComptePixels(image, qRgb(0, 0, 255)), encre);
        }
    }
    // The painter is local to the test, so the graph must not keep a pointer to it.
    g.canvas = nullptr;
}

} // namespace
