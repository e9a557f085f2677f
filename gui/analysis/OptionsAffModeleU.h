#pragma once
// The modal dialog "Display of fit": which models and which fitted parameters a fit caption on a
// graph shows, whether models show the values of their parameters and whether the coverage
// factor is shown. The page models and fitted parameters of the variables graph window, or
// (isGlobal) the models and parameters of the parameter graph window. The check states are kept
// from one showing to the next; the caller reads them after OK.
#include <QDialog>

#include <vector>

namespace Ui {
class TOptionsAffModeleDlg;
}

class TOptionsAffModeleDlg : public QDialog {
    Q_OBJECT
public:
    explicit TOptionsAffModeleDlg(QWidget* parent = nullptr);
    ~TOptionsAffModeleDlg() override;

    Ui::TOptionsAffModeleDlg* ui;

    // The global models and parameters rather than those of the pages.
    bool isGlobal = false;

    // Refills the lists, keeping the previous checks.
    void FormActivate();
    void OKBtnClick();

    // The models (1-based) and the parameters (1-based) checked.
    std::vector<int> ModelesCoches() const;
    std::vector<int> ParametresCoches() const;

protected:
    void showEvent(QShowEvent* evenement) override;
};

// The one display dialog, created on first use.
extern TOptionsAffModeleDlg* OptionsAffModeleDlg;
TOptionsAffModeleDlg& OptionsAffModeleDlgCree();
