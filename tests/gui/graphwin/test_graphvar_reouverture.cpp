// A fitted document saved, then opened again in the program as it is made at start: each page
// read as fitted shows the fit that was saved (its values, its uncertainties, its model curve) in
// the variables graph and in the parameter graph, without being fitted again; looking at it
// leaves the document unmodified, and saved again it gives the same bytes.
#include "programme_modele_essai.h"

#include "../shell/grille_test.h"

#include "analysis/graphpar.h"
#include "fit/optionmodele.h"
#include "fit/sauveparam.h"
#include "graph/graphetav.h"
#include "graph/reglagesgraphe.h"
#include "graphwin/animparamdlg.h"
#include "graphwin/coordonneesphys.h"
#include "graphwin/optioncouleur.h"
#include "graphwin/graphvar.h"
#include "io/tw3_ecriture.h"
#include "model/compile_page.h"
#include "model/compile_pages.h"
#include "reglages/options_reglages.h"
#include "platform/boitecouleur.h"
#include "shell/modif.h"
#include "shell/selpage.h"
#include "shell/valeurs.h"
#include "shell/valeurs_grille.h"
#include "util/statcalc.h"
#include "util/tavutil_texte.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QSpinBox>

#include <cmath>
#include <functional>
#include <map>
#include <tuple>

namespace {

// An XML document without the time it notes it was written at.
std::string SansDate(const QByteArray& octets)
{
    return QString::fromUtf8(octets)
        .remove(QRegularExpression(QStringLiteral("<Date>[^<]*</Date>")))
        .toStdString();
}

const QString filtreXml = QStringLiteral("Tavinexo XML (*.txml)");

class ReouvertureProgramme : public ProgrammeModele {
protected:
    // The curves graph 1 draws for the models of page p.
    static int CourbesModele(int p)
    {
        int n = 0;
        for (int i = 0; i < G1().courbes.Count(); ++i) {
            const TCourbe& c = *G1().courbes[i];
            n += c.IndexModele > 0 && !c.CourbeExp && c.IndexBande == 0 && c.Page == p;
        }
        return n;
    }
    // The document opened again by the program started anew, once the open's last step (the
    // model shown from what the document stored) has run.
    void Rouvre(const QString& fichier)
    {
        Redemarre();
        Ouvre(fichier);
        ASSERT_NE(FgrapheVariab, nullptr);
        AttendModele();
    }
    // The lines of two documents that differ, with their numbers.
    static std::string Differences(const QByteArray& attendu, const QByteArray& lu)
    {
        const QStringList avant = QString::fromLatin1(attendu).split(u'\n');
        const QStringList apres = QString::fromLatin1(lu).split(u'\n');
        QStringList differences;
        for (int i = 0; i < std::max(avant.size(), apres.size()); ++i)
            if (avant.value(i) != apres.value(i))
                differences << QStringLiteral("%1: %2 -> %3").arg(i).arg(avant.value(i), apres.value(i));
        return differences.join(u'\n').toStdString();
    }
    // Saved as another file, which must hold the bytes of `attendu`; Exit then asks nothing.
    void SauveCommeAvantPuisQuitte(const QByteArray& attendu)
    {
        ASSERT_FALSE(modifDonnees);
        const QString copie = Chemin("copie.tw3");
        EnregistreSous(copie);
        EXPECT_EQ(Differences(attendu, Octets(copie)), "");
        Commande("FileExitItem")->trigger();
        QTRY_VERIFY(!cadre->isVisible());
        EXPECT_TRUE(utilisateur.questions.empty());
    }
};

// Both pages fitted and saved: on reopening, each page shows the fit that was saved, as it was
// shown before the save, with its uncertainties and its curve; the parameter graph is looked at
// too; nothing is fitted again and the document is as it was read.
TEST_F(ReouvertureProgramme, EachPageShowsTheFitThatWasSaved)
{
    Ouvre(Series());
    AttendDessin();
    TapeModele(QStringLiteral("y=a*t+b"));
    Ajuste();
    std::map<int, QString> textes;
    for (int p : {2, 3, 1}) {
        VaALaPage(p);
        if (!tabPages[p]->ModeleCalcule)
            Ajuste();
        AttendDessin();
        textes[p] = Resultats();
        ASSERT_TRUE(textes[p].contains(u'±')) << textes[p].toStdString();
    }
    Commande("GrapheConstBtn")->trigger();
    ASSERT_NE(fgrapheParam, nullptr);
    const QString fichier = Chemin("ajuste.tw3");
    EnregistreSous(fichier);
    const QByteArray octets = Octets(fichier);
    ASSERT_EQ(Sections(octets, QStringLiteral("MODELECALC")), QStringList{"&3 MODELECALC|1|1|1"});

    Rouvre(fichier);
    ASSERT_NE(fgrapheParam, nullptr);
    for (int p : {1, 2, 3, 2}) {
        SCOPED_TRACE(p);
        VaALaPage(p);
        EXPECT_EQ(Resultats().toStdString(), textes[p].toStdString());
        EXPECT_EQ(CourbesModele(p), 1);
        EXPECT_TRUE(tabPages[p]->ParamAjustes);
    }
    Commande("GrapheConstBtn")->trigger();
    fgrapheParam->findChild<QWidget*>(QStringLiteral("PaintBox"))->repaint();
    EXPECT_TRUE(fgrapheParam->GrapheP->grapheOK);
    SauveCommeAvantPuisQuitte(octets);
}

// A fit asked with the weighting by uncertainties on data that have none gives the weighting up:
// its results read the same once the document, saved, is opened again.
TEST_F(ReouvertureProgramme, AFitThatGaveUpTheWeightingShowsTheSameResultsReadAgain)
{
    Ouvre(Series(1));
    AttendDessin();
    avecChi2 = false;
    FgrapheVariab->PopupMenuModelePopup();
    Enfant<QAction>(FgrapheVariab, "IncertChi2Item")->trigger();
    ASSERT_TRUE(avecChi2);
    TapeModele(QStringLiteral("y=a*t+b"));
    Ajuste();
    AttendDessin();
    ASSERT_FALSE(avecChi2) << "weighted without uncertainties";
    const QString resultats = Resultats();
    ASSERT_TRUE(resultats.contains(QStringLiteral("Standard deviation"))) << resultats.toStdString();
    const QString fichier = Chemin("sans-poids.tw3");
    EnregistreSous(fichier);

    Rouvre(fichier);
    EXPECT_EQ(Resultats().toStdString(), resultats.toStdString());
}

// A reopened document whose pages are all fitted, its pages superposed through Pages > Select >
// OK for all: each page keeps the fit it was read with, which a save writes and a reopening
// shows.
TEST_F(ReouvertureProgramme, SuperposedPagesKeepTheirStoredFits)
{
    Ouvre(Series());
    AttendDessin();
    TapeModele(QStringLiteral("y=a*t+b"));
    Ajuste();
    AjusteAutresPages();
    VaALaPage(2);
    ASSERT_TRUE(QTest::qWaitFor([] { return tabPages[2]->ModeleCalcule; }, 10000));
    AttendDessin();
    const QString resultats = Resultats();
    const QString fichier = Chemin("ajuste.tw3");
    EnregistreSous(fichier);
    ASSERT_EQ(Sections(Octets(fichier), QStringLiteral("MODELECALC")), QStringList{"&3 MODELECALC|1|1|1"});

    Rouvre(fichier);
    QuandModal<TSelectPageDlg>(
        [](TSelectPageDlg* s) { s->findChild<QPushButton*>(QStringLiteral("AllOKBtn"))->click(); });
    Commande("PageSelectItem")->trigger();
    AttendDessin();
    ASSERT_TRUE(G1().superposePage);
    const QString superposees = Chemin("superposees.tw3");
    EnregistreSous(superposees);
    EXPECT_EQ(Sections(Octets(superposees), QStringLiteral("MODELECALC")),
              QStringList{"&3 MODELECALC|1|1|1"});

    Rouvre(superposees);
    VaALaPage(2);
    EXPECT_TRUE(tabPages[2]->ParamAjustes);
    EXPECT_EQ(Resultats().toStdString(), resultats.toStdString());
}

// A fit stored for pages 2 and 3 but not for page 1: page 2 shows its fit and its curve, page 1
// none, and the document keeps its bytes.
TEST_F(ReouvertureProgramme, AFitStoredForLaterPagesOnlyIsShownOnThem)
{
    Ouvre(Series());
    AttendDessin();
    VaALaPage(2);
    TapeModele(QStringLiteral("y=a*t+b"));
    Ajuste();
    VaALaPage(3);
    Ajuste();
    VaALaPage(2);
    ASSERT_TRUE(tabPages[2]->ModeleCalcule);
    const QString texte = Resultats();
    ASSERT_TRUE(texte.contains(u'±')) << texte.toStdString();
    const QString fichier = Chemin("ajuste.tw3");
    EnregistreSous(fichier);
    const QByteArray octets = Octets(fichier);
    ASSERT_EQ(Sections(octets, QStringLiteral("MODELECALC")), QStringList{"&3 MODELECALC|0|1|1"});

    Rouvre(fichier);
    VaALaPage(1);
    EXPECT_EQ(Resultats().toStdString(), "");
    EXPECT_EQ(CourbesModele(1), 0);
    VaALaPage(2);
    EXPECT_EQ(Resultats().toStdString(), texte.toStdString());
    EXPECT_EQ(CourbesModele(2), 1);
    SauveCommeAvantPuisQuitte(octets);
}

// Rows of page 1 cleared or deleted in the table of a reopened document: the fit the document
// stored for that page goes with them, whether it was shown already or the click came before
// that (the show still posted). Nothing tries that fit on the rows left or tells anything, the
// other pages keep theirs, and the file saved goes round as saved.
TEST_F(ReouvertureProgramme, RowsChangedInTheTableTakeTheStoredFitOfTheirPage)
{
    Ouvre(Series());
    AttendDessin();
    TapeModele(QStringLiteral("y=a*t+b"));
    Ajuste();
    AjusteAutresPages();
    const QString fichier = Chemin("ajuste.tw3");
    EnregistreSous(fichier);
    ASSERT_EQ(Sections(Octets(fichier), QStringLiteral("MODELECALC")), QStringList{"&3 MODELECALC|1|1|1"});

    struct Cas {
        const char* bouton;
        bool ajustementMontre;
        int lignes;
    };
    const Cas cas[] = {
        {"RazBtn", false, 0}, {"RazBtn", true, 0}, {"DelLinesBtn", false, 8}, {"DelLinesBtn", true, 8}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.bouton << (c.ajustementMontre ? ", stored fit shown" : ""));
        Redemarre();
        Ouvre(fichier);
        ASSERT_EQ(pageCourante, 1);
        Commande("GrandeursBtn")->trigger();
        ASSERT_NE(FValeurs, nullptr);
        Enfant<QTabWidget>(FValeurs, "Feuillets")->setCurrentWidget(Enfant<QWidget>(FValeurs, "VariabSheet"));
        auto* grille = Enfant<QTableView>(FValeurs, "gridVariab");
        grille->selectionModel()->select(
            QItemSelection(grille->model()->index(0, 0), grille->model()->index(1, 0)),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        auto* bouton = Enfant<QAbstractButton>(FValeurs, c.bouton);
        ASSERT_TRUE(bouton->isVisible());
        if (c.ajustementMontre)
            ASSERT_TRUE(QTest::qWaitFor([] { return tabPages[1]->ModeleCalcule; }, 10000));
        else
            ASSERT_FALSE(tabPages[1]->ModeleCalcule);
        const std::size_t erreurs = utilisateur.erreurs.size();
        utilisateur.reponses.push_back(true);
        bouton->click();
        utilisateur.reponses.clear();
        utilisateur.questions.clear();
        ASSERT_EQ(tabPages[1]->nmes(), c.lignes);
        AttendModele();
        for (std::size_t i = erreurs; i < utilisateur.erreurs.size(); ++i)
            ADD_FAILURE() << "told: " << utilisateur.erreurs[i].texte.toStdString();
        EXPECT_FALSE(tabPages[1]->ModeleCalcule);
        EXPECT_EQ(Resultats().toStdString(), "");
        // Each case saves under names of its own: Save as asks nothing.
        const QString efface = Chemin(QStringLiteral("efface%1.tw3").arg(&c - cas));
        EnregistreSous(efface);
        const QByteArray octets = Octets(efface);
        EXPECT_EQ(Sections(octets, QStringLiteral("MODELECALC")), QStringList{"&3 MODELECALC|0|1|1"});
        Rouvre(efface);
        SauveCommeAvantPuisQuitte(octets);
        QFile::remove(Chemin("copie.tw3"));
    }
}

// The quantities compiled again after a new expression that no fit reads: every page keeps the
// fit it was read with, shown or not yet.
TEST_F(ReouvertureProgramme, AnExpressionAddedLeavesEveryPageItsStoredFit)
{
    Ouvre(Series());
    AttendDessin();
    TapeModele(QStringLiteral("y=a*t+b"));
    Ajuste();
    AjusteAutresPages();
    const QString fichier = Chemin("ajuste.tw3");
    EnregistreSous(fichier);
    const QByteArray octets = Octets(fichier);

    Rouvre(fichier);
    auto* memo = Enfant<QTextEdit>(FValeurs, "Memo");
    memo->setPlainText(memo->toPlainText() + QStringLiteral("\nw=5"));
    Enfant<QAbstractButton>(FValeurs, "MajBtn")->click();
    ASSERT_NE(IndexNom(QStringLiteral("w")), grandeurInconnue);
    AttendDessin();
    const QString copie = Chemin("copie.tw3");
    EnregistreSous(copie);
    const QByteArray apres = Octets(copie);
    for (const QString& motCle : {QStringLiteral("MODELECALC"), QStringLiteral("PARAM")}) {
        SCOPED_TRACE(motCle.toStdString());
        EXPECT_EQ(Sections(apres, motCle), Sections(octets, motCle));
    }
}

// A global model fitted in the parameter graph beside the page fits: reopened, it is shown as
// fitted, with the uncertainties of its parameters and its curve, whatever the page fits shown
// meanwhile, and the document keeps its bytes.
TEST_F(ReouvertureProgramme, TheParameterGraphShowsItsFittedModel)
{
    Ouvre(Series());
    AttendDessin();
    TapeModele(QStringLiteral("y=a*t+b"));
    Ajuste();
    for (int p : {2, 3, 1}) {
        VaALaPage(p);
        if (!tabPages[p]->ModeleCalcule)
            Ajuste();
    }
    Commande("GrapheConstBtn")->trigger();
    ASSERT_NE(fgrapheParam, nullptr);
    fgrapheParam->AffichePanelModele(true);
    Enfant<QTextEdit>(fgrapheParam, "MemoModele")->setPlainText(QStringLiteral("k=c*T+d"));
    Enfant<QAbstractButton>(fgrapheParam, "AjusteBtn")->click();
    ASSERT_TRUE(QTest::qWaitFor([] { return fgrapheParam->ModeleCalcule; }, 10000));
    const auto peint = [] {
        fgrapheParam->findChild<QWidget*>(QStringLiteral("PaintBox"))->repaint();
        return fgrapheParam->GrapheP->grapheOK && fgrapheParam->GrapheP->modif.vide();
    };
    ASSERT_TRUE(QTest::qWaitFor(peint, 10000));
    // The curves of the global models.
    const auto modeles = [] {
        int n = 0;
        const TgrapheTav& G = *fgrapheParam->GrapheP;
        for (int i = 0; i < G.courbes.Count(); ++i)
            n += G.courbes[i]->IndexModele > 0;
        return n;
    };
    ASSERT_EQ(modeles(), 1);
    const QString texte = Enfant<QTextEdit>(fgrapheParam, "memoResultat")->toPlainText();
    ASSERT_TRUE(texte.contains(QStringLiteral("Standard uncertainty"))) << texte.toStdString();
    const QString fichier = Chemin("global.tw3");
    EnregistreSous(fichier);
    const QByteArray octets = Octets(fichier);

    Rouvre(fichier);
    ASSERT_NE(fgrapheParam, nullptr);
    Commande("GrapheConstBtn")->trigger();
    ASSERT_TRUE(QTest::qWaitFor(peint, 10000));
    EXPECT_EQ(Enfant<QTextEdit>(fgrapheParam, "memoResultat")->toPlainText().toStdString(),
              texte.toStdString());
    EXPECT_EQ(modeles(), 1);
    SauveCommeAvantPuisQuitte(octets);
}

// A model per page: page 1 fitted, then another model typed and updated on page 2. Page 1's fit
// read nothing that changed: it is saved as fitted with its own model, shown again as it stood
// when the page is looked at, and read back as that fit; looking at the pages of the document
// read back fits nothing again.
TEST_F(ReouvertureProgramme, AnotherPagesModelLeavesTheFittedPagesTheirFits)
{
    AjustePremierePage(QStringLiteral("y=a*t+b"), true);
    std::map<int, QString> textes;
    textes[1] = Resultats();
    ASSERT_TRUE(textes[1].contains(u'\u00b1')) << textes[1].toStdString();
    // Page 1's parameters by name, wherever their slots go.
    const auto parametres = [] {
        std::map<QString, double> v;
        for (int k = 1; k <= NbreMaxParam; ++k)
            if (const Tgrandeur* g = tabParametres[ParamNormal][k]; g != nullptr && !g->nom.isEmpty())
                v[g->nom] = tabPages[1]->ValeurParam[ParamNormal][k];
        return v;
    };
    const std::map<QString, double> valeurs = parametres();
    ASSERT_TRUE(valeurs.contains(QStringLiteral("a")) && valeurs.contains(QStringLiteral("b")));
    VaALaPage(2);
    TapeModele(QStringLiteral("y=c*t*t"));
    AttendDessin();
    EXPECT_TRUE(tabPages[1]->ModeleCalcule);
    EXPECT_FALSE(tabPages[2]->ModeleCalcule);
    EnregistreSous(Chemin("page2.tw3"));
    const QByteArray surPage2 = Octets(Chemin("page2.tw3"));
    EXPECT_EQ(Sections(surPage2, QStringLiteral("MODELECALC")), QStringList{"&3 MODELECALC|1|0|0"});
    EXPECT_EQ(Sections(surPage2, QStringLiteral("MODELEPAGE")),
              (QStringList{"&1 MODELEPAGE|y=a*t+b", "&1 MODELEPAGE|y=c*t*t"}));
    Ajuste();
    textes[2] = Resultats();
    // An expression no fit reads, added on page 2, leaves page 1 its fit too.
    auto* memo = Enfant<QTextEdit>(FValeurs, "Memo");
    memo->setPlainText(memo->toPlainText() + QStringLiteral("\nw=5"));
    Enfant<QAbstractButton>(FValeurs, "MajBtn")->click();
    ASSERT_NE(IndexNom(QStringLiteral("w")), grandeurInconnue);
    AttendDessin();
    EXPECT_TRUE(tabPages[1]->ModeleCalcule);
    EXPECT_TRUE(tabPages[2]->ModeleCalcule);

    VaALaPage(1);
    AttendModele();
    EXPECT_EQ(Enfant<QTextEdit>(FgrapheVariab, "memoModele")->toPlainText().toStdString(), "y=a*t+b");
    EXPECT_EQ(Resultats().toStdString(), textes[1].toStdString());
    // Not fitted again: the very values.
    for (const QString& nom : {QStringLiteral("a"), QStringLiteral("b")})
        EXPECT_EQ(parametres().at(nom), valeurs.at(nom)) << nom.toStdString();
    const QString fichier = Chemin("page1.tw3");
    EnregistreSous(fichier);
    const QByteArray octets = Octets(fichier);
    EXPECT_EQ(Sections(octets, QStringLiteral("MODELECALC")), QStringList{"&3 MODELECALC|1|1|0"});

    Rouvre(fichier);
    const std::map<QString, double> lues = parametres();
    for (const QString& nom : {QStringLiteral("a"), QStringLiteral("b")})
        EXPECT_NEAR(lues.at(nom), valeurs.at(nom), 1e-13 * std::fabs(valeurs.at(nom))) << nom.toStdString();
    // Page 3, never fitted, has no model of its own and gets none by being looked at.
    for (int p : {1, 2, 3, 2, 1}) {
        SCOPED_TRACE(p);
        VaALaPage(p);
        AttendModele();
        EXPECT_EQ(Resultats().toStdString(), textes[p].toStdString());
        EXPECT_EQ(tabPages[p]->ParamAjustes, p != 3);
    }
    SauveCommeAvantPuisQuitte(octets);
    ModelePagesIndependantes = false;
}

// Both pages of a document read as fitted with one model, models per page then switched on while
// page 2 is shown (by the fit menu's item, or in the fit options): the model typed and fitted on
// page 2 is page 2's own; page 1 keeps the model it was fitted with and its fit, as it shows them,
// as the file keeps them and as it reads them back.
TEST_F(ReouvertureProgramme, PagesIndependentFromNowOnKeepTheirFits)
{
    const QString commun = QStringLiteral("y=a+b*t");
    Ouvre(Series(2));
    AttendDessin();
    TapeModele(commun);
    Ajuste();
    AjusteAutresPages();
    const QString resultats = Resultats();
    const QString ajuste = Chemin("ajuste.tw3");
    EnregistreSous(ajuste);

    const std::pair<const char*, std::function<void()>> routes[] = {
        {"menu", [] { Enfant<QAction>(FgrapheVariab, "ModelePagesIndependantesMenu")->trigger(); }},
        {"options", [] {
             QuandModal<TOptionModeleDlg>([](TOptionModeleDlg* d) {
                 d->findChild<QCheckBox*>("ModelePagesIndependantesCB")->setChecked(true);
                 d->findChild<QAbstractButton*>("OKBtn")->click();
             });
             Enfant<QAction>(FgrapheVariab, "OptionsModeleItem")->trigger();
         }}};
    for (const auto& [nom, coche] : routes) {
        SCOPED_TRACE(nom);
        Rouvre(ajuste);
        VaALaPage(2);
        coche();
        ASSERT_TRUE(ModelePagesIndependantes);
        TapeModele(QStringLiteral("y=q*t^2"));
        Ajuste();
        std::map<int, QString> textes{{1, resultats}, {2, Resultats()}};
        VaALaPage(1);
        AttendModele();
        EXPECT_EQ(Enfant<QTextEdit>(FgrapheVariab, "memoModele")->toPlainText(), commun);
        EXPECT_TRUE(tabPages[1]->ModeleCalcule);
        EXPECT_EQ(Resultats().toStdString(), resultats.toStdString());
        const QString fichier = Chemin(QStringLiteral("pages-%1.tw3").arg(nom));
        EnregistreSous(fichier);
        const QByteArray octets = Octets(fichier);
        EXPECT_EQ(Sections(octets, QStringLiteral("MODELECALC")), QStringList{"&2 MODELECALC|1|1"});
        EXPECT_EQ(Sections(octets, QStringLiteral("MODELEPAGE")),
                  (QStringList{"&1 MODELEPAGE|" + commun, "&1 MODELEPAGE|y=q*t^2"}));

        Rouvre(fichier);
        for (int p : {1, 2, 1}) {
            SCOPED_TRACE(p);
            VaALaPage(p);
            AttendModele();
            EXPECT_EQ(Resultats().toStdString(), textes[p].toStdString());
            EXPECT_TRUE(tabPages[p]->ParamAjustes);
        }
        QFile::remove(Chemin("copie.tw3"));
        SauveCommeAvantPuisQuitte(octets);
        ModelePagesIndependantes = false;
    }
}

// A model per page, the document saved while page 2 is shown: read back, each page shows the fit
// it was saved with, and the document, its pages and both graphs looked at, is saved to the same
// bytes. So is the document as an earlier version wrote it, the parameters in the order of the
// model of the page shown and that model as the document's: its values go with their names. So
// is the document saved as XML on page 2, whose parameters are not page 2's only; saved as XML
// again, it is the same XML document.
TEST_F(ReouvertureProgramme, AModelPerPageSavedOnAnotherPageReadsBackAsSaved)
{
    AjustePremierePage(QStringLiteral("y=a*t+b"), true);
    std::map<int, QString> textes;
    textes[1] = Resultats();
    VaALaPage(2);
    TapeModele(QStringLiteral("y=c*t*t"));
    Ajuste();
    textes[2] = Resultats();
    for (int p : {1, 2})
        ASSERT_TRUE(textes[p].contains(u'\u00b1')) << textes[p].toStdString();
    Commande("GrapheConstBtn")->trigger();
    ASSERT_NE(fgrapheParam, nullptr);
    const QString fichier = Chemin("page2.tw3");
    EnregistreSous(fichier);
    const QByteArray octets = Octets(fichier);
    const QString xml = Chemin("page2.txml");
    EnregistreSous(xml, filtreXml);
    const QByteArray octetsXml = Octets(xml);

    // The order of the earlier writer: c, b, a, each section of the three parameters turned
    // round, and page 2's model for the document's.
    QStringList lignes = QString::fromLatin1(octets).split(QStringLiteral("\r\n"));
    for (int i = 0; i + 3 < lignes.size(); ++i) {
        const QString& ligne = lignes[i];
        const bool entete = ligne.startsWith(u'&') || ligne.startsWith(QChar(0xA3));
        if (entete && ligne.mid(1).startsWith(QStringLiteral("3 ")) &&
            ligne.endsWith(QStringLiteral(" PARAM")))
            lignes.swapItemsAt(i + 1, i + 3);
        if (lignes[i].endsWith(QStringLiteral("1 MODELISATION")))
            lignes[i + 1] = QStringLiteral("y=c*t*t");
    }
    const QString ancien = Chemin("ancien.tw3");
    Ecrit(ancien, lignes.join(QStringLiteral("\r\n")).toLatin1());
    ASSERT_NE(Octets(ancien), octets);

    for (const QString& lu : {fichier, ancien, xml}) {
        SCOPED_TRACE(lu.toStdString());
        QFile::remove(Chemin("copie.tw3"));
        Rouvre(lu);
        for (int p : {1, 2, 3, 2, 1}) {
            SCOPED_TRACE(p);
            VaALaPage(p);
            AttendModele();
            if (p != 3) {
                EXPECT_EQ(Resultats().toStdString(), textes[p].toStdString());
            }
        }
        Commande("GrapheConstBtn")->trigger();
        fgrapheParam->findChild<QWidget*>(QStringLiteral("PaintBox"))->repaint();
        if (lu == xml) {
            const QString copie = Chemin("copie.txml");
            EnregistreSous(copie, filtreXml);
            EXPECT_EQ(SansDate(Octets(copie)), SansDate(octetsXml));
        }
        SauveCommeAvantPuisQuitte(octets);
    }
    ModelePagesIndependantes = false;
}

// A model per page chosen before any model is typed: page 1 has none of its own, page 2 is fitted
// with one model and page 3 with two. The document is written the same whichever page is shown,
// its model text and each page's fit intervals included; read back, natively or through the XML
// document, and looked at page by page, it is saved to the same bytes.
TEST_F(ReouvertureProgramme, AModelPerPageIsWrittenTheSameWhicheverPageIsShown)
{
    Ouvre(Series());
    AttendDessin();
    Enfant<QAction>(FgrapheVariab, "ModeleBtn")->trigger();
    Enfant<QAction>(FgrapheVariab, "ModelePagesIndependantesMenu")->trigger();
    ASSERT_TRUE(ModelePagesIndependantes);
    const std::pair<int, const char*> modeles[] = {{2, "y=c*t*t"}, {3, "y=d*t+e\ny=f*t"}};
    std::map<int, QString> textes;
    for (const auto& [p, modele] : modeles) {
        VaALaPage(p);
        TapeModele(QString::fromLatin1(modele));
        Ajuste();
        textes[p] = Resultats();
    }
    ASSERT_TRUE(tabPages[1]->TexteModeleP.isEmpty());
    std::map<int, QByteArray> octets;
    for (int p : {3, 1, 2}) {
        VaALaPage(p);
        AttendDessin();
        const QString fichier = Chemin(QStringLiteral("page%1.tw3").arg(p));
        EnregistreSous(fichier);
        octets[p] = Octets(fichier);
        EXPECT_EQ(Differences(octets[3], octets[p]), "") << p;
    }
    EXPECT_EQ(Sections(octets[3], QStringLiteral("MODELISATION")),
              QStringList{"\u00a31 MODELISATION|y=c*t*t"});
    EXPECT_EQ(Sections(octets[3], QStringLiteral("DEBUT")),
              (QStringList{"&1 DEBUT|0", "&1 DEBUT|0", "&2 DEBUT|0|0"}));
    const QString xml = Chemin("page2.txml");
    EnregistreSous(xml, filtreXml);
    const QByteArray octetsXml = Octets(xml);

    for (const QString& lu : {Chemin("page2.tw3"), xml}) {
        SCOPED_TRACE(lu.toStdString());
        QFile::remove(Chemin("copie.tw3"));
        Redemarre();
        Ouvre(lu);
        AttendDessin();
        for (int p : {2, 3, 1, 3}) {
            SCOPED_TRACE(p);
            VaALaPage(p);
            AttendDessin();
            if (p != 1) {
                AttendModele();
                EXPECT_EQ(Resultats().toStdString(), textes[p].toStdString());
            }
        }
        if (lu == xml) {
            const QString copie = Chemin("copie.txml");
            EnregistreSous(copie, filtreXml);
            EXPECT_EQ(SansDate(Octets(copie)), SansDate(octetsXml));
        }
        SauveCommeAvantPuisQuitte(octets[3]);
    }
    ModelePagesIndependantes = false;
}

// Pages of y = A·exp(−t/τ) with τ = c/b, c = 0.4 kg and b (kg/s) a constant of the page, written
// as the program writes them.
QString Decroissances(const QString& chemin)
{
    RazDocument();
    for (auto [nom, unite, genre] :
         {std::tuple{"t", "s", Variable}, {"y", "V", Variable}, {"b", "kg/s", Constante}}) {
        auto q = std::make_unique<Tgrandeur>();
        q->init(QString::fromLatin1(nom), QString::fromLatin1(unite), QString(), genre);
        AjouteGrandeur(q);
    }
    MajListesGrandeurs();
    for (int p = 1; p <= 4; ++p) {
        EXPECT_TRUE(NouvellePage());
        Tpage& page = *tabPages[p];
        const double b = 0.5 * p;
        page.ValeurConst[IndexNom("b")] = b;
        page.EcritNmes(20);
        for (int i = 0; i < 20; ++i) {
            page.ValeurVar[0][i] = 0.1 * i;
            page.ValeurVar[1][i] = 5 * std::exp(-0.1 * i * b / 0.4) * (1 + (i % 2 == 0 ? 1e-3 : -1e-3));
        }
    }
    EXPECT_TRUE(EcritFichierTw3(chemin));
    RazDocument();
    return chemin;
}

// Each page fits tau (s), and the parameter graph fits tau(b)=c/b: c is a mass, whatever worked
// the units out last (a fit option changed in the graph of the pages, which moves no page
// result), it follows a unit the user gives b, and so it is in the document read back, opened by
// File > Open or by the program started on it; tau keeps its unit in the page results.
TEST_F(ReouvertureProgramme, TheParameterGraphShowsTheUnitsItsModelGivesTheParameters)
{
    Ouvre(Decroissances(Chemin("decroissances.tw3")));
    AttendDessin();
    TapeModele(QStringLiteral("y=A*exp(-t/tau)"));
    Ajuste();
    for (int p : {2, 3, 4, 1}) {
        VaALaPage(p);
        if (!tabPages[p]->ModeleCalcule)
            Ajuste();
        AttendDessin();
    }
    const auto ligne = [](const QString& texte, const QString& motif) {
        EXPECT_TRUE(texte.contains(QRegularExpression(motif, QRegularExpression::MultilineOption)))
            << texte.toStdString();
    };
    // tau in s (or ms), c in kg (or g): never c in g/s or either without its unit.
    const QString seconde = QStringLiteral("^tau=\\([^)]*\\)m?s *$");
    const QString masse = QStringLiteral("^c=\\([^)]*\\)k?g *$");
    ligne(Resultats(), seconde);

    Commande("GrapheConstBtn")->trigger();
    ASSERT_NE(fgrapheParam, nullptr);
    fgrapheParam->AffichePanelModele(true);
    Enfant<QTextEdit>(fgrapheParam, "MemoModele")->setPlainText(QStringLiteral("tau(b)=c/b"));
    auto* ajusteGlb = Enfant<QAbstractButton>(fgrapheParam, "AjusteBtn");
    ajusteGlb->click();
    ASSERT_TRUE(QTest::qWaitFor([] { return fgrapheParam->ModeleCalcule; }, 10000));
    const auto resultatsGlb = [] { return Enfant<QTextEdit>(fgrapheParam, "memoResultat")->toPlainText(); };
    ligne(resultatsGlb(), masse);
    const QString fichier = Chemin("global.tw3");
    EnregistreSous(fichier);

    // The unit prefixes option switched on and off again in the fit options of the graph of the
    // pages: their parameters' units are worked out anew, the page results stand as they were.
    for (bool si : {!uniteSIActive, uniteSIActive}) {
        QuandModal<QDialog>([si](QDialog* dlg) {
            dlg->findChild<QCheckBox*>(QStringLiteral("UniteSICB"))->setChecked(si);
            dlg->findChild<QAbstractButton*>(QStringLiteral("OKBtn"))->click();
        });
        Enfant<QAction>(FgrapheVariab, "OptionsModeleItem")->trigger();
        ASSERT_TRUE(QTest::qWaitFor([] { return FgrapheVariab->etatModele.contient(ModeleDefini); }, 10000));
        QCoreApplication::processEvents();
    }
    ajusteGlb->click();
    ligne(resultatsGlb(), masse);

    // b's unit changed in its properties: c follows at once, its prefix with it (the values fitted
    // are those the pages hold: 0.5 g/s and 0.8 s make 0.4 g).
    cadre->ZoneClient()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(FValeurs->parentWidget()));
    Enfant<QTabWidget>(FValeurs, "Feuillets")->setCurrentWidget(Enfant<QWidget>(FValeurs, "ParamSheet"));
    auto* grille = Enfant<QTableView>(FValeurs, "GridParam");
    int colonne = -1;
    for (int c = 0; c < grille->model()->columnCount(); ++c)
        if (grille->model()->headerData(c, Qt::Horizontal, roleTitre).toString().startsWith(u'b'))
            colonne = c;
    ASSERT_GE(colonne, 0);
    const std::pair<const char*, const char*> unitesB[] = {{"mol/s", "mmol"}, {"g/s", "mg"}};
    for (const auto& [unite, uniteC] : unitesB) {
        SCOPED_TRACE(unite);
        QuandModal<TModifDlg>([unite = unite](TModifDlg* dlg) {
            dlg->findChild<QLineEdit*>(QStringLiteral("UniteEdit"))->setText(QString::fromLatin1(unite));
            dlg->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
        });
        Q_EMIT grille->horizontalHeader()->sectionDoubleClicked(colonne);
        ASSERT_EQ(tabGrandeurs[IndexNom(QStringLiteral("b"))]->nomUnite(), unite);
        ligne(resultatsGlb(), QStringLiteral("^c=\\([^)]*\\)%1 *$").arg(QString::fromLatin1(uniteC)));
    }

    for (bool demarre : {false, true}) {
        SCOPED_TRACE(demarre);
        if (demarre) {
            cadre.reset();
            RazDocument();
            Cree({fichier});
            CableProgramme(*cadre);
            MontreActif();
            ASSERT_TRUE(QTest::qWaitFor([] { return FgrapheVariab != nullptr; }, 10000));
            AttendModele();
        } else {
            Rouvre(fichier);
        }
        ligne(Resultats(), seconde);
        Commande("GrapheConstBtn")->trigger();
        ASSERT_NE(fgrapheParam, nullptr);
        fgrapheParam->findChild<QWidget*>(QStringLiteral("PaintBox"))->repaint();
        QCoreApplication::processEvents();
        ligne(resultatsGlb(), masse);
    }
}

// A fit that stops at its iteration limit: its values and their uncertainties stand, and the
// results say they are not an optimum. Saved as a native or an XML document, read back, the page
// says so again, and the document is saved to the same bytes.
TEST_F(ReouvertureProgramme, AFitStoppedAtItsLimitReadsBackAsShown)
{
    RazDocument();
    for (const char* nom : {"t", "y"}) {
        auto q = std::make_unique<Tgrandeur>();
        q->init(QString::fromLatin1(nom), QString(), QString(), Variable);
        AjouteGrandeur(q);
    }
    MajListesGrandeurs();
    ASSERT_TRUE(NouvellePage());
    tabPages[1]->EcritNmes(10);
    for (int i = 0; i < 10; ++i) {
        tabPages[1]->ValeurVar[0][i] = i + 1;
        tabPages[1]->ValeurVar[1][i] = 0.5 * (i + 1) * (i % 2 == 0 ? 1.02 : 0.98);
    }
    const QString donnees = Chemin("donnees.tw3");
    ASSERT_TRUE(EcritFichierTw3(donnees));
    RazDocument();
    Ouvre(donnees);
    AttendDessin();
    // Between 0 and 1 the model is t·a, but its derivative reads 0.51·t: each step overshoots
    // the minimum and the fit never settles.
    TapeModele(QStringLiteral("y=t*(a-0.49*int(a))"));
    Enfant<QAbstractButton>(FgrapheVariab, "AjusteBtn")->click();
    ASSERT_EQ(utilisateur.textesErreurs(), QStringList{"Modeling stopped after 200 iterations"});
    const Tpage& page = *tabPages[1];
    ASSERT_TRUE(page.ModeleCalcule && !page.ParamAjustes);
    const double u = page.incertParam[1];
    ASSERT_TRUE(std::isfinite(u));
    AttendDessin();
    const QString texte = Resultats();
    ASSERT_TRUE(texte.contains(QStringLiteral("Result of manually adjusting"))) << texte.toStdString();

    const std::pair<const char*, const char*> formats[] = {{"arret.tw3", "Tavinexo (*.tw3)"},
                                                           {"arret.txml", "Tavinexo XML (*.txml)"}};
    for (const auto& [nom, filtre] : formats) {
        SCOPED_TRACE(nom);
        const QString fichier = Chemin(QString::fromLatin1(nom));
        EnregistreSous(fichier, QString::fromLatin1(filtre));
        const QByteArray octets = Octets(fichier);
        Rouvre(fichier);
        EXPECT_EQ(Resultats().toStdString(), texte.toStdString());
        EXPECT_FALSE(tabPages[1]->ParamAjustes);
        EXPECT_NEAR(tabPages[1]->incertParam[1], u, 1e-13 * u);
        const QString copie = Chemin(QStringLiteral("copie-") + QString::fromLatin1(nom));
        EnregistreSous(copie, QString::fromLatin1(filtre));
        EXPECT_EQ(SansDate(Octets(copie)), SansDate(octets));
        EXPECT_FALSE(modifDonnees);
    }
}

// A model of its own on each of three pages, each fitted, the document saved while page 2 is
// shown: the parameters of every page are written with the units their models give them. Read
// back, the pages gone through without waiting for each to be shown, each keeps its own model,
// and the document is saved to the same bytes.
TEST_F(ReouvertureProgramme, AModelPerPageKeepsEachPagesModelAndUnits)
{
    Ouvre(Decroissances(Chemin("decroissances.tw3")));
    AttendDessin();
    TapeModele(QStringLiteral("y=A*exp(-t/tau)"));
    Enfant<QAction>(FgrapheVariab, "ModelePagesIndependantesMenu")->trigger();
    Ajuste();
    const std::pair<int, const char*> modeles[] = {{2, "y=B*t+C"}, {3, "y=D*t*t+E*t+F"}};
    for (const auto& [p, modele] : modeles) {
        VaALaPage(p);
        TapeModele(QString::fromLatin1(modele));
        Ajuste();
    }
    VaALaPage(2);
    const QString fichier = Chemin("pages.tw3");
    EnregistreSous(fichier);
    const QByteArray octets = Octets(fichier);
    EXPECT_EQ(Sections(octets, QStringLiteral("UNITE PARAM")),
              QStringList{QStringLiteral("\u00a37 UNITE PARAM|V|s|V/s|V|V/s\u00b2|V/s|V")});

    const QString xml = Chemin("pages.txml");
    EnregistreSous(xml, filtreXml);

    for (const QString& lu : {fichier, xml}) {
        SCOPED_TRACE(lu.toStdString());
        QFile::remove(Chemin("copie.tw3"));
        Rouvre(lu);
        // Page 4 has no model of its own: nothing is fitted there.
        for (int p : {4, 1, 3}) {
            while (pageCourante != p)
                Commande(pageCourante < p ? "PageSuivItem" : "PagePrecItem")->trigger();
            if (p != 4) {
                ASSERT_TRUE(QTest::qWaitFor(
                    [] { return FgrapheVariab->etatModele.contient(ModeleConstruit); }, 10000));
            }
            AttendDessin();
        }
        const char* const propres[] = {"y=A*exp(-t/tau)", "y=B*t+C", "y=D*t*t+E*t+F"};
        for (int p = 1; p <= 3; ++p)
            EXPECT_EQ(tabPages[p]->TexteModeleP.join(u'|').toStdString(), propres[p - 1]) << p;
        SauveCommeAvantPuisQuitte(octets);
    }
    ModelePagesIndependantes = false;
}

// The parameter graph's settings naming quantities the document does not have, in a document
// without constants or page parameters (nothing to plot: written as read) and in one with a
// single constant (the defaults take the place of the unknown names): once saved, they read back
// and are saved to the same bytes.
TEST_F(ReouvertureProgramme, TheParameterGraphSettingsReadBackAsSaved)
{
    struct Cas {
        const char* nom;
        bool constante;
        bool commeLu;
    };
    const Cas cas[] = {{"no constant", false, true}, {"one constant", true, false}};
    const QByteArray blocLu = "\xa3"
                              "0 GRAPHE CONST\r\n&2 X\r\nm\r\nm\r\n&2 Y\r\n\r\n2\r\n&2 MONDE\r\n1\r\n1\r\n";
    // The parameter graph's block of a document.
    const auto bloc = [](const QByteArray& octets) {
        const auto debut = octets.indexOf("\xa3"
                                          "0 GRAPHE CONST");
        const auto fin = octets.indexOf("\xa3", debut + 1);
        return debut < 0 ? QByteArray() : octets.mid(debut, fin < 0 ? -1 : fin - debut);
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        RazDocument();
        for (auto [nom, genre] : {std::pair{"t", Variable}, {"x", Variable}, {"m", Constante}}) {
            if (genre == Constante && !c.constante)
                continue;
            auto q = std::make_unique<Tgrandeur>();
            q->init(QString::fromLatin1(nom), QString(), QString(), genre);
            AjouteGrandeur(q);
        }
        MajListesGrandeurs();
        for (int p = 1; p <= 3; ++p) {
            ASSERT_TRUE(NouvellePage());
            tabPages[p]->EcritNmes(4);
            for (int i = 0; i < 4; ++i)
                tabPages[p]->ValeurVar[1][i] = p * i;
        }
        const QString lu = Chemin("reglages.tw3");
        ASSERT_TRUE(EcritFichierTw3(lu));
        RazDocument();
        Ecrit(lu, Octets(lu) + blocLu);

        QByteArray ecrits[2];
        QString fichier = lu;
        for (QByteArray& ecrit : ecrits) {
            Redemarre();
            Ouvre(fichier);
            ASSERT_NE(fgrapheParam, nullptr);
            Commande("GrapheConstBtn")->trigger();
            fgrapheParam->findChild<QWidget*>(QStringLiteral("PaintBox"))->repaint();
            fichier = Chemin(QStringLiteral("reglages%1.tw3").arg(&ecrit - ecrits));
            EnregistreSous(fichier);
            ecrit = bloc(Octets(fichier));
        }
        ASSERT_FALSE(ecrits[0].isEmpty());
        EXPECT_EQ(QString::fromLatin1(ecrits[1]).toStdString(), QString::fromLatin1(ecrits[0]).toStdString());
        if (c.commeLu) {
            EXPECT_EQ(QString::fromLatin1(ecrits[0]).toStdString(),
                      QString::fromLatin1(blocLu).toStdString());
        }
    }
}

// A model typed over a page not fitted yet: its parameters show their start values and the
// page's data are drawn as the model's, over all its rows, while the page keeps what it held.
TEST_F(ReouvertureProgramme, AModelShownOverAPageNotFittedLeavesItAsItWas)
{
    Ouvre(Series());
    AttendDessin();
    const auto bornes = [] {
        QList<int> b;
        for (int k = 1; k <= NbreMaxModeles; ++k)
            b << tabPages[1]->Debut[k] << tabPages[1]->Fin[k];
        return b;
    };
    const QList<int> avant = bornes();
    // Not a straight line: the update does not fit it.
    TapeModele(QStringLiteral("y=a*exp(t/b)"));
    AttendDessin();
    ASSERT_FALSE(tabPages[1]->ModeleCalcule);
    EXPECT_FALSE(Enfant<QLineEdit>(FgrapheVariab, "EditValeur1")->text().isEmpty());
    // The page's data, all its rows, are drawn once, as the model's.
    QList<int> donnees;
    for (int i = 0; i < G1().courbes.Count(); ++i) {
        const TCourbe& c = *G1().courbes[i];
        if (c.valY != nullptr && c.valY->data() == tabPages[1]->ValeurVar[1].data())
            donnees << c.IndexModele << c.DebutC << c.finC;
    }
    EXPECT_EQ(donnees, (QList<int>{1, 0, tabPages[1]->nmes() - 1}));
    EXPECT_EQ(bornes(), avant);
    for (int k = 1; k <= 2; ++k)
        EXPECT_TRUE(std::isnan(tabPages[1]->ValeurParam[ParamNormal][k])) << k;
    // The model typed is the document's: a save writes it, so Exit asks before it goes.
    EXPECT_TRUE(modifDonnees);
}

// A document whose expressions make a quantity in the unit of a parameter that is infinite on a
// row (v = y/t at t = 0), with a bare expression, a logical and constants with units among them: a
// model fits it, and fits it the same once the document is saved and opened again.
TEST_F(ReouvertureProgramme, AReopenedDocumentFitsAsTheLinesTypedAnew)
{
    RazDocument();
    for (auto [nom, unite, genre] :
         {std::tuple{"t", "s", Variable}, {"y", "mm", Variable}, {"m", "", Constante}}) {
        auto q = std::make_unique<Tgrandeur>();
        q->init(QString::fromLatin1(nom), QString::fromLatin1(unite), QString(), genre);
        AjouteGrandeur(q);
    }
    MajListesGrandeurs();
    ASSERT_TRUE(NouvellePage());
    Tpage& page = *tabPages[1];
    page.EcritNmes(21);
    for (int i = 0; i < 21; ++i) {
        page.ValeurVar[0][i] = i;
        page.ValeurVar[1][i] = 2 * i + 1 + (i % 3 == 0 ? 0.3 : -0.15);
    }
    page.ValeurConst[IndexNom("m")] = 0.5;
    const QString donnees = Chemin("donnees.tw3");
    ASSERT_TRUE(EcritFichierTw3(donnees));
    RazDocument();

    Ouvre(donnees);
    AttendDessin();
    auto* memo = Enfant<QTextEdit>(FValeurs, "Memo");
    memo->setPlainText(QStringLiteral("z=2*y\n3*4\nw = t AND y\nc0 = 9.81_m/s^2\nr=3*y\nbig=y*t*1000\n"
                                      "small=y*t/1e6\nv=y/t\nP=m*c0"));
    Enfant<QAbstractButton>(FValeurs, "MajBtn")->click();
    ASSERT_TRUE(utilisateur.erreurs.empty()) << utilisateur.textesErreurs().join(u'\n').toStdString();
    const QString fichier = Chemin("memo.tw3");
    EnregistreSous(fichier);
    AttendDessin();
    TapeModele(QStringLiteral("y=a*t+b"));
    Ajuste();
    const double a = tabPages[1]->ValeurParam[ParamNormal][1];
    const double b = tabPages[1]->ValeurParam[ParamNormal][2];
    ASSERT_NEAR(a, 2, 0.05);

    Redemarre();
    Ouvre(fichier);
    AttendDessin();
    TapeModele(QStringLiteral("y=a*t+b"));
    Ajuste();
    EXPECT_TRUE(utilisateur.erreurs.empty()) << utilisateur.textesErreurs().join(u'\n').toStdString();
    EXPECT_EQ(tabPages[1]->ValeurParam[ParamNormal][1], a);
    EXPECT_EQ(tabPages[1]->ValeurParam[ParamNormal][2], b);
}

// A one-page fit whose parameters are saved as page constants: every name of the document stays
// one quantity's, and the document saved and opened again still holds that fit, as it showed it.
TEST_F(ReouvertureProgramme, SavedParametersLeaveTheFitAsItWas)
{
    Ouvre(Series(1));
    AttendDessin();
    TapeModele(QStringLiteral("y=a*t+b"));
    Ajuste();
    const QString resultats = Resultats();
    QuandModal<TSaveParamDlg>([](TSaveParamDlg* d) { d->findChild<QAbstractButton*>("OKBtn")->click(); });
    Enfant<QAction>(FgrapheVariab, "SaveParamItem")->trigger();
    QStringList noms;
    for (int g = 0; g < NbreGrandeurs; ++g)
        noms << tabGrandeurs[g]->nom;
    for (int k = 1; k <= NbreParametres[ParamNormal]; ++k)
        noms << tabParametres[ParamNormal][k]->nom;
    EXPECT_EQ(noms.size(), QSet<QString>(noms.begin(), noms.end()).size()) << noms.join(u' ').toStdString();
    ASSERT_EQ(NbreConst, 4);
    const TcodeGrandeur a = indexConst[2];
    EXPECT_EQ(tabPages[1]->ValeurConst[a], tabPages[1]->ValeurParam[ParamNormal][1]);

    const QString fichier = Chemin("parametres.tw3");
    EnregistreSous(fichier);
    const QByteArray octets = Octets(fichier);
    Rouvre(fichier);
    EXPECT_EQ(Resultats().toStdString(), resultats.toStdString());
    EXPECT_TRUE(tabPages[1]->ParamAjustes);
    EXPECT_EQ(NbreParametres[ParamNormal], 2);
    SauveCommeAvantPuisQuitte(octets);
}

// Two pages of t, d and v, the graph showing d and v against t, v = a·t + b fitted on page 2
// alone, the question whether to show the model's quantities answered No: reopened, or given
// back after a refused File > Open, the document asks nothing and keeps its bytes.
TEST_F(ReouvertureProgramme, AFitOverAQuantityNotFirstOnTheGraphAsksNothingOnReopening)
{
    RazDocument();
    for (const char* nom : {"t", "d", "v"}) {
        auto q = std::make_unique<Tgrandeur>();
        q->init(QString::fromLatin1(nom), QString(), QString(), Variable);
        AjouteGrandeur(q);
    }
    MajListesGrandeurs();
    for (int p = 1; p <= 2; ++p) {
        ASSERT_TRUE(NouvellePage());
        Tpage& page = *tabPages[p];
        page.EcritNmes(10);
        for (int i = 0; i < 10; ++i) {
            page.ValeurVar[0][i] = 0.1 * i;
            page.ValeurVar[1][i] = p * 0.5 * (0.1 * i) * (0.1 * i);
            page.ValeurVar[2][i] = p * 0.1 * i + (i % 2 == 0 ? 0.01 : -0.01);
        }
    }
    const QString mesures = Chemin("mesures.tw3");
    ASSERT_TRUE(EcritFichierTw3(mesures));
    RazDocument();
    Ouvre(mesures);
    AttendDessin();
    ASSERT_EQ(G1().coordonnee[1].nomY, QStringLiteral("d"));
    VaALaPage(2);
    TapeModele(QStringLiteral("v=a*t+b"));
    Ajuste();
    AttendDessin();
    const QString fichier = Chemin("ajuste.tw3");
    EnregistreSous(fichier);
    const QByteArray octets = Octets(fichier);
    ASSERT_EQ(Sections(octets, QStringLiteral("MODELECALC")), QStringList{"&2 MODELECALC|0|1"});
    utilisateur.questions.clear();

    Rouvre(fichier);
    QCoreApplication::sendPostedEvents();
    VaALaPage(1);
    VaALaPage(2);
    EXPECT_EQ(G1().coordonnee[1].nomY, QStringLiteral("d"));
    for (const auto& q : utilisateur.questions)
        ADD_FAILURE() << q.texte.toStdString();
    utilisateur.questions.clear();

    const QString refuse = Chemin("photo.png");
    Ecrit(refuse, QByteArray("\x89PNG\r\n\x1a\nrien", 12));
    Ouvre(refuse);
    ASSERT_EQ(NomFichierData, fichier);
    QCoreApplication::sendPostedEvents();
    AttendDessin();
    for (const auto& q : utilisateur.questions)
        ADD_FAILURE() << q.texte.toStdString();
    utilisateur.erreurs.clear();
    SauveCommeAvantPuisQuitte(octets);
}

// A page fitted or set by hand, the modelling panel left open or closed for the animation of the
// constants: saved natively and as XML, each reopened by the program started anew shows the
// animation as saved and saves the same bytes.
TEST_F(ReouvertureProgramme, AnAnimationOfConstantsAndHandSetValuesReadBackAsSaved)
{
    const struct {
        const char* modele;
        bool parMain; // a typed by hand, else fitted
        int page;     // the page fitted or set
        bool anime;   // the panel closed and the constants animated
    } cas[] = {
        {"y=a*t+b", false, 1, true},
        {"y=a*exp(t/b)", true, 1, true},
        {"y=a*exp(t/b)", true, 2, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.modele) + (c.parMain ? " by hand" : " fitted") + " on page " +
                     std::to_string(c.page) + (c.anime ? " animated" : ""));
        Redemarre();
        Ouvre(Series());
        AttendDessin();
        VaALaPage(c.page);
        TapeModele(QString::fromLatin1(c.modele));
        if (c.parMain) {
            // Not a straight line: the update does not fit it.
            ASSERT_FALSE(tabPages[c.page]->ModeleCalcule);
            auto* a = Enfant<QLineEdit>(FgrapheVariab, "EditValeur1");
            a->setFocus();
            a->selectAll();
            QTest::keyClicks(a, QStringLiteral("1.5"));
            QTest::keyClick(a, Qt::Key_Return);
            ASSERT_TRUE(QTest::qWaitFor([&c] { return tabPages[c.page]->ModeleCalcule; }, 10000));
            ASSERT_FALSE(tabPages[c.page]->ParamAjustes);
        } else {
            Ajuste();
        }
        AttendDessin();
        VaALaPage(1);
        if (c.anime) {
            Enfant<QAction>(FgrapheVariab, "ModeleBtn")->trigger();
            ASSERT_FALSE(FgrapheVariab->PanelModeleOuvert());
            // The constants' ranges, taken from the pages, are shown to be confirmed.
            QuandModal<TAnimParamDlg>([](TAnimParamDlg* d) { d->accept(); });
            Enfant<QAction>(FgrapheVariab, "AnimationParam")->trigger();
            ASSERT_TRUE(Enfant<QAction>(FgrapheVariab, "AnimationParam")->isChecked());
        }
        AttendDessin();
        const QString natif = Chemin("enregistre.tw3");
        const QString xml = Chemin("enregistre.txml");
        for (const QString& nom : {natif, xml, Chemin("copie.tw3"), Chemin("copie.txml")})
            QFile::remove(nom);
        EnregistreSous(natif);
        EnregistreSous(xml, filtreXml);
        const QByteArray octets = Octets(natif);
        const QByteArray octetsXml = Octets(xml);
        ASSERT_EQ(octets.contains("ANIMATION manuelle"), c.anime);
        ASSERT_EQ(octetsXml.contains("<AnimationManuelle>1</AnimationManuelle>"), c.anime);
        ASSERT_TRUE(octetsXml.contains(
            QStringLiteral("<MODELECALC Page=\"%1\">1</MODELECALC>").arg(c.page).toUtf8()));
        for (const QString& lu : {natif, xml}) {
            SCOPED_TRACE(lu.toStdString());
            QFile::remove(Chemin("copie.tw3"));
            QFile::remove(Chemin("copie.txml"));
            Redemarre();
            Ouvre(lu);
            AttendDessin();
            QCoreApplication::sendPostedEvents();
            AttendDessin();
            EXPECT_EQ(Enfant<QAction>(FgrapheVariab, "AnimationParam")->isChecked(), c.anime);
            if (lu == xml) {
                EnregistreSous(Chemin("copie.txml"), filtreXml);
                EXPECT_EQ(SansDate(Octets(Chemin("copie.txml"))), SansDate(octetsXml));
            }
            SauveCommeAvantPuisQuitte(octets);
        }
    }
}

// Another document opened in the same run: the residuals of the fit of the one it replaces go with
// it, so that no graph of the new one draws them and a long recording's two residual columns are
// not kept.
TEST_F(ReouvertureProgramme, TheResidualsOfTheDocumentReplacedGoWithIt)
{
    Ouvre(Series());
    AttendDessin();
    TapeModele(QStringLiteral("y=a*t+b"));
    Ajuste();
    ASSERT_TRUE(tabModeles[1]->ResiduStat->StatOK);
    ASSERT_EQ(tabModeles[1]->ResiduStat->Nbre(), 10);

    Ouvre(Series(2));
    AttendDessin();
    for (TtabModeles* table : {&tabModeles, &tabModelesDefinis, &tabModelesGlb, &tabModelesGlbDefinis})
        for (int k = 1; k <= NbreMaxModeles; ++k) {
            const TcalculStatistiqueResidu& stat = *(*table)[k]->ResiduStat;
            EXPECT_FALSE(stat.StatOK) << k;
            EXPECT_EQ(stat.Nbre(), 0) << k;
        }
}

// The document saves the scale a zoom gives graph 1: zooming out, and going back to the automatic
// scale from a saved zoom, are changes Exit asks about; the automatic scale asked for again is not.
TEST_F(ReouvertureProgramme, AZoomTheDocumentSavesMakesItOneToSave)
{
    Ouvre(Series(1));
    AttendDessin();
    ASSERT_FALSE(modifDonnees);
    Enfant<QAction>(FgrapheVariab, "ZoomArBtn")->trigger();
    AttendDessin();
    EXPECT_TRUE(modifDonnees);
    const QString fichier = Chemin("zoom.tw3");
    EnregistreSous(fichier);
    Redemarre();
    Ouvre(fichier);
    AttendDessin();
    ASSERT_FALSE(modifDonnees);
    ASSERT_TRUE(G1().useDefaut);
    Enfant<QAction>(FgrapheVariab, "ZoomAutoBtn")->trigger();
    AttendDessin();
    EXPECT_TRUE(modifDonnees);
    Commande("FileSaveItem")->trigger();
    ASSERT_FALSE(modifDonnees);
    Enfant<QAction>(FgrapheVariab, "ZoomAutoBtn")->trigger();
    AttendDessin();
    EXPECT_FALSE(modifDonnees);
}

// A default colour given to the curves from the axes dialog stays when that dialog ends with OK:
// it does not write back the colours it was opened with.
TEST_F(ReouvertureProgramme, ADefaultColourGivenFromTheAxesDialogOutlivesItsOK)
{
    constexpr TColor nouvelle = 0x123456;
    Ouvre(Series(1));
    AttendDessin();
    ASSERT_NE(G1().coordonnee[1].couleur, nouvelle);
    QuandModal<TFcoordonneesPhys>([](TFcoordonneesPhys* axes) {
        QuandModal<TOptionCouleurDlg>([axes](TOptionCouleurDlg* d) {
            auto* boite = d->findChild<BoiteCouleur*>("CouleurComboCourbe");
            boite->setCouleur(nouvelle);
            Q_EMIT boite->couleurChoisie(nouvelle);
            d->findChild<QAbstractButton*>("OKBtn")->click();
            QTimer::singleShot(0, axes, [axes] { axes->findChild<QAbstractButton*>("OKBtn")->click(); });
        });
        axes->findChild<QAbstractButton*>("OptionsBtn")->click();
    });
    Enfant<QAction>(FgrapheVariab, "CoordonneesBtn")->trigger();
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    EXPECT_EQ(G1().coordonnee[1].couleur, nouvelle);
    EXPECT_TRUE(modifDonnees);
}

// The pages chosen from the axes dialog are the document's active pages, which a save keeps: the
// choice is a change Exit asks about, whether the axes dialog then ends with OK or Cancel.
TEST_F(ReouvertureProgramme, PagesChosenFromTheAxesDialogAreAChangeWhateverItsEnd)
{
    const QString lu = Series(3);
    for (const char* fin : {"OKBtn", "CancelBtn"}) {
        SCOPED_TRACE(fin);
        Redemarre();
        Ouvre(lu);
        AttendDessin();
        ASSERT_FALSE(cadre->ChangementsNonSauves());
        QuandModal<TFcoordonneesPhys>([fin](TFcoordonneesPhys* axes) {
            QuandModal<TSelectPageDlg>([axes, fin](TSelectPageDlg* d) {
                d->findChild<QListWidget*>("PageListBox")->item(1)->setCheckState(Qt::Unchecked);
                d->findChild<QAbstractButton*>("OKBtn")->click();
                QTimer::singleShot(0, axes, [axes, fin] { axes->findChild<QAbstractButton*>(fin)->click(); });
            });
            axes->findChild<QAbstractButton*>("PagesBtn")->click();
        });
        Enfant<QAction>(FgrapheVariab, "CoordonneesBtn")->trigger();
        QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
        ASSERT_FALSE(tabPages[2]->Active);
        EXPECT_TRUE(cadre->ChangementsNonSauves());
        const QString fichier = Chemin(QStringLiteral("pages-%1.tw3").arg(QString::fromLatin1(fin)));
        EnregistreSous(fichier);
        Redemarre();
        Ouvre(fichier);
        AttendDessin();
        ASSERT_EQ(NbrePages, 3);
        EXPECT_TRUE(tabPages[1]->Active);
        EXPECT_FALSE(tabPages[2]->Active);
        EXPECT_TRUE(tabPages[3]->Active);
    }
}

// Text selected in the model text (to copy it) is a look: the fits stay, and Save writes the
// document as it was read. An edit of the text drops the fits Save would write: Exit asks.
TEST_F(ReouvertureProgramme, SelectingTheModelTextKeepsTheFitsAndAnEditOfItIsAChange)
{
    AjustePremierePage(QStringLiteral("y=a*t+b"));
    const QString lu = Chemin(QStringLiteral("ajuste.tw3"));
    EnregistreSous(lu);
    const auto selectionne = [this, &lu] {
        Redemarre();
        Ouvre(lu);
        AttendModele();
        ASSERT_TRUE(tabPages[1]->ModeleCalcule);
        ASSERT_FALSE(cadre->ChangementsNonSauves());
        auto* memo = Enfant<QTextEdit>(FgrapheVariab, "memoModele");
        memo->setFocus();
        QTextCursor selection(memo->document());
        selection.setPosition(2, QTextCursor::KeepAnchor);
        memo->setTextCursor(selection);
        ASSERT_EQ(memo->textCursor().selectedText(), "y=");
    };

    selectionne();
    EXPECT_TRUE(tabPages[1]->ModeleCalcule);
    // The results of the least-squares line of page 1: a = 0.99394 ± 0.0121, b = 1.0273 ± 0.0647.
    EXPECT_TRUE(Resultats().contains(QStringLiteral("a=(0.994 \u00B10.012)"))) << Resultats().toStdString();
    EXPECT_FALSE(cadre->ChangementsNonSauves());
    auto* memo = Enfant<QTextEdit>(FgrapheVariab, "memoModele");
    QTextCursor fin(memo->document());
    fin.movePosition(QTextCursor::End);
    memo->setTextCursor(fin);
    QTest::keyClicks(memo, "+c*t^2");
    EXPECT_FALSE(tabPages[1]->ModeleCalcule);
    EXPECT_TRUE(cadre->ChangementsNonSauves());

    selectionne();
    const QString copie = Chemin(QStringLiteral("copie.tw3"));
    EnregistreSous(copie);
    EXPECT_EQ(Differences(Octets(lu), Octets(copie)), "");
}

} // namespace

// A model per page, page 2's far from its data, the document saved. Reopened, the pages visited
// show their stored fits and warn of nothing: the warning belongs to a fit the user asks for.
TEST_F(ReouvertureProgramme, APageVisitedIsOnlyLookedAt)
{
    AjustePremierePage(QStringLiteral("y=a*t+b"), true);
    VaALaPage(2);
    TapeModele(QStringLiteral("y=q*cos(t)"));
    Ajuste();
    ASSERT_FALSE(utilisateur.erreurs.empty()) << "the fit asked for warns";
    const QString fichier = Chemin("loin.tw3");
    EnregistreSous(fichier);

    Rouvre(fichier);
    utilisateur.erreurs.clear();
    for (int p : {2, 1, 2}) {
        VaALaPage(p);
        AttendModele();
        EXPECT_TRUE(tabPages[p]->ModeleCalcule) << p;
    }
    EXPECT_TRUE(utilisateur.erreurs.empty()) << utilisateur.textesErreurs().join(u'\n').toStdString();
    EXPECT_FALSE(modifDonnees);

    ModelePagesIndependantes = false;
}

// Page 1 fitted with t as the model's y, then a row typed after the last with its y only: the
// row lacks the model's y, which a compile of the model leaves out of the interval's ends, so
// the interval stays where it ended, as it is when the model is compiled after the row came
// (on reopening). Saved, reopened and saved again, the interval and the bytes are those saved.
TEST_F(ReouvertureProgramme, ARowTypedWithoutTheModelsYAfterAFitGoesRoundAsSaved)
{
    AjustePremierePage(QStringLiteral("t=a*y+b"));
    ASSERT_EQ(tabPages[1]->Fin[1], 9);
    Commande("GrandeursBtn")->trigger();
    ASSERT_NE(FValeurs, nullptr);
    Enfant<QTabWidget>(FValeurs, "Feuillets")->setCurrentWidget(Enfant<QWidget>(FValeurs, "VariabSheet"));
    auto* grille = Enfant<QTableView>(FValeurs, "gridVariab");
    ASSERT_TRUE(TapeCellule(grille, 10, 1, [](QWidget* e) { QTest::keyClicks(e, QStringLiteral("10")); }));
    ASSERT_EQ(tabPages[1]->nmes(), 11);
    EXPECT_EQ(tabPages[1]->Debut[1], 0);
    EXPECT_EQ(tabPages[1]->Fin[1], 9);
    const QString fichier = Chemin("ligne.tw3");
    EnregistreSous(fichier);
    const QByteArray octets = Octets(fichier);
    Redemarre();
    Ouvre(fichier);
    AttendDessin();
    EXPECT_EQ(tabPages[1]->Debut[1], 0);
    EXPECT_EQ(tabPages[1]->Fin[1], 9);
    SauveCommeAvantPuisQuitte(octets);
}

// The fit options a document keeps (the model's scale and extrapolation of the graph, the weighting
// by the uncertainties, the confidence band): OK with one of them changed makes the document one to
// save, and the save writes the change; OK with nothing changed leaves it as it was read.
TEST_F(ReouvertureProgramme, AFitOptionTheDocumentKeepsChangedMakesItOneToSave)
{
    Ouvre(Series(1));
    AttendDessin();
    const QString lu = Chemin("lu.tw3");
    EnregistreSous(lu);
    const QByteArray octets = Octets(lu);
    const auto options = [](const char* boite) {
        QuandModal<TOptionModeleDlg>([boite](TOptionModeleDlg* d) {
            if (boite != nullptr) {
                auto* b = d->findChild<QCheckBox*>(QString::fromLatin1(boite));
                b->setChecked(!b->isChecked());
            }
            d->findChild<QAbstractButton*>("OKBtn")->click();
        });
        Enfant<QAction>(FgrapheVariab, "OptionsModeleItem")->trigger();
    };
    for (const char* boite : {"ExtrapoleModeleCB", "EchelleModeleCB", "Chi2CB", "BandeConfianceCB"}) {
        SCOPED_TRACE(boite);
        Redemarre();
        Ouvre(lu);
        AttendDessin();
        options(nullptr);
        EXPECT_FALSE(modifDonnees) << "nothing changed";
        options(boite);
        EXPECT_TRUE(modifDonnees);
        const QString change = Chemin(QStringLiteral("%1.tw3").arg(QString::fromLatin1(boite)));
        EnregistreSous(change);
        EXPECT_NE(Differences(octets, Octets(change)), "");
        ReglagesEssai();
    }
}

// New default colours or line width confirmed from the axes dialog, which is then cancelled: the
// graph takes them, so the document is one to save, and reopened it shows them.
TEST_F(ReouvertureProgramme, DefaultColoursGivenToTheCurvesMakeTheDocumentOneToSave)
{
    constexpr TColor nouvelle = 0x123456;
    const std::pair<const char*, std::function<void(TOptionCouleurDlg*)>> changements[] = {
        {"colour of curve 1",
         [](TOptionCouleurDlg* d) {
             auto* boite = d->findChild<BoiteCouleur*>("CouleurComboCourbe");
             boite->setCouleur(nouvelle);
             Q_EMIT boite->couleurChoisie(nouvelle);
         }},
        {"line width", [](TOptionCouleurDlg* d) { d->findChild<QSpinBox*>("WidthEcranSE")->setValue(3); }}};
    const QString lu = Series(1);
    for (const auto& cas : changements) {
        // Named copies: a lambda below takes the change, which a structured binding cannot give.
        const char* const nom = cas.first;
        const std::function<void(TOptionCouleurDlg*)> change = cas.second;
        SCOPED_TRACE(nom);
        Redemarre();
        Ouvre(lu);
        AttendDessin();
        ASSERT_NE(G1().coordonnee[1].couleur, nouvelle);
        ASSERT_NE(penWidthEcran, 3);
        QuandModal<TFcoordonneesPhys>([change](TFcoordonneesPhys* axes) {
            QuandModal<TOptionCouleurDlg>([axes, change](TOptionCouleurDlg* d) {
                change(d);
                d->findChild<QAbstractButton*>("OKBtn")->click();
                QTimer::singleShot(0, axes, [axes] { axes->findChild<QAbstractButton*>("CancelBtn")->click(); });
            });
            axes->findChild<QAbstractButton*>("OptionsBtn")->click();
        });
        Enfant<QAction>(FgrapheVariab, "CoordonneesBtn")->trigger();
        QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
        EXPECT_TRUE(modifDonnees);
        const TColor couleur = G1().coordonnee[1].couleur;
        const int largeur = penWidthEcran;
        const QString fichier = Chemin(QStringLiteral("%1.tw3").arg(QString::fromLatin1(nom)));
        EnregistreSous(fichier);
        ReglagesEssai();
        Redemarre();
        Ouvre(fichier);
        AttendDessin();
        EXPECT_EQ(G1().coordonnee[1].couleur, couleur);
        EXPECT_EQ(penWidthEcran, largeur);
        EXPECT_TRUE(couleur == nouvelle || largeur == 3);
        ReglagesEssai();
    }
}

// A page with settings of its own keeps every curve it draws: a constant against t first, then y,
// both come back on that page when the document is opened again.
TEST_F(ReouvertureProgramme, APageWithItsOwnSettingsKeepsEachOfItsCurves)
{
    Ouvre(Series(2));
    AttendDessin();
    QuandModal<TFcoordonneesPhys>([](TFcoordonneesPhys* axes) {
        auto* ordonnee = axes->findChild<QComboBox*>("ListeY");
        const int k = ordonnee->findText(prefixeCte + QStringLiteral("k"));
        ASSERT_GE(k, 0);
        ordonnee->setCurrentIndex(k);
        Q_EMIT ordonnee->activated(k);
        axes->findChild<QAbstractButton*>("AddBtn")->click();
        axes->findChild<QCheckBox*>("ConfigPageCB")->setChecked(true);
        axes->findChild<QAbstractButton*>("OKBtn")->click();
    });
    Enfant<QAction>(FgrapheVariab, "CoordonneesBtn")->trigger();
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    AttendDessin();
    ASSERT_TRUE(FgrapheVariab->configParPage);
    // A change Save keeps: Exit asks before it goes.
    EXPECT_TRUE(modifDonnees);
    const auto courbes = [] {
        QStringList noms;
        for (int i = 1; i <= G1().NbreOrdonnee; ++i)
            noms << G1().coordonnee[i].nomY + QStringLiteral("(") + G1().coordonnee[i].nomX + QStringLiteral(")");
        return noms;
    };
    // Page 2 takes the settings shown and keeps them as its own.
    VaALaPage(2);
    ASSERT_EQ(courbes(), QStringList({"k(t)", "y(t)"}));
    const QString fichier = Chemin("deux courbes.tw3");
    EnregistreSous(fichier);
    Redemarre();
    Ouvre(fichier);
    AttendDessin();
    VaALaPage(2);
    EXPECT_EQ(courbes(), QStringList({"k(t)", "y(t)"}));
}

// The pen style chosen for a curve in the coordinates dialog is kept by the document, in both of
// its forms and in the settings of a page of its own; an OK that changes nothing leaves the
// document as it was.
TEST_F(ReouvertureProgramme, ThePenStyleOfACurveReadsBackAsSaved)
{
    const QString lu = Series(2);
    const struct {
        const char* quoi;
        QString filtre;
        bool parPage;
    } cas[] = {
        {"text", QStringLiteral("Tavinexo (*.tw3)"), false},
        {"XML", filtreXml, false},
        {"text, page 2 with its own settings", QStringLiteral("Tavinexo (*.tw3)"), true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        Redemarre();
        Ouvre(lu);
        AttendDessin();
        ASSERT_EQ(G1().coordonnee[1].styleT, psSolid);
        const auto axes = [](std::function<void(TFcoordonneesPhys*)> change) {
            QuandModal<TFcoordonneesPhys>([change](TFcoordonneesPhys* dialogue) {
                change(dialogue);
                dialogue->findChild<QAbstractButton*>("OKBtn")->click();
            });
            Enfant<QAction>(FgrapheVariab, "CoordonneesBtn")->trigger();
            QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
        };
        axes([](TFcoordonneesPhys*) {});
        EXPECT_FALSE(modifDonnees);
        axes([parPage = c.parPage](TFcoordonneesPhys* dialogue) {
            dialogue->findChild<QAbstractButton*>("DetailBtn")->setChecked(true);
            auto* style = dialogue->findChild<QComboBox*>("LigneCombo");
            style->setCurrentIndex(psDot);
            Q_EMIT style->activated(psDot);
            dialogue->findChild<QCheckBox*>("ConfigPageCB")->setChecked(parPage);
        });
        AttendDessin();
        ASSERT_EQ(G1().coordonnee[1].styleT, psDot);
        ASSERT_EQ(FgrapheVariab->configParPage, c.parPage);
        EXPECT_TRUE(modifDonnees);
        const int page = c.parPage ? 2 : 1;
        VaALaPage(page);
        const QString fichier =
            Chemin(QString::fromLatin1(c.quoi) + (c.filtre == filtreXml ? QStringLiteral(".txml") : QStringLiteral(".tw3")));
        EnregistreSous(fichier, c.filtre);
        Redemarre();
        Ouvre(fichier);
        AttendDessin();
        VaALaPage(page);
        EXPECT_EQ(G1().coordonnee[1].styleT, psDot);
    }
}

// The document saved in both forms, its XML form opened by the program started anew and saved in
// the native form again: it gives the native document's bytes, whatever the graph window keeps
// beside its curves. The settings the program starts with are given back before the XML form is
// read, so that only what the document holds can bring them back.
TEST_F(ReouvertureProgramme, TheXmlFormKeepsWhatTheNativeFormKeeps)
{
    const QString lu = Series(2);
    const struct {
        const char* quoi;
        // A line the native form holds for the case; none for settings a section shares.
        const char* section;
        std::function<void()> change;
    } cas[] = {
        {"a page with settings of its own", "DEBUT PAGE2",
         [] {
             QuandModal<TFcoordonneesPhys>([](TFcoordonneesPhys* axes) {
                 auto* ordonnee = axes->findChild<QComboBox*>("ListeY");
                 const int k = ordonnee->findText(prefixeCte + QStringLiteral("k"));
                 ASSERT_GE(k, 0);
                 ordonnee->setCurrentIndex(k);
                 Q_EMIT ordonnee->activated(k);
                 axes->findChild<QAbstractButton*>("AddBtn")->click();
                 axes->findChild<QAbstractButton*>("DetailBtn")->setChecked(true);
                 auto* style = axes->findChild<QComboBox*>("LigneCombo");
                 style->setCurrentIndex(psDash);
                 Q_EMIT style->activated(psDash);
                 axes->findChild<QCheckBox*>("ConfigPageCB")->setChecked(true);
                 axes->findChild<QAbstractButton*>("OKBtn")->click();
             });
             Enfant<QAction>(FgrapheVariab, "CoordonneesBtn")->trigger();
             QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
             ASSERT_TRUE(FgrapheVariab->configParPage);
         }},
        {"the data crosshairs", "CURSEUR",
         [] {
             for (int k : {4, 5}) {
                 TcurseurOsc& c = G1().CurseurOsc[k];
                 c.grandeur = tabGrandeurs[IndexNom("y")];
                 c.monde = mondeY;
                 c.courbe = 1;
                 c.ic = k;
                 c.x = k;
                 c.y = 1.5 * k + 0.25;
             }
             FgrapheVariab->AffecteCurseur(curReticuleData);
         }},
        {"the options of the graph block", "",
         [] {
             traceDefaut = 2;
             dimPointBase = 7;
             echelleVecteur = 0.15;
             gammaGris = 2;
             penWidthEcran = 3;
             avecOrigineEquaDiff = true;
             vecteurPointSelectionne = true;
             avecBandeConfiance = true;
             avecBandePrediction = true;
             G1().PasPoint = 4;
             G1().zeroPolaire = 0.5;
             Enfant<QAction>(FgrapheVariab, "IdentAction")->setChecked(true);
         }},
        {"a second graph", "LIGNEBis",
         [] {
             Enfant<QAction>(FgrapheVariab, "DeuxGraphesVert")->trigger();
             TgrapheTav& G2 = *FgrapheVariab->Graphes[2];
             G2.NbreOrdonnee = 1;
             G2.coordonnee[1].nomX = QStringLiteral("t");
             G2.coordonnee[1].nomY = QStringLiteral("k");
             G2.coordonnee[1].Motif = mCarre;
             // Only a linear scale keeps zero in its range.
             G2.monde[mondeY].Graduation = gLog;
             G2.monde[mondeY].zeroInclus = false;
             G2.monde[mondeX].axeInverse = true;
             G2.PasPoint = 2;
         }},
        {"points coloured by an expression", "PointCl",
         [] {
             G1().coordonnee[1].couleurPoint = QStringLiteral("t>4");
             G1().coordonnee[1].codeCouleur = tHue;
         }},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        Redemarre();
        Ouvre(lu);
        AttendDessin();
        c.change();
        AttendDessin();
        VaALaPage(2);
        const QString natif = Chemin(QStringLiteral("natif.tw3"));
        const QString xml = Chemin(QStringLiteral("forme.txml"));
        const QString copie = Chemin(QStringLiteral("copie.tw3"));
        for (const QString& nom : {natif, xml, copie})
            QFile::remove(nom);
        EnregistreSous(natif);
        EnregistreSous(xml, filtreXml);
        ASSERT_TRUE(Octets(natif).contains(c.section));
        Redemarre();
        ReglagesEssai();
        ReglagesGrapheParDefaut();
        Ouvre(xml);
        AttendDessin();
        VaALaPage(2);
        EnregistreSous(copie);
        EXPECT_EQ(Differences(Octets(natif), Octets(copie)), "");
    }
    ReglagesGrapheParDefaut();
}

// An XML document leaves out the graph options at their start value: opened after a document
// that held other values, it shows the start values, as the program just started shows it.
TEST_F(ReouvertureProgramme, AnXmlDocumentOpenedAfterAnotherTakesBackTheOptionsItLeftOut)
{
    Ouvre(Series());
    AttendDessin();
    ReglagesGrapheParDefaut();
    echelleVecteur = 0.06;
    gammaGris = 1;
    avecOrigineEquaDiff = false;
    vecteurPointSelectionne = false;
    const QString xml = Chemin("depart.txml");
    EnregistreSous(xml, filtreXml);
    ASSERT_FALSE(Octets(xml).contains("EchelleVecteur"));

    echelleVecteur = 0.29;
    gammaGris = 2;
    avecOrigineEquaDiff = true;
    vecteurPointSelectionne = true;
    const QString autre = Chemin("autre.tw3");
    EnregistreSous(autre);
    Redemarre();
    Ouvre(autre);
    ASSERT_DOUBLE_EQ(echelleVecteur, 0.29);
    Ouvre(xml);
    ASSERT_NE(FgrapheVariab, nullptr);
    EXPECT_DOUBLE_EQ(echelleVecteur, 0.06);
    EXPECT_DOUBLE_EQ(gammaGris, 1.0);
    EXPECT_FALSE(avecOrigineEquaDiff);
    EXPECT_FALSE(vecteurPointSelectionne);
    EXPECT_FALSE(modifDonnees);
    ReglagesGrapheParDefaut();
}
