// The mouse on the spectrum window's frequency graph: selecting and moving annotations, adding
// texts and lines, the crosshair that snaps to the nearest peak, the zoom band, the pan of the
// frequency axis and the drags of the axis graduations. Rubber bands are drawn with the
// inverting pen over the cached picture; the graph itself is redrawn only when it changed.
#include "analysis/graphfft.h"

#include "ui_graphfft.h"

#include "analysis/intervallefft.h"
#include "graph/bordsrect.h"
#include "graph/dessin.h"
#include "graph/graphetav.h"
#include "graph/graphetav_curseurs.h"
#include "graph/monde.h"
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "platform/controles.h"
#include "platform/curseurs.h"
#include "reglages/tavmain_etat.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_nombres.h"
#include "util/tavutil_texte.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QSpinBox>
#include <QStatusBar>
#include <QStatusTipEvent>

#include <array>
#include <cmath>
#include <cstdlib>

namespace {

// Pixels of mouse travel between two repaints of a pan or an axis drag.
constexpr int pasRepeinte = 8;

// The hints of the spectrum graph, the crosshair's and the one of the other tools at rest.
const QString hintMenuLocalFFT = QStringLiteral("|Right-click for the context menu");
// The part before the bar is the tool tip and the part after it the status text, split by
// AffecteHintFrequence. A hint that starts with the bar shows no tool tip over the graph.
const QString hintReticuleFFT =
    QStringLiteral("|F10: save current position\nSpace bar: mark the nearby peak");

// The two pixel ends of a line annotation, packed as the rectangle LineGr takes. The ends are not
// sorted: point 1 stays the left/top corner and point 2 the right/bottom one, even when the line
// runs leftwards or upwards.
QRect RectLigne(const Tdessin& d)
{
    return RectBords(d.x1i, d.y1i, d.x2i, d.y2i);
}

// Puts the bounds of a band back in order, since one dragged leftwards or upwards has its right
// before its left. A band pressed at x = 300 and released at 120 becomes 120 to 300, and its width
// can then be tested and used for the zoom.
QRect Normalise(const QRect& r)
{
    return RectBords(std::min(Gauche(r), Droite(r)), std::min(Haut(r), Bas(r)), std::max(Gauche(r), Droite(r)),
                     std::max(Haut(r), Bas(r)));
}

} // namespace

// ---- Tools

void TFGrapheFFT::AffecteCurseurF(TcurseurFrequence curseur)
{
    // All that depends on the tool changes here together: the state, the mouse shape, the button's
    // image, the menu checks, the two labels and the hint. Setting CurseurF directly would leave
    // the others showing the former tool.
    CurseurF = curseur;
    QWidget* boite = ui->PaintBoxFrequence;
    // Stays at -1 for the zoom, the pan and the axis drags, which leave the button with the image
    // of the tool chosen before them.
    int image = -1;
    switch (curseur) {
    case curSelectF:
        boite->setCursor(Qt::ArrowCursor);
        image = 26;
        break;
    case curTexteF:
        boite->setCursor(plateforme::CurseurEcran(plateforme::crLettre));
        image = 25;
        break;
    case curReticuleF: {
        // The system pointer is hidden because TraceReticule draws the crosshair in the picture,
        // possibly away from the mouse when it snaps to a peak.
        boite->setCursor(Qt::BlankCursor);
        image = 23;
        TgrapheTav& G = *GrapheFrequence;
        // The cursors are tied again to whatever the ordinate axis now carries; number 1, made
        // current below, is the one AfficheCoordonnees moves.
        for (int k = 1; k <= 3; ++k) {
            G.CurseurOsc[k].grandeur = G.monde[mondeY].Axe;
            G.CurseurOsc[k].monde = mondeY;
        }
        G.cCourant = 1;
        ligneRappelCourante = lrReticule;
        break;
    }
    case curZoomF:
        boite->setCursor(plateforme::CurseurEcran(plateforme::crZoom));
        break;
    case curMoveF:
        boite->setCursor(Qt::SizeAllCursor);
        break;
    case curFmaxi:
        boite->setCursor(Qt::SplitHCursor);
        break;
    case curFmaxiSon:
        boite->setCursor(Qt::SplitVCursor);
        break;
    case curLigneF:
        boite->setCursor(plateforme::CurseurEcran(plateforme::crPencil));
        image = 32;
        break;
    }
    if (image >= 0)
        ui->SelectBtn->setData(image);
    StandardItem->setChecked(curseur == curSelectF);
    ReticuleItem->setChecked(curseur == curReticuleF);
    const bool reticule = curseur == curReticuleF;
    for (QLabel* l : {ui->LabelX, ui->LabelY}) {
        l->setVisible(reticule);
        if (reticule) {
            l->setAutoFillBackground(true);
            QPalette p = l->palette();
            p.setColor(QPalette::Window, QColor(255, 255, 225));
            l->setPalette(p);
            l->raise();
        }
    }
    // The status bar tells the tool now chosen, not the one before.
    AffecteHintFrequence(reticule ? hintReticuleFFT : hintMenuLocalFFT);
}

void TFGrapheFFT::ZoomAvantItemClick()
{
    // A press starts a band only while ZoomEnCours is false, so a band left unfinished must be
    // forgotten here or the next press would be ignored.
    ZoomEnCours = false;
    AffecteCurseurF(curZoomF);
}

void TFGrapheFFT::AffecteHintFrequence(const QString& hint)
{
    QWidget* boite = ui->PaintBoxFrequence;
    boite->setProperty("Hint", hint);
    // "|Drag to move" gives an empty tool tip and the status text "Drag to move"; a hint without a
    // bar serves as both.
    const qsizetype barre = hint.indexOf(u'|');
    const QString long_ = barre < 0 ? hint : hint.mid(barre + 1);
    // Compared before the new text is set. FrequenceMouseMove comes here at each move, and without
    // this test it would send a status event every time.
    const bool change = boite->statusTip() != long_;
    boite->setToolTip(barre < 0 ? hint : hint.left(barre));
    boite->setStatusTip(long_);
    // The status bar takes a hint as the mouse comes in: one that changes under the mouse is
    // shown at once.
    if (change && boite->underMouse()) {
        QStatusTipEvent bulle(long_);
        QCoreApplication::sendEvent(boite, &bulle);
    }
}

// ---- Press

void TFGrapheFFT::FrequenceMouseDown(Qt::MouseButton bouton, Qt::KeyboardModifiers Shift, int X, int Y)
{
    TgrapheTav& G = *GrapheFrequence;
    // Without a laid-out graph there are no scales to turn pixels into values, so the press is
    // ignored; the move and the release make the same test.
    if (!G.grapheOK)
        return;
    const bool sonagramme = ui->SonagrammeBtn->isChecked();
    switch (CurseurF) {
    case curSelectF:
        if (bouton == Qt::RightButton) {
            // The right button only selects what lies under the mouse. The release reads
            // DessinCourant to choose between the annotation's menu and the graph's.
            G.SetDessinCourant(X, Y);
            break;
        }
        if (bouton != Qt::LeftButton)
            break;
        G.SetDessinCourant(X, Y);
        if (Tdessin* d = G.DessinCourant) {
            // The first stroke of the rubber band, a frame for a text held by its box and a
            // segment otherwise. The move erases it by drawing it a second time, so rectDeplace
            // must hold exactly what was drawn.
            if (G.posDessinCourant == sdCadre) {
                rectDeplace = d->cadre;
                G.RectangleGr(rectDeplace);
            } else {
                rectDeplace = RectLigne(*d);
                G.LineGr(rectDeplace);
            }
            break;
        }
        // Panning is allowed once a zoom has been made. The axis tests come after it on purpose: a
        // press on the graduations replaces the pan by the axis drag.
        if (CurMovePermis) {
            AffecteCurseurF(curMoveF);
            // During a pan only the top left corner counts: it is the mouse position the next
            // shift is measured from.
            rectDeplace = QRect(X, Y, 0, 0);
        }
        if (bool adroite = false; !sonagramme && G.isAxeX(X, Y, adroite)) {
            xCurseurEchelleFreq = X;
            AffecteCurseurF(curFmaxi);
        } else if (sonagramme && X < Gauche(G.LimiteCourbe)) {
            // The same field holds an ordinate here and an abscissa for the spectrum's axis;
            // CurseurF tells which one it is.
            xCurseurEchelleFreq = Y;
            AffecteCurseurF(curFmaxiSon);
        }
        break;
    case curTexteF:
    case curLigneF:
        // Both ends start under the mouse, and the move then pulls the second one. PointOld keeps
        // the press position, from which the release measures the length of the drag.
        if (Tdessin* d = G.DessinCourant; d != nullptr && bouton == Qt::LeftButton) {
            d->AffectePosition(X, Y, sdPoint1, Shift);
            d->AffectePosition(X, Y, sdPoint2, Shift);
            PointOld = QPoint(X, Y);
        }
        break;
    case curZoomF:
        if (!ZoomEnCours && bouton == Qt::LeftButton && ui->PaintBoxFrequence->rect().contains(X, Y)) {
            // A spectrum is zoomed in frequency only, so its band runs from 10 pixels below the
            // top to 10 above the bottom whatever the mouse's height. A sonogram is zoomed on both
            // axes and its band starts as a point.
            rectDeplace = sonagramme ? RectBords(X, Y, X, Y)
                                     : RectBords(X, 10, X, ui->PaintBoxFrequence->height() - 10);
            ZoomEnCours = true;
            G.RectangleGr(rectDeplace);
        }
        break;
    default:
        break;
    }
}

// ---- Move

void TFGrapheFFT::FrequenceMouseMove(Qt::MouseButtons boutons, Qt::KeyboardModifiers Shift, int X, int Y)
{
    TgrapheTav& G = *GrapheFrequence;
    if (!G.grapheOK)
        return;
    const bool sonagramme = ui->SonagrammeBtn->isChecked();
    const bool gauche = boutons.testFlag(Qt::LeftButton);
    // The default for the cases that set no other hint; the one retained is handed over once,
    // after the switch.
    QString hint = hintMenuLocalFFT;
    QWidget* boite = ui->PaintBoxFrequence;
    switch (CurseurF) {
    case curSelectF:
        if (gauche) {
            if (Tdessin* d = G.DessinCourant) {
                if (G.posDessinCourant == sdCadre) {
                    // Erase, move, draw. For a frame only the band moves, and the annotation is
                    // placed at the release; in the other branch the annotation itself is changed
                    // at each move and the band is taken again from its ends.
                    G.RectangleGr(rectDeplace);
                    G.AffecteCentreRect(X, Y, rectDeplace);
                    G.RectangleGr(rectDeplace);
                } else {
                    G.LineGr(rectDeplace);
                    d->AffectePosition(X, Y, G.posDessinCourant, Shift);
                    rectDeplace = RectLigne(*d);
                    G.LineGr(rectDeplace);
                }
            }
            break;
        }
        // With no button held, the annotation under the mouse is looked up at each move, so that
        // the pointer and the hint announce what a press there would take hold of.
        G.SetDessinCourant(X, Y);
        AfficheCoordonnees(X, Y);
        if (G.DessinCourant != nullptr) {
            boite->setCursor(Qt::SizeAllCursor);
            hint = QStringLiteral("|Drag to move");
            if (G.posDessinCourant == sdCadre)
                hint += QStringLiteral(" Right-click to edit or delete the text");
        } else if (bool adroite = false; !sonagramme && G.isAxeX(X, Y, adroite)) {
            hint = QStringLiteral("Click and drag the graduations to change the scale");
            boite->setCursor(Qt::SplitHCursor);
        } else if (sonagramme && X < Gauche(G.LimiteCourbe)) {
            hint = QStringLiteral("Click and drag the graduations to change the scale");
            boite->setCursor(Qt::SplitVCursor);
        } else {
            boite->setCursor(Qt::ArrowCursor);
        }
        break;
    case curReticuleF:
        // The first call erases the crosshair at its old place, AfficheCoordonnees moves
        // CurseurOsc[1], and the second call draws it at the new one. Anything that changes that
        // position outside this pair would leave a stray cross in the picture.
        G.TraceReticule(1);
        AfficheCoordonnees(X, Y);
        G.TraceReticule(1);
        hint = hintReticuleFFT;
        break;
    case curZoomF:
        if (ZoomEnCours) {
            G.RectangleGr(rectDeplace);
            // The corner of the press stays fixed. For a spectrum the bottom is kept too, so only
            // the right edge follows the mouse.
            rectDeplace = RectBords(Gauche(rectDeplace), Haut(rectDeplace), X, sonagramme ? Y : Bas(rectDeplace));
            G.RectangleGr(rectDeplace);
        }
        break;
    case curMoveF:
        // A move without the left button means the drag has ended without its release being
        // handled here, so the pan stops instead of following a free mouse.
        if (!gauche) {
            AffecteCurseurF(curSelectF);
            break;
        }
        // The axis follows the mouse once it has gone far enough for a repaint to be worth it.
        if (std::max(std::abs(X - rectDeplace.left()), std::abs(Y - rectDeplace.top())) > pasRepeinte) {
            Tmonde& mx = G.monde[mondeX];
            // The scale divides the travel to turn pixels into axis units: 20 pixels at 0.5 pixel
            // per unit make 40 units. Both limits then lose the same amount, which slides the
            // range without changing its width.
            if (mx.a != 0) {
                const double a = DecalagePan((X - rectDeplace.left()) / mx.a, mx.mini);
                mx.mini -= a;
                mx.maxi -= a;
                mx.defini = true;
                G.useDefautX = true;
            }
            // The reference moves to the current position, so the next step counts only the new
            // travel and not the whole drag again.
            rectDeplace = QRect(X, Y, 0, 0);
            RepeintFrequence();
        }
        break;
    case curFmaxi:
        // The scale changes in steps: 8 pixels of travel are not yet enough, 9 are. The release
        // applies what is left.
        if (std::abs(X - xCurseurEchelleFreq) > pasRepeinte) {
            G.changeEchelleX(X, xCurseurEchelleFreq, true);
            G.useDefautX = true;
            xCurseurEchelleFreq = X;
            RepeintFrequence();
        }
        break;
    case curFmaxiSon:
        if (std::abs(Y - xCurseurEchelleFreq) > pasRepeinte) {
            // No repaint is asked for here, as the function asks for it itself when it changes the
            // scale.
            AjusteFreqMaxSonagramme(xCurseurEchelleFreq, Y);
            xCurseurEchelleFreq = Y;
        }
        break;
    case curTexteF:
    case curLigneF:
        if (Tdessin* d = G.DessinCourant; d != nullptr && gauche) {
            // The line is drawn once at its old end to erase it, then again after the second end
            // has moved; the first end stays where the press put it.
            G.LineGr(RectLigne(*d));
            d->AffectePosition(X, Y, sdPoint2, Shift);
            G.LineGr(RectLigne(*d));
        }
        break;
    }
    AffecteHintFrequence(hint);
}

// ---- Release

void TFGrapheFFT::FrequenceMouseUp(Qt::MouseButton bouton, Qt::KeyboardModifiers Shift, int X, int Y)
{
    TgrapheTav& G = *GrapheFrequence;
    if (!G.grapheOK)
        return;
    const bool sonagramme = ui->SonagrammeBtn->isChecked();
    QWidget* boite = ui->PaintBoxFrequence;
    // The right button opens a menu whatever the tool. DessinCourant is left set, so the menu's
    // commands can still find the annotation, and pointMenu keeps where the click was made.
    if (bouton == Qt::RightButton) {
        QMenu* menu = G.DessinCourant != nullptr ? MenuDessin : PopupMenuFFT;
        pointMenu = QPoint(X, Y);
        menu->popup(boite->mapToGlobal(QPoint(X, Y)));
    } else {
        switch (CurseurF) {
        case curSelectF:
            // True at the release that ends a double click: the annotation's options open instead
            // of a move being completed.
            if (reelClick) {
                G.SetDessinCourant(X, Y);
                if (Tdessin* d = G.DessinCourant) {
                    // The selection is dropped before the options are asked for; the local pointer
                    // is enough to reach the annotation.
                    G.DessinCourant = nullptr;
                    d->LitOption(&G);
                }
                G.DessinCourant = nullptr;
                RepeintFrequence();
            } else if (Tdessin* d = G.DessinCourant) {
                if (G.posDessinCourant == sdCadre)
                    G.RectangleGr(rectDeplace);
                else
                    G.LineGr(rectDeplace);
                // The annotations are kept by Save: one moved is a change Exit asks about.
                const std::array avant{d->x1, d->y1, d->x2, d->y2};
                d->AffectePosition(X, Y, G.posDessinCourant, Shift);
                if (std::array{d->x1, d->y1, d->x2, d->y2} != avant)
                    modifDonnees = true;
                G.DessinCourant = nullptr;
                RepeintFrequence();
            }
            break;
        case curTexteF:
        case curLigneF:
            // The annotation being created belongs to dessinEnAttente until it is accepted,
            // DessinCourant only pointing to it. The comparison makes sure that the object
            // finished here is that one and not an annotation already in the list.
            if (Tdessin* d = G.DessinCourant; d != nullptr && dessinEnAttente.get() == d) {
                G.LineGr(RectLigne(*d));
                bool garde = true;
                if (d->isTexte) {
                    // The travel is the sum of both directions: 1 across and 1 down make 2, taken
                    // for a click, while 2 and 1 make 3, a drawn line.
                    const int glisse = std::abs(X - PointOld.x()) + std::abs(Y - PointOld.y());
                    if (!d->LitOption(&G)) {
                        garde = false;
                    } else if (CurseurF == curLigneF && glisse < 3) {
                        AfficheErreur(QStringLiteral("Drag to draw the line"), 0);
                        garde = false;
                    }
                }
                if (garde) {
                    // The second end is set before ownership passes to the list. After the move
                    // dessinEnAttente is empty, so the reset that follows destroys only an
                    // annotation that was refused; DessinCourant is cleared with it so as not to
                    // point to a destroyed object.
                    d->AffectePosition(X, Y, sdPoint2, Shift);
                    G.Dessins.Add(std::move(dessinEnAttente));
                    modifDonnees = true;
                }
                dessinEnAttente.reset();
                G.DessinCourant = nullptr;
                RepeintFrequence();
            }
            // The tool serves once: selection comes back whether the annotation was kept, refused
            // or never started.
            AffecteCurseurF(curSelectF);
            break;
        case curZoomF:
            if (ZoomEnCours) {
                // Erases the last band drawn; the final one is computed but not drawn, since the
                // graph is about to be repainted.
                G.RectangleGr(rectDeplace);
                rectDeplace = RectBords(Gauche(rectDeplace), Haut(rectDeplace), X, sonagramme ? Y : Bas(rectDeplace));
                ZoomEnCours = false;
                const QRect bande = Normalise(rectDeplace);
                // A click without sideways travel gives no frequency range. The zoom is given up
                // with the axes untouched, and since ZoomEnCours is already false the next zoom
                // can start normally.
                if (bande.width() == 0) {
                    AffecteCurseurF(curSelectF);
                    break;
                }
                G.AffecteZoomAvant(bande, sonagramme);
                // The -1 stands for "no second axis": a spectrum updates its frequency axis alone,
                // a sonogram its ordinate as well. This comes after AffecteZoomAvant, which has to
                // see the axes as they were when the band was drawn.
                for (int m : {static_cast<int>(mondeX), sonagramme ? static_cast<int>(mondeY) : -1}) {
                    if (m < 0)
                        continue;
                    Tmonde& w = G.monde[static_cast<std::size_t>(m)];
                    w.defini = true;
                    w.zeroInclus = false;
                    w.GetMinMaxDefaut();
                }
                G.useDefautX = true;
                // From now on a press outside the annotations and the graduations starts a pan.
                CurMovePermis = true;
                AffecteCurseurF(curSelectF);
                RepeintFrequence();
            }
            break;
        case curMoveF: {
            AffecteCurseurF(curSelectF);
            // The limits are those of the last step of the move; the few pixels travelled since
            // then (8 at most) are not added, so no repaint is needed here.
            Tmonde& mx = G.monde[mondeX];
            mx.defini = true;
            mx.GetMinMaxDefaut();
            G.useDefautX = true;
            break;
        }
        case curFmaxi:
            // Applies the travel too short for a step of its own: with the last step at 200 and a
            // release at 205, the scale still changes for those 5 pixels.
            if (X != xCurseurEchelleFreq)
                G.changeEchelleX(X, xCurseurEchelleFreq, true);
            G.useDefautX = true;
            AffecteCurseurF(curSelectF);
            RepeintFrequence();
            break;
        case curFmaxiSon:
            if (Y != xCurseurEchelleFreq)
                AjusteFreqMaxSonagramme(xCurseurEchelleFreq, Y);
            // Asked for in any case, because AjusteFreqMaxSonagramme returns without a repaint
            // when it refuses the drag.
            RepeintFrequence();
            AffecteCurseurF(curSelectF);
            break;
        default:
            break;
        }
    }
    PointOld = QPoint(X, Y);
    // The double click is used up by this release; left set, the flag would make the next simple
    // click open the options.
    reelClick = false;
}

// ---- Read-out

void TFGrapheFFT::AfficheCoordonnees(int X, int Y)
{
    // The pixel is turned into axis values, these are snapped to a frequency step or a peak, and
    // the result goes to the crosshair, to valeurCurseur and to the texts. Nothing changes while
    // an axis is undefined or no curve exists, so the crosshair keeps its former place.
    TgrapheTav& G = *GrapheFrequence;
    if (!G.monde[mondeX].defini || !G.monde[mondeY].defini || G.courbes.Count() == 0)
        return;
    const Tpage* page = PageDe(pageCourante);
    double x = 0;
    double y = 0;
    G.MondeRT(X, Y, mondeY, x, y);
    // The current curve may be numbered beyond the curves present; the clamp is valid because an
    // empty list has already returned.
    const int index = std::clamp(CourbeCourante, 0, G.courbes.Count() - 1);
    const TCourbe& c = *G.courbes[index];
    QString texteX;
    QString texteY;
    int px = X;
    int py = Y;
    Tgrandeur* f = tabGrandeurs[cFrequence];
    if (ui->SonagrammeBtn->isChecked()) {
        if (c.varX != nullptr)
            texteX = c.varX->formatValeurEtUnite(x);
        // Frequencies exist only at multiples of the step, so the reading is rounded to the
        // nearest one: with a step of 5, 1012 reads 1010. The crosshair itself stays under the
        // mouse.
        if (pasFreqSonagramme > 0)
            y = pasFreqSonagramme * std::nearbyint(y / pasFreqSonagramme);
        texteY = (c.varY != nullptr ? c.varY : f)->formatValeurEtUnite(y);
    } else {
        const Tmonde& mx = G.monde[mondeX];
        const Tmonde& my = G.monde[static_cast<std::size_t>(std::clamp(c.iMondeC, mondeY, maxMonde))];
        if (c.valX && c.valY && page != nullptr) {
            // The search width is 1/256 of the range shown, so it narrows with the zoom: 20 for an
            // axis from 0 to 5120. When PicProche finds nothing it returns a negative index, and
            // the mouse's own values are kept.
            const double w = (mx.maxi - mx.mini) / 256;
            const int i = PicProche(*c.valX, *c.valY, c.DebutC, c.finC, x, w, mx.mini, mx.maxi, page->nmes());
            if (i >= 0) {
                x = (*c.valX)[static_cast<std::size_t>(i)];
                y = (*c.valY)[static_cast<std::size_t>(i)];
                // On a linear scale a point under 1/128 of the maximum is read as lying on the
                // bottom of the axis: with a maximum of 256, any value below 2 becomes the axis
                // minimum.
                if (my.Graduation == gLin && y < my.maxi / 128)
                    y = my.mini;
                // The snapped values are turned back into pixels, which is what makes the
                // crosshair jump to the peak.
                G.WindowRT(x, y, c.iMondeC, px, py);
            }
        }
        texteX = f->formatValeurEtUnite(x);
        Tgrandeur* g = c.varY;
        // The DC line of a line spectrum keeps its amplitude in the reduced ordinate.
        if (g != nullptr && x == 0 && !enveloppeSpectre && ordonneeFFTgr == oReduite)
            g = tabGrandeurs[g->indexG];
        // The ordinate is still an amplitude here and is converted for the text only: 10 reads 20
        // dB and 0.1 reads -20 dB. valeurCurseur receives the unconverted value.
        if (my.Graduation == gdB) {
            texteY = (g != nullptr ? g->nom : QString()) + QStringLiteral("=") +
                     QLocale().toString(20 * std::log10(y), 'g', 3) + QStringLiteral(" dB");
        } else if (g != nullptr) {
            texteY = g->formatNomEtUnite(y, false);
        }
    }
    G.CurseurOsc[1].xi = px;
    G.CurseurOsc[1].yi = py;
    // What the crosshair reads, before its pixels round it.
    G.valeurCurseur[coX] = x;
    G.valeurCurseur[coY] = y;
    MontreCoordonnees(texteX, texteY, px, py);
}

void TFGrapheFFT::MontreCoordonnees(const QString& x, const QString& y, int px, int py)
{
    // The labels belong to the crosshair, while the status panels below are filled for the
    // selection tool too.
    if (CurseurF == curReticuleF) {
        const int haut = ui->PaintBoxFrequence->y();
        ui->LabelX->setText(u' ' + x + u' ');
        ui->LabelX->adjustSize();
        // The box's own position is added because the label is not placed in the box's
        // coordinates. It is centred on the crosshair, after adjustSize has given its width: 60
        // pixels wide at px = 200, it starts at 170.
        ui->LabelX->move(px - ui->LabelX->width() / 2, Bas(GrapheFrequence->LimiteCourbe) + haut + 4);
        ui->LabelY->setText(u' ' + y + u' ');
        ui->LabelY->adjustSize();
        ui->LabelY->move(ui->PaintBoxFrequence->x() + 4, py + haut + 4 - 12);
    }
    AffichePanneau(ui->ValeurCouranteH, 2, CompleteEspaces(x, 25));
    AffichePanneau(ui->ValeurCouranteH, 3, CompleteEspaces(y, 25));
}

// ---- Sonogram axis

void TFGrapheFFT::AjusteFreqMaxSonagramme(int y0, int y1)
{
    TgrapheTav& G = *GrapheFrequence;
    const int bas = Bas(G.LimiteCourbe);
    // Heights above the bottom of the curves, since pixels count downwards. Dragging from 100 to
    // 200 above it halves the scale and so doubles the range: with a minimum of 0, a maximum of
    // 10000 becomes 20000.
    const int d0 = bas - y0;
    const int d1 = bas - y1;
    // A drag that starts within 16 pixels of the bottom would give an extreme ratio, and one that
    // ends on the bottom or under it a division by zero or a reversed axis; both leave the scale
    // as it is.
    if (d0 < 16 || d1 <= 0)
        return;
    Tmonde& m = G.monde[mondeY];
    m.a = m.a * d0 / d1;
    if (m.a == 0)
        return;
    // The top is above the bottom, so this pixel difference is negative, as is the scale of an
    // axis that grows upwards; their quotient is the positive range added to the minimum.
    m.maxi = m.mini + (Haut(G.LimiteCourbe) - bas) / m.a;
    // The same limit in another unit: it must follow m.maxi before the displayed maximum is
    // refreshed.
    freqSonMax = m.maxi / secondesParUniteSon;
    MontreFreqMaxSonagramme();
    RepeintFrequence();
}

// ---- The boxes' mouse events

bool TFGrapheFFT::SourisFiltre(QObject* objet, QEvent* evenement)
{
    // Returns true for the mouse events of the two boxes, which then go no further, and false for
    // everything else, which follows its normal course.
    const QEvent::Type type = evenement->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease)
        return false;
    // Valid only because the test above has let through mouse events alone.
    const auto* souris = static_cast<QMouseEvent*>(evenement);
    const QPoint p = souris->position().toPoint();
    if (objet == ui->PaintBoxFrequence) {
        switch (type) {
        case QEvent::MouseButtonDblClick:
            // Qt sends this event in place of the second press, so no selection or drag starts;
            // the flag waits for the release, where the options are opened.
            reelClick = true;
            break;
        case QEvent::MouseButtonPress:
            FrequenceMouseDown(souris->button(), souris->modifiers(), p.x(), p.y());
            break;
        case QEvent::MouseMove:
            FrequenceMouseMove(souris->buttons(), souris->modifiers(), p.x(), p.y());
            break;
        default:
            FrequenceMouseUp(souris->button(), souris->modifiers(), p.x(), p.y());
            break;
        }
        return true;
    }
    if (objet == ui->PaintBoxTemps) {
        switch (type) {
        case QEvent::MouseButtonPress:
        // The time graph has no double click of its own: the second press of a quick pair counts
        // as an ordinary one, so a drag can start from it.
        case QEvent::MouseButtonDblClick:
            TempsMouseDown(souris->button(), p.x(), p.y());
            break;
        case QEvent::MouseMove:
            TempsMouseMove(souris->buttons(), p.x(), p.y());
            break;
        default:
            TempsMouseUp(souris->button(), p.x(), p.y());
            break;
        }
        return true;
    }
    return false;
}
