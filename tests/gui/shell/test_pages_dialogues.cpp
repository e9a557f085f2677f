// The page dialogs driven through their named controls, on documents built here.
#include "../../core/support/utilisateur_factice.h"

#include "graph/graphetav.h"
#include "graphwin/graphvar.h"
#include "model/compile_document.h"
#include "model/notification.h"
#include "reglages/tavmain_etat.h"
#include "shell/pageDistrib.h"
#include "shell/pagecalc.h"
#include "shell/pagecopy.h"
#include "shell/pageechant.h"
#include "shell/selpage.h"
#include "util/nan.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// Drives the page dialogs (resampling, copy, calculation, distribution, choice of active pages)
// and checks what each leaves behind. A test builds a document in the program's globals with
// Ajoute, then Pages, shows a dialog, sets controls found by object name and clicks a button. It
// then reads the page table, the current page and the modified flag. Notices the dialogs send
// reach Recepteur, which keeps each code with its LParam in order of arrival, while errors told to
// the user are read from utilisateur. As all of this is global state, the fixture resets it around
// every test.
class Recepteur : public TrecepteurMaj {
public:
    void WMTavMaj(TWMTavMessage& message) override { messages.emplace_back(message.code(), message.LParam); }
    std::vector<std::pair<int, std::intptr_t>> messages;
};

class DialoguesPages : public ::testing::Test {
protected:
    // The document lives in globals that outlast a fixture, so whatever an earlier test left is
    // cleared here. The receiver is registered after the reset, so that a notice sent by the reset
    // itself cannot be counted among those a test expects.
    void SetUp() override
    {
        InitialisationCompile();
        RazDocument();
        FixeFenetreGrandeurs(&bus);
        ListeParamAffiches.clear();
        modifDonnees = false;
    }
    void TearDown() override
    {
        // Unregistered before anything else: bus is a member of the fixture and dies with it, so
        // the global must not go on pointing to it.
        FixeFenetreGrandeurs(nullptr);
        RazDocument();
    }

    // The order of the calls matters: the first quantity added is column 0, which Pages fills with
    // the plain row number and the dialogs offer as the abscissa.
    static void Ajoute(const QString& nom, TgenreGrandeur genre = Variable)
    {
        auto g = std::make_unique<Tgrandeur>();
        g->init(nom, QString(), QString(), genre);
        // Set after init, through the fonct member: it marks the quantity as measured data, not as
        // one worked out from an expression.
        g->fonct->genreC = g_experimentale;
        AjouteGrandeur(g);
    }
    // n pages of `lignes` rows over the Variables already made: column k row i = 100p + 10k + i,
    // except column 0, which is i.
    static void Pages(int n, const std::vector<int>& lignes)
    {
        for (int p = 1; p <= n; ++p) {
            tabPages[p] = std::make_unique<Tpage>();
            tabPages[p]->Numero = static_cast<TCodePage>(p);
            const int nmes = lignes[static_cast<std::size_t>(p - 1)];
            tabPages[p]->EcritNmes(nmes);
            tabPages[p]->CommentaireP = QStringLiteral("c%1").arg(p);
            for (int k = 0; k < NbreGrandeurs; ++k)
                for (int i = 0; i < nmes && tabGrandeurs[k]->genreG == Variable; ++i)
                    tabPages[p]->ValeurVar[k][i] = k == 0 ? i : 100.0 * p + 10 * k + i;
        }
        NbrePages = n;
        pageCourante = 1;
    }

    template <typename T> static T* C(QWidget* dialogue, const char* nom)
    {
        auto* controle = dialogue->findChild<T*>(QString::fromLatin1(nom));
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. A wrong name is therefore reported, but the caller still receives null
        // and will fail on using it.
        EXPECT_NE(controle, nullptr) << nom;
        return controle;
    }
    static void Clic(QWidget* dialogue, const char* nom)
    {
        QTest::mouseClick(C<QPushButton>(dialogue, nom), Qt::LeftButton);
    }

    Recepteur bus;
    TutilisateurFactice utilisateur;
};

TEST_F(DialoguesPages, ReechantillonnageParLesBoutons)
{
    Ajoute("t");
    Ajoute("u");
    Pages(2, {1000, 10});
    TPageEchantillonDlg dialogue;
    dialogue.show();
    EXPECT_EQ(dialogue.windowTitle(), "Resampling");
    EXPECT_EQ(C<QLineEdit>(&dialogue, "EditX")->text(), "t");
    EXPECT_EQ(C<QLineEdit>(&dialogue, "EditComment")->text(), tabPages[1]->TitrePage());
    auto* nouveau = C<QLineEdit>(&dialogue, "NewNmesEdit");
    auto* spin = C<QSpinBox>(&dialogue, "NmesSpin");
    EXPECT_EQ(C<QLineEdit>(&dialogue, "OldNmesEdit")->text(), "1000");
    QStringList suite;
    // Each step down goes to the next lower power of two: 1000 gives 512, then halves. The seventh
    // step checks the floor, 16 staying 16.
    for (int i = 0; i < 7; ++i) {
        spin->stepDown();
        suite << nouveau->text();
    }
    EXPECT_EQ(suite.join(' '), "512 256 128 64 32 16 16");
    // Typed back to 1000, which is no power of two: a step up must reach the next one above, 1024,
    // and not double the number.
    nouveau->setText("1000");
    spin->stepUp();
    EXPECT_EQ(nouveau->text(), "1024");

    // One out of three: the spin buttons give way to the factor.
    auto* unSurN = C<QCheckBox>(&dialogue, "UnsurNCB");
    unSurN->setChecked(true);
    C<QSpinBox>(&dialogue, "UnsurNSE")->setValue(3);
    // 1000 rows, one in three kept: 1000 / 3 rounded down is 333.
    EXPECT_EQ(nouveau->text(), "333");
    EXPECT_FALSE(spin->isVisible());
    EXPECT_FALSE(nouveau->isEnabled());
    unSurN->setChecked(false);
    EXPECT_TRUE(spin->isVisible());
    nouveau->setText("1024");
    Clic(&dialogue, "OKBtn");
    EXPECT_FALSE(dialogue.isVisible());
    // The page is resampled in place. The count obtained, 1001, is not the 1024 asked for, so this
    // number must not be taken from the edit field.
    EXPECT_EQ(tabPages[1]->nmes(), 1001);
    ASSERT_EQ(bus.messages.size(), 1u);
    EXPECT_EQ(bus.messages[0].first, MajAjoutPage);
    EXPECT_TRUE(modifDonnees);
}

TEST_F(DialoguesPages, CopieExpressionFautiveEtPageChoisie)
{
    Ajoute("t");
    Ajoute("u");
    Pages(2, {1000, 500});
    TPageCopyDlg dialogue;
    dialogue.show();
    EXPECT_EQ(C<QLabel>(&dialogue, "LabelX")->text(), "t=");
    EXPECT_EQ(C<QLineEdit>(&dialogue, "EditY")->text(), "u");
    EXPECT_TRUE(C<QSpinBox>(&dialogue, "PageSE")->isVisible());
    // Page 2 chosen: its rows as the current number, the new number unchanged.
    C<QSpinBox>(&dialogue, "PageSE")->setValue(2);
    EXPECT_EQ(C<QLineEdit>(&dialogue, "OldNmesEdit")->text(), "500");
    EXPECT_EQ(C<QLineEdit>(&dialogue, "NewNmesEdit")->text(), "1000");

    auto* editY = C<QLineEdit>(&dialogue, "EditY");
    // No quantity is called zz, so the expression cannot be compiled. The dialog must stay open
    // with no page made, one error told and the faulty name selected, ready to be typed over.
    editY->setText("2*u+zz");
    Clic(&dialogue, "OKBtn");
    EXPECT_TRUE(dialogue.isVisible());
    EXPECT_EQ(NbrePages, 2);
    ASSERT_EQ(utilisateur.erreurs.size(), 1u);
    EXPECT_EQ(editY->selectedText(), "zz");

    editY->setText("2*u");
    Clic(&dialogue, "OKBtn");
    EXPECT_FALSE(dialogue.isVisible());
    ASSERT_EQ(NbrePages, 3);
    // Page 2 has 500 rows; the copy follows the new number, still 1000, and gets 1001.
    EXPECT_EQ(tabPages[3]->nmes(), 1001);
    EXPECT_EQ(tabPages[3]->CommentaireP, "Copy of page 2: t=t u=2*u");
}

// With one variable there is nothing to give the second expression to: the user is told, and
// no page is made.
TEST_F(DialoguesPages, CopieSansDeuxVariablesEstRefuseeAvecUnMessage)
{
    Ajoute("t");
    Pages(1, {5});
    TPageCopyDlg dialogue;
    dialogue.show();
    Clic(&dialogue, "OKBtn");
    EXPECT_TRUE(dialogue.isVisible());
    EXPECT_EQ(NbrePages, 1);
    ASSERT_EQ(utilisateur.erreurs.size(), 1u);
    EXPECT_TRUE(utilisateur.erreurs[0].texte.contains(QStringLiteral("fewer than two")));
}

TEST_F(DialoguesPages, PageCalculee)
{
    Ajoute("t");
    Ajoute("u");
    Pages(3, {5, 5, 5});
    TPageCalcDlg dialogue;
    dialogue.show();
    EXPECT_EQ(C<QLabel>(&dialogue, "LabelCommun")->text(), "Common quantity: t");
    EXPECT_FALSE(C<QGroupBox>(&dialogue, "ExpGB")->isVisible());
    C<QRadioButton>(&dialogue, "CalculRG5")->setChecked(true);
    // isVisible is true only for a control whose window is shown too, so these checks mean
    // something only after dialogue.show().
    EXPECT_TRUE(C<QGroupBox>(&dialogue, "ExpGB")->isVisible());
    auto* expression = C<QLineEdit>(&dialogue, "EditExp");
    expression->setText("page(3) - zz");
    Clic(&dialogue, "OKBtn");
    EXPECT_TRUE(dialogue.isVisible());
    EXPECT_EQ(expression->selectedText(), "zz");
    EXPECT_EQ(NbrePages, 3);

    expression->setText("page(3) - page(1)");
    Clic(&dialogue, "OKBtn");
    EXPECT_FALSE(dialogue.isVisible());
    ASSERT_EQ(NbrePages, 4);
    // The comment is the expression without the spaces typed in it.
    EXPECT_EQ(tabPages[4]->CommentaireP, "page(3)-page(1)");
    // Column 1, row 2: 312 on page 3 less 112 on page 1 gives 200.
    EXPECT_EQ(tabPages[4]->ValeurVar[1][2], 200);
    EXPECT_FALSE(modeCalculPage);
}

// A page read at a row's own abscissa takes that row's value, whatever the row before it holds.
TEST_F(DialoguesPages, PageCalculeeSurLesAbscissesDesLignes)
{
    Ajoute("t");
    Ajoute("u");
    Pages(2, {4, 4});
    // The abscissa 1 comes twice and the row at 2 has no value. Page 1 has u = 10 at t = 1 and 30
    // at t = 3. The sums expected are 10 + 100 = 110, from the first of the two rows at 1, and 30
    // + 103 = 133, which the missing value just before must not spoil.
    const double t2[] = {1, 1, 2, 3};
    const double u2[] = {100, 101, NaN, 103};
    for (int i = 0; i < 4; ++i) {
        tabPages[1]->ValeurVar[1][i] = 10 * i;
        tabPages[2]->ValeurVar[0][i] = t2[i];
        tabPages[2]->ValeurVar[1][i] = u2[i];
    }
    TPageCalcDlg dialogue;
    dialogue.show();
    C<QRadioButton>(&dialogue, "CalculRG0")->setChecked(true);
    Clic(&dialogue, "OKBtn");
    ASSERT_EQ(NbrePages, 3);
    const Tpage& somme = *tabPages[3];
    ASSERT_EQ(somme.nmes(), 3); // t = 1..3, the range both pages cover
    EXPECT_EQ(somme.ValeurVar[1][0], 110);
    EXPECT_TRUE(std::isnan(somme.ValeurVar[1][1])); // the row of t = 2 is missing
    EXPECT_EQ(somme.ValeurVar[1][2], 133);
}

TEST_F(DialoguesPages, Distribution)
{
    for (const char* nom : {"t", "u1", "u2", "u3"})
        Ajoute(nom);
    Pages(2, {3, 3});
    TPageDistribDlg dialogue;
    dialogue.show();
    auto* liste = C<QListWidget>(&dialogue, "ParamListBox");
    ASSERT_EQ(liste->count(), 4);
    EXPECT_EQ(liste->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(liste->item(1)->checkState(), Qt::Unchecked);
    Clic(&dialogue, "OKBtn");
    // Only t is ticked, as the quantity common to the new pages. The three others over two pages
    // make 3 x 2 = 6 pages, the last one being page 2's u3.
    ASSERT_EQ(NbrePages, 6);
    EXPECT_EQ(tabPages[6]->CommentaireP, "c2 quantity=u3");
}

TEST_F(DialoguesPages, PagesActives)
{
    Ajoute("t");
    Pages(4, {1, 1, 1, 1});
    TSelectPageDlg dialogue;
    // One run of the dialog: how it is called, the page shown before, the boxes ticked, then the
    // page expected to be current and the LParam expected in the notice.
    struct Cas {
        bool impression;
        int courante;
        std::vector<bool> coches;
        int courantePuis;
        std::intptr_t annonce;
    };
    const Cas cas[] = {
        {false, 3, {false, false, false, false}, 3, 1}, // none: the current page alone
        {false, 1, {false, true, true, false}, 2, 2},   // the first ticked becomes current
        {true, 2, {true, true, true, true}, 2, 0},      // for printing the count is 0
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.courante);
        pageCourante = c.courante;
        dialogue.appelPrint = c.impression;
        dialogue.show();
        auto* liste = C<QListWidget>(&dialogue, "PageListBox");
        ASSERT_EQ(liste->count(), 4);
        EXPECT_EQ(liste->item(2)->text(), "3: c3");
        for (int i = 0; i < 4; ++i)
            liste->item(i)->setCheckState(c.coches[static_cast<std::size_t>(i)] ? Qt::Checked
                                                                                : Qt::Unchecked);
        // Cleared after the dialog is shown and filled, so that the single message counted below
        // can only come from the click on OK.
        bus.messages.clear();
        Clic(&dialogue, "OKBtn");
        EXPECT_EQ(pageCourante, c.courantePuis);
        ASSERT_EQ(bus.messages.size(), 1u);
        EXPECT_EQ(bus.messages[0], std::make_pair(int(MajPagesActives), c.annonce));
    }
    // "Check &current" leaves only the current page ticked; "OK for all" makes every page active.
    dialogue.appelPrint = false;
    dialogue.show();
    // The last case above left page 2 current, which is item 1 of the list, as items count from 0.
    Clic(&dialogue, "OneBtn");
    auto* liste = C<QListWidget>(&dialogue, "PageListBox");
    EXPECT_EQ(liste->item(1)->checkState(), Qt::Checked);
    EXPECT_EQ(liste->item(0)->checkState(), Qt::Unchecked);
    bus.messages.clear();
    Clic(&dialogue, "AllOKBtn");
    for (int p = 1; p <= 4; ++p)
        EXPECT_TRUE(tabPages[p]->Active);
    EXPECT_EQ(bus.messages.at(0), std::make_pair(int(MajPagesActives), std::intptr_t(4)));

    // "OK for current": the graphs stop superposing the pages, whose flags stay as they are.
    tabPages[3]->Active = false;
    auto graphe = std::make_unique<TFgrapheVariab>();
    // The global only borrows the window; the local unique_ptr owns it.
    FgrapheVariab = graphe.get();
    for (int k = 1; k <= 3; ++k)
        graphe->Graphes[static_cast<std::size_t>(k)]->superposePage = true;
    dialogue.show();
    bus.messages.clear();
    Clic(&dialogue, "OneOKBtn");
    for (int k = 1; k <= 3; ++k)
        EXPECT_FALSE(graphe->Graphes[static_cast<std::size_t>(k)]->superposePage) << k;
    EXPECT_FALSE(tabPages[3]->Active);
    EXPECT_EQ(bus.messages.at(0), std::make_pair(int(MajPagesActives), std::intptr_t(1)));

    // Chosen for printing, both buttons keep the superposition and announce 0; "OK for current"
    // chooses the current page alone.
    dialogue.appelPrint = true;
    for (int k = 1; k <= 3; ++k)
        graphe->Graphes[static_cast<std::size_t>(k)]->superposePage = true;
    pageCourante = 2;
    // "OK for all" comes first: it turns page 3 back on, and leaves all four flags set for "OK for
    // current" to reduce to page 2 alone.
    for (const char* bouton : {"AllOKBtn", "OneOKBtn"}) {
        SCOPED_TRACE(bouton);
        dialogue.show();
        bus.messages.clear();
        Clic(&dialogue, bouton);
        for (int p = 1; p <= 4; ++p)
            EXPECT_EQ(tabPages[p]->Active, QByteArray(bouton) == "AllOKBtn" || p == 2) << p;
        for (int k = 1; k <= 3; ++k)
            EXPECT_TRUE(graphe->Graphes[static_cast<std::size_t>(k)]->superposePage) << k;
        EXPECT_EQ(bus.messages.at(0), std::make_pair(int(MajPagesActives), std::intptr_t(0)));
    }
    // Cleared before `graphe` is destroyed at the end of the body: TearDown runs after that and
    // resets the document, when the pointer would be dangling.
    FgrapheVariab = nullptr;
}

} // namespace
