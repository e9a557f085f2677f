// The dialogs that save fitted parameters and modelled values, driven through their controls.
#include "../../core/fit/modelisation_factice.h"
#include "controle_essai.h"

#include "fit/sauvemodele.h"
#include "fit/sauveparam.h"
#include "model/compile_document.h"
#include "model/notification.h"
#include "shell/liensvaleurs.h"

#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <cmath>

namespace {

// A document with a fitted straight line y = a·x + b, and a stand-in for the expressions of the
// quantities window.
class SauvegardeAjustement : public DocumentAjustement {
protected:
    // The four points lie exactly on y = 2x + 1. The two hooks read and write the memo member, and
    // they capture this, so they must not outlive the fixture.
    void SetUp() override
    {
        DocumentAjustement::SetUp();
        Page({0, 1, 2, 3}, {1, 3, 5, 7});
        liensValeurs.LignesMemo = [this] { return memo; };
        liensValeurs.FixeLignesMemo = [this](const QStringList& lignes) { memo = lignes; };
    }
    void TearDown() override
    {
        // Drops the hooks, which would otherwise point to a destroyed fixture when the next test
        // runs.
        liensValeurs = {};
        RecupereParam = false;
        DocumentAjustement::TearDown();
    }
    // Compiles first, since that sets the number of parameters, then starts each one at 1 and
    // fits. The ASSERT only leaves this helper; the calling test goes on after a failure.
    void Ajuste(const QString& texte)
    {
        fenetre.Compile(texte);
        for (int k = 1; k <= NbreParametres[ParamNormal]; ++k)
            page().ValeurParam[ParamNormal][k] = 1;
        fenetre.AjusteModeles(true);
        ASSERT_TRUE(page().ModeleCalcule);
    }
    static void Clique(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

    QStringList memo{"v=2*x"};
};

TEST_F(SauvegardeAjustement, ParametresCochesDesPagesIndependantes)
{
    Ajuste("y=a*x+b");
    CreePages(2, 4);
    // Row 0 is empty because pages count from 1, while the columns count from 0, hence the k - 1
    // below.
    const char* noms[3][3] = {{}, {"a", "b", nullptr}, {"a", "c", nullptr}};
    for (int p = 1; p <= 2; ++p)
        for (int k = 1; k <= 2; ++k) {
            tabPages[p]->nomParam[k] = noms[p][k - 1];
            // Encodes page and position in the value: the second parameter of page 2 is 10 * 2 + 2
            // = 22.
            tabPages[p]->ValeurParam[ParamNormal][k] = 10 * p + k;
        }
    RecupereParam = true;
    TSaveParamDlg dlg;
    dlg.show();
    QListWidget& liste = *Controle<QListWidget>(dlg, "ParamListBox");
    // The list merges the names of both pages without repeating any: a, b and a, c give a, b, c.
    ASSERT_EQ(liste.count(), 3);
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(liste.item(j)->text(), QString(QChar(u'a' + j)));
        EXPECT_EQ(liste.item(j)->checkState(), Qt::Checked);
    }
    liste.item(0)->setCheckState(Qt::Unchecked);
    liste.item(1)->setCheckState(Qt::Unchecked);
    Clique(Controle<QPushButton>(dlg, "OKBtn"));
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(IndexGrandeur("a"), grandeurInconnue);
    // Exported names carry a 1 after the parameter name, so both forms are checked for the
    // unticked a.
    EXPECT_EQ(IndexGrandeur("a1"), grandeurInconnue);
    const TcodeGrandeur c = IndexGrandeur("c1");
    ASSERT_NE(c, grandeurInconnue);
    // Page 1 has no parameter c, so its value there is NaN rather than zero.
    EXPECT_TRUE(std::isnan(tabPages[1]->ValeurConst[c]));
    EXPECT_EQ(tabPages[2]->ValeurConst[c], 22);
}

TEST_F(SauvegardeAjustement, LesModelesEtLeursNomsProposes)
{
    Ajuste("y=a*x+b");
    TSaveModeleDlg dlg;
    dlg.show();
    QTableWidget& grille = *Controle<QTableWidget>(dlg, "ModeleGrid");
    ASSERT_EQ(grille.rowCount(), 1);
    EXPECT_EQ(grille.item(0, 0)->text(), "y = a*x+b");
    EXPECT_EQ(grille.item(0, 1)->text(), "yth");
    EXPECT_FALSE(grille.item(0, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(grille.horizontalHeaderItem(0)->text(), "Model");
    EXPECT_EQ(grille.horizontalHeaderItem(1)->text(), "Name");
}

TEST_F(SauvegardeAjustement, UnNomRefuseGardeLeDialogueOuvert)
{
    Ajuste("y=a*x+b");
    // Puts w in the document so that proposing it as a name is refused.
    Ajoute("w", Variable, g_fonction);
    TSaveModeleDlg dlg;
    dlg.show();
    Controle<QTableWidget>(dlg, "ModeleGrid")->item(0, 1)->setText("w");
    Clique(Controle<QPushButton>(dlg, "SauveValeurBtn"));
    EXPECT_EQ(utilisateur.textesErreurs(), QStringList{"Prohibited name (already exists)"});
    EXPECT_TRUE(dlg.isVisible());
    // The refused name's cell becomes current, ready to be corrected.
    EXPECT_EQ(Controle<QTableWidget>(dlg, "ModeleGrid")->currentRow(), 0);
    EXPECT_EQ(Controle<QTableWidget>(dlg, "ModeleGrid")->currentColumn(), 1);

    Controle<QTableWidget>(dlg, "ModeleGrid")->item(0, 1)->setText("yth");
    Clique(Controle<QPushButton>(dlg, "SauveValeurBtn"));
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    const TcodeGrandeur yth = IndexGrandeur("yth");
    ASSERT_NE(yth, grandeurInconnue);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(page().ValeurVar[yth][i], 1 + 2 * i, 1e-9);
    EXPECT_EQ(memo, QStringList{"v=2*x"}) << "the expressions are untouched";
}

TEST_F(SauvegardeAjustement, ParametresEtModelesVersLesExpressions)
{
    Ajuste("y'=-k*y");
    // The expected line renames both sides of the model: y becomes the chosen z, and k becomes k1,
    // the name of the saved constant.
    const QString ligneModele = "z'=-k1*z";
    {
        // The block destroys this dialog before the second one is built.
        TSaveModeleDlg dlg;
        dlg.show();
        Controle<QTableWidget>(dlg, "ModeleGrid")->item(0, 1)->setText("z");
        Clique(Controle<QPushButton>(dlg, "SauveParamBtn"));
        EXPECT_FALSE(dlg.isVisible());
    }
    EXPECT_EQ(memo, (QStringList{"v=2*x", ligneModele}));
    const TcodeGrandeur k = IndexGrandeur("k1");
    ASSERT_NE(k, grandeurInconnue);
    EXPECT_EQ(tabGrandeurs[k]->genreG, Constante);
    EXPECT_EQ(page().ValeurConst[k], page().ValeurParam[ParamNormal][Param("k")]);

    // Back to the single starting line, so that the line count below ignores the first save.
    memo = QStringList{"v=2*x"};
    Tgrandeur& pk = *tabParametres[ParamNormal][Param("k")];
    pk.valeurCourante = 0.5;
    pk.AffecteNomUnite("s");
    TSaveModeleDlg dlg;
    dlg.show();
    Controle<QTableWidget>(dlg, "ModeleGrid")->item(0, 1)->setText("z");
    Clique(Controle<QPushButton>(dlg, "SauveParamGlbBtn"));
    // The starting line, the model line and one line for each parameter; the model comes last,
    // after the parameters it uses.
    ASSERT_EQ(memo.size(), 2 + NbreParametres[ParamNormal]);
    EXPECT_TRUE(memo.contains("k1=" + pk.formatNombre(0.5) + "_s"));
    EXPECT_EQ(memo.last(), ligneModele);
}

} // namespace
