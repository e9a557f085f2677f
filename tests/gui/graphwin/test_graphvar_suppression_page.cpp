// Pages > Delete in the program as it is made at start, on fitted documents: the pages left keep
// the fits they had and are shown as they stand, and what Save writes goes round.
#include "programme_modele_essai.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cmath>

namespace {

class SuppressionPage : public ProgrammeModele {
protected:
    // Pages > Delete of the page shown, Yes.
    void SupprimePageCourante()
    {
        const int pages = NbrePages;
        utilisateur.reponses = {true};
        Commande("PageDelItem")->trigger();
        utilisateur.reponses.clear();
        ASSERT_EQ(NbrePages, pages - 1);
        QCoreApplication::processEvents();
        AttendDessin();
        // The question was the deletion's.
        utilisateur.questions.clear();
    }
    static double Parametre(int p, const QString& nom)
    {
        for (int k = 1; k <= NbreMaxParam; ++k)
            if (tabPages[p]->nomParam[k] == nom)
                return tabPages[p]->ValeurParam[ParamNormal][k];
        return std::nan("");
    }
};

// A model per page, page 1 fitted with a line and page 2 with y=k*t^2+d, saved and reopened, both
// pages looked at. Page 1 deleted: page 2, now the first, comes with its own model and the fit it
// had, and nothing is told about a line that is no longer any page's.
TEST_F(SuppressionPage, ThePageLeftComesWithItsOwnModelAndFit)
{
    AjustePremierePage(QStringLiteral("y=a*t+b"), true);
    VaALaPage(2);
    TapeModele(QStringLiteral("y=k*t^2+d"));
    Ajuste();
    VaALaPage(1);
    const QString fichier = Chemin("pages.tw3");
    EnregistreSous(fichier);
    Redemarre();
    Ouvre(fichier);
    AttendModele();
    VaALaPage(2);
    AttendModele();
    // As read back: the file keeps 15 digits.
    const double d = Parametre(2, QStringLiteral("d"));
    ASSERT_TRUE(std::isfinite(d));
    VaALaPage(1);
    AttendModele();
    utilisateur.erreurs.clear();

    SupprimePageCourante();
    AttendModele();
    EXPECT_TRUE(utilisateur.erreurs.empty()) << utilisateur.textesErreurs().join(u'\n').toStdString();
    EXPECT_EQ(Enfant<QTextEdit>(FgrapheVariab, "memoModele")->toPlainText().toStdString(), "y=k*t^2+d");
    EXPECT_TRUE(tabPages[1]->ModeleCalcule);
    EXPECT_EQ(Parametre(1, QStringLiteral("d")), d);
    ModelePagesIndependantes = false;
}

// One model for all pages, each fitted, the document saved. A page added then deleted leaves the
// other pages' fits as they were: the document is again what its file holds, and Exit asks
// nothing.
TEST_F(SuppressionPage, APageAddedThenDeletedLeavesTheFitsAndNothingToAsk)
{
    AjustePremierePage(QStringLiteral("y=a*t+b"));
    AjusteAutresPages();
    const QString fichier = Chemin("ajuste.tw3");
    EnregistreSous(fichier);
    const QByteArray sauve = Octets(fichier);

    Commande("PageAddItem")->trigger();
    ASSERT_EQ(NbrePages, 4);
    AttendDessin();
    SupprimePageCourante();
    for (int p = 1; p <= 3; ++p)
        EXPECT_TRUE(tabPages[p]->ModeleCalcule) << p;
    EXPECT_FALSE(Resultats().isEmpty());

    // A question would be answered No, and said.
    QString question;
    QTimer non;
    QObject::connect(&non, &QTimer::timeout, [&question] {
        if (auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            boite && boite->isVisible()) {
            question = boite->text();
            boite->button(QMessageBox::No)->click();
        }
    });
    non.start(5);
    Commande("FileExitItem")->trigger();
    QTRY_VERIFY(!cadre->isVisible());
    non.stop();
    EXPECT_EQ(question.toStdString(), "");
    EXPECT_EQ(Octets(fichier), sauve);
}

// A model per page, and the pages that held one deleted: the page left, added empty, holds no
// model of its own. Saved, reopened (as one model for all pages, the file telling no other) and
// saved again: the same bytes, the parameters of the deleted pages' models among them no more.
TEST_F(SuppressionPage, NoPageLeftWithAModelOfItsOwnGoesRoundAsSaved)
{
    AjustePremierePage(QStringLiteral("y=a*t+b"), true);
    VaALaPage(2);
    TapeModele(QStringLiteral("y=k*t^2+d"));
    Ajuste();
    Commande("PageAddItem")->trigger();
    ASSERT_EQ(NbrePages, 4);
    VaALaPage(1);
    AttendModele();
    for (int fois = 0; fois < 3; ++fois)
        SupprimePageCourante();
    ASSERT_EQ(NbrePages, 1);
    ASSERT_EQ(tabPages[1]->nmes(), 0);

    const QString un = Chemin("un.tw3");
    EnregistreSous(un);
    Redemarre();
    Ouvre(un);
    AttendDessin();
    const QString deux = Chemin("deux.tw3");
    EnregistreSous(deux);
    EXPECT_EQ(Sections(Octets(deux), QStringLiteral("PARAM")), Sections(Octets(un), QStringLiteral("PARAM")));
    EXPECT_TRUE(Octets(deux) == Octets(un));
}

} // namespace
