// The mouse on the graphs of the variables graph window with the tools other than the standard
// one: drawing texts and lines, the eraser, the zoom and bounds rectangles, the handles of the
// graphical models, the crosshairs, the data cursors, the smoothing crosshair, the tangent tool
// and the line of the origin tool; and the bounds menu that chooses the interval the bounds
// tool defines.
#include "graphwin/graphvar.h"

#include "ui_graphvar.h"

#include "fit/choixmodele.h"
#include "fit/modelegr.h"
#include "graph/bordsrect.h"
#include "graph/dessin.h"
#include "graph/equivalence.h"
#include "graph/graphetav.h"
#include "graph/graphetav_curseurs.h"
#include "graph/grillecurseur.h"
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "model/compile_pages.h"
#include "model/notification.h"
#include "platform/canevas.h"
#include "platform/controles.h"
#include "platform/grouperadio.h"
#include "reglages/tavmain_etat.h"
#include "util/tavutil_messages.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>

#include <cstdlib>

namespace {

const QString hintRectangleDebut =
    QStringLiteral("|Click to set the first point of the rectangle defining the area in question");
const QString hintRectangleFin = QStringLiteral(
    "|Drag and then release to set the second point of the rectangle defining the area in question");
// No bar here, unlike the rectangle hints: used at the head of a hint, this text is shown as
// tooltip and in the status bar alike.
const QString hintF10 = QStringLiteral("F10: save the current position; Esc: end");
const QString hintTrace = QStringLiteral("Space bar: leave a trace (see the table's right-click menu)");

// The rectangle between two corners in either order.
QRect Normalise(const QRect& coins)
{
    // zoneZoom keeps the pressed corner first, whichever way the mouse goes. Pressed at (80, 20)
    // and released at (30, 60), it becomes left 30, top 20, right 80, bottom 60.
    return RectBords(std::min(Gauche(coins), Droite(coins)), std::min(Haut(coins), Bas(coins)),
                     std::max(Gauche(coins), Droite(coins)), std::max(Haut(coins), Bas(coins)));
}

bool EstVide(const QRect& coins)
{
    // Without width or without height there is no area: a plain click counts as empty, and so does
    // a perfectly horizontal or vertical drag. The eraser then treats it as a click, and the zoom
    // and bounds tools give up.
    return Gauche(coins) == Droite(coins) || Haut(coins) == Bas(coins);
}

// Physical values of the top-right and bottom-left corners of a pixel rectangle on world m.
void CoinsPhysiques(const TgrapheTav& G, const QRect& coins, TindiceMonde m, double& x1, double& y1,
                    double& x2, double& y2)
{
    // Mind the order of the results: x1, y1 is the top right corner and x2, y2 the bottom left
    // one. On axes growing to the right and upwards, the second pair therefore holds the smaller
    // values.
    const QRect r = Normalise(coins);
    G.MondeRT(Droite(r), Haut(r), m, x1, y1);
    G.MondeRT(Gauche(r), Bas(r), m, x2, y2);
}

Tpage* PageActive()
{
    return pageCourante >= 1 && pageCourante <= NbrePages ? tabPages[pageCourante].get() : nullptr;
}

// Returns a page's column only when it can be read for each row: the index must name an existing
// quantity and the vector hold at least nmes values. Callers can then loop up to nmes without
// checking again. The pointer leads into the page and does not own anything.
const TVecteur* ColonnePage(const Tpage& page, TcodeGrandeur index)
{
    if (index >= NbreGrandeurs)
        return nullptr;
    const TVecteur& v = page.ValeurVar[static_cast<std::size_t>(index)];
    return static_cast<int>(v.size()) >= page.nmes() ? &v : nullptr;
}

} // namespace

// ---- Shared pieces

void TFgrapheVariab::AvecDeriveeConservee(const std::function<void()>& action)
{
    // Runs the action with ajouteLigneExpressions wrapped: a line added meanwhile also sets
    // modeleConserve. The former callback is captured by copy, because the member now holds the
    // wrapper itself and calling it from inside would never end. With no former callback the
    // wrapper returns false. The member is put back after the action.
    auto ancienne = ajouteLigneExpressions;
    ajouteLigneExpressions = [this, ancienne](const QString& ligne) {
        modeleConserve = true;
        return ancienne && ancienne(ligne);
    };
    action();
    ajouteLigneExpressions = ancienne;
}

// Draws the rectangle of zoneZoom with the inverting pen, so that a second call with the same
// zoneZoom takes it away. A caller must therefore call it before changing zoneZoom and again
// after. The copy mode and the empty brush are restored for the drawings that follow.
void TFgrapheVariab::TraceRectangle(TgrapheTav& G)
{
    TsurfaceFugitive surface(G);
    if (!surface.active())
        return;
    G.CreatePen(reglageTrace.stylePlume, 1, reglageTrace.couleurPlume);
    G.SetPenMode(pmNotXor);
    if (reglageTrace.brosseSolide)
        G.CreateSolidBrush(reglageTrace.couleurBrosse);
    else
        G.canvas->setBrush(Qt::NoBrush);
    const QRect r = Normalise(zoneZoom);
    G.Rectangle(Gauche(r), Haut(r), Droite(r), Bas(r));
    G.canvas->setBrush(Qt::NoBrush);
    G.SetPenMode(pmCopy);
}

// Takes the drawn rectangle away, moves its second corner to the pointer and tells whether it has
// an area. The order matters: once zoneZoom is changed, the old rectangle could no longer be
// erased. During a drag the caller draws the new one; on release nobody does, and the picture
// stays clear.
bool TFgrapheVariab::FinRectangle(TgrapheTav& G, int x, int y)
{
    TraceRectangle(G);
    zoneZoom = RectBords(Gauche(zoneZoom), Haut(zoneZoom), x, y);
    return !EstVide(zoneZoom);
}

void TFgrapheVariab::TraceSegmentDessin(TgrapheTav& G)
{
    if (const Tdessin* d = dessinEnCours.get())
        G.LineGr(RectBords(d->x1i, d->y1i, d->x2i, d->y2i));
}

// Fills the cursor table with the names and values the graph keeps in StatusSegment. The shorter
// of the two lists sets the number of rows, so neither is read past its end. Nothing is built
// while the table is hidden.
void TFgrapheVariab::MontreGrilleTangente(const TgrapheTav& G)
{
    auto* grille = findChild<QTableWidget*>(QStringLiteral("CurseurGrid"));
    if (grille == nullptr || !grille->isVisible())
        return;
    TgrilleCurseur contenu;
    const QStringList& noms = G.StatusSegment[1];
    const QStringList& valeurs = G.StatusSegment[2];
    const int n = static_cast<int>(std::min(noms.size(), valeurs.size()));
    contenu.SetRowCount(n);
    for (int r = 0; r < n; ++r) {
        contenu.SetCells(0, r, noms[r]);
        contenu.SetCells(1, r, valeurs[r]);
    }
    contenu.Height = n * contenu.DefaultRowHeight + 4;
    MontreGrille(contenu);
}

// ---- Press

void TFgrapheVariab::AppuiOutil(QWidget* Sender, TgrapheTav& G, Qt::KeyboardModifiers Shift, bool Double,
                                int X, int Y)
{
    switch (Curseur) {
    case curTexte:
    case curLigne: {
        Tdessin* d = dessinEnCours.get();
        if (d == nullptr) {
            // Esc dropped the annotation: the tool has nothing to draw and gives way.
            AffecteCurseur(curSelect);
            return;
        }
        // The graph only borrows the annotation: dessinEnCours owns it until RelacheOutil moves it
        // into the graph's list. DessinCourant equal to that pointer is also the sign, for the
        // move and the release, that the drawing began on this graph.
        d->Fgraphe = &G;
        G.DessinCourant = d;
        d->iMonde = G.OptionGraphe.contient(OgAnalyseurLogique) ? G.MondeProche(X, Y) : mondeY;
        // Both ends start at the pressed point. The segment has no length yet, and the release
        // measures from the first end to tell a drag from a click.
        d->AffectePosition(X, Y, sdPoint1, Shift);
        d->AffectePosition(X, Y, sdPoint2, Shift);
        break;
    }
    // An annotation is erased first, else a marker in the manual equivalence mode. When one is
    // found, Curseur becomes curSelect already on the press, so the release goes to RelacheSelect;
    // with curEfface still set, EffaceZone would go on to delete a data point under the same
    // click.
    case curEfface: {
        G.SetDessinCourant(X, Y);
        if (Tdessin* d = G.DessinCourant) {
            G.SupprimeDessin(d);
            Curseur = curSelect;
            modifDonnees = true;
            InvalideGraphe(indexGrCourant);
        } else if (ligneRappelCourante == lrEquivalenceManuelle) {
            Tequivalence* marqueur = nullptr;
            TselectEquivalence partie = seNone;
            G.GetEquivalence(X, Y, marqueur, partie);
            if (marqueur != nullptr) {
                // The current marker is forgotten before it leaves the list, so that no later move
                // or release works on a marker that is gone.
                if (G.EquivalenceCourante == marqueur)
                    G.EquivalenceCourante = nullptr;
                G.Equivalences[static_cast<std::size_t>(pageCourante)].Remove(marqueur);
                Curseur = curSelect;
                modifDonnees = true;
                InvalideGraphe(indexGrCourant);
            }
        }
        zoneZoom = RectBords(X, Y, X, Y);
        break;
    }
    case curZoomAv:
    case curBornes:
        zoneZoom = RectBords(X, Y, X, Y);
        break;
    case curModeleGr: {
        // Index 0 means that no handle is held. The search stops at the first model with a handle
        // under the pointer, so when two handles overlap, the one of the lower numbered model is
        // taken.
        IndexModeleGr = 0;
        IndexPointModeleGr = 0;
        for (int k = 1; k <= NbreModeles && IndexModeleGr == 0; ++k) {
            IndexPointModeleGr = modelesGraphiques[k].GetIndex(X, Y);
            if (IndexPointModeleGr > 0)
                IndexModeleGr = k;
        }
        TimerModele->start();
        // Only one thing is held after the press: a handle, else a bound, else an annotation. The
        // others are cleared explicitly, since GlisseSelect and the release look at DessinCourant
        // and BorneSelect and would otherwise act on what an earlier press left there.
        if (IndexModeleGr == 0)
            G.GetBorne(X, Y, BorneSelect);
        else
            BorneSelect.style = bsAucune;
        if (IndexModeleGr == 0 && BorneSelect.style == bsAucune)
            SaisitDessin(G, X, Y);
        else
            G.DessinCourant = nullptr;
        break;
    }
    case curReticule: {
        if (Double)
            return;
        // Each click goes one step further round the cycle 1, 2, 3 and back to 1. The crosshairs
        // and the gap drawn so far are traced again to take them away before cCourant changes,
        // then the new set is drawn; changing the count first would leave some of them on the
        // picture.
        for (int k = 1; k <= G.cCourant && k <= 3; ++k)
            G.TraceReticule(k);
        if (G.cCourant > 1)
            G.TraceEcart();
        if (G.cCourant >= 1 && G.cCourant < 3) {
            const TcurseurOsc& c = G.CurseurOsc[G.cCourant];
            // The new crosshair starts where the current one stands, in pixels and in values. The
            // gap between them is therefore zero until the mouse moves.
            TcurseurOsc& suivant = G.CurseurOsc[G.cCourant + 1];
            suivant.xi = c.xi;
            suivant.yi = c.yi;
            suivant.x = c.x;
            suivant.y = c.y;
        }
        G.CurseurOsc[2].monde = G.CurseurOsc[1].monde;
        G.CurseurOsc[2].grandeur = G.CurseurOsc[1].grandeur;
        G.cCourant = G.cCourant >= 3 ? 1 : G.cCourant + 1;
        if (G.cCourant > 1)
            G.TraceEcart();
        for (int k = 1; k <= G.cCourant; ++k)
            G.TraceReticule(k);
        break;
    }
    case curReticuleData: {
        G.GetCurseurProche(X, Y, true);
        G.SetSegmentInt(X, Y);
        RetraceCurseur(indexGrCourant);
        // The cursor number is checked before it is used as an index, since GetCurseurProche may
        // find none. The data cursors report their point on curve 0.
        if (G.cCourant >= 1 && G.cCourant <= maxCurseur)
            SetPointCourant(G.CurseurOsc[G.cCourant].ic, 0);
        break;
    }
    case curEquivalence: {
        const int ie = G.indexCourbeEquivalence;
        int px = X;
        int py = Y;
        // A negative r means that no point is near: no marker is placed and the document is not
        // changed, yet SetPointCourant still receives r, so the former point does not stay
        // current.
        const int r = G.PointProche(px, py, ie, true, ligneRappelCourante == lrTangente);
        if (r >= 0) {
            G.AjouteEquivalence(r, true);
            // Save keeps the markers: one placed is a change Exit asks about.
            if (pageCourante > 0)
                modifDonnees = true;
            InvalideGraphe(indexGrCourant);
        }
        SetPointCourant(r, ie);
        EffaceStatut();
        MontreGrilleTangente(G);
        break;
    }
    // Nothing happens on the press with these tools. Among them, curReticuleDataNew follows the
    // moves and curOrigine acts on the release.
    case curOrigine:
    case curReticuleDataNew:
    case curModele:
    case curReticuleModele:
        break;
    // Tools without a case of their own, curSelect first among them, share the press of the
    // standard tool.
    default:
        AppuiSelect(Sender, G, X, Y);
        break;
    }
}

// ---- Move

bool TFgrapheVariab::DeplaceOutil(QWidget* Sender, TgrapheTav& G, Qt::MouseButtons Boutons,
                                  Qt::KeyboardModifiers Shift, int X, int Y, QString& hint)
{
    // Returns false in one case only, the drag of a model handle, and PaintBoxMouseMove then skips
    // the hint and the readings. In the other cases hint is filled if the tool has something to
    // say; left empty, the default hint is shown.
    const bool gauche = Boutons.testFlag(Qt::LeftButton);
    switch (Curseur) {
    case curTexte:
    case curLigne:
        if (gauche && dessinEnCours && G.DessinCourant == dessinEnCours.get()) {
            TraceSegmentDessin(G);
            dessinEnCours->AffectePosition(X, Y, sdPoint2, Shift);
            TraceSegmentDessin(G);
        }
        break;
    case curEfface:
    case curZoomAv:
    case curBornes:
        // FinRectangle erases the old rectangle and moves the corner, TraceRectangle draws the new
        // one. The result of FinRectangle does not matter here, as an empty rectangle may still
        // grow.
        if (gauche) {
            FinRectangle(G, X, Y);
            TraceRectangle(G);
            hint = hintRectangleFin;
        } else {
            hint = hintRectangleDebut;
        }
        break;
    case curModeleGr:
        if (!gauche) {
            // Hovering uses local variables, so that IndexModeleGr and BorneSelect keep describing
            // what a press has seized.
            Tborne borne;
            int point = 0;
            for (int k = 1; k <= NbreModeles && point == 0; ++k) {
                point = modelesGraphiques[k].GetIndex(X, Y);
                if (point > 0)
                    hint = modelesGraphiques[k].GetHint(point);
            }
            if (point > 0) {
                Sender->setCursor(Qt::PointingHandCursor);
            } else if (G.GetBorne(X, Y, borne)) {
                Sender->setCursor(Qt::PointingHandCursor);
                hint = QStringLiteral("|Drag to move");
            } else {
                Sender->setCursor(Qt::ArrowCursor);
            }
        } else if (IndexModeleGr > 0) {
            TmodeleGr& modele = modelesGraphiques[IndexModeleGr];
            // The handle is drawn before and after its move: the first call takes away the old
            // drawing and so must come while the handle still has its old position.
            modele.dessineUnPoint(IndexPointModeleGr);
            modele.AffecteUnPoint(IndexPointModeleGr, X, Y);
            modele.dessineUnPoint(IndexPointModeleGr);
            mouseMoving = true;
            return false;
        } else {
            GlisseSelect(Sender, G, Shift, X, Y);
        }
        break;
    case curReticule: {
        // Only the last crosshair follows the mouse, the earlier ones stay fixed. The gap is drawn
        // from the second one on, and is erased and drawn again with it, as one of its ends moves.
        const int c = G.cCourant;
        if (c < 1 || c > 3)
            break;
        G.TraceReticule(c);
        if (c > 1)
            G.TraceEcart();
        G.CurseurOsc[c].xi = X;
        G.CurseurOsc[c].yi = Y;
        G.TraceReticule(c);
        if (c > 1)
            G.TraceEcart();
        switch (c) {
        case 1:
            hint = hintF10 + QStringLiteral("\r\n") + hintTrace +
                   QStringLiteral("\r\nclick: measure the deviation");
            break;
        case 2:
            hint = hintF10 + QStringLiteral("\r\nclick: fix the gap");
            break;
        default:
            hint = hintF10 + QStringLiteral("\r\nclick: delete the second cursor");
            break;
        }
        break;
    }
    case curReticuleData:
        // With the button held, the cursor chosen on the press moves along the data. Without it,
        // GetCurseurProche looks for the cursor under the pointer, and cCourant above 0 turns the
        // pointer into a hand.
        if (gauche && G.cCourant > 0) {
            G.SetSegmentInt(X, Y);
            RetraceCurseur(indexGrCourant);
            if (G.cCourant <= maxCurseur)
                SetPointCourant(G.CurseurOsc[G.cCourant].ic, 0);
        } else {
            G.GetCurseurProche(X, Y, false);
            Sender->setCursor(G.cCourant > 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
            hint = QStringLiteral("|Click at the intersection of the crosshairs, then drag\r\n") + hintF10;
        }
        break;
    case curReticuleDataNew:
        G.PointProcheNew(X, Y);
        hint = hintF10 + QStringLiteral("\r\n") + hintTrace;
        break;
    case curEquivalence: {
        Tequivalence* e = G.EquivalenceCourante;
        if (e == nullptr)
            break;
        // The marker is erased as it was last drawn, so this call comes before mondepH and the
        // point change. When no point is near, the marker keeps its values and the last call
        // simply draws it back.
        e->DrawFugitif();
        e->mondepH = G.mondeDerivee;
        int px = X;
        int py = Y;
        const int r =
            G.PointProche(px, py, G.indexCourbeEquivalence, true, ligneRappelCourante == lrTangente);
        if (r >= 0) {
            e->SetValeurEquivalence(r);
            EffaceStatut();
            MontreValeurEquivalence(G, r);
        }
        e->DrawFugitif();
        break;
    }
    case curOrigine: {
        // The line of the origin is traced again at its old place before XorigineInt changes, and
        // then at the new one.
        RetraceCurseur(indexGrCourant);
        XorigineInt = X;
        RetraceCurseur(indexGrCourant);
        hint = QStringLiteral("|Set the vertical axis to the new origin, then click");
        break;
    }
    default:
        break;
    }
    return true;
}

// ---- Release

void TFgrapheVariab::RelacheOutil(QWidget*, TgrapheTav& G, Qt::KeyboardModifiers Shift, int X, int Y)
{
    switch (Curseur) {
    case curTexte:
    case curLigne: {
        Tdessin* d = dessinEnCours.get();
        // The drawing must have begun on this graph with the annotation still in progress. After
        // an Esc or a press elsewhere there is nothing to finish.
        if (d == nullptr || G.DessinCourant != d)
            return;
        TraceSegmentDessin(G);
        bool garde = false;
        if (d->isTexte) {
            garde = d->LitOption(&G);
            // The editor may have let a paint run that dropped the annotation being made.
            if (dessinEnCours.get() != d)
                garde = false;
        } else if (std::abs(d->x1i - X) + std::abs(d->y1i - Y) > 2) {
            garde = true;
        } else {
            AfficheErreur(QStringLiteral("Drag to draw the line"), 0);
        }
        G.DessinCourant = nullptr;
        if (garde) {
            d->AffectePosition(X, Y, sdPoint2, Shift);
            // Ownership passes to the graph's list here. The reset below then finds an empty
            // pointer; it only destroys an annotation that was not kept, which is why
            // DessinCourant is cleared before it.
            G.Dessins.Add(std::move(dessinEnCours));
            modifDonnees = true;
            InvalideGraphe(indexGrCourant);
        }
        dessinEnCours.reset();
        AffecteCurseur(curSelect);
        break;
    }
    case curEfface:
        EffaceZone(X, Y);
        break;
    case curZoomAv: {
        // The tool goes back to curSelect whether or not a rectangle was drawn, so a simple click
        // cancels the zoom.
        const bool zoom = FinRectangle(G, X, Y);
        AffecteCurseur(curSelect);
        if (!zoom)
            break;
        G.AffecteZoomAvant(Normalise(zoneZoom), true);
        MarqueEchelleSauvee(G);
        // From now on a press on an empty part of the graph starts a pan in AppuiSelect. When the
        // residuals are shown, graph 3 is repainted as well, so that it follows the new scale.
        CurMovePermis = true;
        G.modif.fixe(gmEchelle, true);
        RepaintGraphe(indexGrCourant);
        if (ui->ResidusItem->isChecked()) {
            Graphes[3]->modif.fixe(gmEchelle, true);
            RepaintGraphe(3);
        }
        break;
    }
    case curBornes:
        DefinitBornes(X, Y);
        break;
    case curModeleGr:
        // With no handle held, the press seized an annotation, a bound or nothing, and they are
        // tried in that order. Otherwise the handle takes its final position, the model is applied
        // once, and the two indexes return to 0 so that the next press starts afresh.
        if (IndexModeleGr == 0) {
            if (!PlaceDessin(G, Shift, X, Y) && BorneSelect.style != bsAucune)
                FinDeplaceBorne();
        } else {
            TmodeleGr& modele = modelesGraphiques[IndexModeleGr];
            modele.dessineUnPoint(IndexPointModeleGr);
            modele.AffecteUnPoint(IndexPointModeleGr, X, Y);
            modele.dessineUnPoint(IndexPointModeleGr);
            AppliqueModeleGr(IndexModeleGr);
            TimerModele->stop();
            IndexModeleGr = 0;
            IndexPointModeleGr = 0;
        }
        break;
    case curReticuleData:
        InvalideGraphe(indexGrCourant);
        break;
    case curOrigine:
        RelacheOrigine(G, X, Y);
        break;
    default:
        break;
    }
}

// ---- Eraser

void TFgrapheVariab::EffaceZone(int x, int y)
{
    TgrapheTav& G = *GrapheCourant;
    // The answer decides between two ways of erasing: false is a click and removes one row, true
    // is a rectangle and removes the points inside it.
    const bool rectangle = FinRectangle(G, x, y);
    Tpage* page = PageActive();
    bool supprime = false;
    if (page != nullptr && !rectangle) {
        // A click deletes the nearest point of the first curve, when that curve shows the
        // current page: with superposed pages its rows may be those of another page.
        int px = x;
        int py = y;
        const int i = G.PointProche(px, py, 0, true, false);
        if (i >= 0 && G.courbes[0]->Page == pageCourante) {
            SupprimeLignes(*page, i, i);
            supprime = true;
        }
    } else if (page != nullptr) {
        double x1 = 0;
        double y1 = 0;
        double x2 = 0;
        double y2 = 0;
        CoinsPhysiques(G, zoneZoom, mondeY, x1, y1, x2, y2);
        const TCoordonnee& o = G.coordonnee[1];
        const TcodeGrandeur ix = IndexNom(o.nomX);
        const TcodeGrandeur iy = IndexNom(o.nomY);
        // The corners are swapped in the call: the bottom left one goes first, then the top right
        // one, both on the scale of mondeY and the quantities of the first ordinate.
        supprime = EffacePage(*page, x2, y2, x1, y1, ix, iy);
        if (G.superposePage && NbrePages > 1 &&
            ConfirmeOuiNon(QStringLiteral("Delete points from all active pages"), 0)) {
            for (int p = 1; p <= NbrePages; ++p) {
                Tpage* autre = tabPages[p].get();
                // EffacePage stands to the left of the || on purpose. The other way round, once
                // supprime is true the call would be skipped, and the remaining active pages would
                // keep their points.
                if (autre != nullptr && autre != page && autre->Active)
                    supprime = EffacePage(*autre, x2, y2, x1, y1, ix, iy) || supprime;
            }
        }
    }
    // Deleted rows concern the whole document, hence the message to the other windows. When no row
    // went, the click or rectangle may have been meant for a crosshair marker.
    if (supprime) {
        EnvoieMessageMaj(MajSupprPoint);
    } else {
        // Save keeps the crosshair markers: one taken away is a change Exit asks about.
        if (G.SupprReticule(x, y) && pageCourante > 0)
            modifDonnees = true;
        InvalideGraphe(indexGrCourant);
    }
    // While Effaces is set the eraser stays in hand for another use; otherwise it serves once.
    if (!Effaces)
        AffecteCurseur(curSelect);
}

// ---- Bounds

void TFgrapheVariab::DefinitBornes(int x, int y)
{
    TgrapheTav& G = *GrapheCourant;
    EffacePanneau(ui->HeaderXY, 0);
    const bool rectangle = FinRectangle(G, x, y);
    // The tool is given back before the checks, so an empty rectangle or a missing page also ends
    // it.
    AffecteCurseur(curSelect);
    Tpage* page = PageActive();
    const int k = BorneActive;
    if (!rectangle || page == nullptr || k < 1 || k > NbreMaxModeles || G.monde[mondeX].Axe == nullptr)
        return;
    const int n = page->nmes();
    const TcodeGrandeur ix = IndexNom(G.monde[mondeX].Axe->nom);
    // Looks for the ordinate world in which the rectangle is to be read; 0 stands for none found.
    // The world carrying the model's own quantity comes first, then the first world with an axis,
    // which also serves a model yet to be defined.
    TindiceMonde w = 0;
    if (k <= NbreModeles && tabModeles[k])
        for (TindiceMonde m = mondeY; m <= 3 && w == 0; ++m)
            if (G.monde[m].Axe != nullptr && G.monde[m].Axe->indexG == tabModeles[k]->indexY)
                w = m;
    for (TindiceMonde m = mondeY; m <= 3 && w == 0; ++m)
        if (G.monde[m].Axe != nullptr)
            w = m;
    if (w == 0)
        return;
    const TcodeGrandeur iy = IndexNom(G.monde[w].Axe->nom);
    const TVecteur* X = ColonnePage(*page, ix);
    const TVecteur* Y = ColonnePage(*page, iy);
    if (X == nullptr || Y == nullptr)
        return;
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    CoinsPhysiques(G, zoneZoom, w, x1, y1, x2, y2);
    // A product below zero means strictly between the two bounds, whichever is the larger. With x1
    // at 5 and x2 at 2, the value 3 gives -2 * 1 and is inside, while 5 gives 0 and is outside: a
    // point on the edge does not count.
    const auto dedans = [&](int r) {
        const double vx = (*X)[static_cast<std::size_t>(r)];
        const double vy = (*Y)[static_cast<std::size_t>(r)];
        return (vx - x1) * (vx - x2) < 0 && (vy - y1) * (vy - y2) < 0;
    };
    // The interval starts reversed and each point found widens it. Rows 3, 4 and 7 inside the
    // rectangle give 3 to 7, so rows 5 and 6 belong to the interval although they lie outside the
    // rectangle.
    int debut = n - 1;
    int fin = 0;
    for (int r = 0; r < n; ++r) {
        if (dedans(r)) {
            debut = std::min(debut, r);
            fin = std::max(fin, r);
        }
    }
    // A rectangle around no point leaves the interval and the active rows as they were.
    if (debut > fin)
        return;
    // The interval is saved with the document.
    if (page->Debut[k] != debut || page->Fin[k] != fin)
        modifDonnees = true;
    page->Debut[k] = debut;
    page->Fin[k] = fin;
    G.borneVisible = true;
    // Single rows are only switched off for a lone first model on a page below NbreLignesActivite
    // rows; the other cases reset the activity and rely on the interval alone. In the example
    // above, rows 5 and 6 become inactive. borneVisible stays true only if no row at all was
    // switched off.
    if (n >= NbreLignesActivite || NbreModeles > 1 || k != 1) {
        page->ResetPointActif();
    } else {
        for (int r = 0; r < n; ++r) {
            const bool actif = r >= debut && r <= fin && dedans(r);
            page->setPointActif(r, actif);
            if (!actif)
                G.borneVisible = false;
        }
    }

    // The number just after the last model asks for a new fit on the interval chosen. The dialog
    // receives the two quantities the rectangle was read on, and a choice other than mgManuel goes
    // to AjouteModeleGr.
    if (k == NbreModeles + 1) {
        TChoixModeleDlg* dlg = CreeChoixModeleDlg(this);
        dlg->ModeleDefini().indexX = ix;
        dlg->ModeleDefini().indexY = iy;
        dlg->AppelQuibex = false;
        dlg->coordonnee = G.coordonnee;
        dlg->PageDepart(false);
        const bool ok = dlg->exec() == QDialog::Accepted;
        if (ok && dlg->ModeleChoisi == mgManuel) {
            if (dlg->EffaceModele)
                ui->memoModele->clear();
            const Tmodele* dernier = NbreModeles >= 1 ? tabModeles[NbreModeles].get() : nullptr;
            if (dernier != nullptr && !dernier->enTete.isEmpty()) {
                AjouteLigneMemo(ui->memoModele, dernier->enTete + u'=' + dernier->expression);
                EffectueAjustement(dernier->genreC == g_fonction);
                InvalideGraphe(indexGrCourant);
                return;
            }
        } else if (ok) {
            // The radio group counts from 0 and the ordinates from 1: the second button, index 1,
            // means ordinate 2. Without the group, the first ordinate is used.
            const auto* ordonnees = dlg->findChild<GroupeRadio*>(QStringLiteral("CoordRG"));
            AjouteModeleGr(ordonnees != nullptr ? ordonnees->itemIndex() + 1 : 1, false);
        }
    }
    if (etatModele.contient(ModeleDefini)) {
        if (etatModele.contient(ModeleConstruit) && etatModele.contient(ModeleLineaire)) {
            EffectueAjustement(true);
        } else {
            // Only a page that had a computed model loses something by the new bounds, so only
            // then is the document marked here. The flags are cleared because the old result no
            // longer matches the interval.
            if (page->ModeleCalcule)
                modifDonnees = true;
            page->ModeleCalcule = false;
            page->ModeleErrone = false;
            G.modif.fixe(gmModele, true);
            if (PanelModeleOuvert())
                FocusParamCourant();
        }
    }
    InvalideGraphe(indexGrCourant);
}

void TFgrapheVariab::BornesMenuPopup()
{
    constexpr qsizetype longueurBornesMenu = 40;
    // Runs each time the menu is about to open. The model names and their number come from the
    // compiled expressions, and the intervals are checked against the page, before the texts are
    // built.
    if (!etatModele.contient(ModeleDefini))
        CompileModeles();
    if (Tpage* page = PageActive())
        VerifIntervalles(*page);
    const QList<QAction*> items = BornesMenu->actions();
    // Slots count from 1 like the models, the actions from 0. CreeMenuBornes added them in order,
    // so action k - 1 carries Tag k. The slot after the last model offers a new fit, the ones
    // beyond are hidden; with NbreMaxModeles models there is no such slot left.
    for (int k = 1; k <= NbreMaxModeles && k <= items.size(); ++k) {
        QAction* item = items[k - 1];
        if (k <= NbreModeles && tabModeles[k]) {
            // The expression whole, that the user knows it again; only one longer than a menu
            // holds is cut, and says so.
            QString expression = tabModeles[k]->expression;
            // An expression of 60 characters keeps its first 39 and gets the ellipsis, 40 in all;
            // one of exactly 40 is shown whole.
            if (expression.size() > longueurBornesMenu)
                expression = expression.left(longueurBornesMenu - 1) + QChar(0x2026);
            item->setText(QStringLiteral("Boundaries of ") + tabModeles[k]->enTete + u'=' + expression);
            item->setStatusTip(QStringLiteral("Define the boundaries by drawing a rectangle"));
            item->setToolTip(QStringLiteral("Boundaries with mouse"));
            item->setVisible(true);
        } else if (k == NbreModeles + 1) {
            item->setText(QStringLiteral("Bounds and new fit"));
            item->setStatusTip(
                QStringLiteral("Define a new fit by a rectangle (bounds), then enter the function"));
            item->setToolTip(QStringLiteral("Bounds, then expression"));
            item->setVisible(true);
        } else {
            item->setVisible(false);
        }
    }
}

void TFgrapheVariab::BornesClick(QObject* Sender)
{
    const auto* item = qobject_cast<QAction*>(Sender);
    if (item == nullptr)
        return;
    // Only notes which model the rectangle is for: DefinitBornes reads BorneActive when the mouse
    // is released. The choice is also written in the first panel of the header.
    BorneActive = std::clamp(item->property("Tag").toInt(), 1, NbreMaxModeles);
    AffichePanneau(ui->HeaderXY, 0, item->text());
    AffecteCurseur(curBornes);
    ui->PanelPrinc->setFocus();
}

void TFgrapheVariab::CreeMenuBornes()
{
    // To be run once per menu, as a second call would add a second set of actions. The actions
    // have the menu as parent and are destroyed with it. Each one passes itself to BornesClick,
    // which reads the model number from its Tag.
    for (int k = 1; k <= NbreMaxModeles; ++k) {
        auto* item = new QAction(BornesMenu);
        item->setObjectName(QStringLiteral("Inter%1").arg(k));
        item->setProperty("Tag", k);
        BornesMenu->addAction(item);
        connect(item, &QAction::triggered, this, [this, item] { BornesClick(item); });
    }
    connect(BornesMenu, &QMenu::aboutToShow, this, &TFgrapheVariab::BornesMenuPopup);
}

void TFgrapheVariab::MontreValeurEquivalence(TgrapheTav& G, int r)
{
    const Tequivalence* e = G.EquivalenceCourante;
    if (e == nullptr)
        return;
    auto* grille = findChild<QTableWidget*>(QStringLiteral("CurseurGrid"));
    if (grille != nullptr && grille->isVisible()) {
        Tgrandeur* ax = G.monde[mondeX].Axe;
        Tgrandeur* ay = G.monde[mondeY].Axe;
        TgrilleCurseur contenu;
        // Four rows: point number, abscissa, ordinate and slope, taken from the marker after
        // SetValeurEquivalence has updated it. A world without an axis leaves its two cells blank,
        // so the rows keep their places.
        contenu.SetRowCount(4);
        contenu.SetCells(0, 0, QStringLiteral("No."));
        contenu.SetCells(1, 0, QString::number(r));
        contenu.SetCells(0, 1, ax != nullptr ? ax->nom : QString());
        contenu.SetCells(1, 1, ax != nullptr ? ax->formatValeurEtUnite(e->ve) : QString());
        contenu.SetCells(0, 2, ay != nullptr ? ay->nom : QString());
        contenu.SetCells(1, 2, ay != nullptr ? ay->formatValeurEtUnite(e->phe) : QString());
        contenu.SetCells(0, 3, G.UnitePente.nom);
        contenu.SetCells(1, 3, G.UnitePente.FormatValeurPente(e->pente));
        contenu.Height = 4 * contenu.DefaultRowHeight + 4;
        MontreGrille(contenu);
    }
}
