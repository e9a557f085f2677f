// Saving the results of a fit as quantities of the document.
#include "modelisation_factice.h"

#include "fit/sauveajustement.h"
#include "model/compile_document.h"
#include "util/nan.h"
#include "util/tavutil_nombres.h"

#include <cmath>

namespace {

// Checks how the results of a fit are kept in the document: parameters become constants with a
// value, a unit and an uncertainty, and computed curves become experimental variables. Typically a
// test makes a page, compiles a model text, sets or fits the parameters, calls a saving function
// and reads the outcome back from the document's shared tables. Names are looked up in those
// tables, so a model must be compiled before Param is asked for its parameters. RecupereParam is
// shared as well and outlives a test, so TearDown puts it back to false.
class SauveAjustement : public DocumentAjustement {
protected:
    void TearDown() override
    {
        RecupereParam = false;
        DocumentAjustement::TearDown();
    }
    // The column of the quantity of that name on page p.
    static const TVecteur& Colonne(const QString& nom, int p = 1)
    {
        // The result refers to the page's own column, so a column fetched before a second save
        // shows the new values after it. The name must already exist, since the index is used
        // unchecked.
        return tabPages[p]->ValeurVar[IndexGrandeur(nom)];
    }
};

// An occurrence is renamed when it ends the text or stands before an operator or a closing
// bracket. In (y)*y2-y/w the y of y2 belongs to a longer name and stays, which gives (z)*y2-z/w.
TEST(RemplaceNomModele, SeulementDevantUnOperateurOuEnFin)
{
    struct Cas {
        const char* texte;
        const char* ancien;
        const char* nouveau;
        const char* attendu;
    };
    const Cas cas[] = {
        {"-k*y", "y", "z", "-k*z"},
        {"-k*y^2+y", "y", "z", "-k*y^2+z"},
        {"(y)*y2-y/w", "y", "z", "(z)*y2-z/w"},
        // The character before is not looked at, and the scan resumes after the new name.
        {"ay+1", "y", "yy", "ayy+1"},
        {"y+y", "y", "yy", "yy+yy"},
        {"-w*y-f*y'", "y'", "z'", "-w*y-f*z'"},
        {"", "y", "z", ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        EXPECT_EQ(RemplaceNomModele(c.texte, c.ancien, c.nouveau), QString::fromUtf8(c.attendu));
    }
}

TEST_F(SauveAjustement, LignesDesModelesSelonLeurGenre)
{
    Page({0, 1, 2, 3, 4}, {5, 4, 3, 2.5, 2});
    struct Cas {
        const char* modele;
        const char* attendu;
    };
    // The two apostrophes of a second derivative come out as one double quote on the left, while y
    // and y' on the right are both renamed.
    const Cas cas[] = {
        {"y=a*x+b", "z=a*x+b"},
        {"y'=-k*y", "z'=-k*z"},
        {"y'=-k*y^2+c", "z'=-k*y^2+c"},
        {"y''=-k*y-f*y'", "z\"=-k*z-f*z'"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.modele);
        fenetre.Compile(c.modele);
        ASSERT_EQ(NbreModeles, 1);
        EXPECT_EQ(LigneModeleSauvee(*tabModeles[1], "z"), QString::fromUtf8(c.attendu));
    }
    tabModeles[1]->genreC = g_equation;
    EXPECT_TRUE(LigneModeleSauvee(*tabModeles[1], "z").isEmpty());
}

TEST_F(SauveAjustement, ParametreGlobalAvecSonUnite)
{
    Page({0, 1, 2, 3}, {1, 3, 5, 7});
    fenetre.Compile("y=a*x+b");
    Tgrandeur& a = *tabParametres[ParamNormal][Param("a")];
    a.AffecteNomUnite("m");
    a.valeurCourante = 2.5;
    a.FormatU = fFixed;
    a.PrecisionU = 1;
    EXPECT_EQ(LigneParametreGlobal(Param("a")), "a1=2.5_m");
    Tgrandeur& b = *tabParametres[ParamNormal][Param("b")];
    b.AffecteNomUnite("");
    b.valeurCourante = -1;
    EXPECT_EQ(LigneParametreGlobal(Param("b")), "b1=" + FormatReelPrecision(-1));
}

TEST_F(SauveAjustement, ParametresDesPagesIndependantesParLeurNom)
{
    Page({0, 1, 2, 3}, {1, 3, 5, 7});
    fenetre.Compile("y=a*x+b");
    CreePages(2, 4);
    tabPages[1]->nomParam[1] = "a";
    tabPages[1]->nomParam[2] = "b";
    tabPages[2]->nomParam[1] = "a";
    tabPages[2]->nomParam[2] = "c";
    for (int p = 1; p <= 2; ++p)
        for (int k = 1; k <= 2; ++k) {
            tabPages[p]->ValeurParam[ParamNormal][k] = 10 * p + k;
            tabPages[p]->incertParam[k] = 0.1 * k;
        }

    // Each page now goes by its own names. Page 1 has a and b, page 2 has a and c, so the list is
    // their union, with a named once.
    RecupereParam = true;
    EXPECT_EQ(ParametresASauver(), (QStringList{"a", "b", "c"}));
    ASSERT_TRUE(SauveParametre("c", 2));
    const TcodeGrandeur c = IndexGrandeur("c1");
    ASSERT_NE(c, grandeurInconnue);
    EXPECT_EQ(tabGrandeurs[c]->genreG, Constante);
    // Page 1 has no parameter c, so it gets NaN rather than the 12 that its own slot 2 holds.
    EXPECT_TRUE(std::isnan(tabPages[1]->ValeurConst[c]));
    EXPECT_TRUE(std::isnan(tabPages[1]->IncertConst[c]));
    EXPECT_EQ(tabPages[2]->ValeurConst[c], 22);
    EXPECT_DOUBLE_EQ(tabPages[2]->IncertConst[c], 0.2);

    // Shared parameters are found by their position in the list, with their unit.
    RecupereParam = false;
    tabParametres[ParamNormal][Param("b")]->AffecteNomUnite("s");
    EXPECT_EQ(ParametresASauver(), (QStringList{"a", "b"}));
    ASSERT_TRUE(SauveParametre("b", 1));
    const TcodeGrandeur b = IndexGrandeur("b1");
    // Position 1 in the list stands for slot 2 on both pages, so page 2 gives 22 although its own
    // name for that slot is c.
    EXPECT_EQ(tabPages[1]->ValeurConst[b], 12);
    EXPECT_EQ(tabPages[2]->ValeurConst[b], 22);
    EXPECT_EQ(tabGrandeurs[b]->nomUnite(), "s");
}

TEST_F(SauveAjustement, ParametresDePageSansIncertitude)
{
    Page({0, 1, 2, 3}, {1, 3, 5, 7});
    fenetre.Compile("y=a*x+b");
    Valeur("a") = 1;
    Valeur("b") = 0;
    fenetre.AjusteModeles(true);
    ASSERT_TRUE(page().ModeleCalcule);
    ASSERT_TRUE(SauveParametresPages());
    const TcodeGrandeur a = IndexGrandeur("a1");
    ASSERT_NE(a, grandeurInconnue);
    EXPECT_NEAR(page().ValeurConst[a], 2, 1e-9);
    EXPECT_TRUE(std::isnan(page().IncertConst[a]));
    EXPECT_NEAR(page().ValeurConst[IndexGrandeur("b1")], 1, 1e-9);

    // Saved with its uncertainty first, then fitted to other values and saved page by page: the
    // new value keeps no uncertainty of the old one.
    page().ValeurConst[a] = 0;
    page().IncertConst[a] = 0.5;
    page().ValeurVar[1] = {1, 4, 7, 10};
    fenetre.AjusteModeles(true);
    ASSERT_TRUE(SauveParametresPages());
    EXPECT_NEAR(page().ValeurConst[a], 3, 1e-9);
    EXPECT_TRUE(std::isnan(page().IncertConst[a]));
}

// The constant that keeps a parameter never takes a name another quantity or a parameter carries,
// but takes again the constant an earlier save made.
TEST_F(SauveAjustement, LaConstanteDUnParametrePrendUnNomLibre)
{
    Page({0, 1, 2, 3}, {1, 3, 5, 7});
    // The parameter a1 holds the name that a would get, so a goes on to a2, while b is free to
    // become b1. Nothing carries m, which keeps its name.
    fenetre.Compile("y=a*x+a1+b");
    EXPECT_EQ(NomConstanteSauvee("a"), "a2");
    EXPECT_EQ(NomConstanteSauvee("b"), "b1");
    EXPECT_EQ(NomConstanteSauvee("m"), "m");
    Ajoute("b1", Variable, g_experimentale);
    EXPECT_EQ(NomConstanteSauvee("b"), "b2");
    ASSERT_TRUE(SauveParametresPages());
    for (const char* nom : {"a2", "a11", "b2"})
        EXPECT_EQ(tabGrandeurs[IndexGrandeur(nom)]->genreG, Constante) << nom;
    // The name a2 is now taken, but by the constant made for a, so it comes back instead of a3.
    EXPECT_EQ(NomConstanteSauvee("a"), "a2");
    EXPECT_EQ(NbreParametres[ParamNormal], 3);
}

// Two models of y against x on rows 0..3 and 6..9 of a page where x is the row number, with
// model k worth 100·k + row.
class DeuxModeles : public SauveAjustement {
protected:
    void SetUp() override
    {
        SauveAjustement::SetUp();
        z = Ajoute("z");
        std::vector<double> xs(10), ys(10);
        for (int i = 0; i < 10; ++i)
            xs[i] = ys[i] = i;
        Page(xs, ys);
        for (int i = 0; i < 10; ++i)
            page().ValeurVar[z->indexG][i] = i;
        for (int k = 1; k <= 3; ++k) {
            tabModeles[k]->indexX = x->indexG;
            tabModeles[k]->indexY = k == 2 ? z->indexG : y->indexG;
            page().ValeurTheorique[k].assign(10, 0);
            for (int i = 0; i < 10; ++i)
                page().ValeurTheorique[k][i] = 100 * k + i;
            // NaN means that no crossing is known, so the second model takes over at its own first
            // row until a test sets a crossing.
            page().X_inter[k] = std::nan("");
        }
        NbreModeles = 2;
        page().Debut[1] = 0;
        page().Fin[1] = 3;
        page().Debut[2] = 6;
        page().Fin[2] = 9;
        tabModeles[2]->indexY = y->indexG;
    }
    Tgrandeur* z = nullptr;
};

TEST_F(DeuxModeles, ChaqueModeleRemplitLaVariableDepuisSonDebut)
{
    TmodelesSauves faits{};
    ASSERT_TRUE(SauveValeurModele(1, "yth", faits));
    // Both models have y as ordinate, so saving the first also saves the second and marks it done.
    // Rows 4 and 5, between the two, continue model 1 with 104 and 105, and row 6 starts model 2
    // with 206.
    EXPECT_TRUE(faits[1] && faits[2]);
    const TVecteur& yth = Colonne("yth");
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(yth[i], i < 6 ? 100 + i : 200 + i) << "row " << i;
    EXPECT_TRUE(utilisateur.erreurs.empty());
    EXPECT_EQ(tabGrandeurs[IndexGrandeur("yth")]->fonct->genreC, g_experimentale);

    // With a crossing at x = 4.5, the second model also takes the rows after it.
    page().X_inter[2] = 4.5;
    // The name now belongs to an experimental variable, so the save asks before it overwrites;
    // this is the Yes it will receive.
    utilisateur.reponses = {true};
    faits = {};
    ASSERT_TRUE(SauveValeurModele(1, "yth", faits));
    ASSERT_EQ(utilisateur.questions.size(), 1U);
    EXPECT_EQ(utilisateur.questions[0].texte, "Overwrite the old variable yth");
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(yth[i], i < 4 ? 100 + i : 200 + i) << "row " << i;
}

TEST_F(DeuxModeles, UnModeleDUneAutreOrdonneeNEstPasCopie)
{
    tabModeles[2]->indexY = z->indexG;
    tabModeles[3]->indexY = y->indexG;
    NbreModeles = 3;
    page().Debut[3] = 8;
    page().Fin[3] = 9;
    TmodelesSauves faits{};
    ASSERT_TRUE(SauveValeurModele(1, "yth", faits));
    EXPECT_FALSE(faits[2]);
    // Model 2 is still unmarked, so the same marks can be passed on. No other model of z covers
    // rows 0 to 5, which therefore stay NaN in the new variable.
    ASSERT_TRUE(SauveValeurModele(2, "zth", faits));
    const TVecteur& zth = Colonne("zth");
    for (int i = 0; i < 10; ++i) {
        if (i < 6)
            EXPECT_TRUE(std::isnan(zth[i])) << "row " << i;
        else
            EXPECT_EQ(zth[i], 200 + i) << "row " << i;
    }
}

TEST_F(DeuxModeles, NomsRefusesEtEcrasementRefuse)
{
    Ajoute("v", Variable, g_fonction);
    struct Cas {
        const char* nom;
        const char* message;
    };
    // The variable v exists but is not experimental, so it is refused outright instead of being
    // offered for overwriting. In the three cases the refusal comes without a question.
    const Cas cas[] = {
        {"v", "Prohibited name (already exists)"},
        {"", "Empty name"},
        {"2y", "A name must begin with a letter"},
    };
    const int avant = NbreGrandeurs;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        utilisateur.erreurs.clear();
        TmodelesSauves faits{};
        EXPECT_FALSE(SauveValeurModele(1, c.nom, faits));
        EXPECT_EQ(utilisateur.textesErreurs(), QStringList{c.message});
        EXPECT_TRUE(utilisateur.questions.empty());
    }
    EXPECT_EQ(NbreGrandeurs, avant);

    // An experimental variable is overwritten only on Yes.
    utilisateur.erreurs.clear();
    utilisateur.reponses = {false};
    TmodelesSauves faits{};
    EXPECT_FALSE(SauveValeurModele(1, "z", faits));
    EXPECT_TRUE(utilisateur.erreurs.empty());
    // Row 7 still holds its own number; a save would have put 207 from model 2 there.
    EXPECT_EQ(Colonne("z")[7], 7);
}

// Saving a parameter says whether the document changed: the constant made, then a value, an
// uncertainty or the unit that differs from what the constant holds; saved again as it stands,
// nothing.
TEST_F(SauveAjustement, ResauverLesMemesParametresNeChangeRien)
{
    Page({0, 1, 2, 3}, {1, 3, 5, 7});
    fenetre.Compile("y=a*x+b");
    const int b = Param("b");
    tabPages[1]->ValeurParam[ParamNormal][b] = 4;
    tabPages[1]->incertParam[b] = 0.5;
    // The flag starts false, so a true can only come from SauveParametre. Param counts from 1 and
    // the list from 0, hence b - 1.
    const auto sauve = [b] {
        bool change = false;
        EXPECT_TRUE(SauveParametre("b", b - 1, &change));
        return change;
    };
    EXPECT_TRUE(sauve());
    EXPECT_FALSE(sauve());
    tabPages[1]->ValeurParam[ParamNormal][b] = 5;
    EXPECT_TRUE(sauve());
    EXPECT_FALSE(sauve());
    // Going from 0.5 to NaN is a change, but saving NaN over NaN is not. NaN never equals itself,
    // so a plain comparison would report a change at every save.
    tabPages[1]->incertParam[b] = NaN;
    EXPECT_TRUE(sauve());
    EXPECT_FALSE(sauve());
    tabParametres[ParamNormal][b]->AffecteNomUnite("s");
    EXPECT_TRUE(sauve());
    EXPECT_FALSE(sauve());
    EXPECT_EQ(tabPages[1]->ValeurConst[IndexGrandeur("b1")], 5);
}

} // namespace
