#pragma once
// The small plot classes of the acquisition windows, which draw without the graph kernel: a
// linear pixel map, the plot of a sound and the plot of intensity profiles; with the mouse modes
// of the chronophotography and video windows.
#include "acquisition/Grapheu_monde.h"
#include "acquisition/Grapheu_optique.h"
#include "acquisition/Grapheu_son.h"

#include <QPointF>
#include <array>
#include <cstdint>

namespace grapheu {

// What a mouse drag does in the chronophotography and video windows.
enum TstyleDrag : std::uint8_t {
    bsNone,
    bsMesure,
    bsOrigine,
    bsEchelle1,
    bsEchelle2,
    bsChrono,
    bsChronoInit,
    bsAxeX,
    bsAxeY,
    bsSuppr,
    bsPlay
};
inline constexpr int nbreStylesDrag = bsPlay + 1;

// One point per mouse mode.
using TarrayPoint = std::array<QPointF, nbreStylesDrag>;

} // namespace grapheu
