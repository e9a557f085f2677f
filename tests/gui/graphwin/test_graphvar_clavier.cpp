// The keys of the graph window in the running frame, where the frame's shortcuts meet them: the
// pointer moved by the keys, Delete, Space, the tool keys, the animation keys.
#include "graphe_cadre_essai.h"

#include "graph/dessin.h"
#include "graph/equivalence.h"
#include "graph/graphetav_curseurs.h"
#include "graphwin/reticuledata.h"
#include "graphwin/savepositiondlg.h"
#include "util/tavutil_animation.h"

#include <QSlider>

namespace {

class ClavierGraphe : public GrapheCadre {
protected:
    void SetUp() override
    {
        GrapheCadre::SetUp();
        Redessine();
        FgrapheVariab->setFocus();
        QTRY_VERIFY(FgrapheVariab->hasFocus());
    }
    void Redessine()
    {
        G(1).modif.fixe(gmOptions, true);
        FgrapheVariab->RepaintGraphe(1);
        QTRY_VERIFY(G(1).modif.vide());
    }
    void Touche(int cle, Qt::KeyboardModifiers avec = {})
    {
        // A dialog that went leaves the focus nowhere: the user clicks the window again.
        if (QApplication::focusWidget() == nullptr) {
            cadre->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(cadre.get()));
            FgrapheVariab->setFocus();
        }
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(cle), avec);
    }
    // The pointer brought onto p as the user moves it there. It comes from beside p: a pointer
    // left on p by a test before would not move at all, and the tools follow moves only.
    void Pointe(QPoint p)
    {
        QTest::mouseMove(Boite(1), p + QPoint(1, 1));
        QTest::mouseMove(Boite(1), p);
    }
    // Pixel of row i of the first curve.
    QPoint Pixel(int i) const
    {
        QPoint p;
        EXPECT_TRUE(PixelLigne(G(1), *G(1).courbes[0], i, p.rx(), p.ry()));
        return p;
    }
    TlisteEquivalence& Marqueurs() const { return G(1).Equivalences[1]; }
};

TEST_F(ClavierGraphe, DeleteTakesTheAnnotationUnderThePointerThenTheDataPoint)
{
    Tdessin* ligne = LigneGraphe(5, 16, 12, 10);
    Redessine();
    const QPoint point = Pixel(5);
    ASSERT_LE((QPoint(ligne->x1i, ligne->y1i) - point).manhattanLength(), 3);
    Pointe(point);
    G(1).SetDessinCourant(point.x(), point.y());
    ASSERT_EQ(G(1).DessinCourant, ligne);
    Touche(Qt::Key_Delete);
    EXPECT_EQ(G(1).Dessins.Count(), 0);
    EXPECT_EQ(tabPages[1]->nmes(), 20);

    // Again, over the data point made current by a press: its row goes.
    QTest::mousePress(Boite(1), Qt::LeftButton, {}, point);
    ASSERT_EQ(FgrapheVariab->indexPointCourant, 5);
    const double suivant = tabPages[1]->ValeurVar[0][6];
    Touche(Qt::Key_Delete);
    QTest::mouseRelease(Boite(1), Qt::LeftButton, {}, point);
    EXPECT_EQ(tabPages[1]->nmes(), 19);
    EXPECT_EQ(tabPages[1]->ValeurVar[0][5], suivant);
}

TEST_F(ClavierGraphe, PageDownMovesThePointerAndTheArrowsStepItWithTheMouseHandlers)
{
    const QPoint p = Boite(1)->rect().center();
    // The pointer comes from beside p: one left on p by the test before would not move at all.
    Pointe(p - QPoint(5, 5));
    Pointe(p);
    Touche(Qt::Key_PageDown);
    EXPECT_EQ(FgrapheVariab->PointeurGraphe(), p + QPoint(16, 0));
    Touche(Qt::Key_Left, Qt::ShiftModifier);
    Touche(Qt::Key_Up);
    EXPECT_EQ(FgrapheVariab->PointeurGraphe(), p + QPoint(12, -1));

    // With the free crosshair, the crosshair follows the keys as it follows the mouse.
    Item("CurReticuleItem")->trigger();
    ASSERT_EQ(FgrapheVariab->Curseur, curReticule);
    Touche(Qt::Key_Right);
    EXPECT_EQ(G(1).CurseurOsc[1].xi, p.x() + 13);
    EXPECT_EQ(G(1).CurseurOsc[1].yi, p.y() - 1);
    // Esc ends the tool.
    Touche(Qt::Key_Escape);
    EXPECT_EQ(FgrapheVariab->Curseur, curSelect);
}

TEST_F(ClavierGraphe, KeysDoNothingWithThePointerOutsideTheGraphButTheShortcuts)
{
    const QPoint dehors = Boite(1)->mapToGlobal(QPoint(-30, -30));
    FgrapheVariab->positionPointeur = dehors;
    Touche(Qt::Key_PageDown);
    Touche(Qt::Key_Right);
    EXPECT_EQ(FgrapheVariab->positionPointeur, dehors);
    // F9 still opens the modelling panel, and closes it again.
    Touche(Qt::Key_F9);
    EXPECT_TRUE(FgrapheVariab->PanelModeleOuvert());
    FgrapheVariab->setFocus();
    Touche(Qt::Key_F9);
    EXPECT_FALSE(FgrapheVariab->PanelModeleOuvert());
}

TEST_F(ClavierGraphe, WithTheParameterAnimationTheKeysMoveTheSlider)
{
    QSlider curseur;
    curseur.setRange(0, 100);
    curseur.setValue(50);
    FgrapheVariab->ParamAnimCourant = 0;
    tabParamAnimation[0].sliderA = &curseur;
    Item("AnimationParam")->setChecked(true);
    Pointe(Boite(1)->rect().center());
    const QPoint pointeur = FgrapheVariab->positionPointeur;
    struct Cas {
        int cle;
        Qt::KeyboardModifiers avec;
        int valeur;
    };
    for (const Cas& c : {Cas{Qt::Key_Right, {}, 51}, Cas{Qt::Key_Up, Qt::ShiftModifier, 59},
                         Cas{Qt::Key_PageDown, {}, 51}, Cas{Qt::Key_Left, {}, 50}, Cas{Qt::Key_End, {}, 100},
                         Cas{Qt::Key_Home, {}, 0}, Cas{Qt::Key_PageUp, {}, 8}}) {
        Touche(c.cle, c.avec);
        EXPECT_EQ(curseur.value(), c.valeur) << c.cle;
    }
    EXPECT_EQ(FgrapheVariab->positionPointeur, pointeur);
    // The other keys act as without the animation: Esc ends the crosshair tool, Backspace takes
    // the mark under the pointer away.
    Item("CurReticuleItem")->trigger();
    Pointe(Boite(1)->rect().center());
    Touche(Qt::Key_Space);
    ASSERT_EQ(Marqueurs().Count(), 1);
    Touche(Qt::Key_Escape);
    EXPECT_EQ(FgrapheVariab->Curseur, curSelect);
    Touche(Qt::Key_Backspace);
    EXPECT_EQ(Marqueurs().Count(), 0);
    EXPECT_EQ(curseur.value(), 8);
    tabParamAnimation[0].sliderA = nullptr;
    Item("AnimationNone")->setChecked(true);
}

TEST_F(ClavierGraphe, WithTheDataCursorEndGoesToTheLastRowAndEnterChangesNothing)
{
    QuandModal<TReticuleDataDlg>([](TReticuleDataDlg* dialogue) { dialogue->accept(); });
    Item("curDataItem")->trigger();
    ASSERT_EQ(FgrapheVariab->Curseur, curReticuleData);
    Redessine();
    const int c = 4;
    // A click puts the cursor on a point; the keys then take it along the rows.
    QTest::mouseClick(Boite(1), Qt::LeftButton, {}, Pixel(5));
    Pointe(QPoint(G(1).CurseurOsc[c].xi, G(1).CurseurOsc[c].yi));
    ASSERT_EQ(G(1).CurseurOsc[c].ic, 5);
    Touche(Qt::Key_End);
    EXPECT_EQ(G(1).cCourant, c);
    EXPECT_EQ(G(1).CurseurOsc[c].ic, 19);
    EXPECT_EQ(FgrapheVariab->indexPointCourant, 19);
    Touche(Qt::Key_Return);
    EXPECT_EQ(G(1).CurseurOsc[c].ic, 19);
    Touche(Qt::Key_PageUp);
    EXPECT_EQ(G(1).CurseurOsc[c].ic, 9);
    Touche(Qt::Key_Home);
    Touche(Qt::Key_Down);
    EXPECT_EQ(G(1).CurseurOsc[c].ic, 0);
}

TEST_F(ClavierGraphe, DataCursorsTakenByTheKeysToTheEndsStayThereAndTheGraphReadsTheirGaps)
{
    QuandModal<TReticuleDataDlg>([](TReticuleDataDlg* dialogue) {
        for (const char* nom : {"DeuxCurseursCB", "DeltaXCB", "deltaYCB"})
            dialogue->findChild<QCheckBox*>(QString::fromLatin1(nom))->setChecked(true);
        dialogue->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
    });
    Item("curDataItem")->trigger();
    ASSERT_EQ(FgrapheVariab->Curseur, curReticuleData);
    Redessine();
    const TcurseurOsc& c4 = G(1).CurseurOsc[4];
    const TcurseurOsc& c5 = G(1).CurseurOsc[5];
    // Rows 0..19: the cursors start at a third and two thirds, rows 6 and 12.
    ASSERT_EQ(c4.ic, 6);
    ASSERT_EQ(c5.ic, 12);
    // t = i and x = 3·i + 1 ± 0.1 (+ on even rows): the gaps written on the graph, by hand.
    struct Cas {
        int curseur;
        int cle;
        int ligne4;
        int ligne5;
        double ecartT;
        double ecartX;
    };
    const Cas cas[] = {{5, Qt::Key_End, 6, 19, 13, 57.9 - 19.1}, {4, Qt::Key_Home, 0, 19, 19, 57.9 - 1.1}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.cle);
        const TcurseurOsc& choisi = G(1).CurseurOsc[c.curseur];
        Pointe(QPoint(choisi.xi, choisi.yi));
        Touche(c.cle);
        QTRY_VERIFY(G(1).modif.vide());
        // The paint that follows leaves them on the first or the last row and writes their gaps.
        EXPECT_EQ(c4.ic, c.ligne4);
        EXPECT_EQ(c5.ic, c.ligne5);
        EXPECT_NEAR(G(1).valeurCurseur[coDeltaX], c.ecartT, 1e-9);
        EXPECT_NEAR(G(1).valeurCurseur[coDeltaY], c.ecartX, 1e-9);
    }
}

TEST_F(ClavierGraphe, SpaceWithThreeCrosshairsLeavesTheGapsThenTakesThemAway)
{
    Item("CurReticuleItem")->trigger();
    const QPoint a = Pixel(4);
    const QPoint b = Pixel(12);
    // The pointer taken to a and b with a click at each: the crosshair that followed it stays there,
    // crosshairs 1 and 2 are fixed and crosshair 3 follows the pointer.
    for (QPoint p : {a, b}) {
        Pointe(p);
        QTest::mouseClick(Boite(1), Qt::LeftButton, {}, p);
    }
    ASSERT_EQ(G(1).cCourant, 3);
    const QPoint centre = Boite(1)->rect().center();
    Pointe(centre);
    const TcurseurOsc un = G(1).CurseurOsc[1];
    const TcurseurOsc deux = G(1).CurseurOsc[2];
    ASSERT_EQ(QPoint(un.xi, un.yi), a);
    ASSERT_EQ(QPoint(deux.xi, deux.yi), b);
    EXPECT_EQ(QPoint(G(1).CurseurOsc[3].xi, G(1).CurseurOsc[3].yi), centre);
    Touche(Qt::Key_Space);
    ASSERT_EQ(Marqueurs().Count(), 3);
    const TligneRappel genres[] = {lrX, lrY, lrPente};
    for (int i = 0; i < 3; ++i) {
        const Tequivalence& e = *Marqueurs()[i];
        EXPECT_EQ(e.ligneRappel, genres[i]);
        EXPECT_EQ(e.x1, un.x);
        EXPECT_EQ(e.y1, un.y);
        EXPECT_EQ(e.x2, deux.x);
        EXPECT_EQ(e.y2, deux.y);
    }
    // Within reach of one of their points, Space takes all three away.
    Pointe(QPoint(un.xi + 3, un.yi - 2));
    Touche(Qt::Key_Space);
    EXPECT_EQ(Marqueurs().Count(), 0);
}

TEST_F(ClavierGraphe, SpaceLeavesACrosshairMarkThatDeleteTakesAway)
{
    Item("CurReticuleItem")->trigger();
    const QPoint p = Pixel(8);
    Pointe(p);
    Touche(Qt::Key_Space);
    ASSERT_EQ(Marqueurs().Count(), 1);
    EXPECT_EQ(Marqueurs()[0]->ligneRappel, lrReticule);
    Pointe(p + QPoint(5, 5));
    Touche(Qt::Key_Delete);
    EXPECT_EQ(Marqueurs().Count(), 0);
    EXPECT_EQ(tabPages[1]->nmes(), 20);
}

TEST_F(ClavierGraphe, AfterEscTheLineToolGivesWayAtTheNextPress)
{
    Item("CurLigneItem")->trigger();
    ASSERT_EQ(FgrapheVariab->Curseur, curLigne);
    const QPoint p = Boite(1)->rect().center();
    Pointe(p);
    Touche(Qt::Key_Escape);
    EXPECT_EQ(FgrapheVariab->Curseur, curLigne);
    QTest::mouseClick(Boite(1), Qt::LeftButton, {}, p);
    EXPECT_EQ(FgrapheVariab->Curseur, curSelect);
    EXPECT_EQ(G(1).Dessins.Count(), 0);
}

TEST_F(ClavierGraphe, F10SavesThePositionOfACursorToolOnly)
{
    int ouvertures = 0;
    const auto ferme = [&ouvertures] {
        QuandModal<TSavePositionDlg>([&ouvertures](TSavePositionDlg* dialogue) {
            ++ouvertures;
            dialogue->reject();
        });
    };
    Pointe(Boite(1)->rect().center());
    Touche(Qt::Key_F10);
    EXPECT_EQ(ouvertures, 0);

    // The tangent tool without a current marker: the first ordinate axis, the read values kept.
    FgrapheVariab->Curseur = curEquivalence;
    G(1).EquivalenceCourante = nullptr;
    G(1).valeurCurseur[coX] = 1.5;
    FgrapheVariab->setFocus();
    ferme();
    Touche(Qt::Key_F10);
    QTRY_COMPARE(ouvertures, 1);
    EXPECT_EQ(FgrapheVariab->varYPos, G(1).monde[mondeY].Axe);
    EXPECT_EQ(FgrapheVariab->varXPos, G(1).monde[mondeX].Axe);
    EXPECT_EQ(G(1).valeurCurseur[coX], 1.5);
}

// Save keeps the markers, the annotations and the rows of the page: each key that changes one of
// them is a change Exit asks about, in a document read and not saved since.
TEST_F(ClavierGraphe, WhatTheKeysLeaveOrTakeAwayIsAChangeToSave)
{
    ASSERT_FALSE(cadre->ChangementsNonSauves());
    struct Cas {
        const char* nom;
        std::function<void()> touches;
        int marqueurs;
        int dessins;
    };
    const QPoint a = Pixel(4);
    const QPoint b = Pixel(12);
    const Cas cas[] = {
        {"space leaves a crosshair mark",
         [&] {
             Item("CurReticuleItem")->trigger();
             Pointe(a);
             Touche(Qt::Key_Space);
         },
         1, 0},
        {"space leaves a second one", [&] {
             Pointe(b);
             Touche(Qt::Key_Space);
         },
         2, 0},
        {"space takes the mark within reach away", [&] { Touche(Qt::Key_Space); }, 1, 0},
        {"delete takes a crosshair mark away",
         [&] {
             Touche(Qt::Key_Space);
             modifDonnees = false;
             Pointe(b + QPoint(3, 3));
             Touche(Qt::Key_Delete);
         },
         1, 0},
        {"delete takes the annotation under the pointer away",
         [&] {
             Touche(Qt::Key_Escape);
             ASSERT_EQ(FgrapheVariab->Curseur, curSelect);
             Tdessin* ligne = LigneGraphe(5, 16, 12, 10);
             Redessine();
             modifDonnees = false;
             const QPoint p(ligne->x1i, ligne->y1i);
             Pointe(p);
             G(1).SetDessinCourant(p.x(), p.y());
             ASSERT_EQ(G(1).DessinCourant, ligne);
             Touche(Qt::Key_Delete);
         },
         1, 0},
        {"backspace takes the marks within reach away",
         [&] {
             Item("CurReticuleItem")->trigger();
             Pointe(b);
             Touche(Qt::Key_Space);
             Touche(Qt::Key_Escape);
             modifDonnees = false;
             Pointe(b + QPoint(2, -2));
             Touche(Qt::Key_Backspace);
         },
         1, 0},
        {"an arrow takes the current tangent to the next row",
         [&] {
             Touche(Qt::Key_Escape);
             auto tangente = std::make_unique<Tequivalence>(5, 16, 5, 16, 5, 16, 3, &G(1));
             tangente->ligneRappel = lrTangente;
             G(1).EquivalenceCourante = tangente.get();
             Marqueurs().Add(std::move(tangente));
             G(1).indexCourbeEquivalence = 0;
             FgrapheVariab->Curseur = curEquivalence;
             modifDonnees = false;
             Touche(Qt::Key_Right);
             EXPECT_EQ(G(1).EquivalenceCourante->ve, tabPages[1]->ValeurVar[0][6]);
         },
         2, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // The change before is counted: the flag goes back to that of a document just read.
        modifDonnees = false;
        c.touches();
        EXPECT_EQ(Marqueurs().Count(), c.marqueurs);
        EXPECT_EQ(G(1).Dessins.Count(), c.dessins);
        EXPECT_TRUE(cadre->ChangementsNonSauves());
    }
}

} // namespace
