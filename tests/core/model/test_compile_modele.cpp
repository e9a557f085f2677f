// Model lines, units of parameters, residuals and availability of uncertainties.
#include "compile_outils_test.h"
#include "model/compile_modele.h"
#include "util/statcalc.h"

#include <cmath>

namespace {

// The order in which quantities are added matters: t comes first, so it is the first column, the
// only one the differential lines accept as explanatory variable. Seconds for t and x and metres
// for y are what the expected parameter units are worked out from. The model is kept from one
// compilation to the next within a test, so a test can check that a later line clears what an
// earlier one set.
class Modeles : public DocumentVide {
protected:
    void SetUp() override
    {
        DocumentVide::SetUp();
        // The flag is global; it is set here so that the unit strings expected below do not depend
        // on what another test left in it.
        uniteSIActive = false;
        t = Ajoute("t", Variable, g_experimentale, "s");
        x = Ajoute("x", Variable, g_experimentale, "s");
        y = Ajoute("y", Variable, g_experimentale, "m");
        u = Ajoute("u");
        PrepareParametres();
    }
    void TearDown() override
    {
        // These arrays are global and outlive the fixture, so they go back to their starting state
        // for the next test.
        PrepareParametres();
        DocumentVide::TearDown();
    }
    // As the graph window does before compiling its model lines.
    static void PrepareParametres()
    {
        // Parameters are numbered from 1. inversePermis has to start at true, because compilation
        // is expected to lower it for a parameter that does not merely divide, as in y=tau*t.
        for (int k = 1; k <= NbreMaxParam; ++k) {
            paramInverse[k] = false;
            inversePermis[k] = true;
        }
        inverseAnnule = false;
    }

    struct Compilation {
        bool ok;
        QString message;
        int pos, lon;
    };
    // Compiles one line as if it were the first: the parameter tables are emptied, so the numbers
    // start again at 1, and the inverse flags are reset before compileM reads or changes them. The
    // pool is set at each call, so a test that used ParamGlb does not affect the next compilation.
    Compilation Compile(const QString& ligne, TgenreGrandeur pool = ParamNormal)
    {
        RazParametres();
        PrepareParametres();
        modele.GenreParam = pool;
        Compilation c{};
        c.ok = compileM(modele, ligne, c.pos, c.lon);
        // The message is copied out of the global text at once, since a later compilation can
        // replace it.
        c.message = texteErreurCompile;
        return c;
    }
    // Searches the normal pool only. A name that is not found gives grandeurInconnue, which a
    // caller must rule out before using the result as an index.
    static int Param(const QString& nom)
    {
        for (int k = 1; k <= NbreParametres[ParamNormal]; ++k)
            if (tabParametres[ParamNormal][k]->nom == nom)
                return k;
        return grandeurInconnue;
    }
    // Names come out in table order, so comparing with "a,b" also checks that a was numbered
    // before b.
    static QString Noms(TgenreGrandeur pool)
    {
        QStringList noms;
        for (int k = 1; k <= NbreParametres[pool]; ++k)
            noms << tabParametres[pool][k]->nom;
        return noms.join(',');
    }

    Tmodele modele;
    Tgrandeur* t = nullptr;
    Tgrandeur* x = nullptr;
    Tgrandeur* y = nullptr;
    Tgrandeur* u = nullptr;
};

TEST_F(Modeles, LignesFitteesDessineesEtDifferentielles)
{
    struct Cas {
        const char* ligne;
        bool ajuste;
        const char* parametres;
        TgenreCalcul genre;
        const char* abscisse;
        const char* modelee;
    };
    // The abscissa is the one named in brackets, as in y(t), otherwise the known quantity the
    // expression uses: u for a*cos(u). With no quantity at all, as in y=b, it falls back to t. A
    // line written with := is drawn and not fitted.
    const Cas cas[] = {
        {"y=a*x+b", true, "a,b", g_fonction, "x", "y"},  {"y:=2*x", false, "", g_fonction, "x", "y"},
        {"y(t)=a*t", true, "a", g_fonction, "t", "y"},   {"y = a*x", true, "a", g_fonction, "x", "y"},
        {"y=a*cos(u)", true, "a", g_fonction, "u", "y"}, {"y=b", true, "b", g_fonction, "t", "y"},
        {"x''=-k*x", true, "k", g_diff2, "t", "x"},      {"x'=-k*x", true, "k", g_diff1, "t", "x"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.ligne);
        const Compilation r = Compile(c.ligne);
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_EQ(modele.Ajuste, c.ajuste);
        EXPECT_EQ(Noms(ParamNormal), c.parametres);
        EXPECT_EQ(modele.genreC, c.genre);
        EXPECT_EQ(tabGrandeurs[modele.indexX]->nom, c.abscisse);
        EXPECT_EQ(tabGrandeurs[modele.indexY]->nom, c.modelee);
        // Head, separator and expression put together must give the line back to the character.
        // For "y = a*x" this means that the spaces around the equals sign are kept.
        EXPECT_EQ(modele.enTete + (c.ajuste ? "=" : ":=") + modele.expression, c.ligne);
    }
    ASSERT_TRUE(Compile("x''=-k*x").ok);
    // A second-order equation also needs the first derivative, held as a quantity of its own named
    // x'.
    EXPECT_EQ(tabGrandeurs[modele.indexYp]->nom, "x'");
    ASSERT_TRUE(Compile("y:=2*x").ok);
    EXPECT_TRUE(modele.Implicite);

    // The recurrence form reads earlier rows of the model's own values.
    const Compilation r = Compile("u[i]=u[i-1]+a");
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(modele.enTete, "u[i]");
    // The root of the tree is the sum, so its left operand is the reading of u[i-1], which must be
    // of the recurrence type and not an ordinary variable.
    EXPECT_EQ(modele.calcul->OperG->TypeElement, grandeurEuler);
    EXPECT_EQ(tabGrandeurs[modele.indexY]->nom, "u");
}

TEST_F(Modeles, ErreursDeLigneAvecLeurPosition)
{
    struct Cas {
        const char* ligne;
        const char* message;
        int pos, lon;
    };
    // Position 0 marks an error reported on the start of the line; the others count characters
    // from 1. In y(w)=a*w the faulty w is the third character, hence 3. For "y=a*(" the error lies
    // just past the five characters, hence 6 with length 0. In the last case the whole right side
    // is marked: 8 characters from the third.
    const Cas cas[] = {
        {"y a*x", "Function syntax: name=expression", 0, 1},
        {"w=a*x", "Unknown variable: w", 0, 1},
        {"y(w)=a*w", "Unknown variable: w", 3, 1},
        {"x'''=a", "A differential equation is of the first or second order", 0, 4},
        {"x'(u)=a*x", "The explanatory variable in the differential equations is the first column", 4, 1},
        {"t'=a*t", "The explanatory variable in the differential equations is the first column", 0, 2},
        {"y=", "Empty expression", 3, 1},
        {"y=a*(", ") is missing", 6, 0},
        {"y=a*x)", "syntax error", 6, 1},
        {"u=u[i-1]+a", "Unusable model: a recurrence is written name[i]=...", 3, 8},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.ligne);
        // A leftover head is planted first, so that finding it empty afterwards proves the failed
        // compilation cleared it.
        modele.enTete = "ancien";
        const Compilation r = Compile(c.ligne);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.pos, c.pos);
        EXPECT_EQ(r.lon, c.lon);
        EXPECT_TRUE(modele.enTete.isEmpty());
    }
    // The same kind of equation compiles in the normal pool; only the pool makes it fail here.
    const Compilation r = Compile("y'=a*y", ParamGlb);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "Modeling by function only in parameter space");
}

TEST_F(Modeles, ParametreDiviseurAjusteParSonInverse)
{
    struct Cas {
        const char* ligne;
        bool inverse;
        bool annule;
    };
    // A parameter that only divides is fitted through its inverse. When tau also appears elsewhere
    // the inverse is refused in both orders, but inverseAnnule is raised only when the plain tau
    // comes before the division, as in tau+t/tau.
    const Cas cas[] = {
        {"y=t/tau", true, false},       {"y=t/tau+tau", false, false}, {"y=tau+t/tau", false, true},
        {"y=exp(-t/tau)", true, false}, {"y=tau*t", false, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.ligne);
        ASSERT_TRUE(Compile(c.ligne).ok);
        EXPECT_EQ(paramInverse[Param("tau")], c.inverse);
        EXPECT_EQ(inverseAnnule, c.annule);
        EXPECT_EQ(inversePermis[Param("tau")], c.inverse);
    }
    ASSERT_TRUE(Compile("y=t/tau").ok);
    // The line is written with a division, yet the root operator is a product: the tree now
    // multiplies t by the fitted inverse of tau.
    EXPECT_EQ(modele.calcul->CodeOp, u'*');
}

TEST_F(Modeles, SinusoideEtRolesDeSesParametres)
{
    // The roles are stored as parameter numbers, so each is compared with the number of the
    // parameter of that name. In this form the frequency is f, found among the factors 2*pi*f*t.
    ASSERT_TRUE(Compile("y=A*sin(2*pi*f*t+phi)").ok);
    EXPECT_TRUE(modele.IsSinusoide);
    EXPECT_FALSE(modele.IsCosinus);
    EXPECT_EQ(modele.Amplitude, Param("A"));
    EXPECT_EQ(modele.Phase, Param("phi"));
    EXPECT_EQ(modele.PeriodeOuFrequence, Param("f"));

    // Without a phase parameter the line is not taken for a sinusoid, although it has an amplitude
    // and w*t.
    ASSERT_TRUE(Compile("y=A*sin(w*t)").ok);
    EXPECT_FALSE(modele.IsSinusoide);

    // Written neither w*t nor t/T, the frequency is the parameter of the argument named like
    // one; an offset named like one, outside the sine, is not.
    ASSERT_TRUE(Compile("y=T0+A*sin(2*pi*t*f+phi)").ok);
    EXPECT_TRUE(modele.IsSinusoide);
    EXPECT_EQ(modele.PeriodeOuFrequence, Param("f"));

    ASSERT_TRUE(Compile("y=A*sin(w*t+phi)").ok);
    EXPECT_TRUE(modele.IsSinusoide);
    EXPECT_EQ(modele.PeriodeOuFrequence, Param("w"));

    // The period divides time and would be fitted through its inverse: it keeps its own value.
    ASSERT_TRUE(Compile("y=A*cos(2*pi*t/P-phi)").ok);
    EXPECT_TRUE(modele.IsSinusoide);
    EXPECT_TRUE(modele.IsCosinus);
    EXPECT_EQ(modele.PeriodeOuFrequence, Param("P"));
    EXPECT_FALSE(paramInverse[Param("P")]);
    EXPECT_TRUE(inverseAnnule);
}

// A line written name[i]=... is a recurrence: no parameter through its inverse, no sinusoid.
TEST_F(Modeles, RecurrenceEcriteAvecSonIndice)
{
    // A true sinusoid is compiled first so that the model holds IsSinusoide at true; the checks in
    // the loop then show that a recurrence resets it, even one that contains a sine with a phase.
    ASSERT_TRUE(Compile("y=A*sin(w*t+phi)").ok);
    ASSERT_TRUE(modele.IsSinusoide);
    for (const char* ligne : {"u[i]=u[i-1]/tau+a", "u[i]=A*sin(w*t+phi)+u[i-1]/tau"}) {
        SCOPED_TRACE(ligne);
        const Compilation r = Compile(ligne);
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_EQ(modele.genreC, g_euler);
        EXPECT_FALSE(modele.Implicite);
        EXPECT_FALSE(modele.IsSinusoide);
        EXPECT_FALSE(paramInverse[Param("tau")]);
        EXPECT_FALSE(inverseAnnule);
        EXPECT_EQ(tabGrandeurs[modele.indexY]->nom, "u");
    }
    // The division by tau stays in the tree.
    const Telement* racine = modele.calcul.get();
    ASSERT_EQ(racine->TypeElement, Operateur);
    // The tree is that of the last line of the loop, whose root adds the sine and u[i-1]/tau. Its
    // right operand is therefore the division, which would be a product if tau had been fitted
    // through its inverse.
    EXPECT_EQ(racine->OperD->CodeOp, u'/');

    // Without "[i]" a model line is no recurrence, as before.
    const Compilation r = Compile("u=u[i-1]/tau+a");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "Unusable model: a recurrence is written name[i]=...");
}

TEST_F(Modeles, UnitesDesParametresTireesDesModeles)
{
    // CalculUnitesParam takes no argument and works on the models of the document, so the line is
    // compiled into slot 1 with the count at 1, and not into the fixture's own model.
    NbreModeles = 1;
    Tmodele& m = *tabModeles[1];
    m.GenreParam = ParamNormal;
    int pos = 0, lon = 0;

    RazParametres();
    ASSERT_TRUE(compileM(m, "y=a*x+b", pos, lon));
    CalculUnitesParam();
    // Numbers follow the order of appearance, a then b. With y in m and x in s, a*x must be in m,
    // so a is in m/s and b in m.
    const Tgrandeur* a = tabParametres[ParamNormal][1];
    const Tgrandeur* b = tabParametres[ParamNormal][2];
    EXPECT_TRUE(a->Correct);
    EXPECT_EQ(a->nomUnite(), QString::fromUtf8("m/s"));
    EXPECT_EQ(b->nomUnite(), "m");

    // Fitted through its inverse, the parameter is shown in the unit of its own value.
    RazParametres();
    // The inverse flags belong to the previous line and must be reset before tau can be accepted
    // as a divisor.
    PrepareParametres();
    ASSERT_TRUE(compileM(m, "y=2*t/tau", pos, lon));
    ASSERT_TRUE(paramInverse[1]);
    CalculUnitesParam();
    // From y=2*t/tau, tau has the unit of t/y, that is s/m. The fitted inverse would be in m/s, so
    // this also checks that the unit has been turned round.
    EXPECT_EQ(tabParametres[ParamNormal][1]->nomUnite(), QString::fromUtf8("s⋅m⁻¹"));

    Ajoute("w", Variable, g_experimentale, "kg");
    Ajoute("f", Variable, g_experimentale, "%");
    RazParametres();
    // The bracket adds seconds to kilograms, so no unit of c can make the line homogeneous and
    // Correct must fall to false.
    ASSERT_TRUE(compileM(m, "y=c*(t+w)", pos, lon));
    CalculUnitesParam();
    EXPECT_FALSE(tabParametres[ParamNormal][1]->Correct);

    // Clearing the units also lifts the error mark, so the parameter is correct again with an
    // empty unit.
    RazUnitesParam();
    EXPECT_TRUE(tabParametres[ParamNormal][1]->Correct);
    EXPECT_TRUE(tabParametres[ParamNormal][1]->nomUnite().isEmpty());

    // A parameter inside a function of a product of two fixed factors, or under a root with the
    // quantity it divides (T = 2π√(m/k), m in kg, T in s: k in kg⋅s⁻², that is N/m).
    struct Cas {
        const char* ligne;
        const char* parametre;
        const char* unite;
    };
    const Cas cas[] = {
        {"y=exp(-t/tau)*cos(2*pi*5*t)", "tau", "s"},
        {"x=2*pi*sqrt(w/k)", "k", "N/m"},
        {"x=2*pi*(w/k)^0.5", "k", "N/m"},
        {"y=A*exp(-t/tau)*cos(2*pi*t/T)", "T", "s"},
        // y in m against a fraction in %: c is 100 m per unit of fraction, not "m".
        {"y=c*f", "c", "hm"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.ligne);
        RazParametres();
        PrepareParametres();
        ASSERT_TRUE(compileM(m, QString::fromUtf8(c.ligne), pos, lon)) << texteErreurCompile.toStdString();
        CalculUnitesParam();
        const int k = Param(QString::fromUtf8(c.parametre));
        // The table must not be indexed with the value that stands for an unknown name.
        ASSERT_NE(k, grandeurInconnue);
        const Tgrandeur& p = *tabParametres[ParamNormal][k];
        EXPECT_TRUE(p.Correct);
        EXPECT_EQ(p.nomUnite().toStdString(), c.unite);
    }
}

TEST_F(Modeles, UnitesDesParametresGlobaux)
{
    Tgrandeur* masse = Ajoute("masse", Constante, g_experimentale, "kg");
    Tgrandeur* periode = Ajoute("periode", Constante, g_experimentale, "s");
    NbreModelesGlb = 1;
    Tmodele& m = *tabModelesGlb[1];
    int pos = 0, lon = 0;
    RazParametres();
    ASSERT_TRUE(compileM(m, "periode=k*masse", pos, lon)) << texteErreurCompile.toStdString();
    // Between pages a constant takes one value per page, so it can serve as abscissa: masse is
    // used here just as x is in a page model. The unit of k is then that of periode/masse, s/kg.
    EXPECT_EQ(m.indexX, masse->indexG);
    EXPECT_EQ(Noms(ParamGlb), "k");
    CalculUnitesParamGlb();
    EXPECT_EQ(tabParametres[ParamGlb][1]->nomUnite(), QString::fromUtf8("s/kg"));
    EXPECT_EQ(m.indexY, periode->indexG);
    // The count is global, so it goes back to zero to leave no global model behind.
    NbreModelesGlb = 0;
}

// The parameter graph fits the page parameters against each other before the graph of the pages
// has derived their units (a document just opened): their units come from the page models all
// the same, and so do those of the global parameters.
TEST_F(Modeles, UnitesDesParametresGlobauxDesParametresDesPages)
{
    Ajoute("b", Constante, g_experimentale, "kg/s");
    NbreModeles = 1;
    Tmodele& page = *tabModeles[1];
    page.GenreParam = ParamNormal;
    int pos = 0, lon = 0;
    RazParametres();
    ASSERT_TRUE(compileM(page, "y=A*exp(-t/tau)", pos, lon));
    // The page units are wiped on purpose, which leaves CalculUnitesParamGlb to derive them itself
    // before it can find the unit of c.
    RazUnitesParam();
    NbreModelesGlb = 1;
    Tmodele& glb = *tabModelesGlb[1];
    ASSERT_TRUE(compileM(glb, "tau(b)=c/b", pos, lon)) << texteErreurCompile.toStdString();
    ASSERT_EQ(Noms(ParamGlb), "c");
    CalculUnitesParamGlb();
    // A is parameter 1 and tau parameter 2. As t/tau has no unit, tau is in s, and c=tau*b is in s
    // times kg/s, that is kg.
    EXPECT_EQ(tabParametres[ParamNormal][2]->nomUnite(), "s");
    EXPECT_EQ(tabParametres[ParamGlb][1]->nomUnite(), "kg");
    // b in g/s: the values fitted make c a number of grams.
    tabGrandeurs[IndexNom("b")]->AffecteNomUnite("g/s");
    CalculUnitesParamGlb();
    EXPECT_EQ(tabParametres[ParamGlb][1]->nomUnite(), "g");

    // A page model without amplitude: tau is found through the exponential all the same.
    tabGrandeurs[IndexNom("b")]->AffecteNomUnite("kg/s");
    // Emptying the tables removes tau and c together, so both lines are compiled again, the page
    // model first because the global line refers to tau by name. Without A, tau is now parameter
    // 1.
    RazParametres();
    ASSERT_TRUE(compileM(page, "y=exp(-t/tau)*cos(2*pi*5*t)", pos, lon));
    RazUnitesParam();
    ASSERT_TRUE(compileM(glb, "tau(b)=c/b", pos, lon)) << texteErreurCompile.toStdString();
    CalculUnitesParamGlb();
    EXPECT_EQ(tabParametres[ParamNormal][1]->nomUnite(), "s");
    EXPECT_EQ(tabParametres[ParamGlb][1]->nomUnite(), "kg");
    NbreModelesGlb = 0;
    NbreModeles = 0;
}

// ---- Residuals and uncertainties

class IncertitudesModele : public Modeles {
protected:
    void SetUp() override
    {
        Modeles::SetUp();
        c = Ajoute("c", Constante);
        CreePages(2, 5);
        for (int i = 0; i < 5; ++i) {
            Colonne(t)[i] = i;
            Colonne(x)[i] = i;
            // Row 0 gives 0.9 instead of 1, row 1 gives 3.1 instead of 3.
            Colonne(y)[i] = 2 * i + 1 + (i % 2 ? 0.1 : -0.1);
        }
    }
    // Both helpers return the column of page 1 by reference, so filling the result changes the
    // page itself.
    static TVecteur& Colonne(const Tgrandeur* g) { return tabPages[1]->ValeurVar[g->indexG]; }
    static TVecteur& Incert(const Tgrandeur* g) { return tabPages[1]->IncertVar[g->indexG]; }

    Tgrandeur* c = nullptr;
};

TEST_F(IncertitudesModele, QuantitesQuiOntUneIncertitude)
{
    EXPECT_FALSE(IncertDefinie(*x));
    std::fill(Incert(x).begin(), Incert(x).end(), 0.1);
    EXPECT_TRUE(IncertDefinie(*x));

    tabPages[1]->EcritNmes(300);
    // The rows gained by going from 5 to 300 have no uncertainty yet, so the column is filled
    // again over its whole length.
    std::fill(Incert(x).begin(), Incert(x).end(), 0.1);
    Incert(x)[129] = std::nan("");
    EXPECT_TRUE(IncertDefinie(*x)) << "a NaN past the first 129 rows does not count";
    // Row 128 is the last one looked at and row 129 the first one ignored; the two checks pin down
    // this limit.
    Incert(x)[128] = std::nan("");
    EXPECT_FALSE(IncertDefinie(*x));
    Incert(x)[128] = 0.1;

    tabPages[1]->IncertConst[c->indexG] = 0.5;
    // A constant needs an uncertainty on each active page. Page 2 lacks one, so the answer is no
    // until that page is made inactive.
    tabPages[2]->IncertConst[c->indexG] = std::nan("");
    EXPECT_FALSE(IncertDefinie(*c));
    tabPages[2]->Active = false;
    EXPECT_TRUE(IncertDefinie(*c));

    EXPECT_TRUE(IncertDefinie(*tabParametres[ParamNormal][1]));
    EXPECT_FALSE(IncertCalculee(*u));
    // An expression is enough: u counts as having an uncertainty although no value was written in
    // its column.
    u->IncertCalcB->expression = "0.2";
    EXPECT_TRUE(IncertCalculee(*u));
    EXPECT_TRUE(IncertDefinie(*u));

    // A calculated quantity has one when everything it uses has one.
    Tgrandeur* v = Ajoute("v", Variable, g_fonction);
    // The dependencies are set by hand in place of a compiled formula. x and u both have an
    // uncertainty at this point and t has none, so adding t is enough to change the answer.
    v->fonct->depend.set(x->indexG);
    v->fonct->depend.set(u->indexG);
    EXPECT_TRUE(IncertDefinie(*v));
    v->fonct->depend.set(t->indexG);
    EXPECT_FALSE(IncertDefinie(*v));
    // Formulas that come back to themselves through others give no uncertainty, and end.
    Tgrandeur* p = Ajoute("p", Variable, g_fonction);
    Tgrandeur* q = Ajoute("q", Variable, g_fonction);
    Tgrandeur* r = Ajoute("r", Variable, g_fonction);
    p->fonct->depend.set(q->indexG);
    q->fonct->depend.set(r->indexG);
    r->fonct->depend.set(p->indexG);
    EXPECT_FALSE(IncertDefinie(*p));

    v->fonct->genreC = g_integrale;
    // With t removed, v depends again on x and u alone, which gave true for a plain function. The
    // false expected now comes from the integral type itself.
    v->fonct->depend.reset(t->indexG);
    EXPECT_FALSE(IncertDefinie(*v));
}

TEST_F(IncertitudesModele, ResidusPonderesOuNon)
{
    Tmodele& m = modele;
    ASSERT_TRUE(Compile("y=a*x+b").ok);
    Tpage& page = *tabPages[1];
    // Bounds are row numbers from 0, both included: 0 to 4 covers five points.
    page.Debut[1] = 0;
    page.Fin[1] = 4;
    page.ValeurTheorique[1].assign(5, 0);
    // No fit is run. The theoretical values and the number of parameters are supplied by hand, so
    // the expected residuals are exact.
    for (int i = 0; i < 5; ++i)
        page.ValeurTheorique[1][i] = 2 * i + 1;
    m.NbreParamModele = 2;
    std::fill(Incert(y).begin(), Incert(y).end(), 0.1);

    CalculResidu(m, 1);
    const TcalculStatistiqueResidu& r = *m.ResiduStat;
    ASSERT_TRUE(r.StatOK);
    EXPECT_EQ(r.Nbre(), 5);
    EXPECT_TRUE(r.avecIncertY);
    EXPECT_FALSE(r.avecIncertX);
    for (int j = 0; j < 5; ++j) {
        // A residual is the measured value minus the theoretical one: 0.9-1=-0.1 on row 0. Divided
        // by the uncertainty 0.1 it gives the normalised value -1.
        EXPECT_NEAR(r.Residus[j], j % 2 ? 0.1 : -0.1, 1e-12);
        EXPECT_NEAR(r.ResidusNS[j], j % 2 ? 1 : -1, 1e-10);
        EXPECT_EQ(r.incertitudesY[j], 0.1);
    }

    y->IncertCalcA->expression = "0";
    CalculResidu(m, 1);
    EXPECT_FALSE(m.ResiduStat->avecIncertY) << "a type-A uncertainty of 0 leaves the fit unweighted";

    // Two points for two parameters leave no degree of freedom, so no statistics can be given.
    page.Fin[1] = 1;
    CalculResidu(m, 1);
    EXPECT_FALSE(m.ResiduStat->StatOK);
}

TEST_F(IncertitudesModele, Chi2PrendLesMesuresSansIncertitudeCommeExactesSansLesEcrire)
{
    // Here c is the constant of the fixture and not a parameter, so the model uses three measured
    // quantities, none of which has an uncertainty.
    ASSERT_TRUE(Compile("y=a*x+c").ok);
    EXPECT_FALSE(chi2Permis(modele)) << "y has no uncertainty";
    std::fill(Incert(y).begin(), Incert(y).end(), 0.1);
    // Giving one to y is enough, although x and c still have none. The missing values must remain
    // missing in the pages, since writing zeros there would make IncertDefinie answer differently
    // afterwards.
    EXPECT_TRUE(chi2Permis(modele));
    EXPECT_TRUE(std::isnan(Incert(x)[0]));
    EXPECT_TRUE(std::isnan(Incert(x)[4]));
    EXPECT_TRUE(std::isnan(tabPages[2]->IncertConst[c->indexG]));
    EXPECT_FALSE(IncertDefinie(*x));

    Tgrandeur* v = Ajoute("v", Variable, g_fonction);
    v->fonct->depend.set(t->indexG);
    ASSERT_TRUE(Compile("y=a*v").ok);
    EXPECT_FALSE(chi2Permis(modele)) << "a calculated quantity without uncertainty cannot be given one";
}

} // namespace
