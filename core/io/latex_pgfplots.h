#pragma once
// The pieces of a pgfplots picture that need no graph: the names of the data files beside the
// LaTeX file, the data files of curves (thinned to what the picture can show) and of vectors,
// and the mark options of a plot line. The graph kernel puts them together for each graph.
#include "reglages/options_reglages.h"
#include "util/enumerations.h"
#include "util/maths_vecteur.h"

#include <QString>

// Rows of a curve written as they are; a longer curve is thinned, and pgfplots samples its model
// at this many points.
inline constexpr int echantillonsPgf = 256;

// The points of a curve as a picture writes them: rows debut..fin, abscissae divided by fx and
// ordinates by fy, with chiffresX and chiffresY significant digits (more than 4 where values
// differ only in their last digits, as the day counts of dates). The uncertainties, when given,
// are written beside them.
struct TcourbePgf {
    const TVecteur* x = nullptr;
    const TVecteur* y = nullptr;
    const TVecteur* incertX = nullptr;
    const TVecteur* incertY = nullptr;
    int debut = 0;
    int fin = -1;
    double fx = 1;
    double fy = 1;
    int chiffresX = 4;
    int chiffresY = 4;
};

// The abscissa range of the picture, in the scale space of its graduation (log10 of the values
// on a log scale), over which a long curve is thinned.
struct TechellePgf {
    double mini = 0;
    double maxi = 1;
    Tgraduation graduation = gLin;
};

// The folder of NomFichier, its name without extension and without blanks or characters beyond
// "z", and the suffix: the start of the names of the data files of one graph.
QString BaseFichiersPgf(const QString& NomFichier, QChar suffixe);

// What the data file of a curve gives its picture: the number of samples of its model (the
// intervals of a short curve, echantillonsPgf for a long one), and whether it was thinned, in
// which case pgfplots must draw its points as they are, without smoothing them.
struct TdonneesPgf {
    int echantillons = 0;
    bool amincie = false;
};
// Writes the data file of a curve, tab-separated, one row a point. A curve of at most
// echantillonsPgf intervals is written whole; a longer one as the screen draws it: the rows over
// the picture's range (one more on either side, when the abscissae increase), in echantillonsPgf
// groups at most, each written as its lowest and highest points in their order. Rows without
// abscissa or ordinate are left out. Raises EInOutError when the file cannot be written.
TdonneesPgf EcritDonneesPgf(const QString& nomFichier, const TcourbePgf& courbe, const TechellePgf& echelle);
// Writes the vector file of a curve: a header row x, y, u, v, then every pas-th row of the curve
// with its vector (u, v) multiplied by k; rows with a missing value are left out. Raises
// EInOutError when the file cannot be written.
void EcritVecteursPgf(const QString& nomFichier, const TcourbePgf& courbe, const TVecteur& u,
                      const TVecteur& v, int pas, double k);

// The pgfplots name of a point marker; empty for the markers that have none.
QString MarquePgf(Tmotif motif);
// The options of a plot line of points drawn with marker mk, in colour couleur (an xcolor name,
// used to fill the filled markers).
QString OptionsMarquePgf(Tmotif mk, const QString& couleur);
