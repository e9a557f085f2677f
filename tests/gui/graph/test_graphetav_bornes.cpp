#include "graphe_place_essai.h"

#include "graph/couleursgraphe.h"
#include "model/compile_grandeur.h"
#include "platform/couleurs.h"

#include <QColor>

namespace {

// An experimental curve of page 1 through (100, 300), (200, 300), (300, 300) whose fit interval
// is rows 0..2, for model line 1.
class Bornes : public GraphePlace {
protected:
    void SetUp() override
    {
        GraphePlace::SetUp();
        NbreModeles = 1;
        c = courbePixels({{100, 300}, {200, 300}, {300, 300}});
        c->CourbeExp = true;
        c->IndexModele = 1;
        c->Couleur = clBlue;
        g.avecBorne = true;
        imageCache();
    }
    void TearDown() override
    {
        tabModeles[1].reset();
        GraphePlace::TearDown();
    }
    // Model line 1 is a function of the sort quantity: its bounds are vertical lines.
    static void modeleDuTri()
    {
        tabModeles[1] = std::make_unique<Tmodele>();
        tabModeles[1]->VariableEgalAbscisse = true;
        tabModeles[1]->indexX = indexTri;
    }
    const QImage& image() const { return *g.bitmapTav; }

    TCourbe* c = nullptr;
};

TEST_F(Bornes, HandleUnderThePointer)
{
    struct Cas {
        const char* quoi;
        QPoint souris;
        TstyleBorne style;
        QPoint pixel;
    };
    const Cas cas[] = {
        {"near the start: a point hit before a vertical hit", {103, 303}, bsDebut, {100, 300}},
        {"in the start's column", {102, 500}, bsDebutVert, {100, 300}},
        {"near the end", {300, 305}, bsFin, {300, 300}},
        {"in the end's column", {297, 40}, bsFinVert, {300, 300}},
        {"8 away from the start and 4 columns from it", {104, 304}, bsAucune, {}},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.quoi);
        Tborne b;
        b.style = bsFin;
        EXPECT_EQ(g.GetBorne(k.souris.x(), k.souris.y(), b), k.style != bsAucune);
        EXPECT_EQ(b.style, k.style);
        if (k.style != bsAucune) {
            EXPECT_EQ(QPoint(b.Xb, b.Yb), k.pixel);
            EXPECT_EQ(b.IndexModele, 1);
            EXPECT_EQ(b.IndexCourbe, 0);
        }
    }

    // The start is tried first, even when the end is nearer.
    c->finC = 1;
    c->valY->at(1) = Y(250);
    c->valX->at(1) = X(101);
    Tborne b;
    ASSERT_TRUE(g.GetBorne(101, 250, b));
    EXPECT_EQ(b.style, bsDebutVert);

    // No handle without a model, when hidden, or on a curve that is not data, of another page,
    // or with no interval.
    c->finC = 2;
    auto aucune = [this] {
        Tborne r;
        return !g.GetBorne(100, 300, r) && r.style == bsAucune;
    };
    NbreModeles = 0;
    EXPECT_TRUE(aucune());
    NbreModeles = 1;
    g.borneVisible = false;
    EXPECT_TRUE(aucune());
    g.borneVisible = true;
    c->Page = 2;
    EXPECT_TRUE(aucune());
    c->Page = 1;
    c->CourbeExp = false;
    EXPECT_TRUE(aucune());
    c->CourbeExp = true;
    c->finC = 0;
    EXPECT_TRUE(aucune());
}

TEST_F(Bornes, DraggingMovesTheIntervalAndActivatesItsRows)
{
    Tpage* p = pageDe(3);
    auto actifs = [p] {
        QString s;
        for (int i = 0; i < 3; ++i) {
            s += p->getPointActif(i) ? QLatin1Char('1') : QLatin1Char('0');
        }
        return s;
    };
    auto inactive = [p] {
        for (int i = 0; i < 3; ++i) {
            p->setPointActif(i, false);
        }
    };

    inactive();
    Tborne b{100, 300, 1, 0, bsDebut};
    g.traceBorne(100, 300, bsDebut, clBlue, 1);
    g.SetBorne(190, 320, b);
    EXPECT_EQ(c->DebutC, 1);
    EXPECT_EQ(QPoint(b.Xb, b.Yb), QPoint(200, 300));
    EXPECT_EQ(actifs(), "011");

    // A vertical bound snaps to the row of the nearest column, row 0 like any other.
    inactive();
    b = {200, 300, 1, 0, bsDebutVert};
    g.SetBorne(110, 600, b);
    EXPECT_EQ(c->DebutC, 0);
    EXPECT_EQ(QPoint(b.Xb, b.Yb), QPoint(100, 300));
    EXPECT_EQ(actifs(), "111");

    // Nothing within reach: the interval and the handle stay.
    b = {300, 300, 1, 0, bsFin};
    g.SetBorne(600, 600, b);
    b.style = bsFinVert;
    g.SetBorne(340, 600, b);
    EXPECT_EQ(c->finC, 2);
    EXPECT_EQ(QPoint(b.Xb, b.Yb), QPoint(300, 300));

    // A start moved past the end leaves every row as it was.
    inactive();
    c->finC = 1;
    b = {100, 300, 1, 0, bsDebut};
    g.SetBorne(300, 300, b);
    EXPECT_EQ(c->DebutC, 2);
    EXPECT_EQ(actifs(), "000");

    // The handle was erased before each move and drawn after: one handle is left.
    b = {300, 300, 1, 0, bsDebut};
    EXPECT_GT(CompteEncre(image()), 0);
    g.traceBorne(b.Xb, b.Yb, b.style, clBlue, 1);
    EXPECT_EQ(CompteEncre(image()), 0);
}

TEST_F(Bornes, HandleDrawing)
{
    struct Cas {
        const char* quoi;
        int xi;
        TstyleBorne style;
        int indexM;
        bool vertical;
        bool impression;
        bool encre;
    };
    const Cas cas[] = {
        {"a start point", 200, bsDebut, 1, false, false, true},
        {"an end point", 200, bsFin, 1, false, false, true},
        {"a point while printing", 200, bsDebut, 1, false, true, false},
        {"a vertical bound while printing", 200, bsDebut, 1, true, true, true},
        {"no model", 200, bsDebut, 0, false, false, false},
        {"off the canvas", -5, bsDebut, 1, false, false, false},
        {"a vertical start on the left edge of the plot", 4, bsDebutVert, 1, true, false, false},
        {"a vertical end on the left edge of the plot", 4, bsFinVert, 1, true, false, true},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.quoi);
        imageCache();
        tabModeles[1].reset();
        if (k.vertical) {
            modeleDuTri();
        }
        impressionEnCours = k.impression;
        g.traceBorne(k.xi, 300, k.style, clBlue, k.indexM);
        EXPECT_EQ(CompteEncre(image()) > 0, k.encre);
        g.traceBorne(k.xi, 300, k.style, clBlue, k.indexM);
        EXPECT_EQ(CompteEncre(image()), 0); // drawn again, erased
    }
    impressionEnCours = false;
    tabModeles[1].reset();

    // A start point points right of the row, an end point left.
    imageCache();
    g.traceBorne(200, 300, bsDebut, clBlue, 1);
    const QRgb bleu = qRgb(0, 0, 255);
    EXPECT_EQ(image().pixel(194, 296), bleu);
    EXPECT_EQ(image().pixel(206, 296), qRgb(255, 255, 255));
    imageCache();
    g.traceBorne(200, 300, bsFin, clBlue, 1);
    EXPECT_EQ(image().pixel(206, 296), bleu);
    EXPECT_EQ(image().pixel(194, 296), qRgb(255, 255, 255));

    // A vertical bound: a dashed line over the plot height and the triangle at mid-height.
    imageCache();
    modeleDuTri();
    g.traceBorne(200, 100, bsDebut, clBlue, 1);
    const int colonne = CompteEncre(image(), QRect(199, 20, 3, 600));
    EXPECT_GT(colonne, 300);
    EXPECT_LT(colonne, 3 * 600);
    EXPECT_EQ(CompteEncre(image(), QRect(0, 0, 800, 19)), 0);
    EXPECT_EQ(image().pixel(188, 320), bleu);
    g.avecBorne = false;
    imageCache();
    g.traceBorne(200, 100, bsDebut, clBlue, 1);
    EXPECT_EQ(CompteEncre(image()), 0);
}

TEST_F(Bornes, FourierInterval)
{
    // Quantity 0 runs 0, 8, .. 792 over 100 rows: row i stands at column 4 + 8i.
    TVecteur t(100);
    for (std::size_t i = 0; i < t.size(); ++i) {
        t[i] = 8.0 * static_cast<double>(i);
    }
    Tpage* p = page(t, t, x, y);
    const QRgb creme = plateforme::VersQColor(clCream).rgb();
    const QRgb page1 = plateforme::VersQColor(CouleurPageDefaut(1)).rgb();
    struct Cas {
        const char* quoi;
        int debut;
        int fin;
        int bande;  // cream pixels in the band
        int lignes; // pixels in the page colour
    };
    const Cas cas[] = {
        {"narrower than three quarters of the plot: a shaded band", 10, 40, 1, 0},
        {"wider: two thick lines", 1, 99, 0, 1},
        {"the whole page: nothing", 0, 92 + 1, 0, 0},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.quoi);
        p->debutFFT = k.debut;
        p->finFFT = k.fin;
        QImage image = ImageEssai(800, 656);
        {
            QPainter peintre(&image);
            g.canvas = &peintre;
            g.traceBorneFFT();
            g.canvas = nullptr;
        }
        EXPECT_EQ(ComptePixels(image, creme) > 0, k.bande > 0);
        EXPECT_EQ(ComptePixels(image, page1) > 0, k.lignes > 0);
        if (k.bande > 0) {
            // From column 84 to 324, below the top of the drawing to above the plot's bottom.
            EXPECT_EQ(image.pixel(200, 300), creme);
            EXPECT_EQ(image.pixel(84, 300), qRgb(128, 128, 128));
            EXPECT_EQ(image.pixel(60, 300), qRgb(255, 255, 255));
            EXPECT_EQ(image.pixel(340, 300), qRgb(255, 255, 255));
        }
        if (k.lignes > 0) {
            EXPECT_EQ(image.pixel(12, 300), page1);
            EXPECT_EQ(image.pixel(795, 300), page1); // held within the plot
            EXPECT_EQ(image.pixel(400, 300), qRgb(255, 255, 255));
        }
    }
}

// The tests after this suite in the same process compile their models into the document's
// model slots: a run of it leaves every slot filled, as the program keeps them.
TEST(BornesPuisAutres, EveryModelSlotIsFilledAfterTheSuite)
{
    struct Essai : Bornes {
        void TestBody() override { modeleDuTri(); }
        void Deroule()
        {
            SetUp();
            TestBody();
            TearDown();
        }
    } essai;
    essai.Deroule();
    for (const TtabModeles* table : {&tabModeles, &tabModelesDefinis, &tabModelesGlb, &tabModelesGlbDefinis})
        for (int k = 1; k <= NbreMaxModeles; ++k)
            EXPECT_NE((*table)[k], nullptr) << k;
}

} // namespace
