/*
 * Maps stored pen and brush style numbers to Qt's styles through two stateless switches.
 */
#include "platform/canevas.h"

namespace plateforme {

Qt::PenStyle StylePlume(TPenStyle style)
{
    switch (style) {
    case psSolid:
    // Qt has no inside-frame style, so this one draws as a plain solid line.
    case psInsideFrame:
        return Qt::SolidLine;
    case psDash:
        return Qt::DashLine;
    case psDot:
        return Qt::DotLine;
    case psDashDot:
        return Qt::DashDotLine;
    case psDashDotDot:
        return Qt::DashDotDotLine;
    case psClear:
        return Qt::NoPen;
    }
    // Reached only when a stored number matches none of the pen styles above.
    return Qt::SolidLine;
}

Qt::BrushStyle StyleBrosse(int code)
{
    switch (code) {
    case bsClear:
        return Qt::NoBrush;
    case bsHorizontal:
        return Qt::HorPattern;
    case bsVertical:
        return Qt::VerPattern;
    case bsFDiagonal:
        return Qt::FDiagPattern;
    case bsBDiagonal:
        return Qt::BDiagPattern;
    case bsCross:
        return Qt::CrossPattern;
    case bsDiagCross:
        return Qt::DiagCrossPattern;
    // Takes bsSolid together with unknown codes, since the parameter is a plain int.
    default:
        return Qt::SolidPattern;
    }
}

} // namespace plateforme
