/*
 * Stores lambdas in the callback fields of two dialogs; no dialog opens here, only later when a
 * hook is called.
 */
#include "graphwin/dialoguesgraphe.h"

#include "graphwin/coordonneesphys.h"
#include "graphwin/optioncouleur.h"
#include "graphwin/optionsvitesse.h"
#include "graphwin/unitgraphe.h"
#include "shell/optionsdlg.h"

void CableDialoguesGraphe(TFcoordonneesPhys* coordonnees, TOptionsDlg* options)
{
    if (coordonnees != nullptr) {
        // A reference, so the assignments land in the dialog's own hooks; a copy would be lost on
        // return.
        TcrochetsCoordonnees& crochets = coordonnees->crochets;
        crochets.couleursDefaut = [](QWidget* parent) { ExecuteOptionCouleur(parent, nullptr); };
        crochets.optionsVitesse = [](QWidget* parent, Tgrandeur* x, Tgrandeur* y) {
            return ExecuteOptionsVitesse(parent, x, y);
        };
        crochets.uniteImposee = [](QWidget* parent, Tgrandeur* x, Tgrandeur* y) { ExecuteUnitGraphe(parent, x, y); };
    }
    // The lambda copies the pointer, not this function's parameter, so it stays usable after the
    // return for as long as the dialog lives.
    if (options != nullptr)
        options->OptionCouleurDlg = [options] { ExecuteOptionCouleur(options, nullptr); };
}
