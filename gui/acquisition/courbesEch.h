#pragma once
// The scale dialog of the curve window: the names, units and meanings of the two quantities read
// off the picture, the values the axis handles stand for, and the logarithmic, polar and
// orthonormal choices. Its name, unit and meaning fields are the only store of those texts.
#include "acquisition/CourbesU_mesure.h"

#include <QDialog>

namespace Ui {
class TEchelleBmpDlg;
}

class TEchelleBmpDlg : public QDialog {
    Q_OBJECT
public:
    explicit TEchelleBmpDlg(QWidget* parent = nullptr);
    ~TEchelleBmpDlg() override;

    Ui::TEchelleBmpDlg* ui;
    // The values shown when the dialog opens, and those OK stored.
    TechelleCourbe echelle;
    bool modifierPointCourant = true;
    QString oldUniteX = QStringLiteral("m");

    // Shows the values of `echelle` (as the dialog does each time it opens).
    void FormActivate();
    void MajPolaire();
    // Stores the fields into `echelle`, then closes with OK.
    void OKBtnClick();

    QString NomX() const;
    QString NomY() const;
    QString UniteX() const;
    QString UniteY() const;
    QString SignifX() const;
    QString SignifY() const;

protected:
    void showEvent(QShowEvent* evenement) override;
};

// The scale dialog; null until the curve window makes it.
extern TEchelleBmpDlg* EchelleBmpDlg;
