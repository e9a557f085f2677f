#pragma once
// The choice of active pages: one ticked line per page with its displayed constants and its
// comment. Graphs, printing, export and grouping work on the active pages.
#include <QDialog>

namespace Ui {
class TSelectPageDlg;
}

class TSelectPageDlg : public QDialog {
    Q_OBJECT
public:
    explicit TSelectPageDlg(QWidget* parent = nullptr);
    ~TSelectPageDlg() override;

    Ui::TSelectPageDlg* ui;
    // The choice is made for printing or export: the notification then carries 0 and the
    // superposition of pages stays as it is.
    bool appelPrint = false;
    // The choice is a report's own (print, LaTeX): the report's dialog gives the document's
    // active pages back when it closes, so nothing is notified and no window changes.
    bool choixRapport = false;

    // The list rebuilt from the pages, and the height fitted to it.
    void FormActivate();
    void OKBtnClick();
    void AllBtnClick();
    void OneBtnClick();
    void AllOKBtnClick();
    void OneOKBtnClick();

protected:
    void showEvent(QShowEvent* evenement) override;

private:
    // Runs the button's choice and closes the dialog; a choice that changed the document marks it.
    void Valide(void (TSelectPageDlg::*choix)());
    // The active pages changed to that count: the windows are told, unless the choice is a
    // report's.
    void Notifie(int actives);
};

// The one dialog, created on first use and kept; null until then.
extern TSelectPageDlg* SelectPageDlg;
