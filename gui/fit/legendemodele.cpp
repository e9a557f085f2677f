/*
 * Maintains the model caption as an ordinary entry of the graph's Dessins, with no pointer kept to
 * it. The "%M" in its first line is the sole mark by which writing and removal recognise it.
 * Writing therefore searches first, refills what it finds, and adds a new drawing when the search
 * fails.
 */
#include "fit/legendemodele.h"

#include "graph/dessin.h"
#include "graph/graphetav.h"
#include "graph/monde.h"
#include "reglages/options_reglages.h"

#include <memory>

namespace {

bool EstLegendeModele(const Tdessin& d)
{
    // The emptiness test must precede first(), which needs a non-empty list.
    return d.isTexte && !d.Texte.isEmpty() && d.Texte.first().contains(QStringLiteral("%M"));
}

Tdessin* LegendeModele(const TgrapheTav& G)
{
    for (int i = 0; i < G.Dessins.Count(); ++i)
        if (EstLegendeModele(*G.Dessins[i]))
            return G.Dessins[i];
    return nullptr;
}

} // namespace

void PlaceCadreModele(const TgrapheTav& G, Tdessin& d, int fraction)
{
    d.isTexte = true;
    d.avecCadre = true;
    d.avecLigneRappel = false;
    d.hauteur = 4;
    d.iMonde = mondeY;
    const Tmonde& x = G.monde[mondeX];
    const Tmonde& y = G.monde[mondeY];
    d.x1 = (x.mini + x.maxi) / 2;
    d.x2 = d.x1;
    // On a range from 0 to 16 with fraction 32, the text stands at 15.5. Both end points coincide.
    d.y1 = y.maxi - (y.maxi - y.mini) / fraction;
    d.y2 = d.y1;
}

Tdessin* EcritLegendeModele(TgrapheTav& G, const std::vector<int>& modeles,
                            const std::vector<int>& parametres)
{
    // A caption of nothing would be an empty frame that no later command finds again.
    if (modeles.empty() && parametres.empty()) {
        SupprimeLegendeModele(G);
        return nullptr;
    }
    Tdessin* d = LegendeModele(G);
    // Owns a new drawing until it is handed to the graph; d merely points to it and stays
    // null-free from here on.
    std::unique_ptr<Tdessin> nouveau;
    if (d == nullptr) {
        nouveau = std::make_unique<Tdessin>(&G);
        d = nouveau.get();
    }
    // A reused caption is reset completely, position included, so one that had been moved returns
    // to the default place.
    d->Texte.clear();
    PlaceCadreModele(G, *d, 32);
    d->vertical = false;
    d->pen.couleur = couleurModele[1];
    d->Identification = identNone;
    d->paramModeleBrut = true;
    d->NumPage = 0;
    d->isTitre = false;
    // The first line holds a model whenever one is shown, so that the caption is found again.
    for (int k : modeles)
        d->Texte << QStringLiteral("%M") + QString::number(k);
    // Models 1 and 3 with parameter 2 give the lines "%M1", "%M3" and "%P2".
    for (int k : parametres)
        d->Texte << QStringLiteral("%P") + QString::number(k);
    if (nouveau)
        G.Dessins.Add(std::move(nouveau));
    return d;
}

void SupprimeLegendeModele(TgrapheTav& G)
{
    // Going down means a removal shifts just the entries already examined. The repeated bound test
    // covers a removal that shortens the list by more than one.
    for (int i = G.Dessins.Count() - 1; i >= 0; --i)
        if (i < G.Dessins.Count() && EstLegendeModele(*G.Dessins[i]))
            G.SupprimeDessin(G.Dessins[i]);
}
