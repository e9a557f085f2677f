#pragma once
// The drawing of one curve of a graph, shared by the files that draw its markers and its lines.
// One object lives for one TgrapheTav::TraceCourbe and holds its state: the colour the curve is
// drawn in, the marker geometry, and the pixel buffer of the line.
#include "graph/graphetav.h"

#include <QPoint>
#include <array>

class Tpage;

class TtraceurCourbe {
public:
    TtraceurCourbe(TgrapheTav& graphe, int index);
    TtraceurCourbe(const TtraceurCourbe&) = delete;
    TtraceurCourbe& operator=(const TtraceurCourbe&) = delete;

    // Every plot mode of the curve in the fixed order of the layers.
    void Trace();

    // Points of a line drawn in one go; the next batch starts from the last point of the one
    // before, so that the line stays continuous.
    static constexpr int tailleLot = 1024;

private:
    // ---- Markers (graphetav_courbe.cpp)
    void Points();
    void MiseEnPlaceMotifs();
    int DemiLargeurBarres() const;
    void Point(int i);
    void DessineMotif(int i, int x, int y);
    void MarqueIncertitude(int i, int x, int y);

    // ---- Lines (graphetav_ligne.cpp)
    void Ligne();
    void LigneDecalee();
    // Walks points premier..dernier by pas; every vertex shifted by o right and up. Only an
    // unshifted line has its vertical runs compressed.
    void Marche(int premier, int dernier, int pas, int o);
    void CheminDense(int premier, int dernier);
    // The next point of the line: the segment from the point before is drawn as far as it lies in
    // the plot, cut where it crosses an edge. A point that has no pixel breaks the line.
    void PointDeLigne(double xr, double yr, int o);
    void Rompt();
    void Ajoute(int x, int y);
    void Vide();
    void CompresseColonnes();
    void EnregistreChemin();
    bool Lisse(bool spline, int& premier, int& dernier);
    void PentesLissees(const TVecteur& xs, const TVecteur& ys, int nbre, int premier, int dernier);

    // ---- Shared
    // The abscissa is the sort quantity or the frequency "f": its values increase.
    bool AbscisseTriee() const;
    // Narrows premier..dernier from both ends to points whose column can be drawn.
    void Resserre(int& premier, int& dernier) const;
    // Column of scale value s on world 0, and row on the curve's world, without clipping.
    int Colonne(double s) const;
    int Rangee(double s) const;
    Tpage* Page() const;
    const TVecteur& X() const { return c.valX ? *c.valX : vide; }
    const TVecteur& Y() const { return c.valY ? *c.valY : vide; }

    TgrapheTav& g;
    TCourbe& c;
    const int index;
    Tmonde& mx;
    Tmonde& my;
    const bool polaire;
    int largeurFenetre = 1;
    int dernierPoint = -1; // last point that has values on both axes
    TColor couleur = clBlack;

    // Markers
    Tmotif motif = mCroix;
    bool modePixel = false;
    int demiPixel = 0;
    int demiLargeur = 0; // of bars
    int base = 0;        // row of the foot of bars and samples
    int decalageSpectre = 0;
    int largeurPlume = 1;
    bool brossePleine = false;
    bool couleurIndicateur = false;
    bool couleurSpectre = false;
    bool couleurExpression = false;

    // Line
    std::array<QPoint, tailleLot> tampon{};
    int nombre = 0;
    // The point before, in unrounded pixels, when there is one.
    bool precedentValide = false;
    double xPrecedent = 0;
    double yPrecedent = 0;
    bool compresse = true;
    bool enregistre = false;

    static const TVecteur vide;
};

// Draws the marker shapes that need no data of their own (crosses, circles, squares, diamond)
// centred on (x, y), d pixels from the centre; false for any other marker.
bool DessineFormeSimple(TgrapheTav& g, int x, int y, int d, Tmotif motif);
