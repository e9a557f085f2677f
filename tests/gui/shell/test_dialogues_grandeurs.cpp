/*
 * Drives the dialogs that edit, create, type in, delete and sort the quantities of a document, and
 * checks both the widgets and the global tables they change. Quantities and pages are set up
 * first, then a handler is queued with QuandModal before the call that opens a modal dialog, since
 * that call returns only once the dialog is closed. Replies to questions are likewise placed in
 * utilisateur.reponses before the click that asks them. Some tests see the memo through hooks in
 * liensValeurs that lead back to the fixture, while those that open the real quantities window
 * work on that window's own memo.
 */
#include "../../core/shell/grandeurs_fixture.h"
#include "cadre_test.h"

#include "graphwin/graphvar.h"
#include "graph/graphetav.h"
#include "model/compile_expression.h"
#include "reglages/options_reglages.h"
#include "shell/liensvaleurs.h"
#include "shell/modif.h"
#include "shell/newvar.h"
#include "shell/newvar_creation.h"
#include "shell/supprdlg.h"
#include "shell/valeurs.h"
#include "shell/varkeyb.h"
#include "util/uniteker.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>

#include <cmath>
#include <tuple>

namespace {

// Stands in for the quantities window: the hooks of liensValeurs read and write the members below,
// so a test can check what a dialog asked for without that window. The dialogs and flags involved
// are globals, so what one test leaves in them would reach the next unless TearDown resets it.
class DialoguesGrandeurs : public Cadre {
protected:
    void SetUp() override
    {
        Cadre::SetUp();
        // The quantities window's memo, as the dialogs see it.
        liensValeurs.LignesMemo = [this] { return memo; };
        // These hooks capture the fixture by pointer and are held in a global, so they must not
        // outlive it; TearDown empties them.
        liensValeurs.FixeLignesMemo = [this](const QStringList& lignes) { memo = lignes; };
        // Only counts the requests. No expression is compiled through this hook, so a memo line
        // may name a quantity that does not exist.
        liensValeurs.Recompile = [this] { ++recompilations; };
        liensValeurs.TrierVariables = [this](int index) { tri = index; };
    }
    void TearDown() override
    {
        // The hooks go first, as they point into this fixture. The two dialogs outlive their
        // closing and are deleted here; for a test that never opened them the pointer is null and
        // delete does nothing.
        liensValeurs = {};
        delete NewClavierDlg;
        delete SuppressionDlg;
        avecDataModif = false;
        sansTri = false;
        Cadre::TearDown();
    }

    // The frame shown, then New > Keyboard with the dialog's first two rows filled (symbol, unit,
    // meaning, minimum, maximum).
    void TapeClavier(const QStringList& ligne1, const QStringList& ligne2)
    {
        // Both lists need five entries, one for each column, because the loops below index them
        // without checking their length.
        Cree();
        CableGrandeurs(*cadre);
        // The service succeeds only if the dialog was accepted and the document has at least one
        // quantity, so an accepted but empty table counts as a refusal.
        cadre->services.DialogueClavier = [this](QString& commentaire, bool& grapheMinMax) {
            return DialogueClavier(cadre.get(), commentaire, grapheMinMax) && NbreGrandeurs > 0;
        };
        cadre->UpdateMenuItems();
        cadre->resize(1200, 800);
        cadre->show();
        cadre->activateWindow();
        // Key events sent later go to the focused widget, and a widget has the focus only in an
        // active window, hence the wait before going on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(cadre.get()));
        QuandModal<TNewClavierDlg>([ligne1, ligne2](TNewClavierDlg* dlg) {
            auto* variables = Controle<QTableWidget>(dlg, "GridVariab");
            const QStringList lignes[] = {ligne1, ligne2};
            for (int l = 0; l < 2; ++l)
                for (int c = 0; c < 5; ++c)
                    variables->item(l, c)->setText(lignes[l][c]);
            Controle<QPushButton>(dlg, "OKBtn")->click();
        });
        // Blocks while the dialog is open. The handler queued above fills the cells and clicks OK
        // from inside that modal loop.
        Commande("NewClavierItem")->trigger();
    }

    // Adds a quantity marked as experimental data, not computed from an expression. The pointer
    // returned is read back from tabGrandeurs at the index AjouteGrandeur gives, so it is the
    // table's own object; the table keeps ownership.
    static Tgrandeur* Donnee(const QString& nom, const QString& unite, TgenreGrandeur genre = Variable)
    {
        auto g = std::make_unique<Tgrandeur>();
        g->init(nom, unite, QString(), genre);
        g->fonct->genreC = g_experimentale;
        return tabGrandeurs[AjouteGrandeur(g)];
    }
    // Finds a control by its object name at any depth under the window. A wrong name or type fails
    // the test with the name in the message, but does not stop it: the null pointer is still
    // returned. The default type is enough for tests of isEnabled or isHidden.
    template <class T = QWidget> static T* Controle(const QObject* fenetre, const char* nom)
    {
        auto* controle = fenetre->findChild<T*>(QString::fromLatin1(nom));
        EXPECT_NE(controle, nullptr) << nom;
        return controle;
    }

    QStringList memo;
    int recompilations = 0;
    // The index last passed to TrierVariables; -1, which is no valid index, means no sort was
    // asked for.
    int tri = -1;
};

// A computed quantity and a data quantity go through the same dialog, which shows different
// controls for each. Renaming the second must also rewrite the expressions that use it.
TEST_F(DialoguesGrandeurs, ProprietesDUneGrandeurCalculeeEtRenommage)
{
    Donnee("x", "m");
    CreePages(1, 2);
    CompileLignes({"v=2*x+1"});
    // The second line is in the memo only and was never compiled, so its renaming below can come
    // only from a rewriting of the memo's text.
    memo = {"v=2*x+1", "w=max(x)"};

    TModifDlg calcul;
    calcul.index = IndexGrandeur("v");
    calcul.show();
    EXPECT_EQ(Controle<QLabel>(&calcul, "GenreLabel")->text(), "variable/function");
    EXPECT_FALSE(Controle(&calcul, "NomEdit")->isEnabled());
    EXPECT_FALSE(Controle(&calcul, "VerrouCB")->isHidden());
    EXPECT_TRUE(Controle(&calcul, "IncertPanel")->isHidden());
    EXPECT_TRUE(Controle(&calcul, "CalculAutoGB")->isHidden());
    calcul.close();

    TModifDlg dlg;
    // The first dialog still exists here, closed but not destroyed: the global follows the dialog
    // constructed last.
    EXPECT_EQ(ModifDlg, &dlg);
    dlg.index = 0;
    dlg.show();
    auto* nom = Controle<QLineEdit>(&dlg, "NomEdit");
    EXPECT_TRUE(nom->isEnabled());
    EXPECT_EQ(nom->maxLength(), 8);
    EXPECT_EQ(Controle<QLineEdit>(&dlg, "UniteEdit")->maxLength(), 20);
    nom->clear();
    QTest::keyClicks(nom, "t $1");
    EXPECT_EQ(nom->text(), "t1") << "a blank and a character of no name are dropped";
    auto* format = Controle<QComboBox>(&dlg, "FormatList");
    // The spin's caption says what it counts: three in the exponential format is 1.23·10⁴, in
    // the fixed one 12345.678.
    const std::pair<TnombreFormat, const char*> libelles[] = {
        {fExponent, "Number of significant digits"}, {fFixed, "Number of decimals"}, {fBinary, "Number of bits"},
        {fHexa, "Number of symbols"}};
    for (const auto& [f, libelle] : libelles) {
        // The enum value serves as the index in the list, so the items must stay in the order of
        // TnombreFormat.
        format->setCurrentIndex(f);
        EXPECT_EQ(Controle<QLabel>(&dlg, "PrecisionLabel")->text(), libelle);
    }
    EXPECT_EQ(FormatNombreU(12345.678, fExponent, 3), QString::fromUtf8("1.23·10⁴"));
    EXPECT_EQ(FormatNombreU(12345.678, fFixed, 3), "12345.678");
    // The loop ended on fHexa, so this limit of 4 is the one for that format.
    EXPECT_EQ(Controle<QSpinBox>(&dlg, "PrecisionSpin")->maximum(), 4);
    // The time format has no digits to count, so the spin is hidden.
    format->setCurrentIndex(fTime);
    EXPECT_TRUE(Controle(&dlg, "PrecisionSpin")->isHidden());

    Controle<QPushButton>(&dlg, "OKBtn")->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(dlg.modification);
    EXPECT_EQ(tabGrandeurs[0]->nom, "t1");
    EXPECT_EQ(tabGrandeurs[0]->FormatU, fTime);
    // The name is replaced as a whole symbol, not letter by letter: in w=max(x) the argument
    // becomes t1 while the x inside max stays.
    EXPECT_EQ(memo, QStringList({"v=2*t1+1", "w=max(t1)"}));
}

// Every unit text the unit reader takes can be typed, letter by letter, in both unit fields. A
// unit the reader does not know needs the user's word: No keeps the dialog open, Yes keeps the
// unit as typed.
TEST_F(DialoguesGrandeurs, UnitesTapeesRefuseesOuConfirmees)
{
    Donnee("x", "m");
    CreePages(1, 2);
    TModifDlg dlg;
    dlg.index = 0;
    dlg.show();
    auto* unite = Controle<QLineEdit>(&dlg, "UniteEdit");
    // The graph unit's box is checked while its field is typed into, and unchecked again after the
    // loop.
    Controle<QCheckBox>(&dlg, "UniteGrapheCB")->setChecked(true);
    for (const char* texte : {"min", "m^4", "furlong", "kg.m-2", "\u00B5S/cm", "1E-3 in",
                              "m\u00B2\u22C5s\u207B\u00B9", "\u00C5", "%", "ux 5,6.7-8/9"}) {
        SCOPED_TRACE(texte);
        for (QLineEdit* champ : {unite, Controle<QLineEdit>(&dlg, "UniteGrapheEdit")}) {
            champ->clear();
            Frappe(champ, QString::fromUtf8(texte));
            // The comma is the one character dropped from these texts: ux 5,6.7-8/9 must read ux
            // 56.7-8/9 in the field. The other texts have no comma and must come out exactly as
            // typed.
            EXPECT_EQ(champ->text(), QString::fromUtf8(texte).remove(u','));
        }
    }
    // The graph field still holds the loop's last text, ux 56.7-8/9. With its box off, the
    // questions counted below concern the main unit alone.
    Controle<QCheckBox>(&dlg, "UniteGrapheCB")->setChecked(false);

    unite->setText("zorglub");
    // The reply must be in place before OK is clicked, as the question is asked during the click.
    utilisateur.reponses = {false};
    Controle<QPushButton>(&dlg, "OKBtn")->click();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(tabGrandeurs[0]->nomUnite(), "m");
    Controle<QPushButton>(&dlg, "CancelBtn")->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_FALSE(dlg.modification);

    // m^4 is read as is; furlong needs the user's word.
    const std::tuple<const char*, const char*, std::size_t> acceptees[] = {{"m^4", "m\u2074", 0},
                                                                           {"furlong", "furlong", 1}};
    for (const auto& [tapee, lue, questions] : acceptees) {
        SCOPED_TRACE(tapee);
        dlg.show();
        unite->clear();
        QTest::keyClicks(unite, tapee);
        // Cleared on each pass, so that the count below covers this click only. A Yes is ready in
        // both passes; it is the count, 0 for m^4 and 1 for furlong, that tells whether it was
        // needed.
        utilisateur.questions.clear();
        utilisateur.reponses = {true};
        Controle<QPushButton>(&dlg, "OKBtn")->click();
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(tabGrandeurs[0]->nomUnite(), QString::fromUtf8(lue));
        EXPECT_EQ(utilisateur.questions.size(), questions);
    }
}

// The dialog edits quantity 1, named y, so the name t clashes with quantity 0.
TEST_F(DialoguesGrandeurs, UnNomPrisOuVideOuColleEstRefuse)
{
    Donnee("t", "s");
    Donnee("y", "m");
    CreePages(1, 2);
    TModifDlg dlg;
    dlg.index = 1;
    dlg.show();
    auto* nom = Controle<QLineEdit>(&dlg, "NomEdit");

    // A name in use, or none: said, the dialog stays and the quantity keeps its name.
    for (const char* refuse : {"t", ""}) {
        SCOPED_TRACE(refuse);
        // Emptied so that the size of 1 below means one message for this refusal, not one carried
        // over from the name before.
        utilisateur.erreurs.clear();
        nom->setText(refuse);
        Controle<QPushButton>(&dlg, "OKBtn")->click();
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(tabGrandeurs[1]->nom, "y");
        EXPECT_EQ(utilisateur.erreurs.size(), 1U);
        // The focus is judged only if the application has a focused widget, as it may have none
        // when the window is not active.
        EXPECT_TRUE(nom->hasFocus() || !QApplication::focusWidget());
    }

    // Pasted text goes through the same filter as typed text, in both fields.
    nom->clear();
    QApplication::clipboard()->setText("q r$#");
    nom->setFocus();
    QTest::keyClick(nom, Qt::Key_V, Qt::ControlModifier);
    // A bad character is removed and the rest kept; the paste as a whole is not refused. Thus q
    // r$# gives qr, and below, m/s$(#) gives m/s, the parentheses going too.
    EXPECT_EQ(nom->text(), "qr");
    auto* unite = Controle<QLineEdit>(&dlg, "UniteEdit");
    unite->clear();
    QApplication::clipboard()->setText("m/s$(#)");
    unite->setFocus();
    QTest::keyClick(unite, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(unite->text(), "m/s");
    Controle<QPushButton>(&dlg, "CancelBtn")->click();
}

// A quantity computed step by step by Euler's method takes two memo lines, its initial value and
// its recurrence.
TEST_F(DialoguesGrandeurs, NouvelleGrandeurEulerVaAuMemo)
{
    Donnee("t", "s");
    Donnee("x", "m");
    CreePages(1, 2);
    // A line already in the memo, to show that the new ones are added after it and do not replace
    // it.
    memo = {"'début"};
    QuandModal<TNewVarDlg>([](TNewVarDlg* dlg) {
        auto* nom = Controle<QLineEdit>(dlg, "NomEdit");
        QTest::keyClicks(nom, "v");
        EXPECT_EQ(Controle<QLabel>(dlg, "FonctionLabel")->text(), "v=");
        Controle<QCheckBox>(dlg, "EulerCB")->click();
        auto* fonction = Controle<QLineEdit>(dlg, "FonctionEdit");
        // The box fills in a recurrence over the first variable, t, with empty parentheses for the
        // derivative, and the caption changes from v= to v[i]= to match.
        EXPECT_EQ(fonction->text(), "v[i-1]+()*(t[i]-t[i-1])");
        EXPECT_EQ(Controle<QLabel>(dlg, "FonctionLabel")->text(), "v[i]=");
        // No quantity a exists in this document. That does not matter, as only the text sent to
        // the memo is checked and Recompile merely counts.
        fonction->setText("v[i-1]+(a)*(t[i]-t[i-1])");
        Controle<QLineEdit>(dlg, "InitEdit")->setText("0");
        Controle<QLineEdit>(dlg, "UniteEdit")->setText("m");
        Controle<QPushButton>(dlg, "OKBtn")->click();
    });
    EXPECT_TRUE(AjouteGrandeurDlg(nullptr, nvCalcul));
    // The unit m is appended to both lines after an underscore: the initial value 0 becomes
    // v[0]=0_m.
    EXPECT_EQ(memo, QStringList({"'début", "v[0]=0_m", "v[i]=v[i-1]+(a)*(t[i]-t[i-1])_m"}));
    EXPECT_EQ(recompilations, 1);
    EXPECT_EQ(NewVarDlg, nullptr) << "the caller frees the dialog";
}

// Shows which kinds of quantity the dialog allows with a single variable, then how it treats a
// name in use and a name with blanks around it.
TEST_F(DialoguesGrandeurs, NouvelleGrandeurRefuseeOuSansListe)
{
    Donnee("t", "s");
    CreePages(1, 2);
    TNewVarDlg dlg;
    dlg.Initialise(nvDerivee);
    dlg.show();
    EXPECT_FALSE(Controle(&dlg, "OKBtn")->isEnabled()) << "one variable: no y to differentiate";
    // An integral is allowed with the one variable t, so choosing that kind enables OK again.
    Controle<QAbstractButton>(&dlg, "IntegraleRB")->click();
    EXPECT_TRUE(Controle(&dlg, "OKBtn")->isEnabled());

    Controle<QAbstractButton>(&dlg, "VariableRB")->click();
    Controle<QLineEdit>(&dlg, "NomEdit")->setText("t");
    Controle<QPushButton>(&dlg, "OKBtn")->click();
    EXPECT_TRUE(dlg.isVisible()) << "a name already taken keeps the dialog open";
    EXPECT_EQ(utilisateur.textesErreurs(), QStringList({"Prohibited name (already exists)"}));
    // The blanks around the name are trimmed, so U is what the field and the table of quantities
    // end up with.
    Controle<QLineEdit>(&dlg, "NomEdit")->setText(" U ");
    Controle<QPushButton>(&dlg, "OKBtn")->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(Controle<QLineEdit>(&dlg, "NomEdit")->text(), "U");
    EXPECT_NE(IndexGrandeur("U"), grandeurInconnue);
}

TEST_F(DialoguesGrandeurs, ClavierAnnuleALaQuestionDeSauvegarde)
{
    Cree();
    Donnee("ancien", "m");
    CreePages(1, 2);
    // Marks the document as changed, which is what makes OK ask about saving before a new document
    // replaces it.
    modifDonnees = true;
    QuandModal<TNewClavierDlg>([](TNewClavierDlg* dlg) {
        Controle<QTableWidget>(dlg, "GridVariab")->item(0, 0)->setText("x");
        // Queued from inside the first handler, just before OK, because the message box opens
        // during that click, on top of the dialog.
        QuandBoite([](QMessageBox* boite) { boite->button(QMessageBox::Cancel)->click(); });
        Controle<QPushButton>(dlg, "OKBtn")->click();
    });
    QString commentaire;
    bool grapheMinMax = true;
    EXPECT_FALSE(DialogueClavier(cadre.get(), commentaire, grapheMinMax));
    // Cancel at the question must leave the old document whole: its one quantity is still there
    // and the x typed in the table was not added.
    EXPECT_EQ(NbreGrandeurs, 1);
    EXPECT_EQ(tabGrandeurs[0]->nom, "ancien");
    EXPECT_NE(NewClavierDlg, nullptr) << "the dialog is kept";
}

// Goes through the whole table dialog, variables, parameters and comment, and checks the document
// built from it.
TEST_F(DialoguesGrandeurs, ClavierConstruitLeDocument)
{
    QuandModal<TNewClavierDlg>([](TNewClavierDlg* dlg) {
        auto* variables = Controle<QTableWidget>(dlg, "GridVariab");
        EXPECT_EQ(variables->horizontalHeaderItem(3)->text(), "Minimum");
        EXPECT_EQ(variables->item(1, 3)->text(), "0");
        const QStringList lignes[] = {{"t", "s", "temps", "0", "10"}, {"y", "m", "", "-1", "1"}};
        for (int l = 0; l < 2; ++l)
            for (int c = 0; c < 5; ++c)
                variables->item(l, c)->setText(lignes[l][c]);
        auto* parametres = Controle<QTableWidget>(dlg, "GridConst");
        parametres->setCurrentCell(0, 2);
        // Return in the last column goes to the first cell of the next row: from (0, 2) to (1, 0).
        // From (1, 2) there is no next row, and the current cell does not move.
        QTest::keyClick(parametres, Qt::Key_Return);
        EXPECT_EQ(parametres->currentRow(), 1);
        EXPECT_EQ(parametres->currentColumn(), 0);
        parametres->setCurrentCell(1, 2);
        QTest::keyClick(parametres, Qt::Key_Return);
        EXPECT_EQ(parametres->currentRow(), 1) << "the last row stays";
        EXPECT_EQ(parametres->currentColumn(), 2);
        parametres->item(0, 0)->setText("m");
        parametres->item(0, 1)->setText("kg");
        Controle<QPlainTextEdit>(dlg, "MemoClavier")->setPlainText("chute libre\nà Lyon");
        Controle<QPushButton>(dlg, "OKBtn")->click();
    });
    QString commentaire;
    bool grapheMinMax = false;
    EXPECT_TRUE(DialogueClavier(nullptr, commentaire, grapheMinMax));
    // Only the first line of the text comes back as the comment, while the memo receives both
    // lines, each with an apostrophe in front.
    EXPECT_EQ(commentaire, "chute libre");
    EXPECT_TRUE(grapheMinMax);
    // The two variables t and y, plus the parameter m.
    EXPECT_EQ(NbreGrandeurs, 3);
    EXPECT_EQ(tabGrandeurs[IndexGrandeur("m")]->genreG, Constante);
    EXPECT_EQ(memo, QStringList({"'chute libre", "'à Lyon"}));
    // An assertion, not an expectation, since the next line reads the first curve and needs it to
    // exist.
    ASSERT_EQ(NewClavierDlg->grapheClavier.courbes.size(), 1u);
    EXPECT_EQ(NewClavierDlg->grapheClavier.courbes[0].nomY, "y");
}

// OK is the dialog's default button: Return in a cell moves on, Return elsewhere builds the document.
TEST_F(DialoguesGrandeurs, ClavierValideParLaToucheEntree)
{
    bool resteOuvert = false;
    QuandModal<TNewClavierDlg>([&resteOuvert](TNewClavierDlg* dlg) {
        EXPECT_TRUE(Controle<QPushButton>(dlg, "OKBtn")->isDefault());
        auto* variables = Controle<QTableWidget>(dlg, "GridVariab");
        const QStringList lignes[] = {{"t", "s", "", "0", "10"}, {"y", "m", "", "-1", "1"}};
        for (int l = 0; l < 2; ++l)
            for (int c = 0; c < 5; ++c)
                variables->item(l, c)->setText(lignes[l][c]);
        variables->setFocus();
        variables->setCurrentCell(0, 0);
        QTest::keyClick(variables, Qt::Key_Return);
        // Noted while the dialog is open, since it is gone by the time the test can check it.
        // Return in cell (0, 0) must have moved to column 1 without pressing OK.
        resteOuvert = dlg->isVisible() && variables->currentColumn() == 1;
        auto* tri = Controle<QCheckBox>(dlg, "TriCB");
        tri->setFocus();
        // The focus is now on a check box, outside the tables, so Return reaches the default
        // button and validates the dialog.
        QTest::keyClick(tri, Qt::Key_Return);
    });
    QString commentaire;
    bool grapheMinMax = false;
    EXPECT_TRUE(DialogueClavier(nullptr, commentaire, grapheMinMax));
    EXPECT_TRUE(resteOuvert);
    EXPECT_EQ(NbreGrandeurs, 2);
}

// Follows a new keyboard document from the dialog to its graph and then to the table of values,
// where typing must work at once without a click.
TEST_F(DialoguesGrandeurs, NouveauClavierDonneSesAxesAuGrapheEtOuvreLaTableSurSaPremiereCellule)
{
    TapeClavier({"t", "s", "", "0", "10"}, {"y", "m", "", "-1", "1"});
    ASSERT_EQ(NbrePages, 1);
    ASSERT_NE(FgrapheVariab, nullptr);
    const TgrapheTav& G = *FgrapheVariab->Graphes[1];
    EXPECT_EQ(G.coordonnee[1].nomX, "t");
    EXPECT_EQ(G.coordonnee[1].nomY, "y");
    EXPECT_TRUE(G.useDefaut);
    EXPECT_TRUE(FgrapheVariab->configCharge);
    bool axeY = false;
    // Looks through the axes for one with the range -1 to 1 typed for y, so the test does not
    // depend on which axis of the graph carries it.
    for (const Tmonde& monde : G.monde)
        axeY = axeY || (monde.minDefaut == -1 && monde.maxDefaut == 1);
    EXPECT_TRUE(axeY) << "the range typed for y";
    ASSERT_NE(FValeurs, nullptr);
    EXPECT_EQ(Controle<QTabWidget>(FValeurs, "Feuillets")->currentWidget(),
              Controle(FValeurs, "VariabSheet"));
    auto* grille = Controle<QTableView>(FValeurs, "gridVariab");
    // The dialog gone, the window system gives the main window the keys back.
    cadre->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(cadre.get()));
    // Retried for a while, because the focus moves only as the event loop runs after the window is
    // activated.
    QTRY_COMPARE(QApplication::focusWidget(), grille);
    EXPECT_EQ(grille->currentIndex(), grille->model()->index(0, 0));

    // Ten rows typed as value, Tab, value, Tab, where the user was left.
    for (int r = 0; r < 10; ++r) {
        // The focused widget is asked for again before each key event, as the focus can pass
        // between the table and the editor of a cell while typing.
        QTest::keyClicks(QApplication::focusWidget(), QString::number(r));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QString::number(r * 0.5));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // The Tab after the last value must not leave an empty eleventh row counted as a measurement.
    ASSERT_EQ(tabPages[1]->nmes(), 10);
    for (int r = 0; r < 10; ++r) {
        EXPECT_DOUBLE_EQ(tabPages[1]->ValeurVar[IndexGrandeur("t")][r], r) << r;
        EXPECT_DOUBLE_EQ(tabPages[1]->ValeurVar[IndexGrandeur("y")][r], r * 0.5) << r;
    }
}

// The angle mode the user chose last holds through the compilations of the document: the unit
// of the last row typed, then the angle button, until a unit changes.
TEST_F(DialoguesGrandeurs, LeDernierChoixDuModeAngulaireTient)
{
    // The degree in the first row asks for degrees, then rad/s in the second asks for radians. The
    // later row wins, so angleEnDegre is false afterwards.
    TapeClavier({"a", "°", "", "0", "90"}, {"w", "rad/s", "", "-1", "1"});
    ASSERT_NE(FValeurs, nullptr);
    EXPECT_FALSE(angleEnDegre);
    // Compiles s=sin(90) through the window's own memo and button and returns s, which reveals the
    // mode in force: about 0.894 if 90 is in radians, 1 if in degrees.
    const auto compile = [] {
        Controle<QTextEdit>(FValeurs, "Memo")->setPlainText("s=sin(90)");
        Controle<QToolButton>(FValeurs, "MajBtn")->click();
        return tabGrandeurs[IndexGrandeur("s")]->valeurCourante;
    };
    EXPECT_NEAR(compile(), std::sin(90.0), 1e-12);
    EXPECT_FALSE(angleEnDegre);

    // Degrees from the angle button: the next compilation keeps them, and the document, which
    // saves the mode, is changed.
    modifDonnees = false;
    utilisateur.reponses = {true};
    Controle<QToolButton>(FValeurs, "TrigoBtn")->click();
    ASSERT_TRUE(angleEnDegre);
    EXPECT_TRUE(modifDonnees);
    EXPECT_NEAR(compile(), 1, 1e-12);
    EXPECT_TRUE(angleEnDegre);
}

// One dialog serves deletion, sorting by a variable and sorting by page; its title, its check box
// and the content of its list depend on the operation.
TEST_F(DialoguesGrandeurs, ChoixDUneGrandeurASupprimerOuTrier)
{
    Donnee("x", "m");
    Donnee("y", "m");
    CreePages(1, 2);
    QuandModal<TSuppressionDlg>([](TSuppressionDlg* dlg) {
        EXPECT_EQ(dlg->windowTitle(), "Deletion of a variable");
        auto* liste = Controle<QListWidget>(dlg, "ListeVariableBox");
        ASSERT_EQ(liste->count(), 2);
        EXPECT_EQ(liste->currentItem()->text(), "y");
        EXPECT_TRUE(Controle(dlg, "SansTriCB")->isHidden());
        // The list opens on y, the name passed in, and the handler picks x. The deletion must
        // follow the choice in the list, not the name suggested.
        liste->setCurrentRow(0);
        Controle<QPushButton>(dlg, "OKBtn")->click();
    });
    utilisateur.reponses = {true};
    EXPECT_TRUE(ChoisitGrandeur(nullptr, oSuppression, "y"));
    EXPECT_EQ(IndexGrandeur("x"), grandeurInconnue);

    QuandModal<TSuppressionDlg>([](TSuppressionDlg* dlg) {
        EXPECT_EQ(dlg->windowTitle(), "Sort data by a variable");
        auto* sansTriCB = Controle<QCheckBox>(dlg, "SansTriCB");
        EXPECT_FALSE(sansTriCB->isHidden());
        sansTriCB->setChecked(true);
        Controle<QPushButton>(dlg, "OKBtn")->click();
    });
    EXPECT_TRUE(ChoisitGrandeur(nullptr, oTriVariable, "y"));
    // The index is looked up after the deletion of x, so the comparison uses y's present place in
    // the table.
    EXPECT_EQ(tri, IndexGrandeur("y"));
    EXPECT_TRUE(sansTri);

    QuandModal<TSuppressionDlg>([](TSuppressionDlg* dlg) {
        EXPECT_EQ(Controle<QListWidget>(dlg, "ListeVariableBox")->count(), 0);
        Controle<QPushButton>(dlg, "OKBtn")->click();
        EXPECT_TRUE(dlg->isVisible()) << "OK on an empty list does nothing";
        // OK leaves the dialog open on an empty list, so Cancel is needed for ChoisitGrandeur to
        // return.
        Controle<QPushButton>(dlg, "CancelBtn")->click();
    });
    EXPECT_FALSE(ChoisitGrandeur(nullptr, oTriPage, ""));
}

} // namespace

namespace {

// Opens the same dialogs from the buttons and menus of the real quantities window, with its own
// memo and a real compilation in place of the fixture's hooks.
TEST_F(DialoguesGrandeurs, LaFenetreDesGrandeursOuvreLesDialogues)
{
    Cree();
    CableGrandeurs(*cadre);
    Donnee("t", "s");
    Donnee("x", "m");
    CreePages(1, 3);
    tabPages[1]->AffecteVariableP(false);
    cadre->show();
    TFValeurs* f = GrandeursOpen(*cadre);
    ASSERT_NE(f, nullptr);
    f->FixeLignesMemo({"'mesures"});

    // The tab shown decides which kind the new quantity dialog starts on; index 2 is the
    // Expressions tab.
    Controle<QTabWidget>(f, "Feuillets")->setCurrentIndex(2);
    QuandModal<TNewVarDlg>([](TNewVarDlg* dlg) {
        EXPECT_TRUE(Controle<QAbstractButton>(dlg, "CalculRB")->isChecked())
            << "the kind of the Expressions tab";
        Controle<QLineEdit>(dlg, "NomEdit")->setText("v");
        Controle<QLineEdit>(dlg, "FonctionEdit")->setText("x/t");
        Controle<QPushButton>(dlg, "OKBtn")->click();
    });
    Controle<QToolButton>(f, "AddBtn")->click();
    EXPECT_EQ(f->LignesMemo(), QStringList({"'mesures", "v=x/t"}));
    EXPECT_NE(IndexGrandeur("v"), grandeurInconnue) << "the memo was compiled";

    QuandModal<TSuppressionDlg>([](TSuppressionDlg* dlg) {
        auto* liste = Controle<QListWidget>(dlg, "ListeVariableBox");
        // If x were not in the list, value(0) would give a null item, where indexing an empty list
        // would be invalid.
        liste->setCurrentItem(liste->findItems("x", Qt::MatchExactly).value(0));
        Controle<QPushButton>(dlg, "OKBtn")->click();
    });
    utilisateur.reponses = {true};
    f->DelGrandeurItem->trigger();
    EXPECT_EQ(IndexGrandeur("x"), grandeurInconnue);
    EXPECT_FALSE(utilisateur.erreurs.empty()) << "the recompilation reports v, which used x";
    // The frame is destroyed here, before TearDown, because TearDown empties liensValeurs itself
    // and would hide whether the window had withdrawn its hooks.
    cadre.reset();
    EXPECT_FALSE(bool(liensValeurs.LignesMemo)) << "the window took its memo away";
}

} // namespace
