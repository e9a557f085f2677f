/*
 * Checks what the analysis of a formula tree reports: its kind of result, its kind of calculation,
 * the quantities it depends on, the column where its data start, and the replacement of a variable
 * by its formula. Trees are built by hand with the small helpers, so no formula text is parsed. A
 * tree is stored in the calcul of the calculated quantity y, the analysis method runs on y's
 * fonct, and the tests read the fields it wrote. The dependency search is the exception: its
 * depend bits are set directly, without trees.
 */
#include "compile_outils_test.h"

#include <functional>

namespace {

Pelement OpBinaire(char16_t op, Pelement a, Pelement b)
{
    return NouvelOperateur(op, std::move(a), std::move(b));
}

Pelement G(Tgrandeur* g)
{
    return NouvelleGrandeur(g);
}

Pelement N(double v)
{
    return NouveauNombre(v);
}

// g[i op n]
Pelement Indicee(Tgrandeur* g, char16_t op, double n)
{
    // The index is a tree of its own, here i op n with i taken from tabGrandeurs[cIndiceLigne]:
    // Indicee(y, u'-', 1) builds y[i-1]. A fixed row such as x[2] has no index tree and passes its
    // number as the last argument instead.
    return NouvelleGrandeurIndicee(g, OpBinaire(op, G(tabGrandeurs[cIndiceLigne]), N(n)), nullptr, 0);
}

// g[i]
Pelement IndiceeI(Tgrandeur* g)
{
    return NouvelleGrandeurIndicee(g, G(tabGrandeurs[cIndiceLigne]), nullptr, 0);
}

// The order of the Ajoute calls fixes the indexes, x at 0, t at 1, c at 2 and y at 3, and the
// search for the start of the data relies on them.
class Analyse : public DocumentVide {
protected:
    void SetUp() override
    {
        DocumentVide::SetUp();
        x = Ajoute("x");
        t = Ajoute("t");
        c = Ajoute("c", Constante);
        y = Ajoute("y", Variable, g_fonction);
        NbreParametres[ParamNormal] = 1;
        a = tabParametres[ParamNormal][1];
        a->nom = "a";
        glb = tabParametres[ParamGlb][1];
    }
    Tgrandeur *x = nullptr, *t = nullptr, *c = nullptr, *y = nullptr, *a = nullptr, *glb = nullptr;
};

} // namespace

TEST_F(Analyse, GenreFonctionClasseLExpression)
{
    struct Cas {
        const char* texte;
        // A builder rather than a tree, since calcul takes ownership of the tree it is given. The
        // lambdas capture the fixture by reference, so they read x, t, c and y as SetUp left them.
        std::function<Pelement()> arbre;
        TgenreGrandeur gf;
        TgenreCalcul genreC;
        bool systeme;
        bool calculGlb;
    };
    const Cas cas[] = {
        {"y[i-1]+1", [&] { return OpBinaire(u'+', Indicee(y, u'-', 1), N(1)); }, Variable, g_euler, true, false},
        // An earlier data column read at an earlier row is known before the function: no recurrence,
        // whichever side of the operator it is written on.
        {"x[i-1]*2", [&] { return OpBinaire(u'*', Indicee(x, u'-', 1), N(2)); }, Variable, g_fonction, false,
         false},
        {"x[i]-x[i-1]", [&] { return OpBinaire(u'-', IndiceeI(x), Indicee(x, u'-', 1)); }, Variable,
         g_fonction, false, false},
        {"x[i-1]-y[i-1]", [&] { return OpBinaire(u'-', Indicee(x, u'-', 1), Indicee(y, u'-', 1)); }, Variable,
         g_euler, true, false},
        {"y[i-1]-x[i]", [&] { return OpBinaire(u'-', Indicee(y, u'-', 1), IndiceeI(x)); }, Variable,
         g_euler, true, false},
        {"x[i+1]-x", [&] { return OpBinaire(u'-', Indicee(x, u'+', 1), G(x)); }, Variable, g_fonction, false, false},
        {"x*c", [&] { return OpBinaire(u'*', G(x), G(c)); }, Variable, g_fonction, false, false},
        {"c*a", [&] { return OpBinaire(u'*', G(c), G(a)); }, Constante, g_fonction, false, false},
        {"3*glb", [&] { return OpBinaire(u'*', N(3), G(glb)); }, ConstanteGlb, g_fonction, false, false},
        {"x[2]", [&] { return NouvelleGrandeurIndicee(x, nullptr, nullptr, 2); }, Constante, g_fonction,
         false, false},
        {"IF(x>0,c,2)", [&] { return NouveauSiAlorsSinon(OpBinaire(u'>', G(x), N(0)), G(c), N(2)); }, Variable,
         g_fonction, false, false},
        {"MOY(x)", [&] { return NouvelleFonctionGlb(Moyenne, G(x), nullptr, nullptr, nullptr, nullptr); },
         Constante, g_fonction, false, false},
        {"MOY(c)", [&] { return NouvelleFonctionGlb(Moyenne, G(c), nullptr, nullptr, nullptr, nullptr); },
         ConstanteGlb, g_fonction, false, false},
        {"PENTE(x,t)", [&] { return NouvelleFonctionGlb(Pente, nullptr, nullptr, nullptr, t, x); }, Constante,
         g_fonction, false, true},
        {"1+PENTE(x,t)",
         [&] { return OpBinaire(u'+', N(1), NouvelleFonctionGlb(Pente, nullptr, nullptr, nullptr, t, x)); },
         Constante, g_fonction, false, true},
        {"DIFF(x,t)", [&] { return NouvelleFonctionGlb(Derivee, nullptr, nullptr, nullptr, t, x); }, Variable,
         g_derivee, false, false},
        {"INTG(x,t,0)", [&] { return NouvelleFonctionGlb(Integrale, G(x), N(0), nullptr, t, nullptr); },
         Constante, g_integrale, false, false},
        {"EquaDiff1", [&] { return NouvelleFonctionGlb(EquaDiff1, G(x), nullptr, nullptr, c, nullptr); },
         Variable, g_diff1, true, false},
        {"SOLVE",
         [&] { return NouvelleFonctionGlb(Equation, OpBinaire(u'-', G(a), G(x)), nullptr, nullptr, nullptr, a); },
         Variable, g_equation, false, false},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.texte);
        Tfonction& f = *y->fonct;
        f.calcul = k.arbre();
        // Each output starts from a value that has to change in at least one case, so a field the
        // analysis forgot to write shows up. genreC is not reset and keeps the previous case's
        // value: g_euler from y[i-1]+1 must turn back into g_fonction for x[i-1]*2.
        f.isSysteme = false;
        f.ContientCalculGlb = true;
        TgenreGrandeur gf = indiceBoucle;
        f.genreFonction(gf);
        EXPECT_EQ(gf, k.gf);
        EXPECT_EQ(f.genreC, k.genreC);
        EXPECT_EQ(f.isSysteme, k.systeme);
        EXPECT_EQ(f.ContientCalculGlb, k.calculGlb);
    }
}

// typeGlb keeps the kind of the operand, not of the result: the mean of x is a Constante, yet its
// node records Variable because x changes from row to row.
TEST_F(Analyse, LeTypeDeLaMoyenneSuitSonOperande)
{
    y->fonct->calcul = NouvelleFonctionGlb(Moyenne, G(x), nullptr, nullptr, nullptr, nullptr);
    TgenreGrandeur gf;
    y->fonct->genreFonction(gf);
    EXPECT_EQ(y->fonct->calcul->typeGlb, Variable);

    y->fonct->calcul = NouvelleFonctionGlb(Moyenne, G(c), nullptr, nullptr, nullptr, nullptr);
    y->fonct->genreFonction(gf);
    EXPECT_EQ(y->fonct->calcul->typeGlb, Constante);
}

// No tree is assigned to y here. A g_forward function keeps its kind and still counts as Variable,
// while another kind such as g_derivee falls back to g_fonction with a ConstanteGlb result.
TEST_F(Analyse, SansArbre)
{
    TgenreGrandeur gf;
    y->fonct->genreC = g_forward;
    y->fonct->genreFonction(gf);
    EXPECT_EQ(gf, Variable);
    EXPECT_EQ(y->fonct->genreC, g_forward);

    y->fonct->genreC = g_derivee;
    y->fonct->genreFonction(gf);
    EXPECT_EQ(gf, ConstanteGlb);
    EXPECT_EQ(y->fonct->genreC, g_fonction);
}

TEST_F(Analyse, DependanceDesQuantitesNommees)
{
    // x + t[i-1]*a + MOY(c) + DIFF(x,t): the index tree and the operand of MOY are not walked.
    Tfonction& f = *y->fonct;
    f.calcul = OpBinaire(u'+',
                  OpBinaire(u'+', OpBinaire(u'+', G(x), OpBinaire(u'*', Indicee(t, u'-', 1), G(a))),
                     NouvelleFonctionGlb(Moyenne, G(c), nullptr, nullptr, nullptr, nullptr)),
                  NouvelleFonctionGlb(Derivee, nullptr, nullptr, nullptr, t, x));
    f.SetDependF();
    EXPECT_TRUE(f.depend.test(x->indexG));
    EXPECT_TRUE(f.depend.test(t->indexG));
    // A parameter is marked by its place in tabGrandeurs, 111 for a, as the last check of this
    // block confirms.
    EXPECT_TRUE(f.depend.test(111));
    EXPECT_FALSE(f.depend.test(c->indexG));
    EXPECT_FALSE(f.depend.test(cIndiceLigne));
    // DIFF(x,t) names t and x again without adding a bit, so x, t and a make three.
    EXPECT_EQ(f.depend.count(), 3u);
    EXPECT_EQ(tabGrandeurs[111], a);

    // Operands of the signal functions are walked.
    f.calcul = NouvelleFonctionGlb(cCreneau, G(t), G(c), G(x), nullptr, nullptr);
    // The second call has to clear the first result: t, c and x give 3, but a leftover bit 111
    // would make 4.
    f.SetDependF();
    EXPECT_EQ(f.depend.count(), 3u);
}

TEST_F(Analyse, DebutDesDonnees)
{
    // x (0), t (1) experimental; y (3) = t*2; z = y + x; w = y; r = r[i-1] + t.
    Tgrandeur* z = Ajoute("z", Variable, g_fonction);
    Tgrandeur* w = Ajoute("w", Variable, g_fonction);
    Tgrandeur* r = Ajoute("r", Variable, g_euler);
    y->fonct->depend.set(t->indexG);
    // z reaches t (1) through y and x (0) directly, and the expected start is x. The constant c
    // also has a bit but gives no start.
    z->fonct->depend.set(y->indexG).set(x->indexG).set(c->indexG);
    w->fonct->depend.set(y->indexG);
    // r depends on itself, so the search must not follow that bit without end; it still has to
    // find t.
    r->fonct->depend.set(r->indexG).set(t->indexG);
    EXPECT_EQ(y->fonct->ChercheDebutDepend(), t->indexG);
    EXPECT_EQ(z->fonct->ChercheDebutDepend(), x->indexG);
    EXPECT_EQ(w->fonct->ChercheDebutDepend(), t->indexG);
    EXPECT_EQ(r->fonct->ChercheDebutDepend(), t->indexG);

    Tfonction seule;
    seule.depend.set(c->indexG);
    // With only a constant to depend on there is no data column to start from, which is reported
    // as grandeurInconnue.
    EXPECT_EQ(seule.ChercheDebutDepend(), grandeurInconnue);
}

TEST_F(Analyse, ChangementDeVariable)
{
    // y = x + 1 with x := t*2 becomes t*2 + 1.
    y->fonct->calcul = OpBinaire(u'+', G(x), N(1));
    // x has no formula yet, so there is nothing to put in its place and the leaf stays a plain
    // quantity.
    y->fonct->ChangementVariable(x);
    EXPECT_EQ(y->fonct->calcul->OperG->TypeElement, Grandeur);

    x->fonct->calcul = OpBinaire(u'*', G(t), N(2));
    y->fonct->ChangementVariable(x);
    // Read after the call, because the replacement puts a new node on the left of the sum.
    const Telement* gauche = y->fonct->calcul->OperG.get();
    ASSERT_EQ(gauche->TypeElement, Operateur);
    EXPECT_EQ(gauche->CodeOp, u'*');
    EXPECT_EQ(gauche->OperG->Pvar, t);
    // Compared by address: the literal 2 is the shared node elementDeux, in the replaced tree too.
    EXPECT_EQ(gauche->OperD.get(), elementDeux);
    // y must receive a copy. With the same node in both formulas, changing or freeing one tree
    // would damage the other.
    EXPECT_NE(gauche, x->fonct->calcul.get());
}
