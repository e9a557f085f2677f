/*
 * Checks the reading of curve points on a picture through linear, orthonormal, logarithmic and
 * polar axes, and what is made from them: the text handed over and a Python script. Three handles
 * (origin, x end, y end) and the bounds in echelle define the conversion from pixels to values.
 * The tests set both, call CalculEchelle, add points in picture pixels and compare the values read
 * back. Others cover dragging handles, pressing near points, the full list and the bounds typed in
 * the scale dialog.
 */
#include "acquisition/CourbesU_mesure.h"
#include "acquisition/ChronoBitmap_mesure.h"
#include "python_numpy.h"
#include "util/tavutil_nombres.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// With the default bounds 0 to 1, the 600 pixels of the x axis and the 300 of the y axis each
// stand for 1, so (500, 250) reads 0.5 and 0.5.
TmesureCourbes Lecture1000x500()
{
    TmesureCourbes m;
    m.NouvelleImage(1000, 500);
    m.CalculEchelle();
    return m;
}

} // namespace

TEST(CourbesMesure, HandlesAndDefaultScaleOfANewPicture)
{
    TmesureCourbes m = Lecture1000x500();
    EXPECT_EQ(m.repere(TrepereCourbe::origine), QPointF(200, 400));
    EXPECT_EQ(m.repere(TrepereCourbe::echelleY), QPointF(200, 100));
    EXPECT_EQ(m.repere(TrepereCourbe::echelleX), QPointF(800, 400));
    ASSERT_TRUE(m.AjoutePoint({800, 100}));
    EXPECT_DOUBLE_EQ(m.ValeurBruteX(0), 1);
    EXPECT_DOUBLE_EQ(m.ValeurBruteY(0), 1);
    EXPECT_DOUBLE_EQ(m.arrondiX, 0.001);
    EXPECT_DOUBLE_EQ(m.arrondiY, 0.001);
    EXPECT_EQ(m.ValeurX(0), "1");
    EXPECT_EQ(m.ValeurY(0), "1");
    // An index past the end or below zero gives an empty string.
    EXPECT_EQ(m.ValeurX(1), "");
    EXPECT_EQ(m.ValeurY(-1), "");
}

TEST(CourbesMesure, LogarithmicAndPolarAxes)
{
    TmesureCourbes m;
    m.NouvelleImage(1000, 500);
    m.echelle.echelleLogX = true;
    m.echelle.MiniX = 1;
    m.echelle.MaxiX = 1000;
    m.CalculEchelle();
    // 600 pixels cover three decades, so 200 pixels from the origin make one decade: 1 * 10 = 10.
    m.AjoutePoint({400, 400});
    EXPECT_NEAR(m.ValeurBruteX(0), 10, 1e-12);
    EXPECT_DOUBLE_EQ(m.arrondiX, 0.1);
    EXPECT_EQ(m.ValeurX(0), "10");

    TmesureCourbes p;
    p.NouvelleImage(1000, 1000); // square axes: both ends 600 pixels from the origin
    p.echelle.polaire = true;
    p.echelle.maxiY = 5;
    p.CalculEchelle();
    p.AjoutePoint({200, 200}); // straight up, at the end handle's distance
    p.AjoutePoint({0, 800});   // straight left
    // On polar axes the x value is the angle in degrees, counted anticlockwise from the x axis,
    // and the y value is the radius.
    EXPECT_DOUBLE_EQ(p.ValeurBruteX(0), 90);
    EXPECT_DOUBLE_EQ(p.ValeurBruteY(0), 5);
    EXPECT_DOUBLE_EQ(p.ValeurBruteX(1), 180);
}

// Each point read against values computed by hand from the handles of a 1000 x 500 picture:
// origin (200, 400), x-axis end (800, 400), y-axis end (200, 100).
TEST(CourbesMesure, ValuesReadOnOrthonormalPolarAndLogarithmicAxes)
{
    struct Cas {
        const char* quoi;
        TechelleCourbe echelle;
        TpointCourbe point;
        const char* x;
        const char* y;
    };
    TechelleCourbe ortho;
    // Both axes take their units per pixel from the x axis, 6 / 600; the y bounds only give the
    // value at the origin and the direction.
    ortho.orthonorme = true;
    ortho.MaxiX = 6; // 0.01 per pixel on both axes
    TechelleCourbe orthoGauche = ortho;
    orthoGauche.MiniX = 6; // x values growing to the left; the y axis still points up
    orthoGauche.MaxiX = 0;
    TechelleCourbe orthoDescendant = ortho;
    // 150 pixels up take 150 * 0.01 = 1.5 away from the 1 at the origin, which gives -0.5.
    orthoDescendant.miniY = 1; // y values shrinking towards the y-axis end
    orthoDescendant.maxiY = 0;
    TechelleCourbe polaire;
    polaire.polaire = true;
    polaire.maxiY = 6; // 0.01 per pixel along x, 0.02 along y; the x row, hidden, holds 0 to 10000
    // Large on purpose: if the x bounds entered the polar conversion, the angles and radii below
    // would change.
    polaire.MaxiX = 10000;
    TechelleCourbe logX;
    // The logarithmic readings below keep two significant digits whatever their size, as in 3.2,
    // 0.32 and 0.018, since a pixel is worth a constant ratio and not a constant amount.
    logX.echelleLogX = true;
    logX.MiniX = 1;
    logX.MaxiX = 1000; // 200 pixels per decade
    TechelleCourbe logY;
    logY.echelleLogY = true;
    logY.miniY = 0.1;
    logY.maxiY = 100; // 100 pixels per decade
    const Cas cas[] = {
        {"orthonormal, above the origin", ortho, {500, 250}, "3", "1.5"},
        {"orthonormal, below the origin", ortho, {350, 450}, "1.5", "-0.5"},
        {"orthonormal, reversed x", orthoGauche, {500, 450}, "3", "-0.5"},
        {"orthonormal, reversed y", orthoDescendant, {500, 250}, "3", "-0.5"},
        // atan2(1.5, 2.5) = 30.9637565 degrees (one pixel at 600 pixels is 0.095 degree),
        // radius sqrt(2.5^2 + 1.5^2) = 2.9154759
        {"polar, first quadrant", polaire, {450, 325}, "30.96", "2.92"},
        {"polar, third quadrant", polaire, {100, 450}, "-135", "1.41"},
        // 10^(-100/200) = 0.316227766, 10^(-350/200) = 0.0177827941
        {"log x, inside the axis", logX, {300, 400}, "3.2", "0"},
        {"log x, left of the origin", logX, {100, 400}, "0.32", "0"},
        {"log x, far left", logX, {-150, 400}, "0.018", "0"},
        // 0.1 * 10^(-50/100) = 0.0316227766
        {"log y, below the origin", logY, {200, 450}, "0", "0.032"},
        {"log y, inside the axis", logY, {200, 200}, "0", "10"},
    };
    for (const Cas& c : cas) {
        TmesureCourbes m;
        m.NouvelleImage(1000, 500);
        // Replaces the whole scale after the handles are placed; CalculEchelle must follow, or the
        // points would be read with the former conversion.
        m.echelle = c.echelle;
        m.CalculEchelle();
        m.AjoutePoint(c.point);
        EXPECT_EQ(m.ValeurX(0), c.x) << c.quoi;
        EXPECT_EQ(m.ValeurY(0), c.y) << c.quoi;
    }
}

TEST(CourbesMesure, ValuesTheDialogCouldNotReadAreWrittenAsNaN)
{
    TmesureCourbes m = Lecture1000x500();
    // Only the x axis is affected: y still reads 150 / 300 = 0.5.
    m.echelle.MaxiX = std::numeric_limits<double>::quiet_NaN();
    m.CalculEchelle();
    m.AjoutePoint({500, 250});
    EXPECT_TRUE(std::isnan(m.ValeurBruteX(0)));
    EXPECT_EQ(m.ValeurX(0), ReelVersTextePoint(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ(m.ValeurY(0), "0.5");
}

TEST(CourbesMesure, ScaleDialogReadsTheBounds)
{
    struct Cas {
        const char* origine;
        const char* fin;
        bool log;
        double mini, maxi;
    };
    // An end equal to the origin becomes origin + 1 (5 gives 6). Unreadable text gives 0 and 1 on
    // a linear axis. On a logarithmic axis, an origin that is zero, negative or unreadable becomes
    // 2, and such an end becomes 1. A comma or a point is accepted as the decimal sign.
    const Cas cas[] = {
        {"0", "100", true, 2, 100},  {"5", "5", false, 5, 6},   {"abc", "xyz", false, 0, 1},
        {"abc", "xyz", true, 2, 1},  {"-3", "-1", true, 2, 1},  {"1,5", "2.5", false, 1.5, 2.5},
    };
    for (const Cas& c : cas) {
        const TbornesAxe b = LitBornesAxe(c.origine, c.fin, c.log);
        EXPECT_DOUBLE_EQ(b.mini, c.mini) << c.origine << " " << c.fin;
        EXPECT_DOUBLE_EQ(b.maxi, c.maxi) << c.origine << " " << c.fin;
    }
}

TEST(CourbesMesure, DraggingHandlesKeepsTheAxesSquareAndInside)
{
    TmesureCourbes m = Lecture1000x500();
    m.echelle.orthonorme = true;
    // Paint box at half size: the origin dragged to (150, 150) on screen is (300, 300) in the picture.
    m.DeplaceRepere(TrepereCourbe::origine, 150, 150, 0.5);
    EXPECT_EQ(m.repere(TrepereCourbe::origine), QPointF(300, 300));
    EXPECT_EQ(m.repere(TrepereCourbe::echelleX), QPointF(800, 300));
    // The x axis is now 800 - 300 = 500 pixels long and the y axis takes the same length, so its
    // end lies above the picture, at 300 - 500 = -200.
    EXPECT_EQ(m.repere(TrepereCourbe::echelleY), QPointF(300, -200));
    // (600, 200) in the picture. The origin follows the height of the x end to keep the axis
    // level, and the y axis shrinks to the new length of 300.
    m.DeplaceRepere(TrepereCourbe::echelleX, 300, 100, 0.5);
    EXPECT_EQ(m.repere(TrepereCourbe::origine), QPointF(300, 200));
    EXPECT_EQ(m.repere(TrepereCourbe::echelleY), QPointF(300, -100));

    TmesureCourbes l = Lecture1000x500();
    l.DeplaceRepere(TrepereCourbe::echelleX, 5000, 5000, 1);
    l.BorneReperes();
    // Handles are kept 5 pixels inside the borders of the 1000 x 500 picture, and the origin
    // shares the clamped height.
    EXPECT_EQ(l.repere(TrepereCourbe::echelleX), QPointF(995, 495));
    EXPECT_EQ(l.repere(TrepereCourbe::origine), QPointF(200, 495));
    l.DeplaceRepere(TrepereCourbe::origine, -40, -40, 1);
    l.BorneReperes();
    EXPECT_EQ(l.repere(TrepereCourbe::origine), QPointF(5, 5));
    TrepereCourbe r{};
    // The origin is 3 pixels away on each axis, within the reach of 10; r receives the handle
    // found.
    EXPECT_TRUE(l.RepereProche(8, 8, 1, 10, r));
    EXPECT_EQ(r, TrepereCourbe::origine);
    EXPECT_FALSE(l.RepereProche(500, 300, 1, 10, r));
}

TEST(CourbesMesure, ClicksMoveNearPointsAndAddFarOnes)
{
    TmesureCourbes m = Lecture1000x500();
    // PointVoisin finds nothing in an empty list and returns -1, which tells PlacePoint to add a
    // point; any other index moves that point.
    EXPECT_TRUE(m.PlacePoint(100, 100, 1, m.PointVoisin(100, 100, 1)));
    EXPECT_EQ(m.PointVoisin(107.9, 100, 1), -1); // rounds to 108: 8 away does not count
    EXPECT_EQ(m.PointVoisin(107, 100, 1), 0);
    EXPECT_EQ(m.PointVoisin(108, 100, 1), -1);
    m.PlacePoint(104.6, 100, 1, m.PointVoisin(104.6, 100, 1)); // moved to the pixel an added point takes
    EXPECT_EQ(m.points().at(0), (TpointCourbe{105, 100}));
    // Almost 16 pixels from the point at 105, so this press adds a second one.
    m.PlacePoint(120.7, 100, 1, m.PointVoisin(120.7, 100, 1));
    EXPECT_EQ(m.points().at(1), (TpointCourbe{121, 100}));
    EXPECT_FALSE(m.SupprimePoint(400, 400, 1));
    EXPECT_EQ(m.NbrePoints(), 2);
    EXPECT_TRUE(m.SupprimePoint(103, 101, 1));
    // The removal shifts the remaining point down to index 0, so an index kept from before would
    // no longer match.
    EXPECT_EQ(m.points().at(0), (TpointCourbe{121, 100}));
    EXPECT_FALSE(m.PlacePoint(10, 10, 0, -1)); // no picture drawn yet: nothing is placed
    while (!m.Plein())
        m.AjoutePoint({1, 1});
    // The limit counts the point left from above; once it is reached, PlacePoint refuses to add.
    EXPECT_EQ(m.NbrePoints(), 1025);
    EXPECT_FALSE(m.PlacePoint(300, 300, 1, -1));
    EXPECT_EQ(m.NbrePoints(), 1025);
}

TEST(CourbesTransfert, HandOverTextToANewDocumentOrAPage)
{
    TmesureCourbes m = Lecture1000x500();
    m.AjoutePoint({800, 100});
    m.AjoutePoint({500, 250});
    const QStringList nouveau = TexteCourbes(m, "/usr/bin/tavinexo", false, "x", "y", "m", "s", "abs", "ord",
                                             "/tmp/courbe.png");
    const QStringList attendu{"/usr/bin/tavinexo", "", "Curves from an image",
                              "index\tx\ty", "\tm\ts", "index\tabs\tord", "1\t1\t1", "2\t0.5\t0.5", "&1 NOMX",
                              "x", "&1 NOMY", "y", "&1 FICHIER", "/tmp/courbe.png"};
    EXPECT_EQ(nouveau, attendu);
    const QStringList page = TexteCourbes(m, "/p", true, "x", "y", "m", "s", "", "", "f.png");
    // For a page the text stops at the last row, without the "&1" entries that carry names and
    // picture to a new document.
    EXPECT_EQ(page.at(1), "");
    EXPECT_EQ(page.last(), "2\t0.5\t0.5");

    m.echelle.echelleLogY = true;
    m.echelle.miniY = 1;
    m.echelle.maxiY = 10;
    m.CalculEchelle();
    QStringList log = TexteCourbes(m, "/p", false, "x", "y", "m", "s", "", "", "f.png");
    EXPECT_EQ(log.mid(log.indexOf("&1 NOMY")), (QStringList{"&1 NOMY", "y", "&1 LOGY", "1", "&1 FICHIER", "f.png"}));
    // Clears the logarithmic flag and the bounds set above, so that only the polar entry is tested
    // next.
    m.echelle = {};
    m.echelle.polaire = true;
    m.CalculEchelle();
    QStringList pol = TexteCourbes(m, "/p", false, "x", "y", "m", "s", "", "", "f.png");
    EXPECT_EQ(pol.mid(pol.indexOf("&1 NOMX"), 4), (QStringList{"&1 NOMX", "x", "&1 POLAIRE", "1"}));
}

TEST(CourbesTransfert, PythonListsBreakEveryEleventhValue)
{
    // 23 values fill two lines of eleven and leave one for a third; the fourth line builds the
    // array. The breaks fall after a comma inside the brackets, where Python lets a list continue.
    QStringList valeurs;
    for (int i = 0; i < 23; ++i)
        valeurs << QString::number(i);
    const QStringList l = ListePython("x", valeurs);
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(l[0], "xList=[0,1,2,3,4,5,6,7,8,9,10,");
    EXPECT_EQ(l[1], "11,12,13,14,15,16,17,18,19,20,21,");
    EXPECT_EQ(l[2], "22]");
    EXPECT_EQ(l[3], "x=np.array(xList)");
    EXPECT_EQ(ListePython("y", {"4"}).first(), "yList=[4]");
    EXPECT_EQ(ListePython("y", {}).first(), "yList=[]");

    TmesureCourbes m = Lecture1000x500();
    const QStringList s = ScriptPythonCourbes(m, "t", "v", "s", "m/s");
    EXPECT_EQ(s.mid(0, 7), (QStringList{"#!/usr/bin/env python3", "# -*- coding: utf-8 -*-",
                                        "import numpy as np", "", "# Unit of t=s", "# Unit of v=m/s", ""}));
    // Without points the lists are empty but still defined, so the script stays valid.
    EXPECT_EQ(s.mid(7), (QStringList{"tList=[]", "t=np.array(tList)", "", "vList=[]", "v=np.array(vList)"}));
}

TEST(CourbesTransfert, PythonScriptBuildsTheArrays)
{
    const QString python = PythonAvecNumpy();
    if (python.isEmpty())
        GTEST_SKIP() << "no python3 with numpy";
    TmesureCourbes m = Lecture1000x500();
    for (int i = 0; i < 23; ++i)
        m.AjoutePoint({200 + 25 * i, 400 - 10 * i});
    QTemporaryDir dir;
    const QString chemin = dir.filePath("courbe.py");
    ASSERT_EQ(EcritScript(chemin, ScriptPythonCourbes(m, "x", "y", "m", "m") + QStringList{"print(len(x), x[-1], y[1])"}), "");
    // The last x is 22 * 25 / 600 = 0.917 and the second y is 10 / 300 = 0.033.
    EXPECT_EQ(LanceScript(python, chemin), "23 0.917 0.033");
    // The same file is written again, this time without points: the shorter script has to replace
    // the first one entirely for the output to be "0 0".
    TmesureCourbes vide = Lecture1000x500();
    ASSERT_EQ(EcritScript(chemin, ScriptPythonCourbes(vide, "x", "y", "m", "m") + QStringList{"print(len(x), len(y))"}), "");
    EXPECT_EQ(LanceScript(python, chemin), "0 0");
}
