// The keys of the running frame: where a window's own key and a menu's shortcut are the same
// key, the window that has the focus wins.
#include "cadre_ouvert_test.h"

#include "graphwin/zoommanuel.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTableWidget>
#include <QTabWidget>

namespace {

using ToucheCadre = CadreOuvert;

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

TEST_F(ToucheCadre, F3InTheGraphWindowFitsElsewhereOpens)
{
    Ouvre();
    // The document opened brings the graph window to the front.
    EXPECT_EQ(FenetreActive(), FgrapheVariab);
    FermeDialoguesFichier();
    QSignalSpy ouvre(Commande("FileOpenItem"), &QAction::triggered);
    // The panel closed, F3 does nothing, and opens no file either.
    QTest::mouseClick(FgrapheVariab->PaintBox(1), Qt::LeftButton, {}, FgrapheVariab->PaintBox(1)->rect().center());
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

TEST_F(ToucheCadre, ReturnInTheManualScaleAppliesTheValuesTyped)
{
    Ouvre();
    Active(FgrapheVariab);
    bool vu = false;
    QuandModal<TZoomManuelDlg>([&vu](TZoomManuelDlg* dialogue) {
        auto* grille = dialogue->findChild<QTableWidget*>(QStringLiteral("MinMaxGrid"));
        // The minimum of the abscissa, typed in its cell's editor, then Return.
        grille->setCurrentCell(1, 1);
        grille->editItem(grille->item(1, 1));
        auto* editeur = grille->findChild<QLineEdit*>();
        ASSERT_NE(editeur, nullptr);
        editeur->selectAll();
        QTest::keyClicks(editeur, QStringLiteral("-4"));
        QTest::keyClick(editeur, Qt::Key_Return);
        // Return acts as OK: the dialog closes. Otherwise it is closed here.
        vu = QTest::qWaitFor([dialogue] { return !dialogue->isVisible(); }, 5000);
        if (!vu)
            dialogue->reject();
    });
    FgrapheVariab->findChild<QAction*>(QStringLiteral("ZoomManuelBtn"))->trigger();
    ASSERT_TRUE(vu);
    const TgrapheTav& G = *FgrapheVariab->Graphes[1];
    EXPECT_TRUE(G.useDefaut);
    EXPECT_DOUBLE_EQ(G.monde[mondeX].mini, -4);
}

} // namespace
