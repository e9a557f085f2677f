#pragma once
// The settings the main frame keeps in the user file itself: the recent files, the look of point
// labels and vectors, the tangent and cursor choices, some fit and spectrum options, and the
// unclean-exit flag. Read when the frame is made, written when it closes.
#include <QString>
#include <QStringList>
#include <functional>

class TfichierIni;

// Number of recent files kept.
inline constexpr int nbreFichiersRecents = 6;

// Reads the frame's keys. `recents` gets six entries (empty where no file is recorded). In the
// middle of the reading the unclean-exit flag is handed to `recuperation` (True when the previous
// run did not pass its normal close), then set in the file and the file written at once, so that a
// crash of this run is seen by the next one. The flag belongs to the shared autosave file: a run
// that does not own that file (`avecDrapeau` False, a copy started beside a running one) leaves
// the flag as it stands.
void LitConfigPrincipale(TfichierIni& ini, QStringList& recents,
                         const std::function<void(bool)>& recuperation, bool avecDrapeau = true);
// Writes the frame's keys with the values of the moment, the unclean-exit flag cleared last (only
// with `avecDrapeau`), and stores the file. `indexFiltre` is the filter last chosen in the open
// dialog.
void EcritConfigPrincipale(TfichierIni& ini, const QStringList& recents, int indexFiltre,
                           bool avecDrapeau = true);
