/*
 * Defines the output flags, all off, and an empty sound record.
 */
#include "graph/sortiegraphe.h"

bool impressionEnCours = false;
bool impressionMono = false;
bool imageEnCours = false;
int facteurDecalage = 1;
QString nomFichierSon;
int frequenceSon = 0;
