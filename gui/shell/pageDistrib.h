#pragma once
// "Distribution of variables from one page across multiple pages": the experimental variables
// not ticked become pages of their own.
#include <QDialog>

namespace Ui {
class TPageDistribDlg;
}

class TPageDistribDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPageDistribDlg(QWidget* parent = nullptr);
    ~TPageDistribDlg() override;

    Ui::TPageDistribDlg* ui;

    // One item per experimental Variable, the first ticked.
    void FormActivate();
    void OKBtnClick();

protected:
    void showEvent(QShowEvent* evenement) override;
};
