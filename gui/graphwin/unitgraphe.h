#pragma once
// The modal dialog "Graph unit": for the X and the Y quantity of a curve, a unit in which the
// graph shows the quantity instead of its own. Made on first use and kept; the two quantities
// change on OK only.
#include <QDialog>

class Tgrandeur;

namespace Ui {
class TunitGrapheDlg;
}

class TunitGrapheDlg : public QDialog {
    Q_OBJECT
public:
    explicit TunitGrapheDlg(QWidget* parent = nullptr);
    ~TunitGrapheDlg() override;

    Ui::TunitGrapheDlg* ui;

    // The two quantities, set by the caller; either may be null.
    Tgrandeur* varX = nullptr;
    Tgrandeur* varY = nullptr;

    void FormActivate();
    // The edits are shown while their box is checked.
    void UniteXCBClick();
    void UniteYCBClick();
    void OKBtnClick();

protected:
    void showEvent(QShowEvent* evenement) override;
};

// The one graph unit dialog; null until first used.
extern TunitGrapheDlg* unitGrapheDlg;

// Makes the dialog when missing (child of proprietaire), sets its quantities and shows it modally;
// the dialog's result.
int ExecuteUnitGraphe(QWidget* proprietaire, Tgrandeur* x, Tgrandeur* y);
