/*
 * Checks the question asked when a merge meets a variable name the document lacks: what the dialog
 * shows and which answer each way of closing it gives. DemandeFusion blocks while its modal dialog
 * is up, so a test first queues its clicks with QuandDialogue, then asks, then checks the answer.
 * The fixture fills the global document before each test and empties it afterwards.
 */
#include "../../core/support/utilisateur_factice.h"
#include "../quand_modal.h"

#include "io/fusiondlg.h"
#include "io/vuedocument.h"
#include "model/compile_document.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class Fusion : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitialisationCompile();
        RazDocument();
        // Two experimental variables around a computed one: the dialog must offer x and y and
        // leave out v.
        for (const auto& [nom, genre] :
             {std::pair{"x", g_experimentale}, std::pair{"v", g_fonction}, std::pair{"y", g_experimentale}}) {
            auto g = std::make_unique<Tgrandeur>();
            g->init(QString::fromUtf8(nom), {}, {}, Variable);
            g->fonct->genreC = genre;
            AjouteGrandeur(g);
        }
    }
    void TearDown() override
    {
        // The dialog outlives the question that created it, so it is deleted here rather than
        // carried into the next test.
        delete FusionDlg;
        RazDocument();
    }

    // Runs `action` on the merge dialog as soon as it is up.
    static void QuandDialogue(std::function<void(TFusionDlg*)> action)
    {
        auto* attente = new QTimer(AttentesDuTest());
        QObject::connect(attente, &QTimer::timeout, [attente, action] {
            auto* dialogue = qobject_cast<TFusionDlg*>(QApplication::activeModalWidget());
            // Until the merge dialog is the active modal widget and visible, the timer just tries
            // again 5 ms later.
            if (!dialogue || !dialogue->isVisible())
                return;
            // Stopped before the action runs, so that it cannot fire a second time; deleteLater
            // because the timer is still emitting its signal.
            attente->stop();
            attente->deleteLater();
            action(dialogue);
        });
        attente->start(5);
    }

    TutilisateurFactice utilisateur;
    TvueDocumentProgramme vue;
};

} // namespace

TEST_F(Fusion, LeDialogueNommeLaVariableEtProposeLesVariablesExperimentales)
{
    QStringList choix;
    QString libelle;
    QuandDialogue([&](TFusionDlg* d) {
        EXPECT_EQ(d->windowTitle(), "File merge");
        libelle = d->findChild<QLabel*>("Label1")->text();
        auto* noms = d->findChild<QComboBox*>("NomCB");
        for (int i = 0; i < noms->count(); ++i)
            choix << noms->itemText(i);
        EXPECT_EQ(noms->currentIndex(), 0);
        EXPECT_EQ(d->findChild<QPushButton*>("BitBtn1")->text(), "Create a new experimental variable");
        QTest::mouseClick(d->findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
    });
    QString remplacant;
    EXPECT_EQ(vue.DemandeFusion("w", remplacant), TreponseFusion::cree);
    EXPECT_EQ(libelle, "w does not exist");
    EXPECT_EQ(choix, (QStringList{"x", "y"}));
}

TEST_F(Fusion, UtiliserAVecUnNomChoisiOuAnnulerSontLesAutresReponses)
{
    QuandDialogue([](TFusionDlg* d) {
        // Index 1 is y, since v is not in the list.
        d->findChild<QComboBox*>("NomCB")->setCurrentIndex(1);
        QTest::mouseClick(d->findChild<QPushButton*>("BitBtn2"), Qt::LeftButton);
    });
    QString remplacant;
    EXPECT_EQ(vue.DemandeFusion("w", remplacant), TreponseFusion::remplace);
    EXPECT_EQ(remplacant, "y");

    // Kept to check that the second question reuses the same dialog object.
    TFusionDlg* premier = FusionDlg;
    QuandDialogue(
        [](TFusionDlg* d) { QTest::mouseClick(d->findChild<QPushButton*>("HelpBtn"), Qt::LeftButton); });
    EXPECT_EQ(vue.DemandeFusion("z", remplacant), TreponseFusion::annule);
    EXPECT_EQ(FusionDlg, premier) << "created once and kept";

    QuandDialogue([](TFusionDlg* d) { QTest::keyClick(d, Qt::Key_Escape); });
    EXPECT_EQ(vue.DemandeFusion("z", remplacant), TreponseFusion::annule);
}
