#include "test_compile_recalcul_outils.h"

#include <cmath>
#include <numbers>

namespace {

using std::numbers::pi;

class ColonnesPage : public Recalcul {};

TEST_F(ColonnesPage, DerivativeColumnOfAStraightLine)
{
    Donnee("x");
    Donnee("y");
    Pages(1, 20);
    Genere("x", [](int i) { return i * 0.5; });
    Genere("y", [](int i) { return 2 * (i * 0.5) + 1; });
    tabPages[1]->ValeurVar[IndexGrandeur("y")][7] = NaN;
    Memo({"d=DIFF(y,x)", "d2=DIFF2(y,x)"});
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        if (i == 7) {
            EXPECT_TRUE(std::isnan(Valeur("d", i)));
            continue;
        }
        EXPECT_NEAR(Valeur("d", i), 2, 1e-9);
        EXPECT_NEAR(Valeur("d2", i), 0, 1e-9);
        EXPECT_TRUE(std::isnan(Incert("d2", i)));
    }
}

TEST_F(ColonnesPage, DerivativeWindowFromItsOperands)
{
    struct Cas {
        const char* points;
        const char* pareil;
    };
    // An even window is widened by one row; one beyond 15 rows gives the setting's window.
    const Cas cas[] = {{"4", "5"}, {"17", "7"}, {"1", "7"}};
    nbrePointsDerivee = 7;
    Donnee("x");
    Donnee("y");
    Pages(1, 30);
    Genere("x", [](int i) { return i * 0.1; });
    Genere("y", [](int i) { return std::exp(i * 0.1) + std::cos(3.0 * i); });
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.points);
        Memo({QString("a=DIFF(y,x,2,%1)").arg(c.points), QString("b=DIFF(y,x,2,%1)").arg(c.pareil),
              "c=DIFF(y,x,2,3)"});
        EXPECT_EQ(Colonne("a"), Colonne("b"));
        EXPECT_NE(Colonne("a"), Colonne("c"));
    }
    nbrePointsDerivee = 5;
}

TEST_F(ColonnesPage, InstantaneousFrequencyAndRmsOfASine)
{
    Donnee("t", "s");
    Donnee("y");
    Pages(1, 1000);
    Genere("t", [](int i) { return i * 0.001; });
    Memo({"fi=FREQINST(y)", "e=RMSINST(y)"});
    // With a phase of 2 the last rows are above the level: no crossing there, the last period's
    // values go on to the end.
    for (const double phase : {0.0, 2.0}) {
        Genere("y", [phase](int i) { return std::sin(2 * pi * 10 * i * 0.001 + phase); });
        RecalculGeneral();
        for (int i = 0; i < 1000; ++i) {
            SCOPED_TRACE(testing::Message() << phase << " " << i);
            EXPECT_NEAR(Valeur("fi", i), 10, 1e-3);
            if (i > 200) {
                EXPECT_NEAR(Valeur("e", i), std::sqrt(0.5), 5e-3);
            }
        }
    }

    Genere("y", [](int) { return 1.0; });
    RecalculGeneral();
    EXPECT_EQ(Valeur("fi", 500), 0);

    // A ramp crosses its level once: no period, and no value past the crossing made of it.
    Genere("y", [](int i) { return i * 0.01; });
    RecalculGeneral();
    for (int i = 0; i < 1000; i += 37) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Valeur("fi", i), 0);
        EXPECT_TRUE(std::isfinite(Valeur("e", i)));
    }
}

// With the SI option the columns keep the values typed in their units (ms, mV) while every
// result is in SI: the quantity a column function gives, read through its unit, is the same with
// the option or without it. A signal of 5 mV + 2 mV at 10 Hz: RMS √27 mV; a level of 5 mV
// given by a constant in mV.
TEST_F(ColonnesPage, SignalColumnsGiveTheSameQuantityWithTheSIOption)
{
    Donnee("t", "ms");
    Donnee("y", "mV");
    Donnee("a0", "mV", Constante);
    Pages(1, 2000);
    tabPages[1]->ValeurConst[IndexGrandeur("a0")] = 5;
    Genere("t", [](int i) { return i * 1.0; });
    auto y = [](int i) { return 5 + 2 * std::sin(2 * pi * 10 * i * 1e-3 + 0.4); };
    Genere("y", y);
    const double lisseC = (y(497) + y(498) + y(499) + y(500) + y(501) + y(502) + y(503)) / 7 * 1e-3;
    const struct {
        const char* nom;
        double attenduSI; // at row 500, or the page's value
    } cas[] = {
        {"fi", 10}, {"fa", 10}, {"F", 10}, {"Fa", 10}, {"e", std::sqrt(27.0) * 1e-3}, {"c", lisseC},
    };
    for (const bool si : {false, true}) {
        SCOPED_TRACE(si ? "SI" : "units typed");
        uniteSIActive = si;
        Memo({"fi=FREQINST(y)", "fa=FREQINST(y,a0)", "F=FREQ(y)", "Fa=FREQ(y,a0)", "e=RMSINST(y)",
              "c=LISSEC(y,3)", "l=LISSEF(y,4)"});
        for (const auto& c : cas) {
            SCOPED_TRACE(c.nom);
            const Tgrandeur& g = *tabGrandeurs[IndexGrandeur(c.nom)];
            const double v = g.genreG == Variable ? Valeur(c.nom, 500) : ValeurPage(c.nom);
            EXPECT_NEAR(v * g.coeffSI, c.attenduSI, 1e-3 * c.attenduSI) << g.nomUnite().toStdString();
        }
        // The exponential smoothing, row by row, in volts either way.
        const Tgrandeur& l = *tabGrandeurs[IndexGrandeur("l")];
        const double alpha = std::exp(-1.0 / 4);
        double attendu = y(0) * 1e-3;
        for (int i = 1; i <= 500; ++i)
            attendu = (1 - alpha) * y(i) * 1e-3 + alpha * attendu;
        EXPECT_NEAR(Valeur("l", 500) * l.coeffSI, attendu, 1e-12);
    }
}

TEST_F(ColonnesPage, ContinuousPhaseUnwrapsWholeTurns)
{
    Donnee("p");
    Pages(1, 4);
    Remplit("p", {3.1, -3.1, NaN, -2.9});
    Memo({"q=PHASEC(p)"});
    EXPECT_NEAR(Valeur("q", 0), 3.1, 1e-12);
    EXPECT_NEAR(Valeur("q", 1), -3.1 + 2 * pi, 1e-12);
    EXPECT_TRUE(std::isnan(Valeur("q", 2)));
    EXPECT_NEAR(Valeur("q", 3), -2.9 + 2 * pi, 1e-12);

    angleEnDegre = true;
    Remplit("p", {170, -170, 175, -175});
    RecalculGeneral();
    EXPECT_EQ(Colonne("q"), (std::vector<double>{170, 190, 175, 185}));
}

TEST_F(ColonnesPage, CumulativeIntegral)
{
    Donnee("x", "ms");
    Pages(1, 3);
    Remplit("x", {0, 0.5, 1});
    Memo({"s=INTG(1,x)"});
    EXPECT_EQ(Colonne("s"), (std::vector<double>{0, 0.5, 1}));
    uniteSIActive = true;
    RecalculGeneral();
    EXPECT_EQ(Colonne("s"), (std::vector<double>{0, 0.0005, 0.001}));
}

TEST_F(ColonnesPage, IntegralGoesOnPastAFailingRow)
{
    Donnee("x");
    Pages(1, 4);
    Remplit("x", {0, 1, 2, 3});
    // 1 MOD 0 fails on the second row only.
    Memo({"s=INTG(1+0*(1 MOD (x-1)),x)"});
    const std::vector<double> s = Colonne("s");
    EXPECT_EQ(s[0], 0);
    EXPECT_TRUE(std::isnan(s[1]));
    EXPECT_EQ(s[2], 2);
    EXPECT_EQ(s[3], 3);
    EXPECT_FALSE(texteErreurCalcul.isEmpty());
}

TEST_F(ColonnesPage, SmoothedColumns)
{
    Donnee("y");
    Pages(1, 5);
    Remplit("y", {0, 0, 3, 0, 0});
    Memo({"c=LISSEC(y,1)", "e=LISSEF(y)"});
    EXPECT_EQ(Colonne("c"), (std::vector<double>{0, 1, 1, 1, 0}));
    const double alpha = std::exp(-1.0 / ordreLissage);
    EXPECT_NEAR(Valeur("e", 2), 3 * (1 - alpha), 1e-12);
    EXPECT_NEAR(Valeur("e", 3), 3 * (1 - alpha) * alpha, 1e-12);
}

} // namespace
