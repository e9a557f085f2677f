#pragma once
// The modal dialog "Settings of parameters of animation" of the variables graph window: in a
// grid, the start, end and step of each animated constant, whether it is active and whether it
// varies geometrically. Made on first use and kept.
#include <QDialog>

namespace Ui {
class TAnimParamDlg;
}

class TAnimParamDlg : public QDialog {
    Q_OBJECT
public:
    explicit TAnimParamDlg(QWidget* parent = nullptr);
    ~TAnimParamDlg() override;

    Ui::TAnimParamDlg* ui;

    // The grid from the animation parameters.
    void FormActivate();
    // Reads the grid into the parameters and brings them within their limits.
    void BitBtn1Click();

    void setVisible(bool visible) override;

private:
    // A click in the columns "Actif" and "Exp." toggles them at once.
    void ParamGridMouseUp(int ligne, int colonne);
};

// The one animation parameters dialog; null until first used.
extern TAnimParamDlg* AnimParamDlg;
TAnimParamDlg& AnimParamDlgCree(QWidget* proprietaire);
