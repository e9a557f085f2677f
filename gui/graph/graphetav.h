#pragma once
// The graph object that every graph window owns: its eleven axis worlds and two vector scales,
// the settings of up to six curves as the user chose them, the curves actually plotted, the
// annotations, the markers of each page, five cursor records, the layout rectangles and the
// drawing state kept between two paints.
//
// The owner sets the drawing target after creating it (canvas, paintBox, labelYcurseur,
// grapheParam) and LimiteFenetre before each paint.
#include "graph/courbe.h"
#include "graph/listesgraphe.h"
#include "graph/monde.h"
#include "graph/typesgraphe.h"
#include "util/uniteker.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

class QImage;
class QLabel;
class QPainter;
class QPen;
class QWidget;
class Tgrandeur;
class Tindicateur;

// The settings of one curve of a graph (1..6), as the user chose them.
struct TCoordonnee {
    QString nomX; // abscissa, ordinate and third quantity
    QString nomY;
    QString nomZ;
    int codeX = 0; // their quantity indexes
    int codeY = 0;
    int codeZ = 0;
    TindiceMonde iMondeC = mondeY;
    QRect regionTitre; // where this curve's axis title was drawn; empty when none
    int iCourbe = 0;   // index of the built curve in courbes
    TsetTrace Trace;
    Tligne Ligne = LiDroite;
    TColor couleur = clBlack;
    TPenStyle styleT = psSolid;
    Tmotif Motif = mCroix;
    QString couleurPoint; // expression whose value colours each point; empty for none
    TcodeCouleur codeCouleur = tSigne;
};
using TListeY = TtableauBorne<TCoordonnee, 1, maxOrdonnee>;

// A cursor: 1..3 crosshairs, 4 and 5 the data cursors.
// The orthonormal option gave one unit sizes on the two axes more than a hundredfold apart. The
// owning window warns once after painting and clears it.
extern bool verifOrthonorme;

struct TcurseurOsc {
    int xi = 0; // pixel position
    int yi = 0;
    int ic = 0; // data point under a data cursor
    double x = 0;
    double y = 0;
    Tgrandeur* grandeur = nullptr; // quantity of the ordinate read; none
    int courbe = 0;                // curve a data cursor follows; -1 to be found again
    TindiceMonde monde = mondeY;   // 0 when the cursor is not shown
};

class TgrapheTav {
public:
    TgrapheTav();
    ~TgrapheTav();
    TgrapheTav(const TgrapheTav&) = delete;
    TgrapheTav& operator=(const TgrapheTav&) = delete;

    // ---- Fields, in their declared order

    int LargCarac = 0; // width and height of "A" in the graph font
    int HautCarac = 0;
    int alignement = 0;          // text alignment flags
    QPainter* canvas = nullptr;  // what the graph draws on; not owned
    QWidget* paintBox = nullptr; // screen control of the graph; not owned
    QWidget* panel = nullptr;    // not used by the graph
    TListeY coordonnee;
    int dimPoint = 0; // point marker size, pixels
    bool sansAxeX = false;
    bool sansAxeY = false;
    bool avecAxeX = true;
    bool avecAxeY = true;
    bool grandAxeX = false; // long enough for dense graduations
    bool grandAxeY = false;
    bool superposePage = false; // curves of all active pages drawn together
    bool empilePage = false;    // logic-analyser stacking of superposed pages
    TindiceMonde mondeDebut = 0;
    TindiceMonde mondeDerivee = mondeY; // world of the derivative curve used for tangents
    std::array<Tmonde, nbreMondes> monde;
    TtableauBorne<TmondeVecteur, 1, 2> mondeVecteur; // velocities (1), accelerations (2)
    TlisteCourbe courbes;
    TlisteDessin Dessins;
    std::array<TlisteEquivalence, nbreListesEquivalence> Equivalences; // by page number
    Tequivalence* EquivalenceCourante = nullptr;                       // being made or edited; not owned
    std::unique_ptr<Tequivalence> EquivalenceTampon;                   // spare marker of the tangent modes
    int indexCourbeEquivalence = 0;                                    // curve the markers are placed on
    QRect LimiteCourbe;                                                // plot rectangle inside the axes
    QRect LimiteFenetre; // rectangle to draw into, set by the owner
    QRect BorneFenetre;  // drawing rectangle widened around
    int Marge = 0;
    int MargeBorne = 0; // half size of a fit-bound handle
    int dimBorne = 0;
    TtableauBorne<TcurseurOsc, 1, maxCurseur> CurseurOsc;
    Tcurseur CurseurActif = curSelect;
    bool withDebutFin = false; // the Fourier interval bounds are drawn
    QPoint CurseurDebut;
    Tunite UnitePente;     // unit of slopes shown by cursors and markers
    bool grapheOK = false; // the worlds are computed and the graph can be drawn
    bool verifierInv = false;
    TsetModifGraphe modif{gmXY};
    TsetOptionGraphe OptionGraphe;
    TsetOptionModele OptionModele{OmExtrapole};
    TtableauBorne<QStringList, 1, 2> StatusSegment; // read-outs of the data cursors
    bool useDefaut = false;                         // the ordinate worlds keep their present ranges
    bool useDefautX = false;                        // the abscissa world keeps its present range
    bool useZoom = false;                           // the ranges come from a zoom
    bool AutoTick = true;
    bool GraduationZeroX = false;
    bool GraduationZeroY = false;
    bool FilDeFer = false;
    int NbreOrdonnee = 0;
    int penWidth = 0;
    double MiniTemps = 0; // range of the first quantity over which its models are sampled
    double MaxiTemps = 0;
    bool avecAnimTemporelle = false;
    int PasPoint = 1;
    int PixelsPerInchX = 1; // resolution of the output; 1 on screen
    int PixelsPerInchY = 1;
    bool avecBorne = false;
    int margeHautBas = 0;
    int margeCaracY = 0;
    Tindicateur* indicateur = nullptr; // never owned
    std::unique_ptr<QImage> bitmapTav; // off-screen picture composed by the owner
    bool UnAxeX = true;
    double miniMod = 0; // abscissa range of the model curves
    double maxiMod = 0;
    int indexHisto = 0;
    int numeroHisto = 0;
    int nbreHisto = 0;
    Tdessin* DessinCourant = nullptr; // under the mouse; not owned
    TselectDessin posDessinCourant = sdNone;
    bool grapheParam = false; // belongs to the parameter graph window
    int cCourant = 0;         // active cursor record
    QLabel* labelYcurseur = nullptr;
    TsetOptionCurseur optionCurseur{coX, coY, coDeltaX, coDeltaY};
    std::array<double, nbreOptionsCurseur> valeurCurseur{}; // by ToptionCurseur
    bool borneVisible = true;
    bool residuNormalise = false;
    bool identificationPages = false;
    double zeroPolaire = 0;       // radius origin of the polar plot
    std::unique_ptr<QPen> oldPen; // the last wide patterned pen made for the canvas
    // What the canvas carries beside its pen and brush: the colour of its texts and the
    // orientation of its font, in tenths of a degree (900: the text runs upwards).
    TColor couleurFonte = clBlack;
    int orientationFonte = 0;

    // ---- Curves and lists

    // Forgets the curves and scales: no curve, world 0 undefined so that the next paint scales
    // from the data. Annotations and markers stay.
    void raz();
    // Frees the markers of every page.
    void ResetEquivalence();
    // A curve of Nbre points on AX, AY, in the look of page Apage, on world Am; the list keeps
    // it. Worlds Am and 0 become undefined and show grandeurY and grandeurX.
    TCourbe* AjouteCourbe(TVecteurPartage AX, TVecteurPartage AY, TindiceMonde Am, int Nbre,
                          Tgrandeur* grandeurX, Tgrandeur* grandeurY, int Apage);

    // ---- From physical values to pixels and back (m is an ordinate world)

    // Scale values of a pixel.
    void MondeXY(int xi, int yi, TindiceMonde m, double& xr, double& yr) const;
    // Physical values of a pixel; in polar mode, angle (in the angle unit) and radius.
    void MondeRT(int xi, int yi, TindiceMonde m, double& xr, double& yr) const;
    // Physical values to scale values; in polar mode from angle and radius to the cartesian
    // frame, a missing radius giving the centre.
    void RTversXY(double& xr, double& yr, TindiceMonde m) const;
    // Pixel of a physical point.
    void WindowRT(double xr, double yr, TindiceMonde m, int& xi, int& yi) const;
    // Pixel of a point already in scale space.
    void WindowXY(double xr, double yr, TindiceMonde m, int& xi, int& yi) const;
    // Pixel column of a physical abscissa.
    int WindowX(double xr) const;
    // The resolution of the device ACanvas draws on (printer, image); resetEchelle: screen.
    void setEchelle(const QPainter* ACanvas);
    void resetEchelle();

    // ---- Scaling and layout (the rectangles' edges as in bordsrect.h)

    // Prepares the graph for drawing: the ranges of the worlds from the curves (unless they
    // are kept), the vector scales, the plot rectangle, the band of each ordinate world, the
    // maps and the graduations, and the options that couple worlds. grapheOK tells whether
    // the graph can be drawn.
    void ChercheMonde();
    // Widens the present ranges to the data without rescaling; whether anything changed.
    bool AjusteMonde();
    // Widens world 0 and world m to hold the physical point (XX, YY).
    void AjoutePoint(TindiceMonde m, double XX, double YY);
    // Lays the graph out with world 0 over minX..maxX and world m over minY..maxY, without
    // graduation.
    void SetMonde(TindiceMonde m, double minX, double minY, double maxX, double maxY);

    // ---- Zoom and axis drags (pixel arguments in the plot's frame)

    // Narrows the abscissa, and with avecY the first defined ordinate world, to the pixel
    // rectangle rect.
    void AffecteZoomAvant(const QRect& rect, bool avecY);
    // Doubles every range about its middle (the ordinates unless they share one scale).
    void AffecteZoomArriere();
    // Pinch zoom about Location by a gesture distance; false when the gesture is ignored.
    bool affecteZoom(QPoint Location, int distance, bool avecY);
    // Drags the right (ismaxi) or left end of the abscissa from column xold to xnew.
    void changeEchelleX(int xnew, int xold, bool ismaxi);
    // Drags the top (isMaxi) or bottom end of world 1 from row yold to ynew.
    void changeEchelleY(int ynew, int yold, bool isMaxi);
    // miniMod and maxiMod: the abscissa range over which model curves are computed.
    void chercheMinMax();

    // ---- Drawing helpers: every drawing of the graph sets the canvas through them

    // The pen-width multiplier of an output of that many dots per inch: 1 up to 191 dpi.
    static int PenWidthResolution(int pixelsParPouce);
    void CreateSolidBrush(TColor couleur);
    // Brush of a hatch style (TBrushStyle code) in couleur.
    void createHatchBrush(int aCode, TColor couleur);
    // Pen aWidth × penWidth wide; black while printing in black and white. A patterned pen
    // wider than one pixel keeps its pattern, with square ends and mitred joins.
    void CreatePen(TPenStyle aStyle, int aWidth, TColor couleur);
    // One pixel wide whatever the output.
    void CreatePenFin(TPenStyle aStyle, TColor couleur);
    // Text alignment of MyTextOut: 0 left and top, +2 right, 6 centre, +8 bottom, 24 baseline.
    void SetTextAlign(int aligne);
    // Writes S at (x, y) taken with the current alignment, in the font colour.
    void MyTextOut(int x, int y, const QString& S);
    // The same on a background of colour couleur; without background while printing in black
    // and white.
    void MyTextOutFond(int x, int y, const QString& S, TColor couleur);
    // A line from (x1, y1) to (x2, y2) with the current pen.
    void Segment(int x1, int y1, int x2, int y2);
    // Width of S and height of a line of text in the canvas's font (0 without canvas).
    int LargeurTexte(const QString& S) const;
    int HauteurTexte() const;

private:
    // Scaling steps of ChercheMonde.
    void EtenduePolaire(TCourbe& c);
    void ChercheEchellesVecteurs();
    void DecideGraduationZero();
    // The map of world 0 or of ordinate world m over the plot rectangle, then its graduation.
    void AffecteMondeX(bool graduation);
    void AffecteMondeY(TindiceMonde m, bool graduation);
    void AjusteOrthonorme(TindiceMonde m);
    void AffecteFacteursVecteurs();
    void AffecteMemeZero();
};
