#pragma once
// The control variable of a simulation document: its settings on the pages (bounds, number of
// points, step) as the quantities window's simulation box reads and changes them. The window
// keeps the edits, the focus and the reminder; these routines work on pages and texts.
#include <QString>

class Tpage;

// Number of points: a validated count is at least 16; every count stays within the capacity of
// a page; the spin button moves within 8 .. that capacity.
inline constexpr int nmesSimulationMin = 16;
inline constexpr int nmesSpinMin = 8;

// The edit of the simulation box being validated.
enum class TchampSimulation { mini, maxi, nmes, delta };

// The texts of the box's edits.
struct TeditsSimulation {
    QString mini, maxi, nmes, delta;
};

// Applies the edit `champ` to the page (majNmes: the number of points is taken from its edit as
// well). False, with the page unchanged from that step on, when a text cannot be read.
bool ValideSimulationPage(Tpage& page, TchampSimulation champ, const TeditsSimulation& edits, bool majNmes);

// The spin button: half (moins) or twice the count shown, within 8 .. the capacity of a page.
int NmesSpin(int affiche, bool moins);

// The maximum that continues a column of m values starting at mini with its own step (its ratio
// with exponential filling); a column of one value (or none) gets mini + 1.
double MaxiDepuisColonne(const Tpage& page, double mini);

// A page whose control variable has no value yet gets 0 .. 1 on 256 rows (and linear filling);
// otherwise the bounds are read from its column.
void InitSimulationPage(Tpage& page);

// Significant digits of the bounds shown: log10(maxi / step) rounded, plus 1, at least 4.
int PrecisionBornesSimulation(double maxi, double delta);

// What "Update" applies: the number of points typed (a count of 1 or less becomes 16, any count is
// kept within a page's capacity) and the bounds, unreadable ones taken from the current page.
// False, with the message in `erreur`, when the number of points cannot be read.
struct TreglageSimulation {
    int nmes = 0;
    double mini = 0;
    double maxi = 1;
};
bool LitReglageSimulation(const TeditsSimulation& edits, const Tpage& courante, TreglageSimulation& reglage,
                          QString& erreur);

// Gives the settings to the current page alone (independantes) or to every page, each page
// numbered by its place.
void AppliqueReglageSimulation(const TreglageSimulation& reglage, bool independantes);
