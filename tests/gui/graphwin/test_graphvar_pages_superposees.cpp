// The superposed pages of the variables graph in the program as it is made at start: the graph
// draws the pages the document holds, after a page is deleted as well, and Exit asks before the
// deletion is lost.
#include "programme_modele_essai.h"

#include "analysis/graphpar.h"
#include "graph/courbe.h"
#include "shell/selpage.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>

#include <map>

namespace {

class PagesSuperposees : public ProgrammeModele {
protected:
    // The data curves graph 1 draws: the page of each, with its last value of y.
    static std::map<int, double> Courbes()
    {
        std::map<int, double> courbes;
        for (int i = 0; i < G1().courbes.Count(); ++i) {
            const TCourbe& c = *G1().courbes[i];
            if (c.IndexModele == 0 && c.IndexBande == 0 && c.valY && c.valY->size() >= 10)
                courbes[c.Page] = (*c.valY)[9];
        }
        return courbes;
    }
    // File > Exit answered Yes: the question asked, and the file must have been written again.
    QString QuitteEnEnregistrant(const QString& fichier)
    {
        const QByteArray avant = Octets(fichier);
        QString question;
        QuandBoite([&](QMessageBox* boite) {
            question = boite->text();
            boite->button(QMessageBox::Yes)->click();
        });
        Commande("FileExitItem")->trigger();
        [&] { QTRY_VERIFY(!cadre->isVisible()); }();
        EXPECT_TRUE(Octets(fichier) != avant) << "nothing saved";
        return question;
    }
};

TEST_F(PagesSuperposees, ADeletedPageLeavesTheGraph)
{
    Ouvre(Series());
    AttendDessin();
    // Pages > Select, every page at once.
    QuandModal<TSelectPageDlg>([](TSelectPageDlg* d) { Enfant<QPushButton>(d, "AllOKBtn")->click(); });
    Commande("PageSelectItem")->trigger();
    AttendDessin();
    ASSERT_TRUE(G1().superposePage);
    ASSERT_EQ(Courbes(), (std::map<int, double>{{1, 9.9}, {2, 18.9}, {3, 27.9}}));

    VaALaPage(2);
    utilisateur.reponses = {true};
    Commande("PageDelItem")->trigger();
    ASSERT_EQ(NbrePages, 2);
    AttendDessin();
    // The third page is the second now.
    EXPECT_EQ(Courbes(), (std::map<int, double>{{1, 9.9}, {2, 27.9}}));

    // The deletion is a change Save keeps: Exit asks, and Yes writes the two pages left.
    const QString fichier = Chemin("series.tw3");
    EXPECT_EQ(QuitteEnEnregistrant(fichier).toStdString(), "Save the changes to series.tw3?");
    Redemarre();
    Ouvre(fichier);
    ASSERT_EQ(NbrePages, 2);
    EXPECT_EQ(tabPages[1]->ValeurVar[1][9], 9.9);
    EXPECT_EQ(tabPages[2]->ValeurVar[1][9], 27.9);
}

// The quantities window in front of the graph, a page deleted, then another page shown: the graph,
// brought back, draws the pages left.
TEST_F(PagesSuperposees, APageDeletedBehindAnotherWindowLeavesTheGraphOnceItShows)
{
    Ouvre(Series());
    AttendDessin();
    QuandModal<TSelectPageDlg>([](TSelectPageDlg* d) { Enfant<QPushButton>(d, "AllOKBtn")->click(); });
    Commande("PageSelectItem")->trigger();
    AttendDessin();
    ASSERT_TRUE(G1().superposePage);

    VaALaPage(2);
    Commande("GrandeursBtn")->trigger();
    QCoreApplication::processEvents();
    utilisateur.reponses = {true};
    Commande("PageDelItem")->trigger();
    ASSERT_EQ(NbrePages, 2);
    ASSERT_TRUE(Commande("PagePrecItem")->isEnabled() || Commande("PageSuivItem")->isEnabled());
    Commande(Commande("PagePrecItem")->isEnabled() ? "PagePrecItem" : "PageSuivItem")->trigger();
    QCoreApplication::processEvents();

    Commande("GrapheBtn")->trigger();
    AttendDessin();
    EXPECT_EQ(Courbes(), (std::map<int, double>{{1, 9.9}, {2, 27.9}}));
}

// Pages superposed by the choice of pages while the parameter graph's model marks the document:
// a change a save keeps all the same. The parameter graph's model set back as it was read leaves
// Exit asking, and Yes writes the superposed pages.
TEST_F(PagesSuperposees, PagesSuperposedWhileAnotherChangeMarksTheDocumentAreAskedAboutOnceItIsUndone)
{
    Ouvre(Series());
    AttendDessin();
    TapeModele(QStringLiteral("y=a*t+b"));
    Ajuste();
    AjusteAutresPages();
    Commande("GrapheConstBtn")->trigger();
    ASSERT_NE(fgrapheParam, nullptr);
    // The parameter graph's model typed, Update, Adjust, each click's work done before the next.
    const auto modeleParametres = [](const char* modele) {
        fgrapheParam->AffichePanelModele(true);
        Enfant<QTextEdit>(fgrapheParam, "MemoModele")->setPlainText(QString::fromLatin1(modele));
        Enfant<QAbstractButton>(fgrapheParam, "MajBtn")->click();
        QCoreApplication::processEvents();
        Enfant<QAbstractButton>(fgrapheParam, "AjusteBtn")->click();
        QCoreApplication::processEvents();
        ASSERT_TRUE(fgrapheParam->ModeleCalcule);
    };
    modeleParametres("a=c*T+d");
    const QString fichier = Chemin("series.tw3");
    Commande("FileSaveItem")->trigger();
    Redemarre();
    Ouvre(fichier);
    AttendDessin();
    ASSERT_NE(fgrapheParam, nullptr);
    ASSERT_FALSE(cadre->ChangementsNonSauves());
    ASSERT_FALSE(G1().superposePage);

    modeleParametres("a=k*sqrt(T)");
    ASSERT_TRUE(cadre->ChangementsNonSauves());
    QuandModal<TSelectPageDlg>([](TSelectPageDlg* d) { Enfant<QPushButton>(d, "AllOKBtn")->click(); });
    Commande("PageSelectItem")->trigger();
    AttendDessin();
    ASSERT_TRUE(G1().superposePage);
    modeleParametres("a=c*T+d");

    EXPECT_EQ(QuitteEnEnregistrant(fichier).toStdString(), "Save the changes to series.tw3?");
    Redemarre();
    Ouvre(fichier);
    AttendDessin();
    EXPECT_TRUE(G1().superposePage);
}

} // namespace
