#pragma once
// "Save current frequency": a frequency and an amplitude read on the spectrum stored as constants
// of the current page, so that readings become data. Made by the spectrum window on first use and
// kept; the window gives the values and their quantities before each showing.
#include <QDialog>

#include <array>

class QLineEdit;
class Tgrandeur;

namespace Ui {
class TSaveHarmoniqueDlg;
}

class TSaveHarmoniqueDlg : public QDialog {
    Q_OBJECT
public:
    explicit TSaveHarmoniqueDlg(QWidget* parent = nullptr);
    ~TSaveHarmoniqueDlg() override;

    Ui::TSaveHarmoniqueDlg* ui;
    // Item 0 the frequency, item 1 the amplitude: the constant's name, its meaning, the value
    // shown.
    std::array<QLineEdit*, 2> edit{};
    std::array<QLineEdit*, 2> signif{};
    std::array<QLineEdit*, 2> valeurText{};
    // Set by the caller: the quantity whose unit and format each value takes, and the values.
    std::array<Tgrandeur*, 2> Agrandeur{};
    std::array<double, 2> valeur{};

    // The names and meanings of the constants saved before from this dialog, else "f0"-like names.
    void FormActivate();
    // Stores the ticked items; false when a name could not be made (the dialog then stays open on
    // that name).
    bool OKBtnClick();

protected:
    void showEvent(QShowEvent* evenement) override;
};

// The one dialog; null until first needed.
extern TSaveHarmoniqueDlg* SaveHarmoniqueDlg;
