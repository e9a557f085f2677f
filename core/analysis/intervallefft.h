#pragma once
// The rules of the spectrum window's analysis interval (rows debut..fin of the current page,
// against the sort variable t) and of the read-outs of its frequency graph, without a screen:
// the rows taken when a drag on the time graph ends, the typed duration, the spin buttons, the
// label height of a peak, the rounded frequency resolution, the peak the crosshair snaps to, the
// pan of the frequency axis and the rows of the sonogram's frequency axis.
#include "util/maths_vecteur.h"

#include <QString>

// The interval never holds fewer row steps than this through the spins, a drag or a typed
// duration.
inline constexpr int pasMiniFFT = 32;

struct TintervalleFFT {
    int debut = 0;
    int fin = 0;
    double periode = 0;       // duration of the rows taken
    bool debutCorrige = false; // the start had to move back to keep pasMiniFFT steps
    bool finCorrigee = false;  // the end had to move on
};

// The rows of a drag released with its boundaries at times t1 and t2 on rows 0..n-1 of t: from
// the first row at or after t1, to the last one before t[debut] + (t2 - t1). Fewer than
// pasMiniFFT steps extend the end in the first half of the page and pull the start back in the
// second half; the rows stay within 0..n-1. The duration is that of the rows taken.
TintervalleFFT IntervalleRelache(const TVecteur& t, int n, double t1, double t2);

// The duration of the rows debut..fin: (number of rows) × (mean row step). 0 with fewer than
// two rows.
double DureeLignes(const TVecteur& t, int debut, int fin);

// At least pasMiniFFT steps, as after a drag (first half: the end moves on; second half: the
// start moves back), then within rows 0..n-1.
void ImposePasMini(int n, int& debut, int& fin, bool* debutCorrige = nullptr, bool* finCorrigee = nullptr);

// The duration typed in the duration edit: the text up to the sort variable's unit `unite`
// (when it holds it) read as a number or an expression. The interval keeps its start (or starts
// at row 0 when the duration passes the last row) and ends at the last row within it. False,
// nothing changed, when the text is not a number or not a positive duration.
bool IntervalleSaisi(QString texte, const QString& unite, const TVecteur& t, int n, TintervalleFFT& intervalle);

// The spin buttons: the start moves down while above 0 and up while pasMiniFFT steps stay; the
// end moves up while below the last row and down while pasMiniFFT steps stay. False when the
// button does nothing.
bool DebutMoins(int& debut);
bool DebutPlus(int& debut, int fin);
bool FinPlus(int& fin, int n);
bool FinMoins(int& fin, int debut);

// Ordinate of a peak label above a peak of that height: 3 % above on a decibel scale, 1/32 of the
// ordinate maximum above on a linear one.
double HauteurEtiquetteRaie(double hauteur, bool dB, double maxiOrdonnee);

// The point of X, Y (rows debut..fin) that the crosshair snaps to near abscissa x: among the
// points whose abscissa lies in [x - w, x + w] and within [xmin, xmax], the highest, scanning
// from the middle of that range. -1 when no point lies there, or when the middle is not below
// nmes (the page's row count).
int PicProche(const TVecteur& X, const TVecteur& Y, int debut, int fin, double x, double w, double xmin,
              double xmax, int nmes);

// How far a pan moves the frequency axis to the left: the mouse travel in axis units, at most
// the axis minimum (the axis never pans below 0).
double DecalagePan(double deplacement, double mini);

// The sonogram's frequency rows in f: row k = k × pas for k = 0..K, K = fmax / pas rounded, and 0
// beyond. K stops at the last row of f and at the last row the sonogram's cells hold.
void AxeFrequencesSonagramme(TVecteur& f, double pas, double fmax);
