#include "shell/tavmain_etat.h"

bool modifDonnees = false;
QString erreurFichier;
bool lectureEnCours = false;
bool recuperationAutorisee = true;
