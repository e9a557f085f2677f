// The fit commands of the variables graph window: the quick models of the "Fits" menu and the
// catalogue, the predefined models put on the graph, the local menu of the modelling panel and
// its commands (reset, fit caption, options, uncertainty switches, saving), the initial values
// of differential models, the start values of catalogue models and the check that a page is in
// the order of a model's abscissa.
#include "graphwin/graphvar.h"

#include "ui_graphvar.h"

#include "analysis/OptionsAffModeleU.h"
#include "fit/choixmodele.h"
#include "fit/commandesajustement.h"
#include "fit/legendemodele.h"
#include "fit/modelegr.h"
#include "fit/modelegr_graphe.h"
#include "fit/montecarlo.h"
#include "fit/optionmodele.h"
#include "fit/sauvemodele.h"
#include "fit/sauveparam.h"
#include "graph/graphetav.h"
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "model/compile_pages.h"
#include "model/notification.h"
#include "platform/controles.h"
#include "platform/grouperadio.h"
#include "reglages/options_reglages.h"
#include "reglages/tavmain_etat.h"
#include "shell/liensvaleurs.h"
#include "shell/valeurs.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_nombres.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <random>
#include <tuple>
#include <utility>

namespace {

// Shown by both AjouteModeleGr and WMTavInitModele when InitialiseParametre leaves modeleOK false.
const QString texteModeleIncoherent = QStringLiteral("Data inconsistent with the model");

// Pages are numbered from 1, so page 0, a number past NbrePages or an empty slot gives null. The
// callers test for null before they touch the page.
Tpage* PageActuelle()
{
    return pageCourante >= 1 && pageCourante <= NbrePages ? tabPages[pageCourante].get() : nullptr;
}

// The quantity a world of the graph shows, found by its name; grandeurInconnue when none.
TcodeGrandeur IndexAxe(const TgrapheTav& G, TindiceMonde m)
{
    const Tgrandeur* axe = G.monde[m].Axe;
    return axe != nullptr ? IndexNom(axe->nom) : grandeurInconnue;
}

// The abscissa and the first ordinate of the graph become those of model k.
void AxesDuModele(const TgrapheTav& G, int k)
{
    // The slot is used without a check, so k must name an existing model. ModeleRapide passes 1
    // and ModelGrClick passes NbreModeles + 1, after bringing a full count down by one.
    Tmodele& m = *tabModeles[k];
    const TcodeGrandeur x = IndexAxe(G, mondeX);
    if (x != grandeurInconnue)
        m.indexX = x;
    // The worlds are tried in order and the first one with a known quantity wins. If mondeY has no
    // axis but the next world has one, that one becomes the ordinate; if none has, indexY stays as
    // it was.
    for (TindiceMonde monde = mondeY; monde <= 3; ++monde) {
        const TcodeGrandeur y = IndexAxe(G, monde);
        if (y != grandeurInconnue) {
            m.indexY = y;
            break;
        }
    }
}

} // namespace

void TFgrapheVariab::CreeCommandesAjustement()
{
    // The view is tied to graph 1 whichever graph is current. AjouteModeleGr hands its raw pointer
    // to Init while this member keeps the ownership, so it must be created before a predefined
    // model is added.
    vueModeleGr = std::make_shared<TgrapheModeleGrTav>(*Graphes[1]);

    PopupMenuModele->clear();
    for (QAction* item :
         {ui->OptionsModeleItem, ui->FermerItem, ui->ResidusItem, ui->ImprimeModeleItem, ui->RaZModele,
          ui->SauverModeleItem, ui->SaveParamItem, ui->TitreModeleItem, ui->ModelePagesIndependantesMenu,
          ui->intersectionTer, ui->IncertChi2Item, ui->AffIncert, ui->MonteCarloItem})
        PopupMenuModele->addAction(item);
    // The graphs menu shows the residuals item under the same rule.
    for (QMenu* menu : {PopupMenuModele, NgraphesMenu})
        connect(menu, &QMenu::aboutToShow, this, &TFgrapheVariab::PopupMenuModelePopup);
    connect(ui->MonteCarloItem, &QAction::triggered, this, &TFgrapheVariab::MonteCarloItemClick);

    ModeleMenu->clear();
    const std::pair<QAction*, TgenreModeleGr> rapides[] = {{ui->LineaireItem, mgLineaire},
                                                           {ui->AffineItem, mgAffine},
                                                           {ui->EchelonItem, mgEchelon},
                                                           {ui->RadioItem, mgRadio},
                                                           {ui->ParaboleItem, mgParabolique}};
    for (const auto& [item, genre] : rapides) {
        ModeleMenu->addAction(item);
        // A structured binding cannot be captured by a lambda before C++20, hence the plain copy.
        // It is captured by value because the loop variable is gone when the action fires.
        const TgenreModeleGr g = genre;
        connect(item, &QAction::triggered, this, [this, g] { ModeleRapide(g); });
    }
    ModeleMenu->addAction(ui->ModelesAutresItem);
    connect(ui->ModelesAutresItem, &QAction::triggered, this, &TFgrapheVariab::ModelGrClick);

    for (QAction* item : {ui->addModeleItem, ui->TitreModeleItem})
        connect(item, &QAction::triggered, this, &TFgrapheVariab::addModeleItemClick);
    connect(ui->OptionsModeleItem, &QAction::triggered, this, &TFgrapheVariab::OptionsModeleBtnClick);
    connect(ui->OptionsModeleBtn, &QAction::triggered, this, &TFgrapheVariab::OptionsModeleBtnClick);
    connect(ui->FermerItem, &QAction::triggered, this, [this] { AffichePanelModele(false); });
    connect(ui->RaZModele, &QAction::triggered, this, &TFgrapheVariab::RaZModeleClick);
    connect(ui->SauverModeleItem, &QAction::triggered, this, &TFgrapheVariab::SauverModeleItemClick);
    connect(ui->SaveParamItem, &QAction::triggered, this, &TFgrapheVariab::SaveParamItemClick);
    connect(ui->IncertBtn, &QAction::triggered, this, &TFgrapheVariab::IncertBtnClick);
    for (QAction* item : {ui->AffIncert, ui->AffIncertBis})
        connect(item, &QAction::triggered, this, &TFgrapheVariab::AffIncertClick);
    connect(ui->IncertChi2Item, &QAction::triggered, this, &TFgrapheVariab::IncertChi2ItemClick);
    // The item is the document's choice of models per page: what the one says, the other does,
    // so that the page models are written and read back.
    connect(ui->ModelePagesIndependantesMenu, &QAction::toggled, this,
            [](bool independantes) { ModelePagesIndependantes = independantes; });
    // The toggled signal above also fires when code calls setChecked; triggered fires only when
    // the user acts. So keeping the page models and marking the document happen here for a click
    // alone, and OptionsModeleBtnClick has to do both itself.
    connect(ui->ModelePagesIndependantesMenu, &QAction::triggered, this, [this](bool independantes) {
        if (independantes)
            GardeModelesPages();
        // Save writes the choice and the models each page keeps: Exit asks about it.
        modifDonnees = true;
    });
    ui->InitEquaDiffBtn->setEnabled(true);
    connect(ui->InitEquaDiffBtn, &QAction::triggered, this, &TFgrapheVariab::InitEquaDiffBtnClick);
    connect(ui->RandomBtn, &QAction::triggered, this, &TFgrapheVariab::RandomBtnClick);
}

// ---- Predefined models

void TFgrapheVariab::ModeleRapide(TgenreModeleGr genre)
{
    Tpage* page = PageActuelle();
    if (page == nullptr)
        return;
    // The dialog is not shown here: it only carries the choice. AjouteModeleGr asks
    // CreeChoixModeleDlg for it again and reads EffaceModele and ModeleChoisi from it, so both
    // must be set before that call.
    TChoixModeleDlg* dlg = CreeChoixModeleDlg(this);
    AxesDuModele(*GrapheCourant, 1);
    // AjouteModeleGr takes its slot from NbreModeles, so the count is set to 1 first.
    NbreModeles = 1;
    page->Debut[1] = 0;
    // The bounds are row indexes, both included: a page of 20 rows runs from 0 to 19.
    page->Fin[1] = page->nmes() - 1;
    dlg->EffaceModele = true;
    dlg->ModeleChoisi = genre;
    AjouteModeleGr(1, true);
}

void TFgrapheVariab::ModelGrClick()
{
    // The model text's line of the fourth model, which the new one replaces.
    int ligneRemplacee = -1;
    // When the table is full the last slot is given up: with a maximum of 4, the count falls to 3
    // and the new model takes slot 4. The old model's text line is noted now, before the dialog
    // can reuse the slot.
    if (NbreModeles == NbreMaxModeles) {
        NbreModeles = NbreMaxModeles - 1;
        ligneRemplacee = tabModeles[NbreMaxModeles]->LigneMemo;
    }
    AxesDuModele(*GrapheCourant, NbreModeles + 1);
    TChoixModeleDlg* dlg = CreeChoixModeleDlg(this);
    dlg->AppelQuibex = true;
    dlg->coordonnee = GrapheCourant->coordonnee;
    dlg->PageDepart(true);
    // Before the dialog the new model is slot NbreModeles + 1; after it, the code below reads it
    // at NbreModeles, so the count is expected to have been raised in between. On any other answer
    // than OK, a count lowered above is put back.
    if (dlg->exec() != QDialog::Accepted || NbreModeles < 1) {
        if (ligneRemplacee >= 0)
            NbreModeles = NbreMaxModeles;
        return;
    }
    // Bounds belong to a page, so the interval of the new model is reset on each existing page and
    // not just on the current one.
    for (int p = 1; p <= NbrePages; ++p)
        if (tabPages[p])
            ResetDebutFin(*tabPages[p], static_cast<TCodeIntervalle>(NbreModeles));
    if (ligneRemplacee >= 0 && !dlg->EffaceModele) {
        // The line of the replaced model leaves the text.
        QStringList lignes = ui->memoModele->toPlainText().split(u'\n');
        // LigneMemo was noted earlier, so it is checked against the text as it stands now.
        // MajModelePermis is lowered around setPlainText because that call emits textChanged.
        if (ligneRemplacee < lignes.size()) {
            lignes.removeAt(ligneRemplacee);
            MajModelePermis = false;
            ui->memoModele->setPlainText(lignes.join(u'\n'));
            MajModelePermis = true;
        }
    }
    if (dlg->ModeleChoisi != mgManuel) {
        // The radio group counts from 0 and the ordinates from 1, so its first button gives
        // ordinate 1. A dialog without such a group also gives 1.
        const auto* ordonnees = dlg->findChild<GroupeRadio*>(QStringLiteral("CoordRG"));
        AjouteModeleGr(ordonnees != nullptr ? ordonnees->itemIndex() + 1 : 1, true);
        return;
    }
    IsModeleQuibex = false;
    const Tmodele& m = *tabModeles[NbreModeles];
    if (dlg->EffaceModele)
        ui->memoModele->clear();
    if (!m.enTete.isEmpty())
        AjouteLigneMemo(ui->memoModele, m.enTete + u'=' + m.expression);
    etatModele.vide();
    EffectueAjustement(m.genreC == g_fonction);
}

// Builds the graphic model in slot NbreModeles, which the caller has already counted, from the
// choice held by the dialog. The steps depend on each other: parameters are estimated on the
// page's bounds, the expression goes into the text, the text is compiled, and only then are the
// parameters applied and the fit run.
void TFgrapheVariab::AjouteModeleGr(int indiceCoord, bool razBornes)
{
    Tpage* page = PageActuelle();
    const int n = NbreModeles;
    if (page == nullptr || n < 1 || n > NbreMaxModeles)
        return;
    TChoixModeleDlg* dlg = CreeChoixModeleDlg(this);
    TmodeleGr& modele = modelesGraphiques[n];
    modele.Init(dlg->ModeleChoisi, vueModeleGr.get(), n, indiceCoord);
    modele.InitialiseParametre(page->Debut[n], page->Fin[n]);
    // The test comes before the text is touched, so a refused model adds no line to it. No model
    // remains counted afterwards.
    if (!modele.modeleOK) {
        AfficheErreur(texteModeleIncoherent, 0);
        NbreModeles = 0;
        return;
    }

    // The lines go in with MajModelePermis lowered, then MemoModeleChange is called once with it
    // raised, so that it sees the finished text and not a half-written one.
    MajModelePermis = false;
    if (dlg->EffaceModele)
        ui->memoModele->clear();
    for (const QString& ligne : modele.Expression)
        AjouteLigneMemo(ui->memoModele, ligne);
    MajModelePermis = true;
    MemoModeleChange();

    etatModele.vide();
    IsModeleQuibex = true;
    FormResize();
    // Must come before AppliqueModeleGr, which adjusts the models only if etatModele contains
    // ModeleConstruit.
    CompileModeles();
    // Every graph shown follows the new models, the residual graph their number.
    for (int i = 1; i <= 3; ++i)
        if (PaintBox(i)->isVisible()) {
            Graphes[i]->modif.fixe(gmModele, true);
            RepaintGraphe(i);
        }
    Curseur = avecModeleManuel ? curSelect : curModeleGr;
    // The bounds are reset only on request, and not while model 1 is of genre mgEchelon or
    // mgRadio.
    if (razBornes && modelesGraphiques[1].Genre != mgEchelon && modelesGraphiques[1].Genre != mgRadio)
        ResetDebutFin(*page, static_cast<TCodeIntervalle>(n));
    AppliqueModeleGr(n);
    EffectueAjustement(ajusteAutoGr);
}

// Copies the parameters of graphic model m into the current page and adjusts the compiled models
// with them. TimerModeleTimer also calls it again and again while the mouse moves a model, so it
// has to stay cheap enough for that.
void TFgrapheVariab::AppliqueModeleGr(int m)
{
    Tpage* page = PageActuelle();
    if (page == nullptr || m < 1 || m > NbreMaxModeles)
        return;
    // GetParametres writes straight into the page, so a copy is taken first and put back if the
    // model turns out not to be OK. A model that is OK but not yet compiled keeps its new values
    // without an adjustment.
    const TableauParam avant = page->ValeurParam[ParamNormal];
    const TmodeleGr& modele = modelesGraphiques[m];
    modele.GetParametres(page->ValeurParam[ParamNormal]);
    if (modele.modeleOK && etatModele.contient(ModeleConstruit)) {
        AjusteModeles(false);
        AfficheParametres();
        AfficheResultatModele();
    } else if (!modele.modeleOK) {
        page->ValeurParam[ParamNormal] = avant;
    }
    etatModele.ajoute(AjustementGraphique);
    // The flags are set before update(), which only queues a paint event: the drawing happens
    // later and has to find them in place.
    Graphes[1]->modif.fixe(gmEchelle, true);
    Graphes[1]->modif.fixe(gmValeurModele, true);
    PaintBox(1)->update();
}

// Gives model 1 the axis names of graph 1 where it has none, then estimates and applies each model
// on its own bounds. The single fit at the end runs only if all of them succeeded.
void TFgrapheVariab::WMTavInitModele()
{
    TmodeleGr& premier = modelesGraphiques[1];
    const TgrapheTav& G = *Graphes[1];
    if (premier.nX.isEmpty() && G.monde[mondeX].Axe != nullptr)
        premier.nX = G.monde[mondeX].Axe->nom;
    if (premier.nY.isEmpty() && G.monde[mondeY].Axe != nullptr)
        premier.nY = G.monde[mondeY].Axe->nom;
    Tpage* page = PageActuelle();
    if (page == nullptr)
        return;
    for (int b = 1; b <= NbreModeles; ++b) {
        modelesGraphiques[b].InitialiseParametre(page->Debut[b], page->Fin[b]);
        if (!modelesGraphiques[b].modeleOK) {
            AfficheErreur(texteModeleIncoherent, 0);
            // The models before the failing one are kept: if model 3 fails, NbreModeles becomes 2,
            // and those two have already been applied.
            NbreModeles = b - 1;
            return;
        }
        AppliqueModeleGr(b);
    }
    EffectueAjustement(ajusteAutoGr);
}

// ---- The local menu

void TFgrapheVariab::PopupMenuModelePopup()
{
    const Tpage* page = PageActuelle();
    const bool modeleCalcule = page != nullptr && page->ModeleCalcule;
    // Residuals need a single graph and a first model whose statistics are valid. A hidden item is
    // also unchecked, and this is done before its state is copied to ResidusItemBis so that the
    // two agree.
    const bool residus = ui->UngrapheItem->isChecked() && NbreModeles >= 1 && tabModeles[1]->ResiduStat &&
                         tabModeles[1]->ResiduStat->StatOK;
    ui->ResidusItem->setVisible(residus);
    if (!residus)
        ui->ResidusItem->setChecked(false);
    ui->ResidusItemBis->setVisible(residus);
    ui->ResidusItemBis->setChecked(ui->ResidusItem->isChecked());
    ui->SaveParamItem->setEnabled(modeleCalcule);
    ui->TitreModeleItem->setEnabled(etatModele.contient(ModeleDefini));
    // setChecked does not emit triggered, so refreshing the ticks here neither runs the
    // uncertainty handlers nor marks the document as changed.
    ui->IncertChi2Item->setChecked(avecChi2);
    ui->AffIncert->setChecked(avecEllipse);
    // The test of page must stay ahead of MonteCarloPermis, which is given the dereferenced
    // pointer.
    ui->MonteCarloItem->setVisible(etatModele.contient(ModeleDefini) &&
                                   etatModele.contient(ModeleConstruit) && page != nullptr &&
                                   MonteCarloPermis(*page));
}

// The two questions are independent: refusing the reset of the parameters still leads to the one
// about deleting the fit.
void TFgrapheVariab::RaZModeleClick()
{
    if (ConfirmeOuiNon(QStringLiteral("Reset parameter to 1"), 0))
        RazParametresPages();
    // The text is examined before it is cleared, since afterwards it would be empty in every case.
    if (ConfirmeOuiNon(QStringLiteral("Deletion of fit"), 0)) {
        // A document saved with its fit no longer is what its file holds.
        if (!ui->memoModele->toPlainText().trimmed().isEmpty())
            modifDonnees = true;
        // The text emptied as the user empties it: the pages lose the fit it gave them.
        ui->memoModele->clear();
        ui->memoResultat->clear();
        IsModeleQuibex = false;
        // Compiled empty, the text leaves no model and no parameter; the graphs are drawn again
        // without the model's curve and its bound handles, and the parameter panels go.
        MajModele();
    }
}

void TFgrapheVariab::addModeleItemClick()
{
    TOptionsAffModeleDlg& dlg = OptionsAffModeleDlgCree();
    dlg.isGlobal = false;
    const Tpage* page = PageActuelle();
    if (dlg.exec() == QDialog::Accepted) {
        // A ticked number may exceed the models that exist now, so those above NbreModeles are
        // dropped. Parameters enter the caption only if the page's model has been calculated. Any
        // answer other than OK removes the caption.
        std::vector<int> modeles;
        for (int k : dlg.ModelesCoches())
            if (k <= NbreModeles)
                modeles.push_back(k);
        const std::vector<int> parametres =
            page != nullptr && page->ModeleCalcule ? dlg.ParametresCoches() : std::vector<int>{};
        EcritLegendeModele(*Graphes[1], modeles, parametres);
    } else {
        SupprimeLegendeModele(*Graphes[1]);
    }
    // The caption is part of the graph's picture: a plain repaint would show the old one.
    InvalideGraphe(1);
}

void TFgrapheVariab::OptionsModeleBtnClick()
{
    TOptionModeleDlg dlg(this);
    // The dialog lives on the stack, so the shared pointer is valid only during exec and is set
    // back to null straight after it.
    OptionModeleDlg = &dlg;
    dlg.DlgGraphique = GrapheCourant;
    dlg.FixePagesIndependantes(ui->ModelePagesIndependantesMenu->isChecked());
    // The options a document keeps, as they were: changing one of them is a change Save writes.
    const auto documentees = [this] {
        return std::tuple{GrapheCourant->OptionModele.bits(), avecChi2, uniteSIActive, avecEllipse,
                          avecBandeConfiance, avecBandePrediction, avecOrigineEquaDiff};
    };
    // The tuple holds copies and not references, so it still has the old values when documentees
    // is called again after the dialog.
    const auto avant = documentees();
    const int resultat = dlg.exec();
    OptionModeleDlg = nullptr;
    if (resultat != QDialog::Accepted)
        return;
    GrapheCourant->modif.fixe(gmOptions, true);
    const bool independantes = dlg.PagesIndependantes();
    if ((documentees() != avant || independantes != ui->ModelePagesIndependantesMenu->isChecked()) &&
        pageCourante > 0)
        modifDonnees = true;
    // This runs by hand because setChecked below emits toggled but not triggered, and the page
    // models are kept in the triggered handler.
    if (independantes && !ui->ModelePagesIndependantesMenu->isChecked())
        GardeModelesPages();
    if (independantes != ui->ModelePagesIndependantesMenu->isChecked())
        modifDonnees = true;
    ui->ModelePagesIndependantesMenu->setChecked(independantes);
    RecupereParam = independantes;
    RepaintGraphe(indexGrCourant);
    PosteMessage(WM_TAV_CALCUL, 1);
}

void TFgrapheVariab::GardeModelesPages()
{
    // A page keeps the model it was fitted with: the next model typed on another page is that
    // page's alone, and neither replaces this one nor drops its fit.
    for (int p = 1; p <= NbrePages; ++p) {
        Tpage* page = tabPages[p].get();
        // The page number is compared with NbreMaxPages before it indexes ModeleCalcLu. A page
        // that already has its own text is left alone, so calling this twice changes nothing more.
        const bool lu = p <= NbreMaxPages && ModeleCalcLu[static_cast<std::size_t>(p)];
        if (page != nullptr && page->TexteModeleP.isEmpty() && (page->ModeleCalcule || lu))
            page->TexteModeleP = texteModelisation;
    }
}

// ---- Uncertainties

void TFgrapheVariab::IncertBtnClick()
{
    const auto avant = std::pair{avecEllipse, avecChi2};
    avecEllipse = ui->IncertBtn->isChecked();
    // Switching the ellipses on forces chi2 on, but switching them off leaves it: from both off,
    // one click gives both on, and a second gives ellipses off with chi2 still on. AffIncertClick
    // does not touch chi2.
    if (avecEllipse)
        avecChi2 = true;
    // The document keeps both switches: Save writes them.
    if (std::pair{avecEllipse, avecChi2} != avant && pageCourante > 0)
        modifDonnees = true;
    for (int i = 1; i <= 3; ++i)
        RepaintGraphe(i);
    ui->AffIncert->setChecked(avecEllipse);
    ui->AffIncertBis->setChecked(avecEllipse);
}

// The comparison must precede the assignment, as it needs the old value. The three controls are
// then aligned with setChecked, which does not emit triggered and so does not come back here.
void TFgrapheVariab::AffIncertClick(bool coche)
{
    if (avecEllipse != coche && pageCourante > 0)
        modifDonnees = true;
    avecEllipse = coche;
    ui->IncertBtn->setChecked(avecEllipse);
    ui->AffIncert->setChecked(avecEllipse);
    ui->AffIncertBis->setChecked(avecEllipse);
    for (int i = 1; i <= 3; ++i)
        RepaintGraphe(i);
}

void TFgrapheVariab::IncertChi2ItemClick()
{
    if (avecChi2 != ui->IncertChi2Item->isChecked() && pageCourante > 0)
        modifDonnees = true;
    avecChi2 = ui->IncertChi2Item->isChecked();
    raisonSansChi2.clear();
    PosteMessage(WM_TAV_CALCUL, 1);
}

// ---- Saving

void TFgrapheVariab::SauverModeleItemClick()
{
    TSaveModeleDlg dlg(this);
    SaveModeleDlg = &dlg;
    dlg.exec();
    SaveModeleDlg = nullptr;
}

void TFgrapheVariab::SaveParamItemClick()
{
    TSaveParamDlg dlg(this);
    SaveParamDlg = &dlg;
    dlg.exec();
    SaveParamDlg = nullptr;
}

// ---- Differential models, sorting, random draws

void TFgrapheVariab::InitEquaDiffBtnClick()
{
    Tpage* page = PageActuelle();
    if (page == nullptr)
        return;
    // The values are read from the page after the call that was given it. A parameter without an
    // edit field is skipped.
    for (int i : ValeursInitialesEquaDiff(*page))
        if (QLineEdit* edit = editValeur[static_cast<std::size_t>(i)])
            edit->setText(FormatReel3(page->ValeurParam[ParamNormal][i]));
}

void TFgrapheVariab::VerifTriAbscisse()
{
    Tpage* page = PageActuelle();
    if (page == nullptr)
        return;
    const TcodeGrandeur x = AbscisseNonTriee(*page);
    if (x == grandeurInconnue)
        return;
    if (!ConfirmeOuiNon(QStringLiteral("Sort data by ") + tabGrandeurs[x]->nom + QStringLiteral(" ?"), 0)) {
        prevenirTri = false;
        return;
    }
    // Sorting moves rows, so a bound kept as a row index would point at another point afterwards.
    // The bounds are noted by abscissa before the sort and found again after it; the order of
    // these calls matters.
    const TbornesAbscisse bornes = BornesAbscisse(*page, x);
    // When the values window has supplied its own sort, that one is used; otherwise the page is
    // sorted here and the update message is sent from here.
    if (liensValeurs.TrierVariables) {
        liensValeurs.TrierVariables(x);
    } else {
        TriePageSelon(*page, x);
        EnvoieMessageMaj(MajTri);
    }
    RetrouveBornes(*page, bornes);
    EnvoieMajDirect(this, MajGrandeur);
    EffectueAjustement(true);
}

void TFgrapheVariab::MonteCarloItemClick()
{
    if (PageActuelle() == nullptr)
        return;
    // Synchronous: the draws run one after the other without letting the user act in between.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QStringList lignes;
    // Override cursors are stacked, so each one set needs one restore. The exception path restores
    // it too and then passes the exception on.
    try {
        // Each draw refits through the callback. The seed comes from graineMonteCarlo when it is
        // set, which lets a run be repeated; otherwise it is random.
        lignes = MonteCarloParametres(*this, nbreMonteCarlo,
                                      graineMonteCarlo ? graineMonteCarlo() : std::random_device{}(),
                                      [this] { EffectueAjustement(true); });
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    // Without lines the results already shown stay. Otherwise the hint and the line table are
    // cleared along with the text they go with.
    if (lignes.isEmpty())
        return;
    ui->memoResultat->clear();
    hintMemoResultat.clear();
    LigneMemoResultat.clear();
    for (const QString& ligne : lignes)
        AjouteLigneMemo(ui->memoResultat, ligne);
}

// While the animation panel is shown, the button recalculates the current frame in the chosen
// mode. Otherwise the request goes to the values window, if it exists and has a handler.
void TFgrapheVariab::RandomBtnClick()
{
    if (ui->PanelAnimation->isVisibleTo(this)) {
        if (ui->AnimationTemps->isChecked()) {
            CalculeAnimationTemps();
            return;
        }
        if (ui->AnimationParam->isChecked()) {
            CalculeAnimationParam();
            return;
        }
    }
    if (FValeurs != nullptr && FValeurs->RandomBtnClick)
        FValeurs->RandomBtnClick(nullptr);
}
