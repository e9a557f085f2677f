// "Processing": the excerpt written into the document.
#include "acquisition/WavMain.h"

#include "ui_WavMain.h"

#include "acquisition/WavMain_transfert.h"
#include "graph/graphetav.h"
#include "graphwin/graphvar.h"
#include "model/compile_document.h"
#include "platform/travail_long.h"
#include "reglages/tavmain_etat.h"
#include "util/tavutil_messages.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

// Curve 1 of the variables graph draws the left (or only) channel against the time, curve 2 the
// right one.
void CourbesSon(bool stereo)
{
    if (!FgrapheVariab || !FgrapheVariab->Graphes[1])
        return;
    TgrapheTav& G = *FgrapheVariab->Graphes[1];
    const QString ordonnees[] = {stereo ? QStringLiteral("sG") : QStringLiteral("s"),
                                 stereo ? QStringLiteral("sD") : QString()};
    for (int i = 1; i <= 2; ++i) {
        TCoordonnee& c = G.coordonnee[i];
        const QString& y = ordonnees[i - 1];
        if (y.isEmpty())
            continue;
        c.nomX = QStringLiteral("t");
        c.nomY = y;
        c.Trace = {trLigne};
    }
    G.modif.fixe(gmXY, true);
}

void MontreGrapheVariab()
{
    if (!FgrapheVariab)
        return;
    if (auto* sousFenetre = qobject_cast<QMdiSubWindow*>(FgrapheVariab->parentWidget())) {
        if (sousFenetre->isMinimized())
            sousFenetre->showNormal();
        sousFenetre->show();
        if (QMdiArea* zone = sousFenetre->mdiArea())
            zone->setActiveSubWindow(sousFenetre);
    }
    FgrapheVariab->show();
    FgrapheVariab->setFocus();
    if (FTavinexoMain)
        FTavinexoMain->activateWindow();
}

} // namespace

void TWaveForm::TavinexoBtnClick()
{
    if (ui->SaveBtn->isEnabled() &&
        ConfirmeOuiNonTexte(QStringLiteral("Save the sound in a .wav file first?")))
        SauveSon();
    const TremiseFenetre remise(this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ChoisitPasTav();
    // A new document is drawn in the variables graph, which must exist for its curves.
    if (pageCourante == 0 && FTavinexoMain)
        FTavinexoMain->OuvreFenetresDocument();
    const bool deuxVoies = vecteurSon.stereo;
    const TresultatTransfert resultat =
        TransfereSon(vecteurSon, debut, fin, pasTav, FreqEch, [deuxVoies] { CourbesSon(deuxVoies); });
    QApplication::restoreOverrideCursor();
    if (resultat == TresultatTransfert::refuse)
        return;
    // A sound too short to be shown is handed over while File > Open still runs, which keeps the
    // windows from closing: this one closes once the open has ended.
    plateforme::ApresTravailLong(this, [this] { close(); });
    // The frame comes back active with the child it last had active: the sound is shown in the
    // variables graph once this window is gone (for a new document, unless the end of the open
    // chose the quantities window).
    if (resultat == TresultatTransfert::nouvellePage || (!erreurCompilation && NbreVariab >= 2))
        MontreGrapheVariab();
}
