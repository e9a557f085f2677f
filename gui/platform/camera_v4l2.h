#pragma once
// The image settings of a camera through the controls of its video device: the seventeen settings
// of the camera windows, in their order, mapped to the device's controls (the ones it does not
// have, and "Color enable" and "Roll" always, are unsupported). Without a device every setting is
// unsupported.
#include "platform/camera.h"

namespace plateforme {

class ControlesVideo {
public:
    ControlesVideo() = default;
    ~ControlesVideo();
    ControlesVideo(const ControlesVideo&) = delete;
    ControlesVideo& operator=(const ControlesVideo&) = delete;

    // Opens the device (a path such as "/dev/video0"); false when it cannot be opened, and the
    // settings are then all unsupported.
    bool ouvre(const QString& peripherique);
    void ferme();
    bool ouvert() const { return fd_ >= 0; }

    bool supporte(int reglage) const;
    PlageCamera plage(int reglage) const;
    int valeur(int reglage) const;
    bool automatique(int reglage) const;
    // ECamera when the device refuses.
    void fixeValeur(int reglage, int valeur);
    void fixeAutomatique(int reglage, bool automatique);

private:
    int fd_ = -1;
};

} // namespace plateforme
