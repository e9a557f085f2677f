#pragma once
// What the mouse tools of the variables graph window need beside the window itself: how the
// rubber shapes of the active tool are drawn, and the dialogs and commands a tool opens that
// belong to other parts of the window. Each hook left empty behaves as that dialog cancelled.
#include "graph/typesgraphe.h"
#include "util/maths_vecteur.h"

#include <functional>

class QCursor;
class QTableWidget;
class TgrilleCurseur;
class TgrapheTav;

// The pointer of a tool over the graphs.
QCursor PointeurOutil(Tcurseur outil);

// A grid control shows the texts of a grid the graph filled.
void CopieGrille(const TgrilleCurseur& source, QTableWidget& grille);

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
};

// Rows of the movable tangents placed by themselves on a page of n rows, from the abscissae x and
// the slope column d: the steepest row stepped back to 0.9 of its abscissa (on the model curve
// whose abscissae are xModele and whose last index is etendueModele past its first, when the
// markers go on one), a row before it and a row after it where the slope rises again; -1 for a
// tangent not placed.
struct TtangentesMobiles {
    int centre = -1;
    int avant = -1;
    int apres = -1;
};
TtangentesMobiles PlaceTangentes(const TVecteur& x, const TVecteur& d, int n,
                                 const TVecteur* xModele = nullptr, int etendueModele = 0);
