/*
 * Each test compiles an expression with the parser fixture, differentiates its tree with respect
 * to one quantity or parameter, then checks the derivative as printed text or as a number. The
 * helper Texte leaves the compiled source in fonction.calcul, the derivative in d and its
 * dependencies in dep, so a test can go on to evaluate them after the call. Numeric checks set
 * valeurCourante on the quantities and evaluate the trees, against finite differences or known
 * limits. The angle unit is a global that changes both the trees and their values, so the fixture
 * saves it, starts in radians and restores it.
 */
#include "test_compile_parseur_outils.h"

#include "model/compile_eval.h"
#include "util/maths_vecteur.h"

#include <cmath>
#include <numbers>
#include <string>

class DeriveeSymbolique : public Parseur {
protected:
    void SetUp() override
    {
        Parseur::SetUp();
        // The unit is saved before it is forced to radians; a test that wants degrees sets the
        // flag itself and needs no cleanup.
        angleSauve = angleEnDegre;
        angleEnDegre = false;
    }
    void TearDown() override
    {
        // The tree is released before the base fixture is torn down. Since TearDown also runs
        // after a failed ASSERT, a test that stops while in degrees does not pass that unit on.
        LibereElement(d);
        angleEnDegre = angleSauve;
        Parseur::TearDown();
    }

    // Searches all the fitted-parameter places, numbered from 1, without regard to how many are in
    // use. The first match wins, and null tells the caller to look among the quantities.
    static Tgrandeur* Parametre(const char* nom)
    {
        for (int k = 1; k <= NbreMaxParam; ++k)
            if (tabParametres[ParamNormal][k]->nom == QLatin1String(nom))
                return tabParametres[ParamNormal][k];
        return nullptr;
    }

    // The derivative of texte with respect to the quantity or parameter named par, as a tree
    // text.
    std::string Texte(const char* texte, const char* par = "x")
    {
        const Lu r = Lit(QString::fromUtf8(texte), true);
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        Tgrandeur* g = Parametre(par);
        if (!g)
            g = tabGrandeurs[IndexGrandeur(QString::fromUtf8(par))];
        // An unknown name ends here too, because the table entry for the not-found index is null.
        EXPECT_NE(g, nullptr) << par;
        fonction.DeriveePartielle(g, d, dep);
        return Parseur::Texte(d.get()).toStdString();
    }

    // Owned by the fixture and replaced by each differentiation, so a pointer into the tree does
    // not outlive the next call to Texte.
    Pelement d;
    // One bit per quantity index, set for the quantities the derivative reads.
    TsetGrandeur dep;
    bool angleSauve = false;
};

TEST_F(DeriveeSymbolique, ArbresDesDerivees)
{
    struct Cas {
        const char* texte;
        const char* par;
        const char* derivee;
    };
    // The texts pin the exact shape of the trees, including which simplifications are made. Zero
    // terms and factors of 1 vanish, so a*x+b gives x for a, but constants under a sign stay as
    // OPP(1). The quotient rule on x/y keeps y/SQR(y) unreduced. In IF only the branches are
    // differentiated, the condition being copied as it is. The factor for erf is 2/√π.
    const Cas cas[] = {
        {"x", "x", "1"},
        {"y", "x", "0"},
        {"3", "x", "0"},
        {"x*x", "x", "(x+x)"},
        {"a*x+b", "a", "x"},
        {"a*x+b", "b", "1"},
        {"x^3", "x", "(3*(x^2))"},
        {"x/y", "x", "(y/SQR(y))"},
        {"exp(2*x)", "x", "(2*EXP((2*x)))"},
        {"-x", "x", "OPP(1)"},
        {"-y", "x", "0"},
        {"INT(x)+x[i-1]+u(x)", "x", "(1+1)"},
        {"sin(x)", "x", "COS(x)"},
        {"erf(x)", "x", "(1.12837916709551*EXP(OPP(SQR(x))))"},
        {"ath(x)", "x", "(1/(1-SQR(x)))"},
        {"RAND(x)+CEIL(x)", "x", "0"},
        {"IF(x>1,x*y,y)", "x", "IF((x>1),y,0)"},
        {"PIECEWISE(x<0,-x,x)", "x", "PW((x<0),OPP(1),PW(,,1))"},
        {"GAUSS(t,m,s)", "m", "#46(x:t,g:m,d:s)"},
        {"GAUSS(t,m,s)", "s", "#47(x:t,g:m,d:s)"},
        {"GAUSS(t,m,s)", "x", "0"},
        {"POISSON(t,l)", "l", "(#40(x:t,g:l)*((t/l)-1))"},
        {"INTG(x*y,t)", "y", "(x*y)"},
        {"MEAN(x)", "x", "0"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        EXPECT_EQ(Texte(c.texte, c.par), c.derivee) << "d/d" << c.par;
    }

    // In degrees the slope of sin is cos divided by 180/π, while atan returns an angle and is
    // multiplied by it. The conversion node prints only as (1), so its code and its value are
    // checked apart from the text.
    angleEnDegre = true;
    EXPECT_EQ(Texte("sin(x)"), "(COS(x)/(1))");
    ASSERT_EQ(d->OperD->CodeF, UtilisateurToRadian);
    EXPECT_DOUBLE_EQ(Valeur(d->OperD.get()), 180 / std::numbers::pi);
    EXPECT_EQ(Texte("atan(x)"), "((1/(1+SQR(x)))*(1))");
}

// Every built-in with a derivative, and the column functions that have one, against a central
// difference of the expression itself, in both angle units.
TEST_F(DeriveeSymbolique, LesDeriveesSuiventLaPente)
{
    struct Cas {
        const char* texte;
        const char* par;
    };
    // Arguments stay inside each domain at x = 0.37: ACH gets 1.37, which is above 1, and
    // GAMMA(-x) gets a negative non-integer. Scaled and negated arguments also test the inner
    // derivative, as in TODATE(86400*x), whose slope is 1.
    const Cas cas[] = {
        {"ABS(x)", "x"},       {"INV(x)", "x"},          {"ATAN(x)", "x"},
        {"SQR(x)", "x"},       {"SQRT(x)", "x"},         {"EXP(x)", "x"},
        {"LN(x)", "x"},        {"LOG(x)", "x"},          {"SIN(x)", "x"},
        {"COS(x)", "x"},       {"TAN(x)", "x"},          {"SINC(x)", "x"},
        {"ERF(x)", "x"},       {"ASIN(x)", "x"},         {"ACOS(x)", "x"},
        {"CH(x)", "x"},        {"SH(x)", "x"},           {"TH(x)", "x"},
        {"ATH(x)", "x"},       {"ASH(x)", "x"},          {"FRAC(x)", "x"},
        {"ACH(x+1)", "x"},     {"x^2.5", "x"},           {"2^x", "x"},
        {"x^x", "x"},          {"x/(1+x)", "x"},         {"-SIN(x)", "x"},
        {"SQRT(1+x*x)", "x"},  {"EXP(-SQR(x))", "x"},    {"GAUSS(t,m,s)", "m"},
        {"GAUSS(t,m,s)", "s"}, {"POISSON(t,l)", "l"},    {"GAMMA(x)", "x"},
        {"GAMMA(-x)", "x"},    {"FACT(3*x)", "x"},       {"J1C(5*x)", "x"},
        {"SC1(x)", "x"},       {"SC1(-3*x)", "x"},       {"J1C1(x)", "x"},
        {"J1C1(5*x)", "x"},    {"TODATE(86400*x)", "x"},
    };
    t->valeurCourante = 2;
    for (bool degres : {false, true}) {
        angleEnDegre = degres;
        for (const Cas& c : cas) {
            SCOPED_TRACE(std::string(c.texte) + " d/d" + c.par + (degres ? " in degrees" : ""));
            Texte(c.texte, c.par);
            ASSERT_NE(d, nullptr);
            Tgrandeur* g = Parametre(c.par) ? Parametre(c.par) : x;
            // Done after compiling, when the parameters of this expression have their names. The
            // one being varied is then overwritten: for d/dm of GAUSS(t,m,s), s stays at 1.3 while
            // m moves around 0.37.
            for (const char* nom : {"m", "s", "l"})
                if (Parametre(nom))
                    Parametre(nom)->valeurCourante = 1.3;
            // With this step the truncation error is of the order of h², about 1e-12, and rounding
            // adds about 1e-10, both well under the tolerance.
            const double x0 = 0.37;
            const double h = 1e-6;
            auto f = [&](double v) {
                g->valeurCourante = v;
                return EvalueElement(fonction.calcul);
            };
            const double attendu = (f(x0 + h) - f(x0 - h)) / (2 * h);
            // The difference quotient leaves the variable at x0 + h or x0 - h, so it must be put
            // back before the derivative is evaluated.
            g->valeurCourante = x0;
            EXPECT_NEAR(EvalueElement(d), attendu, 1e-6 * std::max(1.0, std::fabs(attendu)));
        }
    }
}

// Where the slopes of the cardinal functions are flat, a difference quotient says little: their
// curvature at and near 0 comes from the series sinc = 1 − u²/6 + u⁴/120 − … and
// J1(u)/u = ½ − u²/16 + u⁴/384 − …, so sinc'' = −⅓ + u²/10 and (J1(u)/u)'' = −⅛ + u²/32.
TEST_F(DeriveeSymbolique, PenteDesCardinauxDerivesPresDeZero)
{
    struct Cas {
        const char* texte;
        double x0;
        double attendu;
    };
    // At u = 1e-4 the term u²/10 is 1e-9, far above the tolerance of 1e-13, so a constant limit
    // would not pass. The squares of 1e-300 and 1e-200 underflow to 0, which reaches the case of a
    // nonzero argument whose square is zero.
    const Cas cas[] = {
        {"SC1(x)", 0, -1.0 / 3},  {"SC1(x)", 1e-4, -1.0 / 3 + 1e-9},       {"SC1(x)", -1e-300, -1.0 / 3},
        {"J1C1(x)", 0, -1.0 / 8}, {"J1C1(x)", 1e-4, -1.0 / 8 + 1e-8 / 32}, {"J1C1(x)", 1e-200, -1.0 / 8},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.texte) + " at " + std::to_string(c.x0));
        Texte(c.texte);
        ASSERT_NE(d, nullptr);
        x->valeurCourante = c.x0;
        EXPECT_NEAR(EvalueElement(d), c.attendu, 1e-13);
    }
    // The argument is converted to radians once, so differentiating by x in degrees brings a
    // single factor π/180.
    angleEnDegre = true;
    Texte("SC1(x)");
    x->valeurCourante = 0;
    EXPECT_NEAR(EvalueElement(d), -std::numbers::pi / 180 / 3, 1e-15);
}

TEST_F(DeriveeSymbolique, AngleDUnPoint)
{
    // The angle of the point (x, y): its derivative with respect to x is −y/(x² + y²).
    for (bool degres : {false, true}) {
        angleEnDegre = degres;
        // The tree is built by hand, with y as the first operand and x as the second.
        fonction.calcul = NouvelOperateur(u'&', NouvelleGrandeur(y), NouvelleGrandeur(x));
        fonction.DeriveePartielle(x, d, dep);
        // The point lies on the unit circle, so x² + y² = 1 and the slope is -0.8 in radians,
        // about -45.84 in degrees.
        x->valeurCourante = 0.6;
        y->valeurCourante = 0.8;
        const double facteur = degres ? 180 / std::numbers::pi : 1;
        EXPECT_NEAR(EvalueElement(d), -0.8 * facteur, 1e-6) << degres;
    }
}

TEST_F(DeriveeSymbolique, DependancesEtFonctionSansArbre)
{
    Texte("a*x+b*y", "a");
    TsetGrandeur attendu;
    // The derivative with respect to a is x alone: b*y drops out and takes its dependency on b and
    // y with it.
    attendu.set(IndexGrandeur("x"));
    EXPECT_EQ(dep, attendu);

    // No tree: no derivative, no dependency, and the previous derivative is freed.
    Tfonction vide;
    vide.DeriveePartielle(x, d, dep);
    EXPECT_EQ(d, nullptr);
    EXPECT_TRUE(dep.none());
}

TEST_F(DeriveeSymbolique, Sensibilites)
{
    tabParametres[ParamDiff1][2]->nom = "S";
    tabParametres[ParamDiff2][2]->nom = "Sp";
    // These trees are lent as raw pointers and remain owned by the test, which is why dFdy can
    // serve in all the calls.
    const Pelement dFdy = NouvelleGrandeur(y);
    const Pelement dFdyp = NouvelleGrandeur(t);

    // p goes in as the partial derivative with respect to the parameter and comes out as the whole
    // sensitivity expression, hence a new tree before each call.
    Pelement p = NouvelleGrandeur(x);
    SensibiliteEquaDiff1(dFdy.get(), p, 2);
    EXPECT_EQ(Parseur::Texte(p.get()).toStdString(), "#27(g:((y*S)+x))");

    p = NouvelleGrandeur(x);
    SensibiliteEquaDiff2(dFdy.get(), dFdyp.get(), p, 2);
    EXPECT_EQ(Parseur::Texte(p.get()).toStdString(), "#28(g:(((y*S)+(t*Sp))+x))");

    p = NouvelleGrandeur(x);
    SensibiliteImplicite(dFdy.get(), p);
    EXPECT_EQ(Parseur::Texte(p.get()).toStdString(), "OPP((x/y))");
    // A zero sensitivity stays zero.
    p = NouveauNombre(0);
    SensibiliteImplicite(dFdy.get(), p);
    // The comparison is by address: the result is the shared zero node, not a quotient that
    // happens to be worth 0.
    EXPECT_EQ(p.get(), elementZero);
}
