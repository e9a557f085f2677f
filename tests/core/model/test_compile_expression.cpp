/*
 * Compiles short memos over a page of three rows and checks what they leave in the document:
 * units, expression trees, error text and position, settings and values. Most tests go through
 * Compile of the Memo fixture, then look quantities up by name; the others call compileF,
 * VerifNom, MajSyntaxe, CompileIncertitude or OrdreDeGrandeur directly. Quantities, pages,
 * parameters and modes are globals, so a test reads what its earlier calls left and the order of
 * its compilations matters. A new compilation removes the quantities computed by the one before,
 * so they must be looked up again by name afterwards.
 */
#include "test_compile_expression_outils.h"

#include <cmath>
#include <limits>

namespace {

// A document of one page with the time t in s and the distance d in m, both measured.
class Expressions : public Memo {
protected:
    // t and d are the first quantities of the document, so they take slots 0 and 1. The columns
    // below and the expected totals rely on it: t, d and one compiled quantity make 3.
    void SetUp() override
    {
        Memo::SetUp();
        t = Ajoute("t", Variable, g_experimentale, "s");
        d = Ajoute("d", Variable, g_experimentale, "m");
        CreePages(1, 3);
        // The rows give t = 0, 1, 2 and d = 0, -2, -4. The negative values matter to
        // OrdreDeGrandeur: a plain mean of d would be -2, where the mean of the magnitudes is 2.
        for (int r = 0; r < 3; ++r) {
            tabPages[1]->ValeurVar[0][r] = r;
            tabPages[1]->ValeurVar[1][r] = -2.0 * r;
        }
        tabPages[1]->AffecteVariableP(false);
    }

    Tgrandeur* t = nullptr;
    Tgrandeur* d = nullptr;
};

// A graph window reduced to one answer: the test changes origine between two passes and the
// compiler reads it through AjusteOrigine.
class FenetreGraphe : public TinterfaceGrapheVariab {
public:
    bool AjusteOrigine() const override { return origine; }
    bool origine = false;
};

} // namespace

// The unit is read after the underscore, up to a comment opened by ' or ; if there is one. The
// last case gives none, so m/s is derived from d in m over t in s and UniteDonnee stays false.
TEST_F(Expressions, UniteApresSoulignementEtCommentaire)
{
    struct Cas {
        const char* ligne;
        bool donnee;
        const char* unite;
    };
    const Cas cas[] = {
        {"v=d/t_m/s", true, "m/s"},
        {"v=d/t_m/s ' speed", true, "m/s"},
        {"v=d/t_km/h;rough", true, "km/h"},
        {"v=d/t", false, "m/s"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.ligne);
        QStringList memo{c.ligne};
        const Resultat r = Compile(memo);
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        const Tgrandeur* v = Nom("v");
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->genreG, Variable);
        EXPECT_EQ(v->fonct->genreC, g_fonction);
        // mid(2) drops "v=": the stored expression keeps the unit and the comment, as in "d/t_m/s
        // ' speed".
        EXPECT_EQ(v->fonct->expression, QString(c.ligne).mid(2));
        EXPECT_EQ(v->UniteDonnee, c.donnee);
        EXPECT_EQ(v->nomUnite(), QString(c.unite));
        EXPECT_TRUE(UniteEst(v, c.unite));
    }
}

// Two apostrophes and one double quote must give the same second-order equation. The unit written
// on the line goes to x, not to x'', and each derivative divides it by s: m, m/s, m/s2.
TEST_F(Expressions, EquationsDifferentiellesDonnentLesUnitesDesDerivees)
{
    for (const char* ligne : {"x''=-x_m", "x\"=-x_m"}) {
        SCOPED_TRACE(ligne);
        const Resultat r = Compile(QStringList{ligne});
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        const Tgrandeur* x = Nom("x");
        const Tgrandeur* vitesse = Nom("x'");
        const Tgrandeur* acceleration = Nom("x''");
        ASSERT_TRUE(x && vitesse && acceleration);
        EXPECT_EQ(x->fonct->genreC, g_diff2);
        EXPECT_TRUE(x->fonct->isSysteme);
        EXPECT_TRUE(UniteEst(x, "m"));
        EXPECT_TRUE(UniteEst(vitesse, "m/s"));
        EXPECT_TRUE(UniteEst(acceleration, "m/s2"));
        // The equation starts from the initial values of x and x', made as constants to fill in.
        const Telement* racine = x->fonct->calcul.get();
        ASSERT_EQ(racine->CodeFglb, EquaDiff2);
        ASSERT_TRUE(racine->varx && racine->vary);
        EXPECT_EQ(racine->varx->nom, "x0");
        EXPECT_EQ(racine->vary->nom, "x'0");
        EXPECT_EQ(racine->varx->genreG, Constante);
        // The constant made for the initial value counts among the dependencies of x, although the
        // memo line does not mention it.
        EXPECT_TRUE(x->fonct->depend.test(racine->varx->indexG));
    }

    // At first order too the unit belongs to the function: q is in C, so q' is in C/s, which is A.
    const Resultat r = Compile(QStringList{"q'=-q/2_C"});
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(Nom("q")->fonct->genreC, g_diff1);
    EXPECT_EQ(Nom("q")->fonct->calcul->CodeFglb, EquaDiff1);
    EXPECT_TRUE(UniteEst(Nom("q'"), "A"));
}

// The line gives no starting value, so u[0] is put in the document before the compilation. The
// compiled recurrence reaches its initial value through varInit and is marked as a system.
TEST_F(Expressions, RecurrencePartDeSaValeurInitiale)
{
    Ajoute("u[0]", Constante);
    const Resultat r = Compile(QStringList{"u=u[i-1]+1"});
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    const Tgrandeur* u = Nom("u");
    EXPECT_EQ(u->fonct->genreC, g_euler);
    EXPECT_TRUE(u->fonct->isSysteme);
    ASSERT_NE(u->varInit, nullptr);
    EXPECT_EQ(u->varInit->nom, "u[0]");
}

// Compiles -y/tau as a fitted first-order equation twice. With origine false the equation starts
// from y itself and tau is the one parameter. With origine true a parameter y0 is made in slot 1,
// and tau comes after it in slot 2.
TEST_F(Expressions, ValeurInitialeAjusteeSelonLaFenetreGraphe)
{
    FenetreGraphe fenetre;
    // The call returns the interface that was in place, kept to be put back at the end because
    // fenetre is local to this test.
    TinterfaceGrapheVariab* avant = FixeInterfaceGrapheVariab(&fenetre);
    Tgrandeur* y = Ajoute("y", Variable, g_experimentale, "V");
    for (bool origine : {false, true}) {
        SCOPED_TRACE(origine);
        fenetre.origine = origine;
        // Drops the parameters of the previous pass, so that the expected counts, 1 then 2, hold
        // for each pass by itself.
        RazParametres();
        Tfonction f;
        f.expression = "-y/tau";
        f.addrY = y;
        for (int i = 0; i < NbreGrandeurs; ++i)
            f.depend.set(i);
        int pos = 0, lon = 0;
        ASSERT_TRUE(compileF(f, pos, lon, true, ParamNormal, 1)) << texteErreurCompile.toStdString();
        ASSERT_EQ(f.calcul->CodeFglb, EquaDiff1);
        if (origine) {
            ASSERT_EQ(NbreParametres[ParamNormal], 2);
            // Parameters are numbered from 1. The pointers are compared because the equation must
            // start from the parameter itself, not from a copy that a fit would leave unchanged.
            EXPECT_EQ(f.calcul->varx, tabParametres[ParamNormal][1]);
            EXPECT_EQ(f.calcul->varx->nom, "y0");
            EXPECT_EQ(tabParametres[ParamNormal][2]->nom, "tau");
        } else {
            EXPECT_EQ(f.calcul->varx, y);
            EXPECT_EQ(NbreParametres[ParamNormal], 1);
        }
    }
    FixeInterfaceGrapheVariab(avant);
}

// The failing line comes second, after a valid a=2*t, so the 3 quantities expected at the end are
// t, d and a.
TEST_F(Expressions, CompilationRateeNeChangeRien)
{
    struct Cas {
        const char* ligne;
        const char* message;
        // Positions count characters from 1, whereas r.ligne counts lines from 0. In "x''=-x+zz_m"
        // zz starts at the eighth character and is 2 long; in "z=a*(" the missing parenthesis is
        // reported at 6, just past the five characters, with length 0.
        int pos;
        int lon;
    };
    const Cas cas[] = {
        {"y=t d t", "syntax error", 5, 1},
        {"x''=-x+zz_m", "Unknown variable: zz", 8, 2},
        {"sin=2*t", "Prohibited name (function name: Im Re Arg Min Max...)", 1, 3},
        {"=2*t", "No variable name to assign", 1, 1},
        {"d=2*t", "Prohibited name (already exists)", 1, 1},
        {"z=a*(", ") is missing", 6, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.ligne);
        const Resultat r = Compile(QStringList{"a=2*t", c.ligne});
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.ligne, 1);
        EXPECT_EQ(r.message, QString::fromUtf8(c.message));
        EXPECT_EQ(r.pos, c.pos);
        EXPECT_EQ(r.lon, c.lon);
        // The quantities before the failing line stay; those the line made are gone.
        EXPECT_EQ(NbreGrandeurs, 3);
        EXPECT_NE(Nom("a"), nullptr);
        // These two names bear on the x'' case: such an equation, when it compiles, creates x' and
        // x0, so neither may remain once zz has made it fail.
        EXPECT_EQ(IndexGrandeur("x'"), grandeurInconnue);
        EXPECT_EQ(IndexGrandeur("x0"), grandeurInconnue);
    }

    // A fitted expression that fails gives back the parameters it had taken.
    NbreParametres[ParamNormal] = 1;
    // Slot 1 is taken by a0 before the call, so the failure must bring the count back to 1, not to
    // 0. The error itself comes from the last plus sign, which has no right operand.
    tabParametres[ParamNormal][1]->nom = "a0";
    Tfonction f;
    f.expression = "p*exp(-q*t)+";
    // Slot 0 is t, the one quantity allowed here; p and q are unknown names and can become
    // parameters.
    f.depend.set(0);
    int pos = 0, lon = 0;
    EXPECT_FALSE(compileF(f, pos, lon, true, ParamNormal, 0));
    EXPECT_EQ(texteErreurCompile, "Empty expression");
    EXPECT_EQ(NbreParametres[ParamNormal], 1);
    EXPECT_EQ(f.calcul, nullptr);
}

// Compiling again removes v and makes another, so the uncertainties, format, graph unit and
// mechanical role set on the first must be carried over to the second.
TEST_F(Expressions, RecompilerGardeLesReglagesDeLaGrandeur)
{
    ASSERT_TRUE(Compile(QStringList{"v=d/t_m/s", "w=2*v"}).ok);
    Tgrandeur* v = Nom("v");
    v->IncertCalcA->expression = "0.1*v";
    v->IncertCalcB->expression = "0.01";
    v->FormatU = fExponent;
    v->PrecisionU = 6;
    v->UniteGrapheImposee = true;
    v->UniteGraphe = "km/h";
    v->GenreMecanique = gm_vitesse;
    v->nomVarPosition = "d";

    ASSERT_TRUE(Compile(QStringList{"v=d/t_m/s"}).ok);
    // Looked up afresh, since the pointer v dates from before the second compilation.
    const Tgrandeur* nouvelle = Nom("v");
    ASSERT_NE(nouvelle, nullptr);
    EXPECT_EQ(nouvelle->IncertCalcA->expression, "0.1*v");
    EXPECT_EQ(nouvelle->IncertCalcB->expression, "0.01");
    EXPECT_EQ(nouvelle->FormatU, fExponent);
    EXPECT_EQ(nouvelle->PrecisionU, 6);
    EXPECT_TRUE(nouvelle->UniteGrapheImposee);
    EXPECT_EQ(nouvelle->UniteGraphe, "km/h");
    EXPECT_EQ(nouvelle->GenreMecanique, gm_vitesse);
    EXPECT_EQ(nouvelle->nomVarPosition, "d");
    // A line gone from the memo leaves no quantity behind.
    EXPECT_EQ(IndexGrandeur("w"), grandeurInconnue);
    EXPECT_EQ(NbreGrandeurs, 3);

    // Settings come back only within the compilation that removed the quantity.
    ASSERT_TRUE(Compile(QStringList{"z=1"}).ok);
    ASSERT_TRUE(Compile(QStringList{"v=d/t"}).ok);
    EXPECT_TRUE(Nom("v")->IncertCalcA->expression.isEmpty());
}

TEST_F(Expressions, VerifNom)
{
    // The limit is 32 characters without the index: 32 letters followed by "[0]" pass at 35
    // characters, while 33 letters fail.
    const QString trenteDeux(32, u'a');
    struct Cas {
        QString nom;
        const char* message; // nullptr: accepted
    };
    // Function names are refused whatever their case, as sin and Sin show, yet mean is accepted.
    const Cas cas[] = {
        {"mean", nullptr},
        {"vitesse'", nullptr},
        {trenteDeux + "[0]", nullptr},
        {trenteDeux + "b", "Identifier too long"},
        {"", "Empty name"},
        {"[0]", "A name must begin with a letter"},
        {"2x", "A name must begin with a letter"},
        {"pi", "Prohibited name (j^2=-1 pi=3.1416)"},
        {"j", "Prohibited name (j^2=-1 pi=3.1416)"},
        {"sin", "Prohibited name (function name: Im Re Arg Min Max...)"},
        {"Sin", "Prohibited name (function name: Im Re Arg Min Max...)"},
        {"moy", "Prohibited name (function name: Im Re Arg Min Max...)"},
        {"bitrand", "Prohibited name (function name: Im Re Arg Min Max...)"},
        {"t", "Prohibited name (already exists)"},
        {"iPage", "Prohibited name (already exists)"},
        {"a-b", "Invalid character in a name"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom.toStdString());
        // A marker text: an accepted name must leave the last error message untouched.
        texteErreurCompile = "before";
        EXPECT_EQ(VerifNom(c.nom, grandeurInconnue), c.message == nullptr);
        EXPECT_EQ(texteErreurCompile, c.message ? QString::fromUtf8(c.message) : QString("before"));
    }
    // A quantity's own slot does not count; a declared but undefined one neither.
    EXPECT_TRUE(VerifNom("t", 0));
    t->fonct->genreC = g_forward;
    EXPECT_TRUE(VerifNom("t", grandeurInconnue));
    t->fonct->genreC = g_experimentale;
    // The step of a simulation is taken only in a simulation.
    DebutCompilation();
    // The step quantity bears this very name after DebutCompilation, yet outside a simulation a
    // user may still take it.
    EXPECT_TRUE(VerifNom("\u0394t", grandeurInconnue));
    modeAcquisition = acqSimulation;
    EXPECT_FALSE(VerifNom("\u0394t", grandeurInconnue));
}

// CRENEAU and TRIANGLE need the time as first argument, inserted when it is not there: CRENEAU(f)
// becomes CRENEAU(t,f). NOISE loses its second argument, even one with parentheses of its own such
// as SQRT(2), and BRUIT becomes Noise.
TEST_F(Expressions, MajSyntaxe)
{
    struct Cas {
        const char* avant;
        const char* apres;
    };
    const Cas cas[] = {
        {"y=CRENEAU(f)", "y=CRENEAU(t,f)"},
        {"y=triangle(f,0.5)", "y=triangle(t,f,0.5)"},
        {"y=CRENEAU(t,f)", "y=CRENEAU(t,f)"},
        {"y=CRENEAU(t,f,0.2)", "y=CRENEAU(t,f,0.2)"},
        {"y=CRENEAU(f)+TRIANGLE(2*f)", "y=CRENEAU(t,f)+TRIANGLE(t,2*f)"},
        {"y=BRUIT(1,2)", "y=Noise(1)"},
        {"y=NOISE(1)", "y=NOISE(1)"},
        {"y=NOISE(x,SQRT(2))", "y=NOISE(x)"},
        {"y=2*t", "y=2*t"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.avant);
        QString ligne = c.avant;
        // The return value must tell whether the line changed, so the expected one is worked out
        // from the two texts.
        EXPECT_EQ(MajSyntaxe(ligne), QString(c.avant) != QString(c.apres));
        EXPECT_EQ(ligne, QString(c.apres));
    }
    // The memo gets the line rewritten.
    QStringList memo{"y=CRENEAU(2)"};
    EXPECT_TRUE(Compile(memo).ok) << texteErreurCompile.toStdString();
    EXPECT_EQ(memo[0], "y=CRENEAU(t,2)");

    // Without a variable there is no time to insert.
    RazDocument();
    Ajoute("k", ConstanteGlb);
    QString ligne = "y=CRENEAU(f)";
    EXPECT_FALSE(MajSyntaxe(ligne));
    EXPECT_EQ(ligne, "y=CRENEAU(f)");
}

// The slots before the restart are t, d, nom, v, b, e. DebutCompilation removes the computed v and
// b and closes the gap, so e moves from slot 5 to slot 3.
TEST_F(Expressions, DebutCompilationGardeLesDonneesDevant)
{
    Ajoute("nom", Variable, g_texte);
    ASSERT_TRUE(Compile(QStringList{"v=d/t", "b=NOISE(1)"}).ok);
    Ajoute("e", Constante);
    ASSERT_EQ(NbreGrandeurs, 6);

    DebutCompilation();
    // True because b, present when this compilation began, calls NOISE. At the second start b is
    // already gone and the flag falls back to false.
    EXPECT_TRUE(AvecBruit);
    ASSERT_EQ(NbreGrandeurs, 4);
    EXPECT_EQ(tabGrandeurs[0]->nom, "t");
    EXPECT_EQ(tabGrandeurs[1]->nom, "d");
    EXPECT_EQ(tabGrandeurs[2]->nom, "nom");
    EXPECT_EQ(tabGrandeurs[3]->nom, "e");
    // The step has a reserved slot outside the 4 quantities counted, and takes the unit of t.
    const Tgrandeur* pas = tabGrandeurs[cDeltaT];
    EXPECT_EQ(pas->nom, "\u0394t");
    EXPECT_TRUE(UniteEst(pas, "s"));
    EXPECT_EQ(pas->fonct->expression, "Time step");
    FinCompilation();

    // On a logarithmic scale the step is a factor, so it loses its unit. The same pointer is read
    // again because the reserved quantity is renamed in place.
    simulationLog = true;
    DebutCompilation();
    EXPECT_FALSE(AvecBruit);
    EXPECT_EQ(pas->nom, "Coeff");
    EXPECT_TRUE(pas->nomUnite().isEmpty());
    EXPECT_EQ(pas->fonct->expression, "Multiplying factor");
    FinCompilation();
}

TEST_F(Expressions, FinCompilationReglesDUnitesEtDAngles)
{
    // Starting in degrees shows that the radian unit of the memo turns the mode off. With both
    // units in one memo, degrees remain in force.
    angleEnDegre = true;
    ASSERT_TRUE(Compile(QStringList{"a=2_rad"}).ok);
    EXPECT_FALSE(angleEnDegre);
    EXPECT_EQ(Nom("a")->genreG, ConstanteGlb);
    ASSERT_TRUE(Compile(QStringList{"b=30_°"}).ok);
    EXPECT_TRUE(angleEnDegre);
    ASSERT_TRUE(Compile(QStringList{"a=2_rad", "b=30_°"}).ok);
    EXPECT_TRUE(angleEnDegre);

    // Held in SI, a global constant in km becomes its value in m.
    uniteSIActive = true;
    ASSERT_TRUE(Compile(QStringList{"c=3_km"}).ok);
    const Tgrandeur* c = Nom("c");
    EXPECT_EQ(c->nomUnite(), "m");
    EXPECT_EQ(c->puissance, 0);
    // The prefix is moved into the tree, which becomes 3*1000, so no power of ten is left on the
    // unit.
    const Telement* racine = c->fonct->calcul.get();
    ASSERT_EQ(racine->TypeElement, Operateur);
    EXPECT_EQ(racine->CodeOp, u'*');
    EXPECT_EQ(racine->OperG->Valeur, 3);
    EXPECT_EQ(racine->OperD->Valeur, 1000);
    EXPECT_EQ(NbreConstGlb, 1);
    // The end of a compilation recalculates every page.
    EXPECT_FALSE(tabPages[1]->ModifiedP);

    // A constant computed from others is computed from their values in SI: the prefix of the
    // unit given to it is not applied a second time. A value whose dimension comes from the unit
    // written after it still takes that unit's power of ten.
    ASSERT_TRUE(Compile(QStringList{"a2=5_mm", "h2=2*a2_mm", "n=4", "k=n*2_mm", "m0=250_g", "g0=9.81_m/s²",
                                    "z=2_m", "E=m0*g0*z_mJ", "S=a2*a2_mm²", "q=3_%"})
                    .ok)
        << texteErreurCompile.toStdString();
    // Worked out: h2 = 2 × 5e-3 = 1e-2, its mm adding nothing; k = 4 × 2e-3 = 8e-3, n having no
    // dimension so that mm applies; E = 0.25 × 9.81 × 2 = 4.905, not divided by 1000 for mJ.
    const struct {
        const char* nom;
        double valeur; // by hand, in SI
    } constantes[] = {{"a2", 5e-3},   {"h2", 1e-2}, {"k", 8e-3},  {"m0", 0.25},
                      {"E", 4.905},   {"S", 25e-6}, {"q", 0.03}};
    // The tolerance is 1e-12 for values up to 1 and relative above, about 4.9e-12 for E.
    for (const auto& c : constantes)
        EXPECT_NEAR(Nom(c.nom)->valeurCourante, c.valeur, 1e-12 * std::max(1.0, c.valeur)) << c.nom;
}

// The slots are t 0, d 1, e 2 and c 3. So d may use e, one slot further, whereas t stops at d and
// is refused e at the end.
TEST_F(Expressions, CompileIncertitude)
{
    Ajoute("e", Variable);
    Tgrandeur* c = Ajoute("c", Constante);
    struct Cas {
        const char* a;
        const char* b;
        bool ok;
        bool arbreA;
        bool arbreB;
    };
    // d may use the quantities up to one slot beyond its own, and every constant.
    const Cas cas[] = {
        {"0.1*d", "0.01", true, true, true}, {"", "", true, false, false},
        {"0.1*e+c", "", true, true, false},  {"0.1*", "0.01", false, false, false},
        {"0.1", "zz", false, true, false},
    };
    // The trees of d pass from one case to the next, so the empty pair must clear those just
    // built. When the first expression fails the second gets no tree, valid or not; when the
    // second fails the first keeps its own.
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.a);
        d->IncertCalcA->expression = k.a;
        d->IncertCalcB->expression = k.b;
        EXPECT_EQ(CompileIncertitude(*d), k.ok);
        EXPECT_EQ(d->IncertCalcA->calcul != nullptr, k.arbreA);
        EXPECT_EQ(d->IncertCalcB->calcul != nullptr, k.arbreB);
    }
    c->IncertCalcA->expression = "0.1*d";
    EXPECT_TRUE(CompileIncertitude(*c));
    t->IncertCalcA->expression = "e";
    EXPECT_FALSE(CompileIncertitude(*t));
    EXPECT_EQ(texteErreurCompile, "Forbidden variable");
}

// The argument serves for its unit: the result is the mean magnitude of a quantity of the document
// in that unit, or 1 when there is none, as for volts before u is added.
TEST_F(Expressions, OrdreDeGrandeur)
{
    Tgrandeur metres;
    metres.AffecteNomUnite("m");
    EXPECT_DOUBLE_EQ(OrdreDeGrandeur(metres), 2.0); // |0|, |-2|, |-4|
    Tgrandeur volts;
    volts.AffecteNomUnite("V");
    EXPECT_EQ(OrdreDeGrandeur(volts), 1);
    Tgrandeur* u = Ajoute("u", Constante, g_experimentale, "V");
    tabPages[1]->ValeurConst[u->indexG] = -5;
    EXPECT_EQ(OrdreDeGrandeur(volts), 5);
    // Only the values that are numbers count: a row divided by zero leaves a finite magnitude,
    // and a column without any number gives way to the next quantity of the unit.
    Tgrandeur vitesse;
    vitesse.AffecteNomUnite("m/s");
    // Added before v so that it is met first and has to be passed over.
    Tgrandeur* sansNombre = Ajoute("w", Variable, g_experimentale, "m/s");
    Tgrandeur* v = Ajoute("v", Variable, g_experimentale, "m/s");
    const double infini = std::numeric_limits<double>::infinity();
    const double rien = std::nan("");
    // The first column goes to w, which gets no finite value. The second goes to v, where infinity
    // is skipped and the mean is (2 + 4) / 2 = 3.
    const double valeurs[3][2] = {{rien, infini}, {-infini, -2}, {rien, 4}};
    for (int r = 0; r < 3; ++r) {
        tabPages[1]->ValeurVar[sansNombre->indexG][r] = valeurs[r][0];
        tabPages[1]->ValeurVar[v->indexG][r] = valeurs[r][1];
    }
    EXPECT_EQ(OrdreDeGrandeur(vitesse), 3);
}

TEST_F(Expressions, UniteAvecHeureCalculeeNArretePasLaCompilation)
{
    // Hours combined with seconds or with a named SI unit: the end of the compilation writes
    // every unit, lists the quantities and recalculates the page.
    const QString kmhs = QString::fromUtf16(u"km\u22C5h\u207B\u00B9\u22C5s\u207B\u00B9");
    struct Cas {
        QStringList memo;
        QString nom1, unite1, nom2, unite2;
    };
    // A typed unit is written back as typed, kWh, while a derived one is composed with a dot,
    // kW⋅h. In the last case the typed km/h goes to x, so x' has one more division by s.
    const Cas cas[] = {
        {{"E=c_kWh", "P=E*2"}, "E", "kWh", "P", QString::fromUtf16(u"kW\u22C5h")},
        {{"v=d_km/h", "a=v/t"}, "v", "km/h", "a", kmhs},
        {{"x'=-x_km/h"}, "x", "km/h", "x'", kmhs},
    };
    // Finds a quantity in one of the three index lists, reading each up to its own count.
    auto Listee = [](TcodeGrandeur k) {
        for (auto [liste, n] : {std::pair{&indexVariab, NbreVariab}, std::pair{&indexConst, NbreConst},
                                std::pair{&indexConstGlb, NbreConstGlb}})
            for (int i = 0; i < n; ++i)
                if ((*liste)[i] == k)
                    return true;
        return false;
    };
    Ajoute("c", Constante);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom2.toStdString());
        // Set by hand, so that the false read after the compilation shows the page was
        // recalculated.
        tabPages[1]->ModifiedP = true;
        QStringList memo = c.memo;
        const Resultat r = Compile(memo);
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_FALSE(tabPages[1]->ModifiedP);
        for (const auto& [nom, unite] : {std::pair{c.nom1, c.unite1}, std::pair{c.nom2, c.unite2}}) {
            const Tgrandeur* g = Nom(nom);
            ASSERT_NE(g, nullptr);
            EXPECT_TRUE(g->Correct);
            EXPECT_EQ(g->nomUnite(), unite);
            EXPECT_TRUE(UniteEst(g, unite));
            EXPECT_TRUE(Listee(g->indexG));
        }
    }
}
