#pragma once
// What the quantity dialogs ask of the quantities window: its expression memo, its compilation
// and its sort of the rows. The quantities window fills these when it is created and empties
// them when it goes; while one is empty the dialogs act on the document alone.
#include <QStringList>

#include <functional>

struct TliensValeurs {
    std::function<QStringList()> LignesMemo;
    std::function<void(const QStringList&)> FixeLignesMemo;
    // The memo compiled again, as the window's own recompilation request does.
    std::function<void()> Recompile;
    // Adds a quantity created outside the memo to the window's list of quantities.
    std::function<void(const QString& nom)> AjouteListeGrandeurs;
    // Makes quantity `index` the sort key of the rows and sorts them.
    std::function<void(int index)> TrierVariables;
};
extern TliensValeurs liensValeurs;

// The memo's lines; empty while there is no quantities window.
QStringList LignesMemoValeurs();
// Writes the lines back into the memo (when the window is there).
void FixeLignesMemoValeurs(const QStringList& lignes);
// Appends lines at the end of the memo.
void AjouteLignesMemoValeurs(const QStringList& lignes);
void RecompileValeurs();

class TFValeurs;

// Gives the quantities window's memo to the dialogs, and connects its "Add", "Delete",
// "Continuity" and "Sort" buttons and menu items to the new-quantity dialog and the chooser.
void CableDialoguesGrandeurs(TFValeurs& fenetre);
// The window goes: the dialogs act on the document alone again.
void DecableDialoguesGrandeurs(const TFValeurs& fenetre);
