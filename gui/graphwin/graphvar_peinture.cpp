// Painting the graphs of the variables graph window: what a paint rebuilds from the document, the
// values of the model curves, the intersections of models, the residual graph, the scale warnings
// and the settings kept per page.
#include "graphwin/graphvar.h"

#include "ui_graphvar.h"

#include "fit/equadiff.h"
#include "fit/modelegr.h"
#include "graph/bordsrect.h"
#include "graph/dessin.h"
#include "graph/equivalence.h"
#include "graph/graphetav.h"
#include "graph/monde.h"
#include "graph/reglagesgraphe.h"
#include "graph/transfertgraphe.h"
#include "model/compile_courbe.h"
#include "model/compile_document.h"
#include "model/compile_page.h"
#include "model/compile_recalcul.h"
#include "reglages/options_reglages.h"
#include "reglages/tavmain_etat.h"
#include "util/maths_courbe.h"
#include "util/statcalc.h"
#include "util/tavutil_messages.h"
#include "util/travail_long.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int maxiPointsResidus = 2049;

Tpage* PageCourante()
{
    return pageCourante >= 1 && pageCourante <= NbrePages ? tabPages[pageCourante].get() : nullptr;
}

Tpage* PageNumero(int p)
{
    return p >= 1 && p <= NbrePages ? tabPages[p].get() : nullptr;
}

// A curve of model values: a model curve, neither a band nor data.
bool CourbeDeModele(const TCourbe& c)
{
    return c.IndexModele > 0 && c.IndexBande == 0 && !c.CourbeExp;
}

// The curve owns its vectors: they may be refilled.
TVecteur& Vecteur(TVecteurPartage& v)
{
    if (!v)
        v = VecteurPropre();
    // A column borrowed from the page stays the page's: the curve refills a copy of its own.
    else if (v.use_count() == 0)
        v = VecteurPropre(*v);
    return *v;
}

// The page's constants and parameters in the quantities, its columns bound.
void ChargePage(Tpage& P)
{
    AffecteConstParam(P, true);
    P.AffecteVariableP(false);
}

// Range of the first quantity on the page: its first and last value.
void PlageTemps(const TgrapheTav& G, const Tpage& P, double& mini, double& maxi)
{
    if (G.useDefaut) {
        mini = G.MiniTemps;
        maxi = G.MaxiTemps;
        return;
    }
    const TVecteur& t = P.ValeurVar[0];
    const int n = P.nmes();
    mini = n > 0 ? t[0] : 0;
    maxi = n > 0 ? t[static_cast<std::size_t>(n - 1)] : 1;
}

// Range of the curve's current x values.
void PlageCourbe(const TCourbe& c, double& mini, double& maxi)
{
    mini = std::numeric_limits<double>::infinity();
    maxi = -mini;
    if (!c.valX)
        return;
    for (int i = c.DebutC; i <= c.finC && i < static_cast<int>(c.valX->size()); ++i) {
        const double x = (*c.valX)[static_cast<std::size_t>(i)];
        if (std::isfinite(x)) {
            mini = std::min(mini, x);
            maxi = std::max(maxi, x);
        }
    }
    if (mini > maxi) {
        mini = 0;
        maxi = 1;
    }
}

// Samples model M for curve C of G: over the model range of G when C's abscissa is the model's
// own, else over the manual time range when tempsManuel, else over C's current abscissae.
void EchantillonneModele(TgrapheTav& G, TCourbe& C, Tmodele& M, bool tempsManuel)
{
    int fin = -1;
    C.DebutC = 0;
    // As many samples as the curve has room for, the rows of its page; a curve that showed the
    // page's columns takes vectors of its own, grown only as far as the samples go: a copy of
    // the columns would cost a long recording's fit more than its evaluations.
    int place = -1;
    if (C.valX && C.valX.use_count() == 0) {
        place = static_cast<int>(C.valX->size()) - 1;
        C.valX = VecteurPropre();
        C.valY = VecteurPropre();
    }
    if (C.varX != nullptr && C.varX->indexG == M.indexX) {
        GenereM(M, Vecteur(C.valX), Vecteur(C.valY), G.miniMod, G.maxiMod, G.monde[mondeX].Graduation == gLog,
                fin, place);
    } else {
        double mini = 0, maxi = 1;
        if (tempsManuel) {
            mini = G.MiniTemps;
            maxi = G.MaxiTemps;
        } else {
            PlageCourbe(C, mini, maxi);
        }
        GenereM(M, Vecteur(C.valX), Vecteur(C.valY), mini, maxi, false, fin, place);
    }
    C.finC = fin;
}

// The current page and the quantities of the graph's axes, as its markers were placed on them.
QString AxesMarqueurs(const TgrapheTav& G)
{
    QString axes = QString::number(pageCourante);
    for (int j = 1; j <= G.NbreOrdonnee && j <= maxOrdonnee; ++j)
        axes += u'\n' + G.coordonnee[j].nomX + u'\t' + G.coordonnee[j].nomY + u'\t' +
                QString::number(static_cast<int>(G.coordonnee[j].iMondeC));
    return axes;
}

} // namespace

int TFgrapheVariab::SlotPage(int p)
{
    return p < 1 ? 1 : (p - 1) % 13 + 1;
}

// ---- The controls over the graphs

void TFgrapheVariab::PlaceAbscisse()
{
    if (!abscisseDessinee_)
        return;
    const QWidget* boite = ui->PaintBox1;
    QComboBox* choix = ui->AbscisseCB;
    // The chooser is taller than a row of small text: it stays whole inside the graph.
    const int x = std::max(std::min(boite->width() - ecartAbscisse_.x(), boite->width()) - choix->width(), 0);
    const int y =
        std::max(std::min(boite->height() - ecartAbscisse_.y(), boite->height() - choix->height()), 0);
    choix->move(boite->pos() + QPoint(x, y));
}

void TFgrapheVariab::PlaceResidusNormalises()
{
    const QWidget* boite = ui->PaintBox3;
    QCheckBox* normalises = ui->ResidusNormalisesCB;
    normalises->move(boite->x() + boite->width() / 2,
                     boite->y() + boite->height() - normalises->height() - 2);
}

// ---- The paint

void TFgrapheVariab::PrepareGraphe(int index)
{
    QWidget* boite = PaintBox(index);
    TgrapheTav& G = *Graphes[static_cast<std::size_t>(index)];
    const bool nouvelleImage = !G.bitmapTav || G.bitmapTav->size() != boite->size();
    if (nouvelleImage) {
        G.bitmapTav = ImageGraphe(boite->size(), palette().color(QPalette::Window));
        G.modif.fixe(gmEchelle, true);
    }
    if (!GrapheEnAttente() && !G.modif.vide())
        DessineGraphe(index, *G.bitmapTav);
}

bool TFgrapheVariab::GrapheEnAttente() const
{
    return pageCourante < 1 || majFichierEnCours || ajoutEnCours || TravailLongEnCours();
}

void TFgrapheVariab::PaintBoxPaint(int index)
{
    QWidget* boite = PaintBox(index);
    const TgrapheTav& G = *Graphes[static_cast<std::size_t>(index)];
    // Nothing to draw yet (no document, a file being read) and no picture of the box's size: the
    // background alone. The picture is made when there is something to draw in it, once the box
    // has the size the document's windows give it.
    if (GrapheEnAttente() && (!G.bitmapTav || G.bitmapTav->size() != boite->size())) {
        QPainter ecran(boite);
        ecran.fillRect(boite->rect(), palette().color(QPalette::Window));
        return;
    }
    PrepareGraphe(index);
    QPainter ecran(boite);
    ecran.drawImage(0, 0, *G.bitmapTav);
}

void TFgrapheVariab::DessineGraphe(int g, QImage& image)
{
    TgrapheTav& G = *Graphes[static_cast<std::size_t>(g)];
    Tpage* page = PageCourante();
    const QColor fond = palette().color(QPalette::Window);
    // With the trail, an animation keeps the earlier frames on the picture.
    const bool animation = g == 1 && AnimationEnCours();
    const bool animTemps = animation && ui->AnimationTemps->isChecked();
    if (!animation || ClearGrapheAnim || ModifMonde || !ui->TraceCB->isChecked() || G.modif.contient(gmXY) ||
        G.modif.contient(gmEchelle))
        image.fill(fond);

    G.grapheOK = NbreVariab >= 2 && NbrePages >= 1;
    if (!G.grapheOK) {
        G.raz();
        G.ResetEquivalence();
        G.OptionGraphe = optionGrapheDefaut;
        VerifAnimationPermise(false);
    }
    bool dessine = G.grapheOK;

    if (dessine && g == 3 && ui->ResidusItem->isChecked()) {
        PlaceResidusNormalises();
        ui->ResidusNormalisesCB->show();
        ui->ResidusNormalisesCB->raise();
        if (page == nullptr || !page->ModeleCalcule || !etatModele.contient(ModeleDefini) ||
            !etatModele.contient(ModeleConstruit)) {
            QPainter peintre(&image);
            peintre.setPen(Qt::black);
            const QString texte = QStringLiteral("Not available; click on \"Adjust\"");
            peintre.drawText(QRect(0, 0, image.width(), image.height()), Qt::AlignCenter, texte);
            dessine = false;
        }
    }

    if (dessine) {
        ui->IncertBtn->setChecked(avecEllipse);
        if (!avecEllipse) {
            for (int i = 0; i < G.courbes.Count(); ++i)
                if (G.courbes[i]->Motif == mIncert)
                    G.courbes[i]->Motif = static_cast<Tmotif>(std::min(i, static_cast<int>(mIncert) - 1));
        }
        G.LimiteFenetre = QRect(QPoint(0, 0), image.size());
        G.avecAnimTemporelle = false;
        VerifAnimationPermise(true);

        ui->ZoomManuelBtn->setCheckable(true);
        ui->ZoomManuelBtn->setChecked(G.useDefaut);
        if (G.useDefaut) {
            AffecteHintAction(ui->ZoomManuelBtn,
                              QStringLiteral("Scale locked|Change the scale or unlock it"));
            AffecteHintAction(ui->ZoomAutoBtn,
                              QStringLiteral("Locked scale: click to go back to automatic scaling"));
        } else {
            AffecteHintAction(ui->ZoomManuelBtn, QStringLiteral("Manual scaling|Manually set and lock the scale"));
            AffecteHintAction(ui->ZoomAutoBtn, QStringLiteral("Automatic scale"));
        }
        G.CurseurActif = Curseur;
        // While a step button is held the panel stays enabled: a disabled button lets go of its
        // press, and the hold would end after its first step.
        if (!RepeatTimer->isActive())
            ui->PanelAjuste->setEnabled(false);

        if (!animation) {
            Reconstruit(g);
        } else {
            // The animated graph has curves of its own, refreshed in place from frame to frame.
            const TsetModifGraphe& m = G.modif;
            if (m.contient(gmXY) || m.contient(gmValeurs) || m.contient(gmModele) || m.contient(gmPage) ||
                G.courbes.Count() == 0)
                PrepareGrapheAnimation();
        }

        if (!G.useDefaut && page != nullptr && page->nmes() > 0) {
            const TVecteur& t = page->ValeurVar[0];
            G.MiniTemps = t[0];
            G.MaxiTemps = t[static_cast<std::size_t>(page->nmes() - 1)];
        }
        if (GrapheCourant != nullptr)
            ui->IdentAction->setEnabled((GrapheCourant->superposePage && NbrePages > 1) ||
                                        GrapheCourant->NbreOrdonnee > 1);
        if (G.modif.contient(gmEchelle) || G.modif.contient(gmValeurModele) ||
            (G.modif.contient(gmPage) && page != nullptr && page->ModeleCalcule))
            MajCourbesModele(g);
        if (etatModele.contient(ModeleConstruit) && etatModele.contient(ModeleLineaire) &&
            (avecBandeConfiance || avecBandePrediction))
            MajBandes(g);

        G.ChercheMonde();
        dessine = G.grapheOK;
        // The scales take in every row; the frame then shows the instant's row (and its trail).
        if (animTemps)
            PrepareTraceAnimationTemps(G);
    }

    if (dessine) {
        if (Curseur == curModeleGr && NbreModeles > 2)
            Curseur = curSelect;
        // The handles of the graphical models stay inside the graph.
        if (Curseur == curModeleGr && g == 1)
            for (int k = 1; k <= NbreModeles; ++k) {
                const TmodeleGr& modele = modelesGraphiques[k];
                for (int p = 1; p <= NbrePointsGr[modele.Genre]; ++p)
                    if (std::isfinite(modele.Xs[p]) && std::isfinite(modele.Ys[p]))
                        G.AjoutePoint(mondeY, modele.Xs[p], modele.Ys[p]);
            }
        if ((G.modif.contient(gmEchelle) || (page != nullptr && page->nmes() < 128)) &&
            G.OptionModele.contient(OmExtrapole)) {
            ExtrapoleModeles(g);
            MajCourbesSimulation(g);
        }
        QPainter peintre(&image);
        G.canvas = &peintre;
        InitIdentPages();
        G.setEchelle(&peintre);
        G.avecBorne = PanelModeleOuvert();
        MajIntersections(G);
        // An animation's frames show no markers; the markers stay the document's, neither drawn
        // on the animated curves nor dropped as markers those curves cannot carry.
        std::array<TlisteEquivalence, nbreListesEquivalence> marquesDocument;
        if (animation)
            for (std::size_t p = 0; p < marquesDocument.size(); ++p)
                marquesDocument[p].Echange(G.Equivalences[p]);
        G.Draw();
        if (animation)
            for (std::size_t p = 0; p < marquesDocument.size(); ++p)
                marquesDocument[p].Echange(G.Equivalences[p]);
        if (g == 1) {
            // The chooser stands left of the abscissa title this drawing placed (a residual graph
            // shown or hidden has just moved it), under the plot. An axis drawn across the plot
            // through zero takes its title along: the chooser keeps its place at the bottom
            // right, clear of that axis and its title.
            const Tmonde& abscisse = G.monde[mondeX];
            int droite = abscisse.xTitre;
            int haut = abscisse.yTitre;
            if (G.GraduationZeroY) {
                droite = Droite(G.LimiteFenetre) - G.Marge;
                haut = Bas(G.LimiteCourbe) + G.HautCarac + G.Marge;
            }
            ecartAbscisse_ = QPoint(image.width() - droite, image.height() - haut);
            abscisseDessinee_ = true;
            // Moved while the graph paints, the chooser would keep the picture of the graph over
            // it until something else repainted it: it moves once the paint is over, to where the
            // last drawing put it (the box may have been painted again in the meantime).
            if (!placementAbscisseDemande_) {
                placementAbscisseDemande_ = true;
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        placementAbscisseDemande_ = false;
                        PlaceAbscisse();
                    },
                    Qt::QueuedConnection);
            }
        }
        // What the active tool showed on the graph comes back over the new picture.
        if (EstActive()) {
            if (Curseur == curModeleGr) {
                if (g == 1)
                    for (int k = 1; k <= NbreModeles; ++k)
                        modelesGraphiques[k].dessineTout();
            } else {
                RetraceCurseur(g);
            }
            const Tcurseur outil = Curseur;
            QMetaObject::invokeMethod(
                this,
                [this, outil] {
                    if (Curseur == outil)
                        AffecteCurseur(outil);
                },
                Qt::QueuedConnection);
        }
        G.resetEchelle();
        G.canvas = nullptr;
        // The tangent tool lost its curve: it is chosen again, with the page and the derivative
        // quantity that go with it, once the paint is over (that may add an expression).
        if (Curseur == curEquivalence &&
            (G.indexCourbeEquivalence < 0 || G.indexCourbeEquivalence >= G.courbes.Count()))
            QMetaObject::invokeMethod(
                this,
                [this, g] {
                    TgrapheTav& graphe = *Graphes[static_cast<std::size_t>(g)];
                    if (Curseur == curEquivalence && (graphe.indexCourbeEquivalence < 0 ||
                                                      graphe.indexCourbeEquivalence >= graphe.courbes.Count()))
                        graphe.setCourbeDerivee();
                },
                Qt::QueuedConnection);
    }

    if (G.grapheOK) {
        G.modif = {};
        if (g == 1)
            ClearGrapheAnim = false;
        if (ui->DeuxGraphesVert->isChecked() || ui->DeuxGraphesHoriz->isChecked()) {
            QPainter peintre(&image);
            G.canvas = &peintre;
            G.EncadreTitre(&G == GrapheCourant);
            G.canvas = nullptr;
        }
        AvertitEchelle(G);
        if (configParPage && pageCourante >= 1) {
            auto& slot = transfertPages[static_cast<std::size_t>(SlotPage(pageCourante))];
            if (!slot)
                slot = std::make_unique<TtransfertGraphe>();
            slot->AssignEntree(*Graphes[1]);
        }
    } else {
        G.modif = {};
    }

    // Final step.
    {
        // Vectors are offered for a curve of two quantities other than the first one.
        const TCoordonnee& c = G.coordonnee[1];
        const TcodeGrandeur x = IndexNom(c.nomX);
        const TcodeGrandeur y = IndexNom(c.nomY);
        ui->VecteursBtn->setVisible(G.grapheOK && G.courbes.Count() > 0 && x != grandeurInconnue && x != 0 &&
                                    y != grandeurInconnue && y != 0);
    }
    BorneSelect.style = bsAucune;
    ui->PanelAjuste->setEnabled(true);
    if (Curseur != curMove) {
        indexPointCourant = -1;
        courbePointCourant = 0;
    }
    MajPropCourbe(G);
    if (G.CurseurActif == curReticuleDataNew) {
        // The data cursor follows the first line of the current page; else the curve it had.
        for (int i = 0; i < G.courbes.Count(); ++i) {
            const TCourbe& c = *G.courbes[i];
            if (c.trace.contient(trLigne) && c.Page == pageCourante) {
                TcurseurOsc& curseur = G.CurseurOsc[4];
                curseur.courbe = i;
                curseur.monde = c.iMondeC;
                curseur.grandeur = c.varY;
                break;
            }
        }
    }
}

void TFgrapheVariab::AvertitEchelle(TgrapheTav& G)
{
    QStringList avertissements;
    if (verifOrthonorme) {
        verifOrthonorme = false;
        avertissements << QStringLiteral("Check the orthonormal option (Coordinates dialog)");
    }
    if (G.verifierInv) {
        G.verifierInv = false;
        avertissements << QStringLiteral("Check the reversed axis option (Coordinates dialog)");
    }
    if (erreurEchelleLog) {
        erreurEchelleLog = false;
        avertissements << QStringLiteral("Log. or dB axis not possible: values <= 0?");
    }
    if (avertissements.isEmpty())
        return;
    // A message box inside a paint would paint again under it: the warnings follow the paint.
    QMetaObject::invokeMethod(
        this,
        [avertissements] {
            for (const QString& texte : avertissements)
                AfficheErreur(texte, 0);
        },
        Qt::QueuedConnection);
}

void TFgrapheVariab::Reconstruit(int g)
{
    TgrapheTav& G = *Graphes[static_cast<std::size_t>(g)];
    const TsetModifGraphe& m = G.modif;
    if (!m.contient(gmXY) && !m.contient(gmValeurs) && !m.contient(gmModele) && !m.contient(gmPage) &&
        G.courbes.Count() > 0)
        return;
    const bool garde = m == TsetModifGraphe{gmValeurs} || G.useDefaut || G.useZoom;
    // New values keep the ranges shown, not those of a world left to search (a new document's
    // free axes): that one is searched on the values.
    std::array<bool, nbreMondes> definis{};
    for (std::size_t k = 0; k < definis.size(); ++k)
        definis[k] = G.useDefaut || G.useZoom || G.monde[k].defini;
    QString& axesMarqueurs = axesMarqueurs_[static_cast<std::size_t>(g)];
    if (garde) {
        G.courbes.Clear();
    } else {
        G.raz();
        // A rebuild for another reason (constants saved, a quantity added) keeps the markers.
        if (!m.contient(gmPage) && !m.contient(gmValeurs) && !configCharge &&
            AxesMarqueurs(G) != axesMarqueurs)
            G.ResetEquivalence();
    }
    // Only the bottom graph shows the residuals; the second graph keeps its own curves.
    if (g == 3 && ui->ResidusItem->isChecked())
        MajGrapheResidus();
    else
        SetCoordonnee(g);
    axesMarqueurs = AxesMarqueurs(G);
    if (garde) {
        G.monde[mondeX].defini = definis[mondeX];
        for (int j = 1; j <= G.NbreOrdonnee && j <= maxOrdonnee; ++j) {
            const auto k = static_cast<std::size_t>(G.coordonnee[j].iMondeC);
            G.monde[k].defini = definis[k];
        }
    }
}

// ---- Model curves

void TFgrapheVariab::MajCourbesModele(int g)
{
    if (!etatModele.contient(ModeleDefini) && !etatModele.contient(SimulationDefinie))
        return;
    TgrapheTav& G = *Graphes[static_cast<std::size_t>(g)];
    for (int i = 0; i < G.courbes.Count(); ++i) {
        TCourbe& C = *G.courbes[i];
        Tpage* P = PageNumero(C.Page);
        if (P == nullptr)
            continue;
        const int k = C.IndexModele;
        if (k < 0 && -k <= NbreModelesDefinis && tabModelesDefinis[-k]) {
            Tmodele& M = *tabModelesDefinis[-k];
            C.DebutC = 0;
            ChargePage(*P);
            int fin = -1;
            if (M.genreC == g_equation) {
                if (G.monde[mondeX].Axe && G.monde[mondeY].Axe)
                    GenereEquation(M, Vecteur(C.valX), Vecteur(C.valY), *G.monde[mondeX].Axe, *G.monde[mondeY].Axe,
                                   static_cast<TCodePage>(C.Page), fin);
            } else if (M.indexX < NbreGrandeurs && P->nmes() > 0) {
                const TVecteur& x = P->ValeurVar[static_cast<std::size_t>(M.indexX)];
                GenereM(M, Vecteur(C.valX), Vecteur(C.valY), x[0], x[static_cast<std::size_t>(P->nmes() - 1)],
                        G.monde[mondeX].Graduation == gLog, fin);
            }
            C.finC = fin;
        } else if (CourbeDeModele(C) && k <= NbreModeles && tabModeles[k]) {
            const Tmodele& M = *tabModeles[k];
            C.DebutC = P->Debut[k];
            C.finC = P->Fin[k];
            // The page's columns as they stand, not copies: on a long recording two fresh columns
            // cost a fit more than its own evaluations.
            C.valX = VecteurEmprunte(P->ValeurVar[static_cast<std::size_t>(M.indexX)]);
            C.valY = VecteurEmprunte(P->ModeleCalcule ? P->ValeurTheorique[k]
                                                      : P->ValeurVar[static_cast<std::size_t>(M.indexY)]);
        } else if (C.ModeleParametrique && NbreModeles == 2 && tabModeles[1] && tabModeles[2]) {
            C.DebutC = P->Debut[1];
            C.finC = P->Fin[1];
            const TVecteur& v1 = P->ModeleCalcule ? P->ValeurTheorique[1]
                                                  : P->ValeurVar[static_cast<std::size_t>(tabModeles[1]->indexY)];
            const TVecteur& v2 = P->ModeleCalcule ? P->ValeurTheorique[2]
                                                  : P->ValeurVar[static_cast<std::size_t>(tabModeles[2]->indexY)];
            Vecteur(C.valX) = C.ModeleParamX1 ? v1 : v2;
            Vecteur(C.valY) = C.ModeleParamX1 ? v2 : v1;
        } else if (C.PortraitDePhase && NbreModeles >= 1 && tabModeles[1]) {
            const Tmodele& M = *tabModeles[1];
            C.DebutC = P->Debut[1];
            C.finC = P->Fin[1];
            const TVecteur& y = P->ModeleCalcule ? P->ValeurTheorique[1] : P->ValeurVar[static_cast<std::size_t>(M.indexY)];
            const TVecteur& yp = M.indexYp < NbreGrandeurs ? (P->ModeleCalcule ? P->colonneLisse(M.indexYp)
                                                                    : P->ValeurVar[static_cast<std::size_t>(M.indexYp)])
                                                : y;
            Vecteur(C.valX) = C.ModeleParamX1 ? y : yp;
            Vecteur(C.valY) = C.ModeleParamX1 ? yp : y;
        }
    }
    if (Tpage* courante = PageCourante())
        ChargePage(*courante);
}

void TFgrapheVariab::ExtrapoleModeles(int g)
{
    if (NbreModeles < 1 || !etatModele.contient(ModeleDefini))
        return;
    TgrapheTav& G = *Graphes[static_cast<std::size_t>(g)];
    G.chercheMinMax();
    for (int i = 0; i < G.courbes.Count(); ++i) {
        TCourbe& C = *G.courbes[i];
        Tpage* P = PageNumero(C.Page);
        if (P == nullptr || P->ModeleErrone)
            continue;
        ChargePage(*P);
        const int k = C.IndexModele;
        if (CourbeDeModele(C) && k <= NbreModeles && tabModeles[k] && C.Motif != mHisto) {
            Tmodele& M = *tabModeles[k];
            int fin = -1;
            if (M.genreC == g_fonction) {
                EchantillonneModele(G, C, M, M.indexX == 0 && G.useDefaut);
            } else if (M.genreC == g_equation) {
                if (G.monde[mondeX].Axe && G.monde[mondeY].Axe) {
                    GenereEquation(M, Vecteur(C.valX), Vecteur(C.valY), *G.monde[mondeX].Axe, *G.monde[mondeY].Axe,
                                   static_cast<TCodePage>(C.Page), fin);
                    C.DebutC = 0;
                    C.finC = fin;
                }
            } else if (M.genreC == g_diff1 || M.genreC == g_diff2) {
                const Tmonde& w0 = G.monde[mondeX];
                const TCodeIntervalle premier = static_cast<TCodeIntervalle>(IsModeleSysteme ? 1 : k);
                const TCodeIntervalle dernier = static_cast<TCodeIntervalle>(IsModeleSysteme ? NbreModeles : k);
                if (!IsModeleSysteme || k == 1) {
                    if (M.genreC == g_diff1)
                        IntegreEquaDiff1Simulation(static_cast<TCodePage>(C.Page), P->Debut[k], w0.mini, w0.maxi,
                                                   ValeurXDiff, ValeurYDiff, premier, dernier);
                    else
                        IntegreEquaDiff2Simulation(static_cast<TCodePage>(C.Page), P->Debut[k], w0.mini, w0.maxi,
                                                   ValeurXDiff, ValeurYDiff, ValeurYpDiff, premier, dernier);
                }
                Vecteur(C.valX) = ValeurXDiff;
                Vecteur(C.valY) = ValeurYDiff[k];
                C.DebutC = 0;
                C.finC = std::min(P->NmesMax - 1, static_cast<int>(ValeurXDiff.size()) - 1);
            }
        } else if (C.ModeleParametrique && NbreModeles == 2) {
            double mini = 0, maxi = 1;
            PlageTemps(G, *P, mini, maxi);
            int fin = -1;
            GenereParametrique(Vecteur(C.valX), Vecteur(C.valY), mini, maxi, fin);
            // The sampler gives model 1 in X and model 2 in Y.
            std::swap(C.valX, C.valY);
            if (C.ModeleParamX1)
                std::swap(C.valX, C.valY);
            C.DebutC = 0;
            C.finC = fin;
        } else if (C.PortraitDePhase && NbreModeles >= 1 && tabModeles[1]) {
            Tmodele& M = *tabModeles[1];
            double mini = 0, maxi = 1;
            PlageTemps(G, *P, mini, maxi);
            if (M.genreC == g_fonction) {
                TVecteur t, y, derivee;
                int fin = -1;
                GenereM(M, t, y, mini, maxi, false, fin);
                DeriveeVecteur(t, y, fin + 1, derivee, degreDerivee, nbrePointsDerivee);
                Vecteur(C.valX) = C.ModeleParamX1 ? y : derivee;
                Vecteur(C.valY) = C.ModeleParamX1 ? derivee : y;
                C.DebutC = 0;
                C.finC = fin;
            } else if (M.genreC == g_diff2) {
                IntegreEquaDiff2Simulation(static_cast<TCodePage>(C.Page), P->Debut[1], mini, maxi, ValeurXDiff,
                                           ValeurYDiff, ValeurYpDiff, 1, 1);
                Vecteur(C.valX) = C.ModeleParamX1 ? ValeurYDiff[1] : ValeurYpDiff[1];
                Vecteur(C.valY) = C.ModeleParamX1 ? ValeurYpDiff[1] : ValeurYDiff[1];
                C.DebutC = 0;
                C.finC = std::min(P->NmesMax - 1, static_cast<int>(ValeurYDiff[1].size()) - 1);
            }
        }
        if (C.IndexModele == 1 && C.IndexBande == 0 && !C.CourbeExp && !C.valYder.empty() && C.valX && C.valY)
            DeriveeVecteur(*C.valX, *C.valY, C.finC + 1, C.valYder, degreDerivee, nbrePointsDerivee);
    }
    if (Tpage* courante = PageCourante())
        ChargePage(*courante);
}

void TFgrapheVariab::MajCourbesSimulation(int g)
{
    if (NbreModelesDefinis < 1 || !etatModele.contient(SimulationDefinie))
        return;
    TgrapheTav& G = *Graphes[static_cast<std::size_t>(g)];
    G.chercheMinMax();
    for (int i = 0; i < G.courbes.Count(); ++i) {
        TCourbe& C = *G.courbes[i];
        const int k = -C.IndexModele;
        Tpage* P = PageNumero(C.Page);
        if (k < 1 || k > NbreModelesDefinis || P == nullptr || !tabModelesDefinis[k])
            continue;
        Tmodele& M = *tabModelesDefinis[k];
        ChargePage(*P);
        if (M.genreC == g_equation) {
            int fin = -1;
            if (G.monde[mondeX].Axe && G.monde[mondeY].Axe)
                GenereEquation(M, Vecteur(C.valX), Vecteur(C.valY), *G.monde[mondeX].Axe, *G.monde[mondeY].Axe,
                               static_cast<TCodePage>(C.Page), fin);
            C.DebutC = 0;
            C.finC = fin;
        } else {
            EchantillonneModele(G, C, M, C.varX != nullptr && C.varX->indexG == 0 && G.useDefaut);
        }
    }
    if (Tpage* courante = PageCourante())
        ChargePage(*courante);
}

void TFgrapheVariab::MajBandes(int g)
{
    TgrapheTav& G = *Graphes[static_cast<std::size_t>(g)];
    G.chercheMinMax();
    for (int i = 0; i < G.courbes.Count(); ++i) {
        TCourbe& C = *G.courbes[i];
        if (C.IndexBande != 1 && C.IndexBande != 3)
            continue;
        const int k = C.IndexModele;
        Tpage* P = PageNumero(C.Page);
        if (k < 1 || k > NbreModeles || P == nullptr || !tabModeles[k])
            continue;
        TCourbe* partenaire = &C;
        for (int j = i + 1; j < G.courbes.Count(); ++j) {
            TCourbe& D = *G.courbes[j];
            if (D.IndexBande == C.IndexBande + 1 && D.Page == C.Page && D.IndexModele == k)
                partenaire = &D;
        }
        Tmodele& M = *tabModeles[k];
        AffecteConstParam(*P, true);
        int fin = -1;
        GenereM(M, Vecteur(C.valX), Vecteur(C.valY), G.miniMod, G.maxiMod, false, fin);
        if (fin < 0)
            continue;
        P->Stat2.Init(P->ValeurVar[static_cast<std::size_t>(M.indexX)], P->ValeurVar[static_cast<std::size_t>(M.indexY)],
                      P->Debut[k], P->Fin[k]);
        if (partenaire != &C) {
            Vecteur(partenaire->valX).resize(Vecteur(C.valX).size());
            Vecteur(partenaire->valY).resize(Vecteur(C.valY).size());
            P->Stat2.GenereBande(*partenaire->valX, *partenaire->valY, *C.valX, *C.valY, fin, C.IndexBande == 1);
            partenaire->DebutC = 0;
            partenaire->finC = fin;
        } else {
            TVecteur xmin, ymin;
            P->Stat2.GenereBande(xmin, ymin, *C.valX, *C.valY, fin, C.IndexBande == 1);
        }
        C.DebutC = 0;
        C.finC = fin;
    }
    if (Tpage* courante = PageCourante())
        ChargePage(*courante);
}

// ---- Intersections of models, as markers of the current page

void TFgrapheVariab::MajIntersections(TgrapheTav& G)
{
    if (pageCourante < 0 || pageCourante >= nbreListesEquivalence)
        return;
    TlisteEquivalence& liste = G.Equivalences[static_cast<std::size_t>(pageCourante)];
    const auto retire = [&liste](int premier, int dernier) {
        for (int i = liste.Count() - 1; i >= 0; --i) {
            const Tequivalence* e = liste[i];
            if (e->ligneRappel == lrReticule && e->indexModele >= premier && e->indexModele <= dernier)
                liste.Delete(i);
        }
    };
    Tpage* page = PageCourante();
    const bool actives = ui->IntersectionItem->isVisible() && ui->IntersectionItem->isChecked() && NbreModeles >= 2;
    if (!actives || page == nullptr) {
        retire(2, 4);
        return;
    }
    for (int k = 2; k <= NbreModeles; ++k) {
        const double x = page->X_inter[k];
        const double y = page->Y_inter[k];
        if (!std::isfinite(x) || !std::isfinite(y)) {
            retire(k, k);
            continue;
        }
        Tequivalence* marque = nullptr;
        for (int i = 0; i < liste.Count() && marque == nullptr; ++i)
            if (liste[i]->ligneRappel == lrReticule && liste[i]->indexModele == k)
                marque = liste[i];
        if (marque != nullptr) {
            marque->ve = x;
            marque->phe = y;
            continue;
        }
        auto nouvelle = std::make_unique<Tequivalence>(x, y, x, y, x, y, 0, &G);
        nouvelle->mondepH = mondeY;
        nouvelle->varY = G.monde[mondeY].Axe;
        nouvelle->indexModele = k;
        nouvelle->ligneRappel = lrReticule;
        ligneRappelCourante = lrReticule;
        liste.Add(std::move(nouvelle));
    }
    retire(NbreModeles + 1, 4);
}

// ---- The residual graph

void TFgrapheVariab::MajGrapheResidus()
{
    // Which boxes are shown is the layout's business: it follows the view commands.
    ui->ResidusNormalisesCB->hide();
    const Tmodele* M1 = NbreModeles >= 1 ? tabModeles[1].get() : nullptr;
    if (M1 == nullptr || !M1->ResiduStat || !M1->ResiduStat->StatOK)
        return;
    TgrapheTav& R = *GrapheResidu;
    const Tpage* page = PageCourante();
    R.grapheOK = NbreVariab >= 2 && NbrePages >= 1 && page != nullptr && page->ModeleCalcule &&
                 etatModele.contient(ModeleDefini) && etatModele.contient(ModeleConstruit);
    if (!R.grapheOK)
        return;
    ui->ResidusNormalisesCB->setVisible(ui->PaintBox3->isVisibleTo(this));
    R.OptionGraphe = {};
    R.superposePage = false;
    R.raz();
    R.Dessins.Clear();
    CourbeResidus(R, 1, M1->indexX, M1->indexY);
    const Tmodele* M2 = NbreModeles >= 2 ? tabModeles[2].get() : nullptr;
    if (M2 != nullptr && M2->indexX == M1->indexX && M2->ResiduStat && M2->ResiduStat->StatOK)
        CourbeResidus(R, 2, M2->indexX, M2->indexY);
    R.monde[mondeX].defini = true;
    R.monde[mondeY].defini = true;
    R.modif = {};
    ui->ResidusNormalisesCB->setText(genreResiduNormalise == 0 ? QStringLiteral("Standardized residuals")
                                                               : QStringLiteral("Normalized residuals"));
}

void TFgrapheVariab::CourbeResidus(TgrapheTav& R, int k, TcodeGrandeur X, TcodeGrandeur Y)
{
    Tpage& P = *PageCourante();
    TcalculStatistiqueResidu& stat = *tabModeles[k]->ResiduStat;
    stat.EcritEcarts();
    const bool normalise = ui->ResidusNormalisesCB->isChecked();
    const int debut = P.Debut[k];
    const int j = std::min({P.Fin[k] - debut + 1, maxiPointsResidus, stat.Nbre()});
    if (j < 1 || X >= NbreGrandeurs || Y >= NbreGrandeurs)
        return;
    const TVecteur& source = normalise ? stat.ResidusNS : stat.Residus;
    TVecteur x(static_cast<std::size_t>(j)), y(static_cast<std::size_t>(j));
    const bool incertitudes = !normalise && avecEllipse;
    TVecteur dY;
    if (incertitudes) {
        dXresidu.assign(static_cast<std::size_t>(P.NmesMax + 1), 0);
        dYresidu.assign(static_cast<std::size_t>(P.NmesMax + 1), 0);
    }
    for (int i = 0; i < j; ++i) {
        const auto r = static_cast<std::size_t>(debut + i);
        x[static_cast<std::size_t>(i)] = P.ValeurVar[static_cast<std::size_t>(X)][r];
        y[static_cast<std::size_t>(i)] = source[static_cast<std::size_t>(i)];
        if (incertitudes) {
            const TcolonneDifferee& ix = P.IncertVar[static_cast<std::size_t>(X)];
            const TcolonneDifferee& iy = P.IncertVar[static_cast<std::size_t>(Y)];
            dXresidu[static_cast<std::size_t>(i)] = r < ix.size() ? ix[r] : 0;
            dYresidu[static_cast<std::size_t>(i)] = r < iy.size() ? iy[r] : 0;
        }
    }
    double mini = std::numeric_limits<double>::infinity(), maxi = -mini;
    for (int i = 0; i < j; ++i) {
        const double v = y[static_cast<std::size_t>(i)];
        const double d = incertitudes ? std::abs(dYresidu[static_cast<std::size_t>(i)]) : 0;
        if (!std::isfinite(v))
            continue;
        mini = std::min(mini, v - (std::isfinite(d) ? d : 0));
        maxi = std::max(maxi, v + (std::isfinite(d) ? d : 0));
    }
    if (mini > maxi)
        mini = maxi = 0;

    auto courbe = std::make_unique<TCourbe>(VecteurPropre(std::move(x)), VecteurPropre(std::move(y)), 0, j - 1,
                                            tabGrandeurs[X], tabGrandeurs[Y]);
    courbe->Page = pageCourante;
    courbe->setStyle(couleurModele[k], psSolid, mCroix);
    courbe->trace = {trResidus};
    courbe->Adetruire = true;
    if (incertitudes) {
        courbe->incertX = VecteurPropre(dXresidu);
        courbe->incertY = VecteurPropre(dYresidu);
    }
    R.courbes.Add(std::move(courbe));

    const Tmonde& abscisse = Graphes[1]->monde[mondeX];
    R.monde[mondeX].mini = abscisse.mini;
    R.monde[mondeX].maxi = abscisse.maxi;
    R.monde[mondeX].Graduation = abscisse.Graduation;
    R.monde[mondeX].Axe = tabGrandeurs[X];
    R.monde[mondeY].Axe = tabGrandeurs[Y];
    double borne = std::max(std::abs(mini), std::abs(maxi));
    double reference = 0;
    if (normalise) {
        reference = genreResiduNormalise == 0 ? stat.t95 : 2.0;
        borne = std::max(borne, reference);
    }
    // A second model's residuals widen the range of the first.
    if (k > 1)
        borne = std::max(borne, R.monde[mondeY].maxi / 1.05);
    borne *= 1.05;
    R.monde[mondeY].mini = -borne;
    R.monde[mondeY].maxi = borne;
    R.monde[mondeY].Graduation = gLin;
    R.residuNormalise = normalise;
    if (!normalise || k > 1)
        return;

    const double x0 = R.monde[mondeX].mini;
    const double x1 = R.monde[mondeX].maxi;
    const double marge = (x1 - x0) / 128;
    const QColor fond = palette().color(QPalette::Window);
    const TColor couleurFond = RGBVersCouleur(fond.red(), fond.green(), fond.blue());
    const QString legende = genreResiduNormalise == 0 ? QStringLiteral("95%") : QString();
    for (const double niveau : {-reference, reference}) {
        // A line is drawn only inside the residual range.
        if (niveau < R.monde[mondeY].mini || niveau > R.monde[mondeY].maxi)
            continue;
        auto ligne = std::make_unique<Tdessin>(&R);
        ligne->isTexte = false;
        ligne->x1 = x0 + marge;
        ligne->x2 = x1 - marge;
        ligne->y1 = ligne->y2 = niveau;
        ligne->pen = Tplume{clNavy, psSolid, 2};
        ligne->NumPage = pageCourante;
        ligne->Deplacable = false;
        R.Dessins.Add(std::move(ligne));
        auto texte = std::make_unique<Tdessin>(&R);
        texte->isTexte = true;
        texte->isOpaque = true;
        texte->couleurFond = couleurFond;
        texte->pen = Tplume{clNavy, psSolid, 1};
        texte->x1 = texte->x2 = (x0 + x1) / 3;
        texte->y1 = texte->y2 = niveau;
        texte->Texte = QStringList{legende.isEmpty() ? (niveau < 0 ? QStringLiteral("-2") : QStringLiteral("+2")) : legende};
        texte->NumPage = pageCourante;
        texte->Deplacable = false;
        R.Dessins.Add(std::move(texte));
    }
}
