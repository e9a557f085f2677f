// Printing trees and fitted models as text and as pgfmath.
#include "compile_outils_test.h"
#include "model/compile_eval.h"
#include "model/compile_impression.h"
#include "model/compile_recalcul.h"
#include "util/tavutil_nombres.h"

#include <QLocale>

#include <cmath>

namespace {

// Reads a pgfmath expression: numbers, x, pi, + - * / ^ and the few functions the tests print
// (angles in degrees). A sign binds looser than a power, so an unbracketed negative base shows.
class LecteurPgf {
public:
    LecteurPgf(const QString& texte, double x) : s(texte), x(x) {}

    double Valeur()
    {
        const double v = Somme();
        return i == s.size() ? v : std::nan("");
    }

private:
    QChar Courant() const { return i < s.size() ? s[i] : QChar(); }

    double Somme()
    {
        double v = Produit();
        while (Courant() == u'+' || Courant() == u'-') {
            const bool plus = s[i++] == u'+';
            const double r = Produit();
            v = plus ? v + r : v - r;
        }
        return v;
    }

    double Produit()
    {
        double v = Signe();
        while (Courant() == u'*' || Courant() == u'/') {
            const bool fois = s[i++] == u'*';
            const double r = Signe();
            v = fois ? v * r : v / r;
        }
        return v;
    }

    double Signe()
    {
        if (Courant() == u'-') {
            ++i;
            return -Signe();
        }
        return Puissance();
    }

    double Puissance()
    {
        const double base = Primaire();
        if (Courant() != u'^')
            return base;
        ++i;
        return std::pow(base, Signe());
    }

    double Primaire()
    {
        if (Courant() == u'(') {
            ++i;
            const double v = Somme();
            if (Courant() != u')')
                return std::nan("");
            ++i;
            return v;
        }
        const qsizetype debut = i;
        if (Courant().isDigit()) {
            while (Courant().isDigit() || Courant() == u'.')
                ++i;
            return s.mid(debut, i - debut).toDouble();
        }
        while (Courant().isLetter() || Courant().isDigit())
            ++i;
        const QString nom = s.mid(debut, i - debut);
        if (nom == "x")
            return x;
        if (nom == "pi")
            return M_PI;
        const double a = Primaire();
        if (nom == "sin")
            return std::sin(a * M_PI / 180);
        if (nom == "cos")
            return std::cos(a * M_PI / 180);
        if (nom == "deg")
            return a * 180 / M_PI;
        if (nom == "exp")
            return std::exp(a);
        return std::nan("");
    }

    QString s;
    qsizetype i = 0;
    double x;
};

class Impression : public DocumentVide {
protected:
    void SetUp() override
    {
        DocumentVide::SetUp();
        localeAvant = localeUtilisateur();
        setLocaleUtilisateur(QLocale(QLocale::English, QLocale::UnitedStates));
        angleAvant = angleEnDegre;
        angleEnDegre = false;
        for (int k = 1; k <= NbreMaxParam; ++k)
            paramInverse[k] = false;
        x = Ajoute("x");
        y = Ajoute("y");
        z = Ajoute("z");
    }
    void TearDown() override
    {
        for (int k = 1; k <= NbreMaxParam; ++k)
            paramInverse[k] = false;
        angleEnDegre = angleAvant;
        setLocaleUtilisateur(localeAvant);
        DocumentVide::TearDown();
    }

    // Reads the right-hand side of a model of y against x; unknown names become parameters.
    Tmodele& Modele(const QString& texte)
    {
        modele.expression = texte;
        modele.addrY = y;
        modele.indexY = y->indexG;
        modele.indexX = x->indexG;
        modele.depend.reset();
        for (int i = 0; i < NbreGrandeurs; ++i)
            modele.depend.set(i);
        int pos = 0, lon = 0;
        EXPECT_TRUE(AnalyseExpression(modele, pos, lon, true, ParamNormal, 0))
            << texteErreurCompile.toStdString();
        return modele;
    }

    static Tgrandeur* Parametre(const QString& nom, double valeur, double incert)
    {
        const TcodeGrandeur index = IndexNom(nom);
        Tgrandeur* g = tabGrandeurs[index];
        EXPECT_NE(g, nullptr);
        g->valeurCourante = valeur;
        g->IncertCourante = incert;
        return g;
    }

    // A parameter written as a divisor, fitted through its inverse, with the value shown for it:
    // the page keeps that value, and loading the page for the model puts its inverse in the
    // quantity, as a fit leaves it.
    static Tgrandeur* ParametreDiviseur(const QString& nom, double valeur, double incert)
    {
        Tgrandeur* g = tabGrandeurs[IndexNom(nom)];
        EXPECT_NE(g, nullptr);
        const TCodeParam k = CodeParamDeGrandeur(ParamNormal, g->indexG);
        paramInverse[k] = true;
        if (NbrePages < 1)
            CreePages(1, 1);
        tabPages[1]->ValeurParam[ParamNormal][k] = valeur;
        tabPages[1]->incertParam[k] = incert;
        AffecteConstParam(*tabPages[1], true);
        EXPECT_DOUBLE_EQ(g->valeurCourante, 1 / valeur);
        return g;
    }

    Tmodele modele;
    Tgrandeur* x = nullptr;
    Tgrandeur* y = nullptr;
    Tgrandeur* z = nullptr;
    QLocale localeAvant;
    bool angleAvant = false;
};

TEST_F(Impression, ArbresEnTexteGardentLeurSens)
{
    struct Cas {
        const char* expression;
        const char* texte;
    };
    const Cas cas[] = {
        {"z*(x+1)", "z·(x + 1)"},
        {"(x+1)*z", "(x + 1)·z"},
        {"x-(-2)", "x + 2"},
        {"x+(-2)", "x -2"},
        {"x/(y+z)", "x/(y + z)"},
        {"x-(y+z)", "x - (y + z)"},
        {"x-(y-z)", "x - (y - z)"},
        {"x/(y*z)", "x/(y·z)"},
        {"x/(y/z)", "x/(y/z)"},
        {"(x+y)/z", "(x + y)/z"},
        {"x-y-z", "x - y - z"},
        {"x/y*z", "x/y·z"},
        {"x*y/z", "x·y/z"},
        {"x^3", "x³"},
        {"x^10", "x^{10}"},
        {"x^z", "x^z"},
        {"x^2", "(x)²"},
        {"(x*y)^3", "(x·y)³"},
        {"pi*x", "π·x"},
        {"sin(x)+exp(-x)", "sin(x) + exp(-(x))"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(TexteElement(Modele(c.expression).calcul.get()), QString::fromUtf8(c.texte));
    }
}

// The digits run down to the decade of the uncertainty's first digit (hand-rounded references).
TEST_F(Impression, ValeurAvecLesChiffresQueJustifieSonIncertitude)
{
    struct Cas {
        double valeur, incert;
        bool latex;
        const char* texte;
    };
    const double nan = std::nan("");
    const Cas cas[] = {
        {1.23456, 0.01, false, "1.23"},   {1.23456, nan, false, "1.234560"},
        {1.23456, 0, false, "1.234560"},  {2500, 10, false, "2.50·10³"},
        {2500, 10, true, "2.50*10^(3)"},  {0.0123456, 1e-6, true, "12.346*10^(-3)"},
        {-25000, 10, false, "-25.00·10³"}, {123456, 1, false, "123.456·10³"},
        // Down to the uncertainty's decade, never rounded to ten uncertainties (123.5).
        {123.456, 0.01, false, "123.46"}, {9.87654, 0.099, false, "9.88"},
        // The smallest finite values, whose scale alone would overflow.
        {5e-324, nan, false, "4.940656·10⁻³²⁴"},
        {-5e-324, nan, true, "-4.940656*10^(-324)"},
        {2.2250738585072014e-308, nan, false, "22.25074·10⁻³⁰⁹"},
    };
    Tgrandeur g;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        g.valeurCourante = c.valeur;
        g.IncertCourante = c.incert;
        EXPECT_EQ(ValeurNum(g, c.latex), QString::fromUtf8(c.texte));
    }
    setLocaleUtilisateur(QLocale(QLocale::French, QLocale::France));
    g.valeurCourante = 2500;
    g.IncertCourante = 10;
    EXPECT_EQ(ValeurNum(g, false), QString::fromUtf8("2,50·10³"));
    EXPECT_EQ(ValeurNum(g, true), QString::fromUtf8("2.50*10^(3)"));
}

TEST_F(Impression, ModeleAvecLesValeursDesParametres)
{
    Tmodele& m = Modele("a*x+b");
    Parametre("a", 1.5, 0.01);
    Parametre("b", -0.25, 0.001);
    EXPECT_EQ(expressionNumerique(m), QString::fromUtf8("y=1.50·x -250·10⁻³"));

    Tmodele& inverse = Modele("x/tau+u(x)");
    ParametreDiviseur("tau", 2, 0.01);
    inverse.calcul->OperG->CodeOp = u'*';
    EXPECT_EQ(TexteElement(inverse.calcul.get()), QString::fromUtf8("x/2.00 + u(x)"));
}

TEST_F(Impression, ModeleEnPgfmath)
{
    Modele("a*sin(b*x)");
    Parametre("a", 2, 0.01);
    Parametre("b", 3, 0.01);
    EXPECT_EQ(expressionLatex(modele, {}), "2*sin(deg(3*x))");
    angleEnDegre = true;
    EXPECT_EQ(expressionLatex(modele, {}), "2*sin(3*x)");

    struct Cas {
        const char* expression;
        const char* pgf;
    };
    // The abscissa of an axis shown apart from a power of ten is pgfplots' x times that power,
    // which stands whole wherever the abscissa does.
    const Cas cas[] = {
        {"a*x^3", "2*(x*10^(3))^(3)"},
        {"a*(x+1)-(x-1)", "2*((x*10^(3))+1)-((x*10^(3))-1)"},
        {"a/(x+1)", "2/((x*10^(3))+1)"},
        {"a/x", "2/(x*10^(3))"},
        {"(x+1)/a", "((x*10^(3))+1)/2"},
        {"a*x-(-2)", "2*(x*10^(3))-(-2)"},
        {"sqrt(x)+x^2+pi", "sqrt(x*10^(3))+(x*10^(3))^2+pi"},
        {"a*x+0.123456", "2*(x*10^(3))+0.123456"},
        {"a*x+z", ""},
        {"a*erf(x)", ""},
        {"abs(x)+u(x)", ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.expression);
        Modele(c.expression);
        Parametre("a", 2, 0.01);
        EXPECT_EQ(expressionLatex(modele, "*10^(3)"), QString::fromUtf8(c.pgf));
    }
}

// A fitted value printed as mantissa·10^e is a product: as a divisor or as the base of a power
// it is bracketed, and so is a negative base. pgfplots must compute the model's own values.
TEST_F(Impression, ValeursEnNotationIngenieurEntreParentheses)
{
    struct Cas {
        const char* expression;
        double b;
        const char* texte;
        const char* pgf;
    };
    const Cas cas[] = {
        {"x/b", 2500, "x/(2.50·10³)", "x/(2.5*10^(3))"},
        {"b^x", -2, "(-2.000)^x", "(-2)^(x)"},
        {"b^x", 2500, "(2.50·10³)^x", "(2.5*10^(3))^(x)"},
        {"a*x/b", 2500, "1.25·10⁻³·x/(2.50·10³)", "1.25*10^(-3)*x/(2.5*10^(3))"},
        {"sin(x/b)+(-x)^4", 0.004, "sin(x/(4.00·10⁻³)) + (-(x))⁴", "sin(deg(x/(4*10^(-3))))+(-(x))^(4)"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.expression);
        Modele(c.expression);
        if (IndexNom("a") != grandeurInconnue)
            Parametre("a", 0.00125, 1e-5);
        Parametre("b", c.b, std::fabs(c.b) / 250);
        EXPECT_EQ(TexteElement(modele.calcul.get()), QString::fromUtf8(c.texte));
        const QString pgf = expressionLatex(modele, {});
        EXPECT_EQ(pgf, QString::fromUtf8(c.pgf));
        for (double xv : {2.0, 3.0}) {
            x->valeurCourante = xv;
            const double attendu = EvalueElement(modele.calcul.get());
            EXPECT_NEAR(LecteurPgf(pgf, xv).Valeur(), attendu, 1e-12 * std::fabs(attendu)) << xv;
        }
    }
}

// A parameter written as a divisor is fitted through its inverse, which it holds while the model
// is computed: the printed model and the picture's curve divide by the value shown, and the
// curve gives the model's values, here those of u = A·exp(-t/tau) with tau = 298.5 ms and
// x = a·exp(-t/tau)·cos(2·pi·t/T + phi).
TEST_F(Impression, UnParametreDiviseurEstEcritAvecLaValeurAffichee)
{
    struct Cas {
        const char* expression;
        const char* texte;
        const char* pgf;
        double (*reference)(double);
    };
    const Cas cas[] = {
        {"x/tau", "x/(2.50·10³)", "x/(2.5*10^(3))", [](double t) { return t / 2500; }},
        {"A*exp(-x/b)", "5.0140·exp(-(x/(298.50·10⁻³)))", "5.014*exp(-(x/(298.5*10^(-3))))",
         [](double t) { return 5.014 * std::exp(-t / 0.2985); }},
        {"A*exp(-x/b)*cos(2*pi*x/T+phi)", "5.0140·exp(-(x/(298.50·10⁻³)))·cos(2·π·x/(714.280·10⁻³) + 250·10⁻³)",
         "5.014*exp(-(x/(298.5*10^(-3))))*cos(deg(2*pi*x/(714.28*10^(-3))+250*10^(-3)))",
         [](double t) { return 5.014 * std::exp(-t / 0.2985) * std::cos(2 * M_PI * t / 0.71428 + 0.25); }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.expression);
        RazDocument();
        x = Ajoute("x");
        y = Ajoute("y");
        Modele(c.expression);
        for (int k = 1; k <= NbreMaxParam; ++k)
            paramInverse[k] = false;
        const auto existe = [](const char* nom) {
            return IndexNom(QString::fromLatin1(nom)) != grandeurInconnue;
        };
        // The divisors first: loading the page sets every parameter.
        if (existe("tau"))
            ParametreDiviseur("tau", 2500, 10);
        if (existe("b"))
            ParametreDiviseur("b", 0.2985, 0.00001);
        if (existe("T"))
            ParametreDiviseur("T", 0.71428, 0.000004);
        if (existe("A"))
            Parametre("A", 5.014, 0.0001);
        if (existe("phi"))
            Parametre("phi", 0.25, 0.001);
        // What the compiler makes of a divisor fitted through its inverse: a product.
        std::vector<Telement*> pile{modele.calcul.get()};
        while (!pile.empty()) {
            Telement* p = pile.back();
            pile.pop_back();
            if (p == nullptr)
                continue;
            if (p->TypeElement == Operateur) {
                if (p->CodeOp == u'/' && p->OperD && p->OperD->TypeElement == Grandeur &&
                    p->OperD->Pvar->genreG == ParamNormal)
                    p->CodeOp = u'*';
                pile.push_back(p->OperG.get());
                pile.push_back(p->OperD.get());
            } else if (p->TypeElement == Fonction) {
                pile.push_back(p->Operand.get());
            }
        }
        EXPECT_EQ(TexteElement(modele.calcul.get()).toStdString(), c.texte);
        const QString pgf = expressionLatex(modele, {});
        EXPECT_EQ(pgf.toStdString(), c.pgf);
        for (const double t : {0.0, 0.1, 0.5, 1.3}) {
            x->valeurCourante = t;
            const double attendu = c.reference(t);
            EXPECT_NEAR(EvalueElement(modele.calcul.get()), attendu, 1e-12 + 1e-9 * std::fabs(attendu)) << t;
            EXPECT_NEAR(LecteurPgf(pgf, t).Valeur(), attendu, 1e-12 + 1e-9 * std::fabs(attendu)) << t;
        }
    }
}

// Column functions are printed as they can be typed again, every operand in its place.
TEST_F(Impression, LesFonctionsDeColonneGardentTousLeursArguments)
{
    struct Cas {
        const char* expression;
        const char* texte;
    };
    const Cas cas[] = {
        {"a*GAUSS(x,b,2)", "1.50·gauss(x,3.00,2)"},
        {"a*CRENEAU(x,b,0.3)", "1.50·creneau(x,3.00,0.3)"},
        {"a*CRENEAU(x,b)", "1.50·creneau(x,3.00)"},
        {"a*BESSEL(x,2)+b", "1.50·bessel(x,2) + 3.00"},
        {"a*TRIANGLE(x,b,0.25)", "1.50·triangle(x,3.00,0.25)"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.expression);
        Modele(c.expression);
        Parametre("a", 1.5, 0.01);
        if (IndexNom("b") != grandeurInconnue)
            Parametre("b", 3, 0.01);
        EXPECT_EQ(TexteElement(modele.calcul.get()), QString::fromUtf8(c.texte));
    }
}

// A model of the parameter graph is a function of its abscissa, a parameter of the variables
// graph: that parameter is x, not its value on some page, and the graph's own parameters are
// written as their values.
TEST_F(Impression, LeModeleDuGrapheDesParametresGardeSonAbscisse)
{
    Modele("a*x+b");
    Tgrandeur* a = Parametre("a", 0.504, 0.01);
    Parametre("b", 7, 0.01);
    Tmodele glb;
    glb.expression = QStringLiteral("k*a+q");
    glb.addrY = tabGrandeurs[IndexNom("b")];
    glb.indexY = IndexNom("b");
    glb.indexX = a->indexG;
    glb.GenreParam = ParamGlb;
    for (int i = 0; i < NbreGrandeurs; ++i)
        glb.depend.set(i);
    int pos = 0, lon = 0;
    ASSERT_TRUE(AnalyseExpression(glb, pos, lon, true, ParamGlb, 0)) << texteErreurCompile.toStdString();
    Parametre("k", -0.877, 0.043);
    Parametre("q", 1.41, 0.058);
    // a was written as a divisor in the model of the variables graph: in this model it is a
    // factor all the same.
    paramInverse[CodeParamDeGrandeur(ParamNormal, a->indexG)] = true;
    EXPECT_EQ(expressionNumerique(glb), QString::fromUtf8("b=-877·10⁻³·a + 1.41"));
    const QString pgf = expressionLatex(glb, {});
    EXPECT_EQ(pgf, "-877*10^(-3)*x+1.41");
    for (const double v : {0.0, 0.5, 2.088})
        EXPECT_NEAR(LecteurPgf(pgf, v).Valeur(), -0.877 * v + 1.41, 1e-12) << v;
}

} // namespace
