// The parameter graph in the running frame, beside the variables graph whose page model gives
// the parameters it plots.
#include "../shell/cadre_ouvert_test.h"

#include "analysis/graphpar.h"
#include "reglages/options_reglages.h"

#include <QFileDialog>
#include <QItemSelectionModel>
#include <QMenu>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

#include <cmath>

namespace {

class GrapheParametresPages : public CadreOuvert {
protected:
    void SetUp() override
    {
        CadreOuvert::SetUp();
        EnregistreFenetreGrapheParam();
        cadre->UpdateMenuItems();
    }
    void TearDown() override
    {
        ModelePagesIndependantes = false;
        CadreOuvert::TearDown();
    }
    // Three pages of x = a·t + b, a and b changing with the constant T of the page.
    void OuvrePages()
    {
        const QString nom = dossier.filePath(QStringLiteral("pages.tw3"));
        QFile fichier(nom);
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
        fichier.close();
        EnregistreLecteur(TformatFichier::tw3, TusageLecteur::ouverture, [](const QString&, bool) {
            for (auto [n, genre] : {std::pair{"t", Variable}, {"x", Variable}, {"T", Constante}}) {
                auto q = std::make_unique<Tgrandeur>();
                q->init(QString::fromLatin1(n), QString(), QString(), genre);
                AjouteGrandeur(q);
            }
            MajListesGrandeurs();
            const TcodeGrandeur T = IndexNom(QStringLiteral("T"));
            for (int p = 1; p <= 3; ++p) {
                tabPages[p] = std::make_unique<Tpage>();
                tabPages[p]->Numero = static_cast<TCodePage>(p);
                tabPages[p]->EcritNmes(10);
                tabPages[p]->ValeurConst[T] = 10 * p;
                for (int i = 0; i < 10; ++i) {
                    tabPages[p]->ValeurVar[0][i] = i;
                    tabPages[p]->ValeurVar[1][i] = p * i + 2 * p + (i % 2 == 0 ? 0.1 : -0.1);
                }
            }
            NbrePages = 3;
            pageCourante = 1;
            return true;
        });
        ASSERT_TRUE(cadre->LitFichier(nom, false, false));
        ASSERT_NE(FgrapheVariab, nullptr);
    }
    // The page model fitted in the variables graph, on every page.
    void AjustePages(const QString& modele)
    {
        Active(FgrapheVariab);
        FgrapheVariab->AffichePanelModele(true);
        Dans<QTextEdit>(FgrapheVariab, "memoModele")->setPlainText(modele);
        Dans<QAbstractButton>(FgrapheVariab, "AjusteBtn")->click();
        ASSERT_TRUE(tabPages[1]->ModeleCalcule);
    }
    QWidget* Boite() const { return fgrapheParam->findChild<QWidget*>(QStringLiteral("PaintBox")); }
    TgrapheTav& G() const { return *fgrapheParam->GrapheP; }
    QToolButton* Bouton(const QString& texte) const
    {
        for (auto* b : fgrapheParam->findChild<QWidget*>(QStringLiteral("ToolBarGrandeurs"))
                           ->findChildren<QToolButton*>())
            if (b->isVisibleTo(fgrapheParam) && b->text() == texte)
                return b;
        ADD_FAILURE() << "no button " << texte.toStdString();
        return nullptr;
    }
};

TEST_F(GrapheParametresPages, LOrdonneeDisparueLaisseUnGrapheTrace)
{
    OuvrePages();
    AjustePages(QStringLiteral("x=p*t+q"));
    Commande("GrapheConstBtn")->trigger();
    ASSERT_NE(fgrapheParam, nullptr);
    Boite()->repaint();
    ASSERT_EQ(G().coordonnee[1].nomX, "T");
    QTest::mouseClick(Bouton(QStringLiteral("p")), Qt::LeftButton);
    Boite()->repaint();
    ASSERT_EQ(G().coordonnee[1].nomY, "p");

    // The page model changes: p is gone, the graph keeps its abscissa and plots something.
    AjustePages(QStringLiteral("x=g*t+h"));
    ASSERT_EQ(IndexNom(QStringLiteral("p")), grandeurInconnue);
    Active(fgrapheParam);
    Boite()->repaint();
    EXPECT_EQ(G().coordonnee[1].nomX, "T");
    EXPECT_NE(IndexNom(G().coordonnee[1].nomY), grandeurInconnue);
    EXPECT_TRUE(G().grapheOK);
    EXPECT_GT(G().courbes.Count(), 0);
}

// F2 typed in the model text updates the global models, updated already or not, and never saves
// the document.
TEST_F(GrapheParametresPages, F2DansLeTexteDuModeleMetAJourSansEnregistrer)
{
    OuvrePages();
    AjustePages(QStringLiteral("x=p*t+q"));
    Commande("GrapheConstBtn")->trigger();
    ASSERT_NE(fgrapheParam, nullptr);
    Active(fgrapheParam);
    fgrapheParam->AffichePanelModele(true);
    QSignalSpy sauve(Commande("FileSaveItem"), &QAction::triggered);
    auto* modele = Dans<QTextEdit>(fgrapheParam, "MemoModele");
    modele->setFocus();
    QTRY_VERIFY(modele->hasFocus());
    QTest::keyClicks(modele, QStringLiteral("p=c*T"));
    for (int fois = 0; fois < 2; ++fois) {
        SCOPED_TRACE(fois);
        fgrapheParam->etatModele.vide();
        QTest::keyClick(modele, Qt::Key_F2);
        QTRY_VERIFY(fgrapheParam->etatModele.contient(ModeleDefini));
        EXPECT_FALSE(Dans<QAbstractButton>(fgrapheParam, "MajBtn")->isEnabled());
    }
    EXPECT_EQ(sauve.count(), 0);
    EXPECT_EQ(enregistrements, 0);
}

// A constant worked out from the rows of each page, plotted against the pages' T: rows deleted
// from the table or the graph move its point, and the undo brings it back; a save after the undo
// writes the document as it was.
TEST_F(GrapheParametresPages, ConstantsOfTheRowsFollowTheirDeletionAndItsUndo)
{
    OuvrePages();
    Active(FValeurs);
    Dans<QTabWidget>(FValeurs, "Feuillets")->setCurrentWidget(Dans<QWidget>(FValeurs, "ExpSheet"));
    Dans<QTextEdit>(FValeurs, "Memo")->setPlainText(QStringLiteral("xm=mean(x)"));
    FValeurs->CompileMemo();
    const TcodeGrandeur xm = IndexNom(QStringLiteral("xm"));
    ASSERT_NE(xm, grandeurInconnue);
    ASSERT_EQ(tabGrandeurs[xm]->genreG, Constante);
    Commande("GrapheConstBtn")->trigger();
    ASSERT_NE(fgrapheParam, nullptr);
    Active(fgrapheParam);
    Boite()->repaint();
    QTest::mouseClick(Bouton(QStringLiteral("xm")), Qt::LeftButton);
    Boite()->repaint();
    ASSERT_EQ(G().coordonnee[1].nomX, "T");
    ASSERT_EQ(G().coordonnee[1].nomY, "xm");
    // The ordinate of page 1's point, as the graph plots it once it has painted.
    const auto point1 = [this] {
        Active(fgrapheParam);
        Boite()->repaint();
        EXPECT_GT(G().courbes.Count(), 0);
        return G().courbes.Count() > 0 ? (*G().courbes[0]->valY)[0] : std::nan("");
    };
    ASSERT_DOUBLE_EQ(point1(), 6.5);

    struct Cas {
        const char* route;
        int reste;
        double moyenne;
        std::function<void()> supprime;
    };
    const Cas cas[] = {
        {"table", 5, 4.02,
         [this] {
             Active(FValeurs);
             Dans<QTabWidget>(FValeurs, "Feuillets")
                 ->setCurrentWidget(Dans<QWidget>(FValeurs, "VariabSheet"));
             auto* grille = Dans<QTableView>(FValeurs, "gridVariab");
             grille->setFocus();
             grille->selectionModel()->select(
                 QItemSelection(grille->model()->index(5, 0), grille->model()->index(9, 1)),
                 QItemSelectionModel::ClearAndSelect);
             utilisateur.reponses = {true};
             QTest::keyClick(grille, Qt::Key_Delete);
         }},
        {"graph", 9, (65 - 10.9) / 9,
         [this] {
             Active(FgrapheVariab);
             FgrapheVariab->setFocus();
             QTRY_VERIFY(FgrapheVariab->hasFocus());
             FgrapheVariab->indexPointCourant = 9;
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
         }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.route);
        const QByteArray document = EnregistreSous(QStringLiteral("avant.tw3"));
        c.supprime();
        ASSERT_EQ(tabPages[1]->nmes(), c.reste);
        EXPECT_NEAR(point1(), c.moyenne, 1e-12);

        Q_EMIT Dans<QMenu>(cadre.get(), "MenuEdition")->aboutToShow();
        ASSERT_TRUE(Commande("RestaurerItem")->isVisible());
        Commande("RestaurerItem")->trigger();
        ASSERT_EQ(tabPages[1]->nmes(), 10);
        EXPECT_DOUBLE_EQ(point1(), 6.5);
        EXPECT_EQ(EnregistreSous(QStringLiteral("apres.tw3")), document);
    }
}

TEST_F(GrapheParametresPages, UnDocumentQuiPlaceSesFenetresLaisseSaDispositionALUtilisateur)
{
    OuvrePages();
    Commande("GrapheConstBtn")->trigger();
    ASSERT_NE(fgrapheParam, nullptr);
    LecteursParDefaut();
    // Saved as the user's layout has it: maximised windows, no places written.
    const QByteArray sansPlaces = EnregistreSous(QStringLiteral("sans.tw3"));
    ASSERT_FALSE(sansPlaces.contains("FENETRE"));
    // Window > Cascade, then the manual layout: the windows stay where the user puts them, and
    // are saved there.
    Commande("WindowCascade")->trigger();
    Commande("WindowManuelle")->trigger();
    const QRect place(10, 20, 500, 300);
    SousFenetre(FgrapheVariab)->setGeometry(place);
    const QByteArray avecPlaces = EnregistreSous(QStringLiteral("places.tw3"));
    ASSERT_EQ(avecPlaces.count("FENETRE"), 3) << "quantities, graph and parameter graph";
    Commande("WindowMaxi")->trigger();
    ASSERT_EQ(dispositionFenetres, 0);

    const auto ouvre = [this](const QString& nom) {
        // The parameter graph closed first: the document reopens it with its own settings. Its
        // model and settings leave what a save would write, so the open asks first.
        SousFenetre(fgrapheParam)->close();
        QTRY_COMPARE(fgrapheParam, nullptr);
        modifDonnees = false;
        NeSauvePas();
        const QString chemin = dossier.filePath(nom);
        QuandModal<QFileDialog>([chemin](QFileDialog* dialogue) {
            NommeFichier(dialogue, chemin);
            QMetaObject::invokeMethod(dialogue, "accept", Qt::QueuedConnection);
        });
        Commande("FileOpenItem")->trigger();
        ASSERT_EQ(NomFichierData, chemin);
    };
    // The document puts its windows back where they were, and the user's layout stays his.
    ouvre(QStringLiteral("places.tw3"));
    EXPECT_EQ(dispositionFenetres, 0);
    EXPECT_TRUE(Commande("WindowMaxi")->isChecked());
    EXPECT_EQ(SousFenetre(FgrapheVariab)->geometry(), place);
    EXPECT_EQ(EnregistreSous(QStringLiteral("places-bis.tw3")).count("FENETRE"), 3);
    // The next document, which places nothing, follows the user's layout again.
    ouvre(QStringLiteral("sans.tw3"));
    EXPECT_EQ(dispositionFenetres, 0);
    EXPECT_EQ(EnregistreSous(QStringLiteral("sans-bis.tw3")), sansPlaces);
}

// A page model whose every unknown is a parameter of the parameter graph fits nothing of its own:
// compiling it names the parameter it shares, rather than a fit that cannot move.
TEST_F(GrapheParametresPages, UnModeleDePageSansParametrePropreNommeCeluiDuGrapheDesParametres)
{
    OuvrePages();
    AjustePages(QStringLiteral("x=p*t+q"));
    Commande("GrapheConstBtn")->trigger();
    ASSERT_NE(fgrapheParam, nullptr);
    Active(fgrapheParam);
    fgrapheParam->AffichePanelModele(true);
    Dans<QTextEdit>(fgrapheParam, "MemoModele")->setPlainText(QStringLiteral("p=k*T"));
    Dans<QPushButton>(fgrapheParam, "AjusteBtn")->click();
    ASSERT_EQ(NbreParametres[ParamGlb], 1);

    Active(FgrapheVariab);
    FgrapheVariab->AffichePanelModele(true);
    Dans<QTextEdit>(FgrapheVariab, "memoModele")->setPlainText(QStringLiteral("x=k*t*t"));
    Dans<QAbstractButton>(FgrapheVariab, "AjusteBtn")->click();
    EXPECT_FALSE(tabPages[1]->ModeleCalcule);
    EXPECT_EQ(texteErreurCompile,
              QStringLiteral("k is a parameter of the parameter graph: name the parameters this fit adjusts otherwise"));
    // Named otherwise, the page fits its own (numpy: sum(t^2 x) / sum(t^4) on page 1).
    AjustePages(QStringLiteral("x=m*t*t"));
    ASSERT_EQ(NbreParametres[ParamNormal], 1);
    EXPECT_NEAR(tabPages[1]->ValeurParam[ParamNormal][1], 0.16894932498532578, 1e-9);
}

} // namespace
