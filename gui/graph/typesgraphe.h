#pragma once
// Index types, enumerations and sets shared by the graph object, its curves, annotations and
// markers, and the graph windows, beside those of the curve settings (shell/typescourbe.h). The
// order of every enumeration is fixed: documents store enumerations as their ordinal and sets as
// their bit value.
#include "model/compile_types.h"
#include "reglages/options_reglages.h"
#include "shell/typescourbe.h"

#include <cstdint>

// ---- Indices (those of the curve settings are in shell/typescourbe.h)

// Cursor records: 1..3 crosshairs, 4 and 5 the data cursors.
inline constexpr int maxCurseur = 5;
// Marker lists of a graph: one per page number 0..32.
inline constexpr int nbreListesEquivalence = NbreMaxPages + 1;

// ---- Graph state

// What the owner of a graph must rebuild before the next paint.
enum TmodifGraphe : std::uint8_t {
    gmEchelle,
    gmOptions,
    gmXY,
    gmValeurs,
    gmModele,
    gmPage,
    gmValeurModele,
    gmEquivalence
};
using TsetModifGraphe = Tensemble<TmodifGraphe>;

// What the data-cursor read-out shows (ToptionCurseur: coX, coY, coPente, coDeltaX, coDeltaY).
using TsetOptionCurseur = Tensemble<ToptionCurseur>;
inline constexpr int nbreOptionsCurseur = coDeltaY + 1;

// The mouse tool of a graph window.
enum Tcurseur : std::uint8_t {
    curSelect,
    curTexte,
    curLigne,
    curEfface,
    curReticule,
    curReticuleData,
    curEquivalence,
    curOrigine,
    curModele,
    curZoomAv,
    curModeleGr,
    curBornes,
    curMove,
    curReticuleModele,
    curXMini,
    curXMaxi,
    curYMini,
    curYMaxi,
    curReticuleDataNew
};

// Look of a fit-bound handle: start or end of the fitted rows, as a point or a vertical bar, or
// none.
enum TstyleBorne : std::uint8_t { bsDebut, bsFin, bsDebutVert, bsFinVert, bsAucune };

// A fit-bound handle found under the mouse: its pixel, the model line whose interval it limits
// (0 none), the curve whose rows it bounds (index in the graph's curves) and its look.
struct Tborne {
    int Xb = 0;
    int Yb = 0;
    int IndexModele = 0;
    int IndexCourbe = 0;
    TstyleBorne style = bsAucune;
};

// ---- Annotations

// The part of an annotation under the mouse.
enum TselectDessin : std::uint8_t { sdNone, sdCadre, sdPoint1, sdPoint2, sdCentre, sdHoriz, sdVert };

// The part of a marker under the mouse.
enum TselectEquivalence : std::uint8_t {
    seNone,
    sePente1,
    sePoint1,
    sePoint2,
    sePointEq,
    sePente2,
    sePenteEq
};

// Role of an annotation: the user's own, an animation text, the label of a curve point, the
// caption of a line, a spectral line label.
enum Tidentification : std::uint8_t { identNone, identAnimation, identCoord, identDroite, identRaie };

// Caption of a line: none, its slope, its equation, its gap in y or in x.
enum TtexteLigne : std::uint8_t { tlNone, tlPente, tlEquation, tlEcartY, tlEcartX };

// Drag in progress on a time interval: none, its start edge, its end edge, the whole interval.
enum TcurseurTemps : std::uint8_t { curNormal, curDebut, curFin, curDeplace };

// Colour, style and width of the lines and texts of an annotation.
struct Tplume {
    TColor couleur = clBlack;
    TPenStyle style = psSolid;
    int largeur = 1;
};
