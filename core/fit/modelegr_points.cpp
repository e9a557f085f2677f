// The handle points of the predefined models: placed on the curve from the parameters, and
// the parameters computed back when the user drags one.
#include "fit/modelegr.h"

#include "reglages/options_reglages.h"
#include "util/maths_lineaire.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <numbers>

namespace {

using std::numbers::pi;
using std::numbers::e;

// Where the maximum of a sine wave falls in its period: 1 for the cosine form, a quarter for
// the sine form.
double QuartMaximum()
{
    // With a zero phase, the cosine form peaks at 0 and again after one period. Returning 1 picks
    // the later peak, so that handle stands one full period from the origin.
    return avecCosinus ? 1 : 0.25;
}

// A half turn in the document's angle unit.
double DemiTour()
{
    return angleEnDegre ? 180 : pi;
}

// The phase, in the document's angle unit, that puts the maximum of the oscillation at the
// fraction r of its period (only the fractional part of r counts).
double PhaseDuMaximum(double r)
{
    // std::trunc keeps the sign, so r = -0.25 gives a fraction of -0.25 and a phase of +pi/2
    // before the sine shift. In the sine form r = 0.25 gives -pi/2 + pi/2 = 0, which matches the
    // quarter returned by QuartMaximum.
    double phase = -2 * pi * (r - std::trunc(r));
    if (!avecCosinus)
        phase += pi / 2;
    return RadianEnAngle(phase);
}

const QString texteReference = QStringLiteral("|Move reference point");
const QString texteConstanteTemps = QStringLiteral("|x-coordinate = time constant");
const QString texteFrequence = QStringLiteral("x-coordinate: characteristic frequency");
const QString texteMaximum = QStringLiteral("x-coordinate = mean; y-coordinate = maximum");
const QString texteDemiLargeur = QStringLiteral("x-coordinate = mean + half width");
const QString textePente = QStringLiteral("; difference between the two points = slope");

QString Joint(const QString& a, const QString& b)
{
    return a + QStringLiteral("; ") + b;
}

} // namespace

// Goes from parametreGr to the handle positions Xs and Ys in graph coordinates;
// ParametresDesPoints does the reverse, so a formula changed in one must be changed in the other.
// Pixel positions are not touched here: dessineUnPoint derives them.
void TmodeleGr::AffecteTout()
{
    const TmatriceLigne& P = parametreGr;
    const double c = QuartMaximum();
    const double h = DemiTour();
    // Point 1 holds the period and the offset, point 2 the maximum. P[4] / 2 / h is the phase as a
    // fraction of a turn: in the sine form with period 4 and phase 90 degrees, Xs[2] = 4 * (0.25 -
    // 0.25) = 0.
    auto sinus = [&] {
        Xs[1] = P[3];
        Ys[1] = P[1];
        Xs[2] = P[3] * (c - P[4] / 2 / h);
        Ys[2] = P[1] + P[2];
    };
    switch (Genre) {
    case mgAffine:
        // No parameter fixes the abscissas of these points, so Xs keeps its present values and
        // only the ordinates are brought back onto the curve. The power, hyperbolic, linear and
        // double-line cases work the same way.
        for (int i = 1; i <= 2; ++i)
            Ys[i] = P[1] * Xs[i] + P[2];
        break;
    case mgParabolique:
        for (int i = 1; i <= 3; ++i)
            Ys[i] = P[1] + (P[2] + P[3] * Xs[i]) * Xs[i];
        break;
    case mgSinus:
        sinus();
        break;
    case mgSinusAmorti:
        sinus();
        Xs[3] = P[5];
        // Replaces the undamped height set by sinus(), which must run first because the decay is
        // taken at Xs[2]. Point 3 then sits on the envelope after one time constant, where the
        // amplitude has fallen to P[2] / e.
        Ys[2] = P[1] + P[2] * std::exp(-Xs[2] / P[5]);
        Ys[3] = P[1] + P[2] / e;
        break;
    case mgSinusDiverge:
        sinus();
        Xs[3] = P[5];
        Ys[2] = P[1] + P[2] * std::exp(Xs[2] / P[5]);
        Ys[3] = P[1] + P[2] * e;
        break;
    case mgQualite:
        // P[3] acts as an angular frequency here, so the period is 2 * pi / P[3], and the envelope
        // decays as exp(-P[4] * P[3] * x), which makes 1 / (P[4] * P[3]) the time constant.
        Xs[1] = 2 * pi / P[3];
        Ys[1] = P[1];
        Xs[2] = ((avecCosinus ? 2 * pi : pi / 2) - P[5]) / P[3];
        Xs[3] = 1 / (P[4] * P[3]);
        Ys[2] = P[1] + P[2] * std::exp(-Xs[2] * P[4] * P[3]);
        Ys[3] = P[1] + P[2] / e;
        break;
    case mgEchelon:
        // The time constant moves from slot 2 to slot 3 when echelonDecale is set;
        // ParametresDesPoints must pick the same slot.
        Xs[1] = echelonDecale ? P[3] : P[2];
        Ys[1] = P[1];
        break;
    case mgRadio:
    case mgPasseBas1:
    case mgPasseHaut1:
        Xs[1] = P[2];
        Ys[1] = P[1];
        break;
    case mgPuissance:
        for (int i = 1; i <= 2; ++i)
            Ys[i] = P[1] * std::pow(Xs[i], P[2]);
        break;
    case mgPasseBande: {
        Xs[1] = P[2];
        Xs[2] = P[2];
        Ys[1] = P[1];
        // Where the asymptotes cross: the maximal gain divided by the quality factor, whichever
        // of Q or the damping m = 1/(2Q) the model holds and whether its gains are in dB.
        const double q = avecQualite ? P[3] : 1 / (2 * P[3]);
        // With a maximal gain of 20 dB and q = 10, the second point lies at 20 - 20 = 0 dB, and
        // the move rule recovers q as 10^((20 - 0) / 20) = 10.
        Ys[2] = avecDecibel ? P[1] - 20 * std::log10(std::abs(q)) : std::abs(P[1] / q);
        break;
    }
    case mgPasseBas2:
    case mgPasseHaut2:
        Xs[1] = P[2];
        Xs[2] = P[2];
        Ys[1] = P[1];
        // The gain at the characteristic frequency.
        if (avecQualite)
            Ys[2] = avecDecibel ? P[1] + 20 * std::log10(P[3]) : std::abs(P[3] * P[1]);
        else
            Ys[2] = avecDecibel ? P[1] - 20 * std::log10(2 * P[3]) : std::abs(P[1] / P[3] / 2);
        break;
    case mgHyperbolique:
        for (int i = 1; i <= 2; ++i)
            Ys[i] = P[1] * Xs[i] / (Xs[i] + P[2]);
        break;
    case mgLineaire:
        Ys[1] = P[1] * Xs[1];
        break;
    case mgSigmoide: {
        Ys[1] = P[1];
        Ys[2] = P[2];
        Ys[3] = (P[1] + P[2]) / 2;
        // The two points lie on the plateaus, on a line of twice the slope s of the curve at
        // its middle: the rule of a move reads the slope back from them.
        const double s = P[4] * (P[1] - P[2]) / 4 / P[3];
        Xs[1] = P[3] + (Ys[1] - Ys[3]) / (2 * s);
        Xs[2] = P[3] + (Ys[2] - Ys[3]) / (2 * s);
        break;
    }
    case mgGauss:
        Xs[1] = P[2];
        Xs[2] = P[2] + P[3];
        Ys[1] = P[1];
        // The second handle carries only the width, so it is put level with the maximum; its
        // ordinate is not read back when it is dragged.
        Ys[2] = P[1];
        break;
    case mgLorentz:
        Xs[1] = P[2];
        Xs[2] = P[2] + P[3] / 2;
        // P[1] is not the height itself: the maximum is 4 * P[1] / P[3]^2, so changing the width
        // alone also moves both points vertically.
        Ys[1] = 4 * P[1] / (P[3] * P[3]);
        Ys[2] = Ys[1];
        break;
    case mgAffineDouble:
        for (int i = 1; i <= 2; ++i)
            Ys[i] = P[1] * Xs[i] + P[2];
        for (int i = 3; i <= 4; ++i)
            Ys[i] = P[3] * Xs[i] + P[4];
        break;
    case mgLogistique:
        // The points stand at the midpoint and one width further, where the rule of a move
        // reads them.
        Xs[1] = P[2];
        Xs[2] = P[2] + P[3];
        // At the midpoint the exponential is 1, so the first point stands at P[1] / 2; this is why
        // the move rule doubles its ordinate.
        for (int i = 1; i <= 2; ++i)
            Ys[i] = P[1] / (std::exp((P[2] - Xs[i]) / P[3]) + 1);
        break;
    case mgDoubleExponentielle:
        Xs[1] = P[2];
        Xs[2] = P[3];
        Ys[1] = P[1];
        Ys[2] = P[1];
        break;
    case mgManuel:
        break;
    }
}

// Takes a dragged handle in pixels, converts it to graph coordinates and recomputes the
// parameters. The other handles are not put back on the curve here; AffecteTout does that.
void TmodeleGr::AffecteUnPoint(int index, int X, int Y)
{
    if (Graphe == nullptr || index < 1 || index > NbrePointsGr[Genre])
        return;
    // std::clamp requires its lower bound not to exceed the upper one, so the inner std::max
    // covers a graph whose right limit lies left of its left one. Y is left unbounded.
    X = std::clamp(X, Graphe->LimiteGauche(), std::max(Graphe->LimiteGauche(), Graphe->LimiteDroite()));
    Xi[index] = X;
    Yi[index] = Y;
    Graphe->MondeRT(X, Y, mondeGr, Xs[index], Ys[index]);
    modeleOK = true;
    try {
        // An exception in the computation ends here and is reported through modeleOK alone;
        // parameters already assigned before it keep their new values.
        ParametresDesPoints(index);
    } catch (const std::exception&) {
        modeleOK = false;
    }
}

// Solves each model for the parameters that pass through its handles. The index of the moved point
// matters only to the filters whose two handles share an abscissa.
void TmodeleGr::ParametresDesPoints(int index)
{
    TmatriceLigne& P = parametreGr;
    auto sinus = [&] {
        P[1] = Ys[1];
        P[2] = Ys[2] - Ys[1];
        P[3] = Xs[1];
        P[4] = PhaseDuMaximum(Xs[2] / Xs[1]);
    };
    // The two points of these filters share the abscissa of the one moved.
    auto abscisseCommune = [&] {
        P[2] = Xs[index];
        // 3 - index names the other point of the pair (1 gives 2, 2 gives 1), so index must be 1
        // or 2 here.
        Xs[3 - index] = Xs[index];
        P[1] = Ys[1];
    };
    switch (Genre) {
    case mgAffine:
        P[1] = (Ys[1] - Ys[2]) / (Xs[1] - Xs[2]);
        P[2] = Ys[1] - P[1] * Xs[1];
        break;
    case mgParabolique: {
        // One row per point of the system a + b * x + c * x^2 = y, with y in the fourth column.
        // The matrix counts from 1 but the solution array counts from 0.
        TmatriceSysteme m{};
        for (int i = 1; i <= 3; ++i) {
            m[i][1] = 1;
            m[i][2] = Xs[i];
            m[i][3] = Xs[i] * Xs[i];
            m[i][4] = Ys[i];
        }
        double solution[3];
        ResoudSysteme(m, 3, solution);
        P[1] = solution[0];
        P[2] = solution[1];
        P[3] = solution[2];
        break;
    }
    case mgSinus:
        sinus();
        break;
    case mgSinusAmorti:
        sinus();
        P[5] = Xs[3];
        // sinus() left in P[2] the height of the maximum above the offset, already damped.
        // Multiplying by the inverse of the decay gives back the initial amplitude, so P[5] has to
        // be set first.
        P[2] = P[2] * std::exp(Xs[2] / P[5]);
        break;
    case mgSinusDiverge:
        sinus();
        P[5] = Xs[3];
        P[2] = P[2] * std::exp(-Xs[2] / P[5]);
        break;
    case mgQualite:
        P[1] = Ys[1];
        P[2] = Ys[2] - Ys[1];
        P[3] = 2 * pi / Xs[1];
        P[5] = PhaseDuMaximum(Xs[2] / Xs[1]);
        // The order counts: P[4] needs the new P[3], and the amplitude correction below needs
        // both.
        P[4] = 1 / (Xs[3] * P[3]);
        P[2] = P[2] * std::exp(Xs[2] * P[4] * P[3]);
        break;
    case mgEchelon:
        P[1] = Ys[1];
        P[echelonDecale ? 3 : 2] = Xs[1];
        break;
    case mgRadio:
        P[1] = Ys[1];
        P[2] = Xs[1];
        break;
    case mgPuissance:
        // The ratio of the two equations removes the factor and leaves the exponent. Points (1, 3)
        // and (2, 12) give log(0.25) / log(0.5) = 2, then P[1] = 3.
        P[2] = std::log(Ys[1] / Ys[2]) / std::log(Xs[1] / Xs[2]);
        P[1] = Ys[1] * std::pow(Xs[1], -P[2]);
        break;
    case mgPasseBas1:
    case mgPasseHaut1:
        P[2] = Xs[1];
        P[1] = Ys[1];
        break;
    case mgPasseBande: {
        abscisseCommune();
        const double q = avecDecibel ? std::pow(10.0, (Ys[1] - Ys[2]) / 20) : Ys[1] / Ys[2];
        P[3] = avecQualite ? q : 1 / (2 * q);
        break;
    }
    case mgPasseBas2:
    case mgPasseHaut2:
        abscisseCommune();
        // The ratio of the two gains is Q, or 1 / (2m) in the damping form. Equal gains therefore
        // give Q = 1 or m = 0.5, in dB as well as in linear units.
        if (avecQualite)
            P[3] = avecDecibel ? std::pow(10.0, (Ys[2] - Ys[1]) / 20) : Ys[2] / Ys[1];
        else
            P[3] = avecDecibel ? std::pow(10.0, (Ys[1] - Ys[2]) / 20) / 2 : Ys[1] / Ys[2] / 2;
        break;
    case mgHyperbolique:
        // Eliminating P[1] between the two points gives P[2] first. Points (1, 2) and (4, 4) give
        // 4 * 2 / (8 - 4) = 2, then P[1] = 2 * 3 / 1 = 6.
        P[2] = Xs[2] * Xs[1] * (Ys[2] - Ys[1]) / (Ys[1] * Xs[2] - Ys[2] * Xs[1]);
        P[1] = Ys[1] * (P[2] + Xs[1]) / Xs[1];
        break;
    case mgLineaire:
        P[1] = Ys[1] / Xs[1];
        break;
    case mgSigmoide:
        P[3] = (Xs[1] + Xs[2]) / 2;
        P[1] = Ys[1];
        P[2] = Ys[2];
        // The line through the handles has twice the middle slope, hence the final division by 2.
        // Handles (6, 0) and (2, 10) give -2.5 * 4 * 4 / -10 / 2 = 2.
        P[4] = (Ys[2] - Ys[1]) / (Xs[2] - Xs[1]) * 4 * P[3] / (P[1] - P[2]) / 2;
        break;
    case mgGauss:
        P[2] = Xs[1];
        P[1] = Ys[1];
        P[3] = Xs[2] - Xs[1];
        break;
    case mgLorentz:
        P[2] = Xs[1];
        // The handle stands at half the width, so the distance is doubled; P[1] on the next line
        // relies on this new width.
        P[3] = 2 * (Xs[2] - Xs[1]);
        P[1] = Ys[1] * P[3] * P[3] / 4;
        break;
    case mgAffineDouble:
        P[1] = (Ys[1] - Ys[2]) / (Xs[1] - Xs[2]);
        P[2] = Ys[1] - P[1] * Xs[1];
        P[3] = (Ys[3] - Ys[4]) / (Xs[3] - Xs[4]);
        P[4] = Ys[3] - P[3] * Xs[3];
        break;
    case mgLogistique:
        P[1] = 2 * Ys[1];
        P[2] = Xs[1];
        P[3] = Xs[2] - Xs[1];
        break;
    case mgDoubleExponentielle:
        P[1] = Ys[1];
        P[2] = Xs[1];
        P[3] = Xs[2];
        break;
    case mgManuel:
        break;
    }
}

int TmodeleGr::GetIndex(int x, int y) const
{
    // Only the points the kind shows can be caught; the fourth one never is.
    const int dernier = std::min(3, NbrePointsGr[Genre]);
    for (int i = 1; i <= dernier; ++i)
        if (std::abs(x - Xi[i]) + std::abs(y - Yi[i]) < demiCotePointGr)
            return i;
    return 0;
}

void TmodeleGr::dessineUnPoint(int index)
{
    if (Graphe == nullptr || index < 1 || index > NbreMaxPointsGr)
        return;
    // The pixel position is stored as well as used for drawing: GetIndex tests the mouse against
    // it, so handles must be drawn again after AffecteTout to be caught at their new place.
    Graphe->WindowRT(Xs[index], Ys[index], mondeGr, Xi[index], Yi[index]);
    // A point the parameters leave undefined has no place on the graph.
    if (std::isfinite(Xs[index]) && std::isfinite(Ys[index]))
        Graphe->InverseCarre(Xi[index], Yi[index], couleur);
}

void TmodeleGr::dessineTout()
{
    for (int i = 1; i <= NbrePointsGr[Genre]; ++i)
        dessineUnPoint(i);
}

QString TmodeleGr::GetHint(int index) const
{
    switch (Genre) {
    case mgAffine:
    case mgParabolique:
    case mgPuissance:
    case mgHyperbolique:
    case mgLineaire:
    case mgAffineDouble:
        return texteReference;
    case mgSinus:
    case mgSinusAmorti:
    case mgSinusDiverge:
    case mgQualite:
        switch (index) {
        case 1:
            return QStringLiteral("|x-coordinate = period; y-coordinate = zero offset");
        case 2:
            return QStringLiteral("|Maximum of the sine: position and value");
        case 3:
            return texteConstanteTemps;
        default:
            return {};
        }
    case mgEchelon:
        return Joint(texteConstanteTemps, QStringLiteral("y-coordinate = asymptote"));
    case mgRadio:
        return Joint(texteConstanteTemps, QStringLiteral("y-coordinate = initial value"));
    case mgPasseBas1:
    case mgPasseHaut1:
        return Joint(texteFrequence, QStringLiteral("y-coordinate: maximum gain"));
    case mgPasseBande:
        if (index == 1)
            return Joint(texteFrequence, QStringLiteral("y-coordinate: maximum gain"));
        return index == 2 ? QStringLiteral("Intersection of the asymptotes") : QString();
    case mgPasseBas2:
    case mgPasseHaut2:
        if (index == 1)
            return Joint(texteFrequence, Genre == mgPasseBas2
                                             ? QStringLiteral("y-coordinate: DC gain")
                                             : QStringLiteral("y-coordinate: high-frequency gain"));
        return index == 2
                   ? Joint(texteFrequence, QStringLiteral("y-coordinate: gain at the cutoff frequency"))
                   : QString();
    case mgSigmoide:
        if (index == 1)
            return QStringLiteral("y-coordinate = lower plateau") + textePente;
        return index == 2 ? QStringLiteral("y-coordinate = upper plateau") + textePente : QString();
    case mgGauss:
        if (index == 1)
            return texteMaximum;
        return index == 2 ? QStringLiteral("x-coordinate = mean + standard deviation") : QString();
    case mgLorentz:
    case mgLogistique:
    case mgDoubleExponentielle:
        if (index == 1)
            return texteMaximum;
        return index == 2 ? texteDemiLargeur : QString();
    case mgManuel:
        break;
    }
    return {};
}
