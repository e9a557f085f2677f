// The markers of the pages with their value labels, and the values read by the data cursors and
// the model crosshair. Not drawn yet.
#include "graph/graphetav.h"

void TgrapheTav::TraceMarquesPage(int) {}

void TgrapheTav::TraceMarquesParam() {}

void TgrapheTav::TraceCurseursData() {}

void TgrapheTav::TraceReticuleModele() {}
