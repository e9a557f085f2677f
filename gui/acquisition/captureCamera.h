#pragma once
// The webcam video recording window: a preview of the chosen camera in the chosen format, its
// image settings, a recording to "tavinexo.avi" of the temporary folder, and "Processing", which
// opens the recording in the video window. A window of its own, made on first use from the video
// window's "Webcam" button and hidden when closed.
#include <QWidget>

#include <memory>

namespace Ui {
class TVideoForm;
}
namespace plateforme {
class Camera;
}

enum Tetat { eNone, ePreview, eRecord };

class TVideoForm : public QWidget {
    Q_OBJECT
public:
    explicit TVideoForm(QWidget* parent = nullptr);
    ~TVideoForm() override;

    Ui::TVideoForm* ui;
    std::unique_ptr<plateforme::Camera> WCamera;
    QString nomFichierCapture;
    bool withConfig = false;
    // A recording has been stopped since the window was made.
    bool acqFaite = false;
    Tetat etat = eNone;

    void FormActivate();
    void ComboBoxCameraDropDown();
    void ComboBoxCameraChange();
    void ComboBoxFormatChange();
    void PreviewBtnClick();
    void RecordBtnClick();
    void ConvertBtnClick();
    void ConfigBtnClick();
    void MajProprietes();

protected:
    bool event(QEvent* evenement) override;
    void closeEvent(QCloseEvent* evenement) override;

private:
    void ArreteCamera();
    void SetEtat(Tetat nouveau);
    void LanceCamera(bool preview);
    void MajListeCameras();
    void MajListeFormats();
};

// The webcam recording window; null until first made.
extern TVideoForm* VideoForm;

// Gives the video window its "Webcam" button, which opens this window.
void CableWebcam();
