// Touch gestures of the graphs of the variables graph window: a pinch zooms about the fingers, a
// pan zooms to the rectangle it draws, draws the model bounds, drags a fit bound or moves the
// view, by the tool and the modelling panel at its start.
#include "graphwin/graphvar.h"

#include "graph/bordsrect.h"
#include "graph/graphetav.h"

#include <QGestureEvent>
#include <QPanGesture>
#include <QPinchGesture>

#include <cmath>

namespace {

// The platform gives a pinch as a scale factor: the gesture distance is that of fingers this far
// apart at the start.
constexpr double distanceDoigts = 100;

// Reduces a Qt gesture to the few values PaintBox1Gesture works with. A gesture that is neither a
// pinch nor a pan keeps the genre TinfoGeste starts with.
TinfoGeste InfoGeste(const QGesture& geste)
{
    TinfoGeste info;
    info.debut = geste.state() == Qt::GestureStarted;
    // A cancelled gesture counts as finished, so that the handler still reaches its end branch and
    // does not stay in the middle of a pan.
    info.fin = geste.state() == Qt::GestureFinished || geste.state() == Qt::GestureCanceled;
    if (const auto* pincement = qobject_cast<const QPinchGesture*>(&geste)) {
        info.genre = TinfoGeste::zoom;
        info.Location = pincement->centerPoint().toPoint();
        // A scale factor of 1.25 since the start gives 125 and one of 0.8 gives 80; the zoom is
        // computed from differences between such values.
        info.Distance = static_cast<int>(std::lround(distanceDoigts * pincement->totalScaleFactor()));
    } else if (const auto* glisse = qobject_cast<const QPanGesture*>(&geste)) {
        info.genre = TinfoGeste::pan;
        // The hot spot is where the pan started, in screen coordinates, and the offset is the
        // whole way since then: their sum is where the fingers are now.
        info.Location = (glisse->hotSpot() + glisse->offset()).toPoint();
    }
    return info;
}

} // namespace

bool TFgrapheVariab::FiltreGeste(QObject* objet, QEvent* evenement)
{
    auto* Sender = qobject_cast<QWidget*>(objet);
    if (evenement->type() != QEvent::Gesture || Sender == nullptr)
        return false;
    auto* gestes = static_cast<QGestureEvent*>(evenement);
    for (QGesture* geste : gestes->gestures()) {
        bool Handled = false;
        PaintBox1Gesture(Sender, InfoGeste(*geste), Handled);
        // Acceptance is set gesture by gesture: Handled stays false for a widget that is neither
        // paint box 1 nor 2, and for a genre that is not dealt with.
        gestes->setAccepted(geste, Handled);
    }
    return true;
}

void TFgrapheVariab::PaintBox1Gesture(QWidget* Sender, const TinfoGeste& EventInfo, bool& Handled)
{
    const int index = Sender == PaintBox(1) ? 1 : Sender == PaintBox(2) ? 2 : 0;
    if (index == 0 || EventInfo.genre == TinfoGeste::autre)
        return;
    // The touched graph becomes the current one before the grapheOK test, so a graph that is not
    // ready is selected too and its gesture is consumed without further effect.
    indexGrCourant = index;
    GrapheCourant = Graphes[static_cast<std::size_t>(index)].get();
    TgrapheTav& G = *GrapheCourant;
    Handled = true;
    if (!G.grapheOK)
        return;
    const QPoint P = Sender->mapFromGlobal(EventInfo.Location);
    // The rectangle is retraced to take it off the screen, which needs zoneZoom as it was when
    // drawn: call this before changing zoneZoom.
    const auto effaceRectangle = [this, &G] {
        if (rectangleGeste)
            TraceRectangle(G);
        rectangleGeste = false;
    };

    if (EventInfo.genre == TinfoGeste::zoom) {
        if (EventInfo.debut) {
            // The starting distance is the reference of the first zoom step; a pan under way is
            // dropped with its rectangle.
            FLastDistance = EventInfo.Distance;
            effaceRectangle();
            panEnCours = false;
        } else if (EventInfo.fin) {
            G.useDefaut = true;
        } else if (G.affecteZoom(P, EventInfo.Distance - FLastDistance, true)) {
            MarqueEchelleSauvee(G);
            G.modif.fixe(gmEchelle, true);
            RepaintGraphe(index);
            // The reference moves only when affecteZoom accepted the step, so refused small steps
            // add up: after a refusal at 103 from 100, a distance of 108 is tried as 8, not 5.
            FLastDistance = EventInfo.Distance;
        }
        return;
    }

    // debutZoom is kept in screen coordinates and mapped again at each call. At the start of a pan
    // it still holds the previous gesture's point, so P0 is not used there.
    const QPoint P0 = Sender->mapFromGlobal(debutZoom);
    if (EventInfo.debut) {
        // The effect is chosen once, here, and holds until the fingers lift. A fit bound under the
        // finger wins over the tool, and GetBorne notes in BorneSelect which one it is.
        if (G.GetBorne(P.x(), P.y(), BorneSelect))
            panEffect = panDragBorne;
        else if (Curseur == curZoomAv)
            panEffect = panZoom;
        else if (!PanelModeleOuvert())
            panEffect = panBornes;
        else
            panEffect = panDeplace;
        if (panEffect != panDragBorne)
            effaceRectangle();
        zoneZoom = RectBords(P.x(), P.y(), P.x(), P.y());
        panEnCours = true;
        debutZoom = EventInfo.Location;
        return;
    }
    if (!EventInfo.fin) {
        if (panEffect == panDragBorne) {
            G.SetBorne(P.x(), P.y(), BorneSelect);
        } else {
            // The old rectangle goes before zoneZoom takes the new corners.
            effaceRectangle();
            zoneZoom = RectBords(P0.x(), P0.y(), P.x(), P.y());
            TraceRectangle(G);
            rectangleGeste = true;
        }
        panEnCours = true;
        return;
    }
    switch (panEffect) {
    case panZoom:
        effaceRectangle();
        zoneZoom = RectBords(P0.x(), P0.y(), P.x(), P.y());
        // A rectangle without width or height would give an empty scale: such a pan ends without
        // zooming.
        if (Gauche(zoneZoom) != Droite(zoneZoom) && Haut(zoneZoom) != Bas(zoneZoom)) {
            // The corners are put in order, since the fingers may go any way: a pan from (200,150)
            // to (80,40) gives the rectangle 80, 40, 200, 150.
            G.AffecteZoomAvant(RectBords(std::min(P0.x(), P.x()), std::min(P0.y(), P.y()),
                                         std::max(P0.x(), P.x()), std::max(P0.y(), P.y())),
                               true);
            MarqueEchelleSauvee(G);
        }
        break;
    case panBornes:
        if (!rectangleGeste)
            TraceRectangle(G);
        rectangleGeste = false;
        DefinitBornes(P.x(), P.y());
        break;
    case panDragBorne:
        FinDeplaceBorne();
        break;
    default:
        effaceRectangle();
        // The view follows the fingers from where they started.
        zoneZoom = RectBords(P0.x(), P0.y(), P0.x(), P0.y());
        DeplaceGraphe(P.x(), P.y());
        break;
    }
    panEnCours = false;
    G.modif.fixe(gmEchelle, true);
    RepaintGraphe(index);
}
