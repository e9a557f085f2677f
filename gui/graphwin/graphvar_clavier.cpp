// The keyboard of the variables graph window. The window sees the keys before its controls:
// some keys act at once wherever the pointer is, the others act where the pointer is over the
// current graph. The arrow keys move that pointer pixel by pixel and run the mouse handlers as a
// real move would; the pointer itself is never warped (not every platform allows it), the
// window keeps its own position of it.
#include "graphwin/graphvar.h"

#include "ui_graphvar.h"

#include "graph/dessin.h"
#include "graph/equivalence.h"
#include "graph/graphetav.h"
#include "graph/graphetav_curseurs.h"
#include "graphwin/curseurmodele.h"
#include "model/compile_document.h"
#include "model/compile_page.h"
#include "model/compile_pages.h"
#include "model/notification.h"
#include "util/tavutil_animation.h"
#include "util/tavutil_nombres.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTableWidget>
#include <QTextEdit>

#include <cstdlib>

namespace {

// Farthest, as |Δx| + |Δy| in pixels, a marker's point may be from the pointer to be reached.
constexpr int porteeMarqueur = 11;
// Pixels the pointer travels for one Page Up or Page Down. Shift does not change it, while an
// arrow key goes 1 pixel, or 4 with Shift.
constexpr int pasPage = 16;

bool Proche(int x, int y, int px, int py)
{
    // The sum makes the reach a diamond, not a circle: a point 5 across and 6 down is reached
    // (11), one 6 across and 6 down is not (12).
    return std::abs(x - px) + std::abs(y - py) <= porteeMarqueur;
}

// The focus is where text is typed: the keys are the field's own.
bool SaisieEnCours()
{
    const QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr)
        return false;
    // A list box is decided here alone: one that cannot be edited holds no typed text, so the
    // window keeps its keys even while the list has the focus.
    if (const auto* liste = qobject_cast<const QComboBox*>(focus))
        return liste->isEditable();
    return qobject_cast<const QLineEdit*>(focus) != nullptr || qobject_cast<const QTextEdit*>(focus) != nullptr ||
           qobject_cast<const QPlainTextEdit*>(focus) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(focus) != nullptr;
}

// One of the marker's three points, converted with world m, is within reach of p.
bool MarqueurProche(const TgrapheTav& G, const Tequivalence& e, TindiceMonde m, QPoint p)
{
    // Only these points count, not the line between them: a pointer halfway along a long gap
    // marker does not reach it. For the markers Space leaves, (ve, phe) is the first end.
    const double points[3][2] = {{e.x1, e.y1}, {e.x2, e.y2}, {e.ve, e.phe}};
    for (const auto& point : points) {
        int x = 0;
        int y = 0;
        G.WindowRT(point[0], point[1], m, x, y);
        if (Proche(x, y, p.x(), p.y()))
            return true;
    }
    return false;
}

// Save keeps the markers and the annotations of the graphs: a key that leaves, moves or takes one
// away is a change Exit asks about.
void NoteChangementClavier()
{
    // Page 0 has a marker list too, but EcritGraphe writes the lists from page 1 on, so a change
    // there does not mark the document as modified.
    if (pageCourante > 0)
        modifDonnees = true;
}

bool CurseurLecture(Tcurseur c)
{
    return c == curReticule || c == curReticuleData || c == curEquivalence || c == curReticuleDataNew;
}

// The row a navigation key leads to on a page of n rows; -1 for another key.
int LigneNavigation(int Key, int ligne, int n)
{
    // Left and Down go back a row, Right and Up go forward. On a page of 50 rows, Page Up from row
    // 4 gives -6, which the clamp below turns into 0, and End gives 49.
    switch (Key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter keeps the row but does not return -1, so EstNavigation counts it as a navigation
        // key.
        break;
    case Qt::Key_PageUp:
        ligne -= 10;
        break;
    case Qt::Key_PageDown:
        ligne += 10;
        break;
    case Qt::Key_End:
        ligne = n - 1;
        break;
    case Qt::Key_Home:
        ligne = 0;
        break;
    case Qt::Key_Left:
    case Qt::Key_Down:
        --ligne;
        break;
    case Qt::Key_Right:
    case Qt::Key_Up:
        ++ligne;
        break;
    default:
        return -1;
    }
    // The inner max keeps the upper bound at 0 for an empty page, since std::clamp needs its
    // bounds in order. The result is then 0, and -1 stays reserved for the keys that do not
    // navigate.
    return std::clamp(ligne, 0, std::max(n - 1, 0));
}

// The keys that move the slider of the parameter animation.
bool EstCleAnimation(int Key)
{
    switch (Key) {
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Down:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_PageDown:
    case Qt::Key_PageUp:
        return true;
    default:
        return false;
    }
}

bool EstNavigation(int Key)
{
    // On a page of one row each navigation key is clamped to row 0, and the other keys give -1, so
    // the sign alone tells them apart. The key list is thus kept in one place.
    return LigneNavigation(Key, 0, 1) >= 0;
}

// The markers of the current page of G; null outside the pages.
TlisteEquivalence* MarqueursPage(TgrapheTav& G)
{
    // Page 0 passes this test and has its own list. The pointer returned leads into G, which keeps
    // the list: callers must not delete it.
    if (pageCourante < 0 || pageCourante >= nbreListesEquivalence)
        return nullptr;
    return &G.Equivalences[static_cast<std::size_t>(pageCourante)];
}

} // namespace

QPoint TFgrapheVariab::PointeurGraphe() const
{
    // The position is stored in screen coordinates and converted at each call, so the same stored
    // position gives another point once another graph is current or the window has moved.
    return PaintBox(indexGrCourant)->mapFromGlobal(positionPointeur);
}

bool TFgrapheVariab::PointeurDansGraphe() const
{
    const QPoint p = PointeurGraphe();
    const QWidget* boite = PaintBox(indexGrCourant);
    return p.x() >= 0 && p.y() >= 0 && p.x() <= boite->width() && p.y() <= boite->height();
}

bool TFgrapheVariab::FiltreClavier(QEvent* evenement)
{
    // A key press is offered to FormShortCut, then to FormKeyDown. The result true means the key
    // has been used up, false leaves it to the control that would have had it.
    const QEvent::Type type = evenement->type();
    if ((type != QEvent::ShortcutOverride && type != QEvent::KeyPress) || SaisieEnCours())
        return false;
    // Qt carries both event types that reach this line in a QKeyEvent, which is what makes the
    // static cast valid.
    auto* touche = static_cast<QKeyEvent*>(evenement);
    const int cle = touche->key();
    // The keypad flag is dropped so that a pad key pressed alone still equals Qt::NoModifier in
    // the tests below and in FormShortCut.
    const Qt::KeyboardModifiers Shift = touche->modifiers() & ~Qt::KeypadModifier;
    // Qt sends a ShortcutOverride before it tries its shortcuts; accepting it makes the key arrive
    // as an ordinary KeyPress instead. Nothing is carried out here: the press that follows does
    // the work, in FormShortCut or, for Esc, in FormKeyDown. The condition on F4 must stay the
    // same as in FormShortCut.
    if (type == QEvent::ShortcutOverride) {
        // The window's keys win over the frame's shortcuts of the same key.
        const bool propre = (cle == Qt::Key_Space || cle == Qt::Key_Delete || cle == Qt::Key_F10 ||
                             (cle == Qt::Key_F4 && AvecBruit) || cle == Qt::Key_Escape ||
                             (cle == Qt::Key_Pause && Shift == Qt::ControlModifier) || cle == Qt::Key_Cancel) &&
                            (Shift == Qt::NoModifier || cle == Qt::Key_Pause);
        if (propre)
            evenement->accept();
        return propre;
    }
    // FormShortCut gets the key as Qt names it, before the pad translation below. The pad's
    // decimal key is therefore unknown to it and becomes a Delete for FormKeyDown only.
    if (FormShortCut(cle, Shift)) {
        evenement->accept();
        return true;
    }
    int Key = cle;
    // The numeric pad's keys count as the keys they stand for.
    if (touche->modifiers() & Qt::KeypadModifier) {
        switch (cle) {
        case Qt::Key_4:
            Key = Qt::Key_Left;
            break;
        case Qt::Key_6:
            Key = Qt::Key_Right;
            break;
        case Qt::Key_8:
            Key = Qt::Key_Up;
            break;
        case Qt::Key_2:
            Key = Qt::Key_Down;
            break;
        case Qt::Key_Period:
        case Qt::Key_Comma:
            Key = Qt::Key_Delete;
            break;
        default:
            break;
        }
    }
    FormKeyDown(Key, Shift);
    // FormKeyDown takes Key by reference and sets it to 0 when it has used the key; any other
    // value means that the key is still free.
    if (Key == 0) {
        evenement->accept();
        return true;
    }
    return false;
}

// ---- Keys taken first

bool TFgrapheVariab::ClavierIci() const
{
    const QWidget* focus = QApplication::focusWidget();
    // Focus inside this window, or inside its cursor dialog, settles the question at once. Focus
    // on another widget answers no, unless it is the top-level window itself, which says nothing
    // about which graph is meant.
    if (focus != nullptr && (focus == this || isAncestorOf(focus) ||
                             (CurseurModeleDlg != nullptr && CurseurModeleDlg->isAncestorOf(focus))))
        return true;
    if (focus != nullptr && focus != window())
        return false;
    // With no telling focus, a window held in an MDI area takes the keys only if its frame is the
    // active one there; a free-standing window must be the active window.
    if (const auto* sousFenetre = qobject_cast<const QMdiSubWindow*>(parentWidget()))
        return sousFenetre->mdiArea() != nullptr && sousFenetre->mdiArea()->activeSubWindow() == sousFenetre;
    return isActiveWindow();
}

bool TFgrapheVariab::ToucheGraphe(int Key, Qt::KeyboardModifiers Shift)
{
    // F2 and F3 are tried before the window's own shortcuts, and only while the model panel is
    // open. F2 with its button disabled goes on to FormShortCut, which does not know it and
    // returns false.
    if (Shift == Qt::NoModifier && PanelModeleOuvert()) {
        if (Key == Qt::Key_F2 && ui->MajBtn->isEnabled()) {
            MajBtnClick();
            return true;
        }
        if (Key == Qt::Key_F3) {
            AjusteBtnClick();
            return true;
        }
    }
    return FormShortCut(Key, Shift);
}

bool TFgrapheVariab::FormShortCut(int Key, Qt::KeyboardModifiers Shift)
{
    TgrapheTav& G = *GrapheCourant;
    // These come before the modifier test below because Ctrl+Pause carries a modifier and would be
    // turned away there. With curSelect already in place there is nothing to cancel, and the key
    // stays free.
    if (Key == Qt::Key_Cancel || (Key == Qt::Key_Pause && Shift == Qt::ControlModifier)) {
        if (Curseur == curSelect)
            return false;
        AffecteCurseur(curSelect);
        InvalideGraphe(indexGrCourant);
        return true;
    }
    if (Shift != Qt::NoModifier)
        return false;
    switch (Key) {
    case Qt::Key_Space:
        // True is returned even when LaisseTrace finds nothing to do, so a plain Space never goes
        // on to press a button that has the focus.
        LaisseTrace();
        return true;
    // Delete tries its targets in order and stops at the first that exists: the selected drawing,
    // a crosshair marker under the pointer, then the current point. If none is there, false lets
    // FormKeyDown look further.
    case Qt::Key_Delete: {
        if (Curseur == curSelect && G.DessinCourant != nullptr) {
            Tdessin* d = G.DessinCourant;
            G.DessinCourant = nullptr;
            G.SupprimeDessin(d);
            NoteChangementClavier();
            InvalideGraphe(indexGrCourant);
            return true;
        }
        bool supprime = false;
        TlisteEquivalence* liste = MarqueursPage(G);
        if ((Curseur == curSelect || Curseur == curReticule || Curseur == curReticuleData ||
             Curseur == curReticuleDataNew) &&
            PointeurDansGraphe() && liste != nullptr) {
            const QPoint p = PointeurGraphe();
            // One press removes one marker: the loop must end after Delete(i), since the reference
            // e and the index no longer stand for the same marker.
            for (int i = 0; i < liste->Count() && !supprime; ++i) {
                const Tequivalence& e = *(*liste)[i];
                if (e.ligneRappel != lrReticule)
                    continue;
                int x = 0;
                int y = 0;
                // One point is enough here, since a crosshair marker made by LaisseTrace has its
                // three points at the same place.
                G.WindowRT(e.ve, e.phe, mondeY, x, y);
                if (Proche(x, y, p.x(), p.y())) {
                    // The list owns its markers, so the graph's pointer to this one has to be
                    // cleared before Delete, or it would be left dangling.
                    if (G.EquivalenceCourante == (*liste)[i])
                        G.EquivalenceCourante = nullptr;
                    liste->Delete(i);
                    supprime = true;
                }
            }
            if (supprime) {
                NoteChangementClavier();
                InvalideGraphe(indexGrCourant);
            }
        }
        if (supprime)
            return true;
        if ((Curseur == curSelect || Curseur == curReticule || Curseur == curReticuleData ||
             Curseur == curEquivalence) &&
            indexPointCourant >= 0) {
            Tpage* page = PageDe(pageCourante);
            if (page == nullptr || indexPointCourant >= page->nmes())
                return false;
            SupprimeLignes(*page, indexPointCourant, indexPointCourant);
            // Cleared before the message goes out, so that whoever reacts to it does not find the
            // index of the removed row, which now belongs to the next row or to none.
            indexPointCourant = -1;
            EnvoieMessageMaj(MajSupprPoint);
            return true;
        }
        return false;
    }
    case Qt::Key_F4:
        if (!AvecBruit)
            return false;
        RandomBtnClick();
        return true;
    case Qt::Key_F10:
        if (!CurseurLecture(Curseur))
            return false;
        SavePosItemClick();
        return true;
    default:
        return false;
    }
}

// ---- The other keys

void TFgrapheVariab::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    // Every Alt combination ends here, used or not, so Alt with an arrow neither moves the pointer
    // nor the slider.
    if (Shift & Qt::AltModifier) {
        if (Key == Qt::Key_C) {
            CoordonneesItemClick();
            Key = 0;
        } else if (Key == Qt::Key_I) {
            ImprimeGrItemClick();
            Key = 0;
        }
        return;
    }
    const bool majuscule = (Shift & Qt::ShiftModifier) != 0;

    // With the parameter animation the keys that move along a range move its slider; the other
    // keys (Esc, Enter, Backspace ...) act as they do without it.
    if (ui->AnimationParam->isChecked() && EstCleAnimation(Key)) {
        const int k = ParamAnimCourant;
        QSlider* curseur = k >= 0 && k < MaxParamAnimation ? tabParamAnimation[static_cast<std::size_t>(k)].sliderA : nullptr;
        // Key is left as it is, so the key goes on to the controls; it does not fall back to
        // moving the pointer.
        if (curseur == nullptr)
            return;
        int pas = 0;
        switch (Key) {
        case Qt::Key_End:
            curseur->setValue(curseur->maximum());
            Key = 0;
            return;
        case Qt::Key_Home:
            curseur->setValue(0);
            Key = 0;
            return;
        case Qt::Key_Left:
        case Qt::Key_Down:
            pas = majuscule ? -8 : -1;
            break;
        case Qt::Key_Right:
        case Qt::Key_Up:
            pas = majuscule ? 8 : 1;
            break;
        case Qt::Key_PageDown:
            pas = -8;
            break;
        case Qt::Key_PageUp:
            pas = 8;
            break;
        default:
            return;
        }
        // QSlider holds the value within its range, so a step past an end stops there: from 5,
        // Page Down asks for -3 and a slider that starts at 0 stays at 0.
        curseur->setValue(curseur->value() + pas);
        Key = 0;
        return;
    }

    // The Alt keys and the slider keys above work wherever the pointer is; from here on it must be
    // over the current graph.
    if (!PointeurDansGraphe())
        return;
    TgrapheTav& G = *GrapheCourant;
    QPoint p = PointeurGraphe();
    const Tpage* page = PageDe(pageCourante);
    // A missing page counts as 0 rows. The test indexPointCourant < n further down relies on this:
    // when it holds, the page exists.
    const int n = page != nullptr ? page->nmes() : 0;

    // Each tool handles its own keys first. A break passes the key on to the pointer keys below, a
    // return ends its handling.
    switch (Curseur) {
    case curTexte:
    case curLigne:
        if (Key == Qt::Key_Escape) {
            // The tool has nothing left to draw: the next press returns to the standard tool.
            dessinEnCours.reset();
            G.DessinCourant = nullptr;
            Key = 0;
            return;
        }
        break;
    case curEfface:
    case curReticule:
    case curReticuleDataNew:
        if (Key == Qt::Key_Escape) {
            AffecteCurseur(curSelect);
            Key = 0;
            return;
        }
        break;
    case curReticuleData: {
        if (Key == Qt::Key_Escape) {
            AffecteCurseur(curSelect);
            Key = 0;
            return;
        }
        // The search leaves its result in G.cCourant. When that is no cursor from 1 to maxCurseur,
        // the arrows move the pointer instead.
        G.GetCurseurProche(p.x(), p.y(), true);
        const int c = G.cCourant;
        if (c >= 1 && c <= maxCurseur && EstNavigation(Key)) {
            // A cursor not yet bound to its curve takes the nearest one first, as a drag would.
            if (G.CurseurOsc[c].courbe < 0 || G.CurseurOsc[c].courbe >= G.courbes.Count())
                G.SetSegmentInt(G.CurseurOsc[c].xi, G.CurseurOsc[c].yi);
            // The step starts from the cursor's own row: with ic = 95 on a page of 100 rows, Page
            // Down leads to row 99.
            const int ligne = LigneNavigation(Key, G.CurseurOsc[c].ic, n);
            Key = 0;
            SetPointCourant(ligne, 0);
            G.SetSegmentReal(ligne);
            RetraceCurseur(indexGrCourant);
            // The values, gaps and slope written on the graph follow the cursor, as after a drag.
            InvalideGraphe(indexGrCourant);
            return;
        }
        break;
    }
    case curEquivalence: {
        Tequivalence* e = G.EquivalenceCourante;
        if (e == nullptr)
            break;
        // From here p is the marker's point, not the mouse's: the nearest row is sought from the
        // marker, and a key that falls through to the pointer keys starts from there too.
        G.WindowRT(e->ve, e->phe, mondeY, p.rx(), p.ry());
        int px = p.x();
        int py = p.y();
        const int ligne = G.PointProche(px, py, G.indexCourbeEquivalence, true, e->ligneRappel == lrTangente);
        // Enter has to be tested before EstNavigation, which accepts it as well and would only set
        // the marker to the same row again.
        if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && ligne >= 0) {
            Key = 0;
            G.AjouteEquivalence(ligne, true);
            NoteChangementClavier();
            if (G.indexCourbeEquivalence >= 0)
                SetPointCourant(ligne, G.indexCourbeEquivalence);
            EffaceStatut();
            MontreGrilleTangente(G);
            InvalideGraphe(indexGrCourant);
            return;
        }
        if (EstNavigation(Key) && ligne >= 0) {
            const int r = LigneNavigation(Key, ligne, n);
            Key = 0;
            // DrawFugitif runs once with the old value and once with the new one;
            // SetValeurEquivalence must stay between the two calls.
            e->DrawFugitif();
            e->SetValeurEquivalence(r);
            NoteChangementClavier();
            EffaceStatut();
            MontreValeurEquivalence(G, r);
            e->DrawFugitif();
            return;
        }
        break;
    }
    case curXMini:
    case curXMaxi:
    case curYMini:
    case curYMaxi:
        // Under these four tools no key moves the pointer, and Key stays set for the controls.
        return;
    default:
        break;
    }

    // Pointer keys.
    const int pas = majuscule ? 4 : 1;
    switch (Key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete: {
        if (Curseur == curSelect) {
            bool supprime = false;
            // Unlike FormShortCut, this removes all markers in reach, of whatever kind. The loop
            // runs from the end so that a deletion does not shift the markers still to be tested.
            if (TlisteEquivalence* liste = MarqueursPage(G))
                for (int i = liste->Count() - 1; i >= 0; --i) {
                    if (MarqueurProche(G, *(*liste)[i], mondeY, p)) {
                        if (G.EquivalenceCourante == (*liste)[i])
                            G.EquivalenceCourante = nullptr;
                        liste->Delete(i);
                        supprime = true;
                    }
                }
            if (supprime) {
                NoteChangementClavier();
                InvalideGraphe(indexGrCourant);
                Key = 0;
                return;
            }
            // Reached only if no marker was removed. The call selects the drawing at the pointer,
            // if any, and the result is read from G.DessinCourant.
            G.SetDessinCourant(p.x(), p.y());
            if (Tdessin* d = G.DessinCourant) {
                G.DessinCourant = nullptr;
                G.SupprimeDessin(d);
                NoteChangementClavier();
                InvalideGraphe(indexGrCourant);
                Key = 0;
                return;
            }
        }
        if ((Curseur == curSelect || Curseur == curReticule || Curseur == curReticuleData ||
             Curseur == curEquivalence) &&
            indexPointCourant >= 0 && indexPointCourant < n) {
            // PageDe is not null here, since n is above 0 only when the page exists.
            SupprimeLignes(*PageDe(pageCourante), indexPointCourant, indexPointCourant);
            indexPointCourant = -1;
            EnvoieMessageMaj(MajSupprPoint);
            Key = 0;
        }
        // If nothing was removed, Key is still set and the key goes on to the controls; the
        // pointer does not move.
        return;
    }
    case Qt::Key_PageUp:
        p.rx() -= pasPage;
        break;
    case Qt::Key_PageDown:
        p.rx() += pasPage;
        break;
    case Qt::Key_Left:
        p.rx() -= pas;
        break;
    case Qt::Key_Right:
        p.rx() += pas;
        break;
    case Qt::Key_Up:
        p.ry() -= pas;
        break;
    case Qt::Key_Down:
        p.ry() += pas;
        break;
    case Qt::Key_Escape:
        // Esc changes no coordinate: it still runs the mouse handler once at the same point, and
        // is used up.
        break;
    default:
        return;
    }
    Key = 0;
    QWidget* boite = PaintBox(indexGrCourant);
    // Stored before the handler runs, since the next key starts from this position. The buttons
    // held are passed on below, so arrows pressed with a mouse button down act as a drag.
    positionPointeur = boite->mapToGlobal(p);
    PaintBoxMouseMove(boite, QApplication::mouseButtons(), Shift, p.x(), p.y());
}

// ---- Space

void TFgrapheVariab::LaisseTrace()
{
    // Under curReticule and curReticuleData Space works as a switch: markers within reach are
    // removed and nothing is added, otherwise new ones are left. Under curSelect it acts on the
    // current point instead.
    TgrapheTav& G = *GrapheCourant;
    TlisteEquivalence* liste = MarqueursPage(G);
    if (liste == nullptr)
        return;
    const QPoint p = PointeurGraphe();
    // The markers of gaps and crosshairs with a point within reach, in world m: all removed.
    const auto retireProches = [&](TindiceMonde m) {
        bool retire = false;
        for (int i = liste->Count() - 1; i >= 0; --i) {
            const Tequivalence& e = *(*liste)[i];
            if (e.ligneRappel != lrReticule && e.ligneRappel != lrX && e.ligneRappel != lrY &&
                e.ligneRappel != lrPente)
                continue;
            if (MarqueurProche(G, e, m, p)) {
                if (G.EquivalenceCourante == (*liste)[i])
                    G.EquivalenceCourante = nullptr;
                liste->Delete(i);
                retire = true;
            }
        }
        if (retire) {
            NoteChangementClavier();
            InvalideGraphe(indexGrCourant);
        }
        // True tells the caller to stop, otherwise the same press would put back a marker where it
        // has just removed one.
        return retire;
    };
    // A marker from (x1, y1) to (x2, y2) at (ve, phe), with its row in the visible marker table.
    const auto ajoute = [&](TligneRappel genre, double x1, double y1, double x2, double y2, double ve, double phe,
                            TindiceMonde m) {
        auto e = std::make_unique<Tequivalence>(x1, y1, x2, y2, ve, phe, 0, &G);
        e->ligneRappel = genre;
        e->mondepH = m;
        e->varY = G.monde[m].Axe;
        // Equal abscissas would divide by zero, and a crosshair marker always has them, so its
        // slope is not set. From (1, 2) to (3, 8) the slope is 3.
        if (x2 != x1)
            e->pente = (y2 - y1) / (x2 - x1);
        liste->Add(std::move(e));
        NoteChangementClavier();
        if (CurseurModeleDlg != nullptr && CurseurModeleDlg->isVisible()) {
            auto* table = CurseurModeleDlg->findChild<QTableWidget*>(QStringLiteral("Tableau"));
            // The row comes from the list of graph 1, whichever graph received the marker. That
            // list is counted after the addition: with c = 1 the values go to row 2, and the table
            // has at least 4 rows.
            const TlisteEquivalence* page1 = MarqueursPage(*Graphes[1]);
            const int c = page1 != nullptr ? page1->Count() : 0;
            if (table != nullptr) {
                table->setRowCount(std::max(table->rowCount(), c + 3));
                for (int colonne = 0; colonne < 2; ++colonne) {
                    const QString texte = FormatReelPrecision(colonne == 0 ? x1 : y1);
                    if (QTableWidgetItem* item = table->item(c + 1, colonne))
                        item->setText(texte);
                    else
                        table->setItem(c + 1, colonne, new QTableWidgetItem(texte));
                }
            }
        }
    };

    switch (Curseur) {
    case curSelect: {
        Tpage* page = PageDe(pageCourante);
        if (indexPointCourant < 0 || page == nullptr || indexPointCourant >= page->nmes())
            return;
        // The row stays on the page and only its active flag flips, so a second Space gives the
        // point back. The update sent is the one used after a deletion.
        page->setPointActif(indexPointCourant, !page->getPointActif(indexPointCourant));
        EnvoieMessageMaj(MajSupprPoint);
        return;
    }
    case curReticule: {
        if (!PointeurDansGraphe())
            return;
        const int k = G.CourbeProche(p.x(), p.y());
        // The same world serves to look for markers near the pointer and to place the new one;
        // without a curve nearby it is mondeY.
        const TindiceMonde w = k >= 0 && k < G.courbes.Count() ? G.courbes[k]->iMondeC : mondeY;
        if (retireProches(w))
            return;
        // With cCourant at 3, three markers are left between cursors 1 and 2, one per kind and
        // with the same ends, instead of a crosshair at the pointer.
        if (G.cCourant == 3) {
            const TcurseurOsc& c1 = G.CurseurOsc[1];
            const TcurseurOsc& c2 = G.CurseurOsc[2];
            for (TligneRappel genre : {lrX, lrY, lrPente})
                ajoute(genre, c1.x, c1.y, c2.x, c2.y, c1.x, c1.y, c1.monde);
        } else {
            double x = 0;
            double y = 0;
            G.MondeRT(p.x(), p.y(), w, x, y);
            ajoute(lrReticule, x, y, x, y, x, y, w);
        }
        InvalideGraphe(indexGrCourant);
        return;
    }
    case curReticuleData: {
        if (retireProches(G.CurseurOsc[4].monde != 0 ? G.CurseurOsc[4].monde : mondeY))
            return;
        for (int c = 4; c <= 5 && c <= maxCurseur; ++c) {
            const TcurseurOsc& r = G.CurseurOsc[c];
            // A cursor whose world is 0 leaves no marker, so one press can add one crosshair, two
            // or none.
            if (r.monde != 0)
                ajoute(lrReticule, r.x, r.y, r.x, r.y, r.x, r.y, r.monde);
        }
        const TcurseurOsc& c4 = G.CurseurOsc[4];
        const TcurseurOsc& c5 = G.CurseurOsc[5];
        // Gaps and slope are left only when both cursors are in the same world, since a difference
        // between values on two scales would mean nothing.
        if (c4.monde != 0 && c4.monde == c5.monde) {
            const std::pair<ToptionCurseur, TligneRappel> ecarts[] = {
                {coDeltaX, lrX}, {coDeltaY, lrY}, {coPente, lrPente}};
            for (const auto& [option, genre] : ecarts)
                if (G.optionCurseur.contient(option))
                    ajoute(genre, c4.x, c4.y, c5.x, c5.y, c4.x, c4.y, c4.monde);
        }
        InvalideGraphe(indexGrCourant);
        return;
    }
    case curReticuleDataNew: {
        const TcurseurOsc& r = G.CurseurOsc[4];
        // The removal comes first in the test, so markers within reach can be taken away even when
        // cursor 4 has no world to leave a new one in.
        if (retireProches(r.monde != 0 ? r.monde : mondeY) || r.monde == 0)
            return;
        ajoute(lrXdeY, r.x, r.y, r.x, r.y, r.x, r.y, r.monde);
        InvalideGraphe(indexGrCourant);
        return;
    }
    default:
        return;
    }
}
