#pragma once
// The missing value of every computation: one constant for the whole program, so that no file
// keeps its own copy (copies clash when several files are compiled as one).
#include <limits>

inline constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
