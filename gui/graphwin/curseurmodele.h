#pragma once
// The marker table of the variables graph window: the markers of the current page of the main
// graph (equivalence points, tangents, read values, crosshair values), one per row from row 2.
// Typing an abscissa or an ordinate and pressing Enter computes the other coordinate, on a fitted
// model when there is one, else on the data curve, and makes the answer a marker. It also sets
// the look of tangents and crosshair lines and removes groups of markers. It stays on top of the
// graph window without being modal, is made on first use and only hidden when closed.
#include "util/tavutil_messages.h"

#include <QDialog>

#include <initializer_list>

class TFgrapheVariab;

namespace Ui {
class TCurseurModeleDlg;
}

// The value of a typed text: commas between two digits read as points, then the text as an
// expression of the page's quantities, constants and parameters. NaN when it is empty, does not
// compile or does not evaluate.
double EvalueSaisie(const QString& texte);

class TCurseurModeleDlg : public QDialog {
    Q_OBJECT
public:
    explicit TCurseurModeleDlg(TFgrapheVariab* fenetre);
    ~TCurseurModeleDlg() override;

    Ui::TCurseurModeleDlg* ui;
    // The value typed is an ordinate (the abscissa is wanted), and the grid row it was typed in.
    bool isEquation = false;
    int ligneXdeY = 0;

    // The grid from the markers of the current page of graph 1.
    void Remplit();
    void FormActivate();
    // Comments typed for read values go into their markers.
    void FormClose();
    // Enter in column 0 or 1, in the modes that compute values.
    void TableauKeyDown(int touche);
    void FermeBtnClick();
    void RazBtnClick();
    void RaztangenteBtnClick();
    void CopyBtnClick();
    void LigneComboClick();
    void ColorBox1Change();
    // The line settings into the user settings file; errors are ignored.
    void EcritIni();
    // A key that is a shortcut of the graph window runs it there; true when one ran.
    bool FormShortCut(const QKeyEvent& touche);
    // One of the graph's own keys (F2, F3, F4, F10, Space, Delete, Ctrl+Break): the focus goes
    // back to the graph, which handles it; true when it acted.
    bool ToucheGraphe(const QKeyEvent& touche);
    // Removes the markers of these kinds from every page of graph 1, then fills the grid again.
    void SupprimeMarqueurs(std::initializer_list<TligneRappel> genres);

protected:
    bool event(QEvent* evenement) override;
    void showEvent(QShowEvent* evenement) override;
    void hideEvent(QHideEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    // Escape is the "Close" button; the other keys reach the shortcuts of the graph window.
    void keyPressEvent(QKeyEvent* evenement) override;

private:
    bool modeTangente() const;
    TFgrapheVariab* fenetre_;
};

// The one marker table; null until first needed.
extern TCurseurModeleDlg* CurseurModeleDlg;
TCurseurModeleDlg& CurseurModeleDlgCree(TFgrapheVariab* fenetre);
