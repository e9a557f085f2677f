#pragma once
// The settings panel of the two camera windows: one row per image setting of the camera (caption,
// track bar, "Auto"), and "Default values". It reads the camera's values, sends each change made
// by the user to the camera at once, and keeps its last state in the user settings. The picture
// dialog hides the rows its camera lacks; the video window keeps them, disabled.
#include <QWidget>

#include <functional>
#include <vector>

namespace Ui {
class TPanneauCamera;
}
namespace plateforme {
class Camera;
}
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class TfichierIni;

enum class TgenreFenetreCamera { image, video };

class TPanneauCamera : public QWidget {
    Q_OBJECT
public:
    explicit TPanneauCamera(QWidget* parent = nullptr);
    ~TPanneauCamera() override;

    void Installe(plateforme::Camera* camera, TgenreFenetreCamera genre);
    // The window's own refresh, which the check boxes and "Default values" run after a change
    // (the panel's MajProprietes until set).
    std::function<void()> majFenetre;

    // Refreshes every row from the selected camera; false when a refresh was already under way
    // and this one did nothing.
    bool MajProprietes();
    // At least one setting is supported by the selected camera (after a refresh).
    bool avecReglage = false;
    // Set while the window itself changes the controls: their events then send nothing.
    bool majProprietesEnCours = false;

    QLabel* Label(int reglage) const;
    QSlider* TrackBar(int reglage) const;
    QCheckBox* CheckBox(int reglage) const;
    QPushButton* DefaultValuesBtn() const;

    void TrackBarChange(int reglage);
    void CheckBoxClick(int reglage);
    void DefaultValuesBtnClick();

    // The sections "CameraCB" and "CameraTB"; reading sends nothing to the camera.
    void LitReglages(const TfichierIni& ini);
    void EcritReglages(TfichierIni& ini) const;

    // Shows or hides the panel, the window's client width following, and captions the
    // window's "Settings" button.
    void Montre(bool montre, QWidget* fenetre, QWidget* panelLeft, QAbstractButton* configBtn);

private:
    void InitPropriete(int reglage);
    void DesactivePropriete(int reglage);
    void CachePropriete(int reglage);

    Ui::TPanneauCamera* ui;
    plateforme::Camera* camera_ = nullptr;
    TgenreFenetreCamera genre_ = TgenreFenetreCamera::image;
    struct Ligne {
        QLabel* label;
        QSlider* trackBar;
        QCheckBox* checkBox;
    };
    std::vector<Ligne> lignes_;
};

// The camera list rebuilt from the cameras present, keeping the selection when the same camera is
// still at its place; the window then selects by its own rule when nothing is selected.
void RemplitListeCameras(QComboBox* liste, const QStringList& cameras);
// The format list filled from the selected camera's formats, in their order.
void RemplitListeFormats(QComboBox* liste, plateforme::Camera& camera);
// What the preview area says when no camera is found.
QString TexteSansCamera();

// The hourglass while the camera stops.
class SablierCamera {
public:
    SablierCamera();
    ~SablierCamera();
    SablierCamera(const SablierCamera&) = delete;
    SablierCamera& operator=(const SablierCamera&) = delete;
};

// Places a camera window in the middle of the screen.
void CentreFenetreCamera(QWidget* fenetre);
