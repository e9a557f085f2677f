#pragma once
// The camera as the two camera windows drive it: the cameras present, the formats of the one
// selected, a preview drawn into a panel of the window, the current frame, a recording to a file,
// and the seventeen image settings with their ranges and automatic modes. The program goes through
// Qt Multimedia, with the settings read and written as the device's own controls; tests install
// a camera of their own.
#include "util/erreurs.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

namespace plateforme {

struct FormatCamera {
    int Width = 0;
    int Height = 0;
    std::int64_t AvgTimePerFrame = 0; // frame duration in units of 100 ns; 0 or less: unknown
};

struct PlageCamera {
    int Min = 0, Max = 0, Delta = 0, Default = 0;
    bool Auto = false;   // the camera offers an automatic mode
    bool Manual = false; // the camera can be set by hand
};

enum class EtatCamera { csUnknown, csInactive, csStopped, csPaused, csRunning };

// A camera that cannot do what it was asked; the message is for the user.
class ECamera : public EErreur {
public:
    using EErreur::EErreur;
};

// The area a camera draws its frames into, keeping their aspect ratio or not, over a border
// colour. Without a frame it shows its text (the windows say there that no camera was found).
class ApercuCamera : public QWidget {
    Q_OBJECT
public:
    explicit ApercuCamera(QWidget* parent = nullptr);
    void fixeImage(const QImage& image);
    void efface();
    const QImage& image() const { return image_; }
    void fixeTexte(const QString& texte);
    QString texte() const { return texte_; }
    void fixeAspectRatio(bool garde);
    void fixeBorderColor(const QColor& couleur);
    QColor borderColor() const { return bordure_; }

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    QImage image_;
    QString texte_;
    QColor bordure_ = Qt::white;
    bool aspectRatio_ = true;
};

// The settings are indexed in the order of the panel rows (reglagesCamera).
class Camera : public QObject {
    Q_OBJECT
public:
    ~Camera() override = default;

    // The names of the cameras present, in a stable order whose index is the device index.
    virtual QStringList Devices() = 0;
    int DeviceIndex() const { return deviceIndex_; }
    // -1: no camera. Releases whatever was active.
    void SetDeviceIndex(int index);
    // The formats of the selected camera; none without one.
    virtual QList<FormatCamera> SupportedFormats() = 0;
    FormatCamera Format;
    // An empty name: preview only; a path: the frames are recorded there while running.
    QString OutputFileName;

    bool Active() const { return active_; }
    // True prepares the selected camera in Format (ECamera when it cannot); False releases it.
    void SetActive(bool actif);
    // Start and stop the flow of frames; when Stop returns, a recording is complete on disk.
    virtual void Run() = 0;
    virtual void Stop() = 0;
    virtual EtatCamera State() const = 0;

    void SetPreviewControl(ApercuCamera* apercu) { apercu_ = apercu; }
    ApercuCamera* PreviewControl() const { return apercu_; }
    // The last frame received (a null picture before the first one).
    virtual QImage CurrentImageToBitmap() = 0;

    virtual bool Supported(int reglage) = 0;
    virtual int Value(int reglage) = 0;
    virtual bool Auto(int reglage) = 0;
    virtual PlageCamera Range(int reglage) = 0;
    // Change the camera at once; ECamera when the camera refuses.
    virtual void SetValue(int reglage, int valeur) = 0;
    virtual void SetAuto(int reglage, bool automatique) = 0;

protected:
    virtual void Prepare() = 0;
    virtual void Release() = 0;
    virtual void DeviceChanged() {}
    // Hands a frame to the preview.
    void Montre(const QImage& image);

private:
    int deviceIndex_ = -1;
    bool active_ = false;
    ApercuCamera* apercu_ = nullptr;
};

using FabriqueCamera = std::function<std::unique_ptr<Camera>()>;

// A new camera: Qt Multimedia's, unless a test installed its own factory (empty: back to it).
std::unique_ptr<Camera> CreeCamera();
FabriqueCamera FixeFabriqueCamera(FabriqueCamera fabrique);

} // namespace plateforme
