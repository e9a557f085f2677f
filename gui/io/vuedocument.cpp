#include "io/vuedocument.h"

#include "io/fusiondlg.h"
#include "ui_fusiondlg.h"

#include <QApplication>
#include <QComboBox>

void TvueDocumentProgramme::Attente(bool active)
{
    if (active)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

TreponseFusion TvueDocumentProgramme::DemandeFusion(const QString& nom, QString& remplacant)
{
    if (!FusionDlg)
        FusionDlg = new TFusionDlg(QApplication::activeWindow());
    FusionDlg->nom = nom;
    // The question waits for the user's own cursor.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int resultat = FusionDlg->exec();
    QApplication::restoreOverrideCursor();
    switch (resultat) {
    case TFusionDlg::resultatCree:
        return TreponseFusion::cree;
    case TFusionDlg::resultatRemplace:
        remplacant = FusionDlg->ui->NomCB->currentText();
        return TreponseFusion::remplace;
    default:
        return TreponseFusion::annule;
    }
}
