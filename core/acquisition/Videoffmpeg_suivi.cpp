/*
 * Finds a coloured target again in a frame and measures its centre. For each target, SuitCibles in
 * the header calls PrepareRecherche to place two search boxes, ChercheCible to pick one pixel in
 * them, then MesureCible to refine that pixel into a weighted centre. CouleurCible samples a
 * reference colour of the kind these searches compare with. No state is kept here between calls;
 * the frames are only read, except `fin`, into which MesureCible copies pixels.
 */
#include "acquisition/Videoffmpeg_suivi.h"

#include "acquisition/points_image.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace {

// Sum of the three channel differences, from 0 to 765; all the thresholds below are on this scale.
int Ecart(const std::uint8_t* a, const std::uint8_t* b)
{
    const auto e = [](int u, int v) { return u > v ? u - v : v - u; };
    return e(a[0], b[0]) + e(a[1], b[1]) + e(a[2], b[2]);
}

// Columns [debut, fin] of the box of half-size d around c, kept in the frame.
struct Tintervalle {
    int debut = 0;
    int fin = -1;
};

// Clipping may leave fin below debut, an empty interval that the loops skip: this happens when d
// is 0 or the box lies wholly outside the frame. With c = 5, d = 10 and taille = 640 it gives [0,
// 14].
Tintervalle Boite(int c, int d, int taille)
{
    // |x − c| < d
    return {std::max(0, c - d + 1), std::min(taille - 1, c + d - 1)};
}

} // namespace

TcouleurCible CouleurCible(const TimageBGR& image, QPointF position)
{
    TcouleurCible c;
    // Below 3 pixels a side, the clamps that follow would have their upper bound under the lower
    // one, which std::clamp does not allow.
    if (image.largeur < 3 || image.hauteur < 3)
        return c;
    const int cx = std::clamp(ArrondiEntier(position.x()), 1, image.largeur - 2);
    const int cy = std::clamp(ArrondiEntier(position.y()), 1, image.hauteur - 2);
    int somme[3] = {0, 0, 0};
    for (int y = cy - 1; y <= cy + 1; ++y) {
        const std::uint8_t* ligne = image.ligne(y);
        for (int x = cx - 1; x <= cx + 1; ++x)
            for (int j = 0; j < 3; ++j)
                somme[j] += ligne[3 * x + j];
    }
    c.bleu = static_cast<std::uint8_t>(somme[0] / 9);
    c.vert = static_cast<std::uint8_t>(somme[1] / 9);
    c.rouge = static_cast<std::uint8_t>(somme[2] / 9);
    return c;
}

bool PrepareRecherche(QPointF precedent, QPointF avant, int largeur, int hauteur, TrechercheCible& r)
{
    if (!std::isfinite(precedent.x()) || !std::isfinite(precedent.y()))
        return false;
    r.px = ArrondiEntier(precedent.x());
    r.py = ArrondiEntier(precedent.y());
    if (std::isfinite(avant.x()) && std::isfinite(avant.y())) {
        // Constant velocity: from 90 to 100 the next place is 110. The result may fall outside the
        // frame, and Boite then clips the box.
        r.qx = ArrondiEntier(2 * precedent.x() - avant.x());
        r.qy = ArrondiEntier(2 * precedent.y() - avant.y());
    } else {
        r.qx = r.px;
        r.qy = r.py;
    }
    r.dx = largeur / 10;
    r.dy = hauteur / 10;
    return true;
}

// Tries the strictest colour threshold first and stops at the first pass that finds a pixel.
// `init` must have the size of `image`, since its rows are read at the same coordinates;
// SuitCibles checks this beforehand.
TpixelCible ChercheCible(const TimageBGR& image, const TimageBGR& init, TcouleurCible cible,
                         const TrechercheCible& r)
{
    const std::uint8_t couleur[3] = {cible.bleu, cible.vert, cible.rouge};
    const Tintervalle xp = Boite(r.px, r.dx, image.largeur);
    const Tintervalle yp = Boite(r.py, r.dy, image.hauteur);
    const Tintervalle xq = Boite(r.qx, r.dx, image.largeur);
    const Tintervalle yq = Boite(r.qy, r.dy, image.hauteur);
    // Rows top to bottom, each left to right, over the union of the two boxes.
    const auto passe = [&](int seuil, bool avecChangement) {
        TpixelCible meilleur;
        meilleur.ecart = seuil;
        const int y0 = avecChangement ? std::min(yp.debut, yq.debut) : yp.debut;
        const int y1 = avecChangement ? std::max(yp.fin, yq.fin) : yp.fin;
        for (int y = y0; y <= y1; ++y) {
            const bool dansP = y >= yp.debut && y <= yp.fin;
            const bool dansQ = avecChangement && y >= yq.debut && y <= yq.fin;
            if (!dansP && !dansQ)
                continue;
            const std::uint8_t* ligne = image.ligne(y);
            const std::uint8_t* ligneInit = init.ligne(y);
            int debut = image.largeur;
            int fin = -1;
            if (dansP) {
                debut = xp.debut;
                fin = xp.fin;
            }
            if (dansQ) {
                debut = std::min(debut, xq.debut);
                fin = std::max(fin, xq.fin);
            }
            for (int x = debut; x <= fin; ++x) {
                // The span from debut to fin also covers the gap between two boxes that stand
                // apart, so each column is tested again.
                const bool dedans =
                    (dansP && x >= xp.debut && x <= xp.fin) || (dansQ && x >= xq.debut && x <= xq.fin);
                if (!dedans)
                    continue;
                const std::uint8_t* pixel = ligne + 3 * x;
                if (avecChangement && Ecart(pixel, ligneInit + 3 * x) <= seuil)
                    continue;
                const int e = Ecart(pixel, couleur);
                // Strict comparison: on a tie the first pixel in scan order stays, and a gap equal
                // to seuil is refused.
                if (e < meilleur.ecart) {
                    meilleur.ecart = e;
                    meilleur.x = x;
                    meilleur.y = y;
                }
            }
        }
        return meilleur;
    };
    for (const bool avecChangement : {true, false}) {
        for (int seuil = 32; seuil <= 96; seuil += 16) {
            const TpixelCible p = passe(seuil, avecChangement);
            if (p.trouve())
                return p;
        }
    }
    return {};
}

QPointF MesureCible(const TimageBGR& image, TimageBGR& fin, TcouleurCible cible, TpixelCible pixel)
{
    const QPointF trouve(pixel.x, pixel.y);
    // On this early return the whole-pixel position is given back and nothing is copied into
    // `fin`.
    if (!image.contient(pixel.x, pixel.y) || fin.largeur != image.largeur || fin.hauteur != image.hauteur)
        return trouve;
    const std::uint8_t couleur[3] = {cible.bleu, cible.vert, cible.rouge};
    // The box reaches a twenty-fourth of the frame each way: in 640 × 480 it is at most 53 × 41
    // pixels, less where the frame cuts it.
    const int ex = image.largeur / 24;
    const int ey = image.hauteur / 24;
    const int x0 = std::max(0, pixel.x - ex);
    const int x1 = std::min(image.largeur - 1, pixel.x + ex);
    const int y0 = std::max(0, pixel.y - ey);
    const int y1 = std::min(image.hauteur - 1, pixel.y + ey);
    const int l = x1 - x0 + 1;
    const int h = y1 - y0 + 1;
    const auto indice = [l](int x, int y) {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(l) + static_cast<std::size_t>(x);
    };
    std::vector<int> ecarts(static_cast<std::size_t>(l) * static_cast<std::size_t>(h));
    std::vector<int> bord;
    for (int y = y0; y <= y1; ++y) {
        const std::uint8_t* ligne = image.ligne(y);
        std::uint8_t* ligneFin = fin.ligne(y);
        for (int x = x0; x <= x1; ++x) {
            const std::uint8_t* p = ligne + 3 * x;
            const int e = Ecart(p, couleur);
            // The chronophotograph takes every pixel of about the target's colour.
            if (e < 192)
                std::copy_n(p, 3, ligneFin + 3 * x);
            ecarts[indice(x - x0, y - y0)] = e;
            if (x == x0 || x == x1 || y == y0 || y == y1)
                bord.push_back(e);
        }
    }
    // The background's distance from the target's colour, read on the edge of the box, which the
    // target does not reach. A pixel's weight is the share of the target in its colour: 1 on the
    // target, 0 on the background, and between on the edge pixels, which a compressed video blurs
    // (its colours are kept at half the resolution) and where a threshold would cut the target
    // unevenly.
    auto milieu = bord.begin() + static_cast<std::ptrdiff_t>(bord.size() / 2);
    std::nth_element(bord.begin(), milieu, bord.end());
    const double fond = std::max({static_cast<double>(*milieu), 2.0 * pixel.ecart + 32, 64.0});
    const auto poids = [&](int x, int y) { return std::clamp(1 - ecarts[indice(x, y)] / fond, 0.0, 1.0); };
    // The target: the pixels more target than background joined to the pixel found (a still
    // object of its colour elsewhere in the box is not counted), and the edge pixels around them.
    enum : std::uint8_t { dehors, dedans, bordure };
    std::vector<std::uint8_t> etat(ecarts.size(), dehors);
    std::vector<std::pair<int, int>> pile{{pixel.x - x0, pixel.y - y0}};
    etat[indice(pixel.x - x0, pixel.y - y0)] = dedans;
    double somme = 0, sx = 0, sy = 0;
    const auto compte = [&](int x, int y) {
        const double w = poids(x, y);
        somme += w;
        sx += w * (x + x0);
        sy += w * (y + y0);
    };
    while (!pile.empty()) {
        const auto [x, y] = pile.back();
        pile.pop_back();
        compte(x, y);
        for (int v = std::max(0, y - 1); v <= std::min(h - 1, y + 1); ++v)
            for (int u = std::max(0, x - 1); u <= std::min(l - 1, x + 1); ++u) {
                std::uint8_t& e = etat[indice(u, v)];
                if (e != dehors)
                    continue;
                if (poids(u, v) >= 0.5 && (u == x || v == y)) {
                    e = dedans;
                    pile.emplace_back(u, v);
                } else if (poids(u, v) > 0 && poids(u, v) < 0.5) {
                    e = bordure;
                    compte(u, v);
                }
            }
    }
    return somme > 0 ? QPointF(sx / somme, sy / somme) : trouve;
}
