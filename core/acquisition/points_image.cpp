#include "acquisition/points_image.h"

#include <cmath>
#include <cstdlib>

int ArrondiEntier(double x)
{
    if (!std::isfinite(x) || std::fabs(x) > 2.0e9)
        return 0;
    return static_cast<int>(std::nearbyint(x));
}

int TpointsImage::PointVoisin(double x, double y, double pasZoom) const
{
    if (!(pasZoom > 0))
        return -1;
    const int px = ArrondiEntier(x / pasZoom);
    const int py = ArrondiEntier(y / pasZoom);
    int meilleur = -1;
    double dMin = limite_;
    for (int i = 0; i < NbrePoints(); ++i) {
        const int dx = Points[i].x - px;
        const int dy = Points[i].y - py;
        const double d = distance_ == TdistanceVoisin::euclidienne ? std::hypot(double(dx), double(dy))
                                                                   : double(std::abs(dx) + std::abs(dy));
        if (d < dMin) {
            dMin = d;
            meilleur = i;
        }
    }
    return meilleur;
}

bool TpointsImage::AjoutePoint(TpointImage p)
{
    if (Plein())
        return false;
    Points.push_back(p);
    return true;
}

bool TpointsImage::PlacePoint(double x, double y, double pasZoom, int courant)
{
    if (!(pasZoom > 0))
        return false;
    // The pixel whose mark is drawn nearest the pointer, as a press finds a point: a point moved
    // goes where one added would, and a press released where it began leaves the point there.
    const TpointImage p{ArrondiEntier(x / pasZoom), ArrondiEntier(y / pasZoom)};
    if (courant >= 0 && courant < NbrePoints()) {
        Points[courant] = p;
        return true;
    }
    return AjoutePoint(p);
}

bool TpointsImage::SupprimePoint(double x, double y, double pasZoom)
{
    const int i = PointVoisin(x, y, pasZoom);
    if (i < 0)
        return false;
    Points.erase(Points.begin() + i);
    return true;
}

void TpointsImage::RetireDernier()
{
    if (!Points.empty())
        Points.pop_back();
}
