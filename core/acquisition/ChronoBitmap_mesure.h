#pragma once
// The positions of a moving object read off one chronophotograph: an origin, a scale vector of
// known length, and the successive positions clicked by the user, in whole image pixels (x to the
// right, y downwards). Physical positions are measured from the origin, y upwards unless the
// scale dialog says downwards, and rounded to a power of ten fitting the scale.
#include <QPointF>
#include <QString>
#include <QStringList>

#include "acquisition/points_image.h"
#include "util/tavutil_couleurs.h"

enum class TrepereChrono : unsigned char { origine, echelle1, echelle2 };

using TpointChrono = TpointImage;

class TmesureChrono : public TpointsImage {
public:
    static constexpr int maxPoints = 8193;
    // A press nearer than this (sum of the distances along x and y, image pixels) grabs a point.
    static constexpr int distanceVoisin = 10;

    TmesureChrono() : TpointsImage(maxPoints, distanceVoisin, TdistanceVoisin::manhattan) {}

    bool AvecT = true;     // a time reference is used
    double signeY = -1;    // -1: ordinates upwards; +1: downwards
    double Longueur = 1;   // physical length of the scale vector
    double deltaT = 1;     // time between two successive points
    double Echelle = 1;    // physical length per image pixel
    double arrondiXY = 1;  // rounding step of the positions
    int OrigineX = 0;
    int OrigineY = 0;

    // A new picture: no point, origin at a fifth across and four fifths down, the scale vector
    // vertical a third of the way across, from a quarter to three quarters of the height.
    void NouvelleImage(int largeur, int hauteur);

    QPointF repere(TrepereChrono r) const { return reperes[static_cast<int>(r)]; }
    void FixeRepere(TrepereChrono r, QPointF p) { reperes[static_cast<int>(r)] = p; }

    // The scale from the vector; false (and the scale left as it was) when the vector has no length.
    bool CalculEchelle();
    double ValeurBruteX(int i) const;
    double ValeurBruteY(int i) const;
    QString ValeurX(int i) const;
    QString ValeurY(int i) const;

private:
    QPointF reperes[3];
};

// A length or interval typed into the scale dialog: 1 when the text is not a number.
double LitNombreOuUn(const QString& texte);

// The time of point i in the table: fixed with two decimals, the user's decimal separator.
QString TempsGrille(int i, double deltaT);
// The colour the table writes the positions in, for points drawn in `c`: dark colours stay, the
// light ones turn into a dark one of their hue, and any other colour gives black.
TColor CouleurTexteGrille(TColor c);

// The hand-over text of the positions; empty when they spread too little to make a graph (then
// the caller says messageZoneEtroite).
QStringList TexteChrono(const TmesureChrono& m, bool avecPage, const QString& nomT, const QString& NomX,
                        const QString& NomY, const QString& UniteT, const QString& Unite,
                        const QString& NomFichier);
inline const QString messageZoneEtroite =
    QStringLiteral("The points spread too little to make a graph: measure over a wider area.");

// The Python script of the positions (lines without their ends).
QStringList ScriptPythonChrono(const TmesureChrono& m, const QString& NomX, const QString& NomY);

// Writes lines of a script as UTF-8 without signature, each ended by CR LF; the error text, or
// empty when written.
QString EcritScript(const QString& chemin, const QStringList& lignes);
