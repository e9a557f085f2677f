// The tangent dialog: what it shows of the settings, and what OK stores.
#include "fenetre_graphe_essai.h"

#include "graph/equivalence.h"
#include "graph/graphetav.h"
#include "graphwin/choixtangente.h"
#include "model/compile_page.h"
#include "platform/boitecouleur.h"
#include "reglages/options_reglages.h"
#include "reglages/tavmain_etat.h"
#include "util/maths_vecteur.h"
#include "util/tavutil_messages.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {

// Runs the dialog alone, without a graph window, on one page of 20 rows. Each test sets the global
// settings first, then opens the dialog, changes its controls by object name and compares the
// globals after OK or Cancel.
class ChoixTangente : public DocumentEssai {
protected:
    void SetUp() override
    {
        DocumentEssai::SetUp();
        Grandeur("t", "s");
        Grandeur("x", "m");
        Pages(1, 20);
        dialogue = std::make_unique<TChoixTangenteDlg>();
    }
    void TearDown() override
    {
        // The dialog goes before the base class clears the document it was opened on.
        dialogue.reset();
        // Settings that OK stores are global and would otherwise carry over into the next test.
        nbrePointsDerivee = 5;
        avecTableauValeurs = true;
        ligneRappelCourante = lrEquivalence;
        ligneRappelTangente = lrEquivalence;
        DocumentEssai::TearDown();
    }
    // A wrong name only records a failure and still returns null, so a caller that dereferences
    // the result at once would crash. The name must match the object name and T the class of the
    // control.
    template <typename T> T* C(const char* nom) const
    {
        T* controle = dialogue->findChild<T*>(QString::fromLatin1(nom));
        EXPECT_NE(controle, nullptr) << nom;
        return controle;
    }
    // Shows the dialog as the tool does.
    void Ouvre()
    {
        // Shown with show() rather than exec(), so control comes back to the test, which can then
        // work the controls itself. Settings must be in place before this call, since the tests
        // expect the controls to reflect them once it is open.
        dialogue->show();
        QTRY_VERIFY(dialogue->isVisible());
    }
    void OK()
    {
        // click() runs the connected slots before it returns, so the result can be read on the
        // next line.
        C<QPushButton>("OKBtn")->click();
        EXPECT_EQ(dialogue->result(), QDialog::Accepted);
    }
    std::unique_ptr<TChoixTangenteDlg> dialogue;
};

TEST_F(ChoixTangente, TheExtensionListShowsTheTangentWidthAndStoresItsInverse)
{
    EXPECT_TRUE(dialogue->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(dialogue->windowTitle(), "Tangents");
    // Both directions of the conversion are checked: a stored width of 0.33 reads as "Medium", and
    // choosing "Unlimited", the first item, stores 1.
    largeurTangente = 0.33;
    Ouvre();
    EXPECT_EQ(C<QComboBox>("LargeurCB")->currentText(), "Medium");
    // Chosen from another extension, so that OK has something to store.
    C<QComboBox>("LargeurCB")->setCurrentIndex(C<QComboBox>("LargeurCB")->findText("Small"));
    ASSERT_EQ(C<QComboBox>("LargeurCB")->findText("Unlimited"), 0);
    C<QComboBox>("LargeurCB")->setCurrentIndex(C<QComboBox>("LargeurCB")->findText("Unlimited"));
    OK();
    EXPECT_EQ(largeurTangente, 1);
}

TEST_F(ChoixTangente, TheKindChosenDecidesWhereTheStoichiometricCoefficientsGo)
{
    struct Cas {
        int item;
        TligneRappel genre;
        int coefficients; // the settings after OK
        int page;         // the current page's coefficients after OK
    };
    // With items 0 and 1 the 2 typed in both boxes reaches the settings and the page. With item 2
    // it reaches neither: the settings go from 4 and 1 to 1 and 1, and the page keeps its 3.
    const Cas cas[] = {{0, lrEquivalence, 2, 2}, {1, lrEquivalenceManuelle, 2, 2}, {2, lrTangente, 1, 3}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.item);
        // Set again on each pass because the previous OK changed them. The 4 is what makes the
        // options open, and every starting value differs from the 2 typed later, so a stored value
        // can be told from an untouched one.
        coeffStoechBecher = 4;
        coeffStoechBurette = 1;
        tabPages[1]->StoechBecher = 3;
        tabPages[1]->StoechBurette = 3;
        Ouvre();
        EXPECT_TRUE(C<QToolButton>("OptionsBtn")->isChecked()) << "a coefficient above 1 shows the options";
        EXPECT_TRUE(C<QTabWidget>("OptionsPC")->isVisible());
        C<QComboBox>("TangenteCB")->setCurrentIndex(c.item);
        // Item 2 is the simple tangent: it swaps the stoichiometry tab for the width list and its
        // label.
        const bool simple = c.item == 2;
        EXPECT_EQ(C<QTabWidget>("OptionsPC")
                      ->isTabVisible(C<QTabWidget>("OptionsPC")->indexOf(C<QWidget>("StoechTS"))),
                  !simple);
        EXPECT_EQ(!C<QComboBox>("LargeurCB")->isHidden(), simple);
        EXPECT_EQ(!C<QLabel>("LabelLargeur")->isHidden(), simple);
        // Filled in for the simple tangent too, although its tab is hidden then, to show that OK
        // ignores them.
        C<QSpinBox>("Becher")->setValue(2);
        C<QSpinBox>("Burette")->setValue(2);
        OK();
        EXPECT_EQ(ligneRappelTangente, c.genre);
        EXPECT_EQ(ligneRappelCourante, c.genre);
        EXPECT_EQ(coeffStoechBecher, c.coefficients);
        EXPECT_EQ(coeffStoechBurette, c.coefficients);
        EXPECT_EQ(tabPages[1]->StoechBecher, c.page);
        EXPECT_EQ(tabPages[1]->StoechBurette, c.page);
    }
}

// The document saves the derivative points: the arrows change the dialog's number, OK stores it
// and marks the document, Cancel leaves both as they were.
TEST_F(ChoixTangente, TheDerivativePointsStayOddBetweenThreeAndFifteenAndOnlyOKStoresThem)
{
    struct Cas {
        int avant;
        bool haut;
        int apres;
    };
    // One click moves the number by 2, so it stays odd: 7 becomes 9 or 5. At the limits it does
    // not move: 15 up stays 15 and 3 down stays 3.
    for (const Cas c : {Cas{15, true, 15}, Cas{3, false, 3}, Cas{7, true, 9}, Cas{7, false, 5}}) {
        for (const bool ok : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.avant << (c.haut ? " up" : " down") << (ok ? " OK" : " Cancel"));
            nbrePointsDerivee = c.avant;
            modifDonnees = false;
            Ouvre();
            EXPECT_EQ(C<QLineEdit>("NbreEdit")->text(), QString::number(c.avant));
            (c.haut ? C<QToolButton>("SpinButton1Haut") : C<QToolButton>("SpinButton1Bas"))->click();
            EXPECT_EQ(C<QLineEdit>("NbreEdit")->text(), QString::number(c.apres));
            C<QPushButton>(ok ? "OKBtn" : "CancelBtn")->click();
            EXPECT_EQ(nbrePointsDerivee, ok ? c.apres : c.avant);
            // OK alone does not mark the document; the number must also have changed. Going up
            // from 15 and pressing OK leaves the flag false, while 7 to 9 sets it.
            EXPECT_EQ(static_cast<bool>(modifDonnees), ok && c.apres != c.avant);
        }
    }
}

TEST_F(ChoixTangente, AStoredKindThatIsNoTangentOpensOnTheMethodWithClick)
{
    // lrXdeY is not in the dialog's list and falls back to the click method; the other two kinds
    // show their own item.
    for (TligneRappel genre : {lrXdeY, lrTangente, lrEquivalenceManuelle}) {
        SCOPED_TRACE(genre);
        ligneRappelTangente = genre;
        Ouvre();
        const QString attendu = genre == lrTangente              ? "Simple tangent"
                                : genre == lrEquivalenceManuelle ? "Tangent method (movable)"
                                                                 : "Tangent method (with click)";
        EXPECT_EQ(C<QComboBox>("TangenteCB")->currentText(), attendu);
        // Cancel closes the dialog without storing the fallback, so the next pass opens it afresh
        // on its own kind.
        C<QPushButton>("CancelBtn")->click();
    }
}

TEST_F(ChoixTangente, OKStoresTheLookOfTheTangentsAndTheTableOfValues)
{
    // Each starting value differs from the one chosen below, so the final checks can only pass if
    // OK stored it.
    styleTangente = psSolid;
    couleurTangente = clBlack;
    avecTableauValeurs = true;
    Ouvre();
    EXPECT_TRUE(C<QCheckBox>("GridCB")->isChecked());
    C<QComboBox>("TraitCB")->setCurrentIndex(C<QComboBox>("TraitCB")->findText("Dotted"));
    C<BoiteCouleur>("TangenteColor")->setCouleur(clRed);
    C<QCheckBox>("GridCB")->setChecked(false);
    OK();
    EXPECT_EQ(styleTangente, psDot);
    EXPECT_EQ(couleurTangente, clRed);
    EXPECT_FALSE(avecTableauValeurs);
}

// The dialog reached from the tools menu of the graph window.
class TangenteFenetre : public FenetreGrapheEssai {
protected:
    // The kinds of line are put back here; the base class then destroys the window, and with it
    // the dialog, which is its child.
    void TearDown() override
    {
        ligneRappelCourante = lrEquivalence;
        ligneRappelTangente = lrEquivalence;
        FenetreGrapheEssai::TearDown();
    }
};

// Goes through the menu action twice: first a simple tangent with the deletion box ticked, then an
// equivalence with a new coefficient. Each time the document must end up marked as modified.
TEST_F(TangenteFenetre, TheTangentItemOpensTheDialogWhoseDeletionBoxEmptiesThePage)
{
    Tgrandeur* t = Grandeur("t", "s");
    Tgrandeur* x = Grandeur("x", "m");
    Grandeur("x'", "m/s");
    Pages(1, 20);
    CreeFenetre();
    Lu();
    TgrapheTav& G = *fenetre->Graphes[1];
    QTRY_VERIFY(G.grapheOK);
    // Puts one marker on page 1, so that the deletion box has something to remove and the count of
    // 0 below means something.
    G.Equivalences[1].Add(std::make_unique<Tequivalence>(1, 2, 3, 4, 2, 3, 1, &G));
    (void)t;
    (void)x;
    // Queued before the action is triggered, because trigger() returns only once the dialog has
    // been answered. The timer fires inside the dialog's own event loop, waits up to 2 seconds for
    // it to show, then fills it in and presses OK.
    QTimer::singleShot(0, [] {
        if (!QTest::qWaitFor([] { return ChoixTangenteDlg != nullptr && ChoixTangenteDlg->isVisible(); },
                             2000))
            return;
        ChoixTangenteDlg->findChild<QComboBox*>("TangenteCB")->setCurrentIndex(2);
        ChoixTangenteDlg->findChild<QCheckBox*>("SupprCB")->setChecked(true);
        ChoixTangenteDlg->findChild<QPushButton*>("OKBtn")->click();
    });
    modifDonnees = false;
    Enfant<QAction>("CurTangenteItem")->trigger();
    EXPECT_EQ(fenetre->Curseur, curEquivalence);
    EXPECT_EQ(ligneRappelCourante, lrTangente);
    EXPECT_EQ(G.Equivalences[1].Count(), 0);
    EXPECT_TRUE(modifDonnees) << "Save keeps the markers";
    modifDonnees = false;
    // Stops the test if the dialog is missing; the second timer below relies on this and tests
    // visibility without a null check.
    ASSERT_NE(ChoixTangenteDlg, nullptr);
    EXPECT_EQ(ChoixTangenteDlg->parent(), fenetre.get()) << "made once, kept by the window";

    // Other stoichiometric coefficients are the document's too.
    fenetre->AffecteCurseur(curSelect);
    QTimer::singleShot(0, [] {
        if (!QTest::qWaitFor([] { return ChoixTangenteDlg->isVisible(); }, 2000))
            return;
        // Back to item 0, since the simple tangent left by the first pass would not store the
        // coefficient.
        ChoixTangenteDlg->findChild<QComboBox*>("TangenteCB")->setCurrentIndex(0);
        ChoixTangenteDlg->findChild<QSpinBox*>("Becher")->setValue(2);
        ChoixTangenteDlg->findChild<QPushButton*>("OKBtn")->click();
    });
    Enfant<QAction>("CurTangenteItem")->trigger();
    EXPECT_EQ(coeffStoechBecher, 2);
    EXPECT_TRUE(modifDonnees) << "Save keeps the coefficients";
    modifDonnees = false;
    // The fixture's own TearDown names only the kinds of line, so the coefficients are put back
    // here.
    coeffStoechBecher = 1;
    coeffStoechBurette = 1;
}

} // namespace
