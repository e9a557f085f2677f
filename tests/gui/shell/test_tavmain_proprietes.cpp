// The properties dialog of a quantity, opened from the title of its column in the running frame:
// a rename reaches every name the expressions use, a lock removes the line that defined the
// quantity, whatever blanks the user typed in them.
#include "cadre_ouvert_test.h"

#include "shell/modif.h"
#include "shell/valeurs_grille.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>

#include <cmath>
#include <functional>

namespace {

class ProprietesCadre : public CadreOuvert {
protected:
    void SetUp() override
    {
        CadreOuvert::SetUp();
        Ouvre();
    }
    // The memo typed and compiled with the window's update button.
    void Compile(const QString& memo)
    {
        Active(FValeurs);
        Dans<QTabWidget>(FValeurs, "Feuillets")->setCurrentWidget(Dans<QWidget>(FValeurs, "ExpSheet"));
        Dans<QTextEdit>(FValeurs, "Memo")->setPlainText(memo);
        Dans<QToolButton>(FValeurs, "MajBtn")->click();
    }
    // A double click on the title of the quantity's column, the dialog answered by `reponse`.
    void Proprietes(const QString& nom, const std::function<void(TModifDlg*)>& reponse,
                    const char* bouton = "OKBtn")
    {
        Active(FValeurs);
        Dans<QTabWidget>(FValeurs, "Feuillets")->setCurrentWidget(Dans<QWidget>(FValeurs, "VariabSheet"));
        auto* grille = Dans<QTableView>(FValeurs, "gridVariab");
        int colonne = -1;
        for (int c = 0; c < grille->model()->columnCount(); ++c)
            if (grille->model()->headerData(c, Qt::Horizontal, roleTitre).toString() == nom)
                colonne = c;
        ASSERT_GE(colonne, 0) << nom.toStdString();
        bool ouvert = false;
        QuandModal<TModifDlg>([&](TModifDlg* dialogue) {
            ouvert = true;
            reponse(dialogue);
            dialogue->findChild<QPushButton*>(QString::fromLatin1(bouton))->click();
        });
        Q_EMIT grille->horizontalHeader()->sectionDoubleClicked(colonne);
        EXPECT_TRUE(ouvert);
    }
    static std::vector<double> Valeurs(const QString& nom)
    {
        const TcodeGrandeur g = IndexNom(nom);
        EXPECT_NE(g, grandeurInconnue) << nom.toStdString();
        if (g == grandeurInconnue)
            return {};
        const Tpage& page = *tabPages[1];
        return {page.ValeurVar[g].begin(), page.ValeurVar[g].begin() + page.nmes()};
    }
};

TEST_F(ProprietesCadre, RenommerAtteintChaqueNomQuelsQueSoientLesBlancs)
{
    Compile(QStringLiteral("v=2*x+1\nq=x *2\nu = x^2"));
    const std::vector<double> x = Valeurs(QStringLiteral("x"));
    Proprietes(QStringLiteral("x"), [](TModifDlg* dialogue) {
        dialogue->findChild<QLineEdit*>(QStringLiteral("NomEdit"))->setText(QStringLiteral("tt"));
    });
    EXPECT_EQ(FValeurs->LignesMemo().mid(0, 3), (QStringList{"v=2*tt+1", "q=tt *2", "u = tt^2"}));
    EXPECT_TRUE(utilisateur.erreurs.empty()) << utilisateur.textesErreurs().join(u'\n').toStdString();
    const std::vector<double> q = Valeurs(QStringLiteral("q"));
    const std::vector<double> u = Valeurs(QStringLiteral("u"));
    ASSERT_EQ(q.size(), x.size());
    ASSERT_EQ(u.size(), x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        EXPECT_DOUBLE_EQ(q[i], 2 * x[i]) << i;
        EXPECT_DOUBLE_EQ(u[i], x[i] * x[i]) << i;
    }
}

TEST_F(ProprietesCadre, VerrouillerSupprimeLaLigneMemeAvecUnBlancAvantLEgal)
{
    Compile(QStringLiteral("v=2*x+1\nu = x^2"));
    const std::vector<double> u = Valeurs(QStringLiteral("u"));
    utilisateur.reponses = {true};
    Proprietes(QStringLiteral("u"),
               [](TModifDlg* dialogue) { dialogue->findChild<QCheckBox*>(QStringLiteral("VerrouCB"))->setChecked(true); });
    ASSERT_EQ(utilisateur.questions.size(), 1u);
    EXPECT_EQ(tabGrandeurs[IndexNom(QStringLiteral("u"))]->fonct->genreC, g_experimentale);
    EXPECT_FALSE(FValeurs->LignesMemo().contains(QStringLiteral("u = x^2")));

    // Updates, and the document saved and opened again, go on without an error and keep u.
    Dans<QToolButton>(FValeurs, "MajBtn")->click();
    EnregistreSous(QStringLiteral("verrou.tw3"));
    OuvreParLeMenu(QStringLiteral("verrou.tw3"));
    ASSERT_NE(FValeurs, nullptr);
    EXPECT_TRUE(utilisateur.erreurs.empty()) << utilisateur.textesErreurs().join(u'\n').toStdString();
    EXPECT_EQ(tabGrandeurs[IndexNom(QStringLiteral("u"))]->fonct->genreC, g_experimentale);
    const std::vector<double> relus = Valeurs(QStringLiteral("u"));
    ASSERT_EQ(relus.size(), u.size());
    // The file keeps 15 significant digits.
    for (std::size_t i = 0; i < u.size(); ++i)
        EXPECT_DOUBLE_EQ(relus[i], u[i]) << i;
}

TEST_F(ProprietesCadre, EffacerLesIncertitudesNeTientQueSiLOnValide)
{
    // The uncertainties typed in the table, saved with the document.
    const TcodeGrandeur x = IndexNom(QStringLiteral("x"));
    ASSERT_NE(x, grandeurInconnue);
    for (int i = 0; i < tabPages[1]->nmes(); ++i)
        tabPages[1]->IncertVar[x][i] = 0.01 * (i + 1);
    EnregistreSous(QStringLiteral("incertitudes.tw3"));
    ASSERT_FALSE(cadre->ChangementsNonSauves());
    struct Cas {
        const char* bouton;
        bool effacees;
    };
    for (const Cas& cas : {Cas{"CancelBtn", false}, Cas{"OKBtn", true}}) {
        Proprietes(
            QStringLiteral("x"),
            [](TModifDlg* dialogue) { dialogue->findChild<QPushButton*>(QStringLiteral("RazIncertBtn"))->click(); },
            cas.bouton);
        for (int i = 0; i < tabPages[1]->nmes(); ++i) {
            const double u = tabPages[1]->IncertVar[x][i];
            if (cas.effacees)
                EXPECT_TRUE(std::isnan(u)) << cas.bouton << ' ' << i;
            else
                EXPECT_DOUBLE_EQ(u, 0.01 * (i + 1)) << cas.bouton << ' ' << i;
        }
        // What Save would keep changed exactly when the uncertainties went.
        EXPECT_EQ(cadre->ChangementsNonSauves(), cas.effacees) << cas.bouton;
    }
}

} // namespace
