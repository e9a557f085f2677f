// The model choice dialog on a document built by the test, driven through its named controls.
#include "fit/choixmodele.h"

#include "../../core/support/utilisateur_factice.h"
#include "../graphwin/document_essai.h"
#include "model/compile_grandeur.h"
#include "platform/grouperadio.h"
#include "util/tavutil_messages.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// Drives the model choice dialog through its named child widgets, then reads the result from the
// dialog's fields and from globals such as NbreModeles and tabModeles. SetUp builds a small
// document and one dialog; a test fills the model table if it needs models, calls Ouvre and acts
// on the controls. The same dialog lasts for the whole test, so opening it again shows what it
// keeps from one showing to the next. The expected buttons depend on two things: how many models
// exist and whether the opening came from the catalogue or from the interval tool.
class ChoixModele : public DocumentEssai {
protected:
    void SetUp() override
    {
        DocumentEssai::SetUp();
        // The creation order counts: when no ordinate is usable, a later test expects the first
        // two Variables to be t as abscissa and u as ordinate.
        t = Grandeur("t");
        u = Grandeur("u");
        w = Grandeur("w");
        // A constant, so that a test can offer it as an ordinate and see it refused.
        K = Grandeur("K", QString(), Constante);
        Pages(1, 10);
        dlg = CreeChoixModeleDlg(nullptr);
    }
    void TearDown() override
    {
        // The dialog has no parent to delete it, and it goes before the base class takes the
        // document down.
        delete dlg;
        DocumentEssai::TearDown();
    }

    // n function models (or of the kind given) already present.
    static void Modeles(int n, TgenreCalcul genre = g_fonction)
    {
        // Writes the count directly and only sets the kind of slots 1 to n, which must already
        // hold model objects. With n = 4 the table is full, as the button cases below expect.
        NbreModeles = n;
        for (int k = 1; k <= n; ++k)
            tabModeles[k]->genreC = genre;
    }
    // Opens the dialog as the window does: from the catalogue command or the interval tool, on
    // a graph whose ordinates are the pairs (ordinate, abscissa) given.
    void Ouvre(bool catalogue, const std::vector<std::pair<QString, QString>>& ordonnees = {{"u", "t"}})
    {
        dlg->AppelQuibex = catalogue;
        // A fresh list drops the ordinates of an earlier opening, so a shorter list leaves no old
        // names behind it.
        dlg->coordonnee = TListeY{};
        int i = 0;
        for (const auto& [y, x] : ordonnees) {
            // The list counts from 1: the increment here moves to the next slot, and the following
            // line fills the abscissa of that same slot.
            dlg->coordonnee[++i].nomY = y;
            dlg->coordonnee[i].nomX = x;
        }
        dlg->PageDepart(catalogue);
        // The model starts as u against t whatever pairs were given, even when the list holds only
        // K.
        dlg->ModeleDefini().indexX = t->indexG;
        dlg->ModeleDefini().indexY = u->indexG;
        dlg->show();
    }
    // A control of the dialog by its name.
    template <class T> T* C(const char* nom) const
    {
        auto* controle = dlg->findChild<T*>(QString::fromLatin1(nom));
        // A failed EXPECT does not stop the test, so a wrong name is reported here before the null
        // pointer reaches the caller.
        EXPECT_NE(controle, nullptr) << nom;
        return controle;
    }
    // A page chosen by the user.
    void Page(QWidget* page) { C<QTabWidget>("PageControl")->setCurrentWidget(page); }
    // Visibility relative to the dialog: it ignores whether the dialog itself is on screen, but a
    // control on a tab page that is not current counts as hidden.
    bool Visible(QWidget* w) const { return w->isVisibleTo(dlg); }
    // Hides the dialog without going through accept or reject, so no choice is applied.
    void Ferme() { dlg->hide(); }

    Tgrandeur *t = nullptr, *u = nullptr, *w = nullptr, *K = nullptr;
    TChoixModeleDlg* dlg = nullptr;
    TutilisateurFactice utilisateur;
};

TEST_F(ChoixModele, SansModeleSeulOKEstOffertEtLeGenreChoisiRemplace)
{
    // Set before opening, because the cosine box is expected to start from this global; the test
    // later expects OK to write the unticked state back to it.
    avecCosinus = true;
    avecDecibel = false;
    Ouvre(true);
    EXPECT_EQ(ChoixModeleDlg, dlg);
    EXPECT_FALSE(Visible(C<QPushButton>("AjouteBtn")));
    ASSERT_TRUE(Visible(C<QPushButton>("NouveauBtn")));
    EXPECT_EQ(C<QPushButton>("NouveauBtn")->text(), "&OK");
    EXPECT_EQ(dlg->windowTitle(), "Definition of a model");
    EXPECT_TRUE(C<QCheckBox>("cosinusCB")->isChecked());

    Page(C<QWidget>("ModSpecial"));
    C<QToolButton>("GaussBtn")->click();
    C<QCheckBox>("cosinusCB")->setChecked(false);
    C<QPushButton>("NouveauBtn")->click();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->ModeleChoisi, mgGauss);
    // Even with no model to replace, this button counts as a replacement: the flag is set and
    // exactly one model exists afterwards.
    EXPECT_TRUE(dlg->EffaceModele);
    EXPECT_EQ(NbreModeles, 1);
    EXPECT_FALSE(avecCosinus);

    // Reopened from the catalogue, it shows the kind chosen last.
    Ouvre(true);
    EXPECT_EQ(C<QTabWidget>("PageControl")->currentWidget(), C<QWidget>("ModSpecial"));
    EXPECT_TRUE(C<QToolButton>("GaussBtn")->isChecked());
}

TEST_F(ChoixModele, LesBoutonsDAjoutEtDeRemplacementSuiventLesModelesPresents)
{
    const struct {
        int modeles;
        bool catalogue;
        bool ajoute;
        QString texteAjoute;
        bool nouveau;
    } cas[] = {
        {2, true, true, "&Add fit", true},
        {4, true, false, "&Add fit", true},
        {2, false, true, "&OK", false},
        // No free slot for a model defined on an interval.
        {4, false, false, "&OK", false},
    };
    // The same dialog serves all the cases. For example, four models opened from the catalogue
    // hide Add but keep Replace, while four opened from the interval tool hide both.
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::Message() << c.modeles << " models, catalogue " << c.catalogue);
        Modeles(c.modeles);
        Ouvre(c.catalogue);
        EXPECT_EQ(Visible(C<QPushButton>("AjouteBtn")), c.ajoute);
        EXPECT_EQ(C<QPushButton>("AjouteBtn")->text(), c.texteAjoute);
        EXPECT_EQ(Visible(C<QPushButton>("NouveauBtn")), c.nouveau);
        if (c.nouveau) {
            EXPECT_EQ(C<QPushButton>("NouveauBtn")->text(), "&Replace fit");
        }
        // Showing a dialog that is already visible does nothing in Qt, so it is hidden before the
        // next case opens it.
        Ferme();
    }
}

TEST_F(ChoixModele, UnModeleDifferentielNAccepteQueSonOrdreSurLaPageManuelle)
{
    Modeles(1, g_diff1);
    Ouvre(true);
    // The radio group opens on the kind of the model already present, here g_diff1.
    EXPECT_EQ(C<GroupeRadio>("GenreModeleRG")->itemIndex(), 1);
    const struct {
        QWidget* page;
        QRadioButton* genre;
        bool ajoute;
    } cas[] = {
        {C<QWidget>("ModSinus"), C<QRadioButton>("GenreDiff1"), false},
        {C<QWidget>("ModManuel"), C<QRadioButton>("GenreDiff1"), true},
        {C<QWidget>("ModManuel"), C<QRadioButton>("GenreFonction"), false},
        {C<QWidget>("ModManuel"), C<QRadioButton>("GenreDiff2"), false},
        {C<QWidget>("ModManuel"), C<QRadioButton>("GenreDiff1"), true},
        {C<QWidget>("ModFiltres"), C<QRadioButton>("GenreDiff1"), false},
    };
    // The rows run in order on one open dialog, each starting from the state the row before left.
    // Row three turns to a function and loses Add, row four tries the second order, and row five
    // returns to the first order and gets Add back.
    for (const auto& c : cas) {
        SCOPED_TRACE(c.page->objectName().toStdString() + " " + c.genre->objectName().toStdString());
        Page(c.page);
        // click() works on an enabled button even when its page is not showing, which a simulated
        // mouse click would not suit.
        c.genre->click();
        EXPECT_EQ(Visible(C<QPushButton>("AjouteBtn")), c.ajoute);
    }
}

TEST_F(ChoixModele, UnDoubleClicRemplaceLesModelesEtFerme)
{
    Modeles(2);
    Ouvre(true);
    Page(C<QWidget>("ModSpecial"));
    // The double click stands for both choosing the kind and pressing the replace button: two
    // models before, one after.
    QTest::mouseDClick(C<QToolButton>("SigmoideBtn"), Qt::LeftButton);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(dlg->ModeleChoisi, mgSigmoide);
    EXPECT_TRUE(dlg->EffaceModele);
    EXPECT_EQ(NbreModeles, 1);
    EXPECT_TRUE(C<QToolButton>("SigmoideBtn")->isChecked());
}

TEST_F(ChoixModele, UnModeleTapeEstCompileEtUneErreurGardeLeDialogueOuvert)
{
    Ouvre(false);
    EXPECT_EQ(C<QLineEdit>("yEdit")->text(), "u(t)=");
    // The stray parenthesis makes the compilation fail; the text selected afterwards must include
    // it, so the user sees where the error lies.
    C<QLineEdit>("yEdit")->setText("u(t)=a*t+)b");
    C<QPushButton>("NouveauBtn")->click();
    EXPECT_TRUE(dlg->isVisible());
    // An ASSERT, because the next line reads the first element and would go out of bounds on an
    // empty list.
    ASSERT_EQ(utilisateur.erreurs.size(), 1u);
    EXPECT_EQ(utilisateur.erreurs[0].texte, texteErreurCompile);
    EXPECT_FALSE(texteErreurCompile.isEmpty());
    EXPECT_TRUE(C<QLineEdit>("yEdit")->hasSelectedText());
    EXPECT_TRUE(C<QLineEdit>("yEdit")->selectedText().contains(u')'));
    // A failed compilation adds no model, although the chosen kind is already mgManuel.
    EXPECT_EQ(NbreModeles, 0);
    EXPECT_EQ(dlg->ModeleChoisi, mgManuel);

    C<QLineEdit>("yEdit")->setText("u(t)=a*t+b");
    C<QPushButton>("NouveauBtn")->click();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(NbreModeles, 1);
    EXPECT_EQ(tabModeles[1]->indexY, u->indexG);

    // A second function model is added in the next slot, on the ordinate chosen.
    Ouvre(false, {{"u", "t"}, {"w", "t"}});
    ASSERT_TRUE(Visible(C<GroupeRadio>("CoordRG")));
    // The items count from 0, so this picks the second ordinate, w, and the left side of the typed
    // expression is rewritten for it.
    C<GroupeRadio>("CoordRG")->items().at(1)->click();
    EXPECT_EQ(C<QLineEdit>("yEdit")->text(), "w(t)=");
    C<QLineEdit>("yEdit")->setText("w(t)=c*t");
    C<QPushButton>("AjouteBtn")->click();
    EXPECT_FALSE(dlg->isVisible());
    // Adding leaves the flag off, so model 1 on u stays and the new one takes slot 2.
    EXPECT_FALSE(dlg->EffaceModele);
    EXPECT_EQ(NbreModeles, 2);
    EXPECT_EQ(tabModeles[2]->indexY, w->indexG);
    EXPECT_EQ(dlg->CoordonneeChoisie().nomY, "w");
}

TEST_F(ChoixModele, LesOrdonneesNonVariablesSontEcartees)
{
    Ouvre(true, {{"K", "t"}, {"w", "t"}, {"u", "t"}});
    ASSERT_TRUE(Visible(C<GroupeRadio>("CoordRG")));
    QStringList items;
    for (QRadioButton* item : C<GroupeRadio>("CoordRG")->items())
        items << item->text();
    // K is dropped and the others move up in their order: K, w, u becomes w, u, which leaves slot
    // 3 empty.
    EXPECT_EQ(items, (QStringList{"w(t)", "u(t)"}));
    EXPECT_EQ(C<GroupeRadio>("CoordRG")->itemIndex(), 0);
    EXPECT_EQ(dlg->coordonnee[3].nomY, "");
    Ferme();

    // None is a Variable: the first two Variables of the document are used.
    Ouvre(true, {{"K", "t"}});
    EXPECT_FALSE(Visible(C<GroupeRadio>("CoordRG")));
    EXPECT_EQ(dlg->CoordonneeChoisie().nomX, "t");
    EXPECT_EQ(dlg->CoordonneeChoisie().nomY, "u");
    EXPECT_EQ(dlg->CoordonneeChoisie().codeY, u->indexG);
}

TEST_F(ChoixModele, LeSecondOrdreCreeLaDeriveeEtLaNomme)
{
    Ouvre(false);
    EXPECT_FALSE(Visible(C<QLabel>("DeriveeLabel")));
    // Counted before the click, because choosing the second order adds the quantity u' to the
    // document.
    const int avant = NbreGrandeurs;
    C<QRadioButton>("GenreDiff2")->click();
    EXPECT_EQ(NbreGrandeurs, avant + 1);
    ASSERT_TRUE(Visible(C<QLabel>("DeriveeLabel")));
    EXPECT_EQ(C<QLabel>("DeriveeLabel")->text(), "Derivative=u'");
    EXPECT_EQ(tabGrandeurs[dlg->ModeleDefini().indexYp]->nom, "u'");
    EXPECT_EQ(C<QLineEdit>("yEdit")->text(), "u''=");

    // Chosen again, it finds the derivative made the first time.
    C<QRadioButton>("GenreDiff1")->click();
    EXPECT_FALSE(Visible(C<QLabel>("DeriveeLabel")));
    EXPECT_EQ(C<QLineEdit>("yEdit")->text(), "u'=");
    C<QRadioButton>("GenreDiff2")->click();
    EXPECT_EQ(NbreGrandeurs, avant + 1);
}

TEST_F(ChoixModele, UnModeleTapeEnDernierLaisseLeCatalogueSurSonBoutonEnfonce)
{
    Ouvre(false);
    C<QLineEdit>("yEdit")->setText("u(t)=a*t");
    C<QPushButton>("NouveauBtn")->click();
    ASSERT_EQ(dlg->ModeleChoisi, mgManuel);

    // The catalogue opens on its page, and OK gives the kind whose button is pressed.
    Ouvre(true);
    EXPECT_EQ(C<QTabWidget>("PageControl")->currentWidget(), C<QWidget>("ModQuibex"));
    C<QPushButton>("NouveauBtn")->click();
    // The last choice was mgManuel, yet OK from the catalogue must not return it: the pressed
    // button decides.
    EXPECT_EQ(dlg->ModeleChoisi, mgAffine);
}

TEST_F(ChoixModele, LAideSuitLaPageAffichee)
{
    // A help folder holding the topics of the dialog.
    QTemporaryDir aide;
    // The files stay empty: only the names of the documents opened are compared.
    for (const char* page : {"index", "42", "49", "71"}) {
        QFile f(aide.filePath(QString::fromLatin1(page) + ".html"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString ancienneAide = repertoireAide;
    // No ASSERT stands between this change and the line that restores the folder, so the global is
    // put back even when a check fails.
    repertoireAide = aide.path() + u'/';
    Ouvre(false);
    C<QPushButton>("AideBtn")->click();
    C<QPushButton>("CalculetteBtn")->click();
    Page(C<QWidget>("ModFiltres"));
    C<QPushButton>("AideBtn")->click();
    QTest::keyClick(dlg, Qt::Key_F1);
    repertoireAide = ancienneAide;
    QStringList pages;
    // Keeps the name without folder or extension, as the temporary folder changes from run to run.
    // In order, Help on the opening page gives 49, the calculator button 49, Help on the filter
    // page 42 and F1 71.
    for (const QString& document : utilisateur.documents)
        pages << QFileInfo(document).baseName();
    EXPECT_EQ(pages, (QStringList{"49", "49", "42", "71"}));
}

} // namespace
