// The small plot classes drawn into an image, read back pixel by pixel.
#include "acquisition/Grapheu.h"
#include "util/fft.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace grapheu;

constexpr int largeur = 200;
constexpr int hauteur = 100;

QImage Image()
{
    QImage image(largeur, hauteur, QImage::Format_RGB32);
    image.fill(Qt::gray);
    return image;
}

int Compte(const QImage& image, QRgb couleur, QRect zone = QRect(0, 0, largeur, hauteur))
{
    int n = 0;
    for (int y = zone.top(); y <= zone.bottom(); ++y)
        for (int x = zone.left(); x <= zone.right(); ++x)
            n += image.pixel(x, y) == couleur;
    return n;
}

// Rows of column x painted in that colour.
std::vector<int> Lignes(const QImage& image, int x, QRgb couleur)
{
    std::vector<int> lignes;
    for (int y = 0; y < hauteur; ++y)
        if (image.pixel(x, y) == couleur)
            lignes.push_back(y);
    return lignes;
}

const QRgb blanc = qRgb(255, 255, 255);
const QRgb bleu = qRgb(0, 0, 255);
const QRgb rouge = qRgb(255, 0, 0);
const QRgb noir = qRgb(0, 0, 0);

TEST(MondeAcquisition, PixelEtValeur)
{
    TmondeLineaire m;
    EXPECT_EQ(m.mini, 0);
    EXPECT_EQ(m.maxi, 1);
    m.a = 2.5;
    m.b = 10;
    int xi = 0;
    m.ToScreen(3, xi);
    EXPECT_EQ(xi, 18); // 17.5, half to even
    m.ToScreen(NAN, xi);
    EXPECT_EQ(xi, 0);
    m.ToScreen(1e30f, xi);
    EXPECT_EQ(xi, 10000000);
    float xr = 0;
    m.ToReal(15, xr);
    EXPECT_FLOAT_EQ(xr, 2);
}

class GrapheSon : public ::testing::Test {
protected:
    void Trace(int debut, int fin)
    {
        QPainter p(&image);
        g.Canvas = &p;
        g.LimiteCourbe = QRect(0, 0, largeur, hauteur);
        g.vecteurSon = &son;
        g.debutS = debut;
        g.finS = fin;
        g.DrawG();
    }
    // n samples: +0.5 and -0.5 alternately on the left, 0.25 on the right.
    void Son(int n, bool stereo)
    {
        son.FNbrePoints = n;
        son.stereo = stereo;
        son.valeur.resize(std::size_t(n));
        for (int i = 0; i < n; ++i)
            son.valeur[std::size_t(i)] = i % 2 ? -0.5f : 0.5f;
        son.valeurBis.assign(stereo ? std::size_t(n) : 0, 0.25f);
    }
    QImage image = Image();
    TvecteurSon son;
    TgrapheSon g;
};

TEST_F(GrapheSon, UnSeulEchantillonLaisseLaZoneBlanche)
{
    Son(10, false);
    Trace(4, 4);
    EXPECT_EQ(Compte(image, blanc), largeur * hauteur);
}

TEST_F(GrapheSon, LigneOuEnveloppeSelonLaDensite)
{
    // 1000 samples on 200 pixels: 0.2 pixel per sample, still a line through every sample.
    Son(1001, false);
    Trace(0, 1000);
    EXPECT_FALSE(g.Enveloppe);
    EXPECT_DOUBLE_EQ(g.mondeX.a, 0.2);
    // +0.5 and -0.5 map a quarter of the height from the top and from the bottom.
    int y = 0, x = 0;
    g.WindowXY(0, 0.5f, x, y);
    EXPECT_EQ(y, 25);
    g.WindowXY(0, -0.5f, x, y);
    EXPECT_EQ(y, 75);
    EXPECT_EQ(g.Xecran(500), 100);
    float xr = 0, yr = 0;
    g.MondeXY(100, 50, xr, yr);
    EXPECT_FLOAT_EQ(xr, 500);
    EXPECT_FLOAT_EQ(yr, 0);
    const QImage ligne = image;

    // 1001 samples: below 0.2 pixel per sample, one min/max segment per column.
    image = Image();
    Son(1002, false);
    Trace(0, 1001);
    EXPECT_TRUE(g.Enveloppe);
    const std::vector<int> colonne = Lignes(image, 50, bleu);
    ASSERT_FALSE(colonne.empty());
    EXPECT_EQ(colonne.front(), 25);
    EXPECT_EQ(colonne.back(), 75);
    EXPECT_EQ(int(colonne.size()), 51);
    // The last column but one is the last drawn.
    EXPECT_TRUE(Lignes(image, largeur - 1, bleu).empty());
    EXPECT_NE(ligne, image);
}

TEST_F(GrapheSon, StereoDroiteEnRougeSurLaGauche)
{
    Son(2001, true);
    Trace(0, 2000);
    // The right channel, constant 0.25, is a red line at three eighths of the height over the
    // blue envelope of the left one.
    for (int x : {10, 100, 190}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(image.pixel(x, 38), rouge);
        EXPECT_EQ(image.pixel(x, 25), bleu);
        EXPECT_EQ(image.pixel(x, 75), bleu);
    }
}

TEST_F(GrapheSon, PasDeTraceSauteDesEchantillons)
{
    Son(21, false);
    g.pasS = 2;
    Trace(0, 20);
    // Every second sample is +0.5: the line stays at the top.
    EXPECT_EQ(Compte(image, bleu, QRect(0, 50, largeur, 50)), 0);
    EXPECT_GT(Compte(image, bleu, QRect(0, 20, largeur, 10)), largeur - 5);
}

class GrapheOptique : public ::testing::Test {
protected:
    void Trace()
    {
        QPainter p(&image);
        g.Canvas = &p;
        g.LimiteCourbe = QRect(0, 0, largeur, hauteur);
        g.DrawG();
    }
    QImage image = Image();
    TgrapheOptique g;
};

TEST_F(GrapheOptique, RienSansPoint)
{
    g.wL = true;
    Trace();
    EXPECT_EQ(Compte(image, blanc), largeur * hauteur);
}

TEST_F(GrapheOptique, ProfilEgalSansNiveauNeTraceRien)
{
    g.nbreG = 100;
    g.intensite.fill(7);
    g.wL = true;
    Trace();
    EXPECT_EQ(Compte(image, blanc), largeur * hauteur);

    // With the zero levels the scale runs from the level to the value: a line and the level.
    g.traceMini = true;
    g.miniI = 2;
    image = Image();
    Trace();
    EXPECT_GT(Compte(image, noir, QRect(0, 0, largeur, 10)), largeur - 10);
    EXPECT_GT(Compte(image, noir, QRect(0, 90, largeur, 10)), largeur - 10);
}

TEST_F(GrapheOptique, UneEchelleParProfil)
{
    g.nbreG = 100;
    for (int i = 0; i <= 100; ++i) {
        g.rouge[std::size_t(i)] = float(i);          // a ramp 0..100
        g.bleu[std::size_t(i)] = 1000 + float(i) * 10; // the same ramp, ten times larger
    }
    g.wR = true;
    Trace();
    const QImage seulRouge = image;
    g.wR = false;
    g.wB = true;
    image = Image();
    Trace();
    // Each profile fills its own scale: the two ramps are drawn at the same pixels.
    for (int x = 5; x < largeur; x += 20)
        EXPECT_EQ(Lignes(seulRouge, x, rouge), Lignes(image, x, bleu)) << x;
    EXPECT_EQ(g.getIndice(100), 50);
}

TEST_F(GrapheOptique, ReticuleEtEcart)
{
    g.LimiteCourbe = QRect(0, 0, largeur, hauteur);
    {
        QPainter p(&image);
        g.Canvas = &p;
        g.TraceEcart(30, 30);
    }
    EXPECT_EQ(Compte(image, QColor(Qt::gray).rgb()), largeur * hauteur);
    {
        QPainter p(&image);
        g.Canvas = &p;
        g.TraceEcart(30, 80);
        g.TraceReticule(150);
    }
    const QRgb surlignage = QApplication::palette().color(QPalette::Highlight).rgb();
    EXPECT_EQ(image.pixel(50, 50), surlignage);
    EXPECT_EQ(image.pixel(50, 49), surlignage);
    EXPECT_NE(image.pixel(20, 50), surlignage);
    EXPECT_EQ(Lignes(image, 150, noir).size(), std::size_t(hauteur));
}

} // namespace
