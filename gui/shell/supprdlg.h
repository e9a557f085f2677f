#pragma once
// The chooser of one quantity for four commands: delete an experimental quantity, sort the rows
// by a variable, sort the pages by a parameter, make an angle variable continuous. The commands
// themselves are in core (shell/supprdlg_operation.h).
#include "shell/supprdlg_operation.h"

#include <QDialog>

namespace Ui {
class TSuppressionDlg;
}

class TSuppressionDlg : public QDialog {
    Q_OBJECT
public:
    explicit TSuppressionDlg(QWidget* parent = nullptr);
    ~TSuppressionDlg() override;

    Ui::TSuppressionDlg* ui;

    QString nomDefaut;
    Toperation Operation = oSuppression;

    void FormActivate();
    void OKBtnClick();
    void CancelBtnClick();

protected:
    void showEvent(QShowEvent* evenement) override;
};

// The chooser, created on first use and kept for the rest of the run; null until then.
extern TSuppressionDlg* SuppressionDlg;

// Shows the chooser (created once) for `operation` with `nomDefaut` selected; on OK runs the
// command and, for a new continuous phase, appends its line to the expression memo. True on OK.
bool ChoisitGrandeur(QWidget* parent, Toperation operation, const QString& nomDefaut);
