#include "graphwin/zoommanuel_monde.h"

#include "graph/monde.h"

#include <algorithm>
#include <cmath>

TligneEchelle LigneEchelleMonde(const Tmonde& w)
{
    TligneEchelle ligne;
    ligne.mini = w.mini;
    ligne.maxi = w.maxi;
    switch (w.Graduation) {
    case gLog:
        ligne.mini = std::pow(10.0, w.mini);
        ligne.maxi = std::pow(10.0, w.maxi);
        break;
    case gInv:
        // The inverse of the smaller scale value is the larger physical value.
        ligne.mini = 1 / w.mini;
        ligne.maxi = 1 / w.maxi;
        break;
    default:
        break;
    }
    ligne.graduation = w.deltaAxe * w.Nticks;
    ligne.divisions = w.Nticks;
    return ligne;
}

int DivisionsEchelle(const QString& texte)
{
    bool entier = false;
    const int n = texte.trimmed().toInt(&entier);
    if (!entier)
        return 2;
    return std::clamp(n, 1, 5);
}

void AppliqueMonde(Tmonde& w, const TligneEchelle& ligne, const QString& texteDivisions)
{
    const double a = ligne.mini;
    const double b = ligne.maxi;
    const bool valable = std::isfinite(a) && std::isfinite(b);
    if (valable && std::abs(a - b) >= (std::abs(a) + std::abs(b)) / 100) {
        if (w.Graduation == gdB)
            w.SetMinMaxDefaut(std::pow(10.0, a / 20), std::pow(10.0, b / 20));
        else
            w.SetMinMaxDefaut(a, b);
    }
    w.Nticks = DivisionsEchelle(texteDivisions);
    w.deltaAxe = ligne.graduation / w.Nticks;
}
