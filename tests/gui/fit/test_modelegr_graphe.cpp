// The predefined models on a real graph: its ordinates, its worlds and its cached picture.
#include "fit/modelegr_graphe.h"

#include "../../core/model/compile_outils_test.h"
#include "graph/bordsrect.h"
#include "graph/graphetav.h"
#include "reglages/options_reglages.h"

#include <QColor>
#include <QImage>
#include <QPainter>

namespace {

// A graph of 400 × 300 pixels with world 0 over 0..10 and world 1 over 0..10, a white cached
// picture, and an affine model on it.
class ModeleGrSurGraphe : public DocumentVide {
protected:
    void SetUp() override
    {
        DocumentVide::SetUp();
        ReglagesParDefaut();
        Ajoute("t");
        Ajoute("u");
        g.LimiteFenetre = RectBords(0, 0, 400, 300);
        g.LargCarac = 8;
        g.HautCarac = 16;
        g.Marge = 4;
        g.SetMonde(1, 0, 0, 10, 10);
        g.NbreOrdonnee = 1;
        g.coordonnee[1].nomX = "t";
        g.coordonnee[1].nomY = "u";
        g.coordonnee[1].iMondeC = 1;
        *g.bitmapTav = QImage(400, 300, QImage::Format_RGB32);
        g.bitmapTav->fill(Qt::white);
        m.Init(mgAffine, &vue, 1, 1);
        m.couleur = clRed;
        m.parametreGr[1] = 1;
        m.parametreGr[2] = 0;
        m.Xs[1] = 2;
        m.Xs[2] = 8;
        m.AffecteTout();
    }
    void TearDown() override
    {
        ReglagesParDefaut();
        DocumentVide::TearDown();
    }
    QRgb pixel(int x, int y) const { return g.bitmapTav->pixel(x, y); }

    TgrapheTav g;
    TgrapheModeleGrTav vue{g};
    TmodeleGr m;
};

TEST_F(ModeleGrSurGraphe, LeModeleLitLesOrdonneesDuGraphe)
{
    g.NbreOrdonnee = 2;
    g.coordonnee[2].nomX = "t";
    g.coordonnee[2].nomY = "w";
    g.coordonnee[2].iMondeC = 2;
    m.Init(mgLineaire, &vue, 1, 2);
    EXPECT_EQ(m.Expression, QStringList{"w=a*t"});
    EXPECT_EQ(m.mondeGr, 2);
    m.Init(mgLineaire, &vue, 1, 3);
    EXPECT_EQ(m.Expression, QStringList{"u=a*t"});
    EXPECT_EQ(m.mondeGr, 1);
}

TEST_F(ModeleGrSurGraphe, LesCarresSInversentSurLImageDuGraphe)
{
    const QRgb rouge = QColor(Qt::red).rgb();
    const QRgb blanc = QColor(Qt::white).rgb();
    const QImage avant = *g.bitmapTav;
    m.dessineTout();
    int x = 0;
    int y = 0;
    g.WindowRT(8, 8, 1, x, y);
    EXPECT_EQ(m.Xi[2], x);
    EXPECT_EQ(m.Yi[2], y);
    // A square of ten pixels, from five before the point to four after it, in the model's
    // colour over the white background.
    EXPECT_EQ(pixel(x, y), rouge);
    EXPECT_EQ(pixel(x - 5, y - 5), rouge);
    EXPECT_EQ(pixel(x + 4, y + 4), rouge);
    EXPECT_EQ(pixel(x + 5, y), blanc);
    EXPECT_EQ(pixel(x, y - 6), blanc);
    EXPECT_EQ(pixel(m.Xi[1], m.Yi[1]), rouge);

    // Drawn a second time, the squares are erased.
    m.dessineTout();
    EXPECT_EQ(*g.bitmapTav, avant);

    // Over any picture, and on the canvas while the graph paints.
    {
        QPainter p(g.bitmapTav.get());
        p.fillRect(0, 0, 400, 150, QColor(40, 120, 200));
        p.setPen(Qt::black);
        p.drawLine(0, 0, 400, 300);
    }
    const QImage dessin = *g.bitmapTav;
    {
        QPainter p(g.bitmapTav.get());
        g.canvas = &p;
        m.dessineUnPoint(2);
        g.canvas = nullptr;
    }
    EXPECT_NE(*g.bitmapTav, dessin);
    m.dessineUnPoint(2);
    EXPECT_EQ(*g.bitmapTav, dessin);
}

TEST_F(ModeleGrSurGraphe, UnPointTireNeSortPasDuTraceSurLaDroite)
{
    const int droite = Droite(g.LimiteCourbe);
    m.AffecteUnPoint(2, droite + 40, 0);
    EXPECT_EQ(m.Xi[2], droite);
    EXPECT_NEAR(m.Xs[2], 10, 1e-9);
    EXPECT_GT(m.Ys[2], 10); // above the plot
    EXPECT_TRUE(m.modeleOK);
}

} // namespace
