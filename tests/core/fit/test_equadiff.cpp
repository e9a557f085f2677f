// Runge-Kutta integration of differential models against closed forms: values, sensitivities,
// sub-steps, inputs, the simulation grid, and the failures.
#include "modelisation_factice.h"

#include "fit/equadiff.h"
#include "model/compile_arbre.h"
#include "model/compile_expression.h"
#include "model/compile_fourier.h"
#include "model/compile_recalcul.h"
#include "util/erreurs.h"
#include "util/nan.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// One Runge-Kutta step of y' = -k·y with step h, as a factor.
double FacteurRK4(double kh)
{
    return 1 - kh + kh * kh / 2 - kh * kh * kh / 6 + kh * kh * kh * kh / 24;
}

class EquaDiff : public DocumentAjustement {
protected:
    void SetUp() override
    {
        DocumentAjustement::SetUp();
        avant = FixeInterfaceGrapheVariab(nullptr);
    }
    void TearDown() override
    {
        FixeInterfaceGrapheVariab(avant);
        DocumentAjustement::TearDown();
    }

    // Rows x = x0 + pas·i, y from f.
    void PageReguliere(int n, double x0, double pas, const std::function<double(double)>& f)
    {
        std::vector<double> xs, ys;
        for (int i = 0; i < n; ++i) {
            xs.push_back(x0 + pas * i);
            ys.push_back(f(xs.back()));
        }
        Page(xs, ys);
    }
    // Compiles the models, the initial values fitted when origine.
    void Compile(const QString& texte, bool origine)
    {
        FixeInterfaceGrapheVariab(origine ? &ajusteOrigine : nullptr);
        fenetre.Compile(texte);
        FixeInterfaceGrapheVariab(nullptr);
        ASSERT_TRUE(fenetre.etatModele.contient(ModeleConstruit)) << texteErreurCompile.toStdString();
    }
    // What the fit does before it integrates.
    void Charge()
    {
        AffecteConstParam(page(), true);
        page().AffecteVariableP(false);
        for (int m = 1; m <= NbreModeles; ++m) {
            for (int k = 1; k <= NbreParametres[ParamNormal]; ++k)
                D[m][k].assign(static_cast<std::size_t>(page().NmesMax) + 1, 0.0);
            if (tabModeles[m]->genreC == g_diff2)
                GenereLisseP(page(), tabModeles[m]->addrYp->indexG);
        }
    }
    static double VT(int m, int i) { return page().ValeurTheorique[m][static_cast<std::size_t>(i)]; }
    static double X(int i) { return page().ValeurVar[0][static_cast<std::size_t>(i)]; }
    double S(int m, const QString& nom, int i) { return D[m][Param(nom)][static_cast<std::size_t>(i)]; }

    TmatriceDerivees D;
    OrigineAjustee ajusteOrigine;
    TinterfaceGrapheVariab* avant = nullptr;
};

TEST_F(EquaDiff, PremierOrdreUnPasDeRungeKuttaParIntervalle)
{
    const double k = 2;
    PageReguliere(21, 0, 0.1, [](double) { return 1.0; });
    Compile("y'=-k*y", false);
    Valeur("k") = k;
    Charge();
    IntegreEquaDiff1(1, 1);
    for (int n = 0; n <= 20; ++n) {
        SCOPED_TRACE(n);
        const double attendu = std::pow(FacteurRK4(0.1 * k), n);
        EXPECT_NEAR(VT(1, n), attendu, 1e-14 * attendu);
    }
}

// A row interval long for the model's rate is cut until its halves agree: x = exp(-5.24·x)
// over steps of 0.5, where a single step would give 0.778 per row, the factor of a rate of 0.5.
TEST_F(EquaDiff, UnIntervalleTropLongPourLeTauxEstCoupe)
{
    const double k = 5.24;
    PageReguliere(8, 0, 0.5, [](double) { return 1.0; });
    Compile("y'=-k*y", false);
    Valeur("k") = k;
    Charge();
    IntegreEquaDiff1(1, 1);
    for (int n = 0; n < 8; ++n) {
        SCOPED_TRACE(n);
        const double exact = std::exp(-k * 0.5 * n);
        EXPECT_NEAR(VT(1, n), exact, 2e-3 * n * exact);
    }
}

TEST_F(EquaDiff, SensibilitesDuPremierOrdre)
{
    const double k = 1.5;
    const double y0 = 2;
    Tgrandeur* z = Ajoute("z");
    PageReguliere(31, 0, 0.05, [&](double x) { return y0 * std::exp(-k * x); });
    for (std::size_t i = 0; i <= 30; ++i)
        page().ValeurVar[z->indexG][i] = 1;
    Compile("y'=-k*y\nz'=-c*z", true);
    Valeur("k") = k;
    Valeur("y0") = y0;
    Valeur("c") = 3;
    Valeur("z0") = 1;
    Charge();

    IntegreEquaDiff1Sensibilite(fenetre.derf, D, 1, 1);
    EXPECT_EQ(S(1, "y0", 0), 1);
    for (int i = 0; i <= 30; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(S(1, "y0", i), VT(1, i) / y0, 1e-15);
        // dy/dk = -x·y0·exp(-k·x), to the accuracy of the steps.
        EXPECT_NEAR(S(1, "k", i), -X(i) * y0 * std::exp(-k * X(i)), 1e-6);
        EXPECT_EQ(S(1, "c", i), 0) << "a parameter absent from the model";
        EXPECT_EQ(S(1, "z0", i), 0);
    }

    // Integrated together, each model's sensitivities follow its own equation.
    const TVecteur seul = D[1][Param("k")];
    for (auto& colonne : D[1])
        std::fill(colonne.begin(), colonne.end(), 0.0);
    page().Debut[2] = 5;
    page().Fin[2] = 12;
    IntegreEquaDiff1Sensibilite(fenetre.derf, D, 1, 2);
    for (int i = 0; i <= 30; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(S(1, "k", i), seul[static_cast<std::size_t>(i)]);
        EXPECT_NEAR(S(2, "c", i), -X(i) * std::exp(-3 * X(i)), 1e-5);
        EXPECT_EQ(S(2, "k", i), 0);
        EXPECT_NEAR(VT(2, i), std::exp(-3 * X(i)), 1e-5) << "on the interval of model 1";
    }
}

TEST_F(EquaDiff, SousPasDuSecondOrdre)
{
    struct Cas {
        int debut, fin, nmesMax, N, nsub;
    };
    const Cas cas[] = {
        {0, 100, 2048, 1000, 10},  {0, 300, 2048, 1800, 6},  {0, 1500, 2048, 1500, 1},
        {50, 150, 2048, 1000, 10}, {0, 2047, 2048, 2047, 1}, {0, 4000, 2048, 4000, 1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.fin - c.debut);
        int N = 0;
        int nsub = 0;
        NbrePasEquaDiff(c.debut, c.fin, c.nmesMax, N, nsub);
        EXPECT_EQ(nsub, c.nsub);
        EXPECT_EQ(N, c.N);
    }
    int N = 0;
    int nsub = 0;
    EXPECT_THROW(NbrePasEquaDiff(7, 7, 2048, N, nsub), EMathError);
}

TEST_F(EquaDiff, SecondOrdreSurUnIntervalleQuiNeCommencePasAuDebut)
{
    // y'' = -k·y from row 50: y = y0·cos(w·u) + (y'0/w)·sin(w·u), u = x - x(50).
    const double k = 4;
    const double w = 2;
    const double y0 = 1.5;
    const double yp0 = -0.5;
    PageReguliere(200, 0, 0.02, [](double x) { return std::cos(2 * x); });
    Compile("y''=-k*y", true);
    Valeur("k") = k;
    Valeur("y0") = y0;
    Valeur("y'0") = yp0;
    page().Debut[1] = 50;
    page().Fin[1] = 150;
    Charge();
    const TcodeGrandeur yp = tabModeles[1]->addrYp->indexG;
    page().ValeurVar[yp][100] = 42;

    IntegreEquaDiff2Sensibilite(fenetre.derf, D, 1, 1);
    EXPECT_EQ(tabModeles[1]->indexYp, yp);
    for (int r = 50; r <= 150; ++r) {
        SCOPED_TRACE(r);
        const double u = X(r) - X(50);
        EXPECT_NEAR(VT(1, r), y0 * std::cos(w * u) + yp0 / w * std::sin(w * u), 1e-9);
        EXPECT_NEAR(page().ValeurLisse[yp][static_cast<std::size_t>(r)],
                    -y0 * w * std::sin(w * u) + yp0 * std::cos(w * u), 1e-9);
        EXPECT_NEAR(S(1, "y0", r), std::cos(w * u), 1e-9);
        EXPECT_NEAR(S(1, "y'0", r), std::sin(w * u) / w, 1e-9);
        // dy/dk = dy/dw · 1/(2w)
        const double dydw =
            -y0 * u * std::sin(w * u) - yp0 / (w * w) * std::sin(w * u) + yp0 / w * u * std::cos(w * u);
        EXPECT_NEAR(S(1, "k", r), dydw / (2 * w), 1e-8);
    }
    EXPECT_EQ(page().ValeurVar[yp][100], 42) << "the measured y' stays";
    EXPECT_TRUE(std::isnan(VT(1, 49)));
    EXPECT_TRUE(std::isnan(VT(1, 151)));

    // One row is not an interval.
    page().Fin[1] = 50;
    EXPECT_THROW(IntegreEquaDiff2(1, 1), EMathError);
}

TEST_F(EquaDiff, DivisionParZeroDonneNaNSansErreur)
{
    PageReguliere(8, 0, 1, [](double) { return 1.0; });
    Compile("y'=(x-3)/(x-3)", false);
    Charge();
    EXPECT_NO_THROW(IntegreEquaDiff1(1, 1));
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(VT(1, i), 1 + i);
    for (int i = 3; i < 8; ++i)
        EXPECT_TRUE(std::isnan(VT(1, i))) << i;
}

TEST_F(EquaDiff, EntreesExperimentales)
{
    Tgrandeur* e = Ajoute("e");
    PageReguliere(11, 0, 1, [](double x) { return x; });
    for (int i = 0; i <= 10; ++i)
        page().ValeurVar[e->indexG][static_cast<std::size_t>(i)] = 100 + i;

    Compile("y'=e-k*y", false);
    ListeEntreesEquaDiff(1, 1);
    EXPECT_EQ(
        std::vector<TcodeGrandeur>(entreesEquaDiff.begin(), entreesEquaDiff.begin() + NbreEntreesEquaDiff),
        (std::vector<TcodeGrandeur>{y->indexG, e->indexG}));
    Compile("y'=-k*x", true);
    ListeEntreesEquaDiff(1, 1);
    EXPECT_EQ(NbreEntreesEquaDiff, 1);
    EXPECT_EQ(entreesEquaDiff[0], 0);

    // With no input, the abscissa only.
    Compile("y'=-k", true);
    ListeEntreesEquaDiff(1, 1);
    ASSERT_EQ(NbreEntreesEquaDiff, 0);
    e->valeurCourante = -1;
    AffecteEntreesEquaDiff(2.7, 1);
    EXPECT_EQ(x->valeurCourante, 2.7);
    EXPECT_EQ(e->valeurCourante, -1);

    // The nearest row as if evenly spaced, halves to the even row; quantity 0 listed keeps the
    // stage abscissa.
    entreesEquaDiff[0] = 0;
    entreesEquaDiff[1] = e->indexG;
    NbreEntreesEquaDiff = 2;
    const struct {
        double x;
        int ligne;
    } cas[] = {{2.5, 2}, {3.5, 4}, {3.49, 3}, {-4, 0}, {10.4, 10}, {1e6, 10}, {NaN, 0}, {1e300, 0}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.x);
        AffecteEntreesEquaDiff(c.x, 1);
        EXPECT_EQ(e->valeurCourante, 100 + c.ligne);
        EXPECT_TRUE(x->valeurCourante == c.x || (std::isnan(c.x) && std::isnan(x->valeurCourante)));
    }
}

// A right-hand side of the abscissa is integrated at every stage's own abscissa: Runge-Kutta is
// exact for polynomials of degree 4 at most, so y' = x and y'' = x give x²/2 and x³/6 to
// rounding, at the rows, on the second order's sub-steps and on the simulation's grid.
TEST_F(EquaDiff, LAbscisseDuSecondMembreSuitLesEtages)
{
    PageReguliere(11, 0, 0.1, [](double) { return 0.0; });
    Compile("y'=a*x", false);
    Valeur("a") = 1;
    Charge();
    IntegreEquaDiff1Sensibilite(fenetre.derf, D, 1, 1);
    for (int i = 0; i <= 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(VT(1, i), X(i) * X(i) / 2, 1e-14);
        EXPECT_NEAR(S(1, "a", i), X(i) * X(i) / 2, 1e-14);
    }
    TVecteur Xs;
    TvecteurExtrapole Ys, Yps;
    const int n = page().NmesMax;
    IntegreEquaDiff1Simulation(1, 5, 0, 1, Xs, Ys, 1, 1);
    for (int i : {0, 3, 101, n / 2, n - 1}) {
        SCOPED_TRACE(i);
        const auto j = static_cast<std::size_t>(i);
        // y(0.5) = 0 on the page's initial row.
        EXPECT_NEAR(Ys[1][j], (Xs[j] * Xs[j] - 0.25) / 2, 1e-13);
    }

    Compile("y''=x", true);
    Valeur("y0") = 0;
    Valeur("y'0") = 0;
    Charge();
    IntegreEquaDiff2(1, 1);
    for (int i = 0; i <= 10; ++i)
        EXPECT_NEAR(VT(1, i), X(i) * X(i) * X(i) / 6, 1e-14) << i;
    IntegreEquaDiff2Simulation(1, 0, 0, 1, Xs, Ys, Yps, 1, 1);
    for (int i : {3, 101, n - 1}) {
        SCOPED_TRACE(i);
        const auto j = static_cast<std::size_t>(i);
        EXPECT_NEAR(Ys[1][j], Xs[j] * Xs[j] * Xs[j] / 6, 1e-13);
        EXPECT_NEAR(Yps[1][j], Xs[j] * Xs[j] / 2, 1e-13);
    }
}

// The equations of a system pass their sensitivities on to each other: y' = -a·z, z' = a·y, from
// y0 = 1 and z0 = 0, is y = cos(a·x), z = sin(a·x), with dy/da = -x·sin(a·x), dz/da = x·cos(a·x),
// dz/dy0 = sin(a·x) and dy/dz0 = -sin(a·x). Fitted to noisy rows of that solution, it finds the
// least squares of the closed form (numpy: a = 1.1999648 ± 0.000477, y0 = 0.9998374 ± 0.00083,
// z0 = 0.0000161 ± 0.0016), where the sensitivities of each equation alone stopped the fit at a = 1.099.
TEST_F(EquaDiff, LesEquationsDUnSystemeSeTransmettentLeursSensibilites)
{
    Tgrandeur* z = Ajoute("z");
    PageReguliere(60, 0, 0.1, [](double t) { return std::cos(1.2 * t); });
    for (std::size_t i = 0; i < 60; ++i)
        page().ValeurVar[z->indexG][i] = std::sin(1.2 * 0.1 * static_cast<double>(i));
    Compile("y'=-a*z\nz'=a*y", true);
    ASSERT_TRUE(fenetre.IsModeleSysteme);
    Valeur("a") = 1.2;
    Valeur("y0") = 1;
    Valeur("z0") = 0;
    Charge();
    IntegreEquaDiff1Sensibilite(fenetre.derf, D, 1, 2);
    for (int i = 0; i < 60; i += 7) {
        SCOPED_TRACE(i);
        const double s = std::sin(1.2 * X(i));
        const double c = std::cos(1.2 * X(i));
        EXPECT_NEAR(S(1, "a", i), -X(i) * s, 1e-4);
        EXPECT_NEAR(S(2, "a", i), X(i) * c, 1e-4);
        EXPECT_NEAR(S(2, "y0", i), s, 1e-4);
        EXPECT_NEAR(S(1, "z0", i), -s, 1e-4);
    }

    for (std::size_t i = 0; i < 60; ++i) {
        const double ii = static_cast<double>(i);
        page().ValeurVar[y->indexG][i] += 0.01 * (static_cast<double>((i * 7919) % 13) - 6) / 6;
        page().ValeurVar[z->indexG][i] =
            std::sin(0.12 * ii) + 0.01 * (static_cast<double>((i * 104729) % 11) - 5) / 5;
    }
    Valeur("a") = 1.1;
    Valeur("y0") = 0.95;
    Valeur("z0") = 0.05;
    fenetre.AjusteModeles(true);
    ASSERT_TRUE(page().ModeleCalcule);
    // Within a tenth of their uncertainties: the fit stops short of the last digits.
    EXPECT_NEAR(Valeur("a"), 1.1999648, 5e-5);
    EXPECT_NEAR(Valeur("y0"), 0.9998374, 8e-5);
    EXPECT_NEAR(Valeur("z0"), 0.0000161, 1.6e-4);
    EXPECT_NEAR(Incert("a"), 0.000477, 0.05 * 0.000477);
}

TEST_F(EquaDiff, SimulationEnAvantPuisEnArriere)
{
    const double k = 0.5;
    PageReguliere(5, 1, 0.25, [](double) { return 3.0; });
    Compile("y'=-k*y", false);
    Valeur("k") = k;
    Charge();
    const int n = page().NmesMax;
    TVecteur Xs;
    TvecteurExtrapole Ys;

    IntegreEquaDiff1Simulation(1, 2, 0, 4, Xs, Ys, 1, 1);
    ASSERT_EQ(Xs.size(), static_cast<std::size_t>(n) + 1);
    ASSERT_EQ(Ys[1].size(), static_cast<std::size_t>(n) + 1);
    const double x0 = 1.5;
    const int i0 = static_cast<int>(std::nearbyint(x0 / (4.0 / n)));
    EXPECT_EQ(Xs[static_cast<std::size_t>(i0)], x0);
    EXPECT_EQ(Ys[1][static_cast<std::size_t>(i0)], 3);
    for (int i : {0, 1, i0 - 1, i0 + 1, n / 2, n - 1}) {
        SCOPED_TRACE(i);
        const auto j = static_cast<std::size_t>(i);
        EXPECT_NEAR(Ys[1][j], 3 * std::exp(-k * (Xs[j] - x0)), 1e-12);
    }

    // An initial point left of the range starts the grid there and runs forward only.
    IntegreEquaDiff1Simulation(1, 0, 2, 4, Xs, Ys, 1, 1);
    EXPECT_EQ(Xs[0], 1);
    EXPECT_EQ(Ys[1][0], 3);
    EXPECT_NEAR(Xs[static_cast<std::size_t>(n) - 1], 4 - 3.0 / n, 1e-12);
    EXPECT_NEAR(Ys[1][static_cast<std::size_t>(n) - 1], 3 * std::exp(-k * (3 - 3.0 / n)), 1e-12);

    // The initial point on the upper end: the backward pass only.
    IntegreEquaDiff1Simulation(1, 4, 0, 2, Xs, Ys, 1, 1);
    EXPECT_EQ(Xs[static_cast<std::size_t>(n) - 1], 2);
    EXPECT_NEAR(Ys[1][0], 3 * std::exp(-k * (Xs[0] - 2)), 1e-12);

    // No grid holds the initial point: an error, and nothing but NaN.
    const struct {
        int ligne;
        double mini, maxi;
    } refus[] = {{4, 0, 1.5}, {0, 1, 1}, {0, 0, -1}, {0, 0, NaN}, {9, 0, 4}};
    for (const auto& r : refus) {
        SCOPED_TRACE(r.ligne);
        EXPECT_THROW(IntegreEquaDiff1Simulation(1, r.ligne, r.mini, r.maxi, Xs, Ys, 1, 1), EMathError);
        ASSERT_EQ(Ys[1].size(), static_cast<std::size_t>(n) + 1);
        EXPECT_TRUE(std::all_of(Ys[1].begin(), Ys[1].end(), [](double v) { return std::isnan(v); }));
    }
    page().ValeurVar[0][0] = NaN;
    EXPECT_THROW(IntegreEquaDiff1Simulation(1, 0, 0, 4, Xs, Ys, 1, 1), EMathError);
}

TEST_F(EquaDiff, SimulationDuSecondOrdre)
{
    PageReguliere(5, 0, 0.5, [](double x) { return std::cos(3 * x); });
    Compile("y''=-k*y", true);
    Valeur("k") = 9;
    Valeur("y0") = 1;
    Valeur("y'0") = 0;
    Charge();
    TVecteur Xs;
    TvecteurExtrapole Ys, Yps;
    IntegreEquaDiff2Simulation(1, 0, -1, 1, Xs, Ys, Yps, 1, 1);
    const int n = page().NmesMax;
    for (int i = 0; i < n; i += 97) {
        SCOPED_TRACE(i);
        const auto j = static_cast<std::size_t>(i);
        EXPECT_NEAR(Ys[1][j], std::cos(3 * Xs[j]), 1e-10);
        EXPECT_NEAR(Yps[1][j], -3 * std::sin(3 * Xs[j]), 1e-9);
    }
}

TEST_F(EquaDiff, UneExceptionLaisseNaNEtRemonte)
{
    PageReguliere(10, 0, 0.1, [](double) { return 1.0; });
    Compile("y'=-k*y", false);
    Valeur("k") = 1;
    Charge();
    IntegreEquaDiff1(1, 1);
    LibereElement(tabModeles[1]->calcul->OperandGlb);
    try {
        IntegreEquaDiff1(1, 1);
        ADD_FAILURE() << "no error";
    } catch (const EMathError& e) {
        EXPECT_EQ(e.message(), "Function not initialized");
    }
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(std::isnan(VT(1, i))) << i;

    TVecteur Xs;
    TvecteurExtrapole Ys;
    EXPECT_THROW(IntegreEquaDiff1Simulation(1, 3, 0, 1, Xs, Ys, 1, 1), EMathError);
    EXPECT_TRUE(std::all_of(Ys[1].begin(), Ys[1].end(), [](double v) { return std::isnan(v); }));
}

// The fit of differential models through the engine.
TEST_F(EquaDiff, AjustementDesModelesDifferentiels)
{
    struct Cas {
        const char* modele;
        std::function<double(double)> f;
        std::vector<std::pair<QString, double>> vrais, depart;
    };
    const Cas cas[] = {
        {"y'=-k*y",
         [](double x) { return 2 * std::exp(-1.3 * x); },
         {{"k", 1.3}, {"y0", 2}},
         {{"k", 1}, {"y0", 1.8}}},
        {"y''=-k*y-f*y'",
         [](double x) { return std::exp(-0.2 * x) * std::cos(std::sqrt(4 - 0.04) * x); },
         {{"k", 4}, {"f", 0.4}},
         {{"k", 3.5}, {"f", 0.3}, {"y0", 1}, {"y'0", -0.2}}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.modele);
        PageReguliere(80, 0, 0.05, c.f);
        for (std::size_t i = 0; i < 80; ++i)
            page().ValeurVar[y->indexG][i] += 0.002 * ((i * 7919) % 13 - 6.0) / 6;
        Compile(c.modele, true);
        for (const auto& [nom, valeur] : c.depart)
            Valeur(nom) = valeur;
        fenetre.AjusteModeles(true);
        EXPECT_TRUE(utilisateur.erreurs.empty());
        ASSERT_TRUE(page().ModeleCalcule);
        for (const auto& [nom, vrai] : c.vrais) {
            SCOPED_TRACE(nom.toStdString());
            EXPECT_GT(page().incert95Param[Param(nom)], 0);
            EXPECT_NEAR(Valeur(nom), vrai, std::max(page().incert95Param[Param(nom)], 1e-3));
        }
    }
}

} // namespace
