// Rows the user typed or measured, through the running frame: deleted rows put back by Edit,
// a page resampled, and the column the table's deletion offers.
#include "cadre_ouvert_test.h"

#include "model/compile_recalcul.h"
#include "model/notification.h"
#include "platform/controles.h"
#include "shell/pageechant.h"
#include "shell/pages_commandes.h"
#include "shell/supprdlg.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>

namespace {

class LignesCadre : public CadreOuvert {
protected:
    void SetUp() override
    {
        CadreOuvert::SetUp();
        Ouvre();
    }
    void TearDown() override
    {
        delete SuppressionDlg;
        CadreOuvert::TearDown();
    }
    // The quantities window showing its table, with the focus in it.
    QTableView* Table()
    {
        Active(FValeurs);
        Dans<QTabWidget>(FValeurs, "Feuillets")->setCurrentWidget(Dans<QWidget>(FValeurs, "VariabSheet"));
        auto* grille = Dans<QTableView>(FValeurs, "gridVariab");
        grille->setFocus();
        return grille;
    }
    // The memo compiled as the user does with its update button.
    void Compile(const QString& memo)
    {
        Active(FValeurs);
        Dans<QTabWidget>(FValeurs, "Feuillets")->setCurrentWidget(Dans<QWidget>(FValeurs, "ExpSheet"));
        Dans<QTextEdit>(FValeurs, "Memo")->setPlainText(memo);
        FValeurs->CompileMemo();
    }
    static QString Cellule(const QTableView* grille, int ligne, int colonne)
    {
        return grille->model()->index(ligne, colonne).data().toString();
    }
};

TEST_F(LignesCadre, AnnulerLaSuppressionDePointsRecalculeEtMontreLesLignes)
{
    Compile(QStringLiteral("v=diff(x,t)"));
    const TcodeGrandeur v = IndexNom(QStringLiteral("v"));
    ASSERT_NE(v, grandeurInconnue);
    Tpage& page = *tabPages[1];
    const TVecteur avant(page.ValeurVar[v].begin(), page.ValeurVar[v].begin() + 20);

    // Row 7 deleted from the table, then put back by Edit > "Cancel deletion of points" while
    // the user looks at the graph.
    QTableView* grille = Table();
    const int lignesTable = grille->model()->rowCount();
    grille->selectionModel()->select(
        QItemSelection(grille->model()->index(7, 0), grille->model()->index(7, 1)),
        QItemSelectionModel::ClearAndSelect);
    utilisateur.reponses = {true};
    QTest::keyClick(grille, Qt::Key_Delete);
    ASSERT_EQ(page.nmes(), 19);
    Active(FgrapheVariab);
    Q_EMIT Dans<QMenu>(cadre.get(), "MenuEdition")->aboutToShow();
    ASSERT_TRUE(Commande("RestaurerItem")->isVisible());
    Commande("RestaurerItem")->trigger();

    ASSERT_EQ(page.nmes(), 20);
    for (int r = 0; r < 20; ++r)
        EXPECT_DOUBLE_EQ(page.ValeurVar[v][r], avant[r]) << r;
    // The table shows the row at once, its calculated column included.
    EXPECT_EQ(grille->model()->rowCount(), lignesTable);
    EXPECT_EQ(Cellule(grille, 19, 0), tabGrandeurs[0]->formatNombre(19));
    const int colonneV = 2;
    ASSERT_EQ(grille->model()->headerData(colonneV, Qt::Horizontal).toString().section(u'\n', 0, 0), "v");
    EXPECT_EQ(Cellule(grille, 7, 1), tabGrandeurs[1]->formatNombre(page.ValeurVar[1][7]));
    for (int r : {6, 7, 8})
        EXPECT_EQ(Cellule(grille, r, colonneV),
                  tabGrandeurs[v]->formatNombre(avant[r] * tabGrandeurs[v]->CoeffAff))
            << r;

    // Saved, the document holds what a full recalculation gives.
    const QByteArray apresAnnulation = EnregistreSous(QStringLiteral("annule.tw3"));
    RecalculP(page);
    EXPECT_EQ(apresAnnulation, EnregistreSous(QStringLiteral("recalcule.tw3")));
}

// The toolbar's Undo after rows were deleted puts them back, as Edit > "Cancel deletion of
// points" does, though the Edit menu was last opened before the deletion, with nothing to
// cancel: it leaves alone the line the user typed in the expressions since, where the focus is.
TEST_F(LignesCadre, LeBoutonAnnulerRemetLesLignesSansQueLeMenuAitEteOuvert)
{
    Q_EMIT Dans<QMenu>(cadre.get(), "MenuEdition")->aboutToShow();
    Tpage& page = *tabPages[1];
    const TVecteur avantX(page.ValeurVar[1].begin(), page.ValeurVar[1].begin() + 20);
    QTableView* grille = Table();
    grille->selectionModel()->select(
        QItemSelection(grille->model()->index(7, 0), grille->model()->index(8, 1)),
        QItemSelectionModel::ClearAndSelect);
    utilisateur.reponses = {true};
    QTest::keyClick(grille, Qt::Key_Delete);
    ASSERT_EQ(page.nmes(), 18);
    Dans<QTabWidget>(FValeurs, "Feuillets")->setCurrentWidget(Dans<QWidget>(FValeurs, "ExpSheet"));
    auto* memo = Dans<QTextEdit>(FValeurs, "Memo");
    memo->setFocus();
    QTRY_VERIFY(memo->hasFocus());
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(memo, QStringLiteral("'note"));
    const QString tape = memo->toPlainText();
    ASSERT_TRUE(memo->document()->isUndoAvailable());

    Commande("UndoBtn")->trigger();
    ASSERT_EQ(page.nmes(), 20);
    for (int r = 0; r < 20; ++r)
        EXPECT_EQ(page.ValeurVar[1][r], avantX[r]) << r;
    EXPECT_EQ(memo->toPlainText(), tape);
}

// A row put back in the middle of the page by Edit is announced once, as its deletion was: the
// windows rebuild once, and no sort is announced, which wrote a recovery copy of the whole
// document (on a long recording, half the undo's work). The document still counts as changed
// for the next autosave.
TEST_F(LignesCadre, AnnulerLaSuppressionAnnonceLesLignesUneSeuleFois)
{
    struct Ecoute : TrecepteurMaj {
        QList<int> recus;
        void WMTavMaj(TWMTavMessage& message) override { recus << message.code(); }
    } ecoute;
    Tpage& page = *tabPages[1];
    const TVecteur avantT(page.ValeurVar[0].begin(), page.ValeurVar[0].begin() + 20);
    const TVecteur avantX(page.ValeurVar[1].begin(), page.ValeurVar[1].begin() + 20);
    QTableView* grille = Table();
    grille->selectionModel()->select(
        QItemSelection(grille->model()->index(7, 0), grille->model()->index(7, 1)),
        QItemSelectionModel::ClearAndSelect);
    utilisateur.reponses = {true};
    QTest::keyClick(grille, Qt::Key_Delete);
    ASSERT_EQ(page.nmes(), 19);
    const std::uint64_t revision = modifDonnees.Revision();
    AjouteFenetreEnfant(&ecoute);

    Q_EMIT Dans<QMenu>(cadre.get(), "MenuEdition")->aboutToShow();
    Commande("RestaurerItem")->trigger();
    RetireFenetreEnfant(&ecoute);

    ASSERT_EQ(page.nmes(), 20);
    for (int r = 0; r < 20; ++r) {
        EXPECT_EQ(page.ValeurVar[0][r], avantT[r]) << r;
        EXPECT_EQ(page.ValeurVar[1][r], avantX[r]) << r;
    }
    EXPECT_EQ(Cellule(grille, 7, 1), tabGrandeurs[1]->formatNombre(avantX[7]));
    EXPECT_EQ(ecoute.recus.count(MajSupprPoint), 1);
    EXPECT_FALSE(ecoute.recus.contains(MajTri));
    EXPECT_GT(modifDonnees.Revision(), revision);
}

// Rows deleted on page 1 and put back while page 2 is shown: the undo shows page 1, where the
// rows are back.
TEST_F(LignesCadre, AnnulerDepuisUneAutrePageMontreLaPageRetablie)
{
    modifDonnees = false;
    OuvreDocument([] {
        for (int p = 1; p <= 2; ++p) {
            tabPages[p] = std::make_unique<Tpage>();
            tabPages[p]->Numero = static_cast<TCodePage>(p);
            tabPages[p]->EcritNmes(10);
            for (int i = 0; i < 10; ++i) {
                tabPages[p]->ValeurVar[0][i] = i;
                tabPages[p]->ValeurVar[1][i] = 100 * p + i;
            }
        }
        NbrePages = 2;
    });
    ASSERT_EQ(pageCourante, 1);
    QTableView* grille = Table();
    grille->selectionModel()->select(
        QItemSelection(grille->model()->index(7, 0), grille->model()->index(7, 1)),
        QItemSelectionModel::ClearAndSelect);
    utilisateur.reponses = {true};
    QTest::keyClick(grille, Qt::Key_Delete);
    ASSERT_EQ(tabPages[1]->nmes(), 9);
    Commande("PageSuivItem")->trigger();
    ASSERT_EQ(pageCourante, 2);

    Q_EMIT Dans<QMenu>(cadre.get(), "MenuEdition")->aboutToShow();
    Commande("RestaurerItem")->trigger();
    ASSERT_EQ(tabPages[1]->nmes(), 10);
    EXPECT_EQ(tabPages[2]->nmes(), 10);
    EXPECT_EQ(pageCourante, 1);
    EXPECT_EQ(Dans<QLabel>(cadre.get(), "PanelNumPage")->text(), "1/2");
    grille = Table();
    EXPECT_EQ(grille->model()->rowCount(), 11);
    EXPECT_EQ(Cellule(grille, 7, 1), tabGrandeurs[1]->formatNombre(107));
}

// The frame's band shows a constant worked out from the rows: deleted from the table or the
// graph, then put back by Edit, the band reads the value of the rows there are.
TEST_F(LignesCadre, LeBandeauSuitLesLignesSupprimeesEtRemises)
{
    Compile(QStringLiteral("xm=mean(x)"));
    const TcodeGrandeur xm = IndexNom(QStringLiteral("xm"));
    ASSERT_NE(xm, grandeurInconnue);
    Tpage& page = *tabPages[1];
    auto* bandeau = Dans<QStatusBar>(cadre.get(), "ConstHeader");
    const auto lu = [bandeau] { return plateforme::Panneau(bandeau, 0)->text(); };
    const QString avant = lu();
    ASSERT_EQ(avant, TexteParametre(QStringLiteral("xm"), page));

    struct Cas {
        const char* route;
        std::function<void()> supprime;
    };
    const Cas cas[] = {
        {"table",
         [this] {
             QTableView* grille = Table();
             grille->selectionModel()->select(
                 QItemSelection(grille->model()->index(10, 0), grille->model()->index(19, 1)),
                 QItemSelectionModel::ClearAndSelect);
             utilisateur.reponses = {true};
             QTest::keyClick(grille, Qt::Key_Delete);
         }},
        {"graph",
         [this] {
             Active(FgrapheVariab);
             FgrapheVariab->setFocus();
             QTRY_VERIFY(FgrapheVariab->hasFocus());
             FgrapheVariab->indexPointCourant = 19;
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
         }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.route);
        c.supprime();
        ASSERT_LT(page.nmes(), 20);
        EXPECT_NE(lu(), avant);
        EXPECT_EQ(lu(), TexteParametre(QStringLiteral("xm"), page));

        Q_EMIT Dans<QMenu>(cadre.get(), "MenuEdition")->aboutToShow();
        Commande("RestaurerItem")->trigger();
        ASSERT_EQ(page.nmes(), 20);
        EXPECT_EQ(lu(), avant);
    }
}

TEST_F(LignesCadre, UnePageReechantillonneeNeGardeRienDesLignesQuittees)
{
    struct Cas {
        const char* nom;
        bool unSurN;
    };
    for (const Cas& cas : {Cas{"one out of every 2", true}, Cas{"fewer points", false}}) {
        SCOPED_TRACE(cas.nom);
        if (!cas.unSurN) {
            modifDonnees = false;
            Ouvre();
        }
        Compile(QStringLiteral("v=2*x"));
        QuandModal<TPageEchantillonDlg>([&cas](TPageEchantillonDlg* dialogue) {
            if (cas.unSurN)
                dialogue->findChild<QCheckBox*>("UnsurNCB")->setChecked(true);
            else
                dialogue->findChild<QSpinBox*>("NmesSpin")->setValue(-1);
            dialogue->findChild<QPushButton*>("OKBtn")->click();
        });
        Commande("EchantillonnerItem")->trigger();
        Tpage& page = *tabPages[1];
        const int m = page.nmes();
        ASSERT_LT(m, 20);
        ASSERT_GT(m, 2);

        // The entry row after the rows kept is empty, and stays so beside a value typed there.
        QTableView* grille = Table();
        ASSERT_EQ(grille->model()->rowCount(), m + 1);
        for (int c = 0; c < grille->model()->columnCount(); ++c)
            EXPECT_EQ(Cellule(grille, m, c), "") << c;
        grille->setCurrentIndex(grille->model()->index(m, 0));
        QTest::keyClick(grille, Qt::Key_F2);
        QWidget* editeur = grille->indexWidget(grille->currentIndex());
        ASSERT_NE(editeur, nullptr);
        QTest::keyClicks(editeur, QStringLiteral("50"));
        QTest::keyClick(editeur, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(Cellule(grille, m, 0), tabGrandeurs[0]->formatNombre(50));
        EXPECT_EQ(Cellule(grille, m, 1), "");
        EXPECT_TRUE(std::isnan(page.ValeurVar[1][m]));
    }
}

TEST_F(LignesCadre, SupprimerUneColonneProposeCelleDeLaCelluleCourante)
{
    Compile(QStringLiteral("v=2*x"));
    QTableView* grille = Table();
    grille->setCurrentIndex(grille->model()->index(3, 1));
    QString proposee;
    QuandModal<TSuppressionDlg>([&proposee](TSuppressionDlg* dialogue) {
        const QListWidgetItem* choix = dialogue->findChild<QListWidget*>("ListeVariableBox")->currentItem();
        proposee = choix ? choix->text() : QString();
        dialogue->findChild<QPushButton*>("CancelBtn")->click();
    });
    QTest::mouseClick(Dans<QAbstractButton>(FValeurs, "DeleteVarBtn"), Qt::LeftButton);
    EXPECT_EQ(proposee, "x");
    EXPECT_NE(IndexNom(QStringLiteral("x")), grandeurInconnue);
    EXPECT_NE(IndexNom(QStringLiteral("t")), grandeurInconnue);
}

// A calculated column that the deletion of its data took with it comes back with them: undoing
// the deletion gives back the document as it was, not only the column deleted.
TEST_F(LignesCadre, AnnulerLaSuppressionDUneColonneRendLesColonnesQuiEnDependent)
{
    Compile(QStringLiteral("v=2*x"));
    ASSERT_NE(IndexNom(QStringLiteral("v")), grandeurInconnue);
    Table()->setCurrentIndex(Table()->model()->index(3, 1));
    QuandModal<TSuppressionDlg>([](TSuppressionDlg* dialogue) {
        auto* liste = dialogue->findChild<QListWidget*>("ListeVariableBox");
        const QList<QListWidgetItem*> x = liste->findItems(QStringLiteral("x"), Qt::MatchExactly);
        ASSERT_EQ(x.size(), 1);
        liste->setCurrentItem(x.front());
        dialogue->findChild<QPushButton*>("OKBtn")->click();
    });
    utilisateur.reponses = {true};
    QTest::mouseClick(Dans<QAbstractButton>(FValeurs, "DeleteVarBtn"), Qt::LeftButton);
    ASSERT_EQ(IndexNom(QStringLiteral("x")), grandeurInconnue);
    // The memo no longer compiles: v went with x.
    ASSERT_EQ(IndexNom(QStringLiteral("v")), grandeurInconnue);

    Q_EMIT Dans<QMenu>(cadre.get(), "MenuEdition")->aboutToShow();
    Commande("RestaurerItem")->trigger();
    QCoreApplication::processEvents();
    const TcodeGrandeur x = IndexNom(QStringLiteral("x"));
    const TcodeGrandeur v = IndexNom(QStringLiteral("v"));
    ASSERT_NE(x, grandeurInconnue);
    ASSERT_NE(v, grandeurInconnue);
    const Tpage& page = *tabPages[1];
    for (int i = 0; i < 20; ++i)
        EXPECT_DOUBLE_EQ(page.ValeurVar[v][i], 2 * (3 * i + 1 + (i % 2 == 0 ? 0.1 : -0.1))) << i;
    // The table shows the column again.
    QTableView* grille = Table();
    bool colonneV = false;
    for (int c = 0; c < grille->model()->columnCount(); ++c)
        colonneV = colonneV || grille->model()->headerData(c, Qt::Horizontal).toString().section(u'\n', 0, 0) == "v";
    EXPECT_TRUE(colonneV);
}

} // namespace
