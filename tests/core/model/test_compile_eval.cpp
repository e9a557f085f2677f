/*
 * Checks how expression trees are evaluated one row at a time, for real and complex values. Trees
 * are built node by node or compiled from text, then evaluated and compared with results worked
 * out by hand, NaN standing for a missing value. Results also depend on global state that the
 * tests set beforehand: the angle and SI switches, the page and model tables, and the current
 * values that AffecteLigne and AffecteLigneFFT load from a row. The last test goes the other way
 * and has calculLigne write its results into a page.
 */
#include "test_compile_eval_outils.h"

#include "util/erreurs.h"

#include <numbers>

namespace {

Pelement Operation(char16_t op, double a, double b)
{
    return NouvelOperateur(op, NouveauNombre(a), NouveauNombre(b));
}

} // namespace

TEST_F(Evaluation, OperateursSurDesValeursValidesEtInvalides)
{
    struct Cas {
        char16_t op;
        double a, b, attendu;
    };
    const Cas cas[] = {
        {u'/', 1, 0, Inf},
        {u'+', Inf, 1, NaN},
        {u'*', 0, NaN, NaN},
        {u'<', NaN, 1, NaN},
        {u'=', 2, 2, 1},
        {u'=', 2, 3, -1},
        {u'<', 1, 2, 1},
        {u'\u2265', 1, 2, 0},
        {u'\u2264', 2, 2, 1},
        {u'>', 2.4, 2.1, 1},
        {u'A', 5, 3, 1},
        {u'O', 5, 3, 7},
        {u'X', 5, 3, 6},
        {u'N', 5, 3, -2},
        {u'M', -7, 3, -1},
        {u'M', 7, 0, NaN},
        {u'M', 7.4, 2.5, 1},
        {u'A', 4294967297.0, 1, 1},
        {u'^', 2, -2, 0.25},
        {u'^', -2, 3, -8},
        {u'^', 0, 0, 1},
        {u'^', 0, 2, 0},
        {u'^', -8, 1.0 / 3, NaN},
        {u'^', 4, 0.5, 2},
        {u'&', 1, 0, std::numbers::pi / 2},
        {u'&', -1, 0, -std::numbers::pi / 2},
        {u'?', 1, 2, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(QString(QChar(c.op)).toStdString() + " " + std::to_string(c.a) + " " +
                     std::to_string(c.b));
        Pelement p = Operation(c.op, c.a, c.b);
        EXPECT_TRUE(MemeValeur(EvalueElement(p), c.attendu, 1e-12)) << EvalueElement(p);
    }
}

TEST_F(Evaluation, AnglesEnDegres)
{
    angleEnDegre = true;
    // Angle sums and differences wrap around the full turn: 350 + 20 = 370 comes back as 10, and
    // 10 - 350 = -340 as 20.
    EXPECT_NEAR(EvalueElement(Operation(u'@', 350, 20)), 10, 1e-9);
    EXPECT_NEAR(EvalueElement(Operation(u'#', 10, 350)), 20, 1e-9);
    EXPECT_NEAR(EvalueElement(Operation(u'&', 1, 1)), 45, 1e-9);
    EXPECT_NEAR(Valeur("sin(30)"), 0.5, 1e-12);
    angleEnDegre = false;
    // With the switch off the turn is 2 pi, so 7 radians become about 0.717.
    EXPECT_NEAR(RameneAngle(7), 7 - 2 * std::numbers::pi, 1e-12);
}

TEST_F(Evaluation, TextesLusPuisEvalues)
{
    Tgrandeur* x = Ajoute("x");
    Pages(1, 4);
    Remplit(x, {1, 2, 3, 4});
    struct Cas {
        const char* texte;
        int ligne;
        double attendu;
    };
    // Rows count from 0, so x=2 holds on row 1, and x*i on row 3 is 4*3 = 12. MOD rounds its
    // operands first: 7.6 MOD 3.4 becomes 8 MOD 3 = 2, where truncating would give 1. Powers group
    // from the left: (2^3)^2 = 64. The value 9223372036854775808 is 2^63, one above the largest
    // signed 64-bit integer, and dividing -2^63 by -1 would overflow that type. A NaN condition,
    // as in sqrt(-x)>0, takes the last branch of IF.
    const Cas cas[] = {
        {"1/0", 0, Inf},
        {"1/0-1/0", 0, NaN},
        {"sqrt(1/0)", 0, NaN},
        {"-7 MOD 3", 0, -1},
        {"7 MOD 0", 0, NaN},
        {"7.6 MOD 3.4", 0, 2},
        // Whole numbers beyond 32 bits keep every digit (exact integer remainders).
        {"1700000000123 MOD 1000", 0, 123},
        {"-1700000000123 MOD 1000", 0, -123},
        {"4294967298 MOD 5", 0, 3},
        {"9223372036854775808 MOD 10", 0, 8},
        {"-9223372036854775808 MOD 1000", 0, -808},
        {"-9223372036854775808 MOD (-1)", 0, 0},
        {"1E20 MOD 7", 0, 2},
        {"5 AND 3", 0, 1},
        {"5 NAND 3", 0, -2},
        {"2^3^2", 0, 64},
        {"sqrt(-1)", 0, NaN},
        {"IF(x=2,10,20)", 1, 10},
        {"IF(x=2,10,20)", 2, 20},
        {"IF(sqrt(-x)>0,10,20)", 1, 20},
        {"PIECEWISE(x<2,0,x<4,1,2)", 0, 0},
        {"PIECEWISE(x<2,0,x<4,1,2)", 2, 1},
        {"PIECEWISE(x<2,0,x<4,1,2)", 3, 2},
        {"x*i", 3, 12},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        EXPECT_TRUE(MemeValeur(Valeur(c.texte, c.ligne), c.attendu, 1e-12)) << Valeur(c.texte, c.ligne);
    }
}

TEST_F(Evaluation, ArbreAbsentOuIncomplet)
{
    // The message is checked too, which EXPECT_THROW cannot do, hence the explicit try and catch.
    try {
        EvalueElement(nullptr);
        FAIL() << "a nil tree must raise";
    } catch (const EMathError& e) {
        EXPECT_EQ(e.message(), "Function not initialized");
    }
    EXPECT_THROW(ValeurElement(nullptr), EMathError);
    // A node without its operand, a text and a loop give NaN without raising.
    Pelement sansOperande = NouvelOperateur(u'+', NouveauNombre(1), nullptr);
    EXPECT_TRUE(std::isnan(EvalueElement(sansOperande)));
    Pelement texte(new Telement(Texte));
    EXPECT_TRUE(std::isnan(EvalueElement(texte)));
    Pelement boucle(new Telement(BoucleFor));
    EXPECT_TRUE(std::isnan(EvalueElement(boucle)));
}

TEST_F(Evaluation, ReferencesIndicees)
{
    Tgrandeur* x = Ajoute("x");
    Tgrandeur* c = Ajoute("c", Constante);
    Pages(2, 3);
    Remplit(x, {10, 20, 30});
    Remplit(x, {-1, -2, -3, -4}, 2);
    // Page 2 now counts four rows against three on page 1.
    tabPages[2]->Fnmes = 4;
    tabPages[1]->ValeurConst[c->indexG] = 5;
    tabPages[2]->ValeurConst[c->indexG] = 6;
    struct Cas {
        const char* texte;
        int ligne;
        double attendu;
    };
    // Rows start at 0 and pages at 1, so c[0] is missing like c[3]. A fractional index is rounded:
    // x[1.5] reads row 2, which is 30. x[3,2] is expected to be NaN although page 2 was given -4
    // for that row.
    const Cas cas[] = {
        {"x[i-1]", 2, 20}, {"x[i-1]", 0, NaN}, {"x[3]", 0, NaN},   {"x[1.5]", 0, 30},
        {"x[1,2]", 0, -2}, {"x[3,2]", 0, NaN}, {"x[1,3]", 0, NaN}, {"x[1,0]", 0, NaN},
        {"c[2]", 0, 6},    {"c[3]", 0, NaN},   {"c[0]", 0, NaN},
    };
    for (const Cas& cas1 : cas) {
        SCOPED_TRACE(cas1.texte);
        EXPECT_TRUE(MemeValeur(Valeur(cas1.texte, cas1.ligne), cas1.attendu))
            << Valeur(cas1.texte, cas1.ligne);
    }
    // With this switch on, a row outside the column counts as 0 instead of NaN.
    valeurNonDefNulle = true;
    EXPECT_EQ(Valeur("x[i-1]", 0), 0);
    EXPECT_EQ(Valeur("x[3]"), 0);
    // A constant of a page that does not exist stays missing.
    EXPECT_TRUE(std::isnan(Valeur("c[3]")));
}

TEST_F(Evaluation, ParametresParPage)
{
    Ajoute("x");
    Pages(2, 1);
    // Parameters are numbered from 1, so a count of 1 makes slot 1 the only one in use.
    NbreParametres[ParamNormal] = 1;
    Tgrandeur* a = tabParametres[ParamNormal][1];
    a->nom = "a";
    tabPages[2]->ValeurParam[ParamNormal][1] = 3.5;
    tabPages[2]->incertParam[1] = 0.25;
    Pelement p = NouvelleGrandeurIndicee(a, nullptr, nullptr, 2);
    EXPECT_EQ(EvalueElement(p), 3.5);
    Pelement u = NouvelleGrandeurIndicee(a, nullptr, nullptr, 2);
    // Only the node type differs from p: the same page number now selects the uncertainty, 0.25,
    // instead of the value, 3.5.
    u->TypeElement = IncertIndicee;
    EXPECT_EQ(EvalueElement(u), 0.25);
    // Numero carries the page to read, and only two pages exist.
    p->Numero = 3;
    EXPECT_TRUE(std::isnan(EvalueElement(p)));
}

TEST_F(Evaluation, UnitesSIAuChargementEtAuxReferences)
{
    Tgrandeur* d = Ajoute("d", Variable, g_experimentale, "km");
    Tgrandeur* t = Ajoute("t", Variable, g_experimentale, "s");
    Pages(1, 2);
    Remplit(d, {1.5, 2});
    Remplit(t, {3, 4});
    tabPages[1]->IncertVar[d->indexG][1] = 0.1;
    uniteSIActive = true;
    // Loading the row applies the scale of the unit to both value and uncertainty: 2 km becomes
    // 2000 and 0.1 km becomes 100. Indexed reads are scaled as well, so d[0] gives 1500, and d/t
    // is 2000/4 = 500.
    AffecteLigne(1);
    EXPECT_EQ(d->valeurCourante, 2000);
    EXPECT_NEAR(d->IncertCourante, 100, 1e-9);
    EXPECT_EQ(t->valeurCourante, 4);
    EXPECT_EQ(Valeur("d[0]", 1), 1500);
    EXPECT_EQ(Valeur("d/t", 1), 500);
}

TEST_F(Evaluation, ChargementDUneLigneDuSpectre)
{
    Tgrandeur* x = Ajoute("x");
    Tgrandeur* y = Ajoute("y");
    Pages(1, 4);
    Remplit(x, {1, 2, 3, 4});
    Remplit(y, {5, 6, 7, 8});
    // Only x receives amplitudes. On row 2 it therefore loads 0.125, while y still loads 7 from
    // its ordinary column.
    tabPages[1]->FFTampl[x->indexG] = {0.5, 0.25, 0.125, 0};
    (*tabGrandeurs[cFrequence]->valeur)[2] = 40;
    AffecteLigneFFT(2);
    EXPECT_EQ(x->valeurCourante, 0.125);
    EXPECT_EQ(y->valeurCourante, 7);
    EXPECT_EQ(tabGrandeurs[cIndiceLigne]->valeurCourante, 2);
    EXPECT_EQ(tabGrandeurs[cFrequence]->valeurCourante, 40);
}

TEST_F(Evaluation, RecurrenceDUnModele)
{
    Tgrandeur* y = Ajoute("y", Variable, g_euler);
    Pages(1, 3);
    Pelement p = NouvelleGrandeurEuler(y, NouveauNombre(1));
    EXPECT_TRUE(std::isnan(EvalueElement(p)));
    // -1 records that no model computes y.
    EXPECT_EQ(p->indexMod, -1);

    Pelement q = NouvelleGrandeurEuler(y, NouveauNombre(1));
    NbreModeles = 2;
    tabModeles[2]->addrY = y;
    tabModeles[2]->valeurYEuler = {7, 8, 9};
    // The model is found by its addrY, and its number is kept in indexMod. Index 1 reads the
    // second of the three values, 8.
    EXPECT_EQ(EvalueElement(q), 8);
    EXPECT_EQ(q->indexMod, 2);
    // Row 3 lies past the end of the three computed values.
    q->IndexLigneE = NouveauNombre(3);
    EXPECT_TRUE(std::isnan(EvalueElement(q)));
    // The model table is global: left as it is, it would keep pointing at the y of this test.
    tabModeles[2]->addrY = nullptr;
    NbreModeles = 0;
}

TEST_F(Evaluation, ValeurComplexe)
{
    Tgrandeur* h = Ajoute("h", ConstanteGlb);
    h->valeurCourante = 3;
    h->valeurCouranteIm = 4;
    struct Cas {
        Pelement arbre;
        double re, im;
    };
    auto j = [] { return Pelement(elementJ); };
    // h stands for 3+4i, so its modulus is 5 and its square is 9 - 16 + 24i = -7 + 24i. The
    // imaginary part stays on the imaginary axis, (0, 4), rather than becoming the real number 4.
    // The root of -4 is 2i here, whereas real evaluation gives NaN for a negative root.
    Cas cas[] = {
        {NouvelOperateur(u'*', NouvelOperateur(u'+', NouveauNombre(1), j()),
                         NouvelOperateur(u'-', NouveauNombre(1), j())),
         2, 0},
        {NouvelleFonction(inverse, j()), 0, -1},
        {NouvelleFonction(absolue, NouvelleGrandeur(h)), 5, 0},
        {NouvelleFonction(imaginaire, NouvelleGrandeur(h)), 0, 4},
        {NouvelleFonction(Carre, j()), -1, 0},
        {NouvelleFonction(racine, NouveauNombre(-4)), 0, 2},
        {NouvelOperateur(u'^', NouvelleGrandeur(h), NouveauNombre(2)), -7, 24},
        {NouvelOperateur(u'<', NouveauNombre(1), NouveauNombre(2)), 1, 0},
        {NouvelleFonction(argument, j()), std::numbers::pi / 2, 0},
    };
    for (Cas& c : cas) {
        Tcomplexe z{};
        ValeurElementComplexe(c.arbre.get(), z);
        EXPECT_NEAR(z.re, c.re, 1e-12);
        EXPECT_NEAR(z.im, c.im, 1e-12);
    }
    Tcomplexe z{};
    // A fractional power of a complex base raises, unlike the whole power 2 above. The temporary
    // tree lives until the end of the full expression, so the raw pointer stays valid during the
    // call.
    EXPECT_THROW(ValeurElementComplexe(NouvelOperateur(u'^', j(), NouveauNombre(0.5)).get(), z), EComplexe);
}

TEST_F(Evaluation, ValeurComplexeDUneConstanteDePage)
{
    Tgrandeur* c = Ajoute("c", Constante);
    Pages(2, 1);
    tabPages[2]->ValeurCourante[c->indexG] = 12;
    // Page 2 holds 12; 3, 0 and 40 fall outside the two pages and must give NaN without raising.
    for (double page : {2.0, 3.0, 0.0, 40.0}) {
        SCOPED_TRACE(page);
        Pelement p = NouvelleFonctionGlb(grandeurPage, NouveauNombre(page), nullptr, nullptr, c, nullptr);
        Tcomplexe z{};
        ValeurElementComplexe(p.get(), z);
        EXPECT_TRUE(MemeValeur(z.re, page == 2 ? 12 : NaN));
    }
}

TEST_F(Evaluation, RecalculDUneLigne)
{
    Tgrandeur* x = Ajoute("x");
    Tgrandeur* y = Ajoute("y", Variable, g_fonction);
    Tgrandeur* z = Ajoute("z", Variable, g_fonction);
    y->fonct->calcul = Compile("2*x");
    y->IncertCalcA->calcul = Compile("2*u(x)");
    x->IncertCalcA->calcul = Compile("0.3");
    x->IncertCalcB->calcul = Compile("0.4");
    Pages(2, 3);
    Remplit(x, {1, 2, 3});
    Lie(2);
    // Cleared by hand so that the check below shows calculLigne setting it again.
    tabPages[1]->ModifiedP = false;
    tabPages[1]->ValeurVar[x->indexG][1] = 10;

    calculLigne(*tabPages[1], 1);
    const Tpage& page = *tabPages[1];
    EXPECT_EQ(page.ValeurVar[y->indexG][1], 20);
    // The two uncertainty formulas combine as a root of squares: sqrt(0.3^2 + 0.4^2) = 0.5. The
    // uncertainty of y is 2*u(x) = 1, so that of x has to be ready first.
    EXPECT_NEAR(page.IncertVar[x->indexG][1], 0.5, 1e-12);
    EXPECT_NEAR(page.IncertVar[y->indexG][1], 1, 1e-12);
    // z has no tree: its row is missing.
    EXPECT_TRUE(std::isnan(page.ValeurVar[z->indexG][1]));
    // Row 0 was not asked for, so y stays missing there even though its x is known.
    EXPECT_TRUE(std::isnan(page.ValeurVar[y->indexG][0]));
    EXPECT_TRUE(page.ModifiedP);
    // The call leaves y bound to the column of the page it calculated, page 1, despite the earlier
    // Lie(2).
    EXPECT_EQ(y->valeur, &tabPages[1]->ValeurVar[y->indexG]);
}
