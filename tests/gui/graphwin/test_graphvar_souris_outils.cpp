// The mouse tools of the graph window other than the standard one, and its touch gestures, on a
// straight line x = 3·t + 1.
#include "souris_essai.h"

#include "fit/modelegr.h"
#include "graph/bordsrect.h"
#include "graph/dessin.h"
#include "graph/equivalence.h"
#include "graph/graphetav_curseurs.h"
#include "graphwin/graphvar_courbes.h"
#include "model/compile_grandeur.h"
#include "platform/controles.h"
#include "reglages/options_reglages.h"
#include "reglages/tavmain_etat.h"

#include <QAction>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

// Adds to the mouse fixture the gestures and look-ups these tools need. The rows of the page have
// t = 0, 1, 2 and so on, so a row number is also its time, and the tests turn rows into pixels
// rather than write coordinates down.
class OutilsSouris : public SourisEssai {
protected:
    void TearDown() override
    {
        // The tangent test replaces both of these globals, one of them with a lambda that refers
        // to a local list and to the fixture. They are put back before the base teardown so that
        // nothing called later reaches objects that are gone.
        ligneRappelCourante = lrEquivalence;
        ajouteLigneExpressions = AjouteLigneFValeurs;
        SourisEssai::TearDown();
    }
    void Trace(QPoint debut, QPoint fin)
    {
        // The last move and the release share the same point, so a tool that follows moves and one
        // that reads the release see the same end of the drag.
        Appui(debut);
        Glisse(fin);
        Relache(fin);
    }
    QAction* Action(const char* nom) const { return Enfant<QAction>(QString::fromLatin1(nom)); }
    QString Hint() const { return Boite()->property("Hint").toString(); }
    // Redraws graph 1 from the document and waits for it.
    void Redessine(TmodifGraphe m = gmXY)
    {
        // The change is recorded first, then the repaint is asked for, and the wait ends when the
        // set of pending changes is empty. Pixel positions read before that may belong to the
        // former scale.
        G1().modif.fixe(m, true);
        fenetre->RepaintGraphe(1);
        QTRY_VERIFY(G1().modif.vide());
    }
    // Fits x = a·t + b (a linear model) with the modelling panel open.
    void Ajuste()
    {
        Ouvre();
        Texte(QStringLiteral("x=a*t+b"));
        fenetre->EffectueAjustement(true);
        // A failed assertion leaves this helper but not the test that called it, which then goes
        // on without a fit.
        ASSERT_TRUE(Page().ModeleCalcule);
        Redessine(gmModele);
    }
    // The curve of the fitted model on graph 1.
    int CourbeModele() const
    {
        // The experimental curve tied to model 1 has the same IndexModele, so CourbeExp has to be
        // tested too. The result is -1 when the model has no curve; callers check it before using
        // it as an index.
        for (int k = 0; k < G1().courbes.Count(); ++k)
            if (G1().courbes[k]->IndexModele == 1 && !G1().courbes[k]->CourbeExp)
                return k;
        return -1;
    }
    // The pixel rectangle around rows premier..dernier of the line, half a row wider on each side.
    QRect AutourDesLignes(int premier, int dernier) const
    {
        // Both neighbours must exist: with 20 rows, premier is at least 1 and dernier at most 18.
        // For rows 5 to 9 the sides fall at t = 4.5 and t = 9.5. Pixel y grows downwards while the
        // line rises, so the last row gives the top and the first row the bottom, each moved out
        // by 20 pixels.
        const QPoint a = (Pixel(premier - 1) + Pixel(premier)) / 2;
        const QPoint b = (Pixel(dernier) + Pixel(dernier + 1)) / 2;
        return RectBords(a.x(), b.y() - 20, b.x(), a.y() + 20);
    }
};

TEST_F(OutilsSouris, AfterZoomInADragShowsTheRubberRectangleAndTheReleaseZoomsToIt)
{
    Action("ZoomAvantBtn")->trigger();
    ASSERT_EQ(fenetre->Curseur, curZoomAv);
    const QRect cadre = AutourDesLignes(5, 9);
    const QPoint milieu = cadre.center();
    // The pixel is taken at the centre before the press, so the comparison after the move shows
    // that the inside of the rectangle changes and not just its border.
    const QRgb avant = G1().bitmapTav->pixel(milieu);
    Appui(cadre.topLeft());
    Glisse(QPoint(::Droite(cadre), Bas(cadre)));
    EXPECT_NE(G1().bitmapTav->pixel(milieu), avant) << "the rectangle is shown";
    EXPECT_EQ(
        Hint(),
        "|Drag and then release to set the second point of the rectangle defining the area in question");

    double tMini = 0;
    double tMaxi = 0;
    double y = 0;
    // The corners are converted before the release, because the zoom replaces the scale that
    // MondeXY works with. The y results go into one throwaway variable: the test compares the t
    // axis.
    G1().MondeXY(Gauche(cadre), Haut(cadre), mondeY, tMini, y);
    G1().MondeXY(::Droite(cadre), Bas(cadre), mondeY, tMaxi, y);
    Relache(QPoint(::Droite(cadre), Bas(cadre)));
    EXPECT_EQ(fenetre->Curseur, curSelect);
    EXPECT_TRUE(fenetre->CurMovePermis);
    EXPECT_DOUBLE_EQ(G1().monde[mondeX].mini, tMini);
    EXPECT_DOUBLE_EQ(G1().monde[mondeX].maxi, tMaxi);
    QTRY_VERIFY(G1().modif.vide());
    // The left side lies midway between rows 4 and 5, hence 4.5; the tolerance absorbs the
    // rounding to whole pixels.
    EXPECT_NEAR(G1().monde[mondeX].mini, 4.5, 0.3);
}

TEST_F(OutilsSouris, AnEmptyZoomOrBoundsRectangleChangesOnlyTheTool)
{
    Ouvre();
    Texte(QStringLiteral("x=a*t+b"));
    fenetre->CompileModeles();
    // Bounds of 2 and 12 differ from both the first and the last row, so a tool that reset them
    // would be noticed as well as one that moved them.
    Page().Debut[1] = 2;
    Page().Fin[1] = 12;
    Redessine();
    const double mini = G1().monde[mondeX].mini;
    const QPoint p = Pixel(8);
    for (Tcurseur outil : {curZoomAv, curBornes}) {
        SCOPED_TRACE(outil);
        fenetre->AffecteCurseur(outil);
        // Press and release at one point with no move between them give a rectangle of no size.
        // The scale is then compared for exact equality, since it must not even be computed again.
        Appui(p);
        Relache(p);
        EXPECT_EQ(fenetre->Curseur, curSelect);
        EXPECT_EQ(G1().monde[mondeX].mini, mini);
        EXPECT_EQ(Page().Debut[1], 2);
        EXPECT_EQ(Page().Fin[1], 12);
        EXPECT_FALSE(fenetre->CurMovePermis);
    }
}

TEST_F(OutilsSouris, TheEraserDeletesTheClickedPointOfTheFirstCurveAndStaysOnlyWhenChosenWithCtrl)
{
    for (bool ctrl : {false, true}) {
        SCOPED_TRACE(ctrl);
        Action("CurGommesItem")->trigger();
        // Written after the action has run, so that the pass depends on this value whatever the
        // action itself did to it. True stands for a tool chosen with Ctrl, which stays selected
        // after the click.
        fenetre->Effaces = ctrl;
        journal.codes.clear();
        const int n = Page().nmes();
        // Deleting row 5 moves row 6 into its place. In the first pass that value is 3·6 + 1 = 19;
        // in the second, with t = 5 already gone, row 6 is t = 7 and the value is 22.
        const double suivante = Page().ValeurVar[x->indexG][6];
        // The click is a little off the point, so the tool has to look for the nearest one.
        Appui(Pixel(5) + QPoint(2, 1));
        Relache(Pixel(5) + QPoint(2, 1));
        EXPECT_EQ(Page().nmes(), n - 1);
        EXPECT_EQ(Page().ValeurVar[x->indexG][5], suivante);
        EXPECT_EQ(journal.Compte(MajSupprPoint), 1);
        EXPECT_EQ(fenetre->Curseur, ctrl ? curEfface : curSelect);
        // The Ctrl pass leaves the eraser in hand. The redraw that follows brings the curve in
        // line with the shortened page.
        fenetre->AffecteCurseur(curSelect);
        Redessine(gmValeurs);
    }
}

TEST_F(OutilsSouris, AnEraserClickOnACurveOfAnotherPageDeletesNothing)
{
    tabPages[2] = std::make_unique<Tpage>();
    tabPages[2]->Numero = 2;
    tabPages[2]->EcritNmes(20);
    Droite(*tabPages[2], 2, 5);
    NbrePages = 2;
    G1().superposePage = true;
    Redessine();
    ASSERT_GE(G1().courbes.Count(), 2);
    ASSERT_EQ(G1().courbes[0]->Page, 1);
    // The current page changes after the drawing, so curve 0, the one clicked, still belongs to
    // page 1 while page 2 is current. Both pages must keep their 20 rows: neither the page of the
    // curve nor the current one may lose its row 5.
    pageCourante = 2;
    tabPages[2]->AffecteVariableP(false);
    fenetre->AffecteCurseur(curEfface);
    Appui(Pixel(5));
    Relache(Pixel(5));
    EXPECT_EQ(tabPages[1]->nmes(), 20);
    EXPECT_EQ(tabPages[2]->nmes(), 20);
    EXPECT_EQ(journal.Compte(MajSupprPoint), 0);
}

TEST_F(OutilsSouris, ARefusedDeletionRemovesTheCrosshairMarkerUnderTheRelease)
{
    const QRect cadre = AutourDesLignes(5, 9);
    const QPoint coin(::Droite(cadre), Bas(cadre));
    double ve = 0;
    double phe = 0;
    // The marker is stored in graph coordinates, so the pixel three to the left of and above the
    // release corner is converted first. That puts it close enough to be found under the mouse.
    G1().MondeRT(coin.x() - 3, coin.y() - 3, mondeY, ve, phe);
    auto marqueur = std::make_unique<Tequivalence>(ve, phe, ve, phe, ve, phe, 0, &G1());
    marqueur->ligneRappel = lrReticule;
    G1().Equivalences[1].Add(std::move(marqueur));
    fenetre->AffecteCurseur(curEfface);
    // The one answer prepared is No: the rows stay, yet the marker goes and the document counts as
    // changed. The flag is cleared just before the drag so that it can only be set by it.
    utilisateur->reponses = {false};
    modifDonnees = false;
    Trace(cadre.topLeft(), coin);
    ASSERT_EQ(utilisateur->questions.size(), 1U);
    EXPECT_TRUE(utilisateur->questions[0].texte.startsWith("Deletion of selected data"));
    EXPECT_EQ(Page().nmes(), 20);
    EXPECT_EQ(G1().Equivalences[1].Count(), 0);
    EXPECT_TRUE(modifDonnees) << "Save keeps the markers";
    modifDonnees = false;
}

TEST_F(OutilsSouris, TheEraserRectangleDeletesThePointsInsideItAndNoRowOutside)
{
    // Row 15 has its time but no x: it is not drawn, and it is not in the rectangle.
    Page().ValeurVar[x->indexG][15] = std::numeric_limits<double>::quiet_NaN();
    Redessine();
    const QRect cadre = AutourDesLignes(5, 9);
    fenetre->AffecteCurseur(curEfface);
    utilisateur->reponses = {true};
    Trace(cadre.topLeft(), QPoint(::Droite(cadre), Bas(cadre)));
    ASSERT_EQ(utilisateur->questions.size(), 1U);
    // Rows 5 to 9 are five of the 20, which leaves 15.
    ASSERT_EQ(Page().nmes(), 15);
    std::vector<double> temps;
    for (int i = 0; i < 15; ++i)
        temps.push_back(Page().ValeurVar[t->indexG][i]);
    EXPECT_EQ(temps, (std::vector<double>{0, 1, 2, 3, 4, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
    // The row without x has moved up by the five deleted before it, from index 15 to 10, and still
    // has its time, 15, in the list above.
    EXPECT_TRUE(std::isnan(Page().ValeurVar[x->indexG][10]));
    EXPECT_EQ(journal.Compte(MajSupprPoint), 1);
}

TEST_F(OutilsSouris, TheEraserTakesAwayTheAnnotationItIsPressedOn)
{
    auto ligne = std::make_unique<Tdessin>(&G1());
    ligne->isTexte = false;
    ligne->x1 = 2;
    ligne->y1 = 4;
    ligne->x2 = 8;
    ligne->y2 = 16;
    // Ownership passes to the graph on the next line, but the object stays where it is, so the
    // reference remains usable until the eraser removes it. That is why the pixel position is
    // copied into p before the click.
    Tdessin& d = *ligne;
    G1().Dessins.Add(std::move(ligne));
    // The annotation needs a drawing before its pixel ends x1i and y1i can be used to aim the
    // click.
    Redessine(gmOptions);
    Action("CurGommesItem")->trigger();
    const QPoint p(d.x1i, d.y1i);
    modifDonnees = false;
    Appui(p);
    Relache(p);
    EXPECT_EQ(G1().Dessins.Count(), 0);
    EXPECT_TRUE(modifDonnees) << "Save keeps the annotations";
    modifDonnees = false;
    EXPECT_EQ(fenetre->Curseur, curSelect);
    EXPECT_EQ(Page().nmes(), 20) << "no point goes with it";
}

TEST_F(OutilsSouris, ABoundsRectangleSetsTheIntervalAndItsActiveRows)
{
    Ouvre();
    Texte(QStringLiteral("x=a*t+b"));
    fenetre->CompileModeles();
    ASSERT_EQ(NbreModeles, 1);
    Redessine();
    QRect cadre = AutourDesLignes(5, 9);
    QPoint fin(::Droite(cadre), Bas(cadre));
    QMenu* menu = fenetre->BornesMenu;
    fenetre->BornesMenuPopup();
    // The four intervals, then "Reset bounds" and the hidden intersections item.
    ASSERT_EQ(menu->actions().size(), 6);
    EXPECT_EQ(menu->actions()[4]->text(), "Reset bounds");
    EXPECT_EQ(menu->actions()[0]->text(), "Boundaries of x=a*t+b");
    EXPECT_EQ(menu->actions()[1]->text(), "Bounds and new fit");
    // With one model, the first item sets the interval of that model, the second starts interval 2
    // as a new fit, and the items for intervals 3 and 4 have no use yet; the third is checked to
    // be hidden.
    EXPECT_FALSE(menu->actions()[2]->isVisible());

    // Interval 2 is a new fit: its model dialog is cancelled, and every row is active.
    Page().setPointActif(3, false);
    menu->actions()[1]->trigger();
    EXPECT_EQ(fenetre->Curseur, curBornes);
    EXPECT_EQ(fenetre->BorneActive, 2);
    // The reply is prepared before the drag, because the dialog opens in the course of it.
    // Rejecting the dialog does not undo the interval: 5 and 9 remain in slot 2.
    Repond([](QDialog& dlg) { dlg.reject(); });
    Trace(cadre.topLeft(), fin);
    EXPECT_EQ(Page().Debut[2], 5);
    EXPECT_EQ(Page().Fin[2], 9);
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(Page().PointActif(i)) << i;

    // Interval 1 of the only model: only the rows strictly inside stay active.
    QTRY_VERIFY(G1().modif.vide());
    // The rectangle is computed again after the wait, since the drawing that followed the first
    // drag may have moved the rows on screen.
    cadre = AutourDesLignes(5, 9);
    fin = QPoint(::Droite(cadre), Bas(cadre));
    menu->actions()[0]->trigger();
    Trace(cadre.topLeft(), fin);
    EXPECT_EQ(fenetre->Curseur, curSelect);
    EXPECT_EQ(Page().Debut[1], 5);
    EXPECT_EQ(Page().Fin[1], 9);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Page().PointActif(i), i >= 5 && i <= 9) << i;
    EXPECT_FALSE(G1().borneVisible);

    // A rectangle around no point changes nothing.
    QTRY_VERIFY(G1().modif.vide());
    menu->actions()[0]->trigger();
    Trace(cadre.topLeft() - QPoint(0, 200), fin - QPoint(0, 200));
    EXPECT_EQ(Page().Debut[1], 5);
    EXPECT_EQ(Page().Fin[1], 9);
    EXPECT_TRUE(Page().PointActif(7));
    EXPECT_FALSE(Page().PointActif(12));
}

TEST_F(OutilsSouris, AFourthCrosshairClickStartsAgainAtCrosshairOne)
{
    Action("CurReticuleItem")->trigger();
    ASSERT_EQ(fenetre->Curseur, curReticule);
    ASSERT_EQ(G1().cCourant, 1);
    const QPoint points[] = {Pixel(4), Pixel(10), Pixel(14)};
    // Crosshair 1 follows the mouse with no gap shown, since there is no earlier position to
    // measure from.
    Survole(points[0]);
    EXPECT_FALSE(Enfant<QLabel>(QStringLiteral("LabelDeltaX"))->isVisible());
    Appui(points[0]);
    EXPECT_EQ(G1().cCourant, 2);
    // The press fixes crosshair 1 and starts crosshair 2 at the same pixel, so the gap begins at
    // zero and grows as the mouse moves away. The presses here have no release: the change of
    // crosshair happens on the press.
    EXPECT_EQ(QPoint(G1().CurseurOsc[2].xi, G1().CurseurOsc[2].yi), points[0]);
    Survole(points[1]);
    EXPECT_TRUE(Enfant<QLabel>(QStringLiteral("LabelDeltaX"))->isVisible());
    EXPECT_TRUE(fenetre->mesureDelta);
    EXPECT_EQ(Hint(), "F10: save the current position; Esc: end\r\nclick: fix the gap");
    Appui(points[1]);
    EXPECT_EQ(G1().cCourant, 3);
    Survole(points[2]);
    Appui(points[2]);
    // The number runs 1, 2, 3 and back to 1. After this third press the gap is hidden again and
    // crosshair 1 is the one that follows the mouse.
    EXPECT_EQ(G1().cCourant, 1);
    Survole(points[2] + QPoint(5, 5));
    EXPECT_FALSE(Enfant<QLabel>(QStringLiteral("LabelDeltaX"))->isVisible());
    EXPECT_FALSE(fenetre->mesureDelta);
    EXPECT_EQ(QPoint(G1().CurseurOsc[1].xi, G1().CurseurOsc[1].yi), points[2] + QPoint(5, 5));
}

TEST_F(OutilsSouris, APressOnACatalogueModelCurveTakesTheGraphicalModelTool)
{
    Ouvre();
    Action("AffineItem")->trigger();
    ASSERT_TRUE(fenetre->IsModeleQuibex);
    // The select tool is put back so that the change to the graphical model tool can come from
    // nothing but the press on the curve.
    fenetre->AffecteCurseur(curSelect);
    Redessine(gmModele);
    const int k = CourbeModele();
    ASSERT_GE(k, 0);
    const TCourbe& modele = *G1().courbes[k];
    // A sample of the model half way between two data points.
    int milieu = -1;
    for (int i = modele.DebutC; i <= modele.finC && milieu < 0; ++i) {
        const double tm = (*modele.valX)[static_cast<std::size_t>(i)];
        // Data points sit at whole values of t, so a sample near a half is as far from them as
        // possible and the press meets the model curve alone. For instance t = 3.45 is 0.05 from
        // the half and is taken, while 3.65 is 0.15 away and is passed over.
        if (std::abs(tm - std::floor(tm) - 0.5) < 0.1 && tm > 3)
            milieu = i;
    }
    ASSERT_GE(milieu, 0);
    Appui(Pixel(milieu, k));
    EXPECT_EQ(fenetre->Curseur, curModeleGr);
}

TEST_F(OutilsSouris, MovingAGraphicalModelHandleShowsNoHintNorCoordinatesThenRefits)
{
    Ouvre();
    Action("AffineItem")->trigger();
    fenetre->AffecteCurseur(curModeleGr);
    Redessine(gmModele);
    TmodeleGr& modele = modelesGraphiques[1];
    // The handle has a pixel position once the model is drawn, so it is read after the redraw.
    const QPoint poignee(modele.Xi[1], modele.Yi[1]);
    Survole(poignee);
    EXPECT_EQ(Boite()->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(Hint(), modele.GetHint(1));

    Appui(poignee);
    EXPECT_EQ(fenetre->IndexModeleGr, 1);
    EXPECT_EQ(fenetre->IndexPointModeleGr, 1);
    const QString hint = Hint();
    // A known text is written into the coordinates panel. If the drag displayed coordinates, it
    // would overwrite this text.
    AffichePanneau(Enfant<QStatusBar>(QStringLiteral("HeaderXY")), 1, QStringLiteral("avant"));
    const double a = Valeur(Param("a"));
    Glisse(poignee + QPoint(0, -60));
    EXPECT_EQ(Hint(), hint);
    EXPECT_EQ(Panneau(1), "avant");
    EXPECT_TRUE(fenetre->mouseMoving);
    Relache(poignee + QPoint(0, -60));
    // Index 0 means that no model is held any more; during the drag it was 1, with the handle
    // number beside it.
    EXPECT_EQ(fenetre->IndexModeleGr, 0);
    EXPECT_NE(Valeur(Param("a")), a) << "the model follows its handle";
}

TEST_F(OutilsSouris, DraggingABoundOfALinearModelFitsItAgain)
{
    Ajuste();
    int k = -1;
    for (int i = 0; i < G1().courbes.Count() && k < 0; ++i)
        if (G1().courbes[i]->CourbeExp && G1().courbes[i]->IndexModele == 1)
            k = i;
    ASSERT_GE(k, 0);
    // Ajuste has already sent its own messages. Clearing the journal makes the count of 1 below
    // that of the drag alone.
    journal.codes.clear();
    Appui(Pixel(0, k));
    ASSERT_EQ(fenetre->BorneSelect.style, bsDebut);
    Glisse(Pixel(5, k));
    Relache(Pixel(5, k));
    EXPECT_EQ(Page().Debut[1], 5);
    EXPECT_EQ(journal.Compte(MajAjustement), 1);
}

TEST_F(OutilsSouris, ALineIsDrawnByDraggingAndRefusedWhenShorterThanThreePixels)
{
    modifDonnees = false;
    // Sixty pixels above the curve, the press does not land on a data point.
    const QPoint p = Pixel(8) + QPoint(0, -60);
    // The short drag comes first: it must leave no drawing, an error message and an untouched
    // document, so the counts after the second pass, one drawing and a set flag, are due to the
    // long drag.
    for (const QPoint fin : {p + QPoint(1, 1), p + QPoint(60, 30)}) {
        SCOPED_TRACE(fin.x() - p.x());
        utilisateur->erreurs.clear();
        Action("CurLigneItem")->trigger();
        ASSERT_EQ(fenetre->Curseur, curLigne);
        Trace(p, fin);
        const bool court = fin == p + QPoint(1, 1);
        EXPECT_EQ(utilisateur->textesErreurs(), court ? QStringList{"Drag to draw the line"} : QStringList{});
        EXPECT_EQ(G1().Dessins.Count(), court ? 0 : 1);
        EXPECT_EQ(fenetre->Curseur, curSelect);
        EXPECT_EQ(modifDonnees, !court);
    }
    QTRY_VERIFY(G1().modif.vide());
    const Tdessin& ligne = *G1().Dessins[0];
    EXPECT_EQ(QPoint(ligne.x1i, ligne.y1i), p);
    EXPECT_EQ(QPoint(ligne.x2i, ligne.y2i), p + QPoint(60, 30));
}

TEST_F(OutilsSouris, ATextIsPlacedWhenItsEditorIsAcceptedAndDroppedWhenCancelled)
{
    const QPoint p = Pixel(8) + QPoint(0, -60);
    // Cancel comes before OK. The single drawing found at the end therefore shows both that the
    // cancelled text was dropped and that the accepted one was kept.
    for (const char* bouton : {"CancelBtn", "OKBtn"}) {
        SCOPED_TRACE(bouton);
        Action("CurTexteItem")->trigger();
        ASSERT_EQ(fenetre->Curseur, curTexte);
        Repond([bouton](QDialog& dlg) { dlg.findChild<QPushButton*>(QString::fromLatin1(bouton))->click(); });
        Trace(p, p + QPoint(30, 10));
        EXPECT_EQ(fenetre->Curseur, curSelect);
    }
    ASSERT_EQ(G1().Dessins.Count(), 1);
    EXPECT_TRUE(G1().Dessins[0]->isTexte);
    // The text is anchored where the mouse was pressed; the release, 30 pixels to the right and 10
    // down, does not move it.
    EXPECT_EQ(QPoint(G1().Dessins[0]->x1i, G1().Dessins[0]->y1i), p);
}

TEST_F(OutilsSouris, ADataCursorGoesToThePointPressedNearAndMakesItCurrent)
{
    // Cursors 4 and 5 are the ones that stay on data points. They are given a curve and an axis
    // here, as the tool needs something to follow; the test accepts either of them as the current
    // one.
    for (int k = 4; k <= 5; ++k) {
        G1().CurseurOsc[k].courbe = 0;
        G1().CurseurOsc[k].monde = mondeY;
    }
    fenetre->AffecteCurseur(curReticuleData);
    Appui(Pixel(7) + QPoint(3, -2));
    ASSERT_GE(G1().cCourant, 4);
    EXPECT_EQ(G1().CurseurOsc[G1().cCourant].ic, 7);
    EXPECT_EQ(fenetre->indexPointCourant, 7);
    EXPECT_EQ(journal.codes.back(), MajPointCourant);
    // The move is sent straight to the handler with the left button held. The cursor goes from row
    // 7 to row 12, exactly on a data point.
    fenetre->PaintBoxMouseMove(Boite(), Qt::LeftButton, {}, Pixel(12).x(), Pixel(12).y());
    EXPECT_EQ(G1().CurseurOsc[G1().cCourant].ic, 12);
}

TEST_F(OutilsSouris, ATangentThatMakesTheDerivativeKeepsTheFit)
{
    Ajuste();
    // The quantities window defines the derivative and tells every window of the new quantity.
    QStringList lignes;
    ajouteLigneExpressions = [&lignes, this](const QString& ligne) {
        lignes << ligne;
        // The derivative is created and announced before the lambda returns, so the message about
        // the new quantity reaches the graph window while the tangent tool is still being set up.
        // The fit has to survive that message.
        IndexDerivee(x, t, true, true);
        EnvoieMessageMaj(MajGrandeur);
        return true;
    };
    fenetre->crochets.choixTangente = [](bool& suppression) {
        suppression = false;
        ligneRappelCourante = lrTangente;
        return true;
    };
    Action("CurTangenteItem")->trigger();
    EXPECT_EQ(lignes.size(), 1);
    EXPECT_EQ(fenetre->Curseur, curEquivalence);
    EXPECT_TRUE(Page().ModeleCalcule) << "the fit survives the new quantity";
    Redessine(gmValeurs);
    // The tool chooses its curve again once the paint is over.
    QCoreApplication::processEvents();
    modifDonnees = false;
    Appui(Pixel(6));
    EXPECT_EQ(G1().Equivalences[1].Count(), 1);
    EXPECT_TRUE(modifDonnees) << "Save keeps the markers";
    modifDonnees = false;
}

TEST_F(OutilsSouris, WithThePanelOpenAPanMovesTheViewAndWithItClosedItDrawsTheBounds)
{
    Ouvre();
    Texte(QStringLiteral("x=a*t+b"));
    fenetre->CompileModeles();
    Redessine();
    const QRect cadre = AutourDesLignes(5, 9);
    const auto geste = [this](TinfoGeste::Tgenre genre, bool debut, bool fin, QPoint p, int distance = 0) {
        TinfoGeste info;
        info.genre = genre;
        info.debut = debut;
        info.fin = fin;
        // The gesture gives its position in screen coordinates, hence the conversion from the
        // paint box. The handler must also report the gesture as handled, which is checked at each
        // step.
        info.Location = Boite()->mapToGlobal(p);
        info.Distance = distance;
        bool traite = false;
        fenetre->PaintBox1Gesture(Boite(), info, traite);
        EXPECT_TRUE(traite);
    };
    const auto pan = [&](QPoint debut, QPoint fin) {
        geste(TinfoGeste::pan, true, false, debut);
        // The end of the pan repeats the position of the last move, so it adds no displacement of
        // its own.
        geste(TinfoGeste::pan, false, false, fin);
        geste(TinfoGeste::pan, false, true, fin);
    };

    const double mini = G1().monde[mondeX].mini;
    const double a = G1().monde[mondeX].a;
    pan(cadre.topLeft(), cadre.topLeft() + QPoint(40, 0));
    EXPECT_EQ(fenetre->panEffect, panDeplace);
    // Here a is the number of pixels per unit of t, so 40 pixels are 40 / a units: with a = 20 the
    // minimum would move by 2. The bounds of the fit must stay where they were.
    EXPECT_DOUBLE_EQ(G1().monde[mondeX].mini, mini + 40 / a);
    EXPECT_EQ(Page().Debut[1], 0);

    fenetre->AffichePanelModele(false);
    Redessine();
    fenetre->BorneActive = 1;
    // The graph is laid out anew without the panel: the rows are found again.
    const QRect lignes = AutourDesLignes(5, 9);
    pan(lignes.topLeft(), QPoint(::Droite(lignes), Bas(lignes)));
    EXPECT_EQ(fenetre->panEffect, panBornes);
    EXPECT_EQ(Page().Debut[1], 5);
    EXPECT_EQ(Page().Fin[1], 9);

    // A pinch zooms about the fingers; its end locks the scale.
    QTRY_VERIFY(G1().modif.vide());
    const double etendue = G1().monde[mondeX].maxi - G1().monde[mondeX].mini;
    geste(TinfoGeste::zoom, true, false, cadre.center(), 100);
    // The distance between the fingers goes from 100 to 160, and the last one is remembered so
    // that the next step can be compared with it.
    geste(TinfoGeste::zoom, false, false, cadre.center(), 160);
    EXPECT_NE(G1().monde[mondeX].maxi - G1().monde[mondeX].mini, etendue);
    EXPECT_EQ(fenetre->FLastDistance, 160);
    geste(TinfoGeste::zoom, false, true, cadre.center(), 160);
    EXPECT_TRUE(G1().useDefaut);
}

} // namespace
