// The camera through Qt Multimedia: the cameras of the media devices, a capture session whose
// video sink feeds the preview and the current frame, a recorder for the recordings, and the
// image settings through the controls of the video device.
#include "platform/camera.h"
#include "platform/camera_v4l2.h"

#include <QCamera>
#include <QCameraDevice>
#include <QEventLoop>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaRecorder>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

#include <cmath>

namespace plateforme {

namespace {

// Turns the highest frame rate of a format into a duration in 100 ns units: 30 frames per second
// give 1e7 / 30, rounded to 333333.
std::int64_t DureeImage(const QCameraFormat& f)
{
    const float cadence = f.maxFrameRate();
    // Written as a negation so that NaN is caught along with zero and negative rates; all of them
    // give 0, the unknown duration.
    if (!(cadence > 0) || !std::isfinite(cadence))
        return 0;
    return std::llround(1e7 / cadence);
}

class CameraQt : public Camera {
public:
    CameraQt()
    {
        session_.setVideoSink(&sink_);
        // Frames that arrive while the camera is inactive are dropped; otherwise a late one would
        // refill the preview and the current frame after Release cleared them.
        QObject::connect(&sink_, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
            if (!Active())
                return;
            derniere_ = frame.toImage();
            Montre(derniere_);
        });
    }
    // Deactivation has to happen here: in the base destructor the overrides of this class are
    // already gone. It also clears the preview, so a preview still set must be alive at this
    // point.
    ~CameraQt() override { SetActive(false); }

    QStringList Devices() override
    {
        // The list is kept because the device index points into it. Until this method has run,
        // Device() finds no camera whatever the index, and calling it again may change which
        // camera an index means.
        devices_ = QMediaDevices::videoInputs();
        QStringList noms;
        for (const QCameraDevice& d : devices_)
            noms << d.description();
        return noms;
    }

    QList<FormatCamera> SupportedFormats() override
    {
        QList<FormatCamera> formats;
        // One entry per device format, unfiltered: formats that differ only in their pixel layout
        // appear as equal entries.
        if (const QCameraDevice* d = Device())
            for (const QCameraFormat& f : d->videoFormats())
                formats.append({f.resolution().width(), f.resolution().height(), DureeImage(f)});
        return formats;
    }

    void Run() override
    {
        // camera_ exists only between Prepare and Release, so SetActive(true) must come before
        // Run.
        if (!camera_)
            throw ECamera(QStringLiteral("The camera is not ready yet: wait a moment, then try again"));
        camera_->start();
        if (camera_->error() != QCamera::NoError)
            throw ECamera(camera_->errorString());
        // There is a recorder only when OutputFileName was set at the time of Prepare; a name
        // given later has no effect until the next activation.
        if (recorder_) {
            recorder_->record();
            if (recorder_->error() != QMediaRecorder::NoError)
                throw ECamera(recorder_->errorString());
        }
    }

    void Stop() override
    {
        if (recorder_ && recorder_->recorderState() != QMediaRecorder::StoppedState) {
            // The windows hand the file over as soon as Stop returns: wait for the recorder to
            // finish it, for a while at most.
            QEventLoop boucle;
            // Connected before stop() is called, so the change to the stopped state cannot be
            // missed.
            QObject::connect(recorder_.get(), &QMediaRecorder::recorderStateChanged, &boucle,
                             [&boucle](QMediaRecorder::RecorderState e) {
                                 if (e == QMediaRecorder::StoppedState)
                                     boucle.quit();
                             });
            // Ends the wait after 10 seconds if the recorder never reports that it stopped. The
            // loop is the timer's context, so a timer still pending when the loop is destroyed
            // does nothing.
            QTimer::singleShot(10000, &boucle, &QEventLoop::quit);
            recorder_->stop();
            // If stop() already finished the recording, the quit came before the loop ran and is
            // lost; entering the loop would then wait for the full timeout.
            if (recorder_->recorderState() != QMediaRecorder::StoppedState)
                boucle.exec();
        }
        if (camera_)
            camera_->stop();
    }

    EtatCamera State() const override
    {
        if (!camera_)
            return EtatCamera::csInactive;
        return camera_->isActive() ? EtatCamera::csRunning : EtatCamera::csStopped;
    }

    QImage CurrentImageToBitmap() override { return derniere_; }

    bool Supported(int r) override { return controles_.supporte(r); }
    int Value(int r) override { return controles_.valeur(r); }
    bool Auto(int r) override { return controles_.automatique(r); }
    PlageCamera Range(int r) override { return controles_.plage(r); }
    void SetValue(int r, int v) override { controles_.fixeValeur(r, v); }
    void SetAuto(int r, bool a) override { controles_.fixeAutomatique(r, a); }

protected:
    void Prepare() override
    {
        // Looked up again at each activation, as the list may have been refreshed and be shorter
        // than the index.
        const QCameraDevice* d = Device();
        if (d == nullptr)
            throw ECamera(
                QStringLiteral("The camera is no longer plugged in: plug it in again, then choose it"));
        camera_ = std::make_unique<QCamera>(*d);
        // Durations are compared after the same rounding as in SupportedFormats, so a format taken
        // from there matches exactly. The first match wins; without one the camera keeps its
        // default format.
        for (const QCameraFormat& f : d->videoFormats())
            if (f.resolution() == QSize(Format.Width, Format.Height) &&
                DureeImage(f) == Format.AvgTimePerFrame) {
                camera_->setCameraFormat(f);
                break;
            }
        session_.setCamera(camera_.get());
        if (!OutputFileName.isEmpty()) {
            recorder_ = std::make_unique<QMediaRecorder>();
            QMediaFormat format(QMediaFormat::AVI);
            // Where the AVI container cannot be encoded, the recorder is left to choose its own
            // format.
            if (format.isSupported(QMediaFormat::Encode))
                recorder_->setMediaFormat(format);
            recorder_->setQuality(QMediaRecorder::VeryHighQuality);
            recorder_->setOutputLocation(QUrl::fromLocalFile(OutputFileName));
            session_.setRecorder(recorder_.get());
        }
        if (camera_->error() != QCamera::NoError)
            throw ECamera(camera_->errorString());
    }

    void Release() override
    {
        if (recorder_) {
            // The recording must be complete before the recorder is detached and destroyed. Stop
            // also stops the camera, and the second stop below covers the case of a preview
            // without a recorder.
            Stop();
            session_.setRecorder(nullptr);
            recorder_.reset();
        }
        if (camera_) {
            camera_->stop();
            // The session holds a plain pointer, so it lets go of the camera before the object is
            // deleted.
            session_.setCamera(nullptr);
            camera_.reset();
        }
        derniere_ = QImage();
    }

    void DeviceChanged() override
    {
        // Closed even when no new camera is found, so the settings never act on the camera chosen
        // before.
        controles_.ferme();
        if (const QCameraDevice* d = Device()) {
            // The media devices name a camera by its device path on this system.
            const QString id = QString::fromUtf8(d->id());
            // Any other kind of identifier becomes an empty path, which opens nothing and leaves
            // every setting unsupported.
            controles_.ouvre(id.startsWith(QLatin1String("/dev/")) ? id : QString());
        }
    }

private:
    // The pointer refers to an element of devices_ and is good only until Devices() replaces the
    // list; null when the index has no entry.
    const QCameraDevice* Device() const
    {
        const int i = DeviceIndex();
        return i >= 0 && i < devices_.size() ? &devices_[i] : nullptr;
    }

    QList<QCameraDevice> devices_;
    // The sink outlives the session that feeds it.
    QVideoSink sink_;
    QMediaCaptureSession session_;
    std::unique_ptr<QCamera> camera_;
    std::unique_ptr<QMediaRecorder> recorder_;
    QImage derniere_;
    ControlesVideo controles_;
};

} // namespace

std::unique_ptr<Camera> CreeCameraQt()
{
    return std::make_unique<CameraQt>();
}

} // namespace plateforme
