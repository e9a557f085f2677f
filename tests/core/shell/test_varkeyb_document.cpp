/*
 * Checks the building of a document from rows typed at the keyboard: variables, parameters and
 * comment lines. Each test fills the fixture's two arrays, calls Construit, then compares the
 * returned graph, memo lines or refusal with the global tables of quantities. The first variable
 * row gives the abscissa and the following ones give curves. The arrays outlive a build, so tests
 * that build again call RazDocument for the document and rewrite or clear the rows themselves.
 */
#include "shell/varkeyb_document.h"

#include "grandeurs_fixture.h"

namespace {

class Clavier : public DocumentGrandeurs {
protected:
    std::array<TligneClavier, nbreLignesVariables> variables;
    std::array<TligneClavier, nbreLignesParametres> parametres;

    void Variable(int ligne, const QString& symbole, const QString& unite, const QString& min = "0",
                  const QString& max = "10")
    {
        // Rows are counted from 1 here, as in refus.ligne, while the arrays start at 0.
        variables[ligne - 1] = {symbole, unite, QString(), min, max};
    }
    TresultatClavier Construit(const QStringList& commentaire = {})
    {
        return ConstruitDocumentClavier(variables, parametres, commentaire, true);
    }
};

TEST_F(Clavier, AxesPartagesParLesUnitesEgales)
{
    Variable(1, "x", "s");
    Variable(2, "y", "m");
    Variable(3, "z", "m", "-1", "pi");
    Variable(4, "w", "V");
    const TresultatClavier r = Construit();
    ASSERT_TRUE(r.accepte);
    const TgrapheClavier& g = r.graphe;
    EXPECT_EQ(g.nomX, "x");
    ASSERT_EQ(g.courbes.size(), 3u);
    // Axis 0 belongs to x. y and z, both in metres, share axis 1, and w in volts opens axis 2:
    // three curves but three axes in all, x's included.
    EXPECT_EQ(g.courbes[0].axe, 1);
    EXPECT_EQ(g.courbes[1].axe, 1);
    EXPECT_EQ(g.courbes[2].axe, 2);
    ASSERT_EQ(g.axes.size(), 3u);
    EXPECT_EQ(g.axes[1].grandeur, IndexGrandeur("z")) << "the shared axis records the last variable on it";
    EXPECT_DOUBLE_EQ(g.axes[1].maximum, 3.141592653589793);
    EXPECT_EQ(g.axes[0].grandeur, IndexGrandeur("x"));
    EXPECT_TRUE(g.grapheMinMax);
    EXPECT_EQ(NbreGrandeurs, 4);
    EXPECT_EQ(tabGrandeurs[3]->nomUnite(), "V");
}

TEST_F(Clavier, UneSeuleVariable)
{
    Variable(1, "t", "s");
    parametres[0] = {"m", "kg", "masse", "", ""};
    const TresultatClavier r = Construit({"first", "", "second"});
    ASSERT_TRUE(r.accepte);
    EXPECT_TRUE(r.graphe.courbes.empty());
    EXPECT_EQ(r.graphe.axes.size(), 1u);
    EXPECT_EQ(NbreVariab, 1);
    EXPECT_EQ(tabGrandeurs[IndexGrandeur("m")]->genreG, Constante);
    // The comment typed beside a parameter becomes the expression of its constant.
    EXPECT_EQ(tabGrandeurs[IndexGrandeur("m")]->fonct->expression, "masse");
    // Empty comment lines are dropped and the others get a leading apostrophe.
    EXPECT_EQ(r.lignesMemo, QStringList({"'first", "'second"}));
}

TEST_F(Clavier, BornesIllisibles)
{
    struct Cas {
        int ligne;
        bool grapheMinMax;
    };
    // z in volts has an axis of its own: without a range, kept ranges would lock it empty.
    for (const Cas c : {Cas{2, false}, Cas{3, false}, Cas{1, false}}) {
        SCOPED_TRACE(c.ligne);
        RazDocument();
        // Writing the three rows again restores the maximum cleared by the previous case. As the
        // units all differ, row n has axis n - 1.
        Variable(1, "x", "s");
        Variable(2, "y", "m");
        Variable(3, "z", "V");
        variables[c.ligne - 1].maximum.clear();
        const TresultatClavier r = Construit();
        ASSERT_TRUE(r.accepte);
        EXPECT_EQ(r.graphe.grapheMinMax, c.grapheMinMax);
        EXPECT_FALSE(r.graphe.axes[c.ligne - 1].avecBornes);
    }
}

TEST_F(Clavier, ModeAngulaireSelonLaDerniereUnite)
{
    Variable(1, "t", "s");
    Variable(2, "a", "°");
    Construit();
    EXPECT_TRUE(angleEnDegre);

    RazDocument();
    // Row 2 still holds the angle in degrees; the later rad/s prevails.
    Variable(3, "w", "rad/s");
    Construit();
    EXPECT_FALSE(angleEnDegre);

    // A temperature in degrees Celsius is no angle: the mode stays; an angular speed in °/s sets it.
    const std::pair<const char*, bool> cas[] = {{"°C", false}, {"°/s", true}, {"K", false}};
    for (const auto& [unite, degre] : cas) {
        SCOPED_TRACE(unite);
        RazDocument();
        // Without this, the rad/s row left from above would remain the last unit and decide the
        // mode.
        variables = {};
        angleEnDegre = false;
        Variable(1, "t", "s");
        Variable(2, "T", QString::fromUtf8(unite));
        ASSERT_TRUE(Construit().accepte);
        EXPECT_EQ(angleEnDegre, degre);
    }
}

TEST_F(Clavier, LigneRefuseeVideLeDocument)
{
    Variable(1, "t", "s");
    Variable(2, "2y", "m");
    TresultatClavier r = Construit();
    EXPECT_FALSE(r.accepte);
    EXPECT_FALSE(r.refus.parametres);
    EXPECT_EQ(r.refus.ligne, 2);
    // Column 0 is the symbol: a name may not start with a digit. The refusal also empties the
    // document, including the valid first row.
    EXPECT_EQ(r.refus.colonne, 0);
    EXPECT_EQ(NbreGrandeurs, 0);
    EXPECT_EQ(utilisateur.erreurs.size(), 1u);

    Variable(2, "y", "m");
    parametres[1] = {"k", "zorglub", "", "", ""};
    // An unknown unit raises a question instead of an error. Answering no refuses the row at
    // column 1, the unit; answering yes, below, accepts it and gives the three quantities t, y and
    // k.
    utilisateur.reponses = {false};
    r = Construit();
    EXPECT_FALSE(r.accepte);
    EXPECT_TRUE(r.refus.parametres);
    EXPECT_EQ(r.refus.ligne, 2);
    EXPECT_EQ(r.refus.colonne, 1);
    EXPECT_EQ(NbreGrandeurs, 0);

    utilisateur.reponses = {true};
    RazDocument();
    r = Construit();
    EXPECT_TRUE(r.accepte);
    EXPECT_EQ(NbreGrandeurs, 3);
}

} // namespace
