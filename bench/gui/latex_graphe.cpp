// The pgfplots picture of a graph of one curve of 10^6 points: the curve is thinned to what the
// picture shows, so the export stays well under a second and its files (the LaTeX lines and the
// data file) under 2 MB. The figures printed: the time of one export and the bytes it wrote.
#include "graph/graphetav.h"
#include "io/latex.h"
#include "model/compile.h"
#include "principal_gui.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cmath>
#include <memory>

namespace {

constexpr int nbrePoints = 1000000;

void PrepareGraphe(TgrapheTav& g)
{
    InitialisationCompile();
    RazDocument();
    Tgrandeur* quantites[2] = {};
    int k = 0;
    for (const char* nom : {"t", "y"}) {
        auto q = std::make_unique<Tgrandeur>();
        q->init(nom, "m", QString(), Variable);
        quantites[k++] = tabGrandeurs[AjouteGrandeur(q)];
    }
    TVecteur t(nbrePoints);
    TVecteur y(nbrePoints);
    for (int i = 0; i < nbrePoints; ++i) {
        t[static_cast<std::size_t>(i)] = i * 1e-3;
        y[static_cast<std::size_t>(i)] = std::sin(i * 1e-4) + 0.05 * std::sin(i * 0.37);
    }
    TCourbe* c = g.AjouteCourbe(VecteurPropre(std::move(t)), VecteurPropre(std::move(y)), 1, nbrePoints,
                                quantites[0], quantites[1], 1);
    c->trace = TsetTrace{trLigne};
    // The scaling of a first paint, as in the window.
    QImage image(800, 450, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter peintre(&image);
    g.canvas = &peintre;
    g.LimiteFenetre = image.rect();
    g.Draw();
    g.canvas = nullptr;
}

void BM_VersLatex(benchmark::State& etat)
{
    TgrapheTav g;
    PrepareGraphe(g);
    QTemporaryDir dossier;
    const QString tex = dossier.filePath(QStringLiteral("graphe.tex"));
    qint64 octets = 0;
    for (auto _ : etat) {
        listeLatex.clear();
        g.VersLatex(tex, u'1');
        etat.PauseTiming();
        octets = 0;
        for (const QString& ligne : listeLatex)
            octets += ligne.toUtf8().size() + 1;
        for (const QFileInfo& f : QDir(dossier.path()).entryInfoList(QDir::Files))
            octets += f.size();
        etat.ResumeTiming();
    }
    etat.counters["octets"] = static_cast<double>(octets);
    listeLatex.clear();
    RazDocument();
}
BENCHMARK(BM_VersLatex)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return LanceBancsGui(argc, argv);
}
