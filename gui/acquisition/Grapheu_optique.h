#pragma once
// The plot of up to four intensity profiles along a segment of a picture (luminance, red, green,
// blue), each on a vertical scale of its own, with the cursor line and the gap bar drawn on it.
#include "acquisition/Grapheu_monde.h"

#include <QRect>
#include <array>

class QColor;
class QPainter;

namespace grapheu {

// Points 0..8192 of one profile.
inline constexpr int nbreMaxPointsOptique = 8193;
using TvecteurOptique = std::array<float, nbreMaxPointsOptique>;

class TgrapheOptique {
public:
    QRect LimiteCourbe;
    QPainter* Canvas = nullptr; // not owned
    TmondeLineaire mondeX, mondeY;
    TvecteurOptique intensite{}, vert{}, rouge{}, bleu{};
    bool wR = false, wG = false, wB = false, wL = false; // the profiles drawn
    bool traceMini = false; // the zero-intensity levels are the bottoms of the scales, and drawn
    float miniI = 0, miniVert = 0, miniRouge = 0, miniBleu = 0;
    int nbreG = 0; // index of the last point; 0: nothing to draw

    void WindowXY(float xr, float yr, int& xi, int& yi) const;
    // The profile point under pixel xi.
    int getIndice(int xi) const;
    // A black vertical line over the plot.
    void TraceReticule(int x);
    // A thick horizontal bar halfway down the plot, from x1 to x2; nothing when they are equal.
    void TraceEcart(int x1, int x2);
    void DrawG();

private:
    void TraceProfil(const TvecteurOptique& valeurs, float niveau, const QColor& couleur);
};

} // namespace grapheu
