#pragma once
// The vectorised inner loops of the Fourier transform, kept apart from its tables and its public
// routines (util/fft.h). Real and imaginary parts are separate arrays, as everywhere in the unit.
//
// Twiddle tables by stage: entry m/2 + j holds cos and sin of ∓2πj/m (the sign of the transform)
// for every span m = 2, 4, ... up to the table's length, so that each stage reads its twiddles
// contiguously whatever the length transformed.

// Complex transform of n values (a power of two, at most the length of the stage tables) in place,
// input in bit-reversed order, output in natural order; every output is multiplied by `facteur`.
void FFTnoyauComplexe(double* re, double* im, int n, const double* cosEtages, const double* sinEtages,
                      double facteur);

// The spectrum of N real values x in natural order (N >= 8, a power of two, the length of the
// tables), multiplied by `facteur`, into re and im (N values each): the complex transform of
// the N/2 values x[2m] + i·x[2m+1] and the last step below. r is the bit reversal of N.
void FFTnoyauReel(const double* x, double* re, double* im, int N, const int* r, const double* cosEtages,
                  const double* sinEtages, double facteur);

// Last step of the transform of N real values: on entry re[0..N/2) and re[N/2..N) hold the real
// and imaginary parts of the complex transform Z of the N/2 values (even, odd) of the signal; on
// exit re and im hold the whole spectrum of the N values, multiplied by `facteur`. tc and ts hold
// cos and sin of ∓2πk/N for k < N/2.
void FFTnoyauReelFinal(double* re, double* im, int N, const double* tc, const double* ts, double facteur);

// No value of x[0..n) differs from zero.
bool FFTnoyauToutNul(const double* x, int n);

// y[r[k]] = x[k] for k < n (a power of two), r the bit reversal of n.
void FFTnoyauBitsInverses(const double* x, double* y, int n, const int* r);
