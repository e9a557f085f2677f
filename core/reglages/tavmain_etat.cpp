/*
 * Defines shared program-state globals; while dispositionDocument is set, DispositionEffective
 * returns 4, the manual layout, and leaves the user's dispositionFenetres unchanged.
 */
#include "reglages/tavmain_etat.h"

#include "reglages/options_reglages.h"

TdrapeauModifie modifDonnees;
QString erreurFichier;
bool lectureEnCours = false;
bool ajoutEnCours = false;
bool finAjoutEnCours = false;
bool erreurCompilation = false;
QString programmeAcquisition;
bool recuperationAutorisee = true;
bool dispositionDocument = false;

int DispositionEffective()
{
    return dispositionDocument ? 4 : dispositionFenetres;
}
