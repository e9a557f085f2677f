#include "cadre_test.h"

#include "io/tw3_ecriture.h"
#include "io/tw3_fenetres.h"
#include "graphwin/graphvar.h"
#include "reglages/options_reglages.h"
#include "shell/constante.h"
#include "shell/mathml_Presentation.h"
#include "shell/valeurs.h"
#include "util/tavutil_fichier.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>
#include <QPushButton>
#include <QTextBlock>
#include <QTextBrowser>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>

#include <cmath>
#include <vector>

namespace {

// A control of the window by its name.
template <class T> T* W(const QObject& fenetre, const char* nom)
{
    auto* controle = fenetre.findChild<T*>(QString::fromLatin1(nom));
    EXPECT_NE(controle, nullptr) << nom;
    return controle;
}

// Records the notifications that reach the frame's children.
struct EcouteValeurs : TrecepteurMaj {
    std::vector<std::pair<int, std::intptr_t>> recus;
    void WMTavMaj(TWMTavMessage& message) override { recus.emplace_back(message.code(), message.CodeMaj()); }
    bool Recu(int code) const
    {
        for (const auto& r : recus)
            if (r.first == code)
                return true;
        return false;
    }
};

class Valeurs : public Cadre {
protected:
    void SetUp() override
    {
        Cadre::SetUp();
        angleEnDegre = false;
        uniteSIActive = false;
        simulationLog = false;
        dispositionFenetres = 1;
        Cree();
        CableGrandeurs(*cadre);
    }
    void TearDown() override
    {
        RetireFenetreEnfant(&ecoute);
        angleEnDegre = false;
        modeAcquisition = acqClavier;
        Cadre::TearDown();
    }

    // A document of one page of three rows with the time t in s, and the window on it.
    TFValeurs& Ouvre(TmodeAcquisition mode = acqClavier)
    {
        modeAcquisition = mode;
        auto g = std::make_unique<Tgrandeur>();
        g->init(QStringLiteral("t"), QStringLiteral("s"), QString(), Variable);
        g->fonct->genreC = g_experimentale;
        AjouteGrandeur(g);
        CreePages(1, 3);
        for (int r = 0; r < 3; ++r)
            tabPages[1]->ValeurVar[0][r] = r;
        tabPages[1]->AffecteVariableP(false);
        cadre->show();
        TFValeurs* fenetre = GrandeursOpen(*cadre);
        AjouteFenetreEnfant(&ecoute);
        return *fenetre;
    }
    void Memo(TFValeurs& f, const QString& texte)
    {
        W<QTextEdit>(f, "Memo")->setPlainText(texte);
        f.MemoChange();
    }
    static QTextCharFormat FormatA(const TFValeurs& f, int position)
    {
        QTextCursor c(W<QTextEdit>(f, "Memo")->document());
        c.setPosition(position + 1);
        return c.charFormat();
    }

    EcouteValeurs ecoute;
};

} // namespace

TEST_F(Valeurs, FenetreAtteinteDepuisLeCadreEtFermeeEnIcone)
{
    CreePages(1, 3);
    cadre->UpdateMenuItems();
    cadre->show();
    Commande("GrandeursItem")->trigger();
    ASSERT_NE(FValeurs, nullptr);
    TFValeurs& f = *FValeurs;
    EXPECT_EQ(f.windowTitle(), "Physical quantities");
    const QStringList onglets = {"Parameters", "Table", "Expressions", "MathPlayer"};
    for (int i = 0; i < onglets.size(); ++i)
        EXPECT_EQ(W<QTabWidget>(f, "Feuillets")->tabText(i), onglets[i]);
    EXPECT_EQ(W<QTabWidget>(f, "Feuillets")->currentWidget(), W<QWidget>(f, "ExpSheet"));
    for (const char* nom :
         {"AddBtn", "HelpBtn", "MajBtn", "ImprimeBtn", "CopierBtn", "TrigoBtn", "UniteSIBtn", "Memo",
          "ConstGlbEdit", "StatusBar", "SimulationBox", "GrandeursPC", "gridVariab", "GridParam"})
        EXPECT_NE(f.findChild<QWidget*>(QString::fromLatin1(nom)), nullptr) << nom;
    for (const char* nom : {"PopupMenuExpr", "PopupMenuGrid"})
        EXPECT_NE(f.findChild<QMenu*>(QString::fromLatin1(nom)), nullptr) << nom;
    EXPECT_EQ(W<QTabWidget>(f, "GrandeursPC")->currentWidget(), W<QWidget>(f, "GrandeursTS"));
    EXPECT_EQ(f.MajTimer->interval(), 440);

    auto* sousFenetre = qobject_cast<QMdiSubWindow*>(f.parentWidget());
    ASSERT_NE(sousFenetre, nullptr);
    sousFenetre->close();
    EXPECT_EQ(FValeurs, &f);
    EXPECT_TRUE(sousFenetre->isMinimized());
    Commande("GrandeursBtn")->trigger();
    EXPECT_FALSE(sousFenetre->isMinimized());
}

TEST_F(Valeurs, UneErreurEstMontreeEnRougeJusquALaCompilationSuivante)
{
    TFValeurs& f = Ouvre();
    Memo(f, "y = 2*t\n\nz = 3*zz\n");
    EXPECT_TRUE(f.MajTimer->isActive());
    W<QToolButton>(f, "MajBtn")->click();
    ASSERT_EQ(utilisateur.erreurs.size(), 1u);
    EXPECT_TRUE(f.ErreurCompile);
    EXPECT_TRUE(erreurCompilation);
    EXPECT_FALSE(f.MajTimer->isActive());
    EXPECT_EQ(f.imageMajBtn, 16);
    const QTextCursor selection = W<QTextEdit>(f, "Memo")->textCursor();
    EXPECT_EQ(selection.selectedText(), "zz");
    const QTextCharFormat format = FormatA(f, selection.selectionStart());
    EXPECT_EQ(format.foreground().color(), QColor(Qt::red));
    EXPECT_EQ(format.fontWeight(), QFont::Bold);
    EXPECT_TRUE(format.fontUnderline());
    EXPECT_FALSE(ecoute.Recu(MajGrandeur));
    // The lines before the faulty one are in place.
    EXPECT_NE(IndexGrandeur("y"), grandeurInconnue);

    // Another edit leaves the red text; the next compilation removes it.
    QTest::keyClick(W<QTextEdit>(f, "Memo"), Qt::Key_End);
    EXPECT_EQ(FormatA(f, selection.selectionStart()).foreground().color(), QColor(Qt::red));
    W<QTextEdit>(f, "Memo")->setPlainText("y = 2*t\nz = 3*y");
    W<QToolButton>(f, "MajBtn")->click();
    EXPECT_FALSE(f.ErreurCompile);
    EXPECT_NE(FormatA(f, 10).foreground().color(), QColor(Qt::red));
    EXPECT_TRUE(ecoute.Recu(MajGrandeur));
}

TEST_F(Valeurs, IndiceSuivantRefuseAvecSonAide)
{
    TFValeurs& f = Ouvre();
    Memo(f, "y[i+1] = 2*t");
    f.CompileMemo();
    ASSERT_EQ(utilisateur.erreurs.size(), 1u);
    EXPECT_EQ(utilisateur.erreurs[0].texte, "Syntax: x[i]=, not x[i+1]=");
    EXPECT_EQ(utilisateur.erreurs[0].aide, 22);
    EXPECT_EQ(W<QTextEdit>(f, "Memo")->textCursor().selectedText(), "y[i+1]");
}

// A line of the old syntax is rewritten in the memo; its error is shown where it stands in the
// rewritten line.
TEST_F(Valeurs, ErreurPlaceeDansLaLigneReecrite)
{
    TFValeurs& f = Ouvre();
    Memo(f, "y = BRUIT(1,2) + * 3");
    W<QToolButton>(f, "MajBtn")->click();
    ASSERT_EQ(utilisateur.erreurs.size(), 1u);
    auto* memo = W<QTextEdit>(f, "Memo");
    EXPECT_EQ(memo->toPlainText(), "y = Noise(1) + * 3");
    EXPECT_EQ(memo->textCursor().selectionStart(), 15);
    EXPECT_EQ(memo->textCursor().selectedText(), "*");
}

TEST_F(Valeurs, ExpressionNueAfficheeACote)
{
    TFValeurs& f = Ouvre();
    Memo(f, "y = 2*t\n2*3");
    const int avant = NbreGrandeurs;
    f.CompileMemo();
    EXPECT_TRUE(utilisateur.erreurs.empty());
    EXPECT_EQ(NbreGrandeurs, avant + 1);
    EXPECT_FALSE(W<QTextEdit>(f, "ConstGlbEdit")->isHidden());
    const QStringList cote = W<QTextEdit>(f, "ConstGlbEdit")->toPlainText().split('\n');
    ASSERT_EQ(cote.size(), 2);
    EXPECT_TRUE(cote[1].startsWith("6")) << cote[1].toStdString();
}

// A bare expression reads the quantities on the first row, the row its index i stands for: a
// variable and the same variable indexed by i give one value.
TEST_F(Valeurs, UneExpressionNueLitLaPremiereLigne)
{
    TFValeurs& f = Ouvre();
    // Rows t = 0, 1, 2 s; on row 0, y = 1.
    Memo(f, "y = 2*t + 1\nt*10\nt[i]*10\ny*3");
    W<QToolButton>(f, "MajBtn")->click();
    EXPECT_TRUE(utilisateur.erreurs.empty());
    const QStringList cote = W<QTextEdit>(f, "ConstGlbEdit")->toPlainText().split('\n');
    ASSERT_GE(cote.size(), 4);
    EXPECT_EQ(cote[1], "0 s");
    EXPECT_EQ(cote[2], "0 s");
    EXPECT_TRUE(cote[3].startsWith("3")) << cote[3].toStdString();
}

// After a faulty line, the values beside the memo are those of the lines before it: none of a
// quantity gone, none beside another line than its own.
TEST_F(Valeurs, ApresUneErreurLesValeursRestentEnFaceDeLeursLignes)
{
    TFValeurs& f = Ouvre();
    auto* cote = W<QTextEdit>(f, "ConstGlbEdit");
    const auto valeurs = [cote] {
        QStringList lignes = cote->isHidden() ? QStringList{} : cote->toPlainText().split('\n');
        while (!lignes.isEmpty() && lignes.last().isEmpty())
            lignes.removeLast();
        return lignes;
    };
    // sin(0.5) = 0.479425538604203
    const std::pair<const char*, QStringList> cas[] = {
        {"w = 2\nsin(w*0.25)", {"w=2", "0.4794"}},
        {"z = 3*\nw = 2\nsin(w*0.25)", {}},
        {"w = 2\nsin(w*0.25)\nz = 3*\n2*w", {"w=2", "0.4794"}},
        {"w = 2\nz = 3*\nsin(w*0.25)", {"w=2"}},
    };
    for (const auto& [texte, attendu] : cas) {
        SCOPED_TRACE(texte);
        Memo(f, QString::fromLatin1(texte));
        W<QToolButton>(f, "MajBtn")->click();
        EXPECT_EQ(valeurs(), attendu);
    }
    EXPECT_EQ(utilisateur.erreurs.size(), 3u);
}

TEST_F(Valeurs, ParametreExperimentalManquantMontreLesParametres)
{
    TFValeurs& f = Ouvre();
    auto k = std::make_unique<Tgrandeur>();
    k->init(QStringLiteral("k"), QString(), QString(), Constante);
    k->fonct->genreC = g_experimentale;
    const TcodeGrandeur indexK = AjouteGrandeur(k);
    tabPages[1]->ValeurConst[indexK] = std::nan("");
    Memo(f, "y = k*t");
    f.CompileMemo();
    ASSERT_EQ(utilisateur.erreurs.size(), 1u);
    EXPECT_EQ(utilisateur.erreurs[0].texte, "The value of the experimental parameter k is missing");
    EXPECT_EQ(W<QTabWidget>(f, "Feuillets")->currentWidget(), W<QWidget>(f, "ParamSheet"));
    EXPECT_TRUE(erreurCompilation);
    EXPECT_FALSE(ecoute.Recu(MajGrandeur));
}

TEST_F(Valeurs, PredefinieNonDefinieEnSimulation)
{
    TFValeurs& f = Ouvre(acqSimulation);
    Memo(f, "x[0] = 1");
    f.CompileMemo();
    ASSERT_EQ(utilisateur.erreurs.size(), 1u);
    EXPECT_EQ(utilisateur.erreurs[0].texte, "Define the declared quantity by a line x= or x[0]=a");
}

TEST_F(Valeurs, OngletsEtPointCourant)
{
    TFValeurs& f = Ouvre();
    Memo(f, "y = 2*t");
    // Leaving the expressions applies the pending edit first.
    W<QTabWidget>(f, "Feuillets")->setCurrentWidget(W<QWidget>(f, "VariabSheet"));
    EXPECT_FALSE(f.Recompiler);
    EXPECT_NE(IndexGrandeur("y"), grandeurInconnue);
    QTableView* grille = W<QTableView>(f, "gridVariab");
    // The three rows of the page and the entry row.
    EXPECT_EQ(grille->model()->rowCount(), 4);
    for (int hors : {-1, 3, 40}) {
        grille->setCurrentIndex(grille->model()->index(0, 0));
        EnvoieMessageMaj(MajPointCourant, hors);
        EXPECT_EQ(grille->currentIndex().row(), 0) << hors;
    }
    EnvoieMessageMaj(MajPointCourant, 2);
    EXPECT_EQ(f.MesureCourante, 2);
    EXPECT_EQ(grille->currentIndex().row(), 2);

    // Sorting redraws the table only while the window is the active one.
    int traces = 0;
    f.traceGridVariab = [&traces](TFValeurs&) { ++traces; };
    cadre->ZoneClient()->setActiveSubWindow(nullptr);
    EnvoieMessageMaj(MajTri);
    EXPECT_EQ(traces, 0);
    EXPECT_TRUE(f.MajGridVariab);
    EnvoieMessageMaj(MajSupprPoint);
    EXPECT_EQ(traces, 1);

    // Without a current page the tab stays.
    pageCourante = 0;
    W<QTabWidget>(f, "Feuillets")->setCurrentWidget(W<QWidget>(f, "ExpSheet"));
    EXPECT_EQ(W<QTabWidget>(f, "Feuillets")->currentWidget(), W<QWidget>(f, "VariabSheet"));
    pageCourante = 1;
}

TEST_F(Valeurs, BlocDuDocument)
{
    TFValeurs& f = Ouvre();
    const QString nom = dossier.filePath("doc.tw3");
    ASSERT_TRUE(EcritFichierTw3(nom, TmodeEcritureTw3::copie));
    QFile fichier(nom);
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    const QList<QByteArray> lignes = fichier.readAll().split('\n');
    fichier.close();
    qsizetype bloc = -1;
    for (qsizetype i = 0; i < lignes.size(); ++i)
        if (lignes[i].trimmed() == "\xA3"
                                   "0 FenetreTxt")
            bloc = i;
    ASSERT_GE(bloc, 0);
    EXPECT_FALSE(lignes.value(bloc + 1).startsWith('&'));

    // A section that is not the window's is passed over by its count.
    const QString lu = dossier.filePath("bloc.txt");
    QFile entree(lu);
    ASSERT_TRUE(entree.open(QIODevice::WriteOnly));
    entree.write("&2 AUTRE\r\n&5 FENETRE\r\nx\r\n&5 FENETRE\r\n0\r\n10\r\n20\r\n300\r\n200\r\n\xA3"
                 "1 PAGE\r\n");
    entree.close();
    ASSERT_TRUE(fichierTexte.OuvreLecture(lu));
    LitLigne();
    f.LitConfig();
    EXPECT_EQ(ligneCourante, QStringLiteral("£1 PAGE"));
    // The document places its window; the user's layout stays his.
    EXPECT_EQ(dispositionFenetres, 1);
    EXPECT_EQ(DispositionEffective(), 4);
    EXPECT_EQ(f.parentWidget()->geometry(), QRect(20, 10, 300, 200));
    fichierTexte.Abandonne();
}

TEST_F(Valeurs, LesCalculsImportesSontCompilesEtLeModeleVaAuGraphe)
{
    const VueProgrammeEssai programme;
    TFValeurs& f = Ouvre();
    cadre->GrapheOpen();
    ASSERT_NE(FgrapheVariab, nullptr);
    // Another document of the same variable, with a calculation and a model.
    Memo(f, "v=2*t");
    f.CompileMemo();
    texteModelisation = QStringList{"v=a*t"};
    const QString nom = dossier.filePath("calculs.tw3");
    ASSERT_TRUE(EcritFichierTw3(nom, TmodeEcritureTw3::copie));
    Memo(f, "");
    f.CompileMemo();
    texteModelisation.clear();
    ASSERT_EQ(IndexNom("v"), grandeurInconnue);

    cadre->ImporteCalculs(nom);
    const TcodeGrandeur v = IndexNom("v");
    ASSERT_NE(v, grandeurInconnue) << "the imported line is compiled";
    EXPECT_EQ(tabPages[1]->ValeurVar[v][2], 4) << "and the page recalculated";
    EXPECT_EQ(W<QTextEdit>(*FgrapheVariab, "memoModele")->toPlainText(), "v=a*t");
    EXPECT_TRUE(utilisateur.erreurs.empty());
}

TEST_F(Valeurs, LesLargeursLuesSontReecritesTellesQuelles)
{
    VueProgrammeEssai programme;
    TvueDocumentProgramme& vue = programme.vue;
    TFValeurs& f = Ouvre();
    W<QTabWidget>(f, "Feuillets")->setCurrentWidget(W<QWidget>(f, "ExpSheet"));
    // A document read with its widths, its table not shown since: a save writes them back.
    largeurColVariab.fill(104);
    vue.AppliqueLargeursVariab();
    EXPECT_EQ(vue.LargeurColonneVariab(1), 104);
    // Once laid out, the table's own widths are written.
    W<QTabWidget>(f, "Feuillets")->setCurrentWidget(W<QWidget>(f, "VariabSheet"));
    f.TraceGrid();
    EXPECT_EQ(W<QTableView>(f, "gridVariab")->columnWidth(0), 104);
    W<QTableView>(f, "gridVariab")->setColumnWidth(0, 90);
    EXPECT_EQ(vue.LargeurColonneVariab(1), 90);
    largeurColVariab.fill(largeurColonneVariabDefaut);
}

TEST_F(Valeurs, NombreDePointsDeLaSimulation)
{
    TFValeurs& f = Ouvre(acqSimulation);
    EXPECT_TRUE(W<QGroupBox>(f, "SimulationBox")->isVisible());
    // Fewer than 8 rows are raised to 8.
    EXPECT_EQ(W<QLineEdit>(f, "NmesEdit")->text(), "8");

    W<QLineEdit>(f, "NmesEdit")->setFocus();
    W<QLineEdit>(f, "NmesEdit")->clear();
    QTest::keyClicks(W<QLineEdit>(f, "NmesEdit"), "10");
    QTest::keyClick(W<QLineEdit>(f, "NmesEdit"), Qt::Key_Return);
    EXPECT_EQ(tabPages[1]->nmes(), 16);
    EXPECT_EQ(W<QLineEdit>(f, "NmesEdit")->text(), "16");
    EXPECT_FALSE(f.MajSimulation);

    W<QLineEdit>(f, "NmesEdit")->setFocus();
    f.NmesEditEnter();
    W<QLineEdit>(f, "NmesEdit")->clear();
    QTest::keyClicks(W<QLineEdit>(f, "NmesEdit"), "10");
    f.NmesEditExit();
    EXPECT_EQ(tabPages[1]->nmes(), 10);

    W<QLineEdit>(f, "NmesEdit")->setText("16");
    f.ChangeNmesSpin(true);
    EXPECT_EQ(W<QLineEdit>(f, "NmesEdit")->text(), "16");
    W<QLineEdit>(f, "NmesEdit")->setText(QString::number(NbreLignesMax));
    f.ChangeNmesSpin(false);
    EXPECT_EQ(W<QLineEdit>(f, "NmesEdit")->text(), QString::number(NbreLignesMax));
}

TEST_F(Valeurs, BornesEtRemplissageDeLaSimulation)
{
    TFValeurs& f = Ouvre(acqSimulation);
    W<QLineEdit>(f, "MiniEdit")->setText("0");
    W<QLineEdit>(f, "MaxiEdit")->setText("1");
    ASSERT_TRUE(f.ValideSimulation(W<QLineEdit>(f, "MaxiEdit")));
    W<QLineEdit>(f, "DeltaEdit")->setText("0.1");
    ASSERT_TRUE(f.ValideSimulation(W<QLineEdit>(f, "DeltaEdit")));
    EXPECT_EQ(tabPages[1]->nmes(), 16);
    EXPECT_DOUBLE_EQ(tabPages[1]->maxiSimulation, 1.6);

    W<QLineEdit>(f, "MiniEdit")->setText("pas un nombre");
    EXPECT_FALSE(f.ValideSimulation(W<QLineEdit>(f, "MiniEdit")));

    W<QCheckBox>(f, "LogBox")->click();
    EXPECT_FALSE(W<QLineEdit>(f, "DeltaEdit")->isEnabled());
    EXPECT_TRUE(f.MajSimulation);
    W<QLineEdit>(f, "MiniEdit")->setText("1");
    W<QLineEdit>(f, "MaxiEdit")->setText("100");
    f.MajBtnClick(W<QCheckBox>(f, "LogBox"));
    EXPECT_TRUE(simulationLog);
    EXPECT_EQ(tabGrandeurs[cDeltaT]->nom, "Coeff");
    EXPECT_EQ(W<QLabel>(f, "DeltaLabel")->text(), "Coeff");
}

// New > Simulation, then the check boxes of the control variable: Update regenerates the pages,
// also when the memo was edited, and the reminder blinks until it has.
TEST_F(Valeurs, MiseAJourAppliqueLesCasesDeLaSimulation)
{
    cadre->show();
    Commande("NewSimulationItem")->trigger();
    ASSERT_NE(FValeurs, nullptr);
    TFValeurs& f = *FValeurs;
    auto* mini = W<QLineEdit>(f, "MiniEdit");
    mini->setFocus();
    mini->selectAll();
    QTest::keyClicks(mini, "5");
    QTest::keyClick(mini, Qt::Key_Return);
    ASSERT_EQ(tabPages[1]->ValeurVar[0][0], 5);
    const int n = tabPages[1]->nmes();
    ASSERT_GE(n, 3);
    const auto rapport = [](int i) {
        return tabPages[1]->ValeurVar[0][i + 1] / tabPages[1]->ValeurVar[0][i];
    };
    const auto ecart = [](int i) { return tabPages[1]->ValeurVar[0][i + 1] - tabPages[1]->ValeurVar[0][i]; };
    ASSERT_NEAR(ecart(0), ecart(n - 2), 1e-9) << "linear";

    // Ticked, then the memo edited: the reminder blinks until Update regenerates the pages.
    W<QCheckBox>(f, "LogBox")->click();
    EXPECT_TRUE(f.MajTimer->isActive());
    Memo(f, "y=2*t");
    W<QToolButton>(f, "MajBtn")->click();
    EXPECT_NE(IndexGrandeur("y"), grandeurInconnue);
    EXPECT_FALSE(f.MajSimulation);
    EXPECT_FALSE(f.MajTimer->isActive());
    EXPECT_EQ(tabPages[1]->ValeurVar[0][0], 5);
    EXPECT_NEAR(rapport(0), rapport(n - 2), 1e-9) << "exponential";
    EXPECT_EQ(W<QLabel>(f, "DeltaLabel")->text(), "Coeff");
    EXPECT_DOUBLE_EQ(tabPages[1]->ValeurVar[IndexNom("y")][1], 2 * tabPages[1]->ValeurVar[0][1]);

    // A compilation alone keeps the reminder of the pending change; leaving the tab applies it.
    W<QCheckBox>(f, "LogBox")->click();
    Memo(f, "y=3*t");
    f.CompileMemo();
    EXPECT_TRUE(f.MajSimulation);
    EXPECT_TRUE(f.MajTimer->isActive());
    W<QTabWidget>(f, "Feuillets")->setCurrentWidget(W<QWidget>(f, "VariabSheet"));
    EXPECT_FALSE(f.MajSimulation);
    EXPECT_NEAR(ecart(0), ecart(n - 2), 1e-9) << "linear again";

    // "Independent pages" waits for Update as well.
    W<QTabWidget>(f, "Feuillets")->setCurrentWidget(W<QWidget>(f, "ExpSheet"));
    W<QCheckBox>(f, "PagesIndependantesCB")->click();
    EXPECT_TRUE(f.MajSimulation);
    EXPECT_TRUE(f.MajTimer->isActive());
    W<QToolButton>(f, "MajBtn")->click();
    EXPECT_FALSE(f.MajSimulation);
    EXPECT_FALSE(f.MajTimer->isActive());
}

// New > Simulation, bounds typed in the box and Update: a window of a tenth of a nanosecond keeps
// its bounds and step; the sampling frequency shown is the inverse of the step, and an exponential
// filling, stepping by a ratio, shows none.
TEST_F(Valeurs, BornesFinesEtFrequenceDEchantillonnage)
{
    cadre->show();
    Commande("NewSimulationItem")->trigger();
    ASSERT_NE(FValeurs, nullptr);
    TFValeurs& f = *FValeurs;
    const auto tape = [&f](const char* nom, const char* texte) {
        auto* edit = W<QLineEdit>(f, nom);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, texte);
        QTest::keyClick(edit, Qt::Key_Return);
    };
    tape("NmesEdit", "256");
    tape("MiniEdit", "0");
    tape("MaxiEdit", "1E-10");
    W<QToolButton>(f, "MajBtn")->click();
    const Tpage& page = *tabPages[1];
    ASSERT_EQ(page.nmes(), 256);
    EXPECT_DOUBLE_EQ(page.maxiSimulation, 1e-10);
    EXPECT_DOUBLE_EQ(page.ValeurVar[0][1], 1e-10 / 256);
    EXPECT_DOUBLE_EQ(page.ValeurVar[0][255], 255e-10 / 256);
    EXPECT_EQ(W<QLineEdit>(f, "MaxiEdit")->text(), "1E-10");
    // 256 rows over 0.1 ns: 2.56 THz.
    EXPECT_EQ(W<QLabel>(f, "FreqEchLabel")->text(), "Sampling: f=2.560 THz");

    W<QCheckBox>(f, "LogBox")->click();
    tape("MiniEdit", "1");
    tape("MaxiEdit", "1000");
    W<QToolButton>(f, "MajBtn")->click();
    ASSERT_TRUE(simulationLog);
    EXPECT_NEAR(page.ValeurVar[0][1], std::pow(1000, 1.0 / 256), 1e-12);
    EXPECT_EQ(W<QLabel>(f, "FreqEchLabel")->text(), "");
}

// Every setting of the control variable is saved with the document: once applied, New asks
// whether to save it.
TEST_F(Valeurs, LesReglagesDeLaSimulationSontDesChangements)
{
    cadre->show();
    const std::pair<const char*, std::function<void(TFValeurs&)>> reglages[] = {
        {"maximum", [](TFValeurs& f) { W<QLineEdit>(f, "MaxiEdit")->setText("5"); f.EditMinMaxExit(W<QLineEdit>(f, "MaxiEdit")); }},
        {"points", [](TFValeurs& f) {
             auto* nmes = W<QLineEdit>(f, "NmesEdit");
             nmes->setFocus();
             nmes->selectAll();
             QTest::keyClicks(nmes, "100");
             QTest::keyClick(nmes, Qt::Key_Return);
         }},
        {"exponential filling", [](TFValeurs& f) { W<QCheckBox>(f, "LogBox")->click(); W<QToolButton>(f, "MajBtn")->click(); }},
        {"independent pages",
         [](TFValeurs& f) { W<QCheckBox>(f, "PagesIndependantesCB")->click(); W<QToolButton>(f, "MajBtn")->click(); }},
        {"name", [](TFValeurs& f) { W<QLineEdit>(f, "NomEdit")->setText("x"); f.NomEditExit(); }},
        {"unit", [](TFValeurs& f) { W<QLineEdit>(f, "UniteEdit")->setText("m"); f.UniteEditExit(); }},
    };
    bool change = false;
    for (const auto& [reglage, applique] : reglages) {
        SCOPED_TRACE(reglage);
        // The setting before was a change: New asks about it.
        if (change)
            NeSauvePas();
        Commande("NewSimulationItem")->trigger();
        ASSERT_NE(FValeurs, nullptr);
        ASSERT_FALSE(cadre->ChangementsNonSauves());
        applique(*FValeurs);
        EXPECT_FALSE(FValeurs->MajSimulation);
        change = cadre->ChangementsNonSauves();
        EXPECT_TRUE(change);
    }
}

TEST_F(Valeurs, NomEtUniteDeLaVariableDeControle)
{
    TFValeurs& f = Ouvre(acqSimulation);
    W<QLineEdit>(f, "NomEdit")->setText("2x");
    f.NomEditExit();
    ASSERT_EQ(utilisateur.erreurs.size(), 1u);
    EXPECT_EQ(tabGrandeurs[0]->nom, "t");
    W<QLineEdit>(f, "NomEdit")->setText("x");
    f.NomEditExit();
    EXPECT_EQ(tabGrandeurs[0]->nom, "x");
    EXPECT_EQ(W<QLabel>(f, "DeltaLabel")->text(), "\u0394x");

    angleEnDegre = true;
    W<QLineEdit>(f, "UniteEdit")->setText("rad");
    f.UniteEditExit();
    EXPECT_FALSE(angleEnDegre);
    EXPECT_TRUE(utilisateur.questions.empty());
    // A temperature in degrees Celsius leaves the angles in radians; degrees per second set degrees.
    W<QLineEdit>(f, "UniteEdit")->setText("°C");
    f.UniteEditExit();
    EXPECT_FALSE(angleEnDegre);
    W<QLineEdit>(f, "UniteEdit")->setText("°/s");
    f.UniteEditExit();
    EXPECT_TRUE(angleEnDegre);
    EXPECT_TRUE(utilisateur.questions.empty());
    utilisateur.reponses = {true};
    W<QLineEdit>(f, "UniteEdit")->setText("zorglub");
    f.UniteEditExit();
    ASSERT_EQ(utilisateur.questions.size(), 1u);
    EXPECT_EQ(utilisateur.questions[0].texte, "Unit not recognized: keep it?");
    EXPECT_EQ(tabGrandeurs[0]->nomUnite(), "zorglub");
}

TEST_F(Valeurs, AnglesEtCoefficientsDUnites)
{
    TFValeurs& f = Ouvre();
    angleEnDegre = true;
    f.ChangeAngle(true);
    EXPECT_FALSE(ecoute.Recu(MajValeur));
    f.ChangeAngle(false);
    ASSERT_TRUE(ecoute.Recu(MajValeur));
    EXPECT_EQ(ecoute.recus.back(), std::make_pair(int(MajValeur), std::intptr_t(805)));

    angleEnDegre = true;
    f.PassageEnRadian(false); // asked once; No keeps degrees
    EXPECT_TRUE(angleEnDegre);
    f.PassageEnRadian(false);
    EXPECT_EQ(utilisateur.questions.size(), 1u);
    f.PassageEnRadian(true);
    EXPECT_FALSE(angleEnDegre);

    // The option is saved with the document: switching it is a change Exit asks about.
    utilisateur.reponses = {true};
    modifDonnees = false;
    f.UniteSIBtnClick();
    EXPECT_TRUE(uniteSIActive);
    EXPECT_TRUE(modifDonnees);
    EXPECT_EQ(utilisateur.questions.back().texte, "Include unit coefficients");
    EXPECT_TRUE(W<QToolButton>(f, "UniteSIBtn")->toolTip().startsWith("Calculation WITH "));
    uniteSIActive = false;
}

// Values held with their unit coefficients would take 1 km/h for 1000 m/s: a quantity in such a
// unit turns that mode off when the calculations are compiled, and the values stay as typed.
TEST_F(Valeurs, UneUniteHorsPuissanceDeDixArreteLesCoefficientsSI)
{
    TFValeurs& f = Ouvre();
    tabGrandeurs[0]->AffecteNomUnite(QStringLiteral("km/h"));
    uniteSIActive = true;
    Memo(f, "d=2*t");
    f.CompileMemo();
    EXPECT_FALSE(uniteSIActive);
    EXPECT_TRUE(W<QToolButton>(f, "UniteSIBtn")->toolTip().startsWith("Calculation WITHOUT "));
    const TcodeGrandeur d = IndexNom("d");
    ASSERT_NE(d, grandeurInconnue);
    for (int r = 0; r < 3; ++r)
        EXPECT_DOUBLE_EQ(tabPages[1]->ValeurVar[d][r], 2.0 * r) << r;
}

// A line of the memo that brings such a unit turns the mode off too, and the values of that
// first compilation are already those of the units typed: a constant of 5 km/h times t, and a
// speed of 3t km/h times t, each from a document in which no quantity had that unit yet.
TEST_F(Valeurs, UneLigneEnKmParHeureCalculeSansCoefficientsDesLaPremiereCompilation)
{
    TFValeurs& f = Ouvre();
    const struct {
        const char* memo;
        double attendu[3];
    } cas[] = {{"c=5_km/h\nw=c*t", {0, 5, 10}}, {"v=3*t_km/h\nw=v*t", {0, 3, 12}}};
    for (const auto& c : cas) {
        uniteSIActive = false;
        Memo(f, QString());
        f.CompileMemo();
        uniteSIActive = true;
        Memo(f, QString::fromUtf8(c.memo));
        f.CompileMemo();
        EXPECT_FALSE(uniteSIActive) << c.memo;
        const TcodeGrandeur w = IndexNom("w");
        ASSERT_NE(w, grandeurInconnue) << c.memo;
        for (int r = 0; r < 3; ++r)
            EXPECT_DOUBLE_EQ(tabPages[1]->ValeurVar[w][r], c.attendu[r]) << c.memo << ' ' << r;
    }
}

// With the unit coefficients the values are in SI: the root of km times m is the root of 2000 m
// times 3 m, 77.46 m, and its unit holds, though 10^3 m^2 has no power of ten for a root.
TEST_F(Valeurs, LaRacineDUnProduitDeKmEtDeMetresEstEnMetres)
{
    TFValeurs& f = Ouvre();
    uniteSIActive = true;
    Memo(f, "d=2_km\nx=3_m\nr=sqrt(d*x)");
    f.CompileMemo();
    const TcodeGrandeur r = IndexNom("r");
    ASSERT_NE(r, grandeurInconnue);
    const Tgrandeur& g = *tabGrandeurs[r];
    EXPECT_TRUE(g.Correct);
    EXPECT_EQ(g.nomUnite(), "m");
    EXPECT_NEAR(g.valeurCourante, std::sqrt(6000.0), 1e-9);
    // Shown beside its line with its unit: 77.4597 m to four figures.
    EXPECT_EQ(W<QTextEdit>(f, "ConstGlbEdit")->document()->findBlockByNumber(2).text(), "r=77.46 m");
    uniteSIActive = false;
}

// The tool bars of the sheets hold only buttons that act, and the Parameters bar stays at the top
// of its sheet when neither parameter table is shown.
TEST_F(Valeurs, LesBarresDesFeuilletsRestentEnHaut)
{
    TFValeurs& f = Ouvre();
    for (QToolButton* b : W<QWidget>(f, "VariabSheet")->findChildren<QToolButton*>())
        EXPECT_NE(b->text(), "|");
    if (auto* sousFenetre = qobject_cast<QMdiSubWindow*>(f.parentWidget()))
        sousFenetre->resize(800, 600);
    W<QTabWidget>(f, "Feuillets")->setCurrentWidget(W<QWidget>(f, "ParamSheet"));
    QWidget* feuille = W<QWidget>(f, "ParamSheet");
    QCoreApplication::processEvents();
    ASSERT_FALSE(W<QWidget>(f, "GridParam")->isVisibleTo(feuille));
    ASSERT_FALSE(W<QWidget>(f, "GridParamGlb")->isVisibleTo(feuille));
    ASSERT_GT(feuille->height(), 200);
    EXPECT_LE(W<QWidget>(f, "ToolBarParam")->mapTo(feuille, QPoint(0, 0)).y(), 4);
}

TEST_F(Valeurs, PanneauxDInsertion)
{
    TFValeurs& f = Ouvre();
    QTextEdit* memo = W<QTextEdit>(f, "Memo");
    const auto bouton = [](QWidget* panneau, const char* texte) {
        for (QToolButton* b : panneau->findChildren<QToolButton*>())
            if (b->text() == QString::fromUtf8(texte))
                return b;
        ADD_FAILURE() << texte;
        return static_cast<QToolButton*>(nullptr);
    };
    struct Cas {
        QWidget* panneau;
        const char* bouton;
        const char* insere;
        int caret; // from the start of the memo
    };
    const Cas cas[] = {
        {W<QWidget>(f, "ToolBarProgram"), "IF", "IF(,,)", 3},
        {W<QWidget>(f, "ToolBarProgram"), "[i]", "[i]", 3},
        {W<QWidget>(f, "ToolBarFonctions"), "SIN", "SIN()", 4},
        {W<QWidget>(f, "ToolBarStat"), "PENTE", "PENTE(,)", 6},
        // The blank of the caption is not typed: "ENV (" names no function.
        {W<QWidget>(f, "ToolBarSignal"), "ENV ", "ENV()", 4},
        {W<QWidget>(f, "PanelOperateurs"), "x", "*", 1},
        {W<QWidget>(f, "PanelGrec"), "\u03c0", "\u03c0", 1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.bouton);
        memo->clear();
        QGuiApplication::clipboard()->setText("avant");
        bouton(c.panneau, c.bouton)->click();
        EXPECT_EQ(memo->toPlainText(), QString::fromUtf8(c.insere));
        EXPECT_EQ(memo->textCursor().position(), c.caret);
        // What the user copied is still there to paste.
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "avant");
    }

    // The explanations say what the functions compute: AVG is the mean of the page's rows, MoyF
    // and SommeF run over the Fourier spectrum.
    const struct {
        const char* panneau;
        const char* bouton;
        const char* explication;
    } explications[] = {{"ToolBarSignal", "AVG", "avg(x): mean value of x"},
                        {"ToolBarStat", "MoyF", "MoyF(x): mean of x over the Fourier spectrum"},
                        {"ToolBarStat", "SommeF", "SommeF(x): sum of x over the Fourier spectrum"}};
    for (const auto& e : explications)
        EXPECT_EQ(bouton(W<QWidget>(f, e.panneau), e.bouton)->toolTip(), QString::fromUtf8(e.explication)) << e.bouton;

    // The text inserted replaces the selection.
    memo->setPlainText("y = abc");
    QTextCursor selection = memo->textCursor();
    selection.setPosition(4);
    selection.setPosition(7, QTextCursor::KeepAnchor);
    memo->setTextCursor(selection);
    bouton(W<QWidget>(f, "PanelOperateurs"), "x")->click();
    EXPECT_EQ(memo->toPlainText(), "y = *");

    // A quantity of the list steps over the operator that follows it.
    memo->setPlainText("y = *2");
    QTextCursor c = memo->textCursor();
    c.setPosition(4);
    memo->setTextCursor(c);
    f.RemplitListeGrandeurs();
    const auto items = W<QListWidget>(f, "ListeGrandeur")->findItems("t", Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    W<QListWidget>(f, "ListeGrandeur")->setCurrentItem(items[0]);
    f.ListeGrandeurClick();
    EXPECT_EQ(memo->toPlainText(), "y = t*2");
    EXPECT_EQ(memo->textCursor().position(), 6);
    EXPECT_EQ(f.TexteListeGrandeur(0), "i goes from 0 to Npoints-1");
    EXPECT_TRUE(
        f.TexteListeGrandeur(W<QListWidget>(f, "ListeGrandeur")->row(items[0])).startsWith("t (s) variable"));
}

TEST_F(Valeurs, ConstantePhysiqueEnTeteDuMemo)
{
    new TConstanteUnivDlg(cadre.get());
    TFValeurs& f = Ouvre();
    W<QTextEdit>(f, "Memo")->setPlainText("y = 2*t");
    W<QTabWidget>(f, "GrandeursPC")->setCurrentWidget(W<QWidget>(f, "ConstanteTabSheet"));
    ASSERT_GT(W<QListWidget>(f, "ListConstanteUniv")->count(), 0);
    EXPECT_EQ(W<QListWidget>(f, "ListConstanteUniv")->item(0)->text(),
              ConstanteUnivDlg->titreConstante.value(0));
    W<QListWidget>(f, "ListConstanteUniv")->setCurrentRow(0);
    f.ListConstanteUnivClick();
    const QStringList lignes = f.LignesMemo();
    ASSERT_GE(lignes.size(), 3);
    EXPECT_EQ(lignes[0], "'" + ConstanteUnivDlg->hintConstante.value(0));
    EXPECT_EQ(lignes[1], ConstanteUnivDlg->exprConstante.value(0));
    EXPECT_EQ(lignes[2], "y = 2*t");
    EXPECT_NE(IndexGrandeur(ConstanteUnivDlg->titreConstante.value(0)), grandeurInconnue);
}

TEST_F(Valeurs, LesConstantesPhysiquesSontCellesDe2018)
{
    // The SI's defining constants and those they make exact (F = Na·e, R = Na·kB), and the
    // measured ones as recommended in 2018: each to the digits its expression shows.
    struct Cas {
        const char* nom;
        double valeur;
        int chiffres;
    };
    const double Na = 6.02214076e23;
    const double e = 1.602176634e-19;
    const double kB = 1.380649e-23;
    const Cas cas[] = {{"G", 6.67430e-11, 6},
                       {"c", 299792458, 9},
                       {"μ0", 1.25663706212e-6, 12},
                       {"ε0", 8.8541878128e-12, 11},
                       {"kB", kB, 7},
                       {"h", 6.62607015e-34, 9},
                       {"F", Na * e, 10},
                       {"e", e, 10},
                       {"Na", Na, 9},
                       {"R", Na * kB, 10},
                       {"ua", 149597870700, 12}};
    new TConstanteUnivDlg(cadre.get());
    TFValeurs& f = Ouvre();
    W<QTabWidget>(f, "GrandeursPC")->setCurrentWidget(W<QWidget>(f, "ConstanteTabSheet"));
    auto* liste = W<QListWidget>(f, "ListConstanteUniv");
    for (const Cas& c : cas) {
        const QString nom = QString::fromUtf8(c.nom);
        SCOPED_TRACE(c.nom);
        const auto items = liste->findItems(nom, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        liste->setCurrentItem(items[0]);
        f.ListConstanteUnivClick();
        const TcodeGrandeur g = IndexGrandeur(nom);
        ASSERT_NE(g, grandeurInconnue);
        const double demiUnite = 0.5 * std::pow(10.0, std::floor(std::log10(c.valeur)) - c.chiffres + 1);
        EXPECT_NEAR(tabGrandeurs[g]->valeurCourante, c.valeur, demiUnite);
    }
}

// The "MathPlayer" tab writes the formulas of the document into a page of the program's own
// and has the browser show it each time it becomes active; a page of the user's of the same name,
// in the user folder, keeps its bytes.
TEST_F(Valeurs, OngletMathPlayer)
{
    const QString documents = repertoireDocuments;
    repertoireDocuments = dossier.filePath("Documents/Tavinexo/");
    ASSERT_TRUE(QDir().mkpath(repertoireDocuments));
    QFile sienne(repertoireDocuments + "essai.html");
    ASSERT_TRUE(sienne.open(QIODevice::WriteOnly));
    sienne.write("the user's own page");
    sienne.close();
    avecMathPlayer = true;
    TFValeurs& f = Ouvre();
    Memo(f, "y=2*(t+1)\n");
    f.CompileMemo();
    auto* onglets = W<QTabWidget>(f, "Feuillets");
    ASSERT_TRUE(onglets->isTabVisible(3));
    onglets->setCurrentIndex(3);
    const QString page = FichierPageMathML();
    QFile fichier(page);
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    const QString texte = QString::fromUtf8(fichier.readAll());
    EXPECT_TRUE(texte.contains("<p><b>Phys. quantities</b></p>"));
    EXPECT_TRUE(texte.contains(
        "<m:math display='block'><m:semantics><m:mrow><m:mi>y</m:mi><m:mo>=</m:mo>"
        "<m:mrow><m:mn>2</m:mn><m:mo>&#x00B7;</m:mo><m:mrow><m:mo>(</m:mo><m:mrow><m:mi>t</m:mi>"
        "<m:mo>+</m:mo><m:mn>1</m:mn></m:mrow><m:mo>)</m:mo></m:mrow></m:mrow>"))
        << texte.toStdString();
    EXPECT_EQ(utilisateur.documents, QStringList{page});
    EXPECT_TRUE(W<QTextBrowser>(f, "WebBrowser1")->toPlainText().contains("essai.html"));

    // Shown again at each visit, rewritten with the document's new formulas.
    onglets->setCurrentIndex(2);
    Memo(f, "y=2*(t+1)\nz=y/t\n");
    f.CompileMemo();
    utilisateur.ouvertureReussie = false;
    onglets->setCurrentIndex(3);
    fichier.close();
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    EXPECT_TRUE(fichier.readAll().contains("<m:mi>z</m:mi><m:mo>=</m:mo><m:mfrac>"));
    EXPECT_EQ(utilisateur.messages, QStringList{"Unable to show " + page +
                                                ": no web browser could open it. Open the file in a browser "
                                                "yourself."});

    QTest::mouseClick(W<QPushButton>(f, "BitBtn1"), Qt::LeftButton);
    EXPECT_EQ(utilisateur.documents.last(), "https://www.tavinexo.org/mathml.html");
    EXPECT_EQ(utilisateur.messages.size(), 2);
    ASSERT_TRUE(sienne.open(QIODevice::ReadOnly));
    EXPECT_EQ(sienne.readAll(), "the user's own page");
    sienne.close();

    // "Disable MathPlayer": back to the expressions, the tab hidden until the next activation.
    QTest::mouseClick(W<QPushButton>(f, "Button1"), Qt::LeftButton);
    EXPECT_EQ(onglets->currentIndex(), 2);
    EXPECT_FALSE(onglets->isTabVisible(3));
    f.FormActivate();
    EXPECT_TRUE(onglets->isTabVisible(3));
    repertoireDocuments = documents;
}

// The fields of the control variable read whole once a simulation fills them, also in a small
// window: the check boxes beside them used to squeeze a step of 0.003891 to its tail "891".
TEST_F(Valeurs, LesChampsDeLaSimulationSeLisentEnEntier)
{
    // A small screen, as that of a bare virtual display.
    cadre->resize(640, 480);
    cadre->show();
    Commande("NewSimulationItem")->trigger();
    ASSERT_NE(FValeurs, nullptr);
    TFValeurs& f = *FValeurs;
    const auto tape = [&f](const char* nom, const char* texte) {
        auto* edit = W<QLineEdit>(f, nom);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, texte);
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents();
    };
    const auto lisibles = [&f] {
        for (const char* nom : {"MiniEdit", "MaxiEdit", "NmesEdit", "DeltaEdit"}) {
            SCOPED_TRACE(nom);
            auto* edit = W<QLineEdit>(f, nom);
            ASSERT_TRUE(edit->isVisible());
            QStyleOptionFrame option;
            option.initFrom(edit);
            option.rect = edit->contentsRect();
            option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
            const QRect zone = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
            // The line edit keeps 2 pixels free on each side of its text.
            EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->text()), zone.width() - 4)
                << edit->text().toStdString();
        }
    };
    tape("NmesEdit", "257");
    ASSERT_EQ(tabPages[1]->nmes(), 257);
    EXPECT_EQ(W<QLineEdit>(f, "DeltaEdit")->text(), QStringLiteral("0.003891"));
    lisibles();
    // A step written with a power of ten.
    tape("MaxiEdit", "-0.001");
    const QString pas = W<QLineEdit>(f, "DeltaEdit")->text();
    EXPECT_TRUE(pas.contains(QStringLiteral("\u00B710")) || pas.contains(u'E')) << pas.toStdString();
    lisibles();
}

// The initial values a differential equation makes go with its line: deleted and compiled, the
// equation leaves none of them, but those another line still reads, or another equation starts
// from. An initial value the document already held (as a read makes it) is the equation's too,
// and keeps its value while the equation stays. A compilation that fails on the way (a typo made
// while editing) changes none of this.
TEST_F(Valeurs, LesValeursInitialesPartentAvecLeurEquation)
{
    struct Cas {
        const char* avant;
        const char* apres;
        const char* restent;
        const char* partent;
        const char* echec = nullptr; // a memo compiled between them, refused
    };
    const Cas cas[] = {
        {"v''=-v", "y=2*t", "", "v0 v'0"},
        {"v''=-v\nE=2*v0", "E=2*v0", "v0", "v'0"},
        {"v''=-v\nx'=-x", "x'=-x", "x0", "v0 v'0"},
        {"v''=-v", "v''=-v\n'spring", "v0 v'0", ""},
        {"v''=-v", "y=2*t", "", "v0 v'0", "y=2*"},
        {"v''=-v\nE=2*v0", "E=2*v0", "v0", "v'0", "E=2*v0\ny=2*"},
        {"v''=-v", "v''=-v\ny=2*t", "v0 v'0", "", "v''=-v\ny=2*"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.avant);
        RazDocument();
        TFValeurs& f = Ouvre(acqSimulation);
        // v0 held by the document before its equation is compiled, with its value.
        auto v0 = std::make_unique<Tgrandeur>();
        v0->init(QStringLiteral("v0"), QString(), QString(), Constante);
        v0->fonct->genreC = g_experimentale;
        const TcodeGrandeur indexV0 = AjouteGrandeur(v0);
        tabPages[1]->ValeurConst[indexV0] = 0.5;
        Memo(f, QString::fromLatin1(c.avant));
        f.CompileMemo();
        for (const char* nom : {"v0", "v'0"})
            ASSERT_NE(IndexNom(QString::fromLatin1(nom)), grandeurInconnue) << nom;
        if (c.echec != nullptr) {
            Memo(f, QString::fromLatin1(c.echec));
            utilisateur.erreurs.clear();
            f.CompileMemo();
            ASSERT_EQ(utilisateur.erreurs.size(), 1u);
        }
        Memo(f, QString::fromLatin1(c.apres));
        f.CompileMemo();
        for (const QString& nom : QString::fromLatin1(c.restent).split(u' ', Qt::SkipEmptyParts))
            EXPECT_NE(IndexNom(nom), grandeurInconnue) << nom.toStdString() << " went";
        for (const QString& nom : QString::fromLatin1(c.partent).split(u' ', Qt::SkipEmptyParts))
            EXPECT_EQ(IndexNom(nom), grandeurInconnue) << nom.toStdString() << " stayed";
        if (const TcodeGrandeur k = IndexNom(QStringLiteral("v0")); k != grandeurInconnue)
            EXPECT_EQ(tabPages[1]->ValeurConst[k], 0.5);
        RetireFenetreEnfant(&ecoute);
    }
}
