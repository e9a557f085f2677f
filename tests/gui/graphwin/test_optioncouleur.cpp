/*
 * Opens the dialog for default colours on freshly reset global settings and plays the user's
 * choices in its lists and colour boxes. Two kinds of setting are told apart. Page, ordinate and
 * model entries are written to the global tables as soon as they are picked and survive Cancel,
 * while axis, tangent, crosshair and size settings wait for OK. Since the tables are shared by the
 * whole program, the fixture resets them both before and after a test.
 */
#include "graph/couleursgraphe.h"
#include "graph/graphetav.h"
#include "graph/reglagesgraphe.h"
#include "graphwin/optioncouleur.h"
#include "platform/boitecouleur.h"
#include "platform/grouperadio.h"
#include "reglages/options_reglages.h"

#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

class OptionCouleur : public ::testing::Test {
protected:
    void SetUp() override
    {
        ReglagesParDefaut();
        ReglagesGrapheParDefaut();
        // The dialog is made after the reset, so it cannot pick up settings left by an earlier
        // test.
        dialogue = std::make_unique<TOptionCouleurDlg>();
    }
    void TearDown() override
    {
        // The dialog goes first, while the settings it works on are still those of the test.
        dialogue.reset();
        ReglagesParDefaut();
        ReglagesGrapheParDefaut();
    }
    template <typename T> T* C(const char* nom) const
    {
        T* controle = dialogue->findChild<T*>(QString::fromLatin1(nom));
        // A missing control is reported by name, but the test goes on and the caller receives a
        // null pointer.
        EXPECT_NE(controle, nullptr) << nom;
        return controle;
    }
    // A choice in a list or a colour box, as the user makes it.
    static void Choisit(QComboBox* liste, int index)
    {
        liste->setCurrentIndex(index);
        // Qt emits activated for a choice made by the user, not for setCurrentIndex, so the signal
        // is sent by hand.
        Q_EMIT liste->activated(index);
    }
    static void ChoisitCouleur(BoiteCouleur* boite, TColor couleur)
    {
        const int index = boite->findData(QVariant::fromValue<int>(couleur), Qt::UserRole);
        // This refuses both -1, a colour not in the box, and entry 0.
        ASSERT_GT(index, 0);
        boite->setCurrentIndex(index);
    }

    std::unique_ptr<TOptionCouleurDlg> dialogue;
};

TEST_F(OptionCouleur, LActivationMontreLaPage1EtLOrdonnee1)
{
    // The tables are filled before the dialog is shown, because it reads them when it is
    // activated.
    couleurCourbe[1] = clNavy;
    motifCourbe[1] = mLosange;
    couleurOrdonnee[1] = clMaroon;
    dialogue->show();
    EXPECT_EQ(dialogue->windowTitle(), QStringLiteral("Choice of default colors"));
    EXPECT_EQ(C<QSpinBox>("PageSE")->value(), 1);
    EXPECT_EQ(C<QSpinBox>("PageSE")->maximum(), 13);
    EXPECT_EQ(C<BoiteCouleur>("CouleurComboPage")->couleur(), clNavy);
    EXPECT_EQ(C<QComboBox>("PointComboPage")->currentIndex(), int(mLosange));
    EXPECT_EQ(C<BoiteCouleur>("CouleurComboCourbe")->couleur(), clMaroon);
    // The Fit tab comes first; its boxes show the model colours by their tag.
    couleurModele[-3] = clAqua;
    // The dialog is already on screen, so activation is called directly to make it read the tables
    // again. ColorBox3 shows entry -3: the tag gives the index, not the number in the name.
    dialogue->FormActivate();
    EXPECT_EQ(C<BoiteCouleur>("ColorBox3")->couleur(), clAqua);
}

TEST_F(OptionCouleur, LesTablesDePagesChangentAussitotEtLaPage0SEdite)
{
    dialogue->show();
    auto* page = C<QSpinBox>("PageSE");
    // Page 0 is a valid entry, and what is picked there goes to index 0 of the three tables.
    page->setValue(0);
    ChoisitCouleur(C<BoiteCouleur>("CouleurComboPage"), clLime);
    Choisit(C<QComboBox>("LigneComboPage"), psDot);
    Choisit(C<QComboBox>("PointComboPage"), mCarre);
    EXPECT_EQ(couleurCourbe[0], clLime);
    EXPECT_EQ(styleCourbe[0], psDot);
    EXPECT_EQ(motifCourbe[0], mCarre);
    page->setValue(5);
    EXPECT_EQ(C<BoiteCouleur>("CouleurComboPage")->couleur(), couleurCourbe[5]);
    // Page numbers stop at 13, whose entry is the one its curves are drawn with.
    page->setValue(20);
    EXPECT_EQ(page->value(), 13);
    ChoisitCouleur(C<BoiteCouleur>("CouleurComboPage"), clYellow);
    EXPECT_EQ(CouleurPageDefaut(13), clYellow);
    // Cancel keeps what was picked.
    C<QPushButton>("CancelBtn")->click();
    // The rejection does not restore the former style and marker: they were stored when chosen.
    EXPECT_EQ(styleCourbe[0], psDot);
    EXPECT_EQ(motifCourbe[0], mCarre);
}

TEST_F(OptionCouleur, ResetDonneAuxPagesLesQuatrePremieresOrdonnees)
{
    // Seven different colours, so that an entry copied from the wrong ordinate can be told from
    // the right one.
    couleurOrdonnee = {clBlack, clRed, clBlue, clGreen, clFuchsia, clOlive, clTeal};
    motifOrdonnee = {mCroix, mCroix, mCercle, mCarre, mLosange, mCroixDiag, mCerclePlein};
    // A copy of the line styles, compared at the end: Reset changes colours and markers but not
    // styles.
    const auto styles = styleCourbe;
    dialogue->show();
    C<QPushButton>("ResetBtn")->click();
    for (int i = 0; i < nbreCouleursCourbe; ++i) {
        SCOPED_TRACE(i);
        const auto e = static_cast<std::size_t>(i);
        // Pages go round ordinates 1 to 4: page 0 takes 1, page 3 takes 4 and page 4 takes 1
        // again. Hence page 12 is red, like ordinate 1, and page 13 blue, like ordinate 2.
        const auto ordonnee = static_cast<std::size_t>(i % 4 + 1);
        EXPECT_EQ(couleurCourbe[e], couleurOrdonnee[ordonnee]);
        EXPECT_EQ(motifCourbe[e], motifOrdonnee[ordonnee]);
        EXPECT_NE(couleurCourbe[e], clOlive); // ordinate 5
        EXPECT_NE(couleurCourbe[e], clTeal);  // ordinate 6
    }
    EXPECT_EQ(couleurCourbe[12], clRed);
    EXPECT_EQ(couleurCourbe[13], clBlue);
    EXPECT_EQ(styleCourbe, styles);
}

TEST_F(OptionCouleur, UnMotifDOrdonneeResteApresAnnulerEtSuitDansLeGraphe)
{
    TgrapheTav graphe;
    // With a graph attached, a choice for an ordinate is written both to the default tables and to
    // that ordinate of the graph.
    dialogue->DlgGraphique = &graphe;
    dialogue->show();
    C<QSpinBox>("CourbeSE")->setValue(3);
    Choisit(C<QComboBox>("PointComboCourbe"), mCarrePlein);
    ChoisitCouleur(C<BoiteCouleur>("CouleurComboCourbe"), clPurple);
    // The flag tells that something was changed, even though the dialog is then cancelled.
    EXPECT_TRUE(dialogue->Modification);
    C<QPushButton>("CancelBtn")->click();
    EXPECT_EQ(dialogue->result(), QDialog::Rejected);
    EXPECT_EQ(motifOrdonnee[3], mCarrePlein);
    EXPECT_EQ(couleurOrdonnee[3], clPurple);
    EXPECT_EQ(graphe.coordonnee[3].Motif, mCarrePlein);
    EXPECT_EQ(graphe.coordonnee[3].couleur, clPurple);
}

TEST_F(OptionCouleur, OKStockeLesAutresReglages)
{
    dialogue->show();
    // From here on the choices stay in the controls. The axis colour is checked once before OK to
    // show it, and the others are compared after the dialog is accepted.
    ChoisitCouleur(C<BoiteCouleur>("AxeColorCombo"), clSilver);
    ChoisitCouleur(C<BoiteCouleur>("TangenteColor"), clNavy);
    Choisit(C<QComboBox>("TangenteCB"), psDash);
    ChoisitCouleur(C<BoiteCouleur>("ReticuleColor"), clGreen);
    Choisit(C<QComboBox>("ReticuleCB"), psDashDot);
    C<QSpinBox>("WidthEcranSE")->setValue(4);
    C<QSpinBox>("penWidthAxeSE")->setValue(2);
    C<QSpinBox>("TailleTickSE")->setValue(3);
    C<GroupeRadio>("ReperePageRG")->setItemIndex(1);
    // The label box and the crosshair text box show the one background colour.
    ChoisitCouleur(C<BoiteCouleur>("FondReticuleColor"), clCream);
    EXPECT_EQ(C<BoiteCouleur>("FondColor")->couleur(), clCream);
    // Nothing is stored before OK.
    EXPECT_EQ(couleurAxe, clMedGray);
    C<QPushButton>("OKBtn")->click();
    EXPECT_EQ(dialogue->result(), QDialog::Accepted);
    EXPECT_EQ(couleurAxe, clSilver);
    EXPECT_EQ(couleurTangente, clNavy);
    EXPECT_EQ(styleTangente, psDash);
    EXPECT_EQ(couleurReticule, clGreen);
    EXPECT_EQ(styleReticule, psDashDot);
    EXPECT_EQ(couleurFondReticule, clCream);
    EXPECT_EQ(penWidthEcran, 4);
    EXPECT_EQ(epaisseurAxe, 2);
    EXPECT_EQ(tailleTick, 3);
    EXPECT_EQ(reperePage, 1);
}

TEST_F(OptionCouleur, LesCouleursDeModeleChangentAussitot)
{
    dialogue->show();
    ChoisitCouleur(C<BoiteCouleur>("ColorBox1"), clBlue);
    ChoisitCouleur(C<BoiteCouleur>("ColorBox2"), clMaroon);
    C<QPushButton>("CancelBtn")->click();
    EXPECT_EQ(couleurModele[1], clBlue);
    // ColorBox2 writes entry -4 while ColorBox1 writes entry 1, so positive and negative indices
    // are both covered.
    EXPECT_EQ(couleurModele[-4], clMaroon);
}

} // namespace
