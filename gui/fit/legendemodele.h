#pragma once
// The fit caption of a graph: a framed text annotation whose lines are the placeholders of the
// fitted models and parameters chosen ("%M" + model, "%P" + parameter), expanded each time it is
// drawn.
#include <vector>

class TgrapheTav;
class Tdessin;

// Writes the caption on G: the first text annotation whose first line holds "%M" is emptied and
// reused, else a new one is made. It shows models (1-based) and then parameters (1-based),
// placed at the middle of the abscissa range and 1/32 of the first ordinate range below its top.
// With nothing to show, the caption is removed (nullptr).
Tdessin* EcritLegendeModele(TgrapheTav& G, const std::vector<int>& modeles,
                            const std::vector<int>& parametres);
// Makes d a framed text of height 4 without reference line, centred on the abscissa range and
// 1/fraction of the first ordinate range below its top.
void PlaceCadreModele(const TgrapheTav& G, Tdessin& d, int fraction);
// Removes every text annotation of G whose first line holds "%M".
void SupprimeLegendeModele(TgrapheTav& G);
