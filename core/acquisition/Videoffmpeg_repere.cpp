/*
 * Turns an origin, axis angles and picture sizes into points and rectangles, keeping no state
 * between calls. The axis functions hold the right angle by rebuilding an end from o with a length
 * and an angle, signeY (1 or −1) choosing the side of the x axis on which the y axis stands.
 * FlecheAxe takes its length from LongueurAxe, whose choice of borders expects angles between −π
 * and π, as AngleVu returns them.
 */
#include "acquisition/Videoffmpeg_repere.h"

#include "acquisition/points_image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double demiPi = std::numbers::pi / 2;

double Distance(QPointF a, QPointF b)
{
    return std::nearbyint(std::hypot(b.x() - a.x(), b.y() - a.y()));
}

QPointF Polaire(QPointF o, double d, double a)
{
    return o + QPointF(std::nearbyint(d * std::cos(a)), std::nearbyint(d * std::sin(a)));
}

} // namespace

double AngleVu(QPointF o, QPointF p)
{
    return std::atan2(p.y() - o.y(), p.x() - o.x());
}

int AxeSousPoint(QPointF o, QPointF p, double angleX, int signeY)
{
    // Nearer than 100 pixels, 0.02 rad spans less than 2 pixels on either side of an axis.
    if (std::hypot(p.x() - o.x(), p.y() - o.y()) < 100)
        return 0;
    const double a = AngleVu(o, p);
    // Angles are compared around the circle: an axis pointing left lies at ±π, and a y axis
    // pointing up at 3π/2 is seen at −π/2.
    const auto pres = [a](double axe) {
        return std::abs(std::remainder(axe - a, 2 * std::numbers::pi)) < 0.02;
    };
    if (pres(angleX))
        return 1;
    if (pres(angleX + signeY * demiPi))
        return 2;
    return 0;
}

QPointF AxeYSuitX(QPointF o, QPointF axeX, QPointF axeY, int signeY)
{
    return Polaire(o, Distance(o, axeY), AngleVu(o, axeX) + signeY * demiPi);
}

// Inverts the y end's formula, o + signeY · d · (−sin a, cos a): with signeY −1 and the y end 100
// pixels straight above o, the angle comes out as 0.
QPointF AxeXSuitY(QPointF o, QPointF axeX, QPointF axeY, int signeY)
{
    // The x-axis angle this y end implies.
    const double a = std::atan2(signeY * (o.x() - axeY.x()), signeY * (axeY.y() - o.y()));
    return Polaire(o, Distance(o, axeX), a);
}

void AxesSuiventOrigine(QPointF o, double angleX, int signeY, QPointF& axeX, QPointF& axeY)
{
    // Both lengths must be read before the ends are overwritten below.
    const double d1 = Distance(o, axeX);
    const double d2 = Distance(o, axeY);
    axeX = Polaire(o, d1, angleX);
    axeY =
        o + signeY * QPointF(-std::nearbyint(d2 * std::sin(angleX)), std::nearbyint(d2 * std::cos(angleX)));
}

void PlaceAxes(QPointF o, double angleX, int signeY, double d, QPointF& axeX, QPointF& axeY)
{
    axeX = o + d * QPointF(std::cos(angleX), std::sin(angleX));
    const double a = angleX + signeY * demiPi;
    axeY = o + d * QPointF(std::cos(a), std::sin(a));
}

int LongueurAxe(QPointF o, double a, int largeur, int hauteur)
{
    const double defaut = std::min(largeur, hauteur);
    const double c = std::cos(a);
    const double s = std::sin(a);
    // The crossing with the horizontal border, then with the vertical one.
    double horizontal = defaut;
    const double yBord = a <= 0 ? 0 : hauteur;
    // A direction parallel to this border divides by zero; the infinity or NaN fails isfinite and
    // the default stays. From (100, 50) with a = 0 in 640 × 480, horizontal stays 480, vertical is
    // 540, and the result is 480.
    const double t1 = (yBord - o.y()) / s;
    if (std::isfinite(t1) && t1 >= 0) {
        const double x = o.x() + t1 * c;
        if (x >= 0 && x <= largeur)
            horizontal = t1;
    }
    double vertical = defaut;
    const double xBord = std::abs(a) >= demiPi ? 0 : largeur;
    const double t2 = (xBord - o.x()) / c;
    if (std::isfinite(t2) && t2 >= 0) {
        const double y = o.y() + t2 * s;
        if (y >= 0 && y <= hauteur)
            vertical = t2;
    }
    return ArrondiEntier(std::min(horizontal, vertical));
}

TflecheAxe FlecheAxe(QPointF o, double a, int largeur, int hauteur, int h)
{
    const double L = LongueurAxe(o, a, largeur, hauteur);
    TflecheAxe f;
    f.fin = QPoint(ArrondiEntier(o.x()), ArrondiEntier(o.y())) +
            QPoint(ArrondiEntier(0.95 * L * std::cos(a)), ArrondiEntier(0.95 * L * std::sin(a)));
    const int e = ArrondiEntier(h * std::cos(a));
    const int g = ArrondiEntier(h * std::sin(a));
    // The same truncated thirds serve both corners, which keeps them symmetrical about the axis: h
    // = 12 and a = 0 put them at fin + (−12, 4) and fin + (−12, −4).
    f.a = f.fin - QPoint(e, g) + QPoint(-(g / 3), e / 3);
    f.b = f.a + QPoint(2 * (g / 3), -2 * (e / 3));
    return f;
}

int AngleTexteEchelle(QPointF e1, QPointF e2)
{
    // Taken from e2 towards e1 with y turned upwards; a segment going right and down at 45° gives
    // 135, folded to −45.
    int g = ArrondiEntier(std::atan2(e2.y() - e1.y(), e1.x() - e2.x()) * 180 / std::numbers::pi);
    if (g > 90)
        g -= 180;
    else if (g < -90)
        g += 180;
    return g;
}

TgeometrieLoupe GeometrieLoupe(int x, int y, int hauteurPanneau, int z, int largeur, int hauteur)
{
    TgeometrieLoupe g;
    z = std::max(1, z);
    // The integer divisions make the side a multiple of 2z: a panel 800 high at z = 3 gives r = 16
    // and a side of 96.
    const int r = ((hauteurPanneau / 8) / z) / 2;
    g.cote = 2 * z * r;
    const int gauche = std::max(0, x - r);
    const int haut = std::max(0, y - r);
    const int droite = std::min(largeur, x + r);
    const int bas = std::min(hauteur, y + r);
    if (droite <= gauche || bas <= haut)
        return g;
    g.source = QRect(gauche, haut, droite - gauche, bas - haut);
    // What the picture's edge cuts off shifts the destination: with x = 5, r = 16 and z = 3, the
    // columns start at 0 instead of −11, so drawing starts at 33.
    g.destination =
        QRect(z * (gauche - (x - r)), z * (haut - (y - r)), z * g.source.width(), z * g.source.height());
    return g;
}
