/*
 * Paints whole graphs and checks what a complete drawing pass leaves behind: sizes and margins,
 * recorded texts, options it withdraws and annotations it deletes. Most tests load the same
 * three-point curve, set a few fields of the graph, paint, and then read the graph as well as the
 * picture. Painting is not a pure output step here, since it changes the graph's own state, so
 * tests that paint in a loop set the fields concerned again on each turn.
 */
#include "graphe_essai.h"

#include "graph/bordsrect.h"
#include "graph/dessin.h"
#include "platform/ecran.h"

#include <QFont>

#include <algorithm>

namespace {

class Peinture : public GrapheEssai {
protected:
    void SetUp() override
    {
        GrapheEssai::SetUp();
        // The expected font, point and pen sizes below are worked out for a 96 dpi screen; on
        // another one they would fail for no useful reason, so the test stops here.
        ASSERT_EQ(plateforme::PixelsParPouceEcran(), 96);
    }
    void troisPoints() { courbe({0, 1, 2}, {0, 1, 4}, {trLigne, trPoint}); }
};

TEST_F(Peinture, NarrowerThanFiftyPixelsDrawsNothing)
{
    troisPoints();
    for (const int largeur : {49, 50}) {
        SCOPED_TRACE(largeur);
        // Zero serves as a mark: the same graph is painted twice, and a value still at 0 shows
        // that the pass stopped before measuring characters. The two handle sizes are set even at
        // width 49, hence before that stop.
        g.LargCarac = 0;
        QImage image = ImageEssai(60, 200);
        peint(image, QRect(0, 0, largeur, 200));
        EXPECT_EQ(CompteEncre(image) > 0, largeur == 50);
        EXPECT_EQ(g.LargCarac > 0, largeur == 50); // nothing computed beyond the handles
        EXPECT_EQ(g.MargeBorne, 4);
        EXPECT_EQ(g.dimBorne, 8);
    }
}

TEST_F(Peinture, SizesFollowTheOutput)
{
    troisPoints();
    struct Cas {
        const char* quoi;
        int largeur;
        int hauteur;
        int dotsParMetre;
        bool impression;
        int pixelsFonte;
    };
    // On screen the font is a fiftieth of the width, held between 10 and 18 points. 1000 / 50 = 20
    // pixels, or 20 × 72 / 96 = 15 points. 300 / 50 = 6 is raised to 10 × 96 / 72 = 13.3, so 13,
    // and 3000 / 50 = 60 is lowered to 18 × 96 / 72 = 24. At 23622 dots per metre, or 600 dpi, 150
    // pixels are 18 points.
    const Cas cas[] = {
        {"1000 pixels wide on screen: 20 pixels, 15 points", 1000, 600, 3780, false, 20},
        {"300 pixels wide: 6 pixels raised to 10 points", 300, 600, 3780, false, 13},
        {"3000 high on a 600 dpi printer: 150 pixels, 18 points", 2000, 3000, 23622, true, 150},
        {"3000 wide on screen: 60 pixels lowered to 18 points", 3000, 600, 3780, false, 24},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        impressionEnCours = c.impression;
        // The picture can stay small: the sizes derive from LimiteFenetre, and whatever falls
        // outside the picture is clipped.
        QImage image = ImageEssai(100, 100, c.dotsParMetre);
        QPainter peintre(&image);
        g.canvas = &peintre;
        g.LimiteFenetre = QRect(0, 0, c.largeur, c.hauteur);
        g.Draw();
        EXPECT_EQ(peintre.font().pixelSize(), c.pixelsFonte);
        EXPECT_EQ(g.HautCarac, QFontMetrics(peintre.font()).height());
        EXPECT_EQ(g.Marge, g.LargCarac / 2);
        EXPECT_EQ(g.margeCaracY, -g.HautCarac - g.Marge);
        // Margins, points and pens follow the screen, even on the printer.
        EXPECT_EQ(g.dimPoint, 3);
        EXPECT_EQ(g.penWidth, 1);
        // The bounds reach a sixteenth of the width past each side and a full height above and
        // below. For 1000 × 600 that is -62 to 1062 across and -600 to 1200 down, as 1000 / 16 is
        // cut to 62.
        EXPECT_EQ(g.BorneFenetre,
                  RectBords(-c.largeur / 16, -c.hauteur, c.largeur + c.largeur / 16, 2 * c.hauteur));
        // Painter and picture end with this turn of the loop, so the graph must let go of the
        // pointer first.
        g.canvas = nullptr;
    }
}

TEST_F(Peinture, ANoteIsWrittenAtTheBottomLeft)
{
    troisPoints();
    g.noteGrapheResidus = QStringLiteral("Non-significant residuals: uncertainties on the x-axis");
    // A recorder in place of a picture keeps each text with its string and position, so the note
    // can be found by its wording.
    EnregistreurPeinture e(600, 400);
    peint(e, QRect(0, 0, 600, 400));
    const auto textes = e.textes();
    const auto note = std::find_if(textes.begin(), textes.end(),
                                   [this](const Tenregistrement& t) { return t.chaine == g.noteGrapheResidus; });
    ASSERT_NE(note, textes.end());
    // In a 600 × 400 window this means x below 60 and y above 360, but not past 400.
    EXPECT_LT(note->points[0].x(), 600 / 10);
    EXPECT_GT(note->points[0].y(), 400 - 400 / 10);
    EXPECT_LE(note->points[0].y(), 400);

    g.noteGrapheResidus.clear();
    EnregistreurPeinture sans(600, 400);
    peint(sans, QRect(0, 0, 600, 400));
    for (const Tenregistrement& t : sans.textes())
        EXPECT_NE(t.chaine, QStringLiteral("Non-significant residuals: uncertainties on the x-axis"));
}

TEST_F(Peinture, OrthonormalNeedsOneUnitOnBothAxes)
{
    troisPoints();
    for (const char* unite : {"", "s", "m"}) {
        SCOPED_TRACE(unite);
        y->AffecteNomUnite(unite);
        // Set again on each turn, because painting removes the option when the units differ or are
        // empty.
        g.OptionGraphe = {OgOrthonorme};
        QImage image = ImageEssai(400, 300);
        peint(image, image.rect());
        EXPECT_EQ(g.OptionGraphe.contient(OgOrthonorme), QString(unite) == "m");
    }
}

TEST_F(Peinture, NothingDrawnWhenTheGraphCannotBeScaled)
{
    // No curve was loaded, so there is nothing to derive a scale from.
    QImage image = ImageEssai(400, 300);
    peint(image, image.rect());
    EXPECT_FALSE(g.grapheOK);
    EXPECT_EQ(CompteEncre(image), 0);
}

TEST_F(Peinture, PaintClearsAnnotationsThatShowNothing)
{
    troisPoints();
    // With two pages, the rows on page 3 have nowhere to appear, while page 0 is accepted and not
    // treated as out of range.
    NbrePages = 2;
    struct Cas {
        const char* quoi;
        bool texte;
        Tidentification ident;
        TmotifTexte motif;
        QStringList lignes;
        int numCoord;
        int page;
        bool reste;
    };
    const Cas cas[] = {
        {"empty text", true, identNone, mtNone, {"", ""}, 0, 0, false},
        {"empty text with a marker", true, identNone, mtCroix, {""}, 0, 0, true},
        {"caption of a line", true, identDroite, mtNone, {}, 0, 0, true},
        {"label of the plotted ordinate", true, identCoord, mtNone, {"y"}, y->indexG, 0, true},
        {"label of a quantity not plotted", true, identCoord, mtNone, {"u"}, u->indexG, 0, false},
        {"text of page 2", true, identNone, mtNone, {"a"}, 0, 2, true},
        {"text of page 3", true, identNone, mtNone, {"a"}, 0, 3, false},
        {"line of page 3", false, identNone, mtNone, {}, 0, 3, false},
    };
    // These pointers may refer to deleted objects after painting. They are compared by address in
    // IndexOf and must not be dereferenced.
    std::vector<Tdessin*> dessins;
    for (const Cas& c : cas) {
        auto d = std::make_unique<Tdessin>(&g);
        d->isTexte = c.texte;
        d->Identification = c.ident;
        d->MotifTexte = c.motif;
        d->Texte = c.lignes;
        d->NumCoord = c.numCoord;
        d->NumPage = c.page;
        dessins.push_back(d.get());
        g.Dessins.Add(std::move(d));
    }
    // An empty caption of a line goes and leaves the line without caption.
    auto ligne = std::make_unique<Tdessin>(&g);
    auto legende = std::make_unique<Tdessin>(&g);
    ligne->isTexte = false;
    ligne->TexteLigne = tlPente;
    // Line and caption point at each other, so deleting the caption has to clear this link too, or
    // the line would keep a pointer to a freed object.
    ligne->sousDessin = legende.get();
    legende->proprietaire = ligne.get();
    Tdessin* ligneGardee = ligne.get();
    g.Dessins.Add(std::move(ligne));
    g.Dessins.Add(std::move(legende));

    QImage image = ImageEssai(400, 300);
    peint(image, image.rect());
    for (std::size_t i = 0; i < std::size(cas); ++i) {
        SCOPED_TRACE(cas[i].quoi);
        EXPECT_EQ(g.Dessins.IndexOf(dessins[i]) >= 0, cas[i].reste);
    }
    ASSERT_GE(g.Dessins.IndexOf(ligneGardee), 0);
    EXPECT_EQ(ligneGardee->sousDessin, nullptr);
    EXPECT_EQ(ligneGardee->TexteLigne, tlNone);
    // Four table rows survive (the marker, the caption of a line, the plotted label, page 2), and
    // the line makes five.
    EXPECT_EQ(g.Dessins.Count(), 5);
}

} // namespace
