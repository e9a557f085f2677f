#pragma once
// The options dialog of the statistics window "Statistics": the studied quantity, the class
// mode, the headcount column, the target and the elements drawn. It lives as long as the window
// and keeps the choices between two showings.
#include <QDialog>

class QButtonGroup;

namespace Ui {
class TStatOptDlg;
}

class TStatOptDlg : public QDialog {
    Q_OBJECT
public:
    explicit TStatOptDlg(QWidget* parent = nullptr);
    ~TStatOptDlg() override;

    Ui::TStatOptDlg* ui;
    QButtonGroup* ClasseGroupe = nullptr; // item index = TClasseStat value
    QString NomStat;
    QString NomEffectif;

    int Classe() const;
    void FixeClasse(int mode);
    // The lists of quantities, then the controls of the class mode.
    void FormActivate();
    void ClasseGroupeClick();
    void RemplitListeGr();
    void MajControles();
    void OKBtnClick();

protected:
    void showEvent(QShowEvent* evenement) override;

private:
    void SelectionneNomStat();
};

// The one options dialog, made and freed by the statistics window.
extern TStatOptDlg* StatOptDlg;
