/*
 * Turns the pixel positions of tracked points, stored by point and frame, into times and metres,
 * and re-times them so that one time column fits the points. The setters supply scale, axes,
 * origin and shutter delay. CalculRollingShutter fills TempsRS, then XYc from XY, which stays as
 * measured; it has to run before valeurXc and valeurYc mean anything. SauveData drives the chain:
 * TexteEchange recomputes and writes the rows, and the function kept by FixeTransfertVideo
 * receives them.
 */
#include "acquisition/RollingShutterCalc.h"

#include "model/compile_parseur.h"
#include "util/maths_lineaire.h"
#include "util/tavutil_nombres.h"

#include <algorithm>
#include <cmath>
#include <utility>

TCorrectionRS* CorrectionRS = nullptr;

namespace {

TtransfertVideo& Transfert()
{
    static TtransfertVideo transfert;
    return transfert;
}

bool DansImages(int i)
{
    return i >= 0 && i < TCorrectionRS::NbreMaxImages;
}

// The upper bound is included, unlike for frames: slot 0 holds the origin, so the tables have
// NbreMaxPoints + 1 rows.
bool DansPoints(int j)
{
    return j >= 0 && j <= TCorrectionRS::NbreMaxPoints;
}

// Single precision, as the positions are kept.
QPointF Simple(double x, double y)
{
    return {static_cast<float>(x), static_cast<float>(y)};
}

} // namespace

void FixeTransfertVideo(TtransfertVideo transfert)
{
    Transfert() = std::move(transfert);
}

TCorrectionRS::TCorrectionRS() = default;

bool TCorrectionRS::EcritPosition(int point, int image, QPointF position)
{
    if (!DansPoints(point) || !DansImages(image))
        return false;
    XY[point][image] = Simple(position.x(), position.y());
    return true;
}

bool TCorrectionRS::EcritTemps(int image, double temps)
{
    if (!DansImages(image))
        return false;
    Temps[image] = temps;
    return true;
}

void TCorrectionRS::Reset()
{
    setDirection(0, 1);
}

void TCorrectionRS::setNbre(int n)
{
    FNbre = std::clamp(n, 0, NbreMaxImages);
}

void TCorrectionRS::setNPoints(int n)
{
    FNPoints = std::clamp(n, 0, NbreMaxPoints);
}

void TCorrectionRS::setechelle(double e)
{
    FEchelle = e;
    // The step of the shown values is the decade of the scale: 0.0023 m per pixel shows
    // millimetres, 25 shows tens of metres. A scale of no size keeps whole units.
    const double a = std::fabs(e);
    Farrondi = std::isfinite(a) && a > 0 ? std::pow(10.0, std::floor(std::log10(a))) : 1.0;
}

void TCorrectionRS::setDirection(int xRS, int yRS)
{
    FX_RS = std::clamp(xRS, -1, 1);
    FY_RS = std::clamp(yRS, -1, 1);
}

double TCorrectionRS::valeurT(int i) const
{
    return Temps[i] - Temps[0];
}

double TCorrectionRS::valeurTc(int j, int i) const
{
    double t = valeurT(i);
    // A point not found in this frame has no line to be read at: the frame's own time stands.
    const QPointF position = XY[j][i];
    if (FRSValue != 0 && std::isfinite(position.x()) && std::isfinite(position.y())) {
        // A factor of 0 leaves its side out, whatever the frame size. The line read first is
        // read at the frame's time: the bottom one when the shutter scrolls up (the top one is
        // read the whole delay later), the right one when it scrolls left. Counted from the
        // other side, every time of such a frame came out one delay early, the first negative.
        const auto part = [](int sens, double fraction) {
            // With y = 120 in a frame 480 high and a delay of 20 ms, factor +1 adds 0.25 × 20 = 5
            // ms and factor −1 adds 0.75 × 20 = 15 ms.
            return sens > 0 ? fraction : sens < 0 ? 1 - fraction : 0.0;
        };
        double retard = 0;
        if (FY_RS != 0)
            retard += part(FY_RS, position.y() / FHauteur);
        if (FX_RS != 0)
            retard += part(FX_RS, position.x() / Flargeur);
        t += FRSValue * retard;
    }
    return t;
}

// Slot 0 comes back in camera pixels, being the reference; the other points are taken relative to
// it in the same frame, or to OrigineFixe. With a moving origin, row 0 of XYc must therefore be
// recomputed too.
QPointF TCorrectionRS::Decalage(const std::array<TtableauImages, NbreMaxPoints + 1>& tableau, int j,
                                int i) const
{
    if (j == 0)
        return tableau[0][i];
    return tableau[j][i] - (FwithOrigine ? tableau[0][i] : OrigineFixe);
}

double TCorrectionRS::PhysiqueX(QPointF d) const
{
    return (d.x() * std::cos(FangleX) + d.y() * std::sin(FangleX)) * FEchelle;
}

// Projects the offset on the perpendicular to the turned x axis. Shown y grows downwards, so with
// angle 0, scale 0.01 and FSigneY −1, an offset of −20 pixels gives +0.2 m.
double TCorrectionRS::PhysiqueY(QPointF d) const
{
    return (-d.x() * std::sin(FangleX) + d.y() * std::cos(FangleX)) * FEchelle * FSigneY;
}

double TCorrectionRS::valeurX(int j, int i) const
{
    return PhysiqueX(Decalage(XY, j, i));
}

double TCorrectionRS::valeurY(int j, int i) const
{
    return PhysiqueY(Decalage(XY, j, i));
}

double TCorrectionRS::valeurXc(int j, int i) const
{
    return PhysiqueX(Decalage(XYc, j, i));
}

double TCorrectionRS::valeurYc(int j, int i) const
{
    return PhysiqueY(Decalage(XYc, j, i));
}

// With a step of 0.001, 0.01234 is 12.34 steps, rounded to 12 and shown as 0.012.
QString TCorrectionRS::StrX(int j, int i) const
{
    return ReelVersTextePoint(Farrondi * std::nearbyint(valeurX(j, i) / Farrondi));
}

QString TCorrectionRS::StrY(int j, int i) const
{
    return ReelVersTextePoint(Farrondi * std::nearbyint(valeurY(j, i) / Farrondi));
}

QString TexteTempsVideo(double t)
{
    QString texte = ReelFixeVersTextePoint(t, 5, 3);
    texte.replace(QLatin1Char('.'), separateurDecimal());
    return texte;
}

QString TCorrectionRS::StrT(int i) const
{
    return TexteTempsVideo(valeurT(i));
}

// Works in two passes, because Interpole needs the times of three neighbouring frames and those of
// point 1 before a position is fitted. j0 must be at most 1 for row 1 of TempsRS to be refreshed.
void TCorrectionRS::CalculRollingShutter(int j0)
{
    j0 = std::max(j0, 0);
    if (FRSValue == 0) {
        for (int i = 0; i < FNbre; ++i) {
            for (int k = j0; k <= FNPoints; ++k) {
                XYc[k][i] = XY[k][i];
                TempsRS[k][i] = valeurT(i);
            }
        }
        return;
    }
    for (int i = 0; i < FNbre; ++i)
        for (int k = j0; k <= FNPoints; ++k)
            TempsRS[k][i] = valeurTc(k, i);
    for (int k = j0; k <= FNPoints; ++k) {
        // Point 1 is the time reference. A parabola needs three frames: with fewer, the measured
        // positions stay.
        if (k == 1 || FNbre < 3) {
            for (int i = 0; i < FNbre; ++i)
                XYc[k][i] = XY[k][i];
            continue;
        }
        // The first and last frames have a neighbour on one side only, so they borrow the nearest
        // three-frame window; with 5 frames the last one uses frames 2 to 4.
        Interpole(0, 2, 0, k);
        for (int i = 1; i <= FNbre - 2; ++i)
            Interpole(i - 1, i + 1, i, k);
        Interpole(FNbre - 3, FNbre - 1, FNbre - 1, k);
    }
}

// Fits x and y of point `index` as parabolas of its own time over frames jdebut to jfin, then
// reads them at point 1's time in frame j0. Three frames at distinct times are fitted exactly:
// times 0, 1, 2 with x 0, 1, 4 give x = t², so a reference time of 0.5 gives 0.25.
void TCorrectionRS::Interpole(int jdebut, int jfin, int j0, int index)
{
    std::array<double, 5> S{};
    std::array<double, 3> Sx{};
    std::array<double, 3> Sy{};
    for (int i = jdebut; i <= jfin; ++i) {
        const double t = TempsRS[index][i];
        double puissance = 1;
        for (int p = 0; p < 5; ++p) {
            S[p] += puissance;
            if (p < 3) {
                Sx[p] += XY[index][i].x() * puissance;
                Sy[p] += XY[index][i].y() * puissance;
            }
            puissance *= t;
        }
    }
    TmatriceSysteme mx;
    TmatriceSysteme my;
    for (int r = 1; r <= 3; ++r) {
        for (int c = 1; c <= 3; ++c) {
            // Normal equations of the least-squares fit: rows and columns count from 1, each cell
            // holds the sum of t to the power r + c − 2, and column 4 is the right-hand side.
            mx[r][c] = S[r + c - 2];
            my[r][c] = S[r + c - 2];
        }
        mx[r][4] = Sx[r - 1];
        my[r][4] = Sy[r - 1];
    }
    try {
        std::array<double, 3> a{};
        std::array<double, 3> b{};
        ResoudSysteme(mx, 3, a);
        ResoudSysteme(my, 3, b);
        const double tau = TempsRS[1][j0];
        XYc[index][j0] = Simple(a[0] + tau * (a[1] + a[2] * tau), b[0] + tau * (b[1] + b[2] * tau));
    } catch (...) {
        // A singular system (all the times alike): the measured position stays.
        XYc[index][j0] = XY[index][j0];
    }
}

// Recomputes XYc first, including slot 0 when the origin moves, so that the rows do not read stale
// positions. Names, units, meanings and values must keep one column order: time, moving origin if
// used, then the points.
QStringList TCorrectionRS::TexteEchange()
{
    const int j0 = FwithOrigine ? 0 : 1;
    const int N = FNPoints;
    const QChar tab = u'\t';
    QStringList texte{QString()};
    CalculRollingShutter(j0);
    const QString incertT = ReelVersTextePoint((Temps[1] - Temps[0]) / 100);
    const QString incertXY = ReelVersTextePoint(FincertXY * std::fabs(FEchelle));

    QStringList noms{QStringLiteral("t")};
    if (N == 1) {
        if (FwithOrigine)
            noms << QStringLiteral("xO") << QStringLiteral("yO");
        noms << QStringLiteral("x") << QStringLiteral("y");
    } else {
        for (int k = j0; k <= N; ++k)
            noms << QStringLiteral("x%1").arg(k) << QStringLiteral("y%1").arg(k);
    }
    texte << noms.join(tab);
    QStringList unites{QStringLiteral("s")};
    QStringList sens{QStringLiteral("Time")};
    if (FwithOrigine)
        sens << QStringLiteral("Origin's x-coordinate relative to the camera")
             << QStringLiteral("Origin's y-coordinate relative to the camera");
    for (int k = j0; k <= N; ++k)
        unites << QStringLiteral("m") << QStringLiteral("m");
    for (int k = 1; k <= N; ++k)
        sens << QStringLiteral("Abscissa") << QStringLiteral("y-coordinate");
    texte << unites.join(tab) << sens.join(tab);

    for (int i = 0; i < FNbre; ++i) {
        // Point 1's own time serves the whole row, since the other points were re-timed to it.
        QStringList ligne{ReelVersTextePoint(valeurTc(1, i))};
        for (int k = j0; k <= N; ++k)
            ligne << ReelVersTextePoint(valeurXc(k, i)) << ReelVersTextePoint(valeurYc(k, i));
        texte << ligne.join(tab);
    }
    if (FincertXY > 0) {
        texte << QStringLiteral("&%1 INCERT").arg(FNbre);
        QStringList ligne{incertT};
        for (int k = j0; k <= N; ++k)
            ligne << incertXY << incertXY;
        const QString l = ligne.join(tab);
        for (int i = 0; i < FNbre; ++i)
            texte << l;
    }
    // These lists name the points from 1, so a moving origin has columns above but no entry here.
    for (const QChar axe : {u'x', u'y'}) {
        texte << QStringLiteral("&%1 NOM%2").arg(N).arg(axe.toUpper());
        if (N == 1)
            texte << QString(axe);
        else
            for (int k = 1; k <= N; ++k)
                texte << QString(axe) + QString::number(k);
    }
    texte << QStringLiteral("&1 ORTHO") << QStringLiteral("1") << QStringLiteral("&1 FICHIER")
          << FnomFichierVideo;
    return texte;
}

// The text is built, and XYc refreshed, even when no function is installed; the mode changes in
// that case too.
void TCorrectionRS::SauveData()
{
    const QStringList texte = TexteEchange();
    if (Transfert())
        Transfert()(texte);
    modeAcquisition = acqVideo;
}
