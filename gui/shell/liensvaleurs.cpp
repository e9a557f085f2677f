#include "shell/liensvaleurs.h"

TliensValeurs liensValeurs;

QStringList LignesMemoValeurs()
{
    return liensValeurs.LignesMemo ? liensValeurs.LignesMemo() : QStringList();
}

void FixeLignesMemoValeurs(const QStringList& lignes)
{
    if (liensValeurs.FixeLignesMemo)
        liensValeurs.FixeLignesMemo(lignes);
}

void AjouteLignesMemoValeurs(const QStringList& lignes)
{
    if (lignes.isEmpty() || !liensValeurs.LignesMemo)
        return;
    FixeLignesMemoValeurs(LignesMemoValeurs() + lignes);
}

void RecompileValeurs()
{
    if (liensValeurs.Recompile)
        liensValeurs.Recompile();
}
