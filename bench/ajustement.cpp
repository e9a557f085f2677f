// Speed of a Levenberg-Marquardt fit of five parameters (two exponentials and a constant) to
// 10^4 points, beside GSL's lmsder on the same data from the same start in the same run; and of
// the program's own road on a long recording: a parabola of 10^6 rows fitted alone with the
// default rule (Gauss-Newton). GSL also checks the parameters the engine finds on synthetic pages
// of a line, an exponential decay and a damped sine.
#include "fenetre_modelisation.h"
#include "fit/modelisation.h"
#include "model/compile.h"
#include "reglages/options_reglages.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

#ifdef TAV_AVEC_GSL
#include <gsl/gsl_blas.h>
#include <gsl/gsl_multifit_nlin.h>
#endif

namespace {

// Each case holds its model twice: as text for the program's engine, and as callables that make
// the data, measure residuals and feed GSL. Genere turns a case into noisy points, Document loads
// them into the program's global page tables and prepares the model, and the benchmarks put the
// start values back before a fit and then compare sums of squares or parameters. The tables and
// the fit options are global, so one Document lives at a time and each timed fit of the engine
// sets its rule first.
constexpr double pi = std::numbers::pi;

// A synthetic page: the model as the user writes it, and as plain code with its gradient.
struct Cas {
    const char* nom;
    QString modele;
    // The order of the names is the order of p[] in f, of g[] in gradient, and of vrais and
    // depart; all of them must change together.
    std::vector<QString> parametres;
    std::vector<double> vrais, depart;
    std::function<double(double, const double*)> f;
    // Writes one partial derivative of f per parameter into its last argument, which is a row of
    // the Jacobian.
    std::function<void(double, const double*, double*)> gradient;
    double debut, fin;
    // At least 2, since Genere divides by n - 1.
    int n;
    double sigma;
};

// The true curve falls from 3 + 1.5 + 0.5 = 5 at x = 0 to about 0.51 at x = 20, where the slow
// term is down to 1.5*exp(-5) = 0.01, so the end of the page pins the constant c.
const Cas casDeuxExponentielles = {
    "two exponentials and a constant",
    "y=a1*exp(-x/t1)+a2*exp(-x/t2)+c",
    {"a1", "t1", "a2", "t2", "c"},
    {3, 0.7, 1.5, 4, 0.5},
    {2.5, 0.5, 1, 3, 0.3},
    [](double x, const double* p) { return p[0] * std::exp(-x / p[1]) + p[2] * std::exp(-x / p[3]) + p[4]; },
    [](double x, const double* p, double* g) {
        const double e1 = std::exp(-x / p[1]);
        const double e2 = std::exp(-x / p[3]);
        g[0] = e1;
        // Derivative with respect to t1: the exponent -x/t1 has the derivative x/t1^2, hence the
        // square below.
        g[1] = p[0] * e1 * x / (p[1] * p[1]);
        g[2] = e2;
        g[3] = p[2] * e2 * x / (p[3] * p[3]);
        g[4] = 1;
    },
    0,
    20,
    10000,
    0.01};

// The user's long recording: a parabola under a tone, 20 s at 48 kHz, fitted from the values the
// program gives new parameters.
const Cas casParabole = {"parabola of a long recording",
                         "y=a*x^2+b*x+c",
                         {"a", "b", "c"},
                         {2, 0, 0},
                         {1, 1, 1},
                         [](double t, const double* p) { return p[0] * t * t + p[1] * t + p[2]; },
                         [](double t, const double*, double* g) {
                             // The model is linear in its parameters, so the gradient ignores
                             // them, and a full Gauss-Newton step reaches the minimum up to
                             // rounding from whatever start.
                             g[0] = t * t;
                             g[1] = t;
                             g[2] = 1;
                         },
                         0,
                         999999.0 / 48000,
                         1000000,
                         0.35};

const Cas casVerifies[] = {
    {"line",
     "y=a*x+b",
     {"a", "b"},
     {2, -1},
     {1, 0},
     [](double x, const double* p) { return p[0] * x + p[1]; },
     [](double x, const double*, double* g) {
         g[0] = x;
         g[1] = 1;
     },
     0,
     20,
     41,
     0.1},
    {"exponential decay",
     "y=A*exp(-x/tau)",
     {"A", "tau"},
     {5, 3},
     {4, 2},
     [](double x, const double* p) { return p[0] * std::exp(-x / p[1]); },
     [](double x, const double* p, double* g) {
         const double e = std::exp(-x / p[1]);
         g[0] = e;
         g[1] = p[0] * e * x / (p[1] * p[1]);
     },
     0,
     15,
     61,
     0.05},
    {"damped sine",
     "y=A*exp(-x/tau)*sin(2*pi*x/T+phi)",
     {"A", "tau", "T", "phi"},
     {2, 8, 2.5, 0.3},
     {1.8, 7, 2.45, 0.2},
     [](double x, const double* p) {
         return p[0] * std::exp(-x / p[1]) * std::sin(2 * pi * x / p[2] + p[3]);
     },
     [](double x, const double* p, double* g) {
         const double e = std::exp(-x / p[1]);
         const double u = 2 * pi * x / p[2] + p[3];
         const double s = std::sin(u);
         const double c = std::cos(u);
         g[0] = e * s;
         g[1] = p[0] * e * s * x / (p[1] * p[1]);
         // The period sits in the phase u, whose derivative with respect to T is -2*pi*x/T^2;
         // hence the minus sign and the cosine.
         g[2] = -p[0] * e * c * 2 * pi * x / (p[2] * p[2]);
         g[3] = p[0] * e * c;
     },
     0,
     20,
     201,
     0.02},
};

struct Donnees {
    std::vector<double> x, y;
};

Donnees Genere(const Cas& c)
{
    Donnees d;
    // The fixed seed gives the same noise at each call, so repeated calls of a benchmark fit
    // identical data.
    std::mt19937 alea(7);
    std::normal_distribution<double> bruit(0.0, c.sigma);
    for (int i = 0; i < c.n; ++i) {
        // n points make n - 1 intervals and both ends are included: the line's 41 points over 0 to
        // 20 are 0.5 apart, the parabola's rows 1/48000.
        const double x = c.debut + (c.fin - c.debut) * i / (c.n - 1);
        d.x.push_back(x);
        d.y.push_back(c.f(x, c.vrais.data()) + bruit(alea));
    }
    return d;
}

using Fenetre = FenetreBench;

// A document of one page holding the data, with the model compiled.
class Document {
public:
    // Copies the points into the page but keeps only a reference to the case, which must outlive
    // the document. The model text is set before the syntax check, and the check comes before
    // PrepareModele.
    Document(const Cas& c, const Donnees& d) : cas(c)
    {
        Tpage& p = PageModelisation("x", "y", static_cast<int>(d.x.size()));
        for (std::size_t i = 0; i < d.x.size(); ++i) {
            p.ValeurVar[0][i] = d.x[i];
            p.ValeurVar[1][i] = d.y[i];
        }
        fenetre.lignes = QStringList{c.modele};
        int pos = 0, lon = 0;
        fenetre.VerifSyntaxeModele(pos, lon);
        fenetre.verifGraphe = false;
        fenetre.PrepareModele();
        VerifIntervalles(p);
    }
    // Empties the global document, so that the next case starts from no page.
    ~Document() { RazDocument(); }

    // Parameters are numbered from 1 by the program, not in the case's order, so they are looked
    // up by name. The case must spell them as its model text does: a name not found gives 1.
    int Numero(const QString& nom) const
    {
        for (int k = 1; k <= NbreParametres[ParamNormal]; ++k)
            if (tabParametres[ParamNormal][k]->nom == nom)
                return k;
        return 1;
    }
    // The fit leaves its result in these same values; without this call the next iteration would
    // start from the solution and time almost nothing.
    void FixeDepart()
    {
        for (std::size_t i = 0; i < cas.parametres.size(); ++i)
            tabPages[1]->ValeurParam[ParamNormal][Numero(cas.parametres[i])] = cas.depart[i];
    }
    // Back in the case's order, ready for cas.f and for comparison with GSL's vector.
    std::vector<double> Parametres() const
    {
        std::vector<double> p;
        for (const QString& nom : cas.parametres)
            p.push_back(tabPages[1]->ValeurParam[ParamNormal][Numero(nom)]);
        return p;
    }
    // The sum of squared residuals of the page's present parameters.
    double SommeCarres(const Donnees& d) const
    {
        const std::vector<double> p = Parametres();
        double s = 0;
        for (std::size_t i = 0; i < d.x.size(); ++i) {
            // Uses the same f as ResidusGSL, so both sums are measured alike whatever the engine
            // computes for itself.
            const double r = cas.f(d.x[i], p.data()) - d.y[i];
            s += r * r;
        }
        return s;
    }

    const Cas& cas;
    Fenetre fenetre;
};

#ifdef TAV_AVEC_GSL
// Passed through GSL's void pointer; it owns nothing, so the case and the data must live as long
// as the solver runs.
struct ProblemeGSL {
    const Cas* cas;
    const Donnees* donnees;
};

int ResidusGSL(const gsl_vector* p, void* parametres, gsl_vector* r)
{
    const auto& pb = *static_cast<const ProblemeGSL*>(parametres);
    // p->data is read as a plain array, which holds because the solver's vectors have a stride of
    // 1.
    for (std::size_t i = 0; i < pb.donnees->x.size(); ++i)
        gsl_vector_set(r, i, pb.cas->f(pb.donnees->x[i], p->data) - pb.donnees->y[i]);
    return GSL_SUCCESS;
}

int JacobienGSL(const gsl_vector* p, void* parametres, gsl_matrix* J)
{
    const auto& pb = *static_cast<const ProblemeGSL*>(parametres);
    // GSL matrices are stored by rows, so the address of element (i, 0) lets gradient fill the
    // whole row i.
    for (std::size_t i = 0; i < pb.donnees->x.size(); ++i)
        pb.cas->gradient(pb.donnees->x[i], p->data, gsl_matrix_ptr(J, i, 0));
    return GSL_SUCCESS;
}

int ResidusJacobienGSL(const gsl_vector* p, void* parametres, gsl_vector* r, gsl_matrix* J)
{
    ResidusGSL(p, parametres, r);
    return JacobienGSL(p, parametres, J);
}

// lmsder from the case's start: the parameters and the sum of squared residuals.
std::vector<double> AjusteGSL(const Cas& c, const Donnees& d, double& somme, std::size_t* jacobiens = nullptr)
{
    ProblemeGSL pb{&c, &d};
    const std::size_t n = d.x.size();
    const std::size_t p = c.parametres.size();
    // The two final zeros start GSL's counts of function and Jacobian evaluations.
    gsl_multifit_function_fdf fdf{ResidusGSL, JacobienGSL, ResidusJacobienGSL, n, p, &pb, 0, 0};
    gsl_multifit_fdfsolver* s = gsl_multifit_fdfsolver_alloc(gsl_multifit_fdfsolver_lmsder, n, p);
    gsl_vector_const_view depart = gsl_vector_const_view_array(c.depart.data(), p);
    gsl_multifit_fdfsolver_set(s, &fdf, &depart.vector);
    int info = 0;
    // At most 200 iterations, with tolerances of 1e-8 on the step and on the gradient; the 0.0 is
    // the tolerance on the function.
    gsl_multifit_fdfsolver_driver(s, 200, 1e-8, 1e-8, 0.0, &info);
    // s->f holds the residuals at the final parameters; their dot product with themselves is the
    // sum of squares.
    gsl_blas_ddot(s->f, s->f, &somme);
    if (jacobiens)
        *jacobiens = fdf.nevaldf;
    // Copied before the solver, which owns s->x, is freed.
    std::vector<double> resultat(s->x->data, s->x->data + p);
    gsl_multifit_fdfsolver_free(s);
    return resultat;
}
#endif

// b is the reference and the divisor: 3.03 against 3 gives 0.01. A reference of zero gives no
// usable ratio.
double EcartRelatifMaxi(const std::vector<double>& a, const std::vector<double>& b)
{
    double e = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        e = std::max(e, std::fabs(a[i] - b[i]) / std::fabs(b[i]));
    return e;
}

void BM_AjustementLevenbergMarquardt(benchmark::State& state)
{
    const Donnees d = Genere(casDeuxExponentielles);
    Document doc(casDeuxExponentielles, d);
    avecLevenberg = true;
    avecChi2 = false;
    for (auto _ : state) {
        doc.FixeDepart();
        doc.fenetre.AjusteModeles(true);
    }
    if (!tabPages[1]->ModeleCalcule)
        state.SkipWithError("the fit failed");
    // The plain sum of squares, not divided by sigma^2: with 10^4 points and sigma = 0.01 a good
    // fit lands near 1.
    state.counters["chi2"] = doc.SommeCarres(d);
    state.counters["iterations"] = doc.fenetre.iterations;
#ifdef TAV_AVEC_GSL
    double sommeGSL = 0;
    const std::vector<double> gsl = AjusteGSL(casDeuxExponentielles, d, sommeGSL);
    state.counters["chi2_gsl"] = sommeGSL;
    // Zero when both reach the same minimum, positive when the engine's sum is the larger: 1.001
    // against 1 gives 0.001.
    state.counters["ecart_chi2"] = doc.SommeCarres(d) / sommeGSL - 1;
    state.counters["ecart_parametres"] = EcartRelatifMaxi(doc.Parametres(), gsl);
#endif
    avecLevenberg = false;
    state.SetItemsProcessed(state.iterations() * casDeuxExponentielles.n);
}
BENCHMARK(BM_AjustementLevenbergMarquardt)->Unit(benchmark::kMillisecond);

// The fit as the program makes it for a model of its own: Gauss-Newton (the default rule), the
// model fitted alone, on a million rows.
void BM_AjustementProgrammeParabole(benchmark::State& state)
{
    const Donnees d = Genere(casParabole);
    Document doc(casParabole, d);
    avecLevenberg = false;
    avecChi2 = false;
    for (auto _ : state) {
        doc.FixeDepart();
        doc.fenetre.AjusteModele(1);
    }
    if (!tabPages[1]->ModeleCalcule)
        state.SkipWithError("the fit failed");
    state.counters["chi2"] = doc.SommeCarres(d);
#ifdef TAV_AVEC_GSL
    double sommeGSL = 0;
    const std::vector<double> gsl = AjusteGSL(casParabole, d, sommeGSL);
    // Only the sums are compared here: the true b and c are 0, so relative gaps between parameters
    // would be divided by values near zero.
    state.counters["ecart_chi2"] = doc.SommeCarres(d) / sommeGSL - 1;
#endif
    state.SetItemsProcessed(state.iterations() * casParabole.n);
}
BENCHMARK(BM_AjustementProgrammeParabole)->Unit(benchmark::kMillisecond);

#ifdef TAV_AVEC_GSL
void BM_AjustementGSL(benchmark::State& state)
{
    const Donnees d = Genere(casDeuxExponentielles);
    double somme = 0;
    std::size_t jacobiens = 0;
    // Each iteration also pays for allocating and freeing the solver.
    for (auto _ : state)
        benchmark::DoNotOptimize(AjusteGSL(casDeuxExponentielles, d, somme, &jacobiens));
    state.counters["chi2"] = somme;
    // The count of Jacobian evaluations in the last call stands for the iterations.
    state.counters["iterations"] = static_cast<double>(jacobiens);
    state.SetItemsProcessed(state.iterations() * casDeuxExponentielles.n);
}
BENCHMARK(BM_AjustementGSL)->Unit(benchmark::kMillisecond);

// The parameters of the synthetic pages, fitted until they settle (the user pressing "Adjust"
// again), against GSL's.
void BM_VerificationGSL(benchmark::State& state)
{
    double pire = 0;
    for (auto _ : state) {
        for (const Cas& c : casVerifies) {
            const Donnees d = Genere(c);
            Document doc(c, d);
            doc.FixeDepart();
            for (int clic = 0; clic < 20; ++clic) {
                const std::vector<double> avant = doc.Parametres();
                doc.fenetre.AjusteModeles(true);
                // The line's b starts at 0, so its first move divides by zero and gives infinity,
                // which keeps the loop going; later passes compare with a fitted value.
                if (EcartRelatifMaxi(doc.Parametres(), avant) < 1e-12)
                    break;
            }
            double somme = 0;
            const double ecart = EcartRelatifMaxi(doc.Parametres(), AjusteGSL(c, d, somme));
            state.counters[std::string("ecart ") + c.nom] = ecart;
            // The worst gap over all the cases decides, so one bad page is enough to report an
            // error.
            pire = std::max(pire, ecart);
        }
    }
    if (pire > 1e-6)
        state.SkipWithError("the parameters differ from GSL's by more than 1e-6");
}
// A check rather than a timing, so one pass is enough.
BENCHMARK(BM_VerificationGSL)->Iterations(1)->Unit(benchmark::kMillisecond);
#endif

} // namespace

BENCHMARK_MAIN();
