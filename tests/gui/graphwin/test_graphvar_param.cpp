/*
 * Drives the panels that show one edit and five step buttons for each model parameter, and checks
 * the value stored on the page, the focus and the recalculations requested. SetUp compiles a model
 * of two parameters, and each test then types or clicks as a user would. A typed value stays
 * pending, with ValeursParamChange true, until a navigation key or a step button takes it.
 * Recalculations are counted from the messages the window posts, a list SetUp empties last so that
 * a test sees only its own.
 */
#include "modele_essai.h"

#include "util/tavutil_nombres.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <cmath>

namespace {

// The panel open on the model x = a·t + b, compiled, with a = 2 and b = 5 on the page.
class PanneauxParametres : public FenetreModele {
protected:
    void SetUp() override
    {
        FenetreModele::SetUp();
        Ouvre();
        Texte(QStringLiteral("x=a*t+b"));
        fenetre->CompileModeles();
        // The parameters exist only once the model is compiled, so their numbers are looked up
        // after this; a wrong count stops the set-up.
        ASSERT_EQ(NbreParametres[ParamNormal], 2);
        a = Param(QStringLiteral("a"));
        b = Param(QStringLiteral("b"));
        Valeur(a, Page()) = 2;
        Valeur(b, Page()) = 5;
        // The values were written straight to the page, so the edits have to be filled from it.
        fenetre->AfficheParametres();
        // The panels just shown are laid out before the user can press their buttons: a click
        // on a button the layout has not sized yet falls outside it and is lost.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        ASSERT_TRUE(QTest::qWaitFor(
            [this] {
                // Both panels must have their five buttons visible and with a real size before a
                // test may click.
                for (int k : {a, b})
                    for (const char* nom : {"MoinsRapideBtn", "MoinsBtn", "PlusBtn", "PlusRapideBtn", "SigneBtn"})
                        if (!Bouton(nom, k)->isVisible() || Bouton(nom, k)->size().isEmpty())
                            return false;
                return true;
            },
            5000));
        Attend();
        // Cleared after the pending events have run, so that messages from opening and compiling
        // do not enter the counts.
        fenetre->messagesPostes.clear();
    }
    QLineEdit* Edit(int k) const { return fenetre->editValeur[static_cast<std::size_t>(k)]; }
    QAbstractButton* Bouton(const char* prefixe, int k) const
    {
        // The first parameter's buttons have no number: PlusBtn for 1, PlusBtn2 for 2.
        const QString nom = QString::fromLatin1(prefixe) + (k == 1 ? QString() : QString::number(k));
        return Enfant<QAbstractButton>(nom);
    }
    // Types into the edit of parameter k from an empty text.
    void Tape(int k, const QString& texte) const
    {
        Edit(k)->setFocus();
        Edit(k)->clear();
        QTest::keyClicks(Edit(k), texte);
    }
    // Counts the posted recalculation requests, WM_TAV_CALCUL with 4; other messages are ignored.
    int Recalculs() const
    {
        return static_cast<int>(std::count(fenetre->messagesPostes.begin(), fenetre->messagesPostes.end(),
                                           std::make_pair(WM_TAV_CALCUL, 4)));
    }

    // Numbers of the parameters, counted from 1; SetUp replaces these defaults with the ones the
    // compiled model gives.
    int a = 1;
    int b = 2;
};

TEST_F(PanneauxParametres, EachParameterHasItsPanelWithNameAndValue)
{
    EXPECT_TRUE(Enfant<QWidget>("PanelParam1")->isVisible());
    EXPECT_TRUE(Enfant<QWidget>("Panel2")->isVisible());
    EXPECT_FALSE(Enfant<QWidget>("Panel3")->isVisible());
    EXPECT_FALSE(Enfant<QWidget>("Panel10")->isVisible());
    // A search without a name returns the first label found in the panel, which must be the one
    // with the parameter's name.
    EXPECT_EQ(Enfant<QWidget>("PanelParam1")->findChild<QLabel*>()->text(), tabParametres[ParamNormal][1]->nom);
    EXPECT_EQ(Edit(a)->text(), FormatReelSignificatif(2, 3));
    EXPECT_EQ(Enfant<QLineEdit>("EditValeur10")->property("Tag").toInt(), 10);
    EXPECT_EQ(Bouton("PlusRapideBtn", 3)->statusTip(), "Multiply parameter by 2");
}

TEST_F(PanneauxParametres, ATypedValueIsTakenOnANavigationKey)
{
    const int dernier = NbreParametres[ParamNormal];
    struct Cas {
        int k;
        const char* texte;
        Qt::Key touche;
        double attendu;
        int focus; // the parameter whose edit has the focus after
    };
    // Comma and point both serve as decimal sign, and 4k is read as 4000. Return and the arrows
    // move the focus by one parameter but stop at the ends: Up from the first and Down from the
    // last stay put. Right takes the value without moving.
    const Cas cas[] = {
        {1, "1,5", Qt::Key_Return, 1.5, 2},
        {1, "2.5", Qt::Key_Up, 2.5, 1},
        {dernier, "4k", Qt::Key_Down, 4000, dernier},
        {dernier, "7", Qt::Key_Up, 7, dernier - 1},
        {1, "3", Qt::Key_Right, 3, 1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.texte) + " " + std::to_string(c.touche));
        Tape(c.k, QString::fromLatin1(c.texte));
        // Typing alone only marks the value as pending; the key that follows stores it and clears
        // the mark.
        EXPECT_TRUE(fenetre->ValeursParamChange);
        QTest::keyClick(Edit(c.k), c.touche);
        EXPECT_DOUBLE_EQ(Valeur(c.k), c.attendu);
        EXPECT_FALSE(fenetre->ValeursParamChange);
        EXPECT_TRUE(Edit(c.focus)->hasFocus());
    }
    // One request for each of the five cases, none for the characters typed.
    EXPECT_EQ(Recalculs(), 5);
}

TEST_F(PanneauxParametres, PageKeysAndLettersDoNothing)
{
    Tape(a, QStringLiteral("8"));
    QTest::keyClicks(Edit(a), QStringLiteral("xyz"));
    EXPECT_EQ(Edit(a)->text(), "8");
    for (Qt::Key touche : {Qt::Key_PageUp, Qt::Key_PageDown})
        QTest::keyClick(Edit(a), touche);
    // The 8 stays in the edit, still pending, while the page keeps 2.
    EXPECT_DOUBLE_EQ(Valeur(a), 2);
    EXPECT_TRUE(fenetre->ValeursParamChange);
    EXPECT_TRUE(Edit(a)->hasFocus());
}

TEST_F(PanneauxParametres, AnUnreadableValueIsNotStoredAndKeepsTheFocus)
{
    Tape(a, QStringLiteral("2**"));
    QTest::keyClick(Edit(a), Qt::Key_Down);
    EXPECT_DOUBLE_EQ(Valeur(a), 2);
    EXPECT_TRUE(fenetre->ValeursParamChange);
    EXPECT_TRUE(Edit(a)->hasFocus());
    // The refusal is silent: the focus kept in the edit is the only sign of it.
    EXPECT_TRUE(utilisateur->erreurs.empty());
    EXPECT_TRUE(utilisateur->messages.isEmpty());
    EXPECT_EQ(Recalculs(), 0);
}

TEST_F(PanneauxParametres, TheStepButtonsMultiplyTheValue)
{
    // One or two clicks and the factor they must give together; second is null for a single click.
    struct Cas {
        const char* premier;
        const char* second;
        double facteur;
    };
    // Minus followed by plus must come back to 5, so the small step down is the inverse of the
    // step up, a factor of 1.023.
    const Cas cas[] = {{"MoinsBtn", "PlusBtn", 1},         {"SigneBtn", "SigneBtn", 1},
                       {"MoinsRapideBtn", nullptr, 0.5},   {"PlusRapideBtn", nullptr, 2},
                       {"PlusBtn", nullptr, 1.023},        {"SigneBtn", nullptr, -1}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.premier) + (c.second ? std::string(" ") + c.second : std::string()));
        // Each case starts again from 5; without this the factors would pile up from one case to
        // the next.
        Valeur(b, Page()) = 5;
        QTest::mouseClick(Bouton(c.premier, b), Qt::LeftButton);
        if (c.second)
            QTest::mouseClick(Bouton(c.second, b), Qt::LeftButton);
        EXPECT_NEAR(Valeur(b), 5 * c.facteur, 1e-12);
        EXPECT_EQ(fenetre->ParamEditCourant, b);
    }
}

TEST_F(PanneauxParametres, HoldingAStepButtonRepeatsIt)
{
    QAbstractButton* plus = Bouton("PlusBtn", a);
    QTest::mousePress(plus, Qt::LeftButton);
    QTimer* minuterie = fenetre->RepeatTimer;
    EXPECT_TRUE(minuterie->isActive());
    EXPECT_EQ(minuterie->interval(), 400);
    // One second held: the ticks at 400, 500, ..., 1000 ms.
    for (int tic = 0; tic < 7; ++tic)
        fenetre->RepeatTimerTimer();
    // The first wait is longer than the following ones: 400 ms, then 100.
    EXPECT_EQ(minuterie->interval(), 100);
    QTest::mouseRelease(plus, Qt::LeftButton);
    EXPECT_FALSE(minuterie->isActive());
    // The press itself makes one step and the seven ticks seven more: 2 × 1.023⁸, about 2.399.
    EXPECT_NEAR(Valeur(a), 2 * std::pow(1.023, 8), 1e-12);

    // The sign button does not repeat.
    QTest::mousePress(Bouton("SigneBtn", a), Qt::LeftButton);
    EXPECT_FALSE(minuterie->isActive());
    QTest::mouseRelease(Bouton("SigneBtn", a), Qt::LeftButton);
}

TEST_F(PanneauxParametres, WithoutAutomaticPlottingTheButtonsOnlyChangeTheShownValue)
{
    Enfant<QAbstractButton>("TraceAutoCB")->click();
    QTest::mouseClick(Bouton("PlusRapideBtn", a), Qt::LeftButton);
    // Page and edit both go from 2 to 4, yet no recalculation is requested.
    EXPECT_DOUBLE_EQ(Valeur(a), 4);
    EXPECT_EQ(Edit(a)->text(), FormatReelSignificatif(4, 3));
    EXPECT_EQ(Recalculs(), 0);
}

TEST_F(PanneauxParametres, AButtonTakesTheValueTypedInAnotherParameterFirst)
{
    Tape(b, QStringLiteral("6"));
    QTest::mouseClick(Bouton("PlusRapideBtn", a), Qt::LeftButton);
    // The 6 was typed with no key to confirm it; the click on the other parameter's button stores
    // it before doubling a.
    EXPECT_DOUBLE_EQ(Valeur(b), 6);
    EXPECT_DOUBLE_EQ(Valeur(a), 4);
}

TEST_F(PanneauxParametres, AMissingValueComesFromThePreviousPageThenFromPageOne)
{
    // SetUp provides page 1 alone, so pages 2 and 3 are made here, with 20 rows each.
    for (int p = 2; p <= 3; ++p) {
        tabPages[p] = std::make_unique<Tpage>();
        tabPages[p]->Numero = static_cast<TCodePage>(p);
        tabPages[p]->EcritNmes(20);
        Droite(*tabPages[p], 3, 1);
    }
    NbrePages = 3;
    const double NaN = std::nan("");
    // a is missing on pages 3 and 2 and so takes the 5 of page 1. b is infinite on page 3, which
    // counts as missing too, and takes the 9 of page 2 rather than the 1 of page 1.
    Valeur(a, *tabPages[1]) = 5;
    Valeur(b, *tabPages[1]) = 1;
    Valeur(a, *tabPages[2]) = NaN;
    Valeur(b, *tabPages[2]) = 9;
    Valeur(a, *tabPages[3]) = NaN;
    Valeur(b, *tabPages[3]) = std::numeric_limits<double>::infinity();
    pageCourante = 3;
    fenetre->CompleteValeursParam();
    EXPECT_DOUBLE_EQ(Valeur(a), 5);
    EXPECT_DOUBLE_EQ(Valeur(b), 9);
}

TEST_F(PanneauxParametres, TheFocusGoesBackToTheParameterLastNudged)
{
    QTest::mouseClick(Bouton("MoinsBtn", b), Qt::LeftButton);
    // 7 is beyond the two parameters of the model, so the call must bring it back to one that
    // exists: 2, here both the last nudged and the last of the model.
    fenetre->ParamEditCourant = 7;
    fenetre->FocusParamCourant();
    EXPECT_EQ(fenetre->ParamEditCourant, 2);
    EXPECT_TRUE(Edit(2)->hasFocus());

    Memo()->setFocus();
    // With the model's state emptied there is no parameter to go to, and the focus must stay in
    // the memo.
    fenetre->etatModele.vide();
    fenetre->FocusParamCourant();
    EXPECT_TRUE(Memo()->hasFocus());
}

} // namespace
