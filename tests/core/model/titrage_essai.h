#pragma once
// The pH of a strong acid titrated by a strong base, from the charge balance
// [H3O+] − Ke/[H3O+] = (Ca·Va − Cb·Vb) / (Va + Vb): 10 mL of acid at 0.1 mol/L, base at
// 0.1 mol/L, so that the equivalence stands at Vb = 10 mL and pH 7.
#include <cmath>
#include <vector>

inline double PhTitrage(double vb)
{
    constexpr double ca = 0.1;
    constexpr double va = 10;
    constexpr double cb = 0.1;
    constexpr double ke = 1e-14;
    const double d = (ca * va - cb * vb) / (va + vb);
    const double h = (d + std::sqrt(d * d + 4 * ke)) / 2;
    return -std::log10(h);
}

// Volumes from 0 by pas up to fin (included) and their pH.
inline void CourbeTitrage(double pas, double fin, std::vector<double>& v, std::vector<double>& ph)
{
    v.clear();
    ph.clear();
    for (int i = 0; i * pas <= fin + 1e-9; ++i) {
        v.push_back(i * pas);
        ph.push_back(PhTitrage(i * pas));
    }
}
