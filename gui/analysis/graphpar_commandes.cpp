// The commands of the parameter graph: its two pop-up menus (the model options and the graph's
// own), the keyboard, saving and printing the graph, the choice of the pages of the fit and the
// pinned crosshair points.
#include "analysis/graphpar.h"

#include "ui_graphpar.h"

#include "graph/courbe.h"
#include "graph/dessin.h"
#include "graph/equivalence.h"
#include "graph/graphetav.h"
#include "graph/nomimagegraphe.h"
#include "graphwin/gripsplitter.h"
#include "model/compile_document.h"
#include "model/compile_parseur.h"
#include "platform/impression.h"
#include "reglages/options_reglages.h"
#include "reglages/tavmain_etat.h"
#include "shell/selpage.h"
#include "shell/tavmain.h"
#include "shell/tavmain_pages.h"
#include "util/tavutil_messages.h"

#include <QAction>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>

#include <cmath>

namespace {

// A pinned crosshair point this near the pointer (city-block, pixels) is taken away by Space.
constexpr int porteeReticule = 12;
// The share of the page's height the graph takes when printed from here.
constexpr double hauteurImpression = 0.43;

// The menu owns the returned action, so callers keep no pointer to free. The object name lets the
// entry be found by name, whatever its displayed text.
QAction* Item(QMenu* menu, const QString& nom, const QString& texte)
{
    QAction* a = menu->addAction(texte);
    a->setObjectName(nom);
    return a;
}

} // namespace

// Builds both menus once as children of the window. The zoom entries of the graph's menu trigger
// the tool bar's own actions, so a change to one of those commands reaches the menu without any
// edit here.
void TfgrapheParam::CreeMenus()
{
    auto* modele = new QMenu(this);
    modele->setObjectName(QStringLiteral("PopupMenuModele"));
    QAction* maj = Item(modele, QStringLiteral("MajItem"), QStringLiteral("&Update"));
    maj->setShortcut(Qt::Key_F2);
    // Qt may hide the shortcut text in a pop-up menu, depending on the platform, unless it is
    // asked for on the action.
    maj->setShortcutVisibleInContextMenu(true);
    connect(maj, &QAction::triggered, this, &TfgrapheParam::MajItemClick);
    QAction* ajuste = Item(modele, QStringLiteral("AjusteItem"), QStringLiteral("&Adjust parameters"));
    ajuste->setShortcut(Qt::Key_F3);
    ajuste->setShortcutVisibleInContextMenu(true);
    connect(ajuste, &QAction::triggered, this, &TfgrapheParam::AjusteBtnClick);
    QAction* chi2 = Item(modele, QStringLiteral("Chi2Item"), QStringLiteral("Chi&2 Method"));
    chi2->setCheckable(true);
    // Ticking the entry also sets avecEllipse, while unticking it leaves avecEllipse as it is. The
    // connection is on triggered, so the setChecked done when the menu opens does not run this
    // handler.
    connect(chi2, &QAction::triggered, this, [](bool coche) {
        avecChi2 = coche;
        if (coche)
            avecEllipse = true;
    });
    connect(Item(modele, QStringLiteral("TitreModeleItem"), QStringLiteral("Fit as graph title")),
            &QAction::triggered, this, &TfgrapheParam::TitreModeleItemClick);
    // avecChi2 is not a member of the window, so the tick is read from it again each time the menu
    // opens.
    connect(modele, &QMenu::aboutToShow, this, [chi2] {
        chi2->setChecked(avecChi2);
        chi2->setVisible(true);
    });
    ui->OptionsBtn->setMenu(modele);
    // The menu opens under its button: the button's bottom left corner is in tool bar coordinates
    // and must be mapped to the screen for popup.
    connect(ui->OptionsBtn, &QAction::triggered, this, [this, modele] {
        modele->popup(ui->ToolBarModele->mapToGlobal(
            ui->ToolBarModele->widgetForAction(ui->OptionsBtn)->geometry().bottomLeft()));
    });

    auto* axes = new QMenu(this);
    axes->setObjectName(QStringLiteral("PopupMenuAxes"));
    connect(Item(axes, QStringLiteral("ZoomAvantItem"), QStringLiteral("Zoom &in")), &QAction::triggered,
            ui->ZoomAvantBtn, &QAction::trigger);
    connect(Item(axes, QStringLiteral("ZoomArriereItem"), QStringLiteral("Zoom &out")), &QAction::triggered,
            ui->ZoomArriereBtn, &QAction::trigger);
    connect(Item(axes, QStringLiteral("ZoomAutoItem"), QStringLiteral("&Automatic scale")), &QAction::triggered,
            ui->ZoomAutoBtn, &QAction::trigger);
    connect(Item(axes, QStringLiteral("ZoomManuelItem"), QStringLiteral("&Manual scale")), &QAction::triggered,
            ui->ZoomManuelBtn, &QAction::trigger);
    connect(Item(axes, QStringLiteral("CoordonneesItem"), QStringLiteral("&Coordinates")), &QAction::triggered,
            this, &TfgrapheParam::CordonneesClick);
    axes->addSeparator();
    connect(Item(axes, QStringLiteral("CopierItem"), QStringLiteral("Copy &graph")), &QAction::triggered, this,
            &TfgrapheParam::CopierItemClick);
    connect(Item(axes, QStringLiteral("ImprimeItem"), QStringLiteral("&Print graph")), &QAction::triggered,
            this, &TfgrapheParam::ImprimeGrItemClick);
    connect(Item(axes, QStringLiteral("EnregistreItem"), QStringLiteral("Save graph")), &QAction::triggered,
            this, &TfgrapheParam::EnregistreGrapheItemClick);
    axes->addSeparator();
    QAction* ident = Item(axes, QStringLiteral("IdentPagesItem"), QStringLiteral("Identify points"));
    ident->setCheckable(true);
    // The entry and the button keep each other in step without looping: setChecked emits no
    // triggered, and emits toggled only when the state really changes. The redraw waits for a
    // built graph.
    connect(ident, &QAction::triggered, this, [this](bool coche) {
        ui->IdentPagesBtn->setChecked(coche);
        if (GrapheP->grapheOK)
            Redessine();
    });
    connect(ui->IdentPagesBtn, &QAction::toggled, ident, &QAction::setChecked);
    connect(Item(axes, QStringLiteral("SupprReticuleItem"), QStringLiteral("Delete crosshairs")),
            &QAction::triggered, this, [this] {
                GrapheP->Equivalences[0].Clear();
                Redessine();
            });
    connect(axes, &QMenu::aboutToShow, this, [this] {
        // A simulation has no model to fit across pages.
        ui->SplitterModele->setEnabled(modeAcquisition != acqSimulation);
    });
    // A right click looks for an annotation only with the selection tool on a built graph. In the
    // other cases, and when no annotation is found, the graph's menu opens at the pointer.
    connect(ui->PaintBox, &QWidget::customContextMenuRequested, this, [this, axes](const QPoint& p) {
        if (Curseur == curSelect && GrapheP->grapheOK) {
            GrapheP->SetDessinCourant(p.x(), p.y());
            if (Tdessin* d = GrapheP->DessinCourant) {
                // A right click on an annotation opens its editor.
                GrapheP->DessinCourant = nullptr;
                // d was copied before DessinCourant was cleared, so the editor works on the
                // annotation while the graph holds none as current.
                d->LitOption(GrapheP.get());
                Redessine();
                return;
            }
        }
        axes->popup(ui->PaintBox->mapToGlobal(p));
    });

    connect(ui->PagesBtn, &QAction::triggered, this, &TfgrapheParam::PagesBtnClick);
}

// The tick box decides both the stored option and the action: unticked, the click only records
// OmManuel and starts no calculation.
void TfgrapheParam::MajItemClick()
{
    GrapheP->OptionModele.fixe(OmManuel, !ui->TraceAutoCB->isChecked());
    if (ui->TraceAutoCB->isChecked())
        EffectueAjustement(false);
}

void TfgrapheParam::AjusteBtnClick()
{
    // The value being typed counts.
    if (auto* edit = qobject_cast<QLineEdit*>(focusWidget()))
        if (edit->objectName().startsWith(QLatin1String("EditValeur")) && edit->property("Tag").toInt() > 0)
            ValideParam(edit->property("Tag").toInt(), false);
    // Must follow ValideParam, which was called with maj false: it only stores the typed value and
    // leaves the calculation to this call.
    EffectueAjustement(true);
    // The model and its fit are the document's: a save keeps them.
    MarqueSiChange();
}

void TfgrapheParam::PagesBtnClick()
{
    if (FTavinexoMain == nullptr || FTavinexoMain->PanneauPages == nullptr)
        return;
    // The dialog is obtained from the pages panel, so its purpose flag and title are set for this
    // use before it is run. Cancelling it starts no fit and leaves the document's mark alone.
    TSelectPageDlg* dialogue = FTavinexoMain->PanneauPages->DialogueSelection();
    dialogue->appelPrint = true;
    dialogue->setWindowTitle(QStringLiteral("Pages taken into account in the fit"));
    if (dialogue->exec() == QDialog::Accepted) {
        EffectueAjustement(true);
        // The pages left out are written with the document.
        MarqueSiChange();
    }
}

void TfgrapheParam::EnregistreGrapheItemClick()
{
    if (!GrapheP->grapheOK)
        return;
    const QString nom = ChoisitNomImageGraphe(this);
    if (nom.isEmpty())
        return;
    GrapheP->VersFichier(nom);
    // The file was drawn by the same graph object as the window, so the scale is marked for rework
    // before the window is drawn again.
    GrapheP->modif.fixe(gmEchelle, true);
    Redessine();
}

void TfgrapheParam::ImprimeGrItemClick()
{
    if (!GrapheP->grapheOK || !ConfirmeOuiNon(QStringLiteral("Printing graph"), 0))
        return;
    if (!ImprimantePrete(this))
        return;
    // What goes wrong while printing is not reported: the job is dropped.
    try {
        // y is the position on the page, handed from one printing call to the next: the graph
        // first, then the text lines. The order of the calls is therefore the order on paper.
        int y = 0;
        DebutImpression(poPortrait, y);
        GrapheP->VersImprimante(hauteurImpression, y);
        if (PanelModeleOuvert()) {
            InitPageImpression(y);
            for (const QString& ligne : LignesModele())
                ImprimeLigne(QStringLiteral("  ") + ligne, y);
            // An empty results box still splits into one empty string and prints a line of two
            // spaces, whereas an empty model text gives no line.
            for (const QString& ligne : ui->memoResultat->toPlainText().split(u'\n'))
                ImprimeLigne(QStringLiteral("  ") + ligne, y);
        }
        FinImpression();
    } catch (...) {
        // A painter exists only once a job has begun, so a failure before that leaves nothing to
        // close. The abort comes before FinImpression so that the job is dropped rather than ended
        // normally.
        if (PeintreImpression() != nullptr) {
            Imprimante().abort();
            FinImpression();
        }
    }
    // Reached after success and after failure alike, so the window gets its scale back in both
    // cases.
    GrapheP->modif.fixe(gmEchelle, true);
    Redessine();
}

// ---- Keyboard

bool TfgrapheParam::event(QEvent* evenement)
{
    // Qt first offers a key as ShortcutOverride. Accepting it there stops the frame's shortcut and
    // makes the key come back as a KeyPress. The commands below run only on the KeyPress, or they
    // would run twice for one stroke.
    if (evenement->type() != QEvent::ShortcutOverride && evenement->type() != QEvent::KeyPress)
        return QWidget::event(evenement);
    auto* touche = static_cast<QKeyEvent*>(evenement);
    const int cle = touche->key();
    // The keypad flag is dropped and the rest compared exactly, so Shift+F3, for instance, is not
    // taken here.
    const Qt::KeyboardModifiers avec = touche->modifiers() & ~Qt::KeypadModifier;
    const bool presse = evenement->type() == QEvent::KeyPress;
    // The keys that are the window's here, and would be the frame's shortcuts otherwise (F2
    // saves, F3 opens): taken before the frame sees them.
    bool prise = false;
    if (avec == Qt::AltModifier && (cle == Qt::Key_C || cle == Qt::Key_I)) {
        prise = true;
        if (presse) {
            if (cle == Qt::Key_C)
                CordonneesClick();
            else
                ImprimeGrItemClick();
        }
    } else if (avec == Qt::NoModifier && cle == Qt::Key_F9) {
        prise = true;
        // Snapped() serves as the wanted visibility, which makes F9 a toggle: a folded panel is
        // shown and an open one folded. F9 is taken even while the splitter is disabled, but then
        // does nothing.
        if (presse && ui->SplitterModele->isEnabled())
            AffichePanelModele(ui->SplitterModele->Snapped());
    } else if (avec == Qt::NoModifier && cle == Qt::Key_F2 && PanelModeleOuvert() &&
               (ui->MajBtn->isEnabled() || ui->MemoModele->hasFocus())) {
        // Typed in the model text, F2 is its update even when there is nothing new to update.
        prise = true;
        if (presse)
            PosteCalcul(codeMajModeles);
    } else if (avec == Qt::NoModifier && cle == Qt::Key_F3) {
        // F3 adjusts here, and opens no file even with the model panel closed.
        prise = true;
        if (presse && PanelModeleOuvert())
            AjusteBtnClick();
    }
    if (prise) {
        evenement->accept();
        return true;
    }
    // Only a KeyPress gets here, so these keys are not claimed ahead of shortcuts. A focused child
    // that accepts the key, such as the model text receiving a space, keeps it.
    if (presse && ToucheGraphe(*touche)) {
        evenement->accept();
        return true;
    }
    return QWidget::event(evenement);
}

bool TfgrapheParam::ToucheGraphe(const QKeyEvent& touche)
{
    QWidget* boite = ui->PaintBox;
    // The pointer's place decides, not the focus: outside the paint box every key is left to the
    // default handling.
    const QPoint p = boite->mapFromGlobal(QCursor::pos());
    if (!boite->rect().contains(p))
        return false;
    TgrapheTav& G = *GrapheP;
    // The decimal key of the keypad deletes as Delete does.
    const bool decimalPave = touche.modifiers().testFlag(Qt::KeypadModifier) &&
                             (touche.key() == Qt::Key_Period || touche.key() == Qt::Key_Comma);
    switch (decimalPave ? Qt::Key_Delete : touche.key()) {
    case Qt::Key_Left:
        // Moves the real pointer by one screen pixel, for placements finer than the hand allows.
        QCursor::setPos(QCursor::pos() + QPoint(-1, 0));
        return true;
    case Qt::Key_Right:
        QCursor::setPos(QCursor::pos() + QPoint(1, 0));
        return true;
    case Qt::Key_Up:
        QCursor::setPos(QCursor::pos() + QPoint(0, -1));
        return true;
    case Qt::Key_Down:
        QCursor::setPos(QCursor::pos() + QPoint(0, 1));
        return true;
    case Qt::Key_Delete:
        if (Curseur != curSelect)
            return false;
        G.SetDessinCourant(p.x(), p.y());
        if (Tdessin* d = G.DessinCourant) {
            // Cleared before the deletion, so the graph never keeps a current pointer to an
            // annotation that is gone.
            G.DessinCourant = nullptr;
            G.SupprimeDessin(d);
            Redessine();
        }
        return true;
    case Qt::Key_Space:
        if (Curseur == curSelect) {
            // Pages count from 1 and PagePointProche gives -1 when no point is near; Space is then
            // consumed without effect.
            const int page = PagePointProche(p.x(), p.y());
            if (page >= 1) {
                tabPages[page]->Active = !tabPages[page]->Active;
                // The pages left out are written with the document.
                MarqueSiChange();
                // The activity of a page changes what is plotted, so the points are marked for
                // rebuilding before the redraw. Unlike InversePage, this branch asks for no refit
                // itself.
                G.modif.fixe(gmXY, true);
                Redessine();
            }
            return true;
        }
        if (Curseur == curReticule) {
            BasculeReticule(p.x(), p.y());
            return true;
        }
        return false;
    default:
        return false;
    }
}

void TfgrapheParam::BasculeReticule(int x, int y)
{
    TgrapheTav& G = *GrapheP;
    if (!G.grapheOK)
        return;
    int point = -1;
    // With no limit on the distance, the nearest data curve is found however far it is. It only
    // supplies the axis the crosshair is measured on, mondeY when there is no curve.
    const TCourbe* courbe = PointDonneesProche(x, y, std::numeric_limits<int>::max(), point);
    const TindiceMonde monde = courbe ? static_cast<TindiceMonde>(courbe->iMondeC) : mondeY;
    TlisteEquivalence& liste = G.Equivalences[0];
    // Compares in pixels, so the reach is the same at any zoom. The limit is strict: offsets of 5
    // and 6 pixels make 11 and count as near, 6 and 6 make 12 and do not. Undefined coordinates
    // are refused before the conversion to integer pixels.
    const auto proche = [&G, monde, x, y](double xr, double yr) {
        if (!std::isfinite(xr) || !std::isfinite(yr))
            return false;
        int xi = 0;
        int yi = 0;
        G.WindowRT(xr, yr, monde, xi, yi);
        return std::abs(xi - x) + std::abs(yi - y) < porteeReticule;
    };
    bool retire = false;
    // Runs from the end so that deleting entry i does not shift those still to be visited. It does
    // not stop at the first match: every crosshair point in reach goes.
    for (int i = liste.Count() - 1; i >= 0; --i) {
        const Tequivalence* e = liste[i];
        if (e->ligneRappel != lrReticule)
            continue;
        if (proche(e->x1, e->y1) || proche(e->x2, e->y2) || proche(e->ve, e->phe)) {
            liste.Delete(i);
            retire = true;
        }
    }
    if (!retire) {
        double xr = 0;
        double yr = 0;
        // The inverse conversion uses the same axis as the test above, so a second Space at the
        // same place finds this point and removes it.
        G.MondeRT(x, y, monde, xr, yr);
        auto e = std::make_unique<Tequivalence>(xr, yr, xr, yr, xr, yr, 0, &G);
        // Without this kind, the loop above would skip the entry and Space could no longer remove
        // it.
        e->ligneRappel = lrReticule;
        e->mondepH = monde;
        liste.Add(std::move(e));
    }
    Redessine();
}
