#pragma once
// The modal dialog "Change of origin" of the variables graph window: shift the values of the
// abscissa quantity by the origin just clicked (resultatOui), or keep them and make the shifted
// copy whose expression line it builds (resultatNon); Cancel changes nothing. Made on first use
// and kept.
#include "model/compile_types.h"

#include <QDialog>

namespace Ui {
class TOrigineDlg;
}

class TOrigineDlg : public QDialog {
    Q_OBJECT
public:
    // The Yes and No of the modal results.
    static constexpr int resultatOui = 6;
    static constexpr int resultatNon = 7;

    explicit TOrigineDlg(QWidget* parent = nullptr);
    ~TOrigineDlg() override;

    Ui::TOrigineDlg* ui;

    // The abscissa quantity; set by the caller.
    TcodeGrandeur index = grandeurInconnue;
    // The expression line of the shifted copy, built at each showing.
    QString LigneCompile;

    // The captions and LigneCompile from the quantity's name.
    void FormActivate();

    // The captions are filled before the dialog sizes and places itself, so that it fits them.
    void setVisible(bool visible) override;
};

// The one origin dialog; null until the origin tool first needs it.
extern TOrigineDlg* OrigineDlg;
// The dialog, made when missing as a child of proprietaire.
TOrigineDlg& OrigineDlgCree(QWidget* proprietaire);
