/*
 * Drives the vector settings dialog and the graph unit dialog over a small in-memory document.
 * Values go in through the child widgets, and after a click on OK the tests read back the marks
 * and units of the quantities and the global vector settings. Both dialogs receive their
 * quantities as plain pointers, set before show(). Because the vector settings are globals, the
 * first fixture resets them around each test; the second fixture derives from it to reuse its
 * quantities.
 */
#include "document_essai.h"

#include "graph/reglagesgraphe.h"
#include "graphwin/optionsvitesse.h"
#include "graphwin/unitgraphe.h"
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "platform/boitecouleur.h"
#include "reglages/options_reglages.h"
#include "shell/vecteurs_regles.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <memory>

namespace {

// Looks a child control up by its object name. A wrong name is reported with EXPECT_NE because the
// ASSERT_ macros need a function returning void; the null pointer is still returned to the caller.
template <typename T> T* C(const QWidget& dialogue, const char* nom)
{
    T* controle = dialogue.findChild<T*>(QString::fromLatin1(nom));
    EXPECT_NE(controle, nullptr) << nom;
    return controle;
}

class OptionsVitesse : public DocumentEssai {
protected:
    void SetUp() override
    {
        DocumentEssai::SetUp();
        ReglagesGrapheParDefaut();
        t = Grandeur("t", "s");
        x = Grandeur("x", "m");
        y = Grandeur("y", "m");
        v1 = Grandeur("v1", "m/s");
        v2 = Grandeur("v2", "m/s");
        // A constant among the variables: the first test relies on it to show that the lists offer
        // variables only.
        Grandeur("k", "", Constante);
        Pages(1, 10);
    }
    void TearDown() override
    {
        // Values stored by OK, such as a scale of 0.05, live in globals and would otherwise reach
        // the next test in the same process.
        ReglagesGrapheParDefaut();
        DocumentEssai::TearDown();
    }
    // The dialog for positions x and y, shown without waiting.
    std::unique_ptr<TOptionsVitesseDlg> Dialogue()
    {
        auto d = std::make_unique<TOptionsVitesseDlg>();
        d->grandeurX = x;
        d->grandeurY = y;
        d->show();
        return d;
    }
    Tgrandeur* t = nullptr;
    Tgrandeur* x = nullptr;
    Tgrandeur* y = nullptr;
    Tgrandeur* v1 = nullptr;
    Tgrandeur* v2 = nullptr;
};

TEST_F(OptionsVitesse, LesListesOffrentLesVariablesSaufLaPremiere)
{
    v2->GenreMecanique = gm_vitesse;
    // A velocity is tied to its position by name, not by pointer, so this text must match the name
    // of x exactly.
    v2->nomVarPosition = QStringLiteral("x");
    auto d = Dialogue();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Vector settings"));
    EXPECT_EQ(C<QLabel>(*d, "LabelX")->text(), QStringLiteral("Abscissa = x"));
    EXPECT_EQ(C<QLabel>(*d, "LabelY")->text(), QStringLiteral("y-coordinate = y"));
    auto* vitesseX = C<QComboBox>(*d, "VitesseX");
    QStringList offerts;
    for (int i = 0; i < vitesseX->count(); ++i)
        offerts << vitesseX->itemText(i);
    // t is left out as the first variable and k as a constant; the rest keep their order of
    // creation.
    EXPECT_EQ(offerts, (QStringList{"x", "y", "v1", "v2"}));
    EXPECT_EQ(vitesseX->currentText(), QStringLiteral("v2"));
    // No quantity is marked as a velocity along y, so the list must show no selection rather than
    // fall on its first entry.
    EXPECT_EQ(C<QComboBox>(*d, "VitesseY")->currentIndex(), -1);
}

TEST_F(OptionsVitesse, UneNouvelleVitesseRemplaceLAncienneALOK)
{
    v2->GenreMecanique = gm_vitesse;
    v2->nomVarPosition = QStringLiteral("x");
    auto d = Dialogue();
    C<QComboBox>(*d, "VitesseX")->setCurrentIndex(C<QComboBox>(*d, "VitesseX")->findText(QStringLiteral("v1")));
    // v2 is picked here while it still carries its mark as velocity of x, so OK has to clear the
    // old mark before it sets the new one. In the other order v2 would end without its
    // acceleration mark.
    C<QComboBox>(*d, "AccelerationY")->setCurrentIndex(C<QComboBox>(*d, "AccelerationY")->findText(QStringLiteral("v2")));
    C<QPushButton>(*d, "OKBtn")->click();
    EXPECT_EQ(v1->GenreMecanique, gm_vitesse);
    EXPECT_EQ(v1->nomVarPosition, QStringLiteral("x"));
    // v2 lost its velocity mark, then became the acceleration of y.
    EXPECT_EQ(v2->GenreMecanique, gm_acceleration);
    EXPECT_EQ(v2->nomVarPosition, QStringLiteral("y"));
    // The lookup by position name must now reach v1, the only quantity still marked as a velocity
    // of x.
    EXPECT_EQ(IndexVitesse(QStringLiteral("x")), v1->indexG);
}

TEST_F(OptionsVitesse, UneListeVideOuSansGrandeurNeChangeAucuneMarque)
{
    v2->GenreMecanique = gm_vitesse;
    v2->nomVarPosition = QStringLiteral("x");
    auto d = Dialogue();
    // Index -1 empties the selection. OK takes that as "no choice made", not as a request to
    // remove the mark that v2 already has.
    C<QComboBox>(*d, "VitesseX")->setCurrentIndex(-1);
    C<QPushButton>(*d, "OKBtn")->click();
    EXPECT_EQ(v2->GenreMecanique, gm_vitesse);
    // A name of no quantity, and no position.
    MarqueVecteur(QStringLiteral("w"), gm_vitesse, x);
    MarqueVecteur(QStringLiteral("v1"), gm_vitesse, nullptr);
    // gm_position is what an unmarked quantity carries, so this shows that the call without a
    // position left v1 alone.
    EXPECT_EQ(v1->GenreMecanique, gm_position);
    EXPECT_EQ(v2->GenreMecanique, gm_vitesse);
}

TEST_F(OptionsVitesse, ReglagesDesVecteurs)
{
    auto d = Dialogue();
    // The box shows the scale in hundredths: 6 is the default after the reset, and the 5 typed
    // next is stored as 0.05.
    EXPECT_EQ(C<QSpinBox>(*d, "EchelleVecteurSE")->value(), 6);
    C<QSpinBox>(*d, "EchelleVecteurSE")->setValue(5);
    C<QSpinBox>(*d, "NbreSE")->setValue(64);
    C<QCheckBox>(*d, "CouleurPointCB")->setChecked(true);
    C<QCheckBox>(*d, "ProjeteCB")->setChecked(true);
    C<QCheckBox>(*d, "ProlongeCB")->setChecked(true);
    C<QCheckBox>(*d, "UseSelectCB")->setChecked(true);
    C<BoiteCouleur>(*d, "CouleurVitesse")->setCouleur(clNavy);
    C<QPushButton>(*d, "OKBtn")->click();
    EXPECT_DOUBLE_EQ(echelleVecteur, 0.05);
    EXPECT_EQ(nbreVecteurs, 64);
    // The sense is inverted: ticking the box for the colour of the point turns the imposed
    // velocity colour off.
    EXPECT_FALSE(couleurVitesseImposee);
    EXPECT_TRUE(projeteVitesse);
    EXPECT_TRUE(prolongeAcceleration);
    EXPECT_TRUE(vecteurPointSelectionne);
    EXPECT_EQ(couleurVitesse, clNavy);

    // A second dialog, built while the first still exists, must fill itself from the globals: 0.05
    // comes back as 5, and the false colour flag as a ticked box.
    auto encore = Dialogue();
    EXPECT_EQ(C<QSpinBox>(*encore, "EchelleVecteurSE")->value(), 5);
    EXPECT_TRUE(C<QCheckBox>(*encore, "CouleurPointCB")->isChecked());
    // Cancel stores nothing.
    C<QSpinBox>(*encore, "EchelleVecteurSE")->setValue(40);
    C<QPushButton>(*encore, "CancelBtn")->click();
    EXPECT_DOUBLE_EQ(echelleVecteur, 0.05);
}

class UniteGraphe : public OptionsVitesse {
protected:
    void TearDown() override
    {
        // The dialog holds pointers to t and v1, so it goes before the document is torn down. If
        // no dialog was made, deleting a null pointer does nothing.
        delete unitGrapheDlg;
        OptionsVitesse::TearDown();
    }
    // Hides the function of the same name in the base fixture. The dialog is one global instance,
    // created on first use and then reused; the quantities are set again before each show().
    TunitGrapheDlg& Dialogue()
    {
        if (unitGrapheDlg == nullptr)
            unitGrapheDlg = new TunitGrapheDlg;
        unitGrapheDlg->varX = t;
        unitGrapheDlg->varY = v1;
        unitGrapheDlg->show();
        return *unitGrapheDlg;
    }
};

TEST_F(UniteGraphe, LUniteTapeeEstStockeeEnExposantsALOK)
{
    TunitGrapheDlg& d = Dialogue();
    EXPECT_EQ(C<QGroupBox>(d, "xGB")->title(), QStringLiteral("Abscissa: t"));
    EXPECT_EQ(C<QGroupBox>(d, "yGB")->title(), QStringLiteral("y-coordinate: v1"));
    auto* edition = C<QLineEdit>(d, "EditUniteY");
    EXPECT_FALSE(edition->isVisible());
    QTest::mouseClick(C<QCheckBox>(d, "UniteYCB"), Qt::LeftButton);
    // The edit field appears only once its box is ticked. An ASSERT stops the test here, since the
    // keystrokes below need a visible field.
    ASSERT_TRUE(edition->isVisible());
    // Characters that cannot be part of a unit are dropped as they are typed.
    QTest::keyClicks(edition, QStringLiteral("m.s#-2"));
    EXPECT_EQ(edition->text(), QStringLiteral("m.s-2"));
    // Pasted text is filtered the same way, where it lands.
    QApplication::clipboard()->setText(QStringLiteral("q$r(#"));
    // Moves the cursor from 5 to 4, between "-" and "2". The paste keeps only "qr" of its five
    // characters, giving "m.s-qr2" with the cursor at 4 + 2 = 6.
    QTest::keyClick(edition, Qt::Key_Left);
    QTest::keyClick(edition, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edition->text(), QStringLiteral("m.s-qr2"));
    EXPECT_EQ(edition->cursorPosition(), 6);
    // Two backspaces remove the "r" and the "q", which brings back the typed unit for OK to store.
    QTest::keyClick(edition, Qt::Key_Backspace);
    QTest::keyClick(edition, Qt::Key_Backspace);
    EXPECT_EQ(edition->text(), QStringLiteral("m.s-2"));
    C<QPushButton>(d, "OKBtn")->click();
    EXPECT_TRUE(v1->UniteGrapheImposee);
    // Exponents become superscripts on storing, not while typing: "m.s-2" is kept as "m.s⁻²".
    EXPECT_EQ(v1->UniteGraphe, QStringLiteral("m.s⁻²"));
    // The box of the abscissa was never ticked, so OK must leave t without an imposed unit.
    EXPECT_FALSE(t->UniteGrapheImposee);
    EXPECT_TRUE(t->UniteGraphe.isEmpty());

    // Shown again, it shows what is stored; unchecked, the unit goes.
    TunitGrapheDlg& encore = Dialogue();
    // The same instance comes back, which also keeps the pointer "edition" taken above valid for
    // the checks that follow.
    EXPECT_EQ(&encore, &d);
    EXPECT_TRUE(C<QCheckBox>(d, "UniteYCB")->isChecked());
    EXPECT_EQ(edition->text(), QStringLiteral("m.s⁻²"));
    QTest::mouseClick(C<QCheckBox>(d, "UniteYCB"), Qt::LeftButton);
    EXPECT_FALSE(edition->isVisible());
    C<QPushButton>(d, "OKBtn")->click();
    EXPECT_FALSE(v1->UniteGrapheImposee);
    EXPECT_TRUE(v1->UniteGraphe.isEmpty());
}

} // namespace
