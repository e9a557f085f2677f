#pragma once
// The modal dialog "Backup of fit": lists the fitted models with a proposed name each, and
// either saves the modelled values into the variable of that name, or writes the parameters and
// the model definitions into the document, page by page or globally. Made for one use by the
// graph window.
#include <QDialog>

namespace Ui {
class TSaveModeleDlg;
}

class TSaveModeleDlg : public QDialog {
    Q_OBJECT
public:
    explicit TSaveModeleDlg(QWidget* parent = nullptr);
    ~TSaveModeleDlg() override;

    Ui::TSaveModeleDlg* ui;

    // One row per fitted model: its line and the proposed name, its ordinate's name + "th".
    void FormActivate();
    // The modelled values into variables; the dialog stays open when the first name is refused.
    void SauveValeurBtnClick();
    // The model definitions into the expressions, the parameters into page constants.
    void SauveParamBtnClick();
    // "name=value_unit" of each parameter, then the model definitions, into the expressions.
    void SauveParamGlbBtnClick();

    // The name given to model a (1..NbreModeles).
    QString NomModele(int a) const;

protected:
    void showEvent(QShowEvent* evenement) override;

private:
    // The definition line of each model, under its name.
    QStringList LignesModeles() const;
};

// The dialog while the graph window shows it; null otherwise.
extern TSaveModeleDlg* SaveModeleDlg;
