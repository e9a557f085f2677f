#pragma once
// The rules of the vectors and graph unit dialogs that need no widget: the quantities offered as
// velocity or acceleration components, the marks that make a quantity the velocity or the
// acceleration of a position, and the graph unit a typed text gives.
#include "model/compile_types.h"
#include "util/tavutil_texte.h"

#include <QString>

class Tgrandeur;

// The variables of the table but its first quantity, in table order.
TstrListe ListeVariablesVecteurs();
// When nom names a quantity (not the first of the table), it becomes the velocity (gm_vitesse) or
// the acceleration (gm_acceleration) of position; any other quantity that carried that mark for
// the same position goes back to gm_position. A name of no quantity, or no position, changes
// nothing.
void MarqueVecteur(const QString& nom, TgenreMecanique genre, const Tgrandeur* position);
// The graph unit stored for a typed text: its signs and digits as superscripts when the unit is
// imposed, else empty.
QString UniteGrapheSaisie(bool imposee, const QString& texte);
