#include "graph/couleursgraphe.h"

#include "graph/sortiegraphe.h"
#include "platform/couleurs.h"
#include "shell/options_reglages.h"

#include <algorithm>
#include <cmath>

int IndexCouleurPage(int a)
{
    return ((a % nbreCouleursPage) + nbreCouleursPage) % nbreCouleursPage;
}

TColor CouleurPageDefaut(int a)
{
    if (impressionMono) {
        return clBlack;
    }
    TColor& c = couleurCourbe[static_cast<std::size_t>(IndexCouleurPage(a))];
    if (c == clWindow) {
        c = clActiveCaption;
    }
    return c;
}

TColor CouleurClaire(TColor c)
{
    struct Compagnon {
        TColor couleur;
        TColor claire;
    };
    static constexpr Compagnon compagnons[] = {
        {clBlack, clGray},   {clMaroon, clPurple},   {clRed, clFuchsia},  {clGreen, clTeal},
        {clOlive, clYellow}, {clLime, clMoneyGreen}, {clYellow, clCream}, {clNavy, clBlue},
        {clPurple, clRed},   {clTeal, clLime},       {clGray, clMedGray}, {clMedGray, clSilver},
        {clBlue, clAqua},    {clAqua, clSkyBlue},    {clWhite, clWhite},
    };
    for (const Compagnon& k : compagnons) {
        if (k.couleur == c) {
            return k.claire;
        }
    }
    const TColor rgb = plateforme::CouleurRGB(c);
    auto eclaircit = [](int v) { return v < 191 ? v + 64 : 255; };
    return RGBVersCouleur(eclaircit(RougeCouleur(rgb)), eclaircit(VertCouleur(rgb)),
                          eclaircit(BleuCouleur(rgb)));
}

TColor CouleurDegrade(double x)
{
    if (std::isnan(x)) {
        x = 0;
    }
    x = std::clamp(x, 0.0, 1.0);
    const double a = 4 * x;
    auto f = [](double v) { return static_cast<int>(std::clamp(std::nearbyint(255 * v), 0.0, 255.0)); };
    const int vert = x < 0.5 ? f(a) : f(4 - a);
    return RGBVersCouleur(f(a - 2), vert, f(2 - a));
}
