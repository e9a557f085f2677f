/*
 * Chooses tools in the graph window, through menu actions or AffecteCurseur, and checks which tool
 * ends up in Curseur, what the user is told and what the window shows for it. The fixture waits
 * for a real plot before a test acts on it, and the crochets hooks stand in for the dialogs, so no
 * test has to answer one. Tools and menu share globals such as ligneRappelCourante and
 * avecTableauValeurs, which TearDown puts back for the next test. The closing group opens no
 * window and calls PlaceTangentes on bare vectors.
 */
#include "fenetre_graphe_essai.h"

#include "../../core/support/utilisateur_factice.h"
#include "graph/equivalence.h"
#include "graph/graphetav.h"
#include "graphwin/graphvar_courbes.h"
#include "model/compile_page.h"
#include "platform/curseurs.h"
#include "reglages/options_reglages.h"
#include "util/tavutil_messages.h"

#include <QImage>
#include <QLabel>
#include <QStatusBar>
#include <QTableWidget>

namespace {

// What the frame hands on to the quantities window.
class FenetreGrandeursFactice : public TrecepteurMaj {
public:
    // Code and CodeMaj of each message, in order of arrival, so a test can check both that nothing
    // came and what came.
    std::vector<std::pair<int, std::intptr_t>> recus;
    void WMTavMaj(TWMTavMessage& message) override { recus.emplace_back(message.code(), message.CodeMaj()); }
};

class OutilsGraphe : public FenetreGrapheEssai {
protected:
    void TearDown() override
    {
        // The receiver a test registers is a local of its body, already destroyed when this runs:
        // the pointer must not outlive it.
        FixeFenetreGrandeurs(nullptr);
        ligneRappelCourante = lrEquivalence;
        avecTableauValeurs = true;
        FenetreGrapheEssai::TearDown();
    }
    // x against t on one page of 20 rows, plotted.
    void Document(TgenreCalcul genreAbscisse = g_experimentale)
    {
        Grandeur("t", "s", Variable, genreAbscisse);
        Grandeur("x", "m");
        Pages(1, 20);
        CreeFenetre();
        Lu();
        // The plot is made while events run, so it is polled for. At least one curve is required
        // because tests go on to read courbes[0].
        QTRY_VERIFY(G1().grapheOK && G1().courbes.Count() > 0);
    }
    TgrapheTav& G1() const { return *fenetre->Graphes[1]; }
    void Choisit(const char* item) { Enfant<QAction>(item)->trigger(); }
};

TEST_F(OutilsGraphe, TheOriginToolIsRefusedWithBothErrorsOrAnnouncedOnce)
{
    // One starting situation and its outcome: erreurs lists the error texts in the order expected,
    // and accepte tells whether the tool becomes the current one.
    struct Cas {
        TgenreCalcul abscisse;
        bool superpose;
        QStringList erreurs;
        bool accepte;
    };
    // Both obstacles at once must give both errors, the quantity before the page. With an
    // experimental abscissa the superposed pages alone still refuse the tool.
    const Cas cas[] = {
        {g_fonction,
         true,
         {"Modification applies only to experimental quantities", "Requires only one active page"},
         false},
        {g_experimentale, true, {"Requires only one active page"}, false},
        {g_experimentale, false, {}, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.erreurs.join(" / ").toStdString());
        // The framework runs SetUp once for the whole test, so each case closes the window it
        // inherits and builds a new one. The last case's window is left to the framework's own
        // TearDown.
        TearDown();
        SetUp();
        Document(c.abscisse);
        G1().superposePage = c.superpose;
        TutilisateurFactice utilisateur;
        Choisit("CurOrigineItem");
        EXPECT_EQ(utilisateur.textesErreurs(), c.erreurs);
        for (const auto& boite : utilisateur.erreurs)
            EXPECT_EQ(boite.aide, 0);
        // A refusal does not leave the window without a tool: it ends on curSelect.
        EXPECT_EQ(fenetre->Curseur, c.accepte ? curOrigine : curSelect);
        EXPECT_EQ(utilisateur.messages,
                  c.accepte ? QStringList{"Place the cursor on the new origin"} : QStringList{});
        // Chosen again while active, it says nothing more.
        Choisit("CurOrigineItem");
        // The count covers both choices. An accepted tool stays at 1 message, and a refused one at
        // 0, its texts having gone to the errors.
        EXPECT_EQ(utilisateur.messages.size(), c.accepte ? 1 : 0);
    }
}

TEST_F(OutilsGraphe, TheGraphicalModelToolIsSilentlyRefusedBeyondTwoModels)
{
    Document();
    TutilisateurFactice utilisateur;
    // The two sides of the limit: 2 models still allow the tool, 3 do not.
    for (int modeles : {2, 3}) {
        SCOPED_TRACE(modeles);
        NbreModeles = modeles;
        // Starts each pass from curSelect; otherwise the pass with 3 models would begin with
        // curModeleGr left active by the pass with 2.
        fenetre->AffecteCurseur(curSelect);
        fenetre->AffecteCurseur(curModeleGr);
        EXPECT_EQ(fenetre->Curseur, modeles > 2 ? curSelect : curModeleGr);
    }
    EXPECT_TRUE(utilisateur.erreurs.empty());
    EXPECT_TRUE(utilisateur.messages.empty());
}

TEST_F(OutilsGraphe, TheTangentToolNeedsItsDialogAndLinearAxes)
{
    // The document is spelt out here because x' must stand beside x, and Document() makes only t
    // and x.
    Grandeur("t", "s");
    Grandeur("x", "m");
    Grandeur("x'", "m/s");
    Pages(1, 20);
    CreeFenetre();
    Lu();
    QTRY_VERIFY(G1().grapheOK);
    ligneRappelCourante = lrTangente;

    // Cancelled: back to the standard tool, nothing said.
    fenetre->crochets.choixTangente = [](bool&) { return false; };
    {
        TutilisateurFactice utilisateur;
        Choisit("CurTangenteItem");
        EXPECT_EQ(fenetre->Curseur, curSelect);
        EXPECT_TRUE(utilisateur.erreurs.empty());
    }
    // The return value says whether the dialog was accepted; its choice comes back through the
    // reference.
    fenetre->crochets.choixTangente = [](bool& suppression) {
        suppression = false;
        return true;
    };
    {
        TutilisateurFactice utilisateur;
        Choisit("CurTangenteItem");
        EXPECT_EQ(fenetre->Curseur, curEquivalence);
        EXPECT_TRUE(utilisateur.erreurs.empty());
    }
    // One logarithmic axis is enough. The hook still accepts, so the refusal comes from the axes,
    // and it also drops the curEquivalence left by the step before.
    G1().monde[mondeX].Graduation = gLog;
    {
        TutilisateurFactice utilisateur;
        Choisit("CurTangenteItem");
        EXPECT_EQ(utilisateur.textesErreurs(), QStringList{"Not possible: the graduations are not linear"});
        EXPECT_EQ(fenetre->Curseur, curSelect);
    }
}

// A simple tangent clicked on x = 3·t² at t = 12, the pointer left where it clicked: the placed
// line shows on the plot in the tangent's colour (black), never inverted white by the moving
// line that lies over it, after the click as after Auto.
TEST_F(OutilsGraphe, APlacedSimpleTangentShowsOnThePlot)
{
    Grandeur("t", "s");
    Grandeur("x", "m");
    Grandeur("x'", "m/s");
    Pages(1, 21);
    for (int i = 0; i <= 20; ++i) {
        // Rows 0 to 20 hold x = 3t² and x' = 6t exactly, so row 12 gives x = 432 and a slope of
        // 72, the numbers used below.
        tabPages[1]->ValeurVar[1][static_cast<std::size_t>(i)] = 3.0 * i * i;
        tabPages[1]->ValeurVar[2][static_cast<std::size_t>(i)] = 6.0 * i;
    }
    tabPages[1]->AffecteVariableP(false);
    couleurTangente = clBlack;
    styleTangente = psDot;
    CreeFenetre();
    Lu();
    QTRY_VERIFY(G1().grapheOK);
    ligneRappelCourante = lrTangente;
    fenetre->crochets.choixTangente = [](bool& suppression) {
        suppression = false;
        return true;
    };
    Choisit("CurTangenteItem");
    ASSERT_EQ(fenetre->Curseur, curEquivalence);
    QWidget* boite = Boite(1);
    int px = 0;
    int py = 0;
    // Turns the data point (12, 432) into pixels of the graph, so that the click lands on the
    // curve whatever the window's size.
    G1().WindowRT(12, 432, mondeY, px, py);
    // The move comes before the click and nothing moves the pointer away after it, which leaves
    // the moving line lying over the placed one, the situation under test.
    QTest::mouseMove(boite, QPoint(px, py));
    QTest::mouseClick(boite, Qt::LeftButton, {}, QPoint(px, py));
    QCoreApplication::processEvents();
    // Stops the test here if no tangent was placed, since the next line reads element 0.
    ASSERT_EQ(G1().Equivalences[1].Count(), 1);
    EXPECT_DOUBLE_EQ(G1().Equivalences[1][0]->pente, 72); // d(3t²)/dt at t = 12
    // The pixels of the tangent x = 72·(t − 12) + 432 on each side of the point, off the curve.
    const auto compte = [&] {
        // Repainted first, then grabbed, so the count is made on the current state of the plot.
        boite->repaint();
        const QImage image = boite->grab().toImage();
        int noirs = 0;
        int blancs = 0;
        // The curve lies 3(t − 12)² above its tangent: 36.75 at t = 8.5 and 6.75 at 10.5, and
        // likewise on the other side. Leaving out the middle keeps the curve's own pixels out of
        // the count.
        for (const auto& [debut, fin] : {std::pair{8.5, 10.5}, std::pair{13.5, 15.5}}) {
            int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            G1().WindowRT(debut, 72 * (debut - 12) + 432, mondeY, x1, y1);
            G1().WindowRT(fin, 72 * (fin - 12) + 432, mondeY, x2, y2);
            for (int x = x1; x <= x2; ++x) {
                // Interpolates the row of the line for each column. The max avoids a division by
                // zero if both ends fall in the same column.
                const int y = y1 + (y2 - y1) * (x - x1) / std::max(1, x2 - x1);
                // Looks one row above and below as well, because rounding may put the drawn line a
                // pixel off; one column can thus count up to three times.
                for (int dy = -1; dy <= 1; ++dy) {
                    const QRgb c = image.pixel(x, y + dy);
                    noirs += qGray(c) < 64;
                    blancs += c == qRgb(255, 255, 255);
                }
            }
        }
        return std::pair{noirs, blancs};
    };
    auto [noirs, blancs] = compte();
    // More than a few dark pixels are asked for, not a full line, because the tangent is drawn
    // dotted.
    EXPECT_GT(noirs, 5);
    // Black inverted gives pure white, so a single such pixel in the band means that the moving
    // line has spoilt the placed one.
    EXPECT_EQ(blancs, 0);
    Choisit("ZoomAutoBtn");
    QCoreApplication::processEvents();
    // Auto may change the scale; compte converts its points again at each call, so it follows the
    // line to its new place.
    std::tie(noirs, blancs) = compte();
    EXPECT_GT(noirs, 5);
    EXPECT_EQ(blancs, 0);
}

TEST_F(OutilsGraphe, TheDataCursorDialogOpensForEachShownGraphEvenWhenCancelled)
{
    Document();
    Enfant<QAction>("DeuxGraphesVert")->setChecked(true);
    QTRY_VERIFY(Boite(2)->isVisible());
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        // Addresses of the graphs the hook is called for, in call order.
        std::vector<TgrapheTav*> ouverts;
        fenetre->crochets.reticuleData = [&ouverts, ok](TgrapheTav& g) {
            ouverts.push_back(&g);
            return ok;
        };
        Choisit("curDataItem");
        // With ok false the first dialog is cancelled and the second graph still gets its own: one
        // cancellation does not cut the round short.
        EXPECT_EQ(ouverts, (std::vector<TgrapheTav*>{&G1(), fenetre->Graphes[2].get()}));
        EXPECT_EQ(fenetre->Curseur, ok ? curReticuleData : curSelect);
        EXPECT_EQ(Enfant<QAction>("SelectItem")->isChecked(), !ok);
        // Back to curSelect, so the accepted pass does not begin with a tool left over.
        fenetre->AffecteCurseur(curSelect);
    }
}

TEST_F(OutilsGraphe, LeavingTheDataCursorToolsRedrawsTheMainGraph)
{
    Document();
    // A graph with something to redo is drawn again at its next paint, which removes the cursors.
    const auto redessine = [&](Tcurseur outil) {
        // Waits until nothing is left to redo; a leftover from the previous change would otherwise
        // be taken for the effect of this tool.
        EXPECT_TRUE(QTest::qWaitFor([&] { return G1().modif.vide(); }));
        fenetre->AffecteCurseur(outil);
        return !G1().modif.vide();
    };
    // Only enters the data cursor; its result is not looked at. The next two changes go between
    // the two data tools and must leave the graph alone, and the change to curReticule is the one
    // that leaves them.
    redessine(curReticuleData);
    EXPECT_FALSE(redessine(curReticuleDataNew));
    EXPECT_FALSE(redessine(curReticuleData));
    EXPECT_TRUE(redessine(curReticule));
    EXPECT_FALSE(redessine(curSelect));
}

TEST_F(OutilsGraphe, EachToolShowsItsPointerImageAndReadOuts)
{
    Document();
    // What one tool must show: pointer shape, ImageIndex of the tool button, then the visibility
    // of HeaderXY, of the two labels and of the grid.
    struct Cas {
        Tcurseur outil;
        Qt::CursorShape forme;
        int image;
        bool statut;
        bool valeurs;
        bool grille;
    };
    const Cas cas[] = {
        {curSelect, Qt::ArrowCursor, 27, true, false, false},
        {curTexte, Qt::BitmapCursor, 2, true, false, false},
        {curReticule, Qt::CrossCursor, 3, false, false, false},
        {curReticuleData, Qt::ArrowCursor, 30, false, false, true},
        {curMove, Qt::SizeAllCursor, 0, false, false, false},
        {curXMaxi, Qt::SizeHorCursor, 55, false, false, false},
        {curYMini, Qt::SizeVerCursor, 58, false, false, false},
        {curReticuleDataNew, Qt::CrossCursor, 29, true, false, false},
    };
    plateforme::EnregistreCurseurs();
    for (const Cas& c : cas) {
        SCOPED_TRACE(static_cast<int>(c.outil));
        fenetre->AffecteCurseur(c.outil);
        EXPECT_EQ(fenetre->Curseur, c.outil);
        EXPECT_EQ(Boite(1)->cursor().shape(), c.forme);
        EXPECT_EQ(Enfant<QAction>("CurseurBtn")->property("ImageIndex").toInt(), c.image);
        EXPECT_EQ(Enfant<QStatusBar>("HeaderXY")->isVisible(), c.statut);
        EXPECT_EQ(Enfant<QLabel>("LabelX")->isVisible(), c.valeurs);
        EXPECT_EQ(Enfant<QLabel>("LabelY")->isVisible(), c.valeurs);
        EXPECT_EQ(Enfant<QTableWidget>("CurseurGrid")->isVisible(), c.grille);
    }
    // The grid depends on this setting as well as on the tool: the same curReticuleData that
    // showed it above now leaves it hidden.
    avecTableauValeurs = false;
    fenetre->AffecteCurseur(curReticuleData);
    EXPECT_FALSE(Enfant<QTableWidget>("CurseurGrid")->isVisible());
}

TEST_F(OutilsGraphe, TheCurrentPointIsKeptAndAnnouncedOnlyByThePointingTools)
{
    Document();
    FenetreGrandeursFactice grandeurs;
    FixeFenetreGrandeurs(&grandeurs);
    fenetre->AffecteCurseur(curTexte);
    fenetre->SetPointCourant(5, 0);
    // -1 means no current point: the text tool neither stores row 5 nor sends a message.
    EXPECT_EQ(fenetre->indexPointCourant, -1);
    EXPECT_TRUE(grandeurs.recus.empty());

    fenetre->AffecteCurseur(curSelect);
    fenetre->SetPointCourant(7, 0);
    EXPECT_EQ(fenetre->indexPointCourant, 7);
    EXPECT_EQ(fenetre->courbePointCourant, 0);
    ASSERT_EQ(grandeurs.recus.size(), 1U);
    // The message carries the row itself, 7, as its CodeMaj.
    EXPECT_EQ(grandeurs.recus[0], (std::pair<int, std::intptr_t>{MajPointCourant, 7}));
}

TEST_F(OutilsGraphe, TheToolsMenuOffersTheSmoothingCrosshairsOnLinesAndFits)
{
    Document();
    QAction* lissage = Enfant<QAction>("CurReticuleDataNewItem");
    QAction* affichage = Enfant<QAction>("addModeleItem");
    TCourbe& courbe = *G1().courbes[0];
    // Points alone, with no model computed: there is no line or fit to follow, so the four items
    // stay hidden.
    courbe.trace = {trPoint};
    fenetre->CurseurMenuPopup();
    EXPECT_FALSE(lissage->isVisible());
    EXPECT_FALSE(affichage->isVisible());
    EXPECT_FALSE(Enfant<QAction>("CurModeleItem")->isVisible());
    EXPECT_FALSE(Enfant<QAction>("CurReticuleModeleItem")->isVisible());

    courbe.trace = {trLigne};
    fenetre->CurseurMenuPopup();
    EXPECT_TRUE(lissage->isVisible());
    EXPECT_EQ(lissage->text(), "Smoothing crosshairs");

    // Back to points, so that the item can be visible this time only because of the fit, which
    // also changes its text.
    courbe.trace = {trPoint};
    tabPages[1]->ModeleCalcule = true;
    indexCourbeModele = 0;
    fenetre->CurseurMenuPopup();
    EXPECT_TRUE(lissage->isVisible());
    EXPECT_TRUE(affichage->isVisible());
    EXPECT_EQ(lissage->text(), "Fit crosshairs");
    // TearDown does not put this global back, so the test does it itself.
    indexCourbeModele = -1;
}

TEST_F(OutilsGraphe, TheSmoothingCrosshairsFollowTheFirstCurveWithoutTable)
{
    Document();
    // Set to false beforehand, so that the true found afterwards can come only from choosing the
    // tool.
    avecReticule = false;
    Choisit("CurReticuleDataNewItem");
    EXPECT_EQ(fenetre->Curseur, curReticuleDataNew);
    EXPECT_TRUE(avecReticule);
    EXPECT_FALSE(avecTableauValeurs);
    EXPECT_EQ(ligneRappelCourante, lrXdeY);
    EXPECT_EQ(G1().optionCurseur, (TsetOptionCurseur{coX, coY}));
    // Slot 4 of CurseurOsc must hold the ordinate of the first curve, the one the crosshairs
    // follow.
    EXPECT_EQ(G1().CurseurOsc[4].grandeur, G1().courbes[0]->varY);
}

} // namespace

namespace {

// Slopes are compared by absolute value, so -10 is a peak like 10, and of two equal peaks the
// first one counts. A rank that finds no place is -1, as with a peak alone. The expected ranks lie
// a little before the rows that stand out: 22 for row 25, 4 for row 5, 40 for row 45.
TEST(TangentesMobiles, ThreeTangentsGoAtTheSteepestRowAndWhereTheSlopeRisesBeforeAndAfter)
{
    struct Cas {
        const char* nom;
        std::vector<std::pair<int, double>> pentes; // rows whose |slope| differs from 1
        TtangentesMobiles attendu;
    };
    const Cas cas[] = {
        {"peak and two bumps", {{25, -10}, {5, 6}, {45, 4}}, {22, 4, 40}},
        {"first of two equal peaks", {{25, 10}, {30, 10}, {5, 6}, {45, 4}}, {22, 4, 40}},
        {"peak alone", {{25, 10}}, {22, -1, -1}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TVecteur x(50);
        // A slope of 1 everywhere is the flat ground against which the rows listed in pentes stand
        // out.
        TVecteur d(50, 1.0);
        for (int i = 0; i < 50; ++i)
            x[static_cast<std::size_t>(i)] = i;
        for (const auto& [ligne, pente] : c.pentes)
            d[static_cast<std::size_t>(ligne)] = pente;
        const TtangentesMobiles rangs = PlaceTangentes(x, d, 50);
        EXPECT_EQ(rangs.centre, c.attendu.centre);
        EXPECT_EQ(rangs.avant, c.attendu.avant);
        EXPECT_EQ(rangs.apres, c.attendu.apres);
    }
}

} // namespace
