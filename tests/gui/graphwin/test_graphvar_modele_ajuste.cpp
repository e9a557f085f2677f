#include "modele_essai.h"

#include "model/compile_modele.h"
#include "reglages/options_reglages.h"
#include "reglages/tavmain_etat.h"
#include "util/tavutil_nombres.h"

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTextBlock>

#include <cmath>
#include <numbers>

namespace {

class AjustementFenetre : public FenetreModele {
protected:
    void TearDown() override
    {
        avecOrigineEquaDiff = false;
        FenetreModele::TearDown();
    }
    // The least-squares line of x against t on the current page.
    static std::pair<double, double> Droite(const Tgrandeur& tt, const Tgrandeur& xx)
    {
        const Tpage& p = Page();
        double st = 0, sx = 0, stt = 0, stx = 0;
        const int n = p.nmes();
        for (int i = 0; i < n; ++i) {
            const double ti = p.ValeurVar[tt.indexG][i];
            const double xi = p.ValeurVar[xx.indexG][i];
            st += ti, sx += xi, stt += ti * ti, stx += ti * xi;
        }
        const double pente = (n * stx - st * sx) / (n * stt - st * st);
        return {pente, (sx - pente * st) / n};
    }
    QAbstractButton* Maj() const { return Enfant<QAbstractButton>("MajBtn"); }
    QStringList LignesResultats() const { return Resultats()->toPlainText().split(u'\n'); }
};

TEST_F(AjustementFenetre, AdjustFitsTheCurrentPageAndTellsEveryWindow)
{
    Ouvre();
    Texte(QStringLiteral("x=a*t+b"));
    Enfant<QAbstractButton>("AjusteBtn")->click();
    const auto [pente, origine] = Droite(*t, *x);
    EXPECT_NEAR(Valeur(Param("a")), pente, 1e-9);
    EXPECT_NEAR(Valeur(Param("b")), origine, 1e-9);
    EXPECT_TRUE(Page().ModeleCalcule);
    EXPECT_TRUE(modifDonnees);
    EXPECT_EQ(journal.Compte(MajAjustement), 1);
    // The notification came back to the window, which shows the values and the results. The
    // fields write the values with the digits of the results: a = 2.99850 ± 0.0041 and
    // b = 1.0143 ± 0.045 by least squares.
    EXPECT_EQ(fenetre->editValeur[static_cast<std::size_t>(Param("a"))]->text(), "2.9985");
    EXPECT_EQ(fenetre->editValeur[static_cast<std::size_t>(Param("b"))]->text(), "1.014");
    EXPECT_EQ(LignesResultats(), Page().TexteResultatModele);
    EXPECT_FALSE(Maj()->isEnabled());
}

TEST_F(AjustementFenetre, ARecomputeWithoutFittingNeedsThePanelAndAutomaticPlotting)
{
    Texte(QStringLiteral("x=a*t+b"));
    struct Cas {
        bool ouvert;
        bool manuel;
    };
    for (const Cas c : {Cas{false, false}, Cas{true, true}}) {
        SCOPED_TRACE(std::to_string(c.ouvert) + std::to_string(c.manuel));
        fenetre->AffichePanelModele(c.ouvert);
        fenetre->Graphes[1]->OptionModele.fixe(OmManuel, c.manuel);
        fenetre->etatModele.vide();
        journal.codes.clear();
        fenetre->EffectueAjustement(false);
        EXPECT_TRUE(fenetre->etatModele.estVide());
        EXPECT_TRUE(journal.codes.empty());
        EXPECT_FALSE(Page().ModeleCalcule);
    }
}

TEST_F(AjustementFenetre, F3FitsOnlyWhileThePanelIsOpen)
{
    Texte(QStringLiteral("x=a*t+b"));
    fenetre->activateWindow();
    QTest::keyClick(fenetre->PaintBox(1), Qt::Key_F3);
    EXPECT_FALSE(Page().ModeleCalcule);
    EXPECT_TRUE(journal.codes.empty());

    Ouvre();
    QTest::keyClick(Memo(), Qt::Key_F3);
    EXPECT_TRUE(Page().ModeleCalcule);
}

TEST_F(AjustementFenetre, AValueTypedAndNotValidatedStartsTheFit)
{
    // A period found from where the fit starts: a start far from the data's period ends elsewhere.
    angleEnDegre = false;
    for (int i = 0; i < Page().nmes(); ++i)
        Page().ValeurVar[x->indexG][i] = std::cos(0.5 * i);
    Ouvre();
    Texte(QStringLiteral("x=cos(w*t)"));
    fenetre->CompileModeles();
    const int w = Param(QStringLiteral("w"));
    const auto depuis = [&](double depart) {
        Valeur(w, Page()) = depart;
        fenetre->EffectueAjustement(true);
        return Valeur(w);
    };
    const double loin = depuis(2.2);
    const double pres = depuis(0.45);
    ASSERT_NEAR(pres, 0.5, 1e-3);
    ASSERT_GT(std::fabs(loin - pres), 0.1) << "the start no longer matters for this data";

    Valeur(w, Page()) = 0.45;
    QLineEdit* edit = fenetre->editValeur[static_cast<std::size_t>(w)];
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("2.2"));
    fenetre->messagesPostes.clear();
    QTest::keyClick(edit, Qt::Key_F3);
    EXPECT_DOUBLE_EQ(Valeur(w), loin);
    // The value was taken without asking for a recompute of its own.
    EXPECT_TRUE(fenetre->messagesPostes.empty());
}

TEST_F(AjustementFenetre, ALongerTextGetsTheReminderToFitIt)
{
    Ouvre();
    struct Cas {
        const char* texte;
        bool rappel;
    };
    for (const Cas& c : {Cas{"x=a*t", false}, Cas{"x=a*t+b", true}, Cas{"", false}}) {
        SCOPED_TRACE(c.texte);
        Texte(QString::fromLatin1(c.texte));
        EXPECT_EQ(Maj()->isEnabled(), c.rappel);
        const QStringList attendu = c.rappel ? QStringList{"Parameter optimization", " to be performed",
                                                           "click the red check mark button"}
                                             : QStringList{""};
        EXPECT_EQ(LignesResultats(), attendu);
        if (c.rappel) {
            QTextCursor curseur(Resultats()->document()->firstBlock());
            curseur.movePosition(QTextCursor::NextCharacter);
            EXPECT_EQ(curseur.charFormat().foreground().color(), QColor(Qt::red));
        }
        EXPECT_TRUE(fenetre->etatModele.estVide());
    }
}

TEST_F(AjustementFenetre, ACompileErrorSelectsTheFaultyTextAndStillNotifies)
{
    Ouvre();
    Texte(QStringLiteral("\n\n'a comment\nx=a*t+(b\n\n\n"));
    fenetre->EffectueAjustement(true);
    EXPECT_FALSE(fenetre->etatModele.contient(ModeleDefini));
    EXPECT_EQ(utilisateur->erreurs.size(), 1U);
    // The empty lines on top are gone; one of those at the end stays.
    EXPECT_EQ(Memo()->toPlainText(), "'a comment\nx=a*t+(b\n");
    const QTextCursor selection = Memo()->textCursor();
    EXPECT_GT(selection.selectionStart(), QStringLiteral("'a comment\n").size() - 1);
    EXPECT_LE(selection.selectionEnd(), QStringLiteral("'a comment\nx=a*t+(b").size());
    EXPECT_TRUE(Memo()->hasFocus());
    EXPECT_TRUE(Maj()->isEnabled());
    EXPECT_FALSE(Page().ModeleCalcule);
    EXPECT_EQ(journal.Compte(MajAjustement), 1);
    EXPECT_TRUE(modifDonnees);

    // An error after a line that compiled: the graph colours that line's model in the text, and
    // the faulty text stays selected.
    Texte(QStringLiteral("x=a*t\n  x = b * ) + 1"));
    Enfant<QAbstractButton>("AjusteBtn")->click();
    Attend();
    EXPECT_EQ(Memo()->textCursor().selectedText(), ")");
    EXPECT_TRUE(Memo()->hasFocus());
}

TEST_F(AjustementFenetre, AFirstLineOfBlanksIsKept)
{
    Ouvre();
    Texte(QStringLiteral("  \nx=a*t+b"));
    fenetre->CompileModeles();
    EXPECT_EQ(Memo()->toPlainText(), "  \nx=a*t+b");
    EXPECT_TRUE(fenetre->etatModele.contient(ModeleDefini));
}

TEST_F(AjustementFenetre, ADocumentWithoutPagesTakesNoModelText)
{
    NbrePages = 0;
    Texte(QStringLiteral("x=a*t+b"));
    EXPECT_TRUE(Memo()->toPlainText().isEmpty());
}

TEST_F(AjustementFenetre, SharedParametersAreFittedTogetherElseOneByOneThenIntersected)
{
    Ouvre();
    Texte(QStringLiteral("x=a*t+b\nx=a*t+c"));
    fenetre->EffectueAjustement(true);
    EXPECT_TRUE(modelesLies);
    EXPECT_TRUE(Page().ModeleCalcule);

    // Two lines on two halves of the page meet at t = 10.
    Tpage& page = Page();
    for (int i = 0; i < page.nmes(); ++i)
        page.ValeurVar[x->indexG][i] = i < 10 ? 2.0 * i : 30.0 - i;
    Texte(QStringLiteral("x=a*t+b\nx=c*t+d"));
    fenetre->CompileModeles();
    page.Debut[1] = 0;
    page.Fin[1] = 9;
    page.Debut[2] = 10;
    page.Fin[2] = 19;
    fenetre->EffectueAjustement(true);
    EXPECT_FALSE(modelesLies);
    EXPECT_NEAR(page.X_inter[2], 10, 1e-6);
    EXPECT_NEAR(page.Y_inter[2], 20, 1e-6);
    EXPECT_TRUE(LignesResultats().contains("Intersection 1-2: "));
    EXPECT_TRUE(Enfant<QAction>("IntersectionItem")->isVisible());
    EXPECT_TRUE(Enfant<QAction>("intersectionTer")->isVisible());
}

// Nothing to fit is no divergence: the fit says which model has no parameter, alone or beside a
// model that has some.
TEST_F(AjustementFenetre, AModelWithoutParameterIsToldSo)
{
    Ouvre();
    struct Cas {
        const char* texte;
        const char* message;
    };
    const Cas cas[] = {
        {"x=SIN (t)", "The model of x has no parameter to fit"},
        {"x=a*t+b\nx=2*t", "The model of x has no parameter to fit"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        utilisateur->erreurs.clear();
        Texte(QString::fromUtf8(c.texte));
        Enfant<QAbstractButton>("AjusteBtn")->click();
        EXPECT_EQ(utilisateur->textesErreurs(), QStringList{QString::fromUtf8(c.message)});
    }
}

TEST_F(AjustementFenetre, WithoutAutomaticPlottingAFailedFitStillDrawsThePresentValues)
{
    Ouvre();
    // The derivative with respect to b is infinite where the fit starts: the fit fails there.
    Texte(QStringLiteral("x=a*t+sqrt(b)"));
    fenetre->CompileModeles();
    for (const bool manuel : {false, true}) {
        SCOPED_TRACE(manuel);
        fenetre->Graphes[1]->OptionModele.fixe(OmManuel, manuel);
        Valeur(Param("a"), Page()) = 3;
        Valeur(Param("b"), Page()) = 0;
        fenetre->EffectueAjustement(true);
        EXPECT_FALSE(Page().ParamAjustes);
        EXPECT_EQ(Page().ModeleCalcule, manuel);
    }
}

TEST_F(AjustementFenetre, TheDiffEquaButtonShowsForSecondOrderModels)
{
    Ouvre();
    struct Cas {
        const char* texte;
        bool origine;
        bool visible;
        const char* aide;
    };
    const Cas cas[] = {{"x''=-k*x", false, true, "Initialize x'0"},
                       {"x'=-k*x", false, false, ""},
                       {"x'=-k*x", true, true, "Initialize x'0"},
                       {"x=a*t+b", true, false, ""}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.texte) + (c.origine ? " with its initial value" : ""));
        avecOrigineEquaDiff = c.origine;
        Texte(QString::fromLatin1(c.texte));
        fenetre->CompileModeles();
        ASSERT_TRUE(fenetre->etatModele.contient(ModeleDefini));
        EXPECT_EQ(Enfant<QAction>("InitEquaDiffBtn")->isVisible(), c.visible);
        if (c.visible) {
            EXPECT_EQ(Enfant<QAction>("InitEquaDiffBtn")->statusTip().toStdString(), c.aide);
        }
    }
}

TEST_F(AjustementFenetre, OpeningThePanelCompilesTheTextWithoutAskingToChangeTheGraph)
{
    Texte(QStringLiteral("t=a*x+b"));
    Ouvre();
    EXPECT_TRUE(fenetre->etatModele.contient(ModeleDefini));
    EXPECT_TRUE(utilisateur->questions.empty());
    EXPECT_TRUE(Enfant<QWidget>("PanelParam1")->isVisible());
    EXPECT_TRUE(Enfant<QWidget>("Panel2")->isVisible());
}

TEST_F(AjustementFenetre, PostedRequestsRunInTurnAndWaitForARunningFit)
{
    Ouvre();
    Texte(QStringLiteral("x=a*t+b"));
    struct Cas {
        int code;
        bool calcule;
    };
    for (const Cas c : {Cas{3, true}, Cas{4, true}, Cas{7, false}}) {
        SCOPED_TRACE(c.code);
        fenetre->etatModele.vide();
        Page().ModeleCalcule = false;
        fenetre->WMTavCalcul(c.code);
        EXPECT_EQ(Page().ModeleCalcule, c.calcule);
    }

    // A request that arrives while a fit iterates runs once the fit is over.
    int progres = 0;
    FixePompeMessages([&] {
        ++progres;
        if (progres == 1) {
            fenetre->MajBtnClick();
            QCoreApplication::processEvents();
            EXPECT_TRUE(fenetre->AjustementFenetreEnCours());
            EXPECT_TRUE(fenetre->etatModele.contient(ModeleConstruit));
        }
    });
    Texte(QStringLiteral("x=a*exp(t/b)"));
    Valeur(1, Page()) = 1;
    Valeur(2, Page()) = 10;
    fenetre->EffectueAjustement(true);
    EXPECT_GT(progres, 0);
    EXPECT_FALSE(fenetre->AjustementFenetreEnCours());
    journal.codes.clear();
    Attend();
    // The update asked during the fit compiled the text afterwards and announced it.
    EXPECT_EQ(journal.Compte(MajAjustement), 1);
    FixePompeMessages({});
}

} // namespace

namespace {

// A decay measured every half second, x = 5·exp(-t/2) + 0.01·cos(7·t), in quantities without
// unit: the rate of the model starts from the size of the numbers, near 5, ten times the true one.
class DecroissanceSansUnite : public FenetreModele {
protected:
    void Document() override
    {
        t->AffecteNomUnite(QString());
        x->AffecteNomUnite(QString());
        Pages(1, 20);
        for (int i = 0; i < 20; ++i) {
            const double u = 0.5 * i;
            tabPages[1]->ValeurVar[t->indexG][i] = u;
            tabPages[1]->ValeurVar[x->indexG][i] = 5 * std::exp(-u / 2) + 0.01 * std::cos(7 * u);
        }
    }
};

TEST_F(DecroissanceSansUnite, ADifferentialModelFittedFromAFarStartFindsTheRateOfTheData)
{
    Ouvre();
    Texte(QStringLiteral("x'=-k*x"));
    Enfant<QAbstractButton>("AjusteBtn")->click();
    ASSERT_TRUE(Page().ModeleCalcule);
    EXPECT_EQ(utilisateur->textesErreurs().join(u'\n').toStdString(), "");
    // Least squares of x = x(0)·exp(-k·t) on the rows (numpy): k = 0.5010608, with a standard
    // deviation of 0.0076953 and k known to ±0.00077. Integrated in one step per row whatever
    // the rate, the fit settled on k = 5.24, where a single step of k·h = 2.6 shrinks x as a
    // rate of 0.5 does.
    EXPECT_NEAR(Valeur(Param("k")), 0.5010608, 1e-4);
    EXPECT_NEAR(tabModeles[1]->sigmaY, 0.0076953, 1e-6);
    // The rows integrated one step each leave k 2·10⁻⁵ above the exact solution's.
    EXPECT_TRUE(Resultats()->toPlainText().contains(QRegularExpression("k=\\(0\\.5010[6-8] ±0\\.00077\\)")))
        << Resultats()->toPlainText().toStdString();
}

// x = 2·sin(5·t + 0.5) − 0.3 sampled every 0.05 s over two periods and a half.
class SinusoideDecalee : public FenetreModele {
protected:
    void Document() override
    {
        Pages(1, 40);
        for (int i = 0; i < 40; ++i) {
            const double u = 0.05 * i;
            tabPages[1]->ValeurVar[t->indexG][i] = u;
            tabPages[1]->ValeurVar[x->indexG][i] = 2 * std::sin(5 * u + 0.5) - 0.3;
        }
    }
};

// An offset whose name begins like a period's is no period: the fit gives back the values the
// data were made with, its sign and the phase as they are.
TEST_F(SinusoideDecalee, AnOffsetNamedLikeAPeriodKeepsItsSignAndThePhase)
{
    Ouvre();
    for (const char* ligne : {"x=A*sin(w*t+phi)+T0", "x=T0+A*sin(w*t+phi)", "x=F+A*sin(w*t+phi)"}) {
        SCOPED_TRACE(ligne);
        Texte(QString::fromUtf8(ligne));
        Enfant<QAbstractButton>("AjusteBtn")->click();
        ASSERT_TRUE(Page().ModeleCalcule);
        const QString decalage = QString::fromUtf8(ligne).contains("T0") ? "T0" : "F";
        EXPECT_EQ(tabModeles[1]->PeriodeOuFrequence, Param("w"));
        EXPECT_NEAR(Valeur(Param("A")), 2, 1e-6);
        EXPECT_NEAR(Valeur(Param("w")), 5, 1e-6);
        // The phase is known to a whole turn.
        EXPECT_NEAR(std::remainder(Valeur(Param("phi")) - 0.5, 2 * std::numbers::pi), 0, 1e-6);
        EXPECT_NEAR(Valeur(Param(decalage)), -0.3, 1e-6);
    }
}

} // namespace
