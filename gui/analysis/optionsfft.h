#pragma once
// The options of the spectrum window, "Settings Fourier transform": made with the window and kept
// by it. The dialog writes its own settings on OK; the window takes over the superposition, the DC
// box, the dB box, the dB minimum and the quantity list after it returns.
#include "analysis/graphfft_spectre.h"

#include <QDialog>

namespace Ui {
class TOptionsFFTDlg;
}

class TFGrapheFFT;

class TOptionsFFTDlg : public QDialog {
    Q_OBJECT
public:
    explicit TOptionsFFTDlg(TFGrapheFFT* fenetre, QWidget* parent = nullptr);
    ~TOptionsFFTDlg() override;

    Ui::TOptionsFFTDlg* ui;

    double MiniDecibel = 1e-3; // lowest amplitude ratio shown on a dB scale
    TordonneeFFT OrdonneeFFT = oAmplitude;

    // The controls from the settings, as the dialog shows itself.
    void FormActivate();
    // The settings from the controls.
    void BtnOKClick();
    void SpinMindBUpClick();
    void SpinMindBDownClick();
    void dBCheckBoxClick();
    void SuperPagesCBClick();
    void PagesBtnClick();
    void OptionsBtnClick();
    void GrandeurFreqBtn();
    // The list of quantities (every variable but the sort one), the names of ListeY selected.
    void MajListe(const QStringList& selection);
    // The names selected, in list order, at most six.
    QStringList Selection() const;

protected:
    void showEvent(QShowEvent* evenement) override;

private:
    TFGrapheFFT* fenetre_;
};
