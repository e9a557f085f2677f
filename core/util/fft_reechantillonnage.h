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

#include <memory>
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

// The same projection with its normal equations factorised beforehand, in room of their own:
// they depend on the times alone, so that another thread can make them while the grid is still
// being computed. The values are those ProjetteSurLignes gives.
class TfacteursProjection {
public:
    TfacteursProjection();
    ~TfacteursProjection();
    TfacteursProjection(const TfacteursProjection&) = delete;
    TfacteursProjection& operator=(const TfacteursProjection&) = delete;

    // Room for the equations of this many rows, taken on the calling thread: blocks that a
    // thread of its own took would stay in that thread's heap once freed.
    void Reserve(int lignes);
    // The equations of rows debut..fin of `temps` (which must stay as they are until the
    // projection) on the grid of N times over the period P; false where ProjetteSurLignes would
    // find them unfit.
    bool Factorise(const TVecteur& temps, int debut, int fin, int N, double P);
    // ProjetteSurLignes on the rows last factorised: false when none were, or the grids or
    // outputs are too short. The grids are work room afterwards.
    bool Projette(std::span<TVecteur* const> grilles, std::span<TVecteur* const> sorties) const;

private:
    struct Systeme;
    std::unique_ptr<Systeme> systeme_;
    bool factorise_ = false;
    const TVecteur* temps_ = nullptr;
    int debut_ = 0, fin_ = -1, N_ = 0;
    double P_ = 0;
};
