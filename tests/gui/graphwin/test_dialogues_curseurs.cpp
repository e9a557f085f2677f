// The data cursor dialog, the page identification dialog and the save position dialog.
#include "document_essai.h"

#include "../../core/support/utilisateur_factice.h"
#include "graph/graphetav.h"
#include "graphwin/choixidentpagesdlg.h"
#include "graphwin/reticuledata.h"
#include "graphwin/savepositiondlg.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "reglages/options_reglages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// Returns the child control with that object name. A missing one is reported with its name through
// EXPECT_NE, since the ASSERT macros can be used only in functions that return void.
template <typename W> W* Ctl(const QWidget& dialogue, const char* nom)
{
    W* controle = dialogue.findChild<W*>(QString::fromLatin1(nom));
    EXPECT_NE(controle, nullptr) << nom;
    return controle;
}

// Common ground for the three dialogs: a document with the quantities t (s), x (m) and y (m), and
// a graph whose curves 1 and 2 plot x and y against t. The second page lets a test change page and
// compare the values kept on both.
class DialoguesCurseurs : public DocumentEssai {
protected:
    void SetUp() override
    {
        DocumentEssai::SetUp();
        utilisateur = std::make_unique<TutilisateurFactice>();
        t = Grandeur("t", "s");
        x = Grandeur("x", "m");
        y = Grandeur("y", "m");
        Pages(2, 10);
        graphe = std::make_unique<TgrapheTav>();
        Courbe(1, "x");
        Courbe(2, "y");
    }
    // The dialogs are reached through global pointers, so they are deleted here to give the next
    // test a fresh one. Deleting a null pointer does nothing, which covers the tests that made
    // neither. The base fixture is torn down last, after what was built on its document.
    void TearDown() override
    {
        graphe.reset();
        delete SavePositionDlg;
        delete ChoixIdentPagesDlg;
        utilisateur.reset();
        DocumentEssai::TearDown();
    }
    // The abscissa is t for whichever curve is given. Calling it again for the same index replaces
    // the names, which is how a test changes an ordinate between two openings of a dialog.
    void Courbe(int i, const char* nomY)
    {
        graphe->coordonnee[i].nomX = QStringLiteral("t");
        graphe->coordonnee[i].nomY = QString::fromLatin1(nomY);
    }

    // Plain pointers to quantities obtained from Grandeur(); the fixture does not delete them.
    Tgrandeur* t = nullptr;
    Tgrandeur* x = nullptr;
    Tgrandeur* y = nullptr;
    std::unique_ptr<TgrapheTav> graphe;
    std::unique_ptr<TutilisateurFactice> utilisateur;
};

// ---- Data cursor

class ReticuleData : public DialoguesCurseurs {
protected:
    // Builds a new dialog at each call, so a second call shows what the graph and the globals have
    // kept, not what the previous controls held. The graph has to be set before FormActivate(),
    // which is called directly as the window is not shown.
    void Ouvre()
    {
        dialogue = std::make_unique<TReticuleDataDlg>();
        dialogue->Agraphe = graphe.get();
        dialogue->FormActivate();
    }
    template <typename W> W* D(const char* nom) const { return Ctl<W>(*dialogue, nom); }
    // Ticks the five read-outs whether or not the dialog offers them, so that the options found
    // after OK tell which ones it accepted.
    void CocheTout()
    {
        for (const char* nom : {"XCB", "YCB", "DeltaXCB", "deltaYCB", "PenteCB"})
            D<QCheckBox>(nom)->setChecked(true);
    }
    std::unique_ptr<TReticuleDataDlg> dialogue;
};

TEST_F(ReticuleData, WithoutCursorsBothListsShowTheFirstOrdinateAndOneCursor)
{
    // Entries 4 and 5 belong to the dialog's first and second cursor; the tests below read the
    // same two back after OK.
    graphe->CurseurOsc[4].grandeur = nullptr;
    graphe->CurseurOsc[5].grandeur = nullptr;
    Ouvre();
    EXPECT_EQ(dialogue->ListeVar, QStringList({QStringLiteral("x"), QStringLiteral("y")}));
    EXPECT_EQ(D<QComboBox>("Curseur1GB")->currentText(), QStringLiteral("x"));
    EXPECT_EQ(D<QComboBox>("Curseur2GB")->currentText(), QStringLiteral("x"));
    EXPECT_FALSE(D<QCheckBox>("DeuxCurseursCB")->isChecked());
    // isHidden() reads the control's own hidden state. isVisible() would be false for both lists
    // here, because their dialog is not on screen.
    EXPECT_TRUE(D<QComboBox>("Curseur2GB")->isHidden());
    D<QCheckBox>("DeuxCurseursCB")->setChecked(true);
    EXPECT_FALSE(D<QComboBox>("Curseur2GB")->isHidden());
    EXPECT_FALSE(D<QCheckBox>("PenteCB")->isHidden());
}

TEST_F(ReticuleData, SlopeAndOrdinateGapNeedTwoQuantitiesOfTheSameUnit)
{
    Courbe(2, "t"); // metres against seconds
    Ouvre();
    D<QCheckBox>("DeuxCurseursCB")->setChecked(true);
    D<QComboBox>("Curseur2GB")->setCurrentText(QStringLiteral("t"));
    CocheTout();
    // Five boxes are ticked and three options come back. The cursors follow x in metres and t in
    // seconds, so the ordinate gap and the slope are dropped, while the abscissa gap stays.
    ASSERT_TRUE(dialogue->OKBtnClick());
    EXPECT_EQ(graphe->CurseurOsc[4].grandeur, x);
    EXPECT_EQ(graphe->CurseurOsc[5].grandeur, t);
    EXPECT_EQ(graphe->optionCurseur, TsetOptionCurseur({coX, coY, coDeltaX}));

    Courbe(2, "y");
    Ouvre();
    // Cursor 2 followed t, which is no longer an ordinate.
    EXPECT_FALSE(D<QCheckBox>("DeuxCurseursCB")->isChecked());
    D<QCheckBox>("DeuxCurseursCB")->setChecked(true);
    D<QComboBox>("Curseur2GB")->setCurrentText(QStringLiteral("y"));
    CocheTout();
    ASSERT_TRUE(dialogue->OKBtnClick());
    // With x and y both in metres, the same five ticks are all kept.
    EXPECT_EQ(graphe->optionCurseur, TsetOptionCurseur({coX, coY, coPente, coDeltaX, coDeltaY}));
}

TEST_F(ReticuleData, ACursorOnANameThatIsNoQuantityIsEmptiedAndNoCursorLeftCancels)
{
    Ouvre();
    D<QCheckBox>("DeuxCurseursCB")->setChecked(false);
    // The name is added straight to the combo box, so it can be selected although no quantity
    // bears it and its lookup fails on OK.
    D<QComboBox>("Curseur1GB")->addItem(QStringLiteral("gone"));
    D<QComboBox>("Curseur1GB")->setCurrentText(QStringLiteral("gone"));
    EXPECT_FALSE(dialogue->OKBtnClick());
    // OK returns false, yet the graph has been changed: the cursor entry is emptied and its monde
    // set back to 0.
    EXPECT_EQ(graphe->CurseurOsc[4].grandeur, nullptr);
    EXPECT_EQ(graphe->CurseurOsc[4].monde, 0);

    // Only the second cursor named: it becomes the first.
    Ouvre();
    D<QCheckBox>("DeuxCurseursCB")->setChecked(true);
    D<QComboBox>("Curseur1GB")->addItem(QStringLiteral("gone"));
    D<QComboBox>("Curseur1GB")->setCurrentText(QStringLiteral("gone"));
    D<QComboBox>("Curseur2GB")->setCurrentText(QStringLiteral("y"));
    EXPECT_TRUE(dialogue->OKBtnClick());
    // y was chosen for cursor 2 but is found in entry 4, and entry 5 is empty: a lone cursor
    // always ends up in the first place.
    EXPECT_EQ(graphe->CurseurOsc[4].grandeur, y);
    EXPECT_EQ(graphe->CurseurOsc[5].grandeur, nullptr);
}

TEST_F(ReticuleData, TheGlobalLineAndTableSettingsFollowTheDialog)
{
    // These globals are set before the dialog is opened because FormActivate() reads them into the
    // controls; OK writes the controls back to them.
    avecTableauValeurs = false;
    styleReticule = psDash;
    Ouvre();
    // The row number in the combo box is the pen style's own value, so the order of its rows must
    // follow that of the style constants.
    EXPECT_EQ(D<QComboBox>("LigneCombo")->currentIndex(), int(psDash));
    D<QCheckBox>("GridCB")->setChecked(true);
    D<QCheckBox>("ReticuleCB")->setChecked(true);
    D<QComboBox>("LigneCombo")->setCurrentIndex(psDot);
    ASSERT_TRUE(dialogue->OKBtnClick());
    EXPECT_TRUE(avecTableauValeurs);
    EXPECT_TRUE(avecReticule);
    EXPECT_EQ(styleReticule, psDot);
}

// ---- Page identification

TEST_F(DialoguesCurseurs, ATickFollowsItsConstantWhenAnotherTakesItsPlace)
{
    Grandeur(QStringLiteral("k1"), QString(), Constante);
    Grandeur(QStringLiteral("k2"), QString(), Constante);
    TChoixIdentPagesDlg& choix = ChoixIdentPagesDlgCree(nullptr);
    EXPECT_TRUE(choix.CommentaireCoche());
    EXPECT_TRUE(choix.PanneauLateral());
    choix.InitParam();
    ASSERT_EQ(choix.NombreItems(), 2);
    auto* liste = Ctl<QListWidget>(choix, "ListeConstBox");
    liste->item(0)->setCheckState(Qt::Checked);
    Tgrandeur* k0 = Grandeur(QStringLiteral("k0"), QString(), Constante);
    // k0 is created last, giving k1, k2, k0; the exchange with k1 turns this into k0, k2, k1. The
    // tick set on row 0 must therefore be found on row 2. A tick remembered by row would stay on
    // row 0 and mark k0 instead.
    EchangeGrandeurs(k0->indexG, IndexNom(QStringLiteral("k1")));
    MajListesGrandeurs();
    choix.InitParam();
    // k0 took the place of k1, which went last.
    ASSERT_EQ(choix.NombreItems(), 3);
    EXPECT_EQ(liste->item(0)->text(), QStringLiteral("k0"));
    EXPECT_EQ(liste->item(2)->text(), QStringLiteral("k1"));
    EXPECT_FALSE(choix.ItemCoche(0));
    EXPECT_FALSE(choix.ItemCoche(1));
    EXPECT_TRUE(choix.ItemCoche(2));
}

// ---- Save position

class SavePosition : public DialoguesCurseurs {
protected:
    // Prepares the shared dialog for one tool, with t and x as the quantities of the position.
    // Gaps are switched off here, so a test that wants them must set mesureDelta after this call
    // and before FormActivate(). The reference stays valid until TearDown() deletes the dialog.
    TSavePositionDlg& Dialogue(Tcurseur outil)
    {
        TSavePositionDlg& d = SavePositionDlgCree(nullptr);
        d.curseur = outil;
        d.graphe = graphe.get();
        d.varXPos = t;
        d.varYPos = x;
        d.mesureDelta = false;
        return d;
    }
    static QListWidget& Liste(const TSavePositionDlg& d) { return *Ctl<QListWidget>(d, "ParamListBox"); }
    static bool Actif(const TSavePositionDlg& d, int r) { return Liste(d).item(r)->flags().testFlag(Qt::ItemIsEnabled); }
    // Finds a quantity by name, or gives null when the index returned is not below
    // NbreMaxGrandeurs, so a test can also check that a constant was not made. The name is read as
    // UTF-8 because some contain a Greek delta.
    static Tgrandeur* Nommee(const char* nom)
    {
        const TcodeGrandeur i = IndexNom(QString::fromUtf8(nom));
        return i < NbreMaxGrandeurs ? tabGrandeurs[i] : nullptr;
    }
};

TEST_F(SavePosition, TheDataCursorListsRowsUpToItsLastReadOutAndEnablesOnlyThoseShown)
{
    graphe->optionCurseur = {coX, coY, coDeltaY};
    TSavePositionDlg& d = Dialogue(curReticuleData);
    d.FormActivate();
    ASSERT_EQ(Liste(d).count(), 5);
    // The rows run X, Y, slope, X gap, Y gap. The last option set is the Y gap in row 4, hence
    // five rows, with rows 2 and 3 present but disabled.
    const bool attendus[] = {true, true, false, false, true};
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(Actif(d, r), attendus[r]) << r;
    EXPECT_EQ(Liste(d).item(0)->text(), QStringLiteral("Value t"));
    EXPECT_EQ(Liste(d).item(2)->text(), QStringLiteral("Slope"));
    EXPECT_EQ(d.edit[4]->text(), QStringLiteral("\u0394x"));

    graphe->optionCurseur = {};
    d.FormActivate();
    // Activating the same dialog again rebuilds its list. With no option set, the X and Y rows
    // remain, both disabled.
    ASSERT_EQ(Liste(d).count(), 2);
    EXPECT_FALSE(Actif(d, 0));
    EXPECT_FALSE(Actif(d, 1));
}

TEST_F(SavePosition, ACrosshairReadingMakesConstantsWithTheUnitsAndAnotherPageOnlySetsValues)
{
    graphe->valeurCurseur[coX] = 2;
    graphe->valeurCurseur[coY] = 7;
    TSavePositionDlg& d = Dialogue(curReticule);
    d.FormActivate();
    ASSERT_EQ(Liste(d).count(), 2);
    // The proposed name is that of the quantity followed by 0: t gives t0 and x gives x0.
    EXPECT_EQ(d.edit[0]->text(), QStringLiteral("t0"));
    EXPECT_EQ(d.edit[1]->text(), QStringLiteral("x0"));
    EXPECT_EQ(Liste(d).item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(Liste(d).item(1)->checkState(), Qt::Checked);
    ASSERT_TRUE(d.OKBtnClick());
    Tgrandeur* t0 = Nommee("t0");
    Tgrandeur* x0 = Nommee("x0");
    ASSERT_NE(t0, nullptr);
    ASSERT_NE(x0, nullptr);
    EXPECT_EQ(t0->genreG, Constante);
    EXPECT_EQ(t0->nomUnite(), QStringLiteral("s"));
    EXPECT_EQ(x0->nomUnite(), QStringLiteral("m"));
    EXPECT_EQ(tabPages[1]->ValeurConst[t0->indexG], 2);
    EXPECT_EQ(tabPages[1]->ValeurConst[x0->indexG], 7);

    // t0 and x0 exist by now. The same names on page 2 must therefore store 3 and 10 there without
    // making new constants, and page 1 must keep its 7.
    pageCourante = 2;
    graphe->valeurCurseur[coX] = 3;
    graphe->valeurCurseur[coY] = 10;
    d.FormActivate();
    EXPECT_EQ(Liste(d).item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(d.edit[1]->text(), QStringLiteral("x0"));
    const int constantes = NbreConst;
    ASSERT_TRUE(d.OKBtnClick());
    EXPECT_EQ(NbreConst, constantes);
    EXPECT_EQ(tabPages[2]->ValeurConst[x0->indexG], 10);
    EXPECT_EQ(tabPages[1]->ValeurConst[x0->indexG], 7);
}

// The gaps between two crosshairs are saved under the names offered (as the graph's read-out
// names them); a name refused makes nothing at all, so that Cancel then drops nothing unasked.
TEST_F(SavePosition, TheGapsAreSavedUnderTheNamesOfferedAndARefusedNameMakesNothing)
{
    graphe->valeurCurseur[coX] = 2;
    graphe->valeurCurseur[coY] = 7;
    graphe->valeurCurseur[coDeltaX] = 0.5;
    graphe->valeurCurseur[coDeltaY] = -3;
    // Measured data: in a simulation, Δt names the step of its control variable.
    const TmodeAcquisition mode = modeAcquisition;
    modeAcquisition = acqClavier;
    TSavePositionDlg& d = Dialogue(curReticule);
    // Set after Dialogue(), which clears it, and before FormActivate(), which builds the rows from
    // it.
    d.mesureDelta = true;
    d.FormActivate();
    ASSERT_EQ(Liste(d).count(), 5);
    for (int r = 0; r < 5; ++r)
        if (Actif(d, r))
            Liste(d).item(r)->setCheckState(Qt::Checked);
    EXPECT_EQ(d.edit[3]->text(), QStringLiteral("\u0394t"));
    EXPECT_EQ(d.edit[4]->text(), QStringLiteral("\u0394x"));

    const int constantes = NbreConst;
    // Rows 0 and 1 hold good names and come before this one. That t0 is still missing after OK
    // shows that the names are all checked before the first constant is made.
    d.edit[3]->setText(QStringLiteral("2t"));
    EXPECT_FALSE(d.OKBtnClick());
    EXPECT_EQ(NbreConst, constantes) << "a name refused, and constants were made";
    EXPECT_EQ(Nommee("t0"), nullptr);
    EXPECT_FALSE(d.constantesFaites);
    const auto& boites = static_cast<TutilisateurFactice&>(*utilisateur).erreurs;
    // The count is asserted first because the next line reads element 0.
    ASSERT_EQ(boites.size(), 1u);
    EXPECT_TRUE(boites[0].texte.startsWith(QStringLiteral("2t: "))) << boites[0].texte.toStdString();

    d.edit[3]->setText(QStringLiteral("\u0394t"));
    ASSERT_TRUE(d.OKBtnClick());
    EXPECT_TRUE(d.constantesFaites);
    // Four constants for five rows: t0, x0 and the two gaps, with none for the slope.
    EXPECT_EQ(NbreConst, constantes + 4);
    const std::pair<const char*, double> attendues[] = {{"t0", 2}, {"x0", 7}, {"\u0394t", 0.5}, {"\u0394x", -3}};
    for (const auto& [nom, valeur] : attendues) {
        const Tgrandeur* g = Nommee(nom);
        ASSERT_NE(g, nullptr) << nom;
        EXPECT_EQ(tabPages[1]->ValeurConst[g->indexG], valeur) << nom;
    }
    EXPECT_EQ(Nommee("\u0394t")->nomUnite(), QStringLiteral("s"));
    EXPECT_EQ(Nommee("\u0394x")->nomUnite(), QStringLiteral("m"));

    // Cancelled once, the dialog shown again answers Return with OK.
    d.show();
    auto* annule = Ctl<QPushButton>(d, "CancelBtn");
    // Focus is left on Cancel on purpose, so that the next show() has to move it to OK.
    // focusWidget() reports the window's focus child even when the window is not the active one.
    annule->setFocus();
    annule->click();
    ASSERT_FALSE(d.isVisible());
    d.show();
    EXPECT_EQ(d.focusWidget(), Ctl<QPushButton>(d, "OKBtn"));
    d.hide();
    modeAcquisition = mode;
}

TEST_F(SavePosition, AnEquivalenceMarkerProposesItsPointAndASlopeInTheSlopeUnit)
{
    TSavePositionDlg& d = Dialogue(curEquivalence);
    // The slope's unit is handed over by the caller, not worked out from t and x, and must reach
    // the constant made from row 2.
    d.unitePente.AffecteNomUnite(QStringLiteral("m/s"));
    graphe->valeurCurseur[coPente] = 3;
    d.FormActivate();
    ASSERT_EQ(Liste(d).count(), 3);
    EXPECT_EQ(d.edit[0]->text(), QStringLiteral("teq"));
    EXPECT_EQ(d.edit[1]->text(), QStringLiteral("xeq"));
    EXPECT_EQ(d.edit[2]->text(), QStringLiteral("Slope"));
    Liste(d).item(2)->setCheckState(Qt::Checked);
    ASSERT_TRUE(d.OKBtnClick());
    Tgrandeur* pente = Nommee("Slope");
    ASSERT_NE(pente, nullptr);
    EXPECT_EQ(pente->nomUnite(), d.unitePente.nomUnite());
    EXPECT_EQ(tabPages[1]->ValeurConst[pente->indexG], 3);
}

// An empty name is refused before anything is stored: the dialog stays open, and a Cancel then
// leaves the document as it was.
TEST_F(SavePosition, AnEmptyNameIsRefusedAndNothingIsStored)
{
    graphe->valeurCurseur[coY] = 5;
    TSavePositionDlg& d = Dialogue(curReticule);
    d.FormActivate();
    // Cleared after FormActivate(), which fills in the names. Row 1 still holds the valid name x0,
    // so its absence after OK shows that one empty name blocks the other rows too.
    d.edit[0]->clear();
    EXPECT_FALSE(d.OKBtnClick());
    EXPECT_EQ(utilisateur->textesErreurs(), QStringList{QStringLiteral("Empty name")});
    EXPECT_EQ(Nommee("x0"), nullptr);
    EXPECT_FALSE(d.constantesFaites);
}

} // namespace
