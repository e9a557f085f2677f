/*
 * Checks the rules behind the dialog that chooses the coordinates of a graph. The tests build a
 * small document, take the list of names it offers, then pass a TdonneesTransfert through
 * functions that prepare, add, delete or confirm curves. These functions change the slots in
 * place, and the number of curves in use travels separately as an argument or a result. Later
 * tests cover vectors, plot modes, line kinds, markers, option tabs, the memo lines for velocities
 * and accelerations, and the page order.
 */
#include "grandeurs_fixture.h"

#include "model/compile_document.h"
#include "model/compile_parseur.h"
#include "reglages/options_reglages.h"
#include "shell/coordonnees_regles.h"

#include <gtest/gtest.h>

namespace {

class ReglesCoordonnees : public DocumentGrandeurs {
protected:
    void SetUp() override
    {
        DocumentGrandeurs::SetUp();
        // Called on both sides of a test because some tests below write global settings such as
        // traceDefaut and avecEllipse.
        ReglagesParDefaut();
    }
    void TearDown() override
    {
        ReglagesParDefaut();
        DocumentGrandeurs::TearDown();
    }
    // t (s), x and y (m), u (V), T (K), one page of `lignes` rows.
    void Mecanique(int lignes = 10)
    {
        // The order gives the slots: t is 0, x 1, y 2, u 3 and T 4. Only x and y share a unit,
        // which the axis tests depend on.
        Ajoute("t", Variable, g_experimentale, "s");
        Ajoute("x", Variable, g_experimentale, "m");
        Ajoute("y", Variable, g_experimentale, "m");
        Ajoute("u", Variable, g_experimentale, "V");
        Ajoute("T", Variable, g_experimentale, "K");
        MajListesGrandeurs();
        Page(lignes);
    }
    static void Courbe(TdonneesTransfert& t, int i, const char* x, const char* y, TindiceMonde monde = mondeY)
    {
        t.nomX[i] = QString::fromUtf8(x);
        t.nomY[i] = QString::fromUtf8(y);
        t.iMonde[i] = monde;
    }
    // Every slot empty, as a graph with one curve leaves them.
    static TdonneesTransfert Vide()
    {
        TdonneesTransfert t;
        // Curve slots count from 1, so slot 0 is left alone.
        for (int i = 1; i <= maxOrdonnee; ++i) {
            t.nomX[i].clear();
            t.nomY[i].clear();
        }
        return t;
    }
};

TEST_F(ReglesCoordonnees, TheVariablesGraphOffersVariablesThenConstantsAfterTheSeparator)
{
    Ajoute("t");
    Ajoute("x");
    Ajoute("a", Constante);
    Ajoute("g", ConstanteGlb);
    MajListesGrandeurs();
    // Constants carry the prefix "Cte:" here, which tells them apart from the variables above the
    // separator.
    EXPECT_EQ(ListeCoordonnees(false), QStringList({"t", "x", separateurListe, "Cte:a", "Cte:g"}));

    // The parameter graph never offers the first quantity of the table.
    // Named as the parser names it: the document's parameter objects stay in their slots.
    tabParametres[ParamNormal][1]->nom = QStringLiteral("k");
    // Parameters count from 1, so a count of 1 brings in the k named just above.
    NbreParametres[ParamNormal] = 1;
    // The order is reversed for this graph: a and the parameter k come first without prefix, then
    // the global constant, then the variables. Only x is left of these, as t holds slot 0.
    EXPECT_EQ(ListeCoordonnees(true), QStringList({"a", "k", separateurListe, "Cte:g", separateurListe, "x"}));
}

TEST_F(ReglesCoordonnees, WithoutConstantsThereIsNoSeparatorAndTheSeparatorStandsForTheEntryAbove)
{
    Mecanique();
    const TstrListe liste = ListeCoordonnees(false);
    EXPECT_EQ(liste, QStringList({"t", "x", "y", "u", "T"}));

    const TstrListe avecConstantes{"t", "x", separateurListe, "Cte:a"};
    // Index 2 is the separator, so the choice falls back to index 1, which is x.
    EXPECT_EQ(ChoixEntreeListe(avecConstantes, 2), 1);
    EXPECT_EQ(ChoixEntreeListe(avecConstantes, 3), 3);
    EXPECT_EQ(NomEntreeListe(avecConstantes, 2), "x");
    EXPECT_EQ(NomEntreeListe(avecConstantes, 3), "a");
    // Index 9 is past the four entries and gives the last one, with its prefix removed. An empty
    // list gives an empty name.
    EXPECT_EQ(NomEntreeListe(avecConstantes, 9), "a");
    EXPECT_EQ(NomEntreeListe(TstrListe(), 0), QString());
}

TEST_F(ReglesCoordonnees, SlotsBecomeTabs)
{
    Mecanique();
    const TstrListe liste = ListeCoordonnees(false);

    // Names the list does not offer: the first two entries, one tab.
    TdonneesTransfert inconnus = Vide();
    Courbe(inconnus, 1, "zz", "qq");
    Courbe(inconnus, 2, "", "zz");
    TongletsCoordonnees r = PrepareOnglets(inconnus, liste);
    EXPECT_EQ(r.nombre, 1);
    EXPECT_EQ(inconnus.nomX[1], "t");
    EXPECT_EQ(inconnus.nomY[1], "x");
    EXPECT_TRUE(inconnus.nomY[2].isEmpty());

    // An ordinate alone takes the common abscissa until another abscissa is met; after that it
    // is cleared and gets no tab.
    TdonneesTransfert t = Vide();
    Courbe(t, 1, "t", "x");
    Courbe(t, 2, "", "y");
    Courbe(t, 3, "x", "y");
    Courbe(t, 4, "", "u");
    // The unknown name zz counts as a missing abscissa, like the empty one in slot 4. Both come
    // after slot 3 has replaced the common t by x, so only slots 1 to 3 keep a tab.
    Courbe(t, 5, "zz", "T");
    r = PrepareOnglets(t, liste);
    EXPECT_EQ(r.nombre, 3);
    EXPECT_FALSE(r.memeX);
    EXPECT_EQ(t.nomX[2], "t");
    EXPECT_EQ(t.nomX[3], "x");
    EXPECT_TRUE(t.nomX[4].isEmpty());
    EXPECT_TRUE(t.nomX[5].isEmpty());

    // The same abscissa everywhere.
    TdonneesTransfert meme = Vide();
    Courbe(meme, 1, "t", "x");
    // Here no second abscissa has been met, so the unknown zz is replaced by t and the curve is
    // kept.
    Courbe(meme, 2, "zz", "y");
    r = PrepareOnglets(meme, liste);
    EXPECT_EQ(r.nombre, 2);
    EXPECT_TRUE(r.memeX);
    EXPECT_EQ(meme.nomX[2], "t");
}

TEST_F(ReglesCoordonnees, AnIncompleteSlotBeforeCompleteOnesGoesAfterThem)
{
    Mecanique();
    TdonneesTransfert t = Vide();
    Courbe(t, 1, "t", "x");
    // Slot 2 stays empty between two complete curves. Slot 3 must move into it with its world,
    // colour and plot mode, so that the two tabs use slots 1 and 2.
    Courbe(t, 3, "t", "u", 2);
    t.Couleur[3] = clRed;
    t.Trace[3] = {trPoint};
    const TongletsCoordonnees r = PrepareOnglets(t, ListeCoordonnees(false));
    EXPECT_EQ(r.nombre, 2);
    EXPECT_EQ(t.nomY[2], "u");
    EXPECT_EQ(t.iMonde[2], 2);
    EXPECT_EQ(t.Couleur[2], clRed);
    EXPECT_EQ(t.Trace[2], TsetTrace{trPoint});
    EXPECT_TRUE(t.nomY[3].isEmpty());
}

TEST_F(ReglesCoordonnees, NewCurvesGoOnTheAxisOfTheirUnitElseOnAFreeOne)
{
    Mecanique();
    const TstrListe liste = ListeCoordonnees(false);
    TdonneesTransfert t = Vide();
    // World 1 is the left axis, 2 the right axis, and 3 a curve without axis.
    Courbe(t, 1, "t", "x", 1);
    Courbe(t, 2, "t", "u", 2);

    // y is free and has the unit of x: the left axis.
    EXPECT_EQ(AjouteCourbe(t, liste, 2, true, false), 3);
    EXPECT_EQ(t.nomY[3], "y");
    EXPECT_EQ(t.nomX[3], "t");
    EXPECT_EQ(t.iMonde[3], 1);

    // T is unrelated and both axes are taken: without axis.
    EXPECT_EQ(AjouteCourbe(t, liste, 3, true, false), 4);
    EXPECT_EQ(t.nomY[4], "T");
    EXPECT_EQ(t.iMonde[4], 3);

    // Every variable is plotted: the entry at position 1, on the axis of its unit.
    EXPECT_EQ(AjouteCourbe(t, liste, 4, true, false), 5);
    EXPECT_EQ(t.nomY[5], "x");
    EXPECT_EQ(t.iMonde[5], 1);

    // Two curves without axis get hidden worlds of their own on confirmation, each with its scale.
    t.iMonde[5] = 3;
    t.Grad[3] = gLog;
    ValideOnglets(t, 5);
    EXPECT_EQ(t.iMonde[4], 3);
    EXPECT_EQ(t.iMonde[5], 4);
    EXPECT_EQ(t.Grad[4], gLog);
    EXPECT_TRUE(t.nomX[6].isEmpty());
    EXPECT_TRUE(t.nomY[6].isEmpty());
}

TEST_F(ReglesCoordonnees, ANewCurveKeepsItsOwnAbscissaOnlyWithoutACommonOne)
{
    Mecanique();
    const TstrListe liste = ListeCoordonnees(false);
    TdonneesTransfert t = Vide();
    Courbe(t, 1, "t", "x");
    // The calls below pass a count of 1, so each refills slot 2. Its u is offered by the list and
    // survives while there is no common abscissa. With a common one it becomes t, and so does the
    // unknown zz.
    t.nomX[2] = QStringLiteral("u");
    AjouteCourbe(t, liste, 1, false, false);
    EXPECT_EQ(t.nomX[2], "u");
    AjouteCourbe(t, liste, 1, true, false);
    EXPECT_EQ(t.nomX[2], "t");
    t.nomX[2] = QStringLiteral("zz");
    AjouteCourbe(t, liste, 1, false, false);
    EXPECT_EQ(t.nomX[2], "t");

    // The parameter graph also plots constants.
    Ajoute("c", Constante);
    MajListesGrandeurs();
    TdonneesTransfert p = Vide();
    Courbe(p, 1, "x", "y");
    AjouteCourbe(p, ListeCoordonnees(true), 1, true, true);
    // Constants lead the list of the parameter graph, so c is the first entry not yet plotted.
    EXPECT_EQ(p.nomY[2], "c");
}

TEST_F(ReglesCoordonnees, DeletingACurveMovesTheLaterOnesDownAndLeavesTheLooksInTheirSlots)
{
    TdonneesTransfert t = Vide();
    Courbe(t, 1, "t", "x", 1);
    Courbe(t, 2, "t", "u", 2);
    Courbe(t, 3, "t", "T", 3);
    t.Trace[3] = {trPoint};
    t.Couleur[2] = clRed;
    // The names, world and plot mode of curve 3 move to slot 2, but the colour of slot 2 stays
    // red. Slot 3 is not cleared and still names T, so only the reduced count tells that it is out
    // of use.
    SupprimeCourbe(t, 2, 3);
    EXPECT_EQ(t.nomY[2], "T");
    EXPECT_EQ(t.iMonde[2], 3);
    EXPECT_EQ(t.Trace[2], TsetTrace{trPoint});
    EXPECT_EQ(t.Couleur[2], clRed);
    EXPECT_EQ(t.nomY[3], "T");
}

TEST_F(ReglesCoordonnees, ChoosingAnOrdinateTakesTheWorldOfItsUnit)
{
    Mecanique();
    TdonneesTransfert t = Vide();
    Courbe(t, 1, "t", "x", 1);
    Courbe(t, 2, "t", "u", 2);
    // The unit of y is that of x in curve 1, so curve 2 leaves world 2 for world 1. T matches no
    // other curve, which gives false and leaves the world as it was.
    EXPECT_TRUE(ChoisitOrdonnee(t, 2, QStringLiteral("y"), 2));
    EXPECT_EQ(t.iMonde[2], 1);
    EXPECT_FALSE(ChoisitOrdonnee(t, 2, QStringLiteral("T"), 2));
    EXPECT_EQ(t.iMonde[2], 1);

    ChoisitAbscisse(t, 2, QStringLiteral("x"), 2, false);
    EXPECT_EQ(t.nomX[1], "t");
    // With the last argument true the abscissa is written to the curves within the count of 2, and
    // slot 3 stays empty.
    ChoisitAbscisse(t, 2, QStringLiteral("x"), 2, true);
    EXPECT_EQ(t.nomX[1], "x");
    EXPECT_TRUE(t.nomX[3].isEmpty());
}

TEST_F(ReglesCoordonnees, ConfirmationGivesTheWorlds)
{
    // Separate curves: each its own band, no common zero; kept with superposed pages.
    for (const bool superpose : {false, true}) {
        SCOPED_TRACE(superpose);
        TdonneesTransfert t = Vide();
        Courbe(t, 1, "t", "x", 1);
        Courbe(t, 2, "t", "u", 1);
        t.optionGr = {OgAnalyseurLogique, OgMemeZero};
        t.SuperposePage = superpose;
        ValideOnglets(t, 2);
        EXPECT_EQ(t.iMonde[2], superpose ? 1 : 2);
        // Slot 6 lies beyond the two curves, yet it gets its own world too: the numbering does not
        // stop at the count.
        EXPECT_EQ(t.iMonde[6], superpose ? 1 : 6);
        EXPECT_EQ(t.optionGr.contient(OgMemeZero), superpose);
    }
    // A lone curve on the right axis goes to the left one.
    TdonneesTransfert seule = Vide();
    Courbe(seule, 1, "t", "x", 2);
    ValideOnglets(seule, 1);
    EXPECT_EQ(seule.iMonde[1], 1);
    // With a second curve on the left axis, the one on the right axis stays there.
    TdonneesTransfert deux = Vide();
    Courbe(deux, 1, "t", "x", 2);
    Courbe(deux, 2, "t", "u", 1);
    ValideOnglets(deux, 2);
    EXPECT_EQ(deux.iMonde[1], 2);
}

TEST_F(ReglesCoordonnees, VectorsNeedTwoVariablesOtherThanTheFirst)
{
    Mecanique();
    Ajoute("a", Constante);
    MajListesGrandeurs();
    const Tgrandeur* t = GrandeurCoordonnee(QStringLiteral("t"));
    const Tgrandeur* x = GrandeurCoordonnee(QStringLiteral("x"));
    const Tgrandeur* y = GrandeurCoordonnee(QStringLiteral("y"));
    const Tgrandeur* a = GrandeurCoordonnee(QStringLiteral("Cte:a"));
    // A null here could make the check on x and a hold for the wrong reason.
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(VecteursPermis(x, y, false));
    EXPECT_FALSE(VecteursPermis(x, y, true));
    EXPECT_FALSE(VecteursPermis(t, y, false));
    EXPECT_FALSE(VecteursPermis(x, t, false));
    EXPECT_FALSE(VecteursPermis(x, a, false));
    EXPECT_FALSE(VecteursPermis(nullptr, y, false));
}

TEST_F(ReglesCoordonnees, ACurveWithoutPlotModeGetsTheDefaultOne)
{
    struct Cas {
        int traceDefaut;
        int lignes;
        TmodeAcquisition mode;
        TsetTrace attendu;
        Tligne ligne;
    };
    // With a default of 1, a curve has points at 256 rows but a line at 300. A default of 0 gives
    // a line even for 10 rows, and 2 gives line and points with a spline. Simulation mode gives a
    // line whatever the short row count suggests.
    const Cas cas[] = {
        {1, 300, acqClavier, {trLigne}, LiDroite},
        {1, 256, acqClavier, {trPoint}, LiDroite},
        {0, 10, acqClavier, {trLigne}, LiDroite},
        {2, 10, acqClavier, {trLigne, trPoint}, LiSpline},
        {1, 10, acqSimulation, {trLigne}, LiDroite},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.traceDefaut << " " << c.lignes);
        traceDefaut = static_cast<std::uint8_t>(c.traceDefaut);
        modeAcquisition = c.mode;
        TdonneesTransfert t;
        // The mode is emptied first because a curve that already has one is left unchanged, as the
        // last check shows.
        t.Trace[2] = {};
        TraceDefautCourbe(t, 2, c.lignes);
        EXPECT_EQ(t.Trace[2], c.attendu);
        EXPECT_EQ(t.Ligne[2], c.ligne);
    }
    // A curve with a plot mode keeps it.
    TdonneesTransfert t;
    t.Trace[1] = {trIntensite};
    TraceDefautCourbe(t, 1, 10);
    EXPECT_EQ(t.Trace[1], TsetTrace{trIntensite});
}

TEST_F(ReglesCoordonnees, SmoothingStopsAt512RowsAndTheFitNeedsAModel)
{
    // 512 rows are still accepted and 513 are not, even with a model. A refused spline or fit
    // falls back to LiDroite, while LiSinc has no such limit at 5000 rows.
    EXPECT_FALSE(LigneInterdite(LiSpline, false, 512));
    EXPECT_TRUE(LigneInterdite(LiSpline, true, 513));
    EXPECT_EQ(LigneAccessible(LiSpline, true, 513), LiDroite);
    EXPECT_EQ(LigneAccessible(LiModele, false, 10), LiDroite);
    EXPECT_EQ(LigneAccessible(LiModele, true, 10), LiModele);
    EXPECT_EQ(LigneAccessible(LiSinc, false, 5000), LiSinc);
}

TEST_F(ReglesCoordonnees, TheMarkerFollowsTheUncertainties)
{
    Mecanique();
    Tgrandeur* y = GrandeurCoordonnee(QStringLiteral("y"));
    // One uncertainty for each of the 10 rows that Mecanique creates by default.
    tabPages[1]->IncertVar[y->indexG].assign(10, 0.1);
    TdonneesTransfert t;
    avecEllipse = true;
    MotifSelonIncertitude(t, 3, y);
    EXPECT_EQ(t.Motif[3], mIncert);
    // Without ellipses the mIncert left in slot 3 must give way to an ordinary marker. A marker
    // chosen by hand, such as mLosange, is kept.
    avecEllipse = false;
    MotifSelonIncertitude(t, 3, y);
    EXPECT_EQ(t.Motif[3], mCarre);
    t.Motif[3] = mLosange;
    MotifSelonIncertitude(t, 3, y);
    EXPECT_EQ(t.Motif[3], mLosange);
}

TEST_F(ReglesCoordonnees, AnotherOptionTabDropsTheModesOfTheTabsLeft)
{
    TdonneesTransfert t;
    t.iMonde[1] = 2;
    // Each call to ChoisitOngletOptions removes modes and inversions, so the full set is put back
    // before the next tab is tried.
    const auto prepare = [&t] {
        t.Trace[1] = {trLigne, trIntensite, trVitesse, trAcceleration};
        t.AxeInverse.fill(true);
    };
    prepare();
    ChoisitOngletOptions(t, 1, TongletOptions::texte);
    EXPECT_EQ(t.Trace[1], TsetTrace{trLigne});
    // The curve is in world 2, so inversions 0 and 2 are cleared, while 1 belongs to neither and
    // stays.
    EXPECT_FALSE(t.AxeInverse[0]);
    EXPECT_FALSE(t.AxeInverse[2]);
    EXPECT_TRUE(t.AxeInverse[1]);

    prepare();
    ChoisitOngletOptions(t, 1, TongletOptions::astronomie);
    EXPECT_TRUE(t.AxeInverse[0]);
    EXPECT_FALSE(t.Trace[1].contient(trVitesse));

    prepare();
    ChoisitOngletOptions(t, 1, TongletOptions::mecanique);
    EXPECT_TRUE(t.Trace[1].contient(trAcceleration));
    EXPECT_FALSE(t.Trace[1].contient(trIntensite));
}

TEST_F(ReglesCoordonnees, VectorLinesMakeWhatIsMissing)
{
    Ajoute("t", Variable, g_experimentale, "s");
    Ajoute("xA", Variable, g_experimentale, "m");
    Ajoute("yA", Variable, g_experimentale, "m");
    MajListesGrandeurs();
    Page(20);
    for (int i = 0; i < 20; ++i) {
        // Slots 0, 1 and 2 are t, xA and yA, in the order added. The time grows by 0.1 a row, so
        // Diff has distinct abscissas to work with.
        tabPages[1]->ValeurVar[0][i] = 0.1 * i;
        tabPages[1]->ValeurVar[1][i] = i;
        tabPages[1]->ValeurVar[2][i] = i * i;
    }
    // The new names put v before the coordinate, and the norm drops its leading x: xA gives vxA
    // and vA.
    EXPECT_EQ(LignesVecteurs("xA", "yA", false),
              QStringList({"vxA=Diff(xA,t)", "vyA=Diff(yA,t)", "vA=sqrt(vxA^2+vyA^2)"}));
    const QStringList cinq = LignesVecteurs("xA", "yA", true);
    EXPECT_EQ(cinq, QStringList({"vxA=Diff(xA,t)", "vyA=Diff(yA,t)", "vA=sqrt(vxA^2+vyA^2)", "axA=Diff(vxA,t)",
                                 "ayA=Diff(vyA,t)", "aA=sqrt(axA^2+ayA^2)"}));

    // Once the velocities exist, only the accelerations are written, from them.
    CompileLignes(cinq.mid(0, 3));
    EXPECT_TRUE(VitesseCalculee("xA", "yA"));
    EXPECT_FALSE(AccelerationCalculee("xA", "yA"));
    EXPECT_TRUE(LignesVecteurs("xA", "yA", false).isEmpty());
    EXPECT_EQ(LignesVecteurs("xA", "yA", true),
              QStringList({"axA=Diff(vxA,t)", "ayA=Diff(vyA,t)", "aA=sqrt(axA^2+ayA^2)"}));
    CompileLignes(cinq);
    EXPECT_TRUE(AccelerationCalculee("xA", "yA"));
}

TEST_F(ReglesCoordonnees, PagesGoRound)
{
    CreePages(4, 3);
    // Pages count from 1 to 4, so the one before page 1 is page 4.
    EXPECT_EQ(PagePrecedente(1), 4);
    EXPECT_EQ(PagePrecedente(3), 2);
    EXPECT_EQ(PageSuivante(4), 1);
    EXPECT_EQ(PageSuivante(2), 3);
}

} // namespace
