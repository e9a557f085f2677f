// Painting one graph into an 800 × 450 image (the size of a graph saved as an image): a curve
// of 10^6 points against the sort quantity and one of 10^5 points against another quantity,
// drawn as lines, with their point markers (argument 1) or without (0). A repaint must stay well
// under the 440 ms of the window's update timer. "Repeinte" keeps the ranges, as a repaint of the
// window does; "Echelle" rescales from the data each time, as after a change of the curves.
#include "graph/graphetav.h"
#include "model/compile.h"
#include "principal_gui.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <memory>

namespace {

constexpr int nbreTrie = 1000000;
constexpr int nbreDesordre = 100000;

void PrepareGraphe(TgrapheTav& g, bool points)
{
    InitialisationCompile();
    RazDocument();
    // The first quantity is the sort quantity.
    Tgrandeur* quantites[3] = {};
    int k = 0;
    for (const char* nom : {"t", "y", "x"}) {
        auto q = std::make_unique<Tgrandeur>();
        q->init(nom, "m", QString(), Variable);
        quantites[k++] = tabGrandeurs[AjouteGrandeur(q)];
    }
    TVecteur t(nbreTrie);
    TVecteur y(nbreTrie);
    for (int i = 0; i < nbreTrie; ++i) {
        t[static_cast<std::size_t>(i)] = i * 1e-3;
        y[static_cast<std::size_t>(i)] = std::sin(i * 1e-4) + 0.05 * std::sin(i * 0.37);
    }
    TVecteur x(nbreDesordre);
    TVecteur y2(nbreDesordre);
    for (int i = 0; i < nbreDesordre; ++i) {
        // A phase portrait going round some twenty times.
        x[static_cast<std::size_t>(i)] = 1000 * (0.5 + 0.5 * std::sin(i * 1.3e-3));
        y2[static_cast<std::size_t>(i)] = std::cos(i * 1.3e-3) * (1 - i * 5e-6);
    }
    TCourbe* c = g.AjouteCourbe(VecteurPropre(std::move(t)), VecteurPropre(std::move(y)), 1, nbreTrie,
                                quantites[0], quantites[1], 1);
    c->trace = points ? TsetTrace{trLigne, trPoint} : TsetTrace{trLigne};
    c = g.AjouteCourbe(VecteurPropre(std::move(x)), VecteurPropre(std::move(y2)), 1, nbreDesordre,
                       quantites[2], quantites[1], 2);
    c->trace = points ? TsetTrace{trLigne, trPoint} : TsetTrace{trLigne};
}

void Peint(benchmark::State& etat, bool echelle)
{
    TgrapheTav g;
    PrepareGraphe(g, etat.range(0) != 0);
    QImage image(800, 450, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    for (auto _ : etat) {
        image.fill(Qt::white);
        QPainter peintre(&image);
        g.canvas = &peintre;
        g.LimiteFenetre = image.rect();
        if (echelle) {
            g.monde[mondeX].defini = false;
        }
        g.Draw();
        g.canvas = nullptr;
    }
    RazDocument();
}

void BM_DessinGrapheRepeinte(benchmark::State& etat)
{
    Peint(etat, false);
}
BENCHMARK(BM_DessinGrapheRepeinte)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DessinGrapheEchelle(benchmark::State& etat)
{
    Peint(etat, true);
}
BENCHMARK(BM_DessinGrapheEchelle)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return LanceBancsGui(argc, argv);
}
