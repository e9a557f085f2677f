// The fit engine on synthetic pages: parameters, uncertainties, step rules, weights, restarts,
// inverse parameters, unit prefixes, and the refusals and errors of bad input.
#include "modelisation_factice.h"

#include <QStringList>

#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <random>

namespace {

using std::numbers::pi;

// Each value is computed as debut + pas * i rather than by adding pas repeatedly, so rounding
// errors do not build up along the column. Abscisses(0, 0.5, 41) ends at 0.5 * 40 = 20, not 20.5;
// n = 0 gives an empty column.
std::vector<double> Abscisses(double debut, double pas, int n)
{
    std::vector<double> v;
    for (int i = 0; i < n; ++i)
        v.push_back(debut + pas * i);
    return v;
}

// f at each abscissa plus a normal noise of standard deviation sigma drawn from a seeded
// generator.
std::vector<double> Mesures(const std::vector<double>& xs, const std::function<double(double)>& f,
                            double sigma, unsigned graine)
{
    // A fixed seed makes a failure repeatable. The standard fixes the output of mt19937 but leaves
    // the algorithm of normal_distribution to the library, so the noise itself may differ from one
    // standard library to another.
    std::mt19937 alea(graine);
    std::normal_distribution<double> bruit(0.0, sigma);
    std::vector<double> ys;
    // With sigma 0 nothing is drawn and the ordinates are exactly f(x), which lets the noiseless
    // tests ask for tolerances such as 1e-9.
    for (double x : xs)
        ys.push_back(f(x) + (sigma > 0 ? bruit(alea) : 0.0));
    return ys;
}

// The tests keep to one order: Page lays the data, Prepare compiles the model and sets the start
// values on that page, then AjusteModeles or AjusteModele runs. Prepare needs the page because
// Valeur writes into the parameter table of the current page.
class Ajustement : public DocumentAjustement {
protected:
    // Compiles the model and gives the parameters their start values, by name.
    void Prepare(const QString& texte, const std::vector<std::pair<QString, double>>& depart)
    {
        fenetre.Compile(texte);
        // A fatal assertion in a helper returns from the helper alone: the start values are then
        // not set, the failure is recorded, and the calling test goes on.
        ASSERT_TRUE(fenetre.etatModele.contient(ModeleConstruit)) << texteErreurCompile.toStdString();
        // This must follow the compilation, which is what names the parameters: Valeur looks the
        // name up among 1..NbreParametres. An unknown name records a failure and falls back on
        // parameter 1.
        for (const auto& [nom, valeur] : depart)
            Valeur(nom) = valeur;
    }
    // The values of the fitted parameters 1..np.
    static std::vector<double> Valeurs(const TableauParam& p)
    {
        return {p.begin(), p.begin() + NbreParametres[ParamNormal]};
    }
    // The message of every error box so far, emptied.
    QStringList Erreurs()
    {
        // The texts are copied before the boxes are cleared, so a second call in the same test
        // sees just the messages that came after the first.
        const QStringList textes = utilisateur.textesErreurs();
        utilisateur.erreurs.clear();
        return textes;
    }
};

// Success is judged against the uncertainty the engine itself announces: the true value has to lie
// within the 95 % half-width. Even a correct engine would miss that now and then on random noise,
// so the seed must stay fixed; changing it or sigma can make a case fail without any fault in the
// engine.
TEST_F(Ajustement, DonneesSynthetiquesRetrouveesDansLeursIncertitudes)
{
    struct Cas {
        const char* modele;
        std::vector<std::pair<QString, double>> vrais, depart;
        std::function<double(double)> f;
        std::vector<double> xs;
        double sigma;
    };
    const Cas cas[] = {
        {"y=a*x+b",
         {{"a", 2}, {"b", -1}},
         {{"a", 1}, {"b", 0}},
         [](double x) { return 2 * x - 1; },
         Abscisses(0, 0.5, 41),
         0.1},
        {"y=A*exp(-x/tau)",
         {{"A", 5}, {"tau", 3}},
         {{"A", 4}, {"tau", 2}},
         [](double x) { return 5 * std::exp(-x / 3); },
         Abscisses(0, 0.25, 61),
         0.05},
        {"y=A*exp(-x/tau)*sin(2*pi*x/T+phi)",
         {{"A", 2}, {"tau", 8}, {"T", 2.5}, {"phi", 0.3}},
         {{"A", 1.8}, {"tau", 7}, {"T", 2.45}, {"phi", 0.2}},
         [](double x) { return 2 * std::exp(-x / 8) * std::sin(2 * pi * x / 2.5 + 0.3); },
         Abscisses(0, 0.1, 201),
         0.02},
        // A parameter inside a special function moves with the others.
        {"y=a*GAMMA(b*x)",
         {{"a", 2}, {"b", 0.5}},
         {{"a", 1.8}, {"b", 0.45}},
         [](double x) { return 2 * std::tgamma(0.5 * x); },
         Abscisses(0.2, 0.2, 40),
         0.02},
    };
    for (const Cas& c : cas) {
        for (bool levenberg : {false, true}) {
            SCOPED_TRACE(std::string(c.modele) + (levenberg ? " Levenberg-Marquardt" : " Gauss-Newton"));
            avecLevenberg = levenberg;
            // Both step rules get the same rows, since the seed is the same, and Prepare puts the
            // start values back. Without that, Levenberg-Marquardt would start from the optimum
            // Gauss-Newton had just found and prove nothing.
            Page(c.xs, Mesures(c.xs, c.f, c.sigma, 7));
            Prepare(c.modele, c.depart);
            fenetre.AjusteModeles(true);
            EXPECT_TRUE(Erreurs().isEmpty());
            ASSERT_TRUE(page().ModeleCalcule);
            EXPECT_FALSE(page().ModeleErrone);
            for (const auto& [nom, vrai] : c.vrais) {
                SCOPED_TRACE(nom.toStdString());
                const double u95 = page().incert95Param[Param(nom)];
                // This also rejects a NaN uncertainty, because a comparison with NaN is false. An
                // uncertainty of zero would turn the next check into an exact equality.
                EXPECT_GT(u95, 0);
                EXPECT_LE(std::fabs(Valeur(nom) - vrai), u95);
            }
        }
    }
}

// Three rows and three parameters leave 3 - 3 = 0 degrees of freedom, yet the count kept by the
// model is expected to be 1. The parabola goes through the three points: c = 1 from x = 0, a + b =
// 1 from x = 1 and 4a + 2b = 4 from x = 2, hence a = 1 and b = 0.
TEST_F(Ajustement, AutantDeLignesQueDeParametresLaisseUnDegreDeLiberte)
{
    Page({0, 1, 2}, {1, 2, 5});
    Prepare("y=a*x^2+b*x+c", {{"a", 0}, {"b", 0}, {"c", 0}});
    fenetre.AjusteModeles(true);
    ASSERT_TRUE(page().ModeleCalcule);
    EXPECT_EQ(tabModeles[1]->NbrePointsModele, 1);
    EXPECT_NEAR(Valeur("a"), 1, 1e-12);
    EXPECT_NEAR(Valeur("b"), 0, 1e-12);
    EXPECT_NEAR(Valeur("c"), 1, 1e-12);
}

TEST_F(Ajustement, UnDepartALOptimumConvergeDesLaPremiereIteration)
{
    const std::vector<double> xs = Abscisses(0, 1, 20);
    Page(xs, Mesures(
                 xs, [](double x) { return 3 - 0.5 * x; }, 0.2, 3));
    // The first fit starts away from the solution and serves to find the optimum. The second then
    // starts from the values the first left on the page, so nothing may be prepared again between
    // the two.
    Prepare("y=a*x+b", {{"a", 0}, {"b", 0}});
    fenetre.AjusteModeles(true);
    const double a = Valeur("a");
    // The reports of the first fit are dropped, so the list shows the second one alone.
    fenetre.progres.clear();
    fenetre.AjusteModeles(true);
    EXPECT_TRUE(fenetre.progres.empty()) << "converged in the first iteration";
    EXPECT_TRUE(page().ParamAjustes);
    EXPECT_NEAR(Valeur("a"), a, 1e-12);
}

// The chi2 option is a global, and the page has been given no uncertainties to weight with. The
// fit is expected to clear the global, tell the window once, and go on unweighted rather than
// refuse.
TEST_F(Ajustement, Chi2SansIncertitudesEstCoupePourToutLeProgramme)
{
    const std::vector<double> xs = Abscisses(0, 1, 10);
    Page(xs, Mesures(
                 xs, [](double x) { return 1 + x; }, 0.1, 5));
    Prepare("y=a*x+b", {{"a", 1}, {"b", 1}});
    avecChi2 = true;
    fenetre.AjusteModeles(true);
    EXPECT_FALSE(avecChi2);
    EXPECT_EQ(fenetre.chi2Decoches, 1);
    EXPECT_FALSE(page().chi2Actif);
    EXPECT_TRUE(page().ModeleCalcule);
    EXPECT_TRUE(std::isfinite(Incert("a")));
    // The covariance entry stays at zero in the unweighted fit; the next test shows the same entry
    // filled when chi2 is active.
    EXPECT_EQ(page().CovarianceParam[1][2], 0);
}

TEST_F(Ajustement, Chi2LaisseDeCoteUneLigneSansIncertitude)
{
    const std::vector<double> xs = Abscisses(0, 1, 12);
    Page(xs, Mesures(
                 xs, [](double x) { return 2 + 0.5 * x; }, 0.1, 11));
    std::fill(page().IncertVar[y->indexG].begin(), page().IncertVar[y->indexG].end(), 0.1);
    // A weight in 1/sigma² would be infinite for this row, so the fit has to leave it out. The
    // finite Chi2 below shows that it did not enter the sum.
    page().IncertVar[y->indexG][3] = 0;
    Prepare("y=a*x+b", {{"a", 1}, {"b", 1}});
    avecChi2 = true;
    fenetre.AjusteModeles(true);
    ASSERT_TRUE(page().chi2Actif);
    ASSERT_TRUE(page().ModeleCalcule);
    EXPECT_TRUE(std::isfinite(page().Chi2[1]));
    const double a = Valeur("a");
    const double covariance = page().CovarianceParam[1][2];
    EXPECT_NE(covariance, 0);

    // The same as a fit without that row.
    page().setPointActif(3, false);
    // Only a is moved back; b keeps its fitted value. The model is linear in both, so the solution
    // does not depend on the start, and the two fits can be compared closely.
    Valeur("a") = 1;
    fenetre.AjusteModeles(true);
    EXPECT_NEAR(Valeur("a"), a, 1e-9);
    EXPECT_NEAR(page().CovarianceParam[1][2], covariance, 1e-12);
}

// a - 1.1·INT(a) rises with a between 0 and 1, but its derivative reads -0.1: every step goes the
// wrong way. Outside 0..1 the model cannot be evaluated.
const char* modeleAContreSens = "y=x*(a-1.1*int(a))+0*sqrt(a*(1-a))";

// A model without parameter has nothing to fit: the fit says so, where it said it diverged, and
// the values of the model are still computed when only they are asked for.
TEST_F(Ajustement, UnModeleSansParametreLeDit)
{
    Page(Abscisses(1, 1, 10), Abscisses(0.5, 0.5, 10));
    Prepare("y=SIN (x)", {});
    ASSERT_EQ(NbreParametres[ParamNormal], 0);
    fenetre.AjusteModeles(true);
    EXPECT_EQ(Erreurs(), QStringList{QStringLiteral("The model has no parameter to fit")});
    EXPECT_FALSE(page().ModeleCalcule);
    fenetre.AjusteModele(1);
    // Fitting a single model names its ordinate in the message, where the fit of all the models
    // gives the general one.
    EXPECT_EQ(Erreurs(), QStringList{QStringLiteral("The model of y has no parameter to fit")});
    fenetre.AjusteModeles(false);
    EXPECT_TRUE(Erreurs().isEmpty());
    EXPECT_TRUE(page().ModeleCalcule);
}

TEST_F(Ajustement, AucuneRegleNAbaisseLaSommeEtLeDit)
{
    // Gauss-Newton hands over to Levenberg-Marquardt, whose region shrinks to nothing: the press
    // says so and keeps the start values.
    for (bool levenberg : {false, true}) {
        SCOPED_TRACE(levenberg ? "Levenberg-Marquardt" : "Gauss-Newton");
        avecLevenberg = levenberg;
        Page(Abscisses(1, 1, 10), Abscisses(0.5, 0.5, 10));
        // At a = 0.3 the model gives 0.3x for data of 0.5x, so a should rise by 0.2. Divided by a
        // derivative of -0.1, that gap gives a step of -2, to a = -1.7, where the square root
        // fails. Shorter steps still lower a and raise the sum.
        Prepare(modeleAContreSens, {{"a", 0.3}});
        fenetre.progres.clear();
        fenetre.AjusteModeles(true);
        EXPECT_EQ(Erreurs(), QStringList{QStringLiteral("The fit diverges")});
        // The comparison is exact on purpose: the start value has to be put back as it was, not
        // approached again by calculation.
        EXPECT_EQ(Valeur("a"), 0.3);
        EXPECT_TRUE(page().ModeleErrone);
        EXPECT_FALSE(page().ModeleCalcule);
        EXPECT_GT(fenetre.progres.size(), 3U) << "the region shrank step after step";
    }
}

TEST_F(Ajustement, UnPasQuiDepasseLeDomaineEstRefuseSansFinirLAjustement)
{
    // The full Gauss-Newton step of the first iteration takes tau below 0, where sqrt cannot be
    // computed: the step is halved, or the region shrinks, and the fit goes on.
    const std::vector<double> xs = Abscisses(0, 0.5, 21);
    // The data are exact for A = 4 and sqrt(tau) = 0.5, hence tau = 0.25. The page is laid once
    // for both rules, because Prepare alone restores the start values.
    Page(xs, Mesures(
                 xs, [](double x) { return 4 * std::exp(-x / 0.5); }, 0, 1));
    for (bool levenberg : {false, true}) {
        SCOPED_TRACE(levenberg ? "Levenberg-Marquardt" : "Gauss-Newton");
        avecLevenberg = levenberg;
        Prepare("y=A*exp(-x/sqrt(tau))", {{"A", 1}, {"tau", 9}});
        fenetre.AjusteModeles(true);
        EXPECT_TRUE(Erreurs().isEmpty());
        EXPECT_TRUE(page().ParamAjustes);
        EXPECT_NEAR(Valeur("A"), 4, 1e-9);
        EXPECT_NEAR(Valeur("tau"), 0.25, 1e-9);
    }
}

TEST_F(Ajustement, UnAjustementQuiNeSeStabilisePasSArreteALaBorneEtLeDit)
{
    // Between 0 and 1 the model is x·a, but its derivative reads 0.51·x: each Gauss-Newton step
    // overshoots the minimum a = 0.5 and lowers the sum a little, without ever settling.
    Page(Abscisses(1, 1, 10), Abscisses(0.5, 0.5, 10));
    // The gap to 0.5 is multiplied by 1 - 1/0.51, about -0.961, at each step: from 0.3, a goes to
    // 0.692, then to 0.315. The sum thus falls by some 8 % each time, too much to count as
    // settled, and after 200 steps the gap is below 0.0001.
    Prepare("y=x*(a-0.49*int(a))", {{"a", 0.3}});
    fenetre.AjusteModeles(true);
    // 100 × (1 parameter + 1) iterations.
    EXPECT_EQ(Erreurs(), QStringList{QStringLiteral("Modeling stopped after 200 iterations")});
    EXPECT_EQ(utilisateur.erreurs.size(), 0U);
    EXPECT_EQ(fenetre.progres.size(), 200U);
    EXPECT_LT(std::fabs(Valeur("a") - 0.5), 0.01) << "the values reached stand";
    // Reaching the limit differs from diverging: the values and the model column are kept, and
    // only ParamAjustes stays false to show that the fit did not converge.
    EXPECT_FALSE(page().ModeleErrone);
    EXPECT_TRUE(page().ModeleCalcule);
    EXPECT_FALSE(page().ParamAjustes);
}

// A sinusoid has several equivalent sets of parameters, and the fit must return the one with A and
// f positive. The starts already match the data exactly, so what is tested is the change of form
// and not the search.
TEST_F(Ajustement, SinusoideRameneeAUneAmplitudePositive)
{
    struct Cas {
        bool degres;
        double A, f, phi; // start values, equivalent to the data's
        double phiAttendue;
    };
    // Changing the sign of A is made up for by half a turn in phi: -2·sin(u + 0.5 + pi) = 2·sin(u
    // + 0.5), and 210 or -150 degrees both come back to 30. A negative f uses sin(pi - v) =
    // sin(v): 2·sin(-u + pi - 0.5) = 2·sin(u + 0.5).
    const Cas cas[] = {
        {false, -2, 0.5, 0.5 + pi, 0.5}, {false, -2, 0.5, 0.5 - pi, 0.5}, {false, 2, -0.5, pi - 0.5, 0.5},
        {true, -2, 0.5, 210, 30},        {true, -2, 0.5, -150, 30},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.phi);
        angleEnDegre = c.degres;
        // The data are made with std::sin, which takes radians, so the 30 degrees expected from
        // the fit are converted here.
        const double phase = c.degres ? 30 * pi / 180 : 0.5;
        const std::vector<double> xs = Abscisses(0, 0.1, 60);
        Page(xs, Mesures(
                     xs, [&](double t) { return 2 * std::sin(2 * pi * 0.5 * t + phase); }, 0, 1));
        Prepare(c.degres ? "y=A*sin(360*f*x+phi)" : "y=A*sin(2*pi*f*x+phi)",
                {{"A", c.A}, {"f", c.f}, {"phi", c.phi}});
        // The model has to be recognised as a sinusoid by the compilation, in the 2·pi form and in
        // the 360 form alike, for its parameters to be brought back to the positive form.
        ASSERT_TRUE(tabModeles[1]->IsSinusoide);
        fenetre.AjusteModeles(true);
        ASSERT_TRUE(page().ModeleCalcule);
        EXPECT_NEAR(Valeur("A"), 2, 1e-9);
        EXPECT_NEAR(Valeur("f"), 0.5, 1e-9);
        EXPECT_NEAR(Valeur("phi"), c.phiAttendue, 1e-7);
    }
}

class Recuit : public Ajustement {
protected:
    void SetUp() override
    {
        // The base setup comes first because it switches avecRecuit off; setting the option before
        // it would have no effect.
        Ajustement::SetUp();
        // A constant cannot follow a sine: the relative deviation stays above 0.2.
        const std::vector<double> xs = Abscisses(0, 0.1, 63);
        Page(xs, Mesures(
                     xs, [](double t) { return 1 + std::sin(3 * t); }, 0, 1));
        avecRecuit = true;
        // The restarts draw random start values, so their seed is fixed to make each run take the
        // same path.
        fenetre.graineRecuit = 2;
    }
};

TEST_F(Recuit, AuPlusCinqReprisesEtLaDerniereDemeure)
{
    Prepare("y=a", {{"a", 5}});
    fenetre.AjusteModeles(true);
    // Each run of the rule reports its first iteration once.
    EXPECT_EQ(fenetre.progres, std::vector<int>(6, 1));
    // The deviation is still above the threshold at the end, so it was the cap of five restarts
    // that stopped the search and not a good enough fit.
    EXPECT_GT(page().PrecisionModele[1], 0.2);
    // The page keeps the values of the last run. The model is a plain constant, so the first step
    // of a run reaches its final value and the last report can stand for the result.
    EXPECT_NEAR(Valeur("a"), fenetre.valeursProgres.back()[1], 1e-9);
    EXPECT_TRUE(page().ModeleCalcule);
}

TEST_F(Recuit, UneRepriseQuiNePeutEtreCalculeeGardeLeDernierResultat)
{
    // c must stay exactly 1: any restart that moves it cannot be evaluated.
    Prepare("y=a+0*sqrt(-(c-1)^2)", {{"a", 5}, {"c", 1}});
    fenetre.AjusteModeles(true);
    EXPECT_TRUE(Erreurs().isEmpty());
    EXPECT_EQ(fenetre.progres.size(), 1U) << "the first restart fails";
    EXPECT_TRUE(page().ModeleCalcule);
    EXPECT_FALSE(page().ModeleErrone);
    EXPECT_EQ(Valeur("c"), 1);
    EXPECT_NEAR(Valeur("a"), fenetre.valeursProgres.back()[Param("a")], 1e-12);
    // The model column must agree with the parameters kept: a failed restart may leave neither its
    // own values nor a partly computed column behind.
    EXPECT_NEAR(page().ValeurTheorique[1][0], Valeur("a"), 1e-12);
}

TEST_F(Ajustement, ParametreAjustePourSonInverse)
{
    const std::vector<double> xs = Abscisses(1, 1, 10);
    Page(xs, Mesures(
                 xs, [](double x) { return x / 2; }, 0.05, 9));
    Prepare("y=k*x", {{"k", 1}});
    fenetre.AjusteModeles(true);
    // The reference values are copied out because the next Prepare compiles another model and sets
    // up its parameters in the same slots.
    const double k = Valeur("k");
    const double uk = Incert("k");

    // The model is linear in 1/tau: one step reaches the least-squares value.
    Prepare("y=x/tau", {{"tau", 4}});
    // This flag marks a parameter that is stepped through its inverse. From tau = 4 the step is
    // added to 0.25, which leads to k, about 0.5, and so to tau near 2. A step on tau itself would
    // not land there at once.
    ASSERT_TRUE(paramInverse[Param("tau")]);
    fenetre.valeursProgres.clear();
    fenetre.AjusteModeles(true);
    ASSERT_FALSE(fenetre.valeursProgres.empty());
    EXPECT_NEAR(fenetre.valeursProgres[0][Param("tau")], 1 / k, 1e-9) << "1/(1/p + delta) in one step";
    EXPECT_NEAR(Valeur("tau"), 1 / k, 1e-9);
    // Its uncertainty is that of its inverse scaled by p².
    EXPECT_NEAR(Incert("tau") / (uk / (k * k)), 1, 1e-6);
}

TEST_F(Ajustement, PrefixesDesUnitesDansLePasEtLIncertitude)
{
    const std::vector<double> xs = Abscisses(1, 1, 10);
    const std::vector<double> ys = Mesures(
        xs, [](double x) { return 0.002 * x; }, 1e-4, 4);
    Page(xs, ys);
    Prepare("y=b*x", {{"b", 0.001}});
    fenetre.AjusteModeles(true);
    const double b = Valeur("b");
    const double ub = Incert("b");

    // The same fit with the parameter in mA.
    uniteSIActive = true;
    y->AffecteNomUnite("A");
    Prepare("y=a*x", {{"a", 1}});
    // The unit goes on after Prepare, since the parameter has to exist first. With mA the
    // coefficient is 0.001, so a slope of about 0.002 A must come out as a value near 2.
    tabParametres[ParamNormal][Param("a")]->AffecteNomUnite("mA");
    ASSERT_EQ(tabParametres[ParamNormal][Param("a")]->coeffSI, 0.001);
    fenetre.valeursProgres.clear();
    fenetre.AjusteModeles(true);
    ASSERT_FALSE(fenetre.valeursProgres.empty());
    EXPECT_NEAR(fenetre.valeursProgres[0][Param("a")], b * 1000, 1e-9) << "the step divided by 0.001";
    EXPECT_NEAR(Valeur("a"), b * 1000, 1e-9);
    EXPECT_NEAR(Incert("a") / (ub * 1000), 1, 1e-9);

    // Model values are kept in the unit of their quantity.
    y->AffecteNomUnite("mA");
    for (std::size_t i = 0; i < xs.size(); ++i)
        page().ValeurVar[y->indexG][i] = ys[i] * 1000;
    // The ordinates are now in mA, but c has no prefix, so it must come out as b and not as
    // 1000·b. The model column goes back to mA: at xs[4] = 5 it holds about 10, not 0.01.
    Prepare("y=c*x", {{"c", 0.001}});
    tabParametres[ParamNormal][Param("c")]->AffecteNomUnite("");
    fenetre.AjusteModeles(true);
    EXPECT_NEAR(Valeur("c"), b, 1e-12) << "fitted in SI units";
    EXPECT_NEAR(page().ValeurTheorique[1][4], b * 1000 * xs[4], 1e-9);
}

TEST_F(Ajustement, ValeursSeulementSansIncertitudes)
{
    const std::vector<double> xs = Abscisses(0, 1, 10);
    Page(xs, Mesures(
                 xs, [](double x) { return 1 + x; }, 0.1, 2));
    Prepare("y=a*x+b", {{"a", 1}, {"b", 1}});
    fenetre.AjusteModeles(true);
    // The value is changed by hand after a fit, so the uncertainties on the page no longer belong
    // to it. Computing the values alone must keep the 3 and turn those uncertainties into NaN
    // rather than leave stale ones.
    Valeur("a") = 3;
    fenetre.AjusteModeles(false);
    EXPECT_EQ(Valeur("a"), 3);
    EXPECT_TRUE(std::isnan(Incert("a")) && std::isnan(Incert("b")));
    EXPECT_FALSE(page().ParamAjustes);
    EXPECT_TRUE(page().ModeleCalcule);
    // Row 4 has x = 4. The equality is exact because the column must be computed from the value
    // typed in, not from the one fitted before.
    EXPECT_EQ(page().ValeurTheorique[1][4], 3 * 4 + Valeur("b"));
    EXPECT_TRUE(fenetre.progres.size() > 0 && Erreurs().isEmpty());
}

TEST_F(Ajustement, RefusEtErreursDesDonnees)
{
    const QString pasPossible = QStringLiteral("Fit not possible: fewer values than parameters");
    const double NaN = std::nan("");
    struct Cas {
        const char* nom;
        std::vector<double> xs, ys;
        const char* modele;
        std::vector<std::pair<QString, double>> depart;
        std::function<void()> avant;
        QString message;
        int aide;
    };
    // In the case with NaN, four rows leave two usable ones for three parameters. All-zero
    // ordinates are refused without a message, hence the empty text. In the last case x - 100 is
    // negative on the three rows, so the very first evaluation fails, and the box carries a help
    // number.
    const Cas cas[] = {
        {"one row, two parameters", {1}, {1}, "y=a*x+b", {{"a", 1}, {"b", 1}}, {}, pasPossible, 0},
        {"negative bound",
         {1, 2, 3},
         {1, 2, 3},
         "y=a*x",
         {{"a", 1}},
         [] { page().Debut[1] = -1; },
         pasPossible,
         0},
        {"too few usable rows",
         {1, 2, 3, 4},
         {1, NaN, NaN, 4},
         "y=a*x^2+b*x+c",
         {{"a", 1}, {"b", 1}, {"c", 1}},
         {},
         pasPossible,
         0},
        {"all ordinates zero", {1, 2, 3}, {0, 0, 0}, "y=a*x", {{"a", 1}}, {}, {}, 0},
        {"first evaluation fails",
         {1, 2, 3},
         {1, 2, 3},
         "y=a*sqrt(x-b)",
         {{"a", 1}, {"b", 100}},
         {},
         "Function outside its domain of definition: Calculation error",
         20},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Page(c.xs, c.ys);
        Prepare(c.modele, c.depart);
        // This change has to come after Page, which sets the interval of each model to cover all
        // the rows and would erase the negative bound.
        if (c.avant)
            c.avant();
        const TableauParam avant = page().ValeurParam[ParamNormal];
        fenetre.AjusteModeles(true);
        // The texts are read directly and not through Erreurs, which would empty the boxes before
        // the help number is checked.
        EXPECT_EQ(utilisateur.textesErreurs(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        if (!utilisateur.erreurs.empty()) {
            EXPECT_EQ(utilisateur.erreurs[0].aide, c.aide);
        }
        utilisateur.erreurs.clear();
        EXPECT_FALSE(page().ModeleCalcule);
        EXPECT_TRUE(page().ModeleErrone);
        // A refused fit must leave the parameters exactly as they were before the call.
        EXPECT_EQ(Valeurs(page().ValeurParam[ParamNormal]), Valeurs(avant));
    }
}

TEST_F(Ajustement, UneLigneQuiNePeutEtreCalculeeEstLaisseeDeCote)
{
    // The square root fails on the first row, at x = -1. The other four follow y = 2·sqrt(x), so a
    // = 2 comes out only if the odd ordinate 5 has no part in the fit. The failure is noted on the
    // model with its row, 0, and no box is shown.
    Page({-1, 1, 4, 9, 16}, {5, 2, 4, 6, 8});
    Prepare("y=a*sqrt(x)", {{"a", 1}});
    fenetre.AjusteModeles(true);
    EXPECT_TRUE(Erreurs().isEmpty());
    EXPECT_TRUE(page().ModeleCalcule);
    EXPECT_TRUE(tabModeles[1]->ErreurModele);
    EXPECT_EQ(tabModeles[1]->PosErreurModele, 0);
    EXPECT_NEAR(Valeur("a"), 2, 1e-9);
}

TEST_F(Ajustement, ModelesLiesEnsembleEtIndependantsUnAUn)
{
    Tgrandeur* z = Ajoute("z");
    const std::vector<double> xs = Abscisses(0, 0.5, 20);
    Page(xs, Mesures(
                 xs, [](double x) { return 2 * x + 1; }, 0, 1));
    // The decay constant of z equals the slope of y, both 2, so the same data suit the linked
    // pair, which shares a, and the independent pair, where d takes that role.
    for (std::size_t i = 0; i < xs.size(); ++i)
        page().ValeurVar[z->indexG][i] = 3 * std::exp(-xs[i] / 2);
    // One run stops once the sums change by less than a thousandth.
    auto verifie = [&](const std::vector<std::pair<QString, double>>& vrais) {
        for (const auto& [nom, vrai] : vrais)
            EXPECT_NEAR(Valeur(nom), vrai, 0.005 * vrai) << nom.toStdString();
    };

    Prepare("y=a*x+b\nz=c*exp(-x/a)", {{"a", 1.5}, {"b", 0}, {"c", 2}});
    ASSERT_TRUE(modelesLies);
    fenetre.AjusteModeles(true);
    verifie({{"a", 2}, {"b", 1}, {"c", 3}});

    // With d in place of a the models have no parameter in common, so each can be fitted alone.
    // Model 2 goes first while a and b are still at their start values, which shows that its fit
    // does not touch them.
    Prepare("y=a*x+b\nz=c*exp(-x/d)", {{"a", 1}, {"b", 0}, {"c", 2}, {"d", 1.5}});
    ASSERT_FALSE(modelesLies);
    fenetre.AjusteModele(2);
    EXPECT_EQ(Valeur("a"), 1) << "the other model's parameters stay";
    verifie({{"c", 3}, {"d", 2}});
    fenetre.AjusteModele(1);
    verifie({{"a", 2}, {"b", 1}, {"c", 3}, {"d", 2}});
    EXPECT_TRUE(page().ModeleCalcule);
}

// Two models fitted together share a; the second ordinate in metres, then in millimetres. Each
// model brings its own scatter to the covariance (numpy's sandwich estimate on these rows), so
// every uncertainty is the same in both units.
TEST_F(Ajustement, LIncertitudeDUnParametrePartageNeDependPasDeLUniteDesOrdonnees)
{
    const std::vector<double> xs = Abscisses(0, 0.5, 20);
    const std::vector<double> ys = {1.0,    2.045,  2.959,  3.866,  4.932,  5.851,  7.009,
                                    8.201,  8.926,  9.907,  11.073, 12.054, 13.016, 13.86,
                                    14.996, 16.104, 16.798, 17.931, 18.715, 19.807};
    const std::vector<double> zs = {2.908,  2.3244, 1.7566, 1.4311, 1.1116, 0.8505, 0.5434,
                                    0.4943, 0.404,  0.3222, 0.1693, 0.1678, 0.1004, 0.0763,
                                    0.1436, 0.0306, 0.0529, 0.0868, 0.0043, 0.02};
    Tgrandeur* z = Ajoute("z");
    std::vector<double> enMetres;
    for (const double echelle : {1.0, 1000.0}) {
        SCOPED_TRACE(echelle);
        Page(xs, ys);
        for (std::size_t i = 0; i < xs.size(); ++i)
            page().ValeurVar[z->indexG][i] = echelle * zs[i];
        x->AffecteNomUnite(QStringLiteral("s"));
        y->AffecteNomUnite(QStringLiteral("m"));
        z->AffecteNomUnite(echelle == 1 ? QStringLiteral("m") : QStringLiteral("mm"));
        // The factor 1000 in the model matches the ordinates in millimetres, so c keeps the same
        // value in both passes and one set of expected numbers serves for both.
        Prepare(echelle == 1 ? QStringLiteral("y=a*x+b\nz=(c*exp(-x/a))")
                             : QStringLiteral("y=a*x+b\nz=1000*(c*exp(-x/a))"),
                {{"a", 1.5}, {"b", 0}, {"c", 2}});
        ASSERT_TRUE(modelesLies);
        fenetre.AjusteModeles(true);
        ASSERT_TRUE(page().ModeleCalcule);
        EXPECT_NEAR(Valeur("a"), 1.97809945, 1e-7);
        EXPECT_NEAR(Valeur("b"), 1.05652761, 1e-7);
        EXPECT_NEAR(Valeur("c"), 2.94325855, 1e-7);
        const double attendues[] = {0.01968372, 0.09705881, 0.02957942};
        const char* noms[] = {"a", "b", "c"};
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(noms[k]);
            // The search is written out so that the assertion below can end the test on an unknown
            // name, before it is used as an index; Param would record a failure and go on with
            // parameter 1.
            int i = 1;
            while (i <= NbreParametres[ParamNormal] && tabParametres[ParamNormal][i]->nom != noms[k])
                ++i;
            ASSERT_LE(i, NbreParametres[ParamNormal]);
            EXPECT_NEAR(page().incertParam[i], attendues[k], 1e-7);
            if (echelle == 1)
                enMetres.push_back(page().incertParam[i]);
            else
                EXPECT_NEAR(page().incertParam[i], enMetres[static_cast<std::size_t>(k)],
                            1e-9 * attendues[k]);
        }
    }
}

TEST_F(Ajustement, PasDeSecondAjustementSurUnePageEnCours)
{
    const std::vector<double> xs = Abscisses(0, 1, 10);
    Page(xs, Mesures(
                 xs, [](double x) { return 1 + x; }, 0.1, 2));
    Prepare("y=a*x+b", {{"a", 5}, {"b", -3}});
    int rapports = 0;
    bool enCours = false;
    // The function holds references to local variables, so it may be called only while this test
    // body runs, that is, from the fits below.
    fenetre.pendantProgres = [&] {
        // The request is made at the first report alone. Without this guard each later report
        // would make another one, nested in the fit under way.
        if (++rapports > 1)
            return;
        enCours = Tmodelisation::AjustementEnCours(&page());
        // A request of the window while the engine lets events run.
        fenetre.AjusteModeles(true);
    };
    fenetre.AjusteModeles(true);
    EXPECT_TRUE(enCours);
    EXPECT_EQ(rapports, static_cast<int>(fenetre.progres.size())) << "the inner request ran no iteration";
    // The mark on the page has to be lifted when the fit ends; if it stayed, later fits of that
    // page would be refused.
    EXPECT_FALSE(Tmodelisation::AjustementEnCours(&page()));
    EXPECT_TRUE(page().ModeleCalcule);
}

TEST_F(Ajustement, ValeursDuModeleHorsDeLIntervalle)
{
    const std::vector<double> xs = Abscisses(0, 1, 10);
    for (bool extrapole : {false, true}) {
        SCOPED_TRACE(extrapole);
        fenetre.extrapole = extrapole;
        Page(xs, Mesures(
                     xs, [](double x) { return 1 + 2 * x; }, 0, 1));
        Prepare("y=a*x+b", {{"a", 1}, {"b", 0}});
        // The interval is narrowed after Page, which sets it to all the rows. The fit then uses
        // rows 2 to 7, and row 0 lies outside: it holds 1 + 2·0 = 1 when the window extrapolates
        // and NaN when it does not.
        page().Debut[1] = 2;
        page().Fin[1] = 7;
        fenetre.AjusteModeles(true);
        EXPECT_NEAR(page().ValeurTheorique[1][5], 11, 1e-9);
        if (extrapole) {
            EXPECT_NEAR(page().ValeurTheorique[1][0], 1, 1e-9);
        } else {
            EXPECT_TRUE(std::isnan(page().ValeurTheorique[1][0]));
        }
    }
}

// Long pages, where the models are computed by blocks of rows: the parameters, their
// uncertainties and the model column keep the bits the walk of the trees gave them row by row
// (fingerprints taken before), with rows the model fails on, rows left out and a power.
TEST_F(Ajustement, UneLonguePageGardeLesOctetsDuCalculLigneParLigne)
{
    struct Cas {
        const char* modele;
        std::vector<std::pair<QString, double>> depart;
        std::function<double(double)> f;
        bool inactives;
        std::uint64_t attendue;
    };
    const Cas cas[] = {
        {"y=a*x^2+b*x+c",
         {{"a", 1}, {"b", 0}, {"c", 0}},
         [](double x) { return 2 * x * x - 3 * x + 0.5; },
         false,
         0x483c8f6f1d353256ull},
        {"y=A*exp(-x/tau)*sin(2*pi*x/T+phi)",
         {{"A", 1.8}, {"tau", 7}, {"T", 2.45}, {"phi", 0.2}},
         [](double x) { return 2 * std::exp(-x / 8) * std::sin(2 * pi * x / 2.5 + 0.3); },
         true,
         0x5ab857140dc44640ull},
        {"y=a*sqrt(x-b)",
         {{"a", 1}, {"b", 3}},
         [](double x) { return 1.5 * std::sqrt(std::fabs(x - 1)); },
         false,
         0x8baee6e29b4074a3ull},
        {"y=a*x^b+c",
         {{"a", 1}, {"b", 1.5}, {"c", 0}},
         [](double x) { return 0.7 * std::pow(x, 1.8) + 2; },
         true,
         0x0c8e73d686d92ce2ull},
    };
    // Each byte is mixed in and the result multiplied modulo 2^64, so the order of the bytes
    // counts and a change in the last bit of one number shows. Working on bytes also tells 0.0
    // from -0.0, which == would not.
    const auto empreinte = [](std::uint64_t h, const double* v, std::size_t n) {
        const auto* octets = reinterpret_cast<const unsigned char*>(v);
        for (std::size_t i = 0; i < n * sizeof(double); ++i)
            h = (h ^ octets[i]) * 1099511628211ull;
        return h;
    };
    // The abscissas run from 0.01 to about 19.5. In the case y=a*sqrt(x-b), b starts at 3, so
    // roughly the first 230 rows cannot be computed at the start.
    const std::vector<double> xs = Abscisses(0.01, 0.013, 1500);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.modele);
        Page(xs, Mesures(xs, c.f, 0.03, 11));
        Prepare(c.modele, c.depart);
        // Thirteen rows are left out, from 300 to 1464 in steps of 97, so that the gaps fall at
        // scattered places in the column.
        if (c.inactives)
            for (int j = 300; j < 1500; j += 97)
                page().setPointActif(j, false);
        fenetre.AjusteModeles(true);
        const QStringList erreurs = Erreurs();
        std::uint64_t h = 14695981039346656037ull;
        const int np = NbreParametres[ParamNormal];
        // The value h is carried from one call to the next, so the order matters: parameters, 95 %
        // uncertainties, model column, then the number of errors. Parameters are numbered from 1,
        // hence the address of element 1.
        h = empreinte(h, &page().ValeurParam[ParamNormal][1], static_cast<std::size_t>(np));
        h = empreinte(h, &page().incert95Param[1], static_cast<std::size_t>(np));
        h = empreinte(h, page().ValeurTheorique[1].data(), xs.size());
        h = (h ^ static_cast<std::uint64_t>(erreurs.size())) * 1099511628211ull;
        // On failure the new fingerprint is printed in hexadecimal with the error texts. It
        // changes with any difference in rounding, including one from the mathematical functions
        // or the noise generator, so a mismatch does not by itself say which step moved.
        EXPECT_EQ(h, c.attendue) << std::hex << h << " " << erreurs.join(u'|').toStdString();
    }
}

} // namespace
