#pragma once
// Special functions: gamma, log-gamma, regularised incomplete gamma and beta, the error
// function, the tails of the normal and Student distributions and the Bessel functions of the
// first kind of whole order.
// None of them raises: a point outside the domain gives NaN, an overflow an infinity, and
// both leave a code in erreurFonctionSpeciale, which the caller clears before a series of calls.

enum TerreurSpeciale {
    esAucune,     // no error since the code was last cleared
    esDomaine,    // argument outside the domain of the function
    esDebordement // result too large for a double
};

extern TerreurSpeciale erreurFonctionSpeciale;

// Γ(x); NaN at the poles 0, −1, −2...
double FonctionGamma(double x);
// ψ(x) = Γ'(x)/Γ(x); NaN at the poles 0, −1, −2...
double FonctionDigamma(double x);
// ln |Γ(x)|
double LnGamma(double x);
// Regularised lower incomplete gamma P(a, x) = γ(a, x)/Γ(a), a > 0, x ≥ 0.
double GammaIncomplete(double a, double x);
// Its complement Q(a, x) = 1 − P(a, x), computed without cancellation.
double GammaIncompleteComplement(double a, double x);
// Regularised incomplete beta I_x(a, b), a, b > 0, 0 ≤ x ≤ 1.
double BetaIncomplete(double a, double b, double x);
// erf(x) and erfc(x) = 1 − erf(x).
double FonctionErreur(double x);
double FonctionErreurComplement(double x);
// Two-sided tail of the standard normal law: P(|Z| ≥ |z|).
double ProbaNormale(double z);
// Two-sided tail of Student's law with nu degrees of freedom: P(|T| > |t|);
// 0 with esDomaine when nu < 1.
double ProbaStudent(int nu, double t);
// Its inverse: the t for which P(|T| > t) = p, nu ≥ 1 and 0 < p < 1; NaN otherwise.
double QuantileStudent(int nu, double p);
// Bessel function of the first kind J_n(x) of a whole order n of either sign, for any real x:
// J_-n = (-1)^n J_n and J_n(-x) = (-1)^n J_n(x).
double BesselJ(int n, double x);
