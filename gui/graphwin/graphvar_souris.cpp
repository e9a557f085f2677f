// The mouse on the graphs of the variables graph window: the common frame of press, move and
// release on the three paint boxes and their panels, the local menus of the right button, and
// what the standard tool does (selecting and dragging annotations, fit bounds and markers,
// picking data points, panning after a zoom, dragging the axis ends).
#include "graphwin/graphvar.h"

#include "ui_graphvar.h"

#include "fit/modelegr.h"
#include "graph/bordsrect.h"
#include "graph/dessin.h"
#include "graph/equivalence.h"
#include "graph/graphetav.h"
#include "graph/graphetav_curseurs.h"
#include "graph/reglagesgraphe.h"
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "platform/canevas.h"
#include "platform/controles.h"
#include "reglages/tavmain_etat.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusBar>
#include <QStatusTipEvent>

#include <array>
#include <cstdlib>

namespace {

// The bar in front leaves the short part empty: HintCourt returns an empty tooltip for this text,
// and the sentence only reaches the status bar.
const QString hintSupprimeActif =
    QStringLiteral("|Del: delete the clicked point; space bar: deactivate the point");
const QString hintSupprimeInactif =
    QStringLiteral("|Del: delete the clicked point; space bar: activate the point");

// The graph a control stands for: its Tag, 1 below 1.
int IndexGraphe(const QObject* Sender)
{
    // A control without a Tag property reads as 0 and so stands for graph 1, and a Tag above 3 is
    // brought down to 3. The result can then index Graphes and PaintBox without a further check.
    const int tag = Sender != nullptr ? Sender->property("Tag").toInt() : 1;
    return std::clamp(tag, 1, 3);
}

// A hint "short|long": the long part goes to the status bar, the short one is the tooltip; a
// hint without "|" is both.
QString HintCourt(const QString& hint)
{
    const qsizetype barre = hint.indexOf(u'|');
    return barre < 0 ? hint : hint.left(barre);
}

QString HintLong(const QString& hint)
{
    // With "a|b" the bar is at 1 and the rest from 2 on, "b", is returned. With no bar the whole
    // text comes back, so such a hint shows in both places.
    const qsizetype barre = hint.indexOf(u'|');
    return barre < 0 ? hint : hint.mid(barre + 1);
}

const QString hintParDefaut = QStringLiteral("|Right-click for the context menu");

// Gives a control its hint in three forms: the raw text in the Hint property, the short part as
// tooltip, the long part as status tip. Mouse moves call it again and again, so it stops once the
// status tip is seen to be unchanged, which spares sending the same event for each pixel
// travelled.
void AffecteHint(QWidget* Sender, const QString& hint)
{
    if (Sender == nullptr)
        return;
    Sender->setProperty("Hint", hint);
    Sender->setToolTip(HintCourt(hint));
    const QString texte = HintLong(hint);
    if (Sender->statusTip() == texte)
        return;
    Sender->setStatusTip(texte);
    // The status lines show a control's hint as the pointer comes in: a new one while the
    // pointer stays there replaces it at once.
    if (Sender->underMouse()) {
        // sendEvent delivers the event before it returns, so an event on the stack is enough here.
        // A posted event would have to be allocated, as the queue takes it over.
        QStatusTipEvent aide(texte);
        QCoreApplication::sendEvent(Sender, &aide);
    }
}

bool EstPointActif(int i)
{
    // With no current page there is nothing to say a point is inactive, so it counts as active and
    // the hint offers to deactivate it.
    const Tpage* page = PageDe(pageCourante);
    return page == nullptr || page->PointActif(i);
}

// The quantity of a curve setting's ordinate; none when it names none.
const Tgrandeur* GrandeurOrdonnee(const TCoordonnee& o)
{
    if (o.nomY.isEmpty())
        return nullptr;
    return tabGrandeurs[IndexNom(o.nomY)];
}

bool AvecMarqueursMobiles()
{
    return ligneRappelCourante == lrEquivalenceManuelle;
}

// The marker drawn with the inverting pen over the cached picture: twice leaves it as it was.
void DessineMarqueurFugitif(TgrapheTav& G, Tequivalence& marqueur)
{
    TsurfaceFugitive surface(G);
    if (!surface.active())
        return;
    G.SetPenMode(pmNotXor);
    marqueur.Draw();
    G.SetPenMode(pmCopy);
}

} // namespace

// Sorts the events of the watched widgets. The result follows Qt's event filter rule: true ends
// the event here, false lets the widget handle it as usual. Gestures go first to FiltreGeste;
// labels lying directly on PanelPrinc only have their moves taken; presses, moves and releases
// count on the three paint boxes and the two panels.
bool TFgrapheVariab::SourisFiltre(QObject* objet, QEvent* evenement)
{
    const QEvent::Type type = evenement->type();
    if (type == QEvent::Gesture)
        return FiltreGeste(objet, evenement);
    if (type == QEvent::MouseMove && objet->parent() == ui->PanelPrinc &&
        qobject_cast<QLabel*>(objet) != nullptr) {
        const auto* souris = static_cast<QMouseEvent*>(evenement);
        const QPoint p = souris->position().toPoint();
        LabelYMouseMove(static_cast<QWidget*>(objet), souris->buttons(), souris->modifiers(), p.x(), p.y());
        return true;
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    auto* Sender = qobject_cast<QWidget*>(objet);
    // The panels take part in press, move and release like the boxes, but the box test is kept
    // apart because only a box can receive PaintBoxClick on release.
    const bool boite = Sender == PaintBox(1) || Sender == PaintBox(2) || Sender == PaintBox(3);
    if (Sender == nullptr || (!boite && Sender != ui->PanelPrinc && Sender != ui->PanelBis))
        return false;
    const auto* souris = static_cast<QMouseEvent*>(evenement);
    const QPoint p = souris->position().toPoint();
    switch (type) {
    case QEvent::MouseButtonPress:
        // Noted before the press is handled, because AppuiSelect may replace curSelect by curMove,
        // curModeleGr or one of the axis tools. The double click case needs the tool as it was
        // before that change.
        outilAvantAppui = Curseur;
        PaintBoxMouseDown(Sender, souris->button(), souris->modifiers(), false, p.x(), p.y());
        break;
    case QEvent::MouseButtonDblClick:
        // The second press of a double click already went through as a plain press: the tool
        // it switched to by itself gives way to the double click.
        if (outilAvantAppui == curSelect && Curseur != curSelect)
            AffecteCurseur(curSelect);
        PaintBoxMouseDown(Sender, souris->button(), souris->modifiers(), true, p.x(), p.y());
        break;
    case QEvent::MouseMove:
        PaintBoxMouseMove(Sender, souris->buttons(), souris->modifiers(), p.x(), p.y());
        break;
    default:
        // The click is reported before the release is handled, while Curseur is still the tool the
        // button was released with. A release outside the box after a drag is no click, but
        // PaintBoxMouseUp still receives it.
        if (boite && souris->button() == Qt::LeftButton && Sender->rect().contains(p))
            PaintBoxClick(Sender);
        PaintBoxMouseUp(Sender, souris->button(), souris->modifiers(), p.x(), p.y());
        break;
    }
    return true;
}

// ---- Press

void TFgrapheVariab::PaintBoxMouseDown(QWidget* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                                       bool Double, int X, int Y)
{
    // Press, move and release each start by setting the current graph from the control.
    // FinDeplaceBorne, DeplaceGraphe, EffaceZone and DefinitBornes read GrapheCourant and
    // indexGrCourant instead of taking the graph as an argument, so these two must be set before
    // any of them runs.
    indexGrCourant = IndexGraphe(Sender);
    GrapheCourant = Graphes[static_cast<std::size_t>(indexGrCourant)].get();
    TgrapheTav& G = *GrapheCourant;
    if (!G.grapheOK)
        return;
    // The right press only looks for the annotation under the pointer; the menu opens on release.
    // PaintBoxMouseMove ignores moves with the right button held, so the annotation found here is
    // still the current one when OuvreMenuLocal chooses its menu.
    if (Button == Qt::RightButton) {
        G.SetDessinCourant(X, Y);
        return;
    }
    if (Button != Qt::LeftButton)
        return;

    // With two graphs side by side or one above the other, the title frame tells which one is
    // current. The visible boxes are gone through so that the graph left behind loses its frame.
    if (ui->DeuxGraphesVert->isChecked() || ui->DeuxGraphesHoriz->isChecked())
        for (int i = 1; i <= 3; ++i)
            if (PaintBox(i)->isVisibleTo(this))
                Graphes[static_cast<std::size_t>(i)]->EncadreTitre(i == indexGrCourant);

    // A double click opens the options of the current annotation first; failing that, the
    // coordinates dialog for an ordinate axis, or the manual zoom for the ends of the scales.
    // DessinCourant is cleared after LitOption, otherwise a move with the button still held would
    // drag the annotation through GlisseSelect.
    if (Curseur == curSelect && Double) {
        if (Tdessin* dessin = G.DessinCourant) {
            dessin->LitOption(&G);
            G.DessinCourant = nullptr;
            InvalideGraphe(indexGrCourant);
            return;
        }
        bool bout = false;
        if (G.isAxe(X, Y) > 0) {
            if (crochets.coordonnees)
                crochets.coordonnees();
        } else if (G.isAxeX(X, Y, bout) || G.isAxeY(X, Y, bout)) {
            ZoomManuelItemClick();
            return;
        }
    }

    if (Curseur == curSelect && G.DessinCourant == nullptr) {
        const int g = G.isAxe(X, Y);
        // A press on an axis of world 3 or above brings its quantity to the main ordinate.
        // Ordinates with the same unit, and those naming no quantity, go to mondeY, the others to
        // world 3. With two voltages on mondeY and a current on world 3, a press on the current's
        // axis puts the current on mondeY and both voltages on world 3.
        if (g > 0 && G.coordonnee[g].iMondeC >= 3) {
            const Tgrandeur* reference = GrandeurOrdonnee(G.coordonnee[g]);
            bool regroupe = false;
            for (int k = 1; k <= maxOrdonnee; ++k) {
                TCoordonnee& o = G.coordonnee[k];
                const Tgrandeur* q = GrandeurOrdonnee(o);
                const bool meme =
                    q == nullptr || k == g || (reference != nullptr && q->UniteEgale(*reference));
                const TindiceMonde monde = meme ? mondeY : TindiceMonde{3};
                // Becomes true as soon as one ordinate really changes world, so that a press which
                // leaves the grouping as it was does not mark the document as changed.
                regroupe = regroupe || o.iMondeC != monde;
                o.iMondeC = monde;
            }
            // Save keeps the axis of each ordinate: the ordinates regrouped are a change Exit asks
            // about.
            if (regroupe && pageCourante > 0)
                modifDonnees = true;
            G.modif.fixe(gmXY, true);
            RepaintGraphe(indexGrCourant);
        }
    }

    // With the tangent tool, a press on the axis of another curve chooses the curve the tangents
    // follow and rebuilds its derivative. The return keeps the same press from also placing a
    // marker through AppuiOutil.
    if (Curseur == curEquivalence && ligneRappelCourante == lrTangente) {
        const int g = G.isAxe(X, Y);
        if (g > 0 && G.coordonnee[g].iCourbe != G.indexCourbeEquivalence) {
            G.indexCourbeEquivalence = G.coordonnee[g].iCourbe;
            AvecDeriveeConservee([&G] { G.resetCourbeDerivee(); });
            return;
        }
    }

    AppuiOutil(Sender, G, Shift, Double, X, Y);
}

// Sets zoneZoom to the outline of the current annotation: its frame, a horizontal or vertical line
// over its whole extent, or the segment between its two ends. For a line the rectangle only
// carries two end points, in drawing order, so it must not be normalised. DessinCourant must not
// be null.
void TFgrapheVariab::ContourDessin(const TgrapheTav& G)
{
    const Tdessin& d = *G.DessinCourant;
    switch (G.posDessinCourant) {
    case sdCadre:
        zoneZoom = d.cadre;
        break;
    case sdHoriz:
        zoneZoom = RectBords(d.LigneMin, d.y1i, d.LigneMax, d.y1i);
        break;
    case sdVert:
        zoneZoom = RectBords(d.x1i, d.LigneMin, d.x1i, d.LigneMax);
        break;
    default:
        zoneZoom = RectBords(d.x1i, d.y1i, d.x2i, d.y2i);
        break;
    }
}

// Takes hold of the annotation under the pointer, and returns false when there is none. The gap
// between the pointer and the part held is stored, so that the annotation does not jump on the
// first move: with end 1 at x 100 and a press at 103, DeltaXcadre is -3, and a move to 120 puts
// the end at 117.
bool TFgrapheVariab::SaisitDessin(TgrapheTav& G, int X, int Y)
{
    G.SetDessinCourant(X, Y);
    const Tdessin* d = G.DessinCourant;
    if (d == nullptr)
        return false;
    ContourDessin(G);
    switch (G.posDessinCourant) {
    case sdCadre:
        DeltaXcadre = zoneZoom.center().x() - X;
        DeltaYcadre = zoneZoom.center().y() - Y;
        break;
    case sdPoint1:
        DeltaXcadre = d->x1i - X;
        DeltaYcadre = d->y1i - Y;
        break;
    case sdPoint2:
        DeltaXcadre = d->x2i - X;
        DeltaYcadre = d->y2i - Y;
        break;
    case sdCentre:
        DeltaXcadre = (d->x1i + d->x2i) / 2 - X;
        DeltaYcadre = (d->y1i + d->y2i) / 2 - Y;
        break;
    default:
        DeltaXcadre = 0;
        DeltaYcadre = 0;
        break;
    }
    // The outline is drawn at once because GlisseSelect begins each step by drawing the previous
    // outline again to take it away. Without this first drawing, the first step would leave a
    // stray outline.
    if (G.posDessinCourant == sdCadre)
        G.RectangleGr(zoneZoom);
    else
        G.LineGr(zoneZoom);
    return true;
}

// Tries the things a press can seize in a fixed order: annotation, fit bound, then marker or,
// outside the manual equivalence mode, model curve and data point. Panning after a zoom comes next
// and the axis ends last. What is seized is kept in DessinCourant, BorneSelect,
// EquivalenceCourante or Curseur, where GlisseSelect and the release find it again.
void TFgrapheVariab::AppuiSelect(QWidget* Sender, TgrapheTav& G, int X, int Y)
{
    if (!SaisitDessin(G, X, Y)) {
        G.GetBorne(X, Y, BorneSelect);
        if (BorneSelect.style == bsAucune) {
            if (AvecMarqueursMobiles()) {
                G.GetEquivalence(X, Y, G.EquivalenceCourante, selectEqCourant);
                equivalenceDeplacee = false;
                DeltaXcadre = 0;
                DeltaYcadre = 0;
                if (const Tequivalence* e = G.EquivalenceCourante) {
                    if (selectEqCourant == sePoint1) {
                        DeltaXcadre = e->x1i - X;
                        DeltaYcadre = e->y1i - Y;
                    } else if (selectEqCourant == sePoint2) {
                        DeltaXcadre = e->x2i - X;
                        DeltaYcadre = e->y2i - Y;
                    }
                }
            } else {
                // CourbeProche is only asked when IsModeleQuibex is set; -1 stands for no curve. A
                // press on a curve computed by a model loads the page's parameters into graphical
                // model 1 and hands over to curModeleGr. It stops there: the handles themselves
                // are looked for on the next press.
                const int proche = IsModeleQuibex ? G.CourbeProche(X, Y) : -1;
                if (proche >= 0 && G.courbes[proche]->IndexModele > 0 && !G.courbes[proche]->CourbeExp) {
                    if (const Tpage* page = PageDe(pageCourante))
                        modelesGraphiques[1].SetParametres(page->ValeurParam[ParamNormal]);
                    AffecteCurseur(curModeleGr);
                    InvalideGraphe(indexGrCourant);
                    return;
                }
                // The first curve with a point near the pointer wins. Curves computed by a model
                // are passed over, as are those of other pages, since the point number given to
                // SetPointCourant and EstPointActif refers to the current page. PointProche works
                // on copies, so X and Y still hold the pressed position for the axis tests below.
                for (int k = 0; k < G.courbes.Count(); ++k) {
                    const TCourbe& c = *G.courbes[k];
                    if ((c.IndexModele != 0 && !c.CourbeExp) || c.Page != pageCourante)
                        continue;
                    int px = X;
                    int py = Y;
                    const int i = G.PointProche(px, py, k, true, false);
                    if (i < 0)
                        continue;
                    AffecteHint(Sender, EstPointActif(i) ? hintSupprimeActif : hintSupprimeInactif);
                    SetPointCourant(i, k);
                    break;
                }
            }
        }
    }
    // Panning needs CurMovePermis, which a zoom sets, and nothing else seized. The empty rectangle
    // in zoneZoom holds the starting point DeplaceGraphe measures from. As Curseur is no longer
    // curSelect afterwards, the axis tests below are skipped.
    if (CurMovePermis && G.DessinCourant == nullptr && BorneSelect.style == bsAucune) {
        AffecteCurseur(curMove);
        zoneZoom = RectBords(X, Y, X, Y);
    }
    bool bout = false;
    if (Curseur == curSelect && G.isAxeX(X, Y, bout)) {
        xCurseur = X;
        AffecteCurseur(bout ? curXMaxi : curXMini);
    }
    if (Curseur == curSelect && G.isAxeY(X, Y, bout)) {
        yCurseur = Y;
        AffecteCurseur(bout ? curYMaxi : curYMini);
    }
}

// ---- Move

void TFgrapheVariab::PaintBoxMouseMove(QWidget* Sender, Qt::MouseButtons Boutons, Qt::KeyboardModifiers Shift,
                                       int X, int Y)
{
    indexGrCourant = IndexGraphe(Sender);
    GrapheCourant = Graphes[static_cast<std::size_t>(indexGrCourant)].get();
    TgrapheTav& G = *GrapheCourant;
    if (!G.grapheOK || Boutons.testFlag(Qt::RightButton))
        return;
    const bool gauche = Boutons.testFlag(Qt::LeftButton);
    QString hint;
    switch (Curseur) {
    // A release at a negative position leaves PaintBoxMouseUp early with curMove still set. The
    // next move without the left button notices it and gives the standard tool back.
    case curMove:
        if (gauche)
            DeplaceGraphe(X, Y);
        else
            AffecteCurseur(curSelect);
        break;
    case curXMini:
    case curXMaxi:
        // The scale follows the axis in steps of at least 9 pixels, which limits the repaints.
        // Pressed at 200, a move to 208 does nothing; at 209 the scale changes and xCurseur
        // becomes 209, the start of the next step.
        if (std::abs(X - xCurseur) >= 9) {
            G.changeEchelleX(X, xCurseur, Curseur == curXMaxi);
            MarqueEchelleSauvee(G);
            xCurseur = X;
            G.modif.fixe(gmEchelle, true);
            RepaintGraphe(indexGrCourant);
        }
        break;
    case curYMini:
    case curYMaxi:
        if (std::abs(Y - yCurseur) >= 9) {
            G.changeEchelleY(Y, yCurseur, Curseur == curYMaxi);
            MarqueEchelleSauvee(G);
            yCurseur = Y;
            G.modif.fixe(gmEchelle, true);
            RepaintGraphe(indexGrCourant);
        }
        break;
    case curSelect:
        if (gauche)
            GlisseSelect(Sender, G, Shift, X, Y);
        else
            hint = SurvolSelect(Sender, G, X, Y);
        break;
    default:
        // False means that a model handle is being dragged: the hint and the readings are then
        // left alone for this move.
        if (!DeplaceOutil(Sender, G, Boutons, Shift, X, Y, hint))
            return;
        break;
    }
    AffecteHint(Sender, hint.isEmpty() ? hintParDefaut : hint);
    AffichePanneau(ui->HeaderXY, 3, HintLong(hint));
    if (Curseur == curSelect || Curseur == curBornes)
        for (int k = 0; k <= 2; ++k)
            EffacePanneau(ui->HeaderXY, k);
    LecturesSouris(Sender, G, X, Y);
}

void TFgrapheVariab::EffaceHintOutil()
{
    for (int i = 1; i <= 3; ++i)
        AffecteHint(PaintBox(i), hintParDefaut);
    EffacePanneau(ui->HeaderXY, 3);
}

// Sets the pointer shape and returns the hint for what lies under the mouse while no button is
// held. Marker and bound go into local variables, so hovering changes neither EquivalenceCourante
// nor BorneSelect. DessinCourant does change, and that is how a double click knows its annotation.
QString TFgrapheVariab::SurvolSelect(QWidget* Sender, TgrapheTav& G, int X, int Y)
{
    G.SetDessinCourant(X, Y);
    Tequivalence* marqueur = nullptr;
    TselectEquivalence partie = seNone;
    if (G.DessinCourant == nullptr && AvecMarqueursMobiles())
        G.GetEquivalence(X, Y, marqueur, partie);
    Tborne borne;
    const bool surBorne = G.DessinCourant == nullptr && G.GetBorne(X, Y, borne);
    QString hint;
    if (G.DessinCourant != nullptr || surBorne || marqueur != nullptr) {
        Sender->setCursor(Qt::PointingHandCursor);
        hint = QStringLiteral("|Drag to move");
        if (const Tdessin* d = G.DessinCourant) {
            hint +=
                d->isTexte && G.posDessinCourant == sdCadre
                    ? QStringLiteral("; right-click to edit or delete the text")
                    : QStringLiteral("; right-click to choose the line's color and style, or to delete it");
        } else if (surBorne) {
            hint += borne.style == bsDebut || borne.style == bsDebutVert ? QStringLiteral(" the start of ")
                                                                         : QStringLiteral(" the end of ");
            const int k = borne.IndexModele;
            if (k >= 1 && k <= NbreMaxModeles && tabModeles[k])
                hint += tabModeles[k]->expression;
        }
        return hint;
    }
    // The later tests override the earlier ones: the state of the current point wins over the
    // indicator and the vector. The zoom hint also replaces these two, but only when there is no
    // current point.
    if (vecteurPointSelectionne)
        hint = QStringLiteral("Click on a point to draw (or delete) a vector");
    if (G.indicateur != nullptr && X < G.LargCarac)
        hint = QStringLiteral("Right-click to change the indicator");
    Sender->setCursor(PointeurOutil(Curseur));
    if (indexPointCourant >= 0)
        hint = EstPointActif(indexPointCourant) ? hintSupprimeActif : hintSupprimeInactif;
    else if (CurMovePermis)
        hint = QStringLiteral("|Click and drag to change the zoom position");
    return hint;
}

// One step of a drag with the left button. A frame only moves as an outline in zoneZoom, and the
// annotation gets its position in PlaceDessin; a line is moved at each step and its outline
// computed again. In both cases the old outline is drawn a second time before the change and the
// new one after it.
void TFgrapheVariab::GlisseSelect(QWidget* Sender, TgrapheTav& G, Qt::KeyboardModifiers Shift, int X, int Y)
{
    if (Tdessin* d = G.DessinCourant) {
        if (G.posDessinCourant == sdCadre) {
            G.RectangleGr(zoneZoom);
            G.AffecteCentreRect(X + DeltaXcadre, Y + DeltaYcadre, zoneZoom);
            G.RectangleGr(zoneZoom);
        } else {
            G.LineGr(zoneZoom);
            d->AffectePosition(X + DeltaXcadre, Y + DeltaYcadre, G.posDessinCourant, Shift);
            ContourDessin(G);
            G.LineGr(zoneZoom);
        }
        return;
    }
    if (BorneSelect.style == bsAucune) {
        Tequivalence* e = G.EquivalenceCourante;
        const int w = Sender->width();
        const int h = Sender->height();
        // A marker only moves inside the plot area, which leaves wider margins on the left and at
        // the bottom. For a box 320 by 320, w / 16 is 20 and h / 32 is 10, so X must lie between
        // 41 and 299 and Y between 11 and 299.
        const bool dedans = X > 2 * (w / 16) && X < w - w / 16 && Y > h / 32 && Y < h - 2 * (h / 32);
        if (AvecMarqueursMobiles() && e != nullptr && dedans) {
            DessineMarqueurFugitif(G, *e);
            // Remembers that some step moved the marker. The release often comes where the last
            // step ended, where Modif may have nothing left to change, and RelacheSelect would
            // then forget the repaint.
            if (e->Modif(X + DeltaXcadre, Y + DeltaYcadre, selectEqCourant))
                equivalenceDeplacee = true;
            DessineMarqueurFugitif(G, *e);
        }
        return;
    }
    G.SetBorne(X, Y, BorneSelect);
}

// ---- Release

void TFgrapheVariab::PaintBoxMouseUp(QWidget* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                                     int X, int Y)
{
    indexGrCourant = IndexGraphe(Sender);
    GrapheCourant = Graphes[static_cast<std::size_t>(indexGrCourant)].get();
    TgrapheTav& G = *GrapheCourant;
    mouseMoving = false;
    if (X < 0 || Y < 0 || !G.grapheOK)
        return;
    if (Button == Qt::RightButton) {
        OuvreMenuLocal(Sender, G, X, Y);
        return;
    }
    if (Button != Qt::LeftButton)
        return;
    switch (Curseur) {
    case curMove:
        AffecteCurseur(curSelect);
        break;
    // A release where the axis last stood (a click on it, or the end of a drag already applied)
    // changes nothing: the scale would be locked as it is, and the document changed for it.
    case curXMini:
    case curXMaxi:
        // The release applies what the 9 pixel steps left over: with xCurseur at 209 and a release
        // at 213, the last 4 pixels are still added to the scale.
        if (X != xCurseur) {
            G.changeEchelleX(X, xCurseur, Curseur == curXMaxi);
            MarqueEchelleSauvee(G);
            G.modif.fixe(gmEchelle, true);
        }
        AffecteCurseur(curSelect);
        RepaintGraphe(indexGrCourant);
        break;
    case curYMini:
    case curYMaxi:
        if (Y != yCurseur) {
            G.changeEchelleY(Y, yCurseur, Curseur == curYMaxi);
            MarqueEchelleSauvee(G);
            G.modif.fixe(gmEchelle, true);
        }
        AffecteCurseur(curSelect);
        RepaintGraphe(indexGrCourant);
        break;
    case curSelect:
        RelacheSelect(Sender, G, Shift, X, Y);
        break;
    default:
        RelacheOutil(Sender, G, Shift, X, Y);
        break;
    }
}

// Ends the drag of an annotation, for the standard tool and for curModeleGr alike. Returns false
// when none was held, which tells the caller to try a marker or a bound. DessinCourant is cleared
// at the end so that the next move does not go on dragging it.
bool TFgrapheVariab::PlaceDessin(TgrapheTav& G, Qt::KeyboardModifiers Shift, int X, int Y)
{
    Tdessin* d = G.DessinCourant;
    if (d == nullptr)
        return false;
    if (G.posDessinCourant == sdCadre)
        G.RectangleGr(zoneZoom);
    const auto position = [d] { return std::array{d->x1, d->y1, d->x2, d->y2}; };
    const auto avant = position();
    d->AffectePosition(X + DeltaXcadre, Y + DeltaYcadre, G.posDessinCourant, Shift);
    // The annotations are kept by Save: one moved is a change Exit asks about.
    if (position() != avant && pageCourante > 0)
        modifDonnees = true;
    InvalideGraphe(indexGrCourant);
    G.DessinCourant = nullptr;
    return true;
}

void TFgrapheVariab::RelacheSelect(QWidget*, TgrapheTav& G, Qt::KeyboardModifiers Shift, int X, int Y)
{
    if (PlaceDessin(G, Shift, X, Y))
        return;
    if (AvecMarqueursMobiles() && G.EquivalenceCourante != nullptr) {
        const bool change = G.EquivalenceCourante->Modif(X + DeltaXcadre, Y + DeltaYcadre, selectEqCourant);
        // The drag left inverted drawings of the marker on the picture: a repaint clears them.
        // The markers are kept by Save: one moved is a change Exit asks about.
        if (change || equivalenceDeplacee) {
            InvalideGraphe(indexGrCourant);
            if (pageCourante > 0)
                modifDonnees = true;
        }
        equivalenceDeplacee = false;
        return;
    }
    if (BorneSelect.style != bsAucune) {
        FinDeplaceBorne();
        return;
    }
    if (!vecteurPointSelectionne)
        return;
    // A click in vector mode adds or removes the vector of one point, on the first curve tracing
    // speeds or accelerations that has a point nearby. PointSelect may be shorter than the curve,
    // so an index past its end is skipped rather than flipped.
    for (int k = 0; k < G.courbes.Count(); ++k) {
        TCourbe& c = *G.courbes[k];
        if (!c.trace.contient(trVitesse) && !c.trace.contient(trAcceleration))
            continue;
        int px = X;
        int py = Y;
        const int i = G.PointProche(px, py, k, false, false);
        if (i < 0 || i >= static_cast<int>(c.PointSelect.size()))
            continue;
        c.PointSelect.flip(static_cast<std::size_t>(i));
        InvalideGraphe(indexGrCourant);
        return;
    }
}

// Chooses the menu by what was clicked: annotation, then indicator in the left margin, then the
// crosshair menu for the cursor tools, else the axes menu. popup returns while the menu is still
// open, so the menu and the position clicked are stored for the actions that run later.
void TFgrapheVariab::OuvreMenuLocal(QWidget* Sender, TgrapheTav& G, int X, int Y)
{
    if (G.DessinCourant == nullptr)
        G.SetDessinCourant(X, Y);
    QMenu* menu = MenuAxes;
    if (G.DessinCourant != nullptr)
        menu = MenuDessin;
    else if (G.indicateur != nullptr && X < G.LargCarac)
        menu = MenuIndicateur;
    else if (Curseur == curReticule || Curseur == curReticuleData || Curseur == curEquivalence ||
             Curseur == curReticuleDataNew)
        menu = MenuReticule;
    if (menu == MenuAxes || menu == MenuReticule)
        NommeProprieteCourbe(G, X, Y);
    menuLocal = menu;
    pointMenuLocal = QPoint(X, Y);
    menu->popup(Sender->mapToGlobal(QPoint(X, Y)));
}

// Writes the bound just dragged into the page's interval for its model. It relies on BorneSelect
// as the press filled it, and gives up when the curve, the page or the model number is out of
// range, or when the curve would keep fewer than two points.
void TFgrapheVariab::FinDeplaceBorne()
{
    TgrapheTav& G = *GrapheCourant;
    const int ic = BorneSelect.IndexCourbe;
    if (ic < 0 || ic >= G.courbes.Count())
        return;
    const TCourbe& c = *G.courbes[ic];
    if (c.DebutC >= c.finC)
        return;
    Tpage* page = PageDe(pageCourante);
    const int k = BorneSelect.IndexModele;
    if (page == nullptr || k < 1 || k > NbreMaxModeles)
        return;
    const int debut = page->Debut[k];
    const int fin = page->Fin[k];
    if (BorneSelect.style == bsDebut || BorneSelect.style == bsDebutVert)
        page->Debut[k] = c.DebutC;
    else if (BorneSelect.style == bsFin || BorneSelect.style == bsFinVert)
        page->Fin[k] = c.finC;
    // The interval is saved with the document.
    const bool deplacee = page->Debut[k] != debut || page->Fin[k] != fin;
    if (deplacee)
        modifDonnees = true;
    // A linear model that is already built is fitted again at once, even if the bound came back to
    // its place. Any other model only has its curves rebuilt, and only after a real change.
    if (etatModele.contient(ModeleConstruit) && etatModele.contient(ModeleLineaire)) {
        EffectueAjustement(true);
        return;
    }
    if (!deplacee)
        return;
    // The drag moved the end of the curve that carries the handles, which may be the data curve
    // itself: the curves are built again from the page, the data whole and the interval apart.
    G.modif.fixe(gmModele, true);
    InvalideGraphe(indexGrCourant);
}

void TFgrapheVariab::DeplaceGraphe(int x, int y)
{
    TgrapheTav& G = *GrapheCourant;
    const int x0 = Gauche(zoneZoom);
    const int y0 = Haut(zoneZoom);
    // The horizontal and vertical distances are added: 5 and 3 pixels make 8 and do nothing, 5 and
    // 4 make 9 and shift the graph. zoneZoom then takes the new position, so each shift counts
    // from the last one.
    if (std::abs(x - x0) + std::abs(y - y0) <= 8)
        return;
    for (TindiceMonde m : {mondeX, mondeY, TindiceMonde{2}}) {
        Tmonde& w = G.monde[static_cast<std::size_t>(m)];
        // An ordinate world no curve uses stays out: defined, its stale range would share its zero
        // with the first one and move that one's range.
        if (m != mondeX && !w.defini)
            continue;
        // Dividing by the world's scale factor turns pixels into units. With w.a at 50, a move of
        // 25 pixels adds 0.5 to both mini and maxi: the range slides and its width stays the same.
        const double decalage = (m == mondeX ? x - x0 : y - y0) / w.a;
        w.mini += decalage;
        w.maxi += decalage;
        w.defini = true;
    }
    // The shifted ranges are kept as a zoom's are: no scale search undoes them.
    G.useDefautX = true;
    G.useZoom = true;
    MarqueEchelleSauvee(G);
    G.modif.fixe(gmEchelle, true);
    RepaintGraphe(indexGrCourant);
    zoneZoom = RectBords(x, y, x, y);
}

// Does for a menu or toolbar action what AffecteHint does for a widget, with the same split at the
// bar. A null action is accepted and ignored.
void AffecteHintAction(QAction* action, const QString& hint)
{
    if (action == nullptr)
        return;
    action->setToolTip(HintCourt(hint));
    action->setStatusTip(HintLong(hint));
}
