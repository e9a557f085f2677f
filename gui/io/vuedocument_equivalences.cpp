// The equivalence points that the pages of the native document keep: the markers of the first
// graph of the variables graph window.
#include "io/vuedocument.h"

#include "graph/equivalence.h"
#include "graph/graphetav.h"
#include "graphwin/graphvar.h"

#include <cmath>

namespace {

TgrapheTav* GrapheMarqueurs()
{
    return FgrapheVariab != nullptr ? FgrapheVariab->Graphes[1].get() : nullptr;
}

bool MemeReel(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

// A marker read from the window's block, which keeps no construction points: they stand where an
// empty marker has them.
bool SansConstruction(const Tequivalence& e)
{
    return e.x1 == 1 && e.y1 == 1 && e.x2 == 1 && e.y2 == 1 && e.x1i == 0 && e.y1i == 0 && e.x2i == 0 &&
           e.y2i == 0;
}

void Construction(Tequivalence& e, const TdonneesEquivalence& d)
{
    e.x1 = d.x1;
    e.y1 = d.y1;
    e.x2 = d.x2;
    e.y2 = d.y2;
    e.x1i = d.x1i;
    e.y1i = d.y1i;
    e.x2i = d.x2i;
    e.y2i = d.y2i;
}

} // namespace

std::vector<TdonneesEquivalence> TvueDocumentProgramme::Equivalences(int page) const
{
    const TgrapheTav* G = GrapheMarqueurs();
    if (G == nullptr)
        return TvueDocumentMemoire::Equivalences(page);
    std::vector<TdonneesEquivalence> points;
    if (page < 1 || page >= nbreListesEquivalence)
        return points;
    const TlisteEquivalence& marqueurs = G->Equivalences[static_cast<std::size_t>(page)];
    for (int k = 0; k < marqueurs.Count(); ++k) {
        const Tequivalence& e = *marqueurs[k];
        points.push_back({e.pente, e.ve, e.phe, e.x1, e.y1, e.x2, e.y2, e.x1i, e.y1i, e.x2i, e.y2i});
    }
    return points;
}

void TvueDocumentProgramme::AjouteEquivalence(int page, const TdonneesEquivalence& d)
{
    TgrapheTav* G = GrapheMarqueurs();
    if (G == nullptr) {
        TvueDocumentMemoire::AjouteEquivalence(page, d);
        return;
    }
    if (page < 1 || page >= nbreListesEquivalence)
        return;
    TlisteEquivalence& marqueurs = G->Equivalences[static_cast<std::size_t>(page)];
    // The window's block, read first, gave the same marker without its construction: the page
    // completes it rather than adding it a second time.
    for (int k = 0; k < marqueurs.Count(); ++k) {
        Tequivalence& e = *marqueurs[k];
        if (MemeReel(e.pente, d.pente) && MemeReel(e.ve, d.ve) && MemeReel(e.phe, d.phe) &&
            SansConstruction(e)) {
            Construction(e, d);
            return;
        }
    }
    auto e = std::make_unique<Tequivalence>(d.x1, d.y1, d.x2, d.y2, d.ve, d.phe, d.pente, G);
    Construction(*e, d);
    marqueurs.Add(std::move(e));
    G->modif.fixe(gmEquivalence, true);
}
