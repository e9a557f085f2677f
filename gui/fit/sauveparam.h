#pragma once
// The modal dialog "Backup": turns chosen fitted parameters into page constants of the same
// names, page by page, with their uncertainties, units and expressions. Made for one use by the
// graph window.
#include <QDialog>

namespace Ui {
class TSaveParamDlg;
}

class TSaveParamDlg : public QDialog {
    Q_OBJECT
public:
    explicit TSaveParamDlg(QWidget* parent = nullptr);
    ~TSaveParamDlg() override;

    Ui::TSaveParamDlg* ui;

    // Lists the fitted parameters (and, with independent pages, those the pages kept), all
    // checked.
    void FormActivate();
    // Saves the checked parameters.
    void OKBtnClick();

protected:
    void showEvent(QShowEvent* evenement) override;
};

// The dialog while the graph window shows it; null otherwise.
extern TSaveParamDlg* SaveParamDlg;
