// The check of the model text and the set-up of the models.
#include "modelisation_factice.h"

#include "model/compile_arbre.h"
#include "model/compile_expression.h"

#include <cmath>

namespace {

// Fixture with two more quantities, z and t, beside the x and y the page fills. The five rows lie
// on y = 2x+1, and z and t get no values here, so the tests use them through their names in the
// model text.
class TexteModele : public DocumentAjustement {
protected:
    void SetUp() override
    {
        DocumentAjustement::SetUp();
        z = Ajoute("z");
        t = Ajoute("t");
        Page({0, 1, 2, 3, 4}, {1, 3, 5, 7, 9});
    }
    Tgrandeur* z = nullptr;
    Tgrandeur* t = nullptr;
};

TEST_F(TexteModele, CommentairesEtValeursDeParametresNeSontPasDesModeles)
{
    // Both ' and ; open a comment, and blank lines count for nothing, so each of these texts must
    // leave the state at exactly PasDeModele with no model counted.
    for (const char* texte : {"", "'a comment", "  ; another\n\n   ", "'one\n;two"}) {
        SCOPED_TRACE(texte);
        fenetre.Compile(texte);
        EXPECT_EQ(fenetre.etatModele, TsetEtatModele{PasDeModele});
        EXPECT_EQ(NbreModeles, 0);
    }
    // The line a = 2.5 gives a parameter its value: one model is counted, not two, and the
    // parameters are a and b.
    fenetre.Compile("y=a*x+b\na = 2.5\n'note");
    EXPECT_TRUE(fenetre.etatModele.contient(ModeleDefini));
    EXPECT_EQ(NbreModeles, 1);
    EXPECT_EQ(NbreParametres[ParamNormal], 2);
    EXPECT_TRUE(utilisateur.erreurs.empty());
    EXPECT_EQ(texteModelisation, fenetre.lignes);

    // The := makes z a simulation, which sets its own state flag and stays out of
    // NbreModelesDefinis.
    fenetre.Compile("y=a*x\nz:=2*x");
    EXPECT_TRUE(fenetre.etatModele.contient(SimulationDefinie));
    EXPECT_EQ(NbreModelesDefinis, 1);
}

TEST_F(TexteModele, PremiereErreurAvecSaPositionDansLeTexte)
{
    // pos is counted from 1 over the whole text, with two characters for each line break. In the
    // first case y=a*x takes 5, the break 2, so the second line starts at 8. In the fourth, 'x and
    // its break take 4 and the parenthesis is the 11th character typed on its line, hence 15.
    struct Cas {
        const char* texte;
        const char* message;
        int pos, lon;
    };
    const Cas cas[] = {
        {"y=a*x\nz a", "Function syntax: name=expression", 8, 0},
        {"y=a*x\nz=b*x\nt=c*x\ny=d\nz=e", "At most 4 fits", 27, 0},
        {"y':=-2*y",
         "The models must be of the same type: either a function or a differential equation of "
         "order 1 or 2",
         1, 0},
        // The line is compiled without its blanks, the position is given in the line as typed.
        {"'x\ny = a * x )", "syntax error", 15, 1},
        {"w=a*x", "Unknown variable: w", 1, 1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        utilisateur.erreurs.clear();
        const auto [pos, lon] = fenetre.Compile(c.texte);
        // A faulty text is neither a defined model nor an absent one, so both flags must be off.
        EXPECT_FALSE(fenetre.etatModele.contient(ModeleDefini));
        EXPECT_FALSE(fenetre.etatModele.contient(PasDeModele));
        ASSERT_EQ(utilisateur.textesErreurs(), QStringList{c.message});
        EXPECT_EQ(utilisateur.erreurs[0].aide, 0);
        EXPECT_EQ(pos, c.pos);
        EXPECT_EQ(lon, c.lon);
    }
}

TEST_F(TexteModele, UneRepriseDuControleRecompteDepuisLaPremiereLigne)
{
    // tau divides in the first line but is added in the second: both lines are compiled again
    // with tau fitted on its own value, and the error of the third line keeps its position.
    const auto [posSeule, lonSeule] = fenetre.Compile("t=2*)");
    const auto [pos, lon] = fenetre.Compile("y=x/tau\nz=tau+x\nt=2*)");
    // Each of the first two lines has 7 characters plus 2 for its break. A restart that kept the
    // offset of the first pass would put the error too far on.
    EXPECT_EQ(pos, 7 + 2 + 7 + 2 + posSeule);
    EXPECT_EQ(lon, lonSeule);
    // One model per line, the faulty third included. Models counted before the restart must not be
    // added a second time.
    EXPECT_EQ(NbreModeles, 3);
    EXPECT_FALSE(paramInverse[Param("tau")]);
    EXPECT_EQ(tabModeles[1]->calcul->CodeOp, u'/');

    fenetre.Compile("y=x/tau\nz=tau*x");
    EXPECT_FALSE(paramInverse[Param("tau")]) << "a later line cannot turn an earlier one into an inverse";
    fenetre.Compile("y=x/tau\nz=x/tau");
    EXPECT_TRUE(paramInverse[Param("tau")]);
    EXPECT_EQ(NbreModeles, 2);
}

TEST_F(TexteModele, OffreDesRadiansQuandLeModeleParleDAngles)
{
    struct Cas {
        const char* texte;
        bool offre;
    };
    // The constant pi, the letter π and the letter ω each bring the offer. The last text has the
    // same sine in a comment, which must not count.
    const Cas cas[] = {
        {"y=a*sin(2*pi*x)", true}, {"y=a*sin(2*\u03C0*x)", true}, {"y=a*cos(\u03C9*x)", true},
        {"y=a*x+b", false},        {"'y=a*sin(pi*x)", false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        // The window records the offers from one compilation to the next, so the list is emptied
        // before each case to compare it with a single entry or none.
        fenetre.passagesRadian.clear();
        fenetre.Compile(QString::fromUtf8(c.texte));
        EXPECT_EQ(fenetre.passagesRadian, c.offre ? std::vector<bool>{false} : std::vector<bool>{});
    }
}

// Sharing one parameter name is enough to link two models, whatever its role: a is a slope in the
// first line and a divisor inside the exponential in the second.
TEST_F(TexteModele, ModelesLiesParUnParametreCommun)
{
    struct Cas {
        const char* texte;
        bool lies;
    };
    const Cas cas[] = {
        {"y=a*x+b\nz=c*exp(-x/a)", true},
        {"y=a*x+b\nz=c*exp(-x/d)", false},
        {"y=a*x+b", false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        fenetre.Compile(c.texte);
        EXPECT_EQ(modelesLies, c.lies);
    }
}

TEST_F(TexteModele, DroitesAvecLeurPenteEtLeurOrigine)
{
    // A model counts as Lineaire when it has both a slope and an intercept, so y=a*x is expected
    // to be refused for want of the latter.
    struct Cas {
        const char* texte;
        bool lineaire;
        const char* pente;
        const char* origine;
    };
    const Cas cas[] = {
        {"y=a*x+b", true, "a", "b"},
        {"y=b+x*a", true, "a", "b"},
        // Both b and c have the derivative 1: the one numbered last is the intercept.
        {"y=a*x+b+c", true, "a", "c"},
        {"y=a*x", false, "a", nullptr},
        {"y=a*x^2+b", false, nullptr, nullptr},
        {"y=a*exp(b*x)", false, nullptr, nullptr},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        fenetre.Compile(c.texte);
        const Tmodele& m = *tabModeles[1];
        EXPECT_EQ(m.Lineaire, c.lineaire);
        EXPECT_EQ(fenetre.etatModele.contient(ModeleLineaire), c.lineaire);
        // The names are looked up for straight lines alone, since other cases may hold a null
        // pointer in place of a name.
        if (c.lineaire) {
            EXPECT_EQ(m.indexPente, Param(c.pente));
            EXPECT_EQ(m.indexOrigine, Param(c.origine));
        }
    }
    fenetre.Compile("y=a*x+b\nz=c*x^2");
    EXPECT_TRUE(tabModeles[1]->Lineaire);
    EXPECT_FALSE(fenetre.etatModele.contient(ModeleLineaire)) << "the last explicit model decides";
}

TEST_F(TexteModele, LesLignesSansOrdonneeSortentDeLIntervalle)
{
    const double nan = std::nan("");
    // The page's y column, and the interval over its rows once the model is checked. An interval
    // that the trim would leave without a row stays as it was, so that the rows typed next join it.
    const struct {
        std::vector<double> ys;
        int debut;
        int fin;
    } cas[] = {
        {{nan, 3, 5, 7, nan}, 1, 3},
        {{1, 3, 5, 7, 9}, 0, 4},
        {{nan}, 0, 0},
        {{nan, nan}, 0, 1},
        {{nan, 3}, 1, 1},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::Message() << c.ys.size() << " rows");
        // The abscissa is 1 on every row, so a missing ordinate, held as NaN, is the one reason
        // for the interval to shrink. With ordinates on rows 1 to 3 of 0 to 4, it becomes 1 to 3,
        // both ends included.
        Page(std::vector<double>(c.ys.size(), 1), c.ys);
        fenetre.Compile("y=a*x+b");
        EXPECT_EQ(page().Debut[1], c.debut);
        EXPECT_EQ(page().Fin[1], c.fin);
        // Checked again, as a reopened document is: nothing moves.
        fenetre.Compile("y=a*x+b");
        EXPECT_EQ(page().Debut[1], c.debut);
        EXPECT_EQ(page().Fin[1], c.fin);
    }
}

TEST_F(TexteModele, LaMiseEnPlaceConstruitLesDeriveesEtVideLesResultats)
{
    // These flags are raised by hand so that the check below can see the set-up lower them.
    page().ParamAjustes = true;
    page().ModeleCalcule = true;
    page().ModeleErrone = true;
    // The abscissa has to be chosen before compiling, because the set-up compares each model's
    // variable with it: x matches for the first model, t does not for the second.
    fenetre.abscisse = x->indexG;
    fenetre.Compile("y=a*x+b\nz=c*t");
    // The comparison is exact, so ModeleLineaire must be absent too: the last model, z=c*t, has no
    // intercept.
    const TsetEtatModele attendu{ModeleDefini, ModeleConstruit, UniteParamDefinie};
    EXPECT_EQ(fenetre.etatModele, attendu);
    EXPECT_FALSE(page().ParamAjustes || page().ModeleCalcule || page().ModeleErrone);
    EXPECT_TRUE(std::isnan(page().ValeurTheorique[1][0]));
    EXPECT_TRUE(tabModeles[1]->VariableEgalAbscisse);
    EXPECT_FALSE(tabModeles[2]->VariableEgalAbscisse);
    ASSERT_TRUE(fenetre.derf[1][Param("a")]);
    // The derivative of a*x+b with respect to a is x itself, so the tree reduces to a single node
    // pointing at that quantity.
    EXPECT_EQ(fenetre.derf[1][Param("a")]->Pvar, x);
    // The second model does not contain a. Its derivative is the shared zero element, compared
    // here by address.
    EXPECT_EQ(fenetre.derf[2][Param("a")].get(), elementZero);
    EXPECT_EQ(tabModeles[1]->NbreParamModele, 2);
    EXPECT_EQ(tabModeles[2]->NbreParamModele, 1);
    EXPECT_FALSE(tabModeles[1]->fchi2) << "dy/dx is kept for the chi-square only";
    avecChi2 = true;
    fenetre.Compile("y=a*x^2");
    ASSERT_TRUE(tabModeles[1]->fchi2);
}

TEST_F(TexteModele, SensibilitesDesModelesDifferentiels)
{
    OrigineAjustee origine;
    TinterfaceGrapheVariab* avant = FixeInterfaceGrapheVariab(&origine);
    fenetre.Compile("y'=-k*y");
    // The previous interface is put back before the first ASSERT, which leaves the test on
    // failure. Otherwise the global could keep pointing at origine after it is destroyed.
    FixeInterfaceGrapheVariab(avant);
    ASSERT_TRUE(fenetre.etatModele.contient(ModeleConstruit));
    EXPECT_FALSE(fenetre.etatModele.contient(ModeleLineaire));
    // The equation shows k alone, and the second fitted parameter is the initial value of y.
    ASSERT_EQ(NbreParametres[ParamNormal], 2);
    const Telement* racine = tabModeles[1]->calcul.get();
    for (int i = 1; i <= 2; ++i) {
        const Telement* s = fenetre.derf[1][i].get();
        ASSERT_TRUE(s);
        EXPECT_EQ(s->CodeFglb, EquaDiff1);
        // Each sensitivity is itself the solution of a first-order equation and needs its own
        // starting value. At the start y equals its initial value, so the derivative with respect
        // to that parameter is 1, while k has had no effect yet and gives 0.
        const bool initiale = tabParametres[ParamNormal][i] == racine->varx;
        EXPECT_EQ(s->valeurGlb, initiale ? 1 : 0);
        EXPECT_EQ(s->valeurInitDer, 0);
    }
}

TEST_F(TexteModele, LeGrapheSAdapteAuModeleSiLUtilisateurLeVeut)
{
    fenetre.graphes[1] = {true, {{"x", "y"}}};
    fenetre.Compile("y=a*x+b");
    EXPECT_TRUE(utilisateur.questions.empty()) << "the graph already shows the model";

    fenetre.graphes[1] = {true, {{"t", "z"}, {"x", "y"}}};
    // Answers are set before compiling, as the question is asked during it. A refusal must leave
    // the list of changes empty.
    utilisateur.reponses = {false};
    fenetre.Compile("y=a*x+b");
    ASSERT_EQ(utilisateur.questions.size(), 1U);
    EXPECT_EQ(utilisateur.questions[0].texte, "Modify the graph according to the model?");
    EXPECT_TRUE(fenetre.changements.empty());

    // Models of x go to the main graph, models of t to the second one.
    utilisateur.reponses = {true};
    fenetre.Compile("y=a*x+b\nz=c*x\ny=d*t\nz=e*t");
    using Courbes = std::vector<TcourbeModele>;
    ASSERT_EQ(fenetre.changements.size(), 2U);
    EXPECT_EQ(fenetre.changements[0], std::make_pair(1, Courbes{{"x", "y"}, {"x", "z"}}));
    EXPECT_EQ(fenetre.changements[1], std::make_pair(2, Courbes{{"t", "y"}, {"t", "z"}}));

    // A hidden graph does not count; the set-up asks again only when the window wants it.
    fenetre.graphes[1] = {false, {{"x", "y"}}};
    // This graph holds the pair the other way round, y first and x second, and no question is
    // expected for it either.
    fenetre.graphes[2] = {true, {{"y", "x"}}};
    utilisateur.questions.clear();
    fenetre.Compile("y=a*x+b");
    EXPECT_TRUE(utilisateur.questions.empty());
    fenetre.graphes[2].visible = false;
    // With verifGraphe off the set-up asks nothing, then turns the flag on again itself, so the
    // exemption lasts for one compilation.
    fenetre.verifGraphe = false;
    fenetre.Compile("y=a*x+b");
    EXPECT_TRUE(utilisateur.questions.empty());
    EXPECT_TRUE(fenetre.verifGraphe);
}

} // namespace
