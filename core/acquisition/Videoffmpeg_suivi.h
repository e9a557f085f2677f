#pragma once
// The automatic tracking of coloured targets in the frames of a video: each target is found
// again in every frame by its colour and by its change from the first frame, near where it was
// and where its motion predicts it; its pixels are copied onto a copy of the first frame, which
// becomes a chronophotograph. Frames are 24-bit rows (blue, green, red), all of one size.
#include "acquisition/CourbesU_trace.h"

#include <QPointF>

#include <array>
#include <cmath>
#include <limits>

// The mean colour of the 3 × 3 pixels around the rounded position, kept one pixel inside the frame.
TcouleurCible CouleurCible(const TimageBGR& image, QPointF position);

// Where a target is looked for: its last position and the one its motion predicts.
struct TrechercheCible {
    int px = 0, py = 0; // the previous position, rounded
    int qx = 0, qy = 0; // the predicted one: 2 p − (the position before), or p
    int dx = 0, dy = 0; // half-sizes of the search boxes: a tenth of the frame
};

// The search around `precedent` (and around its prediction from `avant`, when that is finite) in
// a frame of that size; false when `precedent` is not a finite position.
bool PrepareRecherche(QPointF precedent, QPointF avant, int largeur, int hauteur, TrechercheCible& r);

// What a search found: the best pixel and its colour difference with the target.
struct TpixelCible {
    int x = 0, y = 0;
    int ecart = 0;
    // A pixel in row 0 or column 0 counts as none.
    bool trouve() const { return x > 0 && y > 0; }
};

// The pixel nearest the target's colour among those that changed from the first frame, in the
// boxes around the prediction and the previous position, with thresholds 32 to 96; when none
// changed (a still target), the nearest in colour alone in the box around the previous position.
TpixelCible ChercheCible(const TimageBGR& image, const TimageBGR& init, TcouleurCible cible,
                         const TrechercheCible& r);

// The position of the target found at `pixel`, to a fraction of a pixel: the centre of the
// pixels of its colour joined to that pixel, each weighted by the share of the target in it
// against the background around; the pixels of about its colour near it are copied into `fin`
// (the chronophotograph) on the way.
QPointF MesureCible(const TimageBGR& image, TimageBGR& fin, TcouleurCible cible, TpixelCible pixel);

// One tracking step for the targets first to last of a frame: each searched from its positions
// in the measured frames before `nmes` (positions[k][i]), found or not; a target not found gets a
// NaN position. Returns the number of targets found.
template <typename Tableau>
int SuitCibles(const TimageBGR& image, const TimageBGR& init, TimageBGR& fin,
               const std::array<TcouleurCible, 6>& couleurs, Tableau& positions, int premier, int dernier,
               int nmes);

// The last finite position of a target before frame `nmes`, and the one before it (NaN when none).
template <typename Colonne>
void DernieresPositions(const Colonne& colonne, int nmes, QPointF& p, QPointF& avant)
{
    const auto fini = [](QPointF q) { return std::isfinite(q.x()) && std::isfinite(q.y()); };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    p = avant = QPointF(nan, nan);
    for (int i = nmes - 1; i >= 0; --i) {
        if (!fini(colonne[i]))
            continue;
        p = colonne[i];
        // The prediction needs the frame just before; after a gap the target is searched where it was.
        if (i == nmes - 1 && i > 0 && fini(colonne[i - 1]))
            avant = colonne[i - 1];
        return;
    }
}

template <typename Tableau>
int SuitCibles(const TimageBGR& image, const TimageBGR& init, TimageBGR& fin,
               const std::array<TcouleurCible, 6>& couleurs, Tableau& positions, int premier, int dernier,
               int nmes)
{
    int trouves = 0;
    const auto taille = [&image](const TimageBGR& b) {
        return b.largeur == image.largeur && b.hauteur == image.hauteur;
    };
    const bool lisible = taille(init) && taille(fin);
    for (int k = premier; k <= dernier; ++k) {
        QPointF p;
        QPointF avant;
        DernieresPositions(positions[k], nmes, p, avant);
        TrechercheCible r;
        TpixelCible pixel;
        if (lisible && PrepareRecherche(p, avant, image.largeur, image.hauteur, r))
            pixel = ChercheCible(image, init, couleurs[k], r);
        if (pixel.trouve()) {
            positions[k][nmes] = MesureCible(image, fin, couleurs[k], pixel);
            ++trouves;
        } else {
            positions[k][nmes] =
                QPointF(std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN());
        }
    }
    return trouves;
}
