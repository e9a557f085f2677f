#pragma once
// The canvas of the drawing code is a QPainter; these give it the pen and brush styles that
// settings and documents store by number.
#include "shell/options_reglages.h"

#include <Qt>
#include <cstdint>

// Brush styles: solid, none, then the hatches.
enum TBrushStyle : std::uint8_t {
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal, // lines going down from left to right
    bsBDiagonal, // lines going up from left to right
    bsCross,
    bsDiagCross
};

namespace plateforme {

Qt::PenStyle StylePlume(TPenStyle style);
// A code outside the brush styles gives a solid brush.
Qt::BrushStyle StyleBrosse(int code);

} // namespace plateforme
