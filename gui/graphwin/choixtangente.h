#pragma once
// The modal dialog "Tangents", shown when the user picks the tangent tool of the variables graph
// window: the kind of marker the tool makes (tangents with a click, movable tangents or a simple
// tangent), whether the existing tangents go, and behind its options button the points of the
// derivative, the stoichiometric coefficients of a titration and the look of the tangents. Made
// on first use, kept, and always on top. Everything is stored on OK only: the document saves the
// derivative points, so Cancel leaves them as they were.
#include <QDialog>

namespace Ui {
class TChoixTangenteDlg;
}

class TChoixTangenteDlg : public QDialog {
    Q_OBJECT
public:
    explicit TChoixTangenteDlg(QWidget* parent = nullptr);
    ~TChoixTangenteDlg() override;

    Ui::TChoixTangenteDlg* ui;

    // The controls from the settings, then the layout.
    void FormActivate();
    // Shows the options and the tabs and labels that suit the kind chosen, and fits the height.
    void TangenteCBChange();
    void OptionsBtnClick();
    // The arrows of the number of points of the derivative.
    void SpinButton1DownClick();
    void SpinButton1UpClick();
    // The settings from the controls.
    void OKBtnClick();

protected:
    void showEvent(QShowEvent* evenement) override;

private:
    // The derivative points shown, stored on OK.
    int pointsDerivee_ = 5;
};

// The one tangent dialog; null until the tangent tool first needs it.
extern TChoixTangenteDlg* ChoixTangenteDlg;
// The dialog, made when missing as a child of proprietaire.
TChoixTangenteDlg& ChoixTangenteDlgCree(QWidget* proprietaire);
