// Printing trees and fitted models as text and as pgfmath.
#include "compile_outils_test.h"
#include "model/compile_eval.h"
#include "model/compile_impression.h"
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
        {2500, 10, true, "2.50*10^(3)"},  {0.0123456, 1e-6, true, "12.35*10^(-3)"},
        {-25000, 10, false, "-25.0·10³"}, {123456, 1, false, "123.46·10³"},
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
    const Tgrandeur* tau = Parametre("tau", 2, 0.01);
    paramInverse[CodeParamDeGrandeur(ParamNormal, tau->indexG)] = true;
    inverse.calcul->OperG->CodeOp = u'*';
    EXPECT_EQ(TexteElement(inverse.calcul.get()), QString::fromUtf8("x/2.00 + u(x)"));
}

TEST_F(Impression, ModeleEnPgfmath)
{
    Modele("a*sin(b*x)");
    Parametre("a", 2, 0.01);
    Parametre("b", 3, 0.01);
    EXPECT_EQ(expressionLatex(modele, {}), "2.00*sin(deg(3.00*x))");
    angleEnDegre = true;
    EXPECT_EQ(expressionLatex(modele, {}), "2.00*sin(3.00*x)");

    struct Cas {
        const char* expression;
        const char* pgf;
    };
    const Cas cas[] = {
        {"a*x^3", "2.00*x2^(3)"},
        {"a*(x+1)-(x-1)", "2.00*(x2+1)-(x2-1)"},
        {"a/(x+1)", "2.00/(x2+1)"},
        {"(x+1)/a", "(x2+1)/2.00"},
        {"a*x-(-2)", "2.00*x2-(-2)"},
        {"sqrt(x)+x^2+pi", "sqrt(x2)+(x2)^2+pi"},
        {"a*x+0.123456", "2.00*x2+0.1235"},
        {"a*x+z", ""},
        {"a*erf(x)", ""},
        {"abs(x)+u(x)", ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.expression);
        Modele(c.expression);
        Parametre("a", 2, 0.01);
        EXPECT_EQ(expressionLatex(modele, "2"), QString::fromUtf8(c.pgf));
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
        {"x/b", 2500, "x/(2.50·10³)", "x/(2.50*10^(3))"},
        {"b^x", -2, "(-2.00)^x", "(-2.00)^(x)"},
        {"b^x", 2500, "(2.50·10³)^x", "(2.50*10^(3))^(x)"},
        {"a*x/b", 2500, "1.25·10⁻³·x/(2.50·10³)", "1.25*10^(-3)*x/(2.50*10^(3))"},
        {"sin(x/b)+(-x)^4", 0.004, "sin(x/(4.00·10⁻³)) + (-(x))⁴", "sin(deg(x/(4.00*10^(-3))))+(-(x))^(4)"},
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

    // The divisor of a parameter fitted through its inverse.
    Tmodele& inverse = Modele("x/tau");
    const Tgrandeur* tau = Parametre("tau", 2500, 10);
    paramInverse[CodeParamDeGrandeur(ParamNormal, tau->indexG)] = true;
    inverse.calcul->CodeOp = u'*';
    EXPECT_EQ(TexteElement(inverse.calcul.get()), QString::fromUtf8("x/(2.50·10³)"));
    EXPECT_EQ(expressionLatex(inverse, {}), "x/(2.50*10^(3))");
}

} // namespace
