#pragma once
// The names dialog ("Definition of names"): the variables of a table whose names came from a
// weather station or from no header at all, one row each with its meaning, name and unit. The
// user renames them; what he chooses is remembered in the user settings for the next table of
// the same kind (TnomsMeteo holds those rules).
#include "io/texte_noms.h"

#include <QDialog>

namespace Ui {
class TAffecteNomDlg;
}

class TAffecteNomDlg : public QDialog {
    Q_OBJECT
public:
    explicit TAffecteNomDlg(QWidget* parent = nullptr);
    ~TAffecteNomDlg() override;

    Ui::TAffecteNomDlg* ui;
    TnomsMeteo meteo;

    void FormActivate();
    void OKBtnClick();
    void HelpBtnClick();

protected:
    void showEvent(QShowEvent* evenement) override;

private:
    bool active_ = false;
};

// The dialog while it is shown; null otherwise.
extern TAffecteNomDlg* AffecteNomDlg;
