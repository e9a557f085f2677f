/*
 * Checks the dialog that edits the table of universal constants and keeps it in constante.ini in
 * the program folder. The constructor fills the grid from that file, or from a built-in table when
 * there is none, so each test prepares the folder before making the dialog. Typing changes the
 * grid alone; the lists titreConstante, exprConstante and hintConstante follow only when a save
 * succeeds or the defaults are restored.
 */
#include "dialogues_test.h"

#include "util/inifile.h"

#include <QTableWidget>

namespace {

using Constantes = Dialogues;

QString Cellule(const QTableWidget* grille, int ligne, int colonne)
{
    // A cell never filled has no item, so it reads as empty text, like a blank one.
    const QTableWidgetItem* cellule = grille->item(ligne, colonne);
    return cellule ? cellule->text() : QString();
}

void Ecrit(QTableWidget* grille, int ligne, const QStringList& textes)
{
    // The table owns the item it is given and deletes the one it replaces.
    for (int colonne = 0; colonne < 3; ++colonne)
        grille->setItem(ligne, colonne, new QTableWidgetItem(textes.value(colonne)));
}

TEST_F(Constantes, SansFichierLaTableParDefaut)
{
    TConstanteUnivDlg dlg;
    EXPECT_EQ(ConstanteUnivDlg, &dlg);
    EXPECT_EQ(dlg.windowTitle(), "Universal constants");
    auto* grille = Controle<QTableWidget>(&dlg, "Tableau");
    EXPECT_EQ(grille->horizontalHeaderItem(0)->text(), "Name");
    EXPECT_EQ(grille->horizontalHeaderItem(2)->text(), "Value");
    EXPECT_EQ(Cellule(grille, 0, 0), "g");
    EXPECT_EQ(Cellule(grille, 0, 2), "g=9.809_m/s2");
    EXPECT_EQ(Cellule(grille, 12, 0), "ua");
    EXPECT_EQ(Cellule(grille, 13, 0), "");
    EXPECT_EQ(dlg.titreConstante.size(), 13);
    EXPECT_EQ(dlg.exprConstante.value(0), "g=9.809_m/s2");
    EXPECT_EQ(dlg.hintConstante.value(1), "gravitational constant");
}

TEST_F(Constantes, UnFichierPlusLongQueLaGrilleLAgrandit)
{
    QByteArray contenu;
    for (int k = 0; k < 25; ++k)
        contenu += QStringLiteral("[c%1]\nhint=aide %1\nvaleur=c%1=%1_m\n").arg(k).toUtf8();
    // Must be on disk before the dialog is made. The last section, k = 24, lands in row 24 with
    // the value c24=24_m.
    ecrit("programme/constante.ini", contenu);
    TConstanteUnivDlg dlg;
    auto* grille = Controle<QTableWidget>(&dlg, "Tableau");
    EXPECT_GE(grille->rowCount(), 25);
    EXPECT_EQ(Cellule(grille, 24, 2), "c24=24_m");
    EXPECT_EQ(dlg.titreConstante.size(), 25);
}

TEST_F(Constantes, UneModificationNeCompteQuApresSave)
{
    TConstanteUnivDlg dlg;
    auto* grille = Controle<QTableWidget>(&dlg, "Tableau");
    Ecrit(grille, 0, {"g", "pesanteur à Lyon", "g=9.806_m/s2"});
    Ecrit(grille, 13, {"v", "", "v=340_m/s"});
    Ecrit(grille, 14, {"c", "lumière", "c=3e8_m/s"});
    EXPECT_EQ(dlg.exprConstante.value(0), "g=9.809_m/s2");

    dlg.show();
    Clic(&dlg, "SaveBtn");
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.exprConstante.value(0), "g=9.806_m/s2");
    // The row without help text is left out; the two rows titled "c" are both listed.
    EXPECT_EQ(dlg.titreConstante.size(), 14);
    EXPECT_FALSE(dlg.titreConstante.contains("v"));
    EXPECT_EQ(dlg.titreConstante.count("c"), 2);
    const TfichierIni ini(chemin("programme/constante.ini"), Qt::CaseSensitive);
    // The 14 listed entries give 13 sections: the two rows titled "c" share one, and the value of
    // the later row is the one kept.
    EXPECT_EQ(ini.ReadSections().size(), 13);
    EXPECT_EQ(ini.ReadString("c", "valeur", ""), "c=3e8_m/s");

    // "&Default" gives back the table and its lists at once.
    Clic(&dlg, "DefautBtn");
    EXPECT_EQ(Cellule(grille, 0, 1), "acceleration due to gravity in Paris");
    EXPECT_EQ(Cellule(grille, 14, 0), "");
    EXPECT_EQ(dlg.exprConstante.value(0), "g=9.809_m/s2");
    EXPECT_EQ(dlg.titreConstante.size(), 13);
}

TEST_F(Constantes, UneEcritureRefuseeEstSignaleeEtNeChangeRien)
{
    // With a program folder that does not exist, the dialog starts from the default table and the
    // save cannot write its file.
    emplacementsOptions.repertoireProgramme = chemin("absent/");
    TConstanteUnivDlg dlg;
    auto* grille = Controle<QTableWidget>(&dlg, "Tableau");
    Ecrit(grille, 0, {"g", "pesanteur à Lyon", "g=9.806_m/s2"});
    dlg.show();
    Clic(&dlg, "SaveBtn");
    ASSERT_EQ(utilisateur.erreurs.size(), 1u);
    EXPECT_TRUE(utilisateur.erreurs[0].texte.contains("constante.ini"));
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.titreConstante.size(), 13);
    EXPECT_EQ(dlg.exprConstante.value(0), "g=9.809_m/s2");
    // The refused save leaves the typed text in the grid, while the lists keep the value from
    // before.
    EXPECT_EQ(Cellule(grille, 0, 2), "g=9.806_m/s2");
}

} // namespace
