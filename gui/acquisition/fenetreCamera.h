#pragma once
// What the two camera windows share: their camera, the lists of cameras and formats, the preview
// area, the settings panel shown or hidden by "Settings", and the wiring of their controls. Each
// window keeps its own rules for the preview, the buttons and the lists' selections.
#include <QWidget>

#include <memory>

namespace plateforme {
class ApercuCamera;
class Camera;
class ListeDeroulante;
struct FormatCamera;
} // namespace plateforme
class QComboBox;
class QPushButton;
class TPanneauCamera;
enum class TgenreFenetreCamera;

class TFenetreCamera : public QWidget {
    Q_OBJECT
public:
    ~TFenetreCamera() override;

    std::unique_ptr<plateforme::Camera> WCamera;
    // The settings panel is shown.
    bool withConfig = false;

    // Each time the window becomes the active one.
    virtual void FormActivate() = 0;
    virtual void ComboBoxCameraDropDown() = 0;
    virtual void ComboBoxCameraChange() = 0;
    virtual void ComboBoxFormatChange() = 0;
    virtual void PreviewBtnClick() = 0;
    virtual void RecordBtnClick() = 0;
    virtual void MajProprietes() = 0;
    // Shows or hides the settings panel; shown with a camera and no preview, the preview starts.
    void ConfigBtnClick();

protected:
    explicit TFenetreCamera(QWidget* parent);

    struct Controles {
        plateforme::ListeDeroulante* camera;
        QComboBox* format;
        plateforme::ApercuCamera* apercu;
        TPanneauCamera* panneau;
        QPushButton* config;
        QPushButton* preview;
        QPushButton* record;
    };
    // After the window's setupUi: gives the camera its preview and the panel its camera, and
    // connects the controls to the handlers.
    void Installe(const Controles& controles, TgenreFenetreCamera genre);

    bool event(QEvent* evenement) override;
    // The camera list rebuilt; when nothing stays selected, `CameraParDefaut` is; then the camera
    // change runs when a camera is selected.
    void MajListeCameras();
    virtual int CameraParDefaut(const QStringList& cameras) const = 0;
    virtual bool Previsualise() const = 0;
    // No camera is there: the buttons that need one are disabled (the preview area says why);
    // the window disables its own.
    virtual void SansCamera() {}
    // A camera is selected.
    bool AvecCamera() const;
    // The entry of the camera's formats selected in the format list; ECamera when there is none.
    plateforme::FormatCamera FormatChoisi() const;

    Controles c_{};
};
