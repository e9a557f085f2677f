// The fit commands of the graph window: its local menu, the reset, the fit caption, the options,
// the uncertainty switches, the sort check and the predefined models.
#include "modele_essai.h"

#include "fit/modelegr.h"
#include "graph/dessin.h"
#include "model/compile_expression.h"
#include "model/compile_grandeur.h"
#include "shell/options_reglages.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {

class CommandesFenetre : public FenetreModele {
protected:
    void TearDown() override
    {
        ReglagesParDefaut();
        RecupereParam = false;
        FenetreModele::TearDown();
    }
    QAction* Action(const char* nom) const { return Enfant<QAction>(QString::fromLatin1(nom)); }
    // The next modal dialog is answered by `reponse` once it shows.
    static void Repond(std::function<void(QDialog&)> reponse)
    {
        QTimer::singleShot(0, [reponse] {
            QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 2000);
            if (auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                reponse(*dlg);
        });
    }
    static void Clique(QDialog& dlg, const char* bouton)
    {
        auto* b = dlg.findChild<QPushButton*>(QString::fromLatin1(bouton));
        ASSERT_NE(b, nullptr) << bouton;
        b->click();
    }
    // Fits x = a·t + b on the current page.
    void Ajuste()
    {
        Ouvre();
        Texte(QStringLiteral("x=a*t+b"));
        fenetre->EffectueAjustement(true);
        ASSERT_TRUE(Page().ModeleCalcule);
    }
    int LegendesModele() const
    {
        int n = 0;
        const TlisteDessin& dessins = fenetre->Graphes[1]->Dessins;
        for (int i = 0; i < dessins.Count(); ++i)
            n += dessins[i]->Texte.value(0).contains("%M") ? 1 : 0;
        return n;
    }
};

TEST_F(CommandesFenetre, LesDeuxQuestionsDeLaRemiseAZero)
{
    Ajuste();
    const double a = Valeur(Param("a"));
    const QString texte = Memo()->toPlainText();
    struct Cas {
        bool parametres, suppression;
    };
    for (const Cas c : {Cas{false, false}, Cas{false, true}, Cas{true, true}}) {
        SCOPED_TRACE(testing::Message() << c.parametres << c.suppression);
        utilisateur->questions.clear();
        utilisateur->reponses = {c.parametres, c.suppression};
        fenetre->RaZModeleClick();
        ASSERT_EQ(utilisateur->questions.size(), 2U);
        EXPECT_EQ(utilisateur->questions[0].texte, "Reset parameter to 1");
        EXPECT_EQ(utilisateur->questions[1].texte, "Deletion of fit");
        if (c.parametres) {
            EXPECT_FALSE(Page().ModeleCalcule);
            EXPECT_EQ(Valeur(1), OrdreDeGrandeur(*tabParametres[ParamNormal][1]));
        } else {
            EXPECT_TRUE(Page().ModeleCalcule);
            EXPECT_EQ(Valeur(Param("a")), a) << "the parameters stay";
        }
        EXPECT_EQ(Memo()->toPlainText(), c.suppression ? QString() : texte);
        if (c.suppression) {
            EXPECT_EQ(fenetre->etatModele, TsetEtatModele{PasDeModele});
            EXPECT_FALSE(fenetre->Graphes[1]->modif.contient(gmModele));
        }
    }
}

TEST_F(CommandesFenetre, MonteCarloSeulementAvecIncertitudeOuBruit)
{
    Ajuste();
    QAction* monteCarlo = Action("MonteCarloItem");
    fenetre->PopupMenuModelePopup();
    EXPECT_FALSE(monteCarlo->isVisible()) << "t and x have neither uncertainty nor noise";
    x->fonct->bruitPresent = true;
    fenetre->PopupMenuModelePopup();
    EXPECT_TRUE(monteCarlo->isVisible());
    Page().ModeleCalcule = false;
    fenetre->PopupMenuModelePopup();
    EXPECT_FALSE(monteCarlo->isVisible());
    EXPECT_FALSE(Action("SaveParamItem")->isEnabled());
    EXPECT_TRUE(Action("TitreModeleItem")->isEnabled());
    x->fonct->bruitPresent = false;
}

TEST_F(CommandesFenetre, LaLegendeDuModeleRecriteOuRetiree)
{
    Ajuste();
    for (int fois = 0; fois < 2; ++fois) {
        Repond([](QDialog& dlg) { Clique(dlg, "OKBtn"); });
        Action("addModeleItem")->trigger();
        EXPECT_EQ(LegendesModele(), 1);
    }
    Repond([](QDialog& dlg) { Clique(dlg, "CancelBtn"); });
    Action("TitreModeleItem")->trigger();
    EXPECT_EQ(LegendesModele(), 0);
}

TEST_F(CommandesFenetre, OptionsDAjustementAppliqueesSurOKSeulement)
{
    Ajuste();
    fenetre->messagesPostes.clear();
    Repond([](QDialog& dlg) {
        dlg.findChild<QCheckBox*>("ModelePagesIndependantesCB")->setChecked(true);
        Clique(dlg, "CancelBtn");
    });
    fenetre->OptionsModeleBtnClick();
    EXPECT_TRUE(fenetre->messagesPostes.empty());
    EXPECT_FALSE(RecupereParam);

    fenetre->Graphes[1]->modif = {};
    Repond([](QDialog& dlg) {
        dlg.findChild<QCheckBox*>("ModelePagesIndependantesCB")->setChecked(true);
        Clique(dlg, "OKBtn");
    });
    Action("OptionsModeleItem")->trigger();
    EXPECT_TRUE(RecupereParam);
    EXPECT_TRUE(Action("ModelePagesIndependantesMenu")->isChecked());
    EXPECT_TRUE(fenetre->Graphes[1]->modif.contient(gmOptions));
    EXPECT_EQ(fenetre->messagesPostes, (std::vector<std::pair<std::uint32_t, int>>{{WM_TAV_CALCUL, 1}}));
}

TEST_F(CommandesFenetre, InterrupteursDesIncertitudes)
{
    Ajuste();
    avecChi2 = false;
    avecEllipse = false;
    QAction* bouton = Action("IncertBtn");
    bouton->setEnabled(true);
    bouton->trigger();
    EXPECT_TRUE(avecEllipse);
    EXPECT_TRUE(avecChi2) << "drawn uncertainties weigh the fit";
    EXPECT_TRUE(Action("AffIncert")->isChecked());
    Action("AffIncert")->trigger();
    EXPECT_FALSE(avecEllipse);
    EXPECT_FALSE(bouton->isChecked());

    fenetre->messagesPostes.clear();
    fenetre->PopupMenuModelePopup();
    ASSERT_TRUE(Action("IncertChi2Item")->isChecked());
    Action("IncertChi2Item")->trigger();
    EXPECT_FALSE(avecChi2);
    EXPECT_EQ(fenetre->messagesPostes, (std::vector<std::pair<std::uint32_t, int>>{{WM_TAV_CALCUL, 1}}));
}

TEST_F(CommandesFenetre, LeTriEstProposeUneFoisEtSuitLesBornes)
{
    // t runs backwards in the middle of the page.
    for (int i = 5; i <= 9; ++i)
        Page().ValeurVar[t->indexG][i] = 14 - i;
    Ouvre();
    nomTri.clear();
    indexTri = x->indexG;
    Texte(QStringLiteral("x=a*t+b"));
    Page().Debut[1] = 2;
    Page().Fin[1] = 12;
    utilisateur->reponses = {false};
    fenetre->VerifTriAbscisse();
    ASSERT_EQ(utilisateur->questions.size(), 1U);
    EXPECT_EQ(utilisateur->questions[0].texte, "Sort data by t ?");
    EXPECT_FALSE(fenetre->prevenirTri);

    utilisateur->reponses = {true};
    fenetre->VerifTriAbscisse();
    ASSERT_EQ(utilisateur->questions.size(), 2U);
    for (int i = 1; i < Page().nmes(); ++i)
        EXPECT_LE(Page().ValeurVar[t->indexG][i - 1], Page().ValeurVar[t->indexG][i]);
    EXPECT_EQ(Page().Debut[1], 2);
    EXPECT_EQ(Page().Fin[1], 12);
    EXPECT_TRUE(Page().ModeleCalcule) << "the sorted page is fitted";
}

} // namespace
