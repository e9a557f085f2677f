#pragma once
// The dialog "Acid/Base indicators": the table of indicators that the graph windows colour
// titration curves with, read at start from "indicateur.ini" in the program folder and then in
// the user folder, edited here and saved back.
#include "shell/indicateur.h"

#include <QDialog>

namespace Ui {
class TindicateurDlg;
}

class TindicateurDlg : public QDialog {
    Q_OBJECT
public:
    explicit TindicateurDlg(QWidget* parent = nullptr);
    ~TindicateurDlg() override;

    Ui::TindicateurDlg* ui;

    Tindicateur* indicateur = nullptr; // the one being edited
    QString nomIni;                    // in the program folder
    QString nomIniBis;                 // in the user folder
    TlisteIndicateurs indicateurs;

    // Writes every indicator into the file, keeping its other sections; false when refused.
    bool ecritFichierIndic(const QString& fichier) const;

    void IndicateurCBChange();
    void AddBtnClick();
    // Into the program folder's file, else into the user folder's.
    void SaveBtnClick();
    void ResetBtnClick();

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void FormCreate();
    void AjouteAuChoix(Tindicateur* ind);
    void AfficheIndicateur();
    // A pKa or dpka field: a readable text goes into the value at once; a text left unreadable
    // shows the value in force again.
    void CableReel(class QLineEdit* champ, double Tindicateur::*valeur);
    void PeintBande();

    // Indicators a Reset took out of the table: a graph that was colouring with one goes on
    // reading it until it is given another.
    TlisteIndicateurs indicateursRetires;
};

// The one indicator dialog, created at start; null until then.
extern TindicateurDlg* indicateurDlg;
