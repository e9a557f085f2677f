// What the graph window shows of the point under the pointer.
#include "souris_essai.h"

#include "graph/bordsrect.h"
#include "graph/graphetav_curseurs.h"
#include "graphwin/graphvar_courbes.h"
#include "model/compile_grandeur.h"
#include "platform/controles.h"
#include "util/statcalc.h"
#include "util/tavutil_nombres.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QLabel>
#include <QMouseEvent>
#include <QStatusBar>

#include <cmath>

namespace {

// Shared steps of the reading tests: find a read-out label by its object name, redraw graph 1 with
// chosen graduations, and pick the crosshair tool.
class Lectures : public SourisEssai {
protected:
    QLabel* Label(const char* nom) const { return Enfant<QLabel>(QString::fromLatin1(nom)); }
    // Graph 1 drawn again with these graduations (world 0, world 1).
    void Graduations(Tgraduation gx, Tgraduation gy)
    {
        G1().monde[mondeX].Graduation = gx;
        G1().monde[mondeY].Graduation = gy;
        // Both flags are raised so that the repaint rebuilds the scale and the curves with the new
        // graduations. The wait ends when the set is empty again; a reading taken earlier could
        // still use the old scale.
        G1().modif.fixe(gmEchelle, true);
        G1().modif.fixe(gmXY, true);
        fenetre->RepaintGraphe(1);
        QTRY_VERIFY(G1().modif.vide());
    }
    void Reticules()
    {
        // The tool is chosen through its menu action, as a user would. A failed ASSERT here leaves
        // only this helper, and the calling test goes on.
        Enfant<QAction>(QStringLiteral("CurReticuleItem"))->trigger();
        ASSERT_EQ(fenetre->Curseur, curReticule);
    }
};

// The abscissa starts at 1, for logarithmic scales.
class LecturesPositives : public Lectures {
protected:
    void Document() override
    {
        Pages(1, 20);
        // Row i holds t = i + 1 and x = 3·(i + 1), so row 1 is (2, 6) and row 9 is (10, 30). Both
        // columns stay above zero, as a logarithm needs.
        for (int i = 0; i < 20; ++i) {
            tabPages[1]->ValeurVar[t->indexG][i] = i + 1;
            tabPages[1]->ValeurVar[x->indexG][i] = 3 * (i + 1);
        }
    }
};

TEST_F(LecturesPositives, ADecibelOrdinateReadsTwentyDecibelsForTen)
{
    Graduations(gLin, gdB);
    Reticules();
    int px = 0;
    int py = 0;
    // The point is given in plain values and turned into a pixel: an ordinate of 10 reads
    // 20·log10(10) = 20 dB. The curve has x = 15 at t = 5, so the reading comes from the pointer
    // and not from a data point.
    G1().WindowRT(5, 10, mondeY, px, py);
    Survole({px, py});
    EXPECT_EQ(Label("LabelY")->text(), "x=20 dB ");
    EXPECT_TRUE(Label("LabelY")->isVisible());
    EXPECT_TRUE(Label("LabelY")->autoFillBackground());
}

TEST_F(LecturesPositives, OnLogarithmicAxesTheCrosshairGapsAreRatios)
{
    Graduations(gLog, gLog);
    Reticules();
    // The press at row 1 sets the reference, and the hover over row 9 is then measured against it.
    Survole(Pixel(1));
    Appui(Pixel(1));
    Survole(Pixel(9));
    EXPECT_TRUE(Label("LabelDeltaX")->text().startsWith("÷t=")) << Label("LabelDeltaX")->text().toStdString();
    EXPECT_TRUE(Label("LabelDeltaY")->text().startsWith("÷x=")) << Label("LabelDeltaY")->text().toStdString();
    // From t = 2 to t = 10 the ratio is five on both axes.
    EXPECT_NEAR(G1().valeurCurseur[coDeltaX], 5, 0.5);
    // The ordinates are 6 and 30, again a ratio of 5. The tolerance is wide because the pointer
    // stands on whole pixels.
    EXPECT_NEAR(G1().valeurCurseur[coDeltaY], 5, 0.5);
}

// x = 3·t² at t = 1, 2, 5, 10, 20, 50, 100 on logarithmic axes.
class LecturesDecades : public Lectures {
protected:
    void Document() override
    {
        // The abscissas cover exactly two decades, from 10^0 to 10^2, and x = 3·t² is a straight
        // line of slope 2 on logarithmic axes.
        const double abscisses[] = {1, 2, 5, 10, 20, 50, 100};
        Pages(1, 7);
        for (int i = 0; i < 7; ++i) {
            tabPages[1]->ValeurVar[t->indexG][i] = abscisses[i];
            tabPages[1]->ValeurVar[x->indexG][i] = 3 * abscisses[i] * abscisses[i];
        }
    }
};

TEST_F(LecturesDecades, DataCursorsOnALogarithmicAbscissaStandOnPointsAndStayWhereMoved)
{
    Graduations(gLog, gLog);
    // The answer to the dialog is prepared before the action is triggered, since the dialog opens
    // during the trigger. It asks for two cursors and every read-out checked below.
    Repond([](QDialog& dlg) {
        dlg.findChild<QCheckBox*>(QStringLiteral("DeuxCurseursCB"))->setChecked(true);
        for (const char* nom : {"XCB", "YCB", "DeltaXCB", "deltaYCB", "PenteCB"})
            dlg.findChild<QCheckBox*>(QString::fromLatin1(nom))->setChecked(true);
        dlg.findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
    });
    Enfant<QAction>(QStringLiteral("curDataItem"))->trigger();
    ASSERT_EQ(fenetre->Curseur, curReticuleData);
    QTRY_VERIFY(G1().modif.vide() && G1().grapheOK);
    const TcurseurOsc& c4 = G1().CurseurOsc[4];
    const TcurseurOsc& c5 = G1().CurseurOsc[5];
    // A third and two thirds of the two decades: the points nearest 10^(2/3) and 10^(4/3).
    EXPECT_EQ(c4.ic, 2);
    // 10^(2/3) is about 4.64, nearest to t = 5 in row 2; 10^(4/3) is about 21.5, nearest to t = 20
    // in row 4.
    EXPECT_EQ(c4.x, 5);
    EXPECT_EQ(c5.ic, 4);
    EXPECT_EQ(c5.x, 20);
    // Data cursors give the gaps as logarithms, where the crosshairs give plain ratios. From t = 5
    // to 20 the ratio is 4, and x goes from 75 to 1200, a ratio of 16, so the slope is log10(16) /
    // log10(4) = 2.
    EXPECT_NEAR(G1().valeurCurseur[coDeltaX], std::log10(4.0), 1e-12);
    EXPECT_NEAR(G1().valeurCurseur[coDeltaY], std::log10(16.0), 1e-12);
    EXPECT_NEAR(G1().valeurCurseur[coPente], 2, 1e-12);

    // Dragged to t = 50, the cursor stays there through the next paints.
    Appui(Pixel(4));
    // Row 4 is where the second cursor stands, so the press takes hold of it. The drag ends on the
    // next row, t = 50.
    Glisse(Pixel(5));
    Relache(Pixel(5));
    ASSERT_EQ(G1().CurseurOsc[G1().cCourant].ic, 5);
    const int deplace = G1().cCourant;
    // A change of scale is forced here because a paint that placed the cursors afresh would send
    // this one back to row 4.
    G1().modif.fixe(gmEchelle, true);
    fenetre->RepaintGraphe(1);
    QTRY_VERIFY(G1().modif.vide());
    EXPECT_EQ(G1().CurseurOsc[deplace].ic, 5);
    EXPECT_EQ(G1().CurseurOsc[deplace].x, 50);
}

// x = 1000/t² for t = 1..20: a falling curve.
class LecturesDescendantes : public Lectures {
protected:
    void Document() override
    {
        Pages(1, 20);
        for (int i = 0; i < 20; ++i) {
            // The values fall from 1000 at t = 1 to 2.5 at t = 20 and stay positive, so the same
            // data serve linear and logarithmic axes.
            const double tv = i + 1;
            tabPages[1]->ValeurVar[t->indexG][i] = tv;
            tabPages[1]->ValeurVar[x->indexG][i] = 1000 / (tv * tv);
        }
    }
};

TEST_F(LecturesDescendantes, TheSlopeBetweenDataCursorsOnAFallingCurveIsNegative)
{
    Repond([](QDialog& dlg) {
        dlg.findChild<QCheckBox*>(QStringLiteral("DeuxCurseursCB"))->setChecked(true);
        dlg.findChild<QCheckBox*>(QStringLiteral("PenteCB"))->setChecked(true);
        dlg.findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
    });
    Enfant<QAction>(QStringLiteral("curDataItem"))->trigger();
    ASSERT_EQ(fenetre->Curseur, curReticuleData);
    struct Cas {
        const char* quoi;
        Tgraduation gx;
        Tgraduation gy;
        // Takes the abscissas where the two cursors really stand, so the expected slope does not
        // depend on which rows the window chose.
        double (*pente)(double t4, double t5); // from the curve's formula, in the scales shown
    };
    // With cursors at t = 7 and 14, for instance, x falls from 20.41 to 5.10. The slope is then
    // -15.31 / 7 = -2.19 on linear axes, log10(1/4) / log10(2) = -2 on logarithmic ones, and
    // -15.31 / log10(2) = -50.8 with only the abscissa logarithmic.
    const Cas cas[] = {
        {"linear axes", gLin, gLin,
         [](double t4, double t5) { return (1000 / (t5 * t5) - 1000 / (t4 * t4)) / (t5 - t4); }},
        {"logarithmic axes: the power", gLog, gLog, [](double, double) { return -2.0; }},
        {"logarithmic abscissa", gLog, gLin,
         [](double t4, double t5) { return (1000 / (t5 * t5) - 1000 / (t4 * t4)) / std::log10(t5 / t4); }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        Graduations(c.gx, c.gy);
        QTRY_VERIFY(G1().grapheOK);
        const TcurseurOsc& c4 = G1().CurseurOsc[4];
        const TcurseurOsc& c5 = G1().CurseurOsc[5];
        // Two cursors on the same abscissa would make the expected slope 0/0, so the test stops
        // here in that case.
        ASSERT_NE(c4.x, c5.x);
        EXPECT_NEAR(G1().valeurCurseur[coPente], c.pente(c4.x, c5.x), 1e-9);
        EXPECT_LT(G1().valeurCurseur[coPente], 0);
    }
}

// The crosshairs' read-outs wait for a reading: shown at once, they sat over the y axis's title,
// where no reading had put them, until the pointer moved.
TEST_F(Lectures, TheCrosshairsReadOutsShowWhereTheFirstReadingPutsThem)
{
    Reticules();
    EXPECT_FALSE(Label("LabelX")->isVisible());
    EXPECT_FALSE(Label("LabelY")->isVisible());
    const QPoint p = Pixel(3);
    Survole(p);
    ASSERT_TRUE(Label("LabelX")->isVisible());
    ASSERT_TRUE(Label("LabelY")->isVisible());
    // Going through global coordinates gives the label's corner in the paint box's own system,
    // whatever widget the label belongs to.
    const QPoint labelY = Boite()->mapFromGlobal(Label("LabelY")->mapToGlobal(QPoint(0, 0)));
    EXPECT_EQ(labelY.y(), p.y() - 8);
    // Another reading moves them; the tool chosen again keeps them where they are.
    Survole(Pixel(5));
    Enfant<QAction>(QStringLiteral("CurReticuleItem"))->trigger();
    EXPECT_TRUE(Label("LabelY")->isVisible());
}

TEST_F(Lectures, InAPolarGraphTheAbscissaLabelSitsOnTheBisectorSixtyPixelsFromTheOrigin)
{
    G1().OptionGraphe.fixe(OgPolaire, true);
    G1().modif.fixe(gmEchelle, true);
    fenetre->RepaintGraphe(1);
    QTRY_VERIFY(G1().modif.vide());
    Reticules();
    int x0 = 0;
    int y0 = 0;
    // The pixel of the world origin (0, 0) is the centre from which the angle and the sixty pixels
    // are measured.
    G1().WindowRT(0, 0, mondeY, x0, y0);
    const QPoint p = Pixel(3);
    Survole(p);
    // Pixel rows grow downwards, hence y0 - p.y() for an angle counted upwards. At 60 degrees the
    // label would sit on the 30 degree line, about 52 pixels right of the origin and 30 above it.
    const double angle = std::atan2(y0 - p.y(), p.x() - x0);
    const QPoint label = Boite()->mapFromGlobal(Label("LabelX")->mapToGlobal(QPoint(0, 0)));
    EXPECT_NEAR(label.x(), x0 + 60 * std::cos(angle / 2), 1.5);
    EXPECT_NEAR(label.y(), y0 - 60 * std::sin(angle / 2), 1.5);
}

TEST_F(Lectures, APointOutsideTheFirstModelIntervalShowsNoResidual)
{
    Ouvre();
    Texte(QStringLiteral("x=a*t+b"));
    // The fit covers rows 5 to 15 only, so row 2 lies outside the interval and row 8 inside it.
    Page().Debut[1] = 5;
    Page().Fin[1] = 15;
    fenetre->EffectueAjustement(true);
    ASSERT_TRUE(Page().ModeleCalcule);
    G1().modif.fixe(gmModele, true);
    fenetre->RepaintGraphe(1);
    QTRY_VERIFY(G1().modif.vide());
    ASSERT_GE(indexCourbeModele, 0);
    // The list can hold the model's curve as well as the measured one. The pointer must stand on a
    // measured point, so the first curve flagged CourbeExp is looked up, and k stays -1 if there
    // is none.
    int k = -1;
    for (int i = 0; i < G1().courbes.Count() && k < 0; ++i)
        if (G1().courbes[i]->CourbeExp)
            k = i;
    struct Cas {
        int ligne;
        bool residu;
    };
    for (const Cas c : {Cas{2, false}, Cas{8, true}}) {
        SCOPED_TRACE(c.ligne);
        Survole(Pixel(c.ligne, k));
        EXPECT_EQ(Panneau(1).startsWith("Residual = "), c.residu) << Panneau(1).toStdString();
    }
}

// x = 3·t + 1 ± 10: plain residuals of about ten metres, standardized ones of about one.
class LecturesDispersees : public Lectures {
protected:
    void Document() override
    {
        Pages(1, 20);
        for (int i = 0; i < 20; ++i) {
            tabPages[1]->ValeurVar[t->indexG][i] = i;
            // Even rows lie 10 above the line and odd rows 10 below. Row 6 holds 3·6 + 1 + 10 =
            // 29, where the fitted line gives 19.526, hence the gap of 9.47.
            tabPages[1]->ValeurVar[x->indexG][i] = 3 * i + 1 + (i % 2 == 0 ? 10 : -10);
        }
    }
};

// Only standardized residuals are held against the Student limit: a plain one is in metres.
TEST_F(LecturesDispersees, ThePointsOfTheResidualGraphReadTheirResidualAgainstTheStudentLimit)
{
    Ouvre();
    Texte(QStringLiteral("x=a*t+b"));
    fenetre->EffectueAjustement(true);
    Enfant<QAction>(QStringLiteral("ResidusItem"))->setChecked(true);
    fenetre->MajGrapheResidus();
    QCheckBox* normalises = Enfant<QCheckBox>(QStringLiteral("ResidusNormalisesCB"));
    TgrapheTav& R = *fenetre->Graphes[3];
    QWidget* boite = fenetre->PaintBox(3);
    // Least-squares line 2.849624·t + 2.428571: row 6 is 9.473684 m above it, its standardized
    // residual 0.960306 (leverage 0.0902256, s 10.22114); t(17 degrees, 95 %) = 2.110.
    struct Cas {
        bool normalise;
        const char* panneau1;
    };
    for (const Cas c : {Cas{false, "Residual = 9.47"},
                        Cas{true, "Standardized residuals = 0.96 < (Student's limit at 95%: 2.11)"}}) {
        SCOPED_TRACE(c.normalise);
        // A click toggles the box, so it is sent only when the state differs from the one this
        // case needs.
        if (normalises->isChecked() != c.normalise)
            normalises->click();
        QTRY_VERIFY(boite->isVisible() && R.grapheOK && R.courbes.Count() > 0);
        R.modif.fixe(gmEchelle, true);
        fenetre->RepaintGraphe(3);
        QTRY_VERIFY(R.modif.vide());
        QPoint p;
        // PixelLigne writes the pixel of row 6 straight into p through the references returned by
        // rx() and ry().
        ASSERT_TRUE(PixelLigne(R, *R.courbes[0], 6, p.rx(), p.ry()));
        fenetre->PaintBoxMouseMove(boite, Qt::NoButton, {}, p.x(), p.y());
        EXPECT_EQ(Panneau(0), "gap = 9.47");
        EXPECT_TRUE(Panneau(1).startsWith(c.panneau1)) << Panneau(1).toStdString();
        // Panel 0 keeps the plain gap in both cases. Panel 1 changes: the limit appears only with
        // the standardized value, and the unit is checked only on the plain one.
        EXPECT_EQ(Panneau(1).contains("Student"), c.normalise) << Panneau(1).toStdString();
        if (!c.normalise) {
            EXPECT_TRUE(Panneau(1).endsWith(" m")) << Panneau(1).toStdString();
        }
    }
}

TEST_F(Lectures, MovingOverTheAbscissaLabelReadsAsOverTheGraph)
{
    Reticules();
    Survole(Pixel(10));
    QLabel* labelX = Label("LabelX");
    ASSERT_TRUE(labelX->isVisible());
    const QString avant = labelX->text();
    // The label is centred on the pointer: its left end reads another abscissa.
    const QPoint dansLabel(1, labelX->height() / 2);
    const QPoint dansBoite = Boite()->mapFromGlobal(labelX->mapToGlobal(dansLabel));
    QMouseEvent deplacement(QEvent::MouseMove, dansLabel, labelX->mapToGlobal(dansLabel), Qt::NoButton,
                            Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers the event before it returns, so the cursor can be read on the next line
    // without waiting.
    QApplication::sendEvent(labelX, &deplacement);
    // The event carries positions relative to the label, where x is 1. The cursor must hold the
    // position in the paint box, or the reading would jump towards the left edge.
    EXPECT_EQ(G1().CurseurOsc[1].xi, dansBoite.x());
    EXPECT_EQ(G1().CurseurOsc[1].yi, dansBoite.y());
    EXPECT_NE(labelX->text(), avant);
}

} // namespace
