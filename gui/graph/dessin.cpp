#include "graph/dessin.h"

#include "platform/couleurs.h"

Tdessin::Tdessin(TgrapheTav* gr) : Fgraphe(gr), couleurFond(plateforme::CouleurRGB(couleurFondReticule)) {}

Tdessin::~Tdessin() = default;

// Annotations are not drawn yet: the graph paints around them.
void Tdessin::Draw() {}
