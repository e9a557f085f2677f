/*
 * Drives the graph window through its named controls and its public state, from its creation to
 * its closing, then through the main frame that makes it. The FenetreGraphe tests start with a
 * document in memory and a window that has not yet taken it in; Lu() does that, and the graph
 * shows a curve only afterwards. Layout and painting happen partly in the event loop, so checks on
 * sizes, pixels or paint counts first wait or process events. The last test uses the frame's own
 * fixture and registers a reader that builds its document in code.
 */
#include "fenetre_graphe_essai.h"

#include "../shell/cadre_test.h"
#include "graph/graphetav.h"
#include "graphwin/graphvar.h"
#include "graphwin/gripsplitter.h"
#include "platform/couleurs.h"

#include <QFile>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <map>
#include <memory>

namespace {

class FenetreGraphe : public FenetreGrapheEssai {
protected:
    void SetUp() override
    {
        FenetreGrapheEssai::SetUp();
        Grandeur("t", "s");
        Grandeur("x", "m");
        Pages(1, 20);
        // The window comes last, once the quantities and the page exist. It still plots nothing
        // until a test calls Lu().
        CreeFenetre();
    }
};

TEST_F(FenetreGraphe, IsMadeWithTheNamedControlsAndDrawsNothingBeforeADocument)
{
    EXPECT_EQ(fenetre->windowTitle(), "Graph");
    // The search is made on QObject because the list mixes widgets, menus and a timer.
    for (const char* nom :
         {"PanelCentral", "PanelPrinc", "PaintBox1", "PanelBis", "PaintBox2", "PaintBox3", "PanelModele",
          "SplitterModele", "ToolBarGraphe", "ToolBarGrandeurs", "LabelToolBar", "VideoTrackBar", "LabelX", "LabelY",
          "LabelDeltaX", "LabelDeltaY", "hintResultatLabel", "AbscisseCB", "ResidusNormalisesCB", "HeaderXY",
          "PanelAnimation", "CurseurGrid", "memoModele", "memoResultat", "ParamScrollBox", "NgraphesMenu",
          "PopupMenuModele", "AnimationMenu", "TimerAnim"})
        EXPECT_NE(fenetre->findChild<QObject*>(QString::fromLatin1(nom)), nullptr) << nom;
    EXPECT_EQ(fenetre->SplitterModele()->caption(), "Fit");
    EXPECT_EQ(fenetre->SplitterModele()->MinSplitSize(), 350);
    EXPECT_EQ(fenetre->SplitterModele()->MaxSplitSize(), 800);
    // Graphes is used from index 1: the main graph is 1, the second is 2 and the residuals are 3,
    // matching the numbers of the paint boxes.
    EXPECT_EQ(fenetre->GrapheCourant, fenetre->Graphes[1].get());
    EXPECT_EQ(fenetre->GrapheResidu, fenetre->Graphes[3].get());
    EXPECT_EQ(fenetre->Graphes[1]->labelYcurseur, Enfant<QLabel>("LabelY"));
    EXPECT_EQ(fenetre->nbrePasAnim, 100);
    EXPECT_TRUE(fenetre->majFichierEnCours);

    Enfant<QAction>("DeuxGraphesVert")->setChecked(true);
    Enfant<QAction>("ResidusItem")->setChecked(true);
    // The second graph gets its width from layout passes that follow the window's paint, and a
    // busy machine may grab between two of them: wait until every graph shows, blank.
    const auto vides = [this] {
        for (int i = 1; i <= 3; ++i) {
            const QImage image = Boite(i)->grab().toImage();
            // A box counts as blank when its centre has the colour of a pixel near its corner. A
            // null image means that the box has no size yet, so the wait goes on.
            if (image.isNull() || image.pixel(image.width() / 2, image.height() / 2) != image.pixel(1, 1))
                return false;
        }
        return true;
    };
    QTRY_VERIFY(vides());
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(fenetre->Graphes[static_cast<std::size_t>(i)]->courbes.Count(), 0) << i;
}

TEST_F(FenetreGraphe, ADocumentReadIsPlottedOnTheMainGraph)
{
    Lu();
    const TgrapheTav& g = *fenetre->Graphes[1];
    ASSERT_EQ(g.courbes.Count(), 1);
    EXPECT_EQ(g.coordonnee[1].nomY, "x");
    EXPECT_EQ(Enfant<QComboBox>("AbscisseCB")->currentText(), "t");
    // Nothing plotted has uncertainties: their commands are not offered.
    EXPECT_FALSE(Enfant<QAction>("IncertBtn")->isEnabled());
    EXPECT_FALSE(Enfant<QAction>("AffIncert")->isEnabled());
    const QImage image = Boite(1)->grab().toImage();
    int sombres = 0;
    // One pixel in four is sampled, every second row and column, so 50 dark samples stand for
    // roughly 200 dark pixels.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            sombres += qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(sombres, 50);
}

TEST_F(FenetreGraphe, AClickChoosesTheCurrentGraphOnlyWhenTwoAreShown)
{
    Lu();
    // A copy by value: later drawing in the graph's bitmap does not alter it, so the comparison
    // below shows whether the click redrew anything.
    QImage avant = *fenetre->Graphes[1]->bitmapTav;
    // The handler is called directly because the second box is not shown yet; a real mouse click
    // is sent further down.
    fenetre->PaintBoxClick(Boite(2));
    EXPECT_EQ(fenetre->GrapheCourant, fenetre->Graphes[1].get());
    EXPECT_EQ(fenetre->indexGrCourant, 1);
    EXPECT_EQ(*fenetre->Graphes[1]->bitmapTav, avant);

    Enfant<QAction>("DeuxGraphesVert")->setChecked(true);
    // On a busy machine the layout and the first paint of the second graph can take a while.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Being visible is not enough: the box may still lack a width, or the graph its
            // bitmap, until layout and painting have run.
            return Boite(2)->isVisible() && Boite(2)->width() > 0 && fenetre->Graphes[2]->bitmapTav &&
                   !fenetre->Graphes[2]->bitmapTav->isNull();
        },
        5000));
    QTest::mouseClick(Boite(2), Qt::LeftButton, {}, Boite(2)->rect().center());
    EXPECT_EQ(fenetre->GrapheCourant, fenetre->Graphes[2].get());
    EXPECT_EQ(fenetre->indexGrCourant, 2);
    // The current graph is recognised by the middle pixel of its top row, which takes the active
    // caption colour. It is polled because the redraw may follow the click with a delay.
    const auto titreActif = [&] {
        const QImage& titre = *fenetre->Graphes[2]->bitmapTav;
        return !titre.isNull() &&
               QColor(titre.pixel(titre.width() / 2, 0)) == plateforme::VersQColor(clActiveCaption);
    };
    EXPECT_TRUE(QTest::qWaitFor(titreActif, 5000));
}

TEST_F(FenetreGraphe, TheSecondGraphTakesAThirdBesideTheResidualsElseAHalf)
{
    Lu();
    fenetre->AffichePanelModele(true);
    ASSERT_TRUE(fenetre->PanelModeleOuvert());
    Enfant<QAction>("DeuxGraphesVert")->setChecked(true);
    for (const bool residus : {false, true}) {
        SCOPED_TRACE(residus);
        Enfant<QAction>("ResidusItem")->setChecked(residus);
        Attend();
        fenetre->FormResize();
        const int centrale = Enfant<QWidget>("PanelCentral")->width();
        // Integer division, as in the window: a central panel 901 wide gives 450 without residuals
        // and 300 with them.
        EXPECT_EQ(Enfant<QWidget>("PanelBis")->maximumWidth(), residus ? centrale / 3 : centrale / 2);
        EXPECT_EQ(Enfant<QWidget>("PaintBox3")->isVisible(), residus);
        if (residus) {
            EXPECT_EQ(Enfant<QWidget>("PaintBox3")->height(), Enfant<QWidget>("PanelPrinc")->height() / 3);
        }
    }
}

TEST_F(FenetreGraphe, AResizeRepaintsEveryGraphDuringAnAnimationButNotDuringARead)
{
    Lu();
    fenetre->AffichePanelModele(true);
    Enfant<QAction>("DeuxGraphesVert")->setChecked(true);
    Enfant<QAction>("ResidusItem")->setChecked(true);
    Attend();
    CompteurPeintures compteur;
    for (int i = 1; i <= 3; ++i)
        Boite(i)->installEventFilter(&compteur);

    struct Cas {
        QAction* animation;
        bool lecture;
        bool repeint;
    };
    // The second case is the control: with no animation, a resize that changes no size repaints
    // nothing. The third has an animation chosen, but the read in progress takes precedence.
    const Cas cas[] = {{Enfant<QAction>("AnimationTemps"), false, true},
                       {Enfant<QAction>("AnimationNone"), false, false},
                       {Enfant<QAction>("AnimationParam"), true, false}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.animation->objectName().toStdString() + (c.lecture ? " reading" : ""));
        c.animation->setChecked(true);
        fenetre->majFichierEnCours = c.lecture;
        Attend();
        // Changing the animation may itself cause paints. They are given time to finish and then
        // dropped, so that what is counted comes from FormResize().
        compteur.peintures.clear();
        fenetre->FormResize();
        Attend();
        // Whether a paint came is compared, not how many, since Qt may merge several update
        // requests into one.
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(compteur.peintures[Boite(i)] > 0, c.repeint) << i;
    }
}

TEST_F(FenetreGraphe, ClosingOnlyPutsTheWindowAside)
{
    QMdiArea zone;
    QMdiSubWindow* cadre = zone.addSubWindow(fenetre.get());
    zone.show();
    cadre->show();
    cadre->close();
    EXPECT_TRUE(cadre->isMinimized());
    EXPECT_TRUE(zone.subWindowList().contains(cadre));
    // addSubWindow() made the window a descendant of the local area, while the fixture's pointer
    // still owns it. Without this release the area would delete it on leaving the test and the
    // fixture would delete it again.
    zone.removeSubWindow(fenetre.get());
    fenetre->setParent(nullptr);
}

using FenetreGrapheCadre = Cadre;

TEST_F(FenetreGrapheCadre, TheFirstDocumentOpenedMakesTheGraphWindowOnce)
{
    // The file has to exist but stays empty: the reader registered below ignores its path and
    // fills in the document itself.
    const QString nom = dossier.filePath(QStringLiteral("mesures.tw3"));
    QFile fichier(nom);
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.close();
    Cree();
    cadre->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(cadre.get()));
    EnregistreLecteur(TformatFichier::tw3, TusageLecteur::ouverture, [](const QString&, bool) {
        for (const char* n : {"t", "x"}) {
            auto q = std::make_unique<Tgrandeur>();
            q->init(QString::fromLatin1(n), QStringLiteral("s"), QString(), Variable);
            AjouteGrandeur(q);
        }
        MajListesGrandeurs();
        tabPages[1] = std::make_unique<Tpage>();
        tabPages[1]->EcritNmes(5);
        // Five points of a parabola: the second variable takes 0, 1, 4, 9 and 16.
        for (int i = 0; i < 5; ++i) {
            tabPages[1]->ValeurVar[0][i] = i;
            tabPages[1]->ValeurVar[1][i] = i * i;
        }
        NbrePages = 1;
        pageCourante = 1;
        return true;
    });
    // Showing the frame is not enough to make the graph window; it appears with the first
    // document.
    EXPECT_EQ(FgrapheVariab, nullptr);

    ASSERT_TRUE(cadre->LitFichier(nom, false, false));
    ASSERT_NE(FgrapheVariab, nullptr);
    TFgrapheVariab* premiere = FgrapheVariab;
    EXPECT_EQ(cadre->ZoneClient()->subWindowList().size(), 1);
    EXPECT_FALSE(premiere->majFichierEnCours);
    // Work queued by the read gets a few turns of the event loop before the curves are counted.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(premiere->Graphes[1]->courbes.Count(), 1);
    EXPECT_TRUE(cadre->findChild<QAction*>(QStringLiteral("GrapheBtn"))->isEnabled());

    ASSERT_TRUE(cadre->LitFichier(nom, false, false));
    // Reading again must reuse the same window: same pointer, and still one sub-window in the
    // frame.
    EXPECT_EQ(FgrapheVariab, premiere);
    EXPECT_EQ(cadre->ZoneClient()->subWindowList().size(), 1);
}

} // namespace
