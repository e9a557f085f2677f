#include "equivalence_essai.h"

#include "reglages/options_reglages.h"
#include "util/tavutil_nombres.h"

#include <QFontMetrics>
#include <algorithm>

namespace {

// Labels of markers and cursors on the laid-out graph of the fixture: one pixel per unit, the
// point (px − 4, 620 − py) at pixel (px, py).
class Etiquettes : public EquivalenceEssai {
protected:
    void TearDown() override
    {
        angleEnDegre = false;
        EquivalenceEssai::TearDown();
    }
    // The texts written while the markers of page p are drawn, in a font of that pixel size.
    std::vector<QString> textesMarques(int p, int taille = 16)
    {
        EnregistreurPeinture r(800, 656);
        QPainter peintre(&r);
        QFont fonte(QStringLiteral("DejaVu Sans"));
        fonte.setPixelSize(taille);
        peintre.setFont(fonte);
        g.canvas = &peintre;
        g.TraceMarquesPage(p);
        g.canvas = nullptr;
        std::vector<QString> t;
        for (const Tenregistrement& f : r.textes()) {
            t.push_back(f.chaine);
        }
        return t;
    }
    static long compte(const std::vector<QString>& textes, const QString& texte)
    {
        return std::count(textes.begin(), textes.end(), texte);
    }
    static QString abscisse(Tgrandeur* g, double v) { return g->formatNombre(v) + QStringLiteral(" "); }
    // The texts of the data-cursor read-out, and where they were written.
    std::unique_ptr<EnregistreurPeinture> lectureCurseurs()
    {
        auto r = std::make_unique<EnregistreurPeinture>(800, 656);
        surCanevas(*r, [this] { g.TraceCurseursData(); });
        return r;
    }
    static const Tenregistrement* texte(const EnregistreurPeinture& r, const QString& chaine)
    {
        for (const Tenregistrement& f : r.figures) {
            if (f.genre == Tenregistrement::texte && f.chaine == chaine) {
                return &f;
            }
        }
        return nullptr;
    }
    // Data cursors 4 and 5 on quantity y at rows i4 and i5.
    void curseurs(int i4, int i5, Tgrandeur* g5 = nullptr)
    {
        g.CurseurOsc[4].grandeur = y;
        g.CurseurOsc[4].ic = i4;
        g.CurseurOsc[5].grandeur = g5 != nullptr ? g5 : y;
        g.CurseurOsc[5].ic = i5;
    }
};

TEST_F(Etiquettes, TheSlopeOfATangentIsWrittenTowardsTheMiddleWhereverThePlotStands)
{
    pageDe(1);
    g.monde[mondeX].Axe = x;
    g.monde[mondeY].Axe = y;
    // The plot right of a page margin, as on paper: columns 300..796, its middle at 548.
    g.LimiteCourbe = RectBords(300, 20, 796, 620);
    ajouteMarque(lrTangente, X(450), Y(300));
    EnregistreurPeinture r(800, 656);
    surCanevas(r, [this] { g.TraceMarquesPage(1); });
    const std::vector<Tenregistrement> t = r.textes();
    ASSERT_EQ(t.size(), 1U);
    EXPECT_GE(t[0].points[0].x(), 450);
}

TEST_F(Etiquettes, AMarkerWhosePointLeftTheScaleHasNoLabel)
{
    pageDe(1);
    g.monde[mondeX].Axe = x;
    g.monde[mondeY].Axe = y;
    // The plot runs over columns 4..796 and rows 20..620: one point inside, the others right of,
    // above and below it.
    ajouteMarque(lrReticule, X(400), Y(300));
    ajouteMarque(lrReticule, X(900), Y(200));
    ajouteMarque(lrReticule, X(500), Y(-50));
    ajouteMarque(lrTangente, X(850), Y(400), 2);
    ajouteMarque(lrTangente, X(600), Y(700), 2);
    const std::vector<QString> t = textesMarques(1);
    EXPECT_EQ(compte(t, abscisse(x, X(400))), 1);
    EXPECT_EQ(compte(t, abscisse(y, Y(300))), 1);
    EXPECT_EQ(t.size(), 2U);
}

TEST_F(Etiquettes, LabelsOnlyMarkersFarEnoughFromThoseAlreadyLabelled)
{
    pageDe(1);
    g.monde[mondeX].Axe = x;
    g.monde[mondeY].Axe = y;
    // 30 pixels apart, under the width of six digits, but rows far apart.
    ajouteMarque(lrReticule, 100, 200);
    ajouteMarque(lrReticule, 130, 300);
    const std::vector<QString> t = textesMarques(1);
    EXPECT_EQ(compte(t, abscisse(x, 100)), 1);
    EXPECT_EQ(compte(t, abscisse(x, 130)), 0);
    EXPECT_EQ(compte(t, abscisse(y, 300)), 1);
    EXPECT_EQ(compte(t, abscisse(y, 200)), 1);
}

TEST_F(Etiquettes, ShowsAtMostSixteenLabelsOnEachAxis)
{
    pageDe(1);
    g.monde[mondeX].Axe = x;
    g.monde[mondeY].Axe = u;
    for (int k = 0; k < 20; ++k) {
        ajouteMarque(lrReticule, 10 + 39 * k, 15 + 29 * k);
    }
    const std::vector<QString> t = textesMarques(1, 6);
    int abscisses = 0;
    int ordonnees = 0;
    for (int k = 0; k < 20; ++k) {
        abscisses += compte(t, abscisse(x, 10 + 39 * k));
        ordonnees += compte(t, abscisse(u, 15 + 29 * k));
    }
    EXPECT_EQ(abscisses, 16);
    EXPECT_EQ(ordonnees, 16);
}

TEST_F(Etiquettes, DropsTheMarkersThatCannotBeDrawnButTheFirst)
{
    // Equivalence markers without data cannot be built again.
    Tequivalence* premier = ajouteMarque(lrEquivalence, 100, 100);
    Tequivalence* deuxieme = ajouteMarque(lrReticule, 200, 200);
    ajouteMarque(lrEquivalence, 300, 300);
    Tequivalence* quatrieme = ajouteMarque(lrReticule, 400, 400);
    g.modif = {gmEquivalence, gmEchelle};
    const std::vector<QString> t = textesMarques(1);
    ASSERT_EQ(marques().Count(), 3);
    EXPECT_EQ(marques()[0], premier);
    EXPECT_EQ(marques()[1], deuxieme);
    EXPECT_EQ(marques()[2], quatrieme);
    EXPECT_EQ(g.modif, TsetModifGraphe{gmEchelle});
    // Neither has a label.
    EXPECT_EQ(compte(t, abscisse(x, 100)) + compte(t, abscisse(x, 300)), 0);
}

TEST_F(Etiquettes, LabelsOnlyTheMarkersOfTheCurrentPage)
{
    g.Equivalences[2].Add(std::make_unique<Tequivalence>(100, 100, 100, 100, 100, 100, 1, &g));
    g.Equivalences[2][0]->ligneRappel = lrReticule;
    EXPECT_TRUE(textesMarques(2).empty());
    EXPECT_TRUE(g.Equivalences[2][0]->correcte);
}

TEST_F(Etiquettes, PlacesDataCursorsLeftOutsideTheirCurve)
{
    pageDe(10);
    courbePixels({{4, 620},
                  {14, 610},
                  {24, 600},
                  {34, 590},
                  {44, 580},
                  {54, 570},
                  {64, 560},
                  {74, 550},
                  {84, 540},
                  {94, 530}});
    struct Cas {
        int i4;
        int i5;
        int attendu4;
        int attendu5;
    };
    // Rows -1 (not yet placed) and 12 are outside: a third and two thirds; the first and the last
    // point drawn are the curve's own; one row for both: the second moves.
    const Cas cas[] = {{0, 9, 0, 9}, {-1, 12, 3, 6}, {5, 5, 5, 3}, {2, 2, 2, 6}, {4, 7, 4, 7}, {-1, -1, 3, 6}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.i4 << " " << c.i5);
        curseurs(c.i4, c.i5);
        lectureCurseurs();
        EXPECT_EQ(g.CurseurOsc[4].ic, c.attendu4);
        EXPECT_EQ(g.CurseurOsc[5].ic, c.attendu5);
        EXPECT_EQ(g.CurseurOsc[4].courbe, 0);
        EXPECT_EQ(g.CurseurOsc[5].x, X(4 + 10 * c.attendu5));
    }
}

TEST_F(Etiquettes, ReadsTheGapsAndTheSlopeBetweenDataCursors)
{
    pageDe(5);
    // (−1, 7), (0, 5), (1, 3), (2, 1), (3, −1).
    courbe({-1, 0, 1, 2, 3}, {7, 5, 3, 1, -1});
    g.monde[mondeX].defini = true;
    g.monde[mondeY].defini = true;
    g.optionCurseur = {coX, coY, coPente, coDeltaX, coDeltaY};
    curseurs(1, 3);
    const auto r = lectureCurseurs();
    EXPECT_DOUBLE_EQ(g.valeurCurseur[coDeltaY], 4);
    EXPECT_DOUBLE_EQ(g.valeurCurseur[coDeltaX], 2);
    // The gaps are lengths; the slope of the falling line, (1 − 5)/(2 − 0), keeps its sign.
    EXPECT_DOUBLE_EQ(g.valeurCurseur[coPente], -2);
    EXPECT_DOUBLE_EQ(g.valeurCurseur[coX], 2);
    EXPECT_DOUBLE_EQ(g.valeurCurseur[coY], 1);
    // Whole values show their digits, as the gaps beside them do.
    EXPECT_NE(texte(*r, QStringLiteral("4.000 m")), nullptr);
    EXPECT_NE(texte(*r, QStringLiteral("2.000 m")), nullptr);
    EXPECT_NE(texte(*r, g.UnitePente.FormatNomPente(-2)), nullptr);

    // A cursor on a curve of another world: no slope, and it is no longer asked for.
    place(2);
    courbe({-1, 0, 1, 2, 3}, {1, 2, 3, 4, 5}, {trLigne}, 2, x, u);
    g.monde[mondeX].defini = true;
    g.monde[mondeY].defini = true;
    g.monde[2].defini = true;
    g.valeurCurseur[coPente] = -1;
    curseurs(1, 3, u);
    lectureCurseurs();
    EXPECT_EQ(g.CurseurOsc[5].monde, 2);
    EXPECT_FALSE(g.optionCurseur.contient(coPente));
    EXPECT_EQ(g.valeurCurseur[coPente], -1);
}

TEST_F(Etiquettes, WritesDecibelsAndPolarAngles)
{
    pageDe(5);
    courbe({-1, 0, 1, 2, 3}, {7, 5, 3, 1, -1});
    g.monde[mondeX].defini = true;
    g.monde[mondeY].defini = true;
    g.optionCurseur = {coY};
    curseurs(1, 3);
    g.monde[mondeY].Graduation = gdB;
    const auto r = lectureCurseurs();
    EXPECT_NE(texte(*r, QStringLiteral("y=") + FormatReelSignificatif(20 * std::log10(5.0), 3) + " dB"),
              nullptr);
    g.monde[mondeY].Graduation = gLin;

    // At 90 degrees, 100 from the pole at (4, 620): the angle is written 60 pixels from the pole,
    // half way round.
    g.courbes.Clear();
    angleEnDegre = true;
    g.OptionGraphe = {OgPolaire};
    courbe({0, 90, 180}, {100, 100, 100});
    g.monde[mondeX].defini = true;
    g.monde[mondeY].defini = true;
    g.optionCurseur = {coX};
    curseurs(1, 1);
    const auto p = lectureCurseurs();
    ASSERT_EQ(QPoint(g.CurseurOsc[4].xi, g.CurseurOsc[4].yi), QPoint(4, 520));
    const Tenregistrement* t = texte(*p, QStringLiteral("90.00 m"));
    ASSERT_NE(t, nullptr);
    QFont fonte(QStringLiteral("DejaVu Sans"));
    fonte.setPixelSize(16);
    EXPECT_EQ(t->points[0], QPoint(4 + 42, 620 - 42 + QFontMetrics(fonte).ascent()));
}

} // namespace
