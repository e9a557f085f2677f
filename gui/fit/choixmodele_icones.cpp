/*
 * Turns a model kind into a small square picture. Hauteur supplies one formula per kind over a
 * unit square, and IconeModeleGr samples it, scales the samples to pixels and strokes them over
 * two grey axes. IconeModeleManuel writes a text instead, for models that have no fixed shape.
 * Both paint on the transparent square made by Fond and keep no state, so an icon depends on
 * nothing but the arguments.
 */
#include "fit/choixmodele_icones.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using std::numbers::pi;

// The height of the curve of the kind, 0 (bottom) to 1 (top), at u from 0 (left) to 1 (right).
// Filter responses are drawn as gains in log-log scale over two decades around f0.
double Hauteur(TgenreModeleGr genre, double u)
{
    // Runs from 0.1 at the left edge through 1 in the middle to 10 at the right edge.
    const double f = std::pow(10.0, 2 * u - 1);
    // A gain of 1 sits at 0.7 and each factor of ten moves the curve by 0.27, so 0.1 gives 0.43
    // and 0.01 gives 0.16. The gain must stay above zero for the logarithm, which holds because f
    // is at least 0.1.
    auto gain = [](double g) { return 0.7 + 0.27 * std::log10(g); };
    switch (genre) {
    case mgLineaire:
        return 0.9 * u;
    case mgAffine:
    case mgAffineDouble:
        return 0.25 + 0.6 * u;
    case mgParabolique:
        return 0.1 + 3.2 * (u - 0.5) * (u - 0.5);
    case mgRadio:
        return 0.9 * std::exp(-4 * u);
    case mgEchelon:
        return 0.85 * (1 - std::exp(-5 * u));
    case mgPuissance:
        return 0.9 * u * u;
    case mgPasseBas1:
        return gain(1 / std::sqrt(1 + f * f));
    case mgPasseHaut1:
        return gain(f / std::sqrt(1 + f * f));
    case mgPasseBande:
        return gain(1 / std::sqrt(1 + 4 * (f - 1 / f) * (f - 1 / f)));
    case mgPasseBas2:
        // At f = 1 the first term vanishes and the gain is 3, a resonance peak at about 0.83; at f
        // = 10 it has dropped to about 0.01, drawn near 0.16.
        return gain(1 / std::hypot(1 - f * f, f / 3));
    case mgPasseHaut2:
        return gain(f * f / std::hypot(1 - f * f, f / 3));
    case mgSinus:
        return 0.5 + 0.35 * std::sin(4 * pi * u);
    case mgSinusDiverge:
        return 0.5 + 0.42 * std::exp(3 * (u - 1)) * std::sin(6 * pi * u);
    case mgSinusAmorti:
        return 0.5 + 0.42 * std::exp(-3 * u) * std::cos(6 * pi * u);
    case mgQualite:
        return 0.5 + 0.42 * std::exp(-2 * u) * std::cos(8 * pi * u);
    case mgSigmoide:
        // The floor on u keeps zero from being raised to a negative power at the left edge.
        return 0.1 + 0.8 / (1 + std::pow(std::max(u, 1e-3) / 0.5, -6));
    case mgLogistique:
        return 0.85 / (1 + std::exp((0.5 - u) / 0.08));
    case mgDoubleExponentielle: {
        const double t1 = 0.06;
        const double t2 = 0.2;
        // The bracket is 0 at u = 0 (1 + 0.43 - 1.43) and so is its slope, which gives the
        // S-shaped start. The two constants must differ, since their difference is a divisor.
        return 0.85 * (1 + std::exp(-u / t1) * t1 / (t2 - t1) + std::exp(-u / t2) * t2 / (t1 - t2));
    }
    case mgHyperbolique:
        return 0.85 * 1.2 * u / (0.2 + u);
    case mgGauss:
        return 0.1 + 0.8 * std::exp(-std::pow((u - 0.5) / 0.12, 2) / 2);
    case mgLorentz:
        return 0.1 + 0.8 / (1 + std::pow((u - 0.5) / 0.08, 2));
    case mgManuel:
        break;
    }
    return 0.5;
}

QPixmap Fond(int taille)
{
    QPixmap image(taille, taille);
    // A new pixmap has undefined pixels until it is filled.
    image.fill(Qt::transparent);
    return image;
}

} // namespace

QIcon IconeModeleGr(TgenreModeleGr genre, int taille)
{
    QPixmap image = Fond(taille);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double marge = std::max(2.0, taille / 12.0);
    const double largeur = taille - 2 * marge;
    p.setPen(QPen(QColor(150, 150, 150), 1));
    p.drawLine(QPointF(marge, marge), QPointF(marge, taille - marge));
    p.drawLine(QPointF(marge, taille - marge), QPointF(taille - marge, taille - marge));
    QPainterPath chemin;
    constexpr int pas = 80;
    for (int k = 0; k <= pas; ++k) {
        const double u = double(k) / pas;
        const double v = std::clamp(Hauteur(genre, u), 0.0, 1.0);
        // Pixel ordinates grow downwards, hence the subtraction. With taille 24 the margin is 2
        // and the width 20, so the middle of mgAffine (u = 0.5, v = 0.55) lands at (12, 11).
        const QPointF point(marge + u * largeur, taille - marge - v * largeur);
        if (k == 0)
            chemin.moveTo(point);
        else
            chemin.lineTo(point);
    }
    p.setPen(QPen(QColor(20, 60, 170), std::max(1.5, taille / 24.0)));
    p.drawPath(chemin);
    return QIcon(image);
}

QIcon IconeModeleManuel(int taille)
{
    QPixmap image = Fond(taille);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont police = p.font();
    police.setItalic(true);
    // Integer arithmetic: 24 pixels give a 13-pixel font. The minimum of 6 keeps the size valid
    // for tiny icons.
    police.setPixelSize(std::max(6, taille * 11 / 20));
    p.setFont(police);
    p.setPen(QColor(20, 60, 170));
    p.drawText(QRect(0, 0, taille, taille), Qt::AlignCenter, QStringLiteral("f(x)"));
    return QIcon(image);
}
