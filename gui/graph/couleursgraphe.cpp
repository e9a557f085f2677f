#include "graph/couleursgraphe.h"

#include "graph/sortiegraphe.h"
#include "shell/options_reglages.h"

int IndexCouleurPage(int a)
{
    return ((a % nbreCouleursPage) + nbreCouleursPage) % nbreCouleursPage;
}

TColor CouleurPageDefaut(int a)
{
    if (impressionMono) {
        return clBlack;
    }
    TColor& c = couleurCourbe[static_cast<std::size_t>(IndexCouleurPage(a))];
    if (c == clWindow) {
        c = clActiveCaption;
    }
    return c;
}
