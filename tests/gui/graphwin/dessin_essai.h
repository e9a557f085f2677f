#pragma once
// Annotations the graph tests put on a graph.
#include "graph/dessin.h"
#include "graph/graphetav.h"

#include <memory>

// A line annotation of page 1 from (x1, y1) to (x2, y2) of world `monde`, added to the graph.
inline Tdessin* AjouteLigneDessin(TgrapheTav& G, double x1, double y1, double x2, double y2,
                                  TindiceMonde monde = mondeY)
{
    auto d = std::make_unique<Tdessin>(&G);
    d->isTexte = false;
    d->NumPage = 1;
    d->iMonde = monde;
    d->x1 = x1;
    d->y1 = y1;
    d->x2 = x2;
    d->y2 = y2;
    Tdessin* ligne = d.get();
    G.Dessins.Add(std::move(d));
    return ligne;
}
