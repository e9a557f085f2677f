#pragma once
// The record of rows debut..fin taken as one period of a signal, linearly interpolated onto the N
// evenly spaced times of a transform, and the way back from those N times to the rows.
//
// The period is P = n × the mean step of the rows (n = fin − debut + 1): the interval after the
// last row joins it to the first row of the next period, as the transform repeats its points. The
// way back is the least-squares inverse of the interpolation: the values at the rows whose
// interpolation comes nearest to the N values given. A spectrum brought back unchanged gives the
// rows' own values, whatever the count of rows; plain linear interpolation between the N times
// would smooth them twice over.
#include "util/maths_vecteur.h"

#include <span>

// The period of rows debut..fin as the resampling takes it.
double PeriodeReechantillonnage(const TVecteur& temps, int debut, int fin);

// The N values at times temps[debut] + j·P/N (j = 0..N−1) into fenetre[0..N−1], those times into
// lisse[0..N−1]; index N gets the start of the next period. The vectors are grown to N + 1 values.
void ReechantillonnePeriodique(const TVecteur& temps, const TVecteur& signal, int debut, int fin, int N,
                               double P, TVecteur& lisse, TVecteur& fenetre);

// For each of the one or two grids k, sorties[k][debut + i] (i = 0..n−1) := the values at the
// rows whose interpolation onto the grid of ReechantillonnePeriodique comes nearest to
// grilles[k][0..N−1]. The grids are work room afterwards, and so is `travail` (n values at least)
// with one grid. False when the rows do not fix those values (times not increasing, a row that
// no time of the grid reaches): the outputs' rows then hold nothing of use, and the caller
// interpolates the grid instead, which must then be kept apart.
bool ProjetteSurLignes(const TVecteur& temps, int debut, int fin, int N, double P,
                       std::span<TVecteur* const> grilles, std::span<TVecteur* const> sorties,
                       TVecteur& travail);
