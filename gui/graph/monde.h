#pragma once
// The scale of one axis of a graph (a world) and the scale of its velocity and acceleration
// vectors. Pure arithmetic: nothing here draws or needs a paint device.
//
// A world works in scale space: a physical value v becomes the scale value s by its graduation
// (linear v, logarithmic log10 v, inverse 1/v, decibel 20·log10 v, bits v); the pixel of s is
// Round(a·s + b), halves to even. Ordinate worlds have a negative a unless the axis is reversed.
#include "graph/typesgraphe.h"
#include "util/enumerations.h"
#include "util/maths_vecteur.h"
#include "util/tavutil_texte.h"

#include <QString>

class Tgrandeur;

// Pixel codes of positions that are not drawn.
inline constexpr int pixelInvalide = -100; // NaN or infinite
inline constexpr int pixelAuDela = -200;   // beyond maxiInt
inline constexpr int pixelEnDeca = -300;   // below miniInt

// A log axis was asked for values at or below zero: the world fell back to a linear scale.
// The owning window warns once after painting and clears it.
extern bool erreurEchelleLog;

class Tmonde {
public:
    // The defaults, then raz(false).
    Tmonde();

    double minDefaut = 0; // range in physical values kept for manual scaling and zoom
    double maxDefaut = 1;
    int miniInt = 0; // pixel limits reported by affecteEntier
    int maxiInt = 0;
    double mini = 0; // range in scale space
    double maxi = 0;
    bool horizontal = false; // the abscissa
    bool axeInverse = false;
    double miniOrtho = 0; // range shown after an orthonormal or polar adjustment
    double maxiOrtho = 0;
    double MinidB = 1e-6; // smallest value shown on a dB scale
    double a = 1;         // pixel = a·s + b
    double b = 0;
    double az = 0; // a and b zoomed by SetZoom
    double bz = 0;
    int ecartBit = 0; // bits scale: distance between lanes, height of a 1, number of lanes
    int valeurBit = 0;
    int nombreBits = 0;
    Tgraduation Graduation = gLin;
    bool defini = false; // the range is valid
    bool zeroInclus = true;
    bool autoTick = true;
    Tgrandeur* Axe = nullptr; // quantity shown on the axis; not owned
    double deltaAxe = 0;      // graduation step
    double Fexposant = 1;     // power of ten by which the labels are divided
    double pointDebut = 0;    // first graduated value
    int Nticks = 0;           // minor ticks
    int TickDebut = 0;        // index of the first minor tick
    bool graduationPiActive = false;
    int NbreChiffres = 0; // characters of the widest label
    int NbreDecimal = 0;
    TstrListe TitreAxe; // lines of the axis title
    int xTitre = 0;
    int yTitre = 0;
    int courbeBottom = 0; // pixel rows of the world's band (ordinate worlds)
    int courbeTop = 0;
    QString formatDuree; // date and time format of the labels
    double ArrondiAxe = 1;
    bool Orthonorme = false;
    bool Polaire = false;

    // Forgets the range. Non-linear scales and date or time axes do not start from zero; a
    // polar world does (and is never reversed) unless its scale is not linear.
    void raz(bool IsPolaire);
    // Takes x into the range: a new maximum, or else a new minimum.
    void affecteMinMax(double x);
    // Widens the range to hold the valid values of V[Debut..Fin]. Always true.
    bool Trouve(const TVecteur& V, int Debut, int Fin);
    // The same with the extremes of V[Debut..Fin] already found by Extremes: curves that share
    // their abscissa scan its column once.
    bool Trouve(double max, double min);
    // The extremes of the values of V[Debut..Fin] as Trouve takes them; false for an empty range.
    static bool Extremes(const TVecteur& V, int Debut, int Fin, double& max, double& min);
    // A world without a usable range gets a minimal one.
    void setDefaut();
    // Manual range in physical values, in either order; (0, 1) leaves the world undefined.
    void SetMinMaxDefaut(double min, double max);
    // minDefaut and maxDefaut from the range in scale space.
    void GetMinMaxDefaut();
    // Pixel of scale value r, or one of the codes pixelInvalide, pixelAuDela, pixelEnDeca.
    int affecteEntier(double r) const;
    void SetZoom(int y0, int zoom);

    // ---- Graduation, once the range and the map are known

    // Chooses the tick step, the ticks per labelled step, the first tick, the power of ten
    // taken out of the labels and the label width; grandAxe allows denser steps.
    void setDelta(bool grandAxe);
    // The graduation of a world without quantity, or whose quantity is shown in a unit of its
    // own choosing.
    void setDeltaImpose();
    // The label of graduated value x (a physical value on a log scale).
    QString FormatMonde(double x) const;
    // Significant digits that keep the values of a linear world apart at a hundredth of its
    // graduation step when a LaTeX picture writes them: 4, more where the values differ only in
    // their last digits (the day counts of dates, an offset signal); at most 15.
    int ChiffresLatex() const;
    // Value v of this world (divided by its Fexposant) as a picture writes it.
    QString TexteLatex(double v) const;

private:
    // The fixed ranges of a log, dB or inverse scale whose conversion gave no finite value.
    void rangeFixe();
    // Calendar-like steps of a duration axis (seconds) and of a date axis (days); false when
    // the range gives no usable step, and the ordinary graduation then applies.
    bool graduationDuree();
    bool graduationDate();
    // Labels of pattern `format` rounded to `arrondi`, every `pas` from a multiple of it.
    bool AppliquePasCalendrier(double pas, const QString& format, double arrondi);
    // Steps of 15° multiples, and of π/12 multiples.
    void graduationDegre();
    void graduationRadian();
};

// Scale value of a physical abscissa on world m: only log and inverse scales transform it.
double VersEchelleX(const Tmonde& m, double x);
// Physical value of scale value s of world m.
double VersPhysique(const Tmonde& m, double s);

// Scale of the velocity (vitesse) or acceleration vectors of a graph.
class TmondeVecteur {
public:
    double maxi = 0; // largest absolute component found
    double ax = 0;   // pixels per unit of the components
    double ay = 0;
    bool defini = false;
    bool vitesse = true;
    bool echelleTrace = false; // the scale legend was drawn
    int Dimension = 0;         // plot height plus plot width, pixels
    double echelle = 0;        // round value 1, 2 or 5 × 10^n of the scale legend
    TindiceMonde MondeOrd = mondeY;

    void raz();
    // Takes the rows 0..Nbre-1 where both components are valid into maxi, and chooses the
    // legend value.
    void Trouve(const TVecteur& Vx, const TVecteur& Vy, int Nbre);
    // Pixel lengths of a vector; a component that cannot be converted gives pixelInvalide.
    void GetEntier(double x, double y, int& xi, int& yi) const;
    // Cartesian components of the polar velocity (or acceleration) at angle teta, radians, of
    // a point at radius r with time derivatives rp, rs of r and tetap, tetas of teta.
    void GetPolaire(double r, double teta, double rp, double tetap, double rs, double tetas, double& x,
                    double& y) const;
};

// Round(x), halves to even, as a pixel; pixelInvalide when x is not finite or beyond the
// integers.
int ArrondiPixel(double x);

// Floor, Ceil and Round (halves to even) of a real as an integer, held within the integers; 0
// for NaN. A degenerate range then gives a useless graduation rather than undefined behaviour.
int PlancherEntier(double x);
int PlafondEntier(double x);
int ArrondiEntierBorne(double x);
