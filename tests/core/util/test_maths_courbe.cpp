#include "util/maths_courbe.h"
#include "util/nan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace {

using std::numbers::pi;

// The derivative settings are globals of the numeric library: each test starts from the
// defaults and leaves them so.
class MathsCourbe : public ::testing::Test {
protected:
    void SetUp() override { remetReglages(); }
    void TearDown() override { remetReglages(); }
    static void remetReglages()
    {
        nbrePointsDerivee = 5;
        degreDerivee = 2;
        deriveeAuxBords = true;
    }
};

TVecteur echantillonne(int n, double x0, double pas)
{
    TVecteur x(n);
    for (int i = 0; i < n; ++i)
        x[i] = x0 + i * pas;
    return x;
}

TVecteur applique(const TVecteur& x, double (*f)(double))
{
    TVecteur y(x.size());
    for (std::size_t i = 0; i < x.size(); ++i)
        y[i] = f(x[i]);
    return y;
}

double carre(double x)
{
    return x * x;
}

double cube(double x)
{
    return x * x * x;
}

TEST_F(MathsCourbe, DeriveeDuCarreEst2xAuxLignesInterieuresEtAuxBordsSurDemande)
{
    const TVecteur x = echantillonne(10, 0, 1);
    const TVecteur y = applique(x, carre);
    TVecteur d;
    DeriveeVecteur(x, y, 10, d, 2, 5);
    ASSERT_EQ(d.size(), 10u);
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(d[i], 2 * x[i], 1e-9) << "row " << i;

    deriveeAuxBords = false;
    DeriveeVecteur(x, y, 10, d, 2, 5);
    for (int i : {0, 1, 8, 9})
        EXPECT_TRUE(std::isnan(d[i])) << "row " << i;
    for (int i = 2; i <= 7; ++i)
        EXPECT_NEAR(d[i], 2 * x[i], 1e-9) << "row " << i;
}

TEST_F(MathsCourbe, LaFenetreRetrecitPourLesColonnesCourtes)
{
    TVecteur d;
    const TVecteur x3 = {1, 2, 4};
    DeriveeVecteur(x3, applique(x3, carre), 3, d, 2, 5);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(d[i], 2 * x3[i], 1e-9);

    const TVecteur x2 = {1, 2};
    DeriveeVecteur(x2, applique(x2, carre), 2, d, 2, 5);
    EXPECT_TRUE(std::isnan(d[0]) && std::isnan(d[1]));

    // The second derivative never shrinks its window below five rows.
    const TVecteur x4 = {0, 1, 2, 3};
    DeriveeSecondeVecteur(x4, applique(x4, cube), 4, d, 3, 5);
    for (double v : d)
        EXPECT_TRUE(std::isnan(v));
}

TEST_F(MathsCourbe, UneFenetrePaireEstElargieDUneLigne)
{
    const TVecteur x = echantillonne(30, 0, 0.3);
    const TVecteur y = applique(x, std::sin);
    TVecteur paire, impaire;
    DeriveeVecteur(x, y, 30, paire, 3, 6);
    DeriveeVecteur(x, y, 30, impaire, 3, 7);
    for (int i = 0; i < 30; ++i)
        EXPECT_DOUBLE_EQ(paire[i], impaire[i]) << "row " << i;
}

TEST_F(MathsCourbe, UneValeurManquanteNeGateQueLesFenetresQuiLaContiennent)
{
    const TVecteur x = echantillonne(20, 0, 1);
    TVecteur y = applique(x, carre);
    y[4] = NaN;
    TVecteur d;
    DeriveeVecteur(x, y, 20, d, 2, 5);
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        if (i <= 6)
            EXPECT_TRUE(std::isnan(d[i]));
        else
            EXPECT_NEAR(d[i], 2 * x[i], 1e-9);
    }
    // One row at a time, the missing row is left out of the window.
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        const double v = DeriveePoint(x, y, i, 20, 2, 5);
        if (i == 4)
            EXPECT_TRUE(std::isnan(v));
        else
            EXPECT_NEAR(v, 2 * x[i], 1e-9);
    }
}

// A recording of 2^20 rows sampled every millisecond: the fit must stay exact at the far
// end of the column, where the abscissae are a million times the spacing of the rows.
TEST_F(MathsCourbe, LaDeriveeResteJusteSurUneLongueColonne)
{
    const int n = 1 << 20;
    const double w = 2 * pi / 2.0;
    TVecteur x = echantillonne(n, 0, 1e-3);
    TVecteur y(n);
    for (int i = 0; i < n; ++i)
        y[i] = std::sin(w * x[i]);
    TVecteur d, d2;
    DeriveeVecteur(x, y, n, d, 2, 5);
    DeriveeSecondeVecteur(x, y, n, d2, 3, 7);
    double pireD = 0, pireD2 = 0;
    for (int i = 0; i < n; i += 997) {
        pireD = std::max(pireD, std::fabs(d[i] - w * std::cos(w * x[i])));
        pireD2 = std::max(pireD2, std::fabs(d2[i] + w * w * std::sin(w * x[i])));
    }
    EXPECT_LT(pireD, 1e-4 * w);
    EXPECT_LT(pireD2, 1e-3 * w * w);
}

// A long column is computed by several threads, stretch by stretch: every row keeps the bytes
// the one-pass computation gave it (fingerprints of those columns, with and without the edge
// rows, a missing value in the middle). The signal takes only exact operations, so that the
// bytes depend on no library's sines.
TEST_F(MathsCourbe, UneLongueColonneGardeLesOctetsDuCalculEnUnePasse)
{
    const int n = 300007;
    TVecteur x(n), y(n);
    std::uint32_t alea = 12345;
    for (int i = 0; i < n; ++i) {
        alea = alea * 1664525u + 1013904223u;
        x[i] = i * 2.0833333333333333e-05;
        y[i] = 0.5 * x[i] * x[i] - 3 * x[i] + (alea >> 8) * 5.9604644775390625e-08;
    }
    y[n / 2] = NaN;
    const auto empreinte = [&](const TVecteur& v) {
        std::uint64_t h = 14695981039346656037ull;
        const auto* octets = reinterpret_cast<const unsigned char*>(v.data());
        for (std::size_t i = 0; i < static_cast<std::size_t>(n) * sizeof(double); ++i)
            h = (h ^ octets[i]) * 1099511628211ull;
        return h;
    };
    struct Cas {
        bool seconde, bords;
        int degre, points;
        std::uint64_t attendue;
    };
    const Cas cas[] = {{false, true, 1, 3, 0x2177a0ab27c9bd00ull},
                       {false, true, 2, 5, 0xf4b9015d94b1c3e0ull},
                       {false, false, 3, 15, 0x183e7b73da2cfa40ull},
                       {true, true, 2, 5, 0x7f61b83167011409ull},
                       {true, true, 3, 9, 0x87aa2c1796a5fb47ull}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.seconde << " " << c.bords << " " << c.degre << " " << c.points);
        deriveeAuxBords = c.bords;
        TVecteur d;
        if (c.seconde)
            DeriveeSecondeVecteur(x, y, n, d, c.degre, c.points);
        else
            DeriveeVecteur(x, y, n, d, c.degre, c.points);
        EXPECT_EQ(empreinte(d), c.attendue);
    }
}

TEST_F(MathsCourbe, DeriveesEnUnPoint)
{
    const TVecteur x = echantillonne(10, 0, 1);
    const TVecteur y = applique(x, carre);
    // The degree asked for wins over the setting: at row 0 the line fitted to rows 0..4
    // has slope 4, where the parabola's tangent is flat.
    degreDerivee = 3;
    EXPECT_NEAR(DeriveePoint(x, y, 0, 10, 1, 4), 4, 1e-9);
    EXPECT_NEAR(DeriveePoint(x, y, 0, 10, 2, 4), 0, 1e-9);
    EXPECT_NEAR(DeriveePoint(x, y, 9, 10, 2, 4), 18, 1e-9);
    EXPECT_TRUE(std::isnan(DeriveePoint(x, y, 0, 2, 2, 5)));

    const TVecteur xc = echantillonne(8, -1, 1);
    const TVecteur yc = applique(xc, cube);
    EXPECT_NEAR(DeriveeSecondePoint(xc, yc, 3, 8, 3, 5), 12, 1e-9);
    // A degree below 2 is raised to 2 for a second derivative.
    EXPECT_NEAR(DeriveeSecondePoint(x, y, 5, 10, 1, 5), 2, 1e-9);

    TVecteur d2;
    DeriveeSecondeVecteur(xc, yc, 8, d2, 3, 5);
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(d2[i], 6 * xc[i], 1e-9) << "row " << i;
}

TEST_F(MathsCourbe, UnSystemeSingulierDonneNaN)
{
    const TVecteur x(10, 3.0);
    const TVecteur y = echantillonne(10, 0, 1);
    TVecteur d;
    DeriveeVecteur(x, y, 10, d, 2, 5);
    for (double v : d)
        EXPECT_TRUE(std::isnan(v));
    DeriveeSecondeVecteur(x, y, 10, d, 2, 5);
    for (double v : d)
        EXPECT_TRUE(std::isnan(v));
    EXPECT_TRUE(std::isnan(DeriveePoint(x, y, 5, 10, 2, 5)));
    EXPECT_TRUE(std::isnan(DeriveeSecondePoint(x, y, 5, 10, 2, 5)));
    EXPECT_TRUE(std::isnan(PenteParabole(x, y, 5, 3)));
}

TEST_F(MathsCourbe, ParaboleLocaleEtPente)
{
    const TVecteur x = echantillonne(11, 0, 0.5);
    TVecteur y(11);
    for (int i = 0; i < 11; ++i)
        y[i] = 3 * x[i] * x[i] - 2 * x[i] + 1;
    TVecteur xp, yp, pente;
    ParaboleLocale(x, y, 5, 4, xp, yp, pente);
    ASSERT_EQ(xp.size(), 42u);
    ASSERT_EQ(pente.size(), 42u);
    EXPECT_DOUBLE_EQ(xp[0], x[2]);
    EXPECT_DOUBLE_EQ(xp[20], x[4]);
    EXPECT_DOUBLE_EQ(xp[40], x[6]);
    for (int i = 0; i <= 40; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(yp[i], 3 * xp[i] * xp[i] - 2 * xp[i] + 1, 1e-9);
        EXPECT_NEAR(pente[i], 6 * xp[i] - 2, 1e-9);
    }
    EXPECT_NEAR(PenteParabole(x, y, 3, 7.0), 40, 1e-9);
}

TEST_F(MathsCourbe, IncertitudeDeLaPente)
{
    const TVecteur x = {0, 1, 2, 3};
    const TVecteur y = {0, 2, 4, 6};
    const TVecteur ux(4, 0.0);
    const TVecteur uy(4, 0.1);
    TVecteur u;
    IncertitudeDerivee(x, y, ux, uy, 4, u, 2);
    // sqrt(2^2 (0.1^2 + 0.1^2)) / 2^2, divided by sqrt(2).
    ASSERT_EQ(u.size(), 4u);
    for (double v : u)
        EXPECT_NEAR(v, 0.05, 1e-12);

    TVecteur intact = {7, 7};
    IncertitudeDerivee(x, y, ux, uy, 2, intact, 2);
    EXPECT_EQ(intact, (TVecteur{7, 7}));
}

TEST_F(MathsCourbe, ExtremumsDUnSinus)
{
    const TVecteur x = echantillonne(200, 0, 4 * pi / 199);
    const TVecteur y = applique(x, std::sin);
    int nbre = -1;
    TVecteur xe, ye;
    ChercheExtremums(x, y, 200, true, nbre, xe, ye);
    ASSERT_EQ(nbre, 2);
    EXPECT_NEAR(xe[0], pi / 2, 1e-3);
    EXPECT_NEAR(xe[1], 5 * pi / 2, 1e-3);
    EXPECT_NEAR(ye[0], 1, 1e-3);
    ChercheExtremums(x, y, 200, false, nbre, xe, ye);
    ASSERT_EQ(nbre, 2);
    EXPECT_NEAR(xe[0], 3 * pi / 2, 1e-3);
    EXPECT_NEAR(ye[1], -1, 1e-3);
}

TEST_F(MathsCourbe, AireDUneCourbeFermee)
{
    struct Cas {
        const char* nom;
        int points;
        double tours;
        double aire;
    };
    // An n-gon inscribed in the unit circle has area n/2 sin(2 pi/n); counter-clockwise
    // travel gives a negative sum. Only the first turn of a curve that goes round twice counts.
    const Cas cas[] = {
        {"100 points", 100, 1, -50 * std::sin(2 * pi / 100)},
        {"two turns", 200, 2, -50 * std::sin(2 * pi / 100)},
        {"12 points", 12, 1, -6 * std::sin(2 * pi / 12)},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        TVecteur x(c.points), y(c.points);
        for (int i = 0; i < c.points; ++i) {
            const double t = 2 * pi * c.tours * i / c.points;
            x[i] = std::cos(t);
            y[i] = std::sin(t);
        }
        EXPECT_NEAR(AireCourbeFermee(x, y, c.points), c.aire, 1e-9);
    }
    // A polygon whose last vertex is not its first is closed all the same.
    const TVecteur x = {0, 1, 2};
    const TVecteur y = {1, 2, 1};
    EXPECT_NEAR(AireCourbeFermee(x, y, 3), 1, 1e-12);
}

} // namespace

namespace {

// y = moyenne + amplitude·sin(2π·t/periode + phase), sampled every pas from t = 0.
void Sinus(int n, double pas, double periode, double moyenne, double amplitude, double phase, TVecteur& x,
           TVecteur& y)
{
    x.assign(static_cast<std::size_t>(n), 0);
    y.assign(static_cast<std::size_t>(n), 0);
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        x[k] = i * pas;
        y[k] = moyenne + amplitude * std::sin(2 * pi * x[k] / periode + phase);
    }
}

} // namespace

TEST(ProprietesCourbe, UnSinusEchantillonneDonneSaPeriodeSaValeurEfficaceEtSaMoyenne)
{
    TVecteur x, y;
    // About 33 rows a period, crossings between rows: the crossings are interpolated.
    Sinus(200, 0.03, 1.0, 2.0, 3.0, 0.4, x, y);
    const TproprietesCourbe p = CalculProprietes(x, y, 199);
    EXPECT_NEAR(p.periode, 1.0, 1e-3);
    EXPECT_NEAR(p.valeurMax - p.valeurMin, 6.0, 0.02);
    // Over one period, so close to the continuous values.
    EXPECT_NEAR(p.valeurMoy, 2.0, 0.1);
    EXPECT_NEAR(p.valeurEff, std::sqrt(4 + 4.5), 0.1);
}

// Few rows a period: the crossings between rows give the period, whatever the phase, and the mean
// and RMS value are those of one period.
TEST(ProprietesCourbe, PeuDeLignesParPeriode)
{
    struct Cas {
        int lignes;
        double pas, periode, phase;
    };
    const Cas cas[] = {{60, 0.1, 1.3, 0.4},  {60, 0.1, 1.3, 2.9},   {40, 0.25, 2.0, 0.1},
                       {200, 0.03, 1.0, 0.4}, {100, 0.1, 1.0, 0.3}, {100, 0.1, 1.23, 0.3}};
    // The continuous values of 2 + 3 sin: mean 2, RMS value √(2² + 3²/2).
    const double efficace = std::sqrt(4 + 4.5);
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.periode << " s every " << c.pas << " s, phase " << c.phase);
        TVecteur x, y;
        Sinus(c.lignes, c.pas, c.periode, 2.0, 3.0, c.phase, x, y);
        const TproprietesCourbe p = CalculProprietes(x, y, c.lignes - 1);
        EXPECT_NEAR(p.periode, c.periode, 0.01 * c.periode);
        // Over one period, whatever the rows it holds: to the four digits the form shows.
        EXPECT_NEAR(p.valeurMoy, 2.0, 0.002);
        EXPECT_NEAR(p.valeurEff, efficace, 0.001 * efficace);
    }
}

// A sine of 40 rows a period starting at every phase, quarter row by quarter row, over the rows
// from its start to just past the third crossing from it: a start on the mid-level is the first
// crossing, and every record gives the period, 1 s.
TEST(ProprietesCourbe, UnSinusDonneSaPeriodeQuelleQueSoitSaPhaseDeDepart)
{
    const double pas = 0.025;
    for (int k = 0; k < 160; ++k) {
        const double decalage = k / 4.0; // rows of the sine before the record's start
        const double premier = std::fmod(20 - std::fmod(decalage, 20), 20); // first crossing, in rows
        const int lignes = static_cast<int>(std::ceil(premier)) + 43;
        SCOPED_TRACE(testing::Message() << "start " << decalage << " rows into the period, " << lignes << " rows");
        TVecteur x(static_cast<std::size_t>(lignes)), y(static_cast<std::size_t>(lignes));
        for (int i = 0; i < lignes; ++i) {
            x[static_cast<std::size_t>(i)] = i * pas;
            y[static_cast<std::size_t>(i)] = std::sin(2 * pi * (i + decalage) / 40);
        }
        const TproprietesCourbe p = CalculProprietes(x, y, lignes - 1);
        EXPECT_NEAR(p.periode, 1, 1e-9);
        // Forty rows a period: the mean and RMS value of those rows, 0 and √½.
        EXPECT_NEAR(p.valeurMoy, 0, 1e-9);
        EXPECT_NEAR(p.valeurEff, std::sqrt(0.5), 1e-9);
    }
    // The record of 48 rows starting on its mid-level, rising or falling.
    for (const double signe : {1.0, -1.0}) {
        TVecteur x(48), y(48);
        for (int i = 0; i < 48; ++i) {
            x[static_cast<std::size_t>(i)] = i * pas;
            y[static_cast<std::size_t>(i)] = signe * std::sin(2 * pi * i / 40);
        }
        const TproprietesCourbe p = CalculProprietes(x, y, 47);
        EXPECT_NEAR(p.periode, 1, 1e-9) << signe;
        EXPECT_NEAR(p.valeurEff, std::sqrt(0.5), 1e-9) << signe;
    }
}

TEST(ProprietesCourbe, SansPeriodeLaMoyenneEstLeMilieuDeLEtendue)
{
    struct Cas {
        const char* nom;
        int lignes;         // sampled rows
        int manquantes;     // leading missing rows
        double dureeSinus;  // periods covered
    };
    const Cas cas[] = {
        {"15 rows", 15, 0, 3},
        {"15 rows after missing ones", 20, 5, 3},
        {"no second crossing", 60, 0, 0.8},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TVecteur x, y;
        Sinus(c.lignes, c.dureeSinus / c.lignes, 1.0, 1.0, 2.0, 0.3, x, y);
        for (int i = 0; i < c.manquantes; ++i)
            y[static_cast<std::size_t>(i)] = NaN;
        const TproprietesCourbe p = CalculProprietes(x, y, c.lignes - 1);
        EXPECT_TRUE(std::isnan(p.periode));
        EXPECT_TRUE(std::isnan(p.valeurEff));
        EXPECT_GT(p.valeurMax - p.valeurMin, 0);
        EXPECT_DOUBLE_EQ(p.valeurMoy, (p.valeurMax + p.valeurMin) / 2);
    }
}

TEST(ProprietesCourbe, ValeursManquantes)
{
    TVecteur x, y;
    Sinus(200, 0.03, 1.0, 2.0, 3.0, 0.4, x, y);
    // A gap where the next crossing is looked for: no period rather than the distance to the gap.
    TVecteur trouee = y;
    trouee[40] = NaN;
    TproprietesCourbe p = CalculProprietes(x, trouee, 199);
    EXPECT_TRUE(std::isnan(p.periode));
    EXPECT_TRUE(std::isnan(p.valeurEff));
    EXPECT_NEAR(p.valeurMoy, 2.0, 0.02);

    TVecteur vide(200, NaN);
    p = CalculProprietes(x, vide, 199);
    for (double v : {p.periode, p.valeurEff, p.valeurMoy, p.valeurMin, p.valeurMax})
        EXPECT_TRUE(std::isnan(v));
    // No rows at all.
    p = CalculProprietes(TVecteur{}, TVecteur{}, -1);
    EXPECT_TRUE(std::isnan(p.periode));
    EXPECT_TRUE(std::isnan(p.valeurMoy));
}
