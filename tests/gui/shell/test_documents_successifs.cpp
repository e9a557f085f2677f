// One document after another in the same program: what a window, a dialog or the frame set for
// the document before must not outlive it. A document opened after any history is the one a
// freshly started program opens: what Save would write, the commands the user may choose, the
// axes and their automatic flags, the animation and its panel, the value banner, the pages drawn
// together.
#include "../graphwin/programme_modele_essai.h"

#include "graph/dessin.h"
#include "graph/graphetav.h"
#include "graphwin/animparamdlg.h"
#include "graphwin/graphvar.h"
#include "graphwin/gripsplitter.h"
#include "io/tw3_ecriture.h"
#include "io/tw3_empreinte.h"
#include "fit/optionmodele.h"
#include "graphwin/origine.h"
#include "shell/optionsdlg.h"
#include "shell/selpage.h"
#include "shell/varkeyb.h"
#include "shell/valeurs.h"
#include "grille_test.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QTableView>
#include <QFileDialog>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QSplitter>
#include <QTableWidget>

namespace {

const QString filtrePasco = QStringLiteral("Pasco Capstone (*.csv *.txt)");
const QString filtreTableau = QStringLiteral("Text or CSV table (*.txt *.csv)");

// What the user meets of a document once it is open.
struct TvueOuverte {
    QByteArray sauve; // what Save would write, the layout of the windows aside
    QStringList largeurs; // the widths of the table's columns Save would write
    QStringList commandes;
    QStringList axes;
    QString animation;
    bool banniere = false;
    bool superpose = false;
    QStringList grandeurs;

    QString Texte() const
    {
        return QStringLiteral("commands: %1\naxes: %2\nanimation: %3, banner %4, pages together %5\n"
                              "quantities: %6")
            .arg(commandes.join(u' '), axes.join(QStringLiteral("; ")), animation)
            .arg(banniere)
            .arg(superpose)
            .arg(grandeurs.join(u' '));
    }
};

class DocumentsSuccessifs : public ProgrammeModele {
protected:
    void TearDown() override
    {
        ModelePagesIndependantes = false;
        ProgrammeModele::TearDown();
    }

    static QAction* Action(const char* nom) { return Enfant<QAction>(FgrapheVariab, nom); }
    static QWidget* Widget(const char* nom) { return Enfant<QWidget>(FgrapheVariab, nom); }
    static QCheckBox* Banniere() { return Enfant<QCheckBox>(FgrapheVariab, "TitreAnimCB"); }
    static bool PanneauAnimation() { return Widget("PanelAnimation")->isVisibleTo(FgrapheVariab); }

    static TvueOuverte Vue()
    {
        TvueOuverte v;
        if (const auto instantane = InstantaneTw3(QStringLiteral("vue.tw3"))) {
            v.sauve = SansDisposition(instantane->octets);
            v.largeurs = Sections(instantane->octets, QStringLiteral("LARGEUR VAR"));
        }
        for (QAction* commande : {Action("ModeleBtn"), Action("AnimBtn")})
            v.commandes << QStringLiteral("%1=%2").arg(commande->objectName()).arg(commande->isEnabled());
        v.commandes << QStringLiteral("splitter=%1").arg(FgrapheVariab->SplitterModele()->isEnabled());
        const TgrapheTav& G = G1();
        for (std::size_t m = 0; m <= 3; ++m) {
            const Tmonde& monde = G.monde[m];
            if (!monde.defini)
                continue;
            v.axes << QStringLiteral("%1: %2..%3").arg(m).arg(monde.mini).arg(monde.maxi);
        }
        v.axes << QStringLiteral("manual %1 %2 zoom %3").arg(G.useDefaut).arg(G.useDefautX).arg(G.useZoom);
        v.animation = QStringLiteral("none %1 time %2 param %3 panel %4")
                          .arg(Action("AnimationNone")->isChecked())
                          .arg(Action("AnimationTemps")->isChecked())
                          .arg(Action("AnimationParam")->isChecked())
                          .arg(PanneauAnimation());
        v.banniere = Banniere()->isChecked();
        v.superpose = G.superposePage;
        for (int g = 0; g < NbreGrandeurs; ++g)
            v.grandeurs << tabGrandeurs[g]->nom + u'(' + tabGrandeurs[g]->nomUnite() + u')';
        return v;
    }

    // File > Open of that file, its type chosen in the dialog; the changes of the document
    // before are not saved.
    void OuvreAvec(const QString& chemin, const QString& filtre = {})
    {
        if (cadre->ChangementsNonSauves())
            NeSauvePas();
        RepondDialogue(chemin, filtre);
        Commande("FileOpenItem")->trigger();
        ASSERT_NE(FgrapheVariab, nullptr);
        AttendDessin();
    }

    // The document opened by a program just started.
    TvueOuverte VueNeuve(const QString& chemin, const QString& filtre = {})
    {
        Redemarre();
        OuvreAvec(chemin, filtre);
        return Vue();
    }

    static bool BanniereDessinee()
    {
        const TlisteDessin& dessins = G1().Dessins;
        for (int k = 0; k < dessins.Count(); ++k)
            if (dessins[k]->Identification == identAnimation)
                return true;
        return false;
    }

    // A table of one page: t in s, then y and z.
    QString Tableau(const QString& nom, int lignes)
    {
        QByteArray texte = "t (s);V1 (V);V2 (V)\r\n";
        for (int i = 0; i < lignes; ++i)
            texte += QByteArray::number(i * 0.5) + ';' + QByteArray::number(2 * i + 1) + ';' +
                     QByteArray::number(-i) + "\r\n";
        const QString chemin = Chemin(nom);
        Ecrit(chemin, texte);
        return chemin;
    }
    // A run export of two runs of ten rows.
    QString ExportEssais()
    {
        QByteArray texte = "Run #1;Run #1;Run #2;Run #2\r\nTime (s);Position (m);Time (s);Position (m)\r\n";
        for (int i = 0; i < 10; ++i)
            texte += QByteArray::number(i) + ';' + QByteArray::number(i * 2) + ';' + QByteArray::number(i) + ';' +
                     QByteArray::number(i * 3) + "\r\n";
        const QString chemin = Chemin(QStringLiteral("essais.csv"));
        Ecrit(chemin, texte);
        return chemin;
    }
};

void ExpectMemeVue(const TvueOuverte& vue, const TvueOuverte& neuve)
{
    EXPECT_EQ(vue.Texte(), neuve.Texte());
    EXPECT_TRUE(vue.sauve == neuve.sauve) << "Save would write another document";
    EXPECT_EQ(vue.largeurs, neuve.largeurs) << "the table keeps the column widths of a document gone";
}

TEST_F(DocumentsSuccessifs, LaFinDUneAnimationRendAjusterAuDocumentSuivant)
{
    const QString series = Series();
    const QString autre = Tableau(QStringLiteral("volts.csv"), 12);
    for (const char* mode : {"AnimationTemps", "AnimationParam"}) {
        SCOPED_TRACE(mode);
        const TvueOuverte neuve = VueNeuve(autre);
        OuvreAvec(series);
        // The parameters' ranges are asked first.
        if (QLatin1String(mode) == QLatin1String("AnimationParam"))
            QuandModal<TAnimParamDlg>([](TAnimParamDlg* dialogue) { dialogue->accept(); });
        Enfant<QAction>(FgrapheVariab, mode)->trigger();
        ASSERT_TRUE(PanneauAnimation());
        ASSERT_FALSE(Action("ModeleBtn")->isEnabled());
        OuvreAvec(autre);
        EXPECT_TRUE(Action("ModeleBtn")->isEnabled());
        EXPECT_TRUE(FgrapheVariab->SplitterModele()->isEnabled());
        ExpectMemeVue(Vue(), neuve);
        // No animation, then Fit: the modelling panel opens.
        Action("AnimationNone")->trigger();
        Action("ModeleBtn")->trigger();
        EXPECT_TRUE(FgrapheVariab->PanelModeleOuvert());
    }
}

TEST_F(DocumentsSuccessifs, UnDocumentAnimeSeRouvreAnimeAvecSonBandeau)
{
    // Animated in time: reopened, the panel shows and Fit waits for the end of the animation;
    // Save writes what was read, and No animation gives Fit back.
    Ouvre(Series());
    AttendDessin();
    Action("AnimationTemps")->trigger();
    const QString temps = Chemin(QStringLiteral("temps.tw3"));
    EnregistreSous(temps);
    Redemarre();
    OuvreAvec(temps);
    EXPECT_TRUE(Action("AnimationTemps")->isChecked());
    EXPECT_TRUE(PanneauAnimation());
    EXPECT_FALSE(Action("ModeleBtn")->isEnabled());
    EXPECT_FALSE(FgrapheVariab->SplitterModele()->isEnabled());
    EXPECT_FALSE(cadre->ChangementsNonSauves());
    const QString tempsEncore = Chemin(QStringLiteral("temps-encore.tw3"));
    EnregistreSous(tempsEncore);
    EXPECT_TRUE(SansDisposition(Octets(tempsEncore)) == SansDisposition(Octets(temps)))
        << "the animated document reopened saves otherwise";
    Action("AnimationNone")->trigger();
    EXPECT_FALSE(PanneauAnimation());
    EXPECT_TRUE(Action("ModeleBtn")->isEnabled());

    // Constants animated with their value banner, a slider moved on page 1 and saved: reopened,
    // the panel and the banner show, and the values read are those drawn and saved.
    Redemarre();
    Ouvre(Series());
    AttendDessin();
    QuandModal<TAnimParamDlg>([](TAnimParamDlg* dialogue) { dialogue->accept(); });
    Action("AnimationParam")->trigger();
    ASSERT_TRUE(Banniere()->isVisible());
    Banniere()->click();
    ASSERT_TRUE(Banniere()->isChecked());
    ASSERT_TRUE(BanniereDessinee());
    auto* curseur = Enfant<QSlider>(FgrapheVariab, "SliderAnim0");
    ASSERT_TRUE(curseur->isVisible());
    curseur->setValue(curseur->maximum() / 3);
    // Its range then started elsewhere in the options: the value stays between two steps.
    QuandModal<TAnimParamDlg>([](TAnimParamDlg* dialogue) {
        QTableWidgetItem* debut = dialogue->findChild<QTableWidget*>(QStringLiteral("ParamGrid"))->item(0, 1);
        debut->setText(QString::number(debut->text().toDouble() - 0.123));
        dialogue->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    });
    Enfant<QAbstractButton>(FgrapheVariab, "OptionsAnimBtn")->click();
    const QString anime = Chemin(QStringLiteral("anime.tw3"));
    EnregistreSous(anime);
    const QByteArray octets = SansDisposition(Octets(anime));
    Redemarre();
    OuvreAvec(anime);
    EXPECT_TRUE(Action("AnimationParam")->isChecked());
    EXPECT_TRUE(PanneauAnimation());
    EXPECT_FALSE(Action("ModeleBtn")->isEnabled());
    EXPECT_TRUE(Banniere()->isChecked());
    EXPECT_TRUE(BanniereDessinee());
    EXPECT_FALSE(cadre->ChangementsNonSauves());
    const QString encore = Chemin(QStringLiteral("encore.tw3"));
    EnregistreSous(encore);
    EXPECT_TRUE(SansDisposition(Octets(encore)) == octets) << "the animated document reopened saves otherwise";
    // Another page shown, then the first again: the sliders' values stay out of the pages
    // until a slider moves.
    Commande("PageSuivItem")->trigger();
    AttendDessin();
    Commande("PagePrecItem")->trigger();
    AttendDessin();
    EXPECT_FALSE(cadre->ChangementsNonSauves());
    EnregistreSous(encore);
    EXPECT_TRUE(SansDisposition(Octets(encore)) == octets) << "a page shown changed what Save writes";
    Commande("PageSuivItem")->trigger();
    AttendDessin();
    curseur = Enfant<QSlider>(FgrapheVariab, "SliderAnim0");
    ASSERT_TRUE(curseur->isVisible());
    curseur->setValue(0);
    EXPECT_TRUE(cadre->ChangementsNonSauves()) << "a slider moved on page 2, and Exit would not ask";

    // A table opened next has no banner and no animation.
    const QString table = Tableau(QStringLiteral("table.csv"), 10);
    OuvreAvec(table);
    EXPECT_FALSE(Banniere()->isChecked());
    EXPECT_TRUE(Action("AnimationNone")->isChecked());
    EXPECT_FALSE(PanneauAnimation());
    EXPECT_TRUE(Action("ModeleBtn")->isEnabled());
    // The animated document opened after it is the one a program just started opens.
    OuvreAvec(anime);
    const TvueOuverte apres = Vue();
    ExpectMemeVue(apres, VueNeuve(anime));
    EXPECT_TRUE(BanniereDessinee());
}

TEST_F(DocumentsSuccessifs, LeChoixExportDEssaisNeLitQueLesExportsDEssais)
{
    const QString essais = ExportEssais();
    // A document of its own column widths, opened first: the tables read next lay out theirs.
    const QString larges = Chemin(QStringLiteral("larges.tw3"));
    Ecrit(larges, Octets(QStringLiteral(TAV_FIXTURES_DIR "/tw3/complet.tw3")));
    ASSERT_TRUE(Octets(larges).contains("LARGEUR VAR\r\n60\r\n70"));
    struct Cas {
        const char* nom;
        int lignes;
    };
    for (const Cas& c : {Cas{"volts.csv", 6}, Cas{"court.csv", 4}}) {
        SCOPED_TRACE(c.nom);
        const QString table = Tableau(QString::fromLatin1(c.nom), c.lignes);
        const TvueOuverte neuve = VueNeuve(table);
        ASSERT_EQ(neuve.grandeurs, (QStringList{"t(s)", "V1(V)", "V2(V)"}));
        ASSERT_EQ(tabPages[1]->nmes(), c.lignes);
        EXPECT_EQ(tabPages[1]->ValeurVar[1][0], 1.0);

        // The export read with its choice, which the dialog then offers first.
        OuvreAvec(larges);
        OuvreAvec(essais, filtrePasco);
        ASSERT_EQ(NbrePages, 2);
        const std::size_t erreurs = utilisateur.erreurs.size();
        OuvreAvec(table, filtrePasco);
        EXPECT_EQ(utilisateur.erreurs.size(), erreurs) << utilisateur.textesErreurs().join(u'\n').toStdString();
        ASSERT_EQ(NbrePages, 1);
        EXPECT_EQ(tabPages[1]->nmes(), c.lignes);
        ExpectMemeVue(Vue(), neuve);
    }
    // The export itself is still read as one with its choice.
    OuvreAvec(essais, filtrePasco);
    EXPECT_EQ(NbrePages, 2);
    EXPECT_EQ(tabPages[2]->CommentaireP, QStringLiteral("Run #2"));
}

TEST_F(DocumentsSuccessifs, LesPagesSuperposeesRestentAuDocumentQuiLesMontre)
{
    const QString table = Tableau(QStringLiteral("table.csv"), 10);
    const TvueOuverte neuve = VueNeuve(table);
    OuvreAvec(Series());
    QuandModal<TSelectPageDlg>([](TSelectPageDlg* dialogue) {
        dialogue->findChild<QPushButton*>(QStringLiteral("AllOKBtn"))->click();
    });
    Commande("PageSelectItem")->trigger();
    AttendDessin();
    ASSERT_TRUE(G1().superposePage);
    OuvreAvec(table);
    EXPECT_FALSE(G1().superposePage);
    ExpectMemeVue(Vue(), neuve);
}

TEST_F(DocumentsSuccessifs, UneFusionParPositionDitOuVaChaqueColonne)
{
    Ouvre(Series());
    AttendDessin();
    const QString stat = Chemin(QStringLiteral("stat.csv"));
    Ecrit(stat, "n;x\r\n1;10\r\n2;20\r\n3;30\r\n");
    utilisateur.messages.clear();
    RepondDialogue(stat);
    Commande("FileAddItem")->trigger();
    ASSERT_EQ(NbrePages, 4);
    EXPECT_EQ(tabPages[4]->ValeurVar[IndexNom("y")][2], 30.0);
    const QString dit = utilisateur.messages.join(u'\n');
    EXPECT_TRUE(dit.contains(QStringLiteral("column 1 \"n\" went into t")) && dit.contains(QStringLiteral("column 2 \"x\" went into y")))
        << dit.toStdString();

    // Columns named as the variables go by name, and nothing is said.
    const QString parNom = Chemin(QStringLiteral("parnom.csv"));
    Ecrit(parNom, "y;t\r\n10;1\r\n20;2\r\n");
    utilisateur.messages.clear();
    RepondDialogue(parNom);
    Commande("FileAddItem")->trigger();
    ASSERT_EQ(NbrePages, 5);
    EXPECT_EQ(tabPages[5]->ValeurVar[IndexNom("t")][1], 2.0);
    EXPECT_TRUE(utilisateur.messages.isEmpty()) << utilisateur.messages.join(u'\n').toStdString();
}

// Commands on other documents, then a document opened: it is the one a program just started
// opens, whatever was done before.
TEST_F(DocumentsSuccessifs, UnDocumentOuvertApresUnHistoriqueEstCeluiDUnProgrammeNeuf)
{
    const QString series = Series();
    const QString essais = ExportEssais();
    const QString table = Tableau(QStringLiteral("volts.csv"), 8);
    for (const QString& document : {series, table}) {
        SCOPED_TRACE(document.toStdString());
        const TvueOuverte neuve = VueNeuve(document);

        Redemarre();
        // A fit.
        OuvreAvec(series);
        TapeModele(QStringLiteral("y=a*t+b"));
        Ajuste();
        // All pages drawn together.
        OuvreAvec(series);
        QuandModal<TSelectPageDlg>([](TSelectPageDlg* dialogue) {
            dialogue->findChild<QPushButton*>(QStringLiteral("AllOKBtn"))->click();
        });
        Commande("PageSelectItem")->trigger();
        AttendDessin();
        // A run export read with its choice, animated in time.
        OuvreAvec(essais, filtrePasco);
        Action("AnimationTemps")->trigger();
        ASSERT_TRUE(PanneauAnimation());
        // A keyboard set-up.
        QuandModal<TNewClavierDlg>([this](TNewClavierDlg* dlg) {
            auto* variables = dlg->findChild<QTableWidget*>(QStringLiteral("GridVariab"));
            const QStringList lignes[] = {{"x", "m", "", "", ""}, {"h", "m", "", "", ""}};
            for (int l = 0; l < 2; ++l)
                for (int c = 0; c < 5; ++c)
                    variables->item(l, c)->setText(lignes[l][c]);
            if (cadre->ChangementsNonSauves())
                NeSauvePas();
            dlg->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
        });
        Commande("NewClavierItem")->trigger();
        ASSERT_NE(IndexNom(QStringLiteral("h")), grandeurInconnue);

        // The document opened with the Open dialog's choice as it was left.
        OuvreAvec(document);
        ExpectMemeVue(Vue(), neuve);
    }
}

// A keyboard document: x and y in m set up without ranges, four rows typed, two pasted; the
// axes the graph then shows.
TEST_F(DocumentsSuccessifs, UnDocumentTapeSEchelonneSurSesValeursApresUnAutreGraphe)
{
    const auto axesDUnDocumentTape = [this](const QString& xMax, const QString& yMin) {
        QuandModal<TNewClavierDlg>([this, xMax, yMin](TNewClavierDlg* dlg) {
            auto* variables = dlg->findChild<QTableWidget*>(QStringLiteral("GridVariab"));
            const QStringList lignes[] = {{"x", "m", "", "0", xMax}, {"y", "m", "", yMin, "1.5"}};
            for (int l = 0; l < 2; ++l)
                for (int c = 0; c < 5; ++c)
                    variables->item(l, c)->setText(lignes[l][c]);
            if (cadre->ChangementsNonSauves())
                NeSauvePas();
            dlg->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
        });
        Commande("NewClavierItem")->trigger();
        EXPECT_NE(IndexNom(QStringLiteral("y")), grandeurInconnue);
        auto* grille = Enfant<QTableView>(FValeurs, "gridVariab");
        // The graph in view is drawn again after each cell typed.
        for (int i = 0; i < 4; ++i)
            for (int c = 0; c < 2; ++c) {
                EXPECT_TRUE(TapeCellule(grille, i, c, [i, c](QWidget* editeur) {
                    QTest::keyClicks(editeur, QString::number(c == 0 ? 20 + 10 * i : -300 + 100 * i));
                }));
                FgrapheVariab->PaintBox(1)->repaint();
            }
        grille->setFocus();
        grille->setCurrentIndex(grille->model()->index(4, 0));
        QGuiApplication::clipboard()->setText(QStringLiteral("60\t100\n70\t200\n"));
        Q_EMIT Enfant<QMenu>(cadre.get(), "MenuEdition")->aboutToShow();
        Commande("PasteItem")->trigger();
        EXPECT_EQ(tabPages[1]->nmes(), 6);
        AttendDessin();
        const TgrapheTav& G = G1();
        // Axes left free: x from 20 to 70, y from -300 to 200, every point inside them.
        if (xMax.isEmpty()) {
            EXPECT_FALSE(G.useDefaut);
            EXPECT_LE(G.monde[mondeX].mini, 20);
            EXPECT_GE(G.monde[mondeX].maxi, 70);
            EXPECT_LE(G.monde[mondeY].mini, -300);
            EXPECT_GE(G.monde[mondeY].maxi, 200);
        }
        return QStringLiteral("x %1..%2 y %3..%4 manual %5")
            .arg(G.monde[mondeX].mini)
            .arg(G.monde[mondeX].maxi)
            .arg(G.monde[mondeY].mini)
            .arg(G.monde[mondeY].maxi)
            .arg(G.useDefaut);
    };
    Redemarre();
    const QString neuf = axesDUnDocumentTape({}, {});

    // The graph before: a keyboard document of small ranges typed.
    Redemarre();
    axesDUnDocumentTape(QStringLiteral("1"), QStringLiteral("-1.5"));
    EXPECT_EQ(axesDUnDocumentTape({}, {}), neuf);
}

// The names the expressions sheet offers to type from, beyond the row index and its variants.
QStringList NomsOfferts()
{
    QStringList noms;
    const auto* liste = FValeurs->findChild<QListWidget*>(QStringLiteral("ListeGrandeur"));
    for (int i = 5; liste != nullptr && i < liste->count(); ++i)
        noms << liste->item(i)->text();
    std::sort(noms.begin(), noms.end());
    return noms;
}
QStringList NomsDuDocument()
{
    QStringList noms;
    for (int g = 0; g < NbreGrandeurs; ++g)
        if (!tabGrandeurs[g]->nom.isEmpty())
            noms << tabGrandeurs[g]->nom;
    std::sort(noms.begin(), noms.end());
    return noms;
}

TEST_F(DocumentsSuccessifs, LaListeDesExpressionsSuitLesGrandeursFaitesAilleurs)
{
    Ouvre(Series());
    AttendDessin();
    ASSERT_EQ(NomsOfferts(), NomsDuDocument());
    // A new origin put on a shifted copy of the abscissa.
    QuandModal<TOrigineDlg>(
        [](TOrigineDlg* d) { d->findChild<QPushButton*>(QStringLiteral("NouveauTempsBtn"))->click(); });
    FgrapheVariab->xOrigine = 2;
    FgrapheVariab->WMTavOrigine();
    ASSERT_GT(NbreGrandeurs, 4);
    EXPECT_EQ(NomsOfferts(), NomsDuDocument());

    // A keyboard set-up refused, then given up: the document before is gone, and its names.
    QuandModal<TNewClavierDlg>([](TNewClavierDlg* dlg) {
        auto* variables = dlg->findChild<QTableWidget*>(QStringLiteral("GridVariab"));
        variables->item(0, 0)->setText(QStringLiteral("x"));
        variables->item(1, 0)->setText(QStringLiteral("2z"));
        NeSauvePas();
        dlg->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
        ASSERT_TRUE(dlg->isVisible());
        dlg->findChild<QPushButton*>(QStringLiteral("CancelBtn"))->click();
    });
    Commande("NewClavierItem")->trigger();
    ASSERT_EQ(IndexNom(QStringLiteral("y")), grandeurInconnue);
    EXPECT_EQ(NomsOfferts(), NomsDuDocument());
}

TEST_F(DocumentsSuccessifs, UnChangementDOptionNeLaissePartirQueCeQuIlChange)
{
    const auto ajuste = [] { return tabPages[1]->ModeleCalcule; };
    // y = a·t + b, fitted on page 1.
    AjustePremierePage(QStringLiteral("y=a*t+b"));
    AttendDessin();
    const QString resultats = Resultats();
    ASSERT_TRUE(resultats.contains(QStringLiteral("a")));

    // Options > Angles in degrees: no angle enters the model, whose fit stays.
    QuandModal<TOptionsDlg>([](TOptionsDlg* d) {
        d->findChild<QCheckBox*>(QStringLiteral("angleInDegree"))->click();
        d->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
    });
    Commande("OptionsItem")->trigger();
    AttendDessin();
    ASSERT_TRUE(angleEnDegre);
    EXPECT_TRUE(ajuste()) << "the fit went with a change of the angle unit";
    EXPECT_EQ(Resultats(), resultats);

    // Fit options > chi-squared on values without uncertainties: the fit and its results stand.
    Redemarre();
    AjustePremierePage(QStringLiteral("y=a*t+b"));
    AttendDessin();
    QuandModal<TOptionModeleDlg>([](TOptionModeleDlg* d) {
        d->findChild<QCheckBox*>(QStringLiteral("Chi2CB"))->click();
        d->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
    });
    Enfant<QAction>(FgrapheVariab, "OptionsModeleItem")->trigger();
    AttendModele();
    EXPECT_TRUE(ajuste()) << "the fit vanished with the chi-squared option";
    EXPECT_TRUE(Resultats().contains(QStringLiteral("a"))) << Resultats().toStdString();
}

} // namespace
