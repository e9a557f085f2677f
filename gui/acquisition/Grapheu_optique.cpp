/*
 * Plots the enabled intensity profiles of one segment and the marks laid over them. DrawG clears
 * the area, fits the shared horizontal map to the number of points, then has TraceProfil draw the
 * profiles one after another. TraceProfil refits mondeY for its own profile, so afterwards that
 * map belongs to the last profile scaled, while mondeX stays valid for getIndice.
 */
#include "acquisition/Grapheu_optique.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QPolygon>
#include <algorithm>
#include <cmath>

namespace grapheu {

void TgrapheOptique::WindowXY(float xr, float yr, int& xi, int& yi) const
{
    mondeX.ToScreen(xr, xi);
    mondeY.ToScreen(yr, yi);
}

// Inverts the horizontal map last set by DrawG; the result is not held to 0..nbreG, so a pixel
// outside the plot gives an index outside the profile.
int TgrapheOptique::getIndice(int xi) const
{
    float xr = 0;
    mondeX.ToReal(xi, xr);
    return ArrondiPixel(xr);
}

void TgrapheOptique::TraceReticule(int x)
{
    if (Canvas == nullptr)
        return;
    Canvas->setPen(QPen(Qt::black, 1));
    Canvas->drawLine(x, 0, x, Bas(LimiteCourbe));
}

void TgrapheOptique::TraceEcart(int x1, int x2)
{
    if (Canvas == nullptr || x1 == x2)
        return;
    const int h = Bas(LimiteCourbe) / 2;
    Canvas->setPen(QPen(QApplication::palette().color(QPalette::Highlight), 3));
    Canvas->drawLine(x1, h, x2, h);
}

void TgrapheOptique::DrawG()
{
    if (Canvas == nullptr)
        return;
    Canvas->setCompositionMode(QPainter::CompositionMode_SourceOver);
    Canvas->fillRect(LimiteCourbe, Qt::white);
    const int dernier = std::min(nbreG, nbreMaxPointsOptique - 1);
    if (dernier <= 0)
        return;
    mondeX.mini = 0;
    mondeX.maxi = float(dernier);
    // Point 0 falls on the left edge and the last on the right: 500 pixels for nbreG = 250 give 2
    // pixels per point.
    mondeX.a = LimiteCourbe.width() / double(mondeX.maxi - mondeX.mini);
    mondeX.b = LimiteCourbe.x() - mondeX.mini * mondeX.a;
    if (wL)
        TraceProfil(intensite, miniI, Qt::black);
    if (wR)
        TraceProfil(rouge, miniRouge, Qt::red);
    if (wB)
        TraceProfil(bleu, miniBleu, Qt::blue);
    if (wG)
        TraceProfil(vert, miniVert, QColor(0, 128, 0));
}

void TgrapheOptique::TraceProfil(const TvecteurOptique& valeurs, float niveau, const QColor& couleur)
{
    const int dernier = std::min(nbreG, nbreMaxPointsOptique - 1);
    const auto [petite, grande] = std::minmax_element(valeurs.begin(), valeurs.begin() + dernier + 1);
    double maxi = *grande;
    double mini = traceMini ? niveau : *petite;
    // Values from 10 to 110 get a margin of 5 at each end, so the scale runs from 5 to 115.
    const double marge = (maxi - mini) * 0.05;
    maxi += marge;
    mini -= marge;
    // A scale of no height has no pixel for any value: nothing is drawn on it.
    if (!(maxi - mini != 0) || !std::isfinite(maxi - mini))
        return;
    mondeY.mini = float(mini);
    mondeY.maxi = float(maxi);
    // The slope is negative because pixels grow downwards: with the top at 0 and the bottom at
    // 220, a scale of 5..115 gives a = -2 and b = 230, so 110 lands on pixel 10.
    mondeY.a = (LimiteCourbe.y() - double(Bas(LimiteCourbe))) / (maxi - mini);
    mondeY.b = Bas(LimiteCourbe) - mini * mondeY.a;

    QPainter& p = *Canvas;
    p.setPen(QPen(couleur, 1));
    QPolygon ligne;
    ligne.reserve(dernier + 1);
    int xi = 0, yi = 0;
    WindowXY(0, valeurs[0], xi, yi);
    ligne << QPoint(xi, yi);
    for (int i = 1; i <= dernier; ++i) {
        WindowXY(float(i), valeurs[std::size_t(i)], xi, yi);
        // Points at the edge of the canvas or beyond it are left out; the line goes on from
        // the last point drawn.
        if (xi > 0 && yi > 0)
            ligne << QPoint(xi, yi);
    }
    p.drawPolyline(ligne);
    if (traceMini) {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        WindowXY(0, niveau, x0, y0);
        WindowXY(float(dernier), niveau, x1, y1);
        p.setPen(QPen(couleur, 2));
        p.drawLine(x0, y0, x1, y1);
    }
}

} // namespace grapheu
