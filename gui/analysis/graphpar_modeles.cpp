// The model side of the parameter graph as the fit engine sees it: the model text compiled, the
// model panel shown or folded, the error label, the first ordinate offered to the models, and
// the parameter panels and results text refreshed after a fit.
#include "analysis/graphpar.h"

#include "ui_graphpar.h"

#include "graph/graphetav.h"
#include "graphwin/gripsplitter.h"
#include "model/compile_document.h"
#include "model/compile_incertitude.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_nombres.h"

#include <QLabel>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

QStringList TfgrapheParam::LignesModele() const
{
    const QString texte = ui->MemoModele->toPlainText();
    return texte.isEmpty() ? QStringList() : texte.split(u'\n');
}

void TfgrapheParam::FixeLignesModele(const QStringList& lignes)
{
    const bool permis = MajModelePermis;
    MajModelePermis = false;
    ui->MemoModele->setPlainText(lignes.join(u'\n'));
    MajModelePermis = permis;
    etatModele.vide();
    ModeleCalcule = false;
}

void TfgrapheParam::CompileModeles()
{
    etatModele.vide();
    int ligne = -1;
    const QStringList lignes = LignesModele();
    if (!CompileLignesModelesGlb(lignes, ligne)) {
        AfficheErreur(texteErreurCompile, 0);
        if (ligne >= 0) {
            QTextCursor curseur(ui->MemoModele->document()->findBlockByNumber(ligne));
            curseur.select(QTextCursor::LineUnderCursor);
            ui->MemoModele->setTextCursor(curseur);
        }
        return;
    }
    if (NbreModelesGlbDefinis > 0)
        etatModele.ajoute(SimulationDefinie);
    etatModele.ajoute(NbreModelesGlb > 0 ? ModeleDefini : PasDeModele);
    if (NbreModelesGlb > 0)
        ConstruitModeles();
}

bool TfgrapheParam::EvaluationAutomatique() const
{
    return !GrapheP->OptionModele.contient(OmManuel) && PanelModeleOuvert();
}

TaxesGlb TfgrapheParam::PremiereOrdonnee() const
{
    return {GrapheP->coordonnee[1].nomX, GrapheP->coordonnee[1].nomY};
}

void TfgrapheParam::ChangeGraphe(const TaxesGlb& axes)
{
    TgrapheTav& G = *GrapheP;
    for (int k = 2; k <= maxOrdonnee; ++k) {
        G.coordonnee[k].nomX.clear();
        G.coordonnee[k].nomY.clear();
        G.coordonnee[k].iMondeC = 2;
    }
    G.coordonnee[1].nomX = axes.nomX;
    G.coordonnee[1].nomY = axes.nomY;
    G.coordonnee[1].iMondeC = mondeY;
    G.NbreOrdonnee = 1;
    G.modif.fixe(gmModele, true);
    G.modif.fixe(gmXY, true);
    Redessine();
}

void TfgrapheParam::PageInactivee(int, const QString& texte)
{
    if (GrapheP->courbes.Count() > 0)
        GrapheP->courbes[0]->trace.fixe(trTexte, false);
    ui->LabelErreur->setText(texte);
    ui->LabelErreur->setVisible(true);
}

void TfgrapheParam::MasqueErreur()
{
    ui->LabelErreur->setVisible(false);
}

void TfgrapheParam::FinAjustement()
{
    ui->MajBtn->setEnabled(false);
}

bool TfgrapheParam::PanelModeleOuvert() const
{
    return !ui->SplitterModele->Snapped();
}

void TfgrapheParam::AffichePanelModele(bool visible)
{
    if (PanelModeleOuvert() != visible)
        ui->SplitterModele->setSnapped(!visible);
    panelOuvert = visible;
    GrapheP->modif.fixe(gmXY, true);
    if (visible && !ui->MemoModele->toPlainText().trimmed().isEmpty())
        EffectueAjustement(false);
    Redessine();
}

void TfgrapheParam::AppliquePolices()
{
    const bool permis = MajModelePermis;
    MajModelePermis = false;
    ui->MemoModele->setFont(font());
    ui->memoResultat->setFont(font());
    MajModelePermis = permis;
}
