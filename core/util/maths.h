#pragma once
// Numeric library: vectors with missing values, linear systems, complex numbers,
// sampled-curve numerics, smoothing and splines, numeric functions and special functions.
#include "util/maths_vecteur.h"
#include "util/maths_lineaire.h"
#include "util/maths_courbe.h"
#include "util/maths_lissage.h"
#include "util/maths_fonctions.h"
#include "util/maths_gamma.h"
