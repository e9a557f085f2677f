#pragma once
// A marker set on the marker curve of a graph: an equivalence point found by parallel tangents,
// a single tangent, a value read with guide lines, a gap or a slope. Each page's marker list of
// the graph owns its markers; the graph owns one spare marker besides.
#include "graph/dessin.h"
#include "util/maths_vecteur.h"
#include "util/tavutil_messages.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class Tgrandeur;

// Factor from the slope read on the graph to the slope in coherent SI units, set with the marker
// curve (1 unless SI units are active).
extern double facteurPente;

// Defines a quantity by the line given ("derpH=d(pH)/d(V)"): the quantities window appends it to
// its expressions and compiles them. False when there is no quantities window to take it; the
// derivative quantity is then made by the document itself. Tests put a recorder in its place.
extern std::function<bool(const QString& ligne)> ajouteLigneExpressions;
// What ajouteLigneExpressions does in the program.
bool AjouteLigneFValeurs(const QString& ligne);

class Tequivalence : public Tdessin {
public:
    // Construction points (x1, y1) and (x2, y2), marker point (ve, phe) and slope pente.
    Tequivalence(double x1, double y1, double x2, double y2, double ve, double phe, double pente,
                 TgrapheTav* graphe);
    // An empty marker, to be filled from a document.
    static std::unique_ptr<Tequivalence> CreateVide(TgrapheTav* graphe);

    // The marker point and the slope from row i of the marker curve.
    void SetValeurEquivalence(int i);
    // Drags one part of a movable marker to pixel (x, y); true when the marker changed. A point
    // may not come within 64 pixels of the other one, nor a slope handle within 16 pixels
    // (along either axis) of the point its tangent goes through.
    bool Modif(int x, int y, TselectEquivalence selectEq);

    // Draws the marker on its graph's canvas; an equivalence found by parallel tangents is first
    // built again from its two rows. correcte tells whether the drawing was completed.
    void Draw();
    // The marker's tangent with the inverting pen: drawn twice, it leaves the picture as it was.
    void DrawFugitif();
    // Appends the marker's TikZ lines, in the axis coordinates of a pgfplots picture.
    void DrawLatex(QStringList& latexStr);
    // The slope of the tangent at the marker point as the graph shows it, the unit of its label
    // (TgrapheTav::SetUnitePente): dlog(y)/dlog(x) on log-log scales, dlog(y)/dx on a log
    // ordinate and so on; the slope itself on linear scales and on a polar graph.
    double PenteEcran() const;
    // The colour the marker is drawn and exported in, from the options of the moment. The colour
    // it holds is the one its document gave it, which a save writes back unchanged: a paint is
    // no change of the document.
    TColor CouleurMarque() const;

    // Lines that Store writes.
    static constexpr int NbreData() { return 10; }
    // Writes the marker to the document's text file at the current position.
    void Store() const;
    // Reads it back, the section head line being the current line; lines beyond the ten known
    // ones are skipped. Raises EInOutError when a number line cannot be read.
    void Load();
    void StoreXML(QXmlStreamWriter& ANode) const;
    void LoadXML(QXmlStreamReader& ANode);

    double pente = 0; // slope of the tangents, world mondepH per unit of world 0
    double ve = 0;    // marker point
    double phe = 0;
    int vei = 0; // its pixel
    int phei = 0;
    bool correcte = false;     // the last drawing was completed
    Tgrandeur* varY = nullptr; // ordinate quantity of the marker curve
    TindiceMonde mondepH = mondeY;
    TligneRappel ligneRappel = lrEquivalence;
    int indexModele = 0;
    QString commentaire;
    int index1 = 0; // rows of the two construction points on the marker curve
    int index2 = 0;

private:
    // (ve, phe) := the point between the construction points weighted by the stoichiometric
    // coefficients.
    void PointPondere();
    // The automatic construction of an equivalence marker from its rows; false when it cannot
    // be made, and then nothing is drawn.
    bool Construit();
    void DrawTangentes();
};

// Ordering of a marker list by abscissa.
int ComparerEquivalences(const Tequivalence& item1, const Tequivalence& item2);

// Where the line of slope pente through (ve0, phe0) meets the line of the data segment from row k
// to row k + 1 of X and Y: (ve, phe). True when that point lies on the segment, ends included.
bool CoupeSegment(const TVecteur& X, const TVecteur& Y, int k, double pente, double ve0, double phe0,
                  double& ve, double& phe);

// A value of the derivative quantity of y against x as a slope in the units the columns of x and
// y are held in: with SI units active the derivative quantity holds its values in coherent units,
// whereas the columns keep the units they were typed in.
double PenteDesColonnes(double derivee, const Tgrandeur* x, const Tgrandeur* y);
// The other way: a slope read on the columns as a value of the derivative quantity.
double DeriveeDeLaPente(double pente, const Tgrandeur* x, const Tgrandeur* y);

// The point between (x1, y1) and (x2, y2) weighted by the stoichiometric coefficients of the
// beaker and of the burette.
void PointStoechiometrique(double x1, double y1, double x2, double y2, double& ve, double& phe);
