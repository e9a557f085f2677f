#pragma once
// The plot of a sound: one or two channels on -1..+1, as a line through the samples, or as one
// min/max segment per pixel column when more than five samples fall on a pixel.
#include "acquisition/Grapheu_monde.h"

#include <QRect>

class QPainter;
class TvecteurSon;

namespace grapheu {

class TgrapheSon {
public:
    QRect LimiteCourbe;                      // the plot area on the canvas
    QPainter* Canvas = nullptr;              // not owned
    TmondeLineaire mondeX, mondeY;
    int debutS = 0;                          // first and last sample shown
    int finS = 0;
    int pasS = 1;                            // drawing step of the line
    const TvecteurSon* vecteurSon = nullptr; // not owned
    bool Enveloppe = false;                  // recomputed at every drawing

    // xr counts samples from debutS.
    void WindowXY(float xr, float yr, int& xi, int& yi) const;
    // The inverse; the caller adds debutS to xr to get a sample index.
    void MondeXY(int xi, int yi, float& xr, float& yr) const;
    // The pixel of sample index xr.
    int Xecran(float xr) const;
    // Fills the area in white and draws the left channel in blue, the right one in red over it.
    void DrawG();

private:
    void TraceVoie(const float* valeurs, int nbre);
};

} // namespace grapheu
