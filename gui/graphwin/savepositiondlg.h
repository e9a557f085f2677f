#pragma once
// The modal dialog "Save position": stores what a cursor reads on a graph (abscissa, ordinate,
// slope, gaps between two cursors) as constants of the current page, so that readings become
// data. Made on first use and kept; the graph window fills its fields before each showing.
#include "graph/graphetav.h"
#include "graph/typesgraphe.h"
#include "util/uniteker.h"

#include <QDialog>

#include <array>

class QLineEdit;
class Tgrandeur;

namespace Ui {
class TSavePositionDlg;
}

class TSavePositionDlg : public QDialog {
    Q_OBJECT
public:
    // Rows of the dialog, in the order of the read-outs (ToptionCurseur).
    static constexpr int nbreLignes = 5;

    explicit TSavePositionDlg(QWidget* parent = nullptr);
    ~TSavePositionDlg() override;

    Ui::TSavePositionDlg* ui;
    // The name and the meaning edit of each row.
    std::array<QLineEdit*, nbreLignes> edit{};
    std::array<QLineEdit*, nbreLignes> signif{};
    std::array<QString, nbreLignes> nomVariable;
    // Set by the caller before each showing.
    Tcurseur curseur = curSelect;
    TgrapheTav* graphe = nullptr;
    std::array<TcurseurOsc, maxCurseur + 1> curseurData{};
    Tunite unitePente;
    Tgrandeur* varXPos = nullptr;
    Tgrandeur* varYPos = nullptr;
    bool mesureDelta = false;
    // Set once a showing has made or changed a constant, even when the dialog is then cancelled.
    bool constantesFaites = false;

    void FormActivate();
    // Stores the ticked rows; false when a name could not be made (the dialog then stays open).
    bool OKBtnClick();

protected:
    void showEvent(QShowEvent* evenement) override;
};

// The one dialog; null until first needed.
extern TSavePositionDlg* SavePositionDlg;
TSavePositionDlg& SavePositionDlgCree(QWidget* proprietaire);
