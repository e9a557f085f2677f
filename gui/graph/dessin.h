#pragma once
// One annotation of a graph: a line (with arrow heads, a guide to a constant's value, a caption
// computing a slope, an equation or a gap) or a text (framed or opaque, vertical, underlined,
// with a decoration pointing at an anchor). Page markers and point labels are annotations too.
// The graph's annotation list owns them.
#include "graph/typesgraphe.h"

#include <QRect>
#include <QString>
#include <QStringList>
#include <Qt>

class QXmlStreamReader;
class QXmlStreamWriter;
class TgrapheTav;
struct Trepere;

// The names a guide or an anchor may follow, after the first entry (none): the constants of the
// document, then the fitted and the global parameters in use.
QStringList NomsGuidesDessin(const QString& premier);

class Tdessin {
public:
    // A new annotation of the graph gr: a blue centred text, movable, for every page.
    explicit Tdessin(TgrapheTav* gr);
    virtual ~Tdessin();
    Tdessin(const Tdessin&) = delete;
    Tdessin& operator=(const Tdessin&) = delete;

    // Both points become the scale values of pixel (ax, ay) on world 1.
    void SetUnPointInt(int ax, int ay);
    // Draws the annotation on its graph's canvas and refreshes the pixel fields and the frame. A
    // line with a caption kind gets its caption annotation, made and added to the graph's list
    // when it has none.
    void Draw();

    // ---- Placing and editing

    // Moves the grabbed part to pixel (x, y) and updates the stored positions; with Shift, the
    // second point of a line keeps to the horizontal or the vertical through the first.
    void AffectePosition(int x, int y, TselectDessin PosDessin, Qt::KeyboardModifiers Shift);
    // Opens the editor of the annotation on graph grapheC (the text editor for a text, the line
    // editor for a line); true when the user confirmed. The annotation may have been freed when
    // this returns (a page-marker text rebuilt by a paint while the editor was open): the caller
    // touches it only when it still holds it.
    bool LitOption(TgrapheTav* grapheC);

    // ---- Texts

    // Replaces the value placeholders of line i of TexteLoc in place: "%X", "%Y" (the abscissa
    // and the ordinate of the anchor), "%S" (the page comment), "%P1".."%P9" (fitted
    // parameters), "%M1".."%M4" and "%M6".."%M9" (models of the page and of the parameter graph),
    // "%C1".."%C9" (constants). Letter case is ignored; each is replaced at its first occurrence.
    void SetPourCent(int& i, QStringList& TexteLoc);
    // Appends the TikZ lines of the annotation, in the axis coordinates of a pgfplots picture.
    void DrawLatex(QStringList& latexStr);

    // ---- Storage

    // Lines that Store writes: 14 and one per line of text.
    int NbreData() const;
    // Writes the annotation to the document's text file at the current position.
    void Store() const;
    // Reads it back, the section head line (whose count is NbreData) being the current line.
    // Raises EInOutError when a line cannot be read as what it must hold or the file ends before
    // the lines its count claims, EFichierIncorrect for a count beyond any page's rows.
    void Load();
    // Adds the annotation's child elements to the element open in ANode.
    void StoreXML(QXmlStreamWriter& ANode) const;
    // Reads the child elements of the element ANode stands on, up to its end.
    void LoadXML(QXmlStreamReader& ANode);

    TgrapheTav* Fgraphe; // not owned
    // First point (the anchor) and second point (end of a line, position of a text): physical
    // values on world 0 and world iMonde, or fractions of the drawing rectangle when isTitre.
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    int x1i = 0; // the two points in pixels, as last drawn
    int y1i = 0;
    int x2i = 0;
    int y2i = 0;
    QString nomX; // constant or parameter whose value gives x1 (a vertical line)
    QString nomY; // the same for y1 (a horizontal line)
    TindiceMonde iMonde = mondeY;
    int LigneMax = 0; // extent of a guide line, for the windows' mouse tools
    int LigneMin = 0;
    int longAnim = 0; // longest line of an animation text, in characters
    QRect cadre;      // frame of a text, as last drawn
    int hauteur = 3;  // text size, percent of the drawing size
    bool souligne = false;
    bool avecCadre = false;
    bool centre = true;
    bool vertical = false;
    int Alignement = 0; // text alignment flags
    Tplume pen{clBlue, psSolid, 1};
    Tidentification Identification = identNone;
    bool paramModeleBrut = false;
    bool isTexte = true;
    bool avecLigneRappel = false; // a guide joins the anchor to the frame
    bool isOpaque = false;
    bool isTitre = false; // positions are fractions of the drawing rectangle
    TColor couleurFond;   // background of an opaque text, as an RGB value
    TmotifTexte MotifTexte = mtNone;
    Tmotif MotifCourbe = mCroix;
    TtexteLigne TexteLigne = tlNone;
    QStringList Texte;
    int NumPage = 0; // page of the annotation; 0 every page
    bool Deplacable = true;
    Tdessin* sousDessin = nullptr;   // caption of a line, owned by the graph's list
    Tdessin* proprietaire = nullptr; // for a caption: its line
    // Page marker shown, not owned. The page's marker list may change under it between two
    // paints: reach it through RepereCourant. The paint rebuilds these annotations from the pages
    // every time, so the document writers leave them out.
    Trepere* repere = nullptr;
    TCodePage NumeroPage = 0; // page whose values the placeholders use
    int NumCoord = 0;         // identCoord: quantity of the labelled ordinate
    int NumPoint = 0;         // identCoord: index of the labelled point

    // The marker shown, when it is still one of the markers of page NumPage.
    Trepere* RepereCourant() const;
    // The stored positions of both points from their pixels: fractions of the drawing rectangle
    // for a text placed in screen coordinates, else physical values on world iMonde.
    void PositionsDepuisPixels();
    // The colour the annotation is drawn and exported in: a text of a page takes its page's
    // colour, and so does a line of a page while the pages are superposed. The colour it holds
    // is the one a save writes: a paint is no change of the document.
    TColor CouleurTrace() const;

private:
    void DrawTexte();
    void DrawLigne();
    // Whether a line of page NumPage is shown in this paint.
    bool LigneVisible() const;
    // Whether a text points at a spot of the graph (x1, y1) apart from where it is written.
    bool MontreUnPoint() const;
    // The caption text of a line from its stored points; empty when the caption kind says
    // nothing for these points.
    QString TexteLegende();
    // Takes an unowned line caption of the graph (read from a document, where the link between
    // a line and its caption is not kept), else makes a new one.
    Tdessin* LegendeLigne();
};
