#include "test_compile_recalcul_outils.h"

#include <cmath>
#include <numbers>

namespace {

class RecalculPage : public Recalcul {};

TEST_F(RecalculPage, SimulationStepAndRowCount)
{
    struct Cas {
        const char* nom;
        bool log;
        double mini, maxi;
        int nmes;
        double pas;
        int nmesFinal;
        double maxiFinal;
    };
    const Cas cas[] = {
        {"0 to 10 on 10 rows", false, 0, 10, 10, 1, 10, 10},
        {"reversed ends are ordered", false, 10, 0, 10, 1, 10, 10},
        {"3 rows become 8", false, 0, 10, 3, 1.25, 8, 10},
        {"empty range", false, 5, 5, 10, 1, 10, 15},
        {"a window of a tenth of a nanosecond keeps its step", false, 0, 1e-10, 256, 1e-10 / 256, 256, 1e-10},
        {"a step of a millionth of the bounds", false, 1, 1 + 256e-6, 256, 1e-6, 256, 1 + 256e-6},
        {"logarithmic 1 to 1000", true, 1, 1000, 9, std::pow(10.0, 3.0 / 9), 9, 1000},
        {"logarithmic 1 to 1", true, 1, 1, 10, 1.01, 10, std::pow(1.01, 10)},
    };
    Donnee("t", "s");
    Pages(1, 0);
    modeAcquisition = acqSimulation;
    Tpage& page = *tabPages[1];
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        simulationLog = c.log;
        page.miniSimulation = c.mini;
        page.maxiSimulation = c.maxi;
        page.EcritNmes(c.nmes);
        EXPECT_NEAR(DeltaSimulation(page), c.pas, 1e-12 * c.pas);
        EXPECT_EQ(page.nmes(), c.nmesFinal);
        EXPECT_NEAR(page.maxiSimulation, c.maxiFinal, 1e-9);
    }
}

TEST_F(RecalculPage, SimulatedAbscissaFollowsTheStep)
{
    TutilisateurFactice utilisateur;
    Donnee("t", "s");
    Pages(1, 10);
    modeAcquisition = acqSimulation;
    tabPages[1]->miniSimulation = 0;
    tabPages[1]->maxiSimulation = 10;
    Memo({"y=2*t"});
    EXPECT_EQ(Colonne("t"), (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(Valeur("y", 9), 18);
    EXPECT_EQ(tabGrandeurs[cDeltaT]->valeurCourante, 1);
    EXPECT_EQ(tabPages[1]->PeriodeFFT, 10);
    EXPECT_TRUE(utilisateur.erreurs.empty());

    simulationLog = true;
    tabPages[1]->miniSimulation = 0;
    tabPages[1]->maxiSimulation = 10;
    RecalculP(*tabPages[1]);
    EXPECT_EQ(utilisateur.textesErreurs(), QStringList{"Exponential filling needs values above 0"});
    EXPECT_EQ(Valeur("t", 0), 0.01);
    EXPECT_NEAR(Valeur("t", 1), 0.01 * std::pow(1000, 0.1), 1e-12);
    // The step read as the start is set back: the ratio that brings a thousandth of the end to
    // the end over the rows, not a thousand divided by the row count.
    tabPages[1]->miniSimulation = 0;
    EXPECT_NEAR(DeltaSimulation(*tabPages[1]), std::pow(1000, 0.1), 1e-12);
    EXPECT_EQ(tabPages[1]->miniSimulation, 0.01);
    EXPECT_EQ(utilisateur.textesErreurs().size(), 2);
}

TEST_F(RecalculPage, TextVariableNumbersItsRows)
{
    Donnee("x");
    Ajoute("nom", Variable, g_texte);
    Pages(1, 3);
    tabPages[1]->setTexteVar(IndexGrandeur("nom"), 0, "rouge");
    Memo({"y=x"});
    EXPECT_EQ(Colonne("nom"), (std::vector<double>{0, 1, 2}));
}

TEST_F(RecalculPage, FailureSpoilsOnlyItsRow)
{
    Donnee("x");
    Pages(1, 3);
    Remplit("x", {1, 0, 2});
    Memo({"z=1/x", "w=sqrt(z-1)"});
    const std::vector<double> z = Colonne("z");
    EXPECT_EQ(z[0], 1);
    EXPECT_TRUE(std::isinf(z[1]));
    EXPECT_EQ(z[2], 0.5);
    EXPECT_EQ(Valeur("w", 0), 0);
    EXPECT_TRUE(std::isnan(Valeur("w", 1)));
    EXPECT_TRUE(std::isnan(Valeur("w", 2)));
}

TEST_F(RecalculPage, LongColumnFailsOnlyOnItsRowsAndKeepsTheMessage)
{
    constexpr int n = 600;
    Donnee("x");
    Pages(1, n);
    tabPages[1]->EcritNmes(n);
    auto x = [](int i) { return (i % 50) - 10.0; };
    Genere("x", x);
    RemplitIncert("x", std::vector<double>(n, 0.5));
    Memo({"z=(7 MOD x)+x", "w=3*x", "v=x-MEAN(x)"});
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        if (x(i) == 0)
            EXPECT_TRUE(std::isnan(Valeur("z", i)));
        else
            EXPECT_EQ(Valeur("z", i), std::fmod(7, x(i)) + x(i));
        EXPECT_EQ(Valeur("w", i), 3 * x(i));
        EXPECT_EQ(Incert("w", i), 1.5);
        EXPECT_EQ(Valeur("v", i), x(i) - 14.5);
    }
    EXPECT_EQ(texteErreurCalcul, "Division by zero");
}

TEST_F(RecalculPage, ConstantsOnPagesWithoutRows)
{
    Donnee("x");
    Pages(2, 3);
    tabPages[2]->EcritNmes(0);
    Remplit("x", {1, 2, 3});
    Memo({"m=MOY(x)", "k=2*3"});
    tabPages[2]->ValeurConst[IndexGrandeur("m")] = 7;
    RecalculGeneral();
    EXPECT_EQ(ValeurPage("m", 1), 2);
    EXPECT_EQ(ValeurPage("m", 2), 7);
    EXPECT_EQ(tabGrandeurs[IndexGrandeur("k")]->genreG, ConstanteGlb);
    EXPECT_EQ(tabGrandeurs[IndexGrandeur("k")]->valeurCourante, 6);
}

// The row count is a value of each page: a constant made from it alone has one value per page,
// not the count of whichever page was computed last.
TEST_F(RecalculPage, ConstantOfTheRowCountIsOneValuePerPage)
{
    Donnee("x");
    Pages(2, 4);
    tabPages[2]->EcritNmes(6);
    Memo({"N=Npoints", "r=10/Npoints", "s=Npoints*x"});
    for (const char* nom : {"N", "r"})
        EXPECT_EQ(tabGrandeurs[IndexGrandeur(nom)]->genreG, Constante) << nom;
    EXPECT_EQ(ValeurPage("N", 1), 4);
    EXPECT_EQ(ValeurPage("N", 2), 6);
    EXPECT_EQ(ValeurPage("r", 1), 2.5);
    EXPECT_DOUBLE_EQ(ValeurPage("r", 2), 10.0 / 6);
    EXPECT_EQ(tabGrandeurs[IndexGrandeur("s")]->genreG, Variable);
}

TEST_F(RecalculPage, ConstantsAndParametersOfPages)
{
    Donnee("x");
    Tgrandeur* L = Donnee("L", "km", Constante);
    Pages(2, 2);
    tabPages[1]->ValeurConst[L->indexG] = 2;
    tabPages[1]->IncertConst[L->indexG] = 0.1;
    tabPages[2]->ValeurConst[L->indexG] = 3;
    NbreParametres[ParamNormal] = 1;
    Tgrandeur* a = tabParametres[ParamNormal][1];
    a->nom = "a";
    tabPages[2]->ValeurParam[ParamNormal][1] = 4;
    tabPages[2]->incertParam[1] = NaN;
    Memo({"y=x*L"});

    EXPECT_EQ(L->valeurPage[1] / L->coeffSI, 2);
    EXPECT_EQ(L->valeurPage[2] / L->coeffSI, 3);
    EXPECT_EQ(a->valeurPage[2], 4);
    EXPECT_EQ(ValeurParametre(*tabPages[1], L->indexG), 2);
    EXPECT_EQ(PrecisionParametre(*tabPages[1], L->indexG), 0.1);
    const TcodeGrandeur slotA = CodeGrandeurDeParam(ParamNormal, 1);
    EXPECT_EQ(ValeurParametre(*tabPages[2], slotA), 4);
    EXPECT_TRUE(std::isnan(ValeurParametre(*tabPages[2], grandeurInconnue)));
    calcColonneP(*tabPages[1], L->indexG, false);
    EXPECT_EQ(ValeurParametre(*tabPages[1], L->indexG), 2);

    uniteSIActive = true;
    paramInverse[1] = true;
    AffecteConstParam(*tabPages[2], true);
    EXPECT_EQ(L->valeurCourante, 3000);
    EXPECT_EQ(a->valeurCourante, 0.25);
    EXPECT_EQ(a->IncertCourante, 0);
    EXPECT_EQ(tabGrandeurs[cIndicePage]->valeurCourante, 2);
    EXPECT_EQ(tabGrandeurs[cNpoints]->valeurCourante, 2);
    AffecteConstParam(*tabPages[2], false);
    EXPECT_EQ(a->valeurCourante, 4);
    paramInverse[1] = false;
}

} // namespace

namespace {

// A quantity the memo solves for at each row is its root to the last digits, not to the half of
// them where the residual first looks small (1.4142157 for √2).
TEST_F(RecalculPage, SolvedQuantitiesAreExactRoots)
{
    Donnee("x");
    Pages(1, 3);
    Remplit("x", {2, 3, 5});
    Memo({"u=SOLVE(u^2-x,1,3)", "w=SOLVE(exp(w)=x,0,2)"});
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        const double x = Valeur("x", r);
        EXPECT_NEAR(Valeur("u", r), std::sqrt(x), 4e-16 * std::sqrt(x));
        EXPECT_NEAR(Valeur("w", r), std::log(x), 4e-16 * std::log(x));
    }
}

} // namespace

namespace {

// An integral over a dummy variable is the integral to far better than the thousandth at which
// its trapezoids stop: exact for a polynomial of degree 3, within 10⁻⁶ for an exponential.
TEST_F(RecalculPage, IntegralsOverADummyVariableAreExactForCubics)
{
    Donnee("x");
    Pages(1, 3);
    Remplit("x", {1, 2, 3});
    Memo({"q=INTGD(s,0,x,s^3-s^2)", "r=INTGD(s,0,x,exp(s))"});
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        const double x = Valeur("x", r);
        EXPECT_NEAR(Valeur("q", r), std::pow(x, 4) / 4 - std::pow(x, 3) / 3, 1e-12);
        EXPECT_NEAR(Valeur("r", r), std::exp(x) - 1, 1e-6 * std::exp(x));
    }
}

} // namespace

namespace {

// The RMS value over whole periods is that of the rows of those periods, without the first row of
// the next one: a sampled sine gives exactly its amplitude over √2 (numpy: the mean square of the
// rows of whole periods), whatever its phase.
TEST_F(RecalculPage, RmsValueOverTheRowsOfWholePeriods)
{
    Donnee("t", "s");
    Donnee("y");
    Donnee("z");
    Pages(1, 111);
    Genere("t", [](int i) { return 0.01 * i; });
    Genere("y", [](int i) { return std::sin(2 * std::numbers::pi * i / 20 + 0.3); });
    Genere("z", [](int i) { return 0.5 + 2 * std::sin(2 * std::numbers::pi * i / 50 + 1); });
    Memo({"ey=RMS(y)", "ez=RMS(z)"});
    EXPECT_NEAR(ValeurPage("ey"), std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(ValeurPage("ez"), 1.5, 1e-12);
}

} // namespace

namespace {

// Rows missing at the ends of a signal (a column worked out from earlier rows, the edges of a
// smoothing) leave its periods to the rows that hold values: FREQ, RMS and PHASE are those of the
// sine. A row missing between values gives no value, never one period over the whole page.
TEST_F(RecalculPage, PeriodsAreSoughtAmongTheSignalsValues)
{
    Donnee("t", "s");
    Donnee("y");
    Donnee("z");
    Pages(1, 111);
    Genere("t", [](int i) { return 0.01 * i; });
    const auto sinus = [](double phase) {
        return [phase](int i) { return i < 3 || i > 106 ? NaN : std::sin(2 * std::numbers::pi * i / 20 + phase); };
    };
    Genere("y", sinus(0.3));
    // A quarter of a period behind y.
    Genere("z", sinus(0.3 - std::numbers::pi / 2));
    Memo({"f=FREQ(y)", "e=RMS(y)", "ph=PHASE(z,y)"});
    EXPECT_NEAR(ValeurPage("f"), 5, 1e-9);
    EXPECT_NEAR(ValeurPage("e"), std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(ValeurPage("ph"), std::numbers::pi / 2, 1e-9);

    tabPages[1]->ValeurVar[IndexGrandeur("y")][50] = NaN;
    RecalculGeneral();
    EXPECT_TRUE(std::isnan(ValeurPage("f")));
    EXPECT_TRUE(std::isnan(ValeurPage("e")));
}

} // namespace
