/*
 * Checks positions measured on a chronophotography picture and what is made from them: table times
 * and colours, the text handed over and a Python script. The measuring tests start from default
 * handles on a picture of known size, add points in picture pixels and compare the strings read
 * back. CalculEchelle is called again after a change of Longueur or of a handle, before values are
 * read. The script is also run, where a python3 with numpy exists.
 */
#include "acquisition/ChronoBitmap_mesure.h"
#include "python_numpy.h"
#include "util/tavutil_nombres.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The handles scale with the picture, so the size passed here fixes every expected value: for 900
// x 400 the scale vector is 200 pixels long, for 800 x 600 it is 300.
TmesureChrono Chrono(int l, int h)
{
    TmesureChrono m;
    m.NouvelleImage(l, h);
    m.CalculEchelle();
    return m;
}

} // namespace

TEST(ChronoMesure, DefaultHandlesAndPositions)
{
    TmesureChrono m = Chrono(900, 400);
    EXPECT_EQ(m.repere(TrepereChrono::echelle1), QPointF(300, 100));
    EXPECT_EQ(m.repere(TrepereChrono::echelle2), QPointF(300, 300));
    EXPECT_EQ(m.repere(TrepereChrono::origine), QPointF(180, 320));
    m.AjoutePoint({180, 320});
    // 200 pixels right of the origin and 200 above it, the length of the scale vector, hence 1 on
    // both axes.
    m.AjoutePoint({380, 120});
    EXPECT_EQ(m.ValeurX(0), "0");
    EXPECT_EQ(m.ValeurY(0), "0");
    EXPECT_EQ(m.ValeurX(1), "1");
    EXPECT_EQ(m.ValeurY(1), "1"); // y upwards
    m.signeY = 1;
    EXPECT_EQ(m.ValeurY(1), "-1");
    EXPECT_EQ(m.ValeurX(2), "");
}

TEST(ChronoMesure, PositionsRoundToTheScale)
{
    TmesureChrono m = Chrono(900, 400);
    m.AjoutePoint({180 + 7, 320});
    // 333 * 0.0023 = 0.7659, written 0.766 at a step of 0.001; the 7 pixels above give 0.0161,
    // written 0.016.
    m.AjoutePoint({180 + 333, 320});
    m.Longueur = 0.0023 * 200; // 0.0023 units per pixel
    ASSERT_TRUE(m.CalculEchelle());
    EXPECT_DOUBLE_EQ(m.arrondiXY, 0.001);
    EXPECT_EQ(m.ValeurX(0), "0.016");
    EXPECT_EQ(m.ValeurX(1), "0.766");
    // At 25 units per pixel the step becomes 10: 333 * 25 = 8325 is a tie as well and goes down to
    // 8320, while 175 goes up to 180.
    m.Longueur = 25 * 200;
    ASSERT_TRUE(m.CalculEchelle());
    EXPECT_EQ(m.ValeurX(0), "180"); // 175 is a tie: to even
    EXPECT_EQ(m.ValeurX(1), "8320");

    m.FixeRepere(TrepereChrono::echelle2, m.repere(TrepereChrono::echelle1));
    EXPECT_FALSE(m.CalculEchelle()); // a vector of no length keeps the last scale
    EXPECT_EQ(m.ValeurX(1), "8320");
    EXPECT_DOUBLE_EQ(LitNombreOuUn("abc"), 1);
    EXPECT_DOUBLE_EQ(LitNombreOuUn("0,04"), 0.04);
}

TEST(ChronoMesure, PressesGrabNearPoints)
{
    TmesureChrono m = Chrono(900, 400);
    ASSERT_TRUE(m.PlacePoint(100, 100, 1, -1));
    // The distance is the sum of both offsets, 5 + 4, and has to stay below 10; a straight-line
    // distance would accept the next press too (7.07).
    EXPECT_EQ(m.PointVoisin(105, 104, 1), 0); // 9
    EXPECT_EQ(m.PointVoisin(105, 105, 1), -1); // 10
    EXPECT_TRUE(m.PlacePoint(10.7, 50, 1, -1));
    EXPECT_EQ(m.points().back(), (TpointChrono{11, 50}));
    // An index of 0 or more moves that point instead of adding one, so the count stays at 2 below.
    EXPECT_TRUE(m.PlacePoint(10.7, 50, 1, 0));
    EXPECT_EQ(m.points().front(), (TpointChrono{11, 50}));
    EXPECT_FALSE(m.SupprimePoint(500, 300, 1));
    EXPECT_EQ(m.NbrePoints(), 2);
    EXPECT_FALSE(m.PlacePoint(1, 1, 0, -1));
    // Ends only because AjoutePoint returns false once the list is full.
    while (m.AjoutePoint({1, 1})) {
    }
    EXPECT_EQ(m.NbrePoints(), 8193);
}

TEST(ChronoGrille, TimesAndColoursOfTheTable)
{
    EXPECT_EQ(TempsGrille(2, 0.04), QStringLiteral("0") + separateurDecimal() + "08");
    EXPECT_EQ(TempsGrille(3, 1), QStringLiteral("3") + separateurDecimal() + "00");
    // An interval finer than a hundredth keeps its decimals: rows 4 ms apart read apart.
    struct Cas {
        int i;
        double pas;
        const char* texte;
    };
    // The interval sets the number of decimals, with two as the minimum: 250 * 0.004 is written
    // 1,000 and 7 * 0.1 is written 0,70.
    for (const Cas& c : {Cas{1, 0.004, "0,004"}, Cas{2, 0.004, "0,008"}, Cas{3, 0.0025, "0,0075"},
                         Cas{250, 0.004, "1,000"}, Cas{7, 0.1, "0,70"}})
        EXPECT_EQ(TempsGrille(c.i, c.pas), QString::fromLatin1(c.texte).replace(u',', separateurDecimal()))
            << c.i << " " << c.pas;
    EXPECT_EQ(CouleurTexteGrille(clNavy), clNavy);
    // Light colours give way to darker ones for the text, while navy above is kept.
    EXPECT_EQ(CouleurTexteGrille(clLime), clGreen);
    EXPECT_EQ(CouleurTexteGrille(clMoneyGreen), clGreen);
    EXPECT_EQ(CouleurTexteGrille(clMedGray), clGray);
    EXPECT_EQ(CouleurTexteGrille(clAqua), clBlue);
    EXPECT_EQ(CouleurTexteGrille(clYellow), clBlack);
    EXPECT_EQ(CouleurTexteGrille(clWhite), clBlack);
}

TEST(ChronoTransfert, TimeAgainstTheCoordinateThatVaries)
{
    TmesureChrono m = Chrono(800, 600);
    // Level with the origin and 100 pixels apart on a 300-pixel scale: X runs 0, 0.333, 0.667, 1
    // and Y stays 0, so X is the coordinate named against t.
    for (int i = 0; i < 4; ++i)
        m.AjoutePoint({160 + 100 * i, 480});
    m.deltaT = 0.04;
    const QStringList t = TexteChrono(m, false, "t", "X", "Y", "s", "m", "/IMG/A.PNG");
    const QStringList attendu{"Chronophotography",
                              "t\tX\tY\t",
                              "s\tm\tm\t",
                              "0\t0\t0\t",
                              "0.04\t0.333\t0\t",
                              "0.08\t0.667\t0\t",
                              "0.12\t1\t0\t",
                              "&1 NOMX",
                              "t",
                              "&1 NOMY",
                              "X",
                              "&1 FICHIER",
                              "/IMG/A.PNG"};
    EXPECT_EQ(t, attendu);
    // The title, names, units and four rows; the "&1" entries are left out.
    EXPECT_EQ(TexteChrono(m, true, "t", "X", "Y", "s", "m", "f").size(), 7);
    m.AvecT = false;
    EXPECT_TRUE(TexteChrono(m, false, "t", "X", "Y", "s", "m", "f").isEmpty());
    // Without t, the four points on one level gave no text; this one, off that level, makes Y
    // vary, and X against Y is handed over with the ORTHO entry.
    m.AjoutePoint({300, 100});
    const QStringList o = TexteChrono(m, false, "t", "X", "Y", "s", "m", "f");
    EXPECT_EQ(o.at(1), "X\tY\t");
    EXPECT_EQ(o.mid(o.indexOf("&1 NOMX")), (QStringList{"&1 NOMX", "X", "&1 NOMY", "Y", "&1 ORTHO", "1", "&1 FICHIER", "f"}));
}

TEST(ChronoTransfert, PythonScriptRunsWithNumpy)
{
    TmesureChrono m = Chrono(800, 600);
    for (int i = 0; i < 12; ++i)
        m.AjoutePoint({160 + 10 * i, 480 - 5 * i});
    const QStringList s = ScriptPythonChrono(m, "X", "Y");
    EXPECT_EQ(s.mid(0, 5), (QStringList{"#!/usr/bin/env python3", "# -*- coding: utf-8 -*-", "import numpy as np", "", ""}));
    EXPECT_TRUE(s.at(5).startsWith("XList=[0,"));
    // Eleven values, each followed by a comma; the twelfth, 110 / 300 = 0.367, opens the next
    // line.
    EXPECT_EQ(s.at(5).count(','), 11);
    EXPECT_EQ(s.at(6), "0.367]");

    const QString python = PythonAvecNumpy();
    if (python.isEmpty())
        GTEST_SKIP() << "no python3 with numpy";
    QTemporaryDir dir;
    const QString chemin = dir.filePath("chrono.py");
    ASSERT_EQ(EcritScript(chemin, s + QStringList{"print(len(X), Y[-1])"}), "");
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray octets = f.readAll();
    EXPECT_TRUE(octets.startsWith("#!/usr/bin/env python3\r\n"));
    // Y of the last point is 55 / 300 = 0.183.
    EXPECT_EQ(LanceScript(python, chemin), "12 0.183");
    // EcritScript returns an empty string on success and a message on failure, here because the
    // folder does not exist.
    EXPECT_FALSE(EcritScript(dir.filePath("absent/x.py"), s).isEmpty());
}
