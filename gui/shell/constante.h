#pragma once
// The table of physical constants: a grid the user edits, kept in "constante.ini" in the program
// folder, and the three lists of titles, expressions and help texts that the quantities window
// reads. An edit reaches the lists only when saved.
#include "shell/constante_table.h"

#include <QDialog>

namespace Ui {
class TConstanteUnivDlg;
}

class TConstanteUnivDlg : public QDialog, public TlistesConstantes {
    Q_OBJECT
public:
    explicit TConstanteUnivDlg(QWidget* parent = nullptr);
    ~TConstanteUnivDlg() override;

    Ui::TConstanteUnivDlg* ui;

    // The file of the table, in the program folder.
    static QString FichierConstantes();

    void DefautBtnClick();
    // Writes the complete rows and closes the dialog with OK; a refused write is reported and
    // changes neither the lists nor the grid.
    void SaveBtnClick();

private:
    void FormCreate();
    void RemplitLigne(int ligne, const TconstanteUniv& constante);
    std::vector<TconstanteUniv> LignesGrille() const;
};

// The one table of constants, created at start; null until then.
extern TConstanteUnivDlg* ConstanteUnivDlg;
