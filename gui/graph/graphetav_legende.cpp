// The legend of superposed pages. Not drawn yet.
#include "graph/graphetav.h"

void TgrapheTav::TraceIdentPages() {}
