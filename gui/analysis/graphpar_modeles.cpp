// The model side of the parameter graph as the fit engine sees it: the model text compiled, the
// model panel shown or folded, the error label, the first ordinate offered to the models, and
// the parameter panels and results text refreshed after a fit.
#include "analysis/graphpar.h"

#include "ui_graphpar.h"

#include "graph/graphetav.h"
#include "graphwin/gripsplitter.h"
#include "model/compile_document.h"
#include "model/compile_incertitude.h"
#include "model/notification.h"
#include "reglages/options_reglages.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_nombres.h"

#include <QLabel>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <utility>
#include <vector>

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
    MajModelePermis = false;
    ui->MajBtn->setEnabled(false);
    QStringList lignes = LignesModele();
    if (!lignes.isEmpty()) {
        const int avant = static_cast<int>(lignes.size());
        NettoieTexteModele(lignes);
        if (lignes.size() != avant)
            ui->MemoModele->setPlainText(lignes.join(u'\n'));
    }
    int posErreur = 0;
    int longErreur = 0;
    etatModele.vide();
    // The parameters a document just read holds, by name and value.
    std::vector<std::pair<QString, double>> lus;
    if (pagesCommeLues_)
        for (int k = 1; k <= std::clamp(NbreParametres[ParamGlb], 0, NbreMaxParam); ++k)
            if (const Tgrandeur* g = tabParametres[ParamGlb][k])
                lus.emplace_back(g->nom, g->valeurCourante);
    const bool compile = CompileTexteModele(lignes, posErreur, longErreur);
    if (!compile) {
        // A model that does not compile over the page shown (its own model names other
        // parameters) leaves the document read the parameters it holds: Save writes them again.
        if (!lus.empty()) {
            NbreParametres[ParamGlb] = static_cast<int>(lus.size());
            for (int k = 1; k <= NbreParametres[ParamGlb]; ++k)
                if (Tgrandeur* g = tabParametres[ParamGlb][k]) {
                    g->nom = lus[static_cast<std::size_t>(k - 1)].first;
                    g->valeurCourante = lus[static_cast<std::size_t>(k - 1)].second;
                }
        }
        AfficheErreur(texteErreurCompile, 0);
    } else {
        etatModele.ajoute(NbreModelesGlb > 0 ? ModeleDefini : PasDeModele);
        if (NbreModelesGlbDefinis > 0)
            etatModele.ajoute(SimulationDefinie);
    }
    GrapheP->modif.fixe(gmModele, true);
    if (etatModele.contient(ModeleDefini)) {
        ConstruitModeles();
    } else {
        // The faulty part of the text is selected, ready to be corrected.
        QTextCursor curseur(ui->MemoModele->document());
        const int fin = static_cast<int>(ui->MemoModele->document()->characterCount()) - 1;
        const int debut = std::clamp(posErreur - 1, 0, std::max(fin, 0));
        curseur.setPosition(debut);
        curseur.setPosition(std::clamp(debut + longErreur, 0, std::max(fin, 0)), QTextCursor::KeepAnchor);
        ui->MemoModele->setTextCursor(curseur);
        ui->MajBtn->setEnabled(true);
        if (PanelModeleOuvert())
            ui->MemoModele->setFocus();
    }
    MajModelePermis = true;
}

void TfgrapheParam::MemoModeleChange()
{
    if (!MajModelePermis)
        return;
    IsModeleQuibex = false;
    if (NbrePages < 1) {
        MajModelePermis = false;
        ui->MemoModele->clear();
        MajModelePermis = true;
        return;
    }
    etatModele.vide();
    ModeleCalcule = false;
    ajustementGlbLu.reset();
    ui->memoResultat->clear();
    ui->MajBtn->setEnabled(true);
    if (Curseur == curModeleGr)
        AffecteCurseur(curSelect);
    // The text typed is written by a save.
    MarqueSiChange();
}

void TfgrapheParam::MajModeles()
{
    const bool avaitFocus = ui->MemoModele->hasFocus();
    const int parametres = NbreParametres[ParamGlb];
    CompileModeles();
    if (etatModele.contient(ModeleDefini)) {
        if (ajusteAutoLin && etatModele.contient(ModeleLineaire)) {
            EffectueAjustement(true);
        } else {
            EnvoieMessageMaj(MajParamGlb, 0);
            if (avaitFocus) {
                QTextCursor curseur = ui->MemoModele->textCursor();
                curseur.movePosition(QTextCursor::End);
                ui->MemoModele->setTextCursor(curseur);
                ui->MemoModele->setFocus();
            }
        }
    }
    if (NbreParametres[ParamGlb] != parametres)
        FormResize();
    MarqueSiChange();
}

void TfgrapheParam::PosteCalcul(int code)
{
    // The work waits until the handler that asked for it has returned.
    QMetaObject::invokeMethod(
        this,
        [this, code] {
            if (code == codeMajModeles)
                MajModeles();
            else if (code == codeEvalueModeles)
                EffectueAjustement(false);
        },
        Qt::QueuedConnection);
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
    TgrapheTav& G = *GrapheP;
    // The graph is built at paint time: one not painted yet is built here to be judged.
    if (!G.grapheOK && pageCourante >= 1 && pageCourante <= NbrePages && !majFichierEnCours)
        ConstruitGraphe();
    if (!ui->SplitterModele->isEnabled() || !G.grapheOK)
        visible = false;
    if (PanelModeleOuvert() != visible)
        ui->SplitterModele->setSnapped(!visible);
    panelOuvert = visible;
    if (visible) {
        ui->ModeLinBtn->setVisible(true);
        if (!G.OptionModele.contient(OmManuel))
            ui->TraceAutoCB->setChecked(true);
        verifGraphe = false;
        if (!etatModele.contient(ModeleDefini)) {
            // The pages a document read leaves out of the fit stay out.
            if (!pagesCommeLues_)
                ActivePages();
            if (!LignesModele().isEmpty()) {
                CompileModeles();
                // The models show at once, with the parameters as they stand; those of a fit a
                // document stored show as that fit.
                if (etatModele.contient(ModeleDefini)) {
                    EffectueAjustement(false);
                    RetablitAjustementGlbLu();
                }
            }
            MajPanneauxParam();
        }
        FormResize();
        ui->MemoModele->setFocus();
    } else {
        ui->LabelErreur->setVisible(false);
        if (etatModele.contient(ModeleDefini))
            for (int k = 1; k <= G.NbreOrdonnee; ++k) {
                G.coordonnee[k].Trace = {trLigne, trPoint};
                G.coordonnee[k].Ligne = LiModele;
            }
    }
    G.modif.fixe(gmXY, true);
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
