/*
 * Checks the manual scale dialog at two levels. The first tests call the conversion functions
 * directly: a world of the graph becomes a row of physical values, and an edited row is written
 * back into a world. The others run the dialog on a graph owned by the fixture: worlds are set up,
 * FormActivate() fills the grid, cells are changed, and OKBtnClick() writes the result into that
 * graph. FormActivate() has to be called again after the graph is changed, because the grid is
 * filled from it there.
 */
#include "document_essai.h"

#include "graph/graphetav.h"
#include "graph/monde.h"
#include "graphwin/zoommanuel.h"
#include "util/tavutil_nombres.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTableWidget>

#include <cmath>

namespace {

TEST(AppliqueMondeEchelle, EachScaleShowsAndTakesBackItsPhysicalRange)
{
    struct Cas {
        const char* nom;
        Tgraduation graduation;
        double mini, maxi;          // scale values of the world
        double montreMin, montreMax; // what the dialog shows
    };
    // The world holds scale values and the dialog physical ones: log 0 and 3 show as 10^0 = 1 and
    // 10^3 = 1000, inverse 0.5 and 4 as 1/0.5 = 2 and 1/4 = 0.25. Linear and dB values pass
    // unchanged.
    const Cas cas[] = {
        {"linear", gLin, -2, 8, -2, 8},
        {"log 0..3", gLog, 0, 3, 1, 1000},
        // The minimum column holds 1/mini: the larger physical value.
        {"inverse", gInv, 0.5, 4, 2, 0.25},
        {"dB", gdB, -20, 40, -20, 40},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Tmonde w;
        w.Graduation = c.graduation;
        w.mini = c.mini;
        w.maxi = c.maxi;
        w.deltaAxe = 0.5;
        w.Nticks = 4;
        const TligneEchelle ligne = LigneEchelleMonde(w);
        EXPECT_NEAR(ligne.mini, c.montreMin, 1e-9);
        EXPECT_NEAR(ligne.maxi, c.montreMax, 1e-9);
        // The row carries the step over all divisions, 0.5 * 4 = 2, and not the world's own
        // deltaAxe. Writing it back divides by the divisions again: 2 / 4 = 0.5.
        EXPECT_DOUBLE_EQ(ligne.graduation, 2);
        Tmonde copie;
        // Only the graduation is set beforehand, since it decides how the physical values are
        // converted back; the range, the divisions and the step must all come from the row.
        copie.Graduation = c.graduation;
        AppliqueMonde(copie, ligne, QStringLiteral("4"));
        EXPECT_NEAR(copie.mini, c.mini, 1e-9);
        EXPECT_NEAR(copie.maxi, c.maxi, 1e-9);
        EXPECT_TRUE(copie.defini);
        EXPECT_EQ(copie.Nticks, 4);
        EXPECT_DOUBLE_EQ(copie.deltaAxe, 0.5);
    }
}

TEST(AppliqueMondeEchelle, NarrowRangesAreTakenEmptyOrUnreadableOnesIgnoredAndDivisionsBroughtIntoOneToFive)
{
    Tmonde w;
    w.mini = 0;
    w.maxi = 10;
    w.defini = true;
    // A range as narrow as 0.02 is accepted as typed. The step is 3 over 3 divisions, hence a
    // deltaAxe of 1.
    AppliqueMonde(w, {5, 5.02, 3, 0}, QStringLiteral("3"));
    EXPECT_EQ(w.mini, 5);
    EXPECT_EQ(w.maxi, 5.02);
    EXPECT_EQ(w.Nticks, 3);
    EXPECT_DOUBLE_EQ(w.deltaAxe, 1);
    // Equal bounds make an empty range, so the previous 5 to 5.02 stays.
    AppliqueMonde(w, {4, 4, 3, 0}, QStringLiteral("3"));
    EXPECT_EQ(w.mini, 5);
    EXPECT_EQ(w.maxi, 5.02);
    // One unreadable bound rejects the pair: the valid maximum of 4 is not taken on its own.
    AppliqueMonde(w, {NAN, 4, 3, 0}, QStringLiteral("3"));
    EXPECT_EQ(w.maxi, 5.02);

    // Numbers outside 1 to 5 go to the nearest limit, text that is no number gives 2, and blanks
    // around a number are ignored.
    const std::pair<const char*, int> divisions[] = {{"7", 5}, {"0", 1}, {"-3", 1}, {"2.5", 2}, {"Auto", 2}, {"", 2}, {" 4 ", 4}};
    for (const auto& [texte, attendu] : divisions)
        EXPECT_EQ(DivisionsEchelle(QString::fromLatin1(texte)), attendu) << texte;
}

class DialogueEchelle : public DocumentEssai {
protected:
    void SetUp() override
    {
        DocumentEssai::SetUp();
        t = Grandeur("t", "s");
        x = Grandeur("x", "m");
        y = Grandeur("y", "m");
        Pages(1, 10);
        dialogue = std::make_unique<TZoomManuelDlg>();
        // The dialog works through a pointer to the fixture's graph, so the tests can read the
        // outcome of OK directly in G.
        dialogue->Echelle = &G;
    }
    void TearDown() override
    {
        dialogue.reset();
        DocumentEssai::TearDown();
    }
    void Monde(TindiceMonde m, Tgrandeur* axe, double mini, double maxi, Tgraduation graduation = gLin)
    {
        Tmonde& w = G.monde[static_cast<std::size_t>(m)];
        w.defini = true;
        w.Axe = axe;
        w.Graduation = graduation;
        w.mini = mini;
        w.maxi = maxi;
        // With two divisions of 1, the step shown in the grid for a world set up here is 2.
        w.deltaAxe = 1;
        w.Nticks = 2;
    }
    template <typename T> T* Enfant(const char* nom) const
    {
        T* enfant = dialogue->findChild<T*>(QString::fromLatin1(nom));
        EXPECT_NE(enfant, nullptr) << nom;
        return enfant;
    }
    QTableWidget* Grille() const { return Enfant<QTableWidget>("MinMaxGrid"); }
    QString Cellule(int r, int c) const
    {
        // The marker tells a cell without an item from one whose text is empty; both occur as
        // distinct cases in a table widget.
        const QTableWidgetItem* item = Grille()->item(r, c);
        return item != nullptr ? item->text() : QStringLiteral("<none>");
    }
    // Setting the text of an item emits the table's change signal, so the dialog checks the value
    // at once, as after an edit by hand. The item must already exist, which FormActivate() sees
    // to.
    void Tape(int r, int c, const QString& texte) { Grille()->item(r, c)->setText(texte); }

    Tgrandeur* t = nullptr;
    Tgrandeur* x = nullptr;
    Tgrandeur* y = nullptr;
    TgrapheTav G;
    std::unique_ptr<TZoomManuelDlg> dialogue;
};

TEST_F(DialogueEchelle, RowsAreTheDefinedWorldsThenTheModelTimeWhenTheAbscissaIsNotTheFirstQuantity)
{
    Monde(mondeX, t, 0, 9);
    Monde(mondeY, x, 0, 18);
    dialogue->FormActivate();
    // One heading row plus two worlds. The abscissa is t, the first quantity, so there is no row
    // for the model time and LigneTemps is -1.
    ASSERT_EQ(Grille()->rowCount(), 3);
    EXPECT_EQ(Cellule(0, 1), "Minimum");
    EXPECT_EQ(Cellule(0, 4), "Divisions");
    EXPECT_EQ(Cellule(1, 0), "t");
    EXPECT_EQ(Cellule(2, 0), "x");
    EXPECT_EQ(dialogue->LigneTemps, -1);

    // With x as abscissa, time no longer appears on an axis, so its range for the model gets a row
    // of its own after the worlds.
    Monde(mondeX, x, 0, 18);
    Monde(mondeY, y, 0, 27);
    G.MiniTemps = 1;
    G.MaxiTemps = 7;
    dialogue->FormActivate();
    ASSERT_EQ(Grille()->rowCount(), 4);
    EXPECT_EQ(dialogue->LigneTemps, 3);
    EXPECT_EQ(Cellule(3, 0), "t (Mod)");
    EXPECT_EQ(Cellule(3, 3), "");
    Tape(3, 1, "2");
    Tape(3, 2, "6");
    dialogue->OKBtnClick();
    EXPECT_EQ(G.MiniTemps, 2);
    EXPECT_EQ(G.MaxiTemps, 6);
    // OK also marks the scale as imposed, for the abscissa as well.
    EXPECT_TRUE(G.useDefaut);
    EXPECT_TRUE(G.useDefautX);
}

TEST_F(DialogueEchelle, TypedRangesAndDivisionsAreStoredAndBadCellsRestored)
{
    Monde(mondeX, t, 0, 9);
    Monde(mondeY, x, 0, 18);
    Monde(2, y, 0, 3, gLog);
    dialogue->FormActivate();
    EXPECT_DOUBLE_EQ(GetFloatExpression(Cellule(3, 1)), 1);
    EXPECT_DOUBLE_EQ(GetFloatExpression(Cellule(3, 2)), 1000);
    // Cells accept expressions: "2*3" is stored as 6. Text that cannot be evaluated puts the
    // former value back immediately, before OK.
    Tape(1, 1, "2*3");
    Tape(1, 2, "abc");
    EXPECT_EQ(Cellule(1, 2), "9");
    Tape(1, 4, "7");
    Tape(2, 4, "0");
    Tape(2, 3, "2.5.1");
    dialogue->OKBtnClick();
    EXPECT_EQ(G.monde[mondeX].mini, 6);
    EXPECT_EQ(G.monde[mondeX].maxi, 9);
    EXPECT_EQ(G.monde[mondeX].Nticks, 5);
    EXPECT_EQ(G.monde[mondeY].Nticks, 1);
    // The unreadable "2.5.1" leaves the step at 1 * 2 = 2. The "0" divisions are raised to 1, so
    // deltaAxe becomes 2 / 1 = 2.
    EXPECT_DOUBLE_EQ(G.monde[mondeY].deltaAxe, 2); // the step kept its value
    // The untouched log row makes the round trip through its text: 3 shows as 1000 and is stored
    // as 3 again.
    EXPECT_NEAR(G.monde[2].maxi, 3, 1e-9);
    EXPECT_FALSE(G.monde[mondeY].zeroInclus);
}

TEST_F(DialogueEchelle, AutomaticGraduationShowsAutoLocksItsCellsAndGivesTwoDivisions)
{
    Monde(mondeX, t, 0, 10);
    Monde(mondeY, x, 0, 20);
    G.monde[mondeY].deltaAxe = 2;
    G.monde[mondeY].Nticks = 4;
    G.AutoTick = true;
    dialogue->FormActivate();
    EXPECT_EQ(Cellule(2, 3), "Auto");
    EXPECT_EQ(Cellule(2, 4), "Auto");
    // Only the step and the divisions are locked under automatic graduation; the bounds stay
    // editable.
    EXPECT_FALSE(Grille()->item(2, 3)->flags() & Qt::ItemIsSelectable);
    EXPECT_TRUE(Grille()->item(2, 2)->flags() & Qt::ItemIsEditable);
    dialogue->OKBtnClick();
    EXPECT_EQ(G.monde[mondeY].Nticks, 2);
    EXPECT_DOUBLE_EQ(G.monde[mondeY].deltaAxe, 4); // half of the 8 over all divisions

    dialogue->FormActivate();
    EXPECT_EQ(Enfant<QCheckBox>("AutoTickCB")->text(), "Automatic graduation");
    // The box starts ticked because AutoTick is set, so this click unticks it; the cells go from
    // "Auto" back to numbers and can be edited.
    Enfant<QCheckBox>("AutoTickCB")->click();
    EXPECT_EQ(Cellule(2, 4), "2");
    EXPECT_TRUE(Grille()->item(2, 4)->flags() & Qt::ItemIsEditable);
}

TEST_F(DialogueEchelle, ButtonsAndBoxesFollowTheGraph)
{
    Monde(mondeX, t, 0, 10);
    Monde(mondeY, x, 0, 20);
    G.useDefaut = false;
    dialogue->FormActivate();
    // isHidden() is used because the dialog has not been shown: isVisible() would be false for its
    // children whatever their own state.
    EXPECT_TRUE(Enfant<QPushButton>("ZoomAutoBtn")->isHidden());
    EXPECT_FALSE(Enfant<QCheckBox>("MemeZeroCB")->isHidden());

    G.useDefaut = true;
    G.OptionGraphe = {OgPolaire, OgMemeZero};
    dialogue->FormActivate();
    EXPECT_FALSE(Enfant<QPushButton>("ZoomAutoBtn")->isHidden());
    EXPECT_TRUE(Enfant<QCheckBox>("MemeZeroCB")->isHidden());
    EXPECT_EQ(Cellule(1, 0), "Abscissa");
    EXPECT_EQ(Cellule(2, 0), "y-coordinate");
    // In polar mode this box is hidden, so its state must not count: OK keeps OgMemeZero although
    // the box is now clear.
    Enfant<QCheckBox>("MemeZeroCB")->setChecked(false);
    dialogue->OKBtnClick();
    EXPECT_TRUE(G.OptionGraphe.contient(OgMemeZero));

    // The automatic scale button closes with "No" and unlocks the scale.
    dialogue->show();
    Enfant<QPushButton>("ZoomAutoBtn")->click();
    EXPECT_EQ(dialogue->result(), TZoomManuelDlg::resultatAuto);
    EXPECT_FALSE(G.useDefaut);
    EXPECT_TRUE(G.AutoTick);
}

TEST_F(DialogueEchelle, AGraphWithEveryWorldDefinedGetsARowForEach)
{
    for (int m = 0; m < nbreMondes; ++m)
        Monde(m, m == 0 ? x : y, 0, 10 + m);
    dialogue->FormActivate();
    // The two extra rows are the heading and the model time, which is there because world 0 has x
    // and not t as its quantity.
    EXPECT_EQ(Grille()->rowCount(), nbreMondes + 2);
    ASSERT_EQ(static_cast<int>(dialogue->X.size()), nbreMondes + 2);
    // World m sits on row m + 1, so row nbreMondes is the last world and the row after it is the
    // model time.
    Tape(nbreMondes, 2, "50");
    Tape(nbreMondes + 1, 2, "8");
    dialogue->OKBtnClick();
    EXPECT_EQ(G.monde[static_cast<std::size_t>(nbreMondes - 1)].maxi, 50);
    EXPECT_EQ(G.MaxiTemps, 8);
}

} // namespace
