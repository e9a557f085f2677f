/*
 * Checks the dialog that chooses which quantities a graph plots, on which axis and in what style,
 * by driving its real controls with simulated clicks. The first group of tests fills the carrier,
 * Transfert, by hand, shows the dialog without blocking, works its lists and boxes, then reads
 * back the carrier and some global defaults. The later groups start from the graph window, a saved
 * document or the main frame, where the dialog opens modally. There the reaction has to be armed
 * before the action that opens it, because the opening call does not return while the dialog is
 * up. Curves count from 1 in the carrier while tabs and list entries count from 0.
 */
#include "config_essai.h"
#include "fenetre_graphe_essai.h"

#include "../shell/cadre_test.h"

#include "graph/dessin.h"
#include "graph/graphetav.h"
#include "graph/reglagesgraphe.h"
#include "graph/transfertgraphe.h"
#include "graphwin/coordonneesphys.h"
#include "graphwin/dialoguesgraphe.h"
#include "graphwin/optioncouleur.h"
#include "graphwin/optionsvitesse.h"
#include "graphwin/unitgraphe.h"
#include "io/tw3_ecriture.h"
#include "io/tw3_lecture.h"
#include "platform/boitecouleur.h"
#include "platform/grouperadio.h"
#include "shell/indicateurU.h"
#include "model/compile_parseur.h"
#include "shell/liensvaleurs.h"
#include "shell/tavmain.h"
#include "shell/valeurs_memo.h"
#include "util/tavutil_messages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QTabBar>
#include <QTimer>

#include <functional>

namespace {

// Runs `action` on the next modal dialog of class D as soon as it is up.
template <class D> void QuandModale(std::function<void(D&)> action)
{
    // Polling is needed because the code that opens a modal dialog stays inside it until it
    // closes. The timer fires from the dialog's own event loop, so this function must be called
    // before the opening action. Its parent owns the timer, in case the dialog never appears.
    auto* attente = new QTimer(AttentesDuTest());
    QObject::connect(attente, &QTimer::timeout, [attente, action] {
        auto* dialogue = qobject_cast<D*>(QApplication::activeModalWidget());
        // The cast gives null both when no modal window is up and when the active one is of
        // another class. In either case the timer goes on and looks again at its next tick.
        if (dialogue == nullptr || !dialogue->isVisible())
            return;
        // Stopped before the action runs: a click in the action can process events, and another
        // tick would then run the action a second time. The deletion is deferred because the
        // lambda being executed belongs to this timer's connection.
        attente->stop();
        attente->deleteLater();
        action(*dialogue);
    });
    attente->start(5);
}

void QuandDialogue(std::function<void(TFcoordonneesPhys&)> action)
{
    QuandModale<TFcoordonneesPhys>(std::move(action));
}

// Control `nom` of the dialog.
template <typename T> T* C(const QWidget& dialogue, const char* nom)
{
    // The search goes through the whole tree of children, so a control inside a tab page is found
    // by name alone. A wrong name or type records a failure but does not stop the test, and the
    // null is still returned to the caller.
    T* controle = dialogue.findChild<T*>(QString::fromLatin1(nom));
    EXPECT_NE(controle, nullptr) << nom;
    return controle;
}

// A choice in a list, as the user makes it.
void Choisit(QComboBox* liste, int index)
{
    // Changing the index from code does not emit activated, which Qt keeps for a choice made by
    // the user, hence the explicit signal. The index is set first so that a slot reading the list
    // finds the new entry.
    liste->setCurrentIndex(index);
    Q_EMIT liste->activated(index);
}

void Choisit(QComboBox* liste, const QString& texte)
{
    // findText gives -1 when no entry matches the whole text. The ASSERT then leaves this helper
    // without choosing anything, but the calling test carries on.
    const int index = liste->findText(texte);
    ASSERT_GE(index, 0) << texte.toStdString();
    Choisit(liste, index);
}

// A click on a box or a button, on its indicator side: a box stretched by its layout does not
// answer beyond its caption.
void Clique(QAbstractButton* bouton)
{
    // The point is 8 pixels from the left edge, or the middle if that is nearer: a box 200 wide is
    // clicked at x = 8, a button 10 wide at x = 5.
    QTest::mouseClick(bouton, Qt::LeftButton, {}, QPoint(std::min(8, bouton->width() / 2), bouton->height() / 2));
}

void CliqueOnglet(QTabBar* barre, int index)
{
    QTest::mouseClick(barre, Qt::LeftButton, {}, barre->tabRect(index).center());
}

// Fixture for the dialog alone, on a document with five quantities in the order t, x, y, u, T. A
// test fills the carrier with Courbe, sets any flags, calls Ouvre, works the controls, then closes
// with Ok or the Cancel button and compares. Settings that decide what is displayed go before
// Ouvre.
class DialogueCoordonnees : public DocumentEssai {
protected:
    void SetUp() override
    {
        DocumentEssai::SetUp();
        avecOptionsXY = false;
        t = Grandeur("t", "s");
        x = Grandeur("x", "m");
        y = Grandeur("y", "m");
        u = Grandeur("u", "V");
        T = Grandeur("T", "K");
        dialogue = std::make_unique<TFcoordonneesPhys>();
        // Slots run from 1 to maxOrdonnee and an empty name means no curve there. Clearing them
        // leaves a test with just the curves it declares.
        for (int i = 1; i <= maxOrdonnee; ++i) {
            Porteur().nomX[i].clear();
            Porteur().nomY[i].clear();
        }
    }
    void TearDown() override
    {
        dialogue.reset();
        // A test may have put in these links lambdas that hold references to its own local
        // variables. Those variables are gone by now, so the links must be emptied before anything
        // calls them again.
        liensValeurs = {};
        modeAcquisition = acqClavier;
        avecOptionsXY = false;
        DocumentEssai::TearDown();
    }
    TtransfertGraphe& Porteur() const { return *dialogue->Transfert; }
    // Writes straight into the carrier, without going through the controls. Slots may be filled
    // with gaps, for instance 1 and 3.
    void Courbe(int i, const char* nomX, const char* nomY, int monde = mondeY)
    {
        Porteur().nomX[i] = QString::fromUtf8(nomX);
        Porteur().nomY[i] = QString::fromUtf8(nomY);
        Porteur().iMonde[i] = monde;
    }
    void Ouvre()
    {
        // Shown with show, not run modally, so the test keeps control between clicks. Waiting for
        // the exposure makes sure the layout is in place before positions are computed for the
        // mouse.
        dialogue->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialogue.get()));
    }
    int Ok()
    {
        // The click is handled before mouseClick returns, so the result read next is the one this
        // click has set.
        Clique(C<QPushButton>(*dialogue, "OKBtn"));
        return dialogue->result();
    }
    QStringList Onglets() const
    {
        QStringList textes;
        for (int k = 0; k < C<QTabBar>(*dialogue, "VariableLB")->count(); ++k)
            textes << C<QTabBar>(*dialogue, "VariableLB")->tabText(k);
        return textes;
    }
    // isVisibleTo looks at the hidden state of the control and of its parents up to the dialog. A
    // control on a tab page that is not the current one therefore counts as not shown, even if
    // nothing hides the control itself.
    bool Montre(const QWidget* controle) const { return controle->isVisibleTo(dialogue.get()); }

    Tgrandeur* t = nullptr;
    Tgrandeur* x = nullptr;
    Tgrandeur* y = nullptr;
    Tgrandeur* u = nullptr;
    Tgrandeur* T = nullptr;
    std::unique_ptr<TFcoordonneesPhys> dialogue;
};

TEST_F(DialogueCoordonnees, ShowsTheCarrierAndGivesBackTheChoicesOnOK)
{
    Pages(1, 10);
    Courbe(1, "t", "x", 1);
    Courbe(2, "t", "u", 2);
    Ouvre();
    EXPECT_EQ(dialogue->windowTitle(), "Coordinates of graph");
    EXPECT_EQ(Onglets(), QStringList({"x=f(t)", "u=f(t)"}));
    EXPECT_EQ(C<QComboBox>(*dialogue, "ListeX")->count(), 5);
    EXPECT_EQ(C<QComboBox>(*dialogue, "ListeX")->currentText(), "t");
    EXPECT_TRUE(C<QCheckBox>(*dialogue, "MemeXCB")->isChecked());

    // Tab 1 stands for curve 2. Changing its ordinate from u to T renames the tab at once, while
    // its world stays 2, the right axis.
    CliqueOnglet(C<QTabBar>(*dialogue, "VariableLB"), 1);
    EXPECT_EQ(dialogue->CourbeCourante, 2);
    EXPECT_EQ(C<QComboBox>(*dialogue, "MondeCB")->currentText(), "on right");
    EXPECT_EQ(C<QComboBox>(*dialogue, "ListeY")->currentText(), "u");
    Choisit(C<QComboBox>(*dialogue, "ListeY"), "T");
    EXPECT_EQ(Onglets().at(1), "T=f(t)");
    Choisit(C<QComboBox>(*dialogue, "GraduationY"), "log.");
    Clique(C<QCheckBox>(*dialogue, "GrilleCB"));

    EXPECT_EQ(Ok(), QDialog::Accepted);
    EXPECT_EQ(Porteur().nomY[2], "T");
    EXPECT_EQ(Porteur().iMonde[2], 2);
    EXPECT_EQ(Porteur().Grad[2], gLog);
    EXPECT_TRUE(Porteur().optionGr.contient(OgQuadrillage));
    EXPECT_TRUE(Porteur().nomY[3].isEmpty());
}

// The unknown zz and qq are replaced by t and x, the first two quantities of the document. Curve 3
// has an empty abscissa and is still plotted against t; slot 2 being empty, it takes the second
// tab and leaves no gap.
TEST_F(DialogueCoordonnees, UnknownNamesTakeTheFirstTwoQuantities)
{
    Pages(1, 10);
    Courbe(1, "zz", "qq");
    Courbe(3, "", "y");
    Ouvre();
    EXPECT_EQ(Onglets(), QStringList({"x=f(t)", "y=f(t)"}));
}

TEST_F(DialogueCoordonnees, AddedCurvesWithoutAxisGetWorldsOfTheirOwn)
{
    Pages(1, 10);
    Courbe(1, "t", "x", 1);
    Courbe(2, "t", "u", 2);
    Courbe(3, "t", "y", 1);
    Ouvre();
    // The new curve takes T, the one quantity not yet plotted as abscissa or ordinate. Both axes
    // are in use by then, so it starts without one.
    Clique(C<QPushButton>(*dialogue, "AddBtn"));
    EXPECT_EQ(Onglets().at(3), "T=f(t)");
    EXPECT_EQ(C<QTabBar>(*dialogue, "VariableLB")->currentIndex(), 3);
    EXPECT_EQ(C<QComboBox>(*dialogue, "MondeCB")->currentText(), "without");

    Clique(C<QPushButton>(*dialogue, "AddBtn"));
    EXPECT_EQ(C<QComboBox>(*dialogue, "MondeCB")->currentText(), "on left");
    Choisit(C<QComboBox>(*dialogue, "MondeCB"), "without");
    Clique(C<QPushButton>(*dialogue, "AddBtn"));
    // Three curves declared and three added make six, at which point no more can be added.
    // Deleting the last one leaves five tabs and brings the selection back to the first.
    EXPECT_FALSE(Montre(C<QPushButton>(*dialogue, "AddBtn")));
    Clique(C<QPushButton>(*dialogue, "DeleteBtn"));
    EXPECT_EQ(Onglets().size(), 5);
    EXPECT_EQ(C<QTabBar>(*dialogue, "VariableLB")->currentIndex(), 0);

    EXPECT_EQ(Ok(), QDialog::Accepted);
    EXPECT_EQ(Porteur().iMonde[1], 1);
    // Worlds 1 and 2 belong to the left and right axes, so the two curves without axis get 3 and
    // 4, numbered in curve order. Sharing a number would put them on one scale.
    EXPECT_EQ(Porteur().iMonde[4], 3);
    EXPECT_EQ(Porteur().iMonde[5], 4);
}

TEST_F(DialogueCoordonnees, SeparateCurvesTakeOneBandEachAndDropTheCommonZero)
{
    Pages(1, 10);
    Courbe(1, "t", "x", 1);
    Courbe(2, "t", "u", 2);
    Porteur().optionGr = {OgMemeZero};
    Ouvre();
    EXPECT_TRUE(C<QCheckBox>(*dialogue, "MemeZeroCB")->isChecked());
    EXPECT_FALSE(Montre(C<QCheckBox>(*dialogue, "MemeEchelleCB")));
    Clique(C<QCheckBox>(*dialogue, "AnalyseurCB"));
    EXPECT_FALSE(Montre(C<QCheckBox>(*dialogue, "MemeZeroCB")));
    EXPECT_TRUE(Montre(C<QCheckBox>(*dialogue, "MemeEchelleCB")));
    EXPECT_FALSE(Montre(C<QComboBox>(*dialogue, "MondeCB")));
    EXPECT_EQ(Ok(), QDialog::Accepted);
    EXPECT_TRUE(Porteur().optionGr.contient(OgAnalyseurLogique));
    EXPECT_FALSE(Porteur().optionGr.contient(OgMemeZero));
    // Curve i gets world i for every slot, the empty ones included, and the worlds 1 and 2 given
    // at the start are replaced by the same rule.
    for (int i = 1; i <= maxOrdonnee; ++i)
        EXPECT_EQ(Porteur().iMonde[i], i);
}

TEST_F(DialogueCoordonnees, ALoneCurveOnTheRightAxisMovesToTheLeftOne)
{
    Pages(1, 10);
    Courbe(1, "t", "x", 2);
    Ouvre();
    // The dialog shows the right axis as it was given; the move to world 1 is seen in the carrier
    // after OK.
    EXPECT_EQ(C<QComboBox>(*dialogue, "MondeCB")->currentText(), "on right");
    EXPECT_EQ(Ok(), QDialog::Accepted);
    EXPECT_EQ(Porteur().iMonde[1], 1);
}

TEST_F(DialogueCoordonnees, TheParameterGraphNeverOffersTheFirstQuantityAndTheSeparatorSelectsTheEntryAbove)
{
    Grandeur("a", "m", Constante);
    Grandeur("g", "m", ConstanteGlb);
    Pages(1, 10);
    dialogue->ListeConst = true;
    Courbe(1, "a", "x");
    Ouvre();
    QStringList offerts;
    for (int k = 0; k < C<QComboBox>(*dialogue, "ListeX")->count(); ++k)
        offerts << C<QComboBox>(*dialogue, "ListeX")->itemText(k);
    EXPECT_EQ(offerts, QStringList({"a", separateurListe, "Cte:g", separateurListe, "x", "y", "u", "T"}));
    EXPECT_FALSE(Montre(C<QCheckBox>(*dialogue, "SuperPagesCB")));
    EXPECT_FALSE(C<QCheckBox>(*dialogue, "VitesseCB")->isEnabled());
    EXPECT_EQ(C<QCheckBox>(*dialogue, "VitesseCB")->toolTip(), "Not shown in the parameter graph");

    // The entries are a, separator, Cte:g, separator, x and so on, so index 3 is the second
    // separator and the choice falls back to index 2. The carrier receives the bare name g,
    // without the prefix shown in the list, and receives it before OK.
    Choisit(C<QComboBox>(*dialogue, "ListeY"), 3);
    EXPECT_EQ(C<QComboBox>(*dialogue, "ListeY")->currentIndex(), 2);
    EXPECT_EQ(Porteur().nomY[1], "g");
}

TEST_F(DialogueCoordonnees, WithoutFitThenCancelStillLeavesTheFitDropped)
{
    Pages(1, 10);
    Courbe(1, "t", "x");
    Porteur().Trace[1] = {trPoint};
    // With a fit in progress the line box is checked and locked although the trace holds points
    // alone. Both flags are set before the dialog opens, since its controls are arranged from
    // them.
    dialogue->modeleEnCours = true;
    dialogue->modelePermis = true;
    Ouvre();
    EXPECT_TRUE(Montre(C<QPushButton>(*dialogue, "FinModeleBtn")));
    EXPECT_TRUE(C<QCheckBox>(*dialogue, "LigneCB")->isChecked());
    EXPECT_FALSE(C<QCheckBox>(*dialogue, "LigneCB")->isEnabled());
    EXPECT_EQ(C<QComboBox>(*dialogue, "LigneRG")->currentText(), "Fit");
    EXPECT_EQ(C<QCheckBox>(*dialogue, "LigneCB")->toolTip(), "Required (a fit is in progress)");

    Clique(C<QPushButton>(*dialogue, "FinModeleBtn"));
    EXPECT_FALSE(Montre(C<QPushButton>(*dialogue, "FinModeleBtn")));
    EXPECT_TRUE(C<QCheckBox>(*dialogue, "LigneCB")->isEnabled());
    Clique(C<QPushButton>(*dialogue, "CancelBtn"));
    EXPECT_EQ(dialogue->result(), QDialog::Rejected);
    EXPECT_FALSE(dialogue->modeleEnCours);
}

TEST_F(DialogueCoordonnees, SpeedAndAccelerationNeedPositionsAndAreMadeWhenMissing)
{
    Grandeur("xA", "m");
    Grandeur("yA", "m");
    Pages(1, 20);
    QStringList memo;
    // A plain list of lines plays the quantities window: one link reads it, one replaces it, one
    // compiles it. The compilation has to be real, because the next click must find the velocity
    // quantities already in the document.
    liensValeurs.LignesMemo = [&memo] { return memo; };
    liensValeurs.FixeLignesMemo = [&memo](const QStringList& lignes) { memo = lignes; };
    liensValeurs.Recompile = [&memo] { CompileLignesMemo(memo); };
    Courbe(1, "t", "x");
    Ouvre();
    Clique(C<QPushButton>(*dialogue, "DetailBtn"));
    EXPECT_EQ(C<QPushButton>(*dialogue, "DetailBtn")->text(), "Fewer options");
    // The page is brought to the front first, otherwise Montre would answer false for its label
    // and button whatever their own state.
    C<QTabWidget>(*dialogue, "PageBioMeca")->setCurrentWidget(C<QWidget>(*dialogue, "MecaniqueTS"));
    EXPECT_FALSE(C<QCheckBox>(*dialogue, "VitesseCB")->isEnabled());
    EXPECT_FALSE(C<QCheckBox>(*dialogue, "AccelerationCB")->isEnabled());
    EXPECT_TRUE(Montre(C<QLabel>(*dialogue, "LabelVitesse")));
    EXPECT_EQ(C<QLabel>(*dialogue, "LabelVitesse")->text(), "Incorrect coordinates");
    EXPECT_FALSE(Montre(C<QPushButton>(*dialogue, "OptionsVitesseBtn")));

    Choisit(C<QComboBox>(*dialogue, "ListeX"), "xA");
    Choisit(C<QComboBox>(*dialogue, "ListeY"), "yA");
    ASSERT_TRUE(C<QCheckBox>(*dialogue, "AccelerationCB")->isEnabled());
    EXPECT_TRUE(Montre(C<QPushButton>(*dialogue, "OptionsVitesseBtn")));
    Clique(C<QCheckBox>(*dialogue, "AccelerationCB"));
    // Acceleration alone was asked for, yet the three velocity lines come with it and before it:
    // axA is the derivative of vxA, which must exist when its line is compiled. For xA and yA that
    // makes six lines, three for each vector.
    EXPECT_EQ(memo, QStringList({"vxA=Diff(xA,t)", "vyA=Diff(yA,t)", "vA=sqrt(vxA^2+vyA^2)", "axA=Diff(vxA,t)",
                                 "ayA=Diff(vyA,t)", "aA=sqrt(axA^2+ayA^2)"}));
    EXPECT_TRUE(C<QCheckBox>(*dialogue, "AccelerationCB")->isChecked());
    EXPECT_TRUE(Porteur().Trace[1].contient(trAcceleration));
    // The velocity now exists: its box only adds the mode.
    Clique(C<QCheckBox>(*dialogue, "VitesseCB"));
    EXPECT_EQ(memo.size(), 6);
    EXPECT_TRUE(Porteur().Trace[1].contient(trVitesse));

    // Without a quantities window nothing can be made: the box stays unchecked.
    liensValeurs = {};
    // For x and y no velocity exists and none can be made without the links. The box goes back to
    // unchecked and the velocity mode, which was on for xA and yA, is no longer in the trace.
    Choisit(C<QComboBox>(*dialogue, "ListeX"), "x");
    Choisit(C<QComboBox>(*dialogue, "ListeY"), "y");
    Clique(C<QCheckBox>(*dialogue, "VitesseCB"));
    EXPECT_FALSE(C<QCheckBox>(*dialogue, "VitesseCB")->isChecked());
    EXPECT_FALSE(Porteur().Trace[1].contient(trVitesse));
}

TEST_F(DialogueCoordonnees, SmoothingAndTheDefaultPlotModeFollowTheRowsOfThePage)
{
    struct Cas {
        int lignes;
        bool lissage;
        bool points; // a curve without plot mode gets points rather than a line
    };
    // 512 rows still allow smoothing and 513 do not; a curve without plot mode opens as a line at
    // 512 rows and as points at 256. The same dialog is shown again for each case, so rows and
    // carrier are set anew before every opening.
    for (const Cas& c : {Cas{512, true, false}, Cas{513, false, false}, Cas{256, true, true}}) {
        SCOPED_TRACE(c.lignes);
        Pages(1, c.lignes);
        traceDefaut = 1;
        Courbe(1, "t", "x");
        Porteur().Trace[1] = {};
        Porteur().Ligne[1] = LiDroite;
        Ouvre();
        EXPECT_EQ(C<QCheckBox>(*dialogue, "PointCB")->isChecked(), c.points);
        EXPECT_EQ(C<QCheckBox>(*dialogue, "LigneCB")->isChecked(), !c.points);
        // With 256 rows the curve opened as points, so the line has to be turned on. In the two
        // other cases the box is already checked, and a click would turn the line off.
        if (!C<QCheckBox>(*dialogue, "LigneCB")->isChecked())
            Clique(C<QCheckBox>(*dialogue, "LigneCB"));
        Choisit(C<QComboBox>(*dialogue, "LigneRG"), "Smoothing");
        EXPECT_EQ(C<QComboBox>(*dialogue, "LigneRG")->currentText(), c.lissage ? "Smoothing" : "Segments");
        EXPECT_EQ(Montre(C<QSpinBox>(*dialogue, "OrdreLissageSE")), c.lissage);
        EXPECT_EQ(Ok(), QDialog::Accepted);
        EXPECT_EQ(Porteur().Ligne[1], c.lissage ? LiSpline : LiDroite);
        EXPECT_TRUE(Porteur().Trace[1].contient(trLigne));
        // A smoothed line shows its points.
        EXPECT_EQ(Porteur().Trace[1].contient(trPoint), c.lissage || c.points);
    }
}

TEST_F(DialogueCoordonnees, TheMarkerFollowsTheUncertaintiesOfTheOrdinate)
{
    Pages(1, 10);
    // One uncertainty of 0.2 for each of the ten rows of the page. With avecEllipse set, this
    // replaces the marker mCroix given to curve 3, in the carrier too, as soon as its tab is
    // shown.
    tabPages[1]->IncertVar[y->indexG].assign(10, 0.2);
    Courbe(1, "t", "x");
    Courbe(2, "t", "u", 2);
    Courbe(3, "t", "y");
    Porteur().Motif[3] = mCroix;
    avecEllipse = true;
    Ouvre();
    CliqueOnglet(C<QTabBar>(*dialogue, "VariableLB"), 2);
    EXPECT_EQ(C<QComboBox>(*dialogue, "PointCombo")->currentText(), "Uncertainty");
    EXPECT_EQ(C<QComboBox>(*dialogue, "PointCombo")->toolTip(), "Uncertainty ellipse");
    EXPECT_EQ(Porteur().Motif[3], mIncert);

    tabPages[1]->IncertVar[y->indexG].clear();
    avecEllipse = false;
    // The marker is worked out when a tab is selected, so the test leaves curve 3 and comes back
    // to it after removing the uncertainties. It then gets Square, not a list still showing
    // Uncertainty.
    CliqueOnglet(C<QTabBar>(*dialogue, "VariableLB"), 0);
    CliqueOnglet(C<QTabBar>(*dialogue, "VariableLB"), 2);
    EXPECT_EQ(C<QComboBox>(*dialogue, "PointCombo")->currentText(), "Square");
    EXPECT_EQ(C<QComboBox>(*dialogue, "PointCombo")->toolTip(), "Point marker");

    // Picking the uncertainty marker turns the uncertainties on, and makes it the default of the
    // ordinate.
    Choisit(C<QComboBox>(*dialogue, "PointCombo"), "Uncertainty");
    EXPECT_TRUE(avecEllipse);
    EXPECT_EQ(motifOrdonnee[3], mIncert);
}

TEST_F(DialogueCoordonnees, PickingTheTextTabDropsGreyLevelsVectorsAndReversedAxes)
{
    Pages(1, 10);
    Courbe(1, "t", "x");
    Porteur().Trace[1] = {trLigne, trIntensite};
    Porteur().AxeInverse[mondeX] = true;
    Porteur().AxeInverse[mondeY] = true;
    Ouvre();
    // The grey levels show the optics tab, the reversed axes the astronomy tab, and the more
    // options with them; the tab of the last use comes back a moment later.
    EXPECT_TRUE(C<QPushButton>(*dialogue, "DetailBtn")->isChecked());
    EXPECT_TRUE(C<QCheckBox>(*dialogue, "IntensiteCB")->isChecked());
    EXPECT_TRUE(C<QCheckBox>(*dialogue, "axeXinverseCB")->isChecked());
    // The tab must be clicked after this timer has run: it puts back an earlier tab, which could
    // replace the one the test is about to choose.
    QTRY_VERIFY(!dialogue->Timer->isActive());

    CliqueOnglet(C<QTabWidget>(*dialogue, "PageBioMeca")->tabBar(), C<QTabWidget>(*dialogue, "PageBioMeca")->indexOf(C<QWidget>(*dialogue, "TexteTS")));
    EXPECT_EQ(C<QTabWidget>(*dialogue, "PageBioMeca")->currentWidget(), C<QWidget>(*dialogue, "TexteTS"));
    EXPECT_EQ(Ok(), QDialog::Accepted);
    EXPECT_EQ(Porteur().Trace[1], TsetTrace{trLigne});
    EXPECT_FALSE(Porteur().AxeInverse[mondeX]);
    EXPECT_FALSE(Porteur().AxeInverse[mondeY]);
}

TEST_F(DialogueCoordonnees, WithSuperposedPagesAColourGoesToThePageNotTheCurve)
{
    Pages(3, 10);
    Courbe(1, "t", "x");
    Porteur().Couleur[1] = clBlue;
    Porteur().SuperposePage = true;
    reperePage = 2;
    const TColor ordonnee = couleurOrdonnee[1];
    Ouvre();
    ASSERT_TRUE(Montre(C<QGroupBox>(*dialogue, "pagesGB")));
    EXPECT_EQ(C<GroupeRadio>(*dialogue, "ReperePageRG")->itemIndex(), 2);
    EXPECT_EQ(C<QLineEdit>(*dialogue, "CommentaireEdit")->text(), "1/3");
    // Browsing wraps round: from page 1 of 3, back goes to page 3 and forward returns to page 1. A
    // page without comment shows its number and the count, as in 3/3.
    Clique(C<QToolButton>(*dialogue, "PagePrecBtn"));
    EXPECT_EQ(C<QLineEdit>(*dialogue, "CommentaireEdit")->text(), "3/3");
    Clique(C<QToolButton>(*dialogue, "PageSuivBtn"));
    EXPECT_EQ(C<QLineEdit>(*dialogue, "CommentaireEdit")->text(), "1/3");
    Clique(C<QToolButton>(*dialogue, "PagePrecBtn"));
    // The comment is written behind the dialog's back while page 3 is displayed, so the test goes
    // to page 2 and returns to have it read. Leaving page 3 must not store the 3/3 on display over
    // the new comment.
    tabPages[3]->CommentaireP = QStringLiteral("second run");
    Clique(C<QToolButton>(*dialogue, "PagePrecBtn"));
    Clique(C<QToolButton>(*dialogue, "PageSuivBtn"));
    EXPECT_EQ(C<QLineEdit>(*dialogue, "CommentaireEdit")->text(), "second run");

    Choisit(C<BoiteCouleur>(*dialogue, "CouleurCombo"), "Olive");
    // Page 3 is the one being browsed, so Olive goes to the page colour at index 3. The colour of
    // curve 1 and the default of its ordinate keep their values.
    EXPECT_EQ(couleurCourbe[3], clOlive);
    EXPECT_EQ(Porteur().Couleur[1], clBlue);
    EXPECT_EQ(couleurOrdonnee[1], ordonnee);

    // Marked by line style, a colour is the curve's again, and its ordinate's default.
    Clique(C<GroupeRadio>(*dialogue, "ReperePageRG")->items().at(0));
    Choisit(C<BoiteCouleur>(*dialogue, "CouleurCombo"), "Teal");
    EXPECT_EQ(Porteur().Couleur[1], clTeal);
    EXPECT_EQ(couleurOrdonnee[1], clTeal);
    EXPECT_EQ(Ok(), QDialog::Accepted);
    EXPECT_EQ(reperePage, 0);
    EXPECT_TRUE(Porteur().SuperposePage);
}

TEST_F(DialogueCoordonnees, TheIndicatorAppliesToTheGraphAtOnceAndStaysAfterCancel)
{
    Pages(1, 10);
    TindicateurDlg indicateurs;
    ASSERT_GE(indicateurs.indicateurs.size(), 2U);
    TgrapheTav graphe;
    dialogue->Agraphe = &graphe;
    Courbe(1, "t", "x");
    optionsIndicateur = 0;
    Ouvre();
    EXPECT_EQ(C<QComboBox>(*dialogue, "IndicateurCombo")->count(), static_cast<int>(indicateurs.indicateurs.size()));
    Clique(C<QCheckBox>(*dialogue, "IndicateurCB"));
    Choisit(C<QComboBox>(*dialogue, "IndicateurCombo"), 1);
    EXPECT_EQ(graphe.indicateur, indicateurs.indicateurs[1].get());
    EXPECT_EQ(tabPages[1]->indicateurP, indicateurs.indicateurs[1].get());
    // Changing the check state of a list item emits the list's signal without a mouse click. The
    // options start at 0, so the single box ticked leaves exactly oiNom.
    C<QListWidget>(*dialogue, "OptionsIndicateurLB")->item(2)->setCheckState(Qt::Checked);
    EXPECT_EQ(optionsIndicateur, oiNom);

    // "Indicators settings" opens the indicator dialog kept since the start; after OK the list
    // is filled again, with no indicator chosen.
    bool vu = false;
    QuandModale<TindicateurDlg>([&vu, &indicateurs](TindicateurDlg& d) {
        vu = &d == &indicateurs;
        Clique(C<QPushButton>(d, "OKBtn"));
    });
    Clique(C<QToolButton>(*dialogue, "IndicateurBtn"));
    EXPECT_TRUE(vu);
    EXPECT_EQ(C<QComboBox>(*dialogue, "IndicateurCombo")->count(), static_cast<int>(indicateurs.indicateurs.size()));
    EXPECT_EQ(C<QComboBox>(*dialogue, "IndicateurCombo")->currentIndex(), -1);
    Clique(C<QPushButton>(*dialogue, "CancelBtn"));
    // The indicator was given to the graph and to the page at the moment of the choice, so Cancel
    // has nothing to take back. The carrier never held it and still has null.
    EXPECT_EQ(graphe.indicateur, indicateurs.indicateurs[1].get());
    EXPECT_EQ(optionsIndicateur, oiNom);
    EXPECT_EQ(Porteur().indicateur, nullptr);
}

// ---- From the graph window

class CoordonneesFenetre : public FenetreGrapheEssai {
protected:
    void SetUp() override
    {
        FenetreGrapheEssai::SetUp();
        // The window tests never use this member themselves: the window brings the dialog up, and
        // they reach it through QuandDialogue.
        dialogue = std::make_unique<TFcoordonneesPhys>();
    }
    void TearDown() override
    {
        dialogue.reset();
        FenetreGrapheEssai::TearDown();
    }
    TgrapheTav& G1() const { return *fenetre->Graphes[1]; }
    void Montre()
    {
        Grandeur("t", "s");
        Grandeur("x", "m");
        Grandeur("y", "m");
        Pages(1, 20);
        CreeFenetre();
        Lu();
        // The curves are built after the window has been told of the data, hence the wait. Tests
        // read titles and curves right after this call and need at least one of them.
        QTRY_VERIFY(G1().grapheOK && G1().courbes.Count() > 0);
    }
    std::unique_ptr<TFcoordonneesPhys> dialogue;
};

TEST_F(CoordonneesFenetre, CoordButtonOpensTheDialogOnTheCurrentGraphAndAppliesItOnOK)
{
    Montre();
    QAction* bouton = Enfant<QAction>("CoordonneesBtn");
    ASSERT_TRUE(bouton->isEnabled());
    const QString ancienY = G1().coordonnee[1].nomY;
    auto dessin = std::make_unique<Tdessin>(&G1());
    G1().Dessins.Add(std::move(dessin));

    bool vu = false;
    QuandDialogue([&vu, ancienY](TFcoordonneesPhys& d) {
        vu = true;
        EXPECT_EQ(d.Transfert->nomY[1], ancienY);
        EXPECT_FALSE(d.ListeConst);
        // Takes whichever of x and y is not plotted, so the ordinate changes whatever the graph
        // chose at the start. Without a real change the annotation would have no reason to go.
        Choisit(C<QComboBox>(d, "ListeY"), ancienY == "y" ? "x" : "y");
        Clique(C<QPushButton>(d, "OKBtn"));
    });
    bouton->trigger();
    EXPECT_TRUE(vu);
    EXPECT_NE(G1().coordonnee[1].nomY, ancienY);
    // Other quantities: the annotations of the old ones go.
    EXPECT_EQ(G1().Dessins.Count(), 0);
    // The name in the coordinates changes as soon as the dialog closes, but the curve is rebuilt
    // by a later redraw, so this comparison has to wait.
    QTRY_COMPARE(G1().courbes[0]->varY->nom, G1().coordonnee[1].nomY);

    // Cancel applies nothing.
    const QString choisi = G1().coordonnee[1].nomY;
    QuandDialogue([](TFcoordonneesPhys& d) {
        Choisit(C<QComboBox>(d, "ListeY"), "t");
        Clique(C<QPushButton>(d, "CancelBtn"));
    });
    bouton->trigger();
    EXPECT_EQ(G1().coordonnee[1].nomY, choisi);
}

TEST_F(CoordonneesFenetre, ADoubleClickOnAnOrdinateTitleAndAltCOpenIt)
{
    Montre();
    int ouvertures = 0;
    const auto annule = [&ouvertures](TFcoordonneesPhys& d) {
        ++ouvertures;
        Clique(C<QPushButton>(d, "CancelBtn"));
    };
    const QRect titre = G1().coordonnee[1].regionTitre;
    ASSERT_FALSE(titre.isEmpty());
    QuandDialogue(annule);
    fenetre->PaintBoxMouseDown(Boite(1), Qt::LeftButton, {}, true, titre.center().x(), titre.center().y());
    EXPECT_EQ(ouvertures, 1);

    fenetre->activateWindow();
    // A shortcut reaches a widget of the active window that has the focus, so both are settled
    // before the key is sent.
    QTRY_VERIFY(fenetre->isActiveWindow());
    Boite(1)->setFocus();
    QuandDialogue(annule);
    QTest::keyClick(Boite(1), Qt::Key_C, Qt::AltModifier);
    QTRY_COMPARE(ouvertures, 2);
}

// What the dialog sets goes with the document and comes back with it.
using CoordonneesDocument = ConfigEssai;

TEST_F(CoordonneesDocument, TheChoicesOfTheDialogAreSavedAndReadBack)
{
    TFcoordonneesPhys dialogue;
    fenetre->resize(1000, 650);
    fenetre->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fenetre.get()));
    EnvoieMajDirect(fenetre.get(), MajFinFichier);
    TgrapheTav& G1 = G(1);
    QTRY_VERIFY(G1.grapheOK);

    // The graph plots x and y against t: x goes, y is drawn in teal with axes through zero.
    QuandDialogue([](TFcoordonneesPhys& d) {
        auto* onglets = C<QTabBar>(d, "VariableLB");
        ASSERT_EQ(onglets->count(), 2);
        EXPECT_EQ(onglets->tabText(0), "x=f(t)");
        // Deleting the first curve moves the second into its place: y becomes curve 1, and the
        // colour chosen next is the colour of that curve.
        Clique(C<QPushButton>(d, "DeleteBtn"));
        EXPECT_EQ(onglets->tabText(0), "y=f(t)");
        Choisit(C<BoiteCouleur>(d, "CouleurCombo"), "Teal");
        ASSERT_FALSE(C<QCheckBox>(d, "GraduationZeroCB")->isChecked());
        Clique(C<QCheckBox>(d, "GraduationZeroCB"));
        Clique(C<QPushButton>(d, "OKBtn"));
    });
    Action("CoordonneesBtn")->trigger();
    ASSERT_EQ(G1.coordonnee[1].nomY, "y");
    QTRY_COMPARE(G1.NbreOrdonnee, 1);

    const QString nom = Chemin("coordonnees.tw3");
    ASSERT_TRUE(EcritFichierTw3(nom));
    // Plays the opening of a file step by step: the window is told first, then the document and
    // the view are emptied, the file is read, the reading flag is lowered and the window is told
    // of the end. With everything emptied in between, the values checked below can come only from
    // the file.
    EnvoieMajDirect(fenetre.get(), MajDebutFichier);
    RazDocument();
    vue.Vide();
    NomFichierData = nom;
    ASSERT_TRUE(LitFichierTw3());
    lectureEnCours = false;
    EnvoieMajDirect(fenetre.get(), MajFinFichier);
    EXPECT_EQ(G1.coordonnee[1].nomY, "y");
    EXPECT_TRUE(G1.coordonnee[2].nomY.isEmpty());
    EXPECT_EQ(G1.coordonnee[1].couleur, clTeal);
    EXPECT_TRUE(G1.OptionGraphe.contient(OgZeroGradue));
}

// Alt+C on the main frame, the graph window being its active child.
class CoordonneesCadre : public Cadre {
protected:
    void TearDown() override
    {
        FgrapheVariab = nullptr;
        Cadre::TearDown();
    }
    static void AjouteVariable(const char* nom, const char* unite)
    {
        auto g = std::make_unique<Tgrandeur>();
        g->init(QString::fromLatin1(nom), QString::fromLatin1(unite), QString(), ::Variable);
        AjouteGrandeur(g);
    }
};

TEST_F(CoordonneesCadre, AltCInTheFrameOpensTheAxesDialogOfTheGraph)
{
    AjouteVariable("t", "s");
    AjouteVariable("x", "m");
    MajListesGrandeurs();
    CreePages(1, 20);
    // The order of the two calls above gives t index 0 and x index 1, so the page holds the line x
    // = 2t, from (0, 0) to (19, 38).
    for (int i = 0; i < 20; ++i) {
        tabPages[1]->ValeurVar[0][i] = i;
        tabPages[1]->ValeurVar[1][i] = 2.0 * i;
    }
    Cree();
    // The frame is its parent, yet it lives on the stack: it is destroyed when the test body ends
    // and then leaves its parent's children. The frame must outlive it, or it would be deleted
    // twice.
    TFcoordonneesPhys dialogue(cadre.get());
    cadre->resize(1100, 750);
    cadre->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(cadre.get()));
    auto* graphe = qobject_cast<TFgrapheVariab*>(cadre->OuvreFenetre(TfenetreCadre::grapheVariab));
    ASSERT_NE(graphe, nullptr);
    EnvoieMajDirect(graphe, MajFinFichier);
    QTRY_VERIFY(graphe->Graphes[1]->grapheOK);
    cadre->activateWindow();
    QTRY_VERIFY(cadre->isActiveWindow());
    // The key is sent below to whichever widget has the focus, so the graph's paint box must hold
    // it for the shortcut to start from the graph.
    graphe->PaintBox(1)->setFocus();

    bool ouvert = false;
    QuandModal<TFcoordonneesPhys>([&ouvert](TFcoordonneesPhys* d) {
        ouvert = true;
        EXPECT_EQ(d->Transfert->nomY[1], "x");
        Clique(C<QPushButton>(*d, "CancelBtn"));
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
    QTRY_VERIFY(ouvert);
}

TEST_F(DialogueCoordonnees, TheColoursVectorsAndUnitButtonsOpenTheirDialogs)
{
    Courbe(1, "t", "x");
    CableDialoguesGraphe(dialogue.get(), nullptr);
    Ouvre();

    bool couleurs = false;
    QuandModale<TOptionCouleurDlg>([&couleurs](TOptionCouleurDlg& d) {
        couleurs = d.DlgGraphique == nullptr;
        Clique(C<QPushButton>(d, "CancelBtn"));
    });
    Clique(C<QToolButton>(*dialogue, "OptionsBtn"));
    QTRY_VERIFY(couleurs);
    EXPECT_EQ(OptionCouleurDlg, nullptr);

    QString positions;
    QuandModale<TOptionsVitesseDlg>([&positions](TOptionsVitesseDlg& d) {
        positions = C<QLabel>(d, "LabelX")->text() + QLatin1Char(';') + C<QLabel>(d, "LabelY")->text();
        Clique(C<QPushButton>(d, "OKBtn"));
    });
    // Called directly, since the button is hidden for a curve such as x against t, whose
    // coordinates are not a pair of positions.
    dialogue->OptionsVitesseBtnClick();
    QTRY_COMPARE(positions, QStringLiteral("Abscissa = t;y-coordinate = x"));

    QuandModale<TunitGrapheDlg>([](TunitGrapheDlg& d) {
        Clique(C<QCheckBox>(d, "UniteYCB"));
        C<QLineEdit>(d, "EditUniteY")->setText(QStringLiteral("km"));
        Clique(C<QPushButton>(d, "OKBtn"));
    });
    Clique(C<QPushButton>(*dialogue, "UniteImposeeBtn"));
    QTRY_VERIFY(x->UniteGrapheImposee);
    EXPECT_EQ(x->UniteGraphe, QStringLiteral("km"));
    EXPECT_FALSE(t->UniteGrapheImposee);
    // The unit dialog is still there after OK, unlike the colour dialog, whose pointer is null
    // again once it is closed. The test therefore deletes it.
    delete unitGrapheDlg;
}

} // namespace
