#pragma once
// What the mouse tools of the variables graph window need beside the window itself: how the
// rubber shapes of the active tool are drawn, and the dialogs and commands a tool opens that
// belong to other parts of the window. Each hook left empty behaves as that dialog cancelled.
#include "graph/typesgraphe.h"

#include <functional>

class QCursor;
class TgrapheTav;

// The pointer of a tool over the graphs.
QCursor PointeurOutil(Tcurseur outil);

// Pen and brush of the rubber shapes of the active tool (zoom and bounds rectangles, the
// graphical model handles, crosshairs), drawn with the inverting pen over the cached picture.
struct TreglageTrace {
    TColor couleurPlume = clBlack;
    TPenStyle stylePlume = psSolid;
    bool brosseSolide = false;
    TColor couleurBrosse = clWindow;
};

struct TcrochetsOutils {
    // The data cursor dialog on that graph; true when it ends with OK.
    std::function<bool(TgrapheTav&)> reticuleData;
    // The tangent dialog; true on OK, with its "Deletion of existing tangents" box in suppression.
    std::function<bool(bool& suppression)> choixTangente;
    // The axes and curves dialog of the current graph.
    std::function<void()> coordonnees;
    // The marker table of the fitted model curve, opened by the fit crosshairs.
    std::function<void()> curseurModele;
    // Fits again after a fit bound moved; empty: the window posts itself a fit request.
    std::function<void()> ajustement;
};
