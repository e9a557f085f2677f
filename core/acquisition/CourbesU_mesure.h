#pragma once
// A curve read off a picture: three axis handles, the values they stand for, and the points the
// user places, all in image pixels (x to the right, y downwards from the top-left corner). The
// values of a point come from the axes, which may be linear, logarithmic, polar or orthonormal,
// and are rounded to a power of ten fitting the scale. No widget here: the curve window draws
// this state and feeds it the mouse.
#include <QPointF>
#include <QString>
#include <QStringList>

#include "acquisition/points_image.h"

// The handles of the axes; also the modes of the window when one of them is dragged.
enum class TrepereCourbe : unsigned char { origine, echelleX, echelleY };

using TpointCourbe = TpointImage;

// The values the scale dialog stands for, and its choices.
struct TechelleCourbe {
    double MaxiX = 1; // value at the end of the x axis
    double maxiY = 1; // value at the end of the y axis (in polar mode the radius at both ends)
    double MiniX = 0; // values at the origin
    double miniY = 0;
    bool echelleLogX = false;
    bool echelleLogY = false;
    bool orthonorme = false;
    bool polaire = false;
};

// The origin and end values typed into one row of the scale dialog, as the dialog reads them:
// an end that is not a number is 1, an origin that is not a number 0; on a logarithmic axis an
// end at or below 0 is 1 and an origin at or below 0 is 2; equal values make the end origin + 1.
struct TbornesAxe {
    double mini;
    double maxi;
};
TbornesAxe LitBornesAxe(const QString& origine, const QString& fin, bool logarithmique);

class TmesureCourbes : public TpointsImage {
public:
    static constexpr int maxPoints = 1025;
    // Handles closer to the picture's border than this are put back inside it.
    static constexpr int margeRepere = 5;
    // A click nearer than this (image pixels) to a point grabs it.
    static constexpr double distanceVoisin = 8;

    TmesureCourbes() : TpointsImage(maxPoints, distanceVoisin, TdistanceVoisin::euclidienne) {}

    TechelleCourbe echelle;

    // A new picture: no point, the handles at a fifth and four fifths of the picture.
    void NouvelleImage(int largeur, int hauteur);

    QPointF repere(TrepereCourbe r) const { return reperes[static_cast<int>(r)]; }
    void FixeRepere(TrepereCourbe r, QPointF p) { reperes[static_cast<int>(r)] = p; }
    // Keeps every handle at least margeRepere pixels inside the picture (with orthonormal axes the
    // x of the x-axis end and the y of the y-axis end follow the other handle and stay free).
    void BorneReperes();
    // The handle nearer than `limite` paint-box pixels to (x, y), origin first; false when none.
    bool RepereProche(double x, double y, double pasZoom, double limite, TrepereCourbe& r) const;
    // Moves handle r to the paint-box position (x, y) of a picture drawn pasZoom times its size,
    // keeping the axes horizontal and vertical (and of equal length with orthonormal or polar axes).
    void DeplaceRepere(TrepereCourbe r, double x, double y, double pasZoom);

    // Scale factors and rounding steps from the handles and the values (also clamps the ends).
    void CalculEchelle();
    double PenteX = 0, penteY = 0, ZeroX = 0, zeroY = 0, arrondiX = 1, arrondiY = 1;
    // Axis extent in image pixels, each pair ordered (the vertical one guides the trace).
    int Xmin = 0, Xmax = 0, Ymin = 0, Ymax = 0;
    void CalculEtendue();

    // Values of point i before and after rounding; empty text outside the points.
    double ValeurBruteX(int i) const;
    double ValeurBruteY(int i) const;
    QString ValeurX(int i) const;
    QString ValeurY(int i) const;

private:
    QPointF reperes[3];
};

// The hand-over text of the curve read: a new document when avecPage is false, else a page.
QStringList TexteCourbes(const TmesureCourbes& m, const QString& cheminProgramme, bool avecPage,
                         const QString& NomX, const QString& NomY, const QString& UniteX,
                         const QString& UniteY, const QString& signifX, const QString& signifY,
                         const QString& NomFichier);

// The Python script building the two arrays (lines without their ends).
QStringList ScriptPythonCourbes(const TmesureCourbes& m, const QString& NomX, const QString& NomY,
                                const QString& UniteX, const QString& UniteY);

// One list of the Python scripts: name + "List=[", the values each followed by "," with a line
// break after every eleventh, the last followed by "]"; an empty list when there is no value. A value
// written NAN or INF (a scale that gives no number) becomes numpy's.
QStringList ListePython(const QString& nom, const QStringList& valeurs);
