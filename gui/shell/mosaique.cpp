#include "shell/mosaique.h"

#include <algorithm>
#include <limits>

namespace {

// `n` windows in `bandes` bands (columns of the vertical tile, rows of the horizontal one): the
// first bands hold one window fewer when they cannot all hold as many, so that the first windows
// get the larger places.
std::vector<QRect> PlacesEnBandes(bool colonnes, const QRect& zone, int n, int bandes)
{
    std::vector<QRect> places;
    places.reserve(static_cast<std::size_t>(n));
    const int base = n / bandes;
    const int pleines = n % bandes; // the last bands hold base + 1 windows
    const int longueur = colonnes ? zone.width() : zone.height();
    const int travers = colonnes ? zone.height() : zone.width();
    for (int b = 0; b < bandes; ++b) {
        const int k = base + (b >= bandes - pleines ? 1 : 0);
        const int debut = longueur * b / bandes;
        const int fin = longueur * (b + 1) / bandes;
        for (int i = 0; i < k; ++i) {
            const int haut = travers * i / k;
            const int bas = travers * (i + 1) / k;
            places.push_back(colonnes
                                 ? QRect(zone.left() + debut, zone.top() + haut, fin - debut, bas - haut)
                                 : QRect(zone.left() + haut, zone.top() + debut, bas - haut, fin - debut));
        }
    }
    return places;
}

// How far the places meet the least sizes: 1 when every window has its least size, else the
// smallest share of its least width or height that a window gets.
double Ajustement(const std::vector<QRect>& places, const std::vector<QSize>& minimums)
{
    double pire = 1;
    for (std::size_t i = 0; i < places.size(); ++i) {
        const QSize& m = minimums[i];
        if (m.width() > 0)
            pire = std::min(pire, static_cast<double>(places[i].width()) / m.width());
        if (m.height() > 0)
            pire = std::min(pire, static_cast<double>(places[i].height()) / m.height());
    }
    return pire;
}

} // namespace

std::vector<QRect> PlacesMosaique(int disposition, const QRect& zone, const std::vector<QSize>& minimums)
{
    const int n = static_cast<int>(minimums.size());
    if (n == 0)
        return {};
    const bool colonnes = disposition == 2;
    std::vector<QRect> meilleures;
    double meilleur = -std::numeric_limits<double>::infinity();
    // Each band count from one window per band (side by side, or one under the other) to all the
    // windows in one band: the first that gives every window its least size.
    for (int parBande = 1; parBande <= n; ++parBande) {
        const int bandes = (n + parBande - 1) / parBande;
        // A count already tried with fewer windows per band gives the same places.
        if (parBande > 1 && bandes == (n + parBande - 2) / (parBande - 1))
            continue;
        std::vector<QRect> places = PlacesEnBandes(colonnes, zone, n, bandes);
        const double ajustement = Ajustement(places, minimums);
        if (ajustement >= 1)
            return places;
        if (ajustement > meilleur) {
            meilleur = ajustement;
            meilleures = std::move(places);
        }
    }
    return meilleures;
}
