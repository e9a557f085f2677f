#pragma once
// Small helpers shared by the settings readers and writers.
#include "util/inifile.h"

#include <QString>
#include <cmath>
#include <limits>

namespace options_detail {

// An integer key whose value must lie in min..max: any other value, like a value that is not a
// number, reads as the default.
inline int LitEntierBorne(const TfichierIni& ini, const QString& section, const QString& cle, int defaut,
                          int min, int max)
{
    const int v = ini.ReadInteger(section, cle, defaut);
    return v < min || v > max ? defaut : v;
}

// An integer forced into min..max.
inline int LitEntierLimite(const TfichierIni& ini, const QString& section, const QString& cle, int defaut,
                           int min, int max)
{
    const int v = ini.ReadInteger(section, cle, defaut);
    return v < min ? min : (v > max ? max : v);
}

// A real written as the nearest integer, ties to even; `defaut` for a value no integer can hold.
inline int ArrondiEntier(double x, int defaut)
{
    if (!std::isfinite(x) || std::fabs(x) >= static_cast<double>(std::numeric_limits<int>::max()))
        return defaut;
    return static_cast<int>(std::nearbyint(x));
}

} // namespace options_detail
