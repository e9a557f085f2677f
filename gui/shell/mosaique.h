#pragma once
// The places of the windows of a tiled layout. The vertical tile puts the windows side by side and
// the horizontal tile one under the other, as long as each window gets the least size it needs;
// with more windows than that, the vertical tile makes columns of several windows and the
// horizontal tile rows of several windows, as few as give each window its least size, or as near
// to it as the area allows.
#include <QRect>
#include <QSize>

#include <vector>

// The least size of the graphs of a child window: a window in a layout keeps at least that much
// for each graph it shows, once its panels have given way.
inline constexpr QSize tailleTraceMinimale(200, 150);
// The width down to which a window's side panel (a fit panel, a table of results) narrows before
// its graph goes below tailleTraceMinimale.
inline constexpr int largeurPanneauCede = 100;

// The places, in the order of `minimums` (the least size of each window, its frame included), of
// windows tiled over `zone`: vertically (disposition 2) or horizontally (3).
std::vector<QRect> PlacesMosaique(int disposition, const QRect& zone, const std::vector<QSize>& minimums);
