/*
 * Turns page numbers, values and wavelengths into the colours of a graph. Page colours come from a
 * settings table and lighter companions from a fixed list where it has the colour; scale and
 * wavelength colours are computed from straight-line ramps.
 */
#include "graph/couleursgraphe.h"

#include "graph/sortiegraphe.h"
#include "platform/couleurs.h"
#include "reglages/options_reglages.h"

#include <algorithm>
#include <cmath>

int IndexCouleurPage(int a)
{
    // In C++ the remainder of a negative number is negative or zero, so 13 is added and the
    // remainder taken again: -1 gives 12, and 14 gives 1.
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
    // clamp lets a NaN through, and converting one to int is undefined.
    if (std::isnan(x)) {
        x = 0;
    }
    x = std::clamp(x, 0.0, 1.0);
    // With a = 4x each quarter of the scale is one unit long: x = 0.25 gives a = 1, so red 0,
    // green 255 and blue 255, which is cyan.
    const double a = 4 * x;
    auto f = [](double v) { return static_cast<int>(std::clamp(std::nearbyint(255 * v), 0.0, 255.0)); };
    const int vert = x < 0.5 ? f(a) : f(4 - a);
    return RGBVersCouleur(f(a - 2), vert, f(2 - a));
}

TColor CouleurLambda(double lambda)
{
    // A value below 1 is taken as micrometres and brought to nanometres: 0.55 becomes 550.
    if (lambda < 1) {
        lambda *= 1000;
    }
    if (!std::isfinite(lambda) || lambda < 379 || lambda > 801) {
        return clBlack;
    }
    const int w = static_cast<int>(std::nearbyint(lambda));
    double r = 0;
    double g = 0;
    double b = 0;
    if (w < 380 || w > 800) {
        return clBlack;
    } else if (w <= 440) {
        r = (440 - lambda) / 60;
        b = 1;
    } else if (w <= 490) {
        g = (lambda - 440) / 50;
        b = 1;
    } else if (w <= 510) {
        g = 1;
        b = (510 - lambda) / 20;
    } else if (w <= 580) {
        r = (lambda - 510) / 70;
        g = 1;
    } else if (w <= 645) {
        r = 1;
        g = (645 - lambda) / 65;
    } else {
        r = 1;
    }
    double f = 1;
    if (lambda > 700) {
        f = 0.3 + 0.7 * (780 - w) / 80;
    } else if (lambda < 420) {
        // The colour fades towards the violet end: 400 gives 0.3 + 0.7 × 20 / 40 = 0.65.
        f = 0.3 + 0.7 * (w - 380) / 40;
    }
    auto canal = [f](double c) {
        // Bands are chosen on the rounded w but blended on lambda: at 440.4, w is 440 and red
        // comes out slightly negative, for which pow would give NaN without the max.
        const double v = std::pow(std::max(0.0, f * c), 0.8);
        return static_cast<int>(std::clamp(std::nearbyint(255 * v), 0.0, 255.0));
    };
    return RGBVersCouleur(canal(r), canal(g), canal(b));
}
