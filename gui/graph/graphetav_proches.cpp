// What lies under the mouse: the data point or curve nearest to a pixel, the ordinate world of a
// band, an axis title or an axis band; the line that shows the active graph, the renaming of a
// quantity in the curve settings and the sonogram cell of a time and a frequency. Distances are
// Manhattan distances in pixels.
#include "graph/graphetav_curseurs.h"

#include "graph/bordsrect.h"
#include "model/compile_document.h"
#include "model/compile_page.h"
#include "platform/canevas.h"
#include "platform/couleurs.h"
#include "reglages/options_reglages.h"
#include "util/fft.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Beyond this many pixels no data point is near.
constexpr int distancePointMax = 64;

int Distance(int x, int y, int px, int py)
{
    return std::abs(x - px) + std::abs(y - py);
}

// Rows of the current page; 0 without a page.
int LignesPageCourante()
{
    if (pageCourante < 1 || pageCourante > NbreMaxPages ||
        tabPages[static_cast<std::size_t>(pageCourante)] == nullptr) {
        return 0;
    }
    return tabPages[static_cast<std::size_t>(pageCourante)]->Fnmes;
}

// The drawn pixel of curve c nearest to (x, y), strictly closer than seuil; its index, or -1.
int PixelDessineProche(const TCourbe& c, int x, int y, int seuil)
{
    const int n = std::min({c.finE, static_cast<int>(c.valXe.size()), static_cast<int>(c.valYe.size())});
    int trouve = -1;
    for (int i = 0; i < n; ++i) {
        const int d =
            Distance(x, y, c.valXe[static_cast<std::size_t>(i)], c.valYe[static_cast<std::size_t>(i)]);
        if (d < seuil) {
            seuil = d;
            trouve = i;
        }
    }
    return trouve;
}

} // namespace

int TgrapheTav::PointProche(int& x, int& y, int indexCourbe, bool limite, bool Xseul) const
{
    if (indexCourbe < 0 || indexCourbe >= courbes.Count()) {
        return -1;
    }
    const TCourbe& c = *courbes[indexCourbe];
    const int premier = limite ? c.DebutC : 0;
    const int dernier = limite ? c.finC : LignesPageCourante() - 1;
    int seuil = distancePointMax;
    return LigneProche(*this, c, premier, dernier, x, y, Xseul, seuil, x, y);
}

void TgrapheTav::PointProcheNew(int ax, int ay)
{
    TcurseurOsc& r = CurseurOsc[4];
    TraceReticule(4);
    const int largeur = LimiteCourbe.width();
    auto accepte = [&](const TCourbe& c) {
        const int i = PixelDessineProche(c, ax, ay, largeur / 4);
        if (i < 0 || Distance(ax, ay, c.valXe[static_cast<std::size_t>(i)],
                              c.valYe[static_cast<std::size_t>(i)]) >= largeur / 8) {
            return false;
        }
        r.xi = c.valXe[static_cast<std::size_t>(i)];
        r.yi = c.valYe[static_cast<std::size_t>(i)];
        return true;
    };
    bool trouve = r.courbe >= 0 && r.courbe < courbes.Count() && accepte(*courbes[r.courbe]);
    for (int k = 0; k < courbes.Count() && !trouve; ++k) {
        const TCourbe& c = *courbes[k];
        if (k == r.courbe || c.Page != pageCourante || !c.trace.contient(trLigne) || c.finE <= 0) {
            continue;
        }
        if (accepte(c)) {
            trouve = true;
            r.courbe = k;
            r.monde = c.iMondeC;
        }
    }
    if (trouve && r.monde >= mondeY && r.monde <= maxMonde) {
        MondeRT(r.xi, r.yi, r.monde, r.x, r.y);
    }
    TraceReticule(4);
}

int TgrapheTav::PointProcheReal(double x, double y, const TCourbe& Acourbe, TindiceMonde m) const
{
    if (m < 0 || m > maxMonde || !Acourbe.valX || !Acourbe.valY) {
        return -1;
    }
    const Tmonde& w = monde[static_cast<std::size_t>(m)];
    double tolerance = 0;
    switch (w.Graduation) {
    case gLin:
        tolerance = (w.maxi - w.mini) / 4;
        break;
    case gLog:
        tolerance = std::pow(10.0, w.maxi - 0.5);
        break;
    case gInv:
        tolerance = (1 / w.mini - 1 / w.maxi) / 4;
        break;
    case gdB:
        tolerance = std::pow(10.0, w.maxi / 20 - 0.5) - std::pow(10.0, w.mini / 20 - 0.5);
        break;
    case gBits:
        return -1;
    }
    const TVecteur& v = m == mondeX ? *Acourbe.valX : *Acourbe.valY;
    const double cible = m == mondeX ? x : y;
    const int dernier = std::min(Acourbe.finC, static_cast<int>(v.size()) - 1);
    int trouve = -1;
    for (int i = std::max(Acourbe.DebutC, 0); i <= dernier; ++i) {
        const double d = std::abs(v[static_cast<std::size_t>(i)] - cible);
        if (d < tolerance) {
            tolerance = d;
            trouve = i;
        }
    }
    return trouve;
}

int TgrapheTav::CourbeProche(int x, int y) const
{
    int seuil = LimiteCourbe.height() / 6;
    int trouve = -1;
    for (int k = 0; k < courbes.Count(); ++k) {
        const TCourbe& c = *courbes[k];
        if (c.Page != pageCourante) {
            continue;
        }
        int px = 0;
        int py = 0;
        if (LigneProche(*this, c, c.DebutC, c.finC, x, y, false, seuil, px, py) >= 0) {
            trouve = k;
        }
    }
    return trouve;
}

int TgrapheTav::CoordProche(int x, int y) const
{
    const int c = CourbeProche(x, y);
    if (c < 0) {
        return 1;
    }
    const TCourbe& k = *courbes[c];
    for (int i = 1; i <= std::min(NbreOrdonnee, maxOrdonnee); ++i) {
        const TCoordonnee& o = coordonnee[i];
        if (k.varX == tabGrandeurs[o.codeX] && k.varY == tabGrandeurs[o.codeY]) {
            return i;
        }
    }
    return 1;
}

TindiceMonde TgrapheTav::MondeProche([[maybe_unused]] int x, int y) const
{
    TindiceMonde resultat = mondeY;
    for (TindiceMonde m = mondeY; m <= maxMonde; ++m) {
        const Tmonde& w = monde[static_cast<std::size_t>(m)];
        if (w.defini && w.courbeTop < y && y < w.courbeBottom) {
            resultat = m;
        }
    }
    return resultat;
}

int TgrapheTav::isAxe(int x, int y) const
{
    for (int i = 1; i <= std::min(NbreOrdonnee, maxOrdonnee); ++i) {
        if (coordonnee[i].regionTitre.contains(x, y)) {
            return i;
        }
    }
    return -1;
}

bool TgrapheTav::isAxeX(int x, int y, bool& adroite) const
{
    adroite = x > (Gauche(LimiteCourbe) + Droite(LimiteCourbe)) / 2;
    return Bas(LimiteCourbe) < y && y < Bas(LimiteFenetre) && Gauche(LimiteCourbe) < x &&
           x < Droite(LimiteFenetre) - 8 * LargCarac;
}

bool TgrapheTav::isAxeY(int x, int y, bool& enhaut) const
{
    enhaut = y < (Haut(LimiteCourbe) + Bas(LimiteCourbe)) / 2;
    return Gauche(LimiteFenetre) < x && x < Gauche(LimiteCourbe) && Haut(LimiteCourbe) < y &&
           y < Bas(LimiteCourbe);
}

void TgrapheTav::EncadreTitre(bool active)
{
    TsurfaceFugitive surface(*this);
    if (!surface.active()) {
        return;
    }
    SetPenMode(pmCopy);
    QPen plume(plateforme::VersQColor(active ? clActiveCaption : clWindow), 3);
    canvas->setPen(plume);
    Segment(Gauche(LimiteFenetre), Haut(LimiteFenetre), Droite(LimiteFenetre), Haut(LimiteFenetre));
    plume.setWidth(1);
    canvas->setPen(plume);
}

void TgrapheTav::MajNomGr(TcodeGrandeur index)
{
    const Tgrandeur* g = tabGrandeurs[index];
    if (g == nullptr) {
        return;
    }
    for (int i = 1; i <= maxOrdonnee; ++i) {
        TCoordonnee& c = coordonnee[i];
        if (c.codeY == index) {
            c.nomY = g->nom;
        }
        if (c.codeX == index) {
            c.nomX = g->nom;
        }
    }
}

void TgrapheTav::getIndexSonagramme(double t, double f, int& it, int& ifreq, double& freq) const
{
    freq = f;
    if (courbes.Count() == 0 || !courbes[0]->valX || !courbes[0]->valY || pasTranche <= 0 ||
        pasFreqSonagramme <= 0) {
        return;
    }
    const TVecteur& X = *courbes[0]->valX;
    const TVecteur& Y = *courbes[0]->valY;
    const int n = nbreTranches * pasTranche;
    if (n < 0 || n >= static_cast<int>(X.size())) {
        return;
    }
    // Slice j is drawn from the time of its first sample, X[j * pasTranche], to the next slice's:
    // the slice under the pointer is the one whose span holds t, not the nearest start. The
    // first time of the curve need not be zero. A time on the boundary (within the rounding of
    // the page's times) is the later slice's, drawn over the pixel the two share.
    const double position = n * (t - X[0]) / (X[static_cast<std::size_t>(n)] - X[0]) / pasTranche;
    it = ArrondiEntierBorne(std::floor(position + 1e-9));
    const int L = ArrondiEntierBorne(FreqSonMaxPage() / pasFreqSonagramme);
    if (L < 0 || L >= static_cast<int>(Y.size())) {
        return;
    }
    ifreq = ArrondiEntierBorne(L * f / Y[static_cast<std::size_t>(L)]);
    // A cell outside the table, or outside the frequencies of the curve, reads nothing.
    if (it < 0 || it >= static_cast<int>(tableSonagramme.size()) || ifreq < 0 || ifreq > L ||
        ifreq >= tailleSonagramme) {
        return;
    }
    const TligneSonagramme& tranche = tableSonagramme[static_cast<std::size_t>(it)];
    double w = tranche[static_cast<std::size_t>(ifreq)];
    freq = Y[static_cast<std::size_t>(ifreq)];
    auto essaie = [&](int j) {
        if (j < tailleSonagramme && tranche[static_cast<std::size_t>(j)] > w) {
            w = tranche[static_cast<std::size_t>(j)];
            freq = Y[static_cast<std::size_t>(j)];
        }
    };
    for (int k = 1; k <= 3; ++k) {
        if (ifreq + k < L) {
            essaie(ifreq + k);
        }
        if (ifreq - k > 0) {
            essaie(ifreq - k);
        }
    }
}
