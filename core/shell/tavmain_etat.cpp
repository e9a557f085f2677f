/*
 * Defines shared document state, initially unmodified, with no read running and recovery allowed.
 */
#include "shell/tavmain_etat.h"

bool modifDonnees = false;
QString erreurFichier;
bool lectureEnCours = false;
bool ajoutEnCours = false;
QString programmeAcquisition;
bool recuperationAutorisee = true;
