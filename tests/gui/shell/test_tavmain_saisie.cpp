// What the user types goes where the program shows it will: the cell shown current after a tab
// or a command takes the keys typed next, with no click in it first.
#include "cadre_ouvert_test.h"

#include <QToolButton>

#include <functional>
#include <map>
#include <utility>

#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>

namespace {

class SaisieCadre : public CadreOuvert {
protected:
    // The document of t and x with the page constants a = 5 m and b, not yet measured, on `pages`
    // pages.
    void OuvreAvecConstante(int pages = 1)
    {
        OuvreDocument([pages] {
            for (const char* nom : {"a", "b"}) {
                auto constante = std::make_unique<Tgrandeur>();
                constante->init(QString::fromLatin1(nom), QStringLiteral("m"), QString(), Constante);
                AjouteGrandeur(constante);
            }
            MajListesGrandeurs();
            for (int p = 1; p <= pages; ++p) {
                tabPages[p] = std::make_unique<Tpage>();
                tabPages[p]->EcritNmes(5);
                for (int i = 0; i < 5; ++i) {
                    tabPages[p]->ValeurVar[0][i] = i;
                    tabPages[p]->ValeurVar[1][i] = 2 * i + p;
                }
                tabPages[p]->ValeurConst[IndexNom(QStringLiteral("a"))] = 5;
            }
            NbrePages = pages;
        });
    }
    static double ValeurConstante(const char* nom, int page)
    {
        return tabPages[page]->ValeurConst[IndexNom(QString::fromLatin1(nom))];
    }

    // The row of `table` that holds `valeur` in `colonne`, -1 when none: a row typed takes its
    // place among the others on the sort variable once it is left.
    static int LigneTenant(const QTableView* table, int colonne, double valeur)
    {
        for (int r = 0; r < table->model()->rowCount(); ++r)
            if (table->model()->index(r, colonne).data().toDouble() == valeur)
                return r;
        return -1;
    }
    // "7 Tab 9 Enter" typed from the current cell of the table: one row holds 7 and 9 side by side.
    static void TapeLigne(QTableView* table)
    {
        const QModelIndex courant = table->currentIndex();
        ASSERT_TRUE(courant.isValid());
        Tape(QStringLiteral("7\t9\n"));
        const int ligne = LigneTenant(table, courant.column(), 7);
        ASSERT_GE(ligne, 0);
        EXPECT_EQ(table->model()->index(ligne, courant.column() + 1).data().toDouble(), 9);
    }

    // A click on that tab of the quantities window, as the user does it.
    void CliqueOnglet(const char* onglet)
    {
        Active(FValeurs);
        auto* feuillets = Dans<QTabWidget>(FValeurs, "Feuillets");
        const int index = feuillets->indexOf(Dans<QWidget>(FValeurs, onglet));
        auto* barre = Dans<QTabBar>(FValeurs, "FeuilletsOnglets");
        QTest::mouseClick(barre, Qt::LeftButton, {}, barre->tabRect(index).center());
        QCoreApplication::processEvents();
        ASSERT_EQ(feuillets->currentIndex(), index);
    }
    // The strip of tabs shows the sheet on screen.
    static void BandeauSuitLesFeuillets()
    {
        const auto* feuillets = Dans<QTabWidget>(FValeurs, "Feuillets");
        EXPECT_EQ(Dans<QTabBar>(FValeurs, "FeuilletsOnglets")->currentIndex(), feuillets->currentIndex());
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
    // The memo had the focus; the user clicks the Parameters tab and types a value.
    Active(FValeurs);
    Dans<QTextEdit>(FValeurs, "Memo")->setFocus();
    CliqueOnglet("ParamSheet");
    auto* parametres = Dans<QTableView>(FValeurs, "GridParam");
    const QModelIndex cellule = parametres->currentIndex();
    ASSERT_TRUE(cellule.isValid());
    Tape(QStringLiteral("1.2\n"));
    EXPECT_EQ(parametres->model()->index(cellule.row(), cellule.column()).data().toDouble(), 1.2);
    EXPECT_DOUBLE_EQ(ValeurConstante("a", 1), 1.2);

    // The Table tab: its current cell, then the one Tab leads to, take the values.
    CliqueOnglet("VariabSheet");
    TapeLigne(Dans<QTableView>(FValeurs, "gridVariab"));
}

// An expression uses b before it has a value: the message names b, and its cell is current.
TEST_F(SaisieCadre, AMissingParameterIsNamedAndItsCellTakesTheValue)
{
    OuvreAvecConstante();
    Active(FValeurs);
    auto* memo = Dans<QTextEdit>(FValeurs, "Memo");
    memo->setFocus();
    memo->setPlainText(QStringLiteral("y=b*t"));
    QTest::keyClick(memo, Qt::Key_F2);
    EXPECT_EQ(utilisateur.textesErreurs(),
              QStringList{"The value of the experimental parameter b is missing"});
    Tape(QStringLiteral("1.2\n"));
    EXPECT_DOUBLE_EQ(ValeurConstante("b", 1), 1.2);
    EXPECT_EQ(ValeurConstante("a", 1), 5);
    // The calculation that stopped for b goes on.
    const TcodeGrandeur y = IndexNom(QStringLiteral("y"));
    ASSERT_NE(y, grandeurInconnue);
    EXPECT_DOUBLE_EQ(tabPages[1]->ValeurVar[y][2], 2.4);
}

TEST_F(SaisieCadre, AddPageLeavesTheNewPagesConstantReadyForItsValue)
{
    OuvreAvecConstante();
    modeAcquisition = acqClavier;
    Active(FgrapheVariab);
    Commande("PageAddItem")->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(NbrePages, 2);
    // The new page's first constant is current; it starts from the page before's.
    Tape(QStringLiteral("0.4\n"));
    EXPECT_DOUBLE_EQ(ValeurConstante("a", 2), 0.4);
    EXPECT_DOUBLE_EQ(ValeurConstante("a", 1), 5);
}

// Whatever way the program changes sheets, the strip shows the sheet on screen, and a click on the
// Table tab afterwards shows the table and takes the keys typed next.
TEST_F(SaisieCadre, TheStripShowsTheSheetTheProgramShows)
{
    const std::pair<const char*, std::function<void()>> chemins[] = {
        {"another document opened while the table shows",
         [this] {
             CliqueOnglet("VariabSheet");
             OuvreAvecConstante();
         }},
        {"a missing parameter named by the update",
         [this] {
             Active(FValeurs);
             auto* memo = Dans<QTextEdit>(FValeurs, "Memo");
             memo->setFocus();
             memo->setPlainText(QStringLiteral("y=b*t"));
             QTest::keyClick(memo, Qt::Key_F2);
             ASSERT_EQ(Dans<QTabWidget>(FValeurs, "Feuillets")->currentWidget(),
                       Dans<QWidget>(FValeurs, "ParamSheet"));
         }},
        {"the expressions shown from the formula view",
         [this] {
             CliqueOnglet("VariabSheet");
             FValeurs->Button1Click();
         }},
    };
    for (const auto& [chemin, va] : chemins) {
        SCOPED_TRACE(chemin);
        OuvreAvecConstante();
        va();
        BandeauSuitLesFeuillets();
        CliqueOnglet("VariabSheet");
        BandeauSuitLesFeuillets();
        TapeLigne(Dans<QTableView>(FValeurs, "gridVariab"));
    }
}

// A click on the tab already shown gives its control the keys as a click on another tab does.
TEST_F(SaisieCadre, AClickOnTheCurrentTabTakesTheKeys)
{
    OuvreAvecConstante();
    CliqueOnglet("VariabSheet");
    CliqueOnglet("VariabSheet");
    auto* table = Dans<QTableView>(FValeurs, "gridVariab");
    table->setCurrentIndex(table->model()->index(1, 0));
    Tape(QStringLiteral("60\t3\n"));
    // The row typed, left, is the last on t.
    EXPECT_DOUBLE_EQ(tabPages[1]->ValeurVar[0][4], 60);
    EXPECT_DOUBLE_EQ(tabPages[1]->ValeurVar[1][4], 3);

    // The new page's Parameters sheet, shown by Pages > New, then clicked.
    modeAcquisition = acqClavier;
    Active(FgrapheVariab);
    Commande("PageAddItem")->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(NbrePages, 2);
    CliqueOnglet("ParamSheet");
    BandeauSuitLesFeuillets();
    Tape(QStringLiteral("0.05\n"));
    EXPECT_DOUBLE_EQ(ValeurConstante("a", 2), 0.05);
}

// A user who follows a function button's hint, putting his quantities where the hint names its
// arguments, gets what the hint says: here x = 3·t + 1 (nearly), the ordinate x and the abscissa t.
TEST_F(SaisieCadre, TheFunctionHintsNameTheArgumentsInTheLanguagesOrder)
{
    Ouvre();
    Active(FValeurs);
    struct Cas {
        const char* bouton;
        std::map<QString, QString> noms; // the hint's names -> the document's
        const char* insere;
        double attendu;
    };
    // Least-squares line of the 20 rows: slope 3 − 1/665, intercept 29.5 − 9.5 × slope.
    const double pente = 3 - 1.0 / 665;
    const Cas cas[] = {
        {"PENTEBtn", {{"y", "x"}, {"x", "t"}}, "PENTE(,)", pente},
        {"ORIGINBtn", {{"y", "x"}, {"x", "t"}}, "ORIGIN(,)", 29.5 - 9.5 * pente},
        {"INITBtn", {{"x", "x"}}, "INIT()", 1.1},
    };
    auto* memo = Dans<QTextEdit>(FValeurs, "Memo");
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.bouton);
        auto* bouton = Dans<QToolButton>(FValeurs, c.bouton);
        ASSERT_NE(bouton, nullptr);
        memo->clear();
        bouton->click();
        EXPECT_EQ(memo->toPlainText(), QString::fromLatin1(c.insere));
        // "pente(y,x): slope of ...": the call with the document's names in the hint's places.
        const QString hint = bouton->toolTip();
        const qsizetype ouvre = hint.indexOf(u'(');
        const qsizetype ferme = hint.indexOf(u')');
        ASSERT_TRUE(ouvre > 0 && ferme > ouvre) << hint.toStdString();
        QStringList arguments = hint.mid(ouvre + 1, ferme - ouvre - 1).split(u',');
        for (QString& a : arguments) {
            ASSERT_TRUE(c.noms.count(a)) << hint.toStdString();
            a = c.noms.at(a);
        }
        memo->setPlainText(QStringLiteral("v=") + hint.left(ouvre) + u'(' + arguments.join(u',') + u')');
        memo->setFocus();
        QTest::keyClick(memo, Qt::Key_F2);
        const TcodeGrandeur v = IndexNom(QStringLiteral("v"));
        ASSERT_NE(v, grandeurInconnue) << memo->toPlainText().toStdString();
        EXPECT_NEAR(tabPages[1]->ValeurConst[static_cast<std::size_t>(v)], c.attendu, 1e-9)
            << memo->toPlainText().toStdString();
    }
}

} // namespace
