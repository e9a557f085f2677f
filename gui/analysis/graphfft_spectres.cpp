// The rebuild of the spectrum window's graphs from the spectra of the pages, run when what they
// show changes.
#include "analysis/graphfft.h"

#include "ui_graphfft.h"

#include "graph/graphetav.h"
#include "graph/monde.h"
#include "graph/reglagesgraphe.h"
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "platform/controles.h"
#include "reglages/tavmain_etat.h"
#include "util/tavutil_messages.h"

#include <QImage>
#include <QPainter>
#include <QProgressBar>
#include <QTableWidget>
#include <QThread>

namespace {

// Turns the spectra of the pages into the curves, scales and value table of the frequency and time
// graphs, with the long calculation able to run on a worker thread. RebuildEnAttente tells whether
// a rebuild is due and PlanifieReconstruction queues one. LanceCalcul prepares the inputs, then
// starts the worker; FinCalcul, back in the window's thread, rebuilds from the result only if the
// generation has not moved, and AbandonneCalcul stops the worker. CalculSpectres empties the
// graphs and fills them through GenereSpectres or GenereSonagramme, which both pass their curves
// to TransfereCourbes and end in FinReconstruction.
Tpage* PageCourante()
{
    return pageCourante >= 1 && pageCourante <= NbrePages
               ? tabPages[static_cast<std::size_t>(pageCourante)].get()
               : nullptr;
}

bool Reconstruire(const TsetModifGraphe& modif)
{
    // Other changes in the set do not by themselves call for new spectra.
    return modif.contient(gmXY) || modif.contient(gmValeurs) || modif.contient(gmEchelle);
}

} // namespace

bool TFGrapheFFT::RebuildEnAttente() const
{
    // A page without spectrum is tried again at each paint, but only while a rebuild can give
    // one: with fewer than two variables it would only show its error box at every paint.
    const Tpage* page = PageCourante();
    return Reconstruire(GrapheFrequence->modif) || Reconstruire(GrapheTemps->modif) ||
           (page != nullptr && page->PeriodeFFT == 0 && NbreVariab >= 2 && !essaiSansSpectre_);
}

void TFGrapheFFT::PlanifieReconstruction()
{
    // While the flag stands, further requests are dropped, so a burst of changes costs one
    // rebuild.
    if (reconstructionPlanifiee_)
        return;
    reconstructionPlanifiee_ = true;
    // Queued even from the same thread: the rebuild starts from the event loop, once the caller
    // has returned.
    QMetaObject::invokeMethod(
        this, [this] { Reconstruit(); }, Qt::QueuedConnection);
}

// Returns true only if a worker was started; on false nothing is running for this request. No
// worker may be active on entry, since calcul_ and travailleur_ are replaced here without waiting
// for one.
bool TFGrapheFFT::LanceCalcul()
{
    // A closed window waiting for its deletion computes nothing more away.
    if (ui->SonagrammeBtn->isChecked() || NbreVariab < 2 || FGrapheFFT != this)
        return false;
    AffecteVariableTri();
    TspectresFFT::VerifieListeY(DefautListeY());
    superposePage = GrapheFrequence->superposePage;
    std::unique_ptr<TcalculSpectres> calcul = PrepareCalcul(lignesCalculSepare);
    if (calcul->vide())
        return false;
    calcul_ = std::move(calcul);
    // An abandoned calculation leaves this flag set, so it is lowered before the new worker can
    // read it.
    arretCalcul_ = false;
    generationCalcul_ = generation_;
    const quint64 numero = ++numeroCalcul_;
    // The worker holds a bare pointer while calcul_ keeps the ownership: calcul_ must not be
    // released before the thread has been waited for.
    TcalculSpectres* c = calcul_.get();
    travailleur_ = QThread::create([c, this] { c->Calcule(arretCalcul_); });
    connect(
        travailleur_, &QThread::finished, this,
        [this, numero] {
            // A finished signal already queued when its worker was abandoned still arrives; its
            // older number keeps it from ending the calculation that followed.
            if (numero == numeroCalcul_ && travailleur_ != nullptr)
                FinCalcul();
        },
        Qt::QueuedConnection);
    barreCalcul_->show();
    travailleur_->start();
    return true;
}

void TFGrapheFFT::AbandonneCalcul()
{
    if (travailleur_ == nullptr)
        return;
    // The order matters: raise the flag so that the calculation can stop early, wait for the
    // thread, and only then free the thread and the data it was using. The caller is blocked
    // meanwhile.
    arretCalcul_ = true;
    travailleur_->wait();
    delete travailleur_;
    travailleur_ = nullptr;
    calcul_.reset();
    if (barreCalcul_ != nullptr)
        barreCalcul_->hide();
}

void TFGrapheFFT::FinCalcul()
{
    // The finished signal comes slightly before the thread has really ended, and deleting a
    // QThread that still runs aborts the program.
    travailleur_->wait();
    delete travailleur_;
    travailleur_ = nullptr;
    barreCalcul_->hide();
    const bool aJour = generationCalcul_ == generation_ && !arretCalcul_;
    TspectresFFT::VerifieListeY(DefautListeY());
    superposePage = GrapheFrequence->superposePage && NbrePages > 1;
    if (aJour && calcul_->manqueMemoire()) {
        // Computed here, the spectra meet the lack of memory where they always have.
        calcul_.reset();
        Reconstruit(true);
    } else if (aJour && InstalleCalcul(std::move(calcul_))) {
        Reconstruit(true);
        InstalleCalcul(nullptr);
    } else if (!arretCalcul_ && RebuildEnAttente()) {
        // Computed for a document that has changed since: computed again for the one that stands.
        PlanifieReconstruction();
    }
    calcul_.reset();
}

void TFGrapheFFT::CalculSpectres()
{
    AffecteVariableTri();
    const bool sonagramme = ui->SonagrammeBtn->isChecked();
    // A change of gmXY resets both graphs whole; any other change clears the curves alone, so the
    // scales and options stay as they were.
    if (GrapheFrequence->modif.contient(gmXY)) {
        if (sonagramme)
            ui->TempsBtn->setChecked(true);
        GrapheFrequence->raz();
        GrapheTemps->raz();
        if (sonagramme) {
            GrapheFrequence->monde[mondeX].zeroInclus = false;
            GrapheFrequence->monde[mondeY].zeroInclus = true;
        }
    } else {
        GrapheFrequence->courbes.Clear();
        GrapheTemps->courbes.Clear();
    }
    if (NbreVariab < 2) {
        // Shown once, after the paint that found it: the graphs wait, empty, for the next change
        // of the document.
        VideSpectres();
        // With the sets left filled, RebuildEnAttente would stay true.
        GrapheFrequence->modif = {};
        GrapheTemps->modif = {};
        QMetaObject::invokeMethod(
            this, [] { AfficheErreur(QStringLiteral("At least two quantities are needed"), 0); },
            Qt::QueuedConnection);
        return;
    }
    PrepareSpectres(DefautListeY());
    VerifieListeY();
    if (sonagramme)
        GenereSonagramme();
    else
        GenereSpectres();
    TempsItemClick();
}

void TFGrapheFFT::TransfereCourbes(TgrapheTav& graphe, const std::vector<TcourbeFFT>& courbes)
{
    for (const TcourbeFFT& c : courbes) {
        if (c.nbre < 1)
            continue;
        // A scale number outside mondeY to maxMonde is brought back to the nearer bound, so no
        // curve lands on the abscissa scale.
        const TindiceMonde m = std::clamp(c.monde, static_cast<int>(mondeY), static_cast<int>(maxMonde));
        // A spectrum is titled, graduated and read in the unit of the ordinate drawn.
        Tgrandeur* y = &graphe == GrapheFrequence.get() && !c.sonagramme ? &GrandeurOrdonnee(c.grandeurY)
                                                                         : tabGrandeurs[c.grandeurY];
        TCourbe* k = graphe.AjouteCourbe(c.X, c.Y, m, c.nbre, tabGrandeurs[c.grandeurX], y, c.page);
        k->setStyle(c.couleur, psSolid, c.motif);
        k->DebutC = c.DebutC;
        k->finC = c.finC;
        k->decalage = c.decalage;
        k->Adetruire = c.vecteursPropres;
        k->trace = c.sonagramme ? TsetTrace{trSonagramme} : c.ligne ? TsetTrace{trLigne} : TsetTrace{trPoint};
        // The extra ordinate scales of the frequency graph follow the main one, so all its curves
        // share one graduation and one decibel floor.
        if (&graphe == GrapheFrequence.get() && m != mondeY) {
            graphe.monde[static_cast<std::size_t>(m)].Graduation = graphe.monde[mondeY].Graduation;
            graphe.monde[static_cast<std::size_t>(m)].MinidB = graphe.monde[mondeY].MinidB;
        }
    }
}

void TFGrapheFFT::MontreTableau()
{
    QTableWidget* grille = ui->ValeursGrid;
    grille->clearContents();
    grille->setColumnCount(std::max(tableau.colonnes(), 1));
    // At least three rows, even for an empty table: GenereSpectres then selects row 2, the third
    // one.
    grille->setRowCount(std::max(tableau.lignes(), 3));
    for (int c = 0; c < tableau.colonnes(); ++c)
        for (int l = 0; l < tableau.lignes(); ++l)
            if (const QString texte = tableau.cellule(c, l); !texte.isEmpty())
                grille->setItem(l, c, new QTableWidgetItem(texte));
}

void TFGrapheFFT::GenereSpectres()
{
    TgrapheTav& G = *GrapheFrequence;
    // These three settings are read from the graph before the base class calculates, as it works
    // from its own members.
    superposePage = G.superposePage;
    separeCourbes = G.OptionGraphe.contient(OgAnalyseurLogique);
    ordonneeDB = G.monde[mondeY].Graduation == gdB;
    TspectresFFT::GenereSpectres();

    for (int i = 1; i <= maxOrdonnee; ++i)
        G.coordonnee[i].iMondeC = mondeY;
    G.NbreOrdonnee = NbreOrdonnee;
    for (int i = 1; i <= NbreOrdonnee; ++i)
        G.coordonnee[i].nomY = nomY[static_cast<std::size_t>(i)];
    G.grapheOK = true;
    if (fmax > 0) {
        Tmonde& x = G.monde[mondeX];
        // After a change of gmXY the scale starts afresh: an fmax of 500 gives 0 to 500, also kept
        // as the default range. Otherwise a range held by useDefautX is left alone. The set must
        // therefore not be emptied before this test.
        if (G.modif.contient(gmXY)) {
            x.defini = false;
            x.mini = x.minDefaut = 0;
            x.maxi = x.maxDefaut = fmax;
            G.useDefautX = false;
            MaJTempsAfaire = ui->TempsBtn->isChecked();
        } else if (!G.useDefautX) {
            x.mini = 0;
            x.maxi = fmax;
        }
        if (!G.useDefautX)
            EtendJusquaFmax();
    }
    TransfereCourbes(G, courbesFrequence);
    TransfereCourbes(*GrapheTemps, courbesTemps);
    if (texteContinu.isEmpty())
        EffacePanneau(ui->ValeurCouranteH, 0);
    else
        AffichePanneau(ui->ValeurCouranteH, 0, texteContinu);
    MontreTableau();
    if (const Tpage* page = PageCourante(); page != nullptr)
        ui->PeriodeFFTEdit->setText(tabGrandeurs[indexTri]->formatValeurEtUnite(page->PeriodeFFT));

    G.modif = {};
    ui->ValeursGrid->setCurrentCell(2, 0);
    ui->NbreHarmAffSpin->setEnabled(true);
    FinReconstruction(false);
}

// Common end of both kinds of rebuild: it settles the time graph and enables the commands that
// apply to spectra, or disables them for a sonogram.
void TFGrapheFFT::FinReconstruction(bool sonagramme)
{
    GrapheTemps->grapheOK = true;
    GrapheTemps->modif = {};
    majRaiesAfaire = true;
    ui->OptionsSonagramme->setVisible(sonagramme);
    for (QAction* a :
         {ui->OptionsBtn, ui->FenetrageBtn, ui->TableauBtn, ui->limitesBtn, ui->ZoomBtn, ui->ZoomAutoBtn})
        a->setEnabled(!sonagramme);
    ui->NbreHarmAffSpin->setToolTip(sonagramme ? QStringLiteral("Not available for the sonogram")
                                               : QStringLiteral("Number of harmonic values displayed"));
}

void TFGrapheFFT::GenereSonagramme()
{
    TgrapheTav& G = *GrapheFrequence;
    G.NbreOrdonnee = 1;
    G.coordonnee[1].iMondeC = mondeY;
    if (!ListeY.isEmpty())
        G.coordonnee[1].nomY = ListeY[0];
    // Set before the calculation below, which would otherwise start with the decades of an earlier
    // decibel display.
    if (!ui->DecibelCB->isChecked())
        decadeDB = 0;
    TspectresFFT::GenereSonagramme();
    TransfereCourbes(G, courbesFrequence);
    // Whatever graduation and separate-curve option the spectra used, the sonogram is shown on a
    // linear ordinate in a single frame.
    G.monde[mondeY].Graduation = gLin;
    G.useDefautX = false;
    G.OptionGraphe.fixe(OgAnalyseurLogique, false);
    G.grapheOK = true;
    G.modif = {};
    TransfereCourbes(*GrapheTemps, courbesTemps);
    MajSonagramme();
    MontreFreqMaxSonagramme();
    FinReconstruction(true);
}
