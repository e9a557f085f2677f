/*
 * Draws the visible stretch of a sound, one or two channels, as a line or as an envelope. DrawG
 * sets both maps and the choice of style before TraceVoie uses them for either channel. mondeX
 * counts from debutS, so WindowXY wants an offset from there, whereas Xecran takes a sample index
 * and subtracts debutS itself.
 */
#include "acquisition/Grapheu_son.h"

#include "util/fft.h"

#include <QPainter>
#include <QPolygon>
#include <algorithm>

namespace grapheu {

void TgrapheSon::WindowXY(float xr, float yr, int& xi, int& yi) const
{
    mondeX.ToScreen(xr, xi);
    mondeY.ToScreen(yr, yi);
}

void TgrapheSon::MondeXY(int xi, int yi, float& xr, float& yr) const
{
    mondeX.ToReal(xi, xr);
    mondeY.ToReal(yi, yr);
}

int TgrapheSon::Xecran(float xr) const
{
    return ArrondiPixel(mondeX.a * (double(xr) - debutS) + mondeX.b);
}

void TgrapheSon::DrawG()
{
    if (Canvas == nullptr)
        return;
    QPainter& p = *Canvas;
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.fillRect(LimiteCourbe, Qt::white);
    if (debutS >= finS || vecteurSon == nullptr)
        return;
    mondeX.a = double(LimiteCourbe.width()) / (finS - debutS);
    // Above five samples per pixel the envelope replaces the line: 10000 samples on 500 pixels
    // give 0.05.
    Enveloppe = mondeX.a < 0.2;
    mondeX.b = LimiteCourbe.x();
    mondeY.a = (LimiteCourbe.y() - double(Bas(LimiteCourbe))) / 2;
    // Zero sits at mid-height, +1 on the top edge and -1 on the bottom one.
    mondeY.b = Bas(LimiteCourbe) + mondeY.a;

    const int nbre = std::min<int>(vecteurSon->FNbrePoints, int(vecteurSon->valeur.size()));
    p.setPen(QPen(Qt::blue, 1));
    TraceVoie(vecteurSon->valeur.data(), nbre);
    if (vecteurSon->stereo) {
        p.setPen(QPen(Qt::red, 1));
        TraceVoie(vecteurSon->valeurBis.data(), std::min<int>(nbre, int(vecteurSon->valeurBis.size())));
    }
}

void TgrapheSon::TraceVoie(const float* valeurs, int nbre)
{
    // finS may lie past the data, so the last index is cut to what the channel holds.
    const int fin = std::min(finS, nbre - 1);
    if (debutS < 0 || debutS > fin)
        return;
    QPainter& p = *Canvas;
    if (!Enveloppe) {
        const int pas = std::max(pasS, 1);
        QPolygon ligne;
        ligne.reserve((fin - debutS) / pas + 2);
        int xi = 0, yi = 0;
        for (int i = debutS; i <= fin; i += pas) {
            WindowXY(float(i - debutS), valeurs[i], xi, yi);
            ligne << QPoint(xi, yi);
        }
        // A lone point makes no segment; doubling it gives the polyline one to draw.
        if (ligne.size() == 1)
            ligne << ligne.front();
        p.drawPolyline(ligne);
        return;
    }
    const int largeur = LimiteCourbe.width();
    // Samples per column, at least 1: 10000 samples over 500 pixels give 20, and each column joins
    // the lowest and highest of its 20.
    const int c = std::max((finS - debutS) / std::max(largeur, 1), 1);
    for (int x = LimiteCourbe.x(); x <= Droite(LimiteCourbe) - 2; ++x) {
        const int s = debutS + c * (x - LimiteCourbe.x());
        if (s > fin)
            break;
        float mini = valeurs[s];
        float maxi = mini;
        for (int j = s + 1; j <= std::min(s + c - 1, fin); ++j) {
            if (valeurs[j] > maxi)
                maxi = valeurs[j];
            else if (valeurs[j] < mini)
                mini = valeurs[j];
        }
        int y1 = 0, y2 = 0;
        mondeY.ToScreen(mini, y1);
        mondeY.ToScreen(maxi, y2);
        p.drawLine(x, y1, x, y2);
    }
}

} // namespace grapheu
