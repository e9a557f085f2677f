#pragma once
// The rules of the options dialog's controls: how their items stand for the settings they show,
// and the arrows of the derivative settings.

// "Font size for calculation areas": items 10, 12, 14.
int ItemTailleFonteMemo(int taille);
int TailleFonteMemoItem(int item);
// Printer "Font size": items 10, 12.
int ItemTailleFonteImpression(int taille);
int TailleFonteImpressionItem(int item);
// The arrows of the number of derivative points (odd, 3..15); False when nothing changed.
bool DiminuePointsDerivee();
bool AugmentePointsDerivee();
// The derivative method item (0 affine, 1 parabolic, 2 cubic); a cubic needs at least 5 points.
void ChoisitDegreDerivee(int item);
