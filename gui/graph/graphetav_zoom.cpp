// Zoom, pinch zoom and axis drags: the user changes the ranges of the worlds, and the flags tell
// the next scaling to keep them.
#include "graph/bordsrect.h"
#include "graph/graphetav.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Below this many pixels from the opposite end an axis drag is refused.
constexpr int dragMinimal = 16;
// Gestures shorter than this are taken as jitter.
constexpr int gesteMinimal = 12;

// Narrows world m to the scale values v1..v2 (in either order); a range can only shrink.
void Retrecit(Tmonde& m, double v1, double v2)
{
    OrdonneReels(v1, v2);
    if (v1 > m.mini) {
        m.mini = v1;
    }
    if (v2 < m.maxi) {
        m.maxi = v2;
    }
}

// Halves the scale of world m about the middle of its range; p1 and p2 are the pixels of its
// low and high ends.
void Elargit(Tmonde& m, int p1, int p2)
{
    m.a /= 2;
    m.b += m.a * (m.mini + m.maxi) / 2;
    m.mini = (p1 - m.b) / m.a;
    m.maxi = (p2 - m.b) / m.a;
}

// Whether the π or degree graduation still suits a world whose largest limit is e.
bool GraduationPiPossible(double e)
{
    return angleEnDegre ? (e > 45 && e < 720) : (e > 0.8 && e < 13);
}

// Rescales world m by k about pixel centre, so that the value under the centre stays there;
// the new range is read at pixels p1 and p2.
void ZoomAutour(Tmonde& m, float k, float centre, int p1, int p2)
{
    const double v = (centre - m.b) / m.a;
    m.a *= k;
    m.b = centre - m.a * v;
    m.mini = (p1 - m.b) / m.a;
    m.maxi = (p2 - m.b) / m.a;
    OrdonneReels(m.mini, m.maxi);
    m.defini = true;
}

} // namespace

void TgrapheTav::AffecteZoomAvant(const QRect& rect, bool avecY)
{
    double xa;
    double ya;
    double xb;
    double yb;
    MondeXY(Gauche(rect), Haut(rect), mondeY, xa, ya);
    MondeXY(Droite(rect), Bas(rect), mondeY, xb, yb);
    Retrecit(monde[mondeX], xa, xb);
    useDefautX = true;
    if (!avecY) {
        return;
    }
    for (TindiceMonde m = mondeY; m <= maxMonde; ++m) {
        if (monde[static_cast<std::size_t>(m)].defini) {
            MondeXY(Gauche(rect), Haut(rect), m, xa, ya);
            MondeXY(Droite(rect), Bas(rect), m, xb, yb);
            Retrecit(monde[static_cast<std::size_t>(m)], ya, yb);
            break;
        }
    }
    useZoom = true;
}

void TgrapheTav::AffecteZoomArriere()
{
    useDefaut = false;
    useDefautX = false;
    useZoom = true;
    auto elargit = [](Tmonde& m, int p1, int p2) {
        Elargit(m, p1, p2);
        m.graduationPiActive =
            m.graduationPiActive && GraduationPiPossible(std::max(std::fabs(m.mini), std::fabs(m.maxi)));
    };
    elargit(monde[mondeX], Gauche(LimiteCourbe), Droite(LimiteCourbe));
    if (OptionGraphe.contient(OgMemeEchelle)) {
        return;
    }
    for (TindiceMonde m = mondeY; m <= maxMonde; ++m) {
        if (monde[static_cast<std::size_t>(m)].defini) {
            elargit(monde[static_cast<std::size_t>(m)], Bas(LimiteCourbe), Haut(LimiteCourbe));
        }
    }
}

bool TgrapheTav::affecteZoom(QPoint Location, int distance, bool avecY)
{
    const int L = Gauche(LimiteCourbe);
    const int R = Droite(LimiteCourbe);
    const int T = Haut(LimiteCourbe);
    const int B = Bas(LimiteCourbe);
    const int W = R - L;
    const int H = B - T;
    if (std::abs(distance) > (W + H) / 4.0 || std::abs(distance) < gesteMinimal || W <= 0 || H <= 0) {
        return false;
    }
    const float cx = static_cast<float>(Location.x() - distance / 2.0);
    const float cy = static_cast<float>(Location.y() - distance / 2.0);
    ZoomAutour(monde[mondeX], static_cast<float>(1 - static_cast<double>(distance) / W), cx, L, R);
    if (avecY) {
        const float k = static_cast<float>(1 - static_cast<double>(distance) / H);
        ZoomAutour(monde[mondeY], k, cy, B, T);
        if (monde[2].defini) {
            ZoomAutour(monde[2], k, cy, B, T);
        }
    }
    useZoom = true;
    useDefaut = false;
    useDefautX = false;
    return true;
}

void TgrapheTav::changeEchelleX(int xnew, int xold, bool ismaxi)
{
    Tmonde& m = monde[mondeX];
    const int L = Gauche(LimiteCourbe);
    const int R = Droite(LimiteCourbe);
    const int W = R - L;
    if (ismaxi) {
        const int d = xnew - L;
        if (d < dragMinimal || xold == L) {
            return;
        }
        m.a = m.a * d / (xold - L);
        m.maxi = m.mini + W / m.a;
    } else {
        const int d = R - xnew;
        if (d < dragMinimal || xold == R) {
            return;
        }
        m.a = m.a * d / (R - xold);
        m.mini = m.maxi - W / m.a;
    }
    m.b = L - m.mini * m.a;
    useDefautX = true;
    useZoom = false;
    m.GetMinMaxDefaut();
}

void TgrapheTav::changeEchelleY(int ynew, int yold, bool isMaxi)
{
    Tmonde& m = monde[mondeY];
    const int T = Haut(LimiteCourbe);
    const int B = Bas(LimiteCourbe);
    if (isMaxi) {
        const int d = B - ynew;
        if (d < dragMinimal || yold == B) {
            return;
        }
        m.a = m.a * d / (B - yold);
        m.maxi = m.mini + (T - B) / m.a;
        m.b = B - m.mini * m.a;
    } else {
        const int d = ynew - T;
        if (d < dragMinimal || yold == T) {
            return;
        }
        m.a = m.a * d / (yold - T);
        m.mini = m.maxi + (B - T) / m.a;
        m.b = T - m.maxi * m.a;
    }
    useDefaut = true;
    useZoom = false;
    m.GetMinMaxDefaut();
}

void TgrapheTav::chercheMinMax()
{
    if (OptionGraphe.contient(OgPolaire)) {
        miniMod = 0;
        maxiMod = angleEnDegre ? 360 : 2 * std::numbers::pi;
        return;
    }
    const Tmonde& m = monde[mondeX];
    switch (m.Graduation) {
    case gLog:
        miniMod = std::pow(10.0, m.mini);
        maxiMod = std::pow(10.0, m.maxi);
        break;
    case gInv:
        miniMod = 1 / m.maxi;
        maxiMod = 1 / m.mini;
        break;
    default:
        miniMod = m.mini;
        maxiMod = m.maxi;
        break;
    }
}
