// The special plot modes of curves (bit traces, intensity bands, indicator colours, wavelength
// band, sonogram, statistics histogram, texts, residuals, vectors) and the wire frame between
// superposed pages. None is drawn yet: a curve shows its lines and markers only.
#include "graph/graphetav.h"

bool TgrapheTav::TraceBits(TCourbe&, TColor)
{
    return false;
}

void TgrapheTav::TraceIntensite(TCourbe&) {}

void TgrapheTav::TraceIndicateur(TCourbe&) {}

void TgrapheTav::TraceBandeSpectre(TCourbe&) {}

void TgrapheTav::TraceSonagramme(TCourbe&) {}

void TgrapheTav::TraceStat(TCourbe&, TColor) {}

void TgrapheTav::TraceTexte(TCourbe&, TColor) {}

void TgrapheTav::TraceResidus(TCourbe&, TColor) {}

void TgrapheTav::TraceVecteurs(TCourbe&, int, TColor) {}

void TgrapheTav::TraceFilDeFer() {}

TColor TgrapheTav::CouleurIndicateur(double)
{
    return clBlack;
}

bool TgrapheTav::IndicateurIncolore() const
{
    return false;
}
