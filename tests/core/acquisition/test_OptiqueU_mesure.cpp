/*
 * Checks the path from a photograph to a light profile, using pictures whose levels can be worked
 * out by hand. A picture is fitted to its panel and resampled, zoom rectangles are carried back to
 * the source, and CalculeProfil reads a segment into a TprofilOptique that the text and script
 * tests then turn into output. Degrade gives pixels that tell their own position and Lignes gives
 * rows of uniform grey, so an expected level follows from coordinates alone. In a profile Nbre is
 * the index of the last point, so loops run to i <= Nbre and cover Nbre + 1 points.
 */
#include "acquisition/OptiqueU_mesure.h"
#include "acquisition/ChronoBitmap_mesure.h"
#include "python_numpy.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Every pixel (x, y) is red x, green y, blue x + y (modulo 256).
TimageRVB Degrade(int l, int h)
{
    // Red and green give the column and row back as long as both stay below 256. Beyond that they
    // wrap: pixel (300, 50) holds 44, 50, 94.
    TimageRVB im(l, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < l; ++x) {
            std::uint8_t* p = im.pixel(x, y);
            p[0] = static_cast<std::uint8_t>(x % 256);
            p[1] = static_cast<std::uint8_t>(y % 256);
            p[2] = static_cast<std::uint8_t>((x + y) % 256);
        }
    return im;
}

// Grey rows: every pixel of row y is grey y.
TimageRVB Lignes(int l, int h)
{
    // Equal channels make the luminance equal to the grey level, because the weights 0.299, 0.587
    // and 0.114 add up to 1. Rows past 255 would wrap.
    TimageRVB im(l, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < l; ++x)
            std::fill_n(im.pixel(x, y), 3, static_cast<std::uint8_t>(y));
    return im;
}

} // namespace

TEST(OptiqueImage, PhotographFitsThePanelWithDefaultSegments)
{
    // The smaller ratio wins so that both sides fit: 1000 / 4000 = 0.25 and 600 / 3000 = 0.2.
    const float f = FacteurAjustement(QSize(1000, 600), QSize(4000, 3000));
    EXPECT_FLOAT_EQ(f, 0.2F);
    const QSize taille = TailleAjustee(QSize(4000, 3000), f);
    EXPECT_EQ(taille, QSize(800, 600));
    const TsegmentsOptique s = SegmentsDefaut(taille);
    // At 800 × 600 the profile segment P1–P2 lies at half height, 50 pixels in from each side.
    // E1–E2 lies at three quarters of the height, from one fifth to four fifths of the width.
    EXPECT_EQ(s.P1, QPoint(50, 300));
    EXPECT_EQ(s.P2, QPoint(750, 300));
    EXPECT_EQ(s.E1, QPoint(160, 450));
    EXPECT_EQ(s.E2, QPoint(640, 450));
    // A small picture is enlarged.
    EXPECT_FLOAT_EQ(FacteurAjustement(QSize(1000, 600), QSize(100, 50)), 10.0F);
    // A default QSize is invalid (-1 × -1); the factor 0 stands for no picture, and
    // RedimensionneBitmap gives an empty picture for it.
    EXPECT_EQ(FacteurAjustement(QSize(1000, 600), QSize()), 0.0F);
    // On a resize the ends keep their place on the picture.
    const TsegmentsOptique t = SegmentsMisAEchelle(s, taille, QSize(400, 300));
    // Both sides are halved here, so 50 becomes 25 and 300 becomes 150.
    EXPECT_EQ(t.P1, QPoint(25, 150));
    EXPECT_EQ(t.E2, QPoint(320, 225));
}

TEST(OptiqueImage, ResamplingCopiesOrWeighsByInverseDistance)
{
    TimageRVB b(2, 2);
    const std::uint8_t valeurs[4][3] = {{0, 100, 200}, {100, 0, 50}, {40, 40, 40}, {255, 255, 255}};
    for (int i = 0; i < 4; ++i)
        std::copy_n(valeurs[i], 3, b.pixel(i % 2, i / 2));
    // Output column x reads source position x / 2 - 0.5, held within the picture: columns 0 to 3
    // read 0, 0, 0.5 and 1. Hence the first two columns are equal, the third is a mix and the last
    // is a plain copy.
    const TimageRVB c = RedimensionneBitmap(b, 2);
    ASSERT_EQ(c.largeur, 4);
    ASSERT_EQ(c.hauteur, 4);
    auto pixel = [&](int x, int y) {
        const std::uint8_t* p = c.pixel(x, y);
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // (0, 0) and (1, 0) fall on source (0, 0); (2, 0) halfway between (0, 0) and (1, 0).
    EXPECT_EQ(pixel(0, 0), (std::array<int, 3>{0, 100, 200}));
    // The parentheses keep the commas of the array type and its values from being taken as
    // separate macro arguments.
    EXPECT_EQ(pixel(1, 0), (std::array<int, 3>{0, 100, 200}));
    EXPECT_EQ(pixel(2, 0), (std::array<int, 3>{50, 50, 125}));
    EXPECT_EQ(pixel(3, 0), (std::array<int, 3>{100, 0, 50}));
    // Halfway down the first column: (0, 0) and (0, 1).
    EXPECT_EQ(pixel(0, 2), (std::array<int, 3>{20, 70, 120}));
    // The middle: the four neighbours at equal distances, rounded (98.75, 98.75, 136.25).
    EXPECT_EQ(pixel(2, 2), (std::array<int, 3>{99, 99, 136}));

    // Reduction keeps the rounded size; an empty picture gives nothing.
    const TimageRVB r = RedimensionneBitmap(Degrade(4000, 3000), 0.2F);
    EXPECT_EQ(r.largeur, 800);
    EXPECT_EQ(r.hauteur, 600);
    EXPECT_TRUE(RedimensionneBitmap(TimageRVB(), 2).vide());
    EXPECT_TRUE(RedimensionneBitmap(b, 0).vide());
}

// A picture is shown at the size of its panel: a uniform area keeps its level on every pixel and
// every sample of the profile, and a ramp its levels to half a level, at any factor.
TEST(OptiqueImage, ResampledUniformAreaKeepsItsLevelAndARampItsLevelsToHalfALevel)
{
    // Reductions, enlargements and 1. With the half-pixel shift even factor 1 mixes neighbours,
    // since column 3 reads position 2.5.
    const float facteurs[] = {0.2F, 0.3F, 0.37F, 0.6F, 0.75F, 1, 1.3F, 2.5F};
    TimageRVB uni(400, 300);
    for (int y = 0; y < uni.hauteur; ++y)
        for (int x = 0; x < uni.largeur; ++x) {
            // Three different levels, so that swapped channels would be noticed.
            std::uint8_t* p = uni.pixel(x, y);
            p[0] = 128, p[1] = 64, p[2] = 200;
        }
    auto profil = std::make_unique<TprofilOptique>();
    for (const float f : facteurs) {
        SCOPED_TRACE(f);
        const TimageRVB c = RedimensionneBitmap(uni, f);
        ASSERT_FALSE(c.vide());
        // Deviating pixels are counted and checked once per factor, which keeps a failure to one
        // message instead of thousands.
        int ecarts = 0;
        for (int y = 0; y < c.hauteur; ++y)
            for (int x = 0; x < c.largeur; ++x) {
                const std::uint8_t* p = c.pixel(x, y);
                ecarts += p[0] != 128 || p[1] != 64 || p[2] != 200;
            }
        EXPECT_EQ(ecarts, 0);
        const TsegmentsOptique s = SegmentsDefaut(QSize(c.largeur, c.hauteur));
        // Smoothing 3 averages seven lines. The mean of equal levels must come out exactly, so red
        // and green are compared without tolerance; the intensity, a weighted sum, is allowed a
        // rounding error.
        CalculeProfil(c, s.P1, s.P2, 3, 1, 1, *profil);
        for (int i = 0; i <= profil->Nbre; ++i) {
            ASSERT_EQ(profil->rouge[i], 128.0F / 255) << i;
            ASSERT_EQ(profil->vert[i], 64.0F / 255) << i;
            ASSERT_NEAR(profil->intensite[i], (0.299 * 128 + 0.587 * 64 + 0.114 * 200) / 255, 1e-6) << i;
        }
    }

    // Column x at level x: each pixel shown against the mean of its neighbours weighted by the
    // inverse of their distance, computed here in long double.
    TimageRVB rampe(256, 60);
    for (int y = 0; y < rampe.hauteur; ++y)
        for (int x = 0; x < rampe.largeur; ++x)
            std::fill_n(rampe.pixel(x, y), 3, static_cast<std::uint8_t>(x));
    for (const float f : facteurs) {
        SCOPED_TRACE(f);
        const TimageRVB c = RedimensionneBitmap(rampe, f);
        ASSERT_FALSE(c.vide());
        // Widened from the float, not written again as a decimal: 0.2F is not exactly 0.2, and the
        // reference must use the same factor as the code under test.
        const long double F = f;
        long double pire = 0;
        for (int y = 0; y < c.hauteur; ++y)
            for (int x = 0; x < c.largeur; ++x) {
                // Holding the position within 0 to 255 gives the border pixels a plain copy. At
                // the right edge fx is then 0, so column x0 + 1, which does not exist there, is
                // not used.
                const long double sx = std::clamp(x / F - 0.5L, 0.0L, 255.0L);
                const long double sy = std::clamp(y / F - 0.5L, 0.0L, 59.0L);
                const long double fx = sx - std::floor(sx);
                const long double fy = sy - std::floor(sy);
                const long double x0 = std::floor(sx);
                long double niveau = x0;
                // With fx at 0 the pixel sits on column x0 and the level is x0 itself; the
                // formulas below would divide by zero when fy is 0 too.
                if (fx > 0) {
                    // Columns x0 and x0 + 1 hold x0 and x0 + 1, whatever the rows.
                    const long double a =
                        fy > 0 ? 1 / std::hypot(fx, fy) + 1 / std::hypot(fx, 1 - fy) : 1 / fx;
                    const long double b =
                        fy > 0 ? 1 / std::hypot(1 - fx, fy) + 1 / std::hypot(1 - fx, 1 - fy) : 1 / (1 - fx);
                    // a is the total weight of column x0 and b that of column x0 + 1, so the mean
                    // is x0 + b / (a + b). With fy = 0 and fx = 0.25, a = 4 and b = 4 / 3 give x0
                    // + 0.25.
                    niveau = x0 + b / (a + b);
                }
                pire = std::max(pire, std::fabs(c.pixel(x, y)[0] - niveau));
            }
        // The bound has to be inclusive: at factor 1 the exact level is often x0 + 0.5, and a
        // whole number cannot come closer than 0.5 to it.
        EXPECT_LE(pire, 0.5L);
    }
}

TEST(OptiqueImage, ZoomRectangleAndCrop)
{
    struct Cas {
        QPoint debut, fin;
        bool valide;
    } cas[] = {
        {{10, 10}, {60, 60}, true},   {{10, 10}, {59, 200}, false}, {{10, 10}, {200, 59}, false},
        {{200, 10}, {10, 200}, true},  {{10, 200}, {200, 10}, true},  {{60, 60}, {10, 10}, true},
        {{59, 200}, {10, 10}, false},  {{200, 59}, {10, 10}, false},
    };
    // Both sides of the drag must span at least 50 pixels, whatever its direction: 10 to 60
    // passes, 10 to 59 fails even when the other side is long.
    for (const Cas& c : cas)
        EXPECT_EQ(ZoneZoomValide(c.debut, c.fin), c.valide) << c.debut.x() << "," << c.debut.y() << " to "
                                                            << c.fin.x() << "," << c.fin.y();
    // Dragged in any direction, the same two corners give the same rectangle.
    for (const auto& [a, b] : {std::pair{QPoint(30, 40), QPoint(130, 100)}, std::pair{QPoint(130, 100), QPoint(30, 40)},
                               std::pair{QPoint(130, 40), QPoint(30, 100)}, std::pair{QPoint(30, 100), QPoint(130, 40)}})
        EXPECT_EQ(ZoneZoom(a, b), QRect(30, 40, 100, 60));
    // A rectangle of the picture shown at 0.2 is five times larger on the source, within it.
    EXPECT_EQ(ZoneSource(QRect(100, 100, 200, 100), 0.2F, QSize(4000, 3000)), QRect(500, 500, 1000, 500));
    // Divided by 0.2 this would be 1000 × 1000 from (3500, 2500); only 500 × 500 of it lies inside
    // the 4000 × 3000 source.
    EXPECT_EQ(ZoneSource(QRect(700, 500, 200, 200), 0.2F, QSize(4000, 3000)), QRect(3500, 2500, 500, 500));
    // Pixel (1, 1) of the extract is pixel (6, 3) of the source, which Degrade marks with red 6
    // and green 3.
    const TimageRVB e = Degrade(20, 10).Extrait(QRect(5, 2, 4, 3));
    ASSERT_EQ(e.largeur, 4);
    EXPECT_EQ(e.pixel(1, 1)[0], 6);
    EXPECT_EQ(e.pixel(1, 1)[1], 3);
}

TEST(OptiqueProfil, ScaleInMetresPerPixel)
{
    // The first argument picks the unit: 0 metre, 1 millimetre, 2 micrometre, 3 nanometre. With
    // false the length is shared over the distance between the points, here 10 mm over 200 pixels;
    // with true it is already the size of one pixel and the points are not used.
    EXPECT_DOUBLE_EQ(TaillePixel(1, 10, false, QPoint(100, 50), QPoint(300, 50)), 5e-5);
    EXPECT_DOUBLE_EQ(TaillePixel(2, 10, true, QPoint(), QPoint()), 1e-5);
    EXPECT_DOUBLE_EQ(TaillePixel(0, 2, false, QPoint(0, 0), QPoint(3, 4)), 0.4);
    EXPECT_NEAR(TaillePixel(3, 1, true, {}, {}), 1e-9, 1e-24);
    // Equal ends give no scale. NaN compares unequal even to itself, so it has to be tested with
    // isnan.
    EXPECT_TRUE(std::isnan(TaillePixel(0, 1, false, QPoint(5, 5), QPoint(5, 5))));
}

TEST(OptiqueProfil, HorizontalSegmentInBothDirections)
{
    const TimageRVB im = Degrade(400, 100);
    auto profil = std::make_unique<TprofilOptique>();
    CalculeProfil(im, QPoint(100, 50), QPoint(300, 50), 0, 1, 1e-3, *profil);
    EXPECT_EQ(profil->axeI, Taxe::aX);
    ASSERT_EQ(profil->Nbre, 200);
    EXPECT_FLOAT_EQ(profil->rouge[0], 100.0F / 255);
    // The segment ends at column 300, where the red of Degrade has wrapped to 44.
    EXPECT_FLOAT_EQ(profil->rouge[200], (300 % 256) / 255.0F);
    EXPECT_FLOAT_EQ(profil->vert[7], 50.0F / 255);
    EXPECT_FLOAT_EQ(profil->intensite[0], Luminance(100, 50, 150));
    EXPECT_DOUBLE_EQ(profil->Position[200], 0.2);
    EXPECT_EQ(profil->PosRet[3], QPoint(103, 50));

    auto inverse = std::make_unique<TprofilOptique>();
    // Points are stored from the left end whichever end is given first, so both profiles match
    // index by index.
    CalculeProfil(im, QPoint(300, 50), QPoint(100, 50), 0, 1, 1e-3, *inverse);
    ASSERT_EQ(inverse->Nbre, 200);
    for (int i = 0; i <= 200; ++i)
        ASSERT_EQ(inverse->intensite[i], profil->intensite[i]) << i;

    // Equal ends: one point.
    CalculeProfil(im, QPoint(10, 10), QPoint(10, 10), 0, 1, 1, *profil);
    EXPECT_EQ(profil->Nbre, 0);
    // With no horizontal extent a single point counts as a vertical segment.
    EXPECT_EQ(profil->axeI, Taxe::aY);
    EXPECT_FLOAT_EQ(profil->rouge[0], 10.0F / 255);
}

TEST(OptiqueProfil, SmoothingAveragesTheLinesInsideThePicture)
{
    const TimageRVB im = Lignes(50, 40);
    auto profil = std::make_unique<TprofilOptique>();
    // Rows 18..22: mean 20.
    CalculeProfil(im, QPoint(5, 20), QPoint(15, 20), 2, 1, 1, *profil);
    EXPECT_FLOAT_EQ(profil->rouge[4], 20.0F / 255);
    // Rows -1..3: row -1 lies outside the picture, the mean is that of rows 0..3: 6 / 4.
    CalculeProfil(im, QPoint(5, 1), QPoint(15, 1), 2, 1, 1, *profil);
    EXPECT_FLOAT_EQ(profil->rouge[4], 6.0F / 4 / 255);
    EXPECT_NEAR(profil->intensite[4], 1.5 / 255, 1e-7);
    // A segment wholly outside the picture reads nothing.
    CalculeProfil(im, QPoint(60, 5), QPoint(70, 5), 1, 1, 1, *profil);
    // The profile object is reused and held 1.5 / 255 here after the previous call, so 0 also
    // shows that old values do not remain. Index 3 is column 63 of a picture 50 wide.
    EXPECT_EQ(profil->rouge[3], 0.0F);
    EXPECT_EQ(profil->intensite[3], 0.0F);
    // A vertical segment averages columns; with grey rows each point is its row.
    CalculeProfil(im, QPoint(20, 30), QPoint(20, 10), 3, 1, 1, *profil);
    EXPECT_EQ(profil->axeI, Taxe::aY);
    EXPECT_EQ(profil->Nbre, 20);
    // Given from row 30 up to row 10, the segment is still read from the smaller y: index 5 is row
    // 10 + 5.
    EXPECT_FLOAT_EQ(profil->vert[5], 15.0F / 255);
}

TEST(OptiqueProfil, SlopedSegmentsAndGamma)
{
    const TimageRVB im = Degrade(200, 200);
    auto profil = std::make_unique<TprofilOptique>();
    CalculeProfil(im, QPoint(10, 10), QPoint(60, 60), 0, 1, 2, *profil);
    EXPECT_EQ(profil->axeI, Taxe::apX);
    // One point per column, not per pixel of length: 50 steps, each √2 pixels long, which the
    // pixel size 2 turns into 2√2. Equal extents in x and y are sampled along x.
    ASSERT_EQ(profil->Nbre, 50);
    EXPECT_NEAR(profil->Position[1] - profil->Position[0], 2 * std::sqrt(2.0), 1e-12);
    EXPECT_EQ(profil->PosRet[10], QPoint(20, 20));
    // Steeper: sampled along y, x rounded half to even.
    CalculeProfil(im, QPoint(10, 10), QPoint(14, 30), 0, 1, 1, *profil);
    EXPECT_EQ(profil->axeI, Taxe::apY);
    EXPECT_EQ(profil->Nbre, 20);
    EXPECT_EQ(profil->PosRet[10], QPoint(12, 20));
    EXPECT_EQ(profil->PosRet[5], QPoint(11, 15)); // 5 / 5 = 1
    EXPECT_EQ(profil->PosRet[2], QPoint(10, 12)); // 0.4
    EXPECT_EQ(profil->PosRet[13], QPoint(13, 23)); // 2.6

    // Gamma raises the mean luminance; 1 leaves it.
    const TimageRVB gris = Lignes(10, 200);
    // Equal ends give one sample, grey 100, and gamma acts as an exponent: (100 / 255)² is about
    // 0.154.
    CalculeProfil(gris, QPoint(5, 100), QPoint(5, 100), 0, 2, 1, *profil);
    EXPECT_NEAR(profil->intensite[0], std::pow(100.0 / 255, 2), 1e-6);
}

TEST(OptiqueProfil, LongSegmentStopsAtTheArrays)
{
    const TimageRVB im = Lignes(1, 1);
    auto profil = std::make_unique<TprofilOptique>();
    CalculeProfil(im, QPoint(0, 0), QPoint(20000, 0), 0, 1, 1, *profil);
    // The profile is cut at the last array index rather than spread over the whole segment: point
    // 8192 is still 8192 pixels from the start. Positions are recorded even outside the 1 × 1
    // picture.
    EXPECT_EQ(profil->Nbre, nbreMaxProfil - 1);
    EXPECT_EQ(profil->PosRet[8192], QPoint(8192, 0));
}

TEST(OptiqueTransfert, HandOverTextColumnsAndZeroLevels)
{
    auto profil = std::make_unique<TprofilOptique>();
    profil->Efface();
    profil->Nbre = 1;
    // Written in the text as 0.00005, without an exponent.
    profil->Position[1] = 5e-5;
    profil->intensite = {0.5F, 0.75F};
    profil->rouge = {0.25F, 0.5F};
    profil->vert = {0.125F, 1};
    profil->bleu = {1, 0};
    TchoixOptique choix;
    QStringList t = TexteOptique(*profil, choix, "/bin/tavinexo", "");
    EXPECT_EQ(t, (QStringList{"/bin/tavinexo", "", "x\tL", "m\t", "Distance\tRelative intensity", "0\t0.5",
                              "0.00005\t0.75"}));

    choix = {true, true, true, true, true, 0.25F, 0.125F, 0.5F, 0.5F};
    t = TexteOptique(*profil, choix, "/bin/tavinexo", "/images/fentes.png");
    EXPECT_EQ(t[2], "x\tB\tR\tG\tL");
    EXPECT_EQ(t[3], "m\t\t\t\t");
    EXPECT_EQ(t[4], "Distance\tBlue\tRed\tGreen\tRelative intensity");
    // Each zero level is taken off its own column: blue 1 - 0.5, red 0.25 - 0.125, green 0.125 -
    // 0.5, intensity 0.5 - 0.25. A level above the sample gives a negative value, which is kept.
    EXPECT_EQ(t[5], "0\t0.5\t0.125\t-0.375\t0.25");
    // Five heading lines and two points come first, so the picture's path starts at index 7.
    EXPECT_EQ(t.mid(7), (QStringList{"&1 FICHIER", "/images/fentes.png"}));
    // Levels not in use are not subtracted.
    choix.traceMini = false;
    EXPECT_EQ(TexteOptique(*profil, choix, "", "")[5], "0\t1\t0.25\t0.125\t0.5");
}

TEST(OptiqueTransfert, PythonScriptOfTheLuminance)
{
    auto profil = std::make_unique<TprofilOptique>();
    profil->Efface();
    // Twelve points, one more than the eleven values the script puts on a line, so the list has to
    // continue on a second line.
    profil->Nbre = 11;
    for (int i = 0; i <= 11; ++i) {
        profil->Position[i] = i * 1e-5;
        profil->intensite[i] = 0.5F;
    }
    const QStringList s = ScriptPythonOptique(*profil);
    EXPECT_EQ(s.mid(0, 6), (QStringList{"#!/usr/bin/env python3", "# -*- coding: utf-8 -*-", "import numpy as np", "", "",
                                        "xList=[0,0.00001,0.00002,0.00003,0.00004,0.00005,0.00006,0.00007,0.00008,0.00009,0.0001,"}));
    EXPECT_EQ(s[6], "0.00011]");
    EXPECT_EQ(s[7], "x=np.array(xList)");
    EXPECT_EQ(s[8], "");
    EXPECT_EQ(s.last(), "I=np.array(IList)");

    const QString python = PythonAvecNumpy();
    // The text checks above have already run; only the execution of the script depends on the
    // local Python.
    if (python.isEmpty())
        GTEST_SKIP() << "no python3 with numpy";
    QTemporaryDir dir;
    const QString chemin = dir.filePath("profil.py");
    // The added print makes the script report both lengths, the mean and the last abscissa, which
    // shows that the list broken over two lines is read as one. The directory is deleted with dir,
    // so the script must run within this test.
    ASSERT_EQ(EcritScript(chemin, s + QStringList{"print(len(x), len(I), I.mean(), x[-1])"}), "");
    EXPECT_EQ(LanceScript(python, chemin), "12 12 0.5 0.00011");
}
