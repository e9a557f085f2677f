#pragma once
// The options dialog: the settings of the program, page by page. It is made once at start, when
// it loads the settings files, and kept for the whole run; each showing reloads its controls from
// the settings in force. A few controls act at once, even when the dialog is then cancelled: the
// number of derivative points and the derivative method, the folders, the font, the size of
// uncertainty ellipses, the default colours of curves and the acquisition programs. The others
// change the settings when the dialog is accepted, which also writes the user settings file.
#include <QDialog>

#include <functional>
#include <vector>

class QRadioButton;
class QLineEdit;

namespace Ui {
class TOptionsDlg;
}

class TOptionsDlg : public QDialog {
    Q_OBJECT
public:
    // Loads the settings files and the list of outside acquisition programs.
    explicit TOptionsDlg(QWidget* parent = nullptr);
    ~TOptionsDlg() override;

    Ui::TOptionsDlg* ui;

    bool oldUniteSIglb = false;    // uniteSIActive when the dialog was last shown
    bool modifPreferences = false; // what the last showing changed, read after an accepted dialog
    bool modifDerivee = false;
    bool modifUniteSI = false;
    bool modifPolice = false;
    bool modifGraphe = false;

    // The default colours dialog of curves, shown modally with no graph attached; its button stays
    // disabled until the graph windows provide it.
    std::function<void()> OptionCouleurDlg;

    // Copies the settings into the controls and clears the flags of the showing.
    void FormActivate();
    // Copies the controls into the settings, writes the user file and closes with OK.
    void OKBtnClick();
    // "&Add acquisition" with the program chosen.
    void AjouteAcquisition(const QString& chemin);

protected:
    void showEvent(QShowEvent* evenement) override;

private:
    void FormCreate();
    void Connecte();
    void ChoisitDossier(QLineEdit* champ, QString& dossier, bool sansSeparateur);
    void MajListeAcquisition();
    void MajPointsDerivee();
    void DeriveeMethodeClick();

    std::vector<QRadioButton*> policeMemo_, methodeDerivee_, xiIncorrect_, policeImpression_, traceDefaut_,
        formatCopie_, modeIncertitude_, tailleEllipse_, disposition_;
    bool chargement_ = false;
};

// The one options dialog, created at start; null until then.
extern TOptionsDlg* OptionsDlg;
