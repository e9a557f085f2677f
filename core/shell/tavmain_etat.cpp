#include "shell/tavmain_etat.h"

std::uint8_t modeAcquisition = acqClavier;
bool modifDonnees = false;
QString erreurFichier;
bool lectureEnCours = false;
bool recuperationAutorisee = true;
