// The curve properties form as the variables graph window reaches it: its "Characteristics"
// items and its refresh after each paint.
#include "graphwin/graphvar.h"

#include "ui_graphvar.h"

#include "graph/graphetav.h"
#include "graphwin/propcourbe.h"
#include "model/compile_document.h"

#include <QAction>

void TFgrapheVariab::NommeProprieteCourbe(const TgrapheTav& G, int X, int Y)
{
    iPropCourbe = G.CoordProche(X, Y);
    // A graph without a curve (the residual graph of a fit made void) has nothing to describe.
    const bool courbe = iPropCourbe >= 1 && iPropCourbe <= maxOrdonnee &&
                        !G.coordonnee[iPropCourbe].nomY.isEmpty() && !G.coordonnee[iPropCourbe].nomX.isEmpty();
    ui->ProprieteCourbe->setVisible(courbe);
    ui->ProprieteCourbeBis->setVisible(courbe);
    if (!courbe)
        return;
    const TCoordonnee& c = G.coordonnee[iPropCourbe];
    const QString texte =
        QStringLiteral("Characteristics of ") + c.nomY + QStringLiteral("=f(") + c.nomX + QLatin1Char(')');
    ui->ProprieteCourbe->setText(texte);
    ui->ProprieteCourbeBis->setText(texte);
}

void TFgrapheVariab::ProprieteCourbeClick()
{
    TgrapheTav& G = *GrapheCourant;
    TPropCourbeForm& forme = PropCourbeFormCree(this);
    if (iPropCourbe < 1 || iPropCourbe > maxOrdonnee)
        iPropCourbe = 1;
    forme.Acourbe = G.coordonnee[iPropCourbe];
    forme.Agraphe = &G;
    const bool marqueurs = pageCourante >= 1 && pageCourante < nbreListesEquivalence &&
                           G.Equivalences[static_cast<std::size_t>(pageCourante)].Count() > 0;
    forme.tangenteEnCours = Curseur == curEquivalence || marqueurs;
    forme.MaJ();
    if (forme.isVisible())
        forme.FormActivate();
    forme.show();
    forme.raise();
}

void TFgrapheVariab::MajPropCourbe(const TgrapheTav& G)
{
    if (PropCourbeForm == nullptr || !PropCourbeForm->isVisible() || !G.grapheOK)
        return;
    if (iPropCourbe < 1 || iPropCourbe > G.NbreOrdonnee)
        iPropCourbe = 1;
    PropCourbeForm->Acourbe = G.coordonnee[iPropCourbe];
    PropCourbeForm->MaJ();
}
