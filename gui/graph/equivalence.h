#pragma once
// A marker set on the marker curve of a graph: an equivalence point found by parallel tangents,
// a single tangent, a value read with guide lines, a gap or a slope. Each page's marker list of
// the graph owns its markers; the graph owns one spare marker besides.
#include "graph/dessin.h"
#include "util/tavutil_messages.h"

#include <QString>
#include <memory>

class Tgrandeur;

class Tequivalence : public Tdessin {
public:
    // Construction points (x1, y1) and (x2, y2), marker point (ve, phe) and slope pente.
    Tequivalence(double x1, double y1, double x2, double y2, double ve, double phe, double pente,
                 TgrapheTav* graphe);
    // An empty marker, to be filled from a document.
    static std::unique_ptr<Tequivalence> CreateVide(TgrapheTav* graphe);

    double pente = 0; // slope of the tangents, world mondepH per unit of world 0
    double ve = 0;    // marker point
    double phe = 0;
    int vei = 0; // its pixel
    int phei = 0;
    bool correcte = false;     // the last drawing was completed
    Tgrandeur* varY = nullptr; // ordinate quantity of the marker curve
    TindiceMonde mondepH = mondeY;
    TligneRappel ligneRappel = lrEquivalence;
    int indexModele = 0;
    QString commentaire;
    int index1 = 0; // rows of the two construction points on the marker curve
    int index2 = 0;
};
