// The graphs' own data of each page follow the page: a page deleted, sorted or grouped takes its
// markers, its annotations and its settings with it, and a deleted page put back by Undo finds
// them again, as the document held them before the deletion.
#include "graph/dessin.h"
#include "graph/equivalence.h"
#include "graph/graphetav.h"
#include "graph/transfertgraphe.h"
#include "graphwin/graphvar.h"
#include "model/compile_page.h"
#include "model/compile_undo.h"

#include <algorithm>
#include <set>

namespace {

constexpr int premierGrapheSuivi = 1;
constexpr int dernierGrapheSuivi = 3;
constexpr int nbreSlotsReglages = 13;

} // namespace

struct TFgrapheVariab::TpagePartie {
    std::array<TlisteEquivalence, dernierGrapheSuivi + 1> marqueurs;
    // The annotations of the page with the place each held in its graph's list.
    std::array<std::vector<std::pair<int, std::unique_ptr<Tdessin>>>, dernierGrapheSuivi + 1> dessins;
    std::unique_ptr<TtransfertGraphe> reglages;
    bool calculLu = false;
    bool inacheveLu = false;
};

void TFgrapheVariab::SuitDonneesPages(std::array<bool, NbreMaxPages + 1>& lus,
                                      std::array<bool, NbreMaxPages + 1>& inacheves)
{
    const std::array<const Tpage*, NbreMaxPages + 1>& avant = pagesDesDrapeaux;
    const int nbre = std::min(NbrePages, NbreMaxPages);
    // The number each page known before has now; 0 when it left the document.
    std::array<int, NbreMaxPages + 1> place{};
    // The number a page had before, for each page now: -1 for none (a slot nobody knew stays).
    std::array<int, NbreMaxPages + 1> source{};
    source.fill(-1);
    bool change = false;
    for (int q = 1; q <= NbreMaxPages; ++q) {
        const Tpage* page = avant[static_cast<std::size_t>(q)];
        if (page == nullptr)
            continue;
        for (int p = 1; p <= nbre; ++p)
            if (tabPages[p].get() == page) {
                place[static_cast<std::size_t>(q)] = p;
                source[static_cast<std::size_t>(p)] = q;
                break;
            }
        change = change || place[static_cast<std::size_t>(q)] != q;
    }
    std::array<std::shared_ptr<TpagePartie>, NbreMaxPages + 1> revenues{};
    for (int p = 1; p <= nbre; ++p) {
        const auto trouvee = pagesParties.find(tabPages[p].get());
        if (trouvee == pagesParties.end())
            continue;
        if (source[static_cast<std::size_t>(p)] < 0) {
            revenues[static_cast<std::size_t>(p)] = trouvee->second;
            source[static_cast<std::size_t>(p)] = 0;
            change = true;
        }
        pagesParties.erase(trouvee);
    }
    if (change) {
        // A slot no page known before moved into keeps what it held.
        for (int q = 1; q <= NbreMaxPages; ++q)
            if (avant[static_cast<std::size_t>(q)] == nullptr && source[static_cast<std::size_t>(q)] < 0 &&
                std::find(place.begin(), place.end(), q) == place.end())
                source[static_cast<std::size_t>(q)] = q;

        // What the pages that left held waits for Undo, as long as Undo can bring them back.
        std::array<std::shared_ptr<TpagePartie>, NbreMaxPages + 1> parties{};
        for (int q = 1; q <= NbreMaxPages; ++q) {
            const Tpage* page = avant[static_cast<std::size_t>(q)];
            if (page == nullptr || place[static_cast<std::size_t>(q)] != 0)
                continue;
            auto partie = std::make_shared<TpagePartie>();
            partie->calculLu = ModeleCalcLu[static_cast<std::size_t>(q)];
            partie->inacheveLu = ModeleInacheveLu[static_cast<std::size_t>(q)];
            parties[static_cast<std::size_t>(q)] = partie;
            if (pileSauvegarde.GardePage(page))
                pagesParties[page] = partie;
        }

        for (int g = premierGrapheSuivi; g <= dernierGrapheSuivi; ++g) {
            TgrapheTav& G = *Graphes[static_cast<std::size_t>(g)];
            // The markers, page by page (list 0 belongs to no page).
            std::array<TlisteEquivalence, nbreListesEquivalence> nouvelles;
            for (int q = 1; q <= NbreMaxPages; ++q)
                if (parties[static_cast<std::size_t>(q)]) {
                    TlisteEquivalence& partants = parties[static_cast<std::size_t>(q)]->marqueurs[static_cast<std::size_t>(g)];
                    partants.Echange(G.Equivalences[static_cast<std::size_t>(q)]);
                    if (G.EquivalenceCourante != nullptr && partants.IndexOf(G.EquivalenceCourante) >= 0)
                        G.EquivalenceCourante = nullptr;
                }
            for (int p = 1; p <= NbreMaxPages; ++p) {
                const int q = source[static_cast<std::size_t>(p)];
                if (revenues[static_cast<std::size_t>(p)])
                    nouvelles[static_cast<std::size_t>(p)].Echange(revenues[static_cast<std::size_t>(p)]->marqueurs[static_cast<std::size_t>(g)]);
                else if (q > 0)
                    nouvelles[static_cast<std::size_t>(p)].Echange(G.Equivalences[static_cast<std::size_t>(q)]);
            }
            for (int p = 1; p <= NbreMaxPages; ++p)
                G.Equivalences[static_cast<std::size_t>(p)].Echange(nouvelles[static_cast<std::size_t>(p)]);

            // The annotations of a page that left go with it, and so do the line and the label
            // that make one annotation together.
            std::set<const Tdessin*> partants;
            for (int i = 0; i < G.Dessins.Count(); ++i) {
                const Tdessin* d = G.Dessins[i];
                if (d->NumPage >= 1 && d->NumPage <= NbreMaxPages && parties[static_cast<std::size_t>(d->NumPage)])
                    partants.insert(d);
            }
            for (int i = 0; i < G.Dessins.Count(); ++i) {
                const Tdessin* d = G.Dessins[i];
                if (partants.count(d) == 0)
                    continue;
                for (const Tdessin* lie : {static_cast<const Tdessin*>(d->sousDessin), static_cast<const Tdessin*>(d->proprietaire)})
                    if (lie != nullptr)
                        partants.insert(lie);
            }
            int retires = 0;
            for (int i = 0; i < G.Dessins.Count();) {
                Tdessin* d = G.Dessins[i];
                if (partants.count(d) == 0) {
                    if (d->NumPage >= 1 && d->NumPage <= NbreMaxPages && avant[static_cast<std::size_t>(d->NumPage)] != nullptr)
                        d->NumPage = place[static_cast<std::size_t>(d->NumPage)];
                    ++i;
                    continue;
                }
                if (G.DessinCourant == d) {
                    G.DessinCourant = nullptr;
                    G.posDessinCourant = sdNone;
                }
                const int numero = d->NumPage;
                std::unique_ptr<Tdessin> pris = G.Dessins.Prend(i);
                const int q = numero >= 1 && numero <= NbreMaxPages ? numero : 0;
                TpagePartie* partie = q > 0 ? parties[static_cast<std::size_t>(q)].get() : nullptr;
                if (partie == nullptr)
                    for (const auto& autre : parties)
                        if (autre)
                            partie = autre.get();
                if (partie != nullptr)
                    partie->dessins[static_cast<std::size_t>(g)].emplace_back(i + retires, std::move(pris));
                ++retires;
            }
            for (int p = 1; p <= NbreMaxPages; ++p)
                if (revenues[static_cast<std::size_t>(p)])
                    for (auto& [index, d] : revenues[static_cast<std::size_t>(p)]->dessins[static_cast<std::size_t>(g)]) {
                        if (d->NumPage >= 1)
                            d->NumPage = p;
                        G.Dessins.Insere(index, std::move(d));
                    }
        }

        // The graph settings of each page: page p keeps them in slot (p - 1) mod 13 + 1.
        std::array<std::unique_ptr<TtransfertGraphe>, nbreSlotsReglages + 1> reglages;
        for (int q = 1; q <= nbreSlotsReglages; ++q)
            if (parties[static_cast<std::size_t>(q)])
                parties[static_cast<std::size_t>(q)]->reglages = std::move(transfertPages[static_cast<std::size_t>(q)]);
        for (int p = 1; p <= nbreSlotsReglages; ++p) {
            const int q = source[static_cast<std::size_t>(p)];
            if (revenues[static_cast<std::size_t>(p)])
                reglages[static_cast<std::size_t>(p)] = std::move(revenues[static_cast<std::size_t>(p)]->reglages);
            else if (q > 0 && q <= nbreSlotsReglages)
                reglages[static_cast<std::size_t>(p)] = std::move(transfertPages[static_cast<std::size_t>(q)]);
        }
        for (int p = 1; p <= nbreSlotsReglages; ++p)
            transfertPages[static_cast<std::size_t>(p)] = std::move(reglages[static_cast<std::size_t>(p)]);

        for (int p = 1; p <= NbreMaxPages; ++p)
            if (const std::shared_ptr<TpagePartie>& revenue = revenues[static_cast<std::size_t>(p)]) {
                lus[static_cast<std::size_t>(p)] = revenue->calculLu;
                inacheves[static_cast<std::size_t>(p)] = revenue->inacheveLu;
            }
    }
    // A deletion Undo can no longer reach takes what waited for it.
    for (auto it = pagesParties.begin(); it != pagesParties.end();)
        it = pileSauvegarde.GardePage(it->first) ? std::next(it) : pagesParties.erase(it);
}
