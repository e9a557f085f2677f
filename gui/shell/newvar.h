#pragma once
// The creation of one quantity: the user picks one of seven kinds and fills its page. The checks
// and the lines that define calculated quantities come from core (shell/newvar_creation.h); the
// caller appends the lines to the expression memo and recompiles.
#include <QDialog>
#include <QString>

class QAbstractButton;
class QButtonGroup;

namespace Ui {
class TNewVarDlg;
}

class TNewVarDlg : public QDialog {
    Q_OBJECT
public:
    explicit TNewVarDlg(QWidget* parent = nullptr);
    ~TNewVarDlg() override;

    Ui::TNewVarDlg* ui;

    // Read by the caller after the OK result.
    QString LigneInit;
    QString LigneCompile;
    QString LigneSignif;
    bool Arecompiler = false;

    // Empties the fields, fills the quantity lists with the variables and shows kind `index`.
    void Initialise(int index);
    // The chosen kind (the item of "Type of physical quantity").
    int Genre() const;
    void FormActivate();
    // The checks and the creation run when the dialog closes with OK; false keeps it open.
    bool FormCloseQuery();

    void NomEditChange();
    void EulerCBClick();
    void GenreChange();
    void OptionsCBClick();
    void GenerationCBClick();

    void done(int resultat) override;

protected:
    void showEvent(QShowEvent* evenement) override;

private:
    // OK is offered only when each quantity list of the kind has a quantity chosen.
    void MajOK();
    QButtonGroup* genres_;
};

// The dialog while it is up; null otherwise.
extern TNewVarDlg* NewVarDlg;

// The quantities window's "Add": creates the dialog on kind `genre`, shows it modally and frees
// it; on OK the lines go to the expression memo, then the memo is compiled again or the new
// quantity announced. True on OK.
bool AjouteGrandeurDlg(QWidget* parent, int genre);
