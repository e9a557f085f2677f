#pragma once
// The modal dialog "Settings and locking of scale": the range and the graduation of every defined
// axis of one graph, typed by the user and locked, or the graph given back to the automatic
// scale. The caller sets Echelle before showing it and reads the result: Accepted (the scale is
// set and locked), resultatAuto (automatic scale), Rejected (nothing changed). The graph windows
// share one instance.
#include "graph/typesgraphe.h"
#include "graphwin/zoommanuel_monde.h"

#include <QDialog>

#include <array>
#include <vector>

class QAction;
class TgrapheTav;
class QTableWidgetItem;

namespace Ui {
class TZoomManuelDlg;
}

class TZoomManuelDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int resultatAuto = 7; // the "No" of the modal results

    explicit TZoomManuelDlg(QWidget* parent = nullptr);
    ~TZoomManuelDlg() override;

    Ui::TZoomManuelDlg* ui;

    // Per grid row r (from 1): the range, the step over all divisions and the divisions. Sized
    // to the rows the graph needs: its defined worlds and the time row.
    std::vector<TligneEchelle> X;
    // Grid row of each defined world; -1 for the others.
    std::array<int, nbreMondes> Ligne{};
    // Grid row of the time range of the models; -1 when there is none.
    int LigneTemps = -1;
    // The graph edited; set by the caller.
    TgrapheTav* Echelle = nullptr;

    // Fills the grid from Echelle; each showing of the dialog does it.
    void FormActivate();
    // False, with the user told, when a range cannot be applied: the dialog stays open.
    bool OKBtnClick();
    void ZoomAutoBtnClick();
    void AutoTickCBClick();

protected:
    void showEvent(QShowEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    // The current cell committed, the next data cell that takes a value becomes current.
    void CelluleSuivante();
    // Reads the text of a data cell into X; a text that is not a number or an expression is
    // replaced by the value it had.
    void ValideCellule(int ligne, int colonne);
    // The text a data cell shows, and its editor starts from.
    QString TexteCellule(int ligne, int colonne) const;
    void EcritCellule(int ligne, int colonne, const QString& texte, bool editable);
    double& Valeur(int ligne, int colonne);
    bool remplissage_ = false;
};

// The one manual scale dialog; made by the first caller that needs it.
extern TZoomManuelDlg* ZoomManuelDlg;
// It opens over the window of `fenetre` when one is given.
TZoomManuelDlg& ZoomManuelDlgCree(QWidget* fenetre = nullptr);
// The dialog on graph G of `fenetre`, with `bouton` the window's "Manual" command: true when the
// scale changed (typed and locked, or given back to the automatic scale) and the graph is to be
// repainted.
bool ZoomManuelGraphe(TgrapheTav& G, QAction* bouton, QWidget* fenetre);
