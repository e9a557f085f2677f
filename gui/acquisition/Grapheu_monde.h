#pragma once
// A linear map between a physical coordinate and a pixel: pixel = a × value + b. It has nothing
// to do with the graph kernel's axis scale.
#include <QRect>

namespace grapheu {

class TmondeLineaire {
public:
    float mini = 0; // the physical interval of the axis
    float maxi = 1;
    double a = 1;
    double b = 0;

    // The pixel of xr, rounded to the nearest integer.
    void ToScreen(float xr, int& xi) const;
    void ToReal(int xi, float& xr) const;
};

// x × a + b as a pixel, rounded half to even; values far outside any screen are held at a
// distance the painter still draws, and NaN gives 0.
int ArrondiPixel(double x);

// The right and bottom edges of a plot area, as far from its left and top as it is wide and high.
inline int Droite(const QRect& r)
{
    return r.x() + r.width();
}
inline int Bas(const QRect& r)
{
    return r.y() + r.height();
}

} // namespace grapheu
