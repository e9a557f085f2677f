/*
 * Drives a splitter bar with simulated mouse events and property writes, and checks the width of
 * the panel it is tied to. The fixture places the panel by hand against the left edge of a parent
 * without layout; the last test puts one on the right inside a layout instead. Folding sets the
 * panel to zero width and unfolding gives its width back, within the minimum, the maximum and the
 * room available. Tests that count resize notifications install OnResize themselves. The alignment
 * of the panel has to be set before the bar is associated with it.
 */
#include "graphwin/gripsplitter.h"

#include <QHBoxLayout>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A panel against the left edge of a parent without layout, and its bar.
class Splitter : public ::testing::Test {
protected:
    void SetUp() override
    {
        parent = std::make_unique<QWidget>();
        parent->resize(1600, 1400);
        // The parent owns both the panel and the bar, which is why plain pointers are kept to
        // them.
        panel = new QWidget(parent.get());
        panel->setGeometry(0, 0, 400, 1400);
        FixeAlignement(panel, alLeft);
        barre = new TGripSplitter(parent.get());
        barre->setSize(26);
        barre->setAssociate(panel);
        parent->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(parent.get()));
    }

    // Drags the bar to column x of the parent.
    void Glisse(int x)
    {
        // Five pixels above the grip, the press starts a drag; on the grip it could count as a
        // click, which folds the panel.
        const QPoint depart = barre->GetGripRect().topLeft() - QPoint(0, 5);
        QTest::mousePress(barre, Qt::LeftButton, {}, depart);
        QTest::mouseMove(barre, barre->mapFromParent(QPoint(x, 5)));
        // The column is converted again for the release, because the bar may have moved under the
        // mouse since the previous event.
        QTest::mouseRelease(barre, Qt::LeftButton, {}, barre->mapFromParent(QPoint(x, 5)));
    }

    std::unique_ptr<QWidget> parent;
    QWidget* panel = nullptr;
    TGripSplitter* barre = nullptr;
};

TEST_F(Splitter, FollowsItsPanelWithAGripOfASixthOfItsHeight)
{
    EXPECT_EQ(barre->Align(), alLeft);
    EXPECT_TRUE(barre->Vertical());
    EXPECT_EQ(barre->geometry(), QRect(400, 0, 26, 1400));
    // Half the grip is a sixth of the height in whole numbers, 1400 / 6 = 233. For the height of
    // 300 below, a sixth would be 50, and the expected half is 78, three times the bar width of
    // 26.
    EXPECT_EQ(barre->GetGripRect().height(), 2 * 233);
    // The grip covers rows 467 to 932, and QRect rounds the middle of an even height down, to 699.
    EXPECT_EQ(barre->GetGripRect().center().y(), 700 - 1);

    panel->resize(400, 300);
    EXPECT_EQ(barre->height(), 300);
    EXPECT_EQ(barre->GetGripRect().height(), 2 * 78);
    EXPECT_EQ(barre->GetGripRect().width(), 26);

    panel->move(50, 0);
    EXPECT_EQ(barre->x(), 450);
}

TEST_F(Splitter, DragCollapsesBelowHalfTheMinimumAndStopsAtTheLimits)
{
    barre->setMinSplitSize(350);
    barre->setMaxSplitSize(800);
    int redimensionnements = 0;
    barre->OnResize = [&](QObject* sender) {
        EXPECT_EQ(sender, barre);
        ++redimensionnements;
    };

    struct Cas {
        int x;
        bool replie;
        int largeur;
    };
    // Half the minimum is 175, so 170 folds the panel and 180 opens it at 350. At 600 the bar is
    // centred on the mouse, 600 - 26 / 2 = 587. At 1200 the maximum of 800 holds. The second drag
    // starts from the folded state left by the first.
    const Cas cas[] = {{170, true, 0}, {180, false, 350}, {600, false, 587}, {1200, false, 800}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.x);
        Glisse(c.x);
        EXPECT_EQ(barre->Snapped(), c.replie);
        EXPECT_EQ(panel->width(), c.largeur);
        EXPECT_EQ(barre->x(), c.largeur);
    }
    EXPECT_EQ(redimensionnements, 4);
}

TEST_F(Splitter, RestoringGivesBackAtLeastTheMinimum)
{
    // The panel is folded at 300 and the minimum raised to 350 meanwhile. The new minimum must not
    // open it, but applies on unfolding: the larger of 300 and 350 is used.
    panel->resize(300, 1400);
    barre->setSnapped(true);
    EXPECT_EQ(panel->width(), 0);
    barre->setMinSplitSize(350);
    EXPECT_EQ(panel->width(), 0);
    barre->setSnapped(false);
    EXPECT_EQ(panel->width(), 350);

    barre->setMinSplitSize(50);
    panel->resize(500, 1400);
    barre->setSnapped(true);
    barre->setSnapped(false);
    EXPECT_EQ(panel->width(), 500);
}

// Little room beside the panel: it narrows to the room, below its minimum but not below the floor,
// and takes back its own width with the room, folded and unfolded meanwhile or not.
TEST_F(Splitter, ThePanelGivesWayToTheRoomAndComesBack)
{
    barre->setMinSplitSize(350);
    struct Cas {
        int place;
        int largeur;
    };
    // A room of 500 leaves the 400 of the panel alone; 150 wins over the minimum of 350; 40 is
    // raised to the floor of 100; -1 stands for no limit and brings 400 back.
    const Cas cas[] = {{500, 400}, {150, 150}, {40, 100}, {-1, 400}, {380, 380}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.place);
        barre->setPlace(c.place, 100);
        EXPECT_EQ(panel->width(), c.largeur);
    }
    barre->setPlace(150, 100);
    barre->setSnapped(true);
    EXPECT_EQ(panel->width(), 0);
    barre->setSnapped(false);
    EXPECT_EQ(panel->width(), 150);
    // The panel came back from folding at 150, the room then given, yet its own width of 400 was
    // not forgotten.
    barre->setPlace(-1, 100);
    EXPECT_EQ(panel->width(), 400);
}

TEST_F(Splitter, PropertyWritersKeepTheirValuesConsistent)
{
    barre->setMinSplitSize(50);
    // The limit written last wins: a maximum of 40 pulls the minimum down from 50 and narrows the
    // panel at once, while further on a minimum of 120 pushes the maximum up from 100.
    barre->setMaxSplitSize(40);
    EXPECT_EQ(barre->MinSplitSize(), 40);
    EXPECT_EQ(barre->MaxSplitSize(), 40);
    EXPECT_EQ(panel->width(), 40);

    barre->setMaxSplitSize(0);
    barre->setMinSplitSize(-5);
    EXPECT_EQ(barre->MinSplitSize(), 0);
    barre->setMaxSplitSize(100);
    barre->setMinSplitSize(120);
    EXPECT_EQ(barre->MaxSplitSize(), 120);

    barre->setSize(0);
    EXPECT_EQ(barre->Size(), 1);
    EXPECT_EQ(barre->width(), 1);

    // The bar is folded before it is detached, so the test also shows that detaching clears the
    // folded state.
    barre->setSnapped(true);
    barre->setAssociate(nullptr);
    EXPECT_EQ(barre->Align(), alNone);
    EXPECT_FALSE(barre->Snapped());
    EXPECT_TRUE(barre->GetGripRect().isEmpty());
    // Detached, the bar no longer follows the panel.
    panel->resize(200, 1400);
    EXPECT_NE(barre->x(), 200);
}

TEST_F(Splitter, AClickOnTheGripTogglesOnceAndAClickBesideItDoesNot)
{
    int redimensionnements = 0;
    barre->OnResize = [&](QObject*) { ++redimensionnements; };
    const QPoint grip = barre->GetGripRect().center();

    QTest::mouseClick(barre, Qt::LeftButton, {}, grip);
    EXPECT_TRUE(barre->Snapped());
    EXPECT_EQ(redimensionnements, 1);
    EXPECT_EQ(panel->width(), 0);
    // Folded, the bar sits at the edge with its grip where it was.
    QTest::mouseClick(barre, Qt::LeftButton, {}, barre->GetGripRect().center());
    EXPECT_FALSE(barre->Snapped());
    EXPECT_EQ(redimensionnements, 2);
    EXPECT_EQ(panel->width(), 400);

    // The grip is centred on the height, so a point five pixels from the top is on the bar but
    // beside the grip.
    QTest::mouseClick(barre, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(barre->Snapped());
    EXPECT_EQ(redimensionnements, 2);
}

TEST_F(Splitter, FreeingThePanelDetachesTheBar)
{
    // Deleting a child takes it out of its parent's list, so the parent will not delete it a
    // second time. The bar has to drop its own pointer.
    delete panel;
    EXPECT_EQ(barre->Associate(), nullptr);
    EXPECT_EQ(barre->Align(), alNone);
}

TEST(SplitterDisposition, APanelInALayoutIsSizedThroughItsFixedWidth)
{
    QWidget fenetre;
    auto* disposition = new QHBoxLayout(&fenetre);
    auto* panel = new QWidget;
    FixeAlignement(panel, alRight);
    auto* barre = new TGripSplitter;
    auto* centre = new QWidget;
    // The centre has all the stretch, so it takes up the width that the panel gives back. Adding
    // the widgets to the layout also makes the window their owner.
    disposition->addWidget(centre, 1);
    disposition->addWidget(barre);
    disposition->addWidget(panel);
    barre->setMinSplitSize(120);
    barre->setAssociate(panel);
    fenetre.resize(800, 400);
    fenetre.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));
    // A layout applies new widths when its posted events are handled, so they are processed before
    // each series of checks.
    QCoreApplication::processEvents();

    EXPECT_EQ(barre->Align(), alRight);
    EXPECT_EQ(panel->width(), 120);
    EXPECT_EQ(barre->width(), 16);
    barre->setSnapped(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(panel->width(), 0);
    barre->setSnapped(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(panel->width(), 120);
}

} // namespace
