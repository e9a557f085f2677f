// Pens, brushes and texts of a graph: every drawing of the graph kernel sets the canvas through
// these, so that widths follow the output's resolution and black-and-white printing turns every
// pen black.
#include "graph/graphetav.h"

#include "graph/sortiegraphe.h"
#include "platform/canevas.h"
#include "platform/couleurs.h"

#include <QBrush>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <algorithm>

namespace {

QColor CouleurPlume(TColor couleur)
{
    return plateforme::VersQColor(impressionMono ? clBlack : couleur);
}

} // namespace

int TgrapheTav::PenWidthResolution(int pixelsParPouce)
{
    return std::max(1, pixelsParPouce / 96);
}

void TgrapheTav::CreateSolidBrush(TColor couleur)
{
    if (canvas != nullptr) {
        canvas->setBrush(QBrush(plateforme::VersQColor(couleur), Qt::SolidPattern));
    }
}

void TgrapheTav::createHatchBrush(int aCode, TColor couleur)
{
    if (canvas != nullptr) {
        canvas->setBrush(QBrush(plateforme::VersQColor(couleur), plateforme::StyleBrosse(aCode)));
    }
}

void TgrapheTav::CreatePen(TPenStyle aStyle, int aWidth, TColor couleur)
{
    const int largeur = aWidth * penWidth;
    const QColor c = CouleurPlume(couleur);
    if (aStyle != psSolid && largeur > 1) {
        // Only such a pen keeps its dashes or dots when wider than one pixel; the graph keeps it
        // until the next one.
        oldPen = std::make_unique<QPen>(QBrush(c, Qt::SolidPattern), largeur, plateforme::StylePlume(aStyle),
                                        Qt::SquareCap, Qt::MiterJoin);
        if (canvas != nullptr) {
            canvas->setPen(*oldPen);
        }
        return;
    }
    if (canvas != nullptr) {
        canvas->setPen(QPen(c, largeur, plateforme::StylePlume(aStyle), Qt::RoundCap, Qt::RoundJoin));
    }
}

void TgrapheTav::CreatePenFin(TPenStyle aStyle, TColor couleur)
{
    if (canvas == nullptr) {
        return;
    }
    // On paper a dotted line of one printer dot would look solid: its dots take the size they
    // have on the screen, with square ends, as round ones would close the gaps.
    const int largeur = impressionEnCours && aStyle != psSolid ? std::max(1, PixelsPerInchY / 96) : 1;
    if (largeur > 1) {
        canvas->setPen(
            QPen(CouleurPlume(couleur), largeur, plateforme::StylePlume(aStyle), Qt::FlatCap, Qt::MiterJoin));
        return;
    }
    canvas->setPen(
        QPen(CouleurPlume(couleur), 1, plateforme::StylePlume(aStyle), Qt::RoundCap, Qt::RoundJoin));
}

void TgrapheTav::SetTextAlign(int aligne)
{
    alignement = aligne;
}

int TgrapheTav::LargeurTexte(const QString& S) const
{
    return canvas != nullptr ? QFontMetrics(canvas->font()).horizontalAdvance(S) : 0;
}

int TgrapheTav::HauteurTexte() const
{
    return canvas != nullptr ? QFontMetrics(canvas->font()).height() : 0;
}

void TgrapheTav::MyTextOut(int x, int y, const QString& S)
{
    if (canvas == nullptr) {
        return;
    }
    const QFontMetrics fm(canvas->font());
    const int largeur = fm.horizontalAdvance(S);
    const int hauteur = fm.height();
    // The baseline code (24) holds the bottom bit and is taken as bottom.
    const bool bas = (alignement & alignBas) != 0;
    const bool centre = (alignement & alignCentre) == alignCentre;
    const bool droite = (alignement & alignDroite) != 0;
    const bool vertical = orientationFonte == 900;
    if (!vertical) {
        if (bas) {
            y -= hauteur;
        }
        if (centre) {
            x -= largeur / 2;
        } else if (droite) {
            x -= largeur;
        }
    } else {
        // The text runs upwards from (x, y) with its top on the left: it spans x .. x + height
        // and y − width .. y.
        if (bas) {
            x -= hauteur;
        }
        if (centre) {
            y += largeur / 2;
        } else if (droite) {
            y += largeur;
        }
    }
    const QPen plume = canvas->pen();
    canvas->setPen(plateforme::VersQColor(couleurFonte));
    if (vertical) {
        canvas->save();
        canvas->translate(x, y);
        canvas->rotate(-90);
        canvas->drawText(0, fm.ascent(), S);
        canvas->restore();
    } else {
        canvas->drawText(x, y + fm.ascent(), S);
    }
    canvas->setPen(plume);
}

void TgrapheTav::MyTextOutFond(int x, int y, const QString& S, TColor couleur)
{
    if (canvas == nullptr) {
        return;
    }
    const QColor fenetre = plateforme::VersQColor(clWindow);
    auto brosseFenetre = [this, &fenetre] {
        QBrush brosse = canvas->brush();
        brosse.setColor(fenetre);
        canvas->setBrush(brosse);
    };
    if (impressionEnCours && impressionMono) {
        canvas->setBackgroundMode(Qt::TransparentMode);
        brosseFenetre();
        MyTextOut(x, y, S);
        return;
    }
    canvas->setBackground(QBrush(plateforme::VersQColor(couleur)));
    canvas->setBackgroundMode(Qt::OpaqueMode);
    MyTextOut(x, y, S);
    canvas->setBackgroundMode(Qt::TransparentMode);
    brosseFenetre();
}

void TgrapheTav::Segment(int x1, int y1, int x2, int y2)
{
    if (canvas != nullptr) {
        canvas->drawLine(x1, y1, x2, y2);
    }
}

void TgrapheTav::SetPenMode(TpenMode mode)
{
    if (canvas != nullptr) {
        plateforme::AppliqueModePlume(*canvas, mode);
    }
}

namespace {

// The painter's rectangle of a corner pair whose second corner is excluded, in either order;
// empty when the pair spans no pixel.
QRect RectangleCoins(int x1, int y1, int x2, int y2)
{
    return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                 QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1));
}

} // namespace

void TgrapheTav::Ellipse(int x1, int y1, int x2, int y2)
{
    const QRect r = RectangleCoins(x1, y1, x2, y2);
    if (canvas != nullptr && r.isValid()) {
        // The painter outlines a rectangle one pixel wider and higher than the one it is given.
        canvas->drawEllipse(r.adjusted(0, 0, -1, -1));
    }
}

void TgrapheTav::Rectangle(int x1, int y1, int x2, int y2)
{
    const QRect r = RectangleCoins(x1, y1, x2, y2);
    if (canvas != nullptr && r.isValid()) {
        canvas->drawRect(r.adjusted(0, 0, -1, -1));
    }
}

void TgrapheTav::Polyline(const QPoint* points, int nombre)
{
    if (canvas != nullptr && nombre > 1) {
        canvas->drawPolyline(points, nombre);
    }
}
