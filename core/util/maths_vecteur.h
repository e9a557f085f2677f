#pragma once
// Vectors of the program: NaN marks a missing value.
#include <vector>

using TVecteur = std::vector<double>;
using TVecteurInt = std::vector<int>;
