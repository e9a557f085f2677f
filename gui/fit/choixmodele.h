#pragma once
// "Definition of a model": where the user of the variables graph window types a model line (a
// function, or a first- or second-order differential equation) or picks a predefined kind from
// the catalogue, chooses the ordinate it applies to, and decides whether it joins the models
// already present or replaces them. The dialog compiles a typed line itself; a predefined kind
// becomes model text afterwards, in the window.
//
// How the window uses it: CreeChoixModeleDlg once, then before each exec() it sets AppelQuibex,
// coordonnee (a copy of the graph's ordinate records), the page shown (PageDepart: the
// catalogue from the catalogue command, the manual page from the model-interval tool) and the
// abscissa and ordinate of ModeleDefini(). After an accepted exec() it reads ModeleChoisi,
// EffaceModele, CoordonneeChoisie(), NbreModeles and, for a typed model, the compiled line in
// tabModeles[NbreModeles]; the settings avecQualite, avecCosinus and avecDecibel are written.
#include "fit/modelegr.h"
#include "graph/graphetav.h"

#include <QDialog>

#include <memory>

class QAbstractButton;
class QLineEdit;
class QButtonGroup;
class Tmodele;

namespace Ui {
class TChoixModeleDlg;
}

class TChoixModeleDlg : public QDialog {
    Q_OBJECT
public:
    explicit TChoixModeleDlg(QWidget* parent = nullptr);
    ~TChoixModeleDlg() override;

    Ui::TChoixModeleDlg* ui;

    // The chosen kind; mgManuel for a typed model.
    TgenreModeleGr ModeleChoisi = mgAffine;
    // The chosen model replaces the existing ones (else it is added).
    bool EffaceModele = false;
    // Opened from the catalogue command.
    bool AppelQuibex = false;
    // The graph's ordinate records, compacted when the dialog opens.
    TListeY coordonnee;

    // The model line being defined: tabModeles[NbreModeles + 1], or a spare line of the dialog
    // while all four slots are in use (only a replacement is possible then).
    Tmodele& ModeleDefini();
    // The ordinate record chosen in CoordRG.
    const TCoordonnee& CoordonneeChoisie() const;
    // The page shown at the next opening: the catalogue's first page (ModQuibex), or the manual
    // page (ModManuel).
    void PageDepart(bool catalogue);

    void FormCreate();
    void FormActivate();
    void PageControlChange();
    void GenreModeleRGClick();
    void CoordRGClick();
    void ModeleBtnClick(QAbstractButton* bouton);
    void ModeleBtnDblClick(QAbstractButton* bouton);
    // False when the typed model does not compile: the dialog then stays open.
    bool AjouteBtnClick();
    bool NouveauBtnClick();
    void AideBtnClick();
    void CalculetteBtnClick();

protected:
    void showEvent(QShowEvent* evenement) override;
    void keyPressEvent(QKeyEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    // Shows a page without the handling of a change made by the user.
    void FixePageActive(QWidget* page);
    void MajEnTeteModele();
    // The settings of the filter and oscillation kinds, read from their controls.
    void LitReglages();
    // Compiles the text of yEdit into modele; on failure shows the message and selects the
    // faulty part of the text.
    bool CompileManuel(Tmodele& modele);
    bool PageCatalogue() const;
    // The exclusive group of the speed buttons of page, or none (the manual page).
    QButtonGroup* Groupe(QWidget* page) const;
    // The speed button of page whose tag is genre, or none.
    QAbstractButton* Bouton(QWidget* page, TgenreModeleGr genre) const;
    // On a catalogue page the pressed button and ModeleChoisi agree: the button of the chosen
    // kind is pressed, or the kind becomes that of the pressed button.
    void AccordeBoutonEtModele();

    std::unique_ptr<Tmodele> modeleLibre_;
    bool changementInterne_ = false;
};

// Compiles the model line typed in edit into modele; on failure shows the compiler's message,
// gives edit the focus and selects the faulty part of its text.
bool CompileLigneEdit(QLineEdit& edit, Tmodele& modele);

// The one dialog, created on first use and kept for the run; null until then.
extern TChoixModeleDlg* ChoixModeleDlg;
// The dialog, created with that parent when it does not exist yet.
TChoixModeleDlg* CreeChoixModeleDlg(QWidget* parent);
