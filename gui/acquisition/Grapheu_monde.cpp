/*
 * Turns axis values into pixels and back; the clamp before the cast keeps huge products within
 * int, where the conversion would be undefined.
 */
#include "acquisition/Grapheu_monde.h"

#include <algorithm>
#include <cmath>

namespace grapheu {

int ArrondiPixel(double x)
{
    constexpr double limite = 1e7;
    if (std::isnan(x))
        return 0;
    return static_cast<int>(std::nearbyint(std::clamp(x, -limite, limite)));
}

void TmondeLineaire::ToScreen(float xr, int& xi) const
{
    xi = ArrondiPixel(a * xr + b);
}

void TmondeLineaire::ToReal(int xi, float& xr) const
{
    xr = float((xi - b) / a);
}

} // namespace grapheu
