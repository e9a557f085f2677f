/*
 * Checks how a mouse position is turned into what lies beneath it: a point, a curve, a setting, a
 * world, an axis or a cell of the sonagram. Curves are mostly placed directly at chosen pixels, so
 * distances can be worked out by hand; they are the sum of the horizontal and vertical gaps. A
 * failed search returns -1 or a default, and the tests probe both sides of each limit. The last
 * fixture works on sonagram tables held in globals, which it saves and restores.
 */
#include "graphe_place_essai.h"

#include "platform/couleurs.h"
#include "util/fft.h"

#include <QColor>

namespace {

using Proches = GraphePlace;

TEST_F(Proches, NearestPointWithinSixtyThreePixels)
{
    // Rows 0..3; the fitted rows are 1..2, row 3 is only on the page.
    TCourbe* c = courbePixels({{100, 300}, {200, 300}, {300, 300}, {400, 300}});
    // The limited search goes through DebutC to finC, the unlimited one through the rows of the
    // page. That is why (390, 300), 10 pixels from row 3, finds nothing with the limit: the
    // nearest fitted row is 90 away.
    c->DebutC = 1;
    c->finC = 2;
    pageDe(4);
    struct Cas {
        const char* quoi;
        QPoint souris;
        bool limite;
        bool Xseul;
        int ligne;
    };
    const Cas cas[] = {
        {"63 away (40 + 23)", {240, 323}, true, false, 1},
        {"64 away (40 + 24)", {240, 324}, true, false, -1},
        {"far below, but only the column counts", {210, 500}, true, true, 1},
        {"equal distances: the lower row", {250, 300}, true, false, 1},
        {"outside the fitted rows", {390, 300}, true, false, -1},
        {"the whole page without limit", {390, 300}, false, false, 3},
        {"row 0 on the page", {110, 300}, false, false, 0},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.quoi);
        // Both coordinates are passed by reference: a hit moves them onto the point found, a miss
        // must leave them alone.
        int xs = k.souris.x();
        int ys = k.souris.y();
        EXPECT_EQ(g.PointProche(xs, ys, 0, k.limite, k.Xseul), k.ligne);
        if (k.ligne >= 0) {
            EXPECT_EQ(QPoint(xs, ys), QPoint(100 * (k.ligne + 1), 300)); // the point's pixel
        } else {
            EXPECT_EQ(QPoint(xs, ys), k.souris);
        }
    }
    int xs = 200;
    int ys = 300;
    // The single curve has index 0, so -1 and 1 name no curve; the mouse sits right on a point, so
    // distance cannot be the cause of the miss.
    EXPECT_EQ(g.PointProche(xs, ys, -1, true, false), -1);
    EXPECT_EQ(g.PointProche(xs, ys, 1, true, false), -1);
}

TEST_F(Proches, NearestCurveWithinASixthOfThePlotHeight)
{
    ASSERT_EQ(g.LimiteCourbe.height(), 600);
    courbePixels({{100, 100}, {500, 100}});
    courbePixels({{300, 300}});
    courbePixels({{300, 301}}, 2); // nearer, but on another page
    // 600 / 6 = 100, and the distance must stay below it: 99 hits, while 50 + 50 = 100 misses. In
    // both misses at 100 the curve of the other page is 99 away, so a search that ignored pages
    // would find it.
    EXPECT_EQ(g.CourbeProche(300, 300 + 99), 1);
    EXPECT_EQ(g.CourbeProche(300 + 50, 300 + 50), -1);
    EXPECT_EQ(g.CourbeProche(500, 130), 0);
    EXPECT_EQ(g.CourbeProche(300, 400), -1); // 100 away
}

TEST_F(Proches, CurveSettingOfTheNearestCurveAndOneByDefault)
{
    courbePixels({{100, 100}}, 1, mondeY, y);
    courbePixels({{500, 500}}, 1, mondeY, u);
    g.NbreOrdonnee = 2;
    g.coordonnee[1].codeX = x->indexG;
    g.coordonnee[1].codeY = y->indexG;
    g.coordonnee[2].codeX = x->indexG;
    g.coordonnee[2].codeY = u->indexG;
    // Two steps: find the nearest curve, then the setting whose codeX and codeY match that curve's
    // quantities. When either step fails the answer is 1, so callers always get a usable index.
    EXPECT_EQ(g.CoordProche(500, 505), 2);
    EXPECT_EQ(g.CoordProche(100, 105), 1);
    EXPECT_EQ(g.CoordProche(300, 300), 1); // nothing near
    g.coordonnee[2].codeY = y->indexG;
    EXPECT_EQ(g.CoordProche(500, 505), 1); // no setting shows that curve
}

TEST_F(Proches, WorldOfABandIsTheHighestThatHoldsTheRow)
{
    for (TindiceMonde m : {2, 3}) {
        place(m);
    }
    g.monde[2].courbeTop = 20;
    g.monde[2].courbeBottom = 320;
    g.monde[3].courbeTop = 300;
    g.monde[3].courbeBottom = 620;
    g.monde[4].courbeTop = 0; // not defined
    g.monde[4].courbeBottom = 700;
    // Row 310 lies in both bands, 20 to 320 and 300 to 620, and the higher number wins. World 4
    // would cover it too, but it was never placed. Row 650 is in no defined band and falls back to
    // 1.
    EXPECT_EQ(g.MondeProche(100, 310), 3);
    EXPECT_EQ(g.MondeProche(100, 100), 2);
    EXPECT_EQ(g.MondeProche(100, 320), 3);
    EXPECT_EQ(g.MondeProche(100, 650), 1);
}

TEST_F(Proches, AxisTitlesAndAxisBands)
{
    g.NbreOrdonnee = 2;
    g.coordonnee[2].regionTitre = QRect(10, 0, 50, 16);
    // Only settings up to NbreOrdonnee count, so this leftover rectangle must not be hit.
    g.coordonnee[3].regionTitre = QRect(100, 0, 50, 16); // not in use
    EXPECT_EQ(g.isAxe(20, 5), 2);
    EXPECT_EQ(g.isAxe(120, 5), -1);

    // Abscissa labels: below the plot, right of its left edge, short of the last 8 characters.
    bool droite = false;
    EXPECT_TRUE(g.isAxeX(100, 630, droite));
    EXPECT_FALSE(droite);
    EXPECT_TRUE(g.isAxeX(500, 630, droite));
    EXPECT_TRUE(droite);
    // The last 8 characters take 8 × 8 = 64 pixels of the 800, so 736 is already too far right.
    // The edges themselves, row 620 and column 4, are refused too.
    EXPECT_FALSE(g.isAxeX(800 - 64, 630, droite));
    EXPECT_FALSE(g.isAxeX(100, 620, droite));
    EXPECT_FALSE(g.isAxeX(4, 630, droite));

    // Ordinate labels: left of the plot, within its rows.
    g.LimiteCourbe = RectBords(60, 20, 796, 620);
    bool haut = false;
    EXPECT_TRUE(g.isAxeY(30, 100, haut));
    EXPECT_TRUE(haut);
    EXPECT_TRUE(g.isAxeY(30, 500, haut));
    EXPECT_FALSE(haut);
    EXPECT_FALSE(g.isAxeY(60, 100, haut));
    EXPECT_FALSE(g.isAxeY(30, 620, haut));
}

TEST_F(Proches, PointOfAValueWithinAQuarterOfTheRange)
{
    TCourbe* c = courbe({1, 2, 5, 9}, {10, 20, 30, 40});
    place(mondeY, 0, 100); // world 0 over 0..792, world 1 over 0..100
    // The world chosen decides which value is compared: with mondeX the 4 is matched to 5 in row 2
    // and the second argument plays no part.
    EXPECT_EQ(g.PointProcheReal(4, 0, *c, mondeX), 2);
    EXPECT_EQ(g.PointProcheReal(0, 24, *c, mondeY), 1);
    EXPECT_EQ(g.PointProcheReal(0, 70, *c, mondeY), -1); // 30 from the nearest, beyond 25
    c->finC = 2;
    // Row 3 holds exactly 40, but lies past finC; the nearest row left is 30, 10 away and within
    // the limit of 25.
    EXPECT_EQ(g.PointProcheReal(0, 40, *c, mondeY), 2); // row 3 is not drawn
    // With this graduation the search gives up, even for 20, which row 1 matches exactly.
    g.monde[mondeY].Graduation = gBits;
    EXPECT_EQ(g.PointProcheReal(0, 20, *c, mondeY), -1);
}

TEST_F(Proches, DataCursorFourJumpsToTheNearestDrawnLine)
{
    imageCache();
    TCourbe* a = courbePixels({{100, 100}});
    TCourbe* b = courbePixels({{200, 200}, {220, 200}});
    a->valXe = {100};
    a->valYe = {100};
    a->finE = 1;
    b->valXe = {200, 220};
    b->valYe = {200, 200};
    b->finE = 2;
    TcurseurOsc& r = g.CurseurOsc[4];
    r.courbe = 0;
    r.monde = mondeY;
    r.xi = 100;
    r.yi = 100;
    // The crosshair must be on the picture before the cursor moves: drawing it again at the old
    // place is what erases it.
    g.TraceReticule(4);
    // 110 from the point of its curve: within a quarter of the plot width (198) but not within
    // an eighth (99); 90 from a point of the other line.
    g.PointProcheNew(150, 160);
    EXPECT_EQ(r.courbe, 1);
    EXPECT_EQ(QPoint(r.xi, r.yi), QPoint(200, 200));
    EXPECT_DOUBLE_EQ(r.x, X(200));
    EXPECT_DOUBLE_EQ(r.y, Y(200));
    // Nothing near: the cursor stays.
    g.PointProcheNew(700, 100);
    EXPECT_EQ(r.courbe, 1);
    EXPECT_EQ(QPoint(r.xi, r.yi), QPoint(200, 200));
    // 5 + 30 = 35 to the second point against 15 + 30 = 45 to the first, so the cursor moves along
    // its own curve.
    g.PointProcheNew(215, 230);
    EXPECT_EQ(QPoint(r.xi, r.yi), QPoint(220, 200));
    // One crosshair is left, at the cursor: erasing it gives back the blank picture.
    const QImage& image = *g.bitmapTav;
    EXPECT_EQ(image.pixel(220, 10), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(10, 200), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(200, 10), qRgb(255, 255, 255));
    g.TraceReticule(4);
    EXPECT_EQ(CompteEncre(image), 0);
}

TEST_F(Proches, ActiveGraphLine)
{
    QImage image = ImageEssai(800, 656);
    QPainter p(&image);
    g.canvas = &p;
    g.EncadreTitre(true);
    const QRgb actif = plateforme::VersQColor(clActiveCaption).rgb();
    EXPECT_EQ(image.pixel(400, 0), actif);
    EXPECT_EQ(image.pixel(400, 1), actif);
    EXPECT_EQ(p.pen().width(), 1);
    g.EncadreTitre(false);
    EXPECT_EQ(image.pixel(400, 0), plateforme::VersQColor(clWindow).rgb());
    g.canvas = nullptr;
}

TEST_F(Proches, RenamingReachesEverySetting)
{
    for (int i = 1; i <= maxOrdonnee; ++i) {
        g.coordonnee[i].codeX = x->indexG;
        g.coordonnee[i].codeY = i == 6 ? u->indexG : y->indexG;
    }
    // Just one setting is in use, yet the sixth must be renamed as well, or it would show the old
    // name once put to use.
    g.NbreOrdonnee = 1;
    u->nom = QStringLiteral("vitesse");
    g.MajNomGr(u->indexG);
    EXPECT_EQ(g.coordonnee[6].nomY, QStringLiteral("vitesse"));
    EXPECT_TRUE(g.coordonnee[5].nomY.isEmpty());
    x->nom = QStringLiteral("temps");
    g.MajNomGr(x->indexG);
    for (int i = 1; i <= maxOrdonnee; ++i) {
        EXPECT_EQ(g.coordonnee[i].nomX, QStringLiteral("temps"));
    }
}

class Sonagramme : public GraphePlace {
protected:
    void SetUp() override
    {
        GraphePlace::SetUp();
        // The values follow the order of the members of Sauve; changing one without the other
        // would restore them wrongly.
        sauve = {tableSonagramme, nbreTranches, pasTranche, freqSonMax, pasFreqSonagramme};
        // 4 slices of 32 samples over 1.28 s; 10 frequency rows of 100 Hz.
        nbreTranches = 4;
        pasTranche = 32;
        freqSonMax = 1000;
        pasFreqSonagramme = 100;
        // 4 × 32 = 128 steps of 0.01 s need 129 samples to reach 1.28 s; each slice lasts 0.32 s.
        TVecteur t(129);
        TVecteur f(129);
        for (std::size_t i = 0; i < t.size(); ++i) {
            t[i] = 0.01 * static_cast<double>(i);
            f[i] = 100.0 * static_cast<double>(i);
        }
        courbe(t, f);
        tableSonagramme.assign(5, TligneSonagramme{});
    }
    void TearDown() override
    {
        tableSonagramme = sauve.table;
        nbreTranches = sauve.n;
        pasTranche = sauve.pas;
        freqSonMax = sauve.fMax;
        pasFreqSonagramme = sauve.pasF;
        GraphePlace::TearDown();
    }
    struct Sauve {
        std::vector<TligneSonagramme> table;
        int n;
        int pas;
        double fMax;
        double pasF;
    } sauve;
};

TEST_F(Sonagramme, StrongestOfTheSevenCellsWithinTheRows)
{
    TligneSonagramme& tranche = tableSonagramme[2];
    // 9 is larger than the other cells, so reading either border row would change the result at
    // once.
    tranche[0] = 9; // rows 0 and L = 10 are never read
    tranche[10] = 9;
    tranche[2] = 0.5;
    tranche[3] = 0.4;
    int it = -1;
    int ifreq = -1;
    double freq = 0;
    // 0.64 / 0.32 = 2 gives the slice and 301 / 100 gives row 3. ifreq keeps the pointer's row,
    // while freq comes from the strongest cell nearby, 0.5 in row 2, hence 200 Hz.
    g.getIndexSonagramme(0.64, 301, it, ifreq, freq);
    EXPECT_EQ(it, 2);
    EXPECT_EQ(ifreq, 3);
    EXPECT_DOUBLE_EQ(freq, 200);
    // 880 is rounded to row 9, not cut to 8.
    g.getIndexSonagramme(0.64, 880, it, ifreq, freq);
    EXPECT_EQ(ifreq, 9);
    EXPECT_DOUBLE_EQ(freq, 900); // nothing stronger around, row 10 left out
    g.getIndexSonagramme(0.64, 120, it, ifreq, freq);
    EXPECT_EQ(ifreq, 1);
    EXPECT_DOUBLE_EQ(freq, 200);
    // A time beyond the table reads no cell.
    g.getIndexSonagramme(50, 300, it, ifreq, freq);
    EXPECT_DOUBLE_EQ(freq, 300);
}

TEST_F(Sonagramme, ARecordingThatStartsLaterReadsTheSliceDrawnUnderThePointer)
{
    // The same slices over 5 s .. 6.28 s: the third one, from 5.64 s, has its strongest cell at
    // 300 Hz.
    TVecteur t(129);
    TVecteur f(129);
    for (std::size_t i = 0; i < t.size(); ++i) {
        t[i] = 5 + 0.01 * static_cast<double>(i);
        f[i] = 100.0 * static_cast<double>(i);
    }
    // The curve from SetUp starts at 0 and must go, so that the start time is taken from the new
    // one.
    g.courbes.Clear();
    courbe(t, f);
    tableSonagramme[2][3] = 1;
    int it = -1;
    int ifreq = -1;
    double freq = 0;
    // The start is subtracted first: (5.64 - 5) / 0.32 = 2. Without that, 5.64 / 0.32 = 17.6 would
    // point past the five slices of the table.
    g.getIndexSonagramme(5.64, 301, it, ifreq, freq);
    EXPECT_EQ(it, 2);
    EXPECT_DOUBLE_EQ(freq, 300);
}

} // namespace
