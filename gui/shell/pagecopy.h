#pragma once
// "Copy of a page": copies of a page in which the first two variables may be given by
// expressions, with another number of rows if asked.
#include "shell/nombrepoints.h"

#include "model/compile_types.h"

#include <QDialog>

namespace Ui {
class TPageCopyDlg;
}

class TPageCopyDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPageCopyDlg(QWidget* parent = nullptr);
    ~TPageCopyDlg() override;

    Ui::TPageCopyDlg* ui;
    int indexX = 0;
    int indexY = 1;
    TCodePage pageCopiee = 1;
    int newNmes = 0;

    TgroupeNmes GroupeNmes() const;
    void FormActivate();
    // Makes the copies; false (the dialog stays open, the faulty text selected) when an
    // expression does not compile.
    bool OKBtnClick();

protected:
    void showEvent(QShowEvent* evenement) override;
};
