/*
 * Checks the special ways a graph can draw its curves, from sonograms and bit lanes to residual
 * bars, indicator colours and wire frames. A test adds its curves, fixes the worlds to known
 * limits, paints, and then converts data coordinates to pixels to find what it expects. Filled
 * areas and colours are read from an image, while lines, shapes and texts are taken from a
 * recorder and filtered by kind and colour. Many modes are steered by global settings, which have
 * to be set before the paint.
 */
#include "graphe_essai.h"

#include "graph/bordsrect.h"
#include "graph/couleursgraphe.h"
#include "model/compile_page.h"
#include "platform/couleurs.h"
#include "shell/indicateur.h"
#include "util/fft.h"

#include <QColor>
#include <algorithm>
#include <cmath>

namespace {

class Modes : public GrapheEssai {
protected:
    void TearDown() override
    {
        // The table and its slice count are globals, so a sonogram left here would be visible to
        // later tests.
        tableSonagramme.clear();
        nbreTranches = 0;
        GrapheEssai::TearDown();
    }
    static std::vector<Tenregistrement> figures(const EnregistreurPeinture& e, Tenregistrement::Tgenre genre,
                                                QRgb couleur)
    {
        // Kind and colour must both match exactly. The copies keep the drawing order, which lets
        // the tests tell bars or bit traces apart by index.
        std::vector<Tenregistrement> f;
        std::copy_if(e.figures.begin(), e.figures.end(), std::back_inserter(f),
                     [&](const Tenregistrement& r) { return r.genre == genre && r.couleur == couleur; });
        return f;
    }
    // One channel is enough for a grey pixel; it does not prove that the pixel is grey.
    static int gris(QRgb p) { return qRed(p); }
};

TEST_F(Modes, SonogramCellsInGreyOverTheLastDecades)
{
    // Two slices of 10 samples; rows at 100, 200, 300 Hz, half a row (50 Hz) below each.
    TVecteur vx(21);
    // The ordinates hold the row frequencies from index 1 on, and the first zero after them ends
    // the list. The abscissae are plain sample numbers, 10 to a slice.
    TVecteur vy(21, 0.0);
    for (int i = 0; i <= 20; ++i) {
        vx[static_cast<std::size_t>(i)] = i;
    }
    vy[1] = 100;
    vy[2] = 200;
    vy[3] = 300;
    vy[4] = 0;
    vy[5] = 500; // after the first zero: not a row
    // Columns are numbered from 1, like the frequencies: column r of a slice is the amplitude at
    // vy[r].
    tableSonagramme.assign(2, TligneSonagramme{});
    pasTranche = 10;
    nbreTranches = 2;
    // Slice 0: 1, 0.01, 0.001; slice 1: 1e-5, 0.1, 0.
    tableSonagramme[0][1] = 1;
    tableSonagramme[0][2] = 0.01F;
    tableSonagramme[0][3] = 0.001F;
    tableSonagramme[1][1] = 1e-5F;
    tableSonagramme[1][2] = 0.1F;
    tableSonagramme[1][3] = 0;
    faussesCouleurs = false;
    courbe(vx, vy, {trSonagramme});
    fixe(mondeX, 0, 20);
    fixe(mondeY, 0, 600);

    struct Cas {
        int decades;
        int tranche;
        int ligne;
        int gris;
    };
    // Black is the strongest. Over 3 decades, 0.01 lies a third of the way up, (−2 + 3) / 3, which
    // gives 255 × 2/3 = 170; 0.1 gives 85, and 1e-5 falls below the scale and stays white. With 0
    // decades the amplitude counts directly: 0.01 gives 252 and 0.1 gives 229.
    const Cas cas[] = {
        {3, 0, 1, 0},   {3, 0, 2, 170}, {3, 0, 3, 255}, // amplitude 1 is 1, 0.001 is 0
        {3, 1, 1, 255}, {3, 1, 2, 85},  {3, 1, 3, 255}, // smaller amplitudes give 0
        {0, 0, 1, 0},   {0, 0, 2, 252}, {0, 1, 2, 229}, // linear
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message()
                     << c.decades << " decades, slice " << c.tranche << ", row " << c.ligne);
        nbreDecadesDB = c.decades;
        QImage image = ImageEssai(600, 400);
        peint(image, QRect(0, 0, 600, 400));
        // Middle of the slice, at the row's own frequency: slice 1, row 2 is read at (15, 200),
        // well away from the cell's edges.
        const QPoint centre = pixel(10 * c.tranche + 5, 100 * c.ligne);
        const QRgb p = image.pixel(centre);
        EXPECT_EQ(qRed(p), qGreen(p));
        EXPECT_EQ(gris(p), c.gris);
    }
    // Nothing is drawn for the row past the first zero frequency.
    QImage image = ImageEssai(600, 400);
    peint(image, QRect(0, 0, 600, 400));
    EXPECT_EQ(image.pixel(pixel(5, 500)), qRgb(255, 255, 255));
}

TEST_F(Modes, SonogramInFalseColoursWithItsScale)
{
    TVecteur vx(11);
    for (int i = 0; i <= 10; ++i) {
        vx[static_cast<std::size_t>(i)] = i;
    }
    TVecteur vy(11, 0.0);
    vy[1] = 100;
    tableSonagramme.assign(1, TligneSonagramme{});
    tableSonagramme[0][1] = 1;
    pasTranche = 10;
    nbreTranches = 1;
    // Linear scale, on which the amplitude 1 stored above is the maximum and must come out pure
    // red.
    nbreDecadesDB = 0;
    courbe(vx, vy, {trSonagramme});
    fixe(mondeX, 0, 10);
    fixe(mondeY, 0, 200);
    QImage image = ImageEssai(600, 400);
    peint(image, QRect(0, 0, 600, 400));
    EXPECT_EQ(image.pixel(pixel(5, 100)), qRgb(255, 0, 0));
    // The scale runs from blue at the bottom of the plot to red at its top, at the left edge.
    const Tmonde& w = g.monde[mondeY];
    const int x = g.LargCarac / 2;
    EXPECT_EQ(image.pixel(x, w.courbeBottom), qRgb(0, 0, 255));
    // The top of the scale is looked for over five rows around courbeTop, so a shift of a pixel or
    // two is accepted there, unlike at the bottom.
    EXPECT_GT(ComptePixels(image, qRgb(255, 0, 0), QRect(x, w.courbeTop - 2, 1, 5)), 0);
}

TEST_F(Modes, BitTracesStepBetweenTheLanesOfEachBit)
{
    g.monde[mondeY].Graduation = gBits;
    courbe({0, 1, 2, 3}, {0, 1, 2, 3}, {trLigne, trPoint});
    fixe(mondeX, 0, 3);
    fixe(mondeY, 0, 4);
    EnregistreurPeinture e(600, 400);
    peint(e, QRect(0, 0, 600, 400));
    const Tmonde& w = g.monde[mondeY];
    // The largest value is 3, binary 11, hence two lanes.
    ASSERT_EQ(w.nombreBits, 2);
    std::vector<int> colonnes;
    for (int i = 0; i <= 3; ++i) {
        colonnes.push_back(pixel(i, 0).x());
    }
    const std::vector<QPolygon> traces = [&] {
        std::vector<QPolygon> p;
        for (const Tenregistrement& f : figures(e, Tenregistrement::polyligne, rouge)) {
            p.push_back(f.points);
        }
        return p;
    }();
    ASSERT_EQ(traces.size(), 2U);
    for (int bit = 0; bit < 2; ++bit) {
        SCOPED_TRACE(bit);
        // Each bit has its own lane: r0 is the level for a 0 and r1 the level for a 1. The value
        // 2, for instance, puts bit 0 on r0 and bit 1 on r1.
        const int r0 = w.courbeBottom + bit * w.ecartBit;
        const int r1 = r0 + w.valeurBit;
        auto rangee = [&](int v) { return (v & (1 << bit)) != 0 ? r1 : r0; };
        QPolygon attendu;
        attendu << QPoint(colonnes[0], rangee(0));
        for (int j = 1; j <= 3; ++j) {
            // A step takes two vertices in the new column, first at the old level and then at the
            // new one. Four points thus give 1 + 2 × 3 = 7 vertices, and the vertical stroke is
            // drawn even when the level stays the same, as a stretch of no length.
            attendu << QPoint(colonnes[static_cast<std::size_t>(j)], rangee(j - 1))
                    << QPoint(colonnes[static_cast<std::size_t>(j)], rangee(j));
        }
        EXPECT_EQ(traces[static_cast<std::size_t>(bit)], attendu);
    }
    // Neither the markers nor the ordinary line are drawn.
    EXPECT_TRUE(figures(e, Tenregistrement::ligne, rouge).empty());
}

TEST_F(Modes, BitTracesGiveWayOutsideAByteAndJoinTheirPieces)
{
    struct Cas {
        const char* nom;
        TVecteur y;
        // Whether bit traces are expected; otherwise the curve is drawn in the ordinary way.
        bool bits;
    };
    // Long enough to need more than one polyline per bit, with a level that changes at each point.
    TVecteur longue(1000);
    for (std::size_t i = 0; i < longue.size(); ++i) {
        longue[i] = static_cast<double>(i % 2);
    }
    // 256 no longer fits in a byte, and a negative or missing value has no bits to show. A missing
    // value in first place is the exception: the traces are still drawn.
    const Cas cas[] = {
        {"256", {0, 1, 256}, false},     {"negative", {0, -1, 2}, false},
        {"missing", {0, NaN, 2}, false}, {"missing first", {NaN, 1, 2}, true},
        {"long", longue, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // The graph is shared by the cases, so each one starts from an empty curve list and asks
        // for bit graduation again.
        g.courbes.Clear();
        g.monde[mondeY].Graduation = gBits;
        TVecteur vx(c.y.size());
        for (std::size_t i = 0; i < vx.size(); ++i) {
            vx[i] = static_cast<double>(i);
        }
        courbe(vx, c.y, {trLigne, trPoint});
        fixe(mondeX, 0, static_cast<double>(vx.size()));
        fixe(mondeY, 0, 255);
        EnregistreurPeinture e(600, 400);
        peint(e, QRect(0, 0, 600, 400));
        const auto traces = figures(e, Tenregistrement::polyligne, rouge);
        const int n = g.monde[mondeY].nombreBits;
        if (!c.bits) {
            // The previous test shows that bit traces come without such line segments, so finding
            // them means the ordinary drawing took over.
            EXPECT_FALSE(figures(e, Tenregistrement::ligne, rouge).empty()); // ordinary markers
            continue;
        }
        // Each bit's trace holds 2 vertices per point after the first, in pieces of at most 1023
        // that start where the one before ended.
        const int sommets = 2 * static_cast<int>(c.y.size()) - 1;
        // Neighbouring pieces share a vertex, so each one adds at most 1022 new ones, and the
        // division rounds up. 1000 points give 1999 vertices and (1998 + 1021) / 1022 = 2 pieces;
        // 3 points give 5 vertices and a single piece.
        const int pieces = (sommets - 1 + 1021) / 1022;
        ASSERT_EQ(static_cast<int>(traces.size()), n * pieces);
        // The pieces of the first bit come first in the list. With a single piece there is no
        // joint to compare.
        for (std::size_t k = 1; k < static_cast<std::size_t>(pieces); ++k) {
            EXPECT_LE(traces[k - 1].points.size(), 1023);
            EXPECT_EQ(traces[k].points.first(), traces[k - 1].points.last());
        }
    }
}

TEST_F(Modes, IntensityIsTheInterpolatedValueInGrey)
{
    struct Cas {
        double gamma;
        double x;
        int gris;
    };
    // The grey is 255 × (value / 10)^gamma, the value being equal to x on this curve. At x = 5
    // gamma 1 gives 128 and gamma 2 gives 255 × 0.25 = 64; at 2.5 gamma 0.5 gives 255 × 0.5 = 128.
    const Cas cas[] = {
        {1, 0, 0}, {1, 9, 230}, {1, 5, 128}, {1, 2.5, 64}, {2, 5, 64}, {0.5, 2.5, 128},
    };
    courbe({0, 10}, {0, 10}, {trIntensite});
    fixe(mondeX, 0, 10);
    fixe(mondeY, 0, 10);
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << "gamma " << c.gamma << " at " << c.x);
        gammaGris = c.gamma;
        QImage image = ImageEssai(600, 400);
        peint(image, QRect(0, 0, 600, 400));
        const QPoint p = pixel(c.x, 5);
        // The tolerance of one level absorbs the rounding of the grey and of the pixel column.
        EXPECT_NEAR(gris(image.pixel(p)), c.gris, 1);
    }
}

TEST_F(Modes, IntensityOnPaperIsNeverDarkerThanGrey16)
{
    courbe({0, 10}, {0, 10}, {trIntensite});
    fixe(mondeX, 0, 10);
    fixe(mondeY, 0, 10);
    impressionEnCours = true;
    QImage image = ImageEssai(600, 400);
    peint(image, QRect(0, 0, 600, 400));
    const int y = pixel(0, 5).y();
    // The value is close to 0 one pixel inside the left edge, which would be black on screen;
    // paper stops at 16.
    EXPECT_EQ(gris(image.pixel(g.LimiteCourbe.left() + 1, y)), 16);
    // Tells a floor from a squeezed scale: greys spread over 16 to 255 would give about 135 in the
    // middle, outside the tolerance.
    EXPECT_NEAR(gris(image.pixel(g.LimiteCourbe.center().x(), y)), 128, 3);
    EXPECT_GE(gris(image.pixel(g.LimiteCourbe.right() - 1, y)), 250);
}

TEST_F(Modes, IntensityThatCannotBeComputedIsBlackOrGrey16OnPaper)
{
    struct Cas {
        const char* nom;
        TVecteur x;
        TVecteur y;
        double mini;
        double maxi;
        bool papier;
        int gris;
    };
    // A missing value spoils the columns it takes part in; a world whose top is zero leaves no
    // reference to scale by.
    const Cas cas[] = {
        {"missing value", {0, 5, 10}, {10, NaN, 10}, 0, 10, false, 0},
        {"missing value on paper", {0, 5, 10}, {10, NaN, 10}, 0, 10, true, 16},
        {"world topped at zero", {0, 10}, {-10, -10}, -10, 0, false, 0},
        {"world topped at zero on paper", {0, 10}, {-10, -10}, -10, 0, true, 16},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        g.courbes.Clear();
        courbe(k.x, k.y, {trIntensite});
        fixe(mondeX, 0, 10);
        fixe(mondeY, k.mini, k.maxi);
        impressionEnCours = k.papier;
        QImage image = ImageEssai(600, 400);
        peint(image, QRect(0, 0, 600, 400));
        // x = 7.5 lies between the missing value at 5 and the good one at 10, so its interpolation
        // needs the missing one. The height is the middle of the world, which differs between the
        // cases.
        EXPECT_EQ(gris(image.pixel(pixel(7.5, (k.mini + k.maxi) / 2))), k.gris);
    }
}

TEST_F(Modes, StatisticsHistogramFillsTheNonEmptyClasses)
{
    // The ordinates are class counts, and each abscissa is the upper boundary of its class. Two
    // counts are zero, so two bars are expected: 0 to 1 does not appear as class 0 but as the span
    // of the count 2.
    courbe({0, 1, 2, 3}, {0, 2, 0, 1}, {trStat, trPoint});
    fixe(mondeX, 0, 4);
    fixe(mondeY, 0, 4);
    EnregistreurPeinture e(600, 400);
    peint(e, QRect(0, 0, 600, 400));
    const auto barres = figures(e, Tenregistrement::rectangle, rouge);
    ASSERT_EQ(barres.size(), 2U);
    const int base = pixel(0, 0).y();
    const int p = g.penWidth;
    // Each bar spans its class, from the boundary before to the one it ends at (the outline
    // of a corner pair (x1, y1, x2, y2) reaches x2 − 1 and y2 − 1).
    auto contour = [](int x1, int y1, int x2, int y2) {
        // A QRect built from two points includes both, and an outline drawn with a one-pixel pen
        // reaches one pixel further right and down. Going back 2 from x2 and y2 therefore puts the
        // outline's last pixel at x2 − 1 and y2 − 1.
        return QRect(QPoint(x1, y1), QPoint(x2 - 2, y2 - 2));
    };
    // The first bar starts exactly at 0, while its right side stays p / 2 + 1 pixels short of the
    // boundary. The second bar is drawn in on both sides.
    EXPECT_EQ(QRect(barres[0].points[0], barres[0].points[1]),
              contour(pixel(0, 0).x(), pixel(1, 2).y(), pixel(1, 0).x() - p / 2 - 1, base));
    EXPECT_EQ(QRect(barres[1].points[0], barres[1].points[1]),
              contour(pixel(2, 0).x() + p / 2 + 1, pixel(3, 1).y(), pixel(3, 0).x() - p / 2 - 1, base));
    // The histogram's markers are dropped and the hatch moves on for the next histogram.
    EXPECT_FALSE(g.courbes[0]->trace.contient(trPoint));
    EXPECT_EQ(g.indexHisto, 1);
}

TEST_F(Modes, TextsAtSpacedPointsInsideThePlot)
{
    Tpage* p = page(TVecteur(100, 0.0), TVecteur(100, 0.0), x, y);
    // Point 8 is chosen because it is among those written, being a multiple of the step of 4; its
    // text must change colour, not vanish.
    p->setPointActif(8, false);
    TVecteur vx(100);
    TVecteur vy(100);
    auto textes = std::make_unique<QStringList>();
    for (int i = 0; i < 100; ++i) {
        vx[static_cast<std::size_t>(i)] = i;
        vy[static_cast<std::size_t>(i)] = 1;
        textes->append(QString::number(i));
    }
    TCourbe* c = courbe(vx, vy, {trTexte});
    c->texteC = std::move(textes);
    // Room is left on both sides so that the texts of the end points are inside the plot.
    fixe(mondeX, -10, 110);
    fixe(mondeY, 0, 2);
    nbreTexteMax = 32;
    EnregistreurPeinture e(600, 400);
    peint(e, QRect(0, 0, 600, 400));
    QStringList ecrits;
    QStringList gris;
    for (const Tenregistrement& t : e.textes()) {
        bool nombre = false;
        // The conversion is used for its success flag alone, which sets the numbered texts apart
        // from the axis titles.
        t.chaine.toInt(&nombre);
        if (!nombre) {
            continue; // the axis titles
        }
        if (t.couleur == rouge) {
            ecrits << t.chaine;
        } else if (t.couleur == qRgb(0xC0, 0xC0, 0xC0)) {
            gris << t.chaine;
        }
    }
    // 99 div 32 + 1 = 4: every fourth point, the inactive one in grey.
    QStringList attendus;
    // The + 1 keeps the number of texts under the limit: a step of 99 div 32 = 3 would write 34 of
    // them, a step of 4 writes 25.
    for (int i = 0; i < 100; i += 4) {
        if (i != 8) {
            attendus << QString::number(i);
        }
    }
    EXPECT_EQ(ecrits, attendus);
    EXPECT_EQ(gris, QStringList{"8"});
}

TEST_F(Modes, ResidualBarsAndTheirUncertaintyMarks)
{
    Tpage* p = page({1, 2, 3}, {1, -1, 2}, x, y);
    // Points are counted from 0, so this is the row at x = 3.
    p->setPointActif(2, false);
    struct Cas {
        const char* nom;
        bool incertitudes;
        std::uint8_t forme;
    };
    // forme selects the shape of the marks, 1 for bars and 0 for ellipses, while avecEllipse stays
    // on. Both cases must nevertheless give the same vertical marks, since there is an uncertainty
    // on y alone.
    const Cas cas[] = {{"no uncertainty", false, 0}, {"error bars", true, 1}, {"ellipses", true, 0}};
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        g.courbes.Clear();
        TCourbe* c = courbe({1, 2, 3}, {1, -1, 2}, {trResidus});
        if (k.incertitudes) {
            c->incertY = VecteurPropre({0.5, 0.5, 0.5});
        }
        avecEllipse = true;
        avecIncertRect = k.forme;
        coeffElargissement = 1;
        messageResidus = QStringLiteral("Residuals not normal");
        fixe(mondeX, 0, 4);
        fixe(mondeY, -4, 4);
        EnregistreurPeinture e(600, 400);
        peint(e, QRect(0, 0, 600, 400));
        const int base = pixel(0, 0).y();
        // Half-length of a mark in pixels. The scale factor may be negative because screen rows
        // grow downwards, hence the absolute value: with a = −40, 0.5 gives 20.
        const int u = static_cast<int>(std::fabs(std::nearbyint(0.5 * g.monde[mondeY].a)));
        std::vector<QPolygon> traits;
        for (const auto& f : figures(e, Tenregistrement::ligne, rouge)) {
            traits.push_back(f.points);
        }
        const auto carres = figures(e, Tenregistrement::rectangle, rouge);
        const auto ellipses = figures(e, Tenregistrement::ellipse, rouge);
        // The inactive third row draws nothing.
        for (int i : {0, 1}) {
            const QPoint q = pixel(i + 1, i == 0 ? 1 : -1);
            // Accepts the segment in either direction, so the test does not depend on which end is
            // drawn first.
            auto trace = [&](QPoint a, QPoint b) {
                return std::find_if(traits.begin(), traits.end(), [&](const QPolygon& t) {
                           return (t[0] == a && t[1] == b) || (t[0] == b && t[1] == a);
                       }) != traits.end();
            };
            if (!k.incertitudes) {
                // Without uncertainty the residual is a stem from the zero line to the point, and
                // the two active points account for the two squares counted below.
                EXPECT_TRUE(trace(QPoint(q.x(), base), q)) << i;
            } else {
                EXPECT_TRUE(trace(QPoint(q.x(), q.y() - u), QPoint(q.x(), q.y() + u))) << i;
            }
        }
        EXPECT_EQ(carres.size(), k.incertitudes ? 0U : 2U);
        EXPECT_EQ(ellipses.size(), 0U); // one-sided marks draw no ellipse
        const auto textes = e.textes();
        // The message about the residuals is written in each of the cases, with or without
        // uncertainties.
        EXPECT_TRUE(std::any_of(textes.begin(), textes.end(),
                                [](const Tenregistrement& t) { return t.chaine == messageResidus; }));
    }
}

TEST_F(Modes, IndicatorHueScaleTurnZoneAndName)
{
    // The turn is centred on pH 7 with a half-width of 1, so it covers pH 6 to 8. The graph is
    // given the address of this local, which has to live through both paints.
    Tindicateur bbt(QStringLiteral("BBT"), 7, 1, clYellow, clBlue);
    g.indicateur = &bbt;
    optionsIndicateur = oiEchelleTeinte | oiZoneVirage | oiNom;
    courbe({0, 10}, {2, 12}, {trIndicateur, trPoint});
    fixe(mondeX, 0, 10);
    fixe(mondeY, 0, 14);
    QImage image = ImageEssai(600, 400);
    peint(image, QRect(0, 0, 600, 400));
    const int x = g.LargCarac / 2;
    // Acid colour at low pH (bottom), base colour at high pH (top).
    EXPECT_EQ(image.pixel(x, pixel(0, 2).y()), plateforme::VersQColor(bbt.couleurph(2)).rgb());
    EXPECT_EQ(image.pixel(x, pixel(0, 12).y()), plateforme::VersQColor(bbt.couleurph(12)).rgb());
    // The turn zone is hatched between pKa ± dpka only.
    const QColor milieu = plateforme::VersQColor(bbt.couleurph(7));
    // Counts the pixels that have exactly the mid-turn colour in a strip 100 wide and 6 high
    // around the given pH, starting at x = 3, away from the hue scale at the left edge.
    auto hachures = [&](double ph) {
        const int y = pixel(0, ph).y();
        return ComptePixels(image, milieu.rgb(), QRect(pixel(3, 0).x(), y - 3, 100, 6));
    };
    // 7.5 is inside the zone from 6 to 8 and 9.5 is outside it.
    EXPECT_GT(hachures(7.5), 0);
    EXPECT_EQ(hachures(9.5), 0);

    // Texts cannot be read back from an image, so the same graph is painted again into a recorder.
    EnregistreurPeinture e(600, 400);
    peint(e, QRect(0, 0, 600, 400));
    const auto textes = e.textes();
    // The name is written with a blank on each side, so the search has to include them.
    const auto nom = std::find_if(textes.begin(), textes.end(), [](const Tenregistrement& t) {
        return t.chaine == QStringLiteral(" BBT ");
    });
    ASSERT_NE(nom, textes.end());
    EXPECT_EQ(nom->couleur, milieu.rgb());
}

TEST_F(Modes, WavelengthBandAlongTheBottom)
{
    courbe({400, 700}, {1, 1}, {trCouleursSpectre, trPoint});
    fixe(mondeX, 400, 700);
    fixe(mondeY, 0, 2);
    QImage image = ImageEssai(600, 400);
    peint(image, QRect(0, 0, 600, 400));
    // Half a letter above the bottom edge of the 400-pixel image, inside the band.
    const int y = 400 - g.LargCarac / 2;
    for (double lambda : {450.0, 500.0, 550.0}) {
        SCOPED_TRACE(lambda);
        const QColor attendu = plateforme::VersQColor(CouleurLambda(lambda));
        const QColor vu(image.pixel(pixel(lambda, 1).x(), y));
        // A pixel column stands for a rounded wavelength, and colours change quickly along the
        // spectrum, hence a tolerance on each channel.
        EXPECT_NEAR(vu.red(), attendu.red(), 12);
        EXPECT_NEAR(vu.green(), attendu.green(), 12);
        EXPECT_NEAR(vu.blue(), attendu.blue(), 12);
    }
}

TEST_F(Modes, WireFrameJoinsThePointsOfEachRankAcrossCurves)
{
    Tgrandeur* t = ajoute("t", "s");
    // A colour no page uses: the curves themselves are drawn in their pages' colours.
    const TColor couleurFil = RGBVersCouleur(10, 20, 30);
    struct Cas {
        const char* nom;
        bool autreAbscisse;
        int polylignes;
    };
    // When the three curves share both quantities no wire is drawn. With another abscissa on page
    // 2 there is one polyline per rank, hence three.
    const Cas cas[] = {{"same quantities on three pages", false, 0}, {"other abscissae", true, 3}};
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        g.courbes.Clear();
        for (int p = 1; p <= 3; ++p) {
            // The ordinate at rank i on page p is p × (i + 1), so the points of one rank are at
            // different heights on the three pages.
            courbe({0, 1, 2}, {1.0 * p, 2.0 * p, 3.0 * p}, {trLigne}, mondeY,
                   k.autreAbscisse && p == 2 ? t : x, y, p)
                ->Couleur = couleurFil;
        }
        g.superposePage = true;
        g.FilDeFer = true;
        fixe(mondeX, 0, 3);
        fixe(mondeY, 0, 10);
        EnregistreurPeinture e(600, 400);
        peint(e, QRect(0, 0, 600, 400));
        std::vector<QPolygon> fils;
        for (const auto& f : figures(e, Tenregistrement::polyligne, qRgb(10, 20, 30))) {
            // A wire has one vertex per page, three here.
            if (f.points.size() == 3) {
                fils.push_back(f.points);
            }
        }
        // The paint itself switches the option off when the quantities are the same, so the
        // setting made above does not survive it.
        EXPECT_EQ(g.FilDeFer, k.autreAbscisse);
        ASSERT_EQ(static_cast<int>(fils.size()), k.polylignes);
        for (std::size_t i = 0; i < fils.size(); ++i) {
            const double xi = static_cast<double>(i);
            // Each wire stays at one abscissa and climbs through the pages in order: rank 2 goes
            // through 3, 6 and 9 at x = 2.
            EXPECT_EQ(fils[i],
                      QPolygon({pixel(xi, xi + 1), pixel(xi, 2 * (xi + 1)), pixel(xi, 3 * (xi + 1))}));
        }
    }
}

} // namespace
