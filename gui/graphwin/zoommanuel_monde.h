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

// Sets w from a row and the text of its divisions. A range narrower than one hundredth of the
// sum of the magnitudes of its ends, or with an end that is not a finite number, leaves the
// range unchanged; the divisions and the step are
// applied all the same.
void AppliqueMonde(Tmonde& w, const TligneEchelle& ligne, const QString& texteDivisions);
