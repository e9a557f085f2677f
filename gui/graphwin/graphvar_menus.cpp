// The local menus of the variables graph window and the commands that change what it shows:
// markers, intersections, bounds, annotations, indicators, vectors, the quick choice of the
// ordinates and of the abscissa.
#include "graphwin/graphvar.h"

#include "ui_graphvar.h"

#include "graph/dessin.h"
#include "graph/equivalence.h"
#include "graph/graphetav.h"
#include "graph/graphetav_curseurs.h"
#include "graphwin/curseurmodele.h"
#include "graphwin/graphvar_courbes.h"
#include "graphwin/gripsplitter.h"
#include "graphwin/optionsvitesse.h"
#include "io/tw3_empreinte.h"
#include "model/compile_document.h"
#include "model/compile_page.h"
#include "model/compile_pages.h"
#include "model/notification.h"
#include "reglages/options_reglages.h"
#include "reglages/tavmain_etat.h"
#include "shell/indicateur.h"
#include "shell/indicateurU.h"
#include "shell/liensvaleurs.h"

#include <QAbstractButton>
#include <QActionGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QToolButton>

namespace {

// Builds the local menus of the graph window once, then refreshes them each time they open and
// runs the commands behind them. The popup handlers read shared state, chiefly the markers of the
// current page, the active cursor and the current graph, and set which items show and what they
// say. The commands change the graph's markers, bounds, annotations, indicator, vectors or axes,
// and raise modifDonnees where something saved has changed. They then invalidate or repaint the
// graph. Choosing vectors may also add expression lines to the quantities window and recompile it
// before the graph is redrawn.
constexpr int nbreBoutonsGrandeurs = 12;

// The kinds the tangent reset removes. They share none with EstValeur, so the two resets never
// take the same marker, and a kind named in neither survives both.
bool EstTangente(TligneRappel l)
{
    return l == lrEquivalence || l == lrTangente || l == lrEquivalenceManuelle;
}

// lrPente goes with the values here, although CalculCurseurModele treats it together with the
// tangent kinds when it turns a marker into a read value.
bool EstValeur(TligneRappel l)
{
    return l == lrXdeY || l == lrReticule || l == lrX || l == lrY || l == lrPente;
}

// The markers of the current page of G; null outside the pages.
TlisteEquivalence* MarqueursPage(TgrapheTav& G)
{
    // Page 0 is accepted and has its own list, the one CalculCurseurModele falls back to when the
    // current page has none. Callers must test for null before counting.
    if (pageCourante < 0 || pageCourante >= nbreListesEquivalence)
        return nullptr;
    return &G.Equivalences[static_cast<std::size_t>(pageCourante)];
}

// The name of a position quantity as its derivatives are named: without a final "'".
QString NomSansPrime(const QString& nom)
{
    // Takes off one prime at most: "x'" gives "x", and "x''" gives "x'".
    return nom.endsWith(u'\'') ? nom.chopped(1) : nom;
}

// The name of the norm of two derivatives: the first letter of the first one and its name from
// the third character on ("vx" and "vy" give "v").
QString NomNorme(const QString& nomX)
{
    // The second character is dropped unread, so it has to be the axis letter: "vxA" gives "vA".
    // The name of the y derivative plays no part.
    return nomX.left(1) + nomX.mid(2);
}

} // namespace

// ---- Building the menus

void TFgrapheVariab::CreeMenusLocaux()
{
    // Empties the menu before filling it in display order. The actions belong to the form, not to
    // the menu, so clearing takes them out without destroying them.
    MenuAxes->clear();
    for (QAction* item : {ui->IdentAction, ui->CoordonneesItem, ui->ModeleItem, ui->TableauXYItem, ui->ViderXYItem,
                          ui->AffIncertBis, ui->SavePosItem, ui->ProprieteCourbe, ui->EnregistrerGrapheItem,
                          ui->Imprimergraphe1})
        MenuAxes->addAction(item);
    MenuReticule->clear();
    for (QAction* item : {ui->tableauXYItemBis, ui->ViderTangenteItem, ui->ViderXYItemBis, ui->SavePosItemBis,
                          ui->FinReticuleItem, ui->ProprieteCourbeBis, ui->Enregistrergraphe1})
        MenuReticule->addAction(item);
    connect(MenuAxes, &QMenu::aboutToShow, this, &TFgrapheVariab::MenuAxesPopup);
    connect(MenuReticule, &QMenu::aboutToShow, this, &TFgrapheVariab::MenuReticulePopup);
    connect(ui->CoordonneesItem, &QAction::triggered, this, [this] { CoordonneesItemClick(); });
    for (QAction* item : {ui->TableauXYItem, ui->tableauXYItemBis})
        connect(item, &QAction::triggered, this, &TFgrapheVariab::TableauXYItemClick);
    connect(ui->ViderTangenteItem, &QAction::triggered, this, &TFgrapheVariab::ViderTangenteItemClick);
    // The axes menu's reset item follows the kind of the first marker of the page.
    connect(ui->ViderXYItem, &QAction::triggered, this, [this] {
        // The label itself records the choice made by MenuAxesPopup, so this literal must stay
        // identical to the one set there. With any other text the values are reset.
        if (ui->ViderXYItem->text() == QStringLiteral("Reset tangents"))
            ViderTangenteItemClick();
        else
            ViderXYItemClick();
    });
    connect(ui->ViderXYItemBis, &QAction::triggered, this, &TFgrapheVariab::ViderXYItemClick);
    for (QAction* item : {ui->EnregistrerGrapheItem, ui->Enregistrergraphe1})
        connect(item, &QAction::triggered, this, &TFgrapheVariab::EnregistrerGrapheItemClick);
    connect(ui->Imprimergraphe1, &QAction::triggered, this, &TFgrapheVariab::ImprimeGrItemClick);

    // The copy button copies; its arrow offers the other outputs of the graph.
    for (QAction* item : {ui->CopierBtn, ui->EnregistrerGrapheItem, ui->Imprimergraphe1})
        CopyMenu->addAction(item);
    connect(ui->CopierBtn, &QAction::triggered, this, &TFgrapheVariab::CopierItemClick);
    ui->CopierBtn->setEnabled(true);
    ui->CopierBtn->setMenu(CopyMenu);
    // The toolbar makes its own button for the action, and only that button has a popup mode.
    // MenuButtonPopup keeps the click for copying and leaves the menu to the arrow.
    if (auto* bouton = qobject_cast<QToolButton*>(ui->ToolBarGraphe->widgetForAction(ui->CopierBtn)))
        bouton->setPopupMode(QToolButton::MenuButtonPopup);
    // The lambda captures nothing, so the hook does not depend on this window staying alive.
    VersImprimanteGraphe = [](TgrapheTav& G, double HauteurGr, int& bas) { return G.VersImprimante(HauteurGr, bas); };

    // Intersections: both items say the same thing.
    for (QAction* item : {ui->IntersectionItem, ui->intersectionTer})
        connect(item, &QAction::triggered, this, [this](bool coche) { IntersectionItemClick(!coche); });

    // Bounds: after the model items, the reset and the hidden intersections item.
    BornesMenu->addAction(ui->RazBornes);
    BornesMenu->addAction(ui->IntersectionItem);
    connect(ui->RazBornes, &QAction::triggered, this, &TFgrapheVariab::RazBornesClick);

    MenuDessin->addAction(ui->DessinSupprimerItem);
    MenuDessin->addAction(ui->ProprietesDessin);
    connect(ui->DessinSupprimerItem, &QAction::triggered, this, &TFgrapheVariab::DessinDeleteItemClick);
    connect(ui->ProprietesDessin, &QAction::triggered, this, &TFgrapheVariab::DessinOptionsItemClick);
    connect(MenuIndicateur, &QMenu::aboutToShow, this, &TFgrapheVariab::MenuIndicateurPopup);

    // An action group is exclusive by default: checking one of the four items unchecks the others,
    // which VecteursItemClick relies on.
    auto* vecteurs = new QActionGroup(this);
    for (QAction* item : {ui->VitesseItem, ui->AccelerItem, ui->VitesseAccItem, ui->NoVecteursItem}) {
        vecteurs->addAction(item);
        VecteursMenu->addAction(item);
        connect(item, &QAction::triggered, this, [this, item] { VecteursItemClick(item); });
    }
    VecteursMenu->addSeparator();
    for (QAction* item : {ui->OptionsItemBis, ui->OptionsItem}) {
        VecteursMenu->addAction(item);
        // The Tag property holds the number of the ordinate to set. An action without it yields 0,
        // which OptionsItemClick refuses.
        connect(item, &QAction::triggered, this, [this, item] { OptionsItemClick(item->property("Tag").toInt()); });
    }
    VecteursMenu->addAction(ui->FildeferItem);
    connect(ui->FildeferItem, &QAction::triggered, this, &TFgrapheVariab::FildeferItemClick);
    connect(VecteursMenu, &QMenu::aboutToShow, this, &TFgrapheVariab::VecteursMenuPopup);
    ui->VecteursBtn->setMenu(VecteursMenu);
    // InstantPopup opens the menu on any click, as the button has no command of its own.
    if (auto* bouton = qobject_cast<QToolButton*>(ui->ToolBarGraphe->widgetForAction(ui->VecteursBtn)))
        bouton->setPopupMode(QToolButton::InstantPopup);
    ui->VecteursBtn->setVisible(false);

    // Buttons are looked up by object name, ToolButton1 to ToolButton12; a number without a button
    // is skipped.
    for (int n = 1; n <= nbreBoutonsGrandeurs; ++n) {
        auto* bouton = ui->ToolBarGrandeurs->findChild<QAbstractButton*>(QStringLiteral("ToolButton%1").arg(n));
        if (bouton == nullptr)
            continue;
        // The clicked signal answers the left button only, so right-button releases have to be
        // caught as events; FiltreBoutonsGrandeurs sorts them out.
        bouton->installEventFilter(this);
        connect(bouton, &QAbstractButton::clicked, this, [this, bouton] {
            // Cleared before the call because ToolButton1Click reads the flag to choose the axis
            // of the new ordinate.
            grandeurBoutonDroit = false;
            ToolButton1Click(bouton);
        });
    }
    // The activated signal comes from a choice by the user, not from setting the index in code, so
    // refilling the list does not change the abscissa.
    connect(ui->AbscisseCB, &QComboBox::activated, this, &TFgrapheVariab::AbscisseCBClick);
}

// Turns the release of the right button over a quantity button into a ToolButton1MouseUp call. It
// returns true to consume the event; every other event gets false and goes on to its normal
// handling.
bool TFgrapheVariab::FiltreBoutonsGrandeurs(QObject* objet, QEvent* evenement)
{
    // This test must come before the cast to QMouseEvent below, which is valid only for a mouse
    // event.
    if (evenement->type() != QEvent::MouseButtonRelease || objet->parent() != ui->ToolBarGrandeurs)
        return false;
    auto* bouton = qobject_cast<QAbstractButton*>(objet);
    const auto* souris = static_cast<QMouseEvent*>(evenement);
    if (bouton == nullptr || souris->button() != Qt::RightButton)
        return false;
    ToolButton1MouseUp(bouton, souris->button());
    return true;
}

// ---- Activation

void TFgrapheVariab::FormActivate()
{
    for (QAction* bouton : {ui->ModeleGrBtn, ui->BornesBtn})
        bouton->setVisible(true);
    // The button is searched by object name in the top-level window; when it is absent or not
    // checkable, nothing happens.
    if (auto* graphe = window()->findChild<QAction*>(QStringLiteral("GrapheBtn")); graphe != nullptr && graphe->isCheckable())
        graphe->setChecked(true);
    // The splitter is a sixth of an inch wide, so 96 dots per inch give 16 pixels. The division is
    // between integers, and the floor of 1 keeps the width from reaching zero.
    if (const QScreen* ecran = screen())
        SplitterModele()->setSize(std::max(static_cast<int>(ecran->logicalDotsPerInch()) / 6, 1));
}

// ---- Axes and crosshair menus

void TFgrapheVariab::MenuAxesPopup()
{
    // The marker items look at graph 1 whichever graph the menu was opened on, while the curve
    // name and the identification item further down follow the current graph.
    TgrapheTav& G1 = *Graphes[1];
    const TlisteEquivalence* marqueurs = MarqueursPage(G1);
    const bool avecMarqueurs = marqueurs != nullptr && marqueurs->Count() > 0;
    ui->TableauXYItem->setVisible(avecMarqueurs);
    ui->ViderXYItem->setVisible(avecMarqueurs);
    if (avecMarqueurs) {
        const TligneRappel premier = (*marqueurs)[0]->ligneRappel;
        const bool valeurs = premier == lrXdeY || premier == lrReticule;
        ui->TableauXYItem->setText(valeurs ? QStringLiteral("&Table of values")
                                           : QStringLiteral("&Table of tangents"));
        ui->ViderXYItem->setText(valeurs ? QStringLiteral("Reset values") : QStringLiteral("Reset tangents"));
    }
    // Fallback position for when no menu point was recorded: the corner of the menu, brought into
    // the coordinates of the paint box. isNull means both coordinates are zero.
    const QPoint p = PaintBox(indexGrCourant)->mapFromGlobal(MenuAxes->pos());
    NommeProprieteCourbe(*GrapheCourant, pointMenuLocal.isNull() ? p.x() : pointMenuLocal.x(),
                         pointMenuLocal.isNull() ? p.y() : pointMenuLocal.y());
    ui->AffIncertBis->setChecked(avecEllipse);
    const TgrapheTav& G = *GrapheCourant;
    // Telling curves apart makes sense only with several of them: superposed pages when there is
    // more than one page, or at least two ordinates. One page with one ordinate hides the item.
    const bool ident = (G.superposePage && NbrePages > 1) || G.NbreOrdonnee > 1;
    ui->IdentAction->setEnabled(ident);
    ui->IdentAction->setVisible(ident);
    // CreeDialoguesMarqueurs connects a second slot to the same signal with this same test. Change
    // both together, since the slot connected last decides.
    ui->SavePosItem->setVisible(Curseur == curReticule || Curseur == curReticuleData || Curseur == curEquivalence ||
                                Curseur == curReticuleDataNew);
}

void TFgrapheVariab::MenuReticulePopup()
{
    const TlisteEquivalence* marqueurs = MarqueursPage(*Graphes[1]);
    const bool avecMarqueurs = marqueurs != nullptr && marqueurs->Count() > 0;
    bool tangentes = false;
    // Every marker is examined here, not just the first as in MenuAxesPopup, so a single tangent
    // among values is enough to offer its reset.
    for (int i = 0; marqueurs != nullptr && i < marqueurs->Count(); ++i)
        tangentes = tangentes || EstTangente((*marqueurs)[i]->ligneRappel);
    // With the curReticuleDataNew cursor the table is offered even while the page has no marker.
    // The reset item copies this visibility, so it must be set afterwards.
    ui->tableauXYItemBis->setVisible(avecMarqueurs || Curseur == curReticuleDataNew);
    ui->ViderXYItemBis->setVisible(ui->tableauXYItemBis->isVisible());
    ui->ViderTangenteItem->setVisible(tangentes);
    QString outil;
    switch (Curseur) {
    case curReticule:
        outil = QStringLiteral("free crosshairs");
        break;
    case curReticuleData:
        outil = QStringLiteral("data crosshairs");
        break;
    case curEquivalence:
        outil = QStringLiteral("equivalence");
        break;
    case curReticuleModele:
        outil = QStringLiteral("fit crosshairs");
        break;
    case curReticuleDataNew:
        // The same cursor serves two purposes: an index of zero or more designates a model curve,
        // a negative one means the data curve is read.
        outil = indexCourbeModele >= 0 ? QStringLiteral("fit crosshairs") : QStringLiteral("smoothing crosshairs");
        break;
    default:
        break;
    }
    ui->FinReticuleItem->setText(QStringLiteral("End of ") + outil + QStringLiteral(" (ESC)"));
    // There is no fallback position here: without a recorded menu point the item keeps the name it
    // had.
    if (!pointMenuLocal.isNull())
        NommeProprieteCourbe(*GrapheCourant, pointMenuLocal.x(), pointMenuLocal.y());
}

// Opens the same dialog as AfficheCurseurModele, but leaves ligneRappelCourante and the model
// parameters untouched. The table is filled before it is shown.
void TFgrapheVariab::TableauXYItemClick()
{
    TCurseurModeleDlg& dialogue = CurseurModeleDlgCree(this);
    dialogue.Remplit();
    dialogue.show();
    dialogue.raise();
    InvalideGraphe(1);
}

namespace {

// Removes, on every page of G, the markers of the kinds `genre` accepts. Save keeps the markers:
// one taken away is a change Exit asks about.
template <typename Genre> void VideMarqueurs(TgrapheTav& G, Genre genre)
{
    // Starts at page 1, so list 0 is left alone, and stops at whichever is reached first, the last
    // page or the last list.
    for (int p = 1; p <= NbreMaxPages && p < nbreListesEquivalence; ++p) {
        TlisteEquivalence& liste = G.Equivalences[static_cast<std::size_t>(p)];
        // Goes backwards because Delete shifts the later markers down: going forwards would skip
        // the one after each removal.
        for (int i = liste.Count() - 1; i >= 0; --i)
            if (genre(liste[i]->ligneRappel)) {
                // The list owns its markers, so the current one has to be forgotten before Delete,
                // or the pointer would outlive it.
                if (G.EquivalenceCourante == liste[i])
                    G.EquivalenceCourante = nullptr;
                liste.Delete(i);
                if (pageCourante > 0)
                    modifDonnees = true;
            }
    }
}

} // namespace

void TFgrapheVariab::ViderTangenteItemClick()
{
    // isVisibleTo asks whether the graph would show if this window did, so a graph in use is still
    // cleared while the window itself is hidden. Graphs switched off keep their markers.
    for (int i = 1; i <= 3; ++i)
        if (PaintBox(i)->isVisibleTo(this)) {
            VideMarqueurs(*Graphes[static_cast<std::size_t>(i)], EstTangente);
            InvalideGraphe(i);
        }
}

void TFgrapheVariab::ViderXYItemClick()
{
    for (int i = 1; i <= 3; ++i)
        if (PaintBox(i)->isVisibleTo(this)) {
            VideMarqueurs(*Graphes[static_cast<std::size_t>(i)], EstValeur);
            InvalideGraphe(i);
        }
}

// etaitCoche is the state before the click: triggered carries the new state and the connections
// pass its opposite. Unchecking therefore removes the marks, and checking only updates the items
// and redraws.
void TFgrapheVariab::IntersectionItemClick(bool etaitCoche)
{
    // Save keeps the markers: the intersection marks taken away are a change Exit asks about.
    if (etaitCoche) {
        TgrapheTav& G = *Graphes[1];
        if (TlisteEquivalence* liste = MarqueursPage(G))
            for (int i = liste->Count() - 1; i >= 0; --i) {
                const Tequivalence* e = (*liste)[i];
                // Intersection marks are told from other lrReticule markers by a model index from
                // 2 to 4. Only those of the current page on graph 1 are removed.
                if (e->ligneRappel == lrReticule && e->indexModele >= 2 && e->indexModele <= 4) {
                    if (G.EquivalenceCourante == e)
                        G.EquivalenceCourante = nullptr;
                    liste->Delete(i);
                    modifDonnees = true;
                }
            }
    }
    // Both items are brought to the same state. setChecked does not emit triggered, so this
    // command is not called again.
    ui->IntersectionItem->setChecked(!etaitCoche);
    ui->intersectionTer->setChecked(!etaitCoche);
    InvalideGraphe(1);
}

// ---- Bounds

void TFgrapheVariab::RazBornesClick()
{
    Tpage* page = PageDe(pageCourante);
    if (page == nullptr)
        return;
    // The intervals and the fit go with the document: dropping them is a change to save.
    const auto debuts = page->Debut.valeurs;
    const auto fins = page->Fin.valeurs;
    // Has to be read before the flag is cleared on the next lines; dropping a computed fit counts
    // as a change even if the bounds stay equal.
    if (page->ModeleCalcule)
        modifDonnees = true;
    page->ModeleCalcule = false;
    page->ModeleErrone = false;
    for (TCodeIntervalle i = 1; i <= 4; ++i)
        ResetDebutFin(*page, i);
    // Compares with the values taken before the reset, so resetting bounds already at their
    // defaults does not by itself mark the document as changed.
    if (page->Debut.valeurs != debuts || page->Fin.valeurs != fins)
        modifDonnees = true;
    page->ResetPointActif();
    Graphes[1]->modif.fixe(gmModele, true);
    Graphes[1]->borneVisible = true;
    RepaintGraphe(1);
}

// ---- Annotations

void TFgrapheVariab::DessinDeleteItemClick()
{
    // Without a selected annotation, the one at the point where the menu was opened is taken; if
    // there is none, nothing is removed.
    TgrapheTav& G = *GrapheCourant;
    if (G.DessinCourant == nullptr)
        G.SetDessinCourant(pointMenuLocal.x(), pointMenuLocal.y());
    Tdessin* d = G.DessinCourant;
    if (d == nullptr)
        return;
    // The selection is dropped first, with d keeping the pointer, so the graph never refers to an
    // annotation being removed.
    G.DessinCourant = nullptr;
    G.SupprimeDessin(d);
    // Save keeps the annotations: one taken away is a change Exit asks about, as with its key.
    if (pageCourante > 0)
        modifDonnees = true;
    InvalideGraphe(indexGrCourant);
}

void TFgrapheVariab::DessinOptionsItemClick()
{
    TgrapheTav& G = *GrapheCourant;
    if (G.DessinCourant == nullptr)
        G.SetDessinCourant(pointMenuLocal.x(), pointMenuLocal.y());
    // LitOption reports whether the options were changed, and only then is there something to
    // save. The selection ends in either case.
    if (Tdessin* d = G.DessinCourant; d != nullptr && d->LitOption(&G))
        modifDonnees = true;
    InvalideGraphe(indexGrCourant);
    G.DessinCourant = nullptr;
}

// ---- Indicators

void TFgrapheVariab::MenuIndicateurPopup()
{
    // Rebuilt at each opening from the dialog's present list. The menu created these items itself,
    // so clear destroys them along with their connections.
    MenuIndicateur->clear();
    if (indicateurDlg == nullptr)
        return;
    const TlisteIndicateurs& liste = indicateurDlg->indicateurs;
    for (int i = 0; i < static_cast<int>(liste.size()); ++i) {
        const Tindicateur& ind = *liste[static_cast<std::size_t>(i)];
        // At most 15 significant digits and no trailing zeros: a pKa of 7.10 reads "(7.1)" after
        // the name.
        QAction* item = MenuIndicateur->addAction(ind.nom + QStringLiteral(" (") + QString::number(ind.pKa, 'g', 15) +
                                                  u')');
        item->setProperty("Tag", i);
        // The position is captured rather than a pointer; IndicateurItemClick checks it against
        // the list again before using it.
        connect(item, &QAction::triggered, this, [this, i] { IndicateurItemClick(i); });
    }
}

void TFgrapheVariab::IndicateurItemClick(int index)
{
    if (indicateurDlg == nullptr || index < 0 || index >= static_cast<int>(indicateurDlg->indicateurs.size()))
        return;
    // The dialog's list keeps ownership; the graph and the page only hold this plain pointer.
    Tindicateur* ind = indicateurDlg->indicateurs[static_cast<std::size_t>(index)].get();
    // Save keeps the indicator of the graph and of the page: another one is a change to save.
    Tpage* page = PageDe(pageCourante);
    // Choosing the indicator already in place changes nothing, so it leaves the document unmarked.
    // Without a page only the graph receives the indicator.
    if (page != nullptr && (Graphes[1]->indicateur != ind || page->indicateurP != ind))
        modifDonnees = true;
    Graphes[1]->indicateur = ind;
    if (page != nullptr)
        page->indicateurP = ind;
    InvalideGraphe(1);
}

// ---- Vectors

void TFgrapheVariab::VecteursMenuPopup()
{
    const TgrapheTav& G = *GrapheCourant;
    const TCoordonnee& c1 = G.coordonnee[1];
    const TCoordonnee& c2 = G.coordonnee[2];
    // Requires at least two curves and two different abscissas, the second one known. Pairs such
    // as x1,y1 and x2,y2 qualify; two ordinates over the same abscissa do not. Only then does the
    // second options item appear, and both are labelled with their pair.
    const bool filDeFer = G.courbes.Count() > 1 && c1.nomX != c2.nomX && IndexNom(c2.nomX) != grandeurInconnue;
    ui->FildeferItem->setVisible(filDeFer);
    ui->FildeferItem->setChecked(G.FilDeFer);
    ui->OptionsItemBis->setVisible(filDeFer);
    if (filDeFer) {
        ui->OptionsItem->setText(QStringLiteral("Options ") + c1.nomX + u',' + c1.nomY);
        ui->OptionsItemBis->setText(QStringLiteral("Options ") + c2.nomX + u',' + c2.nomY);
    } else {
        ui->OptionsItem->setText(QStringLiteral("Options"));
    }
}

void TFgrapheVariab::FildeferItemClick()
{
    GrapheCourant->FilDeFer = ui->FildeferItem->isChecked();
    InvalideGraphe(indexGrCourant);
}

void TFgrapheVariab::OptionsItemClick(int k)
{
    TgrapheTav& G = *GrapheCourant;
    if (k < 1 || k > maxOrdonnee)
        return;
    // Turns a stored code into its quantity, or null when the code lies outside the table.
    const auto grandeur = [](int code) {
        return code >= 0 && code < NbreGrandeurs ? tabGrandeurs[static_cast<TcodeGrandeur>(code)] : nullptr;
    };
    // Save keeps the vectors' settings: what OK changes of them is a change Exit asks about.
    const std::optional<TempreinteDocument> avant =
        pageCourante > 0 ? EmpreinteDocument() : std::optional<TempreinteDocument>{};
    // The dialog works on the quantities of ordinate k. Cancelling leaves before the comparison
    // and the redraw; on OK the document's fingerprint is compared with the earlier one, so
    // confirming without a change marks nothing.
    if (!ExecuteOptionsVitesse(this, grandeur(G.coordonnee[k].codeX), grandeur(G.coordonnee[k].codeY)))
        return;
    if (pageCourante > 0 && EmpreinteDocument() != avant)
        modifDonnees = true;
    InvalideGraphe(1);
}

namespace {

// The quantities the vectors of ordinate i need, as expression lines; the ordinate draws no
// vectors when they cannot be had.
void QuantitesVecteurs(TgrapheTav& G, int i, QStringList& lignes)
{
    TCoordonnee& c = G.coordonnee[i];
    // Two ordinates over quantity 0 are folded into one: (t, x) and (t, y) become (x, y). The name
    // x must move to the abscissa before y overwrites it. Lowering NbreOrdonnee to 1 also ends the
    // loop in VecteursItemClick, which rereads it, so the emptied second ordinate is not
    // processed.
    if (i == 1 && G.NbreOrdonnee == 2 && IndexNom(c.nomX) == 0) {
        // x(t) and y(t) against t: the vectors belong to the trajectory y(x).
        c.nomX = c.nomY;
        c.codeX = IndexNom(c.nomX);
        c.nomY = G.coordonnee[2].nomY;
        c.codeY = IndexNom(c.nomY);
        G.NbreOrdonnee = 1;
        G.coordonnee[2].nomX.clear();
        G.coordonnee[2].nomY.clear();
        G.OptionGraphe.fixe(OgOrthonorme, true);
    }
    const TcodeGrandeur x = IndexNom(c.nomX);
    const TcodeGrandeur y = IndexNom(c.nomY);
    // Vectors need a known abscissa other than quantity 0 and a known ordinate. The count test
    // also protects the reading of tabGrandeurs[0], whose name serves as the variable of every
    // Diff.
    if (x == grandeurInconnue || x == 0 || y == grandeurInconnue || NbreGrandeurs == 0) {
        c.Trace.fixe(trVitesse, false);
        c.Trace.fixe(trAcceleration, false);
        return;
    }
    const QString nomT = tabGrandeurs[0]->nom;
    // Returns the name of the derivative, reusing the quantity if it exists. Otherwise it adds a
    // line: for "x" over "t", "vx=Diff(x,t)". It only ever sets cree to true, so the caller resets
    // it between velocity and acceleration.
    const auto derivee = [&lignes, &nomT](const QString& nomPosition, TcodeGrandeur existante, const QString& lettre,
                                          const QString& deQuoi, bool& cree) {
        if (existante != grandeurInconnue && tabGrandeurs[existante] != nullptr)
            return tabGrandeurs[existante]->nom;
        const QString nom = lettre + NomSansPrime(nomPosition);
        lignes << nom + QStringLiteral("=Diff(") + deQuoi + u',' + nomT + u')';
        cree = true;
        return nom;
    };
    bool creeX = false;
    bool creeY = false;
    const QString nomX = tabGrandeurs[x]->nom;
    const QString nomY = tabGrandeurs[y]->nom;
    const QString vx = derivee(nomX, IndexVitesse(nomX), QStringLiteral("v"), NomSansPrime(nomX), creeX);
    const QString vy = derivee(nomY, IndexVitesse(nomY), QStringLiteral("v"), NomSansPrime(nomY), creeY);
    // The norm is added only when both components are new: vx and vy give "v=Sqrt(vx^2+vy^2)". If
    // one of them already existed, no norm line is written.
    if (creeX && creeY)
        lignes << NomNorme(vx) + QStringLiteral("=Sqrt(") + vx + QStringLiteral("^2+") + vy + QStringLiteral("^2)");
    // Velocities are prepared even when only accelerations were asked for, since those derive from
    // them. Ordinate 1 is consulted because VecteursItemClick has copied its trace to the others.
    if (!G.coordonnee[1].Trace.contient(trAcceleration))
        return;
    creeX = false;
    creeY = false;
    // Derives from the velocity name obtained above, whether found or created, giving
    // "ax=Diff(vx,t)". Its line therefore follows the one that defines vx.
    const QString ax = derivee(nomX, IndexAcceleration(nomX), QStringLiteral("a"), vx, creeX);
    const QString ay = derivee(nomY, IndexAcceleration(nomY), QStringLiteral("a"), vy, creeY);
    if (creeX && creeY)
        lignes << NomNorme(ax) + QStringLiteral("=Sqrt(") + ax + QStringLiteral("^2+") + ay + QStringLiteral("^2)");
}

} // namespace

void TFgrapheVariab::VecteursItemClick(QAction* item)
{
    TgrapheTav& G = *GrapheCourant;
    item->setChecked(true);
    TsetTrace& trace = G.coordonnee[1].Trace;
    const bool vitesse = item == ui->VitesseItem || item == ui->VitesseAccItem;
    const bool acceleration = item == ui->AccelerItem || item == ui->VitesseAccItem;
    trace.fixe(trVitesse, vitesse);
    trace.fixe(trAcceleration, acceleration);
    // The whole trace set is copied, so the other ordinates also take the remaining flags of the
    // first. This must precede QuantitesVecteurs, which may switch vectors off for a single
    // ordinate.
    for (int i = 2; i <= G.NbreOrdonnee && i <= maxOrdonnee; ++i)
        G.coordonnee[i].Trace = trace;
    if (vitesse || acceleration) {
        QStringList lignes;
        for (int i = 1; i <= G.NbreOrdonnee && i <= maxOrdonnee; ++i)
            QuantitesVecteurs(G, i, lignes);
        if (!lignes.isEmpty()) {
            // The quantities window compiles them; the user goes on working on the graph.
            auto* sousFenetre = qobject_cast<QMdiSubWindow*>(parentWidget());
            // Noted before recompiling, which may bring another window forward. The graph is
            // reactivated afterwards only if it was active, once the pending events have been
            // handled.
            const bool actif = sousFenetre != nullptr && sousFenetre->mdiArea() != nullptr &&
                               sousFenetre->mdiArea()->activeSubWindow() == sousFenetre;
            AjouteLignesMemoValeurs(lignes);
            RecompileValeurs();
            QCoreApplication::processEvents();
            if (actif)
                sousFenetre->mdiArea()->setActiveSubWindow(sousFenetre);
        }
    }
    G.modif.fixe(gmXY, true);
    RepaintGraphe(indexGrCourant);
}

// ---- Quick choice of the ordinates and of the abscissa

void TFgrapheVariab::ToolButton1MouseUp(QAbstractButton* bouton, Qt::MouseButton Button)
{
    // The flag must be set before the call, because ToolButton1Click reads it and clears it on
    // leaving. Any button but the right one does nothing more here.
    grandeurBoutonDroit = Button == Qt::RightButton;
    if (grandeurBoutonDroit)
        ToolButton1Click(bouton);
}

// Works as a switch: a quantity already drawn as an ordinate is removed, any other is added.
void TFgrapheVariab::ToolButton1Click(QAbstractButton* bouton)
{
    TgrapheTav& G = *GrapheCourant;
    const int code = bouton->property("Tag").toInt();
    if (code < 0 || code >= NbreGrandeurs || tabGrandeurs[static_cast<TcodeGrandeur>(code)] == nullptr) {
        grandeurBoutonDroit = false;
        return;
    }
    int existante = 0;
    // A removed ordinate keeps its codeY and loses only its names. Without the test on nomY it
    // would still count as drawn, and the quantity could not be added again.
    for (int i = 1; i <= G.NbreOrdonnee && i <= maxOrdonnee; ++i)
        if (G.coordonnee[i].codeY == code && !G.coordonnee[i].nomY.isEmpty())
            existante = i;
    if (existante > 0) {
        G.coordonnee[existante].nomX.clear();
        G.coordonnee[existante].nomY.clear();
    } else {
        // Six ordinates already: the new one replaces the first, and the colours of the others
        // are taken.
        const bool remplace = G.NbreOrdonnee >= maxOrdonnee;
        // With 2 ordinates the new one is number 3 and the colours of 1 and 2 are taken. When all
        // places are used it becomes number 1, and those of 2 to maxOrdonnee are taken.
        const int n = remplace ? 1 : G.NbreOrdonnee + 1;
        const int premierPris = remplace ? 2 : 1;
        const int dernierPris = remplace ? maxOrdonnee : n - 1;
        G.NbreOrdonnee = std::max(G.NbreOrdonnee, n);
        TCoordonnee& c = G.coordonnee[n];
        const TCoordonnee& c1 = G.coordonnee[1];
        c.codeY = code;
        c.nomY = tabGrandeurs[static_cast<TcodeGrandeur>(code)]->nom;
        // A further ordinate shares the abscissa and the drawing style of the first. Number 1
        // keeps what its own place already holds.
        if (n > 1) {
            c.codeX = c1.codeX;
            c.nomX = c1.nomX;
            c.Trace = c1.Trace;
            c.Ligne = c1.Ligne;
        }
        // The right button puts the new ordinate on world 2, the left one on mondeY.
        c.iMondeC = grandeurBoutonDroit ? TindiceMonde{2} : mondeY;
        // Takes the first colour no other ordinate uses, with the motif of the same rank: if 1 and
        // 3 are taken, it is 2. At most maxOrdonnee - 1 are taken, so one remains as long as the
        // table's colours differ.
        for (int j = 1; j <= maxOrdonnee; ++j) {
            bool prise = false;
            for (int k = premierPris; k <= dernierPris; ++k)
                prise = prise || G.coordonnee[k].couleur == couleurOrdonnee[static_cast<std::size_t>(j)];
            if (!prise) {
                c.couleur = couleurOrdonnee[static_cast<std::size_t>(j)];
                c.Motif = motifOrdonnee[static_cast<std::size_t>(j)];
                break;
            }
        }
    }
    G.modif.fixe(gmXY, true);
    RepaintGraphe(indexGrCourant);
    grandeurBoutonDroit = false;
}

void TFgrapheVariab::AbscisseCBClick()
{
    const TcodeGrandeur code = IndexNom(ui->AbscisseCB->currentText());
    TgrapheTav& G1 = *Graphes[1];
    // An unknown name must stop here, before it serves as an index into tabGrandeurs. Choosing the
    // present abscissa again causes no redraw.
    if (code == grandeurInconnue || code == G1.coordonnee[1].codeX)
        return;
    // Every ordinate of graph 1 receives the new abscissa, code and name together, since other
    // commands read one or the other.
    for (int i = 1; i <= G1.NbreOrdonnee && i <= maxOrdonnee; ++i) {
        G1.coordonnee[i].codeX = code;
        G1.coordonnee[i].nomX = tabGrandeurs[code]->nom;
    }
    G1.modif.fixe(gmXY, true);
    RepaintGraphe(indexGrCourant);
}
