// The fit-bound handles and the Fourier interval. Not drawn yet.
#include "graph/graphetav.h"

void TgrapheTav::traceBorne(int, int, TstyleBorne, TColor, int) {}

void TgrapheTav::traceBorneFFT() {}
