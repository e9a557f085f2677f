#pragma once
// The modal dialog "Data cursor": the quantities followed by the one or two data cursors of a
// graph, what their read-out shows, and the look of their reference lines. The data-cursor
// command of the variables graph window makes it for one use per graph.
#include <QDialog>
#include <QStringList>

class TgrapheTav;

namespace Ui {
class TReticuleDataDlg;
}

class TReticuleDataDlg : public QDialog {
    Q_OBJECT
public:
    explicit TReticuleDataDlg(QWidget* parent = nullptr);
    ~TReticuleDataDlg() override;

    Ui::TReticuleDataDlg* ui;
    // The ordinate names offered, rebuilt at each showing.
    QStringList ListeVar;
    // The graph edited; set before the dialog is shown.
    TgrapheTav* Agraphe = nullptr;

    void FormActivate();
    // The second cursor's list and the read-outs between two cursors show with "Two cursors".
    void DeuxCurseursCBClick();
    // Stores the choices; false when no cursor is left (the dialog then answers Cancel).
    bool OKBtnClick();

protected:
    void showEvent(QShowEvent* evenement) override;
};

// The data cursor dialog on graph G, owned by proprietaire for this use; true when it ends with
// OK and leaves at least one cursor.
bool ReticuleDataDialogue(QWidget* proprietaire, TgrapheTav& G);
