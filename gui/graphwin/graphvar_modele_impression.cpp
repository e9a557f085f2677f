// The print of a fit: the main graph, the model text and the results of the pages.
#include "graphwin/graphvar.h"

#include "graph/graphetav.h"
#include "model/compile_document.h"
#include "model/compile_page.h"
#include "platform/impression.h"
#include "util/erreurs.h"
#include "util/tavutil_messages.h"

#include <QPrinter>

namespace {

// The graph takes this share of the first page.
constexpr double hauteurGrapheImprime = 0.43;

void ImprimeResultats(const Tpage& page, int& y)
{
    ImprimeLigne(page.TitrePage(), y);
    for (const QString& ligne : page.TexteResultatModele)
        ImprimeLigne(ligne, y);
}

} // namespace

void TFgrapheVariab::ImprModeleBtnClick()
{
    if (!ConfirmeOuiNon(QStringLiteral("Print fit"), 0) || !ImprimantePrete(this))
        return;
    int y = 0;
    try {
        DebutImpression(poPortrait, y);
    } catch (const EErreur& erreur) {
        AfficheErreur(erreur.message(), 0);
        return;
    }
    try {
        y = 0;
        if (!Graphes[1]->VersImprimante(hauteurGrapheImprime, y)) {
            // The graph said why; the rest of the job is dropped with it.
            Imprimante().abort();
            FinImpression();
            return;
        }
        InitPageImpression(y);
        ImprimeLigne(QStringLiteral("Fit"), y);
        for (const QString& ligne : texteModelisation)
            if (!ligne.isEmpty())
                ImprimeLigne(ligne, y);
        if (Graphes[1]->superposePage) {
            for (int p = 1; p <= NbrePages; ++p)
                if (const Tpage* page = tabPages[p].get(); page != nullptr && page->Active)
                    ImprimeResultats(*page, y);
        } else if (pageCourante >= 1 && pageCourante <= NbrePages && tabPages[pageCourante]) {
            ImprimeResultats(*tabPages[pageCourante], y);
        }
        FinImpression();
    } catch (const std::exception& erreur) {
        // A job that failed half-way is dropped, and the printer gets its orientation back.
        Imprimante().abort();
        FinImpression();
        const auto* tav = dynamic_cast<const EErreur*>(&erreur);
        AfficheErreur(tav != nullptr ? tav->message() : QString::fromLocal8Bit(erreur.what()), 0);
    }
}
