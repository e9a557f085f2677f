/*
 * Draws the camera preview and keeps the part of a camera's life that does not depend on the
 * backend. SetDeviceIndex and SetActive hold the chosen index and the active flag, and call
 * Prepare, Release and DeviceChanged in a fixed order. Frames come back through Montre to the
 * preview widget, which repaints itself. CreeCamera asks the installed factory first and falls
 * back to the Qt camera.
 */
#include "platform/camera.h"

#include <QPainter>

namespace plateforme {

std::unique_ptr<Camera> CreeCameraQt();

ApercuCamera::ApercuCamera(QWidget* parent) : QWidget(parent)
{
    // Qt no longer clears the widget before painting, so paintEvent must cover the whole area
    // itself; its first fill does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ApercuCamera::fixeImage(const QImage& image)
{
    image_ = image;
    update();
}

void ApercuCamera::efface()
{
    image_ = QImage();
    update();
}

void ApercuCamera::fixeTexte(const QString& texte)
{
    texte_ = texte;
    update();
}

void ApercuCamera::fixeAspectRatio(bool garde)
{
    aspectRatio_ = garde;
    update();
}

void ApercuCamera::fixeBorderColor(const QColor& couleur)
{
    bordure_ = couleur;
    update();
}

void ApercuCamera::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), bordure_);
    if (image_.isNull()) {
        if (!texte_.isEmpty()) {
            p.setPen(bordure_.lightness() < 128 ? Qt::white : Qt::black);
            QFont police = font();
            police.setPointSizeF(police.pointSizeF() * 1.4);
            p.setFont(police);
            p.drawText(rect().adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap, texte_);
        }
        return;
    }
    QRect cible = rect();
    if (aspectRatio_) {
        // A 1280x720 frame in a 640x480 widget scales to 640x360 and is drawn from y = 60, leaving
        // two bands of border colour.
        const QSize taille = image_.size().scaled(size(), Qt::KeepAspectRatio);
        cible = QRect(QPoint((width() - taille.width()) / 2, (height() - taille.height()) / 2), taille);
    }
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(cible, image_);
}

void Camera::SetDeviceIndex(int index)
{
    if (index == deviceIndex_)
        return;
    // The old camera is released while its index still stands. The new one stays inactive until
    // SetActive(true).
    SetActive(false);
    deviceIndex_ = index;
    DeviceChanged();
}

void Camera::SetActive(bool actif)
{
    if (actif == active_)
        return;
    if (actif) {
        if (deviceIndex_ < 0)
            throw ECamera(QStringLiteral("No camera is chosen: choose one in the camera list"));
        // Prepare may throw; the flag is set only afterwards, so a failed start leaves the camera
        // inactive.
        Prepare();
        active_ = true;
    } else {
        // The flag drops before Release, so a backend that tests Active() ignores frames delivered
        // during the release.
        active_ = false;
        Release();
        if (apercu_)
            apercu_->efface();
    }
}

void Camera::Montre(const QImage& image)
{
    if (apercu_)
        apercu_->fixeImage(image);
}

namespace {
FabriqueCamera& fabriqueInstallee()
{
    static FabriqueCamera fabrique;
    return fabrique;
}
} // namespace

std::unique_ptr<Camera> CreeCamera()
{
    if (fabriqueInstallee())
        return fabriqueInstallee()();
    return CreeCameraQt();
}

FabriqueCamera FixeFabriqueCamera(FabriqueCamera fabrique)
{
    // The previous factory goes back to the caller, who can reinstall it later.
    FabriqueCamera precedente = std::move(fabriqueInstallee());
    fabriqueInstallee() = std::move(fabrique);
    return precedente;
}

} // namespace plateforme
