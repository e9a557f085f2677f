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

bool EtendueValable(double a, double b)
{
    return std::isfinite(a) && std::isfinite(b) && a != b;
}

void AppliqueMonde(Tmonde& w, const TligneEchelle& ligne, const QString& texteDivisions)
{
    const double a = ligne.mini;
    const double b = ligne.maxi;
    // Any range of two distinct ends is taken, however narrow: the user zooms on a detail
    // (5 to 5.02 V), as the mouse zoom may.
    if (EtendueValable(a, b)) {
        if (w.Graduation == gdB)
            w.SetMinMaxDefaut(std::pow(10.0, a / 20), std::pow(10.0, b / 20));
        else
            w.SetMinMaxDefaut(a, b);
        // A range the user typed is the world's, 0 to 1 as well as any other: it stays defined.
        w.defini = true;
    }
    w.Nticks = DivisionsEchelle(texteDivisions);
    w.deltaAxe = ligne.graduation / w.Nticks;
}
