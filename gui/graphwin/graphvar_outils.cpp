// The mouse tools of the variables graph window: the one active tool, how it is chosen and
// refused, what it shows (pointer, read-out controls, button image), how each tool starts, the
// current data point and the redraw of a tool's own inverted trace.
#include "graphwin/graphvar.h"

#include "ui_choixtangente.h"
#include "ui_graphvar.h"

#include "fit/modelegr.h"
#include "graph/bordsrect.h"
#include "graph/dessin.h"
#include "graph/equivalence.h"
#include "graph/graphetav.h"
#include "graph/graphetav_curseurs.h"
#include "graph/grillecurseur.h"
#include "graphwin/choixtangente.h"
#include "graphwin/graphvar_courbes.h"
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "model/compile_recalcul.h"
#include "platform/canevas.h"
#include "platform/controles.h"
#include "platform/couleurs.h"
#include "platform/curseurs.h"
#include "reglages/options_reglages.h"
#include "reglages/tavmain_etat.h"
#include "util/maths_vecteur.h"
#include "util/tavutil_messages.h"

#include <QActionGroup>
#include <QApplication>
#include <QCursor>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <utility>

namespace {

// Keeps a single mouse tool active for the window's three graphs and brings pointer, menu,
// read-outs and trace style into line with it. A menu choice first undoes the trace of the tool in
// use, then AffecteCurseur accepts the new tool or falls back to curSelect, and the caller goes on
// with what Curseur then holds. The shared state is Curseur, the current page and the graphs' own
// lists. Order matters throughout: inverted traces vanish when drawn a second time with the same
// position and tool, so they are redrawn before either changes. The automatic tangents and the
// ring of the current data point are handled here too.
constexpr TColor argentRubber = static_cast<TColor>(12632256);
constexpr TColor rougeRubber = static_cast<TColor>(255);

// What a tool shows: its pointer (a Qt shape, or one of the program's registered cursors), the
// image of the Tools button.
struct TapparenceOutil {
    // Used only when curseurProgramme is 0: curTexte carries ArrowCursor here, yet the pointer
    // shown is crLettre.
    Qt::CursorShape forme;
    int curseurProgramme; // 0: the Qt shape
    int image;
};

// Maps a tool to its row of settings. A value with no case of its own leaves the switch and gets
// the same look as curSelect, so a new tool without a case still has a valid pointer and image.
TapparenceOutil Apparence(Tcurseur outil)
{
    using namespace plateforme;
    switch (outil) {
    case curSelect:
        return {Qt::ArrowCursor, 0, 27};
    case curTexte:
        return {Qt::ArrowCursor, crLettre, 2};
    case curLigne:
        return {Qt::ArrowCursor, crPencil, 1};
    case curEfface:
        return {Qt::ArrowCursor, crGomme, 0};
    case curReticule:
        return {Qt::CrossCursor, 0, 3};
    case curReticuleData:
        return {Qt::ArrowCursor, 0, 30};
    case curEquivalence:
        return {Qt::ArrowCursor, 0, 4};
    case curOrigine:
        return {Qt::CrossCursor, 0, 27};
    case curModele:
        return {Qt::ArrowCursor, 0, 29};
    case curZoomAv:
        return {Qt::ArrowCursor, crZoom, 16};
    case curModeleGr:
        return {Qt::CrossCursor, 0, 5};
    case curBornes:
        return {Qt::ArrowCursor, crRectangle, 7};
    case curMove:
        return {Qt::SizeAllCursor, 0, 0};
    case curReticuleModele:
        return {Qt::ArrowCursor, 0, 41};
    case curXMini:
        return {Qt::SizeHorCursor, 0, 56};
    case curXMaxi:
        return {Qt::SizeHorCursor, 0, 55};
    case curYMini:
        return {Qt::SizeVerCursor, 0, 58};
    case curYMaxi:
        return {Qt::SizeVerCursor, 0, 57};
    case curReticuleDataNew:
        return {Qt::CrossCursor, 0, 29};
    }
    return {Qt::ArrowCursor, 0, 27};
}

// Starts from the crosshair pen and changes only what differs for the tool: zoom and bounds add a
// solid brush, the graphical model another brush colour, the tangent another pen style.
// AffecteCurseur stores the result in reglageTrace whenever the tool is set.
TreglageTrace Reglage(Tcurseur outil)
{
    TreglageTrace r;
    r.couleurPlume = couleurReticule;
    r.stylePlume = styleReticule;
    switch (outil) {
    case curZoomAv:
    case curBornes:
        r.brosseSolide = true;
        r.couleurBrosse = argentRubber;
        break;
    case curModeleGr:
        r.brosseSolide = true;
        r.couleurBrosse = rougeRubber;
        break;
    case curEquivalence:
        r.stylePlume = styleTangente;
        break;
    default:
        break;
    }
    return r;
}

// Gives the page's column for a quantity, or null when there is no quantity or its index is
// grandeurInconnue or beyond; callers must test for null. The pointer refers to the page's own
// storage, so it must not outlive the page.
const TVecteur* Colonne(const Tpage& page, const Tgrandeur* g)
{
    if (g == nullptr || g->indexG >= grandeurInconnue)
        return nullptr;
    return &page.ValeurVar[static_cast<std::size_t>(g->indexG)];
}

} // namespace

// The source is addressed by column then row, the Qt table by row then column, hence the swapped
// indices. setItem takes ownership of the new cell and deletes the one it replaces, so repeated
// copies do not pile up. A source height of 0 or less leaves the widget's height as it is.
void CopieGrille(const TgrilleCurseur& source, QTableWidget& grille)
{
    grille.setColumnCount(source.ColCount());
    grille.setRowCount(source.RowCount());
    for (int r = 0; r < source.RowCount(); ++r)
        for (int c = 0; c < source.ColCount(); ++c)
            grille.setItem(r, c, new QTableWidgetItem(source.Cells(c, r)));
    if (source.Height > 0)
        grille.resize(grille.width(), source.Height);
}

// A registered cursor number takes precedence over the Qt shape; 0 selects the shape. For
// curZoomAv the result comes from crZoom, for curReticule from Qt::CrossCursor.
QCursor PointeurOutil(Tcurseur outil)
{
    const TapparenceOutil a = Apparence(outil);
    return a.curseurProgramme != 0 ? plateforme::CurseurEcran(a.curseurProgramme) : QCursor(a.forme);
}

// Fills the tools menu, wires its actions and prepares the widgets that receive the mouse. It adds
// actions and connections without looking for earlier ones, so a second call would make each
// choice run twice.
void TFgrapheVariab::CreeMenuOutils()
{
    // The order of this array is the order of the menu's first section; the same array then feeds
    // the exclusive group.
    QAction* const outils[] = {ui->SelectItem,      ui->CurTexteItem,    ui->CurLigneItem,
                               ui->CurGommesItem,   ui->CurReticuleItem, ui->curDataItem,
                               ui->CurTangenteItem, ui->CurOrigineItem};
    for (QAction* item : outils)
        CurseurMenu->addAction(item);
    CurseurMenu->addSeparator()->setObjectName(QStringLiteral("SeparateurModele"));
    for (QAction* item :
         {ui->CurModeleItem, ui->addModeleItem, ui->CurReticuleModeleItem, ui->CurReticuleDataNewItem})
        CurseurMenu->addAction(item);
    // A QActionGroup is exclusive by default, so checking one tool unchecks the previous one.
    // CurModeleItem and addModeleItem stay out of it: they are in the menu, but get neither the
    // exclusive check nor the connection to ChoixCurseurClick made below.
    auto* groupe = new QActionGroup(this);
    for (QAction* item : outils)
        groupe->addAction(item);
    for (QAction* item : {ui->CurReticuleModeleItem, ui->CurReticuleDataNewItem})
        groupe->addAction(item);

    // The origin tool has its own start, which has to read back whether the tool was accepted
    // before it draws its line; the others share ChoixCurseurClick, which identifies them by the
    // action passed along.
    for (QAction* item : groupe->actions()) {
        if (item == ui->CurOrigineItem)
            connect(item, &QAction::triggered, this, [this] { OrigineBtnClick(); });
        else
            connect(item, &QAction::triggered, this, [this, item] { ChoixCurseurClick(item); });
    }
    // Which entries are visible depends on the current page and graph, so it is worked out again
    // each time the menu is about to open.
    connect(CurseurMenu, &QMenu::aboutToShow, this, [this] { CurseurMenuPopup(); });
    connect(ui->ZoomAvantBtn, &QAction::triggered, this, [this] { ZoomAvantItemClick(); });
    MenuReticule->addAction(ui->FinReticuleItem);
    connect(ui->FinReticuleItem, &QAction::triggered, this, [this] { FinReticuleItemClick(); });

    // The Tools button drops its menu down.
    ui->CurseurBtn->setMenu(CurseurMenu);
    // widgetForAction gives null if the action is not on the tool bar, and the cast then skips the
    // popup mode. With InstantPopup a plain click opens the menu instead of triggering the action.
    if (auto* bouton = qobject_cast<QToolButton*>(ui->ToolBarGraphe->widgetForAction(ui->CurseurBtn)))
        bouton->setPopupMode(QToolButton::InstantPopup);

    // The panels holding the paint boxes hand their mouse to the graph they hold.
    ui->PanelPrinc->setProperty("Tag", 1);
    ui->PanelBis->setProperty("Tag", 2);
    ui->PanelBis->installEventFilter(this);
    // Without mouse tracking Qt sends move events only while a button is held, and read-outs that
    // follow the bare pointer would stand still.
    for (QWidget* w : {static_cast<QWidget*>(ui->PanelPrinc), static_cast<QWidget*>(ui->PanelBis),
                       static_cast<QWidget*>(ui->PaintBox1), static_cast<QWidget*>(ui->PaintBox2),
                       static_cast<QWidget*>(ui->PaintBox3)})
        w->setMouseTracking(true);
    // The floating read-out labels hand the pointer's moves to the graph under them.
    for (QLabel* label : {ui->LabelX, ui->LabelY, ui->LabelDeltaX, ui->LabelDeltaY, ui->LabelDistance,
                          ui->hintResultatLabel}) {
        label->setMouseTracking(true);
        label->installEventFilter(this);
    }
    for (QWidget* boite : {static_cast<QWidget*>(ui->PaintBox1), static_cast<QWidget*>(ui->PaintBox2)}) {
        boite->grabGesture(Qt::PinchGesture);
        boite->grabGesture(Qt::PanGesture);
    }
    CreeMenuBornes();

    // This hook lets DemarreTangente ask its question without knowing the dialog. The suppression
    // flag is written even when the dialog is cancelled, so it counts only when the hook returns
    // true.
    crochets.choixTangente = [this](bool& suppression) {
        TChoixTangenteDlg& dialogue = ChoixTangenteDlgCree(this);
        const bool ok = dialogue.exec() == QDialog::Accepted;
        suppression = dialogue.ui->SupprCB->isChecked();
        return ok;
    };
}

// Indices other than 1 to 3 are ignored. Work already pending in modif is left alone, since it is
// enough to cause a redraw; gmOptions is added only when nothing is pending.
void TFgrapheVariab::InvalideGraphe(int index)
{
    if (index < 1 || index > 3)
        return;
    TgrapheTav& G = *Graphes[static_cast<std::size_t>(index)];
    // A paint draws the cached picture again only when the graph has something to redo.
    if (G.modif.vide())
        G.modif.fixe(gmOptions, true);
    RepaintGraphe(index);
}

// Central switch of the active tool. A refusal replaces the local a by curSelect and the rest runs
// normally, so menus, timer and pointers always match the tool really kept. Callers must therefore
// read Curseur afterwards rather than assume that their request was granted. The trace of the old
// tool is not undone here: RetraceCurseur has to be called first.
void TFgrapheVariab::AffecteCurseur(Tcurseur a)
{
    TgrapheTav& G1 = *Graphes[1];
    if (a == curOrigine) {
        // Only an experimental abscissa can be shifted. An abscissa without a quantity or without
        // a function passes this test.
        const Tgrandeur* abscisse = G1.monde[mondeX].Axe;
        if (abscisse != nullptr && abscisse->fonct != nullptr && abscisse->fonct->genreC != g_experimentale) {
            AfficheErreur(QStringLiteral("Modification applies only to experimental quantities"), 0);
            a = curSelect;
        }
        if (G1.superposePage) {
            AfficheErreur(QStringLiteral("Requires only one active page"), 0);
            a = curSelect;
        }
    }
    // The graphical model tool is available with at most two models: with NbreModeles at 3 the
    // request becomes curSelect, without a message.
    if (a == curModeleGr && NbreModeles > 2)
        a = curSelect;
    if (a == curOrigine && Curseur != curOrigine)
        AfficheMessage(QStringLiteral("Place the cursor on the new origin"));
    // A tool's own hints end with it (the standard tool's follow the pointer on every move).
    if (a != Curseur && Curseur != curSelect)
        EffaceHintOutil();
    // Both flags describe the tool being left, so they are taken before Curseur is overwritten.
    // Moving between the two data read-outs does not invalidate the graph; leaving them for
    // another tool does.
    const bool ancienData = Curseur == curReticuleData || Curseur == curReticuleDataNew;
    if (ancienData && a != curReticuleData && a != curReticuleDataNew)
        InvalideGraphe(1);
    const bool ancienReticule = Curseur == curReticule || Curseur == curReticuleDataNew;
    Curseur = a;
    // The graphical models follow a dragged handle on the timer's ticks while their tool is on.
    if (a == curModeleGr) {
        // The start position is noted only when the timer is idle, so choosing the tool again
        // while it runs does not reset the reference point of the movement.
        if (!TimerModele->isActive()) {
            oldCursorPos = QCursor::pos();
            TimerModele->start();
        }
    } else {
        TimerModele->stop();
    }

    // Read-out controls.
    auto* grille = findChild<QTableWidget*>(QStringLiteral("CurseurGrid"));
    if (grille != nullptr) {
        // The table serves just these two tools, and only if the user's avecTableauValeurs is set.
        // It is placed after being shown, because isVisible also depends on its parents being
        // visible.
        grille->setVisible((a == curReticuleData || a == curEquivalence) && avecTableauValeurs);
        if (grille->isVisible())
            PlaceGrille(*grille);
    }
    ui->HeaderXY->setVisible(a == curSelect || a == curTexte || a == curLigne || a == curOrigine ||
                             a == curReticuleDataNew);
    // The crosshairs' read-outs show once a reading has placed them: shown at once, they sat where the
    // last tool left them (at first over the y axis's title) until the pointer moved.
    const bool reticule = a == curReticule || a == curReticuleDataNew;
    ui->LabelX->setVisible(reticule && ancienReticule && !ui->LabelX->isHidden());
    ui->LabelY->setVisible(reticule && ancienReticule && !ui->LabelY->isHidden());
    // A difference needs two cursors, so these labels stay hidden while cCourant is 0 or 1.
    ui->LabelDeltaX->setVisible(a == curReticule && G1.cCourant > 1);
    ui->LabelDeltaY->setVisible(a == curReticule && G1.cCourant > 1);
    const QColor fond = plateforme::VersQColor(couleurFondReticule);
    for (QLabel* label : {ui->LabelX, ui->LabelY, ui->LabelDeltaX, ui->LabelDeltaY}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, fond);
        label->setPalette(palette);
        label->setAutoFillBackground(true);
    }

    reglageTrace = Reglage(a);
    const QCursor pointeur = PointeurOutil(a);
    // isVisibleTo(this) asks whether the box would show once the window does, so the tool can also
    // be set before the window is on screen. Boxes hidden inside the window are skipped.
    for (int i = 1; i <= 3; ++i) {
        QWidget* boite = PaintBox(i);
        if (!boite->isVisibleTo(this))
            continue;
        TgrapheTav& G = *Graphes[static_cast<std::size_t>(i)];
        if (a == curEquivalence) {
            // The derivative keeps the points the user gave it in the tangent dialog or the
            // options: the tool taking a window from the row count threw that choice away, and
            // changed every derivative of the document at its next recalculation.
            if (G.indexCourbeEquivalence < 0 || G.indexCourbeEquivalence >= G.courbes.Count())
                AvecDeriveeConservee([&G] { G.setCourbeDerivee(); });
        }
        boite->setCursor(pointeur);
    }
    ui->PanelPrinc->setCursor(pointeur);
    ui->CurseurBtn->setProperty("ImageIndex", Apparence(a).image);
    // A refused request may have left another entry checked. setChecked does not emit triggered,
    // so this correction does not come back through ChoixCurseurClick.
    if (a == curSelect)
        ui->SelectItem->setChecked(true);
}

// Entry point of the menu's tools. The tool number comes from the sender's Tag property, 0 if
// there is no sender. Conditions that can stop the tool are checked first, then the old trace is
// undone, the tool set, and each visible graph prepared for it.
void TFgrapheVariab::ChoixCurseurClick(QObject* Sender)
{
    auto t = static_cast<Tcurseur>(Sender != nullptr ? Sender->property("Tag").toInt() : 0);
    TgrapheTav& G1 = *Graphes[1];
    // True means that the tangent request is finished, whether refused, cancelled or carried out
    // in full; false lets the tool start below like the others.
    if (t == curEquivalence && DemarreTangente())
        return;
    if (t == curReticuleData) {
        // A missing hook counts as a refusal. In that case t also becomes curSelect, so that the
        // steps below prepare the standard tool and not the refused one.
        const bool ok = crochets.reticuleData ? crochets.reticuleData(G1) : false;
        if (!ok) {
            AffecteCurseur(curSelect);
            for (int i = 1; i <= 3; ++i)
                InvalideGraphe(i);
            t = curSelect;
        }
        if (PaintBox(2)->isVisibleTo(this) && crochets.reticuleData)
            crochets.reticuleData(*Graphes[2]);
    }
    if (t == curReticuleDataNew) {
        avecReticule = true;
        // Cursor 4 is the one RetraceCurseur draws for this tool. It is attached to the first
        // curve here; with no curves it keeps its previous attachment.
        TcurseurOsc& curseur = G1.CurseurOsc[4];
        if (G1.courbes.Count() > 0) {
            const TCourbe& premiere = *G1.courbes[0];
            curseur.grandeur = premiere.varY;
            curseur.monde = premiere.iMondeC;
            curseur.courbe = 0;
        }
        avecTableauValeurs = false;
        G1.optionCurseur = {coX, coY};
        ligneRappelCourante = lrXdeY;
    }
    etatModele.retire(AjustementGraphique);
    // Must come before AffecteCurseur: RetraceCurseur chooses what to draw from Curseur, which
    // still names the tool being left.
    for (int i = 1; i <= 3; ++i)
        if (PaintBox(i)->isVisibleTo(this))
            RetraceCurseur(i);
    if (auto* item = qobject_cast<QAction*>(Sender); item != nullptr && item->isCheckable())
        item->setChecked(true);
    // Holding Ctrl while choosing the eraser sets Effaces; any other choice clears it, so the flag
    // does not survive a change of tool.
    Effaces = t == curEfface && QApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
    AffecteCurseur(t);
    GrapheCourant->DessinCourant = nullptr;
    // Curseur is tested rather than t, so that a refused tool does not create an annotation.
    if (Curseur == curTexte || Curseur == curLigne) {
        auto dessin = std::make_unique<Tdessin>(GrapheCourant);
        dessin->isTexte = Curseur == curTexte;
        dessin->pen.couleur = Curseur == curLigne ? couleurLigne : clBlue;
        // The annotation joins the graph's list once it is placed; until then the window holds it.
        for (auto& G : Graphes)
            if (G && dessinEnCours && G->DessinCourant == dessinEnCours.get())
                G->DessinCourant = nullptr;
        // The assignment destroys the previous unplaced annotation. The loop above has already
        // cleared the graphs' raw pointers to it, which would otherwise dangle.
        dessinEnCours = std::move(dessin);
        GrapheCourant->DessinCourant = dessinEnCours.get();
    }
    if (Curseur == curEquivalence) {
        // UniteDerivee works on references, so an axis without a quantity is replaced by an empty
        // local unit, one for each axis.
        Tunite vide;
        Tunite videY;
        Tunite& ux = G1.monde[mondeX].Axe != nullptr ? *G1.monde[mondeX].Axe : vide;
        Tunite& uy = G1.monde[mondeY].Axe != nullptr ? *G1.monde[mondeY].Axe : videY;
        G1.UnitePente.UniteDerivee(ux, uy, gLin, gLin);
    }
    // The loop works from a copy because a refusal inside it sets Curseur back to curSelect while
    // the remaining graphs are still to be handled.
    const Tcurseur outil = Curseur;
    for (int i = 1; i <= 3; ++i) {
        QWidget* boite = PaintBox(i);
        if (!boite->isVisibleTo(this))
            continue;
        TgrapheTav& G = *Graphes[static_cast<std::size_t>(i)];
        switch (outil) {
        case curSelect:
        case curReticuleData:
            InvalideGraphe(i);
            break;
        case curReticule: {
            // The tool was chosen in a menu, so the pointer's position is read from the screen and
            // converted to the coordinates of each box.
            const QPoint p = boite->mapFromGlobal(QCursor::pos());
            G.InitReticule(p.x(), p.y());
            if (Tpage* page = PageDe(pageCourante))
                AffecteConstParam(*page, true);
            ligneRappelCourante = lrReticule;
            break;
        }
        case curEquivalence:
            if (G.monde[mondeX].Graduation != gLin || G.monde[mondeY].Graduation != gLin) {
                AfficheErreur(QStringLiteral("Not possible: the graduations are not linear"), 0);
                AffecteCurseur(curSelect);
            }
            if (G.monde[mondeY].Axe == nullptr) {
                AfficheErreur(QStringLiteral("The axis must be on the left"), 0);
                AffecteCurseur(curSelect);
            }
            // If one of the tests above has just refused the tool, Curseur is curSelect and this
            // call draws nothing.
            RetraceCurseur(i);
            break;
        case curReticuleDataNew:
            InvalideGraphe(i);
            if (indexCourbeModele >= 0 && crochets.curseurModele)
                crochets.curseurModele();
            break;
        default:
            break;
        }
    }
}

// Returns true when the caller has nothing left to do, and false when the tangent tool should
// become active. It checks the visible graphs, asks the user, applies the choices, then makes sure
// that a derivative exists. Only the manual mode ends here with markers placed; it returns to the
// standard tool at once.
bool TFgrapheVariab::DemarreTangente()
{
    // The tool is refused before anything is asked or added to the expressions.
    for (int i = 1; i <= 3; ++i) {
        const TgrapheTav& G = *Graphes[static_cast<std::size_t>(i)];
        if (!PaintBox(i)->isVisibleTo(this))
            continue;
        QString refus;
        if (G.monde[mondeX].Graduation != gLin || G.monde[mondeY].Graduation != gLin)
            refus = QStringLiteral("Not possible: the graduations are not linear");
        else if (G.monde[mondeY].Axe == nullptr)
            refus = QStringLiteral("The axis must be on the left");
        if (!refus.isEmpty()) {
            AfficheErreur(refus, 0);
            AffecteCurseur(curSelect);
            return true;
        }
    }
    bool suppression = false;
    // Copied before the dialog opens, so that a change made during it can be detected by
    // comparison afterwards.
    const auto stoechiometrie = std::pair{coeffStoechBecher, coeffStoechBurette};
    if (!crochets.choixTangente || !crochets.choixTangente(suppression)) {
        AffecteCurseur(curSelect);
        return true;
    }
    TgrapheTav& G1 = *Graphes[1];
    // Save keeps the markers and the stoichiometric coefficients: either changed is a change
    // Exit asks about.
    if (std::pair{coeffStoechBecher, coeffStoechBurette} != stoechiometrie && pageCourante > 0)
        modifDonnees = true;
    // The marker lists are indexed by page, hence the bounds test. Clearing a list that was
    // already empty does not mark the document as modified.
    if (suppression && pageCourante >= 0 && pageCourante < nbreListesEquivalence) {
        TlisteEquivalence& marqueurs = G1.Equivalences[static_cast<std::size_t>(pageCourante)];
        if (marqueurs.Count() > 0)
            modifDonnees = true;
        marqueurs.Clear();
    }
    AvecDeriveeConservee([&G1] { G1.setCourbeDerivee(); });
    // The derivative is looked up only after setCourbeDerivee has had its chance to create it;
    // without one there is nothing to take a tangent from, and the standard tool returns.
    if (IndexDerivee(G1.monde[mondeY].Axe, G1.monde[mondeX].Axe, false, false) == grandeurInconnue) {
        AffecteCurseur(curSelect);
        return true;
    }
    ui->CurTangenteItem->setChecked(true);
    if (ligneRappelCourante != lrEquivalenceManuelle)
        return false;
    PlaceTangentesMobiles();
    InvalideGraphe(1);
    AffecteCurseur(curSelect);
    ui->SelectItem->setChecked(true);
    return true;
}

// Finds up to three ranks from the absolute derivative: its highest peak, then a lesser peak on
// each side, each moved back to about 90 % of its abscissa. With x equal to the rank, n = 10, and
// |d| of 10 at 5, 6 at 2, 4 at 8 and 0 elsewhere, the centre is 4, avant 1 and apres 7. A rank not
// found keeps its default value.
TtangentesMobiles PlaceTangentes(const TVecteur& x, const TVecteur& d, int n, const TVecteur* xModele,
                                 int etendueModele)
{
    TtangentesMobiles rangs;
    // The count is cut to the shorter column, so the helpers below can index both without a test
    // of their own.
    n = std::min({n, static_cast<int>(x.size()), static_cast<int>(d.size())});
    if (n <= 0)
        return rangs;
    const auto D_ = [&d](int i) { return std::abs(d[static_cast<std::size_t>(i)]); };
    const auto X_ = [&x](int i) { return x[static_cast<std::size_t>(i)]; };

    int m = 0;
    // The strict comparison keeps the first of several equal peaks.
    for (int i = 1; i < n; ++i)
        if (D_(i) > D_(m))
            m = i;
    const double D = D_(m);
    const double c = 0.9 * X_(m);
    if (xModele != nullptr && !xModele->empty()) {
        // The rank is scaled from data rows to model rows: row 5 of 10 with a span of 200 gives
        // 100. The clamp keeps it inside the model column before it is used as an index.
        m = static_cast<int>(std::nearbyint(static_cast<double>(m) * etendueModele / n));
        m = std::clamp(m, 0, static_cast<int>(xModele->size()) - 1);
        while (m > 0 && c < (*xModele)[static_cast<std::size_t>(m)])
            --m;
    } else {
        // With the peak at x = 5, c is 4.5: the rank steps back from 5 to 4 and stops, since 4.5
        // is not below 4. A peak at a zero or negative abscissa does not move.
        while (m > 0 && c < X_(m))
            --m;
    }
    rangs.centre = m;

    const int cinquieme = n / 5;
    int i = 0;
    // An earlier peak must exceed half the main one. With D = 10 a value of 5 is ignored and 6 is
    // kept. If the derivative is zero everywhere, neither side search finds anything and only the
    // centre remains.
    double maxi = D / 2;
    for (int r = 0; r <= m - cinquieme && r < n; ++r) {
        if (D_(r) > maxi) {
            maxi = D_(r);
            i = r;
        }
    }
    if (i > 0) {
        const double ci = 0.9 * X_(i);
        while (i > 0 && ci < X_(i))
            --i;
        // Rank 0 doubles as "none found", so a peak that steps back to the very first row gives no
        // marker.
        if (i > 0)
            rangs.avant = i;
    }

    // The search after the peak starts a fifth of the rows further on, so the flank of the main
    // peak is not taken for a second one. With the centre at 4 and n = 10 it starts at row 6, and
    // the threshold falls to a third of D.
    m += cinquieme;
    int j = 0;
    maxi = D / 3;
    for (int r = std::max(m, 0); r < n; ++r) {
        if (D_(r) > maxi) {
            maxi = D_(r);
            j = r;
        }
    }
    if (j > 0) {
        const double cj = 0.9 * X_(j);
        // The step back stops at the start of the search zone; a rank that reaches it is dropped
        // by the test below. In the example 8 gives cj = 7.2, and the rank settles at 7, above 6.
        while (j > m && cj < X_(j))
            --j;
        if (j > m)
            rangs.apres = j;
    }
    return rangs;
}

// Replaces the current page's markers by those PlaceTangentes proposes. It returns without
// touching them when the page, the derivative or the abscissa column is missing.
void TFgrapheVariab::PlaceTangentesMobiles()
{
    TgrapheTav& G1 = *Graphes[1];
    Tpage* page = PageDe(pageCourante);
    if (page == nullptr)
        return;
    const TcodeGrandeur iDerivee = IndexDerivee(G1.monde[mondeY].Axe, G1.monde[mondeX].Axe, false, false);
    const TVecteur* colD = iDerivee != grandeurInconnue ? Colonne(*page, tabGrandeurs[iDerivee]) : nullptr;
    const TVecteur* colX = Colonne(*page, G1.monde[mondeX].Axe);
    if (colD == nullptr || colX == nullptr)
        return;
    const int ie = G1.indexCourbeEquivalence;
    const TCourbe* courbeEq = ie >= 0 && ie < G1.courbes.Count() ? G1.courbes[ie] : nullptr;
    // When the tangent follows a model curve with its own abscissas, the centre rank has to refer
    // to that curve's points, so its column and its span are passed along.
    const bool surModele =
        courbeEq != nullptr && courbeEq->IndexModele > 0 && !courbeEq->CourbeExp && courbeEq->valX;
    const TtangentesMobiles rangs =
        PlaceTangentes(*colX, *colD, page->nmes(), surModele ? courbeEq->valX.get() : nullptr,
                       surModele ? courbeEq->finC - courbeEq->DebutC : 0);
    G1.Equivalences[static_cast<std::size_t>(pageCourante)].Clear();
    // A negative rank means that no tangent was found at that place.
    for (int rang : {rangs.centre, rangs.avant, rangs.apres})
        if (rang >= 0)
            G1.AjouteEquivalence(rang, false);
}

// Adapts the menu to the current page and graph. The second crosshair entry appears when the
// page's model is computed or when at least one curve is drawn as a line, and its label says which
// of the two it will follow.
void TFgrapheVariab::CurseurMenuPopup()
{
    const Tpage* page = PageDe(pageCourante);
    const bool calcule = page != nullptr && page->ModeleCalcule;
    if (QAction* separateur = CurseurMenu->findChild<QAction*>(QStringLiteral("SeparateurModele")))
        separateur->setVisible(true);
    ui->CurModeleItem->setVisible(false);
    ui->CurReticuleModeleItem->setVisible(false);
    ui->addModeleItem->setVisible(calcule);
    bool ligne = false;
    const TgrapheTav& G = *GrapheCourant;
    for (int i = 0; i < G.courbes.Count() && !ligne; ++i)
        ligne = G.courbes[i]->trace.contient(trLigne);
    ui->CurReticuleDataNewItem->setVisible(calcule || ligne);
    ui->CurReticuleDataNewItem->setText(calcule && indexCourbeModele >= 0
                                            ? QStringLiteral("Fit crosshairs")
                                            : QStringLiteral("Smoothing crosshairs"));
}

// While grapheOK is false on the main graph the request is ignored and the tool in use stays on.
void TFgrapheVariab::ZoomAvantItemClick()
{
    if (Graphes[1]->grapheOK)
        AffecteCurseur(curZoomAv);
}

void TFgrapheVariab::FinReticuleItemClick()
{
    AffecteCurseur(curSelect);
}

// Starts the origin tool: undoes the old trace, asks for the tool, and only if it was granted
// draws the first vertical line under the pointer.
void TFgrapheVariab::OrigineBtnClick()
{
    etatModele.retire(AjustementGraphique);
    for (int i = 1; i <= 3; ++i)
        if (PaintBox(i)->isVisibleTo(this))
            RetraceCurseur(i);
    AffecteCurseur(curOrigine);
    // AffecteCurseur may have refused; the menu's check mark is then put back on the standard tool
    // and no line is drawn.
    if (Curseur != curOrigine) {
        ui->SelectItem->setChecked(true);
        return;
    }
    ui->CurOrigineItem->setChecked(true);
    for (int i = 1; i <= 3; ++i) {
        QWidget* boite = PaintBox(i);
        if (!boite->isVisibleTo(this))
            continue;
        // The position is stored before the trace because RetraceCurseur reads it from this
        // member; undoing the line later requires the same value.
        XorigineInt = boite->mapFromGlobal(QCursor::pos()).x();
        RetraceCurseur(i);
    }
}

// Moves the current point in three steps: redraw the ring at the old place to erase it, store the
// new index and curve, draw the ring at the new place. Changing the members before the first step
// would leave the old ring on the screen.
void TFgrapheVariab::SetPointCourant(int index, int courbe)
{
    TgrapheTav& G1 = *Graphes[1];
    // The ring of the current point, with the inverting pen: drawn twice it goes away.
    const auto anneau = [&G1, this] {
        if (indexPointCourant < 0 || courbePointCourant < 0 || courbePointCourant >= G1.courbes.Count())
            return;
        int x = 0;
        int y = 0;
        if (!PixelLigne(G1, *G1.courbes[courbePointCourant], indexPointCourant, x, y))
            return;
        TsurfaceFugitive surface(G1);
        if (!surface.active())
            return;
        G1.CreatePenFin(psSolid, clWindow);
        G1.SetPenMode(pmNotXor);
        G1.CreateSolidBrush(clWindow);
        // The ring extends 2 pixels beyond the point: with dimPoint at 3, r is 5 and the box runs
        // from x - 5 to x + 6.
        const int r = G1.dimPoint + 2;
        G1.Ellipse(x - r, y - r, x + r + 1, y + r + 1);
        G1.canvas->setBrush(Qt::NoBrush);
        G1.SetPenMode(pmCopy);
    };
    anneau();
    // With any other tool the index becomes -1, so no message is sent and the second call draws
    // nothing.
    const bool garde = Curseur == curSelect || Curseur == curReticule || Curseur == curReticuleData ||
                       Curseur == curEquivalence || Curseur == curMove;
    indexPointCourant = garde ? index : -1;
    courbePointCourant = courbe;
    if (indexPointCourant >= 0)
        EnvoieMessageMaj(MajPointCourant, index);
    anneau();
}

// The row height is set before the copy so that the rows it creates take it. Without the grid
// widget the call does nothing.
void TFgrapheVariab::MontreGrille(const TgrilleCurseur& contenu)
{
    if (auto* grille = findChild<QTableWidget*>(QStringLiteral("CurseurGrid"))) {
        grille->verticalHeader()->setDefaultSectionSize(contenu.DefaultRowHeight);
        CopieGrille(contenu, *grille);
        PlaceGrille(*grille);
    }
}

void TFgrapheVariab::PlaceGrille(QWidget& grille)
{
    // The grid floats over the top right corner of the main graph, clear of the tool bar.
    QWidget* boite = PaintBox(1);
    grille.move(boite->mapTo(this, QPoint(boite->width() - grille.width(), 0)));
    grille.raise();
}

// Draws the active tool's own trace on graph i; indices other than 1 to 3 are ignored. It depends
// on Curseur and on stored positions, so a call meant to erase must come before either is changed.
void TFgrapheVariab::RetraceCurseur(int i)
{
    if (i < 1 || i > 3)
        return;
    TgrapheTav& G = *Graphes[static_cast<std::size_t>(i)];
    switch (Curseur) {
    case curReticule:
        for (int k = 1; k <= G.cCourant && k <= 3; ++k)
            G.TraceReticule(k);
        if (G.cCourant > 1)
            G.TraceEcart();
        break;
    case curReticuleData: {
        auto* grille = findChild<QTableWidget*>(QStringLiteral("CurseurGrid"));
        if (grille != nullptr && grille->isVisible()) {
            // This tool has no line to invert here: its table is filled again from the graph, and
            // only while it is visible.
            TgrilleCurseur contenu;
            G.SetStatusReticuleData(contenu);
            MontreGrille(contenu);
        }
        break;
    }
    case curEquivalence:
        if (G.EquivalenceCourante != nullptr)
            G.EquivalenceCourante->DrawFugitif();
        break;
    case curOrigine: {
        TsurfaceFugitive surface(G);
        if (!surface.active())
            break;
        G.CreatePen(psDash, 3, clRed);
        // With this pen mode a second pass over the same pixels restores them, so one call shows
        // the line and the next removes it, provided XorigineInt has not moved. The copy mode is
        // put back afterwards for ordinary drawing.
        G.SetPenMode(pmNotXor);
        G.Segment(XorigineInt, 0, XorigineInt, height());
        G.SetPenMode(pmCopy);
        break;
    }
    case curReticuleDataNew:
        G.TraceReticule(4);
        break;
    default:
        break;
    }
}

// Clears at least the first four panels, and more if the header holds more labels directly: 2
// labels give panels 0 to 3, 6 labels give 0 to 5.
void TFgrapheVariab::EffaceStatut()
{
    const int panneaux =
        static_cast<int>(ui->HeaderXY->findChildren<QLabel*>(Qt::FindDirectChildrenOnly).size());
    for (int k = 0; k < std::max(panneaux, 4); ++k)
        EffacePanneau(ui->HeaderXY, k);
}
