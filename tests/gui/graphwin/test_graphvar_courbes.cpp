/*
 * Checks how a graph's coordinate settings become its list of curves. A test declares quantities,
 * creates pages, fills in settings and then has the curves built; it reads the result from the
 * graph itself, since the build rewrites the settings as well as adding curves. Quantities, pages,
 * models and several display options are globals shared with the code under test, while the graph
 * and the build context belong to the fixture. A test that runs several cases must therefore reset
 * whatever an earlier case left behind. The polar test stops earlier and calls only the check of
 * the settings.
 */
#include "document_essai.h"

#include "fit/modelegr.h"
#include "graph/dessin.h"
#include "graph/graphetav.h"
#include "graph/reglagesgraphe.h"
#include "graphwin/graphvar_courbes.h"

#include <vector>

namespace {

// GoogleTest creates a new fixture object for each test, so G and contexte start fresh there, but
// they carry over between the passes of a loop inside one test.
class Courbes : public DocumentEssai {
protected:
    // Fills slot i, counted from 1, without checking that the names exist, which lets tests name
    // missing quantities. Fields not written here, such as couleurPoint, keep their earlier value.
    void Reglage(int i, const QString& x, const QString& y, TindiceMonde monde = mondeY)
    {
        TCoordonnee& c = G.coordonnee[i];
        c.nomX = x;
        c.nomY = y;
        c.iMondeC = monde;
        c.couleur = clBlue;
        c.Trace = {trPoint};
    }
    // Clearing first makes the indices in G.courbes refer to this build alone. The settings are
    // not restored, so a second call starts from what the first one left in them.
    TbilanCourbes Construit()
    {
        G.courbes.Clear();
        return SetCoordonnee(G, 1, contexte);
    }
    // Gives the curves in graph order for range loops. The pointers own nothing and describe the
    // current build, so take a new list after each Construit.
    std::vector<TCourbe*> Liste() const
    {
        std::vector<TCourbe*> liste;
        for (int i = 0; i < G.courbes.Count(); ++i)
            liste.push_back(G.courbes[i]);
        return liste;
    }

    TgrapheTav G;
    TcontexteCourbes contexte;
};

// Slots 2 and 3 cannot be plotted, so the setting in slot 4 must arrive in slot 2 with all its
// fields, not just its names.
TEST_F(Courbes, UnusableSettingsAreDroppedAndTheOthersMoveUp)
{
    Tgrandeur* x = Grandeur("x", "m");
    Tgrandeur* y = Grandeur("y", "m");
    Tgrandeur* z = Grandeur("z", "m");
    tabParametres[ParamNormal][1]->nom = QStringLiteral("a");
    NbreParametres[ParamNormal] = 1;
    Pages(1, 10);
    Reglage(1, "x", "y");
    Reglage(2, "x", "a");    // a fitted parameter
    Reglage(3, "x", "gone"); // a quantity deleted since
    Reglage(4, "x", "z", 2);
    // Set only on the slot that moves, so that a move forgetting this field would show up.
    G.coordonnee[4].couleurPoint = QStringLiteral("y>2");

    const TbilanCourbes bilan = Construit();

    EXPECT_EQ(G.NbreOrdonnee, 2);
    EXPECT_EQ(G.coordonnee[2].nomY, "z");
    EXPECT_EQ(G.coordonnee[2].iMondeC, 2);
    EXPECT_EQ(G.coordonnee[2].couleurPoint, "y>2");
    // With two settings kept, the slots from 3 on must be blank. Slot 4 matters most: left filled,
    // it would repeat the setting moved to slot 2.
    for (int i = 3; i <= maxOrdonnee; ++i) {
        EXPECT_EQ(G.coordonnee[i].codeX, grandeurInconnue) << i;
        EXPECT_TRUE(G.coordonnee[i].nomY.isEmpty()) << i;
        EXPECT_TRUE(G.coordonnee[i].couleurPoint.isEmpty()) << i;
    }
    ASSERT_EQ(G.courbes.Count(), 2);
    EXPECT_EQ(G.courbes[0]->varY, y);
    EXPECT_EQ(G.courbes[1]->varY, z);
    EXPECT_EQ(G.courbes[1]->iMondeC, 2);
    // Data curves read the page's own columns.
    EXPECT_EQ(G.courbes[0]->valX->data(), tabPages[1]->ValeurVar[x->indexG].data());
    // data() compares addresses, so a copy of the column holding equal values would fail here.
    EXPECT_EQ(G.courbes[0]->valY->data(), tabPages[1]->ValeurVar[y->indexG].data());
    // finC is the last row included, not a count: ten rows give 9.
    EXPECT_EQ(G.courbes[0]->finC, 9);
    EXPECT_EQ(bilan.abscisse, 0);
    EXPECT_FALSE(bilan.verif.defaut);
    EXPECT_TRUE(G.grapheOK);
    EXPECT_TRUE(G.modif.contient(gmEchelle));
}

TEST_F(Courbes, WithoutUsableSettingsTheFirstVariablesArePlotted)
{
    struct Cas {
        const char* unite3;
        TindiceMonde monde2;
    };
    // The unit of w decides its world. With kg it differs from the seconds of t and goes to world
    // 2; with s it shares world 1.
    const Cas cas[] = {{"kg", 2}, {"s", 1}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.unite3);
        RazDocument();
        Grandeur("x", "m");
        Grandeur("t", "s");
        Grandeur("w", c.unite3);
        Pages(1, 5);
        // The previous pass left its default settings in G, which would be usable again here and
        // hide the fallback.
        for (int i = 1; i <= maxOrdonnee; ++i)
            G.coordonnee[i] = {};
        // The ordinate t exists but the abscissa does not, and that alone makes the setting
        // unusable.
        Reglage(1, "nothing", "t");
        // Falling back to default curves also empties the drawings, so one is needed to see it
        // happen.
        G.Dessins.Add(std::make_unique<Tdessin>(&G));

        const TbilanCourbes bilan = Construit();

        EXPECT_TRUE(bilan.verif.defaut);
        EXPECT_EQ(G.Dessins.Count(), 0);
        ASSERT_EQ(G.NbreOrdonnee, 2);
        EXPECT_EQ(G.coordonnee[1].nomX, "x");
        EXPECT_EQ(G.coordonnee[1].nomY, "t");
        EXPECT_EQ(G.coordonnee[1].iMondeC, 1);
        EXPECT_EQ(G.coordonnee[2].nomX, "x");
        EXPECT_EQ(G.coordonnee[2].nomY, "w");
        EXPECT_EQ(G.coordonnee[2].iMondeC, c.monde2);
        EXPECT_EQ(G.courbes.Count(), 2);
    }
}

// k has values but is a constant, so only x counts as a variable. No default pair can be formed,
// and defaut stays false because nothing was substituted.
TEST_F(Courbes, ADocumentWithoutTwoVariablesGivesNoCurve)
{
    Grandeur("x", "m");
    Grandeur("k", "m", Constante);
    Pages(1, 5);
    Reglage(1, "x", "y");

    const TbilanCourbes bilan = Construit();

    EXPECT_EQ(G.NbreOrdonnee, 0);
    EXPECT_EQ(G.courbes.Count(), 0);
    EXPECT_FALSE(bilan.verif.defaut);
}

// Eleven pages less the inactive page 2 leave ten candidates for nine curves, so page 11 is the
// one left out.
TEST_F(Courbes, LogicAnalyserPutsEachActivePageOnItsOwnWorldUpToNine)
{
    Grandeur("x", "s");
    Grandeur("y", "V");
    Pages(11, 4);
    tabPages[2]->Active = false;
    Reglage(1, "x", "y");
    G.superposePage = true;
    G.OptionGraphe = {OgAnalyseurLogique};

    Construit();

    const int pages[] = {1, 3, 4, 5, 6, 7, 8, 9, 10};
    ASSERT_EQ(G.courbes.Count(), 9);
    // The world follows the rank among active pages, not the page number: page 3 is second and
    // gets world 2, page 10 is ninth and gets world 9.
    for (int j = 0; j < 9; ++j) {
        EXPECT_EQ(G.courbes[j]->Page, pages[j]) << j;
        EXPECT_EQ(G.courbes[j]->iMondeC, j + 1) << j;
    }
}

TEST_F(Courbes, ConstantsGiveALineOrASinglePoint)
{
    Grandeur("x", "m");
    Grandeur("y", "m");
    Tgrandeur* k = Grandeur("k", "m", Constante);
    Tgrandeur* g = Grandeur("g", "m", ConstanteGlb);
    Pages(1, 6);
    // A page constant is stored in each page, whereas a global one keeps its single value in the
    // quantity itself.
    tabPages[1]->ValeurConst[k->indexG] = 2.5;
    g->valeurCourante = 9.81;

    struct Cas {
        const char* x;
        const char* y;
        TsetTrace trace;
        double y0;
    };
    // Both settings ask for points. A constant against a variable is turned into a line, while two
    // constants keep the point trace.
    const Cas cas[] = {{"x", "k", {trLigne}, 2.5}, {"k", "g", {trPoint}, 9.81}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.y);
        Reglage(1, c.x, c.y);
        Construit();
        ASSERT_EQ(G.courbes.Count(), 1);
        const TCourbe& courbe = *G.courbes[0];
        EXPECT_EQ(courbe.trace, c.trace);
        EXPECT_TRUE(courbe.Adetruire);
        EXPECT_EQ(courbe.Couleur, clBlue);
        // Even the single point is stored as full columns, one value for each of the page's six
        // rows.
        ASSERT_EQ(courbe.valY->size(), 6U);
        for (double v : *courbe.valY)
            EXPECT_DOUBLE_EQ(v, c.y0);
    }
    // The curve is still that of the last case, whose abscissa is k, so its last row holds 2.5.
    EXPECT_DOUBLE_EQ((*G.courbes[0]->valX)[5], 2.5);
}

// Three curves are expected in this order: all 30 rows of data, rows 5 to 20 as points in the
// model's colour, then the computed model as a line.
TEST_F(Courbes, AModelOnPartOfThePageGetsAPointCurveOfItsRowsInItsColour)
{
    Tgrandeur* x = Grandeur("x", "s");
    Tgrandeur* y = Grandeur("y", "m");
    Pages(1, 30);
    Modele(1, x, y);
    tabPages[1]->Debut[1] = 5;
    tabPages[1]->Fin[1] = 20;
    tabPages[1]->ModeleCalcule = true;
    couleurModele[1] = clRed;
    Reglage(1, "x", "y");
    contexte.etatModele = {ModeleDefini};
    contexte.modeleOuvert = true;
    std::vector<std::pair<int, TColor>> colorees;
    // colorees is captured by reference while contexte outlives it, so no build may run once this
    // test body has ended.
    contexte.coloreModele = [&colorees](int k, TColor c) { colorees.emplace_back(k, c); };

    Construit();

    ASSERT_EQ(G.courbes.Count(), 3);
    const TCourbe& donnees = *G.courbes[0];
    const TCourbe& intervalle = *G.courbes[1];
    const TCourbe& modele = *G.courbes[2];
    EXPECT_EQ(donnees.Couleur, clBlue);
    EXPECT_EQ(donnees.IndexModele, 0);
    EXPECT_EQ(donnees.DebutC, 0);
    EXPECT_EQ(donnees.finC, 29);
    EXPECT_EQ(intervalle.DebutC, 5);
    EXPECT_EQ(intervalle.finC, 20);
    EXPECT_EQ(intervalle.trace, (TsetTrace{trPoint}));
    EXPECT_TRUE(intervalle.CourbeExp);
    EXPECT_EQ(intervalle.IndexModele, 1);
    EXPECT_EQ(intervalle.Couleur, clRed);
    // The interval curve shares the data column and differs only in its bounds, colour and model
    // number; the model curve below has values of its own.
    EXPECT_EQ(intervalle.valY, donnees.valY);
    EXPECT_EQ(modele.IndexModele, 1);
    EXPECT_EQ(modele.trace, (TsetTrace{trLigne}));
    EXPECT_EQ(modele.Couleur, clRed);
    EXPECT_TRUE(modele.Adetruire);
    EXPECT_NE(modele.valY, donnees.valY);
    // The build also publishes the model curve through globals: a pointer to the curve in G and
    // its index there, counted from 0.
    EXPECT_EQ(courbeModele, &modele);
    EXPECT_EQ(indexCourbeModele, 2);
    ASSERT_FALSE(colorees.empty());
    EXPECT_EQ(colorees.front(), std::make_pair(1, clRed));
    EXPECT_EQ(modelesGraphiques[1].couleur, clRed);
}

TEST_F(Courbes, TwoModelsOfOneOrdinateEachGetAnIntervalCurve)
{
    Tgrandeur* x = Grandeur("x", "s");
    Tgrandeur* y = Grandeur("y", "m");
    Pages(1, 12);
    Modele(1, x, y);
    Modele(2, x, y);
    for (int k = 1; k <= 2; ++k) {
        tabPages[1]->Debut[k] = 0;
        tabPages[1]->Fin[k] = 11;
    }
    couleurModele[1] = clRed;
    couleurModele[2] = clGreen;
    Reglage(1, "x", "y");
    contexte.etatModele = {ModeleDefini};
    contexte.modeleOuvert = true;

    Construit();

    std::vector<std::pair<int, TColor>> intervalles;
    // Data curves have model number 0, and CourbeExp marks curves drawn from measured rows, so
    // what remains is the interval curves. Both ranges are 0 to 11, leaving number and colour to
    // tell them apart.
    for (const TCourbe* c : Liste())
        if (c->IndexModele > 0 && c->CourbeExp)
            intervalles.emplace_back(c->IndexModele, c->Couleur);
    EXPECT_EQ(intervalles, (std::vector<std::pair<int, TColor>>{{1, clRed}, {2, clGreen}}));
    EXPECT_EQ(G.courbes[0]->IndexModele, 0);
}

// The model fits z while the graph shows y. Its rows 2 to 7 are then marked on the curve of y, and
// no model line is added.
TEST_F(Courbes, ModelRowsAreShownOnceWhenNoSettingPlotsTheModel)
{
    Tgrandeur* x = Grandeur("x", "s");
    Grandeur("y", "m");
    Tgrandeur* z = Grandeur("z", "m");
    Pages(1, 10);
    Modele(1, x, z);
    tabPages[1]->Debut[1] = 2;
    tabPages[1]->Fin[1] = 7;
    Reglage(1, "x", "y");
    contexte.etatModele = {ModeleDefini};
    contexte.modeleOuvert = true;

    Construit();

    ASSERT_EQ(G.courbes.Count(), 2);
    const TCourbe& copie = *G.courbes[1];
    EXPECT_EQ(copie.valY, G.courbes[0]->valY);
    EXPECT_EQ(copie.DebutC, 2);
    EXPECT_EQ(copie.finC, 7);
    EXPECT_EQ(copie.IndexModele, 1);
    EXPECT_TRUE(copie.CourbeExp);
    EXPECT_EQ(copie.trace, (TsetTrace{trPoint}));
}

// The second setting adds its strings and its colour to the curve of the first, so two settings
// give one curve.
TEST_F(Courbes, TextsJoinThePagesCurveInsteadOfMakingOne)
{
    Grandeur("x", "s");
    Grandeur("y", "m");
    Tgrandeur* texte = Grandeur("note", QString(), Variable, g_texte);
    Pages(1, 3);
    for (int i = 0; i < 3; ++i)
        tabPages[1]->setTexteVar(texte->indexG, i, QStringLiteral("t%1").arg(i));
    Reglage(1, "x", "y");
    Reglage(2, "x", "note");
    G.coordonnee[2].couleur = clRed;

    Construit();

    ASSERT_EQ(G.courbes.Count(), 1);
    const TCourbe& courbe = *G.courbes[0];
    EXPECT_TRUE(courbe.trace.contient(trTexte));
    EXPECT_EQ(courbe.couleurTexte, clRed);
    ASSERT_TRUE(courbe.texteC);
    EXPECT_EQ(*courbe.texteC, (QStringList{"t0", "t1", "t2"}));
}

TEST_F(Courbes, UncertaintiesAreTakenWhereTheFirstRowHasOne)
{
    Tgrandeur* x = Grandeur("x", "s");
    Tgrandeur* y = Grandeur("y", "m");
    Pages(1, 4);
    Tpage& P = *tabPages[1];
    // Uncertainty columns are sized to the page's capacity, not to its four rows.
    P.IncertVar[y->indexG].assign(P.NmesMax + 1, 0.1);
    // NaN in the first row means no uncertainty: the curve then points to the page's shared
    // incertNulle column instead of this one.
    P.IncertVar[x->indexG].assign(P.NmesMax + 1, std::numeric_limits<double>::quiet_NaN());
    Reglage(1, "x", "y");

    Construit();

    const TCourbe& c = *G.courbes[0];
    ASSERT_TRUE(c.incertY && c.incertX);
    EXPECT_EQ(c.incertY->data(), P.IncertVar[y->indexG].data());
    EXPECT_EQ(c.incertX->data(), P.incertNulle.data());
}

} // namespace

namespace {

TEST_F(Courbes, LongitudeAndDistanceMakeTheMainGraphPolar)
{
    for (const bool avecDistance : {true, false}) {
        SCOPED_TRACE(avecDistance);
        RazDocument();
        Grandeur("Longitude", "°");
        Grandeur(avecDistance ? "Distance" : "r", "km");
        Pages(1, 5);
        // A new graph for each pass keeps the polar option set by the first from reaching the
        // second.
        TgrapheTav principal;
        contexte.graphe1 = &principal;
        for (int i = 1; i <= maxOrdonnee; ++i)
            G.coordonnee[i] = {};
        // This global is raised to 4 by the polar case, so it has to go back to 3 before each
        // pass.
        dimPointBase = 3;

        const TbilanVerif bilan = VerifCoordonnee(principal, contexte);

        EXPECT_EQ(principal.OptionGraphe.contient(OgPolaire), avecDistance);
        EXPECT_EQ(principal.NbreOrdonnee, 1);
        EXPECT_EQ(principal.coordonnee[1].nomX, "Longitude");
        // Choosing the polar pair is not reported as a default; plotting Longitude with r is.
        EXPECT_EQ(bilan.defaut, !avecDistance);
        EXPECT_EQ(dimPointBase, avecDistance ? 4 : 3);
        if (avecDistance) {
            EXPECT_EQ(principal.coordonnee[1].Trace, (TsetTrace{trPoint}));
        }
    }
}

TEST_F(Courbes, LinearFitsGetTheBandsTheOptionsAskFor)
{
    Tgrandeur* x = Grandeur("x", "s");
    Tgrandeur* y = Grandeur("y", "m");
    Pages(1, 10);
    Modele(1, x, y).Lineaire = true;
    tabPages[1]->Debut[1] = 0;
    tabPages[1]->Fin[1] = 9;
    tabPages[1]->ModeleCalcule = true;
    Reglage(1, "x", "y");
    contexte.etatModele = {ModeleDefini};
    contexte.modeleOuvert = true;

    struct Cas {
        bool confiance;
        bool prediction;
        std::vector<int> bandes;
    };
    // Bands 1 and 2 belong to the confidence option, 3 and 4 to the prediction option. The
    // comparison is ordered, so confidence bands must come first in the graph.
    const Cas cas[] = {{false, false, {}}, {true, false, {1, 2}}, {true, true, {1, 2, 3, 4}}, {false, true, {3, 4}}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.confiance << c.prediction);
        avecBandeConfiance = c.confiance;
        avecBandePrediction = c.prediction;
        Construit();
        std::vector<int> bandes;
        for (const TCourbe* courbe : Liste()) {
            if (courbe->IndexBande == 0)
                continue;
            bandes.push_back(courbe->IndexBande);
            // Bands are computed on 256 points of their own, whatever the number of rows, here
            // ten.
            EXPECT_EQ(courbe->valX->size(), 256U);
            EXPECT_EQ(courbe->StyleT, courbe->IndexBande <= 2 ? psDot : psDash);
        }
        EXPECT_EQ(bandes, c.bandes);
    }
}

TEST_F(Courbes, ModelsOfTwoOrdinatesOrOfADerivativeDrawOneCurveOfTheirPair)
{
    Tgrandeur* t = Grandeur("t", "s");
    Tgrandeur* x = Grandeur("x", "m");
    Tgrandeur* y = Grandeur("y", "m");
    Tgrandeur* v = Grandeur("v", "m/s", Variable, g_derivee);
    Pages(1, 8);
    tabPages[1]->ModeleCalcule = true;
    contexte.etatModele = {ModeleDefini};
    contexte.modeleOuvert = true;

    // Returns the first curve carrying either flag, or null. It reads the current build, so call
    // it again after each Construit.
    const auto modele = [this]() -> const TCourbe* {
        for (const TCourbe* c : Liste())
            if (c->ModeleParametrique || c->PortraitDePhase)
                return c;
        return nullptr;
    };
    // x(t) and y(t) plotted as y against x.
    Modele(1, t, x);
    // Both models share the abscissa t, which lets them combine into one curve of y against x.
    // That curve belongs to neither alone, hence its model number 0.
    Modele(2, t, y);
    Reglage(1, "x", "y");
    Construit();
    const TCourbe* parametrique = modele();
    ASSERT_NE(parametrique, nullptr);
    EXPECT_TRUE(parametrique->ModeleParametrique);
    EXPECT_TRUE(parametrique->ModeleParamX1);
    EXPECT_EQ(parametrique->IndexModele, 0);

    // x(t) with its derivative v plotted as v against x.
    NouveauxModeles();
    // indexYp ties v to the model of x as its derivative, so a single model supplies both
    // coordinates.
    Modele(1, t, x).indexYp = v->indexG;
    Reglage(1, "x", "v");
    Construit();
    const TCourbe* phase = modele();
    ASSERT_NE(phase, nullptr);
    EXPECT_TRUE(phase->PortraitDePhase);
    EXPECT_TRUE(phase->ModeleParamX1);
    EXPECT_TRUE(phase->Adetruire);

    // Neither when the pair is not the setting's.
    Reglage(1, "t", "v");
    Construit();
    EXPECT_EQ(modele(), nullptr);
}

} // namespace
