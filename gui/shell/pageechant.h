#pragma once
// "Resampling": the current page with another number of rows, in place.
#include "shell/nombrepoints.h"

#include <QDialog>

namespace Ui {
class TPageEchantillonDlg;
}

class TPageEchantillonDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPageEchantillonDlg(QWidget* parent = nullptr);
    ~TPageEchantillonDlg() override;

    Ui::TPageEchantillonDlg* ui;
    int newNmes = 0;

    TgroupeNmes GroupeNmes() const;
    void FormActivate();
    void OKBtnClick();

protected:
    void showEvent(QShowEvent* evenement) override;
};
