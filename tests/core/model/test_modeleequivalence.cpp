#include "compile_outils_test.h"
#include "titrage_essai.h"

#include "model/modeleequivalence.h"

#include <cmath>
#include <limits>

namespace {

class ModeleEquivalence : public DocumentVide {
protected:
    void SetUp() override
    {
        DocumentVide::SetUp();
        v = Ajoute(QStringLiteral("V"));
        ph = Ajoute(QStringLiteral("pH"));
    }
    // Page 1 holding these volumes and pH values.
    void page(const TVecteur& vx, const TVecteur& vy)
    {
        CreePages(1, static_cast<int>(vx.size()));
        tabPages[1]->ValeurVar[static_cast<std::size_t>(v->indexG)] = vx;
        tabPages[1]->ValeurVar[static_cast<std::size_t>(ph->indexG)] = vy;
    }
    // The model m over rows debut..fin with sign s and starting parameters p1, p2.
    void prepare(tModeleEquivalence& m, int debut, int fin, double s, double p1, double p2) const
    {
        m.debut = debut;
        m.fin = fin;
        m.signe = s;
        m.valeurParamE[0] = p1;
        m.valeurParamE[1] = p2;
        m.valeurParamE[2] = 1;
        m.indexX = v->indexG;
        m.indexY = ph->indexG;
    }

    Tgrandeur* v = nullptr;
    Tgrandeur* ph = nullptr;
};

// Rows x = 0..8 of y = p1 − s·log10(p2 − x) before a jump at p2 (or after it, mirrored).
TVecteur Abscisses()
{
    return {0, 1, 2, 3, 4, 5, 6, 7, 8};
}

TEST_F(ModeleEquivalence, FitsTheLogarithmicModelOnEachSideOfTheJump)
{
    // Data that follow each model exactly: already fitting at the start, the fit ends at pass
    // 1; from a distant start it finds the parameters back.
    struct Cas {
        tPositionEquivalence position;
        double p1;
        double p2;
        double depart1;
        double depart2;
        int passes; // 0: any number
    };
    const Cas cas[] = {
        {pAvant, 3, 10, 3, 10, 1},
        {pApres, 11, -2, 11, -2, 1},
        {pAvant, 3, 10, 2.5, 9.5, 0},
        {pApres, 11, -2, 10, -1.5, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.position << " " << c.depart1 << " " << c.depart2);
        TVecteur vy;
        for (double xi : Abscisses()) {
            vy.push_back(c.position == pAvant ? c.p1 - std::log10(c.p2 - xi) : c.p1 + std::log10(xi - c.p2));
        }
        page(Abscisses(), vy);
        tModeleEquivalence m(c.position);
        prepare(m, 0, 8, 1, c.depart1, c.depart2);
        ASSERT_TRUE(m.EffectueModeleNum());
        if (c.passes > 0) {
            EXPECT_EQ(m.passes, c.passes);
        }
        EXPECT_NEAR(m.valeurParamE[0], c.p1, 1e-2);
        EXPECT_NEAR(m.valeurParamE[1], c.p2, 0.1);
        // The curve runs over the window, its middle sample at the middle row.
        EXPECT_DOUBLE_EQ(m.Xl[0], 0);
        EXPECT_DOUBLE_EQ(m.Xl[20], 4);
        EXPECT_DOUBLE_EQ(m.Xl[40], 8);
        EXPECT_NEAR(m.Yl[20], vy[4], 1e-2);
        const double pente = 1 / (std::log(10.0) * std::abs(c.p2 - 4));
        EXPECT_NEAR(m.Yder[20], pente, 3e-2 * pente);
    }
}

TEST_F(ModeleEquivalence, FitsBothSidesOfATitrationCurve)
{
    TVecteur vx;
    TVecteur vy;
    CourbeTitrage(0.5, 20, vx, vy);
    page(vx, vy);
    // Rows 15..21 (7.5..10.5 mL) before the jump, with the volume of the jump just past them.
    prepare(modeleAvant, 14, 18, 1, vy[16], vx[19]);
    EXPECT_TRUE(modeleAvant.EffectueModeleNum());
    EXPECT_GT(modeleAvant.valeurParamE[1], vx[18]);
    EXPECT_GT(modeleAvant.Yder[20], 0);
    prepare(modeleApres, 22, 26, 1, vy[24], vx[21]);
    EXPECT_TRUE(modeleApres.EffectueModeleNum());
    EXPECT_LT(modeleApres.valeurParamE[1], vx[22]);
    EXPECT_GT(modeleApres.Yder[20], 0);
}

TEST_F(ModeleEquivalence, RefusesWindowsTheModelCannotReach)
{
    page(Abscisses(), {3, 3.1, 3.2, 3.3, 3.4, 3.5, 3.7, 4, 5});
    tModeleEquivalence m(pAvant);
    const TVecteur avant = m.Xl;
    // A row at or beyond the jump has no logarithm.
    for (double p2 : {8.0, 7.5}) {
        SCOPED_TRACE(p2);
        prepare(m, 0, 8, 1, 3, p2);
        EXPECT_FALSE(m.EffectueModeleNum());
        EXPECT_EQ(m.Xl, avant);
    }
    // A window outside the page, or all of whose volumes are equal (no normal matrix to invert).
    prepare(m, 5, 9, 1, 3, 20);
    EXPECT_FALSE(m.EffectueModeleNum());
    page({2, 2, 2, 2, 2}, {3, 3.1, 3.2, 3.3, 3.4});
    prepare(m, 0, 4, 1, 3, 20);
    EXPECT_FALSE(m.EffectueModeleNum());
    EXPECT_EQ(m.Xl, avant);
}

TEST_F(ModeleEquivalence, KeepsAFirstStepThatNoHalvingImproves)
{
    // Scattered values with a start far from the jump: the full step lands the jump inside the
    // window, and the sum of squares stays above the start's down to a 64th of the step. The
    // step is worked out here from the normal equations at the start.
    const TVecteur vy{12.38, 4.34, 11.19, 9.83, 5.02, 10.04, 11.69, 7.74, 4.28};
    page(Abscisses(), vy);
    const double s = -1;
    const double p1 = 2.98;
    const double p2 = 75.6;
    double n11 = 0;
    double n12 = 0;
    double n22 = 0;
    double g1 = 0;
    double g2 = 0;
    for (int i = 0; i < 9; ++i) {
        const double d = p2 - Abscisses()[static_cast<std::size_t>(i)];
        const double r = p1 - s * std::log10(d) - vy[static_cast<std::size_t>(i)];
        const double j2 = -s / (std::log(10.0) * d);
        n11 += 1;
        n12 += j2;
        n22 += j2 * j2;
        g1 += r;
        g2 += r * j2;
    }
    const double det = n11 * n22 - n12 * n12;
    const double pas1 = -(n22 * g1 - n12 * g2) / det;
    const double pas2 = -(-n12 * g1 + n11 * g2) / det;
    tModeleEquivalence m(pAvant);
    prepare(m, 0, 8, s, p1, p2);
    EXPECT_TRUE(m.EffectueModeleNum());
    EXPECT_EQ(m.passes, 1);
    EXPECT_NEAR(m.valeurParamE[0], p1 + pas1 / 64, 1e-9 * std::abs(pas1));
    EXPECT_NEAR(m.valeurParamE[1], p2 + pas2 / 64, 1e-9 * std::abs(pas2));
}

} // namespace

TEST(CubiqueLocale, MovesThePointAlongTheTangentOntoTheCurve)
{
    // A jump of 6 pH units about 10 mL, sampled every half millilitre.
    TVecteur vx;
    TVecteur vy;
    for (int i = 0; i <= 40; ++i) {
        vx.push_back(i * 0.5);
        vy.push_back(7 + 3 * std::tanh(i * 0.5 - 10));
    }
    // From a point just off the curve, along a line of the tangents' slope.
    double ve = 10.05;
    double phe = 7.1;
    TVecteur tY;
    TVecteur tX;
    ASSERT_TRUE(CubiqueLocale(vy, vx, 20, tY, tX, ve, phe, 0.2));
    ASSERT_EQ(tY.size(), 42u);
    EXPECT_DOUBLE_EQ(tY[0], vy[18]);
    EXPECT_DOUBLE_EQ(tY[20], vy[20]);
    EXPECT_DOUBLE_EQ(tY[40], vy[22]);
    EXPECT_NEAR(tX[20], 10, 1e-2);
    // The point found lies on the line and on the curve.
    EXPECT_NEAR(ve - 10.05, (phe - 7.1) / 0.2, 1e-3);
    EXPECT_NEAR(ve, 10 + std::atanh((phe - 7) / 3), 2e-3);
    EXPECT_NEAR(ve, 10.032, 2e-3);
}

TEST(CubiqueLocale, ReplacesTheOrdinateOnlyWhenCloseAndPositive)
{
    // On x = y the line through (ve, phe) of slope 2 meets the cubic at t = 2·ve − phe.
    const TVecteur lineaire{0, 5, 10, 15, 20};
    struct Cas {
        double ve;
        double phe;
        double pheAttendu;
        double veAttendu;
    };
    const Cas cas[] = {
        {10.1, 10, 10.2, 10.2}, // 0.2 from phe: replaced
        {0, 10, 10, 10},        // lands at −10: phe stays, ve goes to the cubic at phe
        {-10.1, -10, -10, -10}, // negative phe: never replaced
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.ve);
        double ve = c.ve;
        double phe = c.phe;
        TVecteur tY;
        TVecteur tX;
        ASSERT_TRUE(CubiqueLocale(lineaire, lineaire, 2, tY, tX, ve, phe, 2));
        EXPECT_NEAR(phe, c.pheAttendu, 1e-9);
        EXPECT_NEAR(ve, c.veAttendu, 1e-9);
    }
}

TEST(CubiqueLocale, RefusesACubicThatTurnsBackOrRowsItCannotRead)
{
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    struct Cas {
        const char* quoi;
        TVecteur y;
        TVecteur x;
        int b;
    };
    const Cas cas[] = {
        {"turns back", {0, 1, 2, 3, 4}, {4, 1, 0, 1, 4}, 2},
        {"row before the first", {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, 1},
        {"row past the last", {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, 3},
        {"missing value", {0, 1, NaN, 3, 4}, {0, 1, 2, 3, 4}, 2},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        double ve = 2.1;
        double phe = 2;
        TVecteur tY;
        TVecteur tX;
        EXPECT_FALSE(CubiqueLocale(c.y, c.x, c.b, tY, tX, ve, phe, 1));
        EXPECT_EQ(ve, 2.1);
        EXPECT_EQ(phe, 2);
    }
}
