// The sonogram of the spectrum window from the data to the finished picture: the sonogram of 2^20
// samples of a chirp computed, then its cells and axes painted into a 1600 × 900 image. The
// target is under 200 ms.
#include "analysis/intervallefft.h"
#include "graph/graphetav.h"
#include "graph/monde.h"
#include "model/compile.h"
#include "principal_gui.h"
#include "util/fft.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <numbers>

namespace {

// At 44100 Hz, 2^20 samples last about 23.8 s.
constexpr int nbreEchantillons = 1 << 20;
constexpr double frequenceEch = 44100;

// The quantities, the samples and the image are made once before the loop. Each timed pass covers
// the transform, the building of a new graph, the white fill and the drawing.
void BM_Sonagramme(benchmark::State& etat)
{
    InitialisationCompile();
    RazDocument();
    Tgrandeur* quantites[2] = {};
    int k = 0;
    for (const char* nom : {"t", "y"}) {
        auto q = std::make_unique<Tgrandeur>();
        q->init(nom, k == 0 ? "s" : "V", QString(), Variable);
        // The index returned by AjouteGrandeur finds the quantity again in tabGrandeurs, since the
        // curve needs a pointer to it.
        quantites[k++] = tabGrandeurs[AjouteGrandeur(q)];
    }
    TVecteur t(nbreEchantillons);
    TVecteur y(nbreEchantillons);
    for (int i = 0; i < nbreEchantillons; ++i) {
        const double ti = i / frequenceEch;
        t[static_cast<std::size_t>(i)] = ti;
        // The phase is quadratic, so the instantaneous frequency is its derivative, 200 + 800·t
        // Hz: from 200 Hz to about 19.2 kHz at the end, still under the 22.05 kHz half of the
        // sampling rate.
        y[static_cast<std::size_t>(i)] = std::sin(2 * std::numbers::pi * (200 + 400 * ti) * ti);
    }
    QImage image(1600, 900, QImage::Format_RGB32);
    for (auto _ : etat) {
        CalculSonagramme(nbreEchantillons, y, frequenceEch);
        TgrapheTav g;
        TVecteurPartage f = VecteurPropre(TVecteur(nbreEchantillons, 0.0));
        AxeFrequencesSonagramme(*f, pasFreqSonagramme, freqSonMax);
        TCourbe* c = g.AjouteCourbe(VecteurEmprunte(t), f, mondeY, nbreEchantillons, quantites[0],
                                    tabGrandeurs[cFrequence], 1);
        c->trace = TsetTrace{trSonagramme};
        g.monde[mondeX].zeroInclus = false;
        image.fill(Qt::white);
        QPainter peintre(&image);
        g.canvas = &peintre;
        g.LimiteFenetre = image.rect();
        g.Draw();
        // The painter is declared after g and so destroyed before it: the pointer is cleared so
        // that g's destructor never sees a dead painter.
        g.canvas = nullptr;
        benchmark::DoNotOptimize(image.bits());
    }
    RazDocument();
}
BENCHMARK(BM_Sonagramme)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return LanceBancsGui(argc, argv);
}
