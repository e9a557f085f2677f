// The fit-bound handles (first and last row used by a fitted model) and the Fourier interval:
// finding a handle under the mouse, dragging it to a data point, drawing it.
#include "graph/graphetav_curseurs.h"

#include "graph/bordsrect.h"
#include "graph/couleursgraphe.h"
#include "graph/sortiegraphe.h"
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "platform/canevas.h"
#include "platform/couleurs.h"

#include <QPainter>
#include <QPoint>
#include <algorithm>
#include <cstdlib>

namespace {

// A vertical bound snaps to the row whose column is nearer than this.
constexpr int distanceColonneMax = 32;

// Whether the bounds of model line indexM are drawn as vertical lines: the model is a function
// of the sort quantity.
bool BorneVerticale(int indexM)
{
    if (indexM < 1 || indexM > std::min(NbreModeles, NbreMaxModeles)) {
        return false;
    }
    const Tmodele* m = tabModeles[indexM].get();
    return m != nullptr && m->VariableEgalAbscisse && m->indexX == indexTri;
}

// A filled triangle in the brush's colour. In the inverting mode an outline drawn over the fill
// would invert its own edge back: only the fill is drawn.
void Triangle(QPainter& p, QPoint a, QPoint b, QPoint c)
{
    const QPen plume = p.pen();
    p.setPen(Qt::NoPen);
    const QPoint sommets[3] = {a, b, c};
    p.drawPolygon(sommets, 3);
    p.setPen(plume);
}

} // namespace

bool TgrapheTav::GetBorne(int x, int y, Tborne& Borne) const
{
    Borne.style = bsAucune;
    if (NbreModeles <= 0 || !borneVisible) {
        return false;
    }
    for (int k = 0; k < courbes.Count(); ++k) {
        const TCourbe& c = *courbes[k];
        if (!c.CourbeExp || c.Page != pageCourante || c.finC <= c.DebutC) {
            continue;
        }
        TstyleBorne style = bsAucune;
        int px = 0;
        int py = 0;
        if (PixelLigne(*this, c, c.DebutC, px, py)) {
            if (std::abs(px - x) + std::abs(py - y) < 2 * MargeBorne) {
                style = bsDebut;
            } else if (std::abs(px - x) < MargeBorne) {
                style = bsDebutVert;
            }
        }
        if (style == bsAucune && PixelLigne(*this, c, c.finC, px, py)) {
            if (std::abs(px - x) + std::abs(py - y) < 2 * MargeBorne) {
                style = bsFin;
            } else if (std::abs(px - x) < MargeBorne) {
                style = bsFinVert;
            }
        }
        if (style != bsAucune) {
            Borne.Xb = px;
            Borne.Yb = py;
            Borne.IndexModele = c.IndexModele;
            Borne.IndexCourbe = k;
            Borne.style = style;
            return true;
        }
    }
    return false;
}

void TgrapheTav::SetBorne(int x, int y, Tborne& Borne)
{
    if (Borne.IndexCourbe < 0 || Borne.IndexCourbe >= courbes.Count() || Borne.style == bsAucune) {
        return;
    }
    TCourbe& c = *courbes[Borne.IndexCourbe];
    // The handle on the picture is the one the curve's paint drew, in the start or end style,
    // whichever part of it was grabbed: it is erased and drawn again in that style, else an
    // inverted drawing of another shape is left behind (at the plot's left edge the vertical
    // style draws nothing at all).
    const TstyleBorne trace = Borne.style == bsDebutVert ? bsDebut
                              : Borne.style == bsFinVert ? bsFin
                                                         : Borne.style;
    traceBorne(Borne.Xb, Borne.Yb, trace, c.Couleur, Borne.IndexModele);
    int i = -1;
    if (Borne.style == bsDebutVert || Borne.style == bsFinVert) {
        const Tpage* page = PageDe(pageCourante);
        int seuil = distanceColonneMax;
        int px = x;
        int py = y;
        i = LigneProche(*this, c, 0, page != nullptr ? page->Fnmes - 1 : -1, x, y, true, seuil, px, py);
        x = px;
        y = py;
    } else {
        i = PointProche(x, y, Borne.IndexCourbe, false, false);
    }
    if (i >= 0) {
        if (Borne.style == bsDebut || Borne.style == bsDebutVert) {
            c.DebutC = i;
        } else {
            c.finC = i;
        }
        Borne.Xb = x;
        Borne.Yb = y;
        if (Tpage* page = PageDe(c.Page)) {
            for (int j = c.DebutC; j <= c.finC; ++j) {
                page->setPointActif(j, true);
            }
        }
    }
    traceBorne(Borne.Xb, Borne.Yb, trace, c.Couleur, Borne.IndexModele);
}

void TgrapheTav::traceBorne(int xi, int yi, TstyleBorne style, TColor couleur, int indexM)
{
    if (!avecBorne || indexM == 0 || xi < 0 || yi < 0 ||
        (style == bsDebutVert && xi == Gauche(LimiteCourbe))) {
        return;
    }
    TsurfaceFugitive surface(*this);
    if (!surface.active()) {
        return;
    }
    CreateSolidBrush(couleur);
    CreatePenFin(psSolid, couleur);
    SetPenMode(pmNotXor);
    int d = dimBorne;
    if (style == bsFin || style == bsFinVert) {
        d = -d;
    }
    if (BorneVerticale(indexM) && style != bsAucune) {
        const int yc = (Haut(LimiteCourbe) + Bas(LimiteCourbe)) / 2;
        Triangle(*canvas, {xi - 2 * d, yc + d}, {xi - 2 * d, yc - d}, {xi, yc});
        CreatePen(psDash, 2, couleur);
        Segment(xi, Haut(LimiteCourbe), xi, Bas(LimiteCourbe));
    } else if (!impressionEnCours && !imageEnCours) {
        Triangle(*canvas, {xi - d, yi + d}, {xi - d, yi - d}, {xi + d, yi});
    }
    SetPenMode(pmCopy);
    canvas->setBrush(Qt::NoBrush);
}

void TgrapheTav::traceBorneFFT()
{
    const Tpage* p = PageDe(pageCourante);
    if (p == nullptr || canvas == nullptr || (p->debutFFT == 0 && p->finFFT > p->Fnmes - 8)) {
        return;
    }
    const TVecteur& temps = p->ValeurVar[0];
    const int n = std::min(p->Fnmes, static_cast<int>(temps.size()));
    if (p->debutFFT < 0 || p->finFFT < 0 || p->debutFFT >= n || p->finFFT >= n) {
        return;
    }
    // A column beyond either end of the abscissa stands at that end.
    auto colonne = [this](double t) {
        const int x = WindowX(t);
        if (x == pixelAuDela) {
            return Droite(LimiteCourbe);
        }
        return x == pixelEnDeca ? Gauche(LimiteCourbe) : x;
    };
    int x1 = colonne(temps[static_cast<std::size_t>(p->debutFFT)]);
    int x2 = colonne(temps[static_cast<std::size_t>(p->finFFT)]);
    if (x1 == pixelInvalide || x2 == pixelInvalide) {
        return;
    }
    if (x1 < Gauche(LimiteCourbe)) {
        x1 = Gauche(LimiteCourbe);
    }
    if (x2 >= Droite(LimiteCourbe)) {
        x2 = Droite(LimiteCourbe) - 1;
    }
    if (x2 - x1 < Droite(LimiteCourbe) * 3 / 4) {
        CreatePen(psSolid, 3, RGBVersCouleur(0x80, 0x80, 0x80));
        CreateSolidBrush(clCream);
        Rectangle(x1, Bas(LimiteCourbe) - Marge, x2, Haut(LimiteFenetre) + Marge);
    } else {
        CreatePen(psSolid, 3, CouleurPageDefaut(1));
        Segment(x1, Haut(LimiteCourbe), x1, Bas(LimiteCourbe));
        Segment(x2, Haut(LimiteCourbe), x2, Bas(LimiteCourbe));
    }
    canvas->setBrush(Qt::NoBrush);
    QPen plume = canvas->pen();
    plume.setWidth(1);
    canvas->setPen(plume);
}
