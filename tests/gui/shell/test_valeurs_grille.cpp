/*
 * Drives the values window of the main frame the way a user would and checks what the document,
 * the grids and the other windows hold afterwards. A test builds quantities and pages in global
 * tables, opens the window through the fixture, then types into cells, clicks buttons or pastes.
 * Results are read back from the page arrays, the grid model, the clipboard, a saved file or a
 * printed PDF, while a listener registered beside the window collects the messages sent.
 * Quantities and pages must exist before the window opens, and the mode and option globals outlive
 * a test, so the fixture resets them on the way out.
 */
#include "cadre_test.h"
#include "grille_test.h"

#include "model/compile_parseur.h"
#include "model/compile_recalcul.h"
#include "platform/impression.h"
#include "reglages/options_reglages.h"
#include "shell/modif.h"
#include "shell/valeurs.h"
#include "shell/valeurs_grille.h"

#include <QClipboard>
#include <QDate>
#include <QHeaderView>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>

#include <cmath>
#include <tuple>

namespace {

// Looks a widget up by type and object name. A wrong name fails the test with that name in the
// output, but the null pointer is still returned, since a fatal assertion can't be used in a
// function that returns a value.
template <class T> T* Controle(const QObject& fenetre, const char* nom)
{
    auto* controle = fenetre.findChild<T*>(QString::fromLatin1(nom));
    EXPECT_NE(controle, nullptr) << nom;
    return controle;
}

// Records the notifications that reach the frame's children.
struct EcouteGrille : TrecepteurMaj {
    // Message codes in order of arrival, repeats included. Tests empty the list just before the
    // step they check, so that earlier edits can't satisfy an expectation.
    QList<int> recus;
    void WMTavMaj(TWMTavMessage& message) override { recus << message.code(); }
};

// Shared fixture: it owns the listener, builds documents straight in the global tables and offers
// helpers that act on a grid by row and column, both counted from 0.
class Grilles : public Cadre {
protected:
    void SetUp() override
    {
        Cadre::SetUp();
        // These globals are set before the frame is created, so a test starts from the same
        // options whatever ran before; a test that needs another value changes it afterwards,
        // before opening the window.
        dispositionFenetres = 1;
        incrementAuto = false;
        avecDataModif = false;
        Cree();
        CableGrandeurs(*cadre);
    }
    void TearDown() override
    {
        // The listener was registered by address and is a member of the fixture, so it has to
        // leave the list before the fixture is destroyed.
        RetireFenetreEnfant(&ecoute);
        DirigeImpressionVersPdf({});
        modeAcquisition = acqClavier;
        incrementAuto = false;
        avecDataModif = false;
        sansTri = false;
        uniteSIActive = false;
        // Some tests write the parameter count by hand, and a count left over would give the next
        // document columns it never asked for.
        NbreParametres[ParamNormal] = 0;
        NbreParametres[ParamGlb] = 0;
        Cadre::TearDown();
    }

    // Adds a quantity to the global table and returns the pointer stored there, found through the
    // index that the insertion gives back. The calculation kind is set separately because init
    // takes only the name, unit, meaning and kind of quantity.
    static Tgrandeur* Ajoute(const QString& nom, TgenreGrandeur genre, TgenreCalcul genreC,
                             const QString& unite = {})
    {
        auto g = std::make_unique<Tgrandeur>();
        g->init(nom, unite, QString(), genre);
        g->fonct->genreC = genreC;
        return tabGrandeurs[AjouteGrandeur(g)];
    }

    // The window on the document made so far, showing `onglet`.
    TFValeurs& Ouvre(const char* onglet = "VariabSheet")
    {
        tabPages[pageCourante]->AffecteVariableP(false);
        cadre->show();
        QApplication::setActiveWindow(cadre.get());
        TFValeurs* f = GrandeursOpen(*cadre);
        // The listener joins after the window has been opened, and the list is emptied again at
        // the end, so a test sees only the messages of its own actions.
        AjouteFenetreEnfant(&ecoute);
        Controle<QTabWidget>(*f, "Feuillets")->setCurrentWidget(Controle<QWidget>(*f, onglet));
        if (avecEquation)
            Ajoute("y", Variable, g_equation, "m");
        // The flag marks the variables table as out of date; it is raised here because y may just
        // have been added behind the window's back.
        f->MajGridVariab = true;
        f->TraceGrid();
        ecoute.recus.clear();
        return *f;
    }

    // Types a text into a cell of the grid as the user does, then Enter.
    static void Tape(QTableView* grille, int ligne, int colonne, const QString& texte)
    {
        // The editor's content is selected and deleted before typing, so the text replaces the old
        // value instead of joining it. With an empty text no key follows, which is how a test
        // empties a cell.
        EXPECT_TRUE(TapeCellule(grille, ligne, colonne,
                                [&texte](QWidget* editeur) {
                                    QTest::keyClick(editeur, Qt::Key_A, Qt::ControlModifier);
                                    QTest::keyClick(editeur, Qt::Key_Delete);
                                    QTest::keyClicks(editeur, texte);
                                }))
            << ligne << "," << colonne;
    }
    // Text as displayed, so it carries the column's formatting and rounding; exact values are
    // checked in the page arrays instead.
    static QString Cellule(QTableView* grille, int ligne, int colonne)
    {
        return grille->model()->index(ligne, colonne).data().toString();
    }
    static bool Editable(QTableView* grille, int ligne, int colonne)
    {
        return grille->model()->flags(grille->model()->index(ligne, colonne)).testFlag(Qt::ItemIsEditable);
    }

    // A keyboard document: t and x typed, a text column, and y solved from an equation (added
    // once the window has compiled its memo, which keeps only what the memo defines).
    static void DocumentClavier(int lignes)
    {
        // The order of insertion fixes the indexes used throughout: t is 0, x is 1, note is 2, and
        // y, when asked for, is 3.
        Ajoute("t", Variable, g_experimentale, "s");
        Ajoute("x", Variable, g_experimentale, "m");
        Ajoute("note", Variable, g_texte);
        CreePages(1, lignes);
        // Row r holds t = r/2 and x = 10 - r, so three rows give t = 0, 0.5, 1 and x = 10, 9, 8.
        // The expected numbers of the tests below come from these.
        for (int r = 0; r < lignes; ++r) {
            tabPages[1]->ValeurVar[0][r] = r * 0.5;
            tabPages[1]->ValeurVar[1][r] = 10 - r;
        }
    }

    EcouteGrille ecoute;
    bool avecEquation = false;
};

TEST_F(Grilles, TableMontreTitresUnitesEtColonnesDIncertitude)
{
    DocumentClavier(3);
    avecEquation = true;
    TFValeurs& f = Ouvre();
    QTableView* grille = Controle<QTableView>(f, "gridVariab");
    QAbstractItemModel& m = *grille->model();
    EXPECT_EQ(m.columnCount(), 4);
    EXPECT_EQ(m.rowCount(), 4); // three rows and the entry row
    EXPECT_EQ(m.headerData(0, Qt::Horizontal, roleTitre).toString(), "t");
    EXPECT_EQ(m.headerData(1, Qt::Horizontal, roleUnite).toString(), "m");
    // Rows of this table are numbered from 0, so with three rows the entry row is headed 3. The
    // parameter table numbers its pages from 1.
    EXPECT_EQ(m.headerData(3, Qt::Vertical).toString(), "3");
    EXPECT_EQ(Cellule(grille, 1, 1), tabGrandeurs[1]->formatNombre(9));
    EXPECT_EQ(Cellule(grille, 3, 1), "");
    for (int c = 0; c < 4; ++c)
        EXPECT_TRUE(Editable(grille, 0, c)) << c;

    // The uncertainty buttons of the two tabs stand for one setting: clicking one checks the other
    // and turns on the global option.
    Controle<QToolButton>(f, "DeltaBtn")->click();
    EXPECT_TRUE(Controle<QToolButton>(f, "DeltaParamBtn")->isChecked());
    EXPECT_TRUE(avecEllipse);
    // Each of the four variables now takes two columns, value then uncertainty: u(x) is column 2·1
    // + 1 = 3 and y moves to 2·3 = 6.
    EXPECT_EQ(m.columnCount(), 8);
    EXPECT_EQ(m.headerData(3, Qt::Horizontal, roleTitre).toString(), "u(x)");
    EXPECT_EQ(m.headerData(6, Qt::Horizontal, roleTitre).toString(), "y");
    // Column 2k + 2 of the grid (k·2 + 1 here, the row numbers being headers) is variable k's
    // uncertainty.
    Tape(grille, 1, 3, "0.2");
    // The typed number lands in the uncertainty array at row 1, and the value beside it is still
    // 10 - 1 = 9.
    EXPECT_DOUBLE_EQ(tabPages[1]->IncertVar[1][1], 0.2);
    EXPECT_DOUBLE_EQ(tabPages[1]->ValeurVar[1][1], 9);
    EXPECT_TRUE(ecoute.recus.contains(MajIncertitude));
    EXPECT_FALSE(Editable(grille, 0, 5)); // a text has no uncertainty

    // Copy gives the grid as tab-separated lines, titles and units first, without the row numbers
    // nor the entry row: the text a spreadsheet takes.
    Controle<QToolButton>(f, "DeltaBtn")->click();
    // The uncertainty columns were switched off just before, so the copy has four columns again.
    Controle<QToolButton>(f, "CopyGridBtn")->click();
    const QStringList lignes = QGuiApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    // Two heading lines and three rows of data; the entry row would have made six.
    ASSERT_EQ(lignes.size(), 5);
    // Every field is followed by a tab, the last one too, and a quantity without a unit leaves an
    // empty field so that the columns stay aligned.
    EXPECT_EQ(lignes[0], "t\tx\tnote\ty\t");
    EXPECT_EQ(lignes[1], "s\tm\t\tm\t");
    for (int r = 0; r < 3; ++r) {
        QString attendue;
        for (int c = 0; c < 4; ++c)
            attendue += Cellule(grille, r, c) + '\t';
        EXPECT_EQ(lignes[r + 2], attendue) << r;
    }
}

// When the data come from outside the keyboard, the measured columns are read-only and there is no
// entry row, while the text column and the equation's column can still be edited. Allowing data
// changes brings back both the entry row and the editing.
TEST_F(Grilles, DocumentDUneAcquisitionExterieureSansLigneDEntree)
{
    for (TmodeAcquisition mode : {acqExterne, acqSon, acqVideo}) {
        SCOPED_TRACE(int(mode));
        // The frame is created once per test, so each pass has to empty the document itself; the
        // option is also put back because the previous pass ended with it on.
        RazDocument();
        DocumentClavier(3);
        avecEquation = true;
        modeAcquisition = mode;
        avecDataModif = false;
        TFValeurs& f = Ouvre();
        QTableView* grille = Controle<QTableView>(f, "gridVariab");
        EXPECT_EQ(grille->model()->rowCount(), 3);
        EXPECT_FALSE(Editable(grille, 0, 0));
        EXPECT_FALSE(Editable(grille, 0, 1));
        EXPECT_TRUE(Editable(grille, 0, 2));
        EXPECT_TRUE(Editable(grille, 0, 3));
        // isVisibleTo looks at the hidden state of the button and its parents up to the window, so
        // the answer doesn't depend on the window being on screen.
        EXPECT_FALSE(Controle<QToolButton>(f, "RazBtn")->isVisibleTo(&f));

        avecDataModif = true;
        // Changing the global alone doesn't alter the table: it has to be marked out of date and
        // traced again before the entry row appears.
        f.MajGridVariab = true;
        f.TraceGridVariab();
        EXPECT_EQ(grille->model()->rowCount(), 4);
        EXPECT_TRUE(Editable(grille, 0, 0));
    }
}

// A row typed at the bottom is counted only once its last experimental column is entered. Here
// that is x, although the text column note comes after it.
TEST_F(Grilles, LaLigneDEntreeAjouteUneLigneParLaDerniereColonneExperimentale)
{
    DocumentClavier(2);
    TFValeurs& f = Ouvre();
    QTableView* grille = Controle<QTableView>(f, "gridVariab");
    Tape(grille, 2, 0, "7");
    // The 7 is stored at index 2, one past the two counted rows: the entry row lives in the page
    // arrays just beyond nmes, without being part of the data yet.
    EXPECT_EQ(tabPages[1]->nmes(), 2);
    EXPECT_DOUBLE_EQ(tabPages[1]->ValeurVar[0][2], 7);
    EXPECT_EQ(Cellule(grille, 2, 0), tabGrandeurs[0]->formatNombre(7));
    // Enter went on to the next editable column of the row.
    EXPECT_EQ(grille->currentIndex(), grille->model()->index(2, 1));
    EXPECT_FALSE(ecoute.recus.contains(MajLigne));

    Tape(grille, 2, 1, "3");
    // Entering x completes the row: the count goes from 2 to 3, the other windows are told, and a
    // fresh empty entry row follows as the fourth row.
    EXPECT_EQ(tabPages[1]->nmes(), 3);
    EXPECT_TRUE(modifDonnees);
    EXPECT_TRUE(ecoute.recus.contains(MajLigne));
    EXPECT_EQ(grille->model()->rowCount(), 4);
    EXPECT_EQ(Cellule(grille, 3, 0), "");
    EXPECT_EQ(grille->model()->headerData(3, Qt::Vertical).toString(), "3");
    // The new row's first column is next.
    EXPECT_EQ(grille->currentIndex(), grille->model()->index(3, 0));
}

TEST_F(Grilles, IncrementAutomatiqueProposeLaValeurSuivante)
{
    // With a single experimental column, each Enter completes a row, so three typed values make
    // three rows.
    Ajoute("t", Variable, g_experimentale, "s");
    CreePages(1, 0);
    incrementAuto = true;
    TFValeurs& f = Ouvre();
    QTableView* grille = Controle<QTableView>(f, "gridVariab");
    // Each series typed on an emptied page, and the value proposed next; negative values too
    // (their step of the last digit is written with the sign).
    const std::pair<QStringList, double> series[] = {
        {{"0.10", "0.20", "0.30"}, 0.4},
        {{"-0.50", "-0.40", "-0.30"}, -0.2},
        {{"-15", "-10", "-5"}, 0},
    };
    // Each series goes on by its own step: 0.30 + 0.10 = 0.4, -0.30 + 0.10 = -0.2 and -5 + 5 = 0.
    for (const auto& [tapees, suivante] : series) {
        SCOPED_TRACE(tapees.join(' ').toStdString());
        tabPages[1]->EcritNmes(0);
        f.MajGridVariab = true;
        f.TraceGrid();
        for (int r = 0; r < 3; ++r)
            Tape(grille, r, 0, tapees[r]);
        ASSERT_EQ(tabPages[1]->nmes(), 3);
        // The proposal is both shown and stored at index 3, past the three counted rows. The
        // stored number is compared with a tolerance because decimal steps aren't exact in binary.
        EXPECT_EQ(Cellule(grille, 3, 0), tabGrandeurs[0]->formatNombre(suivante));
        EXPECT_NEAR(tabPages[1]->ValeurVar[0][3], suivante, 1e-12);
    }
    // The proposed value is typed on with Enter.
    Tape(grille, 3, 0, Cellule(grille, 3, 0) + "1");
    // A proposal doesn't count as a row by itself; it takes Enter in the cell to bring the count
    // from 3 to 4.
    EXPECT_EQ(tabPages[1]->nmes(), 4);
}

TEST_F(Grilles, EditionDesCellules)
{
    DocumentClavier(3);
    TFValeurs& f = Ouvre();
    QTableView* grille = Controle<QTableView>(f, "gridVariab");

    // The text shown, typed again: nothing stored, nothing sent.
    tabPages[1]->ValeurVar[1][0] = 1.0 / 3;
    grille->viewport()->update();
    // The cell shows 1/3 rounded. Reading that text back into the page would replace the
    // full-precision value by the rounded one, so an unchanged text must leave the value alone.
    Tape(grille, 0, 1, Cellule(grille, 0, 1));
    EXPECT_DOUBLE_EQ(tabPages[1]->ValeurVar[1][0], 1.0 / 3);
    EXPECT_TRUE(ecoute.recus.isEmpty());

    // Text that is no number: the stored value stays, no message.
    Tape(grille, 1, 1, "douze");
    EXPECT_DOUBLE_EQ(tabPages[1]->ValeurVar[1][1], 9);
    EXPECT_EQ(Cellule(grille, 1, 1), tabGrandeurs[1]->formatNombre(9));
    EXPECT_TRUE(utilisateur.erreurs.empty());
    EXPECT_TRUE(ecoute.recus.isEmpty());

    // An emptied cell holds no value.
    Tape(grille, 1, 1, "");
    // Emptying a cell stores NaN, the mark of a missing value, whereas the unreadable text above
    // left the 9 in place.
    EXPECT_TRUE(std::isnan(tabPages[1]->ValeurVar[1][1]));
    EXPECT_TRUE(ecoute.recus.contains(MajValeur));

    Tape(grille, 0, 2, "bleu");
    // Texts are kept apart from the numbers and are read by variable, then row.
    EXPECT_EQ(tabPages[1]->getTexteVar(2, 0), "bleu");

    // "Recalculate" tells the other windows.
    ecoute.recus.clear();
    Controle<QToolButton>(f, "RandomBtnBis")->click();
    EXPECT_TRUE(ecoute.recus.contains(MajValeur));
}

// A duration typed as the column shows it, a sign and days included, reads as the value shown.
TEST_F(Grilles, DureesTapeesAvecSigneEtJours)
{
    DocumentClavier(3);
    tabGrandeurs[0]->FormatU = fLongueDuree;
    TFValeurs& f = Ouvre();
    QTableView* grille = Controle<QTableView>(f, "gridVariab");
    // Without days, two fields are minutes and seconds: -1:30 is -(60 + 30) = -90. After days they
    // are hours and minutes: -2d 3:00 is -(172800 + 10800) = -183600, and 1j 2:05 is 86400 + 7200
    // + 300 = 93900. The sign covers the whole duration, and both j and d are read while d is
    // shown.
    const std::tuple<const char*, double, const char*> cas[] = {
        {"-1:30", -90, "-00:01:30"},
        {"-2d 3:00", -183600, "-2d 03:00"},
        {"1j 2:05", 93900, "1d 02:05"},
    };
    for (const auto& [tape, valeur, montre] : cas) {
        SCOPED_TRACE(tape);
        Tape(grille, 1, 0, QString::fromUtf8(tape));
        EXPECT_DOUBLE_EQ(tabPages[1]->ValeurVar[0][1], valeur);
        EXPECT_EQ(Cellule(grille, 1, 0), QString::fromUtf8(montre));
    }
}

// A derivative takes its value from several rows, so one typed value must also refresh the results
// of the rows around it, not just those of its own row.
TEST_F(Grilles, UneValeurTapeeRecalculeLesColonnesTireesDesLignesVoisines)
{
    Ajoute("t", Variable, g_experimentale, "s");
    Ajoute("x", Variable, g_experimentale, "m");
    CreePages(1, 6);
    // t = r and x = r², so row 3 holds 9 until 20 is typed there and bends the curve.
    for (int r = 0; r < 6; ++r) {
        tabPages[1]->ValeurVar[0][r] = r;
        tabPages[1]->ValeurVar[1][r] = r * r;
    }
    TFValeurs& f = Ouvre();
    Controle<QTextEdit>(f, "Memo")->setPlainText("v=diff(x,t)");
    f.CompileMemo();
    // v exists only once the memo has been compiled, so its index is looked up by name after that,
    // and the test stops if the compilation didn't create it.
    const TcodeGrandeur v = IndexNom("v");
    ASSERT_NE(v, grandeurInconnue);
    Controle<QTabWidget>(f, "Feuillets")->setCurrentWidget(Controle<QWidget>(f, "VariabSheet"));
    QTableView* grille = Controle<QTableView>(f, "gridVariab");
    ecoute.recus.clear();

    Tape(grille, 3, 1, "20");
    ASSERT_EQ(tabPages[1]->ValeurVar[1][3], 20);
    // The column is copied as the edit left it, then the full recalculation of the page gives the
    // reference to compare with.
    const TVecteur apresEdition = tabPages[1]->ValeurVar[v];
    RecalculP(*tabPages[1]);
    // Row 3, which was edited, and its neighbours on both sides.
    for (int r = 2; r <= 4; ++r)
        EXPECT_DOUBLE_EQ(apresEdition[r], tabPages[1]->ValeurVar[v][r]) << r;
    // Row 2 wasn't typed into, so its cell shows that the display follows the neighbours too. The
    // stored value is multiplied by the display coefficient before formatting, as the column may
    // be shown with a prefix.
    EXPECT_EQ(Cellule(grille, 2, 2), tabGrandeurs[v]->formatNombre(tabPages[1]->ValeurVar[v][2] * tabGrandeurs[v]->CoeffAff));
    EXPECT_TRUE(ecoute.recus.contains(MajValeur));
}

// With the option that calculates in SI units, a value typed in a column in mm leaves the row's
// propagated uncertainties in m, as the page's recalculation gives them: 2·0.1 mm is 2·10⁻⁴ m.
TEST_F(Grilles, UneValeurTapeeEnUnitePrefixeeGardeLesIncertitudesEnSI)
{
    uniteSIActive = true;
    Ajoute("t", Variable, g_experimentale, "s");
    Ajoute("x", Variable, g_experimentale, "mm");
    CreePages(1, 4);
    for (int r = 0; r < 4; ++r) {
        tabPages[1]->ValeurVar[0][r] = r;
        tabPages[1]->ValeurVar[1][r] = 10 + r;
        // Each x carries an uncertainty of 0.1 in the column's own unit, that is 0.1 mm.
        tabPages[1]->IncertVar[1].Ecrit(static_cast<std::size_t>(r), 0.1);
    }
    TFValeurs& f = Ouvre();
    Controle<QTextEdit>(f, "Memo")->setPlainText("d=2*x\ne=d+x");
    f.CompileMemo();
    const TcodeGrandeur d = IndexNom("d");
    const TcodeGrandeur e = IndexNom("e");
    ASSERT_NE(d, grandeurInconnue);
    ASSERT_NE(e, grandeurInconnue);
    Controle<QTabWidget>(f, "Feuillets")->setCurrentWidget(Controle<QWidget>(f, "VariabSheet"));
    QTableView* grille = Controle<QTableView>(f, "gridVariab");

    Tape(grille, 2, 1, "20");
    // The typed column stays in mm in the page; only calculated results are in SI units, so d
    // below is 2 × 0.020 m = 0.04 m.
    ASSERT_EQ(tabPages[1]->ValeurVar[1][2], 20);
    const Tpage& page = *tabPages[1];
    EXPECT_NEAR(page.ValeurVar[d][2], 0.04, 1e-15);
    EXPECT_NEAR(page.IncertVar[d][2], 2e-4, 1e-15);
    // e = d + x, their uncertainties taken apart: √(0.2² + 0.1²) mm.
    EXPECT_NEAR(page.IncertVar[e][2], std::sqrt(0.05) * 1e-3, 1e-15);
    // The conversion to metres made for the calculation mustn't remain in the typed column: its
    // uncertainty is still 0.1 mm.
    EXPECT_NEAR(page.IncertVar[1][2], 0.1, 1e-15);
}

TEST_F(Grilles, LesLignesTapeesEtLeMemoCompileAtteignentLaSauvegardeAutomatique)
{
    const VueProgrammeEssai programme;
    Ajoute("t", Variable, g_experimentale, "s");
    Ajoute("x", Variable, g_experimentale, "m");
    CreePages(1, 0);
    TFValeurs& f = Ouvre();
    auto* memo = Controle<QTextEdit>(f, "Memo");
    memo->setPlainText("v=2*x");
    f.CompileMemo();
    Controle<QTabWidget>(f, "Feuillets")->setCurrentWidget(Controle<QWidget>(f, "VariabSheet"));
    QTableView* grille = Controle<QTableView>(f, "gridVariab");
    const QString sauvegarde = cadre->nomFichierSauvegarde;
    // The file is deleted before each stage, so finding it afterwards proves that this stage wrote
    // it.
    QFile::remove(sauvegarde);

    // Nine rows typed: the autosave writes them.
    for (int r = 0; r < 9; ++r) {
        Tape(grille, r, 0, QString::number(r));
        Tape(grille, r, 1, QString::number(10 + r));
    }
    ASSERT_EQ(tabPages[1]->nmes(), 9);
    // The test waits for the save to finish before looking for the file or deleting it.
    cadre->AttendSauvegarde();
    ASSERT_TRUE(QFile::exists(sauvegarde));
    QFile::remove(sauvegarde);

    // A compilation that adds no quantity writes nothing within ten minutes, and the document
    // again, memo included, after them.
    memo->setPlainText("v=3*x");
    f.CompileMemo();
    cadre->AttendSauvegarde();
    EXPECT_FALSE(QFile::exists(sauvegarde));
    // The time of the last save is counted in days, and 1/144 of a day is ten minutes. Moving it
    // back by 1.01/144, about 10.1 minutes, spares the test the wait.
    cadre->HeureSauvegarde -= 1.01 / 144;
    memo->setPlainText("v=4*x");
    f.CompileMemo();
    cadre->AttendSauvegarde();
    QFile fichier(sauvegarde);
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    const QByteArray contenu = fichier.readAll();
    EXPECT_TRUE(contenu.contains("v=4*x"));
    // The saved text must hold the nine typed rows as well as the latest memo.
    EXPECT_TRUE(contenu.contains("&9 VALEUR VAR"));
    EXPECT_TRUE(modifDonnees) << "the autosave is no save of the user's";
}

// At the maximum number of rows the entry row is still displayed, but a value entered in it must
// not add a row or announce one.
TEST_F(Grilles, PagePleineNAjouteRien)
{
    Ajoute("t", Variable, g_experimentale, "s");
    CreePages(1, 0);
    tabPages[1]->EcritNmes(NbreLignesMax);
    ASSERT_EQ(tabPages[1]->nmes(), NbreLignesMax);
    TFValeurs& f = Ouvre();
    QTableView* grille = Controle<QTableView>(f, "gridVariab");
    EXPECT_EQ(grille->model()->rowCount(), NbreLignesMax + 1);
    // t is the only experimental column, so on a page with room this Enter would have completed a
    // row.
    Tape(grille, NbreLignesMax, 0, "5");
    EXPECT_EQ(tabPages[1]->nmes(), NbreLignesMax);
    EXPECT_EQ(grille->model()->rowCount(), NbreLignesMax + 1);
    EXPECT_FALSE(ecoute.recus.contains(MajLigne));
}

// Deleting rows must keep a half-typed entry row: its value moves up with the table instead of
// being lost.
TEST_F(Grilles, SupprimerDesLignesGardeLaLigneEnCours)
{
    DocumentClavier(4);
    TFValeurs& f = Ouvre();
    QTableView* grille = Controle<QTableView>(f, "gridVariab");
    // Only t is entered, so the row isn't counted; the 8 waits at index 4, after the four data
    // rows.
    Tape(grille, 4, 0, "8");
    grille->selectionModel()->select(
        QItemSelection(grille->model()->index(1, 0), grille->model()->index(2, 1)),
        QItemSelectionModel::ClearAndSelect);
    // Answers are queued before the action that asks the question, here yes to the deletion.
    utilisateur.reponses = {true};
    grille->setFocus();
    QTest::keyClick(grille, Qt::Key_Delete);
    ASSERT_EQ(utilisateur.questions.size(), 1u);
    EXPECT_EQ(utilisateur.questions[0].texte, "Deletion of selected data");
    // Rows 1 and 2 go, leaving the former rows 0 and 3, so x at index 1 is now 10 - 3 = 7 and the
    // pending 8 is found in row 2.
    EXPECT_EQ(tabPages[1]->nmes(), 2);
    EXPECT_DOUBLE_EQ(tabPages[1]->ValeurVar[1][1], 7);
    EXPECT_EQ(Cellule(grille, 2, 0), tabGrandeurs[0]->formatNombre(8));
    EXPECT_TRUE(ecoute.recus.contains(MajLigne));

    utilisateur.reponses = {true};
    Controle<QToolButton>(f, "RazBtn")->click();
    EXPECT_EQ(utilisateur.questions.back().texte, "Clearing the current page");
    EXPECT_EQ(tabPages[1]->nmes(), 0);
}

TEST_F(Grilles, TriParUneVariableEtCollage)
{
    DocumentClavier(3);
    TFValeurs& f = Ouvre();
    // x decreases: sorting by it brings it first and orders the rows.
    f.TrierVariables(1);
    // Sorting swaps the quantities themselves, so from here index 0 is x and index 1 is t. The x
    // values 10, 9, 8 become 8, 9, 10 and their t values follow, 1 then 0.5 then 0.
    EXPECT_EQ(tabGrandeurs[0]->nom, "x");
    EXPECT_DOUBLE_EQ(tabPages[1]->ValeurVar[0][0], 8);
    EXPECT_DOUBLE_EQ(tabPages[1]->ValeurVar[1][0], 1);
    EXPECT_TRUE(ecoute.recus.contains(MajTri));
    QTableView* grille = Controle<QTableView>(f, "gridVariab");
    EXPECT_EQ(grille->model()->headerData(0, Qt::Horizontal, roleTitre).toString(), "x");

    grille->setCurrentIndex(grille->model()->index(0, 0));
    // Tab and comma both separate fields. The second line gives x = 2 and a text that is no
    // number, so t of that row keeps its 0.5.
    QGuiApplication::clipboard()->setText("1.5\t2.5\n2,abc\n");
    ecoute.recus.clear();
    f.PasteRange();
    EXPECT_DOUBLE_EQ(tabPages[1]->ValeurVar[0][0], 1.5);
    EXPECT_DOUBLE_EQ(tabPages[1]->ValeurVar[1][0], 2.5);
    EXPECT_DOUBLE_EQ(tabPages[1]->ValeurVar[0][1], 2);
    EXPECT_DOUBLE_EQ(tabPages[1]->ValeurVar[1][1], 0.5); // "abc" left out
    // One notice for the whole paste, and the document is changed.
    EXPECT_EQ(ecoute.recus, QList<int>{MajValeur});
    EXPECT_TRUE(modifDonnees);
}

// A paste is the values typed one by one, with a single notice: only into cells a user may type
// into, a value in the entry row adding its row (so the next line goes into the row after), a
// text the cell already shows changing nothing.
TEST_F(Grilles, CollerCommeDesValeursTapees)
{
    // One paste: the cell it starts from, the clipboard text, the messages expected in order, and
    // the row count and data expected afterwards. An empty text stands for whatever the first two
    // cells display.
    struct Cas {
        const char* nom;
        int ligne, colonne;
        QString texte;
        bool simulee;
        QList<int> notices;
        int nmes;
        std::vector<std::pair<double, double>> tx; // t and x of each row after
    };
    // Pasting two lines from the entry row completes row 3, then row 4, so the count goes from 3
    // to 5 with a single row message. A lone t in the entry row is stored but completes nothing,
    // hence a value message and still 3 rows. On a simulated page the paste changes nothing.
    const Cas cas[] = {
        {"over rows", 1, 0, "4\t7\n5\t6\n", false, {MajValeur}, 3, {{0, 10}, {4, 7}, {5, 6}}},
        {"into the entry row", 3, 0, "4\t7\n5\t6\n", false, {MajLigne}, 5,
         {{0, 10}, {0.5, 9}, {1, 8}, {4, 7}, {5, 6}}},
        {"one cell of the entry row", 3, 0, "4\n", false, {MajValeur}, 3, {{0, 10}, {0.5, 9}, {1, 8}}},
        {"as shown", 0, 0, "", false, {}, 3, {{0, 10}, {0.5, 9}, {1, 8}}},
        {"into a simulated page", 0, 0, "4\t7\n", true, {}, 3, {{0, 10}, {0.5, 9}, {1, 8}}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        RazDocument();
        DocumentClavier(3);
        tabPages[1]->Experimentale = !c.simulee;
        TFValeurs& f = Ouvre();
        QTableView* grille = Controle<QTableView>(f, "gridVariab");
        grille->setCurrentIndex(grille->model()->index(c.ligne, c.colonne));
        QGuiApplication::clipboard()->setText(c.texte.isEmpty() ? Cellule(grille, 0, 0) + "\t" +
                                                                      Cellule(grille, 0, 1) + "\n"
                                                                : c.texte);
        // Rows displayed beyond the counted ones, measured before the paste since it depends on
        // the kind of page; the same difference afterwards shows that the model grew along with
        // the data.
        const int entree = grille->model()->rowCount() - tabPages[1]->nmes();
        // Building the document may have set the flag, so it is lowered for the check below to
        // concern the paste alone.
        modifDonnees = false;
        f.PasteRange();
        EXPECT_EQ(ecoute.recus, c.notices);
        EXPECT_EQ(bool(modifDonnees), !c.notices.isEmpty());
        ASSERT_EQ(tabPages[1]->nmes(), c.nmes);
        // The grid heard of each row added.
        EXPECT_EQ(grille->model()->rowCount() - c.nmes, entree);
        for (int r = 0; r < c.nmes; ++r) {
            EXPECT_DOUBLE_EQ(tabPages[1]->ValeurVar[0][r], c.tx[r].first) << r;
            EXPECT_DOUBLE_EQ(tabPages[1]->ValeurVar[1][r], c.tx[r].second) << r;
        }
    }
}

// ---- Parameter tables

TEST_F(Grilles, ParametresDesPagesEtParametresGlobaux)
{
    Ajoute("t", Variable, g_experimentale, "s");
    Tgrandeur* a = Ajoute("a", Constante, g_experimentale, "m");
    CreePages(2, 2);
    // Each page's constant a equals its page number, which makes a value written to the wrong page
    // visible.
    for (int p = 1; p <= 2; ++p)
        tabPages[p]->ValeurConst[a->indexG] = p;
    // Fitted parameters start at index 1 in their table, and their count has to be set by hand
    // here.
    Tgrandeur* k = tabParametres[ParamNormal][1];
    k->init("k", "s", QString(), ParamNormal);
    NbreParametres[ParamNormal] = 1;
    tabPages[1]->ValeurParam[ParamNormal][1] = 2.5;
    TFValeurs& f = Ouvre("ParamSheet");
    // A constant given a plain number in the memo becomes a global one, shown in the second table
    // rather than page by page.
    f.FixeLignesMemo({"g0 = 9.81"});
    f.CompileMemo();
    Tgrandeur* g0 = tabGrandeurs[IndexGrandeur("g0")];
    ASSERT_NE(g0, nullptr);
    ASSERT_EQ(g0->genreG, ConstanteGlb);
    f.TraceGridParam();
    ecoute.recus.clear();
    QTableView* grille = Controle<QTableView>(f, "GridParam");
    QTableView* glb = Controle<QTableView>(f, "GridParamGlb");
    // One row per page and no extra row, as this isn't a simulation; the columns are the constant
    // a, then the fitted parameter k, whose value can't be typed.
    EXPECT_EQ(grille->model()->rowCount(), 2);
    EXPECT_EQ(grille->model()->columnCount(), 2);
    EXPECT_EQ(grille->model()->headerData(1, Qt::Horizontal, roleTitre).toString(), "k");
    EXPECT_EQ(Cellule(grille, 0, 1), k->formatNombre(2.5));
    EXPECT_TRUE(Editable(grille, 0, 0));
    EXPECT_FALSE(Editable(grille, 0, 1));
    EXPECT_FALSE(Controle<QToolButton>(f, "TriPageBtn")->isVisibleTo(&f));
    EXPECT_TRUE(Controle<QToolButton>(f, "DeleteParamBtn")->isVisibleTo(&f));
    EXPECT_TRUE(glb->isVisibleTo(&f));

    Tape(grille, 1, 0, "4");
    // Row 1 of the grid is page 2, since pages are numbered from 1.
    EXPECT_DOUBLE_EQ(tabPages[2]->ValeurConst[a->indexG], 4);
    EXPECT_TRUE(ecoute.recus.contains(MajConstante));
    Tape(grille, 1, 0, "quatre");
    EXPECT_DOUBLE_EQ(tabPages[2]->ValeurConst[a->indexG], 4);
    Tape(grille, 1, 0, "");
    EXPECT_TRUE(std::isnan(tabPages[2]->ValeurConst[a->indexG]));

    Controle<QToolButton>(f, "DeltaParamBtn")->click();
    EXPECT_TRUE(Controle<QToolButton>(f, "DeltaBtn")->isChecked());
    // The uncertainty of the page constant, then of the global constant.
    Tape(grille, 0, 1, "0.1");
    EXPECT_DOUBLE_EQ(tabPages[1]->IncertConst[a->indexG], 0.1);
    // The value of g0 comes from the memo, so its cell is read-only and only the uncertainty
    // beside it can be typed.
    EXPECT_FALSE(Editable(glb, 0, 0));
    ecoute.recus.clear();
    Tape(glb, 0, 1, "0.02");
    EXPECT_DOUBLE_EQ(g0->IncertCourante, 0.02);
    EXPECT_TRUE(ecoute.recus.contains(MajIncertitude));

    // The fitted parameter's title opens its properties.
    bool ouvert = false;
    // The handler is installed before the double click because a modal dialog holds up the caller
    // until it closes; the handler itself has to dismiss it.
    QuandModal<TModifDlg>([&ouvert](TModifDlg* dlg) {
        ouvert = true;
        dlg->reject();
    });
    // With uncertainties shown the columns are a, u(a), k, u(k), so section 2 is k.
    Q_EMIT grille->horizontalHeader()->sectionDoubleClicked(2);
    EXPECT_TRUE(ouvert);

    Controle<QToolButton>(f, "CopyParamBtn")->click();
    const QStringList lignes = QGuiApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    // Unlike the copy of the variables table, this one starts with the page numbers; the global
    // constants are in the same clipboard text.
    EXPECT_EQ(lignes[0], "Page\ta\tu(a)\tk\tu(k)\t");
    EXPECT_TRUE(lignes[1].startsWith("No.\tm\tm\ts"));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains("g0\tu(g0)"));
}

// A global constant worked out in centimetres is shown, like the columns of the tables, with a
// prefix that the unit takes: 0.005 cm as 50 µm, not as 5 times 10⁻⁵ m.
TEST_F(Grilles, PrefixeDesConstantesGlobalesDansLUnite)
{
    Ajoute("t", Variable, g_experimentale, "s");
    CreePages(1, 2);
    TFValeurs& f = Ouvre("ParamSheet");
    f.FixeLignesMemo({"g0 = 1"});
    f.CompileMemo();
    Tgrandeur* g0 = tabGrandeurs[IndexGrandeur("g0")];
    ASSERT_NE(g0, nullptr);
    // The value is held in centimetres with no unit imposed by the user's text, and two fixed
    // decimals make the displayed strings exact.
    g0->AffecteNomUnite("cm");
    g0->UniteDonnee = false;
    g0->FormatU = fFixed;
    g0->PrecisionU = 2;
    QTableView* glb = Controle<QTableView>(f, "GridParamGlb");
    // In turn: 0.005 cm is 50 µm, 0.25 cm is 2500 µm, 250 cm keeps its unit, and 20000 cm is 200
    // m.
    const std::tuple<double, const char*, const char*> cas[] = {
        {0.005, "µm", "50.00"},
        {0.25, "µm", "2500.00"},
        {250, "cm", "250.00"},
        {20000, "m", "200.00"},
    };
    for (const auto& [valeur, unite, texte] : cas) {
        SCOPED_TRACE(valeur);
        // The value is set directly, so the table has to be traced again for the header's unit and
        // the cell to follow.
        g0->valeurCourante = valeur;
        f.TraceGridParam();
        EXPECT_EQ(glb->model()->headerData(0, Qt::Horizontal, roleUnite).toString(), QString::fromUtf8(unite));
        EXPECT_EQ(Cellule(glb, 0, 0), QString::fromUtf8(texte));
    }
}

TEST_F(Grilles, LigneSupplementaireDUneSimulation)
{
    Ajoute("x", Variable, g_experimentale);
    Tgrandeur* a = Ajoute("a", Constante, g_experimentale);
    CreePages(31, 20);
    for (int p = 1; p <= 31; ++p)
        tabPages[p]->ValeurConst[a->indexG] = p;
    modeAcquisition = acqSimulation;
    TFValeurs& f = Ouvre("ParamSheet");
    QTableView* grille = Controle<QTableView>(f, "GridParam");
    EXPECT_TRUE(Controle<QToolButton>(f, "TriPageBtn")->isVisibleTo(&f));
    // Thirty-one pages and the extra row, which is headed with the number of the page it would
    // create.
    ASSERT_EQ(grille->model()->rowCount(), 32);
    EXPECT_EQ(grille->model()->headerData(31, Qt::Vertical).toString(), "32");
    Tape(grille, 31, 0, "40");
    ASSERT_EQ(NbrePages, 32);
    EXPECT_DOUBLE_EQ(tabPages[32]->ValeurConst[a->indexG], 40);
    // The new page takes its number of points from the simulation, the same as page 1.
    EXPECT_EQ(tabPages[32]->nmes(), tabPages[1]->nmes());
    // The extra row has become page 32 and no other follows it, so the total stays at 32.
    EXPECT_EQ(grille->model()->rowCount(), 32);
    EXPECT_TRUE(ecoute.recus.contains(MajAjoutPage));
}

// Types into the extra row of a simulation's second constant, of kind `genre`, then Enter: the
// editor must open in column 1 of the new extra row.
class EntreeNouvellePage : public Grilles, public ::testing::WithParamInterface<TgenreCalcul> {};

// A number or a text typed into the extra row adds a page that the other windows learn of.
TEST_P(EntreeNouvellePage, OuvreLaPremiereColonneDeLaLigneSuivante)
{
    const TgenreCalcul genre = GetParam();
    Ajoute("x", Variable, g_experimentale);
    Tgrandeur* a = Ajoute("a", Constante, g_experimentale);
    Tgrandeur* b = Ajoute("b", Constante, genre);
    CreePages(2, 20);
    modeAcquisition = acqSimulation;
    TFValeurs& f = Ouvre("ParamSheet");
    QTableView* grille = Controle<QTableView>(f, "GridParam");
    ASSERT_EQ(grille->model()->rowCount(), 3);
    ASSERT_EQ(grille->model()->headerData(1, Qt::Horizontal, roleTitre).toString(), "b");
    // The second constant is typed first, leaving a without a value on the new page; it stays NaN
    // rather than being copied from the previous page.
    Tape(grille, 2, 1, "5");
    ASSERT_EQ(NbrePages, 3);
    // A text constant and a numeric one are stored in different arrays of the page, so the check
    // depends on the kind under test.
    if (genre == g_texte)
        EXPECT_EQ(tabPages[3]->TexteConst[b->indexG], "5");
    else
        EXPECT_DOUBLE_EQ(tabPages[3]->ValeurConst[b->indexG], 5);
    EXPECT_TRUE(std::isnan(tabPages[3]->ValeurConst[a->indexG]));
    // The other windows learn of the new page, whatever was typed.
    EXPECT_TRUE(ecoute.recus.contains(MajAjoutPage));
    // The extra row has moved down to index 3 and the cursor is in its first column. The widget
    // found on that cell is the open editor, so the user can go on typing.
    EXPECT_EQ(grille->currentIndex(), grille->model()->index(3, 0));
    EXPECT_NE(grille->indexWidget(grille->currentIndex()), nullptr);
}

// Runs the test once with a numeric constant and once with a text one, as the two are stored
// separately.
INSTANTIATE_TEST_SUITE_P(Grilles, EntreeNouvellePage, ::testing::Values(g_experimentale, g_texte));

TEST_F(Grilles, ImpressionDuMemoDesParametresEtDeLaTable)
{
    QTemporaryDir sortie;
    const QString pdf = sortie.filePath("table.pdf");
    // Prints go to a file in a temporary folder that is removed at the end of the test; the
    // fixture restores normal printing afterwards.
    DirigeImpressionVersPdf(pdf);
    Ajoute("t", Variable, g_experimentale, "s");
    Tgrandeur* a = Ajoute("a", Constante, g_experimentale);
    // Sixty rows is already too many for the table of variables, while the memo and the parameters
    // are still printed.
    CreePages(2, 60);
    for (int p = 1; p <= 2; ++p)
        tabPages[p]->ValeurConst[a->indexG] = 10 * p;
    NomFichierData = "/tmp/essai.tw3";
    TFValeurs& f = Ouvre();
    f.FixeLignesMemo({"y = 2*t"});
    Controle<QToolButton>(f, "PrintVarBtn")->click();
    EXPECT_EQ(utilisateur.textesErreurs(), QStringList{texteTableauTropGrand});
    QProcess texte;
    // Needs the pdftotext program on the machine. The layout option keeps the columns side by side
    // and the final dash sends the text to standard output; if the program can't start, the wait
    // below returns false and the test stops.
    texte.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(texte.waitForFinished(20000));
    const QStringList lignes =
        QString::fromUtf8(texte.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    const QString date = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    ASSERT_GE(lignes.size(), 4);
    int i = 0;
    // Two blanks after the date (the text extraction may show them as one).
    const QRegularExpression premiere("^\\s*" + QRegularExpression::escape(date) + " {1,2}/tmp/essai\\.tw3$");
    // Skips whatever precedes the heading line made of the date and file name; the memo must come
    // directly after it.
    while (i < lignes.size() && !premiere.match(lignes[i]).hasMatch())
        ++i;
    ASSERT_LT(i, lignes.size()) << lignes.join('\n').toStdString();
    EXPECT_EQ(lignes[i + 1].trimmed(), "y = 2*t");
    EXPECT_TRUE(lignes.join('\n').contains(QRegularExpression("Page\\s+a")));
    // The window must be usable again once printing is over.
    EXPECT_TRUE(f.isEnabled());

    // Below 60 rows the table is printed on Yes.
    tabPages[1]->EcritNmes(3);
    // The refusal of the first print is still recorded, so it is cleared for the check below to
    // cover the second print alone.
    utilisateur.erreurs.clear();
    utilisateur.reponses = {true};
    Controle<QToolButton>(f, "PrintVarBtn")->click();
    EXPECT_TRUE(utilisateur.erreurs.empty());
    EXPECT_EQ(utilisateur.questions.back().texte, "Print table of variables");
    texte.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(texte.waitForFinished(20000));
    // The heading of the variables table, a row number column i followed by t, proves that the
    // table itself was printed this time.
    EXPECT_TRUE(QString::fromUtf8(texte.readAllStandardOutput()).contains(QRegularExpression("i\\s+t\\n")));
}

} // namespace
