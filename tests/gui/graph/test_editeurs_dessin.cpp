// The two annotation editors, opened as the graph windows open them and driven through their
// named controls.
#include "dessin_essai.h"

#include "graph/graphetav.h"
#include "graph/lecturetextedlg.h"
#include "graph/optionlignedlg.h"
#include "platform/boitecouleur.h"
#include "platform/grouperadio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <functional>
#include <stdexcept>

namespace {

// Fixture for both editors, which the two suites share through aliases. Each editor is a dialog
// held in a global pointer: LitOption opens it, and edite runs the test's action while it is up.
// The constants k and q are what the editors offer for tying an annotation to a value.
class EditeurDessin : public DessinEssai {
protected:
    void SetUp() override
    {
        DessinEssai::SetUp();
        k = constante(QStringLiteral("k"), 2);
        constante(QStringLiteral("q"), 3);
    }
    void TearDown() override
    {
        // The dialogs stay alive between two openings, so they are deleted here, before the base
        // class clears the data they were opened on. Deleting a null pointer does nothing, so a
        // test may have opened just one of them.
        delete LectureTexteDlg;
        delete OptionLigneDlg;
        DessinEssai::TearDown();
    }

    // Opens the editor of d with LitOption and, once it is up, runs action on it; an action
    // that leaves it open cancels it.
    template <class Dialogue>
    bool edite(Tdessin& d, Dialogue*& dialogue, std::function<void(Dialogue&)> action)
    {
        // LitOption does not return until the dialog is closed, so the action is queued first and
        // runs from the dialog's own event loop. The pointer is captured by reference because the
        // dialog may not exist yet when the timer is set.
        QTimer::singleShot(0, [&dialogue, action] {
            ASSERT_NE(dialogue, nullptr);
            EXPECT_TRUE(dialogue->isVisible());
            // The exception from c() is caught here so that it does not travel through Qt's event
            // loop.
            try {
                action(*dialogue);
            } catch (const std::runtime_error&) {
                // a missing control, already reported
            }
            // Without this an action that does not close the dialog would leave LitOption waiting
            // forever.
            if (dialogue->isVisible()) {
                dialogue->reject();
            }
        });
        // True when the editor was left with OK, false when it was cancelled.
        return d.LitOption(&g);
    }
    // A control of an editor by its name; a missing one ends the test.
    template <class T> static T* c(const QDialog& dlg, const char* nom)
    {
        // The search covers nested children and needs both the type and the object name to match.
        T* controle = dlg.findChild<T*>(QString::fromLatin1(nom));
        if (controle == nullptr) {
            ADD_FAILURE() << "no control " << nom;
            throw std::runtime_error(nom);
        }
        return controle;
    }
    // Clicks the button as a user would, so the dialog's reactions run too. Items count from 0.
    static void choisit(GroupeRadio* groupe, int item) { groupe->items().at(item)->click(); }
    static QStringList elements(const QComboBox* liste)
    {
        QStringList e;
        for (int i = 0; i < liste->count(); ++i) {
            e.append(liste->itemText(i));
        }
        return e;
    }
    // Gives -1 when the list has no colour of that name.
    static int indexCouleur(const QComboBox* liste, const char* nom) { return liste->findText(QString::fromLatin1(nom)); }

    Tgrandeur* k = nullptr;
};

using EditeurTexte = EditeurDessin;
using EditeurLigne = EditeurDessin;

TEST_F(EditeurTexte, ShowsAndStoresATextAnnotation)
{
    Tdessin* d = texte({100, 500}, {300, 400}, {"first", "second"});
    d->nomX = QStringLiteral("k");
    d->MotifTexte = mtFleche;
    d->pen.largeur = 2;
    // The painting records the pixel positions from which the editor takes the coordinates again
    // on OK.
    trace(*d);
    // With more than one page the editor shows its page group, and the highest number it accepts
    // is the page count. The page table gets its two extra entries to match.
    NbrePages = 3;
    tabPages[2] = std::make_unique<Tpage>();
    tabPages[3] = std::make_unique<Tpage>();

    const bool ok = edite<TLectureTexteDlg>(*d, LectureTexteDlg, [](TLectureTexteDlg& dlg) {
        EXPECT_EQ(dlg.windowTitle(), "Text");
        EXPECT_EQ(c<QTabWidget>(dlg, "PageControl")->currentWidget(), c<QWidget>(dlg, "TexteSheet"));
        EXPECT_EQ(c<QPlainTextEdit>(dlg, "Edit")->toPlainText(), "first\nsecond");
        EXPECT_TRUE(c<QPlainTextEdit>(dlg, "Memo")->isReadOnly());
        EXPECT_TRUE(c<QPlainTextEdit>(dlg, "Memo")->toPlainText().contains("%Mi = expression of the i-th model"));
        EXPECT_EQ(elements(c<QComboBox>(dlg, "Xcb")), QStringList({"mouse", "k", "q"}));
        EXPECT_EQ(c<QComboBox>(dlg, "Xcb")->currentText(), "k");
        EXPECT_EQ(c<QComboBox>(dlg, "Ycb")->currentIndex(), 0);
        // In this editor the position in the motif group is the value of the motif itself; the
        // line editor has its own shorter list.
        EXPECT_EQ(c<GroupeRadio>(dlg, "MotifRG")->itemIndex(), mtFleche);
        EXPECT_EQ(c<QSpinBox>(dlg, "penwidthSE")->value(), 2);
        EXPECT_EQ(c<GroupeRadio>(dlg, "TitreRG")->itemIndex(), 0);
        EXPECT_TRUE(c<QWidget>(dlg, "PageGB")->isVisible());
        EXPECT_EQ(c<QSpinBox>(dlg, "NumeroPageSE")->maximum(), 3);
        EXPECT_FALSE(c<BoiteCouleur>(dlg, "OpaqueColorBox")->isVisible());

        c<QPlainTextEdit>(dlg, "Edit")->setPlainText(QStringLiteral("one\ntwo\nthree"));
        // A widget on a tab page that is not current is not visible, so the options page is
        // brought forward before the visibility of the background colour box is checked.
        c<QTabWidget>(dlg, "PageControl")->setCurrentWidget(c<QWidget>(dlg, "OptionsSheet"));
        c<QSpinBox>(dlg, "SpinEditHauteur")->setValue(7);
        c<BoiteCouleur>(dlg, "CouleurCombo")->setCurrentIndex(indexCouleur(c<BoiteCouleur>(dlg, "CouleurCombo"), "Red"));
        c<QCheckBox>(dlg, "CadreCB")->click();
        c<QCheckBox>(dlg, "VerticalCB")->click();
        c<QCheckBox>(dlg, "LigneRappelCB")->click();
        c<QCheckBox>(dlg, "OpaqueCB")->click();
        EXPECT_TRUE(c<BoiteCouleur>(dlg, "OpaqueColorBox")->isVisible());
        c<BoiteCouleur>(dlg, "OpaqueColorBox")->setCurrentIndex(indexCouleur(c<BoiteCouleur>(dlg, "OpaqueColorBox"), "Yellow"));
        choisit(c<GroupeRadio>(dlg, "MotifRG"), mtVert);
        // Item 0 is "mouse", so k is item 1 and q is item 2.
        c<QComboBox>(dlg, "Ycb")->setCurrentIndex(2);
        c<QSpinBox>(dlg, "NumeroPageSE")->setValue(2);
        c<QPushButton>(dlg, "OKBtn")->click();
    });

    EXPECT_TRUE(ok);
    EXPECT_EQ(d->Fgraphe, &g);
    EXPECT_EQ(d->Texte, QStringList({"one", "two", "three"}));
    EXPECT_EQ(d->hauteur, 7);
    EXPECT_EQ(d->pen.couleur, clRed);
    EXPECT_TRUE(d->avecCadre && d->vertical && d->avecLigneRappel && d->isOpaque);
    // The background colour comes back in the form CouleurRGB gives, unlike the pen colour, which
    // equals clRed directly.
    EXPECT_EQ(d->couleurFond, plateforme::CouleurRGB(clYellow));
    EXPECT_EQ(d->MotifTexte, mtVert);
    EXPECT_EQ(d->nomX, "k"); // "mouse" keeps the name chosen before
    EXPECT_EQ(d->nomY, "q");
    EXPECT_EQ(d->NumPage, 2);
    // The positions are taken again from the pixels of the last paint.
    EXPECT_DOUBLE_EQ(d->x2, X(300));
    // X and Y turn the pixels given to texte() into graph coordinates, so the annotation has not
    // moved.
    EXPECT_DOUBLE_EQ(d->y2, Y(400));

    // Cancel changes nothing, in the same dialog.
    TLectureTexteDlg* premier = LectureTexteDlg;
    const bool annule = edite<TLectureTexteDlg>(*d, LectureTexteDlg, [](TLectureTexteDlg& dlg) {
        // The second opening shows the values stored by the first, although the dialog is the same
        // object.
        EXPECT_EQ(c<QComboBox>(dlg, "Ycb")->currentText(), "q");
        c<QPlainTextEdit>(dlg, "Edit")->setPlainText(QStringLiteral("changed"));
        c<QCheckBox>(dlg, "CadreCB")->click();
        c<QPushButton>(dlg, "CancelBtn")->click();
    });
    EXPECT_FALSE(annule);
    // The second opening reused the existing dialog instead of making another.
    EXPECT_EQ(LectureTexteDlg, premier);
    EXPECT_EQ(d->Texte.size(), 3);
    EXPECT_TRUE(d->avecCadre);
}

TEST_F(EditeurTexte, ScreenCoordinatesAreFractionsOfTheDrawing)
{
    Tdessin* d = texte({200, 300}, {200, 300}, {"title"});
    trace(*d);
    ASSERT_TRUE(edite<TLectureTexteDlg>(*d, LectureTexteDlg, [](TLectureTexteDlg& dlg) {
        EXPECT_FALSE(c<QWidget>(dlg, "PageGB")->isVisible()); // one page only
        // Item 1 of this group switches the annotation from graph coordinates to screen
        // coordinates.
        choisit(c<GroupeRadio>(dlg, "TitreRG"), 1);
        c<QPushButton>(dlg, "OKBtn")->click();
    }));
    const QRect& f = g.LimiteFenetre;
    EXPECT_TRUE(d->isTitre);
    EXPECT_DOUBLE_EQ(d->x1, double(200 - f.left()) / f.width());
    // The divisor is minus the height, so y is negative below the top edge: a point a quarter of
    // the way down gives -0.25. The cast keeps the division from being done in integers.
    EXPECT_DOUBLE_EQ(d->y1, double(300 - f.top()) / -f.height());
}

TEST_F(EditeurTexte, ALineCaptionEditsOnlyItsLook)
{
    Tdessin* l = ligne({100, 520}, {300, 320});
    l->TexteLigne = tlPente;
    // The caption is a separate annotation that painting the line creates, so it cannot be edited
    // before this.
    trace(*l);
    Tdessin* legende = l->sousDessin;
    ASSERT_NE(legende, nullptr);
    const QStringList pente = legende->Texte;
    const TColor couleur = legende->pen.couleur;

    ASSERT_TRUE(edite<TLectureTexteDlg>(*legende, LectureTexteDlg, [](TLectureTexteDlg& dlg) {
        // NotSousDessin tells the dialog whether it edits a free text or the caption of a line;
        // for a caption the text page is taken away and the options page is the one shown.
        EXPECT_FALSE(dlg.NotSousDessin);
        EXPECT_EQ(c<QTabWidget>(dlg, "PageControl")->currentWidget(), c<QWidget>(dlg, "OptionsSheet"));
        EXPECT_FALSE(c<QTabWidget>(dlg, "PageControl")->isTabVisible(c<QTabWidget>(dlg, "PageControl")->indexOf(c<QWidget>(dlg, "TexteSheet"))));
        // isHidden looks at the control's own state and does not depend on which page is current.
        // The casts give the list a single element type.
        for (QWidget* cache : {static_cast<QWidget*>(c<QCheckBox>(dlg, "LigneRappelCB")), static_cast<QWidget*>(c<GroupeRadio>(dlg, "MotifRG")),
                               static_cast<QWidget*>(c<BoiteCouleur>(dlg, "CouleurCombo"))}) {
            EXPECT_TRUE(cache->isHidden()) << cache->objectName().toStdString();
        }
        // The edit field still exists on the hidden page; what is put there must not reach the
        // caption, whose text comes from the line.
        c<QPlainTextEdit>(dlg, "Edit")->setPlainText(QStringLiteral("not mine"));
        c<QCheckBox>(dlg, "CadreCB")->click();
        c<QPushButton>(dlg, "OKBtn")->click();
    }));
    EXPECT_EQ(legende->Texte, pente);
    EXPECT_EQ(legende->pen.couleur, couleur);
    EXPECT_TRUE(legende->avecCadre);

    // The next text edited shows its text page again.
    Tdessin* t = texte({10, 10}, {10, 10}, {"t"});
    trace(*t);
    // This action leaves the dialog open, so edite cancels it. As the dialog is reused, what was
    // hidden for the caption has to be shown again for a free text.
    edite<TLectureTexteDlg>(*t, LectureTexteDlg, [](TLectureTexteDlg& dlg) {
        EXPECT_TRUE(dlg.NotSousDessin);
        EXPECT_EQ(c<QTabWidget>(dlg, "PageControl")->currentWidget(), c<QWidget>(dlg, "TexteSheet"));
        EXPECT_FALSE(c<GroupeRadio>(dlg, "MotifRG")->isHidden());
    });
}

TEST_F(EditeurTexte, AMarkerTakesTheFirstLineAndAPointLabelSetsTheLabelLook)
{
    tabPages[1]->AjouteRepere(100, QStringLiteral("start"));
    g.coordonnee[1].codeX = x->indexG;
    g.coordonnee[1].codeY = y->indexG;
    // SetRepere turns the page's marker into an annotation of the graph, which is why the count
    // below is 1 before any text is drawn by the test.
    g.SetRepere();
    ASSERT_EQ(g.Dessins.Count(), 1);
    Tdessin* marque = g.Dessins[0];
    trace(*marque);
    ASSERT_TRUE(edite<TLectureTexteDlg>(*marque, LectureTexteDlg, [](TLectureTexteDlg& dlg) {
        c<QPlainTextEdit>(dlg, "Edit")->setPlainText(QStringLiteral("heating\nsecond line"));
        c<QPushButton>(dlg, "OKBtn")->click();
    }));
    // The marker belongs to the page, so the edit has to reach its list as well as the annotation;
    // of the two lines typed only the first is kept there.
    EXPECT_EQ(tabPages[1]->ListeRepere.Items(0).Texte, "heating");

    Tdessin* etiquette = texte({200, 200}, {220, 180}, {"P"});
    // As a point label, the annotation also passes its look on to the global label settings when
    // OK is clicked, which is what the checks at the end read.
    etiquette->Identification = identCoord;
    trace(*etiquette);
    ASSERT_TRUE(edite<TLectureTexteDlg>(*etiquette, LectureTexteDlg, [](TLectureTexteDlg& dlg) {
        c<QSpinBox>(dlg, "SpinEditHauteur")->setValue(9);
        // setChecked gives a known state whatever the box showed before, where click would toggle
        // it.
        c<QCheckBox>(dlg, "CadreCB")->setChecked(true);
        c<QCheckBox>(dlg, "OpaqueCB")->setChecked(true);
        c<BoiteCouleur>(dlg, "OpaqueColorBox")->setCurrentIndex(indexCouleur(c<BoiteCouleur>(dlg, "OpaqueColorBox"), "Aqua"));
        choisit(c<GroupeRadio>(dlg, "MotifRG"), mtCroix);
        c<QPushButton>(dlg, "OKBtn")->click();
    }));
    EXPECT_EQ(motifIdent, mtCroix);
    EXPECT_EQ(hauteurIdent, 9);
    EXPECT_TRUE(cadreIdent);
    EXPECT_TRUE(opaqueIdent);
    EXPECT_EQ(couleurIdent, plateforme::CouleurRGB(clAqua));
}

TEST_F(EditeurLigne, ShowsAndStoresALine)
{
    // The values differ from one another so that a control filled from the wrong field would show.
    Tdessin* d = ligne({100, 520}, {300, 320});
    d->pen = {clGreen, psDash, 3};
    d->MotifTexte = mtDoubleFleche;
    d->TexteLigne = tlPente;
    d->hauteur = 4;
    d->nomY = QStringLiteral("q");
    trace(*d);
    Tdessin* legende = d->sousDessin;
    ASSERT_NE(legende, nullptr);

    // Another caption kind keeps the caption, which takes the size chosen.
    ASSERT_TRUE(edite<TOptionLigneDlg>(*d, OptionLigneDlg, [](TOptionLigneDlg& dlg) {
        EXPECT_EQ(dlg.windowTitle(), "Line drawing");
        EXPECT_EQ(c<BoiteCouleur>(dlg, "CouleurCombo")->couleur(), clGreen);
        EXPECT_EQ(c<QComboBox>(dlg, "LigneCombo")->currentText(), "Dashed");
        EXPECT_EQ(c<QSpinBox>(dlg, "SpinEditWidth")->value(), 3);
        EXPECT_EQ(c<QSpinBox>(dlg, "SpinEditHauteur")->value(), 4);
        EXPECT_EQ(c<GroupeRadio>(dlg, "OptionsRG")->itemIndex(), tlPente);
        // This group has its own order: 0 is no head, 1 a single arrow and 2 a double one, so the
        // item has to be translated to and from the motif value.
        EXPECT_EQ(c<GroupeRadio>(dlg, "MotifRG")->itemIndex(), 2);
        EXPECT_EQ(elements(c<QComboBox>(dlg, "Xcb")), QStringList({"none", "k", "q"}));
        EXPECT_EQ(c<QComboBox>(dlg, "Xcb")->currentIndex(), 0);
        EXPECT_EQ(c<QComboBox>(dlg, "Ycb")->currentText(), "q");

        c<BoiteCouleur>(dlg, "CouleurCombo")->setCurrentIndex(indexCouleur(c<BoiteCouleur>(dlg, "CouleurCombo"), "Purple"));
        // The list follows the order of the pen styles, so the style value serves as the index.
        c<QComboBox>(dlg, "LigneCombo")->setCurrentIndex(psDot);
        c<QSpinBox>(dlg, "SpinEditWidth")->setValue(5);
        c<QSpinBox>(dlg, "SpinEditHauteur")->setValue(6);
        choisit(c<GroupeRadio>(dlg, "OptionsRG"), tlEcartY);
        choisit(c<GroupeRadio>(dlg, "MotifRG"), 1);
        c<QComboBox>(dlg, "Xcb")->setCurrentIndex(1);
        c<QPushButton>(dlg, "OKBtn")->click();
    }));
    EXPECT_EQ(d->pen.couleur, clPurple);
    // The chosen colour is also kept in a global, beyond the line that was edited.
    EXPECT_EQ(couleurLigne, clPurple);
    EXPECT_EQ(d->pen.style, psDot);
    EXPECT_EQ(d->pen.largeur, 5);
    EXPECT_EQ(d->hauteur, 6);
    EXPECT_EQ(d->TexteLigne, tlEcartY);
    EXPECT_EQ(d->MotifTexte, mtFleche);
    EXPECT_EQ(d->nomX, "k");
    EXPECT_EQ(d->nomY, "q");
    // Going from slope to vertical gap keeps the same caption object and gives it the new size of
    // 6.
    EXPECT_EQ(d->sousDessin, legende);
    EXPECT_EQ(legende->hauteur, 6);

    // "without" takes the caption away; "none" takes the line off its constant.
    ASSERT_TRUE(edite<TOptionLigneDlg>(*d, OptionLigneDlg, [](TOptionLigneDlg& dlg) {
        // With tlNone the caption is removed from the graph too, so legende is not used from here
        // on.
        choisit(c<GroupeRadio>(dlg, "OptionsRG"), tlNone);
        choisit(c<GroupeRadio>(dlg, "MotifRG"), 0);
        c<QComboBox>(dlg, "Ycb")->setCurrentIndex(0);
        c<QPushButton>(dlg, "OKBtn")->click();
    }));
    EXPECT_EQ(d->sousDessin, nullptr);
    EXPECT_EQ(d->TexteLigne, tlNone);
    // The line had a caption beside it in the list; only the line itself is left.
    EXPECT_EQ(g.Dessins.Count(), 1);
    EXPECT_EQ(g.Dessins[0], d);
    EXPECT_EQ(d->MotifTexte, mtNone);
    EXPECT_EQ(d->nomX, "k");
    EXPECT_TRUE(d->nomY.isEmpty());
    trace(*d); // no caption comes back
    EXPECT_EQ(g.Dessins.Count(), 1);

    // Cancel changes nothing.
    ASSERT_FALSE(edite<TOptionLigneDlg>(*d, OptionLigneDlg, [](TOptionLigneDlg& dlg) {
        choisit(c<GroupeRadio>(dlg, "OptionsRG"), tlEquation);
        c<QSpinBox>(dlg, "SpinEditWidth")->setValue(1);
        c<QPushButton>(dlg, "CancelBtn")->click();
    }));
    // Neither the caption kind nor the width of 1 typed before Cancel reached the line, which
    // keeps its width of 5.
    EXPECT_EQ(d->TexteLigne, tlNone);
    EXPECT_EQ(d->pen.largeur, 5);
}

} // namespace
