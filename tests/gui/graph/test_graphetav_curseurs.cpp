#include "graphe_place_essai.h"

#include "graph/grillecurseur.h"
#include "util/maths_vecteur.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_nombres.h"

#include <QLabel>
#include <QWidget>

namespace {

// Data curve 0 of quantity y through (100, 300), (200, 300), (300, 300) and curve 1 of quantity u
// through (100, 500), (200, 500), both on world 1; data cursor 4 on curve 0.
class Curseurs : public GraphePlace {
protected:
    void SetUp() override
    {
        GraphePlace::SetUp();
        angleEnDegre = false;
        courbePixels({{100, 300}, {200, 300}, {300, 300}});
        courbePixels({{100, 500}, {200, 500}}, 1, mondeY, u);
        g.monde[mondeX].Axe = x;
        g.monde[mondeY].Axe = y;
        pose(4, 0, 1);
        imageCache();
    }
    void TearDown() override
    {
        angleEnDegre = false;
        GraphePlace::TearDown();
    }
    // Data cursor k on point i of curve c.
    void pose(int k, int c, int i)
    {
        TcurseurOsc& r = g.CurseurOsc[k];
        const TCourbe& courbe = *g.courbes[c];
        r.courbe = c;
        r.monde = courbe.iMondeC;
        r.grandeur = courbe.varY;
        r.ic = i;
        r.x = courbe.valX->at(static_cast<std::size_t>(i));
        r.y = courbe.valY->at(static_cast<std::size_t>(i));
        g.WindowRT(r.x, r.y, r.monde, r.xi, r.yi);
    }
    QPoint pixel(int k) const { return {g.CurseurOsc[k].xi, g.CurseurOsc[k].yi}; }
    const QImage& image() const { return *g.bitmapTav; }
    bool blanche() const { return CompteEncre(image()) == 0; }
};

TEST_F(Curseurs, SelectingADataCursor)
{
    struct Cas {
        const char* quoi;
        QPoint p4;
        QPoint p5;
        bool suit5; // record 5 follows a curve
        QPoint souris;
        bool force;
        int choisi;
    };
    const Cas cas[] = {
        {"both 4 away: record 5", {100, 100}, {104, 104}, true, {102, 102}, false, 5},
        {"both 5 away: none", {100, 100}, {110, 100}, true, {105, 100}, false, 0},
        {"only record 4 in reach", {100, 100}, {110, 100}, true, {101, 102}, false, 4},
        {"record 5 in reach but on no curve", {100, 100}, {110, 100}, false, {110, 101}, false, 0},
        {"forced, equal distances: record 4", {100, 100}, {110, 100}, true, {105, 100}, true, 4},
        {"forced, record 5 nearer", {100, 100}, {110, 100}, true, {107, 100}, true, 5},
        {"forced, record 5 nearer but on no curve", {100, 100}, {110, 100}, false, {107, 100}, true, 4},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.quoi);
        g.CurseurOsc[4] = {k.p4.x(), k.p4.y(), 0, 0, 0, y, 0, mondeY};
        g.CurseurOsc[5] = {k.p5.x(), k.p5.y(), 0, 0, 0, y, k.suit5 ? 0 : -1, mondeY};
        g.cCourant = 3;
        g.GetCurseurProche(k.souris.x(), k.souris.y(), k.force);
        EXPECT_EQ(g.cCourant, k.choisi);
    }
    g.CurseurOsc[1].xi = 50;
    g.CurseurOsc[1].yi = 50;
    EXPECT_TRUE(g.GetReticuleModeleProche(52, 48));
    EXPECT_FALSE(g.GetReticuleModeleProche(53, 48));
}

TEST_F(Curseurs, CrosshairsErasedByDrawingThemAgain)
{
    // No abscissa: no crosshair.
    g.monde[mondeX].defini = false;
    g.InitReticule(204, 320);
    EXPECT_EQ(g.cCourant, 0);
    EXPECT_TRUE(blanche());
    g.monde[mondeX].defini = true;

    // Without world 1 the crosshairs go on world 2.
    place(2, 0, 60);
    g.monde[2].Axe = u;
    g.monde[mondeY].defini = false;
    g.InitReticule(204, 320);
    EXPECT_EQ(g.cCourant, 1);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(g.CurseurOsc[i].monde, 2);
        EXPECT_EQ(g.CurseurOsc[i].grandeur, u);
        EXPECT_EQ(pixel(i), QPoint(204, 320));
    }
    // Its values are read at its pixel; its lines cross the whole picture.
    EXPECT_DOUBLE_EQ(g.CurseurOsc[1].x, 200);
    EXPECT_DOUBLE_EQ(g.CurseurOsc[1].y, 30);
    EXPECT_EQ(image().pixel(0, 320), qRgb(0, 0, 0));
    EXPECT_EQ(image().pixel(799, 320), qRgb(0, 0, 0));
    EXPECT_EQ(image().pixel(204, 655), qRgb(0, 0, 0));
    g.TraceReticule(1);
    EXPECT_TRUE(blanche());

    // Over any picture.
    {
        QPainter p(g.bitmapTav.get());
        p.fillRect(0, 0, 400, 300, QColor(40, 120, 200));
    }
    const QImage avant = image();
    g.CurseurOsc[2].xi = 500;
    g.CurseurOsc[2].yi = 100;
    for (int fois = 1; fois <= 2; ++fois) {
        g.TraceReticule(2);
        g.TraceEcart();
        EXPECT_EQ(image() == avant, fois == 2);
    }
}

TEST_F(Curseurs, PolarCrosshair)
{
    g.OptionGraphe = {OgPolaire};
    EnregistreurPeinture e(800, 656);
    QPainter p(&e);
    g.canvas = &p;
    g.CurseurOsc[1] = {304, 220, 0, 0, 0, y, 0, mondeY};
    g.TraceReticule(1);
    g.canvas = nullptr;
    // The pole is at (4, 620): a circle of radius 500 about it and the radius to the cursor.
    ASSERT_EQ(e.compte(Tenregistrement::ellipse), 1);
    EXPECT_EQ(e.compte(Tenregistrement::rectangle), 0);
    bool rayon = false;
    for (const Tenregistrement& f : e.figures) {
        if (f.genre == Tenregistrement::ellipse) {
            const QRect r(f.points[0], f.points[1]);
            EXPECT_NEAR(r.center().x(), 4, 1);
            EXPECT_NEAR(r.center().y(), 620, 1);
            EXPECT_NEAR(r.width(), 1000, 2);
        }
        rayon |= f.genre == Tenregistrement::ligne && f.points[0] == QPoint(4, 620) &&
                 f.points[1] == QPoint(304, 220);
    }
    EXPECT_TRUE(rayon);
    // Angle and radius of the cursor.
    EXPECT_NEAR(g.CurseurOsc[1].x, std::atan2(400.0, 300.0), 1e-12);
    EXPECT_NEAR(g.CurseurOsc[1].y, 500, 1e-9);
}

TEST_F(Curseurs, DataCursorFollowsItsPointButOnPointZero)
{
    pose(5, 0, 0);
    g.CurseurOsc[4].xi = 0;
    g.TraceCurseur(4);
    EXPECT_EQ(pixel(4), QPoint(200, 300));
    g.TraceCurseur(4);
    g.TraceCurseur(5);
    g.TraceCurseur(5);
    EXPECT_TRUE(blanche());

    // World 1 rescaled to 0..300: the ordinate 320 now stands at row 20.
    place(mondeY, 0, 300);
    g.TraceCurseur(4);
    g.TraceCurseur(5);
    EXPECT_EQ(pixel(4), QPoint(200, 620 - 2 * 320));
    EXPECT_EQ(pixel(5), QPoint(100, 300)); // kept until moved
    EXPECT_EQ(image().pixel(100, 10), qRgb(0, 0, 0));
}

TEST_F(Curseurs, DataCursorAsASquareStays)
{
    avecReticule = false;
    g.TraceCurseur(4);
    const int encre = CompteEncre(image());
    EXPECT_EQ(encre, 16 * 16);
    EXPECT_EQ(CompteEncre(image(), QRect(192, 292, 16, 16)), encre);
    g.TraceCurseur(4);
    EXPECT_EQ(CompteEncre(image()), encre); // drawn in copy mode: only a repaint removes it
    avecReticule = true;
}

TEST_F(Curseurs, VerticalLineLeavesRoomForTheOrdinateLabel)
{
    QWidget fenetre;
    QWidget boite(&fenetre);
    boite.setGeometry(0, 10, 800, 656);
    QLabel label(&fenetre);
    label.setGeometry(0, 210, 50, 20); // rows 200..219 of the paint box
    g.paintBox = &boite;
    g.labelYcurseur = &label;
    TcurseurOsc& r = g.CurseurOsc[4];
    r.ic = 0;
    r.xi = 30;
    g.TraceCurseur(4);
    EXPECT_EQ(image().pixel(30, 100), qRgb(0, 0, 0));
    EXPECT_EQ(image().pixel(30, 197), qRgb(0, 0, 0));
    EXPECT_EQ(image().pixel(30, 210), qRgb(255, 255, 255));
    EXPECT_EQ(image().pixel(30, 223), qRgb(0, 0, 0));
    EXPECT_EQ(image().pixel(30, 640), qRgb(255, 255, 255)); // ends at the bottom of the plot
    // The horizontal line starts past the label, right of the plot's left edge.
    EXPECT_EQ(image().pixel(53, 300), qRgb(255, 255, 255));
    EXPECT_EQ(image().pixel(54, 300), qRgb(0, 0, 0));
    g.paintBox = nullptr;
    g.labelYcurseur = nullptr;
}

TEST_F(Curseurs, MovingADataCursorWithTheMouse)
{
    TcurseurOsc& r = g.CurseurOsc[4];
    g.cCourant = 4;
    g.TraceCurseur(4);
    g.SetSegmentInt(290, 320);
    EXPECT_EQ(r.ic, 2);
    EXPECT_EQ(pixel(4), QPoint(300, 300));

    // Nothing of its curve near: the nearest curve takes it, point 0 included, with its values.
    g.SetSegmentInt(110, 480);
    EXPECT_EQ(r.courbe, 1);
    EXPECT_EQ(r.grandeur, u);
    EXPECT_EQ(r.ic, 0);
    EXPECT_EQ(pixel(4), QPoint(100, 500));
    EXPECT_DOUBLE_EQ(r.x, X(100));
    EXPECT_DOUBLE_EQ(r.y, Y(500));

    // Nothing near at all: it stays.
    g.SetSegmentInt(700, 100);
    EXPECT_EQ(r.courbe, 1);
    EXPECT_EQ(pixel(4), QPoint(100, 500));

    // By point index.
    g.SetSegmentReal(1);
    EXPECT_EQ(r.ic, 1);
    EXPECT_EQ(pixel(4), QPoint(200, 500));
    g.SetSegmentReal(5);
    EXPECT_EQ(r.ic, 1);

    // No cursor selected: nothing moves.
    g.cCourant = 0;
    g.SetSegmentInt(100, 500);
    EXPECT_EQ(r.ic, 1);

    // Each move erased the cursor before drawing it again: one crosshair is left.
    g.TraceCurseur(4);
    EXPECT_TRUE(blanche());
}

TEST_F(Curseurs, SlopeSegmentInPolarGraphsFollowsTheGapInY)
{
    couleurTangente = clRed;
    struct Cas {
        const char* quoi;
        bool polaire;
        TsetOptionCurseur options;
        int courbe5;
        TindiceMonde monde5;
        bool trace;
    };
    const Cas cas[] = {
        {"slope read", false, {coPente}, 0, mondeY, true},
        {"gap in y only", false, {coDeltaY}, 0, mondeY, false},
        {"polar, gap in y", true, {coDeltaY}, 0, mondeY, true},
        {"polar, slope only", true, {coPente}, 0, mondeY, false},
        {"cursors on two curves", false, {coPente}, 1, mondeY, false},
        {"cursor 5 absent", false, {coPente}, 0, 0, false},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.quoi);
        g.OptionGraphe = k.polaire ? TsetOptionGraphe{OgPolaire} : TsetOptionGraphe{};
        g.optionCurseur = k.options;
        g.CurseurOsc[4] = {0, 0, 1, 0.5, 100, y, 0, mondeY};
        g.CurseurOsc[5] = {0, 0, 2, 1.0, 200, y, k.courbe5, k.monde5};
        EnregistreurPeinture e(800, 656);
        QPainter p(&e);
        g.canvas = &p;
        g.TracePente();
        g.canvas = nullptr;
        int rouges = 0;
        for (const Tenregistrement& f : e.figures) {
            rouges += f.genre == Tenregistrement::ligne && f.couleur == qRgb(255, 0, 0) ? 1 : 0;
        }
        EXPECT_EQ(rouges, k.trace ? 1 : 0);
    }
}

TEST_F(Curseurs, ReadOut)
{
    // Cursor 4 on (2, 1), selected; cursor 5 on (0, 5); both of quantity y.
    TCourbe* c = g.courbes[0];
    *c->valX = {0, 1, 2};
    *c->valY = {5, 3, 1};
    c->trace = {trLigne, trVitesse};
    c->valXder = {0, 0, 3};
    c->valYder = {0, 0, -4};
    pose(4, 0, 2);
    pose(5, 0, 0);
    g.cCourant = 4;
    g.optionCurseur = {coX, coY, coPente, coDeltaX, coDeltaY};
    g.SetUnitePente(mondeY);
    // The values stand in one column: whole ones and zero show their digits as the others do.
    const QString y1 = QStringLiteral("1.000 m");
    const QString x2 = QStringLiteral("2.000 m");
    const QString y5 = QStringLiteral("5.000 m");
    const QString x0 = QStringLiteral("0.000 m");
    const QString dy = QStringLiteral("-4.000 m");
    const QString pente = g.UnitePente.FormatNomPente(-2);
    TgrilleCurseur grille;
    grille.DefaultRowHeight = 20;
    g.SetStatusReticuleData(grille);
    // Each cursor's speed at its point follows.
    EXPECT_EQ(g.StatusSegment[1], QStringList({"No.", "y", "x", "No.", "y", "x", "Δy", "Δx", "", "v", "v"}));
    EXPECT_EQ(g.StatusSegment[2], QStringList({"2", y1, x2, "0", y5, x0, dy, x2, pente,
                                               FormatReelPrecision(5), FormatReelPrecision(0)}));
    EXPECT_EQ(grille.RowCount(), 11);
    EXPECT_EQ(grille.Height, 11 * 20 + 4);
    EXPECT_EQ(grille.Cells(0, 6), "Δy");
    EXPECT_EQ(grille.Cells(1, 8), pente);

    // Read from cursor 5, the differences change sign.
    g.cCourant = 5;
    g.SetStatusReticuleData(grille);
    EXPECT_EQ(g.StatusSegment[2][6], QStringLiteral("4.000 m"));

    // One pixel column: the differences but no slope.
    g.cCourant = 4;
    g.CurseurOsc[5].xi = g.CurseurOsc[4].xi;
    c->trace = {trLigne};
    g.SetStatusReticuleData(grille);
    EXPECT_EQ(g.StatusSegment[1], QStringList({"No.", "y", "x", "No.", "y", "x", "Δy", "Δx"}));

    // Fewer rows: the grid keeps its eleven, the last ones emptied.
    g.optionCurseur = {coY};
    g.SetStatusReticuleData(grille);
    EXPECT_EQ(g.StatusSegment[1], QStringList({"No.", "y", "No.", "y"}));
    EXPECT_EQ(grille.RowCount(), 11);
    EXPECT_EQ(grille.Height, 11 * 20 + 4);
    EXPECT_EQ(grille.Cells(0, 3), "y");
    for (int i = 4; i < 11; ++i) {
        EXPECT_TRUE(grille.Cells(0, i).isEmpty() && grille.Cells(1, i).isEmpty()) << i;
    }

    // No abscissa: nothing to read.
    g.monde[mondeX].defini = false;
    g.SetStatusReticuleData(grille);
    EXPECT_TRUE(g.StatusSegment[1].isEmpty());
    EXPECT_TRUE(grille.Cells(0, 0).isEmpty());
}

TEST_F(Curseurs, ReadOutOnLogarithmicScales)
{
    // Cursor 4 on (2, 1), selected, cursor 5 on (8, 5).
    TCourbe* c = g.courbes[0];
    *c->valX = {8, 1, 2};
    *c->valY = {5, 3, 1};
    g.optionCurseur = {coDeltaX, coDeltaY};
    struct Cas {
        const char* quoi;
        Tgraduation gx;
        Tgraduation gy;
        QStringList noms;
        QStringList valeurs;
    };
    const Cas cas[] = {
        {"log ordinate: y(cursor 2) / y(cursor 1)",
         gLin,
         gLog,
         {"No.", "No.", "y*", "Δx"},
         {"2", "0", FormatReelPrecision(5), "-6.000 m"}},
        {"log abscissa: x(cursor 2) / x(cursor 1)",
         gLog,
         gLin,
         {"No.", "No.", "Δy", "x*"},
         {"2", "0", "-4.000 m", FormatReelPrecision(4)}},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.quoi);
        g.monde[mondeX].Graduation = k.gx;
        g.monde[mondeY].Graduation = k.gy;
        pose(4, 0, 2);
        pose(5, 0, 0);
        g.cCourant = 4;
        TgrilleCurseur grille;
        g.SetStatusReticuleData(grille);
        EXPECT_EQ(g.StatusSegment[1], k.noms);
        EXPECT_EQ(g.StatusSegment[2], k.valeurs);
    }
}

TEST_F(Curseurs, ReadOutSlopeIsTheSlopeOfTheSegmentInTheScalesShown)
{
    // Cursor 4 on (2, 1), cursor 5 on (8, 5); the slope in scale values (1/v on an inverse scale,
    // log10 v on a logarithmic one) whichever cursor is selected.
    TCourbe* c = g.courbes[0];
    *c->valX = {8, 1, 2};
    *c->valY = {5, 3, 1};
    g.optionCurseur = {coPente};
    struct Cas {
        Tgraduation gx;
        Tgraduation gy;
        double pente;
    };
    const Cas cas[] = {
        {gLin, gLin, 4.0 / 6},
        {gLin, gInv, (0.2 - 1) / 6},
        {gInv, gLin, 4 / (0.125 - 0.5)},
        {gInv, gInv, (0.2 - 1) / (0.125 - 0.5)},
        {gLog, gInv, (0.2 - 1) / 0.6020599913279624},
        {gLog, gLog, 0.6989700043360187 / 0.6020599913279624},
    };
    for (const Cas& k : cas) {
        for (const int choisi : {4, 5}) {
            SCOPED_TRACE(testing::Message() << k.gx << " " << k.gy << " cursor " << choisi);
            g.monde[mondeX].Graduation = k.gx;
            g.monde[mondeY].Graduation = k.gy;
            pose(4, 0, 2);
            pose(5, 0, 0);
            g.CurseurOsc[4].xi = 10; // two columns whatever the map of these scales
            g.CurseurOsc[5].xi = 20;
            g.cCourant = choisi;
            TgrilleCurseur grille;
            g.SetStatusReticuleData(grille);
            ASSERT_FALSE(g.StatusSegment[2].isEmpty());
            EXPECT_EQ(g.StatusSegment[2].last(), g.UnitePente.FormatNomPente(k.pente));
        }
    }
}

} // namespace
