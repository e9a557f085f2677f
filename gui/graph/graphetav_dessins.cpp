// Finding the annotation under the mouse and the outlines the windows drag in its place.
#include "graph/bordsrect.h"
#include "graph/dessin.h"
#include "graph/graphetav_curseurs.h"
#include "platform/canevas.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Within this Manhattan distance of an anchor, or of the line through a line's points, the
// mouse holds the annotation.
constexpr int distancePrise = 16;
// Within this many pixels of a vertical or horizontal guide the mouse holds the guide.
constexpr int distanceGuide = 5;

// Sum of the horizontal and vertical gaps, so (3, 4) away counts as 7, not 5.
int Distance(int x, int y, int px, int py)
{
    return std::abs(x - px) + std::abs(y - py);
}

// The frame is tried first, edges included, so it wins over a guide or anchor lying under it; a
// null frame is skipped. Otherwise MotifTexte picks the test. A guide looks at one coordinate
// only: 4 pixels off a vertical guide holds it at any height, 5 does not.
TselectDessin PartieTexte(const Tdessin& d, int x, int y)
{
    const QRect& c = d.cadre;
    if (!c.isNull() && x >= Gauche(c) && x <= Droite(c) && y >= Haut(c) && y <= Bas(c)) {
        return sdCadre;
    }
    switch (d.MotifTexte) {
    case mtVert:
        return std::abs(x - d.x1i) < distanceGuide ? sdVert : sdNone;
    case mtHoriz:
        return std::abs(y - d.y1i) < distanceGuide ? sdHoriz : sdNone;
    default:
        return Distance(x, y, d.x1i, d.y1i) < distancePrise ? sdPoint1 : sdNone;
    }
}

TselectDessin PartieLigne(const Tdessin& d, int x, int y)
{
    const long long dx = d.x2i - d.x1i;
    const long long dy = d.y2i - d.y1i;
    // At least 1, so that the division below stays defined when both points coincide.
    const int longueur = std::max(1, static_cast<int>(std::nearbyint(std::hypot(dx, dy))));
    // Cross product of the line with the mouse; divided by the length it is the perpendicular
    // distance. For (0, 0)-(30, 40) and the mouse at (30, 0): -1200 / 50 gives 24, too far.
    const long long produit = (static_cast<long long>(d.y1i) - d.y2i) * x + dx * y +
                              static_cast<long long>(d.y2i) * d.x1i - static_cast<long long>(d.y1i) * d.x2i;
    if (std::llabs(produit) / longueur >= distancePrise) {
        return sdNone;
    }
    // The nearest of the two points and the middle, a point winning a tie.
    TselectDessin partie = sdNone;
    // Each hit lowers seuil, so a later candidate must be strictly nearer. On a horizontal line of
    // 60 pixels, seuil starts at 20: 12 pixels along, the first point (12) beats the middle (18).
    int seuil = longueur / 3;
    if (const int c = Distance(x, y, d.x1i, d.y1i); c < seuil) {
        partie = sdPoint1;
        seuil = c;
    }
    if (const int e = Distance(x, y, d.x2i, d.y2i); e < seuil) {
        partie = sdPoint2;
        seuil = e;
    }
    if (Distance(x, y, (d.x1i + d.x2i) / 2, (d.y1i + d.y2i) / 2) < seuil) {
        partie = sdCentre;
    }
    return partie;
}

} // namespace

// The selection is cleared first, so a miss leaves sdNone and no annotation. When several overlap,
// the first movable one in list order is taken.
void TgrapheTav::SetDessinCourant(int x, int y)
{
    posDessinCourant = sdNone;
    DessinCourant = nullptr;
    for (int i = 0; i < Dessins.Count(); ++i) {
        Tdessin* d = Dessins[i];
        if (!d->Deplacable) {
            continue;
        }
        const TselectDessin partie = d->isTexte ? PartieTexte(*d, x, y) : PartieLigne(*d, x, y);
        if (partie != sdNone) {
            DessinCourant = d;
            posDessinCourant = partie;
            return;
        }
    }
}

// Moves r without resizing it. The right and bottom limits are applied before the left and top
// ones, so a rectangle larger than the window keeps its top left corner visible. With width 100 in
// a window 0..400, x = 380 gives a left edge of 300.
void TgrapheTav::AffecteCentreRect(int x, int y, QRect& r) const
{
    const int w = Droite(r) - Gauche(r);
    const int h = Bas(r) - Haut(r);
    const int gauche = std::max(std::min(Droite(LimiteFenetre), x + w / 2) - w, Gauche(LimiteFenetre));
    const int haut = std::max(std::min(Bas(LimiteFenetre), y + h / 2) - h, Haut(LimiteFenetre));
    r = RectBords(gauche, haut, gauche + w, haut + h);
}

void TgrapheTav::RectangleGr(const QRect& Arect)
{
    TsurfaceFugitive surface(*this);
    if (!surface.active()) {
        return;
    }
    // The pen is set only once surface exists, because canvas is the drawing target only while it
    // lives.
    CreatePenFin(psSolid, clBlack);
    SetPenMode(pmNotXor);
    const QPoint coins[] = {{Gauche(Arect), Haut(Arect)},
                            {Gauche(Arect), Bas(Arect)},
                            {Droite(Arect), Bas(Arect)},
                            {Droite(Arect), Haut(Arect)}};
    canvas->save();
    canvas->setBrush(Qt::NoBrush);
    canvas->drawPolygon(coins, 4);
    canvas->restore();
    SetPenMode(pmCopy);
}

// Arect carries two end points here, not a box: the segment runs from its left top to its right
// bottom.
void TgrapheTav::LineGr(const QRect& Arect)
{
    TsurfaceFugitive surface(*this);
    if (!surface.active()) {
        return;
    }
    CreatePenFin(psSolid, clBlack);
    SetPenMode(pmNotXor);
    Segment(Gauche(Arect), Haut(Arect), Droite(Arect), Bas(Arect));
    SetPenMode(pmCopy);
}
