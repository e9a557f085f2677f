// The keys of the running frame: where a window's own key and a menu's shortcut are the same
// key, the window that has the focus wins.
#include "cadre_ouvert_test.h"

#include "acquisition/CourbesU.h"
#include "graphwin/coordonneesphys.h"
#include "graphwin/curseurmodele.h"
#include "graphwin/graphvar_courbes.h"
#include "graphwin/savepositiondlg.h"
#include "graphwin/zoommanuel.h"
#include "util/tavutil_messages.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>

#include <algorithm>

namespace {

class ToucheCadre : public CadreOuvert {
protected:
    // Where the keys go: the control with the focus, the frame itself when none has it.
    QWidget* Focus() const
    {
        QWidget* focus = QApplication::focusWidget();
        return focus != nullptr ? focus : cadre.get();
    }
    // After a dialog the window system gives the frame back its activation.
    void ActiveCadre()
    {
        cadre->activateWindow();
        // A dialog that belongs to the frame counts as its activation: wait for the frame itself.
        QTRY_COMPARE(QApplication::activeWindow(), cadre.get());
    }
};

TEST_F(ToucheCadre, F2InTheMemoUpdatesElsewhereSaves)
{
    Ouvre();
    QSignalSpy sauve(Commande("FileSaveItem"), &QAction::triggered);
    Active(FValeurs);
    Dans<QTabWidget>(FValeurs, "Feuillets")->setCurrentWidget(Dans<QWidget>(FValeurs, "ExpSheet"));
    auto* memo = Dans<QTextEdit>(FValeurs, "Memo");
    memo->setFocus();
    QTRY_VERIFY(memo->hasFocus());
    memo->setPlainText(QStringLiteral("v=2*x"));
    QTest::keyClick(memo, Qt::Key_F2);
    EXPECT_NE(IndexNom(QStringLiteral("v")), grandeurInconnue);
    EXPECT_EQ(sauve.count(), 0);
    EXPECT_EQ(enregistrements, 0);

    Active(FgrapheVariab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    EXPECT_EQ(sauve.count(), 1);

    // In the graph window F2 updates a model text that waits for it.
    FgrapheVariab->AffichePanelModele(true);
    auto* modele = Dans<QTextEdit>(FgrapheVariab, "memoModele");
    modele->setFocus();
    QTest::keyClicks(modele, QStringLiteral("x=a*t+b"));
    ASSERT_TRUE(Dans<QAbstractButton>(FgrapheVariab, "MajBtn")->isEnabled());
    QTest::keyClick(modele, Qt::Key_F2);
    EXPECT_EQ(sauve.count(), 1);
    QTRY_VERIFY(FgrapheVariab->etatModele.contient(ModeleDefini));
}

// F2 typed in the graph window's model text is its Update, as the status line names it, whatever
// the update button shows: a model too short for the button, or one updated already, is compiled
// again and the document is not saved.
TEST_F(ToucheCadre, F2InTheModelTextUpdatesTheModelAndNeverSaves)
{
    Ouvre();
    QSignalSpy sauve(Commande("FileSaveItem"), &QAction::triggered);
    Active(FgrapheVariab);
    FgrapheVariab->AffichePanelModele(true);
    auto* modele = Dans<QTextEdit>(FgrapheVariab, "memoModele");
    modele->clear();
    modele->setFocus();
    QTRY_VERIFY(modele->hasFocus());
    QTest::keyClicks(modele, QStringLiteral("x=k*t"));
    ASSERT_FALSE(FgrapheVariab->etatModele.contient(ModeleDefini));
    QTest::keyClick(modele, Qt::Key_F2);
    QTRY_VERIFY(FgrapheVariab->etatModele.contient(ModeleDefini));
    EXPECT_EQ(tabParametres[ParamNormal][1]->nom, QStringLiteral("k"));
    ASSERT_FALSE(Dans<QAbstractButton>(FgrapheVariab, "MajBtn")->isEnabled());
    QTest::keyClick(modele, Qt::Key_F2);
    QCoreApplication::processEvents();
    EXPECT_TRUE(FgrapheVariab->etatModele.contient(ModeleDefini));
    EXPECT_EQ(sauve.count(), 0);
    EXPECT_EQ(enregistrements, 0);
}

TEST_F(ToucheCadre, F3InTheGraphWindowFitsElsewhereOpens)
{
    Ouvre();
    // The document opened brings the graph window to the front.
    EXPECT_EQ(FenetreActive(), FgrapheVariab);
    FermeDialoguesFichier();
    QSignalSpy ouvre(Commande("FileOpenItem"), &QAction::triggered);
    // The panel closed, F3 does nothing, and opens no file either.
    QTest::mouseClick(FgrapheVariab->PaintBox(1), Qt::LeftButton, {},
                      FgrapheVariab->PaintBox(1)->rect().center());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    EXPECT_EQ(ouvre.count(), 0);

    FgrapheVariab->AffichePanelModele(true);
    Dans<QTextEdit>(FgrapheVariab, "memoModele")->setPlainText(QStringLiteral("x=a*t+b"));
    // The user was in the quantities window, then comes back to the graph by its button.
    Active(FValeurs);
    Dans<QTextEdit>(FValeurs, "Memo")->setFocus();
    Commande("GrapheBtn")->trigger();
    QTRY_COMPARE(FenetreActive(), FgrapheVariab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    EXPECT_TRUE(tabPages[1]->ModeleCalcule);
    EXPECT_EQ(ouvre.count(), 0);

    Active(FValeurs);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    EXPECT_EQ(ouvre.count(), 1);
}

TEST_F(ToucheCadre, F3AfterTheGraphButtonAndAFitFromItsMenuOpensNothing)
{
    Ouvre();
    FermeDialoguesFichier();
    QSignalSpy ouvre(Commande("FileOpenItem"), &QAction::triggered);
    // A cell of the table, the frame's Graph button, then Fit > Parabola.
    Active(FValeurs);
    auto* grille = Dans<QTableView>(FValeurs, "gridVariab");
    QTest::mouseClick(grille->viewport(), Qt::LeftButton, {},
                      grille->visualRect(grille->model()->index(2, 1)).center());
    Commande("GrapheBtn")->trigger();
    QTRY_COMPARE(FenetreActive(), FgrapheVariab);
    Dans<QAction>(FgrapheVariab, "ParaboleItem")->trigger();
    // The program finishes what the command left to do before the user's next key.
    QCoreApplication::processEvents();
    QTest::keyClick(Focus(), Qt::Key_F3);
    EXPECT_EQ(ouvre.count(), 0);
    // With the panel opened by its button, F3 fits again.
    Dans<QAction>(FgrapheVariab, "ModeleBtn")->trigger();
    ASSERT_TRUE(FgrapheVariab->PanelModeleOuvert());
    tabPages[1]->ModeleCalcule = false;
    QTest::keyClick(Focus(), Qt::Key_F3);
    EXPECT_TRUE(tabPages[1]->ModeleCalcule);
    EXPECT_EQ(ouvre.count(), 0);
}

// The status line names F3 on the Adjust button only while F3 fits: with the keys in another
// window F3 opens a file, and the hint says nothing of it.
TEST_F(ToucheCadre, TheAdjustHintNamesF3OnlyWhileF3Fits)
{
    Ouvre();
    FgrapheVariab->AffichePanelModele(true);
    Dans<QTextEdit>(FgrapheVariab, "memoModele")->setPlainText(QStringLiteral("x=a*t+b"));
    Commande("WindowMosaiqueVert")->trigger();
    FermeDialoguesFichier();
    QSignalSpy ouvre(Commande("FileOpenItem"), &QAction::triggered);
    auto* ajuste = Dans<QWidget>(FgrapheVariab, "AjusteBtn");
    ASSERT_TRUE(ajuste->isVisible());
    const auto survole = [ajuste] {
        QTest::mouseMove(ajuste->window(), ajuste->mapTo(ajuste->window(), QPoint(1, 1)));
        QTest::mouseMove(ajuste, ajuste->rect().center());
    };
    const auto ligne = [this] { return cadre->statusBar()->currentMessage(); };

    // The user types in the expressions, then points at the graph's Adjust button.
    Active(FValeurs);
    Dans<QTextEdit>(FValeurs, "Memo")->setFocus();
    QTRY_VERIFY(FValeurs->isAncestorOf(Focus()));
    survole();
    QTRY_COMPARE(ligne(), QStringLiteral("Automatic adjustment of the parameters"));
    QTest::keyClick(Focus(), Qt::Key_F3);
    EXPECT_EQ(ouvre.count(), 1);
    EXPECT_FALSE(tabPages[1]->ModeleCalcule);
    ActiveCadre();

    // A click in the graph brings the keys there: the hint under the pointer says so at once.
    Active(FgrapheVariab);
    FermeDialoguesFichier();
    FgrapheVariab->PaintBox(1)->setFocus(Qt::MouseFocusReason);
    QTRY_COMPARE(ligne(), QStringLiteral("Automatic adjustment of the parameters (F3)"));
    QTest::keyClick(Focus(), Qt::Key_F3);
    EXPECT_TRUE(tabPages[1]->ModeleCalcule);
    EXPECT_EQ(ouvre.count(), 1);
}

TEST_F(ToucheCadre, TheGraphKeysActWhereTheFocusIsLeftInTheGraphWindow)
{
    Ouvre();
    Active(FgrapheVariab);
    // The fit panel is folded: nothing in it holds the keys the user types.
    const QWidget* panneau = Dans<QWidget>(FgrapheVariab, "PanelModele");
    EXPECT_FALSE(panneau->isAncestorOf(QApplication::focusWidget()));
    int ouvertures = 0;
    QuandModal<TSavePositionDlg>([&ouvertures](TSavePositionDlg* dialogue) {
        ++ouvertures;
        dialogue->reject();
    });
    // The crosshair from the Tools button, then F10 where the focus is.
    Dans<QAction>(FgrapheVariab, "CurReticuleItem")->trigger();
    QTest::keyClick(Focus(), Qt::Key_F10);
    QTRY_COMPARE(ouvertures, 1);
    ActiveCadre();

    // Folding the panel with the focus in its text sends the focus back to the graph.
    FgrapheVariab->AffichePanelModele(true);
    auto* memo = Dans<QTextEdit>(FgrapheVariab, "memoModele");
    memo->setFocus();
    QTRY_VERIFY(memo->hasFocus());
    FgrapheVariab->AffichePanelModele(false);
    EXPECT_TRUE(FgrapheVariab->isAncestorOf(Focus()) || Focus() == FgrapheVariab);
    EXPECT_FALSE(panneau->isAncestorOf(Focus()));
}

TEST_F(ToucheCadre, TheGraphKeysTypedInTheMarkerTableActOnTheGraph)
{
    Ouvre();
    Active(FgrapheVariab);
    FgrapheVariab->AffichePanelModele(true);
    auto* memo = Dans<QTextEdit>(FgrapheVariab, "memoModele");
    memo->setPlainText(QStringLiteral("x=a*t+b"));
    QTest::keyClick(memo, Qt::Key_F3);
    QTRY_VERIFY(indexCourbeModele >= 0);
    // The fit crosshair opens the table, where the user clicks a cell.
    Dans<QAction>(FgrapheVariab, "CurReticuleDataNewItem")->trigger();
    ASSERT_NE(CurseurModeleDlg, nullptr);
    auto* table = CurseurModeleDlg->findChild<QTableWidget*>(QStringLiteral("Tableau"));
    const auto dansLaTable = [table] {
        table->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(table->window()));
        table->setFocus();
        QTRY_VERIFY(table->hasFocus());
    };
    dansLaTable();
    FermeDialoguesFichier();
    QSignalSpy ouvre(Commande("FileOpenItem"), &QAction::triggered);
    tabPages[1]->ModeleCalcule = false;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    EXPECT_TRUE(tabPages[1]->ModeleCalcule);
    EXPECT_EQ(ouvre.count(), 0);
    // The key acted: the user is back in the graph.
    QTRY_COMPARE(QApplication::activeWindow(), cadre.get());

    dansLaTable();
    bool enregistre = false;
    QuandModal<TSavePositionDlg>([&enregistre](TSavePositionDlg* dialogue) {
        enregistre = true;
        dialogue->reject();
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
    QTRY_VERIFY(enregistre);
}

TEST_F(ToucheCadre, WithNoControlFocusedTheActiveWindowHasTheKeys)
{
    Ouvre();
    FermeDialoguesFichier();
    QSignalSpy ouvre(Commande("FileOpenItem"), &QAction::triggered);
    Active(FgrapheVariab);
    FgrapheVariab->AffichePanelModele(true);
    Dans<QTextEdit>(FgrapheVariab, "memoModele")->setPlainText(QStringLiteral("x=a*t+b"));
    QApplication::focusWidget()->clearFocus();
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    QTest::keyClick(cadre.get(), Qt::Key_F3);
    EXPECT_TRUE(tabPages[1]->ModeleCalcule);
    EXPECT_EQ(ouvre.count(), 0);
}

TEST_F(ToucheCadre, F1GivesTheHelpMessage)
{
    Ouvre();
    for (QWidget* fenetre : {static_cast<QWidget*>(FgrapheVariab), static_cast<QWidget*>(FValeurs)}) {
        Active(fenetre);
        utilisateur.erreurs.clear();
        QTest::keyClick(Focus(), Qt::Key_F1);
        EXPECT_EQ(utilisateur.textesErreurs(), QStringList{texteAideAbsente});
    }
}

TEST_F(ToucheCadre, TheManualScaleTakesTheTypedCellsAndOKAppliesThem)
{
    Ouvre();
    Active(FgrapheVariab);
    bool ouvert = false;
    QuandModal<TZoomManuelDlg>([&ouvert](TZoomManuelDlg* dialogue) {
        ouvert = true;
        auto* grille = dialogue->findChild<QTableWidget*>(QStringLiteral("MinMaxGrid"));
        // The dialog opens in its first cell: 1, Tab, 3, Return as a user types them.
        QTRY_COMPARE(QApplication::focusWidget(), grille);
        EXPECT_EQ(grille->currentRow(), 1);
        EXPECT_EQ(grille->currentColumn(), 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_3);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Return commits the cell and moves on to the next one that takes a value (the
        // graduation shows "Auto"); the dialog stays.
        QTRY_COMPARE(grille->currentRow(), 2);
        EXPECT_EQ(grille->currentColumn(), 1);
        EXPECT_EQ(grille->item(1, 2)->text(), QStringLiteral("3"));
        EXPECT_TRUE(dialogue->isVisible());
        dialogue->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
    });
    FgrapheVariab->findChild<QAction*>(QStringLiteral("ZoomManuelBtn"))->trigger();
    ASSERT_TRUE(ouvert);
    const TgrapheTav& G = *FgrapheVariab->Graphes[1];
    EXPECT_TRUE(G.useDefaut);
    EXPECT_DOUBLE_EQ(G.monde[mondeX].mini, 1);
    EXPECT_DOUBLE_EQ(G.monde[mondeX].maxi, 3);
}

// A range of a fiftieth of a percent is a zoom on a detail: it is drawn. A range of one value
// cannot be: the user is told, and the dialog stays open for another.
TEST_F(ToucheCadre, TheManualScaleTakesANarrowRangeAndRefusesARangeOfOneValue)
{
    Ouvre();
    Active(FgrapheVariab);
    const auto tape = [](TZoomManuelDlg* dialogue, const char* mini, const char* maxi) {
        auto* grille = dialogue->findChild<QTableWidget*>(QStringLiteral("MinMaxGrid"));
        grille->item(1, 1)->setText(QString::fromLatin1(mini));
        grille->item(1, 2)->setText(QString::fromLatin1(maxi));
        dialogue->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
    };
    QuandModal<TZoomManuelDlg>([&tape](TZoomManuelDlg* dialogue) { tape(dialogue, "5", "5.02"); });
    FgrapheVariab->findChild<QAction*>(QStringLiteral("ZoomManuelBtn"))->trigger();
    const TgrapheTav& G = *FgrapheVariab->Graphes[1];
    EXPECT_TRUE(G.useDefaut);
    EXPECT_DOUBLE_EQ(G.monde[mondeX].mini, 5);
    EXPECT_DOUBLE_EQ(G.monde[mondeX].maxi, 5.02);

    bool resteOuvert = false;
    utilisateur.erreurs.clear();
    QuandModal<TZoomManuelDlg>([&](TZoomManuelDlg* dialogue) {
        tape(dialogue, "7", "7");
        resteOuvert = dialogue->isVisible();
        dialogue->findChild<QPushButton*>(QStringLiteral("CancelBtn"))->click();
    });
    FgrapheVariab->findChild<QAction*>(QStringLiteral("ZoomManuelBtn"))->trigger();
    EXPECT_TRUE(resteOuvert);
    EXPECT_EQ(utilisateur.textesErreurs().size(), 1);
    EXPECT_TRUE(utilisateur.textesErreurs().value(0).startsWith("The minimum and the maximum of "))
        << utilisateur.textesErreurs().join(u'|').toStdString();
    EXPECT_DOUBLE_EQ(G.monde[mondeX].mini, 5);
    EXPECT_DOUBLE_EQ(G.monde[mondeX].maxi, 5.02);
}

// 0 to 1 is a range like any other: typed for the abscissa or the ordinate it is drawn, and the
// dialog shows it again.
TEST_F(ToucheCadre, TheManualScaleKeepsARangeFromZeroToOne)
{
    Ouvre();
    Active(FgrapheVariab);
    QuandModal<TZoomManuelDlg>([](TZoomManuelDlg* dialogue) {
        auto* grille = dialogue->findChild<QTableWidget*>(QStringLiteral("MinMaxGrid"));
        for (int ligne : {1, 2}) {
            grille->item(ligne, 1)->setText(QStringLiteral("0"));
            grille->item(ligne, 2)->setText(QStringLiteral("1"));
        }
        dialogue->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
    });
    FgrapheVariab->findChild<QAction*>(QStringLiteral("ZoomManuelBtn"))->trigger();
    const TgrapheTav& G = *FgrapheVariab->Graphes[1];
    QTRY_VERIFY(G.modif.vide());
    for (const TindiceMonde m : {mondeX, mondeY}) {
        SCOPED_TRACE(m);
        EXPECT_TRUE(G.monde[static_cast<std::size_t>(m)].defini);
        EXPECT_EQ(G.monde[static_cast<std::size_t>(m)].mini, 0);
        EXPECT_EQ(G.monde[static_cast<std::size_t>(m)].maxi, 1);
    }
    int lignes = 0;
    QuandModal<TZoomManuelDlg>([&lignes](TZoomManuelDlg* dialogue) {
        auto* grille = dialogue->findChild<QTableWidget*>(QStringLiteral("MinMaxGrid"));
        lignes = grille->rowCount();
        dialogue->findChild<QPushButton*>(QStringLiteral("CancelBtn"))->click();
    });
    FgrapheVariab->findChild<QAction*>(QStringLiteral("ZoomManuelBtn"))->trigger();
    EXPECT_EQ(lignes, 3); // the titles, t and x
}

TEST_F(ToucheCadre, NewSimulationLeavesTheQuantitiesWindowInFront)
{
    // From a document whose graph is in front, and again with the windows of the simulation.
    Ouvre();
    for (int fois = 0; fois < 2; ++fois) {
        ASSERT_EQ(FenetreActive(), FgrapheVariab);
        Commande("NewSimulationItem")->trigger();
        ASSERT_NE(FValeurs, nullptr);
        // The program finishes what the command left to do before the user's next key.
        QCoreApplication::processEvents();
        EXPECT_EQ(FenetreActive(), FValeurs) << fois;
        Active(FgrapheVariab);
    }
}

// A new simulation or acquisition is a document without a file: the caption no longer names the
// one before.
TEST_F(ToucheCadre, ANewDocumentTakesTheFileNameOutOfTheCaption)
{
    // The menu the command is chosen from takes its hint off the status bar as it closes; the
    // program handles that while the old document goes.
    FixePompeMessages([] { QCoreApplication::processEvents(); });
    struct SansPompe {
        ~SansPompe() { FixePompeMessages({}); }
    } sansPompe;
    CableCourbes(*cadre);
    for (const char* commande : {"NewSimulationItem", "CourbesItem"}) {
        SCOPED_TRACE(commande);
        Ouvre();
        ASSERT_TRUE(cadre->windowTitle().contains(QStringLiteral("mesures.tw3")));
        ASSERT_TRUE(Commande(commande)->isEnabled());
        QCoreApplication::postEvent(cadre.get(), new QStatusTipEvent(QString()));
        Commande(commande)->trigger();
        ASSERT_EQ(pageCourante, std::string(commande) == "NewSimulationItem" ? 1 : 0);
        // As the command leaves it, and once the frame has handled what came after.
        for (int fois = 0; fois < 2; ++fois) {
            EXPECT_TRUE(cadre->Titre().startsWith(QStringLiteral("Tavinexo"))) << fois;
            EXPECT_FALSE(cadre->windowTitle().contains(QStringLiteral("mesures")))
                << cadre->windowTitle().toStdString();
            QCoreApplication::processEvents();
        }
    }
}

TEST_F(ToucheCadre, AltCOpensTheAxesDialogOverItsWindowAndOnScreen)
{
    Ouvre();
    const QRect ecran = cadre->screen()->availableGeometry();
    // The frame off the screen's centre, then in its corner where the dialog cannot be centred.
    for (const QRect& place : {QRect(ecran.left() + 140, ecran.top() + 50, 600, 600),
                               QRect(ecran.right() - 300, ecran.bottom() - 300, 300, 300)}) {
        cadre->setGeometry(place);
        ActiveCadre();
        // The user clicks in the graph, then types Alt+C.
        Active(FgrapheVariab);
        QWidget* graphe = FgrapheVariab->PaintBox(1);
        QTest::mouseClick(graphe, Qt::LeftButton, {}, graphe->rect().center());
        QRect dialogue;
        QWidget* proprietaire = nullptr;
        QuandModal<TFcoordonneesPhys>([&](TFcoordonneesPhys* axes) {
            dialogue = axes->frameGeometry();
            proprietaire = axes->parentWidget();
            axes->reject();
        });
        QTest::keyClick(Focus(), Qt::Key_C, Qt::AltModifier);
        ASSERT_FALSE(dialogue.isNull()) << place.x();
        EXPECT_EQ(proprietaire, cadre.get());
        EXPECT_TRUE(ecran.contains(dialogue)) << dialogue.x() << "," << dialogue.y();
        // Centred over its window as far as the screen lets it.
        const QPoint centre = cadre->frameGeometry().center();
        const int x =
            std::clamp(centre.x() - dialogue.width() / 2, ecran.left(), ecran.right() + 1 - dialogue.width());
        const int y = std::clamp(centre.y() - dialogue.height() / 2, ecran.top(),
                                 ecran.bottom() + 1 - dialogue.height());
        EXPECT_NEAR(dialogue.x(), x, 2) << place.x();
        EXPECT_NEAR(dialogue.y(), y, 2) << place.x();
        ActiveCadre();
    }
}

// F5 goes back and forth between the graph and the quantities; the graph's toolbar button always
// brings the graph.
TEST_F(ToucheCadre, F5GoesBetweenTheGraphAndTheQuantities)
{
    Ouvre();
    Active(FgrapheVariab);
    QTest::keyClick(Focus(), Qt::Key_F5);
    QTRY_COMPARE(FenetreActive(), FValeurs);
    QTest::keyClick(Focus(), Qt::Key_F5);
    QTRY_COMPARE(FenetreActive(), FgrapheVariab);
    Commande("GrapheItem")->trigger();
    QTRY_COMPARE(FenetreActive(), FValeurs);
    Commande("GrapheBtn")->trigger();
    QTRY_COMPARE(FenetreActive(), FgrapheVariab);
    Commande("GrapheBtn")->trigger();
    EXPECT_EQ(FenetreActive(), FgrapheVariab);
}

// Ctrl+W types ω in a text field, in the memo as in the page comment; Ctrl+F4 still closes.
TEST_F(ToucheCadre, CtrlWTypesOmegaInTextFieldsAndCtrlF4Closes)
{
    Ouvre();
    Active(FValeurs);
    Dans<QTabWidget>(FValeurs, "Feuillets")->setCurrentWidget(Dans<QWidget>(FValeurs, "ExpSheet"));
    auto* memo = Dans<QTextEdit>(FValeurs, "Memo");
    memo->setFocus();
    QTRY_VERIFY(memo->hasFocus());
    memo->clear();
    QTest::keyClick(memo, Qt::Key_A);
    QTest::keyClick(memo, Qt::Key_W, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("aωΩ"));
    EXPECT_TRUE(SousFenetre(FValeurs)->isVisible());
    EXPECT_EQ(FenetreActive(), FValeurs);
    EXPECT_TRUE(utilisateur.textesErreurs().isEmpty())
        << utilisateur.textesErreurs().join(u'|').toStdString();

    // The page comment, where the frame shows it.
    QLineEdit* commentaire = nullptr;
    for (const char* nom : {"CommPageEdit", "CommentaireEdit"})
        if (auto* e = cadre->findChild<QLineEdit*>(QString::fromLatin1(nom)); e != nullptr && e->isVisible())
            commentaire = e;
    ASSERT_NE(commentaire, nullptr);
    commentaire->setFocus();
    QTRY_VERIFY(commentaire->hasFocus());
    commentaire->clear();
    QTest::keyClick(commentaire, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(commentaire->text(), QStringLiteral("ω"));

    memo->setFocus();
    QTRY_VERIFY(memo->hasFocus());
    QTest::keyClick(memo, Qt::Key_F4, Qt::ControlModifier);
    QTRY_VERIFY(FenetreActive() != FValeurs);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("aωΩ"));
}

} // namespace

namespace {

// A clipboard that holds nothing at all, as the window system's is on a fresh display where
// nothing was ever copied: the paste key, and Edit > Paste, in each text field leave it as it was
// and the program runs on; text on the clipboard is pasted as before.
TEST_F(ToucheCadre, PastingAClipboardWithoutTextChangesNoTextField)
{
    Ouvre();
    Active(FValeurs);
    Dans<QTabWidget>(FValeurs, "Feuillets")->setCurrentWidget(Dans<QWidget>(FValeurs, "ExpSheet"));
    FgrapheVariab->AffichePanelModele(true);
    const std::pair<QWidget*, const char*> champs[] = {{FValeurs, "Memo"}, {FgrapheVariab, "memoModele"}};
    for (const auto& [fenetre, nom] : champs) {
        SCOPED_TRACE(nom);
        Active(fenetre);
        auto* champ = Dans<QTextEdit>(fenetre, nom);
        champ->setPlainText(QStringLiteral("z=2"));
        champ->setFocus();
        QTRY_VERIFY(champ->hasFocus());
        champ->moveCursor(QTextCursor::End);
        QGuiApplication::clipboard()->setMimeData(new QMimeData);
        QTest::keyClick(champ, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(champ, Qt::Key_Insert, Qt::ShiftModifier);
        Commande("PasteItem")->trigger();
        EXPECT_EQ(champ->toPlainText(), "z=2");

        QGuiApplication::clipboard()->setText(QStringLiteral("*x"));
        QTest::keyClick(champ, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(champ->toPlainText(), "z=2*x");
    }
}

// The expressions memo's own menu greys its Paste while the clipboard holds no text (on a display
// where nothing was ever copied, the toolkit's paste ends the program), and pastes text as before.
TEST_F(ToucheCadre, TheMemosMenuOffersPasteOnlyWithTextToPaste)
{
    Ouvre();
    Active(FValeurs);
    Dans<QTabWidget>(FValeurs, "Feuillets")->setCurrentWidget(Dans<QWidget>(FValeurs, "ExpSheet"));
    auto* memo = Dans<QTextEdit>(FValeurs, "Memo");
    auto* menu = Dans<QMenu>(FValeurs, "PopupMenuExpr");
    auto* coller = Dans<QAction>(FValeurs, "CollerItem");
    memo->setPlainText(QStringLiteral("z=2"));
    memo->setFocus();
    QTRY_VERIFY(memo->hasFocus());
    memo->moveCursor(QTextCursor::End);

    QGuiApplication::clipboard()->setMimeData(new QMimeData);
    menu->popup(memo->mapToGlobal(QPoint(5, 5)));
    EXPECT_FALSE(coller->isEnabled());
    menu->hide();
    coller->trigger();
    EXPECT_EQ(memo->toPlainText(), "z=2");

    QGuiApplication::clipboard()->setText(QStringLiteral("*x"));
    menu->popup(memo->mapToGlobal(QPoint(5, 5)));
    ASSERT_TRUE(coller->isEnabled());
    menu->hide();
    coller->trigger();
    EXPECT_EQ(memo->toPlainText(), "z=2*x");
}

} // namespace
