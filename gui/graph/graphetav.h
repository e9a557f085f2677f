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
#include <functional>
#include <memory>

class QImage;
class QLabel;
class QPainter;
class QPen;
class QWidget;
class TgrilleCurseur;
class Tgrandeur;
class Tindicateur;
enum TpenMode : std::uint8_t;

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

// What the parallel-tangent search found: the first row, the two points of contact and the
// equivalence point.
struct TconstructionTangentes {
    int i1 = 0;
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    double ve = 0;
    double phe = 0;
};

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

// Colours of the cursors: red for crosshairs 1..3, blue for data cursors 4 and 5.
extern const TtableauBorne<TColor, 1, maxCurseur> couleurCurseur;

// Flags of TgrapheTav::alignement, the alignment of a text on its point.
inline constexpr int alignGauche = 0;
inline constexpr int alignDroite = 2;
inline constexpr int alignCentre = 6;
inline constexpr int alignBas = 8;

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
    // A note written at the bottom left of the graph when not empty (the residual graph's note
    // on the fit).
    QString noteGrapheResidus;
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
    // Takes annotation d out of the list and frees it; a line loses its caption with it, and a
    // caption's line is left without one.
    void SupprimeDessin(Tdessin* d);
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
    // How the pen combines with the picture; a paint starts in pmCopy.
    void SetPenMode(TpenMode mode);
    // Closed figures given by a corner pair whose second corner is excluded, as the drawing code
    // reckons them: Rectangle(0, 0, 3, 3) covers the pixels 0..2. The brush fills them and the
    // pen outlines them.
    void Ellipse(int x1, int y1, int x2, int y2);
    void Rectangle(int x1, int y1, int x2, int y2);
    // Joins the points in order with the current pen.
    void Polyline(const QPoint* points, int nombre);

    // ---- Painting

    // Paints the whole graph onto canvas inside LimiteFenetre. Every size comes from the output
    // at each call (margins, handles, point size, font, pen width); then the worlds are scaled
    // and the layers drawn in a fixed order: axes, curves, annotations, axes through zero,
    // markers, cursor read-outs, wire frame, page legend. A rectangle narrower than 50 pixels,
    // or a graph that cannot be scaled, draws nothing.
    void Draw();

    // ---- Output: the same Draw on the printer or into an image, the curve as a sound, the
    // graph as a pgfplots picture. The worlds are then scaled to that output: the owner paints
    // the graph again before reading the screen through them.

    // Draws the graph on the page of the print job in progress, m / 2 below the position bas
    // (printer pixels) and HauteurGr of the page high in portrait, on a new page when it would
    // pass the bottom; in landscape a graph takes a page of its own. bas receives the position
    // below it. Black and white with impressionMonochrome or on a printer set to grey levels.
    // An error is shown to the user with its reason, and answers False.
    bool VersImprimante(double HauteurGr, int& bas);
    // The graph drawn into a white image of largeurImageGraphe × hauteurImageGraphe pixels, 24
    // bits each; LimiteFenetre is left on that image until the owner sets it again.
    QImage ImageGraphe();
    // The image saved to NomFichier as a bitmap, a JPEG or a PNG file (replaced), or put on the
    // clipboard when the name is empty. Errors are shown to the user and answer False.
    bool VersBitmap(const QString& NomFichier);
    bool VersJpeg(const QString& NomFichier);
    bool VersPng(const QString& NomFichier);
    // The image file whose kind the extension names (.bmp, .png, .jpg or .jpeg, any letter case);
    // a name without extension gets ".PNG". Another extension is refused with a message.
    bool VersFichier(const QString& NomFichier);
    // The image on the clipboard in the format given (the caller passes formatCopieGraphe).
    bool VersPressePapier(TgrapheClipBoard grapheCB);
    // The curve of the current page, over its Fourier interval, as the WAV file
    // "tavinexo<page>.WAV" of the temporary folder, which becomes the page's attached file
    // (nomFichierSon and frequenceSon say which and at what rate). A curve that cannot be heard,
    // or a file that cannot be written, is reported and answers False.
    bool GenereSon();
    // Appends the graph to listeLatex as a tikzpicture of pgfplots axes (world 1, then world 2
    // when a curve uses it) and writes the curves' data files beside the LaTeX file NomFichier,
    // their names ending with suffixe and the curve's index. Nothing when the graph cannot be
    // drawn. Errors writing a data file (EInOutError) reach the caller.
    void VersLatex(const QString& NomFichier, QChar suffixe);
    // The frame of the graph: axes with arrow heads, ticks, labels, grid and axis titles, for
    // every scale kind, the polar frame, the oblique axis of the pseudo-3D view and the bands of
    // the logic-analyser view. initialisation: the first drawing, grid included; otherwise the
    // axes through zero drawn again over the curves.
    void DrawAxis(bool initialisation);
    // The title of quantity g (name or expression, and unit) at the title anchor of world m, in
    // the colour of curve indexCourbe; the anchor moves past it and its name joins the world's
    // TitreAxe. Nothing for a text quantity.
    void TraceTitreAxe(Tgrandeur* g, TindiceMonde m, int indexCourbe);
    // Draws curve courbes[index] in every plot mode of its trace set, then its fit-bound handles
    // and its axis titles.
    void TraceCourbe(int index);
    // One marker centred on (xi, yi), dimPoint in size, with a solid one-pixel pen of the current
    // pen colour; markers from mIncert on draw nothing.
    void TraceMotif(int xi, int yi, Tmotif motif);

    // ---- Cursors. Crosshairs 1..3 stand anywhere and read the values under their pixel; data
    // cursors 4 and 5 sit on data points of their curve. Crosshairs and fit-bound handles are
    // drawn with the inverting pen: drawing one again at the same place erases it. Moving
    // figures go on canvas while the graph paints, else over the cached picture bitmapTav, and
    // paintBox is asked to show it again; the next full paint removes them all.

    // Places crosshairs 1..3 at (x, y) on world 1 (else 2), selects the first and draws it.
    void InitReticule(int x, int y);
    // Draws or erases crosshair index across the paint box, reading its values at its pixel.
    void TraceReticule(int index);
    // Draws or erases the gap figure between crosshairs 1 and 2.
    void TraceEcart();
    // Draws or erases cursor i; a data cursor first goes back to the pixel of its point (but
    // the one on point 0). Without crosshairs a data cursor is a filled square, which only a
    // repaint removes.
    void TraceCurseur(int i);
    // The segment between the two data cursors of one curve, when the slope is read (the gap in
    // y in a polar graph); only a repaint removes it.
    void TracePente();
    // cCourant := the data cursor within 4 pixels of (x, y), 5 before 4, else 0; with force,
    // the nearer one when none is within reach.
    void GetCurseurProche(int x, int y, bool force);
    // (x, y) is within 4 pixels of crosshair 1.
    bool GetReticuleModeleProche(int x, int y) const;
    // Moves the selected data cursor to the point nearest to (x, y), on its curve or else on
    // the nearest curve of the current page.
    void SetSegmentInt(int x, int y);
    // Moves the selected data cursor to point i of its curve.
    void SetSegmentReal(int i);
    // UnitePente: slopes of world iMonde against world 0, in their display factors.
    void SetUnitePente(TindiceMonde iMonde);
    // The read-out of the data cursors into StatusSegment and the grid: their values, the
    // differences from the selected one to the other, the slope, speed and acceleration.
    void SetStatusReticuleData(TgrilleCurseur& Agrid);

    // ---- Annotations under the mouse

    // DessinCourant and posDessinCourant: the first movable annotation with a part under pixel
    // (x, y), in list order; none when no part is near.
    void SetDessinCourant(int x, int y);
    // Moves r, keeping its size, so that it is centred on (x, y) and stays inside LimiteFenetre.
    void AffecteCentreRect(int x, int y, QRect& r) const;
    // The outline of Arect, and the segment from its top-left to its bottom-right edge, with the
    // inverting pen of moving figures: drawn twice, each leaves the picture as it was.
    void RectangleGr(const QRect& Arect);
    void LineGr(const QRect& Arect);

    // ---- Hit tests, in Manhattan distances of pixels

    // Row of curve indexCourbe nearest to (x, y), closer than 64 pixels (horizontally only with
    // Xseul), among its drawn rows (limite) or all rows of the current page; x and y become its
    // pixel. -1 when none.
    int PointProche(int& x, int& y, int indexCourbe, bool limite, bool Xseul) const;
    // Moves data cursor 4 to the nearest drawn point of its curve, or of the first line of the
    // current page that has one near, and redraws its crosshair.
    void PointProcheNew(int ax, int ay);
    // Row of Acourbe whose abscissa (m = 0) or ordinate (world m) is nearest to x or y; -1 when
    // none is within a quarter of the world's range.
    int PointProcheReal(double x, double y, const TCourbe& Acourbe, TindiceMonde m) const;
    // Curve of the current page with a point nearest to (x, y), within a sixth of the plot
    // height; -1 when none.
    int CourbeProche(int x, int y) const;
    // The curve setting (1..NbreOrdonnee) of the nearest curve; 1 when none.
    int CoordProche(int x, int y) const;
    // The highest defined ordinate world whose band holds row y; 1 when none.
    TindiceMonde MondeProche(int x, int y) const;
    // Curve setting whose axis title holds (x, y); -1 when none.
    int isAxe(int x, int y) const;
    // (x, y) on the abscissa labels; adroite: on their right half, which drags the maximum.
    bool isAxeX(int x, int y, bool& adroite) const;
    // (x, y) on the ordinate labels; enhaut: on their upper half.
    bool isAxeY(int x, int y, bool& enhaut) const;
    // Draws (active) or removes the line along the top of the graph that marks it current.
    void EncadreTitre(bool active);
    // The fit-bound handle under (x, y) into Borne; false (style bsAucune) when none.
    bool GetBorne(int x, int y, Tborne& Borne) const;
    // Drags the bound to the data point nearest to (x, y): the curve's first or last fitted row
    // moves there and the rows between become active.
    void SetBorne(int x, int y, Tborne& Borne);
    // The curve settings take the new name of quantity index.
    void MajNomGr(TcodeGrandeur index);
    // Sonogram cell (time slice it, frequency row ifreq) of time t and frequency f, and in freq
    // the frequency of the strongest of rows ifreq - 3 .. ifreq + 3 of that slice.
    void getIndexSonagramme(double t, double f, int& it, int& ifreq, double& freq) const;

    // ---- Equivalence and tangent markers, on the marker curve courbes[indexCourbeEquivalence]
    // (world mondeDerivee); X, Y and D are the values, on the current page, of world 0's axis
    // quantity, of world 1's and of the derivative dY/dX.

    // The marker curve: the first curve of the current page on world 1; then resetCourbeDerivee.
    // In the tangent modes the spare marker becomes the current one.
    void setCourbeDerivee();
    // Takes a smoothed or fitted curve of the same quantity instead of the data when there is
    // one, makes sure the derivative quantity exists, and sets UnitePente and facteurPente.
    void resetCourbeDerivee();
    // The parallel-tangent search from row i: the far side of the jump where the slope comes
    // back to D[i] (scanning backward when there is none forward), the two points of contact and
    // the equivalence point on the data. False when no far side is found, or the point lies
    // outside world 0 or more than 8 % from the weighted point of the two points of contact.
    bool ChercheVpH(int i, int& iApres, double& penteTg, TconstructionTangentes& resultat);
    // Adds a marker of the current mode at row i of the current page; a second one at the same
    // place removes the first (effaceDouble) or does nothing.
    void AjouteEquivalence(int i, bool effaceDouble);
    // The first marker of the current page with a part under pixel (x, y), in the movable
    // tangent mode only; none and seNone otherwise.
    void GetEquivalence(int x, int y, Tequivalence*& AEquivalence, TselectEquivalence& selectEq) const;
    // Deletes the marker of the current page nearest to (x, y), within 15 pixels; always true.
    bool SupprReticule(int x, int y);
    // Adds or takes away the indicator colouring of the curves of quantity nom.
    void affecteIndicateur(bool AvecIndicateur, const QString& nom);
    // The marker table of the current page: names, units, then the abscissa, the ordinate and
    // the slope or the comment of each marker. With tangents, the derivative of the curve heads
    // the slopes: the marker dialog makes it when the document lacks it (creeDerivee); a report,
    // which changes nothing, leaves that head empty.
    void RemplitTableauEquivalence(TgrilleCurseur& Tableau, bool creeDerivee = true);
    // The line of slope pente through (x, y), cut to the box and to the worlds, with the present
    // pen; nothing when an end has no pixel.
    void TraceDroite(double x, double y, double pente, double xMin, double yMin, double xMax, double Ymax,
                     TindiceMonde mondePH);
    // A construction curve of N samples on world 1, with a red disc at sample N0.
    void TraceCourbeEquivalence(const TVecteur& xvecteur, const TVecteur& yvecteur, int N, int N0);

    // ---- Layers of the paint that other drawings of the kernel provide; each does nothing
    // until its drawing exists.

    // The annotations that stand for the page markers of the document.
    void SetRepere();
    // Draws or erases a fit-bound handle of model line indexM at pixel (xi, yi).
    void traceBorne(int xi, int yi, TstyleBorne style, TColor couleur, int indexM);
    // The Fourier interval of the current page.
    void traceBorneFFT();
    // The markers of page p with their value labels; the markers of a parameter graph.
    void TraceMarquesPage(int p);
    void TraceMarquesParam();
    // The values read by the data cursors, and by the model crosshair.
    void TraceCurseursData();
    void TraceReticuleModele();
    // The wire frame joining the points of superposed pages; may clear FilDeFer.
    void TraceFilDeFer();
    // The legend of superposed pages, right of the plot.
    void TraceIdentPages();
    // The special plot modes of curve c; couleur is the colour the curve is being drawn in.
    // TraceBits answers whether the values could be drawn as bit traces.
    bool TraceBits(TCourbe& c, TColor couleur);
    void TraceIntensite(TCourbe& c);
    void TraceIndicateur(TCourbe& c);
    void TraceBandeSpectre(TCourbe& c);
    void TraceSonagramme(TCourbe& c);
    void TraceStat(TCourbe& c, TColor couleur);
    void TraceTexte(TCourbe& c, TColor couleur);
    void TraceResidus(TCourbe& c, TColor couleur);
    // Velocity (genre 1) or acceleration (genre 2) vectors.
    void TraceVecteurs(TCourbe& c, int genre, TColor couleur);
    // The colour of the graph's indicator at that pH, and whether its acid or base form is
    // colourless.
    TColor CouleurIndicateur(double ph);
    bool IndicateurIncolore() const;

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

class QColor;
class QSize;

// A picture of a graph box, filled with fond. Its memory is mapped in one call rather than page
// after page as the fill first writes it: a fresh picture of a maximised graph took several
// milliseconds of page faults on machines where a fault costs more than writing its page.
std::unique_ptr<QImage> ImageGraphe(QSize taille, const QColor& fond);

// Gives the graph G its scales for a report when its window has not been painted since the
// document was read: dessine draws it in a picture of its box's size, filled with fond; a box too
// small to hold the graph (its window kept behind another) gives way to a picture of a new
// window's size.
void EchelleHorsEcran(const TgrapheTav& G, QSize boite, const QColor& fond,
                      const std::function<void(QImage&)>& dessine);
