#pragma once
// The titration model of an equivalence marker: on each side of the jump of a pH curve a few
// rows are fitted by pH = p1 ∓ s·log10(|p2 − V|), whose slopes locate the two points of
// contact of the parallel tangents; and the local cubic V(pH) that moves the equivalence point
// onto the data across the steep part. Nothing here draws.
#include "util/maths_vecteur.h"

#include <array>
#include <cstdint>

// Which side of the equivalence a model describes; only the first two are used.
enum tPositionEquivalence : std::uint8_t { pAvant, pApres, pEAvant, pEApres };

class tModeleEquivalence {
public:
    explicit tModeleEquivalence(tPositionEquivalence position = pAvant);

    // Fits p1 and p2 by Gauss–Newton on rows debut..fin of the current page (quantities indexX
    // and indexY) from the parameters set by the caller, then samples the model over the window
    // into Xl, Yl and Yder. True when the fit converged. On failure at the start, on a step
    // beyond infiniReel, on a sum of squares that keeps growing or on a normal matrix that is
    // not positive definite, the curve is left as it was.
    bool EffectueModeleNum();

    // Model value and slope dy/dx at x with the present parameters; NaN where the logarithm
    // has no value.
    double Valeur(double x) const;
    double Pente(double x) const;

    std::array<double, 10> valeurParamE{}; // p1, p2, p3 are the first three
    int debut = 0;                         // rows of the fit window
    int fin = 0;
    // Model value of each row of the window, row debut first: sized to the window, so that any
    // row of a long page can be fitted.
    TVecteur valeurYth;
    double signe = 1; // sign of the logarithm term
    int NParam = 2;
    int indexX = 0; // quantity indexes of the volume and of the pH
    int indexY = 0;
    TVecteur Xl; // the model curve: 41 samples (42 values) of abscissa, value and slope
    TVecteur Yl;
    TVecteur Yder;
    tPositionEquivalence positionEquivalence = pAvant;
    int passes = 0; // passes made by the last fit

private:
    struct Tevaluation;
    // Model values, sum of squares, gradient and normal matrix at the present parameters.
    void Evalue(const TVecteur& x, const TVecteur& y, Tevaluation& e);
};

// Shared by every marker of every graph; they live as long as the program.
extern tModeleEquivalence modeleAvant;
extern tModeleEquivalence modeleApres;

// Fits the abscissa as a cubic of the ordinate on rows b − 2 .. b + 2 of x and y, samples it
// into tY and tX (42 values: 0..20 from y[b−2] to y[b], 20..40 on to y[b+2]), then moves
// (ve, phe) along the line of slope pente onto the cubic by a Newton search on the ordinate.
// False, with ve and phe unchanged, when the rows are missing or invalid, when the cubic is not
// single-valued over the samples, or when the search does not converge within 11 iterations. On
// success phe takes the ordinate found unless it lies more than phe/20 away (a negative phe is
// never replaced), and ve the cubic's abscissa at phe.
bool CubiqueLocale(const TVecteur& y, const TVecteur& x, int b, TVecteur& tY, TVecteur& tX, double& ve,
                   double& phe, double pente);
