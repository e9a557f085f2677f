/*
 * Converts between dialog items and font sizes, an unlisted size such as 11 falling on a default
 * item, and steps the global derivative settings within their limits.
 */
#include "shell/options_dialogue.h"
#include "util/maths_vecteur.h"

int ItemTailleFonteMemo(int taille)
{
    return taille == 10 ? 0 : (taille == 14 ? 2 : 1);
}

int TailleFonteMemoItem(int item)
{
    return item == 0 ? 10 : (item == 2 ? 14 : 12);
}

int ItemTailleFonteImpression(int taille)
{
    return taille == 12 ? 1 : 0;
}

int TailleFonteImpressionItem(int item)
{
    return item == 1 ? 12 : 10;
}

bool DiminuePointsDerivee()
{
    if (nbrePointsDerivee <= 3)
        return false;
    nbrePointsDerivee -= 2;
    return true;
}

bool AugmentePointsDerivee()
{
    if (nbrePointsDerivee >= 15)
        return false;
    nbrePointsDerivee += 2;
    return true;
}

void ChoisitDegreDerivee(int item)
{
    // The item is clamped, then shifted by one: 2 gives degree 3, 7 as well.
    degreDerivee = (item < 0 ? 0 : (item > 2 ? 2 : item)) + 1;
    if (degreDerivee == 3 && nbrePointsDerivee < 5)
        nbrePointsDerivee = 5;
}
