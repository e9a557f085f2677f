#pragma once
// The values of the manual scale dialog for one axis world, and their application to the world.
// Pure arithmetic on a world: nothing here needs a display.
#include <QString>

class Tmonde;

// One row of the dialog: the range as the user reads it (physical values; the scale values of
// a decibel axis), the graduation step over all divisions, and the number of divisions.
struct TligneEchelle {
    double mini = 0;
    double maxi = 0;
    double graduation = 0;
    double divisions = 0;
};

// The row the dialog shows for world w.
TligneEchelle LigneEchelleMonde(const Tmonde& w);

// The number of divisions typed: an integer text, brought into 1..5; any other text ("Auto")
// gives 2.
int DivisionsEchelle(const QString& texte);

// Two finite and distinct ends: a range an axis can show.
bool EtendueValable(double a, double b);

// Sets w from a row and the text of its divisions. A range whose ends are equal or not finite
// numbers leaves the range unchanged; the divisions and the step are applied all the same.
void AppliqueMonde(Tmonde& w, const TligneEchelle& ligne, const QString& texteDivisions);
