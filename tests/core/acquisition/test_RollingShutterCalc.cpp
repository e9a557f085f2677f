#include "acquisition/RollingShutterCalc.h"
#include "model/compile_parseur.h"
#include "util/tavutil_nombres.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

constexpr int H = 100;
constexpr int L = 200;
constexpr double dt = 0.04;

// The part of the delay after which the line or column at this fraction of the frame is read:
// the fraction itself counted from the side read first (top for ↓, left for →, bottom for ↑,
// right for ←).
double Part(int sens, double fraction)
{
    return sens > 0 ? fraction : sens < 0 ? 1 - fraction : 0;
}

// Frames every 40 ms from t = 1 s; point 1 fixed at (100, 50), every other point moving at
// constant velocity: it is seen at its own moment, t + shutter offset of its position.
std::unique_ptr<TCorrectionRS> Mesures(int nbre, int points, double retardMs, int xRS, int yRS)
{
    auto rs = std::make_unique<TCorrectionRS>();
    rs->setNbre(nbre);
    rs->setNPoints(points);
    rs->sethauteur(H);
    rs->setlargeur(L);
    rs->setRSvalue(retardMs);
    rs->setDirection(xRS, yRS);
    rs->setechelle(1);
    rs->setsigneY(1);
    const double d = retardMs / 1000;
    for (int i = 0; i < nbre; ++i) {
        const double t = 1 + i * dt;
        rs->EcritTemps(i, t);
        rs->EcritPosition(1, i, {100, 50});
        for (int k = 2; k <= points; ++k) {
            const double y = 10.0 * k;
            // The column read at x depends on when it was read; solve x = x0 + v (t + d·Part(xRS, x/L)),
            // Part being a + b·x/L.
            const double v = 50.0 * k;
            const double x0 = 20;
            const double tv = t - 1;
            const double a = xRS < 0 ? 1 : 0;
            const double b = xRS;
            const double x = (x0 + v * (tv + d * (a + Part(yRS, y / H)))) / (1 - v * d * b / L);
            rs->EcritPosition(k, i, {x, y});
        }
    }
    return rs;
}

} // namespace

TEST(CorrectionRS, WithoutDelayTheMeasuresStand)
{
    auto rs = Mesures(5, 3, 0, 0, 1);
    rs->CalculRollingShutter(1);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(rs->TempsRS[1][i], rs->Temps[i] - rs->Temps[0]) << i;
        EXPECT_DOUBLE_EQ(rs->valeurTc(3, i), rs->valeurT(i));
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ(rs->XYc[k][i], rs->XY[k][i]);
    }
}

TEST(CorrectionRS, EveryPointStandsAtPointOnesMoment)
{
    struct Cas {
        int xRS, yRS;
    };
    // ↓ (default), ↑, → and ←.
    for (const Cas c : {Cas{0, 1}, Cas{0, -1}, Cas{1, 0}, Cas{-1, 0}}) {
        SCOPED_TRACE(testing::Message() << c.xRS << " " << c.yRS);
        const double d = 0.02;
        auto rs = Mesures(6, 3, 20, c.xRS, c.yRS);
        rs->CalculRollingShutter(1);
        // Point 1 at (100, 50) of 200 × 100, halfway whichever side is read first: half the
        // delay after the frame's time, never before it.
        const double decalage1 = d / 2;
        for (int i = 0; i < 6; ++i) {
            const double tau = i * dt + decalage1;
            EXPECT_NEAR(rs->valeurTc(1, i), tau, 1e-12);
            EXPECT_EQ(rs->XYc[1][i], rs->XY[1][i]);
            for (int k = 2; k <= 3; ++k) {
                const QPointF p = rs->XY[k][i];
                EXPECT_NEAR(rs->valeurTc(k, i), i * dt + d * (Part(c.yRS, p.y() / H) + Part(c.xRS, p.x() / L)),
                            1e-12);
                EXPECT_GE(rs->valeurTc(k, i), i * dt);
                // At constant velocity the parabola is the straight line itself, first and last
                // frames included.
                EXPECT_NEAR(rs->XYc[k][i].x(), 20 + 50.0 * k * tau, 1e-3) << k << " " << i;
                EXPECT_NEAR(rs->XYc[k][i].y(), 10.0 * k, 1e-3);
            }
        }
    }
}

TEST(CorrectionRS, AFrameWithoutPointOneKeepsItsOwnTimeAndTheOtherPoints)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto rs = Mesures(5, 2, 20, 0, 1);
    rs->EcritPosition(1, 2, {nan, nan});
    const QStringList ligne = rs->TexteEchange()[4 + 2].split('\t');
    ASSERT_EQ(ligne.size(), 5);
    EXPECT_NEAR(ligne[0].toDouble(), 2 * dt, 1e-12);
    EXPECT_EQ(ligne[1], "NAN");
    // Point 2 stands where it was at the frame's own time.
    EXPECT_NEAR(ligne[3].toDouble(), 20 + 100 * 2 * dt, 1e-3);
    EXPECT_NEAR(ligne[4].toDouble(), 20, 1e-3);
}

TEST(CorrectionRS, EndFramesUseTheirOwnThreeFrames)
{
    // A parabola through frames 0 to 2 only: a jump in frame 3 must not move frame 0.
    auto rs = Mesures(5, 2, 10, 0, 1);
    rs->EcritPosition(2, 3, {500, 20});
    rs->CalculRollingShutter(1);
    auto ref = Mesures(5, 2, 10, 0, 1);
    ref->CalculRollingShutter(1);
    EXPECT_EQ(rs->XYc[2][0], ref->XYc[2][0]);
    EXPECT_EQ(rs->XYc[2][1], ref->XYc[2][1]);
    EXPECT_NE(rs->XYc[2][2], ref->XYc[2][2]);
    EXPECT_NE(rs->XYc[2][4], ref->XYc[2][4]);
}

TEST(CorrectionRS, SingularOrTooShortRetimingKeepsTheMeasure)
{
    // All points at the top line of frames taken at one moment: every time is alike.
    auto rs = Mesures(3, 2, 10, 0, 1);
    for (int i = 0; i < 3; ++i) {
        rs->EcritTemps(i, 5);
        rs->EcritPosition(1, i, {100, 0});
        rs->EcritPosition(2, i, {30.0 + i, 0});
    }
    rs->CalculRollingShutter(1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rs->XYc[2][i], rs->XY[2][i]);

    auto court = Mesures(2, 2, 10, 0, 1);
    court->CalculRollingShutter(1);
    EXPECT_EQ(court->XYc[2][1], court->XY[2][1]);
}

TEST(CorrectionRS, StoreBoundsAndDirection)
{
    TCorrectionRS rs;
    EXPECT_EQ(rs.X_RS(), 0);
    EXPECT_EQ(rs.Y_RS(), 1);
    rs.setDirection(-1, 0);
    rs.Reset();
    EXPECT_EQ(rs.X_RS(), 0);
    EXPECT_EQ(rs.Y_RS(), 1);
    EXPECT_TRUE(rs.EcritPosition(5, 1024, {1, 2}));
    EXPECT_FALSE(rs.EcritPosition(6, 0, {1, 2}));
    EXPECT_FALSE(rs.EcritPosition(1, 1025, {1, 2}));
    EXPECT_FALSE(rs.EcritTemps(1025, 1));
    EXPECT_FALSE(rs.EcritTemps(-1, 1));
    rs.setNbre(5000);
    EXPECT_EQ(rs.Nbre(), 1025);
    rs.setNPoints(9);
    EXPECT_EQ(rs.NPoints(), 5);
    // A full store hands over without reading beyond it.
    rs.setRSvalue(5);
    rs.sethauteur(H);
    rs.setlargeur(L);
    for (int i = 0; i < 1025; ++i)
        rs.EcritTemps(i, i * dt);
    EXPECT_EQ(rs.TexteEchange().size(), 4 + 1025 + 16);
}

TEST(CorrectionRS, PhysicalValuesRoundToTheScaleStep)
{
    TCorrectionRS rs;
    rs.setNbre(2);
    rs.setNPoints(1);
    rs.OrigineFixe = {10, 20};
    rs.setsigneY(-1);
    rs.setechelle(0.0023);
    EXPECT_DOUBLE_EQ(rs.arrondi(), 0.001);
    // 0.0234 m: about 10.174 pixels right of the origin.
    rs.EcritPosition(1, 0, {10 + 0.0234 / 0.0023, 20 - 0.0234 / 0.0023});
    EXPECT_NEAR(rs.valeurX(1, 0), 0.0234, 1e-6);
    EXPECT_EQ(rs.StrX(1, 0), "0.023");
    EXPECT_EQ(rs.StrY(1, 0), "0.023");
    rs.setechelle(25);
    EXPECT_DOUBLE_EQ(rs.arrondi(), 10);
    rs.EcritPosition(1, 0, {10 + 3.25, 20});
    EXPECT_EQ(rs.StrX(1, 0), "80");
    rs.EcritPosition(1, 0, {10 + 4.25, 20});
    EXPECT_EQ(rs.StrX(1, 0), "110");
    rs.setechelle(0);
    EXPECT_DOUBLE_EQ(rs.arrondi(), 1);

    // Turned axes: a point along the turned x axis has no ordinate.
    rs.setechelle(1);
    rs.setangleX(M_PI / 6);
    rs.EcritPosition(1, 0, {10 + 2 * std::cos(M_PI / 6), 20 + 2 * std::sin(M_PI / 6)});
    EXPECT_NEAR(rs.valeurX(1, 0), 2, 1e-6);
    EXPECT_NEAR(rs.valeurY(1, 0), 0, 1e-6);

    rs.EcritTemps(0, 2);
    rs.EcritTemps(1, 2.4);
    setLocaleUtilisateur(QLocale(QLocale::French));
    EXPECT_EQ(rs.StrT(1), "0,400");
    setLocaleUtilisateur(QLocale::c());
    EXPECT_EQ(rs.StrT(1), "0.400");
}

TEST(CorrectionRS, HandOverColumns)
{
    struct Cas {
        int points;
        bool mobile;
        int incert;
        const char* noms;
        const char* sens;
        QStringList nomx;
    };
    const Cas cas[] = {
        {1, false, 0, "t\tx\ty", "Time\tAbscissa\ty-coordinate", {"&1 NOMX", "x", "&1 NOMY", "y"}},
        {1,
         true,
         0,
         "t\txO\tyO\tx\ty",
         "Time\tOrigin's x-coordinate relative to the camera\tOrigin's y-coordinate relative to the "
         "camera\tAbscissa\ty-coordinate",
         {"&1 NOMX", "x", "&1 NOMY", "y"}},
        {3,
         true,
         2,
         "t\tx0\ty0\tx1\ty1\tx2\ty2\tx3\ty3",
         "Time\tOrigin's x-coordinate relative to the camera\tOrigin's y-coordinate relative to the "
         "camera\tAbscissa\ty-coordinate\tAbscissa\ty-"
         "coordinate\tAbscissa\ty-coordinate",
         {"&3 NOMX", "x1", "x2", "x3", "&3 NOMY", "y1", "y2", "y3"}},
        {3,
         false,
         2,
         "t\tx1\ty1\tx2\ty2\tx3\ty3",
         "Time\tAbscissa\ty-coordinate\tAbscissa\ty-coordinate\tAbscissa\ty-coordinate",
         {"&3 NOMX", "x1", "x2", "x3", "&3 NOMY", "y1", "y2", "y3"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.noms);
        auto rs = Mesures(4, c.points, 0, 0, 1);
        rs->setwithOrigine(c.mobile);
        rs->setechelle(0.001);
        rs->setsigneY(-1);
        rs->setincertXY(c.incert);
        rs->setnomFichierVideo("/v/chute.avi");
        for (int i = 0; i < 4; ++i)
            rs->EcritPosition(0, i, {5, 7});
        const QStringList t = rs->TexteEchange();
        const int colonnes = 1 + 2 * (c.points + (c.mobile ? 1 : 0));
        EXPECT_EQ(t[0], "");
        EXPECT_EQ(t[1], c.noms);
        EXPECT_EQ(t[2].split('\t').size(), colonnes);
        EXPECT_TRUE(t[2].startsWith("s\tm\tm"));
        EXPECT_EQ(t[3], c.sens);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(t[4 + i].split('\t').size(), colonnes);
        EXPECT_EQ(t[4 + 1].split('\t')[0], ReelVersTextePoint(dt));
        int l = 8;
        if (c.incert > 0) {
            EXPECT_EQ(t[l], "&4 INCERT");
            const QStringList incert = t[l + 1].split('\t');
            EXPECT_EQ(incert.size(), colonnes);
            EXPECT_EQ(incert[0], ReelVersTextePoint(dt / 100));
            for (int k = 1; k < colonnes; ++k)
                EXPECT_EQ(incert[k], "0.002");
            l += 5;
        }
        EXPECT_EQ(t.mid(l, c.nomx.size()), c.nomx);
        EXPECT_EQ(t.mid(l + c.nomx.size()), (QStringList{"&1 ORTHO", "1", "&1 FICHIER", "/v/chute.avi"}));
        if (c.mobile) {
            // The origin's own columns: its position from the top-left corner, y upwards.
            const QStringList ligne = t[4].split('\t');
            EXPECT_EQ(ligne[1], ReelVersTextePoint(5 * 0.001));
            EXPECT_EQ(ligne[2], ReelVersTextePoint(-7 * 0.001));
            // Point 1 measured from the moving origin.
            EXPECT_EQ(ligne[3], ReelVersTextePoint(95 * 0.001));
        }
    }
}

TEST(CorrectionRS, SauveDataHandsOverAndSetsTheVideoMode)
{
    QStringList recu;
    FixeTransfertVideo([&recu](const QStringList& texte) { recu = texte; });
    const TmodeAcquisition avant = modeAcquisition;
    modeAcquisition = acqClavier;
    auto rs = Mesures(4, 1, 5, 0, 1);
    const QStringList attendu = rs->TexteEchange();
    rs->SauveData();
    EXPECT_EQ(recu, attendu);
    EXPECT_EQ(modeAcquisition, acqVideo);
    // The measures stay: a second hand-over gives the same text.
    rs->SauveData();
    EXPECT_EQ(recu, attendu);
    FixeTransfertVideo({});
    modeAcquisition = avant;
}
