/*
 * Judges from environment variables alone whether a window can be shown, and words the message for
 * when it cannot.
 */
#include "platform/affichage.h"

#include <QtGlobal>

namespace plateforme {

bool affichageDisponible()
{
    // A variable set to an empty value counts as set.
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsSet("DISPLAY") ||
           qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

QString messageSansAffichage()
{
    return QStringLiteral(
        "Tavinexo needs a display. Start it from a desktop session, or under a virtual display:\n"
        "  xvfb-run -a ./run [file]\n"
        "(QT_QPA_PLATFORM=offscreen also runs it without showing anything.)");
}

} // namespace plateforme
