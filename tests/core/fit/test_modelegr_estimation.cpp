// Starting values of the predefined models, estimated from synthetic pages.
#include "cas_modeles_predefinis.h"
#include "graphe_modelegr_factice.h"
#include "modelisation_factice.h"

#include "fit/modelegr.h"
#include "model/compile.h"
#include "reglages/options_reglages.h"
#include "util/nan.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <random>

namespace {

using std::numbers::pi;

class EstimationModeleGr : public DocumentModeleGr {
protected:
    // One page of n rows: t = t0 + i·dt and u = f(t), with a seeded gaussian noise of standard
    // deviation bruit when asked.
    void Page(int n, double t0, double dt, const std::function<double(double)>& f, double bruit = 0)
    {
        CreePages(1, n);
        Tpage& p = *tabPages[1];
        std::mt19937 alea(12345);
        std::normal_distribution<double> normale(0, 1);
        for (int i = 0; i < n; ++i) {
            const double t = t0 + i * dt;
            p.ValeurVar[IndexNom("t")][i] = t;
            p.ValeurVar[IndexNom("u")][i] = f(t) + bruit * normale(alea);
        }
        p.AffecteVariableP(false);
        debut = 0;
        fin = n - 1;
    }
    static double& U(int i) { return tabPages[1]->ValeurVar[IndexNom("u")][i]; }

    // Init for the kind, then the estimate over the whole page.
    void Estime(TgenreModeleGr genre, const ReglagesModeleGr& reglages = {}, int numero = 1)
    {
        reglages.applique();
        m.Init(genre, &graphe, numero, 1);
        m.InitialiseParametre(debut, fin);
    }
    double P(int i) const { return m.parametreGr[i]; }

    int debut = 0;
    int fin = 0;
};

TEST_F(EstimationModeleGr, LesLignesSansMesureEnTeteDeplacentLeDebutDeLIntervalle)
{
    Page(20, 0, 1, [](double t) { return 2 * t + 1; });
    U(0) = NaN;
    U(1) = NaN;
    U(19) = NaN;
    tabPages[1]->Debut[1] = 0;
    tabPages[1]->Fin[1] = 19;
    m.Init(mgAffine, &graphe, 1, 1);
    m.InitialiseParametre(tabPages[1]->Debut[1], tabPages[1]->Fin[1]);
    EXPECT_TRUE(m.modeleOK);
    EXPECT_EQ(tabPages[1]->Debut[1], 2);
    EXPECT_EQ(tabPages[1]->Fin[1], 18);
    EXPECT_NEAR(P(1), 2, 1e-9);
    EXPECT_NEAR(P(2), 1, 1e-9);

    // No row holding both values: nothing to estimate from.
    for (int i = 0; i < 20; ++i)
        U(i) = NaN;
    debut = 0;
    fin = 19;
    m.InitialiseParametre(debut, fin);
    EXPECT_FALSE(m.modeleOK);
}

TEST_F(EstimationModeleGr, LesPointsDeLaDroiteSEcartentDesBordsSelonLeNumeroDuModele)
{
    Page(11, 0, 1, [](double t) { return 3 - 0.5 * t; });
    const struct {
        int numero;
        double x1, x2;
    } cas[] = {{1, 1, 9}, {2, 0.5, 9.5}, {4, 0.25, 9.75}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.numero);
        Estime(mgAffine, {}, c.numero);
        ASSERT_TRUE(m.modeleOK);
        EXPECT_NEAR(P(1), -0.5, 1e-12);
        EXPECT_NEAR(P(2), 3, 1e-12);
        EXPECT_DOUBLE_EQ(m.Xs[1], c.x1);
        EXPECT_DOUBLE_EQ(m.Xs[2], c.x2);
        EXPECT_NEAR(m.Ys[1], 3 - 0.5 * c.x1, 1e-12);
    }
}

TEST_F(EstimationModeleGr, LesDonneesExactesDonnentLesParametresDesCourbesLinearisables)
{
    struct Cas {
        TgenreModeleGr genre;
        std::function<double(double)> f;
        std::vector<double> p;
    };
    const Cas cas[] = {
        {mgLineaire, [](double t) { return 2.5 * t; }, {2.5}},
        {mgHyperbolique, [](double t) { return 4 * t / (2 + t); }, {4, 2}},
        {mgPuissance, [](double t) { return 3 * std::pow(t, 1.5); }, {3, 1.5}},
        {mgParabolique, [](double t) { return 1 - 2 * t + 0.5 * t * t; }, {1, -2, 0.5}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(int{c.genre});
        Page(30, 0.5, 0.25, c.f);
        Estime(c.genre);
        ASSERT_TRUE(m.modeleOK);
        for (std::size_t k = 0; k < c.p.size(); ++k)
            EXPECT_NEAR(P(static_cast<int>(k) + 1), c.p[k], 1e-6 * (1 + std::abs(c.p[k]))) << "P" << k + 1;
        // The handle points sit on the curve.
        for (int i = 1; i <= NbrePointsGr[c.genre]; ++i)
            EXPECT_NEAR(m.Ys[i], c.f(m.Xs[i]), 1e-6) << "point " << i;
    }
}

TEST_F(EstimationModeleGr, LeProportionnelSansAbscisseNonNulleEstIndefini)
{
    Page(5, 0, 0, [](double) { return 1.0; });
    Estime(mgLineaire);
    EXPECT_TRUE(m.modeleOK);
    EXPECT_TRUE(std::isnan(P(1)));
}

TEST_F(EstimationModeleGr, UnSinusPurDonneSaPeriodeSonAmplitudeEtSaPhase)
{
    // Period 2, three periods, first maximum at t = 0.8.
    const double dt = 0.05;
    auto f = [](double t) { return 1.5 + 2 * std::sin(pi * t + 0.2 * pi); };
    const ReglagesModeleGr cas[] = {
        {}, {.cosinus = false}, {.degre = true}, {.cosinus = false, .degre = true}};
    for (const ReglagesModeleGr& r : cas) {
        SCOPED_TRACE(testing::Message() << "cos " << r.cosinus << " deg " << r.degre);
        Page(121, 0, dt, f);
        Estime(mgSinus, r);
        ASSERT_TRUE(m.modeleOK);
        EXPECT_NEAR(P(1), 1.5, 1e-2);
        EXPECT_NEAR(P(2), 2, 1e-2);
        EXPECT_NEAR(P(3), 2, dt);
        // The estimated wave follows the data: its maximum is where the data's is.
        const double phi = r.degre ? P(4) * pi / 180 : P(4);
        const double maximum = (r.cosinus ? 0 : pi / 2) - phi;
        const double tMax = maximum * P(3) / (2 * pi);
        EXPECT_NEAR(std::remainder(tMax - 0.3, P(3)), 0, 2 * dt);
    }
}

TEST_F(EstimationModeleGr, UnSinusSansPassageParSaMoyenneEnPremiereMoitieEstRefuse)
{
    // A quarter of a period, then flat: the first half never crosses the mean level.
    Page(40, 0, 0.05, [](double t) { return t < 1.5 ? 0 : std::sin(pi * (t - 1.5)); });
    Estime(mgSinus);
    EXPECT_FALSE(m.modeleOK);
    // Too few rows to look for two crossings within the interval.
    Page(3, 0, 0.5, [](double t) { return std::sin(pi * t); });
    Estime(mgSinus);
    EXPECT_FALSE(m.modeleOK);
}

TEST_F(EstimationModeleGr, UnSinusAmortiDonneSaConstanteDeTemps)
{
    // Period 1, τ = 2, five periods with a little noise.
    auto f = [](double t) { return 0.5 + 3 * std::exp(-t / 2) * std::cos(2 * pi * t); };
    Page(251, 0, 0.02, f, 0.01);
    Estime(mgSinusAmorti);
    ASSERT_TRUE(m.modeleOK);
    EXPECT_NEAR(P(3), 1, 0.05);
    EXPECT_NEAR(P(5), 2, 0.3);
    EXPECT_NEAR(P(2), 3, 0.6);

    // The pulsation form: ω0 = 2π/T and λ = 1/(ω0·τ).
    Estime(mgQualite);
    ASSERT_TRUE(m.modeleOK);
    EXPECT_NEAR(P(3), 2 * pi, 0.3);
    EXPECT_NEAR(P(4), 1 / (2 * pi * 2), 0.015);
}

TEST_F(EstimationModeleGr, UneOscillationDivergenteDonneSaPeriodeEtSaCroissance)
{
    // τ = 3 over six periods of 1: read on the crossings with 40 rows per period, on the
    // spectrum with 10.
    for (const int parPeriode : {40, 10}) {
        SCOPED_TRACE(parPeriode);
        const double dt = 1.0 / parPeriode;
        Page(6 * parPeriode + 1, 0, dt,
             [](double t) { return 1 + 0.5 * std::exp(t / 3) * std::sin(2 * pi * t); });
        Estime(mgSinusDiverge);
        ASSERT_TRUE(m.modeleOK);
        EXPECT_NEAR(P(1), 1, 0.3);
        EXPECT_NEAR(P(3), 1, 0.1);
        EXPECT_NEAR(P(5), 3, 1);
        EXPECT_GT(P(2), 0);
    }
    // Less than half a period.
    Page(20, 0, 0.02, [](double t) { return std::exp(t / 3) * std::sin(2 * pi * t); });
    Estime(mgSinusDiverge);
    EXPECT_FALSE(m.modeleOK);
}

TEST_F(EstimationModeleGr, UnEchelonPartantDeZeroPrendLaPremiereForme)
{
    Page(
        101, 0, 0.1, [](double t) { return 5 * (1 - std::exp(-t / 2)); }, 0.02);
    Estime(mgEchelon);
    ASSERT_TRUE(m.modeleOK);
    EXPECT_EQ(m.Expression, (QStringList{"u=a*(1-exp(-t/τ))", "u(t):=a", "u(t):=a*t/τ"}));
    EXPECT_EQ(m.nomParam[1], "a");
    EXPECT_EQ(m.nomParam[2], "τ");
    EXPECT_EQ(m.NbreParam(), 2);
    EXPECT_NEAR(P(1), 5, 0.1);
    EXPECT_NEAR(P(2), 2, 0.15);
    EXPECT_DOUBLE_EQ(m.Xs[1], P(2));
}

TEST_F(EstimationModeleGr, UnEchelonDescendantPrendLaFormeDecaleeEtTransfereSesTroisValeurs)
{
    Page(201, 0, 0.2, [](double t) { return 2 + 3 * std::exp(-t / 1.5); });
    Estime(mgEchelon);
    ASSERT_TRUE(m.modeleOK);
    EXPECT_EQ(m.Expression, (QStringList{"u=a+b*exp(-t/τ)", "u(t):=a", "u(t):=a+b*(1-t/τ)"}));
    EXPECT_EQ(m.nomParam[3], "τ");
    EXPECT_NEAR(P(1), 2, 1e-9);
    EXPECT_NEAR(P(2), 3, 1e-9);
    EXPECT_NEAR(P(3), 1.5, 0.2);
    // The handle reads the time constant of this form.
    EXPECT_DOUBLE_EQ(m.Xs[1], P(3));
    EXPECT_NEAR(m.Ys[1], 2, 1e-9);

    // Once the text is compiled, a, b and τ all reach the page.
    for (int k = 1; k <= 3; ++k) {
        tabParametres[ParamNormal][k]->nom = m.nomParam[k];
        NbreParametres[ParamNormal] = k;
    }
    TtableauBorne<double, 1, NbreMaxParam> p{};
    m.GetParametres(p);
    EXPECT_EQ(p[1], P(1));
    EXPECT_EQ(p[2], P(2));
    EXPECT_EQ(p[3], P(3));

    // A fresh estimate on the text already chosen keeps its form, even on data of the other.
    Page(101, 0, 0.1, [](double t) { return 4 * (1 - std::exp(-t)); });
    m.InitialiseParametre(debut, fin);
    ASSERT_TRUE(m.modeleOK);
    EXPECT_EQ(m.Expression.size(), 3);
    EXPECT_EQ(m.nomParam[3], "τ");
    EXPECT_NEAR(P(1), 4, 0.1);
    EXPECT_NEAR(P(2), -4, 0.1);
}

TEST_F(EstimationModeleGr, UneDecroissanceDonneSaConstanteDeTempsEtUneCroissanceEstRefusee)
{
    Page(60, 0, 0.1, [](double t) { return -4 * std::exp(-t / 0.8); });
    Estime(mgRadio);
    ASSERT_TRUE(m.modeleOK);
    EXPECT_DOUBLE_EQ(P(1), -4);
    EXPECT_NEAR(P(2), 0.8, 0.1);

    Page(60, 0, 0.1, [](double t) { return std::exp(t / 0.8); });
    Estime(mgRadio);
    EXPECT_FALSE(m.modeleOK);
}

TEST_F(EstimationModeleGr, LesPicsDonnentPositionHauteurEtLargeur)
{
    Page(201, -5, 0.05, [](double t) { return 3 * std::exp(-std::pow((t - 1) / 0.7, 2) / 2); });
    Estime(mgGauss);
    ASSERT_TRUE(m.modeleOK);
    EXPECT_DOUBLE_EQ(P(1), 3);
    EXPECT_NEAR(P(2), 1, 1e-9);
    EXPECT_NEAR(P(3), 0.7, 0.05);

    // Lorentz: u = A/((t-x0)² + (Γ/2)²) with A = 2, Γ = 1.
    Page(1001, -5, 0.01, [](double t) { return 2 / ((t - 1) * (t - 1) + 0.25); });
    Estime(mgLorentz);
    ASSERT_TRUE(m.modeleOK);
    EXPECT_NEAR(P(2), 1, 1e-9);
    EXPECT_NEAR(P(3), 1, 0.05);
    EXPECT_NEAR(P(1), 2, 0.15);

    // A peak at the last row has no half width within the interval.
    Page(50, 0, 0.1, [](double t) { return t; });
    Estime(mgGauss);
    EXPECT_FALSE(m.modeleOK);
}

TEST_F(EstimationModeleGr, LesFiltresDuPremierOrdreDonnentGainEtFrequenceCaracteristique)
{
    // f0 = 100 on a logarithmic sweep from 1 to 10^4; gain 2.
    auto sweep = [](double k) { return std::pow(10.0, k); };
    struct Cas {
        TgenreModeleGr genre;
        bool decibel;
    };
    for (const Cas c : {Cas{mgPasseBas1, false}, Cas{mgPasseBas1, true}, Cas{mgPasseHaut1, false},
                        Cas{mgPasseHaut1, true}}) {
        SCOPED_TRACE(testing::Message() << int{c.genre} << " dB " << c.decibel);
        auto gain = [&](double k) {
            const double f = sweep(k);
            const double r = f / 100;
            const double h = c.genre == mgPasseBas1 ? 2 / std::sqrt(1 + r * r) : 2 * r / std::sqrt(1 + r * r);
            return c.decibel ? 20 * std::log10(h) : h;
        };
        Page(401, 0, 0.01, gain);
        // The abscissa is the frequency itself.
        for (int i = 0; i < 401; ++i)
            tabPages[1]->ValeurVar[IndexNom("t")][i] = sweep(i * 0.01);
        Estime(c.genre, {.decibel = c.decibel});
        ASSERT_TRUE(m.modeleOK);
        EXPECT_NEAR(P(1), c.decibel ? 20 * std::log10(2.0) : 2, 1e-3);
        EXPECT_NEAR(P(2), 100, 5);
        EXPECT_DOUBLE_EQ(m.Xs[1], P(2));
    }
}

TEST_F(EstimationModeleGr, UnPasseBasDuSecondOrdreAvecResonanceLitLePic)
{
    // H = 1.5/(1 + j·f/f0/Q - (f/f0)²), f0 = 50, Q = 4.
    auto h = [](double f) {
        const double r = f / 50;
        return 1.5 / std::hypot(1 - r * r, r / 4);
    };
    auto sweep = [](int i) { return std::pow(10.0, i * 0.005); };
    // Linear gains and the quality factor last: the page stays so for the cases below.
    for (const bool decibel : {true, false}) {
        for (const bool qualite : {false, true}) {
            SCOPED_TRACE(testing::Message() << "dB " << decibel << " Q " << qualite);
            Page(601, 0, 1,
                 [&](double i) { return decibel ? 20 * std::log10(h(sweep(int(i)))) : h(sweep(int(i))); });
            for (int i = 0; i < 601; ++i)
                tabPages[1]->ValeurVar[IndexNom("t")][i] = sweep(i);
            Estime(mgPasseBas2, {.qualite = qualite, .decibel = decibel});
            ASSERT_TRUE(m.modeleOK);
            int iPic = 0;
            for (int i = 1; i < 601; ++i)
                if (U(i) > U(iPic))
                    iPic = i;
            EXPECT_DOUBLE_EQ(P(2), sweep(iPic));
            const double plateau = decibel ? 20 * std::log10(1.5) : 1.5;
            EXPECT_NEAR(P(1), plateau, 1e-2);
            // The peak over the plateau, about Q.
            const double rapport = decibel ? std::pow(10.0, (U(iPic) - P(1)) / 20) : U(iPic) / P(1);
            EXPECT_NEAR(P(3), qualite ? rapport : 0.5 / rapport, 1e-9);
            EXPECT_NEAR(rapport, 4, 0.1);
        }
    }
}

TEST_F(EstimationModeleGr, UnPasseBandeDonneSonFacteurDeQualiteDansLaFormeChoisie)
{
    // H = 2/|1 + jQ(f/f0 - f0/f)|, f0 = 1000, Q = 2, swept over four decades: gains in dB fall
    // far below 0 dB, and the damping form wants m = 1/(2Q).
    auto sweep = [](int i) { return std::pow(10.0, 1 + i * 0.01); };
    // Linear gains and the quality factor last: the page stays so for the cases below.
    for (const bool decibel : {true, false}) {
        for (const bool qualite : {false, true}) {
            SCOPED_TRACE(testing::Message() << "dB " << decibel << " Q " << qualite);
            Page(401, 0, 1, [&](double i) {
                const double f = sweep(int(i));
                const double h = 2 / std::hypot(1.0, 2 * (f / 1000 - 1000 / f));
                return decibel ? 20 * std::log10(h) : h;
            });
            for (int i = 0; i < 401; ++i)
                tabPages[1]->ValeurVar[IndexNom("t")][i] = sweep(i);
            Estime(mgPasseBande, {.qualite = qualite, .decibel = decibel});
            ASSERT_TRUE(m.modeleOK);
            EXPECT_NEAR(P(1), decibel ? 20 * std::log10(2.0) : 2, 1e-3);
            EXPECT_NEAR(P(2), 1000, 30);
            EXPECT_NEAR(P(3), qualite ? 2 : 0.25, qualite ? 0.05 : 0.006);
        }
    }

    // The gain lost at the high end leaves the peak and its width.
    for (int i = 300; i < 401; ++i)
        U(i) = 0;
    Estime(mgPasseBande);
    ASSERT_TRUE(m.modeleOK);
    EXPECT_NEAR(P(3), 2, 0.05);

    // A flat gain has no peak to measure.
    for (int i = 0; i < 401; ++i)
        U(i) = 1;
    Estime(mgPasseBande);
    EXPECT_FALSE(m.modeleOK);
}

TEST_F(EstimationModeleGr, LesCourbesEnSDonnentLeursPaliersEtLeurMilieu)
{
    // Sigmoid u = 1 + 4/(1 + (t/3)^-5): from 1 to 5, middle at t = 3.
    Page(201, 0.05, 0.05, [](double t) { return 1 + 4 / (1 + std::pow(t / 3, -5)); });
    Estime(mgSigmoide);
    ASSERT_TRUE(m.modeleOK);
    EXPECT_NEAR(P(1), 1, 1e-3);
    EXPECT_NEAR(P(2), 5, 0.01);
    EXPECT_NEAR(P(3), 3, 0.05);
    EXPECT_LT(P(4), 0);

    // Logistic u = y0/(1 + exp((4 - t)/δ)): rising or falling as δ and y0 say.
    for (const std::pair<double, double>& c : {std::pair{6.0, 0.5}, {6.0, -0.5}, {-6.0, 0.5}, {-6.0, -0.5}}) {
        const double y0 = c.first;
        const double delta = c.second;
        SCOPED_TRACE(testing::Message() << "y0 " << y0 << " δ " << delta);
        Page(161, 0, 0.05, [=](double t) { return y0 / (1 + std::exp((4 - t) / delta)); });
        Estime(mgLogistique);
        ASSERT_TRUE(m.modeleOK);
        EXPECT_NEAR(P(1), y0, 0.01);
        EXPECT_NEAR(P(2), 4, 0.05);
        EXPECT_NEAR(P(3), delta, 0.05);
    }
}

TEST_F(EstimationModeleGr, LaDoubleExponentielleLitSonInflexion)
{
    // u = y0(1 + exp(-t/τ1)·τ1/(τ2-τ1) + exp(-t/τ2)·τ2/(τ1-τ2)), τ1 = 1, τ2 = 4, towards a
    // level above or below zero.
    for (const double y0 : {3.0, -3.0}) {
        SCOPED_TRACE(y0);
        auto f = [=](double t) { return y0 * (1 + std::exp(-t) / 3 - std::exp(-t / 4) * 4 / 3); };
        Page(201, 0, 0.1, f);
        Estime(mgDoubleExponentielle);
        ASSERT_TRUE(m.modeleOK);
        EXPECT_NEAR(P(1), f(20), 1e-9);
        EXPECT_GT(P(2), 0);
        EXPECT_GT(P(3), P(2));
    }

    // A rise curving upwards throughout has no inflection to read.
    Page(50, 0, 0.1, [](double t) { return std::exp(t / 2) - 1; });
    Estime(mgDoubleExponentielle);
    EXPECT_FALSE(m.modeleOK);
}

TEST_F(EstimationModeleGr, DeuxDroitesDemandentDouzeLignes)
{
    // Rising then falling, the bend at t = 15.
    auto coude = [](double t) { return t < 15 ? 2 * t : 60 - 2 * t; };
    Page(30, 0, 1, coude);
    Estime(mgAffineDouble);
    ASSERT_TRUE(m.modeleOK);
    // Each segment reaches a little past the bend before it stops being straight.
    EXPECT_NEAR(P(1), 2, 0.25);
    EXPECT_NEAR(P(2), 0, 1.5);
    EXPECT_NEAR(P(3), -2, 0.25);
    EXPECT_NEAR(P(4), 60, 3);
    EXPECT_NEAR(m.Xs[1], 1.7, 1e-9);
    EXPECT_NEAR(m.Xs[4], 27.5, 1e-9);
    EXPECT_NEAR(m.Ys[1], P(1) * m.Xs[1] + P(2), 1e-9);
    EXPECT_NEAR(m.Ys[4], P(3) * m.Xs[4] + P(4), 1e-9);

    Page(11, 0, 1, coude);
    Estime(mgAffineDouble);
    EXPECT_FALSE(m.modeleOK);
}

TEST_F(EstimationModeleGr, LesLignesQuiNeSeTransformentPasSontLaisseesDeCote)
{
    // A row at t = 0 has no inverse nor logarithm; a missing value inside the interval none
    // either. The estimates come from the other rows, and a power law keeps the sign of its
    // data.
    struct Cas {
        TgenreModeleGr genre;
        std::function<double(double)> f;
        std::vector<double> p;
    };
    const Cas cas[] = {
        {mgHyperbolique, [](double t) { return 4 * t / (2 + t); }, {4, 2}},
        {mgPuissance, [](double t) { return 3 * std::pow(t, 1.5); }, {3, 1.5}},
        {mgPuissance, [](double t) { return -2 * std::pow(t, 1.3); }, {-2, 1.3}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << int{c.genre} << " " << c.p[0]);
        Page(30, 0, 0.25, c.f);
        U(7) = NaN;
        Estime(c.genre);
        ASSERT_TRUE(m.modeleOK);
        for (std::size_t k = 0; k < c.p.size(); ++k)
            EXPECT_NEAR(P(static_cast<int>(k) + 1), c.p[k], 1e-9) << "P" << k + 1;
    }

    // Not a row left: the estimate fails rather than hand on undefined values.
    Page(20, -5, 0.25, [](double t) { return t; });
    Estime(mgPuissance);
    EXPECT_FALSE(m.modeleOK);

    // Every abscissa equal: the parabola's normal equations are singular.
    Page(20, 0, 0, [](double) { return 1.0; });
    Estime(mgParabolique);
    EXPECT_FALSE(m.modeleOK);
}

// Every kind in each of its forms, on noisy data, beside quantities named like its
// parameters: the estimate is accepted, no box shows, and the fit from it reaches the
// least-squares values to four digits.
class ModelePredefiniAjuste : public DocumentAjustement,
                              public ::testing::WithParamInterface<CasModelePredefini> {
protected:
    void TearDown() override
    {
        ReglagesParDefaut();
        FixePassageEnRadianModeleGr({});
        DocumentAjustement::TearDown();
    }
};

TEST_P(ModelePredefiniAjuste, EstimeSansBoiteEtAjusteCommeLesMoindresCarres)
{
    const CasModelePredefini& c = GetParam();
    c.reglages.applique();
    TgrapheModeleGrFixe graphe;
    graphe.ordonnees = {{"x", "y", 1}};
    TmodeleGr m;

    // The document holds a column under each name the kind would take on its own.
    m.Init(c.genre, &graphe, 1, 1);
    std::vector<Tgrandeur*> homonymes;
    for (int i = 1; i <= 5; ++i)
        if (!m.nomParam[i].isEmpty() && IndexNom(m.nomParam[i]) == grandeurInconnue)
            homonymes.push_back(Ajoute(m.nomParam[i]));
    std::vector<double> xs, ys;
    DonneesCas(c, xs, ys);
    Page(xs, ys);
    for (std::size_t k = 0; k < homonymes.size(); ++k)
        for (int i = 0; i < c.n; ++i)
            page().ValeurVar[homonymes[k]->indexG][i] = 1000.0 * (k + 1) + i;
    page().AffecteVariableP(false);

    c.reglages.applique();
    m.Init(c.genre, &graphe, 1, 1);
    int debut = 0;
    int fin = c.n - 1;
    m.InitialiseParametre(debut, fin);
    ASSERT_TRUE(m.modeleOK);
    for (int i = 1; i <= m.NbreParam(); ++i)
        EXPECT_EQ(IndexNom(m.nomParam[i]), grandeurInconnue) << m.nomParam[i].toStdString() << " is a column";

    fenetre.Compile(m.Expression.join(u'\n'));
    ASSERT_TRUE(fenetre.etatModele.contient(ModeleConstruit)) << m.Expression.join(" | ").toStdString();
    m.GetParametres(page().ValeurParam[ParamNormal]);
    fenetre.AjusteModeles(true);
    EXPECT_EQ(utilisateur.textesErreurs().join(u'\n').toStdString(), "");
    ASSERT_TRUE(page().ModeleCalcule);

    // A phase counts modulo a turn.
    const bool periodique = c.genre == mgSinus || c.genre == mgSinusAmorti || c.genre == mgSinusDiverge;
    const int slotPhase = c.genre == mgQualite ? 5 : periodique ? 4 : 0;
    const double tour = angleEnDegre ? 360 : 2 * pi;
    for (int i = 1; i <= m.NbreParam(); ++i) {
        SCOPED_TRACE(m.nomParam[i].toStdString());
        const double attendu = c.ajustes[static_cast<std::size_t>(i - 1)];
        double ecart = Valeur(m.nomParam[i]) - attendu;
        if (i == slotPhase)
            ecart = std::remainder(ecart, tour);
        EXPECT_LE(std::abs(ecart), 1e-4 * std::abs(attendu)) << Valeur(m.nomParam[i]) << " against " << attendu;
    }
}

INSTANTIATE_TEST_SUITE_P(Genres, ModelePredefiniAjuste, ::testing::ValuesIn(casModelesPredefinis),
                         [](const ::testing::TestParamInfo<CasModelePredefini>& info) { return info.param.nom; });

} // namespace
