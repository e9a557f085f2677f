#pragma once
// Curves of the models drawn by the graph windows, and the crossing of two models.
//
// The samplers evaluate the model with the current values of the quantities: the caller has
// loaded the page's constants and parameters. They write into the caller's vectors, which are
// grown when they are too short for the points made, and give the index of the last point.
#include "model/compile_types.h"
#include "util/maths_vecteur.h"

// A model of the graph of variables between miniX and maxiX: 193 points evenly spread (in
// ratio with logX), more where the curve bends, as many as X holds (or, when place is given,
// place + 1, X and Y then grown only as far as the points go); points where the model gives no
// value are left out, and the rest are sorted by abscissa.
void GenereM(Tmodele& modele, TVecteur& X, TVecteur& Y, double miniX, double maxiX, bool logX,
             int& PointFinal, int place = -1);
// A model of the graph of parameters on 257 evenly spread points; PointFinal is always 256.
void GenereMGlb(Tmodele& modele, TVecteur& X, TVecteur& Y, double miniX, double maxiX, bool logX,
                int& PointFinal);
// 341 points of the quantities axeX and axeY computed along the model, its abscissa (or the
// measured quantity that abscissa rests on) running over its range on page p.
void GenereEquation(Tmodele& modele, TVecteur& X, TVecteur& Y, Tgrandeur& axeX, Tgrandeur& axeY, TCodePage p,
                    int& PointFinal);
// The curve (x(t), y(t)) of models 1 and 2 of tabModeles, t being quantity 0 from mini to maxi,
// refined where it bends and sorted by t.
void GenereParametrique(TVecteur& X, TVecteur& Y, double mini, double maxi, int& PointFinal);
// Where f1 and f2 cross between xdebut and xfin on the page, by halving the interval down to the
// precision of the abscissa; x and y are NaN when their difference has the same sign at both ends.
// The bounds and x are in the unit of the abscissa's column, y is the value of f1.
void IntersectionModeles(TCodePage page, TcodeGrandeur indexX, Telement* f1, Telement* f2, double xdebut,
                         double xfin, double& y, double& x);
