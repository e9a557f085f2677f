#pragma once
// The webcam video recording window: a preview of the chosen camera in the chosen format, its
// image settings, a recording to "tavinexo.avi" of the temporary folder, and "Processing", which
// opens the recording in the video window. A window of its own, made on first use from the video
// window's "Webcam" button and hidden when closed.
#include "acquisition/fenetreCamera.h"

namespace Ui {
class TVideoForm;
}

enum Tetat { eNone, ePreview, eRecord };

class TVideoForm : public TFenetreCamera {
    Q_OBJECT
public:
    explicit TVideoForm(QWidget* parent = nullptr);
    ~TVideoForm() override;

    Ui::TVideoForm* ui;
    QString nomFichierCapture;
    // A recording has been stopped since the window was made.
    bool acqFaite = false;
    Tetat etat = eNone;

    void FormActivate() override;
    void ComboBoxCameraDropDown() override;
    void ComboBoxCameraChange() override;
    void ComboBoxFormatChange() override;
    void PreviewBtnClick() override;
    void RecordBtnClick() override;
    void ConvertBtnClick();
    void MajProprietes() override;

protected:
    int CameraParDefaut(const QStringList&) const override { return 0; }
    bool Previsualise() const override { return etat != eNone; }
    // Without a camera, "Processing" has only a finished recording to hand over.
    void SansCamera() override;
    void closeEvent(QCloseEvent* evenement) override;

private:
    void ArreteCamera();
    void SetEtat(Tetat nouveau);
    void LanceCamera(bool preview);
    void MajListeFormats();
};

// The webcam recording window; null until first made.
extern TVideoForm* VideoForm;

// Gives the video window its "Webcam" button, which opens this window.
void CableWebcam();
