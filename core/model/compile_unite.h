#pragma once
// The unit of an expression, computed over its tree.
#include "util/uniteker.h"

class TuniteCalc : public Tunite {
public:
    using Tunite::Tunite;
};
