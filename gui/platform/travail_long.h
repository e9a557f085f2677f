#pragma once
// The windows' side of long work on the document (core's TtravailLong): while it runs, events
// run between its steps, and what would change the document or compute from it waits.
//
// - The user's input reaches the menus only: a menu opens and is moved through, but none of its
//   commands runs; the windows take no click, key, wheel, drop or close. A modal box the work
//   shows gets everything, as Qt's modality gives it.
// - The program's timers wait: a tick that comes meanwhile is not delivered, and the timer ticks
//   again one interval later.
// - Deferred work the windows post to themselves goes through ApresTravailLong, which holds it
//   until the work ends. A window that draws from the document draws nothing meanwhile; every
//   window is drawn again at the end.
#include <QObject>

#include <functional>

namespace plateforme {

// Wires core's long work to the windows (false takes the wiring out). Nothing happens until long
// work begins.
void InstalleTravailLong(bool installe);

// Runs `action` at once, or during long work, once the work has ended, from the event loop,
// unless `contexte` is gone by then.
void ApresTravailLong(QObject* contexte, std::function<void()> action);

} // namespace plateforme
