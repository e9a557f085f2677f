#include "acquisition/Videoffmpeg_suivi.h"

#include "acquisition/points_image.h"

#include <algorithm>

namespace {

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

Tintervalle Boite(int c, int d, int taille)
{
    // |x − c| < d
    return {std::max(0, c - d + 1), std::min(taille - 1, c + d - 1)};
}

} // namespace

TcouleurCible CouleurCible(const TimageBGR& image, QPointF position)
{
    TcouleurCible c;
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
                const bool dedans =
                    (dansP && x >= xp.debut && x <= xp.fin) || (dansQ && x >= xq.debut && x <= xq.fin);
                if (!dedans)
                    continue;
                const std::uint8_t* pixel = ligne + 3 * x;
                if (avecChangement && Ecart(pixel, ligneInit + 3 * x) <= seuil)
                    continue;
                const int e = Ecart(pixel, couleur);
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

QPointF MesureCible(const TimageBGR& image, const TimageBGR& init, TimageBGR& fin, TcouleurCible cible,
                    TpixelCible pixel)
{
    const std::uint8_t couleur[3] = {cible.bleu, cible.vert, cible.rouge};
    const int seuil = pixel.ecart + 16;
    const int ex = image.largeur / 24;
    const int ey = image.hauteur / 24;
    // Starting from the box's far sides: with no such pixel the middle stays the pixel found.
    int xMin = pixel.x + ex;
    int xMax = pixel.x - ex;
    int yMin = pixel.y + ey;
    int yMax = pixel.y - ey;
    const int x0 = std::max(0, pixel.x - ex);
    const int x1 = std::min(image.largeur - 1, pixel.x + ex);
    const int y0 = std::max(0, pixel.y - ey);
    const int y1 = std::min(image.hauteur - 1, pixel.y + ey);
    for (int y = y0; y <= y1; ++y) {
        const std::uint8_t* ligne = image.ligne(y);
        const std::uint8_t* ligneInit = init.ligne(y);
        std::uint8_t* ligneFin = fin.ligne(y);
        for (int x = x0; x <= x1; ++x) {
            const std::uint8_t* p = ligne + 3 * x;
            const int e = Ecart(p, couleur);
            if (e < 192)
                std::copy_n(p, 3, ligneFin + 3 * x);
            if (e < seuil && Ecart(p, ligneInit + 3 * x) > 192) {
                xMin = std::min(xMin, x);
                xMax = std::max(xMax, x);
                yMin = std::min(yMin, y);
                yMax = std::max(yMax, y);
            }
        }
    }
    return {static_cast<double>((xMin + xMax) / 2), static_cast<double>((yMin + yMax) / 2)};
}
