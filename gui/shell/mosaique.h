#pragma once
// The places of the windows of a tiled layout. The vertical tile puts the windows side by side and
// the horizontal tile one under the other, as long as each window gets the least size it needs;
// with more windows than that, the vertical tile makes columns of several windows and the
// horizontal tile rows of several windows, as few as give each window its least size, or as near
// to it as the area allows.
#include <QRect>
#include <QSize>

#include <vector>

class QScrollArea;
class QTabWidget;
class QWidget;

// The least size of the graphs of a child window: a window in a layout keeps at least that much
// for each graph it shows, once its panels have given way.
inline constexpr QSize tailleTraceMinimale(200, 150);
// The width down to which a window's side panel (a fit panel, a table of results) narrows before
// its graph goes below tailleTraceMinimale.
inline constexpr int largeurPanneauCede = 100;

// The places, in the order of `minimums` (the least size of each window, its frame included), of
// windows tiled over `zone`: vertically (disposition 2) or horizontally (3).
std::vector<QRect> PlacesMosaique(int disposition, const QRect& zone, const std::vector<QSize>& minimums);

// Puts the items of a panel's box layout, from the one at `premier` on, into a scroll area that
// takes their place in the panel: where the panel is shorter or narrower than they need, each
// keeps its least size and the panel scrolls, rather than squeezing them over one another. The
// scroll area is named after the panel with "Defil", its content with "Contenu".
QScrollArea* PanneauDefilant(QWidget* panneau, int premier = 0);

// Gives a tab widget a strip of tabs that scrolls, in place of its own bar: where the widget is
// too short (or narrow) for its tabs, each tab stays whole and the strip scrolls along, rather
// than the tabs slipping under scroll buttons or past the edge. The strip follows the widget's
// current tab and the tabs it has when it is made; the widget and its strip share a new parent
// in the widget's place, named after it with "Ensemble", the strip with "Defil" and its bar with
// "Onglets".
QScrollArea* OngletsDefilants(QTabWidget* onglets);

// Shows or hides a tab of a tab widget, and the same tab of its strip where it has one.
void MontreOnglet(QTabWidget* onglets, int index, bool visible);

// The heights of the model text and of the fit controls of a fit panel `hauteur` high, from those
// they would have (`texte`, `ajuste`): the fit controls give way while the results below keep
// `place`, and both come down to a third of the panel when even that leaves too little. Neither
// goes below its least height (`texteMin`, `ajusteMin`): past that, the panel scrolls.
struct ThauteursModele {
    int texte;
    int ajuste;
};
ThauteursModele HauteursPanneauModele(int hauteur, int texte, int ajuste, int place, int texteMin,
                                      int ajusteMin);
