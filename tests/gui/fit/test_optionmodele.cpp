// The fit options dialog driven through its controls.
#include "../../core/fit/modelisation_factice.h"
#include "controle_essai.h"

#include "fit/optionmodele.h"
#include "graph/graphetav.h"
#include "platform/boitecouleur.h"
#include "platform/grouperadio.h"
#include "reglages/options_reglages.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

namespace {

// Opens the fit options dialog, works its controls with simulated clicks, closes it by OK or
// Cancel, and checks the global settings and the options of the graph. The settings are globals,
// so defaults are restored both before and after each test. A test sets its starting values before
// Ouvre, because the controls are expected to reflect them once shown. Changes are mostly checked
// after OK, but colours take effect even when the dialog is cancelled.
class OptionsModele : public DocumentAjustement {
protected:
    void SetUp() override
    {
        DocumentAjustement::SetUp();
        ReglagesParDefaut();
        dlg.DlgGraphique = &graphe;
    }
    void TearDown() override
    {
        ReglagesParDefaut();
        DocumentAjustement::TearDown();
    }
    // Shows the dialog as its caller does, then answers by OK or Cancel.
    void Ouvre() { dlg.show(); }
    void Ferme(bool ok)
    {
        QTest::mouseClick(Controle<QPushButton>(dlg, ok ? "OKBtn" : "CancelBtn"), Qt::LeftButton);
    }
    // Clicks near the left edge at mid-height, on the box itself: the centre of a wide check box
    // can fall beyond its label, where a click does not toggle it.
    static void Clique(QCheckBox* c) { QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(5, c->height() / 2)); }

    // Declared before the dialog and so destroyed after it, which keeps the dialog's DlgGraphique
    // pointer valid for its whole life.
    TgrapheTav graphe;
    TOptionModeleDlg dlg;
};

TEST_F(OptionsModele, LeChi2ImposeLEllipse)
{
    avecChi2 = false;
    avecEllipse = true;
    Ouvre();
    EXPECT_FALSE(Controle<QCheckBox>(dlg, "Chi2CB")->isChecked());
    EXPECT_TRUE(Controle<QCheckBox>(dlg, "Chi2CB")->isVisible());
    Clique(Controle<QCheckBox>(dlg, "Chi2CB"));
    Controle<QTabWidget>(dlg, "PageControl")->setCurrentIndex(1);
    Clique(Controle<QCheckBox>(dlg, "IncertitudeCB"));
    // Makes sure the ellipse box is really off, so that avecEllipse still being true after OK
    // shows that chi2 overrides it.
    ASSERT_FALSE(Controle<QCheckBox>(dlg, "IncertitudeCB")->isChecked());
    Ferme(true);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(avecChi2);
    EXPECT_TRUE(avecEllipse);
}

TEST_F(OptionsModele, SeulUnChangementDUnitesEffaceLesUnitesDesParametres)
{
    Page({0, 1, 2, 3}, {1, 3, 5, 7});
    fenetre.Compile("y=a*x+b");
    Tgrandeur& a = *tabParametres[ParamNormal][Param("a")];
    struct Cas {
        bool changeUniteSI;
        bool changeUniteAuto;
        bool efface;
    };
    const Cas cas[] = {{false, false, false}, {true, false, true}, {false, true, true}};
    // Settings carry over from one case to the next, and each click toggles from there. What
    // counts is whether a unit option changed since opening, not its value.
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.changeUniteSI << c.changeUniteAuto);
        // Given again in each pass, because the case before may have cleared the unit.
        a.AffecteNomUnite("m");
        Ouvre();
        if (c.changeUniteSI)
            Clique(Controle<QCheckBox>(dlg, "UniteSICB"));
        if (c.changeUniteAuto)
            Clique(Controle<QCheckBox>(dlg, "UnitParamCB"));
        // Another option changed along does not count.
        Clique(Controle<QCheckBox>(dlg, "RecuitCB"));
        Ferme(true);
        EXPECT_EQ(a.nomUnite().isEmpty(), c.efface);
    }
}

TEST_F(OptionsModele, TailleDesEllipsesEnTroisValeurs)
{
    struct Cas {
        double avant;
        int item;
    };
    // The items promise one, two and three standard uncertainties.
    const Cas cas[] = {{1, 0}, {1.5, 1}, {1.96, 1}, {2.58, 2}, {2, 1}, {3, 2}};
    // Any starting size falls on one of three items, and OK writes that item's exact value back
    // even if nothing was touched: 1.96 opens on item 1 and returns as 2, 2.58 opens on item 2 and
    // returns as 3.
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.avant);
        coeffElargissement = c.avant;
        Ouvre();
        EXPECT_EQ(Controle<GroupeRadio>(dlg, "CoeffEllipseRG")->itemIndex(), c.item);
        Ferme(true);
        EXPECT_EQ(coeffElargissement, (std::array{1.0, 2.0, 3.0}[c.item]));
    }
    Ouvre();
    Controle<QTabWidget>(dlg, "PageControl")->setCurrentIndex(1);
    QTest::mouseClick(Controle<GroupeRadio>(dlg, "CoeffEllipseRG")->items().at(2), Qt::LeftButton, {},
                      QPoint(5, 5));
    Ferme(false);
    EXPECT_EQ(coeffElargissement, 3) << "Cancel keeps the size";
}

TEST_F(OptionsModele, LesCouleursAgissentMemeSurAnnulation)
{
    // Positive indexes hold the colours of fits and negative ones those of superpositions, so 2 is
    // the second fit and -1 the first overlay.
    couleurModele[2] = clRed;
    couleurModele[-1] = clBlue;
    Ouvre();
    EXPECT_EQ(Controle<BoiteCouleur>(dlg, "ColorBox8")->couleur(), clRed) << "Fit 2";
    EXPECT_EQ(Controle<BoiteCouleur>(dlg, "ColorBox5")->couleur(), clBlue) << "Overlay 1";
    Controle<QTabWidget>(dlg, "PageControl")->setCurrentIndex(2);
    // Changing the index is enough to store the colour, which is why green remains after Cancel.
    Controle<BoiteCouleur>(dlg, "ColorBox8")
        ->setCurrentIndex(Controle<BoiteCouleur>(dlg, "ColorBox8")->findText("Green"));
    Ferme(false);
    EXPECT_EQ(couleurModele[2], clGreen);
    EXPECT_EQ(couleurModele[-1], clBlue);

    // "Default" gives back the colour the program starts with: red for a fit, green for a
    // superposition.
    Ouvre();
    // The pointer stays usable after closing and reopening, since the dialog is only hidden
    // between the two.
    auto* boite = Controle<BoiteCouleur>(dlg, "ColorBox5");
    boite->setCurrentIndex(boite->findText("Default"));
    EXPECT_EQ(couleurModele[-1], clGreen);
    EXPECT_EQ(Controle<BoiteCouleur>(dlg, "ColorBox8")->itemData(1).toInt(), int(clRed));
    Ferme(true);
    Ouvre();
    EXPECT_EQ(boite->currentText(), QStringLiteral("Default"));
    Ferme(false);
}

TEST_F(OptionsModele, OptionsDuGrapheEtReglagesAuRetour)
{
    // OmManuel is there to show that OK preserves an option whose box was not touched, while
    // OmExtrapole gives way to OmEchelle.
    graphe.OptionModele = {OmExtrapole, OmManuel};
    afficheCoeffCorrel = true;
    Ouvre();
    EXPECT_FALSE(Controle<QCheckBox>(dlg, "EchelleModeleCB")->isChecked());
    EXPECT_TRUE(Controle<QCheckBox>(dlg, "ExtrapoleModeleCB")->isChecked());
    Controle<QTabWidget>(dlg, "PageControl")->setCurrentIndex(1);
    EXPECT_TRUE(Controle<QSpinBox>(dlg, "ChiffreCorrelSE")->isVisible());
    // The box starts ticked from afficheCoeffCorrel, so this click unticks it and hides the digit
    // count and its label at once, before OK.
    Clique(Controle<QCheckBox>(dlg, "AfficheCorrel"));
    EXPECT_FALSE(Controle<QSpinBox>(dlg, "ChiffreCorrelSE")->isVisible());
    EXPECT_FALSE(Controle<QLabel>(dlg, "LabelCorrel")->isVisible());
    Clique(Controle<QCheckBox>(dlg, "EchelleModeleCB"));
    Clique(Controle<QCheckBox>(dlg, "ExtrapoleModeleCB"));
    Clique(Controle<QCheckBox>(dlg, "ModelePourCentCB"));
    QTest::mouseClick(Controle<GroupeRadio>(dlg, "IncertParamRG")->items().at(2), Qt::LeftButton, {},
                      QPoint(5, 5));
    Controle<QTabWidget>(dlg, "PageControl")->setCurrentIndex(0);
    Clique(Controle<QCheckBox>(dlg, "AjusteOrigineCB"));
    Controle<QSpinBox>(dlg, "NbreMCSE")->setValue(4096);
    Ferme(true);
    EXPECT_EQ(graphe.OptionModele, (TsetOptionModele{OmEchelle, OmManuel}));
    EXPECT_FALSE(afficheCoeffCorrel);
    EXPECT_TRUE(modelePourCent);
    EXPECT_EQ(modeAffIncertParam, 2);
    EXPECT_TRUE(avecOrigineEquaDiff);
    EXPECT_EQ(nbreMonteCarlo, 4096);
}

} // namespace
