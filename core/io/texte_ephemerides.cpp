// The ephemeris listings among the text table files. Their reader is not written yet: no file is
// taken for one, and the text-table reader reads them as plain tables.
#include "io/texte_echange.h"

bool TechangeTexte::EstEphemerides(const QString&, bool& miriade)
{
    miriade = false;
    return false;
}

bool TechangeTexte::ImporteEphemerides(bool)
{
    return false;
}
