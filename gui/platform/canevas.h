#pragma once
// The canvas of the drawing code is a QPainter; these give it the pen and brush styles that
// settings and documents store by number.
#include "reglages/options_reglages.h"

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

// How a pen's pixels combine with those already drawn: replace them, merge them (bitwise or), or
// invert them where the pen is black (not-xor: drawing the same figure twice restores the picture).
enum TpenMode : std::uint8_t { pmCopy, pmMerge, pmNotXor };

class QPainter;

namespace plateforme {

Qt::PenStyle StylePlume(TPenStyle style);
// Sets the pen mode of the painter. Outputs that cannot combine pixels (printers, PDF and SVG
// files) draw every mode as a copy.
void AppliqueModePlume(QPainter& peintre, TpenMode mode);
// A code outside the brush styles gives a solid brush.
Qt::BrushStyle StyleBrosse(int code);

} // namespace plateforme
