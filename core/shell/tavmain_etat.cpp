#include "shell/tavmain_etat.h"

bool modifDonnees = false;
QString erreurFichier;
bool lectureEnCours = false;
QString programmeAcquisition;
bool recuperationAutorisee = true;
