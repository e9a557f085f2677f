#pragma once
// A curve heard as a sound: its ordinates, centred and scaled to the range of 16-bit samples,
// played at a standard rate near its own number of points per unit of abscissa.
#include "util/maths_vecteur.h"

class TvecteurSon;

// The sample rate for a curve of `pointsParUnite` points per unit of abscissa: multiples of
// 2000 below 10000, of 11025 below 49000, else 44100. 0 for fewer than about 1000.
int FrequenceSonCourbe(double pointsParUnite);

enum TsonCourbe {
    scFait,       // the sound is made
    scTropCourte, // fewer than two intervals
    scAbscisse,   // the abscissa does not increase from the first point to the last
    scTropLente   // too few points per unit of abscissa to be heard (rate 0)
};

// The sound of rows debut..fin of the curve (x, y) into son (mono, 16 bits): the rate follows
// the points per unit of abscissa of those rows (fin - debut intervals); values spanning less than
// 8000 or more than 65000 are scaled to span 58000, all centred on their mid value; a constant
// curve gives silence. son is untouched when no sound is made.
TsonCourbe SonDeCourbe(const TVecteur& x, const TVecteur& y, int debut, int fin, TvecteurSon& son);
