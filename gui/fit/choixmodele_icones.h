#pragma once
// Small pictures of the shape of each predefined model kind, drawn by the program itself, for
// the buttons and the page tabs of the model choice dialog.
#include "fit/modelegr.h"

#include <QIcon>

// The curve of the kind over light axes, in a square of taille pixels.
QIcon IconeModeleGr(TgenreModeleGr genre, int taille);
// "f(x)": a model the user types.
QIcon IconeModeleManuel(int taille);
