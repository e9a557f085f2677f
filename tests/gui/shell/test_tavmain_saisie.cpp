// What the user types goes where the program shows it will: the cell shown current after a tab
// or a command takes the keys typed next, with no click in it first.
#include "cadre_ouvert_test.h"

#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

#include <cmath>

namespace {

class SaisieCadre : public CadreOuvert {
protected:
    // The document of t and x with the page constant b, not yet measured, on `pages` pages.
    void OuvreAvecConstante(int pages = 1)
    {
        OuvreDocument([pages] {
            auto b = std::make_unique<Tgrandeur>();
            b->init(QStringLiteral("b"), QStringLiteral("m"), QString(), Constante);
            AjouteGrandeur(b);
            MajListesGrandeurs();
            for (int p = 1; p <= pages; ++p) {
                tabPages[p] = std::make_unique<Tpage>();
                tabPages[p]->EcritNmes(5);
                for (int i = 0; i < 5; ++i) {
                    tabPages[p]->ValeurVar[0][i] = i;
                    tabPages[p]->ValeurVar[1][i] = 2 * i + p;
                }
            }
            NbrePages = pages;
        });
    }
    static double B(int page) { return tabPages[page]->ValeurConst[IndexNom(QStringLiteral("b"))]; }

    // A click on that tab of the quantities window, as the user does it.
    void CliqueOnglet(const char* onglet)
    {
        Active(FValeurs);
        auto* feuillets = Dans<QTabWidget>(FValeurs, "Feuillets");
        const int index = feuillets->indexOf(Dans<QWidget>(FValeurs, onglet));
        QTabBar* barre = feuillets->tabBar();
        QTest::mouseClick(barre, Qt::LeftButton, {}, barre->tabRect(index).center());
        QCoreApplication::processEvents();
        ASSERT_EQ(feuillets->currentIndex(), index);
    }
    // Keys typed where the focus is, one by one, as from the keyboard.
    static void Tape(const QString& texte)
    {
        for (const QChar c : texte) {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr) << "no control has the focus";
            if (c == u'\t')
                QTest::keyClick(focus, Qt::Key_Tab);
            else if (c == u'\n')
                QTest::keyClick(focus, Qt::Key_Return);
            else
                QTest::sendKeyEvent(QTest::Click, focus, static_cast<Qt::Key>(c.unicode()), QString(c),
                                    Qt::NoModifier);
        }
        QCoreApplication::processEvents();
    }
};

TEST_F(SaisieCadre, TheCellShownCurrentTakesTheKeys)
{
    OuvreAvecConstante();
    ASSERT_TRUE(std::isnan(B(1)));
    // The memo had the focus; the user clicks the Parameters tab and types the value.
    Active(FValeurs);
    Dans<QTextEdit>(FValeurs, "Memo")->setFocus();
    CliqueOnglet("ParamSheet");
    Tape(QStringLiteral("1.2\n"));
    EXPECT_DOUBLE_EQ(B(1), 1.2);

    // The Table tab: its current cell, then the one Tab leads to, take the values.
    CliqueOnglet("VariabSheet");
    auto* table = Dans<QTableView>(FValeurs, "gridVariab");
    const QModelIndex courant = table->currentIndex();
    ASSERT_TRUE(courant.isValid());
    Tape(QStringLiteral("7\t9\n"));
    EXPECT_EQ(table->model()->index(courant.row(), courant.column()).data().toDouble(), 7);
    EXPECT_EQ(table->model()->index(courant.row(), courant.column() + 1).data().toDouble(), 9);
}

TEST_F(SaisieCadre, AddPageLeavesTheNewPagesConstantReadyForItsValue)
{
    OuvreAvecConstante();
    tabPages[1]->ValeurConst[IndexNom(QStringLiteral("b"))] = 0.3;
    modeAcquisition = acqClavier;
    Active(FgrapheVariab);
    Commande("PageAddItem")->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(NbrePages, 2);
    Tape(QStringLiteral("0.4\n"));
    EXPECT_DOUBLE_EQ(B(2), 0.4);
    EXPECT_DOUBLE_EQ(B(1), 0.3);
}

} // namespace
