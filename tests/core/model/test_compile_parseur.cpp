/*
 * Checks what reading an expression yields: the shape of its tree, or the message and position of
 * its error. The cases go through the fixture's Lit, which fills the shared fonction and returns
 * the tree as text, and some then compute a value from fonction.calcul with Valeur or
 * EvalueElement. Tables cover the stateless readings. The later tests set the globals that change
 * what a name means (parameters, pages, acquisition mode, running loop), so the order of their
 * statements matters.
 */
#include "test_compile_parseur_outils.h"

#include "model/compile_eval.h"

#include <cmath>
#include <numbers>

TEST_F(Parseur, ArbresLus)
{
    struct Cas {
        const char* texte;
        const char* arbre;
    };
    // The right column uses the notation of Texte. Some readings are simplified on the way: x^2
    // becomes SQR and x^(1/2) becomes SQRT, while x^-1 stays a power. Equal operators group from
    // the left, and the leading minus of -x*y applies to the whole product. The literal index 2.6
    // is rounded to #3, an equation such as x=1 is stored as the difference x-1, and the last
    // value of PIECEWISE sits in a node without a test, PW(,,2).
    const Cas cas[] = {
        {"2k*x", "(2000*x)"},
        {"1e-3+5µ", "(0.001+5e-06)"},
        {"x^2", "SQR(x)"},
        {"x^-1+x^+2", "((x^-1)+SQR(x))"},
        {"x^(1/2)", "SQRT(x)"},
        {"2*(-3)", "(2*-3)"},
        {"x-y-t", "((x-y)-t)"},
        {"2^3^2", "SQR((2^3))"},
        {"x+y MOD t", "((x+y)Mt)"},
        {"NAND x", "OPP(x)"},
        {"-x*y", "OPP((x*y))"},
        {"sin(x)+Sqrt(x)", "(SIN(x)+SQRT(x))"},
        {"x⋅y·t∙2", "(((x*y)*t)*2)"},
        {"pi*Π", "(pi*pi)"},
        {"$sqr$(x)", "SQR(x)"},
        {"x _m/s", "x"},
        {"u(x)/x", "(u(x)/x)"},
        {"IF(x<0;-x;x)", "IF((x<0),OPP(x),x)"},
        {"IF((x<1) AND (y>=2),1,0)", "IF(((x<1)A(y≥2)),1,0)"},
        {"si(x<1,1,0)", "IF((x<1),1,0)"},
        {"IF(x<y+1,0,1)", "IF((x<(y+1)),0,1)"},
        {"PIECEWISE(t<1,0,t<2,1,2)", "PW((t<1),0,PW((t<2),1,PW(,,2)))"},
        {"PIECEWISE(t<1,0,(2))", "PW((t<1),0,PW(,,2))"},
        {"x[i-1]", "x[(i-1)]"},
        {"x[2.6]", "x[#3]"},
        {"x[1,2]", "x[#1;2]"},
        {"d(y)/d(t)", "#29(y:y,x:t)"},
        {"MOY(x)+Pente(y,t)", "(#3(g:x)+#15(y:y,x:t))"},
        {"POS(t,x=1,down)", "#1(x:t,g:(x-1),v:2)"},
        {"ENV(x;mini)", "#23(x:x,v:1)"},
        {"ENV(x,x=0)", "#23(x:x,g:(x-0),v:2)"},
        {"DIFF(y,t,1;2)", "#29(y:y,x:t,g:1,d:2)"},
        {"INTG(x,t,0,1)", "#38(x:t,g:x,d:0,f:1)"},
        {"CRENEAU(t,2)", "#18(g:t,d:2)"},
        {"PYTHON", "#48()"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        const Lu r = Lit(QString::fromUtf8(c.texte));
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_EQ(r.arbre, QString::fromUtf8(c.arbre));
    }
    // Grouping from the left gives (2^3)^2 = 8^2 = 64, where grouping from the right would give
    // 2^9 = 512. ASSERT is needed because Valeur dereferences the tree, which a failed reading
    // does not provide.
    ASSERT_TRUE(Lit("2^3^2").ok);
    EXPECT_EQ(Valeur(fonction.calcul.get()), 64);
    ASSERT_TRUE(Lit("x+NOISE(1)").ok);
    EXPECT_TRUE(fonction.bruitPresent);
    // The same fonction has just read NOISE(1), so this shows that a new reading clears
    // bruitPresent rather than inheriting it.
    ASSERT_TRUE(Lit("x+1").ok);
    EXPECT_FALSE(fonction.bruitPresent);
}

// Each refused text must give its exact message, the place to highlight and no tree. The table is
// read in the fixture's default state, keyboard acquisition and no page calculation, which is why
// PEIGNE, PAGE(1) and x(1) are errors here and accepted in later tests.
TEST_F(Parseur, ErreursAvecLeurPosition)
{
    struct Cas {
        const char* texte;
        const char* message;
        // Start, counted from 1, and length of the part blamed. A length of 0 marks a place rather
        // than a token: "2+" is two characters long, so its missing operand is at 3.
        int pos, lon;
    };
    // The limits are tested from both sides: a name of 33 letters is too long, while one of 32 is
    // merely unknown. In IF(x<1 AND y>2,1,0) the second comparison is not in parentheses, so the
    // reader wants a comma at the > in position 13. The last three cases, on complex numbers, are
    // reported just past the end of the text, as RE(j^x), 7 characters long, gives 8.
    const Cas cas[] = {
        {"", "Empty expression", 0, 0},
        {"2+", "Empty expression", 3, 0},
        {"2*-3", "Two operators in a row: *-", 3, 1},
        {"x<0", "Operator prohibited outside IF()", 2, 1},
        {"1+j", "The result must be real (Re;Im;Arg;Abs)", 3, 1},
        {".5", "Misspelled number", 1, 1},
        {"2+-3", "Misspelled number", 3, 1},
        {"1e999", "Misspelled number", 1, 5},
        {"2#", "Misspelled number", 2, 1},
        {"2+#", "Invalid character", 3, 1},
        {"IF(x<1 AND y>2,1,0)", ", is missing", 13, 1},
        {"IF(x<1,2)", ", is missing", 9, 1},
        {"*2", "You cannot start an expression with *,/, ...", 3, 0},
        {"1+(*2)", "You cannot start an expression with *,/, ...", 6, 1},
        // Where no operand can begin, the token found is the fault, never an internal error.
        {"0.1+)", "syntax error", 5, 1},
        {"2 +* 3", "syntax error", 4, 1},
        {")", "syntax error", 1, 1},
        {"-*2", "syntax error", 2, 1},
        {"2^,", "syntax error", 3, 1},
        {"SIN(,)", "syntax error", 5, 1},
        {"(2", ") is missing", 3, 0},
        // The text ends where an operand was expected inside a "(" never closed: the parenthesis
        // is what the user must mend, whichever rule opened it. Once closed, the same ending is an
        // empty expression again.
        {"x*(", ") is missing", 4, 0},
        {"(", ") is missing", 2, 0},
        {"2+(x-", ") is missing", 6, 0},
        {"x^(", ") is missing", 4, 0},
        {"sin(", ") is missing", 5, 0},
        {"sin(x*(", ") is missing", 8, 0},
        {"u(", ") is missing", 3, 0},
        {"IF(", ") is missing", 4, 0},
        {"IF(x<1,2,", ") is missing", 10, 0},
        {"PIECEWISE(t<1,", ") is missing", 15, 0},
        {"INTG(", ") is missing", 6, 0},
        {"x[(", ") is missing", 4, 0},
        {"(x)+", "Empty expression", 5, 0},
        {"sin(x)*", "Empty expression", 8, 0},
        {"2*zz", "Unknown variable: zz", 3, 2},
        {"SIN (x)", "Unknown variable: SIN", 1, 3},
        {"posMax", "Posmin and posmax are written pos(variable;equation;[up|down|min|max])", 1, 6},
        {"x y", "syntax error", 3, 1},
        {"x)", "syntax error", 2, 1},
        {"\"oui\"", "Text outside IF()", 1, 5},
        {"u(2)", "Syntax of a standard uncertainty: u(X)", 4, 1},
        {"k[1]", "Forbidden outside variables", 2, 1},
        {"x[1", "] expected", 4, 0},
        {"EFF(c)", "Expected variable", 5, 1},
        {"EFF(nom)", "No calculation with a text quantity", 5, 3},
        {"2*FILTRE(x,1/(1+j*f))", "The Intg, Diff, Harm, and Filter functions ... must be used individually",
         9, 1},
        {"LISSEC(x)+1", "The Intg, Diff, Harm, and Filter functions ... must be used individually", 10, 1},
        {"PEIGNE(1,2)", "Comb available only in simulation mode", 11, 1},
        {"SOLVE(x,1)", "Missing parameter: solve(equation,min,max)", 10, 1},
        {"PAGE(1)", "Function page[n] not allowed", 5, 1},
        {"x(1)", "page(number)", 2, 1},
        {"INTGD(x,0,1,x)", "Prohibited name for a dummy variable (already exists)", 7, 1},
        {"INTGD(sin,0,1,2)", "Prohibited name (function name: Im Re Arg Min Max...)", 7, 3},
        {"f", "Unknown variable: f", 1, 1},
        {"Δt", "Forbidden variable", 1, 2},
        {"abcdefghijklmnopqrstuvwxyzabcdefg", "Identifier too long", 1, 33},
        {"abcdefghijklmnopqrstuvwxyzabcdef", "Unknown variable: abcdefghijklmnopqrstuvwxyzabcdef", 1, 32},
        {"ABS(x MOD j)", "Operator not allowed in complex numbers", 13, 0},
        {"RE(j^x)", "With complex numbers, the exponent must be an integer", 8, 0},
        {"RE(SIN(j))", "Function not allowed in complex numbers", 11, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        const Lu r = Lit(QString::fromUtf8(c.texte));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, QString::fromUtf8(c.message));
        EXPECT_EQ(r.pos, c.pos);
        EXPECT_EQ(r.lon, c.lon);
        // A refused text must leave no partial tree behind, since callers could otherwise evaluate
        // it.
        EXPECT_EQ(fonction.calcul, nullptr);
    }
}

// Pins the limit on complexity by a text just over it and one just under it, then by nesting
// alone. Both refusals must come as an ordinary message.
TEST_F(Parseur, TropDOperandesOuDImbrication)
{
    QString pile;
    for (int n = 0; n < 128; ++n)
        pile += "1+(";
    // With its 128 openings the text holds 129 operands, the last one at depth 128.
    pile += "1" + QString(128, u')');
    // A single operand inside 300 parentheses: here only the depth can be the reason for the
    // refusal.
    QString parentheses = QString(300, u'(') + "1" + QString(300, u')');
    for (const QString& texte : {pile, parentheses}) {
        const Lu r = Lit(texte);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, "Expression too complicated");
    }
    // Dropping one leading "1+(" and one closing parenthesis leaves 128 operands and 127 levels,
    // which must be accepted. Both edits are needed to keep the parentheses balanced.
    pile.replace(0, 3, QString());
    pile.chop(1);
    EXPECT_TRUE(Lit(pile).ok);
}

// The reader turns complex arithmetic under ABS, ARG, RE and IM into a tree of real operations, so
// no j may remain in it. Values are checked in radians, then in degrees, and a filter is the
// exception that keeps its j.
TEST_F(Parseur, ComplexesRendusReels)
{
    struct Cas {
        const char* texte;
        double valeur;
    };
    // Worked by hand: (1+j)^2 = 2j, so its imaginary part is 2; (1+j)*(2-j) = 3+j, so its real
    // part is 3; ARG(-1)+ARG(2) = π+0.
    const Cas cas[] = {{"ABS(1+j)", std::sqrt(2.0)}, {"ABS(1/(1+j))", std::sqrt(0.5)},
                       {"IM((1+j)^2)", 2},           {"RE((1+j)*(2-j))", 3},
                       {"ABS(2*EXP(j*x))", 2},       {"ARG(-1)+ARG(2)", std::numbers::pi}};
    // The trees read x through valeurCourante. The value 0.3 also serves the two tables further
    // down.
    x->valeurCourante = 0.3;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        const Lu r = Lit(c.texte);
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_FALSE(r.arbre.contains('j'));
        EXPECT_NEAR(Valeur(fonction.calcul.get()), c.valeur, 1e-12);
    }
    // ANGLE is how Texte prints the function code angle. It wraps the imaginary part before the
    // cosine, which is what lets the result hold in either angle unit.
    EXPECT_EQ(Lit("RE(EXP(j*x))").arbre, "COS(ANGLE(x))");

    // The imaginary part of an exponent is in radians whatever the angle unit: exp(0.3j) is
    // cos 0.3 + j sin 0.3, and its argument 0.3 rad, shown in degrees as 17.188733853924695°.
    const Cas exponentielles[] = {{"RE(EXP(j*x))", 0.955336489125606},
                                  {"IM(EXP(2+j*x))", 2.1836153853882174},
                                  {"ARG(EXP(j*x))", 17.188733853924695},
                                  {"RE(EXP(2))", 7.38905609893065}};
    angleEnDegre = true;
    for (const Cas& c : exponentielles) {
        SCOPED_TRACE(c.texte);
        const Lu r = Lit(c.texte);
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        // A failed reading is recorded without leaving the test, so the remaining cases still run
        // and angleEnDegre is put back after the loop. The condition keeps EvalueElement from
        // being given an empty tree.
        if (r.ok) {
            EXPECT_NEAR(EvalueElement(fonction.calcul), c.valeur, 1e-12);
        }
    }
    // RemetDrapeaux does not reset this global, so the test does it itself.
    angleEnDegre = false;

    // The argument of a power, a square, an inverse or an exponent is the principal one, in
    // (-π, π], whatever multiple of the argument it is built from (references: Python's
    // cmath.phase; (-j)·(-j) and 1/(-1) are -1, whose principal argument is π exactly).
    struct Argument {
        const char* texte;
        double radians;
        double degres;
    };
    // Each expected value is the raw multiple brought back by whole turns. For (1+j)^5, 5 × 45° =
    // 225°, hence -135°; for (-1+j)^3, 3 × 135° = 405°, hence 45°; for EXP(j*4), 4 - 2π = -2.283
    // rad. (1+j)^2.5 gives 112.5° and needs no correction.
    const Argument arguments[] = {{"ARG((1+j)^5)", -2.356194490192345, -135},
                                  {"ARG((-1+j)^3)", 0.7853981633974483, 45},
                                  {"ARG((x-2*j)^7)", 2.6130259600613774, 149.71535926963693},
                                  {"ARG((1+j)^2.5)", 1.9634954084936207, 112.5},
                                  {"ARG(SQR(-1+j))", -1.5707963267948966, -90},
                                  {"ARG(EXP(j*4))", -2.2831853071795867, -130.81688194767074},
                                  {"ARG((-j)*(-j))", std::numbers::pi, 180},
                                  {"ARG(INV(-1))", std::numbers::pi, 180},
                                  {"ARG((-1+j)/(1-j))", std::numbers::pi, 180}};
    for (const bool degres : {false, true}) {
        angleEnDegre = degres;
        for (const Argument& c : arguments) {
            SCOPED_TRACE(std::string(c.texte) + (degres ? " in degrees" : " in radians"));
            const Lu r = Lit(c.texte);
            ASSERT_TRUE(r.ok) << r.message.toStdString();
            EXPECT_NEAR(EvalueElement(fonction.calcul), degres ? c.degres : c.radians, 1e-12);
        }
    }
    angleEnDegre = false;

    // A filter keeps its complex transfer function.
    Lu r = Lit("FILTRE(x,1/(1+j*f))");
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.arbre, "#21(x:x,g:(1/(1+(j*f))))");
    r = Lit("FILTER(1/(1+j*f))");
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.arbre, "#22(g:(1/(1+(j*f))))");
}

// With ajuste true, an unknown name becomes a parameter instead of an error. Names take the slots
// in order of appearance, counted from 1, and NbreParametres says how many slots are in use.
TEST_F(Parseur, UnModeleCreeSesParametres)
{
    const Lu r = Lit("a*exp(-b*t)", true);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.arbre, "(a*EXP(OPP((b*t))))");
    EXPECT_EQ(NbreParametres[ParamNormal], 2);
    EXPECT_EQ(tabParametres[ParamNormal][1]->nom, "a");
    EXPECT_EQ(tabParametres[ParamNormal][2]->nom, "b");
    // Parameters also have a bit in depend: 111 for the first normal one and 112 for the second.
    EXPECT_TRUE(fonction.depend.test(111) && fonction.depend.test(112));

    // Read again, the same names are the same parameters.
    EXPECT_TRUE(Lit("a*exp(-b*t)+a", true).ok);
    EXPECT_EQ(NbreParametres[ParamNormal], 2);

    // Starting at 8, p9 and p10 take slots 9 and 10, and p11, at position 8, finds no room. The
    // count must come back to 8 as if nothing had been created, even though slot 10 still bears
    // the name p10.
    NbreParametres[ParamNormal] = 8;
    const Lu trop = Lit("p9+p10+p11", true);
    EXPECT_FALSE(trop.ok);
    EXPECT_EQ(trop.message, "Too many parameters");
    EXPECT_EQ(trop.pos, 8);
    EXPECT_EQ(trop.lon, 3);
    EXPECT_EQ(NbreParametres[ParamNormal], 8);
    EXPECT_EQ(tabParametres[ParamNormal][10]->nom, "p10");
}

// A slot keeps its name and its values on each page even when NbreParametres no longer counts it.
// A model that uses the name again must therefore find those values, wherever the name now has to
// go.
TEST_F(Parseur, UnNomQuiRevientRetrouveSesValeurs)
{
    CreePages(2, 10);
    auto& pool = tabParametres[ParamNormal];
    pool[1]->nom = "w";
    pool[3]->nom = "b";
    for (int p = 1; p <= 2; ++p) {
        // Values encode page and slot, so a move can be followed: 23 is page 2, slot 3, and 21 is
        // page 2, slot 1.
        tabPages[p]->ValeurParam[ParamNormal][1] = 10 * p + 1;
        tabPages[p]->ValeurParam[ParamNormal][3] = 10 * p + 3;
    }
    ASSERT_TRUE(Lit("b*t", true).ok);
    // As the first name of the model, b must be in slot 1. It trades places with w, and the values
    // of page 2 follow: 23 goes to slot 1 and 21 to slot 3.
    EXPECT_EQ(pool[1]->nom, "b");
    EXPECT_EQ(pool[3]->nom, "w");
    EXPECT_EQ(tabPages[2]->ValeurParam[ParamNormal][1], 23);
    EXPECT_EQ(tabPages[2]->ValeurParam[ParamNormal][3], 21);

    // A new name moves the parameter it replaces, name and values, to a free one, where the
    // name finds its values again.
    NbreParametres[ParamNormal] = 0;
    ASSERT_TRUE(Lit("q*t", true).ok);
    EXPECT_EQ(pool[1]->nom, "q");
    EXPECT_EQ(pool[2]->nom, "b");
    EXPECT_EQ(tabPages[2]->ValeurParam[ParamNormal][2], 23);
    // Setting the count to 0 makes the next reading start again at slot 1 without erasing names or
    // values.
    NbreParametres[ParamNormal] = 0;
    ASSERT_TRUE(Lit("b*t", true).ok);
    EXPECT_EQ(pool[1]->nom, "b");
    EXPECT_EQ(tabPages[2]->ValeurParam[ParamNormal][1], 23);
}

// Outside a model (ajuste false) no parameter is created. A name is known only if its slot is
// within NbreParametres, unless RecupereParam is set.
TEST_F(Parseur, ParametresHorsDUnModele)
{
    auto& pool = tabParametres[ParamNormal];
    pool[1]->nom = "a";
    pool[2]->nom = "w";
    // Only slot 1 counts: a is a parameter in use, while w is just a name left in slot 2.
    NbreParametres[ParamNormal] = 1;
    tabParametres[ParamGlb][1]->nom = "g";
    NbreParametres[ParamGlb] = 1;

    Lu r = Lit("2*a+a[i-1]+g");
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.arbre, "(((2*a)+a[(i-1)])+g)");
    // SetUp cleared this flag, so it was the reading of a that raised it.
    EXPECT_TRUE(ParamModeleUtilise);

    // The normal parameter a was accepted with an index above; the global parameter g is refused
    // one.
    EXPECT_EQ(Lit("g[1]").message, "Forbidden outside variables");
    EXPECT_EQ(Lit("w*t").message, "Unknown variable: w");
    RecupereParam = true;
    r = Lit("w*t");
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_TRUE(fonction.depend.test(112));
    // Recovering w makes the expression depend on slot 2 but must not bring that slot into the
    // count.
    EXPECT_EQ(NbreParametres[ParamNormal], 1);
}

// Whether a built-in name is accepted depends on context: f is unknown on its own but valid inside
// MOYF, and Δt and PEIGNE require simulation mode.
TEST_F(Parseur, QuantitesInternesPermises)
{
    EXPECT_TRUE(Lit("i+Npoints+iPage").ok);
    EXPECT_TRUE(Lit("MOYF(f)").ok);
    modeAcquisition = acqSimulation;
    EXPECT_EQ(Lit("Δt*PEIGNE(1,2)").arbre, "(Δt*#44(g:1,d:2))");

    // A quantity of the user named i now competes with the built-in row index. The user's one wins
    // as long as depend allows it.
    Ajoute("i");
    EXPECT_EQ(Lit("i").arbre, "i");
    EXPECT_TRUE(fonction.depend.test(NbreGrandeurs - 1));
    BoucleEnCours = true;
    // With depend empty the user's i is not allowed, and in a running loop the name then means the
    // row index. AnalyseExpression is called directly because Lit would allow every quantity
    // again.
    fonction.depend.reset();
    fonction.expression = "i";
    int pos = 0, lon = 0;
    ASSERT_TRUE(AnalyseExpression(fonction, pos, lon));
    EXPECT_EQ(fonction.calcul->Pvar, tabGrandeurs[cIndiceLigne]);
}

// The dummy variable s exists only while its integral is being read. The reader lends it the
// built-in quantity cMuette, then gives that quantity back its name i.
TEST_F(Parseur, VariableMuetteDIntegrale)
{
    const Lu r = Lit("INTGD(s,0,1,s*x)");
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    // The tree is printed after the reading, when the name has been restored, so s shows as i.
    EXPECT_EQ(r.arbre, "#39(x:i,g:(i*x),d:0,f:1)");
    EXPECT_EQ(fonction.calcul->varx, tabGrandeurs[cMuette]);
    EXPECT_EQ(Lit("INTGD(s,0,1,zz)").message, "Unknown variable: zz");
    // The previous reading failed halfway through the integral, and the name must be restored in
    // that case too.
    EXPECT_EQ(tabGrandeurs[cMuette]->nom, "i");
    EXPECT_EQ(Lit("s").message, "Unknown variable: s");
}

TEST_F(Parseur, PageDUnCalculDePages)
{
    CreePages(2, 10);
    // In this mode PAGE(n) and x(n) are accepted; the error table shows both refused without it.
    modeCalculPage = true;
    struct Cas {
        const char* texte;
        const char* arbre;
    };
    // A page that does not exist gives a missing value rather than a read past the pages.
    const Cas cas[] = {{"PAGE(2)", "#34(g:2)"},  {"PAGE(5)", "#34(g:nan)"},  {"page(-1)", "#34(g:nan)"},
                       {"x(1)", "#50(x:x,g:1)"}, {"x(3)", "#50(x:x,g:nan)"}, {"x(1+1)", "#50(x:x,g:(1+1))"}};
    // With two pages, the literal numbers 5, -1 and 3 become nan at reading time. The sum 1+1 is
    // not a literal and stays in the tree as it is.
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        const Lu r = Lit(c.texte);
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_EQ(r.arbre, c.arbre);
    }
    EXPECT_EQ(Lit("PAGE(x)").message, "page(number)");
    EXPECT_EQ(Lit("k(1)").message, "Forbidden outside variables");
}

// The last two arguments of Lit give the order and the quantity being defined. Order -1 reads a
// recurrence, whose y[i-1] prints with braces as its own kind of node; order 1 reads a
// differential equation, which creates y' if needed; order 0 with y defined allows SOLVE on y.
TEST_F(Parseur, EquationsEtRecurrences)
{
    Lu r = Lit("y[i-1]+1", false, -1, y);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.arbre, "(y{(i-1)}+1)");

    const int avant = NbreGrandeurs;
    r = Lit("-y+y'", false, 1, y);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    ASSERT_NE(fonction.addrYp, nullptr);
    EXPECT_EQ(fonction.addrYp->nom, "y'");
    EXPECT_EQ(NbreGrandeurs, avant + 1);

    // Lit resets addrY but not addrYp, so the derivative found by the previous reading has to be
    // cleared by hand.
    fonction.addrYp = nullptr;
    r = Lit("SOLVE(y^2=2,0,1)", false, 0, y);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.arbre, "#26(y:y,g:(SQR(y)-2),d:0,f:1)");

    // A quantity whose name is literally x[0] takes precedence over indexing x; x[1], which is no
    // one's name, remains an access to row 1.
    Ajoute("x[0]", Constante);
    EXPECT_EQ(Lit("x[0]+x[1]").arbre, "(x[0]+x[#1])");
}

// The parenthesis decides: sum alone is the quantity, SUM( is the function.
TEST_F(Parseur, NomsDeFonctionsLibresPourLesQuantites)
{
    // An English column-function name may name a quantity.
    Ajoute("sum");
    EXPECT_EQ(Lit("2*sum").arbre, "(2*sum)");
    EXPECT_EQ(Lit("SUM(x)").arbre, "#5(g:x)");
    TCodeFonctionGlb code;
    // With its third argument true the lookup turns down sum, which leaves the name free for a
    // quantity. The calls below omit the argument and match whatever the case.
    EXPECT_FALSE(ChercheFonctionGlb("sum", code, true));
    EXPECT_TRUE(ChercheFonctionGlb("bitalea", code) && code == cBitAlea);
    EXPECT_TRUE(ChercheFonctionGlb("Filter", code) && code == Filtrage);
}
