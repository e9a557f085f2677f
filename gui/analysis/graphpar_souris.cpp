// The paint and the mouse of the parameter graph: the rebuild at paint time, the values read at
// the track bar's row, the model curves, the page under the mouse with its hint and the double
// click that toggles it, and the mouse tools (annotations, crosshair, zoom).
#include "analysis/graphpar.h"

#include "ui_graphpar.h"

#include "fit/modelegr.h"
#include "graph/courbe.h"
#include "graph/dessin.h"
#include "graph/graphetav.h"
#include "model/compile_courbe.h"
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "model/compile_recalcul.h"
#include "platform/couleurs.h"
#include "platform/curseurs.h"
#include "reglages/options_reglages.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// Starts with a space because MouseMove appends it to "|Active page" or "|Inactive page".
const QString hintDoubleClic = QStringLiteral(" (double-click on the point to change its state)");

} // namespace

// Receives the events of the parameter edits, the model text, the graph area and the two crosshair
// read-outs. True means the event was dealt with here and its widget does not see it; the rest
// goes on to QWidget.
bool TfgrapheParam::eventFilter(QObject* objet, QEvent* evenement)
{
    if (FiltreEditParam(objet, evenement))
        return true;
    if (objet == ui->MemoModele && evenement->type() == QEvent::KeyPress) {
        // Return of the numeric keypad updates the models instead of breaking the line.
        const auto* touche = static_cast<QKeyEvent*>(evenement);
        if (touche->key() == Qt::Key_Enter ||
            (touche->key() == Qt::Key_Return && touche->modifiers().testFlag(Qt::KeypadModifier))) {
            // Posted, not called: MajModeles may replace the text of the very memo whose key event
            // is still being handled.
            PosteCalcul(codeMajModeles);
            return true;
        }
        return false;
    }
    if (objet == ui->PaintBox) {
        switch (evenement->type()) {
        case QEvent::Paint:
            // PaintBoxPaint opens a painter on the widget, which Qt allows here because its paint
            // event is being delivered. Returning true keeps the widget from painting itself
            // afterwards.
            PaintBoxPaint();
            return true;
        case QEvent::MouseButtonPress:
            MouseDown(static_cast<QMouseEvent*>(evenement));
            return true;
        case QEvent::MouseButtonDblClick:
            // Qt sends the second press of a double click as this event, so MouseDown does not run
            // for it. The action waits for the release, where MouseUp finds the flag.
            reelClick = true;
            return true;
        case QEvent::MouseMove:
            MouseMove(static_cast<QMouseEvent*>(evenement));
            return true;
        case QEvent::MouseButtonRelease:
            MouseUp(static_cast<QMouseEvent*>(evenement));
            return true;
        default:
            break;
        }
    } else if ((objet == ui->LabelX || objet == ui->LabelY) && evenement->type() == QEvent::MouseMove) {
        // The read-outs pass the mouse on to the graph under them.
        auto* e = static_cast<QMouseEvent*>(evenement);
        // The event's own position is relative to the label, so it is worked out again from the
        // screen position. Without this relay the crosshair would stand still while the mouse is
        // over a read-out.
        const QPointF position = ui->PaintBox->mapFromGlobal(e->globalPosition());
        QMouseEvent relaye(QEvent::MouseMove, position, e->globalPosition(), e->button(), e->buttons(),
                           e->modifiers());
        MouseMove(&relaye);
        return true;
    }
    return QWidget::eventFilter(objet, evenement);
}

// Draws the graph into an image kept by GrapheP, then copies it to the screen and adds the shapes
// being dragged over the copy. Those shapes never enter the image, so they vanish by themselves at
// the next paint.
void TfgrapheParam::PaintBoxPaint()
{
    QWidget* boite = ui->PaintBox;
    TgrapheTav& G = *GrapheP;
    if (!G.bitmapTav || G.bitmapTav->size() != boite->size()) {
        G.bitmapTav = std::make_unique<QImage>(boite->size(), QImage::Format_RGB32);
        // A new QImage has undefined pixels, and this one is shown as it is when the graph cannot
        // be drawn yet.
        G.bitmapTav->fill(palette().color(QPalette::Window));
        G.modif.fixe(gmEchelle, true);
    }
    QImage& image = *G.bitmapTav;
    // While a page is missing, the configuration is not loaded or a file is being updated, the
    // curves are left alone and the last image is shown again.
    const bool peut = pageCourante >= 1 && pageCourante <= NbrePages && configCharge && !majFichierEnCours;
    if (peut) {
        // The curves are rebuilt for a change of data or model; a change of scale alone just draws
        // the existing ones again.
        if (G.modif.contient(gmXY) || G.modif.contient(gmModele))
            ConstruitGraphe();
        image.fill(palette().color(QPalette::Window));
        if (G.grapheOK)
            Dessine(image);
    }
    QPainter ecran(boite);
    ecran.drawImage(0, 0, image);
    if (Curseur == curZoomAv && glisse && !zoneZoom.isNull()) {
        ecran.setPen(QPen(Qt::black, 1, Qt::DotLine));
        // Normalized, since a drag up or to the left gives the rectangle a negative size.
        ecran.drawRect(zoneZoom.normalized());
    }
    if ((Curseur == curTexte || Curseur == curLigne) && glisse && dessinEnCours) {
        ecran.setPen(QPen(plateforme::VersQColor(couleurReticule), 1, Qt::DashLine));
        ecran.drawLine(zoneZoom.topLeft(), zoneZoom.bottomRight());
    }
    // The requests are spent once the paint is over; the next paint redraws without rebuilding
    // unless one has been raised again.
    G.modif = {};
}

// The order matters: data values at the current row, then the smoothed curves made from them, then
// the fitted values of each page, then the axis ranges, and last the continuous curves that need
// those ranges. The drawing itself comes after all of them.
void TfgrapheParam::Dessine(QImage& image)
{
    TgrapheTav& G = *GrapheP;
    // Variables are read at the track bar's row, each page at most at its last row.
    if (ui->TempsTB->isVisible()) {
        const int position = ui->TempsTB->value();
        for (int i = 0; i < G.courbes.Count(); ++i) {
            TCourbe* c = G.courbes[i];
            // Model curves and smoothed curves are derived from the data and are filled further
            // down.
            if (c->IndexModele != 0 || EstLissee(c))
                continue;
            for (const auto& [grandeur, valeurs] :
                 {std::pair{c->varX, c->valX.get()}, {c->varY, c->valY.get()}}) {
                // Just the variables change with the track bar; a quantity with one value per page
                // keeps what the rebuild gave it.
                if (!grandeur || grandeur->genreG != Variable || !valeurs ||
                    grandeur->indexG >= NbreMaxGrandeurs)
                    continue;
                for (int p = 1; p <= NbrePages && p <= static_cast<int>(valeurs->size()); ++p) {
                    const Tpage& page = *tabPages[p];
                    // With the bar at 50, a page of 30 rows gives its row 29. A page without rows
                    // gives -1, which turns into NaN below.
                    const int r = std::min(position, page.nmes() - 1);
                    const TVecteur& colonne = page.ValeurVar[static_cast<std::size_t>(grandeur->indexG)];
                    (*valeurs)[static_cast<std::size_t>(p - 1)] =
                        r >= 0 && r < static_cast<int>(colonne.size())
                            ? colonne[static_cast<std::size_t>(r)]
                            : std::numeric_limits<double>::quiet_NaN();
                }
            }
        }
    }
    // The smoothed curves of those points, through the values just read.
    for (const Tlissage& l : lissages) {
        if (!l.aPeindre)
            continue;
        TVecteur xs;
        TVecteur ys;
        // Reads the vectors that the loop above has just refreshed, so it must stay after it.
        Lisse(*l.donnees->valX, *l.donnees->valY, xs, ys);
        // An empty result becomes a single NaN point, which keeps the vectors filled and finC at 0
        // instead of -1.
        if (xs.empty())
            xs = ys = TVecteur(1, std::numeric_limits<double>::quiet_NaN());
        l.lissee->finC = static_cast<int>(xs.size()) - 1;
        l.lissee->DebutC = 0;
        *l.lissee->valX = std::move(xs);
        *l.lissee->valY = std::move(ys);
    }
    G.LimiteFenetre = QRect(QPoint(0, 0), image.size());
    const bool avecModeles = ModeleCalcule && etatModele.contient(ModeleDefini);
    ui->ZoomManuelBtn->setChecked(G.useDefaut);
    ui->ZoomManuelBtn->setToolTip(G.useDefaut
                                      ? QStringLiteral("Scale locked|Change the scale or unlock it")
                                      : QStringLiteral("Manual scaling|Manually set and lock the scale"));
    if (avecModeles) {
        for (int i = 0; i < G.courbes.Count(); ++i) {
            TCourbe* c = G.courbes[i];
            // The sign of IndexModele tells the curves apart: 0 for data, positive for a fitted
            // model in tabModelesGlb, negative for one in tabModelesGlbDefinis. Curves with a
            // nonzero IndexBande are not filled here.
            if (c->IndexModele <= 0 || c->IndexBande != 0)
                continue;
            const Tmodele& mod = *tabModelesGlb[c->IndexModele];
            // Point p - 1 belongs to page p: its abscissa is the page's own value and its ordinate
            // the model's value stored for that page.
            for (int p = 1; p <= NbrePages && p <= static_cast<int>(c->valX->size()); ++p) {
                (*c->valX)[static_cast<std::size_t>(p - 1)] = ValeurParametre(*tabPages[p], mod.indexX);
                (*c->valY)[static_cast<std::size_t>(p - 1)] = tabPages[p]->ValeurTheoriqueGlb[c->IndexModele];
            }
        }
    }
    // Called once the curves above hold their values, and before the bounds of the abscissa are
    // read. With no abscissa defined the method stops here, before the flag and the canvas are
    // set, and the image keeps its plain background.
    G.ChercheMonde();
    if (!G.monde[mondeX].defini)
        return;
    // Makes MultiplieParam ignore the step buttons until the drawing ends. A return added between
    // here and the end of the method would leave them blocked.
    modeleEnCours = true;
    // Defined models always, fitted ones when extrapolated, drawn as continuous curves over the
    // abscissa range.
    if (avecModeles) {
        const Tmonde& m0 = G.monde[mondeX];
        double mini = m0.mini;
        double maxi = m0.maxi;
        const bool logX = m0.Graduation == gLog;
        // A polar graph takes a full turn, in the angle unit in use, whatever the bounds of the
        // axis.
        if (G.OptionGraphe.contient(OgPolaire)) {
            mini = 0;
            maxi = angleEnDegre ? 360 : 2 * std::numbers::pi;
        } else if (logX) {
            // The bounds of a log axis are exponents: -1 and 3 give the range 0.1 to 1000.
            mini = std::pow(10.0, m0.mini);
            maxi = std::pow(10.0, m0.maxi);
        } else if (m0.Graduation == gInv) {
            // The bounds of an inverse axis are those of 1/x, so they change places: 0.5 and 4
            // give the range 0.25 to 2.
            mini = 1 / m0.maxi;
            maxi = 1 / m0.mini;
        }
        if (pageCourante >= 1 && pageCourante <= NbrePages)
            AffecteConstParam(*tabPages[pageCourante], true);
        for (int i = 0; i < G.courbes.Count(); ++i) {
            TCourbe* c = G.courbes[i];
            // An index of -2 means the second defined model; the upper bound keeps a curve whose
            // model is no longer defined away from the table.
            const bool defini = c->IndexModele < 0 && -c->IndexModele <= NbreModelesGlbDefinis;
            const bool extrapole =
                c->IndexModele > 0 && c->IndexBande == 0 && G.OptionModele.contient(OmExtrapole);
            if (!defini && !extrapole)
                continue;
            Tmodele& mod = defini ? *tabModelesGlbDefinis[-c->IndexModele] : *tabModelesGlb[c->IndexModele];
            int fin = 0;
            // For an extrapolated model this replaces the one-point-per-page values written above
            // by a continuous curve. The last index comes back in fin and must go to finC, as the
            // number of points has changed.
            GenereMGlb(mod, *c->valX, *c->valY, mini, maxi, logX, fin);
            c->DebutC = 0;
            c->finC = fin;
        }
    }
    // The page comments label the points when asked; otherwise a text ordinate's labels, when
    // there is one.
    if (G.courbes.Count() > 0) {
        TCourbe* premiere = G.courbes[0];
        QStringList textes;
        // One comment per page, in page order, so that each text has the rank of its page's point.
        if (ui->IdentPagesBtn->isChecked())
            for (int p = 1; p <= NbrePages; ++p)
                textes << tabPages[p]->CommentaireP;
        else
            textes = textesConst;
        premiere->trace.fixe(trTexte, !textes.isEmpty());
        // The curve owns its copy of the texts; with none to show it holds null and the label flag
        // is lowered with it.
        premiere->texteC = textes.isEmpty() ? nullptr : std::make_unique<QStringList>(textes);
    }
    QPainter peintre(&image);
    // The graph borrows a painter local to this method, so the pointer is put back to null before
    // the painter is destroyed.
    G.canvas = &peintre;
    G.setEchelle(&peintre);
    G.Draw();
    // The handle points of the first graphical model, over the new picture.
    if (Curseur == curModeleGr && NbreModelesGlb >= 1)
        modelesGraphiquesGlb[1].dessineTout();
    // Comes after the handles, which are drawn under the same scale setting as the curves.
    G.resetEchelle();
    G.canvas = nullptr;
    modeleEnCours = false;
}

// Distances are the sum of the horizontal and vertical gaps in pixels and must be below
// distanceMax: with 64, gaps of 30 and 30 are accepted, 40 and 30 are not. At equal distance the
// first point met is kept. With none near enough the result is null and point is -1.
const TCourbe* TfgrapheParam::PointDonneesProche(int x, int y, int distanceMax, int& point) const
{
    const TgrapheTav& G = *GrapheP;
    int meilleur = distanceMax;
    const TCourbe* courbe = nullptr;
    point = -1;
    for (int i = 0; i < G.courbes.Count(); ++i) {
        const TCourbe* c = G.courbes[i];
        // A smoothed curve's points are no page's.
        if (c->IndexModele != 0 || !c->valX || !c->valY || EstLissee(c))
            continue;
        for (int j = c->DebutC; j <= c->finC && j < static_cast<int>(c->valX->size()); ++j) {
            const double vx = (*c->valX)[static_cast<std::size_t>(j)];
            const double vy = (*c->valY)[static_cast<std::size_t>(j)];
            // A page with no value at the current row has a NaN point, which has no place on the
            // screen.
            if (!std::isfinite(vx) || !std::isfinite(vy))
                continue;
            int xi = 0;
            int yi = 0;
            // The curve's own ordinate axis is used, so that curves drawn on different axes are
            // compared where they really appear.
            G.WindowRT(vx, vy, c->iMondeC, xi, yi);
            const int distance = std::abs(xi - x) + std::abs(yi - y);
            if (distance < meilleur) {
                meilleur = distance;
                courbe = c;
                point = j;
            }
        }
    }
    return courbe;
}

bool TfgrapheParam::EstLissee(const TCourbe* c) const
{
    return std::any_of(lissages.begin(), lissages.end(), [c](const Tlissage& l) { return l.lissee == c; });
}

// Turns the nearest data point into its page number, or -1 when none is near. The hover hint and
// the double click both rely on it, so what the hint announces is what the click toggles.
int TfgrapheParam::PagePointProche(int x, int y) const
{
    int point = -1;
    const TCourbe* courbe = PointDonneesProche(x, y, 64, point);
    if (!courbe)
        return -1;
    const double vx = (*courbe->valX)[static_cast<std::size_t>(point)];
    const double vy = (*courbe->valY)[static_cast<std::size_t>(point)];
    const auto codeX = courbe->varX ? courbe->varX->indexG : grandeurInconnue;
    const auto codeY = courbe->varY ? courbe->varY->indexG : grandeurInconnue;
    for (int p = 1; p <= NbrePages; ++p) {
        // A variable's point holds the value read at the track bar's row, which the page gives
        // only through its column: the point's own index is that page.
        const bool parIndex = (courbe->varX && courbe->varX->genreG == Variable) ||
                              (courbe->varY && courbe->varY->genreG == Variable);
        // Point 4 of a variable's curve is thus page 5. Otherwise both values must equal the
        // page's exactly, and of several pages sharing the same pair the lowest number is
        // returned.
        if (parIndex
                ? p == point + 1
                : ValeurParametre(*tabPages[p], codeX) == vx && ValeurParametre(*tabPages[p], codeY) == vy)
            return p;
    }
    return -1;
}

// The single place where the mouse tool changes: the window's and the graph's copies of it, the
// read-outs, the mouse pointer and the drawing in progress are kept in step here.
void TfgrapheParam::AffecteCurseur(Tcurseur c)
{
    TgrapheTav& G = *GrapheP;
    Curseur = c;
    G.CurseurActif = c;
    ui->LabelX->setVisible(c == curReticule);
    ui->LabelY->setVisible(c == curReticule);
    for (QLabel* l : {ui->LabelX, ui->LabelY}) {
        QPalette couleurs = l->palette();
        couleurs.setColor(QPalette::Window, plateforme::VersQColor(couleurFondReticule));
        l->setPalette(couleurs);
    }
    int curseur = 0;
    switch (c) {
    case curTexte:
        curseur = 1;
        break;
    case curLigne:
        curseur = 3;
        break;
    case curEfface:
        curseur = 2;
        break;
    case curReticule:
        curseur = -1;
        break;
    case curZoomAv:
        curseur = 4;
        break;
    case curModeleGr:
        // MouseMove asks for this same value when the mouse leaves a handle, so the two must stay
        // alike.
        curseur = -3;
        break;
    default:
        break;
    }
    ui->PaintBox->setCursor(plateforme::CurseurEcran(curseur));
    // An annotation begun with the previous tool and not finished is dropped, and the selection is
    // cleared so that the new tool does not drag it.
    dessinEnCours.reset();
    G.DessinCourant = nullptr;
    if (c == curTexte || c == curLigne) {
        // Created as soon as the tool is chosen, placed by MouseDown, stretched by MouseMove and
        // handed to the graph by MouseUp.
        dessinEnCours = std::make_unique<Tdessin>(&G);
        dessinEnCours->isTexte = c == curTexte;
        dessinEnCours->pen.couleur = c == curLigne ? couleurLigne : clBlue;
    }
}

void TfgrapheParam::MontreReticule(int x, int y)
{
    TgrapheTav& G = *GrapheP;
    if (!G.grapheOK)
        return;
    double xr = 0;
    double yr = 0;
    G.MondeRT(x, y, mondeY, xr, yr);
    // On a decibel axis the value is converted for display: 10 reads "20 dB" and 100 reads "40
    // dB". Without a quantity on the axis the bare number is shown.
    auto texte = [](const Tmonde& m, double v) {
        if (m.Graduation == gdB)
            return QString::number(20 * std::log10(v), 'g', 3) + QStringLiteral(" dB");
        return m.Axe ? m.Axe->formatNomEtUnite(v, false) : QString::number(v, 'g', 4);
    };
    ui->LabelX->setText(texte(G.monde[mondeX], xr));
    ui->LabelY->setText(texte(G.monde[mondeY], yr));
    // The sizes must follow the new texts before the moves below, which use them to centre the
    // labels.
    ui->LabelX->adjustSize();
    ui->LabelY->adjustSize();
    ui->LabelX->move(x - ui->LabelX->width() / 2, G.LimiteCourbe.bottom() + 2);
    // Placed left of the plot but kept inside the widget: a label 60 wide beside a plot starting
    // at 40 would begin at -20, and goes to 0.
    ui->LabelY->move(std::max(G.LimiteCourbe.left() - ui->LabelY->width(), 0), y - ui->LabelY->height() / 2);
}

// Starts a gesture for the left button on a built graph. It records the starting point and what
// was grabbed, a handle or an annotation, and MouseMove and MouseUp then work on that.
void TfgrapheParam::MouseDown(QMouseEvent* e)
{
    TgrapheTav& G = *GrapheP;
    const int x = qRound(e->position().x());
    const int y = qRound(e->position().y());
    if (e->button() != Qt::LeftButton || !G.grapheOK)
        return;
    glisse = true;
    zoneZoom = QRect(QPoint(x, y), QPoint(x, y));
    switch (Curseur) {
    case curModeleGr:
        // Index 0 means no handle under the mouse; the press then tries to select an annotation,
        // as the plain selection tool does.
        IndexPointModeleGr = NbreModelesGlb >= 1 ? modelesGraphiquesGlb[1].GetIndex(x, y) : 0;
        if (IndexPointModeleGr == 0)
            G.SetDessinCourant(x, y);
        break;
    case curSelect:
        G.SetDessinCourant(x, y);
        break;
    case curTexte:
    case curLigne:
        if (dessinEnCours) {
            dessinEnCours->AffectePosition(x, y, sdPoint1, e->modifiers());
            // Both ends start at the press; the moves that follow shift the second one alone.
            dessinEnCours->AffectePosition(x, y, sdPoint2, e->modifiers());
        }
        break;
    case curEfface:
        G.SetDessinCourant(x, y);
        if (Tdessin* d = G.DessinCourant) {
            G.SupprimeDessin(d);
            // The annotation has just been removed from the graph, so the pointer to it must not
            // outlive it.
            G.DessinCourant = nullptr;
        }
        // The tool goes back to selection before the button is released; with the gesture closed,
        // that release moves nothing.
        glisse = false;
        AffecteCurseur(curSelect);
        Redessine();
        break;
    case curReticule: {
        int px = x;
        int py = y;
        // px and py are working copies that receive the position of the curve point found; the
        // mouse pointer is then placed on it.
        const int i = G.courbes.Count() > 0 ? G.PointProche(px, py, 0, false, false) : -1;
        if (i >= 0) {
            QCursor::setPos(ui->PaintBox->mapToGlobal(QPoint(px, py)));
            MontreReticule(px, py);
        }
        break;
    }
    default:
        break;
    }
}

// With the left button down it carries on the gesture begun by MouseDown; with it up it shows what
// lies under the mouse through the pointer shape and the hint.
void TfgrapheParam::MouseMove(QMouseEvent* e)
{
    TgrapheTav& G = *GrapheP;
    const int x = qRound(e->position().x());
    const int y = qRound(e->position().y());
    const bool gauche = e->buttons().testFlag(Qt::LeftButton);
    switch (Curseur) {
    case curModeleGr:
        if (gauche && glisse && IndexPointModeleGr > 0) {
            // The curve follows the handle while it is dragged.
            modelesGraphiquesGlb[1].AffecteUnPoint(IndexPointModeleGr, x, y);
            // Takes the new parameters from the model and evaluates it without a fit, which would
            // pull the curve away from the handle.
            LitModeleGraphique(1);
            return;
        }
        if (!gauche) {
            const int point = NbreModelesGlb >= 1 ? modelesGraphiquesGlb[1].GetIndex(x, y) : 0;
            const QString hint = point > 0 ? modelesGraphiquesGlb[1].GetHint(point) : QString();
            ui->PaintBox->setToolTip(hint);
            ui->PaintBox->setStatusTip(hint);
            ui->PaintBox->setCursor(point > 0 ? QCursor(Qt::SizeAllCursor) : plateforme::CurseurEcran(-3));
            return;
        }
        // Reached with the left button down and no handle grabbed: an annotation selected by the
        // press can still be dragged.
        [[fallthrough]];
    case curSelect:
        if (gauche && glisse && G.DessinCourant) {
            // posDessinCourant keeps the part grabbed at the press, and no new selection is made
            // during the drag, so a quick move does not lose the annotation.
            G.DessinCourant->AffectePosition(x, y, G.posDessinCourant, e->modifiers());
            Redessine();
            return;
        }
        if (!gauche) {
            G.SetDessinCourant(x, y);
            QString hint;
            if (G.DessinCourant) {
                ui->PaintBox->setCursor(Qt::PointingHandCursor);
                hint = QStringLiteral("|Drag to move");
                if (G.DessinCourant->isTexte && G.posDessinCourant == sdCadre)
                    hint += QStringLiteral(" Right-click to edit or delete the text");
            } else {
                ui->PaintBox->setCursor(plateforme::CurseurEcran(0));
                const int page = G.grapheOK ? PagePointProche(x, y) : -1;
                if (page >= 1)
                    hint = (tabPages[page]->Active ? QStringLiteral("|Active page")
                                                   : QStringLiteral("|Inactive page")) +
                           hintDoubleClic;
                else
                    hint = QStringLiteral("|Right-click for the context menu");
            }
            // A hint "short|long": the long part is what the user reads while resting there.
            ui->PaintBox->setProperty("hint", hint);
            // Takes what follows the first bar: "|Drag to move" is shown as "Drag to move".
            const QString texte = hint.section(u'|', 1);
            ui->PaintBox->setToolTip(texte);
            ui->PaintBox->setStatusTip(texte);
        }
        break;
    case curTexte:
    case curLigne:
    case curZoomAv:
        if (gauche && glisse) {
            // The top left corner stays at the press, so the rectangle may be inverted until it is
            // normalized.
            zoneZoom.setBottomRight(QPoint(x, y));
            if (dessinEnCours && Curseur != curZoomAv)
                dessinEnCours->AffectePosition(x, y, sdPoint2, e->modifiers());
            // A bare repaint, with no change flagged: the curves are not rebuilt at each move of
            // the mouse.
            ui->PaintBox->update();
        }
        break;
    case curReticule:
        MontreReticule(x, y);
        break;
    default:
        break;
    }
}

void TfgrapheParam::MouseUp(QMouseEvent* e)
{
    TgrapheTav& G = *GrapheP;
    const int x = qRound(e->position().x());
    const int y = qRound(e->position().y());
    // The gesture is closed before the test below, so that the release of another button ends it
    // too; the old state is kept for the selection branch.
    const bool glissait = glisse;
    glisse = false;
    if (e->button() != Qt::LeftButton || !G.grapheOK)
        return;
    switch (Curseur) {
    case curModeleGr:
        if (IndexPointModeleGr > 0) {
            modelesGraphiquesGlb[1].AffecteUnPoint(IndexPointModeleGr, x, y);
            // The handle is let go, so that later moves show hints again instead of dragging it.
            IndexPointModeleGr = 0;
            LitModeleGraphique(1);
            break;
        }
        [[fallthrough]];
    case curSelect:
        // This is the second release of a double click. An annotation takes precedence over a
        // page: its options open, and the page under it is toggled only when no annotation is
        // selected.
        if (reelClick) {
            reelClick = false;
            if (Tdessin* d = G.DessinCourant) {
                d->LitOption(&G);
                G.DessinCourant = nullptr;
            } else if (const int page = PagePointProche(x, y); page >= 1) {
                InversePage(page);
            }
            Redessine();
        } else if (glissait && G.DessinCourant) {
            G.DessinCourant->AffectePosition(x, y, G.posDessinCourant, e->modifiers());
            G.DessinCourant = nullptr;
            Redessine();
        }
        break;
    case curTexte:
    case curLigne:
        if (dessinEnCours) {
            dessinEnCours->AffectePosition(x, y, sdPoint2, e->modifiers());
            // A line is kept without a question. A text is kept when its dialog returns true.
            const bool garde = !dessinEnCours->isTexte || dessinEnCours->LitOption(&G);
            if (garde)
                G.Dessins.Add(std::move(dessinEnCours));
            // A drawing kept now belongs to the graph and this does nothing; a text refused is
            // destroyed here.
            dessinEnCours.reset();
        }
        AffecteCurseur(curSelect);
        Redessine();
        break;
    case curZoomAv: {
        // A simple click must not zoom. QRect counts both end pixels, so a press at 100 released
        // at 101 is 2 wide and ignored, while 102 gives 3 and is accepted if the height allows it
        // too.
        const QRect zone = QRect(zoneZoom.topLeft(), QPoint(x, y)).normalized();
        zoneZoom = QRect();
        if (zone.width() > 2 && zone.height() > 2) {
            G.AffecteZoomAvant(zone, true);
            G.modif.fixe(gmEchelle, true);
        }
        AffecteCurseur(curSelect);
        Redessine();
        break;
    }
    default:
        break;
    }
}

// Takes a page out of the fit or puts it back.
void TfgrapheParam::InversePage(int page)
{
    tabPages[page]->Active = !tabPages[page]->Active;
    // A linear model already built is fitted again at once on the pages now active. For the others
    // the state is emptied, and Dessine leaves out their curves until the models are compiled and
    // computed again.
    if (etatModele.contient(ModeleConstruit) && etatModele.contient(ModeleLineaire)) {
        EffectueAjustement(true);
    } else {
        etatModele.vide();
        ModeleCalcule = false;
    }
    // The pages left out, and the fit made on the others, are written with the document.
    MarqueSiChange();
    // Makes the next paint rebuild the curves, since the active pages have changed.
    GrapheP->modif.fixe(gmXY, true);
    Redessine();
}
