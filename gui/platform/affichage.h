#pragma once
// Whether a window can be shown at all on this machine.
#include <QString>

namespace plateforme {

// True when a display server is reachable or a platform plug-in was chosen explicitly.
bool affichageDisponible();

// What to tell the user who starts the program without a display.
QString messageSansAffichage();

} // namespace plateforme
