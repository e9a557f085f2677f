/*
 * Checks the acid/base indicator dialog through its widgets, its public table of indicators and
 * the ini files it reads and writes. The table is filled while a TindicateurDlg is built, so a
 * test that wants its own indicateur.ini writes it before declaring the dialog. The tests then act
 * on the controls as a user would and compare the fields, the selected indicator and the files
 * read back from disk.
 */
#include "dialogues_test.h"

#include "model/compile_page.h"
#include "platform/boitecouleur.h"
#include "platform/couleurs.h"
#include "util/inifile.h"

#include <QComboBox>
#include <QImage>
#include <QLineEdit>

namespace {

using Indicateurs = Dialogues;

// Items come back in display order, so comparing the result with a list checks the order and the
// absence of extra items too.
QStringList Noms(const QComboBox* choix)
{
    QStringList noms;
    for (int i = 0; i < choix->count(); ++i)
        noms << choix->itemText(i);
    return noms;
}

TEST_F(Indicateurs, SansFichierLesOnzeIndicateursIntegres)
{
    TindicateurDlg dlg;
    EXPECT_EQ(indicateurDlg, &dlg);
    EXPECT_EQ(dlg.windowTitle(), "Acid/Base indicators");
    auto* choix = Controle<QComboBox>(&dlg, "IndicateurCB");
    EXPECT_EQ(choix->count(), 11);
    EXPECT_EQ(choix->currentText(), "Thymol Blue A");
    EXPECT_EQ(dlg.indicateur, dlg.indicateurs[0].get());
    EXPECT_EQ(Controle<QLineEdit>(&dlg, "pkaEdit")->text(), "2.0");
    EXPECT_EQ(Controle<QLineEdit>(&dlg, "dpkaEdit")->text(), "0.8");
    EXPECT_EQ(Controle<QLineEdit>(&dlg, "nomEdit")->text(), "Thymol Blue A");
    EXPECT_EQ(Controle<BoiteCouleur>(&dlg, "acideCB")->couleur(), 0x0F45FF);

    // Changing the index from code emits the combo box signal, so the fields follow without a
    // click.
    choix->setCurrentIndex(9);
    EXPECT_EQ(dlg.indicateur->nom, "Phenolphthalein");
    EXPECT_EQ(Controle<QLineEdit>(&dlg, "pkaEdit")->text(), "9.1");
    EXPECT_EQ(Controle<BoiteCouleur>(&dlg, "acideCB")->couleur(), clWhite);
}

TEST_F(Indicateurs, LaBandeVaDePh0APh14)
{
    TindicateurDlg dlg;
    dlg.resize(500, 300);
    dlg.show();
    QWidget* bande = Controle(&dlg, "PaintBox1");
    const QImage image = bande->grab().toImage();
    const int y = image.height() / 2;
    // Thymol Blue A: orange-red in acid up to pH 1.2, yellow in base from pH 2.8.
    EXPECT_EQ(image.pixelColor(0, y), plateforme::VersQColor(0x0F45FF));
    EXPECT_EQ(image.pixelColor(image.width() - 1, y), QColor(255, 255, 0));
    // The band spans 14 pH units, so a seventh of its width is pH 2. That is the pKa, midway
    // between 2.0 - 0.8 = 1.2 and 2.0 + 0.8 = 2.8, where the colour must be neither of the two
    // pure ones.
    const QColor milieu = image.pixelColor(image.width() / 7, y); // pH 2
    EXPECT_NE(milieu, QColor(255, 255, 0));
    EXPECT_NE(milieu, plateforme::VersQColor(0x0F45FF));
}

TEST_F(Indicateurs, LesDeuxFichiersLeProgrammeDAbord)
{
    ecrit("programme/indicateur.ini", "[Mien]\npka=5\n");
    ecrit("Documents/Tavinexo/indicateur.ini", "[mien]\npka=9\n[Autre]\npka=3\n");
    TindicateurDlg dlg;
    // Names are matched without regard to case: "mien" from the user's folder is dropped as a
    // duplicate, and the programme's pKa of 5 wins over 9. The built-in indicators are absent as
    // soon as a file supplies some.
    EXPECT_EQ(Noms(Controle<QComboBox>(&dlg, "IndicateurCB")), QStringList({"Mien", "Autre"}));
    EXPECT_EQ(Controle<QLineEdit>(&dlg, "pkaEdit")->text(), "5.0");
}

TEST_F(Indicateurs, EditionDUnIndicateur)
{
    TindicateurDlg dlg;
    dlg.show();
    Clic(&dlg, "AddBtn");
    auto* choix = Controle<QComboBox>(&dlg, "IndicateurCB");
    EXPECT_EQ(choix->count(), 12);
    EXPECT_EQ(choix->currentIndex(), 11);
    EXPECT_EQ(dlg.indicateur, dlg.indicateurs.back().get());
    EXPECT_EQ(Controle<QLineEdit>(&dlg, "nomEdit")->text(), "BBT");
    auto* pka = Controle<QLineEdit>(&dlg, "pkaEdit");
    EXPECT_EQ(pka->text(), "7.0");
    EXPECT_EQ(Controle<QLineEdit>(&dlg, "dpkaEdit")->text(), "1.0");

    // A readable text is the new value; an unreadable one gives the value in force back.
    pka->setFocus();
    pka->selectAll();
    // The decimal comma is accepted and the value changes while typing, before editing is
    // finished. The "x" typed next makes the text "6,5x", which leaves 6.5 in force.
    QTest::keyClicks(pka, "6,5");
    EXPECT_DOUBLE_EQ(dlg.indicateur->pKa, 6.5);
    QTest::keyClicks(pka, "x");
    Q_EMIT pka->editingFinished();
    EXPECT_EQ(pka->text(), "6.5");
    EXPECT_DOUBLE_EQ(dlg.indicateur->pKa, 6.5);

    auto* nom = Controle<QLineEdit>(&dlg, "nomEdit");
    nom->setText("Rouge de crésol");
    // setText does not emit editingFinished, so the test emits it to have the name taken.
    Q_EMIT nom->editingFinished();
    EXPECT_EQ(dlg.indicateur->nom, "Rouge de crésol");

    auto* acide = Controle<BoiteCouleur>(&dlg, "acideCB");
    acide->setCurrentIndex(acide->findText("White"));
    EXPECT_EQ(dlg.indicateur->couleurAcide(), clWhite);
    EXPECT_TRUE(dlg.indicateur->FincoloreA);
}

TEST_F(Indicateurs, SaveVersLeDossierUtilisateurQuandLeProgrammeRefuse)
{
    ecrit("programme/indicateur.ini", "[Ancien]\npka=4\n");
    TindicateurDlg dlg;
    Clic(&dlg, "AddBtn");
    Clic(&dlg, "SaveBtn");
    // Sections of indicators no longer listed stay in the file.
    const TfichierIni programme(chemin("programme/indicateur.ini"));
    EXPECT_EQ(programme.ReadSections(), QStringList({"Ancien", "BBT"}));

    // The folder "absent" is not created, so this save cannot succeed there and must fall back to
    // the user's folder.
    dlg.nomIni = chemin("absent/indicateur.ini");
    Clic(&dlg, "SaveBtn");
    const TfichierIni utilisateur(chemin("Documents/Tavinexo/indicateur.ini"));
    EXPECT_EQ(utilisateur.ReadSections(), QStringList({"Ancien", "BBT"}));
}

TEST_F(Indicateurs, ResetRendLaTableIntegreeEtLesPagesPerdentLeurIndicateur)
{
    ecrit("programme/indicateur.ini", "[Mien]\npka=5\n");
    TindicateurDlg dlg;
    tabPages[1] = std::make_unique<Tpage>();
    NbrePages = 1;
    // The page holds a plain pointer to an indicator owned by the dialog's table. Reset replaces
    // that table, so the pointer must be cleared or it would dangle.
    tabPages[1]->indicateurP = dlg.indicateurs[0].get();

    Clic(&dlg, "ResetBtn");
    EXPECT_EQ(tabPages[1]->indicateurP, nullptr);
    auto* choix = Controle<QComboBox>(&dlg, "IndicateurCB");
    EXPECT_EQ(choix->count(), 11);
    EXPECT_EQ(choix->currentText(), "Thymol Blue A");
    EXPECT_EQ(dlg.indicateur, dlg.indicateurs[0].get());
    const TfichierIni programme(chemin("programme/indicateur.ini"));
    // The eleven built-in indicators plus "Mien", whose section stays in the file.
    EXPECT_EQ(programme.ReadSections().size(), 12);
}

} // namespace
