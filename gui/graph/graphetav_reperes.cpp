// The annotations that stand for the page markers of the document. None is made yet.
#include "graph/graphetav.h"

void TgrapheTav::SetRepere() {}
