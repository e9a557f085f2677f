#include "graph/equivalence.h"

Tequivalence::Tequivalence(double x1, double y1, double x2, double y2, double ve, double phe, double pente,
                           TgrapheTav* graphe)
    : Tdessin(graphe), pente(pente), ve(ve), phe(phe)
{
    this->x2 = x2;
    this->y2 = y2;
    this->x1 = x1;
    this->y1 = y1;
}

std::unique_ptr<Tequivalence> Tequivalence::CreateVide(TgrapheTav* graphe)
{
    auto e = std::make_unique<Tequivalence>(1, 1, 1, 1, 10, 10, 1, graphe);
    e->pen.couleur = clBlack;
    return e;
}
