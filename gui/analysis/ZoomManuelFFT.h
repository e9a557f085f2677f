#pragma once
// "Manual scale Fourier": the frequency range of the spectrum graph typed by the user, or the
// automatic scale given back. Made by the spectrum window on first use and kept.
#include <QDialog>

class TgrapheTav;

namespace Ui {
class TZoomManuelFFTdlg;
}

class TZoomManuelFFTdlg : public QDialog {
    Q_OBJECT
public:
    explicit TZoomManuelFFTdlg(QWidget* parent = nullptr);
    ~TZoomManuelFFTdlg() override;

    Ui::TZoomManuelFFTdlg* ui;
    // The spectrum graph; set by the caller before each showing.
    TgrapheTav* graphe = nullptr;

    // The limits of the graph's abscissa into the edits.
    void FormActivate();
    // The typed limits become the graph's fixed abscissa range; unreadable ones fall back to 1
    // and to 100 times the minimum.
    void OKBtnClick();
    // The abscissa scaled automatically again.
    void CancelBtnClick();

protected:
    void showEvent(QShowEvent* evenement) override;
};

// The one dialog; null until first needed.
extern TZoomManuelFFTdlg* ZoomManuelFFTdlg;
