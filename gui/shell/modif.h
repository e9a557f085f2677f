#pragma once
// The properties of one quantity or parameter: symbol, unit, display format, comment,
// uncertainty expressions, graph unit, the automatic filling of an experimental variable and the
// conversion of a calculated variable into data. The rules live in core (shell/modif_grandeur.h);
// the dialog shows the quantity and gathers the fields.
#include "util/enumerations.h"

#include <QDialog>

class Tgrandeur;

namespace Ui {
class TModifDlg;
}

class TModifDlg : public QDialog {
    Q_OBJECT
public:
    explicit TModifDlg(QWidget* parent = nullptr);
    ~TModifDlg() override;

    Ui::TModifDlg* ui;

    TnombreFormat oldFormatU = fDefaut;
    // The quantity edited: the caller sets it for a parameter (slots 101 to 120); for the other
    // slots the dialog takes it from the table of quantities when shown.
    Tgrandeur* grandeurModif = nullptr;
    int index = 0;
    // The unit or the symbol changed: the caller brings the expressions up to date.
    bool modification = false;

    void FormActivate();
    void OKBtnClick();
    void RazIncertBtnClick();
    void FormatListChange(int item);
    void UniteGrapheCBClick();

protected:
    void showEvent(QShowEvent* evenement) override;

private:
    // "RàZ" was pressed: the stored uncertainties go when the dialog is accepted, not before,
    // so that Cancel leaves the document as it was.
    bool razIncertitudes_ = false;
};

// The dialog while it is up; null otherwise.
extern TModifDlg* ModifDlg;

// Creates the dialog on slot `index` (with the parameter's object for slots 101 to 120), shows
// it modally and frees it. True on OK; `modification` tells whether the unit or symbol changed.
bool ModifieGrandeur(QWidget* parent, int index, Tgrandeur* parametre, bool* modification = nullptr);
