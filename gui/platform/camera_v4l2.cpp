/*
 * Reads and writes camera settings as V4L2 controls on a file descriptor that ControlesVideo owns.
 * A setting's row number selects an entry of the controls table, which gives the control for the
 * value and the one for its automatic mode; small helpers then issue the ioctl calls. Reads that
 * fail fall back to zero or false, while failed writes throw ECamera. Apart from the descriptor
 * nothing is cached, so each call asks the device again.
 */
#include "platform/camera_v4l2.h"

#include "acquisition/captureCamera_reglages.h"

#include <QFile>

#include <array>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace plateforme {

namespace {

// How the automatic mode is stored: not at all, as an on/off control, or as the exposure menu,
// whose values are modes rather than a flag.
enum class GenreAuto { aucun, booleen, exposition };

struct Controle {
    // Rows are matched to settings by position alone, so the table must keep the same order as
    // reglagesCamera.
    std::uint32_t id;     // 0: the setting has no control
    std::uint32_t idAuto; // 0: no automatic mode
    GenreAuto genre;
};

// In the order of the settings rows.
constexpr std::array<Controle, nbreReglagesCamera> controles{{
    {V4L2_CID_BACKLIGHT_COMPENSATION, 0, GenreAuto::aucun},
    {V4L2_CID_BRIGHTNESS, V4L2_CID_AUTOBRIGHTNESS, GenreAuto::booleen},
    {0, 0, GenreAuto::aucun}, // colour enable
    {V4L2_CID_CONTRAST, 0, GenreAuto::aucun},
    {V4L2_CID_EXPOSURE_ABSOLUTE, V4L2_CID_EXPOSURE_AUTO, GenreAuto::exposition},
    {V4L2_CID_FOCUS_ABSOLUTE, V4L2_CID_FOCUS_AUTO, GenreAuto::booleen},
    {V4L2_CID_GAIN, V4L2_CID_AUTOGAIN, GenreAuto::booleen},
    {V4L2_CID_GAMMA, 0, GenreAuto::aucun},
    {V4L2_CID_HUE, V4L2_CID_HUE_AUTO, GenreAuto::booleen},
    {V4L2_CID_IRIS_ABSOLUTE, 0, GenreAuto::aucun},
    {V4L2_CID_PAN_ABSOLUTE, 0, GenreAuto::aucun},
    {0, 0, GenreAuto::aucun}, // roll
    {V4L2_CID_SATURATION, 0, GenreAuto::aucun},
    {V4L2_CID_SHARPNESS, 0, GenreAuto::aucun},
    {V4L2_CID_TILT_ABSOLUTE, 0, GenreAuto::aucun},
    {V4L2_CID_WHITE_BALANCE_TEMPERATURE, V4L2_CID_AUTO_WHITE_BALANCE, GenreAuto::booleen},
    {V4L2_CID_ZOOM_ABSOLUTE, 0, GenreAuto::aucun},
}};

// A signal can interrupt the call before it has done its work; only that case is retried, other
// errors go back to the caller with errno set.
int ioctlSur(int fd, unsigned long requete, void* argument)
{
    int r;
    do {
        r = ::ioctl(fd, requete, argument);
    } while (r < 0 && errno == EINTR);
    return r;
}

// True when the device has the control and it is not disabled. The contents of q may be used only
// after a true result, as an early return leaves it unset.
bool Interroge(int fd, std::uint32_t id, v4l2_queryctrl& q)
{
    if (fd < 0 || id == 0)
        return false;
    std::memset(&q, 0, sizeof q);
    q.id = id;
    return ioctlSur(fd, VIDIOC_QUERYCTRL, &q) == 0 && (q.flags & V4L2_CTRL_FLAG_DISABLED) == 0;
}

bool Lit(int fd, std::uint32_t id, int& valeur)
{
    v4l2_control c{};
    c.id = id;
    // The output is written only on success, so the caller's initial value serves as the fallback.
    if (fd < 0 || id == 0 || ioctlSur(fd, VIDIOC_G_CTRL, &c) != 0)
        return false;
    valeur = c.value;
    return true;
}

void Ecrit(int fd, std::uint32_t id, int valeur, const char* nom)
{
    v4l2_control c{};
    c.id = id;
    c.value = valeur;
    // A closed device or a setting without a control throws as well, just like a write the driver
    // rejects.
    if (fd < 0 || id == 0 || ioctlSur(fd, VIDIOC_S_CTRL, &c) != 0)
        throw ECamera(QStringLiteral("The camera refuses the setting %1: %2")
                          .arg(QString::fromLatin1(nom), QString::fromLocal8Bit(std::strerror(errno))));
}

// A menu control may skip some entries between its bounds, so each one has to be asked for by
// index.
bool MenuOffre(int fd, std::uint32_t id, std::uint32_t index)
{
    v4l2_querymenu m{};
    m.id = id;
    m.index = index;
    return ioctlSur(fd, VIDIOC_QUERYMENU, &m) == 0;
}

} // namespace

ControlesVideo::~ControlesVideo()
{
    ferme();
}

bool ControlesVideo::ouvre(const QString& peripherique)
{
    // The previous device is closed first, so a failed opening never leaves the settings acting on
    // it.
    ferme();
    if (peripherique.isEmpty())
        return false;
    const QByteArray chemin = QFile::encodeName(peripherique);
    // Close-on-exec keeps the descriptor from being inherited by programs started from this one.
    fd_ = ::open(chemin.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    return fd_ >= 0;
}

void ControlesVideo::ferme()
{
    if (fd_ >= 0)
        ::close(fd_);
    // Makes a second call harmless and turns ouvert() false.
    fd_ = -1;
}

bool ControlesVideo::supporte(int reglage) const
{
    // The table does not check its index, so the bounds test must come before any access.
    if (reglage < 0 || reglage >= nbreReglagesCamera)
        return false;
    v4l2_queryctrl q;
    return Interroge(fd_, controles[reglage].id, q);
}

PlageCamera ControlesVideo::plage(int reglage) const
{
    PlageCamera p;
    if (reglage < 0 || reglage >= nbreReglagesCamera)
        return p;
    v4l2_queryctrl q;
    // An unsupported control leaves the range at zeros with Manual false; a read-only control has
    // a range but is not manual either.
    if (Interroge(fd_, controles[reglage].id, q)) {
        p.Min = q.minimum;
        p.Max = q.maximum;
        p.Delta = static_cast<int>(q.step);
        p.Default = q.default_value;
        p.Manual = (q.flags & V4L2_CTRL_FLAG_READ_ONLY) == 0;
    }
    v4l2_queryctrl qa;
    // Asked separately from the value, as the automatic mode is a control of its own.
    p.Auto = Interroge(fd_, controles[reglage].idAuto, qa);
    return p;
}

int ControlesVideo::valeur(int reglage) const
{
    int v = 0;
    if (reglage >= 0 && reglage < nbreReglagesCamera)
        Lit(fd_, controles[reglage].id, v);
    // 0 also stands for a failed read, so only supporte can tell it from a real zero.
    return v;
}

bool ControlesVideo::automatique(int reglage) const
{
    if (reglage < 0 || reglage >= nbreReglagesCamera)
        return false;
    const Controle& c = controles[reglage];
    int v = 0;
    if (!Lit(fd_, c.idAuto, v))
        return false;
    // The exposure menu numbers automatic as 0 and manual as 1, so the plain test against zero
    // would give the opposite answer.
    return c.genre == GenreAuto::exposition ? v != V4L2_EXPOSURE_MANUAL : v != 0;
}

void ControlesVideo::fixeValeur(int reglage, int valeur)
{
    if (reglage < 0 || reglage >= nbreReglagesCamera)
        return;
    // The value is not checked against plage here; an accepted range is the driver's business.
    Ecrit(fd_, controles[reglage].id, valeur, reglagesCamera[reglage].libelle);
}

void ControlesVideo::fixeAutomatique(int reglage, bool automatique)
{
    if (reglage < 0 || reglage >= nbreReglagesCamera)
        return;
    const Controle& c = controles[reglage];
    int v = automatique ? 1 : 0;
    // For exposure the flag becomes a menu entry: manual when off; when on, aperture priority if
    // the device lists it, otherwise full automatic.
    if (c.genre == GenreAuto::exposition) {
        // Cameras on USB mostly offer only the aperture-priority automatic exposure.
        v = !automatique                                                ? V4L2_EXPOSURE_MANUAL
            : MenuOffre(fd_, c.idAuto, V4L2_EXPOSURE_APERTURE_PRIORITY) ? V4L2_EXPOSURE_APERTURE_PRIORITY
                                                                        : V4L2_EXPOSURE_AUTO;
    }
    Ecrit(fd_, c.idAuto, v, reglagesCamera[reglage].libelle);
}

} // namespace plateforme
