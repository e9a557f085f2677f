// Speed of the Runge-Kutta integration of a damped oscillator y'' = -k·y - f·y' with the
// sensitivities to its four parameters, as one iteration of a fit asks for it: on a whole page of
// 2048 rows (one step per row) and on 200 rows (ten sub-steps per row), and the curve of 2048
// points the graph draws.
#include "fit/equadiff.h"
#include "fenetre_modelisation.h"
#include "fit/ajustement_differentiel.h"
#include "model/compile.h"
#include "model/compile_expression.h"
#include "model/compile_fourier.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// The graph option that fits the initial values of differential equations.
class OrigineAjustee : public TinterfaceGrapheVariab {
public:
    bool AjusteOrigine() const override { return true; }
};

// A page of n rows of a damped oscillation, the model compiled with its sensitivities and the
// page loaded as the fit loads it.
class Document {
public:
    explicit Document(int n)
    {
        Tpage& p = PageModelisation("t", "y", n);
        for (int i = 0; i < n; ++i) {
            const double t = 20.0 * i / (n - 1);
            p.ValeurVar[0][static_cast<std::size_t>(i)] = t;
            p.ValeurVar[1][static_cast<std::size_t>(i)] = std::exp(-0.1 * t) * std::cos(2 * t);
        }
        OrigineAjustee origine;
        FixeInterfaceGrapheVariab(&origine);
        fenetre.lignes = QStringList{QStringLiteral("y''=-k*y-f*y'")};
        int pos = 0, lon = 0;
        fenetre.VerifSyntaxeModele(pos, lon);
        fenetre.verifGraphe = false;
        fenetre.PrepareModele();
        FixeInterfaceGrapheVariab(nullptr);
        p.Debut[1] = 0;
        p.Fin[1] = n - 1;
        const double valeurs[] = {4, 0.2, 1, 0};
        for (int k = 1; k <= NbreParametres[ParamNormal]; ++k)
            p.ValeurParam[ParamNormal][k] = valeurs[k - 1];
        AffecteConstParam(p, true);
        p.AffecteVariableP(false);
        GenereLisseP(p, tabModeles[1]->addrYp->indexG);
        for (int k = 1; k <= NbreParametres[ParamNormal]; ++k)
            derivees[1][k].assign(static_cast<std::size_t>(p.NmesMax) + 1, 0.0);
    }
    ~Document() { RazDocument(); }

    FenetreBench fenetre;
    TmatriceDerivees derivees;
};

void SecondOrdreAvecSensibilites(benchmark::State& state)
{
    Document d(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        IntegreModelesDifferentiels(true, &d.fenetre.derf, &d.derivees, 1, 1);
        benchmark::DoNotOptimize(tabPages[1]->ValeurTheorique[1].data());
    }
}
BENCHMARK(SecondOrdreAvecSensibilites)->Arg(2048)->Arg(200)->Unit(benchmark::kMicrosecond);

void CourbeDuGraphe(benchmark::State& state)
{
    Document d(200);
    TVecteur X;
    TvecteurExtrapole Y, Yp;
    for (auto _ : state) {
        IntegreEquaDiff2Simulation(1, 0, -5, 25, X, Y, Yp, 1, 1);
        benchmark::DoNotOptimize(Y[1].data());
    }
}
BENCHMARK(CourbeDuGraphe)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
