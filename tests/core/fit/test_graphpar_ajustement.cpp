// The global fit of the parameter graph on synthetic per-page values: the regression line against
// its closed form, weights between models, sinusoid normalisation, weighting by uncertainties,
// evaluation alone, and the refusals and errors of bad input.
#include "../model/compile_outils_test.h"
#include "../support/utilisateur_factice.h"
#include "fit/graphpar_ajustement.h"
#include "model/compile_document.h"
#include "model/compile_modele.h"
#include "model/notification.h"
#include "reglages/options_reglages.h"
#include "util/maths_fonctions.h"
#include "util/maths_vecteur.h"
#include "util/nan.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

namespace {

// Plays the window of the parameter graph for the engine. The text to compile, the axes shown and
// the automatic setting are plain fields a test fills in, and the graph changes and pages switched
// off that the engine announces are stored for the test to read.
class TmodelisationGlbFactice : public TmodelisationGlb {
public:
    QStringList lignes;
    TaxesGlb ordonnee;
    std::vector<TaxesGlb> changements;
    std::vector<std::pair<int, QString>> pagesInactivees;
    int compilations = 0;
    bool automatique = true;

protected:
    // Compiles lignes the way the engine asks for it. The state is emptied first, so a text that
    // fails leaves neither ModeleDefini nor PasDeModele behind, and the helper Modele then stops
    // on its missing ModeleConstruit. The position of the fault is not kept here;
    // CompilationDuTexteEtPartieFautive checks it by calling CompileTexteModele itself.
    void CompileModeles() override
    {
        ++compilations;
        int pos = 0;
        int lon = 0;
        etatModele.vide();
        if (!CompileTexteModele(lignes, pos, lon)) {
            AfficheErreur(texteErreurCompile, 0);
            return;
        }
        // A text can compile and still give nothing to fit, so the state follows the number of
        // models and not the success of the compilation.
        etatModele.ajoute(NbreModelesGlb > 0 ? ModeleDefini : PasDeModele);
    }
    // When false, EffectueAjustement(false) evaluates nothing;
    // EvaluationSansOptimisationRemplitToutesLesPages relies on this.
    bool EvaluationAutomatique() const override { return automatique; }
    TaxesGlb PremiereOrdonnee() const override { return ordonnee; }
    void ChangeGraphe(const TaxesGlb& axes) override { changements.push_back(axes); }
    void PageInactivee(int p, const QString& texte) override { pagesInactivees.emplace_back(p, texte); }
    void MasqueErreur() override {}
};

// Receives the notifications the engine announces.
class RecepteurFactice : public TrecepteurMaj {
public:
    // Codes in order of arrival. They also pile up while a model is built, so a test that checks
    // them empties the list just before its fit.
    std::vector<int> codes;
    void WMTavMaj(TWMTavMessage& message) override { codes.push_back(message.code()); }
};

// Fits across pages, where one page gives one point: T and k are constants of a page, and the
// models link their values from page to page. A test calls Pages, then Modele, then starts the fit
// through fenetre and reads the global parameters with V, Param and Numero.
class AjustementGlb : public DocumentVide {
protected:
    // The options are globals shared by the whole test program, so each is put back to a known
    // value before the model is compiled. T and k must exist before Pages, which writes through
    // their indexG.
    void SetUp() override
    {
        DocumentVide::SetUp();
        avecChi2 = false;
        uniteSIActive = false;
        angleEnDegre = false;
        modeleGlbAjuste = false;
        Ajoute("t");
        Ajoute("v");
        T = Ajoute("T", Constante);
        k = Ajoute("k", Constante);
        FixeFenetreGrandeurs(&recepteur);
    }
    void TearDown() override
    {
        // The global pointer is cleared while recepteur still exists, as the fixture's members are
        // destroyed after TearDown and a later notification would otherwise reach a dead object.
        FixeFenetreGrandeurs(nullptr);
        fenetre.LibereDerivees();
        avecChi2 = false;
        angleEnDegre = false;
        DocumentVide::TearDown();
    }

    // One page per (T, k) pair, every page active.
    void Pages(const std::vector<double>& ts, const std::vector<double>& ks)
    {
        // Pages are numbered from 1 and the vectors from 0, hence p + 1 below. Both vectors need
        // the same length, since the loop follows ts and reads ks at the same index.
        CreePages(static_cast<int>(ts.size()), 3);
        for (std::size_t p = 0; p < ts.size(); ++p) {
            tabPages[p + 1]->ValeurConst[T->indexG] = ts[p];
            tabPages[p + 1]->ValeurConst[k->indexG] = ks[p];
            // NaN stands for an unknown uncertainty. Pages covers T and k alone, so a test that
            // adds another constant has to fill its values and uncertainties on each page.
            tabPages[p + 1]->IncertConst[T->indexG] = NaN;
            tabPages[p + 1]->IncertConst[k->indexG] = NaN;
        }
    }
    // Compiles and evaluates a model without fitting it, leaving it ready for
    // EffectueAjustement(true). The assertion returns from this helper alone, so after a failed
    // compilation the calling test still goes on with its next lines.
    void Modele(const QString& texte, const std::vector<std::pair<QString, double>>& depart = {})
    {
        fenetre.lignes = texte.split(u'\n');
        fenetre.ordonnee = {QStringLiteral("T"), QStringLiteral("k")};
        fenetre.etatModele.vide();
        fenetre.EffectueAjustement(false);
        ASSERT_TRUE(fenetre.etatModele.contient(ModeleConstruit)) << texteErreurCompile.toStdString();
        // Starting values come after the compilation because Param looks names up in the table of
        // parameters that the compilation fills.
        for (const auto& [nom, valeur] : depart)
            Param(nom)->valeurCourante = valeur;
        // Errors met while building, for instance by an evaluation at the default values, are
        // dropped so that tests read those of their own fit.
        utilisateur.erreurs.clear();
    }
    // Searches the global parameters, numbered from 1. An unknown name marks the test as failed
    // without stopping it, and the first slot is returned just to give the caller something.
    static Tgrandeur* Param(const QString& nom)
    {
        for (int i = 1; i <= NbreParametres[ParamGlb]; ++i)
            if (tabParametres[ParamGlb][i]->nom == nom)
                return tabParametres[ParamGlb][i];
        ADD_FAILURE() << "no global parameter " << nom.toStdString();
        return tabParametres[ParamGlb][1];
    }
    // Gives the index under which incertParamGlb and incert95ParamGlb hold the parameter. An
    // unknown name gives 0, which belongs to no parameter, and raises no failure here.
    static int Numero(const QString& nom)
    {
        for (int i = 1; i <= NbreParametres[ParamGlb]; ++i)
            if (tabParametres[ParamGlb][i]->nom == nom)
                return i;
        return 0;
    }
    static double V(const QString& nom) { return Param(nom)->valeurCourante; }

    // Pointers to quantities of the current document. After RazDocument they have to be taken
    // again from Ajoute, as UnNouveauDocumentNeReprendPasLesValeursDuPrecedent does.
    Tgrandeur* T = nullptr;
    Tgrandeur* k = nullptr;
    TutilisateurFactice utilisateur;
    RecepteurFactice recepteur;
    TmodelisationGlbFactice fenetre;
};

// Nine pages with T from 10 to 50 and k near 0.8·T - 3. The expected results are computed from the
// very data given to the fit, so the check does not depend on which noise was drawn.
TEST_F(AjustementGlb, DroiteBruiteeEgaleLaRegressionLineaire)
{
    // The seed is fixed, but the algorithm of std::normal_distribution is left to the library: the
    // draws may differ between platforms, which is why no fitted number is written down here.
    std::mt19937 alea(11);
    std::normal_distribution<double> bruit(0, 0.3);
    std::vector<double> ts, ks;
    for (int p = 0; p < 9; ++p) {
        ts.push_back(10 + 5 * p);
        ks.push_back(0.8 * ts.back() - 3 + bruit(alea));
    }
    Pages(ts, ks);
    Modele(QStringLiteral("k=a*T+b"));
    // Drops the notifications of the build, so that the single MajParamGlb expected further down
    // comes from the fit.
    recepteur.codes.clear();
    fenetre.EffectueAjustement(true);
    EXPECT_TRUE(utilisateur.textesErreurs().isEmpty());

    // The closed form of the regression and of the standard errors of its coefficients.
    const double n = static_cast<double>(ts.size());
    double mx = 0, my = 0;
    for (std::size_t i = 0; i < ts.size(); ++i) {
        mx += ts[i] / n;
        my += ks[i] / n;
    }
    double sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < ts.size(); ++i) {
        sxx += (ts[i] - mx) * (ts[i] - mx);
        sxy += (ts[i] - mx) * (ks[i] - my);
    }
    const double a = sxy / sxx;
    const double b = my - a * mx;
    double ssr = 0;
    for (std::size_t i = 0; i < ts.size(); ++i)
        ssr += std::pow(ks[i] - a * ts[i] - b, 2);
    // Nine pages less two parameters leave 7 degrees of freedom, the same 7 that is passed to
    // StudentT95 below.
    const double s2 = ssr / (n - 2);
    const double ua = std::sqrt(s2 / sxx);
    // The intercept is the line's value at T = 0, far from the mean T of 30, so its error adds the
    // term mx²/sxx to that of the mean.
    const double ub = std::sqrt(s2 * (1 / n + mx * mx / sxx));

    EXPECT_NEAR(V("a"), a, 1e-9 * std::fabs(a));
    EXPECT_NEAR(V("b"), b, 1e-8 * std::fabs(b));
    const int ia = Numero("a");
    const int ib = Numero("b");
    EXPECT_NEAR(incertParamGlb[ia], ua, 1e-6 * ua);
    EXPECT_NEAR(incertParamGlb[ib], ub, 1e-6 * ub);
    EXPECT_NEAR(incert95ParamGlb[ia], ua * StudentT95(7), 1e-6 * ua);
    // Cut, not rounded, to two significant digits.
    const double q = std::pow(10.0, std::floor(std::log10(ua)) - 1);
    // With ua = 0.0258, the logarithm's floor is -2, q is 0.001 and the expected value is 0.025,
    // where rounding would give 0.026.
    EXPECT_DOUBLE_EQ(Param("a")->IncertCourante, q * std::floor(ua / q));
    EXPECT_TRUE(modeleGlbAjuste);
    EXPECT_TRUE(fenetre.ModeleCalcule);
    EXPECT_TRUE(fenetre.etatModele.contient(ModeleLineaire));
    EXPECT_EQ(recepteur.codes, std::vector<int>{MajParamGlb});
    // The current page's values are loaded again after the run went through every page.
    EXPECT_EQ(k->valeurCourante, ks[0]);
    for (int p = 1; p <= NbrePages; ++p)
        EXPECT_NEAR(tabPages[p]->ValeurTheoriqueGlb[1], a * ts[p - 1] + b, 1e-8);
}

// Three parameters on three pages leave no degree of freedom, and the fit is refused although k =
// T² + 1 passes through all three points. The refusal must leave the starting values exactly as
// they were, and the model's values as NaN.
TEST_F(AjustementGlb, TropDeParametresNeChangeRien)
{
    Pages({1, 2, 3}, {2, 5, 10});
    Modele(QStringLiteral("k=a*T^2+b*T+c"), {{"a", 0.5}, {"b", 0.25}, {"c", 2}});
    fenetre.EffectueAjustement(true);
    EXPECT_EQ(utilisateur.textesErreurs(), QStringList{"Too many parameters"});
    EXPECT_EQ(V("a"), 0.5);
    EXPECT_EQ(V("b"), 0.25);
    EXPECT_EQ(V("c"), 2);
    EXPECT_FALSE(fenetre.ModeleCalcule);
    EXPECT_TRUE(std::isnan(tabPages[1]->ValeurTheoriqueGlb[1]));
}

// The points lie exactly on k = 2·T + 1, so there is no scatter to estimate an uncertainty from:
// the fit has to succeed and report the uncertainties as NaN.
TEST_F(AjustementGlb, AjustementExactSansIncertitudeConverge)
{
    Pages({1, 2, 3, 4, 5}, {3, 5, 7, 9, 11});
    // The fit has to find its way even when the starting values are NaN.
    Modele(QStringLiteral("k=a*T+b"), {{"a", NaN}, {"b", NaN}});
    fenetre.EffectueAjustement(true);
    EXPECT_TRUE(utilisateur.textesErreurs().isEmpty());
    EXPECT_NEAR(V("a"), 2, 1e-12);
    EXPECT_NEAR(V("b"), 1, 1e-12);
    EXPECT_TRUE(std::isnan(Param("a")->IncertCourante));
    EXPECT_TRUE(std::isnan(Param("b")->IncertCourante));
    EXPECT_TRUE(modeleGlbAjuste);
}

// The noise is about 1e-5 in k and 10 in m. In a plain sum of squares m would outweigh k by some
// twelve orders of magnitude, and b, which appears in the model of k alone, would hardly be
// determined.
TEST_F(AjustementGlb, OrdonneesDeGrandeursTresDifferentesConvergentEnsemble)
{
    Tgrandeur* m = Ajoute("m", Constante);
    std::mt19937 alea(3);
    std::normal_distribution<double> bruit(0, 1);
    std::vector<double> ts;
    for (int p = 0; p < 8; ++p)
        ts.push_back(p + 1);
    // The zeros given for k are placeholders, overwritten page by page in the loop below.
    Pages(ts, std::vector<double>(ts.size(), 0));
    for (int p = 1; p <= NbrePages; ++p) {
        // Both share the slope a: k in thousandths, m in thousands.
        tabPages[p]->ValeurConst[k->indexG] = 1e-3 * (2 * ts[p - 1] + 1 + 0.01 * bruit(alea));
        tabPages[p]->ValeurConst[m->indexG] = 1e3 * (2 * ts[p - 1] - 4 + 0.01 * bruit(alea));
        tabPages[p]->IncertConst[m->indexG] = NaN;
    }
    Modele(QStringLiteral("k=1e-3*(a*T+b)\nm=1e3*(a*T+c)"), {{"a", 1}, {"b", 0}, {"c", 0}});
    fenetre.EffectueAjustement(true);
    EXPECT_TRUE(utilisateur.textesErreurs().isEmpty());
    EXPECT_TRUE(modeleGlbAjuste);
    EXPECT_NEAR(V("a"), 2, 0.01);
    EXPECT_NEAR(V("b"), 1, 0.05);
    EXPECT_NEAR(V("c"), -4, 0.05);
    // Eight pages less the two parameters of this model.
    EXPECT_EQ(tabModelesGlb[2]->NbrePointsModele, 6);
}

TEST_F(AjustementGlb, LIncertitudeDUnParametrePartageNeDependPasDeLUniteDesOrdonnees)
{
    // k and m share the slope a; m in kilograms, then the same masses in grams. The covariance
    // takes each model's own scatter: numpy's sandwich estimate, the same in both units.
    Tgrandeur* m = Ajoute("m", Constante);
    const std::vector<double> ks = {3.2, 4.9, 7.1, 9.2, 10.8, 13.1, 15.0};
    const std::vector<double> ms = {-1.9, 0.1, 1.8, 4.2, 6.1, 7.7, 10.3};
    // Each pass makes the pages and the model anew, so the second scale does not start from the
    // parameters found by the first.
    for (const double echelle : {1.0, 1000.0}) {
        SCOPED_TRACE(echelle);
        Pages({1, 2, 3, 4, 5, 6, 7}, ks);
        for (int p = 1; p <= NbrePages; ++p) {
            tabPages[p]->ValeurConst[m->indexG] = echelle * ms[static_cast<std::size_t>(p - 1)];
            tabPages[p]->IncertConst[m->indexG] = NaN;
        }
        // The factor 1000 is written into the model, so a, b and c keep the same meaning at both
        // scales and the same expected numbers serve twice.
        Modele(echelle == 1 ? QStringLiteral("k=a*T+b\nm=a*T+c") : QStringLiteral("k=a*T+b\nm=1000*(a*T+c)"),
               {{"a", 1}, {"b", 0}, {"c", 0}});
        fenetre.EffectueAjustement(true);
        EXPECT_TRUE(utilisateur.textesErreurs().isEmpty());
        EXPECT_NEAR(V("a"), 1.99822182, 1e-7);
        EXPECT_NEAR(V("c"), -3.95003015, 1e-7);
        EXPECT_NEAR(incertParamGlb[Numero("a")], 0.03430236, 1e-7);
        EXPECT_NEAR(incertParamGlb[Numero("b")], 0.15065364, 1e-7);
        EXPECT_NEAR(incertParamGlb[Numero("c")], 0.16357715, 1e-7);
    }
}

// Models that share nothing, fitted together: each one's scatter and uncertainties are those of
// its own fit, the closed forms of a line through the origin and of a regression line, whatever
// the parameters of the others.
TEST_F(AjustementGlb, LeSigmaDeChaqueModeleCompteSesPropresParametres)
{
    // Seven pages and six parameters in all. Charging every parameter to each model would leave
    // one degree of freedom, where the models taken one by one leave 6, 5 and 4.
    Tgrandeur* m = Ajoute("m", Constante);
    Tgrandeur* x = Ajoute("x", Constante);
    const std::vector<double> ms = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7};
    const std::vector<double> ts = {0.66, 1.21, 1.93, 2.49, 3.18, 3.71, 4.45};
    const std::vector<double> ks = {2.1, 2.8, 4.2, 4.9, 6.1, 7.2, 7.8};
    const std::vector<double> xs = {1.3, 0.7, 2.2, 1.9, 3.4, 2.8, 4.1};
    Pages(ts, ks);
    for (int p = 1; p <= NbrePages; ++p) {
        const auto i = static_cast<std::size_t>(p - 1);
        tabPages[p]->ValeurConst[m->indexG] = ms[i];
        tabPages[p]->ValeurConst[x->indexG] = xs[i];
        tabPages[p]->IncertConst[m->indexG] = NaN;
        tabPages[p]->IncertConst[x->indexG] = NaN;
    }
    // x is the input of the second model and the result of the third. The closed form below uses
    // the measured xs, so the second model has to be fitted to the measured x and not to the
    // values the third one computes.
    Modele(QStringLiteral("T=a1*m\nk=a2*x+b2\nx=a3*m*m+b3*m+c3"),
           {{"a1", 1}, {"a2", 1}, {"b2", 0}, {"a3", 1}, {"b3", 1}, {"c3", 0}});
    fenetre.EffectueAjustement(true);
    EXPECT_TRUE(utilisateur.textesErreurs().isEmpty());

    double smt = 0, smm = 0;
    for (std::size_t i = 0; i < ms.size(); ++i) {
        smt += ms[i] * ts[i];
        smm += ms[i] * ms[i];
    }
    // Least squares through the origin: the slope is Σm·T / Σm², and its standard error is sigma1
    // / √Σm², with no mean subtracted.
    const double a1 = smt / smm;
    double s1 = 0;
    for (std::size_t i = 0; i < ms.size(); ++i)
        s1 += std::pow(ts[i] - a1 * ms[i], 2);
    // Seven pages less the one parameter a1.
    const double sigma1 = std::sqrt(s1 / 6);
    EXPECT_NEAR(V("a1"), a1, 1e-9);
    EXPECT_NEAR(tabModelesGlb[1]->sigmaY, sigma1, 1e-9);
    EXPECT_NEAR(incertParamGlb[Numero("a1")], sigma1 / std::sqrt(smm), 1e-9);

    const double n = 7;
    double mx = 0, mk = 0;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        mx += xs[i] / n;
        mk += ks[i] / n;
    }
    double sxx = 0, sxk = 0;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        sxx += (xs[i] - mx) * (xs[i] - mx);
        sxk += (xs[i] - mx) * (ks[i] - mk);
    }
    const double a2 = sxk / sxx;
    double s2 = 0;
    for (std::size_t i = 0; i < xs.size(); ++i)
        s2 += std::pow(ks[i] - a2 * xs[i] - (mk - a2 * mx), 2);
    // Seven pages less a2 and b2. The intercept is not stored but written as mk - a2·mx in the sum
    // above.
    const double sigma2 = std::sqrt(s2 / 5);
    EXPECT_NEAR(V("a2"), a2, 1e-9);
    EXPECT_NEAR(tabModelesGlb[2]->sigmaY, sigma2, 1e-9);
    EXPECT_NEAR(incertParamGlb[Numero("a2")], sigma2 / std::sqrt(sxx), 1e-9);
    // Seven pages less a3, b3 and c3.
    EXPECT_EQ(tabModelesGlb[3]->NbrePointsModele, 4);
}

// A·sin(u + phi) and -A·sin(-u - phi) are the same curve, so a fit started from a negative
// amplitude and frequency settles on the mirror solution. The result must still be given with
// positive A and f, once in radians and once in degrees.
TEST_F(AjustementGlb, SinusoideRameneeAAmplitudeEtFrequencePositives)
{
    struct Cas {
        const char* modele;
        bool degres;
        double phase;
    };
    // The phase is in the unit of its case, and the factor before f is a full turn in that unit:
    // 2·pi or 360.
    const Cas cas[] = {{"k=A*sin(2*pi*f*T+phi)", false, 0.5}, {"k=A*sin(360*f*T+phi)", true, 30}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.modele);
        // Set before the data and the model, because SinusAngle and RadianEnAngle follow the
        // current unit.
        angleEnDegre = c.degres;
        std::vector<double> ts, ks;
        for (int p = 0; p < 14; ++p) {
            // The frequency is 0.1, a period of 10, and T runs from 0 to 9.1: the pages cover a
            // little less than one period.
            ts.push_back(0.7 * p);
            ks.push_back(2 * SinusAngle(RadianEnAngle(2 * std::numbers::pi * 0.1 * ts.back()) + c.phase));
        }
        Pages(ts, ks);
        // The mirror solution: negative amplitude and frequency.
        Modele(QString::fromLatin1(c.modele), {{"A", -1.9}, {"f", -0.098}, {"phi", -0.9 * c.phase}});
        ASSERT_TRUE(tabModelesGlb[1]->IsSinusoide);
        fenetre.EffectueAjustement(true);
        EXPECT_TRUE(utilisateur.textesErreurs().isEmpty());
        EXPECT_NEAR(V("A"), 2, 1e-6);
        EXPECT_NEAR(V("f"), 0.1, 1e-8);
        EXPECT_NEAR(V("phi"), c.phase, 1e-6 * c.phase);
        // Half a turn in the current unit. Phases that differ by whole turns give the same curve,
        // and the one reported must lie within half a turn of zero.
        const double tour = c.degres ? 180 : std::numbers::pi;
        EXPECT_LE(std::fabs(V("phi")), tour);
    }
}

// Asking for chi-squared is not enough: without uncertainties the fit falls back to equal weights
// and says so through Chi2ActifGlb.
TEST_F(AjustementGlb, Chi2SansIncertitudesTravailleSansPoids)
{
    Pages({1, 2, 3, 4, 5}, {3.1, 4.9, 7.2, 9.0, 10.8});
    avecChi2 = true;
    Modele(QStringLiteral("k=a*T+b"));
    fenetre.EffectueAjustement(true);
    EXPECT_FALSE(fenetre.Chi2ActifGlb);
    EXPECT_TRUE(modeleGlbAjuste);
    // The sums are sxy = 19.5 and sxx = 10. This unweighted line passes through the means, 7.0 at
    // T = 3, so the 7.2 expected at the end can come only from the weights.
    EXPECT_NEAR(V("a"), 1.95, 1e-9);

    // With uncertainties on every page the same data are weighted.
    for (int p = 1; p <= NbrePages; ++p)
        tabPages[p]->IncertConst[k->indexG] = p == 3 ? 0.01 : 1;
    T->fonct->genreC = g_experimentale;
    fenetre.EffectueAjustement(true);
    EXPECT_TRUE(fenetre.Chi2ActifGlb);
    // The precise third point pulls the line through it.
    EXPECT_NEAR(V("a") * 3 + V("b"), 7.2, 0.01);
}

// Evaluates k = 2·T + 1 at the given parameters. The inactive page 2 gets its model value, 5, but
// stays out of the scatter: (4 + 16 + 16) / (3 - 2) = 36, whose root is 6, where counting its
// residual of 3 would give about 4.74.
TEST_F(AjustementGlb, EvaluationSansOptimisationRemplitToutesLesPages)
{
    Pages({1, 2, 3, 4}, {1, 2, 3, 5});
    tabPages[2]->Active = false;
    Modele(QStringLiteral("k=a*T+b"), {{"a", 2}, {"b", 1}});
    // Calls the computation directly, without going through EffectueAjustement and its automatic
    // setting, which the end of the test looks at.
    fenetre.AjusteModeles(false);
    for (int p = 1; p <= 4; ++p)
        EXPECT_DOUBLE_EQ(tabPages[p]->ValeurTheoriqueGlb[1], 2 * p + 1);
    // Residuals 2, 4 and 4 on the three active pages, one degree of freedom.
    EXPECT_NEAR(tabModelesGlb[1]->sigmaY, 6, 1e-12);
    EXPECT_EQ(V("a"), 2);
    EXPECT_FALSE(modeleGlbAjuste);
    EXPECT_TRUE(fenetre.ModeleCalcule);

    // Without automatic plotting the evaluation through the window's entry does nothing.
    fenetre.ModeleCalcule = false;
    fenetre.automatique = false;
    fenetre.EffectueAjustement(false);
    EXPECT_FALSE(fenetre.ModeleCalcule);
}

// Guards against starting values remembered by parameter name: 9.81 and -4 must not come back in a
// document that uses the same names.
TEST_F(AjustementGlb, UnNouveauDocumentNeReprendPasLesValeursDuPrecedent)
{
    Pages({1, 2, 3}, {3, 5, 7});
    Modele(QStringLiteral("k=a*T+b"), {{"a", 9.81}, {"b", -4}});

    // A new document with the same quantities and model: its parameters start from 1.
    RazDocument();
    // The quantities are created again in the order of SetUp, and T and k are reassigned before
    // Pages uses them.
    Ajoute("t");
    Ajoute("v");
    T = Ajoute("T", Constante);
    k = Ajoute("k", Constante);
    Pages({1, 2, 3}, {3, 5, 7});
    Modele(QStringLiteral("k=a*T+b"));
    EXPECT_EQ(V("a"), 1);
    EXPECT_EQ(V("b"), 1);
}

// Page 3 has no k. The fit must switch it off, announce it once and go on with the four other
// points, which lie exactly on k = 2·T + 1.
TEST_F(AjustementGlb, PageSansValeurRendueInactiveAvantLAjustement)
{
    Pages({1, 2, 3, 4, 5}, {3, 5, NaN, 9, 11});
    Modele(QStringLiteral("k=a*T+b"));
    // The evaluation inside Modele may already have switched the page off, so it is made active
    // again and the record emptied: what is checked afterwards is due to the fit.
    tabPages[3]->Active = true;
    fenetre.pagesInactivees.clear();
    fenetre.EffectueAjustement(true);
    EXPECT_FALSE(tabPages[3]->Active);
    ASSERT_EQ(fenetre.pagesInactivees.size(), 1U);
    EXPECT_EQ(fenetre.pagesInactivees[0].first, 3);
    EXPECT_EQ(fenetre.pagesInactivees[0].second, QStringLiteral("Value not defined in page 3"));
    EXPECT_TRUE(utilisateur.textesErreurs().isEmpty());
    EXPECT_NEAR(V("a"), 2, 1e-9);
}

// With b = 3 the argument T - b is -2, -1 and 0 on the first three pages, so the fit has nothing
// to start from and must hand back a and b untouched.
TEST_F(AjustementGlb, HorsDuDomaineRendLesDernieresValeursAcceptees)
{
    Pages({1, 2, 3, 4, 5, 6}, {0.1, 0.7, 1.1, 1.4, 1.6, 1.8});
    // ln(T - b) is undefined on the first pages from the start: no value to fit from.
    Modele(QStringLiteral("k=a*ln(T-b)"), {{"a", 1}, {"b", 3}});
    fenetre.EffectueAjustement(true);
    EXPECT_EQ(utilisateur.textesErreurs(), QStringList{"Function outside its domain of definition"});
    EXPECT_EQ(V("a"), 1);
    EXPECT_EQ(V("b"), 3);
    EXPECT_FALSE(modeleGlbAjuste);

    // A defined start: steps that leave the domain are halved back into it and the fit ends.
    utilisateur.erreurs.clear();
    // With b = 0 the logarithm is defined on every page, T being at least 1.
    Param("b")->valeurCourante = 0;
    fenetre.EffectueAjustement(true);
    EXPECT_TRUE(utilisateur.textesErreurs().isEmpty());
    EXPECT_TRUE(std::isfinite(V("a")));
    // The smallest T is 1, so b < 1 is the condition for ln(T - b) to exist on all pages: the fit
    // has ended inside the domain.
    EXPECT_LT(V("b"), 1);
}

// The axes shown are T and k while the model gives m, so building it raises a question, and the
// answer yes leads to a ChangeGraphe with m against T.
TEST_F(AjustementGlb, ConstructionProposeDeMontrerLeModele)
{
    Tgrandeur* m = Ajoute("m", Constante);
    Pages({1, 2, 3, 4}, {1, 2, 3, 4});
    for (int p = 1; p <= NbrePages; ++p)
        tabPages[p]->ValeurConst[m->indexG] = p;
    // The answer must be ready before the call, as the question is asked during it. Modele is not
    // used because it would already build the model, without the fit.
    utilisateur.reponses = {true};
    fenetre.lignes = {QStringLiteral("m=a*T")};
    fenetre.ordonnee = {QStringLiteral("T"), QStringLiteral("k")};
    fenetre.EffectueAjustement(true);
    ASSERT_EQ(utilisateur.questions.size(), 1U);
    EXPECT_EQ(utilisateur.questions[0].texte, QStringLiteral("Modify the graph according to the model?"));
    ASSERT_EQ(fenetre.changements.size(), 1U);
    EXPECT_EQ(fenetre.changements[0].nomY, QStringLiteral("m"));
    EXPECT_EQ(fenetre.changements[0].nomX, QStringLiteral("T"));
}

} // namespace

// The text compiled line by line: what each line becomes, and where a faulty line stops it.
TEST_F(AjustementGlb, CompilationDuTexteEtPartieFautive)
{
    CreePages(3, 3);
    int pos = 0;
    int lon = 0;
    ASSERT_TRUE(CompileTexteModele({"' droite", "k = a*T + b", "a=2", "", "k:=2*T+a"}, pos, lon))
        << texteErreurCompile.toStdString() << " at " << pos;
    // The line k:=2*T+a is not counted here either: both counts stay at 1, and LigneMemo counts
    // lines from 0 with the leading remark included.
    EXPECT_EQ(NbreModelesGlb, 1); // a=2 sets a global parameter: no model
    EXPECT_EQ(NbreModelesGlbDefinis, 1);
    EXPECT_EQ(tabModelesGlb[1]->LigneMemo, 1);
    EXPECT_EQ(NbreParametres[ParamGlb], 2);

    struct Cas {
        QStringList lignes;
        QString message;
        QString partie; // the faulty part selected in the joined text; null: not looked at
        int ligne;      // the line it starts on
    };
    const Cas cas[] = {
        {{"k=a*T", "k=b*T", "k=c*T", "k=d*T", "k=e*T"}, "At most 4 fits", "", 4},
        {{"k=a*T", "k:=1*T", "k:=2*T", "k:=3*T", "k:=4*T", "k:=5*T"}, "At most 4 fits", "", 5},
        {{"k=a*T", "a*T+b"}, "Function syntax: name=expression", "", 1},
        {{"k=a*T", "k'=-k/a"}, "A differential equation cannot be fitted across pages", QString(), 1},
        {{"k=a*T", "k':=-k/a"},
         "The models must be of the same type: either a function or a differential "
         "equation of order 1 or 2",
         QString(),
         1},
        {{"k=a*T", "k:= T * ) + 1"}, "", ")", 1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.lignes.join(" | ").toStdString());
        EXPECT_FALSE(CompileTexteModele(c.lignes, pos, lon));
        if (!c.message.isEmpty())
            EXPECT_EQ(texteErreurCompile, c.message);
        else
            EXPECT_FALSE(texteErreurCompile.isEmpty());
        const QString texte = c.lignes.join(u'\n');
        if (!c.partie.isNull()) {
            EXPECT_EQ(texte.mid(pos - 1, lon), c.partie);
        }
        EXPECT_EQ(texte.left(pos - 1).count(u'\n'), c.ligne);
    }

    // Empty lines go from the top, and all but one from the end.
    QStringList lignes{"", " ", "k=a*T", "", "", ""};
    // The list is changed in place. The line holding a single space counts as empty, so two lines
    // go from the top and two of the three at the end.
    NettoieTexteModele(lignes);
    EXPECT_EQ(lignes, (QStringList{"k=a*T", ""}));
}
