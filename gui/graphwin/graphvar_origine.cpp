// The change of origin of the abscissa: the click of the origin tool, then, once the mouse
// handler has returned, the dialog and the shift of the current page or its shifted copy.
#include "graphwin/graphvar.h"

#include "graph/graphetav.h"
#include "graphwin/origine.h"
#include "model/compile_document.h"
#include "model/compile_origine.h"
#include "model/compile_page.h"
#include "model/compile_recalcul.h"
#include "model/notification.h"
#include "reglages/tavmain_etat.h"
#include "shell/liensvaleurs.h"
#include "util/tavutil_messages.h"

void TFgrapheVariab::RelacheOrigine(TgrapheTav& G, int X, int Y)
{
    RetraceCurseur(indexGrCourant);
    double y = 0;
    G.MondeRT(X, Y, mondeY, xOrigine, y);
    AffecteCurseur(curSelect);
    PosteMessage(WM_TAV_ORIGINE, 0);
}

void TFgrapheVariab::WMTavOrigine()
{
    Tpage* page = pageCourante >= 1 && pageCourante <= NbrePages ? tabPages[pageCourante].get() : nullptr;
    const auto q = static_cast<TcodeGrandeur>(GrapheCourant->coordonnee[1].codeX);
    if (page == nullptr || q >= NbreGrandeurs)
        return;
    TOrigineDlg& dialogue = OrigineDlgCree(this);
    dialogue.index = q;
    const int resultat = dialogue.exec();
    if (resultat == TOrigineDlg::resultatOui) {
        DecaleOrigine(*page, q, xOrigine);
        // What is computed from the abscissa follows it.
        RecalculP(*page);
        page->AffecteVariableP(false);
    } else if (resultat == TOrigineDlg::resultatNon) {
        const TcopieOrigine copie = CopieOrigine(*page, q, xOrigine, dialogue.LigneCompile);
        if (!copie.ok) {
            AfficheErreur(copie.erreur, 0);
            return;
        }
        if (copie.grandeurCreee) {
            AjouteLignesMemoValeurs({dialogue.LigneCompile});
            EnvoieMessageMaj(MajGrandeur);
        }
    } else {
        return;
    }
    modifDonnees = true;
    EnvoieMessageMaj(MajOrigine);
}
