#pragma once
// The room the columns of a page hold. NmesMax, the capacity, is a power of two; the columns
// themselves hold room for the rows a page was set to at once, or twice their former room when it
// grew row by row, and never more than NmesMax+1 values: a page set to 10^5 rows holds 10^5 rows,
// not 2^17. The zero column (incertNulle) always has exactly that room.
#include "model/compile_page.h"

#include <cstddef>

// Values every column of the page holds room for (at most NmesMax+1).
inline std::size_t TailleColonnes(const Tpage& page)
{
    return page.incertNulle.size();
}
