#pragma once
// "Definition of a model" for the parameter graph: the user types a global model line or picks a
// predefined kind, and decides whether it replaces the global models or joins them. A typed
// line is compiled here into the global model slot it takes; a predefined kind becomes model
// text afterwards, in the window, from the data of the pages.
//
// How the window uses it: ChoixModeleGlbDlgCree once, then before each exec() it sets
// AppelQuibex, the page shown (PageDepart) and the abscissa and ordinate of ModeleDefini().
// After an accepted exec() it reads ModeleChoisi, EffaceModele and NbreModelesGlb; the setting
// avecDecibel is written for a predefined kind.
#include "fit/modelegr.h"

#include <QDialog>

#include <memory>

class QAbstractButton;
class Tmodele;

namespace Ui {
class TChoixModeleGlbDlg;
}

class TChoixModeleGlbDlg : public QDialog {
    Q_OBJECT
public:
    explicit TChoixModeleGlbDlg(QWidget* parent = nullptr);
    ~TChoixModeleGlbDlg() override;

    Ui::TChoixModeleGlbDlg* ui;

    // The chosen kind; mgManuel for a typed model.
    TgenreModeleGr ModeleChoisi = mgAffine;
    // The chosen model replaces the whole model text (else it is added).
    bool EffaceModele = false;
    // Opened by the graphical modelling button.
    bool AppelQuibex = false;

    // The global model being defined: tabModelesGlb[NbreModelesGlb + 1], or a spare one while
    // all four slots are in use.
    Tmodele& ModeleDefini();
    // The page shown at the next opening: the predefined kinds, or the typed model.
    void PageDepart(bool predefini);

    void FormActivate();
    void PageControlChange();
    // False when the typed model does not compile: the dialog then stays open.
    bool NouveauBtnClick();
    bool AjouteBtnClick();

protected:
    void showEvent(QShowEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    bool PagePredefinie() const;
    // ModeleChoisi := the kind of the button pressed on the predefined page; false when none is.
    bool ChoixPredefini();
    // Compiles the text of yEdit into modele; on failure shows the message and selects the
    // faulty part of the text.
    bool CompileManuel(Tmodele& modele);

    std::unique_ptr<Tmodele> modeleLibre_;
};

// The one dialog, created on first use and kept for the run; null until then.
extern TChoixModeleGlbDlg* ChoixModeleGlbDlg;
TChoixModeleGlbDlg& ChoixModeleGlbDlgCree(QWidget* parent);
