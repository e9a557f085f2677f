#pragma once
// The predefined model kinds of the graph windows (straight lines, sine waves, exponentials,
// filter responses...). A kind becomes ordinary model text in the expression language, with
// parameter names that do not collide with the document's quantities; the object of a model
// line also keeps the kind's parameter values and up to four handle points that the user drags
// on the graph to shape the curve before a fit.
//
// Nothing here draws or knows the graph object: a model reaches its graph through
// TgrapheModeleGr, which the graph windows fill in over their graph and tests with fixed worlds.
#include "model/compile_types.h"
#include "util/maths_vecteur.h"
#include "util/tavutil_couleurs.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>

// The kinds, in their fixed order: the ordinals are the tags of the buttons of the model
// dialogs.
enum TgenreModeleGr : std::uint8_t {
    mgAffine,
    mgParabolique,
    mgSinus,
    mgSinusAmorti,
    mgEchelon,
    mgPuissance,
    mgSinusDiverge,
    mgRadio,
    mgManuel,
    mgQualite,
    mgPasseBas1,
    mgPasseHaut1,
    mgPasseBande,
    mgPasseBas2,
    mgPasseHaut2,
    mgHyperbolique,
    mgLineaire,
    mgSigmoide,
    mgGauss,
    mgLorentz,
    mgAffineDouble,
    mgLogistique,
    mgDoubleExponentielle
};
inline constexpr int NbreGenresModeleGr = mgDoubleExponentielle + 1;

// Handle points used by each kind (0..4).
inline constexpr std::array<int, NbreGenresModeleGr> NbrePointsGr{2, 3, 2, 3, 1, 2, 3, 1, 0, 3, 1, 1,
                                                                  2, 2, 2, 2, 1, 2, 2, 2, 4, 2, 2};
// Parameter slots transferred to and from the document by each kind (0..5).
inline constexpr std::array<int, NbreGenresModeleGr> NbreParamGr{2, 3, 4, 5, 2, 2, 5, 2, 0, 5, 2, 2,
                                                                 3, 3, 3, 2, 1, 4, 3, 3, 4, 3, 3};

// Up to four handle points, numbered 1..4.
inline constexpr int NbreMaxPointsGr = 4;
// Half the side of the square of a handle point, and the city-block reach of the mouse.
inline constexpr int demiCotePointGr = 5;

// One ordinate of a graph as a model reads it: the names of its abscissa and ordinate
// quantities and the world of the ordinate.
struct TordonneeModeleGr {
    QString nomX;
    QString nomY;
    int iMondeC = 1;
};

// The graph a predefined model belongs to. Worlds are numbered as in the graph: 0 the
// abscissa, 1..10 the ordinate worlds.
class TgrapheModeleGr {
public:
    virtual ~TgrapheModeleGr() = default;
    // Ordinates shown, and the record of ordinate i (1..6).
    virtual int NbreOrdonnee() const = 0;
    virtual TordonneeModeleGr Ordonnee(int i) const = 0;
    // Pixel to physical point (abscissa on world 0, ordinate on world monde), and back.
    virtual void MondeRT(int xi, int yi, int monde, double& xr, double& yr) const = 0;
    virtual void WindowRT(double xr, double yr, int monde, int& xi, int& yi) const = 0;
    // The left and right edges of the plot, in pixels.
    virtual int LimiteGauche() const = 0;
    virtual int LimiteDroite() const = 0;
    // Inverts the square of 10 pixels centred on (x, y) in colour couleur, over what the graph
    // shows: inverting it again at the same place leaves the picture as it was.
    virtual void InverseCarre(int x, int y, TColor couleur) = 0;
};

// One predefined model of a graph window: one model line of the window.
class TmodeleGr {
public:
    TmodeleGr();
    ~TmodeleGr();

    QStringList Expression; // the model text lines of the kind, built by Init
    TgenreModeleGr Genre = mgAffine;
    TgrapheModeleGr* Graphe = nullptr;                    // not owned
    TtableauBorne<int, 1, NbreMaxPointsGr> Xi{}, Yi{};    // handle points, pixels
    TtableauBorne<double, 1, NbreMaxPointsGr> Xs{}, Ys{}; // the same, physical values
    bool modeleOK = false;                                // the last estimate or handle move succeeded
    TmatriceLigne parametreGr{};                          // slot i holds the value of nomParam[i]
    int mondeGr = 0;                                      // the graph world of the model's ordinate
    int numeroModele = 1;                                 // 1..4
    QString nX, nY;                                       // abscissa and ordinate quantities
    TtableauBorne<QString, 1, 5> nomParam;
    TColor couleur = clBlack; // colour of the handle points, that of the model line
    double tOrigine = 0;
    // The step response took its offset form y = a + b·exp(-x/τ): its time constant is in
    // slot 3, so three values go to the page and the handle point reads τ from slot 3.
    bool echelonDecale = false;

    // Sets the kind, the graph, the model number (1 when Numero is outside 1..4), the
    // quantity names from ordinate indiceCoord of the graph (ordinate 1 when there is no such
    // ordinate), the parameter names and the model text. The values and handle points stay.
    void Init(TgenreModeleGr Agenre, TgrapheModeleGr* Agraphe, int Numero, int indiceCoord);

    // Estimates the parameters from the data of the current page over rows debut..fin, moving
    // the bounds past the rows where the abscissa or the ordinate is missing at either end, and
    // places the handle points. modeleOK tells whether the data can be described by the kind.
    void InitialiseParametre(int& debut, int& fin);
    // The same over rows debut..fin of the columns x and y (one point per page for the
    // parameter graph).
    void InitialiseParametre(const TVecteur& x, const TVecteur& y, int& debut, int& fin);

    // The number of parameter slots transferred to and from the document.
    int NbreParam() const;

    // ---- Handle points

    // Places the handle points on the curve of the present parameters.
    void AffecteTout();
    // Moves point index to pixel (X, Y), held within the plot's width, and computes the
    // parameters from the points; modeleOK tells whether that succeeded.
    void AffecteUnPoint(int index, int X, int Y);
    // The point under pixel (x, y), 0 when none.
    int GetIndex(int x, int y) const;
    // The hint of point index; empty when it has none.
    QString GetHint(int index) const;
    // Draws the square of point index, or erases it when it is drawn there already; a point
    // the parameters leave undefined (NaN or infinite) is not drawn.
    void dessineUnPoint(int index);
    void dessineTout();

    // ---- Parameter values and the document

    // Copies the values into p (a page's fitted parameters), slot by slot, for the slots
    // whose name is a fitted parameter now.
    void GetParametres(TtableauBorne<double, 1, NbreMaxParam>& p) const;
    // The reverse copy, then the handle points follow.
    void SetParametres(const TtableauBorne<double, 1, NbreMaxParam>& p);
    // The same with the current values of the global parameters.
    void GetParamGlb() const;
    void SetParamGlb();

private:
    // The kind's rule that computes the parameters from the points; index is the point moved.
    void ParametresDesPoints(int index);
    // Model text of a template: {x}, {y}, {p1}..{p5}, {trig} and {w} replaced.
    QString Texte(const QString& modele) const;
};

// The name a parameter of a new model takes: nom when no quantity, fitted parameter or global
// parameter bears it; otherwise nom followed by the digits of Numero, twice when once is not
// enough.
QString NomParametreLibre(const QString& nom, int Numero);

// How the predefined models switch the document to radians before building a text that needs
// them: the quantities window installs its switch (force: without a question). Until one is
// installed only the angle mode changes.
void FixePassageEnRadianModeleGr(std::function<void(bool force)> passage);

// The predefined models of the variables graph window and of the parameter graph window, one
// per model line.
extern TtableauBorne<TmodeleGr, 1, NbreMaxModeles> modelesGraphiques;
extern TtableauBorne<TmodeleGr, 1, NbreMaxModeles> modelesGraphiquesGlb;
