// The painting of the spectrum window: the layout of its panels, the frequency graph (spectra or
// sonogram, peak labels, resolution read-out), the time graph with its analysis interval, and
// both graphs written into the LaTeX report.
#include "analysis/graphfft.h"

#include "ui_graphfft.h"

#include "analysis/intervallefft.h"
#include "graph/couleursgraphe.h"
#include "graph/dessin.h"
#include "graph/graphetav.h"
#include "graph/graphetav_curseurs.h"
#include "graph/monde.h"
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "platform/canevas.h"
#include "platform/controles.h"
#include "reglages/options_reglages.h"
#include "reglages/tavmain_etat.h"
#include "shell/mosaique.h"
#include "util/erreurs.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>

#include <cmath>
#include <utility>

namespace {

constexpr int lignesMini = 16;
constexpr int lignesSonagramme = 8192;
const QString texteTropPeu = QStringLiteral("Too few points (fewer than 16)");
// The size of a graph's picture in a window just opened: what a graph whose box is too small is
// drawn in.
constexpr QSize taillePictureRapport(640, 400);

void EcritAuCentre(QImage& image, const QString& texte)
{
    QPainter peintre(&image);
    peintre.setPen(Qt::black);
    peintre.drawText(image.rect(), Qt::AlignCenter, texte);
}

} // namespace

void TFGrapheFFT::RepeintFrequence()
{
    aRedessinerF = true;
    essaiSansSpectre_ = false;
    // Asked before the paint, the rebuild runs first.
    if (RebuildEnAttente())
        PlanifieReconstruction();
    ui->PaintBoxFrequence->update();
}

void TFGrapheFFT::RepeintTemps()
{
    aRedessinerT = true;
    essaiSansSpectre_ = false;
    if (RebuildEnAttente())
        PlanifieReconstruction();
    ui->PaintBoxTemps->update();
}

// ---- The rebuild, outside the paints

void TFGrapheFFT::AjusteSonagramme(const Tpage& page)
{
    const bool sonagrammePermis = page.nmes() > lignesSonagramme;
    ui->SonagrammeBtn->setEnabled(sonagrammePermis);
    if (!sonagrammePermis && ui->SonagrammeBtn->isChecked()) {
        ui->SonagrammeBtn->setChecked(false);
        GrapheFrequence->modif = {gmXY};
    }
    ui->SonagrammeBtn->setToolTip(sonagrammePermis
                                      ? QStringLiteral("Sonogram: plot frequency-intensity vs. time")
                                      : QStringLiteral("Sonogram not available: fewer than 8192 points"));
}

bool TFGrapheFFT::Reconstruit(bool attendre)
{
    reconstructionPlanifiee_ = false;
    if (travailleur_ != nullptr) {
        // The end of the transforms asks again.
        if (!attendre)
            return false;
        AbandonneCalcul();
    }
    const Tpage* page = PageDe(pageCourante);
    if (page == nullptr || NbrePages == 0 || lectureEnCours || ajoutEnCours || grapheUtilise ||
        majFichierEnCours)
        return false;
    // A page too short for a spectrum offers no sonogram either.
    AjusteSonagramme(*page);
    if (page->nmes() < lignesMini)
        return false;
    if (!RebuildEnAttente())
        return false;
    TgrapheTav& G = *GrapheFrequence;
    G.superposePage = G.superposePage && NbrePages > 1;
    if (!G.modif.vide() && CurseurF != curSelectF)
        AffecteCurseurF(curSelectF);
    if (!attendre && LanceCalcul())
        return true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CalculSpectres();
    QApplication::restoreOverrideCursor();
    TermineReconstruction();
    return true;
}

void TFGrapheFFT::TermineReconstruction()
{
    const Tpage* page = PageDe(pageCourante);
    essaiSansSpectre_ = page != nullptr && page->PeriodeFFT == 0;
    aRedessinerF = true;
    aRedessinerT = true;
    ui->PaintBoxFrequence->update();
    ui->PaintBoxTemps->update();
}

// ---- Layout

void TFGrapheFFT::PlaceTemps()
{
    if (!ui->TempsBtn->isChecked())
        return;
    const int total = ui->PanelCourbe->height() - ui->SplitterTemps->handleWidth();
    // A window minimised or not laid out yet has no room to share: the graphs are placed when
    // its panel gets its size.
    if (total < 3)
        return;
    // A time graph never shown, or dragged shut, opens on a third of the window.
    if (hauteurTemps_ == hauteurTempsInitiale || hauteurTemps_ <= 1)
        hauteurTemps_ = std::min(height() / 3, total / 2);
    // The time graph keeps its height through every resize, as the user left it or the document
    // gave it, while the frequency graph keeps room for its spectrum: a height kept from a larger
    // window gives way, and comes back in a window that has room for it.
    const int temps = std::clamp(hauteurTemps_, 0, total - std::min(total, tailleTraceMinimale.height()));
    if (ui->SplitterTemps->sizes().value(0) != temps)
        ui->SplitterTemps->setSizes({temps, total - temps});
}

void TFGrapheFFT::FormPaint()
{
    const bool temps = ui->TempsBtn->isChecked();
    ui->PaintBoxTemps->setVisible(temps);
    PlaceTemps();
    const bool sonagramme = ui->SonagrammeBtn->isChecked();
    const bool saisie = temps && !sonagramme;
    // The controls sit in the tool bar through their actions, which hand their own state on to
    // them: an action shown again enables its control, whatever the control was set to. The
    // state is therefore given to the actions, which keep it through every showing.
    for (QAction* a : {actionDebutFFT, actionPeriodeFFT, actionFinFFT})
        if (a != nullptr)
            a->setEnabled(saisie);
    for (QWidget* w : std::initializer_list<QWidget*>{ui->PeriodeFFTEdit, ui->DebutFFTspin, ui->FinFFTspin})
        w->setEnabled(saisie);
    for (QAction* a : {actionDebutFFT, actionPeriodeFFT, actionFinFFT, SeparePeriodeBtn})
        if (a != nullptr)
            a->setVisible(dureeAnalyseFixee);
    if (const Tpage* page = PageDe(pageCourante);
        page != nullptr && NbreGrandeurs > 0 && !ui->PeriodeFFTEdit->hasFocus())
        ui->PeriodeFFTEdit->setText(tabGrandeurs[indexTri]->formatValeurEtUnite(page->PeriodeFFT));
    MontreLignesIntervalle();
    if (saisie)
        CurseurT = curNormal;
}

// ---- The frequency graph

void TFGrapheFFT::FrequencePaint(QImage& image)
{
    Tpage* page = PageDe(pageCourante);
    if (page == nullptr || NbrePages == 0 || lectureEnCours || ajoutEnCours || grapheUtilise ||
        majFichierEnCours)
        return;
    if (page->nmes() < lignesMini) {
        AjusteSonagramme(*page);
        image.fill(palette().color(QPalette::Window));
        EcritAuCentre(image, texteTropPeu);
        aRedessinerF = false;
        return;
    }
    AjusteSonagramme(*page);
    // The picture drawn last stays until the rebuild, asked for here when nothing asked yet.
    if (RebuildEnAttente()) {
        PlanifieReconstruction();
        return;
    }

    if (harmoniqueAffItem != nullptr && harmoniqueAffItem->isChecked() != afficheHarmoniques) {
        majRaiesAfaire = true;
        afficheHarmoniques = harmoniqueAffItem->isChecked();
    }

    aRedessinerF = false;
    image.fill(palette().color(QPalette::Window));
    TgrapheTav& G = *GrapheFrequence;
    G.LimiteFenetre = image.rect();
    G.superposePage = G.superposePage && NbrePages > 1;
    if (!G.modif.vide() && CurseurF != curSelectF)
        AffecteCurseurF(curSelectF);
    const bool sonagramme = ui->SonagrammeBtn->isChecked();
    if (page == nullptr || (page->PeriodeFFT == 0 && !sonagramme)) {
        EcritAuCentre(image, texteTropPeu);
    } else if (G.courbes.Count() > 0) {
        // The curves built are laid out again at each drawing: a box without room for the graph
        // leaves it unset, and the next drawing with room lays it out and draws it.
        if (sonagramme) {
            for (int i = 0; i < G.courbes.Count(); ++i)
                if (TCourbe& c = *G.courbes[i]; c.trace.contient(trSonagramme) && c.valY)
                    AxeFrequencesSonagramme(*c.valY, pasFreqSonagramme, FreqSonMaxPage());
            ui->NbreHarmAffSpin->setEnabled(false);
        }
        QPainter peintre(&image);
        G.canvas = &peintre;
        G.setEchelle(&peintre);
        G.ChercheMonde();
        if (G.grapheOK) {
            if (majRaiesAfaire)
                MajRaies();
            G.SetPenMode(pmCopy);
            G.Draw();
        }
        AffecteCurseurF(CurseurF);
        if (G.grapheOK && isActiveWindow()) {
            if (CurseurF == curReticuleF)
                G.TraceReticule(1);
            else if (CurseurF == curZoomF && ZoomEnCours)
                G.RectangleGr(rectDeplace);
        }
        G.resetEchelle();
        G.canvas = nullptr;
        // The resolution read-out, rounded to the digits the frequency shows; a text that cannot
        // be formed leaves the panel as it was.
        try {
            Tgrandeur& f = *tabGrandeurs[cFrequence];
            const double r = sonagramme ? pasFreqSonagramme : 1 / page->PeriodeFFT;
            if (std::isfinite(r))
                AffichePanneau(ui->ValeurCouranteH, 1, QStringLiteral("Δ") + f.formatNomEtUnite(r, false));
        } catch (const EErreur&) {
        }
    }
    if (MaJTempsAfaire)
        RepeintTemps();
    G.modif = {};
}

std::unique_ptr<Tdessin> TFGrapheFFT::EtiquetteRaie(double x, double y, TColor couleur)
{
    auto d = std::make_unique<Tdessin>(GrapheFrequence.get());
    d->isTexte = true;
    d->avecLigneRappel = false;
    d->MotifTexte = mtNone;
    d->hauteur = 2;
    d->NumPage = 0;
    d->vertical = false;
    d->pen.couleur = couleur;
    d->Identification = identRaie;
    d->x1 = d->x2 = x;
    d->y1 = d->y2 = y;
    if (Tgrandeur* f = tabGrandeurs[cFrequence])
        d->Texte = QStringList{f->formatValeurEtUnite(x)};
    return d;
}

void TFGrapheFFT::MajRaies()
{
    TgrapheTav& G = *GrapheFrequence;
    majRaiesAfaire = false;
    const bool garde = std::exchange(raiesCommeLues, false);
    QTableWidget* grille = ui->CurseurGrid;
    grille->setVisible(false);
    if (!garde)
        for (int i = G.Dessins.Count() - 1; i >= 0; --i)
            if (G.Dessins[i]->Identification == identRaie)
                G.SupprimeDessin(G.Dessins[i]);
    if (nbreHarmAff <= 0 || !afficheHarmoniques || ui->SonagrammeBtn->isChecked())
        return;
    const bool dB = G.monde[mondeY].Graduation == gdB;
    const bool separe = G.OptionGraphe.contient(OgAnalyseurLogique);
    Tgrandeur& f = *tabGrandeurs[cFrequence];
    Tgrandeur* temps = tabGrandeurs[indexTri];
    const TlistePic& liste1 = listePic[1];
    const int nAff1 = liste1.nbreAff();
    grille->setRowCount(nAff1 + 2);
    grille->clearContents();
    auto cellule = [grille](int colonne, int ligne, const QString& texte) {
        grille->setItem(ligne, colonne, new QTableWidgetItem(texte));
    };
    cellule(0, 0, f.nom);
    // The units of the values as they are written, divided by the power shown.
    cellule(0, 1, f.NomAff(f.PuissAff));
    Tgrandeur* g1 = nullptr;
    // In the unit of the ordinate drawn, as the peaks' heights are.
    if (liste1.index > 0 && liste1.index < grandeurInconnue && tabGrandeurs[static_cast<TcodeGrandeur>(liste1.index)])
        g1 = &GrandeurOrdonnee(static_cast<TcodeGrandeur>(liste1.index));
    if (g1 == nullptr && indexFonction > 0 && indexFonction < grandeurInconnue &&
        tabGrandeurs[static_cast<TcodeGrandeur>(indexFonction)])
        g1 = &GrandeurOrdonnee(static_cast<TcodeGrandeur>(indexFonction));
    if (g1 != nullptr) {
        cellule(1, 0, g1->nom);
        cellule(1, 1, g1->NomAff(g1->PuissAff));
    }
    for (int i = 1; i <= std::min(NbreOrdonnee, maxSpectres); ++i) {
        const TlistePic& liste = listePic[static_cast<std::size_t>(i)];
        const int n = liste.nbreAff();
        for (int j = 0; j < n; ++j) {
            const double fj = liste.picsF[static_cast<std::size_t>(j)];
            const double hj = liste.picsH[static_cast<std::size_t>(j)];
            if (fj > G.monde[mondeX].maxi)
                continue;
            if (!garde) {
                auto d = EtiquetteRaie(fj, HauteurEtiquetteRaie(hj, dB, G.monde[mondeY].maxi),
                                       G.coordonnee[i].couleur);
                if (separe)
                    d->iMonde = static_cast<TindiceMonde>(std::clamp(i, 1, static_cast<int>(maxMonde)));
                d->Texte = QStringList{fj < 1 && temps != nullptr ? temps->formatValeurEtUnite(1 / fj)
                                                                  : f.formatValeurEtUnite(fj)};
                G.Dessins.Add(std::move(d));
            }
            if (i == 1) {
                cellule(0, j + 2, f.formatNombre(fj * f.CoeffAff));
                if (g1 != nullptr)
                    cellule(1, j + 2, g1->formatNombre(hj * g1->CoeffAff));
            }
        }
    }
    grille->setVisible(true);
    grille->raise();
    FormResize();
}

// ---- The time graph

void TFGrapheFFT::TempsPaint(QImage& image)
{
    Tpage* page = PageDe(pageCourante);
    if (page == nullptr || page->nmes() < lignesMini || NbrePages == 0 || majFichierEnCours ||
        image.height() < 2 || grapheUtilise)
        return;
    if (RebuildEnAttente()) {
        PlanifieReconstruction();
        return;
    }
    aRedessinerT = false;
    TgrapheTav& G = *GrapheTemps;
    page = PageDe(pageCourante);
    image.fill(palette().color(QPalette::Window));
    if (page == nullptr || G.courbes.Count() == 0)
        return;
    // Laid out again at each drawing, as the frequency graph.
    QPainter peintre(&image);
    G.canvas = &peintre;
    G.setEchelle(&peintre);
    G.CreatePen(psSolid, 1, CouleurPageDefaut(1));
    G.SetPenMode(pmCopy);
    G.LimiteFenetre = image.rect();
    G.ChercheMonde();
    if (G.grapheOK) {
        G.Draw();
        // The interval's columns in the scale just drawn: a picture of another size (the window
        // tiled, resized) has moved them.
        BornesDepuisLignes();
        TraceIntervalle();
    }
    G.resetEchelle();
    G.canvas = nullptr;
    MaJTempsAfaire = false;
}

void TFGrapheFFT::BornesDepuisLignes()
{
    const Tpage* page = PageDe(pageCourante);
    if (page == nullptr || page->nmes() < 1)
        return;
    const TVecteur& t = page->ValeurVar[static_cast<std::size_t>(indexTri)];
    const int n = std::min(page->nmes(), static_cast<int>(t.size()));
    if (n < 1)
        return;
    const int fin = page->finFFT >= n - 2 ? n - 1 : std::clamp(page->finFFT + 1, 0, n - 1);
    XfinInt = GrapheTemps->WindowX(t[static_cast<std::size_t>(fin)]);
    XdebutInt = GrapheTemps->WindowX(t[static_cast<std::size_t>(std::clamp(page->debutFFT, 0, n - 1))]);
}

// ---- The paint handlers

void TFGrapheFFT::PaintBoxPaint(QWidget* boite, TgrapheTav& graphe)
{
    PeintImage(boite, graphe);
    QPainter ecran(boite);
    ecran.drawImage(0, 0, *graphe.bitmapTav);
    if (&graphe == GrapheFrequence.get() && MaJTempsAfaire) {
        MaJTempsAfaire = false;
        RepeintTemps();
    }
}

void TFGrapheFFT::PeintImage(QWidget* boite, TgrapheTav& graphe)
{
    const bool frequence = &graphe == GrapheFrequence.get();
    bool& aRedessiner = frequence ? aRedessinerF : aRedessinerT;
    // A box never laid out (its window kept behind another since the document was read) still
    // gives its graph a picture to be built in.
    QSize taille = boite->size();
    if (taille.width() < 2 || taille.height() < 2)
        taille = taille.expandedTo(taillePictureRapport);
    if (!graphe.bitmapTav || graphe.bitmapTav->size() != taille) {
        graphe.bitmapTav = std::make_unique<QImage>(taille, QImage::Format_RGB32);
        graphe.bitmapTav->fill(palette().color(QPalette::Window));
        aRedessiner = true;
    }
    // Only a change redraws the picture: what moves over it (bands, crosshair, interval, playback
    // line) is drawn on it and shown again as it is.
    if (aRedessiner || RebuildEnAttente()) {
        if (frequence)
            FrequencePaint(*graphe.bitmapTav);
        else
            TempsPaint(*graphe.bitmapTav);
    }
}

// ---- Reports

void TFGrapheFFT::PrepareRapport()
{
    // A window that has not been painted since the document was read has no spectrum yet.
    Reconstruit(true);
    EchelleRapport(ui->PaintBoxFrequence, *GrapheFrequence);
    if (ui->TempsBtn->isChecked())
        EchelleRapport(ui->PaintBoxTemps, *GrapheTemps);
}

void TFGrapheFFT::EchelleRapport(QWidget* boite, TgrapheTav& graphe)
{
    PeintImage(boite, graphe);
    if (graphe.grapheOK || graphe.courbes.Count() == 0)
        return;
    // The box cannot hold the graph (its window kept behind another since the document was
    // read): the graph takes its scales in a picture of a new window's size, and the box is
    // drawn again at its next paint.
    const bool frequence = &graphe == GrapheFrequence.get();
    QImage image(taillePictureRapport, QImage::Format_RGB32);
    if (frequence)
        FrequencePaint(image);
    else
        TempsPaint(image);
    (frequence ? aRedessinerF : aRedessinerT) = true;
}

void TFGrapheFFT::VersLatex(const QString& NomFichier)
{
    if (ui->TempsBtn->isChecked()) {
        GrapheTemps->withDebutFin = true;
        try {
            GrapheTemps->VersLatex(NomFichier, u'T');
        } catch (...) {
            GrapheTemps->withDebutFin = false;
            throw;
        }
        GrapheTemps->withDebutFin = false;
    }
    if (!ui->SonagrammeBtn->isChecked())
        GrapheFrequence->VersLatex(NomFichier, u'F');
}
