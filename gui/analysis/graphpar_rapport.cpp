// What the printed report and the LaTeX export take of the parameter graph: besides its graph,
// the model text and the fit results while the model panel is open.
#include "analysis/graphpar.h"

#include "ui_graphpar.h"

#include <QTextEdit>

bool TfgrapheParam::ModeleRapportVisible() const
{
    return PanelModeleOuvert();
}

QStringList TfgrapheParam::LignesModeleRapport() const
{
    return LignesModele();
}

QStringList TfgrapheParam::LignesResultatRapport() const
{
    const QString texte = ui->memoResultat->toPlainText();
    return texte.isEmpty() ? QStringList() : texte.split(u'\n');
}
