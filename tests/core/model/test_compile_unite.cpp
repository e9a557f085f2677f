#include "test_compile_parseur_outils.h"

#include "util/maths_vecteur.h"

#include <string>

// Unit texts compared as UTF-8, so that a failure shows them.
static std::string T(const QString& s)
{
    return s.toStdString();
}

// Quantities t in s, x in m, y in V, S in m², z with an unreadable unit; k and c dimensionless.
class UniteArbre : public Parseur {
protected:
    void SetUp() override
    {
        Parseur::SetUp();
        angleSauve = angleEnDegre;
        siSauve = uniteSIActive;
        angleEnDegre = false;
        uniteSIActive = false;
        t->AffecteNomUnite("s");
        x->AffecteNomUnite("m");
        y->AffecteNomUnite("V");
        S = Ajoute("S", Variable, g_experimentale, "m2");
        z = Ajoute("z", Variable, g_experimentale, "zzz");
    }
    void TearDown() override
    {
        angleEnDegre = angleSauve;
        uniteSIActive = siSauve;
        Parseur::TearDown();
    }

    // The unit of an expression as shown, "Incorrect unit" when the inference raises, "?" when
    // it ends with an incorrect unit.
    std::string Unite(const char* texte, bool ajuste = false)
    {
        const Lu r = Lit(QString::fromUtf8(texte), ajuste);
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        TuniteCalc u;
        try {
            u.CalcUnite(fonction.calcul.get());
        } catch (const EUniteError& e) {
            EXPECT_FALSE(u.Correct);
            return T(e.message());
        }
        return u.Correct ? T(u.NomAff(0)) : "?";
    }

    // A calculated quantity of that formula, its unit set from it.
    Tgrandeur* Calculee(const QString& nom, const QString& expression, TgenreCalcul genreC = g_fonction)
    {
        Tgrandeur* g = Ajoute(nom, Variable, genreC);
        g->fonct->expression = expression;
        g->fonct->depend.set();
        int pos = 0, lon = 0;
        EXPECT_TRUE(AnalyseExpression(*g->fonct, pos, lon)) << texteErreurCompile.toStdString();
        g->fonct->genreC = genreC;
        EXPECT_NO_THROW(g->SetUnite());
        return g;
    }

    static Tgrandeur* Parametre(const char* nom)
    {
        for (int k = 1; k <= NbreMaxParam; ++k)
            if (tabParametres[ParamNormal][k]->nom == QLatin1String(nom))
                return tabParametres[ParamNormal][k];
        ADD_FAILURE() << "no parameter " << nom;
        return tabParametres[ParamNormal][NbreMaxParam];
    }

    Tgrandeur* S = nullptr;
    Tgrandeur* z = nullptr;
    bool angleSauve = false;
    bool siSauve = false;
};

TEST_F(UniteArbre, UniteDeChaqueNoeud)
{
    const char* erreur = "Incorrect unit";
    struct Cas {
        const char* texte;
        const char* unite;
    };
    const Cas cas[] = {
        {"x*x", "m²"},
        {"x/t", "m/s"},
        {"x^3", "m³"},
        {"x^-1*t", "s⋅m⁻¹"},
        {"S^0.5", "m"},
        {"sqrt(S)", "m"},
        {"ABS(-x)", "m"},
        {"x+2*x", "m"},
        {"x+y", erreur},
        {"x+1", erreur},
        {"x MOD t", erreur},
        {"x^0.3", erreur},
        {"x^t", erreur},
        {"sqrt(x)", erreur},
        {"2^0.3", ""},
        {"10^(-k)", ""},
        {"x^k", erreur},
        {"sin(x)", ""},
        {"sin(z)", ""},
        {"2*z", "?"},
        {"atan(x/x)", "rad"},
        {"ARG(x+j*x)", "rad"},
        {"ARG((x+j*x)^3)", "rad"},
        {"ARG(x+j*t)", erreur},
        {"x+RAND(1)", "m"},
        {"IF(x>0,x,2*x)", "m"},
        {"IF(x>0,x,t)", erreur},
        {"PIECEWISE(x<0,-x,x)", "m"},
        {"PIECEWISE(x<0,-x,t)", erreur},
        {"MEAN(x)", "m"},
        {"FREQ(y)", "Hz"},
        {"DIFF(y,t)", "V/s"},
        {"d(x)/d(t)", "m/s"},
        {"DIFF2(x,t)", "m/s²"},
        {"AREA(y,x)", "V⋅m"},
        {"ORIGIN(y,x)", "V"},
        {"INTG(y,t)", "V⋅s"},
        {"RMSINST(y)", "V"},
        {"GAUSS(t,1,2)", ""},
        {"GAUSS(t,x,2)", ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        EXPECT_EQ(Unite(c.texte), c.unite);
    }
    angleEnDegre = true;
    EXPECT_EQ(Unite("atan(x/x)"), "°");
}

TEST_F(UniteArbre, UnParametreSommeADesMetresDevientDesMetres)
{
    ASSERT_TRUE(Lit("x+a", true).ok);
    Tgrandeur* a = Parametre("a");
    a->Adaptable = true;
    TuniteCalc u;
    u.CalcUnite(fonction.calcul.get());
    EXPECT_EQ(T(u.NomAff(0)), "m");
    EXPECT_EQ(T(a->NomAff(0)), "m");
    EXPECT_FALSE(a->Adaptable);
    // Once fixed, the parameter is a length for every later sum.
    EXPECT_EQ(Unite("a+t"), "Incorrect unit");
}

TEST_F(UniteArbre, UneQuantiteCalculeePrendLUniteDeSaFormule)
{
    EXPECT_EQ(T(Calculee("v", "x/t")->nomUnite()), "m/s");
    // The unit the user gave for x is not the unit of its square.
    EXPECT_EQ(T(Calculee("aire", "SQR(x)")->nomUnite()), "m²");
    EXPECT_EQ(T(Calculee("w", "1/t")->nomUnite()), "Hz");

    Tgrandeur* faux = Calculee("faux", "x+t");
    EXPECT_FALSE(faux->Correct);

    // An initial value "v0" takes the unit of v; "0" alone keeps its own.
    Tgrandeur* v0 = Ajoute("v0", Constante, g_experimentale, "km");
    v0->SetUnite();
    EXPECT_EQ(T(v0->nomUnite()), "m/s");
    Tgrandeur* zero = Ajoute("0", Constante, g_experimentale, "kg");
    zero->SetUnite();
    EXPECT_EQ(T(zero->nomUnite()), "kg");

    // A text quantity and a plain unit object are left alone.
    Tgrandeur* texte = Ajoute("note", Variable, g_texte, "A");
    texte->SetUnite();
    EXPECT_EQ(T(texte->nomUnite()), "A");
    TuniteCalc seul;
    seul.AffecteNomUnite("N");
    seul.SetUnite();
    EXPECT_EQ(T(seul.nomUnite()), "N");
}

TEST_F(UniteArbre, AvecLesUnitesSILaPuissanceDeDixDisparait)
{
    Ajoute("d", Variable, g_experimentale, "km");
    uniteSIActive = true;
    Tgrandeur* g = Calculee("g", "2*d");
    EXPECT_TRUE(g->Correct);
    EXPECT_EQ(g->puissance, 0);
    EXPECT_EQ(g->coeffSI, 1);
    EXPECT_EQ(T(g->nomUnite()), "m");

    // Sums of the same dimension agree whatever their prefixes; an error stays an error.
    EXPECT_EQ(Unite("d+x"), "km");
    EXPECT_FALSE(Calculee("h", "d+t")->Correct);
}

TEST_F(UniteArbre, ImposerUneUniteFixeLesParametresOuverts)
{
    Tunite volt;
    volt.AffecteNomUnite("V");
    ASSERT_TRUE(Lit("a*t+b+amp*sin(w*t)", true).ok);
    for (const char* nom : {"a", "b", "amp", "w"})
        Parametre(nom)->Adaptable = true;
    ImposeUnite(fonction.calcul.get(), volt);
    EXPECT_EQ(T(Parametre("a")->NomAff(0)), "V/s");
    EXPECT_EQ(T(Parametre("b")->NomAff(0)), "V");
    EXPECT_EQ(T(Parametre("amp")->NomAff(0)), "V");
    EXPECT_EQ(T(Parametre("w")->NomAff(0)), "rad⋅s⁻¹");
    EXPECT_FALSE(Parametre("a")->Adaptable);

    // 2·π carries the radians of the angle: what it multiplies is a number of turns, a
    // frequency in hertz; without π the factor stays an angular frequency.
    for (const char* modele : {"amp*cos(2*pi*f*t)+b", "amp*sin(t*f*2*pi)", "amp*cos(2*pi*t/f)", "amp*cos(pi*f*t/2)"}) {
        SCOPED_TRACE(modele);
        ASSERT_TRUE(Lit(modele, true).ok);
        for (const char* nom : {"amp", "f", "b"})
            if (Tgrandeur* q = Parametre(nom))
                q->Adaptable = true;
        ImposeUnite(fonction.calcul.get(), volt);
        EXPECT_EQ(T(Parametre("f")->NomAff(0)), QString(modele).contains("t/f") ? "s" : "Hz");
        EXPECT_EQ(T(Parametre("amp")->NomAff(0)), "V");
    }

    ASSERT_TRUE(Lit("u/x+t/p+sqrt(q)", true).ok);
    for (const char* nom : {"u", "p", "q"})
        Parametre(nom)->Adaptable = true;
    ImposeUnite(fonction.calcul.get(), volt);
    EXPECT_EQ(T(Parametre("u")->NomAff(0)), "m³⋅kg⋅s⁻³⋅A⁻¹");  // V·m
    EXPECT_EQ(T(Parametre("p")->NomAff(0)), "s⁴⋅A⋅m⁻²⋅kg⁻¹");  // s/V
    EXPECT_EQ(T(Parametre("q")->NomAff(0)), "m⁴⋅kg²⋅s⁻⁶⋅A⁻²"); // V²

    // A fixed unit that contradicts the one imposed raises.
    ASSERT_TRUE(Lit("(x+t)*a", true).ok);
    EXPECT_THROW(ImposeUnite(fonction.calcul.get(), volt), EUniteError);
}
