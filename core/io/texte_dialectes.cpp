// The instrument dialects of the hand-over text: the oscilloscope listing, the export of
// "Vernier Format 2", the pointing table and the weather station's two-line header. Their readers
// are not written yet: each test answers "not this kind", so that the standard header and the
// headerless table read every text.
#include "io/texte_echange.h"

bool TechangeTexte::TestVellman()
{
    return false;
}

void TechangeTexte::ChargeVellman() {}

bool TechangeTexte::TestVernier()
{
    return false;
}

bool TechangeTexte::TestPointages()
{
    return false;
}

void TechangeTexte::LitNomsMeteo(const QString&) {}
