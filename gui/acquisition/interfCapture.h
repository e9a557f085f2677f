#pragma once
// The camera picture dialog: a live preview of the chosen camera in the chosen format, its image
// settings, and "Capture", which hands the current frame to the light-intensity window as its
// picture. A window of its own, made on first use and hidden when closed.
#include "acquisition/fenetreCamera.h"

namespace Ui {
class TInterfCaptureForm;
}

class TInterfCaptureForm : public TFenetreCamera {
    Q_OBJECT
public:
    explicit TInterfCaptureForm(QWidget* parent = nullptr);
    ~TInterfCaptureForm() override;

    Ui::TInterfCaptureForm* ui;
    // The format index kept in the settings, then the one the user chose last; the camera name
    // kept in the settings.
    int indexCBFormat = 0;
    QString NomCamera;
    bool isPreview = false;
    // The preview ran when the dialog was hidden: it starts again when the dialog is shown.
    bool reactiver = false;

    void FormActivate() override;
    void ComboBoxCameraDropDown() override;
    void ComboBoxCameraChange() override;
    void ComboBoxFormatChange() override;
    void PreviewBtnClick() override;
    void RecordBtnClick() override;
    void MajProprietes() override;

protected:
    int CameraParDefaut(const QStringList& cameras) const override;
    bool Previsualise() const override { return isPreview; }
    void showEvent(QShowEvent* evenement) override;
    void hideEvent(QHideEvent* evenement) override;
    void closeEvent(QCloseEvent* evenement) override;

private:
    void ArreteCamera();
    void SetPreview(bool preview);
    void LancePreview();
    void MajListeFormats();
    void LitReglages();
    void EcritReglages();
};

// The camera picture dialog; null until first made.
extern TInterfCaptureForm* InterfCaptureForm;
