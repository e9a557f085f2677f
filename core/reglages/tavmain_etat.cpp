#include "reglages/tavmain_etat.h"

bool modifDonnees = false;
QString erreurFichier;
bool lectureEnCours = false;
bool ajoutEnCours = false;
bool erreurCompilation = false;
QString programmeAcquisition;
bool recuperationAutorisee = true;
