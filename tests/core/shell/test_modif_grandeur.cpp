/*
 * Checks renaming inside texts and the acceptance of the modification dialog's fields. A typical
 * test builds quantities and a page in the document fixture, reads a quantity's current fields,
 * alters a few of them and submits the result. It then looks at the quantity, at the memo, at the
 * messages recorded by the bus and the graph, and at the questions and errors the user saw.
 * Answers to questions are queued before the call that asks them.
 */
#include "shell/modif_grandeur.h"

#include "grandeurs_fixture.h"

#include <cmath>

namespace {

class Modif : public DocumentGrandeurs {
protected:
    // The fields as the dialog shows them for quantity g.
    static TsaisieModif Saisie(const Tgrandeur& g, int index)
    {
        // The entry starts as a faithful copy of g, so a test alters just the fields it is about
        // and any effect comes from those. The automatic calculation and the lock are not filled
        // from g; tests that need them set them.
        TsaisieModif s;
        s.symbole = g.nom;
        s.symboleActif = PresentationModif(g, index).symboleActif;
        s.unite = g.nomUnite();
        s.format = g.FormatU;
        s.precision = g.PrecisionU;
        s.commentaire = g.fonct->expression;
        s.incertA = g.IncertCalcA->expression;
        s.incertB = g.IncertCalcB->expression;
        return s;
    }

    TresultatModif Accepte(Tgrandeur& g, int index, const TsaisieModif& s)
    {
        // Read before the call, because acceptance can write g.FormatU and the earlier format
        // would then be lost.
        TnombreFormat ancien = g.FormatU;
        return AccepteModif(g, index, ancien, s, memo);
    }

    // The memo's lines, which acceptance rewrites on a rename and shortens on a lock. GoogleTest
    // builds a new fixture object for each test, so it starts empty every time.
    QStringList memo;
};

// Replacement goes by whole names: with x renamed to y, "u=xa+x" gives "u=xa+y", and the x inside
// max stays. Inserted text is not searched again, otherwise x renamed to xx would never end. An
// empty old name leaves the text as it was.
TEST(RenommeTexte, SeulsLesNomsQueLitLeLangageChangent)
{
    struct Cas {
        const char* texte;
        const char* ancien;
        const char* nouveau;
        const char* attendu;
    };
    const Cas cas[] = {
        {"v=2*x+1", "x", "y", "v=2*y+1"},
        {"w=max(x)", "x", "y", "w=max(y)"},
        {"u=xa+x", "x", "y", "u=xa+y"},
        {"z=x *2", "x", "y", "z=y *2"},
        {"u = x^2", "x", "tt", "u = tt^2"},
        {"x = 2 * x", "x", "tt", "tt = 2 * tt"},
        {"x", "x", "y", "y"},
        {"y=x^2-x/x:x,1", "x", "t", "y=t^2-t/t:t,1"},
        {"y=x+x*2", "x", "xx", "y=xx+xx*2"}, // each name once, and it ends
        {"x''=-k*x", "x", "y", "y''=-k*y"},  // a derivative's primes stay
        {"v=x/t_m/s", "m", "n", "v=x/t_m/s"}, // a unit is no name
        {"p=2m*m", "m", "n", "p=2m*n"},       // nor is an SI prefix
        {"s=IF(x>1,\"x\",\"y\")", "x", "t", "s=IF(t>1,\"x\",\"y\")"},
        {"v = x MOD 2", "x", "t", "v = t MOD 2"},
        {"'x=abscissa of x", "x", "xx", "'xx=abscissa of x"}, // the meaning's quantity only
        {"' x = x", "x", "xx", "' xx = x"},
        {"; x", "x", "xx", "; x"},
        {"y=sqrt(x)", "", "a", "y=sqrt(x)"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        EXPECT_EQ(RenommeTexte(c.texte, c.ancien, c.nouveau), QString::fromUtf8(c.attendu));
    }
}

TEST_F(Modif, CeQueMontreLaFenetreSelonLaGrandeur)
{
    Ajoute("t", Variable, g_experimentale, "s");
    Ajoute("x", Variable, g_experimentale, "m");
    Ajoute("c", Constante);
    Page(3);
    CompileLignes({"v=2*x"});
    Tgrandeur* v = tabGrandeurs[IndexGrandeur("v")];
    // This parameter is a local object outside tabGrandeurs, so it goes with the index 111 instead
    // of a slot in that table.
    Tgrandeur param;
    param.init("a", "", "", ParamNormal);

    struct Cas {
        const char* trace;
        const Tgrandeur* g;
        int index;
        bool simulation;
        TpresentationModif attendu;
    };
    const Cas cas[] = {
        {"experimental variable", tabGrandeurs[1], 1, false, {true, true, true, false, true, "variable/experimental"}},
        {"calculated variable", v, IndexGrandeur("v"), false, {false, true, false, true, false, "variable/function"}},
        {"control variable of a simulation", tabGrandeurs[0], 0, true,
         {true, true, false, false, true, "Simulation control variable"}},
        {"fitted parameter", &param, 111, false, {true, true, false, false, false, "parameter of fit"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.trace);
        // Written for every case, since the mode is shared state: the fitted parameter follows the
        // simulation case and must not inherit its mode.
        modeAcquisition = c.simulation ? acqSimulation : acqClavier;
        const TpresentationModif p = PresentationModif(*c.g, c.index);
        EXPECT_EQ(p.symboleActif, c.attendu.symboleActif);
        EXPECT_EQ(p.calculAutoVisible, c.attendu.calculAutoVisible);
        EXPECT_EQ(p.verrouVisible, c.attendu.verrouVisible);
        EXPECT_EQ(p.incertVisible, c.attendu.incertVisible);
        EXPECT_EQ(p.genre, c.attendu.genre);
    }
}

TEST_F(Modif, RenommerReecritLeMemoEtLesIncertitudes)
{
    Tgrandeur* x = Ajoute("x", Variable, g_experimentale, "m");
    Tgrandeur* y = Ajoute("y2", Variable, g_experimentale, "m");
    // The uncertainty of another quantity mentions x, so the rename has to reach beyond the
    // quantity being edited.
    y->IncertCalcA->expression = "0.1*x";
    Page(2);
    memo = {"v=2*x+1", "w=max(x)", "z=x *2"};

    TsaisieModif s = Saisie(*x, 0);
    s.symbole = "t";
    const TresultatModif r = Accepte(*x, 0, s);

    EXPECT_TRUE(r.accepte);
    EXPECT_TRUE(r.modification);
    EXPECT_EQ(x->nom, "t");
    EXPECT_EQ(memo, QStringList({"v=2*t+1", "w=max(t)", "z=t *2"}));
    EXPECT_EQ(y->IncertCalcA->expression, "0.1*t");
    EXPECT_EQ(bus.lignes, QStringList({"22"})) << "MajRenomme of slot 0 goes with argument 0";
    EXPECT_TRUE(graphe.lignes.isEmpty());
}

TEST_F(Modif, LeFormatSeulPrevientLeGrapheEtAvecLeSymboleSeulLeRenommage)
{
    Ajoute("t", Variable, g_experimentale, "s");
    Tgrandeur* x = Ajoute("x", Variable, g_experimentale, "m");
    Page(2);

    TsaisieModif s = Saisie(*x, 1);
    s.format = fExponent;
    EXPECT_TRUE(Accepte(*x, 1, s).accepte);
    EXPECT_EQ(x->FormatU, fExponent);
    EXPECT_EQ(graphe.lignes, QStringList({"22"}));
    EXPECT_TRUE(bus.lignes.isEmpty());

    // The recorded messages accumulate; without this the "22" of the first acceptance would make
    // the last check fail.
    graphe.lignes.clear();
    s = Saisie(*x, 1);
    s.format = fFixed;
    s.symbole = "d";
    EXPECT_TRUE(Accepte(*x, 1, s).accepte);
    EXPECT_EQ(bus.lignes, QStringList({"22:1"}));
    EXPECT_TRUE(graphe.lignes.isEmpty());
}

// The message depends on where the quantity lives: a new unit sends 19 for the parameter at index
// 111, but 15 for the variable in slot 0.
TEST_F(Modif, NouvelleUniteSelonLaPlace)
{
    Tgrandeur* x = Ajoute("x", Variable, g_experimentale, "m");
    Page(2);
    Tgrandeur param;
    param.init("a", "", "", ParamNormal);

    TsaisieModif s = Saisie(param, 111);
    s.unite = "V";
    EXPECT_TRUE(Accepte(param, 111, s).modification);
    EXPECT_EQ(param.nomUnite(), "V");
    EXPECT_EQ(bus.lignes, QStringList({"19"}));

    bus.lignes.clear();
    s = Saisie(*x, 0);
    s.unite = "mm";
    EXPECT_TRUE(Accepte(*x, 0, s).modification);
    EXPECT_EQ(bus.lignes, QStringList({"15"}));
}

TEST_F(Modif, ChampsRefusesGardentLaFenetreOuverte)
{
    Tgrandeur* x = Ajoute("x", Variable, g_experimentale, "m");
    Page(2);

    TsaisieModif s = Saisie(*x, 0);
    // The unclosed parenthesis is refused before the unit and the symbol are applied, so x keeps
    // both "m" and its name.
    s.incertA = "0.1*(x";
    s.unite = "V";
    s.symbole = "t";
    TresultatModif r = Accepte(*x, 0, s);
    EXPECT_FALSE(r.accepte);
    EXPECT_EQ(r.focus, TchampModif::incertitude);
    ASSERT_EQ(utilisateur.erreurs.size(), 1u);
    EXPECT_TRUE(utilisateur.erreurs[0].texte.endsWith(" in uncertainties")) << utilisateur.erreurs[0].texte.toStdString();
    EXPECT_EQ(x->nomUnite(), "m");
    EXPECT_EQ(x->nom, "x");

    // Now the uncertainty passes and the unit is what stops the acceptance. The refusal does not
    // undo what came earlier: the uncertainty is already stored as "0.1E+3", while unit and name
    // stay unchanged.
    s.incertA = "0.1 k";
    s.unite = "zorglub";
    utilisateur.reponses = {false};
    r = Accepte(*x, 0, s);
    EXPECT_FALSE(r.accepte);
    EXPECT_EQ(r.focus, TchampModif::unite);
    EXPECT_EQ(utilisateur.questions.back().texte, "Unit not recognized: keep it?");
    EXPECT_EQ(x->IncertCalcA->expression, "0.1E+3") << "blanks go, a prefix after a digit is a power of ten";
    EXPECT_EQ(x->nomUnite(), "m");
    EXPECT_EQ(x->nom, "x");
}

TEST_F(Modif, CalculAutomatiqueDUneVariableExperimentale)
{
    Ajoute("t", Variable, g_experimentale, "s");
    Tgrandeur* x = Ajoute("x", Variable, g_experimentale, "m");
    Page(3);
    // With t = 0, 1, 2 the expression 2*t+1 gives the column 1, 3, 5.
    Remplit("t", {0, 1, 2});

    TsaisieModif s = Saisie(*x, 1);
    s.calculAuto = "2*t+1";
    utilisateur.reponses = {true};
    EXPECT_TRUE(Accepte(*x, 1, s).accepte);
    EXPECT_EQ(Colonne("x"), (std::vector<double>{1, 3, 5}));

    // A faulty expression reports an error but does not block the dialog: the rename goes through
    // and the column keeps its 1, 3, 5 under the new name.
    s.calculAuto = "2*(t";
    s.symbole = "d";
    utilisateur.reponses = {true};
    EXPECT_TRUE(Accepte(*x, 1, s).accepte) << "the rest of the dialog is applied";
    EXPECT_EQ(utilisateur.textesErreurs(), QStringList({"Error in expression"}));
    EXPECT_EQ(x->nom, "d");
    EXPECT_EQ(Colonne("d"), (std::vector<double>{1, 3, 5}));
}

TEST_F(Modif, VerrouillerUneVariableCalculee)
{
    Ajoute("x", Variable, g_experimentale, "m");
    Page(2);
    CompileLignes({"v=2*x"});
    Tgrandeur* v = tabGrandeurs[IndexGrandeur("v")];

    memo = {"'comment", "v =2*x"};
    TsaisieModif s = Saisie(*v, 1);
    s.verrou = true;
    utilisateur.reponses = {true};
    EXPECT_TRUE(Accepte(*v, 1, s).accepte);
    EXPECT_EQ(v->fonct->genreC, g_experimentale);
    EXPECT_EQ(memo, QStringList({"'comment"})) << "blanks before \"=\" count for nothing";

    // Just the first definition of v goes, "v=2*x". The comment, the longer name vv, the line that
    // merely uses v and the later "v=3" all remain.
    memo = {"'v=speed", "vv=2", "v=2*x", "w=v", "v=3"};
    EXPECT_TRUE(SupprimeLigneDefinition(memo, "v"));
    EXPECT_EQ(memo, QStringList({"'v=speed", "vv=2", "w=v", "v=3"}));
}

TEST_F(Modif, RazVideLesIncertitudesStockees)
{
    Tgrandeur* x = Ajoute("x", Variable, g_experimentale, "m");
    Tgrandeur* c = Ajoute("c", Constante);
    Page(2);
    x->IncertCalcA->expression = "0.1";
    tabPages[1]->IncertVar[0][0] = 0.1;
    tabPages[1]->IncertConst[1] = 0.2;

    // Slot 0 is the variable x and slot 1 the constant c, whose stored uncertainties sit in
    // different arrays of the page. Both must become NaN, tested with isnan because NaN never
    // compares equal, even to itself.
    RazIncertitude(0);
    RazIncertitude(1);

    EXPECT_TRUE(x->IncertCalcA->expression.isEmpty());
    EXPECT_TRUE(std::isnan(tabPages[1]->IncertVar[0][0]));
    EXPECT_TRUE(std::isnan(tabPages[1]->IncertConst[1]));
    EXPECT_EQ(c->nom, "c");
}

} // namespace
