// Monte-Carlo uncertainties of a 3-parameter model over 1,000 points with the default number of
// draws, beside one fit of the same model on the same page in the same run.
#include "fenetre_modelisation.h"
#include "fit/modelisation.h"
#include "fit/montecarlo.h"
#include "model/compile.h"
#include "ratios.h"
#include "reglages/options_reglages.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace {

constexpr int nbrePoints = 1000;

// y = A·exp(−x/τ) + c with noise 0.02, uncertainty 0.02 on y.
class Document {
public:
    // The seed is fixed, so both benchmarks fit the same noisy points. The model is compiled
    // before its first fit, which leaves the parameters at fitted values.
    Document()
    {
        ReglagesParDefaut();
        Tpage& p = PageModelisation("x", "y", nbrePoints);
        std::mt19937 alea(3);
        std::normal_distribution<double> bruit(0.0, 0.02);
        p.IncertVar[1].assign(static_cast<std::size_t>(nbrePoints), 0.02);
        for (int i = 0; i < nbrePoints; ++i) {
            // Dividing by nbrePoints - 1 puts the last point exactly at x = 10.
            const double x = 10.0 * i / (nbrePoints - 1);
            p.ValeurVar[0][static_cast<std::size_t>(i)] = x;
            // The true values are A = 2, tau = 3 and c = 0.5: without noise y falls from 2.5 to
            // about 0.57.
            p.ValeurVar[1][static_cast<std::size_t>(i)] = 2 * std::exp(-x / 3) + 0.5 + bruit(alea);
        }
        fenetre.lignes = QStringList{QStringLiteral("y=A*exp(-x/tau)+c")};
        int pos = 0, lon = 0;
        fenetre.VerifSyntaxeModele(pos, lon);
        fenetre.verifGraphe = false;
        fenetre.PrepareModele();
        VerifIntervalles(p);
        Depart();
    }
    ~Document() { RazDocument(); }
    // Puts every parameter, numbered from 1, back to 1 before fitting. Without this a repeated fit
    // would start from the previous result and have less to do.
    void Depart()
    {
        for (int k = 1; k <= NbreParametres[ParamNormal]; ++k)
            tabPages[1]->ValeurParam[ParamNormal][k] = 1;
        fenetre.AjusteModeles(true);
    }
    FenetreBench fenetre;
};

void BM_UnAjustement(benchmark::State& etat)
{
    Document d;
    for (auto _ : etat) {
        d.Depart();
        benchmark::DoNotOptimize(tabPages[1]->ValeurParam[ParamNormal][1]);
    }
}
BENCHMARK(BM_UnAjustement)->Unit(benchmark::kMillisecond);

void BM_MonteCarlo(benchmark::State& etat)
{
    Document d;
    for (auto _ : etat) {
        // The callback refits without going through Depart, so the parameters are not put back to
        // 1 between draws.
        const QStringList lignes = MonteCarloParametres(d.fenetre, nbreMonteCarlo, 1, [&d] { d.fenetre.AjusteModeles(true); });
        benchmark::DoNotOptimize(lignes.size());
    }
    etat.counters["draws"] = nbreMonteCarlo;
}
// The fixed count becomes part of the run's name, "BM_MonteCarlo/iterations:1", which main gives
// as the measure: with another count the name would not be found and the ratio line would be
// silently left out.
BENCHMARK(BM_MonteCarlo)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return ratios::Execute(argc, argv, {{"BM_MonteCarlo/iterations:1", "BM_UnAjustement", "one refit per draw, each starting near the optimum: below the number of draws"}});
}
