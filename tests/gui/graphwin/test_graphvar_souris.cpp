/*
 * Plays presses, drags, hovers and releases on a graph that has really been drawn, and checks what
 * they do to the axes, the fit interval, the annotations, the markers, the hints and the context
 * menus. A test creates its quantities and pages, shows the window, then passes pixel positions to
 * the window's mouse handlers. Those positions hold only for the last drawing, so every change to
 * the graph is followed by a repaint and a wait until its modification flags are empty. Some
 * settings are globals, which the fixture puts back after each test.
 */
#include "dessin_essai.h"
#include "fenetre_graphe_essai.h"

#include "graph/bordsrect.h"
#include "graph/dessin.h"
#include "graph/equivalence.h"
#include "graph/graphetav.h"
#include "graph/graphetav_curseurs.h"
#include "graph/reglagesgraphe.h"
#include "model/compile_page.h"
#include "platform/controles.h"
#include "reglages/tavmain_etat.h"

#include <QLabel>
#include <QMenu>
#include <QStatusBar>

namespace {

class SourisGraphe : public FenetreGrapheEssai {
protected:
    // Both are globals that tests below change; without this reset the next test would start with
    // another click behaviour.
    void TearDown() override
    {
        vecteurPointSelectionne = false;
        ligneRappelCourante = lrEquivalence;
        FenetreGrapheEssai::TearDown();
    }
    TgrapheTav& G1() const { return *fenetre->Graphes[1]; }
    // The quantities and pages must exist before this call. It waits for at least one curve
    // because Pixel() indexes the curve list.
    void Montre()
    {
        CreeFenetre();
        Lu();
        QTRY_VERIFY(G1().grapheOK && G1().courbes.Count() > 0);
    }
    // Pixel of row i of curve k of graph 1.
    QPoint Pixel(int k, int i) const
    {
        QPoint p;
        // A row without a pixel is recorded as a failure, but the test goes on with whatever p
        // holds.
        EXPECT_TRUE(PixelLigne(G1(), *G1().courbes[k], i, p.rx(), p.ry()));
        return p;
    }
    // Calls the handler directly instead of posting an event, so its effect can be checked as soon
    // as it returns. The release is a separate call, which lets a test look at the state in
    // mid-drag.
    void Appui(QPoint p, Qt::MouseButton bouton = Qt::LeftButton, bool double_ = false)
    {
        fenetre->PaintBoxMouseDown(Boite(1), bouton, {}, double_, p.x(), p.y());
    }
    void Glisse(QPoint p) { fenetre->PaintBoxMouseMove(Boite(1), Qt::LeftButton, {}, p.x(), p.y()); }
    // Differs from Glisse() only by the button: none held means hovering, which updates the hint
    // and the pointer.
    void Survole(QPoint p) { fenetre->PaintBoxMouseMove(Boite(1), Qt::NoButton, {}, p.x(), p.y()); }
    void Relache(QPoint p, Qt::MouseButton bouton = Qt::LeftButton)
    {
        fenetre->PaintBoxMouseUp(Boite(1), bouton, {}, p.x(), p.y());
    }
    // The raw text, with its leading "|" when there is one; the status tip carries the same
    // message without the bar.
    QString Hint() const { return Boite(1)->property("Hint").toString(); }
    // Redraws graph 1 and waits for it.
    void Redessine()
    {
        G1().modif.fixe(gmOptions, true);
        fenetre->RepaintGraphe(1);
        QTRY_VERIFY(G1().modif.vide());
    }
    // A line annotation of page 1 from (t1, x1) to (t2, x2), drawn.
    Tdessin& Ligne(double t1, double x1, double t2, double x2)
    {
        // Redrawn before it is returned, because the tests read the pixel ends x1i, y1i, x2i and
        // y2i of the line.
        Tdessin& ligne = *AjouteLigneDessin(G1(), t1, x1, t2, x2);
        Redessine();
        return ligne;
    }
};

TEST_F(SourisGraphe, ADoubleClickOnAnOrdinateTitleOpensTheAxesDialogThenRegroups)
{
    Grandeur("t", "s");
    Grandeur("x", "m");
    Grandeur("u", "V");
    Pages(1, 20);
    CreeFenetre();
    Lu();
    TgrapheTav& G = G1();
    G.coordonnee[1].nomX = "t";
    G.coordonnee[1].nomY = "x";
    G.coordonnee[2].nomX = "t";
    G.coordonnee[2].nomY = "u";
    G.NbreOrdonnee = 2;
    G.modif.fixe(gmXY, true);
    fenetre->RepaintGraphe(1);
    QTRY_VERIFY(G.modif.vide() && G.courbes.Count() >= 2);
    // Puts the second ordinate on a scale of its own, so that the regrouping has something to
    // change.
    G.coordonnee[2].iMondeC = 3;
    ASSERT_FALSE(G.coordonnee[2].regionTitre.isEmpty());

    std::vector<int> mondesAOuverture;
    // Stands in for the dialog and notes the scale at that moment. A single 3 proves that the
    // dialog opened once and before the regrouping, which then gives mondeY to the second ordinate
    // and 3 to the first.
    fenetre->crochets.coordonnees = [&] { mondesAOuverture.push_back(G.coordonnee[2].iMondeC); };
    Appui(G.coordonnee[2].regionTitre.center(), Qt::LeftButton, true);
    EXPECT_EQ(mondesAOuverture, std::vector<int>{3});
    EXPECT_EQ(G.coordonnee[2].iMondeC, mondeY);
    EXPECT_EQ(G.coordonnee[1].iMondeC, 3);
    EXPECT_TRUE(G.modif.contient(gmXY));
}

TEST_F(SourisGraphe, AfterAZoomAPressOnAPointPicksItAndPansByStepsOfMoreThanEightPixels)
{
    Grandeur("t", "s");
    Grandeur("x", "m");
    Pages(1, 20);
    Montre();
    TgrapheTav& G = G1();
    const QRect& plot = G.LimiteCourbe;
    // Zooms on the middle half of the plot: a quarter is left out on each side.
    G.AffecteZoomAvant(QRect(plot.left() + plot.width() / 4, plot.top() + plot.height() / 4, plot.width() / 2,
                             plot.height() / 2),
                       true);
    fenetre->CurMovePermis = true;
    G.modif.fixe(gmEchelle, true);
    fenetre->RepaintGraphe(1);
    QTRY_VERIFY(G.modif.vide());

    const QPoint p = Pixel(0, 10);
    // Row 10 has to be still inside the plot after the zoom, or the press would pick nothing.
    ASSERT_TRUE(plot.contains(p));
    Appui(p);
    EXPECT_EQ(fenetre->indexPointCourant, 10);
    EXPECT_EQ(fenetre->Curseur, curMove);
    EXPECT_EQ(Hint(), "|Del: delete the clicked point; space bar: deactivate the point");

    const double ax = G.monde[mondeX].a;
    const double ay = G.monde[mondeY].a;
    double miniX = G.monde[mondeX].mini;
    double miniY = G.monde[mondeY].mini;
    struct Pas {
        int dx;
        int dy;
        bool bouge;
    };
    // Offsets from the pressed point; a move counts from the last point the view followed.
    const Pas pas[] = {{3, 0, false}, {6, 0, false},  {6, 2, false},
                       {6, 3, true},  {11, 3, false}, {11, 7, true}};
    QPoint reference = p;
    for (const Pas& s : pas) {
        SCOPED_TRACE(std::to_string(s.dx) + "," + std::to_string(s.dy));
        const QPoint q = p + QPoint(s.dx, s.dy);
        Glisse(q);
        if (s.bouge) {
            // Only a followed move changes the expected minimums: by 6/ax and 3/ay the first time,
            // then by 5/ax and 4/ay, since the offset is taken from the last reference.
            miniX += (q.x() - reference.x()) / ax;
            miniY += (q.y() - reference.y()) / ay;
            reference = q;
        }
        EXPECT_DOUBLE_EQ(G.monde[mondeX].mini, miniX);
        EXPECT_DOUBLE_EQ(G.monde[mondeY].mini, miniY);
    }
    Relache(p + QPoint(11, 7));
    EXPECT_EQ(fenetre->Curseur, curSelect);
}

TEST_F(SourisGraphe, DraggingAFitBoundMovesTheModelIntervalUnlessItEmptiesIt)
{
    Tgrandeur* t = Grandeur("t", "s");
    Tgrandeur* x = Grandeur("x", "m");
    Pages(1, 20);
    Modele(1, t, x).expression = "x=a*t+b";
    struct Cas {
        int ligne;
        int debutAttendu;
    };
    // The interval runs from row 2 to row 10. Dropping its start on row 5 is accepted; row 15 lies
    // past the end and would empty the interval, so the start stays at 2.
    for (const Cas c : {Cas{5, 5}, Cas{15, 2}}) {
        SCOPED_TRACE(c.ligne);
        tabPages[1]->Debut[1] = 2;
        tabPages[1]->Fin[1] = 10;
        // Each case gets a new window, built after the bounds are put back to 2 and 10.
        fenetre.reset();
        CreeFenetre();
        Lu();
        fenetre->etatModele.ajoute(ModeleDefini);
        G1().modif.fixe(gmXY, true);
        fenetre->RepaintGraphe(1);
        QTRY_VERIFY(G1().modif.vide() && G1().courbes.Count() > 0);
        // Looks for the experimental curve of model 1 that starts at row 2, the one carrying the
        // bound to grab. With no match k stays at -1 and the test stops at the ASSERT.
        int k = -1;
        for (int i = 0; i < G1().courbes.Count(); ++i)
            if (G1().courbes[i]->CourbeExp && G1().courbes[i]->IndexModele == 1 &&
                G1().courbes[i]->DebutC == 2)
                k = i;
        ASSERT_GE(k, 0);
        const QPoint debut = Pixel(k, 2);

        Survole(debut);
        EXPECT_EQ(Hint(), "|Drag to move the start of x=a*t+b");
        EXPECT_EQ(Boite(1)->cursor().shape(), Qt::PointingHandCursor);
        Appui(debut);
        EXPECT_EQ(fenetre->BorneSelect.style, bsDebut);
        Glisse(Pixel(k, c.ligne));
        Relache(Pixel(k, c.ligne));
        EXPECT_EQ(tabPages[1]->Debut[1], c.debutAttendu);
        EXPECT_EQ(tabPages[1]->Fin[1], 10);
    }
}

// Over an annotation its own menu opens even with the reticle. Elsewhere the tool decides: reticle
// and equivalence share one menu, the selection tool opens that of the axes.
TEST_F(SourisGraphe, TheRightButtonOpensTheAnnotationMenuOverAnAnnotationWhateverTheTool)
{
    Grandeur("t", "s");
    Grandeur("x", "m");
    Pages(1, 20);
    Montre();
    const Tdessin& ligne = Ligne(2, 4, 8, 16);
    const QPoint surLigne(ligne.x1i, ligne.y1i);
    // Below the curve near its end, well away from the annotation, which stops at t = 8.
    const QPoint ailleurs = Pixel(0, 18) + QPoint(0, 40);
    struct Cas {
        Tcurseur outil;
        QPoint point;
        QMenu* menu;
    };
    const Cas cas[] = {{curSelect, surLigne, fenetre->MenuDessin},
                       {curReticule, surLigne, fenetre->MenuDessin},
                       {curReticule, ailleurs, fenetre->MenuReticule},
                       {curEquivalence, ailleurs, fenetre->MenuReticule},
                       {curSelect, ailleurs, fenetre->MenuAxes}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.menu->objectName().toStdString());
        fenetre->AffecteCurseur(c.outil);
        // Cleared so that the menu of the previous case cannot satisfy the check.
        fenetre->menuLocal = nullptr;
        Appui(c.point, Qt::RightButton);
        Relache(c.point, Qt::RightButton);
        EXPECT_EQ(fenetre->menuLocal, c.menu);
        if (fenetre->menuLocal != nullptr)
            fenetre->menuLocal->close();
        // Lets go of the annotation, so that the next case starts with none in hand.
        G1().DessinCourant = nullptr;
    }
}

// The line is grabbed one pixel beside its first end and released at (41, 20), so that end must
// move by the difference, (40, 20), without jumping to the mouse. The other end stays in place.
TEST_F(SourisGraphe, AnAnnotationIsDraggedByItsGrabbedPoint)
{
    Grandeur("t", "s");
    Grandeur("x", "m");
    Pages(1, 20);
    Montre();
    Tdessin& ligne = Ligne(2, 4, 8, 16);
    const QPoint depart(ligne.x1i, ligne.y1i);
    const QPoint fin2(ligne.x2i, ligne.y2i);

    Survole(depart);
    EXPECT_EQ(Hint(), "|Drag to move; right-click to choose the line's color and style, or to delete it");
    // Cleared after the line was added, so that only the drag can set it.
    modifDonnees = false;
    Appui(depart + QPoint(1, 0));
    EXPECT_EQ(G1().posDessinCourant, sdPoint1);
    Glisse(depart + QPoint(21, 10));
    Relache(depart + QPoint(41, 20));
    EXPECT_EQ(G1().DessinCourant, nullptr);
    QTRY_VERIFY(G1().modif.vide());
    EXPECT_EQ(QPoint(ligne.x1i, ligne.y1i), depart + QPoint(40, 20));
    EXPECT_EQ(QPoint(ligne.x2i, ligne.y2i), fin2);
    EXPECT_TRUE(modifDonnees) << "Save keeps the annotations";
    modifDonnees = false;
}

TEST_F(SourisGraphe, DraggingTheAbscissaLabelsMovesItsEndOncePastNinePixels)
{
    Grandeur("t", "s");
    Grandeur("x", "m");
    Pages(1, 20);
    Montre();
    TgrapheTav& G = G1();
    // Halfway between the bottom of the plot and that of the window, in the strip of the abscissa
    // labels.
    const int y = (Bas(G.LimiteCourbe) + Bas(G.LimiteFenetre)) / 2;
    // Three quarters of the way across: for a plot from 100 to 500 this gives 400. On that side
    // the press takes hold of the maximum.
    const int x = (Gauche(G.LimiteCourbe) + 3 * Droite(G.LimiteCourbe)) / 4;
    Appui({x, y});
    EXPECT_EQ(fenetre->Curseur, curXMaxi);
    const double maxi = G.monde[mondeX].maxi;
    Glisse({x - 8, y});
    EXPECT_DOUBLE_EQ(G.monde[mondeX].maxi, maxi);
    // Pulling the labels to the left brings larger values into view, so the maximum grows; the 8
    // pixels before were too few to change it.
    Glisse({x - 30, y});
    EXPECT_GT(G.monde[mondeX].maxi, maxi);
    Relache({x - 30, y});
    EXPECT_EQ(fenetre->Curseur, curSelect);
}

TEST_F(SourisGraphe, WithVectorsOnClickOnlyTheFirst256RowsCanBeToggled)
{
    Grandeur("t", "s");
    Grandeur("x", "m");
    // More than 256 rows are needed, so that row 300 exists but lies beyond the limit.
    Pages(1, 320);
    Montre();
    vecteurPointSelectionne = true;
    TCourbe& courbe = *G1().courbes[0];
    courbe.trace = {trPoint, trVitesse};

    Survole(Pixel(0, 300) + QPoint(0, -60));
    EXPECT_EQ(Hint(), "Click on a point to draw (or delete) a vector");
    // The refused row is clicked first; a count of 1 with row 10 set then shows that it left no
    // trace. These clicks go through Qt's events, unlike Appui().
    for (int ligne : {300, 10}) {
        SCOPED_TRACE(ligne);
        QTest::mouseClick(Boite(1), Qt::LeftButton, {}, Pixel(0, ligne));
    }
    EXPECT_EQ(courbe.PointSelect.count(), 1U);
    EXPECT_TRUE(courbe.PointSelect.test(10));
}

TEST_F(SourisGraphe, TheHintOfTheEmptyPlotFollowsTheZoomAndShowsInTheStatusBar)
{
    Grandeur("t", "s");
    Grandeur("x", "m");
    Pages(1, 20);
    Montre();
    const QPoint vide = Pixel(0, 18) + QPoint(0, 60);
    Survole(vide);
    EXPECT_EQ(Hint(), "|Right-click for the context menu");
    // The flag alone is enough to change the hint; no zoom is made here.
    fenetre->CurMovePermis = true;
    Survole(vide);
    EXPECT_EQ(Hint(), "|Click and drag to change the zoom position");
    EXPECT_EQ(Boite(1)->statusTip(), "Click and drag to change the zoom position");
    EXPECT_EQ(plateforme::Panneau(Enfant<QStatusBar>("HeaderXY"), 3)->text().trimmed(),
              "Click and drag to change the zoom position");
}

TEST_F(SourisGraphe, AMovableTangentDraggedThenRefusedAtTheReleaseIsStillRedrawn)
{
    Grandeur("t", "s");
    Grandeur("x", "m");
    Pages(1, 20);
    Montre();
    ligneRappelCourante = lrEquivalenceManuelle;
    auto marqueur = std::make_unique<Tequivalence>(4, 8, 14, 18, 9, 13, 2, &G1());
    marqueur->ligneRappel = lrEquivalenceManuelle;
    // Taken before the pointer is moved into the list; the marker itself keeps its address, so the
    // reference remains valid.
    Tequivalence& e = *marqueur;
    G1().Equivalences[1].Add(std::move(marqueur));
    Redessine();
    const QPoint point1(e.x1i, e.y1i);
    const QPoint point2(e.x2i, e.y2i);

    modifDonnees = false;
    Appui(point1);
    EXPECT_EQ(G1().EquivalenceCourante, &e);
    EXPECT_EQ(fenetre->selectEqCourant, sePoint1);
    // The drag shifts the marker at once and asks for no redraw, which is why the flags must still
    // be empty afterwards.
    Glisse(point1 + QPoint(0, -40));
    EXPECT_EQ(QPoint(e.x1i, e.y1i), point1 + QPoint(0, -40));
    ASSERT_TRUE(G1().modif.vide());
    // Too near the other point: the marker stays where the drag left it, and the inverted
    // drawings of the drag are painted over.
    Relache(point2 + QPoint(10, 0));
    EXPECT_EQ(QPoint(e.x1i, e.y1i), point1 + QPoint(0, -40));
    // Although the release is refused, a redraw must be pending and the data marked as changed,
    // because the drag has already moved the point.
    EXPECT_FALSE(G1().modif.vide());
    EXPECT_TRUE(modifDonnees) << "Save keeps the markers";
    modifDonnees = false;
}

} // namespace
