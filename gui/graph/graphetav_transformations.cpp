/*
 * Converts points between physical values, scale values (the logarithm, inverse or decibels of a
 * physical value) and pixels. Towards the screen, WindowRT passes through RTversXY and then the
 * affine scale of each world; MondeRT goes back through MondeXY and VersPhysique. WindowXY and
 * MondeXY work on scale values alone. In polar mode the physical pair is an angle and a radius,
 * and the scale values are Cartesian.
 */
#include "graph/graphetav.h"

#include <QPaintDevice>
#include <QPainter>
#include <cmath>

// Decibels have no case here and pass unchanged, as on a linear scale; RTversXY treats them for
// ordinates only. On a log scale 1000 becomes 3.
double VersEchelleX(const Tmonde& m, double x)
{
    switch (m.Graduation) {
    case gLog:
        return std::log10(x);
    case gInv:
        return 1 / x;
    default:
        return x;
    }
}

double VersPhysique(const Tmonde& m, double s)
{
    switch (m.Graduation) {
    case gLog:
        return std::pow(10.0, s);
    case gdB:
        return std::pow(10.0, s / 20);
    case gInv:
        return 1 / s;
    default:
        return s;
    }
}

// Inverts pixel = a * value + b, so a must not be zero: with a = 50 and b = 100, pixel 200 reads
// 2.
void TgrapheTav::MondeXY(int xi, int yi, TindiceMonde m, double& xr, double& yr) const
{
    const Tmonde& mx = monde[mondeX];
    const Tmonde& my = monde[static_cast<std::size_t>(m)];
    xr = (xi - mx.b) / mx.a;
    yr = (yi - my.b) / my.a;
}

void TgrapheTav::MondeRT(int xi, int yi, TindiceMonde m, double& xr, double& yr) const
{
    MondeXY(xi, yi, m, xr, yr);
    xr = VersPhysique(monde[mondeX], xr);
    yr = VersPhysique(monde[static_cast<std::size_t>(m)], yr);
    if (OptionGraphe.contient(OgPolaire)) {
        // Both Cartesian values are copied first because xr is overwritten before the radius is
        // computed. Adding zeroPolaire undoes the subtraction in RTversXY.
        const double x = xr;
        const double y = yr;
        xr = ArcTan2Angle(y, x);
        yr = std::sqrt(x * x + y * y) + zeroPolaire;
    }
}

void TgrapheTav::RTversXY(double& xr, double& yr, TindiceMonde m) const
{
    if (OptionGraphe.contient(OgPolaire)) {
        // An undefined radius is placed at the pole, so no NaN goes on to the pixel conversion.
        if (std::isnan(yr)) {
            xr = 0;
            yr = 0;
            return;
        }
        double teta = xr;
        AngleEnRadian(teta);
        const double rho = yr - zeroPolaire;
        xr = rho * std::cos(teta);
        yr = rho * std::sin(teta);
        return;
    }
    xr = VersEchelleX(monde[mondeX], xr);
    const Tmonde& my = monde[static_cast<std::size_t>(m)];
    switch (my.Graduation) {
    case gLog:
        yr = std::log10(yr);
        break;
    case gInv:
        yr = 1 / yr;
        break;
    case gdB:
        // Values under MinidB are raised to it before the logarithm: with MinidB = 0.001, an
        // ordinate of 0 is drawn at -60 dB.
        yr = 20 * std::log10(yr < my.MinidB ? my.MinidB : yr);
        break;
    case gLin:
    case gBits:
        break;
    }
}

void TgrapheTav::WindowRT(double xr, double yr, TindiceMonde m, int& xi, int& yi) const
{
    RTversXY(xr, yr, m);
    xi = monde[mondeX].affecteEntier(xr);
    yi = monde[static_cast<std::size_t>(m)].affecteEntier(yr);
}

void TgrapheTav::WindowXY(double xr, double yr, TindiceMonde m, int& xi, int& yi) const
{
    yi = monde[static_cast<std::size_t>(m)].affecteEntier(yr);
    xi = monde[mondeX].affecteEntier(xr);
}

int TgrapheTav::WindowX(double xr) const
{
    // Unlike WindowRT, this applies no polar conversion: xr is taken as an abscissa even when
    // OgPolaire is set.
    return monde[mondeX].affecteEntier(VersEchelleX(monde[mondeX], xr));
}

void TgrapheTav::setEchelle(const QPainter* ACanvas)
{
    const QPaintDevice* device = ACanvas != nullptr ? ACanvas->device() : nullptr;
    if (device == nullptr) {
        resetEchelle();
        return;
    }
    PixelsPerInchX = device->logicalDpiX();
    PixelsPerInchY = device->logicalDpiY();
}

void TgrapheTav::resetEchelle()
{
    PixelsPerInchX = 1;
    PixelsPerInchY = 1;
}
