#pragma once
// The recording options: the choice of the sound input and of the recording format, with the
// live level of the chosen input while the dialog is up. OK hands the choice to the sound window.
#include "acquisition/TestInWav_formats.h"

#include <QByteArray>
#include <QDialog>

#include <memory>
#include <vector>

namespace Ui {
class TTestWavDlg;
}
namespace plateforme {
class EntreeAudio;
}
struct TparametresSon;

class TTestWavDlg : public QDialog {
    Q_OBJECT
public:
    // `son`: the sound window's format and input, which OK sets; `son.NbreAudio` inputs are listed.
    explicit TTestWavDlg(TparametresSon& son, QWidget* parent = nullptr);
    ~TTestWavDlg() override;

    Ui::TTestWavDlg* ui;

    std::unique_ptr<plateforme::EntreeAudio> HwaveIn; // the input measured; null while closed
    bool close_complete = false;                        // the input was given up after an error
    bool is8bits = false;
    std::vector<TmodeSon> modes; // one per item of ModeRG
    TmaintienCrete crete;
    int indexMode = 0; // kept in the settings
    int LindexAudio = 0;

    void ModeRGClick();
    void SourceRGClick();
    void OKBtnClick();

protected:
    void showEvent(QShowEvent* evenement) override;
    void done(int resultat) override;

private:
    void FormActivate();
    void RemplitModes();
    void AjouteModes(unsigned capacites);
    void DemarreEntree();
    void FermeEntree();
    void BoucleEntree();
    // The current level a marked on the bar, which shows the peak held.
    void AfficheNiveau(int a, int crete);
    void ErreurPeripherique();
    QString TexteSource(int index) const;

    TparametresSon& son_;
    QByteArray tampon_; // bytes not yet measured, less than one buffer
    bool remplitModes_ = false;
    bool remplitSources_ = false;
    bool active_ = false;
};

// The dialog while it is up; null otherwise.
extern TTestWavDlg* TestWavDlg;
