#pragma once
// The add-page dialog: the columns of a table to add as a new page do not match the document's
// experimental variables. The grid shows the document's experimental and text variables on its
// first row and the table's columns on its second; the user adds the page (OK), makes a new
// document of the table instead ("Add as new file") or cancels.
#include <QDialog>
#include <QStringList>

namespace Ui {
class TAddPageExpDlg;
}

class TAddPageExpDlg : public QDialog {
    Q_OBJECT
public:
    // The results of exec(), as the add-page reader takes them.
    static constexpr int resultatOK = 1;
    static constexpr int resultatAnnule = 2;
    static constexpr int resultatNouveauFichier = 6;

    explicit TAddPageExpDlg(QWidget* parent = nullptr);
    ~TAddPageExpDlg() override;

    Ui::TAddPageExpDlg* ui;

    // Fills the grid: as many columns as the longer of the two lists.
    void Remplit(const QStringList& grandeurs, const QStringList& colonnes);

protected:
    void reject() override;
};

// The dialog while it is shown; null otherwise.
extern TAddPageExpDlg* AddPageExpDlg;
