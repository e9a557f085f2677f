#pragma once
// "Creating a calculated page": a new page computed row by row from the other pages, over the
// range of quantity 0 they share.
#include <QDialog>

namespace Ui {
class TPageCalcDlg;
}

class TPageCalcDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPageCalcDlg(QWidget* parent = nullptr);
    ~TPageCalcDlg() override;

    Ui::TPageCalcDlg* ui;

    // The chosen item of "Type of calculation", 0..5.
    int CalculRGIndex() const;
    void FormActivate();
    // Computes the page; false (the dialog stays open) when the expression does not compile or
    // the pages share no range.
    bool OKBtnClick();

protected:
    void showEvent(QShowEvent* evenement) override;
};
