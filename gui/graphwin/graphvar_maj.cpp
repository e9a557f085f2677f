// The change notifications of the variables graph window. The handler never draws: it marks what
// each graph must rebuild, applies settings, drops stale fit results and asks for repaints; the
// paint does the rest. It also holds both ends of a document replacement: the reset when a
// document is about to be read, and the settings read with it once the read is over.
#include "graphwin/graphvar.h"

#include "ui_graphvar.h"

#include "fit/modelegr.h"
#include "graph/dessin.h"
#include "graph/equivalence.h"
#include "graph/graphetav.h"
#include "graph/graphetav_curseurs.h"
#include "graph/transfertgraphe.h"
#include "graphwin/curseurmodele.h"
#include "graphwin/gripsplitter.h"
#include "io/tw3_fenetres.h"
#include "model/compile_document.h"
#include "model/compile_page.h"
#include "reglages/options_reglages.h"
#include "reglages/tavmain_etat.h"
#include "shell/valeurs.h"
#include "util/tavutil_animation.h"
#include "util/tavutil_messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

Tpage* PageCourante()
{
    return pageCourante >= 1 && pageCourante <= NbrePages ? tabPages[pageCourante].get() : nullptr;
}

// The codes after which the fit results no longer match the document.
bool ResultatsPerimes(int code)
{
    switch (code) {
    case MajAjustement:
    case MajPage:
    case MajAjoutPage:
    case MajAvantPage:
    case MajSupprPoint:
    case MajDebutFichier:
    case MajPolice:
    case MajPointCourant:
    // Each page's fit stands on its own rows, whichever pages are shown or taken together.
    case MajPagesActives:
        return false;
    default:
        return true;
    }
}

// Rows came, went or took other values: the fit intervals leave out the rows without y at their
// ends as compiling the model does, so that they come out the same whether the model was compiled
// before the rows changed or after (as on opening the document saved).
void RetireBordsModelesSansY(Tpage& page)
{
    for (int k = 1; k <= NbreModeles; ++k)
        RetireBordsSansY(page, k, tabModeles[k]->indexY);
}

} // namespace

bool TFgrapheVariab::EstActive() const
{
    if (estActive)
        return estActive();
    if (auto* cadre = qobject_cast<QMdiSubWindow*>(parentWidget()))
        if (QMdiArea* zone = cadre->mdiArea())
            return zone->activeSubWindow() == cadre;
    return isActiveWindow();
}

void TFgrapheVariab::SuitDrapeauxPages()
{
    std::array<bool, NbreMaxPages + 1> lus{};
    std::array<bool, NbreMaxPages + 1> inacheves{};
    std::array<const Tpage*, NbreMaxPages + 1> pages{};
    for (int p = 1; p <= NbrePages && p <= NbreMaxPages; ++p) {
        const Tpage* page = tabPages[p].get();
        pages[static_cast<std::size_t>(p)] = page;
        for (std::size_t q = 1; q <= NbreMaxPages && page != nullptr; ++q)
            if (pagesDesDrapeaux[q] == page) {
                lus[static_cast<std::size_t>(p)] = ModeleCalcLu[q];
                inacheves[static_cast<std::size_t>(p)] = ModeleInacheveLu[q];
                break;
            }
    }
    // A page no slot knew has no flag the document gave it, unless Undo put it back: it has its own.
    SuitDonneesPages(lus, inacheves);
    ModeleCalcLu = lus;
    ModeleInacheveLu = inacheves;
    pagesDesDrapeaux = pages;
}

void TFgrapheVariab::WMTavMaj(TWMTavMessage& message)
{
    const int code = message.code();
    // A document being read has its flags set once it is whole.
    if (!majFichierEnCours && code != MajDebutFichier)
        SuitDrapeauxPages();
    // The open marker table is the page's shown: the comments typed in it go to the page left,
    // and a row typed into is one of the markers it shows, not the marker of another page.
    if (CurseurModeleDlg != nullptr && CurseurModeleDlg->isVisible()) {
        if (code == MajAvantPage)
            CurseurModeleDlg->FormClose();
        else if (code == MajPage || code == MajAjoutPage || code == MajSupprPage)
            CurseurModeleDlg->Remplit();
    }
    TgrapheTav& G1 = *Graphes[1];
    // What a graph covered by another window still waits to make again when it shows: a page
    // change that needs nothing made again of its own keeps it.
    const TsetModifGraphe enAttente = G1.modif;
    G1.modif.fixe(gmXY, true);
    Tpage* page = PageCourante();
    bool queue = true;
    // The fits that read nothing the change touched stand.
    bool resultatsGardes = false;
    bool droiteAjustee = false;

    switch (code) {
    case MajAjustement:
        if (PanelModeleOuvert() && ui->ResidusItem->isChecked() && ui->UngrapheItem->isChecked())
            MajGrapheResidus();
        break;
    case MajGrandeur:
        if (majFichierEnCours)
            AppliqueConfig();
        else if (!etatModele.estVide() && !modeleConserve) {
            // The quantities were compiled again: a merge, a new column, a new definition.
            resultatsGardes = GardeResultats(TchangementLu::grandeurs);
            if (!resultatsGardes)
                EffaceResultats();
        }
        if (NbreVariab > 0) {
            const Tgrandeur* tri = indexTri < NbreGrandeurs ? tabGrandeurs[indexTri] : nullptr;
            ui->AnimationTemps->setText(QStringLiteral("Animation") + QStringLiteral("=f(") +
                                        (tri != nullptr ? tri->nom : QString()) + QStringLiteral(")"));
            InitManuelleAfaire = true;
        }
        MajBoutonsGrandeurs();
        // The buttons and their label stand in the quantity bar, hidden until quantities exist.
        ui->ToolBarGrandeurs->show();
        ui->LabelToolBar->show();
        break;
    case MajValeur:
    case MajIncertitude:
    case 16:
    case MajOrigine:
        G1.modif.fixe(gmValeurs, true);
        // A change of the angle unit comes as new values.
        if (code == MajValeur) {
            AffAngle();
            if (page != nullptr)
                RetireBordsModelesSansY(*page);
        }
        // A value typed on one page leaves the fits that read none of what changed.
        if (code != MajOrigine && !modeleConserve)
            resultatsGardes = GardeResultats(TchangementLu::valeurs);
        break;
    case MajFinFichier:
        // The quantities of the document read, even when its expressions did not compile (no
        // MajGrandeur came then): never those of the document before.
        MajBoutonsGrandeurs();
        ui->ToolBarGrandeurs->setVisible(NbreGrandeurs > 0);
        ui->LabelToolBar->setVisible(NbreGrandeurs > 0);
        if (!majFichierEnCours)
            return;
        AppliqueConfig();
        break;
    case MajPage:
        EtapePage(code, enAttente);
        break;
    case MajSupprPage:
        EtapePage(code, enAttente);
        // The pages left hold the rows they held: their fits stand unless what they read moved
        // (a quantity reading the page's number). A stored fit shown again warns of nothing.
        if (!modeleConserve) {
            const TsansAvertissement sansAvertissement(InitiationAfaire);
            resultatsGardes = GardeResultats(TchangementLu::valeurs);
        }
        break;
    case MajAjoutPage: {
        EtapePage(code, enAttente);
        break;
    }
    case MajDebutFichier:
        RazFenetre();
        return;
    case MajTri:
        MajBoutonsGrandeurs();
        if (EstActive())
            return;
        // Rows sorted on one page leave the fits of the pages whose rows did not move.
        if (!modeleConserve)
            resultatsGardes = GardeResultats(TchangementLu::valeurs);
        break;
    case MajPolice:
        AppliquePolice();
        G1.modif = {};
        return;
    case MajPointCourant:
        return;
    case MajUnite:
        etatModele.retire(UniteParamDefinie);
        break;
    case MajUniteParam:
        AfficheResultatModele();
        break;
    case MajSupprPoint:
        G1.modif = {gmValeurs};
        // A straight line is fitted again on the rows left: dropping its results below empties
        // the model state that says so. Only on a page it was fitted on: rows deleted from, or
        // put back on, a page the line was never fitted on leave it unfitted.
        droiteAjustee = page != nullptr && page->ModeleCalcule && etatModele.contient(ModeleConstruit) &&
                        etatModele.contient(ModeleLineaire);
        // Rows deleted, put back or left out: the fits of the pages they belong to no longer
        // match them.
        if (!modeleConserve && ResultatsTriables()) {
            bool ajustees = false;
            for (int p = 1; p <= NbrePages; ++p)
                ajustees = ajustees || (tabPages[p] && tabPages[p]->ModeleCalcule);
            if (ajustees && !GardeResultats(TchangementLu::valeurs))
                EffaceResultats();
        }
        break;
    case MajRenomme:
        for (int i = 1; i <= 3; ++i)
            Graphes[static_cast<std::size_t>(i)]->MajNomGr(static_cast<TcodeGrandeur>(message.CodeMaj()));
        MajListeAbscisse();
        break;
    case MajLigne:
        G1.modif = {gmValeurs};
        if (page != nullptr) {
            // A row appended after the last one joins a model interval that ended there.
            const int n = page->nmes();
            for (int k = 1; k <= NbreModeles; ++k)
                if (page->Debut[k] == 0 && (page->Fin[k] == -1 || page->Fin[k] == n - 2))
                    page->Fin[k] = n - 1;
            RetireBordsModelesSansY(*page);
        }
        if (!modeleConserve)
            resultatsGardes = GardeResultats(TchangementLu::valeurs);
        break;
    case MajPagesActives:
        G1.modif.fixe(gmXY, true);
        G1.modif.fixe(gmOptions, true);
        if (message.CodeMaj() != 0)
            G1.superposePage = message.CodeMaj() > 1;
        break;
    case MajPreferences:
        InitiationAfaire = true;
        for (QAction* bouton : {ui->ModeleGrBtn, ui->BornesBtn, ui->VecteursBtn, ui->AnimBtn})
            bouton->setVisible(true);
        G1.modif = {};
        break;
    case MajGroupePage:
        G1.modif.fixe(gmOptions, true);
        break;
    case MajOptionsGraphe:
        for (int i = 1; i <= 3; ++i) {
            TgrapheTav& G = *Graphes[static_cast<std::size_t>(i)];
            for (ToptionGraphe option : {OgQuadrillage, OgZeroGradue})
                G.OptionGraphe.fixe(option, optionGrapheDefaut.contient(option));
        }
        break;
    case MajAvantPage:
        // A value typed into a parameter's edit and not validated was the page's that is left:
        // the focus leaving the edit later gives the next page nothing.
        ValeursParamChange = false;
        if (PanelModeleOuvert() && ui->ModelePagesIndependantesMenu->isChecked() && page != nullptr) {
            RecupereParam = true;
            // A page only looked at keeps what it held; one fitted keeps the model of its fit.
            if (!page->TexteModeleP.isEmpty() || page->ModeleCalcule)
                page->TexteModeleP = texteModelisation;
        }
        G1.modif = enAttente;
        break;
    case MajConstante:
        G1.modif.fixe(gmValeurs, true);
        InitManuelleAfaire = true;
        break;
    case MajDerivee:
        G1.modif = {gmEquivalence};
        break;
    default:
        break;
    }

    if (queue) {
        // The page shown had values or rows changed (a row typed, rows deleted, the page cleared):
        // the fit the document gave it no longer matches it, even before that stored fit was
        // shown. Kept, a save would write the page as fitted, and the fit tried on it when it is
        // shown would be refused.
        if ((code == MajValeur || code == MajIncertitude || code == 16 || code == MajLigne) &&
            page != nullptr && !resultatsGardes) {
            page->ModeleCalcule = false;
            page->ModeleErrone = false;
            if (pageCourante >= 1 && pageCourante <= NbreMaxPages)
                ModeleCalcLu[static_cast<std::size_t>(pageCourante)] = false;
        }
        if ((code == MajAjustement || code == MajSupprPage || code == MajGroupePage) && PanelModeleOuvert()) {
            AfficheParametres();
            // A page shown with a model of its own waits for that model to be compiled: the one
            // compiled now is the model of the page shown before, and the results it would give
            // (a warning box among them) are not this page's.
            if (code == MajAjustement) {
                AfficheResultatModele();
            } else if (etatModele.contient(ModeleDefini)) {
                const TsansAvertissement sansAvertissement(InitiationAfaire);
                AfficheResultatModele();
            }
            G1.modif.fixe(gmValeurModele, true);
        }
        if (MonteCarloActif)
            G1.modif = {};
        if (!G1.modif.vide() && !majFichierEnCours) {
            // The handles of the graphical models stand on the page's fitted values.
            if (Curseur == curModeleGr && page != nullptr)
                for (int k = 1; k <= NbreMaxModeles; ++k)
                    modelesGraphiques[k].SetParametres(page->ValeurParam[ParamNormal]);
            for (int i = 2; i <= 3; ++i)
                Graphes[static_cast<std::size_t>(i)]->modif = G1.modif;
            for (int i = 1; i <= 3; ++i)
                RepaintGraphe(i);
        }
        if (!ui->AnimationNone->isChecked() &&
            (code == MajPage || code == MajAjoutPage || code == MajSupprPage || code == MajGroupePage ||
             code == MajOptionsGraphe)) {
            for (int i = 1; i <= 3; ++i) {
                if (!PaintBox(i)->isVisibleTo(this))
                    continue;
                TgrapheTav& G = *Graphes[static_cast<std::size_t>(i)];
                G.modif.fixe(gmPage, true);
                G.grapheOK = false;
            }
            InitManuelleAfaire = true;
            // The sliders show the constants of the page shown.
            if (code != MajOptionsGraphe && ui->AnimationParam->isChecked())
                LegendesParamAnimation();
        }
    }

    if (code == MajSupprPoint) {
        if (droiteAjustee)
            PosteMessage(WM_TAV_CALCUL, 3);
        return;
    }
    // A global fit moves the parameters of the parameter graph alone.
    if (code == MajParamGlb && !modeleConserve)
        resultatsGardes = GardeResultats(TchangementLu::parametresGlb);
    if (ResultatsPerimes(code) && !modeleConserve && !resultatsGardes) {
        if (page != nullptr)
            page->ModeleCalcule = false;
        EffaceResultats();
    }
}

void TFgrapheVariab::EtapePage(int code, TsetModifGraphe enAttente)
{
    TgrapheTav& G1 = *Graphes[1];
    Tpage* page = PageCourante();
    if (Curseur == curReticuleData || Curseur == curReticuleDataNew || !G1.superposePage) {
        G1.modif.fixe(gmPage, true);
    } else {
        // Superposed pages are drawn whatever page is shown: only what waited is made again.
        G1.modif = enAttente;
        if (code == MajSupprPage) {
            // The superposed pages lost one: the curves are made again from those left, as after
            // a change of the active pages.
            G1.modif.fixe(gmXY, true);
            G1.modif.fixe(gmOptions, true);
        }
    }

    // A page that comes with a model of its own (a deleted page put back, a merged page) is shown
    // with it, as a visit shows it: the model the panel holds is the page's that was shown before.
    const bool avecSonModele = PanelModeleOuvert() && ui->ModelePagesIndependantesMenu->isChecked() &&
                               page != nullptr && !page->TexteModeleP.isEmpty();
    if (code == MajAjoutPage && !avecSonModele) {
        if (page != nullptr && NbrePages >= 1)
            page->ModeleErrone = tabPages[1]->ModeleErrone;
        if (PanelModeleOuvert()) {
            AfficheParametres();
            G1.modif.fixe(gmValeurModele, true);
        }
        if (RecupereParam)
            etatModele.vide();
        // A page added empty (typed into later) has nothing to fit: no fit is tried, and none is
        // refused.
        if (etatModele.contient(ModeleConstruit) && etatModele.contient(ModeleDefini) && NbrePages >= 1 &&
            !tabPages[1]->ModeleErrone && PanelModeleOuvert() && page != nullptr && page->nmes() > 0) {
            if (IsModeleQuibex)
                PosteMessage(WM_TAV_INITMODELE, 0);
            else if (tabPages[1]->ModeleCalcule)
                PosteMessage(WM_TAV_CALCUL, 3);
        }
        return;
    }

    if (configParPage && pageCourante >= 1) {
        // Without settings of its own, the page keeps those of the graph.
        if (TtransfertGraphe* slot = transfertPages[static_cast<std::size_t>(SlotPage(pageCourante))].get()) {
            slot->AssignSortie(G1);
            G1.modif.fixe(gmXY, true);
            G1.modif.fixe(gmOptions, true);
        }
    }
    // A page read as fitted has no results of its own until its stored fit is shown.
    const bool pageCalculee =
        page != nullptr && page->ModeleCalcule && page->ResultatModeleP[1].NbrePointsModele > 0;
    // Its stored fit is shown as stored, never fitted again.
    const bool pageLue = !pageCalculee && pageCourante >= 1 && pageCourante <= NbreMaxPages &&
                         ModeleCalcLu[static_cast<std::size_t>(pageCourante)];
    // With a model per page, a page with its own model text is shown with that model.
    const bool modelePropre = avecSonModele;
    if (PanelModeleOuvert()) {
        AfficheParametres();
        G1.modif.fixe(gmValeurModele, true);
        // Each page shows its own results, none when it has not been fitted; the results of a
        // model of its own wait for that model.
        if (etatModele.contient(ModeleConstruit) && etatModele.contient(ModeleDefini) && pageCalculee &&
            !modelePropre) {
            const TsansAvertissement sansAvertissement(InitiationAfaire);
            AfficheResultatModele();
        } else
            VideMemoResultat();
    }
    if (modelePropre) {
        MajModelePermis = false;
        RecupereParam = true;
        ui->memoModele->setPlainText(page->TexteModeleP.join(u'\n'));
        // The document's model text is the page's from now on, though it is compiled only when
        // the posted message runs: a page left before that keeps its own text.
        texteModelisation = page->TexteModeleP;
        MajModelePermis = true;
        etatModele.vide();
        // A page that kept its fit shows it as it stands: the model text is compiled again for
        // it, and its values are not fitted anew. A page without a fit stays so: a visit is a
        // look, and the page is fitted when the user asks for it.
        if (pageCalculee && pageCourante <= NbreMaxPages)
            ModeleCalcLu[static_cast<std::size_t>(pageCourante)] = true;
        PosteMessage(WM_TAV_CALCUL, pageLue || pageCalculee ? 5 : 6);
    }
    // A page shown is only looked at: a stored fit is shown as stored, and a page without a fit
    // (never fitted, its fit dropped by an edit, or read so) stays without one until the user
    // asks for a fit on it, whatever the other pages hold. Fitted on the way, it would make what
    // Save writes depend on the pages looked at.
    if (etatModele.contient(ModeleConstruit) && etatModele.contient(ModeleDefini) && page != nullptr &&
        !pageCalculee && !page->ModeleErrone && !RecupereParam && PanelModeleOuvert() && pageLue)
        PosteMessage(WM_TAV_CALCUL, 5);
}

bool TFgrapheVariab::PageAjusteeEcrite(int p) const
{
    if (p < 1 || p > NbrePages || !tabPages[p])
        return false;
    return tabPages[p]->ModeleCalcule || (p <= NbreMaxPages && ModeleCalcLu[static_cast<std::size_t>(p)]);
}

bool TFgrapheVariab::PageInachevee(int p) const
{
    if (p < 1 || p > NbrePages || !tabPages[p])
        return false;
    if (p <= NbreMaxPages && ModeleCalcLu[static_cast<std::size_t>(p)])
        return ModeleInacheveLu[static_cast<std::size_t>(p)];
    const Tpage& page = *tabPages[p];
    if (!page.ModeleCalcule || page.ParamAjustes)
        return false;
    // Values set by hand have no uncertainties: read back, they are taken for what they are.
    for (int i = 1; i <= NbreParametres[ParamNormal] && i <= NbreMaxParam; ++i)
        if (std::isfinite(page.incertParam[i]))
            return true;
    return false;
}

void TFgrapheVariab::EffaceResultats()
{
    if (etatModele.estVide())
        return;
    etatModele.vide();
    hintMemoResultat.clear();
    LigneMemoResultat.clear();
    ui->hintResultatLabel->hide();
    bool ajustees = false;
    for (int p = 1; p <= NbrePages; ++p) {
        if (Tpage* page = tabPages[p].get()) {
            const bool ecrite = PageAjusteeEcrite(p);
            page->ModeleCalcule = false;
            page->ModeleErrone = false;
            page->ParamAjustes = false;
            ajustees = ajustees || (ecrite && !PageAjusteeEcrite(p));
        }
    }
    // The fits a save would have written are gone, whichever change took them: Exit asks.
    if (ajustees && !majFichierEnCours)
        modifDonnees = true;
    AfficheResultatModele();
}

void TFgrapheVariab::MajBoutonsGrandeurs()
{
    const QList<QToolButton*> boutons = ui->ToolBarGrandeurs->findChildren<QToolButton*>();
    for (int n = 0; n + 1 < boutons.size(); ++n) {
        QToolButton* bouton = boutons[n];
        const bool visible = n < NbreVariab;
        bouton->setVisible(visible);
        if (!visible)
            continue;
        const TcodeGrandeur index = indexVariab[static_cast<std::size_t>(n)];
        const Tgrandeur* g = tabGrandeurs[index];
        const QString nom = g != nullptr ? g->nom : QString();
        bouton->setText(nom);
        bouton->setProperty("Tag", index);
        bouton->setToolTip(QStringLiteral("Click: ") + nom +
                           QStringLiteral(" on the left axis; right-click: on the right axis"));
    }
    if (NbreVariab > 0)
        MajListeAbscisse();
}

void TFgrapheVariab::RazFenetre()
{
    // A value typed into a parameter's edit and not validated was the document's that goes.
    ValeursParamChange = false;
    for (QWidget* panneau : panelParam)
        if (panneau != nullptr)
            panneau->hide();
    majFichierEnCours = true;
    configCharge = false;
    // The flags the document before gave its pages are no longer anybody's.
    ModeleCalcLu.fill(false);
    pagesDesDrapeaux.fill(nullptr);
    pagesParties.clear();
    ui->AnimationNone->setChecked(true);
    Curseur = curSelect;
    ui->SelectItem->setChecked(true);
    ui->ResidusItem->setChecked(false);
    ui->ResidusItemBis->setChecked(false);
    ui->IdentAction->setChecked(false);
    // Coordinates read on the document before mean nothing on the next one.
    EffaceStatut();

    for (int i = 1; i <= 3; ++i) {
        TgrapheTav& G = *Graphes[static_cast<std::size_t>(i)];
        // Pages drawn together were the document's that goes: the next one shows its own page
        // unless its settings say otherwise.
        G.superposePage = false;
        if (!PaintBox(i)->isVisibleTo(this))
            continue;
        G.modif.fixe(gmXY, true);
        G.Dessins.Clear();
        G.grapheOK = false;
        G.CurseurActif = curSelect;
        for (int m = 0; m <= 3; ++m)
            G.monde[static_cast<std::size_t>(m)].Axe = nullptr;
        G.ResetEquivalence();
        G.OptionGraphe = optionGrapheDefaut;
        G.raz();
    }
    // The marker table was the document's that goes.
    if (CurseurModeleDlg != nullptr)
        CurseurModeleDlg->hide();

    ui->IntersectionItem->setVisible(false);
    ui->intersectionTer->setVisible(false);
    if (FValeurs != nullptr)
        FValeurs->prevenirPi = true;
    prevenirTri = true;
    ui->UngrapheItem->setChecked(true);
    MajModelePermis = false;
    ui->memoModele->clear();
    ui->memoResultat->clear();
    MajModelePermis = true;
    etatModele.vide();
    lecturesAjustees.clear();
    ModeleInacheveLu.fill(false);
    verifGraphe = true;
    MonteCarloActif = false;

    if (PanelModeleOuvert())
        AffichePanelModele(false);
    // The animation ends with its document: the commands it held back come back, as when the
    // user ends it. The constants it moved are those of the document that goes.
    ui->PanelAnimation->hide();
    TimerAnim->stop();
    ui->VideoTrackBar->hide();
    SplitterModele()->setEnabled(true);
    ui->ModeleBtn->setEnabled(true);
    for (int i = 1; i <= 3; ++i)
        Graphes[static_cast<std::size_t>(i)]->avecAnimTemporelle = false;
    {
        // The value banner is the animated document's: the next one shows it when it asks.
        const QSignalBlocker silence(ui->TitreAnimCB);
        ui->TitreAnimCB->setChecked(false);
    }
    // The pages the animation moved are gone with the document.
    constantesAnimees.clear();
    for (TparamAnimation& parametre : tabParamAnimation)
        parametre.init();
    nbreParamAnimation = 0;
    InitManuelleAfaire = true;
    nbreGraphe = UnGr;

    ui->PanelBis->hide();
    ui->PaintBox2->hide();
    ui->PaintBox3->hide();
    ui->ResidusNormalisesCB->hide();
    ui->ResidusNormalisesCB->setChecked(false);
    ui->ModelePagesIndependantesMenu->setChecked(false);
    RecupereParam = false;
    RepeatTimer->stop();
    TimerAnim->stop();
    IsModeleQuibex = false;

    for (int p = 1; p <= 13; ++p)
        transfertPages[static_cast<std::size_t>(p)].reset();
    // The quantities of the document going leave with it: their buttons come back with those of
    // the next one.
    ui->ToolBarGrandeurs->hide();
    ui->LabelToolBar->hide();
    ui->AbscisseCB->clear();
}

void TFgrapheVariab::AppliqueConfig()
{
    // A document with models per page ticks the item.
    ui->ModelePagesIndependantesMenu->setChecked(ModelePagesIndependantes);
    etatModele.vide();
    Curseur = curSelect;
    ui->SelectItem->setChecked(true);
    if (FValeurs != nullptr)
        FValeurs->prevenirPi = true;
    prevenirTri = true;
    InitManuelleAfaire = true;

    if (auto* cadre = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        QMdiArea* zone = cadre->mdiArea();
        QMdiSubWindow* active = zone != nullptr ? zone->activeSubWindow() : nullptr;
        // The placement a document keeps is the one it was read with.
        const int etatLu = configCharge ? etatFenetreLu : -1;
        if (DispositionEffective() == 0 || etatLu == 2)
            cadre->showMaximized();
        else if (etatLu == 1)
            cadre->showMinimized();
        else
            cadre->showNormal();
        // Placing the window does not bring it forward: the window the command chose stays in
        // front.
        if (active != nullptr && active != cadre && zone->activeSubWindow() != active)
            zone->setActiveSubWindow(active);
    }
    majFichierEnCours = false;
    MonteCarloActif = false;

    MajModelePermis = false;
    ui->memoModele->clear();
    for (const QString& ligne : texteModelisation)
        ui->memoModele->append(ligne);
    MajModelePermis = true;
    bool texte = false;
    for (const QString& ligne : texteModelisation)
        texte = texte || !ligne.trimmed().isEmpty();

    // The axes an imported table asked for (a listing of ephemerides, a VOTable) or the graph
    // sections of a text read while this window was not there wait in the document view: they
    // go over the default set-up, the user's default options kept beside the document's own.
    TreglagesGrapheTexte& reglagesDocument = VueDocument().GrapheVariab();
    if (reglagesDocument.configCharge) {
        if (!configCharge)
            ConfigDefaut();
        const TsetOptionGraphe options = Graphes[1]->OptionGraphe;
        AppliqueReglagesTexte(reglagesDocument);
        Graphes[1]->OptionGraphe = TsetOptionGraphe::DepuisBits(
            static_cast<std::uint8_t>(options.bits() | reglagesDocument.OptionGraphe.bits()));
        reglagesDocument.configCharge = false;
        configCharge = true;
    }
    ModeleCalcLu.fill(false);
    pagesDesDrapeaux.fill(nullptr);
    for (int p = 1; p <= NbrePages && p <= NbreMaxPages; ++p)
        pagesDesDrapeaux[static_cast<std::size_t>(p)] = tabPages[p].get();
    if (configCharge) {
        for (int p = 1; p <= NbrePages; ++p) {
            if (Tpage* page = tabPages[p].get()) {
                page->ModeleCalcule = ModeleCalc[static_cast<std::size_t>(p)];
                page->ModeleErrone = false;
                if (p <= NbreMaxPages)
                    ModeleCalcLu[static_cast<std::size_t>(p)] = page->ModeleCalcule;
            }
        }
    } else {
        ConfigDefaut();
    }

    switch (nbreGraphe) {
    case DeuxGrVert:
        ui->DeuxGraphesVert->setChecked(true);
        break;
    case DeuxGrHoriz:
        ui->DeuxGraphesHoriz->setChecked(true);
        break;
    default:
        ui->UngrapheItem->setChecked(true);
        break;
    }
    // Any page may be the one the document stored a fit for, the first as well as another.
    const bool ajuste = std::any_of(ModeleCalcLu.begin(), ModeleCalcLu.end(), [](bool b) { return b; });
    // The animation and the modelling panel exclude each other: a document saved during an
    // animation had its panel closed, and opening it would end the animation the document keeps.
    const bool animation = !ui->AnimationNone->isChecked();
    if ((texte || ajuste) && !animation && SplitterModele()->isEnabled()) {
        // The panel opens on a valid main graph: the document's settings make it so.
        Graphes[1]->grapheOK = NbreVariab >= 2 && NbrePages >= 1;
        AffichePanelModele(true);
    } else if (texte && animation) {
        // The models are known as when the document was saved, the panel closed: each page
        // keeps the intervals of its models, without a question about the graph.
        const bool verif = verifGraphe;
        verifGraphe = false;
        CompileModeles();
        verifGraphe = verif;
    }
    if (ajuste)
        PosteMessage(WM_TAV_CALCUL, 5);
    if (ui->AnimationNone->isChecked())
        ui->VideoTrackBar->hide();
    else if (PageDe(pageCourante) != nullptr && ui->UngrapheItem->isChecked())
        // A document saved animated opens animated: its panel, its value banner and the fit
        // commands held back, as the mode its menu ticks.
        OuvreAnimationLue();
    MajListeAbscisse();
    if (configCharge && curseursDonneesLus)
        AffecteCurseur(curReticuleData);
}

void TFgrapheVariab::CopieReglagesTexte(TreglagesGrapheTexte& reglages) const
{
    const TgrapheTav& G = *Graphes[1];
    for (int c = 1; c <= TreglagesGrapheTexte::nbreCourbes; ++c) {
        const TCoordonnee& coordonnee = G.coordonnee[c];
        TcourbeTexte& courbe = reglages.coordonnee[static_cast<std::size_t>(c)];
        courbe.nomX = coordonnee.nomX;
        courbe.nomY = coordonnee.nomY;
        courbe.iMondeC = coordonnee.iMondeC;
        courbe.tracePoint = coordonnee.Trace.contient(trPoint);
        courbe.traceLigne = coordonnee.Trace.contient(trLigne);
        courbe.ligneDroite = coordonnee.Ligne == LiDroite;
    }
    for (std::size_t m = 0; m <= TreglagesGrapheTexte::maxMonde; ++m) {
        reglages.monde[m].Graduation = G.monde[m].Graduation;
        reglages.monde[m].zeroInclus = G.monde[m].zeroInclus;
    }
    reglages.OptionGraphe = G.OptionGraphe;
}

void TFgrapheVariab::AppliqueReglagesTexte(const TreglagesGrapheTexte& reglages)
{
    TgrapheTav& G = *Graphes[1];
    for (int c = 1; c <= TreglagesGrapheTexte::nbreCourbes; ++c) {
        TCoordonnee& coordonnee = G.coordonnee[c];
        const TcourbeTexte& courbe = reglages.coordonnee[static_cast<std::size_t>(c)];
        coordonnee.nomX = courbe.nomX;
        coordonnee.nomY = courbe.nomY;
        coordonnee.iMondeC = courbe.iMondeC;
        if (courbe.tracePoint || courbe.traceLigne) {
            coordonnee.Trace.fixe(trPoint, courbe.tracePoint);
            coordonnee.Trace.fixe(trLigne, courbe.traceLigne);
        }
        if (courbe.ligneDroite)
            coordonnee.Ligne = LiDroite;
    }
    for (std::size_t m = 0; m <= TreglagesGrapheTexte::maxMonde; ++m) {
        G.monde[m].Graduation = reglages.monde[m].Graduation;
        G.monde[m].zeroInclus = reglages.monde[m].zeroInclus;
    }
    G.OptionGraphe = reglages.OptionGraphe;
    G.modif.fixe(gmXY, true);
}

void TFgrapheVariab::ConfigDefaut()
{
    Curseur = curSelect;
    IsModeleQuibex = false;
    ui->IntersectionItem->setVisible(false);
    ui->intersectionTer->setVisible(false);
    ui->ResidusItem->setChecked(false);
    ui->ResidusItemBis->setChecked(false);

    TgrapheTav& G = *Graphes[1];
    for (int i = 1; i <= maxOrdonnee; ++i) {
        G.coordonnee[i].nomX.clear();
        G.coordonnee[i].nomY.clear();
    }
    // The default axes are linear: the abscissa as much as the ordinates set below.
    G.monde[mondeX].Graduation = gLin;
    int i = 1;
    int j = 1;
    QString unitePrecedente;
    const Tgrandeur* premiere = NbreVariab > 0 ? tabGrandeurs[indexVariab[0]] : nullptr;
    for (int n = 1; n < NbreVariab && i <= maxOrdonnee && j <= 3; ++n) {
        const Tgrandeur* g = tabGrandeurs[indexVariab[static_cast<std::size_t>(n)]];
        if (g == nullptr || premiere == nullptr)
            continue;
        TCoordonnee& s = G.coordonnee[i];
        s.codeY = g->indexG;
        s.Ligne = LiDroite;
        s.Trace = {trLigne};
        if (g->fonct->genreC != g_experimentale)
            continue;
        const QString unite = g->nomUnite();
        if (i > 1 && unite != unitePrecedente)
            ++j;
        if (j > 3)
            break;
        s.codeX = premiere->indexG;
        s.nomX = premiere->nom;
        s.nomY = g->nom;
        s.iMondeC = j;
        G.monde[static_cast<std::size_t>(j)].Graduation = gLin;
        unitePrecedente = unite;
        ++i;
    }
    G.NbreOrdonnee = i - 1;

    for (int k = 1; k <= 3; ++k) {
        if (!PaintBox(k)->isVisibleTo(this))
            continue;
        TgrapheTav& Gk = *Graphes[static_cast<std::size_t>(k)];
        Gk.useDefaut = false;
        Gk.useZoom = false;
        Gk.useDefautX = false;
        Gk.Dessins.Clear();
    }
    ModeleCalc.fill(false);
}

void TFgrapheVariab::PosteMessage(std::uint32_t message, int parametre)
{
    messagesPostes.push_back({message, parametre});
    QMetaObject::invokeMethod(
        this, [this, message, parametre] { TraiteMessage(message, parametre); }, Qt::QueuedConnection);
}
