/*
 * Checks the annotations of a graph: which one a click selects and by which part, how dragging
 * that part moves it, and how line captions and page markers come and go. An annotation has its
 * position twice, in graph coordinates and in pixels, and drawing it derives the pixels from the
 * coordinates, so the tests on lines trace a line before grabbing or dragging it. SetDessinCourant
 * leaves the annotation found and its part in DessinCourant and posDessinCourant, and
 * AffectePosition takes such a part to know what to move. SetRepere builds the marker texts from
 * the list of the current page.
 */
#include "dessin_essai.h"

namespace {

using PriseDessin = DessinEssai;

// Distances to a point add the offsets across and down: (610, 505) is 10 + 5 = 15 from the anchor
// (600, 500) and grabs it, (610, 506) is 16 away and does not. Guides reach only 4 pixels sideways
// but hold far from their text: (504, 400) is 350 rows below the anchor of the vertical one.
TEST_F(PriseDessin, WhatTheMouseGrabs)
{
    // A framed text at (400, 300) anchored on itself, a text with a vertical guide at column 500,
    // one with a horizontal guide at row 600, a text anchored at (600, 500), and a line.
    Tdessin* cadre = texte({400, 300}, {400, 300}, {"frame"});
    cadre->MotifTexte = mtCroix;
    Tdessin* vertical = texte({500, 50}, {250, 50}, {"v"});
    vertical->MotifTexte = mtVert;
    Tdessin* horizontal = texte({700, 600}, {700, 550}, {"h"});
    horizontal->MotifTexte = mtHoriz;
    Tdessin* ancre = texte({600, 500}, {700, 400}, {"a"});
    ancre->MotifTexte = mtFleche;
    Tdessin* segment = ligne({100, 200}, {160, 200});
    // Drawn before the table is filled, because its second row reads the right edge of the frame.
    for (int i = 0; i < g.Dessins.Count(); ++i) {
        trace(*g.Dessins[i]);
    }
    struct Cas {
        const char* quoi;
        QPoint souris;
        Tdessin* dessin;
        TselectDessin partie;
    };
    // Two rows settle conflicts. (401, 301) is only 2 from the anchor, yet the frame wins. (115,
    // 200) is 15 from both the first point and the middle (130, 200), and the first point wins.
    const Cas cas[] = {
        {"inside a frame, near its anchor", {401, 301}, cadre, sdCadre},
        {"on the edge of a frame", {Droite(cadre->cadre), 300}, cadre, sdCadre},
        {"4 pixels beside a vertical guide", {504, 400}, vertical, sdVert},
        {"5 pixels beside it", {495, 400}, nullptr, sdNone},
        {"4 pixels above a horizontal guide", {300, 596}, horizontal, sdHoriz},
        {"near an anchor", {610, 505}, ancre, sdPoint1},
        {"16 pixels from an anchor", {610, 506}, nullptr, sdNone},
        {"the first point of a line", {102, 201}, segment, sdPoint1},
        {"as near its first point as its middle", {115, 200}, segment, sdPoint1},
        {"its middle", {128, 202}, segment, sdCentre},
        {"its second point", {158, 200}, segment, sdPoint2},
        {"along the line but past its points", {220, 200}, nullptr, sdNone},
        {"16 pixels off the line", {130, 216}, nullptr, sdNone},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        g.SetDessinCourant(c.souris.x(), c.souris.y());
        EXPECT_EQ(g.DessinCourant, c.dessin);
        EXPECT_EQ(g.posDessinCourant, c.partie);
    }
    // Fixed annotations are passed over.
    cadre->Deplacable = false;
    // The same spot grabbed the frame in the first row of the table, so Deplacable alone makes the
    // difference.
    g.SetDessinCourant(401, 301);
    EXPECT_EQ(g.DessinCourant, nullptr);
}

TEST_F(PriseDessin, DraggingTheParts)
{
    Tdessin* d = ligne({100, 100}, {200, 100});
    trace(*d);
    struct Cas {
        const char* quoi;
        TselectDessin partie;
        QPoint souris;
        Qt::KeyboardModifiers touches;
        QPoint p1, p2;
    };
    // With Shift the larger offset from the fixed point decides: (300, 130) is 200 across and 30
    // down from (100, 100), so the row stays 100; (130, 300) is 30 across and 200 down, so the
    // column stays 100. The middle goes from (150, 100) to (160, 110), which shifts both ends by
    // 10 each way.
    const Cas cas[] = {
        {"second point", sdPoint2, {300, 130}, Qt::NoModifier, {100, 100}, {300, 130}},
        {"second point, Shift, nearer the horizontal", sdPoint2, {300, 130}, Qt::ShiftModifier, {100, 100}, {300, 100}},
        {"second point, Shift, nearer the vertical", sdPoint2, {130, 300}, Qt::ShiftModifier, {100, 100}, {100, 300}},
        {"first point", sdPoint1, {50, 60}, Qt::NoModifier, {50, 60}, {200, 100}},
        {"middle", sdCentre, {160, 110}, Qt::NoModifier, {110, 110}, {210, 110}},
        {"nothing grabbed", sdNone, {0, 0}, Qt::NoModifier, {100, 100}, {200, 100}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        // Put back before each case, or the moves would add up.
        place(*d, {100, 100}, {200, 100});
        trace(*d);
        d->AffectePosition(c.souris.x(), c.souris.y(), c.partie, c.touches);
        EXPECT_EQ(QPoint(d->x1i, d->y1i), c.p1);
        EXPECT_EQ(QPoint(d->x2i, d->y2i), c.p2);
        // The graph coordinates must follow the pixels: the next drawing derives the pixels from
        // them and would otherwise undo the drag.
        EXPECT_DOUBLE_EQ(d->x1, X(c.p1.x()));
        EXPECT_DOUBLE_EQ(d->y1, Y(c.p1.y()));
        EXPECT_DOUBLE_EQ(d->x2, X(c.p2.x()));
        EXPECT_DOUBLE_EQ(d->y2, Y(c.p2.y()));
    }
    // A line of no length gets a second point to grab.
    place(*d, {100, 100}, {101, 100});
    trace(*d);
    // One pixel of length already counts as none: the second point leaves (101, 100) although the
    // first one is dragged.
    d->AffectePosition(50, 50, sdPoint1, Qt::NoModifier);
    EXPECT_EQ(QPoint(d->x2i, d->y2i), QPoint(102, 102));

    // A text placed on the screen keeps fractions of the drawing.
    Tdessin* titre = texte({0, 0}, {0, 0}, {"title"});
    titre->isTitre = true;
    // 200 / 800 and 164 / 656 both give 0.25; the ordinate is negative because it counts downwards
    // from the top.
    titre->AffectePosition(200, 164, sdCadre, Qt::NoModifier);
    EXPECT_DOUBLE_EQ(titre->x2, 0.25);
    EXPECT_DOUBLE_EQ(titre->y2, -0.25);
}

TEST_F(PriseDessin, APointLabelSnapsToTheDataPoints)
{
    courbePixels({{100, 500}, {200, 400}, {300, 300}});
    Tdessin* d = texte({200, 400}, {400, 300}, {"y"});
    d->Identification = identCoord;
    d->NumCoord = y->indexG;
    d->NumPoint = 1;
    // The mouse is 10 pixels each way from point 2 and 90 from point 1, so the label changes
    // points and its anchor takes the pixel of the point, not that of the mouse.
    d->AffectePosition(290, 310, sdPoint1, Qt::NoModifier);
    EXPECT_EQ(d->NumPoint, 2);
    EXPECT_EQ(QPoint(d->x1i, d->y1i), QPoint(300, 300));
    // The first point is a point too.
    d->AffectePosition(104, 497, sdPoint1, Qt::NoModifier);
    EXPECT_EQ(d->NumPoint, 0);
}

TEST_F(PriseDessin, CentringARectangleInsideTheDrawing)
{
    struct Cas {
        QPoint centre;
        QRect attendu;
    };
    // The drawing spans 0..800 × 0..656; the rectangle is 100 × 40.
    const Cas cas[] = {
        {{400, 300}, RectBords(350, 280, 450, 320)},
        {{790, 650}, RectBords(700, 616, 800, 656)},
        {{10, 5}, RectBords(0, 0, 100, 40)},
    };
    for (const Cas& c : cas) {
        QRect r = RectBords(0, 0, 100, 40);
        g.AffecteCentreRect(c.centre.x(), c.centre.y(), r);
        EXPECT_EQ(r, c.attendu);
    }
}

TEST_F(PriseDessin, OutlinesVanishWhenDrawnTwice)
{
    imageCache();
    const QRect r = RectBords(100, 100, 300, 200);
    g.RectangleGr(r);
    // The outline has about 2 · (200 + 100) = 600 pixels of edge, and its inside must stay blank.
    EXPECT_GT(CompteEncre(*g.bitmapTav), 400);
    EXPECT_EQ(CompteEncre(*g.bitmapTav, QRect(150, 150, 100, 20)), 0);
    g.RectangleGr(r);
    EXPECT_EQ(CompteEncre(*g.bitmapTav), 0);

    // The rectangle only carries two points, its left top and its right bottom, so its edges may
    // run backwards.
    const QRect segment = RectBords(300, 200, 100, 100); // from (300, 200) to (100, 100)
    g.LineGr(segment);
    EXPECT_NE(g.bitmapTav->pixel(300, 200), qRgb(255, 255, 255));
    EXPECT_NE(g.bitmapTav->pixel(100, 100), qRgb(255, 255, 255));
    g.LineGr(segment);
    EXPECT_EQ(CompteEncre(*g.bitmapTav), 0);
}

TEST_F(PriseDessin, RemovingALineOrItsCaptionLeavesNoLinkBehind)
{
    Tdessin* d = ligne({100, 520}, {300, 320});
    d->TexteLigne = tlPente;
    // Drawing creates the caption: a line whose TexteLigne asks for one gets a second entry in
    // Dessins, linked by sousDessin.
    trace(*d);
    ASSERT_EQ(g.Dessins.Count(), 2);
    g.DessinCourant = d->sousDessin;
    // TexteLigne has to fall back to tlNone along with the link, or the next trace would create
    // the caption again. The caption was also the current drawing, so that pointer must be
    // cleared.
    g.SupprimeDessin(d->sousDessin);
    EXPECT_EQ(g.Dessins.Count(), 1);
    EXPECT_EQ(d->sousDessin, nullptr);
    EXPECT_EQ(d->TexteLigne, tlNone);
    EXPECT_EQ(g.DessinCourant, nullptr);
    trace(*d);
    EXPECT_EQ(g.Dessins.Count(), 1);

    d->TexteLigne = tlEcartX;
    trace(*d);
    ASSERT_EQ(g.Dessins.Count(), 2);
    // The other way round, the line takes its caption with it: one call removes both entries.
    g.SupprimeDessin(d);
    EXPECT_EQ(g.Dessins.Count(), 0);
}

// Page 1 with markers at x = 100 and 300, the first curve plotting Variable y against x (the
// first quantity).
class ReperesPage : public DessinEssai {
protected:
    void SetUp() override
    {
        DessinEssai::SetUp();
        tabPages[1]->AjouteRepere(100, QStringLiteral("start"));
        tabPages[1]->AjouteRepere(300, QStringLiteral("stop"));
        g.coordonnee[1].codeX = x->indexG;
        g.coordonnee[1].codeY = y->indexG;
    }
    // Marker texts are told from other annotations by their repere. Ask again after each
    // SetRepere, which can remove the texts found before.
    std::vector<Tdessin*> reperes() const
    {
        std::vector<Tdessin*> r;
        for (int i = 0; i < g.Dessins.Count(); ++i) {
            if (g.Dessins[i]->repere != nullptr) {
                r.push_back(g.Dessins[i]);
            }
        }
        return r;
    }
};

// A second SetRepere must not add to the first: one ordinary text and two markers make 3 drawings,
// where appending would give 5.
TEST_F(ReperesPage, OneTextPerMarkerOfTheCurrentPage)
{
    Tdessin* autre = texte({10, 10}, {10, 10}, {"mine"});
    g.SetRepere();
    g.SetRepere();
    const auto r = reperes();
    ASSERT_EQ(r.size(), 2U);
    EXPECT_EQ(g.Dessins.Count(), 3);
    EXPECT_EQ(g.Dessins[0], autre);
    const Tdessin& d = *r[1];
    EXPECT_EQ(d.Texte, QStringList{"stop"});
    EXPECT_EQ(d.x1, 300);
    EXPECT_EQ(d.x2, 300);
    EXPECT_EQ(d.y1, g.monde[mondeY].maxi);
    EXPECT_EQ(d.MotifTexte, mtVert);
    EXPECT_EQ(d.pen.style, psDot);
    EXPECT_TRUE(d.isOpaque);
    EXPECT_FALSE(d.vertical);
    EXPECT_EQ(d.NumPage, 1);
    EXPECT_EQ(d.RepereCourant(), &tabPages[1]->ListeRepere.Items(1));

    // A marker list that changes leaves the old texts pointing at no marker.
    tabPages[1]->ListeRepere.Clear();
    // The text is still there without its marker, so RepereCourant has to answer null instead of
    // an item that is gone.
    EXPECT_EQ(d.RepereCourant(), nullptr);
}

// The label of a marker stands at the top of the plot whatever the scale of the ordinate.
TEST_F(ReperesPage, MarkerTextsStandAtTheTopOfTheOrdinateOnEveryScale)
{
    struct Cas {
        const char* quoi;
        Tgraduation graduation;
        double mini, maxi; // scale values
        double haut;       // the physical value at the top, by hand
    };
    // By hand: 10^3 = 1000 on the logarithmic scale, 1 / 4 = 0.25 on the inverse one, 10^(40 / 20)
    // = 100 in decibels.
    const Cas cas[] = {
        {"linear", gLin, 0, 600, 600},
        {"log, 1 to 1000", gLog, 0, 3, 1000},
        {"inverse, 1/4 at the top", gInv, 0.5, 4, 0.25},
        {"dB, -20 to 40", gdB, -20, 40, 100},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        // The qualified name selects the function that sets the range of a world, not the one that
        // positions a drawing.
        GraphePlace::place(mondeY, c.mini, c.maxi);
        g.monde[mondeY].Graduation = c.graduation;
        g.SetRepere();
        ASSERT_EQ(reperes().size(), 2U);
        Tdessin& d = *reperes()[0];
        EXPECT_NEAR(d.y1, c.haut, 1e-9 * c.haut);
        trace(d);
        // The way back: the physical ordinate, converted again by the drawing, must land on the
        // pixel of the top scale value.
        EXPECT_EQ(d.y1i, g.monde[mondeY].affecteEntier(c.maxi));
    }
}

TEST_F(ReperesPage, NoMarkerTextWithoutACurveAgainstTheFirstQuantity)
{
    struct Cas {
        const char* quoi;
        int page;
        int codeX;
        int codeY;
    };
    const Tgrandeur* k = constante(QStringLiteral("k"), 1);
    const Cas cas[] = {
        {"no current page", 0, 0, y->indexG},
        {"abscissa not the first quantity", 1, u->indexG, y->indexG},
        {"no ordinate", 1, 0, grandeurInconnue},
        {"ordinate a constant", 1, 0, k->indexG},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        // Each case starts from a state that does give two texts, then spoils one condition. This
        // shows that SetRepere removes existing texts, and that it drops the selection when the
        // selected text goes.
        pageCourante = 1;
        g.coordonnee[1].codeX = 0;
        g.coordonnee[1].codeY = y->indexG;
        g.SetRepere();
        ASSERT_EQ(reperes().size(), 2U);
        g.DessinCourant = reperes()[0];
        pageCourante = c.page;
        g.coordonnee[1].codeX = c.codeX;
        g.coordonnee[1].codeY = c.codeY;
        g.SetRepere();
        EXPECT_TRUE(reperes().empty());
        EXPECT_EQ(g.DessinCourant, nullptr);
    }
}

} // namespace
