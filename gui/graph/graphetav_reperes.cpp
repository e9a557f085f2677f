// The annotations that stand for the page markers of the document: a label at the top of the
// plot and a dotted vertical guide at the marker's abscissa, remade at every paint.
#include "graph/dessin.h"
#include "graph/graphetav.h"
#include "model/compile_document.h"

void TgrapheTav::SetRepere()
{
    for (int i = 0; i < Dessins.Count();) {
        if (Dessins[i]->repere != nullptr) {
            SupprimeDessin(Dessins[i]);
        } else {
            ++i;
        }
    }
    if (pageCourante < 1 || pageCourante > NbrePages || tabPages[static_cast<std::size_t>(pageCourante)] == nullptr) {
        return;
    }
    // Markers stand on the first quantity, against a quantity of the rows.
    const TCoordonnee& c = coordonnee[1];
    if (c.codeX != 0 || c.codeY == grandeurInconnue) {
        return;
    }
    const Tgrandeur* ordonnee = tabGrandeurs[c.codeY];
    if (ordonnee == nullptr || ordonnee->genreG != Variable) {
        return;
    }
    const TindiceMonde m = c.iMondeC >= mondeY && c.iMondeC <= maxMonde ? c.iMondeC : mondeY;
    // The top of the world is a scale value (a decade on a log scale); the annotation holds
    // physical values.
    const Tmonde& w = monde[static_cast<std::size_t>(m)];
    const double haut = VersPhysique(w, w.maxi);
    TlisteRepere& reperes = tabPages[static_cast<std::size_t>(pageCourante)]->ListeRepere;
    for (int k = 0; k < reperes.Count(); ++k) {
        Trepere& r = reperes.Items(k);
        auto d = std::make_unique<Tdessin>(this);
        d->x1 = r.Valeur;
        d->x2 = r.Valeur;
        d->y1 = haut;
        d->y2 = haut;
        d->iMonde = m;
        d->pen.style = psDot;
        d->pen.couleur = clBlue;
        d->isOpaque = true;
        d->MotifTexte = mtVert;
        d->vertical = false;
        d->Texte = QStringList{r.Texte};
        d->repere = &r;
        d->NumPage = pageCourante;
        Dessins.Add(std::move(d));
    }
}
