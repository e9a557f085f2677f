/*
 * Exercises the ways tabular text enters the document: lines placed in the form's donnees, or text
 * on the clipboard, become a new document, an added page or graph settings. The fixture rebuilds
 * the global document for each test, with two experimental variables and one page. Adding to a
 * document that has a page opens a modal dialog, so a test must queue its answer before the call
 * that opens it. The last two tests follow graph sections into an open window, or into the
 * document view until a window opens.
 */
#include "../../core/support/utilisateur_factice.h"
#include "../quand_modal.h"

#include "graph/graphetav.h"
#include "graphwin/graphvar.h"
#include "io/addpageexpdlg.h"
#include "io/formdde.h"
#include "io/tw3_fenetres.h"
#include "model/compile_document.h"
#include "model/compile_pages.h"
#include "model/compile_parseur.h"
#include "reglages/tavmain_etat.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class Echange : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitialisationCompile();
        RazDocument();
        // The view in place before is kept, because TearDown has to put it back.
        precedente_ = FixeVueDocument(&vue);
        modeAcquisition = acqClavier;
        // Added in this order, t gets index 0 and x index 1; the tests use these indexes in
        // tabGrandeurs, ValeurVar and IncertVar.
        for (const char* nom : {"t", "x"}) {
            auto g = std::make_unique<Tgrandeur>();
            g->init(QString::fromUtf8(nom), {}, {}, Variable);
            g->fonct->genreC = g_experimentale;
            AjouteGrandeur(g);
        }
        ASSERT_TRUE(NouvellePage());
        // Pages count from 1, unlike the variables, so this is the only page. It gets one row.
        tabPages[1]->EcritNmes(1);
        forme = std::make_unique<TFormDDE>();
        // The global only borrows the form, which forme owns.
        FormDDE = forme.get();
    }
    void TearDown() override
    {
        forme.reset();
        // vue is a member of the fixture and dies with it, so the global must stop pointing at it
        // here.
        FixeVueDocument(precedente_);
        RazDocument();
        // These globals and the clipboard outlive the fixture; left as they are, they would carry
        // over into the next test.
        modeAcquisition = acqClavier;
        modifDonnees = false;
        erreurFichier.clear();
        QApplication::clipboard()->clear();
    }

    // Runs `action` on the add-page dialog as soon as it is up.
    static void QuandDialogue(std::function<void(TAddPageExpDlg*)> action)
    {
        // The modal dialog blocks its caller in a nested event loop, where a timer still fires. It
        // polls every 5 ms until the dialog is the active modal widget and visible.
        auto* attente = new QTimer(AttentesDuTest());
        QObject::connect(attente, &QTimer::timeout, [attente, action] {
            auto* dialogue = qobject_cast<TAddPageExpDlg*>(QApplication::activeModalWidget());
            if (!dialogue || !dialogue->isVisible())
                return;
            // Stopped before the action runs, so that a later tick cannot run it twice. The timer
            // is inside its own signal here, hence deleteLater rather than delete.
            attente->stop();
            attente->deleteLater();
            action(dialogue);
        });
        attente->start(5);
    }
    static void Clique(TAddPageExpDlg* d, const char* bouton)
    {
        QTest::mouseClick(d->findChild<QPushButton*>(bouton), Qt::LeftButton);
    }

    TutilisateurFactice utilisateur;
    TvueDocumentMemoire vue;
    TvueDocument* precedente_ = nullptr;
    std::unique_ptr<TFormDDE> forme;
};

TEST_F(Echange, LeDialogueMontreLesDeuxListesEtSaReponseDecide)
{
    QStringList ligne0, ligne1;
    QString titre;
    // The cells are copied out while the dialog is up, since it is gone once AjouteDonnees
    // returns. Row 0 holds the document's names and row 1 the incoming ones, so the third cell of
    // row 0 is empty.
    QuandDialogue([&](TAddPageExpDlg* d) {
        titre = d->windowTitle();
        EXPECT_EQ(AddPageExpDlg, d);
        const auto* grille = d->findChild<QTableWidget*>("Grid");
        EXPECT_FALSE(grille->isEnabled());
        for (int c = 0; c < grille->columnCount(); ++c) {
            ligne0 << (grille->item(0, c) ? grille->item(0, c)->text() : QString());
            ligne1 << (grille->item(1, c) ? grille->item(1, c)->text() : QString());
        }
        Clique(d, "escBtn");
    });
    // Cancelling still empties donnees, which is why each later step fills it again.
    forme->donnees = {"t\tx\ty", "0\t1\t2", "1\t2\t3"};
    forme->AjouteDonnees();
    EXPECT_EQ(titre, "Add experimental page");
    EXPECT_EQ(ligne0, (QStringList{"t", "x", ""}));
    EXPECT_EQ(ligne1, (QStringList{"t", "x", "y"}));
    EXPECT_EQ(NbrePages, 1);
    EXPECT_EQ(NbreGrandeurs, 2);
    EXPECT_TRUE(forme->donnees.isEmpty());
    EXPECT_FALSE(ajoutEnCours);
    EXPECT_EQ(AddPageExpDlg, nullptr);

    // Accepting adds one page, and y, which the document lacks, becomes the third variable.
    QuandDialogue([](TAddPageExpDlg* d) { Clique(d, "OKbtn"); });
    forme->donnees = {"t\tx\ty", "0\t1\t2", "1\t2\t3"};
    forme->AjouteDonnees();
    EXPECT_EQ(NbrePages, 2);
    EXPECT_EQ(NbreGrandeurs, 3);

    // A new document of the same text, which keeps where the document came from.
    modeAcquisition = acqVideo;
    QuandDialogue([](TAddPageExpDlg* d) { Clique(d, "AddBtn"); });
    forme->donnees = {"u\tv\tw\tz", "0\t1\t2\t3"};
    forme->AjouteDonnees();
    EXPECT_EQ(NbrePages, 1);
    EXPECT_EQ(NbreGrandeurs, 4);
    EXPECT_EQ(tabGrandeurs[3]->nom, "z");
    EXPECT_EQ(modeAcquisition, acqVideo);
}

// Columns of other names go to the free variables in order; an uncertainty column of one of them
// goes with it, as that variable's uncertainties, and makes no variable of its own.
TEST_F(Echange, UneColonneDIncertitudeSuitLaColonneQuElleAccompagne)
{
    QuandDialogue([](TAddPageExpDlg* d) { Clique(d, "OKbtn"); });
    // The document has t and x, so u goes to index 0 and v to index 1, sigma_v fills IncertVar[1],
    // and w is left over and becomes a new variable.
    forme->donnees = {"u\tv\tsigma_v\tw", "5\t6\t0.5\t7", "8\t9\t0.25\t10"};
    forme->AjouteDonnees();
    ASSERT_EQ(NbrePages, 2);
    // Neither spelling of the uncertainty name may exist as a variable.
    EXPECT_EQ(IndexNom(QStringLiteral("sigmav")), grandeurInconnue);
    EXPECT_EQ(IndexNom(QStringLiteral("sigma_v")), grandeurInconnue);
    const int w = IndexNom(QStringLiteral("w"));
    ASSERT_NE(w, grandeurInconnue);
    const Tpage& page = *tabPages[2];
    ASSERT_EQ(page.nmes(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const auto r = static_cast<std::size_t>(i);
        EXPECT_DOUBLE_EQ(page.ValeurVar[0][r], i == 0 ? 5 : 8);
        EXPECT_DOUBLE_EQ(page.ValeurVar[1][r], i == 0 ? 6 : 9);
        EXPECT_DOUBLE_EQ(page.IncertVar[1][r], i == 0 ? 0.5 : 0.25);
        EXPECT_DOUBLE_EQ(page.ValeurVar[w][r], i == 0 ? 7 : 10);
    }
}

TEST_F(Echange, LePressePapierSansTexteLaisseLeDocument)
{
    QApplication::clipboard()->clear();
    EXPECT_FALSE(forme->ImportePressePapier());
    EXPECT_EQ(NbreGrandeurs, 2);
    EXPECT_EQ(NbrePages, 1);

    // The import replaces the document: a takes index 0 from t, and the two lines under the header
    // give page 1 two rows.
    QApplication::clipboard()->setText(QStringLiteral("a\tb\r\n1\t2\r\n3\t4\r\n"));
    EXPECT_TRUE(forme->ImportePressePapier());
    EXPECT_EQ(tabGrandeurs[0]->nom, "a");
    EXPECT_EQ(tabPages[1]->nmes(), 2);
    EXPECT_EQ(modeAcquisition, acqPressePapier);
    EXPECT_TRUE(modifDonnees);

    // Without a page, a page to add makes a new document.
    RazDocument();
    QApplication::clipboard()->setText(QStringLiteral("u v\n1 2\n"));
    forme->AjoutePressePapier();
    EXPECT_EQ(tabGrandeurs[0]->nom, "u");
    EXPECT_EQ(NbrePages, 1);

    // No text any table kind takes: the reason is shown.
    QApplication::clipboard()->setText(QStringLiteral("\r\n \r\n"));
    EXPECT_FALSE(forme->ImportePressePapier());
    EXPECT_EQ(utilisateur.textesErreurs(), QStringList{"Incorrect data in file"});
}

TEST_F(Echange, LesSectionsDeGrapheVontAuPremierGrapheDeLaFenetre)
{
    TFgrapheVariab fenetre;
    FgrapheVariab = &fenetre;
    // Graphes[1] is the graph that receives the sections.
    TgrapheTav& G = *fenetre.Graphes[1];
    // What no section names stays as it was.
    G.coordonnee[1].Trace.fixe(trResidus, true);
    // World 3 is used by none of the sections below, so its scale must survive, as must the
    // residuals flag set above.
    G.monde[3].Graduation = gdB;
    // Names, units and two rows come first. Each "&n KEY" line is then followed by n value lines:
    // "&2 NOMY" takes x and y, one for each curve.
    forme->donnees = {"t\tx\ty", "s\tm\tV", "0\t1\t2", "1\t2\t3", "&1 NOMX",  "t", "&2 NOMY",
                      "x",       "y",       "&1 LOGX", "1",       "&1 LIGNE", "1"};
    ASSERT_TRUE(forme->ImporteDonnees());
    EXPECT_EQ(G.coordonnee[1].nomX, "t");
    EXPECT_EQ(G.coordonnee[1].nomY, "x");
    EXPECT_EQ(G.coordonnee[2].nomY, "y");
    EXPECT_EQ(G.coordonnee[2].iMondeC, 2);
    EXPECT_EQ(G.monde[0].Graduation, gLog);
    EXPECT_EQ(G.monde[3].Graduation, gdB);
    EXPECT_TRUE(G.coordonnee[1].Trace.contient(trPoint));
    EXPECT_FALSE(G.coordonnee[1].Trace.contient(trLigne));
    EXPECT_TRUE(G.coordonnee[1].Trace.contient(trResidus));
    EXPECT_TRUE(fenetre.configCharge);
    // The graph has them: the window's end-of-document step does not apply them again.
    EXPECT_FALSE(vue.GrapheVariab().configCharge);
}

TEST_F(Echange, LesSectionsLuesSansLaFenetreAttendentQuElleSOuvre)
{
    // With no window to receive them, the sections stay in the document view, marked by its
    // configCharge.
    FgrapheVariab = nullptr;
    forme->donnees = {"t\tx\ty", "s\tm\tV", "0\t1\t2", "1\t2\t3", "&1 NOMX", "y", "&1 NOMY", "x"};
    ASSERT_TRUE(forme->ImporteDonnees());
    EXPECT_TRUE(vue.GrapheVariab().configCharge);

    TFgrapheVariab fenetre;
    FgrapheVariab = &fenetre;
    // This update makes the new window take the waiting settings; the flag then passes from the
    // view to the window.
    EnvoieMajDirect(&fenetre, MajFinFichier);
    const TgrapheTav& G = *fenetre.Graphes[1];
    EXPECT_EQ(G.coordonnee[1].nomX, "y");
    EXPECT_EQ(G.coordonnee[1].nomY, "x");
    EXPECT_TRUE(fenetre.configCharge);
    EXPECT_FALSE(vue.GrapheVariab().configCharge);
    // The window is a local about to be destroyed, so the global must not keep its address.
    FgrapheVariab = nullptr;
}

} // namespace
