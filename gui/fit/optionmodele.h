#pragma once
// The modal dialog "Options of fit": how fits are computed (uncertainties, method, parameter
// units, unit prefixes, initial values of differential models, manual fitting, Monte-Carlo
// draws), how their results are shown (correlation coefficient, p-values, bands, deviation in
// percent, uncertainty ellipses) and the colours of the model curves. Two options belong to the
// graph edited, set by the caller in DlgGraphique. The colour boxes act at once, even when the
// dialog is then cancelled; the rest is applied by OK. It has no close box.
#include <QDialog>

#include <array>

class BoiteCouleur;
class TgrapheTav;

namespace Ui {
class TOptionModeleDlg;
}

class TOptionModeleDlg : public QDialog {
    Q_OBJECT
public:
    explicit TOptionModeleDlg(QWidget* parent = nullptr);
    ~TOptionModeleDlg() override;

    Ui::TOptionModeleDlg* ui;

    // The graph whose model options are edited; set by the caller.
    TgrapheTav* DlgGraphique = nullptr;
    // The unit-prefix and automatic-parameter-unit options as they were at activation.
    bool oldUniteSIglb = false;
    bool oldChercheUnite = false;

    // Shows the settings in the controls; each showing does it.
    void FormActivate();
    // Applies the controls to the settings.
    void OKBtnClick();
    // The number of digits of the correlation coefficient shows while it is displayed.
    void AfficheCorrelClick();
    // "Each page its own model", set and read by the caller.
    bool PagesIndependantes() const;
    void FixePagesIndependantes(bool independantes);

protected:
    void showEvent(QShowEvent* evenement) override;

private:
    // The colour boxes with the entry of the model colours each edits.
    std::array<std::pair<BoiteCouleur*, int>, 8> boitesCouleur_{};
};

// The options dialog while it is shown by the graph window; null otherwise.
extern TOptionModeleDlg* OptionModeleDlg;
