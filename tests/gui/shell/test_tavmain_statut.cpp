// The status lines of the running frame say what is true now: of the document shown, and of the
// keys where they are.
#include "cadre_ouvert_test.h"

#include <QListWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>

namespace {

class StatutCadre : public CadreOuvert {
protected:
    QString LigneGrandeurs() const { return Dans<QStatusBar>(FValeurs, "StatusBar")->currentMessage(); }
    // The pointer moved over that point of a view, as the user moves it (the move itself sent:
    // the offscreen screen tracks no pointer).
    static void Survole(QWidget* vue, QPoint point)
    {
        QMouseEvent deplacement(QEvent::MouseMove, point, vue->mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                                Qt::NoModifier);
        QCoreApplication::sendEvent(vue, &deplacement);
    }
};

TEST_F(StatutCadre, ANewSimulationForgetsTheStatusOfTheDocumentBefore)
{
    Ouvre();
    Active(FValeurs);
    auto* liste = Dans<QListWidget>(FValeurs, "ListeGrandeur");
    QListWidgetItem* x = nullptr;
    for (int i = 0; i < liste->count() && !x; ++i)
        if (liste->item(i)->text() == QStringLiteral("x"))
            x = liste->item(i);
    ASSERT_NE(x, nullptr);
    Survole(liste->viewport(), liste->visualItemRect(x).center());
    ASSERT_TRUE(LigneGrandeurs().startsWith(QStringLiteral("x "))) << LigneGrandeurs().toStdString();

    Commande("NewSimulationItem")->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(IndexNom(QStringLiteral("x")), grandeurInconnue);
    EXPECT_EQ(LigneGrandeurs(), QString());
}

TEST_F(StatutCadre, TheCellHintNamesF2WhileTheGridHasTheKeys)
{
    Ouvre();
    Active(FValeurs);
    Dans<QTabWidget>(FValeurs, "Feuillets")->setCurrentWidget(Dans<QWidget>(FValeurs, "VariabSheet"));
    auto* grille = Dans<QTableView>(FValeurs, "gridVariab");
    const QPoint cellule = grille->visualRect(grille->model()->index(2, 1)).center();
    grille->setFocus();
    QTRY_VERIFY(grille->hasFocus());
    Survole(grille->viewport(), cellule);
    EXPECT_EQ(LigneGrandeurs(),
              QStringLiteral("Right-click: shortcut menu; F2: edit a cell; double-click the "
                             "header: change the unit or the uncertainty"));
    // The keys in the graph window: F2 there is not the grid's.
    Active(FgrapheVariab);
    Survole(grille->viewport(), cellule + QPoint(1, 0));
    EXPECT_EQ(LigneGrandeurs(),
              QStringLiteral(
                  "Right-click: shortcut menu; double-click the header: change the unit or the uncertainty"));
}

} // namespace
