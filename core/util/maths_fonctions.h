#pragma once
// Numeric functions of the expression language and statistical helpers.
// No function raises: a point outside the domain gives NaN or an infinity.
// The trigonometric functions read and give angles in the unit chosen by angleEnDegre.

// A scalar built-in of the expression language.
using TFonctionMath = double (*)(double);

double FoncAbsolue(double x);
double FoncSigne(double x);
double FoncEchelon(double x);
double FoncOppose(double x);
double FoncInverse(double x);
double FoncArcTangente(double x);
double FoncEntier(double x);
double FoncEntierInf(double x);
double FoncEntierSup(double x);
double FoncFractionnaire(double x);
double FoncArrondi(double x);
double FoncCarre(double x);
double FoncRacine(double x);
double FoncExponentielle(double x);
double FoncLogNeperien(double x);
double FoncLogDecimal(double x);
double SinusAngle(double x);
double CosinusAngle(double x);
double TangenteAngle(double x);
double SinusCardinalAngle(double x);
double FoncDeriveeSinusCardinal(double x);
double FoncBesselCardinal(double x);
double FoncDeriveeBesselCardinal(double x);
double FoncDerivee2SinusCard(double x);
double FoncDerivee2BesselCard(double x);
double FoncErreur(double x);
double FoncAleatoire(double x);
double FoncArcSinus(double x);
double FoncArcCosinus(double x);
double FoncGamma(double x);
double FoncFactorielle(double x);
double FoncDeriveeGamma(double x);
double FoncBruit(double x);
double FoncCosHyper(double x);
double FoncSinHyper(double x);
double FoncTanHyper(double x);
double FoncArgTanHyper(double x);
double FoncArgCosHyper(double x);
double FoncArgSinHyper(double x);
double FoncNon(double x);
double FoncReelle(double x);
double FoncNaN(double x);
double FoncArgument(double x);
double FoncSecondesEnJours(double x);
double FoncMois(double x);
double FoncJour(double x);
double FoncAnnee(double x);
double FoncHeure(double x);
double FoncSexaVersDecimal(double x);

// Multi-argument built-ins.
double Combinaison(int n, int p);
double SignalCreneau(double t, double f, double rapport);
double SignalTriangle(double t, double f, double rapport);
double SignalBitAleatoire(double t, double periode, int nbreBits);
double LoiPoisson(double k, double moyenne);
double DensiteGauss(double x, double m, double s);
double DeriveeGaussMoyenne(double x, double m, double s);
double DeriveeGaussSigma(double x, double m, double s);
double LoiBinomiale(double moyenne, int n, int k);
double FonctionBesselJ(double x, double ordre);
double TestPeigne(double periode, double x);
double RameneIntervalle(double x, double a, double b);

// Two-sided Student factors at 95 % and 99 % for ddl degrees of freedom; 0 below 1.
double StudentT95(int ddl);
double StudentT99(int ddl);
// Two-sided probability of nbreSuites runs in a two-valued sequence of nA and nB items.
double ProbaTestSuites(int nbreSuites, int nA, int nB);
