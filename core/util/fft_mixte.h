#pragma once
// The Fourier transform of any length N. A length whose prime factors are all at most 61 is split
// into N1 × N2 (both near √N): N2 transforms of N1 points down the columns, a twiddle, then N1
// transforms of N2 points along the rows, each taken four at a time, one per lane of a vector,
// in a buffer that stays in cache; each of those is a self-sorting mixed-radix transform (radices
// 8, 4, 2, 3, 5, 7, 11, 13, and a butterfly for any larger prime). Any other length goes through
// Bluestein's chirp-z: the transform becomes a convolution, computed by two transforms of a length
// of the factors 2, 3, 5 and 7 at least 2N − 1.
//
// Powers of two have their own transform (util/fft.h), whose results these do not replace.
#include <memory>

struct TplanMixte;

// The plan of N points (N >= 1), from a cache that keeps the last few lengths used. Built once,
// never changed after: any number of threads may use it at once.
std::shared_ptr<const TplanMixte> PlanMixte(int N);

// X[k] = facteur · Σₙ x[n]·e^(−2πi·nk/N) for k = 0..N−1, in natural order, into re and im (N
// values each), which may be xr and xi themselves. xi null: the imaginary parts are all zero.
// The inverse transform is that of the values with their real and imaginary parts exchanged,
// which gives the inverse's with theirs exchanged.
void FFTmixteComplexe(const TplanMixte& plan, const double* xr, const double* xi, double* re, double* im,
                      double facteur);

// The whole spectrum (N values) of the N real values x, multiplied by facteur, into re and im,
// which are not x. An even length goes through one complex transform of N/2 points.
void FFTmixteReel(int N, const double* x, double* re, double* im, double facteur);
