#pragma once
// Vectors of the program: NaN marks a missing value; a value is valid when it is finite.
#include <array>
#include <cassert>
#include <cmath>
#include <span>
#include <vector>

using TVecteur = std::vector<double>;
using TVecteurInt = std::vector<int>;

// A fixed array whose indices run from Premier to Dernier, for the tables that are counted
// from 1 throughout the program (model lines 1..4, parameters of a graphic model 1..5).
template <typename T, int Premier, int Dernier> struct TtableauBorne {
    static_assert(Premier <= Dernier);
    static constexpr int premier = Premier;
    static constexpr int dernier = Dernier;

    std::array<T, Dernier - Premier + 1> valeurs{};

    T& operator[](int i)
    {
        assert(i >= Premier && i <= Dernier);
        return valeurs[static_cast<std::size_t>(i - Premier)];
    }
    const T& operator[](int i) const
    {
        assert(i >= Premier && i <= Dernier);
        return valeurs[static_cast<std::size_t>(i - Premier)];
    }
    auto begin() { return valeurs.begin(); }
    auto end() { return valeurs.end(); }
    auto begin() const { return valeurs.begin(); }
    auto end() const { return valeurs.end(); }
};

// One row of up to five parameters, indexed 1..5.
using TmatriceLigne = TtableauBorne<double, 1, 5>;
// Number of a model line and of its row interval: 1..4.
using TCodeIntervalle = int;
// Four vectors handled together, indexed by TCodeIntervalle.
using TvecteurExtrapole = TtableauBorne<TVecteur, 1, 4>;

// Settings of the numeric library read by several parts of the program.
extern bool angleEnDegre;      // angles of expressions, axes and units are in degrees
extern int nbrePointsDerivee;  // window of the sliding-polynomial derivative (odd, 3..15)
extern int degreDerivee;       // degree of that polynomial: 1 affine, 2 parabolic, 3 cubic
extern bool deriveeAuxBords;   // derivatives are also given for the first and last half-window
extern int ordreLissage;       // default order of the column smoothing functions
extern double tolerancePeigne; // tolerance of the comb test, set by page recalculation

// The "infinite" limit of graph scales and of the compiler.
inline constexpr double infiniReel = 1e36;

inline bool NombreValide(double x)
{
    return std::isfinite(x);
}

inline bool NombreInvalide(double x)
{
    return !std::isfinite(x);
}

// Extremes of v[debut..fin], fin included, over the valid values. When none is valid both
// receive v[fin]. The range is cut to the elements of v; an empty range gives NaN.
void MinMaxVecteur(const TVecteur& v, double& max, double& min, int debut, int fin);
// Extremes of the first nbre values, skipping only NaN; both 0 when every value is NaN.
void MinMaxTableau(std::span<const double> valeurs, int nbre, double& min, double& max);

// dest becomes an independent copy of source, length included.
void CopieVecteur(TVecteur& dest, const TVecteur& source);
// dest grows to the length of source when shorter and receives its values; a longer dest
// keeps its further values.
void RecopieVecteur(TVecteur& dest, const TVecteur& source);
// v grows to n elements (new ones are 0) when it has fewer; it never shrinks.
void AgranditVecteur(TVecteur& v, int n);
// The same, the new elements set to valeur.
void AgranditVecteur(TVecteur& v, int n, double valeur);
// v grows to n elements set to valeur when it has fewer, its new room laid on huge pages where it
// is long: filling a column of millions of values then costs a few page faults, not thousands.
void DimensionneVecteur(TVecteur& v, std::size_t n, double valeur);
// v holds room for n values, its values kept. Fresh room of a long vector is laid on huge pages
// and mapped before it is written; CopieVecteur and AgranditVecteur take their room so.
void ReserveVecteur(TVecteur& v, std::size_t n);
// Exchanges the storage of the two vectors.
void EchangeVecteurs(TVecteur& a, TVecteur& b);

void EchangeReels(double& a, double& b);
void EchangeEntiers(int& a, int& b);
// Exchanges a and b when b < a.
void OrdonneEntiers(int& a, int& b);
// Exchanges a and b when a > b; leaves them when either is invalid.
void OrdonneReels(double& a, double& b);

// x^n by repeated squaring; x^0 = 1 and a negative n gives 1/x^(-n).
double PuissanceEntiere(double x, int n);
// 10^n, the factor of a power of ten of units and scales (10^-3 is 1/1000).
double Puissance10(int n);
// The largest power of two not above n (0 for n < 1).
int PuissanceDeuxInf(int n);
// The smallest power of two not below n (1 for n <= 1); at most 2^30.
int PuissanceDeuxSup(int n);
// n := x rounded to the nearest integer, ties to even; true when |x - n| < 1e-6.
// A NaN or out-of-range x gives false with n = 0.
bool NombreEntier(double x, int& n);

// x := x in radians when angles are in degrees.
void AngleEnRadian(double& x);
// x, given in radians, in the angle mode of the program.
double RadianEnAngle(double x);
// The angle of the point (x, y) in the angle mode; on the y axis (x = 0) it is -pi/2 below
// the origin and +pi/2 otherwise, the origin included.
double ArcTan2Angle(double y, double x);
// phase[0..n-1] := x[0..n-1] with whole turns (360 in degrees, 2π in radians) taken out, so that
// no step between neighbouring rows exceeds half a turn; a jump of exactly half a turn rounds to
// an even number of turns. A missing row is stepped over: the next row is compared with the last
// valid one. x and phase may be the same array.
void PhaseContinueAngle(const double* x, double* phase, int n);
