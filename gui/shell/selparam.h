#pragma once
// The choice of the page constants shown with their values on the current page.
#include <QDialog>

namespace Ui {
class TselParamDlg;
}

class TselParamDlg : public QDialog {
    Q_OBJECT
public:
    explicit TselParamDlg(QWidget* parent = nullptr);
    ~TselParamDlg() override;

    Ui::TselParamDlg* ui;

    // One item per page constant, ticked when it is shown; the height fitted to the list.
    void FormActivate();
    // The ticked names, in list order, become the names shown.
    void OKBtnClick();

protected:
    void showEvent(QShowEvent* evenement) override;
};
