#pragma once
// The camera picture dialog: a live preview of the chosen camera in the chosen format, its image
// settings, and "Capture", which hands the current frame to the light-intensity window as its
// picture. A window of its own, made on first use and hidden when closed.
#include <QWidget>

#include <memory>

namespace Ui {
class TInterfCaptureForm;
}
namespace plateforme {
class Camera;
}

class TInterfCaptureForm : public QWidget {
    Q_OBJECT
public:
    explicit TInterfCaptureForm(QWidget* parent = nullptr);
    ~TInterfCaptureForm() override;

    Ui::TInterfCaptureForm* ui;
    std::unique_ptr<plateforme::Camera> WCamera;
    bool withConfig = false;
    // The format index and the camera name kept in the settings.
    int indexCBFormat = 0;
    QString NomCamera;
    bool isPreview = false;
    // The preview ran when the dialog was hidden: it starts again when the dialog is shown.
    bool reactiver = false;

    void FormActivate();
    void ComboBoxCameraDropDown();
    void ComboBoxCameraChange();
    void ComboBoxFormatChange();
    void PreviewBtnClick();
    void RecordBtnClick();
    void ConfigBtnClick();
    void MajProprietes();

protected:
    bool event(QEvent* evenement) override;
    void showEvent(QShowEvent* evenement) override;
    void hideEvent(QHideEvent* evenement) override;
    void closeEvent(QCloseEvent* evenement) override;

private:
    void ArreteCamera();
    void SetPreview(bool preview);
    void LancePreview();
    void MajListeCameras();
    void MajListeFormats();
    void LitReglages();
    void EcritReglages();
};

// The camera picture dialog; null until first made.
extern TInterfCaptureForm* InterfCaptureForm;
