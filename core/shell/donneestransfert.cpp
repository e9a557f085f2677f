/*
 * Gives every curve slot and axis world a usable starting value.
 */
#include "shell/donneestransfert.h"

TdonneesTransfert::TdonneesTransfert()
{
    // Slots count from 1, and the same rank indexes the default colour and marker tables.
    for (int i = 1; i <= maxOrdonnee; ++i) {
        nomX[i] = QStringLiteral("X");
        nomY[i] = QStringLiteral("Y");
        iMonde[i] = mondeY;
        Trace[i] = {trLigne};
        Ligne[i] = LiDroite;
        Couleur[i] = couleurOrdonnee[static_cast<std::size_t>(i)];
        Style[i] = psSolid;
        Motif[i] = motifOrdonnee[static_cast<std::size_t>(i)];
        codeCouleur[i] = tSigne;
    }
    Grad.fill(gLin);
    Zero.fill(true);
    MinidB.fill(0);
    AxeInverse.fill(false);
}
