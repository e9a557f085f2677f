/*
 * Drives the model panel of the graph window through its actions, keys and handlers, then reads
 * the result back from the widgets and the graph's options. Most tests open the panel with Ouvre()
 * first, and those that need a model put its text in the memo with Texte(). Where a key only posts
 * a request, the test checks the posted message, then lets the event loop run until the model is
 * compiled. The layout and pointer tests call the window's methods directly, so they choose the
 * moment at which the sizes or the label are worked out.
 */
#include "modele_essai.h"

#include "graphwin/gripsplitter.h"
#include "reglages/options_reglages.h"

#include <QAbstractButton>
#include <QAction>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTextBlock>
#include <QToolBar>

namespace {

class PanneauModele : public FenetreModele {};

TEST_F(PanneauModele, TheFitButtonAndF9OpenAndFoldThePanel)
{
    // This action is only read, never triggered: its check mark has to follow the panel when
    // another action opens or folds it.
    QAction* item = Enfant<QAction>("ModeleItem");
    EXPECT_FALSE(fenetre->PanelModeleOuvert());
    Enfant<QAction>("ModeleBtn")->trigger();
    EXPECT_TRUE(fenetre->PanelModeleOuvert());
    EXPECT_TRUE(item->isChecked());
    Enfant<QAction>("ModeleBtn")->trigger();
    EXPECT_FALSE(fenetre->PanelModeleOuvert());
    EXPECT_FALSE(item->isChecked());

    // Qt gives a widget the keyboard focus only inside the active window, so the activation comes
    // before setFocus().
    fenetre->activateWindow();
    Memo()->setFocus();
    QTest::keyClick(Memo(), Qt::Key_F9);
    EXPECT_TRUE(fenetre->PanelModeleOuvert());
    QTest::keyClick(Memo(), Qt::Key_F9);
    EXPECT_FALSE(fenetre->PanelModeleOuvert());

    // Without a valid main graph the panel stays folded.
    fenetre->Graphes[1]->grapheOK = false;
    fenetre->ModeleBtnClick();
    EXPECT_FALSE(fenetre->PanelModeleOuvert());
}

TEST_F(PanneauModele, TheTextTakesItsLinesAndLeavesRoomForTheParameters)
{
    Ouvre();
    // QFontInfo gives the size really used; QFont::pixelSize() would be -1 for a font set in
    // points. Heights are then counted in lines of F * 5 / 4 pixels, multiplied before dividing:
    // with F = 13, six lines make 390 / 4 = 97.
    const int F = QFontInfo(Memo()->font()).pixelSize();
    auto* groupe = Enfant<QGroupBox>("MemoModeleGB");
    auto* parametres = Enfant<QWidget>("PanelAjuste");
    // A lambda, because the panel's height has to be read again after each resize.
    const auto hauteurUtile = [&] {
        return Enfant<QWidget>("PanelModele")->height() - Enfant<QToolBar>("ModeleToolBar")->height();
    };
    QStringList vingt;
    for (int i = 1; i <= 20; ++i)
        vingt << QStringLiteral("'line %1").arg(i);

    fenetre->RedimensionnePanelModele();
    EXPECT_EQ(groupe->height(), 6 * F * 5 / 4);

    Texte(vingt.join(u'\n'));
    fenetre->resize(1000, 24 * F * 5 / 4 + 400);
    // The event loop has to run for the new window size to reach the panel's layout; measured at
    // once, the heights could still be the old ones.
    QTest::qWait(50);
    fenetre->RedimensionnePanelModele();
    const int H = hauteurUtile();
    // Twenty lines of text ask for 24 line heights. That height is expected only when enough room
    // is left beside the parameters, so the test stops here if fonts or styles make the window too
    // short.
    ASSERT_GE(H - 24 * F * 5 / 4 - parametres->height(), 76) << "the window is too short for this case";
    EXPECT_EQ(groupe->height(), 24 * F * 5 / 4);

    // A short window: the text and the parameters each take a third.
    fenetre->resize(1000, 24 * F * 5 / 4 + 150);
    QTest::qWait(50);
    fenetre->RedimensionnePanelModele();
    EXPECT_EQ(groupe->height(), hauteurUtile() / 3);
    EXPECT_EQ(parametres->height(), hauteurUtile() / 3);
}

TEST_F(PanneauModele, KeypadEnterAppliesTheModelAndMainEnterStartsALine)
{
    Ouvre();
    Texte(QStringLiteral("x=a*t+b"));
    // With the caret at the end, Return adds an empty second block instead of cutting the formula
    // in two.
    QTextCursor fin = Memo()->textCursor();
    fin.movePosition(QTextCursor::End);
    Memo()->setTextCursor(fin);
    fenetre->messagesPostes.clear();
    QTest::keyClick(Memo(), Qt::Key_Return);
    EXPECT_EQ(Memo()->document()->blockCount(), 2);
    EXPECT_TRUE(fenetre->messagesPostes.empty());

    // Qt tells the keypad's Key_Enter from the main Key_Return. The block count staying at 2 shows
    // that the key was not also typed into the text.
    QTest::keyClick(Memo(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(Memo()->document()->blockCount(), 2);
    ASSERT_EQ(fenetre->messagesPostes.size(), 1U);
    EXPECT_EQ(fenetre->messagesPostes[0], std::make_pair(WM_TAV_CALCUL, 1));
    // The update compiles the model and shows its parameters.
    ASSERT_TRUE(QTest::qWaitFor([] { return NbreParametres[ParamNormal] == 2; }, 2000));
    EXPECT_TRUE(fenetre->etatModele.contient(ModeleDefini));
    EXPECT_TRUE(Enfant<QWidget>("PanelParam1")->isVisible());
    EXPECT_EQ(Enfant<QWidget>("PanelParam1")->findChild<QLabel*>()->text(), "a");

    // Any typed character asks for the text to be compiled again.
    QTest::keyClick(Memo(), Qt::Key_Space);
    EXPECT_TRUE(fenetre->etatModele.estVide());
}

TEST_F(PanneauModele, TheResultsLineUnderThePointerShowsItsLastExplanation)
{
    Ouvre();
    Resultats()->setPlainText(QStringLiteral("first\nsecond\nthird"));
    fenetre->hintMemoResultat = {QStringLiteral("old"), QStringLiteral("other"), QStringLiteral("new")};
    fenetre->LigneMemoResultat = {1, 2, 1};
    auto* etiquette = Enfant<QLabel>("hintResultatLabel");
    // Aims at the middle of the caret's rectangle at the start of the block, which lies in that
    // line whatever the font.
    const auto sur = [&](int ligne) {
        const QTextBlock bloc = Resultats()->document()->findBlockByNumber(ligne);
        QTextCursor curseur(bloc);
        fenetre->memoResultatMouseMove(Resultats()->cursorRect(curseur).center());
    };
    sur(1);
    EXPECT_TRUE(etiquette->isVisible());
    EXPECT_EQ(etiquette->text(), "new");
    EXPECT_EQ(Resultats()->toolTip(), "new");
    EXPECT_EQ(etiquette->x(), 4);
    sur(0);
    EXPECT_FALSE(etiquette->isVisible());
    EXPECT_TRUE(Resultats()->toolTip().isEmpty());
    sur(2);
    EXPECT_EQ(etiquette->text(), "other");
}

TEST_F(PanneauModele, AutomaticPlottingIsTheAbsenceOfTheManualOption)
{
    Ouvre();
    auto* trace = Enfant<QAbstractButton>("TraceAutoCB");
    EXPECT_TRUE(trace->isChecked());
    trace->click();
    EXPECT_TRUE(fenetre->Graphes[1]->OptionModele.contient(OmManuel));
    trace->click();
    EXPECT_FALSE(fenetre->Graphes[1]->OptionModele.contient(OmManuel));

    // The option is changed without the button, so only folding and reopening the panel can bring
    // the button back in step with it.
    fenetre->Graphes[1]->OptionModele.fixe(OmManuel, true);
    fenetre->AffichePanelModele(false);
    Ouvre();
    EXPECT_FALSE(trace->isChecked());
}

TEST_F(PanneauModele, TheAnglesButtonOffersTheOtherUnit)
{
    Ouvre();
    angleEnDegre = false;
    // The user refuses. The question names the unit not in use, degrees here, and the refusal must
    // leave both the flag and the label on radians.
    utilisateur->reponses = {false};
    Enfant<QAction>("TrigoBtn")->trigger();
    ASSERT_EQ(utilisateur->questions.size(), 1U);
    EXPECT_EQ(utilisateur->questions[0].texte, "Angles in degrees");
    EXPECT_FALSE(angleEnDegre);
    EXPECT_EQ(Enfant<QLabel>("TrigoLabel")->text(), "Angles in radians");
}

TEST_F(PanneauModele, ZoomOutWidensTheCurrentGraph)
{
    // A reference to the live axis: after the zoom it reads the new bounds, which is why the old
    // width is copied first. A width of 20 has to grow beyond 30.
    const Tmonde& abscisse = fenetre->Graphes[1]->monde[mondeX];
    const double avant = abscisse.maxi - abscisse.mini;
    Enfant<QAction>("ZoomArBtn")->trigger();
    EXPECT_GT(abscisse.maxi - abscisse.mini, 1.5 * avant);
    EXPECT_TRUE(fenetre->Graphes[1]->useZoom);
}

} // namespace
