#include "test_compile_recalcul_outils.h"

#include "util/tavutil_nombres.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace {

// J2(2) from its series Σ (−1)^k / (k! (k+2)!).
double J2DeDeux()
{
    double somme = 0;
    double terme = 0.5; // 1 / (0! 2!)
    for (int k = 0; k < 20; ++k) {
        somme += terme;
        terme *= -1.0 / ((k + 1) * (k + 3));
    }
    return somme;
}

// (J1(u)/u)'' at 2 from the series Σ (−1)^k u^(2k) / (2^(2k+1) k! (k+1)!) differentiated twice.
double CourbureJ1CDeDeux()
{
    double somme = 0;
    double terme = -1.0 / 8; // k = 1: −2·1 / (8 · 1! · 2!)
    for (int k = 1; k < 20; ++k) {
        somme += terme;
        // Ratio of the terms k+1 and k: −(2k+2)(2k+1) / (2k(2k−1)) / ((k+1)(k+2)).
        terme *= -(2.0 * k + 2) * (2.0 * k + 1) / (2.0 * k * (2.0 * k - 1)) / ((k + 1.0) * (k + 2.0));
    }
    return somme;
}

// sinc''(u) = ((2 − u²) sin u − 2u cos u) / u³.
double CourbureSincDe(double u)
{
    return ((2 - u * u) * std::sin(u) - 2 * u * std::cos(u)) / (u * u * u);
}

class IncertitudesPage : public Recalcul {
protected:
    // x and y of three rows with their typed uncertainties.
    void Donnees(std::vector<double> x, std::vector<double> ux, std::vector<double> y = {1, 1, 1},
                 std::vector<double> uy = {0, 0, 0})
    {
        Donnee("x");
        Donnee("y");
        Pages(1, static_cast<int>(x.size()));
        Remplit("x", x);
        RemplitIncert("x", ux);
        Remplit("y", y);
        RemplitIncert("y", uy);
    }
};

TEST_F(IncertitudesPage, PropagatedThroughFormulas)
{
    struct Cas {
        const char* formule;
        double attendue; // on the row x = 0.5, y = 2 with u(x) = 0.1, u(y) = 0.2
    };
    const Cas cas[] = {
        {"x+x", 0.2},
        {"x-x", 0},
        {"x+y", std::sqrt(0.05)},
        {"x*y", std::hypot(2 * 0.1, 0.5 * 0.2)},
        {"x/y", std::hypot(0.1 / 2, 0.5 * 0.2 / 4)},
        {"y^2", 2 * 2 * 0.2},
        {"-x", 0.1},
        {"ln(y)", 0.2 / 2},
        {"asin(x)", 0.1 / std::sqrt(1 - 0.25)},
        {"erf(x)", 0.1 * 2 / std::sqrt(std::numbers::pi) * std::exp(-0.25)},
        {"ath(x)", 0.1 / (1 - 0.25)},
        {"int(x)", 0.1},
        {"gamma(y)", 0.2 * (1 - std::numbers::egamma)},
        {"fact(x)",
         0.1 * std::sqrt(std::numbers::pi) / 2 * (2 - std::numbers::egamma - 2 * std::numbers::ln2)},
        {"j1c(y)", 0.2 * J2DeDeux() / 2},
        {"todate(y)", 0.2 / 86400},
        {"sc1(y)", 0.2 * std::fabs(CourbureSincDe(2))},
        {"j1c1(y)", 0.2 * std::fabs(CourbureJ1CDeDeux())},
        {"x+NOISE(3)", std::sqrt(9.01)},
        {"IF(x>0,x,y)", 0},
    };
    Donnees({0.5, 0.5}, {0.1, 0.1}, {2, 2}, {0.2, 0.2});
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.formule);
        Memo({QString("z=") + c.formule});
        EXPECT_NEAR(Incert("z", 1), c.attendue, 1e-12);
    }
}

TEST_F(IncertitudesPage, FollowTheAngleMode)
{
    Donnees({30, 30}, {1, 1});
    angleEnDegre = true;
    Memo({"z=sin(x)"});
    EXPECT_NEAR(Incert("z", 0), std::cos(std::numbers::pi / 6) * std::numbers::pi / 180, 1e-12);
}

TEST_F(IncertitudesPage, SourcesOfAFormula)
{
    struct Cas {
        const char* formule;
        int termes;
    };
    // The same quantity on both sides of an operator is one source; indexed rows are not.
    const Cas cas[] = {{"x+x", 1}, {"x*y+x/y", 2}, {"x[i-1]+x[i]", 2}, {"3*sin(2)", 0}, {"NOISE(x)", 1}};
    Donnees({1, 2, 3}, {0.1, 0.1, 0.1});
    BoucleEnCours = true;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.formule);
        Tfonction f;
        f.expression = c.formule;
        for (int i = 0; i < NbreGrandeurs; ++i)
            f.depend.set(i);
        int pos, lon;
        ASSERT_TRUE(AnalyseExpression(f, pos, lon)) << texteErreurCompile.toStdString();
        EXPECT_EQ(ListeIncertitudes(f.calcul.get()).Count(), c.termes);
    }
}

TEST_F(IncertitudesPage, FormulaWithoutQuantityHasNone)
{
    Donnees({1, 2, 3}, {0.1, 0.1, 0.1});
    Memo({"z=3", "w=x*0+3"});
    EXPECT_TRUE(std::isnan(Incert("z", 0)));
    EXPECT_EQ(Incert("w", 0), 0);
}

TEST_F(IncertitudesPage, TypeAAndTypeBExpressions)
{
    Donnees({1, 2, 3}, {NaN, NaN, NaN});
    Tgrandeur* x = tabGrandeurs[IndexGrandeur("x")];
    x->IncertCalcA->expression = "0.1";
    x->IncertCalcB->expression = "0.2*x";
    ASSERT_TRUE(CompileIncertitude(*x));
    Memo({"z=2*x"});
    EXPECT_NEAR(Incert("x", 0), std::sqrt(0.05), 1e-12);
    EXPECT_NEAR(Incert("x", 2), std::hypot(0.1, 0.6), 1e-12);
    EXPECT_NEAR(Incert("z", 2), 2 * std::hypot(0.1, 0.6), 1e-12);
}

TEST_F(IncertitudesPage, MeanOfAColumnAndDerivative)
{
    Donnees({0, 1, 2, 3, 4, 5, 6, 7}, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 2, 3, 4, 5, 6, 7},
            {0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1});
    Memo({"m=MOY(y)", "d=DIFF(y,x)"});
    EXPECT_NEAR(tabPages[1]->IncertConst[IndexGrandeur("m")], std::sqrt(8 * 0.01) / 8, 1e-12);
    EXPECT_NEAR(Incert("d", 3), std::sqrt(0.02) / 2 / std::sqrt(5.0), 1e-12);
}

// With the SI option a derivative is written in SI, and so is its uncertainty: y in mm every
// 0.1 s with 0.2 mm on each row gives 3 mm/s ± √(2·0.2²)/(2·0.1)/√5 mm/s, which the column shows
// as 0.003 m/s ± 6.32·10⁻⁴ m/s. Both read through their unit are the same with the option or
// without it.
TEST_F(IncertitudesPage, DerivativeAndItsUncertaintyInTheSameUnit)
{
    Donnee("x", "s");
    Donnee("y", "mm");
    Pages(1, 21);
    Genere("x", [](int i) { return 0.1 * i; });
    Genere("y", [](int i) { return 0.3 * i; });
    RemplitIncert("x", std::vector<double>(21, 0.0));
    RemplitIncert("y", std::vector<double>(21, 0.2));
    const double attendu = std::sqrt(2 * 0.2 * 0.2) / (2 * 0.1) / std::sqrt(5.0) * 1e-3;
    for (const bool si : {false, true}) {
        SCOPED_TRACE(si ? "SI" : "units typed");
        uniteSIActive = si;
        Memo({"d=DIFF(y,x,1,5)"});
        const double coeff = tabGrandeurs[IndexGrandeur("d")]->coeffSI;
        EXPECT_NEAR(Valeur("d", 10) * coeff, 3e-3, 1e-12);
        EXPECT_NEAR(Incert("d", 10) * coeff, attendu, 1e-12);
    }
}

// A sum or a mean over the rows depends on every row: the uncertainty of a formula that holds one
// is that of the whole column, u(z) = √(Σₖ (∂z/∂xₖ · u(xₖ))²), here from central differences of
// the formula written out over the column. Row r of x is in the mean too, so x − MEAN(x) is less
// uncertain than x; the same mean met twice is one source; and a constant 2·MEAN(x) does not
// depend on the row loaded last.
TEST_F(IncertitudesPage, SumsAndMeansOverTheRows)
{
    using Colonne = std::vector<double>;
    auto somme = [](const Colonne& x) {
        double s = 0;
        for (double v : x)
            s += v;
        return s;
    };
    auto moyenne = [&](const Colonne& x) { return somme(x) / static_cast<double>(x.size()); };
    auto carres = [](Colonne x) {
        for (double& v : x)
            v *= v;
        return x;
    };
    struct Cas {
        const char* formule;
        bool constante;
        std::function<double(const Colonne&, std::size_t)> f;
    };
    const Cas cas[] = {
        {"x-MEAN(x)", false, [&](const Colonne& x, std::size_t r) { return x[r] - moyenne(x); }},
        {"x/SUM(x)", false, [&](const Colonne& x, std::size_t r) { return x[r] / somme(x); }},
        {"x-MEAN(x*x)", false, [&](const Colonne& x, std::size_t r) { return x[r] - moyenne(carres(x)); }},
        {"(x-MEAN(x))/MEAN(x)", false,
         [&](const Colonne& x, std::size_t r) { return (x[r] - moyenne(x)) / moyenne(x); }},
        {"MEAN(x)*MEAN(x)", true, [&](const Colonne& x, std::size_t) { return moyenne(x) * moyenne(x); }},
        {"2*MEAN(x)", true, [&](const Colonne& x, std::size_t) { return 2 * moyenne(x); }},
        {"MEAN(x)", true, [&](const Colonne& x, std::size_t) { return moyenne(x); }},
        {"SUM(x)/3", true, [&](const Colonne& x, std::size_t) { return somme(x) / 3; }},
    };
    const Colonne x = {1, 2.5, 3, 4.5, 7};
    const Colonne ux = {0.1, 0.2, 0.1, 0.3, 0.05};
    Donnees(x, ux, {1, 1, 1, 1, 1}, {0, 0, 0, 0, 0});
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.formule);
        Memo({QString("z=") + c.formule});
        for (std::size_t r = 0; r < x.size(); ++r) {
            double u2 = 0;
            for (std::size_t k = 0; k < x.size(); ++k) {
                const double h = 1e-6;
                Colonne plus = x;
                Colonne moins = x;
                plus[k] += h;
                moins[k] -= h;
                const double d = (c.f(plus, r) - c.f(moins, r)) / (2 * h);
                u2 += d * d * ux[k] * ux[k];
            }
            const double attendue = std::sqrt(u2);
            const double lue = c.constante ? tabPages[1]->IncertConst[IndexGrandeur("z")] : Incert("z", static_cast<int>(r));
            EXPECT_NEAR(lue, attendue, 1e-9) << "row " << r;
        }
    }

    // A long column, every row alike: u(x − MEAN(x)) = u·√(1 − 1/n).
    constexpr int n = 300;
    RazDocument();
    Donnees(Colonne(n, 2), Colonne(n, 0.5), Colonne(n, 1), Colonne(n, 0));
    Genere("x", [](int i) { return std::sin(0.1 * i); });
    Memo({"z=x-MEAN(x)"});
    for (const int r : {0, 1, 150, n - 1})
        EXPECT_NEAR(Incert("z", r), 0.5 * std::sqrt(1 - 1.0 / n), 1e-12) << r;
}

// A SUM or a MEAN of a page quantity runs over the pages: each page's uncertainty counts once,
// the loaded page's with the weight it has in the formula, as over the rows.
TEST_F(IncertitudesPage, SumsAndMeansOverThePages)
{
    using Valeurs = std::vector<double>;
    const Valeurs c = {1, 2.5, 4};
    const Valeurs uc = {0.1, 0.2, 0.3};
    Donnee("x");
    Donnee("c", {}, Constante);
    Pages(3, 3);
    for (int p = 1; p <= 3; ++p) {
        tabPages[p]->ValeurConst[IndexGrandeur("c")] = c[static_cast<std::size_t>(p - 1)];
        tabPages[p]->IncertConst[IndexGrandeur("c")] = uc[static_cast<std::size_t>(p - 1)];
    }
    const auto moyenne = [](const Valeurs& v) { return (v[0] + v[1] + v[2]) / 3; };
    struct Cas {
        const char* formule;
        std::function<double(const Valeurs&, std::size_t)> f; // on page p (from 0)
    };
    const Cas cas[] = {
        {"MEAN(c)", [&](const Valeurs& v, std::size_t) { return moyenne(v); }},
        {"SUM(c)", [&](const Valeurs& v, std::size_t) { return v[0] + v[1] + v[2]; }},
        {"c-MEAN(c)", [&](const Valeurs& v, std::size_t p) { return v[p] - moyenne(v); }},
        {"MEAN(c)-c", [&](const Valeurs& v, std::size_t p) { return moyenne(v) - v[p]; }},
        {"c/SUM(c)", [&](const Valeurs& v, std::size_t p) { return v[p] / (v[0] + v[1] + v[2]); }},
        {"2*MEAN(c*c)", [&](const Valeurs& v, std::size_t) {
             return 2 * (v[0] * v[0] + v[1] * v[1] + v[2] * v[2]) / 3;
         }},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.formule);
        Memo({QString("z=") + k.formule});
        for (std::size_t p = 0; p < 3; ++p) {
            // The Jacobian by central differences over the three pages' values.
            double u2 = 0;
            for (std::size_t q = 0; q < 3; ++q) {
                const double h = 1e-6;
                Valeurs plus = c;
                Valeurs moins = c;
                plus[q] += h;
                moins[q] -= h;
                const double d = (k.f(plus, p) - k.f(moins, p)) / (2 * h);
                u2 += d * d * uc[q] * uc[q];
            }
            // A formula of the pages alone is one value for the document; one with the page's
            // own constant is a value of each page.
            const Tgrandeur& z = *tabGrandeurs[IndexGrandeur("z")];
            const bool document = z.genreG == ConstanteGlb;
            const int page = static_cast<int>(p) + 1;
            EXPECT_NEAR(document ? z.valeurCourante : ValeurPage("z", page), k.f(c, p), 1e-12) << "page " << page;
            EXPECT_NEAR(document ? z.IncertCourante : tabPages[page]->IncertConst[z.indexG], std::sqrt(u2), 1e-9)
                << "page " << page;
        }
    }
}

// The derivative of a quantity whose uncertainty was never given has none on any row, and its
// column keeps no memory for it; once that uncertainty is given, the derivative's is computed.
TEST_F(IncertitudesPage, DerivativeOfAQuantityWithoutUncertainty)
{
    Donnee("x");
    Donnee("y");
    Pages(1, 8);
    Remplit("x", {0, 1, 2, 3, 4, 5, 6, 7});
    Remplit("y", {0, 1, 4, 9, 16, 25, 36, 49});
    RemplitIncert("x", std::vector<double>(8, 0.1));
    Memo({"d=DIFF(y,x)"});
    const Tpage& page = *tabPages[1];
    const TcolonneDifferee& ud = page.IncertVar[IndexGrandeur("d")];
    EXPECT_FALSE(page.IncertVar[IndexGrandeur("y")].alloue());
    EXPECT_FALSE(ud.alloue());
    for (const std::size_t r : {0u, 3u, 7u})
        EXPECT_TRUE(std::isnan(ud[r])) << r;
    EXPECT_NEAR(page.ValeurVar[IndexGrandeur("d")][3], 6, 1e-9);

    RemplitIncert("y", std::vector<double>(8, 0.1));
    Memo({"d=DIFF(y,x)"});
    EXPECT_TRUE(std::isfinite(page.IncertVar[IndexGrandeur("d")][3]));
}

TEST_F(IncertitudesPage, TextOfAFittedParameter)
{
    struct Cas {
        const char* nom;
        double v, u;
        std::uint8_t mode;
        bool ajuste;
        const char* texte;
    };
    const Cas cas[] = {
        {"two digits", 12.345, 0.023, 0, true, "a=(12.345 ±0.023)m"},
        {"two digits for a leading 1", 12.345, 0.0123, 1, true, "a=(12.345 ±0.012)m"},
        {"one digit for a leading 5", 12.345, 0.053, 1, true, "a=(12.35 ±0.05)m"},
        {"one digit", 12.345, 0.023, 2, true, "a=(12.35 ±0.02)m"},
        {"engineering power", 12345, 23, 0, true, "a=(12.345 ±0.023)km"},
        {"no uncertainty", 12.345, NaN, 0, true, "a=(12.345000 ?\?)m"},
        {"negligible uncertainty", 12.345, 1e-9, 0, true, "a=(12.34500 ± ?!)m"},
        // Seven digits for the value at most; the uncertainty keeps its own two.
        {"tiny uncertainty", 12.345, 3e-6, 0, true, "a=(12.34500 ±0.0000030)m"},
        {"tiny uncertainty, one digit", 12.345, 3e-6, 2, true, "a=(12.34500 ±0.000003)m"},
        // A value found exactly zero is written on its uncertainty's scale.
        {"zero value", 0, 0.023, 0, true, "a=(0 ±23)mm"},
        {"negative zero", -0.0, 0.0123, 1, true, "a=(0 ±12)mm"},
        {"not fitted", 12.345, 0.023, 0, false, "a=(12.345000)m"},
    };
    Donnee("x");
    Pages(1, 1);
    NbreParametres[ParamNormal] = 1;
    Tgrandeur* a = tabParametres[ParamNormal][1];
    a->nom = "a";
    a->AffecteNomUnite("m");
    Tpage& page = *tabPages[1];
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        modeChiffreSignif = c.mode;
        page.ParamAjustes = c.ajuste;
        page.ValeurParam[ParamNormal][1] = c.v;
        page.incertParam[1] = c.u;
        EXPECT_EQ(ParamEtPrec(page, 1, true), QString::fromUtf8(c.texte));
    }
    EXPECT_EQ(ParamEtPrec(page, 2, true), QString());
    page.incert95Param[1] = 0.05;
    EXPECT_EQ(ParamEtPrec(page, 1, false), "a=(12.345000)m");
    modeLatex = true;
    page.ParamAjustes = true;
    // siunitx reads numbers only: a mark that stands for the uncertainty is text beside one.
    const std::pair<double, const char*> latex[] = {
        {0.023, "$a=\\SI{12.345+-0.023}{\\meter}$"},
        {1e-9, "$a=(\\num{12.34500}\\pm\\text{?!})\\,\\si{\\meter}$"},
        {NaN, "$a=(\\num{12.345000}\\ \\text{?\?})\\,\\si{\\meter}$"},
    };
    for (const auto& [u, texte] : latex) {
        SCOPED_TRACE(texte);
        page.incertParam[1] = u;
        EXPECT_EQ(ParamEtPrec(page, 1, true), QString::fromUtf8(texte));
    }
    a->AffecteNomUnite(QString());
    page.incertParam[1] = 1e-9;
    EXPECT_EQ(ParamEtPrec(page, 1, true), "$a=(\\num{12.34500}\\pm\\text{?!})$");
}

TEST_F(IncertitudesPage, TextOfAGlobalParameter)
{
    NbreParametres[ParamGlb] = 1;
    Tgrandeur* k = tabParametres[ParamGlb][1];
    k->nom = "k";
    k->AffecteNomUnite("s");
    k->valeurCourante = 0.0123456;
    incertParamGlb[1] = 0.00023;
    EXPECT_EQ(ParamGlbEtPrec(1, true), "k=(12.35 ±0.23)ms");
    incert95ParamGlb[1] = NaN;
    EXPECT_EQ(ParamGlbEtPrec(1, false), "k=(0.012346 ?\?)s");
}

} // namespace
