// The variables graph window in the program as it is made at start: the model curves it draws
// come from the fit alone, whatever other windows computed on the same pages, and the fit
// results it shows stand as long as what the fit read is unchanged, whether the quantities are
// made anew or a page's values are edited.
#include "programme_modele_essai.h"

#include "../shell/grille_test.h"

#include "analysis/graphfft.h"
#include "analysis/graphpar.h"
#include "graph/graphetav.h"
#include "graphwin/graphvar.h"
#include "io/tw3_ecriture.h"
#include "io/tw3_empreinte.h"
#include "model/compile_page.h"
#include "model/compile_pages.h"
#include "shell/valeurs.h"

#include <QAbstractButton>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>

#include <cmath>
#include <functional>

namespace {

class ModeleProgramme : public ProgrammeModele {
protected:
    // A fall: t every 0.05 s over 1.05 s and y = 4.9·t² + 0.2 with a small alternating deviation.
    QString Chute(const QString& nom = QStringLiteral("chute.csv"), double g = 9.8)
    {
        QByteArray texte = "t,y\n";
        for (int i = 0; i <= 21; ++i) {
            const double t = 0.05 * i;
            texte += QByteArray::number(t) + ',' +
                     QByteArray::number(g / 2 * t * t + 0.2 + (i % 2 == 0 ? 0.01 : -0.01)) + '\n';
        }
        Ecrit(Chemin(nom), texte);
        return Chemin(nom);
    }
    // The spectrum window, made by its button and drawn.
    void Spectre()
    {
        Commande("FourierBtn")->trigger();
        ASSERT_NE(FGrapheFFT, nullptr);
        // Its quantity chosen by the user: the spectrum is the document's.
        FGrapheFFT->grandeursChoisies = true;
        ASSERT_TRUE(QTest::qWaitFor([] { return FGrapheFFT->GrapheFrequence->courbes.Count() > 0; }, 10000));
    }
    // The curves of graph 1 that do not plot the measured rows of their page: what the window
    // computed for them, as (x, y) of their first and last points.
    static QStringList CourbesCalculees()
    {
        QStringList calculees;
        for (int i = 0; i < G1().courbes.Count(); ++i) {
            const TCourbe& c = *G1().courbes[i];
            const Tpage& P = *tabPages[c.Page];
            if (c.valX->data() == P.ValeurVar[c.varX->indexG].data() &&
                c.valY->data() == P.ValeurVar[c.varY->indexG].data())
                continue;
            const auto point = [&](int j) {
                return QStringLiteral("(%1, %2)").arg((*c.valX)[j]).arg((*c.valY)[j]);
            };
            calculees << QStringLiteral("model %1 page %2: %3 to %4")
                             .arg(c.IndexModele)
                             .arg(c.Page)
                             .arg(point(c.DebutC), point(c.finC));
        }
        return calculees;
    }
    // The quantities window showing its table of the current page, with the focus in it.
    QTableView* Table()
    {
        cadre->ZoneClient()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(FValeurs->parentWidget()));
        Enfant<QTabWidget>(FValeurs, "Feuillets")->setCurrentWidget(Enfant<QWidget>(FValeurs, "VariabSheet"));
        auto* grille = Enfant<QTableView>(FValeurs, "gridVariab");
        grille->setFocus();
        return grille;
    }
    // Row `ligne` of the current page deleted from the table, the question answered Yes.
    void SupprimeLigne(int ligne)
    {
        QTableView* grille = Table();
        grille->selectionModel()->select(
            QItemSelection(grille->model()->index(ligne, 0), grille->model()->index(ligne, 1)),
            QItemSelectionModel::ClearAndSelect);
        utilisateur.reponses = {true};
        const int n = tabPages[pageCourante]->nmes();
        QTest::keyClick(grille, Qt::Key_Delete);
        ASSERT_EQ(tabPages[pageCourante]->nmes(), n - 1);
    }
};

// Before any fit there is no model curve, though the spectrum window transformed the page; after
// Adjust the only one is the fitted model's, and a new model text takes it away until its own fit.
TEST_F(ModeleProgramme, NoModelCurveBeforeTheFitAfterTheSpectrumWindow)
{
    Ouvre(Chute());
    AttendDessin();
    Spectre();
    TapeModele(QStringLiteral("y=a+b*t+c*t^2"));
    AttendDessin();
    EXPECT_TRUE(CourbesCalculees().isEmpty()) << CourbesCalculees().join(u'\n').toStdString();

    Enfant<QAbstractButton>(FgrapheVariab, "AjusteBtn")->click();
    ASSERT_TRUE(tabPages[1]->ModeleCalcule);
    AttendDessin();
    const QStringList ajuste = CourbesCalculees();
    ASSERT_EQ(ajuste.size(), 1) << ajuste.join(u'\n').toStdString();
    EXPECT_TRUE(ajuste[0].startsWith("model 1 page 1")) << ajuste[0].toStdString();

    TapeModele(QStringLiteral("y=a*exp(t/b)"));
    AttendDessin();
    ASSERT_FALSE(tabPages[1]->ModeleCalcule);
    EXPECT_TRUE(CourbesCalculees().isEmpty()) << CourbesCalculees().join(u'\n').toStdString();
}

// A document saved with its spectrum window and a model never fitted comes back without a model
// curve.
TEST_F(ModeleProgramme, ReopenedUnfittedModelDrawsNoCurve)
{
    Ouvre(Chute());
    AttendDessin();
    Spectre();
    TapeModele(QStringLiteral("y=a+b*t+c*t^2"));
    AttendDessin();
    const QString fichier = Chemin("chute.tw3");
    EnregistreSous(fichier);
    ASSERT_EQ(NomFichierData, fichier);

    Redemarre();
    Ouvre(fichier);
    ASSERT_NE(FGrapheFFT, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([] { return FGrapheFFT->GrapheFrequence->courbes.Count() > 0; }, 10000));
    AttendDessin();
    ASSERT_TRUE(FgrapheVariab->PanelModeleOuvert());
    EXPECT_TRUE(CourbesCalculees().isEmpty()) << CourbesCalculees().join(u'\n').toStdString();
}

// A merge adds pages: the page fitted before it keeps its results, values and curve.
TEST_F(ModeleProgramme, MergedFileLeavesTheFittedPageItsResults)
{
    Ouvre(Chute());
    AttendDessin();
    TapeModele(QStringLiteral("y=a+b*t+c*t^2"));
    Enfant<QAbstractButton>(FgrapheVariab, "AjusteBtn")->click();
    ASSERT_TRUE(tabPages[1]->ModeleCalcule);
    AttendDessin();
    auto* resultats = Enfant<QTextEdit>(FgrapheVariab, "memoResultat");
    const QString texte = resultats->toPlainText();
    ASSERT_TRUE(texte.contains("c=(4.900 ±0.025)")) << texte.toStdString();
    const auto n = static_cast<std::size_t>(tabPages[1]->nmes());
    const TVecteur modele(tabPages[1]->ValeurTheorique[1].begin(),
                          tabPages[1]->ValeurTheorique[1].begin() + n);
    const QStringList courbe = CourbesCalculees();

    RepondDialogue(Chute(QStringLiteral("lune.csv"), 1.6));
    Commande("FileAddItem")->trigger();
    ASSERT_EQ(NbrePages, 2);
    if (pageCourante != 1)
        Commande("PagePrecItem")->trigger();
    ASSERT_EQ(pageCourante, 1);
    AttendDessin();
    EXPECT_TRUE(tabPages[1]->ModeleCalcule);
    EXPECT_EQ(resultats->toPlainText(), texte);
    EXPECT_EQ(TVecteur(tabPages[1]->ValeurTheorique[1].begin(), tabPages[1]->ValeurTheorique[1].begin() + n),
              modele);
    EXPECT_EQ(CourbesCalculees(), courbe);
    EXPECT_FALSE(tabPages[2]->ModeleCalcule);
}

// A global fit moves the parameters of the parameter graph alone: a page whose model reads none of
// them keeps its results; one whose model reads them loses them until it is fitted again.
TEST_F(ModeleProgramme, GlobalFitLeavesResultsThatReadNoneOfItsParameters)
{
    Ouvre(Series());
    AttendDessin();
    TapeModele(QStringLiteral("y=a*t+b"));
    auto* resultats = Enfant<QTextEdit>(FgrapheVariab, "memoResultat");
    Enfant<QAbstractButton>(FgrapheVariab, "AjusteBtn")->click();
    ASSERT_TRUE(tabPages[1]->ModeleCalcule);
    AttendDessin();
    const QString texte = resultats->toPlainText();
    ASSERT_FALSE(texte.isEmpty());

    Commande("GrapheConstBtn")->trigger();
    ASSERT_NE(fgrapheParam, nullptr);
    fgrapheParam->AffichePanelModele(true);
    auto* memoGlobal = Enfant<QTextEdit>(fgrapheParam, "MemoModele");
    memoGlobal->setPlainText(QStringLiteral("k=c*T+d"));
    Enfant<QAbstractButton>(fgrapheParam, "AjusteBtn")->click();
    ASSERT_TRUE(QTest::qWaitFor([] { return fgrapheParam->ModeleCalcule; }, 10000));
    ASSERT_NEAR(tabParametres[ParamGlb][1]->valeurCourante, 0.2, 0.01);
    AttendDessin();
    EXPECT_TRUE(tabPages[1]->ModeleCalcule);
    EXPECT_EQ(resultats->toPlainText(), texte);
    ASSERT_EQ(CourbesCalculees().size(), 1);

    // Its slope from the parameter graph: fitted, then moved by a global fit of another model.
    TapeModele(QStringLiteral("y=c*t*5+b"));
    Enfant<QAbstractButton>(FgrapheVariab, "AjusteBtn")->click();
    ASSERT_TRUE(tabPages[1]->ModeleCalcule);
    AttendDessin();
    ASSERT_FALSE(resultats->toPlainText().isEmpty());
    memoGlobal->setPlainText(QStringLiteral("k=c*T"));
    Enfant<QAbstractButton>(fgrapheParam, "AjusteBtn")->click();
    ASSERT_TRUE(QTest::qWaitFor([] { return fgrapheParam->ModeleCalcule; }, 10000));
    AttendDessin();
    EXPECT_FALSE(tabPages[1]->ModeleCalcule);
    EXPECT_EQ(resultats->toPlainText(), QString());
    EXPECT_TRUE(CourbesCalculees().isEmpty()) << CourbesCalculees().join(u'\n').toStdString();
}

// A χ² fit reads the uncertainties the user gave and writes none: the abscissa typed without any
// stays so, and no uncertainty is derived from it for the quantities calculated from it.
TEST_F(ModeleProgramme, AChi2FitWritesNoUncertaintyOfTheAbscissa)
{
    QByteArray texte = "QUORVANE TAVINEXO WINDOWS 1.0\r\n\xA3"
                       "2 NOM VAR\r\nt\r\nx\r\n\xA3"
                       "2 GENRE VAR\r\n0\r\n0\r\n"
                       "\xA3"
                       "1 MEMO GRANDEURS\r\nv=x/t\r\n\xA3"
                       "1 PAGE COMMENT\r\np1\r\n&8 VALEUR VAR\r\n";
    QByteArray incertitudes = "&8 INCERT VAR\r\n";
    for (int i = 1; i <= 8; ++i) {
        texte += QByteArray::number(i) + ' ' + QByteArray::number(2 * i + (i % 2 == 0 ? 0.1 : -0.1)) + "\r\n";
        incertitudes += "Nan 0.05\r\n";
    }
    Ecrit(Chemin("incertitudes.tw3"), texte + incertitudes);
    Ouvre(Chemin("incertitudes.tw3"));
    AttendDessin();
    const TcodeGrandeur t = IndexNom(QStringLiteral("t"));
    const TcodeGrandeur v = IndexNom(QStringLiteral("v"));
    ASSERT_NE(v, grandeurInconnue);
    avecChi2 = false;
    FgrapheVariab->PopupMenuModelePopup();
    Enfant<QAction>(FgrapheVariab, "IncertChi2Item")->trigger();
    ASSERT_TRUE(avecChi2);
    TapeModele(QStringLiteral("x=a*t+b"));
    Enfant<QAbstractButton>(FgrapheVariab, "AjusteBtn")->click();
    ASSERT_TRUE(tabPages[1]->ModeleCalcule);
    AttendDessin();
    EXPECT_TRUE(tabPages[1]->chi2Actif) << "the fit was weighted";

    const Tpage& page = *tabPages[1];
    for (int i = 0; i <= page.nmes(); ++i) {
        EXPECT_TRUE(std::isnan(page.IncertVar[t].Lit(i))) << "u(t) row " << i;
        EXPECT_TRUE(std::isnan(page.IncertVar[v].Lit(i))) << "u(v) row " << i;
    }
    EXPECT_EQ(page.IncertVar[IndexNom(QStringLiteral("x"))].Lit(3), 0.05);
}

// Three pages fitted with a model the update does not fit by itself, saved, and opened again.
// Then, on page 3: a value typed, a row deleted, or a row deleted, the page fitted again, and the
// deletion undone from page 1 (the undo shows page 3). Saved, pages 1 and 2 keep their fits bit
// for bit and page 3 is no longer fitted; the results of page 3 are gone and those of page 1
// are shown as they were.
TEST_F(ModeleProgramme, AnEditOfOnePageDropsTheFitOfThatPageOnly)
{
    AjustePremierePage(QStringLiteral("y=a*(t+b)"));
    AjusteAutresPages();
    const QString page1 = Resultats();
    ASSERT_TRUE(page1.contains(u'\u00b1')) << page1.toStdString();
    const QString fichier = Chemin("ajuste.tw3");
    EnregistreSous(fichier);
    const QByteArray octets = Octets(fichier);
    ASSERT_EQ(Sections(octets, QStringLiteral("MODELECALC")), QStringList{"&3 MODELECALC|1|1|1"});
    // The names of the parameters, then their values and uncertainties on pages 1 and 2.
    const QStringList ajustements = Sections(octets, QStringLiteral("PARAM")).mid(0, 8);
    ASSERT_EQ(ajustements.size(), 8);

    struct Cas {
        const char* nom;
        std::function<void()> edite;
    };
    const Cas cas[] = {
        {"a value typed",
         [this] {
             QTableView* grille = Table();
             ASSERT_TRUE(TapeCellule(grille, 4, 1, [](QWidget* editeur) {
                 QTest::keyClick(editeur, Qt::Key_A, Qt::ControlModifier);
                 QTest::keyClicks(editeur, "7.5");
             }));
             ASSERT_EQ(tabPages[3]->ValeurVar[1][4], 7.5);
         }},
        {"a row deleted", [this] { SupprimeLigne(4); }},
        {"a deletion undone",
         [this] {
             SupprimeLigne(4);
             AttendDessin();
             Ajuste();
             VaALaPage(1);
             Q_EMIT Enfant<QMenu>(cadre.get(), "MenuEdition")->aboutToShow();
             Commande("RestaurerItem")->trigger();
             ASSERT_EQ(pageCourante, 3);
             ASSERT_EQ(tabPages[3]->nmes(), 10);
         }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Redemarre();
        Ouvre(fichier);
        ASSERT_TRUE(
            QTest::qWaitFor([] { return FgrapheVariab->etatModele.contient(ModeleConstruit); }, 10000));
        VaALaPage(3);
        ASSERT_TRUE(tabPages[3]->ModeleCalcule);
        c.edite();
        AttendDessin();
        // A deletion undone gives the page its rows back, and with them the fit they had.
        const bool annulee = QLatin1String(c.nom) == QLatin1String("a deletion undone");
        if (annulee)
            EXPECT_TRUE(QTest::qWaitFor([] { return Resultats().contains(u'\u00b1'); }, 10000))
                << Resultats().toStdString();
        else
            EXPECT_EQ(Resultats().toStdString(), "");
        const QString copie = Chemin(QStringLiteral("%1.tw3").arg(&c - cas));
        EnregistreSous(copie);
        const QByteArray apres = Octets(copie);
        EXPECT_EQ(Sections(apres, QStringLiteral("MODELECALC")),
                  QStringList{annulee ? "&3 MODELECALC|1|1|1" : "&3 MODELECALC|1|1|0"});
        if (annulee)
            EXPECT_EQ(SansDisposition(apres), SansDisposition(octets));
        EXPECT_EQ(Sections(apres, QStringLiteral("PARAM")).mid(0, 8), ajustements);
        VaALaPage(1);
        EXPECT_EQ(Resultats().toStdString(), page1.toStdString());
    }
}

// With one model for every page, a page shown is only looked at, whatever page 1 holds: a page
// never fitted, one whose fit a value typed on it dropped and one read unfitted stay unfitted
// through visits, what Save writes and the question before Exit stay as they were, and nothing
// is told; Adjust on such a page still fits it.
TEST_F(ModeleProgramme, APageShownIsOnlyLookedAt)
{
    const QString modele = QStringLiteral("y=a*t+b");
    struct Cas {
        const char* nom;
        std::function<void()> prepare;
    };
    const Cas cas[] = {
        {"never fitted", [&] { AjustePremierePage(modele); }},
        {"its fit dropped by a value typed on it",
         [&] {
             AjustePremierePage(modele);
             AjusteAutresPages();
             VaALaPage(2);
             ASSERT_TRUE(TapeCellule(Table(), 4, 1, [](QWidget* editeur) {
                 QTest::keyClick(editeur, Qt::Key_A, Qt::ControlModifier);
                 QTest::keyClicks(editeur, "7.5");
             }));
             ASSERT_EQ(tabPages[2]->ValeurVar[1][4], 7.5);
             VaALaPage(1);
         }},
        {"read unfitted",
         [&] {
             AjustePremierePage(modele);
             const QString fichier = Chemin("page1.tw3");
             EnregistreSous(fichier);
             Redemarre();
             Ouvre(fichier);
             AttendModele();
         }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Redemarre();
        c.prepare();
        if (::testing::Test::HasFatalFailure())
            return;
        AttendDessin();
        ASSERT_TRUE(tabPages[1]->ModeleCalcule);
        ASSERT_FALSE(tabPages[2]->ModeleCalcule);
        const auto avant = EmpreinteDocument();
        const bool modifie = modifDonnees;
        const bool demande = cadre->ChangementsNonSauves();
        utilisateur.erreurs.clear();
        utilisateur.questions.clear();
        for (int p : {2, 3, 1, 2}) {
            VaALaPage(p);
            QCoreApplication::processEvents();
            AttendDessin();
        }
        EXPECT_FALSE(tabPages[2]->ModeleCalcule);
        EXPECT_EQ(Resultats().toStdString(), "");
        EXPECT_TRUE(EmpreinteDocument() == avant) << "what Save writes changed";
        EXPECT_EQ(modifDonnees, modifie);
        EXPECT_EQ(cadre->ChangementsNonSauves(), demande);
        EXPECT_TRUE(utilisateur.erreurs.empty()) << utilisateur.textesErreurs().join(u'\n').toStdString();
        EXPECT_TRUE(utilisateur.questions.empty());

        Ajuste();
        EXPECT_TRUE(Resultats().contains(u'\u00b1')) << Resultats().toStdString();
        EXPECT_TRUE(cadre->ChangementsNonSauves());
    }
}

// A quantity that reads the fitted one is computed from the model only once the graph draws it:
// the fit leaves it to compute, and the graph showing it draws its curve of the model's values,
// those the fit would have computed.
TEST_F(ModeleProgramme, AQuantityReadingTheFittedOneIsComputedFromTheModelWhenDrawn)
{
    Ouvre(Chute());
    AttendDessin();
    auto* memo = Enfant<QTextEdit>(FValeurs, "Memo");
    memo->setPlainText(memo->toPlainText() + QStringLiteral("\nv=2*y+t"));
    Enfant<QAbstractButton>(FValeurs, "MajBtn")->click();
    const TcodeGrandeur v = IndexNom(QStringLiteral("v"));
    ASSERT_NE(v, grandeurInconnue);
    AttendDessin();
    TapeModele(QStringLiteral("y=a+b*t+c*t^2"));
    Ajuste();
    AttendDessin();
    Tpage& page = *tabPages[1];
    const auto rang = static_cast<std::size_t>(v);
    EXPECT_TRUE(page.LissesDues.test(rang));
    EXPECT_TRUE(page.ValeurLisse[rang].empty());

    QToolButton* boutonV = nullptr;
    for (QToolButton* b : FgrapheVariab->findChildren<QToolButton*>())
        if (b->text() == QLatin1String("v") && b->isVisible())
            boutonV = b;
    ASSERT_NE(boutonV, nullptr);
    boutonV->click();
    AttendDessin();
    EXPECT_FALSE(page.LissesDues.test(rang));
    const TVecteur& lisse = page.ValeurLisse[rang];
    ASSERT_GE(lisse.size(), static_cast<std::size_t>(page.nmes()));
    for (int i = 0; i < page.nmes(); ++i) {
        const auto r = static_cast<std::size_t>(i);
        EXPECT_EQ(lisse[r], 2 * page.ValeurTheorique[1][r] + page.ValeurVar[0][r]) << i;
    }
    bool dessinee = false;
    for (int i = 0; i < G1().courbes.Count(); ++i)
        dessinee = dessinee || G1().courbes[i]->valY.get() == &lisse;
    EXPECT_TRUE(dessinee);
}

} // namespace

// A fitted document opened and saved unchanged is written byte for byte as it was read.
TEST_F(ModeleProgramme, AFittedDocumentReopenedAndSavedKeepsItsBytes)
{
    Ouvre(Chute());
    AttendDessin();
    TapeModele(QStringLiteral("y=a+b*t+c*t^2"));
    Enfant<QAbstractButton>(FgrapheVariab, "AjusteBtn")->click();
    ASSERT_TRUE(tabPages[1]->ModeleCalcule);
    AttendDessin();
    const QString premier = Chemin("ajuste.tw3");
    ASSERT_TRUE(EcritFichierTw3(premier));
    Ouvre(premier);
    // The stored fit is shown as the open's last step, once the events queued by the read ran,
    // as they do before any command the user gives next.
    ASSERT_TRUE(QTest::qWaitFor([] { return tabPages[1] && tabPages[1]->ModeleCalcule; }, 10000));
    AttendDessin();
    const QString second = Chemin("ajuste2.tw3");
    ASSERT_TRUE(EcritFichierTw3(second));
    QFile a(premier), b(second);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    const QStringList avant = QString::fromLatin1(a.readAll()).split(u'\n');
    const QStringList apres = QString::fromLatin1(b.readAll()).split(u'\n');
    QStringList differences;
    for (int i = 0; i < std::max(avant.size(), apres.size()); ++i)
        if (avant.value(i) != apres.value(i))
            differences << QStringLiteral("%1: %2 -> %3").arg(i).arg(avant.value(i), apres.value(i));
    EXPECT_TRUE(differences.isEmpty()) << differences.join(u'\n').toStdString();
}
