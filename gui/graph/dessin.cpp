#include "graph/dessin.h"

#include "platform/couleurs.h"

Tdessin::Tdessin(TgrapheTav* gr) : Fgraphe(gr), couleurFond(plateforme::CouleurRGB(couleurFondReticule)) {}

Tdessin::~Tdessin() = default;
