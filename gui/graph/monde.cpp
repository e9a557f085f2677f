/*
 * Turns physical values into pixels for one axis and for the vectors drawn on a graph. An axis
 * range starts from raz, grows with each Trouve according to the graduation, and is made usable by
 * setDefaut; a manual range enters through SetMinMaxDefaut instead. The coefficients a and b are
 * set outside these methods, after which affecteEntier maps scale values to pixels. Vectors follow
 * the same pattern: raz, then Trouve for the largest component, then GetEntier. Conversions to int
 * are guarded throughout, because converting a real that does not fit is undefined.
 */
#include "graph/monde.h"

#include "model/compile_grandeur.h"
#include "reglages/options_reglages.h"

#include <algorithm>
#include <climits>
#include <cmath>

bool erreurEchelleLog = false;

int ArrondiPixel(double x)
{
    if (!std::isfinite(x)) {
        return pixelInvalide;
    }
    const double r = std::nearbyint(x);
    // Tested on the rounded value and before the cast, as it is the rounded value that must fit in
    // an int.
    if (r > INT_MAX || r < INT_MIN) {
        return pixelInvalide;
    }
    return static_cast<int>(r);
}

namespace {

int EntierBorne(double r)
{
    // NaN must leave here: clamp would let it through and the cast would be undefined.
    if (std::isnan(r)) {
        return 0;
    }
    return static_cast<int>(std::clamp(r, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

} // namespace

int PlancherEntier(double x)
{
    return EntierBorne(std::floor(x));
}

int PlafondEntier(double x)
{
    return EntierBorne(std::ceil(x));
}

int ArrondiEntierBorne(double x)
{
    return EntierBorne(std::nearbyint(x));
}

// ---- Tmonde

Tmonde::Tmonde()
{
    raz(false);
}

void Tmonde::raz(bool IsPolaire)
{
    graduationPiActive = false;
    defini = false;
    Orthonorme = false;
    autoTick = true;
    ArrondiAxe = 1;
    Fexposant = 1;
    a = 1;
    b = 0;
    Polaire = IsPolaire;
    if (IsPolaire) {
        zeroInclus = true;
        axeInverse = false;
    }
    // These two tests come after the polar one so that they override it: a polar world with a log
    // scale does not start from zero.
    if (Graduation != gLin) {
        zeroInclus = false;
    }
    if (Axe != nullptr && (Axe->FormatU == fDateTime || Axe->FormatU == fDate || Axe->FormatU == fTime)) {
        zeroInclus = false;
    }
    if (zeroInclus) {
        mini = 0;
        maxi = 0;
    } else {
        // The range is deliberately inside out, so that the first valid extremes given to Trouve
        // replace both limits.
        mini = infiniReel;
        maxi = -infiniReel;
    }
    minDefaut = 0;
    maxDefaut = 1;
}

void Tmonde::affecteMinMax(double x)
{
    if (x > maxi) {
        maxi = x;
    } else if (x < mini) {
        mini = x;
    }
}

bool Tmonde::Extremes(const TVecteur& V, int Debut, int Fin, double& max, double& min)
{
    // The size is capped before it becomes an int; an empty vector gives Fin = -1 and thus the
    // false return below.
    Fin = std::min(Fin, static_cast<int>(std::min<std::size_t>(V.size(), INT_MAX)) - 1);
    if (Debut < 0) {
        Debut = 0;
    }
    if (Debut > Fin) {
        return false;
    }
    MinMaxVecteur(V, max, min, Debut, Fin);
    return true;
}

bool Tmonde::Trouve(const TVecteur& V, int Debut, int Fin)
{
    double max;
    double min;
    if (!Extremes(V, Debut, Fin, max, min)) {
        return true;
    }
    return Trouve(max, min);
}

bool Tmonde::Trouve(double max, double min)
{
    // Without one valid value there is nothing to hold, and an infinite extreme would leave the
    // world with a range that no pixel can show.
    if (NombreInvalide(max) || NombreInvalide(min)) {
        return true;
    }
    // The switch to linear comes before the choice of case, so this same call already widens the
    // range linearly.
    if (Graduation == gLog && min < 1e-12) {
        Graduation = gLin;
        erreurEchelleLog = true;
    }
    switch (Graduation) {
    case gLin:
    case gBits: {
        bool change = false;
        if (min < mini) {
            mini = min;
            change = true;
        }
        if (max > maxi) {
            maxi = max;
            change = true;
        }
        // With a range of 0..0 and values 2..10, maxi becomes 10 and d 0.4; maxi ends at 10.4,
        // while mini would reach -0.4 and is held at 0. Without a change no margin is added, so
        // repeated calls do not creep outwards, except with avecEllipse.
        if (change || avecEllipse) {
            // A margin of a 25th of the range on both sides, which never carries a limit across
            // zero.
            const double d = (maxi - mini) / 25;
            const bool maxiNegatif = maxi <= 0;
            maxi += d;
            if (maxiNegatif && maxi > 0) {
                maxi = 0;
            }
            const bool miniPositif = mini >= 0;
            mini -= d;
            if (miniPositif && mini < 0) {
                mini = 0;
            }
        }
        break;
    }
    case gLog: {
        // A limit just past a decade goes to the decade, so that its label shows.
        const double logMin = std::log10(min);
        if (logMin < mini) {
            mini = logMin;
        }
        // For values 1..95 on a fresh range, mini goes from 0 to -0.05 and maxi from 1.98 to 2.05.
        // Both then lie 0.95 from the next decade outwards, so a further call with the same values
        // moves nothing.
        if (mini - std::floor(mini) < 0.1) {
            mini = std::floor(mini) - 0.05;
        }
        const double logMax = std::log10(max);
        if (logMax > maxi) {
            maxi = logMax;
        }
        if (std::ceil(maxi) - maxi < 0.1) {
            maxi = std::ceil(maxi) + 0.05;
        }
        break;
    }
    case gInv:
        // Kept in physical values: the scaling inverts the range afterwards.
        if (min < mini) {
            mini = min;
        }
        if (max > maxi) {
            maxi = max;
        }
        break;
    case gdB: {
        // Raising the value to MinidB keeps log10 away from zero and negatives. With the default
        // 1e-6 the lowest level is -120 dB, and a maximum below it is taken as 1e-4, or -80 dB.
        if (min < MinidB) {
            min = MinidB;
        }
        const double dBMin = 20 * std::log10(min);
        if (dBMin < mini) {
            mini = dBMin;
        }
        if (max < MinidB) {
            max = 100 * MinidB;
        }
        const double dBMax = 20 * std::log10(max);
        if (dBMax > maxi) {
            maxi = dBMax;
        }
        // At most 120 dB below the top.
        if (mini < maxi - 120) {
            mini = maxi - 120;
        }
        break;
    }
    }
    return true;
}

void Tmonde::setDefaut()
{
    // mini still at its starting mark means that no value was ever taken in.
    if (mini == infiniReel) {
        mini = 1;
        maxi = 2;
    }
    double etendueMin = 1e-30;
    double extension = 0.001;
    switch (Graduation) {
    case gLog:
        etendueMin = 0.1;
        extension = 1;
        break;
    case gdB:
        etendueMin = 1;
        extension = 20;
        break;
    case gBits:
        etendueMin = 1;
        extension = 8;
        break;
    case gLin:
    case gInv:
        break;
    }
    // A range too narrow for its scale is widened upwards from mini: a log range 2..2 becomes
    // 2..3, one decade.
    if (maxi - mini < etendueMin) {
        maxi = mini + extension;
    }
}

void Tmonde::rangeFixe()
{
    switch (Graduation) {
    case gLog:
        minDefaut = 1;
        maxDefaut = 100;
        mini = 0;
        maxi = 2;
        break;
    case gdB:
        minDefaut = 1;
        maxDefaut = 100;
        mini = 0;
        maxi = 40;
        break;
    case gInv:
        minDefaut = 0.1;
        maxDefaut = 10;
        mini = 0.1;
        maxi = 10;
        break;
    case gLin:
    case gBits:
        break;
    }
}

void Tmonde::SetMinMaxDefaut(double min, double max)
{
    OrdonneReels(min, max);
    minDefaut = min;
    maxDefaut = max;
    // The pair (0, 1), which raz also stores, stands for no manual choice.
    defini = !(min == 0 && max == 1);
    switch (Graduation) {
    case gLin:
        mini = min;
        maxi = max;
        zeroInclus = mini * maxi <= 0;
        return;
    case gLog:
        mini = std::log10(min);
        maxi = std::log10(max);
        break;
    // Inverting swaps the ends: 2..10 gives mini = 0.1 and maxi = 0.5.
    case gInv:
        maxi = 1 / min;
        mini = 1 / max;
        break;
    case gdB:
        mini = 20 * std::log10(min);
        maxi = 20 * std::log10(max);
        break;
    case gBits:
        maxi = max < 1024 ? max : 255;
        mini = min >= 0 ? min : 0;
        zeroInclus = true;
        return;
    }
    zeroInclus = false;
    // A limit of zero or below has no logarithm, and a zero has no inverse; such a request ends in
    // the fixed range of the scale.
    if (NombreInvalide(mini) || NombreInvalide(maxi)) {
        rangeFixe();
    }
}

void Tmonde::GetMinMaxDefaut()
{
    switch (Graduation) {
    case gLog:
        minDefaut = std::pow(10.0, mini);
        maxDefaut = std::pow(10.0, maxi);
        break;
    // Mirror of the swap in SetMinMaxDefaut: the smallest scale value is the largest physical one.
    case gInv:
        maxDefaut = 1 / mini;
        minDefaut = 1 / maxi;
        break;
    case gdB:
        minDefaut = std::pow(10.0, mini / 20);
        maxDefaut = std::pow(10.0, maxi / 20);
        break;
    case gLin:
    case gBits:
        minDefaut = mini;
        maxDefaut = maxi;
        return;
    }
    if (NombreInvalide(minDefaut) || NombreInvalide(maxDefaut)) {
        rangeFixe();
    }
}

int Tmonde::affecteEntier(double r) const
{
    const double p = a * r + b;
    if (!std::isfinite(p)) {
        return pixelInvalide;
    }
    // Compared before conversion, so that a position far off the band never overflows.
    const double c = std::nearbyint(p);
    if (c > maxiInt) {
        return pixelAuDela;
    }
    if (c < miniInt) {
        return pixelEnDeca;
    }
    return static_cast<int>(c);
}

// Enlarges around pixel y0, which stays in place: with y0 = 100 and zoom = 2, a point at pixel 110
// goes to 2·110 - 100 = 120. a and b are left alone, so zooming again does not accumulate.
void Tmonde::SetZoom(int y0, int zoom)
{
    az = zoom * a;
    bz = zoom * b + y0 * (1.0 - zoom);
}

// ---- TmondeVecteur

void TmondeVecteur::raz()
{
    defini = false;
    ax = 0;
    ay = 0;
    maxi = 0;
    echelleTrace = false;
}

void TmondeVecteur::Trouve(const TVecteur& Vx, const TVecteur& Vy, int Nbre)
{
    if (Vx.empty() || Vy.empty() || Nbre <= 2) {
        return;
    }
    const std::size_t n = std::min({Vx.size(), Vy.size(), static_cast<std::size_t>(Nbre)});
    for (std::size_t i = 0; i < n; ++i) {
        // An infinite component would make the scale unusable, like a missing one.
        if (NombreInvalide(Vx[i]) || NombreInvalide(Vy[i])) {
            continue;
        }
        // maxi is not reset here, so successive calls accumulate the largest component of several
        // curves until raz.
        maxi = std::max({maxi, std::abs(Vx[i]), std::abs(Vy[i])});
    }
    defini = maxi > 0;
    if (!defini) {
        return;
    }
    const int puissance = static_cast<int>(std::floor(std::log10(maxi)));
    const double x = maxi / Puissance10(puissance);
    // For maxi = 37 the power is 1 and x is 3.7, so 2 is kept and the legend is 20. The candidates
    // 10 and 0.5 catch an x that rounding pushes just outside 1..10.
    double rond = 0.5;
    for (double candidat : {10.0, 5.0, 2.0, 1.0}) {
        if (candidat <= x) {
            rond = candidat;
            break;
        }
    }
    echelle = rond * Puissance10(puissance);
}

void TmondeVecteur::GetEntier(double x, double y, int& xi, int& yi) const
{
    xi = ArrondiPixel(ax * x);
    yi = ArrondiPixel(ay * y);
}

// Works out the components along the radius and across it, then rotates them by teta. For an
// acceleration with r = 2, tetap = 3 and all else zero, the radial part is -18 and the result is x
// = -18, y = 0: the centripetal term.
void TmondeVecteur::GetPolaire(double r, double teta, double rp, double tetap, double rs, double tetas,
                               double& x, double& y) const
{
    double radial;
    double tangentiel;
    if (vitesse) {
        radial = rp;
        tangentiel = r * tetap;
    } else {
        radial = rs - r * tetap * tetap;
        tangentiel = 2 * rp * tetap + r * tetas;
    }
    const double c = std::cos(teta);
    const double s = std::sin(teta);
    x = radial * c - tangentiel * s;
    y = radial * s + tangentiel * c;
}
