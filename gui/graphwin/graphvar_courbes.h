#pragma once
// From the curve settings of a graph and the document to the curves the graph plots: one data
// curve per setting and page, sharing the page's columns, and the curves that go with it (fit
// intervals, model curves, confidence and prediction bands, smoothed data, curves of the models
// defined by ":=", texts of text quantities). Model curves are only made here: their values are
// computed when the graph paints.
//
// The routines work on a graph object and the document alone, so that they run without a window;
// the variables graph window calls them for its three graphs.
#include "fit/modelisation.h"
#include "util/tavutil_couleurs.h"

#include <functional>

class TgrapheTav;
class TCourbe;

// What the window tells the curve builder.
struct TcontexteCourbes {
    // The main graph: the polar layout of a document with "Longitude" is always given to it.
    TgrapheTav* graphe1 = nullptr;
    TsetEtatModele etatModele;
    // The modelling panel is open.
    bool modeleOuvert = false;
    // Colours the line of fitted model k in the model text; nothing when empty.
    std::function<void(int k, TColor couleur)> coloreModele;
};

// What the check of the settings found.
struct TbilanVerif {
    // A kept setting has a quantity with uncertainties: the uncertainty commands are offered.
    bool incertitudes = false;
    // No setting was kept and the default one was made: the standard mouse tool is taken again.
    bool defaut = false;
};

// What the build tells the window back.
struct TbilanCourbes {
    TbilanVerif verif;
    // The current page was to be sorted: the quantities window refreshes its table.
    bool grilleATrier = false;
    // For graph 1: the position, among the document's variables, of setting 1's abscissa; -1
    // when none.
    int abscisse = -1;
};

// The curve of model 1 on the current page (or of the implicit model), and its index in the
// main graph's curves (-1 when none); the marker table moves the index to the model curve it
// works on.
extern TCourbe* courbeModele;
extern int indexCourbeModele;

// Checks the six settings of G and packs the valid ones at the front; with none left, makes the
// default ones from the document's variables. Clears avecEllipse when no kept quantity has
// uncertainties.
TbilanVerif VerifCoordonnee(TgrapheTav& G, const TcontexteCourbes& contexte);

// Appends to G's curves (emptied by the caller) those of its settings on the document; indexGr
// is G's place in the window (1..3).
TbilanCourbes SetCoordonnee(TgrapheTav& G, int indexGr, const TcontexteCourbes& contexte);

// The curves of an animated graph, G's curves emptied first: for each of its settings a curve on
// the current page (and on every other active page when G superposes them) taking the setting's
// plot modes, with the page's model curves when the setting draws its line as the model; a
// setting on a constant gets vectors of its own, one entry a row. The curve made last for a
// setting takes its look.
void AjouteCourbesAnimation(TgrapheTav& G, const TcontexteCourbes& contexte);

// After a recalculation of the current page that kept its columns in place: the curves of G on
// that page span its rows again, and the vectors made for curves on constants are filled anew.
void RafraichitCourbesAnimation(TgrapheTav& G);
