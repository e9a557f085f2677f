#pragma once
// The modal dialog "Vectors settings" for one curve X–Y: how velocity and acceleration vectors
// are drawn (size, number, colours, projection, prolongation, at selected points only) and which
// quantities are the velocity and acceleration components of the two positions. Made for one use
// by its caller and freed; everything is stored on OK only.
#include "util/tavutil_texte.h"

#include <QDialog>

class QComboBox;
class Tgrandeur;

namespace Ui {
class TOptionsVitesseDlg;
}

class TOptionsVitesseDlg : public QDialog {
    Q_OBJECT
public:
    explicit TOptionsVitesseDlg(QWidget* parent = nullptr);
    ~TOptionsVitesseDlg() override;

    Ui::TOptionsVitesseDlg* ui;

    // The two positions, set by the caller.
    Tgrandeur* grandeurX = nullptr;
    Tgrandeur* grandeurY = nullptr;
    // The names the component lists offer.
    TstrListe ListeVar;

    void FormActivate();
    void OKBtnClick();

protected:
    void showEvent(QShowEvent* evenement) override;
};

// The dialog of the current use; null when none is open.
extern TOptionsVitesseDlg* OptionsVitesseDlg;

// Makes the dialog as a child of proprietaire for the positions x and y, shows it modally and
// frees it; true when it ended with OK.
bool ExecuteOptionsVitesse(QWidget* proprietaire, Tgrandeur* x, Tgrandeur* y);
