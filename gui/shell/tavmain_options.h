#pragma once
// The main frame's Options command: the options dialog, then the document windows brought in line
// with what the user accepted.
#include <functional>

class TFTavinexoMain;

// Shows the options dialog on its "Calculation" page (its "Directories" page for the check of the
// temporary folder) and, when accepted, updates the recent files, the number formats, the
// calculations and the windows that the changed settings concern.
void OptionsItemClick(TFTavinexoMain& cadre, bool pageRepertoires);

// Connects the Options item and the frame's OuvreOptions to the options dialog, once it exists.
void CableOptions(TFTavinexoMain& cadre);

// Marks the quantities window's table of values for a redraw at its next update (its
// MajGridVariab). Filled in by that window; empty until then.
extern std::function<void()> FixeMajGridVariab;
