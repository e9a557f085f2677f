#include "platform/ecran.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace plateforme {

int PixelsParPouceEcran()
{
    const QScreen* ecran = QGuiApplication::primaryScreen();
    if (ecran == nullptr) {
        return 96;
    }
    const double ppp = ecran->logicalDotsPerInch();
    return ppp >= 1 && std::isfinite(ppp) ? static_cast<int>(std::lround(ppp)) : 96;
}

} // namespace plateforme
