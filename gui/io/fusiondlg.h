#pragma once
// The merge dialog: a variable of the file being merged names nothing in the document. The user
// creates it (Yes), takes one of the document's experimental variables instead (No, the name
// chosen in NomCB) or stops the merge.
#include <QDialog>

namespace Ui {
class TFusionDlg;
}

class TFusionDlg : public QDialog {
    Q_OBJECT
public:
    // The results of exec() besides Rejected (the merge stops).
    static constexpr int resultatCree = QDialog::Accepted;
    static constexpr int resultatRemplace = 2;

    explicit TFusionDlg(QWidget* parent = nullptr);
    ~TFusionDlg() override;

    Ui::TFusionDlg* ui;
    // The variable of the file that was not found.
    QString nom;

    // The message about nom, and the document's experimental variables to choose from, the first
    // chosen.
    void FormActivate();

protected:
    void showEvent(QShowEvent* evenement) override;
    void keyPressEvent(QKeyEvent* evenement) override;
};

// The one merge dialog, created on first use and kept; null until then.
extern TFusionDlg* FusionDlg;
