#pragma once
// The modal dialog "Choice of default colors": the program-wide drawing defaults of every graph
// (colour, pen style and marker of each superposed page, colours of the fitted and defined
// models, default colour and marker of the six ordinates, grid colour, pen widths and tick size,
// look of tangents and crosshairs). Made for one use by its caller and freed.
//
// The page tables, the model colours and the ordinate defaults change as soon as the user picks a
// value, whatever the result; the other settings are stored on OK, which also gives the graphs of
// the variables graph window the new ordinate defaults. The dialog writes no settings file: the
// options dialog does.
#include <QDialog>

#include <array>
#include <utility>

class BoiteCouleur;
class TgrapheTav;

namespace Ui {
class TOptionCouleurDlg;
}

class TOptionCouleurDlg : public QDialog {
    Q_OBJECT
public:
    explicit TOptionCouleurDlg(QWidget* parent = nullptr);
    ~TOptionCouleurDlg() override;

    Ui::TOptionCouleurDlg* ui;

    // A graph whose curve settings follow the ordinate defaults at once; none by default.
    TgrapheTav* DlgGraphique = nullptr;
    // An ordinate default changed.
    bool Modification = false;

    void FormActivate();
    void PageSEChange();
    void CouleurComboPageClick();
    void LigneComboPageClick();
    void PointComboPageClick();
    void ResetBtnClick();
    void ColorModeleCBClick(const BoiteCouleur* boite);
    void CourbeSEClick();
    void CouleurComboCourbeClick();
    void PointComboCourbeClick();
    void OKBtnClick();

protected:
    void showEvent(QShowEvent* evenement) override;

private:
    // Entry of the page tables the page controls edit.
    std::size_t EntreePage() const;
    std::array<BoiteCouleur*, 8> boitesModele_{};
};

// The dialog of the current use; null when none is open.
extern TOptionCouleurDlg* OptionCouleurDlg;

// Makes the dialog as a child of proprietaire for graphique (may be null), shows it modally and
// frees it; the result of the dialog.
int ExecuteOptionCouleur(QWidget* proprietaire, TgrapheTav* graphique = nullptr);
