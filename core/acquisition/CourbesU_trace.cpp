#include "acquisition/CourbesU_trace.h"

#include "acquisition/CourbesU_mesure.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

// Only colours nearer the target than this count as the curve.
constexpr int seuilCartesien = 32;
constexpr int seuilPolaire = 50;
// Two distances on one ray closer than this are a tie, settled by the previous ray's radius.
constexpr int egaliteFaible = 4;

// The row of column c between lo and hi nearest the target colour, the upper on ties; 0 when
// none comes within the threshold (row 0 is never examined).
int MeilleureLigne(const TimageBGR& image, const TcouleurCible& cible, int c, int lo, int hi)
{
    int ligne = 0;
    int dMin = seuilCartesien;
    for (int r = lo; r <= hi; ++r) {
        const int d = DistanceCouleur(cible, image.ligne(r) + 3 * c);
        if (d < dMin) {
            dMin = d;
            ligne = r;
        }
    }
    return ligne;
}

} // namespace

bool TraceCartesien(TmesureCourbes& m, const TimageBGR& image, TcouleurCible cible,
                    const std::function<void(int)>& avance)
{
    m.Raz();
    const int H = image.hauteur;
    const int L = image.largeur;
    int pas = (H + L) / 64;
    if (pas < 2)
        pas = 2;
    int yCur = (m.Ymin + m.Ymax) / 2;
    int lastX = -pas;
    int lastY = 0;
    // A picture under 32 rows high would start with a window of a single row that never widens.
    const int demiDepart = std::max(1, H / 32);
    for (int i = 0; i < L; ++i) {
        int demi = demiDepart;
        int ligne = 0;
        do {
            int lo = yCur - demi;
            if (lo <= 0)
                lo = 1;
            int hi = yCur + demi;
            if (hi >= H)
                hi = H - 1;
            ligne = MeilleureLigne(image, cible, i, lo, hi);
            demi *= 2;
        } while (demi < H && ligne == 0);
        if (ligne != 0) {
            yCur = ligne;
            if (std::abs(i - lastX) + std::abs(ligne - lastY) > pas) {
                if (!m.AjoutePoint({i, ligne}))
                    return false;
                lastX = i;
                lastY = ligne;
            }
        }
        if (avance)
            avance(i + 1 + ligne);
    }
    return true;
}

bool TracePolaire(TmesureCourbes& m, const TimageBGR& image, TcouleurCible cible)
{
    m.Raz();
    const QPointF o = m.repere(TrepereCourbe::origine);
    const QPointF e = m.repere(TrepereCourbe::echelleX);
    const int maxR = ArrondiEntier(e.x() - o.x());
    int lastR = 0;
    constexpr double pi = std::numbers::pi;
    const std::uint8_t noir[3] = {0, 0, 0};
    for (double theta = -pi + pi / 64; theta < pi; theta += pi / 64) {
        const double c = std::cos(theta);
        const double s = std::sin(-theta);
        int best = 0;
        int dMin = seuilPolaire;
        for (int r = 0; r <= maxR; ++r) {
            const int px = ArrondiEntier(r * c + o.x());
            const int py = ArrondiEntier(r * s + o.y());
            const std::uint8_t* bgr = image.contient(px, py) ? image.ligne(py) + 3 * px : noir;
            const int d = DistanceCouleur(cible, bgr);
            if (best > 0 && std::abs(d - dMin) < egaliteFaible) {
                if (std::abs(r - lastR) < std::abs(best - lastR)) {
                    best = r;
                    dMin = d;
                }
            } else if (d < dMin) {
                best = r;
                dMin = d;
            }
        }
        if (best > 0) {
            if (!m.AjoutePoint({ArrondiEntier(best * c + o.x()), ArrondiEntier(best * s + o.y())}))
                return false;
            lastR = best;
        }
    }
    return true;
}
