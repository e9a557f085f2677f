/*
 * Paints line and text annotations one at a time and checks the shapes recorded, the pixels of an
 * image, or the annotation's own fields afterwards. A test puts a drawing in the graph's list,
 * adjusts the worlds or the global settings, then paints through the fixture. Painting also
 * writes: it fills in pixel positions and the frame, may replace coordinates by a constant's
 * value, and may add a caption to the list, so fields are read after it and the table-driven tests
 * on captions and texts clear the list before each case. Expected numbers rest on the fixture's
 * scale of one pixel per unit; tests on other scales set the world's coefficients and the physical
 * values by hand.
 */
#include "dessin_essai.h"

#include "graph/couleursgraphe.h"
#include "graph/sortiegraphe.h"

#include "util/tavutil_nombres.h"

#include <QRegularExpression>

namespace {

using Dessin = DessinEssai;

// The number a caption ends with.
double ValeurFinale(const QString& texte)
{
    // The match is the leftmost number followed by at most one unspaced word: "200 m" gives 200,
    // but "4.000+1.000*x" gives 4, because the rest counts as that word. It therefore suits
    // captions holding a single number.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("(-?[0-9]+([.,][0-9]+)?)\\s*\\S*$")).match(texte);
    return m.hasMatch() ? m.captured(1).replace(u',', u'.').toDouble() : NaN;
}

// Shown alone, pages are chosen by the current page number; superposed, by their Active flag,
// whichever page is current. The last case has page 2 current yet inactive, and nothing is drawn.
TEST_F(Dessin, ALineOfAPageIsDrawnWithThatPage)
{
    // The fixture creates page 1 only; the loop below writes to the Active flag of page 2, so its
    // slot must be filled first.
    tabPages[2] = std::make_unique<Tpage>();
    NbrePages = 2;
    Tdessin* d = ligne({100, 100}, {300, 200});
    d->NumPage = 2;
    struct Cas {
        const char* quoi;
        bool superpose;
        int courante;
        bool active2;
        bool dessinee;
    };
    const Cas cas[] = {
        {"page 1 shown alone", false, 1, true, false},
        {"page 2 shown alone", false, 2, true, true},
        {"superposed, page 2 active", true, 1, true, true},
        {"superposed, page 2 inactive", true, 2, false, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        g.superposePage = c.superpose;
        pageCourante = c.courante;
        tabPages[2]->Active = c.active2;
        d->pen.couleur = clBlue;
        const auto e = trace(*d);
        const auto s = segments(*e);
        ASSERT_EQ(s.size(), c.dessinee ? 1U : 0U);
        if (c.dessinee) {
            EXPECT_EQ(s[0], QLine(100, 100, 300, 200));
            // Superposed pages are told apart by colour, so the page's default colour replaces the
            // line's own blue on paper only.
            EXPECT_EQ(e->figures[0].couleur, rgb(c.superpose ? CouleurPageDefaut(2) : clBlue));
            EXPECT_EQ(d->NumeroPage, 2);
        }
        // The page's colour is a look: the line keeps the colour a save writes.
        EXPECT_EQ(d->pen.couleur, clBlue);
    }
}

// A line that names a constant becomes a guide at that constant's current value. With the plot on
// rows 20 to 620, the vertical guide climbs from 620 to (9 × 20 + 620) / 10 = 80, nine tenths of
// the height.
TEST_F(Dessin, ALineFollowsTheConstantItNames)
{
    const Tgrandeur* k = constante(QStringLiteral("k"), 2.5);
    Tdessin* d = ligne({100, 100}, {300, 200});
    d->nomX = QStringLiteral("k");
    const QRect& c = g.LimiteCourbe;
    auto s = segments(*trace(*d));
    ASSERT_EQ(s.size(), 1U);
    // x = 2.5 stands at column 6.5, rounded half to even.
    EXPECT_EQ(s[0], QLine(6, Bas(c), 6, (9 * Haut(c) + Bas(c)) / 10));
    // Painting stores the constant's value in the line itself, which is why x1 has to be put back
    // before the line is expected between its original points again.
    EXPECT_DOUBLE_EQ(d->x1, 2.5);

    // Once the constant is gone the line is drawn between its points.
    SupprimeGrandeur(k->indexG);
    d->x1 = X(100);
    s = segments(*trace(*d));
    EXPECT_TRUE(d->nomX.isEmpty());
    ASSERT_EQ(s.size(), 1U);
    EXPECT_EQ(s[0], QLine(100, 100, 300, 200));

    // A horizontal guide crosses as much of the plot as a vertical one climbs.
    constante(QStringLiteral("h"), 100);
    // nomX was emptied by the paint above, so the ordinate's constant alone steers the line now.
    d->nomY = QStringLiteral("h");
    s = segments(*trace(*d));
    ASSERT_EQ(s.size(), 1U);
    // The value 100 stands at row 620 − 100 = 520. The far end is (9 × 796 + 4) / 10 = 716 after
    // integer division.
    EXPECT_EQ(s[0], QLine(Gauche(c), 520, (9 * Droite(c) + Gauche(c)) / 10, 520));
}

TEST_F(Dessin, LineHeads)
{
    // Heads are 8 % of the line, however short.
    Tdessin* d = ligne({100, 300}, {150, 300});
    d->MotifTexte = mtFleche;
    auto t = triangles(*trace(*d));
    ASSERT_EQ(t.size(), 1U);
    // The line is 50 pixels long and 8 % of it is 4, so the base of the head lies at column 146,
    // one row to each side. The tip comes first in the polygon.
    EXPECT_EQ(t[0], QPolygon({{150, 300}, {146, 299}, {146, 301}}));

    d->MotifTexte = mtDoubleFleche;
    t = triangles(*trace(*d));
    ASSERT_EQ(t.size(), 2U);
    // The head at the line's start is painted before the one at its end.
    EXPECT_EQ(t[0][0], QPoint(100, 300));
    EXPECT_EQ(t[1][0], QPoint(150, 300));
}

// Painting a line that has a TexteLigne creates its caption as a second drawing, linked both ways.
// The slope is 200 / 200 = 1 and the intercept 100 − 96 = 4. Lines one pixel off the horizontal or
// vertical count as such and give the mean value: ordinates 100 and 99 make 99.5, abscissas 96 and
// 97 make 96.5.
TEST_F(Dessin, LineCaptions)
{
    struct Cas {
        const char* quoi;
        TtexteLigne genre;
        QPoint a, b;
        const char* debut;
        double valeur;
    };
    // Points (96, 100) to (296, 300) in physical values.
    const Cas cas[] = {
        {"slope", tlPente, {100, 520}, {300, 320}, "", 1},
        {"equation", tlEquation, {100, 520}, {300, 320}, "y=4", NaN},
        {"equation of a horizontal line", tlEquation, {100, 520}, {300, 521}, "y=", 99.5},
        {"equation of a vertical line", tlEquation, {100, 520}, {101, 320}, "x=", 96.5},
        {"gap in y", tlEcartY, {100, 520}, {300, 320}, "\u03B4y=", 200},
        {"gap in x", tlEcartX, {100, 520}, {300, 320}, "\u03B4x=", 200},
        {"gap in x of a vertical line", tlEcartX, {100, 520}, {100, 320}, nullptr, NaN},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        g.Dessins.Clear();
        Tdessin* d = ligne(c.a, c.b);
        d->TexteLigne = c.genre;
        d->pen.couleur = clGreen;
        trace(*d);
        ASSERT_EQ(g.Dessins.Count(), 2);
        Tdessin* legende = g.Dessins[1];
        EXPECT_EQ(d->sousDessin, legende);
        EXPECT_EQ(legende->proprietaire, d);
        EXPECT_EQ(legende->Identification, identDroite);
        EXPECT_TRUE(legende->isTexte && legende->avecLigneRappel);
        EXPECT_EQ(legende->pen.couleur, clGreen);
        // A gap in x has no meaning on a vertical line: the caption still exists and is linked,
        // but holds no text, so the checks on its wording are skipped.
        if (c.debut == nullptr) {
            EXPECT_TRUE(legende->Texte.isEmpty());
            continue;
        }
        ASSERT_EQ(legende->Texte.size(), 1);
        EXPECT_TRUE(legende->Texte[0].startsWith(QString::fromUtf8(c.debut)))
            << legende->Texte[0].toStdString();
        // NaN in the table marks the oblique equation, which holds two numbers and is compared as
        // a whole string instead.
        if (!std::isnan(c.valeur)) {
            EXPECT_DOUBLE_EQ(ValeurFinale(legende->Texte[0]), c.valeur);
        } else {
            // y = b + a·x through both points.
            EXPECT_EQ(legende->Texte[0], "y=" + FormatReelPrecision(4) + "+" + FormatReelPrecision(1) + "*x");
        }
        // The anchor is the middle of the line; a second paint keeps the same caption.
        EXPECT_DOUBLE_EQ(legende->x1, X((c.a.x() + c.b.x()) / 2));
        // The count would reach 3 here if painting made a new caption each time instead of reusing
        // the linked one.
        trace(*d);
        EXPECT_EQ(g.Dessins.Count(), 2);
    }
}

// The slope is taken per decade: (104 − 100) / (log10(1000) − log10(10)) = 4 / 2 = 2. Dividing by
// the plain difference, 990, would give a slope that does not describe the straight line on
// screen.
TEST_F(Dessin, SlopeOnALogarithmicAbscissa)
{
    g.monde[mondeX].Graduation = gLog;
    g.monde[mondeX].a = 100;
    g.monde[mondeX].b = -96;
    // x from 10 to 1000 (two decades), y from 100 to 104.
    Tdessin* d = ligne({4, 520}, {204, 516});
    // The fixture converts pixels linearly and would leave 0 and 200 in x1 and x2. On this axis,
    // pixel = 100·log10(x) − 96, so columns 4 and 204 stand for 10 and 1000.
    d->x1 = 10;
    d->x2 = 1000;
    d->TexteLigne = tlPente;
    trace(*d);
    ASSERT_NE(d->sousDessin, nullptr);
    ASSERT_EQ(d->sousDessin->Texte.size(), 1);
    EXPECT_DOUBLE_EQ(ValeurFinale(d->sousDessin->Texte[0]), 2);
}

TEST_F(Dessin, GapCaptionsSpeakTheirScale)
{
    // A gap measured on a scale that is not linear is not a difference of the quantity: its
    // caption must not carry the quantity's unit. x is in hertz, y in volts.
    x->AffecteNomUnite(QStringLiteral("Hz"));
    y->AffecteNomUnite(QStringLiteral("V"));
    struct Cas {
        const char* quoi;
        TtexteLigne genre;
        TindiceMonde monde;
        Tgraduation graduation;
        double a, b; // pixel = a·(scale value) + b on that world
        double debut, fin;
        const char* texte;
    };
    const Cas cas[] = {
        // 20·log10(100/1) = 40 dB.
        {"decibel ordinate", tlEcartY, mondeY, gdB, -2, 620, 1, 100, "\u03B4y=40.0 dB"},
        {"decibel abscissa", tlEcartX, mondeX, gdB, 2, 4, 10, 1000, "\u03B4x=40.0 dB"},
        // log10(1000/1) = 3 decades.
        {"logarithmic ordinate", tlEcartY, mondeY, gLog, -100, 620, 1, 1000, "\u03B4log(y)=3.000"},
        // 1/20 − 1/10 = −0.05 s.
        {"inverse abscissa", tlEcartX, mondeX, gInv, -2000, 300, 10, 20, "\u03B4(1/x)=-50 ms"},
        {"linear ordinate", tlEcartY, mondeY, gLin, -1, 620, 100, 300, "\u03B4y=200 V"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        g.Dessins.Clear();
        // The world's scale is saved here and restored after the paint, since the same graph
        // serves all cases: a decibel ordinate left in place would still be there when the
        // abscissa is tested.
        Tmonde& m = g.monde[static_cast<std::size_t>(c.monde)];
        const Tgraduation graduation = m.Graduation;
        const double a = m.a;
        const double b = m.b;
        m.Graduation = c.graduation;
        m.a = c.a;
        m.b = c.b;
        // Only the two values on the tested axis are replaced below; the other axis keeps the
        // linear positions given here.
        Tdessin* d = ligne({100, 520}, {300, 320});
        (c.monde == mondeX ? d->x1 : d->y1) = c.debut;
        (c.monde == mondeX ? d->x2 : d->y2) = c.fin;
        d->TexteLigne = c.genre;
        trace(*d);
        m.Graduation = graduation;
        m.a = a;
        m.b = b;
        ASSERT_NE(d->sousDessin, nullptr);
        ASSERT_EQ(d->sousDessin->Texte.size(), 1);
        EXPECT_EQ(d->sousDessin->Texte[0], QString::fromUtf8(c.texte));
    }
}

// The equation is written in the quantity that each axis shows linearly, so a logarithmic axis
// puts log() around its name. In the first case the slope is 4 / 2 = 2 and the intercept 100 − 2 ×
// 1 = 98; in the second, log10(y) goes from 0 to 2 while log10(x) goes from 1 to 3, hence slope 1
// and intercept −1.
TEST_F(Dessin, TheEquationOfALineIsInTheScalesItIsStraightIn)
{
    // x from 10 to 1000 on a logarithmic abscissa (two decades over 200 pixels).
    g.monde[mondeX].Graduation = gLog;
    g.monde[mondeX].a = 100;
    g.monde[mondeX].b = -96;
    struct Cas {
        const char* quoi;
        Tgraduation graduationY;
        double a, b; // pixel = a·(scale value) + b on world 1
        double y1, y2;
        const char* texte;
    };
    const Cas cas[] = {
        // y = 98 + 2·log10(x) passes through (10, 100) and (1000, 104).
        {"semi-logarithmic", gLin, -1, 620, 100, 104, "y=98.00+2.000*log(x)"},
        // log10(y) = −1 + log10(x) passes through (10, 1) and (1000, 100).
        {"logarithmic on both axes", gLog, -100, 620, 1, 100, "log(y)=-1.000+1.000*log(x)"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        g.Dessins.Clear();
        g.monde[mondeY].Graduation = c.graduationY;
        g.monde[mondeY].a = c.a;
        g.monde[mondeY].b = c.b;
        // All four coordinates are overwritten below, so these pixels have no effect on the
        // result.
        Tdessin* d = ligne({4, 520}, {204, 516});
        d->x1 = 10;
        d->x2 = 1000;
        d->y1 = c.y1;
        d->y2 = c.y2;
        d->TexteLigne = tlEquation;
        trace(*d);
        ASSERT_NE(d->sousDessin, nullptr);
        ASSERT_EQ(d->sousDessin->Texte.size(), 1);
        EXPECT_EQ(d->sousDessin->Texte[0], QString::fromUtf8(c.texte));
    }
}

// The caption must take its name, unit and values from the world in iMonde, not from world 1: a
// gap of 300 − 100 = 200 is in seconds, and the equation starts with u. The base class's place is
// named in full because the fixture's own place hides it.
TEST_F(Dessin, ACaptionMeasuresTheWorldItsLineIsDrawnIn)
{
    // World 2 shows u, in seconds, over the same rows as world 1 shows y, in metres.
    GraphePlace::place(2);
    g.monde[2].Axe = u;
    u->AffecteNomUnite(QStringLiteral("s"));
    struct Cas {
        TtexteLigne genre;
        const char* texte;
    };
    // Points (96, 100) to (296, 300) of world 2.
    const Cas cas[] = {
        {tlEcartY, "\u03B4u=200 s"},
        {tlEquation, "u=4.000+1.000*x"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        g.Dessins.Clear();
        Tdessin* d = ligne({100, 520}, {300, 320});
        d->iMonde = 2;
        d->TexteLigne = c.genre;
        trace(*d);
        ASSERT_NE(d->sousDessin, nullptr);
        ASSERT_EQ(d->sousDessin->Texte.size(), 1);
        EXPECT_EQ(d->sousDessin->Texte[0], QString::fromUtf8(c.texte));
    }
}

// A reloaded caption must be adopted, not duplicated: three drawings remain after the paint. It
// keeps the position it was read with, while its text is computed afresh from the line. The plain
// text standing between the two shows that only a caption is taken.
TEST_F(Dessin, ACaptionReadFromADocumentIsTakenBackByItsLine)
{
    Tdessin* d = ligne({100, 520}, {300, 320});
    d->TexteLigne = tlEcartY;
    Tdessin* autre = texte({10, 10}, {10, 10}, {"a"});
    // As read back: the caption comes after its line, without the link.
    Tdessin* lue = texte({0, 0}, {500, 100}, {"old"});
    lue->Identification = identDroite;
    lue->avecLigneRappel = true;
    trace(*d);
    EXPECT_EQ(g.Dessins.Count(), 3);
    EXPECT_EQ(d->sousDessin, lue);
    EXPECT_EQ(lue->proprietaire, d);
    EXPECT_DOUBLE_EQ(lue->x2, X(500));
    EXPECT_NE(lue->Texte.value(0), QStringLiteral("old"));
    EXPECT_EQ(autre->proprietaire, nullptr);
}

// Only the coordinate that lies outside is changed, to a fifth or four fifths of the drawing's
// size however far out it was: 800 × 4 / 5 = 640 and 800 / 5 = 160 across, 656 × 4 / 5 = 524 and
// 656 / 5 = 131 down, truncated. A text that is not Deplacable stays where it was put.
TEST_F(Dessin, AMovableTextComesBackInside)
{
    struct Cas {
        const char* quoi;
        QPoint position;
        bool deplacable;
        QPoint attendu;
    };
    // The drawing runs over columns 0..800 and rows 0..656.
    const Cas cas[] = {
        {"beyond the right edge", {900, 300}, true, {640, 300}},
        {"far beyond the right edge", {90000, 300}, true, {640, 300}},
        {"left of the drawing", {-20, 300}, true, {160, 300}},
        {"below it", {400, 700}, true, {400, 524}},
        {"above it", {400, -5}, true, {400, 131}},
        {"inside", {400, 300}, true, {400, 300}},
        {"fixed", {900, 300}, false, {900, 300}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        g.Dessins.Clear();
        Tdessin* d = texte({400, 300}, c.position, {"abc"});
        d->Deplacable = c.deplacable;
        trace(*d);
        EXPECT_EQ(QPoint(d->x2i, d->y2i), c.attendu);
    }
}

// An arrow, a cross or a guide needs its point within the plot, edges included; otherwise text and
// decoration both vanish. The rule looks at the anchor, not at where the text is written, and
// spares both plain texts and the selected drawing, which would otherwise disappear while being
// dragged.
TEST_F(Dessin, ALabelWhosePointLeftTheScaleIsNotDrawn)
{
    struct Cas {
        const char* quoi;
        TmotifTexte motif;
        bool rappel;
        QPoint ancre;
        QPoint position;
        bool choisi;
        bool ecrit;
    };
    // The plot runs over columns 4..796 and rows 20..620, the drawing over 0..800 and 0..656.
    const Cas cas[] = {
        {"arrow to a point right of the plot", mtFleche, false, {850, 300}, {400, 300}, false, false},
        {"cross below the plot", mtCroix, false, {100, 640}, {400, 300}, false, false},
        {"guide to a point above the plot", mtNone, true, {400, 10}, {400, 300}, false, false},
        {"arrow being moved off the plot", mtFleche, false, {850, 300}, {400, 300}, true, true},
        {"arrow to a point on the plot's edge", mtFleche, false, {796, 620}, {400, 300}, false, true},
        {"plain text, nothing pointed at", mtNone, false, {850, 300}, {400, 300}, false, true},
        {"arrow written beyond the drawing", mtFleche, false, {400, 300}, {900, 300}, false, true},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.quoi);
        g.Dessins.Clear();
        Tdessin* d = texte(k.ancre, k.position, {"label"});
        d->MotifTexte = k.motif;
        d->avecLigneRappel = k.rappel;
        g.DessinCourant = k.choisi ? d : nullptr;
        const auto e = trace(*d);
        // The selection is released before the next case clears the list that holds d, so the
        // graph does not keep pointing at a removed drawing.
        g.DessinCourant = nullptr;
        EXPECT_EQ(e->textes().size(), k.ecrit ? 1U : 0U);
        if (!k.ecrit) {
            EXPECT_TRUE(segments(*e).empty());
            // Nor can it be picked where it is not seen.
            EXPECT_TRUE(d->cadre.isNull());
        }
    }
    // A text written beyond the drawing still comes back inside.
    g.Dessins.Clear();
    Tdessin* d = texte({400, 300}, {900, 300}, {"label"});
    d->MotifTexte = mtFleche;
    trace(*d);
    // Four fifths of the width, 800: the anchor is inside the plot, so the label is drawn and the
    // usual return applies.
    EXPECT_EQ(d->x2i, 640);
}

// A text placed by a click near an axis is written beside the axis, whole within the plot
// (columns 4..796), not over it; its place stays where the click put it.
TEST_F(Dessin, ATextPlacedNearAnAxisIsWrittenWithinThePlot)
{
    // Both positions are 6 pixels inside an edge, so a long label centred there would run across
    // the axis.
    for (const int x : {10, 790}) {
        SCOPED_TRACE(x);
        g.Dessins.Clear();
        Tdessin* d = texte({x, 300}, {x, 300}, {"a rather long label"});
        trace(*d);
        EXPECT_GE(Gauche(d->cadre), 4);
        EXPECT_LE(Droite(d->cadre), 796);
        // The shift shows in the frame alone. Were it written back to the position, saving the
        // document would move the text.
        EXPECT_EQ(d->x2i, x);
    }
}

TEST_F(Dessin, TextLinesFrameAndStoredPosition)
{
    Tdessin* d = texte({100, 500}, {400, 300}, {"first", "", "second line"});
    d->avecCadre = true;
    d->pen.couleur = clRed;
    const auto e = trace(*d);
    const auto textes = e->textes();
    ASSERT_EQ(textes.size(), 2U); // the empty line is dropped
    EXPECT_EQ(textes[0].chaine, "first");
    EXPECT_EQ(textes[0].couleur, rgb(clRed));
    // Centred on the position, one above the other.
    EXPECT_LT(textes[0].points[0].y(), textes[1].points[0].y());
    EXPECT_LT(textes[0].points[0].y(), 300);
    EXPECT_GT(textes[1].points[0].y(), 300);
    EXPECT_TRUE(d->cadre.contains(400, 300));
    // No arrow head is painted here, so the single entry of this kind is the frame.
    EXPECT_EQ(e->compte(Tenregistrement::rectangle), 1);
    // Storing the pixels again keeps the text where it was.
    d->PositionsDepuisPixels();
    EXPECT_DOUBLE_EQ(d->y2, Y(300));

    // The text size follows the drawing: 3 % of its mean side, 22 pixels here, for each line.
    EXPECT_GT(d->cadre.height(), 2 * 22);
    // The mean side is (800 + 656) / 2 = 728, and 3 % of it rounds to 22 although the painter's
    // font was set to 16 pixels. The height must thus lie between 44 and 75.
    EXPECT_LT(d->cadre.height(), 3 * 22 + 9);
}

// Segments are compared in order and direction. The cross reaches 16 pixels each way from its
// point, the horizontal guide stops 16 pixels short of both edges, and a double arrow is two
// opposite segments with a head each. An anchor covered by the frame loses its cross, whereas a
// guide line is still drawn through the text.
TEST_F(Dessin, TextDecorations)
{
    const QRect& c = g.LimiteCourbe;
    struct Cas {
        const char* quoi;
        TmotifTexte motif;
        bool rappel;
        QPoint ancre;
        std::vector<QLine> attendu; // after the guide, when there is one
        int tetes;
    };
    const Cas cas[] = {
        {"cross", mtCroix, false, {100, 500}, {{100, 516, 100, 484}, {116, 500, 84, 500}}, 0},
        {"vertical guide", mtVert, false, {100, 500}, {{100, Haut(c), 100, Bas(c)}}, 0},
        {"horizontal guide", mtHoriz, false, {100, 500}, {{Gauche(c) + 16, 500, Droite(c) - 16, 500}}, 0},
        {"reminder lines",
         mtLigneRappel,
         false,
         {100, 500},
         {{100, 500, 100, Bas(c)}, {Gauche(c), 500, 100, 500}},
         0},
        {"arrow", mtFleche, false, {100, 500}, {{100, 500, 400, 300}}, 1},
        {"double arrow", mtDoubleFleche, false, {100, 500}, {{100, 500, 400, 300}, {400, 300, 100, 500}}, 2},
        {"anchor inside the frame", mtCroix, false, {400, 300}, {}, 0},
        {"a guide through its own text", mtVert, false, {400, 300}, {{400, Haut(c), 400, Bas(c)}}, 0},
        {"guide to the frame below", mtNone, true, {400, 600}, {}, 0},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.quoi);
        g.Dessins.Clear();
        Tdessin* d = texte(k.ancre, {400, 300}, {"label"});
        d->MotifTexte = k.motif;
        d->avecLigneRappel = k.rappel;
        const auto e = trace(*d);
        auto s = segments(*e);
        // The frame's size depends on the font, so the expected end, the middle of its lower edge,
        // is computed after the paint rather than listed in the table.
        if (k.rappel) {
            ASSERT_EQ(s.size(), 1U);
            EXPECT_EQ(s[0], QLine(400, 600, (Gauche(d->cadre) + Droite(d->cadre)) / 2, Bas(d->cadre)));
            continue;
        }
        EXPECT_EQ(s, k.attendu);
        EXPECT_EQ(triangles(*e).size(), static_cast<std::size_t>(k.tetes));
    }
}

// Painting overrides what the label held: its anchor moves from (0, 0) to the curve's point, and
// its look comes from the global label settings. Three points have indices 0 to 2, so the invalid
// index 7 falls back to 1, the point at pixel (200, 400).
TEST_F(Dessin, APointLabelSitsOnItsPointWithTheLabelLook)
{
    courbePixels({{100, 500}, {200, 400}, {300, 300}});
    motifIdent = mtCroix;
    hauteurIdent = 5;
    cadreIdent = true;
    opaqueIdent = true;
    couleurIdent = clYellow;
    Tdessin* d = texte({0, 0}, {400, 300}, {"y"});
    d->Identification = identCoord;
    // The label finds its curve through the index of the ordinate quantity, and courbePixels draws
    // y by default.
    d->NumCoord = y->indexG;
    d->NumPoint = 7; // beyond the drawn points: the middle one
    trace(*d);
    EXPECT_EQ(d->NumPoint, 1);
    EXPECT_EQ(QPoint(d->x1i, d->y1i), QPoint(200, 400));
    EXPECT_EQ(d->MotifTexte, mtCroix);
    EXPECT_EQ(d->hauteur, 5);
    EXPECT_TRUE(d->avecCadre && d->isOpaque);
    EXPECT_EQ(d->couleurFond, clYellow);
}

TEST_F(Dessin, OpaqueTextsPaintTheirBackgroundExceptInBlackAndWhite)
{
    Tdessin* d = texte({400, 300}, {400, 300}, {"MMMM"});
    d->isOpaque = true;
    d->couleurFond = clYellow;
    QImage image = ImageEssai(800, 656);
    dessine(*d, image);
    EXPECT_GT(ComptePixels(image, rgb(clYellow), d->cadre), 100);

    impressionMono = true;
    // A fresh image is needed, or the yellow of the first paint would still be counted.
    image = ImageEssai(800, 656);
    dessine(*d, image);
    // The whole image is searched for the background, while the ink check that follows proves the
    // text itself is still written.
    EXPECT_EQ(ComptePixels(image, rgb(clYellow)), 0);
    EXPECT_GT(CompteEncre(image, d->cadre), 0);
}

TEST_F(Dessin, ASelectedLineIsDrawnThickerOrThinner)
{
    Tdessin* d = ligne({100, 100}, {300, 100});
    QImage image = ImageEssai(800, 656);
    dessine(*d, image);
    // The zone is one column wide and covers rows 95 to 104 across the line at row 100, so the
    // count is the line's thickness in pixels. No colour was set: blue is what a new drawing
    // starts with.
    EXPECT_EQ(ComptePixels(image, rgb(clBlue), QRect(200, 95, 1, 10)), 1);
    g.DessinCourant = d;
    image = ImageEssai(800, 656);
    dessine(*d, image);
    EXPECT_EQ(ComptePixels(image, rgb(clBlue), QRect(200, 95, 1, 10)), 2);
}

} // namespace
