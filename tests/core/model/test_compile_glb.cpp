/*
 * Exercises, with GoogleTest, the compiled functions that reduce a column, or a constant across
 * pages, to one value, along with solving, integration, derivatives and uncertainties. A test
 * fills pages with data whose answer is known in closed form, then compiles an expression text and
 * compares its value at a chosen row. Tests that need to watch evaluation hold the compiled tree
 * and move the row or page themselves, because a page summary is computed at row 0 and then read
 * from its node. When a test resizes a page or changes the active one, it binds the page again
 * with Lie before evaluating.
 */
#include "test_compile_eval_outils.h"

#include "model/compile_glb.h"
#include "util/maths_courbe.h"
#include "util/maths_fonctions.h"

#include <functional>
#include <numbers>

namespace {

std::vector<double> Echantillons(int n, const std::function<double(int)>& f)
{
    std::vector<double> v(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k)
        v[static_cast<std::size_t>(k)] = f(k);
    return v;
}

} // namespace

class ColonneGlb : public Evaluation {
protected:
    void SetUp() override
    {
        Evaluation::SetUp();
        t = Ajoute("t");
        x = Ajoute("x");
        y = Ajoute("y");
    }

    // A page of n rows: t = k·dt and x, y given by the two functions of t.
    void Signal(int n, double dt, const std::function<double(double)>& fx,
                const std::function<double(double)>& fy)
    {
        Pages(1, n);
        // The lambdas may capture by reference because Echantillons calls them before it returns.
        // Rows count from 0, so 11 rows at 0.1 run from t = 0 to 1.
        Remplit(t, Echantillons(n, [&](int k) { return k * dt; }));
        Remplit(x, Echantillons(n, [&](int k) { return fx(k * dt); }));
        Remplit(y, Echantillons(n, [&](int k) { return fy(k * dt); }));
    }

    Tgrandeur* t = nullptr;
    Tgrandeur* x = nullptr;
    Tgrandeur* y = nullptr;
};

TEST_F(ColonneGlb, ResumesDUneColonne)
{
    Pages(1, 8);
    Remplit(x, {2, 4, 4, 4, 5, 5, 7, 9});
    Remplit(y, {NaN, NaN, NaN, NaN, NaN, NaN, NaN, NaN});
    struct Cas {
        const char* texte;
        double attendu;
    };
    // The eight values sum to 40, so the mean is 5. Their squared deviations, 9+1+1+1+0+0+4+16,
    // make 32, and dividing by 7 rather than 8 fixes STDEV as the sample deviation. MOY(x)+x gives
    // 5+2 at row 0.
    const Cas cas[] = {
        {"STDEV(x)", std::sqrt(32.0 / 7)},
        {"MOY(x)", 5},
        {"SOMME(x)", 40},
        {"MIN(x)", 2},
        {"MAX(x*2)", 18},
        {"MOYP(x)", 5},
        // A column of missing values has no extreme; values beyond 10³⁶ have theirs.
        {"MIN(y)", NaN},
        {"MAX(y)", NaN},
        {"MIN(x*1E40)", 2e40},
        {"MAX(-x*1E40)", -2e40},
        {"MOY(y)", NaN},
        {"MOY(x)+x", 7},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        EXPECT_TRUE(MemeValeur(Valeur(c.texte), c.attendu, 1e-12)) << Valeur(c.texte);
        // Row 0 is loaded again after the pass over the rows.
        EXPECT_EQ(tabGrandeurs[cIndiceLigne]->valeurCourante, 0);
        EXPECT_EQ(x->valeurCourante, 2);
    }
    // Far from zero, the spread keeps its digits.
    Remplit(x, {1e9 + 2, 1e9 + 4, 1e9 + 4, 1e9 + 4, 1e9 + 5, 1e9 + 5, 1e9 + 7, 1e9 + 9});
    // The squares are near 10¹⁸, past what a double holds to the unit, so subtracting a squared
    // mean from a mean of squares would lose the spread of 32.
    EXPECT_NEAR(Valeur("STDEV(x)"), std::sqrt(32.0 / 7), 1e-9);
}

TEST_F(ColonneGlb, TropPeuDeLignes)
{
    Pages(1, 1);
    Remplit(x, {3});
    EXPECT_TRUE(std::isnan(Valeur("MOY(x)")));
    EXPECT_TRUE(std::isnan(Valeur("STDEV(x)")));
    tabPages[1]->Fnmes = 3;
    // The new row count has to be bound before the three values are filled in.
    Lie(1);
    Remplit(x, {1, 2, NaN});
    // One missing value out of three is enough to lose the mean; the next test gets 2 from 1, 2,
    // 3.
    EXPECT_TRUE(std::isnan(Valeur("MOY(x)")));
}

TEST_F(ColonneGlb, LaValeurDeLaPageEstCalculeeALaLigneZero)
{
    Pages(2, 3);
    Remplit(x, {1, 2, 3});
    Remplit(x, {10, 20, 30}, 2);
    Pelement p = Compile("MOY(x)");
    AffecteLigne(0);
    EXPECT_EQ(EvalueElement(p), 2);
    // The other rows read the value kept in the node.
    Remplit(x, {100, 200, 300});
    AffecteLigne(2);
    // The column now averages 200, so 2 can only be the kept value.
    EXPECT_EQ(EvalueElement(p), 2);
    Lie(2);
    // A change of page drops the kept value: 20 is the mean of 10, 20, 30.
    EXPECT_EQ(EvalueElement(p), 20);
    // An invalid left operand still lets the mean be computed on row 0.
    Pelement q = Compile("x[i-1]+MOY(x)");
    AffecteLigne(0);
    EXPECT_TRUE(std::isnan(EvalueElement(q)));
    AffecteLigne(1);
    EXPECT_EQ(EvalueElement(q), 30);
}

TEST_F(ColonneGlb, ResumesSurLesPages)
{
    Tgrandeur* c = Ajoute("c", Constante);
    Pages(3, 2);
    for (int page = 1; page <= 3; ++page)
        tabPages[page]->ValeurConst[c->indexG] = page * 2;
    Lie(2);
    // A constant is summarised over pages, not rows: 2, 4, 6 average 4, and their sample deviation
    // is sqrt((4+0+4)/2) = 2.
    EXPECT_EQ(Valeur("MOY(c)"), 4);
    EXPECT_EQ(Valeur("MAX(c)"), 6);
    EXPECT_EQ(Valeur("STDEV(c)"), 2);
    EXPECT_TRUE(std::isnan(Valeur("MOYF(c)")));
    // The constants of the current page are loaded again.
    EXPECT_EQ(c->valeurCourante, 4);
}

TEST_F(ColonneGlb, SommesDuSpectre)
{
    Pages(1, 8);
    tabPages[1]->NbreFFT = 8;
    tabPages[1]->FFTampl[x->indexG] = {1, 1, 1, 1, 0, 0, 0, 0};
    Lie(1);
    // The amplitudes sum to 4 over 8 points, hence 0.5.
    EXPECT_EQ(Valeur("MOYF(x)"), 0.5);
    EXPECT_EQ(Valeur("SOMMEF(x)"), 4);
}

TEST_F(ColonneGlb, FrequenceEtValeurEfficace)
{
    const double w = 2 * std::numbers::pi / 0.2;
    // The samples cover 1.1 s, five and a half periods of 0.2 s.
    Signal(
        1101, 0.001, [&](double s) { return std::sin(w * s + 0.3); }, [](double) { return 0.0; });
    EXPECT_NEAR(Valeur("FREQ(x)"), 5, 1e-3);
    EXPECT_NEAR(Valeur("RMS(x)"), std::sqrt(0.5), 1e-3);
    EXPECT_NEAR(Valeur("RMSALL(x)"), std::sqrt(0.5), 2e-2);
    // A missing value in the signal ends the search instead of stalling it.
    tabPages[1]->ValeurVar[x->indexG][150] = NaN;
    // Only an infinite result is refused here; a finite one or NaN passes.
    EXPECT_FALSE(std::isinf(Valeur("FREQ(x)")));
}

TEST_F(ColonneGlb, DephasageDUnQuartDePeriode)
{
    const double w = 2 * std::numbers::pi / 0.2;
    Signal(
        1101, 0.001, [&](double s) { return std::sin(w * s + 0.3); },
        [&](double s) { return std::sin(w * s + 0.3 - std::numbers::pi / 2); });
    // y trails x by a quarter period and the result is positive, so a lagging first argument
    // counts as positive. Swapping the arguments flips the sign.
    EXPECT_NEAR(Valeur("PHASE(y,x)"), std::numbers::pi / 2, 1e-2);
    angleEnDegre = true;
    EXPECT_NEAR(Valeur("PHASE(y,x)"), 90, 0.5);
    EXPECT_NEAR(Valeur("PHASE(x,y)"), -90, 0.5);
}

TEST_F(ColonneGlb, PositionDUnPassageOuDUnExtremum)
{
    // Down through zero at 0.397 s, up at 0.897 s, lowest at 0.647 s, highest at 0.147 s.
    Signal(
        101, 0.01, [](double s) { return std::sin(2 * std::numbers::pi * (s + 0.103)); },
        [](double) { return 0.0; });
    struct Cas {
        const char* texte;
        double attendu;
    };
    // Answers are sample times, not interpolated ones: the fall through zero at 0.397 s gives 0.4.
    // With no mode, the first crossing wins in either direction. The sine never reaches 2, hence
    // NaN. In the last case even the highest sample is about -1.8·10³⁶, so a search starting from
    // -10³⁶ would find nothing.
    const Cas cas[] = {
        {"POS(t,x)", 0.4},       {"POS(t,x,UP)", 0.9},    {"POS(t,x,DOWN)", 0.4},
        {"POS(t,x,MINI)", 0.65}, {"POS(t,x,MAXI)", 0.15}, {"POS(t,x=2)", NaN},
        // Values beyond 10³⁶ have their extremes too.
        {"POS(t,x*1E40,MINI)", 0.65}, {"POS(t,x*1E40-1E40,MAXI)", 0.15},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        Pelement p = Compile(c.texte);
        // The search mode holds from one page recalculation to the next.
        for (int fois = 0; fois < 2; ++fois) {
            AffecteLigne(0);
            EXPECT_TRUE(MemeValeur(EvalueElement(p), c.attendu, 1e-9)) << EvalueElement(p);
        }
        // The copy is evaluated on its own, so it must carry the search mode with it.
        Pelement copie = CopieElement(p.get());
        AffecteLigne(0);
        EXPECT_TRUE(MemeValeur(EvalueElement(copie), c.attendu, 1e-9));
    }
    // A gap in the signal does not hide the crossing after it.
    tabPages[1]->ValeurVar[x->indexG][20] = NaN;
    EXPECT_NEAR(Valeur("POS(t,x,DOWN)"), 0.4, 1e-9);
}

TEST_F(ColonneGlb, PositionSurLesPages)
{
    Tgrandeur* e = Ajoute("e", Constante);
    Tgrandeur* c = Ajoute("c", Constante);
    Pages(3, 1);
    // Pages are numbered from 1, so entry 0 only pads the table.
    const double ordonnees[] = {0, 5, 1, 9};
    for (int page = 1; page <= 3; ++page) {
        e->valeurPage[page] = 10 * page;
        c->valeurPage[page] = ordonnees[page];
    }
    EXPECT_EQ(Valeur("POS(c,c,MINI)"), 20);
    EXPECT_EQ(Valeur("POS(c,c,DOWN)"), 20);
    EXPECT_EQ(Valeur("POS(c,c,MAXI)"), 30);
    EXPECT_EQ(Valeur("POS(c,c)"), 30);
}

TEST_F(ColonneGlb, DroiteEtAire)
{
    Signal(
        5, 1, [](double s) { return 2 * s + 1; }, [](double s) { return s; });
    EXPECT_NEAR(Valeur("SLOPE(x,t)"), 2, 1e-12);
    EXPECT_NEAR(Valeur("ORIGIN(x,t)"), 1, 1e-12);
    EXPECT_EQ(Valeur("INIT(x)"), 1);
    // The unit square travelled counter-clockwise.
    tabPages[1]->Fnmes = 4;
    Lie(1);
    Remplit(x, {0, 1, 1, 0});
    Remplit(y, {0, 0, 1, 1});
    // Only the magnitude is compared, so the sign given to the direction of travel is left open.
    EXPECT_NEAR(std::fabs(Valeur("AREA(y,x)")), 1, 1e-12);
}

TEST_F(ColonneGlb, ResolutionDUneEquation)
{
    Pages(1, 2);
    // The second argument names the unknown. An expression with no equals sign is solved for zero.
    Pelement p = Compile("SOLVE(x^2-2)", x);
    AffecteLigne(0);
    x->valeurCourante = NaN;
    // A random start finds one of the two roots.
    EXPECT_NEAR(std::fabs(EvalueElement(p)), std::sqrt(2.0), 1e-3);

    Pelement borne = Compile("SOLVE(x^2=2,1,2)", x);
    AffecteLigne(0);
    // The bounds pick the root: 1 to 2 holds only +√2, and -2 to -1 only -√2.
    EXPECT_NEAR(EvalueElement(borne), std::sqrt(2.0), 1e-5);
    Pelement negative = Compile("SOLVE(x^2=2,-2,-1)", x);
    AffecteLigne(0);
    EXPECT_NEAR(EvalueElement(negative), -std::sqrt(2.0), 1e-5);
    // A copy has no derivative tree: the slope is then taken from the equation itself.
    Pelement copie = CopieElement(negative.get());
    ASSERT_FALSE(copie->OperandDer);
    AffecteLigne(0);
    EXPECT_NEAR(EvalueElement(copie), -std::sqrt(2.0), 1e-5);
    Pelement dehors = Compile("SOLVE(x^2-2,0,1)", x);
    AffecteLigne(0);
    // √2 is about 1.414, outside 0 to 1, so a root beyond the bounds is not returned.
    EXPECT_TRUE(std::isnan(EvalueElement(dehors)));
    Pelement sansRacine = Compile("SOLVE(x^2+1)", x);
    AffecteLigne(0);
    EXPECT_TRUE(std::isnan(EvalueElement(sansRacine)));
    // A failed search must not leave its last trial value in x.
    EXPECT_TRUE(std::isnan(x->valeurCourante));
}

TEST_F(ColonneGlb, Integrales)
{
    Signal(
        11, 0.1, [](double s) { return s; }, [](double s) { return s * s; });
    EXPECT_NEAR(Valeur("INTG(x,t,0,1)"), 0.5, 1e-12);
    // Both bounds fall between samples, so the end intervals are cut by interpolation:
    // (0.75²-0.25²)/2 = 0.25.
    EXPECT_NEAR(Valeur("INTG(x,t,0.25,0.75)"), 0.25, 1e-12);
    // Both bounds lie inside the single interval 0.7 to 0.8: (0.78²-0.72²)/2 = 0.045.
    EXPECT_NEAR(Valeur("INTG(x,t,0.72,0.78)"), 0.045, 1e-12);
    EXPECT_NEAR(Valeur("INTG(y,t,0.8,0.2)"), -Valeur("INTG(y,t,0.2,0.8)"), 1e-12);
    EXPECT_EQ(x->valeurCourante, 0);
    // Here s is the integration variable named in the call, not a column. The tolerance is one
    // thousandth of the exact result.
    const double v = Valeur("INTGD(s,0,1,s^2)");
    EXPECT_NEAR(v, 1.0 / 3, 1.0 / 3000);
    EXPECT_NEAR(Valeur("INTGD(s,0,pi,sin(s))"), 2, 2.0 / 1000);
}

TEST_F(ColonneGlb, FonctionsSpecialesParLigne)
{
    Pages(1, 3);
    Remplit(t, {0.1, 0.3, 0.6});
    struct Cas {
        const char* texte;
        int ligne;
        double attendu;
    };
    // CNP accepts its arguments in either order. An invalid or omitted third argument of CRENEAU
    // or TRIANGLE acts as 0.5, checked for CRENEAU at t = 0.3 and 0.6, on either side of that
    // value. BINOM(t,3,3) has p = 0.6/3 = 0.2, and 0.2³ = 0.008.
    const Cas cas[] = {
        {"CNP(5,2)", 0, 10},
        {"CNP(2,5)", 0, 10},
        {"CNP(sqrt(-1),2)", 0, NaN},
        {"CRENEAU(t,1,sqrt(-1))-CRENEAU(t,1,0.5)", 1, 0},
        {"CRENEAU(t,1,sqrt(-1))-CRENEAU(t,1,0.5)", 2, 0},
        {"TRIANGLE(t,1)-TRIANGLE(t,1,0.5)", 1, 0},
        {"BESSEL(1.5,1)", 0, FonctionBesselJ(1.5, 1)},
        {"GAUSS(t,0.1,2)", 0, DensiteGauss(0.1, 0.1, 2)},
        {"BINOM(t,10,2)", 2, LoiBinomiale(0.6, 10, 2)},
        // Mean 0.6 over n trials: p = 0.6/n; no draw has fewer than none or more than n successes.
        {"BINOM(t,3,3)", 2, 0.008},
        {"BINOM(t,2,3)", 2, 0},
        {"BINOM(t,10,-1)", 2, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        EXPECT_TRUE(MemeValeur(Valeur(c.texte, c.ligne), c.attendu, 1e-12)) << Valeur(c.texte, c.ligne);
    }
    EXPECT_NE(Valeur("CRENEAU(t,1)", 0), Valeur("CRENEAU(t,1)", 2));
}

TEST_F(ColonneGlb, DeriveeALaLigne)
{
    Signal(
        9, 0.5, [](double s) { return s * s; }, [](double) { return 0.0; });
    // Row 4 is t = 2, where t² has slope 4 and second derivative 2.
    EXPECT_NEAR(Valeur("d(x)/d(t)", 4), 4, 1e-9);
    EXPECT_NEAR(Valeur("DIFF2(x,t)", 4), 2, 1e-9);
    EXPECT_NEAR(Valeur("DIFF(x,t,3,7)", 4), 4, 1e-9);
    const TVecteur& colT = tabPages[1]->ValeurVar[t->indexG];
    const TVecteur& colX = tabPages[1]->ValeurVar[x->indexG];
    EXPECT_EQ(Valeur("DIFF(x,t,1,3)", 4), DeriveePoint(colT, colX, 4, 9, 1, 3));
    // An even number of points is raised to the next odd one, 4 to 5.
    EXPECT_EQ(Valeur("DIFF(x,t,1,4)", 4), DeriveePoint(colT, colX, 4, 9, 1, 5));
    // Degree 7 with 40 points is not used; the result equals the one from the global settings.
    EXPECT_EQ(Valeur("DIFF(x,t,7,40)", 4), DeriveePoint(colT, colX, 4, 9, degreDerivee, nbrePointsDerivee));
}

TEST_F(ColonneGlb, UnNumeroDePage)
{
    modeCalculPage = true;
    Pages(2, 2);
    (*tabGrandeurs[cIndicePage]->valeur)[2] = 7.5;
    // 7.5 differs from the page number, which proves that the stored value is read.
    EXPECT_EQ(Valeur("PAGE(2)"), 7.5);
    EXPECT_TRUE(std::isnan(Valeur("PAGE(40)")));
}

TEST_F(ColonneGlb, IncertitudeDUneMoyenne)
{
    Pages(1, 4);
    Remplit(x, {1, 2, 3, 4});
    for (int k = 0; k < 4; ++k)
        tabPages[1]->IncertVar[x->indexG][k] = 0.2;
    Pelement moyenne = Compile("MOY(x)");
    Pelement somme = Compile("SOMME(x)");
    Pelement minimum = Compile("MIN(x)");
    Pelement u = NouvelleIncert(x);
    // Row uncertainties combine in quadrature: sqrt(4·0.2²) = 0.4 for the sum, and a quarter of
    // that for the mean. Adding them linearly would give 0.8 and 0.2.
    EXPECT_NEAR(IncertitudeFonctionGlb(moyenne.get(), u.get()), 0.1, 1e-12);
    EXPECT_NEAR(IncertitudeFonctionGlb(somme.get(), u.get()), 0.4, 1e-12);
    // MIN has no uncertainty formula here and yields NaN, as does a null function node.
    EXPECT_TRUE(std::isnan(IncertitudeFonctionGlb(minimum.get(), u.get())));
    EXPECT_TRUE(std::isnan(IncertitudeFonctionGlb(nullptr, u.get())));
}
