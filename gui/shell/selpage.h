#pragma once
// The choice of active pages: one ticked line per page with its displayed constants and its
// comment. Graphs, printing, export and grouping work on the active pages.
#include <QDialog>

namespace Ui {
class TSelectPageDlg;
}

class TSelectPageDlg : public QDialog {
    Q_OBJECT
public:
    explicit TSelectPageDlg(QWidget* parent = nullptr);
    ~TSelectPageDlg() override;

    Ui::TSelectPageDlg* ui;
    // The choice is made for printing or export: the notification then carries 0.
    bool appelPrint = false;

    // The list rebuilt from the pages, and the height fitted to it.
    void FormActivate();
    void OKBtnClick();
    void AllBtnClick();
    void OneBtnClick();
    void AllOKBtnClick();
    void OneOKBtnClick();

protected:
    void showEvent(QShowEvent* evenement) override;
};

// The one dialog, created on first use and kept; null until then.
extern TSelectPageDlg* SelectPageDlg;
