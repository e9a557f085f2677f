#pragma once
// The scale dialog of the chronophotography window: the symbols of the two positions and of the
// time, the length of the scale vector and its unit, the interval between two points, and whether
// ordinates run downwards. Its name and unit fields are the only store of those texts.
#include <QDialog>

namespace Ui {
class TEchelleMecaBmpDlg;
}

class TEchelleMecaBmpDlg : public QDialog {
    Q_OBJECT
public:
    explicit TEchelleMecaBmpDlg(QWidget* parent = nullptr);
    ~TEchelleMecaBmpDlg() override;

    Ui::TEchelleMecaBmpDlg* ui;
    // The values shown when the dialog opens, and those OK stored.
    bool AvecT = true;
    double Longueur = 1;
    double deltaT = 1;

    // Shows the values (as the dialog does each time it opens).
    void FormActivate();
    // Shows the time fields only with a time reference.
    void ReferenceCBClick();
    // Reads the fields (a text that is not a number gives 1), then closes with OK; a length or an
    // interval that is not positive is refused with a box, and the dialog stays open.
    void OKBtnClick();

protected:
    void showEvent(QShowEvent* evenement) override;
};

// The scale dialog; null until the chronophotography window makes it.
extern TEchelleMecaBmpDlg* EchelleMecaBmpDlg;
