/*
 * Sets up, empties and takes apart a graph, and makes the off-screen pictures it is drawn into.
 * The lists own their curves and annotations, while other code holds plain pointers to them, so
 * removal must undo links as well as free memory. Adding a curve only marks its worlds undefined;
 * their ranges are worked out later, when the graph is scaled.
 */
#include "graph/graphetav.h"

#include "graph/couleursgraphe.h"
#include "graph/dessin.h"
#include "graph/equivalence.h"
#include "reglages/options_reglages.h"
#include "util/pages_larges.h"

#include <QImage>
#include <QPen>
#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <utility>

TgrapheTav::TgrapheTav()
{
    monde[mondeX].horizontal = true;
    mondeVecteur[2].vitesse = false;
    for (int i = 1; i <= maxOrdonnee; ++i) {
        TCoordonnee& c = coordonnee[i];
        c.couleur = couleurOrdonnee[static_cast<std::size_t>(i)];
        c.styleT = psSolid;
        c.Motif = motifOrdonnee[static_cast<std::size_t>(i)];
        c.codeCouleur = tSigne;
    }
    CurseurOsc[1].ic = 20;
    CurseurOsc[2].ic = 30;
    CurseurOsc[3].ic = 40;
    // Data cursors not yet placed: the first paint puts them at a third and two thirds.
    CurseurOsc[4].ic = -1;
    CurseurOsc[5].ic = -1;
    OptionGraphe = optionGrapheDefaut;
    EquivalenceTampon = std::make_unique<Tequivalence>(0, 0, 0, 0, 0, 0, 0, this);
    bitmapTav = std::make_unique<QImage>();
    raz();
}

// The lists free their items (curves, annotations, markers) and the spare marker goes with its
// holder; the markers and annotations are freed while the graph they point at still stands.
TgrapheTav::~TgrapheTav()
{
    // Cleared by hand because members are otherwise destroyed in reverse order of declaration,
    // markers first and curves last.
    courbes.Clear();
    Dessins.Clear();
    ResetEquivalence();
    EquivalenceTampon.reset();
}

void TgrapheTav::raz()
{
    // Pointers returned earlier by AjouteCourbe dangle from here on.
    courbes.Clear();
    monde[mondeX].defini = false;
    grapheOK = false;
    AutoTick = true;
    useDefaut = false;
    useZoom = false;
    useDefautX = false;
    borneVisible = true;
}

void TgrapheTav::ResetEquivalence()
{
    for (TlisteEquivalence& liste : Equivalences) {
        liste.Clear();
    }
}

void TgrapheTav::SupprimeDessin(Tdessin* d)
{
    // The list is searched by address before d is read, so a pointer no longer in it is ignored.
    if (d == nullptr || Dessins.IndexOf(d) < 0) {
        return;
    }
    if (DessinCourant == d) {
        DessinCourant = nullptr;
        posDessinCourant = sdNone;
    }
    if (Tdessin* ligne = d->proprietaire) {
        ligne->sousDessin = nullptr;
        ligne->TexteLigne = tlNone;
    }
    // Read now, because Remove frees d.
    Tdessin* legende = d->sousDessin;
    Dessins.Remove(d);
    if (legende != nullptr) {
        // Without this the nested call would write through the caption's link into the line just
        // freed.
        legende->proprietaire = nullptr;
        SupprimeDessin(legende);
    }
}

TCourbe* TgrapheTav::AjouteCourbe(TVecteurPartage AX, TVecteurPartage AY, TindiceMonde Am, int Nbre,
                                  Tgrandeur* grandeurX, Tgrandeur* grandeurY, int Apage)
{
    assert(Am >= 0 && Am <= maxMonde);
    // The last two row arguments are inclusive: Nbre = 5 gives rows 0 to 4.
    auto courbe = std::make_unique<TCourbe>(std::move(AX), std::move(AY), 0, Nbre - 1, grandeurX, grandeurY);
    const auto entree = static_cast<std::size_t>(IndexCouleurPage(Apage));
    courbe->Page = Apage;
    courbe->Couleur = CouleurPageDefaut(Apage);
    courbe->StyleT = styleCourbe[entree];
    courbe->Motif = motifCourbe[entree];
    courbe->iMondeC = Am;
    // Taken before the move, which leaves courbe null.
    TCourbe* resultat = courbe.get();
    courbes.Add(std::move(courbe));
    monde[static_cast<std::size_t>(Am)].defini = false;
    monde[mondeX].defini = false;
    monde[static_cast<std::size_t>(Am)].Axe = grandeurY;
    monde[mondeX].Axe = grandeurX;
    return resultat;
}

std::unique_ptr<QImage> ImageGraphe(QSize taille, const QColor& fond)
{
    std::unique_ptr<QImage> image;
    // Four bytes per pixel: 1920 × 1080 gives rows of 7680 bytes and 8,294,400 in all. Negative
    // sizes count as zero and take the fallback branch.
    const qsizetype ligne = qsizetype{4} * std::max(taille.width(), 0);
    const qsizetype octets = ligne * std::max(taille.height(), 0);
    void* memoire = octets > 0 ? std::malloc(static_cast<std::size_t>(octets)) : nullptr;
    if (memoire != nullptr) {
        PrepareEcriture(memoire, static_cast<std::size_t>(octets));
        // The image borrows the block and frees it through the lambda once its last sharing copy
        // goes, so malloc must stay paired with free.
        image = std::make_unique<QImage>(
            static_cast<uchar*>(memoire), taille.width(), taille.height(), ligne, QImage::Format_RGB32,
            [](void* m) { std::free(m); }, memoire);
    } else {
        image = std::make_unique<QImage>(taille, QImage::Format_RGB32);
    }
    image->fill(fond);
    return image;
}

void EchelleHorsEcran(const TgrapheTav& G, QSize boite, const QColor& fond,
                      const std::function<void(QImage&)>& dessine)
{
    // The second size is tried only if the first is skipped or leaves grapheOK false; the picture
    // is discarded and only G's state remains.
    for (const QSize taille : {boite, QSize(640, 400)}) {
        if (taille.width() < 2 || taille.height() < 2)
            continue;
        QImage image(taille, QImage::Format_RGB32);
        image.fill(fond);
        dessine(image);
        if (G.grapheOK)
            return;
    }
}
