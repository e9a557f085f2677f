// Velocity and acceleration vectors at the points of a curve, and the sample of their scale.
#include "graph/graphetav.h"
#include "graph/graphetav_modes.h"
#include "graph/reglagesgraphe.h"
#include "model/compile_grandeur.h"
#include "platform/couleurs.h"

#include <QPainter>
#include <QPoint>
#include <cmath>
#include <cstdlib>
#include <exception>

namespace {

// Draws the arrows of one curve; raising aborts them.
class TtraceurVecteurs {
public:
    // echelle_ refers to the graph's own vector world, so the mark left by Echelle outlives this
    // short-lived object. genre indexes that array, and TraceVecteurs has already limited it to 1
    // or 2.
    TtraceurVecteurs(TgrapheTav& g, TCourbe& c, int genre, TColor couleur)
        : g_(g), c_(c), genre_(genre), couleur_(couleur), echelle_(g.mondeVecteur[genre])
    {
    }

    void Trace()
    {
        const TVecteur& vx = genre_ == 1 ? c_.valXder : c_.valXder2;
        const TVecteur& vy = genre_ == 1 ? c_.valYder : c_.valYder2;
        if (vx.empty() || vy.empty()) {
            return;
        }
        // The arrow heads grow with the drawing but stay visible on a small one.
        tete_ = std::max(g_.LimiteFenetre.width() / 100, 6);
        g_.CreateSolidBrush(couleur_);
        g_.CreatePen(psSolid, 1, couleur_);

        const TVecteur& x = ValeursCourbe(c_.valX);
        const TVecteur& y = ValeursCourbe(c_.valY);
        // The shortest of the four vectors sets the limit, because derivatives may hold fewer
        // values than the curve.
        const auto taille = static_cast<int>(std::min({x.size(), y.size(), vx.size(), vy.size()}));
        const int fin = std::min(c_.finC, taille - 1);
        int debut = std::max(c_.DebutC, 0);
        int dernier = fin;
        // An animation shows the arrow of the current point alone. If NumAnim is 12 and fin is 9,
        // the loop runs from 12 to 9 and draws nothing.
        if (g_.avecAnimTemporelle) {
            debut = c_.NumAnim;
            dernier = std::min(c_.NumAnim, fin);
        }
        // Spreads about nbreVecteurs arrows over the curve: points 0 to 99 with 10 arrows give 99
        // / 10 + 1 = 10, hence points 0, 10, up to 90. The + 1 keeps the modulo below from
        // dividing by zero on short curves.
        const int pas = (c_.finC - c_.DebutC) / std::max(nbreVecteurs, 1) + 1;
        for (int i = std::max(debut, 0); i <= dernier; ++i) {
            // A selection replaces the regular spacing, and also filters the animated point. The
            // bound of 255 is checked first, so test is not called with a larger index.
            if (vecteurPointSelectionne) {
                if (i > 255 || !c_.PointSelect.test(static_cast<std::size_t>(i))) {
                    continue;
                }
            } else if (!g_.avecAnimTemporelle && i % pas != 0) {
                continue;
            }
            const auto k = static_cast<std::size_t>(i);
            if (std::isnan(vx[k]) || std::isnan(vy[k])) {
                continue;
            }
            Point(x[k], y[k], vx[k], vy[k], k);
        }

        // The flag belongs to the shared vector world, so a second curve of the same genre does
        // not repeat the sample. The sample appears even if the loop skipped every point.
        if (!echelle_.echelleTrace) {
            Echelle();
        }
    }

private:
    void Point(double x, double y, double vx, double vy, std::size_t k)
    {
        int xi = 0;
        int yi = 0;
        g_.WindowRT(x, y, c_.iMondeC, xi, yi);
        // Points on or beyond the left or top edge of the drawing get no arrow.
        if (xi <= 0 || yi <= 0) {
            return;
        }
        if (g_.OptionGraphe.contient(OgPolaire)) {
            double teta = x;
            AngleEnRadian(teta);
            // Both orders of derivative are passed whatever the genre, while Trace checked only
            // the sizes of its own pair. valeur therefore gives 0 past the end of a shorter
            // vector.
            auto valeur = [k](const TVecteur& v) { return k < v.size() ? v[k] : 0.0; };
            echelle_.GetPolaire(y, teta, valeur(c_.valYder), valeur(c_.valXder), valeur(c_.valYder2),
                                valeur(c_.valXder2), vx, vy);
        }
        Fleche(xi, yi, vx, vy);

        if (genre_ == 2 && prolongeAcceleration) {
            // Where the motion would go under that acceleration, as a dashed guide.
            const double composante = std::fabs(vx) > std::fabs(vy) ? vx : vy;
            // This k is a factor and hides the point index of the same name. It stretches the
            // larger component to maxi, by 100 at most, then divides by echelleVecteur: maxi = 50,
            // a component of 2 and echelleVecteur = 1 give 25. A zero component gives an infinite
            // ratio, which the limit brings back to 100.
            const double k = std::min(std::fabs(echelle_.maxi / composante), 100.0) / echelleVecteur;
            int ex = 0;
            int ey = 0;
            echelle_.GetEntier(vx * k, vy * k, ex, ey);
            if (std::isfinite(k) && ex != pixelInvalide && ey != pixelInvalide) {
                g_.CreatePenFin(psDash, couleur_);
                g_.Segment(xi, yi, xi + ex, yi + ey);
            }
            // Puts back the solid pen, or the arrows of the next points would be drawn with the
            // dashed one.
            g_.CreatePen(psSolid, 1, couleur_);
        }
        if (genre_ == 1 && projeteVitesse) {
            g_.CreatePenFin(psSolid, couleur_);
            Fleche(xi, yi, 0, vy);
            Fleche(xi, yi, vx, 0);
            g_.CreatePen(psSolid, 1, couleur_);
        }
    }

    // The arrow of (vx, vy) from (x, y), its head filled once it is long enough to carry one.
    void Fleche(int x, int y, double vx, double vy)
    {
        int dx = 0;
        int dy = 0;
        echelle_.GetEntier(vx, vy, dx, dy);
        if (dx == pixelInvalide || dy == pixelInvalide) {
            return;
        }
        g_.Segment(x, y, x + dx, y + dy);
        const double longueur = std::nearbyint(std::hypot(static_cast<double>(dx), static_cast<double>(dy)));
        // Short arrows keep only their shaft. As tete_ is at least 6, this return also protects
        // the divisions by longueur below.
        if (longueur < tete_) {
            return;
        }
        // (hx, hy) is the head's length along the arrow, and (-qy, qx) is a quarter of it turned
        // by a right angle. With dx = 30, dy = 40 and tete_ = 10, longueur is 50 and the head is
        // (6, 8); its base centre is (x + 24, y + 32) and its corners are (x + 22, y + 33) and (x
        // + 26, y + 31).
        const int hx = static_cast<int>(std::nearbyint(tete_ * dx / longueur));
        const int hy = static_cast<int>(std::nearbyint(tete_ * dy / longueur));
        const int bx = x + dx - hx;
        const int by = y + dy - hy;
        const int qx = hx / 4;
        const int qy = hy / 4;
        const QPoint triangle[3] = {{x + dx, y + dy}, {bx - qy, by + qx}, {bx + qy, by - qx}};
        if (g_.canvas != nullptr) {
            g_.canvas->drawPolygon(triangle, 3);
        }
    }

    // The sample arrow of the scale with its value, once per paint.
    void Echelle()
    {
        // Velocity stands at one third of the width and acceleration at two thirds, so the samples
        // start apart: 300 and 600 for a width of 900.
        const int x0 = g_.LimiteFenetre.width() * genre_ / 3;
        const int y0 = g_.HautCarac * 5 / 2 + g_.LimiteFenetre.top();
        const double ax = echelle_.ax;
        // Lends the size of the vertical scale to ax for the sample alone: ax = 3 and ay = -2 give
        // 2. The saved value must return right after Fleche, since echelle_ is shared with the
        // arrows of other curves.
        if (!g_.OptionGraphe.contient(OgOrthonorme) && echelle_.ay <= echelle_.ax) {
            echelle_.ax = std::fabs(echelle_.ay);
        }
        Fleche(x0, y0, echelle_.echelle, 0);
        echelle_.ax = ax;
        g_.canvas->setBrush(Qt::NoBrush);
        if (Tgrandeur* unite = c_.varDer[genre_]; unite != nullptr) {
            const TColor ancienne = g_.couleurFonte;
            g_.couleurFonte = couleur_;
            g_.MyTextOut(x0, y0 - g_.HautCarac * 3 / 2, unite->formatValeurEtUnite(echelle_.echelle));
            g_.couleurFonte = ancienne;
        }
        echelle_.echelleTrace = true;
    }

    TgrapheTav& g_;
    TCourbe& c_;
    const int genre_;
    const TColor couleur_;
    TmondeVecteur& echelle_;
    int tete_ = 6;
};

} // namespace

// Settles the colour, then lets a temporary TtraceurVecteurs draw. The null test on canvas matters
// to Echelle, which uses the pointer without testing it again.
void TgrapheTav::TraceVecteurs(TCourbe& c, int genre, TColor couleur)
{
    if (canvas == nullptr || (genre != 1 && genre != 2)) {
        return;
    }
    if (couleurVitesseImposee) {
        // An imposed colour that would vanish on the background is replaced for good.
        TColor& impose = genre == 1 ? couleurVitesse : couleurAcceleration;
        if (impose == clWindow || impose == clWhite) {
            impose = genre == 1 ? clBlue : clRed;
        }
        couleur = impose;
    } else if (genre == 2) {
        // Acceleration takes a darker shade of the given colour to stand apart from velocity:
        // components 200, 100, 50 become 100, 50, 25.
        const TColor rgb = plateforme::CouleurRGB(couleur);
        couleur = RGBVersCouleur(RougeCouleur(rgb) / 2, VertCouleur(rgb) / 2, BleuCouleur(rgb) / 2);
    }
    try {
        TtraceurVecteurs(*this, c, genre, couleur).Trace();
    } catch (const std::exception&) {
        // A failure clears this curve's own trace flag for the genre and goes no further, so the
        // rest of the paint continues. Arrows already drawn remain.
        c.trace.fixe(genre == 1 ? trVitesse : trAcceleration, false);
    }
}
