/*
 * Generates reproducible noisy data for the model fitting tests. A table row gives a kind, its
 * settings, a grid of abscissas, a noise level and a seed; DonneesCas computes the abscissas with
 * AbscisseCas, the exact curve with CourbeCas at the true values, and adds the noise. The fitted
 * parameters can then be compared with the row's least-squares values. Those values belong to
 * exactly these data, so a change to a formula, the generator or the order of the draws must be
 * made in the Python script too and the table written again.
 */
#pragma once
// Noisy data of every predefined model kind in each of its forms (linear or decibel gains,
// quality or damping factor, rising or falling, cosine or sine, degrees or radians), and the
// least-squares values of the kind's parameters on those data, computed independently of the
// program. modeles_predefinis_reference.py makes the data the same way and writes the table.
#include "graphe_modelegr_factice.h"

#include "fit/modelegr.h"

#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <ostream>
#include <vector>

// The table fills this struct by position, so the order of the fields is part of the table's
// format. A new field belongs at the end with a default value, like bruitAbsolu, so that existing
// rows keep their meaning.
struct CasModelePredefini {
    const char* nom;
    // Selects the formula in CourbeCas and takes part in choosing relative or absolute noise in
    // DonneesCas.
    TgenreModeleGr genre;
    // A kind reads only the flags that concern it: cosinus and degre for the oscillations, qualite
    // for the band-pass and second-order filters, decibel for the filters. Elsewhere their value
    // has no effect on the curve.
    ReglagesModeleGr reglages;
    int n;
    // On a sweep both are decimal logarithms: x0 = 0 and pas = 0.01 over 401 rows run from 1 to
    // 10^4, a hundred points per decade.
    double x0, pas;
    bool balayage; // abscissas 10^(x0 + i·pas) rather than x0 + i·pas
    // In the units of the curve, thus in decibels for a decibel gain. For a gain ratio without
    // bruitAbsolu it is a fraction of the value: 0.01 means 1 %.
    double bruit;  // standard deviation of the noise added to the curve
    // Start state of the generator. The rows use different seeds, so that cases with the same
    // curve, such as the bruitAbsolu ones, still get different noise.
    std::uint64_t graine;
    // Slots a kind does not use are left out in the table and become 0 by aggregate
    // initialisation.
    std::array<double, 5> vrais;   // the values the data are made with, slot by slot
    // The noise moves the optimum away from vrais: the affine case is made with a slope of 2.5 but
    // its best fit is 2.50054. A fit is to be compared with these values, not with the true ones.
    std::array<double, 5> ajustes; // the least-squares values, slot by slot
    bool bruitAbsolu = false;      // a gain ratio measured to an absolute precision all the same
};

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the struct's
// namespace. Without it, a failing parameterized test would show the raw bytes of the case instead
// of its name.
inline void PrintTo(const CasModelePredefini& c, std::ostream* flux)
{
    *flux << c.nom;
}

inline double AbscisseCas(const CasModelePredefini& c, int i)
{
    // Each abscissa is computed from i rather than by adding the step repeatedly, so rounding does
    // not build up along the rows. For passeBandeLinQ, x0 = 1 and pas = 0.01 put row 200 at 10^3 =
    // 1000, the centre of the band.
    return c.balayage ? std::pow(10.0, c.x0 + i * c.pas) : c.x0 + i * c.pas;
}

// The curve of the kind's model text with the case's settings and values p (slots 1..5 at
// 0..4). The step response takes its form starting at zero when its third value is 0.
inline double CourbeCas(const CasModelePredefini& c, const std::array<double, 5>& p, double x)
{
    using std::numbers::pi;
    const ReglagesModeleGr& r = c.reglages;
    // One full turn in the unit of the phase, so that tour * x / period and the phase can be
    // added. For sinusCosDeg at x = 0.5: 360 × 0.5 / 2 + 35 = 125 degrees, and the curve is 1.5 +
    // 2 cos(125°) = 0.353.
    const double tour = r.degre ? 360 : 2 * pi;
    // Takes an angle in the case's own unit and converts it here, since the standard functions
    // expect radians.
    auto trig = [&](double a) {
        const double radians = r.degre ? a * pi / 180 : a;
        return r.cosinus ? std::cos(radians) : std::sin(radians);
    };
    // The filters are written as the modulus of a complex denominator. The constants beside j must
    // stay doubles such as 1.0 and 2.0: the operators of std::complex<double> do not accept an
    // int.
    const std::complex<double> j(0, 1);
    // Divides the reference gain by the denominator's modulus d. In decibels p[0] is itself in
    // decibels and the division becomes a subtraction. At the cutoff of a first-order filter d =
    // sqrt(2): 2 becomes 1.414, and 6 dB becomes 2.99 dB.
    auto gain = [&](double d) { return r.decibel ? p[0] - 20 * std::log10(d) : p[0] / d; };
    // There is no default label, so a compiler that checks enumerations can point out a kind added
    // without a formula.
    switch (c.genre) {
    // Slope first, then intercept: at x = 1 the affine case gives 2.5 - 1.3 = 1.2.
    case mgAffine:
        return p[0] * x + p[1];
    // Powers ascend from the constant term, the reverse of the affine order. At x = -3 the case
    // gives 1.2 + 6.3 + 6.3 = 13.8.
    case mgParabolique:
        return p[0] + p[1] * x + p[2] * x * x;
    // The slots are offset, amplitude, period and phase; the two kinds that follow keep them and
    // add a time constant.
    case mgSinus:
        return p[0] + p[1] * trig(tour * x / p[2] + p[3]);
    // At x = p[4] the amplitude has fallen by a factor e: from 3 to about 1.10 at x = 2 in these
    // cases.
    case mgSinusAmorti:
        return p[0] + p[1] * trig(tour * x / p[2] + p[3]) * std::exp(-x / p[4]);
    // Only the sign of the exponent differs from the damped form. The cases end at x = 12, two
    // time constants, where the amplitude has grown from 0.5 to about 3.7.
    case mgSinusDiverge:
        return p[0] + p[1] * trig(tour * x / p[2] + p[3]) * std::exp(x / p[4]);
    case mgQualite: {
        // p[2] is the undamped angular frequency and p[3] the damping factor, which lowers the
        // actual one: 6.283 with 0.08 gives about 6.263. The factor must lie within -1 and 1,
        // otherwise the square root is not a number.
        const double radians = p[2] * x * std::sqrt(1 - p[3] * p[3]) + p[4];
        // Here the angle is in radians whatever degre says, so trig() is not used: it would
        // convert a second time. The pulsationDepuisDegres case covers this, with degre set and a
        // phase of 0.4 radian.
        return p[0] + p[1] * (r.cosinus ? std::cos(radians) : std::sin(radians)) * std::exp(-p[3] * p[2] * x);
    }
    case mgEchelon:
        // The zero selects the form and also avoids a division by it. p[1] changes role with it: a
        // time constant in the first form, an amplitude in the second. With {5, 2, 0} the curve
        // rises from 0 and reaches 3.16 at x = 2; with {2, 3, 1.5} it falls from 5 towards 2. The
        // exact comparison works because the table writes the zero literally.
        return p[2] == 0 ? p[0] * (1 - std::exp(-x / p[1])) : p[0] + p[1] * std::exp(-x / p[2]);
    case mgPuissance:
        // At x = 0 the value is set to 0 without calling pow, which would be infinite for a
        // negative exponent. Two cases start at 0 and take this branch; the decreasing one starts
        // at 0.5.
        return x == 0 ? 0 : p[0] * std::pow(x, p[1]);
    case mgRadio:
        // A decay towards 0 without offset. The sign of p[0] sets the side it comes from, and both
        // signs have a case.
        return p[0] * std::exp(-x / p[1]);
    case mgLineaire:
        return p[0] * x;
    case mgHyperbolique:
        // p[0] is the limit for large x and p[1] the abscissa where half of it is reached: with 4
        // and 2, the value at x = 2 is 2.
        return p[0] * x / (p[1] + x);
    case mgPasseBas1:
        return gain(std::abs(1.0 + j * x / p[1]));
    // The numerator x / p[1] keeps this kind from using gain(). In decibels it adds a term rising
    // 20 dB per decade, which needs x > 0; a sweep in powers of ten guarantees that.
    case mgPasseHaut1: {
        const double d = std::abs(1.0 + j * x / p[1]);
        return r.decibel ? p[0] + 20 * std::log10(x / p[1]) - 20 * std::log10(d) : p[0] * x / p[1] / d;
    }
    case mgPasseBande: {
        // The detuning is 0 at the centre p[1] and takes opposite values at x and at p[1]² / x, so
        // the band is symmetric on a logarithmic axis. x = 0 is excluded by the division.
        const double e = x / p[1] - p[1] / x;
        // Quality Q and damping m are related by Q = 1 / (2m), so the cases with 2 and with 0.25
        // follow the same curve. At x = 2000 the detuning is 1.5, both forms give sqrt(1 + 3²) =
        // 3.16, and a gain of 2 drops to 0.63.
        return gain(r.qualite ? std::abs(1.0 + j * e * p[2]) : std::abs(1.0 + j * e / 2.0 / p[2]));
    }
    case mgPasseBas2:
    case mgPasseHaut2: {
        // Both second-order filters share the denominator and differ only in the numerator, 1 or
        // s2.
        const double s2 = (x / p[1]) * (x / p[1]);
        // At x = p[1], s2 is 1 and the real part vanishes, leaving 1 / Q or 2m. With Q = 4 the
        // low-pass gain there is 1.5 × 4 = 6, a resonance; with m = 1 it is 1.5 / 2 = 0.75.
        const double d = r.qualite ? std::abs(1.0 + j * x / p[1] / p[2] - s2) : std::abs(1.0 + 2.0 * j * p[2] * x / p[1] - s2);
        if (c.genre == mgPasseBas2)
            return gain(d);
        // The numerator is the square of x / p[1], hence 40 rather than 20 in decibels. As for the
        // first-order high-pass, x must be positive.
        return r.decibel ? p[0] + 40 * std::log10(x / p[1]) - 20 * std::log10(d) : p[0] * s2 / d;
    }
    case mgSigmoide:
        // At x = p[2] the curve is halfway between p[0] and p[1]. With a negative exponent, as in
        // both cases, it goes from p[0] at small x to p[1] at large x; a positive one exchanges
        // the two ends. So sigmoideDescendante falls because its levels are 5 then 1, not because
        // of its exponent.
        return p[0] + (p[1] - p[0]) / (1 + std::pow(x / p[2], p[3]));
    case mgGauss:
        // p[2] is the standard deviation, not the width at half height: one p[2] away from the
        // centre, a height of 3 has dropped to 1.82.
        return p[0] * std::exp(-std::pow((x - p[1]) / p[2], 2) / 2);
    case mgLorentz:
        // p[0] is not the height of the peak, which is p[0] / (p[2] / 2)². With {2, 1, 1} the top
        // is 8 at x = 1, and it is halved to 4 at x = 1.5, so p[2] is the full width at half
        // height.
        return p[0] / ((x - p[1]) * (x - p[1]) + (p[2] / 2) * (p[2] / 2));
    case mgLogistique:
        // Half of p[0] is reached at x = p[1]. The sign of p[2] gives the direction: 0.5 rises and
        // -0.5 falls, with the same limit of 6.
        return p[0] / (1 + std::exp((p[1] - x) / p[2]));
    case mgDoubleExponentielle:
        // The curve starts at 0 with a zero slope and tends to p[0]; for {3, 1, 4} the bracket at
        // x = 0 is 1 + 1/3 - 4/3 = 0. The two time constants must differ, as their difference is a
        // divisor. Exchanging them gives the same curve, so the data alone cannot tell which slot
        // holds which.
        return p[0] *
               (1 + std::exp(-x / p[1]) * p[1] / (p[2] - p[1]) + std::exp(-x / p[2]) * p[2] / (p[1] - p[2]));
    // These two kinds have no formula here and no row in the table; they are listed so that the
    // switch names them explicitly.
    case mgManuel:
    case mgAffineDouble:
        break;
    }
    // Not a number rather than 0, because it spreads through the data and makes ordinary
    // comparisons fail instead of passing for a real curve.
    return std::nan("");
}

// The rows of a case: abscissas, and the curve with a reproducible noise (four uniforms of a
// 64-bit linear congruential generator, centred and scaled to unit variance). Gains as ratios
// over decades are measured to a relative precision unless the case says absolute, everything
// else to an absolute one.
inline void DonneesCas(const CasModelePredefini& c, std::vector<double>& xs, std::vector<double>& ys)
{
    // The range test relies on the filter kinds standing together in TgenreModeleGr; a kind
    // inserted between its two bounds would get relative noise as well. Decibel gains are left out
    // because a constant error in decibels already is a relative one.
    const bool gainRapport =
        c.genre >= mgPasseBas1 && c.genre <= mgPasseHaut2 && !c.reglages.decibel && !c.bruitAbsolu;
    // A local copy of the seed, so that a case produces the same rows however often it is called.
    // The state then runs on from row to row: row i depends on all the draws before it.
    std::uint64_t etat = c.graine;
    // The output vectors are emptied first, so a caller may pass the same ones for several cases.
    xs.clear();
    ys.clear();
    for (int i = 0; i < c.n; ++i) {
        double s = 0;
        // Four draws per row, used or not: even with a noise of 0 the sequence would advance in
        // the same way. Changing their number would shift the noise of the later rows.
        for (int k = 0; k < 4; ++k) {
            // Unsigned arithmetic wraps modulo 2^64, which is the modulus the generator needs; a
            // signed type would overflow with undefined behaviour.
            etat = etat * 6364136223846793005ULL + 1442695040888963407ULL;
            // The shift keeps the upper 53 bits, which a double holds exactly, and the factor
            // 2^-53 brings them into [0, 1). The low bits of such a generator are the least random
            // ones, so they are the ones dropped.
            s += static_cast<double>(etat >> 11) * 0x1p-53;
        }
        const double x = AbscisseCas(c, i);
        xs.push_back(x);
        const double y = CourbeCas(c, c.vrais, x);
        // The sum of four uniforms has mean 2 and variance 4 / 12 = 1/3, hence the subtraction and
        // the factor sqrt(3). The noise is bounded, unlike a true Gaussian: with bruit = 0.2 it
        // stays within 2 × sqrt(3) × 0.2 = 0.69.
        const double e = c.bruit * (s - 2) * std::sqrt(3.0);
        // Relative noise shrinks with the gain: in passeBas1Lin the gain at x = 10^4 is about 0.02
        // and its noise about 0.0002. With bruitAbsolu it does not: at x = 10 the
        // passeBandeBruitAbsolu curves are near 0.005, as small as their noise, so the feet of the
        // band carry little information.
        ys.push_back(gainRapport ? y * (1 + e) : y + e);
    }
}

// Made by modeles_predefinis_reference.py.
inline const CasModelePredefini casModelesPredefinis[] = {
    {"affine", mgAffine, {.cosinus = true, .degre = false, .qualite = true, .decibel = false}, 30, 0, 0.5, false, 0.2, 1, {2.5, -1.3}, {2.5005408055401164, -1.3096667098465637}},
    {"parabole", mgParabolique, {.cosinus = true, .degre = false, .qualite = true, .decibel = false}, 30, -3, 0.2, false, 0.1, 2, {1.2, -2.1, 0.7}, {1.1556195452081626, -2.0919648844283643, 0.7088875545115846}},
    {"sinusCosRad", mgSinus, {.cosinus = true, .degre = false, .qualite = true, .decibel = false}, 121, 0, 0.05, false, 0.05, 3, {1.5, 2.0, 2.0, 0.6}, {1.5015210472270917, 1.9981170070222267, 1.9989405759613674, 0.5915427605413816}},
    {"sinusSinRad", mgSinus, {.cosinus = false, .degre = false, .qualite = true, .decibel = false}, 121, 0, 0.05, false, 0.05, 4, {1.5, 2.0, 2.0, 0.6}, {1.4955919978023573, 2.0043503475679736, 1.999850958277351, 0.6035348973384975}},
    {"sinusCosDeg", mgSinus, {.cosinus = true, .degre = true, .qualite = true, .decibel = false}, 121, 0, 0.05, false, 0.05, 5, {1.5, 2.0, 2.0, 35.0}, {1.500586448387652, 1.9930862182956786, 1.999956299408452, 35.12070644304636}},
    {"sinusSinDeg", mgSinus, {.cosinus = false, .degre = true, .qualite = true, .decibel = false}, 121, 0, 0.05, false, 0.05, 6, {1.5, 2.0, 2.0, 35.0}, {1.5038661694500066, 2.011848450518125, 1.9985229850280886, 34.10247167313985}},
    {"amortiCosRad", mgSinusAmorti, {.cosinus = true, .degre = false, .qualite = true, .decibel = false}, 251, 0, 0.02, false, 0.03, 7, {0.5, 3.0, 1.0, 0.4, 2.0}, {0.49742055304274224, 3.0082745507074025, 1.000623591811971, 0.40299390424725334, 1.9848654156635974}},
    {"amortiSinRad", mgSinusAmorti, {.cosinus = false, .degre = false, .qualite = true, .decibel = false}, 251, 0, 0.02, false, 0.03, 8, {0.5, 3.0, 1.0, 0.4, 2.0}, {0.4945938776297638, 3.0138266927666453, 1.000148294973156, 0.3994220101712305, 1.9847729628569601}},
    {"amortiCosDeg", mgSinusAmorti, {.cosinus = true, .degre = true, .qualite = true, .decibel = false}, 251, 0, 0.02, false, 0.03, 9, {0.5, 3.0, 1.0, 25.0, 2.0}, {0.5001530984332747, 2.9893888331890937, 0.9998192827675731, 24.94029587313215, 2.0163769324995697}},
    {"amortiSinDeg", mgSinusAmorti, {.cosinus = false, .degre = true, .qualite = true, .decibel = false}, 251, 0, 0.02, false, 0.03, 10, {0.5, 3.0, 1.0, 25.0, 2.0}, {0.5003047134980932, 3.014647671611693, 1.0005314158768026, 24.878538261872226, 1.990264530782833}},
    {"divergentCosRad", mgSinusDiverge, {.cosinus = true, .degre = false, .qualite = true, .decibel = false}, 241, 0, 0.05, false, 0.02, 11, {0.1, 0.5, 2.0, 0.3, 6.0}, {0.09934948959147935, 0.5006696368377703, 1.9997345414805512, 0.2944531935243328, 6.004829993903791}},
    {"divergentSinRad", mgSinusDiverge, {.cosinus = false, .degre = false, .qualite = true, .decibel = false}, 241, 0, 0.05, false, 0.02, 12, {0.1, 0.5, 2.0, 0.3, 6.0}, {0.09995549387982094, 0.5028161708118583, 2.000316745008049, 0.30593914399049643, 6.019080164109956}},
    {"divergentCosDeg", mgSinusDiverge, {.cosinus = true, .degre = true, .qualite = true, .decibel = false}, 241, 0, 0.05, false, 0.02, 13, {0.1, 0.5, 2.0, 20.0, 6.0}, {0.09928849139893908, 0.4989147525556293, 2.000098945869881, 19.99042197490083, 5.990775425217856}},
    {"divergentSinDeg", mgSinusDiverge, {.cosinus = false, .degre = true, .qualite = true, .decibel = false}, 241, 0, 0.05, false, 0.02, 14, {0.1, 0.5, 2.0, 20.0, 6.0}, {0.10110721082931444, 0.49666935051584404, 1.9997823032475435, 19.754659665163473, 5.9741995371588485}},
    {"pulsationCos", mgQualite, {.cosinus = true, .degre = false, .qualite = true, .decibel = false}, 251, 0, 0.02, false, 0.03, 15, {0.5, 3.0, 6.283185307179586, 0.08, 0.4}, {0.4992907574307535, 3.005454189669242, 6.281729495424453, 0.08004640795146913, 0.39879147103448825}},
    {"pulsationSin", mgQualite, {.cosinus = false, .degre = false, .qualite = true, .decibel = false}, 251, 0, 0.02, false, 0.03, 16, {0.5, 3.0, 6.283185307179586, 0.08, 0.4}, {0.5033287441563913, 2.9917014902535812, 6.280235742377012, 0.07989000336546379, 0.3992723324528227}},
    {"pulsationDepuisDegres", mgQualite, {.cosinus = false, .degre = true, .qualite = true, .decibel = false}, 251, 0, 0.02, false, 0.03, 17, {0.5, 3.0, 6.283185307179586, 0.08, 0.4}, {0.5024065323028536, 2.979256084478633, 6.284697259115359, 0.07935259684002309, 0.39827951878308854}},
    {"echelonMontantDeZero", mgEchelon, {.cosinus = true, .degre = false, .qualite = true, .decibel = false}, 101, 0, 0.1, false, 0.05, 18, {5.0, 2.0, 0.0}, {5.004718746240685, 2.014450142066297, 0.0}},
    {"echelonDescendantDeZero", mgEchelon, {.cosinus = true, .degre = false, .qualite = true, .decibel = false}, 101, 0, 0.1, false, 0.05, 19, {-4.0, 1.2, 0.0}, {-4.001842359363411, 1.1893359289353682, 0.0}},
    {"echelonDescendantDecale", mgEchelon, {.cosinus = true, .degre = false, .qualite = true, .decibel = false}, 101, 0, 0.1, false, 0.03, 20, {2.0, 3.0, 1.5}, {1.996261821512657, 3.022937248756723, 1.5022902595046321}},
    {"echelonMontantDecale", mgEchelon, {.cosinus = true, .degre = false, .qualite = true, .decibel = false}, 101, 0, 0.05, false, 0.03, 21, {5.0, -3.0, 0.8}, {4.998995032159045, -2.9960445384747176, 0.8019450423282267}},
    {"puissanceCroissanteDepuisZero", mgPuissance, {.cosinus = true, .degre = false, .qualite = true, .decibel = false}, 30, 0, 0.25, false, 0.1, 22, {3.0, 1.5}, {2.998281851509174, 1.5005639457360849}},
    {"puissanceDecroissante", mgPuissance, {.cosinus = true, .degre = false, .qualite = true, .decibel = false}, 30, 0.5, 0.25, false, 0.01, 23, {2.0, -0.7}, {1.9995227471317352, -0.7009365221446606}},
    {"puissanceNegativeDepuisZero", mgPuissance, {.cosinus = true, .degre = false, .qualite = true, .decibel = false}, 30, 0, 0.25, false, 0.05, 24, {-2.0, 1.3}, {-2.0179333665656864, 1.2956995563881808}},
    {"decroissancePositive", mgRadio, {.cosinus = true, .degre = false, .qualite = true, .decibel = false}, 60, 0, 0.1, false, 0.03, 25, {4.0, 0.8}, {4.007767687150096, 0.7963662691907915}},
    {"decroissanceNegative", mgRadio, {.cosinus = true, .degre = false, .qualite = true, .decibel = false}, 60, 0, 0.1, false, 0.03, 26, {-3.0, 1.5}, {-2.9823323116036624, 1.513771498307181}},
    {"passeBas1Lin", mgPasseBas1, {.cosinus = true, .degre = false, .qualite = true, .decibel = false}, 401, 0, 0.01, true, 0.01, 27, {2.0, 100.0}, {1.999768641136138, 99.68392222659396}},
    {"passeBas1dB", mgPasseBas1, {.cosinus = true, .degre = false, .qualite = true, .decibel = true}, 401, 0, 0.01, true, 0.1, 28, {6.0, 100.0}, {6.004130418602601, 100.03145081293091}},
    {"passeHaut1Lin", mgPasseHaut1, {.cosinus = true, .degre = false, .qualite = true, .decibel = false}, 401, 0, 0.01, true, 0.01, 29, {2.0, 100.0}, {1.996206467911617, 99.714351716532}},
    {"passeHaut1dB", mgPasseHaut1, {.cosinus = true, .degre = false, .qualite = true, .decibel = true}, 401, 0, 0.01, true, 0.1, 30, {6.0, 100.0}, {5.9999784341403295, 100.05021443844036}},
    {"passeBandeLinQ", mgPasseBande, {.cosinus = true, .degre = false, .qualite = true, .decibel = false}, 401, 1, 0.01, true, 0.01, 31, {2.0, 1000.0, 2.0}, {2.00716528482935, 1000.2158441401191, 2.0025444622626}},
    {"passeBandeLinM", mgPasseBande, {.cosinus = true, .degre = false, .qualite = false, .decibel = false}, 401, 1, 0.01, true, 0.01, 32, {2.0, 1000.0, 0.25}, {2.013993463900595, 998.7594301330782, 0.2477606284031642}},
    {"passeBandeDbQ", mgPasseBande, {.cosinus = true, .degre = false, .qualite = true, .decibel = true}, 401, 1, 0.01, true, 0.1, 33, {6.0, 1000.0, 2.0}, {6.020775457454986, 999.8477161594177, 2.0057983179841883}},
    {"passeBandeDbM", mgPasseBande, {.cosinus = true, .degre = false, .qualite = false, .decibel = true}, 401, 1, 0.01, true, 0.1, 34, {6.0, 1000.0, 0.25}, {6.010350495768928, 999.7468820360499, 0.24964185347084328}},
    {"passeBas2LinQ", mgPasseBas2, {.cosinus = true, .degre = false, .qualite = true, .decibel = false}, 601, 0, 0.005, true, 0.01, 35, {1.5, 50.0, 4.0}, {1.4996625145145497, 50.018300279189525, 3.995333971681125}},
    {"passeBas2DbQ", mgPasseBas2, {.cosinus = true, .degre = false, .qualite = true, .decibel = true}, 601, 0, 0.005, true, 0.1, 36, {3.5, 50.0, 0.5}, {3.4952926825494637, 50.04516099514117, 0.4997874374323711}},
    {"passeBas2LinM", mgPasseBas2, {.cosinus = true, .degre = false, .qualite = false, .decibel = false}, 601, 0, 0.005, true, 0.01, 37, {1.5, 50.0, 1.0}, {1.4996362432449069, 49.89139931116504, 0.9961993447685566}},
    {"passeBas2DbM", mgPasseBas2, {.cosinus = true, .degre = false, .qualite = false, .decibel = true}, 601, 0, 0.005, true, 0.1, 38, {3.5, 50.0, 0.125}, {3.5024064368325534, 50.020025558618045, 0.12504457407668632}},
    {"passeHaut2LinQ", mgPasseHaut2, {.cosinus = true, .degre = false, .qualite = true, .decibel = false}, 601, 0, 0.005, true, 0.01, 39, {1.5, 50.0, 4.0}, {1.5012693468424767, 49.971094388319116, 3.992894607533954}},
    {"passeHaut2DbQ", mgPasseHaut2, {.cosinus = true, .degre = false, .qualite = true, .decibel = true}, 601, 0, 0.005, true, 0.1, 40, {3.5, 50.0, 0.5}, {3.4962057007148317, 50.00318345332588, 0.5000147510903028}},
    {"passeHaut2LinM", mgPasseHaut2, {.cosinus = true, .degre = false, .qualite = false, .decibel = false}, 601, 0, 0.005, true, 0.01, 41, {1.5, 50.0, 1.0}, {1.5020737056100502, 49.7916382609642, 1.0056499890897532}},
    {"passeHaut2DbM", mgPasseHaut2, {.cosinus = true, .degre = false, .qualite = false, .decibel = true}, 601, 0, 0.005, true, 0.1, 42, {3.5, 50.0, 0.125}, {3.498100806896275, 49.986438626020934, 0.12461267364569371}},
    {"michaelisDepuisZero", mgHyperbolique, {.cosinus = true, .degre = false, .qualite = true, .decibel = false}, 30, 0, 0.25, false, 0.02, 43, {4.0, 2.0}, {3.968299963304306, 1.9521308744294001}},
    {"lineaire", mgLineaire, {.cosinus = true, .degre = false, .qualite = true, .decibel = false}, 30, 0, 0.25, false, 0.05, 44, {2.5}, {2.500278820483768}},
    {"sigmoideMontante", mgSigmoide, {.cosinus = true, .degre = false, .qualite = true, .decibel = false}, 201, 0.05, 0.05, false, 0.03, 45, {1.0, 5.0, 3.0, -5.0}, {1.0010932494244515, 4.994942698834975, 3.0018657671513997, -5.01672645782869}},
    {"sigmoideDescendante", mgSigmoide, {.cosinus = true, .degre = false, .qualite = true, .decibel = false}, 201, 0.05, 0.05, false, 0.03, 46, {5.0, 1.0, 3.0, -4.0}, {5.0071300937723295, 0.9941122385607499, 2.9932950124325366, -3.9925603917255383}},
    {"gauss", mgGauss, {.cosinus = true, .degre = false, .qualite = true, .decibel = false}, 201, -5, 0.05, false, 0.03, 47, {3.0, 1.0, 0.7}, {3.0059239532162625, 0.9989522260418972, 0.6948808179853367}},
    {"lorentz", mgLorentz, {.cosinus = true, .degre = false, .qualite = true, .decibel = false}, 501, -5, 0.02, false, 0.03, 48, {2.0, 1.0, 1.0}, {1.9955354821628348, 1.0004525289194002, 0.9984673200461669}},
    {"logistiqueMontante", mgLogistique, {.cosinus = true, .degre = false, .qualite = true, .decibel = false}, 161, 0, 0.05, false, 0.05, 49, {6.0, 4.0, 0.5}, {6.01237788235106, 3.998300362655691, 0.4997045096445133}},
    {"logistiqueDescendante", mgLogistique, {.cosinus = true, .degre = false, .qualite = true, .decibel = false}, 161, 0, 0.05, false, 0.05, 50, {6.0, 4.0, -0.5}, {6.012105736792341, 3.999592229042778, -0.5010065662056046}},
    {"doubleExpMontante", mgDoubleExponentielle, {.cosinus = true, .degre = false, .qualite = true, .decibel = false}, 201, 0, 0.1, false, 0.02, 51, {3.0, 1.0, 4.0}, {2.9990223248900634, 1.0188266869394236, 3.9719697251641746}},
    {"doubleExpDescendante", mgDoubleExponentielle, {.cosinus = true, .degre = false, .qualite = true, .decibel = false}, 201, 0, 0.1, false, 0.02, 52, {-2.0, 0.5, 3.0}, {-2.001942745995562, 0.4957190778071394, 3.025906921333865}},
    {"passeBandeBruitAbsoluQ01", mgPasseBande, {.cosinus = true, .degre = false, .qualite = true, .decibel = false}, 81, 1, 0.05, true, 0.005, 53, {1.0, 1000.0, 2.0}, {1.000343914486626, 997.0251641800351, 2.0141369439673915}, true},
    {"passeBandeBruitAbsoluQ02", mgPasseBande, {.cosinus = true, .degre = false, .qualite = true, .decibel = false}, 81, 1, 0.05, true, 0.005, 54, {1.0, 1000.0, 2.0}, {1.0036339529116325, 1000.6806773558717, 2.002605205237765}, true},
    {"passeBandeBruitAbsoluQ03", mgPasseBande, {.cosinus = true, .degre = false, .qualite = true, .decibel = false}, 81, 1, 0.05, true, 0.005, 55, {1.0, 1000.0, 2.0}, {0.9964973530905428, 1001.875330609276, 1.9956852499504123}, true},
    {"passeBandeBruitAbsoluQ04", mgPasseBande, {.cosinus = true, .degre = false, .qualite = true, .decibel = false}, 81, 1, 0.05, true, 0.005, 56, {1.0, 1000.0, 2.0}, {0.9995879380349111, 1000.0309282293135, 2.001429101014314}, true},
    {"passeBandeBruitAbsoluQ05", mgPasseBande, {.cosinus = true, .degre = false, .qualite = true, .decibel = false}, 81, 1, 0.05, true, 0.005, 57, {1.0, 1000.0, 2.0}, {1.0043770300085095, 998.771283012578, 2.0165481363773843}, true},
    {"passeBandeBruitAbsoluQ06", mgPasseBande, {.cosinus = true, .degre = false, .qualite = true, .decibel = false}, 81, 1, 0.05, true, 0.005, 58, {1.0, 1000.0, 2.0}, {0.9999219922373629, 1000.8988185553058, 1.987657294932031}, true},
    {"passeBandeBruitAbsoluQ07", mgPasseBande, {.cosinus = true, .degre = false, .qualite = true, .decibel = false}, 81, 1, 0.05, true, 0.005, 59, {1.0, 1000.0, 2.0}, {0.9999717934381619, 1001.9828725253215, 2.003033269042908}, true},
    {"passeBandeBruitAbsoluQ08", mgPasseBande, {.cosinus = true, .degre = false, .qualite = true, .decibel = false}, 81, 1, 0.05, true, 0.005, 60, {1.0, 1000.0, 2.0}, {1.000728613405356, 1000.580395027756, 1.9907935722423207}, true},
    {"passeBandeBruitAbsoluQ09", mgPasseBande, {.cosinus = true, .degre = false, .qualite = true, .decibel = false}, 81, 1, 0.05, true, 0.005, 61, {1.0, 1000.0, 2.0}, {0.9985517401660939, 999.9044145479502, 2.0012949172572734}, true},
    {"passeBandeBruitAbsoluQ10", mgPasseBande, {.cosinus = true, .degre = false, .qualite = true, .decibel = false}, 81, 1, 0.05, true, 0.005, 62, {1.0, 1000.0, 2.0}, {1.0007089882924682, 996.1502737873029, 1.9978124203236924}, true},
    {"passeBandeBruitAbsoluQ11", mgPasseBande, {.cosinus = true, .degre = false, .qualite = true, .decibel = false}, 81, 1, 0.05, true, 0.005, 63, {1.0, 1000.0, 2.0}, {0.9998062485709591, 1000.1657701016479, 1.999028759731381}, true},
    {"passeBandeBruitAbsoluQ12", mgPasseBande, {.cosinus = true, .degre = false, .qualite = true, .decibel = false}, 81, 1, 0.05, true, 0.005, 64, {1.0, 1000.0, 2.0}, {0.9997979466139179, 1000.5444841029419, 1.985816069225077}, true},
    {"passeBandeBruitAbsoluQ13", mgPasseBande, {.cosinus = true, .degre = false, .qualite = true, .decibel = false}, 81, 1, 0.05, true, 0.005, 65, {1.0, 1000.0, 2.0}, {1.0028220508807417, 1000.5100757279267, 2.0137321829351214}, true},
    {"passeBandeBruitAbsoluQ14", mgPasseBande, {.cosinus = true, .degre = false, .qualite = true, .decibel = false}, 81, 1, 0.05, true, 0.005, 66, {1.0, 1000.0, 2.0}, {0.9938963366344444, 998.1816374096533, 1.9898867398282682}, true},
    {"passeBandeBruitAbsoluQ15", mgPasseBande, {.cosinus = true, .degre = false, .qualite = true, .decibel = false}, 81, 1, 0.05, true, 0.005, 67, {1.0, 1000.0, 2.0}, {0.9989426586078837, 1000.8141204278085, 1.9899853306818025}, true},
    {"passeBandeBruitAbsoluQ16", mgPasseBande, {.cosinus = true, .degre = false, .qualite = true, .decibel = false}, 81, 1, 0.05, true, 0.005, 68, {1.0, 1000.0, 2.0}, {1.001688529560097, 1000.6005032243343, 2.014760697977078}, true},
    {"passeBandeBruitAbsoluQ17", mgPasseBande, {.cosinus = true, .degre = false, .qualite = true, .decibel = false}, 81, 1, 0.05, true, 0.005, 69, {1.0, 1000.0, 2.0}, {1.0002557346834242, 999.8049073510433, 2.0041516166178406}, true},
    {"passeBandeBruitAbsoluQ18", mgPasseBande, {.cosinus = true, .degre = false, .qualite = true, .decibel = false}, 81, 1, 0.05, true, 0.005, 70, {1.0, 1000.0, 2.0}, {0.9994095828828509, 1002.0648393590471, 1.9888874670016587}, true},
    {"passeBandeBruitAbsoluQ19", mgPasseBande, {.cosinus = true, .degre = false, .qualite = true, .decibel = false}, 81, 1, 0.05, true, 0.005, 71, {1.0, 1000.0, 2.0}, {0.9982675380758591, 1001.4877946404629, 1.9714826543650157}, true},
    {"passeBandeBruitAbsoluQ20", mgPasseBande, {.cosinus = true, .degre = false, .qualite = true, .decibel = false}, 81, 1, 0.05, true, 0.005, 72, {1.0, 1000.0, 2.0}, {0.9992284099268213, 999.8915451902443, 1.991620292268785}, true},
    {"passeBandeBruitAbsoluM01", mgPasseBande, {.cosinus = true, .degre = false, .qualite = false, .decibel = false}, 81, 1, 0.05, true, 0.005, 73, {1.0, 1000.0, 0.25}, {0.9986913813411112, 1000.1258194590513, 0.2516242550577718}, true},
    {"passeBandeBruitAbsoluM02", mgPasseBande, {.cosinus = true, .degre = false, .qualite = false, .decibel = false}, 81, 1, 0.05, true, 0.005, 74, {1.0, 1000.0, 0.25}, {0.9964753155859417, 1001.2268989162312, 0.2526907383064066}, true},
    {"passeBandeBruitAbsoluM03", mgPasseBande, {.cosinus = true, .degre = false, .qualite = false, .decibel = false}, 81, 1, 0.05, true, 0.005, 75, {1.0, 1000.0, 0.25}, {0.9978081283767761, 1000.9138783548552, 0.2513201370349137}, true},
    {"passeBandeBruitAbsoluM04", mgPasseBande, {.cosinus = true, .degre = false, .qualite = false, .decibel = false}, 81, 1, 0.05, true, 0.005, 76, {1.0, 1000.0, 0.25}, {1.0028947556831123, 1000.1716922530192, 0.2484810052767802}, true},
    {"passeBandeBruitAbsoluM05", mgPasseBande, {.cosinus = true, .degre = false, .qualite = false, .decibel = false}, 81, 1, 0.05, true, 0.005, 77, {1.0, 1000.0, 0.25}, {0.9955478943990422, 998.527725941429, 0.2541451104581762}, true},
    {"passeBandeBruitAbsoluM06", mgPasseBande, {.cosinus = true, .degre = false, .qualite = false, .decibel = false}, 81, 1, 0.05, true, 0.005, 78, {1.0, 1000.0, 0.25}, {1.005404136884192, 1000.9770976171856, 0.24656588203359278}, true},
    {"passeBandeBruitAbsoluM07", mgPasseBande, {.cosinus = true, .degre = false, .qualite = false, .decibel = false}, 81, 1, 0.05, true, 0.005, 79, {1.0, 1000.0, 0.25}, {0.9961693881135121, 998.1898598811048, 0.24931771903071653}, true},
    {"passeBandeBruitAbsoluM08", mgPasseBande, {.cosinus = true, .degre = false, .qualite = false, .decibel = false}, 81, 1, 0.05, true, 0.005, 80, {1.0, 1000.0, 0.25}, {0.9965519613696419, 1000.2243572795578, 0.2516433919257487}, true},
    {"passeBandeBruitAbsoluM09", mgPasseBande, {.cosinus = true, .degre = false, .qualite = false, .decibel = false}, 81, 1, 0.05, true, 0.005, 81, {1.0, 1000.0, 0.25}, {1.0047746848666108, 999.1347184342928, 0.2489583171758557}, true},
    {"passeBandeBruitAbsoluM10", mgPasseBande, {.cosinus = true, .degre = false, .qualite = false, .decibel = false}, 81, 1, 0.05, true, 0.005, 82, {1.0, 1000.0, 0.25}, {0.9985502225333037, 1000.0189861884126, 0.24895029167382476}, true},
    {"passeBandeBruitAbsoluM11", mgPasseBande, {.cosinus = true, .degre = false, .qualite = false, .decibel = false}, 81, 1, 0.05, true, 0.005, 83, {1.0, 1000.0, 0.25}, {1.0058122185611873, 998.3764258086715, 0.24973342018721367}, true},
    {"passeBandeBruitAbsoluM12", mgPasseBande, {.cosinus = true, .degre = false, .qualite = false, .decibel = false}, 81, 1, 0.05, true, 0.005, 84, {1.0, 1000.0, 0.25}, {1.0012688373017242, 1001.2513401680968, 0.2500743765220098}, true},
    {"passeBandeBruitAbsoluM13", mgPasseBande, {.cosinus = true, .degre = false, .qualite = false, .decibel = false}, 81, 1, 0.05, true, 0.005, 85, {1.0, 1000.0, 0.25}, {1.0016177976925933, 998.9747138034137, 0.2512586939602125}, true},
    {"passeBandeBruitAbsoluM14", mgPasseBande, {.cosinus = true, .degre = false, .qualite = false, .decibel = false}, 81, 1, 0.05, true, 0.005, 86, {1.0, 1000.0, 0.25}, {0.9987401537224724, 1002.1403134489819, 0.2494449190175505}, true},
    {"passeBandeBruitAbsoluM15", mgPasseBande, {.cosinus = true, .degre = false, .qualite = false, .decibel = false}, 81, 1, 0.05, true, 0.005, 87, {1.0, 1000.0, 0.25}, {1.00324308366303, 998.7805100233239, 0.24682252258112944}, true},
    {"passeBandeBruitAbsoluM16", mgPasseBande, {.cosinus = true, .degre = false, .qualite = false, .decibel = false}, 81, 1, 0.05, true, 0.005, 88, {1.0, 1000.0, 0.25}, {1.0033867733823234, 1001.2336220038669, 0.24780511580340442}, true},
    {"passeBandeBruitAbsoluM17", mgPasseBande, {.cosinus = true, .degre = false, .qualite = false, .decibel = false}, 81, 1, 0.05, true, 0.005, 89, {1.0, 1000.0, 0.25}, {1.000787719195751, 1000.639608792288, 0.24921156488257817}, true},
    {"passeBandeBruitAbsoluM18", mgPasseBande, {.cosinus = true, .degre = false, .qualite = false, .decibel = false}, 81, 1, 0.05, true, 0.005, 90, {1.0, 1000.0, 0.25}, {0.9967162064283546, 1000.2707740563187, 0.25123064284583635}, true},
    {"passeBandeBruitAbsoluM19", mgPasseBande, {.cosinus = true, .degre = false, .qualite = false, .decibel = false}, 81, 1, 0.05, true, 0.005, 91, {1.0, 1000.0, 0.25}, {1.0052124216083318, 999.3283542539083, 0.24889039369676436}, true},
    {"passeBandeBruitAbsoluM20", mgPasseBande, {.cosinus = true, .degre = false, .qualite = false, .decibel = false}, 81, 1, 0.05, true, 0.005, 92, {1.0, 1000.0, 0.25}, {0.9976643874752514, 998.9181400462304, 0.2496450045799069}, true},
};
